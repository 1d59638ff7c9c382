/*
 * Tests the clock JSON layer with Qt Test. It covers TCJson string escaping and range-checked
 * integer reading, how TCUsuarios writes, reads and matches users, and the employer and
 * daylight-saving records. Each X_data slot declares columns and rows, and slot X QFETCHes each
 * row, so X runs once per row. Most checks compare the exact text produced and then parse it
 * again, so the output must be both byte-exact and well-formed JSON. No state is shared between
 * slots: each builds its own lists and records.
 */
#include "devices/controlid/relogiopontobase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Returns the root object of texto. On a parse error it only warns and returns the object of the
// null document, which is empty; a non-object root also gives an empty object. Callers then fail
// on missing members rather than here.
QJsonObject parse(const QString &texto)
{
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        qWarning() << "JSON inválido:" << texto << e.errorString();
    return d.object();
}

}

// QTest runs the private slots in declaration order. A slot named X_data supplies the rows for
// slot X, and X runs once per row.
class TstControlIdJson : public QObject {
    Q_OBJECT
private slots:
    void textoEscapado_data();
    void textoEscapado();
    void usuarioNaOrdemDosMembros();
    void camposNumericosSoDigitos_data();
    void camposNumericosSoDigitos();
    void usuariosLidosDaResposta();
    void leituraIgnoraOQueNaoServe();
    void cadastrado_data();
    void cadastrado();
    void documentoAntesDoCodigo();
    void codigoAlemDe32Bits();
    void inteiroComFaixa_data();
    void inteiroComFaixa();
    void numeroForaDaFaixaNaLista_data();
    void numeroForaDaFaixaNaLista();
    void empregador_data();
    void empregador();
    void empregadorLido();
    void horarioVerao();
};

void TstControlIdJson::textoEscapado_data()
{
    // valor is the QString given to TCJson::Texto; json is the exact byte output expected, with
    // the surrounding quotes.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("simples") << "Ana Souza" << QByteArray("\"Ana Souza\"");
    QTest::newRow("aspas") << "Jo\"ão\"" << QByteArray("\"Jo\\\"\xc3\xa3o\\\"\"");
    QTest::newRow("barra") << "a\\b" << QByteArray("\"a\\\\b\"");
    // CR, LF and tab get their short escapes.
    QTest::newRow("quebra") << "l1\r\nl2\t" << QByteArray("\"l1\\r\\nl2\\t\"");
    QTest::newRow("controle") << QString(QChar(1)) << QByteArray("\"\\u0001\"");
    // These are the edges of the escaped range: 0 and 0x1f are escaped, while 0x20 (space) and
    // 0x7f pass through literally.
    QTest::newRow("limites de controle") << (QString(QChar(0)) + QChar(0x1f) + QChar(0x20) + QChar(0x7f))
                                         << QByteArray("\"\\u0000\\u001f \x7f\"");
    // U+2028 and U+2029 are escaped even though plain JSON allows them raw.
    QTest::newRow("separadores de linha") << (QString(QChar(0x2028)) + QChar(0x2029))
                                          << QByteArray("\"\\u2028\\u2029\"");
    QTest::newRow("acentos") << "Conceição" << QByteArray("\"Concei\xc3\xa7\xc3\xa3o\"");
    QTest::newRow("fora do BMP") << QString::fromUtf8("\xf0\x9f\x98\x80") << QByteArray("\"\xf0\x9f\x98\x80\"");
}

void TstControlIdJson::textoEscapado()
{
    QFETCH(QString, valor);
    QFETCH(QByteArray, json);
    // This is a byte-for-byte comparison, so any extra or missing escape fails the row.
    QCOMPARE(TCJson::Texto(valor), json);
    // and a reader gets the value back unchanged
    const QJsonDocument d = QJsonDocument::fromJson("[" + json + "]");
    QCOMPARE(d.array().at(0).toString(), valor);
}

