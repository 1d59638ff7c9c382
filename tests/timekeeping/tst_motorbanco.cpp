// Hour bank movement, accumulated overtime and the period close of the time engine.
#include "motorfixture.h"
#include "timekeeping/engine/somahoras.h"
#include <QtTest>

namespace {

// Builds one stored bank movement. The code is the key the engine echoes back:
// debitoDaFaltaAteOQueFalta expects "9 -…" for the absence row made with code 9.
TLinhaBancoHoras Linha(int cod, const QString &saldo, const QString &op, const QString &motivo, bool automatica)
{
    TLinhaBancoHoras b;
    b.codrepbancodehoras = cod;
    b.saldohora = saldo;
    b.operacao = op;
    b.motivo = motivo;
    b.geradoautomaticamente = automatica;
    return b;
}

// Turns the bank on. Overtime beyond 02:00 goes to it, absence beyond the 00:15 tolerance is
// debited from it, and overtime is handled as type "E". With kExtra0230 the sheet keeps 02:00 and
// the bank gets 00:30.
void ComBanco(DiaTeste &d)
{
    d.parametros.bancohoras_utilizabancodehoras = true;
    d.parametros.bancohoras_jogarnobancodehorasapos = "02:00";
    d.parametros.bancohoras_descontarapartir = "00:15";
    d.parametros.bancohoras_tipooperacaoextra = "E";
}

// 08:00-12:00 and 13:00-19:30 add to 10:30 worked, which is 02:30 past the 08:00 of kNoHorario.
const QStringList kExtra0230{"08:00", "12:00", "13:00", "19:30"};
// 09:00-12:00 and 13:00-17:00 add to 07:00 worked, one hour short of the day.
const QStringList kFalta0100{"09:00", "12:00", "13:00", "17:00"};
const QStringList kNoHorario{"08:00", "12:00", "13:00", "17:00"};
const QStringList kAusente; // the whole day absent

} // namespace

// Runs without a QApplication, because QTEST_APPLESS_MAIN is used below.
class TstMotorBanco : public QObject
{
    Q_OBJECT

private slots:
    void movimentoDoDia_data();
    void movimentoDoDia();
    void debitoDaFaltaAteOQueFalta_data();
    void debitoDaFaltaAteOQueFalta();
    void tipoDeExtraSoOQueEPago_data();
    void tipoDeExtraSoOQueEPago();
    void bancoDesligado();
    void extraAcumulado_data();
    void extraAcumulado();
    void periodoComBanco();
    void fechamento();
    void saldoHoraQuatroDigitos();
};

