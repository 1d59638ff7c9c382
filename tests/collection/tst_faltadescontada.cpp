#include "bancoprogramateste.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "core/relatorio/renderizador.h"
#include "empregadorteste.h"
#include "legal_apoio.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// One day of an absence with "Descontar do Banco de Horas" through every document that shows
// it: the time sheet (and the week's paid rest), the punch grid (rebuilt, and its row
// recomputed as "Abonar" does), the summary mirror, the hour-bank statement, the payroll
// export and the AEJ; and the week's bank total on each of them. The week of 04/03/2024 is
// worked in full (08:00-12:00, 13:00-17:00) but Wednesday.
class TstFaltaDescontada : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    int m_horario = 0, m_func = 0, m_justificativa = 0;
    const QDate m_seg{2024, 3, 4}, m_qua{2024, 3, 6}, m_dom{2024, 3, 10};

    void exec(const QString &sql) { m_banco.exec(sql); }
    static QStringList textos(const rel::Documento &d, const QString &nome)
    {
        QStringList l;
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina *i : d.itens(p, nome))
                l << i->texto;
        return l;
    }
    QString texto(const QString &sql) { return m_banco.scalar(sql).toString(); }
    QString data(const QDate &d) const { return d.toString(Qt::ISODate); }

    // The absence of Wednesday, debiting horas, saved as its register saves it (while the
    // parameter set keeps a bank).
    void descontar(const QString &horas)
    {
        QCOMPARE(GravarFaltaDescontada(m_banco, m_func, m_justificativa, m_qua, horas), QString());
    }
    // The week's time sheet, every day computed again, and its printed sheet.
    rel::Documento apurar()
    {
        TREP_Relatorio rel(m_banco.db());
        rel::Documento folha;
        const int parametros = m_banco.scalar(QStringLiteral("select codrepparametros from repfuncionario "
                                                              "where codrepfuncionario = %1").arg(m_func)).toInt();
        const espelho::OpcoesEspelho opcoes = espelho::LerOpcoesEspelho(m_banco.db(), parametros);
        rel.ImprimirEspelhos = [&](const TPedidoEspelho &, const QSqlDatabase &) {
            return ImpressaoEspelhosSimples([&](const TContextoEspelho &c) -> TImpressaoEspelhos::TEntrega {
                espelho::FolhaEspelho f;
                f.codrepfuncionario = c.codrepfuncionario;
                f.dtpInicial = c.dtpInicial;
                f.dtpFinal = c.dtpFinal;
                f.anterior = c.saldoAnterior;
                rel::Documento sua;
                espelho::PrepararEspelho(sua, true, *c.QApuracao, f, opcoes);
                return [&folha, sua] { folha.Acrescentar(sua); };
            });
        };
        TPedidoEspelho p;
        p.dtpInicial = m_seg;
        p.dtpFinal = m_dom;
        p.IgnorarDadosSalvos = true;
        p.tipo = "Relatorio";
        p.escolha.lista = p.escolha.marcados = {m_func};
        [&] { QVERIFY(rel.GerarEspelho(p)); }();
        return folha;
    }
    // A document beside the test program, for a look at it.
    static void gravar(const rel::Documento &d, const QString &nome)
    {
        QDir().mkpath(QStringLiteral(PRX_BINARY_DIR "/tests/collection"));
        rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/collection/%1.pdf").arg(nome));
    }
    // The week's AEJ: the records 07 of DIEGO.
    QStringList ausenciasAEJ(PromptRecorder &prompts)
    {
        TREP_AFDT x(m_banco.db());
        x.EscolherArquivoAEJ = {};
        x.GerarAEJ(m_seg, m_dom);
        if (x.UltimoArquivo().isEmpty())
            return prompts.textos();
        return AusenciasAEJ(x.UltimoArquivo(), m_func);
    }
    // The AEJ's minutes of records 07 of a kind, debits negative.
    static int minutosAEJ(const QStringList &registros, const QString &tipo)
    {
        int m = 0;
        for (const QString &r : registros) {
            const QStringList c = r.split(u' ');
            if (c.at(0) == tipo)
                m += c.value(3) == "2" ? -c.at(2).toInt() : c.at(2).toInt();
        }
        return m;
    }

    void ponto(const QDate &d, const QString &hora, const QString &tipo = "B")
    {
        exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, pis, datamarcacao, horamarcacao, tipo) "
                            "values (7, %1, '012121212121', '%2', '%3', '%4')")
                 .arg(m_func)
                 .arg(data(d), hora, tipo));
    }

