/*
 * Tests the justified-absence module against a real database: the daily-share and hours-to-excuse
 * arithmetic, and saving, re-saving and deleting absences. Saves go through the register window or
 * through the multiple-employee save. Each window test registers a callback with NaJanelaModal
 * before the module call that opens the window modally. The callback fills the edited dataset and
 * presses keys, while a PromptRecorder collects every prompt shown and scripts the answers to
 * questions. Results are read back with SQL, mainly through movimentos, which renders an
 * employee's hour-bank rows as one comparable string. All tests share one database, so each
 * creates its own employees and restores any configuration it changes.
 */
#include "bancoprogramateste.h"
#include "cadastrospontofixture.h"
#include "common/prompts.h"
#include "core/base/funcoesuteis.h"
#include "pontofixture.h"
#include "registrocidadeteste.h"
#include "shell/janelas/cadastropadrao.h"
#include "timekeeping/cadastros/cadastrorep_falta_justificada.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/intervalodehoras.h"
#include "timekeeping/ponto/faltajustificada.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Justified absences: the daily share, the schedule's hours, the save with its hour-bank
// movements and history in one transaction, the option rules, the deletion with its movements.
class TstFaltaJustificada : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Shared by every test; rows written by one test stay for the next, which is why each test
    // looks only at its own employees.
    BancoProgramaTeste m_banco;
    PontoFixture f;
    // Schedule key returned by PrepararCadastrosPonto and given to every employee created here;
    // zero makes initTestCase stop before the other keys are set.
    int m_comercial = 0;
    // Justification set on every saved absence; its description, "Atestado", is what umDia later
    // finds as the movement's motivo.
    int m_atestado = 0;
    int m_padrao = 0, m_banco_horas = 0; // parameter sets without and with an hour bank
    // A Monday, so movimentos prints this day as "09 Seg" and every expected string below counts
    // days from it.
    const QDate m_seg{2026, 3, 9};

    using Valores = QList<QPair<QString, QVariant>>;

    // Saves a new absence of the employee from the register window; the prompts shown.
    QStringList gravarNova(TModuloFaltaJustificada &m, int func, const QDate &d1, const QDate &d2, const Valores &v,
                           QList<bool> respostas = {})
    {
        // respostas scripts the answers to questions in the order they are asked; padrao is set
        // for any question past that list.
        PromptRecorder prompts;
        prompts.respostas = respostas;
        prompts.padrao = true;
        // Runs inside the modal loop that Novo starts, so the record is filled and the window
        // closed before Novo returns.
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            // The justification is set first and v afterwards, so a test can override any field,
            // including clearing one with an empty QVariant.
            DataSet *t = m.DM()->Tab;
            t->setValue("codrepjustificativas", m_atestado);
            for (const auto &[c, valor] : v)
                t->setValue(c, valor);
            // F9 saves; if the window is still open the save was refused, and F10 closes it
            // without saving so that Novo returns and the refusal can be checked.
            QTest::keyClick(j, Qt::Key_F9);
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        // Opens the register for employee func over d1 to d2.
        m.Novo(nullptr, func, d1, d2);
        // All prompt texts in the order shown, so callers can look for either the success message
        // or a refusal.
        return prompts.textos();
    }
    // Saves the absence again through the list.
    QStringList gravarDeNovo(TModuloFaltaJustificada &m, int cod)
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        // The list is reloaded for the absence's own employee over a range that covers every date
        // used here, and locate puts the cursor on the absence so Alterar edits that one.
        m.CriarDM();
        m.Filtrar(m_banco.scalar(QStringLiteral("select codrepfuncionario from repfaltajustificada where "
                                                "codrepfaltajustificada = %1").arg(cod)).toInt(),
                  QDate(2000, 1, 1), QDate(2100, 1, 1));
        m.DM()->QLista->locate("codrepfaltajustificada", cod);
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            // Only F9: a successful save is expected to close the window by itself.
            QTest::keyClick(j, Qt::Key_F9);
        });
        m.Alterar(m.DM()->DSLista);
        return prompts.textos();
    }
    QString movimentos(int func)
    {
        // One item per movement in date order: day of month, stored weekday, operation and
        // balance, then " J" if justified and " L" if linked to an absence, e.g. "09 Seg -08:00 J
        // L"; with no rows string_agg yields null and the result is an empty string.
        return m_banco.scalar(QStringLiteral("select string_agg(to_char(data, 'DD') || ' ' || dia || ' ' || operacao || saldohora "
                                             "|| case when justificado then ' J' else '' end || case when "
                                             "codrepfaltajustificada is null then '' else ' L' end, ', ' order by data) "
                                             "from repbancodehoras where codrepfuncionario = %1").arg(func))
            .toString();
    }
    int contar(const QString &sql) { return m_banco.scalar(sql).toInt(); }
    // Switches the employee's parameter set, which decides whether an hour bank is kept.
    void comParametro(int func, int parametro)
    {
        m_banco.exec(QStringLiteral("update repfuncionario set codrepparametros = %1 where codrepfuncionario = %2")
                         .arg(parametro).arg(func));
    }

