/*
 * Compresses and decompresses bytes with zlib, in a zlib-wrapped (Deflate) or gzip stream, behind
 * a chain of interfaces. NewZLibBase64 gives a root, Compress or Decompress gives an algorithm
 * selector, and Deflate or GZip gives the methods object that takes text, a file or a stream.
 * Compression returns the Base64 text of the compressed bytes. Decompression decodes Base64 only
 * for Text and TextToFile, while FromFile and Stream inflate the bytes as read. Each result holds
 * its bytes and the MD5 hex of input and output. All objects live inside the root, so a level or
 * limit set on one persists for later calls through that root.
 */
#include "core/vx/zlibframework.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <zlib.h>

namespace vx {

// These three names fill the Mode, Operation and Algorithm lines of EZLibException::ToString.
QString Identificador(TZLibModeType v)
{
    return v == TZLibModeType::Base64 ? QStringLiteral("Base64") : QStringLiteral("Data");
}

QString Identificador(TZLibOperationType v)
{
    return v == TZLibOperationType::Compress ? QStringLiteral("Compress") : QStringLiteral("Decompress");
}

QString Identificador(TZLibAlgorithmType v)
{
    return v == TZLibAlgorithmType::Deflate ? QStringLiteral("Deflate") : QStringLiteral("GZip");
}

// The limit is shown in whole MB by integer division, so 5 MB plus one byte prints as 5 and any
// limit under 1 MB prints as 0.
ErroLimiteDescompactado::ErroLimiteDescompactado(qint64 limite)
    : ErroPrx(QStringLiteral("Os dados compactados passam de %1 MB ao serem descompactados.")
                  .arg(limite / (1024 * 1024))),
      m_limite(limite)
{
}

QString EZLibException::ToString() const
{
    return QStringLiteral("Mode: %1\r\nOperation: %2\r\nAlgorithm: %3\r\nEncoding Fail: %4\r\nMessage: %5\r\nHint: %6")
        .arg(Identificador(m_mode), Identificador(m_operation), Identificador(m_algorithm),
             m_encodingFail ? QStringLiteral("True") : QStringLiteral("False"), mensagem(), m_hint);
}

// Z_DEFAULT_COMPRESSION is zlib's -1, which zlib treats as level 6. The return after the switch
// covers an enum value outside the listed cases.
int NivelZLib(TZLibCompressionLevelType level)
{
    switch (level) {
    case TZLibCompressionLevelType::None: return 0;
    case TZLibCompressionLevelType::Fastest: return 1;
    case TZLibCompressionLevelType::Default: return Z_DEFAULT_COMPRESSION;
    case TZLibCompressionLevelType::Max: return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

// 15 is the largest window with a zlib header and trailer. 31 is 15 plus 16, which selects zlib's
// gzip header and trailer instead.
int WindowBits(TZLibAlgorithmType algoritmo)
{
    switch (algoritmo) {
    case TZLibAlgorithmType::Deflate: return 15;
    case TZLibAlgorithmType::GZip: return 31;
    }
    return 0;
}

namespace {

// Input is fed in chunks of at most 1 MB because avail_in is a uInt and could not hold the size of
// a larger array.
constexpr qsizetype kBloco = 1024 * 1024;

[[noreturn]] void FalharZLib(int codigo, const z_stream &z)
{
    // zlib's own message for the stream is preferred; when it has none, the generic text for the
    // return code is used.
    const char *msg = z.msg ? z.msg : zError(codigo);
    throw ErroZLib(codigo, QString::fromUtf8(msg));
}

} // namespace

// The outer loop feeds one chunk at a time and passes Z_FINISH with the last one. The inner loop
// drains output 64 KB at a time until deflate leaves room in buf, which means it needs more input
// or has finished. Empty input still runs once with Z_FINISH and yields a valid stream of header
// and trailer only.
QByteArray DeflateBytes(const QByteArray &dados, int level, int windowBits)
{
    z_stream z{};
    int r = deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    if (r != Z_OK)
        FalharZLib(r, z);
    QByteArray saida;
    qsizetype pos = 0;
    char buf[64 * 1024];
    try {
        do {
            const qsizetype n = qMin(kBloco, dados.size() - pos);
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData() + pos));
            z.avail_in = static_cast<uInt>(n);
            pos += n;
            const int flush = pos >= dados.size() ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = reinterpret_cast<Bytef *>(buf);
                z.avail_out = sizeof buf;
                r = deflate(&z, flush);
                if (r == Z_STREAM_ERROR)
                    FalharZLib(r, z);
                saida.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
            } while (z.avail_out == 0);
        } while (pos < dados.size());
        // After Z_FINISH the stream must report its end. A leftover Z_OK is reported as a buffer
        // error.
        if (r != Z_STREAM_END)
            FalharZLib(r == Z_OK ? Z_BUF_ERROR : r, z);
    } catch (...) {
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);
    return saida;
}

