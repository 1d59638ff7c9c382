/*
 * Shows a modal help window with four read-only tabs of setup instructions for the clock, its VPN
 * server and its VPN client, plus buttons that copy text to the clipboard or open the profile
 * generator. Each tab's text is built by a free helper function that stacks lines with secao and
 * subtitulo and joins them with newlines. The constructor creates every widget, wires the buttons
 * through Comandos and calls MontarTextosGuia only at the end, because that call writes into memos
 * that must already exist. ExibirAjuda builds the window on the stack, runs it with exec and
 * destroys it before LiberaMemoria runs.
 */
#include "devices/janelas/ajudaidface.h"

#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "devices/janelas/criarovpnidface.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both rules are 80 characters wide. This is the width the guide's lines are laid out against, so
// banners and underlines span a full line of text.
const QString kIgual = QString(80, u'=');
const QString kTraco = QString(80, u'-');

// Returns four lines: rule, title, rule and an empty string. After the join, the empty item
// becomes one blank line between the banner and the text that follows.
QStringList secao(const QString &titulo)
{
    return {kIgual, titulo, kIgual, QString()};
}

// Returns only the title and its dashed underline, with no blank line. The next item of the list
// therefore starts on the line directly below the dashes.
QStringList subtitulo(const QString &titulo)
{
    return {titulo, kTraco};
}

// Each QString() item in the list below becomes a blank line. join puts separators only between
// items, so the text ends on its last instruction with no trailing newline.
QString textoREP()
{
    QStringList l;
    l << secao(QStringLiteral("1. GUIA DE CONFIGURAÇÁO — REP CONTROL ID IDFACE PONTO FP (PORTARIA 671 / 1510)"))
      << subtitulo(QStringLiteral("1.1. CADASTRO DO EQUIPAMENTO NO PRONTIVEX REP:"))
      << QStringLiteral("Abra o cadastro de REP (botão \"REP\" da tela principal) e preencha:")
      << QString()
      << QStringLiteral("  - Descrição .......... um nome para o relógio (ex: iDFace Filial Centro)")
      << QStringLiteral("  - Marca .............. CONTROLID")
      << QStringLiteral("  - Modelo ............. iDFace Ponto FP")
      << QStringLiteral("  - Endereço IP ........ o IP local do relógio (ex: 192.168.1.168) ou o IP")
      << QStringLiteral("                         dele na VPN (ex: 10.8.0.2)")
      << QStringLiteral("  - Porta .............. 80 (HTTP) ou 443 (HTTPS)")
      << QStringLiteral("  - Usuário e Senha .... o login da interface web do relógio (os de fábrica")
      << QStringLiteral("                         ou os que foram definidos no equipamento)")
      << QStringLiteral("  - Portaria ........... 671 ou 1510")
      << QStringLiteral("  - Nº de Fabricação ... o número da etiqueta do relógio")
      << QString()
      << subtitulo(QStringLiteral("1.2. SINCRONIZAÇÁO DE FUNCIONÁRIOS E FOTOS FACIAIS:"))
      << QStringLiteral("No cadastro de cada funcionário, informe o nome, o CPF, o PIS, a matrícula")
      << QStringLiteral("e uma foto frontal do rosto em JPEG.")
      << QString()
      << QStringLiteral("Depois use o menu \"Comunicação -> Enviar -> Funcionários\" para enviar ao")
      << QStringLiteral("relógio os dados, as digitais e a foto facial dos funcionários.")
      << QString()
      << subtitulo(QStringLiteral("1.3. COLETA DE MARCAÇÕES (AFD) E AJUSTE DE DATA/HORA:"))
      << QStringLiteral("  - \"Comunicação -> Receber -> Marcações -> Via Relógio\": baixa o AFD do")
      << QStringLiteral("    relógio pela porta 80 (ou pela VPN) e grava as marcações na tabela")
      << QStringLiteral("    repafdregistro3.")
      << QStringLiteral("  - \"Comunicação -> Enviar -> Ajustar Horário\": acerta a data e a hora do")
      << QStringLiteral("    relógio pelas do computador.");
    // For example, {"a", "", "b"} joins to "a\n\nb". The empty middle item gives exactly one blank
    // line.
    return l.join(u'\n');
}

