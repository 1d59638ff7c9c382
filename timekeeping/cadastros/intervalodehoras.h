#pragma once
#include "core/ui/janelabase.h"

class QLineEdit;
class QPushButton;

// "Intervalo de Horas": the hours between two times of day, for "Hora a Abonar".
class TFIntervalodehoras : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFIntervalodehoras(QWidget *parent = nullptr);

    QLineEdit *edtHora1 = nullptr;
    QLineEdit *edtHora2 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;
    // The interval of a confirmed dialog ("hh:mm"), empty otherwise.
    QString Intervalo;

    void BtnConfirmarClick();
};

// The later time minus the earlier one; throws ErroConversao for a text that is no time of day.
QString IntervaloEntreHoras(const QString &Hora1, const QString &Hora2);
