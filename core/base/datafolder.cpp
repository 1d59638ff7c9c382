#include "core/base/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

constexpr QFileDevice::Permissions kArquivoPrivado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPastaPrivada = kArquivoPrivado | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPastaDados = kPastaPrivada | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// mkdir gives at most the mode asked for (umask can only take bits away), so the folder is
// never wider than `modo` while it is being set exactly.
bool criarPasta(const QString &pasta, QFileDevice::Permissions modo)
{
    if (QFileInfo(pasta).isDir())
        return true;
    QDir().mkpath(QFileInfo(pasta).absolutePath());
    if (!QDir().mkdir(pasta, modo) && !QFileInfo(pasta).isDir())
        return false;
    QFile::setPermissions(pasta, modo);
    return true;
}

bool pastaGravavel(const QString &pasta)
{
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return false;
    // QFileInfo::isWritable does not see every case (read-only mounts); try for real.
    QTemporaryFile teste(pasta + QStringLiteral("/.prx-teste-XXXXXX"));
    return teste.open();
}

}

QString PastaDados()
{
    const QByteArray env = qgetenv("PRONTIVEX_HOME");
    QString pasta;
    if (!env.isEmpty()) {
        pasta = QString::fromLocal8Bit(env);
    } else {
        const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (pastaGravavel(exe))
            pasta = exe;
        else
            pasta = QDir::homePath() + QStringLiteral("/.local/share/ProntivexREP");
    }
    pasta = QDir::cleanPath(QDir(pasta).absolutePath());
    criarPasta(pasta, kPastaDados);
    return pasta;
}

QString CaminhoDados(const QString &relativo)
{
    return QDir::cleanPath(PastaDados() + QLatin1Char('/') + relativo);
}

QString NomeExecutavel()
{
    QString nome;
    if (QCoreApplication::instance())
        nome = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return nome.isEmpty() ? QStringLiteral("prontivexrep") : nome;
}

QString CriarPastaPrivada(const QString &relativo)
{
    // Every missing level below the data folder is private too, not only the last one; the
    // data folder itself is never narrowed (it must stay passable).
    const QStringList niveis = relativo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (niveis.isEmpty() || niveis.contains(QStringLiteral("..")) || niveis.contains(QStringLiteral(".")))
        return QString();
    QString pasta = PastaDados();
    for (const QString &nivel : niveis) {
        pasta += QLatin1Char('/') + nivel;
        if (!criarPasta(pasta, kPastaPrivada))
            return QString();
    }
    QFile::setPermissions(pasta, kPastaPrivada);
    return QDir::cleanPath(pasta);
}

bool AbrirArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo)
{
    if (arquivo.exists())
        arquivo.setPermissions(kArquivoPrivado);
    return arquivo.open(modo, kArquivoPrivado);
}

bool AbrirGravacaoPrivada(QSaveFile &arquivo)
{
    arquivo.setDirectWriteFallback(false);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (!arquivo.setPermissions(kArquivoPrivado)) {
        arquivo.cancelWriting();
        return false;
    }
    return true;
}
