/*
 * Tests the summary time-sheet mirror (espelho resumido) from its data up to the printed page.
 * initTestCase fills the test database with employees, schedules, parameter sets and day records,
 * and stores their codes in members that every later slot reads. Most slots read the model with
 * LerFuncionariosEspelhoResumido and LerEspelhoResumido, lay it out with PrepararEspelhoResumido
 * and inspect the named items of the resulting rel::Documento. The window slots go through the
 * punch screen instead and capture the document through espelho::DefinirExibicaoRelatorio. Slots
 * that change data either wrap it in a transaction that they roll back, or restore the settings
 * they changed.
 */
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "core/relatorio/renderizador.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/janela/escolherfuncionario.h"
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

// The summary mirror: the page model of two employees over day records made to show each rule,
// then the print from the punch window (the employee choice, "Cancelar", the PDF).
class TstEspelhoResumido : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Each test database and fixture lives for the whole run, so a row one slot inserts without a
    // rollback is seen by every slot that runs after it.
    BancoProgramaTeste m_banco;
    PontoFixture f;
    // Codes filled by initTestCase; they stay zero when PrepararCadastrosPonto returns zero.
    int m_comercial = 0, m_horista = 0, m_semJustificativa = 0;
    int m_bia = 0, m_ana = 0;
    // The week under test runs from Monday 2 March 2026 to Sunday 8 March 2026. It is the period
    // of ler() and of the punch window.
    const QDate m_seg{2026, 3, 2}, m_dom{2026, 3, 8};

    // A day record: punches "hh:mm/T" in slot order.
    void dia(int func, const QDate &d, const QStringList &pontos, bool trabalha, const QString &faltas,
             bool abonar = false, const QString &justificativa = {})
    {
        // The totals normal, extras and dsr always start at "00:00"; only the columns named here
        // and the punch columns are written.
        QStringList cols{"codrepfuncionario", "data", "dia", "trabalha", "faltas", "abonar", "justificativaabono",
                         "normal", "extras", "dsr"};
        // An empty justification becomes a typed null QString, so the column stores SQL null
        // rather than an empty text.
        QVariantList vals{func, d, DiaSemana(d, "S"), trabalha, faltas, abonar,
                          justificativa.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(justificativa),
                          "00:00", "00:00", "00:00"};
        // Punch i goes to ponto(i+1) and tipo(i+1). For example, "09:10/D" as the second entry
        // gives ponto2 "09:10" and tipo2 "D".
        for (int i = 0; i < pontos.size(); ++i) {
            cols << QStringLiteral("ponto%1").arg(i + 1) << QStringLiteral("tipo%1").arg(i + 1);
            vals << pontos.at(i).section('/', 0, 0) << pontos.at(i).section('/', 1);
        }
        // One "?" is written per value, so cols and vals must grow together or the insert fails.
        ExecutarTeste(f.db, "insert into repgerenciamentodeponto (" + cols.join(',') + ") values ("
                                + QStringList(vals.size(), "?").join(',') + ")",
                      vals);
    }

    TEspelhoResumido ler(const QList<int> &codigos)
    {
        // Employees are read as in force on m_dom, the period's last day, and their day records
        // are read from m_seg to m_dom.
        return LerEspelhoResumido(f.db, LerFuncionariosEspelhoResumido(f.db, codigos, m_dom), m_seg, m_dom);
    }

    // The first text item named nome on the page of the document, or null.
    static const rel::ItemPagina *item(const rel::Documento &d, int pagina, const QString &nome)
    {
        return d.item(pagina, nome);
    }

    // The lines of the employee's data beside the schedule, on that page.
    static QStringList dados(const rel::Documento &d, int pagina)
    {
        const rel::ItemPagina *i = d.item(pagina, QStringLiteral("dadosfuncionario"));
        // A page without the data block gives an empty list, so callers' contains checks fail
        // instead of dereferencing null.
        return i ? i->texto.split(u'\n') : QStringList();
    }

