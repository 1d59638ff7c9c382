// The employee totals export as its user drives it: the real time-sheet run, the ticked
// employees' final-date totals written by the program's .xlsx writer and read back with the
// program's own reader; the dates refused, the dialog cancelled, a save that fails.
#include "apuracaofixture.h"
#include "common/prompts.h"
#include "gradeteste.h"
#include "core/base/planilhaxlsx.h"
#include "core/dados/consultasql.h"
#include "core/ui/arquivos.h"
#include "core/vx/vxexcelreader.h"
#include "registrocidadeteste.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/apuracao/janela/registrarapuracao.h"
#include "timekeeping/relatorios/dadosfuncionario.h"
#include "timekeeping/relatorios/janelas/gerardadosfuncionario.h"
#include "timekeeping/relatorios/janelas/lancadores.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace apuracaofixture;

namespace {

// Every row of the workbook's first sheet, header included, as texts.
QList<QStringList> LerPlanilha(const QString &arquivo, QString *aba = nullptr)
{
    vx::TvxExcelReader r(arquivo);
    if (aba)
        *aba = r.SheetName();
    QList<QStringList> linhas;
    for (int l = 1; l <= r.RowCount(); ++l) {
        QStringList t;
        for (int c = 1; c <= r.ColCount(); ++c)
            t << r.Cell(l, c).AsString();
        linhas << t;
    }
    return linhas;
}

// The column widths the sheet declares, by 1-based column.
QMap<int, double> Larguras(const QString &arquivo)
{
    QuaZip zip(arquivo);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"));
    QuaZipFile f(&zip);
    f.open(QIODevice::ReadOnly);
    const QString xml = QString::fromUtf8(f.readAll());
    QMap<int, double> m;
    static const QRegularExpression col(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\""));
    for (auto it = col.globalMatch(xml); it.hasNext();) {
        const auto c = it.next();
        for (int i = c.captured(1).toInt(); i <= c.captured(2).toInt(); ++i)
            m.insert(i, c.captured(3).toDouble());
    }
    return m;
}

const QStringList kCabecalho{"Matrícula", "Nome", "Data", "DSR Total", "Total Mais DSR", "HT Total", "HN Total",
                             "Falta Total", "Extra Total", "HN + HT"};

} // namespace

