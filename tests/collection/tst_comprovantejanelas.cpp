// The two receipt windows as their user drives them, offscreen on the program's schema: the
// sending window's counts (an employee without e-mail, one without punches), resending, the
// identification filter, a failed query; the settings window on an empty table, "Confirmar"
// and "Cancelar", the certificate summary of test-made PKCS#12 files, serial and PFX clearing
// each other, and the SMTP test with unsaved fields.
#include "bancoprogramateste.h"
#include "collection/comprovantes/janelas/cadastrorep_configuracao.h"
#include "collection/comprovantes/janelas/enviocomprovantecolaborador.h"
#include "collection/comprovantes/certificadopfx.h"
#include "collection/comprovantes/rep_configuracao.h"
#include "common/prompts.h"
#include "core/base/padroes.h"
#include "core/dados/consultasql.h"
#include "core/dados/datasource.h"
#include "core/ui/arquivos.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "simuladorsmtp.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace {

// Clears the widget through real key events (focus, Ctrl+A, Delete) before typing, so the new text
// replaces the old one and passes through the widget's own key handling instead of being set
// directly.
void Digitar(QWidget *w, const QString &texto)
{
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
}

// A PKCS#12 file of an e-CNPJ-like certificate, in the modern form or the old one (RC2-40 and
// 3DES, as older A1 files come).
QByteArray CriarPfx(const QString &senha, bool legado)
{
    // The old algorithms live in OpenSSL's legacy provider, as they do for the program.
    CarregarProvedoresOpenSSL();
    // The certificate is self-signed: its issuer name is its own subject name, and it is signed
    // with the same P-256 key it carries.
    EVP_PKEY *chave = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 4242);
    ASN1_TIME_set_string(X509_getm_notBefore(cert), "20240101000000Z");
    // Valid until 2030-01-02 03:04:00 UTC; certificado() turns this instant into local time to
    // build the expected "Validade" line.
    ASN1_TIME_set_string(X509_getm_notAfter(cert), "20300102030400Z");
    X509_NAME *nome = X509_get_subject_name(cert);
    // The CN holds the holder's name and the 14-digit CNPJ separated by a colon; certificado()
    // expects the summary to split them into the "Titular" and "CNPJ/CPF" lines.
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("PADARIA PAO QUENTE LTDA:12345678000195"), -1, -1, 0);
    X509_set_issuer_name(cert, nome);
    X509_set_pubkey(cert, chave);
    X509_sign(cert, chave, EVP_sha256());
    const QByteArray s = senha.toUtf8();
    // In the legacy form the key bag is encrypted with 3DES and the certificate bag with 40-bit
    // RC2. In the modern form, zeros for both algorithms and both iteration counts let OpenSSL
    // choose its defaults.
    PKCS12 *p12 = legado ? PKCS12_create(s.constData(), "A1", chave, cert, nullptr, NID_pbe_WithSHA1And3_Key_TripleDES_CBC,
                                         NID_pbe_WithSHA1And40BitRC2_CBC, 0, 0, 0)
                         : PKCS12_create(s.constData(), "A1", chave, cert, nullptr, 0, 0, 0, 0, 0);
    QByteArray r;
    // If PKCS12_create fails, for example because a legacy algorithm is unavailable, r stays
    // empty; the caller rejects that with QVERIFY2.
    if (p12) {
        unsigned char *buf = nullptr;
        // With buf null, i2d_PKCS12 allocates the DER buffer itself, so it must be released with
        // OPENSSL_free and not with delete.
        const int n = i2d_PKCS12(p12, &buf);
        r = QByteArray(reinterpret_cast<const char *>(buf), n);
        OPENSSL_free(buf);
        PKCS12_free(p12);
    }
    // The certificate and key are freed on both paths, whether or not the PKCS#12 was built.
    X509_free(cert);
    EVP_PKEY_free(chave);
    return r;
}

} // namespace

