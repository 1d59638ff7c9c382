#include "common/prompts.h"
#include "common/sqlteste.h"
#include "common/testdb.h"
#include "core/base/relogio.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"
#include "esquemateste.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/faltajustificada.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

// The time-sheet run on the program's schema: two salaried employees over one week of known
// punches, then the variations (stored rows, admission, vacation, holiday, bank, errors,
// hourly workers, the lock).
class TstApuracao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_banco;
    QDate ini{2025, 3, 10}; // a Monday
    QDate fim{2025, 3, 16}; // the Sunday after

    QSqlDatabase db() const { return m_banco->db(); }

    void exec(const QString &sql, const QVariantList &valores = {}) { ExecutarTeste(db(), sql, valores); }
    QVariant scalar(const QString &sql, const QVariantList &valores = {}) { return EscalarTeste(db(), sql, valores); }

    // Column values of the employee's row of a date.
    QString linha(int func, const QDate &data, const QString &coluna)
    {
        return scalar(QStringLiteral("select %1 from reprelapuracaoponto where codrepfuncionario = ? and data = ? "
                                     "order by codreprelapuracaoponto limit 1")
                          .arg(coluna),
                      {func, data})
            .toString();
    }

    int linhas(int func)
    {
        return scalar("select count(*) from reprelapuracaoponto where codrepfuncionario = ?", {func}).toInt();
    }

    void ponto(int func, const QString &pis, const QDate &data, const QStringList &horas)
    {
        for (const QString &h : horas)
            exec("insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, horamarcacao) values (?, ?, ?, ?)",
                 {func > 0 ? QVariant(func) : QVariant(QMetaType(QMetaType::Int)), pis, data, h});
    }

    // A standard week: on time every weekday, 1:30 overtime on Wednesday, one hour late on Thursday.
    void semana(int func, const QString &pis)
    {
        for (QDate d = ini; d <= ini.addDays(4); d = d.addDays(1)) {
            QStringList h{"08:00", "12:00", "13:00", "17:00"};
            if (d.dayOfWeek() == 3)
                h[3] = "18:30";
            if (d.dayOfWeek() == 4)
                h[0] = "09:00";
            ponto(func, pis, d, h);
        }
    }

    bool rodar(const QString &tipo = "Relatorio", bool ignorar = false, QVector<int> marcados = {1, 2},
               TREP_Relatorio *motor = nullptr, int semanasDepois = 0)
    {
        TREP_Relatorio local(db());
        TREP_Relatorio &r = motor ? *motor : local;
        TPedidoEspelho p;
        p.dtpInicial = ini.addDays(7 * semanasDepois);
        p.dtpFinal = fim.addDays(7 * semanasDepois);
        p.IgnorarDadosSalvos = ignorar;
        p.tipo = tipo;
        p.escolha.lista = {1, 2, 3};
        p.escolha.marcados = marcados;
        return r.GerarEspelho(p);
    }

    // Employees 100 .. 159 with the first employee's week of punches.
    QVector<int> muitos()
    {
        exec("insert into repfuncionario (codrepfuncionario, nome, pis, matricula, codrephorario, codrepparametros, "
             "dataadmissao) select g, 'F' || g, '3' || lpad(g::text, 10, '0'), g::text, 1, 1, '2020-01-01' "
             "from generate_series(100, 159) g");
        exec("insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, horamarcacao) "
             "select f.codrepfuncionario, f.pis, r.datamarcacao, r.horamarcacao from repfuncionario f "
             "cross join repafdregistro3 r where f.codrepfuncionario >= 100 and r.codrepfuncionario = 1");
        QVector<int> codigos;
        for (int c = 100; c <= 159; ++c)
            codigos << c;
        return codigos;
    }
    void semMuitos()
    {
        exec("delete from reprelapuracaoponto where codrepfuncionario >= 100");
        exec("delete from repafdregistro3 where codrepfuncionario >= 100");
        exec("delete from repfuncionario where codrepfuncionario >= 100");
    }

    // The totals of the final row.
    QStringList totais(int func)
    {
        QSqlQuery q = ExecutarConsulta(db(),
                                       "select httotal, hntotal, extotal, fatotal, chtotal, dsrtotal, totalmaisdsr, "
                                       "bancodehoras, bhperiodo, bhtotal, extramenosfalta from reprelapuracaoponto "
                                       "where codrepfuncionario = ? and httotal is not null",
                                       {func});
        QStringList r;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
        return r;
    }

    // On the night shift up to ultimaNoite, on the office schedule after it, registered with the
    // office one: the periods alone say which schedule a date is under.
    void noitesAte(int func, const QDate &ultimaNoite, int parametros = 1)
    {
        exec("update repfuncionario set codrepparametros = ? where codrepfuncionario = ?", {parametros, func});
        exec("delete from repfuncionariohorariovigencia where codrepfuncionario = ?", {func});
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
             "datainicio, datafim) values (?, 2, ?, '2025-01-01', ?), (?, 1, ?, ?, null)",
             {func, parametros, ultimaNoite, func, parametros, ultimaNoite.addDays(1)});
    }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_banco = NovoBancoComEsquema();
        QVERIFY(m_banco);

        QStringList cols{"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        QVariantList vals{"COMERCIAL", "22:00", "05:00", "52:30"};
        for (int d = 0; d < 8; ++d) {
            static const char *n[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
            const QString p = n[d];
            const bool trabalha = d >= 1 && d <= 5;
            cols << p << p + "ent1" << p + "sai1" << p + "ent2" << p + "sai2" << p + "chcan" << p + "chn"
                 << p + "horabasedia";
            if (trabalha)
                vals << true << "08:00" << "12:00" << "13:00" << "17:00" << "08:00" << "00:00" << "23:59";
            else
                vals << false << QVariant() << QVariant() << QVariant() << QVariant() << "00:00" << "00:00" << "23:59";
        }
        exec(QStringLiteral("insert into rephorario (codrephorario, %1) values (1, %2)")
                 .arg(cols.join(','), QStringList(vals.size(), "?").join(',')),
             vals);
        // A farm's night shift, Monday to Saturday: its night runs 21:00-05:00 in hours of 60 minutes.
        cols = {"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        vals = {"NOITE RURAL", "21:00", "05:00", "60:00"};
        for (int d = 0; d < 8; ++d) {
            static const char *n[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
            const QString p = n[d];
            const bool trabalha = d >= 1 && d <= 6;
            cols << p << p + "ent1" << p + "sai1" << p + "ent2" << p + "sai2" << p + "chcan" << p + "chn"
                 << p + "horabasedia";
            if (trabalha)
                vals << true << "21:00" << "01:00" << "02:00" << "05:00" << "07:00" << "07:00" << "12:00";
            else
                vals << false << QVariant() << QVariant() << QVariant() << QVariant() << "00:00" << "00:00" << "12:00";
        }
        exec(QStringLiteral("insert into rephorario (codrephorario, %1) values (2, %2)")
                 .arg(cols.join(','), QStringList(vals.size(), "?").join(',')),
             vals);
        exec("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
             "dsr_descontaraofaltarnasemana) values (1, 'PADRAO', 'Domingo', '08:00', '01:00')");
        // The weekly rest with the holidays' loads, whatever the week's absences.
        exec("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
             "dsr_descontaraofaltarnasemana, dsr_contarnosferiados) values (4, 'DSR FERIADOS', 'Domingo', '08:00', "
             "'99:00', true)");
        exec("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
             "dsr_descontaraofaltarnasemana, bancohoras_utilizabancodehoras, bancohoras_jogarnobancodehorasapos, "
             "bancohoras_descontarapartir, bancohoras_tipooperacaoextra, utilizarsaldobancodehorasfinal) "
             "values (2, 'BANCO', 'Domingo', '08:00', '01:00', true, '00:30', '00:00', 'E', true)");
        exec("insert into repfuncionario (codrepfuncionario, nome, pis, matricula, codrephorario, codrepparametros, "
             "dataadmissao) values "
             "(1, 'ANA', '12345678901', '11', 1, 1, '2020-01-01'), (2, 'BIA', '10987654321', '12', 1, 1, '2020-01-01'), "
             "(3, 'CAIO', '22222222222', '13', 1, 1, '2020-01-01')");
        exec("update repfuncionario set horista = true where codrepfuncionario = 3");
    }

    void init()
    {
        if (!m_banco)
            return;
        for (const char *t : {"reprelapuracaoponto", "repafdregistro3", "repbancodehoras", "repferias",
                              "repsaldodehoras", "repgerenciamentodeponto", "repextraacumulado", "repescalonamento",
                              "repfaltajustificada"})
            exec(QStringLiteral("delete from %1").arg(t));
        exec("delete from repferiado where descricao like 'TESTE%'");
        exec("update repfuncionario set dataadmissao = '2020-01-01', codrephorario = 1, codrepparametros = 1, pis = "
             "case codrepfuncionario when 1 then '12345678901' when 2 then '10987654321' else '22222222222' end, nome = "
             "case codrepfuncionario when 1 then 'ANA' when 2 then 'BIA' else 'CAIO' end");
        exec("delete from repfuncionariohorariovigencia"); // the employees' own schedule and set
        exec("update repparametros set naoexibirdesconsiderados = false");
        semana(1, "012345678901"); // the AFD's 12-digit PIS of the 11-digit register value
        semana(2, "10987654321");
    }

    // Two employees, one week: exact day rows and totals on the final day.
    void semanaConhecida()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        QVERIFY(rodar());
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        QCOMPARE(linhas(1), 7);
        QCOMPARE(linhas(2), 7);
        QCOMPARE(linha(1, ini, "ponto1") + linha(1, ini, "ponto4"), QString("08:0017:00"));
        QCOMPARE(linha(1, ini, "dia"), QString("Seg"));
        QCOMPARE(linha(1, ini.addDays(2), "ex"), QString("01:30"));
        QCOMPARE(linha(1, ini.addDays(2), "ht"), QString("08:00"));
        QCOMPARE(linha(1, ini.addDays(3), "fa"), QString("01:00"));
        QCOMPARE(linha(1, ini.addDays(3), "ht"), QString("07:00"));
        QCOMPARE(linha(1, ini.addDays(5), "ch"), QString("00:00"));
        QCOMPARE(linha(1, ini, "nome"), QString("ANA"));
        // httotal hntotal extotal fatotal chtotal dsrtotal totalmaisdsr bancodehoras bhperiodo bhtotal extramenosfalta
        const QStringList esperado{"39:00", "00:00", "01:30", "01:00", "40:00", "08:00", "47:00",
                                   "00:00", "00:00", "00:00", "00:30"};
        QCOMPARE(totais(1), esperado);
        QCOMPARE(totais(2), esperado);
        QVERIFY(!linha(1, fim, "httotal").isEmpty());
    }

    // Period totals are the sums of the day rows; a second run, reusing or recomputing, writes
    // the same totals and no duplicate row.
    void repetirERecalcular()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        ponto(1, "12345678901", ini.addDays(1), {"21:00", "23:30"}); // a night pair on Tuesday
        QVERIFY(rodar());
        const QStringList primeiro = totais(1);
        QSqlQuery q = ExecutarConsulta(db(), "select ht, hn, ex, fa, ch from reprelapuracaoponto where codrepfuncionario = 1");
        int soma[5] = {};
        while (q.next())
            for (int i = 0; i < 5; ++i)
                soma[i] += SomaHorasMinutos(q.value(i).toString());
        QCOMPARE(primeiro.mid(0, 5), (QStringList{MinutosParaTexto(soma[0]), MinutosParaTexto(soma[1]),
                                                  MinutosParaTexto(soma[2]), MinutosParaTexto(soma[3]),
                                                  MinutosParaTexto(soma[4])}));
        QVERIFY(soma[1] > 0);

        QVERIFY(rodar());
        QCOMPARE(totais(1), primeiro);
        QVERIFY(rodar("Relatorio", true));
        QCOMPARE(totais(1), primeiro);
        QCOMPARE(linhas(1), 7);
    }

    void admissaoFeriasFeriado()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        exec("update repfuncionario set dataadmissao = ?, nome = ? where codrepfuncionario = 2",
             {ini.addDays(2), QStringLiteral("BIA D'ÁVILA \"BIAZINHA\" \\ 100%")});
        exec("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) values (1, ?, ?, ?)",
             {ini.addDays(3), ini.addDays(3), ini.addDays(3)});
        // Descriptions as long as their registers take them reach the row uncut.
        const QString feriado = QStringLiteral("TESTE FERIADO MUNICIPAL DE SÃO JOÃO DA BOA VISTA ANIVERSÁRIO").leftJustified(60, u'.');
        const QString justificativa = QStringLiteral("ATESTADO MÉDICO DE ACOMPANHAMENTO DE FILHO MENOR DE IDADE").leftJustified(60, u'.');
        exec("insert into repferiado (descricao, dia, mes, ano) values (?, 11, 3, 2025)", {feriado});
        exec("insert into repjustificativas (codrepjustificativas, descricao) values (9001, ?) "
             "on conflict (codrepjustificativas) do update set descricao = excluded.descricao", {justificativa});
        exec("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, periodofinal, "
             "abonardiatodo) values (2, 9001, ?, ?, true)",
             {ini.addDays(4), ini.addDays(4)});
        QVERIFY(rodar());
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        QCOMPARE(linha(1, ini.addDays(1), "feriasferiado"), feriado);
        QCOMPARE(linha(2, ini.addDays(4), "feriasferiado"), justificativa);

        QCOMPARE(linha(2, ini, "feriasferiado"), QString("Não Admitido"));
        // The rows go to the server as one JSON batch: quotes and accents arrive as typed.
        QCOMPARE(linha(2, ini, "nome"), QStringLiteral("BIA D'ÁVILA \"BIAZINHA\" \\ 100%"));
        QCOMPARE(linha(2, ini.addDays(1), "ht"), QString("00:00"));
        QCOMPARE(linha(2, ini.addDays(2), "ht"), QString("08:00")); // the admission day is computed
        QCOMPARE(linha(1, ini.addDays(3), "feriasferiado"), QString("Férias"));
        QCOMPARE(linha(1, ini.addDays(3), "fa"), QString("00:00"));
        // Worked holiday: every minute is overtime, and the running overtime is the earlier total plus it.
        QCOMPARE(linha(1, ini.addDays(1), "ex"), QString("08:00"));
        QCOMPARE(linha(1, ini.addDays(1), "extraexibir"), QString("08:00"));
        QCOMPARE(linha(1, ini.addDays(2), "extraexibir"), QString("09:30"));
    }

    // Rotation: a day off makes every worked minute overtime; a working day naming no schedule
    // keeps the schedule in force and is reported; employees on a rotation get no weekly rest.
    void escalonamento()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        exec("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) values "
             "(2, 1, ?, true), (1, 99, ?, false)",
             {ini, ini.addDays(1)});
        QVERIFY(rodar());
        QCOMPARE(linha(2, ini, "ch"), QString("00:00"));
        QCOMPARE(linha(2, ini, "ex"), QString("08:00"));
        QCOMPARE(linha(2, ini, "fa"), QString("00:00"));
        QCOMPARE(linha(1, ini.addDays(1), "ht"), QString("08:00"));
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY2(prompts.ultimo().contains("11/03/2025 - ANA: escala de trabalho sem horário"), qPrintable(prompts.ultimo()));
        QCOMPARE(linha(1, fim, "dsrtotal"), QString("00:00"));
        QCOMPARE(linha(2, fim, "dsrtotal"), QString("00:00"));
    }

    // A final day without a schedule: no row for it, and the totals go on the employee's last
    // row; punched, it has its row with its punches, nothing computed, and the run says why.
    void ultimoDiaSemHorario_data()
    {
        QTest::addColumn<bool>("pontos");
        QTest::newRow("sem pontos") << false;
        QTest::newRow("com pontos") << true;
    }
    void ultimoDiaSemHorario()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, pontos);
        PromptRecorder prompts;
        // The employee's own schedule is gone; a validity period names one up to the day before.
        exec("update repfuncionario set codrephorario = null where codrepfuncionario = 1");
        exec("delete from repfuncionariohorariovigencia");
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
             "datainicio, datafim) values (1, 1, 1, '2025-01-01', ?)",
             {fim.addDays(-1)});
        if (pontos)
            ponto(1, "12345678901", fim, {"08:00", "12:00"});
        QVERIFY(rodar());
        QCOMPARE(linhas(1), pontos ? 7 : 6);
        const QDate ultima = pontos ? fim : fim.addDays(-1);
        QCOMPARE(linha(1, ultima, "httotal"), QString("39:00"));
        QCOMPARE(linha(1, ultima, "extotal"), QString("01:30"));
        QCOMPARE(scalar("select count(*) from reprelapuracaoponto where codrepfuncionario is null or data is null").toInt(), 0);
        if (!pontos) {
            QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
            return;
        }
        QCOMPARE(linha(1, fim, "ponto1") + " " + linha(1, fim, "ponto2"), QString("08:00 12:00"));
        QCOMPARE(linha(1, fim, "feriasferiado"), QString("Sem horário em vigor"));
        QCOMPARE(QStringList({linha(1, fim, "ch"), linha(1, fim, "ht"), linha(1, fim, "hn"), linha(1, fim, "ex"),
                              linha(1, fim, "fa")}),
                 QStringList(5, "00:00"));
        QCOMPARE(prompts.textos(),
                 QStringList{"Funcionário(a) ANA sem horário em vigor em 16/03/2025: as marcações desses dias constam "
                             "sem cálculo de horas até que um horário seja vinculado a eles."});
    }

    // A date without a schedule and without punches still has its row when it holds a bank
    // movement that counts, as the hour-bank statement and the AEJ count it: one entered by hand
    // counts there, one an earlier run wrote is set back to 00:00.
    void movimentoSemHorario()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        const QDate quarta = ini.addDays(2), quinta = ini.addDays(3);
        exec("update repfuncionario set codrephorario = null, codrepparametros = 2 where codrepfuncionario = 1");
        exec("delete from repfuncionariohorariovigencia");
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) values "
             "(1, 1, '2025-01-01', ?), (1, 1, ?, null)",
             {ini.addDays(1), ini.addDays(4)});
        semana(1, "12345678901");
        exec("delete from repafdregistro3 where datamarcacao in (?, ?)", {quarta, quinta});
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values (1, ?, '02:00', "
             "'+', 'ACERTO')",
             {quarta});
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, geradoautomaticamente) values "
             "(1, ?, '08:00', '-', true)",
             {quinta});
        QVERIFY(rodar("Relatorio", true, {1}));
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        QCOMPARE(linhas(1), 7);
        QCOMPARE(linha(1, quarta, "feriasferiado") + " " + linha(1, quarta, "bh"), QString("Sem horário em vigor 02:00"));
        QCOMPARE(linha(1, quinta, "bh"), QString("00:00"));
        QCOMPARE(scalar("select saldohora from repbancodehoras where data = ?", {quinta}).toString(), QString("00:00"));
        QCOMPARE(linha(1, fim, "bhperiodo"), QString("02:00"));
    }

    // The same on an hourly worker's sheet, made from the day records: the date without one gets
    // its row for its movement.
    void horistaMovimentoSemHorario()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        const QDate quarta = ini.addDays(2);
        exec("update repfuncionario set codrephorario = null, codrepparametros = 2 where codrepfuncionario = 3");
        exec("delete from repfuncionariohorariovigencia");
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) values "
             "(3, 1, '2025-01-01', ?), (3, 1, ?, null)",
             {ini.addDays(1), ini.addDays(3)});
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2) values "
             "(3, ?, 'Seg', '08:00', '12:00'), (3, ?, 'Qui', '08:00', '12:00')",
             {ini, ini.addDays(3)});
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values (3, ?, '02:00', "
             "'+', 'ACERTO')",
             {quarta});
        QVERIFY(rodar("Relatorio", false, {3}));
        QCOMPARE(linhas(3), 3);
        QCOMPARE(linha(3, quarta, "dia") + " " + linha(3, quarta, "feriasferiado") + " " + linha(3, quarta, "bh"),
                 QString("Qua Sem horário em vigor 02:00"));
        QCOMPARE(linha(3, ini.addDays(3), "bhtotal") + " " + linha(3, ini.addDays(3), "httotal"), QString("02:00 08:00"));
    }

    // An hourly worker's worked holiday is on his sheet with its punches and hours, and counts in
    // his totals; with "Exibir Somente Pontos em Feriados" its punches are only shown.
    void horistaFeriadoTrabalhado_data()
    {
        QTest::addColumn<bool>("somentePontos");
        QTest::addColumn<QString>("feriado"); // ht/hn of the holiday
        QTest::addColumn<QString>("totais");  // httotal/hntotal of the period
        QTest::newRow("padrão") << false << "01:00/08:00" << "03:00/24:00";
        QTest::newRow("exibir somente pontos em feriados") << true << "00:00/00:00" << "02:00/16:00";
    }
    void horistaFeriadoTrabalhado()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, somentePontos);
        QFETCH(QString, feriado);
        QFETCH(QString, totais);
        PromptRecorder prompts;
        exec("insert into repparametros (codrepparametros, descricao, feriado_exibirsomenteponto) values "
             "(6, 'SOMENTE PONTOS', true) on conflict (codrepparametros) do nothing");
        exec("update repfuncionario set codrepparametros = ? where codrepfuncionario = 3", {somentePontos ? 6 : 1});
        exec("insert into repferiado (descricao, dia, mes, ano) values ('TESTE FERIADO', 11, 3, 2025)");
        // Three nights 22:00-06:00, the second on the holiday.
        for (int d = 0; d < 3; ++d)
            exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2) values "
                 "(3, ?, ?, '22:00', '06:00')",
                 {ini.addDays(d), DiaSemana(ini.addDays(d), "T").left(3)});
        QVERIFY(rodar("Relatorio", false, {3}));
        const QDate dia = ini.addDays(1);
        QCOMPARE(linha(3, dia, "ponto1") + " " + linha(3, dia, "ponto2"), QString("22:00 06:00"));
        QCOMPARE(linha(3, dia, "feriasferiado"), QString("TESTE FERIADO"));
        QCOMPARE(linha(3, dia, "ht") + "/" + linha(3, dia, "hn"), feriado);
        QCOMPARE(linha(3, ini.addDays(2), "httotal") + "/" + linha(3, ini.addDays(2), "hntotal"), totais);
    }

    // A day after the day the sheet is made lacks nothing yet: Thursday and Friday, unpunched
    // when the sheet is made on Wednesday, have their load and no absence (nor a debit to the
    // bank, nor hours excused by a justification that covers Friday); Wednesday is computed as
    // ever. Made on Saturday, the same days are absences.
    void diasPorVir()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        const QDate quarta = ini.addDays(2), quinta = ini.addDays(3), sexta = ini.addDays(4);
        exec("delete from repafdregistro3 where datamarcacao > ?", {quarta});
        exec("update repfuncionario set codrepparametros = 2 where codrepfuncionario = 2"); // a bank
        exec("insert into repjustificativas (codrepjustificativas, descricao) values (9002, 'CONSULTA') "
             "on conflict (codrepjustificativas) do update set descricao = excluded.descricao");
        exec("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, periodoinicial, periodofinal, "
             "abonardiatodo) values (1, 9002, ?, ?, true)",
             {sexta, sexta});
        const auto debitosDoBanco = [&] {
            return scalar("select count(*) from repbancodehoras where codrepfuncionario = 2 and operacao = '-' "
                          "and saldohora <> '00:00'")
                .toInt();
        };
        {
            const THojeFixado hoje(quarta);
            QVERIFY(rodar("Relatorio", true));
            for (const QDate &d : {quinta, sexta})
                for (int func : {1, 2}) {
                    QCOMPARE(linha(func, d, "ch"), QString("08:00"));
                    QCOMPARE(linha(func, d, "fa"), QString("00:00"));
                }
            QCOMPARE(linha(1, quarta, "ex"), QString("01:30"));
            QCOMPARE(linha(1, fim, "fatotal"), QString("00:00"));
            QCOMPARE(linha(1, sexta, "horasabonadas"), QString("00:00"));
            QCOMPARE(linha(1, sexta, "feriasferiado"), QString("CONSULTA"));
            QCOMPARE(debitosDoBanco(), 0);
        }
        const THojeFixado hoje(fim.addDays(-1));
        QVERIFY(rodar("Relatorio", true));
        QCOMPARE(linha(2, quinta, "fa") + " " + linha(2, sexta, "fa"), QString("00:00 00:00")); // to the bank
        QCOMPARE(debitosDoBanco(), 2);
        QCOMPARE(linha(1, quinta, "fa"), QString("08:00"));
        QCOMPARE(linha(1, fim, "fatotal"), QString("08:00"));
        QCOMPARE(linha(1, sexta, "horasabonadas"), QString("08:00"));
    }

    // A rotation's working day on a holiday: absent only when its row works holidays ("Trabalha
    // Feriado"); worked, an ordinary day of the rotation either way.
    void escalaNoFeriado_data()
    {
        QTest::addColumn<bool>("trabalhaFeriado");
        QTest::addColumn<bool>("pontos");
        QTest::addColumn<QString>("dia"); // ht/ex/fa
        QTest::newRow("não trabalha feriado, sem pontos") << false << false << "00:00/00:00/00:00";
        QTest::newRow("trabalha feriado, sem pontos") << true << false << "00:00/00:00/08:00";
        QTest::newRow("não trabalha feriado, trabalhou") << false << true << "08:00/00:00/00:00";
        QTest::newRow("trabalha feriado, trabalhou") << true << true << "08:00/00:00/00:00";
    }
    void escalaNoFeriado()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, trabalhaFeriado);
        QFETCH(bool, pontos);
        QFETCH(QString, dia);
        PromptRecorder prompts;
        const QDate feriado = ini.addDays(1);
        exec("insert into repferiado (descricao, dia, mes, ano) values ('TESTE FERIADO', 11, 3, 2025)");
        exec("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga, trabalharferiado) "
             "values (1, 1, ?, false, ?)",
             {feriado, trabalhaFeriado});
        if (!pontos)
            exec("delete from repafdregistro3 where codrepfuncionario = 1 and datamarcacao = ?", {feriado});
        QVERIFY(rodar("Relatorio", true, {1}));
        QCOMPARE(linha(1, feriado, "ht") + "/" + linha(1, feriado, "ex") + "/" + linha(1, feriado, "fa"), dia);
    }

    // The bank movements the engine decided, the prior balance from a manual row (geradoautomaticamente
    // NULL) and the final balance stored for the next period; nothing doubles on a re-run.
    void bancoDeHoras()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        // The bank's parameter set is in force from March on (a validity period, not the employee's own).
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, datainicio) "
             "values (1, null, 2, '2025-03-01'), (1, 1, 1, '2025-01-01')");
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) "
             "values (1, '2025-03-01', '99:30', '+', 'SALDO INICIAL')");
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo, geradoautomaticamente) "
             "values (1, '2025-03-02', '00:30', '+', 'AJUSTE', null)");
        for (int vez = 0; vez < 2; ++vez) {
            QVERIFY(rodar("Relatorio", vez == 1));
            QCOMPARE(linha(1, ini.addDays(2), "ex"), QString("00:30"));
            QCOMPARE(linha(1, ini.addDays(2), "bh"), QString("01:00"));
            QCOMPARE(linha(1, ini.addDays(3), "bh"), QString("-01:00"));
            QCOMPARE(linha(1, ini.addDays(3), "fa"), QString("00:00"));
            QCOMPARE(scalar("select count(*) from repbancodehoras where codrepfuncionario = 1 and geradoautomaticamente "
                            "and saldohora <> '00:00'")
                         .toInt(),
                     2);
            QCOMPARE(linha(1, fim, "bancodehoras"), QString("100:00"));
            QCOMPARE(linha(1, fim, "bhperiodo"), QString("00:00"));
            QCOMPARE(linha(1, fim, "bhtotal"), QString("100:00"));
            QCOMPARE(scalar("select saldoacumulado from repsaldodehoras where codrepfuncionario = 1 and datasaldo = ?",
                            {fim})
                         .toString(),
                     QString("100:00"));
        }
        QCOMPARE(scalar("select count(*) from repsaldodehoras").toInt(), 1);
        // Written in one group with employee 2: nothing of employee 1's lands on another.
        QCOMPARE(scalar("select count(*) from repbancodehoras where codrepfuncionario <> 1").toInt(), 0);
    }

    // A movement entered by hand counts where the parameter set in force that day keeps a bank and
    // only informs elsewhere, whether the employee's sets all keep one, none does or it changes in
    // the week (either way).
    void movimentoNoDiaComBanco_data()
    {
        QTest::addColumn<QString>("vigencias"); // (set, first day, last day) from Monday, or none
        QTest::addColumn<int>("proprio");       // the employee's own set
        // bancodehoras, bhperiodo, bhtotal at the week's end: the movements that count and the
        // week's own (Wednesday's hour over the half hour kept, Thursday's hour late taken)
        QTest::addColumn<QString>("totais");
        QTest::newRow("banco em todos") << QString() << 2 << "00:00 05:00 05:00";
        QTest::newRow("nenhum banco") << QString() << 1 << "00:00 00:00 00:00";
        QTest::newRow("banco até quarta") << "(2, 0, 2), (1, 3, 6)" << 1 << "00:00 03:00 03:00";
        QTest::newRow("banco desde quinta") << "(1, 0, 2), (2, 3, 6)" << 2 << "00:00 02:00 02:00";
    }
    void movimentoNoDiaComBanco()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, vigencias);
        QFETCH(int, proprio);
        QFETCH(QString, totais);
        PromptRecorder prompts;
        exec("update repfuncionario set codrepparametros = ? where codrepfuncionario = 1", {proprio});
        if (!vigencias.isEmpty())
            exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                                "codrepparametros, datainicio, datafim) select 1, 1, v.p, date '%1' + v.i, date '%1' + v.f "
                                "from (values %2) v(p, i, f)")
                     .arg(ini.toString(Qt::ISODate), vigencias));
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo, geradoautomaticamente) "
             "values (1, ?, '02:00', '+', 'TROCA', false), (1, ?, '03:00', '+', 'TROCA', false)",
             {ini.addDays(1), ini.addDays(3)});
        QVERIFY(rodar("Relatorio", true, {1}));
        QCOMPARE(linha(1, fim, "bancodehoras") + " " + linha(1, fim, "bhperiodo") + " " + linha(1, fim, "bhtotal"), totais);
    }

    // An absence saved through its register: with "Descontar do Banco de Horas" its own
    // movement is the day's debit, counted once, saved once or twice; an excused absence's
    // movements only inform and hand no balance to the next period.
    void faltaJustificadaNoBanco_data()
    {
        QTest::addColumn<bool>("descontar");
        QTest::addColumn<QString>("bhDia"); // the absence's last day
        QTest::addColumn<QString>("saldo"); // the week's final balance, the next week's prior one

        QTest::newRow("descontar do banco, um dia") << true << "-08:00" << "-08:00";
        QTest::newRow("abonar dia todo, três dias") << false << "00:00" << "00:00";
    }

    void faltaJustificadaNoBanco()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, descontar);
        QFETCH(QString, bhDia);
        QFETCH(QString, saldo);
        PromptRecorder prompts;
        // The bank without a stored final balance: the next period adds the bank rows.
        exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
             "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
             "values (3, 'BANCO', true, '02:00', '00:15', 'E') on conflict (codrepparametros) do nothing");
        exec("update repfuncionario set codrepparametros = 3 where codrepfuncionario = 1");
        exec("insert into repjustificativas (codrepjustificativas, descricao) values (9002, 'FALTA') "
             "on conflict (codrepjustificativas) do nothing");
        TFaltaJustificada f;
        f.codrepfuncionario = 1;
        f.codrepjustificativas = 9002;
        f.duracao = descontar ? 1 : 3;
        f.periodofinal = ini.addDays(3); // Thursday
        f.periodoinicial = f.periodofinal.addDays(1 - f.duracao);
        f.horaabonar = "08:00";
        f.descontarbancodehoras = descontar;
        f.abonardiatodo = !descontar;
        f.justificativa = "FALTA";
        f.codrepfaltajustificada =
            scalar("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, periodoinicial, "
                   "periodofinal, horaabonar, descontarbancodehoras, abonardiatodo) values (1, 9002, ?, ?, ?, '08:00', ?, ?) "
                   "returning codrepfaltajustificada",
                   {f.duracao, f.periodoinicial, f.periodofinal, f.descontarbancodehoras, f.abonardiatodo})
                .toInt();
        exec("delete from repafdregistro3 where codrepfuncionario = 1 and datamarcacao between ? and ?",
             {f.periodoinicial, f.periodofinal});
        for (int vez = 0; vez < 2; ++vez) {
            GravarMovimentosFalta(db(), f, false);
            QVERIFY(rodar("Relatorio", vez == 1, {1}));
            QCOMPARE(linha(1, f.periodofinal, "bh"), bhDia);
            QCOMPARE(linha(1, f.periodofinal, "fa"), QString("00:00"));
            QCOMPARE(scalar("select count(*) from repbancodehoras where codrepfuncionario = 1 and geradoautomaticamente "
                            "and saldohora <> '00:00'")
                         .toInt(),
                     0);
            QCOMPARE(linha(1, fim, "bhtotal"), saldo);
        }
        QVERIFY(rodar("Relatorio", false, {1}, nullptr, 1));
        QCOMPARE(linha(1, fim.addDays(7), "bancodehoras"), saldo);
    }

    // A disregarded punch never pairs in the run, whether the punch grid shows it or not.
    void desconsideradoNaoPareia_data()
    {
        QTest::addColumn<bool>("naoExibir");
        QTest::newRow("exibidos na grade") << false;
        QTest::newRow("não exibidos na grade") << true;
    }

    void desconsideradoNaoPareia()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, naoExibir);
        PromptRecorder prompts;
        exec("update repparametros set naoexibirdesconsiderados = ?", {naoExibir});
        ponto(1, "12345678901", ini, {"10:00"});
        exec("update repafdregistro3 set tipo = 'D' where codrepfuncionario = 1 and datamarcacao = ? "
             "and horamarcacao = '10:00'",
             {ini});
        QVERIFY(rodar("Relatorio", false, {1}));
        QCOMPARE(linha(1, ini, "ht"), QString("08:00"));
        QCOMPARE(linha(1, ini, "fa"), QString("00:00"));
        QCOMPARE(linha(1, ini, "ponto2"), QString("12:00"));
        QCOMPARE(linha(1, ini, "ponto5"), QString());
        QCOMPARE(linha(1, fim, "httotal"), QString("39:00"));
    }

    void escolhaPorTipo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QVector<int>>("esperado");
        // lista 5,4,3,2,1; filtered 5,3,1; ticked 1,4,5
        QTest::newRow("espelho da grade") << "Espelho" << 4 << QVector<int>{4};
        QTest::newRow("espelho sem grade: o filtro") << "Espelho" << 0 << QVector<int>{5, 3, 1};
        QTest::newRow("relatorio: marcados do filtro") << "Relatorio" << 0 << QVector<int>{5, 1};
        QTest::newRow("vazio: marcados") << "" << 0 << QVector<int>{5, 1};
        QTest::newRow("ExpMod1: a lista toda") << "ExpMod1" << 0 << QVector<int>{5, 4, 3, 2, 1};
        QTest::newRow("AFDT: a lista toda") << "AFDT" << 4 << QVector<int>{5, 4, 3, 2, 1};
    }
    void escolhaPorTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(int, grade);
        QFETCH(QVector<int>, esperado);
        TREP_Relatorio r;
        TEscolhaFuncionarios e;
        e.lista = {5, 4, 3, 2, 1};
        e.listaFiltrada = QVector<int>{5, 3, 1};
        e.marcados = {1, 4, 5};
        e.funcionarioGrade = grade;
        QCOMPARE(r.EscolherFuncionarios(tipo, e), esperado);
    }

    // A day error leaves its employee out and names him; the others of his group are kept,
    // and the run ends as failed.
    void erroNoDia()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        QStringList onze;
        for (int i = 0; i < 11; ++i)
            onze << QString("%1:00").arg(6 + i, 2, 10, QChar('0'));
        exec("delete from repafdregistro3 where codrepfuncionario = 1 and datamarcacao = ?", {ini.addDays(3)});
        ponto(1, "12345678901", ini.addDays(3), onze);
        QVERIFY(!rodar());
        QVERIFY2(prompts.ultimo().contains("\n\nANA - ATENÇÁO - ERRO NO DIA 13/03/2025: CONFIRA OS PONTOS DESSE DIA!\r"),
                 qPrintable(prompts.ultimo()));
        QVERIFY2(!prompts.ultimo().contains("BIA"), qPrintable(prompts.ultimo()));
        QCOMPARE(linhas(1), 0);
        QCOMPARE(linhas(2), 7);
        QCOMPARE(totais(2).value(0), QString("39:00"));
    }

    // An empty or all-zero PIS matches no punch; the code still does.
    void pisVazioNaoCasa()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        exec("update repfuncionario set pis = '000000000000' where codrepfuncionario = 2");
        ponto(0, "000000000000", ini, {"03:00", "04:00"});
        exec("update repafdregistro3 set codrepfuncionario = null where codrepfuncionario = 2 and datamarcacao = ?",
             {ini.addDays(1)});
        QVERIFY(rodar());
        QCOMPARE(linha(2, ini, "ponto5"), QString());
        QCOMPARE(linha(2, ini, "ht"), QString("08:00"));
        QCOMPARE(linha(2, ini.addDays(1), "ponto1"), QString());
        QCOMPARE(linha(2, ini.addDays(1), "fa"), QString("08:00"));
    }

    // Hourly worker: rows from the day records, replaced on a second run; a manual debit counts
    // by its operation (his parameter set keeps a bank).
    void horistaDuasVezes()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        exec("update repfuncionario set codrepparametros = 2 where codrepfuncionario = 3");
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, tipo2) "
             "values (3, ?, 'Seg', '08:00', '09:00', '12:00', null, 'D'), (3, ?, 'Ter', '21:00', '23:00', null, null, null)",
             {ini, ini.addDays(1)});
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values "
             "(3, ?, '01:00', '+', 'A'), (3, ?, '00:30', '-', 'B')",
             {ini, ini});
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values "
             "(3, ?, '00:30', '-', 'C')",
             {ini.addDays(1)});
        // An excused absence's movement only informs: it moves nothing.
        exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, justificado) values "
             "(3, ?, '08:00', '-', true)",
             {ini});
        for (int vez = 0; vez < 2; ++vez) {
            QVERIFY(rodar("Relatorio", false, {3}));
            QCOMPARE(linhas(3), 2);
            QCOMPARE(linha(3, ini, "ponto2"), QString("12:00")); // the disregarded punch is left out
            QCOMPARE(linha(3, ini, "ht"), QString("04:00"));
            QCOMPARE(linha(3, ini, "bh"), QString("00:30"));
            QCOMPARE(linha(3, ini.addDays(1), "ht"), QString("01:00"));
            QCOMPARE(linha(3, ini.addDays(1), "hn"), QString("01:09")); // the engine's reduced hour
            QCOMPARE(linha(3, ini.addDays(1), "bh"), QString("-00:30"));
            QCOMPARE(linha(3, ini.addDays(1), "httotal"), QString("05:00"));
            QCOMPARE(linha(3, ini.addDays(1), "bhtotal"), QString("00:00"));
            QCOMPARE(linha(3, ini.addDays(1), "fatotal"), QString("00:00"));
        }
        // A set that keeps no bank: the same movements only inform.
        exec("update repfuncionario set codrepparametros = 1 where codrepfuncionario = 3");
        QVERIFY(rodar("Relatorio", false, {3}));
        QCOMPARE(linha(3, ini, "bh"), QString("00:00"));
        QCOMPARE(linha(3, ini.addDays(1), "bh"), QString("00:00"));
    }

    // A holiday's share of the weekly rest is its load under the schedule in force that day.
    void dsrFeriadoNoHorarioVigente_data()
    {
        QTest::addColumn<QDate>("feriado");
        QTest::addColumn<QDate>("ultimaNoite");
        QTest::addColumn<QString>("dsr"); // Sunday's 08:00 and the holiday's load

        QTest::newRow("terça das noites") << QDate(2025, 3, 11) << QDate(2025, 3, 12) << "15:00";
        QTest::newRow("sábado das noites") << QDate(2025, 3, 15) << QDate(2025, 3, 15) << "15:00";
        QTest::newRow("quinta, já no comercial") << QDate(2025, 3, 13) << QDate(2025, 3, 12) << "16:00";
        QTest::newRow("sábado, já no comercial") << QDate(2025, 3, 15) << QDate(2025, 3, 12) << "08:00";
    }
    void dsrFeriadoNoHorarioVigente()
    {
        PRX_REQUIRE_DB();
        QFETCH(QDate, feriado);
        QFETCH(QDate, ultimaNoite);
        QFETCH(QString, dsr);
        PromptRecorder prompts;
        noitesAte(1, ultimaNoite, 4);
        exec("insert into repferiado (descricao, dia, mes, ano) values ('TESTE FERIADO', ?, ?, ?)",
             {feriado.day(), feriado.month(), feriado.year()});
        QVERIFY(rodar("Relatorio", true, {1}));
        QCOMPARE(linha(1, fim, "dsrtotal"), dsr);
    }

    // "Somar Feriados como DSR" of each holiday is the one of the parameter set in force on its
    // day, on the sheet and on the summary mirror's DSR line alike.
    void dsrFeriadoNoParametroVigente_data()
    {
        QTest::addColumn<int>("antes"); // the set up to Wednesday 12/03
        QTest::addColumn<int>("depois"); // the set from Thursday 13/03, and on the last day
        QTest::addColumn<QString>("dsr"); // Sunday's 08:00 and each summed holiday's load

        QTest::newRow("somados até quarta") << 4 << 1 << "16:00";
        QTest::newRow("somados a partir de quinta") << 1 << 4 << "16:00";
        QTest::newRow("somados o período todo") << 4 << 4 << "24:00";
    }
    void dsrFeriadoNoParametroVigente()
    {
        PRX_REQUIRE_DB();
        QFETCH(int, antes);
        QFETCH(int, depois);
        QFETCH(QString, dsr);
        PromptRecorder prompts;
        exec("delete from repfuncionariohorariovigencia where codrepfuncionario = 1");
        exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
             "datainicio, datafim) values (1, 1, ?, '2025-01-01', '2025-03-12'), (1, 1, ?, '2025-03-13', null)",
             {antes, depois});
        // Tuesday under the first set, Friday under the second.
        exec("insert into repferiado (descricao, dia, mes, ano) values ('TESTE FERIADO', 11, 3, 2025), "
             "('TESTE FERIADO 2', 14, 3, 2025)");
        QVERIFY(rodar("Relatorio", true, {1}));
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        QCOMPARE(linha(1, fim, "dsrtotal"), dsr);
        QVector<TFuncionarioEspelhoResumido> f(1);
        f[0].codrepfuncionario = 1;
        const TEspelhoResumido espelho = LerEspelhoResumido(db(), f, ini, fim);
        QVERIFY(espelho.funcionarios.value(0).banco.has_value());
        QCOMPARE(espelho.funcionarios.value(0).banco->dsrtotal, dsr);
    }

    // An hourly worker's night is the night of the schedule in force on the day.
    void horistaNoturnoDoHorarioVigente()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        noitesAte(3, ini.addDays(1));
        exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2) values "
             "(3, ?, 'Seg', '21:00', '23:00'), (3, ?, 'Qua', '21:00', '23:00')",
             {ini, ini.addDays(2)});
        QVERIFY(rodar("Relatorio", false, {3}));
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        QCOMPARE(linha(3, ini, "ht") + " " + linha(3, ini, "hn"), QString("00:00 02:00"));
        QCOMPARE(linha(3, ini.addDays(2), "ht") + " " + linha(3, ini.addDays(2), "hn"), QString("01:00 01:09"));
        QCOMPARE(linha(3, ini.addDays(2), "hntotal"), QString("03:09"));
    }

    // Only one run at a time per company database.
    void umaApuracaoPorVez()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        QSqlDatabase outra = m_banco->abrirOutraConexao("outra_estacao");
        {
            TravaSessao trava(outra, ChaveTrava::Apuracao);
            QVERIFY(trava.obtida());
            QVERIFY(!rodar());
            QVERIFY(prompts.ultimo().contains("em andamento"));
            QCOMPARE(linhas(1), 0);
        }
        QVERIFY(rodar());
        QCOMPARE(linhas(1), 7);
    }

    // "Ignorar dados salvos" clears what a stored row says of absence and overtime on the days the
    // run leaves alone (here a Saturday without a schedule nor a punch), and only there: a
    // recomputed day's row (Monday's, punched) is replaced, never updated first.
    void ignorarSoNosDiasNaoRefeitos()
    {
        PRX_REQUIRE_DB();
        exec("update repfuncionario set codrephorario = null where codrepfuncionario = 2");
        for (const QDate &d : {ini, ini.addDays(5)})
            exec("insert into reprelapuracaoponto (codrepfuncionario, data, dia, ht, fa, ex, faltaunica, extraunico) "
                 "values (2, ?, 'x', '05:00', '01:00', '02:00', '03:00', '04:00')",
                 {d});
        exec("create temp table atualizadas (data date)");
        exec("create function anotar_atualizada() returns trigger language plpgsql as $$ "
             "begin insert into atualizadas values (old.data); return new; end $$");
        exec("create trigger anotar_atualizada before update on reprelapuracaoponto for each row "
             "execute function anotar_atualizada()");
        const bool ok = rodar("Relatorio", true, {2});
        const QString atualizadas = scalar("select string_agg(data::text, ',' order by data) from atualizadas").toString();
        exec("drop trigger anotar_atualizada on reprelapuracaoponto");
        exec("drop function anotar_atualizada()");
        exec("drop table atualizadas");
        QVERIFY(ok);
        QCOMPARE(atualizadas, ini.addDays(5).toString(Qt::ISODate));
        for (const char *coluna : {"fa", "ex", "faltaunica", "extraunico"})
            QVERIFY2(linha(2, ini.addDays(5), coluna).isEmpty(), coluna);
        QCOMPARE(linha(2, ini.addDays(5), "ht"), QString("05:00"));
        QCOMPARE(scalar("select count(*) from reprelapuracaoponto where codrepfuncionario = 2 and data = ?", {ini}).toInt(), 1);
        QVERIFY(linha(2, ini, "ht") != QString("05:00"));
    }

    // A run over more employees than one group read and written together (50) and than the
    // first re-planning of its statements (16), once with the rows written alone and once with
    // the stored ones cleared first: every employee, on either side of a group's edge, gets the
    // week and the totals one employee gets.
    void muitosFuncionarios()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        const QVector<int> codigos = muitos();
        for (bool ignorar : {false, true}) {
            TREP_Relatorio r(db());
            TPedidoEspelho p;
            p.dtpInicial = ini;
            p.dtpFinal = fim;
            p.IgnorarDadosSalvos = ignorar;
            p.tipo = "Relatorio";
            p.escolha.lista = codigos;
            p.escolha.marcados = codigos;
            QVERIFY(r.GerarEspelho(p));
            QCOMPARE(scalar("select count(*) from reprelapuracaoponto where codrepfuncionario >= 100").toInt(), 60 * 7);
            for (int c : {100, 115, 116, 149, 150, 159})
                QCOMPARE(totais(c), (QStringList{"39:00", "00:00", "01:30", "01:00", "40:00", "08:00", "47:00",
                                                  "00:00", "00:00", "00:00", "00:30"}));
        }
        QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join('|')));
        semMuitos();
    }

    // The server refuses one employee's rows: his group is written again one employee at a
    // time, so he alone is left out, whole, and the next group is written too. The run ends as
    // failed, naming him with the reason: the program's words first where a user can act on it
    // (another station holding his rows past the stations' lock_timeout), the server's after.
    void gravacaoRecusada_data()
    {
        QTest::addColumn<bool>("outraEstacao");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("gatilho") << false << "\n\nF120 - Erro Gravar Apuração: sexta-feira de 120 recusada";
        QTest::newRow("outra estação com as linhas dele")
            << true
            << "\n\nF120 - Erro Gravar Apuração: outra estação de trabalho está alterando os mesmos registros neste "
               "momento; execute a apuração novamente (Mensagem do servidor: canceling statement due to lock timeout)";
    }
    void gravacaoRecusada()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, outraEstacao);
        QFETCH(QString, motivo);
        PromptRecorder prompts;
        const QVector<int> codigos = muitos();
        exec("create function recusar_apuracao() returns trigger language plpgsql as $$ begin "
             "if new.codrepfuncionario = 120 and new.data = date '2025-03-14' then "
             "raise exception 'sexta-feira de % recusada', new.codrepfuncionario; end if; return new; end $$");
        if (!outraEstacao)
            exec("create trigger recusar_apuracao before insert or update on reprelapuracaoponto "
                 "for each row execute function recusar_apuracao()");
        exec("insert into reprelapuracaoponto (codrepfuncionario, data, dia, ht) values (120, ?, 'Seg', '99:00')", {ini});
        // Another station holds his row; every connection of this one, the run's workers' too,
        // under a lock_timeout as a role's setting gives it.
        QSqlDatabase outra;
        if (outraEstacao) {
            outra = m_banco->abrirOutraConexao(QStringLiteral("outraEstacaoApuracao"));
            QVERIFY(outra.transaction());
            ExecutarTeste(outra, "select 1 from reprelapuracaoponto where codrepfuncionario = 120 for update");
            exec(QStringLiteral("alter database %1 set lock_timeout = '300ms'").arg(db().databaseName()));
            exec("set lock_timeout = '300ms'");
        }
        const auto soltar = [&] {
            if (!outra.isValid())
                return;
            outra.rollback();
            outra.close();
            outra = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("outraEstacaoApuracao"));
            exec(QStringLiteral("alter database %1 reset lock_timeout").arg(db().databaseName()));
            exec("reset lock_timeout");
        };
        const auto desfazer = qScopeGuard(soltar);
        TREP_Relatorio r(db());
        QVector<int> entregues;
        r.ImprimirEspelhos = [&](const TPedidoEspelho &, const QSqlDatabase &) {
            return ImpressaoEspelhosSimples([&entregues](const TContextoEspelho &c) -> TImpressaoEspelhos::TEntrega {
                return [&entregues, codigo = c.codrepfuncionario] { entregues << codigo; };
            });
        };
        TPedidoEspelho p;
        p.dtpInicial = ini;
        p.dtpFinal = fim;
        p.IgnorarDadosSalvos = true;
        p.tipo = "Relatorio";
        p.escolha.lista = codigos;
        p.escolha.marcados = codigos;
        const bool ok = r.GerarEspelho(p);
        soltar();
        exec("drop trigger if exists recusar_apuracao on reprelapuracaoponto");
        exec("drop function recusar_apuracao()");
        QVERIFY(!ok);
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY2(prompts.ultimo().endsWith(motivo), qPrintable(prompts.ultimo()));
        QCOMPARE(scalar("select count(*) from reprelapuracaoponto where codrepfuncionario >= 100").toInt(), 59 * 7 + 1);
        QCOMPARE(linha(120, ini, "ht"), QString("99:00")); // his stored row as it was
        for (int c : {100, 119, 121, 149, 150, 159})
            QCOMPARE(totais(c).value(0), QString("39:00"));
        QCOMPARE(entregues.size(), 59);
        QVERIFY(!entregues.contains(120));
        semMuitos();
    }

    // The consumer hooks get the open rows.
    void ganchosERegistro()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        TREP_Relatorio r(db());
        QStringList vistos;
        r.ImprimirEspelhos = [&](const TPedidoEspelho &, const QSqlDatabase &) {
            return ImpressaoEspelhosSimples([&vistos](const TContextoEspelho &c) -> TImpressaoEspelhos::TEntrega {
                const QString visto =
                    QString("%1:%2:%3").arg(c.codrepfuncionario).arg(c.QApuracao->recordCount()).arg(c.saldoAnterior);
                return [&vistos, visto] { vistos << visto; };
            });
        };
        QVector<int> fim;
        r.MostrarRelatorios = [&](const TContextoFimApuracao &c) { fim = c.processados; };
        QVERIFY(rodar("Relatorio", false, {2, 1}, &r));
        QCOMPARE(vistos, (QStringList{"1:7:00:00", "2:7:00:00"}));
        QCOMPARE(fim, (QVector<int>{1, 2}));
    }
};

QTEST_MAIN(TstApuracao)
#include "tst_apuracao.moc"
