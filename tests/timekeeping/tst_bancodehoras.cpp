/*
 * Qt Test suite for the hour bank: the sums of a list of movements, the list window's period
 * totals, and the register window's saving rules. initTestCase prepares the shared registers once
 * and adds one parameter set that keeps a bank. Every test then makes its own employee with a
 * distinct PIS, so rows left in the one shared database by earlier tests never reach its queries.
 * Each test seeds movements by SQL and drives TModuloBancoDeHoras through the list window or the
 * modal register window. PromptRecorder captures the messages shown, and f.scalar reads back what
 * was stored.
 */
#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/janelas/cadastropadrao.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/listarep_banco_de_horas.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"
#include "shell/framework/controles.h"
#include "timekeeping/ponto/bancodehoras.h"
#include "timekeeping/apuracao/rep_relatorio.h"

#include <QApplication>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Hour-bank movements: the period's sums, the required fields, the weekday, navigation that
// stores the edited movement first, the list's "Sair", and a movement by hand beside the
// time-sheet run's own.
class TstBancoDeHoras : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database for the whole run; every test opens its TModuloBancoDeHoras on m_banco.db(), so
    // rows stored by one test stay visible to the next.
    BancoProgramaTeste m_banco;
    PontoFixture f;
    // Schedule code returned by PrepararCadastrosPonto, zero when that setup could not run.
    int m_horario = 0;
    int m_comBanco = 0; // a parameter set that keeps an hour bank

    // An employee whose parameter set keeps a bank, where a movement entered by hand counts.
    int funcionario(const QString &nome, const QString &pis)
    {
        // f.funcionario creates the employee with the shared schedule; the update then points them
        // at the bank-keeping parameter set made in initTestCase.
        const int cod = f.funcionario(nome, pis, m_horario);
        f.exec(QStringLiteral("update repfuncionario set codrepparametros = %1 where codrepfuncionario = %2")
                   .arg(m_comBanco)
                   .arg(cod));
        return cod;
    }

    // Inserts straight into the table, past the window's checks, so a test can seed rows quickly;
    // 'Xxx' stands in the day column until the window recomputes it on save.
    int movimento(int func, const QString &data, const QString &saldo, const QString &op, bool justificado = false)
    {
        f.exec(QStringLiteral("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, motivo, "
                              "justificado) values (%1, '%2', 'Xxx', '%3', '%4', 'teste', %5)")
                   .arg(func).arg(data, saldo, op, justificado ? "true" : "false"));
        // The new row's key, taken as the highest code, which holds while codes grow with each
        // insert.
        return f.scalar("select max(codrepbancodehoras) from repbancodehoras").toInt();
    }

