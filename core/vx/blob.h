#pragma once
#include "core/base/erros.h"

#include <QByteArray>
#include <QSqlField>
#include <QString>

class QIODevice;

namespace vx {

// zlib format at zlib's default level: the whole of Source (from its start) into Dest.
void CompressStream(QIODevice &Source, QIODevice &Dest);
// Both streams from position 0; bytes that are no zlib stream throw ErroZLib.
void DecompressStream(QIODevice &Source, QIODevice &Dest);
QByteArray CompressBytes(const QByteArray &dados);
QByteArray DecompressBytes(const QByteArray &dados);

// The picture kind the first bytes announce; None for fewer than 44 bytes or no match.
enum class TGraphicClass { None, WICImage, Bitmap, Jpeg, Png, Metafile, Gif, Icon };
TGraphicClass DetectGraphicClass(const QByteArray &bytes);

class EInvalidGraphic : public ErroPrx
{
public:
    EInvalidGraphic() : ErroPrx(QStringLiteral("Invalid image")) {}
};

// The bytes of a blob column, kept with their Base64 text.
class TBlob
{
public:
    QString FBase64String;   // Base64 of the bytes, as last set or computed
    QByteArray FBase64Bytes; // the bytes (already compressed when loaded with compression)
    QSqlField FBlobField;    // the field last loaded from

    // The field must hold bytes, else "Column [name] must have blob value" before anything
    // changes. Its content is compressed when asked and kept with its Base64.
    void SetBlobField(const QSqlField &Value, bool ACompression);
    void SetBytes(const QByteArray &Value);
    // As SetBlobField with the file's bytes; FBlobField is left as it was.
    void LoadFromFile(const QString &AFileName, bool ACompression);
    // The bytes as held (compressed if they were loaded compressed).
    void SaveToFile(const QString &FileName) const;

    QByteArray ToBytes() const { return FBase64Bytes; }
    // Base64 in lines of 76 characters joined by CR LF, no break at the end.
    QString ToBytesString() const;
    // Base64 text (line breaks ignored) into the bytes; the text is kept as given.
    bool ToStringBytes(const QString &AString);
    QString ToString() const { return FBase64String; }
    int ToSize() const { return static_cast<int>(FBase64Bytes.size()); }

    // The picture bytes (decompressed when asked) once their kind is recognised; empty when
    // there are none. Unrecognised bytes throw EInvalidGraphic.
    QByteArray BytesImagem(bool ACompression) const;

    // Fills a picture (QImage, QPixmap) from the bytes; no bytes clears it. Unrecognised or
    // unreadable bytes throw EInvalidGraphic and leave the picture as it was. A template so
    // that this library needs no picture classes: only window code instantiates it.
    template<class Imagem>
    void ToPicture(Imagem &APicture, bool ACompression) const
    {
        const QByteArray bytes = BytesImagem(ACompression);
        if (bytes.isEmpty()) {
            APicture = Imagem();
            return;
        }
        Imagem nova;
        if (!nova.loadFromData(bytes))
            throw EInvalidGraphic();
        APicture = nova;
    }

    // The bytes read as a Windows bitmap, without recognition.
    template<class Imagem>
    void ToBitmap(Imagem &ABitmap, bool ACompression) const
    {
        if (FBase64Bytes.isEmpty()) {
            ABitmap = Imagem();
            return;
        }
        Imagem nova;
        if (!nova.loadFromData(ACompression ? DecompressBytes(FBase64Bytes) : FBase64Bytes, "BMP"))
            throw EInvalidGraphic();
        ABitmap = nova;
    }

private:
    void Carregar(const QByteArray &conteudo, bool compressao);
};

} // namespace vx
