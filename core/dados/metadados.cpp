#include "core/dados/metadados.h"

#include "core/base/erros.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QMutex g_mutex;
QHash<QString, std::shared_ptr<const InfoTabela>> g_cache;

QString chave(const QSqlDatabase &db, const QString &tabela)
{
    return db.connectionName() + QLatin1Char('|') + db.databaseName() + QLatin1Char('|') + tabela.toLower();
}
}

const ColunaTabela *InfoTabela::coluna(const QString &n) const
{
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
        "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), a.attnotnull "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE c.relname = ? AND c.relkind IN ('r','p','v','m') AND pg_table_is_visible(c.oid) "
        "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    q.addBindValue(tabela.toLower());
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao ler a estrutura da tabela %1: %2").arg(tabela, q.lastError().text()));
    auto info = std::make_shared<InfoTabela>();
    info->nome = tabela.toLower();
    while (q.next()) {
        ColunaTabela c;
        c.nome = q.value(0).toString();
        c.tipo = q.value(1).toString();
        c.padrao = q.value(2).toString();
        c.naoNulo = q.value(3).toBool();
        c.kind = fieldKindFromPgTypeName(c.tipo);
        info->colunas.append(c);
    }
    if (info->colunas.isEmpty())
        return nullptr; // not cached: the table may be created later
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
    const auto info = MetadadosTabela(db, tabela);
    if (!info)
        Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(tabela));
    if (!info->coluna(coluna))
        Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(coluna, tabela));
}

QString IdentificadorSql(const QString &nome)
{
    QString n = nome.toLower();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void LimparCacheMetadados()
{
    QMutexLocker l(&g_mutex);
    g_cache.clear();
}
