#include "bancoprogramateste.h"
#include "collection/arquivos/rep_afdt.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "empregadorteste.h"
#include "legal_apoio.h"
#include "timekeeping/engine/cargahoraria.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/registrosponto.h"
#include "verificadorlayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QDate D(int dia)
{
    return QDate(2024, 3, dia);
}

} // namespace

// The AEJ states what the AFDT, the ACJEF and the time sheet state at the same moment: the
// punches as they are when it is written, whatever the punch grid last made of them, and the
// absences, excused minutes and bank movements the time sheet computes, whatever the grid's
// display settings. The week of 04/03/2024 (Monday) to 08/03.
class TstAEJApurado : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    QStringList m_alertas;
    int m_justificativa = 0;

    enum { kComercial = 5, kNoite = 10, kMisto = 11 };
    enum { kSemBanco = 1, kBanco = 2 };

    void exec(const QString &sql) { m_banco.exec(sql); }

    // Monday to Friday on the pairs given, closing the day at fechamento; weekends off.
    void horario(int cod, const QString &nome, const QList<ParHorario> &pares, const QString &fechamento)
    {
        std::array<ParHorario, 4> quatro;
        for (int i = 0; i < pares.size(); ++i)
            quatro[i] = pares[i];
        const CargaDia carga = CalculaCargaHoraria(quatro, NoturnoHorario());
        QStringList cols{"codrephorario", "identificacao", "p1entrada", "p1saida", "iniciohoranoturna", "fimhoranoturna",
                         "valorhoranoturna"};
        QStringList vals{QString::number(cod), "'" + nome + "'", "'" + pares[0].entrada + "'", "'" + pares[0].saida + "'",
                         "'22:00'", "'05:00'", "'52:30'"};
        for (const char *d : {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"}) {
            const QString dia = QString::fromLatin1(d);
            const bool util = dia != "domingo" && dia != "sabado";
            cols << dia << dia + "horabasedia";
            vals << (util ? "true" : "false") << "'" + fechamento + "'";
            if (!util)
                continue;
            for (int i = 0; i < pares.size(); ++i) {
                cols << dia + QStringLiteral("ent%1").arg(i + 1) << dia + QStringLiteral("sai%1").arg(i + 1);
                vals << "'" + pares[i].entrada + "'" << "'" + pares[i].saida + "'";
            }
            cols << dia + "chcan" << dia + "chn";
            vals << "'" + carga.chcan + "'" << "'" + carga.chn + "'";
        }
        exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(u','), vals.join(u',')));
    }
    static QString pis(int cod) { return QStringLiteral("0123456789%1").arg(cod % 100, 2, 10, QLatin1Char('0')); }
    void funcionario(int cod, const QString &nome, int horario, int parametro)
    {
        exec(QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, "
                            "codrepparametros, dataadmissao) values (%1, '%2', '%1', '%3', %4, %5, '2020-01-01')")
                 .arg(cod)
                 .arg(nome, pis(cod).mid(1))
                 .arg(horario)
                 .arg(parametro));
        exec(QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, %1)").arg(cod));
    }
    // Punches "dd hh:mm" (the day of March 2024).
    void pontos(int cod, const QStringList &quando)
    {
        for (const QString &q : quando)
            exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, pis, datamarcacao, horamarcacao, "
                                "tipo) values (7, %1, '%2', '%3', '%4', 'B')")
                     .arg(cod)
                     .arg(pis(cod), D(q.left(2).toInt()).toString(Qt::ISODate), q.mid(3)));
    }
    // The four punches of an office day on each of the days given.
    void diasComerciais(int cod, const QList<int> &dias)
    {
        QStringList q;
        for (int d : dias)
            for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
                q << QStringLiteral("%1 %2").arg(d, 2, 10, QLatin1Char('0')).arg(QLatin1String(h));
        pontos(cod, q);
    }
    // A "Descontar do Banco de Horas" absence of one day, saved as its register saves it.
    void descontar(int cod, const QDate &dia, const QString &horas)
    {
        QCOMPARE(GravarFaltaDescontada(m_banco, cod, m_justificativa, dia, horas), QString());
    }
    // The AEJ of the week, its file.
    QString aej()
    {
        TREP_AFDT g(m_banco.db());
        g.EscolherArquivoAEJ = {};
        g.GerarAEJ(D(4), D(8));
        return g.UltimoArquivo();
    }
    // The time sheet's absences of an employee in the AEJ's form ("2 2024-03-04 60").
    QStringList faltasDaApuracao(int cod)
    {
        QStringList r;
        const QVariant v = m_banco.scalar(
            QStringLiteral("select string_agg('2 ' || to_char(data, 'YYYY-MM-DD') || ' ' || "
                           "(split_part(fa, ':', 1)::int * 60 + split_part(fa, ':', 2)::int), ',' order by data) "
                           "from reprelapuracaoponto where codrepfuncionario = %1 and data between '2024-03-04' "
                           "and '2024-03-08' and fa <> '00:00'")
                .arg(cod));
        return v.toString().isEmpty() ? r : v.toString().split(u',');
    }
    // The punch instants of a PIS in the AFDT of the week ("2024-03-04T08:00").
    QStringList instantesAFDT(int cod)
    {
        TREP_AFDT g(m_banco.db());
        g.GerarAFDT(D(4), D(8));
        const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
        if (!erros.isEmpty())
            return erros;
        QStringList r;
        for (const QByteArray &l : LinhasCrLf(LerBytes(g.UltimoArquivo())))
            if (l.mid(9, 1) == "2" && l.mid(22, 12) == pis(cod).toLatin1())
                r << QDate::fromString(QString::fromLatin1(l.mid(10, 8)), QStringLiteral("ddMMyyyy")).toString(Qt::ISODate)
                         + u'T' + QString::fromLatin1(l.mid(18, 2)) + u':' + QString::fromLatin1(l.mid(20, 2));
        return r;
    }

