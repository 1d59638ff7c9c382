#pragma once
#include <QString>

class QCalendarWidget;
class QDateTimeEdit;

// Installs the program's windows behind the routines logic calls (messages, progress,
// screenshots of the error log) and Qt's own Portuguese texts (context menus, standard
// buttons). Called once, after the QApplication exists.
void PrepararInterfaceGrafica();

// Month and day names in Portuguese and the week from Sunday, as Brazilian calendars show it.
// Set on the calendar only: dates, times and numbers keep their fixed Brazilian forms and the
// application's locale is left as it is.
void PrepararCalendario(QCalendarWidget *calendario);
// The same for the drop-down calendar of a date edit.
void PrepararCalendario(QDateTimeEdit *edicao);

// A 24-bit BMP of the whole virtual screen; false when there is nothing to capture.
bool CapturarTelaInteira(const QString &FileName);
