/*
 * Sends punch receipts by email for the employees ticked in a pick list over a period of days. The
 * constructor builds the period, identification filter, search and grid over the data source
 * passed in, and routes every button, key and edit through Comandos. FormShow reopens the list and
 * sets the default period. The filter, search and select-all handlers post the pending edit before
 * refiltering or moving the list. BtnConfirmarClick gathers the ticked rows, asks for
 * confirmation, then fetches each employee's punches and sends one receipt per punch, counting
 * outcomes for a closing summary.
 */
#include "collection/comprovantes/janelas/enviocomprovantecolaborador.h"

#include "collection/comprovantes/emailcomprovante.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/ui/comandosjanela.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("EnvioComprovanteColaborador");
// Used both to write the default dates into the fields and to parse them back in
// BtnConfirmarClick; if the two sides disagree, every period is rejected as invalid.
const QString kFormato = QStringLiteral("dd/MM/yyyy");
// The registered look-up action that fills the identification combo; when nothing is registered
// under it, FormShow disables the filter box instead.
const QString kListaIdentificacao = QStringLiteral("cFuncoesModuloREP_Identificacao.Lista");
const QString kStatusInicial = QStringLiteral("Selecione os colaboradores e o período desejado.");

// Called inside the send loop so the status label and progress bar repaint between punches; user
// input events are left out of this processing.
void Repintar()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TFEnvioComprovanteColaborador::TFEnvioComprovanteColaborador(DataSource *lista, QWidget *parent)
    : TJanelaBase(kModulo, parent, BordaFerramenta)
    , m_fonte(lista)
{
    Apresentar(QStringLiteral("FEnvioComprovanteColaborador"), QStringLiteral("Envio de Comprovantes por Colaborador"),
               QSize(350, 670));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);

    GroupBoxPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    GroupBoxPeriodo->setObjectName(QStringLiteral("GroupBoxPeriodo"));
    auto *gp = new QGridLayout(GroupBoxPeriodo);
    dtpInicial = CriarCampoData(GroupBoxPeriodo, QStringLiteral("dtpInicial"));
    dtpFinal = CriarCampoData(GroupBoxPeriodo, QStringLiteral("dtpFinal"));
    chkReenviarJaEnviados = new QCheckBox(QStringLiteral("Reenviar marcações já enviadas anteriormente"), GroupBoxPeriodo);
    chkReenviarJaEnviados->setObjectName(QStringLiteral("chkReenviarJaEnviados"));
    gp->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBoxPeriodo), 0, 0);
    gp->addWidget(new QLabel(QStringLiteral("Final"), GroupBoxPeriodo), 0, 1);
    gp->addWidget(dtpInicial, 1, 0);
    gp->addWidget(dtpFinal, 1, 1);
    gp->addWidget(chkReenviarJaEnviados, 2, 0, 1, 2);
    pilha->addWidget(GroupBoxPeriodo);

    GroupBoxFiltro = new QGroupBox(QStringLiteral("Filtrar Identificação "), this);
    GroupBoxFiltro->setObjectName(QStringLiteral("GroupBoxFiltro"));
    auto *gf = new QHBoxLayout(GroupBoxFiltro);
    DBLookupComboBox1 = new TDBLookupComboBoxC(GroupBoxFiltro);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    gf->addWidget(DBLookupComboBox1, 1);
    pilha->addWidget(GroupBoxFiltro);

    GroupBoxPesquisa = new QGroupBox(QStringLiteral("Pesquisar Funcionário"), this);
    GroupBoxPesquisa->setObjectName(QStringLiteral("GroupBoxPesquisa"));
    auto *gs = new QHBoxLayout(GroupBoxPesquisa);
    edtPesquisa = new QLineEdit(GroupBoxPesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), GroupBoxPesquisa);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    gs->addWidget(edtPesquisa, 1);
    gs->addWidget(chkSelecionarTodos);
    pilha->addWidget(GroupBoxPesquisa);

    DGListaCampo = CriarGradeFuncionarios(this, m_fonte, QStringLiteral("Nome do Colaborador"), 220);
    pilha->addWidget(DGListaCampo, 1);

    PainelInferior = new QFrame(this);
    PainelInferior->setObjectName(QStringLiteral("PainelInferior"));
    auto *pi = new QGridLayout(PainelInferior);
    pi->setContentsMargins(0, 0, 0, 0);
    lbStatus = new QLabel(kStatusInicial, PainelInferior);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setWordWrap(true);
    lbStatus->setStyleSheet(QStringLiteral("color: navy;"));
    ProgressBar = new QProgressBar(PainelInferior);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Stays hidden until DefinirProcessando(true) shows it for a run.
    ProgressBar->setVisible(false);
    BtnConfirmar = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnSair = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    pi->addWidget(lbStatus, 0, 0, 1, 3);
    pi->addWidget(ProgressBar, 1, 0, 1, 3);
    pi->setColumnStretch(0, 1);
    pi->addWidget(BtnConfirmar, 2, 1);
    pi->addWidget(BtnSair, 2, 2);
    pilha->addWidget(PainelInferior);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { Fechar(); });
    Comandos->Tecla(Qt::Key_F9, BtnConfirmar);
    DGListaCampo->ConfirmarCom(BtnConfirmar);
    Comandos->Tecla(Qt::Key_F8, BtnSair);
    // clicked fires only on a user click, not on setChecked, so FormShow unticking the box does
    // not run the select-all routine.
    connect(chkSelecionarTodos, &QCheckBox::clicked, this,
            [this] { Comandos->Executar(QStringLiteral("chkSelecionarTodosClick"), [this] { chkSelecionarTodosClick(); }); });
    // textChanged fires on every keystroke, so the cursor is relocated as the name is typed.
    connect(edtPesquisa, &QLineEdit::textChanged, this,
            [this] { Comandos->Executar(QStringLiteral("edtPesquisaChange"), [this] { edtPesquisaChange(); }); });
    DBLookupComboBox1->_OnChange = [this](QWidget *) {
        Comandos->Executar(QStringLiteral("DBLookupComboBox1Click"), [this] { DBLookupComboBox1Click(); });
    };
    UsarEnterComoTab();
}

