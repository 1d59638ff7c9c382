/*
 * Checks that an exception thrown from the support-button handler of either register window is
 * written to the error log under the base window's name, together with its message, and is shown
 * once as a prompt. A template subclass overrides the handler so that it throws. verificar deletes
 * any earlier log, clicks the button and then reads the log file under the temporary home set in
 * initTestCase.
 */
#include "common/prompts.h"
#include "core/base/errorlog.h"
#include "shell/janelas/cadastrobasicopadrao.h"
#include "shell/janelas/cadastropadrao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

namespace {

// Wrapping either window type lets one check cover both bases.
template <class Base>
class JanelaQueFalha : public Base
{
public:
    void BtnSuporteClick() override { throw std::runtime_error("falha proposital"); }
};

}

// A failing handler of a register window is logged under the base window's name, whatever
// register the window is showing, and shown to the user.
class TstJanelasLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    template <class Base>
    void verificar(const QString &esperado)
    {
        // Both slots write to the same log file, so removing it first makes the contains checks
        // see only this run's entry.
        QFile::remove(ArquivoLogErro());
        PromptRecorder prompts;
        JanelaQueFalha<Base> janela;
        // Module holds a register name, so the expected log line proves the base window's name is
        // written instead of this value.
        janela.Modulo = QStringLiteral("Cidade");
        janela.BtnSuporte->click();
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray texto = log.readAll();
        QVERIFY2(texto.contains(QByteArray("Modulo      : ") + esperado.toUtf8() + "\r\n"), texto.constData());
        QVERIFY(texto.contains("Erro        : falha proposital"));
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("falha proposital")});
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8()); }
    void registerWindow() { verificar<TFCadastroPadrao>(QStringLiteral("FCadastroPadrao")); }
    void basicRegisterWindow() { verificar<TFCadastroBasicoPadrao>(QStringLiteral("FCadastroBasicoPadrao")); }
};

QTEST_MAIN(TstJanelasLog)
#include "tst_janelaslog.moc"
