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

bool DiaEncerrado(const QDate &dia, const QDate &fimJornada, bool comecado, const QDate &hoje)
{
    return DiaEncerrado(dia, hoje) && (!comecado || !fimJornada.isValid() || DiaEncerrado(fimJornada, hoje));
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
