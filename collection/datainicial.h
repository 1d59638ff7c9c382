#pragma once
#include "core/ui/janelabase.h"

class QLineEdit;
class QPushButton;

// "Selecionar Data Inicial": the day from which a Control iD clock's AFD is downloaded.
class TFDataInicial : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFDataInicial(const QString &Anterior, QWidget *parent = nullptr);

    QLineEdit *DateEdit1 = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    // "dd/MM/yyyy", empty (every punch from the next NSR) or "nao" (cancelled).
    QString Resposta;

    void BtnConfirmarClick();

    // Shows the dialog starting from the previous answer; closing it by its title bar keeps it.
    static QString Perguntar(const QString &Anterior);
};
