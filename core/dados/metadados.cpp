/*
 * Reads and caches the column list of a table, and quotes checked names for SQL text.
 * MetadadosTabela first looks in a mutex-guarded cache keyed by connection, database and
 * lowercased table name. On a miss it queries information_schema on MySQL or MariaDB, or the
 * PostgreSQL catalogue otherwise, and maps each type to a FieldKind. Only a non-empty result is
 * cached. ExigirTabela and ExigirColuna turn a missing table or column into a raised error, and
 * LimparCacheMetadados drops every cached entry.
 */
#include "core/dados/metadados.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QMutex g_mutex;
QHash<QString, std::shared_ptr<const InfoTabela>> g_cache;

// Connection "main", database "empresa" and table "Funcionario" give "main|empresa|funcionario",
// so spellings that differ only in case share one entry.
QString chave(const QSqlDatabase &db, const QString &tabela)
{
    return db.connectionName() + QLatin1Char('|') + db.databaseName() + QLatin1Char('|') + tabela.toLower();
}

// MySQL's DATA_TYPE (with COLUMN_TYPE for tinyint(1), its Boolean).
FieldKind kindMySql(const QString &dataType, const QString &columnType)
{
    // The tinyint(1) test must come before the plain tinyint one, or Booleans would come out
    // SmallInt; "tinyint(4)" still gives SmallInt. The suffix tests catch families: "longtext"
    // gives Memo, "varbinary" gives Blob.
    const QString t = dataType.toLower();
    if (t == QLatin1String("tinyint") && columnType.toLower().startsWith(QLatin1String("tinyint(1)")))
        return FieldKind::Boolean;
    if (t == QLatin1String("varchar") || t == QLatin1String("char"))
        return FieldKind::String;
    if (t.endsWith(QLatin1String("text")))
        return FieldKind::Memo;
    if (t == QLatin1String("tinyint") || t == QLatin1String("smallint"))
        return FieldKind::SmallInt;
    if (t == QLatin1String("int") || t == QLatin1String("mediumint"))
        return FieldKind::Integer;
    if (t == QLatin1String("bigint"))
        return FieldKind::LargeInt;
    if (t == QLatin1String("float") || t == QLatin1String("double") || t == QLatin1String("decimal"))
        return FieldKind::Float;
    if (t == QLatin1String("date"))
        return FieldKind::Date;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return FieldKind::DateTime;
    if (t == QLatin1String("time"))
        return FieldKind::Time;
    if (t.endsWith(QLatin1String("blob")) || t.endsWith(QLatin1String("binary")))
        return FieldKind::Blob;
    return FieldKind::Unknown;
}
}

bool BancoMySql(const QSqlDatabase &db)
{
    const QString d = db.driverName();
    // A case-insensitive substring test, so both QMYSQL and QMARIADB count as MySQL.
    return d.contains(QLatin1String("MYSQL"), Qt::CaseInsensitive) || d.contains(QLatin1String("MARIADB"), Qt::CaseInsensitive);
}

const ColunaTabela *InfoTabela::coluna(const QString &n) const
{
    // Linear scan in catalogue order; if two names differ only in case, the first one wins.
    for (const auto &c : colunas)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

std::shared_ptr<const InfoTabela> MetadadosTabela(const QSqlDatabase &db, const QString &tabela)
{
    const QString k = chave(db, tabela);
    {
        QMutexLocker l(&g_mutex);
        auto it = g_cache.constFind(k);
        if (it != g_cache.constEnd())
            return it.value();
    }
    const bool mysql = BancoMySql(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Only the MySQL query has a fifth column (column_type), read further down for kindMySql.
    if (mysql)
        q.prepare(QStringLiteral(
            "SELECT column_name, data_type, coalesce(column_default, ''), is_nullable = 'NO', column_type "
            "FROM information_schema.columns WHERE table_schema = database() AND table_name = ? "
            "ORDER BY ordinal_position"));
    else
        q.prepare(QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
        "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), a.attnotnull "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE c.relname = ? AND c.relkind IN ('r','p','v','m') AND pg_table_is_visible(c.oid) "
        "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    // Compared with the lowercased name, so "Cliente" finds the catalogue's "cliente".
    q.addBindValue(tabela.toLower());
    if (!q.exec())
        FalharConsulta(q, QStringLiteral("Erro ao ler a estrutura da tabela %1").arg(tabela));
    auto info = std::make_shared<InfoTabela>();
    info->nome = tabela.toLower();
    while (q.next()) {
        ColunaTabela c;
        c.nome = q.value(0).toString();
        c.tipo = q.value(1).toString();
        c.padrao = q.value(2).toString();
        c.naoNulo = q.value(3).toBool();
        // PostgreSQL kinds come from the format_type text, so "character varying(60)" gives
        // String.
        c.kind = mysql ? kindMySql(c.tipo, q.value(4).toString()) : fieldKindFromPgTypeName(c.tipo);
        info->colunas.append(c);
    }
    // An empty result stands for a missing table, a table outside the search path (PostgreSQL), or
    // one in another schema (MySQL).
    if (info->colunas.isEmpty())
        return nullptr; // not cached: the table may be created later
    // The cached object is const and shared, so every caller reads the same description.
    QMutexLocker l(&g_mutex);
    g_cache.insert(k, info);
    return info;
}

void ExigirTabela(const QSqlDatabase &db, const QString &tabela)
{
    if (!MetadadosTabela(db, tabela))
        Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(tabela));
}

void ExigirColuna(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    // One lookup serves both checks. The column name is matched without regard to case.
    const auto info = MetadadosTabela(db, tabela);
    if (!info)
        Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(tabela));
    if (!info->coluna(coluna))
        Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(coluna, tabela));
}

// Lowercased, then inner double quotes are doubled: «Nome"X» becomes «"nome""x"».
QString IdentificadorSql(const QString &nome)
{
    QString n = nome.toLower();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString IdentificadorSql(const QSqlDatabase &db, const QString &nome)
{
    // Any connection that is not MySQL falls back to the double-quoted form.
    if (!BancoMySql(db))
        return IdentificadorSql(nome);
    QString n = nome.toLower();
    // «a`b» becomes «`a``b`».
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

void LimparCacheMetadados()
{
    // Descriptions already handed out stay valid through their shared pointers; only later lookups
    // read the catalogue again.
    QMutexLocker l(&g_mutex);
    g_cache.clear();
}
