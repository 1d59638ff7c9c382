// The iDFace VPN windows as a user works them: the profile generator (fields, refusals with
// the focus on the field to mend, the profile written for its owner only, the folder opened)
// and the setup guide (texts, copies to the clipboard, the generator opened from it).
#include "common/prompts.h"
#include "core/ui/arquivos.h"
#include "devices/janelas/ajudaidface.h"
#include "devices/janelas/criarovpnidface.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// PRX_FIXTURES_DIR must expand to a string literal, because it is joined to the rest of the path
// by adjacent-literal concatenation.
QString fixture(const QString &nome)
{
    return QStringLiteral(PRX_FIXTURES_DIR "/devices/ovpn/") + nome;
}

// Creates the file's folders first, then writes it. A failed QVERIFY returns only from this
// helper, not from the calling test.
void gravar(const QString &caminho, const QByteArray &dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Returns the whole file, or an empty array when it cannot be opened. A missing profile then fails
// the content checks instead of stopping the test.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

// Receives the URLs the window asks the desktop to open.
class AbridorUrl : public QObject
{
    Q_OBJECT
public:
    // The URLs handed over, in the order received.
    QList<QUrl> urls;
public slots:
    // setUrlHandler is given this slot's name as a string, so renaming the slot would silently
    // stop the redirection.
    void abrir(const QUrl &url) { urls << url; }
};

// Each slot builds its own window; a PromptRecorder is created first wherever the window would
// show a message.
class TstJanelasIDFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void geradorAoAbrir();
    void gerar();
    void abrirPastaDoPerfil();
    void recusas_data();
    void recusas();
    void cifraAntiga();
    void autoLocalizar_data();
    void autoLocalizar();
    void procurarArquivos();
    void geradorPeloTeclado();

    void guiaAbas_data();
    void guiaAbas();
    void copiarAba();
    void copiarModelos();
    void guiaAbreGerador();

private:
    // A generator over the fixtures, destination in the temporary folder.
    void preencher(TFCriarOVPNIDFace &g, const QString &destino);

    // m_home is the folder set as PRONTIVEX_HOME, and m_dir receives the generated profiles. Both
    // live as long as the test object, so every slot shares them.
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
};

void TstJanelasIDFace::initTestCase()
{
    // Points PRONTIVEX_HOME at the temporary folder once, before any slot creates a window.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
}

void TstJanelasIDFace::preencher(TFCriarOVPNIDFace &g, const QString &destino)
{
    // Fills every field with a valid value, taking the four key files from the fixtures. Each test
    // then changes only the field it is about.
    g.edtHost->setText(QStringLiteral("matriz.exemplo.com.br"));
    g.edtArquivoCA->setText(fixture(QStringLiteral("ca.crt")));
    g.edtArquivoCert->setText(fixture(QStringLiteral("idface01.crt")));
    g.edtArquivoKey->setText(fixture(QStringLiteral("idface01.key")));
    g.edtArquivoTLS->setText(fixture(QStringLiteral("ta.key")));
    g.edtDestinoOVPN->setText(destino);
}

// Opening: the first protocol and cipher, the default port and name, the desktop destination,
// and the certificates found in the usual folders without a word.
void TstJanelasIDFace::geradorAoAbrir()
{
    // A fake key tree: ca.crt at the top, the client certificate under issued, its key under
    // private, and no ta.key, so the TLS field must stay empty.
    QTemporaryDir pki;
    gravar(pki.filePath(QStringLiteral("ca.crt")), "ca");
    gravar(pki.filePath(QStringLiteral("issued/idface01.crt")), "c");
    gravar(pki.filePath(QStringLiteral("private/idface01.key")), "k");
    PromptRecorder prompts;
    // The second argument lists the folders searched when the window opens; here that is only the
    // fake tree.
    TFCriarOVPNIDFace g(nullptr, {pki.path()});
    QCOMPARE(g.windowTitle(), QStringLiteral("Gerador de Perfil OpenVPN para Control iD iDFace"));
    QCOMPARE(g.cbProtocolo->currentText(), QStringLiteral("udp"));
    QCOMPARE(g.cbCipher->currentText(), QStringLiteral("AES-256-GCM"));
    QCOMPARE(g.cbCipher->count(), 5);
    QCOMPARE(g.edtPorta->text(), QStringLiteral("1194"));
    QCOMPARE(g.edtNomeCliente->text(), QStringLiteral("idface01"));
    QVERIFY(!g.edtHost->text().isEmpty());
    QCOMPARE(g.edtDestinoOVPN->text(), DestinoPadraoOVPN());
    QCOMPARE(g.edtArquivoCA->text(), pki.filePath(QStringLiteral("ca.crt")));
    QCOMPARE(g.edtArquivoCert->text(), pki.filePath(QStringLiteral("issued/idface01.crt")));
    QCOMPARE(g.edtArquivoKey->text(), pki.filePath(QStringLiteral("private/idface01.key")));
    QVERIFY(g.edtArquivoTLS->text().isEmpty());
    // Uses isVisibleTo the window itself, because the window has not been shown yet.
    QVERIFY(!g.lblAvisoCipher->isVisibleTo(&g));
    QVERIFY(prompts.alertas.isEmpty());
}

