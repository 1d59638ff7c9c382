/*
 * Holds the helpers shared by the windows that pick employees: the read-only pick grid with its
 * "marcado" marker images, a date edit factory, the wiring of search and select-all to
 * REP_Funcionario, and the lookup that filters the pick list. Every call goes through the global
 * REP_Funcionario() accessor, so all windows act on one shared pick list.
 */
#include "timekeeping/cadastros/gradefuncionarios.h"

#include "core/ui/imagens.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QLineEdit>

TDBGridC *CriarGradeFuncionarios(QWidget *pai, DataSource *lista, const QString &tituloNome, int larguraNome)
{
    auto *g = new TDBGridC(pai);
    g->setObjectName(QStringLiteral("DGListaCampo"));
    g->setColumns({TColumn{QStringLiteral("nome"), tituloNome, larguraNome},
                   TColumn{QStringLiteral("marcado"), QStringLiteral("Selecionado"), 80}});
    // The "marcado" column is drawn with the two 16-pixel marker images instead of text.
    g->_10UsaCampoMarcador = true;
    g->_11CampoMarcador = QStringLiteral("marcado");
    g->_12ImgTrue = ImagemMarcador(true, 16, pai);
    g->_13ImgFalse = ImagemMarcador(false, 16, pai);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setDataSource(lista);
    return g;
}

TDBDateEditC *CriarCampoData(QWidget *pai, const QString &nome)
{
    auto *e = new TDBDateEditC(pai);
    e->setObjectName(nome);
    e->setMinimumWidth(110);
    return e;
}

void LigarPesquisaFuncionarios(QLineEdit *pesquisa, QCheckBox *selecionarTodos)
{
    QObject::connect(selecionarTodos, &QCheckBox::clicked, selecionarTodos,
                     [selecionarTodos] { REP_Funcionario().SelecionarTodosCheckbox(selecionarTodos); });
    QObject::connect(pesquisa, &QLineEdit::textEdited, pesquisa,
                     [pesquisa] { REP_Funcionario().LocateFuncionario(pesquisa); });
}

void FiltrarFuncionariosPor(TDBLookupComboBoxC *lookup, int TFiltroListaFuncionario::*campo)
{
    // This replaces any _OnChange the lookup already had.
    lookup->_OnChange = [campo](QWidget *w) {
        TFiltroListaFuncionario f;
        // A missing or negative key becomes 0; for example, a key of -1 gives 0, which leaves the
        // field unfiltered.
        f.*campo = qMax(0, static_cast<TDBLookupComboBoxC *>(w)->keyValue().toInt());
        // A fresh filter is built on each change, so only the chosen field is set and every other
        // field keeps its default.
        REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup(f);
    };
}
