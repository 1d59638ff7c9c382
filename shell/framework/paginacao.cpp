/*
 * Pages a list query. AbrirLista restores the original SQL, lets the owner fill parameters, makes
 * sure the columns are known and applies the one-shot defaults. It then builds the search filter
 * and a validated order, counts the matching rows and opens a single page through the pagina and
 * itenspagina parameters. After the page opens, it refreshes the counters and labels, renumbers
 * the five page buttons and refills the field chooser. Control events only set the page or the
 * search and call AbrirLista inside Executar.
 */
#include "shell/framework/paginacao.h"

#include "core/base/erros.h"
#include "core/dados/consultapaginada.h"
#include "core/dados/dataset.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDriver>

namespace {

// The chooser item that means a search over every column. PreencherCampos always puts it first,
// and CampoEscolhido treats it as no single field.
const QString kTodos = QString::fromLatin1(TConsultaPaginada::Todos);

// Blank means empty or whitespace only, so a setting made of spaces counts as unset.
bool EmBranco(const QString &t)
{
    return t.trimmed().isEmpty();
}

} // namespace

TPaginacao::TPaginacao(QObject *owner) : QObject(owner)
{
}

TPaginacao::~TPaginacao() = default;

// Runs a control event's work under guarded, tagged with this component and the query's object
// name when there is a query, so an error raised by the work is logged and shown.
void TPaginacao::Executar(const QString &rotina, const std::function<void()> &f)
{
    guarded(QStringLiteral("uPaginacao"), m_query ? m_query->objectName() : QString(), rotina, f);
}

void TPaginacao::setQuery(DataSet *q)
{
    m_query = q;
}

void TPaginacao::setCbCampoPesquisa(QComboBox *cb)
{
    // Only this component's connections to the previous chooser are dropped, so its activated
    // signal no longer reaches CampoEscolhido.
    if (m_cbCampo)
        disconnect(m_cbCampo, nullptr, this, nullptr);
    m_cbCampo = cb;
    if (!cb)
        return;
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    connect(cb, &QComboBox::activated, this, [this] { Executar(QStringLiteral("CampoEscolhido"), [this] { CampoEscolhido(); }); });
}

void TPaginacao::setCbOperadorPesquisa(QComboBox *cb)
{
    if (m_cbOperador)
        disconnect(m_cbOperador, nullptr, this, nullptr);
    m_cbOperador = cb;
    if (!cb)
        return;
    // The operator chooser starts empty and disabled. CampoEscolhido fills and enables it once a
    // field with operators is picked.
    cb->clear();
    cb->setEditText(QString());
    cb->setEnabled(false);
    connect(cb, &QComboBox::activated, this,
            [this] { Executar(QStringLiteral("OperadorEscolhido"), [this] { OperadorEscolhido(); }); });
}

void TPaginacao::setEdtPesquisa(QLineEdit *e)
{
    m_edtPesquisa = e;
    // The cue text is applied only when FundoEdtPesquisa is not blank, and only here, so it must
    // be set before the edit is assigned.
    if (e && !EmBranco(FundoEdtPesquisa))
        e->setPlaceholderText(FundoEdtPesquisa);
}

void TPaginacao::setCbLimit(QComboBox *cb)
{
    if (m_cbLimit)
        disconnect(m_cbLimit, nullptr, this, nullptr);
    m_cbLimit = cb;
    if (!cb)
        return;
    // A different limit changes the page count, so paging restarts at page 1. The event does the
    // same before it reopens the list.
    m_paginaAtual = 1;
    connect(cb, &QComboBox::activated, this, [this] {
        Executar(QStringLiteral("CbLimitChange"), [this] {
            m_paginaAtual = 1;
            AbrirLista();
        });
    });
}

void TPaginacao::setBotoesPagina(const std::array<QAbstractButton *, 5> &botoes)
{
    for (QAbstractButton *b : m_botoes)
        if (b)
            disconnect(b, nullptr, this, nullptr);
    m_botoes = botoes;
    for (size_t i = 0; i < m_botoes.size(); ++i) {
        if (!m_botoes[i])
            continue;
        // The page is read from m_numeroBotao when the button is clicked, not when it is
        // connected, so it follows the renumbering AtualizarBotoes does after each page.
        connect(m_botoes[i], &QAbstractButton::clicked, this, [this, i] {
            Executar(QStringLiteral("BtnPgClick"), [this, i] {
                m_paginaAtual = m_numeroBotao[i];
                AbrirLista();
            });
        });
    }
}