private slots:
    void initTestCase()
    {
        // A zero return leaves every key at zero; init checks the database before each test.
        m_comercial = PrepararCadastrosPonto(m_home, m_banco, f);
        if (!m_comercial)
            return;
        m_banco.exec("insert into repjustificativas (descricao) values ('Atestado')");
        // The insert returns no key, so the newest one is read back.
        m_atestado = m_banco.scalar("select max(codrepjustificativas) from repjustificativas").toInt();
        m_banco.exec("update repconfiguracao set naoabonardiatodomarcarcomotrabalhado = true");
        // The pre-existing set, used as the one without an hour bank ("PADRÃO" in
        // descontarSemBanco).
        m_padrao = contar("select min(codrepparametros) from repparametros");
        // A second set that uses the hour bank.
        m_banco.exec("insert into repparametros (descricao, bancohoras_utilizabancodehoras) values ('BANCO', true)");
        m_banco_horas = contar("select max(codrepparametros) from repparametros");
    }
    void init() { PRX_REQUIRE_DB(); }

    // The daily share: whole minutes, an exact half to the even neighbour.
    void cota_data()
    {
        // Worked rows: 480 min / 3 = 160 = 02:40; 60 / 7 = 8.57, rounded to 9; exact halves go to
        // the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2); 5999 / 2 = 2999.5, rounded to 3000 =
        // 50:00, so hours past 24 are kept; a malformed hour throws.
        QTest::addColumn<QString>("hora");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("cota");
        QTest::newRow("480/3") << "08:00" << 3 << "02:40";
        QTest::newRow("60/7 = 8,57") << "01:00" << 7 << "00:09";
        QTest::newRow("1/2 = 0,5 par abaixo") << "00:01" << 2 << "00:00";
        QTest::newRow("3/2 = 1,5 par acima") << "00:03" << 2 << "00:02";
        QTest::newRow("5/2 = 2,5 par abaixo") << "00:05" << 2 << "00:02";
        QTest::newRow("mais de um dia") << "99:59" << 2 << "50:00";
        QTest::newRow("não é hora") << "0a:00" << 2 << "";
    }
    void cota()
    {
        QFETCH(QString, hora);
        QFETCH(int, dias);
        QFETCH(QString, cota);
        // An empty expected share marks the row that must throw ErroConversao.
        if (cota.isEmpty())
            QVERIFY_THROWS_EXCEPTION(ErroConversao, CotaDiariaAbono(hora, dias));
        else
            QCOMPARE(CotaDiariaAbono(hora, dias), cota);
    }

    // Seven days of a Monday-to-Friday schedule of 08:00 foresee 40:00; a schedule in force from
    // Thursday on (04:00 a day, every day) counts from then on.
    void horasAbonar()
    {
        const int eva = f.funcionario("EVA", "11111111111", m_comercial);
        // Monday to Sunday with 08:00 Monday to Friday: 5 × 08:00 = 40:00.
        QCOMPARE(HorasAbonarPeriodo(m_banco.db(), 7, m_seg, eva), QString("40:00"));
        // Saturday and Sunday foresee nothing, and the result is an empty string rather than
        // "00:00"; likewise for zero days.
        QCOMPARE(HorasAbonarPeriodo(m_banco.db(), 2, m_seg.addDays(5), eva), QString());
        QCOMPARE(HorasAbonarPeriodo(m_banco.db(), 0, m_seg, eva), QString());
        const int meio = f.horario("MEIO", "08:00", "12:00", "23:59", true);
        // The join yields "domingochcan = '04:00', … sextachcan = '04:00', " and the appended tail
        // completes sabadochcan, so all seven columns get 04:00.
        m_banco.exec(QStringLiteral("update rephorario set %1 where codrephorario = %2")
                         .arg(QStringList{"domingochcan", "segundachcan", "tercachcan", "quartachcan", "quintachcan",
                                          "sextachcan", "sabadochcan"}.join(" = '04:00', ") + " = '04:00'")
                         .arg(meio));
        // In force from Thursday, m_seg plus three days, with no end date.
        m_banco.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, datainicio) "
                                    "values (%1, %2, '%3')").arg(eva).arg(meio).arg(m_seg.addDays(3).toString(Qt::ISODate)));
        // Mon-Wed 3 × 08:00, Thu-Sun 4 × 04:00.
        QCOMPARE(HorasAbonarPeriodo(m_banco.db(), 7, m_seg, eva), QString("40:00"));
        // Wednesday under the first schedule (08:00) plus Thursday under MEIO (04:00) = 12:00, so
        // the schedule is chosen day by day.
        QCOMPARE(HorasAbonarPeriodo(m_banco.db(), 2, m_seg.addDays(2), eva), QString("12:00"));
    }

    // A one-day absence writes one linked movement; saving it again warns and changes that
    // movement instead of adding one; each save leaves its history entry.
    void umDia()
    {
        // A new employee per test keeps the movement and history counts free of other tests' rows.
        const int ivo = f.funcionario("IVO", "22222222222", m_comercial);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        // One day excusing 08:00: the whole 08:00 is debited on that Monday.
        const QStringList p = gravarNova(m, ivo, m_seg, m_seg, {{"duracao", 1}, {"horaabonar", "08:00"}});
        QVERIFY2(p.contains("Operação realizada com sucesso!"), qPrintable(p.join(" / ")));
        QCOMPARE(movimentos(ivo), QString("09 Seg -08:00 J L"));
        const int cod = contar("select max(codrepfaltajustificada) from repfaltajustificada");
        // The first save leaves exactly one history entry for this absence's key.
        QCOMPARE(contar(QStringLiteral("select count(*) from historicoregistro where modulo = 'Falta Justificada' "
                                       "and codregistro = %1").arg(cod)), 1);
        // On the re-save the first prompt is the duplicate warning, and the save goes on as a
        // change.
        QCOMPARE(gravarDeNovo(m, cod).first(),
                 QString("Já existe um registro com as mesmas informações inseridas (Funcionário, Dia), o mesmo será Alterado"));
        // Still one movement after the re-save, so it was updated, not added.
        QCOMPARE(contar(QStringLiteral("select count(*) from repbancodehoras where codrepfuncionario = %1").arg(ivo)), 1);
        QCOMPARE(m_banco.scalar(QStringLiteral("select motivo from repbancodehoras where codrepfuncionario = %1").arg(ivo)).toString(),
                 QString("Atestado"));
    }

    // Several days: the daily share on every day, also on a day that already had a movement
    // (changed, with its own weekday); the debit days with the hour bank are not justified on a
    // re-save.
    void variosDias()
    {
        const int lia = f.funcionario("LIA", "33333333333", m_comercial);
        comParametro(lia, m_banco_horas);
        // A credit of +01:00 already on Tuesday, with weekday 'Xxx'; the expected string below
        // shows it rewritten to "10 Ter -02:40", weekday included.
        m_banco.exec(QStringLiteral("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao) "
                                    "values (%1, '%2', 'Xxx', '01:00', '+')").arg(lia).arg(m_seg.addDays(1).toString(Qt::ISODate)));
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        gravarNova(m, lia, m_seg, m_seg.addDays(2), {{"duracao", 3}, {"horaabonar", "08:00"}});
        // 08:00 over three days gives the daily share 480 / 3 = 02:40 on each day.
        QCOMPARE(movimentos(lia), QString("09 Seg -02:40 J L, 10 Ter -02:40 J L, 11 Qua -02:40 J L"));

        const int cod = contar("select max(codrepfaltajustificada) from repfaltajustificada");
        // Set straight in the table so the re-save runs with the debit flag on; under the
        // hour-bank set the days then lose their " J".
        m_banco.exec(QStringLiteral("update repfaltajustificada set descontarbancodehoras = true where codrepfaltajustificada = %1").arg(cod));
        gravarDeNovo(m, cod);
        QCOMPARE(movimentos(lia), QString("09 Seg -02:40 L, 10 Ter -02:40 L, 11 Qua -02:40 L"));
    }

    // The option rule: two options refused while the setting says one, accepted otherwise.
    void opcoes()
    {
        const int rui = f.funcionario("RUI", "44444444444", m_comercial);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        // Marks both options at once.
        const Valores duas{{"duracao", 1}, {"horaabonar", "08:00"}, {"abonardiatodo", true}, {"marcarcomotrabalhada", true}};
        // Refused while the setting is on, and nothing is stored.
        QVERIFY(gravarNova(m, rui, m_seg, m_seg, duas).contains("Impossível Gravar Marcando Mais De Uma Opção!"));
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(rui)), 0);
        // An empty duration with no last day is refused with its own message.
        QVERIFY(gravarNova(m, rui, m_seg, QDate(), {{"duracao", QVariant()}, {"horaabonar", "08:00"}})
                    .contains("Insira a Duração em dia"));
        QVERIFY(gravarNova(m, rui, m_seg, m_seg, {{"duracao", 1}}).contains("Informe o Campo Hora Abonar"));
        // With the setting off the same values save; it is switched back at once because later
        // tests share the configuration.
        m_banco.exec("update repconfiguracao set naoabonardiatodomarcarcomotrabalhado = false");
        gravarNova(m, rui, m_seg, m_seg, duas);
        m_banco.exec("update repconfiguracao set naoabonardiatodomarcarcomotrabalhado = true");
        // Only the save made with the setting off was stored.
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(rui)), 1);

        // The boxes' own rules in the window.
        PromptRecorder prompts;
        // A new, unsaved register, used only to exercise the check boxes.
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            auto *descontar = j->findChild<QCheckBox *>("chkdescontarbancodehoras");
            auto *abonar = j->findChild<QCheckBox *>("chkabonardiatodo");
            // Clicks near the left edge at half height of the box.
            QTest::mouseClick(abonar, Qt::LeftButton, {}, QPoint(5, abonar->height() / 2));
            QCOMPARE(m.DM()->Tab->value("horaabonar").toString(), QString("00:00"));
            QTest::mouseClick(descontar, Qt::LeftButton, {}, QPoint(5, descontar->height() / 2));
            QVERIFY(!descontar->isChecked());
            QCOMPARE(prompts.ultimo(), QString("Não é Possível realizar essa operação pois Abonar dia Todo está Ativo!"));
            // Closing without saving makes Novo report that the operation was not carried out.
            QTest::keyClick(j, Qt::Key_F10);
        });
        m.Novo(nullptr, rui, m_seg, m_seg);
        QCOMPARE(prompts.ultimo(), QString("Essa operação não será realizada, pois o cadastro não foi gravado"));
    }

    // An absence without its first day is refused with the register's message, not the
    // database's.
    void semPeriodoInicial()
    {
        // A new employee with its own document number, separate from variosDias's.
        const int lia = f.funcionario("LIA", "14141414141", m_comercial);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        const QStringList textos =
            gravarNova(m, lia, m_seg, m_seg, {{"duracao", 1}, {"horaabonar", "08:00"}, {"periodoinicial", QVariant()}});
        // The register's own message comes first, and no absence or movement is left behind.
        QCOMPARE(textos.value(0), QString("Período Inicial Não Informado"));
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(lia)), 0);
        QCOMPARE(movimentos(lia), QString());
    }

    // A failure while the movements are written leaves neither the absence, nor a movement,
    // nor a history entry.
    void falhaNoMeio()
    {
        const int zeca = f.funcionario("ZECA", "55555555555", m_comercial);
        // Raises on inserting a movement dated Tuesday, the second of the three days, after
        // Monday's movement has already been inserted.
        m_banco.exec("create function prx_falha() returns trigger language plpgsql as $$ begin "
                     "if new.data = date '2026-03-10' then raise exception 'falha de teste'; end if; return new; end $$");
        m_banco.exec("create trigger prx_falha before insert on repbancodehoras for each row execute function prx_falha()");
        // History count before the save, compared afterwards.
        const int historico = contar("select count(*) from historicoregistro");
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        gravarNova(m, zeca, m_seg, m_seg.addDays(2), {{"duracao", 3}, {"horaabonar", "08:00"}});
        // Dropped right after the save so later tests can insert movements.
        m_banco.exec("drop trigger prx_falha on repbancodehoras");
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(zeca)), 0);
        QCOMPARE(movimentos(zeca), QString());
        // Absence, Monday's movement and history entry are all gone, so everything was written in
        // one transaction.
        QCOMPARE(contar("select count(*) from historicoregistro"), historico);
    }

    // Deleting an absence with movements asks about them: "no" keeps them, "yes" deletes them;
    // the absence goes either way.
    void excluir_data()
    {
        // The answer given to the question about the linked movements.
        QTest::addColumn<bool>("apagarMovimentos");
        QTest::newRow("mantém") << false;
        QTest::newRow("apaga") << true;
    }
    void excluir()
    {
        QFETCH(bool, apagarMovimentos);
        // Each row needs its own employee because both rows run against the same database.
        const int func = f.funcionario(apagarMovimentos ? "BIA" : "CAU", apagarMovimentos ? "66666666666" : "77777777777",
                                       m_comercial);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        // Two days, so two linked movements.
        gravarNova(m, func, m_seg, m_seg.addDays(1), {{"duracao", 2}, {"horaabonar", "08:00"}});
        const int cod = contar("select max(codrepfaltajustificada) from repfaltajustificada");
        m.Filtrar(func, QDate(2000, 1, 1), QDate(2100, 1, 1));
        PromptRecorder prompts;
        // The first answer confirms the deletion; the second answers the movement question, which
        // is the second prompt shown.
        prompts.respostas = {true, apagarMovimentos};
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.textos().at(1), QString("Foi Encontrado um Registro no Banco de Horas Vinculado a essa Falta "
                                                  "Justificada, Deseja Excluir Também?"));
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfaltajustificada = %1").arg(cod)), 0);
        // Two movements kept on "no", none left on "yes".
        QCOMPARE(contar(QStringLiteral("select count(*) from repbancodehoras where codrepfuncionario = %1").arg(func)),
                 apagarMovimentos ? 0 : 2);
        // As asserted, the success message appears only when the movements are deleted too.
        QCOMPARE(prompts.textos().contains("Registro Apagado com Sucesso!"), apagarMovimentos);
    }

    // A deleted absence's key is not handed out again, so movements kept after its deletion
    // never come to name another absence; and deleting an absence deletes only its own
    // employee's movements, even where an older database already holds such a shared key.
    void excluirSoDoFuncionario()
    {
        // Two employees absent on the same day.
        const int carla = f.funcionario("CARLA", "12121212121", m_comercial);
        const int ana = f.funcionario("ANA", "13131313131", m_comercial);
        const QDate dia(2025, 11, 17);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        gravarNova(m, carla, dia, dia, {{"duracao", 1}, {"horaabonar", "02:00"}});
        const int daCarla = contar("select max(codrepfaltajustificada) from repfaltajustificada");
        m.Filtrar(carla, QDate(2000, 1, 1), QDate(2100, 1, 1));
        {
            PromptRecorder prompts;
            // Deletes Carla's absence and keeps her movement, which still carries " L".
            prompts.respostas = {true, false};
            m.Excluir(m.DM()->DSLista);
        }
        QCOMPARE(movimentos(carla), QString("17 Seg -02:00 J L"));

        gravarNova(m, ana, dia, dia, {{"duracao", 1}, {"horaabonar", "08:00"}});
        const int daAna = contar("select max(codrepfaltajustificada) from repfaltajustificada");
        // Ana's absence gets a greater key than the deleted one, so the deleted key is not reused.
        QVERIFY2(daAna > daCarla, qPrintable(QString("%1 %2").arg(daAna).arg(daCarla)));

        // Points Carla's kept movement at Ana's key to reproduce a key shared by two employees.
        m_banco.exec(QStringLiteral("update repbancodehoras set codrepfaltajustificada = %1 where codrepfuncionario = %2")
                         .arg(daAna)
                         .arg(carla));
        m.Filtrar(ana, QDate(2000, 1, 1), QDate(2100, 1, 1));
        PromptRecorder prompts;
        prompts.respostas = {true, true};
        // Yes to the deletion and yes to deleting the movements.
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.textos().contains("Registro Apagado com Sucesso!"), true);
        QCOMPARE(movimentos(ana), QString());
        // Carla's movement survives although it names Ana's absence, because deletion is limited
        // to the absence's own employee.
        QCOMPARE(movimentos(carla), QString("17 Seg -02:00 J L"));
    }

    // Many employees at once: one absence each with its linked debit movement, all or nothing.
    void multiplas()
    {
        const int a = f.funcionario("DUDA", "88888888888", m_comercial);
        const int b = f.funcionario("EDU", "99999999999", m_comercial);
        comParametro(a, m_banco_horas);
        comParametro(b, m_banco_horas);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        // One model applied to every employee passed to GravarMultiplas.
        TFaltaJustificada modelo;
        modelo.codrepjustificativas = m_atestado;
        modelo.duracao = 2;
        modelo.periodoinicial = m_seg;
        modelo.periodofinal = m_seg.addDays(1);
        // With the debit flag and debit day set to Tuesday, the full 16:00 lands as a single
        // movement on Tuesday instead of two daily shares.
        modelo.horaabonar = "16:00";
        modelo.descontarbancodehoras = true;
        modelo.diadescontarbh = m_seg.addDays(1);
        const int historico = contar("select count(*) from historicoregistro where modulo = 'Falta Justificada'");
        QVERIFY(m.GravarMultiplas({a, b}, modelo));
        QCOMPARE(movimentos(a), QString("10 Ter -16:00 J L"));
        QCOMPARE(movimentos(b), QString("10 Ter -16:00 J L"));
        // One history entry for each employee saved.
        QCOMPARE(contar("select count(*) from historicoregistro where modulo = 'Falta Justificada'"), historico + 2);
        // With 999999 as the second employee the call throws ErroPrx, and a still has only one
        // absence, so nothing written for a in that call is kept.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, m.GravarMultiplas({a, 999999}, modelo));
        QCOMPARE(contar(QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario = %1").arg(a)), 1);
    }

    // "Descontar do Banco de Horas" for a day whose parameter set in force keeps no hour bank:
    // the debit would have no bank to go to, so the save is refused naming the employee and the
    // day, and nothing is written. The register covers Monday to Wednesday; "Vários
    // Funcionários" saves a second employee with a bank beside him. The debit day ("Dia a
    // Descontar") is Tuesday, or Thursday, past the absence: then it is that day's set that
    // refuses, though every day of the absence keeps a bank.
    void descontarSemBanco_data()
    {
        QTest::addColumn<QString>("parametro"); // the employee's; "BANCO até <dia>": then PADRÃO
        QTest::addColumn<bool>("varios");
        QTest::addColumn<int>("debito");        // the debit day, days after Monday
        QTest::addColumn<QString>("recusado");  // the day named; empty: saved

        // Each case runs once through the register and once through the multiple-employee save.
        for (bool varios : {false, true}) {
            const char *via = varios ? "vários funcionários" : "cadastro";
            // With no parameter set the first day of the absence is already refused.
            QTest::addRow("%s, sem parâmetro", via) << "" << varios << 1 << "09/03/2026";
            QTest::addRow("%s, parâmetro sem banco", via) << "PADRÃO" << varios << 1 << "09/03/2026";
            // The bank ends on Tuesday, so Wednesday (11/03) is the first day refused.
            QTest::addRow("%s, banco até terça", via) << "BANCO até terça" << varios << 1 << "11/03/2026";
            QTest::addRow("%s, com banco", via) << "BANCO" << varios << 1 << "";
            // The bank lasts to Wednesday but the debit falls on Thursday (12/03), so that day's
            // set refuses.
            QTest::addRow("%s, banco até quarta, débito na quinta", via) << "BANCO até quarta" << varios << 3
                                                                        << "12/03/2026";
            QTest::addRow("%s, banco até quarta, débito na terça", via) << "BANCO até quarta" << varios << 1 << "";
        }
    }
    void descontarSemBanco()
    {
        QFETCH(QString, parametro);
        QFETCH(bool, varios);
        QFETCH(int, debito);
        QFETCH(QString, recusado);
        // Counts the data rows so each one creates employees with fresh document numbers.
        static int vez = 0;
        ++vez;
        const int nei = f.funcionario("NEI", QString::number(15151515100LL + vez), m_comercial);
        const int ota = f.funcionario("OTA", QString::number(16161616100LL + vez), m_comercial);
        comParametro(ota, m_banco_horas);
        if (parametro == "PADRÃO")
            comParametro(nei, m_padrao);
        else if (parametro == "BANCO")
            comParametro(nei, m_banco_horas);
        else if (!parametro.isEmpty()) {
            const int ultimo = parametro.endsWith("terça") ? 1 : 2; // the last day with a bank
            // Two periods in force for nei: the hour-bank set from 2021-01-01 up to the last day
            // with a bank, then PADRÃO from the next day with no end; the two-argument arg fills
            // %5 and %6 with those dates.
            m_banco.exec(QStringLiteral("insert into repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                                        "codrepparametros, datainicio, datafim) values (%1, %2, %3, '2021-01-01', '%5'), "
                                        "(%1, %2, %4, '%6', null)")
                             .arg(nei).arg(m_comercial).arg(m_banco_horas).arg(m_padrao)
                             .arg(m_seg.addDays(ultimo).toString(Qt::ISODate),
                                  m_seg.addDays(ultimo + 1).toString(Qt::ISODate)));
        }
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        QStringList textos;
        if (varios) {
            TFaltaJustificada modelo;
            modelo.codrepjustificativas = m_atestado;
            modelo.duracao = 3;
            modelo.periodoinicial = m_seg;
            modelo.periodofinal = m_seg.addDays(2);
            modelo.horaabonar = "08:00";
            modelo.descontarbancodehoras = true;
            modelo.diadescontarbh = m_seg.addDays(debito);
            PromptRecorder prompts;
            // OTA, who always has a bank, comes first; the call returns true only in the rows
            // expected to save.
            QCOMPARE(m.GravarMultiplas({ota, nei}, modelo), recusado.isEmpty());
            textos = prompts.textos();
        } else {
            // The register path saves nei alone.
            textos = gravarNova(m, nei, m_seg, m_seg.addDays(2),
                                {{"duracao", 3}, {"horaabonar", "08:00"}, {"descontarbancodehoras", true},
                                 {"diadescontarbh", m_seg.addDays(debito)}});
        }
        const QString recusa = QStringLiteral("Não é possível descontar do Banco de Horas: o parâmetro em vigor para "
                                              "NEI em %1 não utiliza Banco de Horas.").arg(recusado);
        // The refusal names NEI and the day refused, and appears only in the rows that refuse.
        QCOMPARE(textos.contains(recusa), !recusado.isEmpty());
        const QString gravadas = QStringLiteral("select count(*) from repfaltajustificada where codrepfuncionario in (%1, %2)")
                                     .arg(nei).arg(ota);
        const QString movimentadas = QStringLiteral("select count(*) from repbancodehoras where codrepfuncionario in (%1, %2)")
                                         .arg(nei).arg(ota);
        // On success the multiple save stores two absences with one debit movement each, and the
        // register one absence with three movements; on refusal nothing is stored for either
        // employee.
        QCOMPARE(contar(gravadas), recusado.isEmpty() ? (varios ? 2 : 1) : 0);
        QCOMPARE(contar(movimentadas), recusado.isEmpty() ? (varios ? 2 : 3) : 0);
    }

    // "Duração (Dias)" follows the two days: one day from the punch window's "Abonar", the days
    // of a period given, of a last day typed, or of both days when the duration is emptied; the
    // absence is saved without asking for it.
    void duracaoDosDias_data()
    {
        QTest::addColumn<int>("dias");      // the period the register opens on
        QTest::addColumn<QString>("final"); // typed into "Período Final"; empty: nothing typed
        QTest::addColumn<bool>("limpar");   // "Duração (Dias)" emptied
        QTest::addColumn<QString>("gravado"); // duration and last day stored
        QTest::newRow("one day (Abonar)") << 1 << "" << false << "1 09";
        QTest::newRow("a period") << 3 << "" << false << "3 11";
        // Typing 13/03 after opening on Monday gives Monday to Friday: duration 5, last day 13.
        QTest::newRow("last day typed") << 1 << "13032026" << false << "5 13";
        // Emptying the duration of a two-day period stores 2 again, recomputed from the two days.
        QTest::newRow("duration emptied") << 2 << "" << true << "2 10";
    }
    void duracaoDosDias()
    {
        QFETCH(int, dias);
        QFETCH(QString, final);
        QFETCH(bool, limpar);
        QFETCH(QString, gravado);
        // Counts the data rows so each creates its own employee with a distinct name and number.
        static int n = 0;
        ++n;
        const int func = f.funcionario(QStringLiteral("DURACAO %1").arg(n), QStringLiteral("4444444440%1").arg(n), m_comercial);
        TModuloFaltaJustificada m(JanelasFaltaJustificada(), m_banco.db());
        PromptRecorder prompts;
        prompts.padrao = true;
        QString mostrada;
        NaJanelaModal<TFCadastroREP_Falta_Justificada>([&](TFCadastroREP_Falta_Justificada *j) {
            QVERIFY(j);
            // The window is made active before typing so the key clicks reach the focused field.
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j));
            auto *duracao = qobject_cast<QLineEdit *>(j->Campos.value("duracao").Controle);
            // Read before any typing, so it holds the duration shown on opening.
            mostrada = duracao->text();
            // Focuses the field, selects all, erases or types, then tabs out to leave it.
            const auto digitar = [](QWidget *w, const QString &texto) {
                w->setFocus(Qt::TabFocusReason);
                QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                if (texto.isEmpty())
                    QTest::keyClick(w, Qt::Key_Backspace);
                else
                    QTest::keyClicks(w, texto);
                QTest::keyClick(w, Qt::Key_Tab);
            };
            if (limpar)
                digitar(duracao, QString());
            if (!final.isEmpty())
                digitar(j->Campos.value("periodofinal").Controle, final);
            DataSet *t = m.DM()->Tab;
            t->setValue("codrepjustificativas", m_atestado);
            t->setValue("horaabonar", "08:00");
            QTest::keyClick(j, Qt::Key_F9);
            if (j->isVisible())
                QTest::keyClick(j, Qt::Key_F10);
        });
        // The period opened is m_seg to m_seg + dias − 1, so dias = 1 is the single day given by
        // "Abonar".
        m.Novo(nullptr, func, m_seg, m_seg.addDays(dias - 1));
        // The duration shown on opening equals the number of days in that period.
        QCOMPARE(mostrada, QString::number(dias));
        QVERIFY2(prompts.textos().contains("Operação realizada com sucesso!"), qPrintable(prompts.textos().join(" / ")));
        // Read back as "duration DD", matching gravado.
        QCOMPARE(m_banco.scalar(QStringLiteral("select duracao || ' ' || to_char(periodofinal, 'DD') from repfaltajustificada "
                                               "where codrepfuncionario = %1").arg(func)).toString(),
                 gravado);
    }

    // The interval dialog's arithmetic: the later minus the earlier.
    void intervalo()
    {
        // Argument order does not matter: 17:30 − 08:00 = 09:30 either way.
        QCOMPARE(IntervaloEntreHoras("17:30", "08:00"), QString("09:30"));
        QCOMPARE(IntervaloEntreHoras("08:00", "17:30"), QString("09:30"));
        // An hour that cannot be converted throws ErroConversao.
        QVERIFY_THROWS_EXCEPTION(ErroConversao, IntervaloEntreHoras("25:70", "08:00"));
    }
};

QTEST_MAIN(TstFaltaJustificada)
#include "tst_faltajustificada.moc"
