#include "bancoprogramateste.h"
#include "collection/arquivos/rep_afdt.h"
#include "common/prompts.h"
#include "common/textosrelatorio.h"
#include "core/base/relogio.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"
#include "mesteste.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/ligacaoapuracao.h"
#include "timekeeping/espelho/portaria1510.h"
#include "timekeeping/espelho/relatoriosapuracao.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/janela/delegatecorponto.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/relatoriosponto.h"
#include "verificadorlayout.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

QDate D(int dia)
{
    return QDate(2025, 12, 1).addDays(dia - 1);
}

// The dates of the printed time sheet's rows marked "FALTA".
QStringList DiasComFalta(const rel::Documento &d)
{
    QStringList r;
    for (int p = 0; p < d.paginas(); ++p)
        for (const rel::ItemPagina *f : d.itens(p, QStringLiteral("falta")))
            for (const rel::ItemPagina *data : d.itens(p, QStringLiteral("frxdbApuracaodata")))
                if (qAbs(data->ret.top() - f->ret.top()) < 0.5)
                    r << data->texto;
    return r;
}

} // namespace

// December 2025 made on Monday 15/12 (the day and those after it not ended), with two things at once
// on each employee, every figure a clerk compares read on every document and held to the one
// figure of the day worked out by hand: the time sheet, the punch grid, the summary mirror, the
// ACJEF, the AEJ, the AFDT, the payroll export, the hour-bank statement, "Pontos Por Dia" and
// the Portaria 1510 sheet. Thursday 04/12 is a holiday of the test's own, 25/12 Christmas.
class TstUmNumeroPorDia : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    int m_justificativa = 0;
    // ROSA: office with an hour bank, late, over, absent, then a day from the bank and a day
    //   excused still to come;
    // PAULO: 24x48 on a rotation that does not work holidays (the schedule's "Feriado" row
    //   ticked), the holiday 04/12 worked, relieved at 07:10 and 06:50, a shift missed;
    // ÍRIS: paid by the hour, nights, one of them the holiday's;
    // NOEL: 14:00-18:00 19:00-23:00, late and made up at night into the holiday, then the
    //   holiday worked the same way;
    // CLARA: a CPF and no PIS, a time typed in;
    // DIEGO: an hour bank, no schedule in force on 08/12 and 09/12 (punched on the 8th, a
    //   movement entered by hand on the 9th);
    // ELIS: the weekly rest summing holidays until 10/12 and not from 11/12, absent on the 9th;
    // FABIO: 00:03-04:03, entering at 23:58 the evening before (the first one before the month);
    // GIL: a rotation of the office that works holidays, the holiday missed, not in yet today;
    // NINA: nights 22:00-06:00, registered only by the test of a shift begun the day before.
    // DORA: 12x36 nights 19:00-07:00, registered only by the test of the absence reports.
    enum { kRosa = 31, kPaulo, kIris, kNoel, kClara, kDiego, kElis, kFabio, kGil, kNina, kDora };
    enum { kComercial = 41, kNoite, kPlantao, kTarde, kMadrugada, kDoze };
    enum { kPadrao = 1, kBanco, kDsrFeriados, kDsrSemFeriados, kAntes };

    void exec(const QString &sql) { m_banco.exec(sql); }
    QString texto(const QString &sql) { return m_banco.scalar(sql).toString(); }
    static QString pis(int cod) { return QStringLiteral("0123456789%1").arg(cod); }

    void funcionario(int cod, const QString &nome, int horario, int parametros, bool horista = false)
    {
        CadastrarFuncionarioMes(m_banco, cod, nome, pis(cod).mid(1), horario, parametros, horista);
    }
    // Punches "d hh:mm" (the day of December; 0 is 30/11, 32 is 01/01).
    void pontos(int cod, const QStringList &quando, const QString &identificador = QString())
    {
        for (const QString &q : quando)
            MarcarNoRelogio(m_banco, cod, identificador.isEmpty() ? pis(cod) : identificador,
                            D(q.section(u' ', 0, 0).toInt()), q.section(u' ', 1));
    }
    // The four punches of an office day on each day given, the times of dias overriding.
    void escritorio(int cod, const QList<int> &dias, const QHash<int, QStringList> &outros = {})
    {
        QStringList q;
        for (int d : dias)
            for (const QString &h : outros.value(d, {"08:00", "12:00", "13:00", "17:00"}))
                q << QStringLiteral("%1 %2").arg(d).arg(h);
        pontos(cod, q);
    }
    // A rotation row per day from 28/11 to 03/01, its schedule on the days trabalha says.
    void escala(int cod, int horario, const QString &trabalha, bool trabalharFeriado)
    {
        exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga, trabalharferiado) "
                            "select %1, case when t then %2 end, d, not t, t and %4 from generate_series(date "
                            "'2025-11-28', date '2026-01-03', interval '1 day') d cross join lateral (select %3 as t) x")
                 .arg(cod)
                 .arg(horario)
                 .arg(trabalha)
                 .arg(trabalharFeriado ? "true" : "false"));
    }

    // Each day of the period of an employee as a table says it, "dd a b c ...", from a query of
    // (data, column, column, ...); a day without a row is left out.
    QStringList porDia(const QString &sql)
    {
        QStringList r;
        QSqlQuery q(m_banco.db());
        if (!q.exec(sql))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList l{q.value(0).toDate().toString("dd")};
            for (int i = 1; i < q.record().count(); ++i)
                l << (q.value(i).toString().trimmed().isEmpty() ? QStringLiteral("-") : q.value(i).toString().trimmed());
            r << l.join(u' ');
        }
        return r;
    }
    // The time sheet's day: worked by day and by night, overtime and its night part, absence and
    // the day's bank value; only the days with any figure other than zero.
    QStringList folha(int cod)
    {
        QStringList r;
        for (const QString &l : porDia(QStringLiteral("select data, ht, hn, ex, en, fa, bh from reprelapuracaoponto "
                                                      "where codrepfuncionario = %1 and data between '2025-12-01' and "
                                                      "'2025-12-31' order by data, codreprelapuracaoponto")
                                           .arg(cod)))
            if (l.mid(3).remove(QStringLiteral("00:00")).remove(u'-').trimmed().size() > 0)
                r << l;
        return r;
    }
    QString total(int cod, const char *coluna)
    {
        return texto(QStringLiteral("select %1 from reprelapuracaoponto where codrepfuncionario = %2 and data = "
                                    "'2025-12-31' order by codreprelapuracaoponto desc limit 1")
                         .arg(QLatin1String(coluna))
                         .arg(cod));
    }
    // The punch grid's day: absence and overtime, only the days with either.
    QStringList grade(int cod)
    {
        return porDia(QStringLiteral("select data, faltas, extras from repgerenciamentodeponto where codrepfuncionario = %1 "
                                     "and data between '2025-12-01' and '2025-12-31' and (coalesce(faltas, '00:00') "
                                     "not in ('00:00', '') or coalesce(extras, '00:00') not in ('00:00', '')) order by data")
                           .arg(cod));
    }
    // The punches of each day of the sheet, "dd hh:mm hh:mm ...".
    QStringList pontosDaFolha(int cod)
    {
        QStringList r;
        QSqlQuery q(m_banco.db());
        q.exec(QStringLiteral("select data, concat_ws(' ', ponto1, ponto2, ponto3, ponto4, ponto5, ponto6) from "
                              "reprelapuracaoponto where codrepfuncionario = %1 and data between '2025-12-01' and "
                              "'2025-12-31' and coalesce(ponto1, '') <> '' order by data")
                   .arg(cod));
        while (q.next())
            r << q.value(0).toDate().toString("dd") + u' ' + q.value(1).toString();
        return r;
    }
    // The time sheet of the employees asked, as the time-sheet window runs it (no sheet laid out).
    bool rodarFolha(const QVector<int> &funcionarios, bool recalcular)
    {
        TREP_Relatorio r(m_banco.db());
        TPedidoEspelho p;
        p.dtpInicial = D(1);
        p.dtpFinal = D(31);
        p.IgnorarDadosSalvos = recalcular;
        p.tipo = QStringLiteral("Relatorio");
        p.escolha.lista = p.escolha.marcados = funcionarios;
        return r.GerarEspelho(p);
    }
    // The employee's printed time sheet of December, laid out from his stored rows.
    rel::Documento folhaImpressa(int cod)
    {
        TREP_Relatorio r(m_banco.db());
        r.AbrirApuracao(cod, D(1), D(31));
        espelho::FolhaEspelho f;
        f.codrepfuncionario = cod;
        f.dtpInicial = D(1);
        f.dtpFinal = D(31);
        rel::Documento d;
        espelho::PrepararEspelho(d, true, *r.DM()->QApuracao, f,
                                 espelho::LerOpcoesEspelho(m_banco.db(), m_banco.scalar(QStringLiteral(
                                     "select codrepparametros from repfuncionario where codrepfuncionario = %1").arg(cod)).toInt()));
        return d;
    }

