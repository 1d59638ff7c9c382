/*
 * Reads through the entity controllers against the program's database schema: clocks, employees
 * and their schedules, day records with the punches behind their slots, punch reasons, hour-bank
 * movements and the issuer, plus one MySQL-mapped issuer read on MariaDB. initTestCase builds the
 * one fixture all tests share. Tests that add rows or rename a table undo it before their
 * assertions, so a failure does not spoil the next test. A Get for a key with no row returns an
 * object with defaults, never null; tests check this case by case.
 */
#include "bancoprogramateste.h"
#include "common/sqlteste.h"
#include "core/dados/conexao.h"
#include "core/vx/vxdao.h"
#include "entities/controllers.h"
#include "testdbmy.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

namespace {

const QDate kDia(2025, 3, 1);

// A day of March 2025, the month of the fixture's rows.
QDate D(int dia)
{
    return QDate(2025, 3, dia);
}

// Keeps list order, so comparisons check sorting as well as membership.
QList<QDate> Datas(const TObjectList<TRepGerenciamentoDePonto> &l)
{
    QList<QDate> r;
    for (const auto &d : l)
        r << d->Data;
    return r;
}

// Every property of each day record alike in both lists (the moment a record was written is no
// part of the AEJ's read); false after the first that differs, the test failed.
bool MesmosValores(const TObjectList<TRepGerenciamentoDePonto> &a, const TObjectList<TRepGerenciamentoDePonto> &b)
{
    // Values are compared as RTTI strings by each property's lookup name. The caller must check
    // that b has at least as many entries as a first.
    const auto rtti = TvxRTTI<TRepGerenciamentoDePonto>::New(true);
    for (int i = 0; i < a.Count(); ++i)
        for (const PropriedadeVx &p : TRepGerenciamentoDePonto::Mapeamento().Propriedades()) {
            if (p.Nome() == QLatin1String("Datahorainsercao"))
                continue;
            const QString nome = p.NomeBusca();
            if (rtti->GetValueFromName(*a.At(i), nome) != rtti->GetValueFromName(*b.At(i), nome)) {
                // qFail records the failure at this spot; the false return lets the caller stop
                // before further checks.
                QTest::qFail(qPrintable(QStringLiteral("%1 de %2").arg(nome).arg(i)), __FILE__, __LINE__);
                return false;
            }
        }
    return true;
}

} // namespace

// One fixture on the program's schema: employees with and without position, dismissed or
// not; five day records of ANA with punches from two clocks; reasons; hour-bank movements;
// the employer with its city and accountant; three clocks.
class TstControllers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Prepares the schema and connection that the controllers read through.
    BancoProgramaTeste m_banco;

private slots:
    void initTestCase();
    void relogio();
    void funcionario();
    void funcionariosAtivos();
    void horario();
    void diasParaAej();
    void diasDeVariosParaAej();
    void pontosDeOutrosDiasEDeOutros();
    void soAsPropriedadesPedidas();
    void valorPorColuna();
    void motivoDoPonto();
    void movimentosDoBanco();
    void emitente();
    void emitenteMySql();
    void erroDoBancoChegaAoChamador();
};

