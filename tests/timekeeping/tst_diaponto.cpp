#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/vidastrabalho.h"

#include <QRandomGenerator>
#include <limits>
#include <QtTest>

// The plain rules of the day records: a work day's window and the minutes each day holds,
// weekday names, the schedule in force and when a period is rebuilt.
class TstDiaPonto : public QObject
{
    Q_OBJECT

    const QDate m_seg{2026, 3, 9};
    QHash<QString, THorario> m_horarios;
    struct
    {
        int vidas = 0, pontos = 0, certos = 0, digitados = 0, digitadosCertos = 0, vizinhos = 0, vizinhosGravados = 0,
            vizinhosMovem = 0, gemeos = 0, gemeosGravados = 0;
    } m_vidas;

    // A window's end as "d hh:mm", d the days from D.
    static QString Texto(const QDate &D, const QDate &d, int h)
    {
        return QStringLiteral("%1 %2:%3").arg(D.daysTo(d)).arg(h / 60, 2, 10, QLatin1Char('0')).arg(h % 60, 2, 10, QLatin1Char('0'));
    }
    static QString Texto(const QDate &D, qint64 minuto)
    {
        return Texto(D, QDate::fromJulianDay(minuto / 1440), static_cast<int>(minuto % 1440));
    }

    // A schedule working Monday to Friday (every day: todos) with its entries and exits in order
    // and its boundary; the days off keep the usual boundary.
    static THorario Horario(const QStringList &tempos, const QString &base, bool todos = false)
    {
        THorario h;
        for (int d = 0; d < 8; ++d) {
            THorarioTipoDia &x = h.dias[d];
            x.horabasedia = QStringLiteral("23:59");
            if (!todos && (d < DiaSegunda || d > DiaSexta))
                continue;
            x.trabalha = true;
            x.horabasedia = base;
            for (int i = 0; i < tempos.size(); ++i)
                (i % 2 ? x.sai : x.ent)[i / 2] = tempos[i];
        }
        return h;
    }

    const THorario *H(const QString &nome) const { return &*m_horarios.constFind(nome); }

    // A life's neighbours: the next working day f punched at its scheduled times, complete, with its
    // last exit forgotten, each punch read twice two minutes apart, or left three hours late (a rest
    // after its journey: the late-exit reading).
    static constexpr std::array<const char *, 4> kVizinhos{"complete", "its exit forgotten", "read twice", "late again"};
    static QVector<qint64> Vizinho(const TFaixaDia &f, int vizinho)
    {
        QVector<qint64> r;
        for (int k = 0; k < f.quantosTempos - (vizinho == 1); ++k)
            for (int vez = 0; vez < (vizinho == 2 ? 2 : 1); ++vez)
                r << f.tempos[k] + 2 * vez + (vizinho == 3 && k == f.quantosTempos - 1 ? 180 : 0);
        return r;
    }

    // The dates of a scenario of faixa_data.
    TLeitorDatasJanela Datas(const QString &escala)
    {
        const QDate qua = m_seg.addDays(2);
        return [this, escala, qua](const QDate &d) {
            TDataJanela x;
            const QString nome = escala.contains(u'>') ? escala.section(u'>', d < qua ? 0 : 1, d < qua ? 0 : 1) : escala;
            if (nome == u"12x36" || nome == u"24x48" || nome == u"12x36proprio") {
                // 12x36 on Monday, Wednesday, Friday and Sunday (the days off under the office, or
                // under the 12x36 itself registered as the own schedule); 24x48 every third day
                // from Monday.
                x.vigente = H(nome == u"12x36proprio" ? QStringLiteral("12x36") : QStringLiteral("office"));
                x.temEscala = true;
                x.folga = nome != u"24x48" ? d.dayOfWeek() % 2 == 0 : (m_seg.daysTo(d) % 3 + 3) % 3 != 0;
                x.daEscala = x.folga ? nullptr : H(nome.left(5));
            } else if (nome == u"rotationoff") { // a rotation whose every day is a day off
                x.vigente = H(QStringLiteral("office"));
                x.temEscala = true;
                x.folga = true;
            } else {
                x.vigente = H(nome);
            }
            return x;
        };
    }

private slots:
    void initTestCase()
    {
        const QStringList noite{"22:00", "02:00", "03:00", "06:00"}, escritorio{"08:00", "12:00", "13:00", "17:00"};
        m_horarios.insert("office", Horario(escritorio, "23:59"));
        m_horarios.insert("office18", Horario(escritorio, "18:00"));
        m_horarios.insert("office10", Horario(escritorio, "10:00"));
        m_horarios.insert("night", Horario(noite, "12:00"));
        m_horarios.insert("night04", Horario({"22:00", "04:00"}, "04:00", true));
        m_horarios.insert("dawn", Horario({"00:30", "04:30", "05:30", "08:30"}, "23:00"));
        m_horarios.insert("12x36", Horario({"19:00", "07:00"}, "12:00", true));
        THorario sabado = Horario(noite, "21:00");
        sabado.dias[DiaSabado] = Horario({"10:00", "14:00"}, "23:59", true).dias[DiaSabado];
        m_horarios.insert("night21", sabado);
        m_horarios.insert("evening", Horario(escritorio, "22:00"));
        m_horarios.insert("none", THorario{});
        THorario sexta23 = Horario(escritorio, "23:59");
        sexta23.dias[DiaSexta].horabasedia = QStringLiteral("23:00");
        m_horarios.insert("friday23", sexta23);
        THorario sabadoNoite = Horario(escritorio, "23:59");
        sabadoNoite.dias[DiaSabado] = Horario({"22:00", "06:00"}, "12:00", true).dias[DiaSabado];
        m_horarios.insert("saturdaynight", sabadoNoite);
        m_horarios.insert("late", Horario({"17:00", "21:00", "22:00", "01:00"}, "23:59"));
        m_horarios.insert("split", Horario({"06:00", "10:00", "18:00", "22:00"}, "23:59"));
        m_horarios.insert("24x48", Horario({"07:00", "07:00"}, "06:00", true));
        m_horarios.insert("night7", Horario({"22:00", "07:00"}, "12:00"));
        m_horarios.insert("early", Horario({"06:00", "14:00"}, "23:59"));
        m_horarios.insert("night14", Horario({"22:00", "06:00"}, "14:00"));
        m_horarios.insert("nightb21", Horario(noite, "21:00"));
        m_horarios.insert("night2359", Horario({"22:00", "06:00"}, "23:59"));
        m_horarios.insert("night19", Horario({"19:00", "01:00", "02:00", "07:00"}, "12:00"));
        THorario semFechamento = Horario(escritorio, "23:59");
        semFechamento.dias[DiaQuarta].horabasedia.clear();
        m_horarios.insert("noboundary", semFechamento);
        // Monday 18:30-22:00, Wednesday a 24-hour shift from 01:10, the other days off.
        THorario vinteQuatro;
        for (THorarioTipoDia &x : vinteQuatro.dias)
            x.horabasedia = QStringLiteral("23:59");
        vinteQuatro.dias[DiaSegunda] = Horario({"18:30", "22:00"}, "23:59", true).dias[DiaSegunda];
        vinteQuatro.dias[DiaQuarta] = Horario({"01:10", "01:10"}, "23:59", true).dias[DiaQuarta];
        m_horarios.insert("evening24", vinteQuatro);
        // Monday 21:00-00:30, Wednesday 04:00-07:30, Friday 13:00-17:00, the other days off.
        THorario alternado = vinteQuatro;
        alternado.dias[DiaSegunda] = Horario({"21:00", "00:30"}, "23:59", true).dias[DiaSegunda];
        alternado.dias[DiaQuarta] = Horario({"04:00", "07:30"}, "23:59", true).dias[DiaQuarta];
        alternado.dias[DiaSexta] = Horario({"13:00", "17:00"}, "23:59", true).dias[DiaSexta];
        m_horarios.insert("alternate", alternado);
    }

    void janela_data()
    {
        QTest::addColumn<QString>("hf");
        QTest::addColumn<QString>("hn");
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("inicio"); // "d hh:mm", d relative to D
        QTest::addColumn<QString>("fim");
        QTest::newRow("23:59 every day") << "23:59" << "23:59" << "08:00" << "0 00:04" << "1 00:04";
        QTest::newRow("04:00 night entry") << "04:00" << "04:00" << "22:00" << "0 04:05" << "1 04:00";
        QTest::newRow("boundary equal to entry") << "08:00" << "08:00" << "08:00" << "0 08:05" << "1 08:00";
        QTest::newRow("23:55 closes after midnight") << "23:55" << "23:55" << "08:00" << "0 00:00" << "1 00:00";
        // Before 23:55 and after the entry: the day ends at its boundary, punches of the day kept.
        QTest::newRow("22:00 after entry 08:00") << "22:00" << "22:00" << "08:00" << "-1 22:05" << "0 22:00";
        QTest::newRow("next day boundary differs") << "23:59" << "04:00" << "08:00" << "0 04:05" << "1 00:04";
    }
    void janela()
    {
        QFETCH(QString, hf);
        QFETCH(QString, hn);
        QFETCH(QString, e1);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        const QDate D(2026, 3, 10);
        const TJanelaDia j = JanelaDoDia(D, *HoraDaJanela(hf), *HoraDaJanela(hn), *HoraDaJanela(e1));
        QCOMPARE(Texto(D, j.data1, j.hora1), inicio);
        QCOMPARE(Texto(D, j.data2, j.hora2), fim);
    }

