#include "shell/scriptsql.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"

namespace {

// The tag of a dollar quote starting at i ("$$" or "$tag$"), or empty when there is none.
QString tagDolar(const QString &s, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
        ++j;
    if (j < s.size() && s[j] == QLatin1Char('$')) {
        // "$1" is a parameter, not a tag: a tag does not start with a digit.
        if (j > i + 1 && s[i + 1].isDigit())
            return QString();
        return s.mid(i, j - i + 1);
    }
    return QString();
}

// The statement from its first word on: the blanks and comments before it left out (empty when
// there is nothing else).
QString semComentariosIniciais(const QString &comando)
{
    qsizetype i = 0;
    while (i < comando.size()) {
        if (comando[i].isSpace()) {
            ++i;
        } else if (comando.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = comando.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? comando.size() : fim + 1;
        } else if (comando.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = comando.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? comando.size() : fim + 2;
        } else {
            break;
        }
    }
    return comando.mid(i);
}

}

QStringList DividirComandosSql(const QString &script)
{
    QStringList comandos;
    qsizetype inicio = 0;
    qsizetype i = 0;
    const qsizetype n = script.size();
    auto fechar = [&](qsizetype fim) {
        const QString c = script.mid(inicio, fim - inicio).trimmed();
        if (!semComentariosIniciais(c).isEmpty())
            comandos << c;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside. In E'...' text a
            // backslash escapes the next character, a quote included.
            const bool prefixoE = i > 0 && script[i - 1].toLower() == QLatin1Char('e')
                                  && (i < 2 || !(script[i - 2].isLetterOrNumber() || script[i - 2] == QLatin1Char('_')));
            const bool escapes = c == QLatin1Char('\'') && prefixoE;
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && script[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = script.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == QLatin1Char('$')) {
            const QString tag = tagDolar(script, i);
            if (tag.isEmpty()) {
                ++i;
            } else {
                const qsizetype fim = script.indexOf(tag, i + tag.size());
                i = fim < 0 ? n : fim + tag.size();
            }
        } else if (c == QLatin1Char(';')) {
            fechar(i);
            inicio = i + 1;
            ++i;
        } else {
            ++i;
        }
    }
    fechar(n);
    return comandos;
}

QString ComandoDeTransacao(const QString &script)
{
    // The first words of the statements that end, open or cut the transaction the script runs in.
    static const QStringList kInicios = {
        QStringLiteral("commit"),   QStringLiteral("end"),     QStringLiteral("rollback"),
        QStringLiteral("abort"),    QStringLiteral("begin"),   QStringLiteral("start transaction"),
        QStringLiteral("savepoint"), QStringLiteral("release"), QStringLiteral("prepare transaction"),
    };
    for (const QString &comando : DividirComandosSql(script)) {
        // Comments before the statement and the blanks between its words do not count.
        const QString texto = semComentariosIniciais(comando);
        const QString palavras = texto.simplified().toLower();
        for (const QString &inicio : kInicios) {
            if (palavras == inicio || palavras.startsWith(inicio + QLatin1Char(' ')))
                return texto.section(QLatin1Char('\n'), 0, 0).trimmed();
        }
    }
    return QString();
}

void ExecutarScriptSql(QSqlDatabase db, const QString &script)
{
    // Refused before anything runs: a COMMIT would land what came before it on its own, and the
    // rest of the script could then fail with nothing to undo it.
    const QString transacao = ComandoDeTransacao(script);
    if (!transacao.isEmpty())
        Falhar(QStringLiteral("o script controla a transação por conta própria (\"%1\"); um script de atualização "
                              "roda inteiro numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN ou SAVEPOINT.")
                   .arg(transacao));
    // Nothing is passed over: a statement refused because what it makes is there already met an
    // object the script did not make, of a shape nobody checked. The scripts are written to be run
    // again (if not exists, create or replace, drop ... if exists).
    const QStringList comandos = DividirComandosSql(script);
    Transacao t(db);
    for (const QString &comando : comandos)
        ExecutarComando(db, comando);
    t.confirmar();
}
