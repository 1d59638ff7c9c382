/*
 * Exercises the punch management module TREP_Gerenciamento_Ponto on a test database that carries
 * the program's schema, with PontoFixture adding schedules, employees and punches. Rebuilding an
 * employee's day records for a period goes through OrganizarPontos or OrganizarPontosFuncionarios,
 * and PromptRecorder captures and answers the questions and messages along the way. The key values
 * of repgerenciamentodeponto show whether rows were rebuilt or kept. The database lives across
 * tests, and so do its employees, the COMERCIAL schedule and its changes, so each test registers
 * its own names and PIS numbers.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/base/errorlog.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "timekeeping/ponto/janela/cadastrorep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/delegatecorponto.h"
#include "timekeeping/ponto/janela/pesquisarep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "pontofixture.h"

#include <QTableView>
#include <QToolButton>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The punch management module on the program's schema: the question before a rebuild, the
// grid, a grid row recomputed, the period totals and the grid's colours.
class TstGerenciamentoPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // The shared test database. initTestCase returns early when it is not active, and init then
    // runs PRX_REQUIRE_DB before every test.
    BancoProgramaTeste m_banco;
    // Code of the COMERCIAL schedule built in initTestCase from 08:00, 17:00 and 23:59. Every
    // employee gets it, and horistaUmDiaDepoisOMes later adds night hours to it, which stay for
    // the tests after.
    int m_comercial = 0;
    // Monday 9 to Sunday 15 March 2026, a seven-day period, which is why a rebuilt grid holds 7
    // records.
    const QDate m_seg{2026, 3, 9}, m_dom{2026, 3, 15};

    // Fixture helpers. Its db is set only once the database is active, so they are usable only
    // after initTestCase gets that far.
    PontoFixture f;

private slots:
    // PRONTIVEX_HOME points at a temporary folder, so whatever the program keeps under its home
    // lands there and goes away with the test object.
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            return;
        f.db = m_banco.db();
        // Gives the parameters table one row before the schedule is created.
        m_banco.exec("insert into repparametros (descricao) values ('PADRÃO')");
        m_comercial = f.horario("COMERCIAL", "08:00", "17:00", "23:59");
    }
    // Runs before each test, so every test stops at once when there is no database.
    void init() { PRX_REQUIRE_DB(); }

    // OrganizarPontos: the question, and the grid of an employee without position or department.
    void organizar()
    {
        // EVA has no day records yet, so the first rebuild below asks nothing and inserts the
        // week's 7 rows.
        const int eva = f.funcionario("EVA", "44444444444", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, QString(), true)); // empty: rebuilt, no question
        QVERIFY(prompts.alertas.isEmpty());
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 7);
        // The highest key works as a marker: the same value later means nothing was rebuilt, and a
        // different one means the rows were inserted again.
        const QString ids = m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString();

        // Answering no keeps the existing rows, so the highest key stays equal, yet
        // OrganizarPontos still returns true.
        prompts.respostas = {false};
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, QString(), true));
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos de EVA?"});
        QCOMPARE(m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString(), ids);

        prompts.limpar();
        // Type "Relatorio" with false rebuilds without asking, even though records exist.
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, "Relatorio", false));
        QVERIFY(prompts.alertas.isEmpty());
        QVERIFY(m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString() != ids);
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 7);

        // Employee code 0 is refused: the call returns false and shows the missing-information
        // message.
        QVERIFY(!m.OrganizarPontos(m_seg, m_dom, 0, QString(), true));
        QCOMPARE(prompts.ultimo(), QString("Todas as Informações são necessárias!"));
        // Inicializar empties the grid the earlier calls filled.
        m.Inicializar();
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 0);
    }

    // A list of employees, as the reports hand it over: the question asked for each one with
    // records, in the list's order, and only those answered yes (or without records) rebuilt.
    void organizarVarios()
    {
        // NEI is never built in the first call, so in the second call he has no records and is
        // built without a question.
        const int leo = f.funcionario("LEO", "81111111111", m_comercial);
        const int mia = f.funcionario("MIA", "82222222222", m_comercial);
        const int nei = f.funcionario("NEI", "83333333333", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        m.OrganizarPontosFuncionarios(m_seg, m_dom, {leo, mia}, QString(), true);
        QVERIFY(prompts.alertas.isEmpty());
        // Highest day-record key of one employee, compared before and after to tell a rebuild from
        // a kept set.
        const auto maior = [&](int cod) {
            return m_banco.scalar(QStringLiteral("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto "
                                                 "where codrepfuncionario = %1").arg(cod)).toInt();
        };
        const int leoAntes = maior(leo), miaAntes = maior(mia);
        QVERIFY(leoAntes > 0 && miaAntes > 0);

        prompts.respostas = {true, false, true}; // the first one closes the message
        // The list is checked before any employee is handled. The message for 0 comes first
        // although 0 is last, and it takes the first answer. MIA then gets false (kept), NEI is
        // built unasked with 7 rows, and LEO gets true (rebuilt).
        m.OrganizarPontosFuncionarios(m_seg, m_dom, {mia, nei, leo, 0}, QString(), true);
        QCOMPARE(prompts.textos(), QStringList({"Todas as Informações são necessárias!",
                                                "Deseja Recalcular os Pontos de MIA?",
                                                "Deseja Recalcular os Pontos de LEO?"}));
        QCOMPARE(maior(mia), miaAntes);
        QVERIFY(maior(leo) > leoAntes);
        QCOMPARE(f.registros(nei), 7);
    }

    // The server refuses one employee's day records with a reason that does not name him: the
    // reports' rebuild names him with that reason, without the driver's words, says his old
    // records were kept, and logs the whole error; the others are rebuilt.
    void organizarVariosRecusado()
    {
        const int oto = f.funcionario("OTO", "84444444444", m_comercial);
        const int pia = f.funcionario("PIA", "85555555555", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        m.OrganizarPontosFuncionarios(m_seg, m_dom, {oto, pia}, "Relatorio", false);
        // One employee's record keys as an ordered comma list. An equal list afterwards means his
        // rows were neither deleted nor inserted.
        const auto ids = [&](int cod) {
            return m_banco.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',' order by 1) "
                                                 "from repgerenciamentodeponto where codrepfuncionario = %1").arg(cod)).toString();
        };
        const QString otoAntes = ids(oto), piaAntes = ids(pia);
        // The trigger raises only for PIA's rows, and its text does not contain his name, so the
        // name in the message must come from the rebuild itself.
        m_banco.exec(QStringLiteral("create function recusa_pia() returns trigger language plpgsql as $$ begin "
                                    "if new.codrepfuncionario = %1 then raise exception 'valor recusado'; end if; "
                                    "return new; end $$").arg(pia));
        m_banco.exec("create trigger recusa_pia before insert on repgerenciamentodeponto for each row "
                     "execute function recusa_pia()");
        // Removing the log first means the later read sees only this call's entries.
        QFile::remove(ArquivoLogErro());
        m.OrganizarPontosFuncionarios(m_seg, m_dom, {pia, oto}, "Relatorio", false);
        // The trigger and function are dropped before any comparison, so a failing check cannot
        // leave inserts refused for the tests that follow.
        m_banco.exec("drop trigger recusa_pia on repgerenciamentodeponto");
        m_banco.exec("drop function recusa_pia()");
        // One message for the whole list: the fixed header, then one "name - reason" line per
        // refused employee. OTO does not appear because he was rebuilt.
        QCOMPARE(prompts.textos(), QStringList{"Os pontos dos funcionários abaixo não foram recalculados; os registros "
                                               "anteriores de cada um foram mantidos (os demais foram recalculados)."
                                               "\n\nPIA - valor recusado"});
        QCOMPARE(ids(pia), piaAntes);
        QVERIFY(ids(oto) != otoAntes);
        QCOMPARE(f.registros(oto), 7);
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        // The log line carries the employee's name and the driver's "Erro no comando:" wording
        // with the server text, which the message above left out.
        QVERIFY2(texto.contains("PIA: Erro no comando:") && texto.contains("valor recusado"), qPrintable(texto));
    }

    // Another station changing the same records makes the server refuse the group's write (a
    // serialization failure, which the rebuild does not run again): the reports' rebuild gives the
    // group up in one line in the program's words, each employee named once, and logs the
    // server's text once. The station's role is neither superuser nor owner.
    void organizarVariosDesistido()
    {
        const int ruy = f.funcionario("RUY", "86666666666", m_comercial);
        const int sol = f.funcionario("SOL", "87777777777", m_comercial);
        // SQLSTATE 40001 is PostgreSQL's serialization failure. The statement-level trigger fires
        // on any insert, so the group's write fails for every employee in it.
        m_banco.exec("create function recusa_grupo() returns trigger language plpgsql as $$ begin "
                     "raise exception 'sem serialização' using errcode = '40001'; end $$");
        m_banco.exec("create trigger recusa_grupo before insert on repgerenciamentodeponto for each statement "
                     "execute function recusa_grupo()");
        // The module below runs on a connection opened as this role, not as the owner that
        // prepared the database.
        m_banco.banco().concederAEstacao("prx_estacao_ponto");
        QFile::remove(ArquivoLogErro());
        PromptRecorder prompts;
        {
            TREP_Gerenciamento_Ponto m(TJanelasCadastro{},
                                       m_banco.banco().abrirComo("prx_estacao_ponto", "estacao_ponto"));
            m.OrganizarPontosFuncionarios(m_seg, m_dom, {sol, ruy}, "Relatorio", false);
        }
        QSqlDatabase::removeDatabase("estacao_ponto");
        m_banco.exec("drop trigger recusa_grupo on repgerenciamentodeponto");
        m_banco.exec("drop function recusa_grupo()");
        QCOMPARE(prompts.textos(), QStringList{"Os pontos dos funcionários abaixo não foram recalculados; os registros "
                                               "anteriores de cada um foram mantidos (os demais foram recalculados)."
                                               "\n\nOs pontos de 2 funcionários não foram recalculados porque outra "
                                               "estação alterava os mesmos registros; recalcule-os novamente: SOL, RUY"});
        // Neither employee was ever built before, so zero rows shows the failed group write left
        // nothing behind.
        QCOMPARE(f.registros(sol) + f.registros(ruy), 0);
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        // Exactly one occurrence: the server text is logged once for the group, not once per
        // employee.
        QCOMPARE(texto.count("sem serialização"), 1);
        // The group is named in the order the list was given, SOL then RUY.
        QVERIFY2(texto.contains("SOL, RUY: "), qPrintable(texto));
    }

    // A period with a day missing is built whole, whoever asks and whatever the answer would be:
    // an hourly worker's sheet of one day, then of the month, lists every day of the month.
    void horistaUmDiaDepoisOMes()
    {
        const int hora = f.funcionario("HORA", "67676767676", m_comercial);
        m_banco.exec(QStringLiteral("update repfuncionario set horista = true where codrepfuncionario = %1").arg(hora));
        // This changes the shared COMERCIAL schedule, and later tests see these night-hour
        // settings.
        m_banco.exec(QStringLiteral("update rephorario set iniciohoranoturna = '22:00', fimhoranoturna = '05:00', "
                                    "valorhoranoturna = '52:30' where codrephorario = %1").arg(m_comercial));
        // 50 minutes on each weekday of March 2024 but the holiday of the 25th, and on the
        // Saturdays 9 and 16: 22 days.
        const QDate d1(2024, 3, 1), d2(2024, 3, 31);
        int dias = 0;
        for (QDate d = d1; d <= d2; d = d.addDays(1))
            if ((d.dayOfWeek() <= 5 && d.day() != 25) || d.day() == 9 || d.day() == 16) {
                f.ponto("67676767676", d, "08:00");
                f.ponto("67676767676", d, "08:50");
                ++dias;
            }
        // March 2024 starts on a Friday and has 21 weekdays; dropping the 25th (a Monday) and
        // adding Saturdays 9 and 16 gives 22.
        QCOMPARE(dias, 22);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        // The time sheet rebuilds each employee through this callback, much as the program
        // connects it to the module.
        TREP_Relatorio rel(m_banco.db());
        // As the program wires it, with "Não Recalcular Pontos" as it starts.
        rel.OrganizarPontos = [&m](const QDate &a, const QDate &b, int cod) { m.OrganizarPontos(a, b, cod, QString(), false); };
        const auto espelho = [&](const QDate &fim) {
            TPedidoEspelho p;
            p.dtpInicial = d1;
            p.dtpFinal = fim;
            p.tipo = "Relatorio";
            p.escolha.lista = {hora};
            p.escolha.marcados = {hora};
            QVERIFY(rel.GerarEspelho(p));
        };
        // Row count and the largest HT total of HORA's time-sheet rows, as one text.
        const auto linhas = [&] {
            return m_banco.scalar(QStringLiteral("select count(*) || ' ' || max(httotal) from reprelapuracaoponto "
                                                 "where codrepfuncionario = %1").arg(hora)).toString();
        };
        espelho(d1);
        // A one-day sheet yields one row with that day's 50 minutes.
        QCOMPARE(linhas(), QString("1 00:50"));
        espelho(d2);
        // The month yields a row for all 31 days, even those without punches, and the largest HT
        // total is 22 days x 50 min = 1100 min = 18:20.
        QCOMPARE(linhas(), QString("31 18:20"));
        QCOMPARE(f.registros(hora), 31);
        // No question or alert was raised, although the first sheet had left records for the 1st.
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
    }

    // The rebuild computes each day; a grid row recomputed after a justification reads the raw
    // slots, not the justification the grid shows; totals go on the period's last day.
    void gradeETotais()
    {
        const int gabi = f.funcionario("GABI", "66666666666", m_comercial);
        const QDate ter = m_seg.addDays(1), qua = m_seg.addDays(2);
        for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
            f.ponto("66666666666", m_seg, h);
        f.ponto("66666666666", ter, "08:00");
        f.ponto("66666666666", ter, "12:00");
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        m.Configuracao(); // the settings row
        // Configuracao above made the settings row, so this update has a row to change.
        m_banco.exec("update repconfiguracao set gerenciarextrasefaltas = true, exibirjustificativapontolista = true");
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Relatorio", false));
        const auto valor = [&](const QDate &d, const char *col) {
            return m_banco.scalar(QStringLiteral("select %1 from repgerenciamentodeponto where codrepfuncionario = %2 "
                                                 "and data = '%3'").arg(col).arg(gabi).arg(d.toString(Qt::ISODate))).toString();
        };
        QCOMPARE(valor(m_seg, "normal"), QString("08:00"));
        QCOMPARE(valor(ter, "faltas"), QString("04:00"));
        // Against the 8-hour day: Monday is complete, Tuesday misses 4 hours, Wednesday misses all
        // 8.
        QCOMPARE(valor(qua, "faltas"), QString("08:00"));

        m_banco.exec("insert into repjustificativas (descricao) values ('Atestado')");
        // A whole-day justification for Tuesday. The next update marks Tuesday's day record as
        // excused with the same text.
        m_banco.exec(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, "
                                    "periodofinal, abonardiatodo) values (%1, (select max(codrepjustificativas) from "
                                    "repjustificativas), '%2', '%2', true)").arg(gabi).arg(ter.toString(Qt::ISODate)));
        m_banco.exec(QStringLiteral("update repgerenciamentodeponto set abonar = true, justificativaabono = 'Atestado' where codrepfuncionario = %1 and data = '%2'")
                         .arg(gabi).arg(ter.toString(Qt::ISODate)));
        // A "Janela" rebuild fills the grid, where Tuesday's first slot shows the justification
        // instead of the punch.
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Janela", false));
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        QVERIFY(g->locate("data", ter));
        QCOMPARE(g->value("exibirponto1").toString(), QString("Atestado"));
        // Recomputing Tuesday zeroes its absence, while ponto1 still holds the raw 08:00, so the
        // recomputation read the slots and not the grid text.
        m.AtualizarFaltasExtras(ter, gabi, m_comercial);
        QCOMPARE(valor(ter, "faltas"), QString("00:00"));
        QCOMPARE(valor(ter, "justificativaabono"), QString("Atestado"));
        QCOMPARE(valor(ter, "ponto1"), QString("08:00"));

        TTotaisPonto mostrados;
        // Catches the totals the module would display, to compare them with the returned ones.
        m.MostrarTotais = [&](const TTotaisPonto &t) { mostrados = t; };
        // Monday 0, Tuesday now 0, Wednesday 8 gives 08:00 missed and a net of -08:00 with no
        // overtime. The totals are stored on Wednesday, the last day, and Tuesday's stays empty.
        const std::optional<TTotaisPonto> t = m.SomarFaltasExtras(m_seg, qua, gabi);
        QVERIFY(t.has_value());
        QCOMPARE(t->totalfalta, QString("08:00"));
        QCOMPARE(t->total, QString("-08:00"));
        QCOMPARE(mostrados.total, QString("-08:00"));
        QCOMPARE(valor(qua, "totalfalta"), QString("08:00"));
        QCOMPARE(valor(ter, "totalfalta"), QString());

        // The grid's colours: Wednesday's absence orange on the light grey of its row.
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Janela", false));
        // Wraps the module's data set in a model so a real view can paint it with the colour
        // delegate.
        DataSource fonte(nullptr, g);
        QTableView grade;
        grade.setModel(fonte.model());
        grade.setItemDelegate(new TDelegateCorPonto(&grade));
        // The view is sized and shown so that visualRect and grab reflect a laid-out viewport.
        grade.resize(900, 200);
        grade.show();
        QVERIFY(g->locate("data", qua));
        // recNo counts from 1 while model rows count from 0.
        const QModelIndex celula = fonte.model()->index(g->recNo() - 1, g->fieldIndex("faltas"));
        grade.scrollTo(celula);
        const QImage imagem = grade.viewport()->grab().toImage();
        // Setting PRX_CAPTURA saves the grabbed grid to that path for inspection.
        if (qEnvironmentVariableIsSet("PRX_CAPTURA"))
            imagem.save(qEnvironmentVariable("PRX_CAPTURA"));
        const QRect r = grade.visualRect(celula);
        // The point is 2 pixels inside the cell, off its border, where the row's light grey
        // background shows.
        QCOMPARE(imagem.pixelColor(r.topLeft() + QPoint(2, 2)), QColor(242, 242, 242));
        bool laranja = false;
        // Looks for any orange pixel in the cell. The ranges tolerate antialiased text rather than
        // one exact colour.
        for (int x = r.left(); x <= r.right() && !laranja; ++x)
            for (int y = r.top(); y <= r.bottom() && !laranja; ++y) {
                const QColor c = imagem.pixelColor(x, y);
                laranja = c.red() > 200 && c.green() > 80 && c.green() < 150 && c.blue() < 60;
            }
        QVERIFY(laranja);
    }

    // A 24x48 (07:00 to 07:00, loaded 25:00 with its night reduced) relieved at 07:10: ten
    // minutes of overtime on the grid, on the summary mirror and on the time sheet, with the
    // night hours apart or not; the grid's row recomputed after "Abonar" still knows the shift's
    // whole day.
    void plantaoUmaSoFigura_data()
    {
        QTest::addColumn<bool>("noturno");
        // The two rows differ only in the night-hour setting written to repconfiguracao below.
        QTest::newRow("Calcular HN Gerenciamento Pontos off") << false;
        QTest::newRow("Calcular HN Gerenciamento Pontos on") << true;
    }
    void plantaoUmaSoFigura()
    {
        QFETCH(bool, noturno);
        QStringList cols{"identificacao"}, vals{"'24X48'"};
        // Every weekday gets the same shift, and each column name is pushed with its value in the
        // same order, so the lists stay aligned: 1 + 7 x 6 = 43 columns.
        for (const char *d : {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"})
            cols << QString::fromLatin1(d) << QString::fromLatin1(d) + "ent1" << QString::fromLatin1(d) + "sai1"
                 << QString::fromLatin1(d) + "chcan" << QString::fromLatin1(d) + "chn"
                 << QString::fromLatin1(d) + "horabasedia",
                vals << "true" << "'07:00'" << "'07:00'" << "'25:00'" << "'08:00'" << "'06:00'";
        m_banco.exec("insert into rephorario (" + cols.join(',') + ") values (" + vals.join(',') + ")");
        // The schedule just inserted has the highest key.
        const int plantao = m_banco.scalar("select max(codrephorario) from rephorario").toInt();
        // Each data row uses its own PIS, since the employee and punches of the first row stay in
        // the database.
        const QString pis = noturno ? "68686868686" : "69696969696";
        const int cod = f.funcionario(noturno ? "LUA" : "SOL", pis, m_comercial);
        // The shift on Monday, the rotation's days off around it.
        m_banco.exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                                    "select %1, case when d = '%2' then %3 end, d, d <> '%2' from generate_series("
                                    "date '%2' - 3, date '%2' + 3, interval '1 day') d")
                         .arg(cod).arg(m_seg.toString(Qt::ISODate)).arg(plantao));
        f.ponto(pis, m_seg, "07:00");
        // Entry at 07:00 Monday and exit at 07:10 Tuesday make a 24h10 shift across midnight,
        // meant to land on Monday's record.
        f.ponto(pis, m_seg.addDays(1), "07:10");
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        m.Configuracao(); // the settings row
        m_banco.exec(QStringLiteral("update repconfiguracao set gerenciarextrasefaltas = true, "
                                    "calculohoranoturnagerenciamentopontos = %1").arg(noturno ? "true" : "false"));
        const QDate ter = m_seg.addDays(1);
        // Monday's two slots, absence, overtime and normal hours, joined by '|'.
        const auto grade = [&] {
            return m_banco.scalar(QStringLiteral("select concat_ws('|', ponto1, ponto2, faltas, extras, normal) from "
                                                 "repgerenciamentodeponto where codrepfuncionario = %1 and data = '%2'")
                                      .arg(cod).arg(m_seg.toString(Qt::ISODate))).toString();
        };
        QVERIFY(m.OrganizarPontos(m_seg, ter, cod, "Relatorio", false));
        // Both punches sit on Monday, there is no absence, 10 minutes are overtime, and normal
        // shows the loaded 25:00, whatever the night setting.
        QCOMPARE(grade(), QString("07:00|07:10|00:00|00:10|25:00"));

        // The summary mirror prints the grid's day.
        TImpressaoEspelhoResumido p;
        p.funcionarios = {cod};
        p.inicial = m_seg;
        p.final = ter;
        // The printer calls this for each employee, so the grid is rebuilt and totalled before his
        // day is read.
        p.exibir = [&](int c) {
            m.OrganizarPontos(m_seg, ter, c, QString(), true);
            m.SomarFaltasExtras(m_seg, ter, c);
        };
        PromptRecorder prompts;
        // Any question raised while printing is answered yes.
        prompts.padrao = true;
        const rel::Documento espelho = ImprimirEspelhoResumido(m_banco.db(), p);
        const QStringList textos = espelho.textos(0);
        // The printed day must show the 10 minutes and must not show 00:50.
        QVERIFY2(textos.contains("00:10") && !textos.contains("00:50"), qPrintable(textos.join('|')));

        // The time sheet.
        TREP_Relatorio rel(m_banco.db());
        TPedidoEspelho pedido;
        pedido.dtpInicial = m_seg;
        pedido.dtpFinal = ter;
        // The sheet is computed afresh instead of from saved data.
        pedido.IgnorarDadosSalvos = true;
        pedido.escolha.lista = {cod};
        pedido.escolha.marcados = {cod};
        QVERIFY(rel.GerarEspelho(pedido));
        // Monday's time-sheet row shows the same 10 minutes of overtime and no absence.
        QCOMPARE(m_banco.scalar(QStringLiteral("select ex || '|' || fa from reprelapuracaoponto where codrepfuncionario = %1 "
                                               "and data = '%2'").arg(cod).arg(m_seg.toString(Qt::ISODate))).toString(),
                 QString("00:10|00:00"));

        // An hour excused on the shift: the row recomputed keeps the pair's whole day.
        m_banco.exec("insert into repjustificativas (descricao) values ('Curso')");
        // One hour excused on Monday, not the whole day.
        m_banco.exec(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, "
                                    "periodofinal, horaabonar) values (%1, (select max(codrepjustificativas) from "
                                    "repjustificativas), '%2', '%2', '01:00')").arg(cod).arg(m_seg.toString(Qt::ISODate)));
        QVERIFY(m.OrganizarPontos(m_seg, ter, cod, "Janela", false));
        QVERIFY(m.QListaREP_Gerenciamento_Ponto()->locate("data", m_seg));
        m.AtualizarFaltasExtras(m_seg, cod, m_comercial);
        // After the "Janela" rebuild and the recomputation, the row is identical to the first one:
        // the excused hour changes neither absence nor normal hours.
        QCOMPARE(grade(), QString("07:00|07:10|00:00|00:10|25:00"));
    }

    // "Cadastro de Ponto" shows the punch's time read-only and never changes a punch: a time
    // typed anyway is dropped on Confirmar. The search offers "Alterar" but no "Novo".
    void cadastroDePonto()
    {
        const int hugo = f.funcionario("HUGO", "77777777777", m_comercial);
        f.ponto("77777777777", m_seg, "08:00");
        f.ponto("77777777777", m_seg, "12:00");
        // With the program's windows wired, Alterar and Pesquisa below open the real modal
        // dialogs.
        TREP_Gerenciamento_Ponto m(JanelasGerenciamentoPonto(), m_banco.db());
        QVERIFY(m.OrganizarPontos(m_seg, m_seg, hugo, "Relatorio", false));
        DataSet *pontos = m.Consulta("QPontosCadastrados");
        // Loads the punches of the day, with 23:59, into the data set; both of HUGO's punches
        // appear.
        m.CarregarPontos(m_seg, "23:59", pontos, hugo);
        pontos->open();
        QCOMPARE(pontos->recordCount(), 2);
        // All of HUGO's punches as time plus date, in insertion order. An equal string afterwards
        // means no punch changed.
        const auto marcacoes = [&] {
            return m_banco.scalar(QStringLiteral("select string_agg(horamarcacao || datamarcacao::text, ',' order by "
                                                 "codrepafdregistro3) from repafdregistro3 where codrepfuncionario = %1")
                                      .arg(hugo)).toString();
        };
        const QString antes = marcacoes();
        PromptRecorder prompts;
        bool visto = false;
        // The callback receives the dialog when it opens, checks it and closes it by confirming.
        NaJanelaModal<TFCadastroREP_Gerenciamento_Ponto>([&](TFCadastroREP_Gerenciamento_Ponto *j) {
            QVERIFY(j);
            visto = true;
            QCOMPARE(j->windowTitle(), QString("Cadastro de Ponto"));
            QVERIFY(j->edtHoraMarcacao->isReadOnly());
            QCOMPARE(j->edtHoraMarcacao->text(), QString("08:00"));
            QVERIFY(j->BtnPrimeiro->isHidden());
            j->edtHoraMarcacao->setFocus();
            // Typing 0930 into the read-only field leaves 08:00 in place.
            QTest::keyClicks(j->edtHoraMarcacao, "0930");
            QCOMPARE(j->edtHoraMarcacao->text(), QString("08:00"));
            // Confirmar still reports success, yet the punch string below stays as it was.
            j->BtnConfirmarClick();
        });
        // Opens the record editor on the module's list.
        m.Alterar(m.DM()->DSLista);
        QVERIFY(visto);
        QCOMPARE(marcacoes(), antes);
        QCOMPARE(prompts.ultimo(), QString("Operação realizada com sucesso!"));

        visto = false;
        // The search dialog offers editing but not a new record; it is closed by rejecting.
        NaJanelaModal<TFPesquisaREP_Gerenciamento_Ponto>([&](TFPesquisaREP_Gerenciamento_Ponto *j) {
            QVERIFY(j);
            visto = true;
            QCOMPARE(j->windowTitle(), QString("Pesquisa Gerenciamento de Ponto"));
            QVERIFY(!j->BtnNovo->isEnabled());
            QVERIFY(j->BtnAlterar->isEnabled());
            j->reject();
        });
        m.Pesquisa(m.DM()->DSLista);
        QVERIFY(visto);
    }
};

// QTEST_MAIN builds the application and runs the slots in declaration order, so the shared
// schedule changes made earlier reach the later tests. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstGerenciamentoPonto)
#include "tst_gerenciamentoponto.moc"
