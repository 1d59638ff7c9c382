/*
 * Turns every failed prepare or exec into an ErroBanco that carries the driver's report, the
 * server's primary message, the SQLSTATE and whether the connection dropped. The *Atual helpers
 * rethrow the exception in flight so they can read those parts back inside a catch block.
 * TLoteColunas collects a batch of rows column by column as PostgreSQL array literals. Values go
 * in per column in row order, and FimLinha closes each row. Fonte and SqlInsercao, with Valores or
 * Arrays, then turn the arrays into an unnest select that binds one value per column plus the row
 * count. tiposDasColunas keeps column types per database and table, so DaTabela can type a batch
 * without reading the catalogue again.
 */
#include "core/dados/consultasql.h"

#include "core/base/erros.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

void FalharConsulta(const QSqlQuery &q, const QString &contexto)
{
    const QString erro = q.lastError().text();
    // The driver's state is read after the failure. A driver that is no longer open marks the
    // error as a lost connection, and CausaFalhaBancoAtual then reports the connection as the
    // cause even when no SQLSTATE came back.
    const bool perdida = q.driver() && !q.driver()->isOpen();
    throw ErroBanco(contexto.isEmpty() ? erro : QStringLiteral("%1: %2").arg(contexto, erro),
                    MensagemServidor(q.lastError()), q.lastError().nativeErrorCode(), perdida);
}

QString MotivoExcecaoAtual()
{
    try {
        // A bare throw rethrows the exception being handled so that its type can be tested.
        // Outside a catch block it would call std::terminate, hence the header's rule to call
        // these only inside one.
        throw;
    } catch (const ErroBanco &e) {
        return e.servidor();
    } catch (...) {
        return TextoExcecaoAtual();
    }
}

QString CodigoExcecaoAtual()
{
    try {
        throw;
    } catch (const ErroBanco &e) {
        return e.codigo();
    } catch (...) {
        return {};
    }
}

QString CausaFalhaBancoAtual()
{
    try {
        throw;
    } catch (const ErroBanco &e) {
        // The lock, deadlock and serialization codes are tested first, so they win over a
        // lost-connection flag set on the same error. Codes outside every group give an empty
        // cause, which TextoFalhaAtual turns into the generic refusal.
        const QString c = e.codigo();
        if (c == u"55P03" || c == u"40P01" || c == u"40001")
            return QStringLiteral("outra estação de trabalho está alterando os mesmos registros neste momento");
        if (c == u"57014")
            return QStringLiteral("o servidor de banco de dados cancelou a operação (tempo limite ou pedido de "
                                  "cancelamento)");
        // Ended by an administrator, the server's crash or shutdown, class 08: the connection.
        if (e.conexaoPerdida() || c.startsWith(u"57P") || c.startsWith(u"08"))
            return QStringLiteral("a conexão com o servidor de banco de dados foi encerrada");
        return {};
    } catch (...) {
        return {};
    }
}

QString TextoFalhaAtual(const QString &naoFeito, const QString &fazer)
{
    try {
        throw;
    } catch (const ErroBanco &e) {
        // Without a known cause, the generic refusal and the advice to call support fill the same
        // two slots. The message therefore always has the shape: naoFeito, cause, advice, then the
        // server's message.
        const QString causa = CausaFalhaBancoAtual();
        return QStringLiteral("%1: %2. %3.\n\nMensagem do servidor: %4")
            .arg(naoFeito,
                 causa.isEmpty() ? QStringLiteral("o servidor de banco de dados recusou um comando") : causa,
                 causa.isEmpty() ? fazer + QStringLiteral("; se o erro continuar, procure o suporte") : fazer,
                 e.servidor());
    } catch (...) {
        // Errors other than ErroBanco have no server message, so their text follows naoFeito
        // directly.
        return naoFeito + QStringLiteral(".\n\n") + TextoExcecaoAtual();
    }
}

