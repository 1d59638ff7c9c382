/*
 * Tests the writer of the clock's employee and employer files and the starter of the loader
 * program. Each line builder is checked field by field, then the two files as written to disk,
 * then the loader's arguments through a script that records them. The last test drives the window
 * against a test database and is skipped when none is active. PRONTIVEX_HOME must point at the
 * temporary folder before any test runs, because every file path is built under it.
 */
#include "bancoprogramateste.h"
#include "collection/arquivosfuncionarios.h"
#include "collection/enviarfuncionariosarquivo.h"
#include "common/prompts.h"
#include "core/base/datafolder.h"
#include "core/base/encoding.h"
#include "core/dados/dataset.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a record of string fields in the given order, so the line builders can read fields by
// name without a database.
QSqlRecord Registro(const QList<QPair<QString, QString>> &campos)
{
    QSqlRecord r;
    for (const auto &c : campos) {
        QSqlField f(c.first, QMetaType(QMetaType::QString));
        f.setValue(c.second);
        r.append(f);
    }
    return r;
}

// Gives the whole file, or an empty array when it cannot be opened, so a missing file fails the
// comparisons that follow.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The employee and employer files of the clocks loaded from files, and the loader started on
// them without a shell.
class TstArquivosFuncionarios : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    // A loader that writes its folder and arguments, one a line, into chamada.txt beside it.
    QString carregadorStub()
    {
        // The space in the folder name checks that the folder reaches the program as one argument
        // and not two.
        const QString pasta = m_home.filePath("ckrep dir");
        QDir().mkpath(pasta);
        QFile f(QDir(pasta).filePath("ckrep"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The script writes to a temporary file and then renames it, so chamada.txt appears only
        // when complete and a waiting test never reads half of it; pwd records the folder the
        // loader ran in.
        f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > chamada.tmp && mv chamada.tmp chamada.txt\n");
        f.close();
        // The execute bit lets the loader be started directly as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return pasta;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Sets the program's home to the temporary folder, which later tests expect to find
        // REP/ArquivosFuncionarios under.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    }

    void linhaFuncionario_data()
    {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("biometria");
        QTest::addColumn<QString>("linha");
        // Worked case: registration "12" is zero-filled to 16 characters, the 11-digit PIS gains
        // one leading zero to make 12, and the name is space-filled to 52.
        QTest::newRow("curtos") << "12" << "12345678901" << "ANA" << true
                                << "0000000000000012;012345678901;" + QString("ANA").leftJustified(52) + ";SIM";
        // Longer values are cut from the right: the first 16 of the registration, the first 12
        // digits of the PIS, 52 of the 60 characters of the name.
        QTest::newRow("longos cortados") << "ABCDEFGHIJKLMNOPQRST" << "1234567890123" << QString(60, u'N') << false
                                         << "ABCDEFGHIJKLMNOP;123456789012;" + QString(52, u'N') + ";NAO";
        // Empty numeric fields become all zeros and an empty name becomes all spaces.
        QTest::newRow("vazios") << "" << "" << "" << false
                                << QString(16, u'0') + ";" + QString(12, u'0') + ";" + QString(52, u' ') + ";NAO";
    }
    void linhaFuncionario()
    {
        QFETCH(QString, matricula);
        QFETCH(QString, pis);
        QFETCH(QString, nome);
        QFETCH(bool, biometria);
        QFETCH(QString, linha);
        QCOMPARE(LinhaFuncionarioPRV({matricula, pis, nome}, biometria), linha);
    }

    void linhaEmpresa_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<QString>("cnpjEsperado");
        QTest::addColumn<QString>("endereco");
        // The mask is dropped, leaving the 14 digits of the CNPJ.
        QTest::newRow("cnpj com mascara") << "12.345.678/0001-95" << "120" << "CENTRO" << "12345678000195"
                                          << "RUA DAS FLORES, 120 - CENTRO - LAVRAS - MG";
        // An 11-digit CPF is zero-filled on the left to 14; an empty number and district still
        // keep their separators.
        QTest::newRow("cpf e vazios") << "123.456.789-09" << "" << "" << "00012345678909"
                                      << "RUA DAS FLORES,  -  - LAVRAS - MG";
    }
    void linhaEmpresa()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, numero);
        QFETCH(QString, bairro);
        QFETCH(QString, cnpjEsperado);
        QFETCH(QString, endereco);
        const QSqlRecord r = Registro({{"cnpjcpf", cnpj}, {"cei", "123"}, {"razaosocial", "PADARIA"},
                                       {"logradouro", "RUA DAS FLORES"}, {"numero", numero}, {"bairro", bairro},
                                       {"nomecidade", "LAVRAS"}, {"uf", "MG"}});
        // The three-digit CEI is zero-filled to 12, the company name padded to 150 and the address
        // to 100.
        QCOMPARE(LinhaEmpresaPRV(r), "1;" + cnpjEsperado + ";000000000123;" + QString("PADARIA").leftJustified(150) + ";"
                                         + endereco.leftJustified(100));
    }

    // Windows-1252, CR LF, the files replaced whole.
    void arquivos()
    {
        const QString pasta = PastaArquivosFuncionarios();
        QCOMPARE(pasta, QDir(m_home.path()).filePath("REP/ArquivosFuncionarios"));
        const QSqlRecord r = Registro({{"cnpjcpf", "1"}, {"razaosocial", "PÃO"}});
        // Writing three employees and then two leaves exactly two lines, so the file is replaced,
        // not appended to.
        GravarArquivosFuncionarios(pasta, {{"1", "2", "JOSÉ"}, {"3", "4", "ANA"}, {"5", "6", "BIA"}}, true, r);
        GravarArquivosFuncionarios(pasta, {{"1", "2", "JOSÉ"}, {"3", "4", "ANA"}}, true, r);
        const QByteArray f = Ler(QDir(pasta).filePath("Funcionarios.PRV"));
        QCOMPARE(f.count("\r\n"), 2);
        // The accented name is stored in Windows-1252, not UTF-8.
        QVERIFY(f.contains(ParaWindows1252("JOSÉ")));
        QVERIFY(f.endsWith("SIM\r\n"));
        const QByteArray e = Ler(QDir(pasta).filePath("Empresa.PRV"));
        // A CNPJ of "1" becomes 14 digits, a missing CEI twelve zeros, and the Ã of the name is a
        // single byte.
        QVERIFY(e.startsWith("1;00000000000001;000000000000;P\xc3O"));
        // The padded address ends in spaces just before the CR LF.
        QVERIFY(e.endsWith(" \r\n"));
    }

    // The loader: the exact arguments, in its own folder, no shell; nothing with a setting empty
    // or no such program.
    void carregador()
    {
        const QString pasta = carregadorStub();
        const QString destino = m_home.filePath("REP/ArquivosFuncionarios");
        QString motivo;
        // An empty folder refuses to start and gives the reason.
        QVERIFY(!IniciarCKREP("", "7", destino, motivo));
        QVERIFY(motivo.contains("não estão configurados"));
        QVERIFY(!IniciarCKREP(pasta, " ", destino, motivo));
        // A folder with no loader in it is refused with its own reason.
        QVERIFY(!IniciarCKREP(m_home.filePath("nada"), "7", destino, motivo));
        QVERIFY(motivo.contains("não foi encontrado"));
        // None of the refused calls ran the script.
        QVERIFY(!QFile::exists(QDir(pasta).filePath("chamada.txt")));
        // Semicolon and command text reach the loader inside one argument after "/nr", since no
        // shell reads them.
        QVERIFY2(IniciarCKREP(pasta, "7; rm -rf x", destino, motivo), qPrintable(motivo));
        QTRY_VERIFY(QFile::exists(QDir(pasta).filePath("chamada.txt")));
        QCOMPARE(QString::fromUtf8(Ler(QDir(pasta).filePath("chamada.txt"))).split(u'\n', Qt::SkipEmptyParts),
                 QStringList({QDir(pasta).canonicalPath(), "/a", "/nr7; rm -rf x", destino}));
    }

    // The window: ticks and model checked, files written, the loader started, the filter gone.
    void janela()
    {
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        m_banco.exec("INSERT INTO emitente (razaosocial, logradouro, numero, bairro, cep, codcidade, codregime, cnpjcpf) "
                     "SELECT 'PADARIA', 'RUA A', '1', 'CENTRO', '78000-000', min(codcidade), "
                     "(SELECT min(codregime) FROM regimetributario), '12.345.678/0001-95' FROM cidade");
        // Only ANA and BIA remain, so the written file can be counted exactly.
        m_banco.exec("DELETE FROM repfuncionario");
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, matricula, demitido) VALUES "
                     "(1, 'ANA', '12345678901', '7', false), (2, 'BIA', '98765432100', '8', false)");
        const QString pasta = carregadorStub();
        QFile::remove(QDir(pasta).filePath("chamada.txt"));
        QDir(m_home.filePath("REP")).removeRecursively();
        // Removing the settings and the earlier output makes the window start unconfigured.
        m_banco.exec("DELETE FROM repconfiguracao");
        PromptRecorder prompts;
        REP_Funcionario().CriarDM();
        TFEnviarFuncionariosArquivo j(REP_Funcionario().DMREP_Funcionario()->DSListaLoockupREP_Funcionario);
        j.show();
        QVERIFY(!j.Panel1->isVisible());
        QCOMPARE(j.ComboBox1->currentIndex(), -1);
        QVERIFY(j.CheckBoxBiometria->isChecked());
        // The settings: both needed.
        j.btnConf->click();
        QVERIFY(j.Panel1->isVisible());
        j.dbedtboleto_caminhockrep->setText(pasta);
        j.BtnSalvar->click();
        // With only the folder filled the settings are refused and the panel stays open.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Informe todos os Campos!"));
        j.dbedtnumerorep->setText("3");
        j.BtnSalvar->click();
        QVERIFY(!j.Panel1->isVisible());
        // Both settings saved in one row, joined for a single comparison.
        QCOMPARE(m_banco.scalar("SELECT caminhockrep || '|' || numerorep FROM repconfiguracao").toString(), pasta + "|3");
        // Ticks but no model: nothing written, the window stays.
        DataSet *l = j.DGListaCampo->dataSet();
        l->first();
        // Typing B in the search moves the list to BIA.
        QTest::keyClick(j.edtPesquisa, Qt::Key_B);
        QCOMPARE(l->value("nome").toString(), QStringLiteral("BIA"));
        j.chkSelecionarTodos->click();
        j.BtnConfirmar->click();
        // Ticks without a model are refused before any file is written.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Nenhum Funcionário Selecionado, ou Modelo Não Informado!"));
        QVERIFY(j.isVisible());
        QVERIFY(!QFile::exists(m_home.filePath("REP/ArquivosFuncionarios/Empresa.PRV")));
        j.ComboBox1->setCurrentIndex(1);
        j.CheckBoxBiometria->setChecked(false);
        j.BtnConfirmar->click();
        QCOMPARE(prompts.ultimo(), "Arquivo Gravado Com Sucesso No caminho : " + m_home.filePath("REP/ArquivosFuncionarios"));
        QVERIFY(!j.isVisible());
        // Both employees are written with biometrics off, though the search had narrowed the list
        // to BIA.
        QCOMPARE(Ler(m_home.filePath("REP/ArquivosFuncionarios/Funcionarios.PRV")).count("NAO\r\n"), 2);
        QTRY_VERIFY(QFile::exists(QDir(pasta).filePath("chamada.txt")));
        // Confirming leaves the list without the search's filter.
        QVERIFY(!l->isFiltered());
    }
};

// A full application is created because the last test shows widgets.
QTEST_MAIN(TstArquivosFuncionarios)
#include "tst_arquivosfuncionarios.moc"
