/*
 * Turns any exception in flight into text, and runs callbacks so that no exception escapes them;
 * each one caught is logged.
 */
#include "core/base/erros.h"

#include "core/base/errorlog.h"

#include <exception>

QString TextoExcecaoAtual()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

bool guarded(const QString &modulo, const QString &tabela, const QString &rotina,
             const std::function<void()> &fn, bool mostrar)
{
    try {
        fn();
        return true;
    } catch (...) {
        QString texto;
        // Getting the text and logging it are each wrapped again, so neither can fail out of
        // guarded.
        try {
            texto = TextoExcecaoAtual();
        } catch (...) {
            texto = QStringLiteral("Erro desconhecido");
        }
        try {
            GravarLogErro(modulo, tabela, rotina, texto, mostrar);
        } catch (...) {
        }
        return false;
    }
}
