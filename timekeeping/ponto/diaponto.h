#pragma once
#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The day records of the punch grid: which punches belong to a work day, which schedule and
// parameter set are in force, and when a period is rebuilt. Plain code, no SQL.

// Weekday of a date, Sunday first: "T" gives the schedule prefixes ("domingo" .. "sabado"),
// "M" the names of dsr_ultimodiadasemana ("Domingo", "Terça", "Sabado"), anything else the
// short labels ("Dom" .. "Sab").
QString DiaSemana(const QDate &Data, const QString &tipo);

// A moment as minutes counted from the Julian day 0, so windows compare as integers.
inline qint64 MinutoAbsoluto(const QDate &data, int minutoDoDia)
{
    return data.toJulianDay() * 1440 + minutoDoDia;
}

// A work day's own window: from data1 at hora1 to data2 at hora2, both ends included (minutes
// since midnight). Windows of consecutive days may overlap or leave a gap; the minutes a day
// holds are its TFaixaDia.
struct TJanelaDia
{
    QDate data1;
    int hora1 = 0;
    QDate data2;
    int hora2 = 0;

    qint64 inicio() const { return MinutoAbsoluto(data1, hora1); }
    qint64 fim() const { return MinutoAbsoluto(data2, hora2); }
};

// The window of day D from its boundary Hf, the next day's boundary Hn and the first entry
// E1 (minutes since midnight). A boundary at 23:55 or later closes the day just after
// midnight, the day opening at the next day's boundary and five minutes but never after its
// first entry; a boundary up to the first entry opens the day (a night shift runs to the same
// hour of the next day); a boundary after the first entry but before 23:55 closes the day at
// that hour, the window then running from the same hour of the day before.
TJanelaDia JanelaDoDia(const QDate &D, int Hf, int Hn, int E1);

// The window of a day whose schedule has no first entry: the usual boundary 23:59 (D 00:04 to
// D + 1 00:04).
TJanelaDia JanelaPadrao(const QDate &D);

// A date as the window rule reads it: the schedule in force and the employee's rotation row of
// that date, with the schedule it names (null: none, or one that does not exist) and whether
// it is a day off.
struct TDataJanela
{
    const THorario *vigente = nullptr;
    bool temEscala = false;
    const THorario *daEscala = nullptr;
    bool folga = false;
};
using TLeitorDatasJanela = std::function<TDataJanela(const QDate &)>;

// The schedules a day's window is read from: the one whose boundary closes the day (the
// rotation's on a work day of the rotation, else the one in force) and the day's own, which
// gives the next day's boundary, the first entry and the journey (the rotation's whenever it
// names one).
struct THorariosJanela
{
    const THorario *fechamento = nullptr;
    const THorario *dia = nullptr;
};