// Checks member order and per-field formatting of TCUsuarios::ToJson for a fully set user and for
// a default one.
void TstControlIdJson::usuarioNaOrdemDosMembros()
{
    TCUsuarios lista;
    // An empty list writes an empty string, not an object with an empty users array.
    QCOMPARE(lista.ToJson(false), QString());

    TCUsuario *u = lista.New();
    u->admin = true;
    u->bars = "B1";
    u->code = 12;
    u->name = "Ana \"Aninha\" Souza";
    u->password = "s\\1";
    // Documents are written as bare numbers from their digits only. " 012345678901 " gives pis
    // 12345678901 (the spaces and leading zero are gone), and Matricula "007" gives registration
    // 7.
    u->pis = " 012345678901 ";
    u->CPF = "123.456.789-09";
    u->rfid = 9876;
    u->Matricula = "007";
    // Templates are written as an array of their Digital strings, in insertion order.
    u->templates.New()->Digital = "AAA=";
    u->templates.New()->Digital = "BBB=";
    // A user with only a name shows the defaults: false, empty strings, 0 for numbers and an empty
    // templates array.
    TCUsuario *v = lista.New();
    v->name = "Bia";

    // The output has no whitespace and a fixed member order: admin, bars, code, name, password,
    // pis, rfid, registration, templates. Strings are escaped as in textoEscapado.
    QCOMPARE(lista.ToJson(false),
             QString::fromUtf8("{\"users\":[{\"admin\":true,\"bars\":\"B1\",\"code\":12,\"name\":\"Ana \\\"Aninha\\\" Souza\","
                               "\"password\":\"s\\\\1\",\"pis\":12345678901,\"rfid\":9876,\"registration\":7,"
                               "\"templates\":[\"AAA=\",\"BBB=\"]},"
                               "{\"admin\":false,\"bars\":\"\",\"code\":0,\"name\":\"Bia\",\"password\":\"\",\"pis\":0,"
                               "\"rfid\":0,\"registration\":0,\"templates\":[]}]}"));

    // Portaria 671: "cpf" in place of "pis"
    const QString p671 = lista.ToJson(true);
    // With the argument true, cpf takes the same slot as pis, between password and rfid.
    // "123.456.789-09" becomes 12345678909.
    QVERIFY(p671.contains(QLatin1String("\"password\":\"s\\\\1\",\"cpf\":12345678909,\"rfid\":9876")));
    QVERIFY(!p671.contains(QLatin1String("\"pis\"")));
    // Parsing the whole output confirms it is valid. The second user's empty CPF is written as 0.
    const QJsonArray users = parse(p671).value("users").toArray();
    QCOMPARE(users.size(), 2);
    QCOMPARE(users.at(1).toObject().value("cpf").toInteger(), 0);
}

void TstControlIdJson::camposNumericosSoDigitos_data()
{
    // campo names both the JSON member checked and the user field that receives valor; esperado is
    // the member rendered as text.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("matricula com zeros") << "registration" << "007" << "7";
    QTest::newRow("matricula vazia") << "registration" << "" << "0";
    // Only digits survive, so text meant to close the number and add an admin member leaves just
    // 1.
    QTest::newRow("matricula injetada") << "registration" << "1,\"admin\":true" << "1";
    // Read back digit for digit, beyond what a double holds.
    QTest::newRow("matricula de 17 digitos") << "registration" << "12345678901234567" << "12345678901234567";
    // This is the qint64 maximum, 9223372036854775807, kept exactly.
    QTest::newRow("matricula de 19 digitos") << "registration" << "9223372036854775807" << "9223372036854775807";
    // The digits of this text are "01", so the member becomes 1 and no extra array or member
    // appears.
    QTest::newRow("pis injetado") << "pis" << "0}],\"x\":[{\"a\":1" << "1";
    QTest::newRow("pis zero") << "pis" << "0" << "0";
    // The digits 01234567890 lose their leading zero as a number, giving 1234567890.
    QTest::newRow("cpf pontuado") << "cpf" << "012.345.678-90" << "1234567890";
    // Text meant to close a string member keeps only its single digit 1.
    QTest::newRow("cpf injetado") << "cpf" << "1\",\"admin\":true,\"n\":\"" << "1";
}

