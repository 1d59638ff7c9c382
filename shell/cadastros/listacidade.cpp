/*
 * A city list window extends the standard list with a two-line paging bar: the search on top, then
 * counters, page buttons and page size. The bar is driven by TPaginacao, which reopens the grid's
 * data set one page at a time on the server. IniciaLista prepares this once by handing over the
 * query and clearing the in-memory orders, and FormClose restores them. New, alter and delete
 * reload the page and return to the current key. CriarListaCidade wires the window to its module
 * and gives the pager the module's list query.
 */
#include "shell/cadastros/listacidade.h"

#include "core/dados/dataset.h"
#include "shell/framework/cadastro.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/paginacao.h"
#include "shell/janelas/janelaspadrao.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *BotaoPagina(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    // All paging buttons share one fixed 32 by 26 size so the bar keeps its width.
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setFixedSize(32, 26);
    return b;
}

} // namespace

TFListaCidade::TFListaCidade(QWidget *parent) : TFListaPadrao(parent)
{
    // The bar goes between the grid and the footer.
    auto *pilha = static_cast<QVBoxLayout *>(layout());
    PainelPaginacao = new QFrame(this);
    PainelPaginacao->setObjectName(QStringLiteral("PainelPaginacao"));
    // Fixed height for the two lines built below.
    PainelPaginacao->setFixedHeight(64);
    pilha->insertWidget(pilha->indexOf(PainelRodape), PainelPaginacao);
    // Two lines: the search, then the counters with the pages along the right edge.
    auto *linhas = new QVBoxLayout(PainelPaginacao);
    linhas->setContentsMargins(8, 3, 8, 3);
    linhas->setSpacing(2);
    auto *busca = new QHBoxLayout;
    busca->setSpacing(4);
    auto *barra = new QHBoxLayout;
    barra->setSpacing(4);
    linhas->addLayout(busca);
    linhas->addLayout(barra);

    // Alt+P reaches the search from the grid, which keeps Tab for its cells.
    auto *rotulo = new QLabel(QStringLiteral("&Pesquisar em:"), PainelPaginacao);
    CbCampoPesquisa = new QComboBox(PainelPaginacao);
    CbCampoPesquisa->setObjectName(QStringLiteral("CbCampoPesquisa"));
    CbCampoPesquisa->setMinimumWidth(140);
    CbCampoPesquisa->addItem(QStringLiteral("Todos"));
    CbCampoPesquisa->setToolTip(QStringLiteral("A coluna pesquisada (Todos: qualquer coluna)"));
    rotulo->setBuddy(CbCampoPesquisa);
    CbOperadorPesquisa = new QComboBox(PainelPaginacao);
    CbOperadorPesquisa->setObjectName(QStringLiteral("CbOperadorPesquisa"));
    CbOperadorPesquisa->setMinimumWidth(120);
    EdtPesquisa = new QLineEdit(PainelPaginacao);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    EdtPesquisa->setMinimumWidth(200);
    EdtPesquisa->setToolTip(QStringLiteral("Palavras separadas por espaço; |texto com espaços| entre barras"));
    BtnPesquisar = new QToolButton(PainelPaginacao);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setText(QStringLiteral("Pesquisar"));
    BtnPesquisar->setFixedHeight(26);

    LbRegistros = new QLabel(PainelPaginacao);
    LbRegistros->setObjectName(QStringLiteral("LbRegistros"));
    // Room for the longest counters, so the bar does not move as the numbers grow.
    LbRegistros->setMinimumWidth(
        LbRegistros->fontMetrics().horizontalAdvance(QStringLiteral("Mostrando de 000000 até 000000 de 000000 registros")));
    BtnPgPrimeira = BotaoPagina(PainelPaginacao, QStringLiteral("BtnPgPrimeira"), QStringLiteral("«"), QStringLiteral("Primeira página"));
    BtnPgAnterior = BotaoPagina(PainelPaginacao, QStringLiteral("BtnPgAnterior"), QStringLiteral("‹"), QStringLiteral("Página anterior"));
    // The five numbered buttons start without text or tip; they are handed to Paginacao through
    // setBotoesPagina.
    for (int i = 0; i < 5; ++i)
        BtnPg[static_cast<size_t>(i)] = BotaoPagina(PainelPaginacao, QStringLiteral("BtnPg%1").arg(i + 1), QString(), QString());
    BtnPgProxima = BotaoPagina(PainelPaginacao, QStringLiteral("BtnPgProxima"), QStringLiteral("›"), QStringLiteral("Próxima página"));
    BtnPgUltima = BotaoPagina(PainelPaginacao, QStringLiteral("BtnPgUltima"), QStringLiteral("»"), QStringLiteral("Última página"));
    CbLimit = new QComboBox(PainelPaginacao);
    CbLimit->setObjectName(QStringLiteral("CbLimit"));
    CbLimit->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("500")});
    CbLimit->setToolTip(QStringLiteral("Registros por página"));
    LbPagina = new QLabel(PainelPaginacao);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));
    LbPagina->setMinimumWidth(LbPagina->fontMetrics().horizontalAdvance(QStringLiteral("Página 00000 de 00000")));

    busca->addWidget(rotulo);
    busca->addWidget(CbCampoPesquisa);
    busca->addWidget(CbOperadorPesquisa);
    busca->addWidget(EdtPesquisa, 1);
    busca->addWidget(BtnPesquisar);
    barra->addWidget(LbRegistros);
    barra->addStretch(1);
    barra->addWidget(BtnPgPrimeira);
    barra->addWidget(BtnPgAnterior);
    for (QToolButton *b : BtnPg)
        barra->addWidget(b);
    barra->addWidget(BtnPgProxima);
    barra->addWidget(BtnPgUltima);
    barra->addWidget(CbLimit);
    barra->addWidget(LbPagina);

    // Tab goes from the grid through the search to the pages.
    QWidget *ordem[] = {DGLista, CbCampoPesquisa, CbOperadorPesquisa, EdtPesquisa, BtnPesquisar, BtnPgPrimeira,
                        BtnPgAnterior, BtnPg[0], BtnPg[1], BtnPg[2], BtnPg[3], BtnPg[4], BtnPgProxima,
                        BtnPgUltima, CbLimit};
    // Chains each widget to the next, pair by pair, from the grid to CbLimit.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    Paginacao = new TPaginacao(this);
    Paginacao->setObjectName(QStringLiteral("Paginacao"));
    Paginacao->FundoEdtPesquisa = QStringLiteral("Texto a pesquisar (Enter)");
    Paginacao->setLbRegistros(LbRegistros);
    Paginacao->setLbPagina(LbPagina);
    Paginacao->setCbCampoPesquisa(CbCampoPesquisa);
    Paginacao->setCbOperadorPesquisa(CbOperadorPesquisa);
    Paginacao->setEdtPesquisa(EdtPesquisa);
    Paginacao->setCbLimit(CbLimit);
    Paginacao->setBotoesPagina({BtnPg[0], BtnPg[1], BtnPg[2], BtnPg[3], BtnPg[4]});
    // Before opening a page, the pager fills the query's parameters through the standard list's
    // PassarParametros; nothing happens when the grid has no data set.
    Paginacao->PreencherParametros = [this] {
        if (DataSet *ds = DGLista->dataSet())
            PassarParametros(ds, true);
    };
    Paginacao->DepoisAbrirLista = [this] { MostrarTotal(); };
    // Gives the grid the pager as well.
    DGLista->_Paginacao = Paginacao;

    Comandos->Ligar(BtnPesquisar, QStringLiteral("BtnPesquisarClick"), [this] { Paginacao->AdicionaPesquisa(); });
    // Enter in the search box runs the same AdicionaPesquisa as the button, through Comandos under
    // its own command name.
    connect(EdtPesquisa, &QLineEdit::returnPressed, this,
            [this] { Comandos->Executar(QStringLiteral("EdtPesquisaEnter"), [this] { Paginacao->AdicionaPesquisa(); }); });
    Comandos->Ligar(BtnPgPrimeira, QStringLiteral("Ir_Primeira"), [this] { Paginacao->Ir_Primeira(); });
    Comandos->Ligar(BtnPgAnterior, QStringLiteral("Ir_Anterior"), [this] { Paginacao->Ir_Anterior(); });
    Comandos->Ligar(BtnPgProxima, QStringLiteral("Ir_Proxima"), [this] { Paginacao->Ir_Proxima(); });
    Comandos->Ligar(BtnPgUltima, QStringLiteral("Ir_Ultima"), [this] { Paginacao->Ir_Ultima(); });
}

