/*
 * Loads the biometric reader's shared library at run time from the path set in padroes.ini,
 * resolves its 26 entry points into a table of function pointers, and exposes each one as a CIDBio
 * method. Every method except Terminate first calls lib(), which loads the library on first use
 * and throws ECIDBioIndisponivel with the reason when that fails. The library handle and the table
 * live in one function-local static that all calls share. Texts and images the library allocates
 * are copied into Qt types and then released through the library's own free routines by small
 * guard objects; texts going in are converted to Windows-1252.
 */
#include "devices/biometria/cidbio.h"

#include "core/base/encoding.h"
#include "core/base/padroes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <array>
#include <cstring>

namespace {

using FnVazia = int (*)();
using FnMensagem = int (*)(int, char **);
using FnCapturaTemplate = int (*)(char **, unsigned char **, int *, int *, int *);
using FnCompara = int (*)(const char *, const char *, int *);
using FnImagem = int (*)(unsigned char **, int *, int *);
using FnId = int (*)(qint64);
using FnIdentifica = int (*)(qint64 *, int *, int *);
using FnCapturaCompara = int (*)(qint64, int *, int *);
using FnExtrai = int (*)(int, int, const unsigned char *, char **, int);
using FnFunde = int (*)(const char *, const char *, const char *, char **);
using FnComparaId = int (*)(qint64, const char *, int *);
using FnIds = int (*)(qint64 **, int *);
using FnLeTemplate = int (*)(qint64, char **);
using FnGravaTemplate = int (*)(qint64, const char *);
using FnDefineParametro = int (*)(int, const char *);
using FnLeParametro = int (*)(int, char **);
using FnInfo = int (*)(char **, char **, char **);
using FnTexto = int (*)(const char *);
using FnLiberaTexto = void (*)(char *);
using FnLiberaBytes = void (*)(unsigned char *);
using FnLiberaIds = void (*)(qint64 *);

// The field order must match kNomes, because carregar copies the resolved addresses in by
// position: reordering one without the other binds a name to a pointer of the wrong signature.
struct Funcoes {
    FnVazia Init;
    FnVazia Terminate;
    FnMensagem GetErrorMessage;
    FnCapturaTemplate CaptureImageAndTemplate;
    FnCompara MatchTemplates;
    FnImagem CaptureImage;
    FnImagem CheckFingerprint;
    FnId CaptureAndEnroll;
    FnIdentifica CaptureAndIdentify;
    FnCapturaCompara CaptureAndMatch;
    FnVazia CancelCapture;
    FnExtrai ExtractTemplateFromImage;
    FnFunde MergeTemplates;
    FnComparaId MatchTemplateByID;
    FnIds GetTemplateIDs;
    FnLeTemplate GetTemplate;
    FnGravaTemplate SaveTemplate;
    FnId DeleteTemplate;
    FnVazia DeleteAllTemplates;
    FnDefineParametro SetParameter;
    FnLeParametro GetParameter;
    FnInfo GetDeviceInfo;
    FnTexto UpdateFirmware;
    FnLiberaTexto FreeString;
    FnLiberaBytes FreeByteArray;
    FnLiberaIds FreeIDArray;
};

// The 26 entry points, in the order of Funcoes.
constexpr std::array<const char *, 26> kNomes = {
    "CIDBIO_Init", "CIDBIO_Terminate", "CIDBIO_GetErrorMessage", "CIDBIO_CaptureImageAndTemplate",
    "CIDBIO_MatchTemplates", "CIDBIO_CaptureImage", "CIDBIO_CheckFingerprint", "CIDBIO_CaptureAndEnroll",
    "CIDBIO_CaptureAndIdentify", "CIDBIO_CaptureAndMatch", "CIDBIO_CancelCapture",
    "CIDBIO_ExtractTemplateFromImage", "CIDBIO_MergeTemplates", "CIDBIO_MatchTemplateByID",
    "CIDBIO_GetTemplateIDs", "CIDBIO_GetTemplate", "CIDBIO_SaveTemplate", "CIDBIO_DeleteTemplate",
    "CIDBIO_DeleteAllTemplates", "CIDBIO_SetParameter", "CIDBIO_GetParameter", "CIDBIO_GetDeviceInfo",
    "CIDBIO_UpdateFirmware", "CIDBIO_FreeString", "CIDBIO_FreeByteArray", "CIDBIO_FreeIDArray"};
// Keeps the table and the name list the same length, so adding or removing a field without its
// name stops the build; on a 64-bit target that is 26 × 8 = 208 bytes.
static_assert(sizeof(Funcoes) == kNomes.size() * sizeof(void *));

// pronta becomes true only after all names resolved; until then f stays zeroed.
struct Biblioteca {
    QLibrary biblioteca;
    bool pronta = false;
    Funcoes f{};
};

Biblioteca &bib()
{
    // Built on the first call and kept until the program exits, so the library stays loaded once
    // it has loaded.
    static Biblioteca b;
    return b;
}

// Loads the library when it is not loaded yet; an empty text when it is ready, else why not.
QString carregar()
{
    Biblioteca &b = bib();
    if (b.pronta)
        return QString();
    // The checks run before any load attempt: no path, a relative path or a missing file each
    // return a message. When the path is empty, nome falls back to "libcidbio.so", which appears
    // only in that message.
    const QString caminho = Padrao(QStringLiteral("bibliotecas/cidbio"));
    const QString nome = caminho.isEmpty() ? QStringLiteral("libcidbio.so") : QFileInfo(caminho).fileName();
    const QString naoCarregou = QStringLiteral("Não foi possível carregar a biblioteca do leitor biométrico %1: %2");
    if (caminho.isEmpty())
        return naoCarregou.arg(nome, QStringLiteral("caminho não configurado ([bibliotecas] cidbio em padroes.ini)"));
    if (!QDir::isAbsolutePath(caminho))
        return naoCarregou.arg(nome, QStringLiteral("o caminho configurado não é absoluto (%1)").arg(caminho));
    if (!QFileInfo(caminho).isFile())
        return naoCarregou.arg(nome, QStringLiteral("arquivo %1 não encontrado").arg(caminho));
    b.biblioteca.setFileName(caminho);
    if (!b.biblioteca.load())
        return naoCarregou.arg(nome, b.biblioteca.errorString());

    std::array<QFunctionPointer, kNomes.size()> enderecos{};
    for (size_t i = 0; i < kNomes.size(); ++i) {
        enderecos[i] = b.biblioteca.resolve(kNomes[i]);
        // A missing symbol unloads the library and leaves pronta false, so the next call retries
        // the whole load from the start.
        if (!enderecos[i]) {
            b.biblioteca.unload();
            return QStringLiteral("A biblioteca do leitor biométrico %1 foi carregada, mas não exporta \"%2\".")
                .arg(nome, QLatin1String(kNomes[i]));
        }
    }
    // Copies the addresses into the struct by position; the size assertion above guarantees the
    // array and the struct have the same length.
    std::memcpy(&b.f, enderecos.data(), sizeof b.f);
    b.pronta = true;
    return QString();
}

// Callers get the table only when the library is ready; otherwise the load failure reaches them as
// an exception.
const Funcoes &lib()
{
    const QString erro = carregar();
    if (!erro.isEmpty())
        throw ECIDBioIndisponivel(erro);
    return bib().f;
}

// The returned QByteArray is a temporary that lives until the end of the full expression, so its
// constData stays valid for the library call it is passed to.
QByteArray ansi(const QString &texto)
{
    return ParaWindows1252(texto);
}

// Out text: what the library set, copied and handed back; empty when it set nothing.
class TextoSaida
{
public:
    explicit TextoSaida(const Funcoes &f) : m_f(f) {}
    // Frees through the library's own FreeString, so the memory goes back to the allocator that
    // produced it; this runs on every exit from the caller's scope, including exceptions.
    ~TextoSaida()
    {
        if (m_ptr)
            m_f.FreeString(m_ptr);
    }
    char **endereco() { return &m_ptr; }
    // Copies the text before the destructor frees it; a null pointer yields an empty QString.
    QString texto() const { return m_ptr ? DeWindows1252(QByteArray(m_ptr)) : QString(); }

private:
    // Refers to the static table, which outlives every guard.
    const Funcoes &m_f;
    char *m_ptr = nullptr;
};

class ImagemSaida
{
public:
    explicit ImagemSaida(const Funcoes &f) : m_f(f) {}
    ~ImagemSaida()
    {
        if (m_ptr)
            m_f.FreeByteArray(m_ptr);
    }
    unsigned char **endereco() { return &m_ptr; }
    // Copies largura × altura bytes, one byte per pixel; for example 256 × 288 gives 73728 bytes.
    // The qsizetype cast keeps the product from overflowing int, and a null pointer or a
    // non-positive dimension yields an empty array.
    ByteArray bytes(int largura, int altura) const
    {
        if (!m_ptr || largura <= 0 || altura <= 0)
            return ByteArray();
        return ByteArray(reinterpret_cast<const char *>(m_ptr), qsizetype(largura) * altura);
    }

private:
    const Funcoes &m_f;
    unsigned char *m_ptr = nullptr;
};

// Shared by CaptureImage and CheckFingerprint through a pointer to member, since both entry points
// have the FnImagem signature.
int imagem(FnImagem Funcoes::*chamada, ByteArray &imageBuf, int &width, int &height)
{
    imageBuf.clear();
    const Funcoes &f = lib();
    ImagemSaida img(f);
    const int r = (f.*chamada)(img.endereco(), &width, &height);
    // The image is copied whatever r reports, using the width and height the library wrote back.
    imageBuf = img.bytes(width, height);
    return r;
}

}

