/*
 * Drives the main window's two periodic jobs, and a few of its show and close steps, without
 * needing the window itself. TTimersPrincipal owns two QTimers whose timeouts run the registered
 * e-mail queue and AFD cloud-sending routines through ExecutarTick, which pauses a timer for one
 * run and logs any exception instead of letting it escape the slot. Armar must be called with an
 * open database to apply the stored on/off settings and intervals; until then both timers exist
 * stopped, with their default intervals. The free functions build the caption, show the hour-bank
 * reminder and run the closing sequence.
 */
#include "shell/principal/timersprincipal.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "shell/conexao.h"
#include "shell/acoes/acoes.h"

#include <QPointer>
#include <QTimer>


namespace {

void armarTimer(QTimer *timer, const TConfiguracaoTimer &c)
{
    // An inactive setting stops the timer even if it was running; an active one sets the stored
    // interval and starts it, which also restarts a running countdown.
    if (c.Ativo) {
        timer->setInterval(c.IntervaloMs);
        timer->start();
    } else {
        timer->stop();
    }
}

} // namespace

void ExecutarTick(QTimer *timer, const std::function<void()> &rotina,
                  const std::function<void(const QString &erro)> &aoErro)
{
    QPointer<QTimer> t(timer);
    // Stopping first and starting again at the end means the next tick comes a full interval after
    // this run ends, not after it began.
    if (t)
        t->stop();
    try {
        if (rotina)
            rotina();
    } catch (...) {
        // The text is taken inside the catch block, while the current exception is still
        // available.
        const QString erro = TextoExcecaoAtual();
        // A throwing aoErro is swallowed here so that the restart below is still reached.
        try {
            if (aoErro)
                aoErro(erro);
        } catch (...) {
        }
    }
    if (t)
        t->start();
}

TTimersPrincipal::TTimersPrincipal(QObject *parent)
    : QObject(parent)
{
    TimerEnvioAFDNuvem = new QTimer(this);
    TimerEnvioAFDNuvem->setObjectName(QStringLiteral("TimerEnvioAFDNuvem"));
    // Default intervals used until Armar applies the stored ones.
    TimerEnvioAFDNuvem->setInterval(IntervaloPadraoAFDNuvemMs);
    TimerEnvioEmailComprovante = new QTimer(this);
    TimerEnvioEmailComprovante->setObjectName(QStringLiteral("TimerEnvioEmailComprovante"));
    TimerEnvioEmailComprovante->setInterval(IntervaloPadraoEmailMs);
    connect(TimerEnvioAFDNuvem, &QTimer::timeout, this, &TTimersPrincipal::TimerEnvioAFDNuvemTimer);
    connect(TimerEnvioEmailComprovante, &QTimer::timeout, this,
            &TTimersPrincipal::TimerEnvioEmailComprovanteTimer);
}

void TTimersPrincipal::Armar(const QSqlDatabase &db)
{
    armarTimer(TimerEnvioEmailComprovante,
               LerConfiguracaoTimer(db, TTimerPrincipal::EnvioEmailComprovante, IntervaloPadraoEmailMs));
    armarTimer(TimerEnvioAFDNuvem, LerConfiguracaoTimer(db, TTimerPrincipal::EnvioAFDNuvem, IntervaloPadraoAFDNuvemMs));
}

void TTimersPrincipal::TimerEnvioEmailComprovanteTimer()
{
    ExecutarTick(
        TimerEnvioEmailComprovante,
        [] {
            // The counts are filled in by the routine and not read here; when no routine is
            // registered, the tick does nothing but re-arm the timer.
            if (auto processar = Acoes::Obter<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome)) {
                int enviados = 0, erros = 0;
                processar(enviados, erros);
            }
        },
        [](const QString &erro) {
            GravarLogErro(QStringLiteral("Principal"), QStringLiteral("repafdregistro3"),
                          QStringLiteral("TimerEnvioEmailComprovanteTimer"), erro, true, false);
        });
}

void TTimersPrincipal::TimerEnvioAFDNuvemTimer()
{
    ExecutarTick(
        TimerEnvioAFDNuvem,
        [] {
            if (auto enviar = Acoes::Obter<Acoes::EnviarAFDNuvemAutomatico>(Acoes::EnviarAFDNuvemAutomaticoNome)) {
                int enviados = 0, erros = 0;
                enviar(enviados, erros);
            }
        },
        [](const QString &erro) {
            GravarLogErro(QStringLiteral("Principal"), QStringLiteral("rep"), QStringLiteral("TimerEnvioAFDNuvemTimer"),
                          erro, false, false);
        });
}

void LembreteBancoHoras(const QSqlDatabase &db)
{
    guarded(QStringLiteral("Principal"), QStringLiteral("repparametros"), QStringLiteral("FormShow"), [&] {
        if (ContarParametrosBancoHorasVencido(db) > 0)
            MostrarAlerta(QStringLiteral("ATENÇÁO - Período Para Acertar Banco de Horas Atingido, Caso você utilize "
                                         "banco de horas faça os ajustes!"),
                          TAPressioneESC);
    });
}

QString MontarCaptionPrincipal(const QString &tituloAplicacao, int versao, const QString &usuario,
                               const QString &empresa, const QString &servidor)
{
    // For example, title "Ponto", version 12, user "admin", company "Matriz" and server "srv" give
    // "Ponto - Versão: 12 - Usuário: admin - Empresa: Matriz - IP: srv".
    return tituloAplicacao + QStringLiteral(" - Versão: ") + QString::number(versao) + QStringLiteral(" - Usuário: ")
           + usuario + QStringLiteral(" - Empresa: ") + empresa + QStringLiteral(" - IP: ") + servidor;
}

bool FecharPrincipal(const QSqlDatabase &db, const std::function<void()> &backup,
                     const std::function<void()> &salvarConfiguracao)
{
    if (!MostrarAlerta(QStringLiteral("Você deseja fechar o Programa?"), TASimNao))
        return false;
    // The user asked to leave: a failing backup step is reported, and the program still closes.
    guarded(QStringLiteral("Principal"), QStringLiteral("configuracao"), QStringLiteral("FormClose"), [&] {
        // CopiaSegurancaAutomatica is tested first, so with both flags set the backup runs without
        // asking.
        const TConfiguracaoBackup c = TDMConexao::LerConfiguracaoBackup(db);
        if (c.CopiaSegurancaAutomatica) {
            if (backup)
                backup();
        } else if (!c.NaoEfetuarCopia) {
            // The question is asked even when backup is empty; a "Sim" then does nothing.
            if (MostrarAlerta(QStringLiteral("Deseja realizar uma cópia de segurança antes de finalizar o programa ?"),
                              TASimNao)
                && backup)
                backup();
        }
    });
    // Kept in its own guarded call, outside the backup's, so that a failing backup step does not
    // skip the saving.
    if (salvarConfiguracao)
        guarded(QStringLiteral("Principal"), QStringLiteral("configuracaoformulario"), QStringLiteral("FormClose"),
                salvarConfiguracao, false);
    // True even when the backup or the saving failed, since both failures are caught above.
    return true;
}
