/*
 * Gives every entity its JSON, gzip and file forms. ToJSON and Parse go through TJsonBr, and
 * ToGzip and ParseGzip wrap them with CompactarTexto and DescompactarTexto. The file methods read
 * and write that JSON in the data folder.
 */
#include "core/vx/entidade.h"

#include "core/base/datafolder.h"
#include "core/base/encoding.h"
#include "core/base/erros.h"
#include "core/vx/jsonbr.h"
#include "core/vx/rtti.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace vx {

QString TvxEntidade::ToJSON() const
{
    return TJsonBr::ObjectToJsonString(this, false);
}

QString TvxEntidade::ToGzip() const
{
    return CompactarTexto(ToJSON());
}

void TvxEntidade::Parse(const QString &psJSON)
{
    TJsonBr::JsonToObject(psJSON, this);
}

void TvxEntidade::ParseGzip(const QString &vGzip)
{
    const QString t = DescompactarTexto(vGzip);
    // Blank decompressed text is skipped, so the entity keeps its current values.
    if (!t.trimmed().isEmpty())
        Parse(t);
}

void TvxEntidade::LoadFromFile(const QString &aFileName)
{
    const QString caminho = QFileInfo(aFileName).isAbsolute() ? aFileName : CaminhoDados(aFileName);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(aFileName, f.errorString()));
    const QByteArray bytes = f.readAll();
    QString texto;
    // A byte-order mark selects UTF-16 little or big endian, and mid(2) drops the mark. Without a
    // mark, decoding is left to DeUtf8OuWindows1252.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        texto = dec.decode(bytes.mid(2));
    } else {
        texto = DeUtf8OuWindows1252(bytes);
    }
    Parse(texto);
}

QString TvxEntidade::SaveToFile(const QString &Nome) const
{
    return SaveToFile(Nome, QDateTime::currentDateTime());
}

QString TvxEntidade::SaveToFile(const QString &Nome, const QDateTime &Momento) const
{
    // A name, never a path: nothing from outside may pick the folder the file lands in.
    if (Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')))
        Falhar(QStringLiteral("O nome do arquivo não pode conter \"/\" nem \"\\\": %1").arg(Nome));
    // The moment is kept only to the minute, so two saves of one Nome within a minute name the
    // same file and the later one replaces the earlier.
    const QString arquivo = Nome + QLatin1Char('_') + Momento.toString(QStringLiteral("dd_MM_yyyy-HH_mm"))
                          + QStringLiteral(".json");
    const QString caminho = CaminhoDados(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file intact.
    QSaveFile f(caminho);
    const QByteArray dados = (ToJSON() + QStringLiteral("\r\n")).toUtf8();
    // Entity data may hold PIS, CPF and the like: for the owner's eyes only, as the rest of
    // the data folder.
    if (!AbrirGravacaoPrivada(f) || f.write(dados) != dados.size() || !f.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
    return arquivo;
}

} // namespace vx