// The commands here must agree with TextoModelos. The files copied into /etc/openvpn/server/
// (ca.crt, server.crt, server.key, dh.pem and ta.key) are the same paths that server.conf names,
// and the client name idface01 is the one the client blocks refer to.
QString textoServidor()
{
    QStringList l;
    l << secao(QStringLiteral("2. CONFIGURAÇÁO DA OPENVPN GRATUITA NO COMPUTADOR DESKTOP (ONDE RODA O ERP)"))
      << subtitulo(QStringLiteral("PASSO 1 - INSTALAR O OPENVPN COMMUNITY E O EASY-RSA:"))
      << QStringLiteral("O OpenVPN Community e o Easy-RSA vêm nos pacotes do Linux (Debian, Ubuntu).")
      << QStringLiteral("Em um terminal:")
      << QString()
      << QStringLiteral("    sudo apt install openvpn easy-rsa")
      << QString()
      << QStringLiteral("Outras distribuições: https://openvpn.net/community-downloads/")
      << QString()
      << subtitulo(QStringLiteral("PASSO 2 - GERAR OS CERTIFICADOS COM O EASY-RSA:"))
      << QStringLiteral("No mesmo terminal, com o usuário que usa o Prontivex REP (sem sudo):")
      << QString()
      << QStringLiteral("    make-cadir ~/easy-rsa")
      << QStringLiteral("    cd ~/easy-rsa")
      << QStringLiteral("    ./easyrsa init-pki")
      << QStringLiteral("    ./easyrsa build-ca nopass")
      << QStringLiteral("    ./easyrsa build-server-full server nopass")
      << QStringLiteral("    ./easyrsa build-client-full idface01 nopass")
      << QStringLiteral("    ./easyrsa gen-dh")
      << QStringLiteral("    openvpn --genkey secret pki/ta.key")
      << QString()
      << QStringLiteral("Os arquivos ficam em ~/easy-rsa/pki, onde o gerador do perfil do iDFace")
      << QStringLiteral("(botão \"Criar OVPN já com os dados\") os encontra sozinho.")
      << QString()
      << subtitulo(QStringLiteral("PASSO 3 - CONFIGURAR O SERVIDOR:"))
      << QStringLiteral("Copie os arquivos do servidor para a pasta do OpenVPN:")
      << QString()
      << QStringLiteral("    cd ~/easy-rsa/pki")
      << QStringLiteral("    sudo cp ca.crt issued/server.crt private/server.key dh.pem ta.key \\")
      << QStringLiteral("            /etc/openvpn/server/")
      << QString()
      << QStringLiteral("Crie o arquivo /etc/openvpn/server/server.conf para a sub-rede 10.8.0.0/24")
      << QStringLiteral("(botão \"Copiar Templates (.ovpn)\", ARQUIVO 1).")
      << QString()
      << subtitulo(QStringLiteral("PASSO 4 - INICIAR O SERVIÇO:"))
      << QStringLiteral("    sudo systemctl enable --now openvpn-server@server")
      << QString()
      << QStringLiteral("O serviço passa a iniciar junto com o computador, que recebe na VPN o")
      << QStringLiteral("endereço 10.8.0.1.")
      << QString()
      << subtitulo(QStringLiteral("PASSO 5 - FIREWALL E ROTEADOR:"))
      << QStringLiteral("  - Libere a porta UDP 1194 no firewall do computador (com o ufw:")
      << QStringLiteral("    sudo ufw allow 1194/udp).")
      << QStringLiteral("  - No roteador da matriz, redirecione a porta externa UDP 1194 para o IP")
      << QStringLiteral("    local deste computador, porta interna 1194.");
    return l.join(u'\n');
}

