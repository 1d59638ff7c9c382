#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/cadastropadrao.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/feriascoletiva.h"
#include "timekeeping/cadastros/listarep_ferias.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include "timekeeping/ponto/ferias.h"

#include <QTemporaryDir>
#include <QtTest>
#include <thread>

// Vacations: one row per free day, the period refused when reversed, nothing and no history
// when every day exists, several employees, two stations at once, deleting the listed days.
class TstFerias : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    PontoFixture f;
    int m_horario = 0;

    static QDate dia(int d) { return QDate(2027, 1, d); }

    // Saves a new vacation from the register window; the prompts shown.
    QStringList gravarNova(TModuloFerias &m, int func, const QDate &d1, const QDate &d2)
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
            QVERIFY(j);
            DataSet *t = m.DM()->Tab;
            t->setValue("codrepfuncionario", func);
            t->setValue("periodoinicial", d1);
            t->setValue("periodofinal", d2);
            QTest::keyClick(j, Qt::Key_F9);
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(nullptr);
        return prompts.textos();
    }
    // "DD:DD-DD" per row (day, period), by day.
    QString dias(int func)
    {
        return f.scalar(QStringLiteral("select string_agg(to_char(data, 'DD') || ':' || to_char(periodoinicial, 'DD') || '-' "
                                       "|| to_char(periodofinal, 'DD'), ' ' order by data) from repferias "
                                       "where codrepfuncionario = %1").arg(func))
            .toString();
    }
    int historico(const QString &tipo = QString())
    {
        return f.scalar(QStringLiteral("select count(*) from historicoregistro where modulo = 'Ferias'%1")
                            .arg(tipo.isEmpty() ? QString() : QStringLiteral(" and tipoalteracao = '%1'").arg(tipo)))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        m_horario = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!m_horario)
            return;
    }
    void init() { PRX_REQUIRE_DB(); }

    // 10-14 stores five days; 12-20 afterwards only the six free ones, the others keep their
    // period; each save leaves one history entry; the list shows the period's days.
    void periodos()
    {
        const int ana = f.funcionario("ANA", "11111111111", m_horario);
        TModuloFerias m(JanelasFerias(), m_banco.db());
        QStringList p = gravarNova(m, ana, dia(10), dia(14));
        QVERIFY2(p.contains("Operação realizada com sucesso!"), qPrintable(p.join(" / ")));
        QCOMPARE(dias(ana), QString("10:10-14 11:10-14 12:10-14 13:10-14 14:10-14"));
        QCOMPARE(historico(), 1);
        gravarNova(m, ana, dia(12), dia(20));
        QCOMPARE(dias(ana), QString("10:10-14 11:10-14 12:10-14 13:10-14 14:10-14 15:12-20 16:12-20 17:12-20 "
                                    "18:12-20 19:12-20 20:12-20"));
        QCOMPARE(historico(), 2);
        QCOMPARE(m.DM()->QLista->recordCount(), 9);
        QCOMPARE(m.DM()->QLista->value("data").toDate(), dia(20));

        // Every day already there: nothing written, no history, and the message says so.
        p = gravarNova(m, ana, dia(11), dia(13));
        QVERIFY2(p.join(" ").contains("Nenhum dia foi gravado"), qPrintable(p.join(" / ")));
        QVERIFY(!p.contains("Operação realizada com sucesso!"));
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repferias where codrepfuncionario = %1").arg(ana)).toInt(), 11);
        QCOMPARE(historico(), 2);

        // A period ending before it starts is refused.
        p = gravarNova(m, ana, dia(25), dia(22));
        QVERIFY2(p.join(" ").contains("O Período Final não pode ser anterior ao Período Inicial!"), qPrintable(p.join(" / ")));
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repferias where codrepfuncionario = %1").arg(ana)).toInt(), 11);
        QCOMPARE(historico(), 2);
    }

    // Changing a day's period stores that row's new period and the period's free days; moving
    // the day to an employee who already has it is refused.
    void alterar()
    {
        const int lia = f.funcionario("LIA", "77777777777", m_horario);
        const int rui = f.funcionario("RUI", "88888888888", m_horario);
        TModuloFerias m(JanelasFerias(), m_banco.db());
        QVERIFY(m.GravarColetivas(nullptr, {lia}, dia(5), dia(6)));
        QVERIFY(m.GravarColetivas(nullptr, {rui}, dia(6), dia(6)));
        const auto alterar = [&](int func, const QVariant &coluna, const QVariant &valor) {
            m.Filtrar(func, dia(1), dia(31));
            m.DM()->QLista->locate("data", dia(6));
            PromptRecorder prompts;
            prompts.padrao = true;
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *j) {
                QVERIFY(j);
                m.DM()->Tab->setValue(coluna.toString(), valor);
                QTest::keyClick(j, Qt::Key_F9);
                if (j->isVisible())
                    QTest::keyClick(j, Qt::Key_F10);
            });
            m.Alterar(m.DM()->DSLista);
            return prompts.textos();
        };
        alterar(lia, "periodofinal", dia(8));
        QCOMPARE(dias(lia), QString("05:05-06 06:05-08 07:05-08 08:05-08"));
        QCOMPARE(historico("Alteração"), 1);
        const QStringList p = alterar(lia, "codrepfuncionario", rui);
        QVERIFY2(p.join(" ").contains("O funcionário já tem férias no dia 06/01/2027!"), qPrintable(p.join(" / ")));
        QCOMPARE(dias(rui), QString("06:06-06"));
    }

    // Three employees at once, one of them with a day already entered; the list then shows the
    // last one's days. A reversed period writes nothing for anyone.
    void coletivas()
    {
        const int a = f.funcionario("BIA", "22222222222", m_horario);
        const int b = f.funcionario("CAU", "33333333333", m_horario);
        const int c = f.funcionario("DUDA", "44444444444", m_horario);
        f.exec(QStringLiteral("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) "
                              "values (%1, '2027-01-02', '2027-01-02', '2027-01-02')").arg(b));
        TModuloFerias m(JanelasFerias(), m_banco.db());
        PromptRecorder prompts;
        QVERIFY(!m.GravarColetivas(nullptr, {a, b, c}, dia(3), dia(1)));
        QVERIFY(m.GravarColetivas(nullptr, {a, b, c}, dia(1), dia(3)));
        QCOMPARE(prompts.ultimo(), QString("Operação realizada com sucesso!"));
        QCOMPARE(dias(a), QString("01:01-03 02:01-03 03:01-03"));
        QCOMPARE(dias(b), QString("01:01-03 02:02-02 03:01-03"));
        QCOMPARE(dias(c), QString("01:01-03 02:01-03 03:01-03"));
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        QCOMPARE(m.DM()->QLista->value("codrepfuncionario").toInt(), c);
        QCOMPARE(m.DM()->QLista->value("data").toDate(), dia(3));
    }

    // The collective window: dates and a ticked employee required, then every ticked one's days.
    void janelaColetiva()
    {
        const int zeca = f.funcionario("ZECA", "99999999999", m_horario);
        TModuloFerias m(JanelasFerias(), m_banco.db());
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFFeriasColetiva>([&](TFFeriasColetiva *j) {
            QVERIFY(j);
            QTest::keyClick(j, Qt::Key_F9);
            QCOMPARE(prompts.ultimo(), QString("Informe Uma data válida!"));
            EscreverEditData(j->dtpInicial, dia(27));
            EscreverEditData(j->dtpFinal, dia(28));
            QTest::keyClick(j, Qt::Key_F9);
            QCOMPARE(prompts.ultimo(), QString("Selecione Pelo menos um Funcionário!"));
            j->chkSelecionarTodos->click();
            QTest::keyClick(j, Qt::Key_F9);
            QCOMPARE(prompts.ultimo(), QString("Operação realizada com sucesso!"));
            QVERIFY(!j->isVisible());
        });
        m.ChamaFeriasColetiva(nullptr);
        QCOMPARE(f.scalar("select count(*) from repferias where data = '2027-01-27'").toInt(),
                 f.scalar("select count(*) from repfuncionario where not coalesce(demitido, false)").toInt());
        QCOMPARE(dias(zeca), QString("27:27-28 28:27-28"));
    }

    // After a save the list's filter names the employee and the period the list now shows: from
    // the register window, and from "Coletiva" (the last ticked employee).
    void filtroAposGravar_data()
    {
        QTest::addColumn<bool>("coletiva");
        QTest::newRow("register window") << false;
        QTest::newRow("Coletiva") << true;
    }
    void filtroAposGravar()
    {
        QFETCH(bool, coletiva);
        const int outro = f.funcionario(coletiva ? "FILTRO OUTRO" : "FILTRO OUTRO N", coletiva ? "77777777701" : "77777777702",
                                        m_horario);
        const int func = f.funcionario(coletiva ? "FILTRO C" : "FILTRO N", coletiva ? "77777777703" : "77777777704", m_horario);
        TModuloFerias m(JanelasFerias(), m_banco.db());
        TFListaREP_Ferias lista(m);
        lista.show();
        QVERIFY(LerEditData(lista.dtpInicial).isValid());
        QVERIFY(LerEditData(lista.dtpInicial) != dia(20));
        if (coletiva) {
            PromptRecorder prompts;
            QVERIFY(m.GravarColetivas(lista.DGLista->dataSource(), {outro, func}, dia(20), dia(22)));
        } else {
            gravarNova(m, func, dia(20), dia(22));
        }
        QCOMPARE(lista.DBLookupComboBox1->keyValue().toInt(), func);
        QCOMPARE(LerEditData(lista.dtpInicial), dia(20));
        QCOMPARE(LerEditData(lista.dtpFinal), dia(22));
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        QCOMPARE(m.DM()->QLista->value("codrepfuncionario").toInt(), func);
    }

    // Two stations storing overlapping periods together never store a day twice: both are held
    // at the table until each waits, then let go together.
    void duasEstacoes()
    {
        const int eva = f.funcionario("EVA", "55555555555", m_horario);
        f.exec("begin");
        f.exec("lock table repferias in share mode");
        const auto gravar = [&](const QString &nome, int d1, int d2) {
            {
                QSqlDatabase db = m_banco.banco().abrirOutraConexao(nome);
                GravarFeriasPeriodo(db, eva, dia(d1), dia(d2));
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread x(gravar, QStringLiteral("estacaoA"), 5, 15), y(gravar, QStringLiteral("estacaoB"), 10, 20);
        while (f.scalar("select count(*) from pg_locks where not granted and database = "
                        "(select oid from pg_database where datname = current_database())").toInt() < 2)
            std::this_thread::yield();
        f.exec("commit");
        x.join();
        y.join();
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repferias where codrepfuncionario = %1").arg(eva)).toInt(), 16);
        QCOMPARE(f.scalar(QStringLiteral("select count(distinct data) from repferias where codrepfuncionario = %1").arg(eva)).toInt(),
                 16);
    }

    // "Excluir" in the list: "no" to all the listed days deletes the current one only (after its
    // own question); "yes" deletes every listed day, each with its history entry.
    void excluir()
    {
        const int ivo = f.funcionario("IVO", "66666666666", m_horario);
        TModuloFerias m(JanelasFerias(), m_banco.db());
        QVERIFY(m.GravarColetivas(nullptr, {ivo}, dia(1), dia(4)));
        f.exec(QStringLiteral("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) "
                              "values (%1, '2027-02-01', '2027-02-01', '2027-02-01')").arg(ivo));
        TFListaREP_Ferias lista(m);
        m.Filtrar(ivo, dia(1), dia(31));
        m.DM()->QLista->locate("data", dia(2));
        PromptRecorder prompts;
        prompts.respostas = {false, true};
        lista.AoExcluir(m.DM()->DSLista);
        QCOMPARE(prompts.textos().value(0), QString("Deseja Excluir Todas as Ferias Filtradas?"));
        QCOMPARE(prompts.textos().value(1), QString("Deseja Excluir O Registro Selecionado?"));
        QCOMPARE(dias(ivo), QString("01:01-04 03:01-04 04:01-04 01:01-01"));

        const int exclusoes = historico("Exclusão");
        prompts.limpar();
        prompts.respostas = {true, true};
        lista.AoExcluir(m.DM()->DSLista);
        QCOMPARE(prompts.textos().value(1), QString("Deseja Excluir Todos os Registros?"));
        QCOMPARE(dias(ivo), QString("01:01-01"));
        QCOMPARE(historico("Exclusão"), exclusoes + 3);
        QCOMPARE(m.DM()->QLista->recordCount(), 0);
    }
};

QTEST_MAIN(TstFerias)
#include "tst_ferias.moc"
