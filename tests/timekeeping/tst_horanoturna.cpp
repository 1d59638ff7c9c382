// Night split of a pair and the reduced night hour.
#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <QtTest>

namespace {
// Parses a fixed "HH:MM" literal into minutes since midnight and dereferences MinutosDoDia's
// result unchecked, so it must only be given well-formed times; for example, "22:00" gives 1320.
int hm(const char *t) { return *MinutosDoDia(QString::fromLatin1(t)); }

// Reference: walk minute by minute, a minute is night when its start lies in [inicio, fim).
DivisaoPar caminhada(int e, int s, int ini, int fim)
{
    // The pair's length in minutes. An exit earlier than the entry wraps past midnight: 22:00 to
    // 06:00 is 360 - 1320 = -960, plus 1440, which gives 480. An exit equal to the entry gives 0,
    // not a whole day.
    int dur = s - e;
    if (dur < 0)
        dur += 1440;
    DivisaoPar r;
    for (int t = e; t < e + dur; ++t) {
        // A t past midnight runs beyond 1439, so it is folded back to a minute of the day before
        // it is tested against the window.
        const int m = t % 1440;
        // When ini < fim the window is a plain range. When ini > fim it wraps midnight, so a
        // minute is night at or after ini or before fim; for 22:00-05:00, minute 30 is night
        // because 30 < 300. When ini == fim the whole day is night.
        const bool noite = ini < fim ? (m >= ini && m < fim) : (ini == fim || m >= ini || m < fim);
        (noite ? r.noturno : r.normal)++;
    }
    return r;
}
} // namespace

class TstHoraNoturna : public QObject
{
    Q_OBJECT
private slots:
    void dividirPar_data();
    void dividirPar();
    void dividirParIgualCaminhada();
    void diasInteiros_data();
    void diasInteiros();
    void minutosPagos_data();
    void minutosPagos();
    void segundosHoraNoturna_data();
    void segundosHoraNoturna();
    void valorHoraNoturnaTexto();
    void diferencaHorarioNot_data();
    void diferencaHorarioNot();
    void diferencaHorarioNotErros();
    void doisPontos_data();
    void doisPontos();
};

void TstHoraNoturna::dividirPar_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("noturno");
    QTest::newRow("entra na janela") << "21:00" << "23:00" << "22:00" << "05:00" << 60 << 60;
    // The end of the window is open. The pair is night from 22:00 to 05:00 (420 minutes) and
    // normal from 05:00 to 06:00 (60 minutes).
    QTest::newRow("cruza a meia-noite, fim aberto") << "22:00" << "06:00" << "22:00" << "05:00" << 60 << 420;
    QTest::newRow("madrugada") << "01:00" << "05:00" << "22:00" << "05:00" << 0 << 240;
    QTest::newRow("madrugada em horario diurno") << "04:00" << "06:00" << "22:00" << "05:00" << 60 << 60;
    QTest::newRow("dia") << "08:00" << "17:00" << "22:00" << "05:00" << 540 << 0;
    // A pair from 05:00 to 22:00 touches both edges but holds no night minute: 05:00 is outside
    // the window, and the pair ends at 22:00 before any night minute starts.
    QTest::newRow("limites da janela") << "05:00" << "22:00" << "22:00" << "05:00" << 1020 << 0;
    QTest::newRow("um minuto de cada lado do fim") << "04:59" << "05:01" << "22:00" << "05:00" << 1 << 1;
    QTest::newRow("um minuto de cada lado do inicio") << "21:59" << "22:01" << "22:00" << "05:00" << 1 << 1;
    QTest::newRow("cobre a janela toda") << "20:00" << "08:00" << "22:00" << "05:00" << 300 << 420;
    // This pair runs 23 hours, from 03:00 to 02:00 the next day. Night is 03:00 to 05:00 (120)
    // plus 22:00 to 02:00 (240), giving 360; the other 1020 minutes are normal.
    QTest::newRow("23h desde a madrugada") << "03:00" << "02:00" << "22:00" << "05:00" << 1020 << 360;
    QTest::newRow("saida igual a entrada") << "22:00" << "22:00" << "22:00" << "05:00" << 0 << 0;
    // The window 01:00-04:00 does not cross midnight. The pair's first hour (00:00-01:00) and last
    // hour (04:00-05:00) are normal, giving 120 normal and 180 night.
    QTest::newRow("janela no mesmo dia") << "00:00" << "05:00" << "01:00" << "04:00" << 120 << 180;
    // Equal start and end make a window of 24 hours, so every minute of the pair is night.
    QTest::newRow("janela de 24h") << "08:00" << "12:00" << "22:00" << "22:00" << 0 << 240;
}

