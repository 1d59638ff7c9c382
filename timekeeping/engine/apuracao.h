#pragma once
#include "timekeeping/engine/tipos.h"
#include <optional>

// The computation of one employee-day of the time sheet: punch slotting, the day's
// figures, the accumulated-overtime step and the hour-bank movement. One object per day;
// the run accumulators are passed in and updated.
class TApuracaoDia
{
public:
    TApuracaoDia(const TEntradaDia &entrada, TAcumuladores &acumuladores);

    // The whole day as the time-sheet driver runs it (outside the contract, vacation, holiday and
    // ordinary days), with the day's figures added to the accumulators.
    TResultadoDia Apurar();

    // The steps, callable one by one.
    void DistribuirPontos();
    int CalcularDia(int cargaDia, int cargaNoturna); // worked normal minutes (or the day-off result)
    void CalcularBancoHoras(int normalTrabalhado, int noturnoTrabalhado);
    // Writes (or resets) the day's automatic bank row and returns the day's bank value.
    TMinutosColuna GravarBancoHoras(const QString &operacao, int saldo, bool gravar);

    // Working state, public so that each step can be checked on its own.
    // Punches after slotting, in minutes since midnight (-1: none): what the computation uses.
    std::array<int, 10> distribuidos{};
    // The date of each, as days from the day's date (the punch's own, or the slot's it is
    // counted from); read only where the day's punches have their dates.
    std::array<int, 10> diasDistribuidos{};
    TLinhaApuracao linha; // the day's figures are written here as they are computed
    TIntencaoBancoHoras banco;
    QVector<TIntencaoBancoHoras> debitosFalta; // the absence's own movements changed
    TMovimentoExtraAcumulado extraAcumulado;
    QVector<TLinhaBancoHoras> bancoDia; // the day's bank rows as they stand after the intents

    bool feriadoTrabalhado = false;

private:
    int IndiceLinhaAutomatica() const;
    int DebitoDaFalta() const;
    int LimitarDebitoDaFalta(int falta);
    void ZerarLinhaAutomatica(int indice);
    void PassoExtraAcumulado(int &X, int &F, int &Q, int &P, int cargaDia, int cargaNoturna);
    void SomarAoTipo(int tipo, int minutos);
    void RetirarDoTipo(int minutos);
    int RegraFolga(int Q, int P);
    void DiaSemCalculo(const QString &texto);
    void Acumular();

    // The overtime kind (0..2) this day added to, and how much: what later goes to the bank
    // or the accumulated store comes out of it again.
    int tipoExtraDia = -1;
    int extraNoTipo = 0;

    const TEntradaDia &e;
    const TFatosDia &f;
    const TParametros &par;
    const THorario &horario;
    TAcumuladores &acc;
};

// One day through the engine.
TResultadoDia ApurarDia(const TEntradaDia &entrada, TAcumuladores &acumuladores);

// The credits − debits sum of bank rows: "+" rows add their saldohora, every other row
// subtracts it without its sign; "00:00" rows are skipped.
int SomaCreditosDebitos(const QVector<TLinhaBancoHoras> &linhas);

// Period close of one salaried employee, after every day and the weekly paid rest
// (acumuladores.dsrTotal) are computed.
struct TEntradaFechamento
{
    bool saldobh = false;          // the run was asked to ignore the bank balances
    int acertoFolha = 0;           // payroll adjustments of the period (credits − debits)
    int extraexibirFinal = 0;      // extraexibir of the final day's row, in minutes (0: no such row)
    bool terminouNoFinal = true;   // the day walk reached the period's last date
};

struct TTotaisPeriodo
{
    QString bancodehoras, bhperiodo, bhtotal, acertofolhapagamento;
    QString httotal, hntotal, hnmaisht;
    QString extotal, entotal, exmaisen;
    QString fatotal, attotal, chtotal;
    QString dsrtotal, totalmaisdsr, extramenosfalta;
    std::array<QString, 3> extratipo;
    std::array<double, 3> porctipo{};
    std::optional<QString> extraexibir; // new extraexibir of the final row, when it changes
    bool salvarSaldoFinal = false;      // store bhtotal as the final balance of the last date
};

// parametros: the set in force at the end of the walk.
TTotaisPeriodo FecharPeriodo(TAcumuladores &acumuladores, const TParametros &parametros,
                             const TEntradaFechamento &entrada);
