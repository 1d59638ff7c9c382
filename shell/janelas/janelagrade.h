#pragma once
#include "core/dados/datasource.h"
#include "core/ui/janelabase.h"
#include "shell/framework/cadastro.h"
#include "shell/framework/formhelpers.h"

#include <array>

class QAction;
class QMenu;
class TDBGridC;
class TDBLookupComboBoxC;
struct TColumn;

// The grid of a list, search or history window, filling painel: sortable by its titles.
TDBGridC *CriarGradeLista(QWidget *painel);

// What the list, search and history windows share: the grid DGLista, its pop-up menu of
// columns and sort orders, the user sort order combo with its query, the per-user layout
// kept on show and close, and the parameters of the grid's query. An entry whose routine is
// not registered (GanchosJanelas) is disabled.
class TJanelaGrade : public TJanelaBase, public TJanelaRegistro
{
    Q_OBJECT
public:
    TJanelaGrade(const QString &ModuloErro, QWidget *parent, Qt::WindowFlags f);

    TDBGridC *DGLista = nullptr;
    // The grid's pop-up menu: the columns entry and "Ordenação" (null without a menu).
    QMenu *MenuGrade = nullptr;
    QAction *EditarColunas = nullptr;
    QAction *Ordenao1 = nullptr;
    // The user sort orders (null without the combo).
    TDBLookupComboBoxC *dblOrdenacao = nullptr;
    DataSet *QListaOrdenacao = nullptr;
    DataSource *DSListaOrdenacao = nullptr;

    // Parameters for the grid's query, 1 to 20 (index 0 unused).
    std::array<TParametroC, 21> Parametros{};
    int CodigoUltimaOrdenacao = 0;

    void FormShow() override;
    void FormClose() override;
    virtual void DGListaDblClick() {}
    virtual void DGLista_04DepoisdeOrdenarLista(TColumn &Column);
    virtual void EditarColunasClick();
    virtual void Ordenao1Click();
    virtual void dblOrdenacao_OnChange();

protected:
    // The grid in painel; a double click runs DGListaDblClick as rotinaDuploClique.
    void MontarGrade(QWidget *painel, const QString &rotinaDuploClique);
    // The pop-up menu named nomeMenu with the columns entry (nomeColunas, captionColunas) and
    // "Ordenação".
    void MontarMenuGrade(const QString &nomeMenu, const QString &nomeColunas, const QString &captionColunas);
    // The user sort order combo and its query.
    void PrepararOrdenacao(TDBLookupComboBoxC *combo);
    // The sort orders of Modulo into the combo (and the chosen one applied).
    void CarregarOrdenacaoModulo();
    // Gives ds the parameters that are filled in; soExistentes skips names ds lacks (a list),
    // otherwise such a name is an error (a search).
    void PassarParametros(DataSet *ds, bool soExistentes);
    // Enables each entry whose routine is there, when the window opens.
    virtual void HabilitarRotinas();
};

// Enables w (or a) exactly when its routine is there.
void HabilitarSe(QWidget *w, bool registrada);
void HabilitarSe(QAction *a, bool registrada);
