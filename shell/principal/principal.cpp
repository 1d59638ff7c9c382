/*
 * Builds the main window as a strip of menus and tool buttons, each tied by name to a routine
 * looked up in the Acoes registry when it is triggered. Two static tables drive the build:
 * entradasMenu gives each menu entry's caption path, object, routine and kind, botoesPrincipal the
 * buttons. menu, item, itemProprio and itemNuvem turn the entries into actions, recording each in
 * m_caminhos by its caption path and in m_entradas by what enables it. AtualizarAcoes enables only
 * what has a registered routine or passes its own check. The first show sets the caption, then
 * runs the hour-bank reminder and arms the job timers; closing asks FecharPrincipal and stops both
 * timers.
 */
#include "shell/principal/principal.h"

#include "core/dados/registroemitente.h"
#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/processos.h"
#include "shell/conexao.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/acoes/acoes.h"
#include "shell/principal/timersprincipal.h"
#include "shell/principal/calculadora.h"
#include "shell/principal/selecionardata.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSqlRecord>
#include <QStyle>
#include <QTimer>
#include <QToolButton>


namespace {

// The window returned by JanelaPrincipal; the destructor clears it only while it still points to
// the window being destroyed, so a newer window stays reachable.
TFPrincipal *g_principal = nullptr;

QString semAtalho(QString titulo)
{
    // '&' marks a mnemonic in a caption; paths are kept without it, so "&Sair" and "Sair" name the
    // same entry.
    return titulo.remove(QLatin1Char('&'));
}

} // namespace

TFPrincipal *JanelaPrincipal()
{
    return g_principal;
}

