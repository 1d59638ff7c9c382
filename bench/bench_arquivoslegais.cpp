// The AFDT of a period with 100,000 punches (or the number given as argument) written from
// the punch table, beside psql's COPY (...) TO STDOUT of the same rows with the same joins:
// what the file costs over reading the rows at all (the AFDT also reads the day records that
// give each punch its work day). Goal: within 3 times the COPY. The ACJEF's writing speed is
// bench_legal's.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one. psql must be on the PATH.
#include "bench/comum.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/testdb.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRepeticoes = 3;

double CopiarParaSaida(const TestDatabase &banco)
{
    return SegundosPsql(
        TestDatabase::host(), TestDatabase::porta(), TestDatabase::usuario(), banco.nome(),
        QStringLiteral("COPY (select ra.nsr, ra.datamarcacao, ra.horamarcacao, ra.pis, ra.tipo, ra.codrepfuncionario, "
                       "r.numerofabricacao, m.motivo, f.pis, f.cpf from repafdregistro3 ra "
                       "left join rep r on r.codrep = ra.codrep "
                       "left join repfuncionario f on f.codrepfuncionario = ra.codrepfuncionario "
                       "left join (select distinct on (mp.codrepgerenciamentodeponto) mp.codrepgerenciamentodeponto as cod, "
                       "mo.motivo from repmotivoponto mp left join repmotivo mo on mo.codrepmotivo = mp.codrepmotivo "
                       "order by mp.codrepgerenciamentodeponto, mp.codrepmotivoponto desc) m on m.cod = ra.codrepafdregistro3 "
                       "where ra.datamarcacao between '2024-03-01' and '2024-03-31' "
                       "order by ra.pis, ra.datamarcacao, ra.horamarcacao, ra.codrepafdregistro3) TO STDOUT"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int marcacoes = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    if (!TestDatabase::disponivel()) {
        std::printf("bench_arquivoslegais: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
    QTemporaryDir home;
    qputenv("PRONTIVEX_HOME", home.path().toUtf8());
    DefinirRespondedorAlerta([](const QString &, TTipoAlerta, const QString &, const QString &) { return std::optional<bool>(true); });
    TestDatabase banco;
    const QSqlDatabase db = banco.db();
    TDMAtualizacao atualizacao;
    if (!banco.ok() || !atualizacao.AtualizarBanco(db)) {
        std::fprintf(stderr, "banco de teste indisponível\n");
        return 1;
    }
    // Four punches a day of employees over March, a reason on every fiftieth punch.
    ExecutarComando(db, QStringLiteral("insert into emitente (razaosocial, cnpjcpf, cei, codcidade, codregime) "
                                       "select 'PADARIA P\u00c3O QUENTE LTDA', '12.345.678/0001-95', '123456789012', "
                                       "min(codcidade), 1 from cidade"));
    ExecutarComando(db, QStringLiteral("insert into rep (codrep, descricao, numerofabricacao) values (1, 'ENTRADA', '00004003650006789')"));
    ExecutarComando(db, QStringLiteral("insert into repmotivo (codrepmotivo, motivo) values (1, 'ESQUECEU DE MARCAR')"));
    ExecutarConsulta(db,
                     QStringLiteral("insert into repafdregistro3 (codrep, nsr, pis, datamarcacao, horamarcacao, tipo) "
                                    "select 1, g, lpad((10000000000 + (g - 1) / 124)::text, 12, '0'), "
                                    "date '2024-03-01' + ((g - 1) / 4) % 31, "
                                    "(array['08:00', '12:00', '13:00', '17:00'])[1 + (g - 1) % 4], "
                                    "case when g % 50 = 0 then 'I' else 'B' end "
                                    "from generate_series(1, ?) g"),
                     {marcacoes});
    ExecutarComando(db, QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                       "select 1, codrepafdregistro3, 'I' from repafdregistro3 where tipo = 'I'"));
    // Each employee's day as the punch management records it, holding the day's four punches.
    ExecutarComando(db, QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, codponto1, codponto2, "
                                       "codponto3, codponto4) select 0, datamarcacao, 'seg', c[1], c[2], c[3], c[4] from "
                                       "(select datamarcacao, array_agg(codrepafdregistro3 order by horamarcacao) c "
                                       "from repafdregistro3 group by pis, datamarcacao) d; analyze"));

    TREP_AFDT gerador(db);
    double melhorAfdt = 1e9, melhorCopia = 1e9;
    qint64 linhas = 0;
    for (int r = 0; r < kRepeticoes; ++r) {
        QElapsedTimer t;
        t.start();
        gerador.GerarAFDT(QDate(2024, 3, 1), QDate(2024, 3, 31));
        melhorAfdt = std::min(melhorAfdt, t.nsecsElapsed() / 1e9);
        melhorCopia = std::min(melhorCopia, CopiarParaSaida(banco));
        QFile f(gerador.UltimoArquivo());
        f.open(QIODevice::ReadOnly);
        linhas = f.readAll().count("\r\n");
    }
    std::printf("AFDT de %d marcações: %lld linhas em %.3f s  -> %.0f linhas/s\n", marcacoes, linhas, melhorAfdt,
                linhas / melhorAfdt);
    std::printf("COPY (...) TO STDOUT das mesmas linhas: %.3f s\n", melhorCopia);
    std::printf("AFDT / COPY: %.2fx (meta 3x)\n", melhorAfdt / melhorCopia);
    return 0;
}
