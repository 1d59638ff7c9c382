#pragma once
#include "shell/framework/cadastro.h"

#include <QPointer>
#include <functional>

class TDBGridC;
class TDMRelatorio;

// The user reports of a list window's register (its Modulo): definitions with the columns
// printed, calculated columns, print-time filters and sort entries, over the rows of the
// register's list statement. A report and its children are saved and deleted together.
const TDescricaoCadastro &DescricaoRelatorio();

class TModuloRelatorio : public TModuloCadastro
{
public:
    explicit TModuloRelatorio(const QSqlDatabase &db = QSqlDatabase());

    TDMRelatorio *DMRelatorio = nullptr; // made with the data module
    QString ModuloRelatorio;             // the register the reports belong to
    QPointer<TDBGridC> DGListaModulo;    // the grid of that register's list window

    // Printing: ImprimirRelatorio; a report list's "Relatório" is enabled only while set.
    std::function<void(int CodigoRelatorio)> Imprimir;

    // The reports of Modulo, over the list shown in Grade.
    void ChamaListaRelatorio(const QString &Modulo, TDBGridC *Grade);
    void Novo(DataSource *ListaChamada) override;
    void Alterar(DataSource *ListaChamada) override;
    void Excluir(DataSource *ListaChamada) override;
    void Gravar(bool FecharCadastro) override;
    void Cancelar() override;
    void Pesquisa(DataSource *ListaChamada) override;

    // The code of the report being edited.
    int CodigoRelatorio() const;
    // The report's columns loaded again from Grade (calculated ones go too).
    void CarregarCampos(int CodigoRelatorio, TDBGridC *Grade);
    // Columns, filters and sort entries of the report opened.
    void AbrirDetalhesRelatorio(int CodigoRelatorio);
    // "Restaurar Campos": after the question, CarregarCampos from the module's grid.
    void RestaurarCampos();
    void MarcarTodos();
    void DesmarcarTodos();
    void ExcluirNaoMarcados();
    void SobeCampo();
    void DesceCampo();
    void SobeOrdenacao();
    void DesceOrdenacao();

    void CampoCalculadoNovo();
    void CampoCalculadoAlterar();
    void CampoCalculadoExcluir();
    void CampoCalculadoGravar(DataSource *ListaChamada);
    void CampoCalculadoCancelar();

    void OrdenacaoRelatorioNovo();
    void OrdenacaoRelatorioAlterar();
    void OrdenacaoRelatorioExcluir();
    void OrdenacaoRelatorioGravar(DataSource *ListaChamada);
    void OrdenacaoRelatorioCancelar();

    void FiltroNovo();
    void FiltroAlterar();
    void FiltroExcluir();
    void FiltroGravar(DataSource *ListaChamada);
    void FiltroCancelar();

    // The child windows while shown.
    QPointer<QDialog> FCampoCalculado, FOrdenacaoRelatorio, FFiltro;

protected:
    void AoCriarDM(TDMCadastro &dm) override;

public:
    // A child of the report edited in its own small window.
    struct TFilho {
        QString modulo;      // error log
        QString tabela;
        QString campoCodigo;
        DataSet *tab = nullptr;
        DataSet *lista = nullptr;
        QPointer<QDialog> *janela = nullptr;
    };

private:
    TFilho filhoCampo();
    TFilho filhoOrdenacao();
    TFilho filhoFiltro();
    bool novoFilho(const TFilho &f, const QString &rotina, const std::function<void(DataSet *)> &preencher);
    bool alterarFilho(const TFilho &f, const QString &rotina);
    void gravarFilho(const TFilho &f, DataSource *ListaChamada, const std::function<void(DataSet *)> &antes);
    void cancelarFilho(const TFilho &f);
    void excluirFilho(const TFilho &f, const QString &rotina);
    void chamarFilho(const TFilho &f, const FabricaJanela &fabrica, const QString &nome, const QString &rotina);
    // The child's record window over its field list, for a new or a changed entry.
    void mostrarCampoCalculado(const TFilho &f);
    void mostrarOrdenacao(const TFilho &f);
    void mostrarFiltro(const TFilho &f);
    void moverEntrada(DataSet *lista, const QString &tabela, const QString &campoCodigo, int passo,
                      const QString &rotina);
};

// The program's module, made on first use and kept for the whole run.
TModuloRelatorio &ModuloRelatorio();
