#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/cadastrorep_funcionario.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The employee register: the pick list the windows choosing employees share.
class TstCadastroFuncionario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    static QString nome(DataSet *l) { return l->value(QStringLiteral("nome")).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
    }
    void init()
    {
        if (!m_banco.ativo())
            QSKIP("PostgreSQL de teste indisponível");
        m_banco.exec("delete from repfuncionario");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, pis, codrepcargo, demitido) values "
                     "(1, 'Carla Dias', '12345678901', 2, false), (2, 'Bruno Alves', '', 1, false), "
                     "(3, 'Ana Lima', '', 2, false), (4, 'Beatriz Demitida', '', 2, true)");
    }

    // Marks are the user's, held in the open list: a grid click, "Selecionar Todos" and the
    // filters work on them, a search keeps them, a refresh clears them.
    void listaLoockupMarcas()
    {
        TREP_Funcionario m(JanelasFuncionario());
        m.CriarDM();
        TDMREP_Funcionario *dm = m.DMREP_Funcionario();
        QVERIFY(dm);
        QCOMPARE(dm->DSListaLoockupREP_Funcionario->dataSet(), dm->QListaLoockupREP_Funcionario);
        dm->AbrirListaLoockup();
        DataSet *l = dm->QListaLoockupREP_Funcionario;
        // By name, dismissed employees left out, nobody marked.
        QCOMPARE(l->recordCount(), 3);
        QCOMPARE(nome(l), QStringLiteral("Ana Lima"));
        QVERIFY(dm->FuncionariosMarcados().isEmpty());

        TDBGridC grid;
        grid._10UsaCampoMarcador = true;
        grid._11CampoMarcador = QStringLiteral("marcado");
        grid.setDataSource(dm->DSListaLoockupREP_Funcionario);
        grid.resize(1600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int colMarcado = -1;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.fieldIndexOfViewColumn(c) == l->fieldIndex(QStringLiteral("marcado")))
                colMarcado = c;
        QVERIFY(colMarcado >= 0);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(2, colMarcado)).center());
        QCOMPARE(dm->FuncionariosMarcados(), QList<int>{1});

        // The search moves to the first name beginning with the text, any case; no match stays.
        QLineEdit busca;
        busca.setText(QStringLiteral("BRU"));
        m.LocateFuncionario(&busca);
        QCOMPARE(nome(l), QStringLiteral("Bruno Alves"));
        busca.setText(QStringLiteral("zz"));
        m.LocateFuncionario(&busca);
        QCOMPARE(nome(l), QStringLiteral("Bruno Alves"));
        QCOMPARE(dm->FuncionariosMarcados(), QList<int>{1});

        // "Selecionar Todos" under a position filter marks only what the filter shows.
        dm->FiltrarListaLoockup({.CodCargo = 2});
        QCOMPARE(l->recordCount(), 2);
        QCheckBox todos;
        todos.setChecked(true);
        m.SelecionarTodosCheckbox(&todos);
        QCOMPARE(dm->FuncionariosMarcados(), (QList<int>{3, 1}));
        dm->FiltrarListaLoockup({});
        busca.setText(QStringLiteral("ana"));
        m.LocateFuncionario(&busca);
        QCOMPARE(dm->FuncionariosMarcados(), (QList<int>{3, 1}));

        // Marked only, and one employee.
        dm->FiltrarListaLoockup({.SomenteMarcados = true});
        QCOMPARE(l->recordCount(), 2);
        todos.setChecked(false);
        m.SelecionarTodosCheckbox(&todos);
        QCOMPARE(l->recordCount(), 0);
        dm->FiltrarListaLoockup({.CodFuncionario = 2});
        QCOMPARE(l->recordCount(), 1);
        QCOMPARE(nome(l), QStringLiteral("Bruno Alves"));
        todos.setChecked(true);
        m.SelecionarTodosCheckbox(&todos);
        QCOMPARE(dm->FuncionariosMarcados(), QList<int>{2});

        // A refresh starts every row unmarked again.
        dm->FiltrarListaLoockup({});
        dm->AbrirListaLoockup();
        QCOMPARE(l->recordCount(), 3);
        QVERIFY(dm->FuncionariosMarcados().isEmpty());
    }

    // A lookup filled from the pick list shows names and stores the code; a read-only field
    // leaves it disabled.
    void listaNoLookup()
    {
        TREP_Funcionario m(JanelasFuncionario());
        DataSet registro(nullptr, m_banco.db());
        registro.setSql(QStringLiteral("select 3 as codrepfuncionario"));
        registro.open();
        DataSource fonte(nullptr, &registro);
        TDBLookupComboBoxC combo;
        combo.setDataSource(&fonte);
        combo.setDataField(QStringLiteral("codrepfuncionario"));
        m.Lista(&combo);
        QCOMPARE(combo.listSource(), m.DMREP_Funcionario()->DSListaLoockupREP_Funcionario);
        QCOMPARE(combo.currentText(), QStringLiteral("Ana Lima"));
        QVERIFY(combo.isEnabled());
        registro.editableField(QStringLiteral("codrepfuncionario"))->readOnly = true;
        m.Lista(&combo);
        QVERIFY(!combo.isEnabled());
    }

    // Dismissal takes an employee out of the list and the pick list; readmission brings him
    // back, with his dismissal date kept.
    void demitirReadmitir()
    {
        TREP_Funcionario m(JanelasFuncionario());
        m.CriarDM();
        TDMREP_Funcionario *dm = m.DMREP_Funcionario();
        m_banco.exec("update repfuncionario set datademissao = '2026-03-01' where codrepfuncionario = 3");
        dm->QDemitir(3);
        dm->AbrirListaLoockup();
        QVERIFY(!dm->QListaLoockupREP_Funcionario->locate(QStringLiteral("codrepfuncionario"), 3));
        dm->QLista_FuncionarioDemitido->open();
        QCOMPARE(dm->QLista_FuncionarioDemitido->recordCount(), 2);
        dm->QReadmitir(3);
        dm->QReadmitir(4);
        dm->AbrirListaLoockup();
        QCOMPARE(dm->QListaLoockupREP_Funcionario->recordCount(), 4);
        dm->QLista_FuncionarioDemitido->refresh();
        QVERIFY(dm->QLista_FuncionarioDemitido->isEmpty());
        QCOMPARE(m_banco.scalar("select datademissao from repfuncionario where codrepfuncionario = 3").toDate(),
                 QDate(2026, 3, 1));
    }
};

QTEST_MAIN(TstCadastroFuncionario)
#include "tst_cadastrofuncionario.moc"
