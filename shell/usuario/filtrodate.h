#pragma once
#include "shell/usuario/filtropadrao.h"

class QDateEdit;

// Filter of a date column: equal, before or after a date (today's at opening).
class TFFiltroDate : public TFFiltroPadrao
{
    Q_OBJECT
public:
    explicit TFFiltroDate(QWidget *parent = nullptr);
    QLabel *lbCampo = nullptr;
    QDateEdit *dtData = nullptr;
    void FormShow() override;

protected:
    bool MontarRetorno() override;
};
