/*
 * A Qt Test suite that drives two dialogs: the hours-and-minutes calculator and the date-range
 * picker. Each test builds a fresh dialog, fills its line edits, then presses buttons or sends
 * keys. It checks the result edits, the focus widget, the dialog's result and the messages
 * gathered by PromptRecorder. Tests that use the picker register a lambda under
 * Acoes::GerarAFDPeriodoNome to see whether the period routine ran, and remove it again at the
 * end. initTestCase runs once, before every other slot.
 */
#include "common/prompts.h"
#include "shell/acoes/acoes.h"
#include "shell/principal/calculadora.h"
#include "shell/principal/selecionardata.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

class TstCalculadora : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The list is read in order as hours 1, minutes 1, hours 2, minutes 2. QStringList::value
    // returns an empty string for an index past the end, so a shorter list leaves the later edits
    // empty.
    static void preencher(TFCalculadora &c, const QStringList &v)
    {
        c.edtHoras1->setText(v.value(0));
        c.edtMinutos1->setText(v.value(1));
        c.edtHoras2->setText(v.value(2));
        c.edtMinutos2->setText(v.value(3));
    }

private Q_SLOTS:
    // Points PRONTIVEX_HOME at the temporary directory before any dialog is built. QTemporaryDir
    // deletes that directory when the test object is destroyed.
    void initTestCase() { qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8()); }

    // Results are given in whole minutes. For example, 07:50 + 03:25 is 470 + 205 = 675 minutes,
    // shown as 11:15. Minutes over 59 are accepted: 1:150 + 0:59 = 60 + 150 + 59 = 269, shown as
    // 04:29. Hours are not capped at two digits: 100:30 + 20:30 gives 121:00.
    void calcular_data()
    {
        QTest::addColumn<QStringList>("entrada");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("horas");
        QTest::addColumn<QString>("minutos");
        QTest::newRow("07:50 + 03:25") << QStringList{"07", "50", "03", "25"} << "+" << "11" << "15";
        QTest::newRow("zeros") << QStringList{"0", "0", "0", "0"} << "+" << "00" << "00";
        QTest::newRow("45 + 30 min") << QStringList{"0", "45", "0", "30"} << "+" << "01" << "15";
        QTest::newRow("minutos acima de 120") << QStringList{"1", "150", "0", "59"} << "+" << "04" << "29";
        QTest::newRow("mais de 99 horas") << QStringList{"100", "30", "20", "30"} << "+" << "121" << "00";
        // Subtraction gives the size of the gap in either order. 08:10 - 05:30 and 05:30 - 08:10
        // both give 160 minutes, shown as 02:40.
        QTest::newRow("08:10 - 05:30") << QStringList{"08", "10", "05", "30"} << "-" << "02" << "40";
        QTest::newRow("05:30 - 08:10") << QStringList{"05", "30", "08", "10"} << "-" << "02" << "40";
        QTest::newRow("08:30 - 05:10") << QStringList{"08", "30", "05", "10"} << "-" << "03" << "20";
        QTest::newRow("05:10 - 05:30") << QStringList{"05", "10", "05", "30"} << "-" << "00" << "20";
        QTest::newRow("iguais") << QStringList{"12", "34", "12", "34"} << "-" << "00" << "00";
        QTest::newRow("120 horas") << QStringList{"130", "0", "10", "0"} << "-" << "120" << "00";
    }
    void calcular()
    {
        QFETCH(QStringList, entrada);
        QFETCH(QString, botao);
        QFETCH(QString, horas);
        QFETCH(QString, minutos);
        PromptRecorder prompts;
        TFCalculadora c;
        preencher(c, entrada);
        // The data rows pair "+" with Button1 and "-" with Button3.
        QTest::mouseClick(botao == QLatin1String("+") ? c.Button1 : c.Button3, Qt::LeftButton);
        QCOMPARE(c.edtResultadoH->text(), horas);
        QCOMPARE(c.edtResultadoM->text(), minutos);
        QVERIFY(prompts.alertas.isEmpty());
    }

    // An empty minute edit: addition does nothing, subtraction asks for every field.
    void camposVazios()
    {
        PromptRecorder prompts;
        TFCalculadora c;
        // This value is set in advance so the test can see that neither button wrote a result.
        c.edtResultadoH->setText(QStringLiteral("99"));
        preencher(c, {"07", "", "03", "25"});
        c.Button1->click();
        QCOMPARE(c.edtResultadoH->text(), QStringLiteral("99"));
        QVERIFY(prompts.alertas.isEmpty());
        c.Button3->click();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Informe Todos os Campos!")});
        QCOMPARE(c.edtResultadoH->text(), QStringLiteral("99"));
    }

    // A text that is not a number is reported and leaves the result alone.
    void textoInvalido()
    {
        PromptRecorder prompts;
        TFCalculadora c;
        c.edtResultadoH->setText(QStringLiteral("01"));
        c.edtResultadoM->setText(QStringLiteral("02"));
        // "7h" is not a number, so the sum must stop before it writes anything.
        preencher(c, {"7h", "10", "1", "0"});
        c.Button1->click();
        QCOMPARE(prompts.alertas.size(), 1);
        // The message quotes the offending text in single quotes.
        QVERIFY(prompts.ultimo().contains(QStringLiteral("'7h'")));
        QCOMPARE(c.edtResultadoH->text(), QStringLiteral("01"));
        QCOMPARE(c.edtResultadoM->text(), QStringLiteral("02"));
    }

    void apagar()
    {
        TFCalculadora c;
        preencher(c, {"1", "2", "3", "4"});
        c.edtResultadoH->setText(QStringLiteral("5"));
        c.edtResultadoM->setText(QStringLiteral("6"));
        // Button2 must empty every QLineEdit the dialog holds, the two result edits included.
        c.Button2->click();
        for (QLineEdit *e : c.findChildren<QLineEdit *>())
            QVERIFY(e->text().isEmpty());
    }

    // Enter walks the edits and then presses the first button; Esc closes.
    void calculadoraComEnter()
    {
        PromptRecorder prompts;
        TFCalculadora c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.edtHoras1->setFocus();
        // The first four strings fill the inputs, and Return after each one moves the focus on.
        // The two empty strings send only Return, to step past the two remaining edits and reach
        // Button1.
        for (const char *v : {"07", "50", "03", "25", "", ""}) {
            QTest::keyClicks(c.focusWidget(), QString::fromLatin1(v));
            QTest::keyClick(c.focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(c.focusWidget(), c.Button1);
        QTest::keyClick(c.focusWidget(), Qt::Key_Return);
        QCOMPARE(c.edtResultadoH->text(), QStringLiteral("11"));
        QCOMPARE(c.edtResultadoM->text(), QStringLiteral("15"));
        QTest::keyClick(c.focusWidget(), Qt::Key_Escape);
        QVERIFY(!c.isVisible());
        // Esc both hides the dialog and sets its result to Rejected.
        QCOMPARE(c.result(), int(QDialog::Rejected));
    }

    void selecionarDataTeclas_data()
    {
        QTest::addColumn<QList<int>>("teclas"); // after both dates are typed, Enter between them
        QTest::addColumn<int>("resultado");
        QTest::addColumn<bool>("gera");
        QTest::newRow("Enter to the button, Enter confirms") << QList<int>{Qt::Key_Return, Qt::Key_Return} << int(QDialog::Accepted) << true;
        // A result of -1 marks the row where no finished signal is expected.
        QTest::newRow("Enter stops on the button") << QList<int>{Qt::Key_Return} << -1 << false;
        QTest::newRow("F9 confirms") << QList<int>{Qt::Key_F9} << int(QDialog::Accepted) << true;
        QTest::newRow("F10 cancels") << QList<int>{Qt::Key_F10} << int(QDialog::Rejected) << false;
        QTest::newRow("Esc cancels") << QList<int>{Qt::Key_Escape} << int(QDialog::Rejected) << false;
    }
    void selecionarDataTeclas()
    {
        QFETCH(QList<int>, teclas);
        QFETCH(int, resultado);
        QFETCH(bool, gera);
        PromptRecorder prompts;
        bool gerado = false;
        Acoes::Registrar<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome, [&](const QDate &, const QDate &) { gerado = true; });
        TFSelecionarData d;
        QSignalSpy fim(&d, &QDialog::finished);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.edtDTInicial->setFocus();
        // The date edit takes digits only, and its mask supplies the slashes, so 01032025 reads as
        // 01/03/2025.
        QTest::keyClicks(d.edtDTInicial, QStringLiteral("01032025"));
        QTest::keyClick(d.edtDTInicial, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.edtDTFinal);
        QTest::keyClicks(d.edtDTFinal, QStringLiteral("31032025"));
        for (int t : teclas)
            QTest::keyClick(d.focusWidget(), Qt::Key(t));
        // With a single Return, the focus only moves to BtnConfirmar. The dialog stays open and
        // the routine does not run.
        if (resultado < 0) {
            QCOMPARE(d.focusWidget(), d.BtnConfirmar);
            QVERIFY(fim.isEmpty());
        } else {
            QCOMPARE(fim.size(), 1);
            // The first argument of QDialog::finished is the result code.
            QCOMPARE(fim.first().first().toInt(), resultado);
        }
        QCOMPARE(gerado, gera);
        QVERIFY(prompts.alertas.isEmpty());
        Acoes::Remover(Acoes::GerarAFDPeriodoNome);
    }

    // The date-range dialog: an empty or impossible date is refused with a message, a valid
    // period goes to the AFD routine; the dialog closes in both cases.
    // Both windows open in the middle of the desktop, not over the strip of the main window
    // that owns them (where they hid the tool buttons).
    void centradasNaTela()
    {
        // A 700-by-71 top-level widget at the screen's top-left corner becomes the parent of both
        // dialogs.
        QWidget faixa;
        faixa.setGeometry(0, 0, 700, 71);
        faixa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&faixa));
        const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
        TFCalculadora calc(&faixa);
        TFSelecionarData data(&faixa);
        for (QDialog *d : std::initializer_list<QDialog *>{&calc, &data}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            const QPoint meio = d->frameGeometry().center();
            // Allows up to 4 pixels of Manhattan distance from the screen centre. An offset of
            // (3,1) passes; (3,2) fails.
            QVERIFY2((meio - centro).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2").arg(meio.x()).arg(meio.y())));
            d->close();
        }
    }

    void selecionarData_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final_");
        QTest::addColumn<bool>("gera");
        QTest::newRow("vazias") << "" << "" << false;
        QTest::newRow("final vazia") << "01032025" << "" << false;
        // 31/02/2025 is an impossible date, so it must be refused like an empty date.
        QTest::newRow("impossivel") << "31022025" << "05032025" << false;
        QTest::newRow("periodo") << "01032025" << "31032025" << true;
    }
    void selecionarData()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final_);
        QFETCH(bool, gera);
        PromptRecorder prompts;
        QDate di, df;
        Acoes::Registrar<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome, [&](const QDate &a, const QDate &b) {
            di = a;
            df = b;
        });
        TFSelecionarData d;
        // Before any typing, the masked edit shows only the separators, padded with spaces.
        QCOMPARE(d.edtDTInicial->displayText(), QStringLiteral("  /  /    "));
        d.edtDTInicial->setFocus();
        QTest::keyClicks(d.edtDTInicial, inicial);
        QTest::keyClicks(d.edtDTFinal, final_);
        d.BtnConfirmar->click();
        // The dialog ends as Accepted for both refused and valid input.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        if (gera) {
            QCOMPARE(di, QDate(2025, 3, 1));
            QCOMPARE(df, QDate(2025, 3, 31));
            QVERIFY(prompts.alertas.isEmpty());
        } else {
            // di keeps its default, invalid QDate when the routine is never called.
            QVERIFY(!di.isValid());
            QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Informe uma Data Correta para Filtrar!")});
        }
        Acoes::Remover(Acoes::GerarAFDPeriodoNome);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCalculadora)
#include "tst_calculadora.moc"
