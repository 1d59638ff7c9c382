// A month of a 10,000-employee company, end to end as the program does it: a 1510 AFD of the
// month (four punches a day, about 1.2 million lines) is imported through the AFD import, the
// time sheet is run for everyone through the run the time-sheet window starts ("Relatorio"),
// and every printed sheet goes to one PDF (drawn in parts by the run's workers, joined in
// order). Each step prints its time, the statements it sent to the server, the processor time
// of the process and its peak memory during it; the last line reads "total: <seconds> s"
// (import, day records, run and printing). Between the import and the run, the day records of
// the punch grid are rebuilt for everyone, by groups of employees side by side as "Pontos por
// Dia" and "Pontos por Departamento" do before they print: "registros do dia: <seconds> s".
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one. The statements are counted in
// the cluster's log (<PRX_TEST_PGHOST>/server.log, as ./test.sh writes it); without that file
// they read "n/d". The first argument changes the number of employees, the second the extra
// connections of the run (TREP_Relatorio::kConexoesApuracao; 0: the run on one connection).
#include "collection/importacaoafd.h"
#include "common/testdb.h"
#include "core/dados/conexao.h"
#include "bench/comum.h"
#include "core/base/processos.h"
#include "shell/atualizacao.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/ligacaoapuracao.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {

int kFuncionarios = 10000;
const QDate kInicio(2025, 3, 1);
const QDate kFim(2025, 3, 31);

// The statements the server ran, read from its log (log_statement = all on this database).
class ContadorComandos
{
public:
    ContadorComandos() : m_log(TestDatabase::host() + QStringLiteral("/server.log")) { Marcar(); }
    bool disponivel() const { return QFileInfo::exists(m_log); }
    void Marcar() { m_posicao = QFileInfo(m_log).size(); }
    QString Contar()
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("n/d");
        f.seek(m_posicao);
        qint64 n = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine();
            if (l.contains("LOG:  statement: ") || l.contains("LOG:  execute "))
                ++n;
        }
        m_posicao = f.pos();
        return QString::number(n);
    }

private:
    QString m_log;
    qint64 m_posicao = 0;
};

void Linha(const char *passo, double segundos, const QString &comandos, double memoria, const QString &extra = QString())
{
    std::printf("%-22s %8.2f s (processador %.2f s)   comandos: %-9s memória máxima: %6.0f MB%s\n", passo, segundos,
                Processador(), qPrintable(comandos), memoria,
                qPrintable(extra.isEmpty() ? QString() : QStringLiteral("   ") + extra));
    std::fflush(stdout);
}

// The run's printing, timed: each sheet's preparation on its thread (summed over the threads)
// and the end, where the PDF's parts are joined.
class ImpressaoMedida : public TImpressaoEspelhos
{
public:
    ImpressaoMedida(std::unique_ptr<TImpressaoEspelhos> impressao, std::atomic<qint64> &ns, qint64 &nsFim)
        : m_impressao(std::move(impressao)), m_ns(ns), m_nsFim(nsFim)
    {
    }
    TPreparar NaThread() override
    {
        return [&ns = m_ns, preparar = m_impressao->NaThread()](const TContextoEspelho &c) {
            QElapsedTimer t;
            t.start();
            TEntrega e = preparar(c);
            ns += t.nsecsElapsed();
            return e;
        };
    }
    void Concluir() override
    {
        QElapsedTimer t;
        t.start();
        m_impressao->Concluir();
        m_nsFim += t.nsecsElapsed();
    }

private:
    std::unique_ptr<TImpressaoEspelhos> m_impressao;
    std::atomic<qint64> &m_ns;
    qint64 &m_nsFim;
};

// The pages of a PDF, as qpdf counts them ("n/d" without it).
QString PaginasPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), arquivo});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("n/d");
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

QString Pis(int f)
{
    return QStringLiteral("1%1").arg(f, 10, 10, QLatin1Char('0'));
}

