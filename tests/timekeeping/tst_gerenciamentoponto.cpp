#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"
#include "timekeeping/ponto/delegatecorponto.h"
#include "timekeeping/ponto/rep_gerenciamento_ponto.h"

#include <QTableView>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

// The rebuild of a period of day records on the program's schema: which days get a record,
// which punches each one holds, what stops a rebuild, and that two workstations rebuilding the
// same period leave one set of records.
class TstGerenciamentoPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    int m_comercial = 0, m_noturno = 0;
    const QDate m_seg{2026, 3, 9}, m_dom{2026, 3, 15};

    // A schedule working Monday to Friday (or every day) with the given pairs and boundary.
    int horario(const QString &nome, const QString &ent1, const QString &sai1, const QString &base, bool todos = false)
    {
        QStringList cols{"identificacao"}, vals{"'" + nome + "'"};
        const QStringList dias{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
        for (int i = 0; i < dias.size(); ++i) {
            const bool trabalha = todos || (i >= 1 && i <= 5);
            cols << dias[i] << dias[i] + "horabasedia";
            vals << (trabalha ? "true" : "false") << "'" + base + "'";
            if (trabalha)
                cols << dias[i] + "ent1" << dias[i] + "sai1" << dias[i] + "chcan",
                    vals << "'" + ent1 + "'" << "'" + sai1 + "'" << "'08:00'";
        }
        m_banco.exec("insert into rephorario (" + cols.join(',') + ") values (" + vals.join(',') + ")");
        return m_banco.scalar("select max(codrephorario) from rephorario").toInt();
    }

    int funcionario(const QString &nome, const QString &pis, int horario)
    {
        m_banco.exec(QStringLiteral("insert into repfuncionario (nome, pis, codrephorario, dataadmissao) values "
                                    "('%1', '%2', %3, '2020-01-01')")
                         .arg(nome, pis, horario > 0 ? QString::number(horario) : QStringLiteral("null")));
        return m_banco.scalar("select max(codrepfuncionario) from repfuncionario").toInt();
    }

    void ponto(const QString &pis, const QDate &d, const QString &hora, const QString &tipo = "O", int cod = 0)
    {
        m_banco.exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, datamarcacao, horamarcacao, pis, tipo) "
                                    "values (%1, '%2', '%3', '%4', '%5')")
                         .arg(cod > 0 ? QString::number(cod) : QStringLiteral("null"), d.toString(Qt::ISODate), hora,
                              pis, tipo));
    }

    // "hh:mm/T hh:mm/T ..." of the employee's record of a day; "-" when there is none.
    QString pontos(int cod, const QDate &d)
    {
        QSqlQuery q(m_banco.db());
        q.prepare("select * from repgerenciamentodeponto where codrepfuncionario = ? and data = ?");
        q.addBindValue(cod);
        q.addBindValue(d);
        if (!q.exec() || !q.next())
            return "-";
        QStringList r;
        for (int i = 1; i <= 10; ++i)
            if (!q.value(QStringLiteral("ponto%1").arg(i)).isNull())
                r << q.value(QStringLiteral("ponto%1").arg(i)).toString() + "/"
                         + q.value(QStringLiteral("tipo%1").arg(i)).toString().trimmed();
        return r.join(' ');
    }

    int registros(int cod)
    {
        return m_banco.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario = %1").arg(cod)).toInt();
    }

    void naoExibirDesconsiderados(bool v)
    {
        m_banco.exec(QStringLiteral("update repparametros set naoexibirdesconsiderados = %1").arg(v ? "true" : "false"));
    }

