/*
 * Tests the standard register windows of a sample city module (list, register, search and history)
 * against the program test database. init clears the history and emitente tables, resets cidade to
 * three rows (1 Lavras, 2 Ijaci, 3 Perdões), sets the sequence so the next insert gets code 4, and
 * builds a new module. cleanup drops the module and restores the global window hooks, so no lambda
 * holding a finished test's locals stays registered. abrirCadastro follows the module's own path
 * to a register: it creates the data module, opens and positions QLista, reopens Tab on the chosen
 * code, sets Tab's state, and builds the window through the module's window factory. Modal windows
 * are driven by callbacks passed to NaJanelaModal before the module call that opens them.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "core/dados/listaordenacao.h"
#include "core/dados/metadados.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/pesquisapadrao.h"
#include "shell/janelas/ganchosjanelas.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <memory>

class TstJanelasCadastro : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Holds the connection and the schema, and is prepared once. m_modulo is rebuilt for each test
    // in init.
    BancoProgramaTeste m_banco;
    std::unique_ptr<TModuloCadastro> m_modulo;

    QSqlDatabase db() { return m_banco.db(); }
    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // QLista and Tab belong to the data module, so these helpers are valid only after CriarDM.
    DataSet *lista() { return m_modulo->DM()->QLista; }
    DataSet *tab() { return m_modulo->DM()->Tab; }

    // The register window on Tab in estado ("insert", "edit", "browse"), called from the list
    // on linha (0: without a calling list); umaLinha leaves one row in the list.
    std::unique_ptr<TFCadastroPadrao> abrirCadastro(const QString &estado, int linha, bool umaLinha = false)
    {
        m_modulo->CriarDM();
        lista()->open();
        if (umaLinha)
            lista()->setFilter([](const RecordView &r) { return r.value("codcidade").toInt() == 2; });
        if (linha > 0)
            lista()->moveTo(linha);
        tab()->close();
        // Inserting opens Tab on code 0, which yields no row before append(). Otherwise Tab opens
        // on the code of the selected list row.
        tab()->setParam("codcidade", estado == "insert" ? QVariant(0) : lista()->value("codcidade"));
        tab()->open();
        if (estado == "insert")
            tab()->append();
        else if (estado == "edit")
            tab()->edit();
        // The factory result is cast to the register window and owned by the returned pointer.
        std::unique_ptr<TFCadastroPadrao> w(qobject_cast<TFCadastroPadrao *>(m_modulo->Janelas().CriarCadastro(*m_modulo)));
        // Without a calling list (linha 0) the navigation buttons are expected to be all disabled,
        // "0000".
        w->ListaChamada = linha > 0 ? m_modulo->DM()->DSLista : nullptr;
        m_modulo->FCadastro = w.get();
        w->show();
        return w;
    }
    static QString navegacao(TFCadastroPadrao *w)
    {
        QString s;
        for (QToolButton *b : {w->BtnPrimeiro, w->BtnAnterior, w->BtnProximo, w->BtnUltimo})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void estadoDosBotoes_data();
    void estadoDosBotoes();
    void teclasCadastro_data();
    void teclasCadastro();
    void navegacaoGravaAntes();
    void teclasLista_data();
    void teclasLista();
    void rotinasNaoRegistradas_data();
    void rotinasNaoRegistradas();
    void consultaOrdenacoes();
    void barraDeStatus();
    void registroCompletoPelaLista();
    void pesquisaDevolveCodigo();
    void pesquisaDigitandoAoAbrir_data();
    void pesquisaDigitandoAoAbrir();
    void pesquisaAvancada();
    void teclasPesquisa_data();
    void teclasPesquisa();
    void pesquisaAoFecharAtualizaLista();
    void parametrosAusentes();
};

void TstJanelasCadastro::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    // Prepares the program database once, with one row given as SQL values.
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
}

void TstJanelasCadastro::init()
{
    // Without a database there is nothing to reset and m_modulo stays null.
    if (!m_banco.ativo())
        return;
    exec("delete from historicoregistro");
    exec("delete from emitente");
    exec("delete from cidade");
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values "
         "(1, 'Lavras', 'MG', 3138203), (2, 'Ijaci', 'MG', 3130309), (3, 'Perdões', 'MG', 3149309)");
    // Sets the sequence to 3 so the next inserted city is code 4, as the history check "Inserção
    // 4" and the code field "4" expect.
    exec("select setval('cidade_codcidade_seq', 3)");
    m_modulo = NovoModuloCidadeTeste();
}

void TstJanelasCadastro::cleanup()
{
    m_modulo.reset();
    // Replaces every window hook with a default-built set, dropping lambdas that captured the
    // previous test's locals.
    GanchosJanelas() = TGanchosJanelas();
}

void TstJanelasCadastro::estadoDosBotoes_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("umaLinha");
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<bool>("cancelar");
    QTest::addColumn<bool>("sair");
    QTest::addColumn<QString>("nav"); // first, previous, next, last enabled
    // While inserting or editing, Cancel shows and Exit hides. While browsing it is the other way
    // round. Navigation depends only on the row's position in the calling list.
    QTest::newRow("inserting") << "insert" << 2 << false << true << true << false << "0000";
    QTest::newRow("editing, first row") << "edit" << 1 << false << true << true << false << "0011";
    QTest::newRow("editing, middle row") << "edit" << 2 << false << true << true << false << "1111";
    QTest::newRow("editing, last row") << "edit" << 3 << false << true << true << false << "1100";
    QTest::newRow("editing, single row") << "edit" << 1 << true << true << true << false << "0000";
    QTest::newRow("browsing, last row") << "browse" << 3 << false << false << false << true << "1100";
    QTest::newRow("browsing, first row") << "browse" << 1 << false << false << false << true << "0011";
    QTest::newRow("browsing, single row") << "browse" << 1 << true << false << false << true << "0000";
    QTest::newRow("editing, no calling list") << "edit" << 0 << false << true << true << false << "0000";
    QTest::newRow("browsing, no calling list") << "browse" << 0 << false << false << false << true << "0000";
}

void TstJanelasCadastro::estadoDosBotoes()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, estado);
    QFETCH(int, linha);
    QFETCH(bool, umaLinha);
    QFETCH(bool, confirmar);
    QFETCH(bool, cancelar);
    QFETCH(bool, sair);
    QFETCH(QString, nav);
    auto w = abrirCadastro(estado, linha, umaLinha);
    QCOMPARE(w->BtnConfirmar->isEnabled(), confirmar);
    // isHidden reports the explicit hide of each button, which is what the row data states.
    QCOMPARE(!w->BtnCancelar->isHidden(), cancelar);
    QCOMPARE(!w->BtnSair->isHidden(), sair);
    QCOMPARE(navegacao(w.get()), nav);
    // Navigation buttons stay in place even when all four are disabled.
    QVERIFY(!w->BtnPrimeiro->isHidden());
    QCOMPARE(w->windowTitle(), "Cadastro Cidade");
}

void TstJanelasCadastro::teclasCadastro_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("preencher");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("aberta");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<int>("cidades");
    QTest::addColumn<int>("historicos");
    // Each row gives the Tab state, whether to fill the fields, the key, and the expected
    // visibility, messages, city count and history count.
    const int nenhum = Qt::NoModifier;
    QTest::newRow("F9 with an empty required field") << "insert" << false << int(Qt::Key_F9) << nenhum << true
                                                     << QStringList{"Cidade Não Informado"} << 3 << 0;
    // A filled insert saved with F9 adds city 4 and one history row, then closes the window.
    QTest::newRow("F9 saves and closes") << "insert" << true << int(Qt::Key_F9) << nenhum << false
                                         << QStringList{"Operação realizada com sucesso!"} << 4 << 1;
    QTest::newRow("F10 cancels and closes") << "insert" << true << int(Qt::Key_F10) << nenhum << false
                                            << QStringList{"Operação Cancelada Com Sucesso!"} << 3 << 0;
    QTest::newRow("Alt+F4 swallowed") << "insert" << true << int(Qt::Key_F4) << int(Qt::AltModifier) << true
                                      << QStringList{} << 3 << 0;
    QTest::newRow("Esc swallowed") << "insert" << true << int(Qt::Key_Escape) << nenhum << true << QStringList{} << 3 << 0;
    QTest::newRow("F9 while browsing does nothing") << "browse" << false << int(Qt::Key_F9) << nenhum << true
                                                    << QStringList{} << 3 << 0;
    QTest::newRow("F10 while browsing does nothing") << "browse" << false << int(Qt::Key_F10) << nenhum << true
                                                     << QStringList{} << 3 << 0;
    // Editing without a change still reports success and closes, but writes no history row.
    QTest::newRow("F9 editing without change") << "edit" << false << int(Qt::Key_F9) << nenhum << false
                                               << QStringList{"Operação realizada com sucesso!"} << 3 << 0;
}

void TstJanelasCadastro::teclasCadastro()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, estado);
    QFETCH(bool, preencher);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(bool, aberta);
    QFETCH(QStringList, mensagens);
    QFETCH(int, cidades);
    QFETCH(int, historicos);
    PromptRecorder prompts;
    // Row 1 always gives the window a calling list.
    auto w = abrirCadastro(estado, 1);
    if (preencher) {
        tab()->setValue("nomecidade", "Itumirim");
        tab()->setValue("uf", "MG");
        // Fills every field the insert needs, since the empty case expects the required-field
        // message for Cidade.
        tab()->setValue("codigomunicipio", 3134103);
    }
    QTest::keyClick(w.get(), Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    QCOMPARE(w->isVisible(), aberta);
    QCOMPARE(prompts.textos(), mensagens);
    QCOMPARE(scalar("select count(*) from cidade").toInt(), cidades);
    QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), historicos);
    // The one history row must be the insertion of code 4, which the sequence set in init assigns.
    if (historicos == 1)
        QCOMPARE(scalar("select tipoalteracao || ' ' || codregistro from historicoregistro").toString(), "Inserção 4");
}

// A navigation button while editing saves first (history, change, no message), then shows
// the next row of the list in browsing state.
void TstJanelasCadastro::navegacaoGravaAntes()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    auto w = abrirCadastro("edit", 1);
    tab()->setValue("nomecidade", "Lavras Nova");
    // Clicked while editing Lavras: the change is saved first, then the window moves to row 2.
    w->BtnProximo->click();
    QVERIFY(w->isVisible());
    QVERIFY(prompts.alertas.isEmpty());
    QCOMPARE(scalar("select nomecidade from cidade where codcidade = 1").toString(), "Lavras Nova");
    QVERIFY(scalar("select informacoes from historicoregistro where tipoalteracao = 'Alteração'").toString().endsWith(
        "Campo......: Cidade\r\n-Anterior..: Lavras\r\n-Novo......: Lavras Nova\r\n-----------------------------\r\n"));
    QCOMPARE(tab()->state(), DataSetState::Browse);
    QCOMPARE(tab()->value("codcidade").toInt(), 2);
    QCOMPARE(lista()->recNo(), 2);
    QVERIFY(!w->BtnSair->isHidden());
    // After moving, the window is in browse state, so Exit shows and Cancel hides.
    QVERIFY(w->BtnCancelar->isHidden());
    QVERIFY(!w->BtnConfirmar->isEnabled());
    QCOMPARE(navegacao(w.get()), "1111");

    w->BtnUltimo->click();
    QCOMPARE(tab()->value("codcidade").toInt(), 3);
    QCOMPARE(navegacao(w.get()), "1100");
    QTest::keyClick(w.get(), Qt::Key_F9); // browsing: the required check stops it silently
    QVERIFY(prompts.alertas.isEmpty());
    QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), 1);

    QCloseEvent fechar; // what the window manager's close button sends
    // Marked spontaneous so the window handles it as a close request from the system rather than a
    // call to close().
    QSpontaneKeyEvent::setSpontaneous(&fechar);
    qApp->notify(w.get(), &fechar);
    // The system close is refused while the window is open, and only the Exit button closes it.
    QVERIFY(!fechar.isAccepted());
    QVERIFY(w->isVisible());
    w->BtnSair->click();
    QVERIFY(!w->isVisible());
}

void TstJanelasCadastro::teclasLista_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("oculto"); // a button hidden before the key
    QTest::addColumn<QString>("esperado");
    // Each function key calls its callback, except F7, which goes through the report hook with the
    // Modulo name, and F9, which closes the list.
    QTest::newRow("F1") << int(Qt::Key_F1) << "" << "novo";
    QTest::newRow("F2") << int(Qt::Key_F2) << "" << "alterar";
    QTest::newRow("F3") << int(Qt::Key_F3) << "" << "excluir";
    QTest::newRow("F4") << int(Qt::Key_F4) << "" << "pesquisa";
    QTest::newRow("F6") << int(Qt::Key_F6) << "" << "historico";
    QTest::newRow("F7") << int(Qt::Key_F7) << "" << "relatorio Cidade";
    QTest::newRow("F9") << int(Qt::Key_F9) << "" << "fechada";
    // Unlike the child list, a hidden button blocks its key.
    QTest::newRow("F2 hidden button") << int(Qt::Key_F2) << "BtnAlterar" << "";
    QTest::newRow("F8 hidden button") << int(Qt::Key_F8) << "BtnSuporte" << "";
    QTest::newRow("F10 has no use") << int(Qt::Key_F10) << "" << "";
}

void TstJanelasCadastro::teclasLista()
{
    PRX_REQUIRE_DB();
    QFETCH(int, tecla);
    QFETCH(QString, oculto);
    QFETCH(QString, esperado);
    m_modulo->CriarDM();
    std::unique_ptr<TFListaPadrao> j(qobject_cast<TFListaPadrao *>(m_modulo->Janelas().CriarLista(*m_modulo)));
    j->Modulo = "Cidade";
    QStringList feito;
    j->AoNovo = [&](DataSource *) { feito << "novo"; };
    j->AoAlterar = [&](DataSource *) { feito << "alterar"; };
    j->AoExcluir = [&](DataSource *) { feito << "excluir"; };
    j->AoPesquisa = [&](DataSource *) { feito << "pesquisa"; };
    j->AoHistorico = [&](DataSource *ds) { feito << (ds == m_modulo->DM()->DSLista ? "historico" : "?"); };
    // The report hook is global, and cleanup restores it.
    GanchosJanelas().ChamaListaRelatorio = [&](const QString &modulo, TDBGridC *) { feito << "relatorio " + modulo; };
    j->show();
    if (!oculto.isEmpty())
        j->findChild<QToolButton *>(oculto)->hide();
    QTest::keyClick(j.get(), Qt::Key(tecla));
    // A closed list is recorded as "fechada", the F9 row's expected result.
    if (!j->isVisible())
        feito << "fechada";
    QCOMPARE(feito.join(","), esperado);
}

void TstJanelasCadastro::rotinasNaoRegistradas_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("entrada");
    // Each entry is the object name of an action, widget or tab page whose routine is a window
    // hook.
    QTest::newRow("list Relatório") << "lista" << "BtnRelatorio";
    QTest::newRow("list Contato") << "lista" << "BtnContato";
    QTest::newRow("list grid Coluna") << "lista" << "EditarLayoutdaGrida1";
    QTest::newRow("list grid Ordenação") << "lista" << "Ordenao1";
    QTest::newRow("list sort order combo") << "lista" << "dblOrdenacao";
    QTest::newRow("search Imprimir") << "pesquisa" << "BtnImprimir";
    QTest::newRow("search grid Colunas") << "pesquisa" << "EditarLista1";
    QTest::newRow("search grid Ordenação") << "pesquisa" << "Ordenao1";
    QTest::newRow("search Filtro page") << "pesquisa" << "TabFiltro";
}

// An entry is enabled exactly when its routine is registered, and then it runs it.
void TstJanelasCadastro::rotinasNaoRegistradas()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, janela);
    QFETCH(QString, entrada);
    m_modulo->CriarDM();
    const TJanelasCadastro &d = m_modulo->Janelas();
    // Both factories take the module and return a dialog, so one pointer owns either window.
    std::unique_ptr<QDialog> j((janela == "lista" ? d.CriarLista : d.CriarPesquisa)(*m_modulo));
    auto *p = qobject_cast<TFPesquisaPadrao *>(j.get());
    // The search window needs the code field before it is shown.
    if (p)
        p->CampoCodigo = "codcidade";
    auto habilitada = [&] {
        // The Filtro entry is a tab page, so its state comes from the tab widget and not from the
        // page.
        if (entrada == "TabFiltro")
            return p->PcTipoPesquisa->isTabEnabled(p->PcTipoPesquisa->indexOf(p->TabFiltro));
        if (auto *a = j->findChild<QAction *>(entrada))
            return a->isEnabled();
        return j->findChild<QWidget *>(entrada)->isEnabled();
    };
    j->show();
    // With the default hooks from cleanup, the entry starts disabled.
    QVERIFY(!habilitada());
    // Closed and shown again after the hooks are set, since the test expects the second show to
    // enable the entry.
    j->close();

    QStringList feito;
    TGanchosJanelas &g = GanchosJanelas();
    g.ChamaListaRelatorio = [&](const QString &, TDBGridC *) { feito << "BtnRelatorio"; };
    g.AbrirFaleConosco = [&] { feito << "BtnContato"; };
    g.ConfigurarColunasGrade = [&](TDBGridC *) { feito << "colunas"; };
    g.ChamaListaOrdenacao = [&](const QString &, TDBGridC *) { feito << "Ordenao1"; };
    // These hooks record nothing. They are set so that every routine the entries look for is
    // registered.
    g.CarregarOrdenacao = [&](const QString &, DataSet *, TDBLookupComboBoxC *, int &, TDBGridC *) {};
    g.MontarOrdenacao = [&](bool, TDBLookupComboBoxC *, TDBGridC *, int &) {};
    g.ImprimirGrade = [&](TDBGridC *, const QString &, const QString &, const QString &) { feito << "BtnImprimir"; };
    g.MontarListaCampos = [&](DataSet *, TDBGridC *) { feito << "TabFiltro"; };
    g.AdicionarFiltro = [&](QWidget *) {};
    g.LimparFiltro = [&](QWidget *) {};
    j->show();
    QVERIFY(habilitada());
    if (entrada == "TabFiltro")
        p->PcTipoPesquisa->setCurrentWidget(p->TabFiltro);
    else if (auto *a = j->findChild<QAction *>(entrada))
        a->trigger();
    else if (auto *b = j->findChild<QToolButton *>(entrada))
        b->click();
    // Both Editar entries run the column hook, which records "colunas".
    const QString esperado = entrada.startsWith("Editar") ? QString("colunas") : entrada;
    // The sort-order combo is only checked for being enabled. Nothing triggers it, so feito stays
    // empty.
    QCOMPARE(feito.join(","), entrada == "dblOrdenacao" ? QString() : esperado);
}

// The sort orders offered to a register are its own, of kind "ordenacao" only.
void TstJanelasCadastro::consultaOrdenacoes()
{
    PRX_REQUIRE_DB();
    exec("delete from ordenacao");
    // Of the three rows, only 'Por nome' is both for Cidade and of kind 'ordenacao'.
    exec("insert into ordenacao (modulo, nomeordenacao, tipo) values ('Cidade', 'Por nome', 'ordenacao'), "
         "('Cidade', 'Relatório', 'relatorio'), ('Cargo', 'Por descrição', 'ordenacao')");
    std::unique_ptr<DataSet> q(CriarQueryListaOrdenacao(nullptr, db()));
    q->setParam("modulo", "Cidade");
    q->open();
    QCOMPARE(q->recordCount(), 1);
    QCOMPARE(q->value("nomeordenacao").toString(), "Por nome");
    // Leaves the ordenacao table empty again for the other tests.
    exec("delete from ordenacao");
}

void TstJanelasCadastro::barraDeStatus()
{
    PRX_REQUIRE_DB();
    m_modulo->CriarDM();
    std::unique_ptr<TFListaPadrao> j(qobject_cast<TFListaPadrao *>(m_modulo->Janelas().CriarLista(*m_modulo)));
    j->show();
    // The status panels are 0 for the title, 1 for the row count, and 2 for the sort order, which
    // stays empty until a column is sorted.
    QCOMPARE(j->TextoStatus(0), "Lista Cidade");
    QCOMPARE(j->TextoStatus(1), "Registros : 3");
    QCOMPARE(j->TextoStatus(2), "");
    j->DGLista->OrdenarColuna(1); // "Cidade"
    QCOMPARE(j->TextoStatus(2), "Ordenação :  Cidade");
    // Sorting keeps the current row, Lavras, which was first by code.
    QCOMPARE(lista()->value("nomecidade").toString(), "Lavras");
    // After sorting by name, first is Ijaci and last is Perdões.
    j->BtnPrimeiro->click();
    QCOMPARE(lista()->value("nomecidade").toString(), "Ijaci");
    j->BtnUltimo->click();
    QCOMPARE(lista()->value("nomecidade").toString(), "Perdões");

    // The count follows the rows without a reload (a filter, a saved new record).
    lista()->setFilter([](const RecordView &r) { return r.value("nomecidade").toString() == "Lavras"; });
    QCOMPARE(j->TextoStatus(1), "Registros : 1");
    lista()->clearFilter();
    QCOMPARE(j->TextoStatus(1), "Registros : 3");

    exec("delete from cidade");
    // F5 reloads the list, and the count follows the now empty table.
    QTest::keyClick(j.get(), Qt::Key_F5);
    QCOMPARE(j->TextoStatus(1), "Registros : 0");
}

// The sample register end to end: list, register, history and deletion through the module.
void TstJanelasCadastro::registroCompletoPelaLista()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.respostas = {true, true, true}; // success message, question "Excluir", ...
    int linhasHistorico = -1;
    QString tipoHistorico;
    bool listaAberta = false;
    // Runs when ChamaLista below opens the list modally. Each scope guard closes its window even
    // when a failed check returns early from the lambda, so the modal call can return.
    NaJanelaModal<TFListaPadrao>([&](TFListaPadrao *l) {
        QVERIFY(l);
        listaAberta = true;
        auto fim = qScopeGuard([l] { l->close(); });
        // Runs when F1 opens the register in insert state, showing the next code, 4, before saving
        // with F9.
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            auto fimCadastro = qScopeGuard([c] { c->close(); });
            QCOMPARE(c->DSTabela->state(), DataSetState::Insert);
            QCOMPARE(c->findChild<TDBEditC *>("edtcodcidade")->text(), "4");
            tab()->setValue("nomecidade", "Itumirim");
            tab()->setValue("uf", "MG");
            tab()->setValue("codigomunicipio", 3134103);
            QTest::keyClick(c, Qt::Key_F9);
        });
        QTest::keyClick(l, Qt::Key_F1);
        // Back in the list, the saved city is the fourth row and the current one.
        QCOMPARE(lista()->recordCount(), 4);
        QCOMPARE(lista()->value("codcidade").toInt(), 4);

        // F6 opens the history of the current row, which holds the single insertion.
        NaJanelaModal<TFHistoricoPadrao>([&](TFHistoricoPadrao *h) {
            QVERIFY(h);
            auto fimHistorico = qScopeGuard([h] { h->close(); });
            DataSet *q = h->dsHistoricoRegistro->dataSet();
            linhasHistorico = q->recordCount();
            tipoHistorico = q->text("tipoalteracao");
            QTest::keyClick(h, Qt::Key_Escape);
        });
        QTest::keyClick(l, Qt::Key_F6);

        // F3 asks before deleting. The recorded prompt answers yes, and the list drops back to 3
        // rows.
        QTest::keyClick(l, Qt::Key_F3);
        QCOMPARE(lista()->recordCount(), 3);
        QTest::keyClick(l, Qt::Key_F9);
    });
    m_modulo->ChamaLista();
    QVERIFY(listaAberta);
    QCOMPARE(linhasHistorico, 1);
    QCOMPARE(tipoHistorico, "Inserção");
    QCOMPARE(prompts.textos(), QStringList({"Operação realizada com sucesso!", "Deseja Excluir O Registro Selecionado?"}));
    QCOMPARE(scalar("select count(*) from cidade where codcidade = 4").toInt(), 0);
    // The insertion and the deletion of code 4 are both kept, in that order.
    QCOMPARE(scalar("select string_agg(tipoalteracao, ',' order by codhistoricoregistro) from historicoregistro").toString(),
             "Inserção,Exclusão");
}

void TstJanelasCadastro::pesquisaDevolveCodigo()
{
    PRX_REQUIRE_DB();
    m_modulo->CriarDM();
    lista()->open();
    // The list starts on Lavras, code 1, so the move to code 2 comes from the search.
    lista()->first();
    QString rotulo;
    int linhas = -1;
    NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
        QVERIFY(p);
        QCOMPARE(p->PcTipoPesquisa->currentWidget(), p->TabPesquisaSimples);
        // Sorting by the Cidade column makes it the simple-search column and changes the label.
        p->DGLista->OrdenarColuna(1); // "Cidade"
        rotulo = p->lbPesquisaSimples->text();
        // Typing "IJA" leaves only Ijaci, and Return in the grid confirms it.
        QTest::keyClicks(p->edtPesquisaSimples, "IJA");
        linhas = p->DSPesquisa->dataSet()->recordCount();
        QTest::keyClick(p->DGLista, Qt::Key_Return);
    });
    m_modulo->Pesquisa(m_modulo->DM()->DSLista);
    QCOMPARE(rotulo, "Cidade");
    QCOMPARE(linhas, 1);
    QCOMPARE(lista()->value("codcidade").toInt(), 2); // the list follows the chosen row

    // Esc closes without a choice, so the list stays on code 2.
    NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) { QTest::keyClick(p, Qt::Key_Escape); });
    m_modulo->Pesquisa(m_modulo->DM()->DSLista);
    QCOMPARE(lista()->value("codcidade").toInt(), 2);

    // A search window opened again starts clean; confirming an empty result answers 0.
    int codigo = -1;
    NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
        QVERIFY(p->edtPesquisaSimples->text().isEmpty());
        QCOMPARE(p->DSPesquisa->dataSet()->recordCount(), 3);
        p->DGLista->OrdenarColuna(1);
        p->edtPesquisaSimples->setText("nenhuma");
        // "nenhuma" matches no city, so F9 confirms an empty result and the answer is 0.
        QTest::keyClick(p, Qt::Key_F9);
        codigo = p->codigo;
    });
    m_modulo->Pesquisa(m_modulo->DM()->DSLista);
    QCOMPARE(codigo, 0);
}

void TstJanelasCadastro::pesquisaDigitandoAoAbrir_data()
{
    QTest::addColumn<QString>("ordemLista"); // the calling list's order; "-" for no calling list
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QList<int>>("codigos");
    // With no calling list or no order, the search column is the first column, Código. Otherwise
    // it is the first field of the list's order.
    QTest::newRow("no calling list: the first column") << "-" << "2" << "Código" << QList<int>{2};
    QTest::newRow("a list without order: the first column") << "" << "3" << "Código" << QList<int>{3};
    QTest::newRow("the list's order") << "nomecidade DESC" << "la" << "Cidade" << QList<int>{1};
    // The list orders by uf first, so "mg" searches UF and matches all three cities.
    QTest::newRow("the first field of the list's order") << "uf, nomecidade" << "mg" << "UF" << QList<int>{1, 2, 3};
}

// The first keystroke searches the column the window opened with, without a message.
void TstJanelasCadastro::pesquisaDigitandoAoAbrir()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, ordemLista);
    QFETCH(QString, digitado);
    QFETCH(QString, rotulo);
    QFETCH(QList<int>, codigos);
    PromptRecorder prompts;
    m_modulo->CriarDM();
    lista()->open();
    // An empty string means the list has no order.
    lista()->setIndexFieldNames(ordemLista == "-" ? QString() : ordemLista);
    std::unique_ptr<TFPesquisaPadrao> p(qobject_cast<TFPesquisaPadrao *>(m_modulo->Janelas().CriarPesquisa(*m_modulo)));
    p->CampoCodigo = "codcidade";
    // With "-" no calling list is set, so the window falls back to its own first column.
    if (ordemLista != "-")
        p->ListaChamada = m_modulo->DM()->DSLista;
    p->show();
    QCOMPARE(p->lbPesquisaSimples->text(), rotulo);
    // The simple-search edit must already have focus for the first keystroke to reach it.
    QCOMPARE(p->focusWidget(), p->edtPesquisaSimples);
    QTest::keyClicks(p->focusWidget(), digitado);
    QCOMPARE(p->edtPesquisaSimples->text(), digitado);
    QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.textos().join("; ")));
    DataSet *q = p->DSPesquisa->dataSet();
    QList<int> achados;
    q->first();
    for (int i = 0; i < q->recordCount(); ++i, q->next())
        achados << q->value("codcidade").toInt();
    // Sorted so the comparison does not depend on the order the search window uses.
    std::sort(achados.begin(), achados.end());
    QCOMPARE(achados, codigos);
}

// The advanced page searches every word in any visible column.
void TstJanelasCadastro::pesquisaAvancada()
{
    PRX_REQUIRE_DB();
    m_modulo->CriarDM();
    std::unique_ptr<TFPesquisaPadrao> p(qobject_cast<TFPesquisaPadrao *>(m_modulo->Janelas().CriarPesquisa(*m_modulo)));
    p->CampoCodigo = "codcidade";
    p->show();
    DataSet *q = p->DSPesquisa->dataSet();
    p->PcTipoPesquisa->setCurrentWidget(p->TabPesquisaAvancada);
    // Both words must be found: "mg" in UF and "perd" in Perdões leave only code 3.
    p->edtPesquisaAvancada->setText("mg perd");
    QTest::keyClick(p->edtPesquisaAvancada, Qt::Key_Return);
    QCOMPARE(q->recordCount(), 1);
    QCOMPARE(q->value("codcidade").toInt(), 3);
    // F9 confirms the single row, returns its code and closes.
    QTest::keyClick(p.get(), Qt::Key_F9);
    QCOMPARE(p->codigo, 3);
    QVERIFY(!p->isVisible());
}

void TstJanelasCadastro::teclasPesquisa_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("avancada"); // typed on the advanced page before the key
    QTest::addColumn<QString>("feito");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("aberta");
    // F1 still calls AoNovo though BtnNovo is hidden before the key.
    QTest::newRow("F1 new, its button hidden") << int(Qt::Key_F1) << "" << "novo" << 3 << 0 << true;
    QTest::newRow("F4 searches the advanced page") << int(Qt::Key_F4) << "mg ijac" << "" << 1 << 0 << true;
    QTest::newRow("F9 confirms the current row") << int(Qt::Key_F9) << "" << "" << 3 << 2 << false;
    // The advanced text matches nothing, so F9 confirms an empty result and answers 0.
    QTest::newRow("F9 on an empty result") << int(Qt::Key_F9) << "nenhuma" << "" << 0 << 0 << false;
    QTest::newRow("Esc answers nothing") << int(Qt::Key_Escape) << "" << "" << 3 << 0 << false;
    QTest::newRow("F2 is not a search key") << int(Qt::Key_F2) << "" << "" << 3 << 0 << true;
}

void TstJanelasCadastro::teclasPesquisa()
{
    PRX_REQUIRE_DB();
    QFETCH(int, tecla);
    QFETCH(QString, avancada);
    QFETCH(QString, feito);
    QFETCH(int, linhas);
    QFETCH(int, codigo);
    QFETCH(bool, aberta);
    m_modulo->CriarDM();
    std::unique_ptr<TFPesquisaPadrao> p(qobject_cast<TFPesquisaPadrao *>(m_modulo->Janelas().CriarPesquisa(*m_modulo)));
    p->CampoCodigo = "codcidade";
    QStringList feitos;
    p->AoNovo = [&](DataSource *) { feitos << "novo"; };
    p->AoAlterar = [&](DataSource *) { feitos << "alterar"; };
    p->show();
    p->BtnNovo->hide();
    DataSet *q = p->DSPesquisa->dataSet();
    // Makes Ijaci, code 2, the current row that F9 confirms.
    QVERIFY(q->locate("codcidade", 2));
    if (!avancada.isEmpty()) {
        p->PcTipoPesquisa->setCurrentWidget(p->TabPesquisaAvancada);
        p->edtPesquisaAvancada->setText(avancada);
        QCOMPARE(q->recordCount(), 3); // only Enter or F4 searches
        // For F9 rows, F4 runs the advanced search first, so F9 confirms on its result.
        if (tecla == Qt::Key_F9)
            QTest::keyClick(p.get(), Qt::Key_F4);
    }
    QTest::keyClick(p.get(), Qt::Key(tecla));
    QCOMPARE(feitos.join(","), feito);
    QCOMPARE(p->isVisible(), aberta);
    QCOMPARE(p->codigo, codigo);
    // A closed window is not checked for its row count.
    if (aberta)
        QCOMPARE(q->recordCount(), linhas);
}

void TstJanelasCadastro::pesquisaAoFecharAtualizaLista()
{
    PRX_REQUIRE_DB();
    m_modulo->CriarDM();
    lista()->open();
    DataSet *q = m_modulo->DM()->QPesquisa;
    // The module description's search SQL, which the window is expected to keep as SqlOriginal.
    const QString original = m_modulo->Descricao().SqlPesquisa;
    NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
        QCOMPARE(p->SqlOriginal, original);
        exec("insert into cidade (codcidade, nomecidade, uf) values (9, 'Bom Sucesso', 'MG')");
        // Changes QPesquisa's SQL while the window is open, the same way a column filter would.
        q->setSql(original + " where cid.codcidade > 0"); // as a column filter does
        q->open();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    m_modulo->Pesquisa(m_modulo->DM()->DSLista);
    // Closing the search reloads the list, which now includes city 9.
    QCOMPARE(lista()->recordCount(), 4);
    // Closing restores the original SQL and leaves QPesquisa closed.
    QCOMPARE(q->sql(), original);
    QVERIFY(!q->isActive());
}

// A parameter the query lacks: the list skips it, the search window reports it.
void TstJanelasCadastro::parametrosAusentes()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    m_modulo->CriarDM();
    std::unique_ptr<TFListaPadrao> l(qobject_cast<TFListaPadrao *>(m_modulo->Janelas().CriarLista(*m_modulo)));
    // A parameter name the list query does not have: the list still opens with all 3 rows and no
    // alert.
    l->Parametros[1] = {"naoexiste", "1"};
    l->show();
    QCOMPARE(lista()->recordCount(), 3);
    QVERIFY(prompts.alertas.isEmpty());
    std::unique_ptr<TFPesquisaPadrao> p(qobject_cast<TFPesquisaPadrao *>(m_modulo->Janelas().CriarPesquisa(*m_modulo)));
    // The same kind of parameter on the search window gives exactly one alert naming it.
    p->Parametros[20] = {"naoexiste", "1"};
    p->show();
    QCOMPARE(prompts.alertas.size(), 1);
    QVERIFY(prompts.ultimo().contains("naoexiste"));
}

QTEST_MAIN(TstJanelasCadastro)
#include "tst_janelascadastro.moc"