QString textoRelogio()
{
    QStringList l;
    l << secao(QStringLiteral("3. CONFIGURAÇÁO DA OPENVPN DENTRO DO RELÓGIO CONTROL ID IDFACE PONTO FP"))
      << subtitulo(QStringLiteral("PASSO 1 - PREPARAR O ARQUIVO client_idface.ovpn:"))
      << QStringLiteral("O relógio recebe um único arquivo, client_idface.ovpn, com o IP público ou o")
      << QStringLiteral("nome DDNS da matriz e os blocos <ca>, <cert>, <key> e <tls-auth> preenchidos.")
      << QString()
      << QStringLiteral("  - O botão \"Criar OVPN já com os dados\" monta esse arquivo com os")
      << QStringLiteral("    certificados gerados no computador; ou")
      << QStringLiteral("  - use o botão \"Copiar Templates (.ovpn)\" e preencha os blocos do ARQUIVO 2")
      << QStringLiteral("    com o conteúdo de ca.crt, idface01.crt, idface01.key e ta.key.")
      << QString()
      << subtitulo(QStringLiteral("PASSO 2 - ENVIAR O ARQUIVO PARA O RELÓGIO:"))
      << QStringLiteral("  1. Abra o IP do relógio em um navegador e entre com o login web dele.")
      << QStringLiteral("  2. Vá em Configurações -> Rede / Conectividade -> OpenVPN (ou VPN).")
      << QStringLiteral("  3. Marque \"Habilitar OpenVPN\".")
      << QStringLiteral("  4. Envie (upload) o arquivo client_idface.ovpn e salve.")
      << QString()
      << subtitulo(QStringLiteral("PASSO 3 - TESTAR:"))
      << QStringLiteral("  - O relógio recebe na VPN o endereço 10.8.0.2.")
      << QStringLiteral("  - No computador da matriz, teste em um terminal: ping 10.8.0.2")
      << QStringLiteral("  - Cadastre o relógio no Prontivex REP com o IP 10.8.0.2 e a porta 80.");
    return l.join(u'\n');
}

QString textoPush()
{
    QStringList l;
    l << secao(QStringLiteral("4. INTEGRAÇÁO E ENVIO AUTOMÁTICO DE BATIDAS (PUSH / NOTIFICAÇÕES)"))
      << QStringLiteral("Com o relógio na VPN em 10.8.0.2 e o computador da matriz em 10.8.0.1:")
      << QString()
      << subtitulo(QStringLiteral("OPÇÁO 1: COMUNICAÇÁO DIRETA VIA VPN (MÉTODO RECOMENDADO)"))
      << QStringLiteral("Cadastre o relógio com o IP 10.8.0.2, a porta 80, a marca CONTROLID e a")
      << QStringLiteral("Portaria 671. Todas as rotinas (receber marcações, enviar funcionários com a")
      << QStringLiteral("foto facial, ajustar o horário) passam pelo túnel da VPN.")
      << QString()
      << subtitulo(QStringLiteral("OPÇÁO 2: PUSH AUTOMÁTICO DE EVENTOS EM TEMPO REAL"))
      << QStringLiteral("Na interface web do relógio, ative o envio automático (push) de eventos e")
      << QStringLiteral("informe como destino o endereço do computador na VPN: 10.8.0.1.")
      << QString()
      << subtitulo(QStringLiteral("VANTAGENS DA ARQUITETURA:"))
      << QStringLiteral("  ✓ Sem custo: OpenVPN Community e Easy-RSA são gratuitos.")
      << QStringLiteral("  ✓ Criptografia AES-256-GCM de ponta a ponta.")
      << QStringLiteral("  ✓ Quantos relógios de filiais forem precisos: 10.8.0.2, 10.8.0.3 e assim")
      << QStringLiteral("    por diante.")
      << QStringLiteral("  ✓ Não é preciso IP fixo na filial.");
    return l.join(u'\n');
}

