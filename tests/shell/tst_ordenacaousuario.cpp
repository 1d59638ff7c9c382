/*
 * Tests user sort orders for the city register. TextoOrdenacao turns a list of fields into order
 * text. An order chosen in a list's combo sorts and positions the rows. A remembered order that
 * was later deleted is forgotten, columns move within an order, and an order can be defined
 * through its modal windows. Order names stay unique, and orders also work on a paged list. init
 * empties both order tables, reloads the cities and builds a fresh city module. cleanup drops the
 * module and resets the window hooks, so modal handlers from one test cannot fire in the next.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "core/dados/camposordenacao.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/cadastros/listacidade.h"
#include "shell/framework/controles.h"
#include "shell/framework/paginacao.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/listapadrao.h"
#include "shell/usuario/cadastrocampos_ordenacao.h"
#include "shell/usuario/cadastroordenacao.h"
#include "shell/usuario/listacampos_ordenacao.h"
#include "shell/usuario/listaordenacao.h"
#include "shell/usuario/moduloordenacao.h"
#include "shell/usuario/ordenacaolista.h"
#include "shell/usuario/registrarusuario.h"

#include <QAction>
#include <QCheckBox>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// User sort orders: their text, applying them to a list, and defining one through the windows.
class TstOrdenacaoUsuario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Database helper. When it is not active, init returns at once and the database tests stop at
    // PRX_REQUIRE_DB.
    BancoProgramaTeste m_banco;
    std::unique_ptr<TModuloCadastro> m_cidades;

    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // An order of "Cidade" with its columns ("campo desc" when descending); its code.
    int criarOrdem(const QString &nome, bool inicio, const QStringList &colunas)
    {
        // The name and flag are pasted into the SQL text, so test names must not contain a quote.
        // The insert returns the new codordenacao.
        const int codigo = scalar(QString("insert into ordenacao (modulo, nomeordenacao, posicionainiciolista) values "
                                          "('Cidade', '%1', %2) returning codordenacao")
                                      .arg(nome, inicio ? "true" : "false"))
                               .toInt();
        for (int i = 0; i < colunas.size(); ++i) {
            // Any second word marks the column descending. For example, "nomecidade desc" gives
            // campo nomecidade with decrescente true, while "codcidade" alone is ascending. The
            // caption repeats the field name, and positions run from 1 in list order.
            const QStringList p = colunas.at(i).split(' ');
            exec(QString("insert into ordenacaocampo (codordenacao, campo, caption, decrescente, posicao) "
                         "values (%1, '%2', '%2', %3, %4)")
                     .arg(codigo)
                     .arg(p.at(0), p.size() > 1 ? "true" : "false")
                     .arg(i + 1));
        }
        return codigo;
    }
    std::unique_ptr<TFListaPadrao> abrirListaCidades()
    {
        return AbrirListaCidadeTeste(*m_cidades);
    }
    // moveTo is 1-based here, so the loop visits records 1 to recordCount. It leaves the dataset
    // on its last record.
    QStringList nomes(DataSet *ds)
    {
        QStringList r;
        for (int i = 1; i <= ds->recordCount(); ++i) {
            ds->moveTo(i);
            r << ds->value("nomecidade").toString();
        }
        return r;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void textoOrdenacao_data();
    void textoOrdenacao();
    void aplicarNaLista_data();
    void aplicarNaLista();
    void ordemLembradaQueNaoExisteMais();
    void moverColunas();
    void definirPelasJanelas();
    void nomeUnicoEntreRegistros();
    void ordemNaListaPaginada();
};

void TstOrdenacaoUsuario::initTestCase()
{
    // Set before the database and windows are prepared, so PRONTIVEX_HOME already points at the
    // temporary directory.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
}

void TstOrdenacaoUsuario::init()
{
    if (!m_banco.ativo())
        return;
    // Child rows go first, before the orders they belong to.
    exec("delete from ordenacaocampo");
    exec("delete from ordenacao");
    // Adds a second city named Ijaci with code 4. Two rows then share a name, and only the second
    // sort column decides their order.
    PrepararCidadesTeste(m_banco, "(4, 'Ijaci', 'SP', 3500000)");
    m_cidades = NovoModuloCidadeTeste();
    RegistrarRotinasUsuario();
}

void TstOrdenacaoUsuario::cleanup()
{
    m_cidades.reset();
    // Restores the default hooks so a NaJanelaModal handler left over from this test is not used
    // by the next one.
    GanchosJanelas() = TGanchosJanelas();
}

void TstOrdenacaoUsuario::textoOrdenacao_data()
{
    QTest::addColumn<QList<TCampoOrdenacao>>("campos");
    QTest::addColumn<QString>("texto");
    // The text starts with a blank. Fields are separated by " , " and a descending field gets "
    // DESC".
    QTest::newRow("none") << QList<TCampoOrdenacao>{} << "";
    QTest::newRow("one ascending") << QList<TCampoOrdenacao>{{"nome", "", false, 1}} << " nome";
    QTest::newRow("descending then ascending")
        << QList<TCampoOrdenacao>{{"nome", "", true, 1}, {"codigo", "", false, 2}} << " nome DESC , codigo";
    QTest::newRow("three") << QList<TCampoOrdenacao>{{"a", "", false, 1}, {"b", "", true, 2}, {"c", "", true, 3}}
                           << " a , b DESC , c DESC";
}

void TstOrdenacaoUsuario::textoOrdenacao()
{
    QFETCH(QList<TCampoOrdenacao>, campos);
    QFETCH(QString, texto);
    QCOMPARE(TextoOrdenacao(campos), texto);
}

void TstOrdenacaoUsuario::aplicarNaLista_data()
{
    QTest::addColumn<QStringList>("colunas");
    QTest::addColumn<bool>("inicio");
    QTest::addColumn<QStringList>("ordem");
    QTest::addColumn<QString>("atual");
    // Name descending, then code, gives Perdões, Lavras, Ijaci 2, Ijaci 4. Starting at the end
    // places the current row on record 4, Ijaci 4.
    QTest::newRow("name descending, code; last row") << QStringList{"nomecidade desc", "codcidade"} << false
                                                     << QStringList{"Perdões", "Lavras", "Ijaci", "Ijaci"} << "Ijaci 4";
    // With codcidade descending the two Ijacis swap, so Ijaci 4 is the first row.
    QTest::newRow("name, code descending; first row") << QStringList{"nomecidade", "codcidade desc"} << true
                                                      << QStringList{"Ijaci", "Ijaci", "Lavras", "Perdões"} << "Ijaci 4";
    // With both columns ascending, Ijaci 2 comes before Ijaci 4 and is the first row.
    QTest::newRow("name ascending, code; first row") << QStringList{"nomecidade", "codcidade"} << true
                                                     << QStringList{"Ijaci", "Ijaci", "Lavras", "Perdões"} << "Ijaci 2";
    QTest::newRow("a column the list lacks is left out") << QStringList{"bairro", "uf desc", "nomecidade"} << true
                                                         << QStringList{"Ijaci", "Ijaci", "Lavras", "Perdões"} << "Ijaci 4";
}

// Choosing an order in "Ordenação Personalizada" sorts the list and places it on its first
// or last row; the window remembers the order in force.
void TstOrdenacaoUsuario::aplicarNaLista()
{
    PRX_REQUIRE_DB();
    QFETCH(QStringList, colunas);
    QFETCH(bool, inicio);
    QFETCH(QStringList, ordem);
    QFETCH(QString, atual);
    const int codigo = criarOrdem("Teste", inicio, colunas);
    auto w = abrirListaCidades();
    // The combo lists only the one order just created for "Cidade".
    QVERIFY(w->dblOrdenacao->isEnabled());
    QCOMPARE(w->dblOrdenacao->count(), 1);
    w->DGLista->OrdenarColuna(0); // a title sort first: the order clears its arrow
    w->dblOrdenacao->setFocus();
    // Down from no selection picks the first and only entry. That is a user choice, so the order
    // is applied.
    QTest::keyClick(w->dblOrdenacao, Qt::Key_Down); // the user's choice
    QCOMPARE(w->dblOrdenacao->keyValue().toInt(), codigo);
    QCOMPARE(w->CodigoUltimaOrdenacao, codigo);
    DataSet *ds = w->DGLista->dataSet();
    QCOMPARE(ds->value("nomecidade").toString() + " " + ds->value("codcidade").toString(), atual);
    // The four cities: record 1 when the order starts at the top, record 4 when it starts at the
    // end.
    QCOMPARE(ds->recNo(), inicio ? 1 : 4);
    QVERIFY(!w->DGLista->Columns().at(0).Caption.contains(TDBGridC::SetaAsc));
    QCOMPARE(nomes(ds), ordem);

    // A title click empties the combo and forgets the order.
    w->DGLista->OrdenarColuna(1);
    // CodigoUltimaOrdenacao drops back to 0 and the combo loses its selection.
    QCOMPARE(w->CodigoUltimaOrdenacao, 0);
    QCOMPARE(w->dblOrdenacao->currentIndex(), -1);
}

// A window that remembers an order deleted since shows none and keeps its own order.
void TstOrdenacaoUsuario::ordemLembradaQueNaoExisteMais()
{
    PRX_REQUIRE_DB();
    const int codigo = criarOrdem("Apagada", true, {"nomecidade desc"});
    auto w = abrirListaCidades();
    int lembrado = codigo;
    // lembrado is passed by reference. The first call applies the remembered order, so the
    // name-descending list starts at Perdões.
    Usuario::CarregarOrdenacao("Cidade", w->QListaOrdenacao, w->dblOrdenacao, lembrado, w->DGLista);
    QCOMPARE(w->DGLista->dataSet()->value("nomecidade").toString(), "Perdões");

    exec("delete from ordenacaocampo");
    exec("delete from ordenacao");
    // The remembered code no longer exists, so the call resets lembrado to 0 and leaves the combo
    // empty.
    Usuario::CarregarOrdenacao("Cidade", w->QListaOrdenacao, w->dblOrdenacao, lembrado, w->DGLista);
    QCOMPARE(lembrado, 0);
    QCOMPARE(w->dblOrdenacao->currentIndex(), -1);
}

// Up on the first column and down on the last change nothing; a gap left by a deletion stays.
void TstOrdenacaoUsuario::moverColunas()
{
    PRX_REQUIRE_DB();
    const int codigo = criarOrdem("Mover", true, {"nomecidade", "uf", "codcidade"});
    TModuloCampos_Ordenacao &m = ModuloCampos_Ordenacao();
    // CriarDM must run before DM() is used. The list is closed, given this order's code and
    // reopened so it shows only this order's columns.
    m.CriarDM();
    DataSet *lista = m.DM()->QLista;
    lista->close();
    lista->setParam("codordenacao", codigo);
    lista->open();
    auto ordem = [&] {
        QStringList r;
        for (const TCampoOrdenacao &c : LerCamposOrdenacao(codigo))
            r << c.campo + QString::number(c.posicao);
        return r.join(' ');
    };
    lista->first();
    // Up on the first row changes nothing.
    m.SubirCampo(m.DM()->DSLista);
    QCOMPARE(ordem(), "nomecidade1 uf2 codcidade3");
    // Down swaps positions: uf becomes 1 and nomecidade becomes 2.
    m.DescerCampo(m.DM()->DSLista);
    QCOMPARE(ordem(), "uf1 nomecidade2 codcidade3");
    QCOMPARE(lista->value("campo").toString(), "nomecidade"); // the moved row stays current
    lista->last();
    // Down on the last row changes nothing.
    m.DescerCampo(m.DM()->DSLista);
    QCOMPARE(ordem(), "uf1 nomecidade2 codcidade3");
    // Leaves positions 1 and 3, with a gap at 2.
    exec("delete from ordenacaocampo where campo = 'nomecidade'");
    lista->refresh();
    lista->last();
    // Moving codcidade up takes position 2 from the gap instead of swapping it with uf.
    m.SubirCampo(m.DM()->DSLista);
    QCOMPARE(ordem(), "uf1 codcidade2"); // into the gap, not above uf
    // The next position is one past the highest in use, 2 + 1 = 3. An order with no columns starts
    // at 1.
    QCOMPARE(m.NumeroProximaSequencia(codigo), 3);
    QCOMPARE(m.NumeroProximaSequencia(codigo + 1000), 1);
}

// A city list -> "Ordenação" -> a new order with two columns -> chosen in the list's combo.
void TstOrdenacaoUsuario::definirPelasJanelas()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    auto w = abrirListaCidades();
    QVERIFY(w->Ordenao1->isEnabled());
    bool listaAberta = false, cadastroAberto = false;
    int colunasGravadas = 0;
    // Installs a handler for the next modal column window. It picks the caption in the combo,
    // ticks descending if asked and saves with F9. A saved column closes the window and is
    // counted. A refused one keeps the window open, and F10 closes it.
    auto escolherColuna = [&](const QString &caption, bool decrescente, bool grava = true) {
        NaJanelaModal<TFCadastroCampos_Ordenacao>([&, caption, decrescente, grava](TFCadastroCampos_Ordenacao *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            TDBLookupComboBoxC *combo = c->DBLookupComboBoxC1;
            QCOMPARE(combo->count(), 6); // the city list's visible columns
            const int i = combo->findText(caption);
            QVERIFY(i >= 0);
            // setCurrentIndex alone does not emit activated, which a user's pick would; both are
            // done to mimic the user.
            emit combo->activated(i);
            combo->setCurrentIndex(i);
            if (decrescente)
                c->DBCheckBox1->click();
            QTest::keyClick(c, Qt::Key_F9);
            QCOMPARE(c->isVisible(), !grava);
            if (grava)
                ++colunasGravadas;
            else
                QTest::keyClick(c, Qt::Key_F10);
        });
    };
    // Each handler is installed before the action that opens its modal window. The action blocks
    // until the window closes, and the handlers nest in that order: list, then order record, then
    // column.
    NaJanelaModal<TFListaOrdenacao>([&](TFListaOrdenacao *l) {
        QVERIFY(l);
        listaAberta = true;
        auto fim = qScopeGuard([l] { l->close(); });
        QCOMPARE(l->windowTitle(), "Lista Ordenação Filtro");
        QVERIFY(l->StatusBar->isHidden());
        QVERIFY(!l->Ordenao1->isVisible() && !l->Ordenao1->isEnabled());
        QVERIFY(!l->BtnPesquisa->isEnabled());
        NaJanelaModal<TFCadastroOrdenacao>([&](TFCadastroOrdenacao *c) {
            QVERIFY(c);
            cadastroAberto = true;
            auto fimc = qScopeGuard([c] { c->close(); });
            // The columns panel stays disabled until the order itself is saved.
            QVERIFY(!c->Panel1->isEnabled()); // a new order: no columns yet
            QVERIFY(c->BtnPrimeiro->isHidden());
            c->DBEditC2->setFocus();
            QTest::keyClicks(c->DBEditC2, "Por nome decrescente");
            QTest::keyClick(c, Qt::Key_F9);
            QVERIFY(c->isVisible()); // saved: the columns come next
            QVERIFY(c->Panel1->isEnabled());
            QVERIFY(!c->BtnSair->isHidden());
            auto *filhos = c->Panel1->findChild<TFListaCampos_Ordenacao *>();
            QVERIFY(filhos);
            // The first column is opened with F1 on the child grid and the second with BtnNovo.
            // Each is preceded by its own handler.
            escolherColuna("Cidade", true);
            QTest::keyClick(filhos->DGLista, Qt::Key_F1);
            escolherColuna("Código", false);
            filhos->BtnNovo->click();
            QCOMPARE(filhos->DGLista->dataSet()->recordCount(), 2);
            // The same column twice in one order is refused.
            escolherColuna("Cidade", false, false);
            filhos->BtnNovo->click();
            QCOMPARE(filhos->DGLista->dataSet()->recordCount(), 2);
            c->BtnSair->click();
        });
        l->BtnNovo->click();
        // Back in the order list after the record window closes, the one new order is shown.
        QCOMPARE(l->DGLista->dataSet()->recordCount(), 1);
    });
    w->Ordenao1->trigger();
    QVERIFY(listaAberta && cadastroAberto);
    QCOMPARE(colunasGravadas, 2);
    // The refusal names the code of the first saved column row, the lowest codordenacaocampo.
    QVERIFY(prompts.textos().contains("Campo nomecidade já Informado no Código "
                                      + scalar("select min(codordenacaocampo) from ordenacaocampo").toString()));
    // Cidade is descending at position 1 and Código ascending at position 2.
    QCOMPARE(scalar("select string_agg(caption || ':' || decrescente || ':' || posicao, ' ' order by posicao) "
                    "from ordenacaocampo").toString(),
             "Cidade:true:1 Código:false:2");
    QCOMPARE(scalar("select modulo from ordenacao").toString(), "Cidade");

    // The combo has the new order: the user picks it.
    QCOMPARE(w->dblOrdenacao->count(), 1);
    w->dblOrdenacao->setFocus();
    QTest::keyClick(w->dblOrdenacao, Qt::Key_Down);
    // Names descending; the two Ijacis tie on name.
    QCOMPARE(nomes(w->DGLista->dataSet()), (QStringList{"Perdões", "Lavras", "Ijaci", "Ijaci"}));
    // A screenshot is saved only when PRX_TELAS names a folder.
    if (!qEnvironmentVariableIsEmpty("PRX_TELAS"))
        w->grab().save(qEnvironmentVariable("PRX_TELAS") + "/lista_ordenada.png");
}

// Two orders cannot share a name, even of different registers.
void TstOrdenacaoUsuario::nomeUnicoEntreRegistros()
{
    PRX_REQUIRE_DB();
    // An order named "Por nome" already exists under another module, with code 3. setval makes 4
    // the next code the sequence hands out.
    exec("insert into ordenacao (codordenacao, modulo, nomeordenacao) values (3, 'Cargo', 'Por nome')");
    exec("select setval('ordenacao_codordenacao_seq', 3)");
    PromptRecorder prompts;
    prompts.padrao = true;
    auto w = abrirListaCidades();
    NaJanelaModal<TFListaOrdenacao>([&](TFListaOrdenacao *l) {
        QVERIFY(l);
        auto fim = qScopeGuard([l] { l->close(); });
        NaJanelaModal<TFCadastroOrdenacao>([&](TFCadastroOrdenacao *c) {
            QVERIFY(c);
            auto fimc = qScopeGuard([c] { c->close(); });
            c->DBEditC2->setFocus();
            QTest::keyClicks(c->DBEditC2, "Por nome");
            QTest::keyClick(c, Qt::Key_F9);
            // BtnSair is shown only after a successful save, so hidden means the save was refused.
            QVERIFY(c->BtnSair->isHidden()); // not saved
            QTest::keyClick(c, Qt::Key_F10);
        });
        l->BtnNovo->click();
    });
    w->Ordenao1->trigger();
    // The message cites code 3 of the Cargo order.
    QCOMPARE(prompts.textos().first(), "Nome Ordenação Por nome já Informado no Código 3");
    QCOMPARE(scalar("select count(*) from ordenacao").toInt(), 1);
    // The cancelled order's code is given back.
    QCOMPARE(scalar("select nextval('ordenacao_codordenacao_seq')").toInt(), 4);
}

// A paged list is ordered by its statement: the order reaches every page, and "last row"
// goes to the last page.
void TstOrdenacaoUsuario::ordemNaListaPaginada()
{
    PRX_REQUIRE_DB();
    // Sixty more cities, CIDADE 001 to CIDADE 060, for 64 rows in all.
    exec("insert into cidade (nomecidade, uf, codigomunicipio) select 'CIDADE ' || lpad(g::text, 3, '0'), 'SP', "
         "5000000 + g from generate_series(1, 60) g");
    // Name descending, then code, with the current row placed at the end.
    const int codigo = criarOrdem("Paginada", false, {"nomecidade desc", "codcidade"});
    TModuloCadastro &m = ModuloCadastro(DescricaoCidade());
    bool aberta = false;
    NaJanelaModal<TFListaCidade>([&](TFListaCidade *l) {
        QVERIFY(l);
        aberta = true;
        auto fim = qScopeGuard([l] { l->close(); });
        l->dblOrdenacao->setFocus();
        QTest::keyClick(l->dblOrdenacao, Qt::Key_Down);
        QCOMPARE(l->CodigoUltimaOrdenacao, codigo);
        // Placing the list on its last row moves the paged list to its last page, page 3.
        QCOMPARE(l->Paginacao->PaginaAtual(), 3);
        DataSet *ds = l->DGLista->dataSet();
        // The last row under name descending.
        QCOMPARE(ds->value("nomecidade").toString(), "CIDADE 001");
        l->BtnPgPrimeira->click();
        // The first page starts with the four original cities, then the highest-numbered generated
        // one.
        QCOMPARE(nomes(ds).mid(0, 5), QStringList({"Perdões", "Lavras", "Ijaci", "Ijaci", "CIDADE 060"}));
        ds->moveTo(3);
        QCOMPARE(ds->value("codcidade").toInt(), 2); // Ijaci 2 before Ijaci 4: the second column
    });
    // Opens the city list modally; the handler above runs while it is open.
    m.ChamaLista();
    QVERIFY(aberta);
}

QTEST_MAIN(TstOrdenacaoUsuario)
#include "tst_ordenacaousuario.moc"
