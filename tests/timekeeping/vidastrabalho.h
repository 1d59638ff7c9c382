#pragma once
// Working lives as a clerk reads them, written apart from the day rule: the schedules of ordinary
// jobs and, for each life, the punches grouped by the day a clerk gives them. The day rule's test
// reads them as plain schedules, the documents' test as rows of the program's schema.
#include "timekeeping/engine/tipos.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <QStringList>
#include <QVector>
#include <QtTest>
#include <array>
#include <optional>

// One weekday of a schedule (0 Sunday .. 6 Saturday, 7 the holiday column).
struct TDiaHorarioVida
{
    bool trabalha = false;
    QStringList tempos; // entries and exits in order
    QString base = QStringLiteral("23:59"), chcan = QStringLiteral("00:00"), chn = QStringLiteral("00:00");
};
using THorarioVida = std::array<TDiaHorarioVida, 8>;

// The schedules, each "days times |boundary load night-load" with groups split by ";" and days
// as "1-5" or "0-6"; the days not named are off with the usual boundary. Night hours 22:00 to
// 05:00 of 52:30 on every one.
inline const QHash<QString, THorarioVida> &HorariosDasVidas()
{
    static const QHash<QString, THorarioVida> horarios = [] {
        const QHash<QString, QString> textos{
            // The office, with its boundary where it usually is, inside the journey or just after it.
            {"com", "1-5 08:00 12:00 13:00 17:00 |23:59 08:00 00:00"},
            {"com10", "1-5 08:00 12:00 13:00 17:00 |10:00 08:00 00:00"},
            {"com18", "1-5 08:00 12:00 13:00 17:00 |18:00 08:00 00:00"},
            // Six days with Saturday's half day (44 hours).
            {"sab", "1-5 08:00 12:00 13:00 17:00 |23:59 08:00 00:00;6 08:00 12:00 |23:59 04:00 00:00"},
            // Split shifts: a restaurant Monday to Saturday, a bus driver Monday to Friday.
            {"div", "1-6 11:00 15:00 18:00 22:00 |23:59 08:00 00:00"},
            {"mot", "1-5 06:00 10:00 16:00 20:00 |23:59 08:00 00:00"},
            // Nights Monday to Friday on several boundaries: usual, noon, at the exit, at the
            // entry, inside the break; nights Sunday to Thursday.
            {"n2359", "1-5 22:00 02:00 03:00 06:00 |23:59 07:51 06:51"},
            {"n12", "1-5 22:00 02:00 03:00 06:00 |12:00 07:51 06:51"},
            {"n06", "1-5 22:00 02:00 03:00 06:00 |06:00 07:51 06:51"},
            {"n22", "1-5 22:00 02:00 03:00 06:00 |22:00 07:51 06:51"},
            {"n03", "1-5 22:00 02:00 03:00 06:00 |03:00 07:51 06:51"},
            {"ndom", "0-4 22:00 02:00 03:00 06:00 |14:00 07:51 06:51"},
            // 12x36 by day and by night, 24-hour shifts (the rotation says which days), every
            // day of the schedule working.
            {"d12x36", "0-6 07:00 19:00 |23:59 12:00 00:00"},
            {"n12x36", "0-6 19:00 07:00 |12:00 13:00 08:00"},
            {"n12x36u", "0-6 19:00 07:00 |23:59 13:00 08:00"},
            {"t24", "0-6 07:00 07:00 |06:00 25:00 08:00"},
            {"t24u", "0-6 07:00 07:00 |23:59 25:00 08:00"},
            {"t24e", "0-6 07:00 07:00 |07:00 25:00 08:00"},
            // Dawn 00:30-08:30, evening 17:00-01:00.
            {"madr", "1-5 00:30 04:30 05:30 08:30 |23:59 07:34 04:34"},
            {"madr23", "1-5 00:30 04:30 05:30 08:30 |23:00 07:34 04:34"},
            {"tarde", "1-5 17:00 21:00 22:00 01:00 |23:59 07:26 03:26"},
            // A three-shift rotation, one schedule a shift.
            {"manha", "1-6 06:00 14:00 |23:59 08:00 00:00"},
            {"vesp", "1-6 14:00 22:00 |23:59 08:00 00:00"},
            {"noite", "1-6 22:00 06:00 |23:59 09:00 08:00"},
            // Nights every day, a rotation saying which.
            {"noite7", "0-6 22:00 06:00 |23:59 09:00 08:00"},
        };
        QHash<QString, THorarioVida> r;
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            THorarioVida h;
            for (const QString &grupo : it.value().split(u';')) {
                const QStringList partes = grupo.split(u'|');
                QStringList tempos = partes[0].split(u' ', Qt::SkipEmptyParts);
                const QString dias = tempos.takeFirst();
                const QStringList carga = partes[1].split(u' ');
                const int de = dias.left(1).toInt(), ate = dias.right(1).toInt();
                for (int d = de; d <= ate; ++d)
                    h[d] = {true, tempos, carga[0], carga[1], carga[2]};
            }
            r.insert(it.key(), h);
        }
        return r;
    }();
    return horarios;
}

