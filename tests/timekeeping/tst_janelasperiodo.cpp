/*
 * Qt Test checks on the period windows, each built on the same registry database: initTestCase
 * fills the temporary home and database once through the fixture, and init runs before every row.
 * Each test builds the module for the row's window from m_banco.db(), calls CriarDM on it, and
 * then opens the list, search, register or entry window over that module. Keys and clicks are sent
 * to the shown widgets. Widths, focus and visibility are read back from them. A PromptRecorder
 * lives for the whole body of each test, so any question a window raises meanwhile goes to it.
 */
#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/feriascoletiva.h"
#include "timekeeping/cadastros/listarep_banco_de_horas.h"
#include "timekeeping/cadastros/listarep_escalonamento.h"
#include "timekeeping/cadastros/listarep_falta_justificada.h"
#include "timekeeping/cadastros/listarep_ferias.h"
#include "timekeeping/cadastros/multfaltasjustificadas.h"
#include "timekeeping/cadastros/parametrorev.h"
#include "timekeeping/cadastros/rep_banco_de_horas.h"
#include "timekeeping/cadastros/rep_escalonamento.h"
#include "timekeeping/cadastros/rep_falta_justificada.h"
#include "timekeeping/cadastros/rep_ferias.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequence>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The windows over an employee's period as a clerk walks them: "Sair" of the lists whose F9
// filters has a key of its own, shown in its hint; Enter walks the fields of the windows that
// enter one period for many employees; dates and names show whole.
class TstJanelasPeriodo : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // The database the fixture fills; each test takes its connection from db() rather than keeping
    // one.
    BancoProgramaTeste m_banco;
    // Used by textosInteiros to add an employee and a schedule while the test runs.
    PontoFixture f;