// In each row, ex, fa and bh are the sheet's overtime, absence and bank texts. acao is the
// engine's intent for its automatic movement, saldohora is that movement's value ("*" skips the
// check), and ajuste_bh is the sum of the day's other movements.
void TstMotorBanco::movimentoDoDia_data()
{
    QTest::addColumn<AjusteDia>("ajuste");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("ex");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("bh");
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("saldohora"); // of the intent; "*" when none
    QTest::addColumn<QString>("ajuste_bh"); // ajustebancodehoras

    // Leaves the day as ComBanco set it.
    const AjusteDia nada = [](DiaTeste &) {};
    using I = TIntencaoBancoHoras;
    // Copies the given movements into the day's facts; they stand in for movements already stored
    // for the day.
    auto linhas = [](QVector<TLinhaBancoHoras> l) { return AjusteDia([l](DiaTeste &d) { d.entrada.fatos.bancoHoras = l; }); };

    // 02:30 overtime: the first 02:00 stays on the sheet, and the 00:30 beyond it is inserted as a
    // new automatic movement.
    QTest::newRow("extra acima do limite vai ao banco") << nada << kExtra0230 << "02:00" << "00:00" << "00:30" << int(I::Inserir) << "00:30" << "00:00";
    // With type "B", 01:30 of overtime, which is under the 02:00 limit, goes entirely to the bank,
    // and the sheet shows 00:00.
    QTest::newRow("tipo B dentro do limite: tudo ao banco") << AjusteDia([](DiaTeste &d) { d.parametros.bancohoras_tipooperacaoextra = "B"; })
        << QStringList{"08:00", "12:00", "13:00", "18:30"} << "00:00" << "00:00" << "01:30" << int(I::Inserir) << "01:30" << "00:00";
    // With type "B" and 03:00 over, the split matches type "E": the sheet keeps 02:00 and the bank
    // gets 01:00.
    QTest::newRow("tipo B acima do limite") << AjusteDia([](DiaTeste &d) { d.parametros.bancohoras_tipooperacaoextra = "B"; })
        << QStringList{"08:00", "12:00", "13:00", "20:00"} << "02:00" << "00:00" << "01:00" << int(I::Inserir) << "01:00" << "00:00";
    // The thresholds are strict: exactly at them nothing moves, one minute over moves one minute.
    QTest::newRow("extra igual ao limite fica no espelho") << nada << QStringList{"08:00", "12:00", "13:00", "19:00"}
        << "02:00" << "00:00" << "00:00" << int(I::Inserir) << "00:00" << "00:00";
    // 19:01 gives 02:01 overtime, so exactly one minute goes to the bank. A movement is still
    // inserted even when its value is 00:00.
    QTest::newRow("extra 1 min acima do limite") << nada << QStringList{"08:00", "12:00", "13:00", "19:01"}
        << "02:00" << "00:00" << "00:01" << int(I::Inserir) << "00:01" << "00:00";
    // Exactly 02:00 of type "B" overtime still goes entirely to the bank.
    QTest::newRow("tipo B igual ao limite: tudo ao banco") << AjusteDia([](DiaTeste &d) { d.parametros.bancohoras_tipooperacaoextra = "B"; })
        << QStringList{"08:00", "12:00", "13:00", "19:00"} << "00:00" << "00:00" << "02:00" << int(I::Inserir) << "02:00" << "00:00";
    // An 08:15 start lacks exactly the 00:15 tolerance, so the sheet keeps it and nothing is
    // debited.
    QTest::newRow("falta igual ao limite fica no espelho") << nada << QStringList{"08:15", "12:00", "13:00", "17:00"}
        << "00:00" << "00:15" << "00:00" << int(I::Inserir) << "00:00" << "00:00";
    // An 08:16 start lacks 00:16: the sheet keeps the 00:15 tolerance and the bank is debited
    // 00:01.
    QTest::newRow("falta 1 min acima do limite") << nada << QStringList{"08:16", "12:00", "13:00", "17:00"}
        << "00:00" << "00:15" << "-00:01" << int(I::Inserir) << "-00:01" << "00:00";
    // The one hour short: 00:15 stays on the sheet and 00:45 is debited.
    QTest::newRow("falta acima do limite é debitada") << nada << kFalta0100 << "00:00" << "00:15" << "-00:45" << int(I::Inserir) << "-00:45" << "00:00";
    // On a day marked as an absence, the whole 01:00 stays on the sheet.
    QTest::newRow("dia marcado como falta não debita") << AjusteDia([](DiaTeste &d) { d.entrada.fatos.diaFalta = true; })
        << kFalta0100 << "00:00" << "01:00" << "00:00" << int(I::Inserir) << "00:00" << "00:00";
    QTest::newRow("não enviar falta ao banco") << AjusteDia([](DiaTeste &d) { d.parametros.naoenviarfaltabancohoras = true; })
        << kFalta0100 << "00:00" << "01:00" << "00:00" << int(I::Inserir) << "00:00" << "00:00";
    // An existing automatic movement that already holds the computed 00:30 is left as it is.
    QTest::newRow("linha automática igual não é regravada") << linhas({Linha(7, "00:30", "+", "", true)})
        << kExtra0230 << "02:00" << "00:00" << "00:30" << int(I::Nenhuma) << "*" << "00:00";
    // The existing automatic movement, code 7, is rewritten from 01:00 down to 00:30.
    QTest::newRow("linha automática diferente é regravada") << linhas({Linha(7, "01:00", "+", "", true)})
        << kExtra0230 << "02:00" << "00:00" << "00:30" << int(I::Regravar) << "00:30" << "00:00";
    // The same automatic row turns from a credit into the day's debit.
    QTest::newRow("débito sobre crédito automático") << linhas({Linha(7, "00:30", "+", "", true)})
        << kFalta0100 << "00:00" << "00:15" << "-00:45" << int(I::Regravar) << "-00:45" << "00:00";
    // A manual credit does not stand in for the automatic one. The bank column shows 01:30, the
    // engine's 00:30 plus the manual 01:00, and ajuste_bh holds the 01:00.
    QTest::newRow("só linhas manuais: ganha a automática") << linhas({Linha(5, "01:00", "+", "Acerto", false)})
        << kExtra0230 << "02:00" << "00:00" << "01:30" << int(I::Inserir) << "00:30" << "01:00";
    // A payroll adjustment and a justified movement are left out of both the bank column and
    // ajuste_bh.
    QTest::newRow("acerto de folha e justificada fora da soma") << AjusteDia([](DiaTeste &d) {
            TLinhaBancoHoras acerto = Linha(5, "02:00", "+", "Acerto", false);
            acerto.acertofolhapagamento = true;
            TLinhaBancoHoras just = Linha(6, "01:00", "-", "Consulta", false);
            just.justificado = true;
            d.entrada.fatos.bancoHoras = {acerto, just};
        }) << kExtra0230 << "02:00" << "00:00" << "00:30" << int(I::Inserir) << "00:30" << "00:00";
    // The manual -08:00 is the day's bank value, so the engine writes no movement of its own.
    QTest::newRow("justificativa que desconta preserva a linha") << AjusteDia([](DiaTeste &d) {
            TJustificativa j;
            j.descricao = "Desconto";
            j.descontarbancodehoras = true;
            d.entrada.fatos.justificativa = j;
            d.entrada.fatos.bancoHoras = {Linha(9, "08:00", "-", "", false)};
        }) << kAusente << "00:00" << "00:15" << "-08:00" << int(I::Nenhuma) << "*" << "-08:00";
    // The absence register writes its debit justified and linked: that movement is the day's
    // debit, counted once; the engine writes none of its own beside it, and the sheet keeps
    // only the absence the movement leaves. The day absent unless said otherwise.
    const auto descontoDaFalta = [](DiaTeste &d, QVector<TLinhaBancoHoras> outras) {
        TJustificativa j;
        j.descricao = "Desconto";
        j.descontarbancodehoras = true;
        d.entrada.fatos.justificativa = j;
        TLinhaBancoHoras falta = Linha(9, "08:00", "-", "", false);
        falta.justificado = true;
        falta.faltaDescontaBanco = true;
        outras.prepend(falta);
        d.entrada.fatos.bancoHoras = outras;
    };
    // The 08:00 debit covers the whole absent day, so the sheet keeps no absence.
    QTest::newRow("justificativa que desconta com a linha da falta") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {});
        }) << kAusente << "00:00" << "00:00" << "-08:00" << int(I::Nenhuma) << "*" << "-08:00";
    // The row is still taken as the absence's debit, because it keeps the faltaDescontaBanco flag.
    QTest::newRow("linha da falta regravada (não justificada)") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {});
            d.entrada.fatos.bancoHoras[0].justificado = false;
            d.entrada.fatos.bancoHoras[0].motivo = "Desconto";
        }) << kAusente << "00:00" << "00:00" << "-08:00" << int(I::Nenhuma) << "*" << "-08:00";
    // The absence's -08:00 plus the manual +01:00 gives -07:00.
    QTest::newRow("justificativa que desconta com crédito manual no dia") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {Linha(5, "01:00", "+", "Acerto", false)});
        }) << kAusente << "00:00" << "00:00" << "-07:00" << int(I::Nenhuma) << "*" << "-07:00";
    // The absence's debit smaller than the day's absence: the sheet keeps the rest.
    QTest::newRow("linha da falta menor que a falta do dia") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {});
            d.entrada.fatos.bancoHoras[0].saldohora = "02:40";
        }) << kAusente << "00:00" << "05:20" << "-02:40" << int(I::Nenhuma) << "*" << "-02:40";
    // Part of the day worked: the day lacks only what was not, and the debit covers it.
    QTest::newRow("linha da falta cobre o que faltou") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {});
            d.entrada.fatos.bancoHoras[0].saldohora = "03:56";
        }) << QStringList{"07:59", "12:03", "13:02"} << "00:00" << "00:00" << "-03:56" << int(I::Nenhuma) << "*" << "-03:56";
    // 04:00 worked leaves 04:00 lacking; the 03:00 debit leaves 01:00 on the sheet.
    QTest::newRow("linha da falta menor que o que faltou") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {});
            d.entrada.fatos.bancoHoras[0].saldohora = "03:00";
        }) << QStringList{"08:00", "12:00"} << "00:00" << "01:00" << "-03:00" << int(I::Nenhuma) << "*" << "-03:00";
    // A movement the engine wrote beside the absence's debit before goes back to zero.
    QTest::newRow("automática ao lado da linha da falta é zerada") << AjusteDia([descontoDaFalta](DiaTeste &d) {
            descontoDaFalta(d, {Linha(7, "-07:45", "-", "", true)});
        }) << kAusente << "00:00" << "00:00" << "-08:00" << int(I::Zerar) << "00:00" << "-08:00";
    // Without the absence's debit on the day the engine debits the day itself.
    QTest::newRow("justificativa que desconta sem linha da falta") << AjusteDia([](DiaTeste &d) {
            TJustificativa j;
            j.descontarbancodehoras = true;
            d.entrada.fatos.justificativa = j;
        }) << kAusente << "00:00" << "00:15" << "-07:45" << int(I::Inserir) << "-07:45" << "00:00";

    // 2 March 2025 is a Sunday, a day off in this schedule.
    const AjusteDia domingo = [](DiaTeste &d) { d.entrada.fatos.data = QDate(2025, 3, 2); };
    // The automatic +01:00 is zeroed. The manual -00:20 stays and is the day's bank value.
    QTest::newRow("folga sem trabalho zera a automática") << AjusteDia([domingo](DiaTeste &d) {
            domingo(d);
            d.entrada.fatos.bancoHoras = {Linha(7, "01:00", "+", "", true), Linha(5, "00:20", "-", "Acerto", false)};
        }) << QStringList{} << "00:00" << "00:00" << "-00:20" << int(I::Zerar) << "00:00" << "-00:20";
    QTest::newRow("folga sem trabalho sem automática") << domingo << QStringList{} << "00:00" << "00:00" << "00:00" << int(I::Nenhuma) << "*" << "00:00";

    const AjusteDia feriado = [](DiaTeste &d) {
        d.entrada.fatos.feriado = true;
        d.entrada.fatos.descricaoFeriado = "Carnaval";
    };
    // On a holiday, all 10:30 worked is overtime on the sheet and nothing goes to the bank.
    QTest::newRow("feriado sem escala: extra inteira no espelho") << feriado << kExtra0230 << "10:30" << "00:00" << "00:00" << int(I::Nenhuma) << "*" << "00:00";
    // A holiday row computed before, with four hours worked: these are overtime, and no movement
    // is written.
    QTest::newRow("feriado trabalhado recalculado") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.linhaExistia = true;
        }) << QStringList{"08:00", "12:00"} << "04:00" << "00:00" << "00:00" << int(I::Nenhuma) << "*" << "00:00";
    // A holiday registered after its day was computed: the automatic movement of the old
    // computation is reset, as on any day off, instead of staying in the bank unseen.
    QTest::newRow("feriado sem marcação zera a automática") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.bancoHoras = {Linha(7, "-07:45", "-", "", true)};
        }) << QStringList{} << "00:00" << "00:00" << "00:00" << int(I::Zerar) << "00:00" << "00:00";
    // Only the automatic row, code 7, is zeroed; the manual row does not count in ajuste_bh here.
    QTest::newRow("feriado trabalhado zera a automática") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.bancoHoras = {Linha(7, "00:30", "+", "", true), Linha(5, "01:00", "+", "Acerto", false)};
        }) << kExtra0230 << "10:30" << "00:00" << "00:00" << int(I::Zerar) << "00:00" << "00:00";
    // An automatic row that already holds 00:00 needs no rewrite.
    QTest::newRow("feriado trabalhado com automática já zerada") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.bancoHoras = {Linha(7, "00:00", "+", "", true)};
        }) << kExtra0230 << "10:30" << "00:00" << "00:00" << int(I::Nenhuma) << "*" << "00:00";
    // A holiday on a rotation workday is handled as a normal day, giving the same split as row
    // "extra acima do limite vai ao banco".
    QTest::newRow("feriado em dia de escala de trabalho") << AjusteDia([feriado](DiaTeste &d) {
            feriado(d);
            d.entrada.fatos.escalaDiaTrabalho = true;
        }) << kExtra0230 << "02:00" << "00:00" << "00:30" << int(I::Inserir) << "00:30" << "00:00";

    // A row to be counted as worked, on a workday: the bank column is blank, and the row's 00:30
    // shows in ajuste_bh.
    QTest::newRow("calcular como trabalhada em dia de trabalho") << AjusteDia([](DiaTeste &d) {
            TLinhaBancoHoras ht = Linha(5, "00:30", "+", "HT", false);
            ht.calcularcomoht = true;
            d.entrada.fatos.bancoHoras = {ht};
        }) << kExtra0230 << "02:00" << "00:00" << "" << int(I::Inserir) << "00:30" << "00:30";
    // On a day off, the 04:00 counted as worked produces no automatic movement; the row stays in
    // ajuste_bh.
    QTest::newRow("calcular como trabalhada em folga") << AjusteDia([domingo](DiaTeste &d) {
            domingo(d);
            TLinhaBancoHoras ht = Linha(5, "04:00", "+", "HT", false);
            ht.calcularcomoht = true;
            d.entrada.fatos.bancoHoras = {ht};
        }) << QStringList{"08:00", "12:00"} << "00:00" << "00:00" << "00:00" << int(I::Nenhuma) << "*" << "04:00";
    // On a vacation day the automatic movement is rewritten to 00:00 and the sheet shows nothing.
    QTest::newRow("férias: movimento zerado") << AjusteDia([](DiaTeste &d) {
            d.entrada.fatos.ferias = true;
            d.entrada.fatos.bancoHoras = {Linha(7, "01:00", "+", "", true)};
        }) << kNoHorario << "00:00" << "00:00" << "00:00" << int(I::Regravar) << "00:00" << "00:00";
}

