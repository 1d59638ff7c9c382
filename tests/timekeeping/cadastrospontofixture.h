#pragma once
// The start of the punch side's register tests: the program's schema with one user, the
// registers' lookups, a standard parameter set and a Monday-to-Friday 08:00-17:00 schedule.
#include "bancoprogramateste.h"
#include "pontofixture.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QTemporaryDir>

// The schedule's code, or 0 without a test database.
inline int PrepararCadastrosPonto(const QTemporaryDir &home, BancoProgramaTeste &banco, PontoFixture &f)
{
    qputenv("PRONTIVEX_HOME", home.path().toLocal8Bit());
    banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    if (!banco.ativo())
        return 0;
    f.db = banco.db();
    RegistrarCadastrosPonto();
    banco.exec("insert into repparametros (descricao) values ('PADRÃO')");
    return f.horario("COMERCIAL", "08:00", "17:00", "23:59");
}
