// The time-sheet window as its user drives it: the proposed dates, the question, the date
// checks, the employees handed over (identification filter, Portaria 1510), the window locked
// while the driver runs (also when it fails), and the window without the driver.
#include "apuracaofixture.h"
#include "common/prompts.h"
#include "core/base/erros.h"
#include "core/dados/datasource.h"
#include "core/relatorio/renderizador.h"
#include "registrocidadeteste.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/radiogroup.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/janela/espelhonovo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace apuracaofixture;

namespace {

// One recorded call of the stub driver. bloqueada is worked out at the moment of the call: true
// only if Confirmar, GroupBox2, the grid and the type group were all disabled and the status label
// already showed the progress text just sent.
struct Chamada {
    QDate ini, fim, de, ate;
    bool saldobh = false, ignorar = false;
    QString tipo;
    QList<int> funcionarios;
    bool bloqueada = false;
};

// Focus, Ctrl+A and Delete clear the old text before typing. Dates are typed as bare digits such
// as "01032024", and an empty string simply leaves the field blank.
void Digitar(QWidget *w, const QString &texto)
{
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
}

} // namespace

class TstEspelhoNovo : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    int m_ana = 0, m_bia = 0, m_caio = 0;
    // The employee list that the window is built over. "marcado" is a calculated field, so ticks
    // live only in this dataset and must be undone by each test that sets them.
    std::unique_ptr<DataSet> m_lista;
    std::unique_ptr<DataSource> m_fonte;
    QList<Chamada> m_chamadas;
    // When this is not empty, the stub driver calls Falhar with it after recording the call.
    QString m_falha;
    // This points to the window opened most recently, and the stub driver reads it to capture the
    // lock state during the run.
    TFEspelhoNovo *m_janela = nullptr;

    void registrarDriver()
    {
        Acoes::Registrar<Acoes::GerarEspelho>(
            Acoes::GerarEspelhoNome,
            [this](const QDate &ini, const QDate &fim, const QDate &de, const QDate &ate, bool saldobh, bool ignorar,
                   const QString &tipo, bool, const Acoes::EscolhaEspelho &escolha,
                   const std::function<void(const QString &)> &progresso) {
                // Only the set of ticked employee codes is kept. The test compares them as a list,
                // in the set's iteration order.
                const QList<int> funcionarios(escolha.marcados.begin(), escolha.marcados.end());
                // Progress is reported before the call is recorded, so the bloqueada check sees
                // whether the window showed that text right away.
                progresso(QStringLiteral("Data: 01/03/2024 - ANA LIMA"));
                m_chamadas.append({ini, fim, de, ate, saldobh, ignorar, tipo, funcionarios,
                                   !m_janela->BtnConfirmar->isEnabled() && !m_janela->GroupBox2->isEnabled() &&
                                       !m_janela->DGListaCampo->isEnabled() && !m_janela->rgTipo->isEnabled() &&
                                       m_janela->lbStatus->text() == QStringLiteral("Data: 01/03/2024 - ANA LIMA")});
                if (!m_falha.isEmpty())
                    Falhar(m_falha);
                return true;
            });
    }

    std::unique_ptr<TFEspelhoNovo> abrir()
    {
        auto j = std::make_unique<TFEspelhoNovo>(m_fonte.get());
        m_janela = j.get();
        j->show();
        // The window is made active so QTest key clicks such as F9 reach it.
        QApplication::setActiveWindow(j.get());
        return j;
    }

    void marcar(const QString &nome, bool v = true)
    {
        QVERIFY(m_lista->locate(QStringLiteral("nome"), nome));
        m_lista->edit();
        m_lista->setValue(QStringLiteral("marcado"), v);
        m_lista->post();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        // The user row here is for the test database. Without that database, every test in this
        // class is skipped.
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem o PostgreSQL de teste");
        const QSqlDatabase db = m_banco.db();
        RegistrarCadastros();
        m_ana = Cadastrar(db, QStringLiteral("ANA LIMA"), QStringLiteral("12345678901"));
        m_bia = Cadastrar(db, QStringLiteral("BIA COSTA"), QStringLiteral("22233344455"));
        m_caio = Cadastrar(db, QStringLiteral("CAIO SOUZA"), QStringLiteral("33344455566"));
        Exec(db, QStringLiteral("insert into repidentificacao (descricao) values ('LOJA CENTRO')"));
        // ANA and CAIO get the identification LOJA CENTRO and BIA gets none. The identification
        // filter therefore leaves two rows, and BIA's row is the one that disappears.
        Exec(db, QStringLiteral("update repfuncionario set codrepidentificacao = (select max(codrepidentificacao) from "
                                "repidentificacao) where codrepfuncionario in (%1, %2)").arg(m_ana).arg(m_caio));
        Exec(db, QStringLiteral("insert into repparametros (descricao, utilizardatainicialbh) values ('PADRÃO', false)"));
        // This is a single punch for BIA on March 4th, 2024. It gives the Portaria 1510 sheet
        // something to print for her.
        Exec(db, QStringLiteral("insert into repafdregistro3 (datamarcacao, horamarcacao, pis) values ('2024-03-04', '08:00', '22233344455')"));
        m_lista = std::make_unique<DataSet>(nullptr, db);
        // Ordering by name makes ANA row 0, BIA row 1 and CAIO row 2. The grid clicks on row 1
        // rely on this.
        m_lista->setSql(QStringLiteral("select codrepfuncionario, nome, codrepidentificacao from repfuncionario order by nome"));
        m_lista->addCalculatedField(QStringLiteral("marcado"), FieldKind::Boolean, QStringLiteral("Marcado"));
        m_lista->setUpdateTable(QString(), {QStringLiteral("codrepfuncionario")});
        m_fonte = std::make_unique<DataSource>(nullptr, m_lista.get());
    }

    void init()
    {
        m_chamadas.clear();
        m_falha.clear();
        // The driver is registered again before every test because cancelar replaces it and
        // semDriver removes it.
        registrarDriver();
    }

    // What the window proposes: the previous month, the bank from the first parameter set.
    void abertura()
    {
        auto j = abrir();
        const QDate hoje = QDate::currentDate();
        // This is the last day of the previous month. For example, if today is 15 May, the final
        // date is 30 April, the start is 1 April and the bank date is 31 March.
        const QDate final = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
        QCOMPARE(j->dtpFinal->text(), final.toString("dd/MM/yyyy"));
        QCOMPARE(j->dtpInicial->text(), QDate(final.year(), final.month(), 1).toString("dd/MM/yyyy"));
        QVERIFY(!j->edtAte->isEnabled());
        QVERIFY(!j->Label5->isEnabled());
        QCOMPARE(j->edtDe->text(), QDate(final.year(), final.month(), 1).addDays(-1).toString("dd/MM/yyyy"));
        QVERIFY(j->chkIgnorar->isChecked());
        QCOMPARE(j->rgTipo->ItemIndex(), 0);
        QCOMPARE(m_lista->recordCount(), 3);
        QVERIFY(j->GroupBox4->isEnabled());
        j->close();

        // Once the first parameter set asks for its own start, edtDe takes the configured date and
        // edtAte becomes editable.
        Exec(m_banco.db(), QStringLiteral("update repparametros set utilizardatainicialbh = true, "
                                          "bh_datbancoinicialpadrao = '2023-01-01'"));
        j = abrir();
        QVERIFY(j->edtAte->isEnabled());
        QCOMPARE(j->edtDe->text(), QStringLiteral("01/01/2023"));
        QCOMPARE(j->edtAte->text(), QDate(final.year(), final.month(), 1).addDays(-1).toString("dd/MM/yyyy"));
        // edtAte follows the start date and always takes the day before it, so a start of
        // 10/03/2024 gives 09/03/2024.
        Digitar(j->dtpInicial, QStringLiteral("10032024"));
        QCOMPARE(j->edtAte->text(), QStringLiteral("09/03/2024"));
        j->close();
        // The flag is put back so later tests open with the default bank dates.
        Exec(m_banco.db(), QStringLiteral("update repparametros set utilizardatainicialbh = false"));
    }

    // "Não" leaves everything as it was; "Sim" hands over the period, the bank and the options.
    void confirmar()
    {
        PromptRecorder prompts;
        auto j = abrir();
        Digitar(j->dtpInicial, QStringLiteral("01032024"));
        Digitar(j->dtpFinal, QStringLiteral("31032024"));
        Digitar(j->edtDe, QStringLiteral("29022024"));
        marcar(QStringLiteral("BIA COSTA"));
        // This click is expected to arrive as saldobh true. chkIgnorar needs no click because it
        // starts ticked.
        QTest::mouseClick(j->chkVazio, Qt::LeftButton);
        const int loja = Scalar(m_banco.db(), QStringLiteral("select max(codrepidentificacao) from repidentificacao"));
        j->DBLookupComboBox1->setKeyValue(loja);
        // The answer "Não" to the question must leave the driver uncalled and the identification
        // filter still applied.
        prompts.respostas = {false};
        QTest::keyClick(j.get(), Qt::Key_F9);
        QCOMPARE(prompts.textos(), QStringList({"Deseja Realmente Gerar o Espelho de Pontos?"}));
        QVERIFY(m_chamadas.isEmpty());
        // The LOJA CENTRO filter hides BIA, and a key of 0 shows all three rows again before the
        // real run.
        QCOMPARE(m_lista->recordCount(), 2);
        j->DBLookupComboBox1->setKeyValue(0);
        QCOMPARE(m_lista->recordCount(), 3);
        prompts.respostas = {true};
        QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        QCOMPARE(m_chamadas.size(), 1);
        const Chamada &c = m_chamadas.first();
        QCOMPARE(c.ini, QDate(2024, 3, 1));
        QCOMPARE(c.fim, QDate(2024, 3, 31));
        QCOMPARE(c.de, QDate(2024, 2, 29));
        QVERIFY(c.saldobh);
        QVERIFY(c.ignorar);
        // The first type button is handed to the driver as "Relatorio".
        QCOMPARE(c.tipo, QStringLiteral("Relatorio"));
        QCOMPARE(c.funcionarios, QList<int>({m_bia}));
        QVERIFY(c.bloqueada);
        // After the driver returns, the window is enabled again and the status label is empty.
        QVERIFY(j->BtnConfirmar->isEnabled() && j->GroupBox2->isEnabled() && j->DGListaCampo->isEnabled());
        QVERIFY(j->lbStatus->text().isEmpty());
        QTest::keyClick(j.get(), Qt::Key_F8);
        QVERIFY(!j->isVisible());
        // The tick is removed so the next test starts with no one ticked.
        marcar(QStringLiteral("BIA COSTA"), false);
    }

    void datas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("inicial vazia") << 0 << "" << "31032024" << "29022024" << "Informe Uma data válida!";
        QTest::newRow("final inválida") << 0 << "01032024" << "31022024" << "29022024" << "Informe Uma data válida!";
        QTest::newRow("banco vazio") << 0 << "01032024" << "31032024" << "" << "Informe Uma data válida!";
        QTest::newRow("período invertido") << 0 << "31032024" << "01032024" << "29022024"
                                           << "A Data Inicial não pode ser maior que a Data Final!";
        QTest::newRow("portaria sem data") << 1 << "01032024" << "" << "29022024" << "Informe Uma data válida!";
        // This is the only row with no message. The Portaria sheet needs no bank date, so it goes
        // on to build a report.
        QTest::newRow("portaria ignora o banco") << 1 << "01032024" << "31032024" << "" << "";
    }

    // Both period dates, for both kinds; the bank date for the system's own sheet only.
    void datas()
    {
        QFETCH(int, tipo);
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, de);
        QFETCH(QString, mensagem);
        PromptRecorder prompts;
        prompts.padrao = true;
        int exibidos = 0;
        // Report display is replaced by a counter, so the Portaria path can be checked without a
        // preview window. The {} at the end restores the default.
        espelho::DefinirExibicaoRelatorio([&exibidos](const rel::Documento &) { ++exibidos; });
        auto j = abrir();
        j->rgTipo->botao(tipo)->click();
        Digitar(j->dtpInicial, inicial);
        Digitar(j->dtpFinal, final);
        Digitar(j->edtDe, de);
        marcar(QStringLiteral("ANA LIMA"));
        j->BtnConfirmar->click();
        QStringList esperadas = {"Deseja Realmente Gerar o Espelho de Pontos?"};
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        // The question always comes first, which means the date checks only run once "Sim" is
        // given. A bad date then adds its message.
        QCOMPARE(prompts.textos(), esperadas);
        // No row here ever reaches the driver: type 0 rows all fail a date check, and type 1
        // prints without it.
        QCOMPARE(m_chamadas.size(), 0);
        QCOMPARE(exibidos, mensagem.isEmpty() ? 1 : 0);
        espelho::DefinirExibicaoRelatorio({});
        marcar(QStringLiteral("ANA LIMA"), false);
        j->close();
    }

    // The identification shows and limits the time sheet to its group; Portaria 1510 takes every
    // ticked employee; the filter is gone afterwards. The grid's marker column ticks with a click.
    void funcionarios()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        QList<rel::Documento> docs;
        espelho::DefinirExibicaoRelatorio([&docs](const rel::Documento &d) { docs << d; });
        auto j = abrir();
        Digitar(j->dtpInicial, QStringLiteral("04032024"));
        Digitar(j->dtpFinal, QStringLiteral("05032024"));
        // BIA COSTA is the second row: click her marker cell.
        const QModelIndex celula = j->DGListaCampo->model()->index(1, 1);
        // Column 1 is the marker column and row 1 is BIA. One click is enough to tick her.
        QTest::mouseClick(j->DGListaCampo->viewport(), Qt::LeftButton, {}, j->DGListaCampo->visualRect(celula).center());
        QVERIFY(m_lista->locate(QStringLiteral("nome"), QStringLiteral("BIA COSTA")));
        QCOMPARE(m_lista->value(QStringLiteral("marcado")).toBool(), true);
        marcar(QStringLiteral("ANA LIMA"));
        const int loja = Scalar(m_banco.db(), QStringLiteral("select max(codrepidentificacao) from repidentificacao"));
        j->DBLookupComboBox1->setKeyValue(loja);
        QCOMPARE(m_lista->recordCount(), 2);
        j->BtnConfirmar->click();
        QCOMPARE(m_chamadas.size(), 1);
        // BIA is ticked but hidden by the filter, so only ANA is handed to the driver.
        QCOMPARE(m_chamadas.first().funcionarios, QList<int>({m_ana}));
        // The filter is cleared after the run.
        QCOMPARE(m_lista->recordCount(), 3);

        j->DBLookupComboBox1->setKeyValue(loja);
        j->rgTipo->botao(1)->click();
        QVERIFY(!j->GroupBox1->isEnabled());
        // Portaria 1510 disables GroupBox1 and ignores the filter, so both ticked employees get
        // pages.
        j->BtnConfirmar->click();
        QCOMPARE(docs.size(), 1);
        QStringList empregados;
        for (int p = 0; p < docs.first().paginas(); ++p)
            if (const rel::ItemPagina *e = docs.first().item(p, "empregado"))
                empregados << e->texto;
        // The PIS is printed with a leading zero to twelve digits. ANA's page is there even though
        // she has no punches.
        QCOMPARE(empregados, QStringList({"PIS - Empregado: 012345678901 - ANA LIMA", "PIS - Empregado: 022233344455 - BIA COSTA"}));
        QVERIFY(docs.first().textos(0).join('|').contains(QStringLiteral("04/03/2024")));
        QCOMPARE(m_lista->recordCount(), 3);
        espelho::DefinirExibicaoRelatorio({});
        // Select all ticks every row shown.
        QTest::mouseClick(j->chkSelecionarTodos, Qt::LeftButton);
        QCOMPARE(m_lista->recordCount(), 3);
        for (int r = 0; r < 3; ++r)
            QVERIFY(m_lista->valueAt(r, m_lista->fieldIndex("marcado")).toBool());
        QTest::mouseClick(j->chkSelecionarTodos, Qt::LeftButton);
        QVERIFY(!m_lista->valueAt(0, m_lista->fieldIndex("marcado")).toBool());
        // The search box goes to the name typed.
        QTest::keyClicks(j->edtPesquisa, QStringLiteral("cai"));
        QCOMPARE(m_lista->value(QStringLiteral("nome")).toString(), QStringLiteral("CAIO SOUZA"));
        const QString pasta = QStringLiteral(PRX_BINARY_DIR "/tests/timekeeping");
        // This is a screenshot of the window written into the build tree. Nothing is checked
        // against it.
        j->grab().save(pasta + QStringLiteral("/janela-espelho.png"));
        j->close();
    }

    // A run that fails gives the window back and says why.
    void falhaDoDriver()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        m_falha = QStringLiteral("ATENÇÁO - ERRO NO DIA 04/03/2024: CONFIRA OS PONTOS DESSE DIA!");
        auto j = abrir();
        Digitar(j->dtpInicial, QStringLiteral("01032024"));
        Digitar(j->dtpFinal, QStringLiteral("31032024"));
        // Nothing is ticked here, and the driver is still called for the system's own sheet.
        j->BtnConfirmar->click();
        QCOMPARE(m_chamadas.size(), 1);
        QVERIFY(m_chamadas.first().bloqueada);
        // The driver's failure text reaches the user as a prompt, and the loop below then checks
        // that every control is enabled again.
        QVERIFY(prompts.textos().contains(m_falha));
        for (QWidget *w : QList<QWidget *>{j->GroupBox2, j->GroupBox1, j->GroupBox3, j->GroupBox4, j->chkSelecionarTodos,
                                            j->DGListaCampo, j->BtnConfirmar, j->BtnSair, j->rgTipo})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        j->close();
    }

    // While the time sheet runs the bar follows its employees and "Cancelar" (or Esc, or F8)
    // stops it: the run is told at its next step, the window stays open and comes back whole.
    void cancelar_data()
    {
        QTest::addColumn<int>("como"); // 0: the button, 1: Esc, 2: F8
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("F8") << 2;
    }
    void cancelar()
    {
        QFETCH(int, como);
        PromptRecorder prompts;
        prompts.padrao = true;
        auto j = abrir();
        Digitar(j->dtpInicial, QStringLiteral("01032024"));
        Digitar(j->dtpFinal, QStringLiteral("31032024"));
        QVERIFY(!j->BtnCancelar->isVisible() && !j->pgProgresso->isVisible());
        // "Cancelar" takes the place of "Confirmar": the window keeps its size while it runs.
        const QSize tamanho = j->size();
        int passos = 0;
        bool parou = false, durante = false;
        // This stub stands in for a long run. TProgresso returns false once the user has
        // cancelled, so the loop stops on the first false.
        Acoes::Registrar<Acoes::GerarEspelho>(
            Acoes::GerarEspelhoNome, [&](const QDate &, const QDate &, const QDate &, const QDate &, bool, bool,
                                         const QString &, bool, const Acoes::EscolhaEspelho &, const TProgresso &progresso) {
                durante = j->BtnCancelar->isVisible() && j->BtnCancelar->isEnabled() && j->pgProgresso->isVisible()
                          && !j->BtnConfirmar->isEnabled() && !j->BtnSair->isEnabled();
                // The user's click (or key) arrives while the run goes, between its steps.
                QTimer::singleShot(0, j.get(), [&] {
                    if (como == 0)
                        QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
                    else
                        QTest::keyClick(j.get(), como == 1 ? Qt::Key_Escape : Qt::Key_F8);
                });
                for (int k = 1; k <= 1000 && !parou; ++k) {
                    ++passos;
                    // passos == 1 later requires the queued cancel to be handled inside the first
                    // progresso call, which then returns false.
                    parou = !progresso(TPassoProgresso{k, 1000, QStringLiteral("Data: 31/03/2024 - ANA LIMA")});
                    if (k == 1)
                        durante = durante && j->pgProgresso->maximum() == 1000 && j->pgProgresso->value() == 1
                                  && !j->BtnConfirmar->isVisible() && j->size() == tamanho;
                }
                // Returning false without a message must not add any prompt; only the question is
                // expected.
                return false;
            });
        QTest::keyClick(j.get(), Qt::Key_F9);
        QVERIFY(durante);
        QVERIFY(parou);
        QCOMPARE(passos, 1);
        QVERIFY(j->isVisible());
        QVERIFY(!j->BtnCancelar->isVisible() && !j->pgProgresso->isVisible());
        QVERIFY(j->BtnConfirmar->isVisible() && j->BtnConfirmar->isEnabled() && j->BtnSair->isEnabled()
                && j->GroupBox2->isEnabled());
        QCOMPARE(j->size(), tamanho);
        QCOMPARE(prompts.textos(), QStringList({"Deseja Realmente Gerar o Espelho de Pontos?"}));
        // Idle again, Esc closes the window as before.
        QTest::keyClick(j.get(), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
    }

    // From the menu: the window over the program's employee pick list, printing to the preview.
    void menu()
    {
        // This registers the menu routine called below. That routine opens the window modally over
        // the program's own list of employees.
        RegistrarEspelho();
        QList<rel::Documento> docs;
        espelho::DefinirExibicaoRelatorio([&docs](const rel::Documento &d) { docs << d; });
        PromptRecorder prompts;
        prompts.padrao = true;
        bool vista = false;
        NaJanelaModal<TFEspelhoNovo>([&](TFEspelhoNovo *j) {
            QVERIFY(j);
            vista = true;
            QCOMPARE(j->windowTitle(), QStringLiteral("Espelho de Pontos"));
            QCOMPARE(j->DGListaCampo->model()->rowCount(), 3);
            Digitar(j->dtpInicial, QStringLiteral("01032024"));
            Digitar(j->dtpFinal, QStringLiteral("31032024"));
            const QModelIndex bia = j->DGListaCampo->model()->index(1, 1);
            QTest::mouseClick(j->DGListaCampo->viewport(), Qt::LeftButton, {}, j->DGListaCampo->visualRect(bia).center());
            j->rgTipo->botao(1)->click();
            QTest::keyClick(j, Qt::Key_F9);
            // F9 prints BIA's Portaria sheet and F8 closes the window, which ends the modal call.
            QTest::keyClick(j, Qt::Key_F8);
        });
        // The routine is run with no parent, the same way the menu would run it.
        Acoes::Obter<Acoes::Rotina>(Acoes::ChamaEspelho)(nullptr);
        QVERIFY(vista);
        QCOMPARE(docs.size(), 1);
        QCOMPARE(docs.first().item(0, "empregado")->texto, QStringLiteral("PIS - Empregado: 022233344455 - BIA COSTA"));
        espelho::DefinirExibicaoRelatorio({});
    }

    // Without the driver only the Portaria 1510 sheet is offered.
    void semDriver()
    {
        // With the driver removed, the type group starts on Portaria 1510 and its first option is
        // disabled. The next test's init registers the driver again.
        Acoes::Remover(Acoes::GerarEspelhoNome);
        auto j = abrir();
        QVERIFY(!j->rgTipo->botao(0)->isEnabled());
        QCOMPARE(j->rgTipo->ItemIndex(), 1);
        QVERIFY(!j->GroupBox1->isEnabled());
        QVERIFY(!j->chkIgnorar->isEnabled());
        QVERIFY(j->BtnConfirmar->isEnabled());
        j->close();
    }
};

QTEST_MAIN(TstEspelhoNovo)
#include "tst_espelhonovo.moc"
