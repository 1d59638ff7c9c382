#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/cadastros/cadastrorep_falta_justificada.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/correcoesponto.h"
#include "timekeeping/ponto/janela/cadastrarponto.h"
#include "timekeeping/ponto/janela/inserirmultiplosdias.h"
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/localizacaomapa.h"
#include "timekeeping/ponto/janela/pontosdispositivo.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

// The corrections of the punch grid: a punch inserted or disregarded with its reason, history
// and rebuilt days in one transaction; the clock an inserted punch goes to; the night shift's
// date; a grid that another station changed; the punch window itself.
class TstCorrecoesPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    PontoFixture f;
    int m_comercial = 0, m_motivo = 0;
    const QDate m_seg{2026, 3, 9};

    int contar(const QString &sql) { return m_banco.scalar(sql).toInt(); }
    // Another workstation: fn on a connection of its own, on a thread of its own.
    std::thread estacao(const QString &nome, std::function<void(const QSqlDatabase &)> fn)
    {
        return std::thread([this, nome, fn = std::move(fn)] {
            {
                const QSqlDatabase db = m_banco.banco().abrirOutraConexao(nome);
                fn(db);
            }
            QSqlDatabase::removeDatabase(nome);
        });
    }
    // The locks of this database that some session waits for.
    int esperando(const QString &condicao = "true")
    {
        return contar("select count(*) from pg_locks where not granted and " + condicao
                      + " and database = (select oid from pg_database where datname = current_database())");
    }
    int novoRelogio(const QString &nome, bool ativo)
    {
        m_banco.exec(QStringLiteral("insert into rep (descricao, ativo) values ('%1', %2)").arg(nome, ativo ? "true" : "false"));
        return contar("select max(codrep) from rep");
    }
    // The grid of the employee opened on Monday..Wednesday and put on day d.
    TDiaGrade grade(TREP_Gerenciamento_Ponto &m, int func, const QDate &d)
    {
        m.OrganizarPontos(m_seg, m_seg.addDays(2), func, "Relatorio", false);
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        g->locate("data", d);
        TDiaGrade dia;
        dia.codrepgerenciamentodeponto = g->value("codrepgerenciamentodeponto").toInt();
        dia.data = d;
        for (int i = 0; i < 10; ++i) {
            dia.ponto[i] = g->value(QStringLiteral("ponto%1").arg(i + 1)).toString();
            dia.codponto[i] = g->value(QStringLiteral("codponto%1").arg(i + 1)).toInt();
            dia.tipo[i] = g->value(QStringLiteral("tipo%1").arg(i + 1)).toString().trimmed();
            dia.repetido[i] = g->value(QStringLiteral("repetido%1").arg(i + 1)).toBool();
        }
        return dia;
    }

    // The punch window showing the employee's Monday to Wednesday: the dates first, then the
    // employee, whose choice displays the grid.
    void exibirTresDias(TFListaREP_Gerenciamento_Ponto &janela, int funcionario)
    {
        janela.show();
        REP_Funcionario().Lista(janela.DBLookupComboBox1);
        EscreverEditData(janela.dtpInicial, m_seg);
        EscreverEditData(janela.dtpFinal, m_seg.addDays(2));
        janela.DBLookupComboBox1->setKeyValue(funcionario);
    }

    // The schedules of the typed-time tests, by name, each made once: noite14 is the night
    // 22:00-02:00 03:00-06:00 (CH/AN 07:51, CHN 06:51) with "Fechamento" 14:00 Monday to Friday,
    // the weekend off; sexta23 the office 08:00-17:00 with "Fechamento" 23:00 on Friday.
    QHash<QString, int> m_horariosDigitados;
    int horarioDigitado(const QString &nome)
    {
        if (nome == u"comercial")
            return m_comercial;
        if (const auto it = m_horariosDigitados.constFind(nome); it != m_horariosDigitados.cend())
            return *it;
        int cod = 0;
        if (nome == u"12x36") {
            cod = f.horario("12X36", "19:00", "07:00", "12:00", true);
        } else if (nome == u"sexta23") {
            cod = f.horario("SEXTA 23", "08:00", "17:00", "23:59");
            m_banco.exec(QStringLiteral("update rephorario set sextahorabasedia = '23:00' where codrephorario = %1").arg(cod));
        } else {
            QStringList cols{"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna", "sabadohorabasedia",
                             "domingohorabasedia"};
            QStringList vals{"'NOITE 14'", "'22:00'", "'05:00'", "'52:30'", "'23:59'", "'23:59'"};
            for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta"})
                for (const char *c : {"", "ent1", "sai1", "ent2", "sai2", "chcan", "chn", "horabasedia"})
                    cols << QLatin1String(d) + QLatin1String(c);
            for (int i = 0; i < 5; ++i)
                vals << "true" << "'22:00'" << "'02:00'" << "'03:00'" << "'06:00'" << "'07:51'" << "'06:51'" << "'14:00'";
            m_banco.exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(','), vals.join(',')));
            cod = contar("select max(codrephorario) from rephorario");
        }
        return m_horariosDigitados[nome] = cod;
    }
    // An employee of the typed-time tests on a schedule ("noite14>comercial": the second from
    // Wednesday on; "12x36": his own, worked every other day from Monday by the rotation) with his punches
    // ("d hh:mm", d from Monday).
    int funcionarioDigitado(const QString &horario, const QString &pontos)
    {
        static int n = 0;
        const QString pis = QStringLiteral("7%1").arg(++n, 10, 10, QLatin1Char('0'));
        const bool revezamento = horario == u"12x36";
        const int cod = f.funcionario("DIGITADO " + pis, pis, horarioDigitado(horario.section(u'>', 0, 0)));
        if (revezamento)
            f.escala(cod, horarioDigitado(horario), m_seg.addDays(-6), m_seg.addDays(13),
                     QStringLiteral("(d::date - date '%1') % 2 = 0").arg(m_seg.addDays(-6).toString(Qt::ISODate)));
        if (horario.contains(u'>'))
            m_banco.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio) "
                                        "values (%1, %2, '%3')")
                             .arg(cod)
                             .arg(horarioDigitado(horario.section(u'>', 1)))
                             .arg(m_seg.addDays(2).toString(Qt::ISODate)));
        for (const QString &p : pontos.split(u',', Qt::SkipEmptyParts))
            f.ponto(pis, m_seg.addDays(p.section(u' ', 0, 0).toInt()), p.section(u' ', 1), "B", cod);
        return cod;
    }
    // The punches a row of the punch grid shows, as "hh:mm hh:mm".
    static QString linhaDaGrade(DataSet *g, const QDate &d)
    {
        if (!g->locate("data", d))
            return "-";
        QStringList r;
        for (int i = 1; i <= 10; ++i)
            if (const QString p = g->value(QStringLiteral("ponto%1").arg(i)).toString().trimmed(); !p.isEmpty())
                r << p;
        return r.join(u' ');
    }

