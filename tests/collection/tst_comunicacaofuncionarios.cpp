#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/comunicacaofuncionarios.h"
#include "collection/selecionafuncionario.h"
#include "collection/selecionarep.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "controlid/simuladorcontrolid.h"
#include "core/base/errorlog.h"
#include "core/dados/dataset.h"
#include "roteirojanelas.h"
#include "shell/acoes/acoes.h"
#include "rwtech/simuladorrwtech.h"
#include "shell/framework/dbgridc.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace cFuncoesModuloREP_Comunicacao;

namespace {

const QString kChave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
const QString kDigitalRW = QString(1600, u'A');


// The pick window ticks the employees of these names with the Space key and confirms.
std::function<void(TFSelecionaFuncionario *)> Escolher(QStringList nomes)
{
    return [nomes](TFSelecionaFuncionario *j) {
        QVERIFY(j);
        DataSet *ds = j->DGListaCampo->dataSet();
        for (const QString &n : nomes) {
            j->edtPesquisa->setText(n.left(3).toLower());
            QCOMPARE(ds->value("nome").toString(), n);
            QTest::keyClick(j->DGListaCampo, Qt::Key_Space);
        }
        j->BtnConfirmar->click();
    };
}

} // namespace

// Employees sent to and received from both loopback clocks, on the program's schema.
class TstComunicacaoFuncionarios : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    std::unique_ptr<SimuladorControlID> m_cid;
    std::unique_ptr<SimuladorRWTech> m_rw;
    quint16 m_portaFechada = 0;

    QStringList linhas(const QString &sql) { return LinhasTeste(m_banco.db(), sql); }
    QStringList retrato()
    {
        return linhas("SELECT codrepfuncionario, nome, pis, cpf, matricula, barras, rfid, administrador, senha, demitido, "
                      "datademissao, codrephorario, codrepparametros, md5(foto) FROM repfuncionario ORDER BY 1")
               + linhas("SELECT codrep, codrepfuncionario, codigonorep, senha FROM vinculorepfuncionario ORDER BY 1, 2, 3")
               + linhas("SELECT codrepfuncionario, md5(digital), modelo FROM repbiometriafuncionario ORDER BY 1, 2");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        QTcpServer fechado;
        QVERIFY(fechado.listen(QHostAddress::LocalHost));
        m_portaFechada = fechado.serverPort();
    }

    void init()
    {
        m_banco.exec("DELETE FROM repbiometriafuncionario; DELETE FROM vinculorepfuncionario; "
                     "DELETE FROM repfuncionariohorariovigencia; DELETE FROM repfuncionario; DELETE FROM rep");
        // A Portaria 1510 Control iD clock is reached over HTTPS.
        SimuladorControlID::Opcoes https;
        https.https = true;
        m_cid = std::make_unique<SimuladorControlID>(https);
        QVERIFY(m_cid->Iniciar());
        m_cid->DefinirLogin("admin", "s3nha");
        m_rw = std::make_unique<SimuladorRWTech>();
        m_rw->definirChave(kChave);
        QVERIFY(m_rw->iniciar() > 0);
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
        m_banco.exec("SELECT setval('repfuncionario_codrepfuncionario_seq', 100)");
        m_banco.exec("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                     "VALUES (1, 11, 77, '1234')");
        m_banco.exec(QStringLiteral("INSERT INTO repbiometriafuncionario (codrepfuncionario, digital, modelo) VALUES "
                                    "(10, 'T-IMPORTADA', ''), (10, '%1', 'RWTECH'), (10, 'T-ENROLADA', 'CONTROLID')")
                         .arg(kDigitalRW));
        DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        QFile::remove(ArquivoLogErro());
    }
    void cleanup()
    {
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
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados dos Funcionários para os REP Selecionados?",
                                                "Sincronização Concluída com Sucesso! 4 funcionário(s) sincronizado(s)."}));
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario, codigonorep, senha FROM vinculorepfuncionario ORDER BY 1, 2"),
                 QStringList({"1|10|10|", "1|11|77|1234", "2|10|10|", "2|11|11|"}));
        // The key sequence follows the rows inserted by the statement.
        QVERIFY(m_banco.scalar("SELECT last_value FROM vinculorepfuncionario_codvinculorepfuncionario_seq").toInt()
                >= m_banco.scalar("SELECT max(codvinculorepfuncionario) FROM vinculorepfuncionario").toInt());

        const QList<QJsonObject> cid = m_cid->Usuarios();
        QCOMPARE(cid.size(), 2);
        const QJsonObject ana = cid[0].value("code").toInteger() == 10 ? cid[0] : cid[1];
        const QJsonObject bruno = cid[0].value("code").toInteger() == 77 ? cid[0] : cid[1];
        QCOMPARE(ana.value("pis").toInteger(), 12345678901);
        QCOMPARE(ana.value("registration").toInteger(), 0);
        QCOMPARE(ana.value("rfid").toInteger(), 0);
        QCOMPARE(ana.value("bars").toString(), QStringLiteral("B10"));
        QCOMPARE(ana.value("templates").toArray(), QJsonArray({"T-IMPORTADA"}));
        QCOMPARE(bruno.value("password").toString(), QStringLiteral("1234"));
        QCOMPARE(bruno.value("rfid").toInteger(), 123);
        QCOMPARE(bruno.value("admin").toBool(), true);
        QCOMPARE(m_cid->Foto(10), QByteArray::fromHex("0102030405"));
        QVERIFY(m_cid->Foto(77).isEmpty());

        const QList<SimuladorRWTech::Usuario> rw = m_rw->usuarios();
        QCOMPARE(rw.size(), 2);
        for (const auto &u : rw) {
            if (u.codigo == 10) {
                QCOMPARE(u.digitais.size(), 1);
                QCOMPARE(u.digitais[0], QByteArray::fromHex(kDigitalRW.toLatin1()));
            } else {
                QCOMPARE(u.codigo, 11);
                QCOMPARE(u.rfid, 123);
            }
        }
        // Sent again: no new link, the codes and passwords kept.
        prompts.limpar();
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
        m_banco.exec(QStringLiteral("UPDATE rep SET porta = '%1' WHERE codrep = 1").arg(m_portaFechada));
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
        roteiro.depois<TFSelecionaFuncionario>([](TFSelecionaFuncionario *j) {
            // Nothing ticked: the highlighted employee is the pick.
            QVERIFY(j);
            j->DGListaCampo->dataSet()->first();
            j->BtnConfirmar->click();
        });
        EnviarFuncionarios();
        const QStringList t = prompts.textos();
        QCOMPARE(t.size(), 4);
        QVERIFY2(t[1].startsWith("Erro ao comunicar com REP A CONTROLID: "), qPrintable(t[1]));
        QVERIFY2(t[2].startsWith("Falha ao comunicar com o relógio \"A CONTROLID\": \r\n"), qPrintable(t[2]));
        QCOMPARE(t[3], QStringLiteral("Sincronização Concluída com Sucesso! 1 funcionário(s) sincronizado(s)."));
        QCOMPARE(m_rw->usuarios().size(), 1);
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario FROM vinculorepfuncionario ORDER BY 1, 2"),
                 QStringList({"1|10", "1|11", "2|10"}));
    }

    void nadaEscolhido()
    {
        PromptRecorder prompts;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1}));
        roteiro.depois<TFSelecionaFuncionario>([](TFSelecionaFuncionario *j) { j->BtnSairClick(); });
        EnviarFuncionarios();
        QCOMPARE(prompts.textos(), QStringList({"Nenhum funcionário foi selecionado para envio."}));
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM vinculorepfuncionario").toInt(), 1);
    }

    // Which employee a clock user is.
    void ordemDaBusca_data()
    {
        QTest::addColumn<bool>("controlid");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("esperado");
        QTest::newRow("cpf: ativo antes, depois menor codigo") << true << "" << "22233344405" << 0LL << "X" << 21;
        QTest::newRow("cpf no pis") << true << "" << "55566677788" << 0LL << "X" << 23;
        QTest::newRow("pis de 12 com zero") << false << "055566677788" << "" << 0LL << "X" << 23;
        QTest::newRow("pis guardado com zero nao confere") << false << "44455566677" << "" << 0LL << "X" << 0;
        QTest::newRow("codigo no relogio") << true << "" << "" << 5LL << "ZÉ" << 22;
        QTest::newRow("nome sem documento, acentos") << true << "" << "" << 0LL << "  zé  " << 24;
        QTest::newRow("documento sem par nao busca nome") << true << "99988877766" << "" << 0LL << "ZÉ" << 0;
    }
    void ordemDaBusca()
    {
        QFETCH(bool, controlid);
        QFETCH(QString, pis);
        QFETCH(QString, cpf);
        QFETCH(qint64, codigo);
        QFETCH(QString, nome);
        QFETCH(int, esperado);
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, demitido, datademissao) VALUES "
                     "(20, 'VELHO', '', '222.333.444-05', true, '2020-01-01'), (21, 'NOVO', '', '222.333.444-05', false, NULL), "
                     "(22, 'OUTRO', '', '', false, NULL), (23, 'PIS', '55566677788', '', false, NULL), "
                     "(24, 'ZÉ', '044455566677', '', false, NULL), (25, 'ZÉ', '', '', false, NULL), "
                     "(26, 'NOVA', '', '22233344405', false, NULL)");
        m_banco.exec("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) VALUES (1, 22, 5)");
        TUsuarioRecebido u;
        u.ControlID = controlid;
        u.pis = pis;
        u.CPF = cpf;
        u.name = nome;
        QCOMPARE(LocalizarFuncionario(m_banco.db(), 1, Identificadores(u), codigo), esperado);
    }

    // Both clocks received into the register: the copy rules, readmission, defaults, links,
    // templates and the photo; a second receive changes nothing.
    void receberDosDois()
    {
        m_banco.exec("INSERT INTO rephorario (codrephorario, identificacao) VALUES (7, 'H7'), (8, 'H8')");
        m_banco.exec("INSERT INTO repparametros (codrepparametros, descricao) VALUES (4, 'P4')");
        m_cid->AdicionarUsuario({{"code", 10}, {"name", "ANA"}, {"pis", 12345678901LL}, {"registration", 0}, {"rfid", 0},
                                 {"bars", ""}, {"password", ""}, {"admin", true}, {"templates", QJsonArray({"T-NOVA", "T-IMPORTADA"})}});
        m_cid->AdicionarUsuario({{"code", 30}, {"name", "NOVO DO 671"}, {"cpf", 39053344705LL}, {"registration", 555},
                                 {"rfid", 9}, {"bars", ""}, {"password", "42"}, {"admin", false}});
        m_cid->DefinirFoto(10, QByteArray("FOTO-NOVA"));
        SimuladorRWTech::Usuario carla;
        carla.nome = "CARLA";
        carla.pis = "012312312312";
        carla.codigo = 12;
        carla.senha = "000000";
        SimuladorRWTech::Usuario bruno;
        bruno.nome = "BRUNO";
        bruno.pis = "098765432100";
        bruno.codigo = 40;
        m_rw->definirUsuarios({carla, bruno});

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
        const int novo = m_banco.scalar("SELECT codrepfuncionario FROM repfuncionario WHERE nome = 'NOVO DO 671'").toInt();
        QVERIFY(novo > 12);
        QCOMPARE(linhas("SELECT nome, pis, cpf, matricula, rfid, administrador, senha, codrephorario, codrepparametros "
                        "FROM repfuncionario WHERE codrepfuncionario IN (10, " + QString::number(novo) + ") ORDER BY 1"),
                 QStringList({"ANA|12345678901|||abc|true||7|4", "NOVO DO 671|-|39053344705|555|9|false|42|7|4"}));
        // Readmitted; BRUNO's CPF stays although his PIS (11 digits) could be one.
        QCOMPARE(linhas("SELECT demitido, datademissao FROM repfuncionario WHERE codrepfuncionario = 12"),
                 QStringList({"false|-"}));
        QCOMPARE(m_banco.scalar("SELECT cpf FROM repfuncionario WHERE codrepfuncionario = 11").toString(),
                 QStringLiteral("111.444.777-35"));
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario, codigonorep, coalesce(senha, '-') FROM vinculorepfuncionario "
                        "ORDER BY 1, 2"),
                 QStringList({"1|10|10|-", "1|11|77|1234", QStringLiteral("1|%1|30|-").arg(novo), "2|11|40|-", "2|12|12|-"}));
        QCOMPARE(linhas("SELECT digital, modelo FROM repbiometriafuncionario WHERE codrepfuncionario = 10 "
                        "AND digital LIKE 'T-%' ORDER BY 1"),
                 QStringList({"T-ENROLADA|CONTROLID", "T-IMPORTADA|", "T-NOVA|"}));
        QCOMPARE(m_banco.scalar("SELECT foto FROM repfuncionario WHERE codrepfuncionario = 10").toByteArray(),
                 QByteArray("FOTO-NOVA"));

        const QStringList antes = retrato();
        receber();
        QCOMPARE(retrato(), antes);
    }

    // A user whose merge fails half-way (its code does not fit the link, after the employee
    // row was written) leaves nothing of itself, ends the run with the logged error, and what
    // was merged before stays.
    void falhaNoMeioDoUsuario()
    {
        m_cid->AdicionarUsuario({{"code", 31}, {"name", "PRIMEIRO"}, {"pis", 11122233344LL}});
        m_cid->AdicionarUsuario({{"code", 5000000000LL}, {"name", "GRANDE"}, {"pis", 22233344455LL}});
        m_cid->AdicionarUsuario({{"code", 33}, {"name", "DEPOIS"}, {"pis", 33344455566LL}});
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1}));
        ReceberFuncionarios();
        // The clock lists its users in code order: the two small codes were merged before.
        QCOMPARE(linhas("SELECT nome FROM repfuncionario WHERE codrepfuncionario > 12 ORDER BY 1"),
                 QStringList({"DEPOIS", "PRIMEIRO"}));
        QCOMPARE(m_banco.scalar("SELECT count(*) FROM repfuncionariohorariovigencia v WHERE NOT EXISTS "
                                "(SELECT 1 FROM repfuncionario f WHERE f.codrepfuncionario = v.codrepfuncionario)").toInt(), 0);
        QVERIFY2(prompts.ultimo().contains("Erro ao vincular o funcionário ao REP"), qPrintable(prompts.ultimo()));
        QVERIFY(!prompts.textos().contains("Sincronização Concluída"));
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("ReceberFuncionarios"));
    }

    void registrado()
    {
        RegistrarFuncionarios();
        QVERIFY(Acoes::Registrada(Acoes::EnviarFuncionarios));
        QVERIFY(Acoes::Registrada(Acoes::ReceberFuncionarios));
    }
};

QTEST_MAIN(TstComunicacaoFuncionarios)
#include "tst_comunicacaofuncionarios.moc"
