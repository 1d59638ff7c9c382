#include "bancoprogramateste.h"
#include "collection/arquivos/rep_aej.h"
#include "collection/arquivos/rep_afdt.h"
#include "collection/importacaoafd.h"
#include "core/base/interacao.h"
#include "core/dados/travas.h"
#include "afdteste.h"
#include "legal_apoio.h"
#include "timekeeping/ponto/correcoesponto.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/registrosponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/relatoriosponto.h"
#include "common/sqlteste.h"
#include "verificadorlayout.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace ArquivosLegais;

namespace {

QDate D(int dia)
{
    return QDate(2024, 3, dia);
}

// The file's lines as text (Windows-1252), CR LF removed.
QStringList Linhas(const QString &arquivo)
{
    QStringList r;
    for (const QByteArray &l : LinhasCrLf(LerBytes(arquivo)))
        r << QString::fromLatin1(l);
    return r;
}

// Punches written as "pis/day/kind/employee[/work day][@hh:mm]": "1/4/B/1", "1/5/B/1/4",
// "1/4/B/1@22:00"; without a time each punch has a minute of its own. The PIS is its person's
// identifier, as the reader gives it; "0" is no PIS (an employee registered without one).
QVector<ArquivosLegais::TMarcacao> Marcacoes(const QString &texto)
{
    QVector<ArquivosLegais::TMarcacao> r;
    for (const QString &m : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = m.section(u'@', 0, 0).split(u'/');
        ArquivosLegais::TMarcacao x;
        x.hora = m.contains(u'@') ? m.section(u'@', 1) : QStringLiteral("00:%1").arg(r.size(), 2, 10, QChar(u'0'));
        x.pis = p.at(0);
        if (x.pis != u"0")
            x.identificador = x.pis;
        x.data = D(p.at(1).toInt());
        x.tipo = p.at(2);
        x.codrepfuncionario = p.at(3).toInt();
        if (p.size() > 4)
            x.diatrabalho = D(p.at(4).toInt());
        r << x;
    }
    return r;
}

} // namespace

// The legal files and the payroll export from one company database: employer, two clocks,
// employees on two schedules, punches with reasons, stored time-sheet and day rows. Every
// file made is read again by the independent layout checker.
class TstArquivosLegais : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    QStringList m_alertas;

    void exec(const QString &sql) { m_banco.exec(sql); }
    // An employee's row of a day (of the 2024-03 test dates) in a table: the columns joined.
    QString doDia(int cod, const char *colunas, const char *tabela, int dia)
    {
        return m_banco.scalar(QStringLiteral("select concat_ws(%1) from %2 where codrepfuncionario = %3 and data = '%4'")
                                  .arg(QLatin1String(colunas), QLatin1String(tabela))
                                  .arg(cod)
                                  .arg(D(dia).toString(Qt::ISODate)))
            .toString();
    }

    // A schedule of two pairs on Monday to Friday, its loads and "Fechamento" as given; the
    // weekend not worked, closing at 23:59, with the usual night settings.
    void horarioDeSemana(int cod, const QString &nome, const QStringList &tempos, const QString &chcan,
                         const QString &chn, const QString &fechamento)
    {
        QStringList cols{"codrephorario", "identificacao", "p1entrada", "p1saida", "p2entrada", "p2saida",
                         "iniciohoranoturna", "fimhoranoturna", "valorhoranoturna"};
        QStringList vals{QString::number(cod), "'" + nome + "'"};
        for (const QString &t : tempos)
            vals << "'" + t + "'";
        vals << "'22:00'" << "'05:00'" << "'52:30'";
        for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta"}) {
            const QString dia = QString::fromLatin1(d);
            cols << dia << dia + "ent1" << dia + "sai1" << dia + "ent2" << dia + "sai2" << dia + "chcan" << dia + "chn"
                 << dia + "horabasedia";
            vals << "true";
            for (const QString &t : tempos)
                vals << "'" + t + "'";
            vals << "'" + chcan + "'" << "'" + chn + "'" << "'" + fechamento + "'";
        }
        cols << "sabado" << "sabadohorabasedia" << "domingo" << "domingohorabasedia";
        vals << "false" << "'23:59'" << "false" << "'23:59'";
        exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(u','), vals.join(u',')));
    }

private slots:
    void initTestCase();
    void init() { m_alertas.clear(); }
    void marcasAFDT_data();
    void marcasAFDT();
    void linhaExportacao_data();
    void linhaExportacao();
    void afdt();
    void afdtSemMarcacoes();
    void turnoDaNoite();
    void jornadaNaBordaDoPeriodo_data();
    void jornadaNaBordaDoPeriodo();
    void entradaDuplicadaNaBorda_data();
    void entradaDuplicadaNaBorda();
    void afdBruto();
    void acjef();
    void aej();
    void exportacao();
    void geracaoComApuracao();
    void duasApuracoesAoMesmoTempo();
    void periodoInvalido();
    void verificadorApontaDefeitos_data();
    void verificadorApontaDefeitos();
    void noiteAntesDaFolga();
    void saidaAsZeroEQuatro();
    void atrasoFeitoANoite();
    void horasNoturnasUmaVez_data();
    void horasNoturnasUmaVez();
    void horarioEmVigor();
    void exportacaoHorista();
    void afd671SemPIS();
    void semIdentificador();
    // Last: it registers an employee of its own.
    void afdtComPontoInserido();
};

void TstArquivosLegais::initTestCase()
{
    if (!TestDatabase::disponivel())
        QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
    qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
    // Dates in names and records never follow the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DefinirRespondedorAlerta([this](const QString &t, TTipoAlerta, const QString &, const QString &) {
        m_alertas << t;
        return std::optional<bool>(true);
    });
    m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
    exec("insert into emitente (razaosocial, nomefantasia, logradouro, numero, bairro, cep, codcidade, codregime, cnpjcpf, cei) "
         "select 'PADARIA PÃO QUENTE LTDA', 'Pão Quente', 'Rua das Flores', '120', 'Centro', '78000-000', "
         "min(codcidade), 1, '12.345.678/0001-95', '123456789012' from cidade");
    exec("insert into rep (codrep, descricao, portaria, numerofabricacao, codempresa) values "
         "(7, 'ENTRADA', '1510', '00004003650006789', 42), (8, 'FUNDOS', '671', '99999999999999999', 7)");
    QStringList cols, vals;
    for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta"}) {
        const QString dia = QString::fromLatin1(d);
        cols << dia << dia + "ent1" << dia + "sai1" << dia + "ent2" << dia + "sai2" << dia + "chcan" << dia + "chn"
             << dia + "horabasedia";
        vals << "true" << "'08:00'" << "'12:00'" << "'13:00'" << "'17:00'" << "'08:00'" << "'00:00'" << "'23:59'";
    }
    // 5: Monday to Friday; 6: Saturdays of the rotation, only a first period; 9: no first entry.
    exec(QStringLiteral("insert into rephorario (codrephorario, identificacao, p1entrada, p1saida, p2entrada, p2saida, %1) "
                        "values (5, 'COMERCIAL', '08:00', '12:00', '13:00', '17:00', %2)")
             .arg(cols.join(','), vals.join(',')));
    exec("insert into rephorario (codrephorario, identificacao, p1entrada, p1saida, sabado, sabadoent1, sabadosai1) "
         "values (6, 'SABADO', '07:00', '11:00', true, '07:00', '11:00')");
    exec("insert into rephorario (codrephorario, identificacao, domingo, segunda, terca, quarta, quinta, sexta, sabado) "
         "values (9, 'LIVRE', true, true, true, true, true, true, true)");
    exec("insert into repcargo (codrepcargo, descricao) values (1, 'PADEIRO')");
    exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'PRODUÇÃO')");
    // CAIO left before March; DIRCEU during it; ELZA has no position nor department.
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, cpf, codrepcargo, codrepdepartamento, "
         "codrephorario, dataadmissao, demitido, datademissao) values "
         "(1, 'ANA', '345', '012345678901', '123.456.789-09', 1, 1, 5, '2020-02-03', false, null), "
         "(2, 'BETO', '456789', '12345678902', '', 1, 1, 5, '2024-03-06', false, null), "
         "(3, 'CAIO', '12', '12345678903', '', 1, 1, 5, null, true, '2024-02-10'), "
         "(4, 'DIRCEU', '0045', '12345678904', '', 1, 1, 5, null, true, '2024-03-15'), "
         "(5, 'ELZA', '77', '12345678905', '', null, null, 9, null, false, null), "
         "(6, 'FABIO', '12A', '12345678906', '', 1, 1, 5, null, false, null)");
    exec("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, 1), (8, 4)");
    exec("insert into repmotivo (codrepmotivo, motivo) values (1, 'ESQUECEU DE MARCAR'), (2, 'PONTO DUPLICADO'), "
         "(3, 'MARCAÇÃO CORRIGIDA')");
}

// ---- The AFDT's pairing and source, plain rules ----

void TstArquivosLegais::marcasAFDT_data()
{
    QTest::addColumn<QString>("marcacoes");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("dois pares") << "1/4/B/1 1/4/B/1 1/4/B/1 1/4/B/1" << "E01O S01O E02O S02O";
    // The same minute punched twice (on two clocks) counts once: the second repeats the first.
    QTest::newRow("mesmo minuto duas vezes") << "1/4/B/1@22:00 1/4/B/1@22:00 1/5/B/1/4@02:00" << "E01O E01O S01O";
    QTest::newRow("mesmo minuto com desconsiderada entre") << "1/4/B/1@22:00 1/4/D/1@22:00 1/4/B/1@22:00 1/5/B/1/4@02:00"
                                                            << "E01O D01I E01O S01O";
    QTest::newRow("entrada sem saída") << "1/4/B/1 1/4/B/1 1/4/B/1" << "E01O S01O E02O";
    QTest::newRow("outro empregado") << "1/4/B/1 2/4/B/2 2/4/B/2" << "E01O E01O S01O";
    // A new PIS starts afresh even in the minute the last one's punch counted in.
    QTest::newRow("outro PIS no mesmo minuto") << "111/4/B/0@08:00 222/4/B/0@08:00 222/4/B/0@12:00" << "E01O E01O S01O";
    // Employees registered without a PIS are each a person of his own, whatever their punches
    // were stored with.
    QTest::newRow("dois sem PIS") << "0/4/B/8@08:00 0/4/B/8@12:00 0/4/B/9@08:00 0/4/B/9@12:05" << "E01O S01O E01O S01O";
    QTest::newRow("desconsiderada no meio") << "1/4/B/1 1/4/D/1 1/4/B/1" << "E01O D01I S01O";
    // The exit after midnight closes the pair of the work day its day record holds it in.
    QTest::newRow("noite: saída no dia seguinte") << "1/4/B/1/4 1/5/B/1/4 1/5/B/1/5 1/6/B/1/5" << "E01O S01O E01O S01O";
    // A punch no day record holds counts on its own date.
    QTest::newRow("sem dia de trabalho") << "1/4/B/1/4 1/5/B/1/4 1/5/B/1" << "E01O S01O E01O";
    // A new employee whose first punch is disregarded starts from nothing.
    QTest::newRow("desconsiderada primeiro") << "1/4/B/1 2/4/D/2 2/4/B/2" << "E01O D00I E01O";
    QTest::newRow("fontes") << "1/4/I/1 1/4/P/1 1/4/I/0 1/4/X/3" << "E01I S01P E02O S02I";
}

