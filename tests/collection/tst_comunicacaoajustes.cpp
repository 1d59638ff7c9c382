/*
 * Drives the module's clock routines end to end against two clock simulators and a test database.
 * The tests check what each simulated clock ends up holding, the exact prompt texts recorded and
 * the error-log blocks written. Each test gets fresh simulators and a fresh module object in init,
 * with four clocks registered on the simulators' live ports; cleanup releases the module before
 * stopping the simulators. Dialogs are answered by RoteiroJanelas scripts queued per dialog type,
 * and yes/no questions by a PromptRecorder. Pure helpers build register rows and raw employer
 * records, so the comparison and fill rules are also checked without any clock.
 */
#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/comunicacaoajustes.h"
#include "collection/periodohorarioverao.h"
#include "collection/selecionaqtdpapel.h"
#include "collection/selecionarep.h"
#include "common/portafechada.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "controlid/simuladorcontrolid.h"
#include "core/base/errorlog.h"
#include "core/dados/dataset.h"
#include "devices/rwtech/reprwtech.h"
#include "roteirojanelas.h"
#include "shell/acoes/acoes.h"
#include "rwtech/simuladorrwtech.h"
#include "shell/framework/dbgridc.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTemporaryDir>
#include <QtTest>

using namespace cFuncoesModuloREP_Comunicacao;

namespace {

// Hex key stored in clock 2's register row and given to the m_rw simulator in init. rwtechIlegivel
// gives the simulator a different key, so the two no longer agree.
const QString kChave = QStringLiteral("000102030405060708090A0B0C0D0E0F");

// Builds a one-row register record with five string fields in the order razaosocial, logradouro,
// cnpjcpf, cpfresponsavel, cei, which is the record EmpregadorConfere and PreencherEmpregador are
// given here. The parameters follow the same order, so the data tables' five-item "emitente" lists
// map straight onto the arguments.
QSqlRecord Emitente(const QString &razao, const QString &logradouro, const QString &cnpj, const QString &cpf,
                    const QString &cei)
{
    QSqlRecord r;
    const QList<QPair<QString, QString>> campos = {
        {"razaosocial", razao}, {"logradouro", logradouro}, {"cnpjcpf", cnpj}, {"cpfresponsavel", cpf}, {"cei", cei}};
    for (const auto &c : campos) {
        QSqlField f(c.first, QMetaType(QMetaType::QString));
        f.setValue(c.second);
        r.append(f);
    }
    return r;
}


// The 268-byte employer record of an RWTech clock: document type (1 CNPJ, 2 CPF) and number,
// CEI, name, address and the responsible CPF.
QByteArray RegistroEmpregadorRW(quint8 tipo, quint64 numero, const QByteArray &nome, const QByteArray &endereco)
{
    // Layout by offset: byte 0 kind, 1–6 number, 7–11 zeros, 12–161 name, 162–261 address, 262–267
    // zeros; 1+6+5+150+100+6 = 268. The tests read the name with mid(12, n) and the kind plus
    // number with left(7).
    QByteArray r(1, char(tipo));
    // The number is written big-endian in 6 bytes, most significant first. For example, 3905334470
    // is 0xE8C6ACC6, which gives 00 00 E8 C6 AC C6. Bits at or above 2^48 are dropped by the
    // shift-and-mask.
    for (int i = 5; i >= 0; --i)
        r.append(char((numero >> (8 * i)) & 0xFF));
    r.append(QByteArray(5, '\0'));
    // leftJustified pads with zeros but does not cut. The 268-byte size therefore holds only for a
    // name of at most 150 bytes and an address of at most 100; the tests pass short ASCII texts or
    // empty ones.
    r.append(nome.leftJustified(150, '\0'));
    r.append(endereco.leftJustified(100, '\0'));
    r.append(QByteArray(6, '\0'));
    return r;
}

// Counts the error-log blocks written for one routine by counting its exact "Função" header line.
// The trailing CRLF keeps a routine name from matching a longer name that starts with it. init
// deletes the log file, so a count covers only the running test, and a missing log counts as 0.
int BlocosNoLog(const QString &rotina)
{
    QFile f(ArquivoLogErro());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(f.readAll()).count(QStringLiteral("Função      : ") + rotina + QStringLiteral("\r\n"));
}

} // namespace

// The settings and employer routines of the communication module against both simulators:
// what each clock receives, the questions and messages, and where a failure stops the run.
class TstComunicacaoAjustes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Test database shared by all test functions. Employer rows changed by a test are put back by
    // that test's Restaurar guard, because later tests compare against the original register row.
    BancoProgramaTeste m_banco;
    // Recreated in init, so each test starts with fresh clock state and an empty request history
    // for pedidos to count.
    std::unique_ptr<SimuladorControlID> m_cid;
    // Serves clock 2. Its key must equal the chave column of that row (kChave) for its answers to
    // be read.
    std::unique_ptr<SimuladorRWTech> m_rw;
    // Supplies a port number, checked > 0 in initTestCase, that apontarFechado writes into a
    // clock's row. The tests expect that clock to fail to answer.
    PortaFechada m_fechada;

    // Clocks: 1 "A CONTROLID" and 3 "C CONTROLID" (Portaria 671: plain HTTP on any port), 2 "B RWTECH", 4 "D SEM MARCA".
    void cadastrarRelogios()
    {
        // Deleting first means each test starts from exactly these four rows, written with the
        // ports of the simulators started just before.
        m_banco.exec("DELETE FROM rep");
        // Rows 1 and 3 both point at the one m_cid simulator, with the credentials set by
        // DefinirLogin in init, so anything either clock receives lands in the same simulated
        // state. Row 2 carries the hex key and a masked responsible CPF. Row 4 has brand OUTRA and
        // port 1.
        m_banco.exec(QStringLiteral(
                         "INSERT INTO rep (codrep, descricao, ativo, marca, portaria, enderecoip, porta, usuario, senha, chave, "
                         "cpfresponsavel) VALUES "
                         "(1, 'A CONTROLID', true, 'CONTROLID', '671', '127.0.0.1', '%1', 'admin', 's3nha', '', ''), "
                         "(2, 'B RWTECH', true, 'RWTECH', '1510', '127.0.0.1', '%2', '', '', '%3', '123.456.789-09'), "
                         "(3, 'C CONTROLID', true, 'CONTROLID', '671', '127.0.0.1', '%1', 'admin', 's3nha', '', ''), "
                         "(4, 'D SEM MARCA', true, 'OUTRA', '1510', '127.0.0.1', '1', '', '', '', '')")
                         .arg(m_cid->Porta())
                         .arg(m_rw->porta())
                         .arg(kChave));
    }
    // Redirects one clock to the closed port before a routine runs, so that clock's connection is
    // the one that fails.
    void apontarFechado(int codrep)
    {
        m_banco.exec(QStringLiteral("UPDATE rep SET porta = '%1' WHERE codrep = %2").arg(m_fechada.porta()).arg(codrep));
    }
    // The RWTech clock's answers cannot be read: another key than its register's, or none.
    void rwtechIlegivel(bool outraChave)
    {
        // true gives the simulator a key other than the register's kChave; false makes the
        // simulator stop answering.
        if (outraChave) {
            m_rw->definirChave(QStringLiteral("0F0E0D0C0B0A09080706050403020100"));
        } else {
            SimuladorRWTech::Falhas f;
            f.silencio = true;
            m_rw->definirFalhas(f);
        }
        // Sets the module object's read timeout to 300 after init has installed it, so each
        // unreadable answer ends the wait sooner.
        CriarDM()->TavinorREP1.REPRwTech.TimeoutLeitura = 300;
    }
    int pedidos(const QString &rota) const
    {
        // Number of requests the m_cid simulator has logged on one route since init; clocks 1 and
        // 3 both add to it.
        return int(m_cid->Rotas().count(rota));
    }

