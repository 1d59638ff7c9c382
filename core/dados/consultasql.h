#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QStringList>
#include <QVariantList>

#include "core/base/erros.h"

class QSqlError;

// A statement the server refused: the text for the error log (the whole of the driver's
// report), the server's own message, the reason to show a user next to a name of ours, and
// the server's SQLSTATE ("40001"; empty when the driver failed on its own, as on a connection
// already gone).
class ErroBanco : public ErroPrx
{
public:
    ErroBanco(const QString &mensagem, const QString &servidor, const QString &codigo = {},
              bool conexaoPerdida = false)
        : ErroPrx(mensagem), m_servidor(servidor), m_codigo(codigo), m_conexaoPerdida(conexaoPerdida)
    {
    }
    QString servidor() const { return m_servidor; }
    QString codigo() const { return m_codigo; }
    // The connection itself was gone after the failure, not only the statement.
    bool conexaoPerdida() const { return m_conexaoPerdida; }

private:
    QString m_servidor;
    QString m_codigo;
    bool m_conexaoPerdida = false;
};

// The reason of the exception in flight to show a user beside a name of ours: the server's
// own message for a refused statement, the text of any other error (call only inside a catch
// block; the error log takes TextoExcecaoAtual()).
QString MotivoExcecaoAtual();
// The SQLSTATE of the refused statement in flight; empty for any other error (call only inside
// a catch block).
QString CodigoExcecaoAtual();
// Why a statement was refused, in a user's words, for the causes he can act on: another station
// holds the same rows (a lock waited for past lock_timeout, a deadlock, a serialization failure),
// the server cancelled the statement (statement_timeout, a cancel request), the connection ended
// (an administrator, the server's restart, the network). Empty for any other error (call only
// inside a catch block).
QString CausaFalhaBancoAtual();
// The failure in flight for a user, Portuguese first (call only inside a catch block): naoFeito
// (what did not happen), then for a refused statement its cause and fazer (what to do about it;
// for a cause not listed above, try again and call support) and last the server's own message;
// for any other error, its text after naoFeito.
QString TextoFalhaAtual(const QString &naoFeito, const QString &fazer);

// The primary message of the server's error ("ERROR:  x\nCONTEXT: ...\n(P0001)" gives "x"),
// without its severity, code, context lines and the driver's own words; the whole text when
// the server said nothing.
QString MensagemServidor(const QSqlError &erro);

// Prepares sql on db, binds valores in order and runs it forward-only. Raises ErroBanco with the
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

// Codes as one PostgreSQL array value ("{3,7}"), bound and cast in the statement
// ("= ANY(CAST(? AS integer[]))"): a list never becomes SQL text.
QString ArrayCodigos(const QList<int> &codigos);
// Texts (digits, ISO dates, names) as one array value, each element quoted.
QString ArrayTextos(const QStringList &itens);

// The same with the values bound by name (":nome" in sql).
QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto = {});

// The one form of a batch of rows, for every statement that writes many rows (the AFD import,
// the day-record rebuild, the time-sheet run): kept column by column, each column one
// PostgreSQL array literal bound as one value. The server takes thousands of rows as a handful
// of arrays, the cheapest way in after COPY (a JSON batch costs it about three times as much to
// read). Columns and their SQL types are the program's own names.
class TLoteColunas
{
public:
    TLoteColunas(QStringList colunas, QStringList tipos);
    // The columns typed as tabela's (the types read once per database and table). Raises on a
    // column tabela does not have.
    static TLoteColunas DaTabela(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                                 const QString &contexto = {});
    // The values of a row, in column order; FimLinha closes it.
    TLoteColunas &Texto(QStringView valor);
    TLoteColunas &Inteiro(qint64 valor);
    TLoteColunas &Data(const QDate &valor); // an invalid date is null
    // A whole number as such, a fraction as the shortest text that reads back the same.
    TLoteColunas &Numero(double valor);
    TLoteColunas &Nulo();
    void FimLinha();
    // A whole row from a JSON object: each column from the member of its name (absent or null:
    // NULL; a number as the shortest text that reads back the same; true/false; an array or
    // object as its compact JSON).
    void Linha(const QJsonObject &linha);
    void Linhas(const QJsonArray &linhas);
    int Quantidade() const { return m_linhas; }
    const QStringList &Colunas() const { return m_colunas; }
    // Row source for a statement of one's own (a join, a filter, RETURNING): a subquery aliased
    // <alias> with the columns and "ordinality" (the row's place, from 1), the arrays bound as
    // ":<prefixo>0", ... and the row count as ":<prefixo>n"; with an empty prefixo as positional
    // "?", one per column in order and the count last (Arrays()), for a statement prepared once
    // whose other values are positional too.
    QString Fonte(const QString &alias, const QString &prefixo = QStringLiteral("lote")) const;
    // "insert into <tabela> (<columns>) select <columns> from <Fonte> order by ordinality".
    QString SqlInsercao(const QString &tabela, const QString &prefixo = QStringLiteral("lote")) const;
    QList<QPair<QString, QVariant>> Valores(const QString &prefixo = QStringLiteral("lote")) const;
    QVariantList Arrays() const;
    void Limpar();
    // The rows so far, taken whole: this batch goes on empty with the same columns, no value
    // shared with the one taken, which may go to another thread.
    TLoteColunas Retirar();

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

// The same from JSON objects (TLoteColunas::DaTabela, then Linhas).
void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto = {});

// Raises ErroBanco for the statement q could not prepare or run: "contexto: " and the driver's
// report (the report alone without contexto), the server's message, its SQLSTATE.
[[noreturn]] void FalharConsulta(const QSqlQuery &q, const QString &contexto = {});

// Prepares sql on q, for a statement run many times (bind, then ExecutarConsulta(q)); raises as
// above.
void PrepararConsulta(QSqlQuery &q, const QString &sql, const QString &contexto = {});

// Runs a query already prepared and bound; raises as above.
void ExecutarConsulta(QSqlQuery &q, const QString &contexto = {});
