// Weekly paid rest and holiday expansion of the time engine.
#include "motorfixture.h"
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/somahoras.h"
#include <QMap>
#include <QtTest>

namespace {

// Test harness for one CalcularDSR call: a row's ajuste fills its fields, then Rodar builds the
// day rows and callbacks from them. A default instance closes the week on Saturday, credits 08:00
// per week and lets 01:00 of absence pass.
struct DSRTeste
{
    // Parameters used for every day when mudaEm is invalid; otherwise used only for days before
    // it.
    TParametros parametros;
    // The set in force from mudaEm on, when a date is given.
    TParametros depois;
    // Left invalid by default, so depois is never read unless a row sets this.
    QDate mudaEm;
    THorario horario = HorarioComercial();
    // Absence per date as "hh:mm"; dates not in the map give "00:00" rows.
    QMap<QDate, QString> faltas;
    bool linhasAnteriores = false; // the scratch table still holds the days before the period
    bool embaralhadas = false;     // rows out of date order, each absence split over two rows
    // An ajuste may set contrato, feriados, ferias, possuiEscalonamento or horarioNaData here
    // before Rodar runs. Rodar overwrites only the period, the rows and parametroNaData.
    TEntradaDSR entrada;

    DSRTeste()
    {
        parametros.dsr_ultimodiadasemana = "Sabado";
        parametros.dsr_somarhoras = "08:00";
        parametros.dsr_descontaraofaltarnasemana = "01:00";
    }
    // Returns the engine result for inicio..fim. The rows come from faltas, so a test changes
    // absences only through that map.
    TResultadoDSR Rodar(const QDate &inicio, const QDate &fim)
    {
        entrada.inicio = inicio;
        entrada.fim = fim;
        entrada.linhas.clear();
        // With linhasAnteriores the rows start six days early. For a Thursday start that reaches
        // back to the Friday before, so the whole week closing on the first Saturday has rows.
        for (QDate d = linhasAnteriores ? inicio.addDays(-6) : inicio; d <= fim; d = d.addDays(1))
            entrada.linhas.append({d, SomaHorasMinutos(faltas.value(d, "00:00"))});
        // Each day becomes two rows, fa - fa/2 and fa/2: 61 minutes become 31 and 30. The fa -
        // fa/2 halves sit in ascending date order at the front and the fa/2 halves in descending
        // order at the back. Only a per-date sum of 61 exceeds the 60-minute allowance.
        if (embaralhadas) {
            QVector<TLinhaDSR> outras;
            for (auto it = entrada.linhas.crbegin(); it != entrada.linhas.crend(); ++it) {
                outras.append({it->data, it->fa / 2});
                outras.prepend({it->data, it->fa - it->fa / 2});
            }
            entrada.linhas = outras;
        }
        // The returned reference points into this object, which outlives the CalcularDSR call. Any
        // day on or after mudaEm reads depois.
        entrada.parametroNaData = [this](const QDate &d) -> const TParametros & {
            return mudaEm.isValid() && d >= mudaEm ? depois : parametros;
        };
        // Kept when the ajuste already set a per-date schedule, so only tests without one get the
        // fixed horario.
        if (!entrada.horarioNaData)
            entrada.horarioNaData = [this](const QDate &) { return &horario; };
        return CalcularDSR(entrada);
    }
};

using AjusteDSR = std::function<void(DSRTeste &)>;

} // namespace

// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(AjusteDSR)

class TstMotorDSR : public QObject
{
    Q_OBJECT

private slots:
    void dsr_data();
    void dsr();
    void horaEmMinutos_data();
    void horaEmMinutos();
    void feriadosNoPeriodo();
};

