#include "common/prompts.h"
#include "common/testdb.h"
#include "core/base/erros.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "core/dados/dataset.h"
#include "core/dados/definicaorelatorio.h"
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
#include "shell/relatorios/listarelatorio.h"
#include "shell/usuario/registrarusuario.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// User report definitions: a report and its children saved and deleted together, the
// calculated columns, filters and sort entries, and the statement a report prints.
class TstRelatoriosUsuario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    std::unique_ptr<TModuloCadastro> m_cidades;
    std::unique_ptr<TFListaPadrao> m_listaCidades;

    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    TModuloRelatorio &modulo() { return ModuloRelatorio(); }
    // A report of "Cidade" with the columns of the city grid; its code.
    int criarRelatorio(const QString &nome, int numero = 0)
    {
        const int codigo = scalar(QString("insert into relatorio (nomerelatorio, modulo, numerorelatorio) values "
                                          "('%1', 'Cidade', %2) returning codrelatorio")
                                      .arg(nome)
                                      .arg(numero))
                               .toInt();
        modulo().CarregarCampos(codigo, m_listaCidades->DGLista);
        return codigo;
    }
    // Runs fn on the report list of the city list (and closes it afterwards).
    void naListaDeRelatorios(std::function<void(TFListaRelatorio *)> fn)
    {
        bool aberta = false;
        NaJanelaModal<TFListaRelatorio>([&](TFListaRelatorio *l) {
            QVERIFY(l);
            aberta = true;
            auto fim = qScopeGuard([l] { l->close(); });
            fn(l);
        });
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
};

void TstRelatoriosUsuario::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
}

void TstRelatoriosUsuario::init()
{
    if (!m_banco.ativo())
        return;
    for (const char *t : {"relatorio", "relatoriocampo", "relatoriofiltro", "relatorioordenacao", "historicoregistro",
                          "emitente", "cidade"})
        exec(QString("delete from ") + t);
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (1, 'Lavras', 'MG', 3138203), "
         "(2, 'Ijaci', 'MG', 3130309), (3, 'Perdões', 'MG', 3149309)");
    RegistrarRotinasUsuario();
    m_cidades = NovoModuloCidadeTeste();
    m_cidades->CriarDM();
    m_listaCidades.reset(qobject_cast<TFListaPadrao *>(m_cidades->Janelas().CriarLista(*m_cidades)));
    m_listaCidades->Modulo = "Cidade";
    m_listaCidades->show();
    modulo().CriarDM();
    modulo().DGListaModulo = m_listaCidades->DGLista;
    modulo().ModuloRelatorio = "Cidade";
}

void TstRelatoriosUsuario::cleanup()
{
    m_listaCidades.reset();
    m_cidades.reset();
    GanchosJanelas() = TGanchosJanelas();
}