private slots:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            return;
        m_comercial = horario("COMERCIAL", "08:00", "17:00", "23:59");
        m_noturno = horario("NOTURNO", "22:00", "04:00", "04:00", true);
        m_banco.exec("insert into repparametros (descricao) values ('PADRÃO')");
        m_banco.exec("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros)");
    }
    void init() { PRX_REQUIRE_DB(); }

    void rebuildFacts()
    {
        const int ana = funcionario("ANA", "12345678901", m_comercial);
        m_banco.exec(QStringLiteral("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) where codrepfuncionario = %1").arg(ana));
        const QDate ter = m_seg.addDays(1), qua = m_seg.addDays(2), qui = m_seg.addDays(3);
        // The PIS stored with a leading zero; the same minute twice, the disregarded one first.
        ponto("012345678901", m_seg, "08:00");
        ponto("012345678901", m_seg, "12:00", "D");
        ponto("012345678901", m_seg, "12:00");
        ponto("012345678901", m_seg, "13:00");
        ponto("012345678901", m_seg, "17:00");
        ponto("12345678901", ter, "07:58", "D");
        ponto("12345678901", ter, "08:00");
        ponto("12345678901", qua, "00:03"); // still Tuesday's
        ponto("99999999999", ter, "09:00"); // someone else
        m_banco.exec(QStringLiteral("insert into repdiafalta (codrepfuncionario, data, falta) values (%1, '%2', true)")
                         .arg(ana).arg(qui.toString(Qt::ISODate)));

        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        naoExibirDesconsiderados(true);
        QVERIFY(m.RecalcularPontos(ana, m_seg, m_dom));
        QCOMPARE(registros(ana), 7);
        QCOMPARE(pontos(ana, m_seg), QString("08:00/O 12:00/O 13:00/O 17:00/O"));
        QCOMPARE(pontos(ana, ter), QString("08:00/O 00:03/O"));
        QCOMPARE(m_banco.scalar("select string_agg(dia, ',' order by data) from repgerenciamentodeponto "
                                "where codrepfuncionario = " + QString::number(ana)).toString(),
                 QString("seg,ter,qua,qui,sex,sab,dom"));
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(naoenviarfaltabancohoras::text, ',' order by data) "
                                               "from repgerenciamentodeponto where codrepfuncionario = %1").arg(ana)).toString(),
                 QString("false,false,false,true,false,false,false"));

        // The time sheet's loader sees the same punches for the day.
        m.CriarDM();
        DataSet *q = m.Consulta("QPontosCadastrados");
        m.CarregarPontos(ter, "23:59", q, ana);
        q->open();
        QStringList horas;
        for (q->first(); !q->eof(); q->next())
            horas << q->value("horamarcacao").toString();
        QCOMPARE(horas, QStringList({"08:00", "00:03"}));

        // With disregarded punches shown, the "D" punch takes its slot.
        naoExibirDesconsiderados(false);
        QVERIFY(m.RecalcularPontos(ana, ter, ter));
        QCOMPARE(pontos(ana, ter), QString("07:58/D 08:00/O 00:03/O"));
        QCOMPARE(pontos(ana, m_seg), QString("08:00/O 12:00/O 13:00/O 17:00/O"));
        QCOMPARE(registros(ana), 7);
        naoExibirDesconsiderados(true);
        QVERIFY(prompts.alertas.isEmpty());
    }

    // An employee without a PIS owns the punches recorded under its code, never those whose
    // PIS is empty too.
    void semPis()
    {
        const int beto = funcionario("BETO", "000000000000", m_comercial);
        ponto("", m_seg, "08:00", "O", beto);
        ponto("", m_seg, "09:00");
        ponto("000000000000", m_seg, "10:00");
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        QVERIFY(m.RecalcularPontos(beto, m_seg, m_seg));
        QCOMPARE(pontos(beto, m_seg), QString("08:00/O"));
    }

    // Rotation: a work day of the rotation takes its schedule's boundary (04:00, night entry);
    // a day off keeps the boundary in force.
    void rotacao()
    {
        const int caio = funcionario("CAIO", "22222222222", m_comercial);
        const QDate sex = m_seg.addDays(4), sab = m_seg.addDays(5);
        m_banco.exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                                    "values (%1, %2, '%3', false), (%1, %2, '%4', true)")
                         .arg(caio).arg(m_noturno).arg(sex.toString(Qt::ISODate), sab.toString(Qt::ISODate)));
        ponto("22222222222", sex, "03:00"); // before Friday's window
        ponto("22222222222", sex, "22:00");
        ponto("22222222222", sab, "04:00");
        ponto("22222222222", sab, "10:00");
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        QVERIFY(m.RecalcularPontos(caio, sex, sab));
        QCOMPARE(pontos(caio, sex), QString("22:00/O 04:00/O"));
        // Saturday, a day off naming the night schedule: the boundary in force (23:59), the rest
        // of the window from the night schedule (its next boundary 04:00: from 04:05).
        QCOMPARE(pontos(caio, sab), QString("10:00/O"));
        QCOMPARE(m_banco.scalar(QStringLiteral("select trabalha from repgerenciamentodeponto where codrepfuncionario = %1 "
                                               "and data = '%2'").arg(caio).arg(sab.toString(Qt::ISODate))).toBool(),
                 false);
    }

    // No schedule on the first day, or a boundary that is no time: the old records stay.
    void falhaMantemRegistros()
    {
        const int duda = funcionario("DUDA", "33333333333", 0);
        m_banco.exec(QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia) values (%1, '%2', 'seg')")
                         .arg(duda).arg(m_seg.toString(Qt::ISODate)));
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        QVERIFY(!m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(prompts.textos(), QStringList{"Funcionário(a) DUDA Sem Horário Vinculado!"});
        QCOMPARE(registros(duda), 1);

        const int quebrado = horario("QUEBRADO", "08:00", "17:00", "23:59");
        m_banco.exec(QStringLiteral("update repfuncionario set codrephorario = %1 where codrepfuncionario = %2").arg(quebrado).arg(duda));
        QVERIFY(m.RecalcularPontos(duda, m_seg, m_dom));
        const QString antes = m_banco.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',') from "
                                                            "repgerenciamentodeponto where codrepfuncionario = %1").arg(duda)).toString();
        m_banco.exec(QStringLiteral("update rephorario set quintahorabasedia = '25:00' where codrephorario = %1").arg(quebrado));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',') from "
                                               "repgerenciamentodeponto where codrepfuncionario = %1").arg(duda)).toString(),
                 antes);

        // A day whose own boundary is missing gets no record and is reported.
        m_banco.exec(QStringLiteral("update rephorario set quintahorabasedia = null where codrephorario = %1").arg(quebrado));
        prompts.limpar();
        QVERIFY(m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(registros(duda), 6);
        QVERIFY2(prompts.ultimo().contains("quinta sem Hora de Fechamento Cadastrada!"), qPrintable(prompts.ultimo()));
    }

    // OrganizarPontos: the question, and the grid of an employee without position or department.
    void organizar()
    {
        const int eva = funcionario("EVA", "44444444444", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        PromptRecorder prompts;
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, QString(), true)); // empty: rebuilt, no question
        QVERIFY(prompts.alertas.isEmpty());
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 7);
        const QString ids = m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString();

        prompts.respostas = {false};
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, QString(), true));
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos?"});
        QCOMPARE(m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString(), ids);

        prompts.limpar();
        QVERIFY(m.OrganizarPontos(m_seg, m_dom, eva, "Relatorio", false));
        QVERIFY(prompts.alertas.isEmpty());
        QVERIFY(m_banco.scalar("select max(codrepgerenciamentodeponto) from repgerenciamentodeponto").toString() != ids);
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 7);

        QVERIFY(!m.OrganizarPontos(m_seg, m_dom, 0, QString(), true));
        QCOMPARE(prompts.ultimo(), QString("Todas as Informações são necessárias!"));
        m.Inicializar();
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 0);
    }

    // The rebuild computes each day; a grid row recomputed after a justification reads the raw
    // slots, not the justification the grid shows; totals go on the period's last day.
    void gradeETotais()
    {
        const int gabi = funcionario("GABI", "66666666666", m_comercial);
        const QDate ter = m_seg.addDays(1), qua = m_seg.addDays(2);
        for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
            ponto("66666666666", m_seg, h);
        ponto("66666666666", ter, "08:00");
        ponto("66666666666", ter, "12:00");
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        m.Configuracao(); // the settings row
        m_banco.exec("update repconfiguracao set gerenciarextrasefaltas = true, exibirjustificativapontolista = true");
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Relatorio", false));
        const auto valor = [&](const QDate &d, const char *col) {
            return m_banco.scalar(QStringLiteral("select %1 from repgerenciamentodeponto where codrepfuncionario = %2 "
                                                 "and data = '%3'").arg(col).arg(gabi).arg(d.toString(Qt::ISODate))).toString();
        };
        QCOMPARE(valor(m_seg, "normal"), QString("08:00"));
        QCOMPARE(valor(ter, "faltas"), QString("04:00"));
        QCOMPARE(valor(qua, "faltas"), QString("08:00"));

        m_banco.exec("insert into repjustificativas (descricao) values ('Atestado')");
        m_banco.exec(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, "
                                    "periodofinal, abonardiatodo) values (%1, (select max(codrepjustificativas) from "
                                    "repjustificativas), '%2', '%2', true)").arg(gabi).arg(ter.toString(Qt::ISODate)));
        m_banco.exec(QStringLiteral("update repgerenciamentodeponto set abonar = true, justificativaabono = 'Atestado' where codrepfuncionario = %1 and data = '%2'")
                         .arg(gabi).arg(ter.toString(Qt::ISODate)));
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Janela", false));
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        QVERIFY(g->locate("data", ter));
        QCOMPARE(g->value("exibirponto1").toString(), QString("Atestado"));
        m.AtualizarFaltasExtras(ter, gabi, m_comercial);
        QCOMPARE(valor(ter, "faltas"), QString("00:00"));
        QCOMPARE(valor(ter, "justificativaabono"), QString("Atestado"));
        QCOMPARE(valor(ter, "ponto1"), QString("08:00"));

        TTotaisPonto mostrados;
        m.MostrarTotais = [&](const TTotaisPonto &t) { mostrados = t; };
        const std::optional<TTotaisPonto> t = m.SomarFaltasExtras(m_seg, qua, gabi);
        QVERIFY(t.has_value());
        QCOMPARE(t->totalfalta, QString("08:00"));
        QCOMPARE(t->total, QString("-08:00"));
        QCOMPARE(mostrados.total, QString("-08:00"));
        QCOMPARE(valor(qua, "totalfalta"), QString("08:00"));
        QCOMPARE(valor(ter, "totalfalta"), QString());

        // The grid's colours: Wednesday's absence orange on the light grey of its row.
        QVERIFY(m.OrganizarPontos(m_seg, qua, gabi, "Janela", false));
        DataSource fonte(nullptr, g);
        QTableView grade;
        grade.setModel(fonte.model());
        grade.setItemDelegate(new TDelegateCorPonto(&grade));
        grade.resize(900, 200);
        grade.show();
        QVERIFY(g->locate("data", qua));
        const QModelIndex celula = fonte.model()->index(g->recNo() - 1, g->fieldIndex("faltas"));
        grade.scrollTo(celula);
        const QImage imagem = grade.viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("PRX_CAPTURA"))
            imagem.save(qEnvironmentVariable("PRX_CAPTURA"));
        const QRect r = grade.visualRect(celula);
        QCOMPARE(imagem.pixelColor(r.topLeft() + QPoint(2, 2)), QColor(242, 242, 242));
        bool laranja = false;
        for (int x = r.left(); x <= r.right() && !laranja; ++x)
            for (int y = r.top(); y <= r.bottom() && !laranja; ++y) {
                const QColor c = imagem.pixelColor(x, y);
                laranja = c.red() > 200 && c.green() > 80 && c.green() < 150 && c.blue() < 60;
            }
        QVERIFY(laranja);
    }

    // Two workstations rebuilding the same new period at once leave one record per day: both
    // are held at the table until each waits, then let go together.
    void concorrencia()
    {
        const int fabi = funcionario("FABI", "55555555555", m_comercial);
        for (int d = 0; d < 7; ++d)
            ponto("55555555555", m_seg.addDays(d), "08:00");
        m_banco.exec("begin");
        m_banco.exec("lock table repgerenciamentodeponto in share mode");
        const auto trabalhar = [&](const QString &nome) {
            {
                QSqlDatabase db = m_banco.banco().abrirOutraConexao(nome);
                TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, db);
                m.RecalcularPontos(fabi, m_seg, m_dom);
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread a(trabalhar, QStringLiteral("estacaoA")), b(trabalhar, QStringLiteral("estacaoB"));
        while (m_banco.scalar("select count(*) from pg_locks where not granted").toInt() < 2)
            std::this_thread::yield();
        m_banco.exec("commit");
        a.join();
        b.join();
        QCOMPARE(registros(fabi), 7);
    }
};

QTEST_MAIN(TstGerenciamentoPonto)
#include "tst_gerenciamentoponto.moc"
