#pragma once
#include "core/vx/campovalor.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QString>
#include <memory>

// The query a DAO runs its step-by-step statements on, and the choice of its connection:
// PostgreSQL DAOs run on the caller's connection; a MySQL DAO asked to (CriaConMy) runs on a
// private copy of it, opened here and closed with the wrapper. MySQL statements never come
// from the query pool.
namespace vx {

// True for the MySQL dialect (drivers QMYSQL and QMARIADB).
bool ConexaoMySql(const QSqlDatabase &db);

// Binds the parameters by name; a name the statement does not hold is skipped.
void AplicarParametros(QSqlQuery &q, const TvxParams &params);

class TvxQuery
{
public:
    TvxQuery(const QSqlDatabase &aConnection, bool CriaConMy);
    ~TvxQuery();
    TvxQuery(const TvxQuery &) = delete;
    TvxQuery &operator=(const TvxQuery &) = delete;
    static std::unique_ptr<TvxQuery> New(const QSqlDatabase &aConnection, bool CriaConMy)
    {
        return std::make_unique<TvxQuery>(aConnection, CriaConMy);
    }

    bool IsMySQL() const { return m_mysql; }
    // Queries of this DAO must not come from the pool.
    bool ConexaoEfemera() const { return m_finalizarConexao || m_mysql; }
    QSqlDatabase Conn() const { return m_conn; }
    QSqlQuery &DataSet() { return *m_query; }
    // The statement text (the DAO's base statement between calls).
    QString &SQL() { return m_sql; }

    // Closes; a text not blank replaces the statement; prepares, binds, runs and stands on the
    // first row. A database error raises with its message.
    TvxQuery &Open(const QString &aSQL, const TvxParams &params = {});
    TvxQuery &ExecSQL(const QString &aSQL, const TvxParams &params = {});
    void Close();
    bool TemRegistro() const { return m_query->isValid(); }
    // The column of the current row; an invalid field when there is none.
    QSqlField FieldByName(const QString &aName) const;
    // The id the connection generated for the last insert.
    qint64 UltimoId();

private:
    void Executar(const QString &aSQL, const TvxParams &params);

    bool m_mysql = false;
    bool m_finalizarConexao = false;
    QSqlDatabase m_conn;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_sql;
};

} // namespace vx