// A profile written into a folder that did not exist, readable by its owner only, the success
// question answered "no": nothing is opened and the window closes.
void TstJanelasIDFace::gerar()
{
    PromptRecorder prompts;
    AbridorUrl abridor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abridor, "abrir");
    // The scope guard restores the default file handler even when a check fails early.
    auto restaurar = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    // Two folder levels that do not exist yet.
    const QString destino = m_dir.filePath(QStringLiteral("nova/pasta/client_idface.ovpn"));
    TFCriarOVPNIDFace g(nullptr, {});
    preencher(g, destino);
    // A leading zero on the port is kept as typed, as the profile checks below show.
    g.edtPorta->setText(QStringLiteral("01194"));
    g.cbProtocolo->setCurrentText(QStringLiteral("tcp"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // A real mouse click needs the window shown and exposed first.
    QTest::mouseClick(g.btnGerar, Qt::LeftButton);

    QCOMPARE(prompts.alertas.size(), 1);
    QCOMPARE(prompts.alertas.first().tipo, TASimNao);
    QCOMPARE(prompts.ultimo(), QStringLiteral("Arquivo OpenVPN gerado com sucesso!\n\nCaminho: %1\n\n"
                                              "Deseja abrir a pasta onde o arquivo foi salvo agora?")
                                   .arg(destino));
    QVERIFY(abridor.urls.isEmpty());
    // Answering no still leaves the dialog accepted and closed.
    QCOMPARE(g.result(), int(QDialog::Accepted));
    QVERIFY(!g.isVisible());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(destino).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits of the file's mode.
    QCOMPARE(st.st_mode & 0777, mode_t(0600)); // it holds the clock's private key
    const QString perfil = QString::fromLatin1(conteudo(destino));
    // Lines in the profile end with CRLF.
    QVERIFY(perfil.contains(QStringLiteral("# Servidor Matriz: matriz.exemplo.com.br:01194 (TCP)\r\n")));
    QVERIFY(perfil.contains(QStringLiteral("\r\nproto tcp\r\nremote matriz.exemplo.com.br 01194\r\n")));
    QVERIFY(perfil.contains(QStringLiteral("\r\ncipher AES-256-GCM\r\n")));
    // The TLS key is embedded inline, and the profile ends with key-direction 1 right after it.
    QVERIFY(perfil.contains(QStringLiteral("<tls-auth>\r\n-----BEGIN OpenVPN Static key V1-----")));
    QVERIFY(perfil.endsWith(QStringLiteral("</tls-auth>\r\nkey-direction 1\r\n")));
}

// "Yes": the folder of the profile goes to the desktop's file manager as a file URL.
void TstJanelasIDFace::abrirPastaDoPerfil()
{
    PromptRecorder prompts;
    // The single question asked gets yes.
    prompts.respostas = {true};
    AbridorUrl abridor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abridor, "abrir");
    auto restaurar = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    // A folder name with a space, a semicolon, a dollar sign and parentheses. The handler must
    // still receive the folder's file URL intact.
    const QString destino = m_dir.filePath(QStringLiteral("com espaço; e $(aspas)/perfil.ovpn"));
    TFCriarOVPNIDFace g(nullptr, {});
    preencher(g, destino);
    g.btnGerar->click();
    QCOMPARE(prompts.alertas.size(), 1);
    // The URL is that of the containing folder, not of the profile file itself.
    QCOMPARE(abridor.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(destino).absolutePath())});
    QVERIFY(QFileInfo(destino).isFile());
    QCOMPARE(g.result(), int(QDialog::Accepted));
}

