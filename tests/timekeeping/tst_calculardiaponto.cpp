/*
 * Drives CalcularDiaPonto through a table of days built from short text descriptions, then checks
 * the absence, overtime, normal, weekly-rest and text columns it writes into a TRegistroPonto.
 * caso turns a punch string and a list of option words into a Caso holding the day, the
 * parameters, the configuration and the mode. calcular runs the computation on a fresh record,
 * first filling its slots when the mode is the grid's recomputation. initTestCase must run before
 * any case, because it fills the commercial schedule that caso falls back to. Further tests call
 * HoraMaior, Abonar, SomarFaltasExtras and MudaCor directly.
 */
#include "motorfixture.h"
#include "timekeeping/ponto/calculardiaponto.h"

#include <QtTest>

// The punch grid's day computation on plain inputs: a commercial schedule (Monday to Friday,
// 08:00-12:00 and 13:00-17:00, eight hours, holidays four hours), the night window 22:00-05:00;
// the loads of the other schedules as the schedule register computes them.
class TstCalcularDiaPonto : public QObject
{
    Q_OBJECT
    THorario m_horario;
    THorario m_madrugada = HorarioTeste({"00:03", "04:03"}, {0, 1, 2, 3, 4, 5, 6}); // 04:34, all night
    THorario m_plantao = HorarioTeste({"07:00", "07:00"}, {0, 1, 2, 3, 4, 5, 6});   // 24 hours, 25:00
    THorario m_noite = HorarioTeste({"22:00", "06:00"});                            // 09:00, 08:00 at night
    THorario m_tarde = HorarioTeste({"14:00", "18:00", "19:00", "23:00"});          // 08:09, 01:09 at night

    // Everything one call to CalcularDiaPonto takes; modo stays the full day computation unless
    // the word grade is given.
    struct Caso
    {
        TDiaPonto dia;
        TParametrosPonto par;
        TConfiguracaoPonto config;
        TModoCalculo modo = TModoCalculo::CalcularDia;
    };

