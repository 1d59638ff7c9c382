#pragma once
#include <QString>

class QCalendarWidget;
class QDateTimeEdit;

// Installs the program's windows behind the routines logic calls (messages, progress,
// screenshots of the error log), makes Brazilian Portuguese the application's locale whatever
// the environment, and loads Qt's own Portuguese texts (context menus, standard buttons, file
// dialogs). Called once, after the QApplication exists.
void PrepararInterfaceGrafica();
// Before the QApplication exists: Qt's file dialogs write dates and take texts from the system
// locale, which only the environment sets; its dates and messages become Brazilian Portuguese
// (LC_ALL, which would override that, goes to LC_CTYPE).
void PrepararLocaleSistema();

// Month and day names in Portuguese and the week from Sunday, as Brazilian calendars show it,
// also on a calendar made before PrepararInterfaceGrafica.
void PrepararCalendario(QCalendarWidget *calendario);
// The same for the drop-down calendar of a date edit.
void PrepararCalendario(QDateTimeEdit *edicao);

// A 24-bit BMP of the whole virtual screen; false when there is nothing to capture.
bool CapturarTelaInteira(const QString &FileName);
