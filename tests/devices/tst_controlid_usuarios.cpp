/*
 * Drives TRelogioPontoC's user routines against a SimuladorControlID and checks two things: what
 * the class ends up holding, and the exact requests the simulator recorded. The simulator acts
 * either as its default time clock or, through como(Personalidade::IdFace), as a device that only
 * offers generic objects. Each test follows the same steps: start the simulator, seed users, rows
 * or forced replies, point a TRelogioPontoC at it with apontar, and call one routine. It then
 * inspects Requisicoes/Rotas, the simulator's stored users or rows, and the clock's lists.
 * Failures are captured as text through mensagemDe or mensagemDispositivo, so a single data row
 * can expect either a result or a message.
 */
#include "devices/controlid/relogiopontoc.h"
#include "relogiocontrolidteste.h"
#include "simuladorcontrolid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Personalidade = SimuladorControlID::Personalidade;

// Returns options that differ from the defaults only in the personality. Simulators built without
// options give the time-clock behaviour, which is why contar and deletar pass RelogioPonto for
// their non-IdFace rows.
SimuladorControlID::Opcoes como(Personalidade p)
{
    SimuladorControlID::Opcoes o;
    o.personalidade = p;
    return o;
}

// Shapes one user the way the clock's user route serves it. Its single template is "T" plus the
// code (code 7 gives "T7"), so listarPorPaginas can tell whose fingerprint came back. cpf defaults
// to 0, which listarObjetosECpfs treats as a user without a CPF, to be filled from the CPF table.
QJsonObject usuarioRep(qint64 code, const QString &nome, qint64 pis, qint64 cpf = 0)
{
    return {{"code", code}, {"name", nome}, {"pis", pis}, {"cpf", cpf}, {"registration", 0}, {"rfid", 0},
            {"bars", ""}, {"password", ""}, {"admin", false}, {"templates", QJsonArray{"T" + QString::number(code)}}};
}

// Adds a user to a TCUsuarios list through New and sets only code and name. A code of 0 marks a
// user sent without a code; recusaDoRelogioDePonto expects such a user to be reported as "(sem
// código)".
TCUsuario *novo(TCUsuarios &lista, qint64 code, const QString &nome)
{
    TCUsuario *u = lista.New();
    u->code = code;
    u->name = nome;
    return u;
}

// Collects the bodies of every recorded request to one route, in the order they were sent. A route
// called once with no body yields one empty string, which cadastrarListaVazia relies on.
QStringList rotasDe(const SimuladorControlID &s, const QString &rota)
{
    QStringList r;
    for (const auto &q : s.Requisicoes())
        if (q.rota == rota)
            r << QString::fromUtf8(q.corpo);
    return r;
}

// The rows of a generic object, compact, in order.
QStringList objetos(const SimuladorControlID &s, const QString &tabela)
{
    QStringList r;
    // QJsonObject keeps its keys sorted, so the compact text of a row is stable. That lets
    // expected rows be written as literals such as {"id":1,"user_id":57,"value":999}, whatever
    // order the fields were inserted in.
    for (const QJsonObject &o : s.Objetos(tabela))
        r << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return r;
}

}

// One Qt Test slot per behaviour. Each *_data slot fills a table whose rows are run through the
// slot of the same name, which reads its columns back with QFETCH.
class TstControlIdUsuarios : public QObject {
    Q_OBJECT
private slots:
    void listarPorPaginas_data();
    void listarPorPaginas();
    void paginasRepetidas_data();
    void paginasRepetidas();
    void listarObjetosECpfs();
    void contar_data();
    void contar();
    void sincronizaSeparaAtualizarEInserir();
    void sincronizaSemUsuarios();
    void sincronizaPorObjetos();
    void recusaParcial();
    void recusaDoRelogioDePonto();
    void relogioQueParaDeResponder();
    void cadastrarListaVazia();
    void deletar_data();
    void deletar();
    void apagaDigital_data();
    void apagaDigital();
};

// Each row gives how many users the simulator holds and the offsets the reader must request, one
// page of 100 at a time. For example, 150 users need offsets 0 and 100, and 250 need 0, 100 and
// 200. An empty clock and a clock with 99 users both still cost exactly one request, at offset 0.
void TstControlIdUsuarios::listarPorPaginas_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QStringList>("inicios");
    QTest::newRow("nenhum") << 0 << QStringList{"0"};
    QTest::newRow("99") << 99 << QStringList{"0"};
    // a full page asks the count once; reaching it ends the listing
    QTest::newRow("100") << 100 << QStringList{"0"};
    QTest::newRow("150") << 150 << QStringList{"0", "100"};
    QTest::newRow("250") << 250 << QStringList{"0", "100", "200"};
    // 10000 users divided into pages of 100 gives 100 offsets, from 0 through 9900. No request is
    // made at 10000.
    QStringList muitos;
    for (int i = 0; i < 10000; i += 100)
        muitos << QString::number(i);
    QTest::newRow("10000") << 10000 << muitos;
}