void TstJanelasIDFace::recusas_data()
{
    // Each row breaks one field of an otherwise valid form and names the field expected to take
    // the focus.
    QTest::addColumn<QString>("campo");    // the edit given a wrong value
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem"); // first line of the message
    QTest::addColumn<QString>("foco");     // the control focused afterwards
    QTest::newRow("servidor vazio") << "edtHost" << "   " << "Informe o Endereço IP Público ou DDNS da Matriz!"
                                    << "edtHost";
    QTest::newRow("servidor com acento")
        << "edtHost" << "matriz.são-paulo.com.br"
        << "O Endereço IP Público ou DDNS da Matriz só pode ter letras sem acento, números, ponto, hífen, sublinhado "
           "e dois-pontos!"
        << "edtHost";
    // A line break in the host is refused; the message text is not pinned for this row.
    QTest::newRow("servidor com quebra de linha") << "edtHost" << "matriz\nup /bin/sh" << "" << "edtHost";
    const QString porta = QStringLiteral("Informe uma Porta OpenVPN válida (ex: 1194)!");
    QTest::newRow("porta vazia") << "edtPorta" << "" << porta << "edtPorta";
    // Zero, negative and non-numeric ports all share one message.
    QTest::newRow("porta zero") << "edtPorta" << "0" << porta << "edtPorta";
    QTest::newRow("porta negativa") << "edtPorta" << "-1194" << porta << "edtPorta";
    QTest::newRow("porta não numérica") << "edtPorta" << "11a94" << porta << "edtPorta";
    QTest::newRow("destino vazio") << "edtDestinoOVPN" << " "
                                   << "Informe o caminho de destino para salvar o arquivo .ovpn!"
                                   << "edtDestinoOVPN";
    QTest::newRow("CA ausente") << "edtArquivoCA" << "/nao/existe/ca.crt"
                                << "Arquivo do Certificado CA (ca.crt) não encontrado ou inválido!" << "edtArquivoCA";
    QTest::newRow("certificado vazio") << "edtArquivoCert" << ""
                                       << "Arquivo do Certificado do Cliente (*.crt) não encontrado ou inválido!"
                                       << "edtArquivoCert";
    QTest::newRow("chave ausente") << "edtArquivoKey" << "/nao/existe/idface01.key"
                                   << "Arquivo da Chave Privada do Cliente (*.key) não encontrado ou inválido!"
                                   << "edtArquivoKey";
    // The destination's parent path is a regular file, so the folder cannot be created and the
    // write fails.
    QTest::newRow("destino impossível") << "edtDestinoOVPN" << fixture(QStringLiteral("ca.crt/perfil.ovpn"))
                                        << "Não foi possível gravar o arquivo .ovpn no caminho especificado."
                                        << "edtDestinoOVPN";
}

// Each refusal names the problem, puts the focus on the field to mend, writes nothing and
// leaves the window open.
void TstJanelasIDFace::recusas()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    PromptRecorder prompts;
    const QString destino = m_dir.filePath(QStringLiteral("recusado.ovpn"));
    TFCriarOVPNIDFace g(nullptr, {});
    preencher(g, destino);
    // findChild looks up the field by object name, so each edit's objectName must equal the column
    // text.
    g.findChild<QLineEdit *>(campo)->setText(valor);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Focus starts on the button, so the check below proves the window moved the focus to the
    // faulty field.
    g.btnGerar->setFocus();
    QTest::mouseClick(g.btnGerar, Qt::LeftButton);

    QCOMPARE(prompts.alertas.size(), 1);
    // Refusals use TAPressioneESC, unlike the yes/no question asked on success.
    QCOMPARE(prompts.alertas.first().tipo, TAPressioneESC);
    if (!mensagem.isEmpty())
        QCOMPARE(prompts.ultimo().section(u'\n', 0, 0), mensagem);
    QCOMPARE(g.focusWidget()->objectName(), foco);
    QVERIFY(g.isVisible());
    QVERIFY(!QFileInfo::exists(destino));
}

