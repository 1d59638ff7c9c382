#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

// The error the framework raises: a Portuguese text meant for the user and the error log.
class ErroPrx : public std::runtime_error
{
public:
    explicit ErroPrx(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
    QString mensagem() const { return QString::fromUtf8(what()); }
};

[[noreturn]] inline void Falhar(const QString &mensagem)
{
    throw ErroPrx(mensagem);
}

// Text of any exception in flight (call only inside a catch block).
QString TextoExcecaoAtual();

// Runs fn; an exception is written to the error log under (modulo, tabela, rotina) and,
// with mostrar, shown to the user. Nothing leaves: every slot and event handler runs
// through here so no exception reaches the Qt event loop. True when fn finished.
bool guarded(const QString &modulo, const QString &tabela, const QString &rotina,
             const std::function<void()> &fn, bool mostrar = true);
