#include "shell/principal/timersprincipal.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "shell/framework/acoes.h"

#include "core/base/erros.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

void armarTimer(QTimer *timer, const TConfiguracaoTimer &c)
{
    if (c.Ativo) {
        timer->setInterval(c.IntervaloMs);
        timer->start();
    } else {
        timer->stop();
    }
}

} // namespace

TConfiguracaoTimer LerConfiguracaoTimer(const QSqlDatabase &db, const QString &sql, int intervaloPadraoMs)
{
    TConfiguracaoTimer c;
    try {
        if (!db.isOpen())
            return c;
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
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
        c = TConfiguracaoTimer();
    }
    return c;
}

void ExecutarTick(QTimer *timer, const std::function<void()> &rotina,
                  const std::function<void(const QString &erro)> &aoErro)
{
    QPointer<QTimer> t(timer);
    if (t)
        t->stop();
    try {
        if (rotina)
            rotina();
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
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
               LerConfiguracaoTimer(
                   db, QStringLiteral("SELECT email_enviar_automatico, email_intervalo_minutos FROM repconfiguracao LIMIT 1"),
                   IntervaloPadraoEmailMs));
    armarTimer(TimerEnvioAFDNuvem,
               LerConfiguracaoTimer(
                   db,
                   QStringLiteral("SELECT afd_nuvem_enviar_automatico, afd_nuvem_intervalo_minutos FROM repconfiguracao LIMIT 1"),
                   IntervaloPadraoAFDNuvemMs));
}

void TTimersPrincipal::TimerEnvioEmailComprovanteTimer()
{
    ExecutarTick(
        TimerEnvioEmailComprovante,
        [] {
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

int ContarParametrosBancoHorasVencido(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT COUNT(*) AS qtd   FROM repparametros  WHERE bancohoras_utilizabancodehoras = true    AND "
            "bh_datbancoinicialpadrao IS NOT NULL    AND bh_datbancoinicialpadrao < (CURRENT_DATE - INTERVAL '6 months')")))
        Falhar(q.lastError().text());
    if (!q.next())
        return 0;
    return q.value(0).toInt();
}

void LembreteBancoHoras(const QSqlDatabase &db)
{
    try {
        if (ContarParametrosBancoHorasVencido(db) > 0)
            MostrarAlerta(QStringLiteral("ATENÇÁO - Período Para Acertar Banco de Horas Atingido, Caso você utilize "
                                         "banco de horas faça os ajustes!"),
                          TAPressioneESC);
    } catch (...) {
        GravarLogErro(QStringLiteral("Principal"), QStringLiteral("repparametros"), QStringLiteral("FormShow"),
                      TextoExcecaoAtual(), true, false);
    }
}

QString MontarCaptionPrincipal(const QString &tituloAplicacao, int versao, const QString &usuario,
                               const QString &empresa, const QString &servidor)
{
    return tituloAplicacao + QStringLiteral(" - Versão: ") + QString::number(versao) + QStringLiteral(" - Usuário: ")
           + usuario + QStringLiteral(" - Empresa: ") + empresa + QStringLiteral(" - IP: ") + servidor;
}

TConfiguracaoBackup LerConfiguracaoBackup(const QSqlDatabase &db)
{
    TConfiguracaoBackup c;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select copiasegurancaautomatica, naoefetuarcopia from configuracao "
                               "order by codconfiguracao limit 1")))
        Falhar(q.lastError().text());
    if (q.next()) {
        // An empty flag reads as False, as a Boolean field does.
        c.CopiaSegurancaAutomatica = q.value(0).toBool();
        c.NaoEfetuarCopia = q.value(1).toBool();
    }
    return c;
}

bool FecharPrincipal(const QSqlDatabase &db, const std::function<void()> &backup,
                     const std::function<void()> &salvarConfiguracao)
{
    if (!MostrarAlerta(QStringLiteral("Você deseja fechar o Programa?"), TASimNao))
        return false;
    try {
        const TConfiguracaoBackup c = LerConfiguracaoBackup(db);
        if (c.CopiaSegurancaAutomatica) {
            if (backup)
                backup();
        } else if (!c.NaoEfetuarCopia) {
            if (MostrarAlerta(QStringLiteral("Deseja realizar uma cópia de segurança antes de finalizar o programa ?"),
                              TASimNao)
                && backup)
                backup();
        }
    } catch (...) {
        // The user asked to leave: a failing backup step is reported, and the program still closes.
        GravarLogErro(QStringLiteral("Principal"), QStringLiteral("configuracao"), QStringLiteral("FormClose"),
                      TextoExcecaoAtual(), true, false);
    }
    try {
        if (salvarConfiguracao)
            salvarConfiguracao();
    } catch (...) {
        GravarLogErro(QStringLiteral("Principal"), QStringLiteral("configuracaoformulario"), QStringLiteral("FormClose"),
                      TextoExcecaoAtual(), false, false);
    }
    return true;
}