int TPaginacao::ItensPorPagina() const
{
    // Example: ItensPorPaginaDefault 0 gives 25. A CbLimit text " 50 " gives 50, while "abc" or
    // "0" falls back to the default.
    const int padrao = ItensPorPaginaDefault < 1 ? 25 : ItensPorPaginaDefault;
    if (m_cbLimit) {
        bool ok = false;
        const int n = m_cbLimit->currentText().trimmed().toInt(&ok);
        // Zero or fewer rows would make no page at all.
        if (ok && n >= 1)
            return n;
    }
    return padrao;
}

const Field *TPaginacao::CampoPorRotulo(const QString &rotulo) const
{
    // Compares labels with their sort marks removed, as the field chooser shows them. The first
    // match wins, so a repeated label resolves to the earliest field.
    if (!m_query)
        return nullptr;
    for (int i = 0; i < m_query->fieldCount(); ++i)
        if (SemMarcasOrdenacao(m_query->field(i).label()) == rotulo)
            return &m_query->field(i);
    return nullptr;
}

// The columns are known once the statement has run; before the first page they are asked of
// it without rows.
void TPaginacao::GarantirColunas()
{
    DataSet &q = *m_query;
    if (q.fieldCount() > 0)
        return;
    // AbrirLista reads the field list right after this, with the query closed, and SqlOriginal is
    // put back so the page statement is built from it.
    q.setSql(TConsultaPaginada::SqlColunas(SqlOriginal));
    q.open();
    q.close();
    q.setSql(SqlOriginal);
}

void TPaginacao::AplicarPadroes()
{
    // Each default is applied once and then cleared, even when its control is absent, so it never
    // overrides a later choice by the user.
    if (!EmBranco(CampoPesquisaPadrao)) {
        if (m_cbCampo) {
            // Before the first page the chooser may hold only the all-columns item, so it is
            // filled first to be able to find the default label.
            if (m_cbCampo->count() <= 1)
                PreencherCampos();
            const int i = m_cbCampo->findText(CampoPesquisaPadrao.trimmed(), Qt::MatchExactly);
            // A label that is not found falls back to the first item. CampoEscolhido then rebuilds
            // the operator list for the choice.
            m_cbCampo->setCurrentIndex(i >= 0 ? i : 0);
            CampoEscolhido();
        }
        CampoPesquisaPadrao.clear();
    }
    if (!EmBranco(OperadorPadrao)) {
        // Operators exist only after CampoEscolhido found a field that has them. Otherwise the
        // default is dropped unused.
        if (m_cbOperador && m_cbOperador->count() > 0) {
            const int i = m_cbOperador->findText(OperadorPadrao, Qt::MatchExactly);
            m_cbOperador->setCurrentIndex(i >= 0 ? i : 0);
            OperadorEscolhido();
        }
        OperadorPadrao.clear();
    }
    if (!EmBranco(OrdenacaoPadrao)) {
        m_campoOrdenacao = OrdenacaoPadrao;
        // The full expression, with its direction, becomes the order, and only the label is looked
        // up. Example: "p.nome DESC" becomes "nome", which is compared with each field's origin in
        // any case.
        QString campo = OrdenacaoPadrao;
        campo.remove(QStringLiteral(" ASC"), Qt::CaseInsensitive);
        campo.remove(QStringLiteral(" DESC"), Qt::CaseInsensitive);
        campo = campo.trimmed();
        campo = campo.mid(campo.lastIndexOf(QLatin1Char('.')) + 1); // a table alias is no part of the result
        // Every matching field overwrites the label, so the last match wins.
        for (int i = 0; i < m_query->fieldCount(); ++i)
            if (m_query->field(i).origin.compare(campo, Qt::CaseInsensitive) == 0)
                m_textoCampoOrdenado = m_query->field(i).label();
        OrdenacaoPadrao.clear();
    }
}