TFPrincipal::TFPrincipal(QWidget *parent)
    : QMainWindow(parent)
{
    g_principal = this;
    setObjectName(QStringLiteral("TFPrincipal"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QGuiApplication::applicationDisplayName());

    // The two fields copy the pointers held by TTimersPrincipal, so they reach the same timer
    // objects that it arms.
    Timers = new TTimersPrincipal(this);
    TimerEnvioAFDNuvem = Timers->TimerEnvioAFDNuvem;
    TimerEnvioEmailComprovante = Timers->TimerEnvioEmailComprovante;

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 71 px: the 67 px buttons plus the layout's 2 px margins above and below.
    Panel1->setFixedHeight(71);
    setCentralWidget(Panel1);

    // Menus and buttons must exist before AtualizarAcoes, which enables or disables each one by
    // the registry.
    montarMenu();
    montarBotoes();
    AtualizarAcoes();
}

TFPrincipal::~TFPrincipal()
{
    if (g_principal == this)
        g_principal = nullptr;
}

QMenu *TFPrincipal::menu(QMenu *pai, const QString &titulo)
{
    QString caminho = semAtalho(titulo);
    // Walks up from pai through its parent menus, prefixing each caption: menu(the Configurações
    // menu, "Gerais") records "Configurações/Gerais". The walk stops at the first parent that is
    // not a QMenu, the menu bar.
    for (QObject *o = pai; o; o = o->parent()) {
        auto *pm = qobject_cast<QMenu *>(o);
        if (!pm)
            break;
        caminho = semAtalho(pm->title()) + QLatin1Char('/') + caminho;
    }
    // A path already recorded returns its menu, so the seven entries under Configurações > Gerais
    // land in one submenu instead of seven.
    if (QAction *existente = m_caminhos.value(caminho))
        return existente->menu();
    // A null pai puts the menu on the menu bar.
    QMenu *m = pai ? pai->addMenu(titulo) : menuBar()->addMenu(titulo);
    m_caminhos.insert(caminho, m->menuAction());
    return m;
}

QAction *TFPrincipal::item(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao)
{
    // pai must not be null, since the action is added to it; each table path has at least one menu
    // above its entry.
    QAction *a = pai->addAction(titulo);
    a->setObjectName(objeto);
    QString caminho = semAtalho(titulo);
    // Same path rule as menu, ending with the entry's own caption, e.g. "Gerar Arquivos/AFD/Por
    // Data".
    for (QMenu *m = pai; m; m = qobject_cast<QMenu *>(m->parent()))
        caminho = semAtalho(m->title()) + QLatin1Char('/') + caminho;
    // A later entry with the same path would replace this one in m_caminhos, while both stay in
    // m_entradas.
    m_caminhos.insert(caminho, a);
    Entrada e;
    e.acao = acao;
    m_entradas.insert(a, e);
    // With no routine name no handler is connected; itemProprio and itemNuvem pass an empty name
    // so that they can connect their own.
    if (!acao.isEmpty())
        connect(a, &QAction::triggered, this, [this, objeto, acao] { executar(objeto, acao); });
    return a;
}

QAction *TFPrincipal::itemProprio(QMenu *pai, const QString &objeto, const QString &titulo, std::function<void()> fn,
                                  std::function<bool()> disponivel)
{
    QAction *a = item(pai, objeto, titulo, QString());
    // operator[] reaches the entry that item has just recorded for this action.
    Entrada &e = m_entradas[a];
    e.propria = fn;
    e.disponivel = std::move(disponivel);
    // The routine runs inside guarded with "Principal" and "<objeto>Click" as its context, like
    // executar does for registry routines.
    connect(a, &QAction::triggered, this,
            [objeto, fn] { guarded(QStringLiteral("Principal"), QString(), objeto + QStringLiteral("Click"), fn); });
    return a;
}

QAction *TFPrincipal::itemNuvem(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao,
                                const QString &tabela, const QString &prefixo)
{
    QAction *a = item(pai, objeto, titulo, QString());
    // The name is set only after item, so item connects nothing, yet AtualizarAcoes still enables
    // the entry by its routine.
    m_entradas[a].acao = acao;
    connect(a, &QAction::triggered, this, [this, objeto, acao, tabela, prefixo] {
        // Failures are logged under REP_Comunicacao with the entry's table and shown as its prefix
        // followed by the error text, e.g. "Erro ao conferir o coletor na Nuvem: " and the
        // message.
        try {
            if (auto rotina = Acoes::Obter<Acoes::Rotina>(acao))
                rotina(this);
        } catch (...) {
            const QString erro = TextoExcecaoAtual();
            GravarLogErro(QStringLiteral("REP_Comunicacao"), tabela, objeto + QStringLiteral("Click"), erro, true, false);
            MostrarAlerta(prefixo + erro, TAPressioneESC);
        }
    });
    return a;
}

void TFPrincipal::executar(const QString &objeto, const QString &acao)
{
    guarded(QStringLiteral("Principal"), QString(), objeto + QStringLiteral("Click"), [&] {
        // An unregistered name gives an empty routine and nothing runs; AtualizarAcoes keeps such
        // entries disabled.
        if (auto rotina = Acoes::Obter<Acoes::Rotina>(acao))
            rotina(this);
    });
}

namespace {

enum TTipoEntrada {
    teRotina,  // the routine registered under Acao
    teNuvem,   // the same, its error logged under "REP_Comunicacao" and shown again after Prefixo
    tePropria  // a routine of the main window itself
};

struct TEntradaMenu
{
    const char *Caminho; // captions from the menu bar down, joined by " > "
    const char *Objeto;
    QString Acao;
    TTipoEntrada Tipo = teRotina;
    bool Visivel = true;
    const char *Tabela = "";
    const char *Prefixo = "";
};

// The menu in its order; hidden entries are never made visible.
const QList<TEntradaMenu> &entradasMenu()
{
    using namespace Acoes;
    // Static, built on the first call. Entries of kind teRotina with an empty Acao get no handler
    // and stay disabled.
    static const QList<TEntradaMenu> e{
        {"Configurações > Gerais > Cidade", "Cidade1", CidadeChamaLista},
        {"Configurações > Gerais > Emitente", "Emitente1", AbrirEmitente},
        {"Configurações > Gerais > Motivo", "Motivo1", MotivoChamaLista},
        {"Configurações > Gerais > Justificativa", "Justificativa1", JustificativaChamaLista},
        {"Configurações > Gerais > Configurações", "Configuracoes2", ChamaConf},
        {"Configurações > Gerais > Ajusta Apuração Duplicada", "AjustaApuracaoDuplicada1", ExcluirApuracoesDuplicadas},
        {"Configurações > Gerais > Horário Vigência", "HorarioVigencia1", HorarioVigencia},
        {"Gerar Arquivos > AFDT/ACJEF/EXP.", "AFDTACJEFEXP1", AFDT},
        {"Gerar Arquivos > AFD > Por Data", "PorData1", {}, tePropria},
        {"Gerar Arquivos > Enviar Comprovantes de Ponto por E-mail", "EnviarComprovantesdePontoporEmail1", {}, tePropria},
        {"Gerar Arquivos > Enviar Comprovantes por Colaborador / Período...", "EnviarComprovantesporColaborador1",
         EnvioComprovanteColaborador},
        {"Comunicação > Enviar > Ajustar Horário", "AjustarHorario1", AjustarHorario},
        {"Comunicação > Enviar > Empregador", "EnviarEmpregador1", EnviarEmpregador},
        {"Comunicação > Enviar > Funcionários", "EnviarFuncionarios1", EnviarFuncionarios},
        {"Comunicação > Enviar > Funcionários Via Arquivo", "FuncionariosViaArquivo1", EnviarFuncionariosArquivo},
        {"Comunicação > Enviar > Período Horário de Verão", "EnviarHorarioVerao1", EnviarHorarioVerao},
        {"Comunicação > Enviar > Quantidade de Papel", "EnviarQuantidadePapel1", EnviarQTDPapel},
        {"Comunicação > Enviar > Aviso de Pouco Papel", "EnviarAvisoPoucoPapel1", {}, teRotina, false},
        {"Comunicação > Enviar > Configurações Pontos Nuvem", "ConfiguracoesPontosNuvem1", EnviarDadosNuvem},
        {"Comunicação > Enviar > AFD do Coletor para a Nuvem", "AFDdoColetorparaaNuvem1", EnviarAFDNuvem, teNuvem,
         true, "rep", "Erro ao enviar o AFD do coletor para a Nuvem: "},
        {"Comunicação > Enviar > Ajustes para a Nuvem", "AjustesparaaNuvem1", EnviarAjustesNuvem, teNuvem, true,
         "repmotivoponto", "Erro ao enviar ajustes para a Nuvem: "},
        {"Comunicação > Receber > Marcações > Via Relógio", "ViaRelogio1", ReceberMarcacoes},
        {"Comunicação > Receber > Marcações > Via Nuvem > Nuvem APP", "NuvemAPP1", ReceberPontosNuvem},
        {"Comunicação > Receber > Marcações > Via Nuvem > Via Nuvem API", "ViaNuvemAPI1", ReceberMarcacoesNuvemAPI,
         teNuvem, true, "repafdregistro3", "Erro ao receber marcações da Nuvem API: "},
        {"Comunicação > Receber > Marcações > Via Arquivo", "ViaArquivo1", ReceberMarcacoesArquivo},
        {"Comunicação > Receber > Ajustes (Nuvem API)", "AjustesdaNuvemAPI1", ReceberAjustesNuvemAPI, teNuvem, true,
         "repmotivoponto", "Erro ao receber ajustes da Nuvem API: "},
        {"Comunicação > Receber > Conferir Coletor na Nuvem", "ConferirColetorNuvem1", ConferirColetorNuvem, teNuvem,
         true, "rep", "Erro ao conferir o coletor na Nuvem: "},
        {"Comunicação > Receber > Empregador", "ReceberEmpregador1", ReceberEmpregador},
        {"Comunicação > Receber > Funcionários", "ReceberFuncionarios1", ReceberFuncionarios},
        {"Comunicação > Receber > Período Horário de Verão", "ReceberHorarioVerao1", ReceberHorarioVerao},
        {"Comunicação > Receber > Quantidade de Papel", "ReceberQuantidadePapel1", ReceberQTDBobina},
        {"Comunicação > Receber > Aviso de Pouco Papel", "ReceberAvisoPoucoPapel1", {}, teRotina, false},
        {"Comunicação > Receber > Papel Enroscado", "PapelEnroscado1", {}, teRotina, false},
        {"Gerenciar > Banco de Horas", "BancodeHoras1", BancoDeHorasChamaLista},
        {"Gerenciar > Faltas Justificadas", "FaltasJustificadas1", FaltaJustificadaChamaLista},
        {"Gerenciar > Férias", "Ferias1", FeriasChamaLista},
        {"Gerenciar > Feriado", "Feriado1", FeriadoChamaLista},
        {"Gerenciar > Escala de Revezamento", "EscaladeRevezamento1", EscalonamentoChamaLista},
        {"Gerenciar > Calculadora De Horário", "CalculadoraDeHorario1", {}, tePropria},
        {"Relatórios > Espelho de Pontos", "EspelhodePontos1", ChamaEspelho},
        {"Relatórios > Extrato de Horas", "ExtratodeHoras1", ChamaExtratoHoras, teRotina, false},
        {"Relatórios > Faltas Por Período", "FaltasPorPeriodo1", ChamaFaltasPeriodo},
        {"Relatórios > Faltas Justificadas", "RelFaltasJustificadas1", ChamaFaltasJustificadas},
        {"Relatórios > Faltas Justificadas Por Departamento", "FaltasJustificadasPorDepartamento1",
         ChamaFaltaDepartamento},
        {"Relatórios > Horários", "Horarios1", ChamaHorarioFuncionario},
        {"Relatórios > Férias", "RelFerias1", ChamaFerias},
        {"Relatórios > Escala de Revezamento", "RelEscaladeRevezamento1", ChamaEscalaHorario},
        {"Relatórios > Pontos Manuais", "PontosManuais1", ChamaPontosManuais},
        {"Relatórios > Banco de Horas", "RelBancodeHoras1", ChamaBancodeHoras},
        {"Relatórios > Pontos Por Dia", "PontosPorDia1", ChamaPontosDia},
        {"Relatórios > Pontos Por Departamento", "PontosPorDepartamento1", ChamaPontoPorDepartamento},
        {"Relatórios > Faltas, Extras e Saldo Banco De Horas", "FaltasExtraseSaldo1", ChamaFaltaExtra},
        {"Relatórios > Funcionários", "RelFuncionarios1", RelCadFuncionario},
        {"Relatórios > Faltas Por Dia", "FaltasPorDia1", ChamaFaltasDia},
        {"Relatórios > Dados Funcionário", "DadosFuncionario1", ChamaDadosFuncionario}};
    return e;
}

// The tool buttons, left to right.
struct TBotaoPrincipal
{
    const char *Objeto;
    const char *Titulo;
    QString Acao;
    QStyle::StandardPixmap Icone;
};

const QList<TBotaoPrincipal> &botoesPrincipal()
{
    using namespace Acoes;
    // The object names are the keys of m_botoes; BitBtn1 must stay in this list, since
    // montarBotoes hides it by name and a missing entry would give a null button there.
    static const QList<TBotaoPrincipal> b{
        {"btnCargo", "Cargo", CargoChamaLista, QStyle::SP_FileDialogDetailedView},
        {"btnSetor", "Setor", DepartamentoChamaLista, QStyle::SP_DirIcon},
        {"btnFuncionario", "Funcionário", FuncionarioChamaLista, QStyle::SP_DirHomeIcon},
        {"btnFeriado", "Feriado", FeriadoChamaLista, QStyle::SP_FileDialogInfoView},
        {"btnHorarios", "Horários", HorarioChamaLista, QStyle::SP_BrowserReload},
        {"btnParametros", "Parâmetros", ParametroChamaLista, QStyle::SP_FileDialogContentsView},
        {"PngSpeedButton1", "REP", RepChamaLista, QStyle::SP_ComputerIcon},
        {"PngBitBtn1", "Faltas Justif.", FaltaJustificadaChamaLista, QStyle::SP_MessageBoxWarning},
        {"PngBitBtn2", "Férias", FeriasChamaLista, QStyle::SP_DialogYesButton},
        {"PngBitBtn3", "Pontos", GerenciamentoPontoChamaLista, QStyle::SP_FileDialogListView},
        {"PngBitBtn4", "Espelho", ChamaEspelho, QStyle::SP_FileIcon},
        {"BtnCopia", "Cópia", EfetuarCopiaSeguranca, QStyle::SP_DriveHDIcon},
        {"BitBtn1", "Teste Comunicação", AbrirTesteComunicacao, QStyle::SP_DriveNetIcon}};
    return b;
}

} // namespace

void TFPrincipal::montarMenu()
{
    // The window's own entries: the routine and, where one is needed, what it depends on.
    const QHash<QString, std::pair<std::function<void()>, std::function<bool()>>> proprias{
        {QStringLiteral("PorData1"), {[this] { abrirSelecionarData(); }, {}}},
        {QStringLiteral("EnviarComprovantesdePontoporEmail1"),
         {[this] { enviarComprovantes(); },
          [] { return bool(Acoes::Obter<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome)); }}},
        {QStringLiteral("CalculadoraDeHorario1"), {[this] { abrirCalculadora(); }, {}}}};

    // Each path splits into its menus and the entry's caption: "Comunicação > Receber > Marcações
    // > Via Nuvem > Nuvem APP" makes or reuses four menus and adds "Nuvem APP" to the last.
    for (const TEntradaMenu &e : entradasMenu()) {
        QStringList titulos = QString::fromUtf8(e.Caminho).split(QStringLiteral(" > "));
        const QString titulo = titulos.takeLast();
        QMenu *pai = nullptr;
        for (const QString &t : std::as_const(titulos))
            pai = menu(pai, t);
        const QString objeto = QString::fromLatin1(e.Objeto);
        QAction *a = nullptr;
        // An own entry takes its routine and check from proprias; an object missing there would
        // get empty functions and, having no action name, stay disabled.
        if (e.Tipo == tePropria)
            a = itemProprio(pai, objeto, titulo, proprias.value(objeto).first, proprias.value(objeto).second);
        else if (e.Tipo == teNuvem)
            a = itemNuvem(pai, objeto, titulo, e.Acao, QString::fromLatin1(e.Tabela), QString::fromUtf8(e.Prefixo));
        else
            a = item(pai, objeto, titulo, e.Acao);
        a->setVisible(e.Visivel);
    }
    // Hidden: "Por Data" is never reached.
    AcaoMenu(QStringLiteral("Gerar Arquivos/AFD"))->setVisible(false);

    // Sair sits on the menu bar itself, recorded under the plain path "Sair"; closing goes through
    // closeEvent and can still be refused there.
    QAction *sair = menuBar()->addAction(QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("Sair1"));
    m_caminhos.insert(QStringLiteral("Sair"), sair);
    connect(sair, &QAction::triggered, this, &QWidget::close);
}

