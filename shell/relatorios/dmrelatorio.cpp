/*
 * Builds every report-definition query and its source on one database connection. Each DataSet
 * gets its SQL, field metadata (grid label, width, hidden columns) and, when editable, an update
 * table and key column. The QLista sets feed grids and lookups, while the Tab sets hold the rows
 * being edited. Every query given SQL here takes :codrelatorio, which Abrir sets before reopening;
 * the single-row sets also need their own key parameter, set elsewhere. QImprimeRelatorio gets no
 * SQL here.
 */
#include "shell/relatorios/dmrelatorio.h"

namespace {

// Creates a query owned by dono on db; campos defaults to empty, so no field metadata is set.
DataSet *consulta(QObject *dono, const QSqlDatabase &db, const QString &nome, const QString &sql,
                  const QList<FieldMeta> &campos = {})
{
    auto *q = new DataSet(dono, db);
    q->setObjectName(nome);
    q->setSql(sql);
    q->setFieldMeta(campos);
    return q;
}

// Creates a source over q, also owned by dono so it is destroyed with the data module.
DataSource *fonte(QObject *dono, DataSet *q, const QString &nome)
{
    auto *ds = new DataSource(dono, q);
    ds->setObjectName(nome);
    return ds;
}

// Shared select lists end in a space so a where clause can be appended directly.
const QString kCampos = QStringLiteral(
    "select rc.codrelatoriocampo, rc.codrelatorio, rc.campo, rc.caption, rc.posicao, rc.visivel, rc.largura, "
    "rc.agrupar, rc.totalizar, rc.tipocampo, rc.alinhamento, rc.formula, rc.formato from relatoriocampo rc ");
const QString kFiltros = QStringLiteral(
    "select rf.codrelatoriofiltro, rf.codrelatorio, rf.filtro, rf.campo, rf.caption, rf.valorpadrao, rf.posicao, "
    "rf.tipocampo from relatoriofiltro rf ");
const QString kOrdenacoes = QStringLiteral(
    "select ro.codrelatorioordenacao, ro.codrelatorio, ro.campo, ro.caption, ro.decrescente, ro.posicao "
    "from relatorioordenacao ro ");

} // namespace

