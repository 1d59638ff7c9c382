/*
 * Builds the time-sheet window: the period, the hour-bank range, an employee pick list with a name
 * search and an identification filter, and a choice between the system's sheet and the Portaria
 * 1510 sheet. FormShow fills the default dates and opens the list. Confirmar checks the dates,
 * collects the ticked employees and locks the controls. It then either prints the Portaria 1510
 * sheet or calls the registered time-sheet driver with a progress callback that can stop it. While
 * a run is active, m_executando and m_cancelar tie the Cancelar button, the window's close and
 * that callback together.
 */
#include "timekeeping/espelho/ligacaoapuracao.h"
#include "timekeeping/espelho/janela/espelhonovo.h"

#include "core/dados/marcarlista.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/relatorio/janela/visualizacao.h"
#include "core/ui/comandosjanela.h"
#include "core/ui/imagens.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/radiogroup.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"
#include "timekeeping/espelho/portaria1510.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("Espelho de Pontos");
const QString kFormato = QStringLiteral("dd/MM/yyyy");
// The action name under which the identification register's lookup filler is looked up; when it is
// not registered, FormShow disables the identification filter.
const QString kListaIdentificacao = QStringLiteral("cFuncoesModuloREP_Identificacao.Lista");

} // namespace

// Lays out the period, bank, search and identification groups, the employee grid and the bottom
// panel. It then binds the buttons, keys and change handlers, passing each handler to Comandos
// under its routine name.
TFEspelhoNovo::TFEspelhoNovo(DataSource *lista, QWidget *parent)
    : TJanelaBase(kModulo, parent, Qt::Tool)
    , m_fonte(lista)
{
    Apresentar(QStringLiteral("FEspelhoNovo"), QStringLiteral("Espelho de Pontos"), QSize(560, 600));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);

    GroupBox2 = new QGroupBox(QStringLiteral("Período"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    dtpInicial = CriarCampoData(GroupBox2, QStringLiteral("dtpInicial"));
    dtpFinal = CriarCampoData(GroupBox2, QStringLiteral("dtpFinal"));
    chkIgnorar = new QCheckBox(QStringLiteral("Recalcular Informações"), GroupBox2);
    chkIgnorar->setObjectName(QStringLiteral("chkIgnorar"));
    // Recalculation starts ticked; its state is passed to the driver on each run.
    chkIgnorar->setChecked(true);
    chkIgnorar->setToolTip(QStringLiteral("Quando importar novamente as coletas de um colaborador ou altera-se quaisquer "
                                          "informações dos mesmos."));
    g2->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Final"), GroupBox2), 0, 1);
    g2->addWidget(dtpInicial, 1, 0);
    g2->addWidget(dtpFinal, 1, 1);
    g2->addWidget(chkIgnorar, 1, 2);
    pilha->addWidget(GroupBox2);

    GroupBox1 = new QGroupBox(QStringLiteral("Banco de Horas"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    edtDe = CriarCampoData(GroupBox1, QStringLiteral("edtDe"));
    edtAte = CriarCampoData(GroupBox1, QStringLiteral("edtAte"));
    Label5 = new QLabel(QStringLiteral("Calcular até"), GroupBox1);
    Label5->setObjectName(QStringLiteral("Label5"));
    chkVazio = new QCheckBox(QStringLiteral("Não Utiliza Banco de Horas"), GroupBox1);
    chkVazio->setObjectName(QStringLiteral("chkVazio"));
    g1->addWidget(new QLabel(QStringLiteral("Calcular de"), GroupBox1), 0, 0);
    g1->addWidget(Label5, 0, 1);
    g1->addWidget(edtDe, 1, 0);
    g1->addWidget(edtAte, 1, 1);
    g1->addWidget(chkVazio, 1, 2);
    pilha->addWidget(GroupBox1);

    auto *linha = new QHBoxLayout();
    GroupBox3 = new QGroupBox(QStringLiteral("Pesquisar Funcionário"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *g3 = new QHBoxLayout(GroupBox3);
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), GroupBox3);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    edtPesquisa = new QLineEdit(GroupBox3);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    g3->addWidget(chkSelecionarTodos);
    g3->addWidget(edtPesquisa, 1);
    linha->addWidget(GroupBox3, 3);
    GroupBox4 = new QGroupBox(QStringLiteral("Filtrar Identificação "), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *g4 = new QHBoxLayout(GroupBox4);
    DBLookupComboBox1 = new TDBLookupComboBoxC(GroupBox4);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    g4->addWidget(DBLookupComboBox1, 1);
    linha->addWidget(GroupBox4, 2);
    pilha->addLayout(linha);

    DGListaCampo = CriarGradeFuncionarios(this, m_fonte, QStringLiteral("Nome"), 390);
    pilha->addWidget(DGListaCampo, 1);

    PainelInferior = new QFrame(this);
    PainelInferior->setObjectName(QStringLiteral("PainelInferior"));
    auto *pi = new QHBoxLayout(PainelInferior);
    pi->setContentsMargins(0, 0, 0, 0);
    rgTipo = new TRadioGroup(QStringLiteral("Tipo Espelho"), {QStringLiteral("Espelho de Pontos"), QStringLiteral("Portaria 1510")},
                             PainelInferior);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    // Index 0 is the system's sheet and 1 is Portaria 1510; tipoEscolhido, FormShow and
    // BtnConfirmarClick all test these two indexes.
    rgTipo->setItemIndex(0);
    lbStatus = new QLabel(PainelInferior);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setMinimumWidth(160);
    lbStatus->setWordWrap(true);
    pgProgresso = new QProgressBar(PainelInferior);
    pgProgresso->setObjectName(QStringLiteral("pgProgresso"));
    pgProgresso->setVisible(false);
    auto *status = new QVBoxLayout();
    status->addWidget(lbStatus);
    status->addWidget(pgProgresso);
    BtnConfirmar = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Esc"));
    // Hidden until a run starts; Execucao then shows it in Confirmar's place.
    BtnCancelar->setVisible(false);
    BtnSair = CriarBotaoDialogo(PainelInferior, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    pi->addWidget(rgTipo);
    pi->addLayout(status, 1);
    pi->addWidget(BtnConfirmar);
    pi->addWidget(BtnCancelar);
    pi->addWidget(BtnSair);
    pilha->addWidget(PainelInferior);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { Fechar(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); });
    Comandos->Tecla(Qt::Key_F9, BtnConfirmar);
    DGListaCampo->ConfirmarCom(BtnConfirmar);
    Comandos->Tecla(Qt::Key_F8, BtnSair);
    connect(chkSelecionarTodos, &QCheckBox::clicked, this,
            [this] { Comandos->Executar(QStringLiteral("chkSelecionarTodosClick"), [this] { chkSelecionarTodosClick(); }); });
    connect(edtPesquisa, &QLineEdit::textChanged, this,
            [this] { Comandos->Executar(QStringLiteral("edtPesquisaChange"), [this] { edtPesquisaChange(); }); });
    // Only a change to the initial date moves the bank's end date; editing the final date leaves
    // the bank fields as they are.
    connect(dtpInicial, &QLineEdit::textChanged, this,
            [this] { Comandos->Executar(QStringLiteral("dtpInicialChange"), [this] { dtpInicialChange(); }); });
    DBLookupComboBox1->_OnChange = [this](QWidget *) {
        Comandos->Executar(QStringLiteral("DBLookupComboBox1Click"), [this] { DBLookupComboBox1Click(); });
    };
    rgTipo->OnClick = [this] { tipoEscolhido(); };
    UsarEnterComoTab();
}

// Null when the window was given no source; every caller checks for that.
DataSet *TFEspelhoNovo::lista() const
{
    return m_fonte ? m_fonte->dataSet() : nullptr;
}

void TFEspelhoNovo::FormShow()
{
    // The identification groups, when their register is there.
    if (const auto listar = Acoes::Obter<Acoes::ListaLookup>(kListaIdentificacao)) {
        listar(DBLookupComboBox1);
    } else {
        GroupBox4->setEnabled(false);
        GroupBox4->setToolTip(QStringLiteral("O cadastro de identificações não está disponível."));
    }

    // The previous calendar month.
    const QDate hoje = QDate::currentDate();
    // The day before the 1st of this month, so any day of a month yields the last day and then the
    // first day of the month before.
    const QDate final = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    dtpFinal->setText(final.toString(kFormato));
    dtpInicial->setText(QDate(final.year(), final.month(), 1).toString(kFormato));

    if (DataSet *l = lista()) {
        if (l->isActive())
            l->refresh();
        else
            l->open();
        // Clears any identification filter left from an earlier use. The list is then sorted by
        // name and, when it has rows, put in edit on its first record.
        aplicarFiltro(0);
        l->setIndexFieldNames(QStringLiteral("nome"));
        l->first();
        if (!l->isEmpty())
            l->edit();
    }

    // Must run after the period is filled, because it derives the bank dates from dtpInicial and
    // dtpFinal.
    padraoBancoHoras();

    // Without the time-sheet driver only the Portaria 1510 sheet can be printed.
    if (!Acoes::Obter<Acoes::GerarEspelho>(Acoes::GerarEspelhoNome)) {
        // Without the driver, option 0 is disabled and Portaria 1510 is selected. The
        // tipoEscolhido call that follows then also disables the bank group.
        rgTipo->botao(0)->setEnabled(false);
        rgTipo->botao(0)->setToolTip(QStringLiteral("A apuração do espelho de pontos não está disponível."));
        rgTipo->setItemIndex(1);
    }
    tipoEscolhido();
}

// Reads parameter set 0 from the list's database, or from a default QSqlDatabase when there is no
// list. With a bank start date in use and valid, De becomes that date and Ate the day before the
// period starts. Without one, Ate and its label are disabled and De becomes the last day of the
// month before the final date's month. When the start date is in use but invalid, neither branch
// sets De.
void TFEspelhoNovo::padraoBancoHoras()
{
    // The first parameter set's bank start, as the other report windows propose it.
    const TPadraoBH p = LerPadraoBH(lista() ? lista()->database() : QSqlDatabase(), 0);
    QDate inicial;
    dataValida(dtpInicial, &inicial);
    if (p.utilizardatainicialbh && p.datainicial.isValid()) {
        edtDe->setText(p.datainicial.toString(kFormato));
        if (inicial.isValid())
            edtAte->setText(inicial.addDays(-1).toString(kFormato));
    }
    if (!p.utilizardatainicialbh) {
        edtAte->setEnabled(false);
        Label5->setEnabled(false);
        QDate final;
        if (dataValida(dtpFinal, &final))
            edtDe->setText(QDate(final.year(), final.month(), 1).addDays(-1).toString(kFormato));
    }
}

// Keeps Ate one day before the period start, but only while Ate is enabled and the initial text
// parses as dd/MM/yyyy; partial typing leaves Ate unchanged.
void TFEspelhoNovo::dtpInicialChange()
{
    QDate inicial;
    if (edtAte->isEnabled() && dataValida(dtpInicial, &inicial))
        edtAte->setText(inicial.addDays(-1).toString(kFormato));
}

void TFEspelhoNovo::tipoEscolhido()
{
    // The hour bank and the recalculation belong to the system's own sheet only.
    const bool espelho = rgTipo->ItemIndex() == 0;
    // While the window is locked, the chosen states are stored in m_estados instead. The unlock in
    // controlaComponetes then applies them, so a change of type during a run does not re-enable a
    // group.
    if (m_bloqueada) {
        m_estados[GroupBox1] = espelho;
        m_estados[chkIgnorar] = espelho;
        return;
    }
    GroupBox1->setEnabled(espelho);
    chkIgnorar->setEnabled(espelho);
}

// Leaves the list source unfiltered once the window closes.
void TFEspelhoNovo::FormClose()
{
    if (lista())
        aplicarFiltro(0);
}

// Posts any pending mark before filtering, and records the identification even when it is 0.
// marcados relies on that value to restore the filter after it reads every row.
void TFEspelhoNovo::aplicarFiltro(int identificacao)
{
    DataSet *l = lista();
    if (!l || !l->isActive())
        return;
    if (l->isEditing())
        l->post();
    m_identificacao = identificacao;
    // Zero or negative means no filter. A positive value keeps only rows whose codrepidentificacao
    // equals it.
    if (identificacao < 1) {
        l->clearFilter();
        return;
    }
    l->setFilter([identificacao](const RecordView &r) {
        return r.value(QStringLiteral("codrepidentificacao")).toInt() == identificacao;
    });
}

void TFEspelhoNovo::DBLookupComboBox1Click()
{
    // An empty choice converts to 0 and so removes the filter. The cursor then returns to the
    // first visible row, in edit mode.
    aplicarFiltro(DBLookupComboBox1->keyValue().toInt());
    if (DataSet *l = lista(); l && !l->isEmpty()) {
        l->first();
        l->edit();
    }
}

void TFEspelhoNovo::edtPesquisaChange()
{
    DataSet *l = lista();
    // Empty text leaves the cursor where it is. Otherwise the pending mark is posted and the
    // cursor moves to the first name matching the typed text as a case-insensitive partial key.
    if (!l || !l->isActive() || edtPesquisa->text().isEmpty())
        return;
    if (l->isEditing())
        l->post();
    l->locate(QStringLiteral("nome"), edtPesquisa->text(), LocateCaseInsensitive | LocatePartialKey);
}

void TFEspelhoNovo::chkSelecionarTodosClick()
{
    DataSet *l = lista();
    if (!l || !l->isActive() || l->isEmpty())
        return;
    // Sets marcado on every record to the checkbox state, and edit mode resumes on the current
    // record.
    DefinirEmTodas(*l, QStringLiteral("marcado"), chkSelecionarTodos->isChecked(), l->recNo());
    l->edit();
}

// Reads the ticked codes by row index, so the cursor does not move. With soVisiveis, only rows
// passing the current filter count. Without it, an active filter is dropped for the read and then
// put back from m_identificacao, so ticked employees hidden by the filter are included too.
QList<int> TFEspelhoNovo::marcados(bool soVisiveis)
{
    QList<int> r;
    DataSet *l = lista();
    if (!l || !l->isActive())
        return r;
    if (l->isEditing())
        l->post();
    const int filtro = m_identificacao;
    if (!soVisiveis && filtro > 0)
        l->clearFilter();
    const int iMarcado = l->fieldIndex(QStringLiteral("marcado"));
    const int iCodigo = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, iMarcado).toBool())
            r << l->valueAt(i, iCodigo).toInt();
    if (!soVisiveis && filtro > 0)
        aplicarFiltro(filtro);
    return r;
}

// Always writes d. Empty or partial text yields an invalid date and false.
bool TFEspelhoNovo::dataValida(TDBDateEditC *e, QDate *d) const
{
    *d = QDate::fromString(e->textoControle(), kFormato);
    return d->isValid();
}

// A toggle whose calls must come in pairs: the first saves and disables the listed controls, the
// second restores them. In BtnConfirmarClick, Liberar's destructor makes the second call on every
// exit path.
void TFEspelhoNovo::controlaComponetes()
{
    const QList<QWidget *> controles = {GroupBox2, GroupBox1, GroupBox3, GroupBox4, chkSelecionarTodos,
                                        DGListaCampo, BtnConfirmar, BtnSair, rgTipo};
    if (!m_bloqueada) {
        // Each control's own state, read before any group around it is locked.
        m_estados.clear();
        for (QWidget *w : controles)
            m_estados.insert(w, !w->testAttribute(Qt::WA_ForceDisabled));
        for (QWidget *w : controles)
            w->setEnabled(false);
        // Until the unlock, tipoEscolhido writes its states into m_estados instead of into the
        // widgets.
        m_bloqueada = true;
    } else {
        for (QWidget *w : controles)
            w->setEnabled(m_estados.value(w, true));
        m_bloqueada = false;
    }
}

// Only raises the flag and shows the status. The run stops when the progress callback next returns
// false, so a repeated press, or a press with no run active, does nothing.
void TFEspelhoNovo::BtnCancelarClick()
{
    if (!m_executando || m_cancelar)
        return;
    m_cancelar = true;
    BtnCancelar->setEnabled(false);
    lbStatus->setText(QStringLiteral("Cancelando..."));
}

void TFEspelhoNovo::done(int r)
{
    // Esc, "Sair" (F8) or the close while the time sheet runs: the run stops, the window stays.
    if (m_executando) {
        BtnCancelarClick();
        return;
    }
    TJanelaBase::done(r);
}

TProgresso TFEspelhoNovo::progressoDaApuracao()
{
    // Shared by every copy of the callback, so they all use one clock. It starts invalid, so the
    // first step is always drawn.
    auto relogio = std::make_shared<QElapsedTimer>();
    return [janela = QPointer<TFEspelhoNovo>(this), relogio](const TPassoProgresso &p) {
        // If the window is gone, the run continues unreported.
        if (!janela)
            return true;
        // Once cancelling starts, "Cancelando..." is no longer overwritten by step texts.
        if (!janela->m_cancelar)
            janela->lbStatus->setText(p.Texto);
        // The bar stays a busy indicator until a step reports a total. Feito is clamped to
        // 0..Total, so 120 of 100 shows as full.
        if (p.Total > 0) {
            janela->pgProgresso->setMaximum(int(p.Total));
            janela->pgProgresso->setValue(int(qBound<qint64>(0, p.Feito, p.Total)));
        }
        // Drawn, and "Cancelar" heard, ten times a second: a run of thousands of steps does not
        // spend its time on the window.
        if (!relogio->isValid() || relogio->elapsed() >= 100) {
            relogio->restart();
            QCoreApplication::processEvents();
        }
        // Checked again after processEvents, since the window may have been destroyed while events
        // ran. Returning false tells the driver to stop.
        return !janela || !janela->m_cancelar;
    };
}

void TFEspelhoNovo::BtnConfirmarClick()
{
    // F9 reaches the button's routine even while it is locked.
    if (m_executando)
        return;
    if (!MostrarAlerta(QStringLiteral("Deseja Realmente Gerar o Espelho de Pontos?"), TASimNao))
        return;
    QDate inicial, final;
    // The period is checked for both sheet types, and the bank dates only for the system's sheet.
    if (!dataValida(dtpInicial, &inicial) || !dataValida(dtpFinal, &final)) {
        MostrarAlerta(QStringLiteral("Informe Uma data válida!"), TAPressioneESC);
        return;
    }
    if (inicial > final) {
        MostrarAlerta(QStringLiteral("A Data Inicial não pode ser maior que a Data Final!"), TAPressioneESC);
        return;
    }
    const bool portaria = rgTipo->ItemIndex() == 1;
    QDate de, ate;
    if (!portaria) {
        if (!dataValida(edtDe, &de) || (edtAte->isEnabled() && !dataValida(edtAte, &ate))) {
            MostrarAlerta(QStringLiteral("Informe Uma data válida!"), TAPressioneESC);
            return;
        }
        // When Ate is disabled, its text is still parsed but not required, so ate may reach the
        // driver as an invalid date.
        if (!edtAte->isEnabled())
            dataValida(edtAte, &ate);
    }
    const Acoes::GerarEspelho gerar = Acoes::Obter<Acoes::GerarEspelho>(Acoes::GerarEspelhoNome);
    if (!portaria && !gerar) {
        MostrarAlerta(QStringLiteral("A apuração do espelho de pontos não está disponível."), TAPressioneESC);
        return;
    }
    // Taken before the lock. The system's sheet uses only the ticked rows the filter shows, while
    // Portaria 1510 uses every ticked row.
    const QList<int> funcionarios = marcados(!portaria);

    // Locked while it runs, and given back whatever happens.
    controlaComponetes();
    // Declared before execucao, so it is destroyed after it. The buttons and progress bar are
    // restored first, and then the controls are unlocked, the filter is removed and the
    // identification choice is cleared.
    struct Liberar {
        TFEspelhoNovo *j;
        ~Liberar()
        {
            j->controlaComponetes();
            j->lbStatus->clear();
            // Nothing may leave a destructor: a failure here is logged and shown.
            guarded(kModulo, QString(), QStringLiteral("BtnConfirmarClick"), [this] {
                j->aplicarFiltro(0);
                j->DBLookupComboBox1->Limpar();
            });
        }
    } liberar{this};
    // Runs under the lock but without Execucao, so there is no Cancelar and no progress bar. The
    // repaint draws the status before the blocking call.
    if (portaria) {
        lbStatus->setText(QStringLiteral("Gerando a folha da Portaria 1510..."));
        lbStatus->repaint();
        espelho::GerarPortaria1510(lista() ? lista()->database() : QSqlDatabase(), inicial, final, funcionarios);
        return;
    }
    // The ticked employees, in pick-list order.
    Acoes::EscolhaEspelho escolha;
    escolha.lista = QVector<int>(funcionarios.begin(), funcionarios.end());
    // Both the list and the marked set are the same ticked codes.
    escolha.marcados = escolha.lista;
    // "Cancelar" in the place of "Confirmar" while it runs: the window keeps its size.
    struct Execucao {
        TFEspelhoNovo *j;
        explicit Execucao(TFEspelhoNovo *janela) : j(janela)
        {
            j->m_executando = true;
            j->m_cancelar = false;
            // A 0..0 range shows a busy indicator until the callback sets a maximum.
            j->pgProgresso->setRange(0, 0);
            j->pgProgresso->setVisible(true);
            j->BtnConfirmar->setVisible(false);
            j->BtnCancelar->setEnabled(true);
            j->BtnCancelar->setVisible(true);
        }
        ~Execucao()
        {
            j->m_executando = false;
            j->pgProgresso->setVisible(false);
            j->BtnCancelar->setVisible(false);
            j->BtnConfirmar->setVisible(true);
        }
    } execucao{this};
    // Passes the period, the bank range, the states of the two checkboxes, the employee choice and
    // a progress callback the driver polls to learn of a cancel.
    gerar(inicial, final, de, ate, chkVazio->isChecked(), chkIgnorar->isChecked(), QStringLiteral("Relatorio"), false,
          escolha, progressoDaApuracao());
}

// Installs the driver link and a preview shown over the active window. It also registers the
// ChamaEspelho routine, which creates the employee data module and shows this window modally on
// its lookup list, with failures handled by guarded.
void RegistrarEspelho()
{
    espelho::LigarApuracao();
    espelho::DefinirExibicaoRelatorio([](const rel::Documento &d) { rel::Visualizar(d, QApplication::activeWindow()); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ChamaEspelho, [](QWidget *dono) {
        guarded(QStringLiteral("ChamaEspelho"), QStringLiteral("REP_RELATORIO"), QStringLiteral("ChamaCadastro"), [dono] {
            TREP_Funcionario &funcionarios = REP_Funcionario();
            funcionarios.CriarDM();
            TFEspelhoNovo janela(funcionarios.DMREP_Funcionario()->DSListaLoockupREP_Funcionario, dono);
            janela.exec();
        }, false);
    });
}
