/*
 * Builds the modal dialog that collects the head office's OpenVPN server settings and the
 * certificate and key paths, then writes the iDFace client profile. The constructor lays out three
 * group boxes, binds every button through Comandos, fills in the defaults and calls
 * AutoDetectar(false), so the file fields start out filled from m_pastas with no message. Entrada
 * copies the fields into a TEntradaPerfilOVPN. btnGerarClick passes that entry to MontarPerfilOVPN
 * and GravarPerfilOVPN. When either throws EPerfilOVPN, CampoDe turns the error's field into the
 * widget that gets focus. Procurar and ProcurarDestino change a field only when the file dialog
 * returns a name.
 */
#include "devices/janelas/criarovpnidface.h"

#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/ui/arquivos.h"

#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// An example dynamic-DNS name of the head office, replaced by the user.
const QString kHostExemplo = QStringLiteral("matriz.exemplo.dyndns.org");

// Creates a line edit inside pai, with texto as its starting content (empty by default) and its
// object name taken from the Latin-1 C string nome.
QLineEdit *criarEdit(QWidget *pai, const char *nome, const QString &texto = QString())
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// setBuddy ties the label to campo, so a mnemonic in the label's text moves focus to that field.
QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *campo)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(campo);
    return l;
}

}

TFCriarOVPNIDFace::TFCriarOVPNIDFace(QWidget *parent, const QStringList &pastas)
    : TJanelaBase(QStringLiteral("CriarOVPNIDFace"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_pastas(pastas)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FCriarOVPNIDFace"));
    setWindowTitle(QStringLiteral("Gerador de Perfil OpenVPN para Control iD iDFace"));

    auto *principal = new QVBoxLayout(this);
    // A fixed dialog border: the window takes the size of its contents.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    lblTitulo = new QLabel(QStringLiteral("Gerar Perfil OpenVPN (.ovpn) para Relógio iDFace Ponto FP"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    // The label's own font is copied and then changed, so every attribute other than size and
    // weight stays as the dialog's.
    QFont fonteTitulo = lblTitulo->font();
    fonteTitulo.setPixelSize(16);
    fonteTitulo.setBold(true);
    lblTitulo->setFont(fonteTitulo);
    lblTitulo->setStyleSheet(QStringLiteral("color: navy;"));
    principal->addWidget(lblTitulo);

    // 1. The head office's server.
    gbConexao = new QGroupBox(QStringLiteral(" 1. Dados de Conexão com a Matriz (Servidor OpenVPN) "), this);
    gbConexao->setObjectName(QStringLiteral("gbConexao"));
    // A four-column grid of label, field, label, field. The host spans columns 1 to 3, and the
    // cipher warning takes the whole of row 3.
    auto *g1 = new QGridLayout(gbConexao);
    edtHost = criarEdit(gbConexao, "edtHost", kHostExemplo);
    edtPorta = criarEdit(gbConexao, "edtPorta", QStringLiteral("1194"));
    edtPorta->setMaximumWidth(90);
    cbProtocolo = new QComboBox(gbConexao);
    cbProtocolo->setObjectName(QStringLiteral("cbProtocolo"));
    // ProtocolosOVPN and CifrasOVPN supply the choices. Filling an empty combo already makes index
    // 0 current.
    cbProtocolo->addItems(ProtocolosOVPN());
    cbCipher = new QComboBox(gbConexao);
    cbCipher->setObjectName(QStringLiteral("cbCipher"));
    cbCipher->addItems(CifrasOVPN());
    edtNomeCliente = criarEdit(gbConexao, "edtNomeCliente", QStringLiteral("idface01"));
    // A red, word-wrapped warning. MostrarAvisoCipher fills it, and hides it when the chosen
    // cipher has no warning.
    lblAvisoCipher = new QLabel(gbConexao);
    lblAvisoCipher->setObjectName(QStringLiteral("lblAvisoCipher"));
    lblAvisoCipher->setWordWrap(true);
    lblAvisoCipher->setStyleSheet(QStringLiteral("color: #B00000;"));
    g1->addWidget(rotulo(gbConexao, QStringLiteral("Endereço IP Público ou DDNS da Matriz:"), edtHost), 0, 0);
    g1->addWidget(edtHost, 0, 1, 1, 3);
    g1->addWidget(rotulo(gbConexao, QStringLiteral("Porta OpenVPN:"), edtPorta), 1, 0);
    g1->addWidget(edtPorta, 1, 1);
    g1->addWidget(rotulo(gbConexao, QStringLiteral("Protocolo:"), cbProtocolo), 1, 2, Qt::AlignRight);
    g1->addWidget(cbProtocolo, 1, 3);
    g1->addWidget(rotulo(gbConexao, QStringLiteral("Criptografia:"), cbCipher), 2, 0);
    g1->addWidget(cbCipher, 2, 1);
    g1->addWidget(rotulo(gbConexao, QStringLiteral("Identificação do iDFace (Nome):"), edtNomeCliente), 2, 2,
                  Qt::AlignRight);
    g1->addWidget(edtNomeCliente, 2, 3);
    g1->addWidget(lblAvisoCipher, 3, 0, 1, 4);
    // Extra width in the grid goes only to the two field columns, so the labels keep their hinted
    // width.
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);
    principal->addWidget(gbConexao);

    // 2. Certificates and keys.
    gbCertificados =
        new QGroupBox(QStringLiteral(" 2. Certificados e Chaves de Segurança (OpenVPN / Easy-RSA) "), this);
    gbCertificados->setObjectName(QStringLiteral("gbCertificados"));
    auto *g2 = new QGridLayout(gbCertificados);
    // Adds one file row: the label in column 0, a line edit at least 420 px wide in column 1 and a
    // "..." tool button in column 2. edit and botao are references to pointers, so the new widgets
    // are stored straight into the member pointers passed in.
    auto linhaArquivo = [&](QGridLayout *g, int linha, QWidget *pai, const QString &texto, QLineEdit *&edit,
                            const char *nomeEdit, QToolButton *&botao, const char *nomeBotao) {
        edit = criarEdit(pai, nomeEdit);
        edit->setMinimumWidth(420);
        botao = new QToolButton(pai);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        botao->setText(QStringLiteral("..."));
        g->addWidget(rotulo(pai, texto, edit), linha, 0);
        g->addWidget(edit, linha, 1);
        g->addWidget(botao, linha, 2);
    };
    linhaArquivo(g2, 0, gbCertificados, QStringLiteral("Certificado da Autoridade (CA):"), edtArquivoCA,
                 "edtArquivoCA", btnArquivoCA, "btnArquivoCA");
    linhaArquivo(g2, 1, gbCertificados, QStringLiteral("Certificado do iDFace (*.crt):"), edtArquivoCert,
                 "edtArquivoCert", btnArquivoCert, "btnArquivoCert");
    linhaArquivo(g2, 2, gbCertificados, QStringLiteral("Chave Privada do iDFace (*.key):"), edtArquivoKey,
                 "edtArquivoKey", btnArquivoKey, "btnArquivoKey");
    linhaArquivo(g2, 3, gbCertificados, QStringLiteral("Chave TLS-Auth (ta.key) [Opcional]:"), edtArquivoTLS,
                 "edtArquivoTLS", btnArquivoTLS, "btnArquivoTLS");
    // Placed in the field column under the four file rows, aligned left rather than stretched
    // across the column.
    btnAutoDetectar = new QToolButton(gbCertificados);
    btnAutoDetectar->setObjectName(QStringLiteral("btnAutoDetectar"));
    btnAutoDetectar->setText(QStringLiteral("Auto-Localizar Certificados no OpenVPN"));
    btnAutoDetectar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    g2->addWidget(btnAutoDetectar, 4, 1, Qt::AlignLeft);
    principal->addWidget(gbCertificados);

    // 3. Where the profile goes.
    gbDestino = new QGroupBox(QStringLiteral(" 3. Destino do Arquivo .ovpn para Upload no iDFace "), this);
    gbDestino->setObjectName(QStringLiteral("gbDestino"));
    auto *g3 = new QGridLayout(gbDestino);
    linhaArquivo(g3, 0, gbDestino, QStringLiteral("Salvar Arquivo OpenVPN em:"), edtDestinoOVPN, "edtDestinoOVPN",
                 btnDestinoOVPN, "btnDestinoOVPN");
    principal->addWidget(gbDestino);

    // The labels of both file groups share one width, so the fields line up.
    const int largura = std::max(g2->itemAtPosition(3, 0)->widget()->sizeHint().width(),
                                 g3->itemAtPosition(0, 0)->widget()->sizeHint().width());
    g2->setColumnMinimumWidth(0, largura);
    g3->setColumnMinimumWidth(0, largura);

    btnGerar = CriarBotaoDialogo(this, QStringLiteral("btnGerar"), QStringLiteral("Criar Arquivo .OVPN do iDFace"));
    btnCancelar = CriarBotaoDialogo(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    // The stretch pushes the generate and cancel buttons to the right end of the row.
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnCancelar);
    principal->addLayout(botoes);

    // Filters use the "description|patterns|description|patterns" form. Procurar converts them
    // with FiltroParaQt before opening the dialog. This text is captured by value by both the CA
    // lambda and the certificate lambda.
    const QString filtroCrt =
        QStringLiteral("Certificado CRT (*.crt;*.pem;*.cer)|*.crt;*.pem;*.cer|Todos os Arquivos (*.*)|*");
    Comandos->Ligar(btnArquivoCA, QStringLiteral("btnArquivoCAClick"), [this, filtroCrt] {
        Procurar(edtArquivoCA, QStringLiteral("Selecionar Certificado da Autoridade (ca.crt)"), QStringLiteral("crt"),
                 filtroCrt);
    });
    Comandos->Ligar(btnArquivoCert, QStringLiteral("btnArquivoCertClick"), [this, filtroCrt] {
        Procurar(edtArquivoCert, QStringLiteral("Selecionar Certificado do Cliente iDFace (*.crt)"),
                 QStringLiteral("crt"), filtroCrt);
    });
    Comandos->Ligar(btnArquivoKey, QStringLiteral("btnArquivoKeyClick"), [this] {
        Procurar(edtArquivoKey, QStringLiteral("Selecionar Chave Privada do Cliente iDFace (*.key)"),
                 QStringLiteral("key"),
                 QStringLiteral("Chave Privada (*.key;*.pem)|*.key;*.pem|Todos os Arquivos (*.*)|*"));
    });
    // The key and TLS buttons each pass their own filter, and both use the default extension
    // "key".
    Comandos->Ligar(btnArquivoTLS, QStringLiteral("btnArquivoTLSClick"), [this] {
        Procurar(edtArquivoTLS, QStringLiteral("Selecionar Chave TLS-Auth (ta.key)"), QStringLiteral("key"),
                 QStringLiteral("Chave Estática (*.key;*.txt)|*.key;*.txt|Todos os Arquivos (*.*)|*"));
    });
    Comandos->Ligar(btnDestinoOVPN, QStringLiteral("btnDestinoOVPNClick"), [this] { ProcurarDestino(); });
    // The button calls AutoDetectar(true), so the user hears the outcome. The constructor's call
    // passes false and shows nothing.
    Comandos->Ligar(btnAutoDetectar, QStringLiteral("btnAutoDetectarClick"), [this] { AutoDetectar(true); });
    Comandos->Ligar(btnGerar, QStringLiteral("btnGerarClick"), [this] { btnGerarClick(); });
    // Cancel closes the dialog through reject, so the exec in AbrirGerador returns without
    // anything being written.
    Comandos->Ligar(btnCancelar, QStringLiteral("btnCancelarClick"), [this] { reject(); });
    // Connected only after addItems has already made index 0 current, so that first selection
    // raised no signal through this connection.
    connect(cbCipher, &QComboBox::currentIndexChanged, this, [this] { MostrarAvisoCipher(); });
    UsarEnterComoTab();

    // Because index 0 is already current, setCurrentIndex(0) emits no change. MostrarAvisoCipher
    // is therefore called directly so the first cipher's warning is shown.
    cbProtocolo->setCurrentIndex(0);
    cbCipher->setCurrentIndex(0);
    MostrarAvisoCipher();
    // DestinoPadraoOVPN gives the starting save path. AutoDetectar(false) then fills the four file
    // fields from m_pastas without any alert.
    edtDestinoOVPN->setText(DestinoPadraoOVPN());
    AutoDetectar(false);
}

