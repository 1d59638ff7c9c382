#pragma once
#include "shell/janelas/cadastrobasicopadrao.h"

class QCheckBox;
class TDBLookupComboBoxC;

// A sort entry of a user report: one of its printed columns, ascending or descending.
class TFCadastroOrdenacaoRelatorio : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroOrdenacaoRelatorio(QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLookupComboBoxC1 = nullptr;
    QCheckBox *chkDecrescente = nullptr;
};
