// A small company's month printed by the time-sheet run as the time-sheet window starts it: the
// sheets laid out and drawn by the run's workers side by side, each on its own connection and
// thread, read as the sheets of a run on one connection (the preview's document page by page,
// the PDF's text, the page order and each sheet's "Página n de m"); and a run stopped from its
// progress ends cleanly, leaving no file and no connection behind.
#include "apuracaofixture.h"
#include "common/prompts.h"
#include "core/relatorio/renderizador.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/ligacaoapuracao.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>
#include <set>
#include <thread>

using namespace apuracaofixture;

namespace {

const QRegularExpression &Momento()
{
    static const QRegularExpression m(QStringLiteral("Emitido em \\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d:\\d\\d"));
    return m;
}

QString TextoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(Momento(), QStringLiteral("Emitido em"));
}

// The run's printing, noting the threads that prepared sheets.
class ImpressaoVista : public TImpressaoEspelhos
{
public:
    ImpressaoVista(std::unique_ptr<TImpressaoEspelhos> impressao, std::set<std::thread::id> &threads, std::mutex &m)
        : m_impressao(std::move(impressao)), m_threads(threads), m_m(m)
    {
    }
    TPreparar NaThread() override
    {
        {
            const std::lock_guard l(m_m);
            m_threads.insert(std::this_thread::get_id());
        }
        return m_impressao->NaThread();
    }
    void Concluir() override { m_impressao->Concluir(); }

private:
    std::unique_ptr<TImpressaoEspelhos> m_impressao;
    std::set<std::thread::id> &m_threads;
    std::mutex &m_m;
};

// A page's texts without the moment each sheet was laid out ("Emitido em <date> às <time>"),
// which no two runs share.
QStringList SemMomento(const rel::Documento &d, int pagina)
{
    QStringList t = d.textos(pagina);
    for (QString &s : t)
        s.replace(Momento(), QStringLiteral("Emitido em"));
    return t;
}

} // namespace