void TstMotorDSR::dsr_data()
{
    QTest::addColumn<AjusteDSR>("ajuste");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QString>("creditado");
    QTest::addColumn<QString>("perdido");
    QTest::addColumn<QString>("total");

    // Ajuste that leaves every default in place.
    const AjusteDSR nada = [](DSRTeste &) {};
    // dom is a Sunday and ter11 the Tuesday nine days later. With a Saturday close, exactly one
    // week, the one closing on the 8th, ends inside the period.
    const QDate dom(2025, 3, 2), ter11(2025, 3, 11);
    // Builds an ajuste that records one absence. The lambda captures by value, so each row keeps
    // its own date and time.
    auto falta = [](QDate d, QString t) { return AjusteDSR([d, t](DSRTeste &x) { x.faltas[d] = t; }); };

    // The last three columns are creditado, perdido and total. Total is creditado less perdido
    // unless espelho_mostrardsrdescontar is set.
    QTest::newRow("10 dias a partir de domingo: uma semana") << nada << dom << ter11 << "08:00" << "00:00" << "08:00";
    // The limit is inclusive: 60 minutes against an allowance of 60 keeps the credit, while 61
    // loses the whole 08:00.
    QTest::newRow("falta igual à permitida mantém") << falta(QDate(2025, 3, 5), "01:00") << dom << ter11 << "08:00" << "00:00" << "08:00";
    QTest::newRow("falta acima da permitida perde") << falta(QDate(2025, 3, 5), "01:01") << dom << ter11 << "08:00" << "08:00" << "00:00";
    QTest::newRow("linhas fora de ordem somam por data") << AjusteDSR([](DSRTeste &x) {
        x.embaralhadas = true;
        x.faltas[QDate(2025, 3, 5)] = "01:01";
    }) << dom << ter11 << "08:00" << "08:00" << "00:00";
    // An absence on the Saturday that closes the week does not count against that week.
    QTest::newRow("falta do próprio dia de fechamento não conta") << falta(QDate(2025, 3, 8), "02:00") << dom << ter11 << "08:00" << "00:00" << "08:00";
    // The period starts on Thursday the 6th, so the Monday absence has no row and the week closing
    // on the 8th is credited in full.
    QTest::newRow("semana iniciada antes do período, sem linhas") << falta(QDate(2025, 3, 3), "02:00")
        << QDate(2025, 3, 6) << QDate(2025, 3, 12) << "08:00" << "00:00" << "08:00";
    // Same period, but the rows start on the Friday before, so the Monday 02:00 is seen and the
    // week is lost.
    QTest::newRow("semana iniciada antes do período, linhas guardadas") << AjusteDSR([](DSRTeste &x) {
            x.faltas[QDate(2025, 3, 3)] = "02:00";
            x.linhasAnteriores = true;
        }) << QDate(2025, 3, 6) << QDate(2025, 3, 12) << "08:00" << "08:00" << "00:00";
    // Saturdays the 1st, 8th and 15th close inside the period: 3 × 08:00 = 24:00. The Friday
    // absence loses the week of the 8th, leaving 16:00.
    QTest::newRow("perda e crédito na virada da semana") << falta(QDate(2025, 3, 7), "02:00")
        << QDate(2025, 3, 1) << QDate(2025, 3, 16) << "24:00" << "08:00" << "16:00";
    // A rotation turns off every credit, including the holiday that would otherwise add its load.
    QTest::newRow("escala no período: sem DSR") << AjusteDSR([](DSRTeste &x) {
            x.entrada.possuiEscalonamento = true;
            x.parametros.dsr_contarnosferiados = true;
            x.entrada.feriados = {{4, 3, 0, "Carnaval"}};
        }) << dom << ter11 << "00:00" << "00:00" << "00:00";
    // 03:00 loses the week, yet total stays 08:00: with this flag the loss is shown but not
    // subtracted.
    QTest::newRow("mostrar o DSR a descontar") << AjusteDSR([](DSRTeste &x) {
            x.faltas[QDate(2025, 3, 5)] = "03:00";
            x.parametros.espelho_mostrardsrdescontar = true;
        }) << dom << ter11 << "08:00" << "08:00" << "08:00";
    // When the closing Saturday falls in holidays and the flag is set, nothing is credited and
    // nothing is lost.
    QTest::newRow("férias no dia de fechamento") << AjusteDSR([](DSRTeste &x) {
            x.parametros.naosomardsremdiasdeferias = true;
            x.entrada.ferias = {QDate(2025, 3, 8)};
        }) << dom << ter11 << "00:00" << "00:00" << "00:00";
    // Tuesdays the 4th and 11th close weeks: 2 × 08:00.
    QTest::newRow("Terça fecha a semana") << AjusteDSR([](DSRTeste &x) { x.parametros.dsr_ultimodiadasemana = "Terça"; })
        << dom << ter11 << "16:00" << "00:00" << "16:00";
    // A blank time is read as no allowance, so a single minute is enough to lose the week.
    QTest::newRow("permissão vazia: qualquer falta perde") << AjusteDSR([](DSRTeste &x) {
            x.parametros.dsr_descontaraofaltarnasemana = "  :  ";
            x.faltas[QDate(2025, 3, 4)] = "00:01";
        }) << dom << ter11 << "08:00" << "08:00" << "00:00";

    // Holidays: yearly ones in every year the period covers, with the load of the schedule
    // in force on the holiday.
    const AjusteDSR feriados = [](DSRTeste &x) {
        x.parametros.dsr_contarnosferiados = true;
        // The period has closing Saturdays 21/12, 28/12 and 04/01 (24:00) and two holidays, 25/12
        // and 01/01, each worth the 08:00 day, for 40:00. The 2023 entry falls outside the period.
        x.entrada.feriados = {{25, 12, 0, "Natal"}, {1, 1, -1, "Ano Novo"}, {20, 11, 2023, "Consciência Negra"}};
    };
    QTest::newRow("feriados na virada do ano") << feriados << QDate(2024, 12, 20) << QDate(2025, 1, 5) << "40:00" << "00:00" << "40:00";
    // From 2025 on the schedule gives 6 hours a weekday, so the 01/01 holiday adds 06:00: 24 + 8 +
    // 6 = 38:00.
    QTest::newRow("feriado com o horário vigente") << AjusteDSR([feriados](DSRTeste &x) {
            feriados(x);
            // Static, so the pointer handed out by horarioNaData stays valid after the ajuste
            // returns.
            static const THorario seis = HorarioTeste({"08:00", "11:00", "12:00", "15:00"}, {1, 2, 3, 4, 5}, 2);
            x.entrada.horarioNaData = [&x](const QDate &d) { return d.year() >= 2025 ? &seis : &x.horario; };
        }) << QDate(2024, 12, 20) << QDate(2025, 1, 5) << "38:00" << "00:00" << "38:00";
    // The 25/12 holiday falls within holidays and adds nothing: 24 + 8 = 32:00.
    QTest::newRow("feriado nas férias não soma") << AjusteDSR([feriados](DSRTeste &x) {
            feriados(x);
            x.entrada.ferias = {QDate(2024, 12, 25)};
        }) << QDate(2024, 12, 20) << QDate(2025, 1, 5) << "32:00" << "00:00" << "32:00";
    // Each holiday by the set in force on its day, whatever the set of the period's last day.
    const auto somaFeriadosAte = [](bool antes) {
        return AjusteDSR([antes](DSRTeste &x) {
            // depois starts as a copy, so both sets share the weekly credit and only
            // contarnosferiados differs.
            x.depois = x.parametros;
            (antes ? x.parametros : x.depois).dsr_contarnosferiados = true;
            x.mudaEm = QDate(2025, 9, 15);
            x.entrada.feriados = {{9, 9, 0, "Feriado municipal"}, {16, 9, 0, "Padroeiro"}};
        });
    };
    // Four Saturdays give 32:00, plus one holiday counted: the 9th under the first set, or the
    // 16th under the second. Both cases give 40:00.
    QTest::newRow("feriados somados até 14/09") << somaFeriadosAte(true) << QDate(2025, 9, 1) << QDate(2025, 9, 30)
        << "40:00" << "00:00" << "40:00";
    QTest::newRow("feriados somados a partir de 15/09") << somaFeriadosAte(false) << QDate(2025, 9, 1)
        << QDate(2025, 9, 30) << "40:00" << "00:00" << "40:00";
    // A week that closes outside the contract, and a holiday outside it, credit nothing (and
    // lose nothing): the days after the dismissal, or before the admission, are none of his.
    const auto contrato = [](QDate admissao, QDate demissao) {
        return AjusteDSR([admissao, demissao](DSRTeste &x) {
            x.parametros.dsr_contarnosferiados = true;
            // Holidays fall on Tuesday the 4th and Thursday the 13th, and a full-day absence on
            // Wednesday the 12th.
            x.entrada.feriados = {{4, 3, 0, "Carnaval"}, {13, 3, 0, "Municipal"}};
            x.entrada.contrato = {admissao, demissao};
            x.faltas[QDate(2025, 3, 12)] = "08:00";
        });
    };
    // Weeks closing on the 1st and 8th (16:00) plus the holiday of the 4th. The holiday of the
    // 13th and the absence of the 12th come after the dismissal.
    QTest::newRow("demitido em 10/03") << contrato({}, QDate(2025, 3, 10)) << QDate(2025, 3, 1) << QDate(2025, 3, 31)
        << "24:00" << "00:00" << "24:00";
    // Weeks up to the 15th (24:00) and both holidays (16:00) make 40:00. The absence of the 12th
    // loses the week that closes on the dismissal day.
    QTest::newRow("demitido num sábado, a semana fechada no dia") << contrato({}, QDate(2025, 3, 15))
        << QDate(2025, 3, 1) << QDate(2025, 3, 31) << "40:00" << "08:00" << "32:00";
    // Weeks closing on the 15th, 22nd and 29th plus the holiday of the 13th give 32:00. The week
    // of the 15th began before admission but closes inside the contract, so the absence of the
    // 12th still loses it.
    QTest::newRow("admitido em 12/03") << contrato(QDate(2025, 3, 12), {}) << QDate(2025, 3, 1) << QDate(2025, 3, 31)
        << "32:00" << "08:00" << "24:00";
    QTest::newRow("feriado em dia sem carga usa a noturna") << AjusteDSR([](DSRTeste &x) {
            x.parametros.dsr_contarnosferiados = true;
            // The Tuesday chcan is set to zero on a night schedule, yet the holiday on the 4th
            // still adds 06:51 over the 08:00 weekly credit.
            x.horario = HorarioNoturno();
            x.horario.dias[DiaTerca].chcan = "00:00";
            x.entrada.feriados = {{4, 3, 0, "Carnaval"}};
        }) << dom << ter11 << "14:51" << "00:00" << "14:51";
}

