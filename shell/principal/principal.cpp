#include "shell/principal/principal.h"

#include "core/base/interacao.h"
#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/processos.h"
#include "shell/conexao.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/framework/acoes.h"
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
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QToolButton>


namespace {

TFPrincipal *g_principal = nullptr;

QString semAtalho(QString titulo)
{
    return titulo.remove(QLatin1Char('&'));
}

// The legal name shown in the caption; empty when the database has no employer yet.
QString razaoSocialEmitente(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return QString();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select razaosocial from emitente order by codemitente limit 1")) && q.next())
        return q.value(0).toString();
    return QString();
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
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QGuiApplication::applicationDisplayName());

    Timers = new TTimersPrincipal(this);
    TimerEnvioAFDNuvem = Timers->TimerEnvioAFDNuvem;
    TimerEnvioEmailComprovante = Timers->TimerEnvioEmailComprovante;

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(71);
    setCentralWidget(Panel1);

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
    QMenu *m = pai ? pai->addMenu(titulo) : menuBar()->addMenu(titulo);
    QString caminho = semAtalho(titulo);
    for (QObject *o = pai; o; o = o->parent()) {
        auto *pm = qobject_cast<QMenu *>(o);
        if (!pm)
            break;
        caminho = semAtalho(pm->title()) + QLatin1Char('/') + caminho;
    }
    m_caminhos.insert(caminho, m->menuAction());
    return m;
}

QAction *TFPrincipal::item(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao)
{
    QAction *a = pai->addAction(titulo);
    a->setObjectName(objeto);
    QString caminho = semAtalho(titulo);
    for (QMenu *m = pai; m; m = qobject_cast<QMenu *>(m->parent()))
        caminho = semAtalho(m->title()) + QLatin1Char('/') + caminho;
    m_caminhos.insert(caminho, a);
    Entrada e;
    e.acao = acao;
    m_entradas.insert(a, e);
    if (!acao.isEmpty())
        connect(a, &QAction::triggered, this, [this, objeto, acao] { executar(objeto, acao); });
    return a;
}

QAction *TFPrincipal::itemProprio(QMenu *pai, const QString &objeto, const QString &titulo, std::function<void()> fn,
                                  std::function<bool()> disponivel)
{
    QAction *a = item(pai, objeto, titulo, QString());
    Entrada &e = m_entradas[a];
    e.propria = fn;
    e.disponivel = std::move(disponivel);
    connect(a, &QAction::triggered, this, [objeto, fn] {
        try {
            fn();
        } catch (...) {
            GravarLogErro(QStringLiteral("Principal"), QString(), objeto + QStringLiteral("Click"),
                          TextoExcecaoAtual(), true, false);
        }
    });
    return a;
}