// A new report takes the list's columns at once; Cancelar takes them away and gives the code
// back; Confirmar stores the report with its history.
void TstRelatoriosUsuario::novoGravarECancelar()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    prompts.padrao = true;
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        QCOMPARE(l->windowTitle(), "Lista Relatório");
        QVERIFY(l->BtnHistorico->isHidden());
        NaJanelaModal<TFCadastroRelatorio>([&](TFCadastroRelatorio *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            QCOMPARE(c->DGCampos->dataSet()->recordCount(), 6);
            QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 6);
            QTest::keyClick(c, Qt::Key_F10);
        });
        l->BtnNovo->click();
        QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 0);
        QCOMPARE(scalar("select nextval('relatorio_codrelatorio_seq')").toInt(), 1);
        exec("select setval('relatorio_codrelatorio_seq', 1, false)");

        NaJanelaModal<TFCadastroRelatorio>([&](TFCadastroRelatorio *c) {
            QVERIFY(c);
            auto fim = qScopeGuard([c] { c->close(); });
            QTest::keyClick(c, Qt::Key_F9);
            QVERIFY(c->isVisible()); // the name is required
            c->findChild<QLineEdit *>("edtnomerelatorio")->setFocus();
            QTest::keyClicks(c->findChild<QLineEdit *>("edtnomerelatorio"), "Cidades de Minas");
            c->rgOrientacao->botao(1)->click();
            // The column "UF" is not printed: a click on its mark.
            DataSet *campos = c->DGCampos->dataSet();
            QVERIFY(campos->locate("campo", "uf"));
            QVERIFY(!c->chkTotalizar->isEnabled()); // a text column has no total
            c->DGCampos->setCurrentIndex(c->DGCampos->model()->index(campos->recNo() - 1, 1));
            const QRect r = c->DGCampos->visualRect(c->DGCampos->currentIndex());
            QTest::mouseClick(c->DGCampos->viewport(), Qt::LeftButton, {}, r.center());
            QTest::keyClick(c, Qt::Key_F9);
            QVERIFY(!c->isVisible());
        });
        l->BtnNovo->click();
        QCOMPARE(l->DGLista->dataSet()->recordCount(), 1);
    });
    QCOMPARE(prompts.textos().first(), "Operação Cancelada Com Sucesso!");
    QVERIFY(prompts.textos().contains("Nome Relatório Não Informado"));
    QCOMPARE(scalar("select nomerelatorio || ' ' || orientacao || ' ' || modulo || ' ' || codrelatorio from relatorio")
                 .toString(),
             "Cidades de Minas Paisagem Cidade 1");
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
    const int codigo = criarRelatorio("Para apagar");
    exec(QString("insert into relatoriofiltro (codrelatorio, filtro, campo) values (%1, 'Igual', 'uf')").arg(codigo));
    exec(QString("insert into relatorioordenacao (codrelatorio, campo, posicao) values (%1, 'nomecidade', 0)").arg(codigo));
    exec("create function recusa() returns trigger language plpgsql as $$ begin raise exception 'recusado'; end $$");
    exec("create trigger recusa before delete on relatorioordenacao for each row execute function recusa()");
    auto limpar = qScopeGuard([&] {
        exec("drop trigger recusa on relatorioordenacao");
        exec("drop function recusa()");
    });
    naListaDeRelatorios([&](TFListaRelatorio *l) { l->BtnApagar->click(); });
    QCOMPARE(prompts.ultimo(), "Não Foi Possível Excluir o Registro Selecionado!");
    QCOMPARE(scalar("select count(*) from relatorio").toInt(), 1);
    QCOMPARE(scalar("select count(*) from relatoriocampo").toInt(), 6);
    QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), 0);

    limpar.dismiss();
    exec("drop trigger recusa on relatorioordenacao");
    exec("drop function recusa()");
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
    criarRelatorio("Do fabricante", 7);
    naListaDeRelatorios([&](TFListaRelatorio *l) {
        l->BtnAlterar->click();
        l->BtnApagar->click();
    });
    const QString msg = "Relatório Elaborado Pela Tavinor, Caso Seja Necessário Altera-lo Entre em Contato Com o Suporte!";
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
            NaJanelaModal<TFCadastroCampoCalculado>([](TFCadastroCampoCalculado *k) {
                QVERIFY(k);
                QTest::keyClicks(k->edtCampo, "Dobro");
                const int i = k->DBLookupComboBoxC1->findText("Código");
                QVERIFY(i >= 0);
                emit k->DBLookupComboBoxC1->activated(i);
                k->BtnAdicionarCampo->click();
                k->mFormula->insertPlainText("* 2");
                QTest::keyClick(k, Qt::Key_F9);
                QVERIFY(!k->isVisible());
            });
            QTest::keyClick(c, Qt::Key_F1);
            DataSet *campos = c->DGCampos->dataSet();
            QCOMPARE(campos->recordCount(), 7);
            campos->last();
            QCOMPARE(campos->value("formula").toString(), " \"Código\" * 2");
            QVERIFY(c->chkTotalizar->isEnabled()); // a calculated column has a total
            c->BtnSubirCampo->click();
            QCOMPARE(campos->recNo(), 6);
            campos->first();
            c->BtnSubirCampo->click();
            QCOMPARE(campos->recNo(), 1);

            c->PageControl1->setCurrentWidget(c->TabFiltro);
            NaJanelaModal<TFCadastroFiltro>([](TFCadastroFiltro *f) {
                QVERIFY(f);
                QCOMPARE(f->PageControl1->currentWidget(), f->TabString);
                emit f->DBLookupComboBoxC1->activated(f->DBLookupComboBoxC1->findText("Código"));
                QCOMPARE(f->PageControl1->currentWidget(), f->TabInteiroFloat);
                f->edtInteiro->setText("1 or 1=1");
                QTest::keyClick(f, Qt::Key_F9); // no comparison yet
                f->cbFiltroInteiroFloat->setCurrentText("Maior ou Igual");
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
                emit o->DBLookupComboBoxC1->activated(o->DBLookupComboBoxC1->findText("Cidade"));
                o->chkDecrescente->click();
                QTest::keyClick(o, Qt::Key_F9);
            });
            QTest::keyClick(c, Qt::Key_F1);
            QCOMPARE(c->DGOrdenacao->dataSet()->recordCount(), 1);

            c->PageControl1->setCurrentWidget(c->TabCampos);
            c->RestaurarCampos1->trigger();
            QCOMPARE(campos->recordCount(), 6);
            QTest::keyClick(c, Qt::Key_F9);
        });
        l->BtnAlterar->click();
    });
    QCOMPARE(prompts.textos().first(), "Apenas Campo Calculado Pode Ser Alterado!");
    QVERIFY(prompts.textos().contains("Selecione o Filtro Para Continuar!"));
    QVERIFY(prompts.textos().contains("Informe um Número Válido!"));
    QVERIFY(prompts.textos().contains("Deseja Carregar Novamente os Campos Para Este Relatório"));
    const auto d = LerDefinicaoRelatorio(codigo);
    QVERIFY(d);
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
    QTest::newRow("one") << 1 << QSize(230, 129);
    QTest::newRow("fourteen still fit") << 14 << QSize(230, 649);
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
    QCOMPARE(j.Condicoes().size(), 1);
}