void TstControlIdUsuarios::listarPorPaginas()
{
    QFETCH(int, quantidade);
    QFETCH(QStringList, inicios);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // Codes run from 1 to quantidade, and each pis is 10000000000 plus the code. That way the last
    // user's pis and template identify it without doubt.
    for (int i = 1; i <= quantidade; ++i)
        sim.AdicionarUsuario(usuarioRep(i, QStringLiteral("Pessoa %1").arg(i), 10000000000 + i));
    TRelogioPontoC r;
    apontar(r, sim);
    // Leaves a stale entry in the list before reading. The count check below only passes if
    // ListarUsuarios replaces the list rather than appending to it.
    r.Usuarios().New()->name = "de uma leitura anterior";

    r.ListarUsuarios();
    QCOMPARE(r.Usuarios().Count(), quantidade);
    for (int i = 0; i < quantidade; ++i)
        QCOMPARE(r.Usuarios().GetObject(i)->code, qint64(i + 1));
    // Guarded because the empty row has no last user; GetObject would otherwise be asked for index
    // -1.
    if (quantidade) {
        const TCUsuario *ultimo = r.Usuarios().GetObject(quantidade - 1);
        QCOMPARE(ultimo->pis, QString::number(10000000000 + quantidade));
        QCOMPARE(ultimo->templates.GetObject(0)->Digital, QStringLiteral("T%1").arg(quantidade));
    }
    // Every load_users body must ask for a page of 100 users with templates. The offsets are
    // gathered in request order to compare against the row's expected list.
    QStringList pedidos;
    for (const QString &corpo : rotasDe(sim, "load_users")) {
        const QJsonObject o = QJsonDocument::fromJson(corpo.toUtf8()).object();
        QCOMPARE(o.value("limit").toInt(), 100);
        QCOMPARE(o.value("templates").toBool(), true);
        pedidos << QString::number(o.value("offset").toInt());
    }
    QCOMPARE(pedidos, inicios);
    // Checks the raw text as well: limit must come before offset at the head of the body. The
    // decoded comparison above cannot see key order.
    QVERIFY(rotasDe(sim, "load_users").first().startsWith("{\"limit\":100,\"offset\":0,"));
}

// Clocks that page wrongly: one that starts over past its last user (offset modulo the
// count) or ignores the offset. Nobody new on a page ends the listing; when the count says
// users are missing that is an error, never a short list taken as whole.
void TstControlIdUsuarios::paginasRepetidas_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<bool>("ignoraOffset");
    QTest::addColumn<QByteArray>("contagem");   // count_users reply; empty: the clock's own
    QTest::addColumn<int>("lidos");
    QTest::addColumn<QStringList>("inicios");
    QTest::addColumn<QString>("erro");
    // With 200 users served in a circle, the clock's own count stops the reader after offsets 0
    // and 100. When count_users answers 404, the reader asks for offset 200 as well, finds only
    // repeats, and stops there with the 200 users it already has.
    QTest::newRow("em circulo, a contagem encerra") << 200 << false << QByteArray() << 200 << QStringList{"0", "100"} << "";
    QTest::newRow("em circulo, sem contagem") << 200 << false << QByteArray("404") << 200
                                              << QStringList{"0", "100", "200"} << "";
    // A forced count of 300 against only 200 distinct users. The page at offset 200 brings only
    // repeats, so the shortfall has to be reported as the quoted error rather than returned as a
    // list of 200.
    QTest::newRow("em circulo, contagem maior") << 200 << false << QByteArray("{\"count\":300}") << 0
                                                << QStringList{"0", "100", "200"}
                                                << "O relógio de ponto repetiu na lista de usuários usuários já enviados "
                                                   "e não enviou os demais: 200 de 300 usuários lidos.";
    // A clock that serves users 1..100 whatever offset it is given. Without a count, the second
    // page adds nobody new and the 100 read are accepted. With the real count of 150, the same
    // stop becomes the "100 de 150" error.
    QTest::newRow("ignora offset, sem contagem") << 100 << true << QByteArray("404") << 100 << QStringList{"0", "100"}
                                                 << "";
    QTest::newRow("ignora offset, 150 usuarios") << 150 << true << QByteArray() << 0 << QStringList{"0", "100"}
                                                 << "100 de 150 usuários lidos";
}