// BF-CBC stays on offer, with the warning shown while it is chosen.
void TstJanelasIDFace::cifraAntiga()
{
    PromptRecorder prompts;
    const QString destino = m_dir.filePath(QStringLiteral("bf.ovpn"));
    TFCriarOVPNIDFace g(nullptr, {});
    preencher(g, destino);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.cbCipher->setCurrentText(QStringLiteral("BF-CBC"));
    // isVisible is enough here because the window is shown.
    QVERIFY(g.lblAvisoCipher->isVisible());
    QCOMPARE(g.lblAvisoCipher->text(), AvisoCifraOVPN(QStringLiteral("BF-CBC")));
    // Choosing another cipher hides the warning again.
    g.cbCipher->setCurrentText(QStringLiteral("AES-128-CBC"));
    QVERIFY(!g.lblAvisoCipher->isVisible());
    g.cbCipher->setCurrentText(QStringLiteral("BF-CBC"));
    // The warned cipher still produces a profile.
    g.btnGerar->click();
    QVERIFY(QString::fromLatin1(conteudo(destino)).contains(QStringLiteral("\r\ncipher BF-CBC\r\n")));
}

void TstJanelasIDFace::autoLocalizar_data()
{
    // Each row says whether the folder holds the usual files and whether the four fields are
    // filled before the button is pressed.
    QTest::addColumn<bool>("arquivos");   // the folder holds the usual files
    QTest::addColumn<bool>("preenchidos"); // all four fields already chosen by the user
    QTest::addColumn<QString>("mensagem");
    const QString achou = QStringLiteral("Certificados e chaves localizados automaticamente com sucesso!");
    QTest::newRow("encontrados") << true << false << achou;
    QTest::newRow("nada nas pastas")
        << false << false
        << "Nenhum certificado padrão foi encontrado automaticamente nas pastas do OpenVPN.\n"
           "Por favor, utilize os botões \"...\" para selecionar os arquivos manualmente.";
    // Fields already filled keep their values, yet the success message appears because the folder
    // holds the files.
    QTest::newRow("tudo escolhido antes") << true << true << achou;
}

// The button fills only blank fields and says what it found; the fields decide, whoever filled
// them.
void TstJanelasIDFace::autoLocalizar()
{
    QFETCH(bool, arquivos);
    QFETCH(bool, preenchidos);
    QFETCH(QString, mensagem);
    QTemporaryDir pasta;
    if (arquivos) {
        // client.crt sits at the top level and its key under private.
        gravar(pasta.filePath(QStringLiteral("ca.crt")), "ca");
        gravar(pasta.filePath(QStringLiteral("ta.key")), "ta");
        gravar(pasta.filePath(QStringLiteral("client.crt")), "c");
        gravar(pasta.filePath(QStringLiteral("private/client.key")), "k");
    }
    PromptRecorder prompts;
    // Detection runs at construction against this folder, and it must stay silent.
    TFCriarOVPNIDFace g(nullptr, {pasta.path()});
    QVERIFY(prompts.alertas.isEmpty()); // the detection at opening says nothing
    QLineEdit *const edits[] = {g.edtArquivoCA, g.edtArquivoCert, g.edtArquivoKey, g.edtArquivoTLS};
    QStringList esperados;
    // Sets all four edits first, either blank or to a chosen path, so detection at opening does
    // not decide the outcome.
    for (QLineEdit *e : edits) {
        e->setText(preenchidos ? QStringLiteral("/escolhido/") + e->objectName() : QString());
        esperados << e->text();
    }
    // Only blank fields, and only when the files exist, take the found paths, listed in the order
    // of the edits: CA, certificate, key, TLS.
    if (arquivos && !preenchidos)
        esperados = QStringList{pasta.filePath(QStringLiteral("ca.crt")), pasta.filePath(QStringLiteral("client.crt")),
                                pasta.filePath(QStringLiteral("private/client.key")),
                                pasta.filePath(QStringLiteral("ta.key"))};
    g.btnAutoDetectar->click();
    QStringList lidos;
    for (QLineEdit *e : edits)
        lidos << e->text();
    QCOMPARE(lidos, esperados);
    // Exactly one message is shown, the row's.
    QCOMPARE(prompts.textos(), QStringList{mensagem});
}

