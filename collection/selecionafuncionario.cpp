/*
 * Builds the employee pick window and three helpers shared by the windows that tick employees on
 * the same list. LigarPesquisaFuncionarios routes the select-all box and the search edit through
 * the window's command runner to the REP_Funcionario module. ReabrirListaFuncionarios, called on
 * show, and LiberarListaFuncionarios, called on close, bracket each showing. Space on the grid or
 * a double-click flips the "marcado" field of the current row. Confirmar makes sure one row is
 * ticked, then copies the module's ticked codes into Codigos and sets FConfirmado.
 */
#include "collection/selecionafuncionario.h"

#include "collection/selecionarep.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("REP_Comunicacao");
const QString kMarcado = QStringLiteral("marcado");
} // namespace

void LigarPesquisaFuncionarios(TJanelaBase *janela, DataSource *lista, QLineEdit *edtPesquisa,
                               QCheckBox *chkSelecionarTodos)
{
    // Qt emits clicked only for a user's click, not for setChecked, so FormShow's reset of the box
    // never runs select-all.
    QObject::connect(chkSelecionarTodos, &QCheckBox::clicked, janela, [janela, chkSelecionarTodos] {
        janela->Comandos->Executar(QStringLiteral("chkSelecionarTodosClick"),
                                   [chkSelecionarTodos] { REP_Funcionario().SelecionarTodosCheckbox(chkSelecionarTodos); });
    });
    QObject::connect(edtPesquisa, &QLineEdit::textChanged, janela, [janela, lista, edtPesquisa] {
        janela->Comandos->Executar(QStringLiteral("edtPesquisaChange"), [lista, edtPesquisa] {
            // A tick still being edited is posted first, so it is stored before the locate moves
            // the current row.
            if (DataSet *l = lista->dataSet(); l && l->isEditing())
                l->post();
            REP_Funcionario().LocateFuncionario(edtPesquisa);
        });
    });
}

void ReabrirListaFuncionarios(DataSource *lista)
{
    // The data module is created before DMREP_Funcionario() is dereferenced on the next line.
    REP_Funcionario().CriarDM();
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
    DataSet *l = lista->dataSet();
    // Closing and reopening re-reads the list with the filter cleared; first() puts the cursor on
    // the top row.
    l->close();
    l->open();
    l->first();
}

void LiberarListaFuncionarios(DataSource *lista)
{
    // If the module was never created there is nothing to post or unfilter.
    if (TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario()) {
        if (DataSet *l = lista->dataSet(); l && l->isEditing())
            l->post();
        dm->FiltrarListaLoockup({});
    }
}

TFSelecionaFuncionario::TFSelecionaFuncionario(DataSource *lista, QWidget *parent)
    : TJanelaBase(kModulo, parent, BordaFerramenta)
    , m_lista(lista)
{
    Apresentar(QStringLiteral("FSelecionaFuncionario"), QStringLiteral("Funcionário"), QSize(420, 520));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);
    pilha->addWidget(new QLabel(QStringLiteral("Pesquisar Funcionário"), this));
    auto *linha = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), this);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(chkSelecionarTodos);
    pilha->addLayout(linha);
    DGListaCampo = CriarGradeFuncionarios(this, lista, QStringLiteral("Nome"), 280);
    // The filter lets eventFilter take the space key before the grid sees it.
    DGListaCampo->installEventFilter(this);
    pilha->addWidget(DGListaCampo, 1);
    auto *botoes = new QHBoxLayout;
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnSair);
    pilha->addLayout(botoes);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { BtnSairClick(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F8), BtnSair);
    DGListaCampo->ConfirmarCom(BtnConfirmar);
    LigarPesquisaFuncionarios(this, lista, edtPesquisa, chkSelecionarTodos);
    connect(DGListaCampo, &QAbstractItemView::doubleClicked, this,
            [this] { Comandos->Executar(QStringLiteral("DGListaCampoDblClick"), [this] { AlternarMarcado(); }); });
}

void TFSelecionaFuncionario::FormShow()
{
    // The result is reset on every showing, so codes from an earlier confirm cannot survive into
    // this one.
    FConfirmado = false;
    Codigos.clear();
    ReabrirListaFuncionarios(m_lista);
    chkSelecionarTodos->setChecked(false);
    DGListaCampo->setFocus();
}

void TFSelecionaFuncionario::FormClose()
{
    LiberarListaFuncionarios(m_lista);
}

void TFSelecionaFuncionario::AlternarMarcado()
{
    AlternarMarcadorLinha(m_lista->dataSet(), kMarcado);
}

bool TFSelecionaFuncionario::eventFilter(QObject *o, QEvent *e)
{
    // A handled space returns true, so the grid does not also act on it; every other event goes to
    // the base filter.
    if (o == DGListaCampo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        guarded(kModulo, QString(), QStringLiteral("DGListaCampoKeyPress"), [this] { AlternarMarcado(); });
        return true;
    }
    return TJanelaBase::eventFilter(o, e);
}

void TFSelecionaFuncionario::BtnConfirmarClick()
{
    // This must run before FuncionariosMarcados: with nothing ticked it ticks the current row, so
    // a non-empty list never confirms with no codes.
    GarantirUmMarcado(m_lista->dataSet(), kMarcado);
    Codigos = REP_Funcionario().DMREP_Funcionario()->FuncionariosMarcados();
    FConfirmado = true;
    accept();
}

void TFSelecionaFuncionario::BtnSairClick()
{
    // Leaving clears Codigos, so a caller reading it after a cancel gets an empty list.
    Codigos.clear();
    FConfirmado = false;
    reject();
}