void TstControlIdUsuarios::paginasRepetidas()
{
    QFETCH(int, quantidade);
    QFETCH(bool, ignoraOffset);
    QFETCH(QByteArray, contagem);
    QFETCH(int, lidos);
    QFETCH(QStringList, inicios);
    QFETCH(QString, erro);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    for (int i = 1; i <= quantidade; ++i)
        sim.AdicionarUsuario(usuarioRep(i, QStringLiteral("Pessoa %1").arg(i), 10000000000 + i));
    // Forcing the first 100 users as the reply to every load_users request is how a clock that
    // ignores the offset looks from the reader's side.
    if (ignoraOffset) {
        QJsonArray pagina;
        for (int i = 1; i <= 100; ++i)
            pagina.append(usuarioRep(i, QStringLiteral("Pessoa %1").arg(i), 10000000000 + i));
        sim.ForcarResposta("load_users", 200, QJsonDocument(QJsonObject{{"users", pagina}}).toJson());
    } else {
        // PaginarEmCirculo makes a 200-user simulator answer offset 200 with users it has already
        // sent.
        sim.PaginarEmCirculo(true);
    }
    // "404" is a marker in the table, not a body: it forces an HTTP 404 on count_users. Any other
    // non-empty value is served as a 200 reply body, and an empty value leaves the simulator's own
    // count in place.
    if (contagem == "404")
        sim.ForcarResposta("count_users", 404, {});
    else if (!contagem.isEmpty())
        sim.ForcarResposta("count_users", 200, contagem);
    TRelogioPontoC r;
    apontar(r, sim);
    // Captured as text so that rows expecting an error and rows expecting a list share one code
    // path.
    const QString m = mensagemDe([&] { r.ListarUsuarios(); });
    QStringList pedidos;
    for (const QString &corpo : rotasDe(sim, "load_users"))
        pedidos << QString::number(QJsonDocument::fromJson(corpo.toUtf8()).object().value("offset").toInt());
    // The requests are compared before the outcome, so an error row still proves at which offset
    // the reader stopped.
    QCOMPARE(pedidos, inicios);
    if (!erro.isEmpty()) {
        QVERIFY2(m.contains(erro), qPrintable(m));
        return;
    }
    QCOMPARE(m, QStringLiteral("<sem exceção>"));
    QCOMPARE(r.Usuarios().Count(), lidos);
    for (int i = 0; i < lidos; ++i)
        QCOMPARE(r.Usuarios().GetObject(i)->code, qint64(i + 1));
}

// An access device answers no user route: its users come from the generic objects, with the
// card of each from "cards" (a value no card holds is named on its user) and the CPF from
// "c_users" where the user has none.
void TstControlIdUsuarios::listarObjetosECpfs()
{
    {
        // The inner scope destroys this IdFace simulator before the time-clock simulator below is
        // created.
        SimuladorControlID sim(como(Personalidade::IdFace));
        QVERIFY(sim.Iniciar());
        // Three users: Ana has a CPF row and card 4242, Bia has neither, and Caio has a card whose
        // value, -1, is outside the accepted range.
        sim.AdicionarObjeto("users", {{"id", 3}, {"name", "Ana"}, {"registration", "12"}, {"password", ""}});
        sim.AdicionarObjeto("users", {{"id", 4}, {"name", "Bia"}, {"registration", ""}, {"password", ""}});
        sim.AdicionarObjeto("users", {{"id", 5}, {"name", "Caio"}, {"registration", ""}, {"password", ""}});
        sim.AdicionarCpf(3, "01234567890");
        sim.AdicionarObjeto("cards", {{"id", 1}, {"user_id", 3}, {"value", 4242}});
        sim.AdicionarObjeto("cards", {{"id", 2}, {"user_id", 5}, {"value", -1}});
        TRelogioPontoC r;
        apontar(r, sim);
        r.ListarUsuarios();
        // load_users is still tried first; the device answers with no user route. Three
        // load_objects requests follow, and the next two checks pin the first two as users and
        // then cards.
        QCOMPARE(sim.Rotas(),
                 (QStringList{"login", "session_is_valid", "load_users", "load_objects", "load_objects", "load_objects"}));
        QCOMPARE(sim.Requisicoes().at(3).corpo, QByteArray("{\"object\":\"users\"}"));
        QCOMPARE(sim.Requisicoes().at(4).corpo, QByteArray("{\"object\":\"cards\"}"));
        QCOMPARE(r.Usuarios().Count(), 3);
        QCOMPARE(r.Usuarios().GetObject(0)->code, qint64(3));
        QCOMPARE(r.Usuarios().GetObject(0)->Matricula, QStringLiteral("12"));
        QCOMPARE(r.Usuarios().GetObject(0)->CPF, QStringLiteral("01234567890"));
        QCOMPARE(r.Usuarios().GetObject(0)->rfid, qint64(4242));
        QCOMPARE(r.Usuarios().GetObject(1)->CPF, QString());
        // Bia has no card row, so rfid stays 0 and nothing is flagged on her.
        QCOMPARE(r.Usuarios().GetObject(1)->rfid, qint64(0));
        QVERIFY(r.Usuarios().GetObject(1)->ValoresIlegiveis.isEmpty());
        // The out-of-range card value is kept as a message on Caio's ValoresIlegiveis. The listing
        // does not fail, and all three users are returned.
        QCOMPARE(r.Usuarios().GetObject(2)->ValoresIlegiveis,
                 QStringList({"O campo \"value\" da resposta do relógio de ponto traz um valor fora do intervalo aceito: -1."}));
    }
    // a time clock's user without CPF gets it from the table; one with a CPF keeps it
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.AdicionarUsuario(usuarioRep(5, "Caio", 11111111111));
    sim.AdicionarUsuario(usuarioRep(6, "Duda", 0, 22233344405));
    // The table's CPF arrives here as a JSON number above 32 bits. It still has to come back as
    // the full 11-digit text.
    sim.AdicionarCpf(5, QJsonValue(qint64(98765432100)));
    // User 6 already carries CPF 22233344405, so this table entry must not replace it, as the last
    // check shows.
    sim.AdicionarCpf(6, "99999999999");
    TRelogioPontoC r;
    apontar(r, sim);
    r.ListarUsuarios();
    QCOMPARE(r.Usuarios().GetObject(0)->CPF, QStringLiteral("98765432100"));
    QCOMPARE(r.Usuarios().GetObject(1)->CPF, QStringLiteral("22233344405"));
}

