#include "timekeeping/ponto/diaponto.h"

#include <QtTest>

// The plain rules of the day records: a work day's punch window, weekday names, the schedule
// in force and when a period is rebuilt.
class TstDiaPonto : public QObject
{
    Q_OBJECT

    // A window's end as "d hh:mm", d the days from D.
    static QString Texto(const QDate &D, const QDate &d, int h)
    {
        return QStringLiteral("%1 %2:%3").arg(D.daysTo(d)).arg(h / 60, 2, 10, QLatin1Char('0')).arg(h % 60, 2, 10, QLatin1Char('0'));
    }

private slots:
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

    // Boundary 23:59: 00:03 of N belongs to D only, 00:04 to both; boundary 04:00 with entry
    // 22:00 leaves 04:01..04:04 to no day.
    void pontosDaJanela()
    {
        const QDate D(2026, 3, 10), N = D.addDays(1);
        const auto ponto = [](const QDate &d, const char *h) {
            TPontoMarcado p;
            p.datamarcacao = d;
            p.minuto = *HoraDaJanela(QString::fromLatin1(h));
            return p;
        };
        const QVector<TPontoMarcado> todos{ponto(D, "00:03"), ponto(D, "08:00"), ponto(N, "00:03"), ponto(N, "00:04"),
                                           ponto(N, "00:05")};
        QCOMPARE(PontosDaJanela(todos, JanelaPadrao(D)).size(), 3);
        const auto deN = PontosDaJanela(todos, JanelaPadrao(N));
        QCOMPARE(deN.size(), 2);
        QCOMPARE(deN.first().minuto, 4);

        const QVector<TPontoMarcado> noite{ponto(N, "04:00"), ponto(N, "04:01"), ponto(N, "04:04"), ponto(N, "04:05")};
        const int h4 = 4 * 60, h22 = 22 * 60;
        QCOMPARE(PontosDaJanela(noite, JanelaDoDia(D, h4, h4, h22)).size(), 1);
        QCOMPARE(PontosDaJanela(noite, JanelaDoDia(N, h4, h4, h22)).size(), 1);
    }

    // A punch belongs to one day: a window that would begin before the windows of the days
    // before it end begins where they end. Night: 22:00 entry, boundary 12:00, Monday to
    // Friday; dawn: 00:30 entry, boundary 23:00 (the day begins the evening before); mixed:
    // Monday night, Tuesday dawn with boundary 01:00, Wednesday dawn with boundary 10:00, so
    // that Monday's night reaches past Tuesday's window into Wednesday's. Days off: 23:59.
    void janelaLimitada_data()
    {
        QTest::addColumn<QString>("escala");
        QTest::addColumn<int>("dia"); // 0: Monday 09/03/2026
        QTest::addColumn<QString>("inicio"); // "d hh:mm", d relative to the day
        QTest::addColumn<QString>("fim");
        QTest::newRow("day off after a night") << "noite" << 5 << "0 12:00" << "1 00:04";
        QTest::newRow("working day after a night") << "noite" << 4 << "0 12:05" << "1 12:00";
        QTest::newRow("night after a day off") << "noite" << 0 << "0 12:05" << "1 12:00";
        QTest::newRow("day off after a day off") << "noite" << 6 << "0 00:04" << "1 00:04";
        QTest::newRow("dawn after a day off") << "madrugada" << 0 << "0 00:04" << "0 23:00";
        QTest::newRow("dawn after a dawn") << "madrugada" << 1 << "-1 23:05" << "0 23:00";
        QTest::newRow("two days back") << "misto" << 2 << "-1 12:00" << "0 10:00";
    }
    void janelaLimitada()
    {
        QFETCH(QString, escala);
        QFETCH(int, dia);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        const auto horario = [](const QString &ent1, const QString &base) {
            THorario h;
            for (int d = 0; d < 8; ++d)
                h.dias[d].horabasedia = QStringLiteral("23:59");
            for (int d = 1; d <= 5; ++d) {
                h.dias[d].trabalha = true;
                h.dias[d].ent[0] = ent1;
                h.dias[d].horabasedia = base;
            }
            return h;
        };
        const THorario noite = horario("22:00", "12:00"), madrugada = horario("00:30", "23:00"),
                       madrugada1 = horario("00:30", "01:00"), madrugada10 = horario("00:30", "10:00");
        const QDate seg(2026, 3, 9);
        const auto horarios = [&](const QDate &d) {
            const THorario *h = escala == u"noite" ? &noite : &madrugada;
            if (escala == u"misto")
                h = d == seg.addDays(1) ? &madrugada1 : d == seg.addDays(2) ? &madrugada10 : &noite;
            return THorariosJanela{h, h};
        };
        const QDate D = seg.addDays(dia);
        const TJanelaDia j = LimitarJanela(D, *JanelaPropria(D, horarios(D)), horarios);
        QCOMPARE(Texto(D, j.data1, j.hora1), inicio);
        QCOMPARE(Texto(D, j.data2, j.hora2), fim);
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
