#pragma once
#include "core/base/erros.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A text that should have been a number or a time and is not. Reaches the caller of
// SomarSubtrairHoras, DataComHora and the schedule-load arithmetic.
class ErroConversao : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
};

// ---- Time texts ("hh:mm", hours may pass 24 and carry a leading "-") ----
// Every reader here takes the digits 0-9 only: Arabic-Indic, full-width and other digits make
// a text unreadable, as letters do.

// Adds ("+", or any other text) or subtracts two time texts. "-" gives the absolute
// difference; "-*" first counts hours 0..12 of Hora2 as 24..36 (a time after midnight),
// "*-" does the same to Hora1, then both work as "-". Empty counts as "00:00".
// Either text longer than 6 characters: empty result (callers keep their previous value).
// A text of another shape throws ErroConversao.
QString SomarSubtrairHoras(const QString &Hora1, const QString &Hora2, const QString &Operacao);

// Hours in characters 1-2 × 60 + minutes in characters 4-5 of the untrimmed text, each 0
// when not a whole number; 0 for an empty or blank text. Never fails.
int HoraParaMinutos(const QString &Hora);

// The time of day of a typed text; a five-character text is taken at its last second
// ("08:30" gives 08:30:59). Empty, blank, the masks "  :  " / "  :  :  " and unreadable
// texts give the current time of day.
QTime TextoParaHora(const QString &Hora);

// Data with its time of day replaced by TextoParaHora(Hora), milliseconds 0; a blank text
// gives the current time of day. Throws ErroConversao("Hora inválida: " + Hora) when the
// text is not blank and does not read as a time (or Data holds no date).
QDateTime DataComHora(const QString &Hora, const QDateTime &Data);

// "0830" gives "08:30": characters 1-2, ":", characters 3-4 of the trimmed text.
QString FormatarHora(const QString &Texto);

// ---- Dates ----

// "ddmmyyyy" (trimmed) into a date; a null QDate when the parts form no date.
QDate TextoParaData(const QString &Texto);

// A date-time text ("yyyy-MM-dd hh:mm[:ss]" or "dd/MM/yyyy hh:mm[:ss]") rewritten as
// "dd/MM/yyyy hh:mm"; empty for an empty text, the empty mask or an unreadable text.
QString FormatarDataHora(const QString &Texto);

// True when the typed text ("dd/mm/yyyy", "ddmmyyyy" or "ddmmyy", the latter in the
// 1900s) is a real date. No global setting is touched.
bool ValidaData(const QString &Texto);

// ---- Text and numbers ----

// Removes every ".", " ", ",", "-", "/", "(" and ")".
QString RemoverMascara(const QString &Texto);

// Whether Texto is one or more of the digits 0 to 9 and nothing else.
bool SoDigitos(QStringView Texto);

// Telephone text rewritten by its digit count: 8 "(  )9999-8888", 9 "(  )99999-8888",
// 10 "(32)9999-8888", 11 "(32)99999-8888"; any other count gives Texto unchanged.
QString MascaraTelefone(const QString &Texto);
// Field form: rewrites Valor only while its record is being edited or inserted.
void MascaraTelefone(QString &Valor, bool EmEdicao);

// The number with "." as decimal separator, shortest form ("1.5", "2", "-0.25").
QString FloatParaTextoPonto(double Valor);
