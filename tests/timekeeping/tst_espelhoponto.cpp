// The printed time sheet over a stored month: the lines of the days, the totals and the bank
// strip, the rules the settings switch, the three templates, page numbers and the PDF; and the
// reports shown at the end of a run (absences, overtime and bank balance; absences by period).
#include "apuracaofixture.h"
#include "core/base/relogio.h"
#include "common/prompts.h"
#include "core/relatorio/renderizador.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/ligacaoapuracao.h"
#include "timekeeping/espelho/relatoriosapuracao.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace espelho;
using namespace apuracaofixture;

namespace {

// The text of the item of that name on the line of the day (the row whose date item reads it).
QString NaLinha(const rel::Documento &d, const QString &data, const QString &nome)
{
    // Scans every page for date items whose text equals data. It then looks for a text item named
    // nome whose top lies within half a unit of that date's top. The two distinct sentinels let
    // tests tell "the day has no row" ("<sem linha>") apart from "the row exists but has no such
    // item" ("<sem item>").
    for (int p = 0; p < d.paginas(); ++p)
        for (const rel::ItemPagina *it : d.itens(p, QStringLiteral("frxdbApuracaodata"))) {
            // Only the date item of the requested day matters; all others on the page are passed
            // over.
            if (it->texto != data)
                continue;
            // The search runs over every item of the page, not only those named nome. It requires
            // type Texto, so a rule or image sharing the name is not taken. The 0.5 tolerance
            // absorbs small differences in the row's vertical position.
            for (const rel::ItemPagina &o : d.pagina(p).itens)
                if (o.nome == nome && o.tipo == rel::ItemPagina::Texto && qAbs(o.ret.top() - it->ret.top()) < 0.5)
                    return o.texto;
            // The function returns at the first row carrying the date even when the item is
            // missing, so a later repeat of that date is never searched.
            return QStringLiteral("<sem item>");
        }
    // Reached when no page has a date item with this text, as for a day outside the sheet.
    return QStringLiteral("<sem linha>");
}

// Returns the text of the first item of that name in page order. The sentinel "<ausente>" makes a
// comparison fail with a readable value instead of dereferencing a null item.
QString Primeiro(const rel::Documento &d, const QString &nome)
{
    // Pages are visited from the first, so a header repeated on later pages yields the first
    // page's copy.
    for (int p = 0; p < d.paginas(); ++p)
        if (const rel::ItemPagina *it = d.item(p, nome))
            return it->texto;
    // Sentinel for a name that appears on no page at all.
    return QStringLiteral("<ausente>");
}

// Counts items of that name over all pages. Tests use it both for exact counts, such as 31 date
// rows, and for presence checks written as "> 0".
int Quantos(const rel::Documento &d, const QString &nome)
{
    // Starts at zero, so a document without pages gives 0.
    int n = 0;
    for (int p = 0; p < d.paginas(); ++p)
        n += d.itens(p, nome).size();
    return n;
}

// Runs pdftotext on the file with -layout, writing to standard output ("-"), and returns what it
// printed as UTF-8. If the tool fails or passes the 30-second wait, whatever output was read comes
// back, possibly empty, and the callers' contains checks fail. Callers check findExecutable first
// and skip when the tool is absent.
QString TextoPdf(const QString &arquivo)
{
    QProcess p;
    // -layout keeps the columns of the page on their lines, so words of one cell are not
    // interleaved with its neighbours.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Blocks for at most 30000 ms; the result of the wait is not checked.
    p.waitForFinished(30000);
    // Reads only standard output; error messages from the tool are not part of the returned text.
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The fixture holds state that every test shares. m_home is the temporary folder exported as
// PRONTIVEX_HOME, m_banco is the test database, m_maria and m_joao are the employee codes
// registered once in initTestCase, and m_ini/m_fim are the March 2024 period. Tests that change
// rows either work inside a transaction they roll back, or delete the rows they added, so later
// tests see the same month.
class TstEspelhoPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database used by every test; initTestCase prepares it and skips everything when it is not
    // active.
    BancoProgramaTeste m_banco;
    // Zero until initTestCase stores the code returned by Cadastrar.
    int m_maria = 0;
    int m_joao = 0;
    // 01/03/2024 to 31/03/2024, the period of every sheet built through Preparar.
    const QDate m_ini{2024, 3, 1};
    const QDate m_fim{2024, 3, 31};

    // Opens the apuração of m_maria over March and lays out her sheet in a fresh document. It
    // passes true as the second argument and "01:00" as the previous bank balance. That "01:00" is
    // what the "anterior" item prints. It is also why the bank total reads 01:30 when the period
    // adds 00:30.
    rel::Documento Preparar(const OpcoesEspelho &o, bool horista = false)
    {
        // The data set is held here until PrepararEspelho has returned, since the layout reads
        // from it.
        auto ds = AbrirApuracao(m_banco.db(), m_maria, m_ini, m_fim);
        rel::Documento doc;
        // As the paginas test shows, true starts the document over and false appends this sheet's
        // pages to those already there.
        PrepararEspelho(doc, true, *ds, {m_maria, m_ini, m_fim, QStringLiteral("01:00"), horista}, o);
        return doc;
    }

private Q_SLOTS:
    // Runs once before all tests. The home folder is set before the database is prepared. If the
    // test PostgreSQL is not reachable, QSKIP here skips the whole class.
    void initTestCase()
    {
        // m_home lives as long as the test object, so the folder stays valid for every test that
        // runs.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem o PostgreSQL de teste");
        // Cadastrar returns the new employee's code; the PIS values are used later as the printed
        // "PIS:" text.
        m_maria = Cadastrar(m_banco.db(), QStringLiteral("MARIA DA SILVA"), QStringLiteral("12345678901"));
        m_joao = Cadastrar(m_banco.db(), QStringLiteral("JOÃO PEREIRA"), QStringLiteral("10987654321"));
        // Maria gets the default month, the one linhasDoMes reads. João gets March and April,
        // which is what makes his sheet two pages in paginas.
        Mes(m_banco.db(), m_maria);
        Mes(m_banco.db(), m_joao, QDate(2024, 3, 1), QDate(2024, 4, 30));
    }

    // Every day of the month on its line, with what a reader looks for on each kind of day.
    void linhasDoMes()
    {
        // Options left at their defaults, so this is the standard sheet: one date row per day
        // gives 31 rows.
        const rel::Documento d = Preparar({});
        QCOMPARE(Quantos(d, QStringLiteral("frxdbApuracaodata")), 31);
        QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaodia"), QStringLiteral("Seg"));
        // On 04/03 the fourth punch is 19:30, with 02:00 of extra and 00:30 to the bank. Added to
        // the 08:00 of normal time that makes 10:30, the figure the total-hours column shows in
        // regras.
        QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaoponto4"), QStringLiteral("19:30"));
        QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaoex"), QStringLiteral("02:00"));
        QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaobh"), QStringLiteral("00:30"));
        // 05/03 is the absent day: "FALTA" on its line and 08:00 in the absence column.
        QCOMPARE(NaLinha(d, "05/03/2024", "falta"), QStringLiteral("FALTA"));
        QCOMPARE(NaLinha(d, "05/03/2024", "frxdbApuracaofa"), QStringLiteral("08:00"));
        QCOMPARE(NaLinha(d, "02/03/2024", "notadia"), QStringLiteral("Folga"));
        QCOMPARE(NaLinha(d, "19/03/2024", "notadia"), QStringLiteral("Férias"));
        // The holiday has its note but no "FALTA" item. "<sem item>" proves the row is there and
        // only the absence mark is missing.
        QCOMPARE(NaLinha(d, "29/03/2024", "notadia"), QStringLiteral("Sexta-feira Santa"));
        QCOMPARE(NaLinha(d, "29/03/2024", "falta"), QStringLiteral("<sem item>"));
        // Punches past the template's four columns are not lost.
        QCOMPARE(NaLinha(d, "06/03/2024", "frxdbApuracaoobs"), QStringLiteral("Outras marcações: 13:00 17:15"));
        QCOMPARE(Primeiro(d, "funcionario"), QStringLiteral("Funcionário: MARIA DA SILVA"));
        QCOMPARE(Primeiro(d, "pis"), QStringLiteral("PIS: 12345678901"));
        QCOMPARE(Primeiro(d, "horario"), QStringLiteral("Horário: Seg a Sex 08:00-12:00 13:00-17:00; Sáb a Dom Folga"));
        QCOMPARE(Primeiro(d, "periodo"), QStringLiteral("Período: 01/03/2024 a 31/03/2024"));
        QCOMPARE(Primeiro(d, "empresa"), QStringLiteral("PADARIA PÃO QUENTE LTDA"));
        // 160:00 worked against 168:00 of load; the 08:00 difference is the 05/03 absence.
        QCOMPARE(Primeiro(d, "totalht"), QStringLiteral("160:00"));
        QCOMPARE(Primeiro(d, "totalch"), QStringLiteral("168:00"));
        QCOMPARE(Primeiro(d, "totalex"), QStringLiteral("02:00"));
        // "01:00" is the previous balance passed by Preparar. The period adds 00:30, giving the
        // bank total of 01:30.
        QCOMPARE(Primeiro(d, "anterior"), QStringLiteral("01:00"));
        QCOMPARE(Primeiro(d, "frxdbApuracaobhperiodo"), QStringLiteral("00:30"));
        QCOMPARE(Primeiro(d, "frxdbApuracaobhtotal"), QStringLiteral("01:30"));
        QCOMPARE(Primeiro(d, "assinaturaempregado"), QStringLiteral("MARIA DA SILVA\nAssinatura do Empregado"));
        // The whole month fits on one page, so the only footer reads 1 of 1.
        QCOMPARE(Primeiro(d, "pagina"), QStringLiteral("Página 1 de 1"));
        QCOMPARE(d.paginas(), 1);
    }

    // The header names the schedule the sheet's days are under, read by the validity periods: a
    // past period under another schedule names that one; a change within it names each
    // schedule with its days.
    void horarioDoPeriodo_data()
    {
        // ultimaNoite is the last day of the night schedule's validity, and the sheet covers 07/03
        // to 13/03. With 31/03 the whole range is nights. With 10/03 it splits into 07–10 and
        // 11–13, each named with its dates. With 06/03 the nights end before the range and only
        // the commercial schedule is named.
        QTest::addColumn<QDate>("ultimaNoite");
        QTest::addColumn<QString>("horario");
        // Monday to Saturday are filled below and Sunday is left off, which is why the night
        // schedule reads "Dom Folga".
        const QString noite = QStringLiteral("Seg a Sáb 22:00-05:00; Dom Folga");
        const QString comercial = QStringLiteral("Seg a Sex 08:00-12:00 13:00-17:00; Sáb a Dom Folga");
        QTest::newRow("noites no período todo") << QDate(2024, 3, 31) << "Horário: " + noite;
        // A change inside the period puts each schedule on its own line, the first one followed by
        // "\n".
        QTest::newRow("troca no período") << QDate(2024, 3, 10)
                                          << "Horário: " + noite + " (07/03/2024 a 10/03/2024)\n" + comercial
                                                 + " (11/03/2024 a 13/03/2024)";
        QTest::newRow("comercial no período todo") << QDate(2024, 3, 6) << "Horário: " + comercial;
    }
    void horarioDoPeriodo()
    {
        // The three rows run this function three times against the same database.
        QFETCH(QDate, ultimaNoite);
        QFETCH(QString, horario);
        const QSqlDatabase db = m_banco.db();
        // The NOITE schedule is inserted only when absent, so the second and third rows reuse the
        // one made by the first.
        if (Scalar(db, QStringLiteral("select count(*) from rephorario where identificacao = 'NOITE'")) == 0) {
            QStringList cols, vals;
            // Each of the six days gets five columns: its flag, entry 22:00, exit 05:00, and two
            // further time values.
            for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta", "sabado"}) {
                const QString dia = QString::fromLatin1(d);
                cols << dia << dia + "ent1" << dia + "sai1" << dia + "chcan" << dia + "horabasedia";
                vals << "true" << "'22:00'" << "'05:00'" << "'07:00'" << "'12:00'";
            }
            // The column list and value list are built in the same order, so position i of one
            // matches position i of the other.
            Exec(db, QStringLiteral("insert into rephorario (identificacao, %1) values ('NOITE', %2)")
                         .arg(cols.join(','), vals.join(',')));
        }
        // A new employee for each data row; their rows are deleted again below.
        const int pedro = Cadastrar(db, QStringLiteral("PEDRO VIGIA"), QStringLiteral("13579246801"));
        // Registered with the office schedule, on nights up to ultimaNoite.
        Exec(db, QStringLiteral("delete from repfuncionariohorariovigencia where codrepfuncionario = %1").arg(pedro));
        Exec(db, QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, "
                                "datafim) select %1, codrephorario, date '2024-01-01', date %2 from rephorario where "
                                "identificacao = 'NOITE' union all select %1, codrephorario, date %3, null from rephorario "
                                "where identificacao = 'COMERCIAL'")
                     .arg(pedro)
                     .arg(Q(ultimaNoite.toString(Qt::ISODate)), Q(ultimaNoite.addDays(1).toString(Qt::ISODate))));
        const QDate de(2024, 3, 7), ate(2024, 3, 13);
        // Only 07/03 to 13/03 is filled, the range the sheet is built over.
        Mes(db, pedro, de, ate);
        auto ds = AbrirApuracao(db, pedro, de, ate);
        rel::Documento d;
        // Previous balance "00:00" and no options, so only the header text varies between rows.
        PrepararEspelho(d, true, *ds, {pedro, de, ate, QStringLiteral("00:00"), false}, {});
        // Cleanup runs before the comparisons: a failing QCOMPARE returns from the function, and
        // the employee's rows would otherwise be left for the next row and test.
        for (const char *t : {"reprelapuracaoponto", "repfuncionariohorariovigencia", "repfuncionario"})
            Exec(db, QStringLiteral("delete from %1 where codrepfuncionario = %2").arg(QLatin1String(t)).arg(pedro));
        QCOMPARE(Primeiro(d, "horario"), horario);
        // Besides reading right, the header must show all of its lines; linhasPerdidas counts
        // those that did not fit.
        QCOMPARE(d.item(0, QStringLiteral("horario"))->linhasPerdidas, 0);
    }

    void regras_data()
    {
        // Each boolean switches one setting. extra0403 is what the extra column of 04/03 should
        // print under it.
        QTest::addColumn<bool>("totais");
        QTest::addColumn<bool>("manter");
        QTest::addColumn<bool>("semBanco");
        QTest::addColumn<bool>("semFalta");
        QTest::addColumn<bool>("horista");
        QTest::addColumn<QString>("extra0403");
        QTest::newRow("padrão") << false << false << false << false << false << "02:00";
        QTest::newRow("somente horas totais") << true << false << false << false << false << "02:00";
        // Keeping absences and extras shows 02:30 on 04/03, which is the day's 02:00 plus its
        // 00:30 bank value.
        QTest::newRow("manter faltas e extras") << false << true << false << false << false << "02:30";
        QTest::newRow("sem valores de banco") << false << false << true << false << false << "02:00";
        QTest::newRow("sem descrição de falta") << false << false << false << true << false << "02:00";
        // The hourly case also turns totals on.
        QTest::newRow("horista") << true << false << false << false << true << "02:00";
    }

    // The visibility rules of the settings, on and off, as they reach the printed page.
    void regras()
    {
        QFETCH(bool, totais);
        QFETCH(bool, manter);
        QFETCH(bool, semBanco);
        QFETCH(bool, semFalta);
        QFETCH(bool, horista);
        QFETCH(QString, extra0403);
        OpcoesEspelho o;
        // The four settings are copied to the options; horista is passed apart, to Preparar.
        o.espelho_exibirapenashorastotais = totais;
        o.espelho_manterfaltasextras = manter;
        o.naoexbirvaloresbancohoraespelho = semBanco;
        o.naoexibirdescricaofaltanoespelho = semFalta;
        const rel::Documento d = Preparar(o, horista);
        // Total hours and its label appear only with totais, and the normal-time columns, their
        // headings and the two rules only without it.
        QCOMPARE(Quantos(d, "frxdbApuracaohorastotais") > 0, totais);
        QCOMPARE(Quantos(d, "lbltotal") > 0, totais);
        for (const char *n : {"frxdbApuracaoht", "frxdbApuracaohn", "ht", "hn", "linha1", "linha2"})
            QCOMPARE(Quantos(d, n) > 0, !totais);
        // The same day reads 10:30 in the total column, or 08:00 of normal time when that column
        // is hidden.
        if (totais)
            QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaohorastotais"), QStringLiteral("10:30"));
        else
            QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaoht"), QStringLiteral("08:00"));
        QCOMPARE(NaLinha(d, "04/03/2024", "frxdbApuracaoex"), extra0403);
        // The month's extra total follows the same rule as the day, since 04/03 is the only day
        // with extra.
        QCOMPARE(Primeiro(d, "totalex"), manter ? QStringLiteral("02:30") : QStringLiteral("02:00"));
        // Bank values print only when the setting does not hide them and the sheet is not hourly;
        // for hourly sheets they vanish even with semBanco off.
        const bool banco = !semBanco && !horista;
        for (const char *n : {"frxdbApuracaobh", "frxdbApuracaobhperiodo", "frxdbApuracaobhtotal"})
            QCOMPARE(Quantos(d, n) > 0, banco);
        // Exactly one "falta" item, the 05/03 one, unless the description is turned off.
        QCOMPARE(Quantos(d, "falta"), semFalta ? 0 : 1);
        // line39 is the one object counted here that disappears for hourly sheets.
        QCOMPARE(Quantos(d, "line39") > 0, !horista);

        // Besides the laid-out page, the report model is built directly to check objects that
        // never print.
        auto ds = AbrirApuracao(m_banco.db(), m_maria, m_ini, m_fim);
        rel::Relatorio r = MontarEspelho(ModeloEspelho::Novo, *ds, {m_maria, m_ini, m_fim, "01:00", horista}, o);
        // ManterFE is never visible; its text is non-empty only when absences and extras are kept.
        QCOMPARE(r.Objeto("ManterFE").visivel, false);
        QCOMPARE(r.Objeto("ManterFE").texto.isEmpty(), !manter);
        if (totais)
            QCOMPARE(r.Objeto("line39").x, r.Objeto("lblbh").x);
        // The ANTERIOR variable carries the previous balance given in FolhaEspelho.
        QCOMPARE(r.Variavel("ANTERIOR").toString(), QStringLiteral("01:00"));
    }

    // An ordinary month: a worked holiday ("PAIXÃO DE CRISTO" in the notes), a day with more
    // punches than columns and a long justification over a day without punches grow their
    // rows; the rule under each row stays under its texts on every template.
    void regrasDasLinhas_data()
    {
        // Five rows: "novo" sets no flag, "oito", "semanal" and "totais" set their option, and
        // "horista" is passed to Preparar.
        QTest::addColumn<QString>("modelo");
        for (const char *n : {"novo", "oito", "semanal", "horista", "totais"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void regrasDasLinhas()
    {
        QFETCH(QString, modelo);
        QSqlDatabase db = m_banco.db();
        // All edits below are undone by the rollback that follows the layout.
        QVERIFY(db.transaction());
        const QString m = QString::number(m_maria);
        // 04/03 gets a holiday text on a worked day, 07/03 a fifth and sixth punch, 29/03 a long
        // justification and 08/03 a single long word.
        Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = 'PAIXÃO DE CRISTO' where codrepfuncionario = %1 "
                                "and data = '2024-03-04'").arg(m));
        Exec(db, QStringLiteral("update reprelapuracaoponto set ponto5 = '22:00', ponto6 = '23:30' where codrepfuncionario = %1 "
                                "and data = '2024-03-07'").arg(m));
        Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = 'ATESTADO MÉDICO DE ACOMPANHAMENTO DE FILHO MENOR "
                                "EM CONSULTA' where codrepfuncionario = %1 and data = '2024-03-29'").arg(m));
        // A worked day off: its one long word is not broken inside itself.
        Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = 'FOLGA COMPENSATÓRIA' where codrepfuncionario = %1 "
                                "and data = '2024-03-08'").arg(m));
        OpcoesEspelho o;
        // At most one option is set per row, chosen by its name.
        o.imprimiroitopontosespelho = modelo == QLatin1String("oito");
        o.utilizarespelhosemanal = modelo == QLatin1String("semanal");
        o.espelho_exibirapenashorastotais = modelo == QLatin1String("totais");
        // Hourly only for the "horista" row.
        const rel::Documento d = Preparar(o, modelo == QLatin1String("horista"));
        // TextosQueNaoCabem lists the texts that do not fit their boxes; every row expects an
        // empty list.
        const QStringList cortados = rel::TextosQueNaoCabem(d);
        const QString obs = NaLinha(d, "04/03/2024", "frxdbApuracaoobs");
        const QString folga = NaLinha(d, "08/03/2024", "frxdbApuracaoobs");
        const QString nota = NaLinha(d, "29/03/2024", "notadia");
        // The laid-out document does not depend on the database, so this copy can still be written
        // to PDF after the rollback.
        rel::Documento pdf = d;
        // Rollback runs before any assertion, so a failure returns with Maria's month as it was.
        db.rollback();
        QCOMPARE(cortados, QStringList());
        // The holiday name goes to the observation of 04/03, possibly with other text, hence
        // contains and not equality.
        QVERIFY2(obs.contains(QStringLiteral("PAIXÃO DE CRISTO")), qPrintable(obs));
        QCOMPARE(folga, QStringLiteral("FOLGA COMPENSATÓRIA"));
        QVERIFY2(nota.startsWith(QStringLiteral("ATESTADO MÉDICO")), qPrintable(nota));
        // The note keeps a size one reads on paper.
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina *n : d.itens(p, QStringLiteral("notadia")))
                QVERIFY2(n->fonte.tamanho >= 7, qPrintable(n->texto));
        // The PDF is written to the build folder even when pdftotext is missing; only the text
        // check below is skipped.
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping"));
        const QString arquivo = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-regras-%1.pdf").arg(modelo);
        rel::GravarPdf(pdf, arquivo);
        // Skipping here comes after every layout assertion has already run.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("sem pdftotext");
        const QString texto = TextoPdf(arquivo);
        // The long word must come out of the PDF whole, not broken inside itself.
        QVERIFY2(texto.contains(QStringLiteral("COMPENSATÓRIA")), qPrintable(texto));
    }

    // A justification shown beside a day's punches ("Observação"): every word of the demo
    // company's register and the long ones of everyday justifications print whole, at 7 points
    // or more, on every sheet.
    void palavrasDasJustificativas_data()
    {
        // Same models as regrasDasLinhas but without "horista"; the sheet is never hourly here.
        QTest::addColumn<QString>("modelo");
        for (const char *n : {"novo", "oito", "totais", "semanal"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void palavrasDasJustificativas()
    {
        QFETCH(QString, modelo);
        // Justification i goes to day i of the list below; both lists hold seven entries.
        const QStringList justificativas{"DECLARAÇÃO DE COMPARECIMENTO", "ACOMPANHAMENTO DE FAMILIAR",
                                         "ESCLARECIMENTOS À JUSTIÇA", "RESPONSABILIDADE TÉCNICA",
                                         "FOLGA COMPENSATÓRIA", "ATESTADO MÉDICO", "DOAÇÃO DE SANGUE"};
        const QList<QDate> dias{{2024, 3, 4}, {2024, 3, 7}, {2024, 3, 8}, {2024, 3, 11},
                                {2024, 3, 12}, {2024, 3, 13}, {2024, 3, 14}};
        QSqlDatabase db = m_banco.db();
        // Undone by the rollback right after the layout.
        QVERIFY(db.transaction());
        for (int i = 0; i < justificativas.size(); ++i)
            Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = '%1' where codrepfuncionario = %2 "
                                    "and data = '%3'")
                         .arg(justificativas.at(i))
                         .arg(m_maria)
                         .arg(dias.at(i).toString(Qt::ISODate)));
        OpcoesEspelho o;
        o.imprimiroitopontosespelho = modelo == QLatin1String("oito");
        o.utilizarespelhosemanal = modelo == QLatin1String("semanal");
        o.espelho_exibirapenashorastotais = modelo == QLatin1String("totais");
        const rel::Documento d = Preparar(o);
        // Rollback before the checks, so a failure leaves the month untouched.
        db.rollback();
        QStringList obs, pequenos;
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina *i : d.itens(p, QStringLiteral("frxdbApuracaoobs"))) {
                // Observation items of days without a note are empty and are passed over.
                if (i->texto.isEmpty())
                    continue;
                obs << i->texto;
                // Any non-empty observation printed below 7 points is collected for the failure
                // message.
                if (i->fonte.tamanho < 7)
                    pequenos << i->texto;
            }
        for (const QString &j : justificativas)
            QVERIFY2(obs.contains(j), qPrintable(j));
        QCOMPARE(rel::TextosQueNaoCabem(d), QStringList());
        QCOMPARE(pequenos, QStringList());
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping"));
        const QString arquivo = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-justificativas-%1.pdf").arg(modelo);
        rel::GravarPdf(d, arquivo);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("sem pdftotext");
        const QString texto = TextoPdf(arquivo);
        // Only the long words are looked for, since these are the ones that would be broken by a
        // wrap inside a word.
        for (const char *palavra : {"COMPARECIMENTO", "ACOMPANHAMENTO", "ESCLARECIMENTOS", "RESPONSABILIDADE", "COMPENSATÓRIA"})
            QVERIFY2(texto.contains(QString::fromUtf8(palavra)), palavra);
    }

    // Rows that grow past a page (a long note on more and more days): wherever the page breaks,
    // the signatures stand on a page that shows days, the last day among them, never alone
    // under the header.
    void assinaturasComDias_data() { regrasDasLinhas_data(); }
    void assinaturasComDias()
    {
        // Reuses regrasDasLinhas_data, so all five models are checked.
        QFETCH(QString, modelo);
        QSqlDatabase db = m_banco.db();
        QVERIFY(db.transaction());
        OpcoesEspelho o;
        o.imprimiroitopontosespelho = modelo == QLatin1String("oito");
        o.utilizarespelhosemanal = modelo == QLatin1String("semanal");
        o.espelho_exibirapenashorastotais = modelo == QLatin1String("totais");
        QStringList sozinhas;
        int quebras = 0;
        // The updates are not undone between iterations. At iteration dia, days 1 to dia all carry
        // the note, so rows grow until the page breaks in different places.
        for (int dia = 1; dia <= 31; ++dia) {
            Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = 'ATESTADO MÉDICO DE ACOMPANHAMENTO DE "
                                    "FILHO MENOR EM CONSULTA PEDIÁTRICA DE ROTINA' where codrepfuncionario = %1 and data = '%2'")
                         .arg(m_maria)
                         .arg(QDate(2024, 3, dia).toString(Qt::ISODate)));
            // Each iteration lays out the sheet again from the current state inside the
            // transaction.
            const rel::Documento d = Preparar(o, modelo == QLatin1String("horista"));
            // Walks back from the last page to the last one holding the employee's signature. It
            // stops at page 0 even if no page has one.
            int p = d.paginas() - 1;
            while (p > 0 && !d.item(p, QStringLiteral("assinaturaempregado")))
                --p;
            const QVector<const rel::ItemPagina *> dias = d.itens(p, QStringLiteral("frxdbApuracaodata"));
            // That page must show date rows, and its last one must be 31/03. Otherwise the
            // signatures stood on a page without the end of the month.
            if (dias.isEmpty() || dias.last()->texto != QLatin1String("31/03/2024"))
                sozinhas << QStringLiteral("%1 dia(s) com nota: página %2 de %3").arg(dia).arg(p + 1).arg(d.paginas());
            // The first sheet whose signatures went past the first page stays in the build
            // folder to be looked at.
            if (p > 0 && ++quebras == 1)
                rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-assinaturas-%1.pdf").arg(modelo));
        }
        db.rollback();
        // Without at least one break the checks above would prove nothing about signatures after a
        // page break.
        QVERIFY(quebras > 0); // the signatures did go past the first page
        QCOMPARE(sozinhas, QStringList());
    }

    // A week that goes on over a page: the page it goes on to says again which week it is,
    // above its first day, wherever the page breaks.
    void semanaContinuada()
    {
        QSqlDatabase db = m_banco.db();
        QVERIFY(db.transaction());
        OpcoesEspelho o;
        // Only the weekly model repeats the week title, so only it is used.
        o.utilizarespelhosemanal = true;
        QStringList semTitulo;
        int continuadas = 0;
        // As in assinaturasComDias, the note is added to one more day each iteration and kept
        // until the rollback.
        for (int dia = 1; dia <= 31; ++dia) {
            Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = 'ATESTADO MÉDICO DE ACOMPANHAMENTO DE "
                                    "FILHO MENOR EM CONSULTA PEDIÁTRICA NA UNIDADE DE SAÚDE' "
                                    "where codrepfuncionario = %1 and data = '%2'")
                         .arg(m_maria)
                         .arg(QDate(2024, 3, dia).toString(Qt::ISODate)));
            const rel::Documento d = Preparar(o);
            // Page 0 is skipped: a week's first page always has its own title.
            for (int p = 1; p < d.paginas(); ++p) {
                const QVector<const rel::ItemPagina *> dias = d.itens(p, QStringLiteral("frxdbApuracaodata"));
                if (dias.isEmpty())
                    continue;
                // The first date on the page, parsed back from its dd/MM/yyyy text.
                const QDate primeiro = QDate::fromString(dias.first()->texto, QStringLiteral("dd/MM/yyyy"));
                // dayOfWeek runs from Monday 1 to Sunday 7, and % 7 maps Sunday to 0, giving the
                // Sunday on or before the date. For 06/03/2024, a Wednesday (3), that is
                // 03/03/2024.
                const QDate domingo = primeiro.addDays(-(primeiro.dayOfWeek() % 7));
                if (domingo == primeiro)
                    continue; // the week begins on this page
                // Counted so the test can require that some week did continue onto a page.
                ++continuadas;
                // The title spans Sunday to the Saturday six days later, for example "Semana de
                // 03/03/2024 a 09/03/2024".
                const QString titulo = QStringLiteral("Semana de %1 a %2")
                                           .arg(domingo.toString(QStringLiteral("dd/MM/yyyy")),
                                                domingo.addDays(6).toString(QStringLiteral("dd/MM/yyyy")));
                const rel::ItemPagina *t = d.item(p, QStringLiteral("titulosemana"));
                // The page fails if it has no title, if the title names another week, or if the
                // title sits lower than the first date.
                if (!t || t->texto != titulo || t->ret.top() > dias.first()->ret.top())
                    semTitulo << QStringLiteral("%1 dia(s) com nota, página %2: %3").arg(dia).arg(p + 1).arg(titulo);
            }
        }
        db.rollback();
        QVERIFY(continuadas > 0); // some week did go on over a page
        QCOMPARE(semTitulo, QStringList());
    }

    void modelo_data()
    {
        // Each row gives the two options and the hourly flag, with the template name that must be
        // chosen.
        QTest::addColumn<bool>("oito");
        QTest::addColumn<bool>("semanal");
        QTest::addColumn<bool>("horista");
        QTest::addColumn<QString>("nome");
        QTest::newRow("padrão") << false << false << false << "frxEspelhoNovo";
        QTest::newRow("oito pontos") << true << false << false << "frxEspelhoOitoPontos";
        // With both set, eight punches wins over weekly.
        QTest::newRow("oito pontos antes do semanal") << true << true << false << "frxEspelhoOitoPontos";
        QTest::newRow("semanal") << false << true << false << "frxEspelhoSemanal";
        // An hourly sheet gets the standard template even with weekly on.
        QTest::newRow("horista nunca semanal") << false << true << true << "frxEspelhoNovo";
    }

    void modelo()
    {
        QFETCH(bool, oito);
        QFETCH(bool, semanal);
        QFETCH(bool, horista);
        QFETCH(QString, nome);
        OpcoesEspelho o;
        o.imprimiroitopontosespelho = oito;
        o.utilizarespelhosemanal = semanal;
        // Checks only the choice of template, without building a sheet.
        QCOMPARE(NomeModelo(EscolherModelo(o, horista)), nome);
    }

    // Eight punch columns: the sixth punch has its own column and nothing goes to the notes.
    void oitoPontos()
    {
        OpcoesEspelho o;
        o.imprimiroitopontosespelho = true;
        const rel::Documento d = Preparar(o);
        // In this model the sixth punch of 06/03 has its own column. The observation is an empty
        // string, not the "Outras marcações" text of the standard sheet.
        QCOMPARE(NaLinha(d, "06/03/2024", "frxdbApuracaoponto6"), QStringLiteral("17:15"));
        QCOMPARE(NaLinha(d, "06/03/2024", "frxdbApuracaoobs"), QString());
        // The month's normal total is the same 160:00 as with four columns.
        QCOMPARE(Primeiro(d, "totalht"), QStringLiteral("160:00"));
    }

    // The weekly sheet: weeks Sunday to Saturday with their sums, worked time against load.
    void semanal()
    {
        OpcoesEspelho o;
        o.utilizarespelhosemanal = true;
        const rel::Documento d = Preparar(o);
        // The weekly sheet is laid out in landscape.
        QVERIFY(d.pagina(0).paisagem);
        QStringList titulos;
        for (int p = 0; p < d.paginas(); ++p)
            titulos += d.textos(p).filter(QStringLiteral("Semana de "));
        // 01/03/2024 is a Friday, so the first week starts on Sunday 25/02.
        QCOMPARE(titulos.first(), QStringLiteral("Semana de 25/02/2024 a 02/03/2024"));
        // The six distinct weeks start on 25/02, 03/03, 10/03, 17/03, 24/03 and 31/03.
        titulos.removeDuplicates(); // a week that goes on over a page is named again there
        QCOMPARE(titulos.size(), 6);
        QVERIFY(titulos.contains(QStringLiteral("Semana de 03/03/2024 a 09/03/2024")));
        // 03-09/03: three ordinary days, 04/03 with 08:00 of normal time, 05/03 absent.
        QStringList ht, ex, fa;
        for (int p = 0; p < d.paginas(); ++p) {
            for (const rel::ItemPagina *it : d.itens(p, "semanaht"))
                ht << it->texto;
            for (const rel::ItemPagina *it : d.itens(p, "semanaex"))
                ex << it->texto;
            for (const rel::ItemPagina *it : d.itens(p, "semanafa"))
                fa << it->texto;
        }
        // Index 1 is the second week, 03–09/03: four days of 08:00 give 32:00, with 04/03's 02:00
        // of extra and 05/03's 08:00 of absence. value returns an empty string when fewer sums
        // exist, so a missing week fails the comparison instead of crashing.
        QCOMPARE(ht.value(1), QStringLiteral("32:00"));
        QCOMPARE(ex.value(1), QStringLiteral("02:00"));
        QCOMPARE(fa.value(1), QStringLiteral("08:00"));
        QCOMPARE(Primeiro(d, "valor1"), QStringLiteral("-08:00"));
        // Total hours is hidden by default on the weekly sheet too.
        QCOMPARE(Quantos(d, "frxdbApuracaohorastotais"), 0);
        // The notes take the room of the hidden total column, and give it back when it shows.
        auto ds = AbrirApuracao(m_banco.db(), m_maria, m_ini, m_fim);
        // Employee, start, end, previous balance and the hourly flag.
        const FolhaEspelho f{m_maria, m_ini, m_fim, "01:00", false};
        // x of the observation column with the total column hidden.
        const double semTotal = MontarEspelho(ModeloEspelho::Semanal, *ds, f, o).Objeto("frxdbApuracaoobs").x;
        o.espelho_exibirapenashorastotais = true;
        rel::Relatorio comTotal = MontarEspelho(ModeloEspelho::Semanal, *ds, f, o);
        // With totals shown, the observations begin where the total column ends. Without totals
        // they begin where that column would start, as the next check shows.
        QCOMPARE(comTotal.Objeto("frxdbApuracaoobs").x, comTotal.Objeto("frxdbApuracaohorastotais").x + comTotal.Objeto("frxdbApuracaohorastotais").largura);
        QCOMPARE(semTotal, comTotal.Objeto("frxdbApuracaohorastotais").x);
        // No column runs into the next one.
        QVector<const rel::Caixa *> colunas;
        // Every box named frxdbApuracao… is a day column; sorted by x, each must end before the
        // next begins, with 0.01 of slack for rounding.
        for (const rel::Caixa &c : comTotal.dados.caixas)
            if (c.nome.startsWith(QLatin1String("frxdbApuracao")))
                colunas << &c;
        std::sort(colunas.begin(), colunas.end(), [](auto *a, auto *b) { return a->x < b->x; });
        for (int i = 1; i < colunas.size(); ++i)
            QVERIFY2(colunas.at(i - 1)->x + colunas.at(i - 1)->largura <= colunas.at(i)->x + 0.01, qPrintable(colunas.at(i)->nome));
        // The model built directly is laid out through its own Preparar, and it prints the same
        // 10:30 as regras.
        const rel::Documento dt = comTotal.Preparar();
        QCOMPARE(NaLinha(dt, "04/03/2024", "frxdbApuracaohorastotais"), QStringLiteral("10:30"));
    }

    // Each employee's sheet numbers its own pages; the first report of a run drops older pages.
    void paginas()
    {
        const QDate fimAbril(2024, 4, 30);
        // João's sheet runs from 01/03 to 30/04, two months.
        auto ds = AbrirApuracao(m_banco.db(), m_joao, m_ini, fimAbril);
        rel::Documento doc;
        PrepararEspelho(doc, true, *ds, {m_joao, m_ini, fimAbril, "00:00", false}, {});
        // Two months need two pages, numbered 1 of 2 and 2 of 2, and the header repeats on the
        // second.
        QCOMPARE(doc.paginas(), 2);
        QCOMPARE(doc.item(0, "pagina")->texto, QStringLiteral("Página 1 de 2"));
        QCOMPARE(doc.item(1, "pagina")->texto, QStringLiteral("Página 2 de 2"));
        QCOMPARE(doc.item(1, "funcionario")->texto, QStringLiteral("Funcionário: JOÃO PEREIRA"));
        auto dsm = AbrirApuracao(m_banco.db(), m_maria, m_ini, m_fim);
        // false appends Maria's sheet as a third page, numbered on its own as 1 of 1.
        PrepararEspelho(doc, false, *dsm, {m_maria, m_ini, m_fim, "01:00", false}, {});
        QCOMPARE(doc.paginas(), 3);
        QCOMPARE(doc.item(2, "pagina")->texto, QStringLiteral("Página 1 de 1"));
        QCOMPARE(doc.item(2, "funcionario")->texto, QStringLiteral("Funcionário: MARIA DA SILVA"));
        // true drops the pages already there, leaving only Maria's single page.
        PrepararEspelho(doc, true, *dsm, {m_maria, m_ini, m_fim, "01:00", false}, {});
        QCOMPARE(doc.paginas(), 1);
    }

    // A run's sheets one after the other (held, or handed on page by page as for a large run):
    // each sheet's "Página N de M" reads as when it is printed alone.
    void paginasDaApuracao_data()
    {
        QTest::addColumn<bool>("semanal");
        QTest::addColumn<bool>("descarregar");
        QTest::newRow("padrão") << false << false;
        QTest::newRow("semanal") << true << false;
        QTest::newRow("padrão descarregado") << false << true;
        QTest::newRow("semanal descarregado") << true << true;
    }
    void paginasDaApuracao()
    {
        QFETCH(bool, semanal);
        QFETCH(bool, descarregar);
        OpcoesEspelho o;
        o.utilizarespelhosemanal = semanal;
        const QDate fimAbril(2024, 4, 30);
        // Four sheets alternate João over two months and Maria over one, so a multi-page sheet is
        // followed by a single-page one and the other way round.
        const struct {
            int func;
            QDate fim;
        } folhas[] = {{m_joao, fimAbril}, {m_maria, m_fim}, {m_joao, fimAbril}, {m_maria, m_fim}};
        // Collects the "pagina" footer texts in page order.
        const auto rodapes = [](const QVector<rel::Pagina> &paginas) {
            QStringList r;
            for (const rel::Pagina &p : paginas)
                for (const rel::ItemPagina &i : p.itens)
                    if (i.nome == QLatin1String("pagina"))
                        r << i.texto;
            return r;
        };
        QStringList esperado;
        // The expected footers come from each sheet prepared alone, starting a new document each
        // time.
        for (const auto &f : folhas) {
            auto ds = AbrirApuracao(m_banco.db(), f.func, m_ini, f.fim);
            rel::Documento sozinha;
            PrepararEspelho(sozinha, true, *ds, {f.func, m_ini, f.fim, "00:00", false}, o);
            esperado << rodapes(sozinha.todas());
        }
        // More than four footers means at least one sheet has more than one page.
        QVERIFY(esperado.size() > 4);
        // Two pages in the standard model or three in the weekly one; either proves a multi-page
        // sheet is present.
        QVERIFY(esperado.contains(QStringLiteral("Página 2 de 2")) || esperado.contains(QStringLiteral("Página 3 de 3")));

        rel::Documento doc;
        QVector<rel::Pagina> saida;
        // With a callback set, pages are handed to it and leave the document instead of staying
        // there.
        if (descarregar)
            doc.DescarregarEm([&saida](const rel::Pagina &p) { saida.append(p); });
        bool primeiro = true;
        for (const auto &f : folhas) {
            auto ds = AbrirApuracao(m_banco.db(), f.func, m_ini, f.fim);
            // Only the first sheet starts the document over; the rest append.
            PrepararEspelho(doc, primeiro, *ds, {f.func, m_ini, f.fim, "00:00", false}, o);
            primeiro = false;
            // Pages handed on never wait for more than the sheet being laid out.
            if (descarregar)
                QVERIFY(doc.paginas() <= 3);
        }
        // Concluir finishes the document, handing on any pages still held when a callback is set.
        doc.Concluir();
        QCOMPARE(rodapes(descarregar ? saida : doc.todas()), esperado);
        // paginasDescarregadas counts the pages handed on: all of them with a callback, none
        // without.
        QCOMPARE(doc.paginasDescarregadas(), descarregar ? esperado.size() : 0);
    }

    // A sheet made on 14/03: the days after it show their load and no "FALTA"; the days without a
    // schedule in force (from 13/03, when the validity period ends and none is registered) show
    // their punches, "Sem horário em vigor", and the header names none for them.
    void semHorarioEDiasPorVir()
    {
        const QDate de(2024, 3, 1), ate(2024, 3, 31);
        // While hoje lives, the current date is 14/03/2024 for the code under test.
        const THojeFixado hoje(QDate(2024, 3, 14));
        // Registers an employee and inserts the four punches 08:00, 12:00, 13:00 and 17:00 on 11,
        // 13 and 14 March.
        const auto cadastrar = [&](const QString &nome, const QString &pis) {
            const int cod = Cadastrar(m_banco.db(), nome, pis);
            for (int dia : {11, 13, 14})
                for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                    Exec(m_banco.db(), QStringLiteral("insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, "
                                                      "horamarcacao) values (%1, '%2', '2024-03-%3', '%4')")
                                           .arg(cod)
                                           .arg(pis)
                                           .arg(dia)
                                           .arg(QLatin1String(h)));
            return cod;
        };
        const int lia = cadastrar(QStringLiteral("LIA"), QStringLiteral("11122233344"));
        const int rosa = cadastrar(QStringLiteral("ROSA"), QStringLiteral("11122233355"));
        // Lia loses the schedule on her register. Her only validity row carries Rosa's schedule
        // and ends on 12/03, so from 13/03 she has none.
        Exec(m_banco.db(), QStringLiteral("update repfuncionario set codrephorario = null where codrepfuncionario = %1").arg(lia));
        Exec(m_banco.db(), QStringLiteral("delete from repfuncionariohorariovigencia where codrepfuncionario = %1").arg(lia));
        Exec(m_banco.db(), QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                                          "datainicio, datafim) values (%1, %2, '2020-01-01', '2024-03-12')")
                               .arg(lia)
                               .arg(Scalar(m_banco.db(), QStringLiteral("select codrephorario from repfuncionario "
                                                                        "where codrepfuncionario = %1").arg(rosa))));
        // Collects the prompts raised by the run, so none stops the test.
        PromptRecorder prompts;
        TREP_Relatorio r(m_banco.db());
        TPedidoEspelho p;
        p.dtpInicial = de;
        p.dtpFinal = ate;
        // IgnorarDadosSalvos asks for the month to be worked out again for both employees.
        p.IgnorarDadosSalvos = true;
        p.tipo = QStringLiteral("Relatorio");
        p.escolha.lista = p.escolha.marcados = {lia, rosa};
        // GerarEspelho must succeed before the stored rows are read back through folha.
        QVERIFY(r.GerarEspelho(p));
        const auto folha = [&](int cod) {
            auto ds = AbrirApuracao(m_banco.db(), cod, de, ate);
            rel::Documento d;
            PrepararEspelho(d, true, *ds, {cod, de, ate, QStringLiteral("00:00"), false}, {});
            return d;
        };
        const rel::Documento dRosa = folha(rosa);
        // 12/03 is past and has no punches, so Rosa has "FALTA". 15/03 is after the fixed today:
        // it has no absence mark and 00:00 of absence.
        QCOMPARE(NaLinha(dRosa, "12/03/2024", "falta"), QStringLiteral("FALTA"));
        QCOMPARE(NaLinha(dRosa, "15/03/2024", "falta"), QStringLiteral("<sem item>"));
        QCOMPARE(NaLinha(dRosa, "15/03/2024", "frxdbApuracaofa"), QStringLiteral("00:00"));
        const rel::Documento dLia = folha(lia);
        // Lia's header names the schedule up to 12/03, then "Sem horário em vigor" from 13/03 to
        // 14/03.
        QCOMPARE(Primeiro(dLia, "horario"), QStringLiteral("Horário: Seg a Sex 08:00-12:00 13:00-17:00; Sáb a Dom Folga "
                                                           "(01/03/2024 a 12/03/2024)\nSem horário em vigor (13/03/2024 "
                                                           "a 14/03/2024)"));
        // On a day without a schedule the punches still print, and the observation states there is
        // none.
        QCOMPARE(NaLinha(dLia, "13/03/2024", "frxdbApuracaoponto1"), QStringLiteral("08:00"));
        QCOMPARE(NaLinha(dLia, "13/03/2024", "frxdbApuracaoobs"), QStringLiteral("Sem horário em vigor"));
        // Lia has no row for 15/03 at all, shown by the "<sem linha>" sentinel.
        QCOMPARE(NaLinha(dLia, "15/03/2024", "falta"), QStringLiteral("<sem linha>"));
    }

    // What a person reads in the PDF. The file stays in the build folder to be looked at.
    void pdf()
    {
        // Without pdftotext nothing is written here; the whole test is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) não instalado: o PDF não pode ser lido");
        const QString pasta = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping");
        QDir().mkpath(pasta);
        const QString arquivo = pasta + QStringLiteral("/espelho-de-ponto.pdf");
        // Writes the standard sheet and reads its text back for the strings a person looks for.
        GravarPdf(Preparar({}), arquivo);
        const QString t = TextoPdf(arquivo);
        for (const char *s : {"ESPELHO DE PONTO", "PADARIA PÃO QUENTE LTDA", "MARIA DA SILVA", "04/03/2024", "19:30",
                              "FALTA", "Sexta-feira Santa", "160:00", "168:00", "01:30", "Assinatura do Empregado",
                              "Assinatura do Empregador", "Página 1 de 1"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        OpcoesEspelho o;
        o.utilizarespelhosemanal = true;
        // The weekly and eight-punch sheets are only written for inspection; their text is not
        // read.
        GravarPdf(Preparar(o), pasta + QStringLiteral("/espelho-de-ponto-semanal.pdf"));
        // Options are reset so the eight-punch sheet is not also weekly.
        o = {};
        o.imprimiroitopontosespelho = true;
        GravarPdf(Preparar(o), pasta + QStringLiteral("/espelho-de-ponto-oito.pdf"));
    }

    void faltaExtra_data()
    {
        // comBanco picks which extra column prints, totais picks normal or total hours, and the
        // last two columns are the expected values.
        QTest::addColumn<bool>("comBanco");
        QTest::addColumn<bool>("totais");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("normais");
        QTest::newRow("extras pagas") << false << false << "02:00" << "160:00";
        QTest::newRow("extras com banco") << true << false << "02:30" << "160:00";
        // Fifteen days of 08:00 (the six-punch day among them) and one of 10:30.
        QTest::newRow("horas totais") << false << true << "02:00" << "130:30";
    }

    // One line per processed employee with the figures of the period.
    void faltaExtra()
    {
        QFETCH(bool, comBanco);
        QFETCH(bool, totais);
        QFETCH(QString, extra);
        QFETCH(QString, normais);
        OpcoesFaltaExtra o;
        // CheckBox1 chooses the bank-aware extra column; edtDe and edtAte give the bank period of
        // January and February.
        o.CheckBox1 = comBanco;
        o.espelho_exibirapenashorastotais = totais;
        o.edtDe = QDate(2024, 1, 1);
        o.edtAte = QDate(2024, 2, 29);
        // One employee, so a single "nome" item.
        const rel::Documento d = PrepararFaltaExtra(m_banco.db(), m_ini, m_fim, {m_maria}, o);
        QCOMPARE(Quantos(d, "nome"), 1);
        QCOMPARE(Primeiro(d, "nome"), QStringLiteral("MARIA DA SILVA"));
        // The column not chosen must not appear at all.
        QCOMPARE(Primeiro(d, comBanco ? "frxdbRelFaltasExtrasExtraexibir" : "frxdbRelFaltasExtrasextotal"), extra);
        QCOMPARE(Quantos(d, comBanco ? "frxdbRelFaltasExtrasextotal" : "frxdbRelFaltasExtrasExtraexibir"), 0);
        QCOMPARE(Primeiro(d, totais ? "frxdbRelFaltasExtrashorastotais" : "HNormais"), normais);
        QCOMPARE(Quantos(d, totais ? "HNormais" : "frxdbRelFaltasExtrashorastotais"), 0);
        // The bank total is the same 01:30 as on the sheet.
        QCOMPARE(Primeiro(d, "bhtotal"), QStringLiteral("01:30"));
        // The period line is followed by the bank period on a second line.
        QCOMPARE(Primeiro(d, "periodo"), QStringLiteral("Período: 01/03/2024 a 31/03/2024\nBanco de horas: 01/01/2024 a 29/02/2024"));
        // The long title is whole, on the box's one line.
        const rel::ItemPagina *titulo = d.item(0, "titulo");
        QVERIFY(titulo);
        QCOMPARE(titulo->linhas.size(), 1);
        QString linha;
        // The line is rebuilt from its positioned pieces, so a word split across lines would not
        // match.
        for (const rel::TrechoPosicionado &p : titulo->linhas[0].trechos)
            linha += p.texto;
        QCOMPARE(linha.trimmed(), QStringLiteral("FALTAS, EXTRAS E BANCO DE HORAS"));
        // So are the column headings.
        for (const rel::ItemPagina &i : d.pagina(0).itens)
            if (i.tipo == rel::ItemPagina::Texto && i.texto.startsWith(QStringLiteral("Ajuste B.")))
                QVERIFY2(!i.recortar, qPrintable(i.texto));
        // Only the employees the run processed.
        const rel::Documento ambos = PrepararFaltaExtra(m_banco.db(), m_ini, m_fim, {m_maria, m_joao}, o);
        QCOMPARE(Quantos(ambos, "nome"), 2);
    }

    void somenteSaldo()
    {
        OpcoesFaltaExtra o;
        // chkVazio makes the period text say the bank started at zero.
        o.chkVazio = true;
        o.edtDe = QDate(2024, 1, 1);
        const rel::Documento d = PrepararSomenteSaldo(m_banco.db(), m_ini, m_fim, {m_maria}, o);
        // The balance stays 01:30 with either setting.
        QCOMPARE(Primeiro(d, "bhtotal"), QStringLiteral("01:30"));
        QCOMPARE(Primeiro(d, "periodo"), QStringLiteral("Período: 01/03/2024 a 31/03/2024\nBanco de horas iniciado zerado"));
        // Without "Calcular até" the balance counted up to the day before the period.
        o.chkVazio = false;
        const rel::Documento semFim = PrepararSomenteSaldo(m_banco.db(), m_ini, m_fim, {m_maria}, o);
        QCOMPARE(Primeiro(semFim, "periodo"), QStringLiteral("Período: 01/03/2024 a 31/03/2024\nBanco de horas: 01/01/2024 a 29/02/2024"));
    }

    // Texts as long as the registers accept, on every sheet and report of a run: none is
    // cut or loses a line (names shrink and wrap, captions stay under their lines).
    void textosLongos_data()
    {
        // Five sheet variants and four reports, each checked with the longest texts.
        QTest::addColumn<QString>("relatorio");
        for (const char *n : {"novo", "oito", "semanal", "horista", "totais", "faltaextra", "saldo", "faltasperiodo",
                              "faltassimples"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void textosLongos()
    {
        QFETCH(QString, relatorio);
        // longo(n) turns TextoLongo(n) into a value for the statements below.
        const auto longo = [](int n) { return Q(TextoLongo(n)); };
        QSqlDatabase db = m_banco.db();
        // Every long text is undone by the rollback after the layout.
        QVERIFY(db.transaction());
        const QString m = QString::number(m_maria);
        // The company name, its address parts and its city get long texts.
        Exec(db, QStringLiteral("update emitente set razaosocial = %1, logradouro = %2, numero = '12345', bairro = %3, "
                                "cep = '78000-000'").arg(longo(60), longo(41), longo(41)));
        Exec(db, QStringLiteral("update cidade set nomecidade = %1 where codcidade = (select min(codcidade) from emitente)")
                     .arg(longo(41)));
        Exec(db, QStringLiteral("update repfuncionario set nome = %1 where codrepfuncionario = %2")
                     .arg(longo(80), m));
        // The stored month's name, cargo and department get long texts, and matricula and ctps
        // 25-character values.
        Exec(db, QStringLiteral("update reprelapuracaoponto set nome = %1, matricula = '1234567890123456789012345', "
                                "cargo = %2, departamento = %3, ctps = '1234567890123456789012345' where codrepfuncionario = %4")
                     .arg(longo(80), longo(60), longo(60), m));
        Exec(db, QStringLiteral("update reprelapuracaoponto set feriasferiado = %1 where codrepfuncionario = %2 "
                                "and data = '2024-03-29'").arg(longo(50), m));
        // A new identification with a long description is linked to Maria.
        Exec(db, QStringLiteral("insert into repidentificacao (descricao) values (%1)").arg(longo(50)));
        Exec(db, QStringLiteral("update repfuncionario set codrepidentificacao = (select max(codrepidentificacao) "
                                "from repidentificacao) where codrepfuncionario = %1").arg(m));
        // A schedule whose every day differs.
        QStringList dias;
        // h starts at 5 for Sunday and grows by one per day. Slot k is at hour h + 2k with minutes
        // 0k to 5k. Sunday k=1 gives 07:01–07:51, and Monday k=4 gives 14:04–14:54, so every day's
        // text differs.
        int h = 5;
        for (const char *d : {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"}) {
            for (int k = 1; k <= 4; ++k)
                dias << QStringLiteral("%1ent%2 = '%3:0%4', %1sai%2 = '%3:5%4'").arg(QString::fromLatin1(d)).arg(k).arg(h + 2 * k, 2, 10, QLatin1Char('0')).arg(k);
            ++h;
        }
        Exec(db, QStringLiteral("update rephorario set %1 where codrephorario = (select codrephorario from repfuncionario "
                                "where codrepfuncionario = %2)").arg(dias.join(QStringLiteral(", ")), m));

        rel::Documento d;
        OpcoesEspelho o;
        OpcoesFaltaExtra fe;
        fe.edtDe = QDate(2024, 1, 1);
        // "totais" also keeps absences and extras, which adds text to each line.
        if (relatorio == QLatin1String("oito"))
            o.imprimiroitopontosespelho = true;
        else if (relatorio == QLatin1String("semanal"))
            o.utilizarespelhosemanal = true;
        else if (relatorio == QLatin1String("totais"))
            o.espelho_exibirapenashorastotais = o.espelho_manterfaltasextras = true;
        // The four report names use their own functions; every other name is a sheet built through
        // Preparar.
        if (relatorio == QLatin1String("faltaextra"))
            d = PrepararFaltaExtra(db, m_ini, m_fim, {m_maria}, fe);
        else if (relatorio == QLatin1String("saldo"))
            d = PrepararSomenteSaldo(db, m_ini, m_fim, {m_maria}, fe);
        else if (relatorio == QLatin1String("faltasperiodo"))
            d = PrepararFaltasPeriodo(db, m_ini, m_fim, {m_maria});
        else if (relatorio == QLatin1String("faltassimples"))
            d = PrepararFaltasPeriodoSimples(db, m_ini, m_fim, {m_maria});
        else
            d = Preparar(o, relatorio == QLatin1String("horista"));
        // Read before the rollback, though the document no longer depends on the database.
        const QStringList cortados = rel::TextosQueNaoCabem(d);
        const QString empregado = Primeiro(d, "assinaturaempregado");
        // What can grow (the schedule in the header, a day's note and observation) keeps 7 points.
        QStringList pequenos;
        for (int p = 0; p < d.paginas(); ++p)
            for (const char *n : {"horario", "notadia", "frxdbApuracaoobs"})
                for (const rel::ItemPagina *i : d.itens(p, QString::fromLatin1(n)))
                    if (i->fonte.tamanho < 7)
                        pequenos << i->texto;
        // Rollback before the file is written and the comparisons run, so a failure leaves the
        // data restored.
        db.rollback();
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping"));
        rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-longo-%1.pdf").arg(relatorio));
        // Up to 12 cut texts are logged first, since the comparison below only reports that the
        // lists differ.
        for (const QString &c : cortados.mid(0, 12))
            qWarning("%s", qPrintable(c));
        QCOMPARE(cortados, QStringList());
        QCOMPARE(pequenos, QStringList());
        // Only the sheets carry the employee's signature, and it must end with its caption even
        // under a long name.
        if (QStringList({"novo", "oito", "semanal", "horista", "totais"}).contains(relatorio))
            QVERIFY2(empregado.endsWith(QStringLiteral("Assinatura do Empregado")), qPrintable(empregado));
    }

    // The end of a "FaltaExtra" run prints total hours when the employee's parameter set says so.
    void faltaExtraDaApuracao()
    {
        const QSqlDatabase db = m_banco.db();
        // A parameter set asking for total hours only, linked to Maria.
        Exec(db, QStringLiteral("insert into repparametros (descricao, espelho_exibirapenashorastotais) values ('TOTAIS', true)"));
        Exec(db, QStringLiteral("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) "
                                "where codrepfuncionario = %1").arg(m_maria));
        // LigarApuracao runs before the report is asked for; the display hook then keeps a copy of
        // the document instead of showing it.
        LigarApuracao();
        rel::Documento mostrado;
        DefinirExibicaoRelatorio([&mostrado](const rel::Documento &d) { mostrado = d; });
        TPedidoEspelho pedido;
        pedido.dtpInicial = m_ini;
        pedido.dtpFinal = m_fim;
        pedido.tipo = QStringLiteral("FaltaExtra");
        // A "FaltaExtra" request for Maria alone.
        TREP_Relatorio::Instancia().MostrarRelatorios({&pedido, {m_maria}});
        // The hook and the parameter link are cleared before the comparisons, so a failure does
        // not leave them for later tests.
        DefinirExibicaoRelatorio({});
        Exec(db, QStringLiteral("update repfuncionario set codrepparametros = null where codrepfuncionario = %1").arg(m_maria));
        // The same 130:30 as the "horas totais" row of faltaExtra, reached here through the
        // employee's parameter set.
        QCOMPARE(Primeiro(mostrado, "frxdbRelFaltasExtrashorastotais"), QStringLiteral("130:30"));
        QCOMPARE(Quantos(mostrado, "HNormais"), 0);
        QVERIFY(mostrado.textos(0).contains(QStringLiteral("Horas Totais")));
    }

    // Days with load and a missing punch, each missing one shown as "Falta"; a holiday is no
    // absence (29/03), nor counted.
    void faltasPeriodo()
    {
        // Only days with load and a missing punch are listed, so 29/03 does not appear.
        const rel::Documento d = PrepararFaltasPeriodo(m_banco.db(), m_ini, m_fim, {m_maria});
        QStringList datas;
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina *it : d.itens(p, "data"))
                datas << it->texto;
        // 05/03 is the single absent day.
        QCOMPARE(datas, QStringList({"05/03/2024"}));
        QVERIFY(d.textos(d.paginas() - 1).contains(QStringLiteral("Dias com falta: 1")));
        // Each missing punch prints as "Falta".
        QCOMPARE(Primeiro(d, "ponto1"), QStringLiteral("Falta"));
        QCOMPARE(Primeiro(d, "funcionario"), QStringLiteral("Funcionário: MARIA DA SILVA   Matrícula: 0042"));
    }

    // A year of absences goes on over pages: each page names, above its first day, whose they are.
    void faltasPeriodoContinuadas()
    {
        QSqlDatabase db = m_banco.db();
        QVERIFY(db.transaction());
        // Added inside the transaction and gone with the rollback.
        const int pedro = Cadastrar(db, QStringLiteral("PEDRO ALVES"), QStringLiteral("11122233344"));
        Mes(db, pedro, QDate(2023, 1, 1), QDate(2023, 12, 31));
        // With all four punches cleared, every day with load becomes an absence, enough to fill
        // more than two pages.
        Exec(db, QStringLiteral("update reprelapuracaoponto set ponto1 = null, ponto2 = null, ponto3 = null, ponto4 = null "
                                "where codrepfuncionario = %1").arg(pedro));
        const rel::Documento d = PrepararFaltasPeriodo(db, QDate(2023, 1, 1), QDate(2023, 12, 31), {pedro});
        // Rollback right after the layout, before any check.
        db.rollback();
        QVERIFY(d.paginas() > 2);
        QStringList semNome;
        for (int p = 0; p < d.paginas(); ++p) {
            const QVector<const rel::ItemPagina *> dias = d.itens(p, QStringLiteral("data"));
            if (dias.isEmpty())
                continue;
            const rel::ItemPagina *f = d.item(p, QStringLiteral("funcionario"));
            // Each page with days must name the employee, above its first day.
            if (!f || !f->texto.contains(QStringLiteral("PEDRO ALVES")) || f->ret.top() > dias.first()->ret.top())
                semNome << QStringLiteral("página %1").arg(p + 1);
        }
        QCOMPARE(semNome, QStringList());
    }

    void faltasPeriodoSimples()
    {
        // João over March and April has only 05/03.
        const rel::Documento d = PrepararFaltasPeriodoSimples(m_banco.db(), m_ini, QDate(2024, 4, 30), {m_joao});
        QStringList datas;
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina *it : d.itens(p, "data"))
                datas << it->texto;
        QCOMPARE(datas, QStringList({"05/03/2024"}));

        PromptRecorder prompts;
        int mostrados = 0;
        DefinirExibicaoRelatorio([&mostrados](const rel::Documento &) { ++mostrados; });
        // An empty list records the "no records" prompt and shows nothing.
        MostrarFaltasPeriodoSimples(m_banco.db(), m_ini, m_fim, {});
        QCOMPARE(prompts.textos(), QStringList({"Não existem Registros a Serem Exibidos!"}));
        // 01–03/03 records a second alert and shows nothing, since mostrados is still zero
        // afterwards.
        MostrarFaltasPeriodoSimples(m_banco.db(), QDate(2024, 3, 1), QDate(2024, 3, 3), {m_maria});
        QCOMPARE(prompts.alertas.size(), 2);
        // The full report for Maria's month is the only one shown.
        MostrarFaltasPeriodo(m_banco.db(), m_ini, m_fim, {m_maria});
        QCOMPARE(mostrados, 1);
        DefinirExibicaoRelatorio({});
    }
};

// The class is declared in this file, so its moc output is included here.
QTEST_MAIN(TstEspelhoPonto)
#include "tst_espelhoponto.moc"