inline THorario ComoHorario(const THorarioVida &v)
{
    THorario h;
    for (int d = 0; d < 8; ++d) {
        THorarioTipoDia &x = h.dias[d];
        x.trabalha = v[d].trabalha;
        x.horabasedia = v[d].base;
        x.chcan = v[d].chcan;
        x.chn = v[d].chn;
        for (int i = 0; i < v[d].tempos.size(); ++i)
            (i % 2 ? x.sai : x.ent)[i / 2] = v[d].tempos[i];
    }
    return h;
}

// A life: its schedules, the clerk's days and some of their figures on the time sheet.
// horario: the registered schedule ("-": none), then clauses apart by blanks:
//   "V=name:de:ate" a validity period from day de to day ate (ate empty: open; name "-": none);
//   "E=name:cycle:phase" a rotation over the weeks around: the days d with
//   (d - phase) % cycle = 0 work name, the others are days off ("O=...": those are the days off,
//   the others work name);
//   "F=d" a holiday on day d.
// dias: "d=punches" of each day a clerk gives punches, ";" between, d from Monday (-1 the Sunday
// before); a punch "hh:mm" on the day's own date, ">hh:mm" on the next date, "<hh:mm" on the
// date before; "*" before it: typed by the clerk into that row ("Cadastrar Ponto"), "+" typed with
// the day's other "+" hours through "Inserir Múltiplos Dias" (the rest come from the clock); "="
// before it: the punch before it read twice, counted once.
// folha: "d=ht/hn/ex/fa" of the time sheet's rows checked. emOrdem: a day's punches typed into
// its row one by one, the day's other punches not there yet, are each stored on their date (false
// where the first of them, alone, reads as another day's: see the life).
struct TVidaTrabalho
{
    const char *nome;
    const char *horario;
    const char *dias;
    const char *folha = "";
    bool emOrdem = true;
};

struct TPontoVida
{
    int dia = 0;    // the clerk's day, from Monday
    int data = 0;   // its date, from Monday
    int minuto = 0; // since midnight
    bool digitado = false;
    bool multiplos = false; // through "Inserir Múltiplos Dias"
    bool repetido = false;  // the punch before it read twice
};

inline QVector<TPontoVida> PontosDaVida(const QString &dias)
{
    QVector<TPontoVida> r;
    for (const QString &dia : dias.split(u';', Qt::SkipEmptyParts)) {
        const int d = dia.section(u'=', 0, 0).toInt();
        for (QString p : dia.section(u'=', 1).split(u' ', Qt::SkipEmptyParts)) {
            TPontoVida x;
            x.dia = x.data = d;
            for (; !p.isEmpty() && QStringLiteral("*+<>=").contains(p.front()); p.remove(0, 1)) {
                x.multiplos = x.multiplos || p.front() == u'+';
                x.repetido = x.repetido || p.front() == u'=';
                x.digitado = x.digitado || p.front() == u'*' || p.front() == u'+';
                x.data += p.front() == u'>' ? 1 : p.front() == u'<' ? -1 : 0;
            }
            const QTime t = QTime::fromString(p, QStringLiteral("HH:mm"));
            x.minuto = t.isValid() ? t.hour() * 60 + t.minute() : -1; // -1: a slip in the table
            r << x;
        }
    }
    return r;
}

