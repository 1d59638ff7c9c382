/*
 * Builds the daylight-saving period dialog, with two labelled date fields in a two-column grid
 * stacked above the dialog's buttons. FormShow fills both fields again whenever the dialog opens.
 */
#include "collection/periodohorarioverao.h"

#include "core/ui/interfacegrafica.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFPeriodoHorarioVerao::TFPeriodoHorarioVerao(QWidget *parent)
    : TDialogoREP(QStringLiteral("FPeriodoHorarioVerao"), QStringLiteral("Período do Horário de Verão"), parent)
{
    auto *pilha = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    edtDTInicial = new QDateEdit(this);
    edtDTInicial->setObjectName(QStringLiteral("edtDTInicial"));
    edtDTFinal = new QDateEdit(this);
    edtDTFinal->setObjectName(QStringLiteral("edtDTFinal"));
    // Both fields get the same day/month/year format and a pop-up calendar, so the start and end
    // dates are entered the same way.
    for (QDateEdit *d : {edtDTInicial, edtDTFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        PrepararCalendario(d);
    }
    g->addWidget(edtDTInicial, 1, 0);
    g->addWidget(edtDTFinal, 1, 1);
    pilha->addLayout(g);
    CriarBotoes(pilha);
}

void TFPeriodoHorarioVerao::FormShow()
{
    edtDTInicial->setDate(QDate::currentDate());
    edtDTFinal->setDate(QDate::currentDate());
    // Focus goes to the start date, so the first keys typed change it.
    edtDTInicial->setFocus();
}