// Skips every test when no database can be reached. The home variable is pointed at a temporary
// directory before the database is prepared.
void TstControllers::initTestCase()
{
    if (!TestDatabase::disponivel())
        QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
    qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
    m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
    const BancoProgramaTeste &b = m_banco;
    b.exec("insert into repcargo (codrepcargo, descricao) values (1, 'ANALISTA')");
    b.exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'ADM')");
    // segundachcan '08:00' later counts as 480 minutes; tercaent1 keeps a leading space so
    // trimming can be checked.
    b.exec("insert into rephorario (codrephorario, identificacao, segunda, segundachcan, segundachn, tercaent1, "
           "feriadochcan, p4saida) values (1, 'COMERCIAL', true, '08:00', '01:00', ' 8:00', '04:00', '18:00')");
    // BETO has a position code that names no position; CAIO's dismissal flag is NULL.
    b.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, codrephorario, "
           "senha, demitido, dataadmissao) values "
           "(1, 'ANA', '123.456.789-09', 1, 1, 1, '1234', false, '2020-02-03'), "
           "(2, 'BETO', '', 55, 1, 1, '', false, null), "
           "(3, 'CAIO', '', 1, 1, 1, '', null, null), "
           "(4, 'DIRCEU', '', 1, null, 1, '', true, null)");
    // Clock 8 has every optional column NULL, to check what NULL reads as.
    b.exec("insert into rep (codrep, descricao, senha, chave, ultimonsr, ativo, portaria, numerofabricacao) values "
           "(7, 'ENTRADA', 'admin', 'k7', 120, true, '671', '00014003750000001'), "
           "(8, 'FUNDOS', null, null, null, null, null, null)");
    // Punch 101 has a numeric tipomobile '2' and punch 102 the text 'API'. The day record 12
    // refers to both through its slot keys.
    b.exec("insert into repafdregistro3 (codrepafdregistro3, codrep, pis, datamarcacao, horamarcacao, tipomobile) values "
           "(101, 7, '012345678901', '2025-03-02', '08:00', '2'), "
           "(102, 8, '012345678901', '2025-03-02', '12:00', 'API')");
    // Out of date order on purpose; BETO's day in the middle of ANA's.
    b.exec("insert into repgerenciamentodeponto (codrepgerenciamentodeponto, codrepfuncionario, data, dia, ponto1, "
           "ponto2, ponto4, tipo1, tipo2, codponto1, codponto2, codponto3, codponto4, faltas, dsr, abonar) values "
           "(15, 1, '2025-03-05', 'qua', null, null, null, null, null, null, null, null, null, '08:00', null, true), "
           "(12, 1, '2025-03-02', 'dom', '08:00', '12:00', '13:00', 'O', 'I', 101, 102, 0, 999, null, '01:30', false), "
           "(11, 1, '2025-03-01', 'sab', null, null, null, null, null, null, null, null, null, null, null, false), "
           "(20, 2, '2025-03-03', 'seg', null, null, null, null, null, null, null, null, null, null, null, false), "
           "(14, 1, '2025-03-04', 'ter', null, null, null, null, null, null, null, null, null, null, null, false), "
           "(13, 1, '2025-03-03', 'seg', null, null, null, null, null, null, null, null, null, null, null, false)");
    b.exec("insert into repmotivo (codrepmotivo, motivo) values (1, 'ESQUECEU DE MARCAR'), (2, 'PONTO DUPLICADO')");
    // Reasons hang on the punch key; the third names no reason.
    b.exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values "
           "(1, 101, 'I'), (2, 101, 'D'), (99, 102, 'I')");
    // For ANA between 03-01 and 03-05, only 01:00 and -00:30 count. 00:00 and NULL are left out,
    // and 02-28 and 03-06 fall outside the period.
    b.exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values "
           "(1, '2025-03-05', '-00:30', '-', 'SAIDA ANTECIPADA'), "
           "(1, '2025-02-28', '02:00', '+', 'FORA'), "
           "(1, '2025-03-01', '01:00', '+', 'EXTRA'), "
           "(1, '2025-03-02', '00:00', '+', 'ZERO'), "
           "(1, '2025-03-03', null, '+', 'SEM SALDO'), "
           "(1, '2025-03-06', '03:00', '+', 'FORA'), "
           "(2, '2025-03-03', '04:00', '+', 'OUTRO')");
}