int CIDBio::Init()
{
    return lib().Init();
}

int CIDBio::Terminate()
{
    // Never loads: there is nothing to close when the opening call could not reach the library.
    if (!bib().pronta)
        return -1;
    // pronta was true, so the table is read directly without going through lib().
    return bib().f.Terminate();
}

int CIDBio::GetErrorMessage(qint8 code, QString &message)
{
    message.clear();
    const Funcoes &f = lib();
    TextoSaida m(f);
    const int r = f.GetErrorMessage(int(code), m.endereco());
    // The text is taken only when the code, read as a signed 8-bit value, is non-negative; for
    // example r = -2 leaves message empty.
    if (qint8(r) >= 0)
        message = m.texto();
    return r;
}

int CIDBio::CaptureImageAndTemplate(QString &t, ByteArray &imageBuf, int &width, int &height, int &quality)
{
    // The outputs are cleared before lib(), so a failed load leaves them empty.
    t.clear();
    imageBuf.clear();
    const Funcoes &f = lib();
    TextoSaida tpl(f);
    ImagemSaida img(f);
    const int r = f.CaptureImageAndTemplate(tpl.endereco(), img.endereco(), &width, &height, &quality);
    t = tpl.texto();
    imageBuf = img.bytes(width, height);
    return r;
}

