#pragma once
#include "shell/framework/cadastro.h"

#include <QPointer>

class TDBGridC;
class TFListaCampos_Ordenacao;

// The user sort orders: a register of named orders per register (Modulo) whose columns are
// a child register embedded in the order's register window.
const TDescricaoCadastro &DescricaoOrdenacao();
const TDescricaoCadastro &DescricaoCampos_Ordenacao();

// The orders of one register, opened from a list or search window for that window's Modulo
// and grid. A new order belongs to ModuloOrigem; saving it keeps the register window open,
// so that its columns can be added.
class TModuloOrdenacao : public TModuloCadastro
{
public:
    explicit TModuloOrdenacao(const QSqlDatabase &db = QSqlDatabase());

    QString ModuloOrigem;
    QPointer<TDBGridC> DGListaOrigem;

    // The orders list for ModuloOrigem (its Parametros[1] is "modulo"), modally.
    void ChamaListaOrdenacao(const QString &ModuloOrigem, TDBGridC *DGListaOrigem);
    void Novo(DataSource *ListaChamada) override;
    void Gravar(bool FecharCadastro) override;
};

// The columns of an order: each a column of the origin grid, ascending or descending, in
// place order (posicao), moved up and down in the embedded list.
class TModuloCampos_Ordenacao : public TModuloCadastro
{
public:
    explicit TModuloCampos_Ordenacao(const QSqlDatabase &db = QSqlDatabase());

    // The columns the user may choose: the visible columns of the origin grid.
    DataSet *QCamposGrid = nullptr;
    DataSource *DSCamposGrid = nullptr;
    QPointer<TFListaCampos_Ordenacao> FListaCampos;

    void ChamaListaCampos_Ordenacao(QWidget *Panel, int CodigoPai, DataSource *DSPai, TDBGridC *DGListaOrigem);
    void LiberaListaCampos_Ordenacao();
    void NovoCampo(DataSource *ListaChamada, int CodigoPai, TDBGridC *DGListaOrigem);
    void AlterarCampo(DataSource *ListaChamada, int CodigoPai, TDBGridC *DGListaOrigem);
    void ExcluirCampo(DataSource *ListaChamada, int CodigoPai);
    void GravarCampo(DataSource *ListaChamada);
    void ChamaCadastroCampos_Ordenacao(DataSource *ListaChamada, int CodigoPai, TDBGridC *DGListaOrigem);
    void MontarCamposGrid(TDBGridC *DGListaOrigem);
    void SubirCampo(DataSource *Lista);
    void DescerCampo(DataSource *Lista);
    int NumeroProximaSequencia(int CodOrdenacao);

protected:
    void AoCriarDM(TDMCadastro &dm) override;

private:
    void mover(DataSource *Lista, int passo, const QString &rotina);
};

// The program's two modules, made on first use and kept for the whole run.
TModuloOrdenacao &ModuloOrdenacao();
TModuloCampos_Ordenacao &ModuloCampos_Ordenacao();