QString MensagemServidor(const QSqlError &erro)
{
    QString t = erro.databaseText().trimmed();
    // Only the first line is kept, because anything the server adds on later lines (CONTEXT and
    // the like) is dropped with it.
    t = t.section(QLatin1Char('\n'), 0, 0).trimmed();
    // The severity, in the server's language ("ERROR:  ", "ERRO:  "), then the code the driver
    // appends to a one-line message.
    static const QRegularExpression severidade(QStringLiteral("^[A-Z\u00C0-\u00DD]+:\\s+"));
    // The severity pattern takes uppercase Latin letters, accented capitals included. Example:
    // "ERRO:  valor inválido (22P02)" loses "ERRO:  " here and " (22P02)" on the next pass,
    // leaving "valor inválido".
    static const QRegularExpression codigo(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    t.remove(severidade);
    t.remove(codigo);
    t = t.trimmed();
    // When the server sent no text of its own, as on a failure inside the driver, the driver's
    // whole report is used instead.
    return t.isEmpty() ? erro.text().trimmed() : t;
}

QSqlQuery ExecutarConsulta(const QSqlDatabase &db, const QString &sql, const QVariantList &valores,
                           const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A prepare failure raises before any value is bound.
    if (!q.prepare(sql))
        FalharConsulta(q, contexto);
    // Values are bound positionally in list order, so their count and order must match the "?"
    // markers in sql.
    for (const QVariant &v : valores)
        q.addBindValue(v);
    ExecutarConsulta(q, contexto);
    return q;
}

QSqlQuery ExecutarComando(const QSqlDatabase &db, const QString &sql, const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // exec(sql) sends the text as it stands. Nothing can be bound to it.
    if (!q.exec(sql))
        FalharConsulta(q, contexto);
    return q;
}

QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        FalharConsulta(q, contexto);
    // Names are given without the colon; it is added here. Valores() and the paging filter
    // therefore pass "lote0", not ":lote0".
    for (const auto &[nome, valor] : valores)
        q.bindValue(QLatin1Char(':') + nome, valor);
    ExecutarConsulta(q, contexto);
    return q;
}

// m_arrays holds one string per column. Each string stays empty until its column receives the
// first value.
TLoteColunas::TLoteColunas(QStringList colunas, QStringList tipos)
    : m_colunas(std::move(colunas))
    , m_tipos(std::move(tipos))
    , m_arrays(m_colunas.size())
{
}

void TLoteColunas::elemento(QStringView literal)
{
    // m_coluna moves one column per value, so values must come in the order of m_colunas. The
    // array's closing "}" is not stored: Arrays and Valores add it when they read, so the string
    // can keep growing row after row.
    QString &a = m_arrays[m_coluna++];
    a += a.isEmpty() ? u'{' : u',';
    a += literal;
}

TLoteColunas &TLoteColunas::Texto(QStringView valor)
{
    QString &a = m_arrays[m_coluna++];
    // Text elements are always double-quoted, with quote and backslash escaped. Example: a"b
    // becomes "a\"b". This is also why Texto("NULL") gives the string NULL, while Nulo gives a
    // null element.
    a += a.isEmpty() ? QLatin1String("{\"") : QLatin1String(",\"");
    for (QChar c : valor) {
        if (c == u'"' || c == u'\\')
            a += u'\\';
        a += c;
    }
    a += u'"';
    return *this;
}

TLoteColunas &TLoteColunas::Inteiro(qint64 valor)
{
    elemento(QString::number(valor));
    return *this;
}

TLoteColunas &TLoteColunas::Data(const QDate &valor)
{
    // A date goes as quoted ISO text ("2024-03-05" form). The server reads it through the cast to
    // the column's type.
    return valor.isValid() ? Texto(valor.toString(Qt::ISODate)) : Nulo();
}

TLoteColunas &TLoteColunas::Numero(double valor)
{
    // toInteger returns the value only when the double holds a whole number exactly, and 0
    // otherwise. So 3.0 gives i = 3 and the element 3. For 2.5, i = 0 and double(0) != 2.5, so it
    // goes as the quoted text "2.5".
    const qint64 i = QJsonValue(valor).toInteger();
    return double(i) == valor ? Inteiro(i) : Texto(QString::number(valor, 'g', QLocale::FloatingPointShortest));
}

TLoteColunas &TLoteColunas::Nulo()
{
    // An unquoted NULL in an array literal is a null element, not text.
    elemento(u"NULL");
    return *this;
}

