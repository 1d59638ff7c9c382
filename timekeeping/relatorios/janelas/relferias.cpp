/*
 * Drives the vacations-by-period window: a period with an "Exibir Reduzido" box, and the employee
 * list. Confirmar opens the vacations of the ticked employees and prints them with the full or the
 * reduced template.
 */
#include "timekeeping/relatorios/janelas/relferias.h"

#include "core/base/interacao.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TFRelFerias::TFRelFerias(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFerias"), QStringLiteral("Férias Por Período"), parent)
{
    QGroupBox *periodo = CriarPeriodo();
    cbReduzido = new QCheckBox(QStringLiteral("Exibir Reduzido"), periodo);
    cbReduzido->setObjectName(QStringLiteral("cbReduzido"));
    // The box is appended under the two dates, inside the period group.
    periodo->layout()->addWidget(cbReduzido);
    Corpo()->addWidget(periodo);
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(true);
    resize(460, 470);
}

void TFRelFerias::Confirmar()
{
    QDate d1, d2;
    if (!LerPeriodo(d1, d2))
        return;
    // Read once, so the data opened and the template chosen always match.
    const bool reduzido = cbReduzido->isChecked();
    if (!AbrirFerias(DM(), d1, d2, FuncionariosMarcados(), reduzido)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = reduzido ? modelos::frxFeriasSimplificada(DM()) : modelos::frxFerias(DM());
    r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial->text());
    r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal->text());
    Mostrar(r);
}
