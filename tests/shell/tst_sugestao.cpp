/*
 * Tests the suggestion window TFSugestao and the hook that opens it. A local SimuladorSmtp server
 * with StartTLS and login receives the mail. escreverPadroes writes its CA certificate and a
 * settings file into a temporary home directory, then reloads the settings. emitente puts the
 * company row the window shows. The slots check that the hook is registered only when a mailbox is
 * set, that the required fields block sending, and the headers, recipients and body of a sent
 * suggestion.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "core/base/padroes.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/sugestao.h"
#include "simuladorsmtp.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

class TstSugestao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    BancoProgramaTeste m_banco;
    // Built in initTestCase, once its options are known; the settings file needs its port and
    // certificate.
    std::unique_ptr<SimuladorSmtp> m_sim;

    // Writes the certificate first because the ini names its path. RecarregarPadroes runs after
    // both files are closed, so the saved settings are what it reads.
    void escreverPadroes(const QString &caixa)
    {
        QFile ca(m_dir.filePath(QStringLiteral("smtp.pem")));
        QVERIFY(ca.open(QIODevice::WriteOnly));
        ca.write(m_sim->CertificadoPem());
        ca.close();
        QFile f(m_dir.filePath(QStringLiteral("padroes.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // copia2 is left empty on purpose: enviar expects only the recipient, copia1 and copia3.
        f.write(QStringLiteral("[email]\nca=%1\n[faleconosco]\nservidor=127.0.0.1\nporta=%2\ncaixa=%3\nsenha=pafs gruv khec tomb\n"
                               "destinatario=dono@prontivex.test\ncopia1=c1@prontivex.test\ncopia2=\ncopia3=c3@prontivex.test\n")
                    .arg(ca.fileName())
                    .arg(m_sim->Porta())
                    .arg(caixa)
                    .toUtf8());
        f.close();
        RecarregarPadroes();
    }

    // Leaves exactly one company row, code 1. The smallest existing city and regime satisfy the
    // foreign keys, and the name is bound as a parameter, so a CR LF in it is stored as given.
    void emitente(const QString &razao)
    {
        m_banco.exec(QStringLiteral("delete from emitente"));
        ExecutarConsulta(m_banco.db(),
                         QStringLiteral("insert into emitente (codemitente, razaosocial, cnpjcpf, codcidade, codregime) values (1, ?,"
                                        " '12.345.678/0001-90', (select min(codcidade) from cidade), (select min(codregime) from regimetributario))"),
                         {razao});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any settings are read, so the settings, certificate and files land in the
        // temporary directory.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        SimuladorSmtp::Opcoes o;
        o.modo = SimuladorSmtp::Modo::StartTLS;
        o.usuario = QStringLiteral("sugestoes@prontivex.test");
        o.senha = QStringLiteral("pafs gruv khec tomb");
        m_sim = std::make_unique<SimuladorSmtp>(o);
        // The server must be listening before escreverPadroes asks it for its port.
        QVERIFY(m_sim->Iniciar());
        escreverPadroes(QStringLiteral("sugestoes@prontivex.test"));
        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', '1', true, false)"));
    }

    // Without mailbox or recipient the "Contato" button has nothing to call.
    void registro()
    {
        // With an empty mailbox, registering leaves the hook empty; writing the mailbox back
        // restores it for the later slots.
        escreverPadroes(QString());
        RegistrarFaleConosco();
        QVERIFY(!GanchosJanelas().AbrirFaleConosco);
        escreverPadroes(QStringLiteral("sugestoes@prontivex.test"));
        RegistrarFaleConosco();
        QVERIFY(bool(GanchosJanelas().AbrirFaleConosco));
    }

    // Name, type and message are required: nothing is sent without them.
    void camposObrigatorios_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("mensagem");
        // Index -1 means no type chosen; the other rows hold only whitespace, which counts as
        // blank.
        QTest::newRow("sem tipo") << "Ana" << -1 << "Oi";
        QTest::newRow("nome em branco") << "   " << 0 << "Oi";
        QTest::newRow("mensagem em branco") << "Ana" << 1 << " \n ";
    }
    void camposObrigatorios()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        QFETCH(QString, mensagem);
        // Counting connections, not messages, shows the window never even contacted the server.
        const int antes = m_sim->Conexoes();
        TFSugestao j;
        j.show();
        QTest::keyClicks(j.Edit1, nome);
        j.ComboBox1->setCurrentIndex(tipo);
        j.MSugestao->setPlainText(mensagem);
        PromptRecorder prompts;
        QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral(
                                       "Favor preencher o campo Nome, Tipo Mensagem e o campo Sugestão para efetuar o envio!")});
        QVERIFY(j.isVisible());
        QCOMPARE(m_sim->Conexoes(), antes);
    }

    // A suggestion as the maker receives it; a company name with a line break adds no
    // header; "Sim" keeps name and type for another message, "Não" closes the window.
    void enviar()
    {
        PRX_REQUIRE_DB();
        // The CR LF followed by "Bcc:" tests that the company name cannot add a mail header.
        emitente(QStringLiteral("Padaria São João\r\nBcc: intruso@mal.test"));
        m_banco.exec(QStringLiteral("update dadospaf set versao = '70'"));
        const int antes = int(m_sim->Mensagens().size());
        TFSugestao j;
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Fale Conosco "));
        QCOMPARE(j.Edit2->text(), QStringLiteral("Padaria São João\r\nBcc: intruso@mal.test"));
        QCOMPARE(j.Edit3->text(), QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(j.ComboBox1->currentIndex(), -1);
        QCOMPARE(j.focusWidget(), static_cast<QWidget *>(j.Edit1));
        QTest::keyClicks(j.Edit1, QStringLiteral("Maria da Silva Sauro Albuquerque"));
        QCOMPARE(j.Edit1->text(), QStringLiteral("Maria da Silva Sauro Alb")); // 24 characters at most
        j.ComboBox1->setCurrentIndex(1);
        QTest::keyClicks(j.Edit5, QStringLiteral("(11) 99999-0000"));
        j.MSugestao->setPlainText(QStringLiteral("O relatório demora.\nPodem melhorar?"));

        PromptRecorder prompts;
        // One answer for the success notice and one "Sim" to the question of sending another.
        prompts.respostas = {true, true};
        QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("Mensagem enviada com sucesso!"),
                                                QStringLiteral("Você deseja enviar outra mensagem?")}));
        QVERIFY(j.isVisible());
        // After "Sim" the text is cleared but the name and type stay, ready for the next message.
        QVERIFY(j.MSugestao->toPlainText().isEmpty());
        QCOMPARE(j.Edit1->text(), QStringLiteral("Maria da Silva Sauro Alb"));
        QCOMPARE(j.ComboBox1->currentText(), QStringLiteral("Reclamação"));

        const auto msgs = m_sim->Mensagens();
        QCOMPARE(msgs.size(), antes + 1);
        const SimuladorSmtp::Mensagem &m = msgs.last();
        QVERIFY(m.tls);
        QCOMPARE(m.usuario, QStringLiteral("sugestoes@prontivex.test"));
        QCOMPARE(m.remetente, QStringLiteral("sugestoes@prontivex.test"));
        QCOMPARE(m.destinatarios, (QStringList{QStringLiteral("dono@prontivex.test"), QStringLiteral("c1@prontivex.test"),
                                               QStringLiteral("c3@prontivex.test")}));
        const MensagemMime r = LerMensagemMime(m.dados);
        // Traced: the subject drops the CR LF, joining "João" and "Bcc:", and no Bcc header
        // appears.
        QVERIFY(!r.brutos.contains(QStringLiteral("bcc")));
        QCOMPARE(r.cabecalhos.value(QStringLiteral("subject")),
                 QStringLiteral("MSG: Reclamação Padaria São JoãoBcc: intruso@mal.test CNPJ: 12.345.678/0001-90 NOME: "
                                "Maria da Silva Sauro Alb"));
        QCOMPARE(r.cabecalhos.value(QStringLiteral("from")),
                 QStringLiteral("\"Prontivex - Fale Conosco\" <sugestoes@prontivex.test>"));
        // The body's line breaks become CR LF and the phone is appended. The first version label
        // is empty, and the PDV version is the 70 set above.
        QCOMPARE(r.texto, QStringLiteral("O relatório demora.\r\nPodem melhorar?\r\nTelefone / WhatsApp: (11) 99999-0000\r\n"
                                         "Versão Prontivex:  Versão PDV: 70"));

        j.MSugestao->setPlainText(QStringLiteral("Outra"));
        prompts.limpar();
        // "Não" after the second send closes the window; two messages in total now.
        prompts.respostas = {true, false};
        QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
        QCOMPARE(m_sim->Mensagens().size(), antes + 2);
        QVERIFY(!j.isVisible());
    }
};

// Needs a full widget application, because the window is shown and clicked.
QTEST_MAIN(TstSugestao)
#include "tst_sugestao.moc"
