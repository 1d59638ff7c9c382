#pragma once
#include <QString>
#include <functional>

class QWidget;
class DataSet;
class TDBGridC;
class TDBLookupComboBoxC;

// What the list, search and history windows call of the per-user layouts, the user sort
// orders, the column filters, the user reports and the suggestion window. Those parts
// register their routines here; until one does, its call does nothing.
struct TGanchosJanelas {
    std::function<void(QWidget *Form, int &CodigoUltimaOrdenacao)> CarregaConfiguracaoFormulario;
    std::function<void(QWidget *Form, int CodigoUltimaOrdenacao)> SalvaConfiguracaoFormulario;
    std::function<void(TDBGridC *Grade)> ConfigurarColunasGrade;
    std::function<void(const QString &Modulo, DataSet *Query, TDBLookupComboBoxC *Combo,
                       int &CodigoUltimaOrdenacao, TDBGridC *Grade)>
        CarregarOrdenacao;
    std::function<void(bool PosicionaInicio, TDBLookupComboBoxC *Combo, TDBGridC *Grade,
                       int &CodigoUltimaOrdenacao)>
        MontarOrdenacao;
    std::function<void(const QString &ModuloOrigem, TDBGridC *DGListaOrigem)> ChamaListaOrdenacao;
    std::function<void(const QString &Modulo, TDBGridC *Grade)> ChamaListaRelatorio;
    std::function<void(TDBGridC *Grade, const QString &Titulo, const QString &TextoPesquisa,
                       const QString &TextoFiltro)>
        ImprimirGrade;
    std::function<void()> AbrirFaleConosco;
    // Column filters of the search window's "Filtro" page.
    std::function<void(DataSet *QListaColunas, TDBGridC *Grade)> MontarListaCampos;
    std::function<void(QWidget *FormPesquisa)> AdicionarFiltro;
    std::function<void(QWidget *FormPesquisa)> LimparFiltro;
};

TGanchosJanelas &GanchosJanelas();

// The calls the windows make (each does nothing while its routine is not registered).
void CarregaConfiguracaoFormulario(QWidget *Form, int &CodigoUltimaOrdenacao);
void SalvaConfiguracaoFormulario(QWidget *Form, int CodigoUltimaOrdenacao);
void ConfigurarColunasGrade(TDBGridC *Grade);
void CarregarOrdenacao(const QString &Modulo, DataSet *Query, TDBLookupComboBoxC *Combo,
                       int &CodigoUltimaOrdenacao, TDBGridC *Grade);
void MontarOrdenacao(bool PosicionaInicio, TDBLookupComboBoxC *Combo, TDBGridC *Grade,
                     int &CodigoUltimaOrdenacao);
void ChamaListaOrdenacao(const QString &ModuloOrigem, TDBGridC *DGListaOrigem);
void ChamaListaRelatorio(const QString &Modulo, TDBGridC *Grade);
void ImprimirGrade(TDBGridC *Grade, const QString &Titulo, const QString &TextoPesquisa,
                   const QString &TextoFiltro);
void AbrirFaleConosco();
void MontarListaCampos(DataSet *QListaColunas, TDBGridC *Grade);
