#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/somahoras.h"
#include <algorithm>
#include <cstdlib>

namespace {

bool Mais(const TLinhaBancoHoras &b)
{
    return b.operacao == QLatin1String("+");
}

// The signed value a row stands for in the sums.
int ValorEfetivo(const TLinhaBancoHoras &b)
{
    const int m = MinutosSaldoHora(b.saldohora);
    return Mais(b) ? m : -std::abs(m);
}

} // namespace

int SomaCreditosDebitos(const QVector<TLinhaBancoHoras> &linhas)
{
    int creditos = 0, debitos = 0;
    for (const TLinhaBancoHoras &b : linhas) {
        const int m = MinutosSaldoHora(b.saldohora);
        if (m == 0)
            continue;
        if (Mais(b))
            creditos += m;
        else
            debitos += std::abs(m);
    }
    return creditos - debitos;
}

// The day's movement: overtime above the threshold is credited, absence above the
// threshold debited, and the sheet keeps at most the thresholds. When no movement reaches
// the bank (a holiday without a rotation schedule) the sheet keeps the whole figures.
void TApuracaoDia::CalcularBancoHoras(int normalTrabalhado, int noturnoTrabalhado)
{
    if (!par.bancohoras_utilizabancodehoras || par.usarextraacumulado)
        return;

    if (!horario.Dia(f.data).trabalha && normalTrabalhado == 0 && noturnoTrabalhado == 0) {
        linha.bh = GravarBancoHoras(QString(), 0, false);
        return;
    }

    const int J = LerDuracao(par.bancohoras_jogarnobancodehorasapos);
    const int D = LerDuracao(par.bancohoras_descontarapartir);
    const int E = linha.ex.value_or(0);
    const int A = linha.fa.value_or(0);

    int M = 0;
    int ex = E, fa = A;
    if (QStringView(par.bancohoras_tipooperacaoextra).trimmed() == u"B") {
        // Overtime up to the threshold goes to the bank and is not also paid.
        M = E;
        if (M > J) {
            ex = J;
            M -= J;
        } else {
            ex = 0;
        }
    } else if (E > J) {
        M += E - J;
        ex = J;
    }
    // The absence's own movement already takes its hours from the bank: the day's absence is
    // what it leaves (CalcularDia), which stays on the sheet; the day's movement carries only
    // its overtime.
    if (A > D && !par.naoenviarfaltabancohoras && !f.diaFalta && DebitoDaFalta() == 0) {
        M -= A - D;
        fa = D;
    }
    const QString operacao = M < 0 ? QStringLiteral("-") : QStringLiteral("+");

    for (const TLinhaBancoHoras &b : f.bancoHoras)
        if (b.naoexibircalculobh && MinutosSaldoHora(b.saldohora) != 0)
            linha.bhexibir = true;

    // A worked holiday without a rotation schedule keeps its whole overtime on the sheet and
    // moves nothing to the bank, recomputed or not: its overtime is counted once. A movement
    // written before the holiday was registered goes back to zero.
    if (!f.feriado || f.escalaDiaTrabalho) {
        linha.bh = GravarBancoHoras(operacao, M, true);
        RetirarDoTipo(E - ex);
        linha.ex = ex;
        linha.fa = fa;
    } else {
        ZerarLinhaAutomatica(IndiceLinhaAutomatica());
        linha.bh = 0;
    }
}

// The automatic row of the day: not a justification's, and either without a reason or
// written by the engine. Rows entered by hand with a reason are never touched. -1: none.
int TApuracaoDia::IndiceLinhaAutomatica() const
{
    for (int i = 0; i < bancoDia.size(); ++i) {
        const TLinhaBancoHoras &b = bancoDia[i];
        if (!b.justificado && !b.faltaDescontaBanco
            && (QStringView(b.motivo).trimmed().isEmpty() || b.geradoautomaticamente))
            return i;
    }
    return -1;
}

// On a day whose justification debits the bank, the minutes the absence's own movements
// debit (they carry the day's absence); 0 otherwise. Without a bank in the day's parameter set
// those movements have nowhere to go: the day's absence stays on the sheet whole.
int TApuracaoDia::DebitoDaFalta() const
{
    if (!f.justificativa || !f.justificativa->descontarbancodehoras || !par.bancohoras_utilizabancodehoras)
        return 0;
    return MinutosDebitoFalta(bancoDia);
}

