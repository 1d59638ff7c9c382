#pragma once
#include "timekeeping/ponto/registrosponto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// The corrections of the punch grid without a window: a punch inserted by hand or
// disregarded, each with its reason (repmotivoponto), a history entry and the rebuild of the
// days around it, in one transaction under the employee's lock.

// A day of the grid as the user saw it: the action writes nothing when the stored record
// differs (rebuilt or changed by another workstation).
struct TDiaGrade
{
    int codrepgerenciamentodeponto = 0;
    QDate data;
    std::array<QString, 10> ponto;
    std::array<int, 10> codponto{};
    std::array<QString, 10> tipo;
    std::array<bool, 10> repetido{};
    bool operator==(const TDiaGrade &) const = default;
};

enum class TResultadoCorrecao {
    Feito,
    Desatualizado, // the day changed since it was shown: nothing written
    SemRelogio,    // no clock to attribute an inserted punch to
    OutroDia,      // the typed time would not show on the day's row: nothing written
};

// "O dia foi alterado em outra estação..." shown for Desatualizado.
extern const QString MensagemDiaDesatualizado;

// The clock an inserted punch goes to: the employee's first link, else the first active clock
// (any clock when none is active) to which the employee is linked now. 0: no clock at all.
int EscolherRelogio(const QSqlDatabase &db, int codfuncionario);

// The punch slot of a grid column ("ponto3" / "exibirponto3" give 3, "ponto10" 10), 0 for a
// column that holds no punch.
int SlotDaColuna(const QString &coluna);

// Why a time typed into the row of day linha is not stored (PosicionarPontoDigitado): "Já existe
// uma marcação às 08:00 em 12/03/2026." or "A hora 06:50 informada no dia 11/03/2026 pertence ao
// dia 10/03/2026."
QString MensagemPontoDigitado(const QString &hora, const QDate &linha, const TPontoDigitado &p);

// The punch window's default period on day hoje: the current month, or the month before.
struct TPeriodo
{
    QDate inicial, final;
};
TPeriodo PeriodoPadrao(const QDate &hoje, bool mesAtual);

class TCorrecoesPonto
{
public:
    explicit TCorrecoesPonto(TRegistrosPonto &registros);

    // Inserts the typed time ("hh:mm", already checked) into the day with reason codmotivo, on the
    // date where the day's row shows it (TRegistrosPonto::PontoDigitado); OutroDia, with the
    // reason in recusa, when no date does.
    TResultadoCorrecao InserirPonto(int codfuncionario, const TDiaGrade &dia, const QString &hora, int codmotivo,
                                    QString *recusa = nullptr);
    // Disregards the punch in slot (1 to 10) of the day with reason codmotivo. Raises for an
    // empty slot.
    TResultadoCorrecao DesconsiderarPonto(int codfuncionario, const TDiaGrade &dia, int slot, int codmotivo);

    // "Marcar como Falta": toggles the day's absence that is not sent to the hour bank
    // (repdiafalta and the record's naoenviarfaltabancohoras). The new state.
    bool MarcarComoFalta(int codfuncionario, const QDate &data);
    // A single vacation day created (true) or deleted (false), the record's ferias written too.
    void DefinirFerias(int codfuncionario, const QDate &data, bool ferias);
    // "Abonar" written on the day record, under the employee's lock, with the day's text as the
    // grid shows it: an excused day shows the justification of the first absence that covers it
    // (its text stays when that one has none); a day no longer excused drops the texts of the
    // absences just taken from it (retiradas), and keeps any other (a holiday's name).
    void DefinirAbono(int codfuncionario, const QDate &data, bool abonar, const QStringList &retiradas = {});

    // The day record as stored now (codrepgerenciamentodeponto 0 when it is gone).
    TDiaGrade LerDia(int codrepgerenciamentodeponto);

private:
    // Locks the employee and compares the stored day with dia.
    bool diaAtual(int codfuncionario, const TDiaGrade &dia);
    void historico(int codponto, int tipo);
    // The row's day and the two days on each side, and every day a punch of dataPonto moves.
    void reconstruir(int codfuncionario, const QDate &data, const QDate &dataPonto);

    TRegistrosPonto &m_registros;
    QSqlDatabase m_db;
};

// "Inserir Múltiplos Dias": the hours of each day, in the order they are inserted.
struct THorasDia
{
    QDate data;
    QStringList horas;
};
// The hours that are no time of day ("hh:mm"), in the order given.
QStringList HorasInvalidas(const QList<THorasDia> &dias);
// One punch of kind "I" for every employee (in name order), day and hour, each with its reason
// row, in one statement: all or nothing. Each hour is stored on the date where the row of its
// day shows it (PosicionarPontoDigitado, among the employee's punches and the hours placed
// before it); when any would not show there nothing is written and recusas gets a line per such
// hour ("ANA: A hora 06:50 informada no dia 11/03/2026 pertence ao dia 10/03/2026."), or without
// recusas it raises them. The PIS in the punch table's form. Raises for an hour that is no time
// of day before anything is written. The punches written.
int InserirMultiplosDias(const QSqlDatabase &db, const QList<int> &funcionarios, const QList<THorasDia> &dias,
                         int codrep, int codmotivo, QStringList *recusas = nullptr);

// "Desconsiderar Duplicados": the punches of the listed groups (each group named by the key of
// one member: same employee, date and hour, not disregarded) lose one member each, with its
// reason row, while another member stays undisregarded. The punches disregarded.
int DesconsiderarDuplicados(const QSqlDatabase &db, const QList<int> &chavesListadas, int codmotivo);
// The duplicate groups of a period (QPontoDuplicado): one row per group.
QString SqlPontosDuplicados();
// The employee's disregarded punches of a period with every reason row (QDesconsiderados);
// the employee's parameters as DefinirDonoPontos sets them, :d1, :d2.
QString SqlPontosDesconsiderados();