void TstArquivosLegais::marcasAFDT()
{
    QFETCH(QString, marcacoes);
    QFETCH(QString, esperado);
    QStringList r;
    for (const TMarcaAFDT &m : ClassificarAFDT(Marcacoes(marcacoes)))
        r << QString(m.marca) + QString::number(m.par).rightJustified(2, u'0') + m.fonte;
    QCOMPARE(r.join(u' '), esperado);
}

void TstArquivosLegais::linhaExportacao_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<qint64>("matricula");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("noturno") << "42" << qint64(345) << "07:45" << "004200345010000000000745";
    QTest::newRow("sem empresa") << "" << qint64(45) << "120:30" << "000000045010000000012030";
    QTest::newRow("matrícula de seis dígitos") << "42" << qint64(456789) << "01:00" << "";
    QTest::newRow("empresa de cinco dígitos") << "12345" << qint64(1) << "01:00" << "";
    QTest::newRow("matrícula negativa") << "1" << qint64(-5) << "01:00" << "";
    // Two employees registered with 0 would be one to the payroll program.
    QTest::newRow("matrícula zero") << "1" << qint64(0) << "01:00" << "";
}

void TstArquivosLegais::linhaExportacao()
{
    QFETCH(QString, empresa);
    QFETCH(qint64, matricula);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    if (esperado.isEmpty())
        QVERIFY_THROWS_EXCEPTION(ErroPrx, LinhaExpMod1(empresa, matricula, QStringLiteral("010"), valor));
    else
        QCOMPARE(LinhaExpMod1(empresa, matricula, QStringLiteral("010"), valor), esperado);
}

// ---- AFDT and raw AFD from the punch table ----

void TstArquivosLegais::afdt()
{
    exec("delete from repmotivoponto; delete from repafdregistro3");
    // ANA: four punches on the 4th, the second disregarded with two reason links (the later one
    // counts), one inserted; BETO: a punch from a clock with no row in rep.
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) "
         "values (11, 7, 1, 21, '012345678901', '2024-03-04', '08:00', 'B'), "
         "(12, 7, 1, 22, '012345678901', '2024-03-04', '08:01', 'D'), "
         "(13, 7, 1, 23, '012345678901', '2024-03-04', '12:00', 'B'), "
         "(14, null, 1, null, '012345678901', '2024-03-04', '13:00', 'I'), "
         "(15, null, 2, 30, '12345678902', '2024-03-04', '09:00', 'B'), "
         "(16, 7, 1, 24, '012345678901', '2024-04-01', '08:00', 'B')");
    exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values "
         "(2, 12, 'D'), (3, 12, 'D'), (1, 14, 'I')");
    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(D(1), D(31));
    const QString arquivo = g.UltimoArquivo();
    QVERIFY(arquivo.endsWith(QStringLiteral("/AFDT/AFDT_01032024_31032024_%1.txt").arg(TextoData(QDate::currentDate()))));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, arquivo);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    const QStringList l = Linhas(arquivo);
    QCOMPARE(l.size(), 7); // header, five punches (one line each), trailer
    QCOMPARE(l.at(0).mid(10, 27), QStringLiteral("112345678000195123456789012"));
    QCOMPARE(l.at(0).mid(37, 23), QStringLiteral("PADARIA P\u00c3O QUENTE LTDA"));
    QCOMPARE(l.at(0).mid(187, 16), QStringLiteral("0103202431032024"));
    QCOMPARE(LerBytes(arquivo).mid(46, 1), QByteArray("\xC3")); // Windows-1252
    QCOMPARE(l.at(1).left(55), QStringLiteral("000000002204032024080001234567890100004003650006789E01O"));
    // Disregarded: outside the alternation, the later of its two reasons.
    QCOMPARE(l.at(2).mid(51, 4), QStringLiteral("D01I"));
    QCOMPARE(l.at(2).mid(55).trimmed(), QStringLiteral("MARCAÇÃO CORRIGIDA"));
    QCOMPARE(l.at(3).mid(51, 4), QStringLiteral("S01O"));
    QCOMPARE(l.at(3).mid(55), QString(100, u' '));
    // Typed in, no clock: 17 zeros.
    QCOMPARE(l.at(4).mid(34, 21), QStringLiteral("00000000000000000E02I"));
    QCOMPARE(l.at(4).mid(55).trimmed(), QStringLiteral("ESQUECEU DE MARCAR"));
    // The 11-digit PIS written with a leading zero, a pair of its own.
    QCOMPARE(l.at(5).left(55), QStringLiteral("000000006204032024090001234567890200000000000000000E01O"));
    QCOMPARE(l.at(6), QStringLiteral("0000000079"));
    QVERIFY(m_alertas.last().startsWith(QStringLiteral("Arquivo AFDT Gerado no Destino: ")));
    // The staging table of other workstations is left alone.
    QCOMPARE(m_banco.scalar("select count(*) from repafdt").toInt(), 0);
}

// A punch typed into the punch window joins the clock's punches of its day: one group of the
// employee, in time order, whatever form his PIS is registered in.
void TstArquivosLegais::afdtComPontoInserido()
{
    exec("delete from repmotivoponto; delete from repafdregistro3");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao) "
         "values (7, 'DIEGO', '70', '12067890141', 5, '2020-01-01')");
    exec("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, 7)");
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         "(7, 7, 51, '012067890141', '2024-03-11', '08:03', 'B'), (7, 7, 52, '012067890141', '2024-03-11', '12:01', 'B'), "
         "(7, 7, 53, '012067890141', '2024-03-11', '17:06', 'B')");
    TRegistrosPonto registros(m_banco.db());
    QVERIFY(registros.RecalcularPontos(7, D(11), D(11)));
    TCorrecoesPonto correcoes(registros);
    const TDiaGrade dia = correcoes.LerDia(
        m_banco.scalar("select codrepgerenciamentodeponto from repgerenciamentodeponto where codrepfuncionario = 7").toInt());
    QCOMPARE(correcoes.InserirPonto(7, dia, QStringLiteral("13:00"), 1), TResultadoCorrecao::Feito);

    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(D(11), D(11));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList marcas;
    for (const QString &l : Linhas(g.UltimoArquivo()).mid(1, 4))
        marcas << l.mid(18, 4) + u' ' + l.mid(22, 12) + u' ' + l.mid(51, 4);
    QCOMPARE(marcas, (QStringList{"0803 012067890141 E01O", "1201 012067890141 S01O", "1300 012067890141 E02I",
                                  "1706 012067890141 S02O"}));
}

void TstArquivosLegais::afdtSemMarcacoes()
{
    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(QDate(2023, 1, 1), QDate(2023, 1, 31));
    QVERIFY(g.UltimoArquivo().isEmpty());
    QVERIFY(m_alertas.isEmpty());
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("AFDT/AFDT_01012023_31012023_%1.txt").arg(TextoData(QDate::currentDate())))));
}

// A night shift, 22:00 to 02:00, on two work days: the AFDT pairs each exit with its entry of
// the day before, the AEJ writes each mark on its own date.
void TstArquivosLegais::turnoDaNoite()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras");
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) "
         "values (201, 7, 1, 1, '012345678901', '2024-03-11', '22:00', 'B'), (202, 7, 1, 2, '012345678901', '2024-03-12', '02:00', 'B'), "
         "(203, 7, 1, 3, '012345678901', '2024-03-12', '22:00', 'B'), (204, 7, 1, 4, '012345678901', '2024-03-13', '02:00', 'B'), "
         "(205, 7, 1, 5, '012345678901', '2024-03-14', '08:00', 'B'), (206, 7, 1, 6, '012345678901', '2024-03-12', '02:00', 'B')");
    // The 14th has no day record yet; the second 02:00 of the 12th (206) is counted once by the
    // day record, which names only the first: it repeats that punch's mark.
    exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, tipo1, tipo2, codponto1, codponto2) "
         "values (1, '2024-03-11', 'seg', '22:00', '02:00', 'B', 'B', 201, 202), "
         "(1, '2024-03-12', 'ter', '22:00', '02:00', 'B', 'B', 203, 204)");

    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(D(11), D(14));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList marcas;
    for (const QString &l : Linhas(g.UltimoArquivo()).mid(1, 6))
        marcas << l.mid(10, 12) + l.mid(51, 3);
    QCOMPARE(marcas, (QStringList{"110320242200E01", "120320240200S01", "120320240200S01", "120320242200E01",
                                  "130320240200S01", "140320240800E01"}));

    TmREP_AEJ aej;
    aej.EscolherArquivo = [this](const QDate &, const QDate &) { return m_home.filePath(QStringLiteral("saida/noite.txt")); };
    aej.Gerar(D(11), D(12), {1});
    erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, aej.ArquivoGerado());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList r05;
    for (const QString &l : Linhas(aej.ArquivoGerado()))
        if (l.startsWith(QStringLiteral("05")))
            r05 << l.mid(11, 19) + l.mid(44, 4);
    QCOMPARE(r05, (QStringList{"2024-03-11T22:00:00E001", "2024-03-12T02:00:00S001", "2024-03-12T22:00:00E001",
                               "2024-03-13T02:00:00S001"}));
}

// Journeys across the period's edges, as the day records hold them. ANA works nights, 22:00 to
// 06:00 with a break 02:00-03:00 (06/10 and 10/10); BETO works 00:30 to 08:30 with a break
// 04:00-05:00 and enters at 23:50 the evening before, which the next day's record holds. A
// journey begun before the period goes on counting its pairs; an early entry on the period's
// last day is the first of the next day's journey. Lines are "PIS digit, day, time, mark".
void TstArquivosLegais::jornadaNaBordaDoPeriodo_data()
{
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::addColumn<QStringList>("esperado");
    const QStringList beto07{"2 07 0400 S01", "2 07 0500 E02", "2 07 0830 S02", "2 07 2350 E01"};
    const QStringList beto08{"2 08 0400 S01", "2 08 0500 E02", "2 08 0830 S02", "2 08 2350 E01"};
    const QStringList beto09{"2 09 0400 S01", "2 09 0500 E02", "2 09 0830 S02", "2 09 2350 E01"};
    const QStringList ana07{"1 07 0200 S01", "1 07 0300 E02", "1 07 0600 S02"};
    QTest::newRow("07/10 a 10/10") << 7 << 10
                                   << ana07 + QStringList{"1 10 2200 E01"} + beto07 + beto08 + beto09
                                          + QStringList{"2 10 0400 S01", "2 10 0500 E02", "2 10 0830 S02"};
    QTest::newRow("07/10 a 09/10") << 7 << 9 << ana07 + beto07 + beto08 + beto09;
    QTest::newRow("11/10 a 12/10") << 11 << 12 << QStringList{"1 11 0200 S01", "1 11 0300 E02", "1 11 0600 S02"};
}

