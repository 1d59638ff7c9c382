#pragma once
#include "shell/janelas/cadastrobasicopadrao.h"

class QLineEdit;
class QTabWidget;
class TDBComboBoxC;
class TDBLookupComboBoxC;
class TEditFiltroC;

// A print-time filter of a user report: the column, the comparison (offered by the column's
// kind on its own page) and a default value typed as that kind.
class TFCadastroFiltro : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroFiltro(QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLookupComboBoxC1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabInteiroFloat = nullptr;
    QWidget *TabString = nullptr;
    QWidget *TabDate = nullptr;
    TDBComboBoxC *cbFiltroInteiroFloat = nullptr;
    TDBComboBoxC *cbFiltroString = nullptr;
    TDBComboBoxC *cbFiltroDate = nullptr;
    TEditFiltroC *edtInteiro = nullptr;
    QLineEdit *edtString = nullptr;
    TEditFiltroC *edtDate = nullptr;

    // The default value typed on the page shown.
    QString ValorPadrao() const;

    void FormShow() override;
    void BtnConfirmarClick() override;
    // A column chosen: the page of its kind, its input emptied.
    virtual void DBLookupComboBoxC1Change();

private:
    void mostrarPagina(const QString &tipocampo);
};
