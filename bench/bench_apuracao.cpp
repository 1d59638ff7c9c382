// A month of time sheet for 1,000 employees (or the number given) on the program's schema: the
// driver's run (one read and one transaction per employee, statements prepared once per run)
// next to a run of the same data that asks the database once per lookup per day, through the
// indexes a deployment has, and writes each day on its own. Prints both times, their ratio and
// the statements the driver sent per employee (counted on the wire by libpq's trace).
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one.
#include "bench/comum.h"
#include "core/base/documentos.h"
#include "core/base/processos.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"
#include "timekeeping/apuracao/dadosperiodo.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/somahoras.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef PRX_COM_LIBPQ
#include <libpq-fe.h>
#endif

namespace {

int kFuncionarios = 1000; // or the first argument
const QDate kInicio(2025, 3, 1);
const QDate kFim(2025, 3, 31);

void Preencher(const QSqlDatabase &db)
{
    ExecutarComando(db, "insert into rephorario (codrephorario, identificacao, "
             "domingo, domingochcan, domingochn, domingohorabasedia, "
             "sabado, sabadochcan, sabadochn, sabadohorabasedia, "
             "feriado, feriadochcan, feriadochn, feriadohorabasedia, "
             "segunda, segundaent1, segundasai1, segundaent2, segundasai2, segundachcan, segundachn, segundahorabasedia, "
             "terca, tercaent1, tercasai1, tercaent2, tercasai2, tercachcan, tercachn, tercahorabasedia, "
             "quarta, quartaent1, quartasai1, quartaent2, quartasai2, quartachcan, quartachn, quartahorabasedia, "
             "quinta, quintaent1, quintasai1, quintaent2, quintasai2, quintachcan, quintachn, quintahorabasedia, "
             "sexta, sextaent1, sextasai1, sextaent2, sextasai2, sextachcan, sextachn, sextahorabasedia) values "
             "(1, 'COMERCIAL', false, '00:00', '00:00', '23:59', false, '00:00', '00:00', '23:59', "
             "false, '00:00', '00:00', '23:59', "
             "true, '08:00', '12:00', '13:00', '17:00', '08:00', '00:00', '23:59', "
             "true, '08:00', '12:00', '13:00', '17:00', '08:00', '00:00', '23:59', "
             "true, '08:00', '12:00', '13:00', '17:00', '08:00', '00:00', '23:59', "
             "true, '08:00', '12:00', '13:00', '17:00', '08:00', '00:00', '23:59', "
             "true, '08:00', '12:00', '13:00', '17:00', '08:00', '00:00', '23:59')");
    ExecutarComando(db, "insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
             "dsr_descontaraofaltarnasemana, bancohoras_utilizabancodehoras, bancohoras_jogarnobancodehorasapos, "
             "bancohoras_descontarapartir, bancohoras_tipooperacaoextra) values "
             "(1, 'PADRAO', 'Domingo', '08:00', '01:00', false, null, null, null), "
             "(2, 'BANCO', 'Domingo', '08:00', '01:00', true, '00:30', '00:10', 'E')");
    ExecutarComando(db, QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis, matricula, codrephorario, "
                            "codrepparametros, dataadmissao) "
                            "select g, 'FUNCIONARIO ' || g, lpad((10000000000 + g)::text, 11, '0'), g::text, 1, "
                            "1 + g %% 2, '2020-01-01' from generate_series(1, %1) g")
                 .arg(kFuncionarios)
                 .replace("%%", "%"));
    // Four punches every weekday, a few minutes off the schedule; the AFD's 12-digit PIS.
    ExecutarComando(db, QStringLiteral(
                 "insert into repafdregistro3 (pis, datamarcacao, horamarcacao) "
                 "select '0' || f.pis, d::date, to_char(time '00:00' + (h.m + ((f.codrepfuncionario * 7 + "
                 "extract(day from d)::int * 3 + h.k) %% 11) - 5) * interval '1 minute', 'HH24:MI') "
                 "from repfuncionario f cross join generate_series(date '%1', date '%2', interval '1 day') d "
                 "cross join (values (1, 480), (2, 720), (3, 780), (4, 1020)) h(k, m) "
                 "where extract(isodow from d) < 6")
                 .arg(kInicio.toString(Qt::ISODate), kFim.toString(Qt::ISODate))
                 .replace("%%", "%"));
    ExecutarComando(db, "analyze");
}

