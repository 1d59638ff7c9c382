#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/comando.h"

// Reads a user's fingerprint templates: one packet per template (two 400-byte halves),
// each acknowledged.
class TcLeDigital : public TCComando
{
public:
    static constexpr int Codigo = 0xAD;
    static constexpr int TamanhoDados = 809;
    static constexpr int TamanhoMetade = 400;

    TcLeDigital(TREPRwTech *AOwner, const QString &vIP);

    // The templates read are added to the user's own list when the read completes
    // (status 69); a read that fails halfway adds none. A user without PIS gives 205.
    void Execute(TUsuario &vFuncionario);
};