// Creates one tab page holding a single read-only memo and returns that memo. The page pointer is
// handed back through the reference aba, so the caller's Tab field is filled as a side effect.
// btnCopiarAbaClick finds the memo with findChild, so each page must keep exactly this one
// QPlainTextEdit. The page is parented to abas and the memo to the page, so Qt deletes both with
// the window.
QPlainTextEdit *criarMemo(QTabWidget *abas, QWidget *&aba, const char *nomeAba, const char *nomeMemo,
                          const QString &caption)
{
    aba = new QWidget(abas);
    aba->setObjectName(QString::fromLatin1(nomeAba));
    auto *memo = new QPlainTextEdit(aba);
    memo->setObjectName(QString::fromLatin1(nomeMemo));
    memo->setReadOnly(true);
    // The vertical bar is always shown and the horizontal bar never is, so the text area keeps the
    // same width whether or not the text fits vertically.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lines of "=" and "-" and the commands line up only in a fixed-width font.
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The zero margins let the memo fill the whole tab page.
    auto *l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(memo);
    // Tabs are appended, so the order of the criarMemo calls in the constructor fixes the tab
    // indices, 0 to 3.
    abas->addTab(aba, caption);
    return memo;
}

}

// Apresentar runs first, with the form name, caption and size. After it the layouts and widgets
// are built, then the buttons are wired, and the texts are filled last.
TFAjudaIDFace::TFAjudaIDFace(QWidget *parent)
    : TJanelaBase(QStringLiteral("AjudaIDFace"), parent, BordaFerramenta)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FAjudaIDFace"),
               QStringLiteral("Guia de Configuração — Control iD iDFace Ponto FP & OpenVPN"), QSize(920, 600));

    auto *principal = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Guia de Integração do REP Control iD iDFace Ponto FP e OpenVPN"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    // The title font starts from the label's current font and changes only the pixel size (16) and
    // boldness. The navy colour comes separately, from the style sheet.
    QFont fonteTitulo = lblTitulo->font();
    fonteTitulo.setPixelSize(16);
    fonteTitulo.setBold(true);
    lblTitulo->setFont(fonteTitulo);
    lblTitulo->setStyleSheet(QStringLiteral("color: navy;"));
    principal->addWidget(lblTitulo);

    PageControlAjuda = new QTabWidget(this);
    PageControlAjuda->setObjectName(QStringLiteral("PageControlAjuda"));
    // Every tab in sight: the window is as wide as the four captions.
    PageControlAjuda->setUsesScrollButtons(false);
    // Each call sets both the Tab field, through the reference, and the Memo field, through the
    // return value. The call order gives REP, server, clock and push as tabs 0 to 3.
    MemoREP = criarMemo(PageControlAjuda, TabREP, "TabREP", "MemoREP",
                        QStringLiteral("  1. Configuração no Prontivex REP  "));
    MemoOpenVPNServer = criarMemo(PageControlAjuda, TabOpenVPNServer, "TabOpenVPNServer", "MemoOpenVPNServer",
                                  QStringLiteral("  2. OpenVPN no Computador Desktop (Servidor)  "));
    MemoOpenVPNIDFace = criarMemo(PageControlAjuda, TabOpenVPNIDFace, "TabOpenVPNIDFace", "MemoOpenVPNIDFace",
                                  QStringLiteral("  3. OpenVPN no Relógio iDFace  "));
    MemoPushAutomatico = criarMemo(PageControlAjuda, TabPushAutomatico, "TabPushAutomatico", "MemoPushAutomatico",
                                   QStringLiteral("  4. Envio Automático de Batidas  "));
    // Stretch factor 1 gives the tab widget all extra height when the window grows, while the
    // title and the button row keep their natural height.
    principal->addWidget(PageControlAjuda, 1);

    btnCopiarAba = CriarBotaoDialogo(this, QStringLiteral("btnCopiarAba"), QStringLiteral("Copiar Instruções da Aba"));
    btnCopiarTemplates =
        CriarBotaoDialogo(this, QStringLiteral("btnCopiarTemplates"), QStringLiteral("Copiar Templates (.ovpn)"));
    btnCriarOVPN = CriarBotaoDialogo(this, QStringLiteral("btnCriarOVPN"), QStringLiteral("Criar OVPN já com os dados"));
    btnFechar = CriarBotaoDialogo(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    // addStretch sits between the three action buttons and Fechar, which pushes Fechar to the
    // right edge of the row.
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnCopiarAba);
    botoes->addWidget(btnCopiarTemplates);
    botoes->addWidget(btnCriarOVPN);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    principal->addLayout(botoes);

    // Every button is wired through Comandos->Ligar under a click name. btnCriarOVPN hands this
    // window to AbrirGerador, and Fechar calls reject(), which ends the exec() started in
    // ExibirAjuda.
    Comandos->Ligar(btnCopiarAba, QStringLiteral("btnCopiarAbaClick"), [this] { btnCopiarAbaClick(); });
    Comandos->Ligar(btnCopiarTemplates, QStringLiteral("btnCopiarTemplatesClick"),
                    [this] { btnCopiarTemplatesClick(); });
    Comandos->Ligar(btnCriarOVPN, QStringLiteral("btnCriarOVPNClick"),
                    [this] { TFCriarOVPNIDFace::AbrirGerador(this); });
    Comandos->Ligar(btnFechar, QStringLiteral("btnFecharClick"), [this] { reject(); });
    UsarEnterComoTab();

    // This must come after the criarMemo calls above, because it dereferences the four Memo
    // pointers, which are null until then.
    MontarTextosGuia();
}

