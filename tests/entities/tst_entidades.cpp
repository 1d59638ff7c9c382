/*
 * Qt Test cases that pin down how the entity mappings turn into SQL and how the entities' helper
 * methods read their text fields. Each slot ending in _data builds a table of rows, and QTest runs
 * the slot of the same name once per row, reading the values back with QFETCH. Passing true or
 * false to SqlVx, FieldsSelect, FieldsChave and RttiVx selects one of two SQL forms built from the
 * same mapping; the true form is the one named Postgres here. The only state shared between slots
 * is the TCacheMetaRTTI cache, which FieldsSelect fills and chavesDoCache reads.
 */
#include "core/vx/fragmentos.h"
#include "core/vx/rtti.h"
#include "core/vx/vxsql.h"
#include "entities/emitentedfe.h"
#include "entities/rep.h"
#include "entities/repbancodehoras.h"
#include "entities/repfuncionario.h"
#include "entities/repgerenciamentodeponto.h"
#include "entities/rephorario.h"
#include "entities/repmotivoponto.h"

#include <QtTest>

using namespace vx;

// QTest::addColumn and QFETCH need a registered metatype, so without this the mapping pointer
// could not be stored in a data row.
Q_DECLARE_METATYPE(const vx::MapaVx *)

namespace {

// simplified() trims the text and collapses every run of white space to one blank, so the expected
// strings only need single spaces between tokens.
QString SelectPg(const MapaVx &mapa)
{
    return SqlVx(mapa, true).Select().simplified();
}

// ", " between the items, as the statement lists them.
QString Itens(const QStringList &itens)
{
    return itens.join(QStringLiteral(", "));
}

// Gives the twelve rephorario columns of one day in mapping order, for example Dia("terca") is
// "terca", "tercapasai1", "tercapaent2", "tercaent1" … "tercahorabasedia".
QStringList Dia(const QString &d)
{
    QStringList r{d, d + "pasai1", d + "paent2"};
    for (const char *s : {"ent1", "sai1", "ent2", "sai2", "ent3", "sai3", "chcan", "chn", "horabasedia"})
        r << d + QLatin1String(s);
    return r;
}

} // namespace

// QTest runs each private slot as a test function, and for every slot with a matching _data slot
// it runs the test once per row.
class TstEntidades : public QObject
{
    Q_OBJECT

private slots:
    void selectPostgres_data();
    void selectPostgres();
    void emitenteMySql();
    void chavesDoCache();
    void segredosForaDoJson();
    void chTotalByDia_data();
    void chTotalByDia();
    void diasDoHorario();
    void textosDoDia();
    void getDiaHorario_data();
    void getDiaHorario();
    void minutosDoDia();
    void bancoDeHoras_data();
    void bancoDeHoras();
    void documentoEUf_data();
    void documentoEUf();
};