void TFCriarOVPNIDFace::AbrirGerador(QWidget *dono)
{
    {
        // Built with the default folder list. The inner block destroys the dialog once exec
        // returns, and only then does LiberaMemoria run.
        TFCriarOVPNIDFace janela(dono);
        janela.exec();
    }
    LiberaMemoria();
}

// An empty text from AvisoCifraOVPN hides the label, so it takes no room in the fixed-size layout.
void TFCriarOVPNIDFace::MostrarAvisoCipher()
{
    const QString aviso = AvisoCifraOVPN(cbCipher->currentText());
    lblAvisoCipher->setText(aviso);
    lblAvisoCipher->setVisible(!aviso.isEmpty());
}

// Copies each field's text as typed, with no trimming and no checks. Validation happens later, in
// MontarPerfilOVPN and GravarPerfilOVPN.
TEntradaPerfilOVPN TFCriarOVPNIDFace::Entrada() const
{
    TEntradaPerfilOVPN e;
    e.Host = edtHost->text();
    e.Porta = edtPorta->text();
    e.Protocolo = cbProtocolo->currentText();
    e.Cifra = cbCipher->currentText();
    e.ArquivoCA = edtArquivoCA->text();
    e.ArquivoCert = edtArquivoCert->text();
    e.ArquivoKey = edtArquivoKey->text();
    e.ArquivoTLS = edtArquivoTLS->text();
    e.Destino = edtDestinoOVPN->text();
    return e;
}

