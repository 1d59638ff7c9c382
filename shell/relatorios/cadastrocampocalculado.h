#pragma once
#include "shell/janelas/cadastrobasicopadrao.h"

class QLabel;
class QToolButton;
class TDBEditC;
class TDBLookupComboBoxC;
class TDBMemoC;

// A calculated column of a user report: its caption (unique in the report) and its formula,
// which names the report's number columns by their captions in double quotes; the button
// beside "Lista de Campos" appends the chosen one. Enter does not move between the fields
// (the formula takes several lines).
class TFCadastroCampoCalculado : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroCampoCalculado(QWidget *parent = nullptr);

    TDBEditC *edtCampo = nullptr;
    TDBMemoC *mFormula = nullptr;
    TDBLookupComboBoxC *DBLookupComboBoxC1 = nullptr;
    QToolButton *BtnAdicionarCampo = nullptr;

    virtual void BtnAdicionarCampoClick();
};
