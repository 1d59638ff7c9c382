/*
 * Provides the settings window for the repconfiguracao row and the module functions that open,
 * save and cancel it. The constructor lays out three tabs of controls from TFabricaCampos, bound
 * through DSTabela to the module's dataset, and wires buttons through Comandos by name. FormShow
 * puts the row in insert or edit mode, and the certificate buttons write their columns into that
 * edit buffer. The test button sends a message using the saved row. ChamaConf owns the single
 * window in g_janela, Gravar saves under an advisory lock, and RegistrarComprovantes hooks these
 * entry points into the action registry.
 */
#include "collection/comprovantes/janelas/cadastrorep_configuracao.h"

#include "collection/comprovantes/certificadopfx.h"
#include "collection/comprovantes/emailcomprovante.h"
#include "collection/comprovantes/janelas/enviocomprovantecolaborador.h"
#include "collection/comprovantes/nuvemlegada.h"
#include "collection/comprovantes/rep_configuracao.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/consultasql.h"
#include "core/ui/arquivos.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/cadastro.h"
#include "shell/framework/fabricacampos.h"
#include "shell/framework/formhelpers.h"

#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Module and table names passed to guarded, GravaCadastro and CancelarCadastro.
const QString kModulo = QStringLiteral("REP Configuração");
const QString kTabela = QStringLiteral("repconfiguracao");
const QString kCodigo = QStringLiteral("codrepconfiguracao");
// One key for every save of the settings row (the same as TRepConfiguracao's).
constexpr int kChaveBloqueio = 671131;

// Being a QPointer, it turns null when the window is deleted; ChamaConf creates the window and
// deletes it again when exec returns.
QPointer<TFCadastroRep_Configuracao> g_janela;

// Returns null when the data module does not exist; the constructor and ChamaConf call CriarDM
// before the dataset is used.
DataSet *Tab()
{
    auto *dm = cFuncoesModuloRep_Configuracao::DMRep_Configuracao();
    return dm ? dm->TabRep_Configuracao : nullptr;
}

// A boolean column and its UTF-8 caption, shown as one check box on the "Geral" tab.
struct TFlag {
    const char *coluna;
    const char *titulo;
};

// The order decides grid placement. With 19 entries each column takes 10, so entry 12 (counting
// from 0) lands in row 2 of column 1.
const TFlag kFlags[] = {
    {"mesatualcomopadrao", "Mês Atual Como Data Padrão"},
    {"gerenciarextrasefaltas", "Exibir Total Extras e Faltas"},
    {"exibirfiltroidentificacao", "Exibir Filtro de Identificação"},
    {"naopermitirgerenciardiaferias", "Bloquear Dia Férias"},
    {"zerarnsraorecebermarcacoes", "Zerar NSR Receber Marcações"},
    {"exibirbancodehoraponto", "Exibir Banco de Horas Ponto"},
    {"naoexibirabonadogerenciamentodeponto", "Não Exibir Abonado nos Pontos"},
    {"exibirjustificativanoponto", "Exibir Justificativas nos Pontos"},
    {"exibirjustificativapontolista", "Exibir Justificativa Ponto Lista"},
    {"naoexibirbotaomarcarcomofalta", "Não Exibir Botão Marcar Como Falta"},
    {"naoexibirdescricaofaltanoespelho", "Não Exibir Descrição 'falta' no Espelho"},
    {"imprimiroitopontosespelho", "Imprimir Oito Pontos No Espelho"},
    {"exibirfaltaminatrazado", "Exibir Falta Min Atrasado Espelho"},
    {"enviaracertofolhapgtoauto", "Enviar Acerto Folha Pgto. Automático"},
    {"calculohoranoturnagerenciamentopontos", "Calcular HN Gerenciamento Pontos"},
    {"utilizarcalculodebhcomoht", "Utilizar BH Como HT"},
    {"naoabonardiatodomarcarcomotrabalhado", "Não Bloquear Parâmetros Falta Just."},
    {"naoperguntarsedesejarecalcularpontos", "Não Perguntar 'Recalcular Pontos'"},
    {"utilizarespelhosemanal", "Utilizar Espelho Semanal"},
};

