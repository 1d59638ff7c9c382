/*
 * Drives the initial-date dialog from the keyboard: digits are typed into its date field, focus
 * optionally moves to the cancel button, and Return is pressed on whatever holds focus. Each row
 * then checks the prompts raised, the dialog's Resposta and whether the window is still shown.
 */
#include "collection/datainicial.h"
#include "common/prompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// "Selecionar Data Inicial" from the keyboard: Enter answers as the button it stands for.
class TstDataInicial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enter_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("noCancelar");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QStringList>("perguntas");
        QTest::newRow("data") << "01032024" << false << "01/03/2024" << QStringList();
        QTest::newRow("vazia: todas as marcações") << "" << false << ""
                                                  << QStringList{"Data Não Informada, deseja baixar todas as marcações?"};
        // 31/02/2024 does not exist, so the dialog warns "Data Inválida!" and Resposta keeps its
        // initial "nao".
        QTest::newRow("data impossível fica") << "31022024" << false << "nao" << QStringList{"Data Inválida!"};
        // With focus on Cancelar, Return cancels: Resposta stays "nao" and the window closes.
        QTest::newRow("no Cancelar") << "01032024" << true << "nao" << QStringList();
    }
    void enter()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, noCancelar);
        QFETCH(QString, resposta);
        QFETCH(QStringList, perguntas);
        PromptRecorder prompts;
        prompts.padrao = true;
        // "nao" is the starting Resposta, the value kept whenever no date is accepted.
        TFDataInicial janela(QStringLiteral("nao"));
        janela.show();
        janela.activateWindow();
        // Key events reach the dialog only once it is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.DateEdit1->setFocus();
        QTest::keyClicks(janela.DateEdit1, digitado);
        if (noCancelar)
            janela.BtnCancelar->setFocus();
        // Return goes to the focused widget, so it acts as Cancelar or as the date field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prompts.textos(), perguntas);
        QCOMPARE(janela.Resposta, resposta);
        // Refused, the window stays for another date.
        QCOMPARE(janela.isVisible(), resposta == "nao" && !noCancelar);
    }
};

QTEST_MAIN(TstDataInicial)
#include "tst_datainicial.moc"