void TstControlIdJson::camposNumericosSoDigitos()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    TCUsuarios lista;
    TCUsuario *u = lista.New();
    u->name = "X";
    if (campo == "registration")
        u->Matricula = valor;
    else if (campo == "pis")
        u->pis = valor;
    else
        u->CPF = valor;
    // Only the cpf rows ask for the cpf member; the others write pis.
    const QString json = lista.ToJson(campo == "cpf");
    const QJsonObject o = parse(json).value("users").toArray().at(0).toObject();
    // still one well-formed user with the same members: nothing typed adds one
    QCOMPARE(o.keys().size(), 9);
    QCOMPARE(o.value("admin").toBool(), false);
    // ValorTexto turns the parsed member back into text, so the 17- and 19-digit rows are compared
    // digit for digit.
    QCOMPARE(TCJson::ValorTexto(o.value(campo)), esperado);
}

void TstControlIdJson::usuariosLidosDaResposta()
{
    TCUsuarios lista;
    // The user already in the list stays: FromJSON appends.
    lista.New()->name = "já estava";
    // The trailing 7 in the users array is not an object and is skipped.
    lista.FromJSON(QStringLiteral(
        "{\"users\":[{\"id\":12,\"name\":\"Ana\",\"registration\":345,\"pis\":12345678901,\"admin\":true,"
        "\"rfid\":77,\"bars\":\"b\",\"password\":\"p\",\"templates\":[\"T1==\",\"T2/+\"]},"
        "{\"code\":5,\"id\":9,\"name\":\"Bia\",\"cpf\":\"11122233344\",\"templates\":[]},"
        "{\"code\":\"x\",\"name\":\"Caio\"}, 7]}"));
    // 4 = the 1 existing user + 3 objects read.
    QCOMPARE(lista.Count(), 4);   // not emptied first; non-objects skipped

    // Index 1 because index 0 is the user that was already there.
    const TCUsuario *a = lista.GetObject(1);
    QCOMPARE(a->code, 12);        // from "id" when there is no "code"
    QCOMPARE(a->name, QStringLiteral("Ana"));
    QCOMPARE(a->Matricula, QStringLiteral("345"));
    // A numeric pis is stored as its digit text.
    QCOMPARE(a->pis, QStringLiteral("12345678901"));
    QCOMPARE(a->admin, true);
    QCOMPARE(a->rfid, 77);
    QCOMPARE(a->bars, QStringLiteral("b"));
    QCOMPARE(a->password, QStringLiteral("p"));
    QCOMPARE(a->CPF, QString());
    QCOMPARE(a->templates.Count(), 2);
    QCOMPARE(a->templates.GetObject(0)->Digital, QStringLiteral("T1=="));
    QCOMPARE(a->templates.GetObject(1)->Digital, QStringLiteral("T2/+"));

    const TCUsuario *b = lista.GetObject(2);
    QCOMPARE(b->code, 5);         // "code" wins over "id"
    QCOMPARE(b->pis, QString());  // missing "pis" reads empty, not "0"
    // A cpf given as a JSON string is taken as is.
    QCOMPARE(b->CPF, QStringLiteral("11122233344"));
    QCOMPARE(b->templates.Count(), 0);
    QCOMPARE(b->admin, false);
    QCOMPARE(b->rfid, 0);

    // A non-integer code with no id falls back to 0.
    QCOMPARE(lista.GetObject(3)->code, 0);   // "code" not an integer and no "id"

    // what one writes the other reads back
    TCUsuarios ida;
    TCUsuario *u = ida.New();
    u->name = "Zé \"Z\" \\ Silva\n";
    u->code = 3;
    u->pis = "123";
    u->Matricula = "44";
    u->templates.New()->Digital = "QUJD";
    TCUsuarios volta;
    volta.FromJSON(ida.ToJson(false));
    QCOMPARE(volta.Count(), 1);
    QCOMPARE(volta.GetObject(0)->name, u->name);
    QCOMPARE(volta.GetObject(0)->pis, QStringLiteral("123"));
    QCOMPARE(volta.GetObject(0)->Matricula, QStringLiteral("44"));
    QCOMPARE(volta.GetObject(0)->templates.GetObject(0)->Digital, QStringLiteral("QUJD"));
}

