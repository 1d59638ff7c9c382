#pragma once
#include "shell/janelas/cadastrobasicopadrao.h"

class QCheckBox;
class QLabel;
class TDBLookupComboBoxC;

// One column of a sort order: a column of the origin grid (shown by its caption) and
// "Decrescente". The same column cannot be in an order twice.
class TFCadastroCampos_Ordenacao : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroCampos_Ordenacao(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    TDBLookupComboBoxC *DBLookupComboBoxC1 = nullptr;
    QCheckBox *DBCheckBox1 = nullptr;
};
