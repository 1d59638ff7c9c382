/*
 * Drives the punches-by-department window: a period, a searchable grid of departments with a tick
 * column, and a status label. The grid shows the lookup list of the department cadastro module's
 * DM, which this window keeps in edit mode. Confirmar posts the ticks and collects the ticked
 * codes. It then has the organizing action bring the day records of those departments' employees
 * up to date, and opens and prints the punches.
 */
#include "timekeeping/relatorios/janelas/relpontopordepartamento.h"

#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/listalookup.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TModuloCadastro &Departamentos()
{
    return ModuloCadastro(DescricaoDepartamento());
}

// Every use of the list goes through here, so CriarDM runs before the list is read.
DataSet *ListaDepartamentos()
{
    Departamentos().CriarDM();
    return Departamentos().DM()->QListaLoockup;
}

} // namespace

TFRelDepartamento::TFRelDepartamento(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelDepartamento"), QStringLiteral("Rel. Departamento"), parent)
{
    Corpo()->addWidget(CriarPeriodo());
    auto *g = new QGroupBox(QStringLiteral("Departamentos"), this);
    auto *l = new QVBoxLayout(g);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Departamento"), g));
    edtPesquisa = new QLineEdit(g);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    topo->addWidget(edtPesquisa, 1);
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), g);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    topo->addWidget(chkSelecionarTodos);
    l->addLayout(topo);
    DGListaCampo = CriarGradeMarcador(g, new DataSource(this, ListaDepartamentos()), QStringLiteral("Departamento"),
                                      QStringLiteral("descricao"), QStringLiteral("marcador"));
    l->addWidget(DGListaCampo);
    Corpo()->addWidget(g);
    lblstatus = new QLabel(this);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    Corpo()->addWidget(lblstatus);
    CriarBotoes(true);
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { LocateListaLookup(Departamentos(), QStringLiteral("descricao"), edtPesquisa); });
    // After ticking or unticking all, the list is put back into edit mode, as FormShow leaves it.
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this] {
        SelecionarTodosCheckbox(Departamentos(), chkSelecionarTodos);
        ListaDepartamentos()->edit();
    });
    resize(460, 470);
}

void TFRelDepartamento::FormShow()
{
    PrepararFuncionarios(true);
    DataSet *l = ListaDepartamentos();
    if (l->isActive())
        l->refresh();
    else
        l->open();
    // An empty list isn't put into edit mode.
    if (!l->isEmpty())
        l->edit();
    // Without the organizing action the report can't run, so Confirm is locked and the reason is
    // shown.
    if (!Acoes::Obter<Acoes::OrganizarPontosFuncionarios>(Acoes::OrganizarPontosFuncionariosNome)) {
        BtnConfirmar->setEnabled(false);
        lblstatus->setText(QStringLiteral("A organização dos pontos não está disponível nesta versão."));
    }
}

void TFRelDepartamento::Confirmar()
{
    const auto organizar = Acoes::Obter<Acoes::OrganizarPontosFuncionarios>(Acoes::OrganizarPontosFuncionariosNome);
    QDate d1, d2;
    if (!organizar || !LerPeriodo(d1, d2))
        return;
    DataSet *l = ListaDepartamentos();
    // Posts a pending tick so the loop below reads it.
    if (l->isEditing())
        l->post();
    QList<int> departamentos;
    const int cod = l->fieldIndex(QStringLiteral("codrepdepartamento"));
    const int marcador = l->fieldIndex(QStringLiteral("marcador"));
    // Example: rows with codes 3, 7 and 9, of which 3 and 9 are ticked, give departamentos = {3,
    // 9}.
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcador).toBool())
            departamentos << l->valueAt(i, cod).toInt();
    // The day records are organized before the data is opened, so the report reads them up to
    // date.
    organizar(d1, d2, FuncionariosDosDepartamentos(DM().db(), departamentos), QString(), true);
    if (!AbrirPontoPorDepartamento(DM(), d1, d2, departamentos)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxrprPontoPorDepartamento(DM());
    r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial->text());
    r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal->text());
    Mostrar(r);
    // Any filter on the list is dropped after printing; Cancelar does the same before closing.
    ListaDepartamentos()->clearFilter();
}

void TFRelDepartamento::Cancelar()
{
    ListaDepartamentos()->clearFilter();
    reject();
}