// Runs one day through the engine and checks the sheet row, the bank intent, and the period's
// running credits and debits.
void TstMotorBanco::movimentoDoDia()
{
    QFETCH(AjusteDia, ajuste);
    QFETCH(QStringList, pontos);
    QFETCH(QString, ex);
    QFETCH(QString, fa);
    QFETCH(QString, bh);
    QFETCH(int, acao);
    QFETCH(QString, saldohora);
    QFETCH(QString, ajuste_bh);

    DiaTeste d;
    // ComBanco comes first, so a row's adjustment can override its settings, such as the type "B"
    // rows.
    ComBanco(d);
    ajuste(d);
    const TResultadoDia r = d.Rodar(pontos);
    QCOMPARE(TextoColuna(r.linha.ex), ex);
    QCOMPARE(TextoColuna(r.linha.fa), fa);
    QCOMPARE(TextoColuna(r.linha.bh), bh);
    QCOMPARE(int(r.banco.acao), acao);
    // When a value is checked, the operation must follow its sign: "-00:45" gives "-", and "00:00"
    // or "00:30" gives "+".
    if (saldohora != QLatin1String("*")) {
        QCOMPARE(r.banco.saldohora, saldohora);
        QCOMPARE(r.banco.operacao, saldohora.startsWith('-') ? QStringLiteral("-") : QStringLiteral("+"));
    }
    QCOMPARE(TextoColuna(r.linha.ajustebancodehoras), ajuste_bh);
    // An inserted movement carries the same day as the sheet row.
    if (r.banco.acao == TIntencaoBancoHoras::Inserir)
        QCOMPARE(r.banco.dia, r.linha.dia);
    // The day's bank value goes to the period's credits or debits.
    const int m = SomaHorasMinutos(bh);
    QCOMPARE(d.acc.creditosBH - d.acc.debitosBH, m);
}

