/*
 * Builds the employee register window: the description's fields on the first of three tabs, with
 * the clock-link and biometrics lists loaded into the other two once a stored employee's code is
 * known. The constructor attaches exit checks to name, PIS, CPF, phones and dismissal date, and
 * each check does nothing while the window closes or the record is not being edited.
 * PageControlChange is the one place that loads a tab's list: it frees both lists, saves a record
 * still being inserted, and then asks the list of the tab shown for `codigo`. The tab's change
 * signal and the four navigation buttons lead there, and closing, `done` and the destructor free
 * the lists again. The factories at the end give the register its own register and list windows.
 */
#include "timekeeping/cadastros/cadastrorep_funcionario.h"

#include "core/base/documentos.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/listarep_funcionario.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFCadastroREP_Funcionario::TFCadastroREP_Funcionario(TREP_Funcionario &modulo, QWidget *parent)
    : TFCadastroPadrao(parent)
    , m_modulo(modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    setWindowTitle(d.TituloCadastro());
    DSTabela->setDataSet(modulo.DM()->Tab);
    AoGravar = [this](bool fechar) { m_modulo.Gravar(fechar, codigo); };
    AoCancelar = [&modulo] { modulo.Cancelar(); };

    PageControl = new QTabWidget(PainelSuperior);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabDadosBasicos = new QWidget;
    TabDadosBasicos->setObjectName(QStringLiteral("TabDadosBasicos"));
    TabRepVinculado = new QWidget;
    TabRepVinculado->setObjectName(QStringLiteral("TabRepVinculado"));
    TabBiometria = new QWidget;
    TabBiometria->setObjectName(QStringLiteral("TabBiometria"));
    PageControl->addTab(TabDadosBasicos, QStringLiteral("Dados Básicos"));
    PageControl->addTab(TabRepVinculado, QStringLiteral("Rep Vinculado"));
    PageControl->addTab(TabBiometria, QStringLiteral("Biometria"));
    // Only the two list tabs get a margin-free layout here; "Dados Básicos" is filled by
    // TFabricaCampos::Montar just below.
    for (QWidget *p : {TabRepVinculado, TabBiometria}) {
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
    }
    Campos = TFabricaCampos::Montar(d.Campos, DSTabela, TabDadosBasicos);
    // Must follow Montar: it finds the built widgets through Campos and the grid that holds them.
    horarioPorInteiro();
    auto *raiz = new QVBoxLayout(PainelSuperior);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(PageControl);

    // A handler is attached only when the column's control is a TOpcoesC, so a column absent from
    // the description, or built as another control, gets no exit check.
    if (TOpcoesC *c = opcoes(QStringLiteral("nome")))
        c->_OnExit = [this](QWidget *) { aoSairNome(); };
    if (TOpcoesC *c = opcoes(QStringLiteral("pis")))
        c->_OnExit = [this](QWidget *) { aoSairPIS(); };
    if (TOpcoesC *c = opcoes(QStringLiteral("cpf")))
        c->_OnExit = [this](QWidget *) { aoSairDocumento(); };
    // `campo` is captured by value, so each phone handler masks its own column.
    for (const QString &campo : {QStringLiteral("telefone1"), QStringLiteral("telefone2"), QStringLiteral("telefone3")})
        if (TOpcoesC *c = opcoes(campo))
            c->_OnExit = [this, campo](QWidget *) { aoSairTelefone(campo); };
    if (TOpcoesC *c = opcoes(QStringLiteral("datademissao")))
        c->_OnExit = [this](QWidget *) { aoSairDemissao(); };

    // Tab switches made by the code itself set m_mudandoAba around setCurrentIndex, so they do not
    // re-enter PageControlChange.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (!m_mudandoAba)
            PageControlChange();
    });
    resize(sizeHint().expandedTo(QSize(900, 600)));
}

