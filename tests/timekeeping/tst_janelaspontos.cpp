#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "common/textosrelatorio.h"
#include "core/dados/conexao.h"
#include "core/relatorio/documento.h"
#include "gradeteste.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/janelas/lancadores.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/relpontopordia.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// What a clerk meets choosing employees in the punch window and in "Pontos Por Dia": the
// question before a rebuild, asked once for each employee and naming him; the employee box
// that its own opening click cannot change.
class TstJanelasPontos : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    PontoFixture f;
    QList<rel::Documento> m_vistos;
    const QDate m_seg{2026, 3, 9};
    int m_alfa = 0, m_beta = 0, m_gama = 0;

    // The punch window on Monday to Wednesday, on the first employee, his days already built.
    void abrir(TFListaREP_Gerenciamento_Ponto &janela)
    {
        janela.show();
        EscreverEditData(janela.dtpInicial, m_seg);
        EscreverEditData(janela.dtpFinal, m_seg.addDays(2));
        PromptRecorder prompts;
        janela.DBLookupComboBox1->setKeyValue(m_alfa);
    }

private slots:
    void initTestCase()
    {
        const int comercial = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!comercial)
            return;
        m_alfa = f.funcionario("ALFA", "10000000001", comercial);
        m_beta = f.funcionario("BETA", "10000000002", comercial);
        m_gama = f.funcionario("GAMA", "10000000003", comercial);
        // Their days exist: showing them again asks before rebuilding.
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        PromptRecorder prompts;
        m.OrganizarPontosFuncionarios(m_seg, m_seg.addDays(6), {m_alfa, m_beta, m_gama}, "Relatorio", false);
        DefinirVisualizadorRelatorios([this](const rel::Documento &d, QWidget *) { m_vistos << d; });
        RegistrarRelatoriosPonto();
    }
    void init()
    {
        PRX_REQUIRE_DB();
        m_vistos.clear();
    }

    // The next or previous employee, by the arrows or the footer's buttons, is displayed once:
    // one question, naming him; at the end of the list the same employee is shown again.
    void anteriorProximo_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("proximo");
        QTest::newRow("seta próximo") << "PngBitBtn2" << true;
        QTest::newRow("seta anterior") << "PngBitBtn1" << false;
        QTest::newRow("rodapé próximo") << "BtnProximo" << true;
        QTest::newRow("rodapé anterior") << "BtnAnterior" << false;
    }
    void anteriorProximo()
    {
        QFETCH(QString, botao);
        QFETCH(bool, proximo);
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        TFListaREP_Gerenciamento_Ponto janela(m);
        abrir(janela);
        if (!proximo) {
            PromptRecorder prompts;
            janela.DBLookupComboBox1->setKeyValue(m_gama);
        }
        auto *b = janela.findChild<QAbstractButton *>(botao);
        QVERIFY(b && b->isVisible() && b->isEnabled());
        PromptRecorder prompts;
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos de BETA?"});
        QCOMPARE(janela.Funcionario(), m_beta);
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 3);
        // At the end of the list: the same employee, displayed again, asked once.
        prompts.limpar();
        janela.findChild<QAbstractButton *>(botao)->click();
        prompts.limpar();
        janela.findChild<QAbstractButton *>(botao)->click();
        QCOMPARE(prompts.textos(),
                 QStringList{proximo ? "Deseja Recalcular os Pontos de GAMA?" : "Deseja Recalcular os Pontos de ALFA?"});
        QCOMPARE(janela.Funcionario(), proximo ? m_gama : m_alfa);
    }

    // "Semanal" of "Pontos Por Dia" asks for each ticked employee whose days exist, naming him,
    // and rebuilds only those answered yes.
    void pontosPorDiaSemanal()
    {
        const QString antes = QStringLiteral("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto "
                                             "where codrepfuncionario = %1");
        const int alfa = f.scalar(antes.arg(m_alfa)).toInt(), gama = f.scalar(antes.arg(m_gama)).toInt();
        PromptRecorder prompts;
        prompts.respostas = {true, false};
        NaJanelaModal<TFRelPontoPorDia>([&](TFRelPontoPorDia *j) {
            QVERIFY(j);
            j->PageControl1->setCurrentIndex(1);
            MarcarTodosFuncionarios(false);
            MarcarNaGrade(j->DGListaCampo, "ALFA");
            MarcarNaGrade(j->DGListaCampo, "GAMA");
            j->DateEdit1->setText(m_seg.toString("dd/MM/yyyy"));
            j->DateEdit2->setText(m_seg.addDays(2).toString("dd/MM/yyyy"));
            QTest::keyClick(j, Qt::Key_F9);
            j->reject();
        });
        ChamaPontosDia();
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Recalcular os Pontos de ALFA?", "Deseja Recalcular os Pontos de GAMA?"}));
        QVERIFY(f.scalar(antes.arg(m_alfa)).toInt() > alfa);
        QCOMPARE(f.scalar(antes.arg(m_gama)).toInt(), gama);
        QCOMPARE(m_vistos.size(), 1);
    }

    // A disregarded punch is no punch of "Pontos Por Dia": a day whose only punch it is prints
    // as a day without punches, as the time sheet counts it absent; among others it is left out.
    void pontosPorDiaSemDesconsiderados()
    {
        const int delta = f.funcionario("DELTA", "10000000004", f.scalar("select min(codrephorario) from rephorario").toInt());
        f.ponto("10000000004", m_seg, "08:00", "D", delta);
        f.ponto("10000000004", m_seg.addDays(1), "07:55", "D", delta);
        f.ponto("10000000004", m_seg.addDays(1), "08:00", "B", delta);
        f.ponto("10000000004", m_seg.addDays(1), "12:00", "B", delta);
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFRelPontoPorDia>([&](TFRelPontoPorDia *j) {
            QVERIFY(j);
            MarcarTodosFuncionarios(false);
            MarcarNaGrade(j->DGListaCampo, "DELTA");
            j->dtpInicial->setText(m_seg.toString("dd/MM/yyyy"));
            QTest::keyClick(j, Qt::Key_F9);
            j->PageControl1->setCurrentIndex(1);
            j->DateEdit1->setText(m_seg.toString("dd/MM/yyyy"));
            j->DateEdit2->setText(m_seg.addDays(1).toString("dd/MM/yyyy"));
            QTest::keyClick(j, Qt::Key_F9);
            j->reject();
        });
        ChamaPontosDia();
        QCOMPARE(m_vistos.size(), 2);
        QCOMPARE(f.pontos(delta, m_seg), QString("08:00/D")); // the grid still shows it, marked
        QCOMPARE(Textos(m_vistos[0], "pontos"), QStringList{"FUNCIONÁRIO NÃO POSSUI PONTOS"});
        QCOMPARE(Textos(m_vistos[1], "pontos"), QStringList({"FUNCIONÁRIO NÃO POSSUI PONTOS", "08:00 12:00"}));
    }

    // The employee box opens its list below itself: the click that opens it has no employee
    // under the pointer, and its release chooses nothing.
    void caixaDoFuncionario()
    {
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        TFListaREP_Gerenciamento_Ponto janela(m);
        abrir(janela);
        PromptRecorder prompts;
        janela.DBLookupComboBox1->setKeyValue(m_beta);
        prompts.limpar();
        TDBLookupComboBoxC *caixa = janela.DBLookupComboBox1;
        const QPoint ponto = caixa->rect().center();
        const QPoint global = caixa->mapToGlobal(ponto);
        QTest::mousePress(caixa, Qt::LeftButton, {}, ponto);
        QAbstractItemView *lista = caixa->view();
        QVERIFY(lista->isVisible());
        QWidget *popup = lista->window();
        QVERIFY(!popup->geometry().contains(global));
        QVERIFY(!lista->indexAt(lista->viewport()->mapFromGlobal(global)).isValid());
        // The whole names in sight.
        QVERIFY(lista->width() >= lista->sizeHintForColumn(caixa->modelColumn()));
        QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->mapFromGlobal(global));
        caixa->hidePopup();
        QCOMPARE(janela.Funcionario(), m_beta);
        QVERIFY(prompts.alertas.isEmpty());
    }

    // The footer's totals are those of the rows above them: while the next employee's days and
    // the question before their rebuild are on screen, the last one's figures are gone; once
    // his days are summed, they are his.
    void totaisSeguemAsLinhas()
    {
        f.exec("update repconfiguracao set gerenciarextrasefaltas = true");
        const auto desfazer = qScopeGuard([this] { f.exec("update repconfiguracao set gerenciarextrasefaltas = false"); });
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        TFListaREP_Gerenciamento_Ponto janela(m);
        abrir(janela);
        const auto totais = [&janela] {
            return QStringList{janela.EdtFaltas->text(), janela.EdtExtras->text(), janela.EdtTotal->text()};
        };
        QVERIFY(janela.EdtFaltas->isVisible());
        const QStringList alfa = totais();
        QVERIFY2(!alfa.join(QString()).isEmpty(), qPrintable(alfa.join('|')));
        PromptRecorder prompts;
        QStringList naPergunta;
        QString linhas;
        DefinirRespondedorAlerta([&](const QString &texto, TTipoAlerta, const QString &, const QString &) -> std::optional<bool> {
            prompts.alertas.append({texto, TASimNao});
            naPergunta = totais();
            linhas = m.QListaREP_Gerenciamento_Ponto()->value(QStringLiteral("nome")).toString();
            return false;
        });
        QTest::mouseClick(janela.PngBitBtn2, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos de BETA?"});
        QCOMPARE(linhas, QStringLiteral("BETA"));
        QCOMPARE(naPergunta, QStringList({QString(), QString(), QString()}));
        const std::optional<TTotaisPonto> beta = m.SomarFaltasExtras(m_seg, m_seg.addDays(2), m_beta);
        QVERIFY(beta);
        QCOMPARE(totais(), QStringList({beta->totalfalta, beta->totalextra, beta->total}));
        QVERIFY(!beta->total.isEmpty());
    }

    // "Exibir" while another station holds the employee's day records past the station's
    // lock_timeout: the program's words first, naming the employee and what to do, the
    // server's after them; the window stays usable.
    void exibirComOutraEstacaoNoFuncionario()
    {
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        TFListaREP_Gerenciamento_Ponto janela(m);
        abrir(janela);
        PromptRecorder prompts;
        {
            QSqlDatabase outra = m_banco.banco().abrirOutraConexao(QStringLiteral("outraEstacaoExibir"));
            QVERIFY(outra.transaction());
            ExecutarTeste(outra, QStringLiteral("select 1 from repgerenciamentodeponto where codrepfuncionario = %1 "
                                                "for update")
                                     .arg(m_alfa));
            // The station's own connection, as a role's lock_timeout would set it.
            ExecutarTeste(DefaultConnection(), QStringLiteral("set lock_timeout = '200ms'"));
            const auto desfazer = qScopeGuard([&] {
                ExecutarTeste(DefaultConnection(), QStringLiteral("reset lock_timeout"));
                outra.rollback();
                outra.close();
            });
            prompts.respostas = {true}; // rebuild his days
            QTest::mouseClick(janela.btnExibir, Qt::LeftButton);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outraEstacaoExibir"));
        const QStringList textos = prompts.textos();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.first(), QStringLiteral("Deseja Recalcular os Pontos de ALFA?"));
        QVERIFY2(textos.last().startsWith(QStringLiteral(
                     "Os pontos de ALFA de 09/03/2026 a 11/03/2026 não foram recalculados: outra estação de trabalho "
                     "está alterando os mesmos registros neste momento. Aguarde um momento e tente novamente.\n\n"
                     "Mensagem do servidor: canceling statement due to lock timeout")),
                 qPrintable(textos.last()));
        // The other station done, the same click rebuilds and shows his days.
        prompts.limpar();
        prompts.respostas = {true};
        QTest::mouseClick(janela.btnExibir, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos de ALFA?"});
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 3);
    }
};

QTEST_MAIN(TstJanelasPontos)
#include "tst_janelaspontos.moc"