void TstArquivosLegais::jornadaNaBordaDoPeriodo()
{
    QFETCH(int, inicio);
    QFETCH(int, fim);
    QFETCH(QStringList, esperado);
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto");
    QStringList marcacoes, dias;
    int cod = 400;
    // A day record of the employee holding the punches given as "day hh:mm".
    auto jornada = [&](int funcionario, int dia, const QStringList &pontos) {
        QStringList codigos;
        for (const QString &p : pontos) {
            marcacoes << QStringLiteral("(%1, 7, %2, %1, '01234567890%2', '2025-10-%3', '%4', 'B')")
                             .arg(++cod)
                             .arg(funcionario)
                             .arg(p.section(u' ', 0, 0), p.section(u' ', 1));
            codigos << QString::number(cod);
        }
        QStringList colunas;
        for (int i = 1; i <= codigos.size(); ++i)
            colunas << QStringLiteral("codponto%1").arg(i);
        dias << QStringLiteral("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, %1) values "
                               "(%2, '2025-10-%3', 'x', %4)")
                    .arg(colunas.join(u','))
                    .arg(funcionario)
                    .arg(dia, 2, 10, QChar(u'0'))
                    .arg(codigos.join(u','));
    };
    jornada(1, 6, {"06 22:00", "07 02:00", "07 03:00", "07 06:00"});
    jornada(1, 10, {"10 22:00", "11 02:00", "11 03:00", "11 06:00"});
    for (int d = 7; d <= 10; ++d)
        jornada(2, d, {QStringLiteral("%1 23:50").arg(d - 1, 2, 10, QChar(u'0')), QStringLiteral("%1 04:00").arg(d, 2, 10, QChar(u'0')),
                       QStringLiteral("%1 05:00").arg(d, 2, 10, QChar(u'0')), QStringLiteral("%1 08:30").arg(d, 2, 10, QChar(u'0'))});
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
         "tipo) values " + marcacoes.join(u','));
    for (const QString &d : std::as_const(dias))
        exec(d);

    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(QDate(2025, 10, inicio), QDate(2025, 10, fim));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    const QStringList l = Linhas(g.UltimoArquivo());
    QStringList marcas;
    for (const QString &linha : l.mid(1, l.size() - 2))
        marcas << linha.mid(33, 1) + u' ' + linha.mid(10, 2) + u' ' + linha.mid(18, 4) + u' ' + linha.mid(51, 3);
    QCOMPARE(marcas, esperado);
}

// A night entry punched on two clocks in the same minute (22:00 on 07/10), then 02:00, 03:00
// and 06:00 on 08/10, the day record of 07/10 naming one of the two 22:00: the night is
// numbered alike in every file that holds its punches, whichever 22:00 it reads.
void TstArquivosLegais::entradaDuplicadaNaBorda_data()
{
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::addColumn<QStringList>("esperado");
    const QStringList dia08{"08 0200 S01", "08 0300 E02", "08 0600 S02"};
    const QStringList noite07 = QStringList{"07 2200 E01", "07 2200 E01"} + dia08;
    QTest::newRow("07/10 a 08/10") << 7 << 8 << noite07;
    QTest::newRow("06/10 a 09/10") << 6 << 9 << noite07;
    QTest::newRow("08/10 a 08/10") << 8 << 8 << dia08;
    QTest::newRow("08/10 a 12/10") << 8 << 12 << dia08;
}

void TstArquivosLegais::entradaDuplicadaNaBorda()
{
    QFETCH(int, inicio);
    QFETCH(int, fim);
    QFETCH(QStringList, esperado);
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto");
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
         "tipo) values (501, 7, 1, 501, '012345678901', '2025-10-07', '22:00', 'B'), "
         "(502, 8, 1, 502, '012345678901', '2025-10-07', '22:00', 'B'), "
         "(503, 7, 1, 503, '012345678901', '2025-10-08', '02:00', 'B'), "
         "(504, 7, 1, 504, '012345678901', '2025-10-08', '03:00', 'B'), "
         "(505, 7, 1, 505, '012345678901', '2025-10-08', '06:00', 'B')");
    exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, codponto1, codponto2, codponto3, codponto4) "
         "values (1, '2025-10-07', 'ter', 501, 503, 504, 505), (1, '2025-10-08', 'qua', null, null, null, null)");

    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(QDate(2025, 10, inicio), QDate(2025, 10, fim));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    const QStringList l = Linhas(g.UltimoArquivo());
    QStringList marcas;
    for (const QString &linha : l.mid(1, l.size() - 2))
        marcas << linha.mid(10, 2) + u' ' + linha.mid(18, 4) + u' ' + linha.mid(51, 3);
    QCOMPARE(marcas, esperado);
}

void TstArquivosLegais::afdBruto()
{
    TREP_AFDT g(m_banco.db());
    g.GerarAFD(QDate(2023, 1, 1), QDate(2023, 1, 31));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDBruto, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList l = Linhas(g.UltimoArquivo());
    QCOMPARE(l.size(), 2);
    QCOMPARE(l.at(0).size(), 232);
    QCOMPARE(l.at(0).left(10), QStringLiteral("0000000011"));
    QCOMPARE(l.at(0).mid(187, 17), QStringLiteral("00000000000000001"));
    QCOMPARE(l.at(1), QStringLiteral("0000000029"));
    QVERIFY(g.UltimoArquivo().endsWith(QStringLiteral("/AFD/AFD_01012023_31012023.txt")));

    exec("delete from repmotivoponto; delete from repafdregistro3");
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) "
         "values (11, 7, 1, 21, '012345678901', '2024-03-04', '08:00', 'B'), "
         "(12, null, 1, null, '012345678901', '2024-03-04', '13:00', 'I'), "
         "(13, 7, null, 40, '999', '2024-03-05', '07:59', 'D')");
    exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values (1, 12, 'I'), (2, 12, 'D')");
    g.GerarAFD(D(1), D(31));
    erros = VerificarLayoutArquivo(LayoutArquivo::AFDBruto, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    l = Linhas(g.UltimoArquivo());
    // Each punch once, with its own NSR; one typed in has nine zeros.
    QCOMPARE(l.mid(1), (QStringList{"0000000213040320240800012345678901", "0000000003040320241300012345678901",
                                    "0000000403050320240759000000000999", "0000000059"}));
}

// ---- ACJEF from stored time-sheet rows ----

void TstArquivosLegais::acjef()
{
    exec("delete from reprelapuracaoponto; delete from repescalonamento");
    // ANA (schedule 5): Friday 1st worked; Saturday 2nd off without punches; Saturday 9th off
    // with a punch; Monday 4th 1:30 overtime and 2:00 absence; Saturday 16th by rotation on
    // schedule 6; Saturday 23rd by rotation on schedule 9, which has no times and so no record of
    // the file: the day is left out, and said; Saturday 30th by rotation on schedule 10, filled
    // day by day without its first periods: declared after the others with its Monday's times.
    // BETO was admitted on the 6th: his 5th is no working day.
    const auto dia = [this](int f, int d, const char *p1, const char *ht, const char *hn, const char *ex, const char *en,
                            const char *fa) {
        exec(QStringLiteral("insert into reprelapuracaoponto (codrepfuncionario, data, ponto1, ht, hn, ex, en, fa) "
                            "values (%1, '%2', %3, '%4', '%5', '%6', '%7', '%8')")
                 .arg(f)
                 .arg(D(d).toString(Qt::ISODate), p1 ? QStringLiteral("'%1'").arg(QLatin1String(p1)) : QStringLiteral("null"),
                      QLatin1String(ht), QLatin1String(hn), QLatin1String(ex), QLatin1String(en), QLatin1String(fa)));
    };
    dia(1, 1, "08:00", "08:00", "00:00", "00:00", "00:00", "00:00");
    dia(1, 2, nullptr, "00:00", "00:00", "00:00", "00:00", "00:00");
    dia(1, 4, "07:30", "06:00", "00:30", "01:30", "00:15", "02:00");
    dia(1, 9, "10:00", "01:00", "00:00", "01:00", "00:00", "00:00");
    dia(1, 16, "07:00", "04:00", "00:00", "00:00", "00:00", "00:00");
    dia(1, 23, "07:00", "04:00", "00:00", "00:00", "00:00", "00:00");
    dia(1, 30, "06:00", "08:00", "00:00", "00:00", "00:00", "00:00");
    dia(2, 5, "08:00", "08:00", "00:00", "00:00", "00:00", "00:00");
    dia(2, 6, nullptr, "00:00", "00:00", "00:00", "00:00", "08:00");
    exec("insert into repescalonamento (codrepfuncionario, data, codrephorario, folga) values "
         "(1, '2024-03-16', 6, false), (1, '2024-03-23', 9, false), (1, '2024-03-30', 10, false), "
         "(2, '2024-03-06', 6, true)");
    exec("insert into rephorario (codrephorario, identificacao, segunda, segundaent1, segundasai1, terca, tercaent1, "
         "tercasai1) values (10, 'DIAS', true, '06:00', '14:00', true, '07:00', '15:00')");
    const auto semHorario10 = qScopeGuard([this] { exec("delete from rephorario where codrephorario = 10"); });

    TREP_AFDT g(m_banco.db());
    g.GravarACJEF(D(1), D(31), {1, 2});
    const QString arquivo = g.UltimoArquivo();
    QVERIFY(arquivo.endsWith(QStringLiteral("/ACJEF/ACJEF_01032024_31032024.TXT")));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, arquivo);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    const QStringList l = Linhas(arquivo);
    // Schedules 5 and 6, then 10 (9 has no times); the rest by line.
    QCOMPARE(l.at(1), QStringLiteral("00000000220001080012001300170 0").remove(u' '));
    QCOMPARE(l.at(2), QStringLiteral("000000003200020700110000000000"));
    QCOMPARE(l.at(3), QStringLiteral("000000004200030600140000000000"));
    QStringList detalhes;
    for (int i = 4; i + 1 < l.size(); ++i)
        detalhes << l.at(i).mid(10);
    QCOMPARE(detalhes,
             (QStringList{
                 "012345678901010320240800000108000000000005000000002000000000000000000000000010000",
                 // 1:30 of overtime, 0:15 of it at night (declared once: 1:15 by day, 0:15 by
                 // night, and the night hours less that 0:15), against 2:00 of absence: 30
                 // minutes owed.
                 "01234567890104032024073000010600001501150500D00150200N000000000000000000020020030",
                 "01234567890109032024100000010100000001000500D000002000000000000000000000000010100",
                 "012345678901160320240700000204000000000005000000002000000000000000000000000010000",
                 "012345678901300320240600000308000000000005000000002000000000000000000000000010000",
                 "012345678902060320240000000100000000000005000000002000000000000000000000080020800",
             }));
    QCOMPARE(l.last(), QStringLiteral("0000000119"));
    QVERIFY2(m_alertas.last().endsWith(QStringLiteral(
                 "\nFuncionário(a) ANA em 23/03/2024: o horário \"LIVRE\" não tem entrada nem saída cadastradas.")),
             qPrintable(m_alertas.join(u'\n')));
}

