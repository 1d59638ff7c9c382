/*
 * Filter operations behind a search window. MontarListaCampos fills the list of filterable
 * columns. AdicionarFiltro opens the dialog matching the chosen column's kind, appends its
 * condition to the window's where text via AcrescentarCondicao, reopens the data set with the
 * value bound, and adds the condition's words to the memo. LimparFiltro restores the original
 * statement and empties both. The window's parametro text and memo are shared state and change
 * only after a successful reopen.
 */
#include "shell/usuario/funcoesmodulofiltro.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/listavalores.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/pesquisapadrao.h"
#include "shell/usuario/filtroboolean.h"
#include "shell/usuario/filtrodate.h"
#include "shell/usuario/filtrodouble.h"
#include "shell/usuario/filtrointeger.h"
#include "shell/usuario/filtrostring.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <memory>

namespace {

template <class T>
std::optional<Usuario::TFiltroEscolhido> chamar(const QString &Coluna, const QString &Caption)
{
    // Runs the dialog modally over the active window; its result is copied out before the
    // unique_ptr destroys it.
    auto janela = std::make_unique<T>(QApplication::activeWindow());
    janela->Coluna = Coluna;
    janela->Caption = Caption;
    janela->exec();
    // An empty Retorno (cancelled, no operator, or empty value) becomes nullopt for the caller.
    if (!janela->Retorno)
        return std::nullopt;
    return Usuario::TFiltroEscolhido{*janela->Retorno, janela->LinhaFiltro};
}

QStringList colunasDe(const DataSet *ds)
{
    QStringList r;
    // A null data set gives an empty list; calculated fields are left out.
    for (int i = 0; ds && i < ds->fieldCount(); ++i)
        if (!ds->field(i).calculated)
            r << ds->field(i).name;
    return r;
}

// The memo's text with one more applied condition: the first alone, each later one on a
// line of its own beginning with " | ".
void acrescentarLinha(QPlainTextEdit *memo, const QString &linha)
{
    const QString atual = memo->toPlainText();
    memo->setPlainText(atual.isEmpty() ? linha : atual + QStringLiteral("\n | ") + linha);
}

} // namespace

