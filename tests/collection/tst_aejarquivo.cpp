#include "bancoprogramateste.h"
#include "collection/arquivos/rep_aej.h"
#include "core/base/interacao.h"
#include "empregadorteste.h"
#include "legal_apoio.h"
#include "mesteste.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

const QDate kInicio(2018, 10, 29);
const QDate kFim(2019, 2, 22);

// The moment of generation in record 01 (columns 214 to 237): the only bytes that differ
// between two runs.
QByteArray SemMomentoDaGeracao(QByteArray arquivo)
{
    if (arquivo.size() >= 237)
        arquivo.replace(213, 24, QByteArray(24, '#'));
    return arquivo;
}

// The first line that differs (but the moment of generation), for the failure message.
QString PrimeiraDiferenca(const QByteArray &obtido, const QByteArray &esperado)
{
    const QList<QByteArray> a = LinhasCrLf(SemMomentoDaGeracao(obtido)), b = LinhasCrLf(SemMomentoDaGeracao(esperado));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("linha %1:\nobtida:   %2\nesperada: %3")
                .arg(i + 1)
                .arg(QString::fromLatin1(a.value(i)), QString::fromLatin1(b.value(i)));
    return QStringLiteral("%1 linhas obtidas, %2 esperadas").arg(a.size()).arg(b.size());
}

} // namespace

// The whole AEJ of a company, byte for byte, against the file the program wrote for the same
// database before: marks of every kind and source with their reasons, night shifts, both changes
// of summer time (a mark in the hour that did not exist and in the one that came twice), a change
// of schedule within the period, vacation, weekly rest, absences, excused days and the bank,
// clocks of both Portarias, employees without days, one named twice and a code of no one.
class TstAEJArquivo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    QByteArray m_tzOriginal;

    void exec(const QString &sql) { m_banco.exec(sql); }

    QString gerar(const QVector<int> &funcionarios, const QString &nome, int grupo, int conexoes)
    {
        TmREP_AEJ g;
        g.FuncionariosPorGrupo = grupo;
        g.ConexoesLadoALado = conexoes;
        const QString arquivo = m_home.filePath(nome);
        g.EscolherArquivo = [&](const QDate &, const QDate &) { return arquivo; };
        g.Gerar(kInicio, kFim, funcionarios);
        return g.ArquivoGerado();
    }

