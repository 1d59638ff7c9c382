// Daily loads of a schedule and the register's duration sums.
#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/cargahoraria.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <QtTest>

using Pares = std::array<ParHorario, 4>;
// Registers the four-pair array as a metatype so QTest::addColumn<Pares> and QFETCH can carry it
// through the data rows.
Q_DECLARE_METATYPE(Pares)

namespace {
// Fills entry, exit, entry, exit in the order given, so {"08:00", "12:00", "13:00"} gives pair 0
// 08:00–12:00 and pair 1 with entry 13:00 and an empty exit; pairs not reached keep empty strings.
Pares pares(std::initializer_list<const char *> t)
{
    Pares p;
    int i = 0;
    for (const char *x : t) {
        // i / 2 picks the pair and the parity of i picks the field.
        QString &alvo = i % 2 == 0 ? p[i / 2].entrada : p[i / 2].saida;
        alvo = QString::fromLatin1(x);
        ++i;
    }
    return p;
}
} // namespace

class TstCargaHoraria : public QObject
{
    Q_OBJECT
private slots:
    void carga_data();
    void carga();
    void cargaErros();
    void cargaIgualDiaNoHorario();
    void diferencaHorario_data();
    void diferencaHorario();
    void diferencaHorarioNoturnaRotinaUnica();
    void arredondar_data();
    void arredondar();
    void somaHorasRegistro_data();
    void somaHorasRegistro();
};

void TstCargaHoraria::carga_data()
{
    QTest::addColumn<Pares>("p");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("chcan");
    QTest::addColumn<QString>("chn");
    // chcan is the whole day load and chn the paid night part. Here 22:00–05:00 is 420 clock
    // minutes; at a 52:30 night hour that is 420 × 60 / 52.5 = 480 paid minutes, shown as 08:00.
    QTest::newRow("noite inteira") << pares({"22:00", "05:00"}) << "52:30" << "08:00" << "08:00";
    QTest::newRow("dois pares diurnos") << pares({"08:00", "12:00", "13:00", "17:00"}) << "52:30" << "08:00" << "00:00";
    QTest::newRow("segundo par depois da meia-noite") << pares({"19:00", "23:00", "00:30", "03:00"}) << "52:30"
                                                      << "07:00" << "04:00";
    // 60 clock minutes × 60 / 52.5 = 68.57 paid minutes, shown as 01:09.
    QTest::newRow("1h noturna") << pares({"22:00", "23:00"}) << "52:30" << "01:09" << "01:09";
    QTest::newRow("2h noturnas") << pares({"22:00", "00:00"}) << "52:30" << "02:17" << "02:17";
    QTest::newRow("61min noturnos") << pares({"22:00", "23:01"}) << "52:30" << "01:10" << "01:10";
    // The night is converted on the day's total: 61 + 61 = 122 clock minutes gives 139.43, shown
    // as 02:19. Converting each pair would give 01:10 + 01:10 = 02:20.
    QTest::newRow("convertida uma vez no dia") << pares({"22:00", "23:01", "23:30", "00:31"}) << "52:30" << "02:19"
                                               << "02:19";
    QTest::newRow("so entrada") << pares({"08:00", ""}) << "52:30" << "00:00" << "00:00";
    QTest::newRow("saida com mascara") << pares({"08:00", "  :  ", "13:00", "17:00"}) << "52:30" << "04:00" << "00:00";
    // Only 04:00–05:00 falls in the window: 60 minutes paid as 01:09, plus 60 daytime minutes,
    // gives 02:09.
    QTest::newRow("madrugada em horario diurno") << pares({"04:00", "06:00"}) << "52:30" << "02:09" << "01:09";
    // The window closes at 05:00, so 420 night minutes are paid as 08:00, and 05:00–06:00 adds 60
    // plain minutes, giving 09:00.
    QTest::newRow("fim da janela aberto") << pares({"22:00", "06:00"}) << "52:30" << "09:00" << "08:00";
    QTest::newRow("hora de 60 minutos") << pares({"22:00", "05:00"}) << "60:00" << "07:00" << "07:00";
    QTest::newRow("valor vazio usa 52:30") << pares({"22:00", "05:00"}) << "" << "08:00" << "08:00";
    // An exit just before the entry spans 1439 minutes. 1439 − 420 = 1019 plain minutes, plus 480
    // paid, gives 24:59.
    QTest::newRow("24h ou mais sem virar") << pares({"06:00", "05:59"}) << "52:30" << "24:59" << "08:00";
    // An exit equal to the entry counts as a full 24 hours: 1020 plain minutes plus 480 paid gives
    // 25:00.
    QTest::newRow("24 horas: saída igual à entrada") << pares({"07:00", "07:00"}) << "52:30" << "25:00" << "08:00";
    // Pairs 2 and 3 are empty, but the fourth pair is still counted.
    QTest::newRow("quarto par") << pares({"08:00", "09:00", "", "", "", "", "10:00", "11:00"}) << "52:30" << "02:00"
                                << "00:00";
    QTest::newRow("vazio") << Pares{} << "52:30" << "00:00" << "00:00";
}

