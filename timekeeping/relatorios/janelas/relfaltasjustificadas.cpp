/*
 * Asks for a period and employees, then prints the justified absences of the ticked employees in
 * that period, or warns that nothing was found.
 */
#include "timekeeping/relatorios/janelas/relfaltasjustificadas.h"

#include "core/base/interacao.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFRelFaltasJustificadas::TFRelFaltasJustificadas(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFaltasJustificadas"), QStringLiteral("Faltas Justificadas"), parent)
{
    Corpo()->addWidget(CriarPeriodo());
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(true);
    resize(460, 470);
}

void TFRelFaltasJustificadas::Confirmar()
{
    QDate d1, d2;
    if (!LerPeriodo(d1, d2))
        return;
    if (!AbrirFaltasJustificadas(DM(), d1, d2, FuncionariosMarcados())) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxFaltasJustificadas(DM());
    // The report shows the dates as typed in the edits, not the parsed values in d1 and d2.
    r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial->text());
    r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal->text());
    Mostrar(r);
}
