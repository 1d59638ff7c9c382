#pragma once
#include <QString>
#include <stdexcept>

// Errors of the device routines. The message is the Portuguese text shown to the user.
class EDispositivo : public std::runtime_error
{
public:
    explicit EDispositivo(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
    QString Mensagem() const { return QString::fromStdString(what()); }
};

// A text that is not the number, hexadecimal text or date it should be.
class EConvertError : public EDispositivo
{
public:
    using EDispositivo::EDispositivo;
};

// A value that does not fit where it must go, or an index outside a list or array.
class ERangeError : public EDispositivo
{
public:
    using EDispositivo::EDispositivo;
};
