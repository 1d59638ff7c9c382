/*
 * Drives the "Gerador Arquivos" window (TFAFDT) through Qt Test with typed dates, radio clicks and
 * F9, F10 and F8, then checks the messages caught by PromptRecorder, the status line and the files
 * written under a temporary home folder. Each slot builds its own window, but all slots share
 * m_home and the test database, so rows and files left by one slot are still there for the slots
 * after it. Save dialogs are answered by a lambda given to DefinirRespondedorArquivo, and each
 * slot clears it before its locals go out of scope. Qt Test runs the slots in declaration order,
 * and several checks rely on that order.
 */
#include "bancoprogramateste.h"
#include "common/pontocampo.h"
#include "collection/arquivos/janela/afdt.h"
#include "core/ui/arquivos.h"
#include "prompts.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "verificadorlayout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// "Gerador Arquivos" as its user drives it: dates typed, a kind chosen, F9 to generate,
// F10 and F8 to leave.
class TstGeradorArquivos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Test database, prepared once in initTestCase with the user ANA; the AEJ slots add schedule 1
    // and employee 1 to it.
    BancoProgramaTeste m_banco;

private slots:
    // Order matters: aejNaPastaAEJ inserts schedule 1 and employee 1 plainly, the two slots after
    // it insert with "on conflict do nothing", and datasConferidas expects no AFDT folder yet,
    // before f9GeraEFicaAberta makes one.
    void initTestCase();
    void abreComAFDTEscolhido();
    void datasConferidas_data();
    void datasConferidas();
    void f9GeraEFicaAberta();
    void extratoAFDPeloModulo();
    void f10Ef8Fecham();
    void aejNaPastaAEJ();
    void linhaDeStatusPorArquivo();
    void aejCanceladoNaoGrava();

private:
    // A click into the middle of an empty date, then the date's digits.
    static void digitarData(TDBDateEditC *campo, const QString &digitos);
};

void TstGeradorArquivos::digitarData(TDBDateEditC *campo, const QString &digitos)
{
    // Clicks at the point PontoDaPosicao returns for position 4 of the empty field, so the digits
    // must land wherever that click leaves the cursor.
    QTest::mouseClick(campo, Qt::LeftButton, {}, PontoDaPosicao(campo, 4));
    QTest::keyClicks(campo, digitos);
}

void TstGeradorArquivos::initTestCase()
{
    // A QSKIP in initTestCase skips every slot of the class, not just this one.
    if (!TestDatabase::disponivel())
        QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
    // Set before preparar and before any window exists, so the AFDT and AEJ folders the slots
    // check are created under m_home.
    qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
    m_banco.preparar("(1, 'ANA', 'ana', '1', true, false)");
    // The employer takes the lowest city code; this insert-select adds no row if the cidade table
    // is empty.
    m_banco.exec("insert into emitente (razaosocial, nomefantasia, logradouro, numero, bairro, cep, codcidade, codregime, "
                 "cnpjcpf) select 'PADARIA', 'P', 'Rua', '1', 'Centro', '78000-000', min(codcidade), 1, "
                 "'123.456.789-09' from cidade");
    // Two punches on 04/03/2024, so the March AFDT and AFD runs below have records to write.
    m_banco.exec("insert into repafdregistro3 (pis, datamarcacao, horamarcacao, tipo) values "
                 "('012345678901', '2024-03-04', '08:00', 'B'), ('012345678901', '2024-03-04', '12:00', 'B')");
    RegistrarGeradorArquivos();
}

