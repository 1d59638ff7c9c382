#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QTimer;

// How a timer of the main window is armed: read once, when the window is shown.
struct TConfiguracaoTimer
{
    bool Ativo = false;
    int IntervaloMs = 0;
};

// Runs a "SELECT <flag>, <minutes> FROM repconfiguracao LIMIT 1" query. Active only when a row
// exists and the flag is true; the interval is minutes x 60,000 ms, or intervaloPadraoMs when
// the minutes are below 1 (or empty). No row, a false or empty flag, or any error: inactive.
TConfiguracaoTimer LerConfiguracaoTimer(const QSqlDatabase &db, const QString &sql, int intervaloPadraoMs);

// One tick: the timer is stopped while the routine runs and started again afterwards, also when
// the routine throws; the error text then goes to aoErro (which must not throw). A timer that
// was destroyed during the routine is left alone.
void ExecutarTick(QTimer *timer, const std::function<void()> &rotina,
                  const std::function<void(const QString &erro)> &aoErro);

// The two timers of the main window, kept in a plain object so that arming and ticks can be
// driven without a window.
class TTimersPrincipal : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervaloPadraoEmailMs = 300000;
    static constexpr int IntervaloPadraoAFDNuvemMs = 3600000;

    explicit TTimersPrincipal(QObject *parent = nullptr);

    QTimer *TimerEnvioAFDNuvem = nullptr;
    QTimer *TimerEnvioEmailComprovante = nullptr;

    // Reads both settings from repconfiguracao and arms or disarms each timer.
    void Armar(const QSqlDatabase &db);

public slots:
    void TimerEnvioEmailComprovanteTimer();
    void TimerEnvioAFDNuvemTimer();
};

// The hour-bank reminder: number of parameter sets that use the hour bank with an initial date
// older than six months. Raises on a query error.
int ContarParametrosBancoHorasVencido(const QSqlDatabase &db);
// Runs the count and shows the reminder when it is above zero; an error is logged and shown,
// never thrown.
void LembreteBancoHoras(const QSqlDatabase &db);

// The main window's caption.
QString MontarCaptionPrincipal(const QString &tituloAplicacao, int versao, const QString &usuario,
                               const QString &empresa, const QString &servidor);

// The closing steps after the user confirmed: backup settings, automatic or offered backup,
// then the per-user settings, saved in every case. backup and salvarConfiguracao may be empty.
// No row reads like a row of empty flags: both False.
struct TConfiguracaoBackup
{
    bool CopiaSegurancaAutomatica = false;
    bool NaoEfetuarCopia = false;
};
// Reads the first row of configuracao (both flags False when there is none); throws on a query error.
TConfiguracaoBackup LerConfiguracaoBackup(const QSqlDatabase &db);

// The whole closing of the main window. False when the user answered "Não": nothing else ran.
bool FecharPrincipal(const QSqlDatabase &db, const std::function<void()> &backup,
                     const std::function<void()> &salvarConfiguracao);
