/*
 * Tests per-user grid layouts. The byte format reads back only its own marked version 1 JSON.
 * Layouts are saved when a list window closes, are kept per user code and window name, and are
 * reapplied when the window opens. Foreign or unreadable bytes leave the design layout in place.
 * Each test starts as user 1 on the city list over the test database, drives the column chooser
 * through a modal-window hook, then triggers the layout action; cleanup drops the module and
 * resets the hooks so no test leaks into the next.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "core/dados/configuracaoformulario.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/ui/editarlista.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/listapadrao.h"
#include "shell/usuario/layoutgrade.h"
#include "shell/usuario/registrarusuario.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Per-user window layouts: stored in our own format per user and window, given back when the
// window opens; bytes we cannot read leave the design's layout.
class TstLayoutUsuario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Prepared once in initTestCase with users 1 and 2; every database test shares its tables.
    BancoProgramaTeste m_banco;
    std::unique_ptr<TModuloCadastro> m_cidades;

    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // The session source only returns this code and name, so a code with no user row, such as 3,
    // still logs in.
    void logar(int codigo)
    {
        DefinirFonteUsuarioLogado([codigo] { return TUsuarioSessao{codigo, QStringLiteral("U%1").arg(codigo)}; });
    }
    std::unique_ptr<TFListaPadrao> abrirLista()
    {
        return AbrirListaCidadeTeste(*m_cidades);
    }
    // The grid's visible columns as "field:title" and its font as "size/bold".
    static QString retrato(TDBGridC *g)
    {
        QStringList r;
        for (const TColumn &c : g->Columns())
            if (c.Visible)
                r << c.FieldName + ":" + c.Caption;
        // Example result: "codcidade:Código uf:UF | 12/bold"; hidden columns are left out, so
        // unchecking a field removes its pair.
        return r.join(' ') + " | " + QString::number(g->font().pointSize()) + (g->font().bold() ? "/bold" : "/plain");
    }
    // The column chooser on the next modal window: unchecks uncheck, font size and bold.
    void noEscolhedor(const QStringList &desmarcar, const QString &fonte, bool negrito, bool restaurar = false)
    {
        // This installs a handler for the next modal chooser, so it must be called before the
        // action that opens the dialog.
        NaJanelaModal<TFEditarLista>([=](TFEditarLista *e) {
            QVERIFY(e);
            for (int i = 0; i < e->clCampos->count(); ++i)
                if (desmarcar.contains(e->clCampos->item(i)->text()))
                    e->clCampos->item(i)->setCheckState(Qt::Unchecked);
            e->EdtFonte->setText(fonte);
            e->CBNegrito->setChecked(negrito);
            // The restore button replaces the Enter confirmation, so the font and checks set above
            // are overridden by the design.
            if (restaurar)
                e->btnLimparXXX->click();
            else
                QTest::keyClick(e->EdtFonte, Qt::Key_Return);
        });
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formatoDasColunas_data();
    void formatoDasColunas();
    void doisUsuarios();
    void bytesDeOutroPrograma();
    void ordenacaoPorTituloVolta();
    void restaurarPadrao();
    void camposQueOLayoutNaoNomeia_data();
    void camposQueOLayoutNaoNomeia();
};

void TstLayoutUsuario::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false), (2, 'BIA', 'bia', 'b2', false, false)");
}

void TstLayoutUsuario::init()
{
    // Without a database the setup is skipped, and the tests that require it skip themselves.
    if (!m_banco.ativo())
        return;
    PrepararCidadesTeste(m_banco);
    m_cidades = NovoModuloCidadeTeste();
    RegistrarRotinasUsuario();
    logar(1);
}

void TstLayoutUsuario::cleanup()
{
    m_cidades.reset();
    // Resetting the hooks drops any modal handler a test left unused, so it cannot fire in the
    // next test.
    GanchosJanelas() = TGanchosJanelas();
    // This undoes any user switch a test made before the next init.
    logar(1);
}

void TstLayoutUsuario::formatoDasColunas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("legivel");
    // A non-ASCII caption, a zero width and a hidden column make the round trip cover each
    // attribute.
    const QList<TColunaLayout> colunas{{"codcidade", "Código ↓", 60, true}, {"uf", "UF", 0, false}};
    QTest::newRow("ours") << ColunasParaBytes(colunas) << true;
    // The explicit length keeps the embedded zero bytes, which a C-string constructor would cut
    // off.
    QTest::newRow("another program's stream") << QByteArray("TPF0\x0eTDBGridColumns\x00\x01\x07", 22) << false;
    // Marker and shape match, but only version 1 is readable.
    QTest::newRow("a later version") << QByteArray(R"({"formato":"prontivex.layoutgrade","versao":2,"colunas":[]})")
                                     << false;
    QTest::newRow("JSON without the marker") << QByteArray(R"({"versao":1,"colunas":[]})") << false;
    // One column with no field rejects the whole layout, not just that column.
    QTest::newRow("a column without a field") << QByteArray(R"({"formato":"prontivex.layoutgrade","versao":1,)"
                                                            R"("colunas":[{"titulo":"X"}]})")
                                              << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstLayoutUsuario::formatoDasColunas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, legivel);
    const auto lidas = ColunasDeBytes(bytes);
    // Unreadable bytes must give no value at all rather than an empty column list.
    QCOMPARE(lidas.has_value(), legivel);
    if (legivel)
        QCOMPARE(*lidas, (QList<TColunaLayout>{{"codcidade", "Código ↓", 60, true}, {"uf", "UF", 0, false}}));
}

// Two users keep different layouts of one window; a third sees the design.
void TstLayoutUsuario::doisUsuarios()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    QString design;
    {
        auto w = abrirLista();
        design = retrato(w->DGLista);
        // User 1 hides UF and Região and picks 12-point bold; the width set next is stored when
        // the window closes.
        noEscolhedor({"UF", "Região"}, "12", true);
        w->EditarLayoutdaGrida1->trigger();
        w->DGLista->setColumnWidth(1, 210);
        w->close();
    }
    logar(2);
    {
        auto w = abrirLista();
        QCOMPARE(retrato(w->DGLista), design);
        noEscolhedor({"Código IBGE"}, "9", false);
        w->EditarLayoutdaGrida1->trigger();
        w->close();
    }
    // One configuration row per user for this window, not one shared row.
    QCOMPARE(scalar("select count(*) from configuracaoformulario where formulario = 'TFListaCidade'").toInt(), 2);

    logar(1);
    {
        auto w = abrirLista();
        QCOMPARE(retrato(w->DGLista),
                 "codcidade:Código nomecidade:Cidade codigomunicipio:Código IBGE exterior:Exterior | 12/bold");
        QCOMPARE(w->DGLista->columnWidth(1), 210);
        w->close();
    }
    logar(2);
    {
        auto w = abrirLista();
        // User 2 hid only Código IBGE and chose 9 plain, so UF and Região still show.
        QCOMPARE(retrato(w->DGLista), "codcidade:Código nomecidade:Cidade uf:UF exterior:Exterior regiao:Região | 9/plain");
        w->close();
    }
    logar(3);
    {
        auto w = abrirLista();
        // User 3 has no stored row, so the design layout comes back unchanged.
        QCOMPARE(retrato(w->DGLista), design);
    }
    QVERIFY(prompts.alertas.isEmpty());
}

// A layout another program stored (its own stream format) is left alone: the design shows,
// nothing is said, and closing stores ours over it.
void TstLayoutUsuario::bytesDeOutroPrograma()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    // This stores a form row for user 1 by hand and keeps its key for the list row below.
    const int cod = scalar("insert into configuracaoformulario (codfuncionario, formulario, codigoultimaordenacao) "
                           "values (1, 'TFListaCidade', 0) returning codconfiguracaoformulario")
                        .toInt();
    // The list bytes are not our format, while font size 20, bold and a sort sit beside them; none
    // of these may be applied.
    exec(QString("insert into configuracaoformulariolistas (codconfiguracaoformulario, nomelista, lista, tamanhofonte, "
                 "ordenacao, negrito) values (%1, 'DGLista', decode('545046300e5444424772696400', 'hex'), 20, "
                 "'nomecidade', true)")
             .arg(cod));
    auto w = abrirLista();
    QVERIFY(!w->DGLista->font().bold());
    QVERIFY(w->DGLista->font().pointSize() != 20);
    // The grid falls back to all six of the data set's columns.
    QCOMPARE(w->DGLista->Columns().size(), 6);
    QVERIFY(prompts.alertas.isEmpty());
    w->close();
    // Closing writes our own format into the same row instead of adding a second one.
    QVERIFY(ColunasDeBytes(scalar("select lista from configuracaoformulariolistas").toByteArray()).has_value());
    QCOMPARE(scalar("select count(*) from configuracaoformulariolistas").toInt(), 1);
}

// A title sort stored with the layout comes back with its arrow, and the simple search knows
// its column; the sort order in force is stored too.
void TstLayoutUsuario::ordenacaoPorTituloVolta()
{
    PRX_REQUIRE_DB();
    {
        auto w = abrirLista();
        w->DGLista->OrdenarColuna(1);
        // A second click on the same column turns ascending into descending.
        w->DGLista->OrdenarColuna(1); // descending
        w->close();
    }
    QCOMPARE(scalar("select ordenacao from configuracaoformulariolistas").toString(), "nomecidade DESC");
    auto w = abrirLista();
    DataSet *ds = w->DGLista->dataSet();
    QCOMPARE(ds->indexFieldNames(), "nomecidade DESC");
    ds->first();
    // The data set is ordered by the stored sort, so its first row is the first city in descending
    // name order.
    QCOMPARE(ds->value("nomecidade").toString(), "Perdões");
    // The restored sort also puts the descending arrow back on the column title.
    QCOMPARE(w->DGLista->Columns().at(1).Caption, "Cidade" + TDBGridC::SetaDesc);
    QCOMPARE(w->TextoStatus(2), "Ordenação :  Cidade");
}

// "Restaurar Padrão" brings back the data set's own columns and the design's font.
void TstLayoutUsuario::restaurarPadrao()
{
    PRX_REQUIRE_DB();
    auto w = abrirLista();
    const QString design = retrato(w->DGLista);
    const int largura = w->DGLista->columnWidth(1);
    noEscolhedor({"UF", "Cidade"}, "14", true);
    w->EditarLayoutdaGrida1->trigger();
    QVERIFY(retrato(w->DGLista) != design);
    QVERIFY(!retrato(w->DGLista).contains("uf:"));
    // With no unchecks and the restore flag, the chooser's restore button is pressed instead of
    // Enter.
    noEscolhedor({}, "14", true, true);
    w->EditarLayoutdaGrida1->trigger();
    QCOMPARE(retrato(w->DGLista), design);
    // After restore the width is computed with the design's font, not the 14-point bold font
    // chosen earlier.
    QCOMPARE(w->DGLista->columnWidth(1), largura); // measured with the design's font
}

// A window that shows some of its data set's fields (its own columns): a field the stored
// layout does not name keeps the window's visibility, whether the data set is open when the
// layout comes back or opens later, and a bare-named column a layout of an older version
// stored for a field the window does not show is left out.
struct JanelaDuasColunas {
    QWidget janela;
    DataSet dados;
    // This binds the grid to the data set that is declared just above it.
    DataSource fonte{nullptr, &dados};
    // The grid's parent is the window widget, which owns it and deletes it.
    TDBGridC *grade = new TDBGridC(&janela);
    JanelaDuasColunas()
    {
        // These object names are the form and list names the layout is stored under; the
        // older-layout branch writes under the same names.
        janela.setObjectName("FJanelaDuasColunas");
        grade->setObjectName("DGLista");
        dados.setSql("select codcidade, nomecidade, uf, codigomunicipio from cidade order by codcidade");
        grade->setDataSource(&fonte);
        // Only two of the query's four fields become columns, so uf and codigomunicipio are fields
        // the window does not show.
        grade->setColumns({{"codcidade", "Código", 60}, {"nomecidade", "Cidade", 200}});
    }
};

void TstLayoutUsuario::camposQueOLayoutNaoNomeia_data()
{
    QTest::addColumn<bool>("gravadoPelaJanela");
    QTest::addColumn<bool>("abreDepois");
    QTest::newRow("stored by the window, data set open") << true << false;
    QTest::newRow("stored by the window, data set opened later") << true << true;
    // Only this older-layout row stores uf and codigomunicipio as visible, bare-named columns.
    QTest::newRow("an older layout naming a hidden field") << false << false;
}

void TstLayoutUsuario::camposQueOLayoutNaoNomeia()
{
    PRX_REQUIRE_DB();
    QFETCH(bool, gravadoPelaJanela);
    QFETCH(bool, abreDepois);
    PromptRecorder prompts;
    if (gravadoPelaJanela) {
        JanelaDuasColunas antes;
        antes.dados.open();
        antes.grade->setColumnWidth(1, 230);
        // The layout is captured from a live window with column 1 widened to 230.
        Usuario::SalvaConfiguracaoFormulario(&antes.janela, 0);
    } else {
        TLayoutFormulario velho;
        TLayoutGrade g;
        g.nomeLista = "DGLista";
        g.colunas = QList<TColunaLayout>{{"codcidade", "Código", 60, true}, {"nomecidade", "Cidade", 230, true},
                                         {"uf", "uf", 0, true}, {"codigomunicipio", "codigomunicipio", 0, true}};
        velho.grades << g;
        GravarConfiguracaoFormulario(1, "FJanelaDuasColunas", velho);
    }
    JanelaDuasColunas depois;
    if (!abreDepois)
        depois.dados.open();
    int ordem = -1;
    // Depending on the row, the data set is already open when the layout is loaded or opens only
    // afterwards, and the result must match either way.
    Usuario::CarregaConfiguracaoFormulario(&depois.janela, ordem);
    if (abreDepois)
        depois.dados.open();
    // Only the columns part is compared; the two unshown fields must stay out.
    QCOMPARE(retrato(depois.grade).section(" | ", 0, 0), "codcidade:Código nomecidade:Cidade");
    // The stored width of column 1 is restored in every row.
    QCOMPARE(depois.grade->columnWidth(1), 230);
    QVERIFY(prompts.alertas.isEmpty());
}

QTEST_MAIN(TstLayoutUsuario)
#include "tst_layoutusuario.moc"
