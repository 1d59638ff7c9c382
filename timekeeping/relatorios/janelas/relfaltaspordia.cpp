/*
 * Drives the absences-by-day window: two dates, a group lookup that narrows the employee list, and
 * the list itself. Confirmar opens the absence days of the ticked employees and prints them with
 * the by-period template. It then restores the full list and the lookup, whatever the outcome.
 */
#include "timekeeping/relatorios/janelas/relfaltaspordia.h"

#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/relfaltasporperiodo.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFRelFaltasporDia::TFRelFaltasporDia(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFaltasporDia"), QStringLiteral("Rel. Faltas por Dia"), parent)
{
    auto *g = new QGridLayout;
    // Kept in dtpInicial and dtpFinal, the edits whose text Confirmar puts into the report, under
    // the object names DateEdit1 and DateEdit2.
    dtpInicial = CriarEditData(this, "DateEdit1");
    dtpFinal = CriarEditData(this, "DateEdit2");
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    g->addWidget(dtpInicial, 1, 0, Qt::AlignLeft);
    g->addWidget(dtpFinal, 1, 1, Qt::AlignLeft);
    lcbIdentificacao = new QComboBox(this);
    lcbIdentificacao->setObjectName(QStringLiteral("lcbIdentificacao"));
    g->addWidget(new QLabel(QStringLiteral("Identificação"), this), 2, 0);
    g->addWidget(lcbIdentificacao, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    Corpo()->addLayout(g);
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(false, true);
    // Picking a group runs FiltrarIdentificacao with that item's code, through Comandos under the
    // name "lcbIdentificacaoClick".
    connect(lcbIdentificacao, &QComboBox::activated, this, [this](int i) {
        Comandos->Executar(QStringLiteral("lcbIdentificacaoClick"),
                           [&] { FiltrarIdentificacao(lcbIdentificacao->itemData(i).toInt()); });
    });
    resize(460, 520);
}

void TFRelFaltasporDia::FormShow()
{
    PrepararFuncionarios(true);
    PreencherCombo(lcbIdentificacao, DM().qListaIdentificacao, QStringLiteral("codrepidentificacao"),
                   QStringLiteral("descricao"));
}

void TFRelFaltasporDia::Confirmar()
{
    QDate d1, d2;
    if (!LerPeriodo(d1, d2))
        return;
    // An empty result still reaches the reset below; only the printing is skipped.
    const bool tem = AbrirFaltasPorDia(DM(), d1, d2, FuncionariosMarcados());
    if (!tem) {
        MostrarAlerta(QStringLiteral("Não Existem Registros a serem exibidos!"), TAPressioneESC);
    } else {
        rel::Relatorio r = modelos::frxFaltasPorPeriodoNovo(DM());
        r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial->text());
        r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal->text());
        Mostrar(r);
    }
    // The list comes back whole and unticked.
    AbrirListaFuncionarios();
    // Goes back to the item with code 0, or to no selection when no item has that code.
    lcbIdentificacao->setCurrentIndex(lcbIdentificacao->findData(0));
}
