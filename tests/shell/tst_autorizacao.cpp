/*
 * Tests the authorization dialog that SolicitarAutorizacao opens, against a test database seeded
 * with three employees. Each test queues a zero-delay timer before calling the blocking
 * SolicitarAutorizacao. That callback runs inside the dialog's modal loop, finds the dialog as the
 * active modal widget, fills in user and password and confirms or cancels. PromptRecorder captures
 * any message shown so it can be compared afterwards. When TestDatabase::disponivel() is false,
 * initTestCase returns early and leaves m_tdb and m_conexao empty.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "common/testdb.h"
#include "core/base/processos.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "core/ui/adm.h"


#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstAutorizacao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listaPorModo_data();
    void listaPorModo();
    void solicitar_data();
    void solicitar();
    void escapeSemMensagem();
    void enterNoConfirmar();
    void liberaMemoriaSemMensagem();

private:
    // Answers the authorization window once it is open: picks nome (none when empty), types senha.
    void responder(const QString &nome, const QString &senha, bool confirmar);

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<TDMConexao> m_conexao;
    // Item texts of the user combo, filled by the responder callback and read after
    // SolicitarAutorizacao returns.
    QStringList m_listados;
};

void TstAutorizacao::initTestCase()
{
    // Set first, before the database and connection objects are created.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    if (!TestDatabase::disponivel())
        return;
    m_tdb = std::make_unique<TestDatabase>();
    QVERIFY(m_tdb->ok());
    TDMAtualizacao dm;
    QVERIFY(dm.AtualizarBanco(m_tdb->db()));
    // ANA is an active administrator, BRUNO an active non-administrator and CARLA an inactive
    // administrator; every data row below relies on these three.
    m_tdb->exec("insert into funcionario (nome, usuario, senha, administrador, inativo) values"
                " ('ANA', 'ana', 'a1', true, false),"
                " ('BRUNO', 'bruno', 'b1', false, false),"
                " ('CARLA', 'carla', 'c1', true, true)");
    QVERIFY(AbrirConexaoPrincipal(*m_tdb));
    m_conexao = std::make_unique<TDMConexao>();
    m_conexao->AtualizarConfiguracao();
}

void TstAutorizacao::cleanupTestCase()
{
    m_conexao.reset();
    m_tdb.reset();
}

void TstAutorizacao::responder(const QString &nome, const QString &senha, bool confirmar)
{
    m_listados.clear();
    // Because of the zero delay, the lambda runs only once an event loop spins, here the dialog's
    // modal loop, so responder must be called before SolicitarAutorizacao.
    QTimer::singleShot(0, this, [=] {
        auto *janela = qobject_cast<TFADM *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        for (int i = 0; i < janela->DBLookupComboBox1->count(); ++i)
            m_listados << janela->DBLookupComboBox1->itemText(i);
        // The dialog must open with no user preselected.
        QCOMPARE(janela->DBLookupComboBox1->currentIndex(), -1);
        if (!nome.isEmpty())
            janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findText(nome));
        janela->edtSenha->setText(senha);
        (confirmar ? janela->BitBtn1 : janela->BitBtn2)->click();
    });
}

void TstAutorizacao::listaPorModo_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("semInativos");
    QTest::addColumn<QStringList>("listados");
    QTest::addColumn<QString>("rotulo");
    // Mode 0 lists only administrators, even inactive CARLA; mode 1 lists everyone, and
    // naoexibir_usuario_inativo drops CARLA.
    QTest::newRow("administradores") << 0 << false << QStringList{"ANA", "CARLA"} << "Administrador";
    QTest::newRow("todos") << 1 << false << QStringList{"ANA", "BRUNO", "CARLA"} << "Usuário";
    QTest::newRow("todos sem inativos") << 1 << true << QStringList{"ANA", "BRUNO"} << "Usuário";
}

void TstAutorizacao::listaPorModo()
{
    PRX_REQUIRE_DB();
    QFETCH(int, modo);
    QFETCH(bool, semInativos);
    ExecutarConsulta(m_tdb->db(), "update configuracao set naoexibir_usuario_inativo = ?", {semInativos});
    m_conexao->AtualizarConfiguracao();
    PromptRecorder prompts;
    QString rotulo;
    // Queued before responder's timer, so it reads the label while the dialog is still open.
    QTimer::singleShot(0, this, [&] {
        if (auto *j = qobject_cast<TFADM *>(QApplication::activeModalWidget()))
            rotulo = j->Label1->text();
    });
    responder(QString(), QString(), false);
    // responder cancels through BitBtn2, so the call must return false whatever is listed.
    QVERIFY(!SolicitarAutorizacao(modo));
    QTEST(m_listados, "listados");
    QTEST(rotulo, "rotulo");
    // Restores the setting so later tests still see CARLA in the list.
    m_tdb->exec("update configuracao set naoexibir_usuario_inativo = false");
    m_conexao->AtualizarConfiguracao();
}

void TstAutorizacao::solicitar_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("administrador certo") << 0 << "ANA" << "a1" << true << "";
    QTest::newRow("senha errada") << 0 << "ANA" << "b1" << false << "Senha Incorreta!";
    // With no user chosen, the dialog reports the same message as a wrong password.
    QTest::newRow("sem usuario escolhido") << 0 << "" << "a1" << false << "Senha Incorreta!";
    // The correct password is still refused because CARLA is inactive.
    QTest::newRow("administrador inativo") << 0 << "CARLA" << "c1" << false << "Usuário Inativo!";
    QTest::newRow("usuario comum no modo 1") << 1 << "BRUNO" << "b1" << true << "";
    QTest::newRow("senha de outro usuario") << 1 << "BRUNO" << "a1" << false << "Senha Incorreta!";
}

void TstAutorizacao::solicitar()
{
    PRX_REQUIRE_DB();
    QFETCH(int, modo);
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    PromptRecorder prompts;
    responder(nome, senha, true);
    QTEST(SolicitarAutorizacao(modo), "resultado");
    // An empty expected message means an accepted login shows no prompt.
    QTEST(prompts.ultimo(), "mensagem");
}

void TstAutorizacao::escapeSemMensagem()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    QTimer::singleShot(0, this, [] {
        auto *janela = qobject_cast<TFADM *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        // Index 0 is the first listed administrator, and the password is correct, so only Escape
        // makes the result false.
        janela->DBLookupComboBox1->setCurrentIndex(0);
        janela->edtSenha->setText("a1");
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    QVERIFY(!SolicitarAutorizacao(0));
    QVERIFY(prompts.alertas.isEmpty());
}

void TstAutorizacao::enterNoConfirmar()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    QTimer::singleShot(0, this, [] {
        auto *janela = qobject_cast<TFADM *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findText("ANA"));
        janela->edtSenha->setFocus();
        janela->edtSenha->setText("a1");
        // Return in the password field must move focus to BitBtn1 instead of confirming; the
        // second Return on the button confirms.
        QTest::keyClick(janela->edtSenha, Qt::Key_Return);
        QCOMPARE(janela->focusWidget(), janela->BitBtn1);
        QTest::keyClick(janela->BitBtn1, Qt::Key_Return);
        // Still open here means Enter did nothing: leave the window so the test can end.
        if (janela->isVisible())
            janela->reject();
    });
    QVERIFY(SolicitarAutorizacao(0));
    QVERIFY(prompts.alertas.isEmpty());
}

void TstAutorizacao::liberaMemoriaSemMensagem()
{
    PromptRecorder prompts;
    // Runs without PRX_REQUIRE_DB, so it also runs with no database and only checks that no alert
    // appears.
    LiberaMemoria();
    QVERIFY(prompts.alertas.isEmpty());
}

QTEST_MAIN(TstAutorizacao)
#include "tst_autorizacao.moc"