// The loop runs until zlib reports the end of the first stream, and any bytes after it are not
// read. Input is refilled only once zlib has consumed all it was given. Z_BUF_ERROR is accepted
// because it means no progress was possible with the current buffers, and the next pass refills or
// fails as incomplete.
QByteArray InflateBytes(const QByteArray &dados, int windowBits, qint64 limite)
{
    z_stream z{};
    int r = inflateInit2(&z, windowBits);
    if (r != Z_OK)
        FalharZLib(r, z);
    QByteArray saida;
    char buf[64 * 1024];
    qsizetype pos = 0;
    try {
        r = Z_OK;
        while (r != Z_STREAM_END) {
            if (z.avail_in == 0) {
                if (pos >= dados.size())
                    // the stream stops before its end: a cut file, not a short result
                    throw ErroZLib(Z_DATA_ERROR, QStringLiteral("Dados compactados incompletos"));
                const qsizetype n = qMin(kBloco, dados.size() - pos);
                z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData() + pos));
                z.avail_in = static_cast<uInt>(n);
                pos += n;
            }
            z.next_out = reinterpret_cast<Bytef *>(buf);
            z.avail_out = sizeof buf;
            r = inflate(&z, Z_NO_FLUSH);
            // No preset dictionary is supported, so a stream that asks for one counts as bad data.
            if (r == Z_NEED_DICT)
                r = Z_DATA_ERROR;
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                FalharZLib(r, z);
            const qsizetype n = static_cast<qsizetype>(sizeof buf - z.avail_out);
            // A limit of 0 or less means none. The check runs before each append: with a limit of
            // 100000, the first 65536 bytes pass, but the next full block would make 131072 and
            // raises.
            if (limite > 0 && saida.size() + n > limite)
                throw ErroLimiteDescompactado(limite);
            saida.append(buf, n);
        }
    } catch (...) {
        inflateEnd(&z);
        throw;
    }
    inflateEnd(&z);
    return saida;
}

namespace {

// QByteArray::toHex gives lower-case hex digits.
QString Md5(const QByteArray &dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Md5).toHex());
}

QByteArray LerArquivo(const QString &nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nome, f.errorString()));
    return f.readAll();
}

void GravarArquivo(const QString &nome, const QByteArray &dados)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file unchanged.
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, f.errorString()));
}

QByteArray LerStream(QIODevice *stream)
{
    if (!stream)
        Falhar(QStringLiteral("Nenhum fluxo de dados informado"));
    // A random-access device is rewound so its whole content is read wherever its position was; a
    // sequential one is read from where it stands.
    if (!stream->isSequential())
        stream->seek(0);
    return stream->readAll();
}