void TstControllers::relogio()
{
    auto cheio = TController_Rep::Get(7);
    QCOMPARE(cheio->Codrep, 7);
    QCOMPARE(cheio->Portaria, QStringLiteral("671"));
    QCOMPARE(cheio->Numerofabricacao, QStringLiteral("00014003750000001"));
    QCOMPARE(cheio->Ultimonsr, 120);
    QVERIFY(cheio->Ativo);
    // secrets are the callers' to read
    QCOMPARE(cheio->Senha, QStringLiteral("admin"));
    QCOMPARE(cheio->Chave, QStringLiteral("k7"));

    // NULL columns read as the property's initial value, not the column default
    auto nulos = TController_Rep::Get(8);
    QCOMPARE(nulos->Codrep, 8);
    QCOMPARE(nulos->Portaria, QString());
    QCOMPARE(nulos->Ultimonsr, 0);
    QVERIFY(!nulos->Ativo);

    // An absent key gives an object, not null, with every field at its default.
    auto nenhum = TController_Rep::Get(999);
    QVERIFY(nenhum);
    QCOMPARE(nenhum->Codrep, 0);
    QCOMPARE(nenhum->Descricao, QString());
    QVERIFY(!nenhum->Ativo);

    // two calls, two objects of their own
    auto outro = TController_Rep::Get(7);
    QVERIFY(outro.get() != cheio.get());
    outro->Descricao = QStringLiteral("MUDADO");
    // Reset before the check: changing and dropping one object must leave the other as read.
    outro.reset();
    QCOMPARE(cheio->Descricao, QStringLiteral("ENTRADA"));
}

// Position and department names come from their own tables. A position code with no row or a NULL
// department still returns the employee, with an empty name in that field.
void TstControllers::funcionario()
{
    auto ana = TController_RepFuncionario::Get(1);
    QCOMPARE(ana->Nome, QStringLiteral("ANA"));
    QCOMPARE(ana->Cargo, QStringLiteral("ANALISTA"));
    QCOMPARE(ana->Departamento, QStringLiteral("ADM"));
    QCOMPARE(ana->Cpf, QStringLiteral("123.456.789-09"));
    QCOMPARE(ana->Dataadmissao, QDate(2020, 2, 3));
    QCOMPARE(ana->Codrephorario, 1);
    QCOMPARE(ana->Senha, QStringLiteral("1234"));

    // without an existing position, or without a department, the employee still comes back
    auto beto = TController_RepFuncionario::Get(2);
    QCOMPARE(beto->Codrepfuncionario, 2);
    QCOMPARE(beto->Cargo, QString());
    QCOMPARE(beto->Departamento, QStringLiteral("ADM"));
    auto dirceu = TController_RepFuncionario::Get(4);
    QCOMPARE(dirceu->Codrepfuncionario, 4);
    QCOMPARE(dirceu->Departamento, QString());

    auto nenhum = TController_RepFuncionario::Get(999);
    QVERIFY(nenhum);
    QCOMPARE(nenhum->Codrepfuncionario, 0);
    QVERIFY(nenhum->Dataadmissao.isNull());
}

void TstControllers::funcionariosAtivos()
{
    const auto dao = TController_RepFuncionario::GetDao();
    // Filters on demitido = false, so CAIO's NULL is not a match.
    const TObjectList<TRepFuncionario> &ativos = dao->AddWhere(QStringLiteral("demitido"), false, twIgual).Find(0).Itens();
    QList<int> codigos;
    for (const auto &f : ativos)
        codigos << f->Codrepfuncionario;
    // Sorted because the DAO's order is not what is checked here.
    std::sort(codigos.begin(), codigos.end());
    // CAIO's NULL is not false; BETO, without a position, is there
    QCOMPARE(codigos, (QList<int>{1, 2}));
}

void TstControllers::horario()
{
    auto h = TController_RepHorario::Get(1);
    QCOMPARE(h->Identificacao, QStringLiteral("COMERCIAL"));
    QVERIFY(h->Segunda);
    // segundachcan '08:00' = 8 × 60 = 480 minutes.
    QCOMPARE(h->ChTotalByDia(cdhSegunda), 480);
    QCOMPARE(h->GetChn(cdhSegunda), QStringLiteral("01:00"));
    QCOMPARE(h->Tercaent1, QStringLiteral(" 8:00"));
    // The raw field keeps ' 8:00'; GetEnt1 returns it without the leading space.
    QCOMPARE(h->GetEnt1(cdhTerca), QStringLiteral("8:00"));
    QCOMPARE(h->Feriadochcan, QStringLiteral("04:00"));
    QCOMPARE(h->P4saida, QStringLiteral("18:00"));
    // Sunday has no hours set, so the total is 0.
    QCOMPARE(h->ChTotalByDia(cdhDomingo), 0);

    auto nenhum = TController_RepHorario::Get(999);
    QVERIFY(nenhum);
    QCOMPARE(nenhum->Codrephorario, 0);
}

