// Punch slotting and day computation of the time engine.
#include "motorfixture.h"
#include "timekeeping/engine/somahoras.h"
#include <QtTest>

namespace {

// Expected text that marks a column as not checked for a row; `Comparar` returns before comparing
// when it sees it.
const QString kIgnorar = QStringLiteral("*");

// Fails the current row with the column name and both texts, so a failing data row names the
// figure that differs and not only the row.
void Comparar(const char *coluna, const QString &obtido, const QString &esperado)
{
    if (esperado == kIgnorar)
        return;
    QVERIFY2(obtido == esperado,
             qPrintable(QStringLiteral("%1: obtido \"%2\", esperado \"%3\"").arg(coluna, obtido, esperado)));
}

// Lets the data tables keep every figure as "hh:mm" text: the engine's minute column is turned
// into text with `TextoColuna` before the comparison.
void Comparar(const char *coluna, const TMinutosColuna &obtido, const QString &esperado)
{
    Comparar(coluna, TextoColuna(obtido), esperado);
}

// Builds a justification with the description "Atestado", which the calcularDia rows expect in
// `feriasferiado`. An empty hour becomes the empty mask "  :  ". The night hours to excuse are
// always the empty mask, so a caller wanting a night grant sets `horanoturnaabonar` afterwards.
TJustificativa Justificativa(bool diaTodo, bool marcar, const QString &hora = QString())
{
    TJustificativa j;
    j.descricao = QStringLiteral("Atestado");
    j.abonardiatodo = diaTodo;
    j.marcarcomotrabalhada = marcar;
    j.horaabonar = hora.isEmpty() ? QStringLiteral("  :  ") : hora;
    j.horanoturnaabonar = QStringLiteral("  :  ");
    return j;
}

// Four punches that, with a default `DiaTeste`, give 08:00 worked with no absence and no overtime,
// as the "no horário" row of calcularDia shows.
const QStringList kNoHorario{"08:00", "12:00", "13:00", "17:00"};

} // namespace

// Qt Test class: each `_data` slot fills a table, and the slot of the same name without the suffix
// runs once per row, reading the columns with `QFETCH` or `QTEST`.
class TstMotorDia : public QObject
{
    Q_OBJECT

private slots:
    void distribuirPontos_data();
    void distribuirPontos();
    void distribuirNaMeiaNoite_data();
    void distribuirNaMeiaNoite();
    void erros();
    void calcularDia_data();
    void calcularDia();
    void diaENoiteSomamOTrabalhado_data();
    void diaENoiteSomamOTrabalhado();
    void pontosImpressosSaoOsRegistrados();
    void acumuladores();
    void noHorarioSemFaltaNemExtra_data();
    void noHorarioSemFaltaNemExtra();
    void mudancaDeHorarioNoPeriodo();
};

// `antes` goes to `extra_minutosparacontar` and `depois` to `faltas_contarfaltasapartir`, and
// `chaves` fills both before/after switch arrays. The rows show punches compared by position with
// the schedule's slots, not by order: with 60 minutes, 13:00 in the second place slots to 12:00
// and 12:01 in the third to 13:00. A punch exactly at the tolerance slots (07:55 with 5, 07:00
// with 60); one minute more leaves it as punched.
void TstMotorDia::distribuirPontos_data()
{
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("depois");
    QTest::addColumn<bool>("chaves");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("tolerâncias zero: só o horário exato") << 0 << 0 << true
        << QStringList{"07:59", "12:00", "13:01", "17:00"} << QStringList{"07:59", "12:00", "13:01", "17:00"};
    QTest::newRow("5 min antes com tolerância 5") << 5 << 0 << true
        << QStringList{"07:55", "11:55", "12:55", "16:55"} << QStringList{"08:00", "12:00", "13:00", "17:00"};
    QTest::newRow("6 min antes com tolerância 5") << 5 << 0 << true
        << QStringList{"07:54", "11:54", "12:54", "16:54"} << QStringList{"07:54", "11:54", "12:54", "16:54"};
    // Only the after-tolerance is set here. 08:05 and 13:05 are five minutes late and slot, but
    // 12:06 is six minutes after the lunch exit and stays.
    QTest::newRow("depois usa a tolerância de falta") << 0 << 5 << true
        << QStringList{"08:05", "12:06", "13:05", "17:05"} << QStringList{"08:00", "12:06", "13:00", "17:00"};
    QTest::newRow("chaves desligadas") << 5 << 5 << false
        << QStringList{"07:59", "12:01", "12:59", "17:01"} << QStringList{"07:59", "12:01", "12:59", "17:01"};
    // With three punches the second is compared with 12:00 and the third with 13:00, so only 08:02
    // is slotted: 13:01 and 17:02 are about an hour or more from their slots.
    QTest::newRow("sem a saída do almoço: posições deslocadas") << 5 << 5 << true
        << QStringList{"08:02", "13:01", "17:02"} << QStringList{"08:00", "13:01", "17:02"};
    QTest::newRow("tolerância de 60 minutos") << 60 << 60 << true
        << QStringList{"07:00", "13:00", "12:01", "18:00"} << QStringList{"08:00", "12:00", "13:00", "17:00"};
    // The ninth and tenth punches stay as punched even when they are a minute from 17:00, since
    // they have no slot of their own.
    QTest::newRow("9ª e 10ª nunca encaixadas") << 5 << 5 << true
        << QStringList{"08:00", "12:00", "13:00", "17:00", "17:30", "17:40", "17:50", "18:00", "16:59", "17:01"}
        << QStringList{"08:00", "12:00", "13:00", "17:00", "17:30", "17:40", "17:50", "18:00", "16:59", "17:01"};
}

// Runs only the slotting step. The engine is built from `entrada`, whose schedule and parameter
// pointers are first set to this fixture's own members, so they refer to the values just
// configured.
void TstMotorDia::distribuirPontos()
{
    QFETCH(int, antes);
    QFETCH(int, depois);
    QFETCH(bool, chaves);
    QFETCH(QStringList, pontos);
    QFETCH(QStringList, esperado);

    DiaTeste d;
    d.parametros.extra_minutosparacontar = antes;
    d.parametros.faltas_contarfaltasapartir = depois;
    // Every position's before/after switch gets the same value. With `false` no punch moves,
    // whatever the tolerances.
    d.parametros.extra_antesperiodo.fill(chaves);
    d.parametros.extra_aposperiodo.fill(chaves);
    d.entrada.fatos.pontos = pontos;
    d.entrada.horario = &d.horario;
    d.entrada.parametros = &d.parametros;
    TApuracaoDia dia(d.entrada, d.acc);
    dia.DistribuirPontos();
    QCOMPARE(Distribuidos(dia), esperado);
}

