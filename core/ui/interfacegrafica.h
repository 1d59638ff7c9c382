#pragma once
#include <QString>

// Installs the program's windows behind the routines logic calls (messages, progress,
// screenshots of the error log) and Qt's own Portuguese texts. Called once, after the
// QApplication exists.
void PrepararInterfaceGrafica();

// A 24-bit BMP of the whole virtual screen; false when there is nothing to capture.
bool CapturarTelaInteira(const QString &FileName);
