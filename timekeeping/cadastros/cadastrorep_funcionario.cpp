#include "timekeeping/cadastros/cadastrorep_funcionario.h"

#include "shell/janelas/janelaspadrao.h"

TJanelasCadastro JanelasFuncionario()
{
    return JanelasPadrao(DescricaoFuncionario());
}

// Never freed: the data module it holds lives as long as the program's connection.
TREP_Funcionario &REP_Funcionario()
{
    static auto *m = new TREP_Funcionario(JanelasFuncionario());
    return *m;
}