// The company: employer, a Monday-to-Saturday schedule, a parameter set, the employees and the
// clock they punch on.
void Cadastrar(const QSqlDatabase &db)
{
    CadastrarEmitenteEHorario(db, true);
    Exec(db, QStringLiteral("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
                            "dsr_descontaraofaltarnasemana, bancohoras_utilizabancodehoras) values "
                            "(1, 'PADRAO', 'Domingo', '08:00', '01:00', false)"));
    Exec(db, QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis, cpf, matricula, codrephorario, "
                            "codrepparametros, dataadmissao) "
                            "select g, 'FUNCIONARIO ' || g, '1' || lpad(g::text, 10, '0'), '', g::text, 1, 1, '2020-01-01' "
                            "from generate_series(1, %1) g")
                 .arg(kFuncionarios));
    Exec(db, QStringLiteral("insert into rep (codrep, descricao, portaria) values (1, 'RELÓGIO 1510', '1510')"));
    Exec(db, QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                            "select 1, g, g from generate_series(1, %1) g")
                 .arg(kFuncionarios));
    Exec(db, QStringLiteral("analyze"));
}

// Four punches a day, every day of the month, a few minutes off the schedule; day by day, as a
// clock records them. Returns the number of punches.
int GerarAfd(const QString &arquivo)
{
    QFile a(arquivo);
    if (!a.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
        std::exit(1);
    }
    QByteArray bloco;
    int nsr = 0;
    static const int horas[] = {8 * 60, 12 * 60, 13 * 60, 17 * 60};
    for (QDate d = kInicio; d <= kFim; d = d.addDays(1)) {
        const QByteArray data = d.toString(QStringLiteral("ddMMyyyy")).toLatin1();
        for (int k = 0; k < 4; ++k)
            for (int f = 1; f <= kFuncionarios; ++f) {
                const int m = horas[k] + (f * 7 + d.day() * 3 + k) % 11 - 5;
                bloco += QByteArray::number(++nsr).rightJustified(9, '0') + '3' + data
                         + QByteArray::number(m / 60).rightJustified(2, '0') + QByteArray::number(m % 60).rightJustified(2, '0')
                         + '0' + Pis(f).toLatin1() + "\r\n";
                if (bloco.size() > (1 << 20)) {
                    a.write(bloco);
                    bloco.clear();
                }
            }
    }
    a.write(bloco);
    return nsr;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AjustarAlocador(); // as the program does
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        kFuncionarios = std::atoi(argv[1]);
    const int conexoes = argc > 2 ? std::atoi(argv[2]) : TREP_Relatorio::kConexoesApuracao;
    if (!TestDatabase::disponivel()) {
        std::printf("bench_mes: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
    TestDatabase banco;
    TDMAtualizacao atualizacao;
    if (!banco.ok() || !atualizacao.AtualizarBanco(banco.db()))
        return 1;
    // Every statement of the sessions opened from now on is logged (without its values), to
    // be counted; the program's main connection is one of them.
    TestDatabase::executarAdmin(QStringLiteral("alter database \"%1\" set log_statement = 'all'").arg(banco.nome()));
    TestDatabase::executarAdmin(QStringLiteral("alter database \"%1\" set log_parameter_max_length = 0").arg(banco.nome()));
    const QSqlDatabase db = banco.abrirOutraConexao(QString::fromLatin1(NomeConexaoPrincipal));
    if (!db.isOpen())
        return 1;
    Cadastrar(db);

    QTemporaryDir pasta;
    ContadorComandos comandos;
    std::printf("%d funcionários, %s a %s\n", kFuncionarios, qPrintable(kInicio.toString(QStringLiteral("dd/MM/yyyy"))),
                qPrintable(kFim.toString(QStringLiteral("dd/MM/yyyy"))));

    // The clock's file.
    const QString afd = pasta.filePath(QStringLiteral("AFD00001.txt"));
    PicoMemoriaMb();
    Processador();
    QElapsedTimer t;
    t.start();
    const int marcacoes = GerarAfd(afd);
    Linha("arquivo AFD", t.nsecsElapsed() / 1e9, QStringLiteral("0"), PicoMemoriaMb(),
          QStringLiteral("%1 marcações, %2 MB").arg(marcacoes).arg(QFileInfo(afd).size() / 1048576.0, 0, 'f', 0));

    // The import, as "Via Arquivo" does it.
    comandos.Marcar();
    t.restart();
    TResultadoImportacaoAFD r;
    {
        TImportadorAFD imp(db);
        r = imp.Importar(1, afd, QStringLiteral("1510"));
    }
    const double importacao = t.nsecsElapsed() / 1e9;
    Linha("importação", importacao, comandos.Contar(), PicoMemoriaMb(), QStringLiteral("%1 gravadas").arg(r.Registros[3]));
    Exec(db, QStringLiteral("analyze"));

    // The day records of the month, as the reports rebuild them.
    QVector<int> codigos;
    {
        QSqlQuery q =
            ExecutarConsulta(db, QStringLiteral("select codrepfuncionario from repfuncionario order by nome, codrepfuncionario"));
        while (q.next())
            codigos.append(q.value(0).toInt());
    }
    comandos.Marcar();
    Processador();
    t.restart();
    {
        TRegistrosPonto registros(db);
        registros.RecalcularFuncionarios(codigos, kInicio, kFim);
    }
    const double registrosDia = t.nsecsElapsed() / 1e9;
    QSqlQuery nr = ExecutarConsulta(db, QStringLiteral("select count(*) from repgerenciamentodeponto"));
    nr.next();
    const QString cmdRegistros = comandos.Contar();
    std::printf("registros do dia: %.2f s (processador %.2f s)   comandos: %s   memória máxima: %.0f MB   %d registros\n",
                registrosDia, Processador(), qPrintable(cmdRegistros), PicoMemoriaMb(), nr.value(0).toInt());
    std::fflush(stdout);
    Exec(db, QStringLiteral("analyze"));

    // The run for everyone, as the time-sheet window starts it, each sheet laid out and drawn
    // into the PDF by the worker of the run that computed it, the parts joined at the end.
    espelho::LigarApuracao();
    TREP_Relatorio &motor = TREP_Relatorio::Instancia();
    motor.CriarDM();
    motor.ConexoesLadoALado = conexoes;
    const QString arquivoPdf = pasta.filePath(QStringLiteral("espelhos.pdf"));
    espelho::DefinirSaidaPdf(arquivoPdf);
    std::atomic<qint64> nsImpressao{0};
    qint64 nsJuncao = 0;
    const auto imprimir = motor.ImprimirEspelhos;
    motor.ImprimirEspelhos = [&](const TPedidoEspelho &p, const QSqlDatabase &banco) -> std::unique_ptr<TImpressaoEspelhos> {
        return std::make_unique<ImpressaoMedida>(imprimir(p, banco), nsImpressao, nsJuncao);
    };
    TPedidoEspelho pedido;
    pedido.dtpInicial = kInicio;
    pedido.dtpFinal = kFim;
    pedido.inicialbh = kInicio.addDays(-1);
    pedido.saldobh = true;
    pedido.IgnorarDadosSalvos = true;
    pedido.tipo = QStringLiteral("Relatorio");
    {
        QSqlQuery q =
            ExecutarConsulta(db, QStringLiteral("select codrepfuncionario from repfuncionario order by nome, codrepfuncionario"));
        while (q.next())
            pedido.escolha.marcados.append(q.value(0).toInt());
    }
    comandos.Marcar();
    Processador();
    t.restart();
    const bool ok = motor.GerarEspelho(pedido);
    const double apuracao = t.nsecsElapsed() / 1e9;
    QSqlQuery c = ExecutarConsulta(db, QStringLiteral("select count(*) from reprelapuracaoponto"));
    c.next();
    Linha("apuração e impressão", apuracao, comandos.Contar(), PicoMemoriaMb(),
          QStringLiteral("%1 linhas; %2 páginas, %3 MB de PDF")
              .arg(c.value(0).toInt())
              .arg(PaginasPdf(arquivoPdf))
              .arg(QFileInfo(arquivoPdf).size() / 1048576.0, 0, 'f', 0));
    std::printf("  impressão: %.2f s somados nas threads (folhas dispostas e desenhadas), junção do PDF %.2f s\n",
                nsImpressao / 1e9, nsJuncao / 1e9);
    if (!comandos.disponivel())
        std::printf("  (comandos n/d: sem o log do cluster em %s)\n", qPrintable(TestDatabase::host()));
    for (const QString &a : std::as_const(motor.Avisos))
        std::printf("  aviso: %s\n", qPrintable(a));
    std::printf("total: %.2f s\n", importacao + registrosDia + apuracao);
    espelho::DefinirSaidaPdf(QString());
    return ok ? 0 : 1;
}