class TZLibResult : public IZLibResult
{
public:
    TZLibResult(TZLibOperationType operacao, TZLibModeType modo, TZLibAlgorithmType algoritmo,
                QByteArray bytes, QString md5Entrada, QString md5Resultado)
        : FOperation(operacao), FMode(modo), FAlgorithm(algoritmo), FBytes(std::move(bytes)),
          FMD5Input(std::move(md5Entrada)), FMD5Result(std::move(md5Resultado))
    {
    }
    TZLibModeType Mode() const override { return FMode; }
    TZLibOperationType Operation() const override { return FOperation; }
    TZLibAlgorithmType Algorithm() const override { return FAlgorithm; }
    QString MD5Input() const override { return FMD5Input; }
    QString MD5Result() const override { return FMD5Result; }
    QString ToString() const override { return ToString(QStringConverter::Utf8); }
    // Stateless decoding covers all of FBytes in one call. Bytes invalid in the encoding raise
    // with the encoding flag set and the encoding's name in the hint.
    QString ToString(QStringConverter::Encoding encoding) const override
    {
        QStringDecoder dec(encoding, QStringConverter::Flag::Stateless);
        const QString texto = dec.decode(FBytes);
        if (dec.hasError())
            throw EZLibException(FMode, FOperation, FAlgorithm,
                                 QStringLiteral("Bytes sem representação na codificação"),
                                 QStringLiteral("%1[%2]").arg(QStringLiteral("Verificar o Encoding."),
                                                              QString::fromLatin1(QStringConverter::nameForEncoding(encoding))),
                                 true);
        return texto;
    }
    QByteArray ToBytes() const override { return FBytes; }
    // The buffer is created once over FBytes and rewound on each call. The returned pointer is
    // owned by this result and is valid only while the result lives.
    QIODevice *ToStream() override
    {
        if (!FStream) {
            FStream = std::make_unique<QBuffer>(&FBytes);
            FStream->open(QIODevice::ReadOnly);
        }
        FStream->seek(0);
        return FStream.get();
    }
    void SaveToFile(const QString &FileName) const override { GravarArquivo(FileName, FBytes); }

private:
    TZLibOperationType FOperation;
    TZLibModeType FMode;
    TZLibAlgorithmType FAlgorithm;
    // The output of the operation: Base64 text after compression, raw inflated bytes after
    // decompression.
    QByteArray FBytes;
    std::unique_ptr<QBuffer> FStream;
    // MD5 hex of what the operation received, taken before any conversion this class makes.
    QString FMD5Input;
    QString FMD5Result;
};

class TZLibBase64;

// One methods object per direction and algorithm: they differ only in these three values.
class TZLibMethodsCompressionBase64 : public IZLibMethodsCompression
{
public:
    TZLibMethodsCompressionBase64(TZLibBase64 *raiz, TZLibAlgorithmType algoritmo)
        : m_raiz(raiz), m_algoritmo(algoritmo)
    {
    }
    // Changes the level of this shared methods object, so every later compression with this
    // algorithm from the same root uses it.
    std::shared_ptr<IZLibMethodsCompression> Level(TZLibCompressionLevelType level) override;
    ZLibResult Text(const QString &texto) override { return Text(texto, QStringConverter::Utf8); }
    ZLibResult Text(const QString &texto, QStringConverter::Encoding encoding) override
    {
        return Comprimir(BytesDoTexto(texto, encoding), QString());
    }
    // Always encodes as UTF-8. The file receives the Base64 text, not the compressed bytes.
    ZLibResult TextToFile(const QString &texto, const QString &FileName) override
    {
        return Comprimir(BytesDoTexto(texto, QStringConverter::Utf8), FileName);
    }
    ZLibResult FromFile(const QString &FileName) override { return Comprimir(LerArquivo(FileName), QString()); }
    ZLibResult Stream(QIODevice *stream) override { return Comprimir(LerStream(stream), QString()); }

private:
    [[noreturn]] void Erro(const QString &mensagem, const QString &dica, bool codificacao) const
    {
        throw EZLibException(TZLibModeType::Base64, TZLibOperationType::Compress, m_algoritmo,
                             mensagem, dica, codificacao);
    }

    QByteArray BytesDoTexto(const QString &texto, QStringConverter::Encoding encoding) const
    {
        QStringEncoder enc(encoding, QStringConverter::Flag::Stateless);
        const QByteArray bytes = enc.encode(texto);
        // Qt's Latin-1 encoder writes "?" for what it cannot hold without telling
        const bool foraLatin1 = encoding == QStringConverter::Latin1
                             && std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() > 0xFF; });
        if (enc.hasError() || foraLatin1)
            Erro(QStringLiteral("Caracteres sem representação na codificação"),
                 QStringLiteral("Verificar se o valor passado no parâmetro pode ser condificado."), true);
        return bytes;
    }

    // zlib and other standard failures are rethrown as EZLibException carrying this direction and
    // algorithm. The input MD5 is of the encoded bytes, and the result MD5 is of the Base64 text.
    ZLibResult Comprimir(const QByteArray &entrada, const QString &arquivo) const
    {
        const QString md5Entrada = Md5(entrada);
        QByteArray compactado;
        try {
            compactado = DeflateBytes(entrada, NivelZLib(FCompressionLevel), WindowBits(m_algoritmo));
        } catch (const ErroZLib &e) {
            Erro(e.mensagem(), QStringLiteral("Falha na compactação."), false);
        } catch (const std::exception &e) {
            Erro(QString::fromUtf8(e.what()), QStringLiteral("Erro geral."), false);
        }
        const QByteArray base64 = compactado.toBase64();
        if (!arquivo.isEmpty())
            GravarArquivo(arquivo, base64);
        return std::make_shared<TZLibResult>(TZLibOperationType::Compress, TZLibModeType::Base64,
                                             m_algoritmo, base64, md5Entrada, Md5(base64));
    }

    TZLibBase64 *m_raiz;
    TZLibAlgorithmType m_algoritmo;
    // Starts at Max, that is zlib level 9, until Level changes it.
    TZLibCompressionLevelType FCompressionLevel = TZLibCompressionLevelType::Max;
};

