/*
 * Lists justified absences under a filter row that sits above the grid. A change in the employee
 * lookup runs the filter through guarded. A "Vários Funcionários" entry in PopupLayout opens
 * TFMultFaltasJustificadas as a modal dialog. FormShow filters the whole current month for
 * employee 0 before the base FormShow runs. btnFiltrarClick needs an employee and two valid dates
 * and shows an alert for whichever is missing.
 */
#include "timekeeping/cadastros/listarep_falta_justificada.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/multfaltasjustificadas.h"
#include "timekeeping/cadastros/rep_falta_justificada.h"
#include "timekeeping/cadastros/filtrofuncionarioperiodo.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

TFListaREP_Falta_Justificada::TFListaREP_Falta_Justificada(TModuloFaltaJustificada &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
{
    LigarListaPadrao(this, modulo);
    DGLista->setColumns({TColumn{"codrepfaltajustificada", "Código", 60}, TColumn{"funcionario", "Funcionário", 260},
                         TColumn{"justificativa", "Justificativa", 200}, TColumn{"duracao", "Duração (Dias)", 90},
                         TColumn{"periodoinicial", "Período Inicial", 100}, TColumn{"periodofinal", "Período Final", 100},
                         TColumn{"horaabonar", "Hora a Abonar", 90}, TColumn{"horanoturnaabonar", "Hora Noturna a Abonar", 130},
                         TColumn{"abonardiatodo", "Abonar dia todo", 100},
                         TColumn{"marcarcomotrabalhada", "Marcar como Trabalhada", 140},
                         TColumn{"descontarbancodehoras", "Descontar do Banco de Horas", 160},
                         TColumn{"diadescontarbh", "Dia a Descontar", 100},
                         TColumn{"naoabonarnoturna", "Não Abonar Noturna", 120}});
    const TFiltroFuncionarioPeriodo filtro = CriarFiltroFuncionarioPeriodo(this, 320, [this] { btnFiltrarClick(); });
    DBLookupComboBox1 = filtro.Funcionario;
    dtpInicial = filtro.Inicial;
    dtpFinal = filtro.Final;
    btnFiltrar = filtro.Filtrar;
    filtro.Linha->addStretch(1);
    if (auto *l = qobject_cast<QBoxLayout *>(PainelLista->layout()))
        l->insertWidget(0, filtro.Painel);
    // Clearing the lookup also lands here, and then btnFiltrarClick shows its "Informe um
    // Funcionário!" alert.
    DBLookupComboBox1->_OnChange = [this](QWidget *) {
        guarded(Comandos->ModuloErro, QStringLiteral("repfaltajustificada"), QStringLiteral("DBLookupComboBox1Click"),
                [this] { btnFiltrarClick(); });
    };

    VariosFuncionarios1 = PopupLayout->addAction(QStringLiteral("Vários Funcionários"));
    VariosFuncionarios1->setObjectName(QStringLiteral("VariosFuncionarios1"));
    Comandos->Ligar(VariosFuncionarios1, QStringLiteral("VariosFuncionarios1Click"), [this] { VariosFuncionarios1Click(); });
}

void TFListaREP_Falta_Justificada::FormShow()
{
    REP_Funcionario().Lista(DBLookupComboBox1);
    const QDate hoje = QDate::currentDate();
    EscreverEditData(dtpInicial, QDate(hoje.year(), hoje.month(), 1));
    EscreverEditData(dtpFinal, QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // Employee 0 with the month's bounds is the starting filter, applied before the base FormShow.
    m_modulo.Filtrar(0, QDate(hoje.year(), hoje.month(), 1), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    TFListaPadrao::FormShow();
}

void TFListaREP_Falta_Justificada::IniciaLista()
{
    // With an employee chosen, the reload reruns the filter, so it keeps the selected employee and
    // period.
    if (DBLookupComboBox1->keyValue().toInt() > 0)
        btnFiltrarClick();
    else
        TFListaPadrao::IniciaLista();
}

void TFListaREP_Falta_Justificada::btnFiltrarClick()
{
    const int func = DBLookupComboBox1->keyValue().toInt();
    // Zero or a negative key means no employee is chosen.
    if (func <= 0) {
        MostrarAlerta(QStringLiteral("Informe um Funcionário!"), TAPressioneESC);
        return;
    }
    const QDate d1 = LerEditData(dtpInicial), d2 = LerEditData(dtpFinal);
    if (!d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe um Horário Válido!"), TAPressioneESC);
        return;
    }
    // The filter runs only after both checks pass.
    m_modulo.Filtrar(func, d1, d2);
    PreencheStatusBar();
}

void TFListaREP_Falta_Justificada::VariosFuncionarios1Click()
{
    // The dialog lives on the stack, and exec blocks until it closes.
    TFMultFaltasJustificadas janela(m_modulo, this);
    janela.exec();
    // The list is refreshed only when it is open, so absences added by the dialog appear.
    if (DataSet *l = DGLista->dataSet(); l && l->isActive())
        l->refresh();
    PreencheStatusBar();
}
