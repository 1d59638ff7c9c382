/*
 * Reads and rewrites user report definitions kept in relatorio and its three child tables, keyed
 * by codrelatorio, through ExecutarConsulta with positional parameters. LerDefinicaoRelatorio
 * builds one TDefinicaoRelatorio from four queries, while the other routines replace, delete or
 * flag child rows. The routines that run several statements do so inside a Transacao confirmed
 * only after all of them ran. PrepararConsultaRelatorio turns a list's DataSet, filter conditions
 * and sort entries into the statement a report prints, opened read-only into another DataSet.
 */
#include "core/dados/definicaorelatorio.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

int proximaPosicao(const QSqlDatabase &db, const QString &tabela, int codrelatorio)
{
    // An empty result (no rows for this report) gives 0; otherwise the highest posicao plus one,
    // so positions 0, 1 and 4 give 5.
    const std::optional<int> maior = MaiorPosicao(tabela, QStringLiteral("codrelatorio"), codrelatorio, db);
    return maior ? *maior + 1 : 0;
}

} // namespace

std::optional<TDefinicaoRelatorio> LerDefinicaoRelatorio(int codrelatorio, const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("select codrelatorio, nomerelatorio, modulo, orientacao, numerorelatorio, "
                                          "tamanhofonte, zebrado from relatorio where codrelatorio = ?"),
                           {codrelatorio});
    // Without the report row, none of the child tables are read.
    if (!q.next())
        return std::nullopt;
    TDefinicaoRelatorio d;
    d.codigo = q.value(0).toInt();
    d.nome = q.value(1).toString();
    d.modulo = q.value(2).toString();
    d.orientacao = q.value(3).toString();
    d.numero = q.value(4).toInt();
    // A null font size means 10, and a null zebrado means striped.
    d.tamanhoFonte = q.value(5).isNull() ? 10 : q.value(5).toInt();
    d.zebrado = q.value(6).isNull() || q.value(6).toBool();
    // Each query is finished before the next one runs, releasing its result set.
    q.finish();

    // Only visible columns are read, ordered by posicao, with the row key breaking ties.
    QSqlQuery c = ExecutarConsulta(db,
                           QStringLiteral("select campo, caption, largura, totalizar, tipocampo, alinhamento, formula, "
                                          "formato from relatoriocampo where codrelatorio = ? and visivel "
                                          "order by posicao, codrelatoriocampo"),
                           {codrelatorio});
    while (c.next())
        d.colunas.append({c.value(0).toString(), c.value(1).toString(), c.value(2).toDouble(), c.value(3).toBool(),
                          c.value(4).toString(), c.value(5).toString(), c.value(6).toString(), c.value(7).toString()});
    c.finish();

    QSqlQuery f = ExecutarConsulta(db,
                           QStringLiteral("select filtro, campo, caption, valorpadrao, tipocampo from relatoriofiltro "
                                          "where codrelatorio = ? order by posicao, codrelatoriofiltro"),
                           {codrelatorio});
    while (f.next())
        d.filtros.append({f.value(0).toString(), f.value(1).toString(), f.value(2).toString(), f.value(3).toString(),
                          f.value(4).toString()});
    f.finish();

    QSqlQuery o = ExecutarConsulta(db,
                           QStringLiteral("select campo, caption, decrescente, posicao from relatorioordenacao "
                                          "where codrelatorio = ? order by posicao, codrelatorioordenacao"),
                           {codrelatorio});
    while (o.next())
        d.ordenacao.append({o.value(0).toString(), o.value(1).toString(), o.value(2).toBool(), o.value(3).toInt()});
    return d;
}

void CarregarCamposRelatorio(int codrelatorio, const QList<TColunaOrigem> &colunas, const QSqlDatabase &db)
{
    // The delete and every insert run under one Transacao; confirmar is reached only when no
    // Falhar raised before it.
    Transacao t(db);
    ExecutarConsulta(db, QStringLiteral("delete from relatoriocampo where codrelatorio = ?"), {codrelatorio});
    QSqlQuery q(db);
    // Prepared once and executed per column, with the eight values bound again in placeholder
    // order on each pass.
    if (!q.prepare(QStringLiteral("insert into relatoriocampo (codrelatorio, campo, caption, posicao, visivel, largura, "
                                  "tipocampo, formato) values (?, ?, ?, ?, ?, ?, ?, ?)")))
        Falhar(q.lastError().text());
    // posicao is the column's index in the list, so the grid order is stored as 0, 1, 2 and
    // onward.
    for (int i = 0; i < colunas.size(); ++i) {
        const TColunaOrigem &c = colunas.at(i);
        for (const QVariant &v : {QVariant(codrelatorio), QVariant(c.campo), QVariant(c.caption), QVariant(i),
                                  QVariant(c.visivel), QVariant(c.largura), QVariant(c.tipocampo),
                                  QVariant(c.moeda ? QStringLiteral("R$ 2 Casas Decimais") : QStringLiteral("Nenhuma"))})
            q.addBindValue(v);
        if (!q.exec())
            Falhar(q.lastError().text());
    }
    t.confirmar();
}

