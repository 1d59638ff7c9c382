#pragma once
#include "core/base/erros.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <memory>

class QIODevice;

// Compression of texts, files and streams with zlib into Base64 text and back, each result
// with the MD5 digests of its input and output. A chain reads as
//   NewZLibBase64()->Compress()->GZip()->Level(Max)->Text(json)->ToString()
// and every object of the chain keeps the whole graph alive while it is held.
namespace vx {

enum class TZLibCompressionLevelType { None, Fastest, Default, Max };
enum class TZLibModeType { Base64, Data };
enum class TZLibOperationType { Compress, Decompress };
enum class TZLibAlgorithmType { Deflate, GZip };

QString Identificador(TZLibModeType v);
QString Identificador(TZLibOperationType v);
QString Identificador(TZLibAlgorithmType v);

// zlib's own failure (status code and message), as raised by the byte routines below.
class ErroZLib : public ErroPrx
{
public:
    ErroZLib(int codigo, const QString &mensagem) : ErroPrx(mensagem), m_codigo(codigo) {}
    int codigo() const { return m_codigo; }

private:
    int m_codigo;
};

// Inflated bytes passed the ceiling the caller set: the rest is not inflated.
class ErroLimiteDescompactado : public ErroPrx
{
public:
    explicit ErroLimiteDescompactado(qint64 limite);
    qint64 limite() const { return m_limite; }

private:
    qint64 m_limite;
};

class EZLibException : public ErroPrx
{
public:
    EZLibException(TZLibModeType Mode, TZLibOperationType Operation, TZLibAlgorithmType Algorithm,
                   const QString &Message, const QString &Hint, bool EncodingFail)
        : ErroPrx(Message), m_mode(Mode), m_operation(Operation), m_algorithm(Algorithm),
          m_hint(Hint), m_encodingFail(EncodingFail)
    {
    }
    TZLibModeType Mode() const { return m_mode; }
    TZLibOperationType Operation() const { return m_operation; }
    TZLibAlgorithmType Algorithm() const { return m_algorithm; }
    QString Hint() const { return m_hint; }
    bool EncodingFail() const { return m_encodingFail; }
    // Six lines joined by CR LF: Mode, Operation, Algorithm, Encoding Fail, Message, Hint.
    QString ToString() const;

private:
    TZLibModeType m_mode;
    TZLibOperationType m_operation;
    TZLibAlgorithmType m_algorithm;
    QString m_hint;
    bool m_encodingFail;
};

class IZLibResult
{
public:
    virtual ~IZLibResult() = default;
    virtual TZLibModeType Mode() const = 0;
    virtual TZLibOperationType Operation() const = 0;
    virtual TZLibAlgorithmType Algorithm() const = 0;
    virtual QString MD5Input() const = 0;  // 32 lower-case hexadecimal characters
    virtual QString MD5Result() const = 0;
    // The result bytes read as text in the encoding; bytes the encoding cannot read throw
    // EZLibException with EncodingFail.
    virtual QString ToString(QStringConverter::Encoding encoding) const = 0;
    virtual QString ToString() const = 0; // UTF-8
    virtual QByteArray ToBytes() const = 0;
    // The result's own memory stream, positioned at 0; it belongs to the result.
    virtual QIODevice *ToStream() = 0;
    virtual void SaveToFile(const QString &FileName) const = 0;
};
using ZLibResult = std::shared_ptr<IZLibResult>;

class IZLibMethodsCompression
{
public:
    virtual ~IZLibMethodsCompression() = default;
    // Stays for every later call on this object.
    virtual std::shared_ptr<IZLibMethodsCompression> Level(TZLibCompressionLevelType level) = 0;
    virtual ZLibResult Text(const QString &texto) = 0;
    virtual ZLibResult Text(const QString &texto, QStringConverter::Encoding encoding) = 0;
    // As Text, and the Base64 text is also written to the file.
    virtual ZLibResult TextToFile(const QString &texto, const QString &FileName) = 0;
    virtual ZLibResult FromFile(const QString &FileName) = 0;
    virtual ZLibResult Stream(QIODevice *stream) = 0;
};

class IZLibMethodsDecompression
{
public:
    virtual ~IZLibMethodsDecompression() = default;
    // Most bytes a later call inflates (0: no ceiling); past it ErroLimiteDescompactado.
    // Stays for every later call on this object.
    virtual std::shared_ptr<IZLibMethodsDecompression> Limite(qint64 bytes) = 0;
    virtual ZLibResult Text(const QString &base64) = 0;
    // As Text, and the inflated bytes are also written to the file.
    virtual ZLibResult TextToFile(const QString &base64, const QString &FileName) = 0;
    // The file and the stream hold compressed bytes, not Base64.
    virtual ZLibResult FromFile(const QString &FileName) = 0;
    virtual ZLibResult Stream(QIODevice *stream) = 0;
};

class IZLibOperation;

class IZLibAlgorithmCompression
{
public:
    virtual ~IZLibAlgorithmCompression() = default;
    virtual std::shared_ptr<IZLibMethodsCompression> Deflate() = 0;
    virtual std::shared_ptr<IZLibMethodsCompression> GZip() = 0;
    virtual std::shared_ptr<IZLibOperation> End() = 0;
};

class IZLibAlgorithmDecompression
{
public:
    virtual ~IZLibAlgorithmDecompression() = default;
    virtual std::shared_ptr<IZLibMethodsDecompression> Deflate() = 0;
    virtual std::shared_ptr<IZLibMethodsDecompression> GZip() = 0;
    virtual std::shared_ptr<IZLibOperation> End() = 0;
};

class IZLibOperation
{
public:
    virtual ~IZLibOperation() = default;
    virtual std::shared_ptr<IZLibAlgorithmCompression> Compress() = 0;
    virtual std::shared_ptr<IZLibAlgorithmDecompression> Decompress() = 0;
};

// A new graph, its compression level at Max.
std::shared_ptr<IZLibOperation> NewZLibBase64();

// ---- The byte routines under the framework ----
// windowBits 15: zlib format; 31: gzip. level: 0..9, or -1 for zlib's default. Raise ErroZLib.
QByteArray DeflateBytes(const QByteArray &dados, int level, int windowBits);
// limite > 0: raises ErroLimiteDescompactado once the output would pass that many bytes.
QByteArray InflateBytes(const QByteArray &dados, int windowBits, qint64 limite = 0);
int NivelZLib(TZLibCompressionLevelType level);
int WindowBits(TZLibAlgorithmType algoritmo);

} // namespace vx