void TstGeradorArquivos::abreComAFDTEscolhido()
{
    TFAFDT j;
    QCOMPARE(j.windowTitle(), QStringLiteral("Gerador Arquivos"));
    // Index 0 is AFDT: clicking button 0 later produces the "Arquivo AFDT" message.
    QCOMPARE(j.ItemIndex(), 0);
    QCOMPARE(j.RadioGroup1->title(), QStringLiteral("Tipo de Arquivo a Gerar"));
    QCOMPARE(j.ItensRadioGroup1->button(5)->text(), QStringLiteral("Exp Software Contábil"));
    // Removing the mask's slashes and spaces leaves nothing, so the field starts with no date.
    QVERIFY(j.dtpInicial->text().trimmed().remove(u'/').isEmpty());
    QVERIFY(j.lblstatus->text().isEmpty());
    QCOMPARE(j.BtnConfirmar->toolTip(), QStringLiteral("F9"));
    QCOMPARE(j.BtnCancelar->toolTip(), QStringLiteral("F10"));
    QCOMPARE(j.BtnSair->toolTip(), QStringLiteral("F8"));
    // What the user sees, left beside the test program.
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    QVERIFY(j.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/geradorarquivos.png")));
}

void TstGeradorArquivos::datasConferidas_data()
{
    // Indices as the slots use them: 0 AFDT, 1 ACJEF, 2 AEJ, 3 raw AFD, 4 AFD extract, 5
    // accounting export.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::newRow("AFDT sem datas") << 0 << "" << "";
    QTest::newRow("extrato com uma data") << 4 << "01032024" << "";
    QTest::newRow("ACJEF invertido") << 1 << "31032024" << "01032024";
    // 31022024 is rejected because February has no 31st, even though the final date is valid.
    QTest::newRow("exportação data impossível") << 5 << "31022024" << "31032024";
}

void TstGeradorArquivos::datasConferidas()
{
    QFETCH(int, item);
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    PromptRecorder p;
    TFAFDT j;
    j.show();
    j.setItemIndex(item);
    QTest::keyClicks(j.dtpInicial, inicial);
    QTest::keyClicks(j.dtpFinal, final);
    QTest::keyClick(&j, Qt::Key_F9);
    // Every case (no dates, one date, start after end, impossible date) must yield exactly this
    // one message.
    QCOMPARE(p.textos(), QStringList{QStringLiteral("Informe uma Data Correta para Filtrar!")});
    QVERIFY(j.isVisible());
    // Rejected dates write nothing; this holds only because f9GeraEFicaAberta, which creates the
    // AFDT folder, runs later.
    QVERIFY(!QDir(m_home.filePath(QStringLiteral("AFDT"))).exists());
}

void TstGeradorArquivos::f9GeraEFicaAberta()
{
    PromptRecorder p;
    TFAFDT j;
    j.show();
    QTest::keyClicks(j.dtpInicial, QStringLiteral("01032024"));
    QTest::keyClicks(j.dtpFinal, QStringLiteral("31032024"));
    QTest::keyClick(&j, Qt::Key_F9);
    QCOMPARE(p.alertas.size(), 1);
    QVERIFY2(p.ultimo().startsWith(QStringLiteral("Arquivo AFDT Gerado no Destino: ")), qPrintable(p.ultimo()));
    // The rest of the message is the generated file's path, which the layout checker then reads.
    const QString arquivo = p.ultimo().mid(QStringLiteral("Arquivo AFDT Gerado no Destino: ").size());
    QVERIFY(VerificarLayoutArquivo(LayoutArquivo::AFDT, arquivo).isEmpty());
    QVERIFY(j.isVisible());
    // Then the raw AFD by mouse, the window still open.
    QTest::mouseClick(j.ItensRadioGroup1->button(3), Qt::LeftButton);
    QTest::mouseClick(j.BtnConfirmar, Qt::LeftButton);
    QVERIFY2(p.ultimo().startsWith(QStringLiteral("Arquivo AFD (Marcações Brutas) Gerado no Destino: ")), qPrintable(p.ultimo()));
    QVERIFY(j.isVisible());
}

void TstGeradorArquivos::extratoAFDPeloModulo()
{
    QDate de, ate;
    // With this action registered, option 4 hands the period to the lambda instead of generating
    // anything, so the slot only checks the dates passed on.
    Acoes::Registrar<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome, [&](const QDate &a, const QDate &b) {
        de = a;
        ate = b;
    });
    TFAFDT j;
    QVERIFY(j.ItensRadioGroup1->button(4)->isEnabled());
    j.show();
    j.setItemIndex(4);
    QTest::keyClicks(j.dtpInicial, QStringLiteral("01032024"));
    QTest::keyClicks(j.dtpFinal, QStringLiteral("15032024"));
    QTest::keyClick(&j, Qt::Key_F9);
    QCOMPARE(de, QDate(2024, 3, 1));
    QCOMPARE(ate, QDate(2024, 3, 15));
    // Without the action a new window disables option 4, and later windows are built with it
    // removed.
    Acoes::Remover(Acoes::GerarAFDPeriodoNome);
    TFAFDT sem;
    QVERIFY(!sem.ItensRadioGroup1->button(4)->isEnabled());
}

void TstGeradorArquivos::f10Ef8Fecham()
{
    // A fresh window for each key, because the first keypress hides it.
    for (Qt::Key tecla : {Qt::Key_F10, Qt::Key_F8}) {
        TFAFDT j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTest::keyClick(&j, tecla);
        QVERIFY(!j.isVisible());
    }
}