int CIDBio::MatchTemplates(const QString &t1, const QString &t2, int &score)
{
    const Funcoes &f = lib();
    // Each ansi() temporary stays alive until MatchTemplates returns.
    return f.MatchTemplates(ansi(t1).constData(), ansi(t2).constData(), &score);
}

int CIDBio::CaptureImage(ByteArray &imageBuf, int &width, int &height)
{
    return imagem(&Funcoes::CaptureImage, imageBuf, width, height);
}

int CIDBio::CheckFingerprint(ByteArray &imageBuf, int &width, int &height)
{
    return imagem(&Funcoes::CheckFingerprint, imageBuf, width, height);
}

int CIDBio::CaptureAndEnroll(qint64 id)
{
    return lib().CaptureAndEnroll(id);
}

int CIDBio::CaptureAndIdentify(qint64 &id, int &score, int &quality)
{
    return lib().CaptureAndIdentify(&id, &score, &quality);
}

int CIDBio::CaptureAndMatch(qint64 id, int &score, int &quality)
{
    return lib().CaptureAndMatch(id, &score, &quality);
}

int CIDBio::CancelCapture()
{
    return lib().CancelCapture();
}

int CIDBio::ExtractTemplateFromImage(int width, int height, const ByteArray &imageBuf, QString &t, int quality)
{
    t.clear();
    const Funcoes &f = lib();
    TextoSaida tpl(f);
    const int r = f.ExtractTemplateFromImage(width, height, reinterpret_cast<const unsigned char *>(imageBuf.constData()),
                                             tpl.endereco(), quality);
    t = tpl.texto();
    return r;
}