// The schedules of a life's dates, from the clauses of its horario.
struct TEscalaVida
{
    QString registrado;
    struct TVigenciaVida
    {
        QString horario;
        int de = 0;
        std::optional<int> ate;
    };
    QVector<TVigenciaVida> vigencias;
    struct TRevezamento
    {
        QString horario;
        int ciclo = 1, fase = 0;
        bool folgaNaFase = false;
    };
    std::optional<TRevezamento> escala;
    QVector<int> feriados;

    explicit TEscalaVida(const QString &texto)
    {
        const QStringList partes = texto.split(u' ', Qt::SkipEmptyParts);
        registrado = partes.value(0);
        for (const QString &c : partes.mid(1)) {
            const QStringList x = c.mid(2).split(u':');
            if (c.startsWith(u"V="))
                vigencias << TVigenciaVida{x[0], x[1].toInt(),
                                           x.value(2).isEmpty() ? std::nullopt : std::optional<int>(x[2].toInt())};
            else if (c.startsWith(u"E=") || c.startsWith(u"O="))
                escala = TRevezamento{x[0], x[1].toInt(), x[2].toInt(), c.startsWith(u"O=")};
            else if (c.startsWith(u"F="))
                feriados << x[0].toInt();
        }
    }
    // The schedule in force on day d ("-": none): of the periods holding it, the latest start.
    QString vigente(int d) const
    {
        const TVigenciaVida *v = nullptr;
        for (const TVigenciaVida &x : vigencias)
            if (d >= x.de && (!x.ate || d <= *x.ate) && (!v || x.de > v->de))
                v = &x;
        return v ? v->horario : registrado;
    }
    // Day d of the rotation: std::nullopt without one, else whether it is worked.
    std::optional<bool> trabalhaNaEscala(int d) const
    {
        if (!escala)
            return std::nullopt;
        return (((d - escala->fase) % escala->ciclo + escala->ciclo) % escala->ciclo == 0) != escala->folgaNaFase;
    }
};

