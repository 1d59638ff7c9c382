#include "common/prompts.h"
#include "common/testdb.h"
#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/dados/dataset.h"
#include "pontofixture.h"
#include "esquemateste.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// The rebuild of a period of day records on the program's schema, without a window: which
// days get a record, which punches each one holds, what stops a rebuild, and that two
// workstations rebuilding the same period leave one set of records.
class TstRegistrosPonto : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_banco;
    PontoFixture f;
    int m_comercial = 0, m_noturno = 0;
    const QDate m_seg{2026, 3, 9}, m_dom{2026, 3, 15};

    // n employees without PIS on the commercial schedule, named "<prefixo> 001" on, in code order.
    QVector<int> lote(const QString &prefixo, int n)
    {
        QVector<int> codigos;
        for (const QString &c : LinhasTeste(m_banco->db(),
                                             QStringLiteral("insert into repfuncionario (nome, pis, codrephorario, dataadmissao) "
                                                            "select '%1 ' || lpad(g::text, 3, '0'), '', %2, '2020-01-01' "
                                                            "from generate_series(1, %3) g returning codrepfuncionario")
                                                 .arg(prefixo)
                                                 .arg(m_comercial)
                                                 .arg(n)))
            codigos << c.toInt();
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }

    // A station rebuilding a list by groups on a connection of its own, in a thread: its
    // connection's server pid is known once it is open, and fim once it is done.
    struct Estacao
    {
        std::atomic<int> pid{0};
        std::atomic<bool> fim{false};
        QStringList falhas; // read after juntar()
        std::thread thread;
        void juntar() { thread.join(); }
        ~Estacao()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    void iniciar(Estacao &e, const QString &nome, const QVector<int> &codigos)
    {
        e.thread = std::thread([this, &e, nome, codigos] {
            {
                const QSqlDatabase db = m_banco->abrirOutraConexao(nome);
                e.pid = EscalarTeste(db, "select pg_backend_pid()").toInt();
                TRegistrosPonto r(db);
                r.RecalcularFuncionarios(codigos, m_seg, m_seg, [&](const TRegistrosPonto::TFalhaRecalculo &f) {
                    e.falhas << f.Texto();
                });
            }
            QSqlDatabase::removeDatabase(nome);
            e.fim = true;
        });
    }
    // A step of the rebuild's progress as the tests record it: "done/total text".
    static QString passo(const TPassoProgresso &p)
    {
        return QStringLiteral("%1/%2 %3").arg(p.Feito).arg(p.Total).arg(p.Texto).trimmed();
    }
    // The step of c employees computed and g written of total.
    static QString passo(qsizetype c, qsizetype g, qsizetype total)
    {
        return passo({g, total, QStringLiteral("Pontos dos funcionários: %1 de %2 calculados, %3 gravados").arg(c).arg(total).arg(g)});
    }

    // Waits, asking the server again and again, until pronto answers true.
    template <class F>
    static void aguardar(F pronto)
    {
        while (!pronto())
            std::this_thread::yield();
    }
    // A session of this database other than excluido waiting for an advisory lock of class
    // classe (the first key of the two-key form; 0 for the one-key form, whose key is chave);
    // 0 when none waits.
    int esperandoTrava(int classe, int chave = -1, int excluido = 0)
    {
        return f.scalar(QStringLiteral("select pid from pg_locks where locktype = 'advisory' and not granted "
                                       "and database = (select oid from pg_database where datname = current_database()) "
                                       "and classid = %1 and (%2 < 0 or objid = %2) and pid <> %3 limit 1")
                            .arg(classe)
                            .arg(chave)
                            .arg(excluido))
            .toInt();
    }
    // How many blocks of the error log hold texto.
    static int noLog(const QString &texto)
    {
        QFile log(ArquivoLogErro());
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(log.readAll()).count(texto);
    }

    // Each day's punches of the employee in a table of day rows, "|" between days.
    QString pontosDosDias(const QString &tabela, int cod, const QDate &de, const QDate &ate)
    {
        QStringList r;
        for (QDate d = de; d <= ate; d = d.addDays(1))
            r << f.scalar(QStringLiteral("select concat_ws(' ', ponto1, ponto2, ponto3, ponto4, ponto5, ponto6, ponto7, "
                                         "ponto8, ponto9, ponto10) from %1 where codrepfuncionario = %2 and data = '%3'")
                              .arg(tabela)
                              .arg(cod)
                              .arg(d.toString(Qt::ISODate)))
                     .toString();
        return r.join(u'|');
    }

    // The time sheet of the employee's period, as its window runs it.
    bool apurar(int cod, const QDate &de, const QDate &ate)
    {
        TREP_Relatorio apuracao(m_banco->db());
        TPedidoEspelho pedido;
        pedido.dtpInicial = de;
        pedido.dtpFinal = ate;
        pedido.IgnorarDadosSalvos = true;
        pedido.tipo = QStringLiteral("Relatorio");
        pedido.escolha.lista = {cod};
        pedido.escolha.marcados = {cod};
        return apuracao.GerarEspelho(pedido);
    }

    // The schedules of umDiaPorPonto, each made once: Monday to Friday (12x36 and 24x48 every
    // day, for their rotations) with the times and boundary named, the other days 23:59.
    QHash<QString, int> m_horariosJornada;
    int horarioTeste(const QString &nome)
    {
        if (const auto it = m_horariosJornada.constFind(nome); it != m_horariosJornada.cend())
            return *it;
        const QStringList noite{"22:00", "02:00", "03:00", "06:00"}, comercial{"08:00", "12:00", "13:00", "17:00"};
        const QHash<QString, QPair<QStringList, QString>> horarios{
            {"noite", {noite, "12:00"}},         {"noite21", {noite, "21:00"}},     {"madrugada", {{"00:30", "04:30", "05:30", "08:30"}, "23:00"}},
            {"comercial", {comercial, "23:59"}}, {"fecha18", {comercial, "18:00"}}, {"12x36", {{"19:00", "07:00"}, "12:00"}},
            {"sexta23", {comercial, "23:59"}},   {"sabadonoite", {comercial, "23:59"}},
            {"tarde", {{"17:00", "21:00", "22:00", "01:00"}, "23:59"}},  {"24x48", {{"07:00", "07:00"}, "06:00"}},
            {"noite21folga", {noite, "21:00"}},  {"noite7", {{"22:00", "07:00"}, "12:00"}},
            {"cedo", {{"06:00", "14:00"}, "23:59"}}, {"semfechamento", {comercial, "23:59"}}};
        const QStringList dias{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
        QStringList cols{"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        QStringList vals{"'" + nome.toUpper() + "'", "'22:00'", "'05:00'", "'52:30'"};
        for (int d = 0; d < dias.size(); ++d) {
            QStringList tempos = horarios[nome].first;
            QString base = horarios[nome].second;
            bool trabalha = nome == u"12x36" || nome == u"24x48" || (d >= 1 && d <= 5);
            if (nome == u"noite21" && d == 6)
                tempos = {"10:00", "14:00"}, base = "23:59", trabalha = true;
            if (nome == u"sabadonoite" && d == 6)
                tempos = {"22:00", "06:00"}, base = "12:00", trabalha = true;
            if (nome == u"sexta23" && d == 5)
                base = "23:00";
            cols << dias[d] << dias[d] + "horabasedia";
            // A working Wednesday whose "Fechamento" was cleared: stored as null.
            const bool semBase = nome == u"semfechamento" && d == 3;
            vals << (trabalha ? "true" : "false") << (semBase ? QStringLiteral("null") : "'" + (trabalha ? base : QStringLiteral("23:59")) + "'");
            if (!trabalha)
                continue;
            for (int i = 0; i < tempos.size(); ++i)
                cols << dias[d] + (i % 2 ? "sai" : "ent") + QString::number(i / 2 + 1), vals << "'" + tempos[i] + "'";
            cols << dias[d] + "chcan", vals << "'08:00'";
        }
        f.exec("insert into rephorario (" + cols.join(',') + ") values (" + vals.join(',') + ")");
        return m_horariosJornada[nome] = f.scalar("select max(codrephorario) from rephorario").toInt();
    }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_banco = NovoBancoComEsquema();
        QVERIFY(m_banco);
        f.db = m_banco->db();
        m_comercial = f.horario("COMERCIAL", "08:00", "17:00", "23:59");
        m_noturno = f.horario("NOTURNO", "22:00", "04:00", "04:00", true);
        f.exec("insert into repparametros (descricao) values ('PADRÃO')");
    }
    void init() { PRX_REQUIRE_DB(); }

    void rebuildFacts()
    {
        const int ana = f.funcionario("ANA", "12345678901", m_comercial);
        f.exec(QStringLiteral("update repfuncionario set codrepparametros = (select max(codrepparametros) from repparametros) where codrepfuncionario = %1").arg(ana));
        const QDate ter = m_seg.addDays(1), qua = m_seg.addDays(2), qui = m_seg.addDays(3);
        // The PIS stored with a leading zero; the same minute twice, the disregarded one first.
        f.ponto("012345678901", m_seg, "08:00");
        f.ponto("012345678901", m_seg, "12:00", "D");
        f.ponto("012345678901", m_seg, "12:00");
        f.ponto("012345678901", m_seg, "13:00");
        f.ponto("012345678901", m_seg, "17:00");
        f.ponto("12345678901", ter, "07:58", "D");
        f.ponto("12345678901", ter, "08:00");
        f.ponto("12345678901", qua, "00:03"); // still Tuesday's
        f.ponto("99999999999", ter, "09:00"); // someone else
        f.exec(QStringLiteral("insert into repdiafalta (codrepfuncionario, data, falta) values (%1, '%2', true)")
                         .arg(ana).arg(qui.toString(Qt::ISODate)));

        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        f.naoExibirDesconsiderados(true);
        QVERIFY(m.RecalcularPontos(ana, m_seg, m_dom));
        QCOMPARE(f.registros(ana), 7);
        QCOMPARE(f.pontos(ana, m_seg), QString("08:00/O 12:00/O 13:00/O 17:00/O"));
        QCOMPARE(f.pontos(ana, ter), QString("08:00/O 00:03/O"));
        QCOMPARE(f.scalar("select string_agg(dia, ',' order by data) from repgerenciamentodeponto "
                                "where codrepfuncionario = " + QString::number(ana)).toString(),
                 QString("seg,ter,qua,qui,sex,sab,dom"));
        QCOMPARE(f.scalar(QStringLiteral("select string_agg(naoenviarfaltabancohoras::text, ',' order by data) "
                                               "from repgerenciamentodeponto where codrepfuncionario = %1").arg(ana)).toString(),
                 QString("false,false,false,true,false,false,false"));

        // The time sheet's loader sees the same punches for the day.
        DataSet consulta(nullptr, m_banco->db());
        consulta.setSql(TRegistrosPonto::SqlPontosCadastrados());
        DataSet *q = &consulta;
        m.CarregarPontos(ter, "23:59", q, ana);
        q->open();
        QStringList horas;
        for (q->first(); !q->eof(); q->next())
            horas << q->value("horamarcacao").toString();
        QCOMPARE(horas, QStringList({"08:00", "00:03"}));

        // With disregarded punches shown, the "D" punch takes its slot.
        f.naoExibirDesconsiderados(false);
        QVERIFY(m.RecalcularPontos(ana, ter, ter));
        QCOMPARE(f.pontos(ana, ter), QString("07:58/D 08:00/O 00:03/O"));
        QCOMPARE(f.pontos(ana, m_seg), QString("08:00/O 12:00/O 13:00/O 17:00/O"));
        QCOMPARE(f.registros(ana), 7);
        f.naoExibirDesconsiderados(true);
        QVERIFY(prompts.alertas.isEmpty());
    }

    // An employee without a PIS owns the punches recorded under its code, never those whose
    // PIS is empty too.
    void semPis()
    {
        const int beto = f.funcionario("BETO", "000000000000", m_comercial);
        f.ponto("", m_seg, "08:00", "O", beto);
        f.ponto("", m_seg, "09:00");
        f.ponto("000000000000", m_seg, "10:00");
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(beto, m_seg, m_seg));
        QCOMPARE(f.pontos(beto, m_seg), QString("08:00/O"));
    }

    // A punch linked to an employee is his whatever identifier its clock wrote: a 671 clock
    // writes the CPF of an employee registered with a PIS.
    void pontoDoCodigo()
    {
        const int ivo = f.funcionario("IVO", "12312312399", m_comercial);
        f.ponto("39053344705", m_seg, "08:00", "O", ivo);
        f.ponto("12312312399", m_seg, "12:00");
        f.ponto("39053344705", m_seg, "13:00");
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(ivo, m_seg, m_seg));
        QCOMPARE(f.pontos(ivo, m_seg), QString("08:00/O 12:00/O"));
    }

    // The schedule and the parameter set in force on a date as the day records take them
    // (VigenteEm over LerVigencias) and as statements read them (horario_vigente,
    // parametros_vigentes, banco_de_horas_no_dia): one rule, the same answer on every day.
    void vigenciaNoBanco()
    {
        const int h1 = f.horario("VIG 1", "08:00", "12:00", "23:59"), h2 = f.horario("VIG 2", "08:00", "12:00", "23:59"),
                  h3 = f.horario("VIG 3", "08:00", "12:00", "23:59"), proprio = f.horario("VIG PROPRIO", "08:00", "12:00", "23:59");
        f.exec("insert into repparametros (descricao, bancohoras_utilizabancodehoras) values ('COM BANCO', true), "
               "('SEM BANCO', false), ('PROPRIO', true)");
        const int com = f.scalar("select codrepparametros from repparametros where descricao = 'COM BANCO'").toInt();
        const int sem = com + 1, parametroProprio = com + 2;
        const int vera = f.funcionario("VERA", "12312312388", proprio);
        f.exec(QStringLiteral("update repfuncionario set codrepparametros = %1 where codrepfuncionario = %2").arg(parametroProprio).arg(vera));
        f.exec(QStringLiteral("delete from repfuncionariohorariovigencia where codrepfuncionario = %1").arg(vera));
        // Overlapping periods, an empty schedule or set, an open period, and two starting the
        // same day (the last registered wins).
        f.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
                              "datainicio, datafim) values (%1, %2, %5, '2026-01-01', '2026-02-28'), "
                              "(%1, %3, %6, '2026-02-01', '2026-02-20'), (%1, null, %6, '2026-02-21', '2026-02-28'), "
                              "(%1, %4, null, '2026-03-01', null), (%1, %3, %5, '2026-03-10', '2026-03-10'), "
                              "(%1, %4, %6, '2026-03-10', '2026-03-10'), (%1, null, null, '2026-03-15', '2026-03-16')")
                   .arg(vera).arg(h1).arg(h2).arg(h3).arg(com).arg(sem));
        const QDate de(2025, 12, 25), ate(2026, 3, 20);
        const QVector<TVigencia> vigencias = LerVigencias(m_banco->db(), vera, de, ate);
        const QHash<int, bool> banco{{com, true}, {sem, false}, {parametroProprio, true}};
        const auto texto = [](const QDate &d, int horario, int parametros, bool comBanco) {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(d.toString(Qt::ISODate))
                .arg(horario)
                .arg(parametros)
                .arg(comBanco ? QStringLiteral("com banco") : QStringLiteral("sem banco"));
        };
        QStringList programa;
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            const int p = VigenteEm(vigencias, d, parametroProprio, TCampoVigencia::Parametros);
            programa << texto(d, VigenteEm(vigencias, d, proprio, TCampoVigencia::Horario), p, banco.value(p));
        }
        QStringList esquema;
        QSqlQuery q = ExecutarConsulta(m_banco->db(),
                                       "select d::date, horario_vigente(?, d::date), parametros_vigentes(?, d::date), "
                                       "banco_de_horas_no_dia(?, d::date) from generate_series(cast(? as date), "
                                       "cast(? as date), interval '1 day') d order by 1",
                                       {vera, vera, vera, de, ate});
        while (q.next())
            esquema << texto(q.value(0).toDate(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toBool());
        QCOMPARE(esquema, programa);
        // The cases the periods hold, as the program reads them.
        QVERIFY(programa.contains(texto(QDate(2025, 12, 31), proprio, parametroProprio, true)));
        QVERIFY(programa.contains(texto(QDate(2026, 2, 10), h2, sem, false)));
        QVERIFY(programa.contains(texto(QDate(2026, 2, 25), proprio, sem, false)));
        QVERIFY(programa.contains(texto(QDate(2026, 3, 5), h3, parametroProprio, true)));
        QVERIFY(programa.contains(texto(QDate(2026, 3, 10), h3, sem, false)));
        QVERIFY(programa.contains(texto(QDate(2026, 3, 15), proprio, parametroProprio, true)));
    }

    // A PIS registered with a Unicode blank (a no-break space after it): the day record holds
    // the clock's punch, as the time sheet's loader finds it.
    void pisComBrancoUnicode()
    {
        const int hugo = f.funcionario("HUGO", QStringLiteral("12345678902\u00a0"), m_comercial);
        f.ponto("012345678902", m_seg, "08:00");
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(hugo, m_seg, m_seg));
        QCOMPARE(f.pontos(hugo, m_seg), QString("08:00/O"));
        DataSet dia(nullptr, m_banco->db());
        dia.setSql(TRegistrosPonto::SqlPontosCadastrados());
        m.CarregarPontos(m_seg, "23:59", &dia, hugo);
        dia.open();
        QCOMPARE(dia.recordCount(), 1);
    }

    // A day's punches are found through the indexes on (pis, date) and (code, date), by the
    // stored form of the employee's PIS and by his code, among a company's punches of those days.
    void consultaPeloIndice_data()
    {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("indice");
        QTest::newRow("registrado com onze dígitos") << "44444444444" << "idx_repafdregistro3_pis_data";
        QTest::newRow("com máscara") << "4444444444-5" << "idx_repafdregistro3_pis_data";
        QTest::newRow("sem PIS") << "" << "idx_repafdregistro3_func_data";
    }
    void consultaPeloIndice()
    {
        QFETCH(QString, pis);
        QFETCH(QString, indice);
        const int gil = f.funcionario("GIL", pis, m_comercial);
        f.ponto(pis, m_seg, "08:00", "O", gil);
        f.exec(QStringLiteral("insert into repafdregistro3 (pis, datamarcacao, horamarcacao) select "
                              "'9' || lpad(g::text, 11, '0'), date '%1' + (g % 3) - 1, '08:00' "
                              "from generate_series(1, 20000) g")
                   .arg(m_seg.toString(Qt::ISODate)));
        f.exec("analyze repafdregistro3");
        const auto semOutros = qScopeGuard([this] { f.exec("delete from repafdregistro3 where pis like '9%'"); });
        TRegistrosPonto m(m_banco->db());
        // Inside one transaction, with sequential reads ruled out, the index the query went
        // through counts its scans.
        f.exec("begin");
        f.exec("set local enable_seqscan = off");
        DataSet dia(nullptr, m_banco->db());
        dia.setSql(TRegistrosPonto::SqlPontosCadastrados());
        m.CarregarPontos(m_seg, "23:59", &dia, gil);
        dia.open();
        const int lidas = dia.recordCount();
        const int varreduras = f.scalar("select pg_stat_get_xact_numscans(to_regclass('" + indice + "'))").toInt();
        f.exec("rollback");
        QCOMPARE(lidas, 1);
        QVERIFY(varreduras > 0);
    }

    // One rebuilder rebuilding again after the schedule, the settings or its connection changed:
    // what it read before never stands in for what is stored now.
    void leituraAtual()
    {
        const int horario = f.horario("MUTAVEL", "08:00", "17:00", "23:59");
        const int gil = f.funcionario("GIL MUTAVEL", "12121212121", horario);
        f.ponto("12121212121", m_seg, "08:00");
        f.ponto("12121212121", m_seg, "12:00");
        const auto faltas = [&] {
            return f.scalar(QStringLiteral("select coalesce(faltas, '-') from repgerenciamentodeponto "
                                           "where codrepfuncionario = %1 and data = '%2'")
                                .arg(gil)
                                .arg(m_seg.toString(Qt::ISODate)))
                .toString();
        };
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(gil, m_seg, m_seg)); // the settings row exists from here on
        f.exec("update repconfiguracao set gerenciarextrasefaltas = true");
        QVERIFY(m.RecalcularPontos(gil, m_seg, m_seg));
        QCOMPARE(faltas(), QString("04:00"));
        f.exec(QStringLiteral("update rephorario set segundachcan = '06:00' where codrephorario = %1").arg(horario));
        QVERIFY(m.RecalcularPontos(gil, m_seg, m_seg));
        QCOMPARE(faltas(), QString("02:00"));
        f.exec("update repconfiguracao set gerenciarextrasefaltas = false");
        QVERIFY(m.RecalcularPontos(gil, m_seg, m_seg));
        QCOMPARE(faltas(), QString("00:00"));
        QSqlDatabase db = m_banco->db();
        db.close();
        QVERIFY(db.open());
        f.exec("update repconfiguracao set gerenciarextrasefaltas = true");
        QVERIFY(m.RecalcularPontos(gil, m_seg, m_seg));
        QCOMPARE(faltas(), QString("02:00"));
        f.exec("update repconfiguracao set gerenciarextrasefaltas = false");
    }

    // Rotation: a work day of the rotation works its schedule's night; a day off keeps the
    // schedule in force.
    void rotacao()
    {
        const int caio = f.funcionario("CAIO", "22222222222", m_comercial);
        const QDate qui = m_seg.addDays(3), sex = m_seg.addDays(4), sab = m_seg.addDays(5);
        f.exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                                    "values (%1, %2, '%3', false), (%1, %2, '%4', true)")
                         .arg(caio).arg(m_noturno).arg(sex.toString(Qt::ISODate), sab.toString(Qt::ISODate)));
        f.ponto("22222222222", qui, "08:00");
        f.ponto("22222222222", sex, "03:00"); // Thursday's late exit, before Friday's night
        f.ponto("22222222222", sex, "22:00");
        f.ponto("22222222222", sab, "04:00");
        f.ponto("22222222222", sab, "10:00");
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(caio, qui, sab));
        QCOMPARE(f.pontos(caio, qui), QString("08:00/O 03:00/O"));
        QCOMPARE(f.pontos(caio, sex), QString("22:00/O 04:00/O"));
        // Saturday, a day off naming the night schedule: its 10:00, after a rest, is its own.
        QCOMPARE(f.pontos(caio, sab), QString("10:00/O"));
        QCOMPARE(f.scalar(QStringLiteral("select trabalha from repgerenciamentodeponto where codrepfuncionario = %1 "
                                               "and data = '%2'").arg(caio).arg(sab.toString(Qt::ISODate))).toBool(),
                 false);
    }

    // A punch belongs to one day: never to two, never to none, and to the day whose journey it
    // is, alike in the day records of a period, of each day rebuilt alone (each the first day of
    // its period), the grid's punch list of the day and the time sheet. The schedules work
    // Monday to Friday, their days off with the usual boundary: "noite" 22:00-02:00 03:00-06:00,
    // boundary 12:00 ("noite21": boundary 21:00 and Saturday 10:00-14:00); "madrugada"
    // 00:30-04:30 05:30-08:30, boundary 23:00; "comercial" 08:00-12:00 13:00-17:00, boundary
    // 23:59 ("fecha18": boundary 18:00); "12x36": 19:00-07:00, boundary 12:00, on the rotation's
    // Monday, Wednesday, Friday and Sunday, the other days off under "comercial". "a>b": b from
    // Wednesday on.
    void umDiaPorPonto_data()
    {
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("pontos"); // "d hh:mm", d from Monday
        QTest::addColumn<int>("feriado");   // d of a holiday, -1 for none
        QTest::addColumn<QString>("esperado"); // "d=punches" of the days that hold any, ";" between
        const QString noiteSeg = QStringLiteral("0 22:00,1 02:00,1 03:00,1 06:00");
        const QString comercialQua = QStringLiteral(",2 08:00,2 12:00,2 13:00,2 17:00");
        const QString noite = QStringLiteral("22:00 02:00 03:00 06:00"), comercial = QStringLiteral("08:00 12:00 13:00 17:00");
        QTest::newRow("night before a day off") << "noite" << "4 22:00,5 02:00,5 03:00,5 06:00" << -1 << "4=" + noite;
        QTest::newRow("night before a holiday") << "noite" << "3 22:00,4 02:00,4 03:00,4 06:00" << 4 << "3=" + noite;
        QTest::newRow("night before a working day") << "noite" << "2 22:00,3 02:00,3 03:00,3 06:00" << -1 << "2=" + noite;
        QTest::newRow("two consecutive nights") << "noite" << noiteSeg + ",1 22:00,2 02:00,2 03:00,2 06:00" << -1
                                                << "0=" + noite + ";1=" + noite;
        QTest::newRow("holiday between nights") << "noite" << noiteSeg + ",2 22:00,3 02:00,3 03:00,3 06:00" << 1
                                                << "0=" + noite + ";2=" + noite;
        QTest::newRow("night worker's Saturday until the boundary")
            << "noite" << "4 22:00,5 02:01,5 03:02,5 06:03,5 08:00,5 12:00" << -1 << "4=22:00 02:01 03:02 06:03 08:00 12:00";
        QTest::newRow("dawn after a day off and after a dawn")
            << "madrugada" << "-1 23:50,0 04:30,0 05:30,0 08:31,0 23:52,1 04:30,1 05:30,1 08:30,1 23:59,2 00:28" << -1
            << "0=23:50 04:30 05:30 08:31;1=23:52 04:30 05:30 08:30;2=23:59 00:28";
        QTest::newRow("first office day after nights") << "noite>comercial" << noiteSeg + comercialQua << -1
                                                       << "0=" + noite + ";2=" + comercial;
        QTest::newRow("Saturday's own journey after a night not worked") << "noite21" << "5 10:00,5 14:03" << -1
                                                                         << "5=10:00 14:03";
        QTest::newRow("18:00 to 00:04, then an office day") << "comercial" << "1 18:00,2 00:04" + comercialQua << -1
                                                            << "1=18:00 00:04;2=" + comercial;
        QTest::newRow("boundary 18:00, then 23:59") << "fecha18>comercial" << "1 08:00,1 17:00,1 19:30" + comercialQua
                                                    << -1 << "1=08:00 17:00 19:30;2=" + comercial;
        // Two periods from the same Wednesday: the one registered last is in force, for the day
        // records and the time sheet alike.
        QTest::newRow("two periods from one day") << "noite>noite+comercial" << noiteSeg + comercialQua << -1
                                                  << "0=" + noite + ";2=" + comercial;
        QTest::newRow("12x36") << "12x36" << "0 19:00,1 07:02,2 19:00,3 07:00,4 18:55,5 07:10" << -1
                               << "0=19:00 07:02;2=19:00 07:00;4=18:55 07:10";
        // The day of a punch follows the journeys, scheduled and punched.
        QString semana, cinco;
        for (int d = 0; d < 5; ++d) {
            for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                semana += QStringLiteral("%1%2 %3").arg(semana.isEmpty() ? "" : ",").arg(d).arg(QLatin1String(h));
            cinco += QStringLiteral("%1%2=%3").arg(d ? ";" : "").arg(d).arg(comercial);
        }
        QTest::newRow("boundary 23:00 on Friday: Thursday keeps its morning") << "sexta23" << semana << -1 << cinco;
        QTest::newRow("Saturday night: Friday keeps its morning") << "sabadonoite" << semana + ",5 22:00,6 06:00" << -1
                                                                  << cinco + ";5=22:00 06:00";
        QTest::newRow("Saturday night, Thursday a holiday") << "sabadonoite" << semana + ",5 22:00,6 06:00" << 3
                                                            << cinco + ";5=22:00 06:00";
        QTest::newRow("an office exit at 01:30 closes its day")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 01:30,1 08:00,1 12:00,1 13:00,1 17:00" << -1
            << "0=08:00 12:00 13:00 01:30;1=" + comercial;
        QTest::newRow("a Friday exit at Saturday 01:30") << "comercial" << "4 08:00,4 12:00,4 13:00,5 01:30" << -1
                                                         << "4=08:00 12:00 13:00 01:30";
        QTest::newRow("17:00 to 01:00 on its own day")
            << "tarde" << "0 17:00,0 21:00,0 22:00,1 01:00,1 17:00,1 21:00,1 22:00,2 01:00" << -1
            << "0=17:00 21:00 22:00 01:00;1=17:00 21:00 22:00 01:00";
        QTest::newRow("24x48") << "24x48" << "0 07:00,1 07:03,3 06:58,4 06:55" << -1 << "0=07:00 07:03;3=06:58 06:55";
        QTest::newRow("night, then 10:00-14:00 on the Saturday off") << "noite" << "4 22:00,5 06:03,5 10:00,5 14:00" << -1
                                                                      << "4=22:00 06:03;5=10:00 14:00";
        QTest::newRow("night of boundary 21:00, then the Saturday off worked")
            << "noite21folga" << "4 22:00,5 06:03,5 10:00,5 14:00" << -1 << "4=22:00 06:03;5=10:00 14:00";
        QTest::newRow("night to 07:00, then an early shift from 06:00") << "noite7>cedo" << "1 22:00,2 07:00,3 06:00,3 14:00"
                                                                         << -1 << "1=22:00 07:00;3=06:00 14:00";
        QTest::newRow("a working day without a boundary") << "semfechamento" << "2 08:00,2 12:00,2 13:00,2 17:00" << -1
                                                          << "2=" + comercial;
        // Where Friday begins depends on Monday's punch, four days before it (the windows of
        // Thursday and Friday read these punches apart): a day rebuilt alone reads it too.
        QTest::newRow("a day decided by a punch four days before it")
            << "12x36" << "0 18:53,2 00:01,2 04:05,2 17:07,2 22:20,4 00:33" << -1 << "0=18:53;2=00:01 04:05 17:07 22:20 00:33";
    }
    void umDiaPorPonto()
    {
        QFETCH(QString, horario);
        QFETCH(QString, pontos);
        QFETCH(int, feriado);
        QFETCH(QString, esperado);
        const QDate de = m_seg.addDays(-1), ate = m_dom;
        {
            QStringList porDia(de.daysTo(ate) + 1);
            for (const QString &d : esperado.split(u';'))
                porDia[d.section(u'=', 0, 0).toInt() + 1] = d.section(u'=', 1);
            esperado = porDia.join(u'|');
        }
        static int n = 0;
        const QString pis = QStringLiteral("6%1").arg(++n, 10, 10, QLatin1Char('0'));
        const bool revezamento = horario == u"12x36" || horario == u"24x48";
        const QString proprio = revezamento ? QStringLiteral("comercial") : horario.section(u'>', 0, 0);
        const int cod = f.funcionario("JORNADA " + pis, pis, horarioTeste(proprio));
        if (horario.contains(u'>'))
            for (const QString &nome : horario.section(u'>', 1).split(u'+'))
                f.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio) "
                                      "values (%1, %2, '%3')")
                           .arg(cod)
                           .arg(horarioTeste(nome))
                           .arg(m_seg.addDays(2).toString(Qt::ISODate)));
        // 12x36 on Monday, Wednesday, Friday and Sunday; 24x48 every third day from Monday.
        if (revezamento)
            f.escala(cod, horarioTeste(horario), m_seg.addDays(-5), m_seg.addDays(9),
                     horario == u"12x36" ? QStringLiteral("extract(isodow from d) in (1, 3, 5, 7)")
                                         : QStringLiteral("(d::date - date '%1') % 3 = 0").arg(m_seg.addDays(-6).toString(Qt::ISODate)));
        for (const QString &p : pontos.split(u','))
            f.ponto(pis, m_seg.addDays(p.section(u' ', 0, 0).toInt()), p.section(u' ', 1));
        if (feriado >= 0)
            f.exec(QStringLiteral("insert into repferiado (dia, mes, ano, descricao) values (%1, %2, %3, 'FERIADO')")
                       .arg(m_seg.addDays(feriado).day()).arg(m_seg.month()).arg(m_seg.year()));
        const auto limpar = qScopeGuard([&] { f.exec("delete from repferiado"); });
        const auto dias = [&](const QString &tabela) { return pontosDosDias(tabela, cod, de, ate); };
        // The day's boundary, as a caller of the grid's punch list reads it.
        const auto fechamento = [&](const QDate &d) {
            QString nome = horario.section(u'>', d < m_seg.addDays(2) ? 0 : -1).section(u'+', -1);
            if (revezamento && !f.scalar(QStringLiteral("select not folga from repescalonamento where codrepfuncionario = %1 "
                                                        "and data = '%2'").arg(cod).arg(d.toString(Qt::ISODate))).toBool())
                nome = QStringLiteral("comercial");
            return f.scalar(QStringLiteral("select %1horabasedia from rephorario where codrephorario = %2")
                                .arg(DiaSemana(d, QStringLiteral("T")))
                                .arg(horarioTeste(nome)))
                .toString();
        };
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QVERIFY(m.RecalcularPontos(cod, de, ate));
        QCOMPARE(dias("repgerenciamentodeponto"), esperado);
        QStringList doDia;
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            QVERIFY(m.RecalcularPontos(cod, d, d));
            DataSet consulta(nullptr, m_banco->db());
            consulta.setSql(TRegistrosPonto::SqlPontosCadastrados());
            m.CarregarPontos(d, fechamento(d), &consulta, cod);
            consulta.open();
            QStringList horas;
            for (consulta.first(); !consulta.eof(); consulta.next())
                horas << consulta.value("horamarcacao").toString();
            doDia << horas.join(u' ');
        }
        QCOMPARE(dias("repgerenciamentodeponto"), esperado);
        QCOMPARE(doDia.join(u'|'), esperado);
        QVERIFY(apurar(cod, de, ate));
        QCOMPARE(dias("reprelapuracaoponto"), esperado);
    }

    // A schedule without Saturday's boundary and Wednesday's first entry: Friday and Wednesday
    // take the usual window and are reported, by the day records and the time sheet alike.
    void horarioIncompleto()
    {
        const int h = f.horario("INCOMPLETO", "08:00", "17:00", "23:59");
        f.exec(QStringLiteral("update rephorario set sabadohorabasedia = null, quartaent1 = null where codrephorario = %1").arg(h));
        const int lia = f.funcionario("LIA", "64444444444", h);
        for (int d : {2, 4})
            for (const char *hora : {"08:00", "17:00"})
                f.ponto("64444444444", m_seg.addDays(d), hora);
        const QString avisos = QStringLiteral("quarta sem Hora de Entrada 1 Cadastrada!\rsabado sem Hora de Fechamento Cadastrada!\r");
        const auto dias = [&](const QString &tabela) { return pontosDosDias(tabela, lia, m_seg, m_seg.addDays(4)); };
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QVERIFY(m.RecalcularPontos(lia, m_seg, m_seg.addDays(4)));
        QCOMPARE(prompts.textos(), QStringList{avisos});
        QCOMPARE(dias("repgerenciamentodeponto"), QString("||08:00 17:00||08:00 17:00"));

        prompts.limpar();
        QVERIFY(apurar(lia, m_seg, m_seg.addDays(4)));
        QCOMPARE(dias("reprelapuracaoponto"), QString("||08:00 17:00||08:00 17:00"));
        QCOMPARE(prompts.textos(), QStringList{QString(avisos).replace(u'\r', u'\n').chopped(1)});
    }

    // Dates without any schedule in force (the registered schedule empty, a validity period only
    // from Wednesday to Thursday, so the period begins in the gap): their punches keep their days,
    // which compute nothing and say why, in the day records and on the time sheet alike; the
    // message names the cause and the dates, never a missing boundary.
    void semHorarioEmVigor()
    {
        const int eva = f.funcionario("EVA", "65555555555", 0);
        f.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, "
                              "datafim) values (%1, %2, '%3', '%4')")
                   .arg(eva)
                   .arg(m_comercial)
                   .arg(m_seg.addDays(2).toString(Qt::ISODate), m_seg.addDays(3).toString(Qt::ISODate)));
        for (int d : {0, 1, 2, 4})
            for (const char *hora : {"08:00", "17:00"})
                f.ponto("65555555555", m_seg.addDays(d), hora);
        const QString esperado = "08:00 17:00|08:00 17:00|08:00 17:00||08:00 17:00||";
        const QString aviso = "Funcionário(a) EVA sem horário em vigor em 09/03/2026 a 10/03/2026, 13/03/2026: as "
                              "marcações desses dias constam sem cálculo de horas até que um horário seja vinculado a eles.";
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QVERIFY(m.RecalcularPontos(eva, m_seg, m_dom));
        QCOMPARE(prompts.textos(), QStringList{aviso});
        QCOMPARE(pontosDosDias("repgerenciamentodeponto", eva, m_seg, m_dom), esperado);
        // Columns of the day's row of a table, "/" between them.
        const auto valores = [&](const QString &tabela, const QString &colunas, int d) {
            return f.scalar(QStringLiteral("select concat_ws('/', %1) from %2 where codrepfuncionario = %3 and data = '%4'")
                                .arg(colunas, tabela)
                                .arg(eva)
                                .arg(m_seg.addDays(d).toString(Qt::ISODate)))
                .toString();
        };
        const QString registro = "justificativaabono, faltas, extras, normal";
        QCOMPARE(valores("repgerenciamentodeponto", registro, 1), QString("Sem horário em vigor/00:00/00:00/00:00"));
        QCOMPARE(valores("repgerenciamentodeponto", registro, 4), QString("Sem horário em vigor/00:00/00:00/00:00"));
        QCOMPARE(f.registros(eva), 5); // Thursday's absence has its record; the weekend holds nothing

        prompts.limpar();
        QVERIFY(apurar(eva, m_seg, m_dom));
        QCOMPARE(prompts.textos(), QStringList{aviso});
        QCOMPARE(pontosDosDias("reprelapuracaoponto", eva, m_seg, m_dom), esperado);
        const QString linha = "feriasferiado, ch, ht, hn, ex, fa";
        QCOMPARE(valores("reprelapuracaoponto", linha, 0), QString("Sem horário em vigor/00:00/00:00/00:00/00:00/00:00"));
        // A day under the schedule, as ever.
        QCOMPARE(valores("reprelapuracaoponto", linha, 2), QString("08:00/08:00/00:00/01:00/00:00"));
    }

    // No schedule on any day: the employee is named and his punches kept, computed as none. A
    // boundary that is no time: the old records stay.
    void falhaMantemRegistros()
    {
        const int duda = f.funcionario("DUDA", "33333333333", 0);
        f.exec(QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia) values (%1, '%2', 'seg')")
                         .arg(duda).arg(m_seg.toString(Qt::ISODate)));
        f.ponto("33333333333", m_seg.addDays(1), "08:00");
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QVERIFY(m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(prompts.textos(),
                 (QStringList{"Funcionário(a) DUDA Sem Horário Vinculado!",
                              "Funcionário(a) DUDA sem horário em vigor em 10/03/2026: as marcações desses dias constam "
                              "sem cálculo de horas até que um horário seja vinculado a eles."}));
        QCOMPARE(f.registros(duda), 1);
        QCOMPARE(f.pontos(duda, m_seg.addDays(1)), QString("08:00/O"));

        const int quebrado = f.horario("QUEBRADO", "08:00", "17:00", "23:59");
        f.exec(QStringLiteral("update repfuncionario set codrephorario = %1 where codrepfuncionario = %2").arg(quebrado).arg(duda));
        QVERIFY(m.RecalcularPontos(duda, m_seg, m_dom));
        const QString antes = f.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',') from "
                                                            "repgerenciamentodeponto where codrepfuncionario = %1").arg(duda)).toString();
        f.exec(QStringLiteral("update rephorario set quintahorabasedia = '25:00' where codrephorario = %1").arg(quebrado));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(f.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',') from "
                                               "repgerenciamentodeponto where codrepfuncionario = %1").arg(duda)).toString(),
                 antes);

        // A day whose own boundary is missing is read with the usual 23:59: it keeps its record,
        // and it is reported.
        f.exec(QStringLiteral("update rephorario set quintahorabasedia = null where codrephorario = %1").arg(quebrado));
        prompts.limpar();
        QVERIFY(m.RecalcularPontos(duda, m_seg, m_dom));
        QCOMPARE(f.registros(duda), 7);
        QVERIFY2(prompts.ultimo().contains("quinta sem Hora de Fechamento Cadastrada!"), qPrintable(prompts.ultimo()));
    }

    // A group is read and written together: an employee without a schedule is named and rebuilt
    // like the others; a write refused for one employee leaves the whole group as it was, and
    // the rebuild by groups then leaves out only that employee.
    void grupo()
    {
        const int ivo = f.funcionario("IVO", "71111111111", m_comercial);
        const int jon = f.funcionario("JON", "72222222222", 0);
        const int kim = f.funcionario("KIM", "73333333333", m_noturno);
        f.ponto("71111111111", m_seg, "08:00");
        f.ponto("73333333333", m_seg, "22:00");
        f.ponto("73333333333", m_seg.addDays(1), "04:00");
        f.exec(QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia) values (%1, '%2', 'seg')")
                   .arg(jon)
                   .arg(m_seg.toString(Qt::ISODate)));
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QCOMPARE(m.RecalcularGrupo({kim, jon, ivo, kim}, m_seg, m_dom), QVector<int>({kim, jon, ivo}));
        QCOMPARE(prompts.textos(), QStringList{"Funcionário(a) JON Sem Horário Vinculado!"});
        QCOMPARE(f.registros(ivo), 7);
        QCOMPARE(f.registros(kim), 7);
        QCOMPARE(f.registros(jon), 0); // no punch: no day of his to show
        QCOMPARE(f.pontos(ivo, m_seg), QString("08:00/O"));
        QCOMPARE(f.pontos(kim, m_seg), QString("22:00/O 04:00/O"));

        const auto ids = [&] {
            return f.scalar(QStringLiteral("select string_agg(codrepgerenciamentodeponto::text, ',' order by 1) "
                                           "from repgerenciamentodeponto where codrepfuncionario in (%1, %2)")
                                .arg(ivo)
                                .arg(kim))
                .toString();
        };
        const QString antes = ids();
        f.exec(QStringLiteral("create function recusa_kim() returns trigger language plpgsql as $$ begin "
                              "if new.codrepfuncionario = %1 then raise exception 'recusado'; end if; return new; end $$")
                   .arg(kim));
        f.exec("create trigger recusa_kim before insert on repgerenciamentodeponto for each row execute function recusa_kim()");
        QVERIFY_THROWS_EXCEPTION(ErroPrx, m.RecalcularGrupo({ivo, kim}, m_seg, m_dom));
        QCOMPARE(ids(), antes);

        QStringList falhas;
        m.RecalcularFuncionarios({ivo, kim}, m_seg, m_dom, [&](const TRegistrosPonto::TFalhaRecalculo &falha) {
            falhas << QStringLiteral("%1 %2").arg(falha.codigos.value(0)).arg(falha.Texto());
            QVERIFY(falha.registro.contains(u"recusado"));
        });
        f.exec("drop trigger recusa_kim on repgerenciamentodeponto");
        QCOMPARE(falhas, QStringList{QStringLiteral("%1 KIM - recusado").arg(kim)});
        QCOMPARE(f.registros(ivo), 7);
        QCOMPARE(f.registros(kim), 7);
        const QString depois = ids();
        QVERIFY(depois != antes);
        // Kim's own rows are the ones of before.
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario = %1 "
                                         "and codrepgerenciamentodeponto::text = any(string_to_array('%2', ','))")
                              .arg(kim)
                              .arg(antes))
                     .toInt(),
                 7);
    }

    // Many groups rebuilt side by side, each on a connection of its own and in one transaction:
    // the messages, the failures and the progress (employees computed one by one, written
    // group by group) come on the calling thread in the list's order, and the employee the
    // server refuses is left out alone, named with its reason.
    void ladoALado()
    {
        const QVector<int> codigos = lote("LADO", 120);
        const int recusado = codigos[60], semHorario = codigos[110];
        f.exec(QStringLiteral("update repfuncionario set codrephorario = null where codrepfuncionario = %1").arg(semHorario));
        f.exec(QStringLiteral("delete from repfuncionariohorariovigencia where codrepfuncionario = %1").arg(semHorario));
        f.exec("create table quem_gravou (pid integer)");
        f.exec("create function quem_gravou() returns trigger language plpgsql as $$ begin "
               "insert into quem_gravou values (pg_backend_pid()); return null; end $$");
        f.exec("create trigger quem_gravou after insert on repgerenciamentodeponto for each statement "
               "execute function quem_gravou()");
        f.exec(QStringLiteral("create function recusa_lado() returns trigger language plpgsql as $$ begin "
                              "if new.codrepfuncionario = %1 then raise exception 'recusado'; end if; return new; end $$")
                   .arg(recusado));
        f.exec("create trigger recusa_lado before insert on repgerenciamentodeponto for each row "
               "execute function recusa_lado()");
        TRegistrosPonto m(m_banco->db());
        PromptRecorder prompts;
        QStringList passos, falhas;
        m.Progresso = [&](const TPassoProgresso &p) { passos << passo(p); };
        m.RecalcularFuncionarios(codigos, m_seg, m_seg, [&](const TRegistrosPonto::TFalhaRecalculo &falha) {
            falhas << falha.Texto();
        });
        f.exec("drop trigger recusa_lado on repgerenciamentodeponto");
        f.exec("drop trigger quem_gravou on repgerenciamentodeponto");
        // Computed employee by employee, written by groups: LADO 061 is not written; LADO 111,
        // without a schedule, is named and written (without a punch, no record).
        QStringList esperados;
        for (int i = 1; i <= 120; ++i) {
            esperados << passo(i, i <= 50 ? 0 : i <= 100 ? 50 : 99, 120);
            if (i == 50 || i == 100 || i == 120)
                esperados << passo(i, i == 50 ? 50 : i == 100 ? 99 : 119, 120);
        }
        QCOMPARE(passos, esperados << "-1/120");
        QCOMPARE(falhas, QStringList{"LADO 061 - recusado"});
        QCOMPARE(prompts.textos(), QStringList{"Funcionário(a) LADO 111 Sem Horário Vinculado!"});
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario "
                                         "between %1 and %2").arg(codigos.first()).arg(codigos.last())).toInt(),
                 118);
        // The first and the last group each in one transaction; none on the caller's connection.
        for (const QVector<int> &grupo : {codigos.mid(0, 50), codigos.mid(100)})
            QCOMPARE(f.scalar(QStringLiteral("select count(distinct xmin::text) from repgerenciamentodeponto "
                                             "where codrepfuncionario between %1 and %2").arg(grupo.first()).arg(grupo.last())).toInt(),
                     1);
        QCOMPARE(f.scalar("select count(*) from quem_gravou where pid = pg_backend_pid()").toInt(), 0);
        QVERIFY(f.scalar("select count(*) from quem_gravou").toInt() > 0);
    }

    // Progresso answering false stops the run: the groups under way end written, whole, and no
    // other starts. Another station holds every group but the first at its write until the
    // first report (the first employee done) has been answered.
    void ladoALadoInterrompido()
    {
        const QVector<int> codigos = lote("PARA", 400);
        f.exec(QStringLiteral("create function segura() returns trigger language plpgsql as $$ begin "
                              "if new.codrepfuncionario > %1 then perform pg_advisory_xact_lock_shared(4242); end if; "
                              "return new; end $$").arg(codigos[49]));
        f.exec("create trigger segura before insert on repgerenciamentodeponto for each row execute function segura()");
        std::promise<void> trancado, soltar;
        std::future<void> trancadoF = trancado.get_future(), soltarF = soltar.get_future();
        std::thread outra([&] {
            {
                const QSqlDatabase db = m_banco->abrirOutraConexao(QStringLiteral("segura"));
                ExecutarTeste(db, "select pg_advisory_lock(4242)");
                trancado.set_value();
                soltarF.wait();
                ExecutarTeste(db, "select pg_advisory_unlock(4242)");
            }
            QSqlDatabase::removeDatabase(QStringLiteral("segura"));
        });
        trancadoF.wait();
        TRegistrosPonto m(m_banco->db());
        QStringList passos;
        m.Progresso = [&](const TPassoProgresso &p) {
            passos << passo(p);
            if (passos.size() > 1)
                return true;
            soltar.set_value();
            return false;
        };
        m.RecalcularFuncionarios(codigos, m_seg, m_seg);
        outra.join();
        f.exec("drop trigger segura on repgerenciamentodeponto");
        QStringList porGrupo;
        for (qsizetype i = 0; i < codigos.size(); i += 50)
            porGrupo << f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario "
                                                "between %1 and %2").arg(codigos[i]).arg(codigos[i + 49])).toString();
        // The first group, then at most one more on each connection; never the last three.
        QCOMPARE(porGrupo.first(), QString("50"));
        QCOMPARE(porGrupo.mid(5), QStringList({"0", "0", "0"}));
        const qsizetype feitos = porGrupo.count("50");
        QCOMPARE(porGrupo.count("0"), porGrupo.size() - feitos);
        QCOMPARE(porGrupo.mid(0, feitos), QStringList(feitos, "50"));
        // Every employee of the groups written is told, in order, and each group once written.
        QStringList esperados;
        for (qsizetype i = 1; i <= feitos * 50; ++i) {
            esperados << passo(i, (i - 1) / 50 * 50, 400);
            if (i % 50 == 0)
                esperados << passo(i, i, 400);
        }
        QCOMPARE(passos, esperados << "-1/400");
    }

    // Two workstations rebuilding the same employees by groups side by side, one list in the
    // other's reverse order: neither waits on the other in a circle, nobody fails, and each
    // employee ends with one record per day.
    void duasEstacoesLadoALado()
    {
        QVector<int> codigos = lote("DUAS", 300);
        QVector<int> inverso(codigos.rbegin(), codigos.rend());
        QStringList falhas;
        std::mutex trava;
        const auto estacao = [&](const QString &nome, const QVector<int> &lista) {
            return std::thread([&, nome, lista] {
                {
                    TRegistrosPonto r(m_banco->abrirOutraConexao(nome));
                    r.RecalcularFuncionarios(lista, m_seg, m_seg.addDays(1), [&](const TRegistrosPonto::TFalhaRecalculo &f) {
                        const std::lock_guard l(trava);
                        falhas << f.TextoRegistro();
                    });
                }
                QSqlDatabase::removeDatabase(nome);
            });
        };
        std::thread a = estacao(QStringLiteral("estacaoDireta"), codigos);
        std::thread b = estacao(QStringLiteral("estacaoInversa"), inverso);
        a.join();
        b.join();
        QCOMPARE(falhas, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select count(*) || '/' || count(distinct (codrepfuncionario, data)) from "
                                         "repgerenciamentodeponto where codrepfuncionario between %1 and %2")
                              .arg(codigos.first())
                              .arg(codigos.last()))
                     .toString(),
                 QString("600/600"));
    }

    // Computed employee by employee within one group, in the list's order, and written at
    // once, as the punch grid's list of 40 employees of a month is rebuilt.
    void progressoNoGrupo()
    {
        const QVector<int> codigos = lote("PASSO", 40);
        TRegistrosPonto m(m_banco->db());
        QStringList passos;
        m.Progresso = [&](const TPassoProgresso &p) { passos << passo(p); };
        m.RecalcularFuncionarios(codigos, m_seg, m_seg.addDays(30));
        QStringList esperados;
        for (int i = 1; i <= 40; ++i)
            esperados << passo(i, 0, 40);
        QCOMPARE(passos, esperados << passo(40, 40, 40) << "-1/40");
        QCOMPARE(passos[1], QString("0/40 Pontos dos funcionários: 2 de 40 calculados, 0 gravados"));
    }

    // The progress counts an employee written once his group's write has committed: every write
    // is held until the first report has been read, and at each report another station reads
    // the records of at least as many employees as it counts written.
    void progressoGravado()
    {
        const QVector<int> codigos = lote("GRAVADO", 120);
        f.exec("create function segura_gravado() returns trigger language plpgsql as $$ begin "
               "perform pg_advisory_xact_lock_shared(4243); return null; end $$");
        f.exec("create trigger segura_gravado before insert on repgerenciamentodeponto for each statement "
               "execute function segura_gravado()");
        QStringList alem;
        TPassoProgresso ultimo;
        {
            const QSqlDatabase outra = m_banco->abrirOutraConexao(QStringLiteral("outraEstacaoGravado"));
            ExecutarTeste(outra, "select pg_advisory_lock(4243)");
            TRegistrosPonto m(m_banco->db());
            m.Progresso = [&](const TPassoProgresso &p) {
                if (p.Feito < 0)
                    return;
                const int lidos = EscalarTeste(outra, "select count(distinct codrepfuncionario) from repgerenciamentodeponto "
                                                      "where codrepfuncionario between ? and ?",
                                               {codigos.first(), codigos.last()})
                                      .toInt();
                if (p.Feito > lidos)
                    alem << QStringLiteral("%1 (%2 lidos)").arg(passo(p)).arg(lidos);
                if (ultimo.Texto.isEmpty())
                    ExecutarTeste(outra, "select pg_advisory_unlock(4243)");
                ultimo = p;
            };
            m.RecalcularFuncionarios(codigos, m_seg, m_seg);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outraEstacaoGravado"));
        f.exec("drop trigger segura_gravado on repgerenciamentodeponto");
        QCOMPARE(alem, QStringList());
        QCOMPARE(passo(ultimo), passo(120, 120, 120));
    }

    // A worker connection ended by the server while it waits for employees another station
    // holds: that worker stops, its group and the rest are rebuilt on the other connections,
    // nobody is reported, and the log says why. The station's own thread waits either on that
    // very group (the first) or on one before it.
    void conexaoPerdida_data()
    {
        QTest::addColumn<int>("de");  // the first group another station holds
        QTest::addColumn<int>("ate"); // past its last
        QTest::newRow("o grupo que a estação espera") << 0 << 1;
        QTest::newRow("grupos adiante") << 1 << 5;
    }
    void conexaoPerdida()
    {
        QFETCH(int, de);
        QFETCH(int, ate);
        static int n = 0;
        const QVector<int> codigos = lote(QStringLiteral("PERDA%1").arg(++n), 250);
        QFile::remove(ArquivoLogErro());
        Estacao e;
        {
            const QSqlDatabase outra = m_banco->abrirOutraConexao(QStringLiteral("outraEstacaoPerda"));
            ExecutarTeste(outra, "select pg_advisory_lock(20190, c) from unnest(cast(? as integer[])) c",
                          {ArrayCodigos(codigos.mid(de * 50, (ate - de) * 50))});
            iniciar(e, QStringLiteral("estacaoPerda"), codigos);
            int vitima = 0;
            aguardar([&] { return e.pid && (vitima = esperandoTrava(20190, -1, e.pid)); });
            QVERIFY(f.scalar(QStringLiteral("select pg_terminate_backend(%1)").arg(vitima)).toBool());
            aguardar([&] {
                return !f.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(vitima)).toInt();
            });
            ExecutarTeste(outra, "select pg_advisory_unlock_all()");
            e.juntar();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outraEstacaoPerda"));
        QCOMPARE(e.falhas, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario "
                                         "between %1 and %2").arg(codigos.first()).arg(codigos.last())).toInt(),
                 250);
        QCOMPARE(noLog("Conexão adicional do recálculo perdida"), 1);
    }

    // Worker connections the server refuses are each logged; the run goes on this connection.
    void conexoesRecusadas()
    {
        const QVector<int> codigos = lote("RECUSA", 100);
        QFile::remove(ArquivoLogErro());
        TRegistrosPonto m(m_banco->db());
        QStringList falhas;
        QVERIFY(TestDatabase::executarAdmin(
            QStringLiteral("alter database %1 with allow_connections false").arg(m_banco->nome())));
        m.RecalcularFuncionarios(codigos, m_seg, m_seg, [&](const TRegistrosPonto::TFalhaRecalculo &falha) {
            falhas << falha.Texto();
        });
        QVERIFY(TestDatabase::executarAdmin(
            QStringLiteral("alter database %1 with allow_connections true").arg(m_banco->nome())));
        QCOMPARE(falhas, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario "
                                         "between %1 and %2").arg(codigos.first()).arg(codigos.last())).toInt(),
                 100);
        // One per group: the two connections asked for.
        QCOMPARE(noLog("Conexão adicional do recálculo recusada"), 2);
    }

    // Extra connections only while the database keeps room for other stations' logins: its
    // limit less a margin of four, counted when the station's turn comes, after another
    // station opened connections while it waited.
    void espacoParaOutrasEstacoes_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("abertas");  // by another station while this one waits its turn
        QTest::addColumn<int>("maximo");   // extra connections that may write
        // In use besides those: this test's connection and the station's own.
        QTest::newRow("sem limite") << -1 << 0 << 4;
        QTest::newRow("espaço para uma") << 7 << 0 << 1;
        QTest::newRow("sem espaço") << 6 << 0 << 0;
        QTest::newRow("outra estação abriu enquanto esta esperava") << 10 << 3 << 1;
    }
    void espacoParaOutrasEstacoes()
    {
        QFETCH(int, limite);
        QFETCH(int, abertas);
        QFETCH(int, maximo);
        static int n = 0;
        const QVector<int> codigos = lote(QStringLiteral("ESPACO%1").arg(++n), 300);
        f.exec("create table if not exists gravou_espaco (pid integer)");
        f.exec("truncate gravou_espaco");
        f.exec("create or replace function gravou_espaco() returns trigger language plpgsql as $$ begin "
               "insert into gravou_espaco values (pg_backend_pid()); return null; end $$");
        f.exec("create trigger gravou_espaco after insert on repgerenciamentodeponto for each statement "
               "execute function gravou_espaco()");
        f.exec(QStringLiteral("alter database %1 connection limit %2").arg(m_banco->nome()).arg(limite));
        // The connections of earlier runs gone: this test's is the only one in use.
        aguardar([&] {
            return !f.scalar("select count(*) from pg_stat_activity where datname = current_database() "
                             "and backend_type = 'client backend' and pid <> pg_backend_pid()").toInt();
        });
        f.exec("select pg_advisory_lock(20191)");
        Estacao e;
        iniciar(e, QStringLiteral("estacaoEspaco"), codigos);
        aguardar([&] { return e.fim || esperandoTrava(0, 20191); });
        QStringList outras;
        for (int i = 0; i < abertas; ++i) {
            outras << QStringLiteral("outraEspaco%1").arg(i);
            m_banco->abrirOutraConexao(outras.last());
        }
        f.exec("select pg_advisory_unlock(20191)");
        e.juntar();
        for (const QString &o : std::as_const(outras)) {
            QSqlDatabase::database(o).close();
            QSqlDatabase::removeDatabase(o);
        }
        f.exec(QStringLiteral("alter database %1 connection limit -1").arg(m_banco->nome()));
        f.exec("drop trigger gravou_espaco on repgerenciamentodeponto");
        QCOMPARE(e.falhas, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario "
                                         "between %1 and %2").arg(codigos.first()).arg(codigos.last())).toInt(),
                 300);
        const int extras = f.scalar(QStringLiteral("select count(distinct pid) from gravou_espaco where pid <> %1").arg(e.pid)).toInt();
        const int proprio = f.scalar(QStringLiteral("select count(*) from gravou_espaco where pid = %1").arg(e.pid)).toInt();
        QVERIFY2(extras <= maximo, qPrintable(QString::number(extras)));
        // With room for one at least, the station's own connection writes nothing.
        QCOMPARE(proprio > 0, maximo == 0);
    }

    // A deadlock victim's group is run again, three attempts in all; a serialization failure, a
    // lock not available and a cancel are not, nor rebuilt employee by employee: the group is
    // given up once, in the program's words, its employees named once and the server's text in
    // the error log once; a refusal of the rows is rebuilt employee by employee. Attempts are the
    // write's, counted by the server. The station's role is neither superuser nor owner.
    void repeticaoPeloCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("vezes"); // attempts refused
        QTest::addColumn<int>("tentativas");
        QTest::addColumn<QString>("porque"); // empty: both rebuilt
        const QString outra = "outra estação alterava os mesmos registros";
        QTest::newRow("impasse") << "40P01" << 1 << 2 << "";
        QTest::newRow("impasse persistente") << "40P01" << 99 << 3 << outra;
        QTest::newRow("serialização") << "40001" << 99 << 1 << outra;
        QTest::newRow("trava indisponível") << "55P03" << 99 << 1 << outra;
        QTest::newRow("cancelamento") << "57014" << 99 << 1
                                      << "o servidor cancelou o recálculo (tempo limite ou pedido de cancelamento)";
        QTest::newRow("recusa das linhas") << "P0001" << 1 << 3 << "";
    }
    void repeticaoPeloCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(int, vezes);
        QFETCH(int, tentativas);
        QFETCH(QString, porque);
        static int n = 0;
        const QVector<int> codigos = lote(QStringLiteral("REPETE%1").arg(++n), 2);
        f.exec("create sequence tentativas");
        f.exec(QStringLiteral("create function recusa_codigo() returns trigger language plpgsql as $$ begin "
                              "if nextval('tentativas') <= %1 then raise exception 'recusado %2' using errcode = '%2'; "
                              "end if; return null; end $$").arg(vezes).arg(codigo));
        f.exec("create trigger recusa_codigo before insert on repgerenciamentodeponto for each statement "
               "execute function recusa_codigo()");
        m_banco->concederAEstacao(QStringLiteral("prx_estacao_registros"));
        QFile::remove(ArquivoLogErro());
        QStringList falhas;
        {
            TRegistrosPonto m(m_banco->abrirComo(QStringLiteral("prx_estacao_registros"), QStringLiteral("estacaoRepete")));
            TFalhasRecalculo relato(QStringLiteral("Teste"), QStringLiteral("repgerenciamentodeponto"),
                                    QStringLiteral("repeticaoPeloCodigo"));
            const TRegistrosPonto::TAvisoFalha aviso = relato.Aviso();
            m.RecalcularFuncionarios(codigos, m_seg, m_seg, [&](const TRegistrosPonto::TFalhaRecalculo &falha) {
                falhas << falha.Texto();
                aviso(falha);
            });
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacaoRepete"));
        const int feitas = f.scalar("select last_value from tentativas").toInt();
        f.exec("drop trigger recusa_codigo on repgerenciamentodeponto");
        f.exec("drop function recusa_codigo()");
        f.exec("drop sequence tentativas");
        QCOMPARE(feitas, tentativas);
        const int registros = f.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where "
                                                      "codrepfuncionario in (%1, %2)").arg(codigos[0]).arg(codigos[1])).toInt();
        if (porque.isEmpty()) {
            QCOMPARE(falhas, QStringList());
            QCOMPARE(registros, 2);
        } else {
            const QString prefixo = QStringLiteral("REPETE%1 ").arg(n);
            QCOMPARE(falhas, QStringList({"Os pontos de 2 funcionários não foram recalculados porque " + porque
                                          + "; recalcule-os novamente: " + prefixo + "001, " + prefixo + "002"}));
            QCOMPARE(registros, 0);
            QCOMPARE(noLog("recusado " + codigo), 1);
            QCOMPARE(noLog(prefixo + "001, " + prefixo + "002: "), 1);
        }
    }

    // A real deadlock: another session locks an employee's day records, then asks for his lock
    // while the group, holding it, waits to delete those rows. The server ends the group's
    // transaction as the victim (the other session never looks for the deadlock itself); once
    // the other session is done, the group runs again and nobody is reported.
    void impasse()
    {
        const QVector<int> codigos = lote("IMPASSE", 2);
        const int ana = codigos[0], bia = codigos[1];
        TRegistrosPonto m(m_banco->db());
        m.RecalcularFuncionarios(codigos, m_seg, m_seg);
        QCOMPARE(f.registros(ana), 1);
        std::promise<void> vezTomada, linhasTravadas, pedir;
        std::future<void> vezTomadaF = vezTomada.get_future(), linhasTravadasF = linhasTravadas.get_future(),
                          pedirF = pedir.get_future();
        std::atomic<bool> travaObtida{false};
        const auto esperando = [](const QSqlDatabase &db, int codigo) {
            aguardar([&] {
                return EscalarTeste(db, "select count(*) from pg_locks where locktype = 'advisory' and not granted "
                                        "and database = (select oid from pg_database where datname = current_database()) "
                                        "and classid = 20190 and objid = ? and pid <> pg_backend_pid()",
                                    {codigo})
                    .toInt();
            });
        };
        // Holds Bia's lock until the group waits for it and the other session waits for Ana's.
        std::thread vez([&] {
            {
                const QSqlDatabase db = m_banco->abrirOutraConexao(QStringLiteral("impasseVez"));
                ExecutarTeste(db, "select pg_advisory_lock(20190, ?)", {bia});
                vezTomada.set_value();
                esperando(db, bia);
                pedir.set_value();
                esperando(db, ana);
                ExecutarTeste(db, "select pg_advisory_unlock(20190, ?)", {bia});
            }
            QSqlDatabase::removeDatabase(QStringLiteral("impasseVez"));
        });
        std::thread outra([&] {
            {
                QSqlDatabase db = m_banco->abrirOutraConexao(QStringLiteral("impasseOutra"));
                ExecutarTeste(db, "set deadlock_timeout = '10min'");
                db.transaction();
                ExecutarTeste(db, "select 1 from repgerenciamentodeponto where codrepfuncionario = ? for update", {ana});
                linhasTravadas.set_value();
                pedirF.wait();
                ExecutarTeste(db, "select pg_advisory_xact_lock(20190, ?)", {ana});
                travaObtida = true;
                db.commit();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("impasseOutra"));
        });
        vezTomadaF.wait();
        linhasTravadasF.wait();
        f.exec("set deadlock_timeout = '50ms'");
        QStringList falhas;
        m.RecalcularFuncionarios(codigos, m_seg, m_seg, [&](const TRegistrosPonto::TFalhaRecalculo &falha) {
            falhas << falha.Texto();
        });
        f.exec("reset deadlock_timeout");
        vez.join();
        outra.join();
        QVERIFY(travaObtida);
        QCOMPARE(falhas, QStringList());
        QCOMPARE(f.registros(ana), 1);
        QCOMPARE(f.registros(bia), 1);
    }

    // Two workstations rebuilding the same new period at once leave one record per day: both
    // are held at the table until each waits, then let go together.
    void concorrencia()
    {
        const int fabi = f.funcionario("FABI", "55555555555", m_comercial);
        for (int d = 0; d < 7; ++d)
            f.ponto("55555555555", m_seg.addDays(d), "08:00");
        f.exec("begin");
        f.exec("lock table repgerenciamentodeponto in share mode");
        const auto trabalhar = [&](const QString &nome) {
            {
                QSqlDatabase db = m_banco->abrirOutraConexao(nome);
                TRegistrosPonto m(db);
                m.RecalcularPontos(fabi, m_seg, m_dom);
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread a(trabalhar, QStringLiteral("estacaoA")), b(trabalhar, QStringLiteral("estacaoB"));
        while (f.scalar("select count(*) from pg_locks where not granted and database = "
                        "(select oid from pg_database where datname = current_database())").toInt() < 2)
            std::this_thread::yield();
        f.exec("commit");
        a.join();
        b.join();
        QCOMPARE(f.registros(fabi), 7);
    }

    // Two workstations rebuilding overlapping days of one employee at once, again and again,
    // whose punches cross the days (late exits, a night instead of the day, punches read twice,
    // work on the day off right after a late exit): each punch stays on exactly one day, the
    // one a rebuild of the whole week gives it.
    void sobreposicao()
    {
        const QString pis = QStringLiteral("57777777777");
        const int gil = f.funcionario("GIL", pis, m_comercial);
        for (const char *p : {"0 08:00", "1 00:30", "1 07:58", "1 07:59", "1 17:00", "1 22:00", "2 06:00", "2 08:00",
                              "2 17:00", "2 17:01", "3 00:30", "3 08:00", "3 17:00", "4 08:00", "5 04:30", "5 06:00",
                              "5 10:00"})
            f.ponto(pis, m_seg.addDays(QString::fromLatin1(p).section(u' ', 0, 0).toInt()), QString::fromLatin1(p).section(u' ', 1));
        const QDate de = m_seg.addDays(-1);
        TRegistrosPonto m(m_banco->db());
        QVERIFY(m.RecalcularPontos(gil, de, m_dom));
        const QString semana = pontosDosDias(QStringLiteral("repgerenciamentodeponto"), gil, de, m_dom);
        // Every punch on exactly one day record.
        const QString foraDeUmDia = QStringLiteral(
            "select count(*) from repafdregistro3 r where r.pis = pis_armazenado('%1') and (select count(*) from "
            "repgerenciamentodeponto g where g.codrepfuncionario = %2 and r.codrepafdregistro3 in (g.codponto1, "
            "g.codponto2, g.codponto3, g.codponto4, g.codponto5, g.codponto6, g.codponto7, g.codponto8, g.codponto9, "
            "g.codponto10)) <> 1").arg(pis).arg(gil);
        QCOMPARE(f.scalar(foraDeUmDia).toInt(), 0);
        const auto trabalhar = [&](const QString &nome, const QDate &a, const QDate &b) {
            {
                QSqlDatabase db = m_banco->abrirOutraConexao(nome);
                TRegistrosPonto r(db);
                for (int vez = 0; vez < 8; ++vez)
                    r.RecalcularPontos(gil, a.addDays(vez % 2), b.addDays(-(vez % 3)));
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread a(trabalhar, QStringLiteral("sobreposicaoA"), de, m_seg.addDays(3)),
            b(trabalhar, QStringLiteral("sobreposicaoB"), m_seg.addDays(1), m_dom);
        a.join();
        b.join();
        QCOMPARE(f.scalar(foraDeUmDia).toInt(), 0);
        QCOMPARE(pontosDosDias(QStringLiteral("repgerenciamentodeponto"), gil, de, m_dom), semana);
    }
};

QTEST_MAIN(TstRegistrosPonto)
#include "tst_registrosponto.moc"