// Both ends count and days come back in date order whatever the key order. A reversed period or an
// unknown employee gives an empty list, not null.
void TstControllers::diasParaAej()
{
    auto periodo = TController_RepGerenciamentoDePonto::GetForAEJ(D(2), D(4), 1);
    QCOMPARE(Datas(*periodo), (QList<QDate>{D(2), D(3), D(4)}));
    QCOMPARE(Datas(*TController_RepGerenciamentoDePonto::GetForAEJ(D(3), D(3), 1)), (QList<QDate>{D(3)}));
    QCOMPARE(Datas(*TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), 1)),
             (QList<QDate>{D(1), D(2), D(3), D(4), D(5)}));
    auto invertido = TController_RepGerenciamentoDePonto::GetForAEJ(D(4), D(2), 1);
    QVERIFY(invertido);
    QCOMPARE(invertido->Count(), 0);
    QCOMPARE(TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), 999)->Count(), 0);

    const TRepGerenciamentoDePonto &dia = *periodo->At(0);
    QCOMPARE(dia.Codrepgerenciamentodeponto, 12);
    QCOMPARE(dia.Ponto1, QStringLiteral("08:00"));
    QCOMPARE(dia.Tipo2, QStringLiteral("I"));
    QCOMPARE(dia.getDiaHorario(), cdhDomingo);
    // Dsr '01:30' = 60 + 30 = 90 minutes.
    QCOMPARE(dia.MinutosDSR(), 90);
    // CodRep1 and TipoMobile1 come from punch 101, the row named by codponto1.
    QCOMPARE(dia.CodRep1, 7);
    QCOMPARE(dia.TipoMobile1, 2);
    // "API" is no number; an empty slot and a slot naming no punch read 0, the day stays
    QCOMPARE(dia.CodRep2, 8);
    QCOMPARE(dia.TipoMobile2, 0);
    // The punch row's own date and time; none behind a slot without one.
    QCOMPARE(dia.DataPonto2, QDate(2025, 3, 2));
    QCOMPARE(dia.HoraPonto2, QStringLiteral("12:00"));
    QVERIFY(dia.DataPonto3.isNull());
    QCOMPARE(dia.HoraPonto3, QString());
    QCOMPARE(dia.CodRep3, 0);
    QCOMPARE(dia.TipoMobile3, 0);
    // Slot 4 names key 999, which has no punch row, so its clock reads 0 while the key itself is
    // kept.
    QCOMPARE(dia.Codponto4, 999);
    QCOMPARE(dia.CodRep4, 0);
    QCOMPARE(dia.CodRep10, 0);

    auto ultimo = TController_RepGerenciamentoDePonto::GetForAEJ(D(5), D(5), 1);
    QVERIFY(ultimo->At(0)->Abonar);
    // faltas '08:00' gives 480 minutes.
    QCOMPARE(ultimo->At(0)->MinutosFalta(), 480);
    QCOMPARE(ultimo->At(0)->getDiaHorario(), cdhQuarta);
}

// The day records of several employees in one read are each one's read alone, property by
// property (the punch behind each slot too: another clock, a text origin, a slot of no punch, a
// key of no punch), but the moment each was written; by employee, then by date.
void TstControllers::diasDeVariosParaAej()
{
    // The employee list is out of order and holds an unknown code; the result must still match the
    // single reads joined in the order 1 then 2.
    auto varios = TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), {2, 999, 1}, m_banco.db());
    TObjectList<TRepGerenciamentoDePonto> sozinhos;
    for (int cod : {1, 2}) {
        const auto dele = TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), cod);
        for (const auto &d : *dele)
            sozinhos.Add(std::make_unique<TRepGerenciamentoDePonto>(*d));
    }
    // 5 days of ANA and 1 of BETO; 999 adds nothing.
    QCOMPARE(varios->Count(), 6);
    QCOMPARE(varios->Count(), sozinhos.Count());
    if (!MesmosValores(*varios, sozinhos))
        return;
    // The multi read leaves the insertion moment unset; MesmosValores skips it for this reason.
    QVERIFY(varios->At(0)->Datahorainsercao.isNull());
    QCOMPARE(TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), {999}, m_banco.db())->Count(), 0);
}