void TstControlIdJson::leituraIgnoraOQueNaoServe()
{
    TCUsuarios lista;
    // Invalid text, an array root, a users member that is no array, and empty text. None may
    // throw, since that would end the test, and none adds a user.
    lista.FromJSON("não é JSON");
    lista.FromJSON("[1,2]");
    lista.FromJSON("{\"users\":{}}");
    lista.FromJSON("");
    QCOMPARE(lista.Count(), 0);
}

void TstControlIdJson::cadastrado_data()
{
    // clock user: pis, cpf, code; wanted user: the same; then whether it matches and is equal
    QTest::addColumn<QString>("pisRep");
    // The Rep columns describe the user already on the clock; the others describe the user being
    // looked for. achou is what Cadastrado returns and igual what it writes to its flag.
    QTest::addColumn<QString>("cpfRep");
    QTest::addColumn<int>("codeRep");
    QTest::addColumn<QString>("pis");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("achou");
    QTest::addColumn<bool>("igual");
    // Same PIS: found, and nothing differs.
    QTest::newRow("mesmo pis") << "111" << "" << 1 << "111" << "" << 1 << "Ana" << true << true;
    // a document of zeros names nobody
    QTest::newRow("pis zero nao casa") << "0" << "" << 0 << "000000000000" << "" << 0 << "Ana" << false << true;
    // With PIS zero, the shared code 7 finds the user.
    QTest::newRow("pis zero, codigo decide") << "0" << "" << 7 << "0" << "" << 7 << "Ana" << true << true;
    // under the same code, another PIS or CPF is another person
    QTest::newRow("mesmo codigo, outro cpf") << "" << "52998224725" << 5 << "" << "39053344705" << 5 << "Ana"
                                             << false << true;
    // A different PIS under the same code blocks the match.
    QTest::newRow("mesmo codigo, outro pis") << "111" << "" << 5 << "222" << "" << 5 << "Ana" << false << true;
    // The clock user has no documents, so code 5 matches. The wanted user's new documents make
    // igual false.
    QTest::newRow("mesmo codigo, sem documento no relogio") << "" << "" << 5 << "222" << "999" << 5 << "Ana"
                                                            << true << false;
    // where no document is shared, the name tells whether she is the one sought
    QTest::newRow("mesmo codigo, sem documento no relogio, outro nome") << "" << "" << 5 << "222" << "999" << 5
                                                                        << "Bia" << false << true;
    QTest::newRow("mesmo codigo, so o relogio tem documento, outro nome") << "111" << "" << 5 << "" << "" << 5 << "Bia"
                                                                          << false << true;
    // " ana " still identifies "Ana", so the name check ignores surrounding spaces and case. The
    // row still expects igual false.
    QTest::newRow("mesmo codigo, sem documento, nome em caixa baixa") << "" << "" << 5 << "222" << "" << 5 << " ana "
                                                                      << true << false;
    // Different PIS values but an equal CPF: found, and igual stays true.
    QTest::newRow("cpf decide") << "111" << "999" << 0 << "222" << "999" << 0 << "Ana" << true << true;
    QTest::newRow("codigo decide") << "" << "" << 7 << "" << "" << 7 << "Ana" << true << true;
    // Code 0 on both sides never identifies anyone.
    QTest::newRow("codigo zero nunca") << "" << "" << 0 << "" << "" << 0 << "Ana" << false << true;
    QTest::newRow("pis em branco nao casa") << " " << "" << 0 << " " << "" << 0 << "Ana" << false << true;
    // Same PIS and code but a new name: found, not equal.
    QTest::newRow("nome mudou") << "111" << "" << 1 << "111" << "" << 1 << "Outra" << true << false;
    QTest::newRow("cpf novo difere") << "111" << "" << 1 << "111" << "555" << 1 << "Ana" << true << false;
    // An empty CPF on the wanted user is not treated as a change from "555".
    QTest::newRow("cpf novo vazio nao conta") << "111" << "555" << 1 << "111" << "" << 1 << "Ana" << true << true;
    // the clock hands documents back as numbers: no punctuation, no leading zero
    QTest::newRow("cpf lido como numero") << "" << "1234567890" << 4 << "0" << "012.345.678-90" << 0 << "Ana"
                                          << true << false;
    QTest::newRow("cpf lido como numero, mesmo codigo") << "" << "1234567890" << 4 << "" << "01234567890" << 4
                                                        << "Ana" << true << true;
    QTest::newRow("pis lido como numero") << "1234567890" << "" << 0 << "012.34567.89-0" << "" << 0 << "Ana"
                                          << true << true;
    // Strings with no digits reduce to nothing and match nothing.
    QTest::newRow("textos sem digitos nao casam") << "x" << "" << 0 << "y" << "" << 0 << "Ana" << false << true;
}

