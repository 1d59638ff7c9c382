/*
 * Tests the column filters users add to a statement: CondicaoSql builds a condition on a column
 * the statement returns, with the value always bound as a parameter, and the tests run it against
 * a small table whose base statement keeps its own where. Text parsing of typed numbers, the
 * whole-number and decimal filter windows, the print-time filter edit and the search window's
 * "Filtro" page are driven as a user would. init refills the city table and builds a new city
 * module for each test; cleanup drops it and resets the window hooks.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/filtrosql.h"
#include "shell/framework/controles.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/pesquisapadrao.h"
#include "shell/relatorios/editfiltroc.h"
#include "shell/usuario/filtroboolean.h"
#include "shell/usuario/filtrodouble.h"
#include "shell/usuario/filtrointeger.h"
#include "shell/usuario/filtrostring.h"
#include "shell/usuario/funcoesmodulofiltro.h"
#include "shell/usuario/registrarusuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Lets TOperadorFiltro be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(TOperadorFiltro)

// Conditions users add to a statement: a column of the statement, a comparison and a bound
// value. Nothing typed becomes SQL text.
class TstFiltrosColuna : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    std::unique_ptr<TModuloCadastro> m_cidades;

    void exec(const QString &sql) { m_banco.exec(sql); }
    // The ids the statement gives with the condition.
    QString filtrar(const TCondicaoFiltro &c)
    {
        // Each call opens its own dataset on the test database, so conditions never stack.
        DataSet ds(nullptr, m_banco.db());
        const QString base = "select id, nome, valor, data, ativo from filtro_t where id < 100";
        const QStringList colunas{"id", "nome", "valor", "data", "ativo"};
        // The base keeps its "where id < 100" and the condition is added through SqlFiltrado, so
        // row 100 never appears even when it matches.
        ds.setSql(SqlFiltrado(base, " where " + CondicaoSql(c, colunas, "p1")));
        // The true and false conditions bind no value, so p1 is set only when the condition uses
        // it.
        if (ds.hasParam("p1"))
            ds.setParam("p1", ValorParametro(c));
        // Ordered by id, so the joined ids come out in a fixed order, e.g. "1,2,3".
        ds.setIndexFieldNames("id");
        ds.open();
        QStringList ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.value("id").toString();
        return ids.join(',');
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void condicoes_data();
    void condicoes();
    void colunaDeForaDaConsulta();
    void numerosDigitados_data();
    void numerosDigitados();
    void janelasNumericas_data();
    void janelasNumericas();
    void editFiltro_data();
    void editFiltro();
    void paginaFiltroDaPesquisa();
};

void TstFiltrosColuna::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    // When the program database is not available, initTestCase stops here and the database tests
    // do no work.
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    if (!m_banco.ativo())
        return;
    exec("create table filtro_t (id integer, nome varchar(40), valor numeric(10,2), data date, ativo boolean)");
    exec("insert into filtro_t values (1, 'Ana', 10.50, '2024-01-15', true), (2, 'ANA PAULA', 3, '2024-01-31', false), "
         "(3, 'D''Ávila', 10.49, '2024-02-01', true), (4, '', null, null, null), (5, null, 20, '2023-12-31', false), "
         "(100, 'Ana', 50, '2024-01-15', true)");
}

void TstFiltrosColuna::init()
{
    if (!m_banco.ativo())
        return;
    exec("delete from emitente");
    exec("delete from cidade");
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio, exterior) values "
         "(1, 'Lavras', 'MG', 3138203, false), (2, 'Ijaci', 'MG', 3130309, false), (3, 'Perdões', 'MG', 3149309, false), "
         "(4, 'Assunção', 'EX', 1, true)");
    // A new city module for each test, over the four cities just inserted.
    m_cidades = NovoModuloCidadeTeste();
    RegistrarRotinasUsuario();
}

void TstFiltrosColuna::cleanup()
{
    m_cidades.reset();
    // Resets the window hooks to their default after each test.
    GanchosJanelas() = TGanchosJanelas();
}

void TstFiltrosColuna::condicoes_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<TOperadorFiltro>("operador");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("semCaixa");
    QTest::addColumn<QString>("ids");
    using O = TOperadorFiltro;
    // Row 100 matches many of these and is always left out: the statement's own where stays.
    QTest::newRow("text equal, any case") << "nome" << O::Igual << QVariant("ana") << true << "1";
    // Compared exactly, "ana" matches no row, since the rows hold "Ana" and "ANA PAULA".
    QTest::newRow("text equal, exact") << "nome" << O::Igual << QVariant("ana") << false << "";
    // Row 5's null name and row 100 are not in the result; the empty text of row 4 is.
    QTest::newRow("text different, any case") << "nome" << O::Diferente << QVariant("ANA") << true << "2,3,4";
    // Contains matches without regard to case even when semCaixa is false, since the SQL uses
    // ilike.
    QTest::newRow("text contains, any case") << "nome" << O::Contem << QVariant("an") << false << "1,2";
    QTest::newRow("text does not contain") << "nome" << O::NaoContem << QVariant("an") << false << "3,4";
    QTest::newRow("apostrophe equal") << "nome" << O::Igual << QVariant("D'Ávila") << false << "3";
    QTest::newRow("apostrophe contained") << "nome" << O::Contem << QVariant("'") << false << "3";
    QTest::newRow("empty text equal") << "nome" << O::Igual << QVariant("") << false << "4";
    // Both injections are bound as plain text and match nothing; condicoes then checks that the
    // table still has six rows.
    QTest::newRow("quote injection in a text") << "nome" << O::Igual << QVariant("x' or '1'='1") << false << "";
    QTest::newRow("comment injection in a text") << "nome" << O::Contem << QVariant("a%'); delete from filtro_t; --")
                                                 << false << "";
    QTest::newRow("whole number greater or equal") << "id" << O::MaiorIgual << QVariant(qlonglong(2)) << false
                                                   << "2,3,4,5";
    QTest::newRow("whole number different") << "id" << O::Diferente << QVariant(qlonglong(3)) << false << "1,2,4,5";
    // 10.50 and 20 are greater than 10.49; row 4's null value matches no comparison.
    QTest::newRow("decimal greater") << "valor" << O::Maior << QVariant(10.49) << false << "1,5";
    QTest::newRow("decimal less or equal") << "valor" << O::MenorIgual << QVariant(10.5) << false << "1,2,3";
    // Row 2 holds exactly 3, which is not less than 3.0, so no row matches.
    QTest::newRow("decimal less") << "valor" << O::Menor << QVariant(3.0) << false << "";
    QTest::newRow("date equal") << "data" << O::Igual << QVariant(QDate(2024, 1, 15)) << false << "1";
    QTest::newRow("date until the end of January") << "data" << O::MenorIgual << QVariant(QDate(2024, 1, 31)) << false
                                                   << "1,2,5";
    QTest::newRow("date after") << "data" << O::Maior << QVariant(QDate(2024, 1, 31)) << false << "3";
    // Row 4's null ativo is neither true nor false.
    QTest::newRow("Boolean true") << "ativo" << O::Verdadeiro << QVariant() << false << "1,3";
    QTest::newRow("Boolean false") << "ativo" << O::Falso << QVariant() << false << "2,5";
    // The column name matches case-insensitively, and the value "Ana" then matches exactly.
    QTest::newRow("column named in another case") << "NOME" << O::Igual << QVariant("Ana") << false << "1";
}

void TstFiltrosColuna::condicoes()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, coluna);
    QFETCH(TOperadorFiltro, operador);
    QFETCH(QVariant, valor);
    QFETCH(bool, semCaixa);
    QFETCH(QString, ids);
    QCOMPARE(filtrar({coluna, operador, valor, semCaixa}), ids);
    // All six rows remain after every condition, including the injected ones.
    QCOMPARE(m_banco.scalar("select count(*) from filtro_t").toInt(), 6);
}

// The column must be one the statement returns: a name from elsewhere never reaches the SQL.
void TstFiltrosColuna::colunaDeForaDaConsulta()
{
    // A column the statement lacks and two names that try to close the quoting are all refused
    // with the same message.
    for (const QString &coluna : {QString("senha"), QString("nome) or (1=1"), QString("nome\" or \"1")}) {
        try {
            CondicaoSql({coluna, TOperadorFiltro::Igual, "x", false}, {"id", "nome"}, "p1");
            QFAIL("accepted");
        } catch (const ErroPrx &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "A coluna " + coluna + " não pertence à consulta filtrada.");
        }
    }
    // The caller's "Nome" is written as the statement's lowercase, quoted "nome", cast to text,
    // and compared with ilike against the bound :p1.
    QCOMPARE(CondicaoSql({"Nome", TOperadorFiltro::Contem, "x", false}, {"id", "nome"}, "p1"),
             "cast(filtro.\"nome\" as text) ilike :p1");
    QCOMPARE(CondicaoSql({"nome", TOperadorFiltro::NaoContem, "x", false}, {"nome"}, "p1"),
             "cast(filtro.\"nome\" as text) not ilike :p1");
    // For contains and not-contains the bound value is wrapped in %, and the apostrophe stays as
    // typed because it is never part of the SQL text.
    QCOMPARE(ValorParametro({"nome", TOperadorFiltro::NaoContem, "a'b", false}).toString(), "%a'b%");
}

void TstFiltrosColuna::numerosDigitados_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("inteiro");
    QTest::addColumn<QVariant>("decimal");
    QTest::newRow("digits") << "12" << QVariant(qlonglong(12)) << QVariant(12.0);
    QTest::newRow("blanks around") << " 7 " << QVariant(qlonglong(7)) << QVariant(7.0);
    QTest::newRow("minus") << "-5" << QVariant(qlonglong(-5)) << QVariant(-5.0);
    QTest::newRow("decimal comma") << "10,5" << QVariant() << QVariant(10.5);
    QTest::newRow("decimal point") << "10.5" << QVariant() << QVariant(10.5);
    QTest::newRow("leading comma") << ",5" << QVariant() << QVariant(0.5);
    // Anything left after the number, such as words, a second separator or letters, makes both
    // parsers give nothing.
    QTest::newRow("pasted injection") << "1 or 1=1" << QVariant() << QVariant();
    QTest::newRow("two separators") << "1,2,3" << QVariant() << QVariant();
    QTest::newRow("empty") << "" << QVariant() << QVariant();
    QTest::newRow("letters") << "12a" << QVariant() << QVariant();
}

void TstFiltrosColuna::numerosDigitados()
{
    QFETCH(QString, texto);
    QFETCH(QVariant, inteiro);
    QFETCH(QVariant, decimal);
    // Each parser returns an empty optional when the text is not a number of its kind.
    const auto i = InteiroDoTexto(texto);
    QCOMPARE(i ? QVariant(*i) : QVariant(), inteiro);
    const auto d = DecimalDoTexto(texto);
    QCOMPARE(d ? QVariant(*d) : QVariant(), decimal);
}

// The whole-number and decimal windows: the keys each takes, the value each reads, and a
// pasted text that is not a number kept out with the window still open.
void TstFiltrosColuna::janelasNumericas_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("colado"); // set at once, as a paste would
    QTest::addColumn<QVariant>("valor"); // none: refused
    // The whole-number edit takes only the digits: comma and letter are dropped, so "12,5x" reads
    // 125.
    QTest::newRow("inteiro") << false << "12,5x" << QString() << QVariant(qlonglong(125));
    QTest::newRow("decimal") << true << "12,5x" << QString() << QVariant(12.5);
    // A pasted text skips the key filter, so it is checked when F9 is pressed; the decimal window
    // accepts a point there.
    QTest::newRow("decimal colado com ponto") << true << QString() << "0.25" << QVariant(0.25);
    QTest::newRow("inteiro colado invalido") << false << QString() << "1 or 1=1" << QVariant();
    QTest::newRow("decimal colado invalido") << true << QString() << "1,2,3" << QVariant();
}

void TstFiltrosColuna::janelasNumericas()
{
    QFETCH(bool, decimal);
    QFETCH(QString, teclas);
    QFETCH(QString, colado);
    QFETCH(QVariant, valor);
    PromptRecorder prompts;
    // The same steps serve both windows: pick "Maior", type or paste, press F9, and cancel with
    // F10 if the window is still open.
    auto preencher = [&](TFFiltroNumero *f) {
        QVERIFY(f);
        QCOMPARE(f->lbCampo->text(), QStringLiteral("Valor"));
        f->cbOperador->setCurrentText("Maior");
        if (colado.isEmpty())
            QTest::keyClicks(f->edtCampo, teclas);
        else
            f->edtCampo->setText(colado);
        QTest::keyClick(f, Qt::Key_F9);
        if (f->isVisible()) // refused: the user gives up
            QTest::keyClick(f, Qt::Key_F10);
    };
    std::optional<Usuario::TFiltroEscolhido> r;
    if (decimal) {
        NaJanelaModal<TFFiltroDouble>([&](TFFiltroDouble *f) { preencher(f); });
        r = Usuario::ChamaFiltroDouble("valor", "Valor");
    } else {
        NaJanelaModal<TFFiltroInteger>([&](TFFiltroInteger *f) { preencher(f); });
        r = Usuario::ChamaFiltroInteger("id", "Valor");
    }
    // A refused value shows one prompt and the window gives no filter after it is cancelled.
    if (!valor.isValid()) {
        QVERIFY(!r);
        QCOMPARE(prompts.textos(), QStringList{"Informe um Número Válido!"});
        return;
    }
    QVERIFY(r);
    QCOMPARE(r->condicao.operador, TOperadorFiltro::Maior);
    QCOMPARE(r->condicao.valor, valor);
    QVERIFY(prompts.textos().isEmpty());
}

void TstFiltrosColuna::editFiltro_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("condicao"); // operator and value, empty for none
    QTest::newRow("text contains") << int(TNenhum) << "Contém" << "ana" << true << "Contém:ana";
    QTest::newRow("text does not contain") << int(TNenhum) << "Não Contém" << "ana" << true << "Não Contém:ana";
    // An empty text is still a valid comparison with the empty string.
    QTest::newRow("empty text still compares") << int(TNenhum) << "Igual" << "" << true << "Igual:";
    QTest::newRow("apostrophe kept as text") << int(TNenhum) << "Igual" << "O'Neil" << true << "Igual:O'Neil";
    // For numbers an empty text gives no condition, yet it still counts as valid.
    QTest::newRow("empty whole number: none") << int(TInteiro) << "Igual" << "" << true << "";
    QTest::newRow("whole number") << int(TInteiro) << "Maior ou Igual" << "10" << true << "Maior ou Igual:10";
    // A number that does not parse is reported as invalid and gives no condition.
    QTest::newRow("pasted injection in a number") << int(TInteiro) << "Igual" << "1 or 1=1" << false << "";
    QTest::newRow("decimal comma") << int(TFloat) << "Maior ou Igual" << "10,5" << true << "Maior ou Igual:10.5";
    QTest::newRow("empty decimal: none") << int(TFloat) << "Menor" << "" << true << "";
    QTest::newRow("date") << int(TData) << "Menor ou Igual" << "31/01/2024" << true << "Menor ou Igual:2024-01-31";
    QTest::newRow("impossible date") << int(TData) << "Igual" << "31/02/2024" << false << "";
    // A comparison text the edit does not know gives no condition without an error.
    QTest::newRow("unknown comparison: none") << int(TNenhum) << "Parecido" << "ana" << true << "";
}

// The print-time filter edit: its condition by kind and comparison.
void TstFiltrosColuna::editFiltro()
{
    QFETCH(int, tipo);
    QFETCH(QString, filtro);
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, condicao);
    TEditFiltroC e;
    e.setTipoValor(TTipoValor(tipo));
    e.Campo = "coluna";
    e.Filtro = filtro;
    e.setText(texto);
    bool ok = false;
    const auto c = e.Condicao(&ok);
    QCOMPARE(ok, valido);
    // Dates are written in ISO form, so the expected strings do not depend on the locale.
    const QString v = !c ? QString()
                         : c->valor.typeId() == QMetaType::QDate ? c->valor.toDate().toString(Qt::ISODate)
                                                                  : c->valor.toString();
    QCOMPARE(c ? TextoOperadorFiltro(c->operador) + ":" + v : QString(), condicao);
    if (c)
        QCOMPARE(c->coluna, "coluna");
}

// The search window's "Filtro" page as a user drives it: conditions added one by one,
// described in the memo, a number that is not one refused, "Limpar" back to every row.
void TstFiltrosColuna::paginaFiltroDaPesquisa()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    m_cidades->CriarDM();
    // The search window is built directly on the city module's data, showing all four cities.
    std::unique_ptr<TFPesquisaPadrao> p(qobject_cast<TFPesquisaPadrao *>(m_cidades->Janelas().CriarPesquisa(*m_cidades)));
    p->CampoCodigo = "codcidade";
    p->Modulo = "Cidade";
    p->show();
    DataSet *ds = p->DSPesquisa->dataSet();
    QCOMPARE(ds->recordCount(), 4);
    QVERIFY(p->PcTipoPesquisa->isTabEnabled(p->PcTipoPesquisa->indexOf(p->TabFiltro)));
    p->PcTipoPesquisa->setCurrentWidget(p->TabFiltro);
    // The column combo lists the six visible columns by caption.
    QCOMPARE(p->DBLookupComboBoxC1->count(), 6); // the visible columns, by caption
    auto escolher = [&](const QString &coluna) {
        const int i = p->DBLookupComboBoxC1->findText(coluna);
        QVERIFY(i >= 0);
        // Emitting activated picks the column as a click would; the add button then opens that
        // column's filter window.
        emit p->DBLookupComboBoxC1->activated(i);
    };

    escolher("Cidade");
    NaJanelaModal<TFFiltroString>([](TFFiltroString *f) {
        QVERIFY(f);
        QCOMPARE(f->lbCampo->text(), "Cidade");
        // No comparison is selected when the window opens, so one must be chosen.
        QCOMPARE(f->cbOperador->currentIndex(), -1);
        f->cbOperador->setCurrentText("Contém");
        QTest::keyClicks(f->edtcampo, "a");
        QTest::keyClick(f, Qt::Key_F9);
    });
    p->btnAdicionarFiltro->click();
    // Lavras, Ijaci and Assunção contain "a"; Perdões has none.
    QCOMPARE(ds->recordCount(), 3); // Perdões has no "a"; "Assunção" matches without regard to case
    escolher("Código");
    NaJanelaModal<TFFiltroInteger>([](TFFiltroInteger *f) {
        QVERIFY(f);
        f->cbOperador->setCurrentText("Maior ou Igual");
        // The key filter drops the letter before F9 is pressed.
        QTest::keyClicks(f->edtCampo, "2x"); // the letter is not typed
        QCOMPARE(f->edtCampo->text(), "2");
        QTest::keyClick(f, Qt::Key_F9);
    });
    p->btnAdicionarFiltro->click();
    // Each added condition becomes a line of the memo, joined by "\n | ".
    QCOMPARE(p->mFiltroAplicado->toPlainText(), "Cidade Contém a\n | Código Maior ou Igual 2");
    QStringList nomes;
    for (ds->first(); !ds->eof(); ds->next())
        nomes << ds->value("nomecidade").toString();
    nomes.sort();
    // Codes 2 and 4 are both at least 2 and contain "a"; Lavras, code 1, is left out.
    QCOMPARE(nomes, (QStringList{"Assunção", "Ijaci"}));
    // The second condition's value is bound as :prxfiltro2.
    QVERIFY(p->parametro.contains(":prxfiltro2"));

    // A pasted text that is not a number is refused; the dialog stays until cancelled.
    escolher("Código IBGE");
    NaJanelaModal<TFFiltroInteger>([](TFFiltroInteger *f) {
        QVERIFY(f);
        f->cbOperador->setCurrentText("Igual");
        f->edtCampo->setText("1 or 1=1");
        QTest::keyClick(f, Qt::Key_F9);
        QVERIFY(f->isVisible());
        QTest::keyClick(f, Qt::Key_F10);
    });
    p->btnAdicionarFiltro->click();
    QCOMPARE(prompts.textos(), QStringList{"Informe um Número Válido!"});
    // The refused condition leaves the two cities from before.
    QCOMPARE(ds->recordCount(), 2);

    escolher("Exterior");
    NaJanelaModal<TFFiltroBoolean>([](TFFiltroBoolean *f) {
        QVERIFY(f);
        QCOMPARE(f->chCampo->text(), "Exterior");
        f->chCampo->setChecked(true);
        QTest::keyClick(f, Qt::Key_F9);
    });
    p->btnAdicionarFiltro->click();
    // Only Assunção is abroad, so it alone remains.
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->value("nomecidade").toString(), "Assunção");
    QVERIFY(p->mFiltroAplicado->toPlainText().endsWith("\n | Exterior Sim"));

    // Limpar restores the original statement and clears the memo and the parameters, bringing back
    // all four cities.
    p->btnLimparFiltro->click();
    QCOMPARE(ds->recordCount(), 4);
    QCOMPARE(p->mFiltroAplicado->toPlainText(), "");
    QCOMPARE(p->parametro, "");
    QCOMPARE(ds->sql(), p->SqlOriginal);
    // When PRX_TELAS names a directory, a screenshot of the page is saved there.
    if (!qEnvironmentVariableIsEmpty("PRX_TELAS"))
        p->grab().save(qEnvironmentVariable("PRX_TELAS") + "/pesquisa_filtro.png");
}

QTEST_MAIN(TstFiltrosColuna)
#include "tst_filtroscoluna.moc"