void TPaginacao::AbrirLista()
{
    if (!m_query)
        Falhar(QStringLiteral("A paginação não tem consulta."));
    DataSet &q = *m_query;
    // Page 0, the initial value, or a negative page becomes page 1.
    if (m_paginaAtual <= 0)
        m_paginaAtual = 1;
    q.close();
    // The first call captures the query's own SQL. Each later call starts again from it, since the
    // paged statement below replaces the query's SQL.
    if (EmBranco(SqlOriginal))
        SqlOriginal = q.sql();
    q.setSql(SqlOriginal);
    // Parameters are filled after the SQL is reset and before the column probe and the count run
    // the statement.
    if (PreencherParametros)
        PreencherParametros();
    GarantirColunas();
    AplicarPadroes();

    QList<ColunaPesquisa> colunas;
    QStringList nomes;
    // nomes holds every statement column, used to validate the order and the tie-break. colunas
    // holds only the visible ones, used by the search and the default order.
    for (int i = 0; i < q.fieldCount(); ++i) {
        const Field &f = q.field(i);
        if (f.calculated)
            continue; // a local column is no column of the statement
        nomes << f.name;
        if (f.visible)
            colunas.append({f.name, f.label(), f.kind});
    }
    // When no order has been chosen, the first visible column sorts the list.
    if (EmBranco(m_campoOrdenacao) && !colunas.isEmpty()) {
        m_campoOrdenacao = colunas.first().nome;
        m_textoCampoOrdenado = colunas.first().rotulo;
    }

    // The search.
    FiltroPaginado filtro;
    if (!EmBranco(TextoPesquisar)) {
        // The choosers are read only when there is a search text. A disabled operator chooser
        // counts as no operator.
        if (m_cbCampo)
            CampoPesquisar = m_cbCampo->currentText();
        if (m_cbOperador)
            OperadorPesquisa = m_cbOperador->isEnabled() ? m_cbOperador->currentText() : QString();
        // A blank field means a search over all the visible columns.
        filtro = TConsultaPaginada::MontarFiltro(TextoPesquisar, EmBranco(CampoPesquisar) ? kTodos : CampoPesquisar,
                                                 OperadorPesquisa, colunas, q.database().driver());
    }

    // The tie-break column is the first key field, else the first statement column.
    const QString desempate = !q.keyFields().isEmpty() ? q.keyFields().first() : nomes.value(0);
    QString ordem = TConsultaPaginada::OrdemValidada(m_campoOrdenacao, nomes, desempate, q.database().driver());
    // An empty result means the chosen order was not accepted, so the first visible column is
    // tried in its place.
    if (ordem.isEmpty() && !colunas.isEmpty())
        ordem = TConsultaPaginada::OrdemValidada(colunas.first().nome, nomes, desempate, q.database().driver());

    q.setSql(TConsultaPaginada::SqlPagina(SqlOriginal, filtro, ordem));
    // The filter's values are bound as parameters and are not written into the SQL text.
    for (const auto &[nome, valor] : filtro.parametros)
        q.setParam(nome, valor);
    const int n = ItensPorPagina();
    // The count runs before the page so the current page can be clamped. Example: 53 rows at 25
    // per page give (53 + 24) / 25 = 3 pages.
    m_totalRegistros = TConsultaPaginada::Contar(q, TConsultaPaginada::SqlContagem(SqlOriginal, filtro));
    m_paginaTotal = (m_totalRegistros + n - 1) / n;
    // A narrower search keeps no page beyond its last one.
    if (m_paginaAtual > m_paginaTotal)
        m_paginaAtual = m_paginaTotal;
    // With no rows the page total is 0 and the page drops to 0 above, but the query still asks for
    // page 1.
    q.setParam(QStringLiteral("pagina"), std::max(m_paginaAtual, 1));
    q.setParam(QStringLiteral("itenspagina"), n);
    q.open();

    AtualizarContadores();
    AtualizarBotoes();
    // The chooser is refilled from the open query and keeps the chosen label when it still exists.
    if (m_cbCampo)
        PreencherCampos();
    if (DepoisAbrirLista)
        DepoisAbrirLista();
}

void TPaginacao::AtualizarContadores()
{
    const int n = ItensPorPagina();
    // Example with 53 rows at 25 per page: page 2 shows 26 to 50, and page 3 of 3 shows 51 to 53.
    if (m_totalRegistros == 0) {
        m_registroInicial = m_registroFinal = 0;
    } else {
        m_registroInicial = m_paginaAtual <= 1 ? 1 : (m_paginaAtual - 1) * n + 1;
        m_registroFinal = m_paginaAtual == m_paginaTotal ? m_totalRegistros : m_registroInicial + n - 1;
    }
    m_textoTotalRegistros = QStringLiteral("Mostrando de %1 até %2 de %3 registros")
                                .arg(m_registroInicial)
                                .arg(m_registroFinal)
                                .arg(m_totalRegistros);
    m_textoTotalPagina = QStringLiteral("Página %1 de %2").arg(m_paginaAtual).arg(m_paginaTotal);
    if (m_lbRegistros)
        m_lbRegistros->setText(m_textoTotalRegistros);
    if (m_lbPagina)
        m_lbPagina->setText(m_textoTotalPagina);
}

