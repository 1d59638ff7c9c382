#pragma once
#include <QSqlDatabase>

// What the main window reads from the company database, apart from the connection's own rows.

// How a timer of the main window is armed: read once, when the window is shown.
struct TConfiguracaoTimer
{
    bool Ativo = false;
    int IntervaloMs = 0;
};

// The two automatic jobs whose settings live in repconfiguracao.
enum class TTimerPrincipal { EnvioEmailComprovante, EnvioAFDNuvem };

// The job's flag and minutes from the first row of repconfiguracao. Active only when a row
// exists and the flag is true; the interval is minutes x 60,000 ms, or intervaloPadraoMs when
// the minutes are below 1 (or empty). No row, a false or empty flag, or any error: inactive.
TConfiguracaoTimer LerConfiguracaoTimer(const QSqlDatabase &db, TTimerPrincipal timer, int intervaloPadraoMs);

// The hour-bank reminder: number of parameter sets that use the hour bank with an initial date
// older than six months. Raises on a query error.
int ContarParametrosBancoHorasVencido(const QSqlDatabase &db);
