#pragma once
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