// Null when no source was given or it has since been destroyed, because m_fonte is a QPointer;
// every caller checks for this.
DataSet *TFEnvioComprovanteColaborador::lista() const
{
    return m_fonte ? m_fonte->dataSet() : nullptr;
}

void TFEnvioComprovanteColaborador::FormShow()
{
    if (const auto listar = Acoes::Obter<Acoes::ListaLookup>(kListaIdentificacao)) {
        listar(DBLookupComboBox1);
    } else {
        GroupBoxFiltro->setEnabled(false);
        GroupBoxFiltro->setToolTip(QStringLiteral("O cadastro de identificações não está disponível."));
    }
    const QDate hoje = QDate::currentDate();
    // The default period runs from the first of the current month to today; for example, on 17/05
    // it is 01/05 to 17/05.
    dtpInicial->setText(QDate(hoje.year(), hoje.month(), 1).toString(kFormato));
    dtpFinal->setText(hoje.toString(kFormato));
    if (DataSet *l = lista()) {
        // Opened afresh: every mark starts false.
        l->close();
        l->open();
        // A default-constructed filter replaces any identification filter that
        // DBLookupComboBox1Click may have left on the shared list.
        REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
        l->setIndexFieldNames(QStringLiteral("nome"));
        l->first();
        // edit is skipped on an empty list, where there is no row to edit.
        if (!l->isEmpty())
            l->edit();
    }
    chkReenviarJaEnviados->setChecked(false);
    chkSelecionarTodos->setChecked(false);
    ProgressBar->setValue(0);
    ProgressBar->setVisible(false);
    lbStatus->setText(kStatusInicial);
}

void TFEnvioComprovanteColaborador::FormClose()
{
    if (DataSet *l = lista(); l && l->isActive()) {
        if (l->isEditing())
            l->post();
        // The list belongs to the employee module, so it is left unfiltered for whoever opens it
        // next.
        REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
    }
}

void TFEnvioComprovanteColaborador::chkSelecionarTodosClick()
{
    REP_Funcionario().SelecionarTodosCheckbox(chkSelecionarTodos);
}

void TFEnvioComprovanteColaborador::edtPesquisaChange()
{
    // Commits the pending edit of the current row before LocateFuncionario moves the cursor.
    if (DataSet *l = lista(); l && l->isEditing())
        l->post();
    REP_Funcionario().LocateFuncionario(edtPesquisa);
}

void TFEnvioComprovanteColaborador::DBLookupComboBox1Click()
{
    DataSet *l = lista();
    if (!l || !l->isActive())
        return;
    if (l->isEditing())
        l->post();
    TFiltroListaFuncionario filtro;
    // toInt gives 0 when the combo has no key or the key is not numeric.
    filtro.CodIdentificacao = DBLookupComboBox1->keyValue().toInt();
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup(filtro);
    // After refiltering, the first remaining row is put back into edit; when no row matches, the
    // list is left as it is.
    if (!l->isEmpty()) {
        l->first();
        l->edit();
    }
}

void TFEnvioComprovanteColaborador::DefinirProcessando(bool Processando)
{
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBoxPeriodo, GroupBoxFiltro, GroupBoxPesquisa,
                                                       chkSelecionarTodos, DGListaCampo, BtnConfirmar, BtnSair})
        w->setEnabled(!Processando);
    ProgressBar->setVisible(Processando);
}

