/*
 * Checks the time-keeping reports against a small company whose data is seeded once into a test
 * database. initTestCase points the program's home at a temporary directory, prepares the
 * database, inserts the rows the reports are compared against, and only then creates the reports'
 * data module that every case shares. Data-driven cases open a report query through an Abrir*
 * function and compare chosen columns of its rows in order. Other cases prepare templates into
 * page documents and compare the texts of named items, writing PDFs or images beside the test
 * binary. Cases that change seeded rows undo them with a follow-up statement, a scope guard or a
 * rolled-back transaction, because later cases expect the seed as it stands.
 */
#include "apuracaofixture.h"
#include "bancoprogramateste.h"
#include "common/sqlteste.h"
#include "common/textosrelatorio.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/relatorio/renderizador.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The report queries and templates on a small company: who each report lists for a choice of
// employees, in which order, and what the printed pages say.
class TstRelatoriosPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database helper: initTestCase seeds it, and cases run their own SQL through it. When it is
    // not active, initTestCase returns before seeding anything.
    BancoProgramaTeste m_banco;
    // Data module holding the report queries, shared by all cases. A query's rows are whatever the
    // last Abrir* call for it opened, so each case opens the query it reads first.
    std::unique_ptr<TDMREP_Relatorios> m_dm;

    // Parses day-first text. An impossible date gives an invalid QDate rather than failing, so a
    // typo in a fixture date shows up as a failed comparison.
    static QDate D(const char *t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

    // "campo1|campo2" of every visible row.
    static QStringList Linhas(DataSet *q, const QStringList &campos)
    {
        // Uses display text rather than raw values, so dates compare as "04/03/2024" and a null
        // shows as an empty field, as in "BRUNO|". Row order is the query's own, which is what the
        // order checks rely on.
        QStringList l;
        for (int i = 0; i < q->recordCount(); ++i) {
            QStringList v;
            for (const QString &c : campos)
                v << q->displayTextAt(i, q->fieldIndex(c));
            l << v.join(QLatin1Char('|'));
        }
        return l;
    }

    // Writes the page model to a PDF next to the test program, for a look at it.
    static void Gravar(const rel::Documento &d, const QString &nome)
    {
        // The directory may not exist yet, so it is created before the PDF is written into it.
        // PRX_BINARY_DIR is a string literal joined to the path at compile time.
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/relatorios"));
        rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/relatorios/%1.pdf").arg(nome));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before preparar, so anything the program resolves from its home lands in the
        // temporary directory, which is removed with the fixture.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        // Prepares the database with one user row, given as the values tuple of an SQL insert.
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // m_dm stays null in this case, so the cases depend on init's database check before they
        // touch it.
        if (!m_banco.ativo())
            return;
        // Selecting an aggregate with no group by always yields exactly one row, so exactly one
        // issuer is inserted, using the lowest city and regime codes.
        m_banco.exec("insert into emitente (razaosocial, nomefantasia, codcidade, codregime, cnpjcpf, "
                     "inscricaoestadualrg) select 'COMÉRCIO EXEMPLO LTDA', 'EXEMPLO', min(codcidade), "
                     "(select min(codregime) from regimetributario), '12.345.678/0001-95', 'ISENTO' from cidade");
        m_banco.exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'VENDAS'), "
                     "(2, 'ADMINISTRAÇÃO')");
        // One schedule with a Monday of 08:00 to 12:00 and 13:00 to 17:00. The horario report is
        // checked through segundaent1, which gives "08:00".
        m_banco.exec("insert into rephorario (codrephorario, identificacao, p1entrada, p1saida, segundaent1, "
                     "segundasai1, segundaent2, segundasai2) values (1, 'COMERCIAL', '08:00', '12:00', '08:00', "
                     "'12:00', '13:00', '17:00')");
        // Ana has no department: her days must not leak into other employees' reports.
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, codrepdepartamento, codrephorario, "
                     "codrepcargo, pis, matricula, demitido, datanascimento) values "
                     "(1, 'CARLOS', 1, 1, 0, '12345678901', '10', false, '1990-03-15'), "
                     "(2, 'ANA', null, 1, 0, '10987654321', '20', false, '1985-07-02'), "
                     "(3, 'BRUNO', 1, 1, 0, '11111111111', '30', true, '1970-03-01'), "
                     "(4, 'DIANA', 2, 1, 0, '22222222222', '40', false, '1999-03-09')");
        // Edge cases for the punch reports. Carlos's 29/02 row has an empty placeholder as its
        // third punch, Diana's 04/03 row has no punches, and Ana's 10/01 row falls outside every
        // period asked for. For 28/02 to 04/03, Carlos lists 29/02 and 04/03 but not 05/03.
        m_banco.exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, "
                     "ponto4, tipo2) values "
                     "(1, '2024-03-04', 'SEG', '08:00', '12:00', '13:00', '17:00', null), "
                     "(1, '2024-02-29', 'QUI', '08:05', '12:00', '  :  ', null, null), "
                     "(1, '2024-03-05', 'TER', '07:58', '12:01', null, null, null), "
                     "(2, '2024-03-04', 'SEG', '09:00', '12:00', null, null, 'D'), "
                     "(2, '2024-01-10', 'QUA', '09:00', null, null, null, null), "
                     "(4, '2024-03-04', 'SEG', null, null, null, null, null)");
        // The doubled quote is the SQL escape, so the stored reason reads D'ÁVILA CONSULTA. The
        // apostrophe case of faltasPorDepartamento filters on it.
        m_banco.exec("insert into repjustificativas (codrepjustificativas, descricao) values (1, 'ATESTADO'), "
                     "(2, 'D''ÁVILA CONSULTA')");
        // Carlos's and Diana's 31/03 absences lie wholly inside March. Ana's runs from 28/02 to
        // 02/03 and only overlaps it, and Diana's 01/04 absence is outside it. "justificadas"
        // keeps only the inside ones, while the department report takes anything that overlaps.
        m_banco.exec("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, "
                     "periodoinicial, periodofinal, horaabonar) values "
                     "(1, 1, 3, '2024-03-10', '2024-03-12', '08:00'), "
                     "(2, 2, 4, '2024-02-28', '2024-03-02', '04:00'), "
                     "(4, 1, 1, '2024-03-31', '2024-03-31', '08:00'), "
                     "(4, 1, 1, '2024-04-01', '2024-04-01', '08:00')");
        // Carlos has one row per day of one vacation. Ana has a single row dated 01/03 of a
        // vacation starting 26/02. The reduced report lists each vacation once by its start:
        // "ANA|26/02/2024" and "CARLOS|20/03/2024".
        m_banco.exec("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) values "
                     "(1, '2024-03-20', '2024-03-22', '2024-03-20'), (1, '2024-03-20', '2024-03-22', '2024-03-21'), "
                     "(1, '2024-03-20', '2024-03-22', '2024-03-22'), (2, '2024-02-26', '2024-03-01', '2024-03-01')");
        // Carlos has a day off with no schedule on 02/03 and schedule 1 on 01/03, and Ana has
        // schedule 1 on 03/03. Carlos's 04/03 row has schedule 0 and no day off, so the rotation
        // report leaves it out.
        m_banco.exec("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) values "
                     "(1, null, '2024-03-02', true), (2, 1, '2024-03-03', false), (1, 0, '2024-03-04', false), "
                     "(1, 1, '2024-03-01', false)");
        // Covers the bank statement's cases: "0130" with no colon, a 00:00 row that is not
        // printed, a February row that only feeds the prior balance, and a ':' operation. Carlos's
        // March sum is 01:30 − 00:45 = 00:45, and Ana's is −01:00.
        m_banco.exec("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, motivo) values "
                     "(1, '2024-03-04', 'SEG', '0130', '+', 'EXTRA'), (1, '2024-03-05', 'TER', '00:45', '-', 'ATRASO'), "
                     "(1, '2024-03-06', 'QUA', '00:00', '+', 'NADA'), (1, '2024-02-20', 'TER', '02:00', '+', 'ANTES'), "
                     "(1, '2024-03-07', 'QUI', '01:00', ':', 'SEM OPERAÇÃO'), "
                     "(2, '2024-03-04', 'SEG', '01:00', '-', 'SAIU CEDO')");
        // A single reason, linked to punch days by repmotivoponto below.
        m_banco.exec("insert into repmotivo (codrepmotivo, motivo) values (1, 'ESQUECEU DE MARCAR')");
        // Marks of type 'I' are what the manual-punch report lists: Carlos on 05/03 and Ana on
        // 04/03. Carlos's 'B' mark on the same day must not add a second row.
        m_banco.exec("insert into repafdregistro3 (codrepafdregistro3, codrepfuncionario, datamarcacao, horamarcacao, "
                     "pis, tipo) values (1, 1, '2024-03-05', '17:02', '12345678901', 'I'), "
                     "(2, 1, '2024-03-05', '13:00', '12345678901', 'B'), (3, 2, '2024-03-04', '13:00', '10987654321', 'I')");
        // Links reason 1 to the punch-day rows keyed 1 to 3.
        m_banco.exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values (1, 1, 'I'), "
                     "(1, 2, 'I'), (1, 3, 'I')");
        // The last time sheet: Carlos absent on 06/03 (no punch, due hours), present on 07/03;
        // Ana absent on 08/03 by the day marks only.
        m_banco.exec("insert into reprelapuracaoponto (codrepfuncionario, data, ch, ponto1, feriasferiado) values "
                     "(1, '2024-03-06', '08:00', '  :  ', ''), (1, '2024-03-06', '08:00', null, null), "
                     "(1, '2024-03-07', '08:00', '08:00', ''), (1, '2024-03-09', '00:00', null, ''), "
                     "(1, '2024-03-11', '08:00', null, 'FERIADO')");
        // Ana's day marks: only the 08/03 row with falta true must count as an absence, and the
        // 09/03 row must not.
        m_banco.exec("insert into repdiafalta (codrepfuncionario, data, falta) values (2, '2024-03-08', true), "
                     "(2, '2024-03-09', false)");
        // Created after the seed, so anything it reads when it is built already sees these rows.
        m_dm = std::make_unique<TDMREP_Relatorios>();
    }
    // Runs before each case, so no case reaches m_dm or m_banco without a working database.
    void init() { PRX_REQUIRE_DB(); }

    // Who each report lists, for a choice of employees (none = everyone), and in what order.
    void selecao_data()
    {
        // The report key chooses the branch in selecao. The codes are employee keys, and an empty
        // list means everyone. Each expected entry is one row's fields joined by '|'.
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QStringList>("esperado");
        // Rotation: the day with neither schedule nor day off is left out.
        QTest::newRow("escala todos") << "escala" << QList<int>{}
                                      << QStringList{"CARLOS|01/03/2024", "CARLOS|02/03/2024", "ANA|03/03/2024"};
        // Filtering by Ana's key keeps only her 03/03 rotation day.
        QTest::newRow("escala ana") << "escala" << QList<int>{2} << QStringList{"ANA|03/03/2024"};
        // Justified absences wholly inside the period only.
        QTest::newRow("justificadas") << "justificadas" << QList<int>{} << QStringList{"CARLOS|10/03/2024", "DIANA|31/03/2024"};
        QTest::newRow("ferias") << "ferias" << QList<int>{1}
                                << QStringList{"CARLOS|20/03/2024", "CARLOS|21/03/2024", "CARLOS|22/03/2024"};
        // Reduced: each vacation that overlaps the period, once.
        QTest::newRow("ferias reduzido") << "feriasreduzido" << QList<int>{}
                                         << QStringList{"ANA|26/02/2024", "CARLOS|20/03/2024"};
        // The codes are given as {4, 2}, yet the expected rows are ANA then DIANA, so the order
        // must not follow the order of the list.
        QTest::newRow("horario") << "horario" << QList<int>{4, 2} << QStringList{"ANA|08:00", "DIANA|08:00"};
        // Inserted punches only.
        QTest::newRow("manuais") << "manuais" << QList<int>{} << QStringList{"CARLOS|05/03/2024", "ANA|04/03/2024"};
        // One day: everyone once; an employee without a record shows too.
        QTest::newRow("dia") << "dia" << QList<int>{}
                             << QStringList{"ANA|04/03/2024", "BRUNO|", "CARLOS|04/03/2024", "DIANA|04/03/2024"};
        // With Carlos chosen, neither Bruno's empty row nor anyone else's 04/03 appears.
        QTest::newRow("dia carlos") << "dia" << QList<int>{1} << QStringList{"CARLOS|04/03/2024"};
        // A period: by date (not by its text), the chosen ones only, nothing outside it.
        QTest::newRow("periodo carlos") << "periodo" << QList<int>{1}
                                        << QStringList{"CARLOS|29/02/2024", "CARLOS|04/03/2024"};
        // Ana's 10/01 row lies outside 28/02 to 04/03, so only 04/03 remains.
        QTest::newRow("periodo ana") << "periodo" << QList<int>{2} << QStringList{"ANA|04/03/2024"};
        // Department 1 is VENDAS. Bruno belongs to it but has no days in the period, so only
        // Carlos's two days show.
        QTest::newRow("departamento vendas") << "departamento" << QList<int>{1}
                                             << QStringList{"CARLOS|29/02/2024", "CARLOS|04/03/2024"};
        // Ana has no department and is absent. Diana (ADMINISTRAÇÃO) comes before Carlos (VENDAS),
        // and her day is listed even though it has no punches.
        QTest::newRow("departamento todos")
            << "departamento" << QList<int>{}
            << QStringList{"DIANA|04/03/2024", "CARLOS|29/02/2024", "CARLOS|04/03/2024"};
        // Absences of the last time sheet and the day marks, once per day.
        QTest::newRow("faltas dia") << "faltasdia" << QList<int>{} << QStringList{"ANA|08/03/2024", "CARLOS|06/03/2024"};
    }
    void selecao()
    {
        QFETCH(QString, relatorio);
        QFETCH(QList<int>, codigos);
        QFETCH(QStringList, esperado);
        // The period is all of March, except where a branch passes its own dates.
        TDMREP_Relatorios &dm = *m_dm;
        const QDate d1 = D("01/03/2024"), d2 = D("31/03/2024");
        // Stays null for an unknown report key, so QVERIFY fails the row instead of Linhas
        // dereferencing null.
        DataSet *q = nullptr;
        QStringList campos;
        if (relatorio == "escala") {
            AbrirEscalaRevezamento(dm, d1, d2, codigos);
            q = dm.QEscaladeRevezamento, campos = {"funcionario", "data"};
        } else if (relatorio == "justificadas") {
            AbrirFaltasJustificadas(dm, d1, d2, codigos);
            q = dm.QFaltasJustificadas, campos = {"funcionario", "periodoinicial"};
        } else if (relatorio == "ferias" || relatorio == "feriasreduzido") {
            // One opening serves both vacation reports. The last flag picks the reduced query,
            // which names its columns "nome" and "periodoinicial".
            AbrirFerias(dm, d1, d2, codigos, relatorio == "feriasreduzido");
            q = relatorio == "ferias" ? dm.QRelFerias : dm.QFeriasSimplificada;
            campos = {relatorio == "ferias" ? "funcionario" : "nome", relatorio == "ferias" ? "data" : "periodoinicial"};
        } else if (relatorio == "horario") {
            AbrirHorarioFuncionario(dm, codigos);
            q = dm.QRelHorario, campos = {"funcionario", "segundaent1"};
        } else if (relatorio == "manuais") {
            AbrirPontosManuais(dm, d1, d2, codigos);
            q = dm.QRelPontoManual, campos = {"funcionario", "datamarcacao"};
        } else if (relatorio == "dia") {
            // A single day rather than the month. Every employee appears once, even one with no
            // record that day.
            AbrirPontoPorDia(dm, D("04/03/2024"), codigos);
            q = dm.QPontoPorDia, campos = {"funcionario", "data"};
        } else if (relatorio == "periodo") {
            // Starts in February, so 29/02 tests the range by date. As text, "29/02/2024" sorts
            // after "04/03/2024", so a comparison on text would drop it.
            AbrirPontoPorPeriodo(dm, D("28/02/2024"), D("04/03/2024"), codigos);
            q = dm.qPontoPorPeriodo, campos = {"funcionario", "data"};
        } else if (relatorio == "departamento") {
            AbrirPontoPorDepartamento(dm, D("28/02/2024"), D("04/03/2024"), codigos);
            q = dm.QPontoPorDepartamento, campos = {"funcionario", "data"};
        } else if (relatorio == "faltasdia") {
            AbrirFaltasPorDia(dm, d1, d2, codigos);
            // Carlos has two apuração rows for 06/03 and must still show once. 07/03 has a punch,
            // 09/03 is due 00:00, and 11/03 is a holiday, so none of them counts.
            q = dm.qFaltasPorPeriodoNovo, campos = {"nome", "data"};
        }
        QVERIFY(q);
        // QCOMPARE on lists is order-sensitive, so this checks both who is listed and in what
        // order.
        QCOMPARE(Linhas(q, campos), esperado);
    }

    // Absences by department: every absence overlapping the period, by the ticked reasons
    // (an apostrophe in a reason is only text) and the optional keys.
    void faltasPorDepartamento_data()
    {
        // An empty list of reasons means every reason, and 0 for department or employee means no
        // filter on that key.
        QTest::addColumn<QStringList>("justificativas");
        QTest::addColumn<int>("departamento");
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QStringList>("esperado");
        // Ana, moved into department 2 for the case, comes in through her overlapping absence.
        // Diana's 01/04 absence falls outside, so she shows once. ADMINISTRAÇÃO comes before
        // VENDAS, which gives ANA, DIANA, CARLOS.
        QTest::newRow("todas") << QStringList{} << 0 << 0 << QStringList{"ANA", "DIANA", "CARLOS"};
        QTest::newRow("apostrofo") << QStringList{"D'ÁVILA CONSULTA"} << 0 << 0 << QStringList{"ANA"};
        // ATESTADO is shared by Carlos and Diana, and department 1 keeps only Carlos.
        QTest::newRow("departamento") << QStringList{"ATESTADO"} << 1 << 0 << QStringList{"CARLOS"};
        // Diana has two ATESTADO rows, but only the 31/03 one overlaps March, so she is listed
        // once.
        QTest::newRow("funcionario") << QStringList{} << 0 << 4 << QStringList{"DIANA"};
    }
    void faltasPorDepartamento()
    {
        QFETCH(QStringList, justificativas);
        QFETCH(int, departamento);
        QFETCH(int, funcionario);
        QFETCH(QStringList, esperado);
        // Only employees with a department are listed: Ana joins one for this case.
        m_banco.exec("update repfuncionario set codrepdepartamento = 2 where codrepfuncionario = 2");
        // Fields in order: period start and end, ticked reasons, department key, employee key, and
        // a last value left at zero.
        TFiltroFaltasDepartamento f{D("01/03/2024"), D("31/03/2024"), justificativas, departamento, funcionario, 0};
        AbrirFaltasPorDepartamento(*m_dm, f);
        // Restored before the comparison, because a failed QCOMPARE returns at once and would
        // leave Ana in a department for later cases.
        m_banco.exec("update repfuncionario set codrepdepartamento = null where codrepfuncionario = 2");
        QCOMPARE(Linhas(m_dm->qFaltasPorDepartamento, {"nome"}), esperado);
    }

    void textoPontos_data()
    {
        QTest::addColumn<QStringList>("pontos");
        QTest::addColumn<QString>("texto");
        // The punches are joined by single spaces, and the empty fifth entry adds nothing at the
        // end.
        QTest::newRow("quatro") << QStringList{"08:00", "12:00", "13:00", "17:00", ""} << "08:00 12:00 13:00 17:00";
        // The "  :  " placeholder ends the list, so the 13:00 after it is not printed.
        QTest::newRow("para no vazio") << QStringList{"08:00", "  :  ", "13:00"} << "08:00";
        // An empty first punch gives the no-punch message, even though a later punch exists.
        QTest::newRow("sem pontos") << QStringList{"", "12:00"} << "FUNCIONÁRIO NÃO POSSUI PONTOS";
    }
    void textoPontos()
    {
        QFETCH(QStringList, pontos);
        QFETCH(QString, texto);
        QCOMPARE(TextoPontos(pontos), texto);
    }

    void meses_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mes");
        QTest::newRow("09") << "09" << 9;
        // Surrounding spaces are ignored, and a single digit counts as well as two.
        QTest::newRow("9") << " 9 " << 9;
        QTest::newRow("12") << "12" << 12;
        // Values outside 1 to 12, as well as text that is not a number or is empty, all read as 0.
        QTest::newRow("13") << "13" << 0;
        QTest::newRow("0") << "00" << 0;
        QTest::newRow("letras") << "ab" << 0;
        QTest::newRow("vazio") << "" << 0;
    }
    void meses()
    {
        QFETCH(QString, texto);
        QFETCH(int, mes);
        QCOMPARE(LerMes(texto), mes);
    }

    void periodoPadrao()
    {
        // The month before January falls in December of the year before.
        QCOMPARE(InicioMesAnterior(D("15/01/2024")), D("01/12/2023"));
        // The end of February 2024 is the leap day.
        QCOMPARE(FimMesAnterior(D("15/03/2024")), D("29/02/2024"));
    }

    // The hour-bank statement: "0130" counts as 01:30, zero rows are not printed, rows
    // without an operation count for nothing, an excused absence's movements are listed but
    // count for nothing, in the period as before it; with the bank started at zero ANTERIOR
    // is 00:00 and TOTAL = SOMA, otherwise the prior balance is added. The line "Anterior" names
    // the period the prior balance covered: nothing when the bank starts at zero (the window's
    // "Calcular de" and "até" then often empty), up to "até" unless the employee's parameter
    // set counts the bank from its initial date.
    void extratoBancoHoras_data()
    {
        QTest::addColumn<bool>("zerado");
        QTest::addColumn<QString>("de");
        QTest::addColumn<bool>("desdeInicial");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("periodoAnterior");
        // With no "de", "ate" is also left empty, as in the window when nothing is filled in.
        QTest::newRow("zerado, sem datas") << true << "" << false << "00:00" << "00:45" << QStringList();
        QTest::newRow("zerado") << true << "01/01/2024" << false << "00:00" << "00:45" << QStringList();
        QTest::newRow("com anterior") << false << "01/01/2024" << false << "02:00" << "02:45"
                                      << QStringList({"Anterior : até 29/02/2024", "Anterior : até 29/02/2024"});
        QTest::newRow("desde a data inicial")
            << false << "01/01/2024" << true << "02:00" << "02:45"
            << QStringList({"Anterior : 01/01/2024 a 29/02/2024", "Anterior : até 29/02/2024"});
    }
    void extratoBancoHoras()
    {
        QFETCH(bool, zerado);
        QFETCH(QString, de);
        QFETCH(bool, desdeInicial);
        QFETCH(QString, anterior);
        QFETCH(QString, total);
        TOpcoesExtratoBH o;
        o.inicial = D("01/03/2024");
        o.final = D("31/03/2024");
        o.de = de;
        // "ate" is filled only when "de" is, matching the rows that have dates.
        o.ate = de.isEmpty() ? QString() : QStringLiteral("29/02/2024");
        o.zerado = zerado;
        // Their parameter set keeps a bank (its movements count); CARLOS's from its initial date
        // when asked.
        m_banco.exec("insert into repparametros (descricao, bancohoras_utilizabancodehoras) values ('BANCO', true)");
        // max(codrepparametros) picks the set with the highest key, meant to be the one just
        // inserted.
        m_banco.exec("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) "
                     "where codrepfuncionario in (1, 2, 3)");
        // Only Carlos gets the set that counts from its initial date. That is why the second
        // "Anterior" line, Ana's, still reads "até 29/02/2024".
        if (desdeInicial) {
            m_banco.exec("insert into repparametros (descricao, utilizardatainicialbh, bancohoras_utilizabancodehoras) "
                         "values ('BH DESDE 01/01', true, true)");
            m_banco.exec("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) "
                         "where codrepfuncionario = 1");
        }
        // Unlinks the parameter sets when the case leaves, even after a failed check, so other
        // cases see employees with no bank.
        const auto semBanco = qScopeGuard([this] {
            m_banco.exec("update repfuncionario set codrepparametros = null where codrepfuncionario in (1, 2, 3)");
        });
        TREP_Relatorio apuracao(m_banco.db());
        // The prior balance covers 01/01 to 29/02. For Carlos that is the 02:00 of 20/02, and the
        // excused 21/02 row adds nothing. His total is then 00:45 + 02:00 = 02:45.
        o.saldoAnterior = [&](int cod) {
            return apuracao.SaldoAnteriorBH(false, D("01/01/2024"), D("29/02/2024"), cod, QDate());
        };
        // Two excused movements for Carlos. The one in March must be printed as 08:00 but stay out
        // of his sum, and the February one must stay out of the prior balance.
        m_banco.exec("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, motivo, justificado) "
                     "values (1, '2024-03-08', 'SEX', '08:00', '-', 'ATESTADO', true), "
                     "(1, '2024-02-21', 'QUA', '08:00', '-', 'ATESTADO', true)");
        // Deletes by reason, which matches only these two rows since the seed has no ATESTADO
        // movement.
        const auto semAtestados = qScopeGuard([this] { m_banco.exec("delete from repbancodehoras where motivo = 'ATESTADO'"); });
        // Nobody chosen: nothing to print.
        QVERIFY(ExtratoBancoHoras(*m_dm, o, {}).vazio());
        // Bruno (3) has no bank rows and gets no statement, so only two "Funcionário" lines are
        // expected.
        const rel::Documento d = ExtratoBancoHoras(*m_dm, o, {3, 1, 2});
        QCOMPARE(Textos(d, "funcionario"), QStringList({"Funcionário : CARLOS", "Funcionário : ANA"}));
        // In order: Carlos's 01:30, 00:45 and excused 08:00, then Ana's 01:00. His 00:00 row and
        // his ':' row add no value.
        QCOMPARE(Textos(d, "valor"), QStringList({"01:30", "00:45", "08:00", "01:00"}));
        QCOMPARE(Textos(d, "soma"), QStringList({"00:45", "-01:00"}));
        // first() is Carlos's statement, the only one the expected prior balance and total
        // describe.
        QCOMPARE(Textos(d, "anterior").first(), anterior);
        QCOMPARE(Textos(d, "total").first(), total);
        QCOMPARE(Textos(d, "periodo").first(), QStringLiteral("Período : 01/03/2024 a 31/03/2024"));
        // QTEST compares against the data column of that name, so no QFETCH is needed.
        QTEST(Textos(d, "anteriorperiodo"), "periodoAnterior");
        // Each employee's statement is signed and handed on its own: its pages numbered on their own.
        QCOMPARE(Textos(d, "paginas"), QStringList({"Página 1 de 1", "Página 1 de 1"}));
        // Written only for the cases with a prior balance, whose pages show the most lines.
        if (!zerado)
            Gravar(d, QStringLiteral("banco-de-horas"));
    }

    // A grouped report's pages: departments by name, employees inside, disregarded punches
    // left out of the punch column.
    void paginasPorDepartamento()
    {
        // Marks Carlos's third punch on 04/03 as disregarded, so the punch column should skip
        // 13:00 but keep 17:00.
        m_banco.exec("update repgerenciamentodeponto set tipo3 = 'D' where codrepfuncionario = 1 and data = '2024-03-04'");
        AbrirPontoPorDepartamento(*m_dm, D("28/02/2024"), D("04/03/2024"), {});
        rel::Relatorio r = modelos::frxrprPontoPorDepartamento(*m_dm);
        r.DefinirVariavel("INICIAL", "28/02/2024");
        r.DefinirVariavel("FINAL", "04/03/2024");
        const rel::Documento d = r.Preparar();
        // Cleared for every row right after preparing, before the checks, so a failing check
        // cannot leave the mark for later cases.
        m_banco.exec("update repgerenciamentodeponto set tipo3 = null");
        // Everything fits on one page, which the "Página 1 de 1" check below relies on.
        QCOMPARE(d.paginas(), 1);
        // Departments come by name, so ADMINISTRAÇÃO comes before VENDAS whatever their keys are.
        QCOMPARE(Textos(d, "departamento"),
                 QStringList({"Departamento : ADMINISTRAÇÃO", "Departamento : VENDAS"}));
        QCOMPARE(Textos(d, "funcionario"), QStringList({"Funcionário : DIANA     Horário : COMERCIAL",
                                                        "Funcionário : CARLOS     Horário : COMERCIAL"}));
        // The punches after the disregarded one are printed too.
        QCOMPARE(Textos(d, "pontos"),
                 QStringList({"FUNCIONÁRIO NÃO POSSUI PONTOS", "08:05 12:00", "08:00 12:00 17:00"}));
        // The header is built from the issuer row inserted in initTestCase.
        QCOMPARE(d.item(0, "empresa")->texto,
                 QStringLiteral("Razão Social: COMÉRCIO EXEMPLO LTDA     CNPJ/CPF: 12.345.678/0001-95     IE/RG: ISENTO"));
        QCOMPARE(d.item(0, "paginas")->texto, QStringLiteral("Página 1 de 1"));
        Gravar(d, QStringLiteral("pontos-por-departamento"));
    }

    // EDU is registered with no schedule: the office hours were in force until 04/03, the dawn
    // schedule on 05/03, none after. Each day's row names the schedule in force that day, and a
    // record of a day without one is listed too, naming none; the department report heads each
    // run of days under one schedule with that schedule.
    void horarioEmVigor()
    {
        // A second schedule, valid only on 05/03 through EDU's validity rows.
        m_banco.exec("insert into rephorario (codrephorario, identificacao, p1entrada, p1saida) values "
                     "(2, 'MADRUGADA 0030 AS 0830', '00:30', '04:00')");
        // EDU's own schedule is null, so any schedule shown must come from the validity rows.
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, codrepdepartamento, codrephorario, codrepcargo, "
                     "pis, matricula, demitido) values (5, 'EDU', 1, null, 0, '33333333333', '50', false)");
        // Clears every validity row for EDU first, so only the two inserted below decide which
        // schedule applies.
        m_banco.exec("delete from repfuncionariohorariovigencia where codrepfuncionario = 5");
        m_banco.exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) "
                     "values (5, 1, '2024-01-01', '2024-03-04'), (5, 2, '2024-03-05', '2024-03-05')");
        // One day under each case: 04/03 under COMERCIAL, 05/03 under the dawn schedule, and 06/03
        // under none.
        m_banco.exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2) values "
                     "(5, '2024-03-04', 'SEG', '08:00', '12:00'), (5, '2024-03-05', 'TER', '00:30', '04:00'), "
                     "(5, '2024-03-06', 'QUA', '09:00', '10:00')");
        // Removes EDU, his days and schedule 2 when the case ends, so the counts in later cases
        // stay as seeded.
        const auto limpar = qScopeGuard([this] {
            m_banco.exec("delete from repgerenciamentodeponto where codrepfuncionario = 5; "
                         "delete from repfuncionario where codrepfuncionario = 5; delete from rephorario where codrephorario = 2");
        });
        TDMREP_Relatorios &dm = *m_dm;
        QVERIFY(AbrirPontoPorDia(dm, D("04/03/2024"), {5}));
        QCOMPARE(Linhas(dm.QPontoPorDia, {"data", "horario"}), QStringList{"04/03/2024|COMERCIAL"});
        QVERIFY(AbrirPontoPorPeriodo(dm, D("04/03/2024"), D("06/03/2024"), {5}));
        // A day with no schedule in force is still listed, with the fallback text in place of a
        // name.
        QCOMPARE(Linhas(dm.qPontoPorPeriodo, {"data", "horario"}),
                 QStringList({"04/03/2024|COMERCIAL", "05/03/2024|MADRUGADA 0030 AS 0830", "06/03/2024|Sem horário em vigor"}));
        // Prepared only to save its first page as an image below; nothing here checks its texts.
        rel::Relatorio periodo = modelos::frxPontoPorPeriodo(dm);
        periodo.DefinirVariavel("Data1", "04/03/2024");
        periodo.DefinirVariavel("Data2", "06/03/2024");
        const rel::Documento dp = periodo.Preparar();

        // The range ends on 05/03, so EDU's 06/03 is outside it. Unlike the range in selecao, this
        // one includes Carlos's 05/03.
        QVERIFY(AbrirPontoPorDepartamento(dm, D("28/02/2024"), D("05/03/2024"), {1}));
        rel::Relatorio r = modelos::frxrprPontoPorDepartamento(dm);
        r.DefinirVariavel("INICIAL", "28/02/2024");
        r.DefinirVariavel("FINAL", "05/03/2024");
        const rel::Documento d = r.Preparar();
        // EDU is headed twice, because his days change schedule between 04/03 and 05/03. Carlos
        // stays under one heading.
        QCOMPARE(Textos(d, "funcionario"), QStringList({"Funcionário : CARLOS     Horário : COMERCIAL",
                                                        "Funcionário : EDU     Horário : COMERCIAL",
                                                        "Funcionário : EDU     Horário : MADRUGADA 0030 AS 0830"}));
        // Carlos's three days come first, then EDU's two. Each date carries its weekday code from
        // the punch row.
        QCOMPARE(Textos(d, "data"), QStringList({"29/02/2024 QUI", "04/03/2024 SEG", "05/03/2024 TER", "04/03/2024 SEG",
                                                 "05/03/2024 TER"}));
        // Created before saving, as in Gravar, since QImage::save does not create directories.
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/relatorios"));
        rel::ImagemPagina(dp.pagina(0)).save(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/relatorios/pontos-por-dia-vigencia.png"));
        rel::ImagemPagina(d.pagina(0)).save(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/relatorios/pontos-por-departamento-vigencia.png"));
    }

    // Opens the query of a template and declares it; titulo is the title it must show.
    // verificar: also check what the query lists (the fixture's own texts).
    void Montar(const QString &nome, rel::Relatorio &r, QString &titulo, bool verificar = true)
    {
        // QVERIFY and QCOMPARE here return only from Montar, not from the case, so callers check
        // QTest::currentTestFailed afterwards.
        TDMREP_Relatorios &dm = *m_dm;
        const QDate d1 = D("01/03/2024"), d2 = D("31/03/2024");
        if (nome == "escala") {
            AbrirEscalaRevezamento(dm, d1, d2, {});
            // titulo is the exact text the template must print and set as the document title,
            // spelling included.
            r = modelos::frxEscaladeRevezamento(dm), titulo = "Escalada de Revezamento";
        } else if (nome == "justificadas") {
            AbrirFaltasJustificadas(dm, d1, d2, {});
            r = modelos::frxFaltasJustificadas(dm), titulo = "Faltas Justificadas";
        } else if (nome == "ferias") {
            AbrirFerias(dm, d1, d2, {}, false);
            r = modelos::frxFerias(dm), titulo = "Férias por Período";
        } else if (nome == "feriasreduzido") {
            AbrirFerias(dm, d1, d2, {}, true);
            r = modelos::frxFeriasSimplificada(dm), titulo = "Férias Simples";
        } else if (nome == "horario") {
            AbrirHorarioFuncionario(dm, {});
            r = modelos::frxrprtRelHorario(dm), titulo = "Horários de Funcionário";
        } else if (nome == "dia") {
            AbrirPontoPorDia(dm, D("04/03/2024"), {});
            r = modelos::frxrprPontoPorDia(dm), titulo = "Pontos Por Dia";
            // The daily template reads its day from the DIA variable rather than from the query.
            r.DefinirVariavel("DIA", "04/03/2024");
        } else if (nome == "periodo") {
            AbrirPontoPorPeriodo(dm, D("28/02/2024"), D("04/03/2024"), {});
            r = modelos::frxPontoPorPeriodo(dm), titulo = "Pontos Por Dia";
            // The period template uses Data1 and Data2, so the loop at the end leaves its INICIAL
            // and FINAL empty.
            r.DefinirVariavel("Data1", "28/02/2024");
            r.DefinirVariavel("Data2", "04/03/2024");
        } else if (nome == "departamento") {
            AbrirPontoPorDepartamento(dm, D("28/02/2024"), D("04/03/2024"), {});
            r = modelos::frxrprPontoPorDepartamento(dm), titulo = "Pontos Por Departamento";
        } else if (nome == "manuais") {
            AbrirPontosManuais(dm, d1, d2, {});
            r = modelos::frxrprPontoManual(dm), titulo = "Pontos Manuais";
        } else if (nome == "faltasdepartamento") {
            // On the reports' connection: it may hold a transaction.
            ExecutarTeste(dm.db(), "update repfuncionario set codrepdepartamento = 2 where codrepfuncionario = 2");
            // No reasons and zero keys mean no filter: every absence overlapping March.
            AbrirFaltasPorDepartamento(dm, {d1, d2, {}, 0, 0, 0});
            ExecutarTeste(dm.db(), "update repfuncionario set codrepdepartamento = null where codrepfuncionario = 2");
            r = modelos::frxFaltasPorDepartamento(dm), titulo = "Faltas Por Departamentos";
        } else if (nome == "faltasdia") {
            AbrirFaltasPorDia(dm, d1, d2, {});
            r = modelos::frxFaltasPorPeriodoNovo(dm), titulo = "Relatório de Faltas";
        } else if (nome == "cadastro") {
            // Four employees in all, one of whom has position 0, which matches no registered
            // position yet is still counted. Bruno is the only dismissed one.
            QVERIFY(AbrirDadosCliente(dm, TSituacaoFuncionario::Todos, 0));
            QCOMPARE(dm.qDadosCliente->recordCount(), 4); // no position: still listed
            QVERIFY(AbrirDadosCliente(dm, TSituacaoFuncionario::Demitidos, 0));
            QCOMPARE(dm.qDadosCliente->recordCount(), 1);
            QVERIFY(AbrirDadosCliente(dm, TSituacaoFuncionario::Ativos, 1));
            QCOMPARE(dm.qDadosCliente->recordCount(), 1);
            // Reopened with everyone, so the template prints all four employees.
            AbrirDadosCliente(dm, TSituacaoFuncionario::Todos, 0);
            r = modelos::frxCadCliente(dm), titulo = "Cadastro de Funcionários";
        } else if (nome == "aniversariantes") {
            AbrirAniversariantes(dm);
            r = modelos::frxANIVERSARIANTES(dm), titulo = "Aniversariantes do Mês Março";
            r.DefinirVariavel("MES", "Março");
        } else if (nome == "mes") {
            // Only March birthdays, with the dismissed Bruno included. They are ordered by day, so
            // BRUNO 01/03 comes before DIANA 09/03 and CARLOS 15/03, and Ana's July birthday is
            // left out.
            QVERIFY(AbrirFiltraAniversariante(dm, 3));
            // Dismissed employees have birthdays too; by day.
            if (verificar)
                QCOMPARE(Linhas(dm.qFiltraAniversariante, {"nome", "diames"}),
                         QStringList({"BRUNO|01/03", "DIANA|09/03", "CARLOS|15/03"}));
            // Month 13 must raise ErroPrx rather than return an empty list.
            QVERIFY_THROWS_EXCEPTION(ErroPrx, AbrirFiltraAniversariante(dm, 13));
            r = modelos::frxFiltraAniversariante(dm), titulo = "Aniversariantes do Mês : Março";
            r.DefinirVariavel("MES", "Março");
        } else if (nome == "bancohoras") {
            TOpcoesExtratoBH o;
            o.inicial = d1;
            o.final = d2;
            // Opens Carlos's statement for March, and it must have lines for the template to
            // print.
            QVERIFY(SaldoExtratoBH(dm, o, 1).temLinhas);
            r = modelos::frxrprRelBancoHoras(dm), titulo = "Extrato de Banco de Horas";
            // Fills the template's balance variables with one fixed value, because the balances
            // are checked in extratoBancoHoras.
            for (const char *v : {"SOMA", "ANTERIOR", "TOTAL", "INICIALA", "FINALA"})
                r.DefinirVariavel(QString::fromLatin1(v), "00:45");
        }
        // Fills INICIAL and FINAL only where a branch has not set them, so templates that print
        // the period get a value.
        for (const char *v : {"INICIAL", "FINAL"})
            if (!r.Variavel(QString::fromLatin1(v)).isValid())
                r.DefinirVariavel(QString::fromLatin1(v), nome == "periodo" ? "" : "01/03/2024");
    }

    // One list of template names, shared by modelos and textosLongos so both always run over the
    // same templates.
    static void Templates()
    {
        QTest::addColumn<QString>("nome");
        for (const char *n : {"escala", "justificadas", "ferias", "feriasreduzido", "horario", "dia", "periodo",
                              "departamento", "manuais", "faltasdepartamento", "faltasdia", "cadastro",
                              "aniversariantes", "mes", "bancohoras"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    // Every template prepares over its query (no unknown field), says what it is, and shows its
    // texts whole, numbering its pages "Página n de m". The preview's caption and the PDF's name read
    // the title as printed.
    void modelos_data() { Templates(); }
    void modelos()
    {
        QFETCH(QString, nome);
        rel::Relatorio r;
        QString titulo;
        Montar(nome, r, titulo);
        // A failed check inside Montar leaves r unprepared, so the case stops here.
        if (QTest::currentTestFailed())
            return;
        const rel::Documento d = r.Preparar();
        QVERIFY(d.paginas() >= 1);
        // The printed title and the document title are trimmed, so only padding may differ from
        // titulo.
        QCOMPARE(d.item(0, "titulo")->texto.trimmed(), titulo);
        QCOMPARE(d.titulo.trimmed(), titulo);
        // The last page must read "Página n de n", which shows the total was known when the
        // numbers were printed.
        QCOMPARE(d.item(d.paginas() - 1, "paginas")->texto, QStringLiteral("Página %1 de %1").arg(d.paginas()));
        // Lists each text that does not fit its item, and the case requires none.
        QCOMPARE(rel::TextosQueNaoCabem(d), QStringList());
        Gravar(d, nome);
    }

    // The longest texts the registers accept: no text is cut, loses a line or has a rule
    // through it, and none is smaller than 7 points (a row or a header line grows instead).
    void textosLongos_data() { Templates(); }
    void textosLongos()
    {
        QFETCH(QString, nome);
        // Builds a long text for a column of width n, wrapped by Q for use as an SQL value.
        const auto longo = [](int n) { return apuracaofixture::Q(apuracaofixture::TextoLongo(n)); };
        // On the reports' own connection, undone at the end.
        QSqlDatabase db = m_dm->db();
        // Everything below is undone by the rollback at the end, whatever fails in between.
        QVERIFY(db.transaction());
        // Every text column the reports print, as long as its register takes.
        for (const QString &sql :
             {QStringLiteral("update emitente set razaosocial = %1, nomefantasia = %2, cnpjcpf = '12.345.678/0001-95', "
                             "inscricaoestadualrg = %3").arg(longo(60), longo(41), longo(20)),
              QStringLiteral("update cidade set nomecidade = %1 where codcidade = (select min(codcidade) from cidade)").arg(longo(41)),
              QStringLiteral("insert into repcargo (descricao) values (%1)").arg(longo(60)),
              QStringLiteral("update repfuncionario set nome = %1, logradouro = %2, bairro = %3, cep = '78000-00000', "
                             "telefone1 = '(65)99999-9999', cpf = '123.456.789-01', matricula = '1234567890123456789012345', "
                             "codcidade = (select min(codcidade) from cidade), "
                             "codrepcargo = (select max(codrepcargo) from repcargo)").arg(longo(80), longo(100), longo(60)),
              QStringLiteral("update repdepartamento set descricao = %1").arg(longo(60)),
              QStringLiteral("update repjustificativas set descricao = %1").arg(longo(60)),
              QStringLiteral("update rephorario set identificacao = %1").arg(longo(60)),
              QStringLiteral("update repmotivo set motivo = %1").arg(longo(80)),
              QStringLiteral("update repbancodehoras set motivo = %1").arg(longo(100))}) {
            // Run on the same connection as the transaction, so the updates stay inside it.
            ExecutarTeste(db, sql);
        }
        rel::Relatorio r;
        QString titulo;
        // The names were overwritten, so Montar must not check the fixture's own texts.
        Montar(nome, r, titulo, false);
        QStringList cortados, textos, pequenos;
        // If Montar failed, nothing is prepared, but the rollback still runs.
        if (!QTest::currentTestFailed()) {
            const rel::Documento d = r.Preparar();
            cortados = rel::TextosQueNaoCabem(d);
            for (int p = 0; p < d.paginas(); ++p) {
                textos << d.textos(p);
                for (const rel::ItemPagina &i : d.pagina(p).itens)
                    if (i.tipo == rel::ItemPagina::Texto && !i.texto.isEmpty() && i.fonte.tamanho < 7)
                        pequenos << QStringLiteral("%1 pt: %2").arg(i.fonte.tamanho).arg(i.texto);
            }
            Gravar(d, nome + QStringLiteral("-longo"));
        }
        // Rolled back before any comparison, because a failed QCOMPARE returns at once and would
        // otherwise leave the long texts for later rows.
        db.rollback();
        // Prints at most eight cut texts, enough to see which fields are cut without flooding the
        // log.
        for (const QString &c : cortados.mid(0, 8))
            qWarning("%s", qPrintable(c));
        QCOMPARE(cortados, QStringList());
        QCOMPARE(pequenos, QStringList());
        QVERIFY(textos.join(QLatin1Char(' ')).contains(QStringLiteral("WANDERLEY")));
    }
};

// Generates main(), which runs each private slot in order and calls init before every case.
QTEST_MAIN(TstRelatoriosPonto)
#include "tst_relatoriosponto.moc"
