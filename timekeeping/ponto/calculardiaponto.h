#pragma once
#include "timekeeping/ponto/diaponto.h"

// The punch grid computes a day by its own rules, apart from the time sheet's engine; both
// share the time texts and the night split.

enum class TModoCalculo {
    // A new day record: slots filled from the day's punches, the balance after every slot with
    // the tolerances, the justification flag.
    CalcularDia,
    // A grid row recomputed from the ten slots it holds (dia.pontos, when given, holds the
    // slots' punches one by one, for their dates): one balance after all slots, abonar and
    // trabalha left as they are.
    AtualizarFaltasExtras
};

// Fills reg from the day: slots (CalcularDia), faltas, extras, normal, dsr, the day text and,
// when computing a new record, trabalha and abonar. The time worked counts its night minutes
// reduced, as the day's load does; with calculohoranoturnagerenciamentopontos the day part and
// the night part are measured apart, as on the time sheet. Throws ErroConversao for a slot or
// night window that is no time.
void CalcularDiaPonto(const TDiaPonto &dia, const TParametrosPonto &par, const TConfiguracaoPonto &config,
                      TRegistroPonto &reg, TModoCalculo modo);

// How many of a day's punches count (PontoConta): the punches whose number says whether its
// shift was begun and its last pair is still open (JornadaEncerrada, core/base/relogio.h). The
// punches read for a new record, or the slots of a grid row that hold a time.
int PontosQueContam(const QVector<TPontoMarcado> &pontos);
int PontosQueContam(const TRegistroPonto &reg);

// hora1 > hora2 of two time texts (each cut to five characters; false when either is empty;
// hours before the ":" and minutes after it). Throws ErroConversao for a text without ":".
bool HoraMaior(const QString &hora1, const QString &hora2);

// A justified absence applied to the day's absence FALTAS: the absence left (fa) and the
// overtime (ex); encontrada false when the day has none. An absence that debits the hour bank
// leaves what the day lacks less its own debit when the parameter set keeps a bank (banco), and
// the whole of it when it keeps none.
struct TAbono
{
    bool encontrada = false;
    QString fa;
    QString ex;
};
TAbono Abonar(const QString &FALTAS, const std::optional<TFaltaJustificadaPonto> &justificativa, bool banco = false);

// The four values of a day record, or the period totals (total: overtime minus absence, less
// what the bank took of the period's absences).
struct TTotaisDia
{
    QString faltas, extras, normal, dsr, total;
};
// Running totals in date order: the absence and overtime tolerances act on the running sums.
// debitoBanco: the minutes the period's "Descontar do Banco de Horas" absences take from the
// bank, which the days' absence no longer holds; the total counts them as the bank does.
TTotaisDia SomarFaltasExtras(const QVector<TTotaisDia> &dias, const TParametrosPonto &par, int debitoBanco = 0);

// The colours of a grid cell.
struct TCor
{
    int r = 0, g = 0, b = 0;
    bool operator==(const TCor &) const = default;
};
struct TCoresCelula
{
    std::optional<TCor> fonte; // none: the grid's own text colour
    TCor fundo;
};
// The values of the row a cell belongs to.
struct TLinhaCor
{
    QString dia, faltas, extras;
    bool ferias = false;
    bool naoenviarfaltabancohoras = false;
    std::array<QString, 10> tipo;
    std::array<bool, 10> repetido{};
};
TCoresCelula MudaCor(const QString &campo, const TLinhaCor &linha);