namespace Usuario {

std::optional<TFiltroEscolhido> ChamaFiltroString(const QString &Coluna, const QString &Caption)
{
    return chamar<TFFiltroString>(Coluna, Caption);
}

std::optional<TFiltroEscolhido> ChamaFiltroInteger(const QString &Coluna, const QString &Caption)
{
    return chamar<TFFiltroInteger>(Coluna, Caption);
}

std::optional<TFiltroEscolhido> ChamaFiltroDouble(const QString &Coluna, const QString &Caption)
{
    return chamar<TFFiltroDouble>(Coluna, Caption);
}

std::optional<TFiltroEscolhido> ChamaFiltroDate(const QString &Coluna, const QString &Caption)
{
    return chamar<TFFiltroDate>(Coluna, Caption);
}

std::optional<TFiltroEscolhido> ChamaFiltroBoolean(const QString &Coluna, const QString &Caption)
{
    return chamar<TFFiltroBoolean>(Coluna, Caption);
}

void MontarListaCampos(DataSet *Query, TDBGridC *Grade)
{
    if (!Query || !Grade)
        return;
    QList<QStringList> linhas;
    const DataSet *ds = Grade->dataSet();
    for (int v = 0; v < Grade->visibleColumnCount(); ++v) {
        const TColumn *c = Grade->visibleColumn(v);
        const Field *f = ds && c ? ds->findField(c->FieldName) : nullptr;
        // Grid columns with no matching field, and calculated fields, are skipped, so only stored
        // columns are offered for a condition.
        if (!f || f->calculated)
            continue;
        linhas.append({f->name, f->label(), f->className()});
    }
    // The caption sort is dropped while the rows are filled and set again afterwards, then the
    // list is put on its first row.
    Query->setIndexFieldNames(QString());
    PreencherListaValores(Query, {QStringLiteral("campo"), QStringLiteral("caption"), QStringLiteral("tipo")}, linhas);
    Query->setIndexFieldNames(QStringLiteral("caption"));
    Query->first();
}

QString AcrescentarCondicao(const QString &SqlOriginal, QString &Parametro, const TCondicaoFiltro &condicao,
                            const QStringList &colunas, QString &nomeParametro)
{
    // Counts the :prxfiltroN names already in the where text so the new parameter gets a fresh
    // number: with two already there, the next is prxfiltro3.
    static const QRegularExpression usados(QStringLiteral(":prxfiltro\\d+\\b"));
    nomeParametro = QStringLiteral("prxfiltro%1").arg(Parametro.count(usados) + 1);
    const QString fragmento = CondicaoSql(condicao, colunas, nomeParametro);
    // The first condition opens with " where " and later ones join with " and ": " where A"
    // becomes " where A and B".
    Parametro = Parametro.isEmpty() ? QStringLiteral(" where ") + fragmento : Parametro + QStringLiteral(" and ") + fragmento;
    return SqlFiltrado(SqlOriginal, Parametro);
}

void AdicionarFiltro(QWidget *FormPesquisa)
{
    auto *f = qobject_cast<TFPesquisaPadrao *>(FormPesquisa);
    DataSet *ds = f ? f->DSPesquisa->dataSet() : nullptr;
    DataSet *lista = f ? f->QListaColunas : nullptr;
    // Nothing happens unless the sender is a search window with an open, non-empty column list.
    if (!ds || !lista || !lista->isActive() || lista->isEmpty())
        return;
    // The column chosen in the combo; without a choice, the list's current row.
    const QVariant escolhida = f->DBLookupComboBoxC1->keyValue();
    if (!escolhida.toString().isEmpty())
        lista->locate(QStringLiteral("campo"), escolhida);
    const QString campo = lista->value(QStringLiteral("campo")).toString();
    const QString caption = lista->value(QStringLiteral("caption")).toString();
    // The kind is stored in the list as the field's class name, written by MontarListaCampos, and
    // mapped back to a FieldKind here.
    const FieldKind tipo = fieldKindFromClassName(lista->value(QStringLiteral("tipo")).toString());

    std::optional<TFiltroEscolhido> filtro;
    switch (tipo) {
    case FieldKind::String:
        filtro = ChamaFiltroString(campo, caption);
        break;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        filtro = ChamaFiltroInteger(campo, caption);
        break;
    case FieldKind::Float:
    case FieldKind::Currency:
        filtro = ChamaFiltroDouble(campo, caption);
        break;
    case FieldKind::Date:
        filtro = ChamaFiltroDate(campo, caption);
        break;
    case FieldKind::Boolean:
        filtro = ChamaFiltroBoolean(campo, caption);
        break;
    default:
        return; // no dialog for other kinds of column
    }
    // A cancelled dialog, or one that built no condition, leaves the statement, where text and
    // memo untouched.
    if (!filtro)
        return;

    const QString sqlAnterior = ds->sql();
    // The where text is extended on a copy, so the window's own parametro changes only if the
    // reopen below succeeds.
    QString parametro = f->parametro;
    QString nome;
    const QString sql = AcrescentarCondicao(f->SqlOriginal, parametro, filtro->condicao, colunasDe(ds), nome);
    // The data set is closed before its statement is replaced and reopened with the new condition.
    ds->close();
    try {
        ds->setSql(sql);
        if (ds->hasParam(nome)) // a Boolean condition has no value
            ds->setParam(nome, ValorParametro(filtro->condicao));
        ds->open();
    } catch (...) {
        // The statement the window had stays in force.
        ds->setSql(sqlAnterior);
        ds->open();
        // After the earlier statement is reopened, the error still reaches the caller, and the
        // window's parametro and memo stay as before.
        throw;
    }
    // Only now, with the filtered data open, are the new where text and the memo line committed
    // together.
    f->parametro = parametro;
    acrescentarLinha(f->mFiltroAplicado, filtro->linha);
}

void LimparFiltro(QWidget *FormPesquisa)
{
    auto *f = qobject_cast<TFPesquisaPadrao *>(FormPesquisa);
    DataSet *ds = f ? f->DSPesquisa->dataSet() : nullptr;
    if (!ds)
        return;
    ds->close();
    // An empty SqlOriginal leaves the current statement in place, but the data set is still
    // reopened and the memo and where text are emptied.
    if (!f->SqlOriginal.isEmpty())
        ds->setSql(f->SqlOriginal);
    ds->open();
    f->mFiltroAplicado->clear();
    f->parametro.clear();
}

} // namespace Usuario