private slots:
    void initTestCase()
    {
        // The temporary home must exist before PRONTIVEX_HOME is exported and the database is
        // prepared, so the program runs with this throwaway directory as its home during the
        // tests.
        QVERIFY(m_home.isValid());
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        // Inserts one user row. Without a reachable test database every test is skipped rather
        // than failed.
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        // Inserts the single employer row that most tests compare against: name, street and masked
        // CNPJ, with an empty responsible CPF and CEI. City and tax regime take the smallest
        // existing codes, so the insert does not depend on particular rows in those tables.
        m_banco.exec("INSERT INTO emitente (razaosocial, logradouro, numero, bairro, cep, codcidade, codregime, cnpjcpf, "
                     "cpfresponsavel, cei) SELECT 'PADARIA PAO QUENTE LTDA', 'RUA DAS FLORES', '120', 'CENTRO', "
                     "'78000-000', min(codcidade), (SELECT min(codregime) FROM regimetributario), '12.345.678/0001-95', "
                     "'', '' FROM cidade");
        QVERIFY(m_fechada.porta() > 0);
    }

    void init()
    {
        // The simulators start before cadastrarRelogios because the rows are written with their
        // live ports. A QVERIFY stops the test if a server cannot start.
        m_cid = std::make_unique<SimuladorControlID>();
        QVERIFY(m_cid->Iniciar());
        m_cid->DefinirLogin("admin", "s3nha");
        m_rw = std::make_unique<SimuladorRWTech>();
        m_rw->definirChave(kChave);
        QVERIFY(m_rw->iniciar() > 0);
        cadastrarRelogios();
        // The module object is installed after the rows exist; cleanup releases it before the
        // simulators stop.
        DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        // Removing the log makes BlocosNoLog count only what this test writes.
        QFile::remove(ArquivoLogErro());
    }
    void cleanup()
    {
        // Releases the module first, then stops the servers it talked to.
        LiberarDM();
        m_rw->parar();
        m_cid->Parar();
    }

    // Every ticked clock of both brands gets the computer's time; no closing message.
    void ajustarHorario()
    {
        // The clock starts at a fixed past moment, so the range check below fails if the routine
        // does not reach it.
        m_cid->DefinirDataHora(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        PromptRecorder prompts;
        // padrao true answers Yes to every question, while prompts records each text shown.
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        // Clock 4 is ticked as well; with only one alert expected, it adds no message.
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2, 4}));
        // the clocks get a moment within the call (to the second)
        const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1000);
        AjustarHorario();
        const QDateTime depois = QDateTime::currentDateTime();
        // An empty script shows that the selection dialog was actually opened and handled.
        QVERIFY(roteiro.passos.isEmpty());
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY(prompts.ultimo().startsWith("Deseja Enviar o Horário "));
        QVERIFY(prompts.ultimo().endsWith(" Para os REP Selecionados?"));
        // The set-up sets the Control iD clock once, the routine again.
        QCOMPARE(pedidos("set_system_date_time"), 2);
        // The m_cid clock's time and the m_rw clock's stored time must both fall inside [antes,
        // depois].
        for (const QDateTime &relogio : {m_cid->DataHora(), m_rw->ajustes().relogio})
            QVERIFY2(relogio >= antes && relogio <= depois, qPrintable(relogio.toString(Qt::ISODate)));
    }

    // The clock selection as its user works it: a click on a clock's tick ticks that clock only,
    // a click on the empty area below the list ticks nothing, and Enter confirms.
    void selecaoPeloMouseEEnter()
    {
        m_cid->DefinirDataHora(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        PromptRecorder prompts;
        prompts.padrao = true;
        QList<int> marcados;
        bool confirmada = false;
        RoteiroJanelas roteiro;
        // The callback runs while the dialog is shown. Activating the window lets the simulated
        // mouse and key events reach the grid.
        roteiro.depois<TFSelecionaREP>([&](TFSelecionaREP *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            TDBGridC *g = j->DBGridC1;
            DataSet *ds = g->dataSet();
            // Returns the centre of a row's first-column cell, where the click lands to toggle
            // that row's tick.
            const auto tique = [&](int linha) { return g->visualRect(g->model()->index(linha, 0)).center(); };
            for (int linha : {0, 1}) // "A CONTROLID", "B RWTECH"
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, tique(linha));
            // A point 20 pixels under the last row's cell, at the tick column's x. The QVERIFY
            // confirms no row is there, so the click tests the empty area.
            const QPoint abaixo(tique(0).x(), g->visualRect(g->model()->index(ds->recordCount() - 1, 0)).bottom() + 20);
            QVERIFY(!g->indexAt(abaixo).isValid());
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, abaixo);
            // Reads the marcador column of every dataset row after the clicks. The loop counts
            // from 1 while valueAt takes 0-based indexes, hence i - 1.
            for (int i = 1; i <= ds->recordCount(); ++i)
                if (ds->valueAt(i - 1, ds->fieldIndex(QStringLiteral("marcador"))).toBool())
                    marcados << ds->valueAt(i - 1, ds->fieldIndex(QStringLiteral("codrep"))).toInt();
            // Enter on the grid must close the dialog as accepted. confirmada is captured here,
            // while the dialog object is still available to the callback.
            QTest::keyClick(g, Qt::Key_Return);
            confirmada = !j->isVisible() && j->result() == QDialog::Accepted;
        });
        AjustarHorario();
        QVERIFY(roteiro.passos.isEmpty());
        // Exactly two ticks come from the two row clicks (codrep 1 and 2), and none from the
        // empty-area click.
        QCOMPARE(marcados, QList<int>({1, 2}));
        QVERIFY(confirmada);
        // Two requests, as in ajustarHorario: the set-up call plus the routine's call for clock 1.
        QCOMPARE(pedidos("set_system_date_time"), 2);
        QVERIFY(m_rw->ajustes().relogio.isValid());
    }

    // The period and the quantity asked once, sent to both brands and read back from each.
    void periodoEPapel()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            // The period dialog must open with today in both fields; the new dates are then
            // confirmed.
            roteiro.depois<TFPeriodoHorarioVerao>([](TFPeriodoHorarioVerao *j) {
                QVERIFY(j);
                QCOMPARE(j->edtDTInicial->date(), QDate::currentDate());
                QCOMPARE(j->edtDTFinal->date(), QDate::currentDate());
                j->edtDTInicial->setDate(QDate(2026, 10, 18));
                j->edtDTFinal->setDate(QDate(2027, 2, 21));
                j->BtnConfirmar->click();
            });
            EnviarHorarioVerao();
            QVERIFY(roteiro.passos.isEmpty());
        }
        // Exactly two messages, the question and the closing message, so no per-clock error
        // appears.
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar o Período do Horário de Verão para os REP Selecionados?",
                                                "Sincronização Concluída"}));
        // The m_rw clock holds the period as sent; the m_cid side is checked through the read-back
        // below.
        QCOMPARE(m_rw->ajustes().inicioVerao, QDate(2026, 10, 18));
        QCOMPARE(m_rw->ajustes().fimVerao, QDate(2027, 2, 21));
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            // Receiving needs only the selection script. Each clock's period is shown with \r
            // between lines and dates as dd/MM/yyyy.
            ReceberHorarioVerao();
        }
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber o Período do Horário de Verão dos REP Selecionados?",
                                                "REP: A CONTROLID\rData Inicial: 18/10/2026\rData Final: 21/02/2027",
                                                "REP: B RWTECH\rData Inicial: 18/10/2026\rData Final: 21/02/2027",
                                                "Sincronização Concluída"}));
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            roteiro.depois<TFSelecionaQtdPapel>([](TFSelecionaQtdPapel *j) {
                QVERIFY(j);
                QCOMPARE(j->edtQTDPapel->text(), QStringLiteral("0"));
                j->edtQTDPapel->selectAll();
                // Typing "3a0" over the selected "0" leaves "30": the field rejects the letter.
                QTest::keyClicks(j->edtQTDPapel, "3a0");
                QCOMPARE(j->edtQTDPapel->text(), QStringLiteral("30"));
                // Enter walks to "Confirmar", Enter there confirms.
                QApplication::setActiveWindow(j);
                j->edtQTDPapel->setFocus();
                QTest::keyClick(j->edtQTDPapel, Qt::Key_Return);
                QVERIFY(j->BtnConfirmar->hasFocus());
                QTest::keyClick(j->BtnConfirmar, Qt::Key_Return);
            });
            EnviarQTDPapel();
            QVERIFY(roteiro.passos.isEmpty());
        }
        // Only the m_cid value is checked directly; the m_rw quantity shows up in the read-back.
        QCOMPARE(m_cid->Papel(), 30);
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            ReceberQTDBobina();
        }
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber a Quantidade de Papel dos REP Selecionados?",
                                                "REP: A CONTROLID\rQuantidade de Papel : 30",
                                                "REP: B RWTECH\rQuantidade de Papel : 30", "Sincronização Concluída"}));
        // A successful read-back writes no log block.
        QCOMPARE(BlocosNoLog("ReceberQTDBobina"), 0);
    }

    // No to the question, a cancelled dialog or an empty quantity: nothing reaches a clock.
    void cancelamentos_data()
    {
        // caso picks the path: 0 answers No to the question, 1 cancels the period dialog, 2
        // presses Escape on the quantity dialog, and 3 confirms an empty quantity.
        QTest::addColumn<int>("caso");
        QTest::newRow("nao a pergunta") << 0;
        QTest::newRow("periodo cancelado") << 1;
        QTest::newRow("quantidade cancelada") << 2;
        QTest::newRow("quantidade vazia") << 3;
    }
    void cancelamentos()
    {
        QFETCH(int, caso);
        PromptRecorder prompts;
        // Only case 0 answers No; the other cases get past the question to a dialog.
        prompts.padrao = caso != 0;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
        // Case 1 is the only one that runs EnviarHorarioVerao; cases 0, 2 and 3 run
        // EnviarQTDPapel.
        if (caso == 1)
            roteiro.depois<TFPeriodoHorarioVerao>([](TFPeriodoHorarioVerao *j) { j->BtnCancelar->click(); });
        if (caso >= 2)
            roteiro.depois<TFSelecionaQtdPapel>([caso](TFSelecionaQtdPapel *j) {
                if (caso == 2) {
                    QTest::keyClick(j, Qt::Key_Escape);
                } else {
                    j->edtQTDPapel->clear();
                    j->BtnConfirmar->click();
                }
            });
        // Clears the m_rw request history, so the count below covers only this routine.
        m_rw->limparHistorico();
        if (caso == 1)
            EnviarHorarioVerao();
        else
            EnviarQTDPapel();
        // Only clock 2 is ticked, so zero requests on m_rw means nothing was sent in any case.
        QCOMPARE(m_rw->pedidos().size(), 0);
        QStringList esperado{caso == 1 ? "Deseja Enviar o Período do Horário de Verão para os REP Selecionados?"
                                       : "Deseja Enviar Quantidade de Papel para os REP Selecionados?"};
        // An empty quantity adds a conversion message and one log block under SelecionaQTDPapel.
        // The other cases show only the question and log nothing.
        if (caso == 3)
            esperado << "'' não é um número inteiro válido.";
        QCOMPARE(prompts.textos(), esperado);
        QCOMPARE(BlocosNoLog("SelecionaQTDPapel"), caso == 3 ? 1 : 0);
    }

    // A clock that cannot be reached ends the run there: one log entry, no closing message,
    // the clocks after it untouched.
    void relogioSemResposta_data()
    {
        QTest::addColumn<int>("falha");
        QTest::newRow("controlid primeiro") << 1;
        QTest::newRow("rwtech primeiro") << 2;
    }
    void relogioSemResposta()
    {
        QFETCH(int, falha);
        apontarFechado(falha);
        // The other clock is always served by the other simulator. Failing clock 1 (m_cid) pairs
        // with clock 2 (m_rw), and failing clock 2 pairs with clock 3, which m_cid serves.
        const int outro = falha == 1 ? 2 : 3;
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({falha, outro}));
        roteiro.depois<TFSelecionaQtdPapel>([](TFSelecionaQtdPapel *j) {
            j->edtQTDPapel->setText("77");
            j->BtnConfirmar->click();
        });
        // The failing clock has the lower codrep. The checks below show the other clock received
        // nothing.
        EnviarQTDPapel();
        QCOMPARE(BlocosNoLog("EnviarQTDPapel"), 1);
        QVERIFY(!prompts.textos().contains("Sincronização Concluída"));
        QCOMPARE(prompts.alertas.size(), 2); // the question and the error
        // Neither simulator holds the 77. In case 1 the m_cid clock was the closed one and m_rw
        // was not reached; in case 2 m_rw was closed and clock 3 was not reached.
        QCOMPARE(m_cid->Papel(), 0);
        QCOMPARE(m_rw->ajustes().papelMm, 0u);
    }

    void comparacaoEmpregador_data()
    {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<QStringList>("relogio"); // CPF, CNPJCPF, CEI, Nome, Endereco
        QTest::addColumn<QStringList>("emitente"); // razaosocial, logradouro, cnpjcpf, cpfresponsavel, cei
        QTest::addColumn<bool>("confere");
        // Register row with a CNPJ only, reused by several rows.
        const QStringList padrao{"PADARIA", "RUA A", "12.345.678/0001-95", "", ""};
        QTest::newRow("igual sem mascara") << "CONTROLID" << QStringList{"", "12345678000195", "", "PADARIA", "RUA A"}
                                           << padrao << true;
        // A "0" read for the CPF or the CEI matches an empty register field.
        QTest::newRow("documentos 0 do relogio")
            << "CONTROLID" << QStringList{"0", "12345678000195", "0", "PADARIA", "RUA A"} << padrao << true;
        // An unmasked CPF from the clock matches the register's masked responsible CPF.
        QTest::newRow("cpf responsavel com mascara")
            << "RWTECH" << QStringList{"12345678909", "", "", "PADARIA", "RUA A"}
            << QStringList{"PADARIA", "RUA A", "", "123.456.789-09", ""} << true;
        // Both clocks keep the documents as numbers.
        QTest::newRow("cei com mascara confere pelo numero")
            << "CONTROLID" << QStringList{"12345678909", "", "123456789012", "PADARIA", "RUA A"}
            << QStringList{"PADARIA", "RUA A", "", "12345678909", "12.345.67890/12"} << true;
        // 1234567000195 has 13 digits because the leading zero was lost as a number; it still
        // matches 01.234.567/0001-95.
        QTest::newRow("cnpj com zero a esquerda")
            << "RWTECH" << QStringList{"", "1234567000195", "", "PADARIA", "RUA A"}
            << QStringList{"PADARIA", "RUA A", "01.234.567/0001-95", "", ""} << true;
        // The RWTech clock keeps texts without accents; the Control iD clock keeps them whole.
        QTest::newRow("rwtech sem acentos") << "RWTECH" << QStringList{"", "12345678000195", "", "PAO E CAFE", "RUA SAO JOAO"}
                                            << QStringList{"PÃO E CAFÉ", "RUA SÃO JOÃO", "12.345.678/0001-95", "", ""}
                                            << true;
        QTest::newRow("controlid com acentos")
            << "CONTROLID" << QStringList{"", "12345678000195", "", "PAO E CAFE", "RUA SAO JOAO"}
            << QStringList{"PÃO E CAFÉ", "RUA SÃO JOÃO", "12.345.678/0001-95", "", ""} << false;
        // The comparison is case-sensitive: "Padaria" against "PADARIA" fails.
        QTest::newRow("caixa do nome") << "RWTECH" << QStringList{"", "12345678000195", "", "Padaria", "RUA A"} << padrao
                                       << false;
        // A trailing blank in the clock's address is enough to fail the match.
        QTest::newRow("branco no fim") << "CONTROLID" << QStringList{"", "12345678000195", "", "PADARIA", "RUA A "}
                                       << padrao << false;
        // Same length, only the last two digits differ: no match.
        QTest::newRow("outro cnpj") << "RWTECH" << QStringList{"", "12345678000100", "", "PADARIA", "RUA A"} << padrao
                                    << false;
        // A register with a CNPJ sends it alone: the responsible CPF and the CEI it also holds
        // are not asked of the clock, but one the clock holds must be the register's.
        const QStringList completo{"PADARIA", "RUA A", "12.345.678/0001-95", "111.222.333-96", "12.345.67890/12"};
        QTest::newRow("cnpj, cpf e cei no cadastro, so o cnpj no controlid")
            << "CONTROLID" << QStringList{"0", "12345678000195", "0", "PADARIA", "RUA A"} << completo << true;
        QTest::newRow("cnpj, cpf e cei no cadastro, so o cnpj no rwtech")
            << "RWTECH" << QStringList{"", "12345678000195", "", "PADARIA", "RUA A"} << completo << true;
        QTest::newRow("cnpj no cadastro, outro cpf no relogio")
            << "CONTROLID" << QStringList{"99988877766", "12345678000195", "0", "PADARIA", "RUA A"} << completo << false;
        // An RWTech record holds its document's kind: an employer registered by CPF is a CPF.
        const QStringList porCpf{"PADARIA", "RUA A", "039.053.344-70", "", ""};
        QTest::newRow("cpf do empregador no rwtech como cpf")
            << "RWTECH" << QStringList{"03905334470", "", "", "PADARIA", "RUA A"} << porCpf << true;
        // "00003905334470" is the 11-digit CPF read back in the CNPJ position. With the record's
        // kind counted, this family refuses it, while the other family matches 3905334470 in
        // CNPJCPF (the row after next).
        QTest::newRow("cpf do empregador no rwtech como cnpj")
            << "RWTECH" << QStringList{"", "00003905334470", "", "PADARIA", "RUA A"} << porCpf << false;
        QTest::newRow("cnpj do cadastro no rwtech como cpf")
            << "RWTECH" << QStringList{"1234567000195", "", "", "PADARIA", "RUA A"}
            << QStringList{"PADARIA", "RUA A", "01.234.567/0001-95", "", ""} << false;
        QTest::newRow("cpf do empregador no controlid") << "CONTROLID" << QStringList{"0", "3905334470", "0", "PADARIA", "RUA A"}
                                                        << porCpf << true;
        // A clock with no documents does not match a register that has no CNPJ but does have a CPF
        // and a CEI.
        QTest::newRow("sem cnpj no cadastro, cpf e cei exigidos")
            << "RWTECH" << QStringList{"", "", "", "PADARIA", "RUA A"}
            << QStringList{"PADARIA", "RUA A", "", "111.222.333-96", "12.345.67890/12"} << false;
    }
    void comparacaoEmpregador()
    {
        QFETCH(QString, familia);
        QFETCH(QStringList, relogio);
        QFETCH(QStringList, emitente);
        QFETCH(bool, confere);
        // Aggregate initialization in the member order CPF, CNPJCPF, CEI, Nome, Endereco, the same
        // order as the relogio column.
        TDadosEmpregadorREP d{relogio[0], relogio[1], relogio[2], relogio[3], relogio[4]};
        // Normalizes the read values before comparing; the "0" and leading-zero rows depend on
        // this order.
        NormalizarEmpregadorLido(d);
        QCOMPARE(EmpregadorConfere(d, Emitente(emitente[0], emitente[1], emitente[2], emitente[3], emitente[4]), familia),
                 confere);
    }

    void preenchimentoEmpregador_data()
    {
        QTest::addColumn<QStringList>("relogio");
        QTest::addColumn<QStringList>("emitente");
        QTest::addColumn<QStringList>("gravado");
        // relogio holds CPF, CNPJCPF and CEI as read; emitente holds cnpjcpf, cpfresponsavel and
        // cei; gravado holds the five fields after filling. A fresh clock gets the masked CNPJ as
        // stored, and neither the CPF nor the CEI even though the register has both.
        QTest::newRow("relogio novo recebe o cnpj como esta")
            << QStringList{"", "", ""} << QStringList{"12.345.678/0001-95", "111.222.333-96", "55"}
            << QStringList{"", "12.345.678/0001-95", "", "NOVA", "RUA NOVA"};
        // "./-" has only mask characters, so the register counts as having no CNPJ, and its CPF
        // and CEI are written instead.
        QTest::newRow("sem cnpj: cpf e cei") << QStringList{"", "", ""} << QStringList{"./-", "111.222.333-96", "55"}
                                            << QStringList{"111.222.333-96", "", "55", "NOVA", "RUA NOVA"};
        QTest::newRow("relogio com cnpj o mantem") << QStringList{"", "99887766000155", ""}
                                                  << QStringList{"12.345.678/0001-95", "", ""}
                                                  << QStringList{"", "99887766000155", "", "NOVA", "RUA NOVA"};
        // The register's own number, zeros lost or taken for a CNPJ: written back as the register has it.
        QTest::newRow("o proprio documento volta como no cadastro")
            << QStringList{"", "00003905334470", ""} << QStringList{"039.053.344-70", "", ""}
            << QStringList{"", "039.053.344-70", "", "NOVA", "RUA NOVA"};
        // With no document on either side, only the name and address change.
        QTest::newRow("nenhum documento") << QStringList{"", "", ""} << QStringList{"", "", ""}
                                         << QStringList{"", "", "", "NOVA", "RUA NOVA"};
    }
    void preenchimentoEmpregador()
    {
        QFETCH(QStringList, relogio);
        QFETCH(QStringList, emitente);
        QFETCH(QStringList, gravado);
        // Starting from "VELHA" values shows that the register's name and address replace the
        // clock's in every row.
        TDadosEmpregadorREP d{relogio[0], relogio[1], relogio[2], "VELHA", "RUA VELHA"};
        PreencherEmpregador(d, Emitente("NOVA", "RUA NOVA", emitente[0], emitente[1], emitente[2]));
        QCOMPARE((QStringList{d.CPF, d.CNPJCPF, d.CEI, d.Nome, d.Endereco}), gravado);
    }

    // "Não" at the second of three differing clocks: the first written, the third untouched,
    // no "Sucesso!".
    void enviarEmpregadorNaoNoSegundo()
    {
        PromptRecorder prompts;
        // Answers are consumed in order: Yes to the opening question, Yes for clock 1, No for
        // clock 2.
        prompts.respostas = {true, true, false};
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2, 3}));
        EnviarEmpregador();
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                              "Dados do Empregador Diferentes do Cadastrado no REP!A CONTROLID, Deseja Atualiza-los ?",
                              "Dados do Empregador Diferentes do Cadastrado no REP!B RWTECH, Deseja Atualiza-los ?"}));
        const QJsonObject empresa = m_cid->Empresa();
        QCOMPARE(empresa.value("name").toString(), QStringLiteral("PADARIA PAO QUENTE LTDA"));
        // The masked register CNPJ arrives as the number 12345678000195.
        QCOMPARE(empresa.value("cpf_cnpj").toInteger(), 12345678000195);
        // A fresh m_rw simulator holds 268 zero bytes, so unchanged bytes show clock 2 was not
        // written.
        QCOMPARE(m_rw->empregador(), QByteArray(268, '\0'));
        // One edit_company request means clock 1 only. Clock 3 shares the simulator, and it was
        // neither asked nor written after the No.
        QCOMPARE(m_cid->Rotas().count("edit_company"), 1);
    }

    // Writing every clock, then reading them back: each matches the register now, also one
    // holding a responsible CPF and a CEI beside its CNPJ; a second "Enviar" writes nothing
    // and names each clock found up to date.
    void enviarEReceberEmpregador_data()
    {
        QTest::addColumn<QString>("cpfresponsavel");
        QTest::addColumn<QString>("cei");
        QTest::newRow("so cnpj") << "" << "";
        QTest::newRow("cnpj, cpf do responsavel e cei") << "111.222.333-96" << "123456789012";
    }
    void enviarEReceberEmpregador()
    {
        QFETCH(QString, cpfresponsavel);
        QFETCH(QString, cei);
        // Bound parameters set both documents. The guard below resets them to empty on every exit,
        // including a failed QCOMPARE returning early.
        ExecutarTeste(m_banco.db(), "UPDATE emitente SET cpfresponsavel = ?, cei = ?", {cpfresponsavel, cei});
        struct Restaurar {
            BancoProgramaTeste &b;
            ~Restaurar() { b.exec("UPDATE emitente SET cpfresponsavel = '', cei = ''"); }
        } restaurar{m_banco};
        PromptRecorder prompts;
        prompts.padrao = true;
        {
            RoteiroJanelas roteiro;
            // Clock 4 is ticked in each run, yet produces no message in the lists below.
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2, 4}));
            EnviarEmpregador();
        }
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sucesso!"));
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2, 4}));
            ReceberEmpregador();
        }
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber os Dados do Empregador Existente nos REP Selecionados?",
                                                "Dados do Empregador Idêntico ao Cadastrado no REP A CONTROLID",
                                                "Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH",
                                                "Sucesso!"}));
        // A name changed in the register no longer matches.
        m_banco.exec("UPDATE emitente SET razaosocial = 'Padaria Pao Quente Ltda'");
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
            ReceberEmpregador();
        }
        // Only the second message is checked; the name comparison is case-sensitive.
        QCOMPARE(prompts.textos().value(1), QStringLiteral("Dados do Empregador Não Conferem Com o Cadastrado no REP B RWTECH"));
        m_banco.exec("UPDATE emitente SET razaosocial = 'PADARIA PAO QUENTE LTDA'");
        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            EnviarEmpregador();
        }
        QCOMPARE(prompts.textos(), QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                                                "Dados do Empregador Idêntico ao Cadastrado no REP A CONTROLID",
                                                "Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH",
                                                "Sucesso!"}));
        // The last Enviar found both clocks up to date, so the count stays at the first run's
        // single write.
        QCOMPARE(pedidos("edit_company"), 1);
    }

    // An employer registered by CPF goes to an RWTech clock as a CPF (type 2) and to a Control
    // iD clock as kind 2; both then match it. A clock that holds the number as a CNPJ (as an
    // earlier version wrote it) does not match, and "Enviar" writes it back as a CPF.
    void empregadorComCPF()
    {
        m_banco.exec("UPDATE emitente SET cnpjcpf = '039.053.344-70'");
        struct Restaurar {
            BancoProgramaTeste &b;
            ~Restaurar() { b.exec("UPDATE emitente SET cnpjcpf = '12.345.678/0001-95'"); }
        } restaurar{m_banco};
        PromptRecorder prompts;
        prompts.padrao = true;
        // Each call clears the recorded texts and scripts a fresh selection inside the lambda, so
        // one run's texts and steps do not carry into the next.
        const auto rodar = [&](void (*rotina)(), QList<int> relogios) {
            prompts.limpar();
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios(relogios));
            rotina();
            return prompts.textos();
        };
        QCOMPARE(rodar(EnviarEmpregador, {1, 2}).last(), QStringLiteral("Sucesso!"));
        const QByteArray rw = m_rw->empregador();
        // Byte 0 is the kind, 2 here. Bytes 1 to 6 must equal the big-endian 3905334470 built by
        // RegistroEmpregadorRW.
        QCOMPARE(int(quint8(rw.at(0))), 2);
        QCOMPARE(rw.mid(1, 6), RegistroEmpregadorRW(2, 3905334470ULL, "", "").mid(1, 6));
        QVERIFY(m_cid->Rotas().contains("edit_company"));
        // Keeps the body of the last edit_company request. The check below depends on the body's
        // exact spacing.
        QByteArray corpo;
        for (const auto &r : m_cid->Requisicoes())
            if (r.rota == "edit_company")
                corpo = r.corpo;
        QVERIFY2(corpo.contains("\"tipo_doc\": 2,\"cpf_cnpj\": 3905334470,"), corpo.constData());
        QCOMPARE(rodar(ReceberEmpregador, {1, 2}),
                 QStringList({"Deseja Receber os Dados do Empregador Existente nos REP Selecionados?",
                              "Dados do Empregador Idêntico ao Cadastrado no REP A CONTROLID",
                              "Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH", "Sucesso!"}));

        // Same number, name and address, but kind 1: only the kind differs from what Enviar wrote.
        m_rw->definirEmpregador(RegistroEmpregadorRW(1, 3905334470ULL, "PADARIA PAO QUENTE LTDA", "RUA DAS FLORES"));
        QCOMPARE(rodar(ReceberEmpregador, {2}).value(1),
                 QStringLiteral("Dados do Empregador Não Conferem Com o Cadastrado no REP B RWTECH"));
        QCOMPARE(rodar(EnviarEmpregador, {2}),
                 QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                              "Dados do Empregador Diferentes do Cadastrado no REP!B RWTECH, Deseja Atualiza-los ?",
                              "Sucesso!"}));
        // The rewrite restored kind 2.
        QCOMPARE(int(quint8(m_rw->empregador().at(0))), 2);
        QCOMPARE(rodar(ReceberEmpregador, {2}).value(1),
                 QStringLiteral("Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH"));
    }

    // A Control iD clock whose record is the register's but for a responsible person's CPF that
    // the register does not have: the message names that CPF, never the CNPJ, which is the same.
    void empregadorComCpfQueOCadastroNaoTem()
    {
        // The clock already holds the register's name, address and CNPJ, plus a responsible CPF
        // the register lacks.
        m_cid->DefinirEmpresa({{"name", "PADARIA PAO QUENTE LTDA"}, {"address", "RUA DAS FLORES"},
                               {"cpf_cnpj", 12345678000195LL}, {"cpf", 11122233396LL}});
        PromptRecorder prompts;
        prompts.padrao = true;
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1}));
            EnviarEmpregador();
        }
        QCOMPARE(prompts.textos().value(1),
                 QStringLiteral("REP \"A CONTROLID\": o nome e o endereço do empregador já conferem com o cadastro; nada "
                                "foi gravado. O relógio guarda o CPF do responsável 11122233396, diferente do cadastro "
                                "(sem CPF do responsável). O programa não troca o documento do empregador que o relógio já "
                                "guarda: para trocá-lo, altere a identificação do empregador no menu do próprio relógio."));
        // No write reached the clock.
        QCOMPARE(pedidos("edit_company"), 0);
    }

    // Clocks holding another employer's CNPJ keep it (the program does not change the document a
    // clock holds): "Enviar" writes the name and the address and says what was written, what the
    // clock kept and how to change it, never "Sucesso!"; the next "Enviar" has nothing to write
    // and says so without asking again; "Receber" says they do not match.
    void empregadorDeOutroCNPJ()
    {
        // Both clocks start with another employer under CNPJ 98765432000110.
        m_rw->definirEmpregador(RegistroEmpregadorRW(1, 98765432000110ULL, "OUTRA EMPRESA", "OUTRA RUA"));
        m_cid->DefinirEmpresa({{"name", "OUTRA EMPRESA"}, {"address", "OUTRA RUA"}, {"cpf_cnpj", 98765432000110LL}});
        PromptRecorder prompts;
        prompts.padrao = true;
        const QString fim = QStringLiteral("diferente do cadastro (CNPJ 12.345.678/0001-95). O programa não troca o documento "
                                           "do empregador que o relógio já guarda: para trocá-lo, altere a identificação do "
                                           "empregador no menu do próprio relógio.");
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            EnviarEmpregador();
        }
        // For each clock: the update question, then what was written and what was kept. The m_cid
        // text says "CNPJ/CPF" and the m_rw text says "CNPJ". The closing line counts the 2 clocks
        // instead of saying "Sucesso!".
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                              "Dados do Empregador Diferentes do Cadastrado no REP!A CONTROLID, Deseja Atualiza-los ?",
                              "REP \"A CONTROLID\": gravados o nome e o endereço do empregador. O relógio manteve o "
                              "CNPJ/CPF 98765432000110, " + fim,
                              "Dados do Empregador Diferentes do Cadastrado no REP!B RWTECH, Deseja Atualiza-los ?",
                              "REP \"B RWTECH\": gravados o nome e o endereço do empregador. O relógio manteve o CNPJ "
                              "98765432000110, " + fim,
                              "Envio concluído, mas 2 REP guarda documento do empregador diferente do cadastro. Veja as "
                              "mensagens anteriores."}));
        QCOMPARE(m_cid->Empresa().value("name").toString(), QStringLiteral("PADARIA PAO QUENTE LTDA"));
        QCOMPARE(m_cid->Empresa().value("cpf_cnpj").toInteger(), 98765432000110LL);
        // Bytes 12 to 34 hold the new 23-character name, while bytes 0 to 6 still hold kind 1 and
        // the old number.
        QCOMPARE(m_rw->empregador().mid(12, 23), QByteArray("PADARIA PAO QUENTE LTDA"));
        QCOMPARE(m_rw->empregador().left(7), RegistroEmpregadorRW(1, 98765432000110ULL, "", "").left(7));

        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            EnviarEmpregador();
        }
        // Second run: no update question, and a "nothing written" text for each clock.
        QCOMPARE(prompts.textos(),
                 QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                              "REP \"A CONTROLID\": o nome e o endereço do empregador já conferem com o cadastro; nada foi "
                              "gravado. O relógio guarda o CNPJ/CPF 98765432000110, " + fim,
                              "REP \"B RWTECH\": o nome e o endereço do empregador já conferem com o cadastro; nada foi "
                              "gravado. O relógio guarda o CNPJ 98765432000110, " + fim,
                              "Envio concluído, mas 2 REP guarda documento do empregador diferente do cadastro. Veja as "
                              "mensagens anteriores."}));
        // The count stays at 1, the first run's write.
        QCOMPARE(pedidos("edit_company"), 1);

        prompts.limpar();
        {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            ReceberEmpregador();
        }
        // Receiving reports a mismatch for each clock, yet still closes with "Sucesso!".
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber os Dados do Empregador Existente nos REP Selecionados?",
                                                "Dados do Empregador Não Conferem Com o Cadastrado no REP A CONTROLID",
                                                "Dados do Empregador Não Conferem Com o Cadastrado no REP B RWTECH",
                                                "Sucesso!"}));
    }

    // An RWTech clock whose answer cannot be read (another key, or none at all) is a failure,
    // never a quantity of 0 followed by the closing message.
    void papelNaoLido_data()
    {
        QTest::addColumn<bool>("outraChave");
        QTest::newRow("outra chave") << true;
        QTest::newRow("sem resposta") << false;
    }
    void papelNaoLido()
    {
        QFETCH(bool, outraChave);
        // Applied before the routine runs, so its first read of clock 2 fails.
        rwtechIlegivel(outraChave);
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
        ReceberQTDBobina();
        // The question plus one failure message, with no closing message.
        QCOMPARE(prompts.alertas.size(), 2);
        QVERIFY2(prompts.ultimo().startsWith("REP \"B RWTECH\": O relógio não informou a quantidade de papel: "),
                 qPrintable(prompts.ultimo()));
        QCOMPARE(BlocosNoLog("ReceberQTDBobina"), 1);
    }

    // The RWTech clock keeps the employer's name and address without accents and the CNPJ as a
    // number: once written, it matches the register and is neither asked for nor written again.
    void empregadorComoORelogioGuarda()
    {
        // Register with accents and a CNPJ that has a leading zero; the guard restores the
        // original row.
        m_banco.exec("UPDATE emitente SET razaosocial = 'PADARIA PÃO QUENTE LTDA', logradouro = 'RUA DAS FLÔRES', "
                     "cnpjcpf = '01.345.678/0001-95'");
        struct Restaurar {
            BancoProgramaTeste &b;
            ~Restaurar()
            {
                b.exec("UPDATE emitente SET razaosocial = 'PADARIA PAO QUENTE LTDA', logradouro = 'RUA DAS FLORES', "
                       "cnpjcpf = '12.345.678/0001-95'");
            }
        } restaurar{m_banco};
        PromptRecorder prompts;
        prompts.padrao = true;
        // Two identical Enviar runs: the first writes, and the second must find both clocks
        // matching.
        for (int vez = 0; vez < 2; ++vez) {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
            EnviarEmpregador();
        }
        QCOMPARE(BlocosNoLog("EnviarEmpregador"), 0);
        // Stored without accents: "PÃO" becomes "PAO", and the name keeps 23 bytes.
        QCOMPARE(m_rw->empregador().mid(12, 23), QByteArray("PADARIA PAO QUENTE LTDA"));
        const QStringList t = prompts.textos();
        // mid(4) skips the first run's four messages and keeps only the second run's texts.
        QCOMPARE(t.mid(4), QStringList({"Deseja Enviar os Dados do Empregador Para os REP Selecionados?",
                                        "Dados do Empregador Idêntico ao Cadastrado no REP A CONTROLID",
                                        "Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH", "Sucesso!"}));
        prompts.limpar();
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
        ReceberEmpregador();
        QCOMPARE(prompts.textos().value(1), QStringLiteral("Dados do Empregador Idêntico ao Cadastrado no REP B RWTECH"));
    }

    // An RWTech employer record that cannot be read (another key, no answer, also before any
    // record was ever read) is a failure with the clock's reason: never the record read before
    // compared again, never "Sucesso!".
    void empregadorNaoLido_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("outra chave depois de enviar") << "chave";
        QTest::newRow("sem resposta depois de enviar") << "silencio";
        QTest::newRow("outra chave, nada lido antes") << "chave novo";
    }
    void empregadorNaoLido()
    {
        QFETCH(QString, caso);
        PromptRecorder prompts;
        prompts.padrao = true;
        // The "novo" case skips the first Enviar, so nothing was read from the clock before the
        // failure.
        if (!caso.endsWith("novo")) {
            RoteiroJanelas roteiro;
            roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
            EnviarEmpregador();
            QCOMPARE(prompts.ultimo(), QStringLiteral("Sucesso!"));
        }
        rwtechIlegivel(caso.startsWith("chave"));
        prompts.limpar();
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({2}));
        ReceberEmpregador();
        const QStringList t = prompts.textos();
        // Exactly two texts, the question and the failure. The failure ends with how many selected
        // clocks were served before it, here 0 of 1.
        QCOMPARE(t.size(), 2);
        QVERIFY2(t[1].startsWith("REP \"B RWTECH\": O relógio não informou os dados do empregador: "), qPrintable(t[1]));
        QVERIFY2(t[1].endsWith("\r\nA operação foi interrompida neste REP: 0 de 1 REP selecionado(s) atendido(s) antes "
                               "dele; os seguintes não foram atendidos."),
                 qPrintable(t[1]));
        QCOMPARE(BlocosNoLog("ReceberEmpregador"), 1);
    }

    // A Control iD clock that refuses the login: every routine names it and says how far it went.
    void loginRecusadoNomeiaORelogio_data()
    {
        QTest::addColumn<QString>("rotina");
        for (const char *r : {"AjustarHorario", "EnviarHorarioVerao", "EnviarQTDPapel", "ReceberHorarioVerao",
                              "ReceberQTDBobina", "EnviarEmpregador", "ReceberEmpregador"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void loginRecusadoNomeiaORelogio()
    {
        QFETCH(QString, rotina);
        // Wrong password only in clock 1's row; the m_cid simulator still expects the one set in
        // init.
        m_banco.exec("UPDATE rep SET senha = 'errada' WHERE codrep = 1");
        // Maps each routine name to its function pointer, so one data row picks the routine to
        // run.
        const QMap<QString, void (*)()> rotinas = {
            {"AjustarHorario", AjustarHorario},       {"EnviarHorarioVerao", EnviarHorarioVerao},
            {"EnviarQTDPapel", EnviarQTDPapel},       {"ReceberHorarioVerao", ReceberHorarioVerao},
            {"ReceberQTDBobina", ReceberQTDBobina},   {"EnviarEmpregador", EnviarEmpregador},
            {"ReceberEmpregador", ReceberEmpregador}};
        PromptRecorder prompts;
        prompts.padrao = true;
        RoteiroJanelas roteiro;
        roteiro.depois<TFSelecionaREP>(MarcarRelogios({1, 2}));
        // Only these two routines open a further dialog, and each gets a script that confirms it.
        if (rotina == "EnviarHorarioVerao")
            roteiro.depois<TFPeriodoHorarioVerao>([](TFPeriodoHorarioVerao *j) { j->BtnConfirmar->click(); });
        if (rotina == "EnviarQTDPapel")
            roteiro.depois<TFSelecionaQtdPapel>([](TFSelecionaQtdPapel *j) {
                j->edtQTDPapel->setText("5");
                j->BtnConfirmar->click();
            });
        // Runs the chosen routine. Clock 1 is the first of the two, so the failure comes before
        // any clock is served, giving "0 de 2".
        rotinas.value(rotina)();
        QVERIFY(roteiro.passos.isEmpty());
        QCOMPARE(prompts.alertas.size(), 2);
        QVERIFY2(prompts.ultimo().startsWith("REP \"A CONTROLID\": Falha de autenticação com o REP (HTTP 400"),
                 qPrintable(prompts.ultimo()));
        QVERIFY2(prompts.ultimo().endsWith("\r\nA operação foi interrompida neste REP: 0 de 2 REP selecionado(s) "
                                           "atendido(s) antes dele; os seguintes não foram atendidos."),
                 qPrintable(prompts.ultimo()));
        // Exactly one log block under the routine's own name.
        QCOMPARE(BlocosNoLog(rotina), 1);
    }

    void registrado()
    {
        // Registers the routines' actions; each of the seven names must then be found registered.
        RegistrarAjustes();
        for (const QString &n : {Acoes::AjustarHorario, Acoes::EnviarHorarioVerao, Acoes::EnviarQTDPapel,
                                 Acoes::ReceberHorarioVerao, Acoes::ReceberQTDBobina, Acoes::EnviarEmpregador,
                                 Acoes::ReceberEmpregador})
            QVERIFY2(Acoes::Registrada(n), qPrintable(n));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstComunicacaoAjustes)
#include "tst_comunicacaoajustes.moc"