TDMRelatorio::TDMRelatorio(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("TDMRelatorio"));
    // One metadata list serves both TabCampo and TabCampoCalculado. Entries with visible false
    // stay out of the grid, so the columns grid shows Campo, Imprimir, Largura, Totalizar,
    // Alinhamento and Formatação.
    const QList<FieldMeta> campos{
        {.name = "codrelatoriocampo", .label = "Código", .visible = false},
        {.name = "codrelatorio", .label = "Relatório", .visible = false},
        {.name = "campo", .label = "Nome", .visible = false},
        {.name = "caption", .label = "Campo", .width = 25},
        {.name = "posicao", .label = "Posição", .visible = false},
        {.name = "visivel", .label = "Imprimir", .width = 7},
        {.name = "largura", .label = "Largura", .width = 7},
        {.name = "agrupar", .label = "Agrupar", .visible = false},
        {.name = "totalizar", .label = "Totalizar", .width = 8},
        {.name = "tipocampo", .label = "Tipo", .visible = false},
        {.name = "alinhamento", .label = "Alinhamento", .width = 12},
        {.name = "formula", .label = "Fórmula", .visible = false},
        {.name = "formato", .label = "Formatação", .width = 18},
    };
    // Ordering by posicao and then by key keeps rows with equal positions in a stable order.
    TabCampo = consulta(this, db, QStringLiteral("TabCampo"),
                        kCampos + QStringLiteral("where rc.codrelatorio = :codrelatorio order by rc.posicao, "
                                                 "rc.codrelatoriocampo"),
                        campos);
    // Edits are written to relatoriocampo and located by codrelatoriocampo.
    TabCampo->setUpdateTable(QStringLiteral("relatoriocampo"), {QStringLiteral("codrelatoriocampo")});
    // With cached updates off, each posted change goes to the database at once.
    TabCampo->setCachedUpdates(false);
    DSCampo = fonte(this, TabCampo, QStringLiteral("DSCampo"));

    // Both the column key and the report code are required, so a key from another report finds no
    // row.
    TabCampoCalculado = consulta(this, db, QStringLiteral("TabCampoCalculado"),
                                 kCampos + QStringLiteral("where rc.codrelatoriocampo = :codrelatoriocampo "
                                                          "and rc.codrelatorio = :codrelatorio"),
                                 campos);
    TabCampoCalculado->setUpdateTable(QStringLiteral("relatoriocampo"), {QStringLiteral("codrelatoriocampo")});

    // Formula operands are limited to visible TFloatField and TIntegerField columns, listed by
    // caption.
    QListaCampoCalcular = consulta(
        this, db, QStringLiteral("QListaCampoCalcular"),
        QStringLiteral("select rc.codrelatoriocampo, rc.campo, rc.caption from relatoriocampo rc "
                       "where rc.codrelatorio = :codrelatorio and rc.visivel "
                       "and rc.tipocampo in ('TFloatField', 'TIntegerField') order by rc.caption"),
        {{.name = "caption", .label = "Campo"}});
    // The read-only lists feed choices and are never written.
    QListaCampoCalcular->setReadOnly(true);
    DSListaCampoCalcular = fonte(this, QListaCampoCalcular, QStringLiteral("DSListaCampoCalcular"));

    const QList<FieldMeta> filtros{
        {.name = "codrelatoriofiltro", .label = "Código", .visible = false},
        {.name = "codrelatorio", .label = "Relatório", .visible = false},
        {.name = "filtro", .label = "Filtro", .width = 15},
        {.name = "campo", .label = "Nome", .visible = false},
        {.name = "caption", .label = "Campo", .width = 25},
        {.name = "valorpadrao", .label = "Valor Padrão", .width = 20},
        {.name = "posicao", .label = "Posição", .visible = false},
        {.name = "tipocampo", .label = "Tipo", .visible = false},
    };
    QListaFiltro = consulta(this, db, QStringLiteral("QListaFiltro"),
                            kFiltros + QStringLiteral("where rf.codrelatorio = :codrelatorio "
                                                      "order by rf.posicao, rf.codrelatoriofiltro"),
                            filtros);
    // Only a key column is given, with no table named, unlike TabFiltro, which writes to
    // relatoriofiltro.
    QListaFiltro->setUpdateTable(QString(), {QStringLiteral("codrelatoriofiltro")});
    DSListaFiltro = fonte(this, QListaFiltro, QStringLiteral("DSListaFiltro"));
    // Holds the single filter being edited, selected by report and filter key.
    TabFiltro = consulta(this, db, QStringLiteral("TabFiltro"),
                         kFiltros + QStringLiteral("where rf.codrelatorio = :codrelatorio "
                                                   "and rf.codrelatoriofiltro = :codrelatoriofiltro"),
                         filtros);
    TabFiltro->setUpdateTable(QStringLiteral("relatoriofiltro"), {QStringLiteral("codrelatoriofiltro")});

    // Filters may use any column that is not TBooleanField or Calculado, including ones not
    // printed, since rc.visivel is not required here.
    QListaCamposFiltro = consulta(
        this, db, QStringLiteral("QListaCamposFiltro"),
        QStringLiteral("select rc.campo, rc.caption, rc.tipocampo from relatoriocampo rc "
                       "where rc.codrelatorio = :codrelatorio and rc.tipocampo not in ('TBooleanField', 'Calculado') "
                       "order by rc.caption"),
        {{.name = "campo", .label = "Campo"}, {.name = "caption", .label = "Coluna"}});
    QListaCamposFiltro->setReadOnly(true);
    DSListaCamposFiltro = fonte(this, QListaCamposFiltro, QStringLiteral("DSListaCamposFiltro"));

    const QList<FieldMeta> ordenacoes{
        {.name = "codrelatorioordenacao", .label = "Código", .visible = false},
        {.name = "codrelatorio", .label = "Relatório", .visible = false},
        {.name = "campo", .label = "Nome", .visible = false},
        {.name = "caption", .label = "Campo", .width = 25},
        {.name = "decrescente", .label = "Decrescente", .width = 11},
        {.name = "posicao", .label = "Sequência", .width = 9},
    };
    QListaOrdenacao = consulta(this, db, QStringLiteral("QListaOrdenacao"),
                               kOrdenacoes + QStringLiteral("where ro.codrelatorio = :codrelatorio "
                                                            "order by ro.posicao, ro.codrelatorioordenacao"),
                               ordenacoes);
    // As with the filter list, only a key column is named and no table; TabOrdenacaoRelatorio does
    // the writing.
    QListaOrdenacao->setUpdateTable(QString(), {QStringLiteral("codrelatorioordenacao")});
    DSListaOrdenacao = fonte(this, QListaOrdenacao, QStringLiteral("DSListaOrdenacao"));
    TabOrdenacaoRelatorio = consulta(this, db, QStringLiteral("TabOrdenacaoRelatorio"),
                                     kOrdenacoes + QStringLiteral("where ro.codrelatorio = :codrelatorio "
                                                                  "and ro.codrelatorioordenacao = :codrelatorioordenacao"),
                                     ordenacoes);
    TabOrdenacaoRelatorio->setUpdateTable(QStringLiteral("relatorioordenacao"), {QStringLiteral("codrelatorioordenacao")});

    // Sort entries, unlike filters, also require rc.visivel, so only printed non-Boolean,
    // non-calculated columns qualify.
    QListaCamposOrdenacao = consulta(
        this, db, QStringLiteral("QListaCamposOrdenacao"),
        QStringLiteral("select rc.campo, rc.caption from relatoriocampo rc where rc.codrelatorio = :codrelatorio "
                       "and rc.visivel and rc.tipocampo not in ('TBooleanField', 'Calculado') order by rc.caption"),
        {{.name = "campo", .label = "Campo"}, {.name = "caption", .label = "Coluna"}});
    QListaCamposOrdenacao->setReadOnly(true);
    DSListaCamposOrdenacao = fonte(this, QListaCamposOrdenacao, QStringLiteral("DSListaCamposOrdenacao"));

    // Built directly, with no SQL or metadata, because its statement is set when a report prints.
    QImprimeRelatorio = new DataSet(this, db);
    QImprimeRelatorio->setObjectName(QStringLiteral("QImprimeRelatorio"));
    DSImprimeRelatorio = fonte(this, QImprimeRelatorio, QStringLiteral("DSImprimeRelatorio"));
}

// Closing first makes open() run the query again with the new code even if the set was already
// open. Other parameters such as :codrelatoriofiltro keep whatever value they had.
void TDMRelatorio::Abrir(DataSet *q, int codrelatorio)
{
    q->close();
    q->setParam(QStringLiteral("codrelatorio"), codrelatorio);
    q->open();
}
