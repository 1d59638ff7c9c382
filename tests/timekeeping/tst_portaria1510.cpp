// The legal time sheet straight from the punch table: clock punches, the first six of the day,
// occurrences with their reasons, the schedule in force, days without punches; the scratch rows
// of one connection never seen by another; and the laid-out sheet.
#include "apuracaofixture.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "timekeeping/espelho/portaria1510.h"

#include "core/relatorio/renderizador.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace espelho;
using namespace apuracaofixture;

namespace {

// One row of the scratch table as text. ch holds "null" for an SQL null, so an occurrence row can
// be told apart from a day whose schedule is empty.
struct Linha {
    int dia;
    QString data, pe, p1, p6, ch, horario, ocorrencia, motivo;
};

// Reads one employee's rows through the given connection, ordered by date and then by row code, so
// a day's extra occurrence rows follow its main row. Dates become "dd/MM".
QList<Linha> Linhas(const QSqlDatabase &db, int func)
{
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select dia, data, pontoeletronico, ponto1, ponto6, ch, horario, "
                                                  "ocorrencia, motivo from %1 where codrepfuncionario = ? "
                                                  "order by data, codreprelportaria1510")
                                       .arg(TabelaPortaria1510),
                                   {func});
    QList<Linha> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toDate().toString(QStringLiteral("dd/MM")), q.value(2).toString(),
                  q.value(3).toString(), q.value(4).toString(), q.value(5).isNull() ? QStringLiteral("null") : q.value(5).toString(),
                  q.value(6).toString(), q.value(7).toString(), q.value(8).toString()});
    return r;
}

} // namespace

// The database and employees are prepared once in initTestCase and shared by every test. linhas
// and porConexao fill the scratch table; the later tests build the sheet, which empties it.
class TstPortaria1510 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Test database; when it is inactive, initTestCase skips the whole class.
    BancoProgramaTeste m_banco;
    // Codes of the employee with punches and occurrences, of the one whose PIS starts with zeros,
    // and of the one with no punch.
    int m_ana = 0, m_bia = 0, m_sem = 0;
    // m_comercial is the schedule the registration gave m_ana; m_outro is the Saturday-only
    // schedule added here.
    int m_comercial = 0, m_outro = 0;

    // Inserts one punch of type tipo for the given PIS. With a reason, it also adds a reason row
    // and links the newest reason to the newest punch, so the punch must be inserted first and
    // nothing else may add rows in between.
    void marcar(const QString &pis, const QString &data, const QString &hora, const QString &tipo = QStringLiteral("B"),
                const QString &motivo = QString())
    {
        // The PIS in the punch table's form, as every writer stores it.
        Exec(m_banco.db(), QStringLiteral("insert into repafdregistro3 (datamarcacao, horamarcacao, pis, tipo) "
                                          "values (%1, %2, pis_armazenado(%3), %4)")
                               .arg(Q(data), Q(hora), Q(pis), Q(tipo)));
        if (!motivo.isEmpty()) {
            Exec(m_banco.db(), QStringLiteral("insert into repmotivo (motivo) values (%1)").arg(Q(motivo)));
            Exec(m_banco.db(), QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                              "values ((select max(codrepmotivo) from repmotivo), "
                                              "(select max(codrepafdregistro3) from repafdregistro3), %1)")
                                   .arg(Q(tipo)));
        }
    }