void TstMotorDSR::dsr()
{
    QFETCH(AjusteDSR, ajuste);
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QString, creditado);
    QFETCH(QString, perdido);
    QFETCH(QString, total);

    DSRTeste x;
    // Each row's ajuste runs on a fresh harness, so no state passes between rows.
    ajuste(x);
    const TResultadoDSR r = x.Rodar(inicio, fim);
    // Results are compared as "hh:mm" text, so a minute off shows in the failure message.
    QCOMPARE(MinutosParaTexto(r.creditado), creditado);
    QCOMPARE(MinutosParaTexto(r.perdido), perdido);
    QCOMPARE(MinutosParaTexto(r.total), total);
}

void TstMotorDSR::horaEmMinutos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("minutos");
    QTest::addColumn<bool>("erro");
    QTest::newRow("08:00") << "08:00" << 480 << false;
    // Hours above 24 are accepted: 100 × 60 + 30 = 6030.
    QTest::newRow("100:30") << "100:30" << 6030 << false;
    // The sign applies to the whole value, minutes included: -(60 + 30).
    QTest::newRow("negativo") << "-01:30" << -90 << false;
    // Each bad text must throw ErroApuracao; the 0 in these rows is never read.
    QTest::newRow("vazio") << "" << 0 << true;
    QTest::newRow("sem dois pontos") << "0800" << 0 << true;
    QTest::newRow("letras") << "ab:cd" << 0 << true;
}