// The punches behind the slots are read as the employees' own of the period's days: one of the
// day after, another's, one of a day far away, one of no row and one in no slot give each what
// its key names, as a read of the employee alone does.
void TstControllers::pontosDeOutrosDiasEDeOutros()
{
    // CAIO's punches: 201 on his day, 202 the day after, 204 three months away. 203 belongs to
    // BETO and 206 to no employee, 205 is in no slot, and slot 5 names 998, which has no row.
    m_banco.exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, pis, datamarcacao, "
                 "horamarcacao, tipomobile) values "
                 "(201, 7, 3, '', '2025-03-10', '22:00', '1'), (202, 8, 3, '', '2025-03-11', '02:00', '3'), "
                 "(203, 8, 2, '', '2025-03-10', '23:10', null), (204, 7, 3, '', '2025-06-01', '07:00', '2'), "
                 "(205, 7, 3, '', '2025-03-10', '22:01', '4'), (206, 8, null, '', '2025-04-01', '00:30', '5')");
    m_banco.exec("insert into repgerenciamentodeponto (codrepgerenciamentodeponto, codrepfuncionario, data, dia, ponto1, "
                 "ponto2, ponto3, ponto4, ponto5, ponto6, codponto1, codponto2, codponto3, codponto4, codponto5, "
                 "codponto6) values (30, 3, '2025-03-10', 'seg', '22:00', '02:00', '23:10', '07:00', '08:00', '00:30', "
                 "201, 202, 203, 204, 998, 206), "
                 "(31, 3, '2025-03-31', 'seg', '22:00', null, null, null, null, null, 202, null, null, null, null, null)");
    auto varios = TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), {3}, m_banco.db());
    const auto sozinho = TController_RepGerenciamentoDePonto::GetForAEJ(D(1), D(31), 3);
    // Rows are removed before any assertion, so a failing QCOMPARE cannot leave them for later
    // tests.
    m_banco.exec("delete from repgerenciamentodeponto where codrepgerenciamentodeponto in (30, 31)");
    m_banco.exec("delete from repafdregistro3 where codrepafdregistro3 between 201 and 206");
    QCOMPARE(varios->Count(), 2);
    QCOMPARE(sozinho->Count(), 2);
    if (!MesmosValores(*varios, *sozinho))
        return;
    const TRepGerenciamentoDePonto &dia = *varios->At(0);
    // Slot 2's punch 202 is dated the next day, and that date is what is read.
    QCOMPARE(dia.DataPonto2, QDate(2025, 3, 11));
    QCOMPARE(dia.CodRep3, 8);
    QCOMPARE(dia.HoraPonto3, QStringLiteral("23:10"));
    QCOMPARE(dia.DataPonto4, QDate(2025, 6, 1));
    QCOMPARE(dia.TipoMobile4, 2);
    QCOMPARE(dia.CodRep5, 0);
    QVERIFY(dia.DataPonto5.isNull());
    QCOMPARE(dia.DataPonto6, QDate(2025, 4, 1));
    // Day 31 names punch 202 again: slot 1 reads that punch's time, 02:00, though the slot text
    // says 22:00.
    QCOMPARE(varios->At(1)->HoraPonto1, QStringLiteral("02:00"));
}