void TstCargaHoraria::carga()
{
    QFETCH(Pares, p);
    QFETCH(QString, valor);
    QFETCH(QString, chcan);
    QFETCH(QString, chn);
    NoturnoHorario n;
    n.valorhoranoturna = valor;
    const CargaDia c = CalculaCargaHoraria(p, n);
    QCOMPARE(c.chcan, chcan);
    QCOMPARE(c.chn, chn);
}

void TstCargaHoraria::cargaErros()
{
    NoturnoHorario n;
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaCargaHoraria(pares({"08:00", "25:00"}), n));
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaCargaHoraria(pares({"8h00", "12:00"}), n));
    NoturnoHorario semJanela;
    // With no window start, any day with a pair fails to convert.
    semJanela.iniciohoranoturna.clear();
    QVERIFY_THROWS_EXCEPTION(ErroConversao, CalculaCargaHoraria(pares({"08:00", "12:00"}), semJanela));
    // A day without pairs needs no window.
    QCOMPARE(CalculaCargaHoraria(Pares{}, semJanela).chcan, QStringLiteral("00:00"));
    // A try/catch is used here, not QVERIFY_THROWS_EXCEPTION, so the message can be checked for
    // the text that failed.
    try {
        CalculaCargaHoraria(pares({"08:00", "12:00", "13:00", "99:00"}), n);
        QFAIL("sem erro");
    } catch (const ErroConversao &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("99:00")), qPrintable(e.mensagem()));
    }
}

// A worker who punches exactly the schedule's pairs gets, through the day computation's
// routines (split each pair, convert the day's night once), exactly the schedule's load.
void TstCargaHoraria::cargaIgualDiaNoHorario()
{
    const QList<Pares> horarios = {
        pares({"08:00", "12:00", "13:00", "17:00"}), pares({"22:00", "05:00"}),
        pares({"19:00", "23:00", "00:30", "03:00"}), pares({"22:00", "23:01", "23:30", "00:31"}),
        pares({"04:00", "06:00"}),                   pares({"21:07", "02:13", "03:01", "06:59"}),
        pares({"14:00", "18:00", "19:00", "22:47"}), pares({"23:00", "01:00", "01:30", "04:00", "04:30", "07:00"}),
    };
    const QStringList valores = {QStringLiteral("52:30"), QStringLiteral("60:00"), QStringLiteral("50:00")};
    for (const QString &valor : valores) {
        NoturnoHorario n;
        n.valorhoranoturna = valor;
        HorarioNoturnoDia dia;
        for (const Pares &p : horarios) {
            // The clock minutes of each pair are summed first and converted only once per day, as
            // CalculaCargaHoraria must do for the two results to match.
            int normal = 0, noturno = 0;
            for (const ParHorario &par : p) {
                // A pair with a blank entry adds nothing to either sum.
                if (HoraEmBranco(par.entrada))
                    continue;
                normal += SomaHorasMinutos(CalculaDiferencaHorarioNot(par.entrada, par.saida, "Normal", dia));
                noturno += SomaHorasMinutos(CalculaDiferencaHorarioNot(par.entrada, par.saida, "Noturna", dia));
            }
            // ValorHoraNoturna turns the day's night clock minutes into paid minutes at the given
            // hour value.
            const int pagos = ValorHoraNoturna(noturno, valor);
            const CargaDia c = CalculaCargaHoraria(p, n);
            QCOMPARE(MinutosParaTexto(normal + pagos), c.chcan);
            QCOMPARE(MinutosParaTexto(pagos), c.chn);
        }
    }
}

void TstCargaHoraria::diferencaHorario_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("segundos");
    // 68 minutes 34 seconds are paid; 34 seconds is at least 29, so the value rounds up to 69
    // minutes.
    QTest::newRow("1h noturna arredonda") << "22:00" << "23:00" << "NOTURNA" << 69 * 60;
    // 137 minutes 8 seconds; 8 seconds is below 29, so the seconds are kept unrounded.
    QTest::newRow("2h noturnas guardam segundos") << "22:00" << "00:00" << "NOTURNA" << 137 * 60 + 8;
    QTest::newRow("normal") << "08:00" << "12:00" << "NORMAL" << 4 * 3600;
    QTest::newRow("normal de par noturno") << "22:00" << "23:00" << "NORMAL" << 0;
    // Only 20:00–22:00 is plain time; the rest of the pair lies in the night window.
    QTest::newRow("cruza meia-noite") << "20:00" << "02:00" << "NORMAL" << 2 * 3600;
    QTest::newRow("24 horas normal") << "07:00" << "07:00" << "NORMAL" << 17 * 3600;
    QTest::newRow("24 horas noturna") << "07:00" << "07:00" << "NOTURNA" << 8 * 3600;
}

