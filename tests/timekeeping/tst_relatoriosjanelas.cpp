/*
 * Drives the timekeeping report windows as a user would, against a test database seeded once and a
 * temporary home directory. Each test passes NaJanelaModal a callback that acts on the dialog
 * while it is open, then calls the launcher; checks placed after the launcher read what the
 * callback stored. Results are observed in three places: the prompts kept by PromptRecorder, the
 * documents that the viewer hook collects in m_vistos, and recording routines registered under
 * Acoes names. Those routines and the list filter are removed before the comparisons run, so a
 * failing row cannot leave them in place for later tests.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "common/textosrelatorio.h"
#include "gradeteste.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/relatorio/documento.h"
#include "registrocidadeteste.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/relbancohora.h"
#include "timekeeping/relatorios/janelas/relcadfuncionario.h"
#include "timekeeping/relatorios/janelas/relextratodehoras.h"
#include "timekeeping/relatorios/relatoriosponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/relfaltasextras.h"
#include "timekeeping/relatorios/janelas/relfaltaspordepartamento.h"
#include "timekeeping/relatorios/janelas/relfaltasporperiodo.h"
#include "timekeeping/relatorios/janelas/relferias.h"
#include "timekeeping/relatorios/janelas/relpontopordia.h"
#include "timekeeping/relatorios/janelas/lancadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QLabel>
#include <QtTest>

// The report windows as the user meets them: the menu's launchers, the dates, the ticks in the
// pick list, the confirm key and what reaches the preview.
class TstRelatoriosJanelas : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Test database. When ativo() is false, initTestCase stops before seeding, and each test then
    // meets PRX_REQUIRE_DB in init.
    BancoProgramaTeste m_banco;
    // Every document sent to the report viewer, in the order it was sent. The hook set in
    // initTestCase fills it and init empties it, so each test sees only its own previews.
    QList<rel::Documento> m_vistos;

private Q_SLOTS:
    // The home variable is set first, so every later step that reads it sees the temporary
    // directory. The viewer hook and the report registration come only after the seed rows exist.
    void initTestCase()
    {
        // m_home is a member, so the directory lasts for the whole run.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // Without a database nothing is seeded or registered.
        if (!m_banco.ativo())
            return;
        // Parameter set 1 starts the hour bank on 2024-01-01; bancoHorasPadrao expects that date
        // as "01/01/2024".
        m_banco.exec("insert into repparametros (codrepparametros, descricao, utilizardatainicialbh, "
                     "bh_datbancoinicialpadrao) values (1, 'PADRÃO', true, '2024-01-01')");
        m_banco.exec("insert into rephorario (codrephorario, identificacao) values (1, 'COMERCIAL')");
        m_banco.exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'VENDAS')");
        // Two employees share schedule 1 and parameter set 1. CARLOS (code 1) is in VENDAS, and
        // ANA (code 2) has no department. Later tests depend on these codes: pontoPorDia expects
        // code 1, and fecharComFocoVigiado types 2 to get ANA.
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, codrephorario, codrepparametros, "
                     "codrepdepartamento) values (1, 'CARLOS', 1, 1, 1), (2, 'ANA', 1, 1, null)");
        // Each employee has one vacation day in March 2024 (CARLOS on the 20th, ANA on the 21st)
        // and none in April, which the rows of confirmarFerias rely on.
        m_banco.exec("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) values "
                     "(1, '2024-03-20', '2024-03-20', '2024-03-20'), (2, '2024-03-21', '2024-03-21', '2024-03-21')");
        // Previews are captured, not shown. The parent widget is ignored.
        DefinirVisualizadorRelatorios([this](const rel::Documento &d, QWidget *) { m_vistos << d; });
        RegistrarRelatoriosPonto();
    }
    void init()
    {
        // Checked before clearing, so a test without a database stops here.
        PRX_REQUIRE_DB();
        m_vistos.clear();
    }

    // Every entry of the report menu opens its window, with its caption; the window is gone
    // once its launcher returns.
    void lancadores_data()
    {
        // The name under which the launcher is registered in Acoes.
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("escala") << Acoes::ChamaEscalaHorario << "Rel. Escala de Revezamento";
        QTest::newRow("falta depto") << Acoes::ChamaFaltaDepartamento << "Relatório Faltas Por Departamento";
        QTest::newRow("justificadas") << Acoes::ChamaFaltasJustificadas << "Faltas Justificadas";
        QTest::newRow("periodo") << Acoes::ChamaFaltasPeriodo << "Faltas por Período";
        QTest::newRow("ferias") << Acoes::ChamaFerias << "Férias Por Período";
        QTest::newRow("horario") << Acoes::ChamaHorarioFuncionario << "Horários de Funcionário";
        QTest::newRow("manuais") << Acoes::ChamaPontosManuais << "Relatório Pontos Manuais";
        QTest::newRow("cadastro") << Acoes::RelCadFuncionario << "Relatório Cadastro de Funcionário";
        QTest::newRow("dia") << Acoes::ChamaPontosDia << "Rel. Ponto Por Dia";
        QTest::newRow("banco") << Acoes::ChamaBancodeHoras << "Relatório Banco de Horas";
        QTest::newRow("falta extra") << Acoes::ChamaFaltaExtra << "Rel. Faltas, Extras e Saldo Banco De Horas";
        QTest::newRow("faltas dia") << Acoes::ChamaFaltasDia << "Rel. Faltas por Dia";
        QTest::newRow("departamento") << Acoes::ChamaPontoPorDepartamento << "Rel. Departamento";
        QTest::newRow("extrato") << Acoes::ChamaExtratoHoras << "Extrato de Horas";
        QTest::newRow("dados") << Acoes::ChamaDadosFuncionario << "Gerar Dados Funcionário";
    }
    void lancadores()
    {
        QFETCH(QString, acao);
        QFETCH(QString, titulo);
        // Fails the row when RegistrarRelatoriosPonto left no routine under that name.
        const auto rotina = Acoes::Obter<Acoes::Rotina>(acao);
        QVERIFY(rotina);
        // Collects every prompt raised while it lives; a launcher that opens cleanly must raise no
        // alert.
        PromptRecorder prompts;
        QString visto;
        // Stores the caption and saves a picture of the dialog, named after its objectName, under
        // the build directory. Escape then closes it, so the launcher can return.
        NaJanelaModal<QDialog>([&](QDialog *j) {
            QVERIFY(j);
            visto = j->windowTitle();
            QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/janelas"));
            j->grab().save(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/janelas/%1.png").arg(j->objectName()));
            QTest::keyClick(j, Qt::Key_Escape);
        });
        // A null parent is passed. The call returns only after the callback has closed the window.
        rotina(nullptr);
        QCOMPARE(visto, titulo);
        QVERIFY(prompts.alertas.isEmpty());
        // No modal widget remains once the launcher is back.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Opening a report twice gives a fresh window: nothing set in the first one remains.
    void janelaNova()
    {
        // Two passes. primeira only drives the loop; the second pass would read the tick set by
        // the first if the window were reused.
        for (bool primeira : {true, false}) {
            bool reduzido = true;
            NaJanelaModal<TFRelFerias>([&](TFRelFerias *j) {
                QVERIFY(j);
                // While the window is open, the static Instancia points at it.
                QCOMPARE(TFRelFerias::Instancia.data(), j);
                reduzido = j->cbReduzido->isChecked();
                // The tick is set just before rejecting, so only a reused window could carry it
                // into the next pass.
                j->cbReduzido->setChecked(true);
                j->reject();
            });
            ChamaFerias();
            QVERIFY(!reduzido);
            // The pointer is null once the launcher returns, so the window no longer exists.
            QVERIFY(!TFRelFerias::Instancia);
            Q_UNUSED(primeira);
        }
    }

    // A window that fails to open is logged under its launcher and the message is shown.
    void falhaLancador()
    {
        PromptRecorder prompts;
        // The factory never yields a window: it calls Falhar with the message. The checks below
        // expect that message both in the last prompt and in the error log.
        ChamarJanelaRelatorio(QStringLiteral("ChamaExtratoHoras"), nullptr,
                              [](QWidget *) -> QDialog * { Falhar(QStringLiteral("Tabela de apuração ausente")); });
        QVERIFY(prompts.ultimo().contains(QStringLiteral("Tabela de apuração ausente")));
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        // The log entry must name the launcher, REP_RELATORIO, ChamaCadastro and the message.
        // QVERIFY2 reports whichever part is missing.
        for (const char *parte : {"ChamaExtratoHoras", "REP_RELATORIO", "ChamaCadastro", "Tabela de apuração ausente"})
            QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);
    }

    // The vacation report from its window: the dates are checked, the ticked employee alone is
    // printed, and an empty period says so.
    void confirmarFerias_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        // Name to tick in the pick list; empty leaves every row unticked.
        QTest::addColumn<QString>("marcar");
        // Expected last prompt; empty for a run that prints.
        QTest::addColumn<QString>("mensagem");
        // Employee names the printed document must hold, in order; empty when nothing should be
        // printed.
        QTest::addColumn<QStringList>("funcionarios");
        QTest::newRow("data vazia") << "" << "31/03/2024" << "" << "Informe uma Data Válida!" << QStringList();
        // February 2024 has no 31st, so the final date is invalid.
        QTest::newRow("data impossível") << "01/03/2024" << "31/02/2024" << "" << "Informe uma Data Válida!"
                                        << QStringList();
        QTest::newRow("período invertido") << "31/03/2024" << "01/03/2024" << ""
                                          << "A Data Inicial não pode ser maior que a Data Final!" << QStringList();
        // With no row ticked, both employees with March vacations print, CARLOS (the 20th) before
        // ANA (the 21st).
        QTest::newRow("todos") << "01/03/2024" << "31/03/2024" << "" << "" << QStringList{"CARLOS", "ANA"};
        QTest::newRow("carlos") << "01/03/2024" << "31/03/2024" << "CARLOS" << "" << QStringList{"CARLOS"};
        // No vacation falls in April, so the run ends with the empty-result message and no
        // preview.
        QTest::newRow("sem férias") << "01/04/2024" << "30/04/2024" << "" << "Nenhum Registro Encontrado!"
                                    << QStringList();
    }
    void confirmarFerias()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, marcar);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, funcionarios);
        PromptRecorder prompts;
        NaJanelaModal<TFRelFerias>([&](TFRelFerias *j) {
            QVERIFY(j);
            // Unticks everyone, so marcar alone decides the choice.
            MarcarTodosFuncionarios(false);
            // The previous month is offered.
            QCOMPARE(j->dtpInicial->text(), QDate::currentDate().addMonths(-1).toString("01/MM/yyyy"));
            j->dtpInicial->setText(inicial);
            j->dtpFinal->setText(final);
            if (!marcar.isEmpty())
                MarcarNaGrade(j->DGListaCampo, marcar);
            QTest::keyClick(j, Qt::Key_F9);
            QTest::keyClick(j, Qt::Key_F8);
        });
        ChamaFerias();
        QCOMPARE(prompts.ultimo(), mensagem);
        // One document for each row that prints, none for refused dates or an empty period.
        QCOMPARE(m_vistos.size(), funcionarios.isEmpty() ? 0 : 1);
        if (!funcionarios.isEmpty()) {
            QStringList nomes;
            // Collects the "funcionario" texts of the single document.
            for (const QString &t : Textos(m_vistos.first(), "funcionario"))
                nomes << t;
            QCOMPARE(nomes, funcionarios);
        }
    }

    // The pick list of a window made narrow, rolled sideways to its ticks: a click on a name or
    // a tick leaves the list where it was (it rolled back to the names a moment later), and the
    // tick goes to the row clicked.
    void listaNaoRolaAoClicar()
    {
        PromptRecorder prompts;
        NaJanelaModal<TFRelFaltasporPeriodo>([&](TFRelFaltasporPeriodo *j) {
            QVERIFY(j);
            MarcarTodosFuncionarios(false);
            // At its minimum width the window's grid cannot show every column, which brings up the
            // horizontal scroll bar. qWait lets the layout settle first.
            j->resize(j->minimumSizeHint().width(), j->height());
            QTest::qWait(50);
            TDBGridC *g = j->DGListaCampo;
            QScrollBar *barra = g->horizontalScrollBar();
            QVERIFY2(barra->maximum() > 0, "the narrow window's list rolls sideways");
            // Rolls fully right. The value is kept so every later click can be compared against
            // it.
            barra->setValue(barra->maximum());
            const int rolagem = barra->value();
            // Returns the centre of the part of cell (linha, coluna) that lies inside the
            // viewport, so the click lands on the cell even when it is half rolled out of view.
            const auto visivel = [&](int linha, int coluna) {
                return g->visualRect(g->model()->index(linha, coluna)).intersected(g->viewport()->rect()).center();
            };
            // Code of the second record, read before any click, for the tick check below.
            const int codigo = g->dataSet()->valueAt(1, g->dataSet()->fieldIndex(QStringLiteral("codrepfuncionario"))).toInt();
            // Clicks the name column of row 1. The wait that follows outlasts the double-click
            // interval, so any delayed roll back has already run and the next click is not taken
            // as a double click.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, visivel(1, 0));
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            QCOMPARE(barra->value(), rolagem);
            // recNo counts from 1, so row 1 is record 2.
            QCOMPARE(g->dataSet()->recNo(), 2);
            // Clicks the tick column of the same row.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, visivel(1, 1));
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            QCOMPARE(barra->value(), rolagem);
            // Only the clicked employee is ticked.
            QCOMPARE(FuncionariosMarcados(), QList<int>{codigo});
            j->reject();
        });
        ChamaFaltasPeriodo();
        QVERIFY(prompts.alertas.isEmpty());
    }

    // The bank window takes the parameter set's bank start on show: "Calcular de" its date,
    // "Calcular até" the day before the period, the bank not started at zero.
    void bancoHorasPadrao()
    {
        NaJanelaModal<TFRelBancoHoras>([&](TFRelBancoHoras *j) {
            QVERIFY(j);
            // Comes from bh_datbancoinicialpadrao of parameter set 1.
            QCOMPARE(j->bh.edtDe->text(), QStringLiteral("01/01/2024"));
            // One day before the period start; for example, an initial date of 01/04/2024 expects
            // 31/03/2024.
            QCOMPARE(LerEditData(j->bh.edtAte), LerEditData(j->dtpInicial).addDays(-1));
            QVERIFY(!j->bh.chkVazio->isChecked());
            // Leaving the period group again follows a new initial date.
            j->activateWindow();
            // The window must be active for setFocus to move the focus and fire the exit of the
            // period field.
            QVERIFY(QTest::qWaitForWindowActive(j));
            j->dtpInicial->setFocus();
            j->dtpInicial->setText("01/05/2024");
            j->bh.edtDe->setFocus();
            // Moving focus off the new start 01/05/2024 sets the end to the day before,
            // 30/04/2024.
            QCOMPARE(j->bh.edtAte->text(), QStringLiteral("30/04/2024"));
            j->reject();
        });
        ChamaBancodeHoras();
    }

    // A window closed with the focus in a field whose exit it watches: nothing of the window
    // runs while Qt moves the focus off its controls during the destruction (a use after free
    // of its command table under AddressSanitizer), and the exit still works while it lives.
    void fecharComFocoVigiado_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("banco de horas") << "banco";
        QTest::newRow("faltas por departamento") << "departamento";
        QTest::newRow("cadastro de funcionário") << "cadastro";
    }
    void fecharComFocoVigiado()
    {
        QFETCH(QString, janela);
        PromptRecorder prompts;
        // Closed and destroyed before the window system tells of the deactivation: the focus is
        // still in the field while the window's parts go.
        auto fechar = [](QDialog *j, QWidget *campo) {
            j->show();
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j));
            campo->setFocus();
            QCOMPARE(QApplication::focusWidget(), campo);
            j->hide();
            delete j;
        };
        if (janela == "banco") {
            // Created without a parent, so only fechar deletes it.
            auto *j = new TFRelBancoHoras;
            fechar(j, j->dtpFinal);
        } else if (janela == "departamento") {
            auto *j = new TFRelFaltasPorDepartamento;
            fechar(j, j->lcbDepartamento);
        } else {
            auto *j = new TFRelCadFuncionario;
            j->show();
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j));
            // Typing 2 and moving the focus to rbAtivos fires Edit1's exit, which must select ANA,
            // the employee seeded with code 2.
            j->Edit1->setFocus();
            j->Edit1->setText("2");
            j->rbAtivos->setFocus();
            QCOMPARE(j->DBLookupComboBox1->currentText(), "ANA"); // the exit still works
            fechar(j, j->Edit1);
        }
        // On failure, the message lists every prompt raised.
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join(" | ")));
    }

    // The day report brings the ticked employees' day records up to date first; without that
    // routine its button is off.
    void pontoPorDia()
    {
        // Removed first, so the window opens without the routine and its button must be disabled.
        Acoes::Remover(Acoes::OrganizarPontosFuncionariosNome);
        NaJanelaModal<TFRelPontoPorDia>([&](TFRelPontoPorDia *j) {
            QVERIFY(j);
            QVERIFY(!j->BtnConfirmar->isEnabled());
            j->reject();
        });
        ChamaPontosDia();

        QStringList chamadas;
        // Records one line per code, with both dates as dd/MM, the code, quem, and rec as 1 or 0.
        Acoes::Registrar<Acoes::OrganizarPontosFuncionarios>(
            Acoes::OrganizarPontosFuncionariosNome,
            [&](const QDate &a, const QDate &b, const QList<int> &codigos, const QString &quem, bool rec) {
                for (int cod : codigos)
                    chamadas << QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(a.toString("dd/MM"), b.toString("dd/MM"))
                                    .arg(cod)
                                    .arg(quem)
                                    .arg(rec);
            });
        PromptRecorder prompts;
        NaJanelaModal<TFRelPontoPorDia>([&](TFRelPontoPorDia *j) {
            QVERIFY(j);
            MarcarTodosFuncionarios(false);
            QVERIFY(j->dtpInicial->text().trimmed() == QStringLiteral("//")); // starts empty
            j->dtpInicial->setText("04/03/2024");
            MarcarNaGrade(j->DGListaCampo, "CARLOS");
            // Confirms on the first page with CARLOS ticked and 04/03/2024 set. Expected call:
            // "04/03 04/03 1 Relatorio 1", with the same start and end, quem "Relatorio" and rec
            // true.
            QTest::keyClick(j, Qt::Key_F9);
            j->PageControl1->setCurrentIndex(1);
            // An end before the start is refused before anything runs.
            j->DateEdit1->setText("05/03/2024");
            j->DateEdit2->setText("01/03/2024");
            // Start 05/03 after end 01/03 is refused, and the routine is not called.
            QTest::keyClick(j, Qt::Key_F9);
            QCOMPARE(prompts.textos(), QStringList{"A Data Inicial não pode ser maior que a Data Final!"});
            prompts.limpar();
            j->DateEdit1->setText("01/03/2024");
            j->DateEdit2->setText("05/03/2024");
            // Valid range on the second page. Expected call: "01/03 05/03 1  1", with an empty
            // quem between the code and rec.
            QTest::keyClick(j, Qt::Key_F9);
            j->reject();
        });
        ChamaPontosDia();
        // Removed before the checks, so a failed comparison cannot leave it registered.
        Acoes::Remover(Acoes::OrganizarPontosFuncionariosNome);
        QCOMPARE(chamadas, QStringList({"04/03 04/03 1 Relatorio 1", "01/03 05/03 1  1"}));
        QVERIFY(prompts.alertas.isEmpty());
        // Both confirmations reached the viewer. Only the first document is inspected: CARLOS, who
        // has no punch records.
        QCOMPARE(m_vistos.size(), 2);
        QCOMPARE(Textos(m_vistos[0], "nome"), QStringList{"CARLOS"});
        QCOMPARE(Textos(m_vistos[0], "pontos"), QStringList{"FUNCIONÁRIO NÃO POSSUI PONTOS"});
    }

    // The driver's reports hand the period and options over; the filter of the pick list and
    // the caller mark are put back also when the driver fails.
    void relatoriosDoDriver_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<bool>("simplificado");
        QTest::addColumn<bool>("falhar");
        QTest::addColumn<QString>("chamada");
        // Trace: a and b are the period; c and d are invalid, printed as "--". saldo 1, ignorar 1,
        // tipo FaltaPeriodo, somente 0, no caller mark, a filtered list handed over (filtro:1),
        // and the progress text read back from the window's label.
        QTest::newRow("faltas período") << "periodo" << false << false
                                        << "01/03/2024 31/03/2024 -- -- 1 1 FaltaPeriodo 0 marca: filtro:1 Data: 01/03/2024 - ANA";
        QTest::newRow("simplificado") << "periodo" << true << false
                                      << "01/03/2024 31/03/2024 -- -- 1 1 FaltaPeriodoSimples 0 marca: filtro:1 Data: 01/03/2024 - ANA";
        QTest::newRow("driver falha") << "periodo" << false << true
                                      << "01/03/2024 31/03/2024 -- -- 1 1 FaltaPeriodo 0 marca: filtro:1 Data: 01/03/2024 - ANA";
        // Here c and d carry the bank range 01/01–29/02. saldo is 0, somente is 1, and the caller
        // mark is FRelFaltaExtra during the call.
        QTest::newRow("faltas extras") << "extra" << false << false
                                       << "01/03/2024 31/03/2024 01/01/2024 29/02/2024 0 1 FaltaExtra 1 "
                                          "marca:FRelFaltaExtra filtro:1 Data: 01/03/2024 - ANA";
        QTest::newRow("extras falha") << "extra" << false << true
                                      << "01/03/2024 31/03/2024 01/01/2024 29/02/2024 0 1 FaltaExtra 1 "
                                         "marca:FRelFaltaExtra filtro:1 Data: 01/03/2024 - ANA";
    }
    void relatoriosDoDriver()
    {
        QFETCH(QString, janela);
        QFETCH(bool, simplificado);
        QFETCH(bool, falhar);
        QFETCH(QString, chamada);
        QStringList chamadas;
        // Registered under GerarEspelhoNome; the extract test uses GerarRelatorioNome instead.
        Acoes::Registrar<Acoes::GerarEspelho>(
            Acoes::GerarEspelhoNome,
            [&](const QDate &a, const QDate &b, const QDate &c, const QDate &d, bool saldo, bool ignorar,
                const QString &tipo, bool somente, const Acoes::EscolhaEspelho &escolha,
                const std::function<void(const QString &)> &progresso) {
                auto t = [](const QDate &x) { return x.isValid() ? x.toString("dd/MM/yyyy") : QStringLiteral("--"); };
                // The progress text lands in the window's own status label.
                progresso(QStringLiteral("Data: 01/03/2024 - ANA"));
                const QLabel *status = janela == "periodo" ? TFRelFaltasporPeriodo::Instancia->lblstatus
                                                           : TFRelFaltaExtra::Instancia->lbStatus;
                chamadas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 marca:%9 filtro:%10 %11")
                                .arg(t(a), t(b), t(c), t(d))
                                .arg(saldo)
                                .arg(ignorar)
                                .arg(tipo)
                                .arg(somente)
                                .arg(DMRelatorios().NomeFormularioChamador)
                                .arg(escolha.listaFiltrada.has_value())
                                .arg(status->text());
                // Fails only after the line is recorded, so failing rows compare the same line.
                if (falhar)
                    Falhar(QStringLiteral("sem apuração"));
                return true;
            });
        PromptRecorder prompts;
        // Starts true, so the checks after the launcher pass only if the callback really read the
        // list's state.
        bool filtrada = true;
        if (janela == "periodo") {
            NaJanelaModal<TFRelFaltasporPeriodo>([&](TFRelFaltasporPeriodo *j) {
                QVERIFY(j);
                QVERIFY(j->BtnConfirmar->isEnabled());
                j->dtpInicial->setText("01/03/2024");
                j->dtpFinal->setText("31/03/2024");
                j->chkImprimirSimplificado->setChecked(simplificado);
                j->chkNaoRecalcularPontos->setChecked(true);
                // Puts a filter on the list before F9; the routine sees it as listaFiltrada,
                // giving filtro:1.
                FiltrarIdentificacao(7);
                QTest::keyClick(j, Qt::Key_F9);
                filtrada = ListaFuncionarios()->isFiltered();
                j->reject();
            });
            ChamaFaltasPeriodo();
            // The simplified run leaves the list as the driver left it.
            QCOMPARE(filtrada, simplificado);
            // The simplified run leaves NaoRecalcularPontos false even though its box was ticked.
            if (simplificado)
                QCOMPARE(DMRelatorios().NaoRecalcularPontos, false);
        } else {
            NaJanelaModal<TFRelFaltaExtra>([&](TFRelFaltaExtra *j) {
                QVERIFY(j);
                j->dtpInicial->setText("01/03/2024");
                j->dtpFinal->setText("31/03/2024");
                j->bh.edtDe->setText("01/01/2024");
                j->bh.edtAte->setText("29/02/2024");
                j->chExibirSomenteSaldo->setChecked(true);
                QVERIFY(!j->CheckBox1->isEnabled());
                FiltrarIdentificacao(7);
                QTest::keyClick(j, Qt::Key_F9);
                filtrada = ListaFuncionarios()->isFiltered();
                j->reject();
            });
            ChamaFaltaExtra();
            QVERIFY(!filtrada);
            // The caller mark is cleared after the run, in the failing row too.
            QVERIFY(DMRelatorios().NomeFormularioChamador.isEmpty());
        }
        // The cleanup runs before the comparisons, so a failing QCOMPARE cannot leave the routine
        // or the filter in place.
        Acoes::Remover(Acoes::GerarEspelhoNome);
        DesligarFiltroFuncionarios();
        QCOMPARE(chamadas, QStringList{chamada});
        // The failure text is prompted only in the failing rows.
        QCOMPARE(prompts.ultimo().contains("sem apuração"), falhar);
    }

    // The hour extract: the previous month proposed, the nine totals in order, nothing ticked
    // refused with the window kept open, an empty date refused, and the "Extrato" request
    // (bank bounds empty, the totals not passed) with the list's filter off afterwards, also
    // when the run fails.
    void extratoHoras_data()
    {
        // Index into Opcoes of the box to tick; -1 ticks none.
        QTest::addColumn<int>("marcar");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<bool>("falhar");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("chamada");
        // With no option ticked the run is refused: no call, a prompt, and the window still open.
        QTest::newRow("nada marcado") << -1 << "01/03/2024" << false << "Marque uma Opção para gerar o Relatório!" << "";
        QTest::newRow("data vazia") << 0 << "" << false << "Informe uma Data Válida!" << "";
        QTest::newRow("normais") << 0 << "01/03/2024" << false << ""
                                 << "01/03/2024 31/03/2024 -- -- 1 0 Extrato 0 filtro:1";
        // Index 8 is the ninth and last option. The routine fails after recording its line.
        QTest::newRow("banco, falha") << 8 << "01/03/2024" << true << "sem apuração"
                                      << "01/03/2024 31/03/2024 -- -- 1 0 Extrato 0 filtro:1";
    }
    void extratoHoras()
    {
        QFETCH(int, marcar);
        QFETCH(QString, inicial);
        QFETCH(bool, falhar);
        QFETCH(QString, mensagem);
        QFETCH(QString, chamada);
        QStringList chamadas;
        // Registered under GerarRelatorioNome, with a line format that has no caller mark or
        // status.
        Acoes::Registrar<Acoes::GerarEspelho>(
            Acoes::GerarRelatorioNome,
            [&](const QDate &a, const QDate &b, const QDate &c, const QDate &d, bool saldo, bool ignorar,
                const QString &tipo, bool somente, const Acoes::EscolhaEspelho &escolha, const TProgresso &) {
                auto t = [](const QDate &x) { return x.isValid() ? x.toString("dd/MM/yyyy") : QStringLiteral("--"); };
                chamadas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 filtro:%9")
                                .arg(t(a), t(b), t(c), t(d))
                                .arg(saldo)
                                .arg(ignorar)
                                .arg(tipo)
                                .arg(somente)
                                .arg(escolha.listaFiltrada.has_value());
                if (falhar)
                    Falhar(QStringLiteral("sem apuração"));
                return true;
            });
        PromptRecorder prompts;
        // Both values are read after F9. aberta must be true in every row, and filtrada must stay
        // true only where the run was refused.
        bool aberta = false, filtrada = true;
        NaJanelaModal<TFRelExtratodeHoras>([&](TFRelExtratodeHoras *j) {
            QVERIFY(j);
            QCOMPARE(LerEditData(j->dtpInicial), InicioMesAnterior());
            QCOMPARE(LerEditData(j->dtpFinal), FimMesAnterior());
            QStringList textos;
            for (const QCheckBox *c : j->Opcoes)
                textos << c->text();
            QCOMPARE(textos, TFRelExtratodeHoras::TextosOpcoes());
            // Exactly nine options.
            QCOMPARE(textos.size(), 9);
            if (marcar >= 0)
                j->Opcoes.at(marcar)->setChecked(true);
            j->dtpInicial->setText(inicial);
            j->dtpFinal->setText("31/03/2024");
            FiltrarIdentificacao(7);
            QTest::keyClick(j, Qt::Key_F9);
            aberta = j->isVisible();
            filtrada = ListaFuncionarios()->isFiltered();
            j->reject();
        });
        ChamaExtratoHoras();
        Acoes::Remover(Acoes::GerarRelatorioNome);
        DesligarFiltroFuncionarios();
        QVERIFY(aberta);
        // A call is expected only in rows that give one.
        QCOMPARE(chamadas, chamada.isEmpty() ? QStringList() : QStringList{chamada});
        // After a run, even a failing one, the filter is off; a refused run leaves it on.
        QCOMPARE(filtrada, chamada.isEmpty());
        if (mensagem.isEmpty())
            QVERIFY(prompts.alertas.isEmpty());
        else
            QVERIFY2(prompts.ultimo().contains(mensagem), qPrintable(prompts.ultimo()));
    }

    // Choosing a department locks the employee lookup, and the other way round.
    void faltasPorDepartamentoLookups()
    {
        NaJanelaModal<TFRelFaltasPorDepartamento>([&](TFRelFaltasPorDepartamento *j) {
            QVERIFY(j);
            // Chooses VENDAS and calls the exit handler directly, without moving the focus.
            j->lcbDepartamento->setCurrentIndex(j->lcbDepartamento->findText("VENDAS"));
            j->lcbDepartamentoExit();
            QVERIFY(!j->lcbListaFuncionario->isEnabled());
            // The item whose data is 0 unlocks the employee lookup again.
            j->lcbDepartamento->setCurrentIndex(j->lcbDepartamento->findData(0));
            j->lcbDepartamentoExit();
            QVERIFY(j->lcbListaFuncionario->isEnabled());
            // Choosing ANA in turn locks the department lookup.
            j->lcbListaFuncionario->setCurrentIndex(j->lcbListaFuncionario->findText("ANA"));
            j->lcbListaFuncionarioExit();
            QVERIFY(!j->lcbDepartamento->isEnabled());
            j->reject();
        });
        chamaFaltaDepartamento();
    }
};

// Builds the application and runs every private slot. The moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(TstRelatoriosJanelas)
#include "tst_relatoriosjanelas.moc"
