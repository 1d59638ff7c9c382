#pragma once
#include <QString>

// The one folder where everything the program keeps "beside the executable" lives:
// arquivo.ini, the error log, the LOG screenshots, AFD files, receipts, backups.
// $PRONTIVEX_HOME when set; else the executable's folder when writable;
// else ~/.local/share/ProntivexREP. Created on first use.
QString PastaDados();

// A path inside the data folder ("AFD", "LOG/x.bmp", ...).
QString CaminhoDados(const QString &relativo);

// The running executable's base name (without extension), "prontivexrep" when unknown.
QString NomeExecutavel();