// Rows cover three cases. The clock counts its own three users. A device has no count_users route
// and answers 404. Malformed count bodies are handled: a number out of range, a string, and a
// missing field, each named in the message.
void TstControlIdUsuarios::contar_data()
{
    QTest::addColumn<bool>("idFace");
    QTest::addColumn<QByteArray>("resposta");   // forced count_users reply; empty: the device's own
    QTest::addColumn<int>("contagem");
    QTest::addColumn<QString>("erro");
    QTest::newRow("relogio") << false << QByteArray() << 3 << "";
    QTest::newRow("idface sem a rota") << true << QByteArray() << 0
                                       << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 404 Not Found).";
    QTest::newRow("fora da faixa") << false << QByteArray("{\"count\":1e300}") << 0 << "\"count\"";
    QTest::newRow("nao numerico") << false << QByteArray("{\"count\":\"x\"}") << 0 << "'x' não é um número inteiro válido.";
    // A body without a count is read as an empty string, which is why the message quotes ''.
    QTest::newRow("sem contagem") << false << QByteArray("{}") << 0 << "'' não é um número inteiro válido.";
}

void TstControlIdUsuarios::contar()
{
    QFETCH(bool, idFace);
    QFETCH(QByteArray, resposta);
    QFETCH(int, contagem);
    QFETCH(QString, erro);
    SimuladorControlID sim(como(idFace ? Personalidade::IdFace : Personalidade::RelogioPonto));
    QVERIFY(sim.Iniciar());
    // Seeds three users so that the simulator's own reply counts to 3.
    for (int i = 1; i <= 3; ++i)
        sim.AdicionarUsuario(usuarioRep(i, "P", 100 + i));
    if (!resposta.isEmpty())
        sim.ForcarResposta("count_users", 200, resposta);
    TRelogioPontoC r;
    apontar(r, sim);
    // No expected error means the call must return the count directly, with no exception.
    if (erro.isEmpty()) {
        QCOMPARE(r.ContarUsuarios(), contagem);
        return;
    }
    const QString m = mensagemDispositivo([&] { r.ContarUsuarios(); });
    QVERIFY2(m.contains(erro), qPrintable(m));
}

