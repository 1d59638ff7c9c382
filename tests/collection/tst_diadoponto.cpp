#include "bancoprogramateste.h"
#include "collection/arquivos/rep_aej.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/prompts.h"
#include "empregadorteste.h"
#include "legal_apoio.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/correcoesponto.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/vidastrabalho.h"
#include "verificadorlayout.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// Which day a punch belongs to, through every document that shows it: working lives, each
// rebuilt into its day records, shown in the punch grid, computed on the time sheet and written
// into the AFDT (its pairs), the ACJEF (the day and first entry of each line) and the AEJ (its
// marks, which pair as the AFDT's); each day rebuilt alone (as a correction rebuilds it) holds the
// same punches. The week of Monday 04/03/2024, read from the Sunday before.
class TstDiaDoPonto : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    QHash<QString, int> m_horarios, m_horariosVida;
    int m_motivo = 0;
    struct
    {
        int vidas = 0, pontos = 0, digitados = 0;
    } m_contagem;
    const QDate m_seg{2024, 3, 4}, m_dom{2024, 3, 10}, m_de = m_seg.addDays(-1);

    void exec(const QString &sql) { m_banco.exec(sql); }
    QString texto(const QString &sql) { return m_banco.scalar(sql).toString(); }
    static QString data(const QDate &d) { return d.toString(Qt::ISODate); }
    static QStringList linhas(const QString &arquivo)
    {
        QStringList r;
        for (const QByteArray &l : LinhasCrLf(LerBytes(arquivo)))
            r << QString::fromLatin1(l);
        return r;
    }

    // The schedules of the lives, each made once (night hours 22:00 to 05:00 of 52:30):
    // comercial 08:00-12:00 13:00-17:00 Monday to Friday, "Fechamento" 23:59 (sexta23: 23:00 on
    // Friday; semfechamento: Wednesday's left empty); noite14 and noite12 22:00-02:00
    // 03:00-06:00 Monday to Friday, "Fechamento" 14:00 or 12:00 (noite2359: 22:00-06:00,
    // "Fechamento" 23:59); tarde 17:00-21:00 22:00-01:00;
    // 24x48 07:00-07:00, "Fechamento" 06:00, every day (the rotation says which); noite7
    // 22:00-07:00, "Fechamento" 12:00; cedo 06:00-14:00; 12x36 19:00-07:00, "Fechamento" 12:00,
    // every day (the rotation says which); domingo 22:00-02:00 03:00-06:00 Sunday to Thursday,
    // "Fechamento" 14:00. The days not worked 23:59.
    int horario(const QString &nome)
    {
        if (const auto it = m_horarios.constFind(nome); it != m_horarios.cend())
            return *it;
        THorarioVida dias;
        const auto semana = [&](const QStringList &tempos, const QString &base, const QString &chcan, const QString &chn,
                                bool todos = false) {
            for (int d = 0; d < 7; ++d)
                if (todos || (d >= 1 && d <= 5))
                    dias[d] = {true, tempos, base, chcan, chn};
        };
        const QStringList comercial{"08:00", "12:00", "13:00", "17:00"}, noite{"22:00", "02:00", "03:00", "06:00"};
        if (nome == u"comercial" || nome == u"sexta23" || nome == u"semfechamento")
            semana(comercial, "23:59", "08:00", "00:00");
        else if (nome == u"noite14" || nome == u"noite12")
            semana(noite, nome.right(2) + ":00", "07:51", "06:51");
        else if (nome == u"noite2359")
            semana({"22:00", "06:00"}, "23:59", "09:00", "08:00");
        else if (nome == u"tarde")
            semana({"17:00", "21:00", "22:00", "01:00"}, "23:59", "07:26", "03:26");
        else if (nome == u"24x48")
            semana({"07:00", "07:00"}, "06:00", "25:00", "08:00", true);
        else if (nome == u"noite7")
            semana({"22:00", "07:00"}, "12:00", "09:00", "08:00");
        else if (nome == u"cedo")
            semana({"06:00", "14:00"}, "23:59", "08:00", "00:00");
        else if (nome == u"12x36")
            semana({"19:00", "07:00"}, "12:00", "13:00", "08:00", true);
        else if (nome == u"domingo") {
            semana(noite, "14:00", "07:51", "06:51", true);
            dias[5] = dias[6] = TDiaHorarioVida{};
        }
        if (nome == u"sexta23")
            dias[5].base = QStringLiteral("23:00");
        if (nome == u"semfechamento")
            dias[3].base.clear();
        return m_horarios[nome] = gravarHorario(nome.toUpper(), dias);
    }
    // A schedule of vidastrabalho.h, made once.
    int horarioVida(const QString &nome)
    {
        if (nome == u"-")
            return 0;
        if (const auto it = m_horariosVida.constFind(nome); it != m_horariosVida.cend())
            return *it;
        return m_horariosVida[nome] = gravarHorario("VIDA " + nome.toUpper(), HorariosDasVidas()[nome]);
    }
    // A schedule's row, night hours 22:00 to 05:00 of 52:30; an empty boundary stored as null, as a
    // cleared "Fechamento" is.
    int gravarHorario(const QString &identificacao, const THorarioVida &dias)
    {
        const QStringList prefixos{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
        QStringList cols{"identificacao", "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        QStringList vals{"'" + identificacao + "'", "'22:00'", "'05:00'", "'52:30'"};
        for (int d = 0; d < 8; ++d) {
            const TDiaHorarioVida &x = dias[d];
            cols << prefixos[d] << prefixos[d] + "horabasedia" << prefixos[d] + "chcan" << prefixos[d] + "chn";
            vals << (x.trabalha ? "true" : "false") << (x.base.isEmpty() ? QStringLiteral("null") : "'" + x.base + "'")
                 << "'" + x.chcan + "'" << "'" + x.chn + "'";
            for (int i = 0; i < x.tempos.size(); ++i)
                cols << prefixos[d] + (i % 2 ? "sai" : "ent") + QString::number(i / 2 + 1), vals << "'" + x.tempos[i] + "'";
        }
        exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(','), vals.join(',')));
        return m_banco.scalar("select max(codrephorario) from rephorario").toInt();
    }

    // A life's documents, from its punches ("d hh:mm" in time order, d from the Monday seg): the
    // punch grid of the week read from the Sunday before, each day rebuilt alone, the time sheet
    // (its punches, those read twice left out (diasFolha; empty: dias), and the figures of folha),
    // the ACJEF, the AFDT (the punches of the week's dates) and the AEJ (the marks of the week's
    // days; empty: the AFDT's, a minute punched twice once).
    void verificar(int cod, const QString &pis, const QDate &seg, const QString &pontos, const QString &dias,
                   const QString &folha, const QString &afdt, const QString &acjef, PromptRecorder &prompts,
                   const QString &aejEsperado = QString(), const QString &diasFolha = QString())
    {
        const QSqlDatabase db = m_banco.db();
        const QDate de = seg.addDays(-1), dom = seg.addDays(6);
        // The punch grid: the period rebuilt as the window shows it, a row per day.
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        QVERIFY(g.OrganizarPontos(de, dom, cod, "Relatorio", false));
        QStringList grade;
        DataSet *lista = g.QListaREP_Gerenciamento_Ponto();
        for (lista->first(); !lista->eof(); lista->next()) {
            QStringList h;
            for (int i = 1; i <= 10; ++i)
                if (const QString p = lista->value(QStringLiteral("ponto%1").arg(i)).toString(); !p.isEmpty())
                    h << p;
            if (!h.isEmpty())
                grade << QStringLiteral("%1=%2").arg(seg.daysTo(lista->value("data").toDate())).arg(h.join(u' '));
        }
        QCOMPARE(grade.join(u';'), dias);
        // Each day rebuilt alone, as a correction rebuilds it, holds what the period gave it.
        TRegistrosPonto registros(db);
        QStringList sozinho;
        for (QDate d = de; d <= dom; d = d.addDays(1)) {
            QVERIFY(registros.RecalcularPontos(cod, d, d));
            if (const QString p = texto(QStringLiteral("select concat_ws(' ', ponto1, ponto2, ponto3, ponto4, ponto5, ponto6, "
                                                       "ponto7, ponto8, ponto9, ponto10) from repgerenciamentodeponto "
                                                       "where codrepfuncionario = %1 and data = '%2'").arg(cod).arg(data(d)));
                !p.isEmpty())
                sozinho << QStringLiteral("%1=%2").arg(seg.daysTo(d)).arg(p);
        }
        QCOMPARE(sozinho.join(u';'), dias);

        // The ACJEF runs the time sheet first; its lines name each day and its first entry.
        TREP_AFDT arquivos(db);
        arquivos.GerarACJEF(de, dom);
        QVERIFY2(!arquivos.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, arquivos.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        QStringList linhasAcjef;
        for (const QString &l : linhas(arquivos.UltimoArquivo()))
            if (l.mid(9, 1) == u"3" && l.mid(10, 12) == pis && l.mid(30, 4) != u"0000")
                linhasAcjef << QStringLiteral("%1=%2").arg(seg.daysTo(QDate::fromString(l.mid(22, 8), "ddMMyyyy"))).arg(l.mid(30, 4));
        QCOMPARE(linhasAcjef.join(u';'), acjef);
        // The time sheet's days hold the same punches.
        QStringList doRelatorio;
        for (QDate d = de; d <= dom; d = d.addDays(1))
            if (const QString p = texto(QStringLiteral("select concat_ws(' ', ponto1, ponto2, ponto3, ponto4, ponto5, ponto6) "
                                                       "from reprelapuracaoponto where codrepfuncionario = %1 and data = '%2'")
                                            .arg(cod).arg(data(d)));
                !p.isEmpty())
                doRelatorio << QStringLiteral("%1=%2").arg(seg.daysTo(d)).arg(p);
        QCOMPARE(doRelatorio.join(u';'), diasFolha.isEmpty() ? dias : diasFolha);
        for (const QString &dia : folha.split(u';', Qt::SkipEmptyParts)) {
            const QDate d = seg.addDays(dia.section(u'=', 0, 0).toInt());
            QCOMPARE(texto(QStringLiteral("select concat_ws('/', ht, hn, ex, fa) from reprelapuracaoponto where "
                                          "codrepfuncionario = %1 and data = '%2'").arg(cod).arg(data(d))),
                     dia.section(u'=', 1));
        }

        // The AFDT: each punch on its own date, paired within the day that holds it.
        arquivos.GerarAFDT(de, dom);
        erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, arquivos.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        QStringList marcas, horas;
        for (const QString &l : linhas(arquivos.UltimoArquivo()))
            if (l.mid(9, 1) == u"2" && l.mid(22, 12) == pis) {
                marcas << l.mid(51, 3);
                horas << l.mid(10, 12);
            }
        QCOMPARE(marcas.join(u' '), afdt);
        QStringList esperadas;
        for (const QString &p : pontos.split(u','))
            esperadas << seg.addDays(p.section(u' ', 0, 0).toInt()).toString("ddMMyyyy") + p.section(u' ', 1).remove(u':');
        QCOMPARE(horas, esperadas);

        // The AEJ's marks pair as the AFDT's, a minute punched twice once.
        QStringList marcasUnicas;
        for (qsizetype i = 0; i < marcas.size(); ++i)
            if (i == 0 || horas[i] != horas[i - 1])
                marcasUnicas << marcas[i];
        TmREP_AEJ aej;
        aej.EscolherArquivo = [this](const QDate &, const QDate &) { return m_home.filePath(QStringLiteral("aej.txt")); };
        aej.Gerar(de, dom, {cod});
        erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, aej.ArquivoGerado());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        QStringList marcasAej;
        for (const QString &l : linhas(aej.ArquivoGerado()))
            if (l.startsWith(QStringLiteral("05")))
                marcasAej << l.mid(44, 1) + l.mid(46, 2);
        QCOMPARE(marcasAej.join(u' '), aejEsperado.isEmpty() ? marcasUnicas.join(u' ') : aejEsperado);
    }

