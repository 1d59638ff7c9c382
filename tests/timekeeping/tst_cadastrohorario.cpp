/*
 * Exercises the schedule register window TFCadastroREP_Horario, opened through TREP_Horario, as a
 * QtTest suite against a real database. Most tests arm NaJanelaModal with a callback and then call
 * Novo or Alterar, which opens the modal window. The callback fills the window by keystrokes,
 * mouse clicks or direct writes to the DataSet, then presses F9 or Cancel. Afterwards the test
 * checks the prompts PromptRecorder caught and the rephorario rows read through m_banco. The
 * database is prepared once in initTestCase, historicoregistro is emptied before each test, and
 * tests that store schedules delete them at their end.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/base/errorlog.h"
#include "core/dados/consultasql.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/cadastrorep_horario.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/engine/cargahoraria.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The schedule register through its window: every column typed and read back, the loads of
// the days, "Aplicar Horário", "Todos", the week's total and the checks of the save.
class TstCadastroHorario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database helper shared by every test: prepared once in initTestCase, then used for plain
    // statements (exec), single values (scalar) and, through db, for queries run directly.
    BancoProgramaTeste m_banco;

    // Turns minutes from midnight into HH:mm, wrapping past 24 hours as QTime does; 401 gives
    // 06:41, the value typed into p1entrada.
    static QString hhmm(int minutos) { return QTime(0, 0).addSecs(minutos * 60).toString(QStringLiteral("HH:mm")); }

    // What the user types into each time of the window: every value different, so a control
    // bound to the wrong column shows. The days work 06:0d-08:1d, 09:0d-11:1d, 12:0d-14:1d and
    // 15:0d-17:1d (d the day's index) and close at 23:5d.
    static QMap<QString, QString> horasDigitadas()
    {
        QMap<QString, QString> h;
        // The template pairs take entries 06:41 to 06:44 (400 + i minutes) and exits 11:41 to
        // 11:44 (700 + i), so no two template fields share a value.
        for (int i = 1; i <= 4; ++i) {
            h.insert(QStringLiteral("p%1entrada").arg(i), hhmm(400 + i));
            h.insert(QStringLiteral("p%1saida").arg(i), hhmm(700 + i));
        }
        // These fixed values differ from each other and from the day times; 52:30 also matches
        // what a new schedule already shows, checked at the start of idaEVoltaDeCadaColuna.
        h.insert("cargahorariadiariadiurna", "08:01");
        h.insert("cargahorariadiarianoturna", "01:02");
        h.insert("valorhoranoturna", "52:30");
        h.insert("iniciohoranoturna", "22:00");
        h.insert("fimhoranoturna", "05:00");
        h.insert("cabecalhoan", "02:03");
        h.insert("cabecalhoch", "03:04");
        h.insert("cabecalhochan", "04:05");
        h.insert("horabase", "04:06");
        for (int d = 0; d < DiasHorario().size(); ++d) {
            const QString p = DiasHorario().at(d).Prefixo;
            for (int i = 1; i <= 4; ++i) {
                // For day d and pair i the entry is 360 + 180(i-1) + d minutes and the exit 130
                // minutes later; for d = 1 the third pair runs 721 = 12:01 to 851 = 14:11. Four
                // pairs of 130 minutes give every day a load of 08:40, none of it between 22:00
                // and 05:00.
                const int entrada = 360 + (i - 1) * 180 + d;
                h.insert(p + "ent" + QString::number(i), hhmm(entrada));
                h.insert(p + "sai" + QString::number(i), hhmm(entrada + 130));
            }
            // 1430 + d minutes, 23:50 for the first day, stays before midnight while d is below
            // 10.
            h.insert(p + "horabasedia", hhmm(23 * 60 + 50 + d));
        }
        return h;
    }

    // Focusing with a tab reason and selecting all with Ctrl+A makes the keys replace the whole
    // text, as for a user tabbing in; masked time fields take digits and show the colon themselves
    // (1200 becomes 12:00).
    static void digitar(QWidget *w, const QString &texto)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, texto);
    }

    // Opens a new schedule's window, lets fn fill it, presses F9; the prompts shown.
    QStringList gravarNovo(TREP_Horario &m, const std::function<void(TFCadastroREP_Horario *, DataSet *)> &fn,
                           bool *aberta = nullptr)
    {
        // Prompts shown while Novo runs are gathered here and read once it returns.
        PromptRecorder prompts;
        prompts.padrao = true;
        bool ficou = false;
        // The callback is set before Novo, which opens the modal window and blocks until it
        // closes, so all work inside the window happens in the callback.
        NaJanelaModal<TFCadastroREP_Horario>([&](TFCadastroREP_Horario *j) {
            QVERIFY(j);
            // Making the window active lets the simulated keys and focus changes reach its
            // widgets.
            QApplication::setActiveWindow(j);
            fn(j, m.DM()->Tab);
            QTest::keyClick(j, Qt::Key_F9);
            // A window still visible after F9 means the save was refused; Cancel then closes it so
            // Novo can return.
            ficou = j->isVisible();
            if (ficou)
                j->BtnCancelar->click();
        });
        m.Novo(nullptr);
        if (aberta)
            *aberta = ficou;
        return prompts.textos();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Points PRONTIVEX_HOME at the temporary directory, so anything the program writes under
        // it goes to a directory removed along with the test object.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // Emptied before each test so rows left by an earlier test's saves don't carry over.
        m_banco.exec("delete from historicoregistro");
    }

    // Every column of rephorario typed or ticked in the window, saved with F9, found in the
    // table, and shown again when the schedule is opened for a change.
    void idaEVoltaDeCadaColuna()
    {
        TREP_Horario m(JanelasHorario());
        const QMap<QString, QString> horas = horasDigitadas();
        QStringList colunas;
        {
            // The table's own column list drives the test, so a column added to rephorario without
            // a control ends up in semControle and fails the check below.
            QSqlQuery q = ExecutarConsulta(m_banco.db(), "select column_name from information_schema.columns "
                                                         "where table_name = 'rephorario' order by ordinal_position");
            while (q.next())
                colunas << q.value(0).toString();
        }
        // Pins the column count, so a change to the table shape fails here before the column
        // checks.
        QCOMPARE(colunas.size(), 133);
        QStringList semControle, calculadas;
        const QStringList prompts = gravarNovo(m, [&](TFCadastroREP_Horario *j, DataSet *) {
            // A new schedule starts with the night defaults and every day unticked.
            QCOMPARE(j->Campos.value("valorhoranoturna").Controle->property("text").toString(), "52:30");
            for (const TDiaHorario &d : DiasHorario())
                QVERIFY(!qobject_cast<QCheckBox *>(j->Campos.value(d.Prefixo).Controle)->isChecked());
            // Columns without a control are only collected; disabled controls are the computed
            // ones; checkboxes start unticked, so one click ticks each, and every stored boolean
            // must come back true.
            for (const QString &c : colunas) {
                QWidget *w = j->Campos.value(c).Controle;
                if (!w) {
                    semControle << c;
                    continue;
                }
                if (!w->isEnabled()) {
                    calculadas << c;
                } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
                    b->click();
                } else if (c == "identificacao") {
                    digitar(w, "Turno Geral");
                } else {
                    QVERIFY2(horas.contains(c), qPrintable(c));
                    // The colon is taken out because the masked field places its own.
                    digitar(w, QString(horas.value(c)).remove(':'));
                }
            }
            j->BtnCancelar->setFocus(); // the last time is left: its day's loads follow
        });
        QVERIFY2(prompts.contains("Operação realizada com sucesso!"), qPrintable(prompts.join(" | ")));
        QCOMPARE(semControle, QStringList());
        // The only disabled controls may be the key and each day's two computed loads; both lists
        // are sorted because the table's column order need not match the days' order.
        QStringList esperadas{"codrephorario"};
        for (const TDiaHorario &d : DiasHorario())
            esperadas << d.Prefixo + "chcan" << d.Prefixo + "chn";
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(calculadas.begin(), calculadas.end());
        QCOMPARE(calculadas, esperadas);

        QSqlQuery q = ExecutarConsulta(m_banco.db(), "select * from rephorario where identificacao = 'Turno Geral'");
        QVERIFY(q.next());
        const int codigo = q.value("codrephorario").toInt();
        for (const QString &c : colunas) {
            const QVariant v = q.value(c);
            if (c == "codrephorario" || c == "identificacao")
                continue;
            // Each day worked four 130-minute pairs between 06:00 and 17:20, so chcan is 08:40 and
            // chn, the night part, 00:00.
            if (c.endsWith("chcan") || c.endsWith("chn"))
                QCOMPARE(v.toString(), c.endsWith("chn") ? QStringLiteral("00:00") : QStringLiteral("08:40"));
            else if (horas.contains(c))
                QCOMPARE(v.toString(), horas.value(c));
            else
                QVERIFY2(v.toBool(), qPrintable(c));
        }

        // Opened for a change, the window shows what was stored.
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate("codrephorario", codigo));
        PromptRecorder prompts2;
        bool visto = false;
        NaJanelaModal<TFCadastroREP_Horario>([&](TFCadastroREP_Horario *j) {
            QVERIFY(j);
            for (auto it = horas.cbegin(); it != horas.cend(); ++it)
                QCOMPARE(qobject_cast<QLineEdit *>(j->Campos.value(it.key()).Controle)->text(), it.value());
            // 69:20 is 4160 minutes, eight loads of 08:40 (8 × 520).
            QCOMPARE(j->lbTotal->text(), "69:20");
            visto = true;
            j->BtnCancelar->click();
        });
        m.Alterar(m.DM()->DSLista);
        QVERIFY(visto);
        m_banco.exec("delete from rephorario");
    }

    // A night shift typed with the keyboard: its loads are the reduced night hour's, and
    // "Aplicar Horário" copies the template onto the ticked days only.
    void aplicarHorarioNoturno()
    {
        TREP_Horario m(JanelasHorario());
        QString total;
        const QStringList prompts = gravarNovo(m, [&](TFCadastroREP_Horario *j, DataSet *t) {
            // Identification and the template 22:00-05:00 are typed; Monday to Wednesday are
            // ticked by clicking.
            digitar(j->Campos.value("identificacao").Controle, "Noturno");
            digitar(j->Campos.value("p1entrada").Controle, "2200");
            digitar(j->Campos.value("p1saida").Controle, "0500");
            for (const char *d : {"segunda", "terca", "quarta"})
                qobject_cast<QCheckBox *>(j->Campos.value(d).Controle)->click();
            t->setValue("domingoent1", "08:00"); // an unticked day loses its times
            QTest::mouseClick(j->BtnAplicarHorario, Qt::LeftButton);
            total = j->lbTotal->text();
        });
        QVERIFY2(prompts.contains("Operação realizada com sucesso!"), qPrintable(prompts.join(" | ")));
        // 22:00 to 05:00 is 420 clock minutes, all inside the night; at a night hour of 52:30 that
        // is 420 / 52.5 = 8 hours. Each ticked day therefore loads 08:00, and three ticked days
        // give 24:00.
        QCOMPARE(total, "24:00");
        QSqlQuery q = ExecutarConsulta(m_banco.db(),
                                       "select segundaent1, segundasai1, segundachcan, segundachn, segundahorabasedia, "
                                       "domingoent1, domingohorabasedia, quartachcan from rephorario "
                                       "where identificacao = 'Noturno'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "22:00");
        QCOMPARE(q.value(1).toString(), "05:00");
        // chcan and chn are both 08:00 because the whole shift falls in the night.
        QCOMPARE(q.value(2).toString(), "08:00");
        QCOMPARE(q.value(3).toString(), "08:00");
        // Applying sets 23:59 as the closing hour; Sunday, not ticked, gets it too.
        QCOMPARE(q.value(4).toString(), "23:59");
        QVERIFY(q.value(5).isNull());
        QCOMPARE(q.value(6).toString(), "23:59");
        QCOMPARE(q.value(7).toString(), "08:00");
        m_banco.exec("delete from rephorario");
    }

    // With "Fechamento" ticked the ticked days close at the base hour; "Todos" ticks every day.
    void fechamentoETodos()
    {
        TREP_Horario m(JanelasHorario());
        gravarNovo(m, [&](TFCadastroREP_Horario *j, DataSet *t) {
            t->setValue("identificacao", "Base");
            t->setValue("p1entrada", "08:00");
            t->setValue("p1saida", "12:00");
            // horabaseaf is the Fechamento box; with it ticked, the ticked days take horabase
            // 04:00 as their closing hour.
            t->setValue("horabaseaf", true);
            t->setValue("horabase", "04:00");
            j->dbchkTodos->click();
            for (const TDiaHorario &d : DiasHorario())
                QVERIFY(t->value(d.Prefixo).toBool());
            t->setValue("feriado", false);
            QTest::mouseClick(j->BtnAplicarHorario, Qt::LeftButton);
            // 08:00 to 12:00 is 4 hours on each of the seven days still ticked: 28:00.
            QCOMPARE(j->lbTotal->text(), "28:00");
        });
        // Monday closes at the base hour 04:00, the unticked holiday keeps 23:59, and Sunday's
        // load is the four hours, joined as 04:00, 23:59, 04:00.
        QCOMPARE(m_banco.scalar("select segundahorabasedia || feriadohorabasedia || domingochcan from rephorario "
                                "where identificacao = 'Base'")
                     .toString(),
                 "04:0023:5904:00");
        m_banco.exec("delete from rephorario");
    }

    // A time the day's loads refuse: the message once, and the field keeps the focus and the
    // keys typed next until it is corrected; Esc puts back what it held.
    void horaRecusadaFicaNoCampo()
    {
        // The log is removed first, so the count of "inválido" at the end covers only this test's
        // two refusals.
        QFile::remove(ArquivoLogErro());
        TREP_Horario m(JanelasHorario());
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroREP_Horario>([&](TFCadastroREP_Horario *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            DataSet *t = m.DM()->Tab;
            auto *ent1 = qobject_cast<QLineEdit *>(j->Campos.value("segundaent1").Controle);
            auto *sai1 = qobject_cast<QLineEdit *>(j->Campos.value("segundasai1").Controle);
            QVERIFY(ent1 && sai1);
            digitar(ent1, "0800");
            digitar(sai1, "2500");
            // Leaving the field with Tab runs the day's check, and an exit at 25:00 is refused.
            QTest::keyClick(sai1, Qt::Key_Tab);
            QCOMPARE(prompts.alertas.size(), 1);
            QVERIFY2(prompts.ultimo().contains("Horário de saída 1 inválido"), qPrintable(prompts.ultimo()));
            QCOMPARE(QApplication::focusWidget(), sai1);
            // Typed without selecting first, the digits still end as 12:00 and do not mix with the
            // refused 25:00.
            QTest::keyClicks(sai1, "1200");
            QCOMPARE(sai1->text(), "12:00");
            QTest::keyClick(sai1, Qt::Key_Tab);
            QCOMPARE(prompts.alertas.size(), 1);
            QVERIFY(QApplication::focusWidget() != sai1);
            // Once the exit is accepted, 08:00 to 12:00 gives Monday a load of 04:00.
            QCOMPARE(t->value("segundachcan").toString(), "04:00");

            digitar(sai1, "2500");
            QTest::keyClick(sai1, Qt::Key_Tab);
            QCOMPARE(prompts.alertas.size(), 2);
            QCOMPARE(QApplication::focusWidget(), sai1);
            // Escape brings back the last accepted 12:00 in both the dataset and the field, so the
            // Tab that follows leaves without a new alert.
            QTest::keyClick(sai1, Qt::Key_Escape);
            QCOMPARE(t->value("segundasai1").toString(), "12:00");
            QCOMPARE(sai1->text(), "12:00");
            QTest::keyClick(sai1, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != sai1);
            QCOMPARE(prompts.alertas.size(), 2);
            QVERIFY(j->isVisible()); // Esc closes nothing
            j->BtnCancelar->click();
        });
        // Novo opens the window the callback above works in.
        m.Novo(nullptr);
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Each refusal is also written to the error log: two here.
        QCOMPARE(QString::fromUtf8(log.readAll()).count("inválido"), 2);
    }

    // The save's checks: ticked days only, in the days' order; null, empty and the blank mask
    // alike; a pair whose exit equals its entry; a time that is not one.
    void verificaHorarioDia_data()
    {
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<QString>("mensagem"); // empty: saved
        const QVariantMap dia{{"ent1", "08:00"}, {"sai1", "12:00"}, {"horabasedia", "23:59"}};
        // Builds a ticked day p with an 08:00-12:00 pair and a 23:59 closing hour, then lets extra
        // replace or add fields under the same prefix.
        auto com = [&](const QString &p, QVariantMap extra = {}) {
            QVariantMap v{{p, true}};
            for (auto it = dia.cbegin(); it != dia.cend(); ++it)
                v.insert(p + it.key(), it.value());
            for (auto it = extra.cbegin(); it != extra.cend(); ++it)
                v.insert(p + it.key(), it.value());
            return v;
        };
        // Merges two days' maps; on a shared key b wins, though the prefixes here differ.
        auto juntar = [](QVariantMap a, const QVariantMap &b) {
            for (auto it = b.cbegin(); it != b.cend(); ++it)
                a.insert(it.key(), it.value());
            return a;
        };
        QTest::newRow("dia marcado sem horários") << QVariantMap{{"segunda", true}} << "Informe Horário Segunda !";
        QTest::newRow("dia desmarcado sem horários") << QVariantMap{{"segunda", false}} << "";
        // A mask with only spaces and the colon counts as no time at all, the same as null.
        QTest::newRow("máscara vazia na entrada")
            << com("quarta", {{"ent1", "  :  "}}) << "Informe Horário Quarta !";
        QTest::newRow("texto vazio na saída") << com("quinta", {{"sai1", ""}}) << "Informe Horário de Saída Quinta !";
        QTest::newRow("sem fechamento, palavra sem acento")
            << com("terca", {{"horabasedia", QVariant()}}) << "Informe Horário de Fechamento Terca !";
        // Saturday's exit and Sunday's closing are both blank; the Sunday message shows Sunday is
        // checked before Saturday.
        QTest::newRow("o primeiro dia na ordem")
            << juntar(com("sabado", {{"sai1", ":"}}), com("domingo", {{"horabasedia", "  :  "}}))
            << "Informe Horário de Fechamento Domingo !";
        // The holiday's entry and Friday's exit are both missing; the Friday message shows the
        // holiday is checked after Friday.
        QTest::newRow("feriado por último")
            << juntar(com("feriado", {{"ent1", QVariant()}}), com("sexta", {{"sai1", QVariant()}}))
            << "Informe Horário de Saída Sexta !";
        // Pair 2 at 13:00-13:00 after an 08:00-12:00 pair is refused, while the rows below save a
        // lone 07:00-07:00 pair and two pairs meeting at 19:00 as 24-hour shifts.
        QTest::newRow("saída igual à entrada")
            << com("sexta", {{"ent2", "13:00"}, {"sai2", "13:00"}})
            << "Horário de saída igual ao de entrada em Sexta, Entrada 2 e Saída 2 !";
        QTest::newRow("turno de 24 horas num só par")
            << com("sexta", {{"ent1", "07:00"}, {"sai1", "07:00"}, {"ent2", QVariant()}, {"sai2", QVariant()}}) << "";
        QTest::newRow("turno de 24 horas em dois pares")
            << com("sexta", {{"ent1", "07:00"}, {"sai1", "19:00"}, {"ent2", "19:00"}, {"sai2", "07:00"}}) << "";
        // 25:00 is not a time of day, and the message quotes it as typed; ent3 is given so the
        // pair is otherwise complete.
        QTest::newRow("hora inexistente") << com("segunda", {{"sai3", "25:00"}, {"ent3", "13:00"}})
                                          << "Horário inválido em Segunda Saída 3: \"25:00\" !";
        // An entry without its exit in pair 2 does not stop the save.
        QTest::newRow("par só com entrada") << com("segunda", {{"ent2", "13:00"}}) << "";
        // A rotation works a day's times whether or not it is ticked: they need its closing hour.
        QTest::newRow("desmarcado com horários, sem fechamento")
            << QVariantMap{{"quarta", false}, {"quartaent1", "08:00"}, {"quartasai1", "12:00"}, {"quartahorabasedia", QVariant()}}
            << "Informe Horário de Fechamento Quarta !";
        QTest::newRow("desmarcado com horários e fechamento")
            << QVariantMap{{"quarta", false}, {"quartaent1", "08:00"}, {"quartasai1", "12:00"}, {"quartahorabasedia", "23:59"}}
            << "";
        // An unticked day with no times needs no closing hour.
        QTest::newRow("desmarcado só com fechamento") << QVariantMap{{"quarta", false}, {"quartahorabasedia", QVariant()}} << "";
    }
    void verificaHorarioDia()
    {
        QFETCH(QVariantMap, valores);
        QFETCH(QString, mensagem);
        TREP_Horario m(JanelasHorario());
        bool aberta = false;
        const QStringList prompts = gravarNovo(
            m,
            [&](TFCadastroREP_Horario *, DataSet *t) {
                t->setValue("identificacao", "Verifica");
                // The values go straight into the dataset, bypassing the checks the widgets make
                // as they are left.
                for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                    t->setValue(it.key(), it.value());
            },
            &aberta);
        // The count is read and the table emptied before any assertion, so a failing row leaves
        // nothing behind for the next one.
        const int gravados = m_banco.scalar("select count(*) from rephorario").toInt();
        m_banco.exec("delete from rephorario");
        if (mensagem.isEmpty()) {
            QVERIFY2(!aberta, qPrintable(prompts.join(" | ")));
            QCOMPARE(gravados, 1);
        } else {
            QVERIFY(aberta);
            QCOMPARE(gravados, 0);
            // Only the first prompt is compared: the refusal is the first thing the save shows.
            QCOMPARE(prompts.value(0), mensagem);
        }
    }

    // A ticked day whose "Fechamento" the user clears with the keyboard is refused, whatever
    // the field holds once cleared.
    void fechamentoApagadoNaJanela()
    {
        TREP_Horario m(JanelasHorario());
        bool aberta = false;
        const QStringList prompts = gravarNovo(
            m,
            [&](TFCadastroREP_Horario *j, DataSet *) {
                digitar(j->Campos.value("identificacao").Controle, "Apagado");
                digitar(j->Campos.value("p1entrada").Controle, "0800");
                digitar(j->Campos.value("p1saida").Controle, "1200");
                qobject_cast<QCheckBox *>(j->Campos.value("quarta").Controle)->click();
                QTest::mouseClick(j->BtnAplicarHorario, Qt::LeftButton);
                QWidget *f = j->Campos.value("quartahorabasedia").Controle;
                f->setFocus(Qt::TabFocusReason);
                // Ctrl+A then Delete empties the masked field, leaving whatever a cleared mask
                // holds there.
                QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(f, Qt::Key_Delete);
            },
            &aberta);
        QVERIFY(aberta);
        QCOMPARE(prompts.value(0), "Informe Horário de Fechamento Quarta !");
        QCOMPARE(m_banco.scalar("select count(*) from rephorario").toInt(), 0);
    }

    // A "Fechamento" inside the day's journey (17:00-21:00/22:00-01:00 closing at 23:59, a 24-hour
    // 07:00-07:00 closing at 06:00) saves without a question: a day's punches follow its journey
    // whatever its boundary, which only places the days' edges where no punch falls.
    void fechamentoDentroDaJornada_data()
    {
        QTest::addColumn<QStringList>("par");
        QTest::addColumn<QString>("fechamento");
        QTest::addColumn<QString>("gravado"); // Monday's last exit and boundary
        // The first row types pairs 17:00-21:00 and 22:00-01:00 and keeps the 23:59 that Aplicar
        // sets; the second types one 07:00-07:00 pair and then 06:00 over each closing hour.
        QTest::newRow("17:00-01:00, 23:59") << QStringList{"1700", "2100", "2200", "0100"} << "" << "01:00 23:59";
        QTest::newRow("24 horas, 06:00") << QStringList{"0700", "0700"} << "0600" << "07:00 06:00";
    }
    void fechamentoDentroDaJornada()
    {
        QFETCH(QStringList, par);
        QFETCH(QString, fechamento);
        QFETCH(QString, gravado);
        // Emptied first, because the result below is read from rephorario without a filter and
        // must find only this row.
        m_banco.exec("delete from rephorario");
        TREP_Horario m(JanelasHorario());
        PromptRecorder prompts;
        prompts.padrao = true;
        // Starts true so that, if the callback never ran, the check that the window closed fails.
        bool aberta = true;
        const QStringList dias{"segunda", "terca", "quarta", "quinta", "sexta"};
        NaJanelaModal<TFCadastroREP_Horario>([&](TFCadastroREP_Horario *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            digitar(j->Campos.value("identificacao").Controle, "Jornada " + fechamento);
            // i / 2 + 1 picks the pair and i % 2 the side: 1700 goes to p1entrada, 2100 to
            // p1saida, 2200 to p2entrada and 0100 to p2saida.
            for (int i = 0; i < par.size(); ++i)
                digitar(j->Campos.value(QStringLiteral("p%1%2").arg(i / 2 + 1).arg(i % 2 ? "saida" : "entrada")).Controle,
                        par[i]);
            for (const QString &d : dias)
                QTest::mouseClick(qobject_cast<QCheckBox *>(j->Campos.value(d).Controle), Qt::LeftButton);
            QTest::mouseClick(j->BtnAplicarHorario, Qt::LeftButton);
            if (!fechamento.isEmpty())
                for (const QString &d : dias)
                    digitar(j->Campos.value(d + "horabasedia").Controle, fechamento);
            QTest::keyClick(j, Qt::Key_F9);
            aberta = j->isVisible();
            if (aberta)
                j->BtnCancelar->click();
        });
        m.Novo(nullptr);
        // Exactly one prompt, the success message: no question was asked about a closing hour
        // inside the journey.
        QCOMPARE(prompts.textos(), QStringList{"Operação realizada com sucesso!"});
        QVERIFY(!aberta);
        // coalesce takes pair 2's exit when present, else pair 1's: 01:00 in the first row, 07:00
        // in the 24-hour one.
        const QString r = m_banco.scalar("select coalesce(segundasai2, segundasai1) || ' ' || segundahorabasedia from rephorario")
                              .toString();
        m_banco.exec("delete from rephorario");
        QCOMPARE(r, gravado);
    }

    // The blank times of every day are stored as null, the fourth pair's too.
    void horaVaziaGravadaNula()
    {
        TREP_Horario m(JanelasHorario());
        gravarNovo(m, [&](TFCadastroREP_Horario *, DataSet *t) {
            t->setValue("identificacao", "Vazio");
            // A blank mask and a lone colon are both stored as null, checked on three different
            // days and pairs.
            t->setValue("domingoent2", "  :  ");
            t->setValue("sabadosai4", ":");
            t->setValue("feriadohorabasedia", "  :  ");
        });
        QCOMPARE(m_banco.scalar("select count(*) from rephorario where identificacao = 'Vazio' and domingoent2 is null "
                                "and sabadosai4 is null and feriadohorabasedia is null")
                     .toInt(),
                 1);
        m_banco.exec("delete from rephorario");
    }

    // A schedule an employee uses is not deleted.
    void exclusaoRecusada()
    {
        // The schedule is inserted directly with key 50, and an employee row points at it through
        // codrephorario.
        m_banco.exec("insert into rephorario (codrephorario, identificacao) values (50, 'Usado')");
        m_banco.exec("insert into repfuncionario (nome, codrephorario) values ('BETO', 50)");
        TREP_Horario m(JanelasHorario());
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate("codrephorario", 50));
        PromptRecorder prompts;
        prompts.padrao = true;
        // Excluir works on the list row found above; the employee's reference makes it refuse.
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.ultimo(), "Não Foi Possível Excluir o Registro Selecionado!");
        QCOMPARE(m_banco.scalar("select count(*) from rephorario where codrephorario = 50").toInt(), 1);
        // The employee row goes first, since it refers to schedule 50.
        m_banco.exec("delete from repfuncionario");
        m_banco.exec("delete from rephorario");
    }
};

// QTEST_MAIN builds the QApplication the widgets, focus and modal windows need, then runs the
// private slots in order.
QTEST_MAIN(TstCadastroHorario)
#include "tst_cadastrohorario.moc"