// The minutes the day's "Descontar do Banco de Horas" absence takes from the bank once the day
// has ended: what the day lacks (falta), never more than the absence's hours for the day. Its
// movements are changed to that (the first carries it, any other 00:00), so that every document
// reading them counts the same debit; a day worked whole debits nothing. 0 without such a
// movement, or without a bank.
int TApuracaoDia::LimitarDebitoDaFalta(int falta)
{
    if (!f.justificativa || !f.justificativa->descontarbancodehoras || !par.bancohoras_utilizabancodehoras)
        return 0;
    QVector<int> linhas;
    int atual = 0;
    for (int i = 0; i < bancoDia.size(); ++i) {
        const TLinhaBancoHoras &b = bancoDia[i];
        if (b.faltaDescontaBanco && !SoInforma(b) && !Mais(b)) {
            linhas.append(i);
            atual += std::abs(MinutosSaldoHora(b.saldohora));
        }
    }
    if (linhas.isEmpty())
        return 0;
    const int debito = std::clamp(falta, 0, std::max(0, f.justificativa->debitoDia.value_or(atual)));
    if (debito == atual)
        return debito;
    for (int k = 0; k < linhas.size(); ++k) {
        TLinhaBancoHoras &b = bancoDia[linhas[k]];
        const QString texto = MinutosParaTexto(k == 0 ? debito : 0);
        if (std::abs(MinutosSaldoHora(b.saldohora)) == (k == 0 ? debito : 0))
            continue;
        TIntencaoBancoHoras d;
        d.acao = TIntencaoBancoHoras::Regravar;
        d.codrepbancodehoras = b.codrepbancodehoras;
        d.saldohora = texto;
        d.operacao = QStringLiteral("-");
        debitosFalta.append(d);
        b.saldohora = texto;
        b.operacao = d.operacao;
    }
    return debito;
}

// A day that sends nothing to the bank resets the movement an earlier computation wrote.
void TApuracaoDia::ZerarLinhaAutomatica(int indice)
{
    if (indice < 0 || !bancoDia[indice].geradoautomaticamente)
        return;
    TLinhaBancoHoras &b = bancoDia[indice];
    if (ValorEfetivo(b) != 0 || b.operacao != QLatin1String("+")) {
        banco = TIntencaoBancoHoras{};
        banco.acao = TIntencaoBancoHoras::Zerar;
        banco.codrepbancodehoras = b.codrepbancodehoras;
        banco.saldohora = QStringLiteral("00:00");
        banco.operacao = QStringLiteral("+");
        b.saldohora = banco.saldohora;
        b.operacao = banco.operacao;
    }
    if (linha.feriasferiado.isEmpty())
        linha.feriasferiado = b.motivo;
}

TMinutosColuna TApuracaoDia::GravarBancoHoras(const QString &operacao, int saldo, bool gravar)
{
    const int indice = IndiceLinhaAutomatica();
    const bool descontarBH = f.justificativa && f.justificativa->descontarbancodehoras;
    // Beside the debit an absence wrote (which carries the day's absence) the day's own movement
    // is its overtime alone: without overtime, one an earlier computation wrote goes back to zero.
    if (!gravar || (saldo == 0 && DebitoDaFalta() > 0)) {
        ZerarLinhaAutomatica(indice);
    } else {
        const QString texto = MinutosParaTexto(saldo);
        if (indice >= 0) {
            TLinhaBancoHoras &b = bancoDia[indice];
            // On such a day a movement the engine did not write is left as it is.
            if (ValorEfetivo(b) != saldo && (!descontarBH || b.geradoautomaticamente)) {
                banco = TIntencaoBancoHoras{};
                banco.acao = TIntencaoBancoHoras::Regravar;
                banco.codrepbancodehoras = b.codrepbancodehoras;
                banco.saldohora = texto;
                banco.operacao = operacao;
                if (!linha.feriasferiado.isEmpty() && b.motivo.isEmpty()) {
                    banco.motivo = linha.feriasferiado;
                    b.motivo = linha.feriasferiado;
                }
                if (linha.feriasferiado.isEmpty())
                    linha.feriasferiado = b.motivo;
                b.saldohora = texto;
                b.operacao = operacao;
                b.geradoautomaticamente = true;
            }
        } else {
            banco = TIntencaoBancoHoras{};
            banco.acao = TIntencaoBancoHoras::Inserir;
            banco.saldohora = texto;
            banco.operacao = operacao;
            banco.dia = linha.dia;
            TLinhaBancoHoras nova;
            nova.saldohora = texto;
            nova.operacao = operacao;
            nova.geradoautomaticamente = true;
            bancoDia.append(nova);
        }
    }

    // The day's value: every counted row (rows that only inform and payroll adjustments
    // aside); the rows not written by the engine also go to the run's adjustment total.
    int creditos = 0, debitos = 0, manual = 0;
    bool comoHT = false;
    for (const TLinhaBancoHoras &b : bancoDia) {
        comoHT = comoHT || (Mais(b) && b.calcularcomoht);
        if (SoInforma(b) || b.acertofolhapagamento)
            continue;
        const int m = MinutosSaldoHora(b.saldohora);
        if (m == 0)
            continue;
        if (Mais(b))
            creditos += m;
        else
            debitos += std::abs(m);
        if (!b.geradoautomaticamente)
            manual += Mais(b) ? m : -std::abs(m);
    }
    acc.ajusteBH += manual;
    if (comoHT)
        return f.horarioVigenteTrabalha ? TMinutosColuna() : TMinutosColuna(0);
    return creditos - debitos;
}
