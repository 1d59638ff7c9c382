#include "shell/scriptsql.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

#include <QRegularExpression>

#include <pg_query.h>

namespace {

// Where the statement's first word starts: the blanks and comments before it left out, as the
// server reads them (block comments nest; a "--" comment ends at a line feed or a carriage
// return). Only for naming a statement: the parser has split it already.
qsizetype inicioDoComando(const QString &s)
{
    qsizetype i = 0;
    int nivel = 0;
    const auto em = [&](const char *par) { return s.mid(i, 2) == QLatin1String(par); };
    while (i < s.size()) {
        if (nivel > 0) {
            if (em("/*")) {
                ++nivel;
                i += 2;
            } else if (em("*/")) {
                --nivel;
                i += 2;
            } else {
                ++i;
            }
        } else if (s[i].isSpace()) {
            ++i;
        } else if (em("--")) {
            while (i < s.size() && s[i] != QLatin1Char('\n') && s[i] != QLatin1Char('\r'))
                ++i;
        } else if (em("/*")) {
            nivel = 1;
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// "erro na linha L, coluna C (motivo)": cursor counts characters of the script from 1, as the
// parser does (0: no position). CR LF, LF and a lone CR each end a line.
QString erroNaPosicao(const QString &script, const QString &motivo, int cursor)
{
    if (cursor <= 0)
        return QStringLiteral("erro (%1)").arg(motivo);
    const QList<uint> letras = script.toUcs4();
    int linha = 1;
    int coluna = 1;
    for (qsizetype i = 0; i < cursor - 1 && i < letras.size(); ++i) {
        const uint c = letras[i];
        if (c == '\n' && i > 0 && letras[i - 1] == '\r')
            continue;
        if (c == '\n' || c == '\r') {
            ++linha;
            coluna = 1;
        } else {
            ++coluna;
        }
    }
    return QStringLiteral("erro na linha %1, coluna %2 (%3)").arg(linha).arg(coluna).arg(motivo);
}

// The kind of the statement's top node ("TransactionStmt", "CreateStmt", ...), read from the head
// of its parse tree in JSON: the tree of a long expression nests deeper than a JSON reader goes,
// and only its top is needed.
QByteArray tipoDoComando(const QByteArray &comando)
{
    const PgQueryParseResult r = pg_query_parse(comando.constData());
    QByteArray tipo;
    if (!r.error && r.parse_tree) {
        static const QByteArray kTopo = QByteArrayLiteral("\"stmts\":[{\"stmt\":{\"");
        const QByteArray arvore = QByteArray::fromRawData(r.parse_tree, qstrlen(r.parse_tree));
        const qsizetype i = arvore.indexOf(kTopo);
        if (i >= 0) {
            const qsizetype inicio = i + kTopo.size();
            const qsizetype fim = arvore.indexOf('"', inicio);
            if (fim > inicio)
                tipo = arvore.mid(inicio, fim - inicio);
        }
    }
    pg_query_free_parse_result(r);
    return tipo;
}

// The statement as a refusal names it: its first line, the comments before it left out.
QString primeiraLinha(const QString &comando)
{
    const QString desde = comando.mid(inicioDoComando(comando));
    const qsizetype fimDaLinha = desde.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return (fimDaLinha < 0 ? desde : desde.left(fimDaLinha)).trimmed();
}

// The settings by which the server reads a statement's text (where a text ends, what its bytes
// are), where the connection does not hold them as the parser read the script: it reads with
// standard_conforming_strings on and the client encoding UTF-8. Empty when it holds them so.
QString leituraDiferente(const QSqlDatabase &db)
{
    // Qualified: a script may have put a function of that name before the catalog's. The
    // encoding by its number: Qt's driver asks for UTF-8 by its old name, "UNICODE".
    QSqlQuery q = ExecutarComando(
        db, QStringLiteral("select pg_catalog.current_setting('standard_conforming_strings'), "
                           "pg_catalog.current_setting('client_encoding'), "
                           "pg_catalog.pg_char_to_encoding(pg_catalog.current_setting('client_encoding')) "
                           "= pg_catalog.pg_char_to_encoding('UTF8')"));
    q.next();
    QStringList diferentes;
    if (q.value(0).toString() != u"on")
        diferentes << QStringLiteral("standard_conforming_strings \"%1\"").arg(q.value(0).toString());
    if (!q.value(2).toBool())
        diferentes << QStringLiteral("client_encoding \"%1\"").arg(q.value(1).toString());
    return diferentes.join(QStringLiteral(" e "));
}

}

TScriptSqlLido LerScriptSql(const QString &script)
{
    TScriptSqlLido lido;
    // The parser reads a C string: a NUL would end the script there, the rest of it unseen.
    const qsizetype nulo = script.indexOf(QChar(0));
    if (nulo >= 0) {
        lido.Erro = erroNaPosicao(script, QStringLiteral("caractere nulo, que o PostgreSQL não aceita"),
                                  int(QStringView(script).left(nulo).toUcs4().size()) + 1);
        return lido;
    }
    const QByteArray texto = script.toUtf8();
    const PgQuerySplitResult r = pg_query_split_with_parser(texto.constData());
    if (r.error) {
        lido.Erro = erroNaPosicao(script, QString::fromUtf8(r.error->message), r.error->cursorpos);
        pg_query_free_split_result(r);
        return lido;
    }
    // Each statement's place is counted in bytes of the UTF-8 text.
    QList<QByteArray> comandos;
    for (int i = 0; i < r.n_stmts; ++i)
        comandos << texto.mid(r.stmts[i]->stmt_location, r.stmts[i]->stmt_len);
    pg_query_free_split_result(r);
    for (const QByteArray &c : std::as_const(comandos)) {
        const QString comando = QString::fromUtf8(c).trimmed();
        lido.Comandos << comando;
        if (lido.Transacao.isEmpty() && tipoDoComando(c) == "TransactionStmt")
            lido.Transacao = primeiraLinha(comando);
    }
    return lido;
}

void ExecutarScriptSql(QSqlDatabase db, const QString &script)
{
    // Refused before anything runs: a COMMIT would land what came before it on its own, and the
    // rest of the script could then fail with nothing to undo it.
    const TScriptSqlLido lido = LerScriptSql(script);
    if (!lido.Erro.isEmpty())
        Falhar(QStringLiteral("o script não pôde ser lido, e nada dele foi executado: %1.").arg(lido.Erro));
    if (!lido.Transacao.isEmpty())
        Falhar(QStringLiteral("o script controla a transação por conta própria (\"%1\"); um script de atualização "
                              "roda inteiro numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN ou SAVEPOINT.")
                   .arg(lido.Transacao));
    // The server reads each statement's text again, by the settings in force when it gets it: one
    // that reads a text otherwise than the parser did (a backslash that ends it or not, a byte
    // that swallows the next) could end a text where the parser did not and run a COMMIT hidden
    // in it. Checked before the first statement and after each, as the server holds them whatever
    // changed them (SET, set_config, a function): the script is rolled back with the change.
    static const QString kRegra = QStringLiteral("um script de atualização é lido com standard_conforming_strings "
                                                 "\"on\" e client_encoding \"UTF8\" e não pode mudá-los.");
    Transacao t(db);
    if (const QString diferente = leituraDiferente(db); !diferente.isEmpty())
        Falhar(QStringLiteral("a conexão lê o texto dos comandos com %1 (um ajuste do banco de dados, do usuário ou "
                              "do servidor), e nada do script foi executado; %2")
                   .arg(diferente, kRegra));
    // Nothing is passed over: a statement refused because what it makes is there already met an
    // object the script did not make, of a shape nobody checked. The scripts are written to be run
    // again (if not exists, create or replace, drop ... if exists).
    for (const QString &comando : lido.Comandos) {
        ExecutarComando(db, comando);
        if (const QString diferente = leituraDiferente(db); !diferente.isEmpty())
            Falhar(QStringLiteral("o comando \"%1\" muda como o servidor lê o texto dos comandos (%2); %3")
                       .arg(primeiraLinha(comando), diferente, kRegra));
    }
    t.confirmar();
}