void TstHoraNoturna::dividirPar()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(int, normal);
    QFETCH(int, noturno);
    // The window is passed as a brace pair {start, end} of minutes of the day.
    const DivisaoPar p = DividirPar(*MinutosDoDia(entrada), *MinutosDoDia(saida),
                                    {*MinutosDoDia(inicio), *MinutosDoDia(fim)});
    QCOMPARE(p.normal, normal);
    QCOMPARE(p.noturno, noturno);
}

// A pair whose exit falls on a later date holds whole days besides what DividirPar measures.
void TstHoraNoturna::diasInteiros_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<int>("dias");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("noturno");
    // One whole day adds 1440 minutes, split as the 22:00-05:00 window splits a day: 1020 normal
    // and 420 night.
    QTest::newRow("24 horas") << "07:00" << "07:00" << 1 << 1020 << 420;
    QTest::newRow("rendido depois") << "07:00" << "07:03" << 1 << 1020 << 420;
    // The exit time of day is before the entry, so the single date change is only the midnight
    // wrap that DividirPar already counts, and no whole day is added.
    QTest::newRow("rendido antes: só a meia-noite") << "07:00" << "06:55" << 1 << 0 << 0;
    // Two whole days give double one day's split: 2 × 1020 normal and 2 × 420 night.
    QTest::newRow("dois dias") << "22:00" << "22:00" << 2 << 2040 << 840;
    QTest::newRow("mesmo dia") << "08:00" << "17:00" << 0 << 0 << 0;
}

void TstHoraNoturna::diasInteiros()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(int, dias);
    QFETCH(int, normal);
    QFETCH(int, noturno);
    const DivisaoPar p = DiasInteirosDoPar(*MinutosDoDia(entrada), *MinutosDoDia(saida), dias, {hm("22:00"), hm("05:00")});
    QCOMPARE(p.normal, normal);
    QCOMPARE(p.noturno, noturno);
}

// The arithmetic gives what a minute walk over every window occurrence gives, for pairs
// and windows on and off the hour, crossing midnight or not.
void TstHoraNoturna::dividirParIgualCaminhada()
{
    // The windows are on the hour, off the hour, within one day, 24 hours long (start equals end),
    // and starting at midnight.
    const QList<QPair<int, int>> janelas = {{hm("22:00"), hm("05:00")}, {hm("23:17"), hm("06:43")},
                                            {hm("01:00"), hm("04:00")}, {hm("21:00"), hm("21:00")},
                                            {hm("00:00"), hm("05:00")}};
    for (const auto &j : janelas) {
        // Steps of 13 and 17 minutes put entries and exits off the hour. This gives 111 entries ×
        // 85 exits, so 9435 pairs for each window.
        for (int e = 0; e < 1440; e += 13) {
            for (int s = 0; s < 1440; s += 17) {
                const DivisaoPar a = DividirPar(e, s, {j.first, j.second});
                const DivisaoPar b = caminhada(e, s, j.first, j.second);
                // The failure message shows the pair, the window, the arithmetic result and the
                // result of the minute walk.
                if (a.normal != b.normal || a.noturno != b.noturno)
                    QFAIL(qPrintable(QStringLiteral("par %1-%2 janela %3-%4: %5/%6, esperado %7/%8")
                                         .arg(e).arg(s).arg(j.first).arg(j.second)
                                         .arg(a.normal).arg(a.noturno).arg(b.normal).arg(b.noturno)));
            }
        }
    }
}