// Portaria 671: the clock hands CPFs back as numbers (leading zero gone); the wanted user
// with the punctuated CPF is still the same person, updated, and the new one inserted. The
// user the clock holds keeps its code there and the password, card and registration the one
// sent does not have.
void TstControlIdUsuarios::sincronizaSeparaAtualizarEInserir()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // Ana on the clock has her CPF as a number without its leading zero. She also has a password,
    // a card and a registration that the Ana being sent lacks.
    QJsonObject anaNoRelogio = usuarioRep(1, "Ana", 0, 1234567890);
    anaNoRelogio.insert("password", "777");
    anaNoRelogio.insert("rfid", 42);
    anaNoRelogio.insert("registration", 5);
    sim.AdicionarUsuario(anaNoRelogio);
    sim.AdicionarUsuario(usuarioRep(2, "Bia", 0, 22233344455));
    TRelogioPontoC r;
    apontar(r, sim);
    // In P671 mode every write below is expected to carry mode=671 in its query string.
    r.setP671(true);
    TCUsuario *ana = novo(r.UsuariosEnviar(), 0, "Ana Maria");
    // Punctuated and with the leading zero, yet it still has to match Ana's numeric 1234567890 on
    // the clock.
    ana->CPF = "012.345.678-90";
    TCUsuario *caio = novo(r.UsuariosEnviar(), 0, "Caio");
    caio->CPF = "33344455566";
    caio->Matricula = "0042";
    caio->templates.New()->Digital = "TC1";

    // Reads the clock's users first (load_users, then load_objects). After a fresh session check,
    // it sends the matched users as update_users and then the unknown ones as add_users.
    r.SincronizaFuncionario();
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid", "load_users", "load_objects", "session_is_valid",
                                       "update_users", "add_users"}));
    const auto pedidos = sim.Requisicoes();
    QCOMPARE(pedidos.at(5).consulta.value("mode"), QStringLiteral("671"));
    // The update body merges the two sides. The name comes from the user sent; code, password,
    // card, registration and templates come from the clock's copy; cpf goes out as the clock's
    // number.
    QCOMPARE(pedidos.at(5).corpo, QByteArray("{\"users\":[{\"admin\":false,\"bars\":\"\",\"code\":1,\"name\":\"Ana Maria\","
                                             "\"password\":\"777\",\"cpf\":1234567890,\"rfid\":42,\"registration\":5,"
                                             "\"templates\":[\"T1\"]}]}"));
    QCOMPARE(pedidos.at(6).consulta.value("mode"), QStringLiteral("671"));
    QVERIFY(pedidos.at(6).corpo.contains("\"name\":\"Caio\""));
    // The insert carries Caio alone; Ana is not sent twice.
    QVERIFY(!pedidos.at(6).corpo.contains("Ana"));

    const QList<QJsonObject> naRelogio = sim.Usuarios();
    // Three users on the clock: Ana updated in place, Bia left as she was, and Caio appended.
    QCOMPARE(naRelogio.size(), 3);
    QCOMPARE(naRelogio[0].value("name").toString(), QStringLiteral("Ana Maria"));
    QCOMPARE(naRelogio[0].value("code").toInteger(), 1);
    QCOMPARE(naRelogio[0].value("password").toString(), QStringLiteral("777"));
    QCOMPARE(naRelogio[0].value("rfid").toInteger(), 42);
    QCOMPARE(naRelogio[0].value("templates").toArray(), (QJsonArray{"T1"}));   // the clock's go along
    QCOMPARE(naRelogio[1].value("name").toString(), QStringLiteral("Bia"));   // not sent: untouched
    QCOMPARE(naRelogio[2].value("cpf").toInteger(), Q_INT64_C(33344455566));
    // The registration "0042" is stored as the number 42, since toInt of a JSON string would give
    // 0.
    QCOMPARE(naRelogio[2].value("registration").toInt(), 42);
    QCOMPARE(naRelogio[2].value("templates").toArray(), (QJsonArray{"TC1"}));

    // The update and insert lists are empty after the run, while UsuariosEnviar still holds both
    // users that were sent.
    QVERIFY(r.LUsuariosAtualizar().isEmpty());
    QVERIFY(r.LUsuariosInserir().isEmpty());
    QCOMPARE(r.UsuariosEnviar().Count(), 2);
}

void TstControlIdUsuarios::sincronizaSemUsuarios()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.AdicionarUsuario(usuarioRep(1, "Ana", 12345678901));
    TRelogioPontoC r;
    apontar(r, sim);
    r.SincronizaFuncionario();
    // With nothing to send, the routine still reads the clock and checks the session again. No
    // update_users or add_users request follows.
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid", "load_users", "load_objects", "session_is_valid"}));
}

