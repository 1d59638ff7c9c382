/*
 * Builds and drives the absences, overtime and bank-balance window: a period group with an
 * "Ignorar Dados Salvos" box, a bank-of-hours group, two display options, the employee list and a
 * status label. FormShow loads the first bank parameter set into the bank group and calls
 * ExigirApuracao for the time-sheet run with the status label. Confirmar reads the period and bank
 * dates and hands them, with the ticked options and employees, to that run under the "FaltaExtra"
 * name. The caller name in DMRelatorios is set only while that run lasts.
 */
#include "timekeeping/relatorios/janelas/relfaltasextras.h"

#include "core/base/interacao.h"
#include "core/ui/progressorotulo.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/janelas/lancadores.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFRelFaltaExtra::TFRelFaltaExtra(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFaltaExtra"), QStringLiteral("Rel. Faltas, Extras e Saldo Banco De Horas"),
                       parent)
{
    QGroupBox *periodo = CriarPeriodo(QStringLiteral("Período"), "dtpInicial", "dtpfinal");
    chkIgnorar = new QCheckBox(QStringLiteral("Ignorar Dados Salvos"), periodo);
    chkIgnorar->setObjectName(QStringLiteral("chkIgnorar"));
    chkIgnorar->setChecked(true);
    // The cast relies on CriarPeriodo giving the group a box layout, so the box sits under the two
    // dates.
    qobject_cast<QBoxLayout *>(periodo->layout())->addWidget(chkIgnorar);
    bh = CriarGrupoBancoHoras(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(periodo);
    topo->addWidget(bh.grupo);
    Corpo()->addLayout(topo);
    auto *opcoes = new QHBoxLayout;
    chExibirSomenteSaldo = new QCheckBox(QStringLiteral("Exibir Somente Saldo"), this);
    chExibirSomenteSaldo->setObjectName(QStringLiteral("chExibirSomenteSaldo"));
    CheckBox1 = new QCheckBox(QStringLiteral("Exibir Faltas e Extras Com Banco de Horas"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // No routine reads it.
    CheckBox1->setEnabled(false);
    opcoes->addWidget(chExibirSomenteSaldo);
    opcoes->addWidget(CheckBox1);
    opcoes->addStretch();
    Corpo()->addLayout(opcoes);
    Corpo()->addWidget(CriarFuncionarios());
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    Corpo()->addWidget(lbStatus);
    CriarBotoes(true);
    resize(600, 540);
}

void TFRelFaltaExtra::FormShow()
{
    TFRelatorioPonto::FormShow();
    // The first parameter set of the list decides whether the bank starts at a date.
    const TPadraoBH p = LerPadraoBH(DM().db(), 0);
    AplicarPadraoBH(p, LerEditData(dtpInicial), bh);
    // Without a start date for the bank, only "De" is used: the "Até" edit and its label are
    // locked, and "De" is derived from the period's final date.
    if (!p.utilizardatainicialbh) {
        bh.edtAte->setEnabled(false);
        bh.lblAte->setEnabled(false);
        EscreverEditData(bh.edtDe, VesperaDoMes(LerEditData(dtpFinal)));
    }
    DMRelatorios().NomeFormularioChamador.clear();
    ExigirApuracao(lbStatus, Acoes::GerarEspelhoNome);
}

void TFRelFaltaExtra::Confirmar()
{
    QDate d1, d2, de, ate;
    const auto gerar = ApuracaoDoPeriodo(d1, d2, Acoes::GerarEspelhoNome);
    if (!gerar || !LerData(bh.edtDe, de))
        return;
    // When "Até" is locked, ate stays a null QDate and is passed that way to the run.
    if (bh.edtAte->isEnabled() && !LerData(bh.edtAte, ate))
        return;
    // Its destructor clears the caller name and the employee filter on every way out of Confirmar
    // past this point, including when the run throws.
    struct Fim {
        ~Fim()
        {
            DMRelatorios().NomeFormularioChamador.clear();
            DesligarFiltroFuncionarios();
        }
    } fim;
    DMRelatorios().NomeFormularioChamador = QStringLiteral("FRelFaltaExtra");
    gerar(d1, d2, de, ate, bh.chkVazio->isChecked(), chkIgnorar->isChecked(), QStringLiteral("FaltaExtra"),
          chExibirSomenteSaldo->isChecked(), EscolhaFuncionarios(),
          ProgressoNoRotulo(lbStatus));
}
