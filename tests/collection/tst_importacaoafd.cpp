/*
 * Drives the AFD punch import end to end against a live test database: files written to a
 * temporary home go either straight to TImportadorAFD or through the cFuncoesModuloREP_Comunicacao
 * module, and the rows left in the repafdregistro tables, rep.ultimonsr and the result's lists are
 * compared with fixed expectations. init wipes and reseeds two clocks, the employees and their
 * links before every test, so each test starts from the same state and its NSRs and file line
 * numbers can be traced by hand. The module's hooks and the file-dialog responder are
 * process-wide, so they are set before a run and reset after it, leaving later tests with none.
 * Collection tests reach local RWTech and Control iD simulators over loopback. Further tests cover
 * the line reader, the 671 readers, AFD extracts, start NSRs, dialogs and the clock configuration.
 */
#include "afdteste.h"
#include "bancoprogramateste.h"
#include "collection/afd671.h"
#include "collection/comunicacao.h"
#include "collection/extratoafd.h"
#include "collection/importacaoafd.h"
#include "collection/pisencontrados.h"
#include "collection/leitorlinhas.h"
#include "common/portafechada.h"
#include "common/sqlteste.h"
#include "core/dados/transacao.h"
#include "collection/repconfiguracao.h"
#include "collection/selecionarep.h"
#include "collection/datainicial.h"
#include <QLineEdit>
#include "common/prompts.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/ui/arquivos.h"
#include "registrocidadeteste.h"
#include "controlid/simuladorcontrolid.h"
#include "rwtech/simuladorrwtech.h"
#include "devices/rwtech/reprwtech.h"

#include <QTimeZone>
#include <QJsonDocument>
#include <QJsonObject>
#include "shell/framework/dbgridc.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

