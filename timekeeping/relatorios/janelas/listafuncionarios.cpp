/*
 * Gives the report windows their hold on the employee module's pick list. DMFuncionario creates
 * that module's data module on every call before returning it, so each function here works whether
 * or not the module was opened before. Opening, filtering and ticking all go through the module;
 * FuncionariosMarcados reads the ticks back, posting a pending edit first.
 */
#include "timekeeping/relatorios/janelas/listafuncionarios.h"

#include "core/dados/dataset.h"
#include "timekeeping/apuracao/janela/registrarapuracao.h"
#include "timekeeping/cadastros/rep_funcionario.h"

namespace {

TDMREP_Funcionario &DMFuncionario()
{
    REP_Funcionario().CriarDM();
    return *REP_Funcionario().DMREP_Funcionario();
}

} // namespace

DataSet *ListaFuncionarios()
{
    return DMFuncionario().QListaLoockupREP_Funcionario;
}

void AbrirListaFuncionarios()
{
    TDMREP_Funcionario &dm = DMFuncionario();
    // An empty filter before opening, so a group filter left by an earlier window does not limit
    // the list.
    dm.FiltrarListaLoockup({});
    dm.AbrirListaLoockup();
    DataSet *l = dm.QListaLoockupREP_Funcionario;
    // Moves to the first row; the edit state is only requested when there is a row to put in it.
    l->first();
    if (!l->isEmpty())
        l->edit();
}

void LocalizarFuncionario(QLineEdit *edit)
{
    REP_Funcionario().LocateFuncionario(edit);
}

void MarcarTodosFuncionarios(bool marcado)
{
    REP_Funcionario().SelecionarTodos(marcado);
    DataSet *l = ListaFuncionarios();
    if (!l->isEmpty())
        l->edit();
}

void FiltrarIdentificacao(int codigo)
{
    TFiltroListaFuncionario f;
    // Codes below 1 become 0: for example -5 and 0 both give 0, which shows every employee, while
    // 7 stays 7.
    f.CodIdentificacao = codigo < 1 ? 0 : codigo;
    DMFuncionario().FiltrarListaLoockup(f);
}

void DesligarFiltroFuncionarios()
{
    DMFuncionario().FiltrarListaLoockup({});
}

QList<int> FuncionariosMarcados()
{
    QList<int> codigos;
    DataSet *l = ListaFuncionarios();
    if (!l->isActive())
        return codigos;
    // Posts the row still being edited, so a tick clicked just before "Confirmar" counts.
    if (l->isEditing())
        l->post();
    // The rows shown: with a group chosen, only its employees count.
    const int cod = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    const int marcado = l->fieldIndex(QStringLiteral("marcado"));
    // recordCount and valueAt go over the rows shown, so employees hidden by a group filter are
    // left out even if ticked.
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcado).toBool())
            codigos << l->valueAt(i, cod).toInt();
    return codigos;
}

Acoes::EscolhaEspelho EscolhaFuncionarios()
{
    return EscolhaDaListaFuncionarios(DMFuncionario());
}