// The tolerances reach across midnight: 23:58 is two minutes before a 00:00 slot.
void TstMotorDia::distribuirNaMeiaNoite_data()
{
    // Schedule slots for the day, usually one pair, so the midnight cases do not depend on the
    // fixture's default schedule.
    QTest::addColumn<QStringList>("pares");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QVector<int>>("dias"); // each punch's date, from the day's
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QString>("exfa"); // the day's overtime and absence: a punch counted from a
                                       // slot across midnight takes the slot's date, no whole day

    const QStringList ateMeiaNoite{"18:00", "00:00"};
    // Day offsets for each punch: 0 is the day's own date, 1 the next day and -1 the day before.
    const QVector<int> noDia{0, 0}, saiNoSeguinte{0, 1}, chegaNaVespera{-1, 0};
    QTest::newRow("sai 2 min antes da meia-noite") << ateMeiaNoite << QStringList{"18:00", "23:58"} << noDia << QStringList{"18:00", "00:00"} << "00:00/00:00";
    QTest::newRow("sai 5 min antes da meia-noite") << ateMeiaNoite << QStringList{"18:00", "23:55"} << noDia << QStringList{"18:00", "00:00"} << "00:00/00:00";
    // 23:54 is six minutes before the 00:00 slot, beyond the five-minute tolerance, so it stays.
    // The six minutes fall in the night window and the day lacks 00:07 of night time.
    QTest::newRow("sai 6 min antes da meia-noite") << ateMeiaNoite << QStringList{"18:00", "23:54"} << noDia << QStringList{"18:00", "23:54"} << "00:00/00:07";
    QTest::newRow("sai 4 min depois da meia-noite") << ateMeiaNoite << QStringList{"18:00", "00:04"} << saiNoSeguinte << QStringList{"18:00", "00:00"} << "00:00/00:00";
    QTest::newRow("chega 3 min antes da meia-noite") << QStringList{"00:00", "06:00"} << QStringList{"23:57", "06:00"} << chegaNaVespera << QStringList{"00:00", "06:00"} << "00:00/00:00";
    QTest::newRow("chega 5 min antes de 00:03") << QStringList{"00:03", "04:03"} << QStringList{"23:58", "04:03"} << chegaNaVespera << QStringList{"00:03", "04:03"} << "00:00/00:00";
    // 23:57 the day before is six minutes before 00:03, so it stays, and the six early minutes at
    // night come out as 00:07 of overtime.
    QTest::newRow("chega 6 min antes de 00:03") << QStringList{"00:03", "04:03"} << QStringList{"23:57", "04:03"} << chegaNaVespera << QStringList{"23:57", "04:03"} << "00:07/00:00";
    QTest::newRow("sai 5 min depois de 23:58") << QStringList{"16:00", "23:58"} << QStringList{"16:00", "00:03"} << saiNoSeguinte << QStringList{"16:00", "23:58"} << "00:00/00:00";
    // 00:04 the next day is six minutes after 23:58 across midnight, so the slot does not take it,
    // and the extra minutes show as 00:07 of overtime.
    QTest::newRow("sai 6 min depois de 23:58") << QStringList{"16:00", "23:58"} << QStringList{"16:00", "00:04"} << saiNoSeguinte << QStringList{"16:00", "00:04"} << "00:07/00:00";
}

void TstMotorDia::distribuirNaMeiaNoite()
{
    QFETCH(QStringList, pares);
    QFETCH(QStringList, pontos);
    QFETCH(QVector<int>, dias);
    QFETCH(QStringList, esperado);

    // Fixed tolerances of five minutes both ways, with all switches on, so each row tests only
    // where the punch falls relative to midnight.
    DiaTeste d;
    d.horario = HorarioTeste(pares);
    d.parametros.extra_minutosparacontar = 5;
    d.parametros.faltas_contarfaltasapartir = 5;
    d.parametros.extra_antesperiodo.fill(true);
    d.parametros.extra_aposperiodo.fill(true);
    d.entrada.fatos.pontos = pontos;
    d.entrada.fatos.diasPontos = dias;
    d.entrada.horario = &d.horario;
    d.entrada.parametros = &d.parametros;
    TApuracaoDia dia(d.entrada, d.acc);
    dia.DistribuirPontos();
    QCOMPARE(Distribuidos(dia), esperado);
    // The full computation is then run on the same punches, with `diasPontos` still set on the
    // fixture's `entrada`, and its overtime and absence are checked against the `exfa` column.
    const TResultadoDia r = d.Rodar(pontos);
    // Joined as "ex/fa" so a single expected text checks both figures at once.
    QTEST(TextoColuna(r.linha.ex) + u'/' + TextoColuna(r.linha.fa), "exfa");
}

void TstMotorDia::erros()
{
    DiaTeste d;
    QStringList onze;
    // Builds eleven punches, 07:00 to 17:00. Ten is the most the engine accepts, as the "dez
    // marcações" row shows, so the eleventh must make the run throw.
    for (int i = 0; i < 11; ++i)
        onze << QStringLiteral("%1:00").arg(7 + i, 2, 10, QLatin1Char('0'));
    QVERIFY_THROWS_EXCEPTION(ErroApuracao, d.Rodar(onze));
    // An hour past 23 is not a time of day and must throw too.
    QVERIFY_THROWS_EXCEPTION(ErroApuracao, d.Rodar({"08:00", "25:10"}));

    // A pair needs the schedule's night window.
    d.horario.fimhoranoturna = "  :  ";
    // The schedule's night window end is emptied, so a day with any pair to compute must throw.
    QVERIFY_THROWS_EXCEPTION(ErroApuracao, d.Rodar({"08:00", "12:00"}));
    // Restores the schedule, so the later checks start from a valid one again.
    d.horario = HorarioComercial();

    // A weekday without a first pair (Saturday) is computed, not refused.
    d.entrada.fatos.data = QDate(2025, 3, 8);
    // On that Saturday the two punched hours are all overtime, 02:00, and a row is still produced.
    const TResultadoDia r = d.Rodar({"08:00", "10:00"});
    QVERIFY(r.gerouLinha);
    QCOMPARE(TextoColuna(r.linha.ex), QStringLiteral("02:00"));

    // No schedule: without punches no row; with them a row that shows them and computes nothing.
    // Nothing accumulated either way.
    const TAcumuladores antes = d.acc;
    d.entrada.horario = nullptr;
    d.entrada.fatos.pontos.clear();
    // No schedule and no punches: the engine produces no row at all.
    QVERIFY(!TApuracaoDia(d.entrada, d.acc).Apurar().gerouLinha);
    d.entrada.fatos.pontos = QStringList{"08:00", "10:00"};
    const TResultadoDia semHorario = TApuracaoDia(d.entrada, d.acc).Apurar();
    QVERIFY(semHorario.gerouLinha);
    QCOMPARE(semHorario.linha.ponto, (QStringList{"08:00", "10:00"}));
    // The row shows only the punches and the no-schedule text; every figure below stays at 00:00.
    QCOMPARE(semHorario.linha.feriasferiado, kSemHorarioEmVigor);
    for (const TMinutosColuna *c : {&semHorario.linha.ch, &semHorario.linha.ht, &semHorario.linha.hn,
                                    &semHorario.linha.ex, &semHorario.linha.fa})
        QCOMPARE(TextoColuna(*c), QStringLiteral("00:00"));
    // Normal, overtime and load totals must be exactly what they were before both schedule-less
    // runs.
    QCOMPARE(d.acc.totalNormal, antes.totalNormal);
    QCOMPARE(d.acc.totalExtra, antes.totalExtra);
    QCOMPARE(d.acc.totalCarga, antes.totalCarga);
}