// The minutes that belong to a work day. The days partition time: day D holds [inicio, fim)
// and day D + 1 begins at D's fim, so a punch belongs to exactly one day. The division follows
// the journeys, scheduled and punched (docs/decisoes.md, "Which day a punch belongs to"):
//
// 1. The scheduled journey of a working day (the schedule's weekday works, or the rotation row
//    is no day off, and the day has a first entry) begins on its own date at its first entry
//    and runs through its times in order, each at the first occurrence at or after the one
//    before; an exit equal to its own entry is 24 hours later (07:00-07:00 is a 24-hour shift).
// 2. Plain evidence first. Rests (more than two hours without a punch outside every journey)
//    cut the punches into runs; while a pair is open, up to four hours before a journey are its
//    early arrival, no rest, where the pair is that journey's day's (else the run ends there). A
//    run goes to the days whose journeys it comes within an hour of; with none, to the day of its
//    first punch's date; a working day whose journey no punch comes near takes a run that opens
//    on its date with a pair near no journey; right after a late exit the run goes on to its next
//    punch's date where that day has no journey, and such a punch near no journey never opens
//    another pair on the late exit's day (unless that leaves no reading). Where a rest follows
//    an open pair, the next punch may be its late exit only when no journey lies between them, it
//    comes near no journey and within a full day of the middle of the pair's journey (off any
//    journey, within sixteen hours, or the longest journey around where longer); it is, when the
//    punches past the rest up to the next rest no pair crosses (nor one only a pair longer than
//    the pair's journey, or the longest journey off every journey, would cross) are an odd number
//    and each of them pressed twice can only be read twice (off every journey).
//    A punch up to two minutes after another is never a pair with it: it is that one read twice,
//    or a punch of its own only as a break of a minute or two at its day's journey (both within an
//    hour of it) or as one journey's end and the next one's start.
// 3. Of the readings the evidence allows, the nearest by one measure (TMedida in the code): the
//    fewest pairs left open (a pair across a rest no late exit may cross counts as left open);
//    then the fewest pairs longer than the longest journey with both ends off their day's
//    journey; then how far the punches lie from the scheduled times of their kind plus the
//    scheduled time the pairs leave uncovered; then the time the pairs hold. Each day decides
//    its punches read twice on its own punches by the same measure: they are in repetidos.
//
//    constant                          value            a minute under          a minute over
//    "Fechamento" margin               5 minutes        00:04: day before's     00:05: its date's
//    read twice                        up to 2 minutes  07:55 07:57: one punch  07:55 07:58: two
//    touching a journey                1 hour           06:59 (08:00): not      07:00: near
//    a rest                            over 2 hours     08:03 after 06:03: run  08:04: a rest
//    early arrival, a pair open        4 hours          20:30 (00:30): arrival  20:29: its own
//    a late exit                       a full day from  12:30 (office): exit    12:31: its own
//                                      its journey's middle
//    a pair off every journey          16 hours, or the 18:00 to 10:00: pair    10:01: two open
//                                      longest journey
//    the punches past a late exit's    the open pair's  18:30 (3:30 evening),  13:31: 10:00 alone,
//    rest, to a rest a longer pair     own journey      then 10:00 13:30: two  its late exit
//    only crosses
// 4. Where no punch falls the schedules place the days' edges: each day has its own window
//    (JanelaDoDia); between two working days D begins after the minute halfway between their
//    journeys, kept between the start of D's window and the minute after D - 1's window ends;
//    otherwise where their windows overlap a working day keeps its own window whole, else D
//    begins one minute after D - 1's window ends; D never begins inside D - 1's journey nor after
//    its own first entry (this wins), and no day begins before the day before it.
struct TFaixaDia
{
    THorariosJanela horarios;
    bool trabalha = false;   // the day's weekday works, or its rotation row is no day off
    bool temHorario = false; // false: no schedule in force (its punches are computed as none)
    TJanelaDia propria;      // its own window
    bool jornada = false;    // a working day with a first entry: the journey below holds
    qint64 entrada = 0, saida = 0; // the scheduled journey's first entry and last time
    // The journey's times in order (absolute minutes), each marked entry or exit.
    std::array<qint64, 8> tempos{};
    std::array<bool, 8> tempoEntrada{};
    int quantosTempos = 0;
    qint64 inicio = 0, fim = 0;    // the minutes it holds, [inicio, fim)
    // The punches it reads as the one before read twice (moments, in order): shown, counted once.
    QVector<qint64> repetidos;
    bool Repetido(qint64 momento) const;
    // The lines about a missing boundary ("<dia> sem Hora de Fechamento Cadastrada!", the day
    // read with the usual 23:59) or a working day's missing first entry ("<dia> sem Hora de
    // Entrada 1 Cadastrada!").
    QStringList avisos;
};

// The search of the readings: Rapida takes a reading the evidence alone decides without weighing
// the others (the same reading), Completa always weighs them (tests compare the two).
enum class TBusca { Rapida, Completa };

// The day the scheduled journey of a working day D ends: D, or the next day for a night or
// 24-hour shift (an exit at midnight ends on D). D for a day without a journey.
QDate FimDaJornada(const QDate &D, const TFaixaDia &f);
QDate FimDaJornada(const QDate &D, const THorarioTipoDia &dia);

// The days of a period as TFaixaDia describes them, each decided from the dates four days before
// it to the two days after it and the punches from four days before it to three days after it,
// so that a day comes out the same whatever period it is read in. marcas: the moments
// (MinutoAbsoluto) of the employee's punches that pair, in order, one per minute; without them
// only the schedules divide time.
class TJanelasPeriodo
{
public:
    TJanelasPeriodo(const QDate &d1, const QDate &d2, const TLeitorDatasJanela &datas,
                    const QVector<qint64> &marcas = {}, TBusca busca = TBusca::Rapida);
    // Day D of the period. Throws ErroConversao when its boundary, the next day's boundary or
    // its first entry is five characters that are no time; a neighbour's such text only makes
    // that neighbour bound nothing.
    const TFaixaDia &Dia(const QDate &D) const;

private:
    QDate m_d1;
    QVector<TFaixaDia> m_dias;
    QVector<std::exception_ptr> m_erros;
};

