#pragma once
#include <QDate>
#include <QString>

// The reduced copy of a Portaria 1510 AFD: its (last) header line and the punch lines dated in
// [DataInicial, DataFinal], each cut to the record's own columns, lines ended by CR LF.

// "AFD_<start>_<end>_<today>.txt", dates as ddMMyyyy.
QString NomeExtratoAFD(const QDate &DataInicial, const QDate &DataFinal, const QDate &Hoje);

// Writes the copy to Destino (replacing it only once whole); the number of punches copied.
// Raises ErroPrx for an unreadable source, a file in the 671 layout or a write failure.
int GerarExtratoAFD(const QString &Origem, const QDate &DataInicial, const QDate &DataFinal, const QString &Destino);