void TLoteColunas::FimLinha()
{
    // The assert checks that the row got exactly one value per column. The row count feeds
    // generate_series in Fonte, and Arrays or Valores send it as the last value.
    Q_ASSERT(m_coluna == m_colunas.size());
    m_coluna = 0;
    ++m_linhas;
}

QString TLoteColunas::Fonte(const QString &alias, const QString &prefixo) const
{
    // Each array unnested in the select list: the server zips them as it reads them. The same
    // arrays unnested together in FROM are each copied aside first, about three times the cost.
    QStringList partes;
    // Example with columns (a, b), types (integer, text) and prefix lote: "(select
    // unnest(cast(:lote0 as integer[])) as a, unnest(cast(:lote1 as text[])) as b,
    // generate_series(1, cast(:loten as integer)) as ordinality) as u". Names and types are put
    // into the text as they are given.
    for (int i = 0; i < m_colunas.size(); ++i)
        partes << (prefixo.isEmpty() ? QStringLiteral("unnest(cast(? as %1[])) as %2").arg(m_tipos.at(i), m_colunas.at(i))
                                     : QStringLiteral("unnest(cast(:%1%2 as %3[])) as %4")
                                           .arg(prefixo)
                                           .arg(i)
                                           .arg(m_tipos.at(i), m_colunas.at(i)));
    // The series runs alongside the unnests in the same select list. Each row gets its place from
    // 1, which SqlInsercao orders by.
    partes << (prefixo.isEmpty() ? QStringLiteral("generate_series(1, cast(? as integer)) as ordinality")
                                 : QStringLiteral("generate_series(1, cast(:%1n as integer)) as ordinality").arg(prefixo));
    return QStringLiteral("(select %1) as %2").arg(partes.join(QStringLiteral(", ")), alias);
}

QString TLoteColunas::SqlInsercao(const QString &tabela, const QString &prefixo) const
{
    const QString c = m_colunas.join(QStringLiteral(", "));
    // The same column list appears twice, as insert targets and as select list. "order by
    // ordinality" feeds rows to the table in the order they were added.
    return QStringLiteral("insert into %1 (%2) select %2 from %3 order by ordinality")
        .arg(tabela, c, Fonte(QStringLiteral("u"), prefixo));
}

QVariantList TLoteColunas::Arrays() const
{
    QVariantList v;
    for (const QString &a : m_arrays)
        v.append(m_linhas ? a + u'}' : QStringLiteral("{}"));
    v.append(m_linhas);
    return v;
}

void TLoteColunas::Linha(const QJsonObject &o)
{
    for (const QString &c : m_colunas) {
        const QJsonValue v = o.value(c);
        // A member that is absent or null falls to default and becomes NULL. Booleans go as the
        // text true/false, which the cast to the column's type reads back.
        switch (v.type()) {
        case QJsonValue::String:
            Texto(v.toString());
            break;
        case QJsonValue::Double:
            Numero(v.toDouble());
            break;
        case QJsonValue::Bool:
            Texto(v.toBool() ? u"true" : u"false");
            break;
        case QJsonValue::Array:
        case QJsonValue::Object:
            Texto(QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                                : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)));
            break;
        default:
            Nulo();
        }
    }
    FimLinha();
}

void TLoteColunas::Linhas(const QJsonArray &linhas)
{
    // toObject gives an empty object for an element that is not an object, so such an element
    // becomes a row of NULLs.
    for (const QJsonValue &linha : linhas)
        Linha(linha.toObject());
}

QList<QPair<QString, QVariant>> TLoteColunas::Valores(const QString &prefixo) const
{
    QList<QPair<QString, QVariant>> v;
    for (int i = 0; i < m_arrays.size(); ++i)
        v.append({prefixo + QString::number(i), m_linhas ? m_arrays.at(i) + u'}' : QStringLiteral("{}")});
    v.append({prefixo + u'n', m_linhas});
    return v;
}

void TLoteColunas::Limpar()
{
    // Columns and types are kept, so the batch can be filled again for the same statement.
    for (QString &a : m_arrays)
        a.clear();
    m_coluna = 0;
    m_linhas = 0;
}

