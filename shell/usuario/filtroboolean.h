#pragma once
#include "shell/usuario/filtropadrao.h"

class QCheckBox;

// Filter of a Boolean column: checked keeps the rows where it is true, unchecked where false.
class TFFiltroBoolean : public TFFiltroPadrao
{
    Q_OBJECT
public:
    explicit TFFiltroBoolean(QWidget *parent = nullptr);
    QCheckBox *chCampo = nullptr;
    void FormShow() override;

protected:
    bool MontarRetorno() override;
};
