#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/somahoras.h"
#include <algorithm>

// Overtime above the daily limit goes to the accumulated-overtime balance; a later absence
// draws on that balance first and, when the parameter set says so, counts as worked time.
void TApuracaoDia::PassoExtraAcumulado(int &X, int &F, int &Q, int &P, int cargaDia, int cargaNoturna)
{
    const QString &limite = par.extraacumuladoapartirde;
    if (QStringView(limite).trimmed().isEmpty() || HoraEmBranco(limite))
        return;
    const int T = LerDuracao(limite);

    // The day is computed again: its earlier movement goes away unless one is recorded now.
    extraAcumulado = TMovimentoExtraAcumulado{TMovimentoExtraAcumulado::Remover, {}, {}};
    auto registrar = [&](const char *operacao, int minutos) {
        if (minutos == 0)
            return;
        extraAcumulado = TMovimentoExtraAcumulado{TMovimentoExtraAcumulado::Gravar,
                                                   QString::fromLatin1(operacao), MinutosParaTexto(minutos)};
    };
    auto comoTrabalhada = [&](int h) {
        if (!par.extraacumuladocomotrabalhada)
            return;
        if (Q < cargaDia) {
            if (Q + h <= cargaDia) {
                Q += h;
            } else {
                const int resto = Q + h - cargaDia;
                Q = cargaDia;
                if (P < cargaNoturna)
                    P += resto;
            }
        } else if (P < cargaNoturna) {
            P = std::min(cargaNoturna, P + h);
        }
    };

    int &saldo = acc.saldoExtraAcumulado;
    if (X > T) {
        registrar("+", X - T);
        saldo += X - T;
        RetirarDoTipo(X - T);
        X = T;
    } else if (F != 0 && saldo != 0) {
        const int B = saldo;
        if (F >= B) {
            registrar("-", B);
            F -= B;
            comoTrabalhada(B);
            saldo = 0;
        } else {
            registrar("-", F);
            saldo -= F;
            comoTrabalhada(F);
            F = 0;
        }
    }
    linha.bh = saldo;
}