// The days whose minutes a punch of date P can move, added or taken away: P - 2 to P + 4 (where
// a day begins is read from the punches of three days before its date to the day after it).
std::pair<QDate, QDate> DiasMovidosPeloPonto(const QDate &P);

// One day on its own: the same as in any period that holds it.
TFaixaDia FaixaDoDia(const QDate &D, const TLeitorDatasJanela &datas, const QVector<qint64> &marcas = {},
                     TBusca busca = TBusca::Rapida);

// A time typed into the row of day D ("Pontos", "Inserir Múltiplos Dias"). Each of the dates D,
// D + 1 and D - 1 is tried: the time added there, the days D - 2 .. D + 2 read by the rule
// (TJanelasPeriodo), and the date kept when the reading shows it in D's row. A date is passed over
// where that minute is punched already, where it lies inside a pair (no longer than the longest
// journey) another row holds before it is typed (it is that row's), and, when D's row shows that
// time already, unless D's row alone then reads nearer (the entry or exit of a 24-hour shift beside
// its twin). Of the dates kept:
// 1. where on some date the row reads the time, or the punch up to two minutes after it, twice, the
//    time is that punch typed again: only such dates are weighed, and a date where the time comes at
//    the row's journey and pairs with the punch the row leaves open there (a 24-hour shift entered
//    06:59: 06:58 is its exit, the next day);
// 2. the nearest by the rule's measure (TMedida) of the rows D - 1 .. D + 1 as the reading pairs
//    them (each day's punches in order from its first), a punch read twice before the time was
//    typed counted as read twice still unless the punch beside it then is (the time never makes a
//    punch pressed twice one of its own to pair with);
// 3. the one that leaves the other punches of D - 2 .. D + 2 as they were read (their days and
//    roles: entry, exit, read twice);
// 4. D first, then D + 1, then D - 1.
// When no date is kept, data is invalid and either the row shows that time already, or the minute
// is punched on D's own date (repetido, existente the date of that punch), or dia names the day
// that would hold it typed on D's own date. datas: the dates D - 6 .. D + 4; marcas as
// TJanelasPeriodo takes them.
struct TPontoDigitado
{
    QDate data;      // the date to store it on
    QDate dia;       // the day that shows it
    bool repetido = false;
    QDate existente; // repetido: the date of the punch already at that time
};
TPontoDigitado PosicionarPontoDigitado(const QDate &D, int minuto, const TLeitorDatasJanela &datas,
                                       const QVector<qint64> &marcas);

// A boundary or entry text with its blanks removed: minutes since midnight when it is a
// five-character time, std::nullopt when it is not five characters. Throws ErroConversao for
// five characters that are no time ("25:00").
std::optional<int> HoraDaJanela(const QString &texto);

// One period of repfuncionariohorariovigencia; 0 stands for NULL.
struct TVigencia
{
    QDate datainicio;
    QDate datafim; // invalid: open
    int codrephorario = 0;
    int codrepparametros = 0;
};

// The schedule or parameter set in force on a date: among the periods that cover it, the one
// that starts last; its value when above 0, else padrao (the employee's own).
enum class TCampoVigencia { Horario, Parametros };
// The employee's periods that touch [de, ate], latest start first and, of two starting the same
// day, the last registered first (one query).
QVector<TVigencia> LerVigencias(const QSqlDatabase &db, int codfuncionario, const QDate &de, const QDate &ate);
// The same for several employees in one query, by employee code.
QHash<int, QVector<TVigencia>> LerVigencias(const QSqlDatabase &db, const QVector<int> &funcionarios, const QDate &de,
                                            const QDate &ate);
int VigenteEm(const QVector<TVigencia> &vigencias, const QDate &data, int padrao, TCampoVigencia campo);

// What OrganizarPontos does with a period.
enum class TDecisaoRecalculo { Recalcular, Perguntar, Manter };
// temRegistros: the period already has a day record on every day. A period with a day missing
// is always rebuilt;
// an empty quemchamou rebuilds when the settings say not to ask, else asks when
// RecalcularPonto; "Relatorio" always rebuilds; any other caller never does.
TDecisaoRecalculo DecidirRecalculo(bool temRegistros, const QString &quemchamou, bool naoPerguntar,
                                   bool RecalcularPonto);

// One punch of repafdregistro3 as the day records use it.
struct TPontoMarcado
{
    int codrepafdregistro3 = 0;
    QDate datamarcacao;
    int minuto = 0;     // minutes since midnight of horamarcacao
    QString horamarcacao; // "hh:mm"
    QString tipo;
    bool repetido = false; // its day reads it as the one before read twice
    qint64 momento() const { return MinutoAbsoluto(datamarcacao, minuto); }
};