TLoteColunas TLoteColunas::Retirar()
{
    Q_ASSERT(m_coluna == 0);
    // The new batch starts with empty arrays of the right size. The swap hands it the filled
    // strings and leaves those empty ones here, so nothing is copied and nothing is shared. The
    // assert requires a row to be closed first.
    TLoteColunas cheio(m_colunas, m_tipos);
    cheio.m_arrays.swap(m_arrays);
    std::swap(cheio.m_linhas, m_linhas);
    return cheio;
}

void InserirLinhas(const QSqlDatabase &db, const QString &tabela, const TLoteColunas &lote, const QString &contexto)
{
    // An empty batch runs no statement at all.
    if (lote.Quantidade() == 0)
        return;
    ExecutarConsultaNomeada(db, lote.SqlInsercao(tabela), lote.Valores(), contexto);
}

namespace {

// The SQL types of a table's columns, read once per database and table (by any thread: the
// day-record rebuild works on several connections at once).
QStringList tiposDasColunas(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                            const QString &contexto)
{
    static QHash<QString, QHash<QString, QString>> cache;
    static QMutex trava;
    // The key is the database name plus the table name as given, so two spellings of the same
    // table are cached apart.
    const QString chave = db.databaseName() + u'.' + tabela;
    QHash<QString, QString> tipos;
    {
        // The mutex guards only the reads and writes of the cache, not the catalogue query. Two
        // threads may both read the same table, and the second insert stores the same content.
        const QMutexLocker l(&trava);
        tipos = cache.value(chave);
    }
    // An empty result is never kept as an answer, so a table without columns is read again on
    // every call. An unknown table name fails the regclass cast and raises ErroBanco.
    if (tipos.isEmpty()) {
        QSqlQuery q = ExecutarConsulta(db,
                                       QStringLiteral("select attname, format_type(atttypid, null) from pg_attribute "
                                                      "where attrelid = cast(? as regclass) and attnum > 0 and not "
                                                      "attisdropped"),
                                       {tabela}, contexto);
        while (q.next())
            tipos.insert(q.value(0).toString(), q.value(1).toString());
        const QMutexLocker l(&trava);
        cache.insert(chave, tipos);
    }
    QStringList r;
    for (const QString &c : colunas) {
        const QString t = tipos.value(c);
        // A requested column the table lacks raises before any row is built.
        if (t.isEmpty())
            Falhar(QStringLiteral("%1: a coluna %2 não existe em %3").arg(contexto, c, tabela));
        r << t;
    }
    return r;
}

} // namespace


TLoteColunas TLoteColunas::DaTabela(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                                    const QString &contexto)
{
    return TLoteColunas(colunas, tiposDasColunas(db, tabela, colunas, contexto));
}

void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto)
{
    // An empty array returns before the catalogue is read.
    if (linhas.isEmpty())
        return;
    TLoteColunas lote = TLoteColunas::DaTabela(db, tabela, colunas, contexto);
    lote.Linhas(linhas);
    InserirLinhas(db, tabela, lote, contexto);
}

void PrepararConsulta(QSqlQuery &q, const QString &sql, const QString &contexto)
{
    if (!q.prepare(sql))
        FalharConsulta(q, contexto);
}

void ExecutarConsulta(QSqlQuery &q, const QString &contexto)
{
    if (!q.exec())
        FalharConsulta(q, contexto);
}

QString ArrayCodigos(const QList<int> &codigos)
{
    // Example: {3, 7} gives "{3,7}", and an empty list gives "{}".
    QString r(QLatin1Char('{'));
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        if (i)
            r += QLatin1Char(',');
        r += QString::number(codigos[i]);
    }
    return r + QLatin1Char('}');
}

QString ArrayTextos(const QStringList &itens)
{
    QString r(QLatin1Char('{'));
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (i)
            r += QLatin1Char(',');
        QString e = itens[i];
        // Backslashes are escaped before quotes, so the backslash added for a quote is not
        // doubled. Because each element is quoted, commas, braces and blanks inside an item stay
        // in it: "a,b" gives {"a,b"}, and an empty item is an empty string, not null.
        e.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        r += QLatin1Char('"') + e + QLatin1Char('"');
    }
    return r + QLatin1Char('}');
}