void TstEntidades::selectPostgres_data()
{
    QTest::addColumn<const MapaVx *>("mapa");
    QTest::addColumn<int>("propriedades");
    QTest::addColumn<QString>("select");

    // The count is checked separately from the text, so the number of mapped properties must stay
    // 16 even if the column list were rebuilt.
    QTest::newRow("TRep") << &TRep::Mapeamento() << 16
                          << "SELECT codrep, descricao, modelo, enderecoip, usuario, senha, ultimonsr, ativo, "
                             "numerofabricacao, porta, chave, cpfresponsavel, marca, codempresa, basensr, portaria "
                             "FROM rep r";
    // The 34 properties include cargo and departamento, which come from the two left joins rather
    // than from repfuncionario itself.
    QTest::newRow("TRepFuncionario")
        << &TRepFuncionario::Mapeamento() << 34
        << "SELECT rf.codrepfuncionario, rf.matricula, rf.pis, rf.nome, rf.ctps, rf.cpf, rf.rg, rf.codrepcargo, "
           "rf.codrepdepartamento, rf.codrephorario, rf.codrephorariomovel, rf.codrepparametros, rf.dataadmissao, "
           "rf.datademissao, rf.datanascimento, rf.sexo, rf.logradouro, rf.bairro, rf.codcidade, rf.cep, "
           "rf.telefone1, rf.telefone2, rf.telefone3, rf.observacao, rf.administrador, rf.barras, rf.senha, rf.rfid, "
           "rf.horista, rf.demitido, rf.imeidispositivo, rf.codrepidentificacao, rc.descricao as cargo, "
           "rd.descricao as departamento FROM repfuncionario rf "
           "left join repcargo rc on rc.codrepcargo = rf.codrepcargo "
           "left join repdepartamento rd on rd.codrepdepartamento = rf.codrepdepartamento";

    // Worked count: 18 leading columns + 8 days × 12 from Dia = 114, + horista = 115, + 8 ent4 + 8
    // sai4 = 131, + p4entrada and p4saida = 133, the number the row expects.
    QStringList horario{"codrephorario", "identificacao", "p1entrada", "p1saida", "p2entrada", "p2saida",
                        "p3entrada", "p3saida", "cargahorariadiariadiurna", "cargahorariadiarianoturna",
                        "valorhoranoturna", "iniciohoranoturna", "fimhoranoturna", "cabecalhoan", "cabecalhoch",
                        "cabecalhochan", "horabaseaf", "horabase"};
    const QStringList dias{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
    for (const QString &d : dias)
        horario << Dia(d);
    horario << "horista";
    for (const QString &d : dias)
        horario << d + "ent4";
    for (const QString &d : dias)
        horario << d + "sai4";
    horario << "p4entrada" << "p4saida";
    QTest::newRow("TRepHorario") << &TRepHorario::Mapeamento() << 133
                                 << "SELECT " + Itens(horario) + " FROM rephorario rh";

    // Worked count: 4 + 10 ponto + 5 + 10 tipo + 7 + 10 codponto + 6 + 10 repetido = 62, then five
    // aliased groups of 10 from the joins give 112.
    QStringList dia{"rg.codrepgerenciamentodeponto", "rg.datahorainsercao", "rg.data", "rg.dia"};
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("rg.ponto%1").arg(n);
    dia << "rg.abonar" << "rg.justificativaabono" << "rg.horasnoturnas" << "rg.horasnormais" << "rg.codrepfuncionario";
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("rg.tipo%1").arg(n);
    dia << "rg.ferias" << "rg.faltas" << "rg.extras" << "rg.totalfalta" << "rg.totalextra" << "rg.total"
        << "rg.trabalhada";
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("rg.codponto%1").arg(n);
    dia << "rg.trabalha" << "rg.normal" << "rg.dsr" << "rg.totalnormal" << "rg.totaldsr"
        << "rg.naoenviarfaltabancohoras";
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("rg.repetido%1").arg(n);
    // Built in the same loop as the codrepN columns so that each alias raN gets exactly one join
    // on rg.codpontoN. Each join starts with a blank, so it appends straight after the FROM table.
    QString joins;
    for (int n = 1; n <= 10; ++n) {
        dia << QStringLiteral("ra%1.codrep as codrep%1").arg(n);
        joins += QStringLiteral(" left join repafdregistro3 ra%1 on ra%1.codrepafdregistro3 = rg.codponto%1").arg(n);
    }
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("ra%1.tipomobile as tipomobile%1").arg(n);
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("ra%1.datamarcacao as dataponto%1").arg(n);
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("ra%1.horamarcacao as horaponto%1").arg(n);
    for (int n = 1; n <= 10; ++n)
        dia << QStringLiteral("ra%1.tipo as tipoponto%1").arg(n);
    QTest::newRow("TRepGerenciamentoDePonto") << &TRepGerenciamentoDePonto::Mapeamento() << 112
                                              << "SELECT " + Itens(dia) + " FROM repgerenciamentodeponto rg" + joins;

    QTest::newRow("TRepMotivoPonto") << &TRepMotivoPonto::Mapeamento() << 5
                                     << "SELECT rmp.codrepmotivoponto, rmp.codrepmotivo, rmp.codrepgerenciamentodeponto, "
                                        "rmp.tipo, rm.motivo FROM repmotivoponto rmp "
                                        "inner join repmotivo rm on rm.codrepmotivo = rmp.codrepmotivo";
    QTest::newRow("TRepBancoDeHoras")
        << &TRepBancoDeHoras::Mapeamento() << 13
        << "SELECT rbh.codrepbancodehoras, rbh.codrepfuncionario, rbh.data, rbh.dia, rbh.saldohora, rbh.operacao, "
           "rbh.motivo, rbh.justificado, rbh.geradoautomaticamente, rbh.acertofolhapagamento, "
           "rbh.codrepfaltajustificada, rbh.calcularcomoht, rbh.naoexibircalculobh FROM repbancodehoras rbh";
    // The row expects 23 properties but only 21 selected columns, so two mapped properties are not
    // emitted in this SELECT.
    QTest::newRow("TEmitenteDFe")
        << &TEmitenteDFe::Mapeamento() << 23
        << "SELECT e.razaosocial, e.nomefantasia, e.cep, e.logradouro, e.numero, e.complemento, e.bairro, "
           "e.telefone, e.cnpjcpf, e.inscricaoestadualrg, e.inscricaomunicipal, e.cnaeprimario, c.nomecidade, c.uf, "
           "c.codigomunicipio, crt, cont.baixarxml as contador_baixarxml, cont.cnpj as contador_cnpj, "
           "cont.cpf as contador_cpf, e.codultimomodelo, e.email FROM emitente e "
           "left join cidade c on c.codcidade=e.codcidade left join vcrtemitente cr on cr.codemitente = e.codemitente "
           "left join contador cont on true";
}

void TstEntidades::selectPostgres()
{
    QFETCH(const MapaVx *, mapa);
    QFETCH(int, propriedades);
    QFETCH(QString, select);
    // The int cast is there because QCOMPARE needs both sides of the same type, and size() returns
    // a qsizetype.
    QCOMPARE(int(mapa->Propriedades().size()), propriedades);
    QCOMPARE(SelectPg(*mapa), select);
}

void TstEntidades::emitenteMySql()
{
    // The same mapping with false gives different tables, joins and column names, and 17 columns
    // instead of 21.
    QCOMPARE(SqlVx(TEmitenteDFe::Mapeamento(), false).Select().simplified(),
             QStringLiteral("SELECT e.id, e.nome, e.nome_fantasia, c.cep, c.logradouro, c.numero, c.complemento, "
                            "c.bairro, e.telefone, e.cnpj, c.ie, c.inscricao_municipal, c.municipio, c.uf, c.codmun, "
                            "t.regime, e.email FROM empresas e left join config_notas c on c.empresa_id = e.id "
                            "left join tributacaos t on t.empresa_id = e.id"));
    // The key exists only there, and a company restricts by it.
    QCOMPARE(FieldsChave(TEmitenteDFe::Mapeamento(), false).trimmed(), QStringLiteral("e.id"));
    // The key column and the company restriction exist only in the false form; with true both come
    // back empty or false.
    QCOMPARE(FieldsChave(TEmitenteDFe::Mapeamento(), true).trimmed(), QString());
    QVERIFY(RttiVx(TEmitenteDFe::Mapeamento(), false).TemEmpresaID());
    QVERIFY(!RttiVx(TEmitenteDFe::Mapeamento(), true).TemEmpresaID());
    // no PostgreSQL key, so an upsert there generates none; a clock's key is generated
    QString tabela, coluna;
    // PKPgParaGerar reports through its return value whether a key must be generated, and on
    // success fills tabela and coluna, here "rep" and "codrep".
    QVERIFY(!RttiVx(TEmitenteDFe::Mapeamento(), true).PKPgParaGerar(TEmitenteDFe(), tabela, coluna));
    QVERIFY(RttiVx(TRep::Mapeamento(), true).PKPgParaGerar(TRep(), tabela, coluna));
    QCOMPARE(tabela + '.' + coluna, QStringLiteral("rep.codrep"));
}

void TstEntidades::chavesDoCache()
{
    // These calls must run before the lookups below, because the cache entries are created by
    // FieldsSelect. The TRep result is discarded; it is called only to fill its entry.
    const QString pg = FieldsSelect(TEmitenteDFe::Mapeamento(), true);
    const QString my = FieldsSelect(TEmitenteDFe::Mapeamento(), false);
    FieldsSelect(TRep::Mapeamento(), true);
    QString v;
    // The cache key is the qualified name, then True or False, then the method name, joined by
    // "|".
    QVERIFY(TCacheMetaRTTI::Obter(QStringLiteral("DTO.EmitenteDFe.TEmitenteDFe|True|FieldsSelect"), v));
    QCOMPARE(v, pg);
    QVERIFY(TCacheMetaRTTI::Obter(QStringLiteral("DTO.EmitenteDFe.TEmitenteDFe|False|FieldsSelect"), v));
    QCOMPARE(v, my);
    // The two forms differ, so a key without the flag would hand one form to a caller that asked
    // for the other.
    QVERIFY(pg != my);
    QVERIFY(TCacheMetaRTTI::Obter(QStringLiteral("DTO.Rep.TRep|True|FieldsSelect"), v));
    QVERIFY(v.startsWith(QLatin1String("codrep, descricao")));

    // These names are the prefixes of the cache keys above, so renaming a mapping changes its
    // cache key.
    const QStringList nomes{TRep::Mapeamento().NomeQualificado(),
                            TRepFuncionario::Mapeamento().NomeQualificado(),
                            TRepHorario::Mapeamento().NomeQualificado(),
                            TRepGerenciamentoDePonto::Mapeamento().NomeQualificado(),
                            TRepMotivoPonto::Mapeamento().NomeQualificado(),
                            TRepBancoDeHoras::Mapeamento().NomeQualificado(),
                            TEmitenteDFe::Mapeamento().NomeQualificado()};
    QCOMPARE(nomes, (QStringList{"DTO.Rep.TRep", "DTO.RepFuncionario.TRepFuncionario", "DTO.RepHorario.TRepHorario",
                                 "DTO.RepGerenciamentoDePonto.TRepGerenciamentoDePonto",
                                 "DTO.RepMotivoPonto.TRepMotivoPonto", "DTO.RepBancoDeHoras.TRepBancoDeHoras",
                                 "DTO.EmitenteDFe.TEmitenteDFe"}));
}

void TstEntidades::segredosForaDoJson()
{
    TRep rep;
    rep.Codrep = 3;
    rep.Senha = QStringLiteral("s3nh4");
    rep.Chave = QStringLiteral("chave-aes-123");
    rep.Portaria = QStringLiteral("671");
    // ToJSON must leave out both the key names and the values of Senha and Chave while still
    // writing ordinary fields such as portaria.
    const QString json = rep.ToJSON();
    QVERIFY2(json.contains(QLatin1String("\"portaria\":\"671\"")), qPrintable(json));
    QVERIFY2(!json.contains(QLatin1String("senha")) && !json.contains(QLatin1String("s3nh4")), qPrintable(json));
    QVERIFY2(!json.contains(QLatin1String("\"chave\"")) && !json.contains(QLatin1String("chave-aes")), qPrintable(json));

    TRepFuncionario f;
    f.Nome = QStringLiteral("ANA");
    f.Senha = QStringLiteral("987654");
    const QString jf = f.ToJSON();
    QVERIFY2(jf.contains(QLatin1String("ANA")) && !jf.contains(QLatin1String("987654")), qPrintable(jf));
    // Read back, the secret stays as it was: it is simply not carried.
    TRepFuncionario g;
    g.Senha = QStringLiteral("111111");
    // Parse fills Nome from the JSON but leaves Senha at "111111", because the JSON carries no
    // senha entry to overwrite it.
    g.Parse(jf);
    QCOMPARE(g.Nome, QStringLiteral("ANA"));
    QCOMPARE(g.Senha, QStringLiteral("111111"));
}

void TstEntidades::chTotalByDia_data()
{
    QTest::addColumn<QString>("chcan");
    QTest::addColumn<QString>("chn");
    QTest::addColumn<int>("minutos");
    // ChTotalByDia reads only chcan and converts HH:MM to minutes: 08:00 is 480 whether chn is
    // 01:00 or 08:00, 07:20 is 7×60+20 = 440, and empty or blank text is 0.
    QTest::newRow("normal e noturna") << "08:00" << "01:00" << 480;
    QTest::newRow("noite inteira não conta duas vezes") << "08:00" << "08:00" << 480;
    QTest::newRow("vazios") << "" << "" << 0;
    QTest::newRow("brancos") << "     " << "     " << 0;
    QTest::newRow("só noturna") << "" << "07:00" << 0;
    QTest::newRow("minutos") << "07:20" << "" << 440;
}

void TstEntidades::chTotalByDia()
{
    QFETCH(QString, chcan);
    QFETCH(QString, chn);
    QFETCH(int, minutos);
    TRepHorario h;
    h.Segundachcan = chcan;
    h.Segundachn = chn;
    QCOMPARE(h.ChTotalByDia(cdhSegunda), minutos);
    // GetChn hands back the chn text exactly as stored, empty included.
    QCOMPARE(h.GetChn(cdhSegunda), chn);
}

// Each weekday reaches its own columns; the holiday's are reached by none.
void TstEntidades::diasDoHorario()
{
    TRepHorario h;
    h.Domingochcan = "01:00";
    h.Segundachcan = "02:00";
    h.Tercachcan = "03:00";
    h.Quartachcan = "04:00";
    h.Quintachcan = "05:00";
    h.Sextachcan = "06:00";
    h.Sabadochcan = "07:00";
    h.Feriadochcan = "09:00";
    h.Domingoent1 = "10:01";
    h.Sabadoent1 = "10:07";
    h.Feriadoent1 = "10:09";
    h.Quartahorabasedia = "23:04";
    h.Quintachn = "00:05";
    const TcDiaHorario dias[] = {cdhDomingo, cdhSegunda, cdhTerca, cdhQuarta, cdhQuinta, cdhSexta, cdhSabado};
    // Sunday's 01:00 gives 60 and Saturday's 07:00 gives 420. The 09:00 holiday value is reached
    // only through the mapping below.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(h.ChTotalByDia(dias[i]), (i + 1) * 60);
    QCOMPARE(h.GetEnt1(cdhDomingo), QStringLiteral("10:01"));
    QCOMPARE(h.GetEnt1(cdhSabado), QStringLiteral("10:07"));
    QCOMPARE(h.GetEnt1(cdhSexta), QString());
    QCOMPARE(h.GetHoraBaseDia(cdhQuarta), QStringLiteral("23:04"));
    QCOMPARE(h.GetHoraBaseDia(cdhQuinta), QString());
    QCOMPARE(h.GetChn(cdhQuinta), QStringLiteral("00:05"));
    QCOMPARE(h.GetChn(cdhSexta), QString());

    // The mapping reaches the same members under the column names.
    const MapaVx &m = TRepHorario::Mapeamento();
    // FindProperty looks properties up by lower-case column name, Propriedade by the capitalised
    // member name. Ref<QString>(h) reads that member in the instance passed.
    QCOMPARE(m.FindProperty("feriadochcan")->Ref<QString>(h), QStringLiteral("09:00"));
    QCOMPARE(m.FindProperty("quintachn")->Ref<QString>(h), QStringLiteral("00:05"));
    QCOMPARE(m.Propriedade("Sabadoent1")->Ref<QString>(h), QStringLiteral("10:07"));
    // Columns such as pasai1 and horabaseaf are mapped as booleans, while text columns carry their
    // maximum lengths, 60 and 5 here.
    QCOMPARE(m.Propriedade("Domingopasai1")->Tipo(), TipoVx::Booleano);
    QCOMPARE(m.Propriedade("Horabaseaf")->Tipo(), TipoVx::Booleano);
    QCOMPARE(m.Propriedade("Identificacao")->TamanhoMaximoCampo(), 60);
    QCOMPARE(m.Propriedade("Feriadosai4")->TamanhoMaximoCampo(), 5);
}

void TstEntidades::textosDoDia()
{
    TRepHorario h;
    // GetEnt1 and GetHoraBaseDia remove every blank character, whether leading, inner or trailing,
    // but keep tabs. GetChn keeps its blanks.
    h.Tercaent1 = " 08:00";
    QCOMPARE(h.GetEnt1(cdhTerca), QStringLiteral("08:00"));
    h.Tercaent1 = "08 :00 ";
    QCOMPARE(h.GetEnt1(cdhTerca), QStringLiteral("08:00"));
    // only the blank goes: other white space stays
    h.Tercaent1 = "\t08:00";
    QCOMPARE(h.GetEnt1(cdhTerca), QStringLiteral("\t08:00"));
    h.Tercahorabasedia = " 23: 59";
    QCOMPARE(h.GetHoraBaseDia(cdhTerca), QStringLiteral("23:59"));
    h.Tercachn = " 01:00 ";
    QCOMPARE(h.GetChn(cdhTerca), QStringLiteral(" 01:00 "));
}

void TstEntidades::getDiaHorario_data()
{
    QTest::addColumn<QString>("dia");
    QTest::addColumn<int>("esperado");
    // Only the seven exact lower-case three-letter names are recognised.
    QTest::newRow("dom") << "dom" << int(cdhDomingo);
    QTest::newRow("seg") << "seg" << int(cdhSegunda);
    QTest::newRow("ter") << "ter" << int(cdhTerca);
    QTest::newRow("qua") << "qua" << int(cdhQuarta);
    QTest::newRow("qui") << "qui" << int(cdhQuinta);
    QTest::newRow("sex") << "sex" << int(cdhSexta);
    QTest::newRow("sab") << "sab" << int(cdhSabado);
    // Any other text, including capitals, padding, an accent or empty text, yields cdhDomingo.
    // That is the same value "dom" yields, so a fallback looks like Sunday.
    QTest::newRow("Seg maiúsculo") << "Seg" << int(cdhDomingo);
    QTest::newRow("vazio") << "" << int(cdhDomingo);
    QTest::newRow("com branco") << "seg " << int(cdhDomingo);
    QTest::newRow("sáb acentuado") << "sáb" << int(cdhDomingo);
}

void TstEntidades::getDiaHorario()
{
    QFETCH(QString, dia);
    QFETCH(int, esperado);
    TRepGerenciamentoDePonto d;
    d.Dia = dia;
    QCOMPARE(int(d.getDiaHorario()), esperado);
}

void TstEntidades::minutosDoDia()
{
    TRepGerenciamentoDePonto d;
    // Empty fields count as 0 minutes. "01:30" is 90 and "08:48" is 8×60+48 = 528.
    QCOMPARE(d.MinutosFalta(), 0);
    QCOMPARE(d.MinutosDSR(), 0);
    d.Dsr = "01:30";
    d.Faltas = "08:48";
    QCOMPARE(d.MinutosDSR(), 90);
    QCOMPARE(d.MinutosFalta(), 528);
}

void TstEntidades::bancoDeHoras_data()
{
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("minutos");
    QTest::addColumn<QString>("tipo");
    // MinutosMovimentados ignores the sign and the operation: "-01:30" gives 90 and "x" still
    // gives 10. tipoMovBH maps exactly "+" to "1" and "-" to "2", and anything else, " +"
    // included, to empty text.
    QTest::newRow("crédito") << "01:30" << "+" << 90 << "1";
    QTest::newRow("débito com sinal") << "-01:30" << "-" << 90 << "2";
    QTest::newRow("vazio") << "" << "" << 0 << "";
    QTest::newRow("operação desconhecida") << "00:10" << "x" << 10 << "";
    QTest::newRow("operação com branco") << "02:00" << " +" << 120 << "";
}

void TstEntidades::bancoDeHoras()
{
    QFETCH(QString, saldo);
    QFETCH(QString, operacao);
    QFETCH(int, minutos);
    QFETCH(QString, tipo);
    TRepBancoDeHoras b;
    b.Saldohora = saldo;
    b.Operacao = operacao;
    QCOMPARE(b.MinutosMovimentados(), minutos);
    QCOMPARE(b.tipoMovBH(), tipo);
}

void TstEntidades::documentoEUf_data()
{
    QTest::addColumn<QString>("cnpjcpf");
    QTest::addColumn<QString>("limpo");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("estado");
    // CnpjCpf_OnlyNumber drops the mask characters and upper-cases letters, so
    // "12.abc.345/01de-35" becomes "12ABC34501DE35". UF_Extenso matches the state code in either
    // case and gives empty text for an unknown code such as "XX".
    QTest::newRow("CNPJ com máscara, sp") << "12.345.678/0001-95" << "12345678000195" << "sp" << "São Paulo";
    QTest::newRow("CNPJ alfanumérico, SP") << "12.abc.345/01de-35" << "12ABC34501DE35" << "SP" << "São Paulo";
    QTest::newRow("CPF, Rondônia") << "123.456.789-09" << "12345678909" << "RO" << "Rondônia";
    QTest::newRow("vazios") << "" << "" << "" << "";
    QTest::newRow("UF desconhecida") << "1" << "1" << "XX" << "";
    QTest::newRow("Acre") << "" << "" << "ac" << "Acre";
    QTest::newRow("Tocantins") << "" << "" << "TO" << "Tocantins";
    QTest::newRow("Rio Grande do Norte") << "" << "" << "RN" << "Rio Grande do Norte";
    QTest::newRow("Mato Grosso do Sul") << "" << "" << "MS" << "Mato Grosso do Sul";
}

void TstEntidades::documentoEUf()
{
    QFETCH(QString, cnpjcpf);
    QFETCH(QString, limpo);
    QFETCH(QString, uf);
    QFETCH(QString, estado);
    TEmitenteDFe e;
    e.Cnpjcpf = cnpjcpf;
    e.Uf = uf;
    QCOMPARE(e.CnpjCpf_OnlyNumber(), limpo);
    QCOMPARE(e.UF_Extenso(), estado);
}

// Starts a QCoreApplication with no GUI and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstEntidades)
#include "tst_entidades.moc"
