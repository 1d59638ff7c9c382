/*
 * Tests the rotation schedule against a test database. GerarEscala writes one repescalonamento row
 * per day of a period from a count of work days and days off. ErroGeracaoEscala and PlanoEscala
 * turn away bad counts or dates. TModuloEscalonamento drives the list, the day window and the
 * generator window. initTestCase creates two schedules and one employee that the tests share, and
 * init empties repescalonamento before each test, so linhas() counts only what that test wrote.
 * escala() reads the stored rows back as one letter per day, and most cases compare that string.
 */
#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/janelas/pesquisapadrao.h"
#include "timekeeping/cadastros/cadastroescalonamento.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/parametrorev.h"
#include "timekeeping/ponto/escalonamento.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <QTemporaryDir>
#include <QtTest>

// The rotation schedule: the generator's cycles on the database, its refusals, rows changed in
// place, and the list that shows a period without writing it.
class TstEscalonamento : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    PontoFixture f;
    // m_horario is the schedule from the shared setup, and m_horario2 is a second one. emLugar
    // uses m_horario2 to tell rewritten rows from rows that were left alone. m_func is the
    // employee that every generated row belongs to.
    int m_horario = 0, m_horario2 = 0, m_func = 0;

    // One letter per day from d1 to d2: T work, F day off, - no row; the schedule checked on each row.
    QString escala(const QDate &d1, const QDate &d2, int horario)
    {
        QString r;
        for (QDate d = d1; d <= d2; d = d.addDays(1)) {
            QSqlQuery q = ExecutarConsulta(f.db, "select folga, codrephorario from repescalonamento "
                                                 "where codrepfuncionario = ? and data = ?", {m_func, d});
            if (!q.next()) {
                r += '-';
                continue;
            }
            // A '?' goes before the day's letter, so a work day on another schedule reads "?T"
            // rather than "T". Expected strings made only of T, F and - therefore also prove that
            // the schedule was right on every row.
            if (q.value(1).toInt() != horario)
                r += '?';
            r += q.value(0).toBool() ? 'F' : 'T';
            // Only one extra row is looked for, so three rows on a day still show a single '+'.
            if (q.next())
                r += '+'; // a second row of the day
        }
        return r;
    }
    // This counts the whole table, not just m_func, which is why init must empty it first.
    int linhas() { return f.scalar("select count(*) from repescalonamento").toInt(); }