private Q_SLOTS:
    // QSKIP here skips every test of the class when no test server is running.
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem o PostgreSQL de teste");
        const QSqlDatabase db = m_banco.db();
        m_ana = Cadastrar(db, QStringLiteral("ANA LIMA"), QStringLiteral("12345678901"));
        m_bia = Cadastrar(db, QStringLiteral("BIA COSTA"), QStringLiteral("00022233344"));
        m_sem = Cadastrar(db, QStringLiteral("SEM PONTO"), QStringLiteral("99999999999"));
        // Read from m_ana's row, so later checks can compare ch with it.
        m_comercial = Scalar(db, QStringLiteral("select codrephorario from repfuncionario where codrepfuncionario = %1").arg(m_ana));
        // This schedule works only on Saturday, from 07:00 to 19:00.
        Exec(db, QStringLiteral("insert into rephorario (identificacao, sabado, sabadoent1, sabadosai1) values ('PLANTÃO', true, '07:00', '19:00')"));
        m_outro = Scalar(db, QStringLiteral("select max(codrephorario) from rephorario"));
        // Ana: eight clock punches on 04/03; an inserted and a disregarded punch on 05/03;
        // a rotation day on 09/03; a new schedule in force from 01/04.
        for (const char *h : {"07:58", "10:00", "10:15", "12:01", "13:02", "15:00", "15:10", "17:05"})
            marcar(QStringLiteral("12345678901"), QStringLiteral("2024-03-04"), QString::fromLatin1(h));
        marcar(QStringLiteral("12345678901"), QStringLiteral("2024-03-05"), QStringLiteral("08:00"));
        // Type I, an inserted punch, with its reason.
        marcar(QStringLiteral("12345678901"), QStringLiteral("2024-03-05"), QStringLiteral("12:00"), QStringLiteral("I"),
               QStringLiteral("Esqueceu de marcar"));
        // Type D, a disregarded punch, with its reason.
        marcar(QStringLiteral("12345678901"), QStringLiteral("2024-03-05"), QStringLiteral("12:05"), QStringLiteral("D"),
               QStringLiteral("Marcação em duplicidade"));
        marcar(QStringLiteral("12345678901"), QStringLiteral("2024-03-05"), QStringLiteral("17:00"));
        // Bia's PIS begins with zeros.
        marcar(QStringLiteral("22233344"), QStringLiteral("2024-03-31"), QStringLiteral("09:00"));
        // Both of m_bia's punches give the PIS without its leading zeros; pis_armazenado stores it
        // so it still matches the registered "00022233344".
        marcar(QStringLiteral("22233344"), QStringLiteral("2024-04-01"), QStringLiteral("08:30"));
        // Rotation day: m_outro is in force only on the 9th.
        Exec(db, QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data) values (%1, %2, '2024-03-09')")
                     .arg(m_ana)
                     .arg(m_outro));
        // Closes m_ana's current validity on 31/03, so from 01/04 only the new one applies.
        Exec(db, QStringLiteral("update repfuncionariohorariovigencia set datainicio = '2020-01-01', datafim = '2024-03-31' "
                                "where codrepfuncionario = %1").arg(m_ana));
        // The new validity has no end date and uses m_outro.
        Exec(db, QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio) "
                                "values (%1, %2, '2024-04-01')").arg(m_ana).arg(m_outro));
    }

    // The vectors of the legal sheet, read from the run's scratch rows.
    void linhas()
    {
        const QSqlDatabase db = m_banco.db();
        // Period from 04/03 to 01/04, 29 days, for three employees at once.
        QVERIFY(PreencherPortaria1510(db, QDate(2024, 3, 4), QDate(2024, 4, 1), {m_ana, m_bia, m_sem}) > 0);
        const QList<Linha> ana = Linhas(db, m_ana);
        // 29 days, one of them with a second occurrence row.
        QCOMPARE(ana.size(), 30);
        // The first row is the 4th, the day with eight punches.
        const Linha &oito = ana.at(0);
        QCOMPARE(oito.dia, 4);
        // All eight punches appear, each preceded by a blank.
        QCOMPARE(oito.pe, QStringLiteral(" 07:58 10:00 10:15 12:01 13:02 15:00 15:10 17:05"));
        QCOMPARE(oito.p1, QStringLiteral("07:58"));
        // Only the first six punches fill ponto1..ponto6, so ponto6 is the sixth punch, 15:00, not
        // the last.
        QCOMPARE(oito.p6, QStringLiteral("15:00"));
        // ch holds the code of the schedule in force that day.
        QCOMPARE(oito.ch, QString::number(m_comercial));
        QCOMPARE(oito.horario, QString());
        // The first occurrence on the day's row, the second on its own row without schedule.
        const Linha &dia5 = ana.at(1);
        // Only the B punches appear here; the occurrence's time goes to horario.
        QCOMPARE(dia5.pe, QStringLiteral(" 08:00 17:00"));
        QCOMPARE(dia5.horario, QStringLiteral("12:00"));
        QCOMPARE(dia5.ocorrencia, QStringLiteral("I"));
        QCOMPARE(dia5.motivo, QStringLiteral("Esqueceu de marcar"));
        const Linha &desc = ana.at(2);
        QCOMPARE(desc.data, QStringLiteral("05/03"));
        QCOMPARE(desc.horario, QStringLiteral("12:05"));
        QCOMPARE(desc.ocorrencia, QStringLiteral("D"));
        QCOMPARE(desc.motivo, QStringLiteral("Marcação em duplicidade"));
        // The extra row has no schedule and no punches.
        QCOMPARE(desc.ch, QStringLiteral("null"));
        QCOMPARE(desc.pe, QString());
        // The journey worked pairs the punches that count: the disregarded one is left out.
        QSqlQuery jornada = ExecutarConsulta(db,
                                             QStringLiteral("select concat_ws(' ', nullif(ponto1, ''), nullif(ponto2, ''), "
                                                            "nullif(ponto3, ''), nullif(ponto4, ''), nullif(ponto5, ''), "
                                                            "nullif(ponto6, '')) from %1 where codrepfuncionario = ? "
                                                            "and data = '2024-03-05' and ch is not null")
                                                 .arg(TabelaPortaria1510),
                                             {m_ana});
        QVERIFY(jornada.next());
        // The concat joins the non-empty ponto columns of the main row of the 5th (ch not null).
        // The inserted 12:00 counts; the disregarded 12:05 does not.
        QCOMPARE(jornada.value(0).toString(), QStringLiteral("08:00 12:00 17:00"));
        // Schedule in force: the rotation's, then the new validity period.
        QCOMPARE(ana.at(6).data, QStringLiteral("09/03"));
        // Index 6 is the 9th: the 4th, the 5th, the extra row of the 5th, then the 6th to the 8th.
        QCOMPARE(ana.at(6).ch, QString::number(m_outro));
        // The 10th returns to the validity's schedule.
        QCOMPARE(ana.at(7).ch, QString::number(m_comercial));
        // 01/04 is the last row: dia is the day of the month, and ch is the new validity's
        // schedule.
        QCOMPARE(ana.last().data, QStringLiteral("01/04"));
        QCOMPARE(ana.last().dia, 1);
        QCOMPARE(ana.last().ch, QString::number(m_outro));
        // Leading zeros of the PIS are not part of it.
        const QList<Linha> bia = Linhas(db, m_bia);
        // 29 days and no occurrence rows, so index 27 is 31/03 and index 28 is 01/04.
        QCOMPARE(bia.size(), 29);
        QCOMPARE(bia.at(27).pe, QStringLiteral(" 09:00"));
        QCOMPARE(bia.at(28).pe, QStringLiteral(" 08:30"));
        QCOMPARE(bia.at(28).dia, 1);
        // No punch of his: one empty row per day.
        const QList<Linha> sem = Linhas(db, m_sem);
        // One row per day of the period, all of them empty.
        QCOMPARE(sem.size(), 29);
        for (const Linha &l : sem)
            QVERIFY(l.pe.isEmpty() && l.p1.isEmpty() && l.horario.isEmpty() && l.ocorrencia.isEmpty() && l.motivo.isEmpty());
        // The named table stays empty; the rows live only under TabelaPortaria1510.
        QCOMPARE(Scalar(db, QStringLiteral("select count(*) from reprelportaria1510")), 0);
    }

    // Another workstation's run has rows of its own.
    void porConexao()
    {
        const QSqlDatabase a = m_banco.db();
        // A second connection, standing for another workstation.
        QSqlDatabase b = m_banco.banco().abrirOutraConexao(QStringLiteral("outra1510"));
        QVERIFY(b.isOpen());
        // The 4th and 5th for m_ana: 3 rows, counting the occurrence row.
        PreencherPortaria1510(a, QDate(2024, 3, 4), QDate(2024, 3, 5), {m_ana});
        // Seven days for m_bia, one row each.
        PreencherPortaria1510(b, QDate(2024, 3, 4), QDate(2024, 3, 10), {m_bia});
        // Connection a sees only its own run's employee, none of the run made on b.
        QCOMPARE(Scalar(a, QStringLiteral("select count(distinct codrepfuncionario) from %1").arg(TabelaPortaria1510)), 1);
        QCOMPARE(Linhas(a, m_ana).size(), 3);
        QCOMPARE(Linhas(a, m_bia).size(), 0);
        // Only connection b sees m_bia's rows.
        QCOMPARE(Linhas(b, m_bia).size(), 7);
        b.close();
    }

    // The sheet: one employee after the other, each with its pages, and the table empty after.
    void folha()
    {
        const QSqlDatabase db = m_banco.db();
        // Prepares the March sheet; preparing clears the scratch table when it is done.
        const rel::Documento d = PrepararPortaria1510(db, QDate(2024, 3, 1), QDate(2024, 3, 31), {m_ana, m_sem});
        QCOMPARE(Scalar(db, QStringLiteral("select count(*) from %1").arg(TabelaPortaria1510)), 0);
        QVERIFY(d.paginas() >= 2);
        // The 11-digit PIS is printed with a leading zero, as 12 digits.
        QCOMPARE(d.item(0, "empregado")->texto, QStringLiteral("PIS - Empregado: 012345678901 - ANA LIMA"));
        // Each employee's pages are numbered from 1.
        QCOMPARE(d.item(0, "pagina")->texto.left(9), QStringLiteral("Página 1 "));
        const QStringList t = d.textos(0);
        QVERIFY(t.contains(QStringLiteral(" 07:58 10:00 10:15 12:01 13:02 15:00 15:10 17:05")));
        QVERIFY(t.contains(QStringLiteral("Esqueceu de marcar")));
        QVERIFY(t.contains(QStringLiteral("04/03/2024")));
        QString horarios;
        int semPagina = -1;
        // Finds the first page with the schedule list and the first page of m_sem.
        for (int p = 0; p < d.paginas(); ++p) {
            if (const rel::ItemPagina *h = d.item(p, "horarios"); h && horarios.isEmpty())
                horarios = h->texto;
            if (const rel::ItemPagina *e = d.item(p, "empregado"); e && e->texto.endsWith(QStringLiteral("SEM PONTO")) && semPagina < 0)
                semPagina = p;
        }
        // Each schedule is summarised by weekday ranges, with days off shown as Folga.
        QVERIFY2(horarios.contains(QStringLiteral("COMERCIAL: Seg a Sex 08:00-12:00 13:00-17:00; Sáb a Dom Folga")), qPrintable(horarios));
        QVERIFY2(horarios.contains(QStringLiteral("PLANTÃO: Seg a Sex Folga; Sáb 07:00-19:00; Dom Folga")), qPrintable(horarios));
        // m_sem's pages come after m_ana's, and their numbering restarts.
        QVERIFY(semPagina > 0);
        QCOMPARE(d.item(semPagina, "pagina")->texto.left(9), QStringLiteral("Página 1 "));
        // The PDF stays in the build folder to be looked at.
        const QString pasta = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping");
        QDir().mkpath(pasta);
        rel::GravarPdf(d, pasta + QStringLiteral("/portaria1510.pdf"));
        // The text check runs only when a PDF-to-text tool is on the path; without one, the PDF is
        // still written.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pasta + QStringLiteral("/portaria1510.pdf"), QStringLiteral("-")});
            // Waits up to 30 seconds for the tool to finish.
            p.waitForFinished(30000);
            const QString t = QString::fromUtf8(p.readAllStandardOutput());
            for (const char *s : {"012345678901 - ANA LIMA", "07:58 10:00 10:15 12:01 13:02", "Esqueceu de marcar", "Marcação em duplicidade", "SEM PONTO"})
                QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        }
        // No employee, no sheet.
        QVERIFY(PrepararPortaria1510(db, QDate(2024, 3, 1), QDate(2024, 3, 31), {}).vazio());
    }

    // Each employee named as the legal files name him: by his PIS, else (none, or zeros) by his
    // CPF; one with neither by his name alone, said so, never under a PIS of zeros.
    void identificacao_data()
    {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("esperado");
        // An 11-digit PIS is printed padded to 12 digits.
        QTest::newRow("PIS") << "12345678901" << "529.982.247-25" << "PIS - Empregado: 012345678901 - GIL";
        // The CPF is printed as digits only, without punctuation.
        QTest::newRow("CPF sem PIS") << "" << "529.982.247-25" << "CPF - Empregado: 52998224725 - GIL";
        // A PIS of zeros counts as none.
        QTest::newRow("CPF, PIS de zeros") << "000000000000" << "529.982.247-25" << "CPF - Empregado: 52998224725 - GIL";
        // The CPF keeps its leading zero.
        QTest::newRow("CPF com zero à esquerda") << "00000000000" << "011.444.777-35" << "CPF - Empregado: 01144477735 - GIL";
        // A CPF of zeros also counts as none, leaving only the name with a note.
        QTest::newRow("nem PIS nem CPF") << "" << "000.000.000-00" << "Empregado: GIL (sem PIS e sem CPF)";
    }
    void identificacao()
    {
        QFETCH(QString, pis);
        QFETCH(QString, cpf);
        QFETCH(QString, esperado);
        const QSqlDatabase db = m_banco.db();
        // Static, so the employee is registered once for all data rows; each row only rewrites pis
        // and cpf.
        static const int gil = Cadastrar(db, QStringLiteral("GIL"), QStringLiteral("55555555555"));
        Exec(db, QStringLiteral("update repfuncionario set pis = %1, cpf = %2 where codrepfuncionario = %3")
                     .arg(Q(pis), Q(cpf))
                     .arg(gil));
        const rel::Documento d = PrepararPortaria1510(db, QDate(2024, 3, 4), QDate(2024, 3, 8), {gil});
        QCOMPARE(d.item(0, "empregado")->texto, esperado);
        // The caption is the name above the role, on two lines.
        QCOMPARE(d.item(0, "assinaturaempregado")->texto, QStringLiteral("GIL\nAssinatura do Empregado"));
    }

    // Days enough to fill page 1 leave no room for the contract schedules and the signatures:
    // the last day goes over with them, so the employee's header on page 2 has a day under it.
    void cabecalhoComLinha()
    {
        // 01/03 to 08/04 is 39 days for m_sem, who has no punches, so one row per day.
        const rel::Documento d = PrepararPortaria1510(m_banco.db(), QDate(2024, 3, 1), QDate(2024, 4, 8), {m_sem});
        // Exactly two pages; the second holds the last day together with the schedules and
        // signatures.
        QCOMPARE(d.paginas(), 2);
        int dias = 0;
        for (int p = 0; p < d.paginas(); ++p) {
            dias += d.itens(p, "data").size();
            // Any page carrying the employee header must also have at least one day row.
            QVERIFY2(!d.item(p, "empregado") || !d.itens(p, "data").isEmpty(), qPrintable(QString::number(p + 1)));
        }
        QCOMPARE(dias, 39);
        QVERIFY(d.item(1, "horarios"));
        QVERIFY(d.item(1, "assinaturaempregado"));
    }

    // Both signature captions name who signs and stand level; with the longest texts the
    // registers accept nothing is cut.
    void assinaturasETextosLongos()
    {
        QSqlDatabase db = m_banco.db();
        // Returns copies of both captions from the first page that has both, or empty items if no
        // page does.
        const auto captions = [](const rel::Documento &d) {
            for (int p = 0; p < d.paginas(); ++p) {
                const rel::ItemPagina *e = d.item(p, "assinaturaempregado");
                const rel::ItemPagina *r = d.item(p, "assinaturaempregador");
                if (e && r)
                    return std::make_pair(*e, *r);
            }
            return std::make_pair(rel::ItemPagina(), rel::ItemPagina());
        };
        {
            const rel::Documento d = PrepararPortaria1510(db, QDate(2024, 3, 1), QDate(2024, 3, 31), {m_ana});
            const auto [e, r] = captions(d);
            QCOMPARE(e.texto, QStringLiteral("ANA LIMA\nAssinatura do Empregado"));
            QVERIFY(r.texto.endsWith(QStringLiteral("\nAssinatura do Empregador")));
            QVERIFY(!e.linhas.isEmpty() && !r.linhas.isEmpty());
            // The first line of each caption sits at the same height: frame top plus the line's
            // offset.
            QCOMPARE(e.ret.top() + e.linhas.first().topo, r.ret.top() + r.linhas.first().topo);
        }
        const auto longo = [](int n) { return Q(TextoLongo(n)); };
        // The long texts are written inside a transaction and rolled back, so later tests see the
        // original registers.
        QVERIFY(db.transaction());
        // Each text is as long as the register accepts.
        Exec(db, QStringLiteral("update emitente set razaosocial = %1, logradouro = %2, bairro = %3").arg(longo(60), longo(41), longo(41)));
        Exec(db, QStringLiteral("update repfuncionario set nome = %1, logradouro = %2, bairro = %3 where codrepfuncionario = %4")
                     .arg(longo(80), longo(100), longo(60))
                     .arg(m_ana));
        Exec(db, QStringLiteral("update cidade set nomecidade = %1").arg(longo(41)));
        Exec(db, QStringLiteral("update repmotivo set motivo = %1").arg(longo(80)));
        const rel::Documento d = PrepararPortaria1510(db, QDate(2024, 3, 1), QDate(2024, 3, 31), {m_ana});
        // Lists the texts that are cut by their frames; the list must be empty.
        const QStringList cortados = rel::TextosQueNaoCabem(d);
        const QString empregado = captions(d).first.texto;
        // The employee's address (the employer's block above has one too).
        double tamanhoEndereco = 0;
        QString textoEndereco;
        // The loop keeps the last item starting with "Endereço: ", which is the employee's.
        for (const rel::ItemPagina *i : d.itens(0, "endereco"))
            if (i->texto.startsWith(QStringLiteral("Endereço: "))) {
                tamanhoEndereco = i->fonte.tamanho;
                textoEndereco = i->texto;
            }
        // Rolled back before the checks, so a failed check does not leave the long texts in place.
        db.rollback();
        // The PDF is written before the checks, so it exists for inspection even when a check
        // fails.
        rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/portaria1510-longo.pdf"));
        QCOMPARE(cortados, QStringList());
        // The address wraps in the employee's frame at a size one reads, whole.
        QVERIFY2(tamanhoEndereco >= 7, qPrintable(QString::number(tamanhoEndereco)));
        // The whole long street text stays in the address, with nothing cut.
        QVERIFY2(textoEndereco.contains(TextoLongo(100)), qPrintable(textoEndereco));
        QVERIFY2(empregado.endsWith(QStringLiteral("Assinatura do Empregado")), qPrintable(empregado));
    }
};

// Runs the tests with the application object QTest picks for the linked Qt modules.
QTEST_MAIN(TstPortaria1510)
#include "tst_portaria1510.moc"
