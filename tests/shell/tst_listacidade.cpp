// The city list as the program opens it, over three thousand cities: page buttons, the
// search typed and sent with Enter, the field and operator choosers, the title sort across
// pages, a new city counted at once, and the list query given back when the window closes.
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "registrocidadeteste.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/cadastros/listacidade.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/paginacao.h"
#include "shell/janelas/cadastropadrao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TstListaCidade : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    static int coluna(TFListaCidade *l, const QString &campo)
    {
        for (int c = 0; c < l->DGLista->visibleColumnCount(); ++c)
            if (l->DGLista->visibleColumn(c)->FieldName == campo)
                return c;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', 'a1', true, false)"));
        if (!m_banco.ativo())
            return;
        m_banco.exec(QStringLiteral(
            "insert into cidade (nomecidade, uf, codigomunicipio, exterior, regiao) "
            "select 'CIDADE ' || lpad(g::text, 4, '0'), (array['SP', 'MG', 'RJ'])[g % 3 + 1], 5000000 + g, "
            "g % 100 = 0, 'Sudeste' from generate_series(1, 3000) g"));
    }

    void pagesThroughTheCities()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        prompts.padrao = true;
        TModuloCadastro &m = ModuloCadastro(DescricaoCidade());
        const int total = m_banco.scalar(QStringLiteral("select count(*) from cidade")).toInt();
        QVERIFY(total > 3000);
        const QString mostrando = QStringLiteral("Mostrando de %1 até %2 de %3 registros");
        bool aberta = false;
        NaJanelaModal<TFListaCidade>([&](TFListaCidade *l) {
            QVERIFY(l);
            aberta = true;
            auto fim = qScopeGuard([l] { QTest::keyClick(l, Qt::Key_F9); });
            QCOMPARE(l->LbRegistros->text(), mostrando.arg(1).arg(25).arg(total));
            QCOMPARE(l->TextoStatus(1), QStringLiteral("Registros : %1").arg(total));
            QCOMPARE(l->DGLista->model()->rowCount(), 25);

            QTest::mouseClick(l->BtnPg[2], Qt::LeftButton);
            QCOMPARE(l->LbRegistros->text(), mostrando.arg(51).arg(75).arg(total));
            l->BtnPgUltima->click();
            const int paginas = (total + 24) / 25;
            QCOMPARE(l->LbPagina->text(), QStringLiteral("Página %1 de %1").arg(paginas));
            QCOMPARE(l->BtnPg[4]->text(), QString::number(paginas));
            QVERIFY(l->BtnPg[4]->font().bold());
            l->BtnPgAnterior->click();
            QCOMPARE(l->Paginacao->PaginaAtual(), paginas - 1);

            // A new city: the counter knows it at once.
            NaJanelaModal<TFCadastroPadrao>([&](TFCadastroPadrao *c) {
                QVERIFY(c);
                m.DM()->Tab->setValue(QStringLiteral("nomecidade"), QStringLiteral("ZULÂNDIA"));
                m.DM()->Tab->setValue(QStringLiteral("uf"), QStringLiteral("PR"));
                m.DM()->Tab->setValue(QStringLiteral("codigomunicipio"), 4199999);
                QTest::keyClick(c, Qt::Key_F9);
            });
            QTest::keyClick(l, Qt::Key_F1);
            QCOMPARE(l->Paginacao->TotalRegistros(), total + 1);

            // The search from the keyboard: Alt+P from the grid (which keeps Tab for its cells),
            // Tab past the operator chooser "Todos" leaves disabled, the text and Enter.
            l->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(l));
            l->DGLista->setFocus();
            QTest::keyClick(l->DGLista, Qt::Key_P, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), l->CbCampoPesquisa);
            QTest::keyClick(l->CbCampoPesquisa, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), l->EdtPesquisa);
            QTest::keyClicks(l->EdtPesquisa, QStringLiteral("|cidade 03|"));
            QTest::keyClick(l->EdtPesquisa, Qt::Key_Return);
            QCOMPARE(l->LbRegistros->text(), mostrando.arg(1).arg(25).arg(100));
            QCOMPARE(l->LbPagina->text(), QStringLiteral("Página 1 de 4"));

            // One column and an operator: the state of Paraná, whatever the page was.
            l->BtnPg[3]->click();
            l->CbCampoPesquisa->setCurrentIndex(l->CbCampoPesquisa->findText(QStringLiteral("UF")));
            emit l->CbCampoPesquisa->activated(l->CbCampoPesquisa->currentIndex());
            QCOMPARE(l->CbOperadorPesquisa->currentText(), QStringLiteral("Contém"));
            l->CbOperadorPesquisa->setCurrentIndex(1);
            emit l->CbOperadorPesquisa->activated(1);
            QTest::keyClicks(l->EdtPesquisa, QStringLiteral("PR"));
            l->BtnPesquisar->click();
            const int pr = m_banco.scalar(QStringLiteral("select count(*) from cidade where uf = 'PR'")).toInt();
            QCOMPARE(l->Paginacao->TotalRegistros(), pr);
            QCOMPARE(l->Paginacao->PaginaAtual(), 1);

            // The title sort orders the whole list.
            l->EdtPesquisa->clear();
            l->BtnPesquisar->click();
            const int c = coluna(l, QStringLiteral("nomecidade"));
            QVERIFY(c >= 0);
            l->DGLista->OrdenarColuna(c);
            l->DGLista->OrdenarColuna(c);
            QCOMPARE(l->DGLista->dataSet()->value(QStringLiteral("nomecidade")).toString(),
                     m_banco.scalar(QStringLiteral("select max(nomecidade) from cidade")).toString());
        });
        m.ChamaLista();
        QVERIFY(aberta);
        QVERIFY2(!prompts.textos().join(QLatin1Char(' ')).contains(QStringLiteral("Erro")),
                 qPrintable(prompts.textos().join(QStringLiteral(" | "))));
        // The module's list query is its own again, in code order.
        QCOMPARE(m.DM()->QLista->sql(), DescricaoCidade().SqlLista);
        QCOMPARE(m.DM()->QLista->defaultOrder(), QStringLiteral("codcidade"));
    }
};

QTEST_MAIN(TstListaCidade)
#include "tst_listacidade.moc"
