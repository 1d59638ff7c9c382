/*
 * Lists one employee's vacation days between two dates, with a filter panel placed above the grid
 * and a "Coletiva" button on F11. When the window is shown it starts on the current month with no
 * employee. After that, it filters only when an employee and both dates are filled. IniciaLista
 * repeats that filter once an employee is chosen. After a save, the module calls back through
 * AoMostrarGravados so the filter controls match what the list shows. Deletion asks whether to
 * remove every filtered day or only the current one.
 */
#include "timekeeping/cadastros/listarep_ferias.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/rep_ferias.h"
#include "timekeeping/cadastros/filtrofuncionarioperiodo.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TFListaREP_Ferias::TFListaREP_Ferias(TModuloFerias &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
{
    modulo.CriarDM();
    LigarListaPadrao(this, modulo);
    DGLista->setColumns({TColumn{"codrepferias", "Código", 70}, TColumn{"data", "Data", 100},
                         TColumn{"nome", "Funcionário", 320}});
    const TFiltroFuncionarioPeriodo filtro = CriarFiltroFuncionarioPeriodo(this, 300, [this] { btnFiltrarClick(); });
    DBLookupComboBox1 = filtro.Funcionario;
    dtpInicial = filtro.Inicial;
    dtpFinal = filtro.Final;
    btnFiltrar = filtro.Filtrar;
    btnColetiva = CriarBotaoDialogo(filtro.Painel, QStringLiteral("btnColetiva"), QStringLiteral("Coletiva"),
                                    QStringLiteral("F11"));
    filtro.Linha->addWidget(btnColetiva);
    filtro.Linha->addStretch(1);
    // The filter panel goes at index 0 of the list panel's layout, above the grid. If that layout
    // is not a box layout, the panel is not placed.
    if (auto *l = qobject_cast<QBoxLayout *>(PainelLista->layout()))
        l->insertWidget(0, filtro.Painel);
    Comandos->Ligar(btnColetiva, QStringLiteral("btnColetivaClick"), [this] { btnColetivaClick(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F11), btnColetiva);
    // After a save the filter names the employee and the period the list now shows.
    modulo.AoMostrarGravados = [this](int func, const QDate &d1, const QDate &d2) {
        DBLookupComboBox1->setKeyValue(func);
        EscreverEditData(dtpInicial, d1);
        EscreverEditData(dtpFinal, d2);
        PreencheStatusBar();
    };
    // "Excluir": all the listed days, or only the current one.
    AoExcluir = [this](DataSource *lista) {
        if (MostrarAlerta(QStringLiteral("Deseja Excluir Todas as Ferias Filtradas?"), TASimNao))
            m_modulo.ExcluirFiltradas(lista);
        else
            m_modulo.Excluir(lista);
        PreencheStatusBar();
    };
}

TFListaREP_Ferias::~TFListaREP_Ferias()
{
    // The callback captures this. Emptying it keeps the module from calling into this window after
    // it is destroyed.
    m_modulo.AoMostrarGravados = {};
}

void TFListaREP_Ferias::FormShow()
{
    REP_Funcionario().Lista(DBLookupComboBox1);
    const QDate hoje = QDate::currentDate();
    // First to last day of the current month: a day in February of a leap year gives the 1st to
    // the 29th.
    const QDate d1(hoje.year(), hoje.month(), 1), d2(hoje.year(), hoje.month(), hoje.daysInMonth());
    EscreverEditData(dtpInicial, d1);
    EscreverEditData(dtpFinal, d2);
    // Employee code 0 is passed here, a value btnFiltrarClick never sends because it stops on any
    // code below 1.
    m_modulo.Filtrar(0, d1, d2);
    TFListaPadrao::FormShow();
}

void TFListaREP_Ferias::IniciaLista()
{
    // If an employee is already chosen, for example by AoMostrarGravados, the validated filter
    // runs again. Otherwise the base class starts the list.
    if (DBLookupComboBox1->keyValue().toInt() > 0)
        btnFiltrarClick();
    else
        TFListaPadrao::IniciaLista();
}

void TFListaREP_Ferias::btnFiltrarClick()
{
    const int func = DBLookupComboBox1->keyValue().toInt();
    const QDate d1 = LerEditData(dtpInicial), d2 = LerEditData(dtpFinal);
    // Any missing or invalid field shows an alert and leaves the current list unchanged.
    if (func <= 0 || !d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe Todos os Campos!"), TAPressioneESC);
        return;
    }
    m_modulo.Filtrar(func, d1, d2);
    PreencheStatusBar();
}

void TFListaREP_Ferias::btnColetivaClick()
{
    // The collective vacation works from the grid's data source, and the status bar is refreshed
    // afterwards.
    m_modulo.FeriasColetivas(DGLista->dataSource());
    PreencheStatusBar();
}