// The AEJ's save dialog opens in the data folder's AEJ folder and proposes the file there, not
// wherever the last dialog was, with its dates as every legal file's name writes them; the
// closing message names the file and ends there. The status line has counted the employees
// whose day records were rebuilt first.
void TstGeradorArquivos::aejNaPastaAEJ()
{
    // Monday morning schedule 1 and employee 1 with a PIS, giving the AEJ one employee to count.
    m_banco.exec("insert into rephorario (codrephorario, identificacao, segunda, segundaent1, segundasai1, segundachcan, "
                 "domingohorabasedia, segundahorabasedia, tercahorabasedia, quartahorabasedia, quintahorabasedia, "
                 "sextahorabasedia, sabadohorabasedia) values (1, 'MANHÃ', true, '08:00', '12:00', '04:00', "
                 "'23:59', '23:59', '23:59', '23:59', '23:59', '23:59', '23:59')");
    m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao) "
                 "values (1, 'ANA', '1', '12345678901', 1, '2020-01-01')");
    PromptRecorder p;
    QString proposto;
    // Accepting the suggested path unchanged records what the dialog proposed and saves the file
    // there.
    DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &sugestao) -> std::optional<QString> {
        proposto = sugestao;
        return sugestao;
    });
    TFAFDT j;
    j.show();
    j.setItemIndex(2);
    QTest::keyClicks(j.dtpInicial, QStringLiteral("01032024"));
    QTest::keyClicks(j.dtpFinal, QStringLiteral("31032024"));
    QTest::keyClick(&j, Qt::Key_F9);
    // Cleared at once: the lambda captures locals by reference, and a later dialog would otherwise
    // call it after they are gone.
    DefinirRespondedorArquivo({});
    // Compared as absolute paths, so a relative or differently written suggestion still matches.
    QCOMPARE(QFileInfo(proposto).absoluteFilePath(),
             QFileInfo(m_home.filePath(QStringLiteral("AEJ/AEJ_01032024_31032024.txt"))).absoluteFilePath());
    QVERIFY2(QFileInfo::exists(proposto), qPrintable(p.textos().join(" / ")));
    QCOMPARE(p.ultimo(), QStringLiteral("Arquivo AEJ Salvo em \r\n\r\n") + QFileInfo(proposto).absoluteFilePath());
    // "1 de 1": the single employee whose day records were rebuilt before writing.
    QVERIFY2(j.lblstatus->text().startsWith(QStringLiteral("Pontos dos funcionários: 1 de 1")), qPrintable(j.lblstatus->text()));
    QVERIFY(j.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/geradorarquivos-aej.png")));
    QCOMPARE(VerificarLayoutArquivo(LayoutArquivo::AEJ, proposto), QStringList());
}