private slots:
    // The punch column of a day: punches without the disregarded ones; a working day without
    // any says why, in its colour.
    void textoPontos_data()
    {
        QTest::addColumn<QStringList>("pontos");
        QTest::addColumn<bool>("trabalha");
        QTest::addColumn<QString>("faltas");
        QTest::addColumn<bool>("abonar");
        QTest::addColumn<QString>("texto");     // the day's justificativaabono
        QTest::addColumn<bool>("ferias");
        QTest::addColumn<int>("configuracao");  // 0 default, 1 no "A B O N A D O", 2 that and the justification
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QColor>("cor");
        const QColor preto(Qt::black), verde(0, 128, 0), vermelho(Qt::red);
        // Type D and the blank "  :  " slot are dropped, leaving "08:00 12:00" in black.
        QTest::newRow("pontos sem o desconsiderado")
            << QStringList{"08:00/B", "09:10/D", "  :  /B", "12:00/I"} << true << "00:00" << false << "" << false << 0
            << "08:00 12:00" << preto;
        // The only punch is disregarded and the day owes 08:00, so it reads as an absence, in red.
        QTest::newRow("só um desconsiderado: falta") << QStringList{"09:00/D"} << true << "08:00" << false << "" << false
                                                     << 0 << "F A L T A" << vermelho;
        // With faltas "00:00" a working day without punches says nothing.
        QTest::newRow("falta zerada") << QStringList{} << true << "00:00" << false << "" << false << 0 << "" << preto;
        QTest::newRow("falta não calculada") << QStringList{} << true << "" << false << "" << false << 0 << "F A L T A"
                                             << vermelho;
        // A justification text alone, without abonar, is enough to keep the day from showing an
        // absence.
        QTest::newRow("feriado não é falta") << QStringList{} << true << "" << false << "FINADOS" << false << 0 << ""
                                             << preto;
        QTest::newRow("férias não são falta") << QStringList{} << true << "" << false << "" << true << 0 << "" << preto;
        QTest::newRow("folga") << QStringList{} << false << "08:00" << false << "" << false << 0 << "" << preto;
        QTest::newRow("abonado") << QStringList{} << true << "00:00" << true << "Atestado" << false << 0
                                 << "A B O N A D O" << verde;
        QTest::newRow("abonado: a justificativa") << QStringList{} << true << "00:00" << true << "Atestado" << false
                                                  << 2 << "Atestado" << verde;
        // Configuration 1 hides "A B O N A D O" and shows no justification, so the text is empty
        // and the colour black, even though 08:00 is owed.
        QTest::newRow("abonado: nada") << QStringList{} << true << "08:00" << true << "Atestado" << false << 1 << ""
                                       << preto;
        // Punches win over the waiver: the punch is shown in black.
        QTest::newRow("abonado com pontos") << QStringList{"08:00/B"} << true << "04:00" << true << "Atestado" << false
                                            << 0 << "08:00" << preto;
    }
    // Builds the day by hand, without the database, and checks only TextoPontos' text and colour.
    void textoPontos()
    {
        QFETCH(QStringList, pontos);
        QFETCH(int, configuracao);
        TDiaEspelhoResumido d;
        // Punches fill the fixed slots from index 0 upward; slots past the list keep their default
        // value.
        for (int i = 0; i < pontos.size(); ++i) {
            d.ponto[i] = pontos.at(i).section('/', 0, 0);
            d.tipo[i] = pontos.at(i).section('/', 1);
        }
        QFETCH(bool, trabalha);
        QFETCH(QString, faltas);
        QFETCH(bool, abonar);
        QFETCH(QString, texto);
        QFETCH(bool, ferias);
        d.trabalha = trabalha;
        d.faltas = faltas;
        d.abonar = abonar;
        d.justificativaabono = texto;
        d.ferias = ferias;
        TOpcoesEspelhoResumido o;
        // Configuration 1 sets only the hide flag. Configuration 2 also turns on showing the
        // justification.
        o.naoexibirabonadogerenciamentodeponto = configuracao > 0;
        o.exibirjustificativanoponto = configuracao == 2;
        const TTextoPontos t = TextoPontos(d, o);
        QTEST(t.texto, "esperado");
        QTEST(t.cor, "cor");
    }

    void initTestCase()
    {
        // Returns the code of the commercial schedule. Zero means the fixture could not be built,
        // so nothing else is set up.
        m_comercial = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!m_comercial)
            return;
        m_horista = f.horario("HORISTA", "08:00", "12:00", "23:59");
        // The HORISTA schedule is marked hourly and includes Saturday, which is why BIA's Saturday
        // later reads "Horista".
        f.exec(QStringLiteral("update rephorario set horista = true, sabado = true where codrephorario = %1").arg(m_horista));
        // A parameter set that hides justifications on the summary mirror. Its code is taken as
        // the highest one just inserted.
        f.exec("insert into repparametros (descricao, naoexibirjustificativasespelhoresumido) values ('SEM JUST.', true)");
        m_semJustificativa = f.scalar("select max(codrepparametros) from repparametros").toInt();
        // BIA's code comes first, ANA's name first.
        m_bia = f.funcionario("BIA HORISTA", "22222222222", m_comercial);
        m_ana = f.funcionario("ANA SEMANAL", "11111111111", m_comercial);
        // ANA gets a registration number and parameter set 1, whose justifications stay visible.
        f.exec(QStringLiteral("update repfuncionario set matricula = 'M-7', codrepparametros = 1 where codrepfuncionario = %1")
                   .arg(m_ana));
        // From Wednesday on BIA is hourly, under the set that hides justifications: what is in
        // force on the last day counts, not her own columns.
        f.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, codrepparametros, "
                              "datainicio) values (%1, %2, %3, '2026-03-04')")
                   .arg(m_bia).arg(m_horista).arg(m_semJustificativa));

        // ANA's week in rows 0 to 5 of the PONTOS column. Monday has punches, with 09:10
        // disregarded. Tuesday is an absence of 08:00. Wednesday is waived. Thursday owes nothing.
        // Friday has only a disregarded punch. Sunday is off. Saturday has no record.
        dia(m_ana, m_seg, {"08:00/B", "09:10/D", "12:00/B", "13:00/I", "17:00/B"}, true, "00:00");
        dia(m_ana, m_seg.addDays(1), {}, true, "08:00");
        dia(m_ana, m_seg.addDays(2), {}, true, "00:00", true, "Atestado médico");
        dia(m_ana, m_seg.addDays(3), {}, true, "00:00");
        dia(m_ana, m_seg.addDays(4), {"09:00/D"}, true, "08:00");
        dia(m_ana, m_dom, {}, false, "00:00");
        // The period totals are set on the last day's row; the page shows "-16:00" from here.
        f.exec(QStringLiteral("update repgerenciamentodeponto set totalfalta = '16:00', totalextra = '00:00', total = '-16:00', "
                              "totalnormal = '08:00', totaldsr = '00:00' where codrepfuncionario = %1 and data = '2026-03-08'")
                   .arg(m_ana));
        // BIA's waived Wednesday falls under the set that hides justifications, so her
        // justification items must print empty.
        dia(m_bia, m_seg, {"08:00/B", "12:00/B"}, true, "00:00");
        dia(m_bia, m_seg.addDays(2), {}, true, "00:00", true, "Consulta");
        // ANA's time-sheet figures: an older row without them, the final day's with them.
        f.exec(QStringLiteral("insert into reprelapuracaoponto (codrepfuncionario, data, bhperiodo, bhtotal, dsrtotal, "
                              "totalmaisdsr) values (%1, '2026-03-07', null, null, null, null), "
                              "(%1, '2026-03-08', '-16:00', '-04:30', '08:00', '48:00'), "
                              "(%1, '2026-03-09', '99:00', '99:00', '99:00', '99:00')")
                   .arg(m_ana));
    }
    // Runs before every slot, so each slot first passes the database requirement.
    void init() { PRX_REQUIRE_DB(); }

    // The settings choose what a working day without punches says; the strip follows
    // exibirbancodehoraponto and the employee's own figures.
    void paginas_data()
    {
        QTest::addColumn<bool>("naoexibirabonado");
        QTest::addColumn<bool>("exibirjustificativa");
        QTest::addColumn<bool>("exibirbanco");
        QTest::addColumn<QString>("abonado");
        QTest::newRow("abonado") << false << false << true << "A B O N A D O";
        QTest::newRow("a justificativa") << true << true << false << "Atestado médico";
        QTest::newRow("nada") << true << false << true << "";
        QTest::newRow("abonado vence a justificativa") << false << true << false << "A B O N A D O";
    }
    void paginas()
    {
        QFETCH(bool, naoexibirabonado);
        QFETCH(bool, exibirjustificativa);
        QFETCH(bool, exibirbanco);
        QFETCH(QString, abonado);
        // The update has no where clause, so it changes every row of repconfiguracao. The next
        // data row overwrites it.
        f.exec(QStringLiteral("update repconfiguracao set naoexibirabonadogerenciamentodeponto = %1, "
                              "exibirjustificativanoponto = %2, exibirbancodehoraponto = %3")
                   .arg(naoexibirabonado ? "true" : "false", exibirjustificativa ? "true" : "false",
                        exibirbanco ? "true" : "false"));
        // ANA is asked for before BIA although BIA's code is lower.
        const TEspelhoResumido e = ler({m_ana, m_bia});
        QCOMPARE(e.funcionarios.size(), 2);
        const rel::Documento d = PrepararEspelhoResumido(e);
        QCOMPARE(d.paginas(), 2);
        // The page size is US Letter in millimetres.
        QCOMPARE(d.pagina(0).papelMm, QSizeF(215.9, 279.4));

        // ANA: the order asked for, her punches without the disregarded one, absence in red.
        const QStringList ana = d.textos(0);
        QVERIFY(dados(d, 0).contains("Funcionário: ANA SEMANAL"));
        QVERIFY(dados(d, 0).contains("Matrícula: M-7"));
        QVERIFY(dados(d, 0).contains("Período: 02/03/2026 até 08/03/2026"));
        QVERIFY(ana.contains("Página 1 de 1")); // each employee's pages numbered on their own
        const QVector<const rel::ItemPagina *> pontos = d.itens(0, "PONTOS");
        // One PONTOS item per day record, so six: the week's seven days minus the Saturday that
        // has no record.
        QCOMPARE(pontos.size(), 6);
        QCOMPARE(pontos.at(0)->texto, QString("08:00 12:00 13:00 17:00"));
        QCOMPARE(pontos.at(1)->texto, QString("F A L T A"));
        QCOMPARE(pontos.at(1)->fonte.cor, QColor(Qt::red));
        QCOMPARE(pontos.at(2)->texto, abonado);
        // The colour is only checked when the row shows text; the "nada" row has none.
        if (!abonado.isEmpty())
            QCOMPARE(pontos.at(2)->fonte.cor, QColor(0, 128, 0));
        QCOMPARE(pontos.at(3)->texto, QString()); // working day, no absence
        QCOMPARE(pontos.at(4)->texto, QString("F A L T A")); // only a disregarded punch
        QCOMPARE(pontos.at(5)->texto, QString());  // Sunday off
        QVERIFY(ana.contains("Atestado médico"));  // her set shows justifications
        QVERIFY(ana.contains("-16:00"));           // the period total
        // Her weekly schedule: Saturday and Sunday blanked, Monday shown.
        QVERIFY(item(d, 0, "LimpaDomingo") && item(d, 0, "LimpaSabado"));
        QVERIFY(!item(d, 0, "LimpaSegunda"));
        QVERIFY(ana.contains("08:00") && ana.contains("17:00"));
        QVERIFY(item(d, 0, "Line70"));
        // Her strip: the figures of the period's last row, never a later one.
        QCOMPARE(ana.contains("BH Acumulado:"), exibirbanco);
        QCOMPARE(ana.contains("-04:30"), exibirbanco);
        QVERIFY(!ana.contains("99:00"));

        // BIA: hourly on the last day, under the set that hides justifications, no figures.
        const QStringList bia = d.textos(1);
        QVERIFY(dados(d, 1).contains("Funcionário: BIA HORISTA"));
        QVERIFY(bia.contains("Página 1 de 1"));
        // BIA's schedule comes from the vigência row from Wednesday. Her hourly schedule labels
        // Monday and Saturday "Horista".
        QCOMPARE(item(d, 1, "LimpaSegunda")->texto, QString("Horista"));
        QCOMPARE(item(d, 1, "LimpaSabado")->texto, QString("Horista"));
        QCOMPARE(item(d, 1, "LimpaDomingo")->texto, QString()); // blanked, not hourly
        // Line70 appears only on ANA's page.
        QVERIFY(!item(d, 1, "Line70"));
        for (const rel::ItemPagina *j : d.itens(1, "frxDBImpressaojustificativaabono"))
            QCOMPARE(j->texto, QString());
        QVERIFY(!bia.contains("BH Acumulado:"));
        // An empty list means every text item of both pages fits its box.
        QVERIFY(rel::TextosQueNaoCabem(d).isEmpty());
    }

    // A name as long as the register takes (80), a position and a department of 60, a
    // justification of 60 and ten punches in a day: all whole, none below 7 points.
    void textosLongos()
    {
        // The name is longer than 80 characters, so left(80) and left(60) truncate it to the
        // lengths the test checks.
        const QString longo = QStringLiteral("MARIA APARECIDA CONCEIÇÃO DOS SANTOS GUIMARÃES WANDERLEY MOREIRA BRAGANÇA DE OLIVEIRA");
        // Every change below is made in a transaction and rolled back after the document is built,
        // so later slots see ANA as before.
        QVERIFY(f.db.transaction());
        f.exec(QStringLiteral("update emitente set razaosocial = '%1'").arg(longo.left(60)));
        f.exec("insert into repcargo (descricao) values ('" + longo.left(60) + "')");
        // The registration number is 25 characters long.
        f.exec(QStringLiteral("update repfuncionario set nome = '%1', matricula = '1234567890123456789012345', "
                              "codrepcargo = (select max(codrepcargo) from repcargo) where codrepfuncionario = %2")
                   .arg(longo.left(80)).arg(m_ana));
        // No date filter here, so all six of ANA's day rows get the 60-character justification.
        f.exec(QStringLiteral("update repgerenciamentodeponto set justificativaabono = '%1' where codrepfuncionario = %2")
                   .arg(longo.left(60)).arg(m_ana));
        QStringList dez;
        for (int i = 1; i <= 10; ++i)
            dez << QStringLiteral("ponto%1 = '%2:00', tipo%1 = 'B'").arg(i).arg(i + 7, 2, 10, QLatin1Char('0'));
        f.exec(QStringLiteral("update repgerenciamentodeponto set %1 where codrepfuncionario = %2 and data = '2026-03-02'")
                   .arg(dez.join(", ")).arg(m_ana));
        const rel::Documento d = PrepararEspelhoResumido(ler({m_ana}));
        f.db.rollback();
        QCOMPARE(rel::TextosQueNaoCabem(d), QStringList());
        QVERIFY(dados(d, 0).contains(QStringLiteral("Funcionário: ") + longo.left(80)));
        QVERIFY(dados(d, 0).contains(QStringLiteral("Cargo: ") + longo.left(60)));
        int justificativas = 0;
        for (int p = 0; p < d.paginas(); ++p)
            for (const rel::ItemPagina &i : d.pagina(p).itens) {
                // Only non-empty text items are checked; images, lines and blank texts are
                // skipped.
                if (i.tipo != rel::ItemPagina::Texto || i.texto.isEmpty())
                    continue;
                QVERIFY2(i.fonte.tamanho >= 7, qPrintable(i.texto));
                if (i.nome == QLatin1String("frxDBImpressaojustificativaabono") && i.texto == longo.left(60))
                    ++justificativas;
            }
        // The justification must appear whole once per day row: six.
        QCOMPARE(justificativas, 6);
        QCOMPARE(d.itens(0, "PONTOS").first()->texto, QStringLiteral("08:00 09:00 10:00 11:00 12:00 13:00 14:00 15:00 16:00 17:00"));
        // The PDF is written next to the build so the layout can be looked at.
        rel::GravarPdf(d, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-resumido-longo.pdf"));
    }

    // Rows that grow past a page (a long justification on more and more days of a month):
    // wherever the page breaks, the signatures stand on a page that shows days, the last day
    // among them, never alone under the title.
    void assinaturasComDias()
    {
        // All 31 days of March are working days with four punches each.
        const QDate ini(2026, 3, 1), fim(2026, 3, 31);
        const QString nota = QStringLiteral("ATESTADO MÉDICO DE ACOMPANHAMENTO DE FILHO MENOR EM CONSULTA");
        QVERIFY(f.db.transaction());
        const int cod = f.funcionario("CAIO MENSAL", "33333333333", m_comercial);
        f.exec(QStringLiteral("update repfuncionario set codrepparametros = 1 where codrepfuncionario = %1").arg(cod));
        for (QDate d = ini; d <= fim; d = d.addDays(1))
            dia(cod, d, {"08:00/B", "12:00/B", "13:00/B", "17:00/B"}, true, "00:00");
        QStringList sozinhas;
        int quebras = 0;
        // Each pass adds the note to one more day and rebuilds the whole document. This makes the
        // rows grow one day at a time, so every place a page can break is tried.
        for (QDate d = ini; d <= fim; d = d.addDays(1)) {
            ExecutarTeste(f.db, "update repgerenciamentodeponto set justificativaabono = ? where codrepfuncionario = ? and data = ?",
                          {nota, cod, d});
            const rel::Documento doc =
                PrepararEspelhoResumido(LerEspelhoResumido(f.db, LerFuncionariosEspelhoResumido(f.db, {cod}, fim), ini, fim));
            // Walks back from the last page to the page that holds the signature label. It stops
            // at page 0 if no later page has it.
            int p = doc.paginas() - 1;
            while (p > 0 && !doc.textos(p).contains(QStringLiteral("Assinatura do Funcionário")))
                --p;
            // That page must also show the last day's date. Otherwise the signatures stand apart
            // from the days, and the case is recorded.
            if (!doc.textos(p).contains(QStringLiteral("31/03/2026")))
                sozinhas << QStringLiteral("%1 dia(s) com nota: página %2 de %3").arg(d.day()).arg(p + 1).arg(doc.paginas());
            // The PDF is written only for the first document whose signatures fall after page 0.
            if (p > 0 && ++quebras == 1)
                rel::GravarPdf(doc, QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping/espelho-resumido-assinaturas.pdf"));
        }
        f.db.rollback();
        // The check above only means something if at least one note count pushed the signatures
        // onto a later page.
        QVERIFY(quebras > 0); // the signatures did go past the first page
        QCOMPARE(sozinhas, QStringList());
    }

    // The loop: each employee's progress line and display in the order asked, an unknown code
    // left out, one document.
    void laco()
    {
        QStringList passos;
        QList<int> exibidos;
        TImpressaoEspelhoResumido p;
        // 99999 matches no employee, so it is neither shown nor counted in the progress total of
        // 2.
        p.funcionarios = {m_ana, 99999, m_bia};
        p.inicial = m_seg;
        p.final = m_dom;
        p.exibir = [&](int cod) { exibidos << cod; };
        // Each progress step is recorded as "done/total text", which the comparison below matches
        // word for word.
        p.progresso = [&](const TPassoProgresso &s) { passos << QStringLiteral("%1/%2 %3").arg(s.Feito).arg(s.Total).arg(s.Texto); };
        const rel::Documento d = ImprimirEspelhoResumido(f.db, p);
        QCOMPARE(exibidos, (QList<int>{m_ana, m_bia}));
        QCOMPARE(passos, (QStringList{"1/2 Funcionário 1 De 2 Nome: ANA SEMANAL", "2/2 Funcionário 2 De 2 Nome: BIA HORISTA"}));
        QCOMPARE(d.paginas(), 2);
    }

    // The print from the punch window: "Cancelar" prints nothing; the ticked employees by name
    // (also one ticked under another department), the progress row hidden, the pick list
    // unfiltered and the automatic display back at the end; the PDF's text.
    void janela()
    {
        // CAIO is put in a new department, OBRAS. He gets four raw punches on Monday through
        // f.ponto rather than a day record.
        f.exec("insert into repdepartamento (descricao) values ('OBRAS')");
        const int obras = f.scalar("select max(codrepdepartamento) from repdepartamento").toInt();
        const int caio = f.funcionario("CAIO OBRAS", "33333333333", m_comercial);
        f.exec(QStringLiteral("update repfuncionario set codrepdepartamento = %1 where codrepfuncionario = %2").arg(obras).arg(caio));
        for (const char *h : {"08:00", "12:00", "13:00", "17:00"})
            f.ponto("33333333333", m_seg, h, "B", caio);
        // These settings turn off the recalculation question, so this print runs without asking.
        f.exec("update repconfiguracao set exibirbancodehoraponto = true, naoexibirabonadogerenciamentodeponto = false, "
               "naoperguntarsedesejarecalcularpontos = true, gerenciarextrasefaltas = true");

        QVector<rel::Documento> exibidos;
        // Documents are captured instead of displayed. The hook is cleared at the end because the
        // lambda refers to a local vector.
        espelho::DefinirExibicaoRelatorio([&](const rel::Documento &d) { exibidos.append(d); });
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        janela.show();
        EscreverEditData(janela.dtpInicial, m_seg);
        EscreverEditData(janela.dtpFinal, m_dom);
        // The pick window works on this shared lookup dataset. The test reads its filter state and
        // ticks rows on it directly.
        DataSet *lista = REP_Funcionario().DMREP_Funcionario()->QListaLoockupREP_Funcionario;
        QVERIFY(janela.ImprimirEspelhoResumido1->isEnabled());
        PromptRecorder prompts;

        // The handler is registered before the trigger and runs when the choice window opens
        // modally. Here it ticks everyone and then cancels.
        NaJanelaModal<TFEscolherFuncionario>([&](TFEscolherFuncionario *j) {
            QVERIFY(j);
            j->chkSelecionarTodos->click();
            QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
        });
        janela.ImprimirEspelhoResumido1->trigger();
        QVERIFY(exibidos.isEmpty());
        QVERIFY(!janela.confirmado);
        QVERIFY(!lista->isFiltered());

        // Nobody ticked: said, and the choice stays open.
        NaJanelaModal<TFEscolherFuncionario>([&](TFEscolherFuncionario *j) {
            QVERIFY(j);
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
            QCOMPARE(prompts.ultimo(), QString("Selecione Pelo menos um Funcionário!"));
            QVERIFY(j->isVisible());
            // CAIO under OBRAS, then ANA and BIA with the department list back on everyone.
            j->DBLCDepartamento->setKeyValue(obras);
            QCOMPARE(lista->recordCount(), 1);
            j->chkSelecionarTodos->click();
            j->DBLCDepartamento->setKeyValue(0);
            // ANA and BIA are ticked by editing the dataset's "marcado" field, not through the
            // grid.
            for (const int cod : {m_ana, m_bia}) {
                QVERIFY(lista->locate("codrepfuncionario", cod));
                lista->edit();
                lista->setValue("marcado", true);
                lista->post();
            }
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        });
        janela.ImprimirEspelhoResumido1->trigger();
        QCOMPARE(exibidos.size(), 1);
        const rel::Documento &d = exibidos.first();
        // One page per employee, in the order ANA, BIA, CAIO, each numbered on its own.
        QCOMPARE(d.paginas(), 3);
        QVERIFY(dados(d, 0).contains("Funcionário: ANA SEMANAL"));
        QVERIFY(dados(d, 1).contains("Funcionário: BIA HORISTA"));
        QVERIFY(dados(d, 2).contains("Funcionário: CAIO OBRAS"));
        for (int p = 0; p < 3; ++p)
            QVERIFY(d.textos(p).contains("Página 1 de 1"));
        QVERIFY(!janela.pgBarPontos->isVisible());
        QVERIFY(!janela.lbPGFuncionarios->isVisible());
        QVERIFY(!lista->isFiltered());
        QVERIFY(!janela.confirmado);
        QCOMPARE(janela.Funcionario(), caio); // the grid ends on the last one printed
        // The grid holds seven rows, as many as the days from m_seg to m_dom.
        QCOMPARE(m.QListaREP_Gerenciamento_Ponto()->recordCount(), 7);

        // The PDF's text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) não instalado: o PDF não pode ser lido");
        const QString pasta = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping");
        QDir().mkpath(pasta);
        const QString pdf = pasta + QStringLiteral("/espelho-resumido.pdf");
        rel::GravarPdf(d, pdf);
        QProcess texto;
        // -layout keeps the page's line layout, and "-" sends the text to standard output.
        texto.start("pdftotext", {"-layout", pdf, "-"});
        // Waits at most 30 seconds for pdftotext to finish.
        QVERIFY(texto.waitForFinished(30000));
        const QString t = QString::fromUtf8(texto.readAllStandardOutput());
        for (const char *esperado : {"Horário Geral", "Funcionário: CAIO OBRAS", "F A L T A", "Horista",
                                     "Assinatura do Funcionário", "Banco de Hora", "Página 1 de 1",
                                     "08:00 12:00 13:00 17:00"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        // Pages are numbered per employee, so "Página 3 de 3" must not appear even though the PDF
        // has three pages.
        QVERIFY(!t.contains(QStringLiteral("Página 3 de 3")));
        espelho::DefinirExibicaoRelatorio({});
    }

    // The settings ask before rebuilding a period: one question for the whole print, its
    // answer ("Não": the day records stay) for every employee.
    void umaPerguntaPorImpressao()
    {
        // Turns the question on for this slot. The last line turns it off again for any slot after
        // it.
        f.exec("update repconfiguracao set naoperguntarsedesejarecalcularpontos = false");
        QVector<rel::Documento> exibidos;
        espelho::DefinirExibicaoRelatorio([&](const rel::Documento &d) { exibidos.append(d); });
        TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
        m.CriarDM();
        TFListaREP_Gerenciamento_Ponto janela(m);
        janela.show();
        PromptRecorder prompts;
        // Every question recorded is answered with the default false, that is "Não".
        prompts.padrao = false;
        EscreverEditData(janela.dtpInicial, m_seg);
        EscreverEditData(janela.dtpFinal, m_dom);
        DataSet *lista = REP_Funcionario().DMREP_Funcionario()->QListaLoockupREP_Funcionario;
        NaJanelaModal<TFEscolherFuncionario>([&](TFEscolherFuncionario *j) {
            QVERIFY(j);
            // The dataset is positioned from 1, hence i + 1. Only ANA and BIA stay ticked, so CAIO
            // from the previous slot drops out.
            for (int i = 0; i < lista->recordCount(); ++i) {
                lista->moveTo(i + 1);
                const int cod = lista->value("codrepfuncionario").toInt();
                lista->edit();
                lista->setValue("marcado", cod == m_ana || cod == m_bia);
                lista->post();
            }
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        });
        // Prompts raised while choosing are cleared, so only those of the print are compared.
        prompts.limpar();
        janela.ImprimirEspelhoResumido1->trigger();
        QCOMPARE(exibidos.size(), 1);
        QCOMPARE(exibidos.first().paginas(), 2);
        // Two employees are printed, yet exactly one question is asked.
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos dos Funcionários Escolhidos?"});
        // The answer was for that print: showing the employee again asks again.
        prompts.limpar();
        // After the print the grid rests on BIA, the last employee printed, so showing again asks
        // about her by name.
        janela.btnExibir->click();
        QCOMPARE(prompts.textos(), QStringList{"Deseja Recalcular os Pontos de BIA HORISTA?"});
        espelho::DefinirExibicaoRelatorio({});
        f.exec("update repconfiguracao set naoperguntarsedesejarecalcularpontos = true");
    }
};

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstEspelhoResumido)
#include "tst_espelhoresumido.moc"
