#include "timekeeping/ponto/diaponto.h"

#include <QRandomGenerator>
#include <QtTest>

// The plain rules of the day records: a work day's window and the minutes each day holds,
// weekday names, the schedule in force and when a period is rebuilt.
class TstDiaPonto : public QObject
{
    Q_OBJECT

    const QDate m_seg{2026, 3, 9};
    QHash<QString, THorario> m_horarios;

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

    // The dates of a scenario of faixa_data.
    TLeitorDatasJanela Datas(const QString &escala)
    {
        const QDate qua = m_seg.addDays(2);
        return [this, escala, qua](const QDate &d) {
            TDataJanela x;
            const QString nome = escala.contains(u'>') ? escala.section(u'>', d < qua ? 0 : 1, d < qua ? 0 : 1) : escala;
            if (nome == u"12x36") {
                x.vigente = H(QStringLiteral("office"));
                x.temEscala = true;
                x.folga = d.dayOfWeek() % 2 == 0;
                x.daEscala = x.folga ? nullptr : H(QStringLiteral("12x36"));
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
        m_horarios.insert("night", Horario(noite, "12:00"));
        m_horarios.insert("night04", Horario({"22:00", "04:00"}, "04:00", true));
        m_horarios.insert("dawn", Horario({"00:30", "04:30", "05:30", "08:30"}, "23:00"));
        m_horarios.insert("12x36", Horario({"19:00", "07:00"}, "12:00", true));
        THorario sabado = Horario(noite, "21:00");
        sabado.dias[DiaSabado] = Horario({"10:00", "14:00"}, "23:59", true).dias[DiaSabado];
        m_horarios.insert("night21", sabado);
        m_horarios.insert("evening", Horario(escritorio, "22:00"));
        m_horarios.insert("none", THorario{});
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

    // Whatever the schedules, the days of any period follow one another minute for minute, and a
    // day read alone holds what it holds in the period.
    void particao()
    {
        const QStringList nomes = m_horarios.keys();
        QRandomGenerator gerador(67);
        for (int volta = 0; volta < 400; ++volta) {
            const QDate de = m_seg.addDays(gerador.bounded(7));
            QHash<QDate, TDataJanela> sorteio;
            for (QDate d = de.addDays(-2); d <= de.addDays(15); d = d.addDays(1)) {
                TDataJanela x;
                x.vigente = H(nomes[gerador.bounded(int(nomes.size()))]);
                x.temEscala = gerador.bounded(3) == 0;
                x.folga = x.temEscala && gerador.bounded(2) == 0;
                if (x.temEscala && gerador.bounded(2) == 0)
                    x.daEscala = H(nomes[gerador.bounded(int(nomes.size()))]);
                sorteio.insert(d, x);
            }
            const TLeitorDatasJanela datas = [&](const QDate &d) { return sorteio.value(d); };
            const TJanelasPeriodo periodo(de, de.addDays(14), datas);
            for (QDate d = de; d <= de.addDays(14); d = d.addDays(1)) {
                const TFaixaDia &f = periodo.Dia(d);
                QVERIFY2(f.inicio <= f.fim, qPrintable(QStringLiteral("%1: %2 %3").arg(d.toString(Qt::ISODate)).arg(f.inicio).arg(f.fim)));
                if (d < de.addDays(14))
                    QCOMPARE(periodo.Dia(d.addDays(1)).inicio, f.fim);
                const TFaixaDia so = FaixaDoDia(d, datas);
                QCOMPARE(so.inicio, f.inicio);
                QCOMPARE(so.fim, f.fim);
            }
        }
    }

    // The lines about what a schedule lacks: a day without a boundary holds no punch, a working
    // day without a first entry takes the usual window. A boundary that is no time stops the days
    // that read it; to the others that day bounds nothing.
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
        QVERIFY(quarta.temFechamento);
        QCOMPARE(Texto(qua, quarta.propria.inicio()) + " " + Texto(qua, quarta.propria.fim()), QString("0 00:04 1 00:04"));
        const TFaixaDia quinta = FaixaDoDia(qui, datas);
        QCOMPARE(quinta.avisos, QStringList({"quinta sem Hora de Fechamento Cadastrada!"}));
        QVERIFY(!quinta.temFechamento);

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
