#include "bancoprogramateste.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/prompts.h"
#include "common/textosrelatorio.h"
#include "core/relatorio/renderizador.h"
#include "mesteste.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/relatoriosponto.h"
#include "verificadorlayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QDate D(int dia)
{
    return QDate(2024, 3, 1).addDays(dia - 1);
}

} // namespace

// One month of a small company through every document a clerk compares: the time sheet, the
// summary mirror, the hour-bank statement, "Pontos Por Dia", the payroll export, the ACJEF, the
// AEJ and the AFDT. March 2024, whose 25th (a Monday) is the holiday "PAIXÃO DE CRISTO":
// - ROSA, salaried with an hour bank, on nights (22:00-02:00 03:00-06:00) until the 10th and at
//   the office (08:00-12:00 13:00-17:00) from the 11th by a validity period; on the 13th she
//   does not come and the bank pays for it ("Descontar do Banco de Horas"), the 20th is excused
//   ("Abonar"), on the 27th she stays until 23:00 and on the 28th comes half an hour late;
// - PAULO, a 24-hour shift (07:00 to 07:00) every third day from the 1st, the holiday among them;
// - ÍRIS, paid by the hour, with evenings and nights.
class TstUmMes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    int m_justificativa = 0;
    enum { kRosa = 31, kPaulo = 32, kIris = 33 };
    enum { kComercial = 41, kNoite = 42, kPlantao = 43 };

    void exec(const QString &sql) { m_banco.exec(sql); }
    QString texto(const QString &sql) { return m_banco.scalar(sql).toString(); }
    static QString pis(int cod) { return QStringLiteral("0123456789%1").arg(cod); }

    void horario(int cod, const QString &nome, const QStringList &tempos, const QString &base, const QString &chcan,
                 const QString &chn, const QList<int> &dias)
    {
        CadastrarHorarioSemana(m_banco, cod, nome, tempos, base, chcan, chn, dias);
    }
    void funcionario(int cod, const QString &nome, int horario, int parametros, bool horista = false)
    {
        CadastrarFuncionarioMes(m_banco, cod, nome, pis(cod).mid(1), horario, parametros, horista);
    }
    // Punches "d hh:mm" (the day of March; 32 is 01/04).
    void pontos(int cod, const QStringList &quando)
    {
        for (const QString &q : quando)
            MarcarNoRelogio(m_banco, cod, pis(cod), D(q.section(u' ', 0, 0).toInt()), q.section(u' ', 1));
    }