void TstMotorDSR::horaEmMinutos()
{
    QFETCH(QString, texto);
    QFETCH(int, minutos);
    QFETCH(bool, erro);
    if (erro)
        QVERIFY_THROWS_EXCEPTION(ErroApuracao, HoraEmMinutos(texto));
    else
        QCOMPARE(HoraEmMinutos(texto), minutos);
}

void TstMotorDSR::feriadosNoPeriodo()
{
    // Per the expected list, Natal repeats in every year while Tiradentes appears only in its own
    // year. 29/02 therefore appears only in 2024 within this range.
    const QVector<TFeriadoCadastro> cadastro{{25, 12, 0, "Natal"}, {21, 4, 2025, "Tiradentes"}, {29, 2, 0, "Bissexto"}};
    const QVector<TFeriadoData> r = FeriadosNoPeriodo(cadastro, QDate(2023, 12, 1), QDate(2025, 12, 31));
    QStringList datas;
    for (const TFeriadoData &f : r)
        datas << f.data.toString("dd/MM/yyyy");
    // The result is in date order across entries, not in register order.
    QCOMPARE(datas, (QStringList{"25/12/2023", "29/02/2024", "25/12/2024", "21/04/2025", "25/12/2025"}));

    QString descricao;
    // A repeating entry matches any year, even one far beyond the range above.
    QVERIFY(EhFeriado(cadastro, QDate(2031, 12, 25), &descricao));
    QCOMPARE(descricao, QStringLiteral("Natal"));
    // Tiradentes is tied to 2025, so 2024 misses. descricao, still holding "Natal", must be
    // cleared.
    QVERIFY(!EhFeriado(cadastro, QDate(2024, 4, 21), &descricao));
    QVERIFY(descricao.isEmpty());
}

QTEST_APPLESS_MAIN(TstMotorDSR)
#include "tst_motordsr.moc"