// Maps the field named by a refused input to the widget that should receive focus. Any value not
// listed in the switch falls back to edtHost.
QWidget *TFCriarOVPNIDFace::CampoDe(TCampoPerfilOVPN campo) const
{
    switch (campo) {
    case TCampoPerfilOVPN::Host:
        return edtHost;
    case TCampoPerfilOVPN::Porta:
        return edtPorta;
    case TCampoPerfilOVPN::Protocolo:
        return cbProtocolo;
    case TCampoPerfilOVPN::Cifra:
        return cbCipher;
    case TCampoPerfilOVPN::Destino:
        return edtDestinoOVPN;
    case TCampoPerfilOVPN::CA:
        return edtArquivoCA;
    case TCampoPerfilOVPN::Certificado:
        return edtArquivoCert;
    case TCampoPerfilOVPN::Chave:
        return edtArquivoKey;
    }
    return edtHost;
}

// Starts from the current entry, so DetectarCertificadosOVPN sees what is already typed. It then
// writes all four file fields back from whatever the entry holds afterwards.
void TFCriarOVPNIDFace::AutoDetectar(bool Avisar)
{
    TEntradaPerfilOVPN e = Entrada();
    DetectarCertificadosOVPN(e, m_pastas);
    edtArquivoCA->setText(e.ArquivoCA);
    edtArquivoCert->setText(e.ArquivoCert);
    edtArquivoKey->setText(e.ArquivoKey);
    edtArquivoTLS->setText(e.ArquivoTLS);
    // The constructor's silent call stops here.
    if (!Avisar)
        return;
    // Success is reported when either the CA or the client certificate field is non-blank after
    // trimming. The key and TLS fields are not looked at.
    if (!edtArquivoCA->text().trimmed().isEmpty() || !edtArquivoCert->text().trimmed().isEmpty())
        MostrarAlerta(QStringLiteral("Certificados e chaves localizados automaticamente com sucesso!"));
    else
        MostrarAlerta(QStringLiteral("Nenhum certificado padrão foi encontrado automaticamente nas pastas do "
                                     "OpenVPN.\nPor favor, utilize os botões \"...\" para selecionar os arquivos "
                                     "manualmente."));
}