// Only the properties asked for are read (a punch's with its slot's key); the others keep
// their defaults.
void TstControllers::soAsPropriedadesPedidas()
{
    // Names match in any case ("ponto2" reads Ponto2). HoraPonto2 is asked for, but CodRep2 and
    // DataPonto2 are not.
    const auto todas = TController_RepGerenciamentoDePonto::GetForAEJ(D(2), D(2), {1}, m_banco.db());
    const auto poucas = TController_RepGerenciamentoDePonto::GetForAEJ(
        D(2), D(2), {1}, m_banco.db(), {QStringLiteral("Data"), QStringLiteral("ponto2"), QStringLiteral("HoraPonto2")});
    QCOMPARE(poucas->Count(), 1);
    const TRepGerenciamentoDePonto &t = *todas->At(0), &p = *poucas->At(0);
    QCOMPARE(p.Data, t.Data);
    QCOMPARE(p.Ponto2, QStringLiteral("12:00"));
    // Codponto2 was not asked for, yet it is read along with ponto2.
    QCOMPARE(p.Codponto2, 102);
    QCOMPARE(p.HoraPonto2, QStringLiteral("12:00"));
    // not asked for
    QCOMPARE(t.Ponto1, QStringLiteral("08:00"));
    QCOMPARE(p.Ponto1, QString());
    QCOMPARE(p.Codponto1, 0);
    QCOMPARE(p.CodRep2, 0);
    QVERIFY(p.DataPonto2.isNull());
    QCOMPARE(t.Dsr, QStringLiteral("01:30"));
    QCOMPARE(p.Dsr, QString());
    QCOMPARE(p.Codrepfuncionario, 0);
}

// Lookup by column name ignores case ("CODREP2") and gives text. An integer with no punch behind
// it reads "0", and an unknown name reads empty.
void TstControllers::valorPorColuna()
{
    auto dias = TController_RepGerenciamentoDePonto::GetForAEJ(D(2), D(2), 1);
    QCOMPARE(dias->Count(), 1);
    const auto rtti = TvxRTTI<TRepGerenciamentoDePonto>::New(true);
    const TRepGerenciamentoDePonto &dia = *dias->At(0);
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("ponto2")), QStringLiteral("12:00"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("ponto3")), QString());
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("tipo1")), QStringLiteral("O"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("codponto1")), QStringLiteral("101"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("codrep1")), QStringLiteral("7"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("CODREP2")), QStringLiteral("8"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("tipomobile1")), QStringLiteral("2"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("codrep3")), QStringLiteral("0"));
    QCOMPARE(rtti->GetValueFromName(dia, QStringLiteral("naoexiste")), QString());
}

void TstControllers::motivoDoPonto()
{
    // Reasons are looked up by punch key and kind: 101 with "I" and with "D" give two different
    // reasons.
    QCOMPARE(TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(101, "I")->Motivo,
             QStringLiteral("ESQUECEU DE MARCAR"));
    auto duplicado = TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(101, "D");
    QCOMPARE(duplicado->Motivo, QStringLiteral("PONTO DUPLICADO"));
    QCOMPARE(duplicado->Codrepgerenciamentodeponto, 101);
    QCOMPARE(duplicado->Codrepmotivo, 2);
    QCOMPARE(duplicado->Tipo, QStringLiteral("D"));

    // no reason of that kind, and a reason row whose reason is gone: empty entity
    auto outroTipo = TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(101, "X");
    QVERIFY(outroTipo);
    QCOMPARE(outroTipo->Codrepmotivoponto, 0);
    QCOMPARE(outroTipo->Motivo, QString());
    // Row (99, 102) names a reason that does not exist, so the reason text is empty.
    QCOMPARE(TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(102, "I")->Motivo, QString());
    // the day record's own key is not what the reasons hang on
    QCOMPARE(TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(12, "I")->Motivo, QString());
}

