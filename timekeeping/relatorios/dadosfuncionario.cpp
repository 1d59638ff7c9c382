/*
 * Builds the employee totals export in three steps: a fixed list of column headers and widths, one
 * query that reads each requested employee's totals row of a date, and the conversion of those
 * rows into a single xlsx sheet. The lines LerDadosFuncionario returns are meant for
 * PlanilhaDadosFuncionario, which writes them under the headers of ColunasDadosFuncionario, so
 * both rely on the same ten columns in the same order.
 */
#include "timekeeping/relatorios/dadosfuncionario.h"

#include "core/dados/consultasql.h"

#include <QSqlQuery>

const QList<TColunaDadosFuncionario> &ColunasDadosFuncionario()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid afterwards.
    static const QList<TColunaDadosFuncionario> c{
        {QStringLiteral("Matrícula"), 10},      {QStringLiteral("Nome"), 35},        {QStringLiteral("Data"), 20},
        {QStringLiteral("DSR Total"), 20},      {QStringLiteral("Total Mais DSR"), 20},
        {QStringLiteral("HT Total"), 20},       {QStringLiteral("HN Total"), 20},    {QStringLiteral("Falta Total"), 20},
        {QStringLiteral("Extra Total"), 0},     {QStringLiteral("HN + HT"), 0}};
    return c;
}

QVector<QStringList> LerDadosFuncionario(const QSqlDatabase &db, const QDate &data, const QList<int> &codigos)
{
    QVector<QStringList> linhas;
    // An empty list runs no query and gives no lines.
    if (codigos.isEmpty())
        return linhas;
    // The codes go in as one array; their position gives the order of the lines.
    TLoteColunas escolha({QStringLiteral("codrepfuncionario")}, {QStringLiteral("integer")});
    for (int c : codigos) {
        escolha.Inteiro(c);
        escolha.FimLinha();
    }
    QList<QPair<QString, QVariant>> valores = escolha.Valores();
    valores.append({QStringLiteral("data"), data});
    // The order by e.ordinality keeps the order of codigos, and codreprelapuracaoponto fixes the
    // order of several rows one employee may have on that date.
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("select f.matricula, f.nome, cast(to_char(a.data, 'DD/MM/YYYY') as varchar(10)), a.dsrtotal, "
                       "a.totalmaisdsr, a.httotal, a.hntotal, a.faltaexibir, a.extraexibir, a.hnmaisht from ")
            + escolha.Fonte(QStringLiteral("e"))
            + QStringLiteral(" join reprelapuracaoponto a on a.codrepfuncionario = e.codrepfuncionario "
                             "and a.data = cast(:data as date) "
                             "join repfuncionario f on f.codrepfuncionario = a.codrepfuncionario "
                             "order by e.ordinality, a.codreprelapuracaoponto"),
        valores, QStringLiteral("Não foi possível ler os totais dos funcionários"));
    while (q.next()) {
        QStringList l;
        // Ten values, matching the ten selected columns; a NULL column becomes an empty text.
        for (int i = 0; i < 10; ++i)
            l << q.value(i).toString();
        linhas.append(l);
    }
    return linhas;
}

TPlanilhaXlsx PlanilhaDadosFuncionario(const QVector<QStringList> &linhas)
{
    TPlanilhaXlsx p(QStringLiteral("Exportacao"));
    const QList<TColunaDadosFuncionario> &colunas = ColunasDadosFuncionario();
    for (int c = 0; c < colunas.size(); ++c) {
        if (colunas[c].largura > 0)
            p.Largura(c, colunas[c].largura);
        p.Texto(0, c, colunas[c].cabecalho);
    }
    // Lines start at row 1 because row 0 holds the headers; texts beyond the tenth column are
    // dropped, and a shorter line leaves its last cells empty.
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size() && c < colunas.size(); ++c)
            p.Texto(r + 1, c, linhas[r][c]);
    return p;
}