void TFPrincipal::botao(const QString &objeto, const QString &titulo, const QString &acao, int indiceIcone)
{
    auto *b = new QToolButton(Panel1);
    b->setObjectName(objeto);
    b->setText(titulo);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The icon arrives as an int and is cast back to the StandardPixmap given in the table.
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(indiceIcone)));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumWidth(80);
    // 67 px fits the 71 px panel with its 2 px margins.
    b->setFixedHeight(67);
    // Needs the layout that montarBotoes puts on Panel1 before the first button; without it
    // layout() is null.
    Panel1->layout()->addWidget(b);
    m_botoes.insert(objeto, b);
    // The routine name is kept per button so AtualizarAcoes can enable it by the registry.
    m_acaoBotao.insert(b, acao);
    connect(b, &QToolButton::clicked, this, [this, objeto, acao] { executar(objeto, acao); });
}

void TFPrincipal::montarBotoes()
{
    auto *l = new QHBoxLayout(Panel1);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(0);
    for (const TBotaoPrincipal &b : botoesPrincipal())
        botao(QString::fromLatin1(b.Objeto), QString::fromUtf8(b.Titulo), b.Acao, b.Icone);
    // BitBtn1 is built and connected but hidden; Botao still finds it by name.
    m_botoes.value(QStringLiteral("BitBtn1"))->setVisible(false);
    // The stretch after the last button keeps the buttons packed to the left.
    l->addStretch(1);
}