// A "Descontar do Banco de Horas" absence on a day that has ended takes from the bank what the day
// lacks, never more than its hours ("Hora a Abonar" of the day): its movement is changed to that,
// and back up to its hours when the day lacks more again; a day that lacks nothing (a day off, a
// holiday) debits nothing. What was worked beyond the load is the day's overtime, its excess over
// 02:00 the engine's own movement.
void TstMotorBanco::debitoDaFaltaAteOQueFalta_data()
{
    // The day kind; the default day is a Monday, which works 08:00.
    QTest::addColumn<QString>("dia"); // "sábado", "feriado", "folga da escala"; empty: Monday
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("movimento"); // the absence's movement as stored
    QTest::addColumn<int>("horas");         // its hours for the day; -1: unknown
    QTest::addColumn<QString>("debito");    // the movement changed to; empty: unchanged
    QTest::addColumn<QString>("ex");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("bh");
    QTest::addColumn<QString>("proprio"); // the engine's own movement inserted

    // 13:00-23:00 is 09:00 by day and 01:09 at night on an 08:00 day: nothing lacks.
    const QStringList tarde{"13:00", "23:00"};
    // 10:09 counted against 08:00 is 02:09 overtime: the sheet keeps 02:00, the engine moves 00:09
    // to the bank, and the absence's movement drops to 00:00.
    QTest::newRow("trabalhado além da carga") << QString() << tarde << "04:00" << 240 << "00:00" << "02:00" << "00:00" << "00:09" << "+00:09";
    // With no hours given, debitoDia stays unset, and the result matches the previous row.
    QTest::newRow("horas desconhecidas") << QString() << tarde << "04:00" << -1 << "00:00" << "02:00" << "00:00" << "00:09" << "+00:09";
    // DIEGO's 04:04: the day lacks 03:56.
    const QStringList diego{"07:59", "12:03", "13:02"};
    // The day lacks 03:56, less than the 05:00 stored and within the 300-minute cap, so the
    // movement is changed to 03:56.
    QTest::newRow("mais horas que a falta") << QString() << diego << "05:00" << 300 << "03:56" << "00:00" << "00:00" << "-03:56" << "";
    // The 03:00 stored is below the 03:56 lacking, so it stays unchanged and the sheet keeps the
    // remaining 00:56.
    QTest::newRow("menos horas que a falta") << QString() << diego << "03:00" << 180 << "" << "00:00" << "00:56" << "-03:00" << "";
    // Changed to 00:00 by an earlier computation, the day now absent whole.
    QTest::newRow("de volta às horas da falta") << QString() << QStringList{} << "00:00" << 240 << "04:00" << "00:00" << "04:00" << "-04:00" << "";
    // Days that lack nothing: a Saturday off, a holiday, a rotation's day off worked.
    QTest::newRow("sábado de folga") << "sábado" << QStringList{} << "04:00" << 240 << "00:00" << "00:00" << "00:00" << "00:00" << "";
    QTest::newRow("feriado") << "feriado" << QStringList{} << "04:00" << 240 << "00:00" << "00:00" << "00:00" << "00:00" << "";
    // A worked rotation day off lacks nothing. Its 04:00 worked are overtime, with 02:00 on the
    // sheet and 02:00 in the engine's movement.
    QTest::newRow("folga da escala trabalhada") << "folga da escala" << QStringList{"08:00", "12:00"} << "04:00" << 240 << "00:00" << "02:00" << "00:00" << "02:00" << "+02:00";
}

