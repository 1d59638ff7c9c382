/*
 * Drives the simple registers (city, position, department, holiday, tax regime, identification)
 * through their list, register and search windows with key clicks, against a database built by the
 * schema update scripts. initTestCase builds that database, adds employee 1, clones a connection
 * under the name TDMConexao uses and marks that employee as logged in; init empties the history
 * table before each test. Each test builds a TModuloCadastro, queues a callback with NaJanelaModal
 * for each modal window it expects, then calls a module entry point (ChamaLista, Novo, Alterar,
 * Pesquisa). Afterwards it checks row counts, history rows and the message texts PromptRecorder
 * collected.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "registrocidadeteste.h"
#include "shell/atualizacao.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/conexao.h"
#include "shell/framework/controles.h"
#include "core/dados/dataset.h"
#include "core/dados/formatacao.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/listalookup.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/pesquisapadrao.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The simple registers through their own windows, offscreen, on a database made by the schema
// scripts: save, duplicate and delete paths, the reduced registers reached through their search.
class TstCadastrosSimples : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Stays null when no test database is available; PRX_REQUIRE_DB in init then stops every test
    // before it is used.
    std::unique_ptr<TestDatabase> m_db;
    // Held for the whole run so the logged-in employee set in initTestCase stays in place for
    // every window.
    std::unique_ptr<TDMConexao> m_conexao;

    QSqlDatabase db() { return m_db->db(); }
    // Linear search over DescricoesCadastrosSimples by table name. When no description matches, it
    // falls back to the city description, so a misspelled table name in a data row silently tests
    // the city register.
    static const TDescricaoCadastro &definicao(const QString &nome)
    {
        for (const TDescricaoCadastro *d : DescricoesCadastrosSimples())
            if (d->Tabela == nome)
                return *d;
        // Fallback for a table name that matches no description.
        return DescricaoCidade();
    }
    // A register's search as a lookup search: the chosen code, or 0.
    static int pesquisarCodigo(TModuloCadastro &m)
    {
        // The line edit is the lookup target: the search writes the chosen code into it. If
        // nothing is chosen the text stays empty and toInt gives 0.
        QLineEdit resposta;
        m.Pesquisa(&resposta, m.CampoCodigo());
        return resposta.text().toInt();
    }
    // Fills the register window's record and confirms with F9.
    static void preencherEConfirmar(TModuloCadastro &m, TFCadastroPadrao *c, const QVariantMap &valores)
    {
        // Values go into the module's Tab dataset by field name, in QVariantMap key order
        // (sorted), before F9 confirms the window.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            m.DM()->Tab->setValue(it.key(), it.value());
        QTest::keyClick(c, Qt::Key_F9);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set first, so anything that reads the home variable later sees the temporary directory,
        // which lives as long as the test object.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        // Without a database the fixture stays empty; init skips each test through PRX_REQUIRE_DB.
        if (!TestDatabase::disponivel())
            return;
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        TDMAtualizacao dm;
        // The schema scripts run on the fresh database; every table, sequence and seed row used
        // below comes from them.
        QVERIFY(dm.AtualizarBanco(db()));
        // Employee 1 matches CodFuncionarioLogado below, so the history rows written by saves and
        // deletes can refer to an existing employee.
        m_db->exec("insert into funcionario (codfuncionario, nome, usuario, senha, administrador, inativo) values "
                     "(1, 'ANA', 'ana', 'a1', true, false)");
        // A second connection to the same database, registered under TDMConexao::NomeConexao, so
        // the windows' queries reach the test database.
        QSqlDatabase principal = QSqlDatabase::cloneDatabase(db(), QString::fromLatin1(TDMConexao::NomeConexao));
        QVERIFY(principal.open());
        m_conexao = std::make_unique<TDMConexao>();
        m_conexao->CodFuncionarioLogado = 1;
        m_conexao->NomeFuncionarioLogado = QStringLiteral("ANA");
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // The history table is shared by all tests; emptying it lets each test compare the full
        // list of history rows from nothing.
        m_db->exec("delete from historicoregistro");
    }

    // New record from the list, a second one refused by the duplicate test, then the first
    // one deleted: history rows "Inserção,Exclusão" and the code given back to the sequence.
    void salvarDuplicadoExcluir_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<QVariantMap>("segundo");
        // The %1 is filled with the first record's code before the message is looked up among the
        // prompts.
        QTest::addColumn<QString>("mensagem"); // of the duplicate test; empty: the second one is saved
        // Same name in another case and another state is still refused: names are compared across
        // states and without case.
        QTest::newRow("cidade: nome em outra UF, sem caixa")
            << "cidade" << QVariantMap{{"nomecidade", "Lavras"}, {"uf", "MG"}, {"codigomunicipio", 3138203}}
            << QVariantMap{{"nomecidade", "LAVRAS"}, {"uf", "SP"}, {"codigomunicipio", 3599999}}
            << "Cidade LAVRAS já Informado no Código %1";
        // Different name but the same IBGE municipality code is refused.
        QTest::newRow("cidade: codigo IBGE")
            << "cidade" << QVariantMap{{"nomecidade", "Lavras"}, {"uf", "MG"}, {"codigomunicipio", 3138203}}
            << QVariantMap{{"nomecidade", "Outra"}, {"uf", "MG"}, {"codigomunicipio", 3138203}}
            << "Código IBGE 3138203 já Informado no Código %1";
        QTest::newRow("cargo") << "repcargo" << QVariantMap{{"descricao", "Vendedor"}}
                               << QVariantMap{{"descricao", "VENDEDOR"}} << "Cargo VENDEDOR já Informado no Código %1";
        QTest::newRow("departamento") << "repdepartamento" << QVariantMap{{"descricao", "Compras"}}
                                      << QVariantMap{{"descricao", "compras"}}
                                      << "Departamento compras já Informado no Código %1";
        // Holidays accept a repeated description, so the message is empty and the second record is
        // expected to be saved.
        QTest::newRow("feriado: descricao repetida vale")
            << "repferiado" << QVariantMap{{"descricao", "ANIVERSÁRIO"}, {"dia", 8}, {"mes", 12}}
            << QVariantMap{{"descricao", "ANIVERSÁRIO"}, {"dia", 9}, {"mes", 12}, {"ano", 2025}} << "";
    }
    void salvarDuplicadoExcluir()
    {
        QFETCH(QString, tabela);
        QFETCH(QVariantMap, valores);
        QFETCH(QVariantMap, segundo);
        QFETCH(QString, mensagem);
        const TDescricaoCadastro &def = definicao(tabela);
        TModuloCadastro m(def, JanelasPadrao(def));
        // Row count before the test. It is compared with the count afterwards: unchanged when the
        // second record is refused, one more when it is saved.
        const int antes = m_db->scalar("select count(*) from " + tabela).toInt();
        PromptRecorder prompts;
        prompts.padrao = true;
        int codigo = 0;
        bool lista = false;
        // Outer callback for the list window opened by ChamaLista. Inside it, each NaJanelaModal
        // is queued just before the key press (F1) that opens that register window.
        NaJanelaModal<TFListaPadrao>([&](TFListaPadrao *l) {
            QVERIFY(l);
            lista = true;
            // Closes the list even when a QVERIFY returns early from the lambda, so ChamaLista
            // returns and the test can report the failure.
            auto fim = qScopeGuard([l] { l->close(); });
            QCOMPARE(l->windowTitle(), def.TituloLista());
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                QCOMPARE(c->windowTitle(), def.TituloCadastro());
                // Read before filling in: the code the new record already carries when its window
                // opens. It is later located, deleted and used for the sequence and cleanup
                // checks.
                codigo = m.DM()->Tab->value(def.CampoCodigo).toInt();
                preencherEConfirmar(m, c, valores);
            });
            QTest::keyClick(l, Qt::Key_F1);
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                // A refused record leaves its window open with an error prompt; cancelling it is
                // what lets the sequence give its number back. An accepted one has already closed.
                preencherEConfirmar(m, c, segundo);
                if (c->isVisible())
                    c->BtnCancelar->click();
            });
            QTest::keyClick(l, Qt::Key_F1);
            // Makes the first record current so F3 and F9 act on it; the zero count after
            // ChamaLista shows it was removed.
            QVERIFY(m.DM()->QLista->locate(def.CampoCodigo, codigo));
            QTest::keyClick(l, Qt::Key_F3);
            QTest::keyClick(l, Qt::Key_F9);
        });
        m.ChamaLista();
        QVERIFY(lista);
        QVERIFY(codigo > 0);
        // The first record must be gone in both cases.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabela, def.CampoCodigo).arg(codigo))
                     .toInt(),
                 0);
        // Second record saved: one more row than at the start, and the history reads Inserção,
        // Inserção, Exclusão in code order.
        if (mensagem.isEmpty()) {
            QCOMPARE(m_db->scalar("select count(*) from " + tabela).toInt(), antes + 1);
            QCOMPARE(m_db->scalar("select string_agg(tipoalteracao, ',' order by codhistoricoregistro) from historicoregistro")
                         .toString(),
                     QStringLiteral("Inserção,Inserção,Exclusão"));
        } else {
            QVERIFY2(prompts.textos().contains(mensagem.arg(codigo)), qPrintable(prompts.textos().join(" | ")));
            QCOMPARE(m_db->scalar("select count(*) from " + tabela).toInt(), antes);
            QCOMPARE(m_db->scalar("select string_agg(tipoalteracao, ',' order by codhistoricoregistro) from historicoregistro")
                         .toString(),
                     QStringLiteral("Inserção,Exclusão"));
            // Cancelling the refused one and deleting the highest code give the number back.
            QCOMPARE(m_db->scalar(QStringLiteral("select last_value from %1_%2_seq").arg(tabela, def.CampoCodigo)).toInt(),
                     m_db->scalar(QStringLiteral("select coalesce(max(%2), 1) from %1").arg(tabela, def.CampoCodigo)).toInt());
        }
        // History rows carry the register's module name.
        QCOMPARE(m_db->scalar(QStringLiteral("select max(modulo) from historicoregistro")).toString(), def.Modulo);
        // Removes every row from the first record's code up, including a saved second record.
        // Example: codigo 6 deletes codes above 5.
        m_db->exec(QStringLiteral("delete from %1 where %2 > %3").arg(tabela, def.CampoCodigo).arg(codigo - 1));
    }

    // After an edit that renames a city and an insert, the list is still in key order (the
    // database returns the changed row last); with a title order chosen, in that order.
    void listaMantemOrdem()
    {
        // Clears rows left by an earlier failed run, so the final count of five is exact.
        m_db->exec("delete from cidade where codcidade > 9000");
        TModuloCadastro m(DescricaoCidade(), JanelasPadrao(DescricaoCidade()));
        PromptRecorder prompts;
        prompts.padrao = true;
        const QString campo = QStringLiteral("nomecidade");
        // What the user sees in one column of the list, top to bottom.
        auto coluna = [](TFListaPadrao *l, const QString &nome) {
            QStringList textos;
            int c = 0;
            while (c < l->DGLista->visibleColumnCount() && l->DGLista->visibleColumn(c)->FieldName != nome)
                ++c;
            const QAbstractItemModel *mod = l->DGLista->model();
            for (int r = 0; r < mod->rowCount(); ++r)
                textos << mod->data(mod->index(r, c)).toString();
            return textos;
        };
        // True when no neighbour pair is out of order (CompararValores above zero means the
        // earlier one is greater). Codes are compared as integers, so "9010" after "9009" counts
        // as in order.
        auto emOrdem = [](const QStringList &textos, bool numeros) {
            for (int i = 1; i < textos.size(); ++i) {
                const int c = numeros ? CompararValores(textos.at(i - 1).toInt(), textos.at(i).toInt(), false)
                                      : CompararValores(textos.at(i - 1), textos.at(i), true);
                if (c > 0)
                    return false;
            }
            return true;
        };
        // Queues the register window callback and then presses the key that opens it: F2 edits the
        // current row, F1 inserts.
        auto gravar = [&](TFListaPadrao *l, Qt::Key tecla, const QVariantMap &valores) {
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                preencherEConfirmar(m, c, valores);
            });
            QTest::keyClick(l, tecla);
        };
        bool aberta = false;
        NaJanelaModal<TFListaPadrao>([&](TFListaPadrao *l) {
            QVERIFY(l);
            aberta = true;
            auto fim = qScopeGuard([l] { l->close(); });
            DataSet *lista = m.DM()->QLista;
            // Inserted directly in the database while the list is open; F5 refreshes the list so
            // they appear.
            m_db->exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values "
                 "(9001, 'Mmm Primeira', 'MG', 3199001), (9002, 'Mmm Segunda', 'MG', 3199002), "
                 "(9003, 'Mmm Terceira', 'MG', 3199003)");
            QTest::keyClick(l, Qt::Key_F5);
            QVERIFY(emOrdem(coluna(l, "codcidade"), true));
            // No chosen order: key order after a rename and after an insert.
            QVERIFY(lista->locate("codcidade", 9001));
            // Renaming 9001 to a name that sorts last must neither move it out of code order nor
            // move the cursor off it.
            gravar(l, Qt::Key_F2, {{campo, "Zzz Renomeada"}});
            QVERIFY(emOrdem(coluna(l, "codcidade"), true));
            QCOMPARE(lista->value("codcidade").toInt(), 9001);
            // The inserted 9004 has the highest code, so it must be the last row and the current
            // one.
            gravar(l, Qt::Key_F1, {{"codcidade", 9004}, {campo, "Aaa Nova"}, {"uf", "MG"}, {"codigomunicipio", 3199004}});
            QStringList codigos = coluna(l, "codcidade");
            QVERIFY(emOrdem(codigos, true));
            QCOMPARE(codigos.last(), QStringLiteral("9004"));
            QCOMPARE(lista->value("codcidade").toInt(), 9004);
            // The title order: by name, also after a rename and an insert.
            int titulo = 0;
            while (l->DGLista->visibleColumn(titulo)->FieldName != campo)
                ++titulo;
            // Emitted the way a click on the name column's header would, choosing name order for
            // the list.
            emit l->DGLista->horizontalHeader()->sectionClicked(titulo);
            QStringList nomes = coluna(l, campo);
            QVERIFY(emOrdem(nomes, false));
            // "Aaa Nova" is the lowest name among the test rows.
            QCOMPARE(nomes.first(), QStringLiteral("Aaa Nova"));
            QVERIFY(lista->locate("codcidade", 9002));
            gravar(l, Qt::Key_F2, {{campo, "Zzzz Outra"}});
            nomes = coluna(l, campo);
            QVERIFY(emOrdem(nomes, false));
            // "Zzzz Outra" sorts after "Zzz Renomeada", so the renamed 9002 must move to the
            // bottom and stay current.
            QCOMPARE(nomes.last(), QStringLiteral("Zzzz Outra"));
            QCOMPARE(lista->value("codcidade").toInt(), 9002);
            gravar(l, Qt::Key_F1, {{"codcidade", 9005}, {campo, "Aa Mais Nova"}, {"uf", "MG"}, {"codigomunicipio", 3199005}});
            nomes = coluna(l, campo);
            QVERIFY(emOrdem(nomes, false));
            QCOMPARE(nomes.first(), QStringLiteral("Aa Mais Nova"));
            // The new "Aa Mais Nova" sorts first and, being the row just saved, is the selected
            // grid row 0.
            QCOMPARE(l->DGLista->currentIndex().row(), 0);
        });
        m.ChamaLista();
        QVERIFY(aberta);
        // 9001 to 9005 are all saved: three inserted directly and two through the window.
        QCOMPARE(m_db->scalar("select count(*) from cidade where codcidade > 9000").toInt(), 5);
        m_db->exec("delete from cidade where codcidade > 9000");
    }

    // A new city under a code another city already has is not saved; the window stays open.
    void cidadeCodigoDigitadoRepetido()
    {
        // An existing code. A new city typed under it must be refused by the register's own check,
        // before the insert.
        const int existente = m_db->scalar("select min(codcidade) from cidade").toInt();
        const int antes = m_db->scalar("select count(*) from cidade").toInt();
        TModuloCadastro m(DescricaoCidade(), JanelasPadrao(DescricaoCidade()));
        PromptRecorder prompts;
        prompts.padrao = true;
        bool aberta = false;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            preencherEConfirmar(m, c, {{"codcidade", existente}, {"nomecidade", "NOVA"}, {"uf", "MG"},
                                       {"codigomunicipio", 3199999}});
            // Visible after F9 means the save was refused. It is recorded before cancelling, which
            // closes the window.
            aberta = c->isVisible();
            if (c->isVisible())
                c->BtnCancelar->click();
        });
        m.Novo(nullptr);
        QVERIFY(aberta);
        QCOMPARE(m_db->scalar("select count(*) from cidade").toInt(), antes);
        // Nothing saved, so no history row either.
        QCOMPARE(m_db->scalar("select count(*) from historicoregistro").toInt(), 0);
        QVERIFY(!prompts.textos().contains(QStringLiteral("Operação realizada com sucesso!")));
        // The user is told in the register's words, not by the database's error.
        QVERIFY2(prompts.textos().contains(QStringLiteral("Código %1 já Informado no Código %1").arg(existente)),
                 qPrintable(prompts.textos().join(" | ")));
        // The database's unique-key error must not reach the user.
        QVERIFY(!prompts.textos().join(' ').contains(QStringLiteral("duplicate key")));
    }

    // A changed record is compared against the other rows by its stored code: giving a city a
    // new, free code does not make its own name a duplicate.
    void cidadeNovoCodigoNaoDuplicaASi()
    {
        // City 900 whose code will change to 901.
        m_db->exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (900, 'MUDA', 'MG', 3100900)");
        TModuloCadastro m(DescricaoCidade(), JanelasPadrao(DescricaoCidade()));
        // Creates the data module and opens the list without any window, so the row can be made
        // current before Alterar.
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate("codcidade", 900));
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            // Only the code changes. The name check must exclude the row by its stored code 900,
            // not by the new 901, or MUDA would match itself.
            preencherEConfirmar(m, c, {{"codcidade", 901}});
            if (c->isVisible())
                c->BtnCancelar->click();
        });
        // Edits the list's current row, which is city 900.
        m.Alterar(m.DM()->DSLista);
        QVERIFY2(prompts.textos().contains(QStringLiteral("Operação realizada com sucesso!")),
                 qPrintable(prompts.textos().join(" | ")));
        // The row now sits under 901 with its name unchanged.
        QCOMPARE(m_db->scalar("select count(*) from cidade where codcidade = 901 and nomecidade = 'MUDA'").toInt(), 1);
        m_db->exec("delete from cidade where codcidade in (900, 901)");
        // This test writes history; it is cleared here as well as in init.
        m_db->exec("delete from historicoregistro");
    }

    // Required fields of a register window, in creation order.
    void obrigatorios()
    {
        TModuloCadastro m(DescricaoCidade(), JanelasPadrao(DescricaoCidade()));
        PromptRecorder prompts;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            // Only the name is set, so UF is the first missing required field the save reports.
            m.DM()->Tab->setValue("nomecidade", "Sem UF");
            QTest::keyClick(c, Qt::Key_F9);
            c->BtnCancelar->click();
        });
        m.Novo(nullptr);
        // F9 was refused, and the cancel left nothing in the table.
        QVERIFY(prompts.textos().contains(QStringLiteral("UF Não Informado")));
        QCOMPARE(m_db->scalar("select count(*) from cidade where nomecidade = 'Sem UF'").toInt(), 0);
    }

    // Tax regime and identification: reached through their search window, whose "Novo"
    // opens the register window; the new row is in the search grid when it closes.
    void cadastrosPelaPesquisa_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<QString>("colunaTexto");
        QTest::newRow("regime") << "regimetributario" << QVariantMap{{"nomeregime", "Lucro Presumido"}}
                                << "nomeregime";
        QTest::newRow("identificacao") << "repidentificacao"
                                       << QVariantMap{{"descricao", "TURNO A"}, {"observacao", "primeiro turno"}}
                                       << "descricao";
    }
    void cadastrosPelaPesquisa()
    {
        QFETCH(QString, tabela);
        QFETCH(QVariantMap, valores);
        QFETCH(QString, colunaTexto);
        const TDescricaoCadastro &def = definicao(tabela);
        // These registers have no list form name, so the module creates neither a list nor a
        // history window.
        QVERIFY(def.Nomes.FLista.isEmpty());
        TModuloCadastro m(def, JanelasPadrao(def));
        QVERIFY(!m.Janelas().CriarLista);
        QVERIFY(!m.Janelas().CriarHistorico);
        PromptRecorder prompts;
        prompts.padrao = true;
        bool navegacaoVisivel = true;
        int linhasDepois = -1, linhasAntes = -1;
        // The search window is opened by pesquisarCodigo below; this callback is queued first.
        NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), def.TituloPesquisa());
            // Rows in the search grid before the insert, compared with the count after F1.
            linhasAntes = p->DSPesquisa->dataSet()->recordCount();
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                navegacaoVisivel = c->BtnPrimeiro->isVisible();
                preencherEConfirmar(m, c, valores);
            });
            // F1 in the search window opens the register window queued just above.
            QTest::keyClick(p, Qt::Key_F1);
            linhasDepois = p->DSPesquisa->dataSet()->recordCount();
            // After the insert, the search dataset's current row is the new record.
            QCOMPARE(p->DSPesquisa->dataSet()->value(colunaTexto), valores.value(colunaTexto));
            // F9 in the search window returns the current row's code to the line edit in
            // pesquisarCodigo.
            QTest::keyClick(p, Qt::Key_F9);
        });
        const int codigo = pesquisarCodigo(m);
        QCOMPARE(linhasDepois, linhasAntes + 1);
        QVERIFY(codigo > 0);
        QCOMPARE(m_db->scalar(QStringLiteral("select %1 from %2 where %3 = %4").arg(colunaTexto, tabela, def.CampoCodigo).arg(codigo)),
                 valores.value(colunaTexto));
        // Navigation buttons are shown only when the description asks for them.
        QCOMPARE(navegacaoVisivel, def.BotoesNavegacao);
    }

    // Two identifications may share a description; two regimes may not (any case).
    void duplicadosDaPesquisa()
    {
        // Seed rows to repeat: identification with the same text, regime in upper case.
        m_db->exec("insert into repidentificacao (descricao) values ('TURNO B')");
        m_db->exec("insert into regimetributario (nomeregime) values ('Lucro Real')");
        for (const char *t : {"repidentificacao", "regimetributario"}) {
            const TDescricaoCadastro &def = definicao(QString::fromLatin1(t));
            TModuloCadastro m(def, JanelasPadrao(def));
            PromptRecorder prompts;
            prompts.padrao = true;
            const int antes = m_db->scalar(QStringLiteral("select count(*) from ") + t).toInt();
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                // Identification repeats the exact description; regime repeats the seeded name in
                // another case.
                preencherEConfirmar(m, c,
                                    def.Tabela == "repidentificacao" ? QVariantMap{{"descricao", "TURNO B"}}
                                                                      : QVariantMap{{"nomeregime", "LUCRO REAL"}});
                if (c->isVisible())
                    c->BtnCancelar->click();
            });
            m.Novo(nullptr);
            const int depois = m_db->scalar(QStringLiteral("select count(*) from ") + t).toInt();
            // Identification may repeat: one more row. A regime may not, in any case: same count
            // plus the duplicate message.
            if (def.Tabela == "repidentificacao")
                QCOMPARE(depois, antes + 1);
            else {
                QCOMPARE(depois, antes);
                QVERIFY(prompts.textos().join("|").contains(QStringLiteral("Regime Tributário LUCRO REAL já Informado")));
            }
        }
    }

    // Captions of the register windows: the city's are all bold and underlined; the holiday's
    // day, month and year are plain.
    void titulos_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("negritos");
        QTest::addColumn<QStringList>("simples");
        QTest::newRow("cidade") << "cidade"
                                << QStringList{"Código", "Cidade", "UF", "Código IBGE", "Exterior", "Região"}
                                << QStringList{};
        QTest::newRow("feriado") << "repferiado" << QStringList{"Código", "Descrição"}
                                 << QStringList{"Dia", "Mês", "Ano"};
    }
    void titulos()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, negritos);
        QFETCH(QStringList, simples);
        TModuloCadastro m(definicao(tabela), JanelasPadrao(definicao(tabela)));
        PromptRecorder prompts;
        QHash<QString, QFont> fontes;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            // A focused field's caption is shown bold without underline: look with no field focused.
            QApplication::setActiveWindow(c);
            c->BtnCancelar->setFocus(Qt::TabFocusReason);
            // Keyed by caption text; a repeated text keeps the font of the last widget found.
            for (QLabel *l : c->PainelSuperior->findChildren<QLabel *>())
                fontes.insert(l->text(), l->font());
            for (QCheckBox *b : c->PainelSuperior->findChildren<QCheckBox *>())
                fontes.insert(b->text(), b->font());
            c->BtnCancelar->click();
        });
        m.Novo(nullptr);
        for (const QString &t : negritos) {
            QVERIFY2(fontes.contains(t), qPrintable(t));
            QVERIFY2(fontes.value(t).bold() && fontes.value(t).underline(), qPrintable(t));
        }
        for (const QString &t : simples) {
            QVERIFY2(fontes.contains(t), qPrintable(t));
            QVERIFY2(!fontes.value(t).bold() && !fontes.value(t).underline(), qPrintable(t));
        }
    }

    // Lookup lists: the position and identification lists leave the control's enabled state
    // as the caller set it; the others enable it (unless its field is read-only).
    void listaHabilitaControle_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("habilita");
        QTest::newRow("cidade") << "cidade" << true;
        QTest::newRow("regime") << "regimetributario" << true;
        QTest::newRow("departamento") << "repdepartamento" << true;
        QTest::newRow("cargo") << "repcargo" << false;
        QTest::newRow("identificacao") << "repidentificacao" << false;
    }
    void listaHabilitaControle()
    {
        QFETCH(QString, tabela);
        QFETCH(bool, habilita);
        TModuloCadastro *m = nullptr;
        // Keeps the address of the module ModuloCadastro returns for that description; m stays
        // null if no description has that table.
        for (const TDescricaoCadastro *d : DescricoesCadastrosSimples())
            if (d->Tabela == tabela)
                m = &ModuloCadastro(*d);
        QVERIFY(m);
        TDBLookupComboBoxC combo;
        // Starts disabled, so the check shows whether Lista turns the combo on.
        combo.setEnabled(false);
        m->Lista(&combo);
        QCOMPARE(combo.isEnabled(), habilita);
        // The combo shows the description's lookup field and stores the register's code field.
        QCOMPARE(combo.listField(), m->Descricao().CampoLookup);
        QCOMPARE(combo.keyField(), m->CampoCodigo());
        // An enabled combo stays enabled for every register.
        combo.setEnabled(true);
        m->Lista(&combo);
        QVERIFY(combo.isEnabled());
    }

    // The department pick list: locate by the beginning of the text in any case, and
    // "select all" also over rows a filter hid.
    void listaDepartamentos()
    {
        // Exactly three departments, so counts and positions below are known.
        m_db->exec("delete from repdepartamento");
        m_db->exec("insert into repdepartamento (descricao) values ('Vendas'), ('Compras'), ('Contabilidade')");
        TModuloCadastro m(DescricaoDepartamento(), JanelasPadrao(DescricaoDepartamento()));
        m.CriarDM();
        DataSet *l = m.DM()->QListaLoockup;
        l->open();
        QLineEdit edit;
        edit.setText(QStringLiteral("con"));
        // "con" matches Contabilidade by the start of its text in any case; Compras starts with
        // "Co" but not "con".
        LocateListaLookup(m, QStringLiteral("descricao"), &edit);
        QCOMPARE(l->value("descricao").toString(), QStringLiteral("Contabilidade"));
        edit.setText(QStringLiteral("xyz"));
        // No match: the cursor stays on the last record found.
        LocateListaLookup(m, QStringLiteral("descricao"), &edit);
        QCOMPARE(l->value("descricao").toString(), QStringLiteral("Contabilidade"));

        QCheckBox box;
        box.setChecked(true);
        SelecionarTodosCheckbox(m, &box);
        // The filter leaves Compras and Contabilidade visible while the box is unchecked.
        l->setFilter([](const RecordView &r) { return r.text("descricao").startsWith('C'); });
        box.setChecked(false);
        // Clearing "select all" must also drop the filter and clear the mark on every one of the
        // three rows.
        SelecionarTodosCheckbox(m, &box);
        QVERIFY(!l->isFiltered());
        QCOMPARE(l->recordCount(), 3);
        // Ends by breaking at the last record rather than relying on next moving past it.
        for (l->first(); l->recNo() <= l->recordCount(); l->next()) {
            QCOMPARE(l->value("marcador").toBool(), false);
            if (l->recNo() == l->recordCount())
                break;
        }
        box.setChecked(true);
        SelecionarTodosCheckbox(m, &box);
        int marcados = 0;
        // Counts marks over all three rows, stopping at the last record.
        for (l->first(); ; l->next()) {
            marcados += l->value("marcador").toBool() ? 1 : 0;
            if (l->recNo() == l->recordCount())
                break;
        }
        QCOMPARE(marcados, 3);
        // Marks live only in the dataset; the table is untouched.
        QCOMPARE(m_db->scalar("select count(*) from repdepartamento").toInt(), 3); // nothing written
    }
};

// QTEST_MAIN provides main with a QApplication, which the widgets created by these tests need.
QTEST_MAIN(TstCadastrosSimples)
#include "tst_cadastrossimples.moc"
