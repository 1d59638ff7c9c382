/*
 * Date filter dialog. It offers a comparison operator and a calendar date edit, which FormShow
 * resets to today. Confirming builds the condition with the date itself as the value and its
 * dd/MM/yyyy text for the memo.
 */
#include "shell/usuario/filtrodate.h"

#include "core/ui/interfacegrafica.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>

TFFiltroDate::TFFiltroDate(QWidget *parent)
    : TFFiltroPadrao(parent)
{
    Apresentar(QStringLiteral("FFiltroDate"), QStringLiteral("Filtro Data"), QSize(265, 103));
    // There is no Contém or Diferente here. DefinirOperadores leaves none selected, so confirming
    // without picking one builds no condition.
    DefinirOperadores({QStringLiteral("Igual"), QStringLiteral("Menor ou Igual"), QStringLiteral("Menor"),
                       QStringLiteral("Maior"), QStringLiteral("Maior ou Igual")});
    lbCampo = new QLabel(PainelSuperior);
    lbCampo->setObjectName(QStringLiteral("lbCampo"));
    lbCampo->setGeometry(146, 4, 112, 16);
    dtData = new QDateEdit(PainelSuperior);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setGeometry(146, 20, 110, 22);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    PrepararCalendario(dtData);
    lbCampo->setBuddy(dtData);
    DefinirValor(dtData);
}

void TFFiltroDate::FormShow()
{
    lbCampo->setText(Caption);
    dtData->setDate(QDate::currentDate());
    cbOperador->setFocus();
}

bool TFFiltroDate::MontarRetorno()
{
    // The date is bound as a date: no day/month order for the database to guess.
    Definir(dtData->date(), dtData->date().toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}