// AFD files of both layouts into the punch tables of a real database: what is stored, for
// whom, what is listed, what a re-run adds and what a failure leaves behind.
class TstImportacaoAFD : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database shared by every test: initTestCase prepares it, init reseeds its clock and employee
    // tables, and scalar, linhas and importar all run on its main connection; two tests open
    // further connections through banco() to act as other workstations.
    BancoProgramaTeste m_banco;

    // Writes the bytes under the temporary home and returns the path; the file is truncated first,
    // so tests that reuse a name such as inteira.txt never read bytes left by an earlier test.
    QString arquivo(const QString &nome, const QByteArray &bytes)
    {
        const QString p = m_home.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return p;
    }
    // Every line, the last included, ends with CR LF, so the file reads as complete; linhaCurta
    // builds its bytes by hand when the last line must end without a break. The text is encoded as
    // Latin-1, which also holds the Ç of the names used below.
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        return arquivo(nome, (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // Each row comes back as one string with its columns joined by '|', and the expectations below
    // show NULL as '-', so an unlinked punch reads like 1|-|3|...
    QStringList linhas(const QString &sql) { return LinhasTeste(m_banco.db(), sql); }
    // A new importer on each call, so TamanhoLote and AposLote keep their defaults;
    // loteNaoMudaOResultado, interrompidaNoMeio and duasEstacoesMesmoRelogio build their own
    // importers to change them.
    TResultadoImportacaoAFD importar(int codrep, const QString &arq, const QString &portaria)
    {
        TImportadorAFD imp(m_banco.db());
        return imp.Importar(codrep, arq, portaria);
    }
    // "Receber > Marcações > Via Relógio" for the active clocks as the list marks them, with no
    // start date asked for; the lists of lines not imported go to exibidos.
    void receberViaRelogio(QList<TResultadoImportacaoAFD> *exibidos = nullptr)
    {
        // The module's hooks are process-wide, so the data module and both callbacks are set here
        // and reset once ReceberMarcacoes returns. The start-date question gets an empty answer,
        // which these tests use as 'no date'.
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial([](const QString &) { return QString(); });
        if (exibidos)
            cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
                [exibidos](const TResultadoImportacaoAFD &r) { *exibidos << r; });
        // Queued before ReceberMarcacoes because the selection dialog is modal and is opened
        // inside that call; the callback gets the open dialog, fails on a null one, and confirms
        // with whatever ticks the list opened with.
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::ReceberMarcacoes();
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial({});
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        // Leaves the module without a data module, the state each later test that sets one expects
        // to find.
        cFuncoesModuloREP_Comunicacao::LiberarDM();
    }

private slots:
    void initTestCase()
    {
        // Every file the tests write lives under this directory, which is removed along with the
        // test object.
        QVERIFY(m_home.isValid());
        // Points the program's home variable at the temporary directory in the first slot, so
        // files the code under test writes also stay inside it.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // Skipping in initTestCase skips the whole class, so with no reachable database every test
        // is skipped rather than failed.
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
    }

    void init()
    {
        // Runs before each test: the detail tables go first and rep last. DELETE leaves sequences
        // as they were, so the tests compare NSRs, codes and counts and use generated keys only
        // for ordering.
        m_banco.exec("DELETE FROM repafdregistro1; DELETE FROM repafdregistro2; DELETE FROM repafdregistro3; "
                     "DELETE FROM repafdregistro4; DELETE FROM repafdregistro5; DELETE FROM vinculorepfuncionario; "
                     "DELETE FROM repfuncionario; DELETE FROM rep");
        // Clock 1 is read under Portaria 1510 and clock 2 under 671; both start with ultimonsr 0,
        // so the first import of each sets it, and both are active, so the selection list opens
        // with two rows.
        m_banco.exec("INSERT INTO rep (codrep, descricao, ativo, marca, portaria, ultimonsr) VALUES "
                     "(1, 'RELOGIO 1510', true, 'CONTROLID', '1510', 0), (2, 'RELOGIO 671', true, 'CONTROLID', '671', 0)");
        // 10: linked to clock 1 by PIS; 11: not linked; 12: linked, empty PIS; 13: linked,
        // short PIS; 20: active by CPF; 21 dismissed, the only one with its CPF; 22 active by PIS.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf, datademissao) VALUES "
                     "(10, 'ANA', '1234567890-1', '', NULL), (11, 'BRUNO', '98765432109', '', NULL), "
                     "(12, 'CARLA', '', '', NULL), (13, 'DIEGO', '123', '', NULL), "
                     "(20, 'EVA', '55566677788', '111.222.333-44', NULL), "
                     "(21, 'FABIO', '', '999.888.777-66', '2024-01-31'), (22, 'GIL', '44433322211', '', NULL)");
        // Only clock 1 has links, codes 1 to 3 on the clock; clock 2 starts with none, so the
        // links that importa671 and vinculoPosterior find under clock 2 were made by the import
        // itself.
        m_banco.exec("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) VALUES "
                     "(1, 10, 1), (1, 12, 2), (1, 13, 3)");
    }

    void importa1510()
    {
        const QString arq = arquivo("a1510.txt", QStringList{
            Cab1510(),
            Nsr(1) + "2" + "01032024" + "0800" + "1" + "12345678000199" + Fill("", 12, u'0') + Fill("EMPRESA", 150) + Fill("RUA A", 100),
            M1510(2, "01032024", "0801", "012345678901"), // employee 10
            M1510(3, "01032024", "0802", "098765432109"), // not linked: no employee
            M1510(4, "01032024", "0803", "            "), // empty: matches nothing
            M1510(5, "01032024", "0804", "000000000123"), // short: matches nothing
            M1510(6, "31022024", "0805", "012345678901"), // impossible date
            M1510(7, "01032024", "2561", "012345678901"), // impossible time
            "00000X0083" + QStringLiteral("01032024") + "0806012345678901", // unreadable NSR
            Nsr(9) + "4" + "01032024" + "0900" + "01032024" + "0910",
            Nsr(10) + "5" + "01032024" + "1000" + "I" + "012345678901" + Fill("ANA", 52),
            M1510(11, "02032024", "0800", "012345678901"),
            M1510(12, "02032024", "1200", " 12345678901"), // blank-filled: stored zero-filled
            "999999999000000001000000008000000001000000001" + QStringLiteral("9"),
        });
        const TResultadoImportacaoAFD r = importar(1, arq, QStringLiteral("1510"));
        QCOMPARE(r.Portaria, QStringLiteral("1510"));
        // Employee 10's PIS, written with a dash and 11 digits, is matched to the file's
        // 012345678901. The blank PIS is stored empty, the short one as written, and NSR 12's
        // leading blank becomes a zero.
        QCOMPARE(linhas("SELECT codrep, codrepfuncionario, nsr, to_char(datamarcacao, 'DD/MM/YYYY'), horamarcacao, pis, "
                        "tipo FROM repafdregistro3 ORDER BY nsr"),
                 QStringList({"1|10|2|01/03/2024|08:01|012345678901|B", "1|-|3|01/03/2024|08:02|098765432109|B",
                              "1|-|4|01/03/2024|08:03||B", "1|-|5|01/03/2024|08:04|000000000123|B",
                              "1|10|11|02/03/2024|08:00|012345678901|B", "1|10|12|02/03/2024|12:00|012345678901|B"}));
        QCOMPARE(r.NaoEncontrados.size(), 3);
        QCOMPARE(r.NaoEncontrados.at(0).NSR, QStringLiteral("3"));
        QCOMPARE(r.NaoEncontrados.at(0).Identificacao, QStringLiteral("098765432109"));
        QCOMPARE(r.NaoEncontrados.at(0).Hora, QStringLiteral("08:02"));
        QCOMPARE(r.Rejeitadas.size(), 3);
        QCOMPARE(r.Rejeitadas.at(0).Linha, 7);
        QCOMPARE(r.Rejeitadas.at(2).Motivo, QStringLiteral("NSR ilegível"));
        QCOMPARE(linhas("SELECT nsr, razaosocial, to_char(datainicial, 'DD/MM/YYYY'), horariogeracao FROM repafdregistro1"),
                 QStringList({"0|EMPRESA TESTE LTDA|01/03/2024|10:15"}));
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro2").toInt(), 1);
        QCOMPARE(linhas("SELECT nsr, horaantesdoajuste, horaajustada FROM repafdregistro4"), QStringList({"9|09:00|09:10"}));
        QCOMPARE(linhas("SELECT nsr, operacao, pis, nomeempregado, codrepfuncionario FROM repafdregistro5"),
                 QStringList({"10|I|012345678901|ANA|10"}));
        // ultimonsr and MaiorNSR both take the highest NSR stored, 12; the trailer's all-nines
        // field is not counted as one.
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 12);
        QCOMPARE(r.MaiorNSR, 12);

        // The same file again adds nothing; an older ultimonsr is never lowered.
        m_banco.exec("UPDATE rep SET ultimonsr = 50 WHERE codrep = 1");
        const TResultadoImportacaoAFD r2 = importar(1, arq, QStringLiteral("1510"));
        // Registros is indexed by record type, 1 to 5; the sum covers every type the file holds,
        // and on the second pass every term is zero.
        QCOMPARE(r2.Registros[3] + r2.Registros[1] + r2.Registros[2] + r2.Registros[4] + r2.Registros[5], 0);
        // Six is every punch stored on the first pass, each found again, and none is listed again
        // as having no employee.
        QCOMPARE(r2.MarcacoesExistentes, 6);
        QVERIFY(r2.NaoEncontrados.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 6);
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 50);
    }

    // The file is read on a thread of its own while the batch before is stored: whatever the
    // batch size, the same records are stored in the file's order and the same lines listed,
    // with stored punches, conflicts and refused lines falling in different batches.
    void loteNaoMudaOResultado_data()
    {
        QTest::addColumn<int>("tamanho");
        // Sizes 1, 2, 3 and 7 split the 40 lines at different points, so the refused dates, type-4
        // records, conflict and repeated NSR land at the start, middle or end of a batch depending
        // on the row.
        for (const int t : {1, 2, 3, 7})
            QTest::newRow(qPrintable(QStringLiteral("lote de %1").arg(t))) << t;
    }
    void loteNaoMudaOResultado()
    {
        QFETCH(int, tamanho);
        QStringList l{Cab1510(), Nsr(1) + "2" + "01032024" + "0800" + "1" + "12345678000199" + Fill("", 12, u'0')
                                     + Fill("EMPRESA", 150) + Fill("RUA A", 100)};
        // Line n + 1 carries NSR n: every ninth has an impossible date (9, 18, 27, 36), every
        // eleventh is a type-4 record (11, 22, 33), and of the rest each multiple of 3 has an
        // unlinked PIS.
        for (int n = 2; n <= 40; ++n) {
            // The hour is 8 plus the tens of n and the minutes are n itself, since n never passes
            // 40, so NSR 18 is at 09:18 and NSR 26 at 10:26.
            const QString hora = QStringLiteral("%1%2").arg(8 + n / 10, 2, 10, QChar(u'0')).arg(n % 60, 2, 10, QChar(u'0'));
            if (n % 9 == 0)
                l << M1510(n, "31022024", hora, "012345678901"); // impossible date
            else if (n % 11 == 0)
                l << Nsr(n) + "4" + "01032024" + "0900" + "01032024" + "0910";
            else
                l << M1510(n, "01032024", hora, n % 3 ? "012345678901" : "098765432109");
        }
        l << M1510(12, "01032024", "1700", "012345678901"); // NSR repeated in the file
        const QString arq = arquivo("lotes.txt", l);
        // Each run calls init and reinserts the same two punches, so every batch size starts from
        // the same database. The summary joins counts, lists and rows in insertion order, so a
        // change of order also shows up as a difference.
        const auto gravar = [&](int lote) {
            init();
            // Stored before: NSR 5 as the file has it, NSR 26 another punch under its number.
            m_banco.exec("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                         "VALUES (1, 10, 5, '2024-03-01', '08:05', '012345678901'), "
                         "(1, 10, 26, '2024-02-01', '07:00', '012345678901')");
            TImportadorAFD imp(m_banco.db());
            // Set before Importar, since the file is split into batches of this many lines as it
            // is read.
            imp.TamanhoLote = lote;
            const TResultadoImportacaoAFD r = imp.Importar(1, arq, QStringLiteral("1510"));
            QStringList s{QStringLiteral("%1 %2 %3 %4 %5 existentes %6 maior %7")
                              .arg(r.Registros[1])
                              .arg(r.Registros[2])
                              .arg(r.Registros[3])
                              .arg(r.Registros[4])
                              .arg(r.Registros[5])
                              .arg(r.MarcacoesExistentes)
                              .arg(r.MaiorNSR)};
            for (const TNaoEncontrado &n : r.NaoEncontrados)
                s << QStringLiteral("sem funcionário %1 %2").arg(n.NSR, n.Hora);
            for (const TLinhaRejeitada &j : r.Rejeitadas)
                s << QStringLiteral("recusada %1 %2 %3").arg(j.Linha).arg(j.NSR, j.Motivo);
            for (const TConflitoNSR &c : r.Conflitos)
                s << QStringLiteral("conflito %1 %2 %3 / %4").arg(c.Linha).arg(c.NSR, c.Marcacao, c.Gravada);
            // Rows are ordered by their generated key, which is the order they were inserted in;
            // this is how the file's order is checked.
            return s + linhas("SELECT nsr, codrepfuncionario, horamarcacao FROM repafdregistro3 ORDER BY codrepafdregistro3")
                   + linhas("SELECT nsr FROM repafdregistro4 ORDER BY codrepafdregistro4");
        };
        // 20000 keeps the whole file in one batch, the reference that every smaller size must
        // reproduce.
        const QStringList umLote = gravar(20000);
        QVERIFY(umLote.contains(QStringLiteral("recusada 19 000000018 data ilegível")));
        QVERIFY(umLote.contains(QStringLiteral("recusada 42 000000012 NSR repetido no arquivo")));
        QCOMPARE(umLote.filter(QStringLiteral("conflito 27 26 01/03/2024")).size(), 1);
        QCOMPARE(gravar(tamanho), umLote);
    }

    void importa671()
    {
        const QString arq = arquivo("a671.txt", QStringList{
            Cab671(),
            M671(1, "2024-03-15T08:01:00-0300", "011122233344"),       // 20 by CPF
            M671(2, "2024-03-15T08:02:00-0300", "099988877766", '7'),  // dismissed 21, none active
            M671(3, "2024-03-15T08:03:00-0300", "044433322211"),       // 22 by PIS
            M671(4, "2024-03-15T08:04:00-0300", "000000012345"),       // too short
            M671(5, "2024-03-15T25:04:00-0300", "011122233344"),       // impossible time
            R5_671(6, "2024-03-15T09:00:00-0300", "A", "011122233344", "EVA   "),
        });
        // The Portaria is trimmed before use, so ' 671 ' is reported as 671.
        const TResultadoImportacaoAFD r = importar(2, arq, QStringLiteral(" 671 "));
        QCOMPARE(r.Portaria, QStringLiteral("671"));
        // Each punch keeps the identifier the file gave it; EVA (20) is known by her code.
        QCOMPARE(linhas("SELECT codrepfuncionario, nsr, to_char(datamarcacao, 'DD/MM/YYYY'), horamarcacao, pis "
                        "FROM repafdregistro3 WHERE codrep = 2 ORDER BY nsr"),
                 QStringList({"20|1|15/03/2024|08:01|011122233344", "21|2|15/03/2024|08:02|099988877766",
                              "22|3|15/03/2024|08:03|044433322211", "-|4|15/03/2024|08:04|000000012345"}));
        // Only NSR 4 is listed: 000000012345 matches neither a CPF nor a PIS. The dismissed FABIO
        // still takes NSR 2, since no active employee holds his CPF.
        QCOMPARE(r.NaoEncontrados.size(), 1);
        QCOMPARE(r.NaoEncontrados.at(0).Identificacao, QStringLiteral("000000012345"));
        // The one refused line is NSR 5, with hour 25.
        QCOMPARE(r.Rejeitadas.size(), 1);
        // The stored employees are linked to the clock with their own code.
        QCOMPARE(linhas("SELECT codrepfuncionario, codigonorep FROM vinculorepfuncionario WHERE codrep = 2 "
                        "ORDER BY 1"),
                 QStringList({"20|20", "21|21", "22|22"}));
        // The name is stored without its trailing blanks, the employee is found through the CPF as
        // for punches, and horagravacao takes the record's time.
        QCOMPARE(linhas("SELECT nsr, operacao, pis, nomeempregado, codrepfuncionario, horagravacao FROM repafdregistro5"),
                 QStringList({"6|A|011122233344|EVA|20|09:00"}));
        // The highest stored punch is NSR 3, but ultimonsr reaches 6 through the R5 record, so an
        // employee record moves it as well as a punch does.
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 2").toInt(), 6);
        // Headers and other record types of a 671 file are not stored.
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro1").toInt(), 0);
    }

    void fimDeLinhaECodificacao_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QStringList l = {Cab1510(), M1510(1, "01032024", "0801", "012345678901"),
                               M1510(2, "01032024", "0802", "012345678901"), M1510(3, "01032024", "0803", "098765432109")};
        QTest::newRow("CR LF") << (l.join("\r\n") + "\r\n").toLatin1();
        // No break after the last line: the final record must still be read as whole.
        QTest::newRow("LF") << l.join("\n").toLatin1();
        QTest::newRow("CR") << (l.join("\r") + "\r").toLatin1();
        // The UTF-8 mark comes before otherwise ASCII text, so only the three mark bytes have to
        // be passed over.
        QTest::newRow("BOM UTF-8") << QByteArray("\xEF\xBB\xBF" + (l.join("\r\n") + "\r\n").toUtf8());
        // An FF FE mark followed by the QString's UTF-16 code units copied byte for byte, two
        // bytes per character.
        QByteArray u16("\xFF\xFE");
        const QString t = l.join("\r\n") + "\r\n";
        u16.append(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
        QTest::newRow("BOM UTF-16") << u16;
        // Blank lines before, between and after the records; none of them may count as refused or
        // shift the numbering of the records.
        QTest::newRow("linhas vazias") << ("\r\n\r\n" + l.join("\r\n\r\n") + "\n\n").toLatin1();
    }
    void fimDeLinhaECodificacao()
    {
        QFETCH(QByteArray, bytes);
        const TResultadoImportacaoAFD r = importar(1, arquivo("fim.txt", bytes), QStringLiteral("1510"));
        // Every encoding and line ending gives the same three rows: NSR 1 and 2 for employee 10,
        // and NSR 3 unlinked, shown as 0.
        QCOMPARE(linhas("SELECT nsr, horamarcacao, coalesce(codrepfuncionario, 0) FROM repafdregistro3 ORDER BY nsr"),
                 QStringList({"1|08:01|10", "2|08:02|10", "3|08:03|0"}));
        QVERIFY(r.Rejeitadas.isEmpty());
        // Reading the header's company name checks that the first line also survives the mark and
        // the line endings.
        QCOMPARE(scalar("SELECT razaosocial FROM repafdregistro1").toString(), QStringLiteral("EMPRESA TESTE LTDA"));
    }

    void leiauteErrado_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QString>("portaria");
        QTest::addColumn<QStringList>("conteudo");
        QTest::addColumn<QString>("trecho");
        // Each row names the text the error must contain: a 671 file on the 1510 clock, a 1510
        // file on the 671 clock, an unknown Portaria, and a 22-character line too short to be any
        // punch.
        QTest::newRow("671 num REP 1510") << 1 << "1510" << QStringList{Cab671(), M671(1, "2024-03-15T08:01:00-0300", "011122233344")} << "Portaria 671";
        QTest::newRow("1510 num REP 671") << 2 << "671" << QStringList{M1510(1, "01032024", "0801", "012345678901")} << "Portaria 1510";
        QTest::newRow("portaria desconhecida") << 1 << "1511" << QStringList{Cab1510()} << "desconhecida";
        QTest::newRow("ilegível") << 1 << "1510" << QStringList{"000000001" + QStringLiteral("3") + "xxxxxxxxxxxx"} << "leiaute";
    }
    void leiauteErrado()
    {
        QFETCH(int, codrep);
        QFETCH(QString, portaria);
        QFETCH(QStringList, conteudo);
        QFETCH(QString, trecho);
        const QString arq = arquivo("errado.txt", conteudo);
        // Through the module: the failure is shown and logged, nothing is stored, and the caller
        // learns that the file was not imported.
        PromptRecorder prompts;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        // ImportarArquivoAFD returns false in every row; PromptRecorder catches the message in
        // place of a dialog, and its last text must hold the expected fragment.
        QVERIFY(!cFuncoesModuloREP_Comunicacao::ImportarArquivoAFD(codrep, arq, portaria));
        QVERIFY2(prompts.ultimo().contains(trecho), qPrintable(prompts.ultimo()));
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        // Counting headers and punches together proves that neither was written, whichever check
        // refused the file.
        QCOMPARE(scalar("SELECT (SELECT count(*) FROM repafdregistro1) + (SELECT count(*) FROM repafdregistro3)").toInt(), 0);
    }

    void interrompidaNoMeio()
    {
        QStringList l{Cab1510()};
        // Nine punches, NSR i at 08:0i, all for employee 10.
        for (int i = 1; i <= 9; ++i)
            l << M1510(i, "01032024", QStringLiteral("08%1").arg(i, 2, 10, QChar(u'0')), "012345678901");
        const QString arq = arquivo("meio.txt", l);
        // Some punches are already there, as after an earlier collection.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                     "VALUES (1, 10, 2, '2024-03-01', '08:02', '012345678901')");
        {
            // Scoped so this importer is destroyed before the re-run uses the same connection.
            TImportadorAFD imp(m_banco.db());
            imp.TamanhoLote = 2;
            // AposLote runs after each stored batch; with batches of 2, the throw at the batch
            // numbered 3 comes after earlier batches were written, and the counts below show those
            // batches gone.
            imp.AposLote = [](int lote) {
                if (lote == 3)
                    Falhar(QStringLiteral("queda simulada"));
            };
            QVERIFY_THROWS_EXCEPTION(ErroPrx, imp.Importar(1, arq, QStringLiteral("1510")));
        }
        // One row is left, the one inserted before the run: the punches of earlier batches, the
        // header and the ultimonsr update went away with the failed run.
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro1").toInt(), 0);
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 0);
        // The connection is usable and a re-run stores exactly the missing punches.
        TImportadorAFD imp(m_banco.db());
        imp.TamanhoLote = 2;
        const TResultadoImportacaoAFD r = imp.Importar(1, arq, QStringLiteral("1510"));
        // Eight new punches and one existing one add up to the nine NSRs; 9/9 shows that no NSR
        // was stored twice.
        QCOMPARE(r.Registros[3], 8);
        QCOMPARE(r.MarcacoesExistentes, 1);
        QCOMPARE(scalar("SELECT count(DISTINCT nsr) || '/' || count(*) FROM repafdregistro3").toString(), QStringLiteral("9/9"));
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 9);
    }

    // A punch of an employee unknown at import is linked once he is registered: by the next
    // import of the clock, or when his register is saved; by the same rule as a new punch.
    void vinculoPosterior_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("cadastro"); // the employee registered after the first import
        QTest::addColumn<bool>("reimportar");  // else: the register's save links
        QTest::addColumn<QString>("esperado"); // employee|pis of the punch afterwards
        // A 1510 punch for PIS 055544433322, which no employee holds after init.
        const QString p1510 = M1510(1, "01032024", "0801", "055544433322");
        const QString p671 = M671(1, "2024-03-15T08:01:00-0300", "066677788899");
        // Employee 30, written as '5554443332-2' and linked to clock 1 with code 30, which is the
        // match the 1510 punch needs.
        const QString ana = "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                            "(30, 'NOVA', '5554443332-2', ''); "
                            "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) VALUES (1, 30, 30)";
        // Employee 31 with CPF 666.777.888-99, which the 671 punch carries as 066677788899; he has
        // no link to clock 2 before the import.
        const QString eva = "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                            "(31, 'NOVO', '12312312312', '666.777.888-99')";
        QTest::newRow("1510 reimportado") << 1 << p1510 << ana << true << "30|055544433322";
        QTest::newRow("1510 cadastro salvo") << 1 << p1510 << ana << false << "30|055544433322";
        // A 1510 punch names only employees linked to the clock.
        QTest::newRow("1510 sem vínculo ao REP")
            << 1 << p1510 << "INSERT INTO repfuncionario (codrepfuncionario, nome, pis) VALUES (30, 'NOVA', '55544433322')"
            << true << "-|055544433322";
        // A 671 punch keeps the CPF its clock wrote, in the punch table's form, whatever PIS its
        // employee has: one registered with a PIS of zeros (as 671 registers often are) does not
        // turn it into zeros.
        QTest::newRow("671 reimportado") << 2 << p671 << eva << true << "31|066677788899";
        QTest::newRow("671 cadastro salvo") << 2 << p671 << eva << false << "31|066677788899";
        // The same employee with a PIS of twelve zeros; the expected row still holds the CPF, not
        // the zeros.
        const QString semPis = QString(eva).replace("'12312312312'", "'000000000000'");
        QTest::newRow("671 PIS de zeros reimportado") << 2 << p671 << semPis << true << "31|066677788899";
        QTest::newRow("671 PIS de zeros cadastro salvo") << 2 << p671 << semPis << false << "31|066677788899";
    }
    void vinculoPosterior()
    {
        QFETCH(int, codrep);
        QFETCH(QString, linha);
        QFETCH(QString, cadastro);
        QFETCH(bool, reimportar);
        QFETCH(QString, esperado);
        const QString portaria = codrep == 1 ? QStringLiteral("1510") : QStringLiteral("671");
        const QString arq = arquivo("tardio.txt", QStringList{codrep == 1 ? Cab1510() : Cab671(), linha});
        // First import: the punch is stored without employee and listed once.
        QCOMPARE(importar(codrep, arq, portaria).NaoEncontrados.size(), 1);
        m_banco.exec(cadastro);
        if (reimportar) {
            const TResultadoImportacaoAFD r = importar(codrep, arq, portaria);
            QCOMPARE(r.Registros[3], 0);
            // The second import stores nothing new but links the existing punch, except in the row
            // where the employee has no link to the 1510 clock.
            QCOMPARE(r.MarcacoesVinculadas, esperado.startsWith(u'-') ? 0 : 1);
        } else {
            // The register's save path runs inside a transaction that the test commits; 30 +
            // codrep - 1 names employee 30 for clock 1 and employee 31 for clock 2.
            Transacao t(m_banco.db());
            QCOMPARE(VincularMarcacoesDoFuncionario(m_banco.db(), 30 + codrep - 1), 1);
            t.confirmar();
        }
        QCOMPARE(linhas("SELECT codrepfuncionario, pis FROM repafdregistro3"), QStringList{esperado});
        // Linking a 671 punch also links its employee to clock 2 under his own code, as the import
        // does in importa671.
        if (codrep == 2)
            QCOMPARE(linhas("SELECT codrepfuncionario, codigonorep FROM vinculorepfuncionario WHERE codrep = 2"),
                     QStringList{"31|31"});
    }

    // Lines that are no whole record are listed with their number and reason and the rest of
    // the file is stored: a punch cut short (an interrupted download) does not move ultimonsr
    // past itself, a control character (a NUL among them) never reaches the server, and a line
    // longer than any record is passed over as it is read.
    void linhasRecusadas_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QByteArray>("ruim");
        QTest::addColumn<QString>("motivo");
        // A full M1510 line is 34 characters: NSR 9, type 1, date 8, time 4 and a 12-digit PIS, so
        // bytes 27 and 30 fall inside the PIS.
        const QByteArray m1510 = M1510(2, "01032024", "0802", "012345678901").toLatin1();
        const QByteArray m671 = M671(2, "2024-03-15T08:02:00-0300", "011122233344").toLatin1();
        // Thirty characters end inside the 1510 PIS; forty end inside the 671 CPF, which starts
        // after the NSR, the type and the 24-character date-time.
        QTest::newRow("1510 incompleta") << 1 << m1510.left(30) << "linha incompleta";
        QTest::newRow("671 incompleta") << 2 << m671.left(40) << "linha incompleta";
        QTest::newRow("1510 NUL no PIS") << 1 << QByteArray(m1510).replace(27, 1, QByteArray(1, '\0'))
                                         << "caractere de controle na linha";
        QTest::newRow("671 NUL no CPF") << 2 << QByteArray(m671).replace(40, 1, QByteArray(1, '\0'))
                                        << "caractere de controle na linha";
        QTest::newRow("1510 tabulação") << 1 << QByteArray(m1510).replace(30, 1, "\t") << "caractere de controle na linha";
        // Nine digits only: the NSR can be read and is reported, but there is no type to pick a
        // layout from.
        QTest::newRow("curta demais para ter tipo") << 1 << QByteArray("000000002") << "linha incompleta";
        // 3 MiB after the NSR, longer than any record; the reader hands over a shortened line
        // flagged as long, so the reason given differs from that of an incomplete line.
        QTest::newRow("longa") << 1 << QByteArray("000000002") + QByteArray(3 << 20, '3') << "linha longa demais";
    }
    void linhasRecusadas()
    {
        QFETCH(int, codrep);
        QFETCH(QByteArray, ruim);
        QFETCH(QString, motivo);
        const bool b1510 = codrep == 1;
        const QByteArray cab = (b1510 ? Cab1510() : Cab671()).toLatin1();
        const QByteArray m1 = (b1510 ? M1510(1, "01032024", "0801", "012345678901")
                                     : M671(1, "2024-03-15T08:01:00-0300", "011122233344"))
                                  .toLatin1();
        const QByteArray m3 = (b1510 ? M1510(3, "01032024", "0803", "012345678901")
                                     : M671(3, "2024-03-15T08:03:00-0300", "011122233344"))
                                  .toLatin1();
        // Quotes and a backslash in a name reach the table as they stand.
        const QByteArray r5 = (b1510 ? Nsr(4) + "5" + "01032024" + "1000" + "A" + "012345678901" + Fill("D'AVILA \\ \"X\"", 52)
                                     : R5_671(4, "2024-03-15T09:00:00-0300", "A", "011122233344", "D'AVILA \\ \"X\""))
                                  .toLatin1();
        // Lines: header 1, NSR 1 on 2, the bad line on 3, NSR 3 on 4, and the R5 record, NSR 4, on
        // 5.
        const TResultadoImportacaoAFD r =
            importar(codrep, arquivo("recusa.txt", cab + "\r\n" + m1 + "\r\n" + ruim + "\r\n" + m3 + "\r\n" + r5 + "\r\n"),
                     b1510 ? QStringLiteral("1510") : QStringLiteral("671"));
        QCOMPARE(r.Rejeitadas.size(), 1);
        QCOMPARE(r.Rejeitadas.at(0).Linha, 3);
        QCOMPARE(r.Rejeitadas.at(0).Motivo, motivo);
        // The refused line is reported with its NSR field as read, nine digits, however unusable
        // the rest of the line is.
        QCOMPARE(r.Rejeitadas.at(0).NSR, QStringLiteral("000000002"));
        QCOMPARE(linhas(QStringLiteral("SELECT nsr FROM repafdregistro3 WHERE codrep = %1 ORDER BY nsr").arg(codrep)),
                 QStringList({"1", "3"}));
        QCOMPARE(scalar("SELECT nomeempregado FROM repafdregistro5").toString(), QStringLiteral("D'AVILA \\ \"X\""));
        // MaiorNSR is 4, from the R5 record, although NSR 2 was refused.
        QCOMPARE(r.MaiorNSR, 4);
        // The whole line, once downloaded again, is stored.
        const QByteArray inteira = b1510 ? M1510(2, "01032024", "0802", "012345678901").toLatin1()
                                         : M671(2, "2024-03-15T08:02:00-0300", "011122233344").toLatin1();
        // A file holding only the whole NSR 2 adds one punch, because the refusal left no trace
        // that would make it count as stored.
        const TResultadoImportacaoAFD r2 = importar(codrep, arquivo("inteira.txt", cab + "\r\n" + inteira + "\r\n"),
                                                    b1510 ? QStringLiteral("1510") : QStringLiteral("671"));
        QCOMPARE(r2.Registros[3], 1);
    }

    // A line shorter than its record. The file's last line may be cut by an interrupted
    // download: whatever its type, it waits for the complete file. Any other is as its writer
    // made it: stored when its NSR, date, time and PIS, CPF or employer's CNPJ/CPF read whole.
    void linhaCurta_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QString>("linha");   // NSR 2, between NSR 1 and 3 or last
        QTest::addColumn<bool>("ultima");
        QTest::addColumn<QString>("gravada"); // the record of NSR 2 afterwards; empty: none
        QTest::addColumn<QString>("inteira"); // the whole line, imported next; empty: none
        QTest::addColumn<QString>("depois");  // the record of NSR 2 then
        // NSR, type, date and time followed by an 11-digit PIS: one character short of a 1510
        // punch, with every digit of the PIS present.
        const QString pis11 = Nsr(2) + "3" + "01032024" + "0802" + "12345678901";
        // A 671 punch cut at 46 keeps its NSR, type, date-time and CPF and loses only what follows
        // them.
        const QString m671 = M671(2, "2024-03-15T08:02:00-0300", "011122233344");
        const QString maria = QStringLiteral("MARIA FERNANDES GONÇALVES");
        const QString r5 = Nsr(2) + "5" + "01032024" + "1000" + "A" + "012345678901";
        const QString r5_671 = R5_671(2, "2024-03-15T10:00:00-0300", "A", "011122233344", maria);
        // In the middle of the file, the short line is stored as written, its PIS zero-filled to
        // 12 and matched to employee 10.
        QTest::newRow("1510 PIS de 11 dígitos no meio") << 1 << pis11 << false << "10|012345678901" << "" << "";
        // The same line last, with no line break, is refused and left for the complete file, which
        // then stores it.
        QTest::newRow("1510 marcação cortada no fim") << 1 << pis11 << true << "" << M1510(2, "01032024", "0802", "012345678901")
                                                      << "10|012345678901";
        QTest::newRow("671 sem código de verificação no meio") << 2 << m671.left(46) << false << "20|011122233344" << ""
                                                               << "";
        QTest::newRow("671 marcação cortada no fim") << 2 << m671.left(46) << true << "" << m671 << "20|011122233344";
        QTest::newRow("1510 funcionário cortado no fim") << 1 << r5 + "Maria" << true << "" << r5 + Fill(maria, 52) << maria;
        // An employee record whose name stops at 'Maria', without the fill blanks, is stored with
        // that name when it is not the last line.
        QTest::newRow("1510 funcionário sem brancos no meio") << 1 << r5 + "Maria" << false << "Maria" << "" << "";
        QTest::newRow("671 funcionário cortado no fim") << 2 << r5_671.left(55) << true << "" << r5_671 << maria;
        // Cut by its last character, a field whose first digit is the fill's zero holds only 10
        // digits of the PIS or CPF: the line is refused, and the complete file stores it whole.
        const QString m1510 = M1510(2, "01032024", "0802", "012345678901");
        const QString m671tipo7 = M671(2, "2024-03-15T08:02:00-0300", "011122233344", '7');
        const QString r5inteira = r5 + Fill(maria, 52);
        // Thirty-three characters of a full punch keep only 11 of its 12 PIS columns, starting
        // with the fill zero, so just 10 real digits: the line is refused even in the middle.
        QTest::newRow("1510 marcação sem o último dígito no meio") << 1 << m1510.left(33) << false << "" << m1510
                                                                  << "10|012345678901";
        QTest::newRow("671 tipo 7 sem o último dígito no meio") << 2 << m671tipo7.left(45) << false << "" << m671tipo7
                                                               << "20|011122233344";
        QTest::newRow("671 tipo 3 sem o último dígito no meio") << 2 << m671.left(45) << false << "" << m671
                                                               << "20|011122233344";
        QTest::newRow("1510 funcionário sem o último dígito no meio") << 1 << r5.left(34) << false << "" << r5inteira
                                                                     << maria;
        QTest::newRow("671 funcionário sem o último dígito no meio") << 2 << r5_671.left(46) << false << "" << r5_671
                                                                    << maria;
        // The employer's CNPJ/CPF fills its 14 columns: a line that ends inside them is refused;
        // one that ends after them is stored as written.
        const QString empregador = Nsr(2) + "2" + "01032024" + "1000" + "1" + "34738980000145" + Fill("", 12, u'0')
                                   + Fill("EMPRESA TESTE LTDA", 150) + Fill("RUA A", 100);
        // The CNPJ occupies columns 24 to 37, after NSR 9, type 1, date 8, time 4 and the
        // identifier type 1, so cuts at 30 and 36 end inside it and a cut at 37 ends just after
        // it.
        QTest::newRow("1510 empregador cortado no CNPJ no meio") << 1 << empregador.left(30) << false << "" << empregador
                                                                << "34738980000145";
        QTest::newRow("1510 empregador sem o último dígito do CNPJ no meio")
            << 1 << empregador.left(36) << false << "" << empregador << "34738980000145";
        QTest::newRow("1510 empregador cortado depois do CNPJ no meio") << 1 << empregador.left(37) << false
                                                                       << "34738980000145" << "" << "";
        // The header with NSR 2 written over its first nine characters and cut at 20 also ends
        // inside its CNPJ: it is refused, and no complete line follows it.
        QTest::newRow("1510 cabeçalho cortado no CNPJ no meio") << 1 << QString(Cab1510()).replace(0, 9, Nsr(2)).left(20)
                                                               << false << "" << "" << "";
    }
    void linhaCurta()
    {
        QFETCH(int, codrep);
        QFETCH(QString, linha);
        QFETCH(bool, ultima);
        QFETCH(QString, gravada);
        QFETCH(QString, inteira);
        QFETCH(QString, depois);
        const bool b1510 = codrep == 1;
        const QString portaria = b1510 ? QStringLiteral("1510") : QStringLiteral("671");
        const QString cab = b1510 ? Cab1510() : Cab671();
        const QString m1 = b1510 ? M1510(1, "01032024", "0801", "012345678901") : M671(1, "2024-03-15T08:01:00-0300", "011122233344");
        const QString m3 = b1510 ? M1510(3, "01032024", "0803", "012345678901") : M671(3, "2024-03-15T08:03:00-0300", "011122233344");
        // The character after the nine-digit NSR picks where NSR 2 is looked up: the punch table
        // for types 3 and 7, the employee table for type 5, and for any other type the cnpjcpf
        // column of the table named after it.
        const QChar tipo = linha.at(9);
        const QString registro =
            tipo == u'3' || tipo == u'7'
                ? QStringLiteral("SELECT coalesce(codrepfuncionario::text, '-') || '|' || pis FROM repafdregistro3 "
                                 "WHERE codrep = %1 AND nsr = 2").arg(codrep)
            : tipo == u'5'
                ? QStringLiteral("SELECT nomeempregado FROM repafdregistro5 WHERE codrep = %1 AND nsr = 2").arg(codrep)
                : QStringLiteral("SELECT cnpjcpf FROM repafdregistro%1 WHERE codrep = %2 AND nsr = 2").arg(tipo).arg(codrep);
        // Last, the short line ends the file without a line break, as a cut download does.
        const QByteArray bytes = ultima ? (QStringList{cab, m1}.join("\r\n") + "\r\n" + linha).toLatin1()
                                        : (QStringList{cab, m1, linha, m3}.join("\r\n") + "\r\n").toLatin1();
        const TResultadoImportacaoAFD r = importar(codrep, arquivo("curta.txt", bytes), portaria);
        QCOMPARE(linhas(registro), gravada.isEmpty() ? QStringList() : QStringList{gravada});
        if (gravada.isEmpty()) {
            QCOMPARE(r.Rejeitadas.size(), 1);
            QCOMPARE(r.Rejeitadas.at(0).Linha, 3);
            QCOMPARE(r.Rejeitadas.at(0).Motivo, QStringLiteral("linha incompleta"));
        } else {
            QVERIFY(r.Rejeitadas.isEmpty());
        }
        // The clock is read again from the NSR after the highest stored: a waiting line is not
        // passed over.
        QCOMPARE(scalar(QStringLiteral("SELECT ultimonsr FROM rep WHERE codrep = %1").arg(codrep)).toInt(), ultima ? 1 : 3);
        if (inteira.isEmpty())
            return;
        // The complete file ends with the whole line and a line break, and must give the expected
        // record.
        importar(codrep, arquivo("inteira.txt", QStringList{cab, m1, inteira}), portaria);
        QCOMPARE(linhas(registro), QStringList{depois});
    }

    // A punch whose NSR the clock's punches already hold for another day, time or employee is
    // stored beside it and listed; one that holds the same (without employee yet) is the punch
    // itself. A second import adds nothing.
    void conflitoNSR()
    {
        // NSR 20 is stored at 09:00 for employee 10, NSR 21 as the file has it but without
        // employee, and NSR 23 at the same time but for employee 13.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) VALUES "
                     "(1, 10, 20, '2024-03-01', '09:00', '012345678901'), "
                     "(1, NULL, 21, '2024-03-01', '08:21', '012345678901'), "
                     "(1, 13, 23, '2024-03-01', '08:23', '000000000123')");
        const QString arq = arquivo("conflito.txt", QStringList{
            Cab1510(), M1510(20, "01032024", "0820", "012345678901"), M1510(21, "01032024", "0821", "012345678901"),
            M1510(22, "01032024", "0822", "012345678901"), M1510(23, "01032024", "0823", "012345678901")});
        PromptRecorder prompts;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        QList<TResultadoImportacaoAFD> exibidos;
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
            [&](const TResultadoImportacaoAFD &r) { exibidos << r; });
        // Imported through the module so that the not-found display and UltimaImportacao are
        // exercised; the call returns true although conflicts are found.
        QVERIFY(cFuncoesModuloREP_Comunicacao::ImportarArquivoAFD(1, arq, QStringLiteral("1510")));
        const TResultadoImportacaoAFD r = cFuncoesModuloREP_Comunicacao::UltimaImportacao();
        // Three new rows: NSR 20 beside the 09:00 punch, NSR 22, and NSR 23 beside DIEGO's. NSR 21
        // is the one existing punch, and it gains employee 10.
        QCOMPARE(r.Registros[3], 3);
        QCOMPARE(r.MarcacoesExistentes, 1);
        QCOMPARE(linhas("SELECT nsr, horamarcacao, coalesce(codrepfuncionario, 0) FROM repafdregistro3 "
                        "ORDER BY nsr, horamarcacao, codrepfuncionario"),
                 QStringList({"20|08:20|10", "20|09:00|10", "21|08:21|10", "22|08:22|10", "23|08:23|10", "23|08:23|13"}));
        QCOMPARE(r.Conflitos.size(), 2);
        // A conflict carries the file line, the NSR, the file's punch as date, time and PIS, and
        // the stored punch as date, time and employee name.
        QCOMPARE(r.Conflitos.at(0).Linha, 2);
        QCOMPARE(r.Conflitos.at(0).NSR, QStringLiteral("20"));
        QCOMPARE(r.Conflitos.at(0).Marcacao, QStringLiteral("01/03/2024 08:20, 012345678901"));
        QCOMPARE(r.Conflitos.at(0).Gravada, QStringLiteral("01/03/2024 09:00, ANA"));
        QCOMPARE(r.Conflitos.at(1).Gravada, QStringLiteral("01/03/2024 08:23, DIEGO"));
        // The display is called once although no employee is missing, so conflicts alone are
        // enough to show the result.
        QCOMPARE(exibidos.size(), 1);
        {
            // TFPisEncontrados built from the result lists both conflicts; column 2 of row 1 holds
            // the file's punch for NSR 23.
            TFPisEncontrados j(r);
            QVERIFY(j.GridConflitos);
            QCOMPARE(j.GridConflitos->rowCount(), 2);
            QCOMPARE(j.GridConflitos->item(1, 2)->text(), QStringLiteral("01/03/2024 08:23, 012345678901"));
        }
        // The second run finds all four punches stored, NSR 20 and 23 included, so nothing is new
        // and nothing conflicts.
        const TResultadoImportacaoAFD r2 = importar(1, arq, QStringLiteral("1510"));
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        QCOMPARE(r2.Registros[3], 0);
        QCOMPARE(r2.MarcacoesExistentes, 4);
        QVERIFY(r2.Conflitos.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 6);
    }

    // An employee dismissed and registered again under a new code with the same PIS or CPF: the
    // clock's cumulative AFD read again holds his punches stored under the old code, which are
    // the same punches (no copy, no conflict); his new punches go to the new code.
    void readmitido_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QString>("identificador"); // the file's PIS (1510) or CPF (671) field
        QTest::addColumn<int>("antigo");
        QTest::addColumn<QString>("readmissao");
        // Marks the old register dismissed on the 10th, after the first five punches and before
        // the sixth on the 20th.
        const QString demitir = QStringLiteral("UPDATE repfuncionario SET demitido = true, datademissao = '2024-03-10' "
                                               "WHERE codrepfuncionario = %1; ");
        // The new code 70 carries the same PIS written with 11 digits and is linked to clock 1,
        // which a 1510 punch needs.
        QTest::newRow("1510") << 1 << "012345678901" << 10
                              << demitir.arg(10)
                                     + "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                                       "(70, 'ANA', '12345678901', ''); INSERT INTO vinculorepfuncionario (codrep, "
                                       "codrepfuncionario, codigonorep) VALUES (1, 70, 70)";
        QTest::newRow("671") << 2 << "011122233344" << 20
                             << demitir.arg(20)
                                    + "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                                      "(70, 'EVA', '55566677788', '111.222.333-44')";
        // The punches keep his old PIS; his CPF names him still.
        QTest::newRow("671 com outro PIS") << 2 << "011122233344" << 20
                                           << demitir.arg(20)
                                                  + "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                                                    "(70, 'EVA', '10987654326', '11122233344')";
    }
    void readmitido()
    {
        QFETCH(int, codrep);
        QFETCH(QString, identificador);
        QFETCH(int, antigo);
        QFETCH(QString, readmissao);
        const bool b1510 = codrep == 1;
        const QString portaria = b1510 ? QStringLiteral("1510") : QStringLiteral("671");
        // Punch NSR nsr on day dia of March 2024 at 08:00, in the clock's layout, with the row's
        // identifier.
        auto marcacao = [&](int nsr, int dia) {
            const QString dd = QString::number(dia).rightJustified(2, u'0');
            return b1510 ? M1510(nsr, dd + "032024", "0800", identificador)
                         : M671(nsr, "2024-03-" + dd + "T08:00:00-0300", identificador);
        };
        QStringList l{b1510 ? Cab1510() : Cab671()};
        for (int nsr = 1; nsr <= 5; ++nsr)
            l << marcacao(nsr, nsr);
        // Before the readmission, all five punches go to the old code.
        const TResultadoImportacaoAFD r = importar(codrep, arquivo("antes.txt", l), portaria);
        QCOMPARE(r.Registros[3], 5);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM repafdregistro3 WHERE codrepfuncionario = %1").arg(antigo)).toInt(),
                 5);
        m_banco.exec(readmissao);
        l << marcacao(6, 20);
        // The second file is the first plus NSR 6: the five earlier punches count as existing
        // under the old code, not as conflicts, and only NSR 6 is new and goes to 70.
        const TResultadoImportacaoAFD r2 = importar(codrep, arquivo("depois.txt", l), portaria);
        QVERIFY(r2.Conflitos.isEmpty());
        QCOMPARE(r2.MarcacoesExistentes, 5);
        QCOMPARE(r2.Registros[3], 1);
        // Grouping by employee shows that the old code kept its five punches and 70 has one.
        QCOMPARE(linhas("SELECT codrepfuncionario, count(*) FROM repafdregistro3 GROUP BY 1 ORDER BY 1"),
                 QStringList({QStringLiteral("%1|5").arg(antigo), "70|1"}));
    }

    // A PIS of zeros (usual under Portaria 671, where the CPF identifies) names nobody: two
    // employees registered with it are two people, and a 1510 punch carrying it belongs to none.
    void pisDeZeros()
    {
        // CAIO and DORA both have a PIS of zeros, one with 12 digits and one with 11, different
        // CPFs, and links to clock 1 only.
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                     "(30, 'CAIO', '000000000000', '123.456.789-09'), (31, 'DORA', '00000000000', '987.654.321-00'); "
                     "INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) VALUES (1, 30, 30), (1, 31, 31)");
        const QString cab = Cab671();
        // CAIO's CPF, in the form the 671 file writes it, stores NSR 10 on clock 2.
        QCOMPARE(importar(2, arquivo("caio.txt", QStringList{cab, M671(10, "2024-03-15T07:53:00-0300", "012345678909")}),
                          QStringLiteral("671")).Registros[3],
                 1);
        // DORA's punch reuses NSR 10 at the same moment with another CPF: it is a second punch and
        // a conflict, not CAIO's punch found again.
        const TResultadoImportacaoAFD r =
            importar(2, arquivo("dora.txt", QStringList{cab, M671(10, "2024-03-15T07:53:00-0300", "098765432100")}),
                     QStringLiteral("671"));
        QCOMPARE(r.Registros[3], 1);
        QCOMPARE(r.Conflitos.size(), 1);
        QCOMPARE(r.Conflitos.at(0).Gravada, QStringLiteral("15/03/2024 07:53, CAIO"));
        QCOMPARE(linhas("SELECT nsr, codrepfuncionario FROM repafdregistro3 WHERE codrep = 2 ORDER BY codrepfuncionario"),
                 QStringList({"10|30", "10|31"}));

        // A 1510 punch with a PIS of zeros on clock 1, where both are linked, is stored without
        // employee and listed.
        const TResultadoImportacaoAFD r1510 =
            importar(1, arquivo("zeros.txt", QStringList{Cab1510(), M1510(5, "01032024", "0800", "000000000000")}),
                     QStringLiteral("1510"));
        QCOMPARE(r1510.NaoEncontrados.size(), 1);
        QCOMPARE(linhas("SELECT coalesce(codrepfuncionario, 0) || '|' || pis FROM repafdregistro3 WHERE codrep = 1"),
                 QStringList{"0|000000000000"});
    }

    // Line ends at the edges of the reader's blocks, and an over-long line kept short.
    void leitorLinhas_data()
    {
        QTest::addColumn<bool>("utf16");
        QTest::newRow("bytes") << false;
        QTest::newRow("UTF-16") << true;
    }
    void leitorLinhas()
    {
        QFETCH(bool, utf16);
        QStringList esperadas;
        QString texto;
        // Lines of 99 characters and CR LF: some CR LF pairs fall across a block edge.
        for (int i = 0; texto.size() < (5 << 19); ++i) {
            esperadas << QStringLiteral("%1").arg(i, 99, 10, QChar(u'0'));
            texto += esperadas.last() + QStringLiteral("\r\n");
        }
        // A line of 3 << 20 characters is expected back as its first 1024 characters only, flagged
        // long, and the line after it must come next, so the rest is passed over.
        esperadas << QString(1024, u'L');
        texto += QString(3 << 20, u'L') + QStringLiteral("\r\n");
        esperadas << QStringLiteral("fim");
        // The last line ends with a lone CR, which still ends it.
        texto += QStringLiteral("fim\r");
        QByteArray bytes;
        if (utf16) {
            bytes = QByteArray("\xFF\xFE");
            // The same mark and code-unit copy as in fimDeLinhaECodificacao.
            bytes.append(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
        } else {
            bytes = texto.toLatin1();
        }
        // Uses the importer's own line limit, so the over-long case matches what an import would
        // see.
        TLeitorLinhas leitor(arquivo("blocos.txt", bytes), kLimiteLinhaAFD);
        QString l;
        int n = 0;
        while (leitor.Proxima(l)) {
            QVERIFY(n < esperadas.size());
            QCOMPARE(l, esperadas.at(n));
            // LinhaLonga must hold only for the long line, the one before 'fim'; NumeroLinha
            // counts from 1 and includes the long line.
            QCOMPARE(leitor.LinhaLonga(), n == esperadas.size() - 2);
            QCOMPARE(leitor.NumeroLinha(), n + 1);
            ++n;
        }
        QCOMPARE(n, esperadas.size());
    }

    void leitor671()
    {
        // Lines: header, a bare '0000000013' (NSR 1, type 3, no fields), a type-7 punch with EXTRA
        // after its end, an R5 record, '12345', which is too short for an NSR, and an empty line.
        const QString arq = arquivo("l671.txt", QStringList{
            Cab671(), "0000000013", M671(2, "2024-03-15T08:01:00-0300", "011122233344", '7') + "EXTRA",
            R5_671(3, "2024-03-15T09:00:00-0300", "I", "011122233344", "NOME COM BRANCOS"), "12345", ""});
        auto m = LerAFD671Marcacoes(arq);
        // Only the two punch lines are listed; the short line and the empty one are dropped.
        QCOMPARE(m->Count(), 2);
        QCOMPARE(m->Items(0)->NSR, QStringLiteral("000000001"));
        // The bare punch is kept with an empty date-time and CPF rather than dropped.
        QVERIFY(m->Items(0)->DataHoraISO.isEmpty() && m->Items(0)->CPF.isEmpty());
        QCOMPARE(m->Items(1)->Tipo, QStringLiteral("7"));
        // The check code is read from its fixed columns, so EXTRA after it is ignored.
        QCOMPARE(m->Items(1)->CRC, QStringLiteral("ABCD"));
        auto r5 = LerAFD671Registro5(arq);
        QCOMPARE(r5->Count(), 1);
        // This reader keeps the name's 52 columns, blanks included, while the importer stores it
        // trimmed, as importa671 shows.
        QCOMPARE(r5->Items(0)->Nome, Fill("NOME COM BRANCOS", 52));
        QCOMPARE(r5->Items(0)->CPFResponsavel, QStringLiteral("11111111111"));
        // An empty file gives an empty list.
        QCOMPARE(LerAFD671Marcacoes(arquivo("vazio.txt", QByteArray()))->Count(), 0);
    }

    // A line without a line break is read only as far as a record can reach: the reader's
    // memory does not grow with it.
    void leitor671LinhaSemFim()
    {
        // A header and one punch, then 64 MiB of X with no line break, all on the punch's line.
        const QString arq = m_home.filePath("semfim.txt");
        {
            QFile f(arq);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((Cab671() + "\r\n" + M671(1, "2024-03-15T08:01:00-0300", "011122233344")).toLatin1());
            const QByteArray resto(1 << 20, 'X');
            for (int i = 0; i < 64; ++i)
                f.write(resto);
        }
        // The peak of the process's memory, from here on (Linux).
        auto pico = [] {
            QFile s(QStringLiteral("/proc/self/status"));
            if (!s.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray &l : s.readAll().split('\n'))
                if (l.startsWith("VmHWM:"))
                    return l.mid(6).trimmed().split(' ').value(0).toLongLong();
            return qint64(-1);
        };
        // On Linux, writing 5 to clear_refs resets that peak; where it cannot be written, the test
        // is skipped instead of measuring against an old peak.
        QFile zerar(QStringLiteral("/proc/self/clear_refs"));
        if (!zerar.open(QIODevice::WriteOnly) || zerar.write("5") != 1)
            QSKIP("pico de memória do processo não pode ser zerado aqui");
        zerar.close();
        const qint64 antes = pico();
        auto m = LerAFD671Marcacoes(arq);
        const qint64 depois = pico();
        QCOMPARE(m->Count(), 1);
        QCOMPARE(m->Items(0)->CPF, QStringLiteral("011122233344"));
        // The peak may grow by less than 16 MiB while a 64 MiB line is read, so the reader kept
        // only the part a record can use.
        QVERIFY2(depois - antes < 16 * 1024, qPrintable(QStringLiteral("%1 KiB a mais").arg(depois - antes)));
    }

    void extrato()
    {
        // The name joins the start, end and generation dates, each as ddMMyyyy.
        QCOMPARE(NomeExtratoAFD(QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 4, 5)),
                 QStringLiteral("AFD_01032024_31032024_05042024.txt"));
        // Source lines: a header with extra text, NSR 1 in February, NSR 2 followed by XX, a
        // type-4 record, NSR 4 on 31 March at 23:59, NSR 5 with an unreadable date, and NSR 6 on 1
        // April.
        const QString origem = arquivo("orig.txt", QStringList{
            Cab1510() + "RESTO", M1510(1, "29022024", "0800", "012345678901"), M1510(2, "01032024", "0800", "012345678901") + "XX",
            Nsr(3) + "4" + "01032024" + "0900" + "01032024" + "0910", M1510(4, "31032024", "2359", "012345678901"),
            M1510(5, "3x032024", "0800", "012345678901"), M1510(6, "01042024", "0000", "012345678901")});
        const QString destino = m_home.filePath("extrato.txt");
        // Only NSR 2 and NSR 4 fall in March; the return value counts the punches written, not the
        // lines.
        QCOMPARE(GerarExtratoAFD(origem, QDate(2024, 3, 1), QDate(2024, 3, 31), destino), 2);
        QFile f(destino);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The output is the header and those two punches, each cut to its record length with CR LF
        // after it: RESTO and XX are dropped, and the type-4 record is not copied.
        QCOMPARE(f.readAll(), (Cab1510() + "\r\n" + M1510(2, "01032024", "0800", "012345678901") + "\r\n"
                               + M1510(4, "31032024", "2359", "012345678901") + "\r\n")
                                  .toLatin1());
        f.close();
        // A range with no punch gives the header alone; a 671 file is refused.
        QCOMPARE(GerarExtratoAFD(origem, QDate(2025, 1, 1), QDate(2025, 1, 2), destino), 0);
        QVERIFY_THROWS_EXCEPTION(ErroPrx, GerarExtratoAFD(arquivo("x671.txt", QStringList{Cab671()}), QDate(2024, 3, 1),
                                                          QDate(2024, 3, 31), destino));
    }

    void selecaoEViaArquivo()
    {
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        TDMREP_Comunicacao *dm = cFuncoesModuloREP_Comunicacao::CriarDM();
        // Two active clocks: nothing ticked; Confirmar ticks the current row.
        dm->AbrirListaREP();
        QCOMPARE(dm->QListaREP->recordCount(), 2);
        QVERIFY(!dm->QListaREP->value("marcador").toBool());
        {
            TFSelecionaREP j(dm->DSListaREP);
            j.show();
            // moveTo counts from 1 and valueAt from 0: row 2 is index 1, the row F9 must tick.
            dm->QListaREP->moveTo(2);
            // F9 on the grid confirms the dialog, and since no row was ticked, it ticks the
            // current one.
            QTest::keyClick(j.DBGridC1, Qt::Key_F9);
            QVERIFY(!j.isVisible());
            QCOMPARE(j.result(), int(QDialog::Accepted));
            QVERIFY(dm->QListaREP->valueAt(1, dm->QListaREP->fieldIndex("marcador")).toBool());
            QVERIFY(!dm->QListaREP->valueAt(0, dm->QListaREP->fieldIndex("marcador")).toBool());
            QCOMPARE(dm->QListaREP->recNo(), 2);
        }
        // One active clock opens ticked; "Via Arquivo" imports the file picked for it.
        m_banco.exec("UPDATE rep SET ativo = false WHERE codrep = 2");
        const QString arq = arquivo("via.txt", QStringList{Cab1510(), M1510(1, "01032024", "0801", "098765432109")});
        PromptRecorder prompts;
        // The recorder's default answer is set to true, which, as the expected texts show, accepts
        // the confirmation before receiving.
        prompts.padrao = true;
        // The file dialog is answered with the prepared file, whatever it is asked with.
        DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &) { return std::optional<QString>(arq); });
        QList<int> exibidos;
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
            [&](const TResultadoImportacaoAFD &r) { exibidos << r.NaoEncontrados.size(); });
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            QVERIFY(j->DBGridC1->dataSet()->value("marcador").toBool());
            // Space toggles the current row, so two presses check the toggle in both directions
            // and leave it ticked.
            QTest::keyClick(j->DBGridC1, Qt::Key_Space); // untick
            QTest::keyClick(j->DBGridC1, Qt::Key_Space); // tick again
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::ReceberMarcacoesArquivo();
        DefinirRespondedorArquivo({});
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        // The whole exchange in order: the confirmation, the request to locate the file for the
        // clock named by its description, and the closing text.
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber as Marcações dos REP Selecionados?",
                                                "Localize o Arquivo Gerado no REP - RELOGIO 1510!", "Sincronização Concluída"}));
        // One display, listing the one unknown PIS, 098765432109; its punch is stored without
        // employee.
        QCOMPARE(exibidos, QList<int>({1}));
        QCOMPARE(linhas("SELECT codrep, nsr, coalesce(codrepfuncionario, 0) FROM repafdregistro3"), QStringList({"1|1|0"}));
    }

    void nsrInicial_data()
    {
        QTest::addColumn<bool>("controlid");
        QTest::addColumn<int>("ultimo");
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("zerar");
        QTest::addColumn<int>("esperado");
        // Control iD: with no stored NSR it asks from 0, otherwise from the next NSR, so 120 gives
        // 121.
        QTest::newRow("controlid vazio") << true << 0 << 0 << false << 0;
        QTest::newRow("controlid 120") << true << 120 << 0 << false << 121;
        // RWTech asks from the last NSR itself, less the base when the base is below it; a base
        // above it, the reset flag, or no stored NSR all make it ask from 0.
        QTest::newRow("rwtech 500") << false << 500 << 0 << false << 500;
        QTest::newRow("rwtech base 200") << false << 500 << 200 << false << 300;
        QTest::newRow("rwtech base 600") << false << 500 << 600 << false << 0;
        QTest::newRow("rwtech zerar") << false << 500 << 0 << true << 0;
        QTest::newRow("rwtech vazio") << false << 0 << 200 << false << 0;
    }
    void nsrInicial()
    {
        QFETCH(bool, controlid);
        QFETCH(int, ultimo);
        QFETCH(int, base);
        QFETCH(bool, zerar);
        QFETCH(int, esperado);
        QCOMPARE(controlid ? cFuncoesModuloREP_Comunicacao::NSRInicialControlID(ultimo)
                           : cFuncoesModuloREP_Comunicacao::NSRInicialRWTech(ultimo, base, zerar),
                 esperado);
    }

    // "Via Relógio" against the RWTech simulator; the Control iD clock after it is where the
    // user cancels the start-date question.
    void coletaRelogios()
    {
        // The same key is given to the simulator and written into the clock row; every RWTech test
        // uses this value.
        const QString chave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
        SimuladorRWTech sim;
        sim.definirChave(chave);
        const quint16 porta = sim.iniciar();
        QVERIFY(porta > 0);
        const QDateTime quando(QDate(2024, 3, 1), QTime(8, 0));
        // Three punches at 08:00, 08:01 and 09:00; PIS 98765432109 belongs to BRUNO, who has no
        // link to clock 1.
        sim.adicionarMarcacao(1, 12345678901ULL, quando);
        sim.adicionarMarcacao(2, 98765432109ULL, quando.addSecs(60));
        sim.adicionarMarcacao(3, 12345678901ULL, quando.addSecs(3600));
        m_banco.exec(QStringLiteral("UPDATE rep SET marca = 'RWTECH', enderecoip = '127.0.0.1', porta = '%1', "
                                    "chave = '%2' WHERE codrep = 1").arg(porta).arg(chave));
        // Clock 2 is reached no further than its start-date question, where the answer 'nao'
        // cancels the run.
        m_banco.exec("UPDATE rep SET enderecoip = '127.0.0.1', porta = '1' WHERE codrep = 2");
        // NSR 1 is already stored without employee and with an 11-digit PIS; after the run it is
        // linked to employee 10, although the clock sends it again.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis) "
                     "VALUES (1, 1, '2024-03-01', '08:00', '12345678901')");
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        QStringList datas;
        // Records the previous date offered by each question and answers 'nao', the answer that
        // cancels.
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial([&](const QString &anterior) {
            datas << anterior;
            return QStringLiteral("nao");
        });
        QList<int> exibidos;
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
            [&](const TResultadoImportacaoAFD &r) { exibidos << r.NaoEncontrados.size(); });
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            DataSet *ds = j->DBGridC1->dataSet();
            // With two active clocks both rows open unticked, so each row is toggled once to tick
            // it.
            for (int i = 1; i <= ds->recordCount(); ++i) {
                ds->moveTo(i);
                j->AlternarMarcador();
            }
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::ReceberMarcacoes();
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial({});
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        sim.parar();
        // The RWTech clock's new punches are in, the unknown PIS without employee, and the punch
        // stored earlier without one is now linked; the cancel at the second clock ends the run
        // without the closing message.
        QCOMPARE(linhas("SELECT nsr, horamarcacao, coalesce(codrepfuncionario, 0) FROM repafdregistro3 "
                        "WHERE codrep = 1 ORDER BY nsr"),
                 QStringList({"1|08:00|10", "2|08:01|0", "3|09:00|10"}));
        QCOMPARE(exibidos, QList<int>({1}));
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 3);
        // Asked once, for the second clock, with no previous date.
        QCOMPARE(datas, QStringList({QString()}));
        // Only the opening confirmation is shown: the cancel ends the run before any closing text.
        QCOMPARE(prompts.textos(), QStringList({"Deseja Receber as Marcações dos REP Selecionados?"}));
    }

    // "Último NSR" set to 0 by hand re-reads the clock once; with nothing new on it, the last
    // NSR becomes the last one the clock holds all the same, and the next collection goes on
    // from there instead of reading the whole clock again.
    void zeradoSemNadaNovo_data()
    {
        QTest::addColumn<bool>("rwtech");
        QTest::newRow("controlid") << false;
        QTest::newRow("rwtech") << true;
    }
    void zeradoSemNadaNovo()
    {
        QFETCH(bool, rwtech);
        const QString chave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
        SimuladorRWTech rw;
        SimuladorControlID cid;
        if (rwtech) {
            rw.definirChave(chave);
            const quint16 porta = rw.iniciar();
            QVERIFY(porta > 0);
            for (int n = 1; n <= 3; ++n)
                rw.adicionarMarcacao(n, 12345678901ULL, QDateTime(QDate(2024, 3, 15), QTime(8, n)));
            m_banco.exec(QStringLiteral("UPDATE rep SET marca = 'RWTECH', enderecoip = '127.0.0.1', porta = '%1', "
                                        "chave = '%2' WHERE codrep = 1").arg(porta).arg(chave));
        } else {
            QVERIFY(cid.Iniciar());
            cid.DefinirLogin("admin", "s3nha");
            cid.DefinirAFD671(QStringList{Cab671(), M671(1, "2024-03-15T08:01:00-0300", "011122233344"),
                                          M671(2, "2024-03-15T08:02:00-0300", "011122233344"),
                                          M671(3, "2024-03-15T08:03:00-0300", "011122233344")}
                                  .join("\r\n")
                              + "\r\n");
            // This update covers every clock row; the next update then leaves only the clock under
            // test active.
            m_banco.exec(QStringLiteral("UPDATE rep SET ativo = (codrep = 2), enderecoip = '127.0.0.1', porta = '%1', "
                                        "usuario = 'admin', senha = 's3nha', ultimonsr_origem = 'AFD'")
                             .arg(cid.Porta()));
        }
        const int codrep = rwtech ? 1 : 2;
        m_banco.exec(QStringLiteral("UPDATE rep SET ativo = (codrep = %1)").arg(codrep));
        PromptRecorder prompts;
        prompts.padrao = true;
        // First run: all three punches are new and ultimonsr becomes 3.
        receberViaRelogio();
        QCOMPARE(scalar(QStringLiteral("SELECT ultimonsr FROM rep WHERE codrep = %1").arg(codrep)).toInt(), 3);
        // set to 0 by hand: the clock read whole once, nothing new
        m_banco.exec(QStringLiteral("UPDATE rep SET ultimonsr = 0 WHERE codrep = %1").arg(codrep));
        prompts.limpar();
        receberViaRelogio();
        // Re-read from 0: three punches already stored and none new, and ultimonsr goes back to 3
        // instead of staying at 0.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída\r\n%1: 0 marcação(ões) nova(s), 3 já gravada(s)")
                                       .arg(rwtech ? "RELOGIO 1510" : "RELOGIO 671"));
        QCOMPARE(scalar(QStringLiteral("SELECT ultimonsr FROM rep WHERE codrep = %1").arg(codrep)).toInt(), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM repafdregistro3 WHERE codrep = %1").arg(codrep)).toInt(), 3);
        // the next collection asks from the last NSR on, not from the start
        if (rwtech) {
            rw.limparHistorico();
            receberViaRelogio();
            // The four bytes from offset 6 of the next run's first request hold 3, the last NSR
            // stored, because nsrInicial has RWTech ask from the last NSR itself.
            QCOMPARE(rw.pedidos().first().mid(6, 4).toHex(), QByteArray("00000003"));
        } else {
            cid.LimparRequisicoes();
            receberViaRelogio();
            for (const auto &r : cid.Requisicoes())
                if (r.rota == "get_afd")
                    QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value("initial_nsr").toInteger(), 4);
        }
    }

    // An RWTech download that fails once part-way: what was stored stays, "Último NSR" goes no
    // further than it, the run says what happened and is not "Concluída"; the next collection
    // takes the rest, every punch stored once.
    void coletaRWTechInterrompida_data()
    {
        QTest::addColumn<int>("bccErradoNoPacote");
        QTest::addColumn<int>("fecharAntesDoPacote");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("gravadas");  // after the failed run
        QTest::addColumn<QString>("motivo"); // in the clock's message
        // A BCC column of -1 and a closing column of 0 turn those faults off. The status is 0x54
        // in every row except the unsupported-command row, which uses 4. The last columns give how
        // many punches the failed run keeps and the reason shown.
        QTest::newRow("BCC errado no pacote 2") << 2 << 0 << 0x54 << 10 << "Erro de BCC!";
        QTest::newRow("BCC errado no pacote 3") << 3 << 0 << 0x54 << 20 << "Erro de BCC!";
        QTest::newRow("conexão fechada antes do pacote 2")
            << -1 << 2 << 0x54 << 0 << "veio cortada: o relógio fechou a conexão antes de enviá-la inteira.";
        QTest::newRow("comando não suportado") << -1 << 0 << 4 << 0 << "Comando não suportado ou desconhecido!";
    }
    void coletaRWTechInterrompida()
    {
        QFETCH(int, bccErradoNoPacote);
        QFETCH(int, fecharAntesDoPacote);
        QFETCH(int, status);
        QFETCH(int, gravadas);
        QFETCH(QString, motivo);
        const QString chave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
        SimuladorRWTech sim;
        sim.definirChave(chave);
        const quint16 porta = sim.iniciar();
        QVERIFY(porta > 0);
        const QDateTime inicio(QDate(2024, 3, 1), QTime(6, 0));
        // Twenty-five punches 37 minutes apart from 06:37, all carrying employee 10's PIS.
        for (int n = 1; n <= 25; ++n)
            sim.adicionarMarcacao(n, 12345678901ULL, inicio.addSecs(37LL * 60 * n));
        SimuladorRWTech::Falhas f;
        f.bccErradoNoPacote = bccErradoNoPacote;
        f.fecharAntesDoPacote = fecharAntesDoPacote;
        f.statusResposta = static_cast<quint8>(status);
        sim.definirFalhas(f);
        m_banco.exec(QStringLiteral("UPDATE rep SET marca = 'RWTECH', enderecoip = '127.0.0.1', porta = '%1', "
                                    "chave = '%2' WHERE codrep = 1").arg(porta).arg(chave));
        m_banco.exec("UPDATE rep SET ativo = false WHERE codrep = 2");
        // The count, the distinct NSRs and the highest NSR; three equal values show that NSRs 1 to
        // n are each stored once, with no gap.
        const QString contagem = QStringLiteral("SELECT count(*) || '/' || count(DISTINCT nsr) || '/' || "
                                                "coalesce(max(nsr), 0) FROM repafdregistro3 WHERE codrep = 1");
        PromptRecorder prompts;
        prompts.padrao = true;
        receberViaRelogio();
        QCOMPARE(scalar(contagem).toString(), QStringLiteral("%1/%1/%1").arg(gravadas));
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), gravadas);
        const QStringList textos = prompts.textos();
        // The failure message is the one naming the clock: it must give the reason, and it must
        // say how many punches were kept only when some were stored.
        const QString falha = textos.filter(QStringLiteral("REP RELOGIO 1510")).value(0);
        QVERIFY2(falha.contains(motivo), qPrintable(textos.join(" / ")));
        QCOMPARE(falha.contains(QStringLiteral("As %1 marcação(ões) lidas antes da falha foram gravadas.").arg(gravadas)),
                 gravadas > 0);
        // The run ends as not concluded, and its summary lists the new punches only when there
        // were some.
        QVERIFY2(textos.last().startsWith(QStringLiteral("Sincronização não concluída")), qPrintable(textos.last()));
        QCOMPARE(textos.last().contains(QStringLiteral("RELOGIO 1510: %1 marcação(ões) nova(s)").arg(gravadas)),
                 gravadas > 0);

        // The clock answers again: the rest, each punch once, from the last one stored on.
        sim.definirFalhas({});
        // History is cleared so that the first request checked below belongs to this run.
        sim.limparHistorico();
        prompts.limpar();
        receberViaRelogio();
        QCOMPARE(scalar(contagem).toString(), QStringLiteral("25/25/25"));
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3 WHERE codrep = 1 AND codrepfuncionario = 10").toInt(), 25);
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 25);
        // The run asks from the last stored NSR, gravadas in eight hex digits, so 20 appears as
        // 00000014.
        QCOMPARE(sim.pedidos().first().mid(6, 4).toHex(), QByteArray::number(gravadas, 16).rightJustified(8, '0'));
        // That last punch comes back and counts as already stored, hence '1 já gravada(s)' after a
        // partial run; after an empty run all 25 punches are new.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 1510: %1 marcação(ões) nova(s)%2")
                                       .arg(25 - gravadas)
                                       .arg(gravadas > 0 ? QStringLiteral(", 1 já gravada(s)") : QString()));
    }

    // Two workstations collect one RWTech clock at once, each on its own connection: both read
    // the same 25 punches; whichever stores second finds them stored. Forced: the second
    // station stores while the first holds the clock's turn, its batch written and not yet
    // committed. Free: both run side by side as they come.
    void duasEstacoesMesmoRelogio_data()
    {
        QTest::addColumn<bool>("forcada");
        QTest::newRow("a segunda durante a vez da primeira") << true;
        QTest::newRow("lado a lado") << false;
    }
    void duasEstacoesMesmoRelogio()
    {
        QFETCH(bool, forcada);
        const QString chave = QStringLiteral("000102030405060708090A0B0C0D0E0F");
        SimuladorRWTech sim;
        sim.definirChave(chave);
        const QString porta = QString::number(sim.iniciar());
        const QDateTime inicio(QDate(2024, 3, 1), QTime(6, 0));
        for (int n = 1; n <= 25; ++n)
            sim.adicionarMarcacao(n, 12345678901ULL, inicio.addSecs(37LL * 60 * n));
        // Each station's result, error text and end flag; fim is atomic because in the forced case
        // the watcher loop on the main thread reads it while station b's thread sets it.
        struct Estacao
        {
            TResultadoImportacaoAFD r;
            QString erro;
            std::atomic<bool> fim{false};
        };
        // One station's "Via Relógio" of the clock: read it, store what it gave.
        const auto coletar = [&](const QSqlDatabase &db, Estacao &e, const std::function<void(int)> &aposLote) {
            try {
                TREPRwTech rep;
                rep.Porta = porta;
                rep.Chave = chave;
                TListaMarcacoes lista;
                int total = 0;
                if (!rep.LerMarcacoes(QStringLiteral("127.0.0.1"), 0, lista, total))
                    e.erro = rep.UltimaFalha;
                TImportadorAFD imp(db);
                imp.AposLote = aposLote;
                e.r = imp.GravarLista(1, lista);
            } catch (...) {
                e.erro = TextoExcecaoAtual();
            }
            e.fim = true;
        };
        // A thread opening its own named connection; the handle goes out of scope at the inner
        // brace before removeDatabase, because Qt removes a connection cleanly only when no handle
        // to it is still alive.
        const auto emOutraConexao = [&](const QString &nome, Estacao &e, const std::function<void(int)> &aposLote) {
            // e is captured by reference: each Estacao is declared before the threads start and
            // outlives them, because both threads are joined.
            return std::thread([&, nome, aposLote] {
                {
                    const QSqlDatabase db = m_banco.banco().abrirOutraConexao(nome);
                    coletar(db, e, aposLote);
                }
                QSqlDatabase::removeDatabase(nome);
            });
        };
        Estacao a, b;
        bool esperou = false;
        std::thread tb;
        if (forcada) {
            // The first station on this connection: after its batch, while it holds the clock's
            // turn, the second one starts and must wait for it.
            coletar(m_banco.db(), a, [&](int) {
                tb = emOutraConexao(QStringLiteral("estacao_b"), b, {});
                while (!b.fim) {
                    // Queried on the main connection, the one holding a's batch; an advisory lock
                    // not yet granted in this database is taken as b waiting for a's turn on the
                    // clock.
                    if (scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND "
                               "database = (SELECT oid FROM pg_database WHERE datname = current_database())")
                            .toInt() > 0) {
                        esperou = true;
                        break;
                    }
                    // Yields instead of sleeping so the wait is seen quickly; if b finishes
                    // without ever waiting, the loop ends with esperou false and the check below
                    // fails.
                    std::this_thread::yield();
                }
            });
        } else {
            // Free case: both threads start at once, and nothing orders their batches.
            std::thread ta = emOutraConexao(QStringLiteral("estacao_a"), a, {});
            tb = emOutraConexao(QStringLiteral("estacao_b"), b, {});
            ta.join();
        }
        // joinable covers the forced case in which the callback never ran and tb was never
        // started.
        if (tb.joinable())
            tb.join();
        QVERIFY2(a.erro.isEmpty() && b.erro.isEmpty(), qPrintable(a.erro + " / " + b.erro));
        if (forcada)
            QVERIFY(esperou);
        // Between them, the two stations store each of the 25 punches once and find each one
        // already stored once.
        QCOMPARE(a.r.Registros[3] + b.r.Registros[3], 25);
        QCOMPARE(a.r.MarcacoesExistentes + b.r.MarcacoesExistentes, 25);
        QCOMPARE(scalar("SELECT count(*) || '/' || count(DISTINCT nsr) || '/' || count(codrepfuncionario) FROM "
                        "repafdregistro3 WHERE codrep = 1").toString(),
                 QStringLiteral("25/25/25"));
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 25);
    }

    // A clock that does not answer is a failed collection: the run must not end with
    // "Sincronização Concluída".
    void coletaRelogioSemResposta()
    {
        // The clock row is pointed at this local port, and the collection against it must fail.
        PortaFechada fechada;
        const quint16 porta = fechada.porta();
        QVERIFY(porta > 0);
        m_banco.exec(QStringLiteral("UPDATE rep SET marca = 'RWTECH', enderecoip = '127.0.0.1', porta = '%1', "
                                    "chave = '000102030405060708090A0B0C0D0E0F' WHERE codrep = 1").arg(porta));
        m_banco.exec("UPDATE rep SET ativo = false WHERE codrep = 2");
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            DataSet *ds = j->DBGridC1->dataSet();
            // Toggles the marker only on codrep 1's row, since clock 2 was made inactive above.
            for (int i = 1; i <= ds->recordCount(); ++i) {
                ds->moveTo(i);
                if (ds->value(QStringLiteral("codrep")).toInt() == 1)
                    j->AlternarMarcador();
            }
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::ReceberMarcacoes();
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        // The failure must take the place of the closing text, and nothing is stored.
        QVERIFY(!prompts.textos().contains(QStringLiteral("Sincronização Concluída")));
        QVERIFY2(prompts.textos().last().startsWith(QStringLiteral("Sincronização não concluída")),
                 qPrintable(prompts.textos().join(" / ")));
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 0);
    }

    // "Via Relógio" on a Portaria 671 Control iD clock: the AFD from the NSR after the last one
    // stored, imported under the 671 layout.
    void coletaControlID()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        sim.DefinirLogin("admin", "s3nha");
        // The same three punches serve both AFD routes; NSR 3 belongs to GIL and is matched
        // through his PIS.
        const QString afd = QStringList{Cab671(), M671(1, "2024-03-15T08:01:00-0300", "011122233344"),
                                        M671(2, "2024-03-15T12:00:00-0300", "011122233344"),
                                        M671(3, "2024-03-15T13:00:00-0300", "044433322211")}
                                .join("\r\n")
                            + "\r\n";
        sim.DefinirAFD(afd);
        sim.DefinirAFD671(afd);
        m_banco.exec("UPDATE rep SET ativo = false WHERE codrep = 1");
        // ultimonsr is 1, and NSR 1 is already stored, holding EVA's PIS and no employee.
        m_banco.exec(QStringLiteral("UPDATE rep SET enderecoip = '127.0.0.1', porta = '%1', usuario = 'admin', "
                                    "senha = 's3nha', ultimonsr = 1 WHERE codrep = 2").arg(sim.Porta()));
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis) "
                     "VALUES (2, 1, '2024-03-15', '08:01', '55566677788')");
        PromptRecorder prompts;
        prompts.padrao = true;
        receberViaRelogio();
        // Two new punches; NSR 1 is not reported because the request starts after it.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)"));
        qint64 inicial = -1;
        for (const auto &r : sim.Requisicoes())
            if (r.rota == "get_afd") {
                // Each AFD request must ask for the 671 mode, and the last one must start at NSR
                // 2, one past the stored NSR.
                QCOMPARE(r.consulta.value("mode"), QStringLiteral("671"));
                inicial = QJsonDocument::fromJson(r.corpo).object().value("initial_nsr").toInteger();
            }
        QCOMPARE(inicial, 2);
        // NSR 1, stored before, ends linked to EVA (20) through its PIS; NSR 3 goes to GIL (22).
        QCOMPARE(linhas("SELECT nsr, horamarcacao, codrepfuncionario FROM repafdregistro3 WHERE codrep = 2 ORDER BY nsr"),
                 QStringList({"1|08:01|20", "2|12:00|20", "3|13:00|22"}));
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 2").toInt(), 3);
    }

    // "Via Relógio" from a Control iD clock to the punch table, in each way the clock gives its
    // punches: its AFD in the Portaria 1510 layout, its AFD in the 671 layout, or (a 671 clock
    // without the AFD route, an iDFace) its access logs, from which the AFD is built in the 671
    // layout; a log no punch record can hold is listed by its id and the others are stored.
    void coletaControlIDAteOBanco_data()
    {
        QTest::addColumn<int>("codrep");
        QTest::addColumn<QString>("origem"); // "afd", "acessos", "acessos com ilegivel"
        QTest::addColumn<QStringList>("gravadas");
        QTest::addColumn<QString>("recusado"); // the id of a log listed, empty: none
        QTest::newRow("1510 pelo AFD") << 1 << "afd" << QStringList({"1|08:01|10", "2|12:00|10", "3|13:00|10"}) << QString();
        QTest::newRow("671 pelo AFD") << 2 << "afd" << QStringList({"1|08:01|20", "2|12:00|20", "3|13:00|22"}) << QString();
        QTest::newRow("671 pelos registros de acesso")
            << 2 << "acessos" << QStringList({"1|08:01|20", "2|12:00|20", "3|13:00|22"}) << QString();
        QTest::newRow("671, um registro de acesso ilegivel")
            << 2 << "acessos com ilegivel" << QStringList({"1|08:01|20", "3|13:00|22"}) << "-5";
    }
    void coletaControlIDAteOBanco()
    {
        QFETCH(int, codrep);
        QFETCH(QString, origem);
        QFETCH(QStringList, gravadas);
        QFETCH(QString, recusado);
        // A Portaria 1510 clock is reached over HTTPS, a 671 one over plain HTTP.
        SimuladorControlID::Opcoes opcoes;
        // HTTPS is used only for clock 1; the access logs come from the IdFace personality, used
        // in every row but 'afd'.
        opcoes.https = codrep == 1;
        if (origem != u"afd")
            opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID sim(opcoes);
        QVERIFY(sim.Iniciar());
        sim.DefinirLogin("admin", "s3nha");
        // Seconds since the epoch for 15 March 2024 at h:m UTC; the expected rows show these
        // stored as 08:01, 12:00 and 13:00.
        const auto momento = [](int h, int m) {
            return QDateTime(QDate(2024, 3, 15), QTime(h, m), QTimeZone::utc()).toSecsSinceEpoch();
        };
        if (origem == u"afd") {
            sim.DefinirAFD(QStringList{Cab1510(), M1510(1, "15032024", "0801", "012345678901"),
                                       M1510(2, "15032024", "1200", "012345678901"),
                                       M1510(3, "15032024", "1300", "012345678901")}
                               .join("\r\n")
                           + "\r\n");
            sim.DefinirAFD671(QStringList{Cab671(), M671(1, "2024-03-15T08:01:00-0300", "011122233344"),
                                          M671(2, "2024-03-15T12:00:00-0300", "011122233344"),
                                          M671(3, "2024-03-15T13:00:00-0300", "044433322211")}
                                  .join("\r\n")
                              + "\r\n");
        } else if (origem == u"acessos") {
            // Each entry gives the log id, its time and the user id. User 7's CPF is text; user
            // 8's value is a JSON number and must still lead to GIL (22).
            sim.AdicionarRegistroAcesso({1, momento(8, 1), 7});
            sim.AdicionarRegistroAcesso({2, momento(12, 0), 7});
            sim.AdicionarRegistroAcesso({3, momento(13, 0), 8});
            sim.AdicionarCpf(7, QStringLiteral("111.222.333-44"));
            sim.AdicionarCpf(8, QJsonValue(qint64(44433322211)));
        } else {
            // the clock's reply as it wrote it, one id below 1 (an id past nine digits is told
            // apart: the clock is then not collected whole)
            sim.ForcarResposta("load_objects", 200,
                               QStringLiteral("{\"c_users\":[{\"user_id\":7,\"cpf\":\"111.222.333-44\"},"
                                              "{\"user_id\":8,\"cpf\":44433322211}],\"access_logs\":["
                                              "{\"id\":1,\"time\":%1,\"user_id\":7},"
                                              "{\"id\":-5,\"time\":%2,\"user_id\":7},"
                                              "{\"id\":3,\"time\":%3,\"user_id\":8}]}")
                                   .arg(momento(8, 1))
                                   .arg(momento(12, 0))
                                   .arg(momento(13, 0))
                                   .toUtf8());
        }
        // Every clock but the one under test is made inactive, and all rows point at the
        // simulator.
        m_banco.exec(QStringLiteral("UPDATE rep SET ativo = (codrep = %1), enderecoip = '127.0.0.1', porta = '%2', "
                                    "usuario = 'admin', senha = 's3nha'")
                         .arg(codrep)
                         .arg(sim.Porta()));
        QList<TResultadoImportacaoAFD> exibidos;
        PromptRecorder prompts;
        prompts.padrao = true;
        receberViaRelogio(&exibidos);
        const QString descricao = codrep == 1 ? QStringLiteral("RELOGIO 1510") : QStringLiteral("RELOGIO 671");
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Sincronização Concluída\r\n%1: %2 marcação(ões) nova(s)").arg(descricao).arg(gravadas.size()));
        QCOMPARE(linhas(QStringLiteral("SELECT nsr, horamarcacao, codrepfuncionario FROM repafdregistro3 WHERE codrep = %1 "
                                       "ORDER BY nsr")
                            .arg(codrep)),
                 gravadas);
        // ultimonsr is 3 in every row, including the one where the middle log is refused.
        QCOMPARE(scalar(QStringLiteral("SELECT ultimonsr FROM rep WHERE codrep = %1").arg(codrep)).toInt(), 3);
        if (recusado.isEmpty()) {
            QVERIFY(exibidos.isEmpty());
            return;
        }
        QCOMPARE(exibidos.size(), 1);
        QCOMPARE(exibidos[0].Rejeitadas.size(), 1);
        const TLinhaRejeitada &r = exibidos[0].Rejeitadas[0];
        QCOMPARE(r.NSR, recusado);
        // The reason names the log's position, 2, and quotes the field name the clock uses.
        QVERIFY2(r.Motivo.startsWith("registro de acesso 2 do relógio não incluído no AFD: O campo \"id\""),
                 qPrintable(r.Motivo));
    }

    void gravaLista()
    {
        TListaMarcacoes lista;
        // The fields the test relies on are time, NSR, PIS and date, as the stored rows below
        // show.
        lista.Add({0, "08:00:00", 7, "012345678901", "01/03/2024"});
        lista.Add({0, "08:05:00", 8, "012345678901", "31/02/2024"}); // impossible date: never stored
        lista.Add({0, "08:10:00", 9, "000000000000", "01/03/2024"});
        lista.Add({0, "08:15:00", 10, "12345678901", "01/03/2024"}); // stored in the punch table's form
        TImportadorAFD imp(m_banco.db());
        TResultadoImportacaoAFD r = imp.GravarLista(1, lista);
        // Three punches are stored and NSR 8 is refused for its date; the zero PIS is stored
        // without employee, and the 11-digit PIS is matched to employee 10.
        QCOMPARE(r.Registros[3], 3);
        QCOMPARE(r.Rejeitadas.size(), 1);
        QCOMPARE(r.Rejeitadas.at(0).NSR, QStringLiteral("8"));
        QCOMPARE(linhas("SELECT nsr, to_char(datamarcacao, 'DD/MM/YYYY'), horamarcacao, coalesce(codrepfuncionario, 0), pis "
                        "FROM repafdregistro3 ORDER BY nsr"),
                 QStringList({"7|01/03/2024|08:00|10|012345678901", "9|01/03/2024|08:10|0|000000000000",
                              "10|01/03/2024|08:15|10|012345678901"}));
        m_banco.exec("UPDATE rep SET ultimonsr = 20 WHERE codrep = 1");
        // The same list again after ultimonsr is raised to 20: nothing is added, and 20 is not
        // lowered to 10.
        r = imp.GravarLista(1, lista);
        QCOMPARE(r.Registros[3], 0);
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 20);
    }

    // The start date is checked before any download; an empty one asks first.
    void dataInicial()
    {
        PromptRecorder prompts;
        // Built with no previous date, so the dialog opens empty and must be filled in.
        TFDataInicial d{QString()};
        d.show();
        d.DateEdit1->setFocus();
        // Home puts the cursor at the start of the editor before the digits are typed.
        QTest::keyClick(d.DateEdit1, Qt::Key_Home);
        QTest::keyClicks(d.DateEdit1, "31022024");
        QTest::keyClick(&d, Qt::Key_F9);
        // 31 February is refused: the dialog stays open and shows the invalid-date message.
        QVERIFY(d.isVisible());
        QCOMPARE(prompts.ultimo(), QStringLiteral("Data Inválida!"));
        d.DateEdit1->clear();
        d.DateEdit1->setFocus();
        QTest::keyClick(d.DateEdit1, Qt::Key_Home);
        QTest::keyClicks(d.DateEdit1, "15032024");
        QTest::keyClick(&d, Qt::Key_F9);
        // A valid date closes the dialog and is returned as dd/MM/yyyy.
        QCOMPARE(d.Resposta, QStringLiteral("15/03/2024"));
        QVERIFY(!d.isVisible());
    }

    void configuracaoREP()
    {
        // Cleared so that the first read finds the table empty.
        m_banco.exec("DELETE FROM repconfiguracao");
        // An empty table reads as the defaults and stays empty until saved.
        TRepConfiguracao c = TRepConfiguracao::Ler(m_banco.db());
        // Code 0 marks a configuration that has not been stored; the default flag and the 5-minute
        // interval are read without any row existing.
        QCOMPARE(c.Codigo(), 0);
        QVERIFY(c.Flag("naoabonardiatodomarcarcomotrabalhado"));
        QCOMPARE(c.Valor("email_intervalo_minutos").toInt(), 5);
        QCOMPARE(scalar("SELECT count(*) FROM repconfiguracao").toInt(), 0);
        // Two workstations saving over an empty table make one row; the last save wins.
        QSqlDatabase outra = m_banco.banco().abrirOutraConexao("outra_estacao");
        // Both stations read before either one saves, so each holds a configuration with code 0.
        TRepConfiguracao a = TRepConfiguracao::Ler(m_banco.db()), b = TRepConfiguracao::Ler(outra);
        a.DefinirValor("zerarnsraorecebermarcacoes", true);
        a.DefinirValor("email_smtp_senha", "segredo-smtp");
        b.DefinirValor("email_intervalo_minutos", 9);
        a.Gravar(m_banco.db());
        b.Gravar(outra);
        // One row: b's save, the later one, wins whole, so a's flag is false and the interval is
        // 9.
        QCOMPARE(scalar("SELECT count(*) || '/' || max(email_intervalo_minutos) || '/' || bool_or(zerarnsraorecebermarcacoes) "
                        "FROM repconfiguracao").toString(), QStringLiteral("1/9/false"));
        // Saving a again brings back its values, the SMTP password included, as the read below
        // shows.
        a.Gravar(m_banco.db());
        const TRepConfiguracao lida = TRepConfiguracao::Ler(m_banco.db());
        QCOMPARE(lida.Valor("email_smtp_senha").toString(), QStringLiteral("segredo-smtp"));
        QVERIFY(lida.Flag("zerarnsraorecebermarcacoes"));
        // Resumo masks the password value with asterisks, while Valor still returns it.
        QVERIFY(!lida.Resumo().contains("segredo-smtp"));
        QVERIFY(lida.Resumo().contains("email_smtp_senha=***"));
        // A setting name that is not a known column is refused with ErroPrx.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, a.DefinirValor("coluna; DROP TABLE rep", 1));
    }
};

// Creates the application object the widget tests need and runs the private slots in declaration
// order, initTestCase once first and init before each test.
QTEST_MAIN(TstImportacaoAFD)
#include "tst_importacaoafd.moc"