    // The minutes each day holds. The schedules work Monday to Friday; days off keep the usual
    // boundary. Night: 22:00-02:00 03:00-06:00, boundary 12:00 (night21: boundary 21:00 and a
    // Saturday worked 10:00-14:00); dawn: 00:30-04:30 05:30-08:30, boundary 23:00; office:
    // 08:00-12:00 13:00-17:00, boundary 23:59 (office18: boundary 18:00); 12x36: 19:00-07:00
    // every day, boundary 12:00, on Monday, Wednesday, Friday and Sunday of the rotation, the
    // other days off under the office schedule. "night>office" and "office18>office" change
    // schedule on Wednesday.
    void faixa_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<int>("dia"); // 0: Monday 09/03/2026
        QTest::addColumn<QString>("inicio"); // "d hh:mm", d relative to the day
        QTest::addColumn<QString>("fim");    // the first minute of the next day
        QTest::newRow("usual boundary: 00:04 is the day before's") << "office" << 1 << "0 00:05" << "1 00:05";
        QTest::newRow("gap between nights: the nearer night's") << "night04" << 1 << "0 04:05" << "1 04:05";
        QTest::newRow("two consecutive nights") << "night" << 1 << "0 12:05" << "1 12:05";
        QTest::newRow("night after a day off") << "night" << 0 << "0 00:05" << "1 12:05";
        QTest::newRow("day off after a night") << "night" << 5 << "0 12:01" << "1 00:05";
        QTest::newRow("dawn after a day off") << "dawn" << 0 << "-1 23:05" << "0 23:01";
        QTest::newRow("dawn after a dawn") << "dawn" << 1 << "-1 23:01" << "0 23:01";
        QTest::newRow("day off after a dawn") << "dawn" << 5 << "-1 23:01" << "1 00:05";
        QTest::newRow("day off before a dawn") << "dawn" << 6 << "0 00:05" << "0 23:05";
        QTest::newRow("first office day after nights") << "night>office" << 2 << "0 07:01" << "1 00:05";
        QTest::newRow("last night before the office") << "night>office" << 1 << "0 12:05" << "1 07:01";
        QTest::newRow("Saturday's own journey after a night") << "night21" << 5 << "0 08:01" << "1 00:05";
        QTest::newRow("boundary 18:00: the gap to the nearer journey") << "office18" << 1 << "-1 18:05" << "0 18:05";
        QTest::newRow("boundary 18:00, then 23:59") << "office18>office" << 2 << "0 00:04" << "1 00:05";
        QTest::newRow("12x36: shift") << "12x36" << 2 << "0 00:05" << "1 12:01";
        QTest::newRow("12x36: day off after a shift") << "12x36" << 1 << "0 12:01" << "1 00:05";
        // A day never begins after its own first entry, nor inside the day before's journey.
        QTest::newRow("boundary 23:00 on Friday: Thursday after Wednesday's journey")
            << "friday23" << 3 << "0 00:31" << "1 00:05";
        QTest::newRow("Saturday night: Friday after Thursday's journey") << "saturdaynight" << 4 << "0 00:31" << "1 07:31";
        QTest::newRow("journey across its boundary: 17:00 to 01:00") << "late" << 1 << "0 01:01" << "1 01:01";
        QTest::newRow("24x48: the shift holds its 24 hours") << "24x48" << 0 << "0 00:05" << "1 07:01";
        QTest::newRow("night to 07:00, then an early shift from 06:00") << "night7>early" << 2 << "0 06:00" << "1 00:04";
    }
    void faixa()
    {
        QFETCH(QString, escala);
        QFETCH(int, dia);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        const QDate D = m_seg.addDays(dia);
        const TLeitorDatasJanela datas = Datas(escala);
        const TFaixaDia f = FaixaDoDia(D, datas);
        QCOMPARE(Texto(D, f.inicio), inicio);
        QCOMPARE(Texto(D, f.fim), fim);
        // The same in a period that holds it, and the next day begins where it ends.
        const TJanelasPeriodo periodo(m_seg.addDays(-3), m_seg.addDays(10), datas);
        QCOMPARE(periodo.Dia(D).inicio, f.inicio);
        QCOMPARE(periodo.Dia(D.addDays(1)).inicio, f.fim);
    }

    // The punches of working lives, day by day: the division follows the journeys, scheduled and
    // punched. Schedules and days as in faixa_data (day 0: Monday 09/03/2026); nightb21: the
    // night of boundary 21:00, Saturday off; late: 17:00-21:00 22:00-01:00, boundary 23:59; split:
    // 06:00-10:00 18:00-22:00; 24x48: 07:00-07:00, boundary 06:00, every third day from Monday;
    // night7: 22:00-07:00, boundary 12:00; early: 06:00-14:00.
    void divisao_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<QString>("pontos");   // "d hh:mm", d from Monday
        QTest::addColumn<QString>("esperado"); // "d=punches" of the days that hold any, ";" between
        const QString semana = "0 08:00,0 12:00,0 13:00,0 17:00,1 08:00,1 12:00,1 13:00,1 17:00,2 08:00,2 12:00,"
                               "2 13:00,2 17:00,3 08:00,3 12:00,3 13:00,3 17:00,4 08:00,4 12:00,4 13:00,4 17:00";
        const QString escritorio = "08:00 12:00 13:00 17:00", noite = "22:00 02:00 03:00 06:00";
        const QString cinco = "0=" + escritorio + ";1=" + escritorio + ";2=" + escritorio + ";3=" + escritorio + ";4=" + escritorio;
        // What held before: the office, nights, dawns, 12x36, the boundary minutes.
        QTest::newRow("office week") << "office" << semana << cinco;
        QTest::newRow("00:04 closes the day before, 00:05 opens the day")
            << "office" << "1 18:00,2 00:04,2 08:00,2 17:00,3 00:05,3 08:00" << "1=18:00 00:04;2=08:00 17:00;3=00:05 08:00";
        QTest::newRow("two nights, a Saturday until the boundary")
            << "night" << "3 22:00,4 02:00,4 03:00,4 06:00,4 22:00,5 02:01,5 03:02,5 06:03,5 08:00,5 12:00"
            << "3=" + noite + ";4=22:00 02:01 03:02 06:03 08:00 12:00";
        QTest::newRow("dawn: Sunday 23:50 is Monday's") << "dawn" << "-1 23:50,0 04:30,0 05:30,0 08:30"
                                                         << "0=23:50 04:30 05:30 08:30";
        QTest::newRow("12x36") << "12x36" << "0 19:00,1 07:02,2 19:00,3 07:00,4 18:55,5 07:10"
                               << "0=19:00 07:02;2=19:00 07:00;4=18:55 07:10";
        QTest::newRow("nights with the usual boundary, one left late")
            << "night2359" << "0 22:00,1 06:00,1 22:00,2 06:30,4 22:00,5 06:00" << "0=22:00 06:00;1=22:00 06:30;4=22:00 06:00";
        // An exit after midnight closes its journey; a 05:00 arrival opens the day's.
        QTest::newRow("office exit at 00:05") << "office" << "0 08:00,0 12:00,0 13:00,1 00:05,1 08:00,1 12:00,1 13:00,1 17:00"
                                              << "0=08:00 12:00 13:00 00:05;1=" + escritorio;
        QTest::newRow("office exit at 03:00, then 05:00 for overtime")
            << "office" << "0 08:00,0 12:00,0 13:00,1 03:00,1 05:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 03:00;1=05:00 12:00 13:00 17:00";
        QTest::newRow("05:00 arrival after an ordinary day") << "office" << "0 08:00,0 17:00,1 05:00,1 17:00"
                                                             << "0=08:00 17:00;1=05:00 17:00";
        QTest::newRow("Friday exit at Saturday 01:30") << "office" << "4 08:00,4 12:00,4 13:00,5 01:30"
                                                       << "4=08:00 12:00 13:00 01:30";
        QTest::newRow("split shift exit at 00:20") << "split" << "0 06:00,0 10:00,0 18:00,1 00:20,1 06:00,1 10:00"
                                                   << "0=06:00 10:00 18:00 00:20;1=06:00 10:00";
        QTest::newRow("exit forgotten: the next day's lone entry stays its own") << "office" << "0 08:00,0 12:00,0 13:00,1 08:02"
                                                                                 << "0=08:00 12:00 13:00;1=08:02";
        QTest::newRow("both exits forgotten: the next entry stays its day's")
            << "office" << "0 08:00,0 12:00,0 13:00,1 07:50,1 12:00,1 13:00" << "0=08:00 12:00 13:00;1=07:50 12:00 13:00";
        QTest::newRow("17:00-01:00 pairs on its own day") << "late" << "0 17:00,0 21:00,0 22:00,1 01:00,1 17:00,1 21:00,1 22:00,2 01:10"
                                                          << "0=17:00 21:00 22:00 01:00;1=17:00 21:00 22:00 01:10";
        // 24 hours and worked days off.
        QTest::newRow("24x48: the exit at 07:03 is the shift's") << "24x48" << "0 07:00,1 07:03,3 06:58,4 06:55"
                                                                 << "0=07:00 07:03;3=06:58 06:55";
        QTest::newRow("night, then 10:00-14:00 on the Saturday off")
            << "night" << "4 22:00,5 06:03,5 10:00,5 14:00" << "4=22:00 06:03;5=10:00 14:00";
        QTest::newRow("night of boundary 21:00, then 10:00-14:00 on the Saturday off")
            << "nightb21" << "4 22:00,5 06:03,5 10:00,5 14:00" << "4=22:00 06:03;5=10:00 14:00";
        QTest::newRow("night late past its boundary, then work on the Saturday off")
            << "night" << "4 22:00,5 12:30,5 15:00,5 18:00" << "4=22:00 12:30;5=15:00 18:00";
        QTest::newRow("Saturday 08:00-12:00 on a day off not worked the night before")
            << "night" << "3 22:00,4 06:00,5 08:00,5 12:00" << "3=22:00 06:00;5=08:00 12:00";
        QTest::newRow("night to 07:00, then an early shift from 06:00")
            << "night7>early" << "1 22:00,2 07:00,3 06:00,3 14:00" << "1=22:00 07:00;3=06:00 14:00";
        QTest::newRow("late Friday boundary: Thursday keeps its morning")
            << "friday23" << semana << cinco;
        QTest::newRow("Saturday night: Friday keeps its morning")
            << "saturdaynight" << semana + ",5 22:00,6 06:00" << cinco + ";5=22:00 06:00";
        // Late exits on days running: each closes its own day.
        const QString tarde = "0 08:00,0 12:00,0 13:00,1 00:30,1 08:00,1 12:00,1 13:00,2 00:30,2 08:00,2 12:00,2 13:00,2 17:00";
        const QString tardeDias = "0=08:00 12:00 13:00 00:30;1=08:00 12:00 13:00 00:30;2=" + escritorio;
        QTest::newRow("office left at 00:30 on two days running") << "office" << tarde << tardeDias;
        QTest::newRow("the same with Fechamento 10:00") << "office10" << tarde << tardeDias;
        QTest::newRow("Fechamento 10:00, left at 17:30 every day")
            << "office10" << "0 08:00,0 12:00,0 13:00,0 17:30,1 08:00,1 12:00,1 13:00,1 17:30,2 08:00,2 12:00,2 13:00,2 17:30"
            << "0=08:00 12:00 13:00 17:30;1=08:00 12:00 13:00 17:30;2=08:00 12:00 13:00 17:30";
        QTest::newRow("nights on the usual boundary left at 06:30 every day")
            << "night2359" << "0 22:00,1 06:30,1 22:00,2 06:30,2 22:00,3 06:30,3 22:00,4 06:30"
            << "0=22:00 06:30;1=22:00 06:30;2=22:00 06:30;3=22:00 06:30";
        QTest::newRow("17:00 to 01:00 left at 01:30 every day")
            << "late" << "0 17:00,0 21:00,0 22:00,1 01:30,1 17:00,1 21:00,1 22:00,2 01:30,2 17:00,2 21:00,2 22:00,3 01:30"
            << "0=17:00 21:00 22:00 01:30;1=17:00 21:00 22:00 01:30;2=17:00 21:00 22:00 01:30";
        // A punch read twice is one punch: beside a late exit, the late exit stays its day's.
        QTest::newRow("office: a late exit punched twice")
            << "office" << "0 08:00,0 12:00,0 13:00,1 00:30,1 00:31,1 08:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 00:30 00:31;1=" + escritorio;
        QTest::newRow("office: a late exit, the next entry punched twice")
            << "office" << "0 08:00,0 12:00,0 13:00,1 00:30,1 07:58,1 07:59,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 00:30;1=07:58 07:59 12:00 13:00 17:00";
        QTest::newRow("office: the return from lunch punched twice, then a late exit")
            << "office" << "0 08:00,0 12:00,0 13:00,0 13:02,1 00:30,1 08:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 13:02 00:30;1=" + escritorio;
        // A pair on a day off closes there: a lone punch on the next day off is that day's.
        QTest::newRow("office: Saturday worked, Sunday's exit forgotten")
            << "office" << "5 08:00,5 12:00,6 09:00" << "5=08:00 12:00;6=09:00";
        // A day's work outside a night's journey, after a rest, is its own date's.
        QTest::newRow("a night worker's day course on Monday and Tuesday")
            << "night14" << "0 08:00,0 12:00,0 13:00,0 17:00,1 08:00,1 12:00,1 13:00,1 17:00" << "0=" + escritorio + ";1=" + escritorio;
        QTest::newRow("a morning's work after a night (a holiday)") << "night14" << "0 22:00,1 06:03,1 10:00,1 14:00"
                                                                     << "0=22:00 06:03;1=10:00 14:00";
        // A late exit never closes a pair across a full rest: a lone punch the next night is its own date's.
        QTest::newRow("office: a night on the Saturday off, a lone 01:00 on Monday")
            << "office" << "5 22:00,6 02:00,7 01:00,7 08:00,7 12:00,7 13:00,7 17:00" << "5=22:00 02:00;7=01:00 08:00 12:00 13:00 17:00";
        // A run may fall on the dates of its punches: a working day otherwise without punches keeps
        // the night worked instead of its journey, however close the next journey comes.
        for (const char *saida : {"06:00", "05:59", "06:30", "06:59"})
            QTest::newRow(qPrintable(QStringLiteral("office: a night instead of Tuesday left at %1, Wednesday from 08:00").arg(saida)))
                << "office" << QStringLiteral("1 22:00,2 %1,2 08:00,2 12:00,2 13:00,2 17:00").arg(saida)
                << QStringLiteral("1=22:00 %1;2=").arg(saida) + escritorio;
        // An hour before the journey an exit is that journey's early arrival.
        QTest::newRow("office: a night instead of Tuesday, out at 07:00, Wednesday from 08:00")
            << "office" << "1 22:00,2 07:00,2 08:00,2 12:00,2 13:00,2 17:00" << "1=22:00;2=07:00 " + escritorio;
        // A late exit closes its day; the work after it on the day off is that day's, whole.
        QTest::newRow("office: Friday left at Saturday 04:30, the Saturday off worked 06:00-10:00")
            << "office" << "4 08:00,4 12:00,4 13:00,5 04:30,5 06:00,5 10:00" << "4=08:00 12:00 13:00 04:30;5=06:00 10:00";
        QTest::newRow("the same at 01:00, then 02:30-06:30")
            << "office" << "4 08:00,4 12:00,4 13:00,5 01:00,5 02:30,5 06:30" << "4=08:00 12:00 13:00 01:00;5=02:30 06:30";
        QTest::newRow("the same at 05:30, then 07:00-11:00")
            << "office" << "4 08:00,4 12:00,4 13:00,5 05:30,5 07:00,5 11:00" << "4=08:00 12:00 13:00 05:30;5=07:00 11:00";
        // Two punches a minute or two apart are one read twice only where that pairs the days
        // nearer: an exit and the next journey's entry stay two punches of two days.
        for (const char *entrada : {"06:01", "06:02", "06:03"})
            QTest::newRow(qPrintable(QStringLiteral("nights to Tuesday, an early shift from Wednesday in at %1").arg(entrada)))
                << "night2359>early" << QStringLiteral("1 22:00,2 06:00,2 %1,2 14:00").arg(entrada)
                << QStringLiteral("1=22:00 06:00;2=%1 14:00").arg(entrada);
        QTest::newRow("office: out 17:00, back 17:01 for overtime, out at 00:30")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:00,0 17:01,1 00:30,1 07:57,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 17:00 17:01 00:30;1=07:57 12:00 13:00 17:00";
        // Two lone punches with no journey between them pair within sixteen hours.
        for (const char *saida : {"07:00", "06:01", "06:00", "10:00"})
            QTest::newRow(qPrintable(QStringLiteral("office: the Saturday off worked from 18:00 to Sunday %1").arg(saida)))
                << "office" << QStringLiteral("5 18:00,6 %1").arg(saida) << QStringLiteral("5=18:00 %1").arg(saida);
        QTest::newRow("sixteen hours and a minute: two lone punches") << "office" << "5 18:00,6 10:01" << "5=18:00;6=10:01";
        // A journey's late exit comes within a full day of the middle of the journey (12:30).
        QTest::newRow("office: Friday's exit forgotten, a lone 12:30 on the Saturday off")
            << "office" << "4 08:00,4 12:00,4 13:00,5 12:30" << "4=08:00 12:00 13:00 12:30";
        QTest::newRow("office: Friday's exit forgotten, a lone 12:31 on the Saturday off")
            << "office" << "4 08:00,4 12:00,4 13:00,5 12:31" << "4=08:00 12:00 13:00;5=12:31";
        QTest::newRow("a full day: two days") << "office" << "5 18:00,6 18:00" << "5=18:00;6=18:00";
        // Lone punches on days off in a row: each stays on its date, whichever day's reading holds it.
        QTest::newRow("days off in a row, a lone 08:00 on each")
            << "rotationoff" << "1 08:00,2 08:00,3 08:00,4 08:00,5 08:00" << "1=08:00;2=08:00;3=08:00;4=08:00;5=08:00";
        QTest::newRow("days off in a row, lone punches 23 hours apart")
            << "rotationoff" << "1 20:00,2 19:00,3 18:00,4 17:00,5 16:00" << "1=20:00;2=19:00;3=18:00;4=17:00;5=16:00";
        // A punch pressed twice is read twice on its own day's journey: it never becomes a
        // one-minute pair that lets another day's lone punch close a pair.
        QTest::newRow("office: Friday's entry pressed twice, a lone 10:00 on the Saturday off")
            << "office" << "4 07:58,4 07:59,4 12:00,4 13:00,4 17:00,5 10:00" << "4=07:58 07:59 12:00 13:00 17:00;5=10:00";
        QTest::newRow("24x48: the entry pressed twice, relieved at 06:57, a lone 11:00 the day after")
            << "24x48" << "0 06:58,0 06:59,1 06:57,1 11:00" << "0=06:58 06:59 06:57;1=11:00";
        // Two punches a minute apart part into two days only as one journey's end and the next one's
        // start: 06:59 and 07:00 are Tuesday's arrival pressed twice, Monday's exit forgotten.
        QTest::newRow("office: Monday's exit forgotten, Tuesday in at 06:59 and 07:00")
            << "office" << "0 08:00,0 12:00,0 13:00,1 06:59,1 07:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00;1=06:59 07:00 12:00 13:00 17:00";
        // A late exit punched twice: the work after it on the day off is still that day's.
        QTest::newRow("office: Friday left at Saturday 04:30 and 04:31, the Saturday off worked 06:00-10:00")
            << "office" << "4 08:00,4 12:00,4 13:00,5 04:30,5 04:31,5 06:00,5 10:00"
            << "4=08:00 12:00 13:00 04:30 04:31;5=06:00 10:00";
        QTest::newRow("office: a day off 10:00 14:00 14:01 18:00") << "office" << "5 10:00,5 14:00,5 14:01,5 18:00"
                                                                  << "5=10:00 14:00 14:01 18:00";
        QTest::newRow("office: back at 17:01 for overtime to 00:30, Tuesday's exit forgotten")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:00,0 17:01,1 00:30,1 07:57,1 12:02,1 12:57"
            << "0=08:00 12:00 13:00 17:00 17:01 00:30;1=07:57 12:02 12:57";
        // Work on a day off two hours after a night is the night's; two hours and a minute after,
        // its own.
        QTest::newRow("night, then the Saturday off from 08:03") << "night" << "4 22:00,5 06:03,5 08:03,5 12:00"
                                                                 << "4=22:00 06:03 08:03 12:00";
        QTest::newRow("night, then the Saturday off from 08:04") << "night" << "4 22:00,5 06:03,5 08:04,5 12:00"
                                                                 << "4=22:00 06:03;5=08:04 12:00";
        // An arrival for a dawn shift up to four hours early opens it; a minute more, its own date's.
        QTest::newRow("dawn: in at 20:30 the evening before") << "dawn" << "-1 20:30,0 04:30,0 05:30,0 08:30"
                                                             << "0=20:30 04:30 05:30 08:30";
        QTest::newRow("dawn: in at 20:29 the evening before") << "dawn" << "-1 20:29,0 04:30,0 05:30,0 08:30"
                                                             << "-1=20:29;0=04:30 05:30 08:30";
        QTest::newRow("12x36 night relieved 13 hours late") << "12x36" << "0 18:55,1 20:00" << "0=18:55 20:00";
        // A late exit closes its day; the pair after it on the day off is that day's, read alike by
        // the windows that see the next day's shift pressed twice and those that do not.
        QTest::newRow("evening exit pressed twice, late exit on the day off, then a 24-hour shift")
            << "evening24" << "0 21:46,0 21:48,1 15:23,1 17:03,1 18:24,1 23:12,2 01:40,3 01:32,3 01:34"
            << "0=21:46 21:48 15:23;1=17:03 18:24;2=23:12 01:40 01:32 01:34";
        // The fewest pairs left open first, then the fewest over-long pairs: Friday in at 06:30 (its
        // early arrival) and out at Saturday 00:30, eighteen hours, rather than left open with
        // 00:30-01:00 a pair of the Saturday off (17:01, past a rest, closes 01:00 as a pair left open).
        QTest::newRow("office: in at 06:30, out at Saturday 00:30, Saturday 01:00 and 17:01")
            << "office" << "4 06:30,5 00:30,5 01:00,5 17:01" << "4=06:30 00:30;5=01:00 17:01";
        // The punches past a late exit's rest that decide it end at a rest only a pair longer than
        // the open pair's own journey (Monday's 3:30, not Wednesday's 24 hours) would cross: 13:30,
        // 3:30 after 10:00, leaves two punches and the measure keeps Monday's exit forgotten;
        // 13:31 leaves 10:00 alone, Monday's late exit.
        QTest::newRow("evening entered 18:30, Tuesday off 10:00 and 13:30")
            << "evening24" << "0 18:30,1 10:00,1 13:30" << "0=18:30;1=10:00 13:30";
        QTest::newRow("evening entered 18:30, Tuesday off 10:00 and 13:31")
            << "evening24" << "0 18:30,1 10:00,1 13:31" << "0=18:30 10:00;1=13:31";
        // A night on a day off ending three hours before the next journey: its pair stays open there
        // rather than leave a window without any reading (Friday's work then fell on Thursday).
        QTest::newRow("a late exit pressed twice, a night on the day off, an early journey, Friday's work")
            << "alternate" << "0 21:11,1 04:41,1 04:43,1 23:29,2 00:47,2 04:12,2 07:13,3 04:10,3 05:39,3 06:34,3 09:23,4 12:59,4 16:38"
            << "0=21:11 04:41 04:43;1=23:29 00:47;2=04:12 07:13;3=04:10 05:39 06:34 09:23;4=12:59 16:38";
    }
    // Which punches each day reads as the one before read twice: "d=punches" of the days with any.
    void repetidos_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<QString>("pontos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("office: every punch punched twice a minute apart")
            << "office" << "0 07:57,0 07:58,0 12:02,0 12:03,0 12:57,0 12:58,0 17:02,0 17:03" << "0=07:58 12:03 12:58 17:03";
        QTest::newRow("12x36 night punched twice") << "12x36" << "0 19:00,0 19:01,1 07:00,1 07:01" << "0=19:01 07:01";
        QTest::newRow("the entry punched twice two minutes apart") << "office" << "0 07:55,0 07:57,0 12:00,0 13:00,0 17:00"
                                                                    << "0=07:57";
        QTest::newRow("three minutes apart: two punches") << "office" << "0 07:55,0 07:58,0 12:00,0 13:00,0 17:00" << "";
        QTest::newRow("an exit and the next journey's entry") << "night2359>early" << "1 22:00,2 06:00,2 06:01,2 14:00" << "";
        QTest::newRow("back a minute after the exit for overtime")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:00,0 17:01,1 00:30" << "";
        QTest::newRow("a late exit punched twice") << "office" << "0 08:00,0 12:00,0 13:00,1 00:30,1 00:31" << "0=00:31";
        // Decided on the day's own journey, not on how many pairs the days leave open.
        QTest::newRow("the entry pressed twice, a lone 10:00 on the Saturday off")
            << "office" << "4 07:58,4 07:59,4 12:00,4 13:00,4 17:00,5 10:00" << "4=07:59";
        QTest::newRow("the entry pressed twice, a lone 20:00 after the exit")
            << "office" << "4 07:58,4 07:59,4 12:00,4 13:00,4 17:00,4 20:00" << "4=07:59";
        QTest::newRow("the entry pressed twice, the exit forgotten")
            << "office" << "4 07:58,4 07:59,4 12:00,4 13:00" << "4=07:59";
        QTest::newRow("24x48: the entry pressed twice, a lone 11:00 the day after")
            << "24x48" << "0 06:58,0 06:59,1 06:57,1 11:00" << "0=06:59";
        QTest::newRow("back at 17:01 for overtime to 00:30, the next day's exit forgotten")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:00,0 17:01,1 00:30,1 07:57,1 12:02,1 12:57" << "";
        // Off every journey a punch two minutes after another is read twice: a day off's two pairs.
        QTest::newRow("a day off punched 18:00 18:01 23:00 23:01")
            << "office" << "5 18:00,5 18:01,5 23:00,5 23:01" << "5=18:01 23:01";
        QTest::newRow("Monday's exit forgotten, Tuesday in at 06:59 and 07:00")
            << "office" << "0 08:00,0 12:00,0 13:00,1 06:59,1 07:00,1 12:00,1 13:00,1 17:00" << "1=07:00";
        QTest::newRow("a day off punched 10:00 14:00 14:01 18:00") << "office" << "5 10:00,5 14:00,5 14:01,5 18:00" << "5=14:01";
        // A break of a minute is a punch of its own only with both punches within an hour of the
        // journey: 18:00 is, 18:01 is not, so 18:01 is 18:00 read twice and 22:00 stays open.
        QTest::newRow("out at 18:00, 18:01 an hour and a minute past the journey, 22:00")
            << "office" << "0 08:00,0 12:00,0 13:00,0 18:00,0 18:01,0 22:00" << "0=18:01";
        QTest::newRow("out at 17:59, back at 18:00 for overtime, out at 22:00")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:59,0 18:00,0 22:00" << "";
    }
    void repetidos()
    {
        QFETCH(QString, escala);
        QFETCH(QString, pontos);
        QFETCH(QString, esperado);
        QVector<qint64> marcas;
        for (const QString &p : pontos.split(u','))
            marcas << MinutoAbsoluto(m_seg.addDays(p.section(u' ', 0, 0).toInt()), *HoraDaJanela(p.section(u' ', 1)));
        std::sort(marcas.begin(), marcas.end());
        const TLeitorDatasJanela datas = Datas(escala);
        const TJanelasPeriodo periodo(m_seg.addDays(-1), m_seg.addDays(7), datas, marcas);
        QStringList dias;
        for (QDate d = m_seg.addDays(-1); d <= m_seg.addDays(7); d = d.addDays(1)) {
            const TFaixaDia &f = periodo.Dia(d);
            QStringList horas;
            for (const qint64 m : f.repetidos) {
                QVERIFY(m >= f.inicio && m < f.fim);
                horas << MinutosParaTexto(static_cast<int>(m % 1440));
            }
            if (!horas.isEmpty())
                dias << QStringLiteral("%1=%2").arg(m_seg.daysTo(d)).arg(horas.join(u' '));
            QCOMPARE(FaixaDoDia(d, datas, marcas).repetidos, f.repetidos);
        }
        QCOMPARE(dias.join(u';'), esperado);
    }
    // The days of a period as "d=punches" of those holding any; each day read alone the same.
    static QString Dias(const QDate &seg, const TLeitorDatasJanela &datas, const QVector<qint64> &marcas)
    {
        const QDate de = seg.addDays(-1), ate = seg.addDays(7);
        const TJanelasPeriodo periodo(de, ate, datas, marcas);
        QStringList dias;
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            const TFaixaDia &f = periodo.Dia(d);
            QStringList horas;
            for (const qint64 m : marcas)
                if (m >= f.inicio && m < f.fim)
                    horas << QStringLiteral("%1:%2").arg(m % 1440 / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
            if (!horas.isEmpty())
                dias << QStringLiteral("%1=%2").arg(seg.daysTo(d)).arg(horas.join(u' '));
            const TFaixaDia so = FaixaDoDia(d, datas, marcas);
            if (so.inicio != f.inicio || so.fim != f.fim)
                dias << QStringLiteral("%1 read alone differs").arg(seg.daysTo(d));
        }
        return dias.join(u';');
    }
    void divisao()
    {
        QFETCH(QString, escala);
        QFETCH(QString, pontos);
        QFETCH(QString, esperado);
        QVector<qint64> marcas;
        for (const QString &p : pontos.split(u','))
            marcas << MinutoAbsoluto(m_seg.addDays(p.section(u' ', 0, 0).toInt()), *HoraDaJanela(p.section(u' ', 1)));
        std::sort(marcas.begin(), marcas.end());
        const TLeitorDatasJanela datas = Datas(escala);
        QCOMPARE(Dias(m_seg, datas, marcas), esperado);

        // Its neighbours (Vizinho): the life's days stay as they were; that day holds its own.
        const QDate ultimo = m_seg.addDays(esperado.section(u';', -1).section(u'=', 0, 0).toInt());
        const TJanelasPeriodo horarios(ultimo.addDays(1), m_seg.addDays(7), datas);
        QDate proximo;
        for (QDate d = ultimo.addDays(1); !proximo.isValid() && d <= m_seg.addDays(7); d = d.addDays(1))
            if (horarios.Dia(d).jornada)
                proximo = d;
        if (!proximo.isValid())
            return;
        const TFaixaDia &f = horarios.Dia(proximo);
        for (int k = 0; k < int(kVizinhos.size()); ++k) {
            const char *vizinho = kVizinhos[k];
            QVector<qint64> com = marcas;
            QStringList horas;
            for (const qint64 m : Vizinho(f, k)) {
                com << m;
                horas << QStringLiteral("%1:%2").arg(m % 1440 / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
            }
            std::sort(com.begin(), com.end());
            QCOMPARE(Dias(m_seg, datas, com) + " (" + vizinho + ")",
                     esperado + QStringLiteral(";%1=%2").arg(m_seg.daysTo(proximo)).arg(horas.join(u' ')) + " (" + vizinho + ")");
        }
    }

    // A time typed into a day's row is stored where that row shows it, or refused naming the day
    // it would belong to. Schedules as in divisao_data; night14 works Monday to Friday, Sunday off.
    void digitado_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<QString>("pontos"); // "d hh:mm", d from Monday; may be empty
        QTest::addColumn<int>("linha");      // the row's day, from Monday
        QTest::addColumn<QString>("hora");
        QTest::addColumn<QString>("esperado"); // "grava d": stored on day d; "dia d": refused, d's; "repetido d": on d
        QTest::newRow("night after a day off: the exit on the next date") << "night14" << "" << 0 << "06:00" << "grava 1";
        QTest::newRow("night after a day off: its entry on its date") << "night14" << "" << 0 << "22:00" << "grava 0";
        QTest::newRow("night after a day off: 02:00 among its punches") << "night14" << "0 21:58,1 03:00,1 06:05" << 0
                                                                        << "02:00" << "grava 1";
        QTest::newRow("night: 06:00 into Tuesday") << "night14" << "1 22:00" << 1 << "06:00" << "grava 2";
        QTest::newRow("first office day after nights: 06:50 is the night's")
            << "night>office" << "1 22:00,2 02:00,2 03:00,2 06:00" << 2 << "06:50" << "dia 1";
        QTest::newRow("first office day after nights: 03:00 is the night's") << "night>office" << "1 22:00,2 02:00" << 2
                                                                             << "03:00" << "dia 1";
        QTest::newRow("first office day after nights: 06:50 opens the office journey")
            << "night>office" << "1 22:00,2 02:00,2 03:00,2 06:00,2 17:00" << 2 << "06:50" << "grava 2";
        QTest::newRow("Saturday off after a night: 09:00 is its own") << "night" << "4 22:00,5 02:00,5 03:00,5 06:00" << 5
                                                                       << "09:00" << "grava 5";
        QTest::newRow("Thursday before a Friday of boundary 23:00: 08:00 on Thursday")
            << "friday23" << "3 12:00,3 13:00,3 17:00,4 08:00,4 12:00" << 3 << "08:00" << "grava 3";
        QTest::newRow("an office exit after midnight typed into its day") << "office" << "0 08:00,0 12:00,0 13:00" << 0
                                                                          << "00:30" << "grava 1";
        QTest::newRow("dawn: 23:50 into Monday on Sunday") << "dawn" << "" << 0 << "23:50" << "grava -1";
        QTest::newRow("dawn: 08:30 into Monday") << "dawn" << "-1 23:50" << 0 << "08:30" << "grava 0";
        QTest::newRow("24x48: the exit on the next date") << "24x48" << "0 07:00" << 0 << "07:00" << "grava 1";
        QTest::newRow("a minute already punched") << "office" << "0 08:00" << 0 << "08:00" << "repetido 0";
        // A time the row shows already, typed again, is refused naming where it is.
        QTest::newRow("an office exit at 00:30 typed again") << "office" << "1 08:00,1 12:00,1 13:00,2 00:30" << 1
                                                            << "00:30" << "repetido 2";
        QTest::newRow("a night's exit typed again") << "night14" << "0 22:00,1 06:00" << 0 << "06:00" << "repetido 1";
        // A time typed into a day off after a night that the night holds.
        QTest::newRow("12x36: 06:30 into the day off after a night") << "12x36" << "0 19:00,1 07:00" << 1 << "06:30"
                                                                     << "dia 0";
        QTest::newRow("12x36 registered as the own schedule: the same") << "12x36proprio" << "0 19:00,1 07:00" << 1
                                                                        << "06:30" << "dia 0";
        QTest::newRow("12x36 registered as the own schedule: nothing punched") << "12x36proprio" << "" << 1 << "06:30"
                                                                               << "dia 0";
        // Work typed into a night worker's row (a holiday between nights, a course) is its own date's.
        QTest::newRow("10:00 into a day between nights") << "night14" << "0 22:00,1 06:00,1 22:00,2 06:00" << 1 << "10:00"
                                                         << "grava 1";
        QTest::newRow("14:00 after it") << "night14" << "0 22:00,1 06:00,1 10:00,1 22:00,2 06:00" << 1 << "14:00"
                                        << "grava 1";
        QTest::newRow("a night worker's course: 12:00 after 08:00") << "night14" << "0 08:00" << 0 << "12:00" << "grava 0";
        QTest::newRow("a night worker's course: 17:00 last") << "night14" << "0 08:00,0 12:00,0 13:00" << 0 << "17:00"
                                                             << "grava 0";
        QTest::newRow("Fechamento 10:00: 17:30 into Monday") << "office10" << "0 08:00,0 12:00,0 13:00" << 0 << "17:30"
                                                              << "grava 0";
        // Late exits typed on days running.
        QTest::newRow("00:30 into Monday, Tuesday punched") << "office" << "0 08:00,0 12:00,0 13:00,1 08:00,1 12:00,1 13:00"
                                                             << 0 << "00:30" << "grava 1";
        QTest::newRow("00:30 into Tuesday, Monday's on Tuesday") << "office" << "0 08:00,0 12:00,0 13:00,1 00:30,1 08:00,1 12:00,1 13:00"
                                                                  << 1 << "00:30" << "grava 2";
        QTest::newRow("Fechamento 10:00: 17:30 into Monday, Tuesday punched")
            << "office10" << "0 08:00,0 12:00,0 13:00,1 08:00,1 12:00,1 13:00" << 0 << "17:30" << "grava 0";
        // A time typed before the journey turns every punch after it: a late exit typed into its
        // row goes after the entry it closes, however late.
        QTest::newRow("04:00 into Monday, its exit missing") << "office" << "0 08:00,0 12:00,0 13:00,1 07:00,1 12:00,1 13:00,1 17:00"
                                                             << 0 << "04:00" << "grava 1";
        // A night's exit typed into a row whose entry is missing goes after the night.
        QTest::newRow("night 19:00-07:00: its exit, the entry missing") << "night19" << "1 01:00,1 02:00" << 0 << "07:00"
                                                                         << "grava 1";
        // On a day off, of two dates as near, the one whose pairs are the shorter.
        QTest::newRow("a day off's night: its exit on the next date") << "office" << "-1 22:00" << -1 << "02:00" << "grava 0";
        QTest::newRow("a day off: the entry before its exit") << "office" << "5 12:00" << 5 << "08:00" << "grava 5";
        QTest::newRow("a day off's night: 01:00 typed into the next day off") << "office" << "5 22:00,6 02:00,7 08:00,7 12:00,7 13:00,7 17:00"
                                                                          << 6 << "01:00" << "dia 5";
        // A 24-hour shift's entry typed beside its exit, the row then pairing nearer its schedule.
        QTest::newRow("24x48: the entry typed beside its exit") << "24x48" << "1 07:00" << 0 << "07:00" << "grava 0";
        QTest::newRow("Fechamento 10:00: 17:30 into Tuesday, Monday's too")
            << "office10" << "0 08:00,0 12:00,0 13:00,0 17:30,1 08:00,1 12:00,1 13:00" << 1 << "17:30" << "grava 1";
        // A night worked instead of the day: its entry typed into the day's row is that day's.
        QTest::newRow("office: 22:00 into a Tuesday whose night ended two hours before Wednesday")
            << "office" << "2 06:00,2 08:00,2 12:00,2 13:00,2 17:00" << 1 << "22:00" << "grava 1";
        // A relief thirteen hours late is the shift's exit, not an exit an hour into it.
        QTest::newRow("12x36: 20:00 into a night relieved thirteen hours late") << "12x36" << "0 18:55" << 0 << "20:00"
                                                                                 << "grava 1";
        QTest::newRow("office: 00:30 into a day left at 17:00, back at 17:01")
            << "office" << "0 08:00,0 12:00,0 13:00,0 17:00,0 17:01,1 07:57,1 12:00,1 13:00,1 17:00" << 0 << "00:30"
            << "grava 1";
        // Two lone punches of a day off within a full day are one pair: the row shows the second.
        QTest::newRow("a Saturday off from 18:00: Sunday's 07:00 typed again") << "office" << "5 18:00,6 07:00" << 5 << "07:00"
                                                                              << "repetido 6";
        QTest::newRow("a Saturday off from 18:00: Sunday's 06:00 typed again") << "office" << "5 18:00,6 06:00" << 5 << "06:00"
                                                                              << "repetido 6";
        // Of two dates as near on a day off, the one whose pairs no journey of the schedules is
        // shorter than; then the one that leaves the row's punch as it was read.
        QTest::newRow("a Saturday off showing 18:00: 07:00 is Sunday's exit") << "office" << "5 18:00" << 5 << "07:00"
                                                                             << "grava 6";
        QTest::newRow("a Saturday off showing 18:00: 06:00 is Sunday's exit") << "office" << "5 18:00" << 5 << "06:00"
                                                                             << "grava 6";
        QTest::newRow("a Saturday off showing 18:00: 09:00 is its own") << "office" << "5 18:00" << 5 << "09:00" << "grava 5";
        // A time the row shows already is refused, not stored before the day's journey.
        QTest::newRow("night after a day off showing 22:00 02:00 06:00: 06:00 typed again")
            << "night" << "0 22:00,1 02:00,1 06:00" << 0 << "06:00" << "repetido 1";
        // A 24-hour shift's exit a minute before its entry's time is the exit, not its twin.
        QTest::newRow("24x48 entered 06:59: 06:58 is its exit") << "24x48" << "0 06:59" << 0 << "06:58" << "grava 1";
        // Measured on the rows around, not its own alone: on Wednesday's date 03:00 pairs the row
        // whole (00:30 03:00 22:00 02:00) by taking Tuesday's 00:30 exit, Tuesday left open.
        QTest::newRow("office to nights from Wednesday, Tuesday left at 00:30: 03:00 after 22:00 02:00")
            << "office>night" << "1 08:00,1 12:00,1 13:00,2 00:30,2 22:00,3 02:00" << 2 << "03:00" << "grava 3";
        // A time typed a minute beside a punch of the row is that punch's twin: on its own date,
        // never the next day's.
        QTest::newRow("office Friday 07:59 12:00 13:00 17:00: 07:58 typed beside its entry")
            << "office" << "4 07:59,4 12:00,4 13:00,4 17:00" << 4 << "07:58" << "grava 4";
        QTest::newRow("office Friday the same and a lone 20:00: 07:58 typed beside its entry")
            << "office" << "4 07:59,4 12:00,4 13:00,4 17:00,4 20:00" << 4 << "07:58" << "grava 4";
        QTest::newRow("office Friday: 17:01 typed beside its exit") << "office" << "4 07:59,4 12:00,4 13:00,4 17:00,4 20:00"
                                                                   << 4 << "17:01" << "grava 4";
        QTest::newRow("office Friday 07:58 12:00 13:00, its exit forgotten: 07:59 typed beside its entry")
            << "office" << "4 07:58,4 12:00,4 13:00" << 4 << "07:59" << "grava 4";
        QTest::newRow("24x48 entered 06:59, relieved 06:57, a lone 11:00: 06:58 typed beside its entry")
            << "24x48" << "0 06:59,1 06:57,1 11:00" << 0 << "06:58" << "grava 0";
    }
    void digitado()
    {
        QFETCH(QString, escala);
        QFETCH(QString, pontos);
        QFETCH(int, linha);
        QFETCH(QString, hora);
        QFETCH(QString, esperado);
        QVector<qint64> marcas;
        for (const QString &p : pontos.split(u',', Qt::SkipEmptyParts))
            marcas << MinutoAbsoluto(m_seg.addDays(p.section(u' ', 0, 0).toInt()), *HoraDaJanela(p.section(u' ', 1)));
        std::sort(marcas.begin(), marcas.end());
        const QDate D = m_seg.addDays(linha);
        const TPontoDigitado p = PosicionarPontoDigitado(D, *HoraDaJanela(hora), Datas(escala), marcas);
        const QString r = p.data.isValid() ? QStringLiteral("grava %1").arg(m_seg.daysTo(p.data))
                          : p.repetido     ? QStringLiteral("repetido %1").arg(m_seg.daysTo(p.existente))
                                           : QStringLiteral("dia %1").arg(m_seg.daysTo(p.dia));
        QCOMPARE(r, esperado);
        if (p.data.isValid()) { // and the day shows it
            marcas << MinutoAbsoluto(p.data, *HoraDaJanela(hora));
            std::sort(marcas.begin(), marcas.end());
            const TFaixaDia f = FaixaDoDia(D, Datas(escala), marcas);
            QVERIFY(MinutoAbsoluto(p.data, *HoraDaJanela(hora)) >= f.inicio);
            QVERIFY(MinutoAbsoluto(p.data, *HoraDaJanela(hora)) < f.fim);
        }
    }

    // A punch taken away moves the days DiasMovidosPeloPonto names, which a correction of the grid
    // rebuilds: the day two before its date too (a late exit read again) and the days ahead.
    void diasMovidos_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<QString>("pontos"); // "d hh:mm", d from Monday; the first is taken away
        QTest::addColumn<int>("movido");     // a day, from Monday, that then moves
        QTest::newRow("Friday's exit forgotten: a Sunday punch decides Saturday's 05:00")
            << "office" << "6 02:00,4 08:00,4 12:00,4 13:00,5 05:00,5 14:00" << 4;
    }
    void diasMovidos()
    {
        QFETCH(QString, escala);
        QFETCH(QString, pontos);
        QFETCH(int, movido);
        QVector<qint64> marcas;
        for (const QString &p : pontos.split(u','))
            marcas << MinutoAbsoluto(m_seg.addDays(p.section(u' ', 0, 0).toInt()), *HoraDaJanela(p.section(u' ', 1)));
        const qint64 fora = marcas.first();
        std::sort(marcas.begin(), marcas.end());
        QVector<qint64> sem = marcas;
        sem.removeOne(fora);
        const TLeitorDatasJanela datas = Datas(escala);
        const QDate de = m_seg.addDays(-3), ate = m_seg.addDays(12);
        const TJanelasPeriodo com(de, ate, datas, marcas), semEla(de, ate, datas, sem);
        const auto [primeiro, ultimo] = DiasMovidosPeloPonto(QDate::fromJulianDay(fora / 1440));
        const auto move = [&](const QDate &d) {
            return com.Dia(d).inicio != semEla.Dia(d).inicio || com.Dia(d).fim != semEla.Dia(d).fim;
        };
        QVERIFY(move(m_seg.addDays(movido)));
        for (QDate d = de; d <= ate; d = d.addDays(1))
            QVERIFY2(!move(d) || (d >= primeiro && d <= ultimo), qPrintable(QString::number(m_seg.daysTo(d))));
    }

    // Whatever the schedules and punches, the days of any period follow one another minute for
    // minute, and a day read alone holds what it holds in the period.
    void particao()
    {
        const QStringList nomes = m_horarios.keys();
        QRandomGenerator gerador(67);
        for (int volta = 0; volta < 400; ++volta) {
            const QDate de = m_seg.addDays(gerador.bounded(7));
            QHash<QDate, TDataJanela> sorteio;
            QVector<qint64> marcas; // half the rounds with punches: none to six a day, anywhere in it
            for (QDate d = de.addDays(-4); d <= de.addDays(17); d = d.addDays(1))
                for (int n = volta % 2 ? gerador.bounded(7) : 0; n > 0; --n)
                    marcas << MinutoAbsoluto(d, gerador.bounded(1440));
            std::sort(marcas.begin(), marcas.end());
            marcas.erase(std::unique(marcas.begin(), marcas.end()), marcas.end());
            for (QDate d = de.addDays(-4); d <= de.addDays(16); d = d.addDays(1)) {
                TDataJanela x;
                x.vigente = H(nomes[gerador.bounded(int(nomes.size()))]);
                x.temEscala = gerador.bounded(3) == 0;
                x.folga = x.temEscala && gerador.bounded(2) == 0;
                if (x.temEscala && gerador.bounded(2) == 0)
                    x.daEscala = H(nomes[gerador.bounded(int(nomes.size()))]);
                sorteio.insert(d, x);
            }
            const TLeitorDatasJanela datas = [&](const QDate &d) { return sorteio.value(d); };
            const TJanelasPeriodo periodo(de, de.addDays(14), datas, marcas);
            for (QDate d = de; d <= de.addDays(14); d = d.addDays(1)) {
                const TFaixaDia &f = periodo.Dia(d);
                QVERIFY2(f.inicio <= f.fim, qPrintable(QStringLiteral("%1: %2 %3").arg(d.toString(Qt::ISODate)).arg(f.inicio).arg(f.fim)));
                if (d < de.addDays(14))
                    QCOMPARE(periodo.Dia(d.addDays(1)).inicio, f.fim);
                // Only the punches of four days before it to three after it count.
                QVector<qint64> perto;
                for (const qint64 m : marcas)
                    if (m >= MinutoAbsoluto(d.addDays(-4), 0) && m < MinutoAbsoluto(d.addDays(4), 0))
                        perto << m;
                const TFaixaDia so = FaixaDoDia(d, datas, perto);
                QCOMPARE(so.inicio, f.inicio);
                QCOMPARE(so.fim, f.fim);
            }
        }
    }

    // Lives on random schedules: boundaries anywhere (inside a journey too), 24-hour days, a
    // change of schedule, rotations; each working day punched within half an hour of its
    // scheduled times, some punches forgotten, some read twice, some breaks of a minute or two,
    // some exits late by up to nine hours on days running (up to an hour before the next
    // journey), work on days off. Every run (no two punches more than two hours apart) that comes
    // within an hour of at most one journey lies in one day (its first punch may close the day
    // before's open pair, its late exit); every working day holds its punches within half an hour
    // of its journey where more than two hours part them from the other days' punches and
    // journeys, and one of them typed into its row is stored on its date (one a minute or two beside
    // another, its twin, on its date or refused as there); the plain reading (TBusca::Rapida) is the
    // full search's. Seed 81, and the seeds whose lives once broke the rule: a double press made a
    // one-minute pair (1780393), a typed time stored a day early (403869 .. 712349698), windows that
    // saw a late exit's day after differently parted a day off's run (7), windows left without any
    // reading (8, and 31 and 37 under a first form of the guard after a late exit).
    void vidasAleatorias_data()
    {
        QTest::addColumn<int>("semente");
        QTest::addColumn<bool>("bordas");
        for (const int s : {81, 1780393, 403869, 435545, 77429315, 2094580, 433604164, 712349698, 7, 8, 31, 37})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s << false;
        // Nearer the rule's edges: breaks of up to three minutes, 36-hour shifts, lone punches on days off.
        for (const int s : {81, 5, 11})
            QTest::newRow(qPrintable(QStringLiteral("seed %1, edges").arg(s))) << s << true;
    }
    void vidasAleatorias()
    {
        QFETCH(int, semente);
        QFETCH(bool, bordas);
        const auto hhmm = [](qint64 m) {
            m = (m % 1440 + 1440) % 1440;
            return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        };
        QRandomGenerator g(qEnvironmentVariableIntValue("SEMENTE") ? qEnvironmentVariableIntValue("SEMENTE") : semente);
        int dias = 0, verificados = 0, corridas = 0, digitados = 0, gemeosDigitados = 0;
        const int voltas = qEnvironmentVariableIntValue("VOLTAS") ? qEnvironmentVariableIntValue("VOLTAS") : 300;
        for (int volta = 0; volta < voltas; ++volta) {
            std::array<THorario, 3> hs;
            for (THorario &h : hs)
                for (THorarioTipoDia &x : h.dias) {
                    x.horabasedia = hhmm(g.bounded(1440));
                    if (g.bounded(10) < 3)
                        continue;
                    x.trabalha = true;
                    int t = g.bounded(1440);
                    if (g.bounded(10) == 0) { // 24 hours
                        x.ent[0] = x.sai[0] = hhmm(t);
                        // 36 hours, on with no break; entered before noon, as no day holds
                        // a journey past its date's second midnight.
                        if (bordas && t < 720 && g.bounded(2) == 0) {
                            x.ent[1] = hhmm(t);
                            x.sai[1] = hhmm(t + 720);
                        }
                        continue;
                    }
                    for (int p = 0, pares = 1 + g.bounded(2); p < pares; ++p) {
                        x.ent[p] = hhmm(t);
                        t += 120 + g.bounded(241);
                        x.sai[p] = hhmm(t);
                        t += 30 + g.bounded(91);
                    }
                }
            const QDate de = m_seg.addDays(g.bounded(7)), ate = de.addDays(13);
            const int modo = g.bounded(3), troca = g.bounded(14), ciclo = 2 + g.bounded(2);
            const TLeitorDatasJanela datas = [&](const QDate &d) {
                TDataJanela x;
                x.vigente = &hs[modo == 1 && de.daysTo(d) >= troca ? 1 : 0];
                if (modo == 2) { // a rotation: one day in ciclo worked on its own schedule
                    x.temEscala = true;
                    x.folga = (de.daysTo(d) % ciclo + ciclo) % ciclo != 0;
                    x.daEscala = x.folga ? nullptr : &hs[2];
                }
                return x;
            };
            // The journeys, then the life.
            const QDate d1 = de.addDays(-5), d2 = ate.addDays(5);
            const TJanelasPeriodo horarios(d1, d2, datas);
            struct TPonto
            {
                qint64 m;
                QDate dia;
                bool proprio; // within half an hour of its journey
            };
            QVector<TPonto> vida;
            QHash<QDate, std::pair<qint64, qint64>> jornada;
            for (QDate d = d1; d <= d2; d = d.addDays(1))
                if (const TFaixaDia &f = horarios.Dia(d); f.jornada)
                    jornada.insert(d, {f.entrada, f.saida});
            for (QDate d = d1; d <= d2; d = d.addDays(1)) {
                const TFaixaDia &f = horarios.Dia(d);
                if (!f.jornada)
                    continue;
                qint64 antes = std::numeric_limits<qint64>::min();
                for (int k = 0; k < f.quantosTempos; ++k) {
                    // An exit more than two minutes after its entry: closer it is the entry pressed twice.
                    qint64 m = std::max(f.tempos[k] + g.bounded(61) - 30, antes + (f.tempoEntrada[k] ? 1 : 3));
                    if (k > 0 && f.tempoEntrada[k] && g.bounded(8) == 0)
                        m = antes + 1 + g.bounded(bordas ? 3 : 2); // back from a break of a minute or two (or three)
                    antes = m;
                    // A 36-hour duty runs on through its break of no time, unpunched.
                    if ((k + 1 < f.quantosTempos && f.tempos[k + 1] == f.tempos[k]) || (k > 0 && f.tempos[k - 1] == f.tempos[k]))
                        continue;
                    if (g.bounded(12) == 0)
                        continue; // forgotten
                    bool proprio = true;
                    if (k == f.quantosTempos - 1 && g.bounded(5) == 0) { // a late exit
                        const qint64 tarde = f.saida + 31 + g.bounded(9 * 60 - 30);
                        bool cabe = true;
                        for (auto it = jornada.cbegin(); it != jornada.cend(); ++it)
                            cabe = cabe && (it.key() <= d || tarde < it->first - 60);
                        if (cabe) {
                            m = tarde;
                            proprio = false;
                        }
                    }
                    vida.append({m, d, proprio});
                    if (g.bounded(15) == 0) { // read twice
                        m += 1 + g.bounded(2);
                        vida.append({m, d, proprio});
                    }
                    antes = m;
                }
            }
            // Work on days off: a pair or two from anywhere in the day, its exit sometimes forgotten.
            for (QDate d = d1; d <= d2; d = d.addDays(1)) {
                if (horarios.Dia(d).jornada)
                    continue;
                if (bordas && g.bounded(3) == 0) { // a lone punch, the exit forgotten
                    vida.append({MinutoAbsoluto(d, g.bounded(1440)), d, false});
                    continue;
                }
                if (g.bounded(4) != 0)
                    continue;
                qint64 m = MinutoAbsoluto(d, g.bounded(1440));
                for (int p = 0, pares = 1 + g.bounded(2); p < pares; ++p) {
                    vida.append({m, d, false});
                    m += 60 + g.bounded(241);
                    if (g.bounded(6) != 0)
                        vida.append({m, d, false});
                    m += 30 + g.bounded(61);
                }
            }
            std::sort(vida.begin(), vida.end(), [](const TPonto &a, const TPonto &b) { return a.m < b.m; });
            vida.erase(std::unique(vida.begin(), vida.end(), [](const TPonto &a, const TPonto &b) { return a.m == b.m; }),
                       vida.end());
            QVector<qint64> marcas;
            for (const TPonto &p : vida)
                marcas << p.m;
            const TJanelasPeriodo periodo(de, ate, datas, marcas);
            // The plain reading is the full search's.
            const TJanelasPeriodo completa(de, ate, datas, marcas, TBusca::Completa);
            for (QDate d = de; d <= ate; d = d.addDays(1)) {
                const TFaixaDia &a = periodo.Dia(d), &b = completa.Dia(d);
                QVERIFY2(a.inicio == b.inicio && a.fim == b.fim && a.repetidos == b.repetidos,
                         qPrintable(QStringLiteral("round %1, day %2: the plain reading differs").arg(volta).arg(de.daysTo(d))));
            }
            const auto diaDe = [&](qint64 m) {
                for (QDate d = de; d <= ate; d = d.addDays(1))
                    if (m >= periodo.Dia(d).inicio && m < periodo.Dia(d).fim)
                        return d;
                return QDate();
            };
            const auto texto = [&](const QDate &d) {
                QStringList r;
                for (const TPonto &p : vida)
                    r << QStringLiteral("%1%2>%5 %3/%4").arg(de.daysTo(p.dia)).arg(p.proprio ? "" : "*").arg(de.daysTo(QDate::fromJulianDay(p.m / 1440))).arg(hhmm(p.m)).arg(diaDe(p.m).isValid() ? de.daysTo(diaDe(p.m)) : 99);
                QStringList js;
                for (QDate x = d1; x <= d2; x = x.addDays(1))
                    if (jornada.contains(x))
                        js << QStringLiteral("%1:%2/%3-%4/%5").arg(de.daysTo(x)).arg(de.daysTo(QDate::fromJulianDay(jornada[x].first / 1440))).arg(hhmm(jornada[x].first)).arg(de.daysTo(QDate::fromJulianDay(jornada[x].second / 1440))).arg(hhmm(jornada[x].second));
                return QStringLiteral("round %1, day %2: %3\n journeys %4").arg(volta).arg(de.daysTo(d)).arg(r.join(u',')).arg(js.join(u' '));
            };
            // Each working day's own punches, where a rest parts them from the rest of the life.
            for (QDate d = de; d <= ate; d = d.addDays(1)) {
                if (!jornada.contains(d))
                    continue;
                ++dias;
                // The day's span: its journey and its punches.
                qint64 primeiro = jornada[d].first - 30, ultimo = jornada[d].second + 30;
                for (const TPonto &p : vida)
                    if (p.dia == d)
                        primeiro = std::min(primeiro, p.m), ultimo = std::max(ultimo, p.m);
                bool descanso = true;
                for (const TPonto &p : vida)
                    if (p.dia != d && p.m > primeiro - 120 - 1 && p.m < ultimo + 120 + 1)
                        descanso = false;
                for (auto it = jornada.cbegin(); it != jornada.cend(); ++it)
                    if (it.key() != d && it->first - 30 < ultimo + 120 + 1 && it->second + 30 > primeiro - 120 - 1)
                        descanso = false;
                if (!descanso)
                    continue;
                ++verificados;
                QVector<qint64> proprios, gemeos; // those not read twice, those a minute or two beside another
                for (qsizetype i = 0; i < vida.size(); ++i)
                    if (const TPonto &p = vida[i]; p.dia == d && p.proprio) {
                        QVERIFY2(diaDe(p.m) == d, qPrintable(texto(d)));
                        if ((i == 0 || p.m - vida[i - 1].m > 2) && (i + 1 == vida.size() || vida[i + 1].m - p.m > 2))
                            proprios << p.m;
                        else
                            gemeos << p.m;
                    }
                // One of them typed into the day's row, the others punched: stored on its date. Not
                // read: a row left empty by it (a 24-hour shift's time is its entry or its exit), a row
                // holding another day's punch, a date beyond the day after, one of a punch read twice,
                // a row within a full day of another day's late exit or work off its journey (which a
                // time typed alone may pair with across the rest).
                bool alheio = false;
                for (const TPonto &p : vida)
                    alheio = alheio || (p.dia != d && diaDe(p.m) == d)
                             || (p.dia != d && !p.proprio && p.m > primeiro - 1440 && p.m < ultimo + 1440);
                const qint64 m = proprios.value(g.bounded(int(proprios.size())));
                if (proprios.size() < 2 || alheio || m / 1440 > d.addDays(1).toJulianDay())
                    continue;
                QVector<qint64> sem = marcas;
                sem.removeOne(m);
                const TPontoDigitado t = PosicionarPontoDigitado(d, static_cast<int>(m % 1440), datas, sem);
                const auto quando = [&](qint64 x) {
                    return QStringLiteral("%1/%2").arg(de.daysTo(QDate::fromJulianDay(x / 1440))).arg(hhmm(x));
                };
                const auto perto = [&] { // the life and journeys of the days around
                    QStringList r;
                    for (const TPonto &p : vida)
                        if (std::abs(p.dia.daysTo(d)) <= 1 || std::abs(QDate::fromJulianDay(p.m / 1440).daysTo(d)) <= 1)
                            r << QStringLiteral("%1%2>%3 %4").arg(de.daysTo(p.dia)).arg(p.proprio ? "" : "*")
                                     .arg(de.daysTo(diaDe(p.m))).arg(quando(p.m));
                    for (QDate x = d.addDays(-1); x <= d.addDays(1); x = x.addDays(1))
                        if (jornada.contains(x))
                            r << QStringLiteral("journey %1: %2-%3").arg(de.daysTo(x)).arg(quando(jornada[x].first), quando(jornada[x].second));
                    return r.join(u' ');
                };
                QVERIFY2(t.data == QDate::fromJulianDay(m / 1440),
                         qPrintable(QStringLiteral("round %1, %2 typed into row %3: stored on %4 (day %5%6); %7")
                                        .arg(volta).arg(quando(m)).arg(de.daysTo(d))
                                        .arg(t.data.isValid() ? de.daysTo(t.data) : 99).arg(t.dia.isValid() ? de.daysTo(t.dia) : 99)
                                        .arg(t.repetido ? ", already there" : "", perto())));
                ++digitados;
                // One of its twins typed likewise: stored on its date or refused as there, never on
                // another date (chosen apart from the generator, which makes the lives).
                if (const qint64 x = gemeos.value(volta % std::max<qsizetype>(gemeos.size(), 1)); !gemeos.isEmpty()
                                                                                               && x / 1440 <= d.addDays(1).toJulianDay()) {
                    QVector<qint64> semGemeo = marcas;
                    semGemeo.removeOne(x);
                    const TPontoDigitado u = PosicionarPontoDigitado(d, static_cast<int>(x % 1440), datas, semGemeo);
                    QVERIFY2(u.data == QDate::fromJulianDay(x / 1440) || (!u.data.isValid() && u.repetido),
                             qPrintable(QStringLiteral("round %1, the twin %2 typed into row %3: %4 (day %5); %6")
                                            .arg(volta).arg(quando(x)).arg(de.daysTo(d))
                                            .arg(u.data.isValid() ? QStringLiteral("stored on %1").arg(de.daysTo(u.data))
                                                                  : QStringLiteral("refused"))
                                            .arg(u.dia.isValid() ? de.daysTo(u.dia) : 99).arg(perto())));
                    ++gemeosDigitados;
                }
            }
            // A punch taken away (or added: the other way round) moves no day beyond those
            // DiasMovidosPeloPonto names, which a correction of the grid rebuilds.
            if (!vida.isEmpty()) {
                const qint64 fora = vida[g.bounded(int(vida.size()))].m;
                const auto [primeiro, ultimo] = DiasMovidosPeloPonto(QDate::fromJulianDay(fora / 1440));
                QVector<qint64> sem = marcas;
                sem.removeOne(fora);
                const TJanelasPeriodo semEla(de, ate, datas, sem);
                for (QDate d = de; d <= ate; d = d.addDays(1))
                    if (d < primeiro || d > ultimo)
                        QVERIFY2(semEla.Dia(d).inicio == periodo.Dia(d).inicio && semEla.Dia(d).fim == periodo.Dia(d).fim
                                     && semEla.Dia(d).repetidos == periodo.Dia(d).repetidos,
                                 qPrintable(QStringLiteral("%1 taken away moves day %2: ").arg(hhmm(fora)).arg(de.daysTo(d))
                                            + texto(d)));
            }
            // The days follow one another, each read alone or in a period cut anywhere as in the
            // whole period.
            const QDate corte = de.addDays(1 + g.bounded(13));
            const TJanelasPeriodo antes(de, corte.addDays(-1), datas, marcas), depois(corte, ate, datas, marcas);
            for (QDate d = de; d <= ate; d = d.addDays(1)) {
                const TFaixaDia &f = periodo.Dia(d);
                QVERIFY(f.inicio <= f.fim);
                if (d < ate)
                    QCOMPARE(periodo.Dia(d.addDays(1)).inicio, f.fim);
                const TFaixaDia so = FaixaDoDia(d, datas, marcas);
                const TFaixaDia &cortado = d < corte ? antes.Dia(d) : depois.Dia(d);
                QVERIFY2(so.inicio == f.inicio && so.fim == f.fim && cortado.inicio == f.inicio && cortado.fim == f.fim,
                         qPrintable(texto(d)));
            }
            // Every run near at most one journey in one day.
            for (qsizetype i = 0; i < vida.size();) {
                qsizetype j = i;
                while (j + 1 < vida.size() && vida[j + 1].m - vida[j].m <= 120)
                    ++j;
                // Near at most one journey, which more than two hours part from every other.
                int perto = 0;
                qint64 de = vida[i].m, ate = vida[j].m;
                QSet<QDate> pertos;
                for (auto it = jornada.cbegin(); it != jornada.cend(); ++it)
                    if (vida[i].m <= it->second + 60 && vida[j].m >= it->first - 60) {
                        ++perto;
                        pertos.insert(it.key());
                        de = std::min(de, it->first), ate = std::max(ate, it->second);
                    }
                for (auto it = jornada.cbegin(); it != jornada.cend(); ++it)
                    perto += !pertos.contains(it.key()) && it->second + 120 >= de && it->first - 120 <= ate;
                // Its first punch (read twice or not) may be the late exit of the day before's open pair.
                qsizetype k0 = i;
                {
                    qsizetype k = i + 1;
                    while (k <= j && vida[k].m - vida[k - 1].m <= 2)
                        ++k;
                    if (k <= j && diaDe(vida[i].m) < diaDe(vida[k].m))
                        k0 = k;
                }
                // Days that overlap put one day's punches among another's: no division holds them.
                bool cruzados = false;
                for (qsizetype k = i + 1; k <= j; ++k)
                    cruzados = cruzados || vida[k].dia < vida[k - 1].dia;
                const QDate dia = diaDe(vida[k0].m);
                if (perto <= 1 && !cruzados && dia.isValid() && diaDe(vida[j].m).isValid()) {
                    ++corridas;
                    for (qsizetype k = k0; k <= j; ++k)
                        QVERIFY2(diaDe(vida[k].m) == dia, qPrintable(texto(dia)));
                }
                i = j + 1;
            }
        }
        qInfo("%d working days, %d parted by rests checked (%d with a punch typed, %d with a twin typed); %d runs checked",
              dias, verificados, digitados, gemeosDigitados, corridas);
        QVERIFY(verificados > dias / 2);
    }

    // The working lives of vidastrabalho.h (the week of Monday 26/02/2024, whose Thursday ends
    // February): every punch in the day a clerk gives it, in the whole period, in each day read
    // alone and in the period cut after any day, also beside each of its neighbours (Vizinho),
    // where every punch typed into its row is stored on its date (a twin there, or refused as there
    // when the row shows its time as another twin); each punch typed into its row (the
    // others punched) stored on its own date; each day's punches typed into its row in turn, in the
    // order of the hours and as "Inserir Múltiplos Dias" reads a day's row (entries first); a punch
    // typed into a row beside its own refused or shown there.
    void vidasDeTrabalho_data() { LinhasDasVidas(); }
    void vidasDeTrabalho()
    {
        QFETCH(int, vida);
        const TVidaTrabalho &v = VidasDeTrabalho()[vida];
        const QDate seg = SegundaDasVidas(), de = seg.addDays(-1), ate = seg.addDays(13);
        const TEscalaVida escala{QString::fromUtf8(v.horario)};
        QHash<QString, THorario> hs;
        for (auto it = HorariosDasVidas().cbegin(); it != HorariosDasVidas().cend(); ++it)
            hs.insert(it.key(), ComoHorario(it.value()));
        const auto horario = [&](const QString &nome) -> const THorario * {
            const auto it = hs.constFind(nome);
            return it == hs.cend() ? nullptr : &*it;
        };
        const TLeitorDatasJanela datas = [&](const QDate &d) {
            const int k = static_cast<int>(seg.daysTo(d));
            TDataJanela x;
            x.vigente = horario(escala.vigente(k));
            if (const std::optional<bool> t = escala.trabalhaNaEscala(k); t && k >= -7 && k <= 13) {
                x.temEscala = true;
                x.folga = !*t;
                x.daEscala = *t ? horario(escala.escala->horario) : nullptr;
            }
            return x;
        };
        QVector<TPontoVida> pontos = PontosDaVida(QString::fromUtf8(v.dias));
        for (const TPontoVida &p : std::as_const(pontos))
            QVERIFY(p.minuto >= 0);
        const auto momento = [&](const TPontoVida &p) { return MinutoAbsoluto(seg.addDays(p.data), p.minuto); };
        const auto hhmm = [](qint64 m) { return MinutosParaTexto(static_cast<int>(m % 1440)); };
        // The clerk's days as "d=punches", a punch of another date marked "<" or ">".
        const auto texto = [&](const QVector<std::pair<int, qint64>> &ms) {
            QMap<int, QStringList> r;
            for (const auto &[dia, m] : ms) {
                const qint64 data = seg.addDays(dia).toJulianDay();
                r[dia] << QString(m / 1440 > data ? ">" : m / 1440 < data ? "<" : "") + hhmm(m);
            }
            QStringList t;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                t << QStringLiteral("%1=%2").arg(it.key()).arg(it->join(u' '));
            return t.join(u';');
        };
        // The day each punch is in, in the period from a to b.
        const auto dividir = [&](const QVector<qint64> &ms, const QDate &a, const QDate &b) {
            const TJanelasPeriodo p(a, b, datas, ms);
            QVector<std::pair<int, qint64>> r;
            for (const qint64 m : ms) {
                int dia = 99;
                for (QDate d = a; d <= b; d = d.addDays(1))
                    if (m >= p.Dia(d).inicio && m < p.Dia(d).fim)
                        dia = static_cast<int>(seg.daysTo(d));
                r.append({dia, m});
            }
            return r;
        };
        const auto ordenar = [](QVector<std::pair<int, qint64>> ms) {
            std::sort(ms.begin(), ms.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
            return ms;
        };
        QVector<std::pair<int, qint64>> esperado; // a day before the period's first: none of its days
        for (const TPontoVida &p : std::as_const(pontos))
            esperado.append({p.dia < -1 ? 99 : p.dia, momento(p)});
        esperado = ordenar(esperado);
        QVector<qint64> marcas;
        for (const auto &x : std::as_const(esperado))
            marcas << x.second;
        QStringList falhas;
        const QVector<std::pair<int, qint64>> dias = dividir(marcas, de, ate);
        int certos = 0;
        for (qsizetype i = 0; i < dias.size(); ++i)
            certos += dias[i].first == esperado[i].first;
        if (certos != dias.size())
            falhas << QStringLiteral("days: %1").arg(texto(dias));
        // The punches read twice are the clerk's, and the plain reading is the full search's.
        {
            QVector<qint64> repetidos, lidos;
            for (const TPontoVida &p : std::as_const(pontos))
                if (p.repetido && p.dia >= -1)
                    repetidos << momento(p);
            std::sort(repetidos.begin(), repetidos.end());
            const TJanelasPeriodo periodo(de, ate, datas, marcas), completa(de, ate, datas, marcas, TBusca::Completa);
            for (QDate d = de; d <= ate; d = d.addDays(1)) {
                lidos << periodo.Dia(d).repetidos;
                if (periodo.Dia(d).inicio != completa.Dia(d).inicio || periodo.Dia(d).repetidos != completa.Dia(d).repetidos)
                    falhas << QStringLiteral("day %1: the plain reading differs").arg(seg.daysTo(d));
            }
            if (lidos != repetidos) {
                QStringList t;
                for (const qint64 m : std::as_const(lidos))
                    t << hhmm(m);
                falhas << QStringLiteral("read twice: %1").arg(t.join(u' '));
            }
        }
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            const TJanelasPeriodo periodo(de, ate, datas, marcas);
            const TFaixaDia so = FaixaDoDia(d, datas, marcas);
            if (so.inicio != periodo.Dia(d).inicio || so.fim != periodo.Dia(d).fim)
                falhas << QStringLiteral("day %1 alone differs").arg(seg.daysTo(d));
            if (d == de)
                continue;
            QVector<std::pair<int, qint64>> cortado = dividir(marcas, de, d.addDays(-1));
            const QVector<std::pair<int, qint64>> depois = dividir(marcas, d, ate);
            for (qsizetype i = 0; i < cortado.size(); ++i)
                cortado[i].first = std::min(cortado[i].first, depois[i].first);
            if (cortado != dias)
                falhas << QStringLiteral("cut before %1 differs").arg(seg.daysTo(d));
        }
        // The neighbours: the next working day after the life's last, at its scheduled times.
        const TJanelasPeriodo horarios(de, ate, datas);
        QDate proximo;
        int ultimo = -1;
        for (const auto &x : std::as_const(esperado))
            if (x.first != 99)
                ultimo = std::max(ultimo, x.first);
        for (QDate d = seg.addDays(ultimo + 1); !proximo.isValid() && d < ate; d = d.addDays(1))
            if (horarios.Dia(d).jornada)
                proximo = d;
        for (int vizinho = 0; vizinho < int(kVizinhos.size()) && proximo.isValid(); ++vizinho) {
            QVector<std::pair<int, qint64>> com = esperado;
            for (const qint64 m : Vizinho(horarios.Dia(proximo), vizinho))
                com.append({static_cast<int>(seg.daysTo(proximo)), m});
            com = ordenar(com);
            QVector<qint64> ms;
            for (const auto &x : std::as_const(com))
                ms << x.second;
            if (dividir(ms, de, ate) != com)
                falhas << QStringLiteral("with the next working day %1: %2")
                              .arg(QLatin1String(kVizinhos[vizinho]), texto(dividir(ms, de, ate)));
            // Each punch, the life's and the neighbour's, typed into its row among the others; one
            // a minute or two beside another (a twin) stored on its date too or refused as already
            // there (the row may show its time as another twin), never stored on another date.
            for (qsizetype i = 0; i < com.size(); ++i) {
                const auto &[dia, m] = com[i];
                if (dia == 99)
                    continue;
                const bool gemeo = (i > 0 && m - com[i - 1].second <= 2) || (i + 1 < com.size() && com[i + 1].second - m <= 2);
                QVector<qint64> sem = ms;
                sem.removeOne(m);
                const TPontoDigitado r = PosicionarPontoDigitado(seg.addDays(dia), static_cast<int>(m % 1440), datas, sem);
                m_vidas.gemeos += gemeo;
                m_vidas.gemeosGravados += gemeo && r.data == QDate::fromJulianDay(m / 1440);
                if (r.data != QDate::fromJulianDay(m / 1440) && !(gemeo && r.repetido))
                    falhas << QStringLiteral("with the next working day %1, %2 typed into row %3: %4")
                                  .arg(QLatin1String(kVizinhos[vizinho]), hhmm(m))
                                  .arg(dia)
                                  .arg(r.data.isValid() ? QStringLiteral("stored on %1").arg(seg.daysTo(r.data))
                                       : r.repetido     ? QStringLiteral("refused, already on %1").arg(seg.daysTo(r.existente))
                                                        : QStringLiteral("refused, day %1").arg(seg.daysTo(r.dia)));
            }
        }
        // Typed, into its own row and into the rows beside.
        int digitados = 0, digitadosCertos = 0;
        const auto digitar = [&](QVector<qint64> &ms, int linha, qint64 m) {
            const TPontoDigitado r = PosicionarPontoDigitado(seg.addDays(linha), static_cast<int>(m % 1440), datas, ms);
            if (r.data.isValid()) {
                const qint64 x = MinutoAbsoluto(r.data, static_cast<int>(m % 1440));
                ms.insert(std::lower_bound(ms.begin(), ms.end(), x), x);
            }
            const bool certo = r.data == QDate::fromJulianDay(m / 1440);
            ++digitados;
            digitadosCertos += certo;
            if (!certo)
                return r.data.isValid() ? QStringLiteral("stored on %1").arg(seg.daysTo(r.data))
                       : r.repetido     ? QStringLiteral("refused, already on %1").arg(seg.daysTo(r.existente))
                                        : QStringLiteral("refused, day %1").arg(seg.daysTo(r.dia));
            return QString();
        };
        for (const auto &[dia, m] : std::as_const(esperado)) {
            if (dia == 99)
                continue;
            QVector<qint64> sem = marcas;
            sem.removeOne(m);
            QVector<qint64> ms = sem;
            if (const QString r = digitar(ms, dia, m); !r.isEmpty())
                falhas << QStringLiteral("%1 typed into row %2: %3").arg(hhmm(m)).arg(dia).arg(r);
            for (const int linha : {dia - 1, dia + 1}) {
                if (linha < -1)
                    continue;
                ms = sem;
                const TPontoDigitado o = PosicionarPontoDigitado(seg.addDays(linha), static_cast<int>(m % 1440), datas, ms);
                ++m_vidas.vizinhos;
                if (!o.data.isValid())
                    continue;
                ++m_vidas.vizinhosGravados;
                const qint64 x = MinutoAbsoluto(o.data, static_cast<int>(m % 1440));
                ms.insert(std::lower_bound(ms.begin(), ms.end(), x), x);
                QVector<std::pair<int, qint64>> depois = dividir(ms, de, ate);
                const auto onde = std::find_if(depois.cbegin(), depois.cend(), [&](const auto &y) { return y.second == x; });
                if (onde->first != linha)
                    falhas << QStringLiteral("%1 typed into row %2 shows on %3").arg(hhmm(m)).arg(linha).arg(onde->first);
                depois.erase(onde);
                m_vidas.vizinhosMovem += depois != dividir(sem, de, ate);
            }
        }
        // A whole day typed into its row, in order and, four at most, entries first (as "Inserir
        // Múltiplos Dias" reads a day's row).
        QMap<int, QVector<qint64>> porDia;
        for (const auto &[dia, m] : std::as_const(esperado))
            porDia[dia] << m;
        porDia.remove(99);
        for (auto it = porDia.cbegin(); it != porDia.cend() && v.emOrdem; ++it) {
            QVector<qint64> entradasPrimeiro;
            for (int par = 0; par < 2 && it->size() <= 4; ++par)
                for (qsizetype k = par; k < it->size(); k += 2)
                    entradasPrimeiro << it->at(k);
            for (const bool primeiroEntradas : {false, true}) {
                QVector<qint64> ms = marcas;
                for (const qint64 m : *it)
                    ms.removeOne(m);
                for (const qint64 m : primeiroEntradas ? entradasPrimeiro : *it)
                    if (const QString r = digitar(ms, it.key(), m); !r.isEmpty())
                        falhas << QStringLiteral("day %1 typed%2: %3 %4")
                                      .arg(it.key())
                                      .arg(primeiroEntradas ? " entries first" : "", hhmm(m), r);
            }
        }
        m_vidas.vidas++;
        m_vidas.pontos += esperado.size();
        m_vidas.certos += certos;
        m_vidas.digitados += digitados;
        m_vidas.digitadosCertos += digitadosCertos;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
    void cleanupTestCase()
    {
        if (m_vidas.vidas)
            qInfo("working lives: %d; punches in the clerk's day %d of %d; typed times stored on their date %d of %d; "
                  "typed into a row beside: %d, of them %d stored there (%d moving another punch), the rest refused; "
                  "twins typed beside a neighbour: %d, of them %d stored on their date, the rest refused as there",
                  m_vidas.vidas, m_vidas.certos, m_vidas.pontos, m_vidas.digitadosCertos, m_vidas.digitados, m_vidas.vizinhos,
                  m_vidas.vizinhosGravados, m_vidas.vizinhosMovem, m_vidas.gemeos, m_vidas.gemeosGravados);
    }

    // The lines about what a schedule lacks: a day without a boundary is read with the usual
    // 23:59 (its punches are in it), a working day without a first entry takes the usual window.
    // A boundary that is no time stops the days that read it; to the others that day bounds
    // nothing.
    void avisosEErros()
    {
        THorario h = Horario({"08:00", "12:00", "13:00", "17:00"}, "23:59");
        h.dias[DiaQuarta].ent[0].clear();
        h.dias[DiaQuinta].horabasedia.clear();
        const auto datas = [&](const QDate &) { return TDataJanela{&h, false, nullptr, false}; };
        const QDate qua = m_seg.addDays(2), qui = m_seg.addDays(3);
        const TFaixaDia quarta = FaixaDoDia(qua, datas);
        QCOMPARE(quarta.avisos, QStringList({"quinta sem Hora de Fechamento Cadastrada!",
                                             "quarta sem Hora de Entrada 1 Cadastrada!"}));
        QVERIFY(quarta.temHorario);
        QCOMPARE(Texto(qua, quarta.propria.inicio()) + " " + Texto(qua, quarta.propria.fim()), QString("0 00:04 1 00:04"));
        const TFaixaDia quinta = FaixaDoDia(qui, datas);
        QCOMPARE(quinta.avisos, QStringList({"quinta sem Hora de Fechamento Cadastrada!"}));
        QVERIFY(quinta.temHorario);
        QCOMPARE(Texto(qui, quinta.inicio) + " " + Texto(qui, quinta.fim), QString("0 00:05 1 00:05"));

        h.dias[DiaQuinta].horabasedia = QStringLiteral("25:00");
        const TJanelasPeriodo periodo(m_seg, m_seg.addDays(6), datas);
        QVERIFY_THROWS_EXCEPTION(ErroConversao, periodo.Dia(qua));
        QVERIFY_THROWS_EXCEPTION(ErroConversao, periodo.Dia(qui));
        QCOMPARE(Texto(qui, periodo.Dia(qui.addDays(1)).inicio), QString("1 00:05"));
        QCOMPARE(Texto(qua, periodo.Dia(qua.addDays(-1)).fim), QString("0 00:05"));
    }

    // A day holds its first minute and not the next day's.
    void pontosDaJanela()
    {
        const QDate D = m_seg.addDays(1), N = D.addDays(1);
        const auto ponto = [](const QDate &d, const char *h) {
            TPontoMarcado p;
            p.datamarcacao = d;
            p.minuto = *HoraDaJanela(QString::fromLatin1(h));
            return p;
        };
        const QVector<TPontoMarcado> todos{ponto(D, "00:04"), ponto(D, "00:05"), ponto(D, "08:00"), ponto(N, "00:04"),
                                           ponto(N, "00:05")};
        const TLeitorDatasJanela datas = Datas(QStringLiteral("office"));
        const auto horas = [&](const QDate &d) {
            QStringList r;
            for (const TPontoMarcado &p : PontosDaJanela(todos, FaixaDoDia(d, datas)))
                r << QStringLiteral("%1 %2").arg(D.daysTo(p.datamarcacao)).arg(p.minuto);
            return r.join(u',');
        };
        QCOMPARE(horas(D), QString("0 5,0 480,1 4"));
        QCOMPARE(horas(N), QString("1 5"));
    }

    void horaDaJanela()
    {
        QCOMPARE(HoraDaJanela(" 23: 59 "), std::optional<int>(23 * 60 + 59));
        QVERIFY(!HoraDaJanela("  :  ").has_value());
        QVERIFY(!HoraDaJanela("8:00").has_value());
        QVERIFY_THROWS_EXCEPTION(ErroConversao, HoraDaJanela("25:00"));
    }

    void diaSemana()
    {
        const QDate sabado(2026, 3, 14), terca(2026, 3, 10), domingo(2026, 3, 15);
        QCOMPARE(DiaSemana(sabado, "T"), QString("sabado"));
        QCOMPARE(DiaSemana(terca, "M"), QString("Terça"));
        QCOMPARE(DiaSemana(sabado, "M"), QString("Sabado"));
        QCOMPARE(DiaSemana(domingo, "S"), QString("Dom"));
        QCOMPARE(DiaSemana(terca, "T").left(3), QString("ter"));
    }

    void vigencia_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("horario");
        QTest::addColumn<int>("parametros");
        QTest::newRow("before every period: own") << QDate(2025, 12, 31) << 99 << 98;
        QTest::newRow("closed period") << QDate(2026, 1, 15) << 1 << 11;
        QTest::newRow("overlap: the later start") << QDate(2026, 2, 10) << 2 << 12;
        QTest::newRow("NULL parameter set falls back") << QDate(2026, 3, 10) << 3 << 98;
        QTest::newRow("open period") << QDate(2030, 1, 1) << 3 << 98;
        QTest::newRow("period with 0: own, not the older period") << QDate(2026, 2, 25) << 99 << 12;
    }
    void vigencia()
    {
        QFETCH(QDate, data);
        QFETCH(int, horario);
        QFETCH(int, parametros);
        const QVector<TVigencia> v{
            {QDate(2026, 1, 1), QDate(2026, 2, 28), 1, 11},
            {QDate(2026, 2, 1), QDate(2026, 2, 20), 2, 12},
            {QDate(2026, 2, 21), QDate(2026, 2, 28), 0, 12},
            {QDate(2026, 3, 1), QDate(), 3, 0},
        };
        QCOMPARE(VigenteEm(v, data, 99, TCampoVigencia::Horario), horario);
        QCOMPARE(VigenteEm(v, data, 98, TCampoVigencia::Parametros), parametros);
    }

    void decisao_data()
    {
        QTest::addColumn<bool>("temRegistros");
        QTest::addColumn<QString>("quemchamou");
        QTest::addColumn<bool>("naoPerguntar");
        QTest::addColumn<bool>("recalcular");
        QTest::addColumn<int>("esperado");
        const int R = int(TDecisaoRecalculo::Recalcular), P = int(TDecisaoRecalculo::Perguntar),
                  M = int(TDecisaoRecalculo::Manter);
        QTest::newRow("empty period, other caller") << false << "Espelho" << false << false << R;
        QTest::newRow("empty period, no question") << false << "" << false << false << R;
        QTest::newRow("window, settings say rebuild") << true << "" << true << false << R;
        QTest::newRow("window asks") << true << "" << false << true << P;
        QTest::newRow("window, no rebuild wanted") << true << "" << false << false << M;
        QTest::newRow("report") << true << "Relatorio" << false << false << R;
        QTest::newRow("other caller") << true << "Espelho" << true << true << M;
    }
    void decisao()
    {
        QFETCH(bool, temRegistros);
        QFETCH(QString, quemchamou);
        QFETCH(bool, naoPerguntar);
        QFETCH(bool, recalcular);
        QFETCH(int, esperado);
        QCOMPARE(int(DecidirRecalculo(temRegistros, quemchamou, naoPerguntar, recalcular)), esperado);
    }
};

QTEST_APPLESS_MAIN(TstDiaPonto)
#include "tst_diaponto.moc"