private slots:
    void initTestCase()
    {
        m_horario = PrepararCadastrosPonto(m_home, m_banco, f);
        // A zero code from the shared setup ends setup here, and m_horario2 and m_func stay zero.
        if (!m_horario)
            return;
        m_horario2 = f.horario("NOTURNO", "22:00", "05:00", "23:59");
        m_func = f.funcionario("ANA", "11111111111", m_horario);
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // Every test starts from an empty table, so absolute counts such as linhas() == 0 are
        // meaningful.
        f.exec("delete from repescalonamento");
    }

    void gerador_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("trabalhar");
        QTest::addColumn<int>("folga");
        QTest::addColumn<bool>("pular");
        QTest::addColumn<QString>("esperado");
        // 2027-01-04 is a Monday.
        const QDate seg(2027, 1, 4);
        QTest::newRow("5/2 três semanas") << seg << seg.addDays(20) << 5 << 2 << false
                                          << "TTTTTFF" "TTTTTFF" "TTTTTFF";
        // With the skip on, a Sunday is written as a day off without moving the cycle. Trace from
        // Mon 4th: six T up to Sat 9th, then Sun 10th F (skipped). The one counted day off falls
        // on Mon 11th, giving F. Tue to Sat gives five T, Sun 17th is F (skipped), Mon 18th is the
        // sixth T, Tue 19th is the day off and Wed 20th is T.
        QTest::newRow("6/1 pular domingo") << seg << seg.addDays(16) << 6 << 1 << true
                                           << "TTTTTTF" "FTTTTTF" "TFT";
        // A zero count on either side is allowed as long as the other is positive. 0/2 gives days
        // off only and 3/0 gives work only.
        QTest::newRow("0/2") << seg << seg.addDays(6) << 0 << 2 << false << "FFFFFFF";
        QTest::newRow("3/0") << seg << seg.addDays(6) << 3 << 0 << false << "TTTTTTT";
        // Starting on Sunday 3rd with the skip on, that Sunday is F and is not counted. The 2/1
        // cycle then begins on Monday, giving TTF TTF, and Sunday 10th is skipped again as F.
        QTest::newRow("início num domingo") << seg.addDays(-1) << seg.addDays(6) << 2 << 1 << true
                                            << "F" "TTFTTF" "F";
        QTest::newRow("um dia") << seg << seg << 1 << 1 << false << "T";
    }
    // Work days then days off, repeated from the first day; every run ends.
    void gerador()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(int, trabalhar);
        QFETCH(int, folga);
        QFETCH(bool, pular);
        QFETCH(QString, esperado);
        const int n = GerarEscala(f.db, m_func, m_horario, inicio, fim, trabalhar, folga, pular);
        QCOMPARE(escala(inicio, fim, m_horario), esperado);
        // The returned count, the letters checked and the rows in the table must all match, one
        // per day in the period.
        QCOMPARE(n, int(esperado.size()));
        QCOMPARE(linhas(), int(esperado.size()));
    }

    void recusas_data()
    {
        QTest::addColumn<int>("trabalhar");
        QTest::addColumn<int>("folga");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("mensagem");
        const QString contagem = "Informe os Dias a Trabalhar e os Dias de Folga";
        QTest::newRow("0/0") << 0 << 0 << QDate(2027, 1, 10) << contagem;
        QTest::newRow("negativo trabalhar") << -1 << 2 << QDate(2027, 1, 10) << contagem;
        QTest::newRow("negativo folga") << 5 << -2 << QDate(2027, 1, 10) << contagem;
        QTest::newRow("sem data") << 5 << 2 << QDate() << "Informe uma data Válida!";
        QTest::newRow("invertido") << 5 << 2 << QDate(2027, 1, 1) << "A Data Final não pode ser anterior";
    }
    // Refused with a message and nothing written.
    void recusas()
    {
        QFETCH(int, trabalhar);
        QFETCH(int, folga);
        QFETCH(QDate, fim);
        QFETCH(QString, mensagem);
        const QDate inicio(2027, 1, 4);
        // The same refusal has to come from three places. ErroGeracaoEscala gives the message,
        // PlanoEscala gives an empty plan, and GerarEscala throws an exception whose text starts
        // with that message.
        QVERIFY(ErroGeracaoEscala(trabalhar, folga, inicio, fim).startsWith(mensagem));
        QVERIFY(PlanoEscala(inicio, fim, trabalhar, folga, false).isEmpty());
        try {
            GerarEscala(f.db, m_func, m_horario, inicio, fim, trabalhar, folga, false);
            // Getting here means GerarEscala returned instead of throwing, and that counts as a
            // failure.
            QFAIL("aceito");
        } catch (const std::exception &e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(mensagem), e.what());
        }
        QCOMPARE(linhas(), 0);
    }

    // Days with rows get the new schedule and day-off mark in place, keep trabalharferiado, and
    // no second row is added; when a day has two rows the first one is changed.
    void emLugar()
    {
        const QDate seg(2027, 1, 4);
        GerarEscala(f.db, m_func, m_horario, seg, seg.addDays(6), 5, 2, false);
        // The holiday-work mark is set on Tuesday 5th so the test can see it survive the rewrite,
        // even though that day becomes a day off.
        f.exec("update repescalonamento set trabalharferiado = true where data = '2027-01-05'");
        ExecutarConsulta(f.db, "insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                               "values (?, ?, '2027-01-06', false)", {m_func, m_horario});
        const int antes = linhas();
        GerarEscala(f.db, m_func, m_horario2, seg, seg.addDays(6), 1, 1, false);
        QCOMPARE(linhas(), antes);
        // Trace of the 1/1 rerun over Mon 4th to Sun 10th: T F T F T F T, all on m_horario2 (%1).
        // Tuesday keeps its H. Wednesday's first row is rewritten while the extra row stays T on
        // m_horario (%2). That gives eight rows, the same as before.
        QCOMPARE(f.scalar("select string_agg(case when folga then 'F' else 'T' end || codrephorario || "
                          "case when trabalharferiado then 'H' else '' end, ' ' order by data, codrepescalonamento) "
                          "from repescalonamento").toString(),
                 QString("T%1 F%1H T%1 T%2 F%1 T%1 F%1 T%1").arg(m_horario2).arg(m_horario));
    }

    // The list shows every day of the period, those without a row as empty lines, and writes nothing.
    void listaNaoGrava()
    {
        ExecutarConsulta(f.db, "insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                               "values (?, ?, '2027-01-02', true)", {m_func, m_horario});
        // The query has an entry for each day from data1 to data2, whether or not a row exists for
        // it. It only reads.
        QSqlQuery q = ExecutarConsultaNomeada(f.db, SqlListaEscalonamento(),
                                              {{"codrepfuncionario", m_func},
                                               {"data1", QDate(2027, 1, 1)},
                                               {"data2", QDate(2027, 1, 31)}});
        QStringList r;
        while (q.next())
            r << q.value("data").toString() + " " + q.value("diasemana").toString() + " "
                    + q.value("folga").toString();
        // January 2027 has 31 days, and the only stored row is Saturday 2nd.
        QCOMPARE(r.size(), 31);
        QCOMPARE(r.at(0), QString("01/01/2027 Sexta "));
        // A stored day off reads "Sim" in folga. Days without a row leave folga empty, hence the
        // trailing space on the lines around it.
        QCOMPARE(r.at(1), QString("02/01/2027 Sábado Sim"));
        QCOMPARE(r.at(2), QString("03/01/2027 Domingo "));
        QCOMPARE(linhas(), 1);
    }

    // The day window's checks.
    void dia()
    {
        // The arguments are day off, holiday work and schedule. A day off needs no schedule, but
        // holiday work or a plain work day does.
        QCOMPARE(ErroDiaEscala(true, true, m_horario),
                 QString("Não é possível marcar o dia como Folga e Trabalhar Feriado simultaneamente!"));
        QCOMPARE(ErroDiaEscala(false, false, 0), QString("Informe um Horário para Vincular!"));
        QCOMPARE(ErroDiaEscala(false, true, 0), QString("Informe um Horário para Vincular!"));
        QCOMPARE(ErroDiaEscala(true, false, 0), QString());
        QCOMPARE(ErroDiaEscala(false, true, m_horario), QString());
        // Sunday 3rd and Saturday 9th of January 2027 are the two ends of the week.
        QCOMPARE(DiaSemanaEscala(QDate(2027, 1, 3)), QString("Domingo"));
        QCOMPARE(DiaSemanaEscala(QDate(2027, 1, 9)), QString("Sábado"));
    }
    // "Exibir" lists every day and writes nothing; the day window's interlocks and messages; a
    // confirmed day is stored once and changed in place afterwards.
    void janelaDia()
    {
        TModuloEscalonamento m(JanelasEscalonamento(), m_banco.db());
        PromptRecorder prompts;
        // An employee code of zero is refused with a prompt and the list is not filled.
        QVERIFY(!m.Exibir(0, QDate(2027, 2, 1), QDate(2027, 2, 3)));
        QCOMPARE(prompts.ultimo(), QString("Informe Todos os Dados!"));
        QVERIFY(m.Exibir(m_func, QDate(2027, 2, 1), QDate(2027, 2, 3)));
        // February 1st to 3rd shows three lines although the table is empty.
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        QCOMPARE(linhas(), 0);

        QVERIFY(m.DM()->QLista->locate("dia", QDate(2027, 2, 2)));
        prompts.limpar();
        // The callback drives the day window that the next m.Alterar opens for the current line,
        // here February 2nd.
        NaJanelaModal<TFCadastroEscalonamento>([&](TFCadastroEscalonamento *j) {
            QVERIFY(j);
            QCOMPARE(j->edtData->text(), QString("02/02/2027"));
            QVERIFY(!j->DBLCFuncionario->isEnabled());
            // The employee is fixed by the list, so only the day's own fields can be edited.
            QVERIFY(j->chkFolga->isEnabled() && j->chkTrabalharFeriado->isEnabled() && j->DBLCHorario->isEnabled());
            j->chkTrabalharFeriado->click();
            QVERIFY(!j->chkFolga->isEnabled());
            // F9 confirms. Holiday work without a schedule is refused, and the window stays open.
            QTest::keyClick(j, Qt::Key_F9);
            QVERIFY(j->isVisible());
            QCOMPARE(prompts.ultimo(), QString("Informe um Horário para Vincular!"));
            j->DBLCHorario->setKeyValue(m_horario);
            // Picking the schedule fills the window's period hours. The first entry reads 08:00
            // for the schedule made by the shared setup.
            QCOMPARE(j->Periodos.Horas.at(0)->text(), QString("08:00"));
            QTest::keyClick(j, Qt::Key_F9);
            QVERIFY(!j->isVisible());
        });
        m.Alterar(m.DM()->DSLista);
        // A single row for the 2nd: not a day off, with holiday work, on m_horario.
        QCOMPARE(f.scalar("select string_agg(to_char(data, 'DD') || folga || trabalharferiado || codrephorario, ' ') "
                          "from repescalonamento").toString(),
                 QString("02falsetrue%1").arg(m_horario));
        // The list line is refreshed from the saved row and still covers three days.
        QCOMPARE(m.DM()->QLista->value("folga").toString(), QString("Não"));
        QCOMPARE(m.DM()->QLista->recordCount(), 3);

        // Open again: "Trabalhar Feriado" ticked keeps "Marcar dia Como Folga" disabled; unticked,
        // the day off disables the schedule and the holiday box.
        NaJanelaModal<TFCadastroEscalonamento>([&](TFCadastroEscalonamento *j) {
            QVERIFY(j);
            QVERIFY(j->chkTrabalharFeriado->isChecked());
            QVERIFY(!j->chkFolga->isEnabled());
            j->chkTrabalharFeriado->click();
            QVERIFY(j->chkFolga->isEnabled());
            j->chkFolga->click();
            QVERIFY(!j->DBLCHorario->isEnabled());
            QVERIFY(!j->chkTrabalharFeriado->isEnabled());
            QVERIFY(!j->chkTrabalharFeriado->isChecked());
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.Alterar(m.DM()->DSLista);
        // Still one row: the second confirm changed the existing row instead of inserting another.
        QCOMPARE(f.scalar("select string_agg(to_char(data, 'DD') || folga || trabalharferiado, ' ') "
                          "from repescalonamento").toString(),
                 QString("02truefalse"));
        QCOMPARE(m.DM()->QLista->value("folga").toString(), QString("Sim"));

        // "Cancelar" stores nothing, also on a day without a row.
        QVERIFY(m.DM()->QLista->locate("dia", QDate(2027, 2, 3)));
        NaJanelaModal<TFCadastroEscalonamento>([&](TFCadastroEscalonamento *j) {
            QVERIFY(j);
            j->DBLCHorario->setKeyValue(m_horario);
            // F10 cancels. The schedule that was picked is thrown away.
            QTest::keyClick(j, Qt::Key_F10);
        });
        m.Alterar(m.DM()->DSLista);
        QCOMPARE(linhas(), 1);

        // "Excluir": an empty line has nothing to delete; a stored day goes and its line stays empty.
        prompts.limpar();
        // The current line is February 3rd, which has no row, so there is nothing to delete.
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.ultimo(), QString("Não Existe Informação A Ser Excluída!"));
        QVERIFY(m.DM()->QLista->locate("dia", QDate(2027, 2, 2)));
        // The recorder's default answer becomes true, so the delete question is accepted.
        prompts.padrao = true;
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(linhas(), 0);
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        // After the delete the 2nd still has a line, but without a row key.
        QVERIFY(m.DM()->QLista->value("codrepescalonamento").isNull());
    }

    // The generator window refuses 0/0 with a message and stays open; a valid cycle is written
    // and handed to the list's period.
    void janelaParametro()
    {
        TModuloEscalonamento m(JanelasEscalonamento(), m_banco.db());
        PromptRecorder prompts;
        // These three fields are the list's current employee and period. The generator window
        // starts from them, and a valid run is written over this range.
        m.FuncionarioExibido = m_func;
        m.DataInicialExibida = QDate(2027, 3, 1);
        m.DataFinalExibida = QDate(2027, 3, 7);
        NaJanelaModal<TFParametroRev>([&](TFParametroRev *j) {
            QVERIFY(j);
            QCOMPARE(j->DBLCFuncionario->keyValue().toInt(), m_func);
            j->DBLCHorario->setKeyValue(m_horario);
            j->edtDiasTrabalhar->setText("0");
            j->edtDiasFolga->setText("0");
            QTest::keyClick(j, Qt::Key_F9);
            QVERIFY(j->isVisible());
            QVERIFY2(prompts.ultimo().startsWith("Informe os Dias a Trabalhar"), qPrintable(prompts.ultimo()));
            // Non-numeric text is also refused, and the window stays open.
            j->edtDiasTrabalhar->setText("x");
            QTest::keyClick(j, Qt::Key_F9);
            QVERIFY(j->isVisible());
            j->edtDiasTrabalhar->setText("2");
            j->edtDiasFolga->setText("1");
            QTest::keyClick(j, Qt::Key_F9);
            QVERIFY(!j->isVisible());
        });
        // ChamaParametro opens the window driven above and then writes the cycle. Monday March 1st
        // to Sunday 7th at 2/1 gives TTF TTF T, and the Sunday is not skipped.
        m.ChamaParametro(nullptr);
        QCOMPARE(escala(QDate(2027, 3, 1), QDate(2027, 3, 7), m_horario), QString("TTFTTFT"));
    }

    // The search offers no "Novo": its row would have neither employee nor day.
    void pesquisaSemNovo()
    {
        TModuloEscalonamento m(JanelasEscalonamento(), m_banco.db());
        m.CriarDM();
        // The search dialog is created over the module. AoNovo is the handler the search would
        // call for "Novo".
        std::unique_ptr<QDialog> d(m.Janelas().CriarPesquisa(m));
        auto *p = qobject_cast<TFPesquisaPadrao *>(d.get());
        QVERIFY(p);
        QVERIFY(!p->AoNovo);
    }
};

QTEST_MAIN(TstEscalonamento)
#include "tst_escalonamento.moc"
