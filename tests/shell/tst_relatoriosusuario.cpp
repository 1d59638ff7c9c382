/*
 * Drives the report features of a city list through its windows and through the report layer
 * directly. Each test starts from tables that init() clears and refills, and a city list whose
 * report module points at the list's grid. The windows are modal, so every test registers a waiter
 * on the event loop before the click that opens a window, and the waiter runs inside that window's
 * loop. Database checks read the stored definition, its history rows and the printed statement.
 * Layout checks read each named item of the prepared document, and one check reads the PDF's text
 * through pdftotext.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/base/erros.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "core/dados/consultapaginada.h"
#include "core/dados/dataset.h"
#include "core/dados/definicaorelatorio.h"
#include "core/relatorio/renderizador.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/listapadrao.h"
#include "shell/relatorios/cadastrocampocalculado.h"
#include "shell/relatorios/cadastrofiltro.h"
#include "shell/relatorios/cadastroordenacaorelatorio.h"
#include "shell/relatorios/cadastrorelatorio.h"
#include "shell/relatorios/dbradiogroupc.h"
#include "shell/relatorios/dmrelatorio.h"
#include "shell/relatorios/editfiltroc.h"
#include "shell/relatorios/filtrorelatorio.h"
#include "shell/relatorios/formularelatorio.h"
#include "shell/relatorios/funcoesmodulorelatorio.h"
#include "shell/relatorios/imprimirrelatorio.h"
#include "shell/relatorios/listarelatorio.h"
#include "shell/relatorios/selecionaorientacao.h"
#include "core/relatorio/janela/visualizacao.h"
#include "shell/usuario/registrarusuario.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// User report definitions: a report and its children saved and deleted together, the
// calculated columns, filters and sort entries, and the statement a report prints.
// A waiter left from an earlier test (its window never came) must not run: its function holds
// references into that test's frame.
int g_geracaoTeste = 0;

// One shared database and one temporary home serve the whole run, while the city module and its
// list are rebuilt for each test.
class TstRelatoriosUsuario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Holds the connection that every test uses both to seed rows and to check what the windows
    // stored.
    BancoProgramaTeste m_banco;
    // The list at the next line is created from this module's windows, so cleanup() resets the
    // list first.
    std::unique_ptr<TModuloCadastro> m_cidades;
    std::unique_ptr<TFListaPadrao> m_listaCidades;

    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    TModuloRelatorio &modulo() { return ModuloRelatorio(); }
    // A report of "Cidade" with the columns of the city grid; its code.
    int criarRelatorio(const QString &nome, int numero = 0)
    {
        // The name is put into the SQL text as it is, and the insert returns the generated code. A
        // non-zero number marks a report as the maker's (see relatorioDoFabricante).
        const int codigo = scalar(QString("insert into relatorio (nomerelatorio, modulo, numerorelatorio) values "
                                          "('%1', 'Cidade', %2) returning codrelatorio")
                                      .arg(nome)
                                      .arg(numero))
                               .toInt();
        // Fills relatoriocampo from the grid's columns; the tests count six rows for the city
        // grid.
        modulo().CarregarCampos(codigo, m_listaCidades->DGLista);
        return codigo;
    }
    // Runs fn on the report list of the city list (and closes it afterwards).
    void naListaDeRelatorios(std::function<void(TFListaRelatorio *)> fn)
    {
        // Stays false when the report list never opens, so the check after the click fails rather
        // than passing silently.
        bool aberta = false;
        // The waiter must be registered before the click, because the click blocks in the list's
        // own modal loop.
        NaJanelaModal<TFListaRelatorio>([&](TFListaRelatorio *l) {
            QVERIFY(l);
            aberta = true;
            // A failing check inside fn only returns from the lambda; the guard still closes the
            // list, so the modal loop ends and the click returns.
            auto fim = qScopeGuard([l] { l->close(); });
            fn(l);
        });
        // The city list's report button is what opens the report list here.
        m_listaCidades->BtnRelatorio->click();
        QVERIFY(aberta);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void novoGravarECancelar();
    void excluirEmUmaTransacao();
    void relatorioDoFabricante();
    void camposCalculadosEFiltros();
    void janelaDeFiltrosNaImpressao_data();
    void janelaDeFiltrosNaImpressao();
    void consultaImpressa();
    void formula_data();
    void formula();
    void paginaDoRelatorio();
    void paginasNumeradas();
    void imprimirDaLista();
    void imprimirGrade();
};

void TstRelatoriosUsuario::initTestCase()
{
    // Points the program's home at the temporary folder, which lives as long as the test object.
    // The PDF in paginaDoRelatorio is written there too.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    // Sets up the database with one user row; tests that need the database call PRX_REQUIRE_DB.
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
}

void TstRelatoriosUsuario::init()
{
    // Without a database there is nothing to clear or seed, and the database tests skip
    // themselves.
    if (!m_banco.ativo())
        return;
    // historicoregistro is cleared too, so the history checks can count rows from zero.
    for (const char *t : {"relatorio", "relatoriocampo", "relatoriofiltro", "relatorioordenacao", "historicoregistro",
                          "emitente", "cidade"})
        exec(QString("delete from ") + t);
    // Three cities, all with uf MG. Their codigomunicipio values feed the sums in
    // paginaDoRelatorio.
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (1, 'Lavras', 'MG', 3138203), "
         "(2, 'Ijaci', 'MG', 3130309), (3, 'Perdões', 'MG', 3149309)");
    RegistrarRotinasUsuario();
    m_cidades = NovoModuloCidadeTeste();
    m_cidades->CriarDM();
    // The list comes from the module's window factory and is cast to the standard list. Setting
    // Modulo to "Cidade" matches the modulo column that criarRelatorio stores.
    m_listaCidades.reset(qobject_cast<TFListaPadrao *>(m_cidades->Janelas().CriarLista(*m_cidades)));
    m_listaCidades->Modulo = "Cidade";
    m_listaCidades->show();
    // The report module takes its columns from this list's grid, which is why a new report gets
    // the grid's six columns.
    modulo().CriarDM();
    modulo().DGListaModulo = m_listaCidades->DGLista;
    modulo().ModuloRelatorio = "Cidade";
}

void TstRelatoriosUsuario::cleanup()
{
    // Any QuandoAbrir waiter still pending from this test compares this counter and returns
    // without running its function.
    ++g_geracaoTeste;
    // The list goes before the module it was built from.
    m_listaCidades.reset();
    m_cidades.reset();
    // Window hooks go back to their defaults, so a hook that one test changes does not reach the
    // next test.
    GanchosJanelas() = TGanchosJanelas();
}

// A new report takes the list's columns at once; Cancelar takes them away and gives the code
// back; Confirmar stores the report with its history.
void TstRelatoriosUsuario::novoGravarECancelar()
{
    PRX_REQUIRE_DB();
    // The recorder collects each prompt text in order; the checks after the windows close read
    // textos() and ultimo().
    PromptRecorder prompts;
    prompts.padrao = true;
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        QCOMPARE(l->windowTitle(), "Lista Relatório");
        QVERIFY(l->BtnHistorico->isHidden());
        // First pass: F10 cancels a new report whose six columns were already written to
        // relatoriocampo.
        NaJanelaModal<TFCadastroRelatorio>([&](TFCadastroRelatorio *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            // The grid and the table agree on the six columns before the cancel.
            QCOMPARE(c->DGCampos->dataSet()->recordCount(), 6);
            QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 6);
            QTest::keyClick(c, Qt::Key_F10);
        });
        l->BtnNovo->click();
        // After the cancel the columns are gone again.
        QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 0);
        // The sequence was given back, so nextval returns 1. That nextval consumes the value, and
        // the setval with false below makes the next nextval return 1 again, which keeps the saved
        // report at code 1 as checked at the end.
        QCOMPARE(scalar("select nextval('relatorio_codrelatorio_seq')").toInt(), 1);
        exec("select setval('relatorio_codrelatorio_seq', 1, false)");

        NaJanelaModal<TFCadastroRelatorio>([&](TFCadastroRelatorio *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            // F9 with an empty name leaves the window open and raises "Nome Relatório Não
            // Informado".
            QTest::keyClick(c, Qt::Key_F9);
            QVERIFY(c->isVisible()); // the name is required
            c->findChild<QLineEdit *>("edtnomerelatorio")->setFocus();
            QTest::keyClicks(c->findChild<QLineEdit *>("edtnomerelatorio"), "Cidades de Minas");
            // The radio group's button at index 1 is the orientation stored as "Paisagem", as the
            // final query shows.
            c->rgOrientacao->botao(1)->click();
            // The column "UF" is not printed: a click on its mark.
            DataSet *campos = c->DGCampos->dataSet();
            // locate moves the current record to uf, so recNo() gives its row.
            QVERIFY(campos->locate("campo", "uf"));
            QVERIFY(!c->chkTotalizar->isEnabled()); // a text column has no total
            // recNo() counts from 1 while model rows count from 0, hence the -1. Column 1 of the
            // grid is the printed mark, which the click at the cell's centre toggles.
            c->DGCampos->setCurrentIndex(c->DGCampos->model()->index(campos->recNo() - 1, 1));
            const QRect r = c->DGCampos->visualRect(c->DGCampos->currentIndex());
            QTest::mouseClick(c->DGCampos->viewport(), Qt::LeftButton, {}, r.center());
            QTest::keyClick(c, Qt::Key_F9);
            QVERIFY(!c->isVisible());
        });
        l->BtnNovo->click();
        // After the save the report list shows the one new report.
        QCOMPARE(l->DGLista->dataSet()->recordCount(), 1);
    });
    // The cancel's message comes first, ahead of the missing-name prompt.
    QCOMPARE(prompts.textos().first(), "Operação Cancelada Com Sucesso!");
    QVERIFY(prompts.textos().contains("Nome Relatório Não Informado"));
    QCOMPARE(scalar("select nomerelatorio || ' ' || orientacao || ' ' || modulo || ' ' || codrelatorio from relatorio")
                 .toString(),
             "Cidades de Minas Paisagem Cidade 1");
    // Only the visible columns in position order; uf is missing after its mark was cleared.
    QCOMPARE(scalar("select string_agg(campo, ',' order by posicao) from relatoriocampo where visivel").toString(),
             "codcidade,nomecidade,codigomunicipio,exterior,regiao");
    QCOMPARE(scalar("select tipoalteracao from historicoregistro where modulo = 'Relatório'").toString(), "Inserção");
}

// A report and its columns, filters and sort entries go in one transaction: when one part
// fails nothing is deleted.
void TstRelatoriosUsuario::excluirEmUmaTransacao()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    // One report with its six columns, plus one filter and one sort entry stored directly.
    const int codigo = criarRelatorio("Para apagar");
    exec(QString("insert into relatoriofiltro (codrelatorio, filtro, campo) values (%1, 'Igual', 'uf')").arg(codigo));
    exec(QString("insert into relatorioordenacao (codrelatorio, campo, posicao) values (%1, 'nomecidade', 0)").arg(codigo));
    // A trigger that raises on every delete of relatorioordenacao makes the delete of the report's
    // children fail partway.
    exec("create function recusa() returns trigger language plpgsql as $$ begin raise exception 'recusado'; end $$");
    exec("create trigger recusa before delete on relatorioordenacao for each row execute function recusa()");
    // Drops the trigger and function even if a check below returns early, so later tests can
    // delete sort entries.
    auto limpar = qScopeGuard([&] {
        exec("drop trigger recusa on relatorioordenacao");
        exec("drop function recusa()");
    });
    // The delete fails on the sort entries. Because the report row and its columns are still
    // there, the earlier deletes were rolled back with it.
    naListaDeRelatorios([&](TFListaRelatorio *l) { l->BtnApagar->click(); });
    QCOMPARE(prompts.ultimo(), "Não Foi Possível Excluir o Registro Selecionado!");
    QCOMPARE(scalar("select count(*) from relatorio").toInt(), 1);
    QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 6);
    // No history row is written for a failed delete.
    QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), 0);

    // The guard is dismissed and the trigger is dropped by hand, so the second delete runs against
    // the plain table.
    limpar.dismiss();
    exec("drop trigger recusa on relatorioordenacao");
    exec("drop function recusa()");
    // This time the report and all three child tables end up empty, with one "Exclusão" history
    // row.
    naListaDeRelatorios([&](TFListaRelatorio *l) { l->BtnApagar->click(); });
    for (const char *t : {"relatorio", "relatoriocampo", "relatoriofiltro", "relatorioordenacao"})
        QCOMPARE(scalar(QString("select count(*) from ") + t).toInt(), 0);
    QCOMPARE(scalar("select tipoalteracao from historicoregistro").toString(), "Exclusão");
}

// The maker's reports can be printed but neither changed nor deleted.
void TstRelatoriosUsuario::relatorioDoFabricante()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    // Number 7 marks the report as the maker's.
    criarRelatorio("Do fabricante", 7);
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        l->BtnAlterar->click();
        l->BtnApagar->click();
    });
    const QString msg = "Relatório Elaborado Pela Tavinor, Caso Seja Necessário Altera-lo Entre em Contato Com o Suporte!";
    // Both Alterar and Apagar are refused with the same message, and the report stays.
    QCOMPARE(prompts.textos(), (QStringList{msg, msg}));
    QCOMPARE(scalar("select count(*) from relatorio").toInt(), 1);
}

// A calculated column built with the field list, a filter with its typed default, a sort
// entry; moving columns; "Restaurar Campos" takes calculated columns away.
void TstRelatoriosUsuario::camposCalculadosEFiltros()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    const int codigo = criarRelatorio("Completo");
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        NaJanelaModal<TFCadastroRelatorio>([&](TFCadastroRelatorio *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            // Only a calculated column can be changed.
            QTest::keyClick(c, Qt::Key_F2);
            // The lambda captures nothing, because it only touches the window it receives.
            NaJanelaModal<TFCadastroCampoCalculado>([](TFCadastroCampoCalculado *k) {
                QVERIFY(k);
                QTest::keyClicks(k->edtCampo, "Dobro");
                const int i = k->DBLookupComboBoxC1->findText("Código");
                QVERIFY(i >= 0);
                // The activated signal is emitted by hand because setting the index in code does
                // not emit it in Qt; the window reacts to that signal.
                emit k->DBLookupComboBoxC1->activated(i);
                // Adding the field writes the caption in double quotes with a space on each side.
                // After "* 2" is typed, the formula reads ` "Código" * 2`, as checked below.
                k->BtnAdicionarCampo->click();
                k->mFormula->insertPlainText("* 2");
                QTest::keyClick(k, Qt::Key_F9);
                QVERIFY(!k->isVisible());
            });
            QTest::keyClick(c, Qt::Key_F1);
            DataSet *campos = c->DGCampos->dataSet();
            // The six grid columns plus the new calculated one.
            QCOMPARE(campos->recordCount(), 7);
            campos->last();
            QCOMPARE(campos->value("formula").toString(), " \"Código\" * 2");
            QVERIFY(c->chkTotalizar->isEnabled()); // a calculated column has a total
            // Moving the last column up takes it from record 7 to record 6. Moving the first
            // column up leaves it at record 1.
            c->BtnSubirCampo->click();
            QCOMPARE(campos->recNo(), 6);
            campos->first();
            c->BtnSubirCampo->click();
            QCOMPARE(campos->recNo(), 1);

            c->PageControl1->setCurrentWidget(c->TabFiltro);
            NaJanelaModal<TFCadastroFiltro>([](TFCadastroFiltro *f) {
                QVERIFY(f);
                QCOMPARE(f->PageControl1->currentWidget(), f->TabString);
                // Choosing the integer field Código switches the page from the text tab to the
                // number tab.
                emit f->DBLookupComboBoxC1->activated(f->DBLookupComboBoxC1->findText("Código"));
                QCOMPARE(f->PageControl1->currentWidget(), f->TabInteiroFloat);
                f->edtInteiro->setText("1 or 1=1");
                // F9 without a comparison raises "Selecione o Filtro Para Continuar!". After the
                // comparison is set, the text "1 or 1=1" raises "Informe um Número Válido!". Only
                // "2" lets the window close.
                QTest::keyClick(f, Qt::Key_F9); // no comparison yet
                f->cbFiltroInteiroFloat->setCurrentText("Maior ou Igual");
                // setCurrentText does not emit textActivated in Qt, so the signal is emitted by
                // hand.
                emit f->cbFiltroInteiroFloat->textActivated("Maior ou Igual");
                QTest::keyClick(f, Qt::Key_F9); // not a number
                QVERIFY(f->isVisible());
                f->edtInteiro->setText("2");
                QTest::keyClick(f, Qt::Key_F9);
                QVERIFY(!f->isVisible());
            });
            QTest::keyClick(c, Qt::Key_F1);
            QCOMPARE(c->DGFiltro->dataSet()->recordCount(), 1);

            c->PageControl1->setCurrentWidget(c->TabOrdenacao);
            NaJanelaModal<TFCadastroOrdenacaoRelatorio>([](TFCadastroOrdenacaoRelatorio *o) {
                QVERIFY(o);
                // A sort on the column captioned "Cidade", marked descending.
                emit o->DBLookupComboBoxC1->activated(o->DBLookupComboBoxC1->findText("Cidade"));
                o->chkDecrescente->click();
                QTest::keyClick(o, Qt::Key_F9);
            });
            QTest::keyClick(c, Qt::Key_F1);
            QCOMPARE(c->DGOrdenacao->dataSet()->recordCount(), 1);

            c->PageControl1->setCurrentWidget(c->TabCampos);
            // Restaurar asks "Deseja Carregar Novamente os Campos Para Este Relatório" and reloads
            // the grid's six columns, so the calculated column is dropped.
            c->RestaurarCampos1->trigger();
            QCOMPARE(campos->recordCount(), 6);
            QTest::keyClick(c, Qt::Key_F9);
        });
        l->BtnAlterar->click();
    });
    // The prompts in order of appearance: the F2 refusal first, then the filter messages, then the
    // reload question.
    QCOMPARE(prompts.textos().first(), "Apenas Campo Calculado Pode Ser Alterado!");
    QVERIFY(prompts.textos().contains("Selecione o Filtro Para Continuar!"));
    QVERIFY(prompts.textos().contains("Informe um Número Válido!"));
    QVERIFY(prompts.textos().contains("Deseja Carregar Novamente os Campos Para Este Relatório"));
    const auto d = LerDefinicaoRelatorio(codigo);
    QVERIFY(d);
    // The definition read back from the database after the F9 save keeps the restored columns, one
    // typed filter with its default, and one descending sort.
    QCOMPARE(d->colunas.size(), 6); // the grid's columns again, the calculated one gone
    QCOMPARE(d->filtros.size(), 1);
    QCOMPARE(d->filtros.at(0).filtro + " " + d->filtros.at(0).caption + " " + d->filtros.at(0).tipocampo + " "
                 + d->filtros.at(0).valorpadrao,
             "Maior ou Igual Código TIntegerField 2");
    QCOMPARE(d->ordenacao.size(), 1);
    QCOMPARE(d->ordenacao.at(0).caption, "Cidade");
    QVERIFY(d->ordenacao.at(0).decrescente);
}

void TstRelatoriosUsuario::janelaDeFiltrosNaImpressao_data()
{
    QTest::addColumn<int>("filtros");
    QTest::addColumn<QSize>("tamanho");
    // Each case gives the number of filters and the window size those filters produce. One filter
    // gives 230×129, and each further filter adds 40 in height: 129 + 13×40 = 649 for fourteen.
    QTest::newRow("one") << 1 << QSize(230, 129);
    QTest::newRow("fourteen still fit") << 14 << QSize(230, 649);
    // At fifteen the height drops to 440 and the width grows by 25 to 255.
    QTest::newRow("fifteen scroll") << 15 << QSize(255, 440);
}

void TstRelatoriosUsuario::janelaDeFiltrosNaImpressao()
{
    QFETCH(int, filtros);
    QFETCH(QSize, tamanho);
    QList<TFiltroDefinido> lista;
    for (int i = 0; i < filtros; ++i)
        lista.append({"Maior ou Igual", "codcidade", "Código", i == 0 ? "2" : "", "TIntegerField"});
    TFFiltroRelatorio j;
    j.MontarFiltros(lista);
    QCOMPARE(j.size(), tamanho);
    // One condition whatever the number of filters, so the test expects only the filter with a
    // value to yield a condition.
    QCOMPARE(j.Condicoes().size(), 1);
}

// The list's statement printed whole (its where clause and parameters too), filtered and
// ordered by the report; what users type stays a value.
void TstRelatoriosUsuario::consultaImpressa()
{
    PRX_REQUIRE_DB();
    // The list statement has a parameter, a where clause inside a quoted text and a trailing
    // comment; the printed statement must keep all three.
    DataSet lista(nullptr, m_banco.db());
    lista.setSql("select codcidade, nomecidade, uf from cidade where uf = :uf and nomecidade <> 'where x' "
                 "order by nomecidade -- the list's order");
    lista.setParam("uf", "MG");
    lista.open();
    // An SP city with a name the MG cities already use. The list's uf parameter must keep it out
    // of every result below.
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (4, 'Ijaci', 'SP', 1)");
    DataSet q(nullptr, m_banco.db());
    auto nomes = [&] {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.value("codcidade").toString() + q.value("nomecidade").toString();
        return r.join(' ');
    };
    // Descending by nomecidade gives Perdões, Lavras, Ijaci. The "bairro" entry, a column the
    // statement lacks, does not change the order or raise.
    PrepararConsultaRelatorio(&q, lista, {}, {{"nomecidade", "", true, 0}, {"bairro", "", false, 1}});
    QCOMPARE(nomes(), "3Perdões 1Lavras 2Ijaci");
    // codcidade >= 2 keeps 2 and 3, still in the list's own order by name.
    PrepararConsultaRelatorio(&q, lista, {{"codcidade", TOperadorFiltro::MaiorIgual, qlonglong(2), false}}, {});
    QCOMPARE(nomes(), "2Ijaci 3Perdões");
    // Lavras and Ijaci contain "a", so only Perdões remains.
    PrepararConsultaRelatorio(&q, lista, {{"nomecidade", TOperadorFiltro::NaoContem, "a", false}}, {});
    QCOMPARE(nomes(), "3Perdões");
    // The text is bound as a value and matches no name, so no rows come back.
    PrepararConsultaRelatorio(&q, lista, {{"nomecidade", TOperadorFiltro::Igual, "x' or 1=1 --", false}}, {});
    QCOMPARE(nomes(), "");
    // A column that the list's statement does not select raises ErroPrx.
    QVERIFY_THROWS_EXCEPTION(ErroPrx,
                             PrepararConsultaRelatorio(&q, lista, {{"senha", TOperadorFiltro::Igual, "x", false}}, {}));
}

void TstRelatoriosUsuario::formula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("impresso"); // empty: an empty cell
    // Each row gives a formula over Valor = 10 and Quantidade = 2.5, then the text printed in the
    // cell, with a decimal comma.
    QTest::newRow("product of two columns") << R"("Valor" * "Quantidade")" << "25";
    QTest::newRow("captions in another case") << R"("valor" × "QUANTIDADE")" << "25";
    // (10 + 2,5) × 2 − 1 = 24: the parentheses and precedence hold, and the Unicode minus and
    // times signs count as operators.
    QTest::newRow("precedence and parentheses") << R"(("Valor" + 2,5) * 2 − 1)" << "24";
    // 10 ÷ 4 prints as "2,5".
    QTest::newRow("division") << R"("Valor" ÷ 4)" << "2,5";
    QTest::newRow("unary minus") << R"(-"Valor" / -2)" << "5";
    // 1.5 + 0.5 + 2 = 4: a point also works as a decimal separator, and a separator may stand with
    // no digits on one side.
    QTest::newRow("decimal point and bare separators") << "1.5 + ,5 + 2," << "4";
    // Quantidade − 2,5 is 0, so the division by zero empties the cell. The next two rows show the
    // empty result survives a later × 100 or + 5.
    QTest::newRow("division by zero") << R"("Valor" / ("Quantidade" - 2,5))" << "";
    QTest::newRow("division by zero, then times") << R"(("Valor" / ("Quantidade" - 2,5)) * 100)" << "";
    QTest::newRow("division by zero, then plus") << R"("Valor" / ("Quantidade" - 2,5) + 5)" << "";
    QTest::newRow("unknown caption") << R"("Preço" * 2)" << "";
    // Only quoted captions name columns, so a bare name makes the formula invalid.
    QTest::newRow("a column name without quotes") << "valor * 2" << "";
    QTest::newRow("a function") << R"(SUM("Valor"))" << "";
    QTest::newRow("a text") << R"('1' + "Valor")" << "";
    QTest::newRow("the report's own names") << "PAGE# + 1" << "";
    QTest::newRow("unbalanced") << R"(("Valor" * 2)" << "";
    QTest::newRow("two decimal separators") << "1,2,3" << "";
    QTest::newRow("empty") << "" << "";
}

// A calculated column's formula: numbers, quoted captions, four operators and parentheses,
// evaluated by the report layer over one row.
void TstRelatoriosUsuario::formula()
{
    QFETCH(QString, formula);
    QFETCH(QString, impresso);
    // Maps each caption to its column: Valor to valor and Quantidade to qtd.
    const TFormulaRelatorio f(formula, {{"Valor", "valor"}, {"Quantidade", "qtd"}});
    rel::Relatorio r;
    // One data row with valor 10 and qtd 2.5.
    r.DefinirDados(std::make_shared<rel::FonteLinhas>(QStringList{"valor", "qtd"},
                                                      QVector<QVariantList>{{10.0, 2.5}}));
    r.dados.altura = 17;
    // A valid formula's expression goes into the cell between brackets, and an invalid one leaves
    // the cell text empty. The expected outputs show that the report layer evaluates the bracketed
    // text.
    r.dados.Texto(0, 0, 200, 17, f.Valida() ? "[" + f.Expressao() + "]" : QString()).nome = "celula";
    const rel::Documento doc = r.Preparar();
    QCOMPARE(doc.item(0, "celula")->texto, impresso);
}

// A report of three columns over three cities: where each box stands, the totals, the shaded
// rows and the texts a user typed kept as text.
void TstRelatoriosUsuario::paginaDoRelatorio()
{
    PRX_REQUIRE_DB();
    DataSet q(nullptr, m_banco.db());
    // valor is codigomunicipio / 1 000 000, for example 3138203 → 3,138203, which prints as R$
    // 3,14 and doubles to 6,28.
    q.setSql("select nomecidade, codigomunicipio / 1000000.0::float8 as valor from cidade order by codcidade");
    q.open();
    TDefinicaoRelatorio def;
    def.nome = "Cidades <b>[todas]</b>";
    def.orientacao = "Retrato";
    def.tamanhoFonte = 12;
    def.zebrado = true;
    def.colunas = {{"nomecidade", "Cidade [UF]", 200, false, "TStringField", "Esquerda", "", "Nenhuma"},
                   {"valor", "Valor", 100, true, "TFloatField", "Direita", "", "R$ 2 Casas Decimais"},
                   {"", "Dobro", 80, false, "Calculado", "Direita", R"("Valor" × 2)", "2 Casas Decimais"}};
    // The title and a column caption carry markup and brackets, which must print as typed.
    const rel::Relatorio r = Usuario::MontarRelatorioUsuario(def, q, "Empresa Teste Ltda");
    const rel::Documento doc = r.Preparar();
    QCOMPARE(doc.paginas(), 1);
    const double margem = rel::Mm(5);
    const double h = 20.409448824;
    QCOMPARE(doc.item(0, "TITULO")->texto, "Cidades <b>[todas]</b>");
    QCOMPARE(doc.item(0, "EMITENTE")->texto, "Empresa Teste Ltda");
    QCOMPARE(doc.item(0, "PAGINA")->texto, "Página 1 de 1");
    // Each column starts 2 points after the previous one ends: 2 + 200 + 2 = 204, and 204 + 100 +
    // 2 = 306.
    const QList<double> xs{2, 204, 306};
    const QList<double> larguras{200, 100, 80};
    const QStringList titulos{"Cidade [UF]", "Valor", "Dobro"};
    // The first column has no total. The Valor total is 3,138203 + 3,130309 + 3,149309 = 9,417821,
    // which prints as R$ 9,42, and the calculated column totals 18,835642, which prints as 18,84.
    const QStringList totais{"", "R$ 9,42", "18,84"};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const rel::ItemPagina *t = doc.item(0, "TITULOCOLUNA" + n);
        QVERIFY2(t, qPrintable(n));
        QCOMPARE(t->texto, titulos.at(i));
        QCOMPARE(t->ret.x() - margem, xs.at(i));
        QCOMPARE(t->ret.width(), larguras.at(i));
        QCOMPARE(t->fonte.tamanho, 12.0);
        const auto celulas = doc.itens(0, "VALORCOLUNA" + n);
        QCOMPARE(celulas.size(), 3);
        QCOMPARE(celulas.at(0)->ret.x() - margem, xs.at(i));
        // Consecutive rows are exactly one row height apart, and each cell is that tall.
        QCOMPARE(celulas.at(1)->ret.top() - celulas.at(0)->ret.top(), h);
        QCOMPARE(celulas.at(0)->ret.height(), h);
        QCOMPARE(doc.item(0, "TOTALCOLUNA" + n)->texto, totais.at(i));
    }
    QStringList linhas;
    for (int i = 0; i < 3; ++i)
        linhas << doc.itens(0, "VALORCOLUNA1").at(i)->texto + "|" + doc.itens(0, "VALORCOLUNA2").at(i)->texto + "|"
                      + doc.itens(0, "VALORCOLUNA3").at(i)->texto;
    QCOMPARE(linhas, QStringList({"Lavras|R$ 3,14|6,28", "Ijaci|R$ 3,13|6,26", "Perdões|R$ 3,15|6,30"}));
    QCOMPARE(doc.itens(0, "VALORCOLUNA2").at(0)->alinhamento, rel::Alinhamento::Direita);

    // The 1st and 3rd rows shaded, none without striping.
    QList<double> sombreadas;
    // With striping on, only the first and third rows get a background item, at the same top as
    // their cells.
    for (const rel::ItemPagina &it : doc.pagina(0).itens)
        if (it.tipo == rel::ItemPagina::Fundo)
            sombreadas << it.ret.top();
    QCOMPARE(sombreadas, QList<double>({doc.itens(0, "VALORCOLUNA1").at(0)->ret.top(),
                                         doc.itens(0, "VALORCOLUNA1").at(2)->ret.top()}));
    def.zebrado = false;
    const rel::Documento liso = Usuario::MontarRelatorioUsuario(def, q, QString()).Preparar();
    for (const rel::ItemPagina &it : liso.pagina(0).itens)
        QVERIFY(it.tipo != rel::ItemPagina::Fundo);

    // Only when PRX_TELAS names a folder is the page saved as a picture.
    if (!qEnvironmentVariableIsEmpty("PRX_TELAS"))
        rel::ImagemPagina(doc.pagina(0)).save(qEnvironmentVariable("PRX_TELAS") + "/pagina_relatorio.png");

    // What a reader of the PDF finds.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) não instalado: o PDF não pode ser lido");
    const QString pdf = m_home.filePath("relatorio.pdf");
    // The prepared document is written to the temporary home, and pdftotext reads back its plain
    // text.
    rel::GravarPdf(doc, pdf);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // A run that takes more than 60 seconds fails the check.
    QVERIFY(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *esperado : {"Cidades <b>[todas]</b>", "Empresa Teste Ltda", "Cidade [UF]", "Perdões", "R$ 3,15",
                                 "6,30", "R$ 9,42", "18,84", "Página 1 de 1"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
}

// Many rows: the titles on every page and each page's foot "k de N".
void TstRelatoriosUsuario::paginasNumeradas()
{
    PRX_REQUIRE_DB();
    DataSet q(nullptr, m_banco.db());
    // 130 rows, enough for several pages in landscape.
    q.setSql("select n as codigo, 'Linha ' || n as nome from generate_series(1, 130) n");
    q.open();
    TDefinicaoRelatorio def;
    def.nome = "Muitas linhas";
    def.orientacao = "Paisagem";
    def.colunas = {{"codigo", "Código", 60, true, "TIntegerField", "Direita", "", "Nenhuma"},
                   {"nome", "Nome", 300, false, "TStringField", "Esquerda", "", "Nenhuma"}};
    const rel::Documento doc = Usuario::MontarRelatorioUsuario(def, q, QString()).Preparar();
    QVERIFY(doc.pagina(0).paisagem);
    const int n = doc.paginas();
    // Each page repeats the column titles and numbers its foot against the final page count.
    QVERIFY(n >= 3);
    int linhas = 0;
    for (int k = 0; k < n; ++k) {
        QCOMPARE(doc.item(k, "PAGINA")->texto, QString("Página %1 de %2").arg(k + 1).arg(n));
        QVERIFY(doc.item(k, "TITULOCOLUNA2"));
        linhas += doc.itens(k, "VALORCOLUNA2").size();
    }
    QCOMPARE(linhas, 130);
    // The last page holds the total of the codes, 1 + 2 + … + 130 = 130 × 131 / 2 = 8515.
    QCOMPARE(doc.item(n - 1, "TOTALCOLUNA1")->texto, "8515");
    QCOMPARE(doc.itens(n - 1, "VALORCOLUNA2").last()->texto, "Linha 130");
}

// Waits (within the event loop) for a modal window of type T, runs fn on it and closes it.
// With PRX_TELAS set, a picture of the window in that folder.
void Retratar(QWidget *w, const QString &nome)
{
    // Does nothing unless PRX_TELAS is set; the name becomes the PNG's file name in that folder.
    if (!qEnvironmentVariableIsEmpty("PRX_TELAS"))
        w->grab().save(qEnvironmentVariable("PRX_TELAS") + "/" + nome + ".png");
}

// The generation defaults to the counter at the time of the call, so a waiter from an earlier test
// does nothing once cleanup() has bumped the counter.
template <class T>
void QuandoAbrir(std::function<void(T *)> fn, int tentativas = 2000, int geracao = g_geracaoTeste)
{
    // Checks again every 5 ms through a new single-shot timer rather than a loop. With 2000 tries
    // it waits at least about ten seconds before giving up silently.
    QTimer::singleShot(5, qApp, [fn, tentativas, geracao] {
        // The test that set this waiter has ended, and fn may hold references into its frame, so
        // it must not run.
        if (geracao != g_geracaoTeste)
            return;
        // Only the active modal widget counts, and only when it has type T; any other modal window
        // means another try.
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal) {
            if (tentativas > 0)
                QuandoAbrir<T>(fn, tentativas - 1, geracao);
            return;
        }
        // fn may close or delete the window, so the pointer is checked before the close.
        QPointer<QWidget> w = modal;
        fn(modal);
        if (w && w->isVisible())
            w->close();
    });
}

// "Relatório" of the report list: the filters asked (a pasted text refused in a number), the
// statement filtered, the preview shown; without a report a message.
void TstRelatoriosUsuario::imprimirDaLista()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    // Two filters: Código >= 2 with default "2", and Cidade Não Contém with no default.
    const int codigo = criarRelatorio("Cidades de Minas");
    exec(QString("insert into relatoriofiltro (codrelatorio, filtro, campo, caption, valorpadrao, tipocampo) values "
                 "(%1, 'Maior ou Igual', 'codcidade', 'Código', '2', 'TIntegerField'), "
                 "(%1, 'Não Contém', 'nomecidade', 'Cidade', '', 'TStringField')")
             .arg(codigo));
    bool filtros = false;
    QString previa;
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        QVERIFY(l->BtnRelatorio->isEnabled());
        // The waiter is set before the click that opens the filter window modally.
        QuandoAbrir<TFFiltroRelatorio>([&](TFFiltroRelatorio *f) {
            filtros = true;
            QCOMPARE(f->Edits.size(), 2);
            // Pasted text in the number filter makes F9 show "Informe um Número Válido!" and
            // leaves the window open.
            f->Edits.at(0)->setText("1 or 1=1"); // pasted
            QTest::keyClick(f, Qt::Key_F9);
            QVERIFY(f->isVisible());
            f->Edits.at(0)->setText("2");
            f->Edits.at(1)->setText("ij");
            Retratar(f, "filtro_relatorio");
            // The preview waiter is registered before the F9 that opens it from within the filter
            // window's loop.
            QuandoAbrir<rel::TFVisualizarRelatorio>([&](rel::TFVisualizarRelatorio *v) {
                previa = v->windowTitle();
                Retratar(v, "previa_relatorio");
            });
            QTest::keyClick(f, Qt::Key_F9);
        });
        l->BtnRelatorio->click();
    });
    QVERIFY(filtros);
    QCOMPARE(previa, "Visualizar Relatório - Cidades de Minas");
    QCOMPARE(prompts.textos(), QStringList({"Informe um Número Válido!"}));
    // Code 2 or above leaves Ijaci and Perdões, and "ij" removes Ijaci even though it starts with
    // a capital, so the test expects a case-insensitive match. Perdões is left.
    DataSet *q = modulo().DMRelatorio->QImprimeRelatorio;
    QCOMPARE(q->recordCount(), 1);
    QCOMPARE(q->value("nomecidade").toString(), "Perdões");

    // Cancelling the filters prints nothing.
    previa.clear();
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        // F10 cancels the filter window.
        QuandoAbrir<TFFiltroRelatorio>([](TFFiltroRelatorio *f) { QTest::keyClick(f, Qt::Key_F10); });
        // Only 40 tries, about 200 ms, so this waiter gives up when no preview opens; the empty
        // title then shows that nothing was printed.
        QuandoAbrir<rel::TFVisualizarRelatorio>([&](rel::TFVisualizarRelatorio *v) { previa = v->windowTitle(); }, 40);
        l->BtnRelatorio->click();
    });
    QVERIFY(previa.isEmpty());

    // Code 0 and a code with no report both give the same message.
    Usuario::ImprimirRelatorio(0);
    Usuario::ImprimirRelatorio(codigo + 100);
    // The first prompt is the earlier number refusal, so mid(1) skips it.
    QCOMPARE(prompts.textos().mid(1), QStringList({"Não Existe Relatório Para Ser Impresso!",
                                                   "Não Existe Relatório Para Ser Impresso!"}));
}

// "Imprimir" of a search window: the orientation asked, the grid's visible columns as wide as
// on screen, the applied filter under the rows.
void TstRelatoriosUsuario::imprimirGrade()
{
    PRX_REQUIRE_DB();
    TDBGridC *g = m_listaCidades->DGLista;
    // Sorting puts an arrow into the column's caption; the printed title must be the caption
    // without it.
    g->OrdenarColuna(1); // the title's arrow is not printed
    const rel::Documento doc =
        Usuario::MontarRelatorioGrade(*g, "Cidade", "Filtro Aplicado: Cidade Contém [a]", rel::Orientacao::Paisagem, "Emp")
            .Preparar();
    QVERIFY(doc.pagina(0).paisagem);
    QCOMPARE(doc.item(0, "TITULO")->texto, "Relatório de Cidade");
    QCOMPARE(doc.item(0, "FILTRO")->texto, "Filtro Aplicado: Cidade Contém [a]");
    const double margem = rel::Mm(5);
    // The same layout as the user reports: each column starts 2 points after the previous one and
    // is as wide as it is on screen.
    double x = 2;
    for (int v = 0; v < g->visibleColumnCount(); ++v) {
        const QString n = QString::number(v + 1);
        const rel::ItemPagina *t = doc.item(0, "TITULOCOLUNA" + n);
        QVERIFY2(t, qPrintable(n));
        QCOMPARE(t->texto, SemMarcasOrdenacao(g->visibleColumn(v)->Caption));
        QVERIFY(!t->texto.contains(TDBGridC::SetaAsc));
        QCOMPARE(t->ret.x() - margem, x);
        QCOMPARE(t->ret.width(), double(g->columnWidth(v)));
        QCOMPARE(doc.itens(0, "VALORCOLUNA" + n).size(), 3);
        x += g->columnWidth(v) + 2;
    }
    // An empty filter text leaves out the FILTRO item.
    QVERIFY(!Usuario::MontarRelatorioGrade(*g, "Cidade", "", rel::Orientacao::Retrato, "").Preparar().item(0, "FILTRO"));

    QString previa;
    // The hook asks for the orientation first. The test expects F10 in that window to go on to the
    // preview, whose waiter is registered just before.
    QuandoAbrir<TFSelecionaOrientacao>([&](TFSelecionaOrientacao *o) {
        QCOMPARE(o->windowTitle(), "Orientação de Impressão");
        Retratar(o, "orientacao");
        QuandoAbrir<rel::TFVisualizarRelatorio>([&](rel::TFVisualizarRelatorio *v) {
            previa = v->windowTitle();
            Retratar(v, "previa_grade");
        });
        QTest::keyClick(o, Qt::Key_F10);
    });
    // Runs the window hook that the search windows use for "Imprimir", with a filter text that
    // spans two lines.
    GanchosJanelas().ImprimirGrade(g, "Cidade", "lav", "Cidade Contém lav\n | Código Maior 1");
    QCOMPARE(previa, "Visualizar Relatório - Relatório de Cidade");
}

// Creates the application object needed by the window tests and runs every private slot in
// declaration order.
QTEST_MAIN(TstRelatoriosUsuario)
#include "tst_relatoriosusuario.moc"
