/*
 * Describes the justification register to the shared register pattern through one static
 * description: the names of the pattern's objects, the SQL for list, single record, search, lookup
 * and history, the grid columns and the two form fields. Every query starts from the same
 * two-column select, so list, record, search and lookup return the same columns.
 */
#include "timekeeping/cadastros/rep_justificativa.h"

#include "core/dados/consultahistorico.h"

const TDescricaoCadastro &DescricaoJustificativa()
{
    // The record query adds the :codrepjustificativas parameter to this select, and the lookup
    // orders it by description so pickers list justifications alphabetically.
    static const QString colunas =
        QStringLiteral("select rj.codrepjustificativas, rj.descricao from repjustificativas rj");
    // A function-local static: the description is built on the first call and every later caller
    // gets the same object.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Justificativa", "TDMREP_Justificativa", "QListaREP_Justificativa",
                  "DSListaREP_Justificativa", "TabREP_Justificativa", "QPesquisaREP_Justificativa",
                  "QListaLoockupREP_Justificativa", "DSListaLoockupREP_Justificativa",
                  "QHistoricoRegistroREP_Justificativa", "TabConfiguracaoREP_Justificativa",
                  "TFListaREP_Justificativa", "TFCadastroREP_Justificativa", "TFPesquisaREP_Justificativa",
                  "TFHistoricoREP_Justificativa"},
        .Modulo = "Justificativa", .Tabela = "repjustificativas", .CampoCodigo = "codrepjustificativas",
        .Titulo = "Justificativa",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where rj.codrepjustificativas = :codrepjustificativas",
        .SqlPesquisa = colunas,
        .SqlLookup = colunas + " order by rj.descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repjustificativas", "codrepjustificativas", "descricao", 60),
        .CampoHistorico = "descricao",
        .Colunas = {{"codrepjustificativas", "Código"}, {"descricao", "Justificativa"}},
        .Campos = {{.Coluna = "codrepjustificativas", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "descricao", .Titulo = "Justificativa", .Obrigatorio = true}},
        // The justified absences hold a foreign key; asking first gives the same refusal.
        .ReferenciasExclusao = {"repfaltajustificada.codrepjustificativas"},
    };
    return d;
}
