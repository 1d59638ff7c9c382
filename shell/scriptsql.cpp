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

bool soComentarioOuBranco(const QString &comando)
{
    QString resto = comando;
    // A statement made only of comments is nothing to run.
    qsizetype i = 0;
    while (i < resto.size()) {
        if (resto[i].isSpace()) {
            ++i;
        } else if (resto.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = resto.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? resto.size() : fim + 1;
        } else if (resto.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = resto.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? resto.size() : fim + 2;
        } else {
            return false;
        }
    }
    return true;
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
        if (!c.isEmpty() && !soComentarioOuBranco(c))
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

void ExecutarScriptSql(QSqlDatabase db, const QString &script)
{
    // What a statement that makes something already there is refused with.
    static const QStringList kJaExiste = {
        QStringLiteral("42701"), // duplicate_column
        QStringLiteral("42P06"), // duplicate_schema
        QStringLiteral("42P07"), // duplicate_table (also an index, a sequence, a view)
        QStringLiteral("42710"), // duplicate_object (a constraint, a trigger, a type)
        QStringLiteral("42723"), // duplicate_function
    };
    const QStringList comandos = DividirComandosSql(script);
    Transacao t(db);
    for (const QString &comando : comandos) {
        // A statement passed over must not take the rest of the script down with it.
        ExecutarComando(db, QStringLiteral("savepoint comando_script"));
        try {
            ExecutarComando(db, comando);
        } catch (const ErroBanco &e) {
            if (!kJaExiste.contains(e.codigo()))
                throw;
            ExecutarComando(db, QStringLiteral("rollback to savepoint comando_script"));
        }
        ExecutarComando(db, QStringLiteral("release savepoint comando_script"));
    }
    t.confirmar();
}