private slots:
    void initTestCase() { PrepararCadastrosPonto(m_home, m_banco, f); }
    void init() { PRX_REQUIRE_DB(); }

    // One row per list window; the row's text is also the value the test matches exactly, and any
    // text that is not among the first three falls into the rotation list branch.
    void sairTemTecla_data()
    {
        QTest::addColumn<QString>("lista");
        // fromUtf8 below, so "Férias" equals the u"Férias" literal the test compares with.
        for (const char *l : {"Faltas Justificadas", "Férias", "Banco de Horas", "Escala de Revezamento"})
            QTest::newRow(l) << QString::fromUtf8(l);
    }
    void sairTemTecla()
    {
        QFETCH(QString, lista);
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        // Declared before janela so that janela, which takes the module by reference, is destroyed
        // first.
        std::unique_ptr<TModuloCadastro> modulo;
        std::unique_ptr<TFListaPadrao> janela;
        if (lista == u"Faltas Justificadas") {
            // A raw pointer is kept beside the owning unique_ptr so CriarDM can run and the
            // concrete module can be handed to the list's constructor.
            auto *m = new TModuloFaltaJustificada(JanelasFaltaJustificada(), db);
            modulo.reset(m);
            m->CriarDM();
            janela = std::make_unique<TFListaREP_Falta_Justificada>(*m);
        } else if (lista == u"Férias") {
            auto *m = new TModuloFerias(JanelasFerias(), db);
            modulo.reset(m);
            m->CriarDM();
            janela = std::make_unique<TFListaREP_Ferias>(*m);
        } else if (lista == u"Banco de Horas") {
            auto *m = new TModuloBancoDeHoras(JanelasBancoDeHoras(), db);
            modulo.reset(m);
            m->CriarDM();
            janela = std::make_unique<TFListaREP_Banco_de_Horas>(*m);
        } else {
            auto *m = new TModuloEscalonamento(JanelasEscalonamento(), db);
            modulo.reset(m);
            m->CriarDM();
            janela = std::make_unique<TFListaREP_Escalonamento>(*m);
        }
        // Shown first: the visibility checks after the key clicks need a visible window to start
        // from.
        janela->show();
        const QString dica = janela->BtnSair->toolTip();
        // F9 filters, so the exit hint must name some other key.
        QVERIFY2(!dica.isEmpty() && dica != u"F9", qPrintable(dica));
        QTest::keyClick(janela.get(), Qt::Key_F9); // filters: the list stays
        QVERIFY(janela->isVisible());
        // The hint text is parsed as a key sequence and must hold exactly one combination, whose
        // key and modifiers are then sent.
        const QKeySequence tecla(dica);
        QCOMPARE(tecla.count(), 1);
        QTest::keyClick(janela.get(), tecla[0].key(), tecla[0].keyboardModifiers());
        QVERIFY(!janela->isVisible());
    }

    // The searches' dates and the vacation register's employee show whole.
    void textosInteiros_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo"); // a grid column, or the register's control
        QTest::newRow("Pesquisa Banco de Horas") << "banco" << "data";
        QTest::newRow("Pesquisa Férias") << "ferias" << "data";
        QTest::newRow("Pesquisa Escalonamento") << "escala" << "data";
        QTest::newRow("Cadastro Férias") << "cadastroferias" << "edtcodrepfuncionario";
    }
    void textosInteiros()
    {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        std::unique_ptr<TModuloCadastro> modulo;
        // "cadastroferias" falls to the else branch too, so both vacation rows use TModuloFerias.
        if (janela == u"banco")
            modulo = std::make_unique<TModuloBancoDeHoras>(JanelasBancoDeHoras(), db);
        else if (janela == u"escala")
            modulo = std::make_unique<TModuloEscalonamento>(JanelasEscalonamento(), db);
        else
            modulo = std::make_unique<TModuloFerias>(JanelasFerias(), db);
        modulo->CriarDM();
        if (janela == u"cadastroferias") {
            const QString nome = QStringLiteral("MARIA APARECIDA DOS SANTOS LIMA");
            // The long name is the text the employee box of the register must fit.
            f.funcionario(nome, "12121212121", f.horario("TEXTOS", "08:00", "17:00", "23:59"));
            int largura = 0, texto = 0;
            // The handler is set before Novo, which opens the register as a modal dialog. A failed
            // QVERIFY inside the lambda returns only from the lambda, so the width check itself is
            // made after Novo returns.
            NaJanelaModal<QDialog>([&](QDialog *j) {
                QVERIFY(j);
                auto *combo = j->findChild<QComboBox *>(campo);
                QVERIFY(combo);
                QStyleOptionComboBox opcao;
                opcao.initFrom(combo);
                // Only the edit field's rectangle is measured, since the arrow button takes part
                // of the combo's width.
                largura = combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, combo).width();
                texto = combo->fontMetrics().horizontalAdvance(nome);
                QTest::keyClick(j, Qt::Key_F10);
            });
            modulo->Novo(nullptr);
            QVERIFY2(largura >= texto, qPrintable(QStringLiteral("%1 < %2").arg(largura).arg(texto)));
            return;
        }
        // The search dialog is owned here and deleted at the end of the row.
        std::unique_ptr<QDialog> pesquisa(modulo->Janelas().CriarPesquisa(*modulo));
        QVERIFY(pesquisa);
        pesquisa->show();
        auto *grade = pesquisa->findChild<TDBGridC *>();
        QVERIFY(grade);
        // If the field appears more than once, the last visible match wins; -1 remains when there
        // is none, and the next check fails on it.
        int coluna = -1;
        for (int v = 0; v < grade->visibleColumnCount(); ++v)
            if (grade->visibleColumn(v)->FieldName == campo)
                coluna = v;
        QVERIFY(coluna >= 0);
        // The column must fit a full dd/MM/yyyy date plus an 8-pixel margin.
        QVERIFY2(grade->columnWidth(coluna) >= grade->fontMetrics().horizontalAdvance(QStringLiteral("31/12/2026")) + 8,
                 qPrintable(QString::number(grade->columnWidth(coluna))));
        pesquisa->close();
    }

    void enterComoTab_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QStringList>("campos"); // the first focused, then each Enter's
        QTest::newRow("Múltiplas Faltas Justificadas")
            << "faltas" << QStringList{"edtDuracao", "dtpInicial", "dtpFinal", "edtHoraAbonar", "edtHoraNoturnaAbonar"};
        QTest::newRow("Férias Coletiva") << "ferias" << QStringList{"dtpInicial", "dtpFinal", "edtPesquisa"};
        QTest::newRow("Parâmetro") << "escala" << QStringList{"edtDiasTrabalhar", "edtDiasFolga", "dtpInicial", "dtpFinal"};
    }
    void enterComoTab()
    {
        QFETCH(QString, janela);
        QFETCH(QStringList, campos);
        PromptRecorder prompts;
        const QSqlDatabase db = m_banco.db();
        // All three modules are built on every row, though only one is used. They are declared
        // before w, so the window is destroyed before them.
        TModuloFaltaJustificada faltas(JanelasFaltaJustificada(), db);
        TModuloFerias ferias(JanelasFerias(), db);
        TModuloEscalonamento escala(JanelasEscalonamento(), db);
        std::unique_ptr<QWidget> w;
        if (janela == u"faltas")
            w = std::make_unique<TFMultFaltasJustificadas>(faltas);
        else if (janela == u"ferias")
            w = std::make_unique<TFFeriasColetiva>(ferias);
        else
            w = std::make_unique<TFParametroRev>(escala);
        w->show();
        auto *primeiro = w->findChild<QLineEdit *>(campos.first());
        QVERIFY(primeiro);
        // Focus is given to the first field, as a Tab press would give it.
        primeiro->setFocus(Qt::TabFocusReason);
        for (const QString &proximo : campos.mid(1)) {
            // Return is sent to whatever holds focus, and focus must move on to the next named
            // field. A null focus widget compares as an empty name, so the check fails instead of
            // crashing.
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), proximo);
        }
        // The employees' ticking list keeps Enter: it confirms, as on every pick list.
        if (auto *grade = w->findChild<TDBGridC *>(QStringLiteral("DGListaCampo"))) {
            auto *confirmar = w->findChild<QAbstractButton *>(QStringLiteral("BtnConfirmar"));
            QVERIFY(confirmar);
            int cliques = 0;
            connect(confirmar, &QAbstractButton::clicked, this, [&cliques] { ++cliques; });
            grade->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grade, Qt::Key_Return);
            QCOMPARE(cliques, 1);
        }
        w->close();
    }
};

// QTEST_MAIN builds the application object the windows need.
QTEST_MAIN(TstJanelasPeriodo)
#include "tst_janelasperiodo.moc"