QAction *TFPrincipal::itemNuvem(QMenu *pai, const QString &objeto, const QString &titulo, const QString &acao,
                                const QString &tabela, const QString &prefixo)
{
    QAction *a = item(pai, objeto, titulo, QString());
    m_entradas[a].acao = acao;
    connect(a, &QAction::triggered, this, [this, objeto, acao, tabela, prefixo] {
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
    try {
        if (auto rotina = Acoes::Obter<Acoes::Rotina>(acao))
            rotina(this);
    } catch (...) {
        GravarLogErro(QStringLiteral("Principal"), QString(), objeto + QStringLiteral("Click"),
                      TextoExcecaoAtual(), true, false);
    }
}

void TFPrincipal::montarMenu()
{
    using namespace Acoes;

    QMenu *conf = menu(nullptr, QStringLiteral("Configurações"));
    QMenu *gerais = menu(conf, QStringLiteral("Gerais"));
    item(gerais, QStringLiteral("Cidade1"), QStringLiteral("Cidade"), CidadeChamaLista);
    item(gerais, QStringLiteral("Emitente1"), QStringLiteral("Emitente"), AbrirEmitente);
    item(gerais, QStringLiteral("Motivo1"), QStringLiteral("Motivo"), MotivoChamaLista);
    item(gerais, QStringLiteral("Justificativa1"), QStringLiteral("Justificativa"), JustificativaChamaLista);
    item(gerais, QStringLiteral("Configuracoes2"), QStringLiteral("Configurações"), ChamaConf);
    item(gerais, QStringLiteral("AjustaApuracaoDuplicada1"), QStringLiteral("Ajusta Apuração Duplicada"),
         ExcluirApuracoesDuplicadas);
    item(gerais, QStringLiteral("HorarioVigencia1"), QStringLiteral("Horário Vigência"), HorarioVigencia);

    QMenu *gerar = menu(nullptr, QStringLiteral("Gerar Arquivos"));
    item(gerar, QStringLiteral("AFDTACJEFEXP1"), QStringLiteral("AFDT/ACJEF/EXP."), AFDT);
    QMenu *afd = menu(gerar, QStringLiteral("AFD"));
    afd->menuAction()->setVisible(false);
    itemProprio(afd, QStringLiteral("PorData1"), QStringLiteral("Por Data"), [this] { abrirSelecionarData(); });
    itemProprio(
        gerar, QStringLiteral("EnviarComprovantesdePontoporEmail1"),
        QStringLiteral("Enviar Comprovantes de Ponto por E-mail"), [this] { enviarComprovantes(); },
        [] { return bool(Obter<ProcessarFilaPendentes>(ProcessarFilaPendentesNome)); });
    item(gerar, QStringLiteral("EnviarComprovantesporColaborador1"),
         QStringLiteral("Enviar Comprovantes por Colaborador / Período..."), EnvioComprovanteColaborador);

    QMenu *com = menu(nullptr, QStringLiteral("Comunicação"));
    QMenu *enviar = menu(com, QStringLiteral("Enviar"));
    item(enviar, QStringLiteral("AjustarHorario1"), QStringLiteral("Ajustar Horário"), AjustarHorario);
    item(enviar, QStringLiteral("EnviarEmpregador1"), QStringLiteral("Empregador"), EnviarEmpregador);
    item(enviar, QStringLiteral("EnviarFuncionarios1"), QStringLiteral("Funcionários"), EnviarFuncionarios);
    item(enviar, QStringLiteral("FuncionariosViaArquivo1"), QStringLiteral("Funcionários Via Arquivo"),
         EnviarFuncionariosArquivo);
    item(enviar, QStringLiteral("EnviarHorarioVerao1"), QStringLiteral("Período Horário de Verão"), EnviarHorarioVerao);
    item(enviar, QStringLiteral("EnviarQuantidadePapel1"), QStringLiteral("Quantidade de Papel"), EnviarQTDPapel);
    item(enviar, QStringLiteral("EnviarAvisoPoucoPapel1"), QStringLiteral("Aviso de Pouco Papel"), QString())
        ->setVisible(false);
    item(enviar, QStringLiteral("ConfiguracoesPontosNuvem1"), QStringLiteral("Configurações Pontos Nuvem"),
         EnviarDadosNuvem);
    itemNuvem(enviar, QStringLiteral("AFDdoColetorparaaNuvem1"), QStringLiteral("AFD do Coletor para a Nuvem"),
              EnviarAFDNuvem, QStringLiteral("rep"), QStringLiteral("Erro ao enviar o AFD do coletor para a Nuvem: "));
    itemNuvem(enviar, QStringLiteral("AjustesparaaNuvem1"), QStringLiteral("Ajustes para a Nuvem"), EnviarAjustesNuvem,
              QStringLiteral("repmotivoponto"), QStringLiteral("Erro ao enviar ajustes para a Nuvem: "));

    QMenu *receber = menu(com, QStringLiteral("Receber"));
    QMenu *marcacoes = menu(receber, QStringLiteral("Marcações"));
    item(marcacoes, QStringLiteral("ViaRelogio1"), QStringLiteral("Via Relógio"), ReceberMarcacoes);
    QMenu *viaNuvem = menu(marcacoes, QStringLiteral("Via Nuvem"));
    item(viaNuvem, QStringLiteral("NuvemAPP1"), QStringLiteral("Nuvem APP"), ReceberPontosNuvem);
    itemNuvem(viaNuvem, QStringLiteral("ViaNuvemAPI1"), QStringLiteral("Via Nuvem API"), ReceberMarcacoesNuvemAPI,
              QStringLiteral("repafdregistro3"), QStringLiteral("Erro ao receber marcações da Nuvem API: "));
    item(marcacoes, QStringLiteral("ViaArquivo1"), QStringLiteral("Via Arquivo"), ReceberMarcacoesArquivo);
    itemNuvem(receber, QStringLiteral("AjustesdaNuvemAPI1"), QStringLiteral("Ajustes (Nuvem API)"),
              ReceberAjustesNuvemAPI, QStringLiteral("repmotivoponto"),
              QStringLiteral("Erro ao receber ajustes da Nuvem API: "));
    itemNuvem(receber, QStringLiteral("ConferirColetorNuvem1"), QStringLiteral("Conferir Coletor na Nuvem"),
              ConferirColetorNuvem, QStringLiteral("rep"), QStringLiteral("Erro ao conferir o coletor na Nuvem: "));
    item(receber, QStringLiteral("ReceberEmpregador1"), QStringLiteral("Empregador"), ReceberEmpregador);
    item(receber, QStringLiteral("ReceberFuncionarios1"), QStringLiteral("Funcionários"), ReceberFuncionarios);
    item(receber, QStringLiteral("ReceberHorarioVerao1"), QStringLiteral("Período Horário de Verão"),
         ReceberHorarioVerao);
    item(receber, QStringLiteral("ReceberQuantidadePapel1"), QStringLiteral("Quantidade de Papel"), ReceberQTDBobina);
    item(receber, QStringLiteral("ReceberAvisoPoucoPapel1"), QStringLiteral("Aviso de Pouco Papel"), QString())
        ->setVisible(false);
    item(receber, QStringLiteral("PapelEnroscado1"), QStringLiteral("Papel Enroscado"), QString())->setVisible(false);

    QMenu *ger = menu(nullptr, QStringLiteral("Gerenciar"));
    item(ger, QStringLiteral("BancodeHoras1"), QStringLiteral("Banco de Horas"), BancoDeHorasChamaLista);
    item(ger, QStringLiteral("FaltasJustificadas1"), QStringLiteral("Faltas Justificadas"), FaltaJustificadaChamaLista);
    item(ger, QStringLiteral("Ferias1"), QStringLiteral("Férias"), FeriasChamaLista);
    item(ger, QStringLiteral("Feriado1"), QStringLiteral("Feriado"), FeriadoChamaLista);
    item(ger, QStringLiteral("EscaladeRevezamento1"), QStringLiteral("Escala de Revezamento"), EscalonamentoChamaLista);
    itemProprio(ger, QStringLiteral("CalculadoraDeHorario1"), QStringLiteral("Calculadora De Horário"),
                [this] { abrirCalculadora(); });

    QMenu *rel = menu(nullptr, QStringLiteral("Relatórios"));
    item(rel, QStringLiteral("EspelhodePontos1"), QStringLiteral("Espelho de Pontos"), ChamaEspelho);
    item(rel, QStringLiteral("ExtratodeHoras1"), QStringLiteral("Extrato de Horas"), ChamaExtratoHoras)
        ->setVisible(false);
    item(rel, QStringLiteral("FaltasPorPeriodo1"), QStringLiteral("Faltas Por Período"), ChamaFaltasPeriodo);
    item(rel, QStringLiteral("RelFaltasJustificadas1"), QStringLiteral("Faltas Justificadas"), ChamaFaltasJustificadas);
    item(rel, QStringLiteral("FaltasJustificadasPorDepartamento1"),
         QStringLiteral("Faltas Justificadas Por Departamento"), ChamaFaltaDepartamento);
    item(rel, QStringLiteral("Horarios1"), QStringLiteral("Horários"), ChamaHorarioFuncionario);
    item(rel, QStringLiteral("RelFerias1"), QStringLiteral("Férias"), ChamaFerias);
    item(rel, QStringLiteral("RelEscaladeRevezamento1"), QStringLiteral("Escala de Revezamento"), ChamaEscalaHorario);
    item(rel, QStringLiteral("PontosManuais1"), QStringLiteral("Pontos Manuais"), ChamaPontosManuais);
    item(rel, QStringLiteral("RelBancodeHoras1"), QStringLiteral("Banco de Horas"), ChamaBancodeHoras);
    item(rel, QStringLiteral("PontosPorDia1"), QStringLiteral("Pontos Por Dia"), ChamaPontosDia);
    item(rel, QStringLiteral("PontosPorDepartamento1"), QStringLiteral("Pontos Por Departamento"),
         ChamaPontoPorDepartamento);
    item(rel, QStringLiteral("FaltasExtraseSaldo1"), QStringLiteral("Faltas, Extras e Saldo Banco De Horas"),
         ChamaFaltaExtra);
    item(rel, QStringLiteral("RelFuncionarios1"), QStringLiteral("Funcionários"), RelCadFuncionario);
    item(rel, QStringLiteral("FaltasPorDia1"), QStringLiteral("Faltas Por Dia"), ChamaFaltasDia);
    item(rel, QStringLiteral("DadosFuncionario1"), QStringLiteral("Dados Funcionário"), ChamaDadosFuncionario);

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
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(indiceIcone)));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumWidth(80);
    b->setFixedHeight(67);
    Panel1->layout()->addWidget(b);
    m_botoes.insert(objeto, b);
    m_acaoBotao.insert(b, acao);
    connect(b, &QToolButton::clicked, this, [this, objeto, acao] { executar(objeto, acao); });
}