    // pontos: "08:00 10:00/D ..."; opcoes: words that change the day, the parameters or the mode.
    Caso caso(const QString &pontos, const QString &opcoes)
    {
        Caso c;
        // Options match only as whole words, so banco does not match inside abonobh, and unknown
        // words are ignored.
        const QStringList o = opcoes.split(' ', Qt::SkipEmptyParts);
        // The sabado date is a Saturday and the default one a Tuesday, which decides the schedule
        // row that Dia returns.
        c.dia.data = o.contains("sabado") ? QDate(2026, 3, 14) : QDate(2026, 3, 10);
        // Only the first matching word chooses the schedule, in the order madrugada, plantao,
        // noite, tarde; with none of them it is the commercial schedule filled by initTestCase.
        const THorario &h = o.contains("madrugada") ? m_madrugada
                            : o.contains("plantao")  ? m_plantao
                            : o.contains("noite")    ? m_noite
                            : o.contains("tarde")    ? m_tarde
                                                     : m_horario;
        // This points at a member schedule, so a Caso is valid only while this test object lives.
        c.dia.horario = &h;
        // The working flag and chcan come from the schedule's row for the date; the holiday load
        // comes from the holiday row, which is 04:00 for the commercial schedule.
        c.dia.TrabalhaNoDia = h.Dia(c.dia.data).trabalha;
        c.dia.CargaHorariaDia = h.Dia(c.dia.data).chcan;
        c.dia.CargaHorariaFeriado = h.Feriado().chcan;
        // Absence and overtime management is on unless semgerenciar is given; noturno switches to
        // the night calculation path.
        c.config.gerenciarextrasefaltas = !o.contains("semgerenciar");
        c.config.calculohoranoturnagerenciamentopontos = o.contains("noturno");
        c.dia.ferias = o.contains("ferias");
        // Any holiday name marks the day as a holiday, and that name is what the text column shows
        // in the holiday rows.
        if (o.contains("feriado"))
            c.dia.feriado = QStringLiteral("Carnaval");
        c.dia.escalaDiaTrabalho = o.contains("escala");
        c.dia.escalaTrabalharFeriado = o.contains("trabalhaferiado");
        c.dia.porVir = o.contains("porvir");
        if (o.contains("naoadmitido"))
            c.dia.foraDoContrato = QStringLiteral("Não Admitido");
        // This is checked after naoadmitido, so when both words are given the dismissal text wins.
        if (o.contains("demitido"))
            c.dia.foraDoContrato = QStringLiteral("Demitido");
        // At most one justification survives: abonobh overrides abonodia, which overrides abono2h.
        // The debito words only apply when one of them is set.
        if (o.contains("abono2h"))
            c.dia.justificativa = TFaltaJustificadaPonto{"Consulta", false, false, "02:00"};
        if (o.contains("abonodia"))
            c.dia.justificativa = TFaltaJustificadaPonto{"Atestado", false, true, ""};
        if (o.contains("abonobh"))
            c.dia.justificativa = TFaltaJustificadaPonto{"Banco", true, false, ""};
        // "debito0356": the absence's own movements debit 03:56 on the day.
        for (const QString &x : o)
            if (x.startsWith("debito") && c.dia.justificativa)
                c.dia.justificativa->debitoBanco = x.mid(6, 2).toInt() * 60 + x.mid(8, 2).toInt();
        // Each word turns on one parameter; without it the parameter stays off or zero, so extra10
        // and falta10 are ten-minute thresholds.
        c.par.bancohoras_utilizabancodehoras = o.contains("banco");
        c.par.extra_minutosparacontar = o.contains("extra10") ? 10 : 0;
        c.par.faltas_contarfaltasapartir = o.contains("falta10") ? 10 : 0;
        c.par.extra_antesperiodo1 = o.contains("antes1");
        c.par.feriado_usarcargahorariasemfalta = o.contains("usarcarga");
        c.par.feriado_exibirsomenteponto = o.contains("somenteponto");
        c.par.compensacao_compensarfaltaeextramesmodia = o.contains("compensar");
        c.par.folgatrabalhadacomobh = o.contains("folgabh");
        c.par.folgatrabalhadacomnormaleextra = o.contains("folganormal");
        // The next three are fixed for every case: the weekly-rest deduction is shown, its amount
        // is 08:00, and the last weekday is Sabado. dsrminusculo writes it in lower case, to show
        // that the full computation needs the exact name while the grid path does not.
        c.par.espelho_mostrardsrdescontar = true;
        c.par.dsr_somarhoras = QStringLiteral("08:00");
        c.par.dsr_ultimodiadasemana = o.contains("dsrminusculo") ? "sabado" : "Sabado";
        // Punch ids start at 101 and follow the order of the punches; preenchimento checks this
        // through codponto[0].
        int cod = 100;
        // Each token is HH:MM, optionally followed by +1 or -1 and then /K for the kind. For
        // example 17:57/D is 17:57 with kind D, and 07:00+1 is 07:00 on the next date with kind O.
        for (QString p : pontos.split(' ', Qt::SkipEmptyParts)) {
            TPontoMarcado m;
            m.codrepafdregistro3 = ++cod;
            // "+1": punched on the next date; "-1": on the date before.
            m.datamarcacao = c.dia.data.addDays(p.contains("+1") ? 1 : p.contains("-1") ? -1 : 0);
            // The offset is removed before the hour and the kind are read, so 23:58-1 leaves 23:58
            // with the default kind.
            p.remove("+1");
            p.remove("-1");
            m.horamarcacao = p.left(5);
            m.minuto = *MinutosDoDia(m.horamarcacao);
            // Everything past the sixth character is the kind, so 10:00/D has kind D; a bare time
            // is an ordinary O punch.
            m.tipo = p.size() > 6 ? p.mid(6) : QStringLiteral("O");
            c.dia.pontos.append(m);
        }
        if (o.contains("grade"))
            c.modo = TModoCalculo::AtualizarFaltasExtras;
        return c;
    }

    // In the grid's recomputation mode the record must arrive already holding its slots, as a grid
    // row would, so the first ten punches are copied into ponto, tipo and repetido. In the
    // full-day mode the computation fills them itself, as preenchimento checks.
    static TRegistroPonto calcular(const Caso &c)
    {
        TRegistroPonto reg;
        if (c.modo == TModoCalculo::AtualizarFaltasExtras) // the grid row holds the slots
            for (int i = 0; i < c.dia.pontos.size() && i < 10; ++i) {
                reg.ponto[i] = c.dia.pontos[i].horamarcacao;
                reg.tipo[i] = c.dia.pontos[i].tipo;
                reg.repetido[i] = c.dia.pontos[i].repetido;
            }
        CalcularDiaPonto(c.dia, c.par, c.config, reg, c.modo);
        return reg;
    }

private slots:
    // Each of the eight rows gets horabasedia 23:59. The rows indexed 1 to 5 work 08:00-12:00 and
    // 13:00-17:00 with an 08:00 chcan and no chn. The holiday row's chcan is set after the loop,
    // so the loop cannot overwrite it.
    void initTestCase()
    {
        for (int d = 0; d < 8; ++d) {
            THorarioTipoDia &t = m_horario.dias[d];
            t.trabalha = d >= 1 && d <= 5;
            if (t.trabalha) {
                t.ent = {"08:00", "13:00", "", ""};
                t.sai = {"12:00", "17:00", "", ""};
                t.chcan = "08:00";
                t.chn = "00:00";
            }
            t.horabasedia = "23:59";
        }
        m_horario.dias[DiaFeriado].chcan = "04:00";
    }

