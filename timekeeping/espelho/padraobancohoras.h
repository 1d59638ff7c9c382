#pragma once
// The hour-bank dates a time-sheet window proposes, from the first parameter set of the list.
#include <QDate>
#include <QSqlDatabase>

namespace espelho {

struct PadraoBancoHoras {
    bool utilizardatainicialbh = false;
    QDate bh_datbancoinicialpadrao; // invalid when empty
};

// The first parameter set by code; all false/empty when there is none.
PadraoBancoHoras LerPadraoBancoHoras(const QSqlDatabase &db);

} // namespace espelho