void TFPrincipal::montarBotoes()
{
    using namespace Acoes;
    auto *l = new QHBoxLayout(Panel1);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(0);
    botao(QStringLiteral("btnCargo"), QStringLiteral("Cargo"), CargoChamaLista, QStyle::SP_FileDialogDetailedView);
    botao(QStringLiteral("btnSetor"), QStringLiteral("Setor"), DepartamentoChamaLista, QStyle::SP_DirIcon);
    botao(QStringLiteral("btnFuncionario"), QStringLiteral("Funcionário"), FuncionarioChamaLista,
          QStyle::SP_DirHomeIcon);
    botao(QStringLiteral("btnFeriado"), QStringLiteral("Feriado"), FeriadoChamaLista, QStyle::SP_FileDialogInfoView);
    botao(QStringLiteral("btnHorarios"), QStringLiteral("Horários"), HorarioChamaLista, QStyle::SP_BrowserReload);
    botao(QStringLiteral("btnParametros"), QStringLiteral("Parâmetros"), ParametroChamaLista,
          QStyle::SP_FileDialogContentsView);
    botao(QStringLiteral("PngSpeedButton1"), QStringLiteral("REP"), RepChamaLista, QStyle::SP_ComputerIcon);
    botao(QStringLiteral("PngBitBtn1"), QStringLiteral("Faltas Justif."), FaltaJustificadaChamaLista,
          QStyle::SP_MessageBoxWarning);
    botao(QStringLiteral("PngBitBtn2"), QStringLiteral("Férias"), FeriasChamaLista, QStyle::SP_DialogYesButton);
    botao(QStringLiteral("PngBitBtn3"), QStringLiteral("Pontos"), GerenciamentoPontoChamaLista,
          QStyle::SP_FileDialogListView);
    botao(QStringLiteral("PngBitBtn4"), QStringLiteral("Espelho"), ChamaEspelho, QStyle::SP_FileIcon);
    botao(QStringLiteral("BtnCopia"), QStringLiteral("Cópia"), EfetuarCopiaSeguranca, QStyle::SP_DriveHDIcon);
    botao(QStringLiteral("BitBtn1"), QStringLiteral("Teste Comunicação"), AbrirTesteComunicacao,
          QStyle::SP_DriveNetIcon);
    m_botoes.value(QStringLiteral("BitBtn1"))->setVisible(false);
    static_cast<QHBoxLayout *>(Panel1->layout())->addStretch(1);
}