void TFEnvioComprovanteColaborador::BtnConfirmarClick()
{
    const QDate inicial = QDate::fromString(dtpInicial->textoControle(), kFormato);
    const QDate final = QDate::fromString(dtpFinal->textoControle(), kFormato);
    // An empty or malformed field fails to parse and is rejected; equal dates are allowed, giving
    // a one-day period.
    if (!inicial.isValid() || !final.isValid() || final < inicial) {
        MostrarAlerta(QStringLiteral("Informe um período de datas válido!"), TAPressioneESC);
        return;
    }
    const bool reenviar = chkReenviarJaEnviados->isChecked();

    // The ticked rows the list shows, in its order: a row hidden by the filter is not sent.
    QList<int> codigos;
    QStringList nomes;
    DataSet *l = lista();
    if (l && l->isActive()) {
        if (l->isEditing())
            l->post();
        // codigos and nomes are appended together, so index i names the same employee in both; the
        // status line in the send loop relies on this.
        const int iMarcado = l->fieldIndex(QStringLiteral("marcado"));
        const int iCodigo = l->fieldIndex(QStringLiteral("codrepfuncionario"));
        const int iNome = l->fieldIndex(QStringLiteral("nome"));
        for (int i = 0; i < l->recordCount(); ++i)
            if (l->valueAt(i, iMarcado).toBool()) {
                codigos << l->valueAt(i, iCodigo).toInt();
                nomes << l->valueAt(i, iNome).toString();
            }
    }
    // This is also reached when the list is missing or closed.
    if (codigos.isEmpty()) {
        MostrarAlerta(QStringLiteral("Selecione ao menos um colaborador na lista para efetuar o envio dos comprovantes."),
                      TAPressioneESC);
        return;
    }
    // The count shown is the number of ticked employees, not punches; for example, 3 ticked rows
    // give "dos 3 colaboradores".
    if (!MostrarAlerta(QStringLiteral("Deseja realmente gerar e enviar os comprovantes de ponto dos %1 colaboradores "
                                      "selecionados no período de %2 a %3?")
                           .arg(codigos.size())
                           .arg(inicial.toString(kFormato), final.toString(kFormato)),
                       TASimNao))
        return;

    // Given back whatever happens, a failed query included.
    DefinirProcessando(true);
    // The destructor re-enables the window whenever the function leaves, whether by return or by
    // exception. The explicit call before the summary only brings that forward, so the alert is
    // shown over a usable window.
    struct Liberar {
        TFEnvioComprovanteColaborador *j;
        ~Liberar() { j->DefinirProcessando(false); }
    } liberar{this};

    // processadas and the send counters count punches; semEmail counts employees, and only those
    // who had at least one punch in the period.
    int processadas = 0, enviados = 0, falhas = 0, semEmail = 0;
    // Queries and sends use the same connection as the pick list.
    const QSqlDatabase db = l->database();
    for (int i = 0; i < codigos.size(); ++i) {
        lbStatus->setText(QStringLiteral("Processando (%1 de %2): %3...").arg(i + 1).arg(codigos.size()).arg(nomes.at(i)));
        Repintar();
        const QList<TMarcacaoColaborador> marcacoes =
            TREPEmailComprovante::MarcacoesColaborador(codigos.at(i), inicial, final, reenviar, db);
        // An employee with no punches in the period adds nothing to any counter and leaves the
        // progress bar untouched.
        if (marcacoes.isEmpty())
            continue;
        // The first punch's email stands for the employee. Their punches are still passed to
        // EnviarComprovanteIndividual below, so each outcome lands in enviados or falhas.
        if (marcacoes.first().Email.trimmed().isEmpty())
            ++semEmail;
        // The bar is reset for each employee; for example, 4 punches give a maximum of 4, and the
        // bar advances one step per send.
        ProgressBar->setMaximum(int(marcacoes.size()));
        ProgressBar->setValue(0);
        for (const TMarcacaoColaborador &m : marcacoes) {
            ++processadas;
            QString erro;
            if (TREPEmailComprovante::EnviarComprovanteIndividual(m.Codigo, erro, db))
                ++enviados;
            else
                ++falhas;
            ProgressBar->setValue(ProgressBar->value() + 1);
            Repintar();
        }
    }
    DefinirProcessando(false);
    lbStatus->setText(QStringLiteral("Envio de comprovantes finalizado!"));
    // For example, 3 ticked employees, one without punches, and 5 punches with one failed send
    // read as 3 selected, 5 processed, 4 sent and 1 failure.
    MostrarAlerta(QStringLiteral("Processamento Concluído!\r\n\r\nColaboradores Selecionados: %1\r\n"
                                 "Total de Marcações Processadas: %2\r\nComprovantes Enviados com Sucesso: %3\r\n"
                                 "Falhas no Envio: %4\r\nColaboradores sem E-mail Cadastrado: %5")
                      .arg(codigos.size())
                      .arg(processadas)
                      .arg(enviados)
                      .arg(falhas)
                      .arg(semEmail),
                  TAPressioneESC);
}

void RegistrarEnvioComprovanteColaborador()
{
    // The routine receives the owner window from the action and runs the window through guarded,
    // under this module and the punch table's name.
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnvioComprovanteColaborador, [](QWidget *dono) {
        guarded(kModulo, QStringLiteral("repafdregistro3"), QStringLiteral("EnviarComprovantesporColaborador1Click"), [dono] {
            TREP_Funcionario &funcionarios = REP_Funcionario();
            // The data module is created first, because the window's source is that module's pick
            // list.
            funcionarios.CriarDM();
            TFEnvioComprovanteColaborador janela(funcionarios.DMREP_Funcionario()->DSListaLoockupREP_Funcionario, dono);
            // Modal; the window lives on the stack and is destroyed when exec returns.
            janela.exec();
        });
    });
}
