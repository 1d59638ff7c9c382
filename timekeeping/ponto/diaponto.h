#pragma once
#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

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

// The punches that belong to a work day: from data1 at hora1 to data2 at hora2, both ends
// included (minutes since midnight).
struct TJanelaDia
{
    QDate data1;
    int hora1 = 0;
    QDate data2;
    int hora2 = 0;

    qint64 inicio() const { return MinutoAbsoluto(data1, hora1); }
    qint64 fim() const { return MinutoAbsoluto(data2, hora2); }
    bool contem(qint64 minuto) const { return minuto >= inicio() && minuto <= fim(); }
};

// The window of day D from its boundary Hf, the next day's boundary Hn and the first entry
// E1 (minutes since midnight). A boundary at 23:55 or later closes the day just after
// midnight; a boundary up to the first entry opens the day (a night shift runs to the same
// hour of the next day); a boundary after the first entry but before 23:55 closes the day at
// that hour, the window then running from the same hour of the day before.
TJanelaDia JanelaDoDia(const QDate &D, int Hf, int Hn, int E1);

// The window of a day whose schedule has no first entry, or whose next boundary is unknown:
// the usual boundary 23:59 (D 00:04 to D + 1 00:04).
TJanelaDia JanelaPadrao(const QDate &D);

// The schedules a day's window is read from: the one whose boundary closes the day and the
// day's own, which gives the next day's boundary and the first entry (they differ on a day of
// the rotation). Either may be null.
struct THorariosJanela
{
    const THorario *fechamento = nullptr;
    const THorario *dia = nullptr;
};

// The window of D by its own schedules: JanelaDoDia, or JanelaPadrao when the day has no first
// entry or the next day no boundary; std::nullopt when the day has no boundary of its own.
// Throws ErroConversao for a time that is no time.
std::optional<TJanelaDia> JanelaPropria(const QDate &D, const THorariosJanela &h);

// A punch belongs to one day: day D's own window begins no earlier than the windows of the days
// before it end (only the two days before can reach into it: a window never ends later than
// the day after its own). A night that ends on a day off stays the night's. horarios gives the
// schedules of any date; a day before D whose schedule has no window, or an unreadable one,
// bounds nothing.
TJanelaDia LimitarJanela(const QDate &D, const TJanelaDia &propria,
                         const std::function<THorariosJanela(const QDate &)> &horarios);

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
// The employee's periods that touch [de, ate], latest start first (one query).
QVector<TVigencia> LerVigencias(const QSqlDatabase &db, int codfuncionario, const QDate &de, const QDate &ate);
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
    qint64 momento() const { return MinutoAbsoluto(datamarcacao, minuto); }
};

// The punches of a window from a list in time order (binary search: a whole period is
// loaded once and cut day by day).
QVector<TPontoMarcado> PontosDaJanela(const QVector<TPontoMarcado> &ordenados, const TJanelaDia &janela);

// One day record of repgerenciamentodeponto as the rebuild writes it. An empty text is NULL.
struct TRegistroPonto
{
    QDate data;
    QString dia;
    int codrepfuncionario = 0;
    std::array<QString, 10> ponto;
    std::array<int, 10> codponto{}; // 0: NULL
    std::array<QString, 10> tipo;
    bool abonar = false;
    QString justificativaabono;
    QString faltas, extras, normal, dsr;
    bool trabalha = false;
    bool naoenviarfaltabancohoras = false;
};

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
    bool ferias = false;
    std::optional<QString> feriado; // the holiday's descricao
    bool admitido = true;
    std::optional<TFaltaJustificadaPonto> justificativa;
    QVector<TPontoMarcado> pontos; // the day's punches, in time order
};