class TstImpressaoApuracao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    const QDate m_ini{2024, 3, 1};
    const QDate m_fim{2024, 3, 31};
    QVector<int> m_funcionarios; // by name, as the window lists them
    int m_horistas = 0;

    struct Execucao {
        bool ok = false;
        bool mostrado = false;
        rel::Documento documento; // what the preview got
        int threads = 0;          // that prepared sheets
    };

    // The run of "Relatorio" for everyone (or for those named) on conexoes extra connections;
    // the sheets go to the preview, or to pdf when one is named.
    Execucao Rodar(int conexoes, const QString &pdf = QString(), const TProgresso &progresso = {},
                   const QVector<int> &funcionarios = {})
    {
        Execucao e;
        std::set<std::thread::id> threads;
        std::mutex m;
        TREP_Relatorio r(m_banco.db());
        const auto imprimir = TREP_Relatorio::Instancia().ImprimirEspelhos;
        r.ImprimirEspelhos = [&](const TPedidoEspelho &p, const QSqlDatabase &db) -> std::unique_ptr<TImpressaoEspelhos> {
            return std::make_unique<ImpressaoVista>(imprimir(p, db), threads, m);
        };
        // The hourly workers' day records, as the punch grid rebuilds them.
        r.OrganizarPontos = [this](const QDate &d1, const QDate &d2, int codigo) {
            TRegistrosPonto(m_banco.db()).RecalcularPontos(codigo, d1, d2);
        };
        r.ConexoesLadoALado = conexoes;
        espelho::DefinirSaidaPdf(pdf);
        espelho::DefinirExibicaoRelatorio([&e](const rel::Documento &d) {
            e.mostrado = true;
            e.documento = d;
        });
        TPedidoEspelho p;
        p.dtpInicial = m_ini;
        p.dtpFinal = m_fim;
        p.inicialbh = m_ini.addDays(-1);
        p.IgnorarDadosSalvos = true;
        p.tipo = QStringLiteral("Relatorio");
        p.escolha.lista = p.escolha.marcados = funcionarios.isEmpty() ? m_funcionarios : funcionarios;
        p.progresso = progresso;
        e.ok = r.GerarEspelho(p);
        espelho::DefinirSaidaPdf(QString());
        espelho::DefinirExibicaoRelatorio({});
        e.threads = int(threads.size());
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem o PostgreSQL de teste");
        espelho::LigarApuracao();
        const QSqlDatabase db = m_banco.db();
        // Employer, the office schedule (with its night, for the hourly workers) and 130
        // employees in three groups and a little: names of many lengths, four hourly workers
        // among them, each one's month of punches a few minutes off, absences and odd days.
        Cadastrar(db, QStringLiteral("ADRIANA"), QStringLiteral("10000000001"));
        Exec(db, QStringLiteral("update rephorario set iniciohoranoturna = '22:00', fimhoranoturna = '05:00', "
                                "valorhoranoturna = '52:30', sabadohorabasedia = '23:59', domingohorabasedia = '23:59'"));
        Exec(db, QStringLiteral("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, "
                                "dsr_somarhoras, dsr_descontaraofaltarnasemana) values (1, 'PADRAO', 'Domingo', '08:00', '01:00')"));
        Exec(db, QStringLiteral("insert into repfuncionario (nome, matricula, pis, codrephorario, codrepparametros, "
                                "dataadmissao, horista) select 'FUNCIONÁRIO ' || lpad(g::text, 3, '0') || "
                                "repeat(' DA SILVA', g % 7), g::text, '2' || lpad(g::text, 10, '0'), "
                                "(select min(codrephorario) from rephorario), 1, "
                                "case when g = 77 then date '2024-03-13' else date '2020-01-01' end, g % 41 = 7 "
                                "from generate_series(2, 130) g"));
        Exec(db, QStringLiteral(
                     "insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, horamarcacao) "
                     "select f.codrepfuncionario, f.pis, d, to_char(time '00:00' + make_interval(mins => h + "
                     "(f.codrepfuncionario * 7 + extract(day from d)::int * 3 + k) % 11 - 5), 'HH24:MI') "
                     "from repfuncionario f cross join generate_series(date '2024-03-01', date '2024-03-31', "
                     "interval '1 day') d cross join lateral (values (1, 480), (2, 720), (3, 780), (4, 1020)) p(k, h) "
                     "where extract(isodow from d) < 6 and (f.codrepfuncionario % 9 <> 0 or extract(day from d)::int "
                     "not in (12, 13)) and (f.codrepfuncionario % 13 <> 0 or k <> 4 or extract(day from d)::int <> 20)"));
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepfuncionario, horista from repfuncionario "
                                                          "order by nome, codrepfuncionario"));
        while (q.next()) {
            m_funcionarios << q.value(0).toInt();
            m_horistas += q.value(1).toBool();
        }
        QCOMPARE(m_funcionarios.size(), 130);
        QCOMPARE(m_horistas, 4);
    }

    void cleanup() { Exec(m_banco.db(), QStringLiteral("update repconfiguracao set utilizarespelhosemanal = false")); }

    // The same run on one connection and side by side: the preview gets the same pages in the
    // same order, and the PDF (parts drawn apart, joined) reads the same.
    void mesmasFolhas_data()
    {
        QTest::addColumn<bool>("semanal");
        QTest::newRow("padrão") << false;
        QTest::newRow("semanal, folhas de duas páginas") << true;
    }
    void mesmasFolhas()
    {
        QFETCH(bool, semanal);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) não instalado: o PDF não pode ser lido");
        PromptRecorder prompts;
        Exec(m_banco.db(), QStringLiteral("update repconfiguracao set utilizarespelhosemanal = %1").arg(semanal ? "true" : "false"));

        const Execucao um = Rodar(0);
        const Execucao lado = Rodar(3);
        QVERIFY2(um.ok && lado.ok, qPrintable(prompts.textos().join('\n')));
        QVERIFY(um.mostrado && lado.mostrado);
        QCOMPARE(um.threads, 1);
        QVERIFY(lado.threads > 1);
        const rel::Documento &a = um.documento, &b = lado.documento;
        QVERIFY(a.paginas() >= m_funcionarios.size());
        QCOMPARE(b.paginas(), a.paginas());
        for (int p = 0; p < a.paginas(); ++p)
            QCOMPARE(SemMomento(b, p), SemMomento(a, p));

        // The sheets in the run's order, each numbered on its own.
        QStringList nomes, rodapes;
        for (int p = 0; p < b.paginas(); ++p) {
            const QString nome = b.item(p, QStringLiteral("funcionario"))->texto;
            if (nomes.isEmpty() || nomes.last() != nome)
                nomes << nome;
            rodapes << b.item(p, QStringLiteral("pagina"))->texto;
        }
        QCOMPARE(nomes.size(), m_funcionarios.size());
        for (int k = 0; k < m_funcionarios.size(); ++k)
            QVERIFY2(nomes.at(k).contains(QStringLiteral("Funcionário: ") + m_banco.scalar(
                         QStringLiteral("select nome from repfuncionario where codrepfuncionario = %1").arg(m_funcionarios.at(k))).toString()),
                     qPrintable(nomes.at(k)));
        QVERIFY(rodapes.contains(semanal ? QStringLiteral("Página 2 de 2") : QStringLiteral("Página 1 de 1")));
        for (int p = 0; p < rodapes.size(); ++p) {
            const QStringList n = rodapes.at(p).split(QLatin1Char(' ')); // Página n de m
            const int pagina = n.value(1).toInt(), de = n.value(3).toInt();
            QVERIFY2(pagina >= 1 && pagina <= de, qPrintable(rodapes.at(p)));
            if (pagina > 1)
                QCOMPARE(rodapes.at(p - 1), QStringLiteral("Página %1 de %2").arg(pagina - 1).arg(de));
        }

        // The PDF: written on one writer, or in parts by the workers and joined.
        QTemporaryDir pasta;
        const QString pdfUm = pasta.filePath(QStringLiteral("um.pdf")), pdfLado = pasta.filePath(QStringLiteral("lado.pdf"));
        QVERIFY(Rodar(0, pdfUm).ok);
        const Execucao emPartes = Rodar(3, pdfLado);
        QVERIFY(emPartes.ok);
        QVERIFY(!emPartes.mostrado);
        const QString texto = TextoPdf(pdfUm);
        QCOMPARE(texto.count(QLatin1Char('\f')), a.paginas());
        QCOMPARE(TextoPdf(pdfLado), texto);
        // And as the preview saves it.
        const QString salvo = pasta.filePath(QStringLiteral("salvo.pdf"));
        rel::GravarPdf(b, salvo);
        QCOMPARE(TextoPdf(salvo), texto);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // "Cancelar" while the sheets are laid out side by side: no further group starts, those under
    // way end, nothing is shown or written (no PDF, none of its parts) and the workers'
    // connections are closed.
    void interrompida_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("visualização") << false;
        QTest::newRow("PDF") << true;
    }
    void interrompida()
    {
        QFETCH(bool, pdf);
        PromptRecorder prompts;
        QTemporaryDir pasta;
        QTemporaryDir temporarios; // where the PDF's parts go
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporarios.path().toLocal8Bit());
        const QString arquivo = pdf ? pasta.filePath(QStringLiteral("espelhos.pdf")) : QString();
        Exec(m_banco.db(), QStringLiteral("delete from reprelapuracaoponto"));
        const QStringList conexoes = QSqlDatabase::connectionNames();

        QList<TPassoProgresso> passos;
        const Execucao e = Rodar(3, arquivo, [&passos](const TPassoProgresso &p) {
            passos << p;
            return p.Feito < 10;
        });
        qputenv("TMPDIR", tmpdir);
        QVERIFY(!e.ok);
        QVERIFY(!e.mostrado);
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('\n')));
        QVERIFY(e.threads > 1);
        QVERIFY(!QFileInfo::exists(pasta.filePath(QStringLiteral("espelhos.pdf"))));
        QCOMPARE(QDir(temporarios.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QSqlDatabase::connectionNames(), conexoes);
        // Employee by employee, in the run's order, until the answer to stop.
        QCOMPARE(passos.last().Feito, qint64(10));
        for (int k = 0; k < passos.size(); ++k) {
            QCOMPARE(passos.at(k).Total, qint64(m_funcionarios.size()));
            QVERIFY(passos.at(k).Texto.startsWith(QStringLiteral("Data: 31/03/2024 - ")));
            if (k > 0)
                QVERIFY(passos.at(k).Feito > passos.at(k - 1).Feito);
        }
        // The groups that ran are written; the hourly workers after the stop are not.
        const int gravados = m_banco.scalar(QStringLiteral("select count(distinct codrepfuncionario) from reprelapuracaoponto")).toInt();
        QVERIFY(gravados >= 10);
        QVERIFY2(gravados < m_funcionarios.size(), qPrintable(QString::number(gravados)));
    }

    // The workers' connections ended by the server while the sheets are laid out: the run stops
    // with one message, the program's words first (what happened, what to do), the server's
    // after them; nothing is shown.
    void conexoesDosPostosEncerradas()
    {
        PromptRecorder prompts;
        const int propria = m_banco.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        int encerradas = -1;
        {
            QSqlDatabase outra = m_banco.banco().abrirOutraConexao(QStringLiteral("encerraPostos"));
            const int daOutra = EscalarTeste(outra, QStringLiteral("select pg_backend_pid()")).toInt();
            const Execucao e = Rodar(3, QString(), [&](const TPassoProgresso &) {
                if (encerradas < 0)
                    encerradas = EscalarTeste(outra, QStringLiteral("select count(pg_terminate_backend(pid)) from "
                                                                    "pg_stat_activity where datname = current_database() "
                                                                    "and pid not in (?, ?)"),
                                              {propria, daOutra})
                                     .toInt();
                return true;
            });
            QVERIFY(!e.ok);
            QVERIFY(!e.mostrado);
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("encerraPostos"));
        QVERIFY(encerradas > 0);
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY2(prompts.ultimo().startsWith(QStringLiteral("A apuração não foi concluída: a conexão com o servidor de "
                                                            "banco de dados foi encerrada. Execute-a novamente.\n\n"
                                                            "Mensagem do servidor: ")),
                 qPrintable(prompts.ultimo()));
        // The run's own connection goes on.
        QCOMPARE(m_banco.scalar(QStringLiteral("select 1")).toInt(), 1);
    }

    // The hourly workers, each run on the run's own connection in his turn, count in the
    // progress as the others do: the bar moves over them and "Cancelar" is heard between two.
    void horistasNoProgresso()
    {
        PromptRecorder prompts;
        Exec(m_banco.db(), QStringLiteral("delete from reprelapuracaoponto"));
        QVector<int> horistas;
        QStringList nomes;
        QSqlQuery q = ExecutarConsulta(m_banco.db(), QStringLiteral("select codrepfuncionario, nome from repfuncionario "
                                                                    "where horista order by nome, codrepfuncionario"));
        while (q.next()) {
            horistas << q.value(0).toInt();
            nomes << q.value(1).toString();
        }
        QCOMPARE(horistas.size(), m_horistas);

        QList<TPassoProgresso> passos;
        const Execucao e = Rodar(3, QString(), [&passos](const TPassoProgresso &p) {
            passos << p;
            return passos.size() < 2;
        }, horistas);
        QVERIFY(!e.ok);
        QVERIFY(!e.mostrado);
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('\n')));
        QCOMPARE(passos.size(), 2);
        for (int k = 0; k < passos.size(); ++k) {
            QCOMPARE(passos.at(k).Feito, qint64(k + 1));
            QCOMPARE(passos.at(k).Total, qint64(m_horistas));
            QCOMPARE(passos.at(k).Texto, QStringLiteral("Data: 31/03/2024 - ") + nomes.at(k));
        }
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(distinct codrepfuncionario) from reprelapuracaoponto")).toInt(), 2);
    }
};

QTEST_MAIN(TstImpressaoApuracao)
#include "tst_impressaoapuracao.moc"
