#include "timekeeping/ponto/bancodehoras.h"

#include "timekeeping/engine/somahoras.h"

TSaldoBancoHoras SomarMovimentosBanco(const QList<TMovimentoBanco> &movimentos)
{
    TSaldoBancoHoras s;
    for (const TMovimentoBanco &m : movimentos) {
        if (m.saldohora == QLatin1String("00:00"))
            continue;
        if (m.operacao == QLatin1String("+"))
            s.positivo = SomaHoras(s.positivo, m.saldohora, QStringLiteral("+"));
        else
            s.negativo = SomaHoras(s.negativo, QString(m.saldohora).remove(QLatin1Char('-')), QStringLiteral("+"));
    }
    s.total = SomaHoras(s.positivo, s.negativo, QStringLiteral("-"));
    return s;
}
