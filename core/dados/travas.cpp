#include "core/dados/travas.h"

#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

const QString kContextoTrava = QStringLiteral("Erro ao aguardar a vez nesta base de dados");
// Between two tries of a lock another session holds.
constexpr qint64 kIntervaloTentativaMs = 20;

QVariant valor(ChaveTrava chave)
{
    return QVariant::fromValue(static_cast<qint64>(chave));
}

} // namespace

void TravarTransacao(const QSqlDatabase &db, ChaveTrava chave)
{
    ExecutarConsulta(db, QStringLiteral("select pg_advisory_xact_lock(cast(? as bigint))"), {valor(chave)}, kContextoTrava);
}

namespace {

const QString kTravaDupla = QStringLiteral("select pg_advisory_xact_lock(cast(? as integer), cast(? as integer))");

int chaveDupla(ChaveTrava chave)
{
    const qint64 c = static_cast<qint64>(chave);
    if (c < std::numeric_limits<int>::min() || c > std::numeric_limits<int>::max())
        Falhar(QStringLiteral("Chave de trava fora da faixa: %1").arg(c));
    return static_cast<int>(c);
}

} // namespace

void TravarTransacao(const QSqlDatabase &db, ChaveTrava chave, int codigo)
{
    ExecutarConsulta(db, kTravaDupla, {chaveDupla(chave), codigo}, kContextoTrava);
}

TravaPreparada::TravaPreparada(const QSqlDatabase &db, ChaveTrava chave)
    : m_q(db)
    , m_chave(chaveDupla(chave))
{
    // The function scan hands the codes over in the array's order, and each row's lock is
    // taken as its row is made.
    PrepararConsulta(m_q, QStringLiteral("select pg_advisory_xact_lock(cast(? as integer), c) "
                                         "from unnest(cast(? as integer[])) as c"),
                     kContextoTrava);
}

void TravaPreparada::Travar(QList<int> codigos)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    m_q.addBindValue(m_chave);
    m_q.addBindValue(ArrayCodigos(codigos));
    ExecutarConsulta(m_q, kContextoTrava);
    m_q.finish();
}

TravaSessao::TravaSessao(const QSqlDatabase &db, ChaveTrava chave, Modo modo)
    : m_db(db)
    , m_chave(chave)
    , m_compartilhada(modo == Compartilhada)
{
    if (modo != Tentar) {
        ExecutarConsulta(m_db,
                         m_compartilhada ? QStringLiteral("select pg_advisory_lock_shared(cast(? as bigint))")
                                         : QStringLiteral("select pg_advisory_lock(cast(? as bigint))"),
                         {valor(chave)}, kContextoTrava);
        m_obtida = true;
        return;
    }
    QSqlQuery q = ExecutarConsulta(m_db, QStringLiteral("select pg_try_advisory_lock(cast(? as bigint))"),
                                   {valor(chave)}, kContextoTrava);
    m_obtida = q.next() && q.value(0).toBool();
}

TravaSessao::TravaSessao(const QSqlDatabase &db, ChaveTrava chave, int esperaMs)
    : m_db(db)
    , m_chave(chave)
{
    // Tried again in short steps rather than waited for under a lock_timeout: every wait cut
    // short by the server is an ERROR line in its log, which an administrator reads as a fault.
    const QDeadlineTimer prazo(qMax(1, esperaMs));
    QSqlQuery q(m_db);
    PrepararConsulta(q, QStringLiteral("select pg_try_advisory_lock(cast(? as bigint))"), kContextoTrava);
    for (;;) {
        q.addBindValue(valor(chave));
        ExecutarConsulta(q, kContextoTrava);
        m_obtida = q.next() && q.value(0).toBool();
        q.finish();
        if (m_obtida || prazo.hasExpired())
            return;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(kIntervaloTentativaMs, qMax<qint64>(1, prazo.remainingTime()))));
    }
}

TravaSessao::~TravaSessao()
{
    if (!m_obtida)
        return;
    // A lock that cannot be released ends with the session; the log says why.
    try {
        ExecutarConsulta(m_db,
                         m_compartilhada ? QStringLiteral("select pg_advisory_unlock_shared(cast(? as bigint))")
                                         : QStringLiteral("select pg_advisory_unlock(cast(? as bigint))"),
                         {valor(m_chave)});
    } catch (const std::exception &e) {
        GravarLogErroFuncao(QStringLiteral("TravaSessao"), QString::fromUtf8(e.what()));
    }
}