    // The expected value joins faltas, extras, normal, dsr and the text with '|'. An empty field
    // means the computation left that column empty, which is different from 00:00.
    void dia_data()
    {
        QTest::addColumn<QString>("pontos");
        QTest::addColumn<QString>("opcoes");
        QTest::addColumn<QString>("esperado"); // faltas|extras|normal|dsr|texto

        // Only the 08:00-12:00 pair counts. The unmatched 13:00 adds nothing, so 04:00 of the
        // 08:00 load is missing.
        QTest::newRow("open third punch adds nothing") << "08:00 12:00 13:00" << "" << "04:00|00:00|04:00||";
        QTest::newRow("full day") << "08:00 12:00 13:00 17:00" << "" << "00:00|00:00|08:00||";
        // Night minutes count reduced, as the load counts them: 22:00-02:00 is 04:34.
        QTest::newRow("pair across midnight") << "22:00 02:00" << "" << "03:26|00:00|04:34||";
        // The exit comes before the entry, so the pair crosses midnight. 23:00-05:00 is six night
        // hours paid 06:51, and 05:00-13:00 is eight day hours; 14:51 against the 08:00 load
        // leaves 06:51 of overtime.
        QTest::newRow("23:00 to 13:00 is 14 hours, six at night") << "23:00 13:00" << "" << "00:00|06:51|08:00||";
        // Equal entry and exit on the same date make an empty pair, not 24 hours; compare the +1
        // rows below.
        QTest::newRow("equal times: empty pair") << "08:00 08:00" << "" << "08:00|00:00|00:00||";
        // A 24-hour shift: the pair's dates give its whole day, its night reduced.
        QTest::newRow("24 hours") << "07:00 07:00+1" << "" << "00:00|17:00|08:00||";
        // Three minutes past 07:00 add three minutes of overtime; relieved at 06:55, the shift
        // gives five minutes less.
        QTest::newRow("24 hours relieved late") << "07:00 07:03+1" << "" << "00:00|17:03|08:00||";
        QTest::newRow("24 hours relieved early") << "07:00 06:55+1" << "" << "00:00|16:55|08:00||";
        QTest::newRow("night path: 24 hours relieved late") << "07:00 07:03+1" << "noturno" << "00:00|17:03|08:00||";
        // A shift worked whole is no absence whichever way the grid measures it: the 24x48 and
        // the night against their loads (25:00, 09:00), like with like, as the time sheet.
        QTest::newRow("24x48 whole") << "07:00 07:00+1" << "plantao" << "00:00|00:00|25:00||";
        // Ten minutes past the 25:00 load are overtime. Ten minutes short become absence, and
        // normal drops to 24:50.
        QTest::newRow("24x48 relieved at 07:10") << "07:00 07:10+1" << "plantao" << "00:00|00:10|25:00||";
        QTest::newRow("24x48 relieved at 06:50") << "07:00 06:50+1" << "plantao" << "00:10|00:00|24:50||";
        QTest::newRow("night path: 24x48 relieved at 07:10") << "07:00 07:10+1" << "plantao noturno" << "00:00|00:10|25:00||";
        // The grid mode reaches the same totals starting from slots already in the record.
        QTest::newRow("grid: 24x48 relieved at 07:10") << "07:00 07:10+1" << "plantao grade" << "00:00|00:10|25:00||";
        QTest::newRow("grid, night path: 24x48 relieved at 07:10") << "07:00 07:10+1" << "plantao grade noturno"
                                                                   << "00:00|00:10|25:00||";
        // From 22:00 to 06:00 the next day, seven night hours are paid 08:00; with the one day
        // hour that is exactly the 09:00 load.
        QTest::newRow("night worked whole") << "22:00 06:00+1" << "noite" << "00:00|00:00|09:00||";
        QTest::newRow("night path: night worked whole") << "22:00 06:00+1" << "noite noturno" << "00:00|00:00|09:00||";
        // An hour late by day, an hour more at night (two hours at night paid 02:17): 00:08 over
        // its 08:09, as on the time sheet; the night's overtime covers the day's absence.
        QTest::newRow("late day made up at night") << "15:00 18:00 19:00 00:00+1" << "tarde" << "00:00|00:08|08:09||";
        QTest::newRow("night path: late day made up at night") << "15:00 18:00 19:00 00:00+1" << "tarde noturno"
                                                               << "00:00|00:08|08:09||";
        // The D punch is left out of pairing, so the remaining four punches make the full day.
        QTest::newRow("disregarded punch not paired") << "08:00 10:00/D 12:00 13:00 17:00" << "" << "00:00|00:00|08:00||";

        // With no punches on a working day the whole load is absence, and normal, dsr and the text
        // stay empty.
        QTest::newRow("absence") << "" << "" << "08:00|00:00|||";
        QTest::newRow("vacation") << "" << "ferias" << "00:00|00:00|||F E R I A S";
        QTest::newRow("holiday") << "" << "feriado" << "00:00|00:00|||Carnaval";
        // A rotation's working day on a holiday is missed only when its row works holidays, as on
        // the time sheet; worked, it is an ordinary day; not ended, it lacks nothing yet. On a row
        // that works holidays the holiday explains nothing: no holiday text, so that a missed one
        // reads as any other absence.
        QTest::newRow("rotation day on a holiday") << "" << "feriado escala" << "00:00|00:00|||Carnaval";
        QTest::newRow("rotation working holidays, missed") << "" << "feriado escala trabalhaferiado"
                                                            << "08:00|00:00|||";
        // The night path writes 00:00 into normal, where the default path leaves it empty.
        QTest::newRow("night path: rotation working holidays, missed") << "" << "feriado escala trabalhaferiado noturno"
                                                                        << "08:00|00:00|00:00||";
        QTest::newRow("grid: rotation working holidays, missed") << "" << "feriado escala trabalhaferiado grade"
                                                                  << "08:00|00:00|||";
        QTest::newRow("rotation working holidays, worked") << "08:00 12:00 13:00 17:00" << "feriado escala trabalhaferiado"
                                                            << "00:00|00:00|08:00||";
        QTest::newRow("rotation working holidays, still to come") << "" << "feriado escala trabalhaferiado porvir"
                                                                   << "00:00|00:00|||";
        QTest::newRow("before admission") << "" << "naoadmitido" << "00:00|00:00|||Não Admitido";
        // Outside the contract nothing counts, punched or not, in either setting, as on the time
        // sheet: no absence, no hours, no weekly rest.
        QTest::newRow("before admission, punched") << "08:00 12:00 13:00 17:00" << "naoadmitido"
                                                   << "00:00|00:00|00:00||Não Admitido";
        QTest::newRow("after dismissal") << "" << "demitido" << "00:00|00:00|||Demitido";
        QTest::newRow("after dismissal, punched") << "08:00 12:00 13:00 17:00" << "demitido" << "00:00|00:00|00:00||Demitido";
        // A whole-day justification does not replace the dismissal text.
        QTest::newRow("after dismissal, justified") << "" << "demitido abonodia" << "00:00|00:00|||Demitido";
        // Outside the contract even the Saturday's weekly rest is not granted.
        QTest::newRow("after dismissal, weekly rest day") << "" << "sabado demitido" << "00:00|00:00|||Demitido";
        QTest::newRow("management off: after dismissal") << "" << "semgerenciar demitido" << "00:00|00:00|||Demitido";
        QTest::newRow("night path: after dismissal, punched") << "20:00 23:00" << "noturno demitido"
                                                              << "00:00|00:00|00:00||Demitido";
        QTest::newRow("grid: after dismissal, punched") << "08:00 12:00 13:00 17:00" << "demitido grade"
                                                        << "00:00|00:00|00:00||Demitido";
        // Two justified hours against an 08:00 load leave 06:00 of absence.
        QTest::newRow("justified two hours") << "" << "abono2h" << "06:00|00:00|||Consulta";
        QTest::newRow("justified whole day") << "" << "abonodia" << "00:00|00:00|||Atestado";
        QTest::newRow("justified to the hour bank") << "" << "abonobh" << "08:00|00:00|||Banco";
        // 04:00 and 02:00 worked give 06:00 normal; the two justified hours cover the two missing
        // hours, so there is no absence.
        QTest::newRow("short day justified") << "08:00 12:00 13:00 15:00" << "abono2h" << "00:00|00:00|06:00||Consulta";
        // What the day lacks, never the whole load; with a bank in the parameter set the
        // absence's own debit pays what it covers, as on the time sheet; without one, nothing.
        QTest::newRow("short day to the hour bank") << "07:59 12:03 13:02 17:57/D" << "abonobh" << "03:56|00:00|04:04||Banco";
        QTest::newRow("short day, debit without a bank") << "07:59 12:03 13:02 17:57/D" << "abonobh debito0356" << "03:56|00:00|04:04||Banco";
        QTest::newRow("short day, debit to the bank") << "07:59 12:03 13:02 17:57/D" << "abonobh debito0356 banco" << "00:00|00:00|04:04||Banco";
        // A 03:00 debit covers three of the 03:56 and leaves 00:56.
        QTest::newRow("short day, smaller debit to the bank") << "07:59 12:03 13:02 17:57/D" << "abonobh debito0300 banco" << "00:56|00:00|04:04||Banco";
        // Without banco the debit is ignored, even for a whole missed day.
        QTest::newRow("whole day, debit without a bank") << "" << "abonobh debito0800" << "08:00|00:00|||Banco";
        QTest::newRow("whole day, debit to the bank") << "" << "abonobh debito0800 banco" << "00:00|00:00|||Banco";
        QTest::newRow("grid: whole day, debit to the bank") << "" << "abonobh debito0800 banco grade" << "00:00|00:00|||Banco";
        QTest::newRow("grid: short day, debit to the bank") << "07:59 12:03 13:02 17:57/D" << "abonobh debito0356 banco grade" << "00:00|00:00|04:04||Banco";

        // With extra10, five minutes over the load stay in normal as 08:05, while fifteen minutes
        // become overtime.
        QTest::newRow("5 min overtime within 10") << "08:00 12:05 13:00 17:00" << "extra10" << "00:00|00:00|08:05||";
        QTest::newRow("15 min overtime beyond 10") << "08:00 12:15 13:00 17:00" << "extra10" << "00:00|00:15|08:00||";
        // Ten minutes short is within the falta10 threshold: there is no absence, and normal shows
        // 07:50.
        QTest::newRow("10 min absence within 10") << "08:00 11:50 13:00 17:00" << "falta10" << "00:00|00:00|07:50||";
        // An hour and a half over the load passes the ten-minute threshold and counts whole,
        // 01:30.
        QTest::newRow("threshold of 120 is 120 minutes") << "08:00 12:00 13:00 18:30" << "extra10" << "00:00|01:30|08:00||";
        // With antes1, an entry up to five minutes before 08:00 counts from 08:00. At six minutes
        // before it is not moved, and those six minutes are overtime.
        QTest::newRow("entry 07:55 counts from 08:00") << "07:55 12:00 13:00 17:00" << "antes1" << "00:00|00:00|08:00||";
        QTest::newRow("entry 07:54 is not moved") << "07:54 12:00 13:00 17:00" << "antes1" << "00:00|00:06|08:00||";
        // An entry at 00:03: the five minutes before it are on the date before; counted from
        // 00:03, the entry is on 00:03's date (no whole day between it and the exit).
        QTest::newRow("entry 23:58 counts from 00:03") << "23:58-1 04:03" << "antes1 madrugada" << "00:00|00:00|04:34||";
        QTest::newRow("entry 00:00 counts from 00:03") << "00:00 04:03" << "antes1 madrugada" << "00:00|00:00|04:34||";
        // Six night minutes before 00:03 are paid 00:07.
        QTest::newRow("entry 23:57 is not moved") << "23:57-1 04:03" << "antes1 madrugada" << "00:00|00:07|04:34||";
        // Without antes1, the five night minutes from 23:58 are paid 00:06.
        QTest::newRow("entry 23:58 without the option") << "23:58-1 04:03" << "madrugada" << "00:00|00:06|04:34||";
        QTest::newRow("grid: entry 23:58 counts from 00:03") << "23:58-1 04:03" << "antes1 madrugada grade"
                                                             << "00:00|00:00|04:34||";

        // With usarcarga the holiday row's 04:00 load is normal and the rest of the six worked
        // hours is overtime. With somenteponto nothing is computed. With neither, all six hours
        // are overtime.
        QTest::newRow("holiday worked, holiday hours") << "08:00 14:00" << "feriado usarcarga" << "00:00|02:00|04:00||Carnaval";
        QTest::newRow("holiday worked, only shown") << "08:00 14:00" << "feriado somenteponto" << "00:00|00:00|00:00||Carnaval";
        QTest::newRow("holiday worked, all overtime") << "08:00 14:00" << "feriado" << "00:00|06:00|00:00||Carnaval";
        // A worked Saturday, which the schedule leaves off, is all overtime and still shows the
        // 08:00 weekly rest.
        QTest::newRow("day off worked") << "08:00 12:00" << "sabado" << "00:00|04:00|00:00|08:00|";

        // The night hour 22:00-23:00 is paid 01:09 (68.57 minutes, rounded), as on the time
        // sheet, and it covers an hour and nine minutes of the day's absence.
        QTest::newRow("night split") << "20:00 23:00" << "noturno" << "04:51|00:00|03:09||";
        // Compensation changes nothing here: 02:00 by day plus 01:09 at night is 03:09, leaving
        // 04:51 of absence and no overtime to set against it.
        QTest::newRow("night compensated") << "20:00 23:00" << "noturno compensar" << "04:51|00:00|03:09||";
        // The night reduction also applies without the noturno switch.
        QTest::newRow("night reduced without the night path") << "20:00 23:00" << "" << "04:51|00:00|03:09||";
        // The night path recomputes what was worked; a day off work for a reason stays so.
        QTest::newRow("night path: absence") << "" << "noturno" << "08:00|00:00|00:00||";
        QTest::newRow("night path: vacation") << "" << "noturno ferias" << "00:00|00:00|00:00||F E R I A S";
        QTest::newRow("night path: before admission") << "" << "noturno naoadmitido" << "00:00|00:00|00:00||Não Admitido";
        QTest::newRow("night path: justified whole day") << "" << "noturno abonodia" << "00:00|00:00|00:00||Atestado";
        QTest::newRow("night path: justified two hours") << "" << "noturno abono2h" << "06:00|00:00|00:00||Consulta";
        QTest::newRow("night path: short day justified") << "08:00 12:00 13:00 15:00" << "noturno abono2h"
                                                         << "00:00|00:00|06:00||Consulta";
        QTest::newRow("night path: short day, debit to the bank") << "07:59 12:03 13:02 17:57/D"
                                                                  << "noturno abonobh debito0356 banco"
                                                                  << "00:00|00:00|04:04||Banco";

        // dsr gets the 08:00 from dsr_somarhoras only when the weekday name matches Sabado
        // exactly.
        QTest::newRow("weekly rest on Sabado") << "" << "sabado" << "00:00|00:00||08:00|";
        QTest::newRow("weekly rest needs the exact name") << "" << "sabado dsrminusculo" << "00:00|00:00|||";
        // With management off only the slots are filled, and the time columns read 00:00 or empty.
        QTest::newRow("management off: slots only") << "08:00 12:00" << "semgerenciar" << "00:00|00:00|||";
        // No absence is computed, and a day still to come says it lacks nothing (an empty absence
        // reads as one on the summary mirror).
        QTest::newRow("management off: absence left empty") << "" << "semgerenciar" << "||||";
        QTest::newRow("management off: still to come") << "" << "semgerenciar porvir" << "00:00||||";
        // Giving the thresholds makes the three time columns read 00:00 instead of empty, even
        // with management off.
        QTest::newRow("management off, thresholds") << "08:00 12:00" << "semgerenciar extra10 falta10" << "00:00|00:00|00:00||";

        // The row recomputation of the grid on the same inputs.
        QTest::newRow("grid: no threshold inside the balance") << "08:00 12:05 13:00 17:00" << "extra10 grade" << "00:00|00:00|08:00||";
        // The grid mode gives the same 04:51 of absence on the night path.
        QTest::newRow("grid: the night path too") << "20:00 23:00" << "noturno grade" << "04:51|00:00|03:09||";
        // Unlike the full computation, the grid matches the weekly-rest day whatever its case.
        QTest::newRow("grid: weekly rest ignores case") << "" << "sabado dsrminusculo grade" << "00:00|00:00||08:00|";
        // Without folgabh or folganormal, the grid still counts the worked day off as four hours
        // of overtime; folganormal gives the same totals here.
        QTest::newRow("grid: day off kept as work without the switch") << "08:00 12:00" << "sabado grade" << "00:00|04:00|00:00|08:00|";
        QTest::newRow("grid: day off with normal and overtime") << "08:00 12:00" << "sabado grade folganormal" << "00:00|04:00|00:00|08:00|";
        // Each punch read twice (kind R) counts once, in the record and in the grid's recomputation.
        QTest::newRow("every punch read twice") << "07:57 07:58/R 12:02 12:03/R 12:57 12:58/R 17:02 17:03/R" << ""
                                                << "00:00|00:10|08:00||";
        // The kept pairs 07:57-12:02 and 12:57-17:02 make 08:10, ten minutes over the load.
        QTest::newRow("grid: every punch read twice") << "07:57 07:58/R 12:02 12:03/R 12:57 12:58/R 17:02 17:03/R"
                                                      << "grade" << "00:00|00:10|08:00||";
    }
    // Runs one row and joins the five columns the same way esperado is written.
    void dia()
    {
        QFETCH(QString, pontos);
        QFETCH(QString, opcoes);
        QFETCH(QString, esperado);
        const TRegistroPonto r = calcular(caso(pontos, opcoes));
        const QString obtido = QStringList{r.faltas, r.extras, r.normal, r.dsr, r.justificativaabono}.join('|');
        QCOMPARE(obtido, esperado);
    }

