/*
 * Tests the child-record windows and the base window's focus callback against a small bairro table
 * in the test database. initTestCase creates that table with three rows, two of them under
 * codcidade 1, and leaves m_db empty when TestDatabase::disponivel() is false. listaFilha and
 * cadastroBasico read those rows. Each test wires the window's callbacks to lambdas that append
 * text to a string list, sends keys with QTest, and compares the joined list with the expected
 * text from its data table.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "shell/conexao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "core/dados/metadados.h"
#include "shell/janelas/cadastrobasicopadrao.h"
#include "shell/janelas/listabasicopadrao.h"
#include "core/ui/janelabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// The child-record windows: the list embedded in a panel and the confirm-or-cancel window.
class TstJanelasBasicas : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Stays null when no test database is available, so only tests that need the database
    // dereference it through db() and exec.
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->db(); }

private slots:
    void initTestCase();
    void listaFilha();
    void teclasListaFilha_data();
    void teclasListaFilha();
    void cadastroBasico_data();
    void cadastroBasico();
    void focoAteDestruir();
};

void TstJanelasBasicas::initTestCase()
{
    // Points PRONTIVEX_HOME at the temporary directory, which lives as long as the test object,
    // before any window is created.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    if (!TestDatabase::disponivel())
        return;
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->ok());
    m_db->exec("create table bairro (codbairro serial primary key, codcidade integer, nome varchar(40))");
    // codbairro is serial, so 'Centro' under city 1 gets code 1, which the duplicate message in
    // cadastroBasico quotes as "Código 1".
    m_db->exec("insert into bairro (codcidade, nome) values (1, 'Centro'), (1, 'Jardim'), (2, 'Centro')");
}

void TstJanelasBasicas::listaFilha()
{
    PRX_REQUIRE_DB();
    QWidget registro;
    auto *painel = new QWidget(&registro);
    DataSet ds(nullptr, db());
    // The :codcidade parameter is expected to come from CampoPai and CodigoPai, giving 2 rows for
    // codcidade 1.
    ds.setSql("select codbairro, codcidade, nome from bairro where codcidade = :codcidade order by codbairro");
    DataSource fonte(nullptr, &ds);
    auto *l = new TFListaBasicoPadrao;
    l->DGLista->setDataSource(&fonte);
    l->CampoPai = "codcidade";
    l->CodigoPai = 1;
    // Embutir reparents the list into the panel, and the dataset stays closed until the outer
    // window is shown.
    l->Embutir(painel);
    QCOMPARE(l->parentWidget(), painel);
    QVERIFY(!ds.isActive()); // loads when the register window shows
    registro.show();
    QCOMPARE(ds.recordCount(), 2);
    // A third row for city 1, seen only after F5 reloads the list.
    m_db->exec("insert into bairro (codcidade, nome) values (1, 'Vila')");
    QTest::keyClick(l->DGLista, Qt::Key_F5);
    QCOMPARE(ds.recordCount(), 3);
    // Removes the extra row so that cadastroBasico finds the table as initTestCase left it.
    m_db->exec("delete from bairro where nome = 'Vila'");
}

void TstJanelasBasicas::teclasListaFilha_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("esperado");
    // No data source is set, so this test needs no database; each callback receives CodigoPai,
    // here 7.
    QTest::newRow("F1") << int(Qt::Key_F1) << "novo 7";
    QTest::newRow("F2") << int(Qt::Key_F2) << "alterar 7";
    // BtnApagar is hidden before the key, so this row shows that F3 fires even with its button
    // hidden.
    QTest::newRow("F3 with the button hidden") << int(Qt::Key_F3) << "excluir 7";
    QTest::newRow("F4 is not a child-list key") << int(Qt::Key_F4) << "";
}

void TstJanelasBasicas::teclasListaFilha()
{
    QFETCH(int, tecla);
    QFETCH(QString, esperado);
    TFListaBasicoPadrao l;
    l.CodigoPai = 7;
    QStringList feito;
    l.AoNovo = [&](DataSource *, int pai) { feito << "novo " + QString::number(pai); };
    l.AoAlterar = [&](DataSource *, int pai) { feito << "alterar " + QString::number(pai); };
    l.AoExcluir = [&](DataSource *, int pai) { feito << "excluir " + QString::number(pai); };
    l.show();
    l.BtnApagar->hide();
    QTest::keyClick(&l, Qt::Key(tecla));
    QCOMPARE(feito.join(","), esperado);
}

void TstJanelasBasicas::cadastroBasico_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("feito");
    QTest::newRow("F9 saves") << "Vila" << int(Qt::Key_F9) << 0 << QStringList{} << "gravar";
    // An empty name is passed as a null value, so the required check on the edit reports the
    // label's text.
    QTest::newRow("F9 required field") << "" << int(Qt::Key_F9) << 0 << QStringList{"Bairro Não Informado"} << "";
    // 'centro' meets 'Centro' (code 1) in the same parent, codcidade 1, and the check rejects it.
    QTest::newRow("F9 duplicate in the same parent")
        << "centro" << int(Qt::Key_F9) << 0 << QStringList{"Bairro centro já Informado no Código 1"} << "";
    QTest::newRow("F10 cancels") << "Vila" << int(Qt::Key_F10) << 0 << QStringList{} << "cancelar";
    // Neither key closes the window or calls a callback.
    QTest::newRow("Alt+F4 swallowed") << "Vila" << int(Qt::Key_F4) << int(Qt::AltModifier) << QStringList{} << "";
    QTest::newRow("Esc swallowed") << "Vila" << int(Qt::Key_Escape) << 0 << QStringList{} << "";
}

void TstJanelasBasicas::cadastroBasico()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, nome);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, feito);
    PromptRecorder prompts;
    DataSet tab(nullptr, db());
    // Opened with codbairro 0, so the dataset starts empty and append() adds the only row, under
    // city 1.
    tab.setSql("select codbairro, codcidade, nome from bairro where codbairro = :codbairro");
    tab.setUpdateTable("bairro", {"codbairro"});
    FieldMeta codigo;
    codigo.name = "codbairro";
    codigo.label = "Código";
    FieldMeta rotulo;
    rotulo.name = "nome";
    rotulo.label = "Bairro";
    tab.setFieldMeta({codigo, rotulo});
    tab.setParam("codbairro", 0);
    tab.open();
    tab.append();
    tab.setValue("codcidade", 1);

    TFCadastroBasicoPadrao j;
    j.DSTabela->setDataSet(&tab);
    j.Tabela = "bairro";
    j.CampoCodigo = "codbairro";
    j.CampoPai = "codcidade";
    auto *titulo = new QLabel("Bairro", j.PainelSuperior);
    auto *edt = new TDBEditC(j.PainelSuperior);
    edt->setDataSource(j.DSTabela);
    edt->setDataField("nome");
    // The label gives the field name used in the required and duplicate messages.
    edt->set_02Titulo(titulo);
    edt->set_01Obrigatorio(true);
    edt->_04VerificaDuplicado = true;
    QStringList feitos;
    j.AoGravar = [&](DataSource *) { feitos << "gravar"; };
    j.AoCancelar = [&] { feitos << "cancelar"; };
    j.show();
    // An empty name becomes a null QVariant rather than an empty string, so the required check
    // sees no value.
    tab.setValue("nome", nome.isEmpty() ? QVariant() : QVariant(nome));
    j.BtnConfirmar->hide(); // the basic window's keys do not look at visibility
    j.BtnCancelar->hide();
    QTest::keyClick(&j, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    QCOMPARE(prompts.textos(), mensagens);
    QCOMPARE(feitos.join(","), feito);
    // The basic window stays open in every row, even after gravar or cancelar, which only run the
    // callbacks.
    QVERIFY(j.isVisible());
}

// A window's focus handler runs while the window lives and never while Qt moves the focus
// off its controls during the destruction.
void TstJanelasBasicas::focoAteDestruir()
{
    auto *janela = new TJanelaBase(QStringLiteral("Teste"));
    auto *a = new QLineEdit(janela);
    auto *b = new QLineEdit(janela);
    auto *l = new QVBoxLayout(janela);
    l->addWidget(a);
    l->addWidget(b);
    QList<QPair<QWidget *, QWidget *>> vistos;
    janela->AoMudarFoco([&](QWidget *antes, QWidget *depois) { vistos.append(qMakePair(antes, depois)); });
    janela->show();
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
    a->setFocus();
    b->setFocus();
    QVERIFY(vistos.contains(qMakePair<QWidget *, QWidget *>(a, b)));
    QCOMPARE(QApplication::focusWidget(), b);
    // Cleared so that only calls made during the delete are counted.
    vistos.clear();
    delete janela;
    QCOMPARE(vistos.size(), 0);
}

QTEST_MAIN(TstJanelasBasicas)
#include "tst_janelasbasicas.moc"