QAction *TFPrincipal::AcaoMenu(const QString &caminho) const
{
    // Paths use '/' and captions without '&', e.g. "Comunicação/Enviar"; an unknown path gives
    // null.
    return m_caminhos.value(caminho, nullptr);
}

QToolButton *TFPrincipal::Botao(const QString &nome) const
{
    return m_botoes.value(nome, nullptr);
}

void TFPrincipal::AtualizarAcoes()
{
    // Own entries are enabled unless a check exists and returns false; the others only when a
    // routine is registered under their name, so an empty name disables.
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it) {
        const Entrada &e = it.value();
        bool habilitada = true;
        if (e.propria)
            habilitada = !e.disponivel || e.disponivel();
        else
            habilitada = !e.acao.isEmpty() && bool(Acoes::Obter<Acoes::Rotina>(e.acao));
        it.key()->setEnabled(habilitada);
    }
    // Each button is enabled only while its routine is registered.
    for (auto it = m_acaoBotao.cbegin(); it != m_acaoBotao.cend(); ++it)
        it.key()->setEnabled(bool(Acoes::Obter<Acoes::Rotina>(it.value())));
}

void TFPrincipal::posicionar()
{
    // screen() may be null before the window is placed; the primary screen is the fallback, and
    // with neither the window stays where it is.
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect r = tela->availableGeometry();
    // Example: a 1920 px work area and a frame 16 px wider than the client give a client width of
    // 1904, so the outer frame spans exactly 1920; the height fits the menu bar and the 71 px
    // panel only.
    move(r.topLeft());
    // The strip's frame, borders included, spans the work area.
    resize(r.width() - (frameGeometry().width() - width()), menuBar()->sizeHint().height() + Panel1->height());
}

void TFPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show does this setup; later shows skip it.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // Run again here so that routines registered after the constructor enable their entries.
    AtualizarAcoes();
    posicionar();
    const QSqlDatabase db = DefaultConnection();
    guarded(QStringLiteral("Principal"), QString(), QStringLiteral("FormShow"), [&] {
        Versao = 70;
        CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
        TDMConexao *dm = TDMConexao::instancia();
        // The employer already held by the connection comes first; the database is read only when
        // that record is empty.
        QSqlRecord emitente = dm ? dm->TabEmitente : QSqlRecord();
        if (emitente.isEmpty() && db.isOpen()) {
            // No employer yet, or none read: the caption names no company.
            try {
                emitente = LerEmitente(db);
            } catch (...) {
            }
        }
        const QString empresa = emitente.value(QStringLiteral("razaosocial")).toString();
        // The caption joins the program name, version, logged user, company name and the server's
        // host name.
        setWindowTitle(MontarCaptionPrincipal(QGuiApplication::applicationDisplayName(), Versao,
                                              dm ? dm->NomeFuncionarioLogado : QString(), empresa, db.hostName()));
        LiberaMemoria();
    });
    // The reminder and the timers run after the window is on screen.
    QPointer<TFPrincipal> self(this);
    // The queued call runs after this event returns, when the window may already be gone; self is
    // checked then and again after the reminder before the timers are armed.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        const QSqlDatabase db = DefaultConnection();
        LembreteBancoHoras(db);
        if (self)
            self->Timers->Armar(db);
    });
}

