#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// A person as a clock's user and an employee are compared: her PIS and CPF (mask and leading
// zeros aside; none, blank or zeros name nobody) and her name as the clock holds it.
struct TPessoaComparada {
    QString PIS;
    QString CPF;
    QString Nome;
};

// Whether a PIS or a CPF that both hold differs: found by the other document, the clock's user
// may be another person.
bool DocumentoDivergente(const TPessoaComparada &a, const TPessoaComparada &b);

// Whether the clock's user is the employee, for send and receive alike: no PIS or CPF that both
// hold differs, and a document of one is a document of the other or, where they share none, the
// names are the same (case and repeated blanks aside). The link's code only says where the program
// put the employee, not who holds that code now: a person without documents and with another
// name, or an employee without documents and a person with her own, are two people.
bool MesmaPessoa(const TPessoaComparada &funcionario, const TPessoaComparada &relogio);

// What of a clock's user a send kept: the password and the card the clock held.
struct TMantidoNoRelogio {
    bool Senha = false;
    bool Cartao = false;
};

// What a send leaves on a clock for a user the clock already holds, for both brands' user
// records: the clock's own user code, and each value the program does not hold (no password,
// no card, no bar code, no registration) as the clock has it. A record the clock takes whole
// would otherwise wipe them.
template <class U>
TMantidoNoRelogio ManterDoRelogio(U &enviado, const U &noRelogio)
{
    const auto vazio = [](const QString &t) {
        for (const QChar c : t)
            if (c != u'0' && !c.isSpace())
                return false;
        return true;
    };
    TMantidoNoRelogio m;
    if (noRelogio.code > 0)
        enviado.code = noRelogio.code;
    if (enviado.password.trimmed().isEmpty()) {
        enviado.password = noRelogio.password;
        m.Senha = true;
    }
    if (enviado.bars.trimmed().isEmpty())
        enviado.bars = noRelogio.bars;
    if (vazio(enviado.Matricula) && !vazio(noRelogio.Matricula))
        enviado.Matricula = noRelogio.Matricula;
    if (enviado.rfid <= 0) {
        enviado.rfid = noRelogio.rfid;
        m.Cartao = true;
    }
    return m;
}

// The templates of a send (enviadas) that the clock does not hold yet, each once, in the order
// sent. Clocks keep every template they are given, so one written again would be stored twice.
QStringList DigitaisQueFaltam(const QStringList &noRelogio, const QStringList &enviadas, Qt::CaseSensitivity cs);

// A user a send put under another code than its link's: the clock holds that code for another
// person, who stays as she is.
struct TRealocadoNoRelogio {
    QString Usuario;        // the user sent, as the message names him
    qint64 CodigoAnterior = 0;
    qint64 Codigo = 0;      // the code he went in under
    QString Ocupante;       // who holds the old code, as the message names her
};

// The user codes of one clock while a send goes: those its users hold (each with who holds it,
// as a message names her), those given in this send, and those the program keeps for others
// (never handed to another person).
class TCodigosNoRelogio
{
public:
    TCodigosNoRelogio(const QHash<qint64, QString> &doRelogio, const QSet<qint64> &reservados, qint64 maior);
    // A user the clock does not hold, sent under his link's code: he takes that code, unless the
    // clock or this send already has it for someone else; then he is put under the lowest code
    // that nobody holds or is kept for, and the move is returned to be told. None when he keeps
    // his code, has none (the clock gives one) or no code is left (he stays under his own).
    std::optional<TRealocadoNoRelogio> Realocar(const QString &usuario, qint64 codigo);

private:
    QHash<qint64, QString> m_doRelogio;
    QSet<qint64> m_ocupados;
    QSet<qint64> m_reservados;
    qint64 m_maior;
    qint64 m_proximo = 1;
};

// One line per user of a send's message: his name, the code another person holds and the code
// he went in under.
QStringList DescreverRealocados(const QList<TRealocadoNoRelogio> &realocados);