    // Twelve hourly punches from 06:00 to 17:00 go into ten slots, so ponto[9] holds the tenth
    // punch, 15:00. The second punch's kind is set to D after caso, to check that it reaches
    // tipo[1].
    void preenchimento()
    {
        // Twelve punches: the first ten placed; a "D" punch keeps its kind; ids follow the slots.
        QString doze;
        // h runs from 6 to 17 and is padded to two digits, so the first token is 06:00.
        for (int h = 6; h < 18; ++h)
            doze += QStringLiteral("%1:00 ").arg(h, 2, 10, QLatin1Char('0'));
        Caso c = caso(doze, "");
        c.dia.pontos[1].tipo = "D";
        const TRegistroPonto r = calcular(c);
        QCOMPARE(r.ponto[9], QString("15:00"));
        QCOMPARE(r.tipo[1], QString("D"));
        QCOMPARE(r.codponto[0], 101);
        QVERIFY(r.trabalha);
        QVERIFY(!r.abonar);
        // A whole-day justification sets abonar, and a Saturday in the commercial schedule is not
        // a working day.
        QVERIFY(calcular(caso("", "abonodia")).abonar);
        QVERIFY(!calcular(caso("", "sabado")).trabalha);
        // The grid's recomputation leaves the flags alone.
        TRegistroPonto g;
        // Set beforehand to show that the AtualizarFaltasExtras mode does not reset it.
        g.abonar = true;
        Caso a = caso("", "grade");
        CalcularDiaPonto(a.dia, a.par, a.config, g, a.modo);
        QVERIFY(g.abonar);
    }

