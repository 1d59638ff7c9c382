/*
 * Tests the clock register window, its list and search grids, the change history and the error
 * log, plus the module that links employees to clocks. Fixed key, password and token values are
 * typed into a clock through the window by gravarRelogio and then searched for wherever they must
 * not appear. init removes the registered token-test and guide actions, so each test starts
 * without either routine. testarToken and ajuda register their own callbacks to capture what the
 * window hands over. init empties no table, so tests that write rows delete them before they end.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/base/padroes.h"
#include "registrocidadeteste.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/cadastrobasicopadrao.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/listabasicopadrao.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/pesquisapadrao.h"
#include "timekeeping/cadastros/cadastrorep.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The clock register and the employee-clock links: what a new clock proposes, the secrets
// kept out of grids, history and log, the token test and guide buttons, and the links of one
// employee.
class TstCadastroRep : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    // Distinctive values whose only expected appearance is in the rep table.
    static constexpr const char *kChave = "A1B2C3D4E5F60718293A4B5C6D7E8F90";
    static constexpr const char *kSenha = "s3nh4rel";
    static constexpr const char *kToken = "tok-48-caracteres-0123456789abcdef0123456789ab";

    static QLineEdit *edit(QWidget *janela, const QString &coluna)
    {
        for (TOpcoesC *c : ControlesDoFormulario(janela))
            if (c->dataField() == coluna)
                return qobject_cast<QLineEdit *>(c->controle());
        // Null when no data-aware control has this column, and also when that control is not a
        // QLineEdit.
        return nullptr;
    }

    // A clock with secrets, saved through its window; its code.
    int gravarRelogio(TModuloREP &m, const QString &descricao)
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        NaJanelaModal<TFCadastroREP>([&](TFCadastroREP *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            for (const auto &[c, v] : QList<QPair<QString, QString>>{{"descricao", descricao},
                                                                      {"enderecoip", "192.168.0.20"},
                                                                      {"usuario", "admin"},
                                                                      {"senha", kSenha},
                                                                      {"chave", kChave},
                                                                      {"token", kToken}}) {
                QLineEdit *e = edit(j, c);
                QVERIFY2(e, qPrintable(c));
                e->setFocus();
                // The record is new and these fields start empty, so the text is typed without
                // selecting first.
                QTest::keyClicks(e, v);
            }
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.Novo(nullptr);
        // The description picks out this clock among any others in the table.
        return m_banco.scalar("select max(codrep) from rep where descricao = '" + descricao + "'").toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // With no routine registered, the token and guide buttons start disabled, as novoRelogio
        // checks.
        Acoes::Remover(Acoes::TestarTokenNuvemNome);
        Acoes::Remover(Acoes::ExibirAjudaIDFaceNome);
    }

    // A new clock proposes port 80, Portaria 1510, active, NSRs 0 and the cloud address; its
    // key, password and token echo as passwords; the two buttons without their routine are
    // disabled; its two columns of fields are equally wide.
    void novoRelogio()
    {
        TModuloREP m(JanelasREP());
        PromptRecorder prompts;
        bool visto = false;
        NaJanelaModal<TFCadastroREP>([&](TFCadastroREP *j) {
            QVERIFY(j);
            QCOMPARE(j->windowTitle(), "Cadastro REP");
            DataSet *t = m.DM()->Tab;
            QCOMPARE(t->value("porta").toString(), "80");
            QCOMPARE(t->value("portaria").toString(), "1510");
            QCOMPARE(t->value("ativo").toBool(), true);
            QCOMPARE(t->value("ultimonsr").toInt(), 0);
            QCOMPARE(t->value("basensr").toInt(), 0);
            QCOMPARE(t->value("url_api").toString(), Padrao("nuvem/url_api"));
            QVERIFY(t->value("url_api").toString().startsWith("https://"));
            for (const char *c : {"senha", "chave", "token"})
                QCOMPARE(edit(j, c)->echoMode(), QLineEdit::Password);
            QVERIFY(!j->BtnTestarToken->isEnabled());
            QVERIFY(!j->BtnAjuda->isEnabled());
            // The brand list holds 13 entries.
            QCOMPARE(j->findChild<QComboBox *>("edtmarca")->count(), 13);
            // The right column's edits as wide as the left's, the brand's long names included.
            QCOMPARE(edit(j, "modelo")->width(), j->findChild<QComboBox *>("edtmarca")->width());
            QCOMPARE(edit(j, "senha")->width(), edit(j, "usuario")->width());
            visto = true;
            j->BtnCancelar->click();
        });
        m.Novo(nullptr);
        QVERIFY(visto);
    }

    // The key, password and token reach the table but no list or search grid, no history text
    // and no line of the error log.
    void segredosForaDasGrades()
    {
        TModuloREP m(JanelasREP());
        const int codigo = gravarRelogio(m, "Portaria Principal");
        QVERIFY(codigo > 0);
        // Concatenating the three columns confirms that each secret is stored exactly as typed.
        QCOMPARE(m_banco.scalar(QStringLiteral("select chave || senha || token from rep where codrep = %1").arg(codigo))
                     .toString(),
                 QString(kChave) + kSenha + kToken);
        const QStringList segredos{kChave, kSenha, kToken};
        auto semSegredo = [&](TDBGridC *g, const QString &onde) {
            // An empty grid would pass the search for secrets vacuously, so at least one row is
            // required.
            QVERIFY(g->model()->rowCount() > 0);
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c) {
                    const QString texto = g->model()->index(r, c).data().toString();
                    for (const QString &s : segredos)
                        QVERIFY2(!texto.contains(s), qPrintable(onde));
                }
            // Besides cell text, no visible column may be bound to a secret field.
            for (int c = 0; c < g->visibleColumnCount(); ++c)
                QVERIFY2(!QStringList({"chave", "senha", "token"}).contains(g->visibleColumn(c)->FieldName),
                         qPrintable(onde));
        };
        PromptRecorder prompts;
        bool listas = false;
        NaJanelaModal<TFListaPadrao>([&](TFListaPadrao *l) {
            QVERIFY(l);
            semSegredo(l->DGLista, "lista");
            // Registered before F4, so the search window opened by F4 is inspected. It closes
            // itself, the list then closes, and ChamaLista returns.
            NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
                QVERIFY(p);
                semSegredo(p->DGLista, "pesquisa");
                listas = true;
                p->close();
            });
            QTest::keyClick(l, Qt::Key_F4);
            l->close();
        });
        m.ChamaLista();
        QVERIFY(listas);

        // Changed through the window: the history says the key changed, never what it holds.
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate("codrep", codigo));
        prompts.padrao = true;
        NaJanelaModal<TFCadastroREP>([&](TFCadastroREP *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            QLineEdit *e = edit(j, "chave");
            e->setFocus();
            // Ctrl+A selects the stored key so "FFEE" replaces it.
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, "FFEE");
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.Alterar(m.DM()->DSLista);
        const QString historico =
            m_banco.scalar("select string_agg(informacoes, ' ') from historicoregistro where modulo = 'REP'").toString();
        QVERIFY(historico.contains("Portaria Principal"));
        // Neither the old key nor the new one may reach the history text.
        for (const QString &s : segredos + QStringList{"FFEE"})
            QVERIFY2(!historico.contains(s), qPrintable(historico));
        QFile log(ArquivoLogErro());
        // The log file may not exist, and it is only checked when it opens.
        if (log.open(QIODevice::ReadOnly)) {
            const QString texto = QString::fromUtf8(log.readAll());
            for (const QString &s : segredos + QStringList{"FFEE"})
                QVERIFY(!texto.contains(s));
        }
        m_banco.exec("delete from historicoregistro");
        m_banco.exec("delete from rep");
    }

    // "Testar Token" with the cloud's routine: the token typed and not saved is tested; without
    // a token it says so; an address other than https asks first; the report is shown, with
    // "Atenção: " when the test fails, and a raised error in its own words.
    void testarToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("url");
        // Mode 2 raises through Falhar inside the routine.
        QTest::addColumn<int>("comportamento"); // 0 true, 1 false, 2 raises
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("testado");
        QTest::addColumn<QString>("mensagem");
        // The spaces around the typed token are trimmed before the routine receives it, giving
        // "T123".
        QTest::newRow("token digitado") << " T123 " << "https://nuvem.exemplo" << 0 << true << "T123|https://nuvem.exemplo"
                                        << "Conexão com a Nuvem API realizada com sucesso!";
        QTest::newRow("sem token") << "" << "https://nuvem.exemplo" << 0 << true << ""
                                   << "Por favor, informe o Token da API Nuvem antes de testar!";
        QTest::newRow("falha") << "T9" << "https://nuvem.exemplo" << 1 << true << "T9|https://nuvem.exemplo"
                               << "Atenção: endpoint marcacoes não liberado";
        QTest::newRow("erro") << "T9" << "https://nuvem.exemplo" << 2 << true << "T9|https://nuvem.exemplo"
                              << "Erro ao testar conexão com a Nuvem: sem rede";
        // Answering no to the non-https question means the routine is never called and no report
        // is shown.
        QTest::newRow("http recusado") << "T9" << "http://nuvem.exemplo" << 0 << false << "" << "";
        QTest::newRow("http aceito") << "T9" << "http://nuvem.exemplo" << 0 << true << "T9|http://nuvem.exemplo"
                                     << "Conexão com a Nuvem API realizada com sucesso!";
    }
    void testarToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, url);
        QFETCH(int, comportamento);
        QFETCH(bool, resposta);
        QFETCH(QString, testado);
        QFETCH(QString, mensagem);
        QString chamado;
        Acoes::Registrar<Acoes::TestarTokenNuvem>(
            Acoes::TestarTokenNuvemNome, [&](const QString &t, const QString &u, QString &relatorio) -> bool {
                // Records the token and address received, for comparison with the testado column.
                chamado = t + "|" + u;
                if (comportamento == 2)
                    Falhar("sem rede");
                relatorio = comportamento == 0 ? "Conexão com a Nuvem API realizada com sucesso!"
                                               : "endpoint marcacoes não liberado";
                return comportamento == 0;
            });
        TModuloREP m(JanelasREP());
        PromptRecorder prompts;
        prompts.padrao = resposta;
        bool foco = false;
        NaJanelaModal<TFCadastroREP>([&](TFCadastroREP *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            QVERIFY(j->BtnTestarToken->isEnabled());
            edit(j, "url_api")->setFocus();
            QTest::keyClick(edit(j, "url_api"), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit(j, "url_api"), url);
            edit(j, "token")->setFocus();
            QTest::keyClicks(edit(j, "token"), token);
            QTest::mouseClick(j->BtnTestarToken, Qt::LeftButton);
            // When the token is missing, focus is sent back to its field.
            foco = j->focusWidget() == edit(j, "token");
            // Cancelling means nothing is saved, which the count of zero below confirms for every
            // row.
            j->BtnCancelar->click();
        });
        m.Novo(nullptr);
        QCOMPARE(chamado, testado);
        if (!mensagem.isEmpty())
            QVERIFY2(prompts.textos().contains(mensagem), qPrintable(prompts.textos().join(" | ")));
        if (token.isEmpty())
            QVERIFY(foco);
        if (url.startsWith("http://"))
            QVERIFY(prompts.textos().join(" ").contains("não usa https"));
        QCOMPARE(m_banco.scalar("select count(*) from rep").toInt(), 0);
    }

    // "Ajuda" hands the model and brand typed to the guide.
    void ajuda()
    {
        QString recebido;
        Acoes::Registrar<Acoes::ExibirAjudaIDFace>(Acoes::ExibirAjudaIDFaceNome,
                                                   [&](const QString &modelo, const QString &marca) {
                                                       recebido = modelo + "|" + marca;
                                                   });
        TModuloREP m(JanelasREP());
        PromptRecorder prompts;
        NaJanelaModal<TFCadastroREP>([&](TFCadastroREP *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            QVERIFY(j->BtnAjuda->isEnabled());
            edit(j, "modelo")->setFocus();
            QTest::keyClicks(edit(j, "modelo"), "iDFace");
            auto *marca = j->findChild<QComboBox *>("edtmarca");
            // The brand is picked by its text in the combo.
            marca->setCurrentIndex(marca->findText("CONTROLID"));
            QTest::mouseClick(j->BtnAjuda, Qt::LeftButton);
            j->BtnCancelar->click();
        });
        m.Novo(nullptr);
        QCOMPARE(recebido, "iDFace|CONTROLID");
    }

    // The links of one employee, in the list embedded in a panel: a new link proposes the
    // employee's code as user number; the same clock twice for one employee is refused, for
    // another employee accepted; a clock with links is not deleted.
    void vinculos()
    {
        RegistrarAcoes(ModuloREP());
        // Fixed codes let each link be named by clock and employee without querying for them.
        m_banco.exec("insert into rep (codrep, descricao) values (71, 'Entrada'), (72, 'Fundos')");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome) values (501, 'ANA'), (502, 'BETO')");
        TModuloVinculoREPFuncionario m(JanelasPadrao(DescricaoVinculoREPFuncionario()));
        PromptRecorder prompts;
        prompts.padrao = true;

        // Each call embeds the employee's link list in a panel and opens a new link with F1. It
        // picks the clock by its description and saves with F9. If the save is refused, it
        // cancels. LiberaLista then releases the list and clears FListaFilho.
        auto vincular = [&](int funcionario, int rep, int *proposto) {
            QWidget registro;
            auto *painel = new QWidget(&registro);
            m.ChamaLista(painel, funcionario, nullptr);
            auto *lista = qobject_cast<TFListaBasicoPadrao *>(m.FListaFilho.data());
            QVERIFY(lista);
            QCOMPARE(lista->objectName(), "TFListaVinculo_REP_Funcionario");
            registro.show();
            NaJanelaModal<TFCadastroBasicoPadrao>([&](TFCadastroBasicoPadrao *j) {
                QVERIFY(j);
                QCOMPARE(j->windowTitle(), "Vínculo REP Funcionário");
                QApplication::setActiveWindow(j);
                if (proposto)
                    *proposto = m.DM()->Tab->value("codigonorep").toInt();
                auto *combo = j->findChild<TDBLookupComboBoxC *>("edtcodrep");
                QVERIFY(combo);
                QVERIFY(combo->count() >= 2);
                for (int i = 0; i < combo->count(); ++i)
                    if (combo->itemText(i) == (rep == 71 ? "Entrada" : "Fundos")) {
                        combo->setCurrentIndex(i);
                        // setCurrentIndex alone does not emit activated, so the signal is emitted
                        // for the combo to write its field.
                        emit combo->activated(i);
                    }
                QCOMPARE(edit(j, "senha")->echoMode(), QLineEdit::Password);
                QTest::keyClick(j, Qt::Key_F9);
                if (j->isVisible())
                    j->BtnCancelar->click();
            });
            QTest::keyClick(lista->DGLista, Qt::Key_F1);
            m.LiberaLista();
            QVERIFY(!m.FListaFilho);
        };
        int proposto = 0;
        vincular(501, 71, &proposto);
        // The proposed user number equals the employee code, 501.
        QCOMPARE(proposto, 501);
        QCOMPARE(m_banco.scalar("select count(*) from vinculorepfuncionario where codrepfuncionario = 501 and codrep = 71 "
                                "and codigonorep = 501")
                     .toInt(),
                 1);
        prompts.limpar();
        // The same clock for the same employee is refused with "já Informado", and the count stays
        // at 1.
        vincular(501, 71, nullptr);
        QVERIFY2(prompts.textos().join(" ").contains("já Informado"), qPrintable(prompts.textos().join(" | ")));
        QCOMPARE(m_banco.scalar("select count(*) from vinculorepfuncionario").toInt(), 1);
        vincular(501, 72, nullptr);
        vincular(502, 71, nullptr);
        // A second clock for the same employee and the same clock for another employee are both
        // accepted, giving 3 links.
        QCOMPARE(m_banco.scalar("select count(*) from vinculorepfuncionario").toInt(), 3);

        // The list of one employee shows only that employee's links.
        QWidget registro;
        auto *painel = new QWidget(&registro);
        m.ChamaLista(painel, 501, nullptr);
        registro.show();
        QCOMPARE(m.DM()->QLista->recordCount(), 2);
        // Deleted from the list; the clock it named is then free for this employee again.
        QVERIFY(m.DM()->QLista->locate("codrep", 72));
        // F3 deletes the current link, the one to clock 72, and the yes answer confirms it.
        QTest::keyClick(qobject_cast<TFListaBasicoPadrao *>(m.FListaFilho.data())->DGLista, Qt::Key_F3);
        QCOMPARE(m.DM()->QLista->recordCount(), 1);
        m.LiberaLista();

        // A clock that has links is not deleted.
        TModuloREP rep(JanelasREP());
        rep.CriarDM();
        rep.DM()->QLista->open();
        QVERIFY(rep.DM()->QLista->locate("codrep", 71));
        prompts.limpar();
        // Clock 71 is still linked to both employees, so the delete is refused.
        rep.Excluir(rep.DM()->DSLista);
        QCOMPARE(prompts.ultimo(), "Não Foi Possível Excluir o Registro Selecionado!");
        QCOMPARE(m_banco.scalar("select count(*) from rep where codrep = 71").toInt(), 1);
        // Rows are deleted in dependency order: links, then employees, then clocks.
        m_banco.exec("delete from vinculorepfuncionario");
        m_banco.exec("delete from repfuncionario");
        m_banco.exec("delete from rep");
    }
};

QTEST_MAIN(TstCadastroRep)
#include "tst_cadastrorep.moc"
