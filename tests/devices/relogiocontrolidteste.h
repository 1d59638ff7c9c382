#pragma once
#include "devices/controlid/relogiopontoc.h"
#include "simuladorcontrolid.h"

#include <QString>

#include <exception>
#include <functional>

// What the tests of the Control iD driver share: the driver pointed at the simulator on
// loopback, and the message of what an operation raised.

// The simulator's address (its port, or porta when given) with the maker's login.
inline void apontar(TRelogioPontoC &r, const SimuladorControlID &s, const QString &porta = {})
{
    r.setIP(QStringLiteral("127.0.0.1"));
    r.setPorta(porta.isEmpty() ? QString::number(s.Porta()) : porta);
    r.setProtocolo(s.Https() ? QStringLiteral("https") : QStringLiteral("http"));
    r.setUsuario(QStringLiteral("admin"));
    r.setSenha(QStringLiteral("admin"));
}

// The text of whatever f raised; "<sem exceção>" when it raised nothing.
inline QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<sem exceção>");
}

// The same where only a device error is right: anything else is marked as such.
inline QString mensagemDispositivo(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EDispositivo &e) {
        return e.Mensagem();
    } catch (const std::exception &e) {
        return QStringLiteral("<não é um erro de dispositivo> ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("<sem exceção>");
}
