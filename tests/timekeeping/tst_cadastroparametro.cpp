/*
 * Drives the parameter-set register through its modal window and checks the result in the
 * database. Each column of repparametros is filled through its control, or set on the record when
 * it has none, saved with F9, compared with the stored row and then read back by LerParametros. A
 * temporary home directory and a BancoProgramaTeste database are shared by all tests, and init
 * empties repparametros first, so each test sees only the rows it creates. The alterar helper
 * holds the call order that editing needs: create the data module, reopen the list, locate the
 * row, register the window callback and only then call Alterar. PromptRecorder gathers every
 * message shown, and its padrao value is the answer given to questions.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "core/dados/consultasql.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/janelas/cadastropadrao.h"
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The parameter-set register through its window: every column typed or ticked and read back,
// the base values put in when it opens, the tolerances and the question of the save, and the
// set as the time-sheet engine reads it.
class TstCadastroParametro : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    // Ctrl+A selects whatever the control already holds, so the typed text replaces it instead of
    // being appended.
    static void digitar(QWidget *w, const QString &texto)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, texto);
    }

    // The data-aware control (or check box, radio group) of a column in the window.
    static QWidget *controle(QWidget *janela, const QString &coluna)
    {
        // Data-aware controls are matched by their dataField first. Check boxes and radio groups
        // are then looked up by object name, "chk" or "rg" followed by the column. A null result
        // means the column has no control, and the caller handles it that way.
        for (TOpcoesC *c : ControlesDoFormulario(janela))
            if (c->dataField() == coluna)
                return c->controle();
        if (auto *b = janela->findChild<QCheckBox *>("chk" + coluna))
            return b;
        return janela->findChild<QGroupBox *>("rg" + coluna);
    }

    int novo(const QString &nome)
    {
        // Only the description is given, so every other column keeps its table default.
        m_banco.exec("insert into repparametros (descricao) values ('" + nome + "')");
        // Relies on the new row having the highest code. This holds because init empties the table
        // and each test inserts through here.
        return m_banco.scalar("select max(codrepparametros) from repparametros").toInt();
    }

    // Opens the set for a change, lets fn work in its window, presses F9 (and Cancelar when
    // the window stayed open). The prompts shown.
    QStringList alterar(TREP_Parametro &m, int codigo, const std::function<void(TFCadastroPadrao *, DataSet *)> &fn,
                        PromptRecorder &prompts)
    {
        m.CriarDM();
        // Closing and reopening the list makes it see the row just inserted through m_banco.
        m.DM()->QLista->close();
        m.DM()->QLista->open();
        if (!m.DM()->QLista->locate("codrepparametros", codigo))
            return {"não achado"};
        // The callback has to be registered before Alterar, because Alterar blocks while the modal
        // window is open and the callback runs inside it.
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            fn(j, m.DM()->Tab);
            QTest::keyClick(j, Qt::Key_F9);
            // The window stays open when the save is refused or a question is answered no.
            // Clicking Cancelar closes it so that Alterar can return.
            if (j->isVisible())
                j->BtnCancelar->click();
        });
        m.Alterar(m.DM()->DSLista);
        return prompts.textos();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's home files go into a directory that is removed together with the test
        // object.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // Every test starts with no parameter sets, which novo and the "select *" checks below
        // rely on.
        m_banco.exec("delete from repparametros");
    }

    // Every column with a control typed, picked or ticked in the window and saved with F9; the
    // columns without one set on the record; all of them found in the table and read back into
    // the engine's parameter set.
    void idaEVoltaDeCadaColuna()
    {
        TREP_Parametro m(JanelasParametro());
        QList<QPair<QString, QString>> colunas; // name, type
        {
            // Columns are read in ordinal order, so n, the 1-based position, gives each column a
            // different value.
            QSqlQuery q = ExecutarConsulta(m_banco.db(), "select column_name, data_type from information_schema.columns "
                                                         "where table_name = 'repparametros' order by ordinal_position");
            while (q.next())
                colunas.append({q.value(0).toString(), q.value(1).toString()});
        }
        QMap<QString, QVariant> esperado;
        QStringList semControle;
        PromptRecorder prompts;
        // Any question is answered yes, so the save is never held back by one.
        prompts.padrao = true;
        int n = 0;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            QCOMPARE(j->windowTitle(), "Cadastro Parâmetro");
            QApplication::setActiveWindow(j);
            DataSet *t = m.DM()->Tab;
            for (const auto &[c, tipo] : colunas) {
                // n is counted before the key column is skipped, so each value depends on the
                // column's position in the table.
                ++n;
                QWidget *w = controle(j, c);
                // The key is left to the table, which assigns it on insert.
                if (c == "codrepparametros")
                    continue;
                if (!w) {
                    semControle << c;
                    // Stored as they are, though no control shows them.
                    const QVariant v = tipo == "boolean" ? QVariant(true)
                                       : tipo == "integer" ? QVariant(n)
                                                           : QVariant(QString::number(n % 10));
                    // Worked example: at position 12, an integer column gets 12 and a text column
                    // gets "2" (12 % 10). A boolean column gets true.
                    t->setValue(c, v);
                    esperado.insert(c, v);
                    continue;
                }
                if (auto *b = qobject_cast<QCheckBox *>(w)) {
                    b->click();
                    esperado.insert(c, true);
                } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                    // Picks the second radio button, which stores "E".
                    g->findChildren<QRadioButton *>().value(1)->click();
                    esperado.insert(c, "E");
                } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
                    cb->setFocus(Qt::TabFocusReason);
                    const int item = cb->count() - 1;
                    // setCurrentIndex alone does not emit the activation signal. Emitting
                    // textActivated makes the combo write its field as a user's choice would.
                    cb->setCurrentIndex(item);
                    emit cb->textActivated(cb->currentText());
                    // For this column the stored value differs from the text shown in the list,
                    // and it is "3".
                    const QString v = c == "bancohoras_percentualextra" ? QStringLiteral("3") : cb->currentText();
                    esperado.insert(c, tipo == "integer" ? QVariant(v.toInt()) : QVariant(v));
                } else if (c == "descricao") {
                    digitar(w, "Padrao Loja");
                    esperado.insert(c, "Padrao Loja");
                } else if (tipo == "integer") {
                    // Tolerances are minutes of an hour.
                    const int v = c.contains("minutos") || c.contains("faltas_contar") ? n % 60 : n;
                    digitar(w, QString::number(v));
                    esperado.insert(c, v);
                } else if (tipo == "double precision") {
                    // The decimal is typed with a comma. Position 8 types "8,5" and expects 8.5.
                    digitar(w, QString::number(n) + ",5");
                    esperado.insert(c, n + 0.5);
                } else if (tipo == "date") {
                    digitar(w, "02/03/2025");
                    esperado.insert(c, QDate(2025, 3, 2));
                } else {
                    // Every other column is treated as a time of n × 7 minutes past midnight,
                    // typed into the mask without the colon. For example, n = 10 gives 70 minutes,
                    // typed as "0110" and expected as "01:10".
                    const QString hora = QTime(0, 0).addSecs(n * 7 * 60).toString("HH:mm");
                    digitar(w, QString(hora).remove(':'));
                    esperado.insert(c, hora);
                }
            }
            j->BtnCancelar->setFocus();
            QTest::keyClick(j, Qt::Key_F9);
        });
        // Novo opens the window that the callback above fills and saves.
        m.Novo(nullptr);
        QVERIFY2(prompts.textos().contains("Operação realizada com sucesso!"), qPrintable(prompts.textos().join(" | ")));
        // The columns the window does not show: stored and copied with the record only.
        QCOMPARE(semControle.size(), 41);
        QVERIFY(!semControle.contains("dsr_somarhoras"));
        QSqlQuery q = ExecutarConsulta(m_banco.db(), "select * from repparametros");
        QVERIFY(q.next());
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            const QVariant v = q.value(it.key());
            // Doubles are compared as numbers and dates as dates. Everything else is compared as
            // text, trimmed because the stored text may carry trailing spaces.
            if (it.value().typeId() == QMetaType::Double)
                QCOMPARE(v.toDouble(), it.value().toDouble());
            else if (it.value().typeId() == QMetaType::QDate)
                QCOMPARE(v.toDate(), it.value().toDate());
            else
                QVERIFY2(v.toString().trimmed() == it.value().toString(),
                         qPrintable(it.key() + ": " + v.toString() + " <> " + it.value().toString()));
        }

        // The engine's set: read from the row as stored.
        const QSqlRecord r = q.record();
        // LerParametros accepts a QSqlRecord here, a DataSet below and a per-column lookup
        // function in lerParametrosNulos.
        const TParametros p = LerParametros(r);
        QCOMPARE(p.codrepparametros, q.value("codrepparametros").toInt());
        QCOMPARE(p.extra_minutosparacontar, esperado.value("extra_minutosparacontar").toInt());
        QCOMPARE(p.faltas_contarfaltasapartir, esperado.value("faltas_contarfaltasapartir").toInt());
        QCOMPARE(p.tipoextra[DiaDomingo], 3);
        QCOMPARE(p.tipoextra[DiaFeriado], 3);
        // The array is zero-based while the column suffix starts at 1, so index 2 is porcextra3.
        QCOMPARE(p.porcextra[2], esperado.value("porcextra3").toDouble());
        // Every check box was clicked on, so extra_aposperiodo4 reads true at index 3.
        QCOMPARE(p.extra_aposperiodo[3], true);
        QCOMPARE(p.bancohoras_tipooperacaoextra, "E");
        QCOMPARE(p.dsr_ultimodiadasemana, "Sabado");
        QCOMPARE(p.dsr_somarhoras, esperado.value("dsr_somarhoras").toString());
        QCOMPARE(p.bancohoras_descontarapartir, esperado.value("bancohoras_descontarapartir").toString());
        QVERIFY(p.naoenviarfaltabancohoras && p.utilizarsaldobancodehorasfinal && p.espelhometodo2pontos);
        // The record of the data module reads the same.
        m.DM()->Tab->close();
        // Tab is reopened with the saved code so it reloads the stored row rather than the edited
        // buffer.
        m.DM()->Tab->setParam("codrepparametros", p.codrepparametros);
        m.DM()->Tab->open();
        const TParametros doRegistro = LerParametros(*m.DM()->Tab);
        QCOMPARE(doRegistro.tipoextra, p.tipoextra);
        QCOMPARE(doRegistro.extraacumuladoapartirde, p.extraacumuladoapartirde);
        QCOMPARE(doRegistro.dsr_descontaraofaltarnasemana, p.dsr_descontaraofaltarnasemana);
    }

    // A NULL integer reads 0 and a NULL flag false.
    void lerParametrosNulos()
    {
        // A lookup that returns an invalid QVariant for every column stands for an all-NULL row.
        const TParametros p = LerParametros([](const QString &) { return QVariant(); });
        QCOMPARE(p.extra_minutosparacontar, 0);
        QCOMPARE(p.tipoextra[DiaSegunda], 0);
        QVERIFY(!p.bancohoras_utilizabancodehoras);
        QVERIFY(p.dsr_somarhoras.isEmpty());
    }

    // Opening a set puts the base values only where nothing is stored.
    void parametrosBase_data()
    {
        QTest::addColumn<QVariant>("dsr");
        QTest::addColumn<QVariant>("noturno");
        QTest::addColumn<QString>("dsrVisto");
        QTest::addColumn<QString>("noturnoVisto");
        // Stored times, "00:00" included, are kept. NULL, an empty string and the bare mask "  :
        // " show 08:00 and 22:00.
        QTest::newRow("guardado") << QVariant("07:20") << QVariant("23:00") << "07:20" << "23:00";
        QTest::newRow("zero guardado") << QVariant("00:00") << QVariant("22:00") << "00:00" << "22:00";
        QTest::newRow("nulo") << QVariant() << QVariant() << "08:00" << "22:00";
        QTest::newRow("vazio") << QVariant("") << QVariant("") << "08:00" << "22:00";
        QTest::newRow("mascara") << QVariant("  :  ") << QVariant("  :  ") << "08:00" << "22:00";
    }
    void parametrosBase()
    {
        QFETCH(QVariant, dsr);
        QFETCH(QVariant, noturno);
        QFETCH(QString, dsrVisto);
        QFETCH(QString, noturnoVisto);
        const int codigo = novo("Base");
        ExecutarTeste(m_banco.db(),
                      "update repparametros set dsr_somarhoras = ?, noturno_iniciohora = ? where codrepparametros = ?",
                      {dsr, noturno, codigo});
        TREP_Parametro m(JanelasParametro());
        PromptRecorder prompts;
        QString visto, vistoNoturno;
        alterar(m, codigo, [&](TFCadastroPadrao *j, DataSet *) {
            visto = qobject_cast<QLineEdit *>(controle(j, "dsr_somarhoras"))->text();
            vistoNoturno = qobject_cast<QLineEdit *>(controle(j, "noturno_iniciohora"))->text();
        }, prompts);
        QCOMPARE(visto, dsrVisto);
        QCOMPARE(vistoNoturno, noturnoVisto);
        // alterar presses F9, so the base value shown is also what gets stored.
        QCOMPARE(m_banco.scalar(QStringLiteral("select dsr_somarhoras from repparametros where codrepparametros = %1")
                                    .arg(codigo))
                     .toString(),
                 dsrVisto);
    }

    // The save's question: an absence tolerance with no "Após Período" ticked; the tolerances
    // themselves from 0 to 59 minutes.
    void perguntaAoGravar_data()
    {
        QTest::addColumn<QVariant>("tolerancia");  // faltas_contarfaltasapartir
        QTest::addColumn<QVariant>("faltaPartir"); // falta_contarfaltaapartirde
        QTest::addColumn<QVariant>("extra");       // extra_minutosparacontar
        QTest::addColumn<int>("apos");             // the "Após Período" ticked, 0 for none
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("gravado");
        QTest::addColumn<QString>("mensagem");
        // Tolerance 0 with nothing else set raises no question and the row is saved.
        QTest::newRow("nada informado") << QVariant(0) << QVariant() << QVariant() << 0 << false << false << true << "";
        QTest::newRow("tolerância sem após, sim")
            << QVariant(5) << QVariant() << QVariant() << 0 << true << true << true << "";
        QTest::newRow("tolerância sem após, não")
            << QVariant(5) << QVariant() << QVariant() << 0 << false << true << false << "";
        QTest::newRow("tolerância com após 2") << QVariant(5) << QVariant() << QVariant() << 2 << false << false << true
                                               << "";
        QTest::newRow("faltas a partir sem após")
            << QVariant(0) << QVariant("00:10") << QVariant() << 0 << false << true << false << "";
        // A mask with no digits counts as not informed, so no question is asked.
        QTest::newRow("faltas a partir só máscara") << QVariant(0) << QVariant("  :  ") << QVariant() << 0 << false
                                                    << false << true << "";
        // An out-of-range tolerance is refused with its message even with "Após Período" 1 ticked,
        // and no question is asked.
        QTest::newRow("tolerância falta 60")
            << QVariant(60) << QVariant() << QVariant() << 1 << true << false << false
            << "Tolerância Falta deve estar entre 0 e 59 minutos!";
        QTest::newRow("tolerância extra negativa")
            << QVariant(0) << QVariant() << QVariant(-1) << 0 << true << false << false
            << "Tolerância Extra deve estar entre 0 e 59 minutos!";
        QTest::newRow("tolerâncias 59") << QVariant(59) << QVariant() << QVariant(59) << 4 << false << false << true
                                        << "";
    }
    void perguntaAoGravar()
    {
        QFETCH(QVariant, tolerancia);
        QFETCH(QVariant, faltaPartir);
        QFETCH(QVariant, extra);
        QFETCH(int, apos);
        QFETCH(bool, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, gravado);
        QFETCH(QString, mensagem);
        const int codigo = novo("Pergunta");
        TREP_Parametro m(JanelasParametro());
        PromptRecorder prompts;
        // The same answer is given to the question in every row.
        prompts.padrao = resposta;
        const QStringList textos = alterar(m, codigo, [&](TFCadastroPadrao *, DataSet *t) {
            t->setValue("faltas_contarfaltasapartir", tolerancia);
            t->setValue("falta_contarfaltaapartirde", faltaPartir);
            t->setValue("extra_minutosparacontar", extra);
            if (apos > 0)
                t->setValue(QStringLiteral("extra_aposperiodo%1").arg(apos), true);
        }, prompts);
        const QString questao = "Informado Tolerância Falta Por Período sem selecionar Após de um Período! Deseja "
                                "Gravar mesmo assim?";
        QCOMPARE(textos.contains(questao), pergunta);
        QCOMPARE(textos.contains("Operação realizada com sucesso!"), gravado);
        if (!mensagem.isEmpty())
            QCOMPARE(textos.value(0), mensagem);
        const QVariant guardado = m_banco.scalar(
            QStringLiteral("select faltas_contarfaltasapartir from repparametros where codrepparametros = %1").arg(codigo));
        // The row was created with no tolerance, which reads as 0. So the stored value matches a
        // tolerance of 0 whether or not the save went through. Example: "faltas a partir sem após"
        // is not saved, yet 0 == 0 is expected.
        QCOMPARE(guardado.toInt() == tolerancia.toInt(), gravado || tolerancia.toInt() == 0);
    }

    // A set an employee uses is not deleted.
    void exclusaoRecusada()
    {
        const int codigo = novo("Usado");
        // The employee row refers to the set by code, which is what blocks the delete.
        m_banco.exec(QStringLiteral("insert into repfuncionario (nome, codrepparametros) values ('BETO', %1)").arg(codigo));
        TREP_Parametro m(JanelasParametro());
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate("codrepparametros", codigo));
        PromptRecorder prompts;
        prompts.padrao = true;
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.ultimo(), "Não Foi Possível Excluir o Registro Selecionado!");
        QCOMPARE(m_banco.scalar("select count(*) from repparametros").toInt(), 1);
        // init empties only repparametros, so the employee row is removed here.
        m_banco.exec("delete from repfuncionario");
    }
};

QTEST_MAIN(TstCadastroParametro)
#include "tst_cadastroparametro.moc"
