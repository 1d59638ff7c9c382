#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Duration arithmetic of the time sheet. Durations are "hh:mm" texts that may pass 24 hours
// and carry a "-"; nothing here wraps at midnight. These rules are looser than the general
// SomarSubtrairHoras of core and are kept apart on purpose. Digits are 0-9 only; any other
// digit is an unreadable character.

// Signed minutes of a loosely written duration: negative when it holds a "-" anywhere;
// without ":" the whole text is hours; with one, hours before it and the two characters
// after it are minutes (seconds ignored); unreadable parts count as 0; empty and
// "  :  " are 0.
int SomaHorasMinutos(QStringView valor);

// Minutes as "hh:mm" (at least two hour digits, more when needed), "-hh:mm" when negative.
QString MinutosParaTexto(int minutos);

// valor1 - valor2 for operacao "-", valor1 + valor2 for anything else.
QString SomaHoras(const QString &valor1, const QString &valor2, const QString &operacao = QStringLiteral("+"));

// The integer with leading zeros to iComp characters (iComp 1 counts as 2); a negative
// number or negativo == 1 puts "-" in front.
QString StrZero(int iNumero, int iComp, int negativo = 0);

// Minutes of the plain "hh:mm" form (two ASCII digits, a colon, two ASCII digits; the
// minutes are not checked against 59); -1 for any other text. The readers below try it
// first, as almost every time text of a day has that form.
int HoraSimples(QStringView texto);

// Blank time text: empty, ":", " :", "  :", "  : ", "  :  " (an untouched "!99:99" mask).
bool HoraEmBranco(QStringView texto);

// Minutes since midnight of a time of day "h:mm" or "hh:mm[:ss]" (0..23, 0..59, 0..59;
// surrounding blanks ignored); std::nullopt for a blank or invalid text.
std::optional<int> MinutosDoDia(QStringView texto);
