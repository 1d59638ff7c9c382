#pragma once
#include "core/ui/janelabase.h"

#include <QDate>

class QLineEdit;
class QPushButton;

// Reads a "dd/MM/yyyy" text of a masked date edit; an invalid QDate for the empty mask or an
// impossible date.
QDate LerDataMascara(const QString &texto);

// The date-range dialog: asks for a period and writes the punches of an AFD file that fall in
// it to a new file.
class TFSelecionarData : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFSelecionarData(QWidget *parent = nullptr);

    QLineEdit *edtDTInicial = nullptr;
    QLineEdit *edtDTFinal = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void BtnConfirmarClick();
};