private slots:
    void initTestCase()
    {
        // Zero means the registers could not be prepared; initTestCase then returns early and
        // leaves m_comBanco at 0.
        m_horario = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!m_horario)
            return;
        // Made once and shared through funcionario(), so every employee created that way keeps a
        // bank.
        f.exec("insert into repparametros (descricao, bancohoras_utilizabancodehoras) values ('COM BANCO', true)");
        m_comBanco = f.scalar("select max(codrepparametros) from repparametros").toInt();
    }
    void init() { PRX_REQUIRE_DB(); }

    // Worked case for the first row: credits 02:00 + 00:45 = 02:45, debit 01:30, total 02:45 -
    // 01:30 = 01:15. An empty positivo or negativo means that side had nothing to sum.
    void somar_data()
    {
        QTest::addColumn<QStringList>("movimentos"); // "+02:00" / "-01:30"
        QTest::addColumn<QString>("positivo");
        QTest::addColumn<QString>("negativo");
        QTest::addColumn<QString>("total");
        QTest::newRow("saldo positivo") << QStringList{"+02:00", "-01:30", "+00:45"} << "02:45" << "01:30" << "01:15";
        QTest::newRow("só débitos") << QStringList{"-03:00"} << "" << "03:00" << "-03:00";
        // "--01:00" reaches SomarMovimentosBanco as saldo "-01:00" with operation "-", and the
        // expected sums count it as a debit of 01:00.
        QTest::newRow("débito gravado com sinal") << QStringList{"--01:00", "+02:00"} << "02:00" << "01:00" << "01:00";
        QTest::newRow("zeros não contam") << QStringList{"+00:00", "-00:00", "+01:00"} << "01:00" << "" << "01:00";
        // Sums go past 24 hours: 20:00 + 10:30 = 30:30, and 30:30 - 40:00 = -09:30.
        QTest::newRow("mais de um dia") << QStringList{"+20:00", "+10:30", "-40:00"} << "30:30" << "40:00" << "-09:30";
    }
    void somar()
    {
        QFETCH(QStringList, movimentos);
        QList<TMovimentoBanco> m;
        for (const QString &t : movimentos)
            m.append({t.mid(1), t.left(1)});
        const TSaldoBancoHoras s = SomarMovimentosBanco(m);
        QTEST(s.positivo, "positivo");
        QTEST(s.negativo, "negativo");
        QTEST(s.total, "total");
    }

    // The list window's sums over the period, absences' movements included, in green or red; an
    // empty period clears them (never the previous employee's).
    void listaSaldo()
    {
        // Created without the helper, so these employees keep their default parameter set; the
        // list sums their movements all the same.
        const int ana = f.funcionario("ANA", "11111111111", m_horario);
        const int bia = f.funcionario("BIA", "22222222222", m_horario);
        movimento(ana, "2027-03-01", "02:00", "+");
        // The justified debit still counts, which gives a total of 02:00 - 01:30 + 00:45 = 01:15.
        movimento(ana, "2027-03-02", "01:30", "-", true);
        movimento(ana, "2027-03-03", "00:45", "+");
        // Falls in April, outside the period, so the list below holds three records and not four.
        movimento(ana, "2027-04-01", "05:00", "+");
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        TFListaREP_Banco_de_Horas j(m);
        j.show();
        EscreverEditData(j.dtpInicial, QDate(2027, 3, 1));
        EscreverEditData(j.dtpFinal, QDate(2027, 3, 31));
        // Choosing the employee is enough to fill the list and the sums; the two dates are set
        // before it for that reason.
        j.DBLookupComboBox1->setKeyValue(ana);
        QCOMPARE(j.edtTotalHoras->text(), QString("01:15"));
        QCOMPARE(j.edtPositivo->text(), QString("02:45"));
        QCOMPARE(j.edtNegativo->text(), QString("01:30"));
        QVERIFY(j.edtTotalHoras->styleSheet().contains("green"));
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        // BIA has no movement in March yet, so the fields must come out empty rather than keep
        // ANA's figures.
        j.DBLookupComboBox1->setKeyValue(bia);
        QCOMPARE(j.edtTotalHoras->text(), QString());
        QCOMPARE(j.edtPositivo->text(), QString());
        QCOMPARE(m.DM()->QLista->recordCount(), 0);
        movimento(bia, "2027-03-05", "03:00", "-");
        // The movement was inserted after the list was filled; F9 reloads it, and the total turns
        // negative and red.
        QTest::keyClick(&j, Qt::Key_F9);
        QCOMPARE(j.edtTotalHoras->text(), QString("-03:00"));
        QVERIFY(j.edtTotalHoras->styleSheet().contains("red"));

        PromptRecorder prompts;
        // Employee code 0 stands for none chosen.
        m.SaldoPeriodo(0, QDate(2027, 3, 1), QDate(2027, 3, 31));
        QCOMPARE(prompts.ultimo(), QString("Informe um Funcionário para Filtrar!"));
        // A null start date is refused before any query runs.
        m.SaldoPeriodo(ana, QDate(), QDate(2027, 3, 31));
        QCOMPARE(prompts.ultimo(), QString("Informe um intervalo de Data Válido!"));
    }

    // A movement without a reason is refused; a complete one gets its weekday, is not justified
    // and not marked as the computation's own.
    // "Novo" in the register window: the fields filled in order, F9 to save, F10 to close what
    // stays open.
    static void novoPelaJanela(TModuloBancoDeHoras &m, const QList<std::pair<QString, QVariant>> &valores)
    {
        // NaJanelaModal takes the callback before m.Novo opens the modal window; the callback then
        // runs inside that window and must close it before Novo returns.
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            for (const auto &[coluna, valor] : valores)
                m.DM()->Tab->setValue(coluna, valor);
            QTest::keyClick(j, Qt::Key_F9);
            // A refused save leaves the window open; F10 closes it so the modal loop can end.
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(nullptr);
    }

    void gravar()
    {
        const int caio = funcionario("CAIO", "33333333333");
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        // The first pass has no reason and must be refused; the second stores the movement. The
        // single row in the final check shows that the first pass stored nothing.
        for (const QString &motivo : {QString(), QStringLiteral("Ajuste do mês")}) {
            PromptRecorder prompts;
            prompts.padrao = true;
            QList<std::pair<QString, QVariant>> valores{{"codrepfuncionario", caio}, {"data", QDate(2027, 3, 7)}, {"saldohora", "01:00"},
                                 {"operacao", "+"}};
            if (!motivo.isEmpty())
                valores.append({"motivo", motivo});
            novoPelaJanela(m, valores);
            if (motivo.isEmpty())
                QVERIFY2(prompts.textos().join(" ").contains("Motivo"), qPrintable(prompts.textos().join(" / ")));
        }
        // 2027-03-07 falls on a Sunday, so the stored day is "Dom"; a null geradoautomaticamente
        // marks the row as entered by hand.
        QCOMPARE(f.scalar(QStringLiteral("select string_agg(dia || ' ' || operacao || saldohora || ' ' || motivo || ' ' || "
                                         "justificado::text || ' ' || coalesce(geradoautomaticamente::text, 'null'), ', ') "
                                         "from repbancodehoras where codrepfuncionario = %1").arg(caio))
                     .toString(),
                 QString("Dom +01:00 Ajuste do mês false null"));
    }

    // A movement without its day, or with minutes above 59, is refused with its message and
    // nothing is stored.
    void gravarRecusado_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem data") << "data" << QVariant() << "Data Não Informado";
        QTest::newRow("minutos acima de 59") << "saldohora" << QVariant("05:75")
                                             << "Saldo de Horas Inválido: os minutos vão de 00 a 59!";
    }
    void gravarRecusado()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensagem);
        // Static, so the employee is made only on the first data row; each row is refused, which
        // keeps the count at zero for the next one.
        static const int gil = funcionario("GIL", "77777777777");
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        PromptRecorder prompts;
        prompts.padrao = true;
        QList<std::pair<QString, QVariant>> valores{{"codrepfuncionario", gil}, {"data", QDate(2027, 8, 2)}, {"saldohora", "05:30"},
                             {"operacao", "+"}, {"motivo", "Ajuste"}};
        valores.append({coluna, valor}); // set last, it wins
        novoPelaJanela(m, valores);
        // Only the first message is compared; anything shown after it is not checked.
        QCOMPARE(prompts.textos().value(0), mensagem);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repbancodehoras where codrepfuncionario = %1").arg(gil))
                     .toInt(),
                 0);
    }

    // A movement by hand on a day whose parameter set in force keeps no bank would count in this
    // list and in no document: refused, with its reason, nothing stored; moving a stored one to
    // such a day likewise. The list then sums what the documents count.
    void semBancoNoDia()
    {
        const int hugo = funcionario("HUGO", "88888888888");
        // A second parameter set with no bank flag. The validity rows below give HUGO the bank set
        // up to 14/09/2027 and this one from 15/09.
        f.exec("insert into repparametros (descricao) values ('SEM BANCO')");
        const int semBanco = f.scalar("select max(codrepparametros) from repparametros").toInt();
        f.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                              "codrepparametros, datainicio, datafim) values (%1, %2, %3, '2020-01-01', '2027-09-14'), "
                              "(%1, %2, %4, '2027-09-15', null)")
                   .arg(hugo)
                   .arg(m_horario)
                   .arg(m_comBanco)
                   .arg(semBanco));
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        // Yields "count dates", for example "1 14/09"; with no rows the coalesce leaves "0 ".
        const QString contagem =
            QStringLiteral("select count(*) || ' ' || coalesce(string_agg(to_char(data, 'DD/MM'), ','), '') "
                           "from repbancodehoras where codrepfuncionario = %1").arg(hugo);
        const QString recusa = QStringLiteral("Não é possível lançar no Banco de Horas: o parâmetro em vigor para HUGO "
                                              "em 16/09/2027 não utiliza Banco de Horas.");
        {
            PromptRecorder prompts;
            prompts.padrao = true;
            // 16/09 is covered by the validity row with no bank, so the save is refused.
            novoPelaJanela(m, {{"codrepfuncionario", hugo}, {"data", QDate(2027, 9, 16)}, {"saldohora", "02:00"},
                               {"operacao", "+"}, {"motivo", "Hora extra combinada"}});
            QCOMPARE(prompts.textos().value(0), recusa);
            QCOMPARE(f.scalar(contagem).toString(), QString("0 "));
        }
        {
            PromptRecorder prompts;
            prompts.padrao = true;
            // 14/09 is the last day of the bank-keeping validity, so this save succeeds.
            novoPelaJanela(m, {{"codrepfuncionario", hugo}, {"data", QDate(2027, 9, 14)}, {"saldohora", "02:00"},
                               {"operacao", "+"}, {"motivo", "Hora extra combinada"}});
            QCOMPARE(prompts.textos(), QStringList{"Operação realizada com sucesso!"});
            QCOMPARE(f.scalar(contagem).toString(), QString("1 14/09"));
        }
        // The stored one moved to the day without a bank: refused, it stays where it was.
        m.SaldoPeriodo(hugo, QDate(2027, 9, 1), QDate(2027, 9, 30));
        m.DM()->QLista->first();
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            m.DM()->Tab->setValue("data", QDate(2027, 9, 16));
            QTest::keyClick(j, Qt::Key_F9);
            // Still visible after F9 shows that the save was refused.
            QVERIFY(j->isVisible());
            QTest::keyClick(j, Qt::Key_F10);
        });
        m.Alterar(m.DM()->DSLista);
        QCOMPARE(prompts.textos().value(0), recusa);
        QCOMPARE(f.scalar(contagem).toString(), QString("1 14/09"));
        // Only the 14/09 movement remains in September, so the period total is 02:00.
        const TSaldoBancoHoras s = m.SaldoPeriodo(hugo, QDate(2027, 9, 1), QDate(2027, 9, 30));
        QCOMPARE(s.total, QString("02:00"));
    }

    // "Próximo" after a change stores the change before moving.
    void proximoGrava()
    {
        const int duda = funcionario("DUDA", "44444444444");
        // The first movement's key is kept to read back the change made in the window.
        const int primeiro = movimento(duda, "2027-05-03", "01:00", "+");
        movimento(duda, "2027-05-04", "02:00", "+");
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        m.SaldoPeriodo(duda, QDate(2027, 5, 1), QDate(2027, 5, 31));
        m.DM()->QLista->first();
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            // Edits the first movement, 03/05, and leaves it unsaved before moving on.
            m.DM()->Tab->setValue("saldohora", "03:30");
            j->BtnProximo->click();
            // After "Próximo" the record shown is the 04/05 one.
            QCOMPARE(m.DM()->Tab->value("data").toDate(), QDate(2027, 5, 4));
            QTest::keyClick(j, Qt::Key_F10);
        });
        m.Alterar(m.DM()->DSLista);
        // 2027-05-03 is a Monday, so the save also replaced the seeded 'Xxx' with "Seg".
        QCOMPARE(f.scalar(QStringLiteral("select saldohora || dia from repbancodehoras where codrepbancodehoras = %1")
                              .arg(primeiro))
                     .toString(),
                 QString("03:30Seg"));
    }

    // "Saldo de Horas" keeps the focus until it holds a whole time; the list's "Sair" closes
    // the list query.
    void saldoIncompletoESair()
    {
        const int eli = f.funcionario("ELI", "55555555555", m_horario);
        movimento(eli, "2027-06-01", "01:00", "+");
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        PromptRecorder prompts;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            // The window is made active so that focus moves by Tab take effect and focusWidget
            // reports them.
            QApplication::setActiveWindow(j);
            auto *saldo = j->findChild<QLineEdit *>("edtsaldohora");
            QVERIFY(saldo);
            saldo->setFocus(Qt::TabFocusReason);
            // Ctrl+A selects the field's content so the next key replaces it.
            QTest::keyClick(saldo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(saldo, "1");
            QTest::keyClick(saldo, Qt::Key_Tab);
            // A single digit is not a whole time, so Tab leaves the focus in the field.
            QCOMPARE(QApplication::focusWidget(), saldo);
            QTest::keyClicks(saldo, "230");
            // With the four digits typed in all, the field holds a whole time and Tab moves on.
            QTest::keyClick(saldo, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != saldo);
            QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(nullptr);

        TFListaREP_Banco_de_Horas lista(m);
        lista.show();
        EscreverEditData(lista.dtpInicial, QDate(2027, 6, 1));
        EscreverEditData(lista.dtpFinal, QDate(2027, 6, 30));
        lista.DBLookupComboBox1->setKeyValue(eli);
        QCOMPARE(m.DM()->QLista->recordCount(), 1);
        // Clicking "Sair" must hide the list and also close the module's list query.
        lista.BtnSair->click();
        QVERIFY(!lista.isVisible());
        QVERIFY(!m.DM()->QLista->isActive());
    }

    // A movement entered by hand (it has a reason) on a day the time-sheet run banks overtime
    // stays as it was, run after run, beside the run's own movement.
    void manualSobreviveApuracao()
    {
        const int fabi = f.funcionario("FABI", "66666666666", m_horario);
        // A parameter set whose bank starts counting from 00:00, so the run banks this day's extra
        // time.
        f.exec("insert into repparametros (descricao, bancohoras_utilizabancodehoras, bancohoras_jogarnobancodehorasapos, "
               "bancohoras_descontarapartir, bancohoras_tipooperacaoextra) values ('BANCO', true, '00:00', '00:00', 'E')");
        f.exec(QStringLiteral("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) "
                              "where codrepfuncionario = %1").arg(fabi));
        const QDate seg(2027, 7, 5);
        // Two punches on Monday 05/07/2027, at 08:00 and 19:00.
        for (const char *h : {"08:00", "19:00"})
            f.ponto("66666666666", seg, h, "O", fabi);
        TModuloBancoDeHoras m(JanelasBancoDeHoras(), m_banco.db());
        PromptRecorder prompts;
        prompts.padrao = true;
        // The hand-entered debit is saved through the window, where it passes the reason check.
        novoPelaJanela(m, {{"codrepfuncionario", fabi}, {"data", seg}, {"saldohora", "00:45"}, {"operacao", "-"},
                           {"motivo", "Compensação combinada"}});
        // Selects only rows not marked as generated, that is, the hand-entered ones.
        const QString manual = QStringLiteral("select string_agg(saldohora || operacao || ' ' || motivo || ' ' || "
                                              "coalesce(geradoautomaticamente::text, 'null'), ', ') from repbancodehoras "
                                              "where codrepfuncionario = %1 and not coalesce(geradoautomaticamente, false)")
                                   .arg(fabi);
        QCOMPARE(f.scalar(manual).toString(), QString("00:45- Compensação combinada null"));
        // Two runs; the second sets IgnorarDadosSalvos, and the hand-entered row must come out the
        // same after both.
        for (int vez = 0; vez < 2; ++vez) {
            TREP_Relatorio r(m_banco.db());
            TPedidoEspelho p;
            p.dtpInicial = seg;
            p.dtpFinal = seg.addDays(6);
            p.tipo = "Relatorio";
            p.IgnorarDadosSalvos = vez == 1;
            // The employee is both listed and checked, so the run covers only FABI.
            p.escolha.lista = {fabi};
            p.escolha.marcados = {fabi};
            QVERIFY(r.GerarEspelho(p));
            QCOMPARE(f.scalar(manual).toString(), QString("00:45- Compensação combinada null"));
            // The run's own movement for that day is a single 03:00 credit, stored beside the
            // hand-entered one without replacing it.
            QCOMPARE(f.scalar(QStringLiteral("select string_agg(saldohora || operacao, ', ') from repbancodehoras "
                                             "where codrepfuncionario = %1 and data = '%2' and geradoautomaticamente")
                                  .arg(fabi).arg(seg.toString(Qt::ISODate))).toString(),
                     QString("03:00+"));
        }
    }
};

// QTEST_MAIN builds the QApplication that the windows and focus checks need.
QTEST_MAIN(TstBancoDeHoras)
#include "tst_bancodehoras.moc"