void TstControlIdJson::cadastrado()
{
    QFETCH(QString, pisRep);
    QFETCH(QString, cpfRep);
    QFETCH(int, codeRep);
    QFETCH(QString, pis);
    QFETCH(QString, cpf);
    QFETCH(int, code);
    QFETCH(QString, nome);
    QFETCH(bool, achou);
    QFETCH(bool, igual);

    // rep stands in for the list read from the clock; its single user is always named "Ana".
    TCUsuarios rep;
    TCUsuario *r = rep.New();
    r->pis = pisRep;
    r->CPF = cpfRep;
    r->code = codeRep;
    r->name = "Ana";
    r->templates.New()->Digital = "x";   // templates are not compared

    TCUsuario u;
    u.pis = pis;
    u.CPF = cpf;
    u.code = code;
    u.name = nome;
    // vigual starts false, so a true result can only come from Cadastrado.
    bool vigual = false;
    QCOMPARE(rep.Cadastrado(u, vigual), achou);
    QCOMPARE(vigual, igual);
}

// The user whose document it is, wherever he stands in the list, not the one under the code.
void TstControlIdJson::documentoAntesDoCodigo()
{
    // maria holds code 5 and joao holds the CPF that is looked for. Localizar must return the list
    // element that owns the CPF.
    TCUsuarios rep;
    TCUsuario *maria = rep.New();
    maria->code = 5;
    maria->CPF = "52998224725";
    TCUsuario *joao = rep.New();
    joao->code = 9;
    joao->CPF = "39053344705";
    TCUsuario u;
    u.code = 5;
    // The punctuated CPF is matched by its digits against joao's "39053344705".
    u.CPF = "390.533.447-05";
    QCOMPARE(rep.Localizar(u), joao);
}

// A clock's user id beyond 32 bits must not wrap onto another user's code.
void TstControlIdJson::codigoAlemDe32Bits()
{
    TCUsuarios rep;
    // 4294967297 is 2^32 + 1; truncated to 32 bits it would be 1, which is outro's code.
    rep.FromJSON(QStringLiteral("{\"users\":[{\"id\":4294967297,\"name\":\"Ana\"}]}"));
    QCOMPARE(rep.Count(), 1);
    QCOMPARE(rep.GetObject(0)->code, Q_INT64_C(4294967297));
    QVERIFY(rep.ToJson(false).contains(QStringLiteral("\"code\":4294967297,")));

    TCUsuario outro;
    outro.code = 1;
    outro.name = "Ana";
    bool vigual = true;
    // Cadastrado must not match outro by a wrapped code.
    QVERIFY(!rep.Cadastrado(outro, vigual));
}

