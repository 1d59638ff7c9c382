#include "common/pontocampo.h"
#include "common/prompts.h"
#include "common/testdb.h"
#include "shell/framework/controles.h"
#include "shell/framework/formhelpers.h"
#include "shell/framework/dbgridc.h"
#include "core/dados/datasetmodel.h"
#include "core/base/erros.h"
#include "core/ui/botaojanela.h"
#include "core/ui/teclascampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCalendarWidget>
#include <QtTest>
#include <memory>

// Data-aware controls, Enter-as-Tab and the grid, driven offscreen on real rows.
class TstControles : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    std::unique_ptr<DataSet> pessoas()
    {
        auto ds = std::make_unique<DataSet>(nullptr, m_db->db());
        ds->setObjectName(QStringLiteral("TabPessoa"));
        ds->setSql(QStringLiteral("select codpessoa, nome, valor, nascimento, codcidade, ativo from pessoa order by codpessoa"));
        ds->setUpdateTable(QStringLiteral("pessoa"), {QStringLiteral("codpessoa")});
        ds->setFieldMeta({{QStringLiteral("nome"), QStringLiteral("Nome"), 30}});
        return ds;
    }
    static void ativar(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        m_db->exec(QStringLiteral("CREATE TABLE cidade (codcidade serial primary key, nomecidade varchar(60))"));
        m_db->exec(QStringLiteral("INSERT INTO cidade (nomecidade) VALUES ('Lavras'), ('Perdões')"));
        m_db->exec(QStringLiteral("CREATE TABLE pessoa (codpessoa serial primary key, nome varchar(30), valor numeric(10,2), "
                            "nascimento date, codcidade integer, ativo boolean)"));
        m_db->exec(QStringLiteral("INSERT INTO pessoa (nome, valor, codcidade, ativo) VALUES "
                            "('Carla', 10, 1, true), ('ana', 30, 2, null), ('Bruno', 20, 1, false)"));
    }

    // _03SomenteNumeros lets only digits, comma (and point in the edit) and backspace through.
    void keyFilter_data()
    {
        QTest::addColumn<bool>("data");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("edit decimal comma") << false << "12,5" << "12,5";
        QTest::newRow("edit thousands point") << false << "1.234" << "1.234";
        QTest::newRow("edit minus and letters") << false << "-3a4 x" << "34";
        QTest::newRow("date edit refuses point") << true << "01.02" << "01/02/";
        QTest::newRow("date edit digits") << true << "01022025" << "01/02/2025";
    }
    void keyFilter()
    {
        QFETCH(bool, data);
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        QWidget janela;
        std::unique_ptr<QLineEdit> e;
        if (data) {
            auto *d = new TDBDateEditC(&janela);
            d->_03SomenteNumeros = true;
            e.reset(d);
        } else {
            auto *d = new TDBEditC(&janela);
            d->_03SomenteNumeros = true;
            e.reset(d);
        }
        QTest::keyClicks(e.get(), digitado);
        QCOMPARE(e->text(), resultado);
        e.release();
    }

    void pasteIsNotFiltered()
    {
        TDBEditC e;
        e._03SomenteNumeros = true;
        QGuiApplication::clipboard()->setText(QStringLiteral("-abc"));
        e.paste();
        QCOMPARE(e.text(), QStringLiteral("-abc"));
        QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.text(), QStringLiteral("-ab"));
    }

    // Enter moves through the tab order, wraps, and clicks a focused button.
    void enterAsTab()
    {
        QDialog form;
        auto *l = new QVBoxLayout(&form);
        auto *a = new TDBEditC(&form);
        auto *b = new TDBMemoC(&form);
        auto *c = new TDBEditC(&form);
        auto *ok = new QPushButton(QStringLiteral("Confirmar"), &form);
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c), static_cast<QWidget *>(ok)})
            l->addWidget(w);
        int cliques = 0;
        connect(ok, &QPushButton::clicked, [&] { ++cliques; });
        auto *enter = new TEnterTabC(&form);
        enter->setEnterAsTab(true);
        ativar(form);
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(b->toPlainText(), QString()); // the memo got no line break
        QCOMPARE(QApplication::focusWidget(), c);
        QTest::keyClick(c, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(cliques, 1);
        enter->AllowDefault = false;
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(cliques, 1);
        QCOMPARE(QApplication::focusWidget(), a); // wrapped to the first
        enter->setEnterAsTab(false);
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), a);
    }

    // Enter walks the fields of a register form: a check box is passed without being ticked,
    // the "..." button beside a lookup is passed over (and never pressed, even when Tab put
    // the focus on it), the confirm button gets the focus with its mark and confirms on the
    // next Enter, or at once when it is the form's BotaoConfirmar.
    void enterAsTabForm_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<bool>("confirmarAoChegar");
        QTest::addColumn<bool>("confirmarHabilitado");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<int>("confirmados");
        QTest::newRow("edit to check box") << "edtNome" << false << true << "chkExterior" << 0;
        QTest::newRow("check box not ticked") << "chkExterior" << false << true << "dblCidade" << 0;
        QTest::newRow("lookup passes the search button") << "dblCidade" << false << true << "edtValor" << 0;
        QTest::newRow("search button focused by Tab not pressed") << "btnPesquisaCidade" << false << true << "edtValor" << 0;
        QTest::newRow("last field stops on confirm") << "edtValor" << false << true << "BtnConfirmar" << 0;
        QTest::newRow("focused confirm button confirms") << "BtnConfirmar" << false << true << "BtnConfirmar" << 1;
        QTest::newRow("BotaoConfirmar: last field confirms") << "edtValor" << true << true << "BtnConfirmar" << 1;
        QTest::newRow("confirm disabled: wraps to the first") << "edtValor" << true << false << "edtNome" << 0;
    }
    void enterAsTabForm()
    {
        QFETCH(QString, inicio);
        QFETCH(bool, confirmarAoChegar);
        QFETCH(bool, confirmarHabilitado);
        QFETCH(QString, depois);
        QFETCH(int, confirmados);
        QDialog form;
        auto *l = new QVBoxLayout(&form);
        auto *nome = new TDBEditC(&form);
        nome->setObjectName(QStringLiteral("edtNome"));
        auto *exterior = new QCheckBox(QStringLiteral("Exterior"), &form);
        exterior->setObjectName(QStringLiteral("chkExterior"));
        auto *linha = new QHBoxLayout;
        auto *cidade = new TDBLookupComboBoxC(&form);
        cidade->setObjectName(QStringLiteral("dblCidade"));
        auto *pesquisa = new QToolButton(&form);
        pesquisa->setObjectName(QStringLiteral("btnPesquisaCidade"));
        pesquisa->setText(QStringLiteral("..."));
        pesquisa->setFocusPolicy(Qt::StrongFocus);
        linha->addWidget(cidade);
        linha->addWidget(pesquisa);
        auto *valor = new TDBEditC(&form);
        valor->setObjectName(QStringLiteral("edtValor"));
        QToolButton *confirmar = CriarBotaoJanela(&form, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"),
                                                 QStringLiteral("F9"), 0, 0, 57, 49);
        confirmar->setEnabled(confirmarHabilitado);
        l->addWidget(nome);
        l->addWidget(exterior);
        l->addLayout(linha);
        l->addWidget(valor);
        l->addWidget(confirmar);
        int pesquisas = 0, cliques = 0;
        connect(pesquisa, &QToolButton::clicked, [&] { ++pesquisas; });
        connect(confirmar, &QToolButton::clicked, [&] { ++cliques; });
        auto *enter = new TEnterTabC(&form);
        enter->setEnterAsTab(true);
        if (confirmarAoChegar)
            enter->BotaoConfirmar = confirmar;
        ativar(form);
        const QImage semFoco = confirmar->grab().toImage();
        auto *w = form.findChild<QWidget *>(inicio);
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), depois);
        QVERIFY(!exterior->isChecked());
        QCOMPARE(pesquisas, 0);
        QCOMPARE(cliques, confirmados);
        if (depois == QLatin1String("BtnConfirmar"))
            QVERIFY(confirmar->grab().toImage() != semFoco); // the focus mark shows
    }

    void enterTabNeedsAForm()
    {
        QObject dataModule;
        try {
            TEnterTabC e(&dataModule);
            QFAIL("no error");
        } catch (const ErroPrx &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("\"Owner\" do componente KpEnterTab deve ser do tipo TForm"));
        }
    }

    // A required field's label is bold and underlined; bold only while its field has the focus.
    void titleLabelFollowsFocus()
    {
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *titulo = new QLabel(QStringLiteral("Nome"), &form);
        auto *e = new TDBEditC(&form);
        auto *outro = new TDBEditC(&form);
        l->addWidget(titulo);
        l->addWidget(e);
        l->addWidget(outro);
        e->set_02Titulo(titulo);
        e->set_01Obrigatorio(true);
        QStringList eventos;
        e->_OnEnter = [&](QWidget *w) { eventos << (w == e ? "enter" : "?") + QString(titulo->font().bold() ? "+b" : ""); };
        e->_OnExit = [&](QWidget *) { eventos << QStringLiteral("exit"); };
        QVERIFY(titulo->font().bold() && titulo->font().underline());
        ativar(form);
        outro->setFocus();
        eventos.clear();
        e->setFocus();
        QVERIFY(titulo->font().bold());
        QVERIFY(!titulo->font().underline());
        outro->setFocus();
        QVERIFY(titulo->font().bold() && titulo->font().underline());
        QCOMPARE(eventos, (QStringList{"enter+b", "exit"}));
        e->set_01Obrigatorio(false);
        QVERIFY(!titulo->font().bold() && !titulo->font().underline());
    }

    // Typing into a browsing record starts the edit; the text reaches the field on leaving
    // (or before post); cancel shows the stored value again.
    void editBindingFollowsDataSet()
    {
        PromptRecorder prompts;
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *nome = new TDBEditC(&form);
        auto *valor = new TDBEditC(&form);
        auto *data = new TDBDateEditC(&form);
        for (QWidget *w : {static_cast<QWidget *>(nome), static_cast<QWidget *>(valor), static_cast<QWidget *>(data)})
            l->addWidget(w);
        nome->setDataSource(&fonte);
        nome->setDataField(QStringLiteral("nome"));
        valor->setDataSource(&fonte);
        valor->setDataField(QStringLiteral("valor"));
        data->setDataSource(&fonte);
        data->setDataField(QStringLiteral("nascimento"));
        QVERIFY(nome->isReadOnly()); // closed data set
        ds->open();
        QCOMPARE(nome->text(), QStringLiteral("Carla"));
        QCOMPARE(nome->maxLength(), 30);
        QCOMPARE(valor->text(), QStringLiteral("10"));
        ativar(form);
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("Clara"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Carla")); // not yet
        valor->setFocus();
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Clara"));
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("12,75"));
        data->setFocus();
        data->setCursorPosition(0);
        QTest::keyClicks(data, QStringLiteral("31022025"));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->post()); // pending texts are written first: the date is invalid
        QCOMPARE(ds->value(QStringLiteral("valor")).toDouble(), 0.0 + 12.75);
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        QCOMPARE(nome->text(), QStringLiteral("Carla"));
        QCOMPARE(data->textoControle(), QString());
        ds->next();
        QCOMPARE(nome->text(), QStringLiteral("ana"));
    }

    // A day picked on the calendar button goes in as typed: edit state, then the field on post.
    void dateCalendarPick()
    {
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *data = new TDBDateEditC(&form);
        l->addWidget(data);
        data->setDataSource(&fonte);
        data->setDataField(QStringLiteral("nascimento"));
        ds->open();
        ativar(form);
        data->AbrirCalendario();
        auto *calendario = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
        QVERIFY(calendario);
        Q_EMIT calendario->clicked(QDate(2026, 3, 15));
        QCOMPARE(data->text(), QStringLiteral("15/03/2026"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->post();
        QCOMPARE(ds->value(QStringLiteral("nascimento")).toDate(), QDate(2026, 3, 15));
    }

    // The calendar speaks Portuguese and starts its weeks on Sunday; the date the field shows
    // keeps its fixed form whatever the application's locale.
    // A click into an empty masked field, wherever it falls (in the middle, right of the mask),
    // puts the cursor at the first position, and typing fills the mask from there; in a field
    // partly typed, a digit typed behind the text goes to the first blank.
    void typingBehindTheMask_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("onde"); // the mask's position under the click; -1 right of it
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("data vazia, clique no meio") << "data" << 4 << "" << "01122026" << "01/12/2026";
        QTest::newRow("data vazia, clique à direita") << "data" << -1 << "" << "31122025" << "31/12/2025";
        QTest::newRow("hora vazia, clique nos minutos") << "hora" << 3 << "" << "0745" << "07:45";
        QTest::newRow("máscara de janela, clique no ano") << "simples" << 7 << "" << "01122026" << "01/12/2026";
        QTest::newRow("data pela metade, atrás do texto") << "data" << -1 << "0112" << "2026" << "01/12/2026";
    }
    void typingBehindTheMask()
    {
        QFETCH(QString, campo);
        QFETCH(int, onde);
        QFETCH(QString, antes);
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        QLineEdit *e = nullptr;
        if (campo == QLatin1String("data")) {
            e = new TDBDateEditC(&form);
        } else if (campo == QLatin1String("hora")) {
            e = new TDBHoraEditC(&form);
        } else {
            e = new QLineEdit(&form);
            DefinirMascara(e, QStringLiteral("99/99/9999; "));
        }
        e->setMinimumWidth(160);
        l->addWidget(e);
        l->addWidget(new QLineEdit(&form)); // where the focus was
        ativar(form);
        if (!antes.isEmpty()) {
            e->setCursorPosition(0);
            QTest::keyClicks(e, antes);
        }
        // Right of the mask: past its last position, clear of the calendar's button.
        QTest::mouseClick(e, Qt::LeftButton, {}, PontoDaPosicao(e, onde >= 0 ? onde : 99));
        QVERIFY(e->hasFocus());
        if (antes.isEmpty())
            QCOMPARE(e->cursorPosition(), 0);
        QTest::keyClicks(e, teclas);
        QCOMPARE(e->displayText(), mostrado);
    }

    void dateCalendarInPortuguese()
    {
        const QLocale anterior;
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *data = new TDBDateEditC(&form);
        l->addWidget(data);
        data->setDataSource(&fonte);
        data->setDataField(QStringLiteral("nascimento"));
        ds->open();
        ativar(form);
        data->AbrirCalendario();
        auto *calendario = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
        QVERIFY(calendario);
        calendario->setCurrentPage(2026, 1);
        auto *mes = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("janeiro"));
        QCOMPARE(calendario->firstDayOfWeek(), Qt::Sunday);
        // Row 0 holds the day names; column 0 the week numbers.
        auto *vista = calendario->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(vista);
        QCOMPARE(vista->model()->index(0, 1).data().toString(), QStringLiteral("dom."));
        // 1 January 2026 is a Thursday: the fifth column of the first week.
        QCOMPARE(vista->model()->index(1, 5).data().toString(), QStringLiteral("1"));
        Q_EMIT calendario->clicked(QDate(2026, 1, 1));
        QCOMPARE(data->text(), QStringLiteral("01/01/2026"));
        QCOMPARE(QLocale(), anterior);
        ds->cancel();
    }

    // The lookup shows the key's item, "Limpar" empties key and field, _OnChange follows.
    void lookupAndLimpar()
    {
        DataSet cidades(nullptr, m_db->db());
        cidades.setSql(QStringLiteral("select codcidade, nomecidade from cidade order by nomecidade"));
        cidades.open();
        DataSource dsCidades(nullptr, &cidades);
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        QWidget form;
        auto *titulo = new QLabel(QStringLiteral("Cidade"), &form);
        auto *lc = new TDBLookupComboBoxC(&form);
        lc->_02Titulo();
        lc->set_02Titulo(titulo);
        lc->set_01Obrigatorio(true);
        int mudancas = 0;
        lc->_OnChange = [&](QWidget *) { ++mudancas; };
        lc->setListSource(&dsCidades);
        lc->setListField(QStringLiteral("nomecidade"));
        lc->setKeyField(QStringLiteral("codcidade"));
        lc->setDataSource(&fonte);
        lc->setDataField(QStringLiteral("codcidade"));
        QCOMPARE(lc->count(), 2);
        QCOMPARE(lc->textoControle(), QStringLiteral("Lavras"));
        QCOMPARE(lc->PopupMenu1->objectName(), QStringLiteral("pm"));
        QCOMPARE(lc->Limpar1->text(), QStringLiteral("Limpar"));
        const int antes = mudancas;
        ds->next(); // Perdões
        QCOMPARE(lc->textoControle(), QStringLiteral("Perdões"));
        QCOMPARE(cidades.value(QStringLiteral("codcidade")).toInt(), 2); // list follows the key
        QCOMPARE(mudancas, antes + 1);
        lc->Limpar1->trigger();
        QCOMPARE(lc->keyValue().toInt(), 0);
        QCOMPARE(lc->textoControle(), QString());
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(ds->value(QStringLiteral("codcidade")).isNull());
        QCOMPARE(mudancas, antes + 2);
        // A required lookup emptied by "Limpar" stops the save with its title.
        PromptRecorder prompts;
        auto *DSTabela = new DataSource(&form, ds.get());
        DSTabela->setObjectName(QStringLiteral("DSTabela"));
        QVERIFY(!VerificaCamposObrigatorios(&form));
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Cidade Não Informado")});
        // The user picks again: the field takes the key.
        lc->setCurrentIndex(0);
        emit lc->activated(0);
        QCOMPARE(ds->value(QStringLiteral("codcidade")).toInt(), 1);
        QVERIFY(VerificaCamposObrigatorios(&form));
    }

    // Letters typed on a lookup pick the first item of the list field that starts with them,
    // case aside; the same letter again steps on; a letter no item starts with changes nothing.
    void lookupTypeAhead_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("chave");
        QTest::newRow("primeira letra") << "g" << "GERENTE" << 3;
        QTest::newRow("maiúscula") << "G" << "GERENTE" << 3;
        QTest::newRow("a primeira com a letra") << "a" << "ANALISTA" << 1;
        QTest::newRow("prefixo") << "au" << "AUXILIAR" << 2;
        QTest::newRow("a mesma letra de novo") << "aa" << "AUXILIAR" << 2;
        QTest::newRow("volta ao início") << "aaa" << "ANALISTA" << 1;
        QTest::newRow("nenhuma") << "x" << "" << 0;
    }
    void lookupTypeAhead()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(int, chave);
        const int intervalo = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(60000); // one burst of keys, however slow the machine
        DataSet cargos(nullptr, m_db->db());
        cargos.setSql(QStringLiteral("select * from (values (1, 'ANALISTA'), (2, 'AUXILIAR'), (3, 'GERENTE')) "
                                     "as c(codcargo, descricao) order by descricao"));
        cargos.open();
        DataSource fonte(nullptr, &cargos);
        QWidget form;
        auto *lc = new TDBLookupComboBoxC(&form);
        lc->setListSource(&fonte);
        lc->setListField(QStringLiteral("descricao"));
        lc->setKeyField(QStringLiteral("codcargo"));
        QCOMPARE(lc->currentIndex(), -1);
        ativar(form);
        lc->setFocus();
        QTest::keyClicks(lc, teclas);
        QApplication::setKeyboardInputInterval(intervalo);
        QCOMPARE(lc->textoControle(), texto);
        QCOMPARE(lc->keyValue().toInt(), chave);
    }

    // Title clicks: ascending, descending, ascending; another title clears the first.
    void gridTitleSortCycle()
    {
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        ds->setIndexFieldNames(QStringLiteral(" nome DESC , codpessoa")); // a user sort order
        TDBGridC grid;
        grid._01OrdenaPorTitulo = true;
        TDBLookupComboBoxC ordenacao;
        ordenacao.setKeyValue(5);
        grid._09DBLookupOrdenacao = &ordenacao;
        QStringList ganchos;
        grid._03AntesdeOrdenarLista = [&](TColumn &c) { ganchos << "antes " + c.Caption; };
        grid._04DepoisdeOrdenarLista = [&](TColumn &c) { ganchos << "depois " + c.Caption; };
        grid.setDataSource(&fonte);
        QCOMPARE(grid.Columns().size(), 6);
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome"));
        auto clicar = [&](int coluna) { emit grid.horizontalHeader()->sectionClicked(coluna); };
        auto nomes = [&] {
            QStringList l;
            for (int r = 0; r < ds->recordCount(); ++r)
                l << ds->valueAt(r, 1).toString();
            return l.join(',');
        };
        clicar(1);
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome \u2193"));
        QVERIFY(grid.Columns().at(1).TitleBold);
        QCOMPARE(ds->indexFieldNames(), QStringLiteral("nome ASC"));
        QCOMPARE(nomes(), QStringLiteral("ana,Bruno,Carla"));
        QCOMPARE(ordenacao.keyValue().toInt(), 0);
        QCOMPARE(ganchos, (QStringList{"antes Nome", "depois Nome \u2193"}));
        clicar(1);
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome \u2191"));
        QCOMPARE(nomes(), QStringLiteral("Carla,Bruno,ana"));
        clicar(1);
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome \u2193"));
        clicar(2);
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome"));
        QVERIFY(!grid.Columns().at(1).TitleBold);
        QCOMPARE(grid.Columns().at(2).Caption, QStringLiteral("valor \u2193"));
        QCOMPARE(nomes(), QStringLiteral("Carla,Bruno,ana"));
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
        grid.Ordenar(QStringLiteral("NOME"));
        QCOMPARE(grid.Columns().at(1).Caption, QStringLiteral("Nome \u2193"));
        // Without title sorting a click does nothing.
        grid._01OrdenaPorTitulo = false;
        clicar(2);
        QCOMPARE(ds->indexFieldNames(), QStringLiteral("nome ASC"));
    }

    // A column sized from its field shows a whole value and its whole title: a seven-digit
    // code, a date and time, and a title wider than the field ("Código IBGE" over an integer).
    void gridAutoWidthFitsValuesAndTitles()
    {
        m_db->exec(QStringLiteral("CREATE TABLE largura (codigomunicipio integer, datahora varchar(19), tipo varchar(9))"));
        m_db->exec(QStringLiteral("INSERT INTO largura VALUES (3550308, '13/12/2026 20:52:10', 'Alteração')"));
        DataSet ds(nullptr, m_db->db());
        ds.setSql(QStringLiteral("select codigomunicipio, datahora, tipo from largura"));
        ds.setFieldMeta({{QStringLiteral("codigomunicipio"), QStringLiteral("Código IBGE"), 0},
                         {QStringLiteral("datahora"), QStringLiteral("Data / Hora"), 18},
                         {QStringLiteral("tipo"), QStringLiteral("Operação"), 9}});
        DataSource fonte(nullptr, &ds);
        ds.open();
        TDBGridC grid;
        grid.setDataSource(&fonte);
        const QFontMetrics fm(grid.font());
        QFont negrito = grid.horizontalHeader()->font();
        negrito.setBold(true);
        const QFontMetrics fmTitulo(negrito);
        for (int c = 0; c < 3; ++c) {
            const QString valor = grid.model()->data(grid.model()->index(0, c), Qt::DisplayRole).toString();
            const QString titulo = grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            QVERIFY2(grid.columnWidth(c) >= fm.horizontalAdvance(valor) + 8, qPrintable(valor));
            QVERIFY2(grid.columnWidth(c) >= fmTitulo.horizontalAdvance(titulo) + 8, qPrintable(titulo));
        }
    }

    // A width the window gives in pixels never cuts the title, bold and with its sort arrow
    // ("Horas Noturnas" at 90 pixels); a wider width stays as given.
    void gridGivenWidthKeepsTheTitle()
    {
        m_db->exec(QStringLiteral("CREATE TABLE titulos (horasnoturnas varchar(5), nome varchar(60))"));
        DataSet ds(nullptr, m_db->db());
        ds.setSql(QStringLiteral("select horasnoturnas, nome from titulos"));
        DataSource fonte(nullptr, &ds);
        ds.open();
        TDBGridC grid;
        grid.setDataSource(&fonte);
        grid.setColumns({{QStringLiteral("horasnoturnas"), QStringLiteral("Horas Noturnas"), 40},
                         {QStringLiteral("nome"), QStringLiteral("Nome"), 300}});
        QFont negrito = grid.horizontalHeader()->font();
        negrito.setBold(true);
        const QFontMetrics fmTitulo(negrito);
        QVERIFY(grid.columnWidth(0) >= fmTitulo.horizontalAdvance(QStringLiteral("Horas Noturnas") + TDBGridC::SetaAsc) + 8);
        QCOMPARE(grid.columnWidth(1), 300);
    }

    // Rows 1, 3, 5 are grey; the grid follows the current row both ways.
    void gridStripesAndCurrentRow()
    {
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        TDBGridC grid;
        grid.setDataSource(&fonte);
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(233, 233, 233));
        QCOMPARE(grid.model()->data(grid.model()->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(grid.model()->data(grid.model()->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(233, 233, 233));
        QCOMPARE(grid.model()->data(grid.model()->index(1, 5), Qt::DisplayRole).toString(), QString());
        QCOMPARE(grid.model()->data(grid.model()->index(0, 5), Qt::DisplayRole).toString(), QStringLiteral("Sim"));
        ds->moveTo(3);
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QCOMPARE(ds->recNo(), 2);
    }

    // A left click in a marker column toggles the field (null counts as False); a right click
    // toggles nothing; both reach the window's mouse handler.
    void gridMarkerColumn()
    {
        auto ds = pessoas();
        ds->addCalculatedField(QStringLiteral("marcado"));
        DataSource fonte(nullptr, ds.get());
        ds->open();
        TDBGridC grid;
        QPixmap verdadeiro(10, 10), falso(10, 10);
        verdadeiro.fill(Qt::red);
        falso.fill(Qt::blue);
        grid._10UsaCampoMarcador = true;
        grid._11CampoMarcador = QStringLiteral("marcado,ativo");
        grid._12ImgTrue = verdadeiro;
        grid._13ImgFalse = falso;
        int depois = 0, mouse = 0;
        grid._OnDepoisExecutarMarcador = [&] { ++depois; };
        grid._OnMouseUP = [&](QMouseEvent *) { ++mouse; };
        grid.setDataSource(&fonte);
        grid.resize(1400, 200); // every column in view
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int colAtivo = 5, colMarcado = 6;
        auto centro = [&](int linha, int coluna) { return grid.visualRect(grid.model()->index(linha, coluna)).center(); };
        // Drawing: red for True, blue for False and for null (row 2 is null), centred.
        const QImage img = grid.viewport()->grab().toImage();
        const QRect celula = grid.visualRect(grid.model()->index(1, colAtivo));
        const QPoint topo(celula.left() + (celula.width() - 10) / 2 + 5, celula.top() + 5);
        QCOMPARE(QColor(img.pixel(topo)), QColor(Qt::blue));
        const QRect celula0 = grid.visualRect(grid.model()->index(0, colAtivo));
        QCOMPARE(QColor(img.pixel(celula0.left() + (celula0.width() - 10) / 2 + 5, celula0.top() + 5)), QColor(Qt::red));

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centro(1, colAtivo));
        QCOMPARE(ds->recNo(), 2);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->value(QStringLiteral("ativo")).toBool(), true); // null became True
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centro(1, colMarcado));
        QCOMPARE(ds->value(QStringLiteral("marcado")).toBool(), true);
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, centro(1, colMarcado));
        QCOMPARE(ds->value(QStringLiteral("marcado")).toBool(), true);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centro(1, 1)); // not a marker
        QCOMPARE(ds->value(QStringLiteral("marcado")).toBool(), true);
        QCOMPARE(depois, 3);
        QCOMPARE(mouse, 4);
        // With _11ApplyAposMarcador the toggle is written at once.
        grid._11ApplyAposMarcador = true;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centro(0, colAtivo));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(m_db->scalar(QStringLiteral("select ativo from pessoa where codpessoa = 1")), QVariant(false));
        QCOMPARE(m_db->scalar(QStringLiteral("select ativo from pessoa where codpessoa = 2")), QVariant(true));
        m_db->exec(QStringLiteral("update pessoa set ativo = null where codpessoa = 2"));
        m_db->exec(QStringLiteral("update pessoa set ativo = true where codpessoa = 1"));
    }

    // A tick follows the pointer: a click ticks only the row under it; a click on the empty
    // area below the rows, or a press on one row released on another, ticks nothing; Enter
    // clicks the grid's confirm button, where it has one.
    void gridMarkerOnlyUnderThePointer()
    {
        auto ds = pessoas();
        ds->addCalculatedField(QStringLiteral("marcado"));
        DataSource fonte(nullptr, ds.get());
        ds->open();
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *grid = new TDBGridC(&form);
        auto *confirmar = new QPushButton(QStringLiteral("Confirmar"), &form);
        l->addWidget(grid);
        l->addWidget(confirmar);
        QPixmap verdadeiro(10, 10), falso(10, 10);
        verdadeiro.fill(Qt::red);
        falso.fill(Qt::blue);
        grid->_10UsaCampoMarcador = true;
        grid->_11CampoMarcador = QStringLiteral("marcado");
        grid->_12ImgTrue = verdadeiro;
        grid->_13ImgFalse = falso;
        grid->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 120},
                          {QStringLiteral("marcado"), QStringLiteral("Selecionado"), 80}});
        grid->setDataSource(&fonte);
        form.resize(400, 400); // room below the rows
        ativar(form);
        const int linhas = ds->recordCount();
        QVERIFY(linhas >= 2);
        const auto marcados = [&] {
            QList<int> r;
            for (int i = 0; i < linhas; ++i)
                if (ds->valueAt(i, ds->fieldIndex(QStringLiteral("marcado"))).toBool())
                    r << i;
            return r;
        };
        const auto centro = [&](int linha) { return grid->visualRect(grid->model()->index(linha, 1)).center(); };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centro(1));
        QCOMPARE(marcados(), QList<int>{1});
        // Below the last row, in the marker column: the current row keeps its tick.
        const QPoint vazio(centro(0).x(), grid->visualRect(grid->model()->index(linhas - 1, 1)).bottom() + 30);
        QVERIFY(!grid->indexAt(vazio).isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, vazio);
        QCOMPARE(marcados(), QList<int>{1});
        // Pressed on one row, released on another.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centro(0));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centro(1));
        QCOMPARE(marcados(), QList<int>{1});
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centro(0));
        QCOMPARE(marcados(), QList<int>({0, 1}));

        int confirmado = 0;
        QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmado; });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(confirmado, 0);
        grid->ConfirmarCom(confirmar);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(confirmado, 2);
        QCOMPARE(marcados(), QList<int>({0, 1}));
        // Also where Enter walks the fields: the list keeps Enter and confirms; with its button
        // not offered, Enter neither confirms nor walks away from the list.
        auto *enter = new TEnterTabC(&form);
        enter->setEnterAsTab(true);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(confirmado, 3);
        QCOMPARE(QApplication::focusWidget(), grid);
        confirmar->setEnabled(false);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(confirmado, 3);
        QCOMPARE(QApplication::focusWidget(), grid);
        // A grid with no button to confirm walks on, as every field there does.
        grid->ConfirmarCom(nullptr);
        confirmar->setEnabled(true);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(confirmado, 3);
        QCOMPARE(QApplication::focusWidget(), confirmar);
    }

    // Tab never keeps the keyboard in a grid: a list of whole rows hands it to the next field at
    // once (Shift+Tab to the one before); a grid whose cells are picked one by one walks its
    // cells, and from the last one (or back from the first) goes on instead of going round.
    void gridTabNaoPrende()
    {
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *antes = new QPushButton(QStringLiteral("Antes"), &form);
        auto *grid = new TDBGridC(&form);
        auto *depois = new QPushButton(QStringLiteral("Depois"), &form);
        l->addWidget(antes);
        l->addWidget(grid);
        l->addWidget(depois);
        grid->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 120},
                          {QStringLiteral("valor"), QStringLiteral("Valor"), 80}});
        grid->setDataSource(&fonte);
        ativar(form);
        const int ultima = grid->model()->rowCount() - 1;
        QVERIFY(ultima >= 1);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), depois);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), antes);

        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 0));
        grid->setCurrentIndex(grid->model()->index(ultima, 1));
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), depois);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), antes);
    }

    // An exception in a grid handler is logged, never left to the event loop.
    void gridHandlerExceptionIsCaught()
    {
        qputenv("PRONTIVEX_HOME", QDir::tempPath().toUtf8());
        PromptRecorder prompts;
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        TDBGridC grid;
        grid._01OrdenaPorTitulo = true;
        grid._04DepoisdeOrdenarLista = [](TColumn &) { Falhar(QStringLiteral("falha no gancho")); };
        grid.setDataSource(&fonte);
        emit grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(prompts.ultimo(), QStringLiteral("falha no gancho"));
    }

    // A grid and a lookup on one list show the same model: a new or changed row reaches both
    // as that row (no reset), and the lookup keeps showing its key.
    void gridAndLookupShareOneModel()
    {
        DataSet cidades(nullptr, m_db->db());
        cidades.setSql(QStringLiteral("select codcidade, nomecidade from cidade order by codcidade"));
        cidades.setIndexFieldNames(QStringLiteral("nomecidade"));
        DataSource fonte(nullptr, &cidades);
        cidades.open();
        TDBGridC grid;
        grid.setDataSource(&fonte);
        TDBLookupComboBoxC lc;
        lc.setListSource(&fonte);
        lc.setListField(QStringLiteral("nomecidade"));
        lc.setKeyField(QStringLiteral("codcidade"));
        lc.setKeyValue(2);
        QCOMPARE(lc.model(), static_cast<QAbstractItemModel *>(fonte.model()));
        QCOMPARE(qobject_cast<QAbstractProxyModel *>(grid.model())->sourceModel(), lc.model());
        QCOMPARE(lc.count(), 2);
        QCOMPARE(lc.textoControle(), QStringLiteral("Perdões"));
        QSignalSpy resetsGrade(grid.model(), &QAbstractItemModel::modelReset);
        QSignalSpy novasGrade(grid.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy mudancasGrade(grid.model(), &QAbstractItemModel::dataChanged);

        cidades.append();
        cidades.setValue(QStringLiteral("codcidade"), 3);
        cidades.setValue(QStringLiteral("nomecidade"), QStringLiteral("Bom Sucesso"));
        cidades.post(); // sorts before Lavras
        QCOMPARE(resetsGrade.count(), 0);
        QCOMPARE(novasGrade.count(), 1);
        QCOMPARE(lc.count(), 3);
        QCOMPARE(lc.itemText(0), QStringLiteral("Bom Sucesso"));
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("Bom Sucesso"));
        QCOMPARE(lc.textoControle(), QStringLiteral("Perdões"));
        QCOMPARE(lc.keyValue().toInt(), 2);
        // The name of the shown city changes: its item says so at once.
        QVERIFY(cidades.locate(QStringLiteral("codcidade"), 2));
        cidades.edit();
        cidades.setValue(QStringLiteral("nomecidade"), QStringLiteral("Perdões de Minas"));
        QVERIFY(mudancasGrade.count() > 0);
        QCOMPARE(lc.textoControle(), QStringLiteral("Perdões de Minas"));
        cidades.cancel();
        QCOMPARE(lc.textoControle(), QStringLiteral("Perdões"));
        // A refresh resets both; the lookup finds its key again.
        cidades.refresh();
        QCOMPARE(resetsGrade.count(), 1);
        QCOMPARE(lc.count(), 2);
        QCOMPARE(lc.textoControle(), QStringLiteral("Perdões"));
        QCOMPARE(grid.model()->rowCount(), 2);
    }

    // A typed text the field refuses, found by the post a grid click starts: one message, the
    // record stays on its row in edit state, and the text stays typed for the user to mend.
    void refusedTextStopsTheMoveOnce()
    {
        qputenv("PRONTIVEX_HOME", QDir::tempPath().toUtf8());
        PromptRecorder prompts;
        auto ds = pessoas();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        auto *valor = new TDBEditC(&form);
        auto *grid = new TDBGridC(&form);
        l->addWidget(valor);
        l->addWidget(grid);
        valor->setDataSource(&fonte);
        valor->setDataField(QStringLiteral("valor"));
        grid->setDataSource(&fonte);
        ativar(form);
        valor->setFocus();
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("abc"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        // The selection moves without taking the focus (keyboard in another window, code).
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("'abc' não é um valor válido para o campo valor.")});
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(valor->text(), QStringLiteral("abc"));
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("11,5"));
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QCOMPARE(ds->recNo(), 2);
        QCOMPARE(prompts.alertas.size(), 1);
        ds->prior();
        QCOMPARE(ds->value(QStringLiteral("valor")).toDouble(), 11.5);
        ds->cancelUpdates();
    }

    void listaString_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("partes");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "marcado" << QStringList{"marcado"};
        QTest::newRow("empty kept") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing") << "a," << QStringList{"a", ""};
    }
    void listaString()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, partes);
        QCOMPARE(ListaString(texto, QLatin1Char(',')), partes);
    }
};

QTEST_MAIN(TstControles)
#include "tst_controles.moc"
