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

// Runs sql as it stands, unprepared and with no values: the statements the server does not
// prepare (DDL, SET, ANALYZE, several commands of a script, function bodies). Never for outside
// input. Raises as above.
QSqlQuery ExecutarComando(const QSqlDatabase &db, const QString &sql, const QString &contexto = {});

// The same with the values bound by name (":nome" in sql).
QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto = {});

// A batch of rows kept column by column, each column one PostgreSQL array literal bound as one
// value: the server takes thousands of rows as a handful of arrays, the cheapest way in after
// COPY (a JSON batch costs it about three times as much to read). Columns and their SQL types
// are the program's own names.
class TLoteColunas
{
public:
    TLoteColunas(QStringList colunas, QStringList tipos);
    // The values of a row, in column order; FimLinha closes it.
    TLoteColunas &Texto(QStringView valor);
    TLoteColunas &Inteiro(qint64 valor);
    TLoteColunas &Data(const QDate &valor); // an invalid date is null
    TLoteColunas &Nulo();
    void FimLinha();
    int Quantidade() const { return m_linhas; }
    const QStringList &Colunas() const { return m_colunas; }
    // Row source for a statement of one's own (a join, a filter, RETURNING): "unnest(...) with
    // ordinality as <alias>(<columns>, ordinality)", the arrays bound as ":<prefixo>0", ...
    QString Fonte(const QString &alias, const QString &prefixo = QStringLiteral("lote")) const;
    QList<QPair<QString, QVariant>> Valores(const QString &prefixo = QStringLiteral("lote")) const;
    void Limpar();

private:
    void elemento(QStringView literal);
    QStringList m_colunas, m_tipos;
    QStringList m_arrays;
    int m_coluna = 0;
    int m_linhas = 0;
};

// PostgreSQL: inserts the batch into tabela, rows in batch order.
void InserirLinhas(const QSqlDatabase &db, const QString &tabela, const TLoteColunas &lote,
                   const QString &contexto = {});

// The same from JSON objects: each named column is read from the object's member of that name
// (absent or null: NULL), typed as tabela's column.
void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto = {});
// The same statement to prepare once and run for many batches: its only value is
// LoteJson(linhas).
QString SqlInserirLinhasJson(const QString &tabela, const QStringList &colunas);
QString LoteJson(const QJsonArray &linhas);

// Prepares sql on q, for a statement run many times (bind, then ExecutarConsulta(q)); raises as
// above.
void PrepararConsulta(QSqlQuery &q, const QString &sql, const QString &contexto = {});

// Runs a query already prepared and bound; raises as above.
void ExecutarConsulta(QSqlQuery &q, const QString &contexto = {});