// A schedule is named by its hours ("COMERCIAL SEG A SEX 08:00 ÀS 17:00"): its field takes the
// row's free columns, "Parâmetro" moving right of it, so the name reads whole.
void TFCadastroREP_Funcionario::horarioPorInteiro()
{
    const TControleCampo horario = Campos.value(QStringLiteral("codrephorario"));
    const TControleCampo parametro = Campos.value(QStringLiteral("codrepparametros"));
    // Without either widget, or without the "Parâmetro" label, the layout stays as the factory
    // made it.
    if (!horario.Elemento || !parametro.Elemento || !parametro.Titulo)
        return;
    QGridLayout *grade = nullptr;
    // The grid must hold both widgets; if several nested grids do, the last one found is used.
    for (QGridLayout *g : TabDadosBasicos->findChildren<QGridLayout *>())
        if (g->indexOf(horario.Elemento) >= 0 && g->indexOf(parametro.Elemento) >= 0)
            grade = g;
    // With the schedule at column 1, for example, its field spans columns 1 to 3 and "Parâmetro"
    // takes 4 and 5, so fewer than six columns leave the layout as it is.
    if (!grade || grade->columnCount() < 6)
        return;
    int linha = 0, coluna = 0, rs = 0, cs = 0;
    grade->getItemPosition(grade->indexOf(horario.Elemento), &linha, &coluna, &rs, &cs);
    // Every cell right of the schedule in its row must be empty or hold "Parâmetro"'s own label or
    // field; anything else stops before any widget has moved.
    for (int c = coluna + 1; c < grade->columnCount(); ++c)
        if (QLayoutItem *it = grade->itemAtPosition(linha, c);
            it && it->widget() != parametro.Titulo && it->widget() != parametro.Elemento)
            return; // the row is not free
    // The three widgets are taken out and added back at their new cells with the new span; their
    // parent stays the same.
    grade->removeWidget(horario.Elemento);
    grade->removeWidget(parametro.Titulo);
    grade->removeWidget(parametro.Elemento);
    grade->addWidget(horario.Elemento, linha, coluna, 1, 3);
    grade->addWidget(parametro.Titulo, linha, coluna + 3);
    grade->addWidget(parametro.Elemento, linha, coluna + 4);
}

TFCadastroREP_Funcionario::~TFCadastroREP_Funcionario()
{
    liberarListas();
}

TOpcoesC *TFCadastroREP_Funcionario::opcoes(const QString &coluna) const
{
    return dynamic_cast<TOpcoesC *>(Campos.value(coluna).Controle);
}

void TFCadastroREP_Funcionario::FormShow()
{
    TFabricaCampos::CarregarListas(this);
    // The window always opens on "Dados Básicos", and the guard keeps that switch from loading a
    // list.
    m_mudandoAba = true;
    PageControl->setCurrentIndex(0);
    m_mudandoAba = false;
    // `codigo` is taken from the shown record before any tab can ask for its list.
    codigo = DSTabela->dataSet()->value(m_modulo.CampoCodigo()).toInt();
    // The third tab is enabled only when a routine is registered under BiometriaChamaLista;
    // otherwise the tooltip tells why it is greyed.
    const bool biometria = Acoes::Registrada(Acoes::BiometriaChamaLista);
    PageControl->setTabEnabled(2, biometria);
    PageControl->setTabToolTip(2, biometria ? QString() : QStringLiteral("Cadastro de biometria ainda não disponível"));
    TFCadastroPadrao::FormShow();
}

void TFCadastroREP_Funcionario::FormClose()
{
    liberarListas();
    TFCadastroPadrao::FormClose();
}

void TFCadastroREP_Funcionario::done(int r)
{
    // No exit check of the field that loses the focus while the window closes.
    m_fechando = true;
    liberarListas();
    TFCadastroPadrao::done(r);
}

// Runs on each tab change, close, `done` and destruction, so it may run several times for one
// window; the biometrics list is freed only when its routine is registered.
void TFCadastroREP_Funcionario::liberarListas()
{
    ModuloVinculoREPFuncionario().LiberaLista();
    if (auto libera = Acoes::Obter<Acoes::Rotina>(Acoes::BiometriaLiberaLista))
        libera(this);
}

// Runs as the named command "PageControlChange" through Comandos. Both lists are freed first, so
// at most the current tab's list stays loaded; on the first tab nothing more happens.
void TFCadastroREP_Funcionario::PageControlChange()
{
    Comandos->Executar(QStringLiteral("PageControlChange"), [this] {
        liberarListas();
        DataSet *tab = DSTabela->dataSet();
        const int aba = PageControl->currentIndex();
        if (aba == 0)
            return;
        // The lists of the other tabs belong to a stored employee.
        if (tab->state() == DataSetState::Insert) {
            // The active control is cleared before the save, and the save passes the current
            // `codigo` to the module.
            LimparControleAtivo(this);
            m_modulo.Gravar(false, codigo);
            // Still inserting after the save means the record was not stored: back to the first
            // tab without loading any list.
            if (tab->state() == DataSetState::Insert) {
                m_mudandoAba = true;
                PageControl->setCurrentIndex(0);
                m_mudandoAba = false;
                return;
            }
            // Saved: the window goes on editing it.
            tab->edit();
        }
        // Read again after the possible save, so a newly stored employee's code reaches the list.
        codigo = tab->value(m_modulo.CampoCodigo()).toInt();
        // Tab 1 loads the clock links; any other tab loads the biometrics list, and only when its
        // routine is registered.
        if (aba == 1)
            ModuloVinculoREPFuncionario().ChamaLista(TabRepVinculado, codigo, DSTabela);
        else if (auto lista = Acoes::Obter<Acoes::ChamaListaFilho>(Acoes::BiometriaChamaLista))
            lista(TabBiometria, codigo, DSTabela);
        // Confirm is offered only while the table is editing.
        BtnConfirmar->setEnabled(tab->isEditing());
    });
}