// The "..." buttons: a chosen file replaces the field, a cancelled dialog leaves it; the save
// dialog is offered the destination's file name.
void TstJanelasIDFace::procurarArquivos()
{
    QList<std::tuple<TDialogoArquivo, QString, QString>> pedidos;
    std::optional<QString> resposta;
    // Replaces the file dialogs. Each request is logged as type, filter and suggested name, and is
    // answered with the current value of resposta; an empty optional stands for a cancelled
    // dialog.
    DefinirRespondedorArquivo([&](TDialogoArquivo tipo, const QString &filtro, const QString &sugestao) {
        pedidos << std::make_tuple(tipo, filtro, sugestao);
        return resposta;
    });
    // Clears the responder again when the test ends.
    auto restaurar = qScopeGuard([] { DefinirRespondedorArquivo({}); });
    TFCriarOVPNIDFace g(nullptr, {});
    g.edtArquivoKey->setText(QStringLiteral("/antiga.key"));
    resposta = QStringLiteral("/home/u/easy-rsa/pki/private/idface01.key");
    g.btnArquivoKey->click();
    QCOMPARE(g.edtArquivoKey->text(), *resposta);
    // Cancelling leaves the CA field as it was, which is empty.
    resposta.reset();
    g.btnArquivoCA->click();
    QVERIFY(g.edtArquivoCA->text().isEmpty());
    g.edtDestinoOVPN->setText(QStringLiteral("/home/u/Desktop/filial.ovpn"));
    resposta = QStringLiteral("/srv/perfis/filial2.ovpn");
    g.btnDestinoOVPN->click();
    QCOMPARE(g.edtDestinoOVPN->text(), *resposta);

    QCOMPARE(pedidos.size(), 3);
    QCOMPARE(std::get<0>(pedidos[0]), TDialogoArquivo::Abrir);
    QCOMPARE(std::get<1>(pedidos[0]), QStringLiteral("Chave Privada (*.key *.pem);;Todos os Arquivos (*)"));
    QCOMPARE(std::get<1>(pedidos[1]), QStringLiteral("Certificado CRT (*.crt *.pem *.cer);;Todos os Arquivos (*)"));
    QCOMPARE(std::get<0>(pedidos[2]), TDialogoArquivo::Salvar);
    QCOMPARE(std::get<1>(pedidos[2]), QStringLiteral("Perfil OpenVPN (*.ovpn);;Todos os Arquivos (*)"));
    // The save dialog is offered only the file name of the current destination.
    QCOMPARE(std::get<2>(pedidos[2]), QStringLiteral("filial.ovpn"));
}

