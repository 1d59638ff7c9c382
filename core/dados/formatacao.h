#pragma once
#include "core/dados/campo.h"

#include <QVariant>

// The text forms of field values, one for each place that shows or writes them. Dates are
// always dd/MM/yyyy, times HH:mm:ss and numbers use the decimal comma, whatever the locale.
enum class FormaTexto {
    Exibicao,  // grids, lookups, reports: thousands points when the field has a display format,
               // money "R$ ", Booleans by the field's booleanDisplay ("Sim;Não"), a blob "(BLOB)"
    Edicao,    // what an edit control shows: numbers without grouping or "R$", a blob empty
    Historico, // the record history: Booleans "True"/"False", an empty text as nothing,
               // a secret field's value as TextoCampoSecreto
};

// What a secret field (a clock key, a token, a password) shows in the history.
inline constexpr const char *TextoCampoSecreto = "********";

QString TextoCampo(const Field &campo, const QVariant &valor, FormaTexto forma);

// The value of a typed text (the forms above and "R$", "1.234,5", "sim"/"não", "1"/"0"...).
// Raises with a Portuguese message on a text the field cannot take.
QVariant ValorDoTexto(const Field &campo, const QString &texto);

// A value of any type as the field keeps it (an int for an integer field...). Raises.
QVariant ConverterValor(const Field &campo, const QVariant &valor);

// Orders two field values: null first, numbers by value, texts by Brazilian collation when
// semCaixa, else by code point. -1, 0 or 1.
int CompararValores(const QVariant &a, const QVariant &b, bool semCaixa);
