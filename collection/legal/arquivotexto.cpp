#include "collection/legal/arquivotexto.h"

#include "core/base/datafolder.h"
#include "collection/legal/kptxtclass.h"
#include "core/base/encoding.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString DecodificarTextoLegal(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto enc = bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        QStringDecoder dec(enc, QStringDecoder::Flag::Stateless);
        return dec(bytes.mid(2));
    }
    return DeUtf8OuWindows1252(bytes);
}

QStringList DividirLinhas(const QString &texto)
{
    QStringList linhas;
    linhas.reserve(int(texto.size() / 32) + 1);
    const QChar *dados = texto.constData();
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = dados[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        linhas.append(QString(dados + inicio, i - inicio));
        if (c == u'\r' && i + 1 < n && dados[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(QString(dados + inicio, n - inicio));
    return linhas;
}

QStringList LerLinhasArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EKpErro(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EKpErro(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    return DividirLinhas(DecodificarTextoLegal(bytes));
}

void GravarArquivoCompleto(const QString &arquivo, const QByteArray &conteudo)
{
    GravarArquivoCompleto(arquivo, [&](QIODevice &destino) { EscreverTudo(destino, conteudo); });
}

void EscreverTudo(QIODevice &destino, const QByteArray &bytes)
{
    if (destino.write(bytes) == bytes.size())
        return;
    const auto *arquivo = qobject_cast<const QFileDevice *>(&destino);
    throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                      .arg(arquivo ? arquivo->fileName() : QString(), destino.errorString()));
}

void GravarArquivoCompleto(const QString &arquivo, const std::function<void(QIODevice &destino)> &escrever)
{
    // Legal files hold PIS and CPF: owner-only from the first byte.
    QSaveFile f(arquivo);
    if (!AbrirGravacaoPrivada(f))
        throw EKpErro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    // A failure of escrever leaves the temporary file uncommitted: QSaveFile drops it.
    escrever(f);
    // A write that failed is remembered by the file: commit refuses then.
    if (!f.commit()) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, motivo));
    }
}

QString JuntarCaminho(const QString &pasta, const QString &nome)
{
    if (pasta.isEmpty() || pasta.endsWith(u'/'))
        return pasta + nome;
    return pasta + u'/' + nome;
}