class TstGerarDadosFuncionario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home, m_saida;
    BancoProgramaTeste m_banco;
    int m_ana = 0, m_bia = 0, m_caio = 0;
    std::optional<QString> m_resposta;
    QStringList m_dialogos;

    // The final-date row of the employee as the run left it, in the sheet's column order.
    QStringList LinhaGravada(int codigo, const QString &data)
    {
        QSqlQuery q = ExecutarConsulta(
            m_banco.db(),
            QStringLiteral("select f.matricula, f.nome, to_char(a.data, 'DD/MM/YYYY'), a.dsrtotal, a.totalmaisdsr, "
                           "a.httotal, a.hntotal, a.faltaexibir, a.extraexibir, a.hnmaisht from reprelapuracaoponto a "
                           "join repfuncionario f using (codrepfuncionario) where a.codrepfuncionario = ? and a.data = ?"),
            {codigo, QDate::fromString(data, QStringLiteral("dd/MM/yyyy"))});
        QStringList l;
        if (q.next())
            for (int i = 0; i < 10; ++i)
                l << q.value(i).toString();
        return l;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        DefinirEscritorXlsx(QStringLiteral(PRX_ESCRITOR_XLSX));
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            return;
        const QSqlDatabase db = m_banco.db();
        m_caio = Cadastrar(db, QStringLiteral("CAIO SOUZA"), QStringLiteral("33344455566"));
        m_ana = Cadastrar(db, QStringLiteral("ANA LIMA"), QStringLiteral("12345678901"));
        m_bia = Cadastrar(db, QStringLiteral("BIA COSTA"), QStringLiteral("22233344455"));
        Exec(db, QStringLiteral("update repfuncionario set matricula = codrepfuncionario + 100"));
        // An hourly worker's rows come from her day records: one a day, rebuilt for the period
        // (the weekend, whose "Fechamento" the schedule leaves empty, read with 23:59).
        Exec(db, QStringLiteral("update repfuncionario set horista = true where codrepfuncionario = %1").arg(m_bia));
        Exec(db, QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia) values (%1, "
                                "'2024-03-04', 'SEG')").arg(m_bia));
        // Punches keep the PIS zero-filled to 12 digits.
        Exec(db, QStringLiteral("insert into repafdregistro3 (datamarcacao, horamarcacao, pis) values "
                                "('2024-03-04', '08:00', '012345678901'), ('2024-03-04', '12:00', '012345678901'), "
                                "('2024-03-05', '08:00', '033344455566')"));
        RegistrarApuracao();
        RegistrarRelatoriosPonto();
        DefinirRespondedorArquivo([this](TDialogoArquivo tipo, const QString &filtro, const QString &) {
            m_dialogos << QStringLiteral("%1 %2").arg(int(tipo)).arg(filtro);
            return m_resposta;
        });
    }
    void cleanupTestCase() { DefinirRespondedorArquivo({}); }

    // Texts go into the workbook as they stand, tabs, line breaks and backslashes included;
    // the sheet, its headers and widths as the export lays them out.
    void planilha()
    {
        const QString arquivo = m_saida.filePath(QStringLiteral("textos.xlsx"));
        const QStringList linha{"0042", "JOÃO\tD'ÁVILA\\\nFILHO", "31/03/2024", "", "nao", "08:00", "00:00",
                                "-01:30", "10:05", "08:00"};
        PlanilhaDadosFuncionario({linha}).Salvar(arquivo);
        QString aba;
        const QList<QStringList> lidas = LerPlanilha(arquivo, &aba);
        QCOMPARE(aba, QStringLiteral("Exportacao"));
        QCOMPARE(lidas, (QList<QStringList>{kCabecalho, linha}));
        const QMap<int, double> w = Larguras(arquivo);
        QCOMPARE(w.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(int(w[1]), 10);
        QCOMPARE(int(w[2]), 35);
        for (int c = 3; c <= 8; ++c)
            QCOMPARE(int(w[c]), 20);
    }

    // A writer that fails leaves the earlier file whole and says why; a missing one says so.
    void gravacaoFalha()
    {
        const QString arquivo = m_saida.filePath(QStringLiteral("anterior.xlsx"));
        GravarXlsx(arquivo, {QStringLiteral("s\t0\t0\tantes")});
        try {
            GravarXlsx(arquivo, {QStringLiteral("s\t0\t0\tdepois"), QStringLiteral("x\t1\t1\t?")});
            QFAIL("no error");
        } catch (const ErroPrx &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("Linha desconhecida")), qPrintable(e.mensagem()));
        }
        QCOMPARE(LerPlanilha(arquivo), QList<QStringList>{QStringList{"antes"}});
        QCOMPARE(QDir(m_saida.path()).entryList({QStringLiteral("anterior.xlsx.*")}, QDir::Files), QStringList());

        DefinirEscritorXlsx(m_saida.filePath(QStringLiteral("nao-instalado")));
        try {
            GravarXlsx(arquivo, {});
            QFAIL("no error");
        } catch (const ErroPrx &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("gravador de planilhas")), qPrintable(e.mensagem()));
        }
        DefinirEscritorXlsx(QStringLiteral(PRX_ESCRITOR_XLSX));
    }

    // The window from the report menu: the run for the ticked employees, one line each from
    // the final date's row (none without one), by name; the refusals and failures on the way.
    void exportar_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QStringList>("marcar");
        QTest::addColumn<QString>("resposta"); // file name; "-" cancels; "" is not asked
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("linhas"); // employees written, in order
        QTest::newRow("inicial vazia") << "" << "31/03/2024" << QStringList{"ANA LIMA"} << "" << "Informe uma Data Válida!"
                                       << QStringList();
        QTest::newRow("final vazia") << "01/03/2024" << "" << QStringList{"ANA LIMA"} << "" << "Informe uma Data Válida!"
                                     << QStringList();
        QTest::newRow("cancelado") << "01/03/2024" << "31/03/2024" << QStringList{"ANA LIMA"} << "-" << ""
                                   << QStringList();
        QTest::newRow("nenhum marcado") << "01/03/2024" << "31/03/2024" << QStringList() << "vazia.xlsx"
                                        << "Salvo Com Sucesso!" << QStringList();
        QTest::newRow("horista pelos registros do dia") << "01/03/2024" << "31/03/2024" << QStringList{"BIA COSTA", "ANA LIMA"}
                                                        << "dois.xlsx" << "Salvo Com Sucesso!" << QStringList{"ANA", "BIA"};
        QTest::newRow("por nome") << "01/03/2024" << "31/03/2024" << QStringList{"CAIO SOUZA", "ANA LIMA"}
                                  << "tres.xlsx" << "Salvo Com Sucesso!" << QStringList{"ANA", "CAIO"};
        QTest::newRow("pasta inexistente") << "01/03/2024" << "31/03/2024" << QStringList{"ANA LIMA"}
                                           << "nao/existe.xlsx" << "Não foi possível criar o arquivo" << QStringList();
    }
    void exportar()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QStringList, marcar);
        QFETCH(QString, resposta);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, linhas);
        const QString arquivo = resposta.isEmpty() || resposta == "-" ? QString() : m_saida.filePath(resposta);
        m_resposta = resposta == "-" ? std::nullopt : std::optional<QString>(arquivo);
        m_dialogos.clear();
        PromptRecorder prompts;
        bool dataVazia = false;
        NaJanelaModal<TFGerarDadosFuncionario>([&](TFGerarDadosFuncionario *j) {
            QVERIFY(j);
            dataVazia = LerEditData(j->dtpInicial).isNull() && LerEditData(j->dtpFinal).isNull();
            QCOMPARE(j->BtnConfirmar->text(), QStringLiteral("&Excel"));
            j->dtpInicial->setText(inicial);
            j->dtpFinal->setText(final);
            for (const QString &n : marcar)
                MarcarNaGrade(j->DGListaCampo, n);
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
            j->reject();
        });
        Acoes::Obter<Acoes::Rotina>(Acoes::ChamaDadosFuncionario)(nullptr);
        QVERIFY(dataVazia);
        QCOMPARE(prompts.textos().join(" | ").contains(mensagem), true);
        if (!mensagem.startsWith(QStringLiteral("Salvo")))
            QVERIFY(!prompts.textos().contains(QStringLiteral("Salvo Com Sucesso!")));
        // Refused dates run nothing: no row from the calendar's start.
        QCOMPARE(Scalar(m_banco.db(), QStringLiteral("select count(*) from reprelapuracaoponto where data < '2024-03-01'")),
                 0);
        QCOMPARE(m_dialogos.size(), resposta.isEmpty() ? 0 : 1);
        if (!m_dialogos.isEmpty())
            QCOMPARE(m_dialogos.first(), QStringLiteral("1 Excel files (*.xlsx)"));
        if (mensagem != QStringLiteral("Salvo Com Sucesso!")) {
            QVERIFY(arquivo.isEmpty() || !QFile::exists(arquivo));
            return;
        }
        QList<QStringList> esperadas{kCabecalho};
        for (const QString &n : linhas)
            esperadas << LinhaGravada(n == "ANA" ? m_ana : n == "BIA" ? m_bia : m_caio, final);
        const QList<QStringList> lidas = LerPlanilha(arquivo);
        QCOMPARE(lidas, esperadas);
        if (!linhas.isEmpty()) {
            // Ana worked four hours on the 4th and missed every other weekday of March.
            QCOMPARE(lidas[1].mid(0, 3), (QStringList{QString::number(m_ana + 100), "ANA LIMA", "31/03/2024"}));
            QCOMPARE(lidas[1][5], QStringLiteral("04:00"));
            QVERIFY2(lidas[1][7] != QStringLiteral("00:00") && !lidas[1][7].isEmpty(), qPrintable(lidas[1][7]));
        }
    }
};

QTEST_MAIN(TstGerarDadosFuncionario)
#include "tst_gerardadosfuncionario.moc"
