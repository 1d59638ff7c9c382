/*
 * Lets the user tick employees in the employee pick list shared through the REP_Funcionario data
 * module, narrowed by a search text and by department. On Confirmar it requires at least one
 * ticked employee, filters the pick list down to the ticked ones and sets the caller's flag
 * through m_confirmado. Cancelar, and a close while the flag is false, clear the filter instead.
 * The caller reads the flag after exec to decide whether to go on.
 */
#include "timekeeping/ponto/janela/escolherfuncionario.h"

#include "core/base/interacao.h"
#include "core/dados/datasource.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/espelhoresumido.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFEscolherFuncionario::TFEscolherFuncionario(bool &confirmado, QWidget *parent)
    : TJanelaBase(QStringLiteral("Funcionário"), parent, Qt::Tool)
    , m_confirmado(confirmado)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FEscolherFuncionario"), QStringLiteral("Funcionário"), QSize(520, 540));
    // The data module must exist before its pick list and connection are used below.
    REP_Funcionario().CriarDM();
    TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario();
    // The department list runs on the same connection as the employee pick list.
    QListaDepartamento = new DataSet(this, dm->QListaLoockupREP_Funcionario->database());
    QListaDepartamento->setObjectName(QStringLiteral("QListaDepartamento"));
    QListaDepartamento->setSql(SqlListaDepartamento());
    dsListaDepartamento = new DataSource(this, QListaDepartamento);

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Pesquisar Funcionário"), this), 0, 0);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    g->addWidget(edtPesquisa, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Departamento"), this), 1, 0);
    DBLCDepartamento = new TDBLookupComboBoxC(this);
    DBLCDepartamento->setObjectName(QStringLiteral("DBLCDepartamento"));
    DBLCDepartamento->setListSource(dsListaDepartamento);
    DBLCDepartamento->setListField(QStringLiteral("descricao"));
    DBLCDepartamento->setKeyField(QStringLiteral("codrepdepartamento"));
    g->addWidget(DBLCDepartamento, 1, 1);
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), this);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    g->addWidget(chkSelecionarTodos, 2, 0, 1, 2);
    DGListaFuncionario = CriarGradeFuncionarios(this, dm->DSListaLoockupREP_Funcionario, QStringLiteral("Nome"), 360);
    g->addWidget(DGListaFuncionario, 3, 0, 1, 2);
    DBLookupComboBox1 = new TDBLookupComboBoxC(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->hide();
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    g->addLayout(botoes, 4, 0, 1, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); });
    DGListaFuncionario->ConfirmarCom(BtnConfirmar);
    LigarPesquisaFuncionarios(edtPesquisa, chkSelecionarTodos);
    // A department shows its employees only; ticks made under another stay.
    FiltrarFuncionariosPor(DBLCDepartamento, &TFiltroListaFuncionario::CodDepartamento);
}

void TFEscolherFuncionario::FormShow()
{
    REP_Funcionario().Lista(DBLookupComboBox1);
    // Reset on every showing, so a confirmation from an earlier use does not carry over if this
    // one is cancelled.
    m_confirmado = false;
    QListaDepartamento->close();
    // Reopened on every showing, so the department list is read again each time.
    QListaDepartamento->open();
}

void TFEscolherFuncionario::FormClose()
{
    // Closed any other way than "Confirmar": the pick list shows everyone again.
    if (!m_confirmado)
        REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
}

void TFEscolherFuncionario::BtnConfirmarClick()
{
    TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario();
    // The ticks are read from the data module, so ticks made under other departments or searches
    // count too.
    if (dm->FuncionariosMarcados().isEmpty()) {
        MostrarAlerta(QStringLiteral("Selecione Pelo menos um Funcionário!"), TAPressioneESC);
        return;
    }
    TFiltroListaFuncionario f;
    f.SomenteMarcados = true;
    // SomenteMarcados leaves only the ticked employees in the pick list; because m_confirmado is
    // set next, FormClose keeps that filter.
    dm->FiltrarListaLoockup(f);
    m_confirmado = true;
    accept();
}

void TFEscolherFuncionario::BtnCancelarClick()
{
    // Clears the filter before closing, as FormClose also does while m_confirmado is false.
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
    reject();
}