// An iDFace: a new user (no code) becomes a person, its CPF, card and administrator role under
// the id the device gives; a user it holds (by code, without documents: the same name) is
// changed in place, loses its role and keeps its card (not written again), registration and
// password (left out of the change). Sent again, nobody is created twice.
void TstControlIdUsuarios::sincronizaPorObjetos()
{
    SimuladorControlID sim(como(Personalidade::IdFace));
    QVERIFY(sim.Iniciar());
    // The device already holds id 57 with card 999 and role 1.
    sim.AdicionarObjeto("users", {{"id", 57}, {"name", "NOVO NOME"}, {"registration", "1"}, {"password", ""}});
    sim.AdicionarObjeto("cards", {{"id", 1}, {"user_id", 57}, {"value", 999}});
    sim.AdicionarObjeto("user_roles", {{"user_id", 57}, {"role", 1}});
    TRelogioPontoC r;
    apontar(r, sim);
    r.setP671(true);
    // The name and password contain quotes and backslashes, and the registration has surrounding
    // spaces. The device must receive them JSON-escaped, with the registration trimmed to "007".
    TCUsuario *ze = novo(r.UsuariosEnviar(), 0, "Zé \"Z\" \\");
    ze->Matricula = " 007 ";
    ze->password = "p\"1";
    ze->CPF = "012.345.678-90";
    ze->rfid = 123456;
    ze->admin = true;
    // Code 57 with no documents is matched by its code to the device's user and renamed.
    novo(r.UsuariosEnviar(), 57, "Novo Nome");

    r.SincronizaFuncionario();
    // Zé receives id 58, the one after 57. User 57 keeps its password and registration.
    QCOMPARE(objetos(sim, "users"),
             (QStringList{"{\"id\":57,\"name\":\"Novo Nome\",\"password\":\"\",\"registration\":\"1\"}",
                          "{\"id\":58,\"name\":\"Zé \\\"Z\\\" \\\\\",\"password\":\"p\\\"1\",\"registration\":\"007\"}"}));
    QCOMPARE(objetos(sim, "c_users"), (QStringList{"{\"cpf\":\"01234567890\",\"user_id\":58}"}));
    QCOMPARE(objetos(sim, "cards"), (QStringList{"{\"id\":1,\"user_id\":57,\"value\":999}",
                                                 "{\"id\":2,\"user_id\":58,\"value\":123456}"}));
    // Only Zé holds a role now; user 57's role row is gone.
    QCOMPARE(objetos(sim, "user_roles"), (QStringList{"{\"role\":1,\"user_id\":58}"}));
    // the person as sent: no id for a new one, every text through the JSON writer
    QVERIFY(rotasDe(sim, "create_objects").contains(
        "{\"object\":\"users\",\"values\":[{\"name\":\"Zé \\\"Z\\\" \\\\\",\"registration\":\"007\",\"password\":\"p\\\"1\"}]}"));
    // The change to 57 lists name and registration but no password, so the stored password stays
    // untouched.
    QVERIFY(rotasDe(sim, "modify_objects").contains(
        "{\"object\":\"users\",\"values\":{\"name\":\"Novo Nome\",\"registration\":\"1\"},"
        "\"where\":{\"users\":{\"id\":57}}}"));

    // No destroy_objects request targets 57's cards, so its card is not deleted and written again.
    QVERIFY(!rotasDe(sim, "destroy_objects").join("").contains("{\"cards\":{\"user_id\":57}}"));

    // the device now lists Zé with his CPF: he is updated under id 58, not created again
    sim.LimparRequisicoes();
    r.SincronizaFuncionario();
    QCOMPARE(sim.Objetos("users").size(), 2);
    QCOMPARE(sim.Objetos("cards").size(), 2);
    QCOMPARE(objetos(sim, "c_users"), (QStringList{"{\"cpf\":\"01234567890\",\"user_id\":58}"}));
    QCOMPARE(objetos(sim, "user_roles"), (QStringList{"{\"role\":1,\"user_id\":58}"}));
    QVERIFY(!rotasDe(sim, "add_users").size());
}

// One user the device refuses does not stop the others, and is reported by name with why.
void TstControlIdUsuarios::recusaParcial()
{
    SimuladorControlID sim(como(Personalidade::IdFace));
    QVERIFY(sim.Iniciar());
    // User 10 already owns card 555, so Bia's card with the same value is refused by the unique
    // rule on cards.value.
    sim.AdicionarObjeto("users", {{"id", 10}, {"name", "Dono do cartão"}, {"registration", ""}, {"password", ""}});
    sim.AdicionarObjeto("cards", {{"id", 1}, {"user_id", 10}, {"value", 555}});
    TRelogioPontoC r;
    apontar(r, sim);
    // These users go into Usuarios, the list that CadastrarUsuario sends.
    novo(r.Usuarios(), 20, "Ana")->rfid = 111;
    novo(r.Usuarios(), 21, "Bia")->rfid = 555;
    novo(r.Usuarios(), 22, "Caio")->CPF = "123";

    const QString m = mensagemDispositivo([&] { r.CadastrarUsuario(); });
    // The message counts the refused users, quotes the HTTP failure, and then lists each one by
    // code and name with the device's reason. Entries are separated by CRLF.
    QCOMPARE(m, QStringLiteral("O relógio de ponto não gravou 1 usuário(s) (envio recusado: HTTP/1.1 404 Not Found):\r\n"
                               "21 - Bia: cartão recusado (UNIQUE constraint failed: cards.value)"));
    // Four users are stored: 10, Ana, Bia and Caio. Bia herself was created; only her card failed.
    QCOMPARE(sim.Objetos("users").size(), 4);
    QCOMPARE(objetos(sim, "cards"), (QStringList{"{\"id\":1,\"user_id\":10,\"value\":555}",
                                                 "{\"id\":2,\"user_id\":20,\"value\":111}"}));
    // Caio's CPF "123" is stored as given, short as it is.
    QCOMPARE(objetos(sim, "c_users"), (QStringList{"{\"cpf\":\"123\",\"user_id\":22}"}));
}

