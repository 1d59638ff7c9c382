#include "collection/legal/arquivotexto.h"

#include "core/base/datafolder.h"
#include "collection/legal/kptxtclass.h"
#include "core/base/encoding.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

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
    auto *arquivo = qobject_cast<QFileDevice *>(&destino);
    const auto falhou = [&] {
        // Qt reports a full disk as a resource error, in the system's words.
        const QString motivo = arquivo && arquivo->error() == QFileDevice::ResourceError ? MotivoFalhaSistema(ENOSPC)
                                                                                          : destino.errorString();
        throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                          .arg(arquivo ? arquivo->fileName() : QString(), motivo));
    };
    // A file that took part of a block tells no error: the rest is written again, and that
    // write, or the flush after it, fails with the cause.
    qint64 feitos = 0;
    while (feitos < bytes.size()) {
        const qint64 n = destino.write(bytes.constData() + feitos, bytes.size() - feitos);
        if (n <= 0)
            falhou();
        feitos += n;
    }
    // What the file holds in its buffer goes to the disk here, where a failure still stops the
    // file: failing only when it is closed, it would be renamed into place short (QSaveFile does
    // not see it). A flush that wrote part of the buffer tells no cause either: once more.
    if (arquivo && !arquivo->flush() && !arquivo->flush())
        falhou();
}

QString MotivoFalhaSistema(int erro)
{
    const QString sistema = QString::fromLocal8Bit(std::strerror(erro));
    if (erro == ENOSPC || erro == EDQUOT)
        return QStringLiteral("não há espaço livre no disco (%1)").arg(sistema);
    if (erro == EFBIG)
        return QStringLiteral("o arquivo passou do tamanho que o sistema permite (%1)").arg(sistema);
    return sistema;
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