// The button is owned by its parent; the object name is what Comandos and lookups use.
QToolButton *BotaoReticencias(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

TFCadastroRep_Configuracao::TFCadastroRep_Configuracao(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroRep_Configuracao"), QStringLiteral("REP Configuração"), QSize(660, 520));
    Tabela = kTabela;
    CampoCodigo = kCodigo;
    // The data module must exist before Tab(), otherwise DSTabela would be bound to a null
    // dataset.
    cFuncoesModuloRep_Configuracao::CriarDM();
    DSTabela->setDataSet(Tab());

    // Creates a bound control, registers it in Campos under its column name, and returns its title
    // label, container and editor for layout.
    auto campo = [this](QWidget *pai, const QString &coluna, const QString &titulo, TTipoCampo tipo, int tamanho = 0) {
        TCampoCadastro c;
        c.Coluna = coluna;
        c.Titulo = titulo;
        c.Tipo = tipo;
        c.Tamanho = tamanho;
        const TControleCampo r = TFabricaCampos::Criar(c, DSTabela, pai);
        Campos.insert(coluna, r.Controle);
        return r;
    };

    auto *pilha = new QVBoxLayout(PainelSuperior);
    PageControlConfig = new QTabWidget(PainelSuperior);
    PageControlConfig->setObjectName(QStringLiteral("PageControlConfig"));
    pilha->addWidget(PageControlConfig);

    // "Geral": the flags in two columns.
    TabConfigGeral = new QWidget;
    TabConfigGeral->setObjectName(QStringLiteral("TabConfigGeral"));
    PageControlConfig->addTab(TabConfigGeral, QStringLiteral("Geral"));
    auto *geral = new QVBoxLayout(TabConfigGeral);
    auto *gPontos = new QGroupBox(QStringLiteral("Gerenciamento de Pontos"), TabConfigGeral);
    gPontos->setObjectName(QStringLiteral("GroupBoxPontos"));
    auto *gradePontos = new QGridLayout(gPontos);
    // The count is rounded up, so for an odd count the first column gets one more entry.
    const int porColuna = (int(std::size(kFlags)) + 1) / 2;
    int i = 0;
    for (const TFlag &f : kFlags) {
        const TControleCampo r = campo(gPontos, QString::fromLatin1(f.coluna), QString::fromUtf8(f.titulo), tcCheck);
        // Flags fill columns top to bottom: row i % porColuna, column i / porColuna.
        gradePontos->addWidget(r.Elemento, i % porColuna, i / porColuna);
        ++i;
    }
    geral->addWidget(gPontos);
    auto *gFuncionario = new QGroupBox(QStringLiteral("Funcionário"), TabConfigGeral);
    gFuncionario->setObjectName(QStringLiteral("GroupBoxFuncionario"));
    auto *lf = new QVBoxLayout(gFuncionario);
    lf->addWidget(campo(gFuncionario, QStringLiteral("naotestarpiscadastro"), QStringLiteral("Não Validar PIS ao Gravar"), tcCheck).Elemento);
    geral->addWidget(gFuncionario);
    geral->addStretch(1);

    // "Certificado Digital".
    TabConfigCertificado = new QWidget;
    TabConfigCertificado->setObjectName(QStringLiteral("TabConfigCertificado"));
    PageControlConfig->addTab(TabConfigCertificado, QStringLiteral("Certificado Digital"));
    auto *cert = new QVBoxLayout(TabConfigCertificado);
    auto *gSerial = new QGroupBox(QStringLiteral(" Certificado Digital "), TabConfigCertificado);
    gSerial->setObjectName(QStringLiteral("GroupBoxCertificado"));
    auto *ls = new QGridLayout(gSerial);
    const TControleCampo serie = campo(gSerial, QStringLiteral("certificadonumerodeserie"), QStringLiteral("Número de Série"), tcTexto);
    // It is disabled right away, so its click handler can only be reached through Comandos.
    sbcertificadonumerodeserie = BotaoReticencias(gSerial, QStringLiteral("sbcertificadonumerodeserie"));
    // The Windows certificate store has no counterpart here.
    sbcertificadonumerodeserie->setEnabled(false);
    sbcertificadonumerodeserie->setToolTip(QStringLiteral("O repositório de certificados do Windows não existe neste sistema."));
    const TControleCampo senhaSerie = campo(gSerial, QStringLiteral("senhacertificado"), QStringLiteral("Senha"), tcSecreto);
    ls->addWidget(serie.Titulo, 0, 0);
    ls->addWidget(senhaSerie.Titulo, 0, 2);
    ls->addWidget(serie.Elemento, 1, 0);
    ls->addWidget(sbcertificadonumerodeserie, 1, 1);
    ls->addWidget(senhaSerie.Elemento, 1, 2);
    ls->setColumnStretch(0, 2);
    ls->setColumnStretch(2, 1);
    cert->addWidget(gSerial);
    auto *gArquivo = new QGroupBox(QStringLiteral(" Certificado Digital Arquivo "), TabConfigCertificado);
    gArquivo->setObjectName(QStringLiteral("GroupBoxCertificadoArquivo"));
    auto *la = new QGridLayout(gArquivo);
    // The placeholder text is replaced by AtualizarResumoCertificado when the form is shown.
    lbDadosPFX = new QLabel(QStringLiteral("Nenhum certificado PFX carregado no banco"), gArquivo);
    lbDadosPFX->setObjectName(QStringLiteral("lbDadosPFX"));
    lbDadosPFX->setWordWrap(true);
    lbDadosPFX->setStyleSheet(QStringLiteral("color: grey;"));
    lbDadosPFX->setMinimumHeight(80);
    lbDadosPFX->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const TControleCampo senhaPfx = campo(gArquivo, QStringLiteral("senhapfx"), QStringLiteral("Senha"), tcSecreto);
    BtnSelecionaPFX = BotaoReticencias(gArquivo, QStringLiteral("BtnSelecionaPFX"));
    BtnSelecionaPFX->setToolTip(QStringLiteral("Carregar o arquivo do certificado digital (PFX/P12)"));
    la->addWidget(lbDadosPFX, 0, 0, 1, 3);
    la->addWidget(senhaPfx.Titulo, 1, 0);
    la->addWidget(senhaPfx.Elemento, 1, 1);
    la->addWidget(BtnSelecionaPFX, 1, 2);
    la->setColumnStretch(1, 1);
    cert->addWidget(gArquivo);
    cert->addStretch(1);

    // "Parâmetros SMTP e E-mail".
    TabConfigEmail = new QWidget;
    TabConfigEmail->setObjectName(QStringLiteral("TabConfigEmail"));
    PageControlConfig->addTab(TabConfigEmail, QStringLiteral("Parâmetros SMTP e E-mail"));
    auto *email = new QVBoxLayout(TabConfigEmail);
    auto *gEmail = new QGroupBox(QStringLiteral(" Parâmetros SMTP e E-mail "), TabConfigEmail);
    gEmail->setObjectName(QStringLiteral("GroupBoxEmail"));
    auto *le = new QGridLayout(gEmail);
    int linha = 0;
    // Places two fields side by side, titles on row linha and editors on the row below, then moves
    // linha on by two.
    auto par = [&](const TControleCampo &a, const TControleCampo &b) {
        le->addWidget(a.Titulo, linha, 0);
        le->addWidget(b.Titulo, linha, 1);
        le->addWidget(a.Elemento, linha + 1, 0);
        le->addWidget(b.Elemento, linha + 1, 1);
        linha += 2;
    };
    const auto servidor = campo(gEmail, QStringLiteral("email_smtp_servidor"), QStringLiteral("Servidor SMTP:"), tcTexto);
    const auto porta = campo(gEmail, QStringLiteral("email_smtp_porta"), QStringLiteral("Porta:"), tcInteiro);
    par(servidor, porta);
    const auto usuario = campo(gEmail, QStringLiteral("email_smtp_usuario"), QStringLiteral("E-mail Remetente (User):"), tcTexto);
    const auto senha = campo(gEmail, QStringLiteral("email_smtp_senha"), QStringLiteral("Senha:"), tcSecreto);
    par(usuario, senha);
    const auto teste = campo(gEmail, QStringLiteral("email_smtp_destinatario_teste"), QStringLiteral("E-mail Destinatário (Teste):"), tcTexto);
    // The test address and the TLS check box share one row, with the check box beside the editor
    // rather than the title.
    le->addWidget(teste.Titulo, linha, 0);
    le->addWidget(teste.Elemento, linha + 1, 0);
    le->addWidget(campo(gEmail, QStringLiteral("email_smtp_usar_ssl_tls"), QStringLiteral("Usar SSL / TLS"), tcCheck).Elemento,
                  linha + 1, 1);
    linha += 2;
    const auto assunto = campo(gEmail, QStringLiteral("email_assunto"), QStringLiteral("Assunto do E-mail:"), tcTexto);
    le->addWidget(assunto.Titulo, linha, 0, 1, 2);
    le->addWidget(assunto.Elemento, linha + 1, 0, 1, 2);
    linha += 2;
    const auto corpo = campo(gEmail, QStringLiteral("email_corpo"), QStringLiteral("Mensagem do E-mail:"), tcMemo);
    // The listed markers are exactly the ones SubstituirTags replaces.
    corpo.Controle->setToolTip(QStringLiteral("Marcadores: {NOME}, {CPF}, {DATA}, {HORA}, {NSR}, {EMPRESA}"));
    le->addWidget(corpo.Titulo, linha, 0, 1, 2);
    le->addWidget(corpo.Elemento, linha + 1, 0, 1, 2);
    // Only the message row stretches, so the memo takes the extra height.
    le->setRowStretch(linha + 1, 1);
    linha += 2;
    le->addWidget(campo(gEmail, QStringLiteral("email_enviar_automatico"),
                        QStringLiteral("Enviar Comprovantes Automaticamente após Batida"), tcCheck)
                      .Elemento,
                  linha, 0);
    const auto intervalo = campo(gEmail, QStringLiteral("email_intervalo_minutos"), QStringLiteral("Intervalo (min):"), tcInteiro);
    auto *li = new QHBoxLayout;
    li->addWidget(intervalo.Titulo);
    li->addWidget(intervalo.Elemento);
    le->addLayout(li, linha, 1);
    // This row has no separate title line, so linha moves on by one only.
    ++linha;
    const auto inpi = campo(gEmail, QStringLiteral("rep_inpi_numero"), QStringLiteral("INPI REP-P:"), tcTexto);
    // The cut-off is edited as plain text; the tooltip gives the expected format and says that an
    // empty value means every punch.
    const auto corte = campo(gEmail, QStringLiteral("envio_comprovante_a_partir_data_hora"),
                             QStringLiteral("Enviar Comprovantes a partir de (Data/Hora):"), tcTexto);
    corte.Controle->setToolTip(QStringLiteral("dd/mm/aaaa hh:mm; vazio: todas as marcações"));
    par(inpi, corte);
    BtnTestarEmail = new QPushButton(QStringLiteral("&Testar Envio SMTP"), gEmail);
    BtnTestarEmail->setObjectName(QStringLiteral("BtnTestarEmail"));
    // The test button sits in the row after the INPI and cut-off pair, in the right column.
    le->addWidget(BtnTestarEmail, linha, 1, Qt::AlignRight);
    email->addWidget(gEmail);

    // Handlers are bound by command name, and the same names are used when running them through
    // Comandos.
    Comandos->Ligar(BtnSelecionaPFX, QStringLiteral("BtnSelecionaPFXClick"), [this] { BtnSelecionaPFXClick(); });
    Comandos->Ligar(sbcertificadonumerodeserie, QStringLiteral("sbcertificadonumerodeserieClick"),
                    [this] { sbcertificadonumerodeserieClick(); });
    Comandos->Ligar(BtnTestarEmail, QStringLiteral("BtnTestarEmailClick"), [this] { BtnTestarEmailClick(); });
    // The certificate summary is refreshed each time that tab becomes current, so changes made
    // elsewhere in the buffer show up there.
    connect(PageControlConfig, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PageControlConfig->widget(pagina) == TabConfigCertificado)
            Comandos->Executar(QStringLiteral("TabConfigCertificadoShow"), [this] { TabConfigCertificadoShow(); });
    });
}

