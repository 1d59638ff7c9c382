#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QDate>
#include <QJsonArray>
#include <QPair>
#include <QStringList>
#include <QVariantList>

// Prepares sql on db, binds valores in order and runs it forward-only. Raises ErroPrx with the
// server's message, after contexto when one is given.
// A forward-only result on PostgreSQL arrives row by row: hold each returned query in a
// variable of its own. Assigning a new result to a variable that holds an earlier one frees the
// earlier one after the new statement has run, and that cut the new result short.
QSqlQuery ExecutarConsulta(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {},
                           const QString &contexto = {});

// A statement without values run as it stands (PostgreSQL cannot prepare DDL: CREATE, ALTER,
// DROP, ANALYZE); raises as above.
QSqlQuery ExecutarComando(const QSqlDatabase &db, const QString &sql, const QString &contexto = {});

// The same with the values bound by name (":nome" in sql).
QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto = {});

// PostgreSQL: inserts every object of linhas into tabela in one statement whose only value is
// the batch as JSON; each named column is read from the object's member of that name (absent
// or null: NULL). A batch of many wide rows is one short statement to parse, where a VALUES
// list would carry thousands of values. tabela and colunas are the program's own names.
void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto = {});

// A batch of rows of one table written straight as the JSON text the statement binds (no
// document is built: a batch of a million-line import stays cheap), each row an object whose
// members are named after the table's columns.
class TLinhasJson
{
public:
    TLinhasJson &Linha();
    TLinhasJson &Campo(QStringView coluna, QStringView valor);
    TLinhasJson &Campo(QStringView coluna, qint64 valor);
    TLinhasJson &Campo(QStringView coluna, const QDate &valor); // an invalid date is null
    TLinhasJson &Nulo(QStringView coluna);
    int Quantidade() const { return m_linhas; }
    QString Texto() const { return m_linhas ? m_texto + QStringLiteral("}]") : QStringLiteral("[]"); }
    void Limpar();

private:
    void nome(QStringView coluna);
    QString m_texto;
    int m_linhas = 0;
    bool m_primeiroCampo = true;
};

// The same insert from such a batch.
void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const TLinhasJson &linhas, const QString &contexto = {});

// The row source the inserts above read, for a statement of one's own (a join, a filter,
// RETURNING): the rows of a batch bound in place of `valor` ("?" or a ":name") as values of
// tabela's row type, with their position in the batch as column "ordinality". tabela is the
// program's own name (a temporary table serves as the type of rows no table has).
QString FonteLinhasJson(const QString &tabela, const QString &valor = QStringLiteral("?"));

// Runs a query already prepared and bound; raises as above.
void ExecutarConsulta(QSqlQuery &q, const QString &contexto = {});
