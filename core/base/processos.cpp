#include "core/base/processos.h"

#include "core/base/errorlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <malloc.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The kernel keeps at most 15 characters of a process name.
constexpr int TamanhoComm = 15;

bool confere(const QString &alvo, const QString &exe, const QString &comm)
{
    if (!exe.isEmpty()) {
        if (exe.toUpper() == alvo || QFileInfo(exe).fileName().toUpper() == alvo)
            return true;
    }
    // A script started through its first line runs under the interpreter's executable, but
    // keeps its own file name as the process name.
    if (!comm.isEmpty()) {
        const QString nome = QFileInfo(alvo).fileName();
        if (nome.size() <= TamanhoComm ? comm.toUpper() == nome : comm.toUpper() == nome.left(TamanhoComm))
            return true;
    }
    return false;
}

// A process that has ended but not been reaped yet is not running any more.
bool zumbi(const QString &base)
{
    QFile f(base + QStringLiteral("/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = f.readAll();
    const qsizetype fim = stat.lastIndexOf(')');
    return fim < 0 || fim + 2 >= stat.size() || stat.at(fim + 2) == 'Z' || stat.at(fim + 2) == 'X';
}

// Only the user's own processes are ours to end (as root, every process could be).
bool doUsuario(const QString &base)
{
    QFile f(base + QStringLiteral("/status"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (!linha.startsWith("Uid:"))
            continue;
        const QList<QByteArray> campos = linha.mid(4).simplified().split(' ');
        bool ok = false;
        const uint real = campos.value(0).toUInt(&ok);
        return ok && real == uint(getuid());
    }
    return false;
}

}

bool EncerrarProcesso(const QString &NomeExe)
{
    const QString alvo = NomeExe.trimmed().toUpper();
    if (alvo.isEmpty())
        return false;
    bool resultado = false;
    const pid_t proprio = getpid();
    const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entrada : entradas) {
        bool ok = false;
        const pid_t pid = entrada.toInt(&ok);
        if (!ok || pid == proprio)
            continue;
        const QString base = QStringLiteral("/proc/") + entrada;
        if (!doUsuario(base))
            continue;
        const QString exe = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        QString comm;
        QFile f(base + QStringLiteral("/comm"));
        if (f.open(QIODevice::ReadOnly))
            comm = QString::fromLocal8Bit(f.readAll()).trimmed();
        if (!confere(alvo, exe, comm) || zumbi(base))
            continue;
        resultado = ::kill(pid, SIGKILL) == 0;
    }
    return resultado;
}

void LiberaMemoria()
{
    try {
        malloc_trim(0);
    } catch (...) {
        GravarLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("LiberaMemoria"),
                      QStringLiteral("Não foi possível liberar a memória."), true);
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void AjustarAlocador()
{
    // Fixed values also stop glibc from moving the thresholds on its own.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}