// ---- AEJ from the day records ----

void TstArquivosLegais::aej()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras");
    exec("insert into repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) "
         "values (101, 7, 1, 1, '012345678901', '2024-03-04', '08:00', 'B'), (102, 7, 1, 2, '012345678901', '2024-03-04', '12:00', 'B'), "
         "(103, 7, 1, 3, '012345678901', '2024-03-04', '13:00', 'B'), (104, 8, 1, 4, '012345678901', '2024-03-04', '17:00', 'B'), "
         "(105, 7, 1, 5, '012345678901', '2024-03-05', '08:00', 'B'), (106, 7, 1, 6, '012345678901', '2024-03-05', '08:01', 'D'), "
         "(107, null, 1, null, '012345678901', '2024-03-05', '12:00', 'I'), "
         "(108, 7, 2, 7, '12345678902', '2024-03-05', '08:00', 'B')");
    exec("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) values (2, 106, 'D'), (1, 107, 'I')");
    // ANA: Monday 4th B B B B; Tuesday 5th B D I with absence 01:30 and rest 07:20; Wednesday
    // 6th on vacation with punches; Thursday 7th excused. BETO: Tuesday 5th.
    exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, ponto3, ponto4, tipo1, tipo2, "
         "tipo3, tipo4, codponto1, codponto2, codponto3, codponto4, faltas, dsr, ferias, abonar) values "
         "(1, '2024-03-04', 'seg', '08:00', '12:00', '13:00', '17:00', 'B', 'B', 'B', 'B', 101, 102, 103, 104, null, null, false, false), "
         "(1, '2024-03-05', 'ter', '08:00', '08:01', '12:00', null, 'B', 'D', 'I', null, 105, 106, 107, null, '01:30', '07:20', false, false), "
         "(1, '2024-03-06', 'qua', '08:00', '12:00', null, null, 'B', 'B', null, null, 101, 102, null, null, '08:00', null, true, false), "
         "(1, '2024-03-07', 'qui', null, null, null, null, null, null, null, null, null, null, null, null, null, null, false, true), "
         "(2, '2024-03-05', 'ter', '08:00', null, null, null, 'B', null, null, null, 108, null, null, null, null, null, false, false)");
    // The time sheet's days: the absence it leaves on Tuesday, the hours it excused on Thursday
    // (its running total).
    exec("delete from reprelapuracaoponto");
    exec("insert into reprelapuracaoponto (codrepfuncionario, data, fa, horasabonadas) values "
         "(1, '2024-03-04', '00:00', '00:00'), (1, '2024-03-05', '01:30', '00:00'), (1, '2024-03-07', '00:00', '08:00'), "
         "(1, '2024-03-08', '00:00', '08:00')");
    // A movement counts where the parameter set in force keeps a bank; ANA's does from the 8th,
    // where a movement of the 7th, without a bank, only informs.
    exec("insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras) "
         "values (90, 'BANCO', true)");
    exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, datainicio) "
         "values (1, 5, 90, '2024-03-08')");
    struct Restaurar
    {
        TstArquivosLegais *t;
        ~Restaurar()
        {
            t->exec("delete from repfuncionariohorariovigencia where codrepparametros = 90; "
                    "delete from repparametros where codrepparametros = 90; delete from reprelapuracaoponto");
        }
    } restaurar{this};
    exec("insert into repbancodehoras (codrepfuncionario, data, saldohora, operacao, motivo) values "
         "(1, '2024-03-08', '-02:15', '-', 'SAIDA'), (1, '2024-03-07', '01:00', '+', 'EXTRA')");

    TmREP_AEJ g;
    g.EscolherArquivo = [this](const QDate &, const QDate &) { return m_home.filePath(QStringLiteral("saida/aej.txt")); };
    g.Gerar(D(1), D(31), {1, 2, 5});
    const QString arquivo = m_home.filePath(QStringLiteral("saida/aej.txt"));
    QCOMPARE(g.ArquivoGerado(), arquivo);
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, arquivo);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    const QStringList l = Linhas(arquivo);
    QStringList r02, r03, r04, r05, r07, outros;
    for (const QString &x : l) {
        const QString t = x.left(2);
        (t == "02" ? r02 : t == "03" ? r03 : t == "04" ? r04 : t == "05" ? r05 : t == "07" ? r07 : outros) << x;
    }
    QCOMPARE(l.at(0).mid(2, 16), QStringLiteral("1123456780001950"));
    // One record 02 per clock; the 671 clock has no number; the typed-in punch names none.
    QCOMPARE(r02, (QStringList{"0200000000710000400365000678 9", "02000000008300000000000000000"}).replaceInStrings(" ", ""));
    QCOMPARE(r03.size(), 3);
    QCOMPARE(r03.at(0).mid(2, 20), QStringLiteral("00000000112345678909"));
    QCOMPARE(r03.at(2).mid(2, 9), QStringLiteral("000000005")); // ELZA: no position, no department
    // Schedule 5 on Monday and Tuesday: BETO shares ANA's Tuesday.
    QCOMPARE(r04.size(), 2);
    QCOMPARE(r04.at(0), QStringLiteral("045_seg                         480         080012001300") + QStringLiteral("1700"));
    // Marks: kind, sequence, source, schedule, reason.
    QStringList marcas;
    for (const QString &x : r05)
        marcas << x.mid(2, 9).trimmed() + u'|' + x.mid(11, 24) + u'|' + x.mid(35, 9).trimmed() + u'|' + x.mid(44, 5) + u'|'
                      + x.mid(49, 30).trimmed() + u'|' + x.mid(79).trimmed();
    QCOMPARE(marcas.size(), 8);
    QVERIFY(marcas.at(0).startsWith(QStringLiteral("1|2024-03-04T08:00:00")));
    QCOMPARE(marcas.at(0).section(u'|', 2), QStringLiteral("7|E001O|5_seg|"));
    QCOMPARE(marcas.at(1).section(u'|', 2), QStringLiteral("7|S001O||"));
    QCOMPARE(marcas.at(2).section(u'|', 2), QStringLiteral("7|E002O||"));
    QCOMPARE(marcas.at(3).section(u'|', 2), QStringLiteral("8|S002O||"));
    QCOMPARE(marcas.at(4).section(u'|', 2), QStringLiteral("7|E001O|5_ter|"));
    QCOMPARE(marcas.at(5).section(u'|', 2), QStringLiteral("7|D001O||PONTO DUPLICADO"));
    QCOMPARE(marcas.at(6).section(u'|', 2), QStringLiteral("|S001I||ESQUECEU DE MARCAR"));
    QCOMPARE(marcas.at(7).section(u'|', 0, 0), QStringLiteral("2"));
    // Absence 90, rest 440, the excused Thursday's 480, the bank's debit of 135 (not the credit
    // of a day without a bank).
    QStringList ausencias;
    for (const QString &x : r07)
        ausencias << x.mid(2).simplified();
    QCOMPARE(ausencias, (QStringList{"1 22024-03-0590", "1 12024-03-05440", "1 42024-03-07480", "1 32024-03-08135 2"}));
    QVERIFY(m_alertas.last().startsWith(QStringLiteral("Arquivo AEJ Salvo em \r\n\r\n")));
}

// ---- Payroll export ----

void TstArquivosLegais::exportacao()
{
    TREP_AFDT g(m_banco.db());
    g.IniciarExpMod1();
    g.GerarExpMod1("08:00", "00:00", "07:45", "16:00", "03:00", "02:00", 1, 345);
    // BETO's registration does not fit: he is left out, named, and the others stay.
    QVERIFY_THROWS_EXCEPTION(ErroPrx, g.GerarExpMod1("00:00", "00:00", "00:00", "00:00", "00:00", "00:00", 2, 456789));
    try {
        g.GerarExpMod1("00:00", "00:00", "00:00", "00:00", "00:00", "00:00", 2, 456789);
    } catch (const ErroPrx &e) {
        QVERIFY(e.mensagem().contains(QStringLiteral("BETO")));
    }
    g.GerarExpMod1("00:30", "00:00", "00:00", "00:00", "00:00", "00:00", 4, 45);
    g.GravarExpMod1(D(1), D(31));
    const QString arquivo = g.UltimoArquivo();
    QVERIFY(arquivo.endsWith(QStringLiteral("/EXP_Prosoft/EXP_Prosoft_01032024_31032024_%1.txt").arg(TextoData(QDate::currentDate()))));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ExpProsoft, arquivo);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QCOMPARE(Linhas(arquivo), (QStringList{"004200345010000000000745", "004200345723000000000800", "004200345178000000000000",
                                           "004200345179000000000000", "004200345607000000000300", "004200345613000000000200",
                                           "000700045010000000000000", "000700045723000000000030", "000700045178000000000000",
                                           "000700045179000000000000", "000700045607000000000000", "000700045613000000000000"}));
    QVERIFY(m_alertas.last().startsWith(QStringLiteral("Arquivo de Exportação Prosoft Gerado no Destino: ")));
}

// The whole path of the three kinds that run the time sheet first, on punches.
// A night shift (22:00-02:00 and 03:00-06:00, boundary 12:00, Monday to Friday) worked on
// Friday 8th: its exit punches on Saturday, a day off, are Friday's alone, through the day
// records, the time sheet, the ACJEF and the AEJ.
void TstArquivosLegais::noiteAntesDaFolga()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    horarioDeSemana(10, "NOITE", {"22:00", "02:00", "03:00", "06:00"}, "07:51", "06:51", "12:00");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrepcargo, codrepdepartamento, "
         "codrephorario, dataadmissao) values (17, 'GIL', '78', '12345678907', 1, 1, 10, '2020-01-01')");
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         "(7, 17, 31, '012345678907', '2024-03-08', '22:00', 'B'), (7, 17, 32, '012345678907', '2024-03-09', '02:00', 'B'), "
         "(7, 17, 33, '012345678907', '2024-03-09', '03:00', 'B'), (7, 17, 34, '012345678907', '2024-03-09', '06:00', 'B')");

    TRegistrosPonto registros(m_banco.db());
    registros.RecalcularFuncionarios({17}, D(1), D(14));
    const auto doDia = [this](const char *colunas, const char *tabela, int dia) { return this->doDia(17, colunas, tabela, dia); };
    const char *pontos = "' ', ponto1, ponto2, ponto3, ponto4, ponto5";
    QCOMPARE(doDia(pontos, "repgerenciamentodeponto", 8), QStringLiteral("22:00 02:00 03:00 06:00"));
    QCOMPARE(doDia(pontos, "repgerenciamentodeponto", 9), QString());

    TREP_AFDT g(m_banco.db());
    g.GerarACJEF(D(4), D(10));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    // The time sheet: Friday worked as scheduled, Saturday nothing.
    const char *valores = "'/', ht, hn, ex, fa";
    QCOMPARE(doDia(valores, "reprelapuracaoponto", 8), QStringLiteral("01:00/06:51/00:00/00:00"));
    QCOMPARE(doDia(valores, "reprelapuracaoponto", 9), QStringLiteral("00:00/00:00/00:00/00:00"));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // His absent Monday to Thursday and the worked Friday; no Saturday.
    QStringList dias;
    for (const QString &l : Linhas(g.UltimoArquivo()).filter(QRegularExpression("^\\d{9}3012345678907")))
        dias << l.mid(22, 8);
    QCOMPARE(dias, (QStringList{"04032024", "05032024", "06032024", "07032024", "08032024"}));

    g.EscolherArquivoAEJ = {};
    g.GerarAEJ(D(4), D(10));
    QCOMPARE(MarcasAEJ(g.UltimoArquivo(), 17), (QStringList{"2024-03-08T22:00:00E001", "2024-03-09T02:00:00S001", "2024-03-09T03:00:00E002",
                                  "2024-03-09T06:00:00S002"}));

    exec("delete from repafdregistro3 where codrepfuncionario = 17; delete from repgerenciamentodeponto; "
         "delete from reprelapuracaoponto; delete from repfuncionario where codrepfuncionario = 17; "
         "delete from rephorario where codrephorario = 10");
}