void TstControllers::movimentosDoBanco()
{
    // Both ends are included and results ascend by date. tipoMovBH is 1 for '+' and 2 for '-', and
    // MinutosMovimentados drops the sign: -00:30 gives 30.
    auto l = TController_RepBancoDeHoras::GetMovimentoPeriodo(1, D(1), D(5));
    QStringList r;
    for (const auto &m : *l)
        r << m->Data.toString(Qt::ISODate) + ' ' + m->Saldohora + ' ' + m->tipoMovBH() + ' '
                 + QString::number(m->MinutosMovimentados());
    // both ends in, ascending; "00:00" and NULL movements out; other employees out
    QCOMPARE(r, (QStringList{"2025-03-01 01:00 1 60", "2025-03-05 -00:30 2 30"}));
    auto invertido = TController_RepBancoDeHoras::GetMovimentoPeriodo(1, D(5), D(1));
    QVERIFY(invertido);
    QCOMPARE(invertido->Count(), 0);
}

void TstControllers::emitente()
{
    // No employer yet: defaults, never null
    auto vazio = TController_EmitenteDFe::GetEmitente(1);
    QVERIFY(vazio);
    QCOMPARE(vazio->Cnpjcpf, QString());
    // Without an issuer row, these return 0 or an empty string, not an error.
    QCOMPARE(TController_EmitenteDFe::GetCrt(1), 0);
    QCOMPARE(TController_EmitenteDFe::GetUF(1), QString());
    QCOMPARE(TController_EmitenteDFe::GetCodUltimoModelo(1), 0);

    const BancoProgramaTeste &b = m_banco;
    b.exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (90001, 'CAMPINAS', 'SP', 3509502)");
    b.exec("insert into emitente (razaosocial, nomefantasia, codcidade, codregime, cnpjcpf, email, codultimomodelo, "
           "cnaeprimario) values ('PADARIA BOM PAO LTDA', 'BOM PAO', 90001, 1, '12.345.678/0001-95', 'a@b.com', 55, "
           "'1091101')");
    // The issuer read also picks up the accountant row's columns, as the Contador_ fields show.
    b.exec("insert into contador (baixarxml, cnpj, cpf) values ('S', '98.765.432/0001-10', '')");

    auto e = TController_EmitenteDFe::GetEmitente(1);
    QCOMPARE(e->Razaosocial, QStringLiteral("PADARIA BOM PAO LTDA"));
    // Punctuation removed: '12.345.678/0001-95' becomes '12345678000195'.
    QCOMPARE(e->CnpjCpf_OnlyNumber(), QStringLiteral("12345678000195"));
    QCOMPARE(e->Nomecidade, QStringLiteral("CAMPINAS"));
    QCOMPARE(e->UF_Extenso(), QStringLiteral("São Paulo"));
    QCOMPARE(e->Codigomunicipio, 3509502);
    // Crt comes from codregime.
    QCOMPARE(e->Crt, 1);
    QCOMPARE(e->Contador_BaixarXml, QStringLiteral("S"));
    QCOMPARE(e->Contador_Cnpj, QStringLiteral("98.765.432/0001-10"));
    QCOMPARE(e->Cnaeprimario, QStringLiteral("1091101"));
    QCOMPARE(e->Empresa_id, 0);
    // on PostgreSQL the company id restricts nothing
    QCOMPARE(TController_EmitenteDFe::GetEmitente(77)->Cnpjcpf, e->Cnpjcpf);
    QCOMPARE(TController_EmitenteDFe::GetCrt(1), 1);
    // Any company id gives the same issuer here, so 5 also reads "SP".
    QCOMPARE(TController_EmitenteDFe::GetUF(5), QStringLiteral("SP"));
    QCOMPARE(TController_EmitenteDFe::GetCodUltimoModelo(1), 55);
}