void TstHoraNoturna::minutosPagos_data()
{
    QTest::addColumn<int>("relogio");
    QTest::addColumn<int>("segundosHora");
    QTest::addColumn<int>("pagos");
    // At 3150 seconds per night hour, 60 clock minutes pay 60 × 3600 / 3150 = 68.57 minutes, which
    // is 68min34s and is expected as 69.
    QTest::newRow("1h -> 68min34s arredonda") << 60 << 3150 << 69;
    QTest::newRow("2h -> 137min8s fica") << 120 << 3150 << 137;
    QTest::newRow("61min -> 69min42s") << 61 << 3150 << 70;
    QTest::newRow("7h -> 8h") << 420 << 3150 << 480;
    QTest::newRow("421min -> 481min8s") << 421 << 3150 << 481;
    QTest::newRow("1min") << 1 << 3150 << 1;
    QTest::newRow("zero") << 0 << 3150 << 0;
    // A negative clock time pays 0 minutes.
    QTest::newRow("negativo") << -5 << 3150 << 0;
    QTest::newRow("hora de 60min nao reduz") << 60 << 3600 << 60;
    // These two rows mark where rounding switches. With 2420 seconds per hour, 1 minute pays
    // 1min29s and is expected as 2. With 2450 seconds per hour, it pays 1min28s and is expected as
    // 1.
    QTest::newRow("29s arredonda") << 1 << 2420 << 2;
    QTest::newRow("28s fica") << 1 << 2450 << 1;
    // A reduced hour of 0 seconds is expected to behave as 3150 seconds (52:30).
    QTest::newRow("valor invalido usa 52:30") << 60 << 0 << 69;
}

void TstHoraNoturna::minutosPagos()
{
    QFETCH(int, relogio);
    QFETCH(int, segundosHora);
    QFETCH(int, pagos);
    QCOMPARE(MinutosNoturnosPagos(relogio, segundosHora), pagos);
}

void TstHoraNoturna::segundosHoraNoturna_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("segundos");
    // "52:30" is read as 52 × 60 + 30 = 3150 seconds.
    QTest::newRow("52:30") << "52:30" << 3150;
    QTest::newRow("60:00") << "60:00" << 3600;
    QTest::newRow("45:00") << "45:00" << 2700;
    // Empty, short, unreadable or zero text all give the 3150 default.
    QTest::newRow("vazio") << "" << 3150;
    QTest::newRow("curto") << "52:3" << 3150;
    QTest::newRow("ilegivel") << "ab:cd" << 3150;
    QTest::newRow("zero") << "00:00" << 3150;
}

void TstHoraNoturna::segundosHoraNoturna()
{
    QFETCH(QString, texto);
    QFETCH(int, segundos);
    QCOMPARE(SegundosHoraNoturna(texto), segundos);
}

void TstHoraNoturna::valorHoraNoturnaTexto()
{
    // 7 clock hours pay 420 × 3600 / 3150 = 480 minutes, shown as "08:00".
    QCOMPARE(ValorHoraNoturna(QStringLiteral("07:00"), QStringLiteral("52:30")), QStringLiteral("08:00"));
    // An empty reduced-hour text falls back to 52:30, so 60 clock minutes pay 69 and are shown as
    // "01:09".
    QCOMPARE(ValorHoraNoturna(QStringLiteral("01:00"), QString()), QStringLiteral("01:09"));
    // The input may carry seconds, but the result is shown as HH:MM.
    QCOMPARE(ValorHoraNoturna(QStringLiteral("07:01:00"), QStringLiteral("52:30")), QStringLiteral("08:01"));
    QCOMPARE(ValorHoraNoturna(QStringLiteral("01:00"), QStringLiteral("60:00")), QStringLiteral("01:00"));
    QCOMPARE(ValorHoraNoturna(QStringLiteral("00:00"), QStringLiteral("52:30")), QStringLiteral("00:00"));
}

void TstHoraNoturna::diferencaHorarioNot_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("esperado");
    // The type text chooses which part of the pair is returned, as HH:MM:SS. Here "Normal" returns
    // the hour 21:00-22:00.
    QTest::newRow("normal") << "21:00" << "23:00" << "Normal" << "01:00:00";
    QTest::newRow("noturna") << "21:00" << "23:00" << "Noturna" << "01:00:00";
    // The spelling "Notura" is also accepted as night: 22:00 to 05:00 returns 07:00:00.
    QTest::newRow("grafia Notura") << "22:00" << "06:00" << "Notura" << "07:00:00";
    QTest::newRow("cruza meia-noite normal") << "22:00" << "06:00" << "Normal" << "01:00:00";
    QTest::newRow("madrugada noturna") << "01:00" << "05:00" << "Noturna" << "04:00:00";
    QTest::newRow("pontos com segundos") << "08:00:00" << "12:00:00" << "Normal" << "04:00:00";
    QTest::newRow("saida igual entrada") << "08:00" << "08:00" << "Normal" << "00:00:00";
}

