/*
 * Tests the main window shell: the timers set from repconfiguracao and their tick handlers, the
 * hour-bank reminder, the closing sequence with its backup question, the action registry that
 * enables menu entries and buttons, and the menu layout. Before each test, init deletes the error
 * log and empties the registry. Routines are then registered through Acoes::Registrar before a
 * TFPrincipal is built, or the window is refreshed with AtualizarAcoes afterwards. PromptRecorder
 * records the messages shown and supplies the answers, and lerLog reads back what was logged.
 * Database tests build their own tables in a TestDatabase, while mostrarNoBancoReal runs the
 * schema update on the default connection instead.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"
#include "core/base/errorlog.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/janelaprincipal.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/acoes/acoes.h"
#include "app/registrarshell.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/principal/timersprincipal.h"
#include "shell/principal/principal.h"
#include "timekeeping/cadastros/cadastrosponto.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

#include <stdexcept>

namespace {
// Reads the whole error log as UTF-8; init deletes the file, so an empty string means nothing was
// logged during the current test.
QString lerLog()
{
    QFile f(ArquivoLogErro());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// How a registration of a routine L is written, and whether it compiles.
template <class L>
concept RegistraComoRotina = requires(L l) { Acoes::Registrar<Acoes::Rotina>(QString(), l); };
// Each concept holds only when its call compiles; registroDeAcoes asserts that the first holds for
// a lambda and the other two do not.
template <class L>
concept RegistraComTipoDeduzido = requires(L l) { Acoes::Registrar(QString(), l); };
template <class L>
concept RegistraComTipoProprio = requires(L l) { Acoes::Registrar<L>(QString(), l); };
} // namespace

// Each test builds its own window, timers or database; only the temporary directory is shared.
class TstPrincipal : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // PRONTIVEX_HOME is set once, before any test, to a directory that lives as long as the
        // test object.
        QVERIFY(m_dir.isValid());
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
    }
    void init()
    {
        // Runs before every test. The log is removed so log checks see only this test's output,
        // and every routine is removed so an earlier registration cannot enable an entry here.
        QFile::remove(ArquivoLogErro());
        for (const QString &n : Acoes::Nomes())
            Acoes::Remover(n);
    }

    // Timer set-up from repconfiguracao: no row, flag off, 0 minutes, 2 minutes, query error.
    void timerSetup_data()
    {
        QTest::addColumn<QString>("linha");   // values of the row, empty for no row, "erro" for no table
        QTest::addColumn<bool>("emailAtivo");
        QTest::addColumn<int>("emailMs");
        QTest::addColumn<bool>("afdAtivo");
        QTest::addColumn<int>("afdMs");
        QTest::newRow("sem linha") << QString() << false << 0 << false << 0;
        QTest::newRow("desligado") << "false, 5, false, 60" << false << 0 << false << 0;
        // A null flag counts as off, the same as false.
        QTest::newRow("flag vazio") << "null, 5, null, 60" << false << 0 << false << 0;
        // Zero or null minutes fall back to 5 minutes for e-mail (5 × 60000 = 300000 ms) and to 60
        // for the cloud upload (60 × 60000 = 3600000 ms); 2 minutes gives 120000 ms.
        QTest::newRow("0 minutos") << "true, 0, true, 0" << true << 300000 << true << 3600000;
        QTest::newRow("minutos vazios") << "true, null, true, null" << true << 300000 << true << 3600000;
        QTest::newRow("2 minutos") << "true, 2, true, 2" << true << 120000 << true << 120000;
        QTest::newRow("so email") << "true, 10, false, 10" << true << 600000 << false << 0;
        // 'erro' creates no table, so the settings query fails; both timers must end up stopped.
        QTest::newRow("erro de consulta") << "erro" << false << 0 << false << 0;
    }
    void timerSetup()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, linha);
        QFETCH(bool, emailAtivo);
        QFETCH(int, emailMs);
        QFETCH(bool, afdAtivo);
        QFETCH(int, afdMs);
        TestDatabase t;
        QVERIFY(t.ok());
        // linha is pasted verbatim into the values list; an empty linha leaves the table with no
        // rows.
        if (linha != QLatin1String("erro")) {
            t.exec(QStringLiteral("create table repconfiguracao (codrepconfiguracao serial primary key, "
                                                "email_enviar_automatico boolean default false, email_intervalo_minutos "
                                                "integer default 5, afd_nuvem_enviar_automatico boolean default false, "
                                                "afd_nuvem_intervalo_minutos integer default 60)"));
            if (!linha.isEmpty())
                t.exec(QStringLiteral("insert into repconfiguracao (email_enviar_automatico, "
                                                    "email_intervalo_minutos, afd_nuvem_enviar_automatico, "
                                                    "afd_nuvem_intervalo_minutos) values (%1)")
                                         .arg(linha));
        }
        TTimersPrincipal timers;
        // Armed before: the set-up must also switch a running timer off.
        timers.TimerEnvioEmailComprovante->start(1000000);
        timers.TimerEnvioAFDNuvem->start(1000000);
        timers.Armar(t.db());
        QCOMPARE(timers.TimerEnvioEmailComprovante->isActive(), emailAtivo);
        QCOMPARE(timers.TimerEnvioAFDNuvem->isActive(), afdAtivo);
        // Intervals are compared only for active timers; a stopped QTimer keeps whatever interval
        // it last had.
        if (emailAtivo)
            QCOMPARE(timers.TimerEnvioEmailComprovante->interval(), emailMs);
        if (afdAtivo)
            QCOMPARE(timers.TimerEnvioAFDNuvem->interval(), afdMs);
        QVERIFY(lerLog().isEmpty()); // set-up errors are silent
    }

    // A tick stops its timer while the routine runs and re-arms it, also when the routine throws.
    void tickReArmsAndLogs()
    {
        PromptRecorder prompts;
        TTimersPrincipal timers;
        timers.TimerEnvioAFDNuvem->start(50000);
        bool ativoDurante = true;
        // The routine records whether its timer was still running when it was called, fills its
        // outputs and throws. One tick therefore checks the stop, the re-arm with the old 50000 ms
        // interval, and the log entry naming the handler.
        Acoes::Registrar<Acoes::EnviarAFDNuvemAutomatico>(
            Acoes::EnviarAFDNuvemAutomaticoNome, [&](int &enviados, int &erros) {
                ativoDurante = timers.TimerEnvioAFDNuvem->isActive();
                enviados = erros = 0;
                throw std::runtime_error("nuvem fora do ar");
            });
        timers.TimerEnvioAFDNuvemTimer();
        QVERIFY(!ativoDurante);
        QVERIFY(timers.TimerEnvioAFDNuvem->isActive());
        QCOMPARE(timers.TimerEnvioAFDNuvem->interval(), 50000);
        const QString log = lerLog();
        QVERIFY(log.contains(QStringLiteral("nuvem fora do ar")));
        QVERIFY(log.contains(QStringLiteral("TimerEnvioAFDNuvemTimer")));
        QVERIFY(prompts.alertas.isEmpty()); // the upload tick never shows anything

        // The receipt tick: logged and shown, and re-armed as well.
        timers.TimerEnvioEmailComprovante->start(40000);
        int chamadas = 0;
        // -> bool gives the throwing lambda a bool result, like the routine in tickRunsOnTimeout;
        // with no return statement its type would be deduced as void.
        Acoes::Registrar<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome, [&](int &, int &) -> bool {
            ++chamadas;
            throw std::runtime_error("smtp recusou");
        });
        timers.TimerEnvioEmailComprovanteTimer();
        QCOMPARE(chamadas, 1);
        QVERIFY(timers.TimerEnvioEmailComprovante->isActive());
        QVERIFY(lerLog().contains(QStringLiteral("smtp recusou")));
        // Unlike the upload tick, the receipt tick shows exactly one alert for the failure.
        QCOMPARE(prompts.alertas.size(), 1);
    }

    void tickRunsOnTimeout()
    {
        TTimersPrincipal timers;
        int chamadas = 0;
        // Registered before the timer starts, so the first timeout already finds the routine.
        Acoes::Registrar<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome, [&](int &e, int &f) {
            ++chamadas;
            e = f = 0;
            return true;
        });
        // A 1 ms timer and QTRY_VERIFY_WITH_TIMEOUT let the event loop deliver a real timeout
        // within 2 s. The timer being active afterwards shows that the timeout path re-arms it
        // too.
        timers.TimerEnvioEmailComprovante->start(1);
        QTRY_VERIFY_WITH_TIMEOUT(chamadas >= 1, 2000);
        QVERIFY(timers.TimerEnvioEmailComprovante->isActive());
    }

    // The hour-bank reminder on fixture rows.
    void lembreteBancoHoras()
    {
        PRX_REQUIRE_DB();
        TestDatabase t;
        QVERIFY(t.ok());
        PromptRecorder prompts;
        // Without the table: logged and shown, the show goes on.
        LembreteBancoHoras(t.db());
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY(lerLog().contains(QStringLiteral("repparametros")));
        // Clears the recorded alerts so later checks count only new messages.
        prompts.limpar();

        t.exec(QStringLiteral("create table repparametros (codrepparametros serial primary key, "
                                            "bancohoras_utilizabancodehoras boolean default false, "
                                            "bh_datbancoinicialpadrao date)"));
        // Uses the bank but recent; old but no bank; bank without date: no reminder.
        t.exec(QStringLiteral("insert into repparametros (bancohoras_utilizabancodehoras, "
                                            "bh_datbancoinicialpadrao) values (true, current_date - 30), "
                                            "(false, current_date - 400), (null, current_date - 400), (true, null)"));
        QCOMPARE(ContarParametrosBancoHorasVencido(t.db()), 0);
        LembreteBancoHoras(t.db());
        QVERIFY(prompts.alertas.isEmpty());

        // A bank start 200 days back is counted, so the cutoff lies somewhere between 30 and 200
        // days.
        t.exec(QStringLiteral("insert into repparametros (bancohoras_utilizabancodehoras, "
                                            "bh_datbancoinicialpadrao) values (true, current_date - 200)"));
        QCOMPARE(ContarParametrosBancoHorasVencido(t.db()), 1);
        LembreteBancoHoras(t.db());
        QCOMPARE(prompts.textos(),
                 QStringList{QStringLiteral("ATENÇÁO - Período Para Acertar Banco de Horas Atingido, Caso você "
                                            "utilize banco de horas faça os ajustes!")});
        // The reminder is shown as a TAPressioneESC message.
        QCOMPARE(prompts.alertas.first().tipo, TAPressioneESC);
    }

    // Closing: the question, the backup settings and the per-user settings.
    void fechamento_data()
    {
        QTest::addColumn<QString>("config");   // automatica, naoefetuar; empty for no row
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<bool>("copia");
        QTest::addColumn<bool>("salva");
        // The first answer goes to the close question; answering no stops everything, with no
        // backup and no settings save.
        QTest::newRow("nao fecha") << "false, false" << QList<bool>{false} << false << 1 << false << false;
        QTest::newRow("copia automatica") << "true, false" << QList<bool>{true} << true << 1 << true << true;
        // With both flags true, the automatic backup wins and no second question is asked.
        QTest::newRow("automatica vence naoefetuar") << "true, true" << QList<bool>{true} << true << 1 << true << true;
        QTest::newRow("nao efetuar copia") << "false, true" << QList<bool>{true} << true << 1 << false << true;
        // With neither flag set, a second question offers the backup, and its answer decides
        // whether the backup runs.
        QTest::newRow("pergunta sim") << "false, false" << QList<bool>{true, true} << true << 2 << true << true;
        QTest::newRow("pergunta nao") << "false, false" << QList<bool>{true, false} << true << 2 << false << true;
        // No settings row: both flags read False, so the backup is offered, not run unasked.
        QTest::newRow("sem linha: pergunta") << QString() << QList<bool>{true, false} << true << 2 << false << true;
        // Without the table the settings read fails. Two alerts are still expected, the second not
        // compared by text, and the program closes without a backup but with the settings saved.
        QTest::newRow("erro na configuracao") << "erro" << QList<bool>{true} << true << 2 << false << true;
    }
    void fechamento()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, config);
        QFETCH(QList<bool>, respostas);
        QFETCH(bool, fecha);
        QFETCH(int, perguntas);
        QFETCH(bool, copia);
        QFETCH(bool, salva);
        TestDatabase t;
        QVERIFY(t.ok());
        if (config != QLatin1String("erro")) {
            t.exec(QStringLiteral("create table configuracao (codconfiguracao serial primary key, "
                                                "copiasegurancaautomatica boolean default true, naoefetuarcopia "
                                                "boolean default false)"));
            if (!config.isEmpty())
                t.exec(QStringLiteral("insert into configuracao (copiasegurancaautomatica, "
                                                    "naoefetuarcopia) values (%1)")
                                         .arg(config));
        }
        PromptRecorder prompts;
        prompts.respostas = respostas;
        bool copiou = false, salvou = false;
        // FecharPrincipal takes the connection, the backup step and the settings-save step, and
        // returns whether the program may close; the flags record which steps ran.
        QCOMPARE(FecharPrincipal(t.db(), [&] { copiou = true; }, [&] { salvou = true; }), fecha);
        QCOMPARE(prompts.alertas.size(), perguntas);
        QCOMPARE(prompts.alertas.first().texto, QStringLiteral("Você deseja fechar o Programa?"));
        QCOMPARE(prompts.alertas.first().tipo, TASimNao);
        // The second alert's text is checked only when it is the backup question.
        if (perguntas == 2 && config != QLatin1String("erro"))
            QCOMPARE(prompts.alertas.at(1).texto,
                     QStringLiteral("Deseja realizar uma cópia de segurança antes de finalizar o programa ?"));
        QCOMPARE(copiou, copia);
        QCOMPARE(salvou, salva);
    }

    // A failing backup still saves the window settings and lets the program close.
    void fechamentoComCopiaFalhando()
    {
        PRX_REQUIRE_DB();
        TestDatabase t;
        QVERIFY(t.ok());
        t.exec(QStringLiteral("create table configuracao (codconfiguracao serial primary key, "
                                            "copiasegurancaautomatica boolean default true, naoefetuarcopia boolean)"));
        // default values leaves copiasegurancaautomatica true and naoefetuarcopia null, which
        // takes the automatic backup path.
        t.exec(QStringLiteral("insert into configuracao default values"));
        PromptRecorder prompts;
        prompts.padrao = true;
        bool salvou = false;
        // The backup step throws; FecharPrincipal must still return true, run the save step and
        // log the exception.
        QVERIFY(FecharPrincipal(t.db(), [] { throw std::runtime_error("pg_dump ausente"); }, [&] { salvou = true; }));
        QVERIFY(salvou);
        QVERIFY(lerLog().contains(QStringLiteral("pg_dump ausente")));
    }

    // Registered entries are enabled and run with the main window as owner; the others are disabled.
    void registroDeAcoes()
    {
        // The routine's type is named at the registration: a lambda stored under its own type
        // would leave its entry disabled with no message, so such a call does not compile.
        using Lambda = decltype([](QWidget *) {});
        // Only the form that names Acoes::Rotina compiles for a lambda; the deduced form and the
        // own-type form are rejected.
        static_assert(RegistraComoRotina<Lambda>);
        static_assert(!RegistraComTipoDeduzido<Lambda>);
        static_assert(!RegistraComTipoProprio<Lambda>);

        // Cidade gets a routine that does nothing; Cargo's routine records the owner it is given.
        Acoes::Registrar<Acoes::Rotina>(Acoes::CidadeChamaLista, [](QWidget *) {});
        QWidget *donoCargo = nullptr;
        Acoes::Registrar<Acoes::Rotina>(Acoes::CargoChamaLista, [&](QWidget *dono) { donoCargo = dono; });
        // A routine registered with another signature does not count.
        Acoes::Registrar<std::function<void()>>(Acoes::ChamaEspelho, [] {});
        // Built after the registrations, so its entries take their enabled state from them.
        TFPrincipal janela;
        QAction *cidade = janela.AcaoMenu(QStringLiteral("Configurações/Gerais/Cidade"));
        QVERIFY(cidade);
        QVERIFY(cidade->isEnabled());
        // Motivo has no routine and Espelho has only the wrong signature, so both stay disabled,
        // as does the PngBitBtn4 button.
        QVERIFY(!janela.AcaoMenu(QStringLiteral("Configurações/Gerais/Motivo"))->isEnabled());
        QVERIFY(!janela.AcaoMenu(QStringLiteral("Relatórios/Espelho de Pontos"))->isEnabled());
        QVERIFY(!janela.Botao(QStringLiteral("PngBitBtn4"))->isEnabled());
        // btnCargo is enabled by the CargoChamaLista registration; btnSetor has no routine yet.
        QVERIFY(janela.Botao(QStringLiteral("btnCargo"))->isEnabled());
        QVERIFY(!janela.Botao(QStringLiteral("btnSetor"))->isEnabled());
        // Clicking runs the routine with the window as its owner argument.
        janela.Botao(QStringLiteral("btnCargo"))->click();
        QCOMPARE(donoCargo, &janela);

        // Registered later (another subsystem started after the window): shown on refresh.
        Acoes::Registrar<Acoes::Rotina>(Acoes::DepartamentoChamaLista, [](QWidget *) {});
        // AtualizarAcoes rereads the registry, so an entry registered after construction becomes
        // enabled.
        janela.AtualizarAcoes();
        QVERIFY(janela.Botao(QStringLiteral("btnSetor"))->isEnabled());
        // Own entries: the calculator always, the receipt queue only with its routine.
        QVERIFY(janela.AcaoMenu(QStringLiteral("Gerenciar/Calculadora De Horário"))->isEnabled());
        QVERIFY(!janela.AcaoMenu(QStringLiteral("Gerar Arquivos/Enviar Comprovantes de Ponto por E-mail"))->isEnabled());
    }

    void menusEBotoes()
    {
        TFPrincipal janela;
        QStringList topo;
        // Top-level menus in menu-bar order, with Sair last.
        for (QAction *a : janela.findChild<QMenuBar *>()->actions())
            topo << a->text();
        QCOMPARE(topo, (QStringList{QStringLiteral("Configurações"), QStringLiteral("Gerar Arquivos"),
                                    QStringLiteral("Comunicação"), QStringLiteral("Gerenciar"),
                                    QStringLiteral("Relatórios"), QStringLiteral("Sair")}));
        // Hidden entries stay hidden.
        for (const char *c : {"Gerar Arquivos/AFD", "Comunicação/Enviar/Aviso de Pouco Papel",
                              "Comunicação/Receber/Aviso de Pouco Papel", "Comunicação/Receber/Papel Enroscado",
                              "Relatórios/Extrato de Horas"}) {
            QAction *a = janela.AcaoMenu(QString::fromUtf8(c));
            QVERIFY2(a, c);
            QVERIFY2(!a->isVisible(), c);
        }
        // Entries deeper in the tree are reached by their full slash-separated path.
        QVERIFY(janela.AcaoMenu(QStringLiteral("Comunicação/Receber/Marcações/Via Nuvem/Via Nuvem API")));
        QVERIFY(janela.AcaoMenu(QStringLiteral("Relatórios/Dados Funcionário")));
        QStringList botoes;
        // Collects the texts of Panel1's visible tool buttons in child order; hidden buttons such
        // as BitBtn1 are left out.
        for (QToolButton *b : janela.Panel1->findChildren<QToolButton *>())
            if (!b->isHidden())
                botoes << b->text();
        QCOMPARE(botoes, (QStringList{"Cargo", "Setor", "Funcionário", "Feriado", "Horários", "Parâmetros", "REP",
                                      "Faltas Justif.", "Férias", "Pontos", "Espelho", "Cópia"}));
        QVERIFY(janela.Botao(QStringLiteral("BitBtn1"))->isHidden());
        QCOMPARE(janela.Panel1->height(), 71);
    }

    // Cloud entries log under REP_Comunicacao and show a second message with their prefix;
    // the other entries log and show, never letting the exception reach the event loop.
    void entradasGuardadas_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("rotina");
        QTest::addColumn<QString>("prefixo");
        // Each row gives the menu path, the routine name to register, the table and handler names
        // the log must contain, and the prefix of the second message.
        QTest::newRow("via nuvem api") << "Comunicação/Receber/Marcações/Via Nuvem/Via Nuvem API"
                                       << Acoes::ReceberMarcacoesNuvemAPI << "repafdregistro3" << "ViaNuvemAPI1Click"
                                       << "Erro ao receber marcações da Nuvem API: ";
        QTest::newRow("conferir coletor") << "Comunicação/Receber/Conferir Coletor na Nuvem"
                                          << Acoes::ConferirColetorNuvem << "rep" << "ConferirColetorNuvem1Click"
                                          << "Erro ao conferir o coletor na Nuvem: ";
        QTest::newRow("ajustes para") << "Comunicação/Enviar/Ajustes para a Nuvem" << Acoes::EnviarAjustesNuvem
                                      << "repmotivoponto" << "AjustesparaaNuvem1Click"
                                      << "Erro ao enviar ajustes para a Nuvem: ";
        QTest::newRow("ajustes da") << "Comunicação/Receber/Ajustes (Nuvem API)" << Acoes::ReceberAjustesNuvemAPI
                                    << "repmotivoponto" << "AjustesdaNuvemAPI1Click"
                                    << "Erro ao receber ajustes da Nuvem API: ";
        QTest::newRow("afd coletor") << "Comunicação/Enviar/AFD do Coletor para a Nuvem" << Acoes::EnviarAFDNuvem
                                     << "rep" << "AFDdoColetorparaaNuvem1Click"
                                     << "Erro ao enviar o AFD do coletor para a Nuvem: ";
        // The ordinary entry has no table and no prefix, so only the exception's text is shown.
        QTest::newRow("comum") << "Relatórios/Pontos Por Dia" << Acoes::ChamaPontosDia << "" << "PontosPorDia1Click"
                               << "";
    }
    void entradasGuardadas()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, acao);
        QFETCH(QString, tabela);
        QFETCH(QString, rotina);
        QFETCH(QString, prefixo);
        // The throwing routine is registered before the window exists, so the entry is enabled at
        // construction.
        Acoes::Registrar<Acoes::Rotina>(acao, [](QWidget *) { throw std::runtime_error("falhou"); });
        TFPrincipal janela;
        PromptRecorder prompts;
        QAction *a = janela.AcaoMenu(caminho);
        QVERIFY(a && a->isEnabled());
        // trigger runs the entry at once, so an exception escaping it would end this test before
        // the checks.
        a->trigger();
        const QString log = lerLog();
        QVERIFY(log.contains(QStringLiteral("falhou")));
        QVERIFY(log.contains(rotina));
        // Cloud entries show the bare message and then the prefixed one; the ordinary entry shows
        // only the bare one.
        if (prefixo.isEmpty()) {
            QCOMPARE(prompts.textos(), QStringList{QStringLiteral("falhou")});
        } else {
            QVERIFY(log.contains(QStringLiteral("REP_Comunicacao")));
            QVERIFY(log.contains(tabela));
            QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("falhou"), prefixo + QStringLiteral("falhou")}));
        }
    }

    void envioComprovantesManual()
    {
        // The routine reports 7 sent and 2 failed or pending, and the final message prints each
        // count on its own line.
        Acoes::Registrar<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome, [](int &e, int &f) {
            e = 7;
            f = 2;
            return true;
        });
        // Built after the registration, so unlike in registroDeAcoes the receipt entry is enabled.
        TFPrincipal janela;
        PromptRecorder prompts;
        QAction *a = janela.AcaoMenu(QStringLiteral("Gerar Arquivos/Enviar Comprovantes de Ponto por E-mail"));
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Processamento concluído!\r\nComprovantes enviados com "
                                                             "sucesso: 7\r\nFalhas/Pendências: 2")});
    }

    void caption()
    {
        // The caption joins the program name, version, user, company and IP, each after its label,
        // with ' - ' between them.
        QCOMPARE(MontarCaptionPrincipal(QStringLiteral("ProntivexREP"), 70, QStringLiteral("ANA"),
                                        QStringLiteral("ACME LTDA"), QStringLiteral("127.0.0.1")),
                 QStringLiteral("ProntivexREP - Versão: 70 - Usuário: ANA - Empresa: ACME LTDA - IP: 127.0.0.1"));
    }

    // "Não" keeps the window open; the window's own close runs the same steps.
    void fecharJanela()
    {
        TFPrincipal janela;
        janela.show();
        PromptRecorder prompts;
        // Answering no to the close question makes close() return false and leaves the window
        // shown.
        prompts.respostas = {false};
        QVERIFY(!janela.close());
        QVERIFY(janela.isVisible());
        prompts.respostas = {true};
        int salvo = -1;
        // CodigoUltimaOrdenacao reaches the SalvaConfiguracaoFormulario hook on close, so salvo
        // becomes 12.
        janela.CodigoUltimaOrdenacao = 12;
        GanchosJanelas().SalvaConfiguracaoFormulario = [&](QWidget *, int c) { salvo = c; };
        // Resets the shared hooks when the test ends, even after a failed check, so no later test
        // calls this lambda, which refers to a local.
        auto limpar = qScopeGuard([] { GanchosJanelas() = TGanchosJanelas(); });
        QVERIFY(janela.close());
        QCOMPARE(salvo, 12);
        // Closing the window also stops the cloud upload timer.
        QVERIFY(!janela.TimerEnvioAFDNuvem->isActive());
    }

    // The start-up's factory gives this window, and the employer entry is live.
    void registroDoShell()
    {
        // Registers the shell's routines before the factory builds the window, so its entries
        // start enabled.
        RegistrarRotinasShell();
        QWidget *w = CriarJanelaPrincipal();
        auto *principal = qobject_cast<TFPrincipal *>(w);
        QVERIFY(principal);
        QCOMPARE(JanelaPrincipal(), principal);
        // WA_DeleteOnClose makes closing delete the window; deleting it here clears
        // JanelaPrincipal, as checked at the end.
        QVERIFY(principal->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(principal->AcaoMenu(QStringLiteral("Configurações/Gerais/Emitente"))->isEnabled());
        QVERIFY(principal->AcaoMenu(QStringLiteral("Configurações/Gerais/Cidade"))->isEnabled());
        QVERIFY(principal->AcaoMenu(QStringLiteral("Gerenciar/Feriado"))->isEnabled());
        QVERIFY(principal->AcaoMenu(QStringLiteral("Configurações/Gerais/Horário Vigência"))->isEnabled());
        for (const char *b : {"btnCargo", "btnSetor", "btnFeriado", "btnFuncionario"})
            QVERIFY2(principal->Botao(QString::fromLatin1(b))->isEnabled(), b);
        QVERIFY(principal->AcaoMenu(QStringLiteral("Gerenciar/Escala de Revezamento"))->isEnabled());
        // Registration does not enable every entry: the low-paper notice stays disabled.
        QVERIFY(!principal->AcaoMenu(QStringLiteral("Comunicação/Receber/Aviso de Pouco Papel"))->isEnabled());
        delete w;
        QCOMPARE(JanelaPrincipal(), nullptr);
    }

    // Every register's list routine lights up an entry of the main window: the names the
    // descriptions register are the names the menus and buttons ask for.
    void cadastrosNoMenu()
    {
        RegistrarRotinasShell();
        TFPrincipal janela;
        // Counts the enabled leaf actions, skipping actions that open a submenu, plus the enabled
        // Panel1 buttons.
        auto habilitadas = [&janela] {
            int n = 0;
            for (QAction *a : janela.findChildren<QAction *>())
                n += a->isEnabled() && !a->menu() ? 1 : 0;
            for (QToolButton *b : janela.Panel1->findChildren<QToolButton *>())
                n += b->isEnabled() ? 1 : 0;
            return n;
        };
        QList<const TDescricaoCadastro *> descricoes = DescricoesCadastrosSimples();
        descricoes << &DescricaoHorario() << &DescricaoParametro() << &DescricaoREP() << &DescricaoJustificativa()
                   << &DescricaoMotivo();
        for (const TDescricaoCadastro *d : std::as_const(descricoes)) {
            // Descriptions without a ChamaLista action have no entry to check.
            if (!d->Acoes.contains(QStringLiteral("ChamaLista")))
                continue;
            const QString nome = d->NomeAcao(QStringLiteral("ChamaLista"));
            QVERIFY2(Acoes::Registrada(nome), qPrintable(nome));
            janela.AtualizarAcoes();
            // The count with the routine in place. A smaller count after removing it proves that
            // some entry asks for exactly this name.
            const int com = habilitadas();
            const Acoes::Rotina rotina = Acoes::Obter<Acoes::Rotina>(nome);
            Acoes::Remover(nome);
            janela.AtualizarAcoes();
            QVERIFY2(habilitadas() < com, qPrintable(nome));
            // Puts the routine back so each later description is measured against the full
            // registration.
            Acoes::Registrar<Acoes::Rotina>(nome, rotina);
        }
    }

    // Shown on a company database made by the schema scripts: caption, reminder and timers.
    void mostrarNoBancoReal()
    {
        PRX_REQUIRE_DB();
        TestDatabase t;
        QVERIFY(t.ok());
        // The test database is cloned under TDMConexao::NomeConexao; removing it first drops any
        // earlier connection of that name.
        const QString nome = QString::fromLatin1(TDMConexao::NomeConexao);
        QSqlDatabase::removeDatabase(nome);
        QSqlDatabase::cloneDatabase(t.db(), nome).open();
        {
            TDMAtualizacao atualizacao;
            // AtualizarBanco must succeed on the cloned connection before the rows below can be
            // seeded.
            QVERIFY(atualizacao.AtualizarBanco(DefaultConnection()));
            // E-mail every 2 minutes (120000 ms) and no cloud upload; both are checked after show.
            ExecutarComando(DefaultConnection(),
                         QStringLiteral("update repconfiguracao set email_enviar_automatico = true, "
                                        "email_intervalo_minutos = 2, afd_nuvem_enviar_automatico = false"));
            // A bank start 365 days back makes the reminder appear when the window is shown.
            ExecutarComando(DefaultConnection(),
                         QStringLiteral("insert into repparametros (descricao, bancohoras_utilizabancodehoras, "
                                        "bh_datbancoinicialpadrao) values ('PADRAO', true, current_date - 365)"));
            // The employer takes min(codcidade) from cidade, so no city code is written by hand.
            ExecutarComando(DefaultConnection(),
                         QStringLiteral("insert into emitente (razaosocial, codcidade, codregime) select "
                                        "'ACME LTDA', min(codcidade), 1 from cidade"));
            TDMConexao dm;
            // The logged user ANA and the company read by AbrirTabEmitente feed the caption
            // checked after show.
            dm.NomeFuncionarioLogado = QStringLiteral("ANA");
            dm.AbrirTabEmitente();
            PromptRecorder prompts;
            TFPrincipal janela;
            janela.show();
            QCOMPARE(janela.Versao, 70);
            QVERIFY(janela.windowTitle().contains(QStringLiteral(" - Versão: 70 - Usuário: ANA - Empresa: ACME LTDA - IP: ")));
            // QTRY_VERIFY keeps the event loop running, so the timers may be armed after show
            // returns.
            QTRY_VERIFY(janela.TimerEnvioEmailComprovante->isActive());
            QCOMPARE(janela.TimerEnvioEmailComprovante->interval(), 120000);
            QVERIFY(!janela.TimerEnvioAFDNuvem->isActive());
            QCOMPARE(prompts.textos(),
                     QStringList{QStringLiteral("ATENÇÁO - Período Para Acertar Banco de Horas Atingido, Caso você "
                                                "utilize banco de horas faça os ajustes!")});
            // The seeded settings: automatic backup at close, no question.
            prompts.limpar();
            prompts.respostas = {true};
            bool copiou = false;
            // The backup routine only flags that it ran; the seeded settings run it without a
            // second question, so one alert is recorded.
            Acoes::Registrar<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca, [&](QWidget *) { copiou = true; });
            QVERIFY(janela.close());
            QVERIFY(copiou);
            QCOMPARE(prompts.alertas.size(), 1);
        }
        // database(nome, false) fetches the connection without opening it, so it can be closed and
        // then removed.
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
};

QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
