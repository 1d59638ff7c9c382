/*
 * Fills the window hooks in GanchosJanelas with the user routines for grid layout, sort orders,
 * filters, reports and printing. Shared window code then reaches these routines through the hooks
 * without including their modules. The two module routines are reached through small lambdas that
 * call the module on each use.
 */
#include "shell/usuario/registrarusuario.h"

#include "shell/janelas/ganchosjanelas.h"
#include "shell/relatorios/funcoesmodulorelatorio.h"
#include "shell/relatorios/imprimirrelatorio.h"
#include "shell/usuario/funcoesmodulofiltro.h"
#include "shell/usuario/layoutgrade.h"
#include "shell/usuario/moduloordenacao.h"
#include "shell/usuario/ordenacaolista.h"

void RegistrarRotinasUsuario()
{
    TGanchosJanelas &g = GanchosJanelas();
    g.CarregaConfiguracaoFormulario = Usuario::CarregaConfiguracaoFormulario;
    g.SalvaConfiguracaoFormulario = Usuario::SalvaConfiguracaoFormulario;
    g.ConfigurarColunasGrade = Usuario::ConfigurarColunasGrade;
    g.CarregarOrdenacao = Usuario::CarregarOrdenacao;
    g.MontarOrdenacao = Usuario::MontarOrdenacao;
    // The module is fetched inside the lambda, so it is created on the first call rather than at
    // registration.
    g.ChamaListaOrdenacao = [](const QString &ModuloOrigem, TDBGridC *DGListaOrigem) {
        ModuloOrdenacao().ChamaListaOrdenacao(ModuloOrigem, DGListaOrigem);
    };
    g.MontarListaCampos = Usuario::MontarListaCampos;
    g.AdicionarFiltro = Usuario::AdicionarFiltro;
    g.LimparFiltro = Usuario::LimparFiltro;
    g.ChamaListaRelatorio = [](const QString &Modulo, TDBGridC *Grade) {
        ModuloRelatorio().ChamaListaRelatorio(Modulo, Grade);
    };
    g.ImprimirGrade = Usuario::ImprimirGrade;
}