// Overtime from 18:00 on Tuesday 5th to 00:04 on Wednesday (usual boundary), then an ordinary
// Wednesday and Thursday: the 00:04 exit closes Tuesday's pair and is not Wednesday's first
// entry, in the day records, the time sheet, the ACJEF and the AEJ.
void TstArquivosLegais::saidaAsZeroEQuatro()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrepcargo, codrepdepartamento, "
         "codrephorario, dataadmissao) values (18, 'HIL', '79', '12345678908', 1, 1, 5, '2020-01-01')");
    QStringList pontos;
    int nsr = 40;
    for (const char *p : {"05 18:00", "06 00:04", "06 08:00", "06 12:00", "06 13:00", "06 17:00", "07 08:00", "07 12:00",
                          "07 13:00", "07 17:00"})
        pontos << QStringLiteral("(7, 18, %1, '012345678908', '2024-03-%2', '%3', 'B')")
                      .arg(++nsr)
                      .arg(QString::fromLatin1(p).left(2), QString::fromLatin1(p).mid(3));
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         + pontos.join(u','));

    TRegistrosPonto registros(m_banco.db());
    registros.RecalcularFuncionarios({18}, D(4), D(10));
    const auto doDia = [this](const char *colunas, const char *tabela, int dia) { return this->doDia(18, colunas, tabela, dia); };
    const char *pontosDia = "' ', ponto1, ponto2, ponto3, ponto4, ponto5";
    QCOMPARE(doDia(pontosDia, "repgerenciamentodeponto", 5), QStringLiteral("18:00 00:04"));
    QCOMPARE(doDia(pontosDia, "repgerenciamentodeponto", 6), QStringLiteral("08:00 12:00 13:00 17:00"));

    TREP_AFDT g(m_banco.db());
    g.GerarACJEF(D(4), D(10));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    // The time sheet: Wednesday an ordinary day, no night and no overtime.
    const char *valores = "'/', ponto1, ht, hn, ex, en, fa";
    QCOMPARE(doDia(valores, "reprelapuracaoponto", 6), QStringLiteral("08:00/08:00/00:00/00:00/00:00/00:00"));
    QCOMPARE(doDia(valores, "reprelapuracaoponto", 7), QStringLiteral("08:00/08:00/00:00/00:00/00:00/00:00"));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // Wednesday's detail is Thursday's but for the date: first entry 08:00, the same hours.
    QHash<QString, QString> detalhe;
    for (const QString &l : Linhas(g.UltimoArquivo()).filter(QRegularExpression("^\\d{9}3012345678908")))
        detalhe.insert(l.mid(22, 8), l.mid(30));
    QCOMPARE(detalhe.value("06032024").left(4), QStringLiteral("0800"));
    QCOMPARE(detalhe.value("06032024"), detalhe.value("07032024"));
    QCOMPARE(detalhe.value("05032024").left(4), QStringLiteral("1800"));

    g.EscolherArquivoAEJ = {};
    g.GerarAEJ(D(4), D(10));
    QCOMPARE(MarcasAEJ(g.UltimoArquivo(), 18).mid(0, 6), (QStringList{"2024-03-05T18:00:00E001", "2024-03-06T00:04:00S001", "2024-03-06T08:00:00E001",
                                            "2024-03-06T12:00:00S001", "2024-03-06T13:00:00E002", "2024-03-06T17:00:00S002"}));

    exec("delete from repafdregistro3 where codrepfuncionario = 18; delete from repgerenciamentodeponto; "
         "delete from reprelapuracaoponto; delete from repfuncionario where codrepfuncionario = 18");
}

// An hour late on an evening schedule (14:00-18:00 19:00-23:00: 07:00 by day, 01:09 at night)
// and an hour more at its end, to 00:00: the sheet gives 06:00 by day and 02:17 at night, the
// time worked, and 00:08 of night overtime; the hour that moved into the night counts once. The
// office's hour late made up by day (09:00-18:00) keeps its 08:00. The ACJEF declares each worked
// minute once: its night hours are those that are not overtime (02:09), as its day hours are, and
// the night overtime goes to the "N" overtime alone; an office day to 23:00 is 08:00 by day, 05:00
// of day overtime and 01:09 of night overtime, no night hours besides.
void TstArquivosLegais::atrasoFeitoANoite()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    horarioDeSemana(12, "TARDE", {"14:00", "18:00", "19:00", "23:00"}, "08:09", "01:09", "23:59");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrepcargo, codrepdepartamento, "
         "codrephorario, dataadmissao) values (26, 'JAIR', '86', '12345678926', 1, 1, 12, '2020-01-01'), "
         "(27, 'KATIA', '87', '12345678927', 1, 1, 5, '2020-01-01'), (28, 'LEO', '88', '12345678928', 1, 1, 5, "
         "'2020-01-01')");
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         "(7, 26, 61, '012345678926', '2024-03-05', '15:00', 'B'), (7, 26, 62, '012345678926', '2024-03-05', '18:00', 'B'), "
         "(7, 26, 63, '012345678926', '2024-03-05', '19:00', 'B'), (7, 26, 64, '012345678926', '2024-03-06', '00:00', 'B'), "
         "(7, 27, 65, '012345678927', '2024-03-05', '09:00', 'B'), (7, 27, 66, '012345678927', '2024-03-05', '12:00', 'B'), "
         "(7, 27, 67, '012345678927', '2024-03-05', '13:00', 'B'), (7, 27, 68, '012345678927', '2024-03-05', '18:00', 'B'), "
         "(7, 28, 69, '012345678928', '2024-03-05', '08:00', 'B'), (7, 28, 70, '012345678928', '2024-03-05', '12:00', 'B'), "
         "(7, 28, 71, '012345678928', '2024-03-05', '13:00', 'B'), (7, 28, 72, '012345678928', '2024-03-05', '23:00', 'B')");

    TREP_AFDT g(m_banco.db());
    g.GerarACJEF(D(4), D(8));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    const char *valores = "'/', ponto4, ht, hn, ex, en, fa";
    QCOMPARE(doDia(26, valores, "reprelapuracaoponto", 5), QStringLiteral("00:00/06:00/02:17/00:08/00:08/00:00"));
    QCOMPARE(doDia(27, valores, "reprelapuracaoponto", 5), QStringLiteral("18:00/08:00/00:00/00:00/00:00/00:00"));
    QCOMPARE(doDia(28, valores, "reprelapuracaoponto", 5), QStringLiteral("23:00/08:00/01:09/06:09/01:09/00:00"));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // Tuesday's detail: day hours, night hours, the first overtime and its modality, the second
    // and its modality.
    const auto horas = [&](const char *pis) {
        for (const QString &l : Linhas(g.UltimoArquivo()).filter(QRegularExpression(QStringLiteral("^\\d{9}3%1").arg(QLatin1String(pis)))))
            if (l.mid(22, 8) == u"05032024")
                return QStringList{l.mid(38, 4), l.mid(42, 4), l.mid(46, 4), l.mid(54, 1), l.mid(55, 4), l.mid(63, 1)}.join(u' ');
        return QString();
    };
    QCOMPARE(horas("012345678926"), QStringLiteral("0600 0209 0000 0 0008 N"));
    QCOMPARE(horas("012345678927"), QStringLiteral("0800 0000 0000 0 0000 0"));
    QCOMPARE(horas("012345678928"), QStringLiteral("0800 0000 0500 D 0109 N"));

    exec("delete from repafdregistro3 where codrepfuncionario in (26, 27, 28); delete from repgerenciamentodeponto; "
         "delete from reprelapuracaoponto; delete from repfuncionario where codrepfuncionario in (26, 27, 28); "
         "delete from rephorario where codrephorario = 12");
}

