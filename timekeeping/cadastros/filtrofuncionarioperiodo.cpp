/*
 * Builds the filter row shared by the employee-and-period lists: an employee lookup of the given
 * width, two date edits and a "Filtrar" button. The button is wired through the list's Comandos
 * both to the caller's filtrar and to F9, so "Sair" moves to F10. The panel is parented to the
 * list's PainelLista but put in no layout; each caller adds its own widgets to Linha and places
 * Painel. The returned struct only holds pointers, and the widgets belong to Qt's parent chain
 * under PainelLista.
 */
#include "timekeeping/cadastros/filtrofuncionarioperiodo.h"

#include "shell/framework/controles.h"
#include "core/ui/comandosjanela.h"
#include "shell/janelas/listapadrao.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFiltroFuncionarioPeriodo CriarFiltroFuncionarioPeriodo(TFListaPadrao *lista, int larguraFuncionario,
                                                        const std::function<void()> &filtrar)
{
    TFiltroFuncionarioPeriodo f;
    // The panel gets a parent here only, so it is deleted with PainelLista; where it appears is up
    // to the caller.
    f.Painel = new QWidget(lista->PainelLista);
    f.Painel->setObjectName(QStringLiteral("PainelFiltro"));
    f.Linha = new QHBoxLayout(f.Painel);
    f.Linha->setContentsMargins(6, 4, 6, 4);
    f.Linha->addWidget(new QLabel(QStringLiteral("Funcionário"), f.Painel));
    f.Funcionario = new TDBLookupComboBoxC(f.Painel);
    f.Funcionario->setObjectName(QStringLiteral("DBLookupComboBox1"));
    f.Funcionario->setMinimumWidth(larguraFuncionario);
    f.Linha->addWidget(f.Funcionario);
    f.Linha->addSpacing(12);
    f.Linha->addWidget(new QLabel(QStringLiteral("Inicial"), f.Painel));
    f.Inicial = CriarEditData(f.Painel, "dtpInicial");
    f.Linha->addWidget(f.Inicial);
    f.Linha->addWidget(new QLabel(QStringLiteral("Final"), f.Painel));
    f.Final = CriarEditData(f.Painel, "dtpFinal");
    f.Linha->addWidget(f.Final);
    f.Filtrar = CriarBotaoDialogo(f.Painel, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), QStringLiteral("F9"));
    f.Linha->addWidget(f.Filtrar);
    // Clicking the button and pressing F9 both run the same filtrar callback passed in by the
    // caller.
    lista->Comandos->Ligar(f.Filtrar, QStringLiteral("btnFiltrarClick"), filtrar);
    lista->Comandos->Tecla(QKeyCombination(Qt::Key_F9), f.Filtrar);
    // F9 filters here, so "Sair" takes F10, free in these lists, and shows it.
    lista->BtnSair->setToolTip(QStringLiteral("F10"));
    lista->Comandos->Tecla(QKeyCombination(Qt::Key_F10), lista->BtnSair);
    return f;
}