void TstMotorBanco::debitoDaFaltaAteOQueFalta()
{
    QFETCH(QStringList, pontos);
    QFETCH(QString, movimento);
    QFETCH(int, horas);
    QFETCH(QString, debito);
    DiaTeste d;
    ComBanco(d);
    QFETCH(QString, dia);
    // 1 March 2025 is a Saturday.
    if (dia == "sábado")
        d.entrada.fatos.data = QDate(2025, 3, 1);
    d.entrada.fatos.feriado = dia == "feriado";
    d.entrada.fatos.escalaFolga = dia == "folga da escala";
    TJustificativa j;
    j.descricao = "Folga banco";
    j.descontarbancodehoras = true;
    // Only a non-negative hour count sets debitoDia; -1 leaves it unset.
    if (horas >= 0)
        j.debitoDia = horas;
    d.entrada.fatos.justificativa = j;
    TLinhaBancoHoras falta = Linha(9, movimento, "-", "", false);
    falta.justificado = true;
    falta.faltaDescontaBanco = true;
    d.entrada.fatos.bancoHoras = {falta};
    const TResultadoDia r = d.Rodar(pontos);
    QStringList mudancas;
    // Each change is rendered as "code operationvalue", for example "9 -03:56".
    for (const TIntencaoBancoHoras &m : r.debitosFalta)
        mudancas << QStringLiteral("%1 %2%3").arg(m.codrepbancodehoras).arg(m.operacao, m.saldohora);
    QCOMPARE(mudancas, debito.isEmpty() ? QStringList() : QStringList{"9 -" + debito});
    QFETCH(QString, ex);
    QFETCH(QString, fa);
    QFETCH(QString, bh);
    QCOMPARE(TextoColuna(r.linha.ex), ex);
    QCOMPARE(TextoColuna(r.linha.fa), fa);
    QCOMPARE(TextoColuna(r.linha.bh), bh);
    // The engine's own movement is the overtime the sheet does not keep, and none without it.
    QFETCH(QString, proprio);
    // Compared only when the engine inserts a movement; otherwise the expected text must be empty.
    QCOMPARE(r.banco.acao == TIntencaoBancoHoras::Inserir ? r.banco.operacao + r.banco.saldohora : QString(), proprio);
}