// Night hours on every kind of day, as the sheet counts them, the ACJEF declares them (day and
// night hours that are not overtime, the overtime by day "D" and by night "N", the absence: each
// worked minute once, at night under "N") and the payroll export pays them (event 010 the night
// premium, due on every night hour, overtime and days off included; 723 the absence, 607 the
// overtime, 613 the holiday's overtime); the AEJ's absences and bank movements of the day and
// the hour-bank statement beside them. 20:00-02:00 is 02:00 by day and 04:34 at night. A
// justified absence takes no more than the day lacks: "Folga banco" ("Descontar do Banco de
// Horas", 04:00) on a day worked 13:00-23:00 is the day without it; "Abonar dia todo" on an
// evening 19:00-23:00 excuses 03:51, what the night's 01:09 leaves of the day's 08:00.
void TstArquivosLegais::horasNoturnasUmaVez_data()
{
    QTest::addColumn<int>("horario");
    QTest::addColumn<bool>("horista");
    QTest::addColumn<QString>("preparo"); // SQL run first
    QTest::addColumn<QString>("falta");   // "Descontar hh:mm", "Abonar dia todo" or none, on the day
    QTest::addColumn<int>("dia");
    QTest::addColumn<QStringList>("marcas"); // "d hh:mm"
    QTest::addColumn<QString>("folha");      // ht/hn/ex/en/fa of the day
    QTest::addColumn<QString>("acjef");      // fields 7, 8, 9, 11, 12, 14 and 21
    QTest::addColumn<QString>("exportacao"); // the day's minutes of the events 010, 723, 607 and 613
    QTest::addColumn<QStringList>("aej");    // the day's records 07: kind, minutes, the bank's sign
    QTest::addColumn<QString>("banco");      // the hour-bank statement's sum of the day
    const QStringList noite{"5 20:00", "6 02:00"};
    const QStringList sabado{"9 20:00", "10 02:00"};
    // A parameter set whose bank takes the overtime beyond 01:00.
    const QString banco = "insert into repparametros (codrepparametros, descricao, bancohoras_utilizabancodehoras, "
                          "bancohoras_jogarnobancodehorasapos, bancohoras_descontarapartir, bancohoras_tipooperacaoextra, "
                          "folgatrabalhadacomobh) values (91, 'BANCO', true, '01:00', '00:00', 'E', true); "
                          "update repfuncionario set codrepparametros = 91 where codrepfuncionario = 29";
    QTest::newRow("escritório até as 23:00")
        << 5 << false << QString() << QString() << 5 << QStringList{"5 08:00", "5 12:00", "5 13:00", "5 23:00"}
        << "08:00/01:09/06:09/01:09/00:00" << "0800 0000 0500 D 0109 N 0000" << "69 0 369 0" << QStringList() << "00:00";
    QTest::newRow("sábado de folga à noite") << 5 << false << QString() << QString() << 9 << sabado
                                             << "00:00/04:34/06:34/04:34/00:00" << "0000 0000 0200 D 0434 N 0000"
                                             << "274 0 394 0" << QStringList() << "00:00";
    QTest::newRow("feriado trabalhado à noite")
        << 5 << false << "insert into repferiado (dia, mes, ano, descricao) values (5, 3, 2024, 'CARNAVAL')" << QString()
        << 5 << noite << "00:00/00:00/06:34/04:34/00:00" << "0000 0000 0200 D 0434 N 0000" << "274 0 0 394"
        << QStringList() << "00:00";
    QTest::newRow("folga da escala à noite")
        << 5 << false
        << "insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) values (29, null, '2024-03-05', true)"
        << QString() << 5 << noite << "00:00/00:00/06:34/04:34/00:00" << "0000 0000 0200 D 0434 N 0000" << "274 0 394 0"
        << QStringList() << "00:00";
    QTest::newRow("folga para o banco à noite")
        << 5 << false << banco << QString() << 9 << sabado << "00:00/00:00/06:34/04:34/00:00"
        << "0000 0000 0200 D 0434 N 0000" << "274 0 394 0" << QStringList() << "00:00";
    // The holiday's load (01:00) kept on a day off: it takes an hour of the night, the rest is
    // overtime.
    QTest::newRow("carga do feriado mantida à noite")
        << 5 << false
        << "insert into repparametros (codrepparametros, descricao, folgatrabalhadacomobh, "
           "feriado_usarcargahorariasemfalta) values (91, 'CARGA', true, true); "
           "update repfuncionario set codrepparametros = 91 where codrepfuncionario = 29; "
           "update rephorario set feriadochcan = '01:00' where codrephorario = 5"
        << QString() << 9 << sabado << "00:00/01:00/05:34/00:00/00:00" << "0000 0100 0534 D 0000 0 0000"
        << "274 0 334 0" << QStringList() << "00:00";
    // 22:00-02:00 03:00-06:00 (01:00 by day, 06:51 at night) worked without the break.
    QTest::newRow("noturno sem intervalo") << 13 << false << QString() << QString() << 5
                                           << QStringList{"5 22:00", "6 06:00"} << "01:00/08:00/01:09/01:09/00:00"
                                           << "0100 0651 0000 0 0109 N 0000" << "480 0 69 0" << QStringList() << "00:00";
    QTest::newRow("noturno faltando") << 13 << false << QString() << QString() << 5 << QStringList{"5 22:00", "6 02:00"}
                                      << "00:00/04:34/00:00/00:00/03:17" << "0000 0434 0000 0 0000 0 0317" << "274 197 0 0"
                                      << QStringList{"2 197"} << "00:00";
    QTest::newRow("horista à noite") << 5 << true << QString() << QString() << 4 << QStringList{"4 22:00", "4 23:00"}
                                     << "00:00/01:09/00:00/00:00/00:00" << "0000 0109 0000 0 0000 0 0000" << "69 0 0 0"
                                     << QStringList() << "00:00";
    // 13:00-23:00 on Wednesday: 09:00 by day and 01:09 at night, 02:09 over the load.
    const QStringList tarde{"6 13:00", "6 23:00"};
    QTest::newRow("dia trabalhado além da carga") << 5 << false << banco << QString() << 6 << tarde
                                                  << "08:00/01:09/01:00/01:09/00:00" << "0800 0000 0000 0 0100 N 0000"
                                                  << "69 0 60 0" << QStringList{"3 69 1"} << "01:09";
    QTest::newRow("folga banco num dia trabalhado além da carga")
        << 5 << false << banco << "Descontar 04:00" << 6 << tarde << "08:00/01:09/01:00/01:09/00:00"
        << "0800 0000 0000 0 0100 N 0000" << "69 0 60 0" << QStringList{"3 69 1"} << "01:09";
    QTest::newRow("abonar dia todo trabalhado à noite")
        << 5 << false << QString() << "Abonar dia todo" << 6 << QStringList{"6 19:00", "6 23:00"}
        << "03:00/01:09/00:00/00:00/00:00" << "0300 0109 0000 0 0000 0 0000" << "69 0 0 0" << QStringList{"4 231"}
        << "00:00";
}

void TstArquivosLegais::horasNoturnasUmaVez()
{
    QFETCH(int, horario);
    QFETCH(bool, horista);
    QFETCH(QString, preparo);
    QFETCH(QString, falta);
    QFETCH(int, dia);
    QFETCH(QStringList, marcas);
    QFETCH(QString, folha);
    QFETCH(QString, acjef);
    QFETCH(QString, exportacao);
    QFETCH(QStringList, aej);
    QFETCH(QString, banco);
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    horarioDeSemana(13, "NOITE", {"22:00", "02:00", "03:00", "06:00"}, "07:51", "06:51", "12:00");
    exec(QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrepcargo, "
                        "codrepdepartamento, codrephorario, dataadmissao, horista) values (29, 'NEI', '89', "
                        "'12345678929', 1, 1, %1, '2020-01-01', %2); insert into vinculorepfuncionario (codrep, "
                        "codrepfuncionario) values (7, 29)")
             .arg(horario)
             .arg(horista ? "true" : "false"));
    for (const QString &m : marcas)
        exec(QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, "
                            "tipo) values (7, 29, nextval('repafdregistro3_codrepafdregistro3_seq'), '012345678929', "
                            "'%1', '%2', 'B')")
                 .arg(D(m.section(u' ', 0, 0).toInt()).toString(Qt::ISODate), m.section(u' ', 1)));
    const auto limpar = qScopeGuard([this] {
        exec("delete from repafdregistro3; delete from repgerenciamentodeponto; delete from reprelapuracaoponto; "
             "delete from repescalonamento; delete from repferiado where ano = 2024 and mes = 3 and dia = 5; "
             "delete from repbancodehoras; delete from repfaltajustificada where codrepfuncionario = 29; "
             "delete from vinculorepfuncionario where codrepfuncionario = 29; "
             "delete from repfuncionario where codrepfuncionario = 29; delete from rephorario where codrephorario = 13; "
             "delete from repparametros where codrepparametros = 91; "
             "update rephorario set feriadochcan = null where codrephorario = 5");
    });
    if (!preparo.isEmpty())
        exec(preparo);
    if (!falta.isEmpty()) {
        // The absence as its register saves it, with its movement in the bank.
        exec("insert into repjustificativas (codrepjustificativas, descricao) values (91, 'FOLGA BANCO') "
             "on conflict do nothing");
        TFaltaJustificada f;
        f.codrepfuncionario = 29;
        f.codrepjustificativas = 91;
        f.duracao = 1;
        f.periodoinicial = f.periodofinal = D(dia);
        f.descontarbancodehoras = falta.startsWith(u"Descontar");
        f.abonardiatodo = !f.descontarbancodehoras;
        f.horaabonar = f.descontarbancodehoras ? falta.section(u' ', 1) : QStringLiteral("00:00");
        QCOMPARE(RecusaSemBancoDeHoras(m_banco.db(), f), QString());
        f.codrepfaltajustificada =
            m_banco
                .scalar(QStringLiteral("insert into repfaltajustificada (codrepfuncionario, codrepjustificativas, duracao, "
                                       "periodoinicial, periodofinal, horaabonar, descontarbancodehoras, abonardiatodo) "
                                       "values (29, 91, 1, '%1', '%1', '%2', %3, %4) returning codrepfaltajustificada")
                            .arg(D(dia).toString(Qt::ISODate), f.horaabonar)
                            .arg(f.descontarbancodehoras ? "true" : "false", f.abonardiatodo ? "true" : "false"))
                .toInt();
        GravarMovimentosFalta(m_banco.db(), f, false);
    }

    // The day records first, as the program rebuilds them (the hourly worker's hours are theirs).
    QVERIFY(TRegistrosPonto(m_banco.db()).RecalcularPontos(29, D(4), D(10)));
    TREP_AFDT g(m_banco.db());
    g.GerarACJEF(D(4), D(10));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    QCOMPARE(doDia(29, "'/', ht, hn, ex, en, fa", "reprelapuracaoponto", dia), folha);
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList linhas;
    for (const QString &l : Linhas(g.UltimoArquivo()))
        if (l.mid(9, 1) == u'3' && l.mid(10, 12) == u"012345678929" && l.mid(22, 8) == D(dia).toString("ddMMyyyy"))
            linhas << QStringList{l.mid(38, 4), l.mid(42, 4), l.mid(46, 4), l.mid(54, 1), l.mid(55, 4), l.mid(63, 1), l.mid(82, 4)}
                          .join(u' ');
    QCOMPARE(linhas, QStringList{acjef});

    // The export and the statement of the day alone.
    g.ExpMod1(D(dia), D(dia));
    QStringList eventos;
    for (const char *e : {"010", "723", "607", "613"})
        for (const QString &l : Linhas(g.UltimoArquivo()))
            if (l.startsWith(QStringLiteral("004200089") + QLatin1String(e)))
                eventos << QString::number(l.mid(12, 10).toInt() * 60 + l.right(2).toInt());
    QCOMPARE(eventos.join(u' '), exportacao);

    g.EscolherArquivoAEJ = {};
    g.GerarAEJ(D(4), D(10));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    QStringList doDiaAEJ;
    for (const QString &r : AusenciasAEJ(g.UltimoArquivo(), 29))
        if (r.section(u' ', 1, 1) == D(dia).toString(Qt::ISODate))
            doDiaAEJ << QStringList{r.section(u' ', 0, 0), r.section(u' ', 2)}.join(u' ');
    QCOMPARE(doDiaAEJ, aej);

    TDMREP_Relatorios dm(m_banco.db());
    TOpcoesExtratoBH o;
    o.inicial = o.final = D(dia);
    QCOMPARE(SaldoExtratoBH(dm, o, 29).soma, banco);
}

