/*
 * Reads the main window's settings from the company database: the on/off flag and interval of each
 * automatic job from repconfiguracao, and the number of hour-bank parameter sets whose initial
 * date is old enough for the reminder.
 */
#include "shell/principal/dadosprincipal.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

TConfiguracaoTimer LerConfiguracaoTimer(const QSqlDatabase &db, TTimerPrincipal timer, int intervaloPadraoMs)
{
    // The job picks the pair of columns; both queries read the same first row, in the same column
    // order.
    const QString sql =
        timer == TTimerPrincipal::EnvioEmailComprovante
            ? QStringLiteral("SELECT email_enviar_automatico, email_intervalo_minutos FROM repconfiguracao LIMIT 1")
            : QStringLiteral("SELECT afd_nuvem_enviar_automatico, afd_nuvem_intervalo_minutos FROM repconfiguracao LIMIT 1");
    TConfiguracaoTimer c;
    try {
        // A closed connection gives the inactive default without a query.
        if (!db.isOpen())
            return c;
        QSqlQuery q = ExecutarConsulta(db, sql);
        if (!q.next())
            return c;
        if (q.value(0).isNull() || !q.value(0).toBool())
            return c;
        bool ok = false;
        const qlonglong minutos = q.value(1).toLongLong(&ok);
        c.Ativo = true;
        // Intervals beyond what a timer holds are capped rather than wrapped around.
        if (!ok || minutos < 1)
            c.IntervaloMs = intervaloPadraoMs;
        else
            c.IntervaloMs = int(std::min<qlonglong>(minutos * 60000, std::numeric_limits<int>::max()));
    } catch (...) {
        // A settings table that cannot be read leaves the timer off, and the start-up quiet.
        c = TConfiguracaoTimer();
    }
    return c;
}

int ContarParametrosBancoHorasVencido(const QSqlDatabase &db)
{
    // No catch here, so a failing count reaches the caller. The six months are counted back from
    // the server's CURRENT_DATE, not the workstation's date.
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("SELECT COUNT(*) AS qtd   FROM repparametros  WHERE bancohoras_utilizabancodehoras = true    AND "
                           "bh_datbancoinicialpadrao IS NOT NULL    AND bh_datbancoinicialpadrao < (CURRENT_DATE - INTERVAL '6 months')"));
    if (!q.next())
        return 0;
    return q.value(0).toInt();
}
