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

QSqlQuery ExecutarComando(const QSqlDatabase &db, const QString &sql, const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        falhar(q, contexto);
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

QString FonteLinhasJson(const QString &tabela, const QString &valor)
{
    return QStringLiteral("jsonb_populate_recordset(null::%1, cast(%2 as jsonb)) with ordinality").arg(tabela, valor);
}

namespace {

void inserirTextoJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas, const QString &json,
                      const QString &contexto)
{
    const QString c = colunas.join(QStringLiteral(", "));
    ExecutarConsulta(db,
                     QStringLiteral("insert into %1 (%2) select %2 from %3 order by ordinality")
                         .arg(tabela, c, FonteLinhasJson(tabela)),
                     {json}, contexto);
}

} // namespace

void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto)
{
    if (linhas.isEmpty())
        return;
    inserirTextoJson(db, tabela, colunas, QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact)),
                     contexto);
}

void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const TLinhasJson &linhas, const QString &contexto)
{
    if (linhas.Quantidade() == 0)
        return;
    inserirTextoJson(db, tabela, colunas, linhas.Texto(), contexto);
}

TLinhasJson &TLinhasJson::Linha()
{
    m_texto += m_linhas++ ? QStringLiteral("},{") : QStringLiteral("[{");
    m_primeiroCampo = true;
    return *this;
}

void TLinhasJson::nome(QStringView coluna)
{
    if (!m_primeiroCampo)
        m_texto += u',';
    m_primeiroCampo = false;
    m_texto += u'"';
    m_texto += coluna;
    m_texto += QLatin1String("\":");
}

TLinhasJson &TLinhasJson::Campo(QStringView coluna, QStringView valor)
{
    nome(coluna);
    m_texto += u'"';
    for (QChar c : valor) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            m_texto += u'\\';
            m_texto += c;
        } else if (u < 0x20) {
            m_texto += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            m_texto += c;
        }
    }
    m_texto += u'"';
    return *this;
}

TLinhasJson &TLinhasJson::Campo(QStringView coluna, qint64 valor)
{
    nome(coluna);
    m_texto += QString::number(valor);
    return *this;
}

TLinhasJson &TLinhasJson::Campo(QStringView coluna, const QDate &valor)
{
    if (!valor.isValid())
        return Nulo(coluna);
    nome(coluna);
    m_texto += u'"';
    m_texto += valor.toString(Qt::ISODate);
    m_texto += u'"';
    return *this;
}

TLinhasJson &TLinhasJson::Nulo(QStringView coluna)
{
    nome(coluna);
    m_texto += QLatin1String("null");
    return *this;
}

void TLinhasJson::Limpar()
{
    m_texto.clear();
    m_linhas = 0;
    m_primeiroCampo = true;
}

void ExecutarConsulta(QSqlQuery &q, const QString &contexto)
{
    if (!q.exec())
        falhar(q, contexto);
}
