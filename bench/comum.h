#pragma once
// What the benchmarks share: wall time of a step, a set-up statement that ends the program on
// failure, and peak memory.
#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// Processor time of this process (all its threads) since the last call: on a shared machine it
// says more than the wall clock (the server's time is not in it).
#include <ctime>

inline double Processador()
{
    static std::clock_t anterior = std::clock();
    const std::clock_t agora = std::clock();
    const double s = double(agora - anterior) / CLOCKS_PER_SEC;
    anterior = agora;
    return s;
}

// Processor time of the local PostgreSQL server the benchmark runs on (its postmaster and
// every process it started, those ended since included: the connections, and its own workers
// such as autovacuum) since the last call; 0 when PRX_TEST_PGHOST names no cluster folder of
// this machine. What the program waits for on its connections.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <unistd.h>

inline double ProcessadorServidor()
{
    static double anterior = 0;
    const auto campos = [](const QString &pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return QList<QByteArray>();
        const QByteArray t = f.readAll();
        // after the command's closing parenthesis: state is field 3
        return t.mid(t.lastIndexOf(')') + 2).split(' ');
    };
    QFile pidFile(qEnvironmentVariable("PRX_TEST_PGHOST") + QStringLiteral("/data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const QString postmaster = QString::fromLatin1(pidFile.readLine().trimmed());
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    // utime, stime (14, 15), and cutime, cstime (16, 17) of the postmaster: its ended children
    const QList<QByteArray> pm = campos(postmaster);
    if (pm.size() > 14)
        for (int i = 11; i <= 14; ++i)
            total += pm[i].toDouble() / tick;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        if (pid == postmaster || !pid.at(0).isDigit())
            continue;
        const QList<QByteArray> c = campos(pid);
        if (c.size() > 12 && QString::fromLatin1(c[1]) == postmaster)
            total += (c[11].toDouble() + c[12].toDouble()) / tick;
    }
    const double s = total - anterior;
    anterior = total;
    return s;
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

// The employer and schedule 1 "COMERCIAL": 08:00-12:00 13:00-17:00 from Monday to Friday (and on
// Saturday when sabado), "Fechamento" 23:59, the other days off.
inline void CadastrarEmitenteEHorario(const QSqlDatabase &db, bool sabado)
{
    Exec(db, QStringLiteral("insert into emitente (razaosocial, nomefantasia, cnpjcpf, codcidade, codregime) "
                            "select 'PADARIA PÃO QUENTE LTDA', 'PÃO QUENTE', '12.345.678/0001-95', min(codcidade), "
                            "(select min(codregime) from regimetributario) from cidade"));
    QStringList cols{QStringLiteral("codrephorario"), QStringLiteral("identificacao"), QStringLiteral("p1entrada"),
                     QStringLiteral("p1saida"), QStringLiteral("p2entrada"), QStringLiteral("p2saida")};
    QStringList vals{QStringLiteral("1"), QStringLiteral("'COMERCIAL'"), QStringLiteral("'08:00'"),
                     QStringLiteral("'12:00'"), QStringLiteral("'13:00'"), QStringLiteral("'17:00'")};
    for (const char *d : {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"}) {
        const QString dia = QString::fromLatin1(d);
        const bool trabalha = dia != QLatin1String("domingo") && (sabado || dia != QLatin1String("sabado"));
        cols << dia << dia + QStringLiteral("chcan") << dia + QStringLiteral("chn") << dia + QStringLiteral("horabasedia");
        vals << (trabalha ? QStringLiteral("true") : QStringLiteral("false"))
             << (trabalha ? QStringLiteral("'08:00'") : QStringLiteral("'00:00'")) << QStringLiteral("'00:00'")
             << QStringLiteral("'23:59'");
        if (trabalha) {
            cols << dia + QStringLiteral("ent1") << dia + QStringLiteral("sai1") << dia + QStringLiteral("ent2")
                 << dia + QStringLiteral("sai2");
            vals << QStringLiteral("'08:00'") << QStringLiteral("'12:00'") << QStringLiteral("'13:00'") << QStringLiteral("'17:00'");
        }
    }
    Exec(db, QStringLiteral("insert into rephorario (%1) values (%2)")
                 .arg(cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))));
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
