#pragma once
#include "core/base/erros.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <stdexcept>

// Plain inputs and outputs of the time-sheet engine. The engine reads no table and opens
// no window: the driver loads these structures, calls the engine and writes what it gets
// back. Every figure is computed in whole minutes and written as "hh:mm" text only at the
// end, so nothing wraps at 24 hours.

// An error that stops the time-sheet run at the day being computed (the driver shows its
// day message with the text).
class ErroApuracao : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
};

// What a day without any schedule in force shows in its note (sheet) or text (day record): its
// punches are listed, and nothing is computed of them.
extern const QString kSemHorarioEmVigor;

// The days of an employee's contract: from his admission to his dismissal, both days included
// (an invalid date leaves that side open). The dismissal date ends it only for an employee
// dismissed: readmission clears the flag and leaves the old date on the register.
struct TContrato
{
    QDate admissao, demissao;

    static TContrato DoCadastro(const QDate &dataadmissao, const QDate &datademissao, bool demitido);
    // A day outside it is no day of his on any document: nothing is computed, lacking, excused or
    // credited on it (its punches are only listed), and its text says why: "Não Admitido" before
    // the admission, "Demitido" after the dismissal. Empty: a day of the contract.
    QString ForaDoContrato(const QDate &data) const;
};

// Index of the day kinds of a schedule: 0 = domingo .. 6 = sabado, 7 = feriado.
enum TTipoDia { DiaDomingo = 0, DiaSegunda, DiaTerca, DiaQuarta, DiaQuinta, DiaSexta, DiaSabado, DiaFeriado };

// Sunday-first weekday index of a date.
int IndiceDiaSemana(const QDate &data);
// "domingo" .. "sabado", "feriado" (the schedule's column prefixes).
QString NomeTipoDia(int indice);
// The sheet's short weekday names "Dom" .. "Sáb".
QString NomeCurtoDia(const QDate &data);

// One day kind of a rephorario row (columns domingo, domingoent1 .. domingosai4,
// domingochcan, domingochn, domingohorabasedia).
struct THorarioTipoDia
{
    bool trabalha = false;
    std::array<QString, 4> ent;
    std::array<QString, 4> sai;
    QString chcan;
    QString chn;
    QString horabasedia;
};

// A work schedule (rephorario) as far as the engine reads it.
struct THorario
{
    int codrephorario = 0;
    QString identificacao; // its name, for the messages that name it
    std::array<THorarioTipoDia, 8> dias;
    QString iniciohoranoturna = QStringLiteral("22:00");
    QString fimhoranoturna = QStringLiteral("05:00");
    QString valorhoranoturna = QStringLiteral("52:30");

    const THorarioTipoDia &Dia(const QDate &data) const { return dias[IndiceDiaSemana(data)]; }
    const THorarioTipoDia &Feriado() const { return dias[DiaFeriado]; }
};

// The repparametros fields the engine reads. An integer column that is NULL reads 0.
struct TParametros
{
    int codrepparametros = 0;

    // Punch slotting and tolerances
    int extra_minutosparacontar = 0;
    int faltas_contarfaltasapartir = 0;
    std::array<bool, 4> extra_antesperiodo{};
    std::array<bool, 4> extra_aposperiodo{};
    QString extra_contarextraapartirde;
    QString falta_contarfaltaapartirde;

    // Day rules
    bool folgatrabalhadacomobh = false;
    bool computarpontosmesmoemferiados = false;
    bool espelhometodo2pontos = false;
    bool compensacao_compensarfaltaeextramesmodia = false;
    bool feriado_exibirsomenteponto = false;
    bool feriado_usarcargahorariasemfalta = false;
    bool espelho_exibirapenashorastotais = false;
    bool exibirtotaltrabalhadocomextra = false;

    // Overtime kinds: tipoextra_domingo .. tipoextra_sabado, tipoextra_feriado (0 = NULL)
    bool usarporcextra = false;
    std::array<int, 8> tipoextra{};
    std::array<double, 3> porcextra{};

    // Accumulated overtime
    bool usarextraacumulado = false;
    QString extraacumuladoapartirde;
    bool extraacumuladocomotrabalhada = false;