void TstArquivosLegais::horarioEmVigor()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    QStringList cols{"codrephorario", "identificacao", "p1entrada", "p1saida", "p2entrada", "p2saida"};
    QStringList vals{"11", "'NOITE'", "'22:00'", "'02:00'", "'03:00'", "'06:00'"};
    for (const char *d : {"segunda", "terca", "quarta", "quinta", "sexta"}) {
        const QString dia = QString::fromLatin1(d);
        cols << dia << dia + "ent1" << dia + "sai1" << dia + "ent2" << dia + "sai2" << dia + "chcan";
        vals << "true" << "'22:00'" << "'02:00'" << "'03:00'" << "'06:00'" << "'07:00'";
    }
    exec(QStringLiteral("insert into rephorario (%1) values (%2)").arg(cols.join(u','), vals.join(u',')));
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao) "
         "values (19, 'GIL', '81', '12345678919', 5, '2024-01-01')");
    exec("delete from repfuncionariohorariovigencia where codrepfuncionario = 19");
    exec("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio, datafim) values "
         "(19, 11, '2024-01-01', '2024-03-07'), (19, 5, '2024-03-08', null)");
    const auto limpar = qScopeGuard([this] {
        exec("delete from reprelapuracaoponto; delete from repgerenciamentodeponto; "
             "delete from repfuncionario where codrepfuncionario = 19; delete from rephorario where codrephorario = 11");
    });
    // Monday 4th and Thursday 7th on nights, Friday 8th and Monday 11th at the office.
    exec("insert into reprelapuracaoponto (codrepfuncionario, data, ponto1, ht, hn, ex, en, fa) values "
         "(19, '2024-03-04', '22:00', '01:00', '06:00', '00:00', '00:00', '00:00'), "
         "(19, '2024-03-07', '22:00', '01:00', '06:00', '00:00', '00:00', '00:00'), "
         "(19, '2024-03-08', '08:00', '08:00', '00:00', '00:00', '00:00', '00:00'), "
         "(19, '2024-03-11', '08:00', '08:00', '00:00', '00:00', '00:00', '00:00')");
    TREP_AFDT g(m_banco.db());
    g.GravarACJEF(D(1), D(31), {19});
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QHash<QString, QString> codigos; // the code of each schedule's first entry
    QStringList dias;
    for (const QString &l : Linhas(g.UltimoArquivo())) {
        if (l.mid(9, 1) == u'2')
            codigos.insert(l.mid(14, 4), l.mid(10, 4));
        else if (l.mid(9, 1) == u'3')
            dias << l.mid(22, 4) + u' ' + l.mid(34, 4);
    }
    QCOMPARE(codigos.value("0800"), QStringLiteral("0001"));
    QVERIFY(codigos.contains("2200"));
    const QString noite = codigos.value("2200"), dia = codigos.value("0800");
    QCOMPARE(dias, (QStringList{"0403 " + noite, "0703 " + noite, "0803 " + dia, "1103 " + dia}));

    // The AEJ of his day records: each day's first entry names that day's schedule, and each
    // schedule and weekday has its record 04.
    exec("insert into repgerenciamentodeponto (codrepfuncionario, data, dia, ponto1, ponto2, tipo1, tipo2) values "
         "(19, '2024-03-04', 'seg', '22:00', '02:00', 'B', 'B'), (19, '2024-03-11', 'seg', '08:00', '12:00', 'B', 'B')");
    TmREP_AEJ aej;
    aej.EscolherArquivo = [this](const QDate &, const QDate &) { return m_home.filePath(QStringLiteral("saida/vigencia.txt")); };
    aej.Gerar(D(1), D(31), {19});
    erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, aej.ArquivoGerado());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList r04, horarios;
    for (const QString &l : Linhas(aej.ArquivoGerado())) {
        if (l.startsWith(QStringLiteral("04")))
            r04 << l.mid(2).simplified();
        else if (l.startsWith(QStringLiteral("05")) && !l.mid(49, 30).trimmed().isEmpty())
            horarios << l.mid(11, 10) + u' ' + l.mid(49, 30).trimmed();
    }
    QCOMPARE(horarios, (QStringList{"2024-03-04 11_seg", "2024-03-11 5_seg"}));
    QCOMPARE(r04, (QStringList{"11_seg 420 2200020003000600", "5_seg 480 0800120013001700"}));
}

// An hourly worker's night hours reach the payroll export like anyone's figures: IVO works
// 22:00 to 23:00 on Monday 4th, 60 clock minutes, 01:09 paid (an hour of 52:30).
void TstArquivosLegais::exportacaoHorista()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao, horista) "
         "values (20, 'IVO', '80', '12345678920', 5, '2020-01-01', true)");
    exec("insert into vinculorepfuncionario (codrep, codrepfuncionario) values (7, 20)");
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         "(7, 20, 61, '012345678920', '2024-03-04', '22:00', 'B'), (7, 20, 62, '012345678920', '2024-03-04', '23:00', 'B')");
    const auto limpar = qScopeGuard([this] {
        exec("delete from repafdregistro3; delete from repgerenciamentodeponto; delete from reprelapuracaoponto; "
             "delete from vinculorepfuncionario where codrepfuncionario = 20; "
             "delete from repfuncionario where codrepfuncionario = 20");
    });
    TRegistrosPonto registros(m_banco.db());
    QVERIFY(registros.RecalcularPontos(20, D(4), D(8)));

    TREP_AFDT g(m_banco.db());
    g.ExpMod1(D(4), D(8));
    const QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ExpProsoft, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QCOMPARE(doDia(20, "'/', ht, hn", "reprelapuracaoponto", 4), QStringLiteral("00:00/01:09"));
    QCOMPARE(Linhas(g.UltimoArquivo()).filter(QRegularExpression("^004200080")),
             (QStringList{"004200080010000000000109", "004200080723000000000000", "004200080178000000000000",
                          "004200080179000000000000", "004200080607000000000000", "004200080613000000000000"}));
    QVERIFY(m_alertas.last().startsWith(QStringLiteral("Arquivo de Exportação Prosoft Gerado no Destino: ")));
}

// A 671 AFD of 20/10/2024 imported by the program: JOAO and LIA are registered with PIS
// 000000000000 and a CPF of their own, MAX with a PIS; one punch carries a CPF of zeros. Each
// punch keeps its CPF; the AFDT pairs each person's punches under his own identifier (MAX's
// PIS, the others' CPF), the punch of nobody apart; the raw AFD writes what each punch was
// stored with; MAX's day (Monday 21st) holds his punch; the ACJEF names each employee by his
// identifier.
void TstArquivosLegais::afd671SemPIS()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, cpf, codrephorario, dataadmissao) values "
         "(21, 'JOAO', '91', '000000000000', '111.444.777-35', 5, '2020-01-01'), "
         "(22, 'LIA', '92', '00000000000', '529.982.247-25', 5, '2020-01-01'), "
         "(23, 'MAX', '93', '12067890141', '390.533.447-05', 5, '2020-01-01')");
    const auto limpar = qScopeGuard([this] {
        exec("delete from repafdregistro3; delete from repgerenciamentodeponto; delete from reprelapuracaoponto; "
             "delete from vinculorepfuncionario where codrepfuncionario in (21, 22, 23); "
             "delete from repfuncionario where codrepfuncionario in (21, 22, 23)");
    });
    const auto marcacao = [](int nsr, const char *hora, const char *cpf) {
        return M671(nsr, QStringLiteral("2024-10-20T%1:00-0300").arg(QLatin1String(hora)), QLatin1String(cpf));
    };
    const QString arquivo = m_home.filePath(QStringLiteral("afd671.txt"));
    GravarBytes(arquivo, (QStringList{Cab671(), marcacao(1, "08:00", "011144477735"),
                                      marcacao(2, "08:00", "052998224725"), marcacao(3, "08:00", "000000000000"),
                                      marcacao(4, "08:10", "039053344705"), marcacao(5, "12:00", "011144477735"),
                                      marcacao(6, "12:05", "052998224725"),
                                      M671(7, QStringLiteral("2024-10-21T08:00:00-0300"), QStringLiteral("039053344705"))}
                              .join(QStringLiteral("\r\n"))
                          + QStringLiteral("\r\n"))
                             .toLatin1());
    TImportadorAFD importador(m_banco.db());
    const TResultadoImportacaoAFD r = importador.Importar(8, arquivo, QStringLiteral("671"));
    QCOMPARE(r.Registros[3], 7);
    QCOMPARE(LinhasTeste(m_banco.db(), "select nsr, coalesce(codrepfuncionario, 0), pis from repafdregistro3 order by nsr"),
             (QStringList{"1|21|011144477735", "2|22|052998224725", "3|0|000000000000", "4|23|039053344705",
                          "5|21|011144477735", "6|22|052998224725", "7|23|039053344705"}));

    TREP_AFDT g(m_banco.db());
    g.GerarAFDT(QDate(2024, 10, 20), QDate(2024, 10, 20));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::AFDT, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList l = Linhas(g.UltimoArquivo());
    QStringList marcas;
    for (const QString &linha : l.mid(1, l.size() - 2))
        marcas << linha.mid(22, 12) + u' ' + linha.mid(18, 4) + u' ' + linha.mid(51, 3);
    QCOMPARE(marcas, (QStringList{"000000000000 0800 E01", "011144477735 0800 E01", "011144477735 1200 S01",
                                  "012067890141 0810 E01", "052998224725 0800 E01", "052998224725 1205 S01"}));

    g.GerarAFD(QDate(2024, 10, 20), QDate(2024, 10, 20));
    erros = VerificarLayoutArquivo(LayoutArquivo::AFDBruto, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    l = Linhas(g.UltimoArquivo());
    QStringList brutas;
    for (const QString &linha : l.mid(1, l.size() - 2))
        brutas << linha.left(9).right(1) + u' ' + linha.mid(22, 12);
    QCOMPARE(brutas, (QStringList{"3 000000000000", "1 011144477735", "5 011144477735", "4 039053344705",
                                  "2 052998224725", "6 052998224725"}));

    // MAX's Monday punch, stored with his CPF, is his by his code.
    TRegistrosPonto registros(m_banco.db());
    QVERIFY(registros.RecalcularPontos(23, QDate(2024, 10, 21), QDate(2024, 10, 21)));
    QCOMPARE(m_banco.scalar("select ponto1 from repgerenciamentodeponto where codrepfuncionario = 23").toString(),
             QStringLiteral("08:00"));

    exec("insert into reprelapuracaoponto (codrepfuncionario, data, ponto1, ht, hn, ex, en, fa) values "
         "(21, '2024-10-21', '08:00', '04:00', '00:00', '00:00', '00:00', '04:00'), "
         "(22, '2024-10-21', '08:00', '04:05', '00:00', '00:00', '00:00', '03:55'), "
         "(23, '2024-10-21', '08:10', '00:00', '00:00', '00:00', '00:00', '08:00')");
    g.GravarACJEF(QDate(2024, 10, 21), QDate(2024, 10, 21), {21, 22, 23});
    erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    QStringList pessoas;
    for (const QString &linha : Linhas(g.UltimoArquivo()).filter(QRegularExpression("^\\d{9}3")))
        pessoas << linha.mid(10, 12) + u' ' + linha.mid(30, 4);
    QCOMPARE(pessoas, (QStringList{"011144477735 0800", "052998224725 0800", "012067890141 0810"}));
}

