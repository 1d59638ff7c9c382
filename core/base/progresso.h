#pragma once
#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>

// One step of a long run as its display sees it.
struct TPassoProgresso {
    qint64 Feito = 0; // steps, records or bytes done; below 0: the run has ended
    qint64 Total = 0; // in all; 0 when not known
    QString Texto;    // the status line; empty: none
};

// Where a long run (import, rebuild, time-sheet run, download) reports how far it is. Empty:
// nobody listens and a report does nothing. A listener may answer false to ask the run to stop;
// a run that cannot stop ignores the answer.
class TProgresso
{
public:
    TProgresso() = default;
    // A listener answering bool, or answering nothing (it never stops the run).
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, TProgresso>) && std::invocable<F &, const TPassoProgresso &>
    TProgresso(F ouvinte)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F &, const TPassoProgresso &>>)
            m_ouvinte = [f = std::move(ouvinte)](const TPassoProgresso &p) mutable {
                f(p);
                return true;
            };
        else
            m_ouvinte = std::move(ouvinte);
    }

    // False: the listener asks the run to stop.
    bool operator()(const TPassoProgresso &passo) const { return !m_ouvinte || m_ouvinte(passo); }
    bool operator()(qint64 feito, qint64 total, const QString &texto = {}) const
    {
        return (*this)(TPassoProgresso{feito, total, texto});
    }
    bool operator()(const QString &texto) const { return (*this)(TPassoProgresso{0, 0, texto}); }

    explicit operator bool() const { return static_cast<bool>(m_ouvinte); }

private:
    std::function<bool(const TPassoProgresso &)> m_ouvinte;
};
