/*
 * Drives the employee send and receive actions end to end against two simulated clocks on
 * loopback, with a test database as the register. Clock 1 is a SimuladorControlID served over
 * HTTPS, which some tests swap for a plain-HTTP one in portaria '671' or the IdFace personality;
 * clock 2 is a SimuladorRWTech that shares kChave with its rep row. init rebuilds the same
 * register before every test function and installs a fresh TDMREP_Comunicacao; cleanup frees it
 * and stops both simulators, so tests share no state. Most tests script the windows the action
 * opens with RoteiroJanelas (clock pick, then employee pick) and answer its questions through a
 * PromptRecorder. They then run EnviarFuncionarios or ReceberFuncionarios and compare the exact
 * prompt texts, the register rows flattened to '|'-joined strings, and the people each simulator
 * holds, flattened the same way by pessoasNoRelogio.
 */
#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/comunicacaofuncionarios.h"
#include "collection/selecionafuncionario.h"
#include "collection/selecionarep.h"
#include "common/portafechada.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "controlid/simuladorcontrolid.h"
#include "core/base/errorlog.h"
#include "core/dados/dataset.h"
#include "afdteste.h"
#include "roteirojanelas.h"
#include "shell/acoes/acoes.h"
#include "rwtech/simuladorrwtech.h"
#include "shell/framework/dbgridc.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace cFuncoesModuloREP_Comunicacao;

namespace {

// Passed to m_rw through definirChave in init and written into the chave column of rep row 2 in
// the same init, so the register and the simulator start each test with the same value;
// recebimentoInterrompido later gives the simulator a different value so that clock 2's read fails
// and nothing is stored.
const QString kChave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
// ANA's template of modelo 'RWTECH' in init: 1600 hex characters, which enviarAosDois expects to
// reach clock 2 as the 800 bytes QByteArray::fromHex makes of them. Its text does not start with
// 'T-', so receberDosDois's LIKE 'T-%' filter keeps it out of that comparison.
const QString kDigitalRW = QString(1600, u'A');


// The pick window ticks the employees of these names with the Space key and confirms.
std::function<void(TFSelecionaFuncionario *)> Escolher(QStringList nomes)
{
    // The lambda captures the names by value because it runs later, when RoteiroJanelas sees the
    // employee pick window open inside the action; the names are ticked in the order given and the
    // pick is confirmed once at the end.
    return [nomes](TFSelecionaFuncionario *j) {
        QVERIFY(j);
        // The grid's DataSet: typing in the search box is expected to move its current record, and
        // both the value read below and the Space key act on that record.
        DataSet *ds = j->DGListaCampo->dataSet();
        for (const QString &n : nomes) {
            // Only the first three letters, lowercased, are typed: "MARÍLIA" becomes "mar", "JOSÉ
            // DA CONCEIÇÃO" becomes "jos". Each name must be reached by its own prefix, because
            // the QCOMPARE below fails the test when the search lands on someone else, before
            // anything is ticked.
            j->edtPesquisa->setText(n.left(3).toLower());
            QCOMPARE(ds->value("nome").toString(), n);
            // Space ticks the current record. Ticking matters: primeiroInacessivel shows that with
            // nothing ticked only the highlighted employee is taken, so without this step a list
            // of names would send one person.
            QTest::keyClick(j->DGListaCampo, Qt::Key_Space);
        }
        // Confirming closes the pick and hands the ticked employees to the action that opened the
        // window.
        j->BtnConfirmar->click();
    };
}

} // namespace