void TstHoraNoturna::diferencaHorarioNot()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, tipo);
    QFETCH(QString, esperado);
    // Only the first pair of h is set; all other fields keep their default values.
    HorarioNoturnoDia h;
    h.ent1 = QStringLiteral("22:00");
    h.sai1 = QStringLiteral("05:00");
    QCOMPARE(CalculaDiferencaHorarioNot(entrada, saida, tipo, h), esperado);
}

void TstHoraNoturna::diferencaHorarioNotErros()
{
    HorarioNoturnoDia h;
    // An empty entry and an exit of 25:00 both fail conversion and throw ErroConversao.
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaDiferencaHorarioNot("", "12:00", "Normal", h));
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaDiferencaHorarioNot("08:00", "25:00", "Normal", h));
    HorarioNoturnoDia semJanela;
    // A blank "  :  " window end is also expected to throw.
    semJanela.fimhoranoturna = QStringLiteral("  :  ");
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaDiferencaHorarioNot("08:00", "12:00", "Normal", semJanela));
    // A weekday without its first pair still splits (the two-punch values stay zero).
    ValoresDoisPontos dp;
    // The field is preset to a wrong value to show that the call overwrites it.
    dp.atrasoEntrada = QStringLiteral("99:99");
    // From 08:10 to 12:00 the result is 230 normal minutes, shown as 03:50:00.
    QCOMPARE(CalculaDiferencaHorarioNot("08:10", "12:00", "Normal", h, &dp), QStringLiteral("03:50:00"));
    QCOMPARE(dp.atrasoEntrada, QStringLiteral("00:00"));
    QCOMPARE(dp.atrasoSaida, QStringLiteral("00:00"));
}

void TstHoraNoturna::doisPontos_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<bool>("doisPares");
    QTest::addColumn<QString>("atrasoEntrada");
    QTest::addColumn<QString>("atrasoSaida");
    QTest::newRow("no horario") << "08:00" << "17:00" << true << "00:00" << "00:00";
    QTest::newRow("atraso") << "08:10" << "17:00" << true << "00:10" << "00:00";
    QTest::newRow("saida depois") << "08:00" << "17:30" << true << "00:00" << "00:30";
    // An arrival at 12:30 falls in the 12:00-13:00 break. Only the missed first pair, 08:00 to
    // 12:00, counts as lateness, so the expected value is 04:00 and not 04:30.
    QTest::newRow("chega depois do 1o par") << "12:30" << "17:00" << true << "04:00" << "00:00";
    QTest::newRow("um par: atraso") << "08:10" << "17:00" << false << "00:10" << "00:00";
    QTest::newRow("um par: saida depois") << "08:00" << "17:20" << false << "00:00" << "00:20";
}

void TstHoraNoturna::doisPontos()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(bool, doisPares);
    QFETCH(QString, atrasoEntrada);
    QFETCH(QString, atrasoSaida);
    HorarioNoturnoDia h;
    h.ent1 = QStringLiteral("08:00");
    h.sai1 = doisPares ? QStringLiteral("12:00") : QStringLiteral("17:00");
    if (doisPares) {
        h.ent2 = QStringLiteral("13:00");
        h.sai2 = QStringLiteral("17:00");
    } else {
        // A blank "  :  " marks the second pair as absent, so the exit is compared with sai1
        // (17:00): 17:20 gives 00:20.
        h.ent2 = QStringLiteral("  :  ");
    }
    ValoresDoisPontos dp;
    // The returned split is not checked here; only the values written into dp are compared.
    CalculaDiferencaHorarioNot(entrada, saida, QStringLiteral("Normal"), h, &dp);
    QCOMPARE(dp.atrasoEntrada, atrasoEntrada);
    QCOMPARE(dp.atrasoSaida, atrasoSaida);
}

// QTEST_APPLESS_MAIN runs these slots without creating an application object.
QTEST_APPLESS_MAIN(TstHoraNoturna)
#include "tst_horanoturna.moc"
