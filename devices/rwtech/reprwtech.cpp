#include "devices/rwtech/reprwtech.h"

#include "core/base/padroes.h"

namespace {

int tempoPadrao(const QString &chave)
{
    bool ok = false;
    const int ms = Padrao(chave).toInt(&ok);
    return ok && ms > 0 ? ms : 10000;
}

}

TREPRwTech::TREPRwTech()
    : TimeoutConexao(tempoPadrao(QStringLiteral("rwtech/timeoutconexao")))
    , TimeoutLeitura(tempoPadrao(QStringLiteral("rwtech/timeoutleitura")))
{
}