// A time clock that refuses the users and has no generic objects: every user is reported,
// with the clock's own reason for the refusal.
void TstControlIdUsuarios::recusaDoRelogioDePonto()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    TRelogioPontoC r;
    apontar(r, sim);
    // A blank pis and code 0, so this user is reported as "(sem código)".
    novo(r.Usuarios(), 0, "Sem PIS")->pis = " ";
    novo(r.Usuarios(), 8, "Com PIS")->pis = "12345678901";

    const QString m = mensagemDispositivo([&] { r.AtualizarUsuarios(); });
    // The summary reason is the clock's own reply, Invalid PIS. Each user's line carries the 404
    // of the route tried afterwards, and user 8 also reports that its administrator role was not
    // removed.
    QCOMPARE(m, QStringLiteral("O relógio de ponto não gravou 2 usuário(s) (envio recusado: Invalid PIS):\r\n"
                               "(sem código) - Sem PIS: cadastro recusado (HTTP/1.1 404 Not Found)\r\n"
                               "8 - Com PIS: cadastro recusado (HTTP/1.1 404 Not Found); "
                               "perfil de administrador não removido (HTTP/1.1 404 Not Found)"));
    // The first request after login and session check is update_users.
    QCOMPARE(sim.Requisicoes().at(2).rota, QStringLiteral("update_users"));
    QVERIFY(sim.Usuarios().isEmpty());
}

// No answer at all is no refusal: the routine stops at once instead of waiting once per user.
void TstControlIdUsuarios::relogioQueParaDeResponder()
{
    SimuladorControlID sim(como(Personalidade::IdFace));
    QVERIFY(sim.Iniciar());
    // create_objects will get no reply at all.
    sim.Silenciar("create_objects");
    TRelogioPontoC r;
    apontar(r, sim);
    // Sets the read timeout that the single create_objects attempt waits out.
    r.setTempoLeitura(300);
    for (int i = 1; i <= 3; ++i)
        novo(r.Usuarios(), i, "P");
    const QString m = mensagemDispositivo([&] { r.CadastrarUsuario(); });
    QVERIFY2(m.startsWith("Tempo limite de conexão esgotado"), qPrintable(m));
    // Only one create_objects request went out for the three users.
    QCOMPARE(rotasDe(sim, "create_objects").size(), 1);
}

void TstControlIdUsuarios::cadastrarListaVazia()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    TRelogioPontoC r;
    apontar(r, sim);
    // With an empty list, the time clock still receives one add_users request with an empty body.
    // No generic-object write is tried.
    r.CadastrarUsuario();
    QCOMPARE(rotasDe(sim, "add_users"), QStringList{QString()});
    QVERIFY(rotasDe(sim, "create_objects").isEmpty());
}

// Each row gives the personality, the code to delete, the routes expected after login and session
// check, and an expected message prefix.
void TstControlIdUsuarios::deletar_data()
{
    QTest::addColumn<bool>("idFace");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<QStringList>("rotas");   // after login and session check
    QTest::addColumn<QString>("erro");
    QTest::newRow("relogio") << false << qint64(7) << QStringList{"remove_users"} << "";
    // On the IdFace personality, remove_users is followed by destroy_objects for that user.
    QTest::newRow("idface") << true << qint64(7) << QStringList{"remove_users", "destroy_objects"} << "";
    // the clock's reason beats the missing fallback route
    QTest::newRow("relogio sem o usuario") << false << qint64(9) << QStringList{"remove_users", "destroy_objects"}
                                           << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 400 Bad Request - User not found).";
}