QAction *TFPrincipal::AcaoMenu(const QString &caminho) const
{
    return m_caminhos.value(caminho, nullptr);
}

QToolButton *TFPrincipal::Botao(const QString &nome) const
{
    return m_botoes.value(nome, nullptr);
}

void TFPrincipal::AtualizarAcoes()
{
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it) {
        const Entrada &e = it.value();
        bool habilitada = true;
        if (e.propria)
            habilitada = !e.disponivel || e.disponivel();
        else
            habilitada = !e.acao.isEmpty() && bool(Acoes::Obter<Acoes::Rotina>(e.acao));
        it.key()->setEnabled(habilitada);
    }
    for (auto it = m_acaoBotao.cbegin(); it != m_acaoBotao.cend(); ++it)
        it.key()->setEnabled(bool(Acoes::Obter<Acoes::Rotina>(it.value())));
}

void TFPrincipal::posicionar()
{
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect r = tela->availableGeometry();
    move(r.topLeft());
    resize(r.width(), menuBar()->sizeHint().height() + Panel1->height());
}

void TFPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    AtualizarAcoes();
    posicionar();
    const QSqlDatabase db = DefaultConnection();
    try {
        Versao = 70;
        CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
        TDMConexao *dm = TDMConexao::instancia();
        const QString empresa = dm && !dm->TabEmitente.isEmpty()
                                    ? dm->TabEmitente.value(QStringLiteral("razaosocial")).toString()
                                    : razaoSocialEmitente(db);
        setWindowTitle(MontarCaptionPrincipal(QGuiApplication::applicationDisplayName(), Versao,
                                              dm ? dm->NomeFuncionarioLogado : QString(), empresa, db.hostName()));
        LiberaMemoria();
    } catch (...) {
        GravarLogErro(QStringLiteral("Principal"), QString(), QStringLiteral("FormShow"),
                      TextoExcecaoAtual(), true, false);
    }
    // The reminder and the timers run after the window is on screen.
    QPointer<TFPrincipal> self(this);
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
    try {
        fechar = FecharPrincipal(DefaultConnection(),
                                 Acoes::Obter<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca)
                                     ? std::function<void()>([this] {
                                           Acoes::Obter<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca)(this);
                                       })
                                     : std::function<void()>(),
                                 [this] { SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao); });
    } catch (...) {
        GravarLogErro(QStringLiteral("Principal"), QString(), QStringLiteral("FormClose"),
                      TextoExcecaoAtual(), true, false);
    }
    if (!fechar) {
        e->ignore();
        return;
    }
    Timers->TimerEnvioAFDNuvem->stop();
    Timers->TimerEnvioEmailComprovante->stop();
    e->accept();
}

void TFPrincipal::enviarComprovantes()
{
    auto processar = Acoes::Obter<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome);
    if (!processar)
        return;
    int enviados = 0, erros = 0;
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
    TFCalculadora janela(this);
    janela.exec();
}

void TFPrincipal::abrirSelecionarData()
{
    TFSelecionarData janela(this);
    janela.exec();
}
