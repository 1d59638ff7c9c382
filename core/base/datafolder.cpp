#include "core/base/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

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
    QDir().mkpath(pasta);
    return QDir::cleanPath(QDir(pasta).absolutePath());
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