void ExcluirFilhosRelatorio(int codrelatorio, bool campos, bool filtros, bool ordenacoes, const QSqlDatabase &db)
{
    Transacao t(db);
    if (campos)
        ExecutarConsulta(db, QStringLiteral("delete from relatoriocampo where codrelatorio = ?"), {codrelatorio});
    if (filtros)
        ExecutarConsulta(db, QStringLiteral("delete from relatoriofiltro where codrelatorio = ?"), {codrelatorio});
    if (ordenacoes)
        ExecutarConsulta(db, QStringLiteral("delete from relatorioordenacao where codrelatorio = ?"), {codrelatorio});
    t.confirmar();
}

void MarcarCamposRelatorio(int codrelatorio, bool visivel, const QSqlDatabase &db)
{
    ExecutarConsulta(db, QStringLiteral("update relatoriocampo set visivel = ? where codrelatorio = ?"), {visivel, codrelatorio});
}

void ExcluirCamposNaoMarcados(int codrelatorio, const QSqlDatabase &db)
{
    // coalesce makes a null visivel count as not marked, so those rows are deleted too.
    ExecutarConsulta(db, QStringLiteral("delete from relatoriocampo where codrelatorio = ? and not coalesce(visivel, false)"),
             {codrelatorio});
}

int ProximaPosicaoCampo(int codrelatorio, const QSqlDatabase &db)
{
    return proximaPosicao(db, QStringLiteral("relatoriocampo"), codrelatorio);
}

int ProximaPosicaoOrdenacao(int codrelatorio, const QSqlDatabase &db)
{
    return proximaPosicao(db, QStringLiteral("relatorioordenacao"), codrelatorio);
}

void PrepararConsultaRelatorio(DataSet *Query, const DataSet &Lista, const QList<TCondicaoFiltro> &condicoes,
                               const QList<TCampoOrdenacao> &ordenacao, const QString &SqlLista)
{
    if (!Query)
        Falhar(QStringLiteral("Consulta de impressão não informada."));
    QStringList colunas;
    // Calculated fields are left out because they are local columns the statement does not return;
    // a condition naming one fails in CondicaoSql.
    for (int i = 0; i < Lista.fieldCount(); ++i)
        if (!Lista.field(i).calculated)
            colunas << Lista.field(i).name;
    QString where;
    QList<QPair<QString, QVariant>> valores;
    for (const TCondicaoFiltro &c : condicoes) {
        // Parameters are named prxfiltro1, prxfiltro2 and onward by the condition's place, so each
        // name in the where clause matches the value stored beside it.
        const QString nome = QStringLiteral("prxfiltro%1").arg(valores.size() + 1);
        where += (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + CondicaoSql(c, colunas, nome);
        valores.append({nome, ValorParametro(c)});
    }
    // Closing and clearing the order first keeps the old sort off the new statement; the new order
    // is set only after open, when findField can tell which sort columns exist.
    Query->close();
    Query->setIndexFieldNames(QString());
    Query->setSql(SqlFiltrado(SqlLista.isEmpty() ? Lista.sql() : SqlLista, where));
    for (const QString &p : Lista.paramNames())
        if (Query->hasParam(p)) // a page's own parameters are not in the whole statement
            Query->setParam(p, Lista.param(p));
    for (const auto &v : valores)
        if (Query->hasParam(v.first)) // a Boolean condition has no value
            Query->setParam(v.first, v.second);
    Query->setReadOnly(true);
    Query->open();
    QList<TCampoOrdenacao> validos;
    for (const TCampoOrdenacao &o : ordenacao)
        if (Query->findField(o.campo))
            validos << o;
    Query->setIndexFieldNames(TextoOrdenacao(validos));
    // Leaves the current row on the first row of the new order.
    Query->first();
}
