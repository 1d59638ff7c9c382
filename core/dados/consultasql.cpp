#include "core/dados/consultasql.h"

#include "core/base/erros.h"

#include <QJsonDocument>
#include <QSqlError>

namespace {

[[noreturn]] void falhar(const QSqlQuery &q, const QString &contexto)
{
    const QString erro = q.lastError().text();
    Falhar(contexto.isEmpty() ? erro : QStringLiteral("%1: %2").arg(contexto, erro));
}

} // namespace

QSqlQuery ExecutarConsulta(const QSqlDatabase &db, const QString &sql, const QVariantList &valores,
                           const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        falhar(q, contexto);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    ExecutarConsulta(q, contexto);
    return q;
}

QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        falhar(q, contexto);
    for (const auto &[nome, valor] : valores)
        q.bindValue(QLatin1Char(':') + nome, valor);
    ExecutarConsulta(q, contexto);
    return q;
}

QString SqlInserirLinhasJson(const QString &tabela, const QStringList &colunas)
{
    const QString c = colunas.join(QStringLiteral(", "));
    return QStringLiteral("insert into %1 (%2) select %2 from jsonb_populate_recordset(null::%1, cast(? as jsonb))")
        .arg(tabela, c);
}

QString LoteJson(const QJsonArray &linhas)
{
    return QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact));
}

void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto)
{
    if (linhas.isEmpty())
        return;
    ExecutarConsulta(db, SqlInserirLinhasJson(tabela, colunas), {LoteJson(linhas)}, contexto);
}

void ExecutarConsulta(QSqlQuery &q, const QString &contexto)
{
    if (!q.exec())
        falhar(q, contexto);
}
