/*
 * Tests a window's key table by binding F9 to a button's handler, setting the button's state for
 * each row, sending the key to a field in the window or in a dialog over it, and counting how
 * often the handler ran. A second case binds F5 straight to a handler that fails, then checks that
 * the failure's text is the only prompt the PromptRecorder saw.
 */
#include "common/prompts.h"
#include "core/base/erros.h"
#include "core/ui/botaojanela.h"
#include "core/ui/janelabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The key table of a window: a key presses its button's handler (also while the button is
// disabled), only while the button is shown unless told otherwise, only as the named
// combination, and only for keys pressed in that window.
class TstComandosJanela : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The temporary directory is removed when the test object is destroyed, so anything the code
    // under test writes under PRONTIVEX_HOME goes away after the run.
    void initTestCase() { qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8()); }

    // Each row gives a case (the button's state, or where the key is typed), the modifiers sent
    // with F9, and the expected handler count. An empty case means a plain enabled, shown button.
    void teclas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<int>("acionamentos");
        QTest::newRow("F9 presses the button") << "" << 0 << 1;
        QTest::newRow("Ctrl+F9 is another key") << "" << int(Qt::ControlModifier) << 0;
        QTest::newRow("disabled button still runs its handler") << "desabilitado" << 0 << 1;
        QTest::newRow("hidden button: nothing") << "oculto" << 0 << 0;
        QTest::newRow("hidden button pressed anyway when told") << "oculto sempre" << 0 << 1;
        QTest::newRow("key typed in a dialog over the window") << "dialogo" << 0 << 0;
    }
    void teclas()
    {
        QFETCH(QString, caso);
        QFETCH(int, modificadores);
        QFETCH(int, acionamentos);
        PromptRecorder prompts;
        TJanelaBase janela(QStringLiteral("Teste"));
        auto *campo = new QLineEdit(&janela);
        QToolButton *botao = CriarBotaoJanela(&janela, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"),
                                              QStringLiteral("F9"), 0, 30, 57, 49);
        int vezes = 0;
        janela.Comandos->Ligar(botao, QStringLiteral("BtnConfirmarClick"), [&] { ++vezes; });
        // Only the "oculto sempre" row binds with MesmoOculto; every other row uses SoVisivel,
        // which is why "oculto" expects zero presses.
        janela.Comandos->Tecla(QKeyCombination(Qt::Key_F9), botao,
                               caso == QLatin1String("oculto sempre") ? TComandosJanela::MesmoOculto
                                                                      : TComandosJanela::SoVisivel);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // The state is set after the key is bound and the window shown, so the expected counts
        // hold only if the table reads the button's state when the key arrives.
        botao->setEnabled(caso != QLatin1String("desabilitado"));
        botao->setHidden(caso.startsWith(QLatin1String("oculto")));
        QWidget *alvo = campo;
        // The dialog exists in every row but is shown only for "dialogo"; F9 typed in its own
        // field must not reach the window's table.
        QDialog sobre(&janela);
        auto *outro = new QLineEdit(&sobre);
        if (caso == QLatin1String("dialogo")) {
            sobre.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sobre));
            alvo = outro;
        }
        alvo->setFocus();
        // The modifiers come from an int column and are cast back; Ctrl+F9 sends ControlModifier
        // and must not match the plain F9 binding.
        QTest::keyClick(alvo, Qt::Key_F9, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(vezes, acionamentos);
    }

    // A failing handler is logged and shown; the key goes no further.
    void falhaRegistrada()
    {
        PromptRecorder prompts;
        TJanelaBase janela(QStringLiteral("Teste"));
        janela.Comandos->Tecla(QKeyCombination(Qt::Key_F5), QStringLiteral("IniciaLista"),
                               [] { Falhar(QStringLiteral("sem conexão")); });
        janela.show();
        QTest::keyClick(&janela, Qt::Key_F5);
        // Exactly one prompt, carrying the failure's message, must be recorded.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("sem conexão")});
    }
};

QTEST_MAIN(TstComandosJanela)
#include "tst_comandosjanela.moc"