// Enter walks the fields (not the "..." and search helpers) to the generate button, which
// Enter presses; Esc closes.
void TstJanelasIDFace::geradorPeloTeclado()
{
    PromptRecorder prompts;
    const QString destino = m_dir.filePath(QStringLiteral("teclado.ovpn"));
    TFCriarOVPNIDFace g(nullptr, {});
    preencher(g, destino);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Key events need the window to be active.
    g.activateWindow();
    g.edtHost->setFocus();
    QStringList caminho;
    // At most 12 presses, so a broken focus chain ends the loop instead of hanging; the expected
    // walk takes ten.
    for (int i = 0; i < 12 && g.focusWidget() != g.btnGerar; ++i) {
        caminho << g.focusWidget()->objectName();
        QTest::keyClick(g.focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(caminho, QStringList({"edtHost", "edtPorta", "cbProtocolo", "cbCipher", "edtNomeCliente", "edtArquivoCA",
                                   "edtArquivoCert", "edtArquivoKey", "edtArquivoTLS", "edtDestinoOVPN"}));
    // The success question will be answered no.
    prompts.respostas = {false};
    prompts.limpar();
    QTest::keyClick(g.btnGerar, Qt::Key_Return); // generates
    QVERIFY(QFileInfo(destino).isFile());
    QVERIFY(!g.isVisible());

    TFCriarOVPNIDFace outra(nullptr, {});
    outra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    // Esc on any field closes the window with Rejected.
    QTest::keyClick(outra.edtHost, Qt::Key_Escape);
    QVERIFY(!outra.isVisible());
    QCOMPARE(outra.result(), int(QDialog::Rejected));
}

void TstJanelasIDFace::guiaAbas_data()
{
    // Each row gives the tab index, the caption with its padding spaces, the title framed by lines
    // of '=', and snippets the tab's text must contain.
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("trechos");
    QTest::newRow("REP") << 0 << "  1. Configuração no Prontivex REP  "
                         << "1. GUIA DE CONFIGURAÇÁO — REP CONTROL ID IDFACE PONTO FP (PORTARIA 671 / 1510)"
                         << QStringList{"1.1. CADASTRO DO EQUIPAMENTO NO PRONTIVEX REP:", "CONTROLID",
                                        "iDFace Ponto FP", "192.168.1.168", "10.8.0.2",
                                        "\"Comunicação -> Enviar -> Funcionários\"",
                                        "\"Comunicação -> Receber -> Marcações -> Via Relógio\"",
                                        "\"Comunicação -> Enviar -> Ajustar Horário\"", "repafdregistro3"};
    QTest::newRow("servidor") << 1 << "  2. OpenVPN no Computador Desktop (Servidor)  "
                              << "2. CONFIGURAÇÁO DA OPENVPN GRATUITA NO COMPUTADOR DESKTOP (ONDE RODA O ERP)"
                              << QStringList{"sudo apt install openvpn easy-rsa", "./easyrsa build-ca nopass",
                                             "./easyrsa build-client-full idface01 nopass",
                                             "openvpn --genkey secret pki/ta.key", "/etc/openvpn/server/",
                                             "openvpn-server@server", "10.8.0.1", "1194/udp"};
    QTest::newRow("relógio") << 2 << "  3. OpenVPN no Relógio iDFace  "
                             << "3. CONFIGURAÇÁO DA OPENVPN DENTRO DO RELÓGIO CONTROL ID IDFACE PONTO FP"
                             << QStringList{"client_idface.ovpn", "\"Habilitar OpenVPN\"", "ping 10.8.0.2",
                                            "\"Copiar Templates (.ovpn)\""};
    QTest::newRow("push") << 3 << "  4. Envio Automático de Batidas  "
                          << "4. INTEGRAÇÁO E ENVIO AUTOMÁTICO DE BATIDAS (PUSH / NOTIFICAÇÕES)"
                          << QStringList{"OPÇÁO 1: COMUNICAÇÁO DIRETA VIA VPN (MÉTODO RECOMENDADO)",
                                         "OPÇÁO 2: PUSH AUTOMÁTICO DE EVENTOS EM TEMPO REAL",
                                         "VANTAGENS DA ARQUITETURA:", "✓ Não é preciso IP fixo na filial."};
}

// Each tab: its caption, a read-only memo opening with its framed heading, sub-headings
// underlined, Linux places only.
void TstJanelasIDFace::guiaAbas()
{
    QFETCH(int, aba);
    QFETCH(QString, caption);
    QFETCH(QString, titulo);
    QFETCH(QStringList, trechos);
    TFAjudaIDFace guia;
    QCOMPARE(guia.windowTitle(), QStringLiteral("Guia de Configuração — Control iD iDFace Ponto FP & OpenVPN"));
    QCOMPARE(guia.PageControlAjuda->count(), 4);
    QCOMPARE(guia.PageControlAjuda->tabText(aba), caption);
    // The first QPlainTextEdit found inside the tab's page.
    auto *memo = guia.PageControlAjuda->widget(aba)->findChild<QPlainTextEdit *>();
    QVERIFY(memo->isReadOnly());
    const QStringList linhas = memo->toPlainText().split(u'\n');
    // Eighty '=' characters frame the title above and below.
    const QString igual(80, u'=');
    QCOMPARE(linhas.mid(0, 3), QStringList({igual, titulo, igual}));
    for (const QString &t : trechos)
        QVERIFY2(memo->toPlainText().contains(t), qPrintable(t));
    // A line that starts with a digit, contains ". " and ends with a colon is a sub-heading, such
    // as "1.1. CADASTRO DO EQUIPAMENTO NO PRONTIVEX REP:". The next line must be 80 '-'
    // characters.
    for (int i = 0; i + 1 < linhas.size(); ++i)
        if (linhas[i].endsWith(u':') && linhas[i].at(0).isDigit() && linhas[i].contains(QLatin1String(". ")))
            QCOMPARE(linhas[i + 1], QString(80, u'-'));
    // No Windows drive path may appear in the text.
    QVERIFY(!memo->toPlainText().contains(QLatin1String("C:\\")));
}

// The active tab's text goes to the clipboard whole; a blank tab copies and says nothing.
void TstJanelasIDFace::copiarAba()
{
    PromptRecorder prompts;
    TFAjudaIDFace guia;
    // Seeding the clipboard shows whether the copy replaced it.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    guia.PageControlAjuda->setCurrentIndex(1);
    guia.btnCopiarAba->click();
    QCOMPARE(QApplication::clipboard()->text(), guia.MemoOpenVPNServer->toPlainText());
    QCOMPARE(prompts.textos(), QStringList{"Instruções copiadas para a Área de Transferência com sucesso!"});

    prompts.limpar();
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    // Whitespace alone counts as a blank tab.
    guia.MemoPushAutomatico->setPlainText(QStringLiteral("  \n\t "));
    guia.PageControlAjuda->setCurrentIndex(3);
    guia.btnCopiarAba->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));
    QVERIFY(prompts.alertas.isEmpty());
}

