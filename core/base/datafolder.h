#pragma once
#include <QFile>
#include <QSaveFile>
#include <QString>

// The one folder where everything the program keeps "beside the executable" lives:
// arquivo.ini, the error log, the LOG screenshots, AFD files, receipts, backups.
// $PRONTIVEX_HOME when set; else the executable's folder when writable;
// else ~/.local/share/ProntivexREP. Created on first use with mode 0711: others may pass
// through (the local PostgreSQL keeps its own folder inside it) but not list it.
QString PastaDados();

// A path inside the data folder ("AFD", "LOG/x.bmp", ...).
QString CaminhoDados(const QString &relativo);

// The running executable's base name (without extension), "prontivexrep" when unknown.
QString NomeExecutavel();

// What the program keeps there holds PIS, CPF, passwords and pictures of the whole screen:
// it is for the owner's eyes only.
// A folder inside the data folder ("LOG", "AFD", ...) with any missing parent, that only its
// owner may enter (0700); an existing one is narrowed to that. The full path, empty when it
// cannot be created.
QString CriarPastaPrivada(const QString &relativo);

// Opens arquivo with modo. A new file is created owner-only (0600) with its first byte; an
// existing one is narrowed to that before it is opened.
bool AbrirArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo);

// Opens a whole-file write (written aside, put in place by commit) that is owner-only before
// its first byte: the file never exists readable by others, not even for a moment. Never
// falls back to writing the target in place.
bool AbrirGravacaoPrivada(QSaveFile &arquivo);