// After AbrirConfiguracao the table holds one row or none. It appends when it is empty and edits
// otherwise, so the controls always work on an edit buffer.
void TFCadastroRep_Configuracao::FormShow()
{
    TFCadastroBasicoPadrao::FormShow();
    cFuncoesModuloRep_Configuracao::AbrirConfiguracao();
    DataSet *t = Tab();
    if (t->isEmpty())
        t->append();
    else
        t->edit();
    // The form always opens on "Geral", even if it was closed on another tab.
    PageControlConfig->setCurrentIndex(0);
    AtualizarResumoCertificado();
}

void TFCadastroRep_Configuracao::BtnConfirmarClick()
{
    // The active control is cleared before Gravar, which receives true as FecharCadastro.
    LimparControleAtivo(this);
    cFuncoesModuloRep_Configuracao::Gravar(true);
}

void TFCadastroRep_Configuracao::BtnCancelarClick()
{
    LimparControleAtivo(this);
    cFuncoesModuloRep_Configuracao::Cancelar();
}

void TFCadastroRep_Configuracao::TabConfigCertificadoShow()
{
    AtualizarResumoCertificado();
}

// The button is disabled in the constructor; when reached, it only shows the alert.
void TFCadastroRep_Configuracao::sbcertificadonumerodeserieClick()
{
    // Without the Windows store there is nothing to choose from; the button stays disabled.
    MostrarAlerta(QStringLiteral("Erro ao selecionar certificado do Windows: o repositório de certificados do Windows não "
                                 "existe neste sistema."),
                  TAPressioneESC);
}