// NINA and OTTO are registered with neither a PIS nor a CPF (OTTO's are zeros), PEDRO with a CPF
// only; each has a punch typed in, stored without identifier, and a day of the time sheet. No
// file names anyone under a number of no one: the AFDT, the raw AFD, the ACJEF and the AEJ are
// refused while NINA and OTTO are in them, each message naming both (not PEDRO), and nothing is
// written. With a CPF each, every file names everyone, PEDRO's typed punch by his CPF in the raw
// AFD too.
void TstArquivosLegais::semIdentificador()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, cpf, codrephorario, dataadmissao) values "
         "(31, 'NINA', '31', '', '', 5, '2020-01-01'), "
         "(32, 'OTTO', '32', '00000000000', '000.000.000-00', 5, '2020-01-01'), "
         "(33, 'PEDRO', '33', null, '111.444.777-35', 5, '2020-01-01')");
    const auto limpar = qScopeGuard([this] {
        exec("delete from repafdregistro3; delete from reprelapuracaoponto; "
             "delete from repfuncionario where codrepfuncionario in (31, 32, 33)");
    });
    exec("insert into repafdregistro3 (codrepfuncionario, pis, datamarcacao, horamarcacao, tipo) values "
         "(31, null, '2024-10-22', '08:00', 'I'), (32, null, '2024-10-22', '08:01', 'I'), "
         "(33, null, '2024-10-22', '08:02', 'I')");
    exec("insert into reprelapuracaoponto (codrepfuncionario, data, ponto1, ht, hn, ex, en, fa) values "
         "(31, '2024-10-22', '08:00', '00:00', '00:00', '00:00', '00:00', '08:00'), "
         "(32, '2024-10-22', '08:01', '00:00', '00:00', '00:00', '00:00', '08:00'), "
         "(33, '2024-10-22', '08:02', '00:00', '00:00', '00:00', '00:00', '08:00')");
    const QDate dia(2024, 10, 22);
    const QString hoje = TextoData(QDate::currentDate());
    const QStringList arquivos{m_home.filePath("AFDT/AFDT_22102024_22102024_" + hoje + ".txt"),
                               m_home.filePath("AFD/AFD_22102024_22102024.txt"),
                               m_home.filePath("ACJEF/ACJEF_22102024_22102024.TXT"),
                               m_home.filePath("AEJ/AEJ_22102024_22102024.txt")};
    for (const QString &a : arquivos)
        QFile::remove(a);
    TREP_AFDT g(m_banco.db());
    const auto gerar = [&](int i) {
        m_alertas.clear();
        switch (i) {
        case 0: g.GerarAFDT(dia, dia); return g.UltimoArquivo();
        case 1: g.GerarAFD(dia, dia); return g.UltimoArquivo();
        case 2: g.GravarACJEF(dia, dia, {31, 32, 33}); return g.UltimoArquivo();
        default: {
            TmREP_AEJ aej;
            aej.Gerar(dia, dia, {31, 32, 33});
            return aej.ArquivoGerado();
        }
        }
    };
    const QStringList nomes{"AFDT", "AFD", "ACJEF", "AEJ"};
    for (int i = 0; i < arquivos.size(); ++i) {
        QVERIFY2(gerar(i).isEmpty(), qPrintable(nomes.at(i)));
        QCOMPARE(m_alertas, QStringList{QStringLiteral("O arquivo %1 não foi gerado: os funcionários abaixo não têm PIS nem "
                                                       "CPF no cadastro, e o arquivo não pode identificá-los. Informe o PIS "
                                                       "ou o CPF no cadastro de cada um e gere o arquivo novamente.\n\n"
                                                       "Cód. 31 - NINA\nCód. 32 - OTTO")
                                            .arg(nomes.at(i))});
        QVERIFY2(!QFile::exists(arquivos.at(i)), qPrintable(arquivos.at(i)));
    }
    // One left: said of him alone.
    exec("update repfuncionario set cpf = '529.982.247-25' where codrepfuncionario = 31");
    QVERIFY(gerar(2).isEmpty());
    QCOMPARE(m_alertas.value(0).section(u'\n', -1), QStringLiteral("Cód. 32 - OTTO"));
    QVERIFY(m_alertas.value(0).contains(QStringLiteral("o funcionário abaixo não tem PIS nem CPF")));

    exec("update repfuncionario set cpf = '390.533.447-05' where codrepfuncionario = 32");
    for (int i = 0; i < arquivos.size(); ++i) {
        QCOMPARE(QFileInfo(gerar(i)).fileName(), QFileInfo(arquivos.at(i)).fileName());
        QVERIFY2(QFile::exists(arquivos.at(i)), qPrintable(arquivos.at(i)));
    }
    QStringList l = Linhas(arquivos.at(0));
    QStringList afdt;
    for (const QString &linha : l.mid(1, l.size() - 2))
        afdt << linha.mid(22, 12);
    QCOMPARE(afdt, (QStringList{"011144477735", "039053344705", "052998224725"}));
    l = Linhas(arquivos.at(1));
    QStringList afd;
    for (const QString &linha : l.mid(1, l.size() - 2))
        afd << linha.mid(22, 12);
    QCOMPARE(afd, (QStringList{"011144477735", "039053344705", "052998224725"}));
    QStringList acjef;
    for (const QString &linha : Linhas(arquivos.at(2)).filter(QRegularExpression("^\\d{9}3")))
        acjef << linha.mid(10, 12);
    QCOMPARE(acjef, (QStringList{"052998224725", "039053344705", "011144477735"}));
    QStringList aej;
    for (const QString &linha : Linhas(arquivos.at(3)).filter(QRegularExpression("^03")))
        aej << linha.mid(11, 11);
    QCOMPARE(aej, (QStringList{"52998224725", "39053344705", "11144477735"}));
}

void TstArquivosLegais::geracaoComApuracao()
{
    exec("delete from repmotivoponto; delete from repafdregistro3; delete from repgerenciamentodeponto; "
         "delete from repbancodehoras; delete from reprelapuracaoponto; delete from repescalonamento");
    exec("insert into repafdregistro3 (codrep, codrepfuncionario, nsr, pis, datamarcacao, horamarcacao, tipo) values "
         "(7, 1, 1, '012345678901', '2024-03-04', '08:00', 'B'), (7, 1, 2, '012345678901', '2024-03-04', '12:00', 'B'), "
         "(7, 1, 3, '012345678901', '2024-03-04', '13:00', 'B'), (7, 1, 4, '012345678901', '2024-03-04', '18:00', 'B')");
    TREP_AFDT g(m_banco.db());
    g.GerarACJEF(D(4), D(8));
    QVERIFY2(!g.UltimoArquivo().isEmpty(), qPrintable(m_alertas.join(u'\n')));
    QStringList erros = VerificarLayoutArquivo(LayoutArquivo::ACJEF, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // ANA's five days and DIRCEU's, dismissed on the 15th; not CAIO, gone in February.
    const QStringList acjef = Linhas(g.UltimoArquivo());
    QCOMPARE(acjef.filter(QRegularExpression("^\\d{9}3012345678901")).size(), 5);
    QCOMPARE(acjef.filter(QRegularExpression("^\\d{9}3012345678904")).size(), 5);
    QCOMPARE(acjef.filter(QRegularExpression("^\\d{9}3012345678903")).size(), 0);
    QCOMPARE(acjef.at(3).mid(10, 50), QStringLiteral("01234567890104032024080000010800000001000500D00000"));

    g.ExpMod1(D(4), D(8));
    erros = VerificarLayoutArquivo(LayoutArquivo::ExpProsoft, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    // BETO's registration has six digits, FABIO's a letter: each is named and left out, the
    // others' lines stay.
    QCOMPARE(m_alertas.filter(QStringLiteral("BETO")).size(), 1);
    QCOMPARE(m_alertas.filter(QStringLiteral("FABIO")).size(), 1);
    QVERIFY(m_alertas.filter(QStringLiteral("FABIO")).first().startsWith(
        QStringLiteral("Erro: Verifique a Matrícula dos Funcionários e Tente Novamente! ")));
    const QStringList exp = Linhas(g.UltimoArquivo());
    QCOMPARE(exp.filter(QRegularExpression("^004200345")).size(), 6);
    QCOMPARE(exp.size(), 18); // ANA, DIRCEU and ELZA

    g.EscolherArquivoAEJ = {};
    g.GerarAEJ(D(4), D(8));
    QVERIFY(g.UltimoArquivo().endsWith(QStringLiteral("/AEJ/AEJ_04032024_08032024.txt")));
    erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, g.UltimoArquivo());
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
}

// A second workstation's run holds the time sheet: no file, the run's message.
void TstArquivosLegais::duasApuracoesAoMesmoTempo()
{
    const QSqlDatabase outra = m_banco.banco().abrirOutraConexao(QStringLiteral("outra"));
    {
        TravaSessao trava(outra, ChaveTrava::Apuracao);
        QVERIFY(trava.obtida());
        TREP_AFDT g(m_banco.db());
        g.GerarACJEF(D(4), D(8));
        QVERIFY(g.UltimoArquivo().isEmpty());
        g.ExpMod1(D(4), D(8));
        QVERIFY(g.UltimoArquivo().isEmpty());
        QCOMPARE(m_alertas.filter(QStringLiteral("apuração de pontos em andamento")).size(), 2);
    }
}

void TstArquivosLegais::periodoInvalido()
{
    TREP_AFDT g(m_banco.db());
    QVERIFY_THROWS_EXCEPTION(ErroPrx, g.GerarAFDT(D(10), D(1)));
    QVERIFY_THROWS_EXCEPTION(ErroPrx, g.GerarAFD(QDate(), D(1)));
}

// ---- The checker itself finds what it is there for ----

void TstArquivosLegais::verificadorApontaDefeitos_data()
{
    const QByteArray cab = "0000000011112345678000195123456789012" + QByteArray("EMPRESA").leftJustified(150, ' ')
                           + "01032024310320241503202409301";
    const QByteArray det = "000000002204032024080001234567890100004003650006789E01O" + QByteArray(100, ' ');
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QString>("erro");
    QTest::newRow("certo") << cab.left(215) + "\r\n" + det + "\r\n0000000039\r\n" << "";
    QTest::newRow("largura") << cab.left(215) + "\r\n" + det + " \r\n0000000039\r\n" << "largura 156";
    QTest::newRow("numeração") << cab.left(215) + "\r\n" + det + "\r\n0000000049\r\n" << "fora da sequência";
    QTest::newRow("LF só") << cab.left(215) + "\r\n" + det + "\n0000000039\r\n" << "CR ou LF";
    QTest::newRow("UTF-8") << cab.left(37) + "P\xC3\x83O" + cab.mid(41, 174) + "\r\n" + det + "\r\n0000000039\r\n" << "UTF-8";
    QTest::newRow("marca") << cab.left(215) + "\r\n" + QByteArray(det).replace("E01O", "X01O") + "\r\n0000000039\r\n"
                           << "tipo de marcação";
    QTest::newRow("data") << cab.left(215) + "\r\n" + QByteArray(det).replace("04032024", "32032024") + "\r\n0000000039\r\n"
                          << "data";
}

void TstArquivosLegais::verificadorApontaDefeitos()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(QString, erro);
    const QStringList erros = VerificarLayout(LayoutArquivo::AFDT, arquivo);
    if (erro.isEmpty())
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
    else
        QVERIFY2(erros.join(u'\n').contains(erro), qPrintable(erros.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstArquivosLegais)
#include "tst_arquivoslegais.moc"
