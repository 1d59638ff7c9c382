// The AEJ of a month for a company of 1,000 employees (or the number given as first argument),
// as "Gerar Arquivos" makes it: the month's day records rebuilt for everyone, the time sheet
// run, the file written (the employees in groups side by side on extra connections, as many as
// the second argument says, TmREP_AEJ::kConexoesAEJ by default, 0: one connection; each group's
// day records, reasons, sheet days and bank movements read in one statement each). Each employee
// punches four times on the working days, now and then late or staying on (the bank keeps the
// difference). Prints the time of the whole generation (twice: the second finds the day records
// and the sheet in place), of its steps on their own (the rebuild, the time-sheet run, the
// writing, with its lines a second), the file's lines, the peak memory and processor time of each
// (the program's and, on a local cluster, the server's), and the machine's load at the start and
// the end.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one (./bench/run.sh starts one).
#include "bench/comum.h"
#include "collection/arquivos/rep_aej.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/testdb.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/conexao.h"
#include "shell/atualizacao.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QDate kInicio(2025, 3, 1);
const QDate kFim(2025, 3, 31);

void Cadastrar(const QSqlDatabase &db, int funcionarios)
{
    CadastrarEmitenteEHorario(db, false);
    Exec(db, QStringLiteral("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
                            "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
                            "values (1, 'BANCO', true, '00:00', '00:00', 'E')"));
    Exec(db, QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis, cpf, matricula, codrephorario, "
                            "codrepparametros, dataadmissao) "
                            "select g, 'FUNCIONARIO ' || g, '1' || lpad(g::text, 10, '0'), '', g::text, 1, 1, '2020-01-01' "
                            "from generate_series(1, %1) g")
                 .arg(funcionarios));
    Exec(db, QStringLiteral("insert into rep (codrep, descricao, portaria, numerofabricacao) "
                            "values (1, 'RELÓGIO 1510', '1510', '00004003650006789')"));
    Exec(db, QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                            "select 1, g, g from generate_series(1, %1) g")
                 .arg(funcionarios));
    // Four punches on each working day, some minutes off the schedule.
    Exec(db, QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) "
                            "select 1, f, row_number() over (order by d, k, f), '01' || lpad(f::text, 10, '0'), d, "
                            "to_char(time '00:00' + make_interval(mins => (array[480, 720, 780, 1020])[k] "
                            "+ (f * 7 + extract(day from d)::int * 3 + k) % 11 - 5), 'HH24:MI'), 'B' "
                            "from generate_series(1, %1) f, generate_series(date '%2', date '%3', interval '1 day') d, "
                            "generate_series(1, 4) k where extract(isodow from d) <= 5")
                 .arg(funcionarios)
                 .arg(kInicio.toString(Qt::ISODate), kFim.toString(Qt::ISODate)));
    Exec(db, QStringLiteral("analyze"));
}

// The load average of the last minute.
QString Carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QStringLiteral("n/d");
}

// Counted a block at a time: the file of 10,000 employees is 245 MB, which read whole would
// be the process's peak memory.
int Linhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd())
        n += int(f.read(1024 * 1024).count('\n'));
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AjustarAlocador(); // as the program does
    const int funcionarios = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int conexoes = argc > 2 ? std::max(0, atoi(argv[2])) : TmREP_AEJ::kConexoesAEJ;
    if (!TestDatabase::disponivel()) {
        std::printf("bench_aej: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
    QTemporaryDir home;
    qputenv("PRONTIVEX_HOME", home.path().toUtf8());
    DefinirRespondedorAlerta([](const QString &, TTipoAlerta, const QString &, const QString &) { return std::optional<bool>(true); });
    TestDatabase banco;
    TDMAtualizacao atualizacao;
    if (!banco.ok() || !atualizacao.AtualizarBanco(banco.db())) {
        std::fprintf(stderr, "banco de teste indisponível\n");
        return 1;
    }
    // The program's main connection: the entity layer the AEJ reads through uses it.
    const QSqlDatabase db = banco.abrirOutraConexao(QString::fromLatin1(NomeConexaoPrincipal));
    Cadastrar(db, funcionarios);
    std::printf("%d funcionários, %s a %s, %d conexões adicionais no arquivo, carga %s\n", funcionarios,
                qPrintable(kInicio.toString(QStringLiteral("dd/MM/yyyy"))),
                qPrintable(kFim.toString(QStringLiteral("dd/MM/yyyy"))), conexoes, qPrintable(Carga()));

    // The whole generation, twice: the second finds the day records and the sheet in place.
    TREP_AFDT g(db);
    g.EscolherArquivoAEJ = {};
    for (int vez = 1; vez <= 2; ++vez) {
        PicoMemoriaMb();
        const double s = Segundos([&] { g.GerarAEJ(kInicio, kFim); });
        const double memoria = PicoMemoriaMb();
        std::printf("AEJ (%s): %.2f s, %d linhas, memória máxima %.0f MB\n", vez == 1 ? "primeira" : "de novo", s,
                    Linhas(g.UltimoArquivo()), memoria);
        std::fflush(stdout);
    }

    // Its steps on their own.
    QVector<int> codigos;
    for (int f = 1; f <= funcionarios; ++f)
        codigos << f;
    PicoMemoriaMb();
    Processador();
    ProcessadorServidor();
    const double registros = Segundos([&] { TRegistrosPonto(db).RecalcularFuncionarios(codigos, kInicio, kFim); });
    const double processadorRegistros = Processador();
    const double servidorRegistros = ProcessadorServidor();
    const double memoriaRegistros = PicoMemoriaMb();
    const double apuracao = Segundos([&] {
        TREP_Relatorio rel(db);
        TPedidoEspelho p;
        p.dtpInicial = p.inicialbh = kInicio;
        p.dtpFinal = p.finalbh = kFim;
        p.saldobh = true;
        p.IgnorarDadosSalvos = true;
        p.tipo = QStringLiteral("AEJ");
        p.escolha.lista = codigos;
        rel.GerarEspelho(p);
    });
    const double processadorApuracao = Processador();
    const double servidorApuracao = ProcessadorServidor();
    const double memoriaApuracao = PicoMemoriaMb();
    const QString arquivo = home.filePath(QStringLiteral("aej.txt"));
    const double escrita = Segundos([&] {
        TmREP_AEJ aej;
        aej.ConexoesLadoALado = conexoes;
        aej.EscolherArquivo = [&](const QDate &, const QDate &) { return arquivo; };
        aej.Gerar(kInicio, kFim, codigos);
    });
    const double processadorEscrita = Processador();
    const double servidorEscrita = ProcessadorServidor();
    const double memoriaEscrita = PicoMemoriaMb();
    const int linhas = Linhas(arquivo);
    std::printf("registros do dia %.2f s (processador %.2f s, do servidor %.2f s, memória máxima %.0f MB)\n", registros,
                processadorRegistros, servidorRegistros, memoriaRegistros);
    std::printf("apuração %.2f s (processador %.2f s, do servidor %.2f s, memória máxima %.0f MB)\n", apuracao,
                processadorApuracao, servidorApuracao, memoriaApuracao);
    std::printf("escrita do arquivo %.2f s (processador %.2f s, do servidor %.2f s, memória máxima %.0f MB): %.0f linhas "
                "por segundo, %.2f ms por funcionário\n",
                escrita, processadorEscrita, servidorEscrita, memoriaEscrita, linhas / escrita,
                1000.0 * escrita / funcionarios);
    std::printf("carga no fim %s\n", qPrintable(Carga()));
    return 0;
}