TFListaCidade::~TFListaCidade() = default;

void TFListaCidade::IniciaLista()
{
    Comandos->Executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds)
            return;
        // Preparing only once matters: a second pass would save the already cleared default order
        // and FormClose would restore an empty one.
        if (!m_preparada) {
            // The server orders the pages: an order kept in memory would sort one page only.
            Paginacao->setQuery(ds);
            m_ordemPadrao = ds->defaultOrder();
            ds->setDefaultOrder(QString());
            ds->setIndexFieldNames(QString());
            m_preparada = true;
        }
        // Runs on every call, so the first page is reloaded each time the list is started.
        Paginacao->AbrirLista();
        CarregarOrdenacaoModulo();
        PreencheStatusBar();
    });
}

// The status bar counts the whole list, not the page.
void TFListaCidade::MostrarTotal()
{
    // Uses the pager's total over all pages, not the count of loaded rows.
    PainelStatus[1]->setText(QStringLiteral("Registros : ") + QString::number(Paginacao->TotalRegistros()));
}

void TFListaCidade::PreencheStatusBar()
{
    TFListaPadrao::PreencheStatusBar();
    // Before preparation the pager has opened nothing, so the base text is left as is.
    if (m_preparada)
        MostrarTotal();
}

void TFListaCidade::FormClose()
{
    // Gives the original query back to the data set and restores its saved default order. This
    // happens only if IniciaLista prepared it.
    if (m_preparada) {
        Paginacao->RestoreSqlQuery();
        if (DataSet *ds = DGLista->dataSet())
            ds->setDefaultOrder(m_ordemPadrao);
    }
    TFListaPadrao::FormClose();
}

