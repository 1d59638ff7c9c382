/*
 * Report window for manual punches over a period and a set of chosen employees. Confirmar reads
 * the period, opens the matching rows and builds the frxrprPontoManual layout, then shows it with
 * the period's texts.
 */
#include "timekeeping/relatorios/janelas/relpontosmanuais.h"

#include "core/base/interacao.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFRelPontosManuais::TFRelPontosManuais(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelPontosManuais"), QStringLiteral("Relatório Pontos Manuais"), parent)
{
    Corpo()->addWidget(CriarPeriodo());
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(true);
    resize(460, 470);
}

void TFRelPontosManuais::Confirmar()
{
    QDate d1, d2;
    if (!LerPeriodo(d1, d2))
        return;
    // When nothing matches, an alert is shown and nothing more happens; the layout is built only
    // after data was found.
    if (!AbrirPontosManuais(DM(), d1, d2, FuncionariosMarcados())) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxrprPontoManual(DM());
    // INICIAL and FINAL fill the "[INICIAL] até [FINAL]" subtitle that Moldura puts in this
    // layout's page header.
    r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial->text());
    r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal->text());
    Mostrar(r);
}
