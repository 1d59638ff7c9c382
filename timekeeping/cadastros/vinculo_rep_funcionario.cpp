/*
 * Describes the link between an employee and a clock as static data, which the generic
 * TModuloCadastro uses for its windows. That data covers the list and record queries, both
 * filtered by the employee code, plus the grid columns, the edit fields and the deletion message.
 * The module adds one behaviour: before the generic ChamaCadastro runs, a new link gets
 * codigonorep filled with the parent employee's code.
 */
#include "timekeeping/cadastros/vinculo_rep_funcionario.h"

#include "core/base/erros.h"

const TDescricaoCadastro &DescricaoVinculoREPFuncionario()
{
    // A function-local static, built on first call, so the returned reference stays valid for the
    // whole program. The record query needs both the link code and the employee code, so a link
    // loads only under its own employee.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloVinculo_REP_Funcionario", "TDMVinculo_REP_Funcionario",
                  "QListaVinculo_REP_Funcionario", "DSListaVinculo_REP_Funcionario", "TabVinculo_REP_Funcionario", "",
                  "", "", "", "", "TFListaVinculo_REP_Funcionario", "TFCadastroVinculo_REP_Funcionario", "", ""},
        .Modulo = "Vínculo REP Funcionário", .Tabela = "vinculorepfuncionario",
        .CampoCodigo = "codvinculorepfuncionario", .CampoPai = "codrepfuncionario",
        .Titulo = "Vínculo REP Funcionário",
        .SqlLista = "select vf.codvinculorepfuncionario, vf.codrep, vf.codrepfuncionario, r.descricao, vf.codigonorep "
                    "from vinculorepfuncionario vf inner join rep r on r.codrep = vf.codrep "
                    "where vf.codrepfuncionario = :codrepfuncionario",
        .SqlRegistro = "select vf.codvinculorepfuncionario, vf.codrep, vf.codrepfuncionario, vf.codigonorep, vf.senha "
                       "from vinculorepfuncionario vf where vf.codvinculorepfuncionario = :codvinculorepfuncionario "
                       "and vf.codrepfuncionario = :codrepfuncionario",
        .Colunas = {{.name = "codvinculorepfuncionario", .label = "Código", .visible = false},
                    {.name = "codrep", .label = "REP", .visible = false},
                    {.name = "codrepfuncionario", .label = "Funcionário", .visible = false},
                    {"descricao", "REP Vinculado"},
                    {"codigonorep", "Código no REP"}},
        // A clock appears once among the links of one employee.
        .Campos = {{.Coluna = "codrep", .Titulo = "REP Vinculado", .Tipo = tcLookup, .Obrigatorio = true,
                    .VerificaDuplicado = true, .Fonte = "cFuncoesModuloREP"},
                   {.Coluna = "codigonorep", .Titulo = "Código no REP", .Tipo = tcInteiro, .SomenteNumeros = true},
                   {.Coluna = "senha", .Titulo = "Senha", .Tipo = tcSecreto, .Tamanho = 6}},
        .MensagemFalhaExclusao = "Não Foi Possível Excluir O Registro Selecionado!",
    };
    return d;
}

TModuloVinculoREPFuncionario::TModuloVinculoREPFuncionario(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoVinculoREPFuncionario(), std::move(janelas), db)
{
}

void TModuloVinculoREPFuncionario::ChamaCadastro(DataSource *ListaChamada)
{
    // Creates the data module first so that DM()->Tab exists when the block below reads it.
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("ChamaCadastro"), [&] {
        DataSet *t = DM()->Tab;
        // Only a record being inserted, whose codigonorep is still null, under a positive parent
        // code gets the value. For example, parent code 57 proposes 57, while an existing link or
        // a typed value is left alone.
        if (t->state() == DataSetState::Insert && t->isNull(QStringLiteral("codigonorep")) && CodigoPaiAtual() > 0)
            t->setValue(QStringLiteral("codigonorep"), CodigoPaiAtual());
    });
    // The base call comes after, so the window opens with the proposed value already in place.
    TModuloCadastro::ChamaCadastro(ListaChamada);
}
