/*
 * Downloads one address into a file below Pasta. NomeArquivo derives a plain file name. Baixar
 * then creates the folder, removes any old file of that name, sends a HEAD request only to
 * announce the size, and streams the body through THttpCliente while the progress callback can end
 * it. Every exit of Baixar goes through terminar, which fires OnTerminarDownload once per call.
 * HostDownload is a separate helper that reduces an address to its host.
 */
#include "shell/download.h"

#include "core/rede/httpcliente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TCDownload::TCDownload() = default;

QString TCDownload::NomeArquivo(const QString &Url)
{
    const int barra = Url.lastIndexOf(QLatin1Char('/'));
    const int interrogacao = Url.indexOf(QLatin1Char('?'));
    QString nome;
    if (interrogacao >= 0 && (barra < 0 || interrogacao < barra))
        nome = Url.mid(interrogacao + 1);
    else if (barra >= 0)
        nome = Url.mid(barra + 1);
    else
        nome = Url;
    // Only a plain name: it lands in the program's folder and nowhere else.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QLatin1Char('/'))
        || nome.contains(QLatin1Char('\\')) || nome.contains(QChar(0)))
        return QString();
    return nome;
}

QString TCDownload::HostDownload(const QString &Url)
{
    QString h = Url.trimmed();
    const int esquema = h.indexOf(QStringLiteral("://"));
    if (esquema >= 0)
        h = h.mid(esquema + 3);
    const int barra = h.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        h = h.left(barra);
    const int arroba = h.lastIndexOf(QLatin1Char('@'));
    if (arroba >= 0)
        h = h.mid(arroba + 1);
    const int doisPontos = h.indexOf(QLatin1Char(':'));
    if (doisPontos >= 0)
        h = h.left(doisPontos);
    return h.toLower();
}

QString TCDownload::Baixar(const QString &Url)
{
    // Both values are reset on each call, so a Stop or an error left over from an earlier download
    // does not affect this one.
    m_parar = false;
    Erro.clear();
    // Every exit passes through this lambda, so OnTerminarDownload fires exactly once per call. It
    // passes the file path only on success and reports the current m_parar as Cancelado.
    auto terminar = [this](bool sucesso, const QString &arquivo) {
        if (OnTerminarDownload)
            OnTerminarDownload(m_parar, sucesso, sucesso ? arquivo : QString());
        return sucesso ? arquivo : QString();
    };
    const QString nome = NomeArquivo(Url);
    if (nome.isEmpty()) {
        Erro = QStringLiteral("Endereço de download sem nome de arquivo.");
        return terminar(false, {});
    }
    QString pasta = Pasta;
    if (!PastaDownload.trimmed().isEmpty())
        pasta += QLatin1Char('/') + PastaDownload.trimmed();
    if (!QDir().mkpath(pasta)) {
        Erro = QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta);
        return terminar(false, {});
    }
    const QString alvo = QDir(pasta).filePath(nome);
    // An old file of the same name is removed before the transfer, so any file found at alvo
    // afterwards was written by this download.
    if (QFileInfo::exists(alvo) && !QFile::remove(alvo)) {
        Erro = QStringLiteral("Não foi possível apagar %1.").arg(alvo);
        return terminar(false, {});
    }

    THttpCliente http;
    http.Opcoes().Cabecalhos.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache")));
    if (ConfigurarHttp)
        ConfigurarHttp(http.Opcoes());
    // The HEAD response is used only for its Content-Length header; when that header is absent,
    // toLongLong gives 0 as TamanhoTotal.
    const TRespostaHttp cabeca = http.Enviar("HEAD", Url, {});
    if (OnIniciaDownload)
        OnIniciaDownload(nome, cabeca.Cabecalho("Content-Length").toLongLong());

    http.Opcoes().Progresso = [this, nome](const TPassoProgresso &passo) {
        // m_parar is tested both before and after the callback, so a Stop from another thread made
        // while OnRecebeDados runs still ends the transfer at this step.
        return !m_parar && OnRecebeDados(passo.Feito, passo.Total, nome) && !m_parar;
    };
    const TRespostaHttp r = http.BaixarArquivo(Url, alvo);
    if (!r.Sucesso()) {
        Erro = r.Descricao();
        return terminar(false, {});
    }
    // After a successful download, the file is left readable and writable by its owner only.
    QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return terminar(true, alvo);
}