// The file dialog starts from the field's trimmed text. A cancelled dialog yields no value, and
// the field is left as it was.
void TFCriarOVPNIDFace::Procurar(QLineEdit *edit, const QString &titulo, const QString &extensao,
                                 const QString &filtro)
{
    const std::optional<QString> nome =
        EscolherArquivo(TDialogoArquivo::Abrir, FiltroParaQt(filtro), QString(), edit->text().trimmed(), titulo,
                        extensao);
    if (nome)
        edit->setText(*nome);
}

// Splits the current destination into a suggested file name and its absolute folder. For example,
// "perfis/idface01.ovpn" gives the name "idface01.ovpn" and its folder resolved against the
// current directory, while an empty text passes an empty name and an empty folder.
void TFCriarOVPNIDFace::ProcurarDestino()
{
    const QFileInfo atual(edtDestinoOVPN->text().trimmed());
    const std::optional<QString> nome = EscolherArquivo(
        TDialogoArquivo::Salvar,
        FiltroParaQt(QStringLiteral("Perfil OpenVPN (*.ovpn)|*.ovpn|Todos os Arquivos (*.*)|*")), atual.fileName(),
        atual.fileName().isEmpty() ? QString() : atual.absolutePath(),
        QStringLiteral("Salvar Arquivo OpenVPN para o iDFace"), QStringLiteral("ovpn"));
    if (nome)
        edtDestinoOVPN->setText(*nome);
}