private slots:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
        m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
        if (!m_banco.ativo())
            return;
        CadastrarEmpregadorERelogio(m_banco);
        QStringList cols{"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        QStringList vals{"'COMERCIAL'", "'22:00'", "'05:00'", "'52:30'"};
        for (const char *d : {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"}) {
            const QString dia = QString::fromLatin1(d);
            const bool trabalha = dia != "domingo" && dia != "sabado";
            cols << dia << dia + "horabasedia" << dia + "chcan" << dia + "chn";
            vals << (trabalha ? "true" : "false") << "'23:59'" << (trabalha ? "'08:00'" : "'00:00'") << "'00:00'";
            if (trabalha) {
                cols << dia + "ent1" << dia + "sai1" << dia + "ent2" << dia + "sai2";
                vals << "'08:00'" << "'12:00'" << "'13:00'" << "'17:00'";
            }
        }
        exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(','), vals.join(',')));
        m_horario = m_banco.scalar("select max(codrephorario) from rephorario").toInt();
        // The week's paid rest of 08:00 is lost beyond an hour of absence.
        exec("insert into repparametros (descricao, dsr_ultimodiadasemana, dsr_somarhoras, dsr_descontaraofaltarnasemana, "
             "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
             "values ('PADRÃO', 'Domingo', '08:00', '01:00', '00:00', '00:00', 'E')");
        exec(QStringLiteral("insert into repfuncionario (nome, matricula, pis, codrephorario, codrepparametros, "
                            "dataadmissao) values ('DIEGO', '77', '12121212121', %1, "
                            "(select max(codrepparametros) from repparametros), '2020-01-01')")
                 .arg(m_horario));
        m_func = m_banco.scalar("select max(codrepfuncionario) from repfuncionario").toInt();
        exec(QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, %1)").arg(m_func));
        exec("insert into repjustificativas (descricao) values ('BANCO DE HORAS')");
        m_justificativa = m_banco.scalar("select max(codrepjustificativas) from repjustificativas").toInt();
        TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).Configuracao(); // the settings row
        exec("update repconfiguracao set gerenciarextrasefaltas = true");
    }

    void init()
    {
        PRX_REQUIRE_DB();
        for (const char *t : {"reprelapuracaoponto", "repafdregistro3", "repbancodehoras", "repgerenciamentodeponto",
                              "repfaltajustificada", "repsaldodehoras"})
            exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }

    // falta: Wednesday's absence on every document; debito: what the bank takes for it (the
    // statement's sum, the sheet's period balance and the balance the next week starts from);
    // dsr: the week's paid rest. Without a bank
    // the absence was saved while the parameter set kept one, and the set keeps none since.
    void umDiaEmTodosOsDocumentos_data()
    {
        QTest::addColumn<bool>("banco");
        QTest::addColumn<QString>("pontos");  // Wednesday's; "/D" disregarded
        QTest::addColumn<QString>("abonar");  // "Hora a Abonar"; empty: no absence registered
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("debito");
        QTest::addColumn<QString>("dsr");

        const QString diego = "07:59 12:03 13:02 17:57/D";
        QTest::newRow("sem justificativa") << false << "" << "" << "08:00" << "00:00" << "00:00";
        QTest::newRow("sem banco, dia todo") << false << "" << "08:00" << "08:00" << "00:00" << "00:00";
        QTest::newRow("sem banco, o dia do Diego") << false << diego << "03:56" << "03:56" << "00:00" << "00:00";
        QTest::newRow("com banco, dia todo") << true << "" << "08:00" << "00:00" << "-08:00" << "08:00";
        QTest::newRow("com banco, o dia do Diego") << true << diego << "03:56" << "00:00" << "-03:56" << "08:00";
        QTest::newRow("com banco, débito menor") << true << diego << "03:00" << "00:56" << "-03:00" << "08:00";
        // The bank takes what the day lacks, no more.
        QTest::newRow("com banco, débito maior") << true << diego << "05:00" << "00:00" << "-03:56" << "08:00";
    }

    void umDiaEmTodosOsDocumentos()
    {
        QFETCH(bool, banco);
        QFETCH(QString, pontos);
        QFETCH(QString, abonar);
        QFETCH(QString, falta);
        QFETCH(QString, debito);
        QFETCH(QString, dsr);
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        for (QDate d = m_seg; d < m_seg.addDays(5); d = d.addDays(1))
            if (d != m_qua)
                for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                    ponto(d, QString::fromLatin1(h));
        for (const QString &p : pontos.split(' ', Qt::SkipEmptyParts))
            ponto(m_qua, p.left(5), p.endsWith("/D") ? "D" : "B");

        exec("update repparametros set bancohoras_utilizabancodehoras = true");
        if (!abonar.isEmpty())
            descontar(abonar);
        exec(QStringLiteral("update repparametros set bancohoras_utilizabancodehoras = %1").arg(banco ? "true" : "false"));

        // The time sheet.
        TREP_Relatorio rel(db);
        TPedidoEspelho p;
        p.dtpInicial = m_seg;
        p.dtpFinal = m_dom;
        p.tipo = "Relatorio";
        p.escolha.lista = p.escolha.marcados = {m_func};
        QVERIFY(rel.GerarEspelho(p));
        const QString linha = QStringLiteral("from reprelapuracaoponto where codrepfuncionario = %1 and data = '%2'");
        QCOMPARE(texto("select fa " + linha.arg(m_func).arg(data(m_qua))), falta);
        QCOMPARE(texto("select bhperiodo " + linha.arg(m_func).arg(data(m_dom))), debito);
        QCOMPARE(texto("select dsrtotal " + linha.arg(m_func).arg(data(m_dom))), dsr);
        // The balance the next week's sheet and statement start from.
        QCOMPARE(rel.SaldoAnteriorBH(false, QDate(), m_dom, m_func, m_dom.addDays(1)), debito);

        // The punch grid, rebuilt, then its row recomputed as after "Abonar".
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        QVERIFY(g.OrganizarPontos(m_seg, m_dom, m_func, "Relatorio", false));
        const QString registro = QStringLiteral("select faltas from repgerenciamentodeponto where codrepfuncionario = %1 "
                                                "and data = '%2'").arg(m_func).arg(data(m_qua));
        QCOMPARE(texto(registro), falta);
        QVERIFY(g.QListaREP_Gerenciamento_Ponto()->locate("data", m_qua));
        g.AtualizarFaltasExtras(m_qua, m_func, m_horario);
        QCOMPARE(texto(registro), falta);

        // The summary mirror.
        const TEspelhoResumido e =
            LerEspelhoResumido(db, LerFuncionariosEspelhoResumido(db, {m_func}, m_dom), m_seg, m_dom);
        QCOMPARE(e.funcionarios.size(), 1);
        QString espelho;
        for (const TDiaEspelhoResumido &d : e.funcionarios.first().dias)
            if (d.data == m_qua)
                espelho = d.faltas;
        QCOMPARE(espelho, falta);

        // The hour-bank statement of the week.
        TDMREP_Relatorios dm(db);
        TOpcoesExtratoBH o;
        o.inicial = m_seg;
        o.final = m_dom;
        QCOMPARE(SaldoExtratoBH(dm, o, m_func).soma, debito);

        // The payroll export: its absence event (723) of the week.
        TREP_AFDT x(db);
        x.ExpMod1(m_seg, m_dom, {});
        QFile arquivo(x.UltimoArquivo());
        QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(prompts.textos().join('|')));
        QString evento;
        for (const QByteArray &l : arquivo.readAll().split('\n'))
            if (l.startsWith("004200077723"))
                evento = QString::fromLatin1(l.trimmed().mid(12));
        QCOMPARE(evento, QString(falta).remove(':').rightJustified(12, '0'));

        // The AEJ: Wednesday's absence left and the bank's debit, each once, nothing excused.
        const auto minutos = [](const QString &t) { return std::abs(SomaHorasMinutos(t)); };
        QStringList aej;
        if (minutos(falta) > 0)
            aej << QStringLiteral("2 2024-03-06 %1").arg(minutos(falta));
        if (minutos(debito) > 0)
            aej << QStringLiteral("3 2024-03-06 %1 2").arg(minutos(debito));
        QCOMPARE(ausenciasAEJ(prompts), aej);
    }

    // The week's bank total counts the movements of the days whose parameter set keeps a bank,
    // on the time sheet (and the balance the next week starts from), the hour-bank statement,
    // the summary mirror's TOTAL and the AEJ alike. Monday is 30 minutes over, Tuesday 14
    // minutes late, Wednesday DIEGO's day with 03:56 from the bank. While the set keeps a bank
    // the sheet writes its automatic movements (+00:30, -00:14) beside the absence's debit:
    // -03:40. Then the set stops keeping one: what was written meanwhile only informs, and each
    // document counts 00:00 (the mirror's TOTAL is then the overtime less the absence, -03:40 as
    // well). The statement prints a debit's value without a sign: its operation is the sign.
    void umTotalDeBanco_data()
    {
        QTest::addColumn<bool>("desligar"); // the bank switched off after the first run
        QTest::newRow("com banco") << false;
        QTest::newRow("banco desligado depois") << true;
    }
    void umTotalDeBanco()
    {
        QFETCH(bool, desligar);
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        for (QDate d = m_seg; d < m_seg.addDays(5); d = d.addDays(1))
            if (d != m_qua)
                for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                    ponto(d, d == m_seg && QByteArray(h) == "17:00" ? "17:30"
                             : d == m_seg.addDays(1) && QByteArray(h) == "08:00" ? "08:14"
                                                                                 : QString::fromLatin1(h));
        for (const char *h : {"07:59", "12:03", "13:02"})
            ponto(m_qua, QString::fromLatin1(h));
        ponto(m_qua, "17:57", "D");
        exec("update repparametros set bancohoras_utilizabancodehoras = true");
        descontar("03:56");
        rel::Documento folha = apurar();
        QCOMPARE(texto(QStringLiteral("select string_agg(operacao || saldohora, ' ' order by data) from repbancodehoras "
                                      "where codrepfuncionario = %1 and saldohora not in ('00:00', '-00:00')").arg(m_func)),
                 QStringLiteral("+00:30 --00:14 -03:56"));
        if (desligar) {
            exec("update repparametros set bancohoras_utilizabancodehoras = false");
            folha = apurar();
        }
        const QString total = desligar ? "00:00" : "-03:40";
        const QString nome = desligar ? "banco-desligado" : "banco";
        gravar(folha, nome + "-espelho");

        // The time sheet (its bank strip), and the balance the next week starts from.
        QCOMPARE(textos(folha, "frxdbApuracaobhperiodo"), QStringList{total});
        QCOMPARE(textos(folha, "frxdbApuracaobhtotal"), QStringList{total});
        const QString domingo = QStringLiteral("from reprelapuracaoponto where codrepfuncionario = %1 and data = '%2'")
                                    .arg(m_func)
                                    .arg(data(m_dom));
        QCOMPARE(texto("select bhperiodo " + domingo), total);
        QCOMPARE(texto("select extramenosfalta " + domingo), desligar ? "-03:40" : "00:00");
        QCOMPARE(TREP_Relatorio(db).SaldoAnteriorBH(false, QDate(), m_dom, m_func, m_dom.addDays(1)), total);

        // The hour-bank statement: every movement listed, those that count summed.
        TDMREP_Relatorios dm(db);
        TOpcoesExtratoBH o;
        o.inicial = m_seg;
        o.final = m_dom;
        QCOMPARE(SaldoExtratoBH(dm, o, m_func).soma, total);
        const rel::Documento extrato = ExtratoBancoHoras(dm, o, {m_func});
        gravar(extrato, nome + "-extrato");
        QCOMPARE(textos(extrato, "valor"), (QStringList{"00:30", "00:14", "03:56"}));
        QCOMPARE(textos(extrato, "operacao"), (QStringList{"+", "-", "-"}));

        // The summary mirror, each employee shown first as the punch window shows him.
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        TImpressaoEspelhoResumido p;
        p.funcionarios = {m_func};
        p.inicial = m_seg;
        p.final = m_dom;
        p.exibir = [&](int cod) {
            g.OrganizarPontos(m_seg, m_dom, cod, QString(), true);
            g.SomarFaltasExtras(m_seg, m_dom, cod);
        };
        const rel::Documento espelho = ImprimirEspelhoResumido(db, p);
        gravar(espelho, nome + "-espelho-resumido");
        QCOMPARE(textos(espelho, "total"), QStringList{"-03:40"});

        // The AEJ: the bank's movements that count, and the absences the sheet leaves.
        const QStringList aej = ausenciasAEJ(prompts);
        QCOMPARE(minutosAEJ(aej, "3"), SomaHorasMinutos(total));
        QCOMPARE(minutosAEJ(aej, "2"), desligar ? 14 + 236 : 0);
        QCOMPARE(minutosAEJ(aej, "4"), 0);
    }
};

QTEST_MAIN(TstFaltaDescontada)
#include "tst_faltadescontada.moc"
