#pragma once
#include <QString>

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