private slots:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
        DefinirRespondedorAlerta([this](const QString &t, TTipoAlerta, const QString &, const QString &) {
            m_alertas << t;
            return std::optional<bool>(true);
        });
        m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
        if (!m_banco.ativo())
            return;
        CadastrarEmpregadorERelogio(m_banco);
        horario(kComercial, "COMERCIAL", {{"08:00", "12:00"}, {"13:00", "17:00"}}, "23:59");
        horario(kNoite, "NOITE", {{"22:00", "06:00"}}, "14:00");
        horario(kMisto, "MISTO", {{"18:00", "22:00"}, {"23:00", "02:57"}}, "14:00");
        exec("insert into repparametros (codrepparametros, descricao) values (1, 'SEM BANCO')");
        exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
             "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra) "
             "values (2, 'BANCO', true, '00:00', '00:00', 'E')");
        exec("insert into repjustificativas (descricao) values ('BANCO DE HORAS')");
        m_justificativa = m_banco.scalar("select max(codrepjustificativas) from repjustificativas").toInt();
        TRegistrosPonto(m_banco.db()).Configuracao(); // the settings row
    }

    void init()
    {
        PRX_REQUIRE_DB();
        m_alertas.clear();
        for (const char *t : {"reprelapuracaoponto", "repafdregistro3", "repbancodehoras", "repgerenciamentodeponto",
                              "repfaltajustificada", "repsaldodehoras", "repescalonamento", "repferiado",
                              "vinculorepfuncionario", "repfuncionario"})
            exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        exec("update repconfiguracao set gerenciarextrasefaltas = false, calculohoranoturnagerenciamentopontos = false");
    }

    // Punches on Monday and Tuesday, the punch grid never shown; then Monday shown alone; then
    // two more punches collected on Monday. The AEJ has each punch the AFDT has, at every step.
    void marcasDoMomento()
    {
        funcionario(980, "KLEBER", kComercial, kSemBanco);
        diasComerciais(980, {4, 5});
        const auto conferir = [&](int quantas) {
            const QStringList afdt = instantesAFDT(980);
            QCOMPARE(afdt.size(), quantas);
            QStringList marcas;
            for (const QString &m : MarcasAEJ(aej(), 980))
                marcas << m.left(16);
            QCOMPARE(marcas, afdt);
        };
        conferir(8);
        if (QTest::currentTestFailed())
            return;
        TRegistrosPonto(m_banco.db()).RecalcularFuncionarios({980}, D(4), D(4));
        conferir(8);
        if (QTest::currentTestFailed())
            return;
        pontos(980, {"04 17:30", "04 18:00"});
        conferir(10);
        QCOMPARE(MarcasAEJ(aej(), 980).mid(0, 6),
                 (QStringList{"2024-03-04T08:00:00E001", "2024-03-04T12:00:00S001", "2024-03-04T13:00:00E002",
                              "2024-03-04T17:00:00S002", "2024-03-04T17:30:00E003", "2024-03-04T18:00:00S003"}));
        QVERIFY2(m_alertas.last().startsWith(QStringLiteral("Arquivo AEJ Salvo em")), qPrintable(m_alertas.join(u'\n')));
    }

    // "Descontar do Banco de Horas" on Monday, with a bank: FATIMA did not come (08:00 from the
    // bank), GERALDO worked five hours of eight (02:00 from the bank, an hour left absent). Each
    // minute the day lacks is declared once, as the time sheet has it: what is left absent, what
    // the bank took; nothing excused besides. The absences are saved after the punch grid built
    // the week, or before it is built again.
    void descontar_data()
    {
        QTest::addColumn<bool>("reconstruir"); // the grid's records built again after the absences
        QTest::newRow("registros de antes da falta") << false;
        QTest::newRow("registros refeitos depois da falta") << true;
    }
    void descontar()
    {
        QFETCH(bool, reconstruir);
        funcionario(975, "FATIMA", kComercial, kBanco);
        funcionario(976, "GERALDO", kComercial, kBanco);
        diasComerciais(975, {5, 6, 7, 8});
        diasComerciais(976, {5, 6, 7, 8});
        pontos(976, {"04 08:00", "04 12:00", "04 13:00", "04 14:00"});
        TRegistrosPonto(m_banco.db()).RecalcularFuncionarios({975, 976}, D(4), D(8));
        descontar(975, D(4), "08:00");
        descontar(976, D(4), "02:00");
        if (reconstruir)
            TRegistrosPonto(m_banco.db()).RecalcularFuncionarios({975, 976}, D(4), D(8));

        const QString arquivo = aej();
        QVERIFY2(!arquivo.isEmpty(), qPrintable(m_alertas.join(u'\n')));
        QCOMPARE(AusenciasAEJ(arquivo, 975), QStringList{"3 2024-03-04 480 2"});
        QCOMPARE(AusenciasAEJ(arquivo, 976), (QStringList{"2 2024-03-04 60", "3 2024-03-04 120 2"}));
        QCOMPARE(faltasDaApuracao(976), QStringList{"2 2024-03-04 60"});
        QCOMPARE(faltasDaApuracao(975), QStringList());
        QCOMPARE(MarcasAEJ(arquivo, 976).size(), 20);
    }

    // The grid's display settings change what it shows, not the AEJ: HELENA missed Monday
    // (eight hours, also with the grid managing no absence), IVO worked every night of his
    // 22:00-06:00 schedule and JOANA every evening of her mixed 18:00-22:00, 23:00-02:57 one,
    // whose 3 h 57 min of night are 4 h 31 min paid, rounded to the minute (no absence, with or
    // without the grid's night split).
    void faltasDaApuracao_data()
    {
        QTest::addColumn<bool>("gerenciar"); // "gerenciar extras e faltas"
        QTest::addColumn<bool>("noturna");   // "Calcular HN Gerenciamento Pontos"
        QTest::newRow("padrão") << false << false;
        QTest::newRow("gerenciar extras e faltas") << true << false;
        QTest::newRow("e calcular a hora noturna") << true << true;
    }
    void faltasDaApuracao()
    {
        QFETCH(bool, gerenciar);
        QFETCH(bool, noturna);
        exec(QStringLiteral("update repconfiguracao set gerenciarextrasefaltas = %1, "
                            "calculohoranoturnagerenciamentopontos = %2")
                 .arg(gerenciar ? "true" : "false", noturna ? "true" : "false"));
        funcionario(977, "HELENA", kComercial, kSemBanco);
        funcionario(978, "IVO", kNoite, kSemBanco);
        funcionario(979, "JOANA", kMisto, kSemBanco);
        diasComerciais(977, {5, 6, 7, 8});
        QStringList noites, tardes;
        for (int d = 4; d <= 8; ++d) {
            const QString hoje = QStringLiteral("%1 ").arg(d, 2, 10, QLatin1Char('0'));
            const QString amanha = QStringLiteral("%1 ").arg(d + 1, 2, 10, QLatin1Char('0'));
            noites << hoje + "22:00" << amanha + "06:00";
            tardes << hoje + "18:00" << hoje + "22:00" << hoje + "23:00" << amanha + "02:57";
        }
        pontos(978, noites);
        pontos(979, tardes);
        TRegistrosPonto(m_banco.db()).RecalcularFuncionarios({977, 978, 979}, D(4), D(8));

        const QString arquivo = aej();
        QVERIFY2(!arquivo.isEmpty(), qPrintable(m_alertas.join(u'\n')));
        QCOMPARE(AusenciasAEJ(arquivo, 977), QStringList{"2 2024-03-04 480"});
        QCOMPARE(AusenciasAEJ(arquivo, 978), QStringList());
        QCOMPARE(AusenciasAEJ(arquivo, 979), QStringList());
        for (int cod : {977, 978, 979})
            QCOMPARE(AusenciasAEJ(arquivo, cod), faltasDaApuracao(cod));
    }

    // Made on Wednesday 06/03, the week's documents hold no absence for Thursday and Friday,
    // which have not come: not the AEJ (no absence, no debit to the bank), not the ACJEF (no day
    // without punches), not the payroll export, not the punch grid's records. Tuesday 05/03 is a
    // holiday: a rotation's working day that does not work holidays is no absence on it, one that
    // does is.
    void diasPorVir()
    {
        const THojeFixado hoje(D(6));
        exec("update repconfiguracao set gerenciarextrasefaltas = true");
        exec("insert into repferiado (dia, mes, ano, descricao) values (5, 3, 2024, 'CARNAVAL')");
        funcionario(981, "LUCAS", kComercial, kBanco);
        funcionario(982, "MARIA", kComercial, kSemBanco);
        funcionario(983, "NINA", kComercial, kSemBanco);
        for (int cod : {982, 983})
            exec(QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga, "
                                "trabalharferiado) select %1, %2, d, false, %3 from generate_series(date '2024-03-04', "
                                "date '2024-03-08', interval '1 day') d")
                     .arg(cod)
                     .arg(kComercial)
                     .arg(cod == 983 ? "true" : "false"));
        diasComerciais(981, {4, 5, 6});
        diasComerciais(982, {4, 6});
        diasComerciais(983, {4, 6});

        const QString arquivo = aej();
        QVERIFY2(!arquivo.isEmpty(), qPrintable(m_alertas.join(u'\n')));
        QCOMPARE(AusenciasAEJ(arquivo, 981), QStringList());
        QCOMPARE(AusenciasAEJ(arquivo, 982), QStringList());
        QCOMPARE(AusenciasAEJ(arquivo, 983), QStringList{"2 2024-03-05 480"});
        QCOMPARE(m_banco.scalar("select count(*) from repgerenciamentodeponto where data > '2024-03-06' "
                                "and coalesce(faltas, '00:00') <> '00:00'").toInt(),
                 0);

        TREP_AFDT g(m_banco.db());
        g.GerarACJEF(D(4), D(8));
        QVERIFY2(VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo()).isEmpty(), qPrintable(g.UltimoArquivo()));
        QHash<QString, QStringList> dias;
        for (const QByteArray &l : LinhasCrLf(LerBytes(g.UltimoArquivo())))
            if (l.mid(9, 1) == "3")
                dias[QString::fromLatin1(l.mid(10, 12))] << QString::fromLatin1(l.mid(22, 2));
        for (int cod : {981, 982})
            QCOMPARE(dias.value(pis(cod)), (QStringList{"04", "05", "06"}));

        g.ExpMod1(D(4), D(8));
        QStringList faltas;
        for (const QByteArray &l : LinhasCrLf(LerBytes(g.UltimoArquivo())))
            if (l.mid(9, 3) == "723")
                faltas << QString::fromLatin1(l.mid(4, 5) + " " + l.mid(12));
        QCOMPARE(faltas, (QStringList{"00981 000000000000", "00982 000000000000", "00983 000000000800"}));
    }
};

QTEST_MAIN(TstAEJApurado)
#include "tst_aejapurado.moc"
