#pragma once
#include "shell/framework/cadastro.h"

// The employee-clock link register (vinculorepfuncionario): which clock knows an employee and
// under which user number. A child register of the employee, shown inside its window.
const TDescricaoCadastro &DescricaoVinculoREPFuncionario();

// cFuncoesModuloVinculo_REP_Funcionario: the child register's routines; a new link proposes
// the employee's code as the user number on the clock.
class TModuloVinculoREPFuncionario : public TModuloCadastro
{
public:
    explicit TModuloVinculoREPFuncionario(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    using TModuloCadastro::ChamaCadastro;
    void ChamaCadastro(DataSource *ListaChamada) override;
};
