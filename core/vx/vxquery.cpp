/*
 * Wraps one QSqlQuery for a DAO, optionally on a private clone of a MySQL connection that the
 * constructor opens and the destructor removes. Executar prepares, binds by name and executes, and
 * raises through Falhar with the driver's message on any failure; Open and ExecSQL are both built
 * on it.
 */
#include "core/vx/vxquery.h"

#include "core/base/erros.h"
#include "core/vx/vxpoolquery.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>

namespace vx {

bool ConexaoMySql(const QSqlDatabase &db)
{
    const QString d = db.driverName();
    // Matches the driver name as a substring with case ignored, so both drivers named in the
    // header pass.
    return d.contains(QLatin1String("MYSQL"), Qt::CaseInsensitive) || d.contains(QLatin1String("MARIADB"), Qt::CaseInsensitive);
}

void AplicarParametros(QSqlQuery &q, const TvxParams &params)
{
    // Each parameter name gets a colon in front to match its placeholder, so a parameter named
    // "id" binds ":id".
    for (const TvxParam &p : params)
        q.bindValue(QLatin1Char(':') + p.Nome, p.ValorLigado());
}

TvxQuery::TvxQuery(const QSqlDatabase &aConnection, bool CriaConMy)
    : m_mysql(ConexaoMySql(aConnection)), m_conn(aConnection)
{
    if (m_mysql && CriaConMy) {
        static QAtomicInt contador;
        // A process-wide counter gives each clone its own name, "vx_mysql_0" then "vx_mysql_1" and
        // so on, so two wrappers never share or remove each other's connection.
        const QString nome = QStringLiteral("vx_mysql_%1").arg(contador.fetchAndAddRelaxed(1));
        m_conn = QSqlDatabase::cloneDatabase(aConnection, nome);
        m_finalizarConexao = true;
        if (!m_conn.open()) {
            // only the error number: the server's text names the user and host, and the
            // connection's settings are never written out
            const QString erro = m_conn.lastError().nativeErrorCode();
            // The handle is dropped before removeDatabase so that no copy of the connection is
            // still held when it is removed.
            m_conn = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            m_finalizarConexao = false;
            Falhar(QStringLiteral("Não foi possível conectar ao banco de dados MySQL (erro %1).").arg(erro));
        }
    }
    m_query = std::make_unique<QSqlQuery>(m_conn);
}

TvxQuery::~TvxQuery()
{
    // The query is destroyed first so that nothing still refers to the connection; pooled queries
    // on the clone are then forgotten before the clone is closed.
    m_query.reset();
    if (!m_finalizarConexao)
        return;
    const QString nome = m_conn.connectionName();
    TvxPoolQuery::LiberarConexao(m_conn);
    m_conn.close();
    m_conn = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome);
}

void TvxQuery::Executar(const QString &aSQL, const TvxParams &params)
{
    // Blank text keeps the previous statement, so a DAO can run its base statement again with new
    // parameters.
    if (!aSQL.trimmed().isEmpty())
        m_sql = aSQL;
    if (!m_query->prepare(m_sql))
        Falhar(m_query->lastError().text());
    AplicarParametros(*m_query, params);
    if (!m_query->exec())
        Falhar(m_query->lastError().text());
}

TvxQuery &TvxQuery::Open(const QString &aSQL, const TvxParams &params)
{
    Close();
    Executar(aSQL, params);
    // Stands on the first row; when there are no rows, TemRegistro is false.
    m_query->first();
    return *this;
}

TvxQuery &TvxQuery::ExecSQL(const QString &aSQL, const TvxParams &params)
{
    Executar(aSQL, params);
    return *this;
}

void TvxQuery::Close()
{
    m_query->finish();
}

QSqlField TvxQuery::FieldByName(const QString &aName) const
{
    if (!m_query->isValid())
        return QSqlField();
    const QSqlRecord r = m_query->record();
    const int i = r.indexOf(aName);
    return i < 0 ? QSqlField() : r.field(i);
}

qint64 TvxQuery::UltimoId()
{
    const QVariant id = m_query->lastInsertId();
    if (id.isValid() && !id.isNull())
        return id.toLongLong();
    QSqlQuery q(m_conn);
    // The fallback statement runs only on MySQL; on any other dialect with no driver id the result
    // is 0.
    if (m_mysql && q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

} // namespace vx
