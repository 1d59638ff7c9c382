/*
 * Reads user sort-order columns from ordenacaocampo by posicao and renders them as an order text.
 * It also finds and swaps posicao values for rows of any table that has a parent column. Table and
 * column names come from callers, so each one is checked against the catalogue and quoted before
 * it enters SQL, while all values go as bound parameters.
 */
#include "core/dados/camposordenacao.h"

#include "core/base/erros.h"
#include "core/dados/metadados.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The table's name and the columns', checked and quoted.
QStringList nomesVerificados(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas)
{
    // The table comes first and the columns follow in the order given; callers index the result by
    // that order.
    QStringList r{IdentificadorSql(tabela)};
    for (const QString &c : colunas) {
        ExigirColuna(db, tabela, c);
        r << IdentificadorSql(c);
    }
    return r;
}

} // namespace

QList<TCampoOrdenacao> LerCamposOrdenacao(int codordenacao, const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("SELECT codordenacaocampo, codordenacao, campo, caption, decrescente, posicao "
                                          "FROM ordenacaocampo where codordenacao = ? order by posicao"),
                           {codordenacao});
    QList<TCampoOrdenacao> r;
    while (q.next())
        r.append({q.value(2).toString(), q.value(3).toString(), q.value(4).toBool(), q.value(5).toInt()});
    return r;
}

QString TextoOrdenacao(const QList<TCampoOrdenacao> &campos)
{
    QString texto;
    for (int i = 0; i < campos.size(); ++i) {
        texto += QLatin1Char(' ') + campos.at(i).campo;
        if (campos.at(i).decrescente)
            texto += QStringLiteral(" DESC");
        // The separator goes only between items, never after the last.
        if (i + 1 < campos.size())
            texto += QStringLiteral(" ,");
    }
    return texto;
}

std::optional<int> MaiorPosicao(const QString &Tabela, const QString &CampoPai, int CodigoPai, const QSqlDatabase &db)
{
    const QStringList n = nomesVerificados(db, Tabela, {CampoPai, QStringLiteral("posicao")});
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select max(%3) from %1 where %2 = ?").arg(n[0], n[1], n[2]), {CodigoPai});
    // max over no rows still yields one null row, so a null value means the parent has no rows.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt();
}

void MoverPosicao(const QString &Tabela, const QString &CampoCodigo, const QString &CampoPai, int Codigo, int CodigoPai,
                  int Posicao, int Passo, const QSqlDatabase &db)
{
    // Any step other than one place up or down raises before anything is touched.
    if (Passo != 1 && Passo != -1)
        Falhar(QStringLiteral("Passo inválido: %1").arg(Passo));
    const QStringList n = nomesVerificados(db, Tabela, {CampoCodigo, CampoPai, QStringLiteral("posicao")});
    const QString &tabela = n[0], &codigo = n[1], &pai = n[2], &posicao = n[3];
    // Both updates commit together through this transaction. Example: Posicao 3, Passo -1: the
    // neighbour at 2 becomes 2-(-1)=3, then the row becomes 3+(-1)=2.
    Transacao t(db);
    // The neighbour first, then the row itself, as the move buttons always did.
    ExecutarConsulta(db,
             QStringLiteral("update ") + tabela + QStringLiteral(" set ") + posicao + QStringLiteral(" = ") + posicao
                 + QStringLiteral(" - ? where ") + pai + QStringLiteral(" = ? and ") + posicao + QStringLiteral(" = ?"),
             {Passo, CodigoPai, Posicao + Passo});
    // The row is matched by its code, not its place; had it moved first, the neighbour update,
    // which matches by place, would have caught it too.
    ExecutarConsulta(db,
             QStringLiteral("update ") + tabela + QStringLiteral(" set ") + posicao + QStringLiteral(" = ") + posicao
                 + QStringLiteral(" + ? where ") + codigo + QStringLiteral(" = ?"),
             {Passo, Codigo});
    t.confirmar();
}