// The MySQL mapping on MariaDB: tables as the cloud's company database names them.
void TstControllers::emitenteMySql()
{
    if (!TestDatabaseMy::disponivel())
        QSKIP(qPrintable(TestDatabaseMy::motivoIndisponivel()));
    TestDatabaseMy my;
    QVERIFY(my.ok());
    // The MySQL mapping reads these three tables, created here on the MariaDB connection.
    for (const char *sql :
         {"create table empresas (id int primary key, nome varchar(60), nome_fantasia varchar(60), "
          "telefone varchar(20), cnpj varchar(18), email varchar(100))",
          "create table config_notas (id int auto_increment primary key, empresa_id int, cep varchar(9), "
          "logradouro varchar(60), numero varchar(10), complemento varchar(20), bairro varchar(40), ie varchar(20), "
          "inscricao_municipal varchar(20), municipio varchar(60), UF char(2), codMun int)",
          "create table tributacaos (id int auto_increment primary key, empresa_id int, regime varchar(20))",
          "insert into empresas values (1, 'PRIMEIRA LTDA', 'PRIMEIRA', '1133334444', '11.111.111/0001-11', "
          "'p@x.com'), (2, 'SEGUNDA SA', 'SEGUNDA', '2133334444', '22.ABC.222/0001-22', 's@x.com')",
          "insert into config_notas (empresa_id, cep, logradouro, numero, bairro, ie, municipio, UF, codMun) values "
          "(1, '01000-000', 'RUA A', '1', 'CENTRO', '111', 'SAO PAULO', 'SP', 3550308), "
          "(2, '20000-000', 'RUA B', '2', 'CENTRO', '222', 'RIO DE JANEIRO', 'rj', 3304557)",
          "insert into tributacaos (empresa_id, regime) values (2, 'simples')"})
        ExecutarTeste(my.db(), QString::fromUtf8(sql));

    // AddEmpresaID(2) picks company 2 together with its config_notas and tributacaos rows.
    auto e = TvxDAO<TEmitenteDFe>::New(my.db(), true)->AddEmpresaID(2).Find(1).First();
    QCOMPARE(e->Empresa_id, 2);
    QCOMPARE(e->Razaosocial, QStringLiteral("SEGUNDA SA"));
    QCOMPARE(e->Nomefantasia, QStringLiteral("SEGUNDA"));
    // Only punctuation is removed; letters in the number stay.
    QCOMPARE(e->CnpjCpf_OnlyNumber(), QStringLiteral("22ABC222000122"));
    QCOMPARE(e->Logradouro, QStringLiteral("RUA B"));
    QCOMPARE(e->Inscricaoestadualrg, QStringLiteral("222"));
    QCOMPARE(e->Nomecidade, QStringLiteral("RIO DE JANEIRO"));
    // The lower-case 'rj' still maps to the state's full name.
    QCOMPARE(e->UF_Extenso(), QStringLiteral("Rio de Janeiro"));
    QCOMPARE(e->Codigomunicipio, 3304557);
    QCOMPARE(e->Regime, QStringLiteral("simples"));
    // A regime of 'simples' leaves Crt at 0.
    QCOMPARE(e->Crt, 0);

    // without taxation row the company is still read
    auto primeira = TvxDAO<TEmitenteDFe>::New(my.db(), true)->AddEmpresaID(1).Find(1).First();
    QCOMPARE(primeira->Razaosocial, QStringLiteral("PRIMEIRA LTDA"));
    QCOMPARE(primeira->Regime, QString());
    // An absent company gives an entity with defaults, so Empresa_id reads 0.
    QCOMPARE(TvxDAO<TEmitenteDFe>::New(my.db(), true)->AddEmpresaID(3).Find(1).First()->Empresa_id, 0);
}

// A broken statement reaches the caller as the DAO's error, with nothing returned.
void TstControllers::erroDoBancoChegaAoChamador()
{
    // The rename makes the reason lookup's statement fail. The table is renamed back before
    // QVERIFY, so the schema is restored whatever the outcome, and the last read shows the
    // controller works again.
    m_banco.exec("alter table repmotivo rename to repmotivo_fora");
    bool falhou = false;
    try {
        TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(101, "I");
    } catch (const std::exception &) {
        falhou = true;
    }
    m_banco.exec("alter table repmotivo_fora rename to repmotivo");
    QVERIFY(falhou);
    QCOMPARE(TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(101, "I")->Motivo,
             QStringLiteral("ESQUECEU DE MARCAR"));
}

QTEST_MAIN(TstControllers)
#include "tst_controllers.moc"