class TZLibMethodsDecompressionBase64 : public IZLibMethodsDecompression
{
public:
    TZLibMethodsDecompressionBase64(TZLibBase64 *raiz, TZLibAlgorithmType algoritmo)
        : m_raiz(raiz), m_algoritmo(algoritmo)
    {
    }
    std::shared_ptr<IZLibMethodsDecompression> Limite(qint64 bytes) override;

    ZLibResult Text(const QString &base64) override { return DeTexto(base64, QString()); }
    ZLibResult TextToFile(const QString &base64, const QString &FileName) override
    {
        return DeTexto(base64, FileName);
    }
    ZLibResult FromFile(const QString &FileName) override
    {
        const QByteArray dados = LerArquivo(FileName);
        return Descomprimir(dados, Md5(dados), QString());
    }
    ZLibResult Stream(QIODevice *stream) override
    {
        const QByteArray dados = LerStream(stream);
        return Descomprimir(dados, Md5(dados), QString());
    }

private:
    [[noreturn]] void Erro(const QString &mensagem, const QString &dica, bool codificacao) const
    {
        throw EZLibException(TZLibModeType::Base64, TZLibOperationType::Decompress, m_algoritmo,
                             mensagem, dica, codificacao);
    }

    ZLibResult DeTexto(const QString &base64, const QString &arquivo) const
    {
        // The MD5 is taken before line breaks are stripped, so MD5Input matches the text exactly
        // as passed.
        QByteArray ascii = base64.toUtf8();
        const QByteArray md5Entrada = ascii;
        // Removing CR and LF lets wrapped Base64 decode. Any other character outside the alphabet
        // makes the decoding fail.
        ascii.replace('\r', QByteArray()).replace('\n', QByteArray());
        const auto decodificado = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
        if (!decodificado)
            Erro(QStringLiteral("Texto Base64 inválido"),
                 QStringLiteral("Verificar se o valor passado no parâmetro está codificado para ser decoficado."), true);
        return Descomprimir(*decodificado, Md5(md5Entrada), arquivo);
    }

    ZLibResult Descomprimir(const QByteArray &dados, const QString &md5Entrada, const QString &arquivo) const
    {
        QByteArray saida;
        try {
            saida = InflateBytes(dados, WindowBits(m_algoritmo), m_limite);
        } catch (const ErroLimiteDescompactado &) {
            throw;
        } catch (const ErroZLib &e) {
            Erro(e.mensagem(),
                 QStringLiteral("Verificar se o valor passado no parâmetro para ser descompactado foi compactado "
                                "utilizando o algoritimo \"%1\".").arg(Identificador(m_algoritmo)),
                 false);
        } catch (const std::exception &e) {
            Erro(QString::fromUtf8(e.what()), QStringLiteral("Erro geral."), false);
        }
        if (!arquivo.isEmpty())
            GravarArquivo(arquivo, saida);
        return std::make_shared<TZLibResult>(TZLibOperationType::Decompress, TZLibModeType::Base64,
                                             m_algoritmo, saida, md5Entrada, Md5(saida));
    }

    TZLibBase64 *m_raiz;
    TZLibAlgorithmType m_algoritmo;
    // 0 means no limit on the inflated size until Limite sets one.
    qint64 m_limite = 0;
};

// Both methods objects are held by value, so their settings live as long as the root.
class TZLibAlgorithmCompressionBase64 : public IZLibAlgorithmCompression
{
public:
    explicit TZLibAlgorithmCompressionBase64(TZLibBase64 *raiz)
        : m_raiz(raiz), m_deflate(raiz, TZLibAlgorithmType::Deflate), m_gzip(raiz, TZLibAlgorithmType::GZip)
    {
    }
    std::shared_ptr<IZLibMethodsCompression> Deflate() override;
    std::shared_ptr<IZLibMethodsCompression> GZip() override;
    std::shared_ptr<IZLibOperation> End() override;

private:
    TZLibBase64 *m_raiz;
    TZLibMethodsCompressionBase64 m_deflate;
    TZLibMethodsCompressionBase64 m_gzip;
};

