#pragma once
// What the benchmarks share: wall time of a step, a set-up statement that ends the program on
// failure, and peak memory.
#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlDatabase>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

inline double Segundos(const std::function<void()> &fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The middle value (the mean of the two middle ones for an even count).
#include <QList>
#include <algorithm>

inline double Mediana(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A set-up statement run as it stands (DDL, ANALYZE); the benchmark cannot go on without it.
inline void Exec(const QSqlDatabase &db, const QString &sql)
{
    try {
        ExecutarComando(db, sql);
    } catch (const ErroPrx &e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(e.mensagem()));
        std::exit(1);
    }
}

// The benchmarks' peak memory: resident memory at its highest since the last call, in MB
// (Linux: VmHWM of /proc/self/status, reset through clear_refs so each step reads its own).
#include <QByteArray>
#include <QFile>

inline double PicoMemoriaMb()
{
    QFile st(QStringLiteral("/proc/self/status"));
    double mb = 0;
    if (st.open(QIODevice::ReadOnly))
        for (const QByteArray &l : st.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                mb = l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return mb;
}

// Runs one psql command on the test database (its output thrown away) and returns the wall
// time in seconds; the benchmark cannot go on when psql fails.
#include <QElapsedTimer>
#include <QProcess>

inline double SegundosPsql(const QString &host, int porta, const QString &usuario, const QString &banco,
                           const QString &comando)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("psql"), {QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(porta),
                                     QStringLiteral("-U"), usuario, QStringLiteral("-d"), banco, QStringLiteral("-q"),
                                     QStringLiteral("-c"), comando});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "psql falhou\n");
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}