void TstCargaHoraria::diferencaHorario()
{
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, tipo);
    QFETCH(int, segundos);
    // A default NoturnoHorario supplies the window and hour value behind the conversions in these
    // rows.
    QCOMPARE(CalculaDiferencaHorario(entrada, saida, tipo, QStringLiteral("nao"), NoturnoHorario{}), segundos);
}

// The per-pair night value, once rounded, is what the single clock-to-paid routine pays:
// the register and the day computation cannot drift apart by a minute.
void TstCargaHoraria::diferencaHorarioNoturnaRotinaUnica()
{
    for (const char *valor : {"52:30", "60:00", "50:17"}) {
        NoturnoHorario n;
        n.valorhoranoturna = QString::fromLatin1(valor);
        const int segundosHora = SegundosHoraNoturna(n.valorhoranoturna);
        for (int m = 1; m <= 420; ++m) { // 22:00 to 22:00 is a 24-hour pair, in the table above
            // The modulo wraps exits past midnight: m = 150 gives (1320 + 150) % 1440 = 30,
            // written as "00:30".
            const int fim = (22 * 60 + m) % 1440;
            const QString textoSaida = QString::asprintf("%02d:%02d", fim / 60, fim % 60);
            const int s = CalculaDiferencaHorario(QStringLiteral("22:00"), textoSaida, QStringLiteral("NOTURNA"),
                                                  QStringLiteral("nao"), n);
            // After rounding, the per-pair seconds must equal the paid minutes the day routine
            // computes for the same clock minutes.
            QCOMPARE(Arredondar(s) / 60, MinutosNoturnosPagos(m, segundosHora));
            QVERIFY(s % 60 < 29); // seconds that make a minute were already rounded
        }
    }
}

void TstCargaHoraria::arredondar_data()
{
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("saida");
    // A remainder of 29 seconds or more rounds up to the next whole minute; anything less is left
    // as it is.
    QTest::newRow("34s sobe") << 68 * 60 + 34 << 69 * 60;
    QTest::newRow("8s fica") << 137 * 60 + 8 << 137 * 60 + 8;
    QTest::newRow("28s fica") << 88 << 88;
    QTest::newRow("29s sobe") << 89 << 120;
    // 59 minutes 59 seconds rounds up across the hour, to 3600.
    QTest::newRow("vai para a hora") << 59 * 60 + 59 << 3600;
    QTest::newRow("zero") << 0 << 0;
}

void TstCargaHoraria::arredondar()
{
    QFETCH(int, entrada);
    QFETCH(int, saida);
    QCOMPARE(Arredondar(entrada), saida);
}

void TstCargaHoraria::somaHorasRegistro_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("esperado");
    // Sums are not wrapped at 24 hours, so 23:30 + 01:45 gives 25:15.
    QTest::newRow("passa de 24h") << "23:30" << "01:45" << "+" << "25:15";
    // A negative result keeps a leading minus, even below one hour.
    QTest::newRow("negativo menor que 1h") << "00:30" << "01:00" << "-" << "-00:30";
    QTest::newRow("menos 65 minutos") << "00:00" << "01:05" << "-" << "-01:05";
    QTest::newRow("cem horas") << "99:30" << "00:30" << "+" << "100:00";
    QTest::newRow("operando negativo") << "-01:30" << "01:30" << "+" << "00:00";
    QTest::newRow("vazio e mascara") << "" << "  :  " << "+" << "00:00";
    // Any operator other than "-" adds.
    QTest::newRow("outra operacao soma") << "08:00" << "01:00" << "x" << "09:00";
    // An operand of seven characters gives an empty result, not a sum.
    QTest::newRow("sete caracteres") << "1000:00" << "00:00" << "+" << "";
    QTest::newRow("negativo de sete") << "00:00" << "-100:00" << "+" << "";
}

void TstCargaHoraria::somaHorasRegistro()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, op);
    QFETCH(QString, esperado);
    QCOMPARE(SomaHoras_(a, b, op), esperado);
    // Non-digit text throws whatever the operator is.
    QVERIFY_THROWS_EXCEPTION(ErroConversao, SomaHoras_(QStringLiteral("ab:cd"), QStringLiteral("01:00"), op));
}

QTEST_APPLESS_MAIN(TstCargaHoraria)
#include "tst_cargahoraria.moc"
