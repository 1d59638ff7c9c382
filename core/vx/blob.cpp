/*
 * Compresses bytes and devices with zlib, recognises picture formats from their first bytes, and
 * keeps a TBlob's bytes and their Base64 text in step. Every TBlob loader ends in Carregar, which
 * may compress and then calls SetBytes, so FBase64Bytes and FBase64String always change together.
 * BytesImagem and the picture templates undo the compression and check the format before handing
 * bytes out.
 */
#include "core/vx/blob.h"

#include "core/vx/zlibframework.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <zlib.h>

namespace vx {

QByteArray CompressBytes(const QByteArray &dados)
{
    return DeflateBytes(dados, Z_DEFAULT_COMPRESSION, 15);
}

QByteArray DecompressBytes(const QByteArray &dados)
{
    return InflateBytes(dados, 15);
}

void CompressStream(QIODevice &Source, QIODevice &Dest)
{
    // A random-access device is rewound so that its whole content is compressed; a sequential one
    // is read from its current position. The entire input is held in memory at once.
    if (!Source.isSequential())
        Source.seek(0);
    const QByteArray saida = CompressBytes(Source.readAll());
    if (Dest.write(saida) != saida.size())
        Falhar(QStringLiteral("Não foi possível gravar os dados compactados: %1").arg(Dest.errorString()));
}

void DecompressStream(QIODevice &Source, QIODevice &Dest)
{
    if (!Source.isSequential())
        Source.seek(0);
    if (!Dest.isSequential())
        Dest.seek(0);
    const QByteArray saida = DecompressBytes(Source.readAll());
    if (Dest.write(saida) != saida.size())
        Falhar(QStringLiteral("Não foi possível gravar os dados descompactados: %1").arg(Dest.errorString()));
}

TGraphicClass DetectGraphicClass(const QByteArray &bytes)
{
    // Byte 43 is the highest index any test reads, so shorter input is turned away before any test
    // runs.
    if (bytes.size() < 44)
        return TGraphicClass::None;
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (b(0) == 0x49 && b(1) == 0x49)
        return b(2) == 0x2A && b(3) == 0x00 ? TGraphicClass::WICImage : TGraphicClass::None;
    if (b(0) == 'B' && b(1) == 'M')
        return TGraphicClass::Bitmap;
    if (b(0) == 0x4D && b(1) == 0x4D)
        return b(2) == 0x00 && b(3) == 0x2A ? TGraphicClass::WICImage : TGraphicClass::None;
    if (b(0) == 0xFF && b(1) == 0xD8)
        return TGraphicClass::Jpeg;
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return TGraphicClass::Png;
    if (b(0) == 0xD7 && b(1) == 0xCD && b(2) == 0xC6 && b(3) == 0x9A)
        return TGraphicClass::Metafile;
    if (b(0) == 0x01 && b(1) == 0 && b(2) == 0 && b(3) == 0 && b(40) == 0x20 && b(41) == 0x45 && b(42) == 0x4D
        && b(43) == 0x46)
        return TGraphicClass::Metafile;
    if (bytes.startsWith("GIF"))
        return TGraphicClass::Gif;
    // This test compares only two bytes, so it runs last, after every longer signature has had its
    // chance. The first match wins.
    if (b(2) == 0x01 && b(3) == 0x00)
        return TGraphicClass::Icon;
    return TGraphicClass::None;
}

void TBlob::Carregar(const QByteArray &conteudo, bool compressao)
{
    // Compression happens before storing, so the held bytes and their Base64 text both describe
    // the compressed form.
    const QByteArray bytes = compressao ? CompressBytes(conteudo) : conteudo;
    SetBytes(bytes);
}

void TBlob::SetBlobField(const QSqlField &Value, bool ACompression)
{
    // The type check throws before Carregar, so a wrong field leaves the blob unchanged. A null
    // field of the right type loads empty bytes.
    if (Value.metaType().id() != QMetaType::QByteArray)
        Falhar(QStringLiteral("Column [%1] must have blob value").arg(Value.name()));
    const QByteArray conteudo = Value.isNull() ? QByteArray() : Value.value().toByteArray();
    Carregar(conteudo, ACompression);
    FBlobField = Value;
}

void TBlob::SetBytes(const QByteArray &Value)
{
    FBase64Bytes = Value;
    FBase64String = ToBytesString();
}

void TBlob::LoadFromFile(const QString &AFileName, bool ACompression)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(AFileName, f.errorString()));
    Carregar(f.readAll(), ACompression);
}

void TBlob::SaveToFile(const QString &FileName) const
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(FBase64Bytes) != FBase64Bytes.size() || !f.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FileName, f.errorString()));
}

QString TBlob::ToBytesString() const
{
    const QByteArray b64 = FBase64Bytes.toBase64();
    QString r;
    // This reserves room for one CR LF per full 76 characters: 160 Base64 characters get 160 + 2*2
    // = 164, which fits lines of 76, 76 and 8 joined by two breaks.
    r.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            r.append(QLatin1String("\r\n"));
        r.append(QLatin1String(b64.mid(i, 76)));
    }
    return r;
}

bool TBlob::ToStringBytes(const QString &AString)
{
    // Qt's default Base64 decoding skips characters outside the alphabet, so the CR LF breaks
    // disappear. The method always returns true.
    FBase64Bytes = QByteArray::fromBase64(AString.toLatin1());
    FBase64String = AString;
    return true;
}

QByteArray TBlob::BytesImagem(bool ACompression) const
{
    // Empty bytes are returned without detection; ToPicture relies on this to clear the picture.
    if (FBase64Bytes.isEmpty())
        return {};
    const QByteArray bytes = ACompression ? DecompressBytes(FBase64Bytes) : FBase64Bytes;
    if (DetectGraphicClass(bytes) == TGraphicClass::None)
        throw EInvalidGraphic();
    return bytes;
}

} // namespace vx
