/*
 * Drives the program's modal windows (alerts, the loading window, the value prompt and the column
 * editor) from inside their own event loops. Before each blocking call, a test schedules its
 * actions on a zero-delay timer so they run once the modal window is up, and schedules a later
 * timer that closes anything a failed step left open. The alert rows try every kind against Enter,
 * Esc, button clicks, a click on the text, Alt+F4 and close(), then check the answer and whether
 * the alert closed. Other tests cover captions, sizing, copying to the clipboard, the prompt's
 * filtering and minimum length, and hiding keypad panels.
 */
#include "core/ui/alerta.h"
#include "core/ui/interfacegrafica.h"
#include "core/ui/carregando.h"
#include "core/ui/editarlista.h"
#include "core/ui/obtercampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs acao against the modal window as soon as the modal loop has started.
void quandoAbrir(std::function<void(QWidget *)> acao)
{
    // A zero-delay timer fires only once an event loop runs, here the modal loop of the call made
    // right after. acao is captured by value because the timer fires after quandoAbrir has
    // returned.
    QTimer::singleShot(0, [acao] {
        QWidget *w = QApplication::activeModalWidget();
        // QVERIFY inside the lambda returns only from the lambda, so a failure is recorded without
        // stopping the test function; fecharSobras then frees the blocked call.
        QVERIFY2(w, "no modal window open");
        acao(w);
    });
}

// Closes whatever modal window is still open so a failed step cannot hang the test.
void fecharSobras()
{
    // Closing one modal window can expose another beneath it, hence the loop. It stops at a modal
    // widget that is neither an alert nor a dialog, because the loop could not close it and would
    // spin forever.
    QTimer::singleShot(200, [] {
        while (QWidget *w = QApplication::activeModalWidget()) {
            if (auto *a = qobject_cast<TFAlerta *>(w))
                a->Fechar();
            else if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
            else
                break;
        }
    });
}

}

class TstDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepararInterfaceGrafica(); }

    void alertKindsAndKeys_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<bool>("fecha");

        // Five alert kinds; each one expands into the rows below.
        const QList<QPair<const char *, TTipoAlerta>> tipos = {
            {"ConfirmaCancela", TAConfirmaCancela}, {"SimNao", TASimNao}, {"NaoSim", TANaoSim},
            {"Personalizado", TAPersonalizado}, {"PressioneESC", TAPressioneESC}};
        for (const auto &[nome, tipo] : tipos) {
            // PressioneESC has no buttons, so it gets no Enter or button-click rows, and a click
            // on its text closes it (fecha is !botoes); for the other kinds a text click leaves
            // the alert open.
            const bool botoes = tipo != TAPressioneESC;
            // Enter presses the focused button: "Não" for TANaoSim, the confirming one otherwise.
            if (botoes)
                QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" Enter")))
                    << int(tipo) << "enter" << (tipo != TANaoSim) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" Esc"))) << int(tipo) << "esc" << false << true;
            if (botoes) {
                QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" confirm click"))) << int(tipo) << "confirmar" << true << true;
                QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" cancel click"))) << int(tipo) << "cancelar" << false << true;
            }
            QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" text click"))) << int(tipo) << "clicktexto" << false << !botoes;
            // For every kind, Alt+F4 and close() must leave the alert open; Fechar then closes it
            // and the answer is false.
            QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" Alt+F4"))) << int(tipo) << "altf4" << false << false;
            QTest::newRow(qPrintable(QString::fromLatin1(nome) + QStringLiteral(" window close"))) << int(tipo) << "close" << false << false;
        }
    }
    void alertKindsAndKeys()
    {
        QFETCH(int, tipo);
        QFETCH(QString, acao);
        QFETCH(bool, resposta);
        QFETCH(bool, fecha);

        bool aindaAberta = false;
        quandoAbrir([&](QWidget *w) {
            auto *a = qobject_cast<TFAlerta *>(w);
            QVERIFY(a);
            if (acao == QLatin1String("enter"))
                QTest::keyClick(a->focusWidget() ? a->focusWidget() : a, Qt::Key_Return);
            else if (acao == QLatin1String("esc"))
                QTest::keyClick(a, Qt::Key_Escape);
            else if (acao == QLatin1String("confirmar"))
                QTest::mouseClick(a->BtnConfirmar, Qt::LeftButton);
            else if (acao == QLatin1String("cancelar"))
                QTest::mouseClick(a->BtnCancelar, Qt::LeftButton);
            else if (acao == QLatin1String("clicktexto"))
                QTest::mouseClick(a->texto, Qt::LeftButton);
            else if (acao == QLatin1String("altf4"))
                QTest::keyClick(a, Qt::Key_F4, Qt::AltModifier);
            else if (acao == QLatin1String("close"))
                a->close();
            // Visibility is read right after the action. An alert still open is closed with Fechar
            // so MostrarAlerta can return and the row can compare.
            aindaAberta = a->isVisible();
            if (aindaAberta)
                a->Fechar();
        });
        fecharSobras();
        // MostrarAlerta blocks until the alert closes; the "Gravar"/"Voltar" captions show only
        // for TAPersonalizado, as the next test checks.
        const bool r = MostrarAlerta(QStringLiteral("Confirma?"), TTipoAlerta(tipo), QStringLiteral("Gravar"),
                                     QStringLiteral("Voltar"));
        QCOMPARE(r, resposta);
        QCOMPARE(!aindaAberta, fecha);
    }

    void captionsPerKind_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QString>("cancelar");
        QTest::addColumn<bool>("botoes");
        QTest::newRow("ConfirmaCancela") << int(TAConfirmaCancela) << "Confirmar" << "Cancelar" << true;
        QTest::newRow("SimNao") << int(TASimNao) << "Sim" << "Não" << true;
        // SimNao and NaoSim share their captions; only the button Enter presses differs.
        QTest::newRow("NaoSim") << int(TANaoSim) << "Sim" << "Não" << true;
        QTest::newRow("Personalizado") << int(TAPersonalizado) << "Gravar" << "Voltar" << true;
        QTest::newRow("PressioneESC") << int(TAPressioneESC) << "" << "" << false;
    }
    void captionsPerKind()
    {
        QFETCH(int, tipo);
        QFETCH(QString, confirmar);
        QFETCH(QString, cancelar);
        QFETCH(bool, botoes);
        quandoAbrir([&](QWidget *w) {
            auto *a = qobject_cast<TFAlerta *>(w);
            // The button panel and Label2 are shown in turn: buttons for every kind but
            // PressioneESC, the fixed "Pressione ESC" text for that one.
            QCOMPARE(a->GridPanel1->isVisible(), botoes);
            QCOMPARE(a->Label2->isVisible(), !botoes);
            if (botoes) {
                QCOMPARE(a->BtnConfirmar->text(), confirmar);
                QCOMPARE(a->BtnCancelar->text(), cancelar);
            } else {
                QCOMPARE(a->Label2->text(), QStringLiteral("Pressione ESC ou Click Aqui Para Continuar"));
            }
            a->Fechar();
        });
        fecharSobras();
        MostrarAlerta(QStringLiteral("x"), TTipoAlerta(tipo), QStringLiteral("Gravar"), QStringLiteral("Voltar"));
    }

    void sizeFollowsText()
    {
        QSize curto, longo;
        const int metadeTela = QGuiApplication::primaryScreen()->geometry().width() / 2;
        quandoAbrir([&](QWidget *w) { curto = w->size(); static_cast<TFAlerta *>(w)->Fechar(); });
        MostrarAlerta(QStringLiteral("Ok"), TAPressioneESC);
        quandoAbrir([&](QWidget *w) { longo = w->size(); static_cast<TFAlerta *>(w)->Fechar(); });
        MostrarAlerta(QString(QStringLiteral("palavra ")).repeated(200), TAPressioneESC);
        // A one-word text gives a fixed 406 by 136.
        QCOMPARE(curto, QSize(406, 136));
        QVERIFY(longo.height() > 136);
        QVERIFY(longo.width() <= metadeTela + 16);
    }

    void ctrlCCopiesText()
    {
        quandoAbrir([&](QWidget *w) {
            // Ctrl+C on the alert itself must put its whole text on the clipboard.
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
            static_cast<TFAlerta *>(w)->Fechar();
        });
        MostrarAlerta(QStringLiteral("texto copiável"), TAPressioneESC);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("texto copiável"));
    }

    void loadingWindow()
    {
        // Ending with no window open must neither create one nor fail.
        Carregando(TCFim); // no window: created and freed silently
        QVERIFY(!JanelaCarregando());
        TextoCarregando(QStringLiteral("nada")); // no window: nothing happens
        Carregando(TCInicio);
        QVERIFY(JanelaCarregando());
        QCOMPARE(JanelaCarregando()->Label1->text(), QStringLiteral("Processando..."));
        TextoCarregando(QStringLiteral("Importando 10 de 20"));
        QCOMPARE(JanelaCarregando()->Label1->text(), QStringLiteral("Importando 10 de 20"));
        // An empty text keeps the previous label instead of clearing it.
        TextoCarregando(QString());
        QCOMPARE(JanelaCarregando()->Label1->text(), QStringLiteral("Importando 10 de 20"));
        Carregando(TCFim);
        QVERIFY(!JanelaCarregando());
    }

    void valuePromptStart_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<bool>("oculto");
        // Initial display per kind: an empty integer shows "0", a double shows two decimals with a
        // comma (12,5 becomes 12,50), and a password starts empty and hidden.
        QTest::newRow("integer empty") << int(tcInteger) << "" << "0" << false;
        QTest::newRow("double zero") << int(tcDouble) << "0" << "0,00" << false;
        QTest::newRow("double value") << int(tcDouble) << "12,5" << "12,50" << false;
        QTest::newRow("string") << int(tcString) << "abc" << "abc" << false;
        QTest::newRow("password hidden") << int(tcSenha) << "segredo" << "" << true;
    }
    void valuePromptStart()
    {
        QFETCH(int, operacao);
        QFETCH(QString, valor);
        QFETCH(QString, inicial);
        QFETCH(bool, oculto);
        quandoAbrir([&](QWidget *w) {
            auto *d = qobject_cast<TFObterCampo *>(w);
            QVERIFY(d);
            QCOMPARE(d->Edit1->text(), inicial);
            QCOMPARE(d->Edit1->echoMode() == QLineEdit::Password, oculto);
            QVERIFY(!d->pnTeclado->isVisible());
            // Rejecting makes ObterValorCampo return false and empty the caller's string, even
            // though it came in filled.
            d->reject();
        });
        fecharSobras();
        QString v = valor;
        QVERIFY(!ObterValorCampo(QStringLiteral("Valor"), QStringLiteral("Informe"), v, 0, 0, TCOperacaoCampo(operacao)));
        QVERIFY(v.isEmpty()); // cancel empties the caller's value
    }

    void valuePromptKeys_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        // Typed characters go after the initial text, because the cursor is moved to its end.
        // Integer drops 'a' and ',' and gives "0"+"123"; double drops 'x' but keeps the comma and
        // gives "0,00"+"1,5"; a maximum of 4 cuts "abcde" to "abcd".
        QTest::newRow("integer keeps digits") << int(tcInteger) << 0 << "1a2,3" << "0123";
        QTest::newRow("double keeps digits and comma") << int(tcDouble) << 0 << "x1,5" << "0,001,5";
        QTest::newRow("max length 4") << int(tcString) << 4 << "abcde" << "abcd";
    }
    void valuePromptKeys()
    {
        QFETCH(int, operacao);
        QFETCH(int, maximo);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        quandoAbrir([&](QWidget *w) {
            auto *d = qobject_cast<TFObterCampo *>(w);
            d->Edit1->setCursorPosition(d->Edit1->text().size());
            QTest::keyClicks(d->Edit1, digitado);
            QTest::mouseClick(d->btnConfirmar, Qt::LeftButton);
        });
        fecharSobras();
        QString v;
        QVERIFY(ObterValorCampo(QStringLiteral("Valor"), QStringLiteral("Informe"), v, maximo, 0, TCOperacaoCampo(operacao)));
        QCOMPARE(v, esperado);
    }

    void valuePromptMinimumLength()
    {
        QStringList mensagens;
        // The responder records each alert text and answers false, so the too-short message is
        // captured without a second modal loop.
        DefinirRespondedorAlerta([&](const QString &t, TTipoAlerta, const QString &, const QString &) -> std::optional<bool> {
            mensagens << t;
            return false;
        });
        bool continuouAberta = false;
        quandoAbrir([&](QWidget *w) {
            auto *d = qobject_cast<TFObterCampo *>(w);
            // Ten digits against a minimum of 11: the first confirm is refused with one message
            // and the prompt stays open; one more digit makes 11 and the second confirm succeeds.
            QTest::keyClicks(d->Edit1, QStringLiteral("1234567890"));
            QTest::mouseClick(d->btnConfirmar, Qt::LeftButton);
            continuouAberta = d->isVisible();
            QTest::keyClicks(d->Edit1, QStringLiteral("1"));
            QTest::mouseClick(d->btnConfirmar, Qt::LeftButton);
        });
        fecharSobras();
        QString v;
        const bool ok = ObterValorCampo(QStringLiteral("CPF"), QStringLiteral("Informe o CPF"), v, 0, 11, tcString);
        // The responder is cleared before any QVERIFY, so a failing check cannot leave it
        // installed for later tests.
        DefinirRespondedorAlerta({});
        QVERIFY(continuouAberta);
        QCOMPARE(mensagens, QStringList{QStringLiteral("O Tamanho Mínimo para este campo e: 11")});
        QVERIFY(ok);
        QCOMPARE(v, QStringLiteral("12345678901"));
    }

    // Only the child named pnTeclado is hidden. With false the form loses its height plus 3 (50+3,
    // so 347); with true it loses its width plus 3 (100+3, so 297).
    void hidePanels()
    {
        QWidget form;
        form.resize(400, 400);
        auto *teclado = new QWidget(&form);
        teclado->setObjectName(QStringLiteral("pnTeclado"));
        teclado->setGeometry(0, 200, 100, 50);
        auto *outro = new QWidget(&form);
        outro->setObjectName(QStringLiteral("pnOutro"));
        form.show();
        EsconderPaineis(&form, false);
        QVERIFY(!teclado->isVisible());
        QVERIFY(outro->isVisible());
        QCOMPARE(form.height(), 400 - 53);
        teclado->show();
        EsconderPaineis(&form, true);
        QCOMPARE(form.width(), 400 - 103);
    }

    void columnChooser()
    {
        TFEditarLista w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Alterar Coluna"));
        // exec blocks, so the click is scheduled first; clicking btnLimparXXX sets Restaurar and
        // ends the dialog.
        QTimer::singleShot(0, [&] { QTest::mouseClick(w.btnLimparXXX, Qt::LeftButton); });
        w.exec();
        QVERIFY(w.Restaurar);
        // Restaurar is reset by hand so the second exec's check cannot pass on the first one's
        // value.
        w.Restaurar = false;
        QTimer::singleShot(0, [&] {
            // The font field keeps only digits, so "1a2" becomes "12"; Return closes the dialog
            // without setting Restaurar.
            QTest::keyClicks(w.EdtFonte, QStringLiteral("1a2"));
            QTest::keyClick(w.EdtFonte, Qt::Key_Return);
        });
        w.exec();
        QVERIFY(!w.Restaurar);
        QCOMPARE(w.EdtFonte->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