// The lives: the office and its boundaries, six-day weeks, split shifts, nights on several
// boundaries, 12x36, 24x48 and 24x72, dawn and evening shifts, a three-shift rotation, changes of
// schedule, holidays, days off worked and call-outs, and above all two ordinary things at once.
// Monday is day 0; the Sunday before is -1.
inline const QVector<TVidaTrabalho> &VidasDeTrabalho()
{
    static const QVector<TVidaTrabalho> vidas{
        // The office.
        {"office: an ordinary week punched a few minutes off", "com",
         "0=07:58 12:01 12:59 17:03;1=07:55 12:00 13:02 17:10;2=08:04 12:05 13:00 16:58;3=07:50 11:58 13:01 17:00;"
         "4=08:00 12:00 13:00 17:00",
         "0=08:00/00:00/00:07/00:00;2=07:59/00:00/00:00/00:01"},
        {"office: a late exit at 00:30, then 06:00 for overtime before the shift", "com",
         "0=08:00 12:00 13:00 >00:30;1=06:00 12:00 13:00 17:00;2=08:00 12:00 13:00 17:00",
         "0=08:00/02:51/07:51/00:00;1=08:00/00:00/02:00/00:00"},
        {"office: a late exit at 02:00, back at 05:30", "com",
         "0=08:00 12:00 13:00 >02:00;1=05:30 12:00 13:00 17:00;2=08:00 12:00 13:00 17:00"},
        {"office: a late exit at 04:00, back at 07:00", "com",
         "0=08:00 12:00 13:00 *>04:00;1=07:00 12:00 13:00 17:00"},
        {"office: late exits at 23:30, 00:30 and 01:30 on three days running", "com",
         "0=08:00 12:00 13:00 23:30;1=08:00 12:00 13:00 >00:30;2=08:00 12:00 13:00 *>01:30;3=08:00 12:00 13:00 17:00",
         "0=08:00/01:43/06:43/00:00;1=08:00/02:51/07:51/00:00;2=08:00/04:00/09:00/00:00"},
        {"office: an exit forgotten, the next day from 07:00", "com",
         "0=08:00 12:00 13:00;1=07:00 12:00 13:00 17:00;2=08:00 12:00 13:00 17:00"},
        {"office: an exit forgotten on two days running", "com",
         "0=08:00 12:00 13:00;1=08:00 12:00 13:00;2=08:00 12:00 13:00 17:00"},
        {"office: a late exit punched twice", "com",
         "0=08:00 12:00 13:00 >00:30 >=00:31;1=08:00 12:00 13:00 17:00"},
        {"office: an entry punched twice after a late exit", "com",
         "0=08:00 12:00 13:00 >00:30;1=07:58 =07:59 12:00 13:00 17:00"},
        {"office: Monday's exit forgotten, Tuesday's entry punched twice", "com",
         "0=08:00 12:00 13:00;1=07:55 =07:57 12:00 13:00 17:00", "0=04:00/00:00/00:00/04:00;1=08:00/00:00/00:05/00:00"},
        {"office: Monday's entry forgotten, its exit punched twice", "com",
         "0=12:00 13:00 17:00 =17:01;1=08:00 12:00 13:00 17:00"},
        {"office: the Sunday night before worked 22:00-02:00, Monday from 08:00", "com",
         "-1=22:00 *>02:00;0=08:00 12:00 13:00 17:00"},
        {"office: a call-out 20:00-23:00 on Monday evening", "com",
         "0=08:00 12:00 13:00 17:00 20:00 23:00;1=08:00 12:00 13:00 17:00"},
        {"office: a call-out in the night, 02:00-04:00, is the date's", "com",
         "0=08:00 12:00 13:00 17:00;1=02:00 04:00 08:00 12:00 13:00 17:00"},
        {"office: the Saturday and Sunday worked", "com",
         "-1=08:00 12:00;0=08:00 12:00 13:00 17:00;4=08:00 12:00 13:00 17:00;5=08:00 12:00;6=+09:00 +15:00",
         "5=00:00/00:00/04:00/00:00"},
        {"office: Friday left at Saturday 02:00, Saturday worked 09:00-13:00", "com",
         "4=08:00 12:00 13:00 >02:00;5=09:00 13:00"},
        {"office: Friday left at Saturday 03:00, Saturday worked from 06:30", "com",
         "4=08:00 12:00 13:00 >03:00;5=06:30 10:30"},
        {"office: a holiday Wednesday not worked, Tuesday left at 00:30", "com F=2",
         "1=08:00 12:00 13:00 >00:30;3=08:00 12:00 13:00 17:00"},
        {"office: a holiday Friday worked in the morning after Thursday left at 03:00", "com F=4",
         "3=08:00 12:00 13:00 >03:00;4=09:00 13:00", "3=08:00/05:43/10:43/00:00;4=00:00/00:00/04:00/00:00"},
        {"office: Tuesday left at 00:30, nights from Wednesday", "com V=n2359:2:",
         "1=08:00 12:00 13:00 >00:30;2=+22:00 +>02:00 +>03:00 +>06:00"},
        {"office: a holiday Wednesday worked in the morning after Tuesday's exit forgotten", "com F=2",
         "1=08:00 12:00 13:00;2=08:00 12:00;3=08:00 12:00 13:00 17:00"},
        {"office: a holiday Wednesday worked in the morning after a late Tuesday", "com F=2",
         "1=08:00 12:00 13:00 >01:00;2=08:00 12:00;3=08:00 12:00 13:00 17:00"},
        {"office of boundary 10:00: an exit forgotten, the next day from 07:00", "com10",
         "0=08:00 12:00 13:00;1=07:00 12:00 13:00 17:30;2=08:00 12:00 13:00 17:00"},
        {"office of boundary 10:00: a late exit at 02:00", "com10",
         "0=08:00 12:00 13:00 >02:00;1=08:00 12:00 13:00 17:00"},
        {"office of boundary 18:00: left at 19:30, then 07:00", "com18",
         "0=08:00 12:00 13:00 19:30;1=07:00 12:00 13:00 17:00;2=07:55 12:00 13:00 18:10"},
        // Six days with Saturday's half day.
        {"six days: Friday left at 23:30, Saturday's half day", "sab",
         "3=08:00 12:00 13:00 17:00;4=08:00 12:00 13:00 23:30;5=08:00 12:00", "5=04:00/00:00/00:00/00:00"},
        {"six days: Friday left at Saturday 03:00, Saturday's half day from 08:00", "sab",
         "4=08:00 12:00 13:00 >03:00;5=08:00 12:00"},
        {"six days: Friday's exit forgotten, Saturday from 07:00", "sab", "4=08:00 12:00 13:00;5=07:00 12:00"},
        {"six days: Saturday left at 15:00 without lunch, Monday", "sab",
         "5=08:00 15:00;0=08:00 12:00 13:00 17:00", "5=04:00/00:00/03:00/00:00"},
        // Split shifts.
        {"restaurant split shift: left at 00:10, the next day", "div",
         "0=+11:00 +15:00 +18:00 +>00:10;1=11:00 15:00 18:00 22:00", "0=08:00/02:29/02:29/00:00"},
        {"restaurant split shift: the return forgotten, left at 22:30", "div",
         "0=11:00 15:00 22:30;1=11:00 15:00 18:00 22:00"},
        {"restaurant split shift: only the evening part, left at 00:30", "div", "0=18:00 >00:30;1=11:00 15:00 18:00 22:00"},
        {"bus driver: an extra trip in the break", "mot", "0=06:00 10:00 12:00 13:00 16:00 20:00;1=06:00 10:00 16:00 20:00"},
        {"bus driver: left at 23:00, back at 05:30", "mot", "0=06:00 10:00 16:00 23:00;1=05:30 10:00 16:00 20:00"},
        // Nights.
        {"nights on the usual boundary, a week with early and late reliefs", "n2359",
         "0=21:55 >02:00 >03:00 >06:10;1=22:00 >02:00 >03:00 >06:00;2=21:50 >02:05 >03:00 >07:00;"
         "3=22:00 >02:00 >03:00 >05:50;"
         "4=22:00 >02:00 >03:00 >06:00",
         "0=01:00/06:51/00:15/00:00;3=00:50/06:51/00:00/00:10"},
        {"nights of boundary 12:00: an exit forgotten, then the next night", "n12",
         "0=22:00 >02:00 >03:00;1=22:00 >02:00 >03:00 >06:00"},
        {"nights of boundary 12:00: left at 09:00, back at 19:00 for overtime", "n12",
         "0=22:00 >02:00 >03:00 >09:00;1=19:00 >02:00 >03:00 >06:00", "0=01:00/06:51/03:00/00:00;1=01:00/06:51/03:00/00:00"},
        {"nights of boundary 06:00: relieved at 06:10 and 05:50", "n06",
         "0=22:00 >02:00 >03:00 >06:10;1=22:00 >02:00 >03:00 >05:50;2=21:45 >02:00 >03:00 >06:00"},
        {"nights of boundary 22:00: in at 21:50", "n22",
         "0=*21:50 >02:00 >03:00 >06:00;1=21:55 >02:00 >03:00 >06:30;2=22:05 >02:00 >03:00 >06:00"},
        {"nights of boundary 03:00: the break across it", "n03",
         "0=22:00 >02:00 >03:05 >06:00;1=22:00 >01:55 >02:58 >06:00;2=22:00 >02:00 >03:00 >08:00"},
        {"nights: a holiday Wednesday, the night before it and its own night worked", "n12 F=2",
         "1=22:00 >02:00 >03:00 >06:00;2=22:00 >02:00 >03:00 >06:00;3=22:00 >02:00 >03:00 >06:00"},
        {"nights: a holiday Wednesday, its morning worked after the night, its night off", "n2359 F=2",
         "1=22:00 >02:00 >03:00 >06:00;2=*10:00 *14:00;3=22:00 >02:00 >03:00 >06:00",
         "2=00:00/00:00/04:00/00:00"},
        {"nights Sunday to Thursday: Friday off worked in the afternoon", "ndom",
         "-1=22:00 >02:00 >03:00 >06:00;3=22:00 >02:00 >03:00 >06:00;4=14:00 18:00;6=22:00 >02:00 >03:00 >06:00"},
        {"nights Sunday to Thursday: Friday off worked as an extra night", "ndom",
         "3=22:00 >02:00 >03:00 >06:00;4=22:00 >06:00;6=22:00 >02:00 >03:00 >06:00"},
        {"nights: a holiday Wednesday, Tuesday's night left at 10:00, the holiday's night worked", "n12 F=2",
         "1=22:00 >02:00 >03:00 >10:00;2=22:00 >02:00 >03:00 >06:00"},
        {"nights six days a week: Saturday's night before the period, Sunday off", "noite",
         "-2=22:00 >06:00;0=22:00 >06:00;5=22:00 >06:00"},
        {"nights 6x1: Thursday off worked in the afternoon between two nights", "com O=noite7:7:3",
         "2=22:00 >06:00;3=+14:00 +18:00;4=22:00 >06:00;5=21:50 >06:10", "3=00:00/00:00/04:00/00:00"},
        {"nights 6x1: the day off's night worked as an extra", "com O=noite7:7:3",
         "2=22:00 >06:00;3=22:00 >06:00;4=22:00 >06:00"},
        {"nights on the usual boundary left at 06:30, the next night's entry forgotten", "n2359",
         "0=22:00 >02:00 >03:00 >06:30;1=>02:00 >03:00 >06:30;2=22:00 >02:00 >03:00 >06:00"},
        // Typed one by one, Saturday's 10:00 alone is the night's exit four hours late.
        {"nights: an exit forgotten the night before a day off worked", "n12",
         "4=22:00 >02:00 >03:00;5=10:00 14:00", "", false},
        {"office to nights from Wednesday: Tuesday's exit forgotten", "com V=n12:2:",
         "0=08:00 12:00 13:00 17:00;1=08:00 12:00 13:00;2=22:00 >02:00 >03:00 >06:00;3=22:00 >02:00 >03:00 >06:00"},
        {"office to nights from Wednesday: Wednesday's day course, then its night", "com V=n2359:2:",
         "1=08:00 12:00 13:00 17:00;2=22:00 >02:00 >03:00 >06:00"},
        {"nights to the office from Wednesday, a gap without schedule on Thursday", "- V=n12:-30:1 V=com:2:2 V=com:4:",
         "0=22:00 >02:00 >03:00 >06:00;1=22:00 >02:00 >03:00 >06:00;2=08:00 12:00 13:00 17:00;3=08:00 12:00 13:00 17:00;"
         "4=08:00 12:00 13:00 17:00"},
        // 12x36.
        {"12x36 by day: a late exit, a forgotten one, a call-out on the day off", "com E=d12x36:2:0",
         "0=07:00 19:00;2=06:50 21:30;4=07:00;5=20:00 23:00;6=07:00 19:05"},
        {"12x36 by night: relieved late, the day off worked between nights", "com E=n12x36:2:0",
         "0=19:00 >07:30;1=*11:00 *16:00;2=18:50 >07:00;4=19:00 >06:55;6=19:00 >07:00",
         "0=05:00/08:00/00:30/00:00;1=00:00/00:00/05:00/00:00"},
        {"12x36 by night, called back on the day off at 13:00", "com E=n12x36:2:0",
         "0=19:00 >07:00;1=13:00 15:00;2=19:00 >07:00"},
        {"12x36 by day: left at 23:00, called out at 06:00 on the day off", "com E=d12x36:2:0",
         "0=07:00 23:00;1=06:00 09:00;2=07:00 19:00"},
        {"12x36 by night on the usual boundary: an exit forgotten, a holiday night", "com E=n12x36u:2:0 F=4",
         "0=19:00;2=19:00 >07:10;4=19:00 >07:00;6=18:55 >07:00"},
        {"12x36 by night registered as the own schedule", "n12x36 E=n12x36:2:1",
         "-1=19:00 >07:00;1=19:00 >07:00;3=19:00 >08:00;5=19:00 >07:00"},
        // 24-hour shifts.
        {"24x48: reliefs around 07:00, the last one after the period", "com E=t24:3:0",
         "0=07:00 >07:05;3=06:50 >07:00;6=07:00 >07:10", "0=17:00/08:00/00:05/00:00"},
        // Typed one by one, 12:00 after the 07:00 entry alone is the shift's exit five hours late.
        {"24x48 with meals punched", "com E=t24:3:0",
         "0=07:00 12:00 13:00 19:00 20:00 >07:00;3=07:00 12:00 13:00 19:00 20:00 >07:00", "", false},
        {"24x72 on the usual boundary", "com E=t24u:4:0", "0=*07:00 >07:00;4=06:55 *>07:15"},
        {"24x48 of boundary 07:00: in at 06:55", "com E=t24e:3:0", "0=06:55 >07:05;3=07:00 >06:58"},
        {"24x48: an exit forgotten", "com E=t24:3:0", "0=07:00;3=07:00 >07:00"},
        {"24x48: a call-out the evening after the shift", "com E=t24:3:0", "0=07:00 >07:00;1=20:00 23:00"},
        {"24x48: relieved at 10:00, the day off worked from 14:00", "com E=t24:3:0", "0=07:00 >10:00;1=14:00 18:00",
         "0=17:00/08:00/03:00/00:00;1=00:00/00:00/04:00/00:00"},
        // Dawn and evening shifts.
        {"dawn 00:30-08:30: in at 23:55 the evening before, a late exit, a forgotten one", "madr",
         "0=*<23:55 04:30 05:30 08:30;1=00:28 04:30 05:30 *12:00;2=00:30 04:30 05:30;3=00:30 04:30 05:30 08:30",
         "0=03:00/05:14/00:40/00:00;1=03:00/04:37/03:33/00:00"},
        {"dawn 00:30-08:30: the entry forgotten, a late exit", "madr", "0=04:30 05:30 10:00;1=00:25 04:30 05:30 08:30"},
        // Typed first and alone, 23:00 the evening before is that evening's own.
        {"dawn 00:30-08:30: left at 13:00, in at 23:00 for the next", "madr",
         "0=00:30 04:30 05:30 13:00;1=<23:00 04:30 05:30 08:30", "", false},
        // Typed first and alone, 22:00 (23:10) the evening before is that evening's (the next
        // day's) own.
        {"dawn 00:30-08:30: in at 22:00 for overtime", "madr", "0=<22:00 04:30 05:30 08:30;1=00:30 04:30 05:30 08:30",
         "", false},
        {"dawn of boundary 23:00: in at 23:10 and 22:50", "madr23",
         "0=<23:10 04:30 05:30 08:30;1=<22:50 04:30 05:30 08:30", "", false},
        {"17:00-01:00: left at 02:30, in at 16:00 the next day", "tarde",
         "0=17:00 21:00 22:00 *>02:30;1=16:00 21:00 22:00 >01:00",
         "0=04:00/05:09/01:43/00:00;1=04:00/03:26/01:00/00:00"},
        {"17:00-01:00: an exit forgotten, the next day", "tarde", "0=17:00 21:00 22:00;1=17:00 21:00 22:00 >01:00"},
        // Typed first and alone, Tuesday's 15:00 is Monday's exit, whose pair is open.
        {"17:00-01:00: an exit forgotten, in at 15:00 the next day", "tarde",
         "0=17:00 21:00 22:00;1=15:00 21:00 22:00 >01:00", "", false},
        {"17:00-01:00: Friday left at Saturday 01:00, Saturday off worked 10:00-14:00", "tarde",
         "4=17:00 21:00 22:00 >01:00;5=10:00 14:00"},
        // A three-shift rotation through validity periods.
        {"three shifts: mornings, afternoons from Wednesday, nights from Friday", "manha V=vesp:2: V=noite:4:",
         "0=05:55 14:00;1=06:00 14:05;2=14:00 22:00;3=13:55 22:30;4=22:00 >06:00;5=22:00 >06:00",
         "4=01:00/08:00/00:00/00:00"},
        {"three shifts: an afternoon left late, the morning shift the next day", "vesp V=manha:2:",
         "1=14:00 *23:30;2=06:00 14:00"},
        // A night worked instead of the day, the next journey two hours (or two and a minute) after.
        {"office: a night worked instead of Tuesday, Wednesday's journey two hours after", "com",
         "1=22:00 >06:00;2=08:00 12:00 13:00 17:00", "1=01:00/08:00/01:00/00:00;2=08:00/00:00/00:00/00:00"},
        {"office: a night worked instead of Tuesday, left at 05:59", "com", "1=22:00 >05:59;2=08:00 12:00 13:00 17:00",
         "2=08:00/00:00/00:00/00:00"},
        // A late exit, then work on the day off within two hours of it.
        {"office: Friday left at Saturday 04:30, the Saturday off worked 06:00-10:00", "com",
         "4=08:00 12:00 13:00 >04:30;5=06:00 10:00", "4=08:00/07:26/12:26/00:00;5=00:00/00:00/04:00/00:00"},
        {"office: Friday left at Saturday 01:00, the Saturday off worked 02:30-06:30", "com",
         "4=08:00 12:00 13:00 >01:00;5=02:30 06:30"},
        {"office: Friday left at Saturday 05:30, the Saturday off worked 07:00-11:00", "com",
         "4=08:00 12:00 13:00 >05:30;5=07:00 11:00", "5=00:00/00:00/04:00/00:00"},
        // An exit and the next journey's entry a minute or two apart are two punches.
        // Typed first and alone, Wednesday's 06:01 is Tuesday's exit read twice.
        {"nights to Tuesday, an early shift from Wednesday: out at 06:00, in at 06:01", "noite V=manha:2:",
         "1=22:00 >06:00;2=06:01 14:00", "1=01:00/08:00/00:00/00:00;2=07:59/00:00/00:00/00:01", false},
        // Typed first and alone, Monday's 07:01 is the shift's relief read twice.
        {"24x48 relieved Monday at 07:00, the office from Monday at 07:01", "com V=t24:-1:-1",
         "-1=06:57 >07:00;0=07:01 12:00 13:00 17:00", "-1=17:00/08:00/00:03/00:00;0=08:00/00:00/00:59/00:00", false},
        {"office: out at 17:00, back at 17:01 for overtime, out at 00:30", "com",
         "0=08:00 12:00 13:00 17:00 17:01 >00:30;1=07:57 12:00 13:00 17:00", "1=08:00/00:00/00:03/00:00"},
        // A time the clerk typed a minute after the clock's: read twice, still typed in.
        {"office: the return from lunch punched at 13:00 and typed at 13:01", "com",
         "0=08:00 12:00 13:00 *=13:01 17:00;1=08:00 12:00 13:00 17:00", "0=08:00/00:00/00:00/00:00"},
        // Every punch punched twice: each counted once.
        {"office: every punch punched twice a minute apart", "com",
         "0=07:57 =07:58 12:02 =12:03 12:57 =12:58 17:02 =17:03;1=08:00 12:00 13:00 17:00", "0=08:00/00:00/00:10/00:00"},
        // Typed in order, 19:01 after 19:00 alone is the exit of a shift relieved 24 hours later.
        {"12x36 by night: every punch punched twice", "com E=n12x36:2:0", "0=19:00 =19:01 >07:00 >=07:01;2=19:00 >07:00", "0=05:00/08:00/00:00/00:00",
         false},
        // Two lone punches on a day off within a full day of each other are one pair.
        {"office: the Saturday off worked from 18:00 to Sunday 07:00 without a break", "com", "5=18:00 >07:00",
         "5=00:00/08:00/14:00/00:00"},
        {"office: the Saturday off worked from 18:00 to Sunday 06:01 without a break", "com", "5=18:00 >06:01"},
        {"12x36 by night relieved thirteen hours late", "com E=n12x36:2:0", "0=18:55 >20:00;2=19:00 >07:00", "0=05:00/08:00/13:05/00:00"},
        // A punch pressed twice is never a pair with it: it lets no other day's lone punch close a pair.
        {"office: Friday's entry pressed twice, a lone 10:00 on the Saturday off", "com",
         "4=07:58 =07:59 12:00 13:00 17:00;5=10:00", "4=08:00/00:00/00:02/00:00"},
        {"office: back at 17:01 for overtime to 00:30, Tuesday's exit forgotten", "com",
         "0=08:00 12:00 13:00 17:00 17:01 >00:30;1=07:57 12:02 12:57"},
        // Typed first and alone, Tuesday's 06:59 is Monday's late exit.
        {"office: Monday's exit forgotten, Tuesday in at 06:59 and 07:00", "com",
         "0=08:00 12:00 13:00;1=06:59 =07:00 12:00 13:00 17:00", "", false},
        // Lone punches on days off in a row stay on their dates.
        {"days off in a row, a lone 08:00 on each", "com E=com:7:0", "1=08:00;2=08:00;3=08:00;4=08:00;5=08:00"},
    };
    return vidas;
}

// The week the lives are read in: Monday 26/02/2024, whose Thursday ends February.
inline QDate SegundaDasVidas()
{
    return {2024, 2, 26};
}

// The rows of a test over the lives: column "vida", a life's place in VidasDeTrabalho().
inline void LinhasDasVidas()
{
    QTest::addColumn<int>("vida");
    for (int i = 0; i < VidasDeTrabalho().size(); ++i)
        QTest::newRow(VidasDeTrabalho()[i].nome) << i;
}
