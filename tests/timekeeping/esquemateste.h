#pragma once
// A fresh test database with the program's schema, without the shell around it, for the tests
// of the time-keeping logic below the windows.
#include "common/testdb.h"
#include "shell/atualizacao.h"

#include <memory>

// Null when the database could not be made or upgraded.
inline std::unique_ptr<TestDatabase> NovoBancoComEsquema()
{
    auto banco = std::make_unique<TestDatabase>();
    TDMAtualizacao dm;
    if (!banco->ok() || !dm.AtualizarBanco(banco->db()))
        return nullptr;
    return banco;
}
