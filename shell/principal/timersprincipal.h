#pragma once
#include "shell/principal/dadosprincipal.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QTimer;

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

// Runs the hour-bank count (ContarParametrosBancoHorasVencido) and shows the reminder when it
// is above zero; an error is logged and shown, never thrown.
void LembreteBancoHoras(const QSqlDatabase &db);

// The main window's caption.
QString MontarCaptionPrincipal(const QString &tituloAplicacao, int versao, const QString &usuario,
                               const QString &empresa, const QString &servidor);

// The whole closing of the main window: the question, then the backup settings (TDMConexao's
// TabConfiguracaoBackup), the automatic or offered backup, and the per-user settings, saved in
// every case. backup and salvarConfiguracao may be empty. False when the user answered "Não":
// nothing else ran.
bool FecharPrincipal(const QSqlDatabase &db, const std::function<void()> &backup,
                     const std::function<void()> &salvarConfiguracao);