// The overtime kinds total what the sheet pays: overtime sent to the bank or to the
// accumulated store is not also counted in a kind.
void TstMotorBanco::tipoDeExtraSoOQueEPago_data()
{
    QTest::addColumn<AjusteDia>("ajuste");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("ex");

    const QStringList extra0100{"08:00", "12:00", "13:00", "18:00"};
    QTest::newRow("sem banco") << AjusteDia([](DiaTeste &) {}) << kExtra0230 << "02:30";
    // ComBanco itself serves as the adjustment, converted to AjusteDia.
    QTest::newRow("banco: excesso acima do limite") << AjusteDia(ComBanco) << kExtra0230 << "02:00";
    QTest::newRow("banco tipo B dentro do limite") << AjusteDia([](DiaTeste &d) {
            ComBanco(d);
            d.parametros.bancohoras_tipooperacaoextra = "B";
        }) << extra0100 << "00:00";
    // The holiday's kind is set to 1 as well. The body checks that kind 1 is counted in
    // extraTipo[0].
    QTest::newRow("banco em feriado: nada vai ao banco") << AjusteDia([](DiaTeste &d) {
            ComBanco(d);
            d.entrada.fatos.feriado = true;
            d.parametros.tipoextra[DiaFeriado] = 1;
        }) << kExtra0230 << "10:30";
    // Of the 02:30, the 00:30 over the limit goes to the accumulated store, so only 02:00 is
    // counted in a kind.
    QTest::newRow("extra acumulada acima do limite") << AjusteDia([](DiaTeste &d) {
            d.parametros.usarextraacumulado = true;
            d.parametros.extraacumuladoapartirde = "02:00";
        }) << kExtra0230 << "02:00";
    // The Sunday's four hours are counted as worked through the HT row, so no overtime is left to
    // count.
    QTest::newRow("banco calculado como trabalhada em folga") << AjusteDia([](DiaTeste &d) {
            d.entrada.fatos.data = QDate(2025, 3, 2);
            d.parametros.tipoextra[DiaDomingo] = 1;
            TLinhaBancoHoras ht = Linha(5, "04:00", "+", "HT", false);
            ht.calcularcomoht = true;
            d.entrada.fatos.bancoHoras = {ht};
        }) << QStringList{"08:00", "12:00"} << "00:00";
}

void TstMotorBanco::tipoDeExtraSoOQueEPago()
{
    QFETCH(AjusteDia, ajuste);
    QFETCH(QStringList, pontos);
    QFETCH(QString, ex);

    DiaTeste d;
    // Monday, the default day, gets kind 1, which fills extraTipo[0], as the rows expect.
    d.parametros.usarporcextra = true;
    d.parametros.tipoextra[DiaSegunda] = 1;
    ajuste(d);
    const TResultadoDia r = d.Rodar(pontos);
    QCOMPARE(TextoColuna(r.linha.ex), ex);
    QCOMPARE(d.acc.extraTipo[0], SomaHorasMinutos(ex));
    QCOMPARE(d.acc.extraTipo[1] + d.acc.extraTipo[2], 0);
}

void TstMotorBanco::bancoDesligado()
{
    // DiaTeste leaves the bank off by default, so all 02:30 stays on the sheet.
    DiaTeste d;
    TResultadoDia r = d.Rodar(kExtra0230);
    QCOMPARE(TextoColuna(r.linha.ex), QStringLiteral("02:30"));
    QVERIFY(TextoColuna(r.linha.bh).isEmpty());
    QCOMPARE(int(r.banco.acao), int(TIntencaoBancoHoras::Nenhuma));

    // bhexibir, and the reason exchange between the sheet and the automatic row.
    ComBanco(d);
    // A manual row flagged as not shown in the bank computation still adds its 00:10 to the bank
    // column: 00:30 plus 00:10 gives 00:40.
    TLinhaBancoHoras oculta = Linha(5, "00:10", "+", "Ajuste", false);
    oculta.naoexibircalculobh = true;
    TJustificativa j;
    j.descricao = "Consulta";
    // With horaabonar as the blank mask text, the justification excuses no hours. Its description
    // becomes the motive of the rewritten automatic row 7.
    j.horaabonar = "  :  ";
    d.entrada.fatos.justificativa = j;
    d.entrada.fatos.bancoHoras = {Linha(7, "01:00", "+", "", true), oculta};
    r = d.Rodar(kExtra0230);
    QVERIFY(r.linha.bhexibir);
    QCOMPARE(int(r.banco.acao), int(TIntencaoBancoHoras::Regravar));
    QCOMPARE(r.banco.codrepbancodehoras, 7);
    QCOMPARE(r.banco.motivo.value_or("?"), QStringLiteral("Consulta"));
    QCOMPARE(TextoColuna(r.linha.bh), QStringLiteral("00:40"));

    // With no justification, the automatic row's own motive shows in feriasferiado, and the intent
    // carries no motive.
    d.entrada.fatos.justificativa.reset();
    d.entrada.fatos.bancoHoras = {Linha(7, "01:00", "+", "Compensação", true)};
    r = d.Rodar(kExtra0230);
    QVERIFY(!r.banco.motivo);
    QCOMPARE(r.linha.feriasferiado, QStringLiteral("Compensação"));

    // With accumulated overtime the bank is not used.
    d.parametros.usarextraacumulado = true;
    d.entrada.fatos.bancoHoras.clear();
    r = d.Rodar(kExtra0230);
    QCOMPARE(TextoColuna(r.linha.ex), QStringLiteral("02:30"));
    QCOMPARE(int(r.banco.acao), int(TIntencaoBancoHoras::Nenhuma));
}