void TstControlIdJson::inteiroComFaixa_data()
{
    // achou is whether Inteiro reports a value, valor is the value it should store, and erro is
    // whether it should throw ERangeError.
    QTest::addColumn<QString>("json");   // the value of member "v"
    QTest::addColumn<bool>("achou");
    QTest::addColumn<qint64>("valor");
    QTest::addColumn<bool>("erro");
    QTest::newRow("inteiro") << "57" << true << qint64(57) << false;
    QTest::newRow("negativo") << "-5" << true << qint64(-5) << false;
    QTest::newRow("texto de digitos") << "\" 42 \"" << true << qint64(42) << false;
    // 9007199254740991 = 2^53 - 1, the largest integer a double holds exactly.
    QTest::newRow("limite exato") << "9007199254740991" << true << qint64(9007199254740991) << false;
    QTest::newRow("ausente") << "null" << false << qint64(0) << false;
    QTest::newRow("texto sem numero") << "\"12a\"" << false << qint64(0) << false;
    QTest::newRow("booleano") << "true" << false << qint64(0) << false;
    QTest::newRow("1e300") << "1e300" << false << qint64(0) << true;
    QTest::newRow("-1e300") << "-1e300" << false << qint64(0) << true;
    QTest::newRow("9e18") << "9e18" << false << qint64(0) << true;
    // 2^53 + 1 cannot be held by a double, so it must be read from its digits.
    QTest::newRow("alem de 53 bits, exato") << "9007199254740993" << true << qint64(9007199254740993) << false;
    // This is one below the qint64 maximum, read exactly.
    QTest::newRow("maior de 64 bits") << "9223372036854775806" << true << qint64(9223372036854775806) << false;
    // A fraction raises instead of being truncated.
    QTest::newRow("fracao") << "1.5" << false << qint64(0) << true;
    QTest::newRow("9.007199254740993e15") << "9.007199254740993e15" << false << qint64(0) << true;
    // 2^64 - 1 exceeds qint64 and raises.
    QTest::newRow("alem de 64 bits") << "18446744073709551615" << false << qint64(0) << true;
    QTest::newRow("texto alem de 64 bits") << "\"99999999999999999999\"" << false << qint64(0) << true;
    QTest::newRow("texto com fracao") << "\"1.5\"" << false << qint64(0) << true;
    // Text in exponent form that is a whole number is accepted (42), unlike text "1.5".
    QTest::newRow("texto com expoente") << "\"4.2e1\"" << true << qint64(42) << false;
    // beyond what a double holds: never 0
    QTest::newRow("1e400") << "1e400" << false << qint64(0) << true;
    QTest::newRow("-1e400") << "-1e400" << false << qint64(0) << true;
    QTest::newRow("1e-400") << "1e-400" << false << qint64(0) << true;
    QTest::newRow("texto 1e400") << "\"1e400\"" << false << qint64(0) << true;
    QTest::newRow("1E12340") << "1E12340" << false << qint64(0) << true;
}

void TstControlIdJson::inteiroComFaixa()
{
    QFETCH(QString, json);
    QFETCH(bool, achou);
    QFETCH(qint64, valor);
    QFETCH(bool, erro);
    // The "null" row yields a null value, which is the absent case.
    const QJsonValue v = TCJson::Objeto("{\"v\":" + json + "}").value("v");
    qint64 lido = 0;
    try {
        // The member name passed in must appear quoted in the error message.
        QCOMPARE(TCJson::Inteiro(v, QStringLiteral("user_id"), lido), achou);
        QVERIFY(!erro);
        QCOMPARE(lido, valor);
    } catch (const ERangeError &e) {
        QVERIFY2(erro, e.what());
        QVERIFY(e.Mensagem().contains(QStringLiteral("\"user_id\"")));
        // a whole number is named digit for digit, whatever its size
        if (json.startsWith("18"))
            QVERIFY2(e.Mensagem().contains(json), e.what());
    }
    // the caller's own bounds
    if (achou) {
        // The bounds are inclusive. For the row 57, the range 57..57 accepts it and 58..59 throws.
        QVERIFY(TCJson::Inteiro(v, QStringLiteral("n"), lido, valor, valor));
        QVERIFY_THROWS_EXCEPTION(ERangeError, TCJson::Inteiro(v, QStringLiteral("n"), lido, valor + 1, valor + 2));
    }
}