private slots:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
        if (!m_banco.ativo())
            return;
        CadastrarEmpregadorERelogio(m_banco);
        exec("insert into repcargo (codrepcargo, descricao) values (1, 'PADEIRO')");
        exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'PRODUÇÃO')");
        exec("insert into repparametros (descricao) values ('PADRÃO')");
        TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).Configuracao(); // the settings row
        exec("update repconfiguracao set gerenciarextrasefaltas = true");
        exec("insert into repmotivo (motivo) values ('ESQUECEU')");
        m_motivo = m_banco.scalar("select max(codrepmotivo) from repmotivo").toInt();
    }
    void cleanupTestCase()
    {
        if (m_contagem.vidas)
            qInfo("working lives through the documents: %d, punches %d (%d of them typed), each in the clerk's day",
                  m_contagem.vidas, m_contagem.pontos, m_contagem.digitados);
    }
    void init() { PRX_REQUIRE_DB(); }

    void vidas_data()
    {
        // "noite7>cedo": the second from Wednesday on; "noite14~comercial": the second up to Sunday and
        // from Wednesday (Monday and Tuesday read the registered first); "12x36@4": a holiday on day 4.
        QTest::addColumn<QString>("horario");
        QTest::addColumn<QString>("pontos");  // "d hh:mm", d from Monday (-1: the Sunday before)
        QTest::addColumn<QString>("dias");    // each day's punches, "d=punches" ";" between, the days holding any
        QTest::addColumn<QString>("folha");   // "d=ht/hn/ex/fa" of the days checked on the time sheet
        QTest::addColumn<QString>("afdt");    // each punch's mark and pair, in time order
        QTest::addColumn<QString>("acjef");   // "d=first entry" of the ACJEF's lines with one
        const QString escritorio = "08:00 12:00 13:00 17:00";
        QString semana, cinco, acjefCinco, afdtCinco;
        for (int d = 0; d < 5; ++d) {
            for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                semana += QStringLiteral("%1%2 %3").arg(semana.isEmpty() ? "" : ",").arg(d).arg(QLatin1String(h));
            cinco += QStringLiteral("%1%2=%3").arg(d ? ";" : "").arg(d).arg(escritorio);
            acjefCinco += QStringLiteral("%1%2=0800").arg(d ? ";" : "").arg(d);
            afdtCinco += QStringLiteral("%1E01 S01 E02 S02").arg(d ? " " : "");
        }
        QTest::newRow("office: an exit at 00:05 closes Monday")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 00:05,1 08:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 00:05;1=" + escritorio << "0=08:00/02:23/07:23/00:00;1=08:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02" << "0=0800;1=0800";
        QTest::newRow("office: an exit at 03:00, then 05:00 for overtime")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 03:00,1 05:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00 03:00;1=05:00 12:00 13:00 17:00" << "0=08:00/05:43/10:43/00:00;1=08:00/00:00/03:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02" << "0=0800;1=0500";
        QTest::newRow("night after a Sunday off") << "noite14" << "0 21:58,1 02:00,1 03:00,1 06:05"
                                                  << "0=21:58 02:00 03:00 06:05" << "0=01:00/06:51/00:07/00:00"
                                                  << "E01 S01 E02 S02" << "0=2158";
        QTest::newRow("24x48: each exit is its shift's") << "24x48" << "0 07:00,1 07:03,3 06:58,4 06:55"
                                                         << "0=07:00 07:03;3=06:58 06:55" << "0=17:00/08:00/00:03/00:00;1=00:00/00:00/00:00/00:00;3=16:57/08:00/00:00/00:03" << "E01 S01 E01 S01"
                                                         << "0=0700;3=0658";
        QTest::newRow("night, then 10:00-14:00 on the Saturday off")
            << "noite12" << "4 22:00,5 06:03,5 10:00,5 14:00" << "4=22:00 06:03;5=10:00 14:00" << "4=01:00/08:00/01:12/00:00;5=00:00/00:00/04:00/00:00" << "E01 S01 E01 S01"
            << "4=2200;5=1000";
        QTest::newRow("late Friday boundary: Thursday keeps its morning")
            << "sexta23" << semana << cinco << "2=08:00/00:00/00:00/00:00;3=08:00/00:00/00:00/00:00" << afdtCinco
            << acjefCinco;
        QTest::newRow("night to 07:00, then an early shift from 06:00")
            << "noite7>cedo" << "1 22:00,2 07:00,3 06:00,3 14:00" << "1=22:00 07:00;3=06:00 14:00" << "1=01:00/08:00/01:00/00:00;2=00:00/00:00/00:00/08:00;3=08:00/00:00/00:00/00:00" << "E01 S01 E01 S01"
            << "1=2200;3=0600";
        QTest::newRow("a working Wednesday without Fechamento") << "semfechamento" << "2 08:00,2 12:00,2 13:00,2 17:00"
                                                                << "2=" + escritorio << "2=08:00/00:00/00:00/00:00"
                                                                << "E01 S01 E02 S02" << "2=0800";
        QTest::newRow("17:00 to 01:00 on its own day")
            << "tarde" << "0 17:00,0 21:00,0 22:00,1 01:00,1 17:00,1 21:00,1 22:00,2 01:00"
            << "0=17:00 21:00 22:00 01:00;1=17:00 21:00 22:00 01:00" << "0=04:00/03:26/00:00/00:00;1=04:00/03:26/00:00/00:00" << "E01 S01 E02 S02 E01 S01 E02 S02"
            << "0=1700;1=1700";
        QTest::newRow("12x36 nights relieved early and late, a holiday shift")
            << "12x36@4" << "0 19:00,1 06:40,2 19:00,3 07:20,4 19:00,5 07:00"
            << "0=19:00 06:40;2=19:00 07:20;4=19:00 07:00" << "0=04:40/08:00/00:00/00:20;2=05:00/08:00/00:20/00:00;4=05:00/08:00/00:00/00:00"
            << "E01 S01 E01 S01 E01 S01" << "0=1900;2=1900;4=1900";
        QTest::newRow("night on Friday before a holiday Saturday")
            << "noite14@5" << "4 22:00,5 02:00,5 03:00,5 06:00" << "4=22:00 02:00 03:00 06:00" << "4=01:00/06:51/00:00/00:00;5=00:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02" << "4=2200";
        QTest::newRow("nights Sunday to Thursday: the Sunday night opens the week")
            << "domingo" << "-1 22:00,0 02:00,0 03:00,0 06:00,0 22:00,1 02:00,1 03:00,1 06:00,3 22:00,4 02:00,4 03:00,4 06:00"
            << "-1=22:00 02:00 03:00 06:00;0=22:00 02:00 03:00 06:00;3=22:00 02:00 03:00 06:00" << "-1=01:00/06:51/00:00/00:00;0=01:00/06:51/00:00/00:00;3=01:00/06:51/00:00/00:00;4=00:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02 E01 S01 E02 S02" << "-1=2200;0=2200;3=2200";
        QTest::newRow("office: Monday's exit forgotten")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 08:00,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00;1=" + escritorio << "0=04:00/00:00/00:00/04:00;1=08:00/00:00/00:00/00:00" << "E01 S01 E02 E01 S01 E02 S02" << "0=0800;1=0800";
        QTest::newRow("office: Monday's exit forgotten, Tuesday from 06:30")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 06:30,1 12:00,1 13:00,1 17:00"
            << "0=08:00 12:00 13:00;1=06:30 12:00 13:00 17:00" << "0=04:00/00:00/00:00/04:00;1=08:00/00:00/01:30/00:00" << "E01 S01 E02 E01 S01 E02 S02" << "0=0800;1=0630";
        QTest::newRow("office: Friday's exit forgotten, Saturday off worked 08:00-12:00")
            << "comercial" << "4 08:00,4 12:00,4 13:00,5 08:00,5 12:00"
            << "4=08:00 12:00 13:00;5=08:00 12:00" << "4=04:00/00:00/00:00/04:00;5=00:00/00:00/04:00/00:00" << "E01 S01 E02 E01 S01" << "4=0800;5=0800";
        QTest::newRow("office: the Saturday off worked, its exit forgotten")
            << "comercial" << "4 08:00,4 12:00,4 13:00,4 17:00,5 08:00,5 12:00,5 13:00" << "4=" + escritorio + ";5=08:00 12:00 13:00"
            << "4=08:00/00:00/00:00/00:00;5=00:00/00:00/04:00/00:00" << "E01 S01 E02 S02 E01 S01 E02" << "4=0800;5=0800";
        QTest::newRow("night, Friday's exit forgotten, Saturday off worked 10:00-14:00")
            << "noite12" << "4 22:00,5 02:00,5 03:00,5 10:00,5 14:00" << "4=22:00 02:00 03:00;5=10:00 14:00"
            << "4=00:00/04:34/00:00/03:17;5=00:00/00:00/04:00/00:00" << "E01 S01 E02 E01 S01" << "4=2200;5=1000";
        QTest::newRow("night, then the Saturday off with its exit forgotten")
            << "noite12" << "4 22:00,5 06:03,5 10:00" << "4=22:00 06:03;5=10:00" << "4=01:00/08:00/01:12/00:00;5=00:00/00:00/00:00/00:00" << "E01 S01 E01" << "4=2200;5=1000";
        QTest::newRow("office: 08:00 punched twice")
            << "comercial" << "0 08:00,0 08:00,0 12:00,0 13:00,0 17:00,1 08:00,1 12:00,1 13:00,1 17:00"
            << "0=" + escritorio + ";1=" + escritorio << "0=08:00/00:00/00:00/00:00;1=08:00/00:00/00:00/00:00"
            << "E01 E01 S01 E02 S02 E01 S01 E02 S02" << "0=0800;1=0800";
        QTest::newRow("nights, then the office from Wednesday: Tuesday's night left at 06:00")
            << "noite14>comercial" << "1 22:00,2 02:00,2 03:00,2 06:00,2 08:00,2 12:00,2 13:00,2 17:00"
            << "1=22:00 02:00 03:00 06:00;2=" + escritorio << "1=01:00/06:51/00:00/00:00;2=08:00/00:00/00:00/00:00" << "E01 S01 E02 S02 E01 S01 E02 S02" << "1=2200;2=0800";
        // Dates without any schedule in force keep their punches, computed as none, and have no
        // line in the ACJEF (whose every line names a schedule it declares).
        QTest::newRow("the office up to Tuesday, no schedule from Wednesday")
            << "comercial<2" << "1 08:00,1 12:00,1 13:00,1 17:00,2 08:00,2 12:00,2 13:00,2 17:00"
            << "1=" + escritorio + ";2=" + escritorio << "1=08:00/00:00/00:00/00:00;2=00:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02" << "1=0800";
        QTest::newRow("no schedule up to Tuesday, the office from Wednesday")
            << "nenhum>comercial" << "0 08:00,0 12:00,0 13:00,0 17:00,2 08:00,2 12:00,2 13:00,2 17:00"
            << "0=" + escritorio + ";2=" + escritorio << "0=00:00/00:00/00:00/00:00;2=08:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02" << "2=0800";
        QTest::newRow("nights, then the office from Wednesday: Tuesday's night left at 07:10")
            << "noite14>comercial" << "1 22:00,2 02:00,2 03:00,2 07:10,2 08:00,2 12:00,2 13:00,2 17:00"
            << "1=22:00 02:00 03:00 07:10;2=" + escritorio << "1=01:00/06:51/01:10/00:00;2=08:00/00:00/00:00/00:00" << "E01 S01 E02 S02 E01 S01 E02 S02" << "1=2200;2=0800";
        // Late exits on working days running: each the exit of its own day.
        QTest::newRow("office: left at 00:30 on Monday and Tuesday")
            << "comercial" << "0 08:00,0 12:00,0 13:00,1 00:30,1 08:00,1 12:00,1 13:00,2 00:30,2 08:00,2 12:00,2 13:00,2 17:00"
            << "0=08:00 12:00 13:00 00:30;1=08:00 12:00 13:00 00:30;2=" + escritorio << "0=08:00/02:51/07:51/00:00;1=08:00/02:51/07:51/00:00;2=08:00/00:00/00:00/00:00"
            << "E01 S01 E02 S02 E01 S01 E02 S02 E01 S01 E02 S02" << "0=0800;1=0800;2=0800";
        QTest::newRow("nights on the usual boundary left at 06:30 every day")
            << "noite2359" << "0 22:00,1 06:30,1 22:00,2 06:30,2 22:00,3 06:30" << "0=22:00 06:30;1=22:00 06:30;2=22:00 06:30"
            << "0=01:00/08:00/00:30/00:00;1=01:00/08:00/00:30/00:00;2=01:00/08:00/00:30/00:00" << "E01 S01 E01 S01 E01 S01" << "0=2200;1=2200;2=2200";
        // A night worker's day course, with no night worked: each day its own date's.
        QTest::newRow("nights: a day course on Monday and Tuesday")
            << "noite14" << "0 08:00,0 12:00,0 13:00,0 17:00,1 08:00,1 12:00,1 13:00,1 17:00" << "0=" + escritorio + ";1=" + escritorio
            << "0=01:00/00:00/07:00/06:51;1=01:00/00:00/07:00/06:51" << "E01 S01 E02 S02 E01 S01 E02 S02" << "0=0800;1=0800";
        QTest::newRow("the same in a gap between validity periods")
            << "noite14~comercial" << "0 08:00,0 12:00,0 13:00,0 17:00,1 08:00,1 12:00,1 13:00,1 17:00,2 08:00,2 12:00,2 13:00,2 17:00"
            << "0=" + escritorio + ";1=" + escritorio + ";2=" + escritorio << "0=01:00/00:00/07:00/06:51;1=01:00/00:00/07:00/06:51;2=08:00/00:00/00:00/00:00" << "E01 S01 E02 S02 E01 S01 E02 S02 E01 S01 E02 S02"
            << "0=0800;1=0800;2=0800";
        // A holiday's morning worked after a night is the holiday's.
        QTest::newRow("nights: a holiday's morning after a night")
            << "noite12@1" << "0 22:00,1 06:03,1 10:00,1 14:00" << "0=22:00 06:03;1=10:00 14:00" << "0=01:00/08:00/01:12/00:00;1=00:00/00:00/04:00/00:00" << "E01 S01 E01 S01"
            << "0=2200;1=1000";
    }
    void vidas()
    {
        QFETCH(QString, horario);
        QFETCH(QString, pontos);
        const int feriado = horario.contains(u'@') ? horario.section(u'@', 1).toInt() : -1;
        horario = horario.section(u'@', 0, 0);
        QFETCH(QString, dias);
        QFETCH(QString, folha);
        QFETCH(QString, afdt);
        QFETCH(QString, acjef);
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        static int n = 0;
        const QString pis = QStringLiteral("0%1").arg(++n, 11, 10, QLatin1Char('7'));
        const bool revezamento = horario == u"24x48" || horario == u"12x36";
        // "comercial<2": registered with none, the office in force up to the day before day 2;
        // "nenhum>...": registered with none, the second from Wednesday.
        const int ate = horario.contains(u'<') ? horario.section(u'<', 1).toInt() : -1;
        horario = horario.section(u'<', 0, 0);
        const QString registrado =
            revezamento ? QStringLiteral("comercial") : horario.section(u'>', 0, 0).section(u'~', 0, 0);
        exec(QStringLiteral("insert into repfuncionario (nome, matricula, pis, codrepcargo, codrepdepartamento, codrephorario, "
                            "codrepparametros, dataadmissao) values ('VIDA %1', '%1', '%2', 1, 1, %3, "
                            "(select max(codrepparametros) from repparametros), '2020-01-01')")
                 .arg(n)
                 .arg(pis)
                 .arg(registrado == u"nenhum" || ate >= 0 ? QStringLiteral("null") : QString::number(this->horario(registrado))));
        const int cod = m_banco.scalar("select max(codrepfuncionario) from repfuncionario").toInt();
        if (ate >= 0)
            exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, "
                                "datafim) values (%1, %2, '2020-01-01', '%3')")
                     .arg(cod).arg(this->horario(horario)).arg(data(m_seg.addDays(ate - 1))));
        if (horario.contains(u'>'))
            exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio) "
                                "values (%1, %2, '%3')").arg(cod).arg(this->horario(horario.section(u'>', 1))).arg(data(m_seg.addDays(2))));
        if (horario.contains(u'~')) // the second in force up to Sunday and from Wednesday: Monday and Tuesday read the first
            exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) "
                                "values (%1, %2, '%3', '%4'), (%1, %2, '%5', null)")
                     .arg(cod)
                     .arg(this->horario(horario.section(u'~', 1)))
                     .arg(data(m_seg.addDays(-30)), data(m_seg.addDays(-1)), data(m_seg.addDays(2))));
        if (revezamento) // 24x48 every third day from Monday, 12x36 every other day
            exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                                "select %1, case when t then %2 end, d, not t from generate_series(date '%3', date '%4', "
                                "interval '1 day') d cross join lateral (select (d::date - date '%3') % %5 = 0 as t) x")
                     .arg(cod)
                     .arg(this->horario(horario))
                     .arg(data(m_seg.addDays(-6)), data(m_dom.addDays(6)))
                     .arg(horario == u"24x48" ? 3 : 2));
        if (feriado >= 0)
            exec(QStringLiteral("insert into repferiado (dia, mes, ano, descricao) values (%1, %2, %3, 'FERIADO')")
                     .arg(m_seg.addDays(feriado).day()).arg(m_seg.month()).arg(m_seg.year()));
        const auto limpar = qScopeGuard([&] { exec("delete from repferiado"); });
        for (const QString &p : pontos.split(u','))
            exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
                                "tipo) values (7, %1, nextval('repafdregistro3_codrepafdregistro3_seq'), '%2', '%3', '%4', 'B')")
                     .arg(cod)
                     .arg(pis, data(m_seg.addDays(p.section(u' ', 0, 0).toInt())), p.section(u' ', 1)));

        verificar(cod, pis, m_seg, pontos, dias, folha, afdt, acjef, prompts);
        if (QTest::currentTestFailed())
            return;

        // Dates without a schedule are named with their cause.
        if (ate >= 0 || registrado == u"nenhum") {
            const QString avisos = prompts.textos().join(u'\n');
            const QString dia = m_seg.addDays(ate >= 0 ? ate : 0).toString(QStringLiteral("dd/MM/yyyy"));
            QVERIFY2(avisos.contains(QStringLiteral(" sem horário em vigor em ") + dia), qPrintable(avisos));
        }
    }

    // The working lives of vidastrabalho.h through every document, in the week of Monday
    // 26/02/2024 (its Thursday ends February): the punches from the clock, those marked typed
    // typed by the clerk into their row ("Cadastrar Ponto") one by one in the order written, each
    // stored on its own date; then the grid, each day alone, the time sheet, the ACJEF, the AFDT and
    // the AEJ as in vidas, and the time sheet of the week cut at the month's end the same as whole.
    void vidasDeTrabalho_data() { LinhasDasVidas(); }
    void vidasDeTrabalho()
    {
        QFETCH(int, vida);
        const TVidaTrabalho &v = VidasDeTrabalho()[vida];
        const QDate seg = SegundaDasVidas(), de = seg.addDays(-1), dom = seg.addDays(6);
        PromptRecorder prompts;
        prompts.padrao = true;
        const TEscalaVida escala{QString::fromUtf8(v.horario)};
        static int n = 0;
        const QString pis = QStringLiteral("05%1").arg(++n, 10, 10, QLatin1Char('0'));
        exec(QStringLiteral("insert into repfuncionario (nome, matricula, pis, codrepcargo, codrepdepartamento, codrephorario, "
                            "codrepparametros, dataadmissao) values ('TRABALHO %1', 'T%1', '%2', 1, 1, %3, "
                            "(select max(codrepparametros) from repparametros), '2020-01-01')")
                 .arg(n)
                 .arg(pis)
                 .arg(horarioVida(escala.registrado) ? QString::number(horarioVida(escala.registrado)) : QStringLiteral("null")));
        const int cod = m_banco.scalar("select max(codrepfuncionario) from repfuncionario").toInt();
        for (const TEscalaVida::TVigenciaVida &x : escala.vigencias)
            exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) "
                                "values (%1, %2, '%3', %4)")
                     .arg(cod)
                     .arg(horarioVida(x.horario) ? QString::number(horarioVida(x.horario)) : QStringLiteral("null"))
                     .arg(data(seg.addDays(x.de)))
                     .arg(x.ate ? "'" + data(seg.addDays(*x.ate)) + "'" : QStringLiteral("null")));
        if (escala.escala)
            for (int d = -7; d <= 13; ++d)
                exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) values (%1, %2, '%3', %4)")
                         .arg(cod)
                         .arg(*escala.trabalhaNaEscala(d) ? QString::number(horarioVida(escala.escala->horario)) : QStringLiteral("null"))
                         .arg(data(seg.addDays(d)))
                         .arg(*escala.trabalhaNaEscala(d) ? "false" : "true"));
        for (const int f : escala.feriados)
            exec(QStringLiteral("insert into repferiado (dia, mes, ano, descricao) values (%1, %2, %3, 'FERIADO')")
                     .arg(seg.addDays(f).day()).arg(seg.addDays(f).month()).arg(seg.addDays(f).year()));
        const auto limpar = qScopeGuard([&] {
            exec("delete from repferiado");
            exec(QStringLiteral("delete from repafdregistro3 where codrepfuncionario = %1").arg(cod));
        });

        // The clock's punches, then the typed ones.
        QVector<TPontoVida> pontos = PontosDaVida(QString::fromUtf8(v.dias));
        const auto hhmm = [](int m) { return MinutosParaTexto(m); };
        for (const TPontoVida &p : std::as_const(pontos))
            if (!p.digitado)
                exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
                                    "tipo) values (7, %1, nextval('repafdregistro3_codrepafdregistro3_seq'), '%2', '%3', '%4', 'B')")
                         .arg(cod)
                         .arg(pis, data(seg.addDays(p.data)), hhmm(p.minuto)));
        // The week before computed, as the month before is when the next one's files are made (the
        // AFDT marks a punch of the first day by the day record that holds it).
        TRegistrosPonto registros(m_banco.db());
        QVERIFY(registros.RecalcularPontos(cod, de.addDays(-7), de.addDays(-1)));
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, m_banco.db());
        QVERIFY(g.OrganizarPontos(de, dom, cod, "Relatorio", false));
        TCorrecoesPonto correcoes(registros);
        QList<THorasDia> multiplos;
        for (const TPontoVida &p : std::as_const(pontos)) {
            if (p.multiplos) {
                if (multiplos.isEmpty() || multiplos.last().data != seg.addDays(p.dia))
                    multiplos.append({seg.addDays(p.dia), {}});
                multiplos.last().horas << hhmm(p.minuto);
                ++m_contagem.digitados;
            }
            if (!p.digitado || p.multiplos)
                continue;
            const QDate linha = seg.addDays(p.dia);
            const int registro =
                m_banco.scalar(QStringLiteral("select codrepgerenciamentodeponto from repgerenciamentodeponto where "
                                              "codrepfuncionario = %1 and data = '%2'").arg(cod).arg(data(linha))).toInt();
            QString recusa;
            QCOMPARE(correcoes.InserirPonto(cod, correcoes.LerDia(registro), hhmm(p.minuto), m_motivo, &recusa),
                     TResultadoCorrecao::Feito);
            QCOMPARE(m_banco.scalar(QStringLiteral("select max(datamarcacao) from repafdregistro3 where codrepfuncionario = %1 "
                                                   "and horamarcacao = '%2' and tipo = 'I'").arg(cod).arg(hhmm(p.minuto))).toDate(),
                     seg.addDays(p.data));
            ++m_contagem.digitados;
        }

        if (!multiplos.isEmpty()) {
            QStringList recusas;
            int quantas = 0;
            for (const THorasDia &d : std::as_const(multiplos))
                quantas += d.horas.size();
            QCOMPARE(InserirMultiplosDias(m_banco.db(), {cod}, multiplos, 7, m_motivo, &recusas), quantas);
            QCOMPARE(recusas, QStringList());
            for (const TPontoVida &p : std::as_const(pontos))
                if (p.multiplos)
                    QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where codrepfuncionario = %1 "
                                                           "and datamarcacao = '%2' and horamarcacao = '%3' and tipo = 'I'")
                                                .arg(cod).arg(data(seg.addDays(p.data)), hhmm(p.minuto))).toInt(),
                             1);
        }

        // What the documents should say, from the clerk's days.
        std::sort(pontos.begin(), pontos.end(), [](const TPontoVida &a, const TPontoVida &b) {
            return std::pair(a.data, a.minuto) < std::pair(b.data, b.minuto);
        });
        QMap<int, QStringList> porDia, contados; // the day's punches; those that count
        QHash<int, QString> ultima;               // the day's last mark that counted
        QStringList marcados, afdt, aej, fontes; // fontes: the AEJ's source of each mark
        for (const TPontoVida &p : std::as_const(pontos)) {
            const int k = contados[p.dia].size();
            porDia[p.dia] << hhmm(p.minuto);
            // A punch read twice carries the mark of the one it repeats.
            const QString marca = p.repetido ? ultima.value(p.dia)
                                             : QStringLiteral("%1%2").arg(k % 2 ? "S" : "E").arg(k / 2 + 1, 2, 10, QLatin1Char('0'));
            if (!p.repetido) {
                contados[p.dia] << hhmm(p.minuto);
                ultima[p.dia] = marca;
            }
            // The AEJ writes the marks of the period's days, the AFDT the punches of its dates (each
            // marked as its day pairs it).
            if (p.dia >= -1) {
                aej << marca;
                fontes << (p.digitado ? "I" : "O");
            }
            if (p.data >= -1 && p.data <= 6) {
                marcados << QStringLiteral("%1 %2").arg(p.data).arg(hhmm(p.minuto));
                afdt << marca;
            }
        }
        porDia.removeIf([](const auto &x) { return x.key() < -1; });
        QStringList dias, diasFolha, acjef;
        for (auto it = porDia.cbegin(); it != porDia.cend(); ++it) {
            dias << QStringLiteral("%1=%2").arg(it.key()).arg(it->join(u' '));
            diasFolha << QStringLiteral("%1=%2").arg(it.key()).arg(contados.value(it.key()).join(u' '));
            // A day without any schedule in force has no line in the ACJEF.
            const auto naEscala = escala.trabalhaNaEscala(it.key());
            if ((naEscala && *naEscala) || escala.vigente(it.key()) != u"-")
                acjef << QStringLiteral("%1=%2").arg(it.key()).arg(QString(it->first()).remove(u':'));
        }
        verificar(cod, pis, seg, marcados.join(u','), dias.join(u';'), QString::fromUtf8(v.folha), afdt.join(u' '),
                  acjef.join(u';'), prompts, aej.join(u' '), diasFolha.join(u';'));
        if (QTest::currentTestFailed())
            return;
        // Each mark of the AEJ with its punch's own source: one typed in stays so, read twice too.
        QStringList fontesAej;
        for (const QString &l : linhas(m_home.filePath(QStringLiteral("aej.txt"))))
            if (l.startsWith(QStringLiteral("05")))
                fontesAej << l.mid(48, 1);
        QCOMPARE(fontesAej.join(u' '), fontes.join(u' '));

        // The time sheet of February and of March give the week's days as the whole week does.
        const auto folha = [&](const QDate &a, const QDate &b) {
            TREP_Relatorio apuracao(m_banco.db());
            TPedidoEspelho pedido;
            pedido.dtpInicial = a;
            pedido.dtpFinal = b;
            pedido.IgnorarDadosSalvos = true;
            pedido.tipo = QStringLiteral("Relatorio");
            pedido.escolha.lista = pedido.escolha.marcados = {cod};
            if (!apuracao.GerarEspelho(pedido))
                return QStringList{QStringLiteral("not run")};
            QStringList r;
            QSqlQuery q = ExecutarConsulta(m_banco.db(),
                                           "select data, concat_ws(' ', ponto1, ponto2, ponto3, ponto4, ponto5, ponto6), "
                                           "concat_ws('/', ht, hn, ex, fa) from reprelapuracaoponto where codrepfuncionario = ? "
                                           "and data between ? and ? order by data",
                                           {cod, a, b});
            while (q.next())
                r << QStringLiteral("%1=%2 %3").arg(seg.daysTo(q.value(0).toDate())).arg(q.value(1).toString(), q.value(2).toString());
            return r;
        };
        const QDate fimDoMes = seg.addDays(3);
        QCOMPARE(folha(de, fimDoMes) + folha(fimDoMes.addDays(1), dom), folha(de, dom));
        // So do the AFDT of February and of March: a night across the month's end keeps its pair.
        const auto arquivoAfdt = [&](const QDate &a, const QDate &b) {
            TREP_AFDT arquivos(m_banco.db());
            arquivos.GerarAFDT(a, b);
            QStringList r;
            for (const QString &l : linhas(arquivos.UltimoArquivo()))
                if (l.mid(9, 1) == u"2" && l.mid(22, 12) == pis)
                    r << l.mid(10, 12) + l.mid(51, 3);
            return r;
        };
        QCOMPARE(arquivoAfdt(de, fimDoMes) + arquivoAfdt(fimDoMes.addDays(1), dom), arquivoAfdt(de, dom));
        ++m_contagem.vidas;
        m_contagem.pontos += pontos.size();
    }
};

QTEST_MAIN(TstDiaDoPonto)
#include "tst_diadoponto.moc"