    // Hour bank
    bool bancohoras_utilizabancodehoras = false;
    QString bancohoras_jogarnobancodehorasapos;
    QString bancohoras_descontarapartir;
    QString bancohoras_tipooperacaoextra;
    bool naoenviarfaltabancohoras = false;
    bool utilizarsaldobancodehorasfinal = false;

    // Weekly paid rest
    QString dsr_ultimodiadasemana;
    QString dsr_somarhoras;
    QString dsr_descontaraofaltarnasemana;
    bool naosomardsremdiasdeferias = false;
    bool dsr_contarnosferiados = false;
    bool espelho_mostrardsrdescontar = false;
};

// The justified absence covering the day (repfaltajustificada with its justification text).
struct TJustificativa
{
    QString descricao;
    bool abonardiatodo = false;
    bool marcarcomotrabalhada = false;
    bool naoabonarnoturna = false;
    bool descontarbancodehoras = false;
    QString horaabonar;
    QString horanoturnaabonar;
    // With "Descontar do Banco de Horas": the most the absence debits on each of its days ("Hora a
    // Abonar" shared over them, as its movements are written); none when unknown, and then its
    // movements as they stand.
    std::optional<int> debitoDia;
};

// One repbancodehoras row of the employee and day.
struct TLinhaBancoHoras
{
    int codrepbancodehoras = 0;
    QString saldohora;
    QString operacao;
    QString motivo;
    bool justificado = false;
    bool geradoautomaticamente = false;
    bool acertofolhapagamento = false;
    bool calcularcomoht = false;
    bool naoexibircalculobh = false;
    // The justified absence that wrote it (codrepfaltajustificada) debits the bank
    // ("Descontar do Banco de Horas").
    bool faltaDescontaBanco = false;
    // The parameter set in force on its date keeps no hour bank.
    bool semBanco = false;
};

// A movement that only informs: any movement of a day whose parameter set in force keeps no
// bank (written while the set kept one, or entered by hand: it has no bank to go to), and a
// justified one other than the debit of a "Descontar do Banco de Horas" absence. It is listed,
// but it never moves the day's value nor any balance.
bool SoInforma(const TLinhaBancoHoras &b);

// A day's rows move its bank value: one of them counts (it does not only inform, is no payroll
// adjustment, which the period counts apart, and is not 00:00).
bool MovimentaDia(const QVector<TLinhaBancoHoras> &linhas);

// The minutes the debits of "Descontar do Banco de Horas" absences among a day's rows take from
// the bank: the day's absence they cover. Debits that only inform take none.
int MinutosDebitoFalta(const QVector<TLinhaBancoHoras> &linhas);

// Signed minutes of a bank text: four digits without a colon ("0130") are hours and
// minutes; anything else is read by the time-sheet sum rules.
int MinutosSaldoHora(const QString &saldohora);

// What is known of the employee's day before it is computed.
struct TFatosDia
{
    QDate data;
    QStringList pontos; // the day's recorded punches ("hh:mm"), in time order
    // The date of each punch as days from data (a night's exit: 1); empty: each pair within a
    // day, its exit at most 24 hours after its entry.
    QVector<int> diasPontos;
    TContrato contrato;
    bool ferias = false;
    bool feriado = false;
    QString descricaoFeriado;
    // Rotation flags of the day (repescalonamento): day off, work on a holiday, working day.
    bool escalaFolga = false;
    bool escalaTrabalharFeriado = false;
    bool escalaDiaTrabalho = false;
    std::optional<TJustificativa> justificativa;
    // The holiday's name as the day's text, which says why a day lacks nothing. A rotation's
    // working day that works holidays has none: the holiday changes nothing of it, and missed it
    // is an absence as any other day's, on every list and sheet.
    QString TextoFeriado() const
    {
        return feriado && !(escalaDiaTrabalho && escalaTrabalharFeriado) ? descricaoFeriado : QString();
    }
    QVector<TLinhaBancoHoras> bancoHoras; // every repbancodehoras row of the day
    bool diaFalta = false;                // repdiafalta marks the day: no absence to the bank
    // The day has not ended when the sheet is made (it is that day or a later one): it lacks
    // nothing yet (no absence, nothing excused, nothing to the bank for it); what was punched
    // on it counts.
    bool porVir = false;
    bool linhaExistia = false;            // the sheet row existed before this run
    // The weekday is worked in the schedule in force on the date (before rotation).
    bool horarioVigenteTrabalha = false;
};

