#pragma once
#include "shell/usuario/filtropadrao.h"

// Filter of a text column: equal or different ignoring case, or containing the text.
class TFFiltroString : public TFFiltroPadrao
{
    Q_OBJECT
public:
    explicit TFFiltroString(QWidget *parent = nullptr);
    QLabel *lbCampo = nullptr;
    QLineEdit *edtcampo = nullptr;
    void FormShow() override;

protected:
    bool MontarRetorno() override;
};
