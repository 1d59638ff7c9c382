/*
 * Holds the one table of window routines and forwards each call to the routine registered there. A
 * call whose routine is empty returns at once, so a reference argument such as
 * CodigoUltimaOrdenacao keeps the value the caller passed. Each forwarding function reads
 * GanchosJanelas() again on every call, so a routine registered after a window was built is still
 * used by that window's later calls.
 */
#include "shell/janelas/ganchosjanelas.h"

TGanchosJanelas &GanchosJanelas()
{
    // Function-local static: it is built on the first call and every later call returns the same
    // object, so registering and calling share one table.
    static TGanchosJanelas g;
    return g;
}

void CarregaConfiguracaoFormulario(QWidget *Form, int &CodigoUltimaOrdenacao)
{
    // The test matters because calling an empty std::function throws std::bad_function_call.
    if (GanchosJanelas().CarregaConfiguracaoFormulario)
        GanchosJanelas().CarregaConfiguracaoFormulario(Form, CodigoUltimaOrdenacao);
}

void SalvaConfiguracaoFormulario(QWidget *Form, int CodigoUltimaOrdenacao)
{
    if (GanchosJanelas().SalvaConfiguracaoFormulario)
        GanchosJanelas().SalvaConfiguracaoFormulario(Form, CodigoUltimaOrdenacao);
}

void ConfigurarColunasGrade(TDBGridC *Grade)
{
    if (GanchosJanelas().ConfigurarColunasGrade)
        GanchosJanelas().ConfigurarColunasGrade(Grade);
}

void CarregarOrdenacao(const QString &Modulo, DataSet *Query, TDBLookupComboBoxC *Combo,
                       int &CodigoUltimaOrdenacao, TDBGridC *Grade)
{
    if (GanchosJanelas().CarregarOrdenacao)
        GanchosJanelas().CarregarOrdenacao(Modulo, Query, Combo, CodigoUltimaOrdenacao, Grade);
}

void MontarOrdenacao(bool PosicionaInicio, TDBLookupComboBoxC *Combo, TDBGridC *Grade,
                     int &CodigoUltimaOrdenacao)
{
    if (GanchosJanelas().MontarOrdenacao)
        GanchosJanelas().MontarOrdenacao(PosicionaInicio, Combo, Grade, CodigoUltimaOrdenacao);
}

void ChamaListaOrdenacao(const QString &ModuloOrigem, TDBGridC *DGListaOrigem)
{
    if (GanchosJanelas().ChamaListaOrdenacao)
        GanchosJanelas().ChamaListaOrdenacao(ModuloOrigem, DGListaOrigem);
}

void ChamaListaRelatorio(const QString &Modulo, TDBGridC *Grade)
{
    if (GanchosJanelas().ChamaListaRelatorio)
        GanchosJanelas().ChamaListaRelatorio(Modulo, Grade);
}

void ImprimirGrade(TDBGridC *Grade, const QString &Titulo, const QString &TextoPesquisa,
                   const QString &TextoFiltro)
{
    if (GanchosJanelas().ImprimirGrade)
        GanchosJanelas().ImprimirGrade(Grade, Titulo, TextoPesquisa, TextoFiltro);
}

void AbrirFaleConosco()
{
    if (GanchosJanelas().AbrirFaleConosco)
        GanchosJanelas().AbrirFaleConosco();
}

void MontarListaCampos(DataSet *QListaColunas, TDBGridC *Grade)
{
    if (GanchosJanelas().MontarListaCampos)
        GanchosJanelas().MontarListaCampos(QListaColunas, Grade);
}
