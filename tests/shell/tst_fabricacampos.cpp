/*
 * Drives the form factory end to end: two register modules are built from descriptions over a test
 * database, and each field kind is typed into the generated window, saved, read back from the
 * table and checked in the reopened window. Data-driven rows give the action, the text stored and
 * what the reopened window shows. Other tests build the cadastro window or call the factory's
 * Montar and MontarGrade directly to check tabs, group boxes, captions, grid headings, focus
 * order, widths and the time edit's mask. initTestCase must run first; the tests that use the
 * modules call PRX_REQUIRE_DB, while the pure layout and time tests need no database.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/dados/historico.h"
#include "core/ui/arquivos.h"
#include "registrocidadeteste.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/pesquisapadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The register window the factory makes from a description: every kind of field typed by the
// user, saved, read back from the table and shown again when the record is reopened.
class TstFabricaCampos : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created only when TestDatabase::disponivel() holds; otherwise it stays null.
    std::unique_ptr<TestDatabase> m_db;
    // The lookup field in the tipos description names cFuncoesModuloGrupo, so the group module is
    // built and its actions registered before the tipos module.
    std::unique_ptr<TModuloCadastro> m_tipos, m_grupos;


    // Group register: search and lookup read the same two columns, and the lookup list is ordered
    // by name, so ALFA comes before BETA.
    static TDescricaoCadastro descricaoGrupo()
    {
        TDescricaoCadastro d;
        d.Nomes = {"cFuncoesModuloGrupo", "TDMGrupo", "QListaGrupo", "DSListaGrupo", "TabGrupo", "QPesquisaGrupo",
                   "QListaLoockupGrupo", "DSListaLoockupGrupo", "", "", "", "", "TFPesquisaGrupo", ""};
        d.Modulo = d.Titulo = QStringLiteral("Grupo");
        d.Tabela = QStringLiteral("grupo");
        d.CampoCodigo = QStringLiteral("codgrupo");
        d.Acoes = {QStringLiteral("Lista"), QStringLiteral("Pesquisa")};
        d.SqlPesquisa = QStringLiteral("select g.codgrupo, g.nome from grupo g");
        d.SqlLookup = d.SqlPesquisa + QStringLiteral(" order by g.nome");
        d.CampoLookup = QStringLiteral("nome");
        return d;
    }
    // Every column of the tipos table appears in a description field, so one round trip covers one
    // field kind per column.
    static TDescricaoCadastro descricaoTipos()
    {
        // The list and single-record statements share one column list, differing only in their
        // order by and their :codtipo filter.
        const QString colunas = QStringLiteral(
            "select t.codtipo, t.texto, t.inteiro, t.decimal, t.moeda, t.data, t.hora, t.codgrupo, t.marcado, "
            "t.combo, t.memo, t.foto, t.senha, t.operacao, t.nivel from tipos t");
        TDescricaoCadastro d;
        d.Nomes = {"cFuncoesModuloTipo", "TDMTipo", "QListaTipo", "DSListaTipo", "TabTipo", "", "", "", "", "", "",
                   "TFCadastroTipo", "", ""};
        d.Modulo = d.Titulo = QStringLiteral("Tipo");
        d.Tabela = QStringLiteral("tipos");
        d.CampoCodigo = QStringLiteral("codtipo");
        d.SqlLista = colunas + QStringLiteral(" order by t.codtipo");
        d.SqlRegistro = colunas + QStringLiteral(" where t.codtipo = :codtipo");
        // codtipo is disabled; texto is required and limited to 15 characters; inteiro, decimal
        // and moeda share the " Números " group box, with decimal on the integer's row; the fields
        // are split between the "Dados" and "Outros" tabs.
        d.Campos = {{.Coluna = "codtipo", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false, .Aba = "Dados"},
                    {.Coluna = "texto", .Titulo = "Texto", .Tamanho = 15, .Obrigatorio = true, .Aba = "Dados"},
                    {.Coluna = "inteiro", .Titulo = "Inteiro", .Tipo = tcInteiro, .Aba = "Dados", .Grupo = " Números "},
                    {.Coluna = "decimal", .Titulo = "Decimal", .Tipo = tcDecimal, .Aba = "Dados", .Grupo = " Números ",
                     .MesmaLinha = true},
                    {.Coluna = "moeda", .Titulo = "Moeda", .Tipo = tcMoeda, .Aba = "Dados", .Grupo = " Números "},
                    {.Coluna = "data", .Titulo = "Data", .Tipo = tcData, .Aba = "Dados"},
                    {.Coluna = "hora", .Titulo = "Hora", .Tipo = tcHora, .Aba = "Dados"},
                    {.Coluna = "codgrupo", .Titulo = "Grupo", .Tipo = tcLookup, .Fonte = "cFuncoesModuloGrupo",
                     .Aba = "Dados"},
                    {.Coluna = "marcado", .Titulo = "Marcado", .Tipo = tcCheck, .Aba = "Outros"},
                    {.Coluna = "combo", .Titulo = "Combo", .Tipo = tcCombo, .Itens = {"", "A", "B"}, .Aba = "Outros"},
                    {.Coluna = "memo", .Titulo = "Memo", .Tipo = tcMemo, .Aba = "Outros"},
                    {.Coluna = "foto", .Titulo = "Foto", .Tipo = tcImagem, .Aba = "Outros"},
                    {.Coluna = "senha", .Titulo = "Senha", .Tipo = tcSecreto, .Aba = "Outros"},
                    {.Coluna = "operacao", .Titulo = "Operação", .Tipo = tcRadio, .Itens = {"Banco", "Extra"},
                     .Valores = {"B", "E"}, .Aba = "Outros"},
                    {.Coluna = "nivel", .Titulo = "Nível", .Tipo = tcCombo, .Itens = {"", "Baixo", "Alto"},
                     .Valores = {"", "1", "2"}, .Aba = "Outros"}};
        return d;
    }

    // Picks an item of a closed combo with the arrow keys, as a user does.
    static void escolher(QComboBox *c, const QString &texto)
    {
        // Home puts the combo on its first item, then Down steps forward at most count() times
        // until the text matches; the final QCOMPARE fails if the item is never reached.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < c->count() && c->currentText() != texto; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentText(), texto);
    }

    // The object name's prefix of a column's control.
    static QString prefixo(const QString &coluna)
    {
        // Check boxes, the image and the radio group use their own prefixes; every other control
        // is "edt" plus the column.
        return coluna == QLatin1String("marcado") ? QStringLiteral("chk")
               : coluna == QLatin1String("foto")  ? QStringLiteral("img")
               : coluna == QLatin1String("operacao") ? QStringLiteral("rg")
                                                    : QStringLiteral("edt");
    }

    // What the reopened window shows for a field.
    static QString mostrado(QWidget *controle)
    {
        // Casts are tried from the most specific kind; a control matching none gives "?", which no
        // expected row contains.
        if (auto *b = qobject_cast<QCheckBox *>(controle))
            return b->isChecked() ? QStringLiteral("marcado") : QStringLiteral("desmarcado");
        // The image field reports its pixmap size, so the 4x3 picture saved for the test reads
        // back as "4x3".
        if (auto *l = qobject_cast<QLabel *>(controle))
            return l->pixmap().isNull() ? QString() : QStringLiteral("%1x%2").arg(l->pixmap().width()).arg(l->pixmap().height());
        // dynamic_cast is used because TOpcoesC is tested as a type apart from the QObject
        // hierarchy; textoControle gives the text the field shows.
        if (auto *o = dynamic_cast<TOpcoesC *>(controle))
            return o->textoControle();
        if (auto *g = qobject_cast<QGroupBox *>(controle)) {
            for (QRadioButton *b : g->findChildren<QRadioButton *>())
                if (b->isChecked())
                    return b->text();
            return QString();
        }
        return QStringLiteral("?");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The home directory is set before the database check, so every test runs with it even
        // when the database is absent.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        // With no database, the modules stay unset and only the tests that need no database do
        // real work.
        if (!TestDatabase::disponivel())
            return;
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        m_db->exec("create table grupo (codgrupo serial primary key, nome varchar(30))");
        // BETA is inserted first, so it gets codgrupo 1 and ALFA gets 2; the lookup and search
        // rows rely on these codes.
        m_db->exec("insert into grupo (nome) values ('BETA'), ('ALFA')");
        m_db->exec("create table tipos (codtipo serial primary key, texto varchar(20), inteiro integer, decimal "
                     "double precision, moeda numeric(15,2), data date, hora varchar(5), codgrupo integer, marcado "
                     "boolean default false, combo varchar(10), memo text, foto bytea, senha varchar(20), operacao char(1), "
                     "nivel integer)");
        // A no-op history writer, so saving a record writes no history rows.
        DefinirEscritorHistorico([](DataSet &, const QString &, const QString &, int, int, int) {});
        m_grupos = std::make_unique<TModuloCadastro>(descricaoGrupo(), JanelasPadrao(descricaoGrupo()), m_db->db());
        // Registers the group's actions; the lookup's search button is enabled only while
        // cFuncoesModuloGrupo.Pesquisa is registered.
        RegistrarAcoes(*m_grupos);
        m_tipos = std::make_unique<TModuloCadastro>(descricaoTipos(), JanelasPadrao(descricaoTipos()), m_db->db());
    }
    void cleanupTestCase()
    {
        // Clears the hooks set for the tests and removes every registered action.
        DefinirEscritorHistorico({});
        DefinirRespondedorArquivo({});
        for (const QString &n : Acoes::Nomes())
            Acoes::Remover(n);
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("acao");    // "digitar:<keys>", "escolher:<item>", "marcar", "imagem"
        QTest::addColumn<QString>("gravado"); // the column as text in the table
        QTest::addColumn<QString>("exibido"); // what the reopened window shows
        QTest::newRow("texto") << "texto" << "digitar:Ola, mundo" << "Ola, mundo" << "Ola, mundo";
        // The point is not kept, so the typed 4.321 is stored as the whole number 4321.
        QTest::newRow("inteiro") << "inteiro" << "digitar:4.321" << "4321" << "4321";
        // A comma is typed, the table holds a point, and the reopened window shows the comma
        // again.
        QTest::newRow("decimal") << "decimal" << "digitar:3,25" << "3.25" << "3,25";
        QTest::newRow("moeda") << "moeda" << "digitar:1234,5" << "1234.50" << "1234,50";
        QTest::newRow("data") << "data" << "digitar:05032025" << "2025-03-05" << "05/03/2025";
        QTest::newRow("hora") << "hora" << "digitar:0830" << "08:30" << "08:30";
        // A single typed digit fills the hour's second place; the blank hour place and minutes are
        // stored as spaces.
        QTest::newRow("hora de um digito") << "hora" << "digitar:8" << " 8:  " << " 8:  ";
        // Typing a digit and deleting it stores the bare mask with spaces, while the reopened
        // window shows nothing.
        QTest::newRow("hora apagada") << "hora" << "digitar:1\b" << "  :  " << "";
        // The lookup stores the group's code: BETA is 1, as inserted first.
        QTest::newRow("lookup") << "codgrupo" << "escolher:BETA" << "1" << "BETA";
        QTest::newRow("check") << "marcado" << "marcar" << "true" << "marcado";
        QTest::newRow("combo") << "combo" << "escolher:B" << "B" << "B";
        QTest::newRow("memo") << "memo" << "digitar:nota livre" << "nota livre" << "nota livre";
        // For the image only the first two bytes of the stored data are compared; the window shows
        // the picture's 4x3 size.
        QTest::newRow("imagem") << "foto" << "imagem" << "BM" << "4x3";
        QTest::newRow("secreto") << "senha" << "digitar:s3nh@" << "s3nh@" << "s3nh@";
        QTest::newRow("radio") << "operacao" << "radio:Extra" << "E" << "Extra";
        QTest::newRow("combo com valores") << "nivel" << "escolher:Alto" << "2" << "Alto";
    }
    void idaEVolta()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, coluna);
        QFETCH(QString, acao);
        QFETCH(QString, gravado);
        QFETCH(QString, exibido);
        // A 4x3 picture is saved in the temporary directory; the file responder returns its path
        // to any file dialog, so the image row's "Procurar" button loads it.
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString arquivo = m_dir.filePath(QStringLiteral("foto.png"));
        QVERIFY(img.save(arquivo));
        DefinirRespondedorArquivo([arquivo](TDialogoArquivo, const QString &, const QString &) { return arquivo; });
        PromptRecorder prompts;
        prompts.padrao = true;

        bool aberta = false;
        // The callback is registered before Novo opens the modal window and runs while that window
        // is open.
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            aberta = true;
            QCOMPARE(c->objectName(), QStringLiteral("TFCadastroTipo"));
            // texto is required, so it is always filled first so that the save succeeds; for the
            // texto row it is then cleared and the row's own keys are typed.
            c->findChild<QLineEdit *>(QStringLiteral("edttexto"))->setFocus();
            QTest::keyClicks(c->findChild<QWidget *>(QStringLiteral("edttexto")), QStringLiteral("preenchido"));
            if (coluna == QLatin1String("texto"))
                c->findChild<QLineEdit *>(QStringLiteral("edttexto"))->clear();
            QWidget *w = c->findChild<QWidget *>(prefixo(coluna) + coluna);
            QVERIFY(w);
            if (acao.startsWith(QLatin1String("digitar:"))) {
                // The window is made active so that the focused field receives the key clicks.
                QApplication::setActiveWindow(c);
                w->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(w, acao.mid(8));
            } else if (acao.startsWith(QLatin1String("escolher:"))) {
                escolher(qobject_cast<QComboBox *>(w), acao.mid(9));
            } else if (acao.startsWith(QLatin1String("radio:"))) {
                for (QRadioButton *b : w->findChildren<QRadioButton *>())
                    if (b->text() == acao.mid(6))
                        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            } else if (acao == QLatin1String("marcar")) {
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
            } else {
                // The remaining action, "imagem", presses the column's "Procurar" button, which
                // gets the file path from the responder.
                c->findChild<QPushButton *>(QStringLiteral("btnProcurar") + coluna)->click();
            }
            // F9 saves; the success message checked after Novo returns confirms it.
            QTest::keyClick(c, Qt::Key_F9);
        });
        m_tipos->Novo(nullptr);
        QVERIFY(aberta);
        QVERIFY2(prompts.textos().contains(QStringLiteral("Operação realizada com sucesso!")),
                 qPrintable(prompts.textos().join(" | ")));
        // The new record is the one with the highest code, since codtipo is serial.
        const int codigo = m_db->scalar("select max(codtipo) from tipos").toInt();
        // The column is cast to text so that every kind compares as a string, e.g. moeda as
        // "1234.50" and data as "2025-03-05".
        QString banco = m_db->scalar(QStringLiteral("select %1::text from tipos where codtipo = %2").arg(coluna).arg(codigo)).toString();
        // The bytea text form is not compared; its first two raw bytes are taken instead.
        if (coluna == QLatin1String("foto"))
            banco = QString::fromLatin1(m_db->scalar(QStringLiteral("select foto from tipos where codtipo = %1").arg(codigo))
                                            .toByteArray()
                                            .left(2));
        QCOMPARE(banco, gravado);

        // Reopening the list and locating the new code puts it on the current record, which
        // Alterar then opens.
        DataSet *lista = m_tipos->DM()->QLista;
        lista->close();
        lista->open();
        QVERIFY(lista->locate(QStringLiteral("codtipo"), codigo));
        QString visto;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            QWidget *w = c->findChild<QWidget *>(prefixo(coluna) + coluna);
            visto = mostrado(w);
            // Cancel closes the reopened window without saving anything.
            c->BtnCancelar->click();
        });
        m_tipos->Alterar(m_tipos->DM()->DSLista);
        QCOMPARE(visto, exibido);
    }

    // Tabs by page, group boxes by group, captions of required fields bold and underlined, the
    // secret field hidden while typed, the code field disabled.
    void layout()
    {
        PRX_REQUIRE_DB();
        // The data module is created first, because the window is built directly here and Tab is
        // read from it below.
        m_tipos->CriarDM();
        std::unique_ptr<QDialog> j(m_tipos->Janelas().CriarCadastro(*m_tipos));
        auto *c = qobject_cast<TFCadastroPadrao *>(j.get());
        QVERIFY(c);
        auto *abas = c->findChild<QTabWidget *>();
        QVERIFY(abas);
        QCOMPARE(abas->count(), 2);
        QCOMPARE(abas->tabText(0), QStringLiteral("Dados"));
        QCOMPARE(abas->tabText(1), QStringLiteral("Outros"));
        auto *numeros = abas->widget(0)->findChild<QGroupBox *>();
        QVERIFY(numeros);
        QCOMPARE(numeros->title(), QStringLiteral(" Números "));
        QVERIFY(numeros->findChild<QLineEdit *>(QStringLiteral("edtdecimal")));
        QVERIFY(abas->widget(1)->findChild<QCheckBox *>(QStringLiteral("chkmarcado")));
        QLabel *texto = c->findChild<QLabel *>(QStringLiteral("lbtexto"));
        QVERIFY(texto->font().bold() && texto->font().underline());
        QVERIFY(!c->findChild<QLabel *>(QStringLiteral("lbinteiro"))->font().bold());
        QCOMPARE(c->findChild<QLineEdit *>(QStringLiteral("edtsenha"))->echoMode(), QLineEdit::Password);
        QVERIFY(!c->findChild<QWidget *>(QStringLiteral("edtcodtipo"))->isEnabled());
        // A width given by the description holds once the record is open (the column allows 20).
        DataSet *tab = m_tipos->DM()->Tab;
        tab->close();
        // No row has code 0, because the serial codes start at 1; the record opens with no data
        // and the field takes its width.
        tab->setParam(QStringLiteral("codtipo"), 0);
        tab->open();
        // The description's 15 wins over the 20 the column allows.
        QCOMPARE(c->findChild<QLineEdit *>(QStringLiteral("edttexto"))->maxLength(), 15);
        tab->close();
        // The decimal field on the same row as the integer one.
        QCOMPARE(c->findChild<QWidget *>(QStringLiteral("edtdecimal"))->y(),
                 c->findChild<QWidget *>(QStringLiteral("edtinteiro"))->y());
    }

    // The lookup's "..." opens its register's search and writes the chosen code; without the
    // register's search in the registry the button is disabled.
    void botaoPesquisa()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        prompts.padrao = true;
        QString escolhido;
        NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
            QVERIFY(c);
            // The lookup's search button is named "btnPesquisa" plus its column.
            auto *botao = c->findChild<QToolButton *>(QStringLiteral("btnPesquisacodgrupo"));
            QVERIFY(botao && botao->isEnabled());
            // Registered inside the outer callback, so it catches the search window that the
            // button click below opens.
            NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
                QVERIFY(p);
                QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa Grupo"));
                // ALFA is placed on the current row and F9 confirms it as the choice.
                QVERIFY(p->DSPesquisa->dataSet()->locate(QStringLiteral("nome"), QStringLiteral("ALFA")));
                QTest::keyClick(p, Qt::Key_F9);
            });
            botao->click();
            escolhido = c->findChild<QComboBox *>(QStringLiteral("edtcodgrupo"))->currentText();
            // ALFA's code is 2, so the chosen code is written to the record and not just to the
            // combo's text.
            QCOMPARE(m_tipos->DM()->Tab->value(QStringLiteral("codgrupo")).toInt(), 2);
            c->BtnCancelar->click();
        });
        m_tipos->Novo(nullptr);
        QCOMPARE(escolhido, QStringLiteral("ALFA"));

        // With the group's search action removed, a newly built window disables the button; the
        // action is registered again at the end for the tests that follow.
        Acoes::Remover(QStringLiteral("cFuncoesModuloGrupo.Pesquisa"));
        m_tipos->CriarDM();
        std::unique_ptr<QDialog> j(m_tipos->Janelas().CriarCadastro(*m_tipos));
        QVERIFY(!j->findChild<QToolButton *>(QStringLiteral("btnPesquisacodgrupo"))->isEnabled());
        RegistrarAcoes(*m_grupos);
    }

    // A table of fields: headings over the columns and in front of the lines, each cell's
    // control titled by its column's heading, a check box keeping its caption, the walk line by
    // line.
    void grade()
    {
        QWidget painel;
        DataSource fonte(nullptr);
        TGradeCampos g;
        g.Colunas = {QStringLiteral("Dia"), QStringLiteral("Entrada"), QStringLiteral("Saída")};
        g.Linhas = {QStringLiteral("1º"), QStringLiteral("2º")};
        for (const QString &d : {QStringLiteral("seg"), QStringLiteral("ter")})
            g.Campos << QList<TCampoCadastro>{{.Coluna = d, .Titulo = d.toUpper(), .Tipo = tcCheck},
                                              {.Coluna = d + "ent", .Titulo = "x", .Tipo = tcHora, .Obrigatorio = true},
                                              {.Coluna = d + "sai", .Titulo = "x", .Tipo = tcHora}};
        // Clears the second line's "Saída" cell (tersai), which then gets no control.
        g.Campos[1][2].Coluna.clear(); // an empty cell
        const auto feitos = TFabricaCampos::MontarGrade(g, &fonte, &painel);
        // Two lines of three cells make six, less the cleared one, giving five controls.
        QCOMPARE(feitos.size(), 5);
        QVERIFY(!feitos.contains(QStringLiteral("tersai")));
        auto *grade = qobject_cast<QGridLayout *>(painel.layout());
        QVERIFY(grade);
        // Row 0 holds the column headings and column 0 the line headings, so Entrada, the second
        // column heading, sits at (0, 2).
        QCOMPARE(qobject_cast<QLabel *>(grade->itemAtPosition(0, 2)->widget())->text(), QStringLiteral("Entrada"));
        QCOMPARE(qobject_cast<QLabel *>(grade->itemAtPosition(2, 0)->widget())->text(), QStringLiteral("2º"));
        QCOMPARE(grade->itemAtPosition(2, 2)->widget(), feitos.value(QStringLiteral("terent")).Controle);
        QCOMPARE(qobject_cast<QCheckBox *>(feitos.value(QStringLiteral("ter")).Controle)->text(), QStringLiteral("TER"));
        auto *ent = dynamic_cast<TOpcoesC *>(feitos.value(QStringLiteral("segent")).Controle);
        // A cell's title label is the shared column heading, not a label of its own.
        QCOMPARE(ent->_02Titulo(), grade->itemAtPosition(0, 2)->widget());
        QVERIFY(ent->_01Obrigatorio());
        // Although segent is required, its shared heading is left without the underline that
        // required captions get.
        QVERIFY(!ent->_02Titulo()->font().underline()); // the shared heading keeps its style
        QStringList ordem;
        // Walks the focus chain from chkseg and keeps only the widgets that take Tab focus, until
        // five names are found; the expected order runs across the first line before the second.
        for (QWidget *w = feitos.value(QStringLiteral("seg")).Controle; ordem.size() < 5; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                ordem << w->objectName();
        QCOMPARE(ordem, (QStringList{"chkseg", "edtsegent", "edtsegsai", "chkter", "edtterent"}));
    }

    // Group boxes one under the other, or beside the one before when their first field says so;
    // a caption has room for the bold it takes while its field has the focus.
    void gruposLadoALado()
    {
        QWidget painel;
        DataSource fonte(nullptr);
        const auto feitos = TFabricaCampos::Montar(
            {{.Coluna = "a", .Titulo = "Alfa", .Grupo = " Um "},
             {.Coluna = "b", .Titulo = "Beta", .Grupo = " Dois ", .MesmaLinha = true},
             {.Coluna = "c", .Titulo = "Gama", .Grupo = " Três "}},
            &fonte, &painel);
        // The panel is shown and exposed so that the layout gives the boxes real positions.
        painel.resize(600, 400);
        painel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&painel));
        // Each field's parent widget is its group box.
        auto caixa = [&](const char *c) { return qobject_cast<QGroupBox *>(feitos.value(c).Controle->parentWidget()); };
        QCOMPARE(caixa("a")->y(), caixa("b")->y());
        QVERIFY(caixa("b")->x() > caixa("a")->x());
        // Box c starts at or below the bottom edge of box a, so c is not beside it.
        QVERIFY(caixa("c")->y() > caixa("a")->y() + caixa("a")->height() - 1);
        QLabel *alfa = feitos.value("a").Titulo;
        QFont negrito = alfa->font();
        negrito.setBold(true);
        // The caption's minimum width fits its text in bold, so it does not clip when the field
        // takes focus.
        QVERIFY(alfa->minimumWidth() >= QFontMetrics(negrito).horizontalAdvance(alfa->text()));
    }

    // Fields side by side share one width when the window takes its contents' size: a long
    // combo on the left does not leave the edits on the right narrow.
    void colunasDeUmaLargura()
    {
        QWidget painel;
        DataSource fonte(nullptr);
        const auto feitos = TFabricaCampos::Montar(
            {{.Coluna = "marca", .Titulo = "Marca", .Tipo = tcCombo,
              .Itens = {QString(), QStringLiteral("Um nome de item bem comprido para a coluna")}},
             {.Coluna = "modelo", .Titulo = "Modelo", .MesmaLinha = true},
             {.Coluna = "ip", .Titulo = "IP"},
             {.Coluna = "senha", .Titulo = "Senha", .Tipo = tcSecreto, .MesmaLinha = true}},
            &fonte, &painel);
        // The panel is sized to its size hint, the case where widths come from the contents.
        painel.resize(painel.sizeHint());
        painel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&painel));
        const int esquerda = feitos.value("marca").Elemento->width();
        // The long combo item makes the left column wide; the other three fields must match that
        // width.
        QVERIFY(esquerda > 200);
        QCOMPARE(feitos.value("modelo").Elemento->width(), esquerda);
        QCOMPARE(feitos.value("ip").Elemento->width(), esquerda);
        QCOMPARE(feitos.value("senha").Elemento->width(), esquerda);
    }

    // The time edit: only digits go in, and the text the field gets from what the mask shows.
    void textoHora_data()
    {
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("campo");
        QTest::newRow("completa") << "23:59" << "23:59";
        // Each underscore the mask shows becomes a space in the field's text.
        QTest::newRow("hora incompleta") << "8_:30" << " 8:30";
        QTest::newRow("minuto incompleto") << "08:3_" << "08: 3";
        QTest::newRow("vazia") << "__:__" << "  :  ";
    }
    void textoHora()
    {
        QFETCH(QString, mostrado);
        QFETCH(QString, campo);
        QCOMPARE(TDBHoraEditC::TextoHora(mostrado), campo);
    }
    void digitarHora()
    {
        TDBHoraEditC e;
        // The letters and the typed colon are not kept; the four digits fill the mask up to the
        // last minute place.
        QTest::keyClicks(&e, QStringLiteral("1a2:3x"));
        QCOMPARE(e.displayText(), QStringLiteral("12:3_"));
        // Typing with the cursor behind the mask (a click right of the text) still fills it.
        e.clear();
        // Moves the cursor to the end of the empty mask, as a click to the right of the text
        // would.
        e.end(false);
        QTest::keyClicks(&e, QStringLiteral("0745"));
        QCOMPARE(e.displayText(), QStringLiteral("07:45"));
    }
};

QTEST_MAIN(TstFabricaCampos)
#include "tst_fabricacampos.moc"
