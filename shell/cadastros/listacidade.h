#pragma once
#include "shell/janelas/listapadrao.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class TModuloCadastro;
class TPaginacao;

// The city list, paged: the whole country's municipalities do not fit a grid at once. Under
// the grid a bar with the search (field, operator, text; Enter or "Pesquisar"), the row
// counter, the page buttons and the rows per page; the grid's title sort orders the whole
// list, not the page.
class TFListaCidade : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaCidade(QWidget *parent = nullptr);
    ~TFListaCidade() override;

    TPaginacao *Paginacao = nullptr;
    QFrame *PainelPaginacao = nullptr;
    QComboBox *CbCampoPesquisa = nullptr;
    QComboBox *CbOperadorPesquisa = nullptr;
    QLineEdit *EdtPesquisa = nullptr;
    QToolButton *BtnPesquisar = nullptr;
    QLabel *LbRegistros = nullptr;
    QToolButton *BtnPgPrimeira = nullptr;
    QToolButton *BtnPgAnterior = nullptr;
    std::array<QToolButton *, 5> BtnPg{};
    QToolButton *BtnPgProxima = nullptr;
    QToolButton *BtnPgUltima = nullptr;
    QComboBox *CbLimit = nullptr;
    QLabel *LbPagina = nullptr;

    void IniciaLista() override;
    void PreencheStatusBar() override;
    void FormClose() override;
    void BtnNovoClick() override;
    void BtnAlterarClick() override;
    void BtnApagarClick() override;
    void dblOrdenacao_OnChange() override;

private:
    void MostrarTotal();
    // The page again after a record was added, changed or deleted, on the same record.
    void Recarregar();
    QString m_ordemPadrao;
    bool m_preparada = false;
};

// The city register's list window (the module's CriarLista).
QDialog *CriarListaCidade(TModuloCadastro &m);
