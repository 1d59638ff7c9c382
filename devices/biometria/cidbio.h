#pragma once
#include "devices/model/excecoes.h"

#include <QByteArray>
#include <QList>
#include <QString>

using ByteArray = QByteArray;
using Int64Array = QList<qint64>;

// The fingerprint reader's library cannot be used: missing, not loadable, or without one of
// its entry points.
class ECIDBioIndisponivel : public EDispositivo
{
public:
    using EDispositivo::EDispositivo;
};

// Binding of Control iD's iDBio reader library (libcidbio), loaded on first use from the
// absolute path of padroes.ini [bibliotecas] cidbio. A failed load is tried again at the next
// use, so the library can be installed without restarting the program.
//
// Every operation returns the library's result unchanged; the library's strings, images and
// identifier lists are copied and handed back to it, and out values are emptied before the
// call. Every operation except Terminate raises ECIDBioIndisponivel when the library cannot
// be used; Terminate then does nothing and returns -1, so it can always close a bracket.
// Templates and pictures are never logged.
class CIDBio
{
public:
    static int Init();
    static int Terminate();
    // The library's message for a code; empty when the library's own result is below zero.
    static int GetErrorMessage(qint8 code, QString &message);

    // 8-bit grey image of width × height bytes, rows top to bottom. quality is the library's
    // fifth value, passed through.
    int CaptureImageAndTemplate(QString &t, ByteArray &imageBuf, int &width, int &height, int &quality);
    int MatchTemplates(const QString &t1, const QString &t2, int &score);
    int CaptureImage(ByteArray &imageBuf, int &width, int &height);
    int CheckFingerprint(ByteArray &imageBuf, int &width, int &height);
    int CaptureAndEnroll(qint64 id);
    int CaptureAndIdentify(qint64 &id, int &score, int &quality);
    int CaptureAndMatch(qint64 id, int &score, int &quality);
    int CancelCapture();
    int ExtractTemplateFromImage(int width, int height, const ByteArray &imageBuf, QString &t, int quality);
    int MergeTemplates(const QString &t1, const QString &t2, const QString &t3, QString &tResult);
    int MatchTemplateByID(qint64 id, const QString &t, int &score);
    int GetTemplateIDs(Int64Array &ids);
    int GetTemplate(qint64 id, QString &t);
    int SaveTemplate(qint64 id, const QString &t);
    int DeleteTemplate(qint64 id);
    int DeleteAllTemplates();
    int SetParameter(quint8 config, const QString &value);
    int GetParameter(quint8 config, QString &value);
    int GetDeviceInfo(QString &first, QString &second, QString &third);
    int UpdateFirmware(const QString &filePath);
};