// The same month asked of the database one lookup per day, as a day-by-day driver does.
void RunPorConsulta(const QSqlDatabase &db)
{
    TCadastrosApuracao cad; // schedules and sets as the engine types; the queries below still run
    cad.Carregar(db);
    auto prep = [&](const QString &sql) {
        auto q = std::make_unique<QSqlQuery>(db);
        q->prepare(sql);
        return q;
    };
    auto qVig = prep("select codrephorario, codrepparametros from repfuncionariohorariovigencia where "
                     "codrepfuncionario = ? and ? between datainicio and coalesce(datafim, '5000-01-01') "
                     "order by datainicio desc limit 1");
    auto qHor = prep("select * from rephorario where codrephorario = ?");
    auto qPar = prep("select * from repparametros where codrepparametros = ?");
    auto qEsc = prep("select * from repescalonamento where codrepfuncionario = ? and data = ?");
    auto qRow = prep("select codreprelapuracaoponto from reprelapuracaoponto where codrepfuncionario = ? and data = ?");
    // The day's punches through the index on the PIS and the date.
    auto qPon = prep("select distinct datamarcacao, horamarcacao from repafdregistro3 where "
                     "pis = ? and datamarcacao between ? and ? "
                     "and datamarcacao + cast(horamarcacao as time) between ? and ? order by 1, 2");
    auto qJus = prep("select * from repfaltajustificada where codrepfuncionario = ? and ? between periodoinicial and periodofinal");
    auto qFer = prep("select * from repferias where codrepfuncionario = ? and data = ?");
    auto qFeriado = prep("select * from repferiado where dia = ? and mes = ? and (coalesce(ano, 0) <= 0 or ano = ?)");
    auto qBanco = prep("select * from repbancodehoras where codrepfuncionario = ? and data = ?");
    auto qIns = prep("insert into reprelapuracaoponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, "
                     "ch, hn, ht, ex, fa, bh) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto qTot = prep("update reprelapuracaoponto set httotal = ?, extotal = ?, fatotal = ? where codrepfuncionario = ? and data = ?");

    QSqlQuery qf(db);
    qf.exec("select codrepfuncionario, pis, codrephorario, codrepparametros from repfuncionario order by nome");
    while (qf.next()) {
        const int cod = qf.value(0).toInt();
        const QString pis = qf.value(1).toString();
        TAcumuladores acc;
        for (QDate d = kInicio; d <= kFim; d = d.addDays(1)) {
            auto run = [](QSqlQuery &q, const QVariantList &v) {
                for (int i = 0; i < v.size(); ++i)
                    q.bindValue(i, v[i]);
                q.exec();
                q.next();
            };
            run(*qVig, {cod, d});
            const int codh = qVig->value(0).toInt(), codp = qVig->value(1).toInt();
            run(*qHor, {codh});
            const THorario h = LerHorario(qHor->record());
            run(*qPar, {codp});
            const TParametros p = LerParametros(qPar->record());
            run(*qEsc, {cod, d});
            run(*qRow, {cod, d});
            run(*qPon, {PISArmazenado(pis), d, d.addDays(1), QDateTime(d, QTime(0, 4)), QDateTime(d.addDays(1), QTime(0, 4))});
            TEntradaDia e;
            e.horario = &h;
            e.parametros = &p;
            e.fatos.data = d;
            do {
                if (qPon->isValid())
                    e.fatos.pontos << qPon->value(1).toString();
            } while (qPon->next());
            run(*qJus, {cod, d});
            run(*qFer, {cod, d});
            run(*qFeriado, {d.day(), d.month(), d.year()});
            run(*qBanco, {cod, d});
            e.fatos.horarioVigenteTrabalha = h.Dia(d).trabalha;
            const TResultadoDia r = ApurarDia(e, acc);
            const TLinhaApuracao &l = r.linha;
            const QStringList pt = l.ponto + QStringList(4);
            run(*qIns, {cod, d, l.dia, pt[0], pt[1], pt[2], pt[3], TextoColuna(l.ch), TextoColuna(l.hn),
                        TextoColuna(l.ht), TextoColuna(l.ex), TextoColuna(l.fa), TextoColuna(l.bh)});
        }
        auto run = [](QSqlQuery &q, const QVariantList &v) {
            for (int i = 0; i < v.size(); ++i)
                q.bindValue(i, v[i]);
            q.exec();
        };
        run(*qTot, {MinutosParaTexto(acc.totalNormal), MinutosParaTexto(acc.totalExtra), MinutosParaTexto(acc.totalFalta),
                    cod, kFim});
    }
}

// The statements a connection sends while fn runs: every simple query and every extended
// exchange (prepare, execute) ends in one Query or Sync message. -1 without libpq's headers.
long Comandos(const QSqlDatabase &db, const std::function<void()> &fn)
{
#ifdef PRX_COM_LIBPQ
    const QVariant h = db.driver()->handle();
    PGconn *conexao = qstrcmp(h.typeName(), "pg_conn*") == 0 ? *static_cast<PGconn *const *>(h.data()) : nullptr;
    FILE *rastro = conexao ? std::tmpfile() : nullptr;
    if (!rastro) {
        fn();
        return -1;
    }
    PQtrace(conexao, rastro);
    PQsetTraceFlags(conexao, PQTRACE_SUPPRESS_TIMESTAMPS);
    fn();
    PQuntrace(conexao);
    std::rewind(rastro);
    long n = 0;
    char linha[4096];
    while (std::fgets(linha, sizeof linha, rastro)) {
        if (std::strncmp(linha, "F\t", 2) != 0)
            continue;
        const char *nome = std::strchr(linha + 2, '\t');
        if (nome && (std::strncmp(nome + 1, "Query", 5) == 0 || std::strncmp(nome + 1, "Sync", 4) == 0))
            ++n;
    }
    std::fclose(rastro);
    return n;
#else
    fn();
    return -1;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    AjustarAlocador(); // as the program does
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
    Preencher(db);

    TREP_Relatorio motor(db);
    // The driver on one connection, as the run of one query per lookup it is set beside, and
    // as libpq's trace of this connection counts it.
    motor.ConexoesLadoALado = 0;
    TPedidoEspelho pedido;
    pedido.dtpInicial = kInicio;
    pedido.dtpFinal = kFim;
    pedido.tipo = QStringLiteral("ACJEF");
    bool ok = true;
    const std::clock_t cpu0 = std::clock();
    const double conjunto = Segundos([&] { ok = motor.GerarEspelho(pedido); });
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    QSqlQuery c(db);
    c.exec(QStringLiteral("select count(*) from reprelapuracaoponto"));
    c.next();
    const int linhasConjunto = c.value(0).toInt();

    // The first figure shows at once: the run of one query per lookup takes many times longer.
    std::printf("%d funcionários × %lld dias (%d linhas)\n", kFuncionarios, kInicio.daysTo(kFim) + 1, linhasConjunto);
    std::printf("apuração em conjunto:     %.2f s (CPU deste processo: %.2f s)\n", conjunto, cpu);
    std::fflush(stdout);

    // The same run again, traced, for the statements it sends (the trace costs time of its own).
    const auto limpar = [&] {
        for (const char *t : {"reprelapuracaoponto", "repbancodehoras", "repextraacumulado", "repsaldodehoras"})
            ExecutarComando(db, QStringLiteral("delete from %1").arg(QLatin1String(t)));
    };
    limpar();
    const long comandos = Comandos(db, [&] { ok = motor.GerarEspelho(pedido) && ok; });
    if (comandos >= 0)
        std::printf("comandos por funcionário: %.1f\n", double(comandos) / kFuncionarios);
    std::fflush(stdout);

    limpar();
    const double porConsulta = Segundos([&] { RunPorConsulta(db); });

    std::printf("uma consulta por busca:   %.2f s\n", porConsulta);
    std::printf("razão: %.1f vezes mais rápida\n", porConsulta / conjunto);
    return ok ? 0 : 1;
}