private slots:
    void initTestCase()
    {
        // Summer time from the first Sunday of November to the third Sunday of February, at
        // midnight, as Brazil had it until 2019.
        m_tzOriginal = qgetenv("TZ");
        qputenv("TZ", "<-03>3<-02>,M11.1.0/0,M2.3.0/0");
        tzset();
        DefinirRespondedorAlerta([](const QString &, TTipoAlerta, const QString &, const QString &) {
            return std::optional<bool>(true);
        });
        if (!PrepararEmpresaDoMes(m_home, m_banco))
            return;
        exec("insert into rep (codrep, descricao, portaria, numerofabricacao) values (8, 'SAÍDA', '671', '00009999888877776')");
        CadastrarHorarioSemana(m_banco, 5, "COMERCIAL", {"08:00", "12:00", "13:00", "17:00"}, "23:59", "08:00", "00:00",
                               {1, 2, 3, 4, 5});
        CadastrarHorarioSemana(m_banco, 6, "NOITE", {"22:00", "06:00"}, "14:00", "07:00", "07:00", {1, 2, 3, 4, 5, 6});
        exec("insert into repparametros (codrepparametros, descricao) values (1, 'SEM BANCO')");
        exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras) "
             "values (2, 'BANCO', true)");
        exec("insert into repfuncionario (codrepfuncionario, nome, cpf, pis, matricula, codrephorario, codrepparametros, "
             "dataadmissao, demitido, datademissao) values "
             "(1, 'ANA MARIA', '123.456.789-09', '12345678901', '1', 5, 1, '2015-01-01', false, null), "
             "(2, 'BETO NOTURNO', '98765432100', '12345678902', '2', 6, 2, '2015-01-01', false, null), "
             "(3, 'CÉLIA CONCEIÇÃO', '111.222.333-96', '', '3', 5, 1, '2015-01-01', false, null), "
             "(4, 'DIEGO', '22233344405', '12345678904', '4', 5, 2, '2015-01-01', false, null), "
             "(5, 'ELZA SEM DIAS', '33344455506', '12345678905', '5', 5, 1, '2015-01-01', false, null), "
             "(6, 'FABIO', '44455566607', '12345678906', '6', null, 1, '2015-01-01', false, null), "
             "(7, '" + QString(80, u'G') + "', 'X5566677708', '12345678907', '7', 6, 1, '2015-01-01', false, null), "
             "(8, 'HELIO DEMITIDO', '66677788809', '12345678908', '8', 5, 1, '2015-01-01', true, '2018-10-01')");
        // CÉLIA moves to the night schedule and the bank on 5 November.
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, datainicio) "
             "values (3, 6, 2, '2018-11-05')");

        // ANA and GIL: an office day on every weekday, clock 7, punch codes 10000 on.
        exec("create temporary table dias as select f, d::date as d, row_number() over (order by f, d) as n "
             "from unnest(array[1, 7]) f, generate_series(date '2018-10-29', date '2019-02-22', interval '1 day') d "
             "where extract(isodow from d) <= 5");
        exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, "
             "horamarcacao, tipo) select 10000 + n * 4 + k, 7, f, n * 4 + k, '0' || lpad(f::text, 11, '0'), d, "
             "(array['08:00', '12:00', '13:00', '17:05'])[k + 1], 'B' from dias, generate_series(0, 3) k");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, tipo1, "
             "tipo2, tipo3, tipo4, codponto1, codponto2, codponto3, codponto4, faltas, dsr, ferias, abonar) "
             "select f, d, (array['dom', 'seg', 'ter', 'qua', 'qui', 'sex', 'sab'])[extract(dow from d)::int + 1], "
             "'08:00', '12:00', '13:00', '17:05', 'B', 'B', 'B', 'B', 10000 + n * 4, 10001 + n * 4, 10002 + n * 4, "
             "10003 + n * 4, '00:00', case when extract(isodow from d) = 5 then '08:00' end, false, false from dias");
        exec("drop table dias");
        // ANA on the night summer time began: a punch in the hour that never was (00:30 of the
        // 4th), and on the night it ended one in the hour that came twice (23:30 of 16 February).
        exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, "
             "horamarcacao, tipo) values (501, 7, 1, 9001, '012345678901', '2018-11-04', '00:30', 'B'), "
             "(502, 7, 1, 9002, '012345678901', '2018-11-04', '01:10', 'B'), "
             "(503, 7, 1, 9003, '012345678901', '2019-02-16', '22:50', 'B'), "
             "(504, 7, 1, 9004, '012345678901', '2019-02-16', '23:30', 'B'), "
             "(505, 7, 1, 9005, '012345678901', '2019-02-17', '00:20', 'B')");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, tipo1, tipo2, "
             "tipo3, codponto1, codponto2, codponto3, faltas, dsr, ferias, abonar) values "
             "(1, '2018-11-04', 'dom', '00:30', '01:10', null, 'B', 'B', null, 501, 502, null, null, null, false, false), "
             "(1, '2019-02-16', 'sab', '22:50', '23:30', '00:20', 'B', 'B', 'B', 503, 504, 505, null, null, false, false)");

        // BETO on nights, clock 8: in on Saturday 3 November at 22:00, out on the 4th at 06:00;
        // in on Friday 15 February at 22:00, out the next day at 23:40, in the hour that came
        // twice; a day typed in by hand, its exit with no punch row behind it.
        exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, "
             "horamarcacao, tipo) values (601, 8, 2, 1, '12345678902', '2018-11-03', '22:00', 'B'), "
             "(602, 8, 2, 2, '12345678902', '2018-11-04', '06:00', 'B'), "
             "(603, 8, 2, 3, '12345678902', '2019-02-15', '22:00', 'B'), "
             "(604, 8, 2, 4, '12345678902', '2019-02-16', '23:40', 'B'), "
             "(605, null, 2, null, '12345678902', '2018-11-05', '22:00', 'I')");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, tipo1, tipo2, "
             "tipo3, codponto1, codponto2, codponto3, faltas, dsr, ferias, abonar) values "
             "(2, '2018-11-03', 'sab', '22:00', '06:00', null, 'B', 'B', null, 601, 602, null, '00:00', null, false, false), "
             "(2, '2019-02-15', 'sex', '22:00', '23:40', null, 'B', 'B', null, 603, 604, null, null, null, false, false), "
             "(2, '2018-11-05', 'seg', '22:00', '05:30', null, 'I', 'I', null, 605, null, null, '00:30', null, false, false)");

        // CÉLIA: marks of every kind with their reasons (a disregarded one first on a day, a
        // pre-noted one, an inserted one later disregarded), before and after her schedule changed.
        exec("insert into repmotivo (codrepmotivo, motivo) values (31, 'ESQUECEU DE MARCAR'), (32, 'PONTO EM DOBRO'), "
             "(33, 'PRÉ-ASSINALADO'), (34, 'CORREÇÃO DO GESTOR')");
        exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, "
             "horamarcacao, tipo) values (701, 8, 3, 11, '11122233396', '2018-11-01', '07:58', 'D'), "
             "(702, 8, 3, 12, '11122233396', '2018-11-01', '08:00', 'B'), "
             "(703, null, 3, null, '11122233396', '2018-11-01', '12:00', 'I'), "
             "(704, 8, 3, 13, '11122233396', '2018-11-01', '13:00', 'P'), "
             "(705, null, 3, null, '11122233396', '2018-11-01', '17:00', 'D'), "
             "(706, 7, 3, 14, '11122233396', '2018-11-06', '22:01', 'B'), "
             "(707, 7, 3, 15, '11122233396', '2018-11-07', '05:59', 'X')");
        exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values "
             "(32, 701, 'D'), (31, 703, 'I'), (33, 704, 'P'), (31, 705, 'I'), (34, 705, 'D'), (34, 707, 'X')");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, ponto5, "
             "ponto6, tipo1, tipo2, tipo3, tipo4, tipo5, tipo6, codponto1, codponto2, codponto3, codponto4, codponto5, "
             "codponto6, faltas, dsr, ferias, abonar) values "
             "(3, '2018-11-01', 'qui', '07:58', '08:00', '12:00', null, '13:00', '17:00', 'D', 'B', 'I', null, 'P', 'D', "
             "701, 702, 703, null, 704, 705, null, null, false, false), "
             "(3, '2018-11-06', 'ter', '22:01', '05:59', null, null, null, null, 'B', 'X', null, null, null, null, "
             "706, 707, null, null, null, null, null, null, false, false), "
             "(3, '2018-11-08', 'QUI', '08:00', null, null, null, null, null, ' ', null, null, null, null, null, "
             "0, null, null, null, null, null, null, null, false, false)");

        // DIEGO: vacation with punches, rest days, absences left by the sheet, excused days and
        // the bank's movements (one only informs: a justified absence that debits nothing).
        exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, "
             "horamarcacao, tipo) values (801, 7, 4, 21, '12345678904', '2018-12-03', '08:00', 'B'), "
             "(802, 7, 4, 22, '12345678904', '2018-12-04', '08:00', 'B'), "
             "(803, 7, 4, 23, '12345678904', '2018-12-04', '16:00', 'B')");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, tipo1, tipo2, codponto1, "
             "codponto2, faltas, dsr, ferias, abonar) values "
             "(4, '2018-12-03', 'seg', '08:00', null, 'B', null, 801, null, '07:00', null, true, false), "
             "(4, '2018-12-04', 'ter', '08:00', '16:00', 'B', 'B', 802, 803, '01:00', null, false, false), "
             "(4, '2018-12-09', 'dom', null, null, null, null, null, null, null, '07:20', false, false), "
             "(4, '2018-12-10', 'seg', null, null, null, null, null, null, '08:00', null, false, true), "
             "(4, '2018-12-11', 'ter', null, null, null, null, null, null, null, null, false, false)");
        exec("insert into reprelapuracaoponto (codrepfuncionario, data, fa, horasabonadas) values "
             "(4, '2018-12-03', '08:00', '00:00'), (4, '2018-12-04', '01:00', '00:00'), (4, '2018-12-05', '00:00', null), "
             "(4, '2018-12-10', '00:00', '08:00'), (4, '2018-12-11', '00:00', '08:00'), (4, '2018-12-12', '02:30', '10:15'), "
             "(3, '2018-11-01', '00:10', '00:00'), (2, '2018-11-05', '00:30', '00:00'), (7, '2019-01-02', '03:00', '')");
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo, justificado) values "
             "(4, '2018-12-04', '-01:00', '-', 'SAIDA', false), (4, '2018-12-12', '02:15', '+', 'EXTRA', false), "
             "(4, '2018-12-13', '00:00', '+', 'NADA', false), (4, '2018-12-14', '-03:00', '-', 'AVISO', true), "
             "(2, '2018-11-05', '0045', '+', 'EXTRA', false), (1, '2018-11-05', '01:00', '+', 'SEM BANCO', false), "
             "(3, '2018-11-02', '00:40', '+', 'ANTES DO BANCO', false), (3, '2018-11-06', '-00:50', '-', 'NO BANCO', false)");
    }

    void cleanupTestCase()
    {
        if (m_tzOriginal.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_tzOriginal);
        tzset();
    }

    // The employees in groups of grupo, on conexoes extra connections: a group's first clock,
    // link and schedule may be another group's too, and the groups end in any order.
    void mesmoArquivo_data()
    {
        QTest::addColumn<QVector<int>>("funcionarios");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("conexoes");
        QTest::addColumn<QString>("esperado");
        const QVector<int> lista{3, 1, 2, 404, 4, 1, 5, 6, 7, 4};
        QTest::newRow("lista, um grupo") << lista << 100 << 4 << "aej_lista.txt";
        QTest::newRow("lista, um a um, uma conexão") << lista << 1 << 0 << "aej_lista.txt";
        QTest::newRow("lista, de dois em dois, lado a lado") << lista << 2 << 3 << "aej_lista.txt";
        QTest::newRow("todos do período, um grupo") << QVector<int>{} << 100 << 4 << "aej_todos.txt";
        QTest::newRow("todos do período, de três em três, lado a lado") << QVector<int>{} << 3 << 2 << "aej_todos.txt";
    }
    void mesmoArquivo()
    {
        PRX_REQUIRE_DB();
        QFETCH(QVector<int>, funcionarios);
        QFETCH(int, grupo);
        QFETCH(int, conexoes);
        QFETCH(QString, esperado);
        const QString arquivo = gerar(funcionarios, QStringLiteral("saida/") + esperado, grupo, conexoes);
        QVERIFY(!arquivo.isEmpty());
        const QByteArray obtido = LerBytes(arquivo);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:00[+-]\\d{4}$"))
                    .match(QString::fromLatin1(obtido.mid(213, 24)))
                    .hasMatch());
        const QByteArray referencia = LerBytes(QStringLiteral(PRX_FIXTURES_DIR "/collection/") + esperado);
        QVERIFY(!referencia.isEmpty());
        QVERIFY2(SemMomentoDaGeracao(obtido) == SemMomentoDaGeracao(referencia),
                 qPrintable(PrimeiraDiferenca(obtido, referencia)));
    }

    // Each worker writes its groups as the file's own writer would, with every setting of it (the
    // zone of its date-times), and its lines wait beside the file, on the disk that takes them,
    // not in the system's temporary folder (here none can be written); none is left there after.
    void configuracoesDoArquivoNosPostos_data()
    {
        QTest::addColumn<QString>("fuso");
        QTest::addColumn<QString>("temporaria");
        QTest::newRow("fuso horário do arquivo") << "-0500" << QString();
        QTest::newRow("pasta temporária do sistema inacessível") << QString() << "nao-e-pasta";
    }
    void configuracoesDoArquivoNosPostos()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, fuso);
        QFETCH(QString, temporaria);
        const QByteArray tmpdir = qgetenv("TMPDIR");
        if (!temporaria.isEmpty()) {
            // A file where the folder should be: nothing can be made in it, not even by root.
            QFile arquivo(m_home.filePath(temporaria));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            qputenv("TMPDIR", QFile::encodeName(arquivo.fileName()));
        }
        const auto devolver = qScopeGuard([&] {
            if (tmpdir.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        QTemporaryDir pasta(m_home.filePath(QStringLiteral("postos_XXXXXX")));
        const QString arquivo = pasta.filePath(QStringLiteral("aej.txt"));
        TmREP_AEJ g;
        g.FuncionariosPorGrupo = 2;
        g.ConexoesLadoALado = 3;
        g.KpPonto.setFusoHorario(fuso);
        g.EscolherArquivo = [&](const QDate &, const QDate &) { return arquivo; };
        QString erro;
        try {
            g.Gerar(kInicio, kFim, {3, 1, 2, 404, 4, 1, 5, 6, 7, 4});
        } catch (...) {
            erro = TextoExcecaoAtual();
        }
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(g.ArquivoGerado(), QFileInfo(arquivo).absoluteFilePath());
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"aej.txt"});
        const QByteArray obtido = LerBytes(arquivo);
        if (fuso.isEmpty()) {
            const QByteArray referencia = LerBytes(QStringLiteral(PRX_FIXTURES_DIR "/collection/aej_lista.txt"));
            QVERIFY2(SemMomentoDaGeracao(obtido) == SemMomentoDaGeracao(referencia),
                     qPrintable(PrimeiraDiferenca(obtido, referencia)));
            return;
        }
        // Every date-time of the file, the header's and each mark's, in the file's zone.
        QStringList zonas;
        QRegularExpressionMatchIterator i =
            QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:00([+-]\\d{4})"))
                .globalMatch(QString::fromLatin1(obtido));
        while (i.hasNext())
            zonas << i.next().captured(1);
        QVERIFY(zonas.size() > 100);
        zonas.removeDuplicates();
        QCOMPARE(zonas, QStringList{fuso});
    }

    // A worker whose connection the server ends while it reads a group: the group is made again
    // on another connection and the file is whole, as with none lost; the log says so, and no
    // statement is tried on the connection that is gone.
    void conexaoDeUmPostoEncerrada()
    {
        PRX_REQUIRE_DB();
        const int propria = m_banco.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        QFile::remove(ArquivoLogErro());
        static QStringList avisos;
        avisos.clear();
        const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            avisos << m;
        });
        // Another station holds the time-sheet rows every group reads, until one worker waiting
        // for them is ended.
        std::atomic<int> encerrado{0};
        std::atomic<bool> pronto{false};
        std::thread outra([&] {
            {
                QSqlDatabase db = m_banco.banco().abrirOutraConexao(QStringLiteral("outraEstacaoAej"));
                QSqlQuery q(db);
                q.exec(QStringLiteral("begin"));
                q.exec(QStringLiteral("lock table reprelapuracaoponto in access exclusive mode"));
                pronto = true;
                for (int k = 0; k < 3000 && encerrado == 0; ++k) {
                    q.exec(QStringLiteral("select pid from pg_locks where not granted and relation = "
                                          "'reprelapuracaoponto'::regclass and pid <> %1 order by pid limit 1")
                               .arg(propria));
                    if (q.next()) {
                        const int pid = q.value(0).toInt();
                        q.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
                        encerrado = pid;
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                q.exec(QStringLiteral("rollback"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("outraEstacaoAej"));
        });
        while (!pronto)
            std::this_thread::yield();
        QString arquivo, erro;
        try {
            arquivo = gerar({3, 1, 2, 404, 4, 1, 5, 6, 7, 4}, QStringLiteral("perdida/aej.txt"), 2, 3);
        } catch (...) {
            erro = TextoExcecaoAtual();
        }
        outra.join();
        qInstallMessageHandler(anterior);
        QVERIFY(encerrado > 0);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        const QByteArray referencia = LerBytes(QStringLiteral(PRX_FIXTURES_DIR "/collection/aej_lista.txt"));
        QVERIFY2(SemMomentoDaGeracao(LerBytes(arquivo)) == SemMomentoDaGeracao(referencia),
                 qPrintable(PrimeiraDiferenca(LerBytes(arquivo), referencia)));
        QCOMPARE(avisos.filter(QStringLiteral("not open")), QStringList());
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Conexão adicional do AEJ perdida")));
    }

    // A mark whose time is no time stops the file, whichever worker made its group: the error
    // reaches the caller with its text and no file is written.
    void horaInvalidaNaoGravaArquivo_data()
    {
        QTest::addColumn<int>("conexoes");
        QTest::newRow("uma conexão") << 0;
        QTest::newRow("lado a lado") << 3;
    }
    void horaInvalidaNaoGravaArquivo()
    {
        PRX_REQUIRE_DB();
        QFETCH(int, conexoes);
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, tipo1) "
             "values (5, '2019-01-10', 'qui', '8h00', 'B')");
        const QString arquivo = m_home.filePath(QStringLiteral("invalida/aej.txt"));
        QString erro;
        try {
            TmREP_AEJ g;
            g.FuncionariosPorGrupo = 1;
            g.ConexoesLadoALado = conexoes;
            g.EscolherArquivo = [&](const QDate &, const QDate &) { return arquivo; };
            g.Gerar(kInicio, kFim, {1, 2, 3, 5, 4});
        } catch (const ErroPrx &e) {
            erro = e.mensagem();
        }
        exec("delete from repgerenciamentodeponto where codrepfuncionario = 5");
        QCOMPARE(erro, QStringLiteral("Hora inválida: 8h00:00"));
        QVERIFY(!QFileInfo::exists(arquivo));
    }
};

QTEST_GUILESS_MAIN(TstAEJArquivo)
#include "tst_aejarquivo.moc"
