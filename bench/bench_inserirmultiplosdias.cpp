// "Inserir Múltiplos Dias" for 200 employees × 31 days × 4 hours (24,800 punches, or the
// employees given) into a punch table that already holds a million punches: the program's one
// statement (punches and their reasons through RETURNING, one transaction) next to the design's
// way (per punch: insert, read MAX of the key, insert the reason, each committed alone, the
// statements prepared once). Prints both times and their ratio.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one.
#include "bench/comum.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"
#include "timekeeping/ponto/correcoesponto.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {
int kFuncionarios = 200;
const int kPontosExistentes = 1000000;
const QDate kInicio(2025, 3, 1);
const QStringList kHoras{"08:00", "12:00", "13:00", "17:00"};

int Contar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = ExecutarConsulta(db, sql);
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        kFuncionarios = std::atoi(argv[1]);
    if (!TestDatabase::disponivel()) {
        std::fprintf(stderr, "%s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 1;
    }
    TestDatabase banco;
    TDMAtualizacao atualizacao;
    if (!banco.ok() || !atualizacao.AtualizarBanco(banco.db()))
        return 1;
    const QSqlDatabase db = banco.db();
    // Two groups of employees: those the run inserts for, and 2,000 others whose punches fill
    // the table to a million.
    Exec(db, QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis, dataadmissao) "
                            "select g, 'FUNCIONARIO ' || lpad(g::text, 5, '0'), lpad((10000000000 + g)::text, 11, '0'), "
                            "'2020-01-01' from generate_series(1, %1) g").arg(kFuncionarios + 2000));
    Exec(db, "insert into rep (codrep, descricao, ativo) values (1, 'REP', true)");
    Exec(db, "insert into repmotivo (codrepmotivo, motivo) values (1, 'ESQUECEU DE MARCAR')");
    Exec(db, QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao) "
                            "select 1, %1 + 1 + g %% 2000, g, '0' || lpad((10000000000 + %1 + 1 + g %% 2000)::text, 11, '0'), "
                            "date '2024-01-01' + (g / 8000), to_char(time '06:00' + (g %% 720) * interval '1 minute', 'HH24:MI') "
                            "from generate_series(1, %2) g").arg(kFuncionarios).arg(kPontosExistentes).replace("%%", "%"));
    Exec(db, "analyze repafdregistro3");
    Exec(db, "analyze repfuncionario");

    QList<int> funcionarios;
    for (int i = 1; i <= kFuncionarios; ++i)
        funcionarios << i;
    QList<THorasDia> dias;
    for (int d = 0; d < 31; ++d)
        dias << THorasDia{kInicio.addDays(d), kHoras};
    const int esperados = kFuncionarios * 31 * kHoras.size();

    int inseridos = 0;
    const double nosso = Segundos([&] { inseridos = InserirMultiplosDias(db, funcionarios, dias, 1, 1); });
    if (inseridos != esperados) {
        std::fprintf(stderr, "inseridos %d, esperados %d\n", inseridos, esperados);
        return 1;
    }
    std::printf("%d funcionários × 31 dias × %lld horas = %d pontos, sobre %d pontos existentes\n", kFuncionarios,
                qlonglong(kHoras.size()), esperados, kPontosExistentes);
    std::printf("um comando (RETURNING, uma transação): %.3f s\n", nosso);
    std::fflush(stdout);

    // The design's way, on a table of the same size.
    Exec(db, "delete from repmotivoponto");
    Exec(db, QStringLiteral("delete from repafdregistro3 where codrepfuncionario <= %1").arg(kFuncionarios));
    Exec(db, "vacuum analyze repafdregistro3");
    QSqlQuery insere(db), ultimo(db), motivo(db);
    PrepararConsulta(insere, QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, pis, datamarcacao, "
                                            "horamarcacao, tipo) values (:codrep, :codrepfuncionario, :pis, :data, :hora, 'I')"));
    PrepararConsulta(ultimo, QStringLiteral("SELECT MAX(codrepafdregistro3) as codponto FROM repafdregistro3"));
    PrepararConsulta(motivo, QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                            "values (:codmotivo, :codrepafdregistro3, 'I')"));
    const double desenho = Segundos([&] {
        // The employee list is read whole first: a forward-only result would be cut by the
        // statements that follow on the connection.
        QList<QPair<int, QString>> lista;
        {
            QSqlQuery f = ExecutarConsulta(db, QStringLiteral("select codrepfuncionario, pis from repfuncionario "
                                                              "where codrepfuncionario <= ? order by nome"),
                                           {kFuncionarios});
            while (f.next())
                lista.append({f.value(0).toInt(), f.value(1).toString()});
        }
        for (auto [cod, pis] : lista) {
            if (pis.size() == 11)
                pis.prepend(QLatin1Char('0'));
            for (const THorasDia &d : dias)
                for (const QString &h : d.horas) {
                    insere.bindValue(":codrep", 1);
                    insere.bindValue(":codrepfuncionario", cod);
                    insere.bindValue(":pis", pis);
                    insere.bindValue(":data", d.data);
                    insere.bindValue(":hora", h);
                    ExecutarConsulta(insere);
                    ExecutarConsulta(ultimo);
                    ultimo.next();
                    const QVariant chave = ultimo.value(0);
                    ultimo.finish();
                    motivo.bindValue(":codmotivo", 1);
                    motivo.bindValue(":codrepafdregistro3", chave);
                    ExecutarConsulta(motivo);
                }
        }
    });
    if (Contar(db, "select count(*) from repmotivoponto") != esperados) {
        std::fprintf(stderr, "o modo do desenho gravou %d motivos\n", Contar(db, "select count(*) from repmotivoponto"));
        return 1;
    }
    std::printf("modo do desenho (inserir, ler MAX, inserir motivo, cada um confirmado só): %.3f s\n", desenho);
    std::printf("razão: %.1f vezes\n", desenho / nosso);
    return 0;
}
