/*
 * Drives the employee-schedule window, which has no dates. FormShow prepares the employee list,
 * and Confirmar opens and prints the schedules of the ticked employees or warns when there are
 * none.
 */
#include "timekeeping/relatorios/janelas/relhorariofuncionario.h"

#include "core/base/interacao.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QVBoxLayout>

TFRelHorarioFuncionario::TFRelHorarioFuncionario(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelHorarioFuncionario"), QStringLiteral("Horários de Funcionário"), parent)
{
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(true);
    resize(460, 420);
}

void TFRelHorarioFuncionario::FormShow()
{
    PrepararFuncionarios(false);
}

void TFRelHorarioFuncionario::Confirmar()
{
    if (!AbrirHorarioFuncionario(DM(), FuncionariosMarcados())) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    // The template takes no variables, since there is no period.
    Mostrar(modelos::frxrprtRelHorario(DM()));
}