// A number no field can hold whole is noted on its user, named with the member and the value
// as the clock wrote it; it never turns into another user's code, card or document, and the
// other users are read as they are.
void TstControlIdJson::numeroForaDaFaixaNaLista_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    // Each row puts one bad member in the middle user. valor is the text expected in that user's
    // note.
    QTest::newRow("code") << "{\"code\":1e300}" << "code" << "1e300";
    QTest::newRow("code de 64 bits") << "{\"code\":18446744073709551615}" << "code" << "18446744073709551615";
    QTest::newRow("id") << "{\"id\":9.5e18}" << "id" << "9.5e18";
    QTest::newRow("rfid") << "{\"code\":2,\"rfid\":1.5}" << "rfid" << "1.5";
    QTest::newRow("rfid de 64 bits") << "{\"code\":2,\"rfid\":18446744073709551615}" << "rfid" << "18446744073709551615";
    QTest::newRow("cpf") << "{\"code\":2,\"cpf\":1e300}" << "cpf" << "1e300";
    QTest::newRow("pis") << "{\"code\":2,\"pis\":-12}" << "pis" << "-12";
    QTest::newRow("code 1e400") << "{\"code\":1e400}" << "code" << "1e400";
    QTest::newRow("rfid negativo") << "{\"code\":2,\"rfid\":-1}" << "rfid" << "-1";
    QTest::newRow("cpf 1e400") << "{\"code\":2,\"cpf\":1e400}" << "cpf" << "1e400";
    QTest::newRow("cpf texto 1E12340") << "{\"code\":2,\"cpf\":\"1E12340\"}" << "cpf" << "1E12340";
    // what bytes that are no UTF-8 became when the reply was read
    QTest::newRow("nome com bytes que nao sao texto") << "{\"code\":2,\"name\":\"ALVO \\ufffd\\ufffd\"}" << "name"
                                                      << QString::fromUtf8("ALVO \xEF\xBF\xBD\xEF\xBF\xBD");
}

void TstControlIdJson::numeroForaDaFaixaNaLista()
{
    QFETCH(QString, usuario);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    TCUsuarios lista;
    // Ana's rfid, 2^53 + 1, must be kept exactly. Caio's 20-digit pis exceeds qint64 and must stay
    // as digit text.
    lista.FromJSON("{\"users\":[{\"code\":1,\"name\":\"Ana\",\"rfid\":9007199254740993}," + usuario
                   + ",{\"code\":3,\"name\":\"Caio\",\"pis\":12345678901234567890}]}");
    QCOMPARE(lista.Count(), 3);
    const TCUsuario *ana = lista.GetObject(0);
    QVERIFY(ana->ValoresIlegiveis.isEmpty());
    QCOMPARE(ana->rfid, qint64(9007199254740993));
    const TCUsuario *ruim = lista.GetObject(1);
    // Exactly one note is expected, even when the bad member is the code.
    QCOMPARE(ruim->ValoresIlegiveis.size(), 1);
    QVERIFY2(ruim->ValoresIlegiveis[0].contains("\"" + campo + "\""), qPrintable(ruim->ValoresIlegiveis[0]));
    // The note shows the value as the clock wrote it, followed by ": " and a period.
    QVERIFY2(ruim->ValoresIlegiveis[0].contains(": " + valor + "."), qPrintable(ruim->ValoresIlegiveis[0]));
    // A rejected value leaves rfid 0, and code is either unset or the valid 2 from the same
    // object.
    QVERIFY(ruim->rfid == 0 && (ruim->code == 0 || ruim->code == 2));
    // a document beyond 64 bits is text: its digits, all of them
    const TCUsuario *caio = lista.GetObject(2);
    QVERIFY(caio->ValoresIlegiveis.isEmpty());
    QCOMPARE(caio->pis, QStringLiteral("12345678901234567890"));
    QCOMPARE(caio->code, 3);
}

void TstControlIdJson::empregador_data()
{
    // tipo is the tipo_doc written and numero the cpf_cnpj number.
    QTest::addColumn<QString>("documento");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("numero");
    // Its digits are 01234567000189, fourteen of them, giving tipo 1 and the number without the
    // leading zero.
    QTest::newRow("cnpj pontuado com zero") << "01.234.567/0001-89" << 1 << "1234567000189";
    QTest::newRow("cpf") << "123.456.789-09" << 2 << "12345678909";
    // An empty document gives tipo 2 and the number 0.
    QTest::newRow("vazio") << "" << 2 << "0";
}