void TFListaCidade::Recarregar()
{
    // Remembers the first key column's value of the current row, reopens the current page and
    // locates that value again. An inactive or empty set, or no key field, gives an invalid value
    // and no locate.
    Comandos->Executar(QStringLiteral("Recarregar"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds || !m_preparada)
            return;
        const QString chave = ds->keyFields().value(0);
        const QVariant valor = ds->isActive() && !ds->isEmpty() && !chave.isEmpty() ? ds->value(chave) : QVariant();
        Paginacao->AbrirLista();
        if (valor.isValid())
            ds->locate(chave, valor);
    });
}

void TFListaCidade::BtnNovoClick()
{
    // The base action edits the data. The reload then shows its result within the server's page,
    // which the in-memory set cannot refresh alone.
    TFListaPadrao::BtnNovoClick();
    Recarregar();
}

void TFListaCidade::BtnAlterarClick()
{
    TFListaPadrao::BtnAlterarClick();
    Recarregar();
}

void TFListaCidade::BtnApagarClick()
{
    TFListaPadrao::BtnApagarClick();
    Recarregar();
}

// A user sort order orders the whole list through the pages.
void TFListaCidade::dblOrdenacao_OnChange()
{
    // The base handler sets indexFieldNames. That order is moved to the pager and cleared here,
    // the view returns to page 1 and the list reopens sorted on the server. With no order chosen
    // it returns early.
    TFListaPadrao::dblOrdenacao_OnChange();
    DataSet *ds = DGLista->dataSet();
    if (!ds || !m_preparada || ds->indexFieldNames().isEmpty())
        return;
    Paginacao->setCampoOrdenacao(ds->indexFieldNames());
    ds->setIndexFieldNames(QString());
    Paginacao->setPaginaAtual(1);
    Paginacao->AbrirLista();
}

QDialog *CriarListaCidade(TModuloCadastro &m)
{
    auto *j = new TFListaCidade;
    LigarListaPadrao(j, m);
    // The pager starts from the module's list query; setQuery in IniciaLista then takes over the
    // data set's own query.
    j->Paginacao->SqlOriginal = m.Descricao().SqlLista;
    return j;
}