int CIDBio::MergeTemplates(const QString &t1, const QString &t2, const QString &t3, QString &tResult)
{
    tResult.clear();
    const Funcoes &f = lib();
    TextoSaida res(f);
    const int r = f.MergeTemplates(ansi(t1).constData(), ansi(t2).constData(), ansi(t3).constData(), res.endereco());
    tResult = res.texto();
    return r;
}

int CIDBio::MatchTemplateByID(qint64 id, const QString &t, int &score)
{
    const Funcoes &f = lib();
    return f.MatchTemplateByID(id, ansi(t).constData(), &score);
}

int CIDBio::GetTemplateIDs(Int64Array &ids)
{
    ids.clear();
    const Funcoes &f = lib();
    qint64 *lista = nullptr;
    int quantos = 0;
    const int r = f.GetTemplateIDs(&lista, &quantos);
    // A null list leaves ids empty whatever quantos says; otherwise quantos entries are copied
    // before the list goes back to FreeIDArray.
    if (lista) {
        for (int i = 0; i < quantos; ++i)
            ids.append(lista[i]);
        f.FreeIDArray(lista);
    }
    return r;
}

int CIDBio::GetTemplate(qint64 id, QString &t)
{
    t.clear();
    const Funcoes &f = lib();
    TextoSaida tpl(f);
    const int r = f.GetTemplate(id, tpl.endereco());
    t = tpl.texto();
    return r;
}

int CIDBio::SaveTemplate(qint64 id, const QString &t)
{
    const Funcoes &f = lib();
    return f.SaveTemplate(id, ansi(t).constData());
}

int CIDBio::DeleteTemplate(qint64 id)
{
    return lib().DeleteTemplate(id);
}

int CIDBio::DeleteAllTemplates()
{
    return lib().DeleteAllTemplates();
}

int CIDBio::SetParameter(quint8 config, const QString &value)
{
    const Funcoes &f = lib();
    return f.SetParameter(int(config), ansi(value).constData());
}

int CIDBio::GetParameter(quint8 config, QString &value)
{
    value.clear();
    const Funcoes &f = lib();
    TextoSaida v(f);
    const int r = f.GetParameter(int(config), v.endereco());
    value = v.texto();
    return r;
}

int CIDBio::GetDeviceInfo(QString &first, QString &second, QString &third)
{
    first.clear();
    second.clear();
    third.clear();
    const Funcoes &f = lib();
    // Each guard frees its own string, including those set before a later one failed.
    TextoSaida a(f), b(f), c(f);
    const int r = f.GetDeviceInfo(a.endereco(), b.endereco(), c.endereco());
    first = a.texto();
    second = b.texto();
    third = c.texto();
    return r;
}

int CIDBio::UpdateFirmware(const QString &filePath)
{
    const Funcoes &f = lib();
    // A path for the local file system, not a Windows-1252 text.
    return f.UpdateFirmware(QFile::encodeName(filePath).constData());
}