void TstMotorBanco::extraAcumulado_data()
{
    // saldo and saldoFinal are the accumulated store's balance in minutes; limite is the threshold
    // text.
    QTest::addColumn<int>("saldo");
    QTest::addColumn<bool>("comoTrabalhada");
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QStringList>("pontos");
    QTest::addColumn<QString>("ex");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("ht");
    QTest::addColumn<QString>("bh");
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("movimento"); // operacao + valor
    QTest::addColumn<int>("saldoFinal");

    using M = TMovimentoExtraAcumulado;
    // 03:15 of overtime: 02:00 stays on the sheet and 01:15 is stored, so the balance goes from 0
    // to 75.
    QTest::newRow("03:15 de extra com limite 02:00") << 0 << false << "02:00" << QStringList{"08:00", "12:00", "13:00", "20:15"}
        << "02:00" << "00:00" << "08:00" << "01:15" << int(M::Gravar) << "+01:15" << 75;
    // 00:40 lacking is taken from the 60-minute balance, leaving 20. The sheet shows no absence,
    // and the bank column shows the 00:20 left.
    QTest::newRow("saldo 01:00, falta 00:40") << 60 << false << "02:00" << QStringList{"08:40", "12:00", "13:00", "17:00"}
        << "00:00" << "00:00" << "07:20" << "00:20" << int(M::Gravar) << "-00:40" << 20;
    // 02:00 lacking: the balance covers 01:00 and drops to 0, and the sheet keeps the other 01:00.
    QTest::newRow("saldo 01:00, falta 02:00") << 60 << false << "02:00" << QStringList{"10:00", "12:00", "13:00", "17:00"}
        << "00:00" << "01:00" << "06:00" << "00:00" << int(M::Gravar) << "-01:00" << 0;
    // With the covered absence counted as worked, ht is 08:00 instead of 07:20.
    QTest::newRow("falta coberta conta como trabalhada") << 60 << true << "02:00" << QStringList{"08:40", "12:00", "13:00", "17:00"}
        << "00:00" << "00:00" << "08:00" << "00:20" << int(M::Gravar) << "-00:40" << 20;
    // 01:00 of overtime is within the limit, so the previous movement is removed and the balance
    // stays at 30.
    QTest::newRow("extra dentro do limite: movimento anterior sai") << 30 << false << "02:00" << QStringList{"08:00", "12:00", "13:00", "18:00"}
        << "01:00" << "00:00" << "08:00" << "00:30" << int(M::Remover) << "" << 30;
    // With a blank limit the step does not run: no movement, a blank bank column, and the balance
    // unchanged.
    QTest::newRow("sem limite o passo não roda") << 30 << false << "  :  " << QStringList{"08:00", "12:00", "13:00", "18:00"}
        << "01:00" << "00:00" << "08:00" << "" << int(M::Nenhuma) << "" << 30;
}

void TstMotorBanco::extraAcumulado()
{
    QFETCH(int, saldo);
    QFETCH(bool, comoTrabalhada);
    QFETCH(QString, limite);
    QFETCH(QStringList, pontos);
    QFETCH(QString, ex);
    QFETCH(QString, fa);
    QFETCH(QString, ht);
    QFETCH(QString, bh);
    QFETCH(int, acao);
    QFETCH(QString, movimento);
    QFETCH(int, saldoFinal);

    DiaTeste d;
    d.parametros.usarextraacumulado = true;
    d.parametros.extraacumuladoapartirde = limite;
    d.parametros.extraacumuladocomotrabalhada = comoTrabalhada;
    d.acc.saldoExtraAcumulado = saldo;
    const TResultadoDia r = d.Rodar(pontos);
    QCOMPARE(TextoColuna(r.linha.ex), ex);
    QCOMPARE(TextoColuna(r.linha.fa), fa);
    QCOMPARE(TextoColuna(r.linha.ht), ht);
    QCOMPARE(TextoColuna(r.linha.bh), bh);
    QCOMPARE(int(r.extraAcumulado.acao), acao);
    QCOMPARE(r.extraAcumulado.operacao + r.extraAcumulado.valor, movimento);
    QCOMPARE(d.acc.saldoExtraAcumulado, saldoFinal);
    // The running sheet texts are not kept with accumulated overtime.
    QVERIFY(TextoColuna(r.linha.faltaunica).isEmpty());
    QCOMPARE(d.acc.faltaCorrente, 0);
}

// Two weeks with bank movements, closed with the prior balance and the payroll adjustment.
void TstMotorBanco::periodoComBanco()
{
    DiaTeste d;
    ComBanco(d);
    // A prior balance of 02:00.
    d.acc.saldoAnterior = 120;
    // Monday 3 to Sunday 16 March 2025, two full weeks.
    for (QDate data(2025, 3, 3); data <= QDate(2025, 3, 16); data = data.addDays(1)) {
        d.entrada.fatos.data = data;
        QStringList pontos;
        if (data == QDate(2025, 3, 4))
            pontos = kExtra0230; // +00:30
        else if (data == QDate(2025, 3, 12))
            pontos = kFalta0100; // -00:45
        else if (d.horario.Dia(data).trabalha)
            pontos = kNoHorario;
        d.Rodar(pontos);
    }
    QCOMPARE(d.acc.creditosBH, 30);
    QCOMPARE(d.acc.debitosBH, 45);

    TEntradaFechamento entrada;
    // A payroll adjustment of -00:15.
    entrada.acertoFolha = -15;
    const TTotaisPeriodo t = FecharPeriodo(d.acc, d.parametros, entrada);
    // The period's 30 credit minus 45 debit is -00:15. The total 01:30 is the 02:00 prior balance,
    // less that 00:15, less the 00:15 adjustment.
    QCOMPARE(t.bhperiodo, QStringLiteral("-00:15"));
    QCOMPARE(t.bancodehoras, QStringLiteral("02:00"));
    QCOMPARE(t.acertofolhapagamento, QStringLiteral("-00:15"));
    QCOMPARE(t.bhtotal, QStringLiteral("01:30"));
    QCOMPARE(t.extotal, QStringLiteral("02:00"));
    QCOMPARE(t.fatotal, QStringLiteral("00:15"));
    // Ten workdays make 80:00 of load. Worked hours are 79:00: the short day's missing hour is
    // taken off, and the long day's overtime is not added.
    QCOMPARE(t.httotal, QStringLiteral("79:00"));
    QCOMPARE(t.chtotal, QStringLiteral("80:00"));
    // The 02:00 overtime less the 00:15 absence.
    QCOMPARE(t.extramenosfalta, QStringLiteral("01:45"));
    // After the close the running credits and debits add up to zero.
    QCOMPARE(d.acc.creditosBH + d.acc.debitosBH, 0);
}