// The examples: a server file for the Linux service and a client profile with placeholders
// only, never key material.
void TstJanelasIDFace::copiarModelos()
{
    PromptRecorder prompts;
    TFAjudaIDFace guia;
    guia.btnCopiarTemplates->click();
    const QString texto = QApplication::clipboard()->text();
    QCOMPARE(texto, TFAjudaIDFace::TextoModelos());
    QCOMPARE(prompts.textos(),
             QStringList{"Modelos de configuração do server.conf e client_idface.ovpn copiados para a Área de "
                         "Transferência!"});
    const QStringList linhas = texto.split(u'\n');
    // The first line is not checked; the next two name the server file and its path.
    QCOMPARE(linhas.mid(1, 2), QStringList({"ARQUIVO 1: server.conf (Servidor OpenVPN no Desktop onde roda o ProntivexREP)",
                                            "Caminho: /etc/openvpn/server/server.conf"}));
    for (const char *l : {"ca \"/etc/openvpn/server/ca.crt\"", "cert \"/etc/openvpn/server/server.crt\"",
                          "key \"/etc/openvpn/server/server.key\"", "dh \"/etc/openvpn/server/dh.pem\"",
                          "tls-auth \"/etc/openvpn/server/ta.key\" 0", "server 10.8.0.0 255.255.255.0",
                          "ARQUIVO 2: client_idface.ovpn (Arquivo unificado para upload no iDFace)",
                          "remote-cert-tls server", "key-direction 1"})
        QVERIFY2(linhas.contains(QString::fromUtf8(l)), l);
    // Each BEGIN marker must be followed by a paste placeholder and then its END marker. Exactly
    // four such blocks are expected.
    int blocos = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].startsWith(QLatin1String("-----BEGIN ")))
            continue;
        ++blocos;
        QVERIFY(linhas.value(i + 1).startsWith(QLatin1String("... Cole o conteudo de ")));
        QVERIFY(linhas.value(i + 2).startsWith(QLatin1String("-----END ")));
    }
    QCOMPARE(blocos, 4);
}

// "Criar OVPN já com os dados" opens the generator over the guide, which stays open.
void TstJanelasIDFace::guiaAbreGerador()
{
    PromptRecorder prompts;
    TFAjudaIDFace guia;
    guia.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guia));
    bool gerador = false;
    QWidget *dono = nullptr;
    // The generator is modal, so click() only returns once it closes. The zero-delay timer runs
    // inside its event loop, records its parent and rejects it.
    QTimer::singleShot(0, [&] {
        if (auto *aberto = qobject_cast<TFCriarOVPNIDFace *>(QApplication::activeModalWidget())) {
            gerador = true;
            dono = aberto->parentWidget();
            aberto->reject();
        }
    });
    guia.btnCriarOVPN->click();
    QVERIFY(gerador);
    QCOMPARE(dono, &guia);
    QVERIFY(guia.isVisible());
    // Esc closes the guide as well.
    QTest::keyClick(guia.PageControlAjuda, Qt::Key_Escape);
    QVERIFY(!guia.isVisible());
}

QTEST_MAIN(TstJanelasIDFace)
#include "tst_janelasidface.moc"