// Both string parameters are unnamed and ignored, so every call shows the same guide. The inner
// braces make the window's destructor run when exec() returns, before LiberaMemoria is called.
void TFAjudaIDFace::ExibirAjuda(const QString &, const QString &, QWidget *dono)
{
    {
        TFAjudaIDFace janela(dono);
        janela.exec();
    }
    LiberaMemoria();
}

// setPlainText replaces the whole content of each memo, so calling this again restores the
// original texts.
void TFAjudaIDFace::MontarTextosGuia()
{
    MemoREP->setPlainText(textoREP());
    MemoOpenVPNServer->setPlainText(textoServidor());
    MemoOpenVPNIDFace->setPlainText(textoRelogio());
    MemoPushAutomatico->setPlainText(textoPush());
}

// Copies the whole text of the visible tab, not a selection. currentWidget() is the tab page made
// by criarMemo, and findChild finds its memo. When no memo is found, or the text is only
// whitespace, the method returns without touching the clipboard and without showing an alert.
void TFAjudaIDFace::btnCopiarAbaClick()
{
    auto *memo = PageControlAjuda->currentWidget()->findChild<QPlainTextEdit *>();
    if (!memo)
        return;
    const QString texto = memo->toPlainText();
    if (texto.trimmed().isEmpty())
        return;
    // Replaces whatever the clipboard held. The success alert appears only when this line is
    // reached.
    QGuiApplication::clipboard()->setText(texto);
    MostrarAlerta(QStringLiteral("Instruções copiadas para a Área de Transferência com sucesso!"));
}

// TextoModelos never returns an empty string, so unlike btnCopiarAbaClick there is no empty check,
// and the alert always follows the copy.
void TFAjudaIDFace::btnCopiarTemplatesClick()
{
    QGuiApplication::clipboard()->setText(TextoModelos());
    MostrarAlerta(QStringLiteral(
        "Modelos de configuração do server.conf e client_idface.ovpn copiados para a Área de Transferência!"));
}