// The punches a day holds from a list in time order (binary search: a whole period is loaded
// once and cut day by day).
QVector<TPontoMarcado> PontosDaJanela(const QVector<TPontoMarcado> &ordenados, const TFaixaDia &dia);

// One day record of repgerenciamentodeponto as the rebuild writes it. An empty text is NULL.
struct TRegistroPonto
{
    QDate data;
    QString dia;
    int codrepfuncionario = 0;
    std::array<QString, 10> ponto;
    std::array<int, 10> codponto{}; // 0: NULL
    std::array<QString, 10> tipo;
    std::array<bool, 10> repetido{};
    bool abonar = false;
    QString justificativaabono;
    QString faltas, extras, normal, dsr;
    bool trabalha = false;
    bool naoenviarfaltabancohoras = false;
};

// A day record's slot keeps the punch's own kind (tipoN: its source, "I" typed in, "D"
// disregarded) and, apart, whether its day reads it as the one before read twice (repetidoN):
// shown, paired with nothing, marked as the punch it repeats. A record written before the two
// were kept apart says kTipoRepetido in the kind instead, its source unknown: read twice all the
// same until its day is rebuilt.
inline const QString kTipoRepetido = QStringLiteral("R");
bool LidoDuasVezes(const QString &tipo, bool repetido);
// Whether the punch of a day record's slot counts (pairs): neither disregarded nor read twice.
bool PontoConta(const QString &tipo, bool repetido);

// Blank-free five-character text of a day's column, or empty.
QString SemBrancos(const QString &texto);

// The repparametros columns the day records read. NULL reads 0, false or empty.
struct TParametrosPonto
{
    int codrepparametros = 0;
    bool extra_antesperiodo1 = false;
    bool extra_antesperiodo2 = false;
    int extra_minutosparacontar = 0;
    int faltas_contarfaltasapartir = 0;
    bool feriado_exibirsomenteponto = false;
    bool feriado_usarcargahorariasemfalta = false;
    bool compensacao_compensarfaltaeextramesmodia = false;
    bool espelho_mostrardsrdescontar = false;
    QString dsr_somarhoras;
    QString dsr_ultimodiadasemana;
    bool folgatrabalhadacomobh = false;
    bool folgatrabalhadacomnormaleextra = false;
    bool naoexibirdesconsiderados = false;
    bool bancohoras_utilizabancodehoras = false;
};

// The repconfiguracao switches the day records read.
struct TConfiguracaoPonto
{
    bool gerenciarextrasefaltas = false;
    bool calculohoranoturnagerenciamentopontos = false;
    bool exibirjustificativapontolista = false;
    bool naoperguntarsedesejarecalcularpontos = false;
    // The punch window and the justified absences.
    bool mesatualcomopadrao = false;
    bool exibirfiltroidentificacao = false;
    bool naoexibirbotaomarcarcomofalta = false;
    bool naopermitirgerenciardiaferias = false;
    bool naoabonardiatodomarcarcomotrabalhado = true; // NULL reads true: one option at most
    bool enviaracertofolhapgtoauto = false;
};

// The justified absence of a day (repfaltajustificada with its justification's descricao).
struct TFaltaJustificadaPonto
{
    QString justificativa;
    bool descontarbancodehoras = false;
    bool abonardiatodo = false;
    QString horaabonar;
    // With descontarbancodehoras: the minutes the absences' own movements debit on the day
    // (MinutosDebitoFalta), which a parameter set with a bank takes from the day's absence.
    int debitoBanco = 0;
};

// Everything known of one day before it is computed: the day context of the schedule loaded
// for it and the facts of the employee on that date.
struct TDiaPonto
{
    QDate data;
    const THorario *horario = nullptr; // the day's schedule (after rotation)
    bool TrabalhaNoDia = false;
    QString CargaHorariaDia;
    QString CargaHorariaFeriado;
    bool escalaDiaTrabalho = false; // a rotation row that is not a day off
    bool escalaTrabalharFeriado = false; // and that works holidays: missed on one, an absence
    bool ferias = false;
    std::optional<QString> feriado; // the holiday's descricao
    QString foraDoContrato;  // the text of a day outside the employee's contract (TContrato)
    bool porVir = false;     // not ended when the record is made: it lacks nothing yet
    bool semHorario = false; // no schedule in force: its punches are shown, nothing is computed
    std::optional<TFaltaJustificadaPonto> justificativa;
    QVector<TPontoMarcado> pontos; // the day's punches, in time order
};