    // By these cases, HoraMaior looks at no more than five characters, so seconds are ignored. An
    // empty first time is never greater, and hours past 24 still compare.
    void horaMaior_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("maior");
        QTest::newRow("greater") << "08:01" << "08:00" << true;
        QTest::newRow("equal") << "08:00" << "08:00" << false;
        QTest::newRow("empty") << "" << "08:00" << false;
        QTest::newRow("past 24 hours") << "25:00" << "24:59" << true;
        QTest::newRow("cut to five") << "08:00:59" << "08:00" << false;
        QTest::newRow("threshold text") << "00:10" << "00:05" << true;
    }
    void horaMaior()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, maior);
        QCOMPARE(HoraMaior(a, b), maior);
    }
    // A time without a colon raises ErroConversao instead of being compared.
    void horaMaiorSemDoisPontos() { QVERIFY_THROWS_EXCEPTION(ErroConversao, HoraMaior("0800", "08:00")); }

    // The justified hours come off the missing time and stop at 00:00: 01:00 minus 02:00 is 00:00,
    // and 03:00 minus 02:00 is 01:00. Spaces around the hours are accepted, but 2:00 without its
    // leading zero justifies nothing. With no justification, encontrada is false.
    void abonar()
    {
        QVERIFY(!Abonar("08:00", std::nullopt).encontrada);
        QCOMPARE(Abonar("01:00", TFaltaJustificadaPonto{"x", false, false, "02:00"}).fa, QString("00:00"));
        QCOMPARE(Abonar("03:00", TFaltaJustificadaPonto{"x", false, false, " 02:00 "}).fa, QString("01:00"));
        QCOMPARE(Abonar("03:00", TFaltaJustificadaPonto{"x", false, false, "2:00"}).fa, QString("03:00"));
        // Debiting the bank keeps what the day lacks, whatever else is ticked.
        QCOMPARE(Abonar("03:00", TFaltaJustificadaPonto{"x", true, true, "08:00"}).fa, QString("03:00"));
    }

    void totais()
    {
        TParametrosPonto par;
        par.extra_minutosparacontar = 10;
        par.faltas_contarfaltasapartir = 10;
        // Each day gets the given absence and overtime and an 08:00 normal.
        const auto dia = [](const char *f, const char *e) { return TTotaisDia{f, e, "08:00", "", {}}; };
        // 5 minutes a day never pass 10: the running total is dropped each time.
        const TTotaisDia a = SomarFaltasExtras({dia("00:00", "00:05"), dia("00:00", "00:05"), dia("00:00", "00:05")}, par);
        QCOMPARE(a.extras, QString("00:00"));
        // normal adds up the three 08:00 days regardless of the thresholds.
        QCOMPARE(a.normal, QString("24:00"));
        // The 00:05 day is dropped and the 00:15 day kept, so the total is 00:15, not 00:20.
        const TTotaisDia b = SomarFaltasExtras({dia("00:00", "00:05"), dia("00:00", "00:15")}, par);
        QCOMPARE(b.extras, QString("00:15"));
        // The absences add up to 01:30, and total is overtime minus absence: 00:15 - 01:30 =
        // -01:15.
        const TTotaisDia c = SomarFaltasExtras({dia("01:00", "00:15"), dia("00:30", "00:00")}, par);
        QCOMPARE(c.faltas, QString("01:30"));
        QCOMPARE(c.total, QString("-01:15"));
        QCOMPARE(c.dsr, QString("00:00"));
    }

    // Each row asks MudaCor for one column of a fixed line: a Sunday with 00:01 of absence, 00:00
    // of overtime, on vacation. It checks the font, which is empty when MudaCor gives none, and
    // the background.
    void cores_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tipo1");
        QTest::addColumn<bool>("repetido1"); // read twice
        QTest::addColumn<bool>("naoEnviar");
        QTest::addColumn<QString>("fonte"); // "r,g,b" or empty
        QTest::addColumn<QString>("fundo");
        QTest::newRow("sunday date") << "data" << "" << false << false << "255,0,0" << "242,242,242";
        QTest::newRow("absence") << "faltas" << "" << false << false << "230,115,0" << "242,242,242";
        QTest::newRow("overtime 00:00") << "extras" << "" << false << false << "" << "242,242,242";
        QTest::newRow("vacation") << "ferias" << "" << false << false << "0,151,0" << "242,242,242";
        // In the two rows that set naoenviarfaltabancohoras, the background changes whatever the
        // column.
        QTest::newRow("justification") << "justificativaabono" << "" << false << true << "0,0,255" << "251,159,159";
        QTest::newRow("inserted punch") << "ponto1" << "I" << false << false << "0,128,0" << "242,242,242";
        QTest::newRow("disregarded punch") << "exibirponto1" << "D" << false << false << "255,0,0" << "242,242,242";
        // Read twice, a clock punch (B) turns grey while a typed one (I) keeps its green; kind R
        // is grey even without the repeated flag.
        QTest::newRow("clock punch read twice") << "ponto1" << "B" << true << false << "128,128,128" << "242,242,242";
        QTest::newRow("typed punch read twice") << "ponto1" << "I" << true << false << "0,128,0" << "242,242,242";
        QTest::newRow("read twice in a record written before") << "ponto1" << "R" << false << false << "128,128,128"
                                                              << "242,242,242";
        QTest::newRow("clock punch") << "ponto1" << "O" << false << true << "" << "251,159,159";
    }
    void cores()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tipo1);
        QFETCH(bool, repetido1);
        QFETCH(bool, naoEnviar);
        QFETCH(QString, fonte);
        QFETCH(QString, fundo);
        TLinhaCor l;
        // The Sunday row depends on dia being dom.
        l.dia = "dom";
        l.faltas = "00:01";
        l.extras = "00:00";
        l.ferias = true;
        l.naoenviarfaltabancohoras = naoEnviar;
        l.tipo[0] = tipo1;
        l.repetido[0] = repetido1;
        const TCoresCelula c = MudaCor(campo, l);
        const auto txt = [](const TCor &k) { return QStringLiteral("%1,%2,%3").arg(k.r).arg(k.g).arg(k.b); };
        QCOMPARE(c.fonte ? txt(*c.fonte) : QString(), fonte);
        QCOMPARE(txt(c.fundo), fundo);
    }
};

// Runs the test object without creating an application object.
QTEST_APPLESS_MAIN(TstCalcularDiaPonto)
#include "tst_calculardiaponto.moc"