// Builds two configuration files in one text, each headed by a banner. caminho turns a file name
// into a quoted absolute path: caminho("ca.crt") gives "/etc/openvpn/server/ca.crt" including the
// double quotes. bloco("CERTIFICATE", "ca.crt") gives three lines: "-----BEGIN CERTIFICATE-----",
// "... Cole o conteudo de ca.crt aqui ..." and "-----END CERTIFICATE-----". The method is static,
// so the generator can use it without a window.
QString TFAjudaIDFace::TextoModelos()
{
    const QString pasta = QStringLiteral("/etc/openvpn/server/");
    auto caminho = [&](const char *arquivo) { return u'"' + pasta + QString::fromLatin1(arquivo) + u'"'; };
    auto bloco = [](const QString &rotulo, const QString &arquivo) {
        return QStringList{QStringLiteral("-----BEGIN %1-----").arg(rotulo),
                           QStringLiteral("... Cole o conteudo de %1 aqui ...").arg(arquivo),
                           QStringLiteral("-----END %1-----").arg(rotulo)};
    };
    const QString certificado = QStringLiteral("CERTIFICATE");
    QStringList l;
    // The server and the client must agree on port 1194, UDP, tun and AES-256-GCM. The shared
    // ta.key is used with direction 0 on the server (the trailing " 0" of tls-auth) and direction
    // 1 on the client (key-direction 1). Swapping these directions breaks the TLS handshake.
    l << kIgual << QStringLiteral("ARQUIVO 1: server.conf (Servidor OpenVPN no Desktop onde roda o ProntivexREP)")
      << QStringLiteral("Caminho: ") + pasta + QStringLiteral("server.conf") << kIgual
      << QStringLiteral("port 1194") << QStringLiteral("proto udp") << QStringLiteral("dev tun")
      << QStringLiteral("ca ") + caminho("ca.crt") << QStringLiteral("cert ") + caminho("server.crt")
      << QStringLiteral("key ") + caminho("server.key") << QStringLiteral("dh ") + caminho("dh.pem")
      << QStringLiteral("tls-auth ") + caminho("ta.key") + QStringLiteral(" 0")
      << QStringLiteral("server 10.8.0.0 255.255.255.0") << QStringLiteral("ifconfig-pool-persist ipp.txt")
      << QStringLiteral("client-to-client") << QStringLiteral("keepalive 10 120")
      << QStringLiteral("cipher AES-256-GCM") << QStringLiteral("persist-key") << QStringLiteral("persist-tun")
      << QStringLiteral("status openvpn-status.log") << QStringLiteral("verb 3") << QString()
      << kIgual << QStringLiteral("ARQUIVO 2: client_idface.ovpn (Arquivo unificado para upload no iDFace)")
      << kIgual
      << QStringLiteral("client") << QStringLiteral("dev tun") << QStringLiteral("proto udp")
      << QStringLiteral("remote SEU_IP_PUBLICO_OU_DDNS 1194") << QStringLiteral("resolv-retry infinite")
      << QStringLiteral("nobind") << QStringLiteral("persist-key") << QStringLiteral("persist-tun")
      << QStringLiteral("remote-cert-tls server") << QStringLiteral("cipher AES-256-GCM") << QStringLiteral("verb 3")
      << QString()
      << QStringLiteral("<ca>") << bloco(certificado, QStringLiteral("ca.crt")) << QStringLiteral("</ca>") << QString()
      << QStringLiteral("<cert>") << bloco(certificado, QStringLiteral("idface01.crt")) << QStringLiteral("</cert>")
      << QString()
      << QStringLiteral("<key>") << bloco(QStringLiteral("PRIVATE KEY"), QStringLiteral("idface01.key"))
      << QStringLiteral("</key>") << QString()
      << QStringLiteral("<tls-auth>") << bloco(QStringLiteral("OpenVPN Static key V1"), QStringLiteral("ta.key"))
      << QStringLiteral("</tls-auth>") << QStringLiteral("key-direction 1");
    // Unlike the tab texts, a final newline is appended, so the pasted client file ends with a
    // line break after key-direction 1.
    return l.join(u'\n') + u'\n';
}
