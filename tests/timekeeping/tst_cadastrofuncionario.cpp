#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "registrocidadeteste.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/cadastros/cadastrossimples.h"
#include "timekeeping/cadastros/cadastrorep_funcionario.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/funcionariodemitido.h"
#include "timekeeping/cadastros/listarep_funcionario.h"
#include "timekeeping/cadastros/repfuncionariohorariovigencia.h"
#include "timekeeping/cadastros/vigenciahorario.h"
#include "core/ui/obtercampo.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace {
// Runs fn on every window shown while it lives, once the window's show is done.
class VigiaDialogos : public QObject
{
public:
    explicit VigiaDialogos(std::function<void(QWidget *)> fn) : m_fn(std::move(fn)) { qApp->installEventFilter(this); }
    ~VigiaDialogos() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
            QPointer<QWidget> w(static_cast<QWidget *>(o));
            QTimer::singleShot(0, this, [this, w] {
                if (w)
                    m_fn(w);
            });
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_fn;
};
} // namespace

// The employee register: the pick list the windows choosing employees share, the save with
// its validity periods and clock links, the PIS check, dismissal and readmission.
class TstCadastroFuncionario : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    static QString nome(DataSet *l) { return l->value(QStringLiteral("nome")).toString(); }
    static QString dataSql(const QDate &d) { return "'" + d.toString(Qt::ISODate) + "'"; }

    // Opens the register window on employee cod (0: a new one), lets editar fill the record,
    // presses Confirmar with the prompts answered (yes to questions, inicio to the validity
    // date); whether the date was asked.
    bool salvar(TREP_Funcionario &m, int cod, const std::function<void(DataSet *)> &editar,
                const std::optional<QString> &inicio = std::nullopt, PromptRecorder *fora = nullptr)
    {
        std::optional<PromptRecorder> local; // one recorder answers at a time
        if (!fora)
            local.emplace();
        PromptRecorder &prompts = fora ? *fora : *local;
        prompts.padrao = true;
        prompts.valores = {inicio, QStringLiteral("nunca pedido")};
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            editar(m.DM()->Tab);
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.CriarDM();
        if (cod == 0) {
            m.Novo(nullptr);
        } else {
            DataSet *l = m.DM()->QLista;
            l->isActive() ? l->refresh() : l->open();
            if (!l->locate(QStringLiteral("codrepfuncionario"), cod))
                return false;
            m.Alterar(m.DM()->DSLista);
        }
        return prompts.valores.size() == 1;
    }

    // The schedule in force on each day, from the database's reading rule; the period's
    // reading in one query agrees with it day by day.
    QList<int> horarios(int cod, const QList<QDate> &dias)
    {
        QList<int> r;
        for (const QDate &d : dias)
            r << HorarioVigente(cod, d, m_banco.db());
        const QDate ini = *std::min_element(dias.begin(), dias.end()), fim = *std::max_element(dias.begin(), dias.end());
        const QList<TVigenciaDia> periodo = VigenciasNoPeriodo(cod, ini, fim, m_banco.db());
        if (periodo.size() != ini.daysTo(fim) + 1)
            return {};
        for (const TVigenciaDia &v : periodo)
            if (v.CodHorario != HorarioVigente(cod, v.Data, m_banco.db())
                || v.CodParametros != ParametroVigente(cod, v.Data, m_banco.db()))
                return {};
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // The lookups of the register window fill from their registers' lists.
        RegistrarCadastros();
        RegistrarCadastrosPonto();
    }
    void init()
    {
        if (!m_banco.ativo())
            QSKIP("PostgreSQL de teste indisponível");
        m_banco.exec("delete from vinculorepfuncionario");
        m_banco.exec("delete from repfuncionario");
        m_banco.exec("delete from rep");
        m_banco.exec("insert into rephorario (codrephorario, identificacao) values (1, 'Comercial'), (2, 'Noturno') "
                     "on conflict do nothing");
        m_banco.exec("insert into repparametros (codrepparametros, descricao) values (1, 'Padrão'), (2, 'Outro') "
                     "on conflict do nothing");
        m_banco.exec("insert into repcargo (codrepcargo, descricao) values (1, 'Auxiliar'), (2, 'Gerente') "
                     "on conflict do nothing");
        m_banco.exec("insert into repdepartamento (codrepdepartamento, descricao) values (1, 'Produção'), "
                     "(2, 'Vendas') on conflict do nothing");
        m_banco.exec("insert into cidade (codcidade, nomecidade, uf) values (9001, 'Juiz de Fora', 'MG') "
                     "on conflict do nothing");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, pis, codrepcargo, demitido) values "
                     "(1, 'Carla Dias', '12345678901', 2, false), (2, 'Bruno Alves', '', 1, false), "
                     "(3, 'Ana Lima', '', 2, false), (4, 'Beatriz Demitida', '', 2, true)");
        m_banco.exec("select setval('repfuncionario_codrepfuncionario_seq', 100)");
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

    // A change of schedule from a chosen day: every day before it keeps the old schedule, every
    // day from it on has the new one, whether the day is past, today or still to come; the
    // database trigger stands aside for the register's save only.
    void vigenciaDoNovoHorario_data()
    {
        QTest::addColumn<int>("deslocamento");
        QTest::newRow("no passado") << -9;
        QTest::newRow("hoje") << 0;
        QTest::newRow("no futuro") << 10;
    }
    void vigenciaDoNovoHorario()
    {
        QFETCH(int, deslocamento);
        const QDate hoje = QDate::currentDate(), admissao = hoje.addDays(-100), inicio = hoje.addDays(deslocamento);
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade, dataadmissao) values (10, 'Ana Lima', "
                     "'529.982.247-25', 1, 1, 1, 1, 9001, "
                     + dataSql(admissao) + ")");
        TREP_Funcionario m(JanelasFuncionario());
        const bool perguntou = salvar(m, 10, [](DataSet *t) { t->setValue(QStringLiteral("codrephorario"), 2); },
                                      inicio.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(perguntou);
        QCOMPARE(m_banco.scalar("select codrephorario from repfuncionario where codrepfuncionario = 10").toInt(), 2);
        const QList<QDate> dias{admissao, inicio.addDays(-1), inicio, inicio.addDays(1), hoje, hoje.addDays(30)};
        QList<int> esperado;
        for (const QDate &d : dias)
            esperado << (d < inicio ? 1 : 2);
        QCOMPARE(horarios(10, dias), esperado);
        // A later change by any other writer goes through the trigger again.
        m_banco.exec("update repfuncionario set codrepparametros = 2 where codrepfuncionario = 10");
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionariohorariovigencia where codrepfuncionario = 10 "
                                "and datafim is null and datainicio = current_date and codrepparametros = 2")
                     .toInt(),
                 1);
    }

    // "Cancelar" on the start of the new schedule goes back to the register with nothing
    // written; a date that cannot be read is asked again. The question is the dialog's text,
    // whole, under its caption.
    void vigenciaCanceladaOuIlegivel()
    {
        const QDate hoje = QDate::currentDate(), inicio = hoje.addDays(5);
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade, dataadmissao) values (12, 'Lia Prado', "
                     "'529.982.247-25', 1, 1, 1, 1, 9001, current_date - 60)");
        const QString periodos = "select string_agg(codrephorario || ' ' || datainicio || ' ' || "
                                 "coalesce(datafim::text, 'aberto'), ', ' order by codrepfuncionariohorariovigencia) "
                                 "from repfuncionariohorariovigencia where codrepfuncionario = 12";
        const QString antes = m_banco.scalar(periodos).toString();
        TREP_Funcionario m(JanelasFuncionario());
        m.CriarDM();
        PromptRecorder prompts;
        prompts.padrao = true;
        bool abertaAposCancelar = false, editando = false;
        QStringList mensagensAoCancelar;
        QString caption, pergunta, proposta;
        bool inteira = false;
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            m.DM()->Tab->setValue(QStringLiteral("codrephorario"), 2);
            prompts.valores = {std::nullopt};
            QTest::keyClick(j, Qt::Key_F9);
            abertaAposCancelar = j->isVisible();
            editando = m.DM()->Tab->state() == DataSetState::Edit;
            mensagensAoCancelar = prompts.textos();
            // Now through the dialog itself: an unreadable date, then the date.
            prompts.limpar();
            DefinirRespondedorValorCampo({});
            DefinirJanelaValorCampo(ObterValorCampoJanela);
            // Each value dialog answered, once shown, with the next text.
            QStringList textos{QStringLiteral("31/02/2026"), inicio.toString(QStringLiteral("dd/MM/yyyy"))};
            VigiaDialogos vigia([&](QWidget *w) {
                auto *d = qobject_cast<TFObterCampo *>(w);
                if (!d || textos.isEmpty())
                    return;
                caption = d->windowTitle();
                pergunta = d->lbTitulo->text();
                proposta = d->Edit1->text();
                // Every line of the question in sight, the edit and the buttons below it.
                inteira = d->lbTitulo->height() >= d->lbTitulo->heightForWidth(d->lbTitulo->width())
                          && d->Edit1->geometry().top() >= d->lbTitulo->geometry().bottom()
                          && d->btnConfirmar->geometry().bottom() <= d->height();
                for (const QString &l : d->lbTitulo->text().split(u'\n')) // no line broken in two
                    inteira = inteira && d->lbTitulo->fontMetrics().horizontalAdvance(l) <= d->lbTitulo->contentsRect().width();
                if (qEnvironmentVariableIsSet("PRX_CAPTURA"))
                    d->grab().save(qEnvironmentVariable("PRX_CAPTURA"));
                d->Edit1->selectAll();
                QTest::keyClicks(d->Edit1, textos.takeFirst());
                QTest::keyClick(d->Edit1, Qt::Key_Return);
            });
            QTest::keyClick(j, Qt::Key_F9);
            DefinirJanelaValorCampo({});
        });
        DataSet *l = m.DM()->QLista;
        l->isActive() ? l->refresh() : l->open();
        QVERIFY(l->locate(QStringLiteral("codrepfuncionario"), 12));
        m.Alterar(m.DM()->DSLista);

        QVERIFY(abertaAposCancelar);
        QVERIFY(editando);
        QVERIFY2(!mensagensAoCancelar.contains(QStringLiteral("Operação realizada com sucesso!")),
                 qPrintable(mensagensAoCancelar.join(" | ")));
        QCOMPARE(caption, QStringLiteral("Vigência do Novo Horário"));
        QVERIFY2(pergunta.contains(QStringLiteral("(DD/MM/AAAA)"))
                     && pergunta.contains(QStringLiteral("Espelhos anteriores a esta data manterão o horário antigo")),
                 qPrintable(pergunta));
        QVERIFY(inteira);
        QCOMPARE(proposta, QStringLiteral("31/02/2026")); // asked again with what was typed
        QCOMPARE(prompts.textos().first(), QStringLiteral("Data de início inválida!"));
        QCOMPARE(m_banco.scalar("select codrephorario from repfuncionario where codrepfuncionario = 12").toInt(), 2);
        QList<int> esperado{1, 1, 2, 2};
        QCOMPARE(horarios(12, {hoje.addDays(-1), inicio.addDays(-1), inicio, inicio.addDays(30)}), esperado);
        QVERIFY(m_banco.scalar(periodos).toString() != antes);
    }

    // A change that leaves schedule and parameter set alone asks nothing and writes no period.
    void vigenciaSemMudanca()
    {
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade, dataadmissao) values (11, 'Bruno Alves', "
                     "'529.982.247-25', 1, 1, 1, 1, 9001, current_date - 30)");
        TREP_Funcionario m(JanelasFuncionario());
        QVERIFY(!salvar(m, 11, [](DataSet *t) { t->setValue(QStringLiteral("codrepdepartamento"), 2); },
                        QStringLiteral("01/01/2020")));
        QCOMPARE(m_banco.scalar("select codrepdepartamento from repfuncionario where codrepfuncionario = 11").toInt(), 2);
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionariohorariovigencia where codrepfuncionario = 11").toInt(),
                 1);
        QVERIFY(salvar(m, 11, [](DataSet *t) { t->setValue(QStringLiteral("codrepparametros"), 2); },
                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(ParametroVigente(11, QDate::currentDate().addDays(-1), m_banco.db()), 1);
        QCOMPARE(ParametroVigente(11, QDate::currentDate(), m_banco.db()), 2);
    }

    // A new employee: one open period from his admission, a link to each active clock under
    // his own code, the cloud password kept out of the history, a punch imported before he was
    // registered made his; all or nothing.
    void novoFuncionario()
    {
        m_banco.exec("insert into rep (codrep, descricao, ativo, portaria) values (1, 'Entrada', true, '1510'), "
                     "(2, 'Antigo', false, '1510'), (3, 'Fundos', true, '671')");
        // A 671 punch keeps the CPF digits in the PIS form when the employee is unknown.
        m_banco.exec("insert into repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis) values "
                     "(3, 7, '2026-02-05', '08:00', '052998224725')");
        TREP_Funcionario m(JanelasFuncionario());
        const QDate admissao(2026, 2, 5);
        salvar(m, 0, [&](DataSet *t) {
            t->setValue(QStringLiteral("nome"), QStringLiteral("Clara Nunes"));
            t->setValue(QStringLiteral("cpf"), QStringLiteral("529.982.247-25"));
            for (const char *c : {"codrepcargo", "codrepdepartamento", "codrephorario", "codrepparametros"})
                t->setValue(QString::fromLatin1(c), 1);
            t->setValue(QStringLiteral("codcidade"), 9001);
            t->setValue(QStringLiteral("dataadmissao"), admissao);
            t->setValue(QStringLiteral("senha"), QStringLiteral("918273"));
        });
        const int cod = m_banco.scalar("select codrepfuncionario from repfuncionario where nome = 'Clara Nunes'").toInt();
        QVERIFY(cod > 0);
        QCOMPARE(m_banco.scalar("select codrepfuncionario from repafdregistro3 where nsr = 7").toInt(), cod);
        m_banco.exec("delete from repafdregistro3");
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(codrep || ':' || codigonorep, ',' order by codrep) "
                                               "from vinculorepfuncionario where codrepfuncionario = %1")
                                    .arg(cod))
                     .toString(),
                 QStringLiteral("1:%1,3:%1").arg(cod));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) || ' ' || min(datainicio) || ' ' || "
                                               "count(datafim) from repfuncionariohorariovigencia where "
                                               "codrepfuncionario = %1")
                                    .arg(cod))
                     .toString(),
                 QStringLiteral("1 2026-02-05 0"));
        QCOMPARE(m_banco.scalar("select count(*) from historicoregistro where informacoes like '%918273%'").toInt(), 0);
        QVERIFY(m_banco.scalar("select count(*) from historicoregistro where tabelabanco = 'repfuncionario'").toInt()
                > 0);

        // A link that cannot be written undoes the employee too.
        m_banco.exec("create function falha_vinculo() returns trigger as $$ begin raise exception 'sem vínculo'; "
                     "end $$ language plpgsql");
        m_banco.exec("create trigger falha_vinculo before insert on vinculorepfuncionario for each row execute "
                     "function falha_vinculo()");
        salvar(m, 0, [&](DataSet *t) {
            t->setValue(QStringLiteral("nome"), QStringLiteral("Davi Souza"));
            t->setValue(QStringLiteral("cpf"), QStringLiteral("529.982.247-25"));
            for (const char *c : {"codrepcargo", "codrepdepartamento", "codrephorario", "codrepparametros"})
                t->setValue(QString::fromLatin1(c), 1);
            t->setValue(QStringLiteral("codcidade"), 9001);
        });
        m_banco.exec("drop trigger falha_vinculo on vinculorepfuncionario");
        m_banco.exec("drop function falha_vinculo()");
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionario where nome = 'Davi Souza'").toInt(), 0);
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionariohorariovigencia v where not exists (select 1 "
                                "from repfuncionario f where f.codrepfuncionario = v.codrepfuncionario)")
                     .toInt(),
                 0);
    }

    // A schedule named by its hours reads whole in the register, "Parâmetro" beside it.
    void horarioPorInteiro()
    {
        const QString nome = QStringLiteral("COMERCIAL SEG A SEX 08:00 ÀS 17:00");
        m_banco.exec("insert into rephorario (codrephorario, identificacao) values (3, '" + nome + "') "
                     "on conflict (codrephorario) do update set identificacao = excluded.identificacao");
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade) values (15, 'Olga', '529.982.247-25', 1, 1, 3, 1, 9001)");
        TREP_Funcionario m(JanelasFuncionario());
        m.CriarDM();
        PromptRecorder prompts;
        prompts.padrao = true;
        bool visto = false;
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            visto = true;
            auto *horario = qobject_cast<QComboBox *>(j->Campos.value(QStringLiteral("codrephorario")).Controle);
            auto *parametro = j->Campos.value(QStringLiteral("codrepparametros")).Controle;
            QVERIFY(horario && parametro);
            QCOMPARE(horario->currentText(), nome);
            QStyleOptionComboBox opcao;
            opcao.initFrom(horario);
            const QRect texto = horario->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                                 QStyle::SC_ComboBoxEditField, horario);
            QVERIFY2(texto.width() >= horario->fontMetrics().horizontalAdvance(nome),
                     qPrintable(QString::number(texto.width())));
            QVERIFY(parametro->isVisible());
            QVERIFY(parametro->mapTo(j, QPoint()).x() > horario->mapTo(j, QPoint(horario->width(), 0)).x());
            QTest::keyClick(j, Qt::Key_F10);
        });
        DataSet *l = m.DM()->QLista;
        l->isActive() ? l->refresh() : l->open();
        QVERIFY(l->locate(QStringLiteral("codrepfuncionario"), 15));
        m.Alterar(m.DM()->DSLista);
        QVERIFY(visto);
    }

    // Going to "Rep Vinculado" with a new employee saves him first, then lists his links; the
    // window goes on editing him and "Confirmar" saves without a second employee.
    void novoPelaAba()
    {
        m_banco.exec("insert into rep (codrep, descricao, ativo) values (1, 'Entrada', true)");
        TREP_Funcionario m(JanelasFuncionario());
        PromptRecorder prompts;
        prompts.padrao = true;
        int linhasVinculo = -1;
        bool confirmar = false;
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            DataSet *t = m.DM()->Tab;
            t->setValue(QStringLiteral("nome"), QStringLiteral("Hugo Reis"));
            t->setValue(QStringLiteral("cpf"), QStringLiteral("529.982.247-25"));
            for (const char *c : {"codrepcargo", "codrepdepartamento", "codrephorario", "codrepparametros"})
                t->setValue(QString::fromLatin1(c), 1);
            t->setValue(QStringLiteral("codcidade"), 9001);
            QTest::mouseClick(j->PageControl->tabBar(), Qt::LeftButton, {},
                              j->PageControl->tabBar()->tabRect(1).center());
            QCOMPARE(j->PageControl->currentIndex(), 1);
            auto *lista = j->TabRepVinculado->findChild<TDBGridC *>();
            QVERIFY(lista);
            linhasVinculo = lista->model()->rowCount();
            confirmar = j->BtnConfirmar->isEnabled();
            QCOMPARE(j->codigo, t->value(QStringLiteral("codrepfuncionario")).toInt());
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.Novo(nullptr);
        QCOMPARE(linhasVinculo, 1);
        QVERIFY(confirmar);
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionario where nome = 'Hugo Reis'").toInt(), 1);
        QVERIFY(prompts.textos().contains(QStringLiteral("Operação realizada com sucesso!")));
    }

    // Leaving the fields as a user does: the name trimmed, phones masked, an invalid CPF
    // refused, a dismissal date asks whether to dismiss.
    void camposAoSair()
    {
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade) values (14, 'Ivo', '529.982.247-25', 1, 1, 1, 1, "
                     "9001)");
        TREP_Funcionario m(JanelasFuncionario());
        PromptRecorder prompts;
        prompts.padrao = true;
        QString cpfRecusado;
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            auto digitar = [&](const QString &coluna, const QString &texto) {
                QWidget *w = j->Campos.value(coluna).Controle;
                QVERIFY2(w, qPrintable(coluna));
                w->setFocus();
                if (auto *e = qobject_cast<QLineEdit *>(w)) {
                    e->selectAll();
                    QTest::keyClick(e, Qt::Key_Delete);
                }
                QTest::keyClicks(w, texto);
                QTest::keyClick(w, Qt::Key_Tab);
            };
            digitar("nome", "  Ivo Prado  ");
            digitar("telefone1", "32999998888");
            digitar("cpf", "111.111.111-12");
            cpfRecusado = prompts.ultimo();
            digitar("cpf", "52998224725");
            digitar("datademissao", "01032026");
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate(QStringLiteral("codrepfuncionario"), 14));
        m.Alterar(m.DM()->DSLista);
        QVERIFY(!cpfRecusado.isEmpty());
        QVERIFY(prompts.textos().contains(QStringLiteral("Deseja Demitir o Funcionário?")));
        QCOMPARE(m_banco.scalar("select nome || '|' || telefone1 || '|' || cpf || '|' || datademissao || '|' || "
                                "demitido from repfuncionario where codrepfuncionario = 14")
                     .toString(),
                 QStringLiteral("Ivo Prado|(32)99999-8888|529.982.247-25|2026-03-01|true"));
    }

    // Tab leaves "Observações" for the controls after it, as it leaves every field: the photo's
    // buttons, the window's buttons and its tabs are in the keyboard's reach; Ctrl+Tab types a
    // tab character there. The PIS is labelled as such, beside the CPF's own field.
    void tabSaiDasObservacoes()
    {
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade) values (15, 'Rui', '529.982.247-25', 1, 1, 1, 1, "
                     "9001)");
        TREP_Funcionario m(JanelasFuncionario());
        PromptRecorder prompts;
        prompts.padrao = true; // leaving without saving
        QString texto;
        bool ficou = false;
        QStringList alcancados, rotulos;
        NaJanelaModal<TFCadastroREP_Funcionario>([&](TFCadastroREP_Funcionario *j) {
            QVERIFY(j);
            QApplication::setActiveWindow(j);
            for (const char *c : {"pis", "cpf"})
                rotulos << j->Campos.value(QString::fromLatin1(c)).Titulo->text();
            auto *obs = qobject_cast<QPlainTextEdit *>(j->Campos.value(QStringLiteral("observacao")).Controle);
            QVERIFY(obs);
            QTest::mouseClick(obs->viewport(), Qt::LeftButton);
            QVERIFY(obs->hasFocus());
            QTest::keyClicks(obs, QStringLiteral("Turno B"));
            QTest::keyClick(obs, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClicks(obs, QStringLiteral("noite"));
            ficou = obs->hasFocus();
            // Once round the window, back to the field.
            for (int i = 0; i < 80; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *w = QApplication::focusWidget();
                if (w == obs)
                    break;
                alcancados << (qobject_cast<QTabBar *>(w) ? QStringLiteral("abas") : w->objectName());
            }
            texto = obs->toPlainText();
            QTest::keyClick(j, Qt::Key_Escape);
        });
        m.CriarDM();
        m.DM()->QLista->open();
        QVERIFY(m.DM()->QLista->locate(QStringLiteral("codrepfuncionario"), 15));
        m.Alterar(m.DM()->DSLista);
        QCOMPARE(rotulos, QStringList({"PIS", "CPF"}));
        QCOMPARE(texto, QStringLiteral("Turno B\tnoite"));
        QVERIFY(ficou);
        QVERIFY2(!alcancados.isEmpty() && alcancados.first() == QStringLiteral("btnProcurarfoto"),
                 qPrintable(alcancados.join(' ')));
        for (const QString &w : {QStringLiteral("btnLimparfoto"), QStringLiteral("BtnConfirmar"), QStringLiteral("abas")})
            QVERIFY2(alcancados.contains(w), qPrintable(alcancados.join(' ')));
    }

    // An employee without any period (the trigger absent): the old one from his admission,
    // closed the day before the new start.
    void atualizarSemPeriodos()
    {
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, codrephorario, codrepparametros) values "
                     "(12, 'Eva', 1, 1)");
        m_banco.exec("delete from repfuncionariohorariovigencia where codrepfuncionario = 12");
        TREP_Funcionario m(JanelasFuncionario());
        m.AtualizarVigencia(12, 1, 0, 2, 2, QDate(2025, 1, 10), QDate(2026, 3, 1));
        QCOMPARE(m_banco.scalar("select string_agg(codrephorario || ' ' || coalesce(codrepparametros::text, '-') || ' ' "
                                "|| datainicio || ' ' || coalesce(datafim::text, 'aberto'), ',' order by datainicio) "
                                "from repfuncionariohorariovigencia where codrepfuncionario = 12")
                     .toString(),
                 QStringLiteral("1 - 2025-01-10 2026-02-28,2 2 2026-03-01 aberto"));
    }

    // The PIS keeps its digits; fewer than 11 stops the save with its message; a wrong check
    // digit only warns, unless the settings say not to test it.
    void pis_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("naoTestar");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("pontos e traço") << "120.5447.684-8" << false << "12054476848" << "";
        QTest::newRow("dígito com zero à frente") << "012.34567.89-7" << false << "01234567897" << "";
        QTest::newRow("dígito errado avisa") << "120.5447.684-7" << false << "12054476847"
                                             << "Pis Incorreto, Verifique e Informe Novamente!";
        QTest::newRow("sem teste") << "12054476847" << true << "12054476847" << "";
        QTest::newRow("10 dígitos") << "1205447684" << false << "" << "Informe 11 digitos no campo PIS";
        QTest::newRow("vazio") << "" << false << "" << "";
    }
    void pis()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, naoTestar);
        QFETCH(QString, gravado);
        QFETCH(QString, mensagem);
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, cpf, codrepcargo, codrepdepartamento, "
                     "codrephorario, codrepparametros, codcidade, pis) values (13, 'Fábio', '529.982.247-25', 1, 1, "
                     "1, 1, 9001, '')");
        m_banco.exec(QStringLiteral("update repconfiguracao set naotestarpiscadastro = %1").arg(naoTestar ? "true" : "false"));
        TREP_Funcionario m(JanelasFuncionario());
        PromptRecorder prompts;
        salvar(m, 13, [&](DataSet *t) { t->setValue(QStringLiteral("pis"), digitado); }, std::nullopt, &prompts);
        m_banco.exec("update repconfiguracao set naotestarpiscadastro = false");
        QCOMPARE(m_banco.scalar("select pis from repfuncionario where codrepfuncionario = 13").toString(), gravado);
        const QStringList textos = prompts.textos();
        QCOMPARE(textos.contains(mensagem), !mensagem.isEmpty());
        QCOMPARE(textos.contains(QStringLiteral("Operação realizada com sucesso!")), !mensagem.startsWith("Informe"));
    }

    // The validity window: the name filter is a literal substring with its letter case; F2
    // corrects the dates of a period, asking again for what is not a date or ends before it
    // starts, and says what it saved; F3 deletes it after asking.
    void janelaVigencias()
    {
        m_banco.exec("insert into repfuncionario (codrepfuncionario, nome, codrephorario, codrepparametros, "
                     "dataadmissao) values (20, 'Gil 100% Silva', 1, 1, '2025-01-10'), (21, 'gil Souza', 2, 2, "
                     "'2025-03-01'), (22, 'Gilx100x', 1, null, '2025-04-01')");
        TFRepFuncionarioHorarioVigencia j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        DataSet *q = j.Vigencia->QVigencia;
        QTest::keyClicks(j.edtFiltro, QStringLiteral("Gil"));
        QCOMPARE(q->recordCount(), 2);
        j.edtFiltro->clear();
        QTest::keyClicks(j.edtFiltro, QStringLiteral("100%"));
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->value(QStringLiteral("nome_funcionario")).toString(), QStringLiteral("Gil 100% Silva"));
        QCOMPARE(q->text(QStringLiteral("descricao_horario")), QStringLiteral("Comercial"));

        // Through the dialog itself, each answered once shown with the next text and Enter: a
        // date that is none, or an end before the start, is asked again with what was typed.
        struct Caso {
            QStringList digitados;
            QStringList mensagens;
            QString periodo; // as stored afterwards
            int devolvida;   // the question that comes back with the refused text
        };
        const QString ok = QStringLiteral("Vigência de Gil 100% Silva alterada: de ");
        const QList<Caso> casos{
            {{"31/13/2025", "01/02/2025", ""}, {"Data de início inválida!", ok + "01/02/2025 em diante."},
             "2025-02-01 aberto", 1},
            {{"10/01/2025", "x", "31/01/2024", "30/06/2025"},
             {"Data de fim inválida!", "A data de início não pode ser maior que a data de fim!",
              ok + "10/01/2025 a 30/06/2025."},
             "2025-01-10 2025-06-30", 2},
        };
        DefinirJanelaValorCampo(ObterValorCampoJanela);
        for (const Caso &c : casos) {
            PromptRecorder prompts;
            DefinirRespondedorValorCampo({});
            QStringList digitados = c.digitados, perguntas, propostas;
            VigiaDialogos vigia([&](QWidget *w) {
                auto *d = qobject_cast<TFObterCampo *>(w);
                if (!d || digitados.isEmpty())
                    return;
                perguntas << d->windowTitle() + " / " + d->lbTitulo->text();
                propostas << d->Edit1->text();
                d->Edit1->selectAll();
                QTest::keyClick(d->Edit1, Qt::Key_Delete);
                QTest::keyClicks(d->Edit1, digitados.takeFirst());
                QTest::keyClick(d->Edit1, Qt::Key_Return);
            });
            QTest::keyClick(&j, Qt::Key_F2);
            QVERIFY(digitados.isEmpty());
            QCOMPARE(prompts.textos(), c.mensagens);
            QCOMPARE(m_banco.scalar("select datainicio || ' ' || coalesce(datafim::text, 'aberto') from "
                                    "repfuncionariohorariovigencia where codrepfuncionario = 20")
                         .toString(),
                     c.periodo);
            // Each question names the employee and the form of a date; a refused one comes back
            // with what was typed.
            const QString inicio = "Alterar Vigência / Funcionário: Gil 100% Silva\nNova Data de Início (DD/MM/AAAA):";
            const QString fim = "Alterar Vigência / Funcionário: Gil 100% Silva\n"
                                "Nova Data de Fim (DD/MM/AAAA; deixe em branco se em aberto):";
            QCOMPARE(perguntas.first(), inicio);
            QCOMPARE(perguntas.last(), fim);
            QCOMPARE(propostas.at(c.devolvida), c.digitados.at(c.devolvida - 1));
        }
        DefinirJanelaValorCampo({});
        {
            // Cancelled: nothing changes and nothing is said.
            PromptRecorder prompts;
            prompts.valores = {std::nullopt};
            QTest::keyClick(&j, Qt::Key_F2);
            QCOMPARE(prompts.textos(), QStringList());
            QCOMPARE(m_banco.scalar("select datainicio || ' ' || coalesce(datafim::text, 'aberto') from "
                                    "repfuncionariohorariovigencia where codrepfuncionario = 20")
                         .toString(),
                     QStringLiteral("2025-01-10 2025-06-30"));
        }
        PromptRecorder prompts;
        prompts.respostas = {false, true};
        QTest::keyClick(&j, Qt::Key_F3);
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionariohorariovigencia where codrepfuncionario = 20").toInt(),
                 1);
        QTest::keyClick(&j, Qt::Key_F3);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Deseja excluir a vigência selecionada?"));
        QCOMPARE(m_banco.scalar("select count(*) from repfuncionariohorariovigencia where codrepfuncionario = 20").toInt(),
                 0);
        QCOMPARE(q->recordCount(), 0);
        j.close();
        QVERIFY(!q->isActive());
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

    // "Demitir" takes an employee out of the list and the pick list; "Readmitir" in the window
    // of dismissed employees brings him back, with his dismissal date kept.
    void demitirReadmitir()
    {
        m_banco.exec("update repfuncionario set datademissao = '2026-03-01' where codrepfuncionario = 3");
        TREP_Funcionario m(JanelasFuncionario());
        PromptRecorder prompts;
        prompts.padrao = true;
        int naLista = -1, demitidos = -1, depois = -1;
        NaJanelaModal<TFListaREP_Funcionario>([&](TFListaREP_Funcionario *l) {
            QVERIFY(l);
            DataSet *q = l->DGLista->dataSet();
            QVERIFY(q->locate(QStringLiteral("codrepfuncionario"), 3));
            QTest::mouseClick(l->BtnDemitir, Qt::LeftButton);
            naLista = q->recordCount();
            NaJanelaModal<TFFuncionarioDemitido>([&](TFFuncionarioDemitido *d) {
                QVERIFY(d);
                DataSet *dq = d->DGLista->dataSet();
                demitidos = dq->recordCount();
                QVERIFY(dq->locate(QStringLiteral("codrepfuncionario"), 3));
                d->Readmitir1->trigger();
                d->close();
            });
            l->FuncionariosDemitidos1->trigger();
            depois = q->recordCount();
            l->close();
        });
        m.ChamaLista();
        QCOMPARE(naLista, 2);
        QCOMPARE(demitidos, 2);
        QCOMPARE(depois, 3);
        QVERIFY(prompts.textos().contains(QStringLiteral("Deseja Demitir o Funcionário?")));
        QVERIFY(prompts.textos().contains(QStringLiteral("Deseja Readmitir o Funcionário?")));
        QCOMPARE(m_banco.scalar("select datademissao from repfuncionario where codrepfuncionario = 3").toDate(),
                 QDate(2026, 3, 1));
        m.DMREP_Funcionario()->AbrirListaLoockup();
        QCOMPARE(m.DMREP_Funcionario()->QListaLoockupREP_Funcionario->recordCount(), 3);
    }
};

QTEST_MAIN(TstCadastroFuncionario)
#include "tst_cadastrofuncionario.moc"