// Employees sent to and received from both loopback clocks, on the program's schema.
class TstComunicacaoFuncionarios : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // The register for the whole test case: prepared once in initTestCase, emptied and refilled in
    // init, and read back through linhas and scalar in the assertions.
    BancoProgramaTeste m_banco;
    // Clock 1's simulator. init builds it for HTTPS; usar671, usarFamilia and idFaceComCartoes
    // replace it mid-test, which destroys the previous object, and each replacement writes its own
    // port into rep row 1 so the program reaches the one now held here.
    std::unique_ptr<SimuladorControlID> m_cid;
    // Clock 2's simulator, rebuilt by init with kChave; definirUsuarios replaces its whole user
    // list and definirFalhas its scripted failures, cleared again by passing an empty Falhas.
    std::unique_ptr<SimuladorRWTech> m_rw;
    // A port nothing answers on; initTestCase checks it is positive and primeiroInacessivel points
    // rep row 1 at it to make clock 1 unreachable.
    PortaFechada m_fechada;

    // Runs a query on the register and returns one string per row with the fields joined by '|',
    // the form every expectation below is written in, e.g. "1|11|77|1234".
    QStringList linhas(const QString &sql) { return LinhasTeste(m_banco.db(), sql); }
    // What a round trip through a clock must leave as it was.
    QStringList cadastro(const QString &codigos)
    {
        // Two lists joined: the employee fields a clock carries, for the given codes only, then
        // the templates of every employee, hashed with md5 so a 1600-character template stays
        // short. Taken before a send and after the receive back, so any field or template the
        // round trip adds or alters makes the lists differ.
        return linhas("SELECT codrepfuncionario, nome, pis, cpf, matricula, barras, rfid, administrador, senha "
                      "FROM repfuncionario WHERE codrepfuncionario IN (" + codigos + ") ORDER BY 1")
               + linhas("SELECT codrepfuncionario, md5(digital), modelo FROM repbiometriafuncionario ORDER BY 1, 2");
    }
    // The Control iD clock in Portaria 671 mode, reached over plain HTTP.
    void usar671()
    {
        // Replaces clock 1 with a plain-HTTP simulator built from default Opcoes, logs it in with
        // the same pair as init, and moves rep row 1 to portaria '671' on the new port; tests call
        // it before running any action, since the action reads the port from that row.
        m_cid = std::make_unique<SimuladorControlID>();
        QVERIFY(m_cid->Iniciar());
        m_cid->DefinirLogin("admin", "s3nha");
        m_banco.exec(QStringLiteral("UPDATE rep SET portaria = '671', porta = '%1' WHERE codrep = 1").arg(m_cid->Porta()));
    }
    // One scripted send to a single clock: tick clock relogio in the first window, the names
    // through Escolher in the second, then run EnviarFuncionarios; prompts land in the caller's
    // recorder so the caller can check the texts.
    void escolherEEnviar(int relogio, const QStringList &nomes, PromptRecorder &prompts)
    {
        // Set for every send made through this helper so the action's opening question is answered
        // and the send proceeds; rwtechSemLeituraPergunta also fills prompts.respostas to choose
        // the answer to a later question.
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({relogio}));
        roteiro.depois<TFSelecionaFuncionario>(Escolher(nomes));
        EnviarFuncionarios();
        // Checked after the action returns: both scripted windows must have opened and been
        // consumed, so a send that stops before the employee pick fails here.
        QVERIFY(roteiro.passos.isEmpty());
    }
    // relogio 0: both clocks.
    void receber(int relogio, PromptRecorder &prompts)
    {
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        // relogio 0 ticks both rep rows, 1 and 2; any other value ticks only that row. A receive
        // opens no employee pick, so only the clock pick is scripted.
        roteiro.depois<TFSelecionaREP>(MarcarRelogios(relogio ? QList<int>{relogio} : QList<int>{1, 2}));
        ReceberFuncionarios();
    }
    QStringList retrato()
    {
        // The whole register: every employee with dismissal, schedule, parameters and photo hash,
        // all links and all templates. receberDosDois takes it after one receive and again after a
        // second, so any row the second receive adds, drops or changes shows up.
        return linhas("SELECT codrepfuncionario, nome, pis, cpf, matricula, barras, rfid, administrador, senha, demitido, "
                      "datademissao, codrephorario, codrepparametros, md5(foto) FROM repfuncionario ORDER BY 1")
               + linhas("SELECT codrep, codrepfuncionario, codigonorep, senha FROM vinculorepfuncionario ORDER BY 1, 2, 3")
               + linhas("SELECT codrepfuncionario, md5(digital), modelo FROM repbiometriafuncionario ORDER BY 1, 2");
    }

    // What the register holds of these employees and their links.
    QStringList retratoDe(const QString &codigos)
    {
        // The same three queries as retrato, each restricted to the listed codes; codigos is
        // spliced into IN (...) as given, e.g. "13, 14, 15". Employees the run creates get codes
        // outside the list and do not disturb the comparison.
        return linhas("SELECT codrepfuncionario, nome, pis, cpf, matricula, barras, rfid, administrador, senha, demitido, "
                      "datademissao, codrephorario, codrepparametros, md5(foto) FROM repfuncionario "
                      "WHERE codrepfuncionario IN (" + codigos + ") ORDER BY 1")
               + linhas("SELECT codrep, codrepfuncionario, codigonorep, senha FROM vinculorepfuncionario "
                        "WHERE codrepfuncionario IN (" + codigos + ") ORDER BY 1, 2, 3")
               + linhas("SELECT codrepfuncionario, md5(digital), modelo FROM repbiometriafuncionario "
                        "WHERE codrepfuncionario IN (" + codigos + ") ORDER BY 1, 2");
    }
    // The Control iD clock as a Portaria 671 REP ("671") or an iDFace ("idface"); "1510" and
    // "rwtech" are the fixture's clocks.
    void usarFamilia(const QString &familia)
    {
        // "1510" and "rwtech" match neither branch and change nothing: the clocks init built
        // already serve those families.
        if (familia == u"671") {
            usar671();
        } else if (familia == u"idface") {
            // The IdFace personality gets the same login and the same rep row 1 update as usar671,
            // so the register row is identical for "671" and "idface"; only the simulator's
            // personality differs.
            SimuladorControlID::Opcoes o;
            o.personalidade = SimuladorControlID::Personalidade::IdFace;
            m_cid = std::make_unique<SimuladorControlID>(o);
            QVERIFY(m_cid->Iniciar());
            m_cid->DefinirLogin("admin", "s3nha");
            m_banco.exec(QStringLiteral("UPDATE rep SET portaria = '671', porta = '%1' WHERE codrep = 1").arg(m_cid->Porta()));
        }
    }
    // A person enrolled at the clock of that family: her password 5555, card 900 + code and
    // face; no templates.
    void pessoaNoRelogio(const QString &familia, qint64 codigo, const QString &nome, qint64 pis, qint64 cpf)
    {
        // On clock 2 the new person is appended: definirUsuarios replaces the whole list, so it
        // receives the current users plus this one.
        if (familia == u"rwtech") {
            SimuladorRWTech::Usuario u;
            u.nome = nome;
            // PIS padded on the left to 12 digits: 11122233344 becomes "011122233344", the form
            // the messages quote as "MARIA (PIS 011122233344)"; a pis of 0 becomes twelve zeros, a
            // person without a PIS.
            u.pis = QString::number(pis).rightJustified(12, u'0');
            u.codigo = qint32(codigo);
            // Card 900 + code: code 5 gives 905, the rfid recebimentoNaoTrocaAPessoa expects on
            // the employee created from that person; code 0 gives 900.
            u.rfid = 900 + int(codigo);
            u.senha = "005555";
            m_rw->definirUsuarios(m_rw->usuarios() << u);
            return;
        }
        if (familia == u"idface") {
            // On "idface" the user object carries no document and no card: the CPF goes in through
            // AdicionarCpf, and the card is a separate "cards" object whose id and user_id are
            // both the code.
            m_cid->AdicionarObjeto("users", {{"id", codigo}, {"name", nome}, {"registration", ""}, {"password", "5555"}});
            m_cid->AdicionarCpf(codigo, QString::number(cpf));
            m_cid->AdicionarObjeto("cards", {{"id", codigo}, {"user_id", codigo}, {"value", 900 + codigo}});
        } else {
            // "1510" and "671" hold one object with both pis and cpf as numbers; passing 0 for
            // either leaves the person without that document, which the tests about people without
            // documents rely on.
            m_cid->AdicionarUsuario({{"code", codigo}, {"name", nome}, {"pis", pis}, {"cpf", cpf}, {"registration", 0},
                                     {"rfid", 900 + codigo}, {"bars", ""}, {"password", "5555"}, {"admin", false}});
        }
        // Every family but "rwtech" gets a face, since that branch returned above; the face is
        // "FACE " plus the name, so a face that moved to someone else would show whose it was.
        m_cid->DefinirFoto(codigo, "FACE " + nome.toLatin1());
    }
    // The clock's people as "code|name|documents|card|password|templates|face", in code order.
    QStringList pessoasNoRelogio(const QString &familia)
    {
        QStringList r;
        // Clock 2 lines have six fields, code|name|PIS|card|password|templates, and no face; the
        // two Control iD-style shapes below have seven.
        if (familia == u"rwtech") {
            for (const auto &u : m_rw->usuarios()) {
                QStringList d;
                // Each template is reduced to its first byte in hex: 800 bytes of 0x11 become
                // "11". The tests fill each template with one repeated byte, so this is enough to
                // tell them apart and to spot one written twice.
                for (const QByteArray &t : u.digitais)
                    d << QString::fromLatin1(t.left(1).toHex());
                r << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(u.codigo).arg(u.nome, u.pis).arg(u.rfid).arg(u.senha, d.join(u','));
            }
        } else if (familia == u"idface") {
            // IdFace users are rebuilt from three object lists joined on user_id: CPFs from
            // "c_users" and card values from "cards", several of each joined by ','.
            for (const QJsonObject &u : m_cid->Objetos("users")) {
                const qint64 id = u.value("id").toInteger();
                QStringList cpfs, cartoes;
                for (const QJsonObject &c : m_cid->Objetos("c_users"))
                    if (c.value("user_id").toInteger() == id)
                        cpfs << c.value("cpf").toVariant().toString();
                for (const QJsonObject &c : m_cid->Objetos("cards"))
                    if (c.value("user_id").toInteger() == id)
                        cartoes << QString::number(c.value("value").toInteger());
                // The sixth field stays empty (the "||") because IdFace users carry no templates
                // here, keeping the seven-field shape id|name|CPF|cards|password||face of the
                // branch below.
                r << QStringLiteral("%1|%2|%3|%4|%5||%6").arg(id).arg(u.value("name").toString(), cpfs.join(u','),
                                                                    cartoes.join(u','), u.value("password").toString(),
                                                                    QString::fromLatin1(m_cid->Foto(id)));
            }
        } else {
            // For "1510" and "671" the documents are written "pis/cpf" with a missing one as 0,
            // e.g. "55566677788/0" for a PIS-only user and "0/39053344705" for a CPF-only one.
            for (const QJsonObject &u : m_cid->Usuarios()) {
                QStringList d;
                for (const QJsonValue &t : u.value("templates").toArray())
                    d << t.toString();
                const qint64 id = u.value("code").toInteger();
                r << QStringLiteral("%1|%2|%3/%4|%5|%6|%7|%8")
                         .arg(id)
                         .arg(u.value("name").toString())
                         .arg(u.value("pis").toInteger())
                         .arg(u.value("cpf").toInteger())
                         .arg(u.value("rfid").toInteger())
                         .arg(u.value("password").toString(), d.join(u','), QString::fromLatin1(m_cid->Foto(id)));
            }
        }
        // Sorted by the numeric value of the first field, not as text, so 9 comes before 10; tests
        // compare these lists whole and by position, as envioRepetido does with codes 3, 4 and 5.
        std::sort(r.begin(), r.end(), [](const QString &a, const QString &b) {
            return a.section(u'|', 0, 0).toLongLong() < b.section(u'|', 0, 0).toLongLong();
        });
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Points PRONTIVEX_HOME at the temporary directory before the register is prepared, so the
        // run works under a home that goes away with the test object.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // Without a reachable test database the whole case is skipped rather than failed, since
        // every test needs the register.
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        QVERIFY(m_fechada.porta() > 0);
    }

    void init()
    {
        // Empties every table the tests write, in one statement, so each test function starts from
        // the rows inserted below whatever the previous one stored, including rows left by a
        // failed test.
        m_banco.exec("DELETE FROM repbiometriafuncionario; DELETE FROM vinculorepfuncionario; "
                     "DELETE FROM repafdregistro1; DELETE FROM repafdregistro2; DELETE FROM repafdregistro3; "
                     "DELETE FROM repafdregistro4; DELETE FROM repafdregistro5; "
                     "DELETE FROM repfuncionariohorariovigencia; DELETE FROM repfuncionario; DELETE FROM rep; "
                     "DELETE FROM rephorario; DELETE FROM repparametros");
        // A Portaria 1510 Control iD clock is reached over HTTPS.
        SimuladorControlID::Opcoes https;
        // Only the clock built here uses HTTPS; the replacements made by usar671 and usarFamilia
        // use default Opcoes.
        https.https = true;
        m_cid = std::make_unique<SimuladorControlID>(https);
        QVERIFY(m_cid->Iniciar());
        m_cid->DefinirLogin("admin", "s3nha");
        m_rw = std::make_unique<SimuladorRWTech>();
        // The key goes in before iniciar and matches the chave written into rep row 2 below.
        m_rw->definirChave(kChave);
        QVERIFY(m_rw->iniciar() > 0);
        // Row 1 logs in as admin/s3nha, the pair DefinirLogin gave the simulator; row 2 carries
        // kChave and a responsible's CPF. The descriptions 'A CONTROLID' and 'B RWTECH' are the
        // names every message quotes, and %1/%2 take the ports the simulators just opened.
        m_banco.exec(QStringLiteral(
                         "INSERT INTO rep (codrep, descricao, ativo, marca, portaria, enderecoip, porta, usuario, senha, chave, "
                         "cpfresponsavel) VALUES "
                         "(1, 'A CONTROLID', true, 'CONTROLID', '1510', '127.0.0.1', '%1', 'admin', 's3nha', '', ''), "
                         "(2, 'B RWTECH', true, 'RWTECH', '1510', '127.0.0.1', '%2', '', '', '%3', '123.456.789-09')")
                         .arg(m_cid->Porta())
                         .arg(m_rw->porta())
                         .arg(kChave));
        // 10 ANA: photo, rfid that is no number, no registration; 11 BRUNO: linked to clock 1
        // as 77 with a password; 12 CARLA dismissed.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, matricula, barras, rfid, "
                     "administrador, demitido, datademissao, foto) VALUES "
                     "(10, 'ANA', '12345678901', '', '', 'B10', 'abc', false, false, NULL, '\\x0102030405'), "
                     "(11, 'BRUNO', '98765432100', '111.444.777-35', 'M11', '', '123', true, false, NULL, NULL), "
                     "(12, 'CARLA', '12312312312', NULL, '', '', '', false, true, '2024-01-31', NULL)");
        // Moves the employee code sequence to 100, so a code drawn from it comes out above every
        // code this file inserts by hand (10 to 28 and 61 to 63) and cannot collide with them.
        m_banco.exec("SELECT setval('repfuncionario_codrepfuncionario_seq', 100)");
        // BRUNO (11) is known to clock 1 as 77 with password '1234'; enviarAosDois expects this
        // link kept as it is and no second link for him on clock 1.
        m_banco.exec("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                     "VALUES (1, 11, 77, '1234')");
        // ANA (10) holds one template per modelo: '', 'RWTECH' and 'CONTROLID'. enviarAosDois
        // expects clock 1 to get only the '' one and clock 2 only kDigitalRW; receberDosDois
        // expects 'T-ENROLADA' to survive a receive that does not send it.
        m_banco.exec(QStringLiteral("INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES "
                                    "(10, 'T-IMPORTADA', ''), (10, '%1', 'RWTECH'), (10, 'T-ENROLADA', 'CONTROLID')")
                         .arg(kDigitalRW));
        // The DM is installed only after the rows exist, and cleanup's LiberarDM frees it; tests
        // that shorten timeouts reach it through CriarDM.
        DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        // The error log is removed so valorQueOCadastroNaoGuarda finds in it only what its own run
        // wrote.
        QFile::remove(ArquivoLogErro());
    }
    void cleanup()
    {
        // Frees the DM before stopping both simulators, undoing init's steps in reverse.
        LiberarDM();
        m_rw->parar();
        m_cid->Parar();
    }

    // New links (code = employee code, empty password), an existing link kept, the user fields
    // per brand, templates by modelo and the photo.
    void enviarAosDois()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
        roteiro.depois<TFSelecionaFuncionario>(Escolher({"ANA", "BRUNO"}));
        EnviarFuncionarios();
        QVERIFY(roteiro.passos.isEmpty());
        // 4 counts each employee once per clock: ANA and BRUNO on clocks 1 and 2.
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                                                "Sincronização Concluída com Sucesso! 4 funcionário(s) sincronizado(s)."}));
        // New links take the employee's own code and an empty password ("1|10|10|", "2|10|10|",
        // "2|11|11|"); BRUNO's "1|11|77|1234" from init stays and gains no twin.
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario, codigonorep, senha FROM vinculorepfuncionario ORDER BY 1, 2"),
                 QStringList({"1|10|10|", "1|11|77|1234", "2|10|10|", "2|11|11|"}));
        // The key sequence follows the rows inserted by the statement.
        QVERIFY(m_banco.scalar("SELECT last_value FROM vinculorepfuncionario_codvinculorepfuncionario_seq").toInt()
                >= m_banco.scalar("SELECT max(codvinculorepfuncionario) FROM vinculorepfuncionario").toInt());

        const QList<QJsonObject> cid = m_cid->Usuarios();
        QCOMPARE(cid.size(), 2);
        // Users are told apart by code, not position: ANA goes in under 10, her new link, and
        // BRUNO under 77, his kept link.
        const QJsonObject ana = cid[0].value("code").toInteger() == 10 ? cid[0] : cid[1];
        const QJsonObject bruno = cid[0].value("code").toInteger() == 77 ? cid[0] : cid[1];
        QCOMPARE(ana.value("pis").toInteger(), 12345678901);
        QCOMPARE(ana.value("registration").toInteger(), 0);
        // An empty matricula arrives as registration 0, and rfid 'abc', which is no number, as
        // card 0; bars keeps its text.
        QCOMPARE(ana.value("rfid").toInteger(), 0);
        QCOMPARE(ana.value("bars").toString(), QStringLiteral("B10"));
        // Only the template of modelo '' reaches clock 1: 'T-ENROLADA' of modelo 'CONTROLID' is
        // not sent there.
        QCOMPARE(ana.value("templates").toArray(), QJsonArray({"T-IMPORTADA"}));
        // BRUNO's password comes from his link's senha, his card '123' arrives as the number 123,
        // and administrador true arrives as admin.
        QCOMPARE(bruno.value("password").toString(), QStringLiteral("1234"));
        QCOMPARE(bruno.value("rfid").toInteger(), 123);
        QCOMPARE(bruno.value("admin").toBool(), true);
        // ANA's photo, written as hex in init, becomes the clock's face for code 10; BRUNO has no
        // photo and gets no face.
        QCOMPARE(m_cid->Foto(10), QByteArray::fromHex("0102030405"));
        QVERIFY(m_cid->Foto(77).isEmpty());

        const QList<SimuladorRWTech::Usuario> rw = m_rw->usuarios();
        QCOMPARE(rw.size(), 2);
        for (const auto &u : rw) {
            if (u.codigo == 10) {
                QCOMPARE(u.digitais.size(), 1);
                // On clock 2 ANA holds only the 'RWTECH' template, as the bytes decoded from
                // kDigitalRW.
                QCOMPARE(u.digitais[0], QByteArray::fromHex(kDigitalRW.toLatin1()));
            } else {
                // BRUNO has no link on clock 2, so he goes in under his employee code 11, with
                // card 123.
                QCOMPARE(u.codigo, 11);
                QCOMPARE(u.rfid, 123);
            }
        }
        // Sent again: no new link, the codes and passwords kept.
        prompts.limpar();
        // A second script for a second send to clock 1 with BRUNO only; the link count staying at
        // 4 shows his existing link was reused.
        RoteiroJanelas outra;
        outra.depois<TFSelecionaREP>(MarcarRelogios({1}));
        outra.depois<TFSelecionaFuncionario>(Escolher({"BRUNO"}));
        EnviarFuncionarios();
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM vinculorepfuncionario").toInt(), 4);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
    }

    // The first clock unreachable: its two messages, the second clock served, only its users
    // counted; the link inserted before the failure stays.
    void primeiroInacessivel()
    {
        // Clock 1 is pointed at the port nothing answers on, while clock 2 keeps its simulator.
        m_banco.exec(QStringLiteral("UPDATE rep SET porta = '%1' WHERE codrep = 1").arg(m_fechada.porta()));
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
        roteiro.depois<TFSelecionaFuncionario>([](TFSelecionaFuncionario *j) {
            // Nothing ticked: the highlighted employee is the pick.
            QVERIFY(j);
            // Moves to the first row and confirms without ticking; the link rows checked below
            // show the pick was ANA (10).
            j->DGListaCampo->dataSet()->first();
            j->BtnConfirmar->click();
        });
        EnviarFuncionarios();
        const QStringList t = prompts.textos();
        // Four texts: the question, the connection error for clock 1, the failure notice for clock
        // 1 and the final result.
        QCOMPARE(t.size(), 4);
        QVERIFY2(t[1].startsWith("Erro ao comunicar com REP A CONTROLID: "), qPrintable(t[1]));
        QVERIFY2(t[2].startsWith("Falha ao comunicar com o relógio \"A CONTROLID\": \r\n"), qPrintable(t[2]));
        QCOMPARE(t[3], QStringLiteral("Sincronização não concluída: 1 funcionário(s) sincronizado(s). Veja as mensagens "
                                      "anteriores."));
        // Clock 2 still got ANA although clock 1 failed first, and only her send is counted in the
        // final text.
        QCOMPARE(m_rw->usuarios().size(), 1);
        // "1|10" was inserted for clock 1 before its connection failed and is not undone; "1|11"
        // is init's link.
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario FROM vinculorepfuncionario ORDER BY 1, 2"),
                 QStringList({"1|10", "1|11", "2|10"}));
    }

    void nadaEscolhido()
    {
        PromptRecorder prompts;
        // No padrao here: the pick is quit before the action asks anything, so the only prompt is
        // the notice checked below.
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1}));
        roteiro.depois<TFSelecionaFuncionario>([](TFSelecionaFuncionario *j) { j->BtnSairClick(); });
        EnviarFuncionarios();
        // The confirmation question is not asked when the pick returns empty; nothing else is
        // shown.
        QCOMPARE(prompts.textos(), QStringList({"Nenhum funcionário foi selecionado para envio."}));
        // Still init's single link, so nothing was written.
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM vinculorepfuncionario").toInt(), 1);
    }

    // Which employee a clock user is.
    void ordemDaBusca_data()
    {
        // Inputs of one clock user: the value put in TUsuarioRecebido::ControlID, its PIS, CPF,
        // code on clock 1 and name; esperado is the employee code LocalizarFuncionario must
        // return, 0 meaning nobody.
        QTest::addColumn<bool>("controlid");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("esperado");
        // CPF 22233344405 matches employees 20, 21 and 26 (20 and 21 store it formatted as
        // '222.333.444-05'); 20 is dismissed, and of the active 21 and 26 the lower code, 21, is
        // expected.
        QTest::newRow("cpf: ativo antes, depois menor codigo") << true << "" << "22233344405" << 0LL << "X" << 21;
        // With ControlID true, a CPF of "55566677788" is expected to find 23, whose PIS column
        // holds that number and whose CPF is empty.
        QTest::newRow("cpf no pis") << true << "" << "55566677788" << 0LL << "X" << 23;
        // With ControlID false, the 12-digit "055566677788" is expected to find 23's 11-digit
        // '55566677788'.
        QTest::newRow("pis de 12 com zero") << false << "055566677788" << "" << 0LL << "X" << 23;
        // The reverse does not hold: the 11-digit "44455566677" finds nobody although 24 stores
        // '044455566677'.
        QTest::newRow("pis guardado com zero nao confere") << false << "44455566677" << "" << 0LL << "X" << 0;
        // No document, code 5: this test's link (1, 22, 5) makes it 22.
        QTest::newRow("codigo no relogio") << true << "" << "" << 5LL << "Outro" << 22;
        // No document, no code: "  zé  " is expected to find 24 'ZÉ' despite the spaces and case;
        // 25 bears the same name, and 24 is the one expected.
        QTest::newRow("nome sem documento, acentos") << true << "" << "" << 0LL << "  zé  " << 24;
        // A PIS that matches nobody yields 0: the name ZÉ, which alone would find 24, is not
        // tried.
        QTest::newRow("documento sem par nao busca nome") << true << "99988877766" << "" << 0LL << "ZÉ" << 0;
        // under a link's code, a user whose PIS or CPF is not the employee's is someone else
        QTest::newRow("codigo de quem tem outro pis") << true << "11122233344" << "" << 6LL << "X" << 0;
        // The formatted CPF differs from 27's '390.533.447-05', so the code-6 link does not make
        // the user 27.
        QTest::newRow("codigo de quem tem outro cpf") << true << "" << "123.456.789-09" << 6LL << "X" << 0;
        // Code 6 is 27's link and the user has no document to contradict it; the name "joao"
        // matches 27's 'JOAO', so 27 is expected.
        QTest::newRow("codigo, sem documento no relogio") << true << "" << "" << 6LL << "joao" << 27;
        // ControlID false, PIS "011122233344", code 7 (28, which holds only a CPF): no document is
        // shared, and the name "So Cpf" matching 'SO CPF' is expected to confirm 28; row "codigo,
        // sem documento em comum, outro nome" passes X and expects 0.
        QTest::newRow("codigo, cpf tirado do pis nao conta") << false << "011122233344" << "" << 7LL << "So Cpf" << 28;
        // with no document in common, another name is another person
        QTest::newRow("codigo, sem documento, outro nome") << true << "" << "" << 6LL << "X" << 0;
        // Code 5 points to 22 but ZÉ is not OUTRO; with no document either way, the search is
        // expected to go on by name and return 24.
        QTest::newRow("codigo, sem documento, outro nome, achado pelo nome") << true << "" << "" << 5LL << "ZÉ" << 24;
        QTest::newRow("codigo, sem documento em comum, outro nome") << false << "011122233344" << "" << 7LL << "X" << 0;
        // 22, linked under 5, has no documents, while this user has PIS 30000000009 and another
        // name: expected 0. The next row, with the name OUTRO, expects 22.
        QTest::newRow("codigo de quem nao tem documento, outra pessoa com pis") << true << "30000000009" << "" << 5LL
                                                                                << "OUTRA PESSOA" << 0;
        QTest::newRow("codigo de quem nao tem documento, ele com pis") << true << "30000000009" << "" << 5LL << "OUTRO"
                                                                       << 22;
        // an RWTech clock holds the name without accents
        QTest::newRow("codigo, nome como o rwtech guarda") << false << "" << "" << 8LL << "ZE" << 24;
    }
    void ordemDaBusca()
    {
        QFETCH(bool, controlid);
        QFETCH(QString, pis);
        QFETCH(QString, cpf);
        QFETCH(qint64, codigo);
        QFETCH(QString, nome);
        QFETCH(int, esperado);
        // Employees 20 to 28 give each row one intended answer: one CPF on three of them, 'ZÉ'
        // twice (24, 25), and 27 and 28 with documents the rows contradict or lack.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, demitido, datademissao) VALUES "
                     "(20, 'VELHO', '', '222.333.444-05', true, '2020-01-01'), (21, 'NOVO', '', '222.333.444-05', false, NULL), "
                     "(22, 'OUTRO', '', '', false, NULL), (23, 'PIS', '55566677788', '', false, NULL), "
                     "(24, 'ZÉ', '044455566677', '', false, NULL), (25, 'ZÉ', '', '', false, NULL), "
                     "(26, 'NOVA', '', '22233344405', false, NULL), (27, 'JOAO', '066677788899', '390.533.447-05', false, NULL), "
                     "(28, 'SO CPF', '', '529.982.247-25', false, NULL)");
        // Clock-1 codes 5, 6, 7 and 8 point at 22, 27, 28 and 24; rows that pass a code reach the
        // employee through these.
        m_banco.exec("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) VALUES (1, 22, 5), "
                     "(1, 27, 6), (1, 28, 7), (1, 24, 8)");
        // Only the fields the rows vary are filled; the clock code goes to LocalizarFuncionario
        // separately, with clock 1.
        TUsuarioRecebido u;
        u.ControlID = controlid;
        u.pis = pis;
        u.CPF = cpf;
        u.name = nome;
        // Called straight on the database, with no DM or window involved; Identificadores(u) turns
        // the user into what LocalizarFuncionario takes.
        QCOMPARE(LocalizarFuncionario(m_banco.db(), 1, Identificadores(u), codigo), esperado);
    }

    // Both clocks received into the register: the copy rules, readmission, defaults, links,
    // templates and the photo; a second receive changes nothing.
    void receberDosDois()
    {
        // Two schedules and one parameter set exist so the defaults of a new employee can be
        // checked: 7 and 4 are expected below.
        m_banco.exec("INSERT INTO rephorario (codrephorario, identificacao) VALUES (7, 'H7'), (8, 'H8')");
        m_banco.exec("INSERT INTO repparametros (codrepparametros, descricao) VALUES (4, 'P4')");
        // ANA on clock 1 under 10 with admin true, an empty password, and templates T-NOVA (new)
        // and T-IMPORTADA (already in the register).
        m_cid->AdicionarUsuario({{"code", 10}, {"name", "ANA"}, {"pis", 12345678901LL}, {"registration", 0}, {"rfid", 0},
                                 {"bars", ""}, {"password", ""}, {"admin", true}, {"templates", QJsonArray({"T-NOVA", "T-IMPORTADA"})}});
        // A user the register does not know, with a CPF and no PIS: expected as a new employee
        // linked under 30 with password 42.
        m_cid->AdicionarUsuario({{"code", 30}, {"name", "NOVO DO 671"}, {"cpf", 39053344705LL}, {"registration", 555},
                                 {"rfid", 9}, {"bars", ""}, {"password", "42"}, {"admin", false}});
        m_cid->DefinirFoto(10, QByteArray("FOTO-NOVA"));
        SimuladorRWTech::Usuario carla;
        carla.nome = "CARLA";
        // CARLA (12, dismissed in init) on clock 2 under her own code; her 12-digit PIS is the
        // register's '12312312312' with a leading zero.
        carla.pis = "012312312312";
        carla.codigo = 12;
        carla.senha = "000000";
        SimuladorRWTech::Usuario bruno;
        bruno.nome = "BRUNO";
        bruno.pis = "098765432100";
        // BRUNO on clock 2 under 40, where he has no link yet: "2|11|40|" is expected.
        bruno.codigo = 40;
        m_rw->definirUsuarios({carla, bruno});

        // The same receive runs twice, each time with a fresh recorder and script, and each run
        // must show exactly the question and the success text.
        auto receber = [&] {
            PromptRecorder prompts;
            prompts.padrao = true;
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            ReceberFuncionarios();
            QCOMPARE(prompts.textos(), QStringList({"Deseja Receber os Dados dos Funcionários Existente nos REP Selecionados?",
                                                    "Sincronização Concluída"}));
        };
        receber();
        // The new employee is found by name; his code comes from the sequence moved in init, hence
        // above 12.
        const int novo = m_banco.scalar("SELECT codrepfuncionario FROM repfuncionario WHERE nome = 'NOVO DO 671'").toInt();
        QVERIFY(novo > 12);
        // ANA keeps rfid 'abc' though the clock sends card 0, and takes admin true; the new user
        // has no PIS (shown '-'), the clock's CPF unformatted, registration 555, card 9, password
        // 42, schedule 7 and parameters 4.
        QCOMPARE(linhas("SELECT nome, pis, cpf, matricula, rfid, administrador, senha, codrephorario, codrepparametros "
                        "FROM repfuncionario WHERE codrepfuncionario IN (10, " + QString::number(novo) + ") ORDER BY 1"),
                 QStringList({"ANA|12345678901|||abc|true||7|4", "NOVO DO 671|-|39053344705|555|9|false|42|7|4"}));
        // Readmitted; BRUNO's CPF stays although his PIS (11 digits) could be one.
        QCOMPARE(linhas("SELECT demitido, datademissao FROM repfuncionario WHERE codrepfuncionario = 12"),
                 QStringList({"false|-"}));
        // BRUNO's CPF stays the formatted one from init, although the clock sent only his PIS.
        QCOMPARE(m_banco.scalar("SELECT cpf FROM repfuncionario WHERE codrepfuncionario = 11").toString(),
                 QStringLiteral("111.444.777-35"));
        // ANA and BRUNO keep their clock-1 links, the new employee is linked under 30 with the
        // clock's password, BRUNO gains "2|11|40" and CARLA "2|12|12"; coalesce would show a NULL
        // password as '-', and none appears.
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario, codigonorep, coalesce(senha, '-') FROM vinculorepfuncionario "
                        "ORDER BY 1, 2"),
                 QStringList({"1|10|10|", "1|11|77|1234", QStringLiteral("1|%1|30|42").arg(novo), "2|11|40|", "2|12|12|"}));
        // 'T-IMPORTADA' is not stored twice, 'T-NOVA' comes in with modelo '', and 'T-ENROLADA'
        // stays although the clock did not send it.
        QCOMPARE(linhas("SELECT digital, modelo FROM repbiometriafuncionario WHERE codrepfuncionario = 10 "
                        "AND digital LIKE 'T-%' ORDER BY 1"),
                 QStringList({"T-ENROLADA|CONTROLID", "T-IMPORTADA|", "T-NOVA|"}));
        // The clock's face replaces ANA's photo.
        QCOMPARE(m_banco.scalar("SELECT foto FROM repfuncionario WHERE codrepfuncionario = 10").toByteArray(),
                 QByteArray("FOTO-NOVA"));

        // Snapshot after the first receive; the second receive must leave every employee, link and
        // template unchanged.
        const QStringList antes = retrato();
        receber();
        QCOMPARE(retrato(), antes);
    }

    // A clock user holding a value the register cannot (a column too narrow, a NUL, a code or a
    // card beyond what is read or linked) is named with the field and left out whole; the users
    // around him are stored and the run ends "não concluída".
    void valorQueOCadastroNaoGuarda_data()
    {
        // Each row adds the one value the register cannot take; "code" travels in this column too,
        // so rows can make it invalid or huge.
        QTest::addColumn<QString>("membros"); // of the middle user, besides name and PIS
        QTest::addColumn<QString>("quem");
        QTest::addColumn<QString>("motivo");
        // Prefix naming the rejected user by name and clock code; the 1e400 row, with no usable
        // code, names him by PIS instead.
        const QString meio = QStringLiteral("MEIO (código 32 no relógio): ");
        // 11 digits, one more than the 10 the rfid column takes.
        QTest::newRow("cartao de 11 digitos") << "\"code\":32,\"rfid\":12345678901" << meio
            << "o cartão 12345678901 tem 11 caracteres; o cadastro guarda até 10 (coluna rfid)";
        // A card beyond 53 bits is still read whole and rejected for its 16 characters, not for
        // its size as a number.
        QTest::newRow("cartao alem de 53 bits") << "\"code\":32,\"rfid\":9007199254740993" << meio
            << "o cartão 9007199254740993 tem 16 caracteres; o cadastro guarda até 10 (coluna rfid)";
        // A card the reader cannot take is reported with the reply wording, value included,
        // instead of a column length.
        QTest::newRow("cartao de 64 bits") << "\"code\":32,\"rfid\":18446744073709551615" << meio
            << "O campo \"rfid\" da resposta do relógio de ponto traz um valor fora do intervalo aceito: "
               "18446744073709551615.";
        // A code above 2147483647 is rejected because codigonorep cannot hold it, and it is quoted
        // in the prefix.
        QTest::newRow("codigo alem de 32 bits") << "\"code\":5000000000" << "MEIO (código 5000000000 no relógio): "
            << "o código no relógio 5000000000 passa de 2147483647, o maior que o vínculo guarda (coluna codigonorep)";
        QTest::newRow("codigo alem de 53 bits") << "\"code\":9007199254740993"
            << "MEIO (código 9007199254740993 no relógio): " << "o código no relógio 9007199254740993 passa de 2147483647";
        QTest::newRow("nome de 81") << "\"code\":32,\"name\":\"" + QString(81, u'M') + "\""
            << QString(81, u'M') + " (código 32 no relógio): "
            << "o nome tem 81 caracteres; o cadastro guarda até 80 (coluna nome)";
        // The 7-character password is named by length only; the test checks below that its value
        // never appears.
        QTest::newRow("senha de 7") << "\"code\":32,\"password\":\"7654321\"" << meio
            << "a senha tem 7 caracteres; o cadastro guarda até 6 (coluna senha)";
        QTest::newRow("barras de 21") << "\"code\":32,\"bars\":\"" + QString(21, u'7') + "\"" << meio
            << "o código de barras " + QString(21, u'7') + " tem 21 caracteres; o cadastro guarda até 20 (coluna barras)";
        // A NUL inside the name: the prefix shows it as '?' and the reason names the null
        // character.
        QTest::newRow("nul no nome") << "\"code\":32,\"name\":\"ME\\u0000IO\"" << "ME?IO (código 32 no relógio): "
            << "o nome traz um caractere nulo, que o cadastro não guarda";
        // numbers that no double holds, and a card below zero, are no code and no card
        QTest::newRow("codigo 1e400") << "\"code\":1e400" << "MEIO (PIS 22233344455): "
            << "O campo \"code\" da resposta do relógio de ponto traz um valor fora do intervalo aceito: 1e400.";
        // A negative card is out of range and reported with the same wording as the 64-bit one.
        QTest::newRow("cartao -1") << "\"code\":32,\"rfid\":-1" << meio
            << "O campo \"rfid\" da resposta do relógio de ponto traz um valor fora do intervalo aceito: -1.";
    }
    void valorQueOCadastroNaoGuarda()
    {
        QFETCH(QString, membros);
        QFETCH(QString, quem);
        QFETCH(QString, motivo);
        // the clock's reply as it wrote it: numbers beyond 53 and 64 bits among them
        m_cid->ForcarResposta("load_users", 200,
                              ("{\"users\":[{\"code\":31,\"name\":\"PRIMEIRO\",\"pis\":11122233344},"
                               "{\"name\":\"MEIO\",\"pis\":22233344455," + membros + "},"
                               "{\"code\":33,\"name\":\"DEPOIS\",\"pis\":33344455566}]}").toUtf8());
        // Only clock 1 is received, so three texts are expected: the question, clock 1's report
        // and the final result.
        PromptRecorder prompts;
        receber(1, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        // The report opens with the count of users not received, then the rejected user and the
        // reason.
        QVERIFY2(t[1].startsWith("REP \"A CONTROLID\": 1 funcionário(s) não recebido(s), nada deles foi gravado:\r\n"
                                 + quem + motivo),
                 qPrintable(t[1]));
        // The two valid users around him are stored and counted at the end of the report.
        QVERIFY2(t[1].endsWith("\r\n2 funcionário(s) deste REP gravado(s)."), qPrintable(t[1]));
        QVERIFY(!t[1].contains("7654321"));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
        // PRIMEIRO and DEPOIS are new employees (codes above 12) linked under 31 and 33.
        QCOMPARE(linhas("SELECT f.nome, v.codigonorep FROM repfuncionario f JOIN vinculorepfuncionario v "
                        "ON v.codrepfuncionario = f.codrepfuncionario WHERE f.codrepfuncionario > 12 ORDER BY 1"),
                 QStringList({"DEPOIS|33", "PRIMEIRO|31"}));
        // Nothing of MEIO is stored under his PIS.
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario WHERE pis = '22233344455'").toInt(), 0);
        // No schedule-validity row points at a missing employee, so the rejected user leaves
        // nothing in repfuncionariohorariovigencia either.
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionariohorariovigencia v WHERE NOT EXISTS "
                                "(SELECT 1 FROM repfuncionario f WHERE f.codrepfuncionario = v.codrepfuncionario)").toInt(), 0);
        // The failure is also written to the error log under ReceberFuncionarios; init removed the
        // log, so only this run's lines are there.
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("ReceberFuncionarios"));
    }

    // Users received from both clocks into an empty register and sent back: every clock keeps
    // the password it held (and the card), none wiped to "" or "000000".
    void senhasIdaEVolta()
    {
        // Only employee data is emptied; the clock rows stay, so every employee here comes from
        // the receive.
        m_banco.exec("DELETE FROM vinculorepfuncionario; DELETE FROM repbiometriafuncionario; "
                     "DELETE FROM repfuncionariohorariovigencia; DELETE FROM repfuncionario");
        const QStringList nomesCid{"ALFA", "BETA", "GAMA"}, nomesRw{"DELTA", "EPSILON", "ZETA"};
        QList<SimuladorRWTech::Usuario> rw;
        for (int i = 1; i <= 3; ++i) {
            // Clock 1 users: codes 41 to 43, PIS 11122233301 to 11122233303, cards 501 to 503,
            // passwords 987651 to 987653.
            m_cid->AdicionarUsuario({{"code", 40 + i}, {"name", nomesCid[i - 1]}, {"pis", 11122233300LL + i},
                                     {"registration", 0}, {"rfid", 500 + i}, {"bars", ""},
                                     {"password", QStringLiteral("98765%1").arg(i)}, {"admin", false}});
            SimuladorRWTech::Usuario u;
            u.nome = nomesRw[i - 1];
            // Clock 2 PIS: i = 1 gives "022233344401", two padded digits after a fixed prefix;
            // codes 61 to 63, cards 701 to 703, passwords 123451 to 123453.
            u.pis = QStringLiteral("0222333444%1").arg(i, 2, 10, QLatin1Char('0'));
            u.codigo = 60 + i;
            u.rfid = 700 + i;
            u.senha = QStringLiteral("12345%1").arg(i);
            rw << u;
        }
        m_rw->definirUsuarios(rw);
        // Taken before the receive and compared by position after the sends, so the clock must
        // list its users in the same order both times.
        const QList<QJsonObject> cidAntes = m_cid->Usuarios();
        PromptRecorder prompts;
        // One receive from both clocks creates the six employees and their links; each clock then
        // gets back only its own three people.
        receber(0, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
        prompts.limpar();
        escolherEEnviar(1, nomesCid, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 3 funcionário(s) sincronizado(s)."));
        prompts.limpar();
        escolherEEnviar(2, nomesRw, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 3 funcionário(s) sincronizado(s)."));

        const QList<QJsonObject> cid = m_cid->Usuarios();
        QCOMPARE(cid.size(), 3);
        // Same codes, passwords and cards as before: none was rewritten to an empty or default
        // value.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cid[i].value("code").toInteger(), cidAntes[i].value("code").toInteger());
            QCOMPARE(cid[i].value("password").toString(), QStringLiteral("98765%1").arg(i + 1));
            QCOMPARE(cid[i].value("rfid").toInteger(), 501 + i);
        }
        const QList<SimuladorRWTech::Usuario> rwDepois = m_rw->usuarios();
        QCOMPARE(rwDepois.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rwDepois[i].codigo, 61 + i);
            QCOMPARE(rwDepois[i].senha, QStringLiteral("12345%1").arg(i + 1));
            QCOMPARE(rwDepois[i].rfid, 701 + i);
        }
    }

    // A send writes what the register holds and leaves on the clock what it does not: a link
    // without a password (as the 671 import, the employee form and punch linking make them), an
    // employee without a card and the clock's own user code stay as the clock has them; a
    // password and a card the register holds are written. The link takes the clock's code.
    void envioMantemOQueOCadastroNaoTem_data()
    {
        // relogio is 1 or 2; p671 moves clock 1 to portaria '671'; cadastroTem gives LIA a link
        // password and a card in the register.
        QTest::addColumn<int>("relogio");
        QTest::addColumn<bool>("p671");
        QTest::addColumn<bool>("cadastroTem"); // the link's password and the register's card
        // Six rows: the three kinds of clock, each with and without the register's password and
        // card.
        for (const bool tem : {false, true}) {
            const QString quais = tem ? QStringLiteral(", senha e cartão no cadastro") : QStringLiteral(", sem senha nem cartão");
            QTest::newRow(qPrintable("controlid 1510" + quais)) << 1 << false << tem;
            QTest::newRow(qPrintable("controlid 671" + quais)) << 1 << true << tem;
            QTest::newRow(qPrintable("rwtech" + quais)) << 2 << false << tem;
        }
    }
    void envioMantemOQueOCadastroNaoTem()
    {
        QFETCH(int, relogio);
        QFETCH(bool, p671);
        QFETCH(bool, cadastroTem);
        if (p671)
            usar671();
        // LIA's card is '777' or an empty QString bound to the ? placeholder.
        ExecutarTeste(m_banco.db(),
                      "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                      "(13, 'LIA', '55566677788', '390.533.447-05', ?, false)",
                      {cadastroTem ? QStringLiteral("777") : QString()});
        // The link is made under 13 with password '4321' or a null string variant, which binds as
        // NULL.
        ExecutarTeste(m_banco.db(),
                      "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) VALUES (?, 13, 13, ?)",
                      {relogio, cadastroTem ? QVariant(QStringLiteral("4321")) : QVariant(QMetaType(QMetaType::QString))});
        const bool rwtech = relogio == 2;
        if (rwtech) {
            SimuladorRWTech::Usuario lia;
            lia.nome = "LIA";
            lia.pis = "055566677788";
            lia.codigo = 40;
            lia.rfid = 555;
            lia.senha = "123451";
            m_rw->definirUsuarios({lia});
        } else {
            // On clock 1 LIA is held under 40 with card 555 and password 98765, by CPF for '671'
            // and by PIS otherwise.
            m_cid->AdicionarUsuario({{"code", 40}, {"name", "LIA"}, {p671 ? "cpf" : "pis", p671 ? 39053344705LL : 55566677788LL},
                                     {"registration", 0}, {"rfid", 555}, {"bars", ""}, {"password", "98765"}, {"admin", false}});
        }
        PromptRecorder prompts;
        escolherEEnviar(relogio, {"LIA"}, prompts);
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                                                "Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."}));
        // Expected: code 40 kept; with cadastroTem, card 777 and password 4321 (which clock 2
        // holds as "004321"), otherwise the clock's 555 and 98765 or 123451.
        qint64 codigo = 0, cartao = 0;
        QString senha;
        if (rwtech) {
            const QList<SimuladorRWTech::Usuario> rw = m_rw->usuarios();
            QCOMPARE(rw.size(), 1);
            codigo = rw[0].codigo;
            cartao = rw[0].rfid;
            senha = rw[0].senha;
        } else {
            const QList<QJsonObject> cid = m_cid->Usuarios();
            QCOMPARE(cid.size(), 1);
            codigo = cid[0].value("code").toInteger();
            cartao = cid[0].value("rfid").toInteger();
            senha = cid[0].value("password").toString();
        }
        // code, card and password in the clock
        QCOMPARE(QStringLiteral("%1|%2|%3").arg(codigo).arg(cartao).arg(senha),
                 QStringLiteral("40|%1|%2").arg(cadastroTem ? 777 : 555)
                     .arg(cadastroTem ? (rwtech ? "004321" : "4321") : (rwtech ? "123451" : "98765")));
        // The link leaves 13 and takes the clock's 40 in every row.
        QCOMPARE(linhas(QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = %1 "
                                       "AND codrepfuncionario = 13").arg(relogio)),
                 QStringList({"40"}));
    }

    // Through the program alone: punches collected from a Portaria 671 Control iD clock link the
    // employees who punched (user code = employee code, no password); sending them back leaves
    // the clock's users with their codes 1 to 3, passwords and cards, and the links take those
    // codes.
    void coletaDo671EEnvio()
    {
        usar671();
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, demitido) VALUES "
                     "(61, 'UM', '', '529.982.247-25', false), (62, 'DOIS', '', '222.333.444-05', false), "
                     "(63, 'TRES', '', '390.533.447-05', false)");
        const QStringList nomes{"UM", "DOIS", "TRES"};
        const QList<qint64> cpfs{52998224725, 22233344405, 39053344705};
        // Cab671's line first, then one M671 line per user, carrying each CPF with a leading 0 and
        // minutes 00, 01 and 02.
        QStringList afd{Cab671()};
        for (int i = 0; i < 3; ++i) {
            // Clock users 1 to 3 with cards 11, 22, 33 and passwords of four equal digits, "1111"
            // to "3333", built from '1' + i.
            m_cid->AdicionarUsuario({{"code", i + 1}, {"name", nomes[i]}, {"cpf", cpfs[i]}, {"registration", 0},
                                     {"rfid", 11 * (i + 1)}, {"bars", ""}, {"password", QString(4, QChar(u'1' + i))},
                                     {"admin", false}});
            afd << M671(i + 1, QStringLiteral("2024-03-15T08:0%1:00-0300").arg(i), QStringLiteral("0%1").arg(cpfs[i]));
        }
        // The same text, with CRLF line ends and a trailing CRLF, is given through both DefinirAFD
        // and DefinirAFD671.
        m_cid->DefinirAFD(afd.join("\r\n") + "\r\n");
        m_cid->DefinirAFD671(afd.join("\r\n") + "\r\n");
        PromptRecorder prompts;
        prompts.padrao = true;
        // The collection asks for a start date; this hook answers with an empty string, and it is
        // cleared right after so no later test inherits it.
        DefinirPerguntaDataInicial([](const QString &) { return QString(); });
        {
            // The script lives in its own scope, so it is gone before the send below builds its
            // own.
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1}));
            ReceberMarcacoes();
        }
        DefinirPerguntaDataInicial({});
        QVERIFY2(prompts.ultimo().startsWith("Sincronização Concluída"), qPrintable(prompts.ultimo()));
        // Collection linked each employee who punched under his own code (61 to 63), not the
        // clock's 1 to 3, with no password.
        QCOMPARE(linhas("SELECT codrepfuncionario, codigonorep, coalesce(senha, '') FROM vinculorepfuncionario "
                        "WHERE codrep = 1 AND codrepfuncionario > 60 ORDER BY 1"),
                 QStringList({"61|61|", "62|62|", "63|63|"}));

        prompts.limpar();
        escolherEEnviar(1, nomes, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 3 funcionário(s) sincronizado(s)."));
        // code, CPF, password and card of each user in the clock
        QStringList noRelogio;
        for (const QJsonObject &u : m_cid->Usuarios())
            noRelogio << QStringLiteral("%1|%2|%3|%4")
                             .arg(u.value("code").toInteger())
                             .arg(u.value("cpf").toInteger())
                             .arg(u.value("password").toString())
                             .arg(u.value("rfid").toInteger());
        QCOMPARE(noRelogio, QStringList({"1|52998224725|1111|11", "2|22233344405|2222|22", "3|39053344705|3333|33"}));
        // After the send the links take the clock's codes 1 to 3.
        QCOMPARE(linhas("SELECT codrepfuncionario, codigonorep FROM vinculorepfuncionario WHERE codrep = 1 "
                        "AND codrepfuncionario > 60 ORDER BY 1"),
                 QStringList({"61|1", "62|2", "63|3"}));
    }

    // A send leaves on the clock what the register does not know: the fingerprints enrolled at
    // the clock (those of the register are added to them), the face it holds, and another
    // person under the link's code, who stays exactly as she is (her password and card with
    // her) while the employee goes in under a free code, and the user is told.
    void envioDeixaNoRelogioOQueNaoConhece_data()
    {
        QTest::addColumn<QString>("familia"); // "1510", "671", "idface", "rwtech"
        QTest::addColumn<QString>("caso");
        const QStringList digitais{"digitais do relógio", "digitais do relógio e do cadastro"};
        for (const QString &f : {QStringLiteral("1510"), QStringLiteral("671"), QStringLiteral("idface"),
                                 QStringLiteral("rwtech")}) {
            // The other-person case on every family, the fingerprint cases except on "idface", the
            // face case except on "rwtech": 13 rows in all.
            QStringList casos{QStringLiteral("outra pessoa no código")};
            if (f != u"idface")
                casos << digitais;
            if (f != u"rwtech")
                casos << QStringLiteral("face do relógio");
            for (const QString &c : casos)
                QTest::newRow(qPrintable(f + ": " + c)) << f << c;
        }
    }
    void envioDeixaNoRelogioOQueNaoConhece()
    {
        QFETCH(QString, familia);
        QFETCH(QString, caso);
        const bool rwtech = familia == u"rwtech", idface = familia == u"idface";
        const int relogio = rwtech ? 2 : 1;
        const QString descricao = rwtech ? QStringLiteral("B RWTECH") : QStringLiteral("A CONTROLID");
        usarFamilia(familia);
        const bool outra = caso == u"outra pessoa no código";
        // JOAO is linked under 5, where the clock holds MARIA; or under 701, where it holds him.
        const int codigo = outra ? 5 : 701;
        // JOAO (13) has a PIS and a CPF and no card.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'JOAO', '55566677788', '390.533.447-05', '', false)");
        // His link has no password in the other-person case and '1234' otherwise.
        ExecutarTeste(m_banco.db(),
                      "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) VALUES (?, 13, ?, ?)",
                      {relogio, codigo, outra ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("1234"))});
        const bool doCadastro = caso == u"digitais do relógio e do cadastro";
        // JOAO's register template: 1600 'B' characters of modelo 'RWTECH' on clock 2, whose first
        // byte pessoasNoRelogio shows as "bb", or "D3" of modelo '' on the others.
        if (doCadastro)
            ExecutarTeste(m_banco.db(), "INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES "
                                        "(13, ?, ?)",
                          {rwtech ? QString(1600, u'B') : QStringLiteral("D3"), rwtech ? QStringLiteral("RWTECH") : QString()});
        // The person under the code: MARIA with her own PIS and CPF, or JOAO himself with his.
        const QString nome = outra ? QStringLiteral("MARIA") : QStringLiteral("JOAO");
        const qint64 pis = outra ? 11122233344 : 55566677788, cpf = outra ? 52998224725 : 39053344705;
        if (rwtech) {
            SimuladorRWTech::Usuario u;
            u.nome = nome;
            u.pis = QString::number(pis).rightJustified(12, u'0');
            u.codigo = codigo;
            u.rfid = 999;
            u.senha = "005555";
            // Only JOAO himself holds templates on clock 2: two of 800 bytes, shown "11" and "22".
            if (!outra)
                u.digitais = {QByteArray(800, char(0x11)), QByteArray(800, char(0x22))};
            m_rw->definirUsuarios({u});
        } else if (idface) {
            m_cid->AdicionarObjeto("users", {{"id", codigo}, {"name", nome}, {"registration", ""}, {"password", "5555"}});
            m_cid->AdicionarCpf(codigo, QString::number(cpf));
            m_cid->AdicionarObjeto("cards", {{"id", 1}, {"user_id", codigo}, {"value", 999}});
        } else {
            // '671' users carry the CPF and '1510' users the PIS; templates D1 and D2 only when
            // the person is JOAO.
            m_cid->AdicionarUsuario({{"code", codigo}, {"name", nome}, {familia == u"671" ? "cpf" : "pis", familia == u"671" ? cpf : pis},
                                     {"registration", 0}, {"rfid", 999}, {"bars", ""}, {"password", "5555"}, {"admin", false},
                                     {"templates", outra ? QJsonArray() : QJsonArray({"D1", "D2"})}});
        }
        if (!rwtech)
            m_cid->DefinirFoto(codigo, "FACE DO RELOGIO");
        const QStringList antes = pessoasNoRelogio(familia);
        PromptRecorder prompts;
        escolherEEnviar(relogio, {"JOAO"}, prompts);
        const QStringList depois = pessoasNoRelogio(familia);
        const QString fim = QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s).");
        const QString vinculo = linhas(QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = %1 "
                                                      "AND codrepfuncionario = 13").arg(relogio)).join(u',');
        // JOAO himself: still one person on the clock, still under 701, and no notice.
        if (!outra) {
            QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?", fim}));
            QCOMPARE(depois.size(), 1);
            QCOMPARE(vinculo, QStringLiteral("701"));
            if (caso == u"face do relógio") {
                QVERIFY2(depois[0].endsWith("|FACE DO RELOGIO"), qPrintable(depois[0]));
            } else if (rwtech) {
                // The clock's two templates stay and the register's is added after them:
                // "11,22,bb".
                QVERIFY2(depois[0].endsWith(doCadastro ? "|11,22,bb" : "|11,22"), qPrintable(depois[0]));
            } else {
                QVERIFY2(depois[0].endsWith(doCadastro ? "|D1,D2,D3|FACE DO RELOGIO" : "|D1,D2|FACE DO RELOGIO"),
                         qPrintable(depois[0]));
            }
            return;
        }
        // MARIA as she was; JOAO under the lowest code nobody holds or is kept for (1), with
        // his own document and none of her password, card or face.
        QCOMPARE(depois.size(), 2);
        // MARIA's line is unchanged: code, name, documents, card, password and face.
        QCOMPARE(depois.filter(QRegularExpression("^5\\|")), antes);
        // JOAO is expected under 1, the lowest code no one holds or is kept for on this clock (5
        // is MARIA's).
        const QString joao = depois.filter(QRegularExpression("^1\\|")).value(0);
        // On "rwtech" card 0 and password "000000", since JOAO's rfid is empty and his link has
        // none; "idface" shows no card and no password; "671" and "1510" show the missing document
        // as 0.
        QVERIFY2(joao.startsWith(rwtech ? "1|JOAO|055566677788|0|000000|"
                                        : idface ? "1|JOAO|39053344705|||"
                                                 : familia == u"671" ? "1|JOAO|0/39053344705|0||" : "1|JOAO|55566677788/0|0||"),
                 qPrintable(depois.join(" / ")));
        QVERIFY(!joao.contains("FACE"));
        QCOMPARE(vinculo, QStringLiteral("1"));
        // The occupant is quoted by the 12-digit PIS on "rwtech", the PIS on "1510" and the CPF on
        // "671" and "idface".
        const QString ocupante = rwtech                ? QStringLiteral("MARIA (PIS 011122233344)")
                                 : familia == u"1510" ? QStringLiteral("MARIA, PIS 11122233344")
                                                      : QStringLiteral("MARIA, CPF 52998224725");
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                              QStringLiteral("REP \"%1\": 1 funcionário(s) cadastrado(s) com outro código, porque o relógio "
                                             "guarda outra pessoa sob o código do vínculo:\r\nJOAO: o código 5 no relógio "
                                             "é de outra pessoa (%2), que ficou como estava; JOAO foi cadastrado(a) no "
                                             "relógio com o código 1.")
                                  .arg(descricao, ocupante),
                              fim}));
    }

    // A send repeated changes nothing on the clock (its templates written once), also after a
    // receive: a person enrolled at the clock under the link's code stays herself in the
    // register and on the clock, and the employee goes in under the lowest code that no one
    // holds or is kept for (1: ZECA's own code, 2: LUCAS's link, 3: PEDRO on the clock, 5: MARIA
    // there), on every family.
    void envioRepetido_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<bool>("recebido"); // the clock's users received into the register first
        // Every family, with and without a receive before the two sends: 8 rows.
        for (const char *f : {"1510", "671", "idface", "rwtech"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: dois envios").arg(f))) << QString::fromLatin1(f) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1: recebido, dois envios").arg(f))) << QString::fromLatin1(f) << true;
        }
    }
    void envioRepetido()
    {
        QFETCH(QString, familia);
        QFETCH(bool, recebido);
        usarFamilia(familia);
        const bool rwtech = familia == u"rwtech";
        const int relogio = rwtech ? 2 : 1;
        // ZECA occupies code 1 with his own employee code, LUCAS (14) holds a link to 2, and JOAO
        // (13) a link to 5 with an empty password.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(1, 'ZECA', '66677788899', '', '', false), (13, 'JOAO', '55566677788', '390.533.447-05', '', false), "
                     "(14, 'LUCAS', '77788899900', '', '', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "VALUES (?, 13, 5, ''), (?, 14, 2, '')",
                      {relogio, relogio});
        // One register template for JOAO, which the second send must not write again.
        ExecutarTeste(m_banco.db(), "INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES (13, ?, ?)",
                      {rwtech ? QString(1600, u'B') : QStringLiteral("D3"), rwtech ? QStringLiteral("RWTECH") : QString()});
        // PEDRO under 3 and MARIA under 5 on the clock, so 4 is the lowest code left.
        pessoaNoRelogio(familia, 3, "PEDRO", 22233344455, 12345678909);
        pessoaNoRelogio(familia, 5, "MARIA", 11122233344, 52998224725);
        const QStringList antes = pessoasNoRelogio(familia);
        QStringList enviados{"JOAO"};
        PromptRecorder prompts;
        // With recebido, PEDRO and MARIA first become employees while JOAO and LUCAS stay as they
        // were; both are then sent along with JOAO.
        if (recebido) {
            receber(relogio, prompts);
            QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
            QCOMPARE(linhas("SELECT nome, pis FROM repfuncionario WHERE codrepfuncionario IN (13, 14) ORDER BY 1"),
                     QStringList({"JOAO|55566677788", "LUCAS|77788899900"}));
            enviados << "MARIA" << "PEDRO";
            prompts.limpar();
        }
        escolherEEnviar(relogio, enviados, prompts);
        const QString descricao = rwtech ? QStringLiteral("B RWTECH") : QStringLiteral("A CONTROLID");
        const QString fim = QStringLiteral("Sincronização Concluída com Sucesso! %1 funcionário(s) sincronizado(s).")
                                .arg(enviados.size());
        // Three texts: the question, the notice that JOAO went under another code, and the total.
        QCOMPARE(prompts.textos().size(), 3);
        QVERIFY2(prompts.textos().at(1).startsWith(
                     QStringLiteral("REP \"%1\": 1 funcionário(s) cadastrado(s) com outro código").arg(descricao)),
                 qPrintable(prompts.textos().at(1)));
        QVERIFY2(prompts.textos().at(1).endsWith("JOAO foi cadastrado(a) no relógio com o código 4."),
                 qPrintable(prompts.textos().at(1)));
        QCOMPARE(prompts.ultimo(), fim);
        const QStringList depois = pessoasNoRelogio(familia);
        QCOMPARE(depois.size(), 3);
        // Positions 0 and 2 are PEDRO (3) and MARIA (5) as before; JOAO sits between them at 4.
        QCOMPARE(depois.at(0), antes.at(0));
        QVERIFY2(depois.at(1).startsWith("4|JOAO|"), qPrintable(depois.join(" / ")));
        QCOMPARE(depois.at(2), antes.at(1));
        QCOMPARE(linhas(QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = %1 "
                                       "AND codrepfuncionario = 13").arg(relogio)),
                 QStringList({"4"}));
        // sent again: the same, nothing written twice
        prompts.limpar();
        // The same names again: only the question and the total, and the clock's lines identical,
        // templates included.
        escolherEEnviar(relogio, enviados, prompts);
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?", fim}));
        QCOMPARE(pessoasNoRelogio(familia), depois);
    }

    // An RWTech user record carries the whole user, so the clock is read first; a clock that
    // answers that read with an error leaves the choice to the user before its password and
    // card are overwritten: "Não" sends nothing to it, and is the answer Enter gives.
    void rwtechSemLeituraPergunta_data()
    {
        QTest::addColumn<bool>("enviar");
        QTest::newRow("não envia") << false;
        QTest::newRow("envia assim mesmo") << true;
    }
    void rwtechSemLeituraPergunta()
    {
        QFETCH(bool, enviar);
        // LIA (13) has no card, no password and no link on clock 2.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, rfid, demitido) VALUES "
                     "(13, 'LIA', '55566677788', '', false)");
        SimuladorRWTech::Usuario lia;
        lia.nome = "LIA";
        lia.pis = "055566677788";
        lia.codigo = 40;
        lia.rfid = 555;
        lia.senha = "123451";
        // The clock holds LIA under 40 with card 555 and password 123451.
        m_rw->definirUsuarios({lia});
        SimuladorRWTech::Falhas f;
        // The simulator answers command 0xBD with status 5, reported as "Erro não especificado!"
        // in the question below.
        f.statusDoComando.insert(0xBD, 5);
        m_rw->definirFalhas(f);
        PromptRecorder prompts;
        // The first answer confirms the send; the second answers whether to send without the read.
        prompts.respostas = {true, enviar};
        escolherEEnviar(2, {"LIA"}, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[1], QStringLiteral("REP \"B RWTECH\": não foi possível ler o que o relógio guarda dos funcionários "
                                      "selecionados: Erro não especificado!\r\nEnviados assim mesmo, eles ficam no relógio "
                                      "com o código do vínculo e com a senha e o cartão do cadastro: quem não tem senha ou "
                                      "cartão cadastrado perde os que o relógio guarda.\r\nDeseja enviar assim mesmo?"));
        // The question is asked as TANaoSim.
        QCOMPARE(prompts.alertas[1].tipo, TANaoSim);
        const QList<SimuladorRWTech::Usuario> rw = m_rw->usuarios();
        QCOMPARE(rw.size(), 1);
        // Sent anyway, LIA goes in under 13, her employee code, since no link existed; the
        // register's missing card and password replace the clock's with 0 and "000000".
        if (enviar) {
            QCOMPARE(t[2], QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
            QCOMPARE(rw[0].codigo, 13);
            QCOMPARE(rw[0].rfid, 0);
            QCOMPARE(rw[0].senha, QStringLiteral("000000"));
        } else {
            QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 0 funcionário(s) sincronizado(s). Veja as mensagens "
                                          "anteriores."));
            // Not sent: the clock's 40, 555 and 123451 are untouched.
            QCOMPARE(rw[0].codigo, 40);
            QCOMPARE(rw[0].rfid, 555);
            QCOMPARE(rw[0].senha, QStringLiteral("123451"));
        }
    }

    // An RWTech clock that never answers the read of the templates it holds: none of the
    // register's is written for that user (written blind, one the clock holds would be there
    // twice), the user is told whose fingerprints were not checked, and the run is no "Sucesso".
    void rwtechDigitaisSemLeitura()
    {
        // Three templates of 800 equal bytes: t1 only on the clock, t2 on both, t3 only in the
        // register.
        const QByteArray t1(800, char(0x11)), t2(800, char(0x22)), t3(800, char(0x33));
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, rfid, demitido) VALUES "
                     "(13, 'LIA', '55566677788', '', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES "
                                    "(13, ?, 'RWTECH'), (13, ?, 'RWTECH')",
                      {QString::fromLatin1(t2.toHex()), QString::fromLatin1(t3.toHex())});
        SimuladorRWTech::Usuario lia;
        lia.nome = "LIA";
        lia.pis = "055566677788";
        lia.codigo = 13;
        lia.senha = "000000";
        lia.digitais = {t1, t2};
        m_rw->definirUsuarios({lia});
        SimuladorRWTech::Falhas f;
        // Command 0xAD gets no answer at all; TimeoutLeitura 300 keeps the wait short.
        f.comandosCalados = {0xAD};
        m_rw->definirFalhas(f);
        CriarDM()->TavinorREP1.REPRwTech.TimeoutLeitura = 300;
        PromptRecorder prompts;
        escolherEEnviar(2, {"LIA"}, prompts);
        QCOMPARE(m_rw->usuarios().size(), 1);
        // t3 is not written: the clock still holds exactly t1 and t2.
        QCOMPARE(m_rw->usuarios().at(0).digitais, QList<QByteArray>({t1, t2}));
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].startsWith(QStringLiteral("REP \"B RWTECH\": as digitais de 1 funcionário(s) não foram enviadas"))
                     && t[1].contains(QStringLiteral("\r\nLIA (PIS 55566677788)")),
                 qPrintable(t[1]));
        // LIA herself counts as synchronised; only her templates were left out.
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 funcionário(s) sincronizado(s). Veja as mensagens "
                                      "anteriores."));
    }

    // Two users with templates, the clock not letting them be read (silent: the read stops at
    // the first, and the second is never tried; or an error each time): none is written for
    // either, both are named; the next send, the clock answering, writes each missing template
    // once.
    void rwtechDigitaisDeDoisSemLeitura_data()
    {
        QTest::addColumn<bool>("calado");
        QTest::newRow("sem resposta") << true;
        QTest::newRow("erro") << false;
    }
    void rwtechDigitaisDeDoisSemLeitura()
    {
        QFETCH(bool, calado);
        const auto digital = [](int b) { return QByteArray(800, char(b)); };
        m_banco.exec("DELETE FROM repbiometriafuncionario");
        // The register holds 0x22 and 0x33 for ANA and 0x44 and 0x55 for BRUNO; the clock holds
        // 0x11 and 0x22 and 0x44, so the missing ones are 0x33 and 0x55.
        ExecutarTeste(m_banco.db(),
                      "INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES "
                      "(10, ?, 'RWTECH'), (10, ?, 'RWTECH'), (11, ?, 'RWTECH'), (11, ?, 'RWTECH')",
                      {QString::fromLatin1(digital(0x22).toHex()), QString::fromLatin1(digital(0x33).toHex()),
                       QString::fromLatin1(digital(0x44).toHex()), QString::fromLatin1(digital(0x55).toHex())});
        SimuladorRWTech::Usuario ana, bruno;
        ana.nome = "ANA";
        ana.pis = "012345678901";
        ana.codigo = 10;
        ana.senha = "000000";
        ana.digitais = {digital(0x11), digital(0x22)};
        bruno.nome = "BRUNO";
        bruno.pis = "098765432100";
        bruno.codigo = 11;
        bruno.senha = "000000";
        bruno.digitais = {digital(0x44)};
        m_rw->definirUsuarios({ana, bruno});
        SimuladorRWTech::Falhas f;
        // Silent: command 0xAD gets no answer; otherwise it is answered with status 5.
        if (calado)
            f.comandosCalados = {0xAD};
        else
            f.statusDoComando.insert(0xAD, 5);
        m_rw->definirFalhas(f);
        CriarDM()->TavinorREP1.REPRwTech.TimeoutLeitura = 300;
        // The clock's users as "NAME:" plus the first byte of each template, e.g. "ANA:11,22".
        const auto digitais = [this] {
            QStringList r;
            for (const auto &u : m_rw->usuarios()) {
                QStringList d;
                for (const QByteArray &t : u.digitais)
                    d << QString::fromLatin1(t.left(1).toHex());
                r << u.nome + u':' + d.join(u',');
            }
            return r;
        };
        PromptRecorder prompts;
        escolherEEnviar(2, {"ANA", "BRUNO"}, prompts);
        QCOMPARE(digitais(), QStringList({"ANA:11,22", "BRUNO:44"}));
        const QStringList t = prompts.textos();
        QVERIFY2(t[1].startsWith(QStringLiteral("REP \"B RWTECH\": as digitais de 2 funcionário(s) não foram enviadas")),
                 qPrintable(t.join(" / ")));
        QVERIFY2(!prompts.ultimo().contains(QStringLiteral("Sucesso")), qPrintable(prompts.ultimo()));

        // With the failures cleared, the same send reads the clock and adds each missing template
        // once.
        m_rw->definirFalhas({});
        prompts.limpar();
        escolherEEnviar(2, {"ANA", "BRUNO"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 2 funcionário(s) sincronizado(s)."));
        QCOMPARE(digitais(), QStringList({"ANA:11,22,33", "BRUNO:44,55"}));
    }

    // A person of the clock without a PIS or CPF (none, or zeros) under the code of an employee's
    // link identifies nobody: a receive writes nothing of her over him and names her, and the
    // other users of the clock are received. One without documents whom the register already
    // holds as the clock does (received before, under a code of her own) is no news.
    void recebimentoDePessoaSemDocumento_data()
    {
        QTest::addColumn<QString>("familia");
        for (const char *f : {"1510", "671", "idface", "rwtech"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void recebimentoDePessoaSemDocumento()
    {
        QFETCH(QString, familia);
        usarFamilia(familia);
        const bool rwtech = familia == u"rwtech";
        const int relogio = rwtech ? 2 : 1;
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, senha, demitido) VALUES "
                     "(13, 'NOVO', '55566677788', '390.533.447-05', '', '', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "VALUES (?, 13, 5, '')",
                      {relogio});
        // OUTRA PESSOA under 5, NOVO's link, with no documents; PEDRO under 3 with both; VISITANTE
        // under 6, unlinked and without documents.
        pessoaNoRelogio(familia, 5, "OUTRA PESSOA", 0, 0);
        pessoaNoRelogio(familia, 3, "PEDRO", 22233344455, 12345678909);
        pessoaNoRelogio(familia, 6, "VISITANTE", 0, 0);
        const QStringList novo = retratoDe("13");
        const QString descricao = rwtech ? QStringLiteral("B RWTECH") : QStringLiteral("A CONTROLID");
        const QString aviso = QStringLiteral("REP \"%1\": 1 pessoa(s) do relógio sem PIS ou CPF não recebida(s)").arg(descricao);
        // Two receives: the second finds VISITANTE already held under her own code and must not
        // duplicate her, so the texts and rows are the same both times.
        for (int vez = 0; vez < 2; ++vez) {
            PromptRecorder prompts;
            receber(relogio, prompts);
            const QStringList t = prompts.textos();
            QCOMPARE(t.size(), 3);
            QVERIFY2(t[1].startsWith(aviso)
                         && t[1].contains(QStringLiteral("\r\nsob o código 5 do relógio está OUTRA PESSOA, sem PIS ou CPF: "
                                                         "nada foi alterado\r\n"))
                         && t[1].endsWith(QStringLiteral("2 funcionário(s) deste REP gravado(s).")),
                     qPrintable(t[1]));
            QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
            QCOMPARE(retratoDe("13"), novo);
            // Exactly PEDRO and VISITANTE are new after each run.
            QCOMPARE(linhas("SELECT nome FROM repfuncionario WHERE codrepfuncionario > 13 ORDER BY 1"),
                     QStringList({"PEDRO", "VISITANTE"}));
        }
    }

    // An RWTech clock keeps its users by the PIS: an employee with a PIS of zeros names nobody
    // there, as on a Control iD clock of Portaria 1510, and is not sent; sent, he would take the
    // place of the person the clock holds with it.
    void rwtechPisDeZeros()
    {
        // ZERO's PIS is 11 zeros; he has a CPF, but clock 2 keeps users by PIS.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'ZERO', '00000000000', '390.533.447-05', '', false)");
        pessoaNoRelogio("rwtech", 5, "OUTRA PESSOA", 0, 0);
        const QStringList antes = pessoasNoRelogio("rwtech");
        PromptRecorder prompts;
        escolherEEnviar(2, {"ZERO"}, prompts);
        // Nothing written: OUTRA PESSOA, whose PIS is also zeros, is not overwritten.
        QCOMPARE(pessoasNoRelogio("rwtech"), antes);
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                              "REP \"B RWTECH\": 1 funcionário(s) não enviado(s), que o relógio não pode guardar:\r\nZERO "
                              "(código 13): sem PIS cadastrado (o REP identifica o funcionário pelo PIS)",
                              "Sincronização não concluída: 0 funcionário(s) sincronizado(s). Veja as mensagens anteriores."}));
    }

    // A PIS of zeros names nobody on a Control iD clock either: an employee registered with PIS
    // 000.00000.00-0 sent to a Portaria 671 clock, whose users are keyed by the CPF, is taken for
    // none of its users (whose PIS the clock lists as 0) and goes in by his CPF.
    void controlidPisDeZeros()
    {
        usar671();
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'ZERO', '000000000000', '390.533.447-05', '', false)");
        pessoaNoRelogio("671", 5, "MARIA", 0, 52998224725);
        // The user read is forced to list MARIA with pis 0, so the program meets a zero PIS on the
        // clock as well as ZERO's in the register.
        m_cid->ForcarResposta("load_users", 200,
                              "{\"users\":[{\"code\":5,\"name\":\"MARIA\",\"registration\":0,\"rfid\":905,"
                              "\"bars\":\"\",\"password\":\"5555\",\"admin\":false,\"pis\":0,\"cpf\":52998224725,"
                              "\"templates\":[]}]}");
        const QStringList antes = pessoasNoRelogio("671");
        PromptRecorder prompts;
        escolherEEnviar(1, {"ZERO"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
        const QStringList depois = pessoasNoRelogio("671");
        QCOMPARE(depois.size(), 2);
        QCOMPARE(depois.filter(QRegularExpression("^5\\|")), antes);
        // ZERO goes in under his own code 13, by CPF, with PIS 0.
        QVERIFY2(depois.filter(QRegularExpression("^13\\|ZERO\\|0/39053344705\\|")).size() == 1,
                 qPrintable(depois.join(" / ")));
    }

    // A Control iD user whose PIS is one employee's and whose CPF another's may be either: neither
    // employee's send writes over her, and each is named.
    void documentosDeDuasPessoas_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::newRow("1510") << "1510";
        QTest::newRow("671") << "671";
    }
    void documentosDeDuasPessoas()
    {
        QFETCH(QString, familia);
        usarFamilia(familia);
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'ANTONIO', '55566677788', '390.533.447-05', '', false), "
                     "(14, 'BEATRIZ', '11122233344', '529.982.247-25', '', false)");
        // MISTA carries ANTONIO's PIS and BEATRIZ's CPF.
        pessoaNoRelogio(familia, 5, "MISTA", 55566677788, 52998224725);
        const QStringList antes = pessoasNoRelogio(familia);
        const QString mista = QStringLiteral("a pessoa de código 5 no relógio (MISTA, PIS 55566677788, CPF 52998224725)");
        const QList<QPair<QString, QString>> envios{{"ANTONIO", "o PIS dele(a) e outro CPF"},
                                                    {"BEATRIZ", "o CPF dele(a) e outro PIS"}};
        // Each employee is sent alone with a fresh recorder, and after each send the clock is
        // unchanged.
        for (const auto &[nome, tem] : envios) {
            PromptRecorder prompts;
            escolherEEnviar(1, {nome}, prompts);
            QCOMPARE(pessoasNoRelogio(familia), antes);
            QCOMPARE(prompts.textos(),
                     QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                                  QStringLiteral("REP \"A CONTROLID\": 1 funcionário(s) não enviado(s), porque a pessoa do "
                                                 "relógio com o PIS ou o CPF dele(a) tem outro CPF ou PIS:\r\n%1: %2 tem "
                                                 "%3; não se sabe quem ela é, e nada foi alterado nela.")
                                      .arg(nome, mista, tem),
                                  "Sincronização não concluída: 0 funcionário(s) sincronizado(s). Veja as mensagens "
                                  "anteriores."}));
        }
    }

    // A receive never turns an employee into another person. Under NOVO's link (he has no PIS or
    // CPF) the clock holds OUTRA PESSOA with her own document: she comes in as an employee of her
    // own and NOVO stays as he was; the same person under his name takes her document. MISTA
    // holds ANA's PIS and BETO's CPF: neither is changed, and she is named.
    void recebimentoNaoTrocaAPessoa_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<QString>("caso"); // "outra pessoa", "o próprio", "mista"
        for (const char *f : {"1510", "671", "idface", "rwtech"})
            QTest::newRow(qPrintable(QStringLiteral("%1: outra pessoa com documento").arg(f)))
                << QString::fromLatin1(f) << "outra pessoa";
        QTest::newRow("1510: ele mesmo, com PIS") << "1510" << "o próprio";
        QTest::newRow("idface: ele mesmo, com CPF") << "idface" << "o próprio";
        QTest::newRow("1510: PIS de uma, CPF de outro") << "1510" << "mista";
        QTest::newRow("671: PIS de uma, CPF de outro") << "671" << "mista";
    }
    void recebimentoNaoTrocaAPessoa()
    {
        QFETCH(QString, familia);
        QFETCH(QString, caso);
        usarFamilia(familia);
        const bool rwtech = familia == u"rwtech";
        const int relogio = rwtech ? 2 : 1;
        // the clock keeps its users by the PIS (1510, RWTech) or the CPF (671, iDFace)
        const bool porCpf = familia == u"671" || familia == u"idface";
        // ANA and BETO hold both documents, NOVO none; NOVO is linked under 5.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, senha, demitido) VALUES "
                     "(13, 'ANA', '30000000001', '390.533.447-05', '', '', false), "
                     "(14, 'BETO', '55566677788', '529.982.247-25', '', '', false), "
                     "(15, 'NOVO', '', '', '', '', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "VALUES (?, 15, 5, '')",
                      {relogio});
        const QStringList antes = retratoDe("13, 14, 15");
        PromptRecorder prompts;
        if (caso == u"mista") {
            // MISTA, under 9, holds ANA's PIS 30000000001 and BETO's CPF.
            pessoaNoRelogio(familia, 9, "MISTA", 30000000001, 52998224725);
            receber(relogio, prompts);
            QCOMPARE(retratoDe("13, 14, 15"), antes);
            QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario WHERE codrepfuncionario > 15").toInt(), 0);
            QCOMPARE(prompts.textos(),
                     QStringList({"Deseja Receber os Dados dos Funcionários Existente nos REP Selecionados?",
                                  "REP \"A CONTROLID\": 1 funcionário(s) não recebido(s), nada deles foi gravado:\r\n"
                                  "MISTA (código 9 no relógio): BETO (código 14) tem o CPF dela e outro PIS; ANA "
                                  "(código 13) tem o PIS dela e outro CPF: não se sabe quem ela é, e nada foi "
                                  "alterado\r\n0 funcionário(s) deste REP gravado(s).",
                                  "Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."}));
            return;
        }
        const bool proprio = caso == u"o próprio";
        const QString nome = proprio ? QStringLiteral("NOVO") : QStringLiteral("OUTRA PESSOA");
        // The person under 5 has only a CPF on the CPF-keyed families and only a PIS otherwise.
        pessoaNoRelogio(familia, 5, nome, porCpf ? 0 : 30000000009, porCpf ? 12345678909 : 0);
        receber(relogio, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
        if (proprio) {
            QCOMPARE(linhas("SELECT nome, pis, cpf FROM repfuncionario WHERE codrepfuncionario = 15"),
                     QStringList({porCpf ? "NOVO||12345678909" : "NOVO|30000000009|"}));
            QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario WHERE codrepfuncionario > 15").toInt(), 0);
            return;
        }
        QCOMPARE(retratoDe("13, 14, 15"), antes);
        // OUTRA PESSOA comes in as a new employee (code above 15) with her document, card 905 and
        // a link under 5, while NOVO's own rows stay as they were.
        QCOMPARE(linhas(QStringLiteral("SELECT rf.nome, rf.pis, rf.cpf, rf.rfid, vr.codigonorep FROM repfuncionario rf "
                                       "JOIN vinculorepfuncionario vr ON vr.codrepfuncionario = rf.codrepfuncionario "
                                       "AND vr.codrep = %1 WHERE rf.codrepfuncionario > 15").arg(relogio)),
                 QStringList({porCpf ? "OUTRA PESSOA|-|12345678909|905|5" : "OUTRA PESSOA|30000000009|-|905|5"}));
    }

    // A send never turns a clock's person into the employee: OUTRA PESSOA, without PIS or CPF
    // and with another name under NOVO's link, stays as she is (her password, card and face with
    // her), NOVO goes in under the lowest free code and she is named, on every family; on an
    // iDFace the same person under his name, without documents, is him and takes his.
    void envioNaoTrocaAPessoa_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<QString>("nome"); // of the person the clock holds under the link's code
        for (const char *f : {"1510", "671", "idface", "rwtech"})
            QTest::newRow(qPrintable(QStringLiteral("%1: outra pessoa sem documento").arg(f)))
                << QString::fromLatin1(f) << "OUTRA PESSOA";
        QTest::newRow("idface: ele mesmo, sem documento") << "idface" << "Novo";
    }
    void envioNaoTrocaAPessoa()
    {
        QFETCH(QString, familia);
        QFETCH(QString, nome);
        usarFamilia(familia);
        const bool rwtech = familia == u"rwtech";
        const int relogio = rwtech ? 2 : 1;
        // NOVO (13) holds both documents and card 777; his link is 5 with password '1234'.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'NOVO', '55566677788', '390.533.447-05', '777', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "VALUES (?, 13, 5, '1234')",
                      {relogio});
        // The person under 5 has no documents; her name is 'OUTRA PESSOA' or 'Novo'.
        pessoaNoRelogio(familia, 5, nome, 0, 0);
        const QStringList antes = pessoasNoRelogio(familia);
        PromptRecorder prompts;
        escolherEEnviar(relogio, {"NOVO"}, prompts);
        const QStringList depois = pessoasNoRelogio(familia);
        const QString vinculo = linhas(QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = %1 "
                                                      "AND codrepfuncionario = 13").arg(relogio)).join(u',');
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
        const QString documentos = rwtech                  ? QStringLiteral("055566677788")
                                   : familia == u"idface" ? QStringLiteral("39053344705")
                                   : familia == u"671"    ? QStringLiteral("0/39053344705")
                                                          : QStringLiteral("55566677788/0");
        // On "idface" the name 'Novo' differs from NOVO only in case: he takes the user under 5
        // with his documents, card and password.
        if (nome != u"OUTRA PESSOA") {
            QCOMPARE(depois.size(), 1);
            QVERIFY2(depois[0].startsWith(QStringLiteral("5|NOVO|%1|777|1234|").arg(documentos)), qPrintable(depois[0]));
            QCOMPARE(vinculo, QStringLiteral("5"));
            return;
        }
        QCOMPARE(depois.size(), 2);
        QCOMPARE(depois.filter(QRegularExpression("^5\\|")), antes);
        // NOVO under 1 with card 777 and password 1234, held as "001234" on clock 2.
        QVERIFY2(depois.filter(QRegularExpression("^1\\|")).value(0).startsWith(
                     QStringLiteral("1|NOVO|%1|777|%2|").arg(documentos, rwtech ? "001234" : "1234")),
                 qPrintable(depois.join(" / ")));
        QCOMPARE(vinculo, QStringLiteral("1"));
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].contains(QStringLiteral("\r\nNOVO: o código 5 no relógio é de outra pessoa (OUTRA PESSOA"))
                     && t[1].endsWith(QStringLiteral("que ficou como estava; NOVO foi cadastrado(a) no relógio com o "
                                                     "código 1.")),
                 qPrintable(t[1]));
    }

    // A user the clock holds without a code, found by his PIS, takes his link's code only where
    // nobody else holds it: MARIA holds it, so he goes to the lowest code nobody holds or is kept
    // for, and the user is told, on both families.
    void usuarioSemCodigoNoRelogio_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::newRow("1510") << "1510";
        QTest::newRow("rwtech") << "rwtech";
    }
    void usuarioSemCodigoNoRelogio()
    {
        QFETCH(QString, familia);
        // No usarFamilia call: "1510" and "rwtech" are init's clocks.
        const bool rwtech = familia == u"rwtech";
        const int relogio = rwtech ? 2 : 1;
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'JOAO', '55566677788', '390.533.447-05', '', false)");
        ExecutarTeste(m_banco.db(), "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "VALUES (?, 13, 5, '')",
                      {relogio});
        // JOAO on the clock with code 0, that is without a code, found by his PIS; his card is
        // 900.
        pessoaNoRelogio(familia, 0, "JOAO", 55566677788, 0);
        pessoaNoRelogio(familia, 5, "MARIA", 11122233344, 0);
        const QStringList antes = pessoasNoRelogio(familia);
        PromptRecorder prompts;
        escolherEEnviar(relogio, {"JOAO"}, prompts);
        const QStringList depois = pessoasNoRelogio(familia);
        QCOMPARE(depois.size(), 2);
        QCOMPARE(depois.filter(QRegularExpression("^5\\|")), antes.filter(QRegularExpression("^5\\|")));
        QVERIFY2(depois.filter(QRegularExpression("^1\\|JOAO\\|")).size() == 1, qPrintable(depois.join(" / ")));
        QCOMPARE(linhas(QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = %1 "
                                       "AND codrepfuncionario = 13").arg(relogio)),
                 QStringList({"1"}));
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].endsWith(QStringLiteral("JOAO: o código 5 no relógio é de outra pessoa (%1), que ficou como estava; "
                                              "JOAO foi cadastrado(a) no relógio com o código 1.")
                                   .arg(rwtech ? QStringLiteral("MARIA (PIS 011122233344)")
                                               : QStringLiteral("MARIA, PIS 11122233344"))),
                 qPrintable(t[1]));
        QCOMPARE(t[2], QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
    }

    // An iDFace keeps each card as an object of its own: its users are received with their
    // cards, and sent back the card is not written again.
    void idFaceComCartoes()
    {
        // The same setup usarFamilia("idface") makes, written out.
        SimuladorControlID::Opcoes idFace;
        idFace.personalidade = SimuladorControlID::Personalidade::IdFace;
        m_cid = std::make_unique<SimuladorControlID>(idFace);
        QVERIFY(m_cid->Iniciar());
        m_cid->DefinirLogin("admin", "s3nha");
        m_banco.exec(QStringLiteral("UPDATE rep SET portaria = '671', porta = '%1' WHERE codrep = 1").arg(m_cid->Porta()));
        // IRIS has a card object with id 1; JOAO has none.
        m_cid->AdicionarObjeto("users", {{"id", 7}, {"name", "IRIS"}, {"registration", "70"}, {"password", ""}});
        m_cid->AdicionarObjeto("users", {{"id", 8}, {"name", "JOAO"}, {"registration", ""}, {"password", ""}});
        m_cid->AdicionarCpf(7, "52998224725");
        m_cid->AdicionarCpf(8, "39053344705");
        m_cid->AdicionarObjeto("cards", {{"id", 1}, {"user_id", 7}, {"value", 4242}});
        PromptRecorder prompts;
        receber(1, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
        // nullif and coalesce show an empty or missing rfid as '-'.
        QCOMPARE(linhas("SELECT nome, coalesce(nullif(rfid, ''), '-') FROM repfuncionario WHERE nome IN ('IRIS', 'JOAO') "
                        "ORDER BY 1"),
                 QStringList({"IRIS|4242", "JOAO|-"}));
        prompts.limpar();
        escolherEEnviar(1, {"IRIS", "JOAO"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 2 funcionário(s) sincronizado(s)."));
        // Still one card, the original id 1.
        QCOMPARE(m_cid->Objetos("cards").size(), 1);
        QCOMPARE(m_cid->Objetos("cards")[0].value("id").toInteger(), 1);
        QCOMPARE(m_cid->Objetos("users").size(), 2);
    }

    // A user list in UTF-8 with one user whose name holds bytes that are no UTF-8: that user is
    // named and left out, the others are stored exactly (accents whole), whether or not the
    // reply declares its character set.
    void bytesQueNaoSaoUtf8_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::newRow("sem charset") << QByteArray("application/json");
        QTest::newRow("utf-8 declarado") << QByteArray("application/json; charset=utf-8");
    }
    void bytesQueNaoSaoUtf8()
    {
        QFETCH(QByteArray, tipo);
        // The first name is valid UTF-8 with an accent; the second name holds bytes that are not
        // UTF-8, and so does the third's password. The row decides whether the reply declares its
        // charset.
        m_cid->ForcarResposta("load_users", 200,
                              "{\"users\":[{\"code\":31,\"name\":\"JOS\xC3\x89 PRIMEIRO\",\"pis\":11122233344},"
                              "{\"code\":32,\"name\":\"ALVO \xFF\xFE\",\"pis\":22233344455},"
                              "{\"code\":33,\"name\":\"DEPOIS\",\"pis\":33344455566,\"password\":\"9\xFF\"}]}",
                              tipo);
        PromptRecorder prompts;
        receber(1, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        // The invalid name bytes appear as replacement characters and the name is quoted; the
        // password's value is not.
        QVERIFY2(t[1].startsWith(QString::fromUtf8("REP \"A CONTROLID\": 2 funcionário(s) não recebido(s), nada deles foi "
                                                   "gravado:\r\nALVO \xEF\xBF\xBD\xEF\xBF\xBD (código 32 no relógio): "
                                                   "O campo \"name\" da resposta do relógio de ponto traz bytes que não são "
                                                   "texto UTF-8: ALVO \xEF\xBF\xBD\xEF\xBF\xBD.\r\nDEPOIS (código 33 no "
                                                   "relógio): O campo \"password\" da resposta do relógio de ponto traz bytes "
                                                   "que não são texto UTF-8.")),
                 qPrintable(t[1]));
        QVERIFY2(t[1].endsWith("\r\n1 funcionário(s) deste REP gravado(s)."), qPrintable(t[1]));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
        QCOMPARE(linhas("SELECT f.nome, v.codigonorep FROM repfuncionario f JOIN vinculorepfuncionario v "
                        "ON v.codrepfuncionario = f.codrepfuncionario WHERE f.codrepfuncionario > 12 ORDER BY 1"),
                 QStringList({QStringLiteral("JOSÉ PRIMEIRO|31")}));
    }

    // A clock user the reader cannot take (a card beyond 64 bits, a code beyond 53) blocks no
    // send: the clock's list is read, the new employee goes in.
    void enviarComNumerosGrandesNoRelogio()
    {
        // Clock 1's user list is forced to two users the reader cannot take; BRUNO, linked as 77,
        // is then sent.
        m_cid->ForcarResposta("load_users", 200,
                              "{\"users\":[{\"code\":40,\"name\":\"CARTAO\",\"pis\":11122233344,"
                              "\"rfid\":18446744073709551615},{\"code\":9007199254740993,\"name\":\"CODIGO\","
                              "\"pis\":22233344455,\"rfid\":9007199254740993}]}");
        PromptRecorder prompts;
        escolherEEnviar(1, {"BRUNO"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
        QCOMPARE(m_cid->Usuarios().size(), 1);
        QCOMPARE(m_cid->Usuarios()[0].value("name").toString(), QStringLiteral("BRUNO"));
    }

    // A clock that falls silent on the second page of its users: the clock, how far the list
    // went, nothing of it stored, "não concluída"; silence is not told as slowness.
    void listaCortadaNaSegundaPagina()
    {
        // 150 users, codes 101 to 250.
        for (int i = 1; i <= 150; ++i)
            m_cid->AdicionarUsuario({{"code", 100 + i}, {"name", QStringLiteral("PESSOA %1").arg(i)},
                                     {"pis", 10000000000LL + i}});
        // The second "load_users" call gets no answer; the message expects 100 users read before
        // it.
        m_cid->Silenciar("load_users", 2);
        // A read timeout of 300 and a speed window of 300 make the silence surface quickly.
        TRelogioPontoC &relogio = CriarDM()->RelogioPontoC1;
        relogio.setTempoLeitura(300);
        relogio.setJanelaVelocidade(300);
        PromptRecorder prompts;
        receber(1, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].startsWith("REP \"A CONTROLID\": a leitura dos funcionários falhou: Tempo limite de conexão "
                                 "esgotado ao comunicar com o relógio de ponto"),
                 qPrintable(t[1]));
        QVERIFY2(t[1].endsWith("\r\nA lista de usuários do relógio foi interrompida depois de 100 de 150 usuário(s) "
                               "lido(s).\r\nNenhum funcionário deste REP foi recebido."),
                 qPrintable(t[1]));
        // The timeout must not be reported as a slow clock.
        QVERIFY(!t[1].contains("devagar"));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario WHERE codrepfuncionario > 12").toInt(), 0);
    }

    // A Control iD clock that refuses the login is named; the other clock is still received.
    void loginRecusadoNomeiaORelogio()
    {
        // Clock 1's row password no longer matches the simulator's s3nha.
        m_banco.exec("UPDATE rep SET senha = 'errada' WHERE codrep = 1");
        SimuladorRWTech::Usuario carla;
        carla.nome = "CARLA";
        carla.pis = "012312312312";
        carla.codigo = 12;
        carla.senha = "000000";
        m_rw->definirUsuarios({carla});
        PromptRecorder prompts;
        receber(0, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].startsWith("REP \"A CONTROLID\": a leitura dos funcionários falhou: Falha de autenticação com o REP "
                                 "(HTTP 400"),
                 qPrintable(t[1]));
        QVERIFY(t[1].endsWith("\r\nNenhum funcionário deste REP foi recebido."));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
        // Clock 2 still linked CARLA under 12.
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario FROM vinculorepfuncionario WHERE codrep = 2"),
                 QStringList({"2|12"}));
    }

    // An employee the clock cannot hold is named with the reason and left out; the others are
    // sent.
    void recusadosAntesDeEnviar_data()
    {
        QTest::addColumn<int>("relogio");
        QTest::addColumn<bool>("p671");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("motivo");
        // 3000000000 is above 2147483647, the upper limit the message quotes.
        QTest::newRow("cartao alem de 32 bits no rwtech")
            << 2 << false << "rfid = '3000000000'" << "o cartão 3000000000 não cabe no relógio (de 0 a 2147483647)";
        QTest::newRow("pis que o rwtech nao guarda")
            << 2 << false << "pis = '4445556667X'" << "O PIS do funcionário RUIM (PIS 4445556667X) não é válido";
        QTest::newRow("sem cpf no controlid 671") << 1 << true << "cpf = NULL" << "sem CPF cadastrado";
        QTest::newRow("sem pis no controlid") << 1 << false << "pis = ''" << "sem PIS cadastrado";
    }
    void recusadosAntesDeEnviar()
    {
        QFETCH(int, relogio);
        QFETCH(bool, p671);
        QFETCH(QString, ajuste);
        QFETCH(QString, motivo);
        if (p671)
            usar671();
        // RUIM (13) is acceptable to every clock until ajuste changes one column; ajuste is
        // spliced into the SET clause as written.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, rfid, demitido) VALUES "
                     "(13, 'RUIM', '44455566677', '444.555.666-77', '5', false)");
        m_banco.exec("UPDATE repfuncionario SET " + ajuste + " WHERE codrepfuncionario = 13");
        PromptRecorder prompts;
        escolherEEnviar(relogio, {"BRUNO", "RUIM"}, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        const QString descricao = relogio == 1 ? "A CONTROLID" : "B RWTECH";
        QVERIFY2(t[1].startsWith(QStringLiteral("REP \"%1\": 1 funcionário(s) não enviado(s), que o relógio não pode "
                                                "guardar:\r\nRUIM (código 13): %2").arg(descricao, motivo)),
                 qPrintable(t[1]));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 funcionário(s) sincronizado(s). Veja as mensagens "
                                      "anteriores."));
        QStringList nomes;
        if (relogio == 1)
            for (const QJsonObject &u : m_cid->Usuarios())
                nomes << u.value("name").toString();
        else
            for (const auto &u : m_rw->usuarios())
                nomes << u.nome;
        // In every row only BRUNO reaches the clock.
        QCOMPARE(nomes, QStringList({"BRUNO"}));
    }

    // A clock that fills up: how many went, and every one that did not, with why; the templates
    // of those that went are sent.
    void relogioCheio()
    {
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, demitido) VALUES "
                     "(13, 'DANI', '55566677788', false), (14, 'EVA', '66677788899', false)");
        SimuladorRWTech::Falhas f;
        // Clock 2 accepts two users: ANA and BRUNO fit, and DANI and EVA are refused.
        f.capacidadeUsuarios = 2;
        m_rw->definirFalhas(f);
        PromptRecorder prompts;
        escolherEEnviar(2, {"ANA", "BRUNO", "DANI", "EVA"}, prompts);
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                              "REP \"B RWTECH\": 2 de 4 funcionário(s) enviado(s); não foram gravados pelo relógio:\r\n"
                              "DANI (PIS 55566677788): Espaço insuficiente!\r\nEVA (PIS 66677788899): Espaço insuficiente!",
                              "Sincronização não concluída: 2 funcionário(s) sincronizado(s). Veja as mensagens "
                              "anteriores."}));
        const QList<SimuladorRWTech::Usuario> rw = m_rw->usuarios();
        QCOMPARE(rw.size(), 2);
        QCOMPARE(rw[0].nome, QStringLiteral("ANA"));
        // ANA, the first to go, received her one 'RWTECH' template.
        QCOMPARE(rw[0].digitais.size(), 1);
    }

    // A receive cut short says which clock and which step failed and how much was stored; what
    // was read stays.
    void recebimentoInterrompido_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("funcionarios");
        QTest::addColumn<int>("digitais");
        // After two templates clock 2 falls silent on the third, TERCEIRO's: three employees and
        // two templates are kept.
        QTest::newRow("relogio cala nas digitais")
            << "digitais"
            << "REP \"B RWTECH\": a leitura das digitais falhou: TERCEIRO (PIS 033333333333): Comunicação não "
               "estabelecida!\r\nForam gravados 3 funcionário(s) e 2 digital(is) lida(s) antes da falha."
            << 3 << 2;
        // A different key on the simulator makes the user read itself fail, so nothing is stored.
        QTest::newRow("outra chave") << "chave" << "REP \"B RWTECH\": a leitura dos funcionários falhou: " << 0 << 0;
        QTest::newRow("lista cortada no meio de um pacote")
            << "cortada" << "REP \"B RWTECH\": a leitura dos funcionários falhou: A resposta do relógio 127.0.0.1:" << 0 << 0;
    }
    void recebimentoInterrompido()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        QFETCH(int, funcionarios);
        QFETCH(int, digitais);
        QList<SimuladorRWTech::Usuario> usuarios;
        for (const char *nome : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"}) {
            SimuladorRWTech::Usuario u;
            u.nome = nome;
            u.codigo = 50 + usuarios.size();
            // Built before each append, so size is 0, 1, 2: codes 50 to 52, PIS "011111111111" to
            // "033333333333", templates of 0x11, 0x22 and 0x33.
            u.pis = QString(12, QChar(char16_t(u'1' + usuarios.size()))).replace(0, 1, u'0');
            u.senha = "000000";
            u.digitais = {QByteArray(800, char(0x11 * (usuarios.size() + 1)))};
            usuarios << u;
        }
        m_rw->definirUsuarios(usuarios);
        SimuladorRWTech::Falhas f;
        if (caso == "chave")
            m_rw->definirChave("0F0E0D0C0B0A09080706050403020100");
        else if (caso == "digitais")
            f.digitaisAteCalar = 2;
        else
            f.cortarPacoteUsuario = 2;
        m_rw->definirFalhas(f);
        // Shortens clock 2's read timeout so the silent cases finish quickly.
        CriarDM()->TavinorREP1.REPRwTech.TimeoutLeitura = 300;
        PromptRecorder prompts;
        receber(2, prompts);
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 3);
        QVERIFY2(t[1].startsWith(mensagem), qPrintable(t[1]));
        // a reply cut short says so, and which clock gave it
        if (caso == "cortada")
            QCOMPARE(t[1].mid(mensagem.size()),
                     QStringLiteral("%1 veio cortada: o relógio fechou a conexão antes de enviá-la inteira.\r\nNenhum "
                                    "funcionário deste REP foi recebido.")
                         .arg(m_rw->porta()));
        QCOMPARE(t[2], QStringLiteral("Sincronização não concluída: 1 REP com falha. Veja as mensagens anteriores."));
        // funcionarios and digitais are what each row expects stored before the failure.
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario WHERE codrepfuncionario > 12").toInt(), funcionarios);
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repbiometriafuncionario WHERE codrepfuncionario > 12").toInt(),
                 digitais);
    }

    // Sent to an RWTech clock and received back, the register stays as it was: the clock's
    // names without accents, its administrator flag it is never told, its password of zeros,
    // its card as a number and its templates in lower case are the same values.
    void rwtechIdaEVolta()
    {
        // JOSÉ has card '000123', admin true and a null password; MARÍLIA password '1234'; TERÊSA
        // card '42', admin true and an empty password.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, rfid, administrador, senha, demitido) VALUES "
                     "(13, 'JOSÉ DA CONCEIÇÃO', '55566677788', '000123', true, NULL, false), "
                     "(14, 'MARÍLIA', '66677788899', '', false, '1234', false), "
                     "(15, 'TERÊSA', '77788899900', '42', true, '', false)");
        const QString codigos = QStringLiteral("10, 13, 14, 15");
        // Taken before the send and covering ANA too, with every employee's templates.
        const QStringList antes = cadastro(codigos);
        PromptRecorder prompts;
        escolherEEnviar(2, {"ANA", "JOSÉ DA CONCEIÇÃO", "MARÍLIA", "TERÊSA"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 4 funcionário(s) sincronizado(s)."));
        // Clock 2 holds the name without accents, yet the receive must not write it back over the
        // register's.
        QCOMPARE(m_rw->usuarios().at(1).nome, QStringLiteral("JOSE DA CONCEICAO"));
        prompts.limpar();
        receber(2, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(cadastro(codigos), antes);
    }

    // Sent to a Control iD clock and received back, registrations and documents the clock keeps
    // as numbers come back as the register's own text.
    void controlidIdaEVolta_data()
    {
        QTest::addColumn<bool>("p671");
        QTest::newRow("1510") << false;
        QTest::newRow("671") << true;
    }
    void controlidIdaEVolta()
    {
        QFETCH(bool, p671);
        if (p671)
            usar671();
        // Registrations with leading zeros, letters, spaces, 17 digits and 9223372036854775807,
        // plus a card with leading zeros, all expected back as the same text.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, matricula, rfid, demitido) VALUES "
                     "(13, 'DAVI', '01234567890', '012.345.678-90', '000123', '000777', false), "
                     "(14, 'EDU', '23456789012', '111.444.777-35', 'A-17', '', false), "
                     "(15, 'FABIO', '34567890123', '222.333.444-05', ' 42 ', '', false), "
                     "(16, 'GIL', '45678901234', '390.533.447-05', '12345678901234567', '', false), "
                     "(17, 'HUGO', '56789012345', '529.982.247-25', '9223372036854775807', '', false)");
        const QString codigos = QStringLiteral("13, 14, 15, 16, 17");
        const QStringList antes = cadastro(codigos);
        PromptRecorder prompts;
        escolherEEnviar(1, {"DAVI", "EDU", "FABIO", "GIL", "HUGO"}, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída com Sucesso! 5 funcionário(s) sincronizado(s)."));
        prompts.limpar();
        receber(1, prompts);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(cadastro(codigos), antes);
        // 8 is init's three plus these five, so the receive created no duplicate.
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionario").toInt(), 8);
    }

    void registrado()
    {
        // RegistrarFuncionarios is expected to register both actions.
        RegistrarFuncionarios();
        QVERIFY(Acoes::Registrada(Acoes::EnviarFuncionarios));
        QVERIFY(Acoes::Registrada(Acoes::ReceberFuncionarios));
    }

};

// QTEST_MAIN runs the slots in declaration order, with init and cleanup around each test function
// and each data row.
QTEST_MAIN(TstComunicacaoFuncionarios)
#include "tst_comunicacaofuncionarios.moc"