// Every test after registro depends on the shared state that initTestCase sets up once: the
// temporary home folder, the SMTP simulator and the four employees with their punches.
class TstComprovanteJanelas : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Tests that use the database begin with PRX_REQUIRE_DB, because initTestCase stops before
    // creating any data when the database is not active.
    BancoProgramaTeste m_banco;
    // initTestCase writes its port into repconfiguracao, so every e-mail the windows send lands
    // here and can be counted through Mensagens().
    std::unique_ptr<SimuladorSmtp> m_smtp;
    // The keys of the four employees and of the identification "LOJA CENTRO", filled in
    // initTestCase.
    int m_ana = 0, m_bia = 0, m_caio = 0, m_dani = 0, m_loja = 0;
    QString m_propostas; // the dates the window proposed

    // Every employee gets the same CPF and PIS; the returning clause hands back the generated key,
    // and next() moves onto that single row.
    int funcionario(const QString &nome, const QVariant &email, int identificacao)
    {
        QSqlQuery q = ExecutarConsulta(m_banco.db(),
                                       QStringLiteral("insert into repfuncionario (nome, cpf, pis, email, codrepidentificacao) "
                                                      "values (?, '123.456.789-09', '12345678901', ?, ?) "
                                                      "returning codrepfuncionario"),
                                       {nome, email, identificacao});
        q.next();
        return q.value(0).toInt();
    }

    // Every punch gets NSR 5 and the same PIS. The date and time are inserted as text literals, so
    // they must be in a form the database accepts ("yyyy-MM-dd", "HH:mm").
    void marcacao(int funcionario, const QString &data, const QString &hora)
    {
        m_banco.exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                                    "values (%1, 5, '%2', '%3', '12345678901')").arg(funcionario).arg(data, hora));
    }

    // The lookup dataset behind the sending window's grid; its "marcado" column is how a test
    // ticks an employee.
    DataSet *lista() { return REP_Funcionario().DMREP_Funcionario()->QListaLoockupREP_Funcionario; }

    // locate searches only the rows that pass the current filter. Because QVERIFY returns from
    // this helper alone, a failed locate is recorded, but the calling test keeps running.
    void marcar(const QString &nome)
    {
        DataSet *l = lista();
        QVERIFY(l->locate(QStringLiteral("nome"), nome));
        l->edit();
        l->setValue(QStringLiteral("marcado"), true);
        l->post();
    }

    // CriarDM has to run before the window is built, because the window takes a data source from
    // that data module. The proposed dates are read before Digitar overwrites them with March
    // 2025.
    std::unique_ptr<TFEnvioComprovanteColaborador> abrirEnvio()
    {
        REP_Funcionario().CriarDM();
        auto j = std::make_unique<TFEnvioComprovanteColaborador>(REP_Funcionario().DMREP_Funcionario()->DSListaLoockupREP_Funcionario);
        j->show();
        m_propostas = j->dtpInicial->textoControle() + QLatin1Char('-') + j->dtpFinal->textoControle();
        Digitar(j->dtpInicial, QStringLiteral("01/03/2025"));
        Digitar(j->dtpFinal, QStringLiteral("31/03/2025"));
        return j;
    }

    // The settings window through ChamaConf (modal), driven by acao once it is shown.
    void comConfiguracao(const std::function<void(TFCadastroRep_Configuracao *)> &acao)
    {
        bool rodou = false;
        QTimer::singleShot(0, [&] {
            auto *j = qobject_cast<TFCadastroRep_Configuracao *>(QApplication::activeModalWidget());
            QVERIFY(j);
            rodou = true;
            acao(j);
            // If acao left the dialog open, rejecting it ends the modal loop; without this,
            // ChamaConf would never return.
            if (j->isVisible())
                j->reject();
        });
        cFuncoesModuloRep_Configuracao::ChamaConf();
        // QVERIFY inside the lambda only leaves the lambda, so this flag is what shows that the
        // dialog opened and acao actually ran.
        QVERIFY(rodou);
    }

    // Gives an empty string when the column has no field or its field is not a QLineEdit, so a
    // comparison with QString() also passes for a missing field.
    QString texto(TFCadastroRep_Configuracao *j, const char *coluna)
    {
        auto *e = qobject_cast<QLineEdit *>(j->Campos.value(QString::fromLatin1(coluna)));
        return e ? e->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the program's home folder at the temporary directory for the rest of the run.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        m_smtp = std::make_unique<SimuladorSmtp>(SimuladorSmtp::Opcoes{SimuladorSmtp::Modo::Texto, {}, {}});
        QVERIFY(m_smtp->Iniciar());
        // If the database is not active, setup ends here and the database tests skip themselves.
        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', '1', true, false)"));
        if (!m_banco.ativo())
            return;
        RegistrarCadastros();
        // The emitter row takes whatever city and tax regime already exist, using min(), so that
        // their keys are filled with valid values.
        m_banco.exec(QStringLiteral("insert into emitente (razaosocial, cnpjcpf, codcidade, codregime) select 'PADARIA', "
                                    "'12345678000195', min(codcidade), (select min(codregime) from regimetributario) from cidade"));
        m_banco.exec(QStringLiteral("insert into repidentificacao (descricao) values ('LOJA CENTRO')"));
        m_loja = m_banco.scalar(QStringLiteral("select max(codrepidentificacao) from repidentificacao")).toInt();
        m_ana = funcionario(QStringLiteral("ANA LIMA"), QStringLiteral("ana@padaria.test"), m_loja);
        // A single-space e-mail stands for an employee without e-mail; contagens expects this
        // employee's punch to fail with "no e-mail registered".
        m_bia = funcionario(QStringLiteral("BIA COSTA"), QStringLiteral(" "), 0);
        // Has an e-mail and the identification, but no punch; it is ticked in contagens and adds
        // nothing to the counts.
        m_caio = funcionario(QStringLiteral("CAIO SOUZA"), QStringLiteral("caio@padaria.test"), m_loja);
        // Has no identification, so the "LOJA CENTRO" filter in filtroEValidacoes hides this
        // employee.
        m_dani = funcionario(QStringLiteral("DANI ROCHA"), QStringLiteral("dani@padaria.test"), 0);
        marcacao(m_ana, QStringLiteral("2025-03-03"), QStringLiteral("08:00"));
        marcacao(m_ana, QStringLiteral("2025-03-31"), QStringLiteral("17:00"));
        marcacao(m_ana, QStringLiteral("2025-04-01"), QStringLiteral("08:00")); // outside the period
        marcacao(m_bia, QStringLiteral("2025-03-03"), QStringLiteral("08:00"));
        marcacao(m_dani, QStringLiteral("2025-03-03"), QStringLiteral("08:00"));
        // Sends mail to the simulator without TLS. This update needs the existing repconfiguracao
        // row, which configuracaoTabelaVazia saves and puts back.
        m_banco.exec(QStringLiteral("update repconfiguracao set email_smtp_servidor = '127.0.0.1', email_smtp_porta = %1, "
                                    "email_smtp_usar_ssl_tls = false, email_smtp_usuario = 'rh@padaria.test'")
                         .arg(m_smtp->Porta()));
    }

    // The main window's entries light up once the routines are registered.
    void registro()
    {
        RegistrarComprovantes();
        // Only after RegistrarComprovantes do these action names resolve to routines; QVERIFY2
        // reports whichever name is missing.
        for (const QString &n : {Acoes::ChamaConf, Acoes::EnvioComprovanteColaborador})
            QVERIFY2(Acoes::Obter<Acoes::Rotina>(n), qPrintable(n));
        QVERIFY(Acoes::Obter<Acoes::ProcessarFilaPendentes>(Acoes::ProcessarFilaPendentesNome));
    }

    // The counts of a run over three employees (one without e-mail, one without punches), a
    // second run without resending, and one with it.
    void contagens()
    {
        PRX_REQUIRE_DB();
        auto j = abrirEnvio();
        QCOMPARE(j->windowTitle(), QStringLiteral("Envio de Comprovantes por Colaborador"));
        QCOMPARE(j->lbStatus->text(), QStringLiteral("Selecione os colaboradores e o período desejado."));
        const QDate hoje = QDate::currentDate();
        // The window proposes a period from the first day of the current month up to today.
        QCOMPARE(m_propostas, QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('-')
                                  + hoje.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(!j->ProgressBar->isVisible());
        // Worked count: m_ana has 2 punches in March (the April one is outside the period), the
        // next employee has 1 punch but no e-mail, and m_caio has none. That gives processed 3,
        // sent 2, failures 1, without e-mail 1.
        marcar(QStringLiteral("ANA LIMA"));
        marcar(QStringLiteral("BIA COSTA"));
        marcar(QStringLiteral("CAIO SOUZA"));
        // Measured as a difference, because the simulator keeps the messages of earlier tests.
        const int antes = int(m_smtp->Mensagens().size());
        {
            PromptRecorder prompts;
            // Answers "yes" to the confirmation; the summary that follows is captured as the
            // second prompt.
            prompts.respostas = {true};
            // F9 starts the same run as the Confirmar button.
            QTest::keyClick(j.get(), Qt::Key_F9);
            QCOMPARE(prompts.textos(),
                     (QStringList{QStringLiteral("Deseja realmente gerar e enviar os comprovantes de ponto dos 3 colaboradores "
                                                 "selecionados no período de 01/03/2025 a 31/03/2025?"),
                                  QStringLiteral("Processamento Concluído!\r\n\r\nColaboradores Selecionados: 3\r\nTotal de "
                                                 "Marcações Processadas: 3\r\nComprovantes Enviados com Sucesso: 2\r\nFalhas "
                                                 "no Envio: 1\r\nColaboradores sem E-mail Cadastrado: 1")}));
        }
        // One message per punch sent, so m_ana's two punches give two messages.
        QCOMPARE(int(m_smtp->Mensagens().size()), antes + 2);
        QCOMPARE(j->lbStatus->text(), QStringLiteral("Envio de comprovantes finalizado!"));
        QVERIFY(j->BtnConfirmar->isEnabled() && j->DGListaCampo->isEnabled() && !j->ProgressBar->isVisible());
        // A failed punch keeps the reason in its row, while enviado_email stays false.
        QCOMPARE(m_banco.scalar(QStringLiteral("select erro_envio_email from repafdregistro3 where codrepfuncionario = %1").arg(m_bia))
                     .toString(),
                 QStringLiteral("Colaborador não possui e-mail cadastrado."));

        // Again: what went out is not sent twice.
        {
            // m_ana's two punches are already marked sent and are skipped. The failed punch is
            // tried again, so the counts are processed 1, sent 0, failures 1.
            PromptRecorder prompts;
            prompts.respostas = {true};
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
            QVERIFY(prompts.ultimo().contains(QStringLiteral("Total de Marcações Processadas: 1\r\nComprovantes Enviados com "
                                                             "Sucesso: 0\r\nFalhas no Envio: 1")));
        }
        // With resending, each punch again, with a new protocol.
        j->chkReenviarJaEnviados->setChecked(true);
        // Stamps the sent rows with a known protocol, so the count below sees only protocols that
        // the resend wrote again.
        m_banco.exec(QStringLiteral("update repafdregistro3 set email_protocolo_envio = 'anterior' where enviado_email"));
        {
            PromptRecorder prompts;
            prompts.respostas = {true};
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
            QVERIFY(prompts.ultimo().contains(QStringLiteral("Total de Marcações Processadas: 3\r\nComprovantes Enviados com "
                                                             "Sucesso: 2")));
        }
        // Only m_ana's two March punches should carry a new "REP-" protocol; the April punch is
        // excluded by date.
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where email_protocolo_envio like 'REP-%' "
                                               "and codrepfuncionario = %1 and datamarcacao < '2025-04-01'").arg(m_ana)).toInt(), 2);
        // Closing the window matters here, because filtroEValidacoes checks that closing removes
        // the list's filter.
        j->close();
    }

    // Ticked employees hidden by the identification filter are not sent; "Não" sends nothing;
    // the period and the choice are checked first.
    void filtroEValidacoes()
    {
        PRX_REQUIRE_DB();
        auto j = abrirEnvio();
        PromptRecorder prompts;
        // With nothing ticked, the window stops before any confirmation, so no answer is queued.
        QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Selecione ao menos um colaborador na lista para efetuar o envio dos comprovantes."));
        marcar(QStringLiteral("DANI ROCHA"));
        // Filtering by "LOJA CENTRO" leaves m_ana and m_caio; m_dani stays ticked but hidden.
        j->DBLookupComboBox1->setKeyValue(m_loja);
        QCOMPARE(lista()->recordCount(), 2);
        marcar(QStringLiteral("ANA LIMA"));
        prompts.limpar();
        prompts.respostas = {false};
        QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        // The prompt counts 1 employee, so the hidden ticked employee is left out. Answering "no"
        // ends the run without sending.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Deseja realmente gerar e enviar os comprovantes de ponto dos 1 "
                                                              "colaboradores selecionados no período de 01/03/2025 a 31/03/2025?")});
        // A start date after the end date is refused with only this message, before any
        // confirmation is asked.
        Digitar(j->dtpInicial, QStringLiteral("01/04/2025"));
        prompts.limpar();
        QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Informe um período de datas válido!")});
        j->close();
        // Closing the window has to remove the identification filter from the shared lookup list.
        QVERIFY(!lista()->isFiltered());
        // The hidden employee's punch was neither sent nor marked with an error.
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where codrepfuncionario = %1 and "
                                               "(enviado_email or erro_envio_email is not null)").arg(m_dani)).toInt(), 0);
    }

    // A query that fails in the middle of a run leaves the window usable again.
    void consultaComFalha()
    {
        PRX_REQUIRE_DB();
        auto j = abrirEnvio();
        marcar(QStringLiteral("ANA LIMA"));
        // Renaming the table makes the run's query fail partway through.
        m_banco.exec(QStringLiteral("alter table repafdregistro3 rename to repafdregistro3_fora"));
        PromptRecorder prompts;
        prompts.respostas = {true};
        QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        // The table is restored before any check, so a failed assertion cannot leave a broken
        // schema for the later tests.
        m_banco.exec(QStringLiteral("alter table repafdregistro3_fora rename to repafdregistro3"));
        // Two prompts: the confirmation and the error, whose text names the missing table.
        QCOMPARE(prompts.textos().size(), 2);
        QVERIFY(prompts.ultimo().contains(QStringLiteral("repafdregistro3")));
        // After the failure, the button, the period group and the hidden progress bar are back in
        // their idle state.
        QVERIFY(j->BtnConfirmar->isEnabled() && j->GroupBoxPeriodo->isEnabled() && !j->ProgressBar->isVisible());
        j->close();
    }

    // An empty table: the window shows every default, "Cancelar" writes nothing and drops what
    // was typed, "Confirmar" inserts the one row (its password masked in the history).
    void configuracaoTabelaVazia()
    {
        PRX_REQUIRE_DB();
        // Keeps a copy of the configured row, which holds the simulator's port, so it can be put
        // back at the end.
        m_banco.exec(QStringLiteral("create table repconfiguracao_guardada as select * from repconfiguracao"));
        m_banco.exec(QStringLiteral("delete from repconfiguracao"));
        // Releasing the data module makes the next ChamaConf read the now-empty table.
        cFuncoesModuloRep_Configuracao::LiberarDM();
        PromptRecorder prompts;
        comConfiguracao([&](TFCadastroRep_Configuracao *j) {
            QCOMPARE(j->windowTitle(), QStringLiteral("REP Configuração"));
            QCOMPARE(j->PageControlConfig->count(), 3);
            QCOMPARE(j->PageControlConfig->currentIndex(), 0);
            // With no row in the table, the window opens ready to insert a new one.
            QCOMPARE(j->DSTabela->state(), DataSetState::Insert);
            QVERIFY(qobject_cast<QCheckBox *>(j->Campos.value(QStringLiteral("naoabonardiatodomarcarcomotrabalhado")))->isChecked());
            QVERIFY(!qobject_cast<QCheckBox *>(j->Campos.value(QStringLiteral("mesatualcomopadrao")))->isChecked());
            QVERIFY(qobject_cast<QCheckBox *>(j->Campos.value(QStringLiteral("email_smtp_usar_ssl_tls")))->isChecked());
            QCOMPARE(texto(j, "email_smtp_porta"), QStringLiteral("587"));
            QCOMPARE(texto(j, "email_intervalo_minutos"), QStringLiteral("5"));
            QCOMPARE(texto(j, "rep_inpi_numero"), QStringLiteral("BR512022000000-0"));
            QCOMPARE(texto(j, "email_assunto"), QStringLiteral("Comprovante de Registro de Ponto - Prontivex"));
            QCOMPARE(j->lbDadosPFX->text(), QStringLiteral("Nenhum certificado configurado"));
            Digitar(j->Campos.value(QStringLiteral("email_smtp_servidor")), QStringLiteral("smtp.cancelado.test"));
            // F10 cancels; the typed server must not reach the database or the next opening.
            QTest::keyClick(j, Qt::Key_F10);
        });
        QCOMPARE(prompts.ultimo(), QStringLiteral("Operação Cancelada Com Sucesso!"));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repconfiguracao")).toInt(), 0);
        // After cancelling, the module's dataset is no longer left in edit or insert mode.
        QVERIFY(!cFuncoesModuloRep_Configuracao::DMRep_Configuracao()->TabRep_Configuracao->isEditing());

        comConfiguracao([&](TFCadastroRep_Configuracao *j) {
            QCOMPARE(texto(j, "email_smtp_servidor"), QString());
            Digitar(j->Campos.value(QStringLiteral("email_smtp_servidor")), QStringLiteral("smtp.padaria.test"));
            Digitar(j->Campos.value(QStringLiteral("email_smtp_senha")), QStringLiteral("segredo-do-rh"));
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
            // Confirmar closes the dialog itself, so comConfiguracao has nothing left to reject.
            QVERIFY(!j->isVisible());
        });
        QCOMPARE(prompts.ultimo(), QStringLiteral("Operação realizada com sucesso!"));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repconfiguracao")).toInt(), 1);
        // The unedited fields keep their defaults in the saved row: port 587 and true for the
        // check box.
        QCOMPARE(m_banco.scalar(QStringLiteral("select email_smtp_servidor || '/' || email_smtp_senha || '/' || email_smtp_porta "
                                               "|| '/' || naoabonardiatodomarcarcomotrabalhado from repconfiguracao"))
                     .toString(),
                 QStringLiteral("smtp.padaria.test/segredo-do-rh/587/true"));
        const QString historico =
            m_banco.scalar(QStringLiteral("select string_agg(informacoes, '|') from historicoregistro where tabelabanco = 'repconfiguracao'"))
                .toString();
        QVERIFY(historico.contains(QStringLiteral("smtp.padaria.test")));
        // The change history records the server but masks the SMTP password.
        QVERIFY(!historico.contains(QStringLiteral("segredo-do-rh")));

        m_banco.exec(QStringLiteral("delete from repconfiguracao"));
        m_banco.exec(QStringLiteral("insert into repconfiguracao select * from repconfiguracao_guardada"));
        m_banco.exec(QStringLiteral("drop table repconfiguracao_guardada"));
        // Released again, so the next opening reloads the restored row instead of the inserted
        // one.
        cFuncoesModuloRep_Configuracao::LiberarDM();
    }

    // The summary of a PFX with the right and the wrong password (modern and old files); the
    // masked prompt; a second file reusing the stored password; serial and PFX clearing each
    // other.
    void certificado()
    {
        PRX_REQUIRE_DB();
        const QString moderno = m_dir.filePath(QStringLiteral("a1.pfx"));
        const QString legado = m_dir.filePath(QStringLiteral("a1-antigo.p12"));
        // Both files share the same password and certificate data, so they must produce the same
        // summary.
        for (const auto &[caminho, antigo] : {std::pair{moderno, false}, std::pair{legado, true}}) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray pfx = CriarPfx(QStringLiteral("senha-A1"), antigo);
            QVERIFY2(!pfx.isEmpty(), antigo ? "antigo" : "moderno");
            f.write(pfx);
        }
        PromptRecorder prompts;
        QString escolhido = moderno;
        // escolhido is captured by reference, so assigning it later changes which file the next
        // "select" picks.
        DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &) { return std::optional<QString>(escolhido); });
        QList<TCOperacaoCampo> perguntas;
        // Records the kind of each value prompt and always answers the right password;
        // perguntas.size() counts how many times the password was asked.
        DefinirRespondedorValorCampo([&](const QString &, const QString &, TCOperacaoCampo op) {
            perguntas << op;
            return std::optional<QString>(QStringLiteral("senha-A1"));
        });
        // The expected validity is the certificate's UTC end time in local time, so the comparison
        // holds in any time zone.
        const QString validade = QDateTime(QDate(2030, 1, 2), QTime(3, 4), Qt::UTC).toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        const QString resumo = QStringLiteral("Tipo: Certificado PFX A1\r\nTitular: PADARIA PAO QUENTE LTDA\r\nCNPJ/CPF: "
                                              "12345678000195\r\nValidade: ") + validade;
        comConfiguracao([&](TFCadastroRep_Configuracao *j) {
            QVERIFY(!j->sbcertificadonumerodeserie->isEnabled());
            j->PageControlConfig->setCurrentWidget(j->TabConfigCertificado);
            QTest::mouseClick(j->BtnSelecionaPFX, Qt::LeftButton);
            // Loading a PFX asked exactly once, and for a masked password field.
            QCOMPARE(perguntas, QList<TCOperacaoCampo>{tcSenha});
            QCOMPARE(prompts.ultimo(), QStringLiteral("Arquivo de Certificado Digital PFX carregado com sucesso!"));
            QCOMPARE(j->lbDadosPFX->text(), resumo);

            // The old form, with the password already stored: not asked again.
            escolhido = legado;
            // The legacy file opens with the stored password, without asking again, and shows the
            // same summary.
            QTest::mouseClick(j->BtnSelecionaPFX, Qt::LeftButton);
            QCOMPARE(perguntas.size(), 1);
            QCOMPARE(j->lbDadosPFX->text(), resumo);

            // With a wrong stored password the summary falls back to the "stored, password needed"
            // text. Since 408 expects a count of 2 after one more prompt, no prompt is asked here.
            Digitar(j->Campos.value(QStringLiteral("senhapfx")), QStringLiteral("errada"));
            QTest::mouseClick(j->BtnSelecionaPFX, Qt::LeftButton);
            QCOMPARE(j->lbDadosPFX->text(),
                     QStringLiteral("Certificado PFX gravado no banco.\r\n(Informe a senha para exibir os detalhes)"));

            DataSet *t = cFuncoesModuloRep_Configuracao::DMRep_Configuracao()->TabRep_Configuracao;
            // Choosing a serial clears the PFX bytes and its password and switches the type to
            // SERIAL.
            j->DefinirCertificadoSerial(QStringLiteral("ABC123"));
            QVERIFY(t->value(QStringLiteral("certificadopfx")).isNull());
            QVERIFY(t->value(QStringLiteral("senhapfx")).isNull());
            QCOMPARE(t->value(QStringLiteral("certificadotipo")).toString(), QStringLiteral("SERIAL"));
            QCOMPARE(j->lbDadosPFX->text(), QStringLiteral("Certificado Windows configurado (Serial: ABC123)"));
            // Gives the serial a password, so the PFX choice below can be shown to clear it.
            t->setValue(QStringLiteral("senhacertificado"), QStringLiteral("x"));

            escolhido = moderno;
            QTest::mouseClick(j->BtnSelecionaPFX, Qt::LeftButton);
            // The stored PFX password was cleared by the serial choice, so loading a file asks
            // once more.
            QCOMPARE(perguntas.size(), 2);
            QCOMPARE(t->value(QStringLiteral("certificadonumerodeserie")).toString(), QString());
            QCOMPARE(t->value(QStringLiteral("senhacertificado")).toString(), QString());
            QCOMPARE(t->value(QStringLiteral("certificadotipo")).toString(), QStringLiteral("PFX"));
            QCOMPARE(j->lbDadosPFX->text(), resumo);
            // Saves the row with the modern file, which the length check below relies on.
            QTest::mouseClick(j->BtnConfirmar, Qt::LeftButton);
        });
        // Resets both responders, so later tests get the normal dialogs again.
        DefinirRespondedorArquivo({});
        DefinirRespondedorValorCampo({});
        // The stored certificate has as many bytes as the modern file on disk.
        QCOMPARE(m_banco.scalar(QStringLiteral("select certificadotipo || '/' || length(certificadopfx) from repconfiguracao")).toString(),
                 QStringLiteral("PFX/%1").arg(QFileInfo(moderno).size()));
        const QString historico =
            m_banco.scalar(QStringLiteral("select string_agg(informacoes, '|') from historicoregistro where tabelabanco = 'repconfiguracao'"))
                .toString();
        QVERIFY(!historico.contains(QStringLiteral("senha-A1")));
        // Leaves the row without a certificate for the tests that follow.
        m_banco.exec(QStringLiteral("update repconfiguracao set certificadopfx = null, senhapfx = null"));
    }

    // The SMTP test uses the stored settings, but the test address as typed.
    void testeSmtp()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        comConfiguracao([&](TFCadastroRep_Configuracao *j) {
            j->PageControlConfig->setCurrentWidget(j->TabConfigEmail);
            // This server does not exist, yet the test mail still arrives, because the SMTP test
            // uses the stored server (the simulator) and only the typed recipient.
            Digitar(j->Campos.value(QStringLiteral("email_smtp_servidor")), QStringLiteral("nao.existe.invalid"));
            Digitar(j->Campos.value(QStringLiteral("email_smtp_destinatario_teste")), QStringLiteral("teste@padaria.test"));
            QTest::mouseClick(j->BtnTestarEmail, Qt::LeftButton);
            // Cancelling afterwards must leave the stored server unchanged, as checked below.
            QTest::keyClick(j, Qt::Key_F10);
        });
        QVERIFY(prompts.textos().contains(QStringLiteral("E-mail de teste enviado com sucesso para: teste@padaria.test")));
        QCOMPARE(m_smtp->Mensagens().last().destinatarios, QStringList{QStringLiteral("teste@padaria.test")});
        QCOMPARE(m_banco.scalar(QStringLiteral("select email_smtp_servidor from repconfiguracao")).toString(), QStringLiteral("127.0.0.1"));
    }
};

// QTEST_MAIN creates a QApplication, which the windows and the modal dialog need.
QTEST_MAIN(TstComprovanteJanelas)
#include "tst_comprovantejanelas.moc"