void TFPrincipal::closeEvent(QCloseEvent *e)
{
    bool fechar = true;
    guarded(QStringLiteral("Principal"), QString(), QStringLiteral("FormClose"), [&] {
        // The backup routine is offered to FecharPrincipal only when registered, otherwise an
        // empty function; the form settings are saved through the second callback.
        fechar = FecharPrincipal(DefaultConnection(),
                                 Acoes::Obter<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca)
                                     ? std::function<void()>([this] {
                                           Acoes::Obter<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca)(this);
                                       })
                                     : std::function<void()>(),
                                 [this] { SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao); });
    });
    // A refused close keeps the window open and the timers running.
    if (!fechar) {
        e->ignore();
        return;
    }
    // Both job timers stop before the window accepts the close, so neither fires while it goes
    // away.
    Timers->TimerEnvioAFDNuvem->stop();
    Timers->TimerEnvioEmailComprovante->stop();
    e->accept();
}

void TFPrincipal::enviarComprovantes()
{
    auto processar = Acoes::Obter<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome);
    // With no registered processor nothing happens; the entry's own check keeps it disabled in
    // that case.
    if (!processar)
        return;
    int enviados = 0, erros = 0;
    // The loading state ends on both paths before anything else is done.
    Carregando(TCInicio);
    TextoCarregando(QStringLiteral("Processando envio de comprovantes de ponto por e-mail..."));
    try {
        processar(enviados, erros);
    } catch (...) {
        Carregando(TCFim);
        GravarLogErro(QStringLiteral("Principal"), QStringLiteral("repafdregistro3"),
                      QStringLiteral("EnviarComprovantesdePontoporEmail1Click"), TextoExcecaoAtual(),
                      true, false);
        return;
    }
    Carregando(TCFim);
    MostrarAlerta(QStringLiteral("Processamento concluído!\r\nComprovantes enviados com sucesso: %1\r\nFalhas/Pendências: %2")
                      .arg(enviados)
                      .arg(erros),
                  TAPressioneESC);
}

void TFPrincipal::abrirCalculadora()
{
    // Modal and on the stack: the dialog is destroyed when exec returns, so each opening starts
    // with empty fields.
    TFCalculadora janela(this);
    janela.exec();
}

void TFPrincipal::abrirSelecionarData()
{
    TFSelecionarData janela(this);
    janela.exec();
}