private slots:
    void initTestCase()
    {
        if (!PrepararEmpresaDoMes(m_home, m_banco))
            return;
        exec("insert into repferiado (dia, mes, ano, descricao) values (4, 12, 2025, 'FERIADO MUNICIPAL')");
        CadastrarHorarioSemana(m_banco, kComercial, "COMERCIAL", {"08:00", "12:00", "13:00", "17:00"}, "23:59", "08:00", "00:00", {1, 2, 3, 4, 5});
        CadastrarHorarioSemana(m_banco, kNoite, "NOITE", {"22:00", "06:00"}, "14:00", "09:00", "08:00", {1, 2, 3, 4, 5});
        CadastrarHorarioSemana(m_banco, kPlantao, "PLANTAO", {"07:00", "07:00"}, "06:00", "25:00", "08:00", {0, 1, 2, 3, 4, 5, 6, 7});
        CadastrarHorarioSemana(m_banco, kTarde, "TARDE", {"14:00", "18:00", "19:00", "23:00"}, "23:59", "08:09", "01:09", {1, 2, 3, 4, 5});
        CadastrarHorarioSemana(m_banco, kMadrugada, "MADRUGADA", {"00:03", "04:03"}, "23:00", "04:34", "04:34", {1, 2, 3, 4, 5});
        CadastrarHorarioSemana(m_banco, kDoze, "DOZE", {"19:00", "07:00"}, "12:00", "13:00", "08:00", {0, 1, 2, 3, 4, 5, 6, 7});
        exec("insert into repparametros (codrepparametros, descricao) values (1, 'PADRÃO')");
        exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
             "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
             "values (2, 'BANCO', true, '00:00', '00:00', 'E')");
        exec("insert into repparametros (codrepparametros, descricao, dsr_ultimodiadasemana, dsr_somarhoras, "
             "dsr_descontaraofaltarnasemana, dsr_contarnosferiados) values (3, 'DSR FERIADOS', 'Domingo', '08:00', "
             "'01:00', true), (4, 'DSR SEM FERIADOS', 'Domingo', '08:00', '01:00', false)");
        exec("insert into repparametros (codrepparametros, descricao, extra_antesperiodo1, extra_minutosparacontar, "
             "faltas_contarfaltasapartir) values (5, 'ANTES', true, 5, 5)");
        exec("insert into repjustificativas (descricao) values ('BANCO DE HORAS'), ('CURSO')");
        m_justificativa = m_banco.scalar("select min(codrepjustificativas) from repjustificativas").toInt();
        TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).Configuracao(); // the settings row
        TREP_Relatorio::Instancia().OrganizarPontos = [this](const QDate &a, const QDate &b, int cod) {
            TREP_Gerenciamento_Ponto(TJanelasCadastro{}, m_banco.db()).OrganizarPontos(a, b, cod, QString(), false);
        };

        funcionario(kRosa, "ROSA", kComercial, kBanco);
        escritorio(kRosa, {1, 2, 3, 5, 8, 9, 10, 12, 15},
                   {{3, {"09:00", "12:00", "13:00", "17:00"}}, {5, {"08:00", "12:00", "13:00", "18:00"}}});
        QCOMPARE(GravarFaltaDescontada(m_banco, kRosa, m_justificativa, D(18), "08:00"), QString());
        TFaltaJustificada abono;
        abono.codrepfuncionario = kRosa;
        abono.codrepjustificativas = m_justificativa + 1;
        abono.duracao = 1;
        abono.periodoinicial = abono.periodofinal = D(22);
        abono.abonardiatodo = true;
        abono.codrepfaltajustificada =
            m_banco.scalar(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, "
                                          "periodoinicial, periodofinal, abonardiatodo) values (%1, %2, 1, '2025-12-22', "
                                          "'2025-12-22', true) returning codrepfaltajustificada")
                               .arg(kRosa)
                               .arg(m_justificativa + 1))
                .toInt();
        GravarMovimentosFalta(m_banco.db(), abono, false);

        funcionario(kPaulo, "PAULO", kPlantao, kPadrao);
        escala(kPaulo, kPlantao, "(d::date - date '2025-12-01') % 3 = 0", false);
        pontos(kPaulo, {"1 07:00", "2 07:00", "4 07:00", "5 07:00", "7 07:00", "8 07:10", "10 07:00", "11 06:50"});

        funcionario(kIris, "ÍRIS", kNoite, kPadrao, true);
        QStringList iris;
        for (int d : {1, 2, 3, 4, 8, 9})
            iris << QStringLiteral("%1 22:00").arg(d) << QStringLiteral("%1 06:00").arg(d + 1);
        pontos(kIris, iris);

        funcionario(kNoel, "NOEL", kTarde, kPadrao);
        QStringList noel;
        for (int d : {1, 2, 5, 8, 9, 10, 11, 12, 15})
            noel << QStringLiteral("%1 14:00").arg(d) << QStringLiteral("%1 18:00").arg(d) << QStringLiteral("%1 19:00").arg(d)
                 << QStringLiteral("%1 23:00").arg(d);
        for (int d : {3, 4})
            noel << QStringLiteral("%1 15:00").arg(d) << QStringLiteral("%1 18:00").arg(d) << QStringLiteral("%1 19:00").arg(d)
                 << QStringLiteral("%1 00:00").arg(d + 1);
        pontos(kNoel, noel);

        funcionario(kClara, "CLARA", kComercial, kPadrao);
        exec(QStringLiteral("update repfuncionario set pis = '', cpf = '529.982.247-25' where codrepfuncionario = %1").arg(kClara));
        pontos(kClara, {"1 08:00", "1 12:00", "1 13:00", "1 17:00", "2 08:00", "2 12:00", "2 13:00", "2 17:30", "5 12:00",
                        "5 13:00", "5 17:00"},
               QStringLiteral("052998224725"));
        // 08:00 of the 5th typed in, stored as the punch window stores it for her: no identifier.
        exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, horamarcacao, tipo) values "
                            "(%1, null, '2025-12-05', '08:00', 'I')").arg(kClara));

        funcionario(kDiego, "DIEGO", 0, kBanco);
        exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) "
                            "values (%1, %2, '2025-01-01', '2025-12-07'), (%1, %2, '2025-12-10', null)")
                 .arg(kDiego)
                 .arg(kComercial));
        escritorio(kDiego, {1, 2, 3, 5, 8, 10, 11, 12, 15},
                   {{10, {"09:00", "12:00", "13:00", "17:00"}}, {12, {"08:00", "12:00", "13:00", "17:30"}}});
        exec(QStringLiteral("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, motivo) values "
                            "(%1, '2025-12-09', 'Ter', '02:00', '+', 'ACERTO')").arg(kDiego));

        funcionario(kElis, "ELIS", kComercial, kDsrSemFeriados);
        exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
                            "datainicio, datafim) values (%1, %2, %3, '2025-01-01', '2025-12-10'), (%1, %2, %4, "
                            "'2025-12-11', null)")
                 .arg(kElis)
                 .arg(kComercial)
                 .arg(kDsrFeriados)
                 .arg(kDsrSemFeriados));
        escritorio(kElis, {1, 2, 3, 5, 8, 10, 11, 12, 15});

        funcionario(kFabio, "FABIO", kMadrugada, kAntes);
        pontos(kFabio, {"0 23:58", "1 04:03", "1 23:58", "2 04:03", "2 23:57", "3 04:03", "4 23:58", "5 04:03"});

        funcionario(kGil, "GIL", kComercial, kPadrao);
        escala(kGil, kComercial, "extract(isodow from d) < 6", true);
        escritorio(kGil, {1, 2, 3, 5, 8, 9, 10, 11, 12});
    }
    void init() { PRX_REQUIRE_DB(); }

    void documentos_data()
    {
        QTest::addColumn<bool>("noturno"); // "Calcular HN Gerenciamento Pontos"
        QTest::newRow("noturno na grade desligado") << false;
        QTest::newRow("noturno na grade ligado") << true;
    }
    void documentos()
    {
        QFETCH(bool, noturno);
        const THojeFixado hoje(D(15));
        PromptRecorder prompts;
        prompts.padrao = true;
        exec(QStringLiteral("update repconfiguracao set gerenciarextrasefaltas = true, "
                            "calculohoranoturnagerenciamentopontos = %1").arg(noturno ? "true" : "false"));
        const QSqlDatabase db = m_banco.db();
        const QDate ini = D(1), fim = D(31);
        const QList<int> todos{kRosa, kPaulo, kIris, kNoel, kClara, kDiego, kElis, kFabio, kGil};

        // ---- The time sheet (run by the ACJEF), against the day worked out by hand. ----
        TREP_AFDT x(db);
        x.GerarACJEF(ini, fim);
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, x.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        const QStringList acjef = LinhasArquivo(x.UltimoArquivo());
        QVERIFY2(prompts.textos().join(u'\n').contains(
                     "Funcionário(a) DIEGO sem horário em vigor em 08/12/2025: as marcações desses dias constam sem "
                     "cálculo de horas até que um horário seja vinculado a eles."),
                 qPrintable(prompts.textos().join(u'\n')));
        // The ACJEF's own message names the day it leaves out for want of a declared schedule.
        QVERIFY2(prompts.textos().last().startsWith("Arquivo ACJEF Gerado no Destino: ")
                     && prompts.textos().last().endsWith("(as marcações deles constam do AFDT e do AEJ):\n"
                                                         "Funcionário(a) DIEGO sem horário em vigor em 08/12/2025."),
                 qPrintable(prompts.textos().join(u'\n')));

        // "dd ht hn ex en fa bh" of the days with any figure besides the worked hours of a whole
        // day; whole days are checked by the totals.
        const auto semDiasInteiros = [](const QStringList &dias, const QString &inteiro) {
            QStringList r;
            for (const QString &d : dias)
                if (d.mid(3) != inteiro)
                    r << d;
            return r;
        };
        // ROSA: 01:00 late on the 3rd, 01:00 over on the 5th and absent on the 11th, each to the
        // bank; 18/12 paid by the bank as it stands; nothing missing from the 16th.
        QCOMPARE(semDiasInteiros(folha(kRosa), "08:00 00:00 00:00 00:00 00:00 00:00"),
                 (QStringList{"03 07:00 00:00 00:00 00:00 00:00 -01:00", "05 08:00 00:00 00:00 00:00 00:00 01:00",
                              "11 00:00 00:00 00:00 00:00 00:00 -08:00", "18 00:00 00:00 00:00 00:00 00:00 -08:00"}));
        QCOMPARE(total(kRosa, "bhperiodo"), QStringLiteral("-16:00"));
        QCOMPARE(total(kRosa, "httotal"), QStringLiteral("71:00"));
        // PAULO: 17:00 by day and 08:00 at night a shift (the holiday's an ordinary one), 00:10
        // over, 00:10 short, the 13th missed; Christmas and the shifts to come no absence.
        QCOMPARE(semDiasInteiros(folha(kPaulo), "17:00 08:00 00:00 00:00 00:00 -"),
                 (QStringList{"07 17:00 08:00 00:10 00:00 00:00 -", "10 16:50 08:00 00:00 00:00 00:10 -",
                              "13 00:00 00:00 00:00 00:00 25:00 -"}));
        QCOMPARE(total(kPaulo, "fatotal"), QStringLiteral("25:10"));
        // ÍRIS: six nights of 01:00 and 08:00, the holiday's among them.
        QCOMPARE(folha(kIris), (QStringList{"01 01:00 08:00 00:00 00:00 00:00 00:00", "02 01:00 08:00 00:00 00:00 00:00 00:00",
                                            "03 01:00 08:00 00:00 00:00 00:00 00:00", "04 01:00 08:00 00:00 00:00 00:00 00:00",
                                            "08 01:00 08:00 00:00 00:00 00:00 00:00", "09 01:00 08:00 00:00 00:00 00:00 00:00"}));
        QCOMPARE(total(kIris, "hntotal"), QStringLiteral("48:00"));
        // NOEL: the hour late made up at night counts once; the holiday all overtime, its night
        // part night overtime.
        QCOMPARE(semDiasInteiros(folha(kNoel), "07:00 01:09 00:00 00:00 00:00 -"),
                 (QStringList{"03 06:00 02:17 00:08 00:08 00:00 -", "04 00:00 00:00 08:17 02:17 00:00 -"}));
        // CLARA: half an hour over on the 2nd, absent from the 8th to the day before today.
        QCOMPARE(semDiasInteiros(folha(kClara), "08:00 00:00 00:00 00:00 00:00 -"),
                 (QStringList{"02 08:00 00:00 00:30 00:00 00:00 -", "03 00:00 00:00 00:00 00:00 08:00 -",
                              "08 00:00 00:00 00:00 00:00 08:00 -", "09 00:00 00:00 00:00 00:00 08:00 -",
                              "10 00:00 00:00 00:00 00:00 08:00 -", "11 00:00 00:00 00:00 00:00 08:00 -",
                              "12 00:00 00:00 00:00 00:00 08:00 -"}));
        // DIEGO: the 8th's punches without hours; 01:00 late on the 10th and 00:30 over on the
        // 12th to the bank, and the 02:00 entered on the 9th, a day his parameter set keeps a
        // bank on.
        QCOMPARE(semDiasInteiros(folha(kDiego), "08:00 00:00 00:00 00:00 00:00 00:00"),
                 (QStringList{"09 00:00 00:00 00:00 00:00 00:00 02:00", "10 07:00 00:00 00:00 00:00 00:00 -01:00",
                              "12 08:00 00:00 00:00 00:00 00:00 00:30"}));
        QCOMPARE(texto("select feriasferiado || ' ' || ponto1 || ' ' || ponto4 from reprelapuracaoponto where "
                       "codrepfuncionario = 36 and data = '2025-12-08'"),
                 QStringLiteral("Sem horário em vigor 08:00 17:00"));
        QCOMPARE(texto("select feriasferiado || ' ' || coalesce(ponto1, '-') from reprelapuracaoponto where "
                       "codrepfuncionario = 36 and data = '2025-12-09'"),
                 QStringLiteral("Sem horário em vigor -"));
        QCOMPARE(total(kDiego, "bhperiodo"), QStringLiteral("01:30"));
        // ELIS: absent on the 9th.
        QCOMPARE(semDiasInteiros(folha(kElis), "08:00 00:00 00:00 00:00 00:00 -"),
                 QStringList{"09 00:00 00:00 00:00 00:00 08:00 -"});
        // The weekly rest: the four Sundays (those of weeks that close after today too) and the
        // 4th, summed by the set in force then, less the week of the 9th.
        QCOMPARE(total(kElis, "dsrtotal"), QStringLiteral("32:00"));
        // FABIO: 23:58 counted from 00:03, on its date; 23:57 is six minutes over, at night.
        QCOMPARE(semDiasInteiros(folha(kFabio), "00:00 04:34 00:00 00:00 00:00 -"),
                 (QStringList{"03 00:00 04:41 00:07 00:07 00:00 -", "08 00:00 00:00 00:00 00:00 04:34 -",
                              "09 00:00 00:00 00:00 00:00 04:34 -", "10 00:00 00:00 00:00 00:00 04:34 -",
                              "11 00:00 00:00 00:00 00:00 04:34 -", "12 00:00 00:00 00:00 00:00 04:34 -"}));
        // GIL: the holiday his rotation works, missed; today, not over, lacks nothing yet.
        QCOMPARE(semDiasInteiros(folha(kGil), "08:00 00:00 00:00 00:00 00:00 -"),
                 QStringList{"04 00:00 00:00 00:00 00:00 08:00 -"});

        // ---- The ACJEF: each line the sheet's day, each person by his identifier, each worked
        // minute declared once (the night hours that are not overtime, then the overtime). ----
        const auto diaDaFolha = [&](int cod, const QString &dd) {
            return texto(QStringLiteral("select concat_ws(' ', ht, hn, ex, en, fa) from reprelapuracaoponto where "
                                        "codrepfuncionario = %1 and data = '2025-12-%2'")
                             .arg(cod)
                             .arg(dd));
        };
        for (int cod : todos) {
            const QString id = cod == kClara ? QStringLiteral("052998224725") : pis(cod);
            QStringList dias;
            for (const QString &l : acjef)
                if (l.mid(9, 1) == u'3' && l.mid(10, 12) == id) {
                    const QString dd = l.mid(22, 2);
                    QVERIFY2(l.mid(24, 6) == "122025", qPrintable(l));
                    dias << dd;
                    const QStringList f = diaDaFolha(cod, dd).split(u' ');
                    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5").arg(dd, l.mid(38, 4), l.mid(42, 4), l.mid(46, 4), l.mid(55, 4))
                                 + u' ' + l.mid(82, 4),
                             QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(dd, QString(f.value(0)).remove(u':'),
                                      MinutosParaTexto(std::max(MinutosHhmm(f.value(1)) - MinutosHhmm(f.value(3)), 0))
                                          .remove(u':'),
                                      MinutosParaTexto(MinutosHhmm(f.value(2)) - MinutosHhmm(f.value(3))).remove(u':'),
                                      QString(f.value(3)).remove(u':'), QString(f.value(4)).remove(u':')));
                }
            // No day from today on without a punch.
            for (const QString &dd : dias)
                QVERIFY2(dd.toInt() < 15 || !pontosDaFolha(cod).filter(QRegularExpression("^" + dd)).isEmpty(),
                         qPrintable(QStringLiteral("%1 %2").arg(cod).arg(dd)));
            if (cod == kDiego) // the 8th has no schedule the file declares: left out, and said
                QVERIFY2(!dias.contains("08") && dias.contains("05") && dias.contains("10"), qPrintable(dias.join(u' ')));
        }

        // ---- The payroll export: night hours and absence as on the sheet; the night premium
        // also on the night of NOEL's holiday, which the sheet counts as overtime (02:17). ----
        x.ExpMod1(ini, fim, {});
        erros = VerificarLayoutArquivo(LayoutArquivo::ExpProsoft, x.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        const QStringList exp = LinhasArquivo(x.UltimoArquivo());
        for (int cod : todos) {
            QCOMPARE(EventoExportacao(exp, cod, "010"), MinutosHhmm(total(cod, "hntotal")) + (cod == kNoel ? 137 : 0));
            QCOMPARE(EventoExportacao(exp, cod, "723"), MinutosHhmm(total(cod, "fatotal")));
        }
        // NOEL's overtime: 00:08 on the 3rd, the holiday's 08:17 as holiday overtime.
        QCOMPARE(EventoExportacao(exp, kNoel, "607"), 8);
        QCOMPARE(EventoExportacao(exp, kNoel, "613"), 8 * 60 + 17);

        // ---- The AEJ: absences, excused minutes and bank movements of the days that came. ----
        x.GerarAEJ(ini, fim);
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        const QString aej = x.UltimoArquivo();
        QCOMPARE(AusenciasAEJ(aej, kRosa), (QStringList{"3 2025-12-03 60 2", "3 2025-12-05 60 1", "3 2025-12-11 480 2",
                                                         "3 2025-12-18 480 2"}));
        QCOMPARE(AusenciasAEJ(aej, kPaulo), (QStringList{"2 2025-12-10 10", "2 2025-12-13 1500"}));
        QCOMPARE(AusenciasAEJ(aej, kIris), QStringList());
        QCOMPARE(AusenciasAEJ(aej, kNoel), QStringList());
        QCOMPARE(AusenciasAEJ(aej, kDiego), (QStringList{"3 2025-12-09 120 1", "3 2025-12-10 60 2", "3 2025-12-12 30 1"}));
        QCOMPARE(AusenciasAEJ(aej, kGil), QStringList{"2 2025-12-04 480"});
        QString registro03;
        for (const QString &l : LinhasArquivo(aej))
            if (l.startsWith(u"03") && l.mid(2, 9).toInt() == kClara)
                registro03 = l;
        QCOMPARE(registro03.mid(11, 11), QStringLiteral("52998224725"));

        // ---- The AFDT: the marks of the AEJ, CLARA by her CPF. ----
        x.GerarAFDT(ini, fim);
        const QStringList afdt = LinhasArquivo(x.UltimoArquivo());
        for (int cod : todos) {
            const QString id = cod == kClara ? QStringLiteral("052998224725") : pis(cod);
            const QStringList linhas = MarcasAFDT(afdt, id);
            QStringList marcas;
            for (const QString &m : MarcasAEJ(aej, cod))
                if (m.startsWith(u"2025-12"))
                    marcas << m.left(16);
            QCOMPARE(marcas, linhas);
            QVERIFY(!linhas.isEmpty());
        }

        // ---- The punch grid and the summary mirror: each day's absence and overtime. ----
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        for (int cod : todos)
            QVERIFY(g.OrganizarPontos(ini, fim, cod, QString(), false));
        QCOMPARE(grade(kRosa), (QStringList{"03 01:00 00:00", "05 00:00 01:00", "11 08:00 00:00"}));
        QCOMPARE(grade(kPaulo), (QStringList{"07 00:00 00:10", "10 00:10 00:00", "13 25:00 00:00"}));
        QCOMPARE(grade(kNoel), (QStringList{"03 00:00 00:08", "04 00:00 08:17"}));
        QCOMPARE(grade(kClara), (QStringList{"02 00:00 00:30", "03 08:00 00:00", "08 08:00 00:00", "09 08:00 00:00",
                                             "10 08:00 00:00", "11 08:00 00:00", "12 08:00 00:00"}));
        QCOMPARE(grade(kDiego), (QStringList{"10 01:00 00:00", "12 00:00 00:30"}));
        QCOMPARE(grade(kElis), QStringList{"09 08:00 00:00"});
        QCOMPARE(grade(kFabio), (QStringList{"03 00:00 00:07", "08 04:34 00:00", "09 04:34 00:00", "10 04:34 00:00",
                                             "11 04:34 00:00", "12 04:34 00:00"}));
        QCOMPARE(grade(kGil), QStringList{"04 08:00 00:00"});
        // The row recomputed (after "Abonar") reads the rotation's row as the rebuild does.
        QVERIFY(g.OrganizarPontos(ini, fim, kGil, "Janela", false));
        QVERIFY(g.QListaREP_Gerenciamento_Ponto()->locate("data", D(4)));
        g.AtualizarFaltasExtras(D(4), kGil, kComercial);
        QCOMPARE(g.QListaREP_Gerenciamento_Ponto()->value("faltas").toString(), QStringLiteral("08:00"));
        QCOMPARE(texto("select justificativaabono || ' ' || ponto1 from repgerenciamentodeponto where codrepfuncionario = 36 "
                       "and data = '2025-12-08'"),
                 QStringLiteral("Sem horário em vigor 08:00"));

        // The mirror's TOTAL: overtime less absence less the bank's own debits, the sheet's bank
        // where everything went to the bank; its "DSR a Pagar" the sheet's.
        TImpressaoEspelhoResumido p;
        p.funcionarios = {kRosa, kPaulo, kNoel, kElis, kGil};
        p.inicial = ini;
        p.final = fim;
        p.exibir = [&](int cod) {
            g.OrganizarPontos(ini, fim, cod, QString(), true);
            g.SomarFaltasExtras(ini, fim, cod);
        };
        const rel::Documento espelho = ImprimirEspelhoResumido(db, p);
        QCOMPARE(Textos(espelho, "total"), (QStringList{"-16:00", "-25:00", "08:25", "-08:00", "-08:00"}));
        QVector<TFuncionarioEspelhoResumido> f(1);
        f[0].codrepfuncionario = kElis;
        QCOMPARE(LerEspelhoResumido(db, f, ini, fim).funcionarios.value(0).banco->dsrtotal, QStringLiteral("32:00"));

        // ---- The hour-bank statement: the sheet's bank. ----
        TDMREP_Relatorios dm(db);
        TOpcoesExtratoBH o;
        o.inicial = ini;
        o.final = fim;
        QCOMPARE(SaldoExtratoBH(dm, o, kRosa).soma, QStringLiteral("-16:00"));
        QCOMPARE(SaldoExtratoBH(dm, o, kDiego).soma, QStringLiteral("01:30"));

        // ---- "Pontos Por Dia": the sheet's punches and the schedule of each day. ----
        QVERIFY(AbrirPontoPorPeriodo(dm, ini, fim, todos));
        QHash<int, QStringList> relatorio;
        QStringList horariosDiego;
        for (dm.qPontoPorPeriodo->first(); !dm.qPontoPorPeriodo->eof(); dm.qPontoPorPeriodo->next()) {
            const int cod = dm.qPontoPorPeriodo->value("codrepfuncionario").toInt();
            QStringList ps;
            for (int i = 1; i <= 6; ++i)
                if (const QString h = dm.qPontoPorPeriodo->value(QStringLiteral("ponto%1").arg(i)).toString().trimmed();
                    !h.isEmpty())
                    ps << h;
            if (!ps.isEmpty())
                relatorio[cod] << dm.qPontoPorPeriodo->value("data").toString().left(2) + u' ' + ps.join(u' ');
            if (cod == kDiego && !ps.isEmpty())
                horariosDiego << dm.qPontoPorPeriodo->value("data").toString().left(2) + u'='
                                     + dm.qPontoPorPeriodo->value("horario").toString();
        }
        for (int cod : todos)
            QCOMPARE(relatorio.value(cod), pontosDaFolha(cod));
        QVERIFY2(horariosDiego.contains("08=Sem horário em vigor"), qPrintable(horariosDiego.join(u' ')));

        // ---- The Portaria 1510 sheet names CLARA by her CPF. ----
        const rel::Documento p1510 = espelho::PrepararPortaria1510(db, ini, fim, {kClara});
        QCOMPARE(p1510.item(0, "empregado")->texto, QStringLiteral("CPF - Empregado: 52998224725 - CLARA"));
    }

    // With the grid's default settings it computes no absence, and the summary mirror says
    // "F A L T A" on a working day without punches that nothing explains: only on a day that
    // has ended. The holiday GIL's rotation works is no explanation: missed, it is his absence.
    void espelhoSemGerenciar()
    {
        const THojeFixado hoje(D(15));
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = false, calculohoranoturnagerenciamentopontos = false");
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, m_banco.db());
        TImpressaoEspelhoResumido p;
        p.funcionarios = {kRosa, kElis, kGil};
        p.inicial = D(1);
        p.final = D(31);
        p.exibir = [&](int cod) {
            g.OrganizarPontos(p.inicial, p.final, cod, QString(), true);
            g.SomarFaltasExtras(p.inicial, p.final, cod);
        };
        const rel::Documento espelho = ImprimirEspelhoResumido(m_banco.db(), p);
        QStringList faltas;
        QVector<TFuncionarioEspelhoResumido> f(3);
        f[0].codrepfuncionario = kRosa;
        f[1].codrepfuncionario = kElis;
        f[2].codrepfuncionario = kGil;
        const TEspelhoResumido e = LerEspelhoResumido(m_banco.db(), f, p.inicial, p.final);
        for (const TFuncionarioEspelhoResumido &x : e.funcionarios)
            for (const TDiaEspelhoResumido &d : x.dias)
                if (TextoPontos(d, e.opcoes).texto == u"F A L T A")
                    faltas << QStringLiteral("%1 %2").arg(x.codrepfuncionario).arg(d.data.toString("dd"));
        QCOMPARE(faltas, (QStringList{"31 11", "37 09", "39 04"}));
        int impressas = 0;
        for (int pg = 0; pg < espelho.paginas(); ++pg)
            impressas += espelho.textos(pg).count(QStringLiteral("F A L T A"));
        QCOMPARE(impressas, 3);
    }

    // Without "Recalcular Informações" the time sheet keeps the rows of the last run only where
    // they were computed once their day had ended: made on 15/12 and again on 20/12, GIL's
    // 15-19/12 are his absences, and a row of a day that had ended is taken as it stands.
    void linhasGuardadas()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = false");
        {
            const THojeFixado hoje(D(15));
            QVERIFY2(rodarFolha({kGil}, true), qPrintable(prompts.textos().join(u'\n')));
        }
        QCOMPARE(total(kGil, "fatotal"), QStringLiteral("08:00"));
        // What the run of the 15th left on the 10th, as a later run finds it.
        exec(QStringLiteral("update reprelapuracaoponto set ht = '07:59' where codrepfuncionario = %1 and data = "
                            "'2025-12-10'").arg(kGil));

        const THojeFixado hoje(D(20));
        QVERIFY2(rodarFolha({kGil}, false), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(porDia(QStringLiteral("select data, fa from reprelapuracaoponto where codrepfuncionario = %1 and fa "
                                       "<> '00:00' order by data").arg(kGil)),
                 (QStringList{"04 08:00", "15 08:00", "16 08:00", "17 08:00", "18 08:00", "19 08:00"}));
        QCOMPARE(total(kGil, "fatotal"), QStringLiteral("48:00"));
        QCOMPARE(total(kGil, "faltaexibir"), QStringLiteral("48:00"));
        // The 10th kept, and counted as it stands.
        QCOMPARE(texto(QStringLiteral("select ht from reprelapuracaoponto where codrepfuncionario = %1 and data = "
                                      "'2025-12-10'").arg(kGil)),
                 QStringLiteral("07:59"));
        QCOMPARE(total(kGil, "httotal"), QStringLiteral("71:59"));
        // Each row knows when it was computed: those of days that had not ended then, again today.
        QCOMPARE(porDia(QStringLiteral("select data, datacalculo from reprelapuracaoponto where codrepfuncionario = %1 "
                                       "and data in ('2025-12-15', '2025-12-16', '2025-12-31') order by data").arg(kGil)),
                 (QStringList{"15 2025-12-20", "16 2025-12-20", "31 2025-12-20"}));
    }

    // The holiday 04/12 GIL's rotation works ("Trabalha Feriado: Sim"), missed: the sheet counts
    // it as his absence, so every list and sheet shows it as any other: "FALTA" on the printed
    // sheet, a day of "Faltas por Período" (full and simple) and of "Rel. Faltas por Dia".
    void feriadoDaEscala()
    {
        const THojeFixado hoje(D(15));
        PromptRecorder prompts;
        prompts.padrao = true;
        QVERIFY2(rodarFolha({kGil}, true), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(porDia(QStringLiteral("select data, fa from reprelapuracaoponto where codrepfuncionario = %1 and fa "
                                       "<> '00:00' order by data").arg(kGil)),
                 QStringList{"04 08:00"});

        QCOMPARE(DiasComFalta(folhaImpressa(kGil)), QStringList{"04/12/2025"});
        const QSqlDatabase db = m_banco.db();
        QCOMPARE(Textos(espelho::PrepararFaltasPeriodo(db, D(1), D(31), {kGil}), "data"), QStringList{"04/12/2025"});
        QCOMPARE(Textos(espelho::PrepararFaltasPeriodoSimples(db, D(1), D(31), {kGil}), "data"), QStringList{"04/12/2025"});
        TDMREP_Relatorios dm(db);
        QVERIFY(AbrirFaltasPorDia(dm, D(1), D(31), {kGil}));
        QStringList porDia;
        for (dm.qFaltasPorPeriodoNovo->first(); !dm.qFaltasPorPeriodoNovo->eof(); dm.qFaltasPorPeriodoNovo->next())
            porDia << dm.qFaltasPorPeriodoNovo->value("data").toDate().toString("dd/MM/yyyy");
        QCOMPARE(porDia, QStringList{"04/12/2025"});
    }

    // "Faltas por Período" (full and simple), "Rel. Faltas por Dia" and the printed sheet list the
    // same days: a day with load and no punch once it has ended. A 24-hour shift or a night
    // worked whole is no absence though its schedule's second pair is empty, nor is the night
    // begun yesterday that runs into today.
    void faltasPorPeriodo_data()
    {
        QTest::addColumn<int>("cod");
        QTest::addColumn<int>("hoje");
        QTest::addColumn<QStringList>("faltas");
        QTest::newRow("24x48, o plantão do dia 13 perdido") << int(kPaulo) << 15 << QStringList{"13/12/2025"};
        QTest::newRow("12x36 noturno, a noite do dia 11 perdida e a de ontem começada")
            << int(kDora) << 16 << QStringList{"11/12/2025"};
        QTest::newRow("madrugada de um par") << int(kFabio) << 15
                                             << QStringList{"08/12/2025", "09/12/2025", "10/12/2025", "11/12/2025",
                                                            "12/12/2025"};
        QTest::newRow("escritório") << int(kClara) << 15
                                    << QStringList{"03/12/2025", "08/12/2025", "09/12/2025", "10/12/2025",
                                                   "11/12/2025", "12/12/2025"};
    }
    void faltasPorPeriodo()
    {
        QFETCH(int, cod);
        QFETCH(int, hoje);
        QFETCH(QStringList, faltas);
        if (cod == kDora) {
            funcionario(kDora, "DORA", kDoze, kPadrao);
            escala(kDora, kDoze, "(d::date - date '2025-12-01') % 2 = 0", false);
            QStringList noites;
            for (int d : {1, 3, 5, 7, 9, 13})
                noites << QStringLiteral("%1 19:00").arg(d) << QStringLiteral("%1 07:00").arg(d + 1);
            pontos(kDora, noites << "15 19:00");
        }
        const auto limpar = qScopeGuard([this, cod] {
            if (cod == kDora)
                exec(QStringLiteral("delete from repafdregistro3 where codrepfuncionario = %1; delete from repescalonamento "
                                    "where codrepfuncionario = %1; delete from reprelapuracaoponto where codrepfuncionario = "
                                    "%1; delete from repgerenciamentodeponto where codrepfuncionario = %1; delete from "
                                    "vinculorepfuncionario where codrepfuncionario = %1; delete from repfuncionario where "
                                    "codrepfuncionario = %1")
                         .arg(kDora));
        });
        const THojeFixado fixado(D(hoje));
        PromptRecorder prompts;
        prompts.padrao = true;
        QVERIFY2(rodarFolha({cod}, true), qPrintable(prompts.textos().join(u'\n')));
        const QSqlDatabase db = m_banco.db();

        const rel::Documento completo = espelho::PrepararFaltasPeriodo(db, D(1), D(31), {cod});
        QCOMPARE(Textos(completo, "data"), faltas);
        QVERIFY(completo.textos(completo.paginas() - 1).contains(QStringLiteral("Dias com falta: %1").arg(faltas.size())));
        QCOMPARE(Textos(espelho::PrepararFaltasPeriodoSimples(db, D(1), D(31), {cod}), "data"), faltas);
        TDMREP_Relatorios dm(db);
        QVERIFY(AbrirFaltasPorDia(dm, D(1), D(31), {cod}));
        QStringList porDia;
        for (dm.qFaltasPorPeriodoNovo->first(); !dm.qFaltasPorPeriodoNovo->eof(); dm.qFaltasPorPeriodoNovo->next())
            porDia << dm.qFaltasPorPeriodoNovo->value("data").toDate().toString("dd/MM/yyyy");
        QCOMPARE(porDia, faltas);
        QCOMPARE(DiasComFalta(folhaImpressa(cod)), faltas);
    }

    // A day that has not ended lacks nothing yet. Made on Tuesday 16/12: PAULO on the 24-hour
    // shift he began at 07:00, ROSA out for lunch, ELIS and GIL not in yet. None of them is
    // absent today on the sheet, the ACJEF, the punch grid (its row recomputed after "Abonar"
    // too, today and on a day after it) or the summary mirror; ELIS keeps the week's paid rest;
    // ROSA's afternoon goes to no bank. Made again on 17/12 without "Recalcular Informações",
    // the 16th, computed during its own day, is computed again with what was punched since.
    void diaQueNaoTerminou()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = false");
        pontos(kPaulo, {"16 07:00"});
        pontos(kRosa, {"16 08:00", "16 12:00"});
        const auto limpar = qScopeGuard([this] {
            exec(QStringLiteral("delete from repafdregistro3 where datamarcacao = '2025-12-16' and codrepfuncionario in "
                                "(%1, %2)").arg(kPaulo).arg(kRosa));
        });
        const QSqlDatabase db = m_banco.db();
        // "ht fa bh" of the 16th on the sheet.
        const auto dia16 = [this](int cod) {
            return texto(QStringLiteral("select concat_ws(' ', ht, fa, coalesce(nullif(trim(bh), ''), '-')) from "
                                        "reprelapuracaoponto where codrepfuncionario = %1 and data = '2025-12-16'")
                             .arg(cod));
        };
        {
            const THojeFixado hoje(D(16));
            TREP_AFDT x(db);
            x.GerarACJEF(D(1), D(31));
            QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
            QCOMPARE(dia16(kPaulo), QStringLiteral("00:00 00:00 -"));
            QCOMPARE(dia16(kRosa), QStringLiteral("04:00 00:00 00:00"));
            QCOMPARE(dia16(kElis), QStringLiteral("00:00 00:00 -"));
            QCOMPARE(total(kRosa, "bhperiodo"), QStringLiteral("-16:00"));
            QCOMPARE(total(kElis, "dsrtotal"), QStringLiteral("32:00"));
            // The ACJEF: PAULO's shift begun, no absence and nothing owed; the others' 16th not a line.
            QStringList linhas;
            for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
                if (l.mid(9, 1) == u'3' && l.mid(22, 8) == u"16122025")
                    linhas << l.mid(10, 12) + u' ' + l.mid(30, 4) + u' ' + l.mid(82, 9);
            QCOMPARE(linhas, (QStringList{pis(kRosa) + " 0800 000010000", pis(kPaulo) + " 0700 000010000"}));

            // The printed sheet, the absence reports, the payroll export and the AEJ: nobody
            // absent today.
            for (int cod : {kPaulo, kRosa, kElis, kGil})
                QVERIFY2(!DiasComFalta(folhaImpressa(cod)).contains("16/12/2025"), qPrintable(QString::number(cod)));
            const QList<int> quatro{kPaulo, kRosa, kElis, kGil};
            QVERIFY(!Textos(espelho::PrepararFaltasPeriodo(db, D(1), D(31), quatro), "data").contains("16/12/2025"));
            QVERIFY(!Textos(espelho::PrepararFaltasPeriodoSimples(db, D(1), D(31), quatro), "data").contains("16/12/2025"));
            {
                TDMREP_Relatorios dm(db);
                QVERIFY(AbrirFaltasPorDia(dm, D(1), D(31), quatro));
                for (dm.qFaltasPorPeriodoNovo->first(); !dm.qFaltasPorPeriodoNovo->eof(); dm.qFaltasPorPeriodoNovo->next())
                    QVERIFY(dm.qFaltasPorPeriodoNovo->value("data").toDate() < D(16));
            }
            x.ExpMod1(D(1), D(31), {});
            const QStringList exp = LinhasArquivo(x.UltimoArquivo());
            for (int cod : {kPaulo, kRosa, kElis, kGil})
                QCOMPARE(EventoExportacao(exp, cod, "723"), MinutosHhmm(total(cod, "fatotal")));
            QCOMPARE(total(kGil, "fatotal"), QStringLiteral("16:00")); // the holiday and the 15th
            x.GerarAEJ(D(1), D(31));
            QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
            for (int cod : {kPaulo, kRosa, kElis, kGil})
                QCOMPARE(AusenciasAEJ(x.UltimoArquivo(), cod).filter("2025-12-16"), QStringList());

            // The punch grid and the summary mirror.
            TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
            for (int cod : {kPaulo, kRosa, kElis})
                QVERIFY(g.OrganizarPontos(D(1), D(31), cod, "Relatorio", false));
            QCOMPARE(grade(kPaulo), (QStringList{"07 00:00 00:10", "10 00:10 00:00", "13 25:00 00:00"}));
            QCOMPARE(grade(kRosa), (QStringList{"03 01:00 00:00", "05 00:00 01:00", "11 08:00 00:00"}));
            QCOMPARE(grade(kElis), QStringList{"09 08:00 00:00"});
            QVector<TFuncionarioEspelhoResumido> f(3);
            f[0].codrepfuncionario = kRosa;
            f[1].codrepfuncionario = kPaulo;
            f[2].codrepfuncionario = kElis;
            const TEspelhoResumido e = LerEspelhoResumido(db, f, D(1), D(31));
            QStringList faltas;
            for (const TFuncionarioEspelhoResumido &fu : e.funcionarios)
                for (const TDiaEspelhoResumido &d : fu.dias)
                    if (TextoPontos(d, e.opcoes).texto == u"F A L T A")
                        faltas << QStringLiteral("%1 %2").arg(fu.codrepfuncionario).arg(d.data.toString("dd"));
            QCOMPARE(faltas, (QStringList{"31 11", "32 13", "37 09"}));

            // The grid's row recomputed after "Abonar": today and a day after it lack nothing.
            QVERIFY(g.OrganizarPontos(D(1), D(31), kGil, "Janela", false));
            for (int d : {16, 17}) {
                QVERIFY(g.QListaREP_Gerenciamento_Ponto()->locate("data", D(d)));
                g.AtualizarFaltasExtras(D(d), kGil, kComercial);
                QCOMPARE(g.QListaREP_Gerenciamento_Ponto()->value("faltas").toString(), QStringLiteral("00:00"));
            }
            // A day that has ended is still an absence there.
            QVERIFY(g.QListaREP_Gerenciamento_Ponto()->locate("data", D(15)));
            g.AtualizarFaltasExtras(D(15), kGil, kComercial);
            QCOMPARE(g.QListaREP_Gerenciamento_Ponto()->value("faltas").toString(), QStringLiteral("08:00"));
        }

        pontos(kRosa, {"16 13:00", "16 17:00"});
        const THojeFixado hoje(D(17));
        QVERIFY2(rodarFolha({kRosa}, false), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(dia16(kRosa), QStringLiteral("08:00 00:00 00:00"));
        QCOMPARE(texto("select datacalculo from reprelapuracaoponto where codrepfuncionario = 31 and data = '2025-12-16'"),
                 QStringLiteral("2025-12-17"));
    }

    // Made on Wednesday 17/12: a shift begun yesterday that runs into today has not ended either,
    // so PAULO's 24 hours from 07:00 on the 16th and NINA's night from 22:00 lack nothing on the
    // sheet, the ACJEF, the AEJ, the payroll export or the punch grid (its row recomputed after
    // "Abonar" too) until today ends; a night not begun, and an office day, end with their own
    // day. Begun is read from the punches that count alone: a night whose only punch was
    // disregarded was not begun, whether the grid shows disregarded punches or not. NOEL's
    // evening still at work past midnight, its pair open, lacks nothing until it is closed or the
    // day after has ended. Made again later, once the rest is punched, without "Recalcular
    // Informações": the 16th, computed before its shift ended, is computed again with it.
    void turnoDeOntem_data()
    {
        QTest::addColumn<int>("cod");
        QTest::addColumn<int>("horario");
        QTest::addColumn<QStringList>("marcas"); // punched by the first run; "D": then disregarded
        QTest::addColumn<bool>("ocultar");       // "Não exibir desconsiderados"
        QTest::addColumn<int>("hoje");           // the day of December the documents are made
        QTest::addColumn<QString>("falta");      // the 16th's absence then, on every document
        QTest::addColumn<QStringList>("depois"); // punched before the second run
        QTest::addColumn<QString>("refeito");    // the 16th's "ht hn fa" made again
        QTest::newRow("plantão de 24 horas começado ontem")
            << int(kPaulo) << int(kPlantao) << QStringList{"16 07:00"} << false << 17 << "00:00"
            << QStringList{"17 07:00"} << "17:00 08:00 00:00";
        QTest::newRow("noite começada ontem")
            << int(kNina) << int(kNoite) << QStringList{"16 22:00"} << false << 17 << "00:00"
            << QStringList{"17 06:00"} << "01:00 08:00 00:00";
        QTest::newRow("noite não começada") << int(kNina) << int(kNoite) << QStringList{} << false << 17 << "09:00"
                                            << QStringList{} << "00:00 00:00 09:00";
        QTest::newRow("noite só com a entrada desconsiderada, desconsiderados exibidos")
            << int(kNina) << int(kNoite) << QStringList{"16 22:00 D"} << false << 17 << "09:00" << QStringList{}
            << "00:00 00:00 09:00";
        QTest::newRow("noite só com a entrada desconsiderada, desconsiderados ocultos")
            << int(kNina) << int(kNoite) << QStringList{"16 22:00 D"} << true << 17 << "09:00" << QStringList{}
            << "00:00 00:00 09:00";
        QTest::newRow("escritório de ontem pela metade")
            << int(kElis) << int(kComercial) << QStringList{"16 08:00", "16 12:00"} << false << 17 << "04:00"
            << QStringList{"16 13:00", "16 17:00"} << "08:00 00:00 00:00";
        QTest::newRow("tarde ainda no trabalho depois da meia-noite")
            << int(kNoel) << int(kTarde) << QStringList{"16 14:00", "16 18:00", "16 19:00"} << false << 17 << "00:00"
            << QStringList{"17 00:40"} << "07:00 03:03 00:00";
        QTest::newRow("tarde com o par aberto, o dia seguinte terminado")
            << int(kNoel) << int(kTarde) << QStringList{"16 14:00", "16 18:00", "16 19:00"} << false << 18 << "04:09"
            << QStringList{} << "04:00 00:00 04:09";
    }
    void turnoDeOntem()
    {
        QFETCH(int, cod);
        QFETCH(int, horario);
        QFETCH(QStringList, marcas);
        QFETCH(bool, ocultar);
        QFETCH(int, hoje);
        QFETCH(QString, falta);
        QFETCH(QStringList, depois);
        QFETCH(QString, refeito);
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = false");
        exec(QStringLiteral("update repparametros set naoexibirdesconsiderados = %1 where codrepparametros = %2")
                 .arg(ocultar ? "true" : "false")
                 .arg(kPadrao));
        if (cod == kNina)
            funcionario(kNina, "NINA", kNoite, kPadrao);
        const auto limpar = qScopeGuard([this, cod] {
            exec(QStringLiteral("update repparametros set naoexibirdesconsiderados = false where codrepparametros = %1")
                     .arg(kPadrao));
            exec(QStringLiteral("delete from repafdregistro3 where codrepfuncionario = %1 and datamarcacao between "
                                "'2025-12-16' and '2025-12-17'").arg(cod));
            if (cod == kNina)
                exec(QStringLiteral("delete from reprelapuracaoponto where codrepfuncionario = %1; delete from "
                                    "repgerenciamentodeponto where codrepfuncionario = %1; delete from vinculorepfuncionario "
                                    "where codrepfuncionario = %1; delete from repfuncionario where codrepfuncionario = %1")
                         .arg(kNina));
        });
        for (const QString &m : std::as_const(marcas)) {
            pontos(cod, {m.section(u' ', 0, 1)});
            if (m.endsWith(QStringLiteral(" D")))
                exec(QStringLiteral("update repafdregistro3 set tipo = 'D' where codrepfuncionario = %1 and datamarcacao = "
                                    "'%2' and horamarcacao = '%3'")
                         .arg(cod)
                         .arg(D(m.section(u' ', 0, 0).toInt()).toString(Qt::ISODate), m.section(u' ', 1, 1)));
        }
        const QSqlDatabase db = m_banco.db();
        const THojeFixado fixado(D(hoje));
        const auto dia16 = [this, cod](const char *colunas) {
            return texto(QStringLiteral("select concat_ws(' ', %1) from reprelapuracaoponto where codrepfuncionario = %2 "
                                        "and data = '2025-12-16'")
                             .arg(QLatin1String(colunas))
                             .arg(cod));
        };

        // The sheet (run by the ACJEF) and the ACJEF's line of the 16th: its absence, and the
        // balance owed.
        TREP_AFDT x(db);
        x.GerarACJEF(D(1), D(31));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(dia16("fa"), falta);
        QStringList linha;
        for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
            if (l.mid(9, 1) == u'3' && l.mid(10, 12) == pis(cod) && l.mid(22, 8) == u"16122025")
                linha << l.mid(82, 9);
        const QString hhmm = QString(falta).remove(u':');
        QCOMPARE(linha, QStringList{hhmm + (falta == u"00:00" ? u'1' : u'2') + hhmm});

        // The payroll export's absence and the AEJ's absence records: the sheet's.
        x.ExpMod1(D(1), D(31), {});
        QCOMPARE(EventoExportacao(LinhasArquivo(x.UltimoArquivo()), cod, "723"), MinutosHhmm(total(cod, "fatotal")));
        x.GerarAEJ(D(1), D(31));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(AusenciasAEJ(x.UltimoArquivo(), cod).filter("2025-12-16"),
                 falta == u"00:00" ? QStringList() : QStringList{"2 2025-12-16 " + QString::number(MinutosHhmm(falta))});

        // The absence reports and the printed sheet: the 16th only where no punch that counts was
        // punched (a disregarded one is none).
        const bool contou = std::any_of(marcas.cbegin(), marcas.cend(),
                                        [](const QString &m) { return !m.endsWith(QStringLiteral(" D")); });
        const QStringList ausente = contou ? QStringList() : QStringList{"16/12/2025"};
        QCOMPARE(Textos(espelho::PrepararFaltasPeriodo(db, D(16), D(31), {cod}), "data").filter("16/12/2025"), ausente);
        QCOMPARE(Textos(espelho::PrepararFaltasPeriodoSimples(db, D(16), D(31), {cod}), "data").filter("16/12/2025"),
                 ausente);
        QCOMPARE(DiasComFalta(folhaImpressa(cod)).filter("16/12/2025"), ausente);

        // The punch grid (rebuilt by the AEJ) and its row recomputed after "Abonar".
        QCOMPARE(texto(QStringLiteral("select faltas from repgerenciamentodeponto where codrepfuncionario = %1 and data = "
                                      "'2025-12-16'").arg(cod)),
                 falta);
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        QVERIFY(g.OrganizarPontos(D(1), D(31), cod, "Janela", false));
        QVERIFY(g.QListaREP_Gerenciamento_Ponto()->locate("data", D(16)));
        g.AtualizarFaltasExtras(D(16), cod, horario);
        QCOMPARE(g.QListaREP_Gerenciamento_Ponto()->value("faltas").toString(), falta);

        // Later that day, with the rest punched, without recalculating.
        pontos(cod, depois);
        QVERIFY2(rodarFolha({cod}, false), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(dia16("ht, hn, fa"), refeito);
    }

    // ELIS back from lunch at 13:00 and again at 13:01: 13:01 is 13:00 read twice, and its slot
    // keeps its own source apart from that. Typed in by the clerk it is still typed in: green on
    // the punch grid and "I" with its reason in the AEJ; from the clock, grey and "O". Either way
    // it is marked as the 13:00 it repeats in the AFDT and the AEJ and counts nowhere (the sheet,
    // the summary mirror, the grid's row recomputed after "Abonar"). A record written before the
    // two were kept apart ("R" in the kind) reads the same until its day is rebuilt.
    void lidoDuasVezes_data()
    {
        QTest::addColumn<QString>("origem"); // the kind 13:01 is stored with
        QTest::addColumn<bool>("antigo");    // its day record rewritten as one written before
        QTest::addColumn<QString>("slot");   // its slot as stored: kind and read twice
        QTest::addColumn<QColor>("cor");     // its cell's text on the punch grid
        QTest::addColumn<QString>("aej");    // the day's marks in the AEJ, with their source
        QTest::newRow("digitado um minuto depois do relógio")
            << "I" << false << "I true" << QColor(0, 128, 0) << "E001O S001O E002O E002I S002O";
        QTest::newRow("do relógio duas vezes")
            << "B" << false << "B true" << QColor(128, 128, 128) << "E001O S001O E002O E002O S002O";
        QTest::newRow("registro gravado antes, com R")
            << "B" << true << "R false" << QColor(128, 128, 128) << "E001O S001O E002O E002O S002O";
    }
    void lidoDuasVezes()
    {
        QFETCH(QString, origem);
        QFETCH(bool, antigo);
        QFETCH(QString, slot);
        QFETCH(QColor, cor);
        QFETCH(QString, aej);
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = false");
        const auto limpar = qScopeGuard([this] {
            exec(QStringLiteral("delete from repmotivoponto where codrepgerenciamentodeponto in (select codrepafdregistro3 "
                                "from repafdregistro3 where codrepfuncionario = %1 and datamarcacao = '2025-12-16'); "
                                "delete from repafdregistro3 where codrepfuncionario = %1 and datamarcacao = '2025-12-16'")
                     .arg(kElis));
        });
        escritorio(kElis, {16});
        exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
                            "tipo) values (%1, %2, %3, '%4', '2025-12-16', '13:01', '%5')")
                 .arg(origem == u"I" ? "null" : "7")
                 .arg(kElis)
                 .arg(origem == u"I" ? "null" : "nextval('repafdregistro3_codrepafdregistro3_seq')", pis(kElis), origem));
        if (origem == u"I")
            exec(QStringLiteral("insert into repmotivo (motivo) values ('MARCOU DE NOVO'); insert into repmotivoponto "
                                "(codrepmotivo, codrepgerenciamentodeponto, tipo) select max(m.codrepmotivo), "
                                "max(r.codrepafdregistro3), 'I' from repmotivo m, repafdregistro3 r "
                                "where r.codrepfuncionario = %1 and r.horamarcacao = '13:01'").arg(kElis));
        const QSqlDatabase db = m_banco.db();
        const THojeFixado hoje(D(17));
        TREP_Gerenciamento_Ponto g(TJanelasCadastro{}, db);
        QVERIFY(g.OrganizarPontos(D(16), D(16), kElis, "Relatorio", false));
        const QString onde = QStringLiteral(" where codrepfuncionario = %1 and data = '2025-12-16'").arg(kElis);
        if (antigo)
            exec("update repgerenciamentodeponto set tipo4 = 'R', repetido4 = false" + onde);
        QCOMPARE(texto("select concat_ws(' ', ponto4, tipo4, repetido4::text) from repgerenciamentodeponto" + onde),
                 "13:01 " + slot);

        // The punch grid: the cell's colour and the row recomputed after "Abonar".
        QVERIFY(g.OrganizarPontos(D(16), D(16), kElis, "Janela", false));
        DataSet *lista = g.QListaREP_Gerenciamento_Ponto();
        QVERIFY(lista->locate("data", D(16)));
        struct Cores : TDelegateCorPonto
        {
            using TDelegateCorPonto::TDelegateCorPonto;
            QColor texto(const QModelIndex &i) const
            {
                QStyleOptionViewItem o;
                initStyleOption(&o, i);
                return o.palette.color(QPalette::Text);
            }
        } cores;
        DataSource fonte(nullptr, lista);
        QCOMPARE(cores.texto(fonte.model()->index(lista->recNo() - 1, lista->fieldIndex("exibirponto4"))), cor);
        g.AtualizarFaltasExtras(D(16), kElis, kComercial);
        QCOMPARE(lista->value("faltas").toString(), QStringLiteral("00:00"));
        // The summary mirror.
        QVector<TFuncionarioEspelhoResumido> f(1);
        f[0].codrepfuncionario = kElis;
        const TEspelhoResumido e = LerEspelhoResumido(db, f, D(16), D(16));
        QCOMPARE(TextoPontos(e.funcionarios.value(0).dias.value(0), e.opcoes).texto,
                 QStringLiteral("08:00 12:00 13:00 17:00"));
        // The AFDT reads the day records as they stand.
        TREP_AFDT x(db);
        x.GerarAFDT(D(16), D(16));
        QStringList afdt;
        for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
            if (l.mid(9, 1) == u'2' && l.mid(22, 12) == pis(kElis))
                afdt << l.mid(51, 3);
        QCOMPARE(afdt.join(u' '), QStringLiteral("E01 S01 E02 E02 S02"));

        // The AEJ (its days rebuilt first) and the sheet it runs.
        x.GerarAEJ(D(16), D(16));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QStringList marcas;
        for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
            if (l.startsWith(QStringLiteral("05")) && l.mid(2, 9).toInt() == kElis)
                marcas << l.mid(44, 5);
        QCOMPARE(marcas.join(u' '), aej);
        QCOMPARE(pontosDaFolha(kElis).filter(QRegularExpression("^16 ")), QStringList{"16 08:00 12:00 13:00 17:00"});
        QCOMPARE(texto(QStringLiteral("select fa from reprelapuracaoponto where codrepfuncionario = %1 and data = "
                                      "'2025-12-16'").arg(kElis)),
                 QStringLiteral("00:00"));
    }

    // A gap between DIEGO's validity periods (08/12 and 09/12, the 8th punched). With no schedule
    // registered the dates have none: the run names them, and the ACJEF leaves the 8th out (every
    // line names a schedule the file declares). With one registered the gap is computed under it,
    // and the run says so, naming it; the 8th is a line under its code.
    void lacunaEntreVigencias_data()
    {
        QTest::addColumn<int>("registrado");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("ausente"); // what no message says
        QTest::addColumn<QString>("codigoDoDia8"); // empty: no line
        QTest::newRow("sem horário no cadastro")
            << 0
            << "Funcionário(a) DIEGO sem horário em vigor em 08/12/2025: as marcações desses dias constam sem cálculo "
               "de horas até que um horário seja vinculado a eles.\n"
               "Funcionário(a) DIEGO sem horário em vigor em 08/12/2025."
            << "sem vigência" << "";
        QTest::newRow("horário no cadastro")
            << int(kNoite)
            << "Funcionário(a) DIEGO sem vigência de horário em 08/12/2025 a 09/12/2025: esses dias foram calculados "
               "pelo horário do cadastro, \"NOITE\"."
            << "sem horário em vigor" << "0002";
    }
    void lacunaEntreVigencias()
    {
        QFETCH(int, registrado);
        QFETCH(QString, aviso);
        QFETCH(QString, ausente);
        QFETCH(QString, codigoDoDia8);
        const THojeFixado hoje(D(15));
        PromptRecorder prompts;
        prompts.padrao = true;
        // The registered schedule alone, as an import writes it: his validity periods as they are.
        const auto registrar = [this](const QString &horario) {
            exec(QStringLiteral("begin; select set_config('prontivex.vigencia_pelo_cadastro', 'on', true); "
                                "update repfuncionario set codrephorario = %1 where codrepfuncionario = %2; commit")
                     .arg(horario)
                     .arg(kDiego));
        };
        registrar(registrado > 0 ? QString::number(registrado) : QStringLiteral("null"));
        const auto voltar = qScopeGuard([&] { registrar(QStringLiteral("null")); });
        TREP_AFDT x(m_banco.db());
        x.GerarACJEF(D(1), D(31));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        const QString avisos = prompts.textos().join(u'\n');
        for (const QString &a : aviso.split(u'\n'))
            QVERIFY2(avisos.contains(a), qPrintable(avisos));
        QVERIFY2(!avisos.contains(ausente), qPrintable(avisos));
        const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, x.UltimoArquivo());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
        QString codigo;
        for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
            if (l.mid(9, 1) == u'3' && l.mid(10, 12) == pis(kDiego) && l.mid(22, 8) == u"08122025")
                codigo = l.mid(34, 4);
        QCOMPARE(codigo, codigoDoDia8);
    }

    // ELIS dismissed on 10/12 and December made on 01/01, once it has ended: the days after the
    // dismissal are none of hers on any document, as the days before an admission (no absence, no
    // hours, no weekly rest; "Demitido" where the day says why). A readmitted employee's old date
    // ends nothing.
    void demitida_data()
    {
        QTest::addColumn<bool>("demitido");
        QTest::addColumn<QStringList>("ausencias"); // the AEJ's records 07, the sheet's absences
        QTest::addColumn<QString>("ultimoACJEF");   // the last day of hers in the ACJEF
        QTest::addColumn<QString>("dsr");
        QTest::newRow("demitida em 10/12") << true << QStringList{"2 2025-12-09 480"} << "10" << "16:00";
        QStringList todas{"2 2025-12-09 480"};
        for (int d : {16, 17, 18, 19, 22, 23, 24, 26, 29, 30, 31})
            todas << QStringLiteral("2 2025-12-%1 480").arg(d);
        QTest::newRow("readmitida, a data antiga no cadastro") << false << todas << "31" << "16:00";
    }
    void demitida()
    {
        QFETCH(bool, demitido);
        QFETCH(QStringList, ausencias);
        QFETCH(QString, ultimoACJEF);
        QFETCH(QString, dsr);
        const THojeFixado hoje(D(32));
        PromptRecorder prompts;
        prompts.padrao = true;
        exec("update repconfiguracao set gerenciarextrasefaltas = true, calculohoranoturnagerenciamentopontos = false");
        exec(QStringLiteral("update repfuncionario set demitido = %1, datademissao = '2025-12-10' where codrepfuncionario = %2")
                 .arg(demitido ? "true" : "false")
                 .arg(kElis));
        const auto readmitir = qScopeGuard([this] {
            exec(QStringLiteral("update repfuncionario set demitido = false, datademissao = null where codrepfuncionario = %1")
                     .arg(kElis));
        });
        const QSqlDatabase db = m_banco.db();
        const QString elis = pis(kElis);

        // The ACJEF (its time sheet first): no day of hers after the dismissal.
        TREP_AFDT x(db);
        x.GerarACJEF(D(1), D(31));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QStringList dias;
        for (const QString &l : LinhasArquivo(x.UltimoArquivo()))
            if (l.mid(9, 1) == u'3' && l.mid(10, 12) == elis)
                dias << l.mid(22, 2);
        QCOMPARE(dias.value(dias.size() - 1), ultimoACJEF);
        QVERIFY(dias.contains("09") && dias.contains("10"));

        // The sheet: each day after the dismissal says so and counts nothing; the weekly rest
        // credits the week of the 7th and the holiday of the 4th, no week closing after the 10th.
        QStringList faltas;
        for (const QString &d : porDia(QStringLiteral("select data, fa from reprelapuracaoponto where codrepfuncionario = %1 "
                                                      "and fa <> '00:00' order by data").arg(kElis)))
            faltas << QStringLiteral("2 2025-12-%1 %2").arg(d.left(2)).arg(MinutosHhmm(d.mid(3)));
        QCOMPARE(faltas, ausencias);
        QCOMPARE(total(kElis, "dsrtotal"), dsr);
        const int depois = m_banco.scalar(QStringLiteral("select count(*) from reprelapuracaoponto where codrepfuncionario = %1 "
                                                         "and data > '2025-12-10' and feriasferiado = 'Demitido' and ch = "
                                                         "'00:00' and ht = '00:00' and fa = '00:00'").arg(kElis)).toInt();
        QCOMPARE(depois, demitido ? 21 : 0);
        // Printed: the note over a day without punches, the observation of one with punches.
        const rel::Documento folha = folhaImpressa(kElis);
        QCOMPARE(Textos(folha, "notadia").count("Demitido"), demitido ? 18 : 0);
        QCOMPARE(Textos(folha, "frxdbApuracaoobs").count("Demitido"), demitido ? 3 : 0);
        QCOMPARE(Textos(folha, "falta").count("FALTA"), ausencias.size());

        // The payroll export and the AEJ.
        x.ExpMod1(D(1), D(31), {});
        const QStringList exp = LinhasArquivo(x.UltimoArquivo());
        QCOMPARE(EventoExportacao(exp, kElis, "723"), 480 * int(ausencias.size()));
        x.GerarAEJ(D(1), D(31));
        QVERIFY2(!x.UltimoArquivo().isEmpty(), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(AusenciasAEJ(x.UltimoArquivo(), kElis), ausencias);

        // The punch grid, rebuilt by the AEJ: the same days, the same text.
        QStringList naGrade;
        for (const QString &a : ausencias)
            naGrade << a.mid(10, 2) + QStringLiteral(" 08:00 00:00");
        QCOMPARE(grade(kElis), naGrade);
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repgerenciamentodeponto where codrepfuncionario = %1 "
                                               "and data > '2025-12-10' and justificativaabono = 'Demitido'").arg(kElis)).toInt(),
                 demitido ? 21 : 0);
    }

    // The ordinary time sheet (laid out by the run, and on its own) and the summary mirror name
    // the employee as the legal files do: by his PIS, else by his CPF.
    void identificacao_data()
    {
        QTest::addColumn<QString>("pisCadastrado");
        QTest::addColumn<QString>("cpfCadastrado");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("numero");
        QTest::newRow("CPF sem PIS") << "" << "529.982.247-25" << "CPF" << "52998224725";
        QTest::newRow("PIS de zeros e CPF") << "00000000000" << "529.982.247-25" << "CPF" << "52998224725";
        QTest::newRow("PIS e CPF") << "12345678919" << "529.982.247-25" << "PIS" << "12345678919";
        QTest::newRow("PIS de zeros sem CPF") << "00000000000" << "" << "PIS" << "";
    }
    void identificacao()
    {
        QFETCH(QString, pisCadastrado);
        QFETCH(QString, cpfCadastrado);
        QFETCH(QString, rotulo);
        QFETCH(QString, numero);
        const THojeFixado hoje(D(15));
        PromptRecorder prompts;
        prompts.padrao = true;
        exec(QStringLiteral("update repfuncionario set pis = '%1', cpf = '%2' where codrepfuncionario = %3")
                 .arg(pisCadastrado, cpfCadastrado)
                 .arg(kClara));
        const auto voltar = qScopeGuard([this] {
            exec(QStringLiteral("update repfuncionario set pis = '', cpf = '529.982.247-25' where codrepfuncionario = %1")
                     .arg(kClara));
        });
        const QString esperado = rotulo + QStringLiteral(": ") + numero;

        // The sheets of a run, as the time-sheet window prints them.
        espelho::LigarApuracao();
        rel::Documento mostrado;
        espelho::DefinirExibicaoRelatorio([&mostrado](const rel::Documento &d) { mostrado = d; });
        const auto semExibir = qScopeGuard([] { espelho::DefinirExibicaoRelatorio({}); });
        TREP_Relatorio r(m_banco.db());
        r.ImprimirEspelhos = TREP_Relatorio::Instancia().ImprimirEspelhos;
        TPedidoEspelho p;
        p.dtpInicial = D(1);
        p.dtpFinal = D(31);
        p.IgnorarDadosSalvos = true;
        p.tipo = QStringLiteral("Relatorio");
        p.escolha.lista = p.escolha.marcados = {kClara, kRosa};
        QVERIFY2(r.GerarEspelho(p), qPrintable(prompts.textos().join(u'\n')));
        QCOMPARE(Textos(mostrado, "pis"), (QStringList{esperado, QStringLiteral("PIS: 12345678931")}));
        // The sheet laid out on its own reads him itself.
        QCOMPARE(Textos(folhaImpressa(kClara), "pis"), QStringList{esperado});

        // The summary mirror: its header's last line.
        TImpressaoEspelhoResumido m;
        m.funcionarios = {kClara};
        m.inicial = D(1);
        m.final = D(31);
        const QStringList cabecalho = Textos(ImprimirEspelhoResumido(m_banco.db(), m), "dadosfuncionario");
        QCOMPARE(cabecalho.size(), 1);
        QCOMPARE(cabecalho.first().split(u'\n').last(), rotulo + QStringLiteral(" : ") + numero);
    }
};

QTEST_MAIN(TstUmNumeroPorDia)
#include "tst_umnumeropordia.moc"