// The list's statement printed whole (its where clause and parameters too), filtered and
// ordered by the report; what users type stays a value.
void TstRelatoriosUsuario::consultaImpressa()
{
    PRX_REQUIRE_DB();
    DataSet lista(nullptr, m_banco.db());
    lista.setSql("select codcidade, nomecidade, uf from cidade where uf = :uf and nomecidade <> 'where x' "
                 "order by nomecidade -- the list's order");
    lista.setParam("uf", "MG");
    lista.open();
    exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (4, 'Ijaci', 'SP', 1)");
    DataSet q(nullptr, m_banco.db());
    auto nomes = [&] {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.value("codcidade").toString() + q.value("nomecidade").toString();
        return r.join(' ');
    };
    PrepararConsultaRelatorio(&q, lista, {}, {{"nomecidade", "", true, 0}, {"bairro", "", false, 1}});
    QCOMPARE(nomes(), "3Perdões 1Lavras 2Ijaci");
    PrepararConsultaRelatorio(&q, lista, {{"codcidade", TOperadorFiltro::MaiorIgual, qlonglong(2), false}}, {});
    QCOMPARE(nomes(), "2Ijaci 3Perdões");
    PrepararConsultaRelatorio(&q, lista, {{"nomecidade", TOperadorFiltro::NaoContem, "a", false}}, {});
    QCOMPARE(nomes(), "3Perdões");
    PrepararConsultaRelatorio(&q, lista, {{"nomecidade", TOperadorFiltro::Igual, "x' or 1=1 --", false}}, {});
    QCOMPARE(nomes(), "");
    QVERIFY_THROWS_EXCEPTION(ErroPrx,
                             PrepararConsultaRelatorio(&q, lista, {{"senha", TOperadorFiltro::Igual, "x", false}}, {}));
}

void TstRelatoriosUsuario::formula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QVariant>("valor"); // invalid: an empty cell
    QTest::newRow("product of two columns") << R"("Valor" * "Quantidade")" << QVariant(25.0);
    QTest::newRow("captions in another case") << R"("valor" × "QUANTIDADE")" << QVariant(25.0);
    QTest::newRow("precedence and parentheses") << R"(("Valor" + 2,5) * 2 − 1)" << QVariant(24.0);
    QTest::newRow("division") << R"("Valor" ÷ 4)" << QVariant(2.5);
    QTest::newRow("unary minus") << R"(-"Valor" / -2)" << QVariant(5.0);
    QTest::newRow("division by zero") << R"("Valor" / ("Quantidade" - 2,5))" << QVariant();
    QTest::newRow("unknown caption") << R"("Preço" * 2)" << QVariant();
    QTest::newRow("a column without a number") << R"("Vazio" + 1)" << QVariant();
    QTest::newRow("a column name without quotes") << "valor * 2" << QVariant();
    QTest::newRow("a function") << R"(SUM("Valor"))" << QVariant();
    QTest::newRow("a text") << R"('1' + "Valor")" << QVariant();
    QTest::newRow("unbalanced") << R"(("Valor" * 2)" << QVariant();
    QTest::newRow("two decimal separators") << "1,2,3" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
}

// A calculated column's formula: numbers, quoted captions, four operators and parentheses.
void TstRelatoriosUsuario::formula()
{
    QFETCH(QString, formula);
    QFETCH(QVariant, valor);
    const TFormulaRelatorio f(formula, {{"Valor", "valor"}, {"Quantidade", "qtd"}, {"Vazio", "vazio"}});
    const QHash<QString, QVariant> linha{{"valor", 10.0}, {"qtd", 2.5}, {"vazio", QVariant()}};
    const auto r = f.Avaliar([&](const QString &campo) { return linha.value(campo); });
    QCOMPARE(r ? QVariant(*r) : QVariant(), valor);
}

QTEST_MAIN(TstRelatoriosUsuario)
#include "tst_relatoriosusuario.moc"