// MontarPerfilOVPN stamps the profile with the current time, and GravarPerfilOVPN writes it to
// e.Destino. If either throws EPerfilOVPN, the message is shown, focus moves to the field from
// CampoDe, and the dialog stays open for a correction.
void TFCriarOVPNIDFace::btnGerarClick()
{
    const TEntradaPerfilOVPN e = Entrada();
    try {
        GravarPerfilOVPN(e.Destino, MontarPerfilOVPN(e, QDateTime::currentDateTime()));
    } catch (const EPerfilOVPN &erro) {
        MostrarAlerta(erro.Mensagem());
        CampoDe(erro.Campo)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The path shown is built from the trimmed destination, so a relative entry is reported as an
    // absolute path under the current directory.
    const QString destino = QFileInfo(e.Destino.trimmed()).absoluteFilePath();
    // TASimNao asks a yes/no question. Only a true answer goes on to open the folder.
    if (MostrarAlerta(QStringLiteral("Arquivo OpenVPN gerado com sucesso!\n\nCaminho: %1\n\n"
                                     "Deseja abrir a pasta onde o arquivo foi salvo agora?")
                          .arg(destino),
                      TASimNao)) {
        // The desktop's file manager, started without a shell.
        const QString pasta = QFileInfo(destino).absolutePath();
        // openUrl on a local-folder URL hands it to the desktop. A false result means nothing
        // opened it, and the user is told.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)))
            MostrarAlerta(QStringLiteral("Não foi possível abrir a pasta %1.").arg(pasta));
    }
    // The dialog is accepted once the profile is written, whether or not the folder could be
    // opened.
    accept();
}