void TstMotorBanco::fechamento()
{
    TAcumuladores acc;
    acc.totalNormal = 600;
    acc.totalNoturno = 120;
    acc.totalExtra = 90;
    acc.totalFalta = 30;
    acc.totalCarga = 720;
    acc.dsrTotal = 480;
    acc.extraTipo = {60, 30, 0};
    TParametros p;
    TEntradaFechamento e;
    e.extraexibirFinal = 90;

    // hnmaisht is 600+120 minutes, or 12:00, and totalmaisdsr adds the 480 DSR minutes for 20:00.
    // With the display and percentage settings off, no displayed overtime, kinds or final balance
    // are produced.
    TTotaisPeriodo t = FecharPeriodo(acc, p, e);
    QCOMPARE(t.hnmaisht, QStringLiteral("12:00"));
    QCOMPARE(t.totalmaisdsr, QStringLiteral("20:00"));
    QCOMPARE(t.exmaisen, QStringLiteral("01:30"));
    QCOMPARE(t.entotal, QStringLiteral("00:00"));
    QCOMPARE(t.attotal, QStringLiteral("00:00"));
    QCOMPARE(t.dsrtotal, QStringLiteral("08:00"));
    QVERIFY(!t.extraexibir);
    QVERIFY(t.extratipo[0].isEmpty());
    QVERIFY(!t.salvarSaldoFinal);

    // Worked total with overtime keeps the night hours in hn + ht.
    p.exibirtotaltrabalhadocomextra = true;
    p.usarporcextra = true;
    p.porcextra = {50, 100, 0};
    p.utilizarsaldobancodehorasfinal = true;
    acc.extraComoTrabalhada = 30;
    // Displayed overtime is the 90 less the 30 counted as worked, which is 01:00. hnmaisht is
    // httotal's 11:00 plus the 02:00 of night hours, and totalmaisdsr adds the 08:00 DSR. The
    // kinds show extraTipo's 60 and 30 minutes.
    t = FecharPeriodo(acc, p, e);
    QCOMPARE(t.extraexibir.value_or("?"), QStringLiteral("01:00"));
    QCOMPARE(t.httotal, QStringLiteral("11:00"));
    QCOMPARE(t.hnmaisht, QStringLiteral("13:00"));
    QCOMPARE(t.totalmaisdsr, QStringLiteral("21:00"));
    QCOMPARE(t.extratipo[0], QStringLiteral("01:00"));
    QCOMPARE(t.extratipo[1], QStringLiteral("00:30"));
    QCOMPARE(t.porctipo[1], 100.0);
    QVERIFY(t.salvarSaldoFinal);

    // Accumulated overtime: with the balances ignored the total overtime gains the balance.
    TParametros acumulado;
    acumulado.usarextraacumulado = true;
    acc.saldoExtraAcumulado = 45;
    e.saldobh = true;
    // Total overtime is the 90 minutes plus the 45-minute balance, 02:15. No bank period total is
    // produced with the accumulated store.
    t = FecharPeriodo(acc, acumulado, e);
    QCOMPARE(t.extotal, QStringLiteral("02:15"));
    QVERIFY(t.bhperiodo.isEmpty());
}

void TstMotorBanco::saldoHoraQuatroDigitos()
{
    // Four digits without a colon read as HHMM, so "0130" is 90 minutes.
    QCOMPARE(MinutosSaldoHora("0130"), 90);
    QCOMPARE(MinutosSaldoHora("-0130"), -90);
    QCOMPARE(MinutosSaldoHora("01:30"), 90);
    QCOMPARE(MinutosSaldoHora("130"), 130 * 60); // a bare number is hours
    QCOMPARE(MinutosSaldoHora("  :  "), 0);
    // The sum 30 is 90 less 45 less 15; the row "-00:15" under "-" counts as a 15-minute debit.
    QCOMPARE(SomaCreditosDebitos({Linha(1, "0130", "+", "", false), Linha(2, "00:45", "-", "", false),
                                  Linha(3, "-00:15", "-", "", true), Linha(4, "00:00", "-", "", false)}),
             30);
}

// No QApplication is created; the engine and totals run without one.
QTEST_APPLESS_MAIN(TstMotorBanco)
#include "tst_motorbanco.moc"