// repconfiguracao flags the day computation reads.
struct TConfiguracaoApuracao
{
    bool utilizarcalculodebhcomoht = false;
};

// A figure column of a day in minutes; no value: a column the computation did not write.
using TMinutosColuna = std::optional<int>;

// The text a figure column is stored and shown with: "hh:mm" ("-hh:mm" when negative), an
// empty text when the column has no value.
QString TextoColuna(const TMinutosColuna &minutos);

// One reprelapuracaoponto row as the engine computes it. The figures stay in minutes: the
// driver turns them into texts once, when it writes the row.
struct TLinhaApuracao
{
    QDate data;
    QString dia;
    QStringList ponto; // the punches as recorded, at most ten
    TMinutosColuna ch, hn, ht, en, ex, at, fa, bh;
    TMinutosColuna horasabonadas;
    TMinutosColuna ajustebancodehoras;
    TMinutosColuna faltaexibir, extraexibir;
    TMinutosColuna faltaunica, extraunico;
    TMinutosColuna horastotais;
    QString feriasferiado;
    bool bhexibir = false;
    std::array<TMinutosColuna, 3> extratipo;
    std::array<double, 3> porctipo{};
};

// What the driver must do with the day's repbancodehoras rows.
struct TIntencaoBancoHoras
{
    enum Acao { Nenhuma, Regravar, Inserir, Zerar };
    Acao acao = Nenhuma;
    int codrepbancodehoras = 0;    // Regravar, Zerar
    QString saldohora;             // Regravar, Inserir; "00:00" for Zerar
    QString operacao;              // "+" or "-"
    std::optional<QString> motivo; // Regravar: the new motivo, when it changes
    QString dia;                   // Inserir: the sheet row's weekday name
};

// The day's accumulated-overtime movement (repextraacumulado, one row per employee and day).
struct TMovimentoExtraAcumulado
{
    enum Acao { Nenhuma, Gravar, Remover };
    Acao acao = Nenhuma; // Remover: the day was computed and has no movement any more
    QString operacao;
    QString valor;
};

// Per-employee run accumulators, in minutes. The driver starts each employee with
// IniciarFuncionario() and sets the balances it reads from the database.
struct TAcumuladores
{
    int totalNormal = 0, totalNoturno = 0, totalFalta = 0, totalExtra = 0, totalCarga = 0;
    int creditosBH = 0, debitosBH = 0;
    bool possuiSaldoAnterior = true; // an hourly-paid employee has none (empty text)
    int saldoAnterior = 0;
    int saldoExtraAcumulado = 0;
    int dsrTotal = 0;
    int faltaCorrente = 0, extraCorrente = 0;
    int horasAbonadas = 0;
    int ajusteBH = 0;
    int extraFeriado = 0;
    std::array<int, 3> extraTipo{};
    int extraComoTrabalhada = 0;
    // Night minutes worked on days the sheet counts as overtime, which its hn leaves out (a
    // worked holiday, a rotation's day off, a day off for the bank): the night premium is due on
    // them too.
    int noturnoForaDoHN = 0;

    void IniciarFuncionario() { *this = TAcumuladores(); }
};

// Everything one computed day needs.
struct TEntradaDia
{
    // The day's schedule (after rotation); null: none in force, a row only when punched (kSemHorarioEmVigor)
    const THorario *horario = nullptr;
    const TParametros *parametros = nullptr; // the parameter set in force on the date
    TConfiguracaoApuracao configuracao;
    TFatosDia fatos;
};

struct TResultadoDia
{
    bool gerouLinha = false; // false when the day has no schedule and no punch
    TLinhaApuracao linha;
    TIntencaoBancoHoras banco;
    // The movements of the day's "Descontar do Banco de Horas" absence changed to what it debits
    // (Regravar: saldohora and operacao only).
    QVector<TIntencaoBancoHoras> debitosFalta;
    TMovimentoExtraAcumulado extraAcumulado;
};

// Strict readings for the texts the computation depends on. Both throw ErroApuracao
// ("Hora inválida: ...") on a text that is not a time.
// A time of day "hh:mm[:ss]" as minutes since midnight; a blank text is an error too.
int LerHoraDoDia(const QString &texto);
// A duration "hh:mm" (hours may pass 24, leading "-" allowed, seconds dropped); blank is 0.
int LerDuracao(const QString &texto);