void TstControlIdUsuarios::deletar()
{
    QFETCH(bool, idFace);
    QFETCH(qint64, codigo);
    QFETCH(QStringList, rotas);
    QFETCH(QString, erro);
    SimuladorControlID sim(como(idFace ? Personalidade::IdFace : Personalidade::RelogioPonto));
    QVERIFY(sim.Iniciar());
    // Seeds user 7 both through the user route and as a generic object with a card, so either path
    // finds someone to delete. Code 9 is found by neither.
    sim.AdicionarUsuario(usuarioRep(7, "Ana", 12345678901));
    sim.AdicionarObjeto("users", {{"id", 7}, {"name", "Ana"}, {"registration", ""}, {"password", ""}});
    sim.AdicionarObjeto("cards", {{"id", 1}, {"user_id", 7}, {"value", 5}});
    TRelogioPontoC r;
    apontar(r, sim);
    const QString m = mensagemDispositivo([&] { r.DeletarUsuario(codigo); });
    // mid(2) drops the login and session_is_valid requests.
    QCOMPARE(sim.Rotas().mid(2), rotas);
    // remove_users is always tried first, with the single code given.
    QCOMPARE(rotasDe(sim, "remove_users"), QStringList{QStringLiteral("{\"users\":[%1]}").arg(codigo)});
    if (!erro.isEmpty()) {
        QVERIFY2(m.startsWith(erro), qPrintable(m));
        return;
    }
    QCOMPARE(m, QStringLiteral("<sem exceção>"));
    if (idFace) {
        // destroy_objects names only the users row. The card disappears along with its user,
        // without a request of its own.
        QCOMPARE(rotasDe(sim, "destroy_objects"), QStringList{"{\"object\":\"users\",\"where\":{\"users\":{\"id\":7}}}"});
        QVERIFY(sim.Objetos("users").isEmpty());
        QVERIFY(sim.Objetos("cards").isEmpty());
    } else {
        QVERIFY(sim.Usuarios().isEmpty());
    }
}

// Each row gives the P671 flag, the document as typed, the exact update_users body, and an
// expected message. The document is reduced to digits and sent as a number: "012.345.678-90"
// becomes 1234567890, and 98765432100 must keep all its digits past 32 bits.
void TstControlIdUsuarios::apagaDigital_data()
{
    QTest::addColumn<bool>("p671");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QByteArray>("corpo");   // empty: nothing may be sent
    QTest::addColumn<QString>("erro");
    QTest::newRow("pis") << false << "123.45678.90-1"
                         << QByteArray("{\"users\":[{\"pis\":12345678901,\"remove_templates\":true}]}") << "";
    QTest::newRow("cpf 671") << true << "012.345.678-90"
                             << QByteArray("{\"users\":[{\"cpf\":1234567890,\"remove_templates\":true}]}") << "";
    QTest::newRow("cpf alem de 32 bits") << true << "98765432100"
                                         << QByteArray("{\"users\":[{\"cpf\":98765432100,\"remove_templates\":true}]}") << "";
    // An all-zero or empty document sends nothing and yields the stated message.
    QTest::newRow("pis zero") << false << "000.00000.00-0" << QByteArray()
                              << "PIS do usuário não informado: as digitais não foram apagadas.";
    QTest::newRow("cpf vazio") << true << "" << QByteArray()
                               << "CPF do usuário não informado: as digitais não foram apagadas.";
    // An unknown PIS is still sent; the clock's 400 reply becomes the message.
    QTest::newRow("desconhecido") << false << "11111111111"
                                  << QByteArray("{\"users\":[{\"pis\":11111111111,\"remove_templates\":true}]}")
                                  << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 400 Bad Request - User not found).";
}

void TstControlIdUsuarios::apagaDigital()
{
    QFETCH(bool, p671);
    QFETCH(QString, documento);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, erro);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // Ana and Bia each have one template. Bia's pis is one less than her CPF, so the two
    // identifiers never coincide.
    sim.AdicionarUsuario(usuarioRep(1, "Ana", 12345678901, 1234567890));
    sim.AdicionarUsuario(usuarioRep(2, "Bia", 98765432100 - 1, 98765432100));
    TRelogioPontoC r;
    apontar(r, sim);
    r.setP671(p671);
    const QString m = mensagemDispositivo([&] { r.ApadaDigital(documento); });
    if (corpo.isEmpty()) {
        QCOMPARE(m, erro);
        // An empty expected body marks a refusal that must happen before any request at all, login
        // included.
        QVERIFY(sim.Rotas().isEmpty());
        return;
    }
    const auto pedido = sim.Requisicoes().last();
    QCOMPARE(pedido.rota, QStringLiteral("update_users"));
    QCOMPARE(pedido.corpo, corpo);
    // mode=671 is present only in P671 mode.
    QCOMPARE(pedido.consulta.value("mode"), p671 ? QStringLiteral("671") : QString());
    if (!erro.isEmpty()) {
        QVERIFY2(m.startsWith(erro), qPrintable(m));
        return;
    }
    QCOMPARE(m, QStringLiteral("<sem exceção>"));
    // Exactly one stored user ends up with no templates.
    int semDigitais = 0;
    for (const QJsonObject &u : sim.Usuarios())
        semDigitais += u.value("templates").toArray().isEmpty();
    QCOMPARE(semDigitais, 1);
}

QTEST_GUILESS_MAIN(TstControlIdUsuarios)
#include "tst_controlid_usuarios.moc"
