#pragma once
#include "shell/usuario/filtropadrao.h"

// Filter of a whole-number column (digits only): compared with the number typed; a text that is not a
// number (a pasted "1 or 1=1") is refused with a message.
class TFFiltroInteger : public TFFiltroPadrao
{
    Q_OBJECT
public:
    explicit TFFiltroInteger(QWidget *parent = nullptr);
    QLabel *lbCampo = nullptr;
    QLineEdit *edtCampo = nullptr;
    void FormShow() override;

protected:
    bool MontarRetorno() override;
};
