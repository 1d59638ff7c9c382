/*
 * Keeps a process-wide fixed today as an atomic Julian day, where 0 means none; Hoje and every
 * closing rule built on it read that value. THojeFixado saves the day fixed before it and restores
 * it when destroyed, so nested scopes unwind in order.
 */
#include "core/base/relogio.h"

#include <algorithm>
#include <atomic>

namespace {
// The fixed day as a Julian day number; 0: none.
std::atomic<qint64> g_fixado{0};
} // namespace

QDate Hoje()
{
    const qint64 j = g_fixado.load();
    return j != 0 ? QDate::fromJulianDay(j) : QDate::currentDate();
}

bool DiaEncerrado(const QDate &dia, const QDate &hoje)
{
    return dia < hoje;
}

bool JornadaEncerrada(const QDate &dia, const QDate &fimJornada, int pontos, const QDate &hoje)
{
    if (!DiaEncerrado(dia, hoje))
        return false;
    if (pontos <= 0)
        return true;
    // Example: dia the 10th, hoje the 11th, three punches: dia+1 is the 11th, not before hoje, so
    // the journey stays open until the 12th.
    if (pontos % 2 != 0 && !DiaEncerrado(dia.addDays(1), hoje))
        return false;
    return !fimJornada.isValid() || DiaEncerrado(fimJornada, hoje);
}

QDate UltimoDiaEncerrado(const QDate &d)
{
    return std::min(d, Hoje().addDays(-1));
}

void FixarHoje(const QDate &dia)
{
    g_fixado.store(dia.isValid() ? dia.toJulianDay() : 0);
}

THojeFixado::THojeFixado(const QDate &dia)
    : m_anterior(g_fixado.load() != 0 ? QDate::fromJulianDay(g_fixado.load()) : QDate())
{
    FixarHoje(dia);
}

THojeFixado::~THojeFixado()
{
    FixarHoje(m_anterior);
}