private slots:
    void initTestCase()
    {
        m_comercial = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!m_comercial)
            return;
        m_banco.exec("insert into repmotivo (motivo) values ('ESQUECEU')");
        m_motivo = contar("select max(codrepmotivo) from repmotivo");
    }
    void init() { PRX_REQUIRE_DB(); }

    // The default period: this month or the one before, across a year's turn.
    void periodo_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<bool>("mesAtual");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::newRow("anterior") << QDate(2026, 3, 20) << false << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("janeiro") << QDate(2026, 1, 5) << false << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        QTest::newRow("atual") << QDate(2024, 2, 10) << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("dezembro atual") << QDate(2026, 12, 31) << true << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    }
    void periodo()
    {
        QFETCH(QDate, hoje);
        QFETCH(bool, mesAtual);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        const TPeriodo p = PeriodoPadrao(hoje, mesAtual);
        QCOMPARE(p.inicial, inicial);
        QCOMPARE(p.final, final);
    }

    void colunas_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("slot");
        QTest::newRow("ponto3") << "ponto3" << 3;
        QTest::newRow("exibirponto10") << "exibirponto10" << 10;
        QTest::newRow("data") << "data" << 0;
        QTest::newRow("ponto11") << "ponto11" << 0;
    }
    void colunas()
    {
        QFETCH(QString, coluna);
        QFETCH(int, slot);
        QCOMPARE(SlotDaColuna(coluna), slot);
    }

    // The clock an inserted punch goes to: the linked one, else the first active one, else any
    // (and the employee is linked to it), else none.
    void relogio()
    {
        m_banco.exec("delete from vinculorepfuncionario");
        m_banco.exec("delete from rep");
        const int a = f.funcionario("REL", "10101010101", m_comercial);
        QCOMPARE(EscolherRelogio(m_banco.db(), a), 0);
        const int inativo = novoRelogio("INATIVO", false);
        QCOMPARE(EscolherRelogio(m_banco.db(), a), inativo);
        QCOMPARE(contar(QStringLiteral("select codigonorep from vinculorepfuncionario where codrepfuncionario = %1").arg(a)), a);
        const int ativo = novoRelogio("ATIVO", true);
        const int b = f.funcionario("REL2", "20202020202", m_comercial);
        QCOMPARE(EscolherRelogio(m_banco.db(), b), ativo);
        QCOMPARE(EscolherRelogio(m_banco.db(), a), inativo); // linked
    }

    // An insertion and a disregard: the punch, its reason, the history entry and the rebuilt
    // day, with the key of the punch just inserted.
    void inserirEDesconsiderar()
    {
        novoRelogio("R1", true);
        const int eva = f.funcionario("EVA", "30303030303", m_comercial);
        f.ponto("30303030303", m_seg, "08:00", "B", eva);
        f.ponto("30303030303", m_seg, "12:00", "B", eva);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        TCorrecoesPonto c(m);
        QCOMPARE(c.InserirPonto(eva, grade(m, eva, m_seg), "13:00", m_motivo), TResultadoCorrecao::Feito);
        const int cod = contar(QStringLiteral("select codrepafdregistro3 from repafdregistro3 where codrepfuncionario = %1 "
                                              "and horamarcacao = '13:00'").arg(eva));
        QCOMPARE(contar(QStringLiteral("select count(*) from repmotivoponto where codrepgerenciamentodeponto = %1 "
                                       "and tipo = 'I' and codrepmotivo = %2").arg(cod).arg(m_motivo)), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from historicoregistro where modulo = 'Gerenciamento de Ponto' "
                                       "and codregistro = %1").arg(cod)), 1);
        QCOMPARE(f.pontos(eva, m_seg), QString("08:00/B 12:00/B 13:00/I"));
        // Stored with the PIS in the form of the clock's punches of the day.
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(distinct pis, ',') from repafdregistro3 "
                                               "where codrepfuncionario = %1").arg(eva)).toString(),
                 QString("030303030303"));

        // The 12:00 punch disregarded from its cell.
        const TDiaGrade dia = grade(m, eva, m_seg);
        QCOMPARE(c.DesconsiderarPonto(eva, dia, 2, m_motivo), TResultadoCorrecao::Feito);
        QCOMPARE(m_banco.scalar(QStringLiteral("select tipo from repafdregistro3 where codrepafdregistro3 = %1")
                                    .arg(dia.codponto[1])).toString(), QString("D"));
        QCOMPARE(contar(QStringLiteral("select count(*) from repmotivoponto where codrepgerenciamentodeponto = %1 "
                                       "and tipo = 'D'").arg(dia.codponto[1])), 1);
        QVERIFY(f.pontos(eva, m_seg).contains("12:00/D"));

        // An empty slot or a column that is no punch: refused, nothing written.
        const int motivos = contar("select count(*) from repmotivoponto");
        QVERIFY_THROWS_EXCEPTION(ErroPrx, c.DesconsiderarPonto(eva, grade(m, eva, m_seg), 9, m_motivo));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, c.DesconsiderarPonto(eva, grade(m, eva, m_seg), 0, m_motivo));
        QCOMPARE(contar("select count(*) from repmotivoponto"), motivos);
    }

    // A punch inserted or disregarded can move where days begin further than the two days on each
    // side of its row: work on days off whose pairs run from one day into the next carries the
    // change on. Each punch stays on exactly one day record, the one a rebuild of the whole
    // period gives it.
    void correcaoAlcancaOsDiasAdiante()
    {
        novoRelogio("R5", true);
        const QString pis = QStringLiteral("38383838383");
        const int h = f.horario("SÓ SEGUNDA", "08:00", "17:00", "23:59");
        m_banco.exec(QStringLiteral("update rephorario set terca = false, quarta = false, quinta = false, sexta = false "
                                    "where codrephorario = %1").arg(h));
        const int teo = f.funcionario("TEO", pis, h);
        for (const char *p : {"1 10:25", "1 11:48", "1 13:42", "2 13:03", "2 17:40", "3 08:08", "3 10:49", "3 12:02",
                              "3 17:00", "4 15:49", "4 18:21", "4 19:22", "4 20:53"})
            f.ponto(pis, m_seg.addDays(QString::fromLatin1(p).section(u' ', 0, 0).toInt()), QString::fromLatin1(p).section(u' ', 1),
                    "B", teo);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        TRegistrosPonto &registros = m;
        const QDate de = m_seg.addDays(-3), ate = m_seg.addDays(13);
        QVERIFY(registros.RecalcularPontos(teo, de, ate));
        // Each punch on one day record; the records those of the whole period rebuilt.
        const auto conferir = [&] {
            QCOMPARE(contar(QStringLiteral("select count(*) from repafdregistro3 r where r.codrepfuncionario = %1 and "
                                           "(select count(*) from repgerenciamentodeponto g where g.codrepfuncionario = %1 "
                                           "and r.codrepafdregistro3 in (g.codponto1, g.codponto2, g.codponto3, g.codponto4, "
                                           "g.codponto5, g.codponto6, g.codponto7, g.codponto8, g.codponto9, g.codponto10)) <> 1")
                                .arg(teo)),
                     0);
            QStringList antes, depois;
            for (QDate d = de; d <= ate; d = d.addDays(1))
                antes << f.pontos(teo, d);
            QVERIFY(registros.RecalcularPontos(teo, de, ate));
            for (QDate d = de; d <= ate; d = d.addDays(1))
                depois << f.pontos(teo, d);
            QCOMPARE(antes, depois);
        };
        conferir();
        TCorrecoesPonto c(registros);
        const auto dia = [&](const QDate &d) {
            const int registro = contar(QStringLiteral("select codrepgerenciamentodeponto from repgerenciamentodeponto where "
                                                       "codrepfuncionario = %1 and data = '%2'").arg(teo).arg(d.toString(Qt::ISODate)));
            return c.LerDia(registro);
        };
        QCOMPARE(c.InserirPonto(teo, dia(m_seg.addDays(1)), "05:30", m_motivo), TResultadoCorrecao::Feito);
        conferir();
        QCOMPARE(c.DesconsiderarPonto(teo, dia(m_seg.addDays(1)), 1, m_motivo), TResultadoCorrecao::Feito);
        conferir();
    }

    // A day rebuilt by another station since the grid showed it: nothing is written.
    void gradeDesatualizada()
    {
        const int ivo = f.funcionario("IVO", "40404040404", m_comercial);
        f.ponto("40404040404", m_seg, "08:00", "B", ivo);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        TCorrecoesPonto c(m);
        const TDiaGrade visto = grade(m, ivo, m_seg);
        TREP_Gerenciamento_Ponto outra(TJanelasCadastro{}, m_banco.db());
        QVERIFY(outra.RecalcularPontos(ivo, m_seg, m_seg));
        const int pontos = contar("select count(*) from repafdregistro3");
        QCOMPARE(c.InserirPonto(ivo, visto, "12:00", m_motivo), TResultadoCorrecao::Desatualizado);
        QCOMPARE(c.DesconsiderarPonto(ivo, visto, 1, m_motivo), TResultadoCorrecao::Desatualizado);
        QCOMPARE(contar("select count(*) from repafdregistro3"), pontos);
        QCOMPARE(m_banco.scalar(QStringLiteral("select tipo from repafdregistro3 where codrepafdregistro3 = %1")
                                    .arg(visto.codponto[0])).toString(), QString("B"));
    }

    // A correction made while another station rebuilds the same employees survives the
    // rebuild. This station holds the employee's lock, as a correction does from its first
    // statement; the other station's rebuild of a group holding him waits for it; the
    // correction is written and committed; the rebuild then writes what is stored now.
    void correcaoDuranteRecalculo_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ponto inserido") << "inserir" << "61616161616" << "08:02/B 10:45/I 12:03/B 13:04/B 17:05/B false";
        QTest::newRow("ponto desconsiderado") << "desconsiderar" << "62626262626" << "08:02/B 12:03/D 13:04/B 17:05/B false";
        QTest::newRow("marcar como falta") << "falta" << "63636363636" << "08:02/B 12:03/B 13:04/B 17:05/B true";
    }
    void correcaoDuranteRecalculo()
    {
        QFETCH(QString, acao);
        QFETCH(QString, pis);
        QFETCH(QString, esperado);
        novoRelogio("CORRIDA", true);
        const int ze = f.funcionario("ZE " + acao, pis, m_comercial);
        const int outro = f.funcionario("OUTRO " + acao, "", m_comercial);
        for (const char *h : {"08:02", "12:03", "13:04", "17:05"})
            f.ponto(pis, m_seg, h, "B", ze);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        TCorrecoesPonto c(m);
        const TDiaGrade dia = grade(m, ze, m_seg);

        Transacao tr(m_banco.db());
        TravarTransacao(m_banco.db(), ChaveTrava::RecalculoPonto, ze);
        std::thread outra = estacao("outraEstacao", [&](const QSqlDatabase &db) {
            TRegistrosPonto(db).RecalcularGrupo({outro, ze}, m_seg, m_seg.addDays(2));
        });
        while (esperando("locktype = 'advisory'") < 1)
            std::this_thread::yield();
        bool feito = false;
        if (acao == "inserir")
            feito = c.InserirPonto(ze, dia, "10:45", m_motivo) == TResultadoCorrecao::Feito;
        else if (acao == "desconsiderar")
            feito = c.DesconsiderarPonto(ze, dia, 2, m_motivo) == TResultadoCorrecao::Feito;
        else
            feito = c.MarcarComoFalta(ze, m_seg);
        tr.confirmar();
        outra.join();
        QVERIFY(feito);
        QCOMPARE(f.pontos(ze, m_seg) + ' '
                     + m_banco.scalar(QStringLiteral("select naoenviarfaltabancohoras from repgerenciamentodeponto "
                                                     "where codrepfuncionario = %1 and data = '%2'")
                                          .arg(ze)
                                          .arg(m_seg.toString(Qt::ISODate)))
                           .toString(),
                 esperado);
        QCOMPARE(f.registros(outro), 3);
    }

    // "Abonar" written while another station's rebuild of the employee, which read the days
    // before the justified absence was saved, waits to write them (a trigger holds it at the
    // insert): the flag waits for that rebuild and lands on the records it writes.
    void abonoDuranteRecalculo()
    {
        const int rita = f.funcionario("RITA", "64646464646", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        grade(m, rita, m_seg);
        m_banco.exec(QStringLiteral("create function segura_rita() returns trigger language plpgsql as $$ begin "
                                    "if new.codrepfuncionario = %1 then perform pg_advisory_xact_lock_shared(4243); end if; "
                                    "return new; end $$").arg(rita));
        m_banco.exec("create trigger segura_rita before insert on repgerenciamentodeponto for each row "
                     "execute function segura_rita()");
        m_banco.exec("select pg_advisory_lock(4243)");
        std::thread recalculo = estacao("recalculo", [&](const QSqlDatabase &db) {
            TRegistrosPonto(db).RecalcularPontos(rita, m_seg, m_seg.addDays(2));
        });
        while (esperando() < 1)
            std::this_thread::yield();
        m_banco.exec("insert into repjustificativas (descricao) values ('Consulta')");
        m_banco.exec(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, "
                                    "periodoinicial, periodofinal, abonardiatodo) values (%1, (select max(codrepjustificativas) "
                                    "from repjustificativas), '%2', '%2', true)")
                         .arg(rita)
                         .arg(m_seg.toString(Qt::ISODate)));
        std::atomic<bool> abonado = false;
        std::thread abono = estacao("abono", [&](const QSqlDatabase &db) {
            TRegistrosPonto r(db);
            TCorrecoesPonto(r).DefinirAbono(rita, m_seg, true);
            abonado = true;
        });
        while (esperando() < 2 && !abonado)
            std::this_thread::yield();
        m_banco.exec("select pg_advisory_unlock(4243)");
        recalculo.join();
        abono.join();
        m_banco.exec("drop trigger segura_rita on repgerenciamentodeponto");
        QVERIFY(m_banco.scalar(QStringLiteral("select abonar from repgerenciamentodeponto where codrepfuncionario = %1 "
                                              "and data = '%2'").arg(rita).arg(m_seg.toString(Qt::ISODate))).toBool());
    }

    // A night shift (22:00 to 06:00, day boundary 20:00): 02:00 typed into Monday is stored on
    // Tuesday and stays on Monday's row; 23:00 stays on Monday.
    void turnoNoturno()
    {
        const int noite = f.horario("NOTURNO", "22:00", "06:00", "20:00", true);
        const int rui = f.funcionario("RUI", "50505050505", noite);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        QCOMPARE(m.PontoDigitado(rui, m_seg, 2 * 60).data, m_seg.addDays(1));
        QCOMPARE(m.PontoDigitado(rui, m_seg, 23 * 60).data, m_seg);
        TCorrecoesPonto c(m);
        QCOMPARE(c.InserirPonto(rui, grade(m, rui, m_seg), "22:00", m_motivo), TResultadoCorrecao::Feito);
        QCOMPARE(c.InserirPonto(rui, grade(m, rui, m_seg), "02:00", m_motivo), TResultadoCorrecao::Feito);
        QCOMPARE(m_banco.scalar(QStringLiteral("select datamarcacao from repafdregistro3 where codrepfuncionario = %1 "
                                               "and horamarcacao = '02:00'").arg(rui)).toDate(), m_seg.addDays(1));
        QCOMPARE(f.pontos(rui, m_seg), QString("22:00/I 02:00/I"));
    }

    // A dawn shift (00:30 to 08:30, day boundary 23:00) whose Monday begins on Sunday evening:
    // 23:50 typed into Monday is stored on Sunday and is Monday's entry; 08:30 stays on Monday.
    // On Tuesday the same 23:50 goes on Monday, the evening before it.
    void turnoDeMadrugada()
    {
        const int madrugada = f.horario("MADRUGADA", "00:30", "08:30", "23:00");
        const int ivo = f.funcionario("IVO", "60606060606", madrugada);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        const QDate dom = m_seg.addDays(-1), ter = m_seg.addDays(1);
        QCOMPARE(m.PontoDigitado(ivo, m_seg, 23 * 60 + 50).data, dom);
        QCOMPARE(m.PontoDigitado(ivo, m_seg, 8 * 60 + 30).data, m_seg);
        QCOMPARE(m.PontoDigitado(ivo, ter, 23 * 60 + 50).data, m_seg);
        TCorrecoesPonto c(m);
        QCOMPARE(c.InserirPonto(ivo, grade(m, ivo, m_seg), "23:50", m_motivo), TResultadoCorrecao::Feito);
        QCOMPARE(c.InserirPonto(ivo, grade(m, ivo, m_seg), "08:30", m_motivo), TResultadoCorrecao::Feito);
        QCOMPARE(m_banco.scalar(QStringLiteral("select datamarcacao from repafdregistro3 where codrepfuncionario = %1 "
                                               "and horamarcacao = '23:50'").arg(ivo)).toDate(), dom);
        QCOMPARE(f.pontos(ivo, m_seg), QString("23:50/I 08:30/I"));
        QCOMPARE(f.pontos(ivo, ter), QString());
    }

    // A time typed into a row of the punch grid is stored where that row shows it, or refused
    // with the day it would belong to: the window stays open and nothing is written. The grid is
    // read again after the window closes, as its user sees it.
    void digitarNaLinha_data()
    {
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("pontos");   // "d hh:mm", d from Monday 09/03/2026
        QTest::addColumn<int>("linha");        // the row typed into, from Monday
        QTest::addColumn<QString>("hora");     // as typed
        QTest::addColumn<QString>("mensagem"); // empty: stored
        QTest::addColumn<int>("gravado");      // the date it is stored on, from Monday
        QTest::addColumn<QString>("mostra");   // the row after
        QTest::addColumn<QString>("folha");    // the row's day on the time sheet, "ex/hn/fa"; empty: not checked
        QTest::newRow("night after a Sunday off: its exit typed into Monday")
            << "noite14" << "0 22:00" << 0 << "0600" << "" << 1 << "22:00 06:00" << "";
        QTest::newRow("night after a Sunday off: 02:00 typed among its punches")
            << "noite14" << "0 21:58,1 03:00,1 06:05" << 0 << "0200" << "" << 1 << "21:58 02:00 03:00 06:05"
            << "00:07/06:51/00:00";
        QTest::newRow("Saturday off after a night: 09:00 is Saturday's") << "noite14" << "4 22:00,5 06:00" << 5 << "0900"
                                                                         << "" << 5 << "09:00" << "";
        QTest::newRow("first office day after nights: 06:50 is the night's")
            << "noite14>comercial" << "1 22:00,2 02:00,2 03:00,2 06:00" << 2 << "0650"
            << "A hora 06:50 informada no dia 11/03/2026 pertence ao dia 10/03/2026." << -99 << "" << "";
        QTest::newRow("first office day after nights: 06:50 opens the office journey")
            << "noite14>comercial" << "1 22:00,2 02:00,2 03:00,2 06:00,2 17:00" << 2 << "0650" << "" << 2 << "06:50 17:00"
            << "";
        QTest::newRow("first office day after nights: 03:00 is the night's")
            << "noite14>comercial" << "1 22:00,2 02:00" << 2 << "0300"
            << "A hora 03:00 informada no dia 11/03/2026 pertence ao dia 10/03/2026." << -99 << "" << "";
        QTest::newRow("Thursday before a Friday of boundary 23:00: 08:00 on Thursday")
            << "sexta23" << "3 17:00,4 08:00,4 17:00" << 3 << "0800" << "" << 3 << "08:00 17:00" << "";
        QTest::newRow("a minute already punched") << "comercial" << "0 08:00" << 0 << "0800"
                                                  << "Já existe uma marcação às 08:00 em 09/03/2026." << -99 << "08:00" << "";
        // A time the row shows already, typed into it again, is refused naming where it is.
        QTest::newRow("an office exit at 00:30 typed again")
            << "comercial" << "1 08:00,1 12:00,1 13:00,2 00:30" << 1 << "0030"
            << "Já existe uma marcação às 00:30 em 11/03/2026." << -99 << "08:00 12:00 13:00 00:30" << "";
        QTest::newRow("a night's exit typed again")
            << "noite14" << "0 22:00,1 02:00,1 03:00,1 06:00" << 0 << "0600"
            << "Já existe uma marcação às 06:00 em 10/03/2026." << -99 << "22:00 02:00 03:00 06:00" << "";
        // A time of the night before, typed into the day off after it.
        QTest::newRow("12x36: 06:30 typed into the day off after a night")
            << "12x36" << "0 19:00,1 07:00" << 1 << "0630"
            << "A hora 06:30 informada no dia 10/03/2026 pertence ao dia 09/03/2026." << -99 << "" << "";
        // Work on a day between nights, typed into its row, is its own.
        QTest::newRow("a day between nights: 10:00") << "noite14" << "0 22:00,1 06:00,2 22:00,3 06:00" << 1 << "1000" << ""
                                                     << 1 << "10:00" << "";
        QTest::newRow("a day between nights: 14:00 after 10:00")
            << "noite14" << "0 22:00,1 06:00,1 10:00,2 22:00,3 06:00" << 1 << "1400" << "" << 1 << "10:00 14:00" << "";
        // A night on a day off keeps its exit: a time typed into the day off after it, a day after that
        // exit, is no late exit of its own.
        QTest::newRow("office: 01:00 typed into the Sunday after a Saturday night")
            << "comercial" << "5 22:00,6 02:00,7 08:00,7 12:00,7 13:00,7 17:00" << 6 << "0100"
            << "A hora 01:00 informada no dia 15/03/2026 pertence ao dia 14/03/2026." << -99 << "" << "";
        // A late exit typed into its row, the next day left as late, with its exit forgotten, or
        // its own late exit typed after the day before's.
        QTest::newRow("office: 00:30 into Monday, Tuesday left at 00:30 too")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 08:00,1 12:00,1 13:00,2 00:30" << 0 << "0030" << "" << 1
            << "08:00 12:00 13:00 00:30" << "07:51/02:51/00:00";
        QTest::newRow("office: 00:30 into Monday, Tuesday's exit forgotten")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 08:00,1 12:00,1 13:00" << 0 << "0030" << "" << 1
            << "08:00 12:00 13:00 00:30" << "";
        QTest::newRow("office: 00:30 into Tuesday, Monday left at 00:30")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 00:30,1 08:00,1 12:00,1 13:00" << 1 << "0030" << "" << 2
            << "08:00 12:00 13:00 00:30" << "07:51/02:51/00:00";
    }
    void digitarNaLinha()
    {
        QFETCH(QString, horario);
        QFETCH(QString, pontos);
        QFETCH(int, linha);
        QFETCH(QString, hora);
        QFETCH(QString, mensagem);
        QFETCH(int, gravado);
        QFETCH(QString, mostra);
        QFETCH(QString, folha);
        const int func = funcionarioDigitado(horario, pontos);
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        janela.show();
        REP_Funcionario().Lista(janela.DBLookupComboBox1);
        EscreverEditData(janela.dtpInicial, m_seg);
        EscreverEditData(janela.dtpFinal, m_seg.addDays(6));
        janela.DBLookupComboBox1->setKeyValue(func);
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        const QDate dia = m_seg.addDays(linha);
        QVERIFY(g->locate("data", dia));
        PromptRecorder prompts;
        bool ficouAberta = false;
        NaJanelaModal<TFCadastrarPonto>([&](TFCadastrarPonto *j) {
            QVERIFY(j);
            QTest::keyClicks(j->edtHoraMarcacao, hora);
            j->DBLCMotivo->setKeyValue(m_motivo);
            QTest::keyClick(j, Qt::Key_F9);
            ficouAberta = j->isVisible();
            if (ficouAberta) {
                QCOMPARE(j->focusWidget(), j->edtHoraMarcacao);
                QTest::keyClick(j, Qt::Key_F10);
            }
        });
        janela.DGListaDblClick();
        QCOMPARE(prompts.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(ficouAberta, !mensagem.isEmpty());
        const QVariant data = m_banco.scalar(
            QStringLiteral("select datamarcacao from repafdregistro3 where codrepfuncionario = %1 and tipo = 'I'").arg(func));
        QCOMPARE(data.isNull() ? -99 : int(m_seg.daysTo(data.toDate())), gravado);
        QCOMPARE(linhaDaGrade(g, dia), mostra);
        if (!folha.isEmpty()) {
            TREP_Relatorio apuracao(m_banco.db());
            TPedidoEspelho pedido;
            pedido.dtpInicial = m_seg;
            pedido.dtpFinal = m_seg.addDays(6);
            pedido.IgnorarDadosSalvos = true;
            pedido.tipo = QStringLiteral("Relatorio");
            pedido.escolha.lista = pedido.escolha.marcados = {func};
            QVERIFY(apuracao.GerarEspelho(pedido));
            QCOMPARE(m_banco.scalar(QStringLiteral("select concat_ws('/', ex, hn, fa) from reprelapuracaoponto where "
                                                   "codrepfuncionario = %1 and data = '%2'").arg(func).arg(dia.toString(Qt::ISODate))).toString(),
                     folha);
        }
    }

    // "Inserir Múltiplos Dias" places each hour as the row of its day would: Monday ticked for a
    // night after a Sunday off stores 22:00 on Monday and 06:00 on Tuesday, both Monday's; an
    // hour that would show on another day stops the whole insertion, naming it.
    void multiplosDiasNaLinha()
    {
        const int rep = novoRelogio("MULT NOITE", true);
        const int noite = funcionarioDigitado("noite14", "");
        const int escritorio = funcionarioDigitado("noite14>comercial", "1 22:00,2 02:00,2 03:00,2 06:00");
        const auto inserir = [&](int func, int dia, const QString &entrada, const QString &saida) {
            PromptRecorder prompts;
            TFInserirMultiplosDias janela;
            janela.inicial = m_seg;
            janela.final = m_seg.addDays(6);
            janela.show();
            // The employee ticked in his list (alone), the day in its own, the hours and the clock.
            REP_Funcionario().SelecionarTodos(false);
            TDBGridC *lista = janela.DGFuncionarios;
            DataSet *funcionarios = lista->dataSet();
            funcionarios->locate("codrepfuncionario", func);
            int coluna = -1;
            for (int v = 0; v < lista->visibleColumnCount(); ++v)
                if (lista->visibleColumn(v)->FieldName == u"marcado")
                    coluna = v;
            const QModelIndex celula = lista->model()->index(lista->currentIndex().row(), coluna);
            lista->setCurrentIndex(celula);
            lista->scrollTo(celula);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(celula).center());
            janela.DGDias->setCurrentCell(dia, 0);
            QTest::keyClick(janela.DGDias, Qt::Key_Space);
            QTest::keyClicks(janela.edtHoras[0], entrada);
            QTest::keyClicks(janela.edtHoras[1], saida);
            janela.DBLCRep->setKeyValue(rep);
            janela.DBLCMotivo->setKeyValue(m_motivo);
            QTest::mouseClick(janela.BtnInserir, Qt::LeftButton);
            return std::make_pair(prompts.textos(), janela.isVisible());
        };
        auto r = inserir(noite, 0, "2200", "0600");
        QCOMPARE(r.first, QStringList{"Registros Inseridos!"});
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(to_char(datamarcacao, 'DD') || ' ' || horamarcacao, ',' "
                                               "order by datamarcacao, horamarcacao) from repafdregistro3 where "
                                               "codrepfuncionario = %1").arg(noite)).toString(),
                 QString("09 22:00,10 06:00"));
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        QVERIFY(m.RecalcularPontos(noite, m_seg, m_seg.addDays(2)));
        QCOMPARE(f.pontos(noite, m_seg), QString("22:00/I 06:00/I"));
        QCOMPARE(f.pontos(noite, m_seg.addDays(1)), QString());

        // A night worker's day course: each hour on the date it was typed for, in order.
        const int curso = funcionarioDigitado("noite14", "");
        QCOMPARE(InserirMultiplosDias(m_banco.db(), {curso}, {{m_seg, {"08:00", "12:00", "13:00", "17:00"}}}, rep, m_motivo), 4);
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(to_char(datamarcacao, 'DD') || ' ' || horamarcacao, ',' "
                                               "order by datamarcacao, horamarcacao) from repafdregistro3 where "
                                               "codrepfuncionario = %1").arg(curso)).toString(),
                 QString("09 08:00,09 12:00,09 13:00,09 17:00"));
        QVERIFY(m.RecalcularPontos(curso, m_seg, m_seg.addDays(2)));
        QCOMPARE(f.pontos(curso, m_seg), QString("08:00/I 12:00/I 13:00/I 17:00/I"));

        const int antes = contar("select count(*) from repafdregistro3");
        r = inserir(escritorio, 2, "0650", "1700");
        QCOMPARE(r.first.size(), 1);
        QVERIFY2(r.first.first().startsWith("Nenhuma Hora Inserida!"), qPrintable(r.first.first()));
        QVERIFY2(r.first.first().contains("A hora 06:50 informada no dia 11/03/2026 pertence ao dia 10/03/2026."),
                 qPrintable(r.first.first()));
        QVERIFY(r.second);
        QCOMPARE(contar("select count(*) from repafdregistro3"), antes);
    }

    // Many employees and days at once: every punch with its own reason row, in one statement;
    // the PIS in the punch table's form (11 digits or a mask: zero-filled digits); one bad hour
    // writes nothing.
    void multiplosDias()
    {
        const int rep = novoRelogio("MULT", true);
        const int a = f.funcionario("MULT A", "12345678901", m_comercial);
        const int b = f.funcionario("MULT B", "012345678902", m_comercial);
        const int c = f.funcionario("MULT C", "1234567890-3", m_comercial);
        const QList<THorasDia> dias{{m_seg, {"08:00", "12:00", "13:00", "17:00"}}, {m_seg.addDays(1), {"08:00", "12:00"}}};
        const int antes = contar("select count(*) from repafdregistro3");
        QVERIFY_THROWS_EXCEPTION(ErroPrx, InserirMultiplosDias(m_banco.db(), {a, b},
                                                              {{m_seg, {"08:00"}}, {m_seg.addDays(1), {"25:70"}}}, rep, m_motivo));
        QCOMPARE(contar("select count(*) from repafdregistro3"), antes);
        QCOMPARE(InserirMultiplosDias(m_banco.db(), {b, a}, dias, rep, m_motivo), 12);
        QCOMPARE(contar(QStringLiteral("select count(*) from repafdregistro3 r join repmotivoponto m on "
                                       "m.codrepgerenciamentodeponto = r.codrepafdregistro3 and m.tipo = 'I' and "
                                       "m.codrepmotivo = %1 where r.codrepfuncionario in (%2, %3) and r.tipo = 'I' "
                                       "and r.codrep = %4").arg(m_motivo).arg(a).arg(b).arg(rep)), 12);
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(distinct pis, ',') from repafdregistro3 where "
                                               "codrepfuncionario = %1").arg(a)).toString(), QString("012345678901"));
        QCOMPARE(InserirMultiplosDias(m_banco.db(), {c}, {{m_seg, {"08:00"}}}, rep, m_motivo), 1);
        QCOMPARE(m_banco.scalar(QStringLiteral("select pis from repafdregistro3 where codrepfuncionario = %1").arg(c)).toString(),
                 QString("012345678903"));
        // Keys follow the employees by name, then day and hour.
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(left(f.nome, 6) || ' ' || to_char(r.datamarcacao, 'DD') || ' ' "
                                               "|| r.horamarcacao, ',' order by r.codrepafdregistro3) from repafdregistro3 r "
                                               "join repfuncionario f using (codrepfuncionario) where r.codrepfuncionario in "
                                               "(%1, %2) and r.horamarcacao in ('08:00', '17:00')").arg(a).arg(b)).toString(),
                 QString("MULT A 09 08:00,MULT A 09 17:00,MULT A 10 08:00,MULT B 09 08:00,MULT B 09 17:00,MULT B 10 08:00"));

        // The window: nothing ticked says so and inserts nothing.
        PromptRecorder prompts;
        TFInserirMultiplosDias janela;
        janela.inicial = m_seg;
        janela.final = m_seg.addDays(6);
        janela.show();
        QCOMPARE(janela.DGDias->rowCount(), 7);
        QTest::mouseClick(janela.BtnInserir, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList({"Selecione Pelo Menos um Funcionrio!", "Nenhuma Hora Inserida!"}));
        QVERIFY(janela.isVisible());
    }

    // Three identical punches need two confirmations; a stale list never disregards the last.
    void duplicados()
    {
        const int d = f.funcionario("DUP", "80808080808", m_comercial);
        for (int i = 0; i < 3; ++i)
            f.ponto("80808080808", m_seg, "08:00", "B", d);
        f.ponto("80808080808", m_seg, "12:00", "B", d);
        const auto listados = [&] {
            QSqlQuery q = ExecutarConsultaNomeada(m_banco.db(), SqlPontosDuplicados(), {{"d1", m_seg}, {"d2", m_seg}});
            QList<int> r;
            while (q.next())
                if (q.value("codrepfuncionario").toInt() == d)
                    r << q.value("codrepafdregistro3").toInt();
            return r;
        };
        const QList<int> primeira = listados();
        QCOMPARE(primeira.size(), 1);
        QCOMPARE(DesconsiderarDuplicados(m_banco.db(), primeira, m_motivo), 1);
        QCOMPARE(DesconsiderarDuplicados(m_banco.db(), listados(), m_motivo), 1);
        QVERIFY(listados().isEmpty());
        // Another station confirming its old list: the group keeps its last punch.
        QCOMPARE(DesconsiderarDuplicados(m_banco.db(), primeira, m_motivo), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from repafdregistro3 where codrepfuncionario = %1 and "
                                       "horamarcacao = '08:00' and tipo is distinct from 'D'").arg(d)), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from repmotivoponto m join repafdregistro3 r on "
                                       "r.codrepafdregistro3 = m.codrepgerenciamentodeponto where r.codrepfuncionario = %1 "
                                       "and m.tipo = 'D'").arg(d)), 2);

        // The disregarded list: by the PIS, registered with or without its leading zero; an empty
        // PIS by code.
        const auto desconsiderados = [&](const QString &pis, int cod) {
            DataSet q(nullptr, m_banco.db());
            q.setSql(SqlPontosDesconsiderados());
            DefinirDonoPontos(q, pis, cod);
            q.setParam("d1", m_seg);
            q.setParam("d2", m_seg);
            q.open();
            return q.recordCount();
        };
        QCOMPARE(desconsiderados("080808080808", 0), 2);
        QCOMPARE(desconsiderados("80808080808", 0), 2);
        m_banco.exec(QStringLiteral("update repafdregistro3 set pis = '' where codrepfuncionario = %1").arg(d));
        QCOMPARE(desconsiderados("", d), 2);
        QCOMPARE(desconsiderados("", d + 1000), 0);
    }

    // "Marcar como Falta" twice leaves the day sent to the hour bank again; a vacation day
    // created and deleted writes the day record's flag too.
    void faltaEFerias()
    {
        const int lia = f.funcionario("LIA", "90909090909", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        grade(m, lia, m_seg);
        TCorrecoesPonto c(m);
        const QString dia = QStringLiteral("codrepfuncionario = %1 and data = '%2'").arg(lia).arg(m_seg.toString(Qt::ISODate));
        QVERIFY(c.MarcarComoFalta(lia, m_seg));
        QVERIFY(m_banco.scalar("select naoenviarfaltabancohoras from repgerenciamentodeponto where " + dia).toBool());
        QVERIFY(!c.MarcarComoFalta(lia, m_seg));
        QVERIFY(!m_banco.scalar("select naoenviarfaltabancohoras from repgerenciamentodeponto where " + dia).toBool());
        QCOMPARE(contar("select count(*) from repdiafalta where falta = false and " + dia), 1);
        c.DefinirFerias(lia, m_seg, true);
        c.DefinirFerias(lia, m_seg, true);
        QCOMPARE(contar("select count(*) from repferias where " + dia), 1);
        QVERIFY(m_banco.scalar("select ferias from repgerenciamentodeponto where " + dia).toBool());
        c.DefinirFerias(lia, m_seg, false);
        QCOMPARE(contar("select count(*) from repferias where " + dia), 0);
    }

    // The punch window: no employee, a time that is none, no reason, the clock missing.
    void janelaPonto_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<bool>("motivo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("25:70") << "2570" << true << "Hora Informada Não é Válida!";
        QTest::newRow("sem hora") << "" << true << "Informe Todos os Dados!";
        QTest::newRow("sem motivo") << "0900" << false << "Informe Todos os Dados!";
    }
    void janelaPonto()
    {
        QFETCH(QString, hora);
        QFETCH(bool, motivo);
        QFETCH(QString, mensagem);
        const int func = f.funcionario("JAN", "60606060606", m_comercial);
        TREP_Gerenciamento_Ponto m(TJanelasCadastro{}, m_banco.db());
        TCorrecoesPonto c(m);
        const int pontos = contar("select count(*) from repafdregistro3");
        PromptRecorder prompts;
        TFCadastrarPonto j(c);
        j.CodFuncionario = func;
        j.Dia = grade(m, func, m_seg);
        j.show();
        QTest::keyClicks(j.edtHoraMarcacao, hora);
        if (motivo)
            j.DBLCMotivo->setKeyValue(m_motivo);
        else
            j.DBLCMotivo->setCurrentIndex(-1);
        QTest::keyClick(&j, Qt::Key_F9);
        QCOMPARE(prompts.ultimo(), mensagem);
        QVERIFY(j.isVisible());
        QCOMPARE(contar("select count(*) from repafdregistro3"), pontos);
    }

    // "Cadastrar Ponto" names the employee and the day it corrects, and to disregard the punch.
    void janelaNomeiaODia_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::newRow("inserir") << "I";
        QTest::newRow("desconsiderar") << "D";
    }
    void janelaNomeiaODia()
    {
        QFETCH(QString, operacao);
        const bool desconsiderar = operacao == u"D";
        const QString nome = desconsiderar ? "CELIA DESCONSIDERA" : "CELIA INSERE";
        const QString pis = desconsiderar ? "90909090902" : "90909090901";
        const int func = f.funcionario(nome, pis, m_comercial);
        f.ponto(pis, m_seg.addDays(1), "08:03", "B", func);
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        exibirTresDias(janela, func);
        QVERIFY(m.QListaREP_Gerenciamento_Ponto()->locate("data", m_seg.addDays(1)));
        int coluna = -1;
        for (int v = 0; v < janela.DGLista->visibleColumnCount(); ++v)
            if (janela.DGLista->visibleColumn(v)->FieldName == u"exibirponto1")
                coluna = v;
        QVERIFY(coluna >= 0);
        janela.DGLista->setCurrentIndex(janela.DGLista->model()->index(janela.DGLista->currentIndex().row(), coluna));
        QString texto;
        NaJanelaModal<TFCadastrarPonto>([&](TFCadastrarPonto *j) {
            QVERIFY(j);
            texto = j->lbFuncionarioDia->text();
            QVERIFY(j->lbFuncionarioDia->isVisible());
            QTest::keyClick(j, Qt::Key_F10);
        });
        if (desconsiderar)
            janela.Desconsiderar1Click();
        else
            janela.DGListaDblClick();
        QVERIFY2(texto.contains(nome) && texto.contains("10/03/2026") && texto.contains(QString::fromUtf8("terça-feira")),
                 qPrintable(texto));
        QCOMPARE(texto.contains("08:03"), desconsiderar);
    }

    // "Dispositivo": the employee's mobile punches of the period with photo, phones, position
    // and reason; a reason chosen goes to every reason row of the punch and the list reloads on
    // the same row; a photo that is not Base64 shows none.
    void janelaDispositivo()
    {
        const int bia = f.funcionario("BIA DISPOSITIVO", "80808080808", m_comercial);
        m_banco.exec(QStringLiteral("update repfuncionario set imeidispositivo = '555' where codrepfuncionario = %1").arg(bia));
        m_banco.exec("insert into repmotivo (motivo) values ('EXTERNO')");
        const int externo = contar("select max(codrepmotivo) from repmotivo");
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        foto.save(&png, "PNG");
        const auto ponto = [&](const QString &hora, const QString &img64) {
            m_banco.exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, datamarcacao, horamarcacao, pis, "
                                        "tipo, tipomobile, imeidispositivo, lat, lon, img64) values (%1, '%2', '%3', "
                                        "'80808080808', 'O', 'NUVEM', '555', '-23,5505', '-46,6333', '%4')")
                             .arg(bia).arg(m_seg.toString(Qt::ISODate), hora, img64));
            const int p = contar("select max(codrepafdregistro3) from repafdregistro3");
            m_banco.exec(QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto) values (%1, %2)")
                             .arg(m_motivo).arg(p));
            return p;
        };
        ponto("08:00", QString::fromLatin1(png.data().toBase64()));
        const int ruim = ponto("12:00", "nao*e#base64");

        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        exibirTresDias(janela, bia);
        QVERIFY(janela.PngBitBtn3->isEnabled());
        PromptRecorder prompts;
        bool visto = false;
        NaJanelaModal<TFPontosDispositivo>([&](TFPontosDispositivo *j) {
            QVERIFY(j);
            visto = true;
            QCOMPARE(j->DGPontos->rowCount(), 2);
            QVERIFY(!j->imgFoto->pixmap().isNull());
            QCOMPARE(j->edtImeiDispositivo->text(), QString("555"));
            QCOMPARE(j->edtImeiDispositivo->toolTip(), QString("BIA DISPOSITIVO"));
            QCOMPARE(j->DBLCMotivo->keyValue().toInt(), m_motivo);
            QCOMPARE(j->lbMapa->text(), QString("Latitude: -23.5505   Longitude: -46.6333"));
            QVERIFY(j->btnAbrirMapa->isEnabled());
            QVERIFY(j->btnExibirMapa->isEnabled());

            j->DGPontos->setCurrentCell(1, 0);
            QVERIFY(j->imgFoto->pixmap().isNull());
            j->DBLCMotivo->setKeyValue(externo);
            QCOMPARE(contar(QStringLiteral("select count(*) from repmotivoponto where codrepgerenciamentodeponto = %1 "
                                           "and codrepmotivo = %2").arg(ruim).arg(externo)), 1);
            QCOMPARE(contar(QStringLiteral("select count(*) from repmotivoponto where codrepmotivo = %1").arg(externo)), 1);
            QCOMPARE(j->DGPontos->currentRow(), 1);
            QCOMPARE(j->Pontos()[1].Motivo, externo);

            // Without a map service the map window shows the position as text.
            bool mapa = false;
            NaJanelaModal<TFLocalizacaoMapa>([&](TFLocalizacaoMapa *w) {
                QVERIFY(w);
                mapa = true;
                QCOMPARE(w->lbMapa->text(), QString("Latitude: -23.5505   Longitude: -46.6333"));
                QVERIFY(!w->btnAtualizar->isEnabled());
                QVERIFY(!w->cbEstilo->isEnabled());
                QVERIFY(w->btnAbrirMapa->isEnabled());
            });
            QTest::mouseClick(j->btnExibirMapa, Qt::LeftButton);
            QVERIFY(mapa);

            // The filter's checks.
            EscreverEditData(j->dtpInicial, QDate());
            QTest::mouseClick(j->btnFiltrar, Qt::LeftButton);
            EscreverEditData(j->dtpInicial, m_seg.addYears(-1));
            EscreverEditData(j->dtpFinal, m_seg.addYears(-1));
            QTest::mouseClick(j->btnFiltrar, Qt::LeftButton);
            QCOMPARE(j->DGPontos->rowCount(), 0);
            QVERIFY(j->imgFoto->pixmap().isNull());
            QVERIFY(!j->btnExibirMapa->isEnabled());
            QTest::mouseClick(j->btnSair, Qt::LeftButton);
        });
        QTest::mouseClick(janela.PngBitBtn3, Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(prompts.textos(), QStringList({"Informe uma Data Válida!", "Nenhum Registro Retornado!"}));
        QCOMPARE(contar(QStringLiteral("select count(*) from repafdregistro3 where codrepfuncionario = %1").arg(bia)), 2);
    }

    // The punch management window: every action that needs the employee says so; the grid
    // of the chosen employee; excusing a day and cancelling the register leaves it unexcused.
    void janelaGerenciamento()
    {
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        janela.show();
        PromptRecorder prompts;
        QTest::mouseClick(janela.btnExibir, Qt::LeftButton);
        QCOMPARE(prompts.ultimo(), QString("Informe o Funcionário!"));
        prompts.limpar();
        QTest::mouseClick(janela.btnAbonar, Qt::LeftButton);
        QTest::keyClick(&janela, Qt::Key_F6);
        QCOMPARE(prompts.textos(), QStringList({"Informe o Funcionário!", "Informe o Funcionário!"}));

        const int ana = f.funcionario("AAA PRIMEIRA", "70707070707", m_comercial);
        f.ponto("70707070707", m_seg, "08:00", "B", ana);
        exibirTresDias(janela, ana); // the automatic display
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        QCOMPARE(g->recordCount(), 3);
        QCOMPARE(g->value("ponto1").toString(), QString("08:00"));

        prompts.limpar();
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            QTest::keyClick(j, Qt::Key_F10);
        });
        QTest::mouseClick(janela.btnAbonar, Qt::LeftButton);
        const QString abonado = QStringLiteral("select abonar from repgerenciamentodeponto where codrepfuncionario = %1 "
                                               "and data = '%2'").arg(ana).arg(m_seg.toString(Qt::ISODate));
        QVERIFY(!m_banco.scalar(abonado).toBool());

        // Saved: the day is excused. Un-excused with "Deletar" and the deletion confirmed: the
        // absence goes and so does the excuse.
        m_banco.exec("insert into repjustificativas (descricao) values ('Atestado')");
        const int atestado = contar("select max(codrepjustificativas) from repjustificativas");
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            DataSet *t = REP_Falta_Justificada().DM()->Tab;
            t->setValue("codrepjustificativas", atestado);
            t->setValue("duracao", 1);
            t->setValue("horaabonar", "08:00");
            QTest::keyClick(j, Qt::Key_F9);
        });
        QTest::mouseClick(janela.btnAbonar, Qt::LeftButton);
        QVERIFY(m_banco.scalar(abonado).toBool());
        QCOMPARE(g->value("abonar").toBool(), true);
        // The grid shows the justification as soon as it is stored, without "Exibir".
        int colunaJustificativa = -1;
        for (int v = 0; v < janela.DGLista->visibleColumnCount(); ++v)
            if (janela.DGLista->visibleColumn(v)->FieldName == u"justificativaabono")
                colunaJustificativa = v;
        QVERIFY(colunaJustificativa >= 0);
        const auto celulaJustificativa = [&] {
            QAbstractItemModel *modelo = janela.DGLista->model();
            return modelo->data(modelo->index(janela.DGLista->currentIndex().row(), colunaJustificativa)).toString();
        };
        QCOMPARE(g->value("justificativaabono").toString(), QString("Atestado"));
        QCOMPARE(celulaJustificativa(), QString("Atestado"));

        // "Alterar" with another justification: the day stays excused and shows the new one.
        m_banco.exec("insert into repjustificativas (descricao) values ('Declaração')");
        const int declaracao = contar("select max(codrepjustificativas) from repjustificativas");
        prompts.limpar();
        prompts.respostas = {true}; // "Alterar"
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            REP_Falta_Justificada().DM()->Tab->setValue("codrepjustificativas", declaracao);
            QTest::keyClick(j, Qt::Key_F9);
        });
        QTest::mouseClick(janela.btnAbonar, Qt::LeftButton);
        QVERIFY(m_banco.scalar(abonado).toBool());
        QCOMPARE(celulaJustificativa(), QString("Declaração"));

        prompts.limpar();
        prompts.respostas = {false, true, true}; // "Deletar", delete it, and its movement
        QTest::mouseClick(janela.btnAbonar, Qt::LeftButton);
        QCOMPARE(prompts.textos().first(), QString("Já Existe uma Falta Justificada Cadastrada, o que deseja Fazer?"));
        QVERIFY(!m_banco.scalar(abonado).toBool());
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(ana)), 0);
        QCOMPARE(celulaJustificativa(), QString());
        if (qEnvironmentVariableIsSet("PRX_CAPTURA"))
            janela.grab().save(qEnvironmentVariable("PRX_CAPTURA"));
    }

    // A day without a schedule in force shows its punches in the grid, and why nothing is
    // computed of it; the window says so with the date.
    void semHorarioNaGrade()
    {
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        const int cid = f.funcionario("CID SEM HORARIO", "71717171717", 0);
        m_banco.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, "
                                    "datafim) values (%1, %2, '2020-01-01', '%3')")
                         .arg(cid)
                         .arg(m_comercial)
                         .arg(m_seg.addDays(1).toString(Qt::ISODate)));
        for (const char *h : {"08:00", "12:00"})
            f.ponto("71717171717", m_seg.addDays(2), QLatin1String(h), "B", cid);
        PromptRecorder prompts;
        prompts.padrao = true;
        exibirTresDias(janela, cid);
        DataSet *g = m.QListaREP_Gerenciamento_Ponto();
        QVERIFY(g->locate("data", m_seg.addDays(2)));
        QCOMPARE(g->value("ponto1").toString() + " " + g->value("ponto2").toString(), QString("08:00 12:00"));
        QCOMPARE(g->value("justificativaabono").toString(), QString("Sem horário em vigor"));
        QCOMPARE(g->value("faltas").toString(), QString("00:00"));
        QVERIFY2(prompts.textos().join(u'\n').contains(
                     QStringLiteral(" sem horário em vigor em %1").arg(m_seg.addDays(2).toString("dd/MM/yyyy"))),
                 qPrintable(prompts.textos().join(u'\n')));
        if (qEnvironmentVariableIsSet("PRX_CAPTURA_SEMHORARIO"))
            janela.grab().save(qEnvironmentVariable("PRX_CAPTURA_SEMHORARIO"));
    }
};

QTEST_MAIN(TstCorrecoesPonto)
#include "tst_correcoesponto.moc"