void TPaginacao::AtualizarBotoes()
{
    // Numbers five slots around the current page. With 10 pages, page 2 gives 1 to 5, page 6 gives
    // 4 to 8 and page 9 gives 6 to 10. With 3 pages the end window gives -1, 0, 1, 2, 3, and the
    // slots below 1 are blanked and disabled.
    for (int i = 5; i >= 1; --i) {
        int numero;
        if (m_paginaAtual > m_paginaTotal - 3)
            numero = m_paginaTotal - 5 + i;
        else if (m_paginaAtual < 4)
            numero = i;
        else
            numero = m_paginaAtual - 3 + i;
        // The number is stored even for a missing button, so each slot's click handler reads the
        // number that matches its position.
        m_numeroBotao[static_cast<size_t>(i - 1)] = numero;
        QAbstractButton *b = m_botoes[static_cast<size_t>(i - 1)];
        if (!b)
            continue;
        b->setProperty("tag", numero);
        b->setText(numero < 1 ? QString() : QString::number(numero));
        b->setEnabled(numero >= 1);
        QFont fonte = b->font();
        // Only the current page's button is bold.
        fonte.setBold(numero >= 1 && numero == m_paginaAtual);
        b->setFont(fonte);
    }
}

void TPaginacao::PreencherCampos()
{
    if (!m_cbCampo || !m_query)
        return;
    const QString atual = m_cbCampo->currentText();
    // The current label is remembered so that refilling keeps the user's choice. Both blank and
    // the all-columns item map back to the all-columns item.
    const QString lembrado = EmBranco(atual) || atual == kTodos ? kTodos : atual;
    QStringList itens{kTodos};
    for (int i = 0; i < m_query->fieldCount(); ++i) {
        const Field &f = m_query->field(i);
        if (f.visible && !f.calculated)
            itens << SemMarcasOrdenacao(f.label());
    }
    // Signals are blocked so clearing and refilling the chooser reach none of its listeners.
    const QSignalBlocker bloqueio(m_cbCampo);
    m_cbCampo->clear();
    m_cbCampo->addItems(itens);
    const int i = m_cbCampo->findText(lembrado, Qt::MatchExactly);
    m_cbCampo->setCurrentIndex(i >= 0 ? i : 0);
}

void TPaginacao::CampoEscolhido()
{
    // A new field makes the typed search stale, so both the edit and CampoPesquisar are cleared.
    if (m_edtPesquisa) {
        m_edtPesquisa->clear();
        CampoPesquisar.clear();
        m_edtPesquisa->setPlaceholderText(QStringLiteral("  "));
    }
    if (!m_query || !m_cbOperador)
        return;
    const QSignalBlocker bloqueio(m_cbOperador);
    m_cbOperador->clear();
    m_cbOperador->setEnabled(false);
    // Without a field chooser CampoPesquisar is used, and it has just been cleared whenever there
    // is an edit.
    const QString escolhido = m_cbCampo ? m_cbCampo->currentText() : CampoPesquisar;
    if (escolhido == kTodos)
        return;
    // A label with no field, or a field kind with no operators, leaves the chooser empty and
    // disabled, which AbrirLista reads as no operator.
    const Field *f = CampoPorRotulo(escolhido);
    if (!f)
        return;
    const QStringList ops = OperadoresPesquisa(TipoPesquisaDe(f->kind));
    if (ops.isEmpty())
        return;
    m_cbOperador->addItems(ops);
    m_cbOperador->setEnabled(true);
    m_cbOperador->setCurrentIndex(0);
}

void TPaginacao::OperadorEscolhido()
{
    if (!m_edtPesquisa)
        return;
    m_edtPesquisa->clear();
    CampoPesquisar.clear();
    const QString campo = m_cbCampo ? m_cbCampo->currentText() : QString();
    // For "Entre" the cue shows both bounds. Example: field Data gives "De: Data Até: Data".
    m_edtPesquisa->setPlaceholderText(m_cbOperador && m_cbOperador->currentText() == QLatin1String("Entre")
                                          ? QStringLiteral("De: ") + campo + QStringLiteral(" Até: ") + campo
                                          : QStringLiteral("  "));
}

void TPaginacao::AdicionaPesquisa()
{
    if (m_edtPesquisa)
        TextoPesquisar = m_edtPesquisa->text();
    m_paginaAtual = 1;
    AbrirLista();
}

void TPaginacao::Ir_Primeira()
{
    m_paginaAtual = 1;
    AbrirLista();
}

void TPaginacao::Ir_Anterior()
{
    // Clamped at 1, and AbrirLista clamps the upper end, so paging past either end reopens the
    // same page.
    m_paginaAtual = std::max(1, m_paginaAtual - 1);
    AbrirLista();
}

void TPaginacao::Ir_Proxima()
{
    // With zero pages this sets page 0, which AbrirLista turns back into page 1.
    m_paginaAtual = std::min(m_paginaTotal, m_paginaAtual + 1);
    AbrirLista();
}

void TPaginacao::Ir_Ultima()
{
    m_paginaAtual = m_paginaTotal;
    AbrirLista();
}

void TPaginacao::RestoreSqlQuery()
{
    // Applies only once a statement has been captured; otherwise the query keeps whatever SQL it
    // has.
    if (m_query && !EmBranco(SqlOriginal))
        m_query->setSql(SqlOriginal);
}
