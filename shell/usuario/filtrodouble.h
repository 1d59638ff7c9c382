#pragma once
#include "shell/usuario/filtropadrao.h"

// Filter of a decimal column (digits and one decimal comma): compared with the number typed; a text that is not a
// number (a pasted "1 or 1=1") is refused with a message.
class TFFiltroDouble : public TFFiltroPadrao
{
    Q_OBJECT
public:
    explicit TFFiltroDouble(QWidget *parent = nullptr);
    QLabel *lbCampo = nullptr;
    QLineEdit *edtCampo = nullptr;
    void FormShow() override;

protected:
    bool MontarRetorno() override;
};