private slots:
    void initTestCase()
    {
        if (!PrepararEmpresaDoMes(m_home, m_banco))
            return;
        QCOMPARE(texto("select string_agg(descricao, ',') from repferiado where dia = 25 and mes = 3"),
                 QStringLiteral("PAIXÃO DE CRISTO"));
        horario(kComercial, "COMERCIAL", {"08:00", "12:00", "13:00", "17:00"}, "23:59", "08:00", "00:00", {1, 2, 3, 4, 5});
        horario(kNoite, "NOITE", {"22:00", "02:00", "03:00", "06:00"}, "14:00", "07:51", "06:51", {1, 2, 3, 4, 5});
        horario(kPlantao, "PLANTAO", {"07:00", "07:00"}, "06:00", "25:00", "08:00", {0, 1, 2, 3, 4, 5, 6});
        exec("insert into repparametros (codrepparametros, descricao) values (1, 'PADRÃO')");
        exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
             "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
             "values (2, 'BANCO', true, '00:00', '00:00', 'E')");
        exec("insert into repjustificativas (descricao) values ('BANCO DE HORAS')");
        m_justificativa = m_banco.scalar("select max(codrepjustificativas) from repjustificativas").toInt();
        TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).Configuracao(); // the settings row
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = true");
        // The hourly workers' sheet reads the punch grid's day records, rebuilt as the program does.
        TREP_Relatorio::Instancia().OrganizarPontos = [this](const QDate &a, const QDate &b, int cod) {
            TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).OrganizarPontos(a, b, cod, QString(), false);
        };

        funcionario(kRosa, "ROSA", kComercial, 2);
        exec(QStringLiteral("delete from repfuncionariohorariovigencia where codrepfuncionario = %1").arg(kRosa));
        exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, "
                            "datafim) values (%1, %2, '2024-01-01', '2024-03-10'), (%1, %3, '2024-03-11', null)")
                 .arg(kRosa)
                 .arg(kNoite)
                 .arg(kComercial));
        QStringList rosa;
        for (int d : {1, 4, 5, 6, 7, 8})
            rosa << QStringLiteral("%1 22:00").arg(d) << QStringLiteral("%1 02:00").arg(d + 1)
                 << QStringLiteral("%1 03:00").arg(d + 1) << QStringLiteral("%1 06:00").arg(d + 1);
        for (int d = 11; d <= 29; ++d) {
            if (D(d).dayOfWeek() > 5 || d == 13 || d == 20 || d == 25)
                continue;
            rosa << QStringLiteral("%1 %2").arg(d).arg(d == 28 ? "08:30" : "08:00") << QStringLiteral("%1 12:00").arg(d)
                 << QStringLiteral("%1 13:00").arg(d) << QStringLiteral("%1 %2").arg(d).arg(d == 27 ? "23:00" : "17:00");
        }
        pontos(kRosa, rosa);
        QCOMPARE(GravarFaltaDescontada(m_banco, kRosa, m_justificativa, D(13), "08:00"), QString());
        TFaltaJustificada abono;
        abono.codrepfuncionario = kRosa;
        abono.codrepjustificativas = m_justificativa;
        abono.duracao = 1;
        abono.periodoinicial = abono.periodofinal = D(20);
        abono.horaabonar = "08:00";
        abono.codrepfaltajustificada =
            m_banco.scalar(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, "
                                          "periodoinicial, periodofinal, horaabonar) values (%1, %2, 1, '2024-03-20', "
                                          "'2024-03-20', '08:00') returning codrepfaltajustificada")
                               .arg(kRosa)
                               .arg(m_justificativa))
                .toInt();
        GravarMovimentosFalta(m_banco.db(), abono, false);

        funcionario(kPaulo, "PAULO", kPlantao, 1);
        exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                            "select %1, case when t then %2 end, d, not t from generate_series(date '2024-02-25', "
                            "date '2024-04-06', interval '1 day') d cross join lateral "
                            "(select (d::date - date '2024-03-01') % 3 = 0 as t) x")
                 .arg(kPaulo)
                 .arg(kPlantao));
        QStringList paulo;
        for (int d = 1; d <= 31; d += 3)
            paulo << QStringLiteral("%1 07:00").arg(d) << QStringLiteral("%1 07:00").arg(d + 1);
        pontos(kPaulo, paulo);

        funcionario(kIris, "ÍRIS", kComercial, 1, true);
        pontos(kIris, {"5 18:00", "5 23:30", "12 22:00", "12 23:00", "19 20:00", "20 02:00"});
    }
    void init() { PRX_REQUIRE_DB(); }

    // The month through every document: each figure a clerk compares reads the same on each.
    void mesmosNumeros()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        const QSqlDatabase db = m_banco.db();
        const QDate ini = D(1), fim = D(31);
        const QList<int> todos{kRosa, kPaulo, kIris};

        // The ACJEF runs the time sheet, which writes the rows the sheet prints.
        TREP_AFDT x(db);
        x.GerarACJEF(ini, fim);
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, x.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        const QStringList acjef = LinhasArquivo(x.UltimoArquivo());
        QHash<QString, QString> horarioDoCodigo; // the ACJEF's code -> the schedule's first entry
        for (const QString &l : acjef)
            if (l.mid(9, 1) == u'2')
                horarioDoCodigo.insert(l.mid(10, 4), l.mid(14, 4));
        const auto folha = [&](int cod, const char *coluna) {
            return texto(QStringLiteral("select %1 from reprelapuracaoponto where codrepfuncionario = %2 and data = "
                                        "'2024-03-31'").arg(QLatin1String(coluna)).arg(cod));
        };
        // The days the time sheet has work or an absence on, "dd" each.
        const auto diasDaFolha = [&](int cod) {
            return texto(QStringLiteral("select string_agg(to_char(data, 'DD'), ' ' order by data) from "
                                        "reprelapuracaoponto where codrepfuncionario = %1 and data between '2024-03-01' "
                                        "and '2024-03-31' and (coalesce(ponto1, '') <> '' or coalesce(fa, '00:00') "
                                        "<> '00:00' or coalesce(ch, '00:00') <> '00:00')").arg(cod));
        };
        // The sheet's night overtime of the month that its night hours hold: the ACJEF declares it
        // as overtime alone, its night hours being those that are not overtime (a day counted whole
        // as overtime holds none in its night hours).
        const auto extraNoturna = [&](int cod) {
            int m = 0;
            for (const QString &d : texto(QStringLiteral("select string_agg(coalesce(en, '00:00') || '/' || "
                                                         "coalesce(hn, '00:00'), ' ') from reprelapuracaoponto where "
                                                         "codrepfuncionario = %1 and data between '2024-03-01' and "
                                                         "'2024-03-31'").arg(cod))
                                        .split(u' ', Qt::SkipEmptyParts))
                m += std::min(MinutosHhmm(d.section(u'/', 0, 0)), MinutosHhmm(d.section(u'/', 1)));
            return m;
        };
        for (int cod : todos) {
            // The ACJEF's days, worked and night hours, overtime and absence: the sheet's.
            QStringList dias;
            int ht = 0, hn = 0, ex = 0, fa = 0;
            QStringList horarios;
            for (const QString &l : acjef)
                if (l.mid(9, 1) == u'3' && l.mid(10, 12) == pis(cod)) {
                    // The hourly worker's scheduled days and the shift worker's rotation days
                    // off, without punches, are lines of zeros (the day off of a rotation is
                    // written under the employee's own schedule).
                    if (cod == kRosa || l.mid(30, 4) != u"0000")
                        dias << l.mid(22, 2);
                    ht += MinutosHhmm(l.mid(38, 4));
                    hn += MinutosHhmm(l.mid(42, 4));
                    ex += MinutosHhmm(l.mid(46, 4)) + MinutosHhmm(l.mid(55, 4));
                    fa += MinutosHhmm(l.mid(82, 4));
                    horarios << l.mid(22, 2) + u'=' + horarioDoCodigo.value(l.mid(34, 4));
                }
            QCOMPARE(dias.join(u' '), diasDaFolha(cod));
            QCOMPARE(ht, MinutosHhmm(folha(cod, "httotal")));
            QCOMPARE(hn, MinutosHhmm(folha(cod, "hntotal")) - extraNoturna(cod));
            QCOMPARE(ex, MinutosHhmm(folha(cod, "extotal")) + MinutosHhmm(folha(cod, "entotal")));
            QCOMPARE(fa, MinutosHhmm(folha(cod, "fatotal")));
            if (cod == kRosa) // nights until the 8th, the office from the 11th
                QCOMPARE(horarios.join(u' ').replace(QRegularExpression("(\\d\\d=2200 )+"), "noites ")
                             .replace(QRegularExpression("(\\d\\d=0800 ?)+"), "escritorio"),
                         QStringLiteral("noites escritorio"));
        }
        // ROSA's month: 05:00 over on the 27th and 01:09 of night, 00:30 late on the 28th, 08:00
        // from the bank on the 13th; the 20th excused, the 25th a holiday.
        QCOMPARE(folha(kRosa, "bhperiodo"), QStringLiteral("-02:21"));
        QCOMPARE(folha(kRosa, "fatotal"), QStringLiteral("00:00"));
        QCOMPARE(extraNoturna(kRosa), 69); // the 27th's night, all of it overtime
        QCOMPARE(folha(kPaulo, "hntotal"), QStringLiteral("88:00")); // eleven shifts of 08:00 at night
        QCOMPARE(folha(kIris, "hntotal"), QStringLiteral("07:26"));  // 01:43, 01:09, 04:34

        // The payroll export: night hours and absence as on the sheet.
        x.ExpMod1(ini, fim, {});
        erros = VerificarLayoutArquivo(LayoutArquivo::ExpProsoft, x.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        const QStringList exp = LinhasArquivo(x.UltimoArquivo());
        for (int cod : todos) {
            QCOMPARE(EventoExportacao(exp, cod, "010"), MinutosHhmm(folha(cod, "hntotal")));
            QCOMPARE(EventoExportacao(exp, cod, "723"), MinutosHhmm(folha(cod, "fatotal")));
        }

        // The AEJ: the bank's movements that count sum to the sheet's bank; the excused day once;
        // each day's contract schedule the one in force.
        x.GerarAEJ(ini, fim);
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        const QString aej = x.UltimoArquivo();
        int banco = 0;
        QStringList abonos;
        for (const QString &r : AusenciasAEJ(aej, kRosa)) {
            const QStringList c = r.split(u' ');
            if (c.at(0) == u"3")
                banco += c.value(3) == u"2" ? -c.at(2).toInt() : c.at(2).toInt();
            else
                abonos << r;
        }
        QCOMPARE(banco, MinutosHhmm(folha(kRosa, "bhperiodo")));
        QCOMPARE(abonos, QStringList{"4 2024-03-20 480"});
        for (int cod : {kPaulo, kIris})
            QCOMPARE(AusenciasAEJ(aej, cod), QStringList());
        QStringList contrato;
        for (const QString &l : LinhasArquivo(aej))
            if (l.startsWith(u"05") && l.mid(2, 9).trimmed() == QString::number(kRosa) && !l.mid(49, 30).trimmed().isEmpty())
                contrato << l.mid(19, 2) + u'=' + l.mid(49, 30).trimmed().section(u'_', 0, 0);
        QCOMPARE(contrato.join(u' '), QStringLiteral("01=%1 04=%1 05=%1 06=%1 07=%1 08=%1 11=%2 12=%2 14=%2 15=%2 18=%2 "
                                                     "19=%2 21=%2 22=%2 26=%2 27=%2 28=%2 29=%2")
                                          .arg(kNoite)
                                          .arg(kComercial));

        // The hour-bank statement.
        TDMREP_Relatorios dm(db);
        TOpcoesExtratoBH o;
        o.inicial = ini;
        o.final = fim;
        for (int cod : todos)
            QCOMPARE(SaldoExtratoBH(dm, o, cod).soma, cod == kRosa ? folha(kRosa, "bhperiodo") : QStringLiteral("00:00"));

        // The summary mirror of the salaried, each shown first as the punch window shows him: the
        // month's TOTAL is the sheet's bank, and nobody is absent.
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        TImpressaoEspelhoResumido p;
        p.funcionarios = {kRosa, kPaulo};
        p.inicial = ini;
        p.final = fim;
        p.exibir = [&](int cod) {
            g.OrganizarPontos(ini, fim, cod, QString(), true);
            g.SomarFaltasExtras(ini, fim, cod);
        };
        const rel::Documento espelho = ImprimirEspelhoResumido(db, p);
        QCOMPARE(Textos(espelho, "total"), (QStringList{folha(kRosa, "bhperiodo"), "00:00"}));

        // "Pontos Por Dia" names the schedule in force on each day, as the time sheet's header.
        QVERIFY(AbrirPontoPorPeriodo(dm, ini, fim, {kRosa}));
        QStringList nomes;
        QString anterior;
        for (dm.qPontoPorPeriodo->first(); !dm.qPontoPorPeriodo->eof(); dm.qPontoPorPeriodo->next())
            if (const QString h = dm.qPontoPorPeriodo->value("horario").toString(); h != std::exchange(anterior, h))
                nomes << dm.qPontoPorPeriodo->value("data").toString().left(2) + u'=' + h;
        QCOMPARE(nomes, (QStringList{"01=NOITE", "11=COMERCIAL"}));

        // The AFDT: the month's punches of each, those of the AEJ besides PAULO's exit on 01/04.
        x.GerarAFDT(ini, fim);
        for (int cod : todos) {
            const QStringList afdt = MarcasAFDT(LinhasArquivo(x.UltimoArquivo()), pis(cod));
            QStringList marcas;
            for (const QString &m : MarcasAEJ(aej, cod))
                if (m.startsWith(u"2024-03"))
                    marcas << m.left(16);
            QCOMPARE(marcas, afdt);
        }
    }
};

QTEST_MAIN(TstUmMes)
#include "tst_ummes.moc"