class TZLibAlgorithmDecompressionBase64 : public IZLibAlgorithmDecompression
{
public:
    explicit TZLibAlgorithmDecompressionBase64(TZLibBase64 *raiz)
        : m_raiz(raiz), m_deflate(raiz, TZLibAlgorithmType::Deflate), m_gzip(raiz, TZLibAlgorithmType::GZip)
    {
    }
    std::shared_ptr<IZLibMethodsDecompression> Deflate() override;
    std::shared_ptr<IZLibMethodsDecompression> GZip() override;
    std::shared_ptr<IZLibOperation> End() override;

private:
    TZLibBase64 *m_raiz;
    TZLibMethodsDecompressionBase64 m_deflate;
    TZLibMethodsDecompressionBase64 m_gzip;
};

// The root: every pointer handed out shares its ownership, so the graph lives while any
// part of it is held.
class TZLibBase64 : public IZLibOperation, public std::enable_shared_from_this<TZLibBase64>
{
public:
    // The parts only store this pointer during construction; they use it later to hand out shared
    // pointers.
    TZLibBase64() : m_compressao(this), m_descompressao(this) {}
    std::shared_ptr<IZLibAlgorithmCompression> Compress() override { return Parte<IZLibAlgorithmCompression>(&m_compressao); }
    std::shared_ptr<IZLibAlgorithmDecompression> Decompress() override
    {
        return Parte<IZLibAlgorithmDecompression>(&m_descompressao);
    }
    template<class I>
    std::shared_ptr<I> Parte(I *parte)
    {
        // The aliasing constructor shares the root's reference count while pointing at a member,
        // so holding any part keeps the whole graph alive. shared_from_this requires the root to
        // be owned by a shared_ptr.
        return std::shared_ptr<I>(shared_from_this(), parte);
    }

private:
    TZLibAlgorithmCompressionBase64 m_compressao;
    TZLibAlgorithmDecompressionBase64 m_descompressao;
};

std::shared_ptr<IZLibMethodsCompression> TZLibMethodsCompressionBase64::Level(TZLibCompressionLevelType level)
{
    FCompressionLevel = level;
    return m_raiz->Parte<IZLibMethodsCompression>(this);
}

// Sets the limit on this shared object, so it applies to every later decompression with this
// algorithm from the same root.
std::shared_ptr<IZLibMethodsDecompression> TZLibMethodsDecompressionBase64::Limite(qint64 bytes)
{
    m_limite = bytes;
    return m_raiz->Parte<IZLibMethodsDecompression>(this);
}

std::shared_ptr<IZLibMethodsCompression> TZLibAlgorithmCompressionBase64::Deflate()
{
    return m_raiz->Parte<IZLibMethodsCompression>(&m_deflate);
}

std::shared_ptr<IZLibMethodsCompression> TZLibAlgorithmCompressionBase64::GZip()
{
    return m_raiz->Parte<IZLibMethodsCompression>(&m_gzip);
}

// Returns the root so a chain can switch between compression and decompression.
std::shared_ptr<IZLibOperation> TZLibAlgorithmCompressionBase64::End()
{
    return m_raiz->Parte<IZLibOperation>(m_raiz);
}

std::shared_ptr<IZLibMethodsDecompression> TZLibAlgorithmDecompressionBase64::Deflate()
{
    return m_raiz->Parte<IZLibMethodsDecompression>(&m_deflate);
}

std::shared_ptr<IZLibMethodsDecompression> TZLibAlgorithmDecompressionBase64::GZip()
{
    return m_raiz->Parte<IZLibMethodsDecompression>(&m_gzip);
}

std::shared_ptr<IZLibOperation> TZLibAlgorithmDecompressionBase64::End()
{
    return m_raiz->Parte<IZLibOperation>(m_raiz);
}

} // namespace

// make_shared gives the root the shared ownership that Parte needs.
std::shared_ptr<IZLibOperation> NewZLibBase64()
{
    return std::make_shared<TZLibBase64>();
}

} // namespace vx
