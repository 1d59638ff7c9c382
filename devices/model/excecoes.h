#pragma once
#include "core/base/erros.h"

#include <QString>

// Errors of the device routines. The message is the Portuguese text shown to the user.
class EDispositivo : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
    QString Mensagem() const { return mensagem(); }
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