// An empty serial is ignored. Otherwise the type switches to SERIAL and both PFX columns become
// NULL, so the summary and InfoCertificado read the serial. senhacertificado is left unchanged.
void TFCadastroRep_Configuracao::DefinirCertificadoSerial(const QString &Serial)
{
    if (Serial.isEmpty())
        return;
    DataSet *t = Tab();
    if (!t->isEditing())
        t->edit();
    t->setValue(QStringLiteral("certificadonumerodeserie"), Serial);
    t->setValue(QStringLiteral("certificadotipo"), QStringLiteral("SERIAL"));
    t->setValue(QStringLiteral("certificadopfx"), QVariant());
    t->setValue(QStringLiteral("senhapfx"), QVariant());
    AtualizarResumoCertificado();
}

// Picks a PFX/P12 file and gets a password, from the buffer or by asking. It then stores the
// bytes, password and type "PFX" in the buffer and clears the serial columns. Cancelling the file
// or password dialog changes nothing.
void TFCadastroRep_Configuracao::BtnSelecionaPFXClick()
{
    const std::optional<QString> arquivo =
        EscolherArquivo(TDialogoArquivo::Abrir, FiltroParaQt(QStringLiteral("Certificado Digital (*.pfx; *.p12)|*.pfx;*.p12")),
                        QString(), QString(), QStringLiteral("Selecione o arquivo do Certificado Digital PFX"),
                        QStringLiteral("pfx"));
    if (!arquivo || arquivo->isEmpty())
        return;
    DataSet *t = Tab();
    // What was typed in the password edit counts as the stored password.
    for (TOpcoesC *c : ControlesDoFormulario(this))
        c->gravarPendente();
    // The password is asked only when none is stored; a cancelled prompt returns before the file
    // is read.
    QString senha = t->value(QStringLiteral("senhapfx")).toString();
    if (senha.isEmpty()
        && !ObterValorCampo(QStringLiteral("Senha"), QStringLiteral("Informe a Senha do CERTIFICADO DIGITAL PFX"), senha, 0, 0,
                            tcSenha))
        return;
    QFile f(*arquivo);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(*arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (!t->isEditing())
        t->edit();
    t->setValue(QStringLiteral("certificadopfx"), bytes);
    t->setValue(QStringLiteral("senhapfx"), senha);
    t->setValue(QStringLiteral("certificadotipo"), QStringLiteral("PFX"));
    // The serial columns are set to empty strings rather than NULL; the summary still shows the
    // PFX because it checks that column first.
    t->setValue(QStringLiteral("certificadonumerodeserie"), QString());
    t->setValue(QStringLiteral("senhacertificado"), QString());
    AtualizarResumoCertificado();
    MostrarAlerta(QStringLiteral("Arquivo de Certificado Digital PFX carregado com sucesso!"), TAPressioneESC);
}

// A non-NULL PFX column wins over the serial. With bytes present, the summary either reads the
// certificate with the stored password or shows the "enter password" text. With no row the label
// reads "Nenhum certificado configurado".
void TFCadastroRep_Configuracao::AtualizarResumoCertificado()
{
    DataSet *t = Tab();
    QString texto = QStringLiteral("Nenhum certificado configurado");
    if (t && t->isActive() && t->recordCount() > 0) {
        const QVariant pfx = t->value(QStringLiteral("certificadopfx"));
        const QString serie = t->value(QStringLiteral("certificadonumerodeserie")).toString().trimmed();
        const auto resumo = [](const QString &tipo, const TDadosCertificado &d) {
            return QStringLiteral("Tipo: %1\r\nTitular: %2\r\nCNPJ/CPF: %3\r\nValidade: %4")
                .arg(tipo, d.Titular, d.CNPJ, d.Validade.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        };
        if (!pfx.isNull()) {
            // A stored empty value keeps the first text and does not look at the serial number.
            if (!pfx.toByteArray().isEmpty()) {
                // When LerCertificadoPFX yields nothing, only the generic stored-PFX text is
                // shown.
                if (const auto d = LerCertificadoPFX(pfx.toByteArray(), t->value(QStringLiteral("senhapfx")).toString()))
                    texto = resumo(QStringLiteral("Certificado PFX A1"), *d);
                else
                    texto = QStringLiteral("Certificado PFX gravado no banco.\r\n(Informe a senha para exibir os detalhes)");
            }
        } else if (!serie.isEmpty()) {
            // The Windows store cannot be read here: the serial number is all there is to show.
            texto = QStringLiteral("Certificado Windows configurado (Serial: %1)").arg(serie);
        }
    }
    lbDadosPFX->setText(texto);
}

// The recipient comes from the edit buffer, but TestarConfiguracaoSMTP loads every SMTP setting
// from the saved row, so unsaved SMTP changes are not tested.
void TFCadastroRep_Configuracao::BtnTestarEmailClick()
{
    DataSet *t = Tab();
    // The edited control's text into the buffer; the row itself is not saved.
    for (TOpcoesC *c : ControlesDoFormulario(this))
        c->gravarPendente();
    // The order is test address first, then SMTP user; TestarConfiguracaoSMTP applies its own
    // fallback again after this one.
    QString destino = t->value(QStringLiteral("email_smtp_destinatario_teste")).toString().trimmed();
    if (destino.isEmpty())
        destino = t->value(QStringLiteral("email_smtp_usuario")).toString().trimmed();
    if (destino.isEmpty()) {
        MostrarAlerta(QStringLiteral("Informe o E-mail Destinatário de Teste antes de prosseguir."), TAPressioneESC);
        return;
    }
    QString erro;
    bool ok = false;
    Carregando(TCInicio);
    TextoCarregando(QStringLiteral("Enviando e-mail de teste via SMTP..."));
    // The catch ends the loading indicator before rethrowing, so an exception never leaves it on
    // screen.
    try {
        // It uses the dataset's own connection instead of DefaultConnection.
        ok = TREPEmailComprovante::TestarConfiguracaoSMTP(destino, erro, t->database());
    } catch (...) {
        Carregando(TCFim);
        throw;
    }
    Carregando(TCFim);
    if (ok)
        MostrarAlerta(QStringLiteral("E-mail de teste enviado com sucesso para: ") + destino, TAPressioneESC);
    else
        MostrarAlerta(QStringLiteral("Falha ao enviar e-mail de teste:\r\n") + erro, TAPressioneESC);
}

namespace cFuncoesModuloRep_Configuracao {

// Reuses an existing window or creates one, then shows it modally. The Liberar destructor runs
// whether exec returns or throws: it deletes the window, nulls g_janela and calls LiberaMemoria.
void ChamaConf(QWidget *dono)
{
    guarded(kModulo, kTabela, QStringLiteral("ChamaConf"), [dono] {
        CriarDM();
        if (!g_janela)
            g_janela = new TFCadastroRep_Configuracao(dono);
        struct Liberar {
            ~Liberar()
            {
                delete g_janela.data();
                g_janela = nullptr;
                LiberaMemoria();
            }
        } liberar;
        g_janela->exec();
    });
}

// Does nothing without a window or dataset, or when the required-field or existing-record checks
// fail.
void Gravar(bool FecharCadastro)
{
    TFCadastroRep_Configuracao *j = g_janela;
    DataSet *t = Tab();
    if (!j || !t)
        return;
    if (!VerificaCamposObrigatorios(j) || !VerificaRegistroExistente(kTabela, kCodigo, kCodigo, j))
        return;
    TCadastro::TGanchosGravacao ganchos;
    // The table holds one row: a second workstation that inserted it first wins, and this save
    // stops instead of adding a second row.
    ganchos.AntesDeAplicar = [t](bool insercao) {
        const QSqlDatabase db = t->database();
        ExecutarConsulta(db, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kChaveBloqueio});
        if (!insercao)
            return;
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT count(*) FROM repconfiguracao"));
        if (q.next() && q.value(0).toInt() > 0)
            Falhar(QStringLiteral("As configurações foram gravadas em outra estação. Feche e abra a janela novamente."));
    };
    // The hooks run inside GravaCadastro, which receives the window's ListaChamada and the close
    // flag.
    TCadastro::GravaCadastro(j->ListaChamada, kModulo, kTabela, t, kCodigo, j, FecharCadastro, ganchos);
}

void Cancelar()
{
    // CancelarCadastro runs first; then the edit buffer is cancelled and the window closed inside
    // guarded.
    DataSet *t = Tab();
    TCadastro::CancelarCadastro(kModulo, kTabela, t, kCodigo);
    guarded(kModulo, kTabela, QStringLiteral("Cancelar"), [t] {
        // What was typed is dropped from the buffer too, not only left unsaved.
        if (t && t->isEditing())
            t->cancel();
        if (g_janela)
            g_janela->Fechar();
    });
}

} // namespace cFuncoesModuloRep_Configuracao

// Registers the window, the pending-queue action, the per-employee sending window and the legacy
// cloud routines with the action registry.
void RegistrarComprovantes()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::ChamaConf, [](QWidget *dono) { cFuncoesModuloRep_Configuracao::ChamaConf(dono); });
    // The queue action always uses the default connection and passes both counters straight
    // through.
    Acoes::Registrar<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome, [](int &enviados, int &erros) {
        return TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros);
    });
    RegistrarEnvioComprovanteColaborador();
    RegistrarNuvemLegada();
}
