#pragma once
#include <QDateTime>
#include <QString>

// The date texts of the JSON forms and the variant conversions of the SQL and spreadsheet
// reads share these two routines.
namespace vx {

// Empty for an empty value. Else "yyyy-MM-dd" (Iso) or "dd/MM/yyyy", followed by a blank and
// "HH:mm:ss" when there is a time of day other than midnight. A time alone is written on
// 30/12/1899, the day the stored forms count from.
QString DateTimeToJsonText(bool Iso, const QDateTime &Value);
QString DateTimeToJsonText(bool Iso, const QDate &Value);
QString DateTimeToJsonText(bool Iso, const QTime &Value);

// The first reading that gives a real date (and time): "yyyy-MM-dd hh:mm:ss" (any
// separators, so "T" too), "yyyy-MM-dd", "dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy", each number at
// its fixed position and anything after the seconds ignored. An empty QDateTime otherwise.
QDateTime JsonTextToDateTime(const QString &Text);

} // namespace vx
