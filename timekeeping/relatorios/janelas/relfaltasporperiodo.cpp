/*
 * Holds PreencherCombo, which the report windows use to fill lookups from DM lists, and the
 * absences-by-period window. That window fills its group lookup on show and calls ExigirApuracao
 * for the time-sheet run. Its Confirmar hands the period and ticked employees to that run as
 * either "FaltaPeriodoSimples" or "FaltaPeriodo", with progress written to the status label.
 */
#include "timekeeping/relatorios/janelas/relfaltasporperiodo.h"

#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/ui/progressorotulo.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/lancadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void PreencherCombo(QComboBox *combo, DataSet *lista, const QString &campoCodigo, const QString &campoTexto)
{
    // The combo is cleared first, so calling this on each show doesn't duplicate items.
    combo->clear();
    if (lista->isActive())
        lista->refresh();
    else
        lista->open();
    // Field positions are looked up once. Each row then adds its display text, with its code as an
    // int for item data. A code that isn't numeric becomes 0 through toInt, the same value Chave
    // uses for no choice.
    const int c = lista->fieldIndex(campoCodigo), t = lista->fieldIndex(campoTexto);
    for (int i = 0; i < lista->recordCount(); ++i)
        combo->addItem(lista->displayTextAt(i, t), lista->valueAt(i, c).toInt());
}

TFRelFaltasporPeriodo::TFRelFaltasporPeriodo(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFaltasporPeriodo"), QStringLiteral("Faltas por Período"), parent)
{
    Corpo()->addWidget(CriarPeriodo());
    auto *opcoes = new QHBoxLayout;
    chkImprimirSimplificado = new QCheckBox(QStringLiteral("Imprimir Simplificado"), this);
    chkImprimirSimplificado->setObjectName(QStringLiteral("chkImprimirSimplificado"));
    chkNaoRecalcularPontos = new QCheckBox(QStringLiteral("Não Recalcular Pontos"), this);
    chkNaoRecalcularPontos->setObjectName(QStringLiteral("chkNaoRecalcularPontos"));
    opcoes->addWidget(chkImprimirSimplificado);
    opcoes->addWidget(chkNaoRecalcularPontos);
    opcoes->addStretch();
    Corpo()->addLayout(opcoes);
    auto *ident = new QHBoxLayout;
    ident->addWidget(new QLabel(QStringLiteral("Identificação"), this));
    lcbIdentificacao = new QComboBox(this);
    lcbIdentificacao->setObjectName(QStringLiteral("lcbIdentificacao"));
    ident->addWidget(lcbIdentificacao, 1);
    Corpo()->addLayout(ident);
    Corpo()->addWidget(CriarFuncionarios());
    lblstatus = new QLabel(this);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    Corpo()->addWidget(lblstatus);
    CriarBotoes(true);
    // Picking a group runs FiltrarIdentificacao with the item's code, through Comandos.
    connect(lcbIdentificacao, &QComboBox::activated, this, [this](int i) {
        Comandos->Executar(QStringLiteral("lcbIdentificacaoClick"),
                           [&] { FiltrarIdentificacao(lcbIdentificacao->itemData(i).toInt()); });
    });
    resize(480, 540);
}

void TFRelFaltasporPeriodo::FormShow()
{
    TFRelatorioPonto::FormShow();
    PreencherCombo(lcbIdentificacao, DM().qListaIdentificacao, QStringLiteral("codrepidentificacao"),
                   QStringLiteral("descricao"));
    // The absences come from the time-sheet driver: without it there is nothing to print.
    ExigirApuracao(lblstatus, Acoes::GerarEspelhoNome);
}

TProgresso TFRelFaltasporPeriodo::Progresso()
{
    return ProgressoNoRotulo(lblstatus);
}

void TFRelFaltasporPeriodo::Confirmar()
{
    QDate d1, d2;
    const auto gerar = ApuracaoDoPeriodo(d1, d2, Acoes::GerarEspelhoNome);
    if (!gerar)
        return;
    // The simplified run doesn't go through Fim, so the status label and the employee filter stay
    // as the run leaves them.
    if (chkImprimirSimplificado->isChecked()) {
        DM().NaoRecalcularPontos = !chkNaoRecalcularPontos->isChecked();
        // Both runs pass null bank dates, and true for the two flags that the bank-hours window
        // takes from its check boxes.
        gerar(d1, d2, QDate(), QDate(), true, true, QStringLiteral("FaltaPeriodoSimples"), false,
              EscolhaFuncionarios(), Progresso());
        return;
    }
    // Its destructor clears the status text and switches off the employee filter once the run
    // returns or throws.
    struct Fim {
        QLabel *status;
        ~Fim()
        {
            status->clear();
            DesligarFiltroFuncionarios();
        }
    } fim{lblstatus};
    gerar(d1, d2, QDate(), QDate(), true, true, QStringLiteral("FaltaPeriodo"), false, EscolhaFuncionarios(),
          Progresso());
}