// Each row carries an `AjusteDia`, a callable that edits the fixture before the run, and the
// expected texts for the load, normal, night, overtime, absence, excused and holiday/vacation
// columns. `I` leaves a column unchecked.
void TstMotorDia::calcularDia_data()
{
    QTest::addColumn<AjusteDia>("ajuste");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("ch");
    QTest::addColumn<QString>("ht");
    QTest::addColumn<QString>("hn");
    QTest::addColumn<QString>("ex");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("abonadas");
    QTest::addColumn<QString>("feriasferiado");

    const AjusteDia nada = [](DiaTeste &) {};
    const QString I = kIgnorar;

    QTest::newRow("no horário") << nada << kNoHorario << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    // One punch makes no pair, so nothing is worked and the whole 08:00 load is absent.
    QTest::newRow("só a entrada") << nada << QStringList{"08:00"} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "";
    QTest::newRow("sem marcação") << nada << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "";
    QTest::newRow("atraso") << nada << QStringList{"08:30", "12:00", "13:00", "17:00"} << "08:00" << "07:30" << "00:00" << "00:00" << "00:30" << I << "";
    QTest::newRow("extra") << nada << QStringList{"08:00", "12:00", "13:00", "17:30"} << "08:00" << "08:00" << "00:00" << "00:30" << "00:00" << I << "";
    // Punches pair in order: 08:00-13:00 is 05:00 worked. The lone 17:00 pairs with nothing, so
    // 03:00 of the 08:00 load is absent.
    QTest::newRow("sem a saída do almoço") << nada << QStringList{"08:00", "13:00", "17:00"} << "08:00" << "05:00" << "00:00" << "00:00" << "03:00" << I << "";
    // Five pairs: 60 + 50 + 50 + 50 + 240 minutes make 07:30 worked, so 00:30 is absent.
    QTest::newRow("dez marcações") << nada
        << QStringList{"08:00", "09:00", "09:10", "10:00", "10:10", "11:00", "11:10", "12:00", "13:00", "17:00"}
        << "08:00" << "07:30" << "00:00" << "00:00" << "00:30" << I << "";

    // Thresholds: at the threshold the overtime is dropped, one minute more counts whole.
    const AjusteDia limite10 = [](DiaTeste &d) { d.parametros.extra_contarextraapartirde = "00:10"; };
    // Leaving at 17:10 is exactly the 00:10 threshold, so no overtime. At 17:11 all eleven minutes
    // count, not just the one above the threshold.
    QTest::newRow("extra no limite de 00:10") << limite10 << QStringList{"08:00", "12:00", "13:00", "17:10"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("extra 1 min acima do limite") << limite10 << QStringList{"08:00", "12:00", "13:00", "17:11"} << "08:00" << "08:00" << "00:00" << "00:11" << "00:00" << I << "";
    const AjusteDia limite90 = [](DiaTeste &d) { d.parametros.extra_contarextraapartirde = "01:30"; };
    // The threshold text "01:30" is read as 90 minutes: 18:30 is 90 minutes over and dropped,
    // while 18:31 gives 01:31.
    QTest::newRow("limite 01:30 são 90 min") << limite90 << QStringList{"08:00", "12:00", "13:00", "18:30"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("91 min acima de 01:30") << limite90 << QStringList{"08:00", "12:00", "13:00", "18:31"} << "08:00" << "08:00" << "00:00" << "01:31" << "00:00" << I << "";
    QTest::newRow("limite em minutos inteiros") << AjusteDia([](DiaTeste &d) { d.parametros.extra_minutosparacontar = 10; })
        << QStringList{"08:00", "12:00", "13:00", "17:10"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    // Both the text and the whole minutes are set: the text's 5 minutes rule, so 10 minutes over
    // becomes overtime even though the minutes say 30.
    QTest::newRow("texto do limite prevalece") << AjusteDia([](DiaTeste &d) {
            d.parametros.extra_contarextraapartirde = "00:05";
            d.parametros.extra_minutosparacontar = 30;
        }) << QStringList{"08:00", "12:00", "13:00", "17:10"} << "08:00" << "08:00" << "00:00" << "00:10" << "00:00" << I << "";
    // A threshold text left as an empty mask is no value: the whole minutes apply.
    QTest::newRow("máscara vazia usa os minutos inteiros") << AjusteDia([](DiaTeste &d) {
            d.parametros.extra_contarextraapartirde = "  :  ";
            d.parametros.extra_minutosparacontar = 10;
        }) << QStringList{"08:00", "12:00", "13:00", "17:10"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    // The absence threshold works the same way: with the mask empty, 15 whole minutes apply, and
    // arriving at 08:15 costs nothing.
    QTest::newRow("máscara vazia de falta usa os minutos inteiros") << AjusteDia([](DiaTeste &d) {
            d.parametros.falta_contarfaltaapartirde = "  :  ";
            d.parametros.faltas_contarfaltasapartir = 15;
        }) << QStringList{"08:15", "12:00", "13:00", "17:00"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    const AjusteDia limiteFalta = [](DiaTeste &d) { d.parametros.falta_contarfaltaapartirde = "00:15"; };
    // At the 00:15 absence threshold the late quarter hour counts as worked (ht 08:00). At 08:16
    // the whole 16 minutes are absent and ht drops to 07:44.
    QTest::newRow("falta no limite conta trabalhada") << limiteFalta << QStringList{"08:15", "12:00", "13:00", "17:00"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("falta acima do limite") << limiteFalta << QStringList{"08:16", "12:00", "13:00", "17:00"} << "08:00" << "07:44" << "00:00" << "00:00" << "00:16" << I << "";

    // Night overtime covers normal absence (22:00-22:26 pays 30 minutes); the half hour is
    // night time, not normal time as well.
    QTest::newRow("noturna cobre falta") << nada << QStringList{"08:00", "12:00", "13:00", "16:00", "22:00", "22:26"}
        << "08:00" << "07:00" << "00:30" << "00:00" << "00:30" << I << "";

    // Overtime in the normal part, absence in the night part (night load 01:43).
    const AjusteDia misto = [](DiaTeste &d) { d.horario = HorarioMisto(); };
    // Same mixed schedule, with the same-day offset of absence against overtime switched on.
    const AjusteDia mistoCompensa = [](DiaTeste &d) {
        d.horario = HorarioMisto();
        d.parametros.compensacao_compensarfaltaeextramesmodia = true;
    };
    QTest::newRow("sem compensação") << misto << QStringList{"13:00", "18:00", "19:00", "22:30"} << "08:43" << "07:00" << "00:34" << "01:00" << "01:09" << I << "";
    // With offsetting, the 01:00 of overtime cancels as much absence: 01:09 - 01:00 leaves 00:09
    // absent and no overtime.
    QTest::newRow("compensação: falta maior") << mistoCompensa << QStringList{"13:00", "18:00", "19:00", "22:30"} << "08:43" << "07:00" << "00:34" << "00:00" << "00:09" << I << "";
    // Leaving at 23:00 raises night time to 01:09 and the overtime now exceeds the absence, so
    // after offsetting only 00:26 of overtime remains and fa is 00:00.
    QTest::newRow("compensação: extra maior") << mistoCompensa << QStringList{"13:00", "18:00", "19:00", "23:00"} << "08:43" << "07:00" << "01:09" << "00:26" << "00:00" << I << "";

    // Justified absences: four hours worked on an eight-hour day.
    const QStringList meioDia{"08:00", "12:00"};
    // Wraps a justification in an adjustment that only sets it on the day's facts.
    auto just = [](TJustificativa j) { return AjusteDia([j](DiaTeste &d) { d.entrada.fatos.justificativa = j; }); };
    // Whole-day grant: the 04:00 absence moves to the excused column. Marked as worked, it goes
    // into ht instead (08:00) and nothing shows as excused.
    QTest::newRow("abonar dia todo") << just(Justificativa(true, false)) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "00:00" << "04:00" << "Atestado";
    QTest::newRow("abonar dia todo como trabalhada") << just(Justificativa(true, true)) << meioDia << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << "Atestado";
    // Worked in the evening (19:00-23:00: 03:00 by day, 01:09 at night, which covers as much of
    // the day's absence): the day lacks 03:51, and no more is excused or marked as worked.
    const QStringList noite{"19:00", "23:00"};
    QTest::newRow("abonar dia todo trabalhado à noite") << just(Justificativa(true, false)) << noite << "08:00" << "03:00" << "01:09" << "00:00" << "00:00" << "03:51" << "Atestado";
    QTest::newRow("abonar dia todo à noite como trabalhada") << just(Justificativa(true, true)) << noite << "08:00" << "06:51" << "01:09" << "00:00" << "00:00" << "00:00" << "Atestado";
    // A two-hour grant halves the absence: fa 02:00 and 02:00 excused, or, as worked, ht 06:00
    // with fa still 02:00.
    QTest::newRow("abonar 2h") << just(Justificativa(false, false, "02:00")) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "02:00" << "02:00" << "Atestado";
    QTest::newRow("abonar 2h como trabalhada") << just(Justificativa(false, true, "02:00")) << meioDia << "08:00" << "06:00" << "00:00" << "00:00" << "02:00" << "00:00" << "Atestado";
    // An hour grant excuses at most the absence it covers, as the whole-day grant does.
    QTest::newRow("abonar 5h, mais que a falta") << just(Justificativa(false, false, "05:00")) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "00:00" << "04:00" << "Atestado";
    // On a day with no absence the grant excuses nothing at all.
    QTest::newRow("abonar 2h sem falta") << just(Justificativa(false, false, "02:00")) << kNoHorario << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << "Atestado";
    // As worked, a grant larger than the absence raises ht only up to the 08:00 load and leaves no
    // absence.
    QTest::newRow("abonar 5h como trabalhada: até a carga") << just(Justificativa(false, true, "05:00")) << meioDia << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << "Atestado";
    // The grant itself excuses nothing here: only "descontar do banco" is set.
    TJustificativa descontar = Justificativa(false, false);
    descontar.descontarbancodehoras = true;
    // With "Descontar do Banco de Horas" the day lacks what was not worked. With a bank in the
    // parameter set the absence's own debit covers what it covers; without one the debit has no
    // bank to go to and the day's absence stays whole.
    const auto comDebito = [descontar](const QString &saldo, bool banco) {
        return AjusteDia([descontar, saldo, banco](DiaTeste &d) {
            d.entrada.fatos.justificativa = descontar;
            d.parametros.bancohoras_utilizabancodehoras = banco;
            TLinhaBancoHoras debito;
            debito.saldohora = saldo;
            debito.operacao = QStringLiteral("-");
            debito.justificado = true;
            debito.faltaDescontaBanco = true;
            debito.semBanco = !banco;
            d.entrada.fatos.bancoHoras = {debito};
        });
    };
    // Without a debit line the day simply lacks what was not worked: 04:00 for the half day, 08:00
    // with no punches.
    QTest::newRow("descontar do banco sem o débito: o que falta") << just(descontar) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "04:00" << I << "Atestado";
    QTest::newRow("descontar do banco, dia todo sem o débito") << just(descontar) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "Atestado";
    // A 04:00 debit covers the 04:00 absence entirely. A 03:00 debit leaves 01:00, and an 08:00
    // debit covers an empty day.
    QTest::newRow("descontar do banco: o débito cobre o que falta") << comDebito("04:00", true) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "00:00" << I << "Atestado";
    QTest::newRow("descontar do banco: débito menor que a falta") << comDebito("03:00", true) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "01:00" << I << "Atestado";
    QTest::newRow("descontar do banco: dia todo coberto") << comDebito("08:00", true) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Atestado";
    // With the bank off the same debits cover nothing, and fa stays the full absence.
    QTest::newRow("descontar sem banco: o débito não cobre") << comDebito("04:00", false) << meioDia << "08:00" << "04:00" << "00:00" << "00:00" << "04:00" << I << "Atestado";
    QTest::newRow("descontar sem banco: dia todo é a carga") << comDebito("08:00", false) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "Atestado";
    // DIEGO's day: 07:59-12:03 and 13:02 alone (17:57 disregarded), 03:56 from the bank.
    QTest::newRow("descontar do banco: o dia do Diego") << comDebito("03:56", true) << QStringList{"07:59", "12:03", "13:02"} << "08:00" << "04:04" << "00:00" << "00:00" << "00:00" << I << "Atestado";
    QTest::newRow("descontar sem banco: o dia do Diego") << comDebito("03:56", false) << QStringList{"07:59", "12:03", "13:02"} << "08:00" << "04:04" << "00:00" << "00:00" << "03:56" << I << "Atestado";
    // Night work 22:00-02:00 of 22:00-06:00: 01:00 of day and 02:17 of night lacking; the debit
    // of 01:30 covers the day's hour first.
    QTest::newRow("descontar do banco: a normal antes da noturna") << AjusteDia([comDebito](DiaTeste &d) {
            comDebito("01:30", true)(d);
            d.horario = HorarioNoturno();
        }) << QStringList{"22:00", "02:00"} << "07:51" << "00:00" << "04:34" << "00:00" << "01:47" << I << "Atestado";
    const AjusteDia noturnoDiaTodo = [](DiaTeste &d) {
        d.horario = HorarioNoturno();
        d.entrada.fatos.justificativa = Justificativa(true, false);
    };
    // The whole-day grant excuses the whole 07:51 night-schedule load.
    QTest::newRow("noturno: abonar dia todo") << noturnoDiaTodo << QStringList{} << "07:51" << "00:00" << "00:00" << "00:00" << "00:00" << "07:51" << "Atestado";
    // With the night part not excused, only the 01:00 of day is excused and the 06:51 night part
    // stays absent.
    QTest::newRow("noturno: abonar sem a noturna") << AjusteDia([](DiaTeste &d) {
            d.horario = HorarioNoturno();
            TJustificativa j = Justificativa(true, false);
            j.naoabonarnoturna = true;
            d.entrada.fatos.justificativa = j;
        }) << QStringList{} << "07:51" << "00:00" << "00:00" << "00:00" << "06:51" << "01:00" << "Atestado";
    // A night grant of 08:00 excuses only the 06:51 of night absence, and the 01:00 of day,
    // untouched by it, stays absent.
    QTest::newRow("noturno: abonar 8h noturnas, mais que a falta") << AjusteDia([](DiaTeste &d) {
            d.horario = HorarioNoturno();
            TJustificativa j = Justificativa(false, false);
            j.horanoturnaabonar = "08:00";
            d.entrada.fatos.justificativa = j;
        }) << QStringList{} << "07:51" << "00:00" << "00:00" << "00:00" << "01:00" << "06:51" << "Atestado";

    // Holidays.
    const AjusteDia feriado = [](DiaTeste &d) {
        d.entrada.fatos.feriado = true;
        d.entrada.fatos.descricaoFeriado = "Carnaval";
    };
    // Holiday rows keep the 08:00 load but have no absence, and carry the holiday's description as
    // their text.
    QTest::newRow("feriado sem marcação") << feriado << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";
    // Worked holiday time is all overtime: 04:00 by day. For 20:00-23:00 the two day hours plus
    // the night hour's 01:09 give 03:09 of overtime, and hn stays 00:00.
    QTest::newRow("feriado trabalhado: tudo é extra") << feriado << meioDia << "08:00" << "00:00" << "00:00" << "04:00" << "00:00" << I << "Carnaval";
    QTest::newRow("feriado trabalhado com noturna") << feriado << QStringList{"20:00", "23:00"} << "08:00" << "00:00" << "00:00" << "03:09" << "00:00" << I << "Carnaval";
    // Computing punches on holidays does not turn an unpunched holiday into an absence.
    QTest::newRow("feriado computado sem marcação") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.parametros.computarpontosmesmoemferiados = true;
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";
    // The holiday's absence is not "a small absence": no threshold turns the day's load into
    // worked time (the night load would be paid as night work).
    const AjusteDia feriadoMistoLimite = [feriado](DiaTeste &d) {
        feriado(d);
        d.horario = HorarioMisto();
        d.parametros.falta_contarfaltaapartirde = "00:10";
    };
    // Load 08:43 but no absence and no worked time, whether or not holiday punches are computed.
    QTest::newRow("feriado sem marcação com limite de falta") << feriadoMistoLimite << QStringList{}
        << "08:43" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";
    QTest::newRow("feriado computado sem marcação com limite de falta") << AjusteDia([feriadoMistoLimite](DiaTeste &d) {
            feriadoMistoLimite(d);
            d.parametros.computarpontosmesmoemferiados = true;
        }) << QStringList{} << "08:43" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";
    // A rotation's working day is absent on a holiday only when its row works holidays; then the
    // holiday explains nothing of it, and the day carries no holiday text.
    QTest::newRow("feriado em dia de escala de trabalho") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.escalaDiaTrabalho = true;
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";
    // When the rotation row works holidays the whole 08:00 is absent and the text is empty.
    QTest::newRow("feriado em dia de escala que trabalha feriados") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.escalaDiaTrabalho = true;
            d.entrada.fatos.escalaTrabalharFeriado = true;
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "";
    // Punching the schedule on such a holiday gives 08:00 of normal time, not overtime, and keeps
    // the holiday text.
    QTest::newRow("feriado trabalhado em dia de escala") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.escalaDiaTrabalho = true;
        }) << kNoHorario << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "Carnaval";

    // A day still to come lacks nothing yet: no absence, nothing excused; what was punched counts.
    const AjusteDia porVir = [](DiaTeste &d) { d.entrada.fatos.porVir = true; };
    // A future day: no absence, and 00:00 excused even when a whole-day grant marked as worked is
    // set, though its description still appears.
    QTest::newRow("dia por vir") << porVir << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << "";
    QTest::newRow("dia por vir com abono do dia todo") << AjusteDia([porVir](DiaTeste &d) {
            porVir(d);
            d.entrada.fatos.justificativa = Justificativa(true, true);
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << "Atestado";
    // Punches already made on a future day count as usual: leaving at 18:00 gives 01:00 of
    // overtime.
    QTest::newRow("dia por vir já marcado") << porVir << QStringList{"08:00", "12:00", "13:00", "18:00"} << "08:00" << "08:00" << "00:00" << "01:00" << "00:00" << I << "";

    // Days off.
    const AjusteDia domingo = [](DiaTeste &d) { d.entrada.fatos.data = QDate(2025, 3, 2); };
    // On the Sunday set here there is no load, so the four punched hours are all overtime. Sending
    // worked days off to the bank, or a rotation day off, shows the same figures.
    QTest::newRow("domingo trabalhado") << domingo << meioDia << "00:00" << "00:00" << "00:00" << "04:00" << "00:00" << I << "";
    QTest::newRow("folga trabalhada para o banco") << AjusteDia([domingo](DiaTeste &d) {
            domingo(d);
            d.parametros.folgatrabalhadacomobh = true;
        }) << meioDia << "00:00" << "00:00" << "00:00" << "04:00" << "00:00" << I << "";
    QTest::newRow("folga de escala") << AjusteDia([](DiaTeste &d) { d.entrada.fatos.escalaFolga = true; })
        << meioDia << "00:00" << "00:00" << "00:00" << "04:00" << "00:00" << I << "";
    // Sunday worked with days off sent to the bank, the holiday load used without absence, and a
    // 04:00 load on the holiday day type.
    const AjusteDia cargaFeriado = [domingo](DiaTeste &d) {
        domingo(d);
        d.parametros.folgatrabalhadacomobh = true;
        d.parametros.feriado_usarcargahorariasemfalta = true;
        d.horario.dias[DiaFeriado].chcan = "04:00";
    };
    // Six hours worked: ht is filled up to the 04:00 holiday load and the other 02:00 are
    // overtime, while ch stays 00:00.
    QTest::newRow("carga do feriado: acima") << cargaFeriado << QStringList{"08:00", "12:00", "13:00", "15:00"} << "00:00" << "04:00" << "00:00" << "02:00" << "00:00" << I << "";
    // Above the holiday load the night work stays in hn: ht + hn + ex is what was worked.
    QTest::newRow("carga do feriado: acima, com noturna") << cargaFeriado << QStringList{"18:00", "23:00"}
        << "00:00" << "02:51" << "01:09" << "01:09" << "00:00" << I << "";
    // With a 01:00 load, 22:00-02:00 gives 04:34 of night: 01:00 stays in hn and the other 03:34
    // is overtime.
    QTest::newRow("carga do feriado: noturna acima da carga") << AjusteDia([cargaFeriado](DiaTeste &d) {
            cargaFeriado(d);
            d.horario.dias[DiaFeriado].chcan = "01:00";
        }) << QStringList{"22:00", "02:00"} << "00:00" << "00:00" << "01:00" << "03:34" << "00:00" << I << "";
    // With the holiday day type working, three hours under the load are normal time and no absence
    // is recorded.
    QTest::newRow("carga do feriado: abaixo, feriado trabalha") << AjusteDia([cargaFeriado](DiaTeste &d) {
            cargaFeriado(d);
            d.horario.dias[DiaFeriado].trabalha = true;
        }) << QStringList{"08:00", "11:00"} << "00:00" << "03:00" << "00:00" << "00:00" << "00:00" << I << "";
    // With "exibir somente ponto" every figure is 00:00 on the worked day off.
    QTest::newRow("feriado: exibir somente ponto") << AjusteDia([domingo](DiaTeste &d) {
            domingo(d);
            d.parametros.folgatrabalhadacomobh = true;
            d.parametros.feriado_exibirsomenteponto = true;
        }) << meioDia << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "";

    // Two-punch method: the lunch break lies inside the single pair, so the day is the load
    // less the late arrival, plus the late exit as overtime, whether either is zero or not.
    const AjusteDia doisPontos = [](DiaTeste &d) { d.parametros.espelhometodo2pontos = true; };
    // 08:10-17:20 as one pair: ten minutes late come off the load (ht 07:50, fa 00:10) and the
    // twenty minutes after 17:00 are overtime.
    QTest::newRow("método de dois pontos") << doisPontos
        << QStringList{"08:10", "17:20"} << "08:00" << "07:50" << "00:00" << "00:20" << "00:10" << I << "";
    QTest::newRow("dois pontos no horário") << doisPontos
        << QStringList{"08:00", "17:00"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("dois pontos: só atraso") << doisPontos
        << QStringList{"08:10", "17:00"} << "08:00" << "07:50" << "00:00" << "00:00" << "00:10" << I << "";
    QTest::newRow("dois pontos: só saída tarde") << doisPontos
        << QStringList{"08:00", "17:20"} << "08:00" << "08:00" << "00:00" << "00:20" << "00:00" << I << "";
    // With five-minute tolerances 08:03 slots to 08:00, so the day is exactly on schedule.
    QTest::newRow("dois pontos encaixados na tolerância") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.parametros.extra_minutosparacontar = 5;
            d.parametros.faltas_contarfaltasapartir = 5;
            d.parametros.extra_antesperiodo.fill(true);
            d.parametros.extra_aposperiodo.fill(true);
        }) << QStringList{"08:03", "17:00"} << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("dois pontos em folga: tudo é extra") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.entrada.fatos.data = QDate(2025, 3, 2);
        }) << QStringList{"08:00", "12:00"} << "00:00" << "00:00" << "00:00" << "04:00" << "00:00" << I << "";
    // A night shift on the two-punch method is judged on the shift's own timeline, and a
    // day of three pairs ends at its last scheduled exit.
    QTest::newRow("dois pontos: turno noturno no horário") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.horario = HorarioNoturno();
        }) << QStringList{"22:00", "06:00"} << "07:51" << "01:00" << "06:51" << "00:00" << "00:00" << I << "";
    QTest::newRow("dois pontos: turno noturno com atraso") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.horario = HorarioNoturno();
        }) << QStringList{"22:20", "06:00"} << "07:51" << "00:40" << "06:51" << "00:00" << "00:20" << I << "";
    // Arriving two minutes early adds nothing, and leaving 06:30 gives 00:30 of overtime.
    QTest::newRow("dois pontos: turno noturno sai tarde") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.horario = HorarioNoturno();
        }) << QStringList{"21:58", "06:30"} << "07:51" << "01:00" << "06:51" << "00:30" << "00:00" << I << "";
    // Leaving at 00:30 the next day counts the 07:30 after 17:00 as overtime, all of it in ex,
    // with hn 00:00.
    QTest::newRow("dois pontos: saída depois da meia-noite") << doisPontos
        << QStringList{"08:00", "00:30"} << "08:00" << "08:00" << "00:00" << "07:30" << "00:00" << I << "";
    // Three pairs make a load of 08:45. The single punched pair ends at the last exit, 17:00, and
    // leaving at 17:40 gives 00:40 of overtime.
    QTest::newRow("dois pontos: três pares no horário") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.horario = HorarioTeste({"07:00", "10:00", "10:15", "13:00", "14:00", "17:00"});
        }) << QStringList{"07:00", "17:00"} << "08:45" << "08:45" << "00:00" << "00:00" << "00:00" << I << "";
    QTest::newRow("dois pontos: três pares, saída tarde") << AjusteDia([doisPontos](DiaTeste &d) {
            doisPontos(d);
            d.horario = HorarioTeste({"07:00", "10:00", "10:15", "13:00", "14:00", "17:00"});
        }) << QStringList{"07:00", "17:40"} << "08:45" << "08:45" << "00:00" << "00:40" << "00:00" << I << "";
    QTest::newRow("turno noturno no horário") << AjusteDia([](DiaTeste &d) { d.horario = HorarioNoturno(); })
        << QStringList{"22:00", "02:00", "03:00", "06:00"} << "07:51" << "01:00" << "06:51" << "00:00" << "00:00" << I << "";
    // Returning at 03:30 instead of 03:00 loses 30 night minutes: hn drops to 06:17 and fa is
    // 00:34.
    QTest::newRow("turno noturno com atraso na volta") << AjusteDia([](DiaTeste &d) { d.horario = HorarioNoturno(); })
        << QStringList{"22:00", "02:00", "03:30", "06:00"} << "07:51" << "01:00" << "06:17" << "00:00" << "00:34" << I << "";

    // Before the admission date every figure is zero and the text says so, even with punches
    // matching the schedule.
    QTest::newRow("antes da admissão") << AjusteDia([](DiaTeste &d) { d.entrada.fatos.contrato.admissao = QDate(2025, 3, 10); })
        << kNoHorario << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Não Admitido";
    // The dismissal day itself is his; the days after it are not.
    QTest::newRow("depois da demissão") << AjusteDia([](DiaTeste &d) {
            // Dismissed the day before: no load and the dismissal text.
            d.entrada.fatos.contrato = TContrato::DoCadastro(QDate(2020, 1, 1), d.entrada.fatos.data.addDays(-1), true);
        }) << QStringList{} << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Demitido";
    // Dismissed on this very day: an ordinary working day, so no punches mean the whole 08:00 is
    // absent.
    QTest::newRow("no dia da demissão") << AjusteDia([](DiaTeste &d) {
            d.entrada.fatos.contrato = TContrato::DoCadastro(QDate(2020, 1, 1), d.entrada.fatos.data, true);
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "";
    // With the last argument false the earlier date ends nothing: the day is ordinary and fully
    // absent.
    QTest::newRow("readmitido, a data antiga") << AjusteDia([](DiaTeste &d) {
            d.entrada.fatos.contrato = TContrato::DoCadastro(QDate(2020, 1, 1), d.entrada.fatos.data.addDays(-1), false);
        }) << QStringList{} << "08:00" << "00:00" << "00:00" << "00:00" << "08:00" << I << "";
    // Vacation: all zero with the vacation text, even with punches matching the schedule.
    QTest::newRow("férias") << AjusteDia([](DiaTeste &d) { d.entrada.fatos.ferias = true; })
        << kNoHorario << "00:00" << "00:00" << "00:00" << "00:00" << "00:00" << I << "Férias";
}

void TstMotorDia::calcularDia()
{
    QFETCH(AjusteDia, ajuste);
    QFETCH(QStringList, pontos);
    DiaTeste d;
    ajuste(d);
    // The adjustment is applied before `Rodar`, and each row must produce a row of output.
    const TResultadoDia r = d.Rodar(pontos);
    QVERIFY(r.gerouLinha);
    const TLinhaApuracao &l = r.linha;
    QFETCH(QString, ch);
    QFETCH(QString, ht);
    QFETCH(QString, hn);
    QFETCH(QString, ex);
    QFETCH(QString, fa);
    QFETCH(QString, abonadas);
    QFETCH(QString, feriasferiado);
    // Each column is checked separately so a failure names it. Rows that hold `I` skip that
    // column.
    Comparar("ch", l.ch, ch);
    Comparar("ht", l.ht, ht);
    Comparar("hn", l.hn, hn);
    Comparar("ex", l.ex, ex);
    Comparar("fa", l.fa, fa);
    Comparar("horasabonadas", l.horasabonadas, abonadas);
    Comparar("feriasferiado", l.feriasferiado, feriasferiado);
    // The day's total is its overtime plus its normal and night time.
    if (l.horastotais)
        QCOMPARE(*l.horastotais, l.ex.value_or(0) + l.ht.value_or(0) + l.hn.value_or(0));
    // The day's own texts follow the day's figures.
    if (!d.parametros.usarextraacumulado) {
        // When the accumulated mode is off, the single-day overtime and absence values must be the
        // same as ex and fa, including both being empty.
        QCOMPARE(l.extraunico, l.ex);
        QCOMPARE(l.faltaunica, l.fa);
    }
}

// Late or early by day, made up or cut short at night (14:00-18:00 19:00-23:00: 07:00 by day,
// 01:09 at night, 08:09): the day's normal and night time, with its overtime by day, add up to
// the time worked (night reduced); an hour moved from the day into the night counts once, as
// night. The office's late start made up by day stays as it was.
void TstMotorDia::diaENoiteSomamOTrabalhado_data()
{
    // The schedule is a column, so each row can use its own pairs.
    QTest::addColumn<THorario>("horario");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("esperado"); // ht/hn/ex/en/fa
    // Afternoon and evening schedule: 07:00 by day and 01:09 at night, which is 08:09.
    const THorario tarde = HorarioTeste({"14:00", "18:00", "19:00", "23:00"});
    const THorario comercial = HorarioComercial();
    QTest::newRow("no horário") << tarde << QStringList{"14:00", "18:00", "19:00", "23:00"} << "07:00/01:09/00:00/00:00/00:00";
    // One hour late, one hour more at night: 06:00 by day plus 02:17 of night is 08:17, 00:08 over
    // the 08:09 load. en equals ex because all the overtime is at night.
    QTest::newRow("1h atrasado, 1h a mais à noite") << tarde << QStringList{"15:00", "18:00", "19:00", "00:00"} << "06:00/02:17/00:08/00:08/00:00";
    QTest::newRow("30 min atrasado, 1h a mais à noite") << tarde << QStringList{"14:30", "18:00", "19:00", "00:00"} << "06:30/02:17/00:38/00:38/00:00";
    // Two hours late: 05:00 by day plus 02:17 at night is 07:17, so 00:52 of the 08:09 load is
    // absent.
    QTest::newRow("2h atrasado, 1h a mais à noite") << tarde << QStringList{"16:00", "18:00", "19:00", "00:00"} << "05:00/02:17/00:00/00:00/00:52";
    QTest::newRow("1h atrasado, 30 min a mais à noite") << tarde << QStringList{"15:00", "18:00", "19:00", "23:30"} << "06:00/01:43/00:00/00:00/00:26";
    QTest::newRow("1h atrasado, sai no horário") << tarde << QStringList{"15:00", "18:00", "19:00", "23:00"} << "06:00/01:09/00:00/00:00/01:00";
    // Same 08:00 of day work, shifted an hour earlier: ht stops at 07:00, the extra day hour is
    // overtime, and the unworked night hour, 01:09, is absent.
    QTest::newRow("1h adiantado, sai 1h antes") << tarde << QStringList{"13:00", "18:00", "19:00", "22:00"} << "07:00/00:00/01:00/00:00/01:09";
    QTest::newRow("no horário, 1h a mais à noite") << tarde << QStringList{"14:00", "18:00", "19:00", "00:00"} << "07:00/02:17/01:08/01:08/00:00";
    // ex 02:08 is the day hour over 07:00 plus 01:08 of night overtime. en is that night share,
    // already inside hn.
    QTest::newRow("1h adiantado, 1h a mais à noite") << tarde << QStringList{"13:00", "18:00", "19:00", "00:00"} << "07:00/02:17/02:08/01:08/00:00";
    // The office schedule made up by day: 09:00-18:00 less lunch is 08:00, with no overtime and no
    // absence.
    QTest::newRow("escritório: 1h atrasado, 1h a mais") << comercial << QStringList{"09:00", "12:00", "13:00", "18:00"} << "08:00/00:00/00:00/00:00/00:00";
    // 12:00 by day plus 01:09 at night is 13:09. ht takes 08:00, and the rest, 05:09, is overtime,
    // with 01:09 of it night.
    QTest::newRow("escritório: 1h atrasado, até as 23:00") << comercial << QStringList{"09:00", "12:00", "13:00", "23:00"} << "08:00/01:09/05:09/01:09/00:00";
    // 04:00 by day and 01:09 at night leave 02:51 of the 08:00 absent.
    QTest::newRow("escritório: a tarde feita à noite") << comercial << QStringList{"08:00", "12:00", "22:00", "23:00"} << "04:00/01:09/00:00/00:00/02:51";
}

void TstMotorDia::diaENoiteSomamOTrabalhado()
{
    QFETCH(THorario, horario);
    QFETCH(QStringList, pontos);
    DiaTeste d;
    d.horario = horario;
    const TLinhaApuracao l = d.Rodar(pontos).linha;
    QTEST(QStringList({TextoColuna(l.ht), TextoColuna(l.hn), TextoColuna(l.ex), TextoColuna(l.en), TextoColuna(l.fa)})
              .join(u'/'),
          "esperado");
    // The time worked as the load arithmetic measures a schedule of these pairs.
    std::array<ParHorario, 4> pares;
    for (int i = 0; i + 1 < pontos.size(); i += 2)
        pares[i / 2] = {pontos[i], pontos[i + 1]};
    const int trabalhado = SomaHorasMinutos(CalculaCargaHoraria(pares, {}).chcan);
    // en is counted both in hn and in ex, so it is subtracted once. For the row "1h adiantado, 1h
    // a mais à noite": 07:00 + 02:17 + 02:08 - 01:08 = 10:17, the time worked.
    QCOMPARE(l.ht.value_or(0) + l.hn.value_or(0) + l.ex.value_or(0) - l.en.value_or(0), trabalhado);
}

void TstMotorDia::pontosImpressosSaoOsRegistrados()
{
    DiaTeste d;
    d.parametros.extra_minutosparacontar = 5;
    d.parametros.faltas_contarfaltasapartir = 5;
    d.parametros.extra_antesperiodo.fill(true);
    d.parametros.extra_aposperiodo.fill(true);
    // Each punch is within the five-minute tolerance of its slot, so the figures come from the
    // slotted times and show no absence and no overtime.
    const QStringList registrados{"07:57", "12:02", "12:58", "17:03"};
    TResultadoDia r = d.Rodar(registrados);
    QCOMPARE(TextoColuna(r.linha.ht), QStringLiteral("08:00"));
    QCOMPARE(TextoColuna(r.linha.ex), QStringLiteral("00:00"));
    QCOMPARE(TextoColuna(r.linha.fa), QStringLiteral("00:00"));
    // The printed punches are the registered ones, not the slotted ones, and there are exactly
    // four.
    QCOMPARE(QStringList(r.linha.ponto.begin(), r.linha.ponto.begin() + 4), registrados);
    QCOMPARE(r.linha.ponto.size(), 4);

    // The day-off paths show them too.
    d.entrada.fatos.ferias = true;
    // The vacation and rotation day-off paths print the registered punches too.
    r = d.Rodar(registrados);
    QCOMPARE(r.linha.ponto[0], QStringLiteral("07:57"));
    d.entrada.fatos.ferias = false;
    d.entrada.fatos.escalaFolga = true;
    r = d.Rodar(registrados);
    QCOMPARE(r.linha.ponto[3], QStringLiteral("17:03"));
}

void TstMotorDia::acumuladores()
{
    DiaTeste d;
    // With overtime percentages on, the Monday overtime goes to kind 2 and the holiday's to kind
    // 3.
    d.parametros.usarporcextra = true;
    d.parametros.tipoextra[DiaSegunda] = 2;
    d.parametros.tipoextra[DiaFeriado] = 3;

    // The fixture's default date is a Monday.
    TResultadoDia r = d.Rodar({"08:00", "12:00", "13:00", "17:30"}); // Monday: 00:30 overtime, kind 2
    QCOMPARE(TextoColuna(r.linha.extraexibir), QStringLiteral("00:30"));
    d.entrada.fatos.data = QDate(2025, 3, 4);
    r = d.Rodar({"08:45", "12:00", "13:00", "17:00"}); // Tuesday: 00:45 late
    QCOMPARE(TextoColuna(r.linha.faltaexibir), QStringLiteral("00:45"));
    // `extraexibir` and `faltaexibir` are running totals: Tuesday's row still shows Monday's 00:30
    // of overtime.
    QCOMPARE(TextoColuna(r.linha.extraexibir), QStringLiteral("00:30"));
    d.entrada.fatos.data = QDate(2025, 3, 5);
    d.entrada.fatos.feriado = true;
    r = d.Rodar({"08:00", "12:00"}); // holiday worked: 04:00 of holiday overtime, kind 3
    // 00:30 + 04:00 = 04:30 running, while `extraunico` holds only the holiday's 04:00.
    QCOMPARE(TextoColuna(r.linha.extraexibir), QStringLiteral("04:30"));
    QCOMPARE(TextoColuna(r.linha.faltaexibir), QStringLiteral("00:45"));
    QCOMPARE(TextoColuna(r.linha.extraunico), QStringLiteral("04:00"));

    // `extraTipo` is indexed by kind minus one: kind 2 holds 30 minutes and kind 3 holds 240.
    QCOMPARE(d.acc.extraTipo[1], 30);
    QCOMPARE(d.acc.extraTipo[2], 240);
    QCOMPARE(d.acc.extraFeriado, 240);
    QCOMPARE(d.acc.totalExtra, 270);
    QCOMPARE(d.acc.totalFalta, 45);
    // Normal time is Monday's 480 plus Tuesday's 435 (08:00 less 00:45). The worked holiday adds
    // overtime only, yet its 480 of load still counts.
    QCOMPARE(d.acc.totalNormal, 480 + 435);
    QCOMPARE(d.acc.totalCarga, 3 * 480);

    // Over 24 hours the running texts do not wrap.
    for (int i = 0; i < 6; ++i)
        d.Rodar({"08:00", "12:00"});
    QCOMPARE(TextoColuna(d.Rodar({"08:00", "12:00"}).linha.extraexibir), QStringLiteral("32:30"));
}

// A worker punching exactly on schedule has no absence and no overtime on any day: day,
// night and midnight-crossing shifts, three and four pairs, pairs ending or starting at
// midnight, other night windows and the reduced night hour on or off.
void TstMotorDia::noHorarioSemFaltaNemExtra_data()
{
    QTest::addColumn<THorario>("horario");
    // Each window is its start, its end and the length of its night hour. A 60:00 hour means night
    // time is not reduced.
    const NoturnoHorario semReducao{QStringLiteral("22:00"), QStringLiteral("05:00"), QStringLiteral("60:00")};
    const NoturnoHorario janela2106{QStringLiteral("21:00"), QStringLiteral("06:00"), QStringLiteral("52:30")};
    const QList<int> todos{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("comercial") << HorarioComercial();
    QTest::newRow("noturno") << HorarioNoturno();
    QTest::newRow("misto") << HorarioMisto();
    QTest::newRow("dias alternados") << HorarioTeste({"07:00", "12:00", "13:00", "19:00"}, {0, 2, 4, 6});
    QTest::newRow("quatro pares") << HorarioTeste({"06:00", "08:00", "09:00", "11:00", "12:00", "14:00", "15:00", "16:00"});
    QTest::newRow("cruza a meia-noite todo dia") << HorarioTeste({"21:00", "23:00", "23:30", "04:30"}, todos);
    QTest::newRow("madrugada") << HorarioTeste({"04:00", "06:00", "07:00", "10:00"}, {1, 2, 3, 4, 5, 6});
    QTest::newRow("um par") << HorarioTeste({"13:00", "22:00"});
    QTest::newRow("noite inteira num par") << HorarioTeste({"22:00", "05:00"});
    QTest::newRow("três pares pela noite") << HorarioTeste({"19:00", "22:00", "22:30", "01:00", "01:30", "04:00"});
    QTest::newRow("quatro pares pela noite") << HorarioTeste({"18:00", "20:00", "20:30", "23:00", "23:30", "02:00", "02:30", "04:00"});
    QTest::newRow("termina à meia-noite") << HorarioTeste({"16:00", "20:00", "21:00", "00:00"});
    QTest::newRow("começa à meia-noite") << HorarioTeste({"00:00", "04:00", "05:00", "08:00"});
    QTest::newRow("sem hora reduzida") << HorarioTeste({"22:00", "02:00", "03:00", "06:00"}, {1, 2, 3, 4, 5}, 1, semReducao);
    QTest::newRow("janela 21:00-06:00") << HorarioTeste({"20:00", "00:00", "01:00", "05:00"}, {1, 2, 3, 4, 5}, 1, janela2106);
}

void TstMotorDia::noHorarioSemFaltaNemExtra()
{
    QFETCH(THorario, horario);
    // Every schedule is also run with tolerances and same-day offsetting, then with a bank whose
    // thresholds are 00:00 as well, and in the two-punch method.
    enum Modo { Simples, Tolerancias, Banco, DoisPontos };
    for (Modo modo : {Simples, Tolerancias, Banco, DoisPontos}) {
        // A fresh fixture for each mode, so the totals checked at the end belong to that mode
        // alone.
        DiaTeste d;
        d.horario = horario;
        if (modo != Simples) {
            d.parametros.extra_minutosparacontar = 5;
            d.parametros.faltas_contarfaltasapartir = 5;
            d.parametros.extra_antesperiodo.fill(true);
            d.parametros.extra_aposperiodo.fill(true);
            d.parametros.compensacao_compensarfaltaeextramesmodia = true;
        }
        if (modo == Banco) {
            d.parametros.bancohoras_utilizabancodehoras = true;
            // Thresholds of 00:00 would send any stray minute to the bank, so bh stays 00:00 only
            // if nothing is left over.
            d.parametros.bancohoras_jogarnobancodehorasapos = "00:00";
            d.parametros.bancohoras_descontarapartir = "00:00";
        }
        d.parametros.espelhometodo2pontos = modo == DoisPontos;
        // Two weeks, so every weekday and its days off are covered, including days that a
        // midnight-crossing shift reaches.
        for (QDate data(2025, 3, 1); data <= QDate(2025, 3, 14); data = data.addDays(1)) {
            const THorarioTipoDia &dia = d.horario.Dia(data);
            QStringList pontos;
            // Days off get no punches. Working days get each scheduled pair's entry and exit in
            // slot order.
            if (dia.trabalha)
                for (int k = 0; k < 4; ++k)
                    if (!dia.ent[k].isEmpty())
                        pontos << dia.ent[k] << dia.sai[k];
            // The two-punch method keeps only the day's first entry and last exit.
            if (modo == DoisPontos && pontos.size() > 2)
                pontos = QStringList{pontos.first(), pontos.last()};
            d.entrada.fatos.data = data;
            const TResultadoDia r = d.Rodar(pontos);
            const QString onde = QStringLiteral("modo %1, %2").arg(int(modo)).arg(data.toString("dd/MM/yyyy"));
            QVERIFY2(TextoColuna(r.linha.fa) == "00:00", qPrintable(onde + " fa " + TextoColuna(r.linha.fa)));
            QVERIFY2(TextoColuna(r.linha.ex) == "00:00", qPrintable(onde + " ex " + TextoColuna(r.linha.ex)));
            // Without absence or overtime, day and night time together must be exactly the day's
            // load.
            QVERIFY2(r.linha.ht.value_or(0) + r.linha.hn.value_or(0) == r.linha.ch.value_or(0),
                     qPrintable(onde + " ht+hn " + TextoColuna(r.linha.ht) + "+" + TextoColuna(r.linha.hn) + " ch " + TextoColuna(r.linha.ch)));
            if (modo == Banco)
                QVERIFY2(TextoColuna(r.linha.bh) == "00:00", qPrintable(onde + " bh " + TextoColuna(r.linha.bh)));
        }
        QCOMPARE(d.acc.totalFalta, 0);
        QCOMPARE(d.acc.totalExtra, 0);
    }
}

// The driver hands each day the schedule in force on its date; a change in the middle of
// the period changes the day load from that date on.
void TstMotorDia::mudancaDeHorarioNoPeriodo()
{
    const THorario oito = HorarioComercial();
    const THorario seis = HorarioTeste({"08:00", "11:00", "12:00", "15:00"}, {1, 2, 3, 4, 5}, 2);
    DiaTeste d;
    for (QDate data(2025, 3, 3); data <= QDate(2025, 3, 14); data = data.addDays(1)) {
        // The schedule in force is switched by date before each run. The second schedule is six
        // hours, 3 + 3.
        d.horario = data < QDate(2025, 3, 10) ? oito : seis;
        d.entrada.fatos.data = data;
        const THorarioTipoDia &dia = d.horario.Dia(data);
        QStringList pontos;
        if (dia.trabalha)
            pontos << "08:00" << "12:00" << "13:00" << "17:00"; // always eight hours
        const TResultadoDia r = d.Rodar(pontos);
        if (!dia.trabalha)
            continue;
        // The eight punched hours match the first schedule exactly and are two hours over the
        // second.
        QCOMPARE(TextoColuna(r.linha.ex), data < QDate(2025, 3, 10) ? QStringLiteral("00:00") : QStringLiteral("02:00"));
    }
    // Five working days of the six-hour schedule at 120 minutes each. The load total is five days
    // of 480 plus five days of 360.
    QCOMPARE(d.acc.totalExtra, 5 * 120);
    QCOMPARE(d.acc.totalCarga, 5 * 480 + 5 * 360);
}

// The tests need no application object. The moc output is included because the `Q_OBJECT` class is
// declared in this source file.
QTEST_APPLESS_MAIN(TstMotorDia)
#include "tst_motordia.moc"