void TstControlIdJson::empregador()
{
    QFETCH(QString, documento);
    QFETCH(int, tipo);
    QFETCH(QString, numero);
    TCEmpregador e;
    e.Nome = "Mercado \"Boa Vista\"";
    e.Endereco = "Rua A, 10";
    e.CNPJCPF = documento;
    e.CEI = " 0123 ";
    e.CPF = "987.654.321-00";
    const QString json = e.ToJson();
    // The company members are written in a fixed order, each followed by ": ". CEI " 0123 "
    // becomes 123 and the CPF becomes 98765432100.
    QVERIFY(json.startsWith(QStringLiteral("{\"company\": {\"tipo_doc\": %1,\"cpf_cnpj\": %2,\"cei\": 123,"
                                           "\"cpf\": 98765432100,\"name\": \"Mercado \\\"Boa Vista\\\"\",")
                                .arg(tipo).arg(numero)));
    const QJsonObject c = parse(json).value("company").toObject();
    QCOMPARE(c.value("address").toString(), QStringLiteral("Rua A, 10"));
    // The six members are tipo_doc, cpf_cnpj, cei, cpf, name and address.
    QCOMPARE(c.keys().size(), 6);
}

void TstControlIdJson::empregadorLido()
{
    TCEmpregador e;
    // Numbers and strings are both read into text fields, so cei 0 becomes "0".
    e.FromJSON("{\"company\":{\"name\":\"Ácme\",\"address\":\"Rua B\",\"cpf\":123,\"cpf_cnpj\":\"12345678000199\",\"cei\":0}}");
    QCOMPARE(e.Nome, QStringLiteral("Ácme"));
    QCOMPARE(e.Endereco, QStringLiteral("Rua B"));
    QCOMPARE(e.CPF, QStringLiteral("123"));
    QCOMPARE(e.CNPJCPF, QStringLiteral("12345678000199"));
    QCOMPARE(e.CEI, QStringLiteral("0"));

    // a missing member raises; what was read before it keeps its new value
    TCEmpregador f;
    // The throw happens at the first missing member, after name was already stored, so f is left
    // half-updated.
    QVERIFY_THROWS_EXCEPTION(ERelogioPontoC, f.FromJSON("{\"company\":{\"name\":\"N\",\"address\":\"E\"}}"));
    QCOMPARE(f.Nome, QStringLiteral("N"));
    // Unlike TCUsuarios::FromJSON, an empty object or non-JSON text raises.
    QVERIFY_THROWS_EXCEPTION(ERelogioPontoC, f.FromJSON("{}"));
    QVERIFY_THROWS_EXCEPTION(ERelogioPontoC, f.FromJSON("<html>"));
}

void TstControlIdJson::horarioVerao()
{
    TCHorarioVerao h;
    h.DataInicial = QDateTime(QDate(2023, 10, 15), QTime(13, 45));
    // The time 13:45 is not written; ToJson sends only year, month and day.
    h.DataFinal = QDateTime(QDate(2024, 2, 18), QTime(0, 0));
    QCOMPARE(h.ToJson(), QStringLiteral("{\"start_date_time\": {\"year\":2023,\"month\":10,\"day\":15},"
                                        "\"end_date_time\": {\"year\":2024,\"month\":2,\"day\":18}}"));

    TCHorarioVerao l;
    // Reading back restores only the dates.
    l.FromJSON(h.ToJson());
    QCOMPARE(l.DataInicial.date(), QDate(2023, 10, 15));
    QCOMPARE(l.DataFinal.date(), QDate(2024, 2, 18));

    // an impossible end date raises after the start date was taken
    TCHorarioVerao m;
    // February 31 raises EConvertError. The start date was already stored, as the next line
    // checks.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
        m.FromJSON("{\"start_date_time\":{\"day\":1,\"month\":11,\"year\":2020},"
                   "\"end_date_time\":{\"day\":31,\"month\":2,\"year\":2021}}"));
    QCOMPARE(m.DataInicial.date(), QDate(2020, 11, 1));
    // A start date with no year raises ERelogioPontoC.
    QVERIFY_THROWS_EXCEPTION(ERelogioPontoC, m.FromJSON("{\"start_date_time\":{\"day\":1,\"month\":11}}"));
    // a day beyond 32 bits is no day 5 of the month
    QVERIFY_THROWS_EXCEPTION(ERangeError,
        m.FromJSON("{\"start_date_time\":{\"day\":4294967301,\"month\":11,\"year\":2020},"
                   "\"end_date_time\":{\"day\":1,\"month\":12,\"year\":2020}}"));
}

// This creates a QCoreApplication and runs every slot. The moc include below is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TstControlIdJson)
#include "tst_controlid_json.moc"