// After a move to another record, the open tab's list is reloaded for it; on the first tab this
// only frees the lists.
void TFCadastroREP_Funcionario::depoisDeNavegar()
{
    codigo = DSTabela->dataSet()->value(m_modulo.CampoCodigo()).toInt();
    PageControlChange();
}

void TFCadastroREP_Funcionario::BtnPrimeiroClick()
{
    TFCadastroPadrao::BtnPrimeiroClick();
    depoisDeNavegar();
}

void TFCadastroREP_Funcionario::BtnAnteriorClick()
{
    TFCadastroPadrao::BtnAnteriorClick();
    depoisDeNavegar();
}

void TFCadastroREP_Funcionario::BtnProximoClick()
{
    TFCadastroPadrao::BtnProximoClick();
    depoisDeNavegar();
}

void TFCadastroREP_Funcionario::BtnUltimoClick()
{
    TFCadastroPadrao::BtnUltimoClick();
    depoisDeNavegar();
}

void TFCadastroREP_Funcionario::aoSairNome()
{
    DataSet *t = DSTabela->dataSet();
    if (m_fechando || !t->isEditing())
        return;
    const QString nome = t->value(QStringLiteral("nome")).toString();
    // The value is written back only when trimming changes it, so leaving an unchanged name does
    // not modify the record; " ANA " becomes "ANA".
    if (nome.trimmed() != nome)
        t->setValue(QStringLiteral("nome"), nome.trimmed());
}

void TFCadastroREP_Funcionario::aoSairPIS()
{
    if (m_fechando || !DSTabela->dataSet()->isEditing())
        return;
    // When the module's VerificarPIS returns false, the focus goes back to the PIS field.
    if (!m_modulo.VerificarPIS())
        if (QWidget *w = Campos.value(QStringLiteral("pis")).Controle)
            w->setFocus(Qt::OtherFocusReason);
}

void TFCadastroREP_Funcionario::aoSairDocumento()
{
    DataSet *t = DSTabela->dataSet();
    if (m_fechando || !t->isEditing())
        return;
    const QString atual = t->value(QStringLiteral("cpf")).toString();
    // An empty or blank document is not validated.
    if (atual.trimmed().isEmpty())
        return;
    QString valor = atual;
    // ValidaDocumentoCampo works on a copy; the copy is written back only when it passed and came
    // out different.
    if (ValidaDocumentoCampo(valor, true) && valor != atual)
        t->setValue(QStringLiteral("cpf"), valor);
}

void TFCadastroREP_Funcionario::aoSairTelefone(const QString &campo)
{
    DataSet *t = DSTabela->dataSet();
    if (m_fechando || !t->isEditing())
        return;
    const QString atual = t->value(campo).toString();
    QString valor = atual;
    // The mask is applied to a copy and stored only when it changed the text, so an unchanged
    // phone leaves the record untouched.
    MascaraTelefone(valor, true);
    if (valor != atual)
        t->setValue(campo, valor);
}

void TFCadastroREP_Funcionario::aoSairDemissao()
{
    DataSet *t = DSTabela->dataSet();
    // No date, or an employee already marked as dismissed, asks nothing.
    if (m_fechando || !t->isEditing() || t->isNull(QStringLiteral("datademissao")))
        return;
    if (t->value(QStringLiteral("demitido")).toBool())
        return;
    // Answering no leaves "demitido" as it was, and the date stays.
    if (MostrarAlerta(QStringLiteral("Deseja Demitir o Funcionário?"), TASimNao))
        t->setValue(QStringLiteral("demitido"), true);
}

// ---------------------------------------------------------------- windows and module

namespace {

// The window factories receive the base module type; any other module stops with Falhar naming it
// instead of a null reference.
TREP_Funcionario &moduloFuncionario(TModuloCadastro &m)
{
    auto *r = dynamic_cast<TREP_Funcionario *>(&m);
    if (!r)
        Falhar(QStringLiteral("Janela de cadastro sem o seu módulo em %1.").arg(m.Modulo()));
    return *r;
}

} // namespace

TJanelasCadastro JanelasFuncionario()
{
    // The standard windows of the description, with the register and list windows replaced by the
    // employee's own.
    TJanelasCadastro j = JanelasPadrao(DescricaoFuncionario());
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        return new TFCadastroREP_Funcionario(moduloFuncionario(m));
    };
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * { return new TFListaREP_Funcionario(moduloFuncionario(m)); };
    return j;
}

// Never freed: the data module it holds lives as long as the program's connection.
TREP_Funcionario &REP_Funcionario()
{
    static auto *m = new TREP_Funcionario(JanelasFuncionario());
    return *m;
}