// Each file has its own status line: the AEJ's count is gone once the AFDT is made. A refused
// file leaves no line that looks finished, and an earlier file of the same name in the folder
// is named as older than this generation. Dates typed after a click into the middle of the
// empty fields.
void TstGeradorArquivos::linhaDeStatusPorArquivo()
{
    // Schedule 1 and employee 1 already exist from aejNaPastaAEJ; the conflict clause keeps those
    // rows and these column values are ignored.
    m_banco.exec("insert into rephorario (codrephorario, identificacao, segunda, segundaent1, segundasai1) values "
                 "(1, 'MANHÃ', true, '08:00', '12:00') on conflict do nothing");
    m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao) "
                 "values (1, 'ANA', '1', '12345678901', 1, '2020-01-01') on conflict do nothing");
    PromptRecorder p;
    DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &sugestao) -> std::optional<QString> {
        return sugestao;
    });
    TFAFDT j;
    j.show();
    // Makes the window active so the clicks and F9 keypresses reach its fields.
    QApplication::setActiveWindow(&j);
    digitarData(j.dtpInicial, QStringLiteral("01032024"));
    digitarData(j.dtpFinal, QStringLiteral("31032024"));
    // Shows that digits typed after the middle click still fill the whole date.
    QCOMPARE(j.dtpInicial->text(), QStringLiteral("01/03/2024"));
    QCOMPARE(j.dtpFinal->text(), QStringLiteral("31/03/2024"));
    QTest::mouseClick(j.ItensRadioGroup1->button(2), Qt::LeftButton);
    QTest::keyClick(&j, Qt::Key_F9);
    QVERIFY2(j.lblstatus->text().startsWith(QStringLiteral("Pontos dos funcionários: 1 de 1")), qPrintable(j.lblstatus->text()));
    const QString aej = m_home.filePath(QStringLiteral("AEJ/AEJ_01032024_31032024.txt"));
    QVERIFY(QFileInfo::exists(aej));

    QTest::mouseClick(j.ItensRadioGroup1->button(0), Qt::LeftButton);
    p.limpar();
    QTest::keyClick(&j, Qt::Key_F9);
    QVERIFY2(p.ultimo().startsWith(QStringLiteral("Arquivo AFDT Gerado no Destino: ")), qPrintable(p.ultimo()));
    // Generating the AFDT clears the AEJ's employee count from the status line.
    QCOMPARE(j.lblstatus->text(), QString());

    // The AEJ refused (an employee the file cannot name): the earlier file stays, said to be older.
    m_banco.exec("update repfuncionario set pis = '', cpf = null where codrepfuncionario = 1");
    QTest::mouseClick(j.ItensRadioGroup1->button(2), Qt::LeftButton);
    p.limpar();
    QTest::keyClick(&j, Qt::Key_F9);
    // Restored before the assertions, so aejCanceladoNaoGrava gets a valid employee even if a
    // check below fails.
    m_banco.exec("update repfuncionario set pis = '12345678901' where codrepfuncionario = 1");
    DefinirRespondedorArquivo({});
    const QStringList textos = p.textos();
    // One refusal message plus one saying the file already in the folder is from an earlier run.
    QCOMPARE(textos.size(), 2);
    QVERIFY2(textos.first().startsWith(QStringLiteral("O arquivo AEJ não foi gerado: ")), qPrintable(textos.first()));
    // The earlier file's age is taken from its modification time, formatted as the message formats
    // it.
    QCOMPARE(textos.last(), QStringLiteral("Nenhum arquivo novo foi gravado. O arquivo AEJ_01032024_31032024.txt que "
                                           "está na pasta %1 é de uma geração anterior, de %2, e não corresponde a esta.")
                                .arg(QFileInfo(aej).absolutePath(),
                                     QFileInfo(aej).lastModified().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss"))));
    QCOMPARE(j.lblstatus->text(), QStringLiteral("Nenhum arquivo foi gerado."));
    QVERIFY(j.isVisible());
}

// "Cancelar" in the AEJ's save dialog writes nothing: no file under the proposed name, no
// message of a file saved; the status line says so and the window stays for another try.
void TstGeradorArquivos::aejCanceladoNaoGrava()
{
    m_banco.exec("insert into rephorario (codrephorario, identificacao, segunda, segundaent1, segundasai1) values "
                 "(1, 'MANHÃ', true, '08:00', '12:00') on conflict do nothing");
    m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, matricula, pis, codrephorario, dataadmissao) "
                 "values (1, 'ANA', '1', '12345678901', 1, '2020-01-01') on conflict do nothing");
    // February 2024 has 29 days; the file is deleted first so the later existence check depends
    // only on this run.
    const QString proposto = m_home.filePath(QStringLiteral("AEJ/AEJ_01022024_29022024.txt"));
    QFile::remove(proposto);
    PromptRecorder p;
    int perguntas = 0;
    DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &) -> std::optional<QString> {
        ++perguntas;
        // std::nullopt stands for the user pressing Cancel in the dialog.
        return std::nullopt;
    });
    TFAFDT j;
    j.show();
    QApplication::setActiveWindow(&j);
    digitarData(j.dtpInicial, QStringLiteral("01022024"));
    digitarData(j.dtpFinal, QStringLiteral("29022024"));
    QTest::mouseClick(j.ItensRadioGroup1->button(2), Qt::LeftButton);
    QTest::keyClick(&j, Qt::Key_F9);
    DefinirRespondedorArquivo({});
    // Asked once only: cancelling does not reopen the dialog.
    QCOMPARE(perguntas, 1);
    QVERIFY(!QFileInfo::exists(proposto));
    // Nor a temporary file of it left beside.
    QVERIFY2(QDir(m_home.filePath(QStringLiteral("AEJ"))).entryList({QStringLiteral("*01022024_29022024*")}, QDir::Files).isEmpty(),
             qPrintable(QDir(m_home.filePath(QStringLiteral("AEJ"))).entryList().join(' ')));
    QVERIFY2(p.textos().filter(QStringLiteral("Salvo")).isEmpty(), qPrintable(p.textos().join(" / ")));
    QCOMPARE(j.lblstatus->text(), QStringLiteral("Geração cancelada: nenhum arquivo foi gravado."));
    QVERIFY(j.isVisible());
}

QTEST_MAIN(TstGeradorArquivos)
#include "tst_geradorarquivos.moc"
