// The cloud API client and its roads against the loopback cloud, on the program's schema:
// base address, status texts and paging; ping and token report; punch import (pages,
// repeated NSR, 429, unreadable date, receipts around the cut-off); adjustments both ways;
// collector check; AFD upload from a Control iD clock and the automatic run.
#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/importacaoafd.h"
#include "collection/nuvem/repnuvemapi.h"
#include "collection/selecionarep.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/padroes.h"
#include "core/dados/dataset.h"
#include "registrocidadeteste.h"
#include "shell/acoes/acoes.h"
#include "shell/atualizacao.h"
#include "simuladorcontrolid.h"
#include "simuladornuvem.h"
#include "simulators/limitepar.h"
#include "simuladorsmtp.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Drives the cloud client TREPNuvemAPI and the communication module against a local SimuladorNuvem
// over a real test database, adding clock and SMTP simulators where a flow needs them. init
// empties the clock tables, registers clock 1 with the good token stored padded with blanks, adds
// the employees the imports match against, and starts a fresh simulator whose address it writes
// into the clock rows; cleanup releases the module's data module and destroys that simulator. Pure
// helpers are checked row by row against exact text or bytes. Whole flows are judged by the rows
// they leave, the requests the simulators recorded, and the prompts a PromptRecorder captured and
// answered.
const QString kToken = QStringLiteral("TOKEN-A-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
// The simulator only ever registers kToken, so any call made with this one is answered 401.
const QString kTokenRuim = QStringLiteral("TOKEN-REVOGADO-456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The endpoints the default ping advertises; novaNuvem uses them unless a test passes its own
// ping.
const QStringList kTodos{"marcacoes", "afd", "ajustes", "funcionarios", "marcacoes-coletor", "ajustes-enviar"};

// One cloud punch as the punch route returns it, identified by CPF only, since PIS and
// registration stay empty unless a test overrides them. The device name is longer than its column:
// the import expectations show it stored cut to 20 characters.
QJsonObject batida(int nsr, const QString &momento, const QString &cpf, const QString &nome = QStringLiteral("ANA LIMA"))
{
    return {{"nsr", nsr}, {"ocorrido_em_local", momento}, {"cpf", cpf}, {"pis", ""}, {"matricula", ""},
            {"nome", nome}, {"equipamento_nome", "APP CELULAR PRONTIVEX 2000"}};
}

// A Portaria 671 AFD of the clock's own punches: (NSR, "hh:mm" of 15/03/2024, CPF).
QByteArray afd671(const QList<std::tuple<int, QString, QString>> &marcacoes)
{
    // A header line, then one line per punch: the NSR zero-padded to nine digits, a record type, a
    // timestamp built from the given hour, and the CPF, each line ended by CR LF; NSR 11, for
    // example, starts its line with "000000011".
    QByteArray a = "000000000" "1" "1" "12345678000199" "00000000000000" + QByteArray("EMPRESA").leftJustified(150, ' ')
                   + "00004003650000001" "2024-03-01" "2024-03-31" "2024-04-05T10:15:00-0300" "003" "1" "11222333000144"
                   + QByteArray("REP-P").leftJustified(30, ' ') + "ABCD\r\n";
    for (const auto &[nsr, hora, cpf] : marcacoes)
        a += QString::number(nsr).rightJustified(9, u'0').toLatin1() + "3" + "2024-03-15T" + hora.toLatin1() + ":00-0300"
             + cpf.toLatin1() + "ABCD\r\n";
    return a;
}

} // namespace

// The slots share one database and home folder; the simulator and the two employee codes are
// renewed by init for every test.
class TstNuvem : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;
    std::unique_ptr<SimuladorNuvem> m_nuvem;
    // Codes of the two active employees inserted by init, compared against the employee column of
    // stored punches.
    int m_ana = 0, m_bia = 0;

    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // Query rows as strings with their columns joined by "|", the form every expected list below
    // uses.
    QStringList linhas(const QString &sql) { return LinhasTeste(m_banco.db(), sql); }
    // Replaces the simulator (the old one is destroyed as the pointer is reassigned), registers
    // kToken with the given ping, and points each existing clock row at the new address; rows
    // inserted later pass url() themselves.
    void novaNuvem(const QJsonObject &ping = SimuladorNuvem::PingPadrao(7, kTodos, true))
    {
        m_nuvem = std::make_unique<SimuladorNuvem>();
        QVERIFY(m_nuvem->Iniciar());
        m_nuvem->AdicionarToken(kToken, ping);
        // The stored address carries "/api/rep/", which the client strips back to the base, as
        // urlBase shows.
        m_banco.exec(QStringLiteral("UPDATE rep SET url_api = '%1/api/rep/'").arg(m_nuvem->Endereco()));
    }
    // The simulator's base address, without the API path.
    QString url() const { return m_nuvem->Endereco(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Points the program's home at the temporary folder; paginaQueNaoTermina writes its
        // padroes.ini there.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        // Without a test database every test is skipped, here and again in init.
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        // One issuer row for the whole run; min() over the existing city and regime codes avoids
        // fixed ids.
        m_banco.exec("insert into emitente (razaosocial, logradouro, numero, bairro, cep, codcidade, codregime, cnpjcpf) "
                     "select 'PADARIA PÃO QUENTE LTDA', 'Rua das Flores', '120', 'Centro', '78000-000', min(codcidade), "
                     "(select min(codregime) from regimetributario), '12.345.678/0001-95' from cidade");
    }

    void init()
    {
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
        // Child rows are deleted before the rows they point to, so each test starts with no clock,
        // employee, punch or adjustment.
        m_banco.exec("DELETE FROM repmotivoponto; DELETE FROM repmotivo; DELETE FROM repafdregistro3; "
                     "DELETE FROM vinculorepfuncionario; DELETE FROM repfuncionario; DELETE FROM rep");
        // E-mailed receipts stay off everywhere except inside comprovantes, which turns them on
        // and back off.
        m_banco.exec("UPDATE repconfiguracao SET email_enviar_automatico = false");
        // The token is stored with blanks around it, so every call made from this row has to trim
        // it to be accepted.
        m_banco.exec(QStringLiteral("INSERT INTO rep (codrep, descricao, ativo, marca, portaria, token, numerofabricacao) "
                                    "VALUES (1, 'RELOGIO NUVEM', true, 'CONTROLID', '671', '  %1 ', 'SERIE-A')")
                         .arg(kToken));
        // RETURNING hands back the new code directly; the CPF is stored formatted, while the cloud
        // sends bare digits.
        m_ana = m_banco.scalar("INSERT INTO repfuncionario (nome, cpf, pis, email) VALUES ('ANA LIMA', '529.982.247-25', "
                               "'1234567890-1', 'ana@padaria.test') RETURNING codrepfuncionario")
                    .toInt();
        // A dismissed homonym with the same CPF: the active one must win.
        m_banco.exec("INSERT INTO repfuncionario (nome, cpf, pis, demitido) VALUES ('ANA LIMA', '52998224725', '999', true)");
        m_bia = m_banco.scalar("INSERT INTO repfuncionario (nome, cpf, pis, matricula) VALUES ('BIA COSTA', "
                               "'111.444.777-35', '', '77') RETURNING codrepfuncionario")
                    .toInt();
        novaNuvem();
    }

    void cleanup()
    {
        // Several tests install a data module with DefinirDM; releasing it keeps the next test
        // from reusing one tied to this test's state.
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        m_nuvem.reset();
    }

    void urlBase_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("base");
        // A blank address falls back to the configured default; the other rows show "/api/rep"
        // removed in any case and any number of times, trailing slashes dropped, and blanks and
        // line ends trimmed.
        QTest::newRow("vazia: o endereço padrão") << " \t" << Padrao("nuvem/url_api");
        QTest::newRow("com /api/rep/") << "https://nuvem.test/api/rep/" << "https://nuvem.test";
        QTest::newRow("em maiúsculas") << "https://nuvem.test/API/REP" << "https://nuvem.test";
        QTest::newRow("duas vezes") << "https://nuvem.test/api/rep/api/rep//" << "https://nuvem.test";
        QTest::newRow("caminho próprio") << " https://nuvem.test/x/ \r\n" << "https://nuvem.test/x";
    }
    void urlBase()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, base);
        QCOMPARE(TREPNuvemAPI::UrlBase(entrada), base);
    }

    void textoStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("texto");
        // For 401 the server's "message" is quoted and advice is appended.
        QTest::newRow("401 com message")
            << 401 << QByteArray("{\"message\":\"token expirado\"}")
            << "Falha de autenticação (HTTP 401): token expirado\r\nConfira o token de 48 caracteres. Repetir a chamada não "
               "resolve — e são só 10 falhas por minuto antes do IP ficar travado por 60 segundos.";
        // A blank "message", or a body that is not JSON (next row), falls back to the reason
        // phrase passed in, "Razão" here.
        QTest::newRow("400 message em branco") << 400 << QByteArray("{\"message\":\"  \"}") << "Pedido malformado (HTTP 400): Razão";
        QTest::newRow("413 corpo que não é JSON") << 413 << QByteArray("<html>") << "Lote acima do limite aceito (HTTP 413): Razão";
        // For 423 the detail is left out even when the body has one.
        QTest::newRow("423 sem detalhe") << 423 << QByteArray("{\"message\":\"x\"}")
                                         << "Servidor da Nuvem em manutenção (HTTP 423). Tente novamente mais tarde.";
        QTest::newRow("outro") << 418 << QByteArray("{\"message\":\"bule\"}") << "Erro retornado pela Nuvem (HTTP 418): bule";
    }
    void textoStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, texto);
        // The third argument is the reason phrase used when the body gives no message.
        QCOMPARE(TREPNuvemAPI::TextoStatus(status, corpo, "Razão"), texto);
    }

    // The next page only when the cursor grows and the page was full.
    void paginacao_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        // -1 in this column stands for "no next page".
        QTest::addColumn<qint64>("proximo"); // -1: no next page
        QTest::newRow("cheia") << QByteArray("{\"total\":2,\"limite\":2,\"proximo_cursor\":{\"apos_nsr\":9}}") << qint64(9);
        // With "limite" absent, the requested page size of 2 is used, so two of two still counts
        // as full.
        QTest::newRow("limite ausente: o pedido") << QByteArray("{\"total\":2,\"proximo_cursor\":{\"apos_nsr\":9}}") << qint64(9);
        QTest::newRow("total ausente") << QByteArray("{\"limite\":2,\"proximo_cursor\":{\"apos_nsr\":9}}") << qint64(-1);
        // The cursor 5 is not past the current position 5, so following it would loop.
        QTest::newRow("cursor que não cresce") << QByteArray("{\"total\":2,\"limite\":2,\"proximo_cursor\":{\"apos_nsr\":5}}")
                                               << qint64(-1);
        QTest::newRow("cursor nulo") << QByteArray("{\"total\":2,\"limite\":2,\"proximo_cursor\":null}") << qint64(-1);
        // One item on a page of two means the list has ended.
        QTest::newRow("página incompleta") << QByteArray("{\"total\":1,\"limite\":2,\"proximo_cursor\":{\"apos_nsr\":9}}")
                                           << qint64(-1);
    }
    void paginacao()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(qint64, proximo);
        qint64 p = -1;
        // Arguments: the reply, the cursor key, the current position 5, the requested page size 2,
        // and the output for the next position.
        const bool ha = TREPNuvemAPI::ProximaPagina(QJsonDocument::fromJson(resposta).object(), "apos_nsr", 5, 2, p);
        QCOMPARE(ha ? p : -1, proximo);
    }

    // The headers in order, the defaults of missing members, the report, and where the token
    // never goes.
    void ping()
    {
        // The advertised endpoints carry blanks and a capital, and the two removed members
        // exercise the defaults.
        QJsonObject p = SimuladorNuvem::PingPadrao(7, {" Marcacoes ", "afd"}, true);
        p.remove("limite_pagina_padrao");
        p.remove("afd_bytes_maximo");
        p.insert("servidor_em", "2026-12-14T10:00:00");
        novaNuvem(p);
        TREPNuvemPing r;
        QString erro;
        // Token and base both arrive untidy; the request must still go to /api/rep/ping with the
        // token trimmed.
        QVERIFY2(TREPNuvemAPI::Ping(" " + kToken + " ", url() + "/API/REP", r, erro), qPrintable(erro));
        // Defaults for the removed members: 200 items per page and 2 097 152 bytes (2 MiB) per
        // AFD.
        QCOMPARE(r.LimitePaginaPadrao, 200);
        QCOMPARE(r.AfdBytesMaximo, qint64(2097152));
        // Endpoint names match after trimming and ignoring case.
        QVERIFY(r.TemEndpoint("marcacoes"));
        QVERIFY(!r.TemEndpoint("ajustes"));
        const auto req = m_nuvem->Requisicoes().value(0);
        QCOMPARE(req.caminho, QStringLiteral("/api/rep/ping"));
        QStringList nomes;
        // Host is left out of the comparison; the rest must be exactly these three headers, in
        // this order.
        for (const auto &c : req.cabecalhos)
            if (c.first != "Host")
                nomes << QString::fromLatin1(c.first + ": " + c.second);
        QCOMPARE(nomes, QStringList({"X-Rep-Token: " + kToken, "Accept: application/json", "User-Agent: ProntivexREP-Desktop"}));

        QString relatorio;
        QVERIFY(TREPNuvemAPI::TestarToken(kToken, url(), relatorio));
        // The report quotes the endpoint list as received, blanks and capital included, and writes
        // the AFD limit with dots between thousands.
        QCOMPARE(relatorio, QStringLiteral("Conexão com a Nuvem API realizada com sucesso!\r\nEmpresa ID: 7 | Escopo: empresa\r\n"
                                           "Endpoints liberados:  Marcacoes ,afd\r\nLimite por página: 200 (máximo 1000) | "
                                           "Limite por minuto: 300\r\nEnvio de AFD: liberado | Leiaute aceito: 671 | Lote "
                                           "máximo: 2.097.152 bytes\r\nHora do servidor: 2026-12-14T10:00:00"));
        QVERIFY(!TREPNuvemAPI::TestarToken(kTokenRuim, url(), relatorio));
        QVERIFY(relatorio.startsWith("Falha de autenticação (HTTP 401): Token inválido ou revogado."));
        // The failure report must not echo the rejected token.
        QVERIFY(!relatorio.contains(kTokenRuim));

        m_nuvem->LimparRequisicoes();
        // A blank token fails before any request is made.
        QVERIFY(!TREPNuvemAPI::Ping("   ", url(), r, erro));
        QCOMPARE(erro, QStringLiteral("O Token de integração da Nuvem não foi informado!"));
        // Plain HTTP only to this computer; a redirect is never followed with the token.
        QVERIFY(!TREPNuvemAPI::Ping(kToken, "http://192.0.2.10:8090", r, erro));
        // Plain HTTP to an address other than this computer is refused before anything is sent.
        QVERIFY(erro.contains("só é enviado por https"));
        SimuladorNuvem outro;
        QVERIFY(outro.Iniciar());
        outro.AdicionarToken(kToken, SimuladorNuvem::PingPadrao(7, kTodos, true));
        SimuladorNuvem::Resposta desvio;
        desvio.status = 302;
        // The redirect points at a second simulator that would accept the same token.
        desvio.cabecalhos = {{"Location", outro.Endereco().toUtf8() + "/api/rep/ping"}};
        m_nuvem->Forcar("/api/rep/ping", desvio);
        QVERIFY(!TREPNuvemAPI::Ping(kToken, url(), r, erro));
        // The 302 is reported as an error instead of being followed: the second simulator got
        // nothing and this one only the ping.
        QCOMPARE(erro, QStringLiteral("Erro retornado pela Nuvem (HTTP 302): Found"));
        QCOMPARE(outro.Requisicoes().size(), 0);
        QCOMPARE(m_nuvem->Requisicoes().size(), 1);
        // HTTPS with a certificate nobody vouches for: no request goes out.
        SimuladorControlID::Opcoes o;
        // The clock simulator serves HTTPS with a certificate the client does not accept, so the
        // handshake fails before any HTTP request is recorded.
        o.https = true;
        SimuladorControlID tls(o);
        QVERIFY(tls.Iniciar());
        QVERIFY(!TREPNuvemAPI::Ping(kToken, tls.Endereco(), r, erro));
        QVERIFY2(erro.startsWith("Falha de conexão com o servidor da Nuvem: "), qPrintable(erro));
        QCOMPARE(tls.Requisicoes().size(), 0);
    }

    void corpoAjuste_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QByteArray>("corpo");
        // Rows check that the type is sent as given, that an inclusion carries date and hour, and
        // that a disregard names its punch by collector serial and origin NSR when a serial is
        // given, or by the cloud's NSR otherwise; accents and quotes in the reason come out
        // escaped.
        QTest::newRow("inclusão com maiúscula")
            << "Inclusao" << "" << QByteArray("{\"tipo\":\"Inclusao\",\"funcionario_id\":501,\"motivo\":\"Esquecimento de marca\\u00e7\\u00e3o \\\"x\\\"\",\"referencia_externa\":\"DESK-3\",\"data\":\"2026-12-01\",\"hora\":\"08:15\"}");
        QTest::newRow("desconsideração do coletor")
            << "desconsideracao" << " S-1 " << QByteArray("{\"tipo\":\"desconsideracao\",\"funcionario_id\":501,\"motivo\":\"Esquecimento de marca\\u00e7\\u00e3o \\\"x\\\"\",\"referencia_externa\":\"DESK-3\",\"coletor_serie\":\"S-1\",\"nsr_origem\":44}");
        QTest::newRow("desconsideração da nuvem")
            << "desconsideracao" << "" << QByteArray("{\"tipo\":\"desconsideracao\",\"funcionario_id\":501,\"motivo\":\"Esquecimento de marca\\u00e7\\u00e3o \\\"x\\\"\",\"referencia_externa\":\"DESK-3\",\"nsr\":44}");
    }
    void corpoAjuste()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, serie);
        QFETCH(QByteArray, corpo);
        // The same arguments serve every row; the body takes only what its type needs, in a fixed
        // key order compared byte for byte.
        QCOMPARE(TREPNuvemAPI::CorpoAjuste(tipo, 501, "2026-12-01", "08:15", "Esquecimento de marcação \"x\"", "DESK-3", 44,
                                           serie),
                 corpo);
    }

    // Created, resent (same reference: 200 and the same id), a 200 without "ajuste", 405.
    void enviarAjuste()
    {
        // Cloud employee 501 exists, so the adjustments below are accepted.
        m_nuvem->AdicionarFuncionario({{"id", 501}, {"nome", "ANA"}});
        int id = 0, status = 0;
        QString msg;
        // An unknown type is refused locally, and no request reaches the simulator.
        QVERIFY(!TREPNuvemAPI::EnviarAjusteNuvem(kToken, url(), "apagar", 501, "", "", "", "", 0, "", id, status, msg));
        QCOMPARE(msg, QStringLiteral("Tipo de ajuste \"apagar\" inválido. Use inclusao, desconsideracao ou observacao."));
        QCOMPARE(m_nuvem->Requisicoes().size(), 0);
        QVERIFY(TREPNuvemAPI::EnviarAjusteNuvem(kToken, url(), "inclusao", 501, "2026-12-01", "08:00", "m", "DESK-1", 0, "",
                                                id, status, msg));
        QCOMPARE(status, 201);
        // The simulator answers 201 and gives the first created adjustment id 9001.
        QCOMPARE(msg, QStringLiteral("Ajuste criado na Nuvem (id 9001), aguardando aprovação lá."));
        QCOMPARE(m_nuvem->Requisicoes().last().Cabecalho("Content-Type"), QByteArray("application/json"));
        // Resending the same external reference gets 200 with the existing id, and the message
        // says nothing was duplicated.
        QVERIFY(TREPNuvemAPI::EnviarAjusteNuvem(kToken, url(), "inclusao", 501, "2026-12-01", "08:00", "m", "DESK-1", 0, "",
                                                id, status, msg));
        QCOMPARE(msg, QStringLiteral("Ajuste já existia na Nuvem (id 9001) — reenvio sem duplicar."));
        SimuladorNuvem::Resposta vazio;
        vazio.corpo = "{}";
        // Queued replies are used once per matching request, keyed by method and path; this one is
        // a 200 whose body lacks "ajuste".
        m_nuvem->Enfileirar("POST /api/rep/ajustes", vazio);
        QVERIFY(TREPNuvemAPI::EnviarAjusteNuvem(kToken, url(), "inclusao", 501, "2026-12-01", "08:00", "m", "DESK-2", 0, "",
                                                id, status, msg));
        // Success without an id in the reply leaves the id output at 0.
        QCOMPARE(id, 0);
        SimuladorNuvem::Resposta naoPublicado;
        naoPublicado.status = 405;
        m_nuvem->Enfileirar("POST /api/rep/ajustes", naoPublicado);
        // A 405 is a failure with its own message.
        QVERIFY(!TREPNuvemAPI::EnviarAjusteNuvem(kToken, url(), "inclusao", 501, "2026-12-01", "08:00", "m", "DESK-2", 0, "",
                                                 id, status, msg));
        QVERIFY(msg.startsWith("O Prontivex Online desta empresa ainda não aceita o envio de ajustes (HTTP 405)."));
    }

    // Empty, exactly the limit, one byte over (no request), the default limit, 202.
    void enviarAFD()
    {
        // Writes a file of the given size in the home folder and returns its path.
        auto arquivo = [&](const QString &nome, qint64 tamanho) {
            QFile f(m_home.filePath(nome));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(QByteArray(tamanho, '1'));
            return f.fileName();
        };
        // Collector "S 1" approved with last NSR 0; the blank inside the serial must survive
        // trimming.
        m_nuvem->DefinirColetor("S 1", 0, true);
        int status = -1;
        QString msg;
        // These checks run before any request: an empty file, a file over the given limit, and,
        // with limit 0, one over the 2 MiB default.
        QVERIFY(!TREPNuvemAPI::EnviarAFD(kToken, url(), "S 1", arquivo("vazio.txt", 0), 100, status, msg));
        QCOMPARE(msg, QStringLiteral("O arquivo AFD está vazio — nada a enviar."));
        QVERIFY(!TREPNuvemAPI::EnviarAFD(kToken, url(), "S 1", arquivo("grande.txt", 101), 100, status, msg));
        QVERIFY(msg.startsWith("O arquivo AFD tem 101 bytes e o limite aceito pela Nuvem é 100 bytes."));
        QVERIFY(!TREPNuvemAPI::EnviarAFD(kToken, url(), "S 1", arquivo("enorme.txt", 2097153), 0, status, msg));
        QVERIFY(msg.startsWith("O arquivo AFD tem 2.097.153 bytes e o limite aceito pela Nuvem é 2.097.152 bytes."));
        QCOMPARE(m_nuvem->Requisicoes().size(), 0);
        // A file of exactly the limit is accepted, and the blank-padded serial is trimmed.
        QVERIFY2(TREPNuvemAPI::EnviarAFD(kToken, url(), " S 1 ", arquivo("limite.txt", 100), 100, status, msg), qPrintable(msg));
        QCOMPARE(status, 200);
        QCOMPARE(msg, QStringLiteral("AFD de 100 bytes enviado e ingerido pela Nuvem."));
        const auto req = m_nuvem->Requisicoes().value(0);
        // The serial goes both into the query string and into the X-Rep-Serie header.
        QCOMPARE(req.Consulta("serie"), QStringLiteral("S 1"));
        QStringList nomes;
        for (const auto &c : req.cabecalhos)
            nomes << QString::fromLatin1(c.first);
        nomes.removeAll("Host");
        // Host and Content-Length come from the transport, so only the client's own headers are
        // compared, in order.
        nomes.removeAll("Content-Length");
        QCOMPARE(nomes, QStringList({"X-Rep-Token", "Accept", "User-Agent", "Content-Type", "X-Rep-Serie"}));
        QCOMPARE(req.Cabecalho("Content-Type"), QByteArray("text/plain"));
        // The simulator received the file's bytes unchanged.
        QCOMPARE(m_nuvem->AFDsRecebidos("S 1").value(0), QByteArray(100, '1'));
        // An unapproved collector: the upload still succeeds, answered 202, and the message names
        // the serial to approve.
        m_nuvem->DefinirColetor("S 1", 0, false);
        QVERIFY(TREPNuvemAPI::EnviarAFD(kToken, url(), "S 1", arquivo("limite.txt", 100), 100, status, msg));
        QCOMPARE(status, 202);
        QVERIFY(msg.contains("aprovar a série S 1 na tela do Prontivex Online."));
    }

    // Two pages; a repeated NSR raises the cursor; an unreadable date and a non-object item are
    // listed and passed; the employee's PIS, else the CPF's digits; a second run adds nothing.
    void importarMarcacoes()
    {
        // A page size of 2 makes the six punches arrive in three pages.
        QJsonObject p = SimuladorNuvem::PingPadrao(7, kTodos, true);
        p.insert("limite_pagina_padrao", 2);
        novaNuvem(p);
        // A row already stored with cloud number 3 at the same date and hour as punch 3, so that
        // punch is not stored again.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr_nuvem, datamarcacao, horamarcacao, tipomobile) VALUES "
                     "(1, 3, '2026-12-01', '13:00', 'API')");
        // The moment may carry an offset or none (next rows); an impossible calendar date and a
        // date without time are listed and skipped.
        m_nuvem->AdicionarMarcacao(batida(1, "2026-12-01T08:00:00-03:00", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(2, "2026-12-01T12:00", "000.000.001-91", "NINGUEM"));
        m_nuvem->AdicionarMarcacao(batida(3, "2026-12-01T13:00", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(4, "2024-02-30T08:15", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(5, "2024-05-06", "52998224725"));
        QJsonObject semCpf = batida(6, "2026-12-02T08:00", "");
        // With no CPF, the trimmed registration " 77 " finds the second employee.
        semCpf.insert("matricula", " 77 ");
        m_nuvem->AdicionarMarcacao(semCpf);
        PromptRecorder prompts;
        // The recorder answers yes to every question.
        prompts.padrao = true;
        // Stored: 1, 2 and 6; 3 was already there; 4 and 5 are unreadable; hence "Marcações
        // Importadas: 3".
        QVERIFY(TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        QCOMPARE(prompts.textos().value(0), QStringLiteral("Deseja sincronizar as marcações da Nuvem API para 1 relógio(s) configurado(s)?"));
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Sincronização Nuvem API Concluída!\r\nRelógios Processados: 1 de 1\r\nMarcações Importadas: 3"
                                "\r\n\r\nOcorrências:\r\n"
                                "REP RELOGIO NUVEM: marcação NSR 4 com data e hora \"2024-02-30T08:15\" ilegíveis — não gravada.\r\n"
                                "REP RELOGIO NUVEM: marcação NSR 5 com data e hora \"2024-05-06\" ilegíveis — não gravada."));
        // The PIS column gets the punch's CPF digits zero-padded to 12, not the registered PIS; an
        // unknown person is stored with no employee (0 here) but with those digits.
        QCOMPARE(linhas(QStringLiteral("SELECT nsr_nuvem, datamarcacao, horamarcacao, COALESCE(codrepfuncionario, 0), pis, "
                                       "tipo, tipomobile, imeidispositivo FROM repafdregistro3 WHERE tipomobile = 'API' AND "
                                       "nsr IS NULL AND nsr_nuvem <> 3 ORDER BY nsr_nuvem")),
                 QStringList({QStringLiteral("1|2026-12-01|08:00|%1|052998224725|B|API|APP CELULAR PRONTIVE").arg(m_ana),
                              QStringLiteral("2|2026-12-01|12:00|0|000000000191|B|API|APP CELULAR PRONTIVE"),
                              QStringLiteral("6|2026-12-02|08:00|%1|-|B|API|APP CELULAR PRONTIVE").arg(m_bia)}));
        // The cursor moves to 6, past the unreadable 4 and 5, so they are not asked for again.
        QCOMPARE(scalar("SELECT ultimonsr_nuvem FROM rep WHERE codrep = 1").toInt(), 6);
        QCOMPARE(m_nuvem->Caminhos().count("GET /api/rep/marcacoes"), 3);
        // Pages asked after 0, 2 and 4: the third and last request starts after NSR 4, with limit
        // 2.
        QCOMPARE(m_nuvem->Requisicoes().last().Consulta("apos_nsr"), QStringLiteral("4"));
        QCOMPARE(m_nuvem->Requisicoes().last().Consulta("limit"), QStringLiteral("2"));

        m_nuvem->LimparRequisicoes();
        prompts.limpar();
        QVERIFY(TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        QVERIFY(prompts.ultimo().contains("Marcações Importadas: 0"));
        // The second run starts after NSR 6 and imports nothing.
        QCOMPARE(m_nuvem->Requisicoes().last().Consulta("apos_nsr"), QStringLiteral("6"));
    }

    // A page that keeps trickling in is given up at the request's time ceiling (set to one
    // second here) or below the least speed (over a window shortened to 0,3 s): the clock is
    // named and said to have ended with an error, the first page stays stored and counted, and
    // the next run asks from where this one stopped.
    void paginaQueNaoTermina_data()
    {
        // Two ways a page can be given up: the request's total time ceiling, or a speed below the
        // minimum over a shortened window.
        QTest::addColumn<bool>("lenta");
        QTest::addColumn<QString>("falha");
        QTest::newRow("tempo máximo") << false
                                      << "a Nuvem não terminou a resposta em 1 segundo(s) e o pedido foi abandonado.";
        QTest::newRow("velocidade mínima") << true
                                           << "a Nuvem enviou a resposta devagar demais (Transferência lenta demais: menos "
                                              "de 307 bytes em 0,3 s) e o pedido foi abandonado.";
    }
    void paginaQueNaoTermina()
    {
        QFETCH(bool, lenta);
        QFETCH(QString, falha);
        if (lenta) {
            // A 300 ms window for the minimum-speed check.
            TREPNuvemAPI::JanelaVelocidadeMs = 300;
        } else {
            // A padroes.ini in the home folder sets a one-second ceiling per request;
            // RecarregarPadroes below reads it.
            QFile f(m_home.filePath("padroes.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[nuvem]\ntempo_maximo_pedido=1\n");
        }
        RecarregarPadroes();
        // The guard resets the window, removes the file and reloads the settings however the test
        // ends.
        const auto restaurar = qScopeGuard([&] {
            TREPNuvemAPI::JanelaVelocidadeMs = 0;
            QFile::remove(m_home.filePath("padroes.ini"));
            RecarregarPadroes();
        });
        QJsonObject p = SimuladorNuvem::PingPadrao(7, kTodos, true);
        p.insert("limite_pagina_padrao", 2);
        novaNuvem(p);
        // Punches 1 to 4 at 06:00 to 09:00 (n + 5 hours); page size 2 splits them into two pages.
        for (int n = 1; n <= 4; ++n)
            m_nuvem->AdicionarMarcacao(batida(n, QStringLiteral("2026-12-01T0%1:00").arg(n + 5), "52998224725"));
        SimuladorNuvem::Resposta normal, gotejando;
        normal.normal = gotejando.normal = true;
        // The first page is served whole; the second is sent in pieces 100 ms apart and never
        // finishes.
        gotejando.gotejarMs = 100;
        m_nuvem->Enfileirar("/api/rep/marcacoes", normal);
        m_nuvem->Enfileirar("/api/rep/marcacoes", gotejando);
        PromptRecorder prompts;
        prompts.padrao = true;
        // the page never ends on its own: only the client's own limits give it up
        QVERIFY(!TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        // The simulator's own safety cap must not be what ended the page; the client has to give
        // up first.
        QVERIFY2(!m_nuvem->LimiteSegurancaAtingido(), kClienteEsperouPar);
        // The clock counts as failed, yet the first page's two punches are stored and counted, and
        // the message says from which NSR the next run resumes.
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Sincronização Nuvem API Concluída!\r\nRelógios Processados: 0 de 1\r\nRelógios com Erro: 1"
                                "\r\nMarcações Importadas: 2\r\n\r\nOcorrências:\r\nREP RELOGIO NUVEM: Erro de comunicação "
                                "HTTP: ")
                     + falha + QStringLiteral(" A próxima importação continua depois da NSR 2."));
        QCOMPARE(linhas("SELECT nsr_nuvem, horamarcacao FROM repafdregistro3 ORDER BY nsr_nuvem"),
                 QStringList({"1|06:00", "2|07:00"}));
        // The saved cursor is the last NSR actually stored.
        QCOMPARE(scalar("SELECT ultimonsr_nuvem FROM rep WHERE codrep = 1").toInt(), 2);

        m_nuvem->LimparRequisicoes();
        QVERIFY(TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        QVERIFY(prompts.ultimo().contains("Marcações Importadas: 2"));
        const auto reqs = m_nuvem->Requisicoes();
        // The second request of this run is the first punch page, and it asks after NSR 2.
        QCOMPARE(reqs.value(1).caminho, QStringLiteral("/api/rep/marcacoes"));
        QCOMPARE(reqs.value(1).Consulta("apos_nsr"), QStringLiteral("2"));
        // Two stored by the failed run and two now: nothing twice.
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 4);
    }

    // A database from before the cloud's numbers had their own column: the old import passed
    // over cloud punches 20 to 24 because the clock's own punches 20 to 24 held those numbers, and
    // its cursor went on to 28. The upgrade sets the cursor back so the next import stores those
    // five and nothing twice; a clock that lost nothing keeps its cursor.
    void cursorVoltaAsDescartadas()
    {
        // Index of the last migration before the one whose name starts with "0025_"; the database
        // is brought only that far.
        int antes = -1;
        const QList<TScriptBanco> lista = TotasAtualizacoes();
        for (int i = 0; i < lista.size(); ++i)
            if (lista.at(i).Nome.startsWith("0025_"))
                antes = i - 1;
        // The script was found and is not the first one.
        QVERIFY(antes > 0);
        TestDatabase tdb;
        QVERIFY(tdb.ok());
        {
            TDMAtualizacao dm;
            // The scope ends the data module's life before the test uses the database directly.
            QVERIFY(dm.AtualizarBanco(tdb.db(), antes));
        }
        // Clock 1's cursor is at 28 although cloud punches 20 to 24 were never stored; clock 2
        // lost nothing.
        tdb.exec("INSERT INTO rep (codrep, descricao, ativo, ultimonsr_nuvem) VALUES (1, 'R', true, 28), (2, 'S', true, 10)");
        // Minutes after 08:00: n = 25 gives "08:25", n = 61 would give "09:01".
        auto momento = [](int n) { return QStringLiteral("2026-12-01T%1:%2").arg(8 + n / 60, 2, 10, QChar('0')).arg(n % 60, 2, 10, QChar('0')); };
        for (int n = 1; n <= 28; ++n) {
            m_nuvem->AdicionarMarcacao(batida(n, momento(n), "", "NINGUEM"));
            // Cloud punches stored the old way, number in nsr and marked 'API'; numbers 20 to 24
            // instead hold the clock's own punches of another day.
            if (n < 20 || n > 24)
                tdb.exec(QStringLiteral("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, tipomobile) "
                                        "VALUES (1, %1, '2026-12-01', '%2', 'API')").arg(n).arg(momento(n).mid(11, 5)));
            else
                tdb.exec(QStringLiteral("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao) "
                                        "VALUES (1, %1, '2026-11-30', '17:00')").arg(n));
        }
        // Clock 2 has cloud punches 1 to 10 and one clock punch at 50, above its cursor, which
        // must not move it.
        tdb.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, tipomobile) "
                 "SELECT 2, n, '2026-12-01', '10:00', 'API' FROM generate_series(1, 10) n");
        tdb.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao) VALUES (2, 50, '2026-12-01', '11:00')");
        {
            TDMAtualizacao dm;
            // The full upgrade runs every remaining script.
            QVERIFY(dm.AtualizarBanco(tdb.db()));
        }
        // Clock 1's cursor falls back to 19, one before the first number it passed over; clock 2
        // keeps 10.
        QCOMPARE(tdb.scalar("SELECT string_agg(codrep || ':' || ultimonsr_nuvem, ',' ORDER BY codrep) FROM rep").toString(),
                 QString("1:19,2:10"));

        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        // From 19 the sync stores exactly 20 to 24, with no conflict, ending at 28.
        QVERIFY2(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 19, qtd, final, erro, 0, &ocorrencias, tdb.db()),
                 qPrintable(erro));
        QCOMPARE(qtd, 5);
        QVERIFY2(ocorrencias.isEmpty(), qPrintable(ocorrencias.join(" / ")));
        QCOMPARE(final, 28);
        // 28 rows carry a cloud number and all 28 differ: the 23 stored before the upgrade have
        // their cloud number too, and the five new ones repeat none.
        QCOMPARE(tdb.scalar("SELECT count(*) || '/' || count(DISTINCT nsr_nuvem) FROM repafdregistro3 "
                            "WHERE codrep = 1 AND nsr_nuvem IS NOT NULL").toString(),
                 QString("28/28"));
        // Reading from 0 again stores nothing new.
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, tdb.db()));
        QCOMPARE(qtd, 0);
    }

    // A clock collected both from itself (its NSRs) and through the cloud (the cloud's own
    // numbers, which run over the clock's): in either order every punch is stored once, each
    // under its own numbering, and neither import takes the other's for one of its own.
    void numeracoesRelogioENuvem_data()
    {
        // Both orders of the two imports must produce the same rows.
        QTest::addColumn<bool>("nuvemPrimeiro");
        QTest::newRow("relógio primeiro") << false;
        QTest::newRow("Nuvem primeiro") << true;
    }
    void numeracoesRelogioENuvem()
    {
        QFETCH(bool, nuvemPrimeiro);
        const QString arq = m_home.filePath("relogio.txt");
        {
            QFile f(arq);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The clock's own file: NSRs 11 to 14, two employees, CPFs written with 12 digits.
            f.write(afd671({{11, "08:00", "052998224725"}, {12, "08:01", "011144477735"},
                            {13, "12:00", "052998224725"}, {14, "12:01", "011144477735"}}));
        }
        // Cloud numbers 12 and 13 coincide with clock NSRs; 71 does not. Hours come from n % 10:
        // 12:30, 13:30 and 11:30.
        for (int n : {12, 13, 71})
            m_nuvem->AdicionarMarcacao(batida(n, QStringLiteral("2024-03-15T1%1:30").arg(n % 10), "52998224725"));
        TResultadoImportacaoAFD afd;
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        // The cloud import is wrapped in a lambda so it can run before or after the AFD import.
        auto nuvem = [&] {
            QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        };
        if (nuvemPrimeiro)
            nuvem();
        afd = TImportadorAFD(m_banco.db()).Importar(1, arq, QStringLiteral("671"));
        if (!nuvemPrimeiro)
            nuvem();
        // The AFD import stores four lines and finds nothing existing or conflicting, whichever
        // ran first.
        QCOMPARE(afd.Registros[3], 4);
        QCOMPARE(afd.MarcacoesExistentes, 0);
        QVERIFY(afd.Conflitos.isEmpty());
        QCOMPARE(qtd, 3);
        // Three cloud punches, the cursor ending at 71.
        QCOMPARE(final, 71);
        QVERIFY2(ocorrencias.isEmpty(), qPrintable(ocorrencias.join(" / ")));
        // NULLs sort last in ascending order, so the clock's rows come first; each punch is stored
        // once, under its own numbering column.
        QCOMPARE(linhas(QStringLiteral("SELECT COALESCE(nsr, 0), COALESCE(nsr_nuvem, 0), horamarcacao, codrepfuncionario "
                                       "FROM repafdregistro3 ORDER BY nsr, nsr_nuvem")),
                 QStringList({QStringLiteral("11|0|08:00|%1").arg(m_ana), QStringLiteral("12|0|08:01|%1").arg(m_bia),
                              QStringLiteral("13|0|12:00|%1").arg(m_ana), QStringLiteral("14|0|12:01|%1").arg(m_bia),
                              QStringLiteral("0|12|12:30|%1").arg(m_ana), QStringLiteral("0|13|13:30|%1").arg(m_ana),
                              QStringLiteral("0|71|11:30|%1").arg(m_ana)}));
        // The clock's own cursor follows its AFD, separate from the cloud cursor.
        QCOMPARE(scalar("SELECT ultimonsr FROM rep WHERE codrep = 1").toInt(), 14);
    }

    // A cloud number stored before for another punch: both kept, the user told.
    void conflitoNumeroNuvem()
    {
        // Stored cloud number 5 at 07:00 differs from the cloud's punch 5 at 08:05; stored 6 has
        // the cloud punch's date and hour.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr_nuvem, datamarcacao, horamarcacao, tipomobile) VALUES "
                     "(1, 5, '2026-12-01', '07:00', 'API'), (1, 6, '2026-12-01', '08:06', 'API')");
        m_nuvem->AdicionarMarcacao(batida(5, "2026-12-01T08:05", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(6, "2026-12-01T08:06", "52998224725"));
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        // Only the 08:05 punch is new; punch 6 is taken as the one already stored.
        QCOMPARE(qtd, 1);
        QCOMPARE(ocorrencias, QStringList({"REP R: marcação NSR 5 da Nuvem (01/12/2026 08:05, ANA LIMA) tem o número de outra "
                                           "já gravada (01/12/2026 07:00, sem funcionário): as duas ficam gravadas."}));
        // Both punches numbered 5 are kept.
        QCOMPARE(linhas("SELECT nsr_nuvem, horamarcacao FROM repafdregistro3 ORDER BY nsr_nuvem, horamarcacao"),
                 QStringList({"5|07:00", "5|08:05", "6|08:06"}));
        ocorrencias.clear();
        // The rerun recognises both, including the one stored beside the conflict, and reports
        // nothing.
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QCOMPARE(qtd, 0);
        QVERIFY(ocorrencias.isEmpty());
    }

    // One page carrying a cloud number twice: the same punch again is stored once; another
    // punch under a number the page has just stored is a conflict, both kept and the user told.
    void numeroRepetidoNaPagina()
    {
        m_nuvem->AdicionarMarcacao(batida(8, "2026-12-01T08:00", "52998224725"));
        // The same punch twice on one page, then two different punches both numbered 9.
        m_nuvem->AdicionarMarcacao(batida(8, "2026-12-01T08:00", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(9, "2026-12-01T12:00", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(9, "2026-12-01T13:00", "52998224725"));
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        // Three stored: the repeat of 8 is not stored again.
        QCOMPARE(qtd, 3);
        QCOMPARE(linhas("SELECT nsr_nuvem, horamarcacao FROM repafdregistro3 ORDER BY nsr_nuvem, horamarcacao"),
                 QStringList({"8|08:00", "9|12:00", "9|13:00"}));
        QCOMPARE(ocorrencias.size(), 1);
        // Only the shape is fixed, since either punch numbered 9 may be stored first and the other
        // reported.
        QVERIFY2(ocorrencias.first().startsWith("REP R: marcação NSR 9 da Nuvem (01/12/2026 1") &&
                     ocorrencias.first().contains(") tem o número de outra já gravada (01/12/2026 1"),
                 qPrintable(ocorrencias.first()));
    }

    // Two employees with PIS 000000000000 (a Portaria 671 register, where the CPF identifies) are
    // two people: a punch of one under the number of the other's is a conflict, not the same punch.
    void pisDeZerosNaoIdentifica()
    {
        // One PIS of 12 zeros and one of 11: both all zeros, so the PIS says nothing and the CPF
        // decides.
        const int caio = scalar("INSERT INTO repfuncionario (nome, cpf, pis) VALUES ('CAIO', '123.456.789-09', "
                                "'000000000000') RETURNING codrepfuncionario").toInt();
        const int dora = scalar("INSERT INTO repfuncionario (nome, cpf, pis) VALUES ('DORA', '987.654.321-00', "
                                "'00000000000') RETURNING codrepfuncionario").toInt();
        for (const auto &[cpf, nome] : {std::pair{"12345678909", "CAIO"}, std::pair{"98765432100", "DORA"}}) {
            QJsonObject b = batida(7, "2026-12-01T08:07", cpf, nome);
            // Both punches carry the zero PIS and the same number, date and hour, but different
            // CPFs.
            b.insert("pis", "000000000000");
            m_nuvem->AdicionarMarcacao(b);
        }
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        // Two people, so both are stored, and the second is reported as a conflict with the first.
        QCOMPARE(qtd, 2);
        QCOMPARE(linhas("SELECT nsr_nuvem, horamarcacao, codrepfuncionario FROM repafdregistro3 ORDER BY codrepfuncionario"),
                 QStringList({QStringLiteral("7|08:07|%1").arg(caio), QStringLiteral("7|08:07|%1").arg(dora)}));
        QCOMPARE(ocorrencias, QStringList({"REP R: marcação NSR 7 da Nuvem (01/12/2026 08:07, DORA) tem o número de outra "
                                           "já gravada (01/12/2026 08:07, CAIO): as duas ficam gravadas."}));
        // Read again: each is the same punch as before.
        ocorrencias.clear();
        // A second read finds each punch under its own employee and stores nothing.
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QCOMPARE(qtd, 0);
        QVERIFY(ocorrencias.isEmpty());
    }

    // A cloud punch whose only identifier is a PIS of zeros (or a CPF of zeros) names nobody here,
    // though an employee is registered with that PIS or CPF: it is stored without an employee.
    void documentoDeZerosNaoLocaliza_data()
    {
        // Two rows: only a zero PIS, and only a zero CPF.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("pis");
        QTest::newRow("PIS de zeros, sem CPF") << "" << "00000000000";
        QTest::newRow("CPF de zeros") << "00000000000" << "";
    }
    void documentoDeZerosNaoLocaliza()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, pis);
        // An employee registered with a zero CPF and zero PIS, who must not be matched.
        m_banco.exec("INSERT INTO repfuncionario (nome, cpf, pis) VALUES ('DORA', '000.000.000-00', '00000000000')");
        QJsonObject b = batida(9, "2026-12-02T08:09", cpf, "EVA NOVA");
        b.insert("pis", pis);
        m_nuvem->AdicionarMarcacao(b);
        int qtd = 0, final = 0;
        QString erro;
        // A null occurrence list is accepted.
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, nullptr, m_banco.db()));
        QCOMPARE(qtd, 1);
        // Stored, with no employee.
        QCOMPARE(linhas("SELECT nsr_nuvem, horamarcacao, coalesce(codrepfuncionario, 0) FROM repafdregistro3"),
                 QStringList({QStringLiteral("9|08:09|0")}));
    }

    // An employee dismissed and registered again under a new code with the same CPF: reading the
    // clock's cloud punches again from the start finds his punches stored under the old code
    // (no copy, no conflict); a new punch goes to the new code.
    void readmitido_data()
    {
        // The new registration has the same PIS as before or a different one; neither may change
        // where the old punches belong.
        QTest::addColumn<QString>("pis");
        QTest::newRow("mesmo PIS") << "12345678901";
        QTest::newRow("outro PIS") << "10987654326";
    }
    void readmitido()
    {
        QFETCH(QString, pis);
        // Three punches of the first employee on different days.
        for (int n = 1; n <= 3; ++n)
            m_nuvem->AdicionarMarcacao(batida(n, QStringLiteral("2026-12-0%1T08:00").arg(n), "52998224725"));
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QCOMPARE(qtd, 3);
        // The employee is dismissed and registered again below under a new code, with the row's
        // PIS.
        m_banco.exec(QStringLiteral("UPDATE repfuncionario SET demitido = true, datademissao = '2026-12-05' "
                                    "WHERE codrepfuncionario = %1").arg(m_ana));
        const int nova = m_banco.scalar(QStringLiteral("INSERT INTO repfuncionario (nome, cpf, pis) VALUES ('ANA LIMA', "
                                                       "'529.982.247-25', '%1') RETURNING codrepfuncionario").arg(pis))
                             .toInt();
        // A fourth punch after the readmission.
        m_nuvem->AdicionarMarcacao(batida(4, "2026-12-10T08:00", "52998224725"));
        // Cursor 0 again: all four punches are read, and the first three are found stored under
        // the old code.
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QVERIFY2(ocorrencias.isEmpty(), qPrintable(ocorrencias.join(" / ")));
        QCOMPARE(qtd, 1);
        // No copies: the old punches keep the old code, and only the new one takes the new code.
        QCOMPARE(linhas("SELECT nsr_nuvem, codrepfuncionario FROM repafdregistro3 ORDER BY nsr_nuvem"),
                 QStringList({QStringLiteral("1|%1").arg(m_ana), QStringLiteral("2|%1").arg(m_ana),
                              QStringLiteral("3|%1").arg(m_ana), QStringLiteral("4|%1").arg(nova)}));
    }

    // An AFD import and a cloud import of one clock from two workstations at once: the cloud
    // import waits for the clock's turn while the AFD import holds it, and nothing is stored
    // twice.
    void importacoesAoMesmoTempo()
    {
        const QString arq = m_home.filePath("corrida.txt");
        {
            QFile f(arq);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QList<std::tuple<int, QString, QString>> m;
            for (int n = 1; n <= 5; ++n) {
                // Five punches arrive both as AFD NSRs 1 to 5 at 08:0n and as cloud numbers 1 to 5
                // at 09:0n, so each import has five rows to store.
                m.append({n, QStringLiteral("08:0%1").arg(n), QStringLiteral("052998224725")});
                m_nuvem->AdicionarMarcacao(batida(n, QStringLiteral("2024-03-15T09:0%1").arg(n), "52998224725"));
            }
            f.write(afd671(m));
        }
        // Shared with the other thread: atomics for the flags it sets, plain values read only
        // after join.
        std::atomic<bool> nuvemTerminou{false};
        std::atomic<int> sessaoNuvem{0};
        QString espera;
        int qtdNuvem = -1;
        QString erroNuvem;
        std::thread outra;
        TImportadorAFD imp(m_banco.db());
        // Runs between the AFD import's batches, after one is stored and while the clock's turn is
        // still held.
        imp.AposLote = [&](int) {
            // The AFD import has stored its punches and holds the clock's turn: the other
            // workstation's cloud import starts now.
            outra = std::thread([&] {
                {
                    // A connection of its own, because a Qt SQL connection may only be used from
                    // the thread that created it.
                    QSqlDatabase db = m_banco.banco().abrirOutraConexao(QStringLiteral("outra_estacao_nuvem"));
                    try {
                        // The backend process id, which pg_locks uses to show what this session
                        // waits for.
                        sessaoNuvem = EscalarTeste(db, QStringLiteral("SELECT pg_backend_pid()")).toInt();
                        int final = 0;
                        TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtdNuvem, final, erroNuvem, 0, nullptr, db);
                    } catch (...) {
                        // Any exception becomes text, checked after join, so nothing escapes the
                        // thread.
                        erroNuvem = TextoExcecaoAtual();
                    }
                }
                // Called after the inner scope destroyed db, as Qt expects no handle to a
                // connection to remain when it is removed.
                QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao_nuvem"));
                nuvemTerminou = true;
            });
            // Until the other workstation waits for a lock or ends: it does one or the other,
            // so the wait needs no cap.
            while (!nuvemTerminou) {
                // Zero until the other thread has read its id.
                if (const int pid = sessaoNuvem) {
                    // Lists the lock types the other session waits for; a non-empty list means it
                    // is blocked.
                    espera = scalar(QStringLiteral("SELECT string_agg(locktype, ',') FROM pg_locks "
                                                   "WHERE pid = %1 AND NOT granted").arg(pid)).toString();
                    if (!espera.isEmpty())
                        break;
                }
                std::this_thread::yield();
            }
        };
        // Importar returns only after AposLote, so the AFD import finishes while the other session
        // waits.
        TResultadoImportacaoAFD r;
        QString erroAFD;
        try {
            r = imp.Importar(1, arq, QStringLiteral("671"));
        } catch (...) {
            erroAFD = TextoExcecaoAtual();
        }
        // The thread exists only if AposLote ran; join waits for its import to end.
        if (outra.joinable())
            outra.join();
        QVERIFY2(erroAFD.isEmpty(), qPrintable(erroAFD));
        // The other session must have waited, and only on an advisory lock.
        QVERIFY2(espera == QLatin1String("advisory"),
                 qPrintable(espera.isEmpty() ? QStringLiteral("the cloud import ended without waiting for the clock's turn")
                                             : QStringLiteral("the cloud import waited for a lock other than the clock's turn: ") + espera));
        QVERIFY2(erroNuvem.isEmpty(), qPrintable(erroNuvem));
        QCOMPARE(r.Registros[3], 5);
        QCOMPARE(qtdNuvem, 5);
        // Ten rows; count(DISTINCT) skips NULLs, so five distinct clock NSRs and five distinct
        // cloud numbers mean nothing was stored twice in either numbering.
        QCOMPARE(scalar("SELECT count(*) || '/' || count(DISTINCT nsr) || '/' || count(DISTINCT nsr_nuvem) FROM "
                        "repafdregistro3").toString(),
                 QStringLiteral("10/5/5"));
    }

    // A NUL in a text of the cloud is dropped: the punch, the adjustment and the collector's
    // punch it came with are taken, and the run goes on.
    void caractereNulo()
    {
        const QString nulo(QChar(u'\0'));
        // NULs in the name and device: the device is stored as "APPCELULAR", the NUL dropped with
        // nothing in its place.
        QJsonObject b = batida(1, "2026-12-01T08:00", "52998224725", "ANA" + nulo + " LIMA");
        b.insert("equipamento_nome", "APP" + nulo + "CELULAR");
        m_nuvem->AdicionarMarcacao(b);
        m_nuvem->AdicionarMarcacao(batida(2, "2026-12-01T12:00", "52998224725"));
        int qtd = 0, final = 0;
        QString erro;
        QVERIFY2(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, nullptr, m_banco.db()),
                 qPrintable(erro));
        QCOMPARE(qtd, 2);
        QCOMPARE(final, 2);
        QCOMPARE(linhas("SELECT nsr_nuvem, imeidispositivo FROM repafdregistro3 ORDER BY nsr_nuvem"),
                 QStringList({"1|APPCELULAR", "2|APP CELULAR PRONTIVE"}));

        // A NUL in the adjustment's reason; the reason is stored in capitals without it.
        m_nuvem->AdicionarAjuste({{"id", 30}, {"tipo", "inclusao"}, {"motivo", "Esque" + nulo + "ceu"}, {"data", "2026-12-02"},
                                  {"hora", "08:00"}, {"funcionario_id", 501}});
        // Cloud employee 501 maps to the first local employee.
        QHash<int, int> mapa{{501, m_ana}};
        QStringList oc;
        QVERIFY2(TREPNuvemAPI::SincronizarAjustesREP(1, "R", kToken, url(), 0, mapa, qtd, final, oc, erro, 0, m_banco.db()),
                 qPrintable(erro));
        QCOMPARE(qtd, 1);
        QCOMPARE(scalar("SELECT motivo FROM repmotivo").toString(), QStringLiteral("ESQUECEU"));

        // A NUL in a collector punch's name; the listed detail shows the name without it.
        m_nuvem->AdicionarMarcacaoColetor("SERIE-A", {{"nsr_origem", 7}, {"estado", "sem_vinculo"}, {"nome", "A" + nulo + "NA"},
                                                      {"ocorrido_em_local", "2026-12-01T08:00"}});
        int naNuvem = 0, soNaNuvem = 0, semVinculo = 0;
        oc.clear();
        QVERIFY2(TREPNuvemAPI::ConferirMarcacoesColetor(kToken, url(), "SERIE-A", naNuvem, soNaNuvem, semVinculo, oc, erro, 0,
                                                        m_banco.db()),
                 qPrintable(erro));
        QCOMPARE(soNaNuvem, 1);
        QVERIFY(oc.last().contains("(2026-12-01T08:00 ANA)"));

        // A NUL inside an endpoint name given by the ping.
        novaNuvem(SimuladorNuvem::PingPadrao(7, {"marcacoes", "afd", "ex" + nulo + "tra"}, true));
        TREPNuvemPing ping;
        QVERIFY2(TREPNuvemAPI::Ping(kToken, url(), ping, erro), qPrintable(erro));
        QCOMPARE(ping.Endpoints, QStringLiteral("marcacoes,afd,extra"));
        QVERIFY(ping.TemEndpoint("extra"));
        QVERIFY(TREPNuvemAPI::TestarToken(kToken, url(), erro));
        QVERIFY(erro.contains("Endpoints liberados: marcacoes,afd,extra\r\n"));
    }

    // A reply past what a page of the cloud holds is cut off with a message, not kept whole.
    void respostaGrandeDemais()
    {
        SimuladorNuvem::Resposta enorme;
        // 17 MiB of blanks inside a small JSON object, past the 16 MiB (16 777 216 bytes) the
        // client will read.
        enorme.corpo = "{\"ok\":true" + QByteArray(17 << 20, ' ') + "}";
        m_nuvem->Forcar("/api/rep/ping", enorme);
        TREPNuvemPing r;
        QString erro;
        QVERIFY(!TREPNuvemAPI::Ping(kToken, url(), r, erro));
        QCOMPARE(erro, QStringLiteral("Falha de conexão com o servidor da Nuvem: a resposta passou de 16.777.216 bytes, mais do "
                                      "que uma página da Nuvem comporta, e foi interrompida."));
    }

    // The cloud's largest AFD is taken only when it is a size a file can have; otherwise the
    // upload keeps its own limit, and the token report shows the one the upload uses.
    void afdBytesMaximo_data()
    {
        // What the ping offers, what the client reads, and the limit the report shows.
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("lido");
        QTest::addColumn<QString>("lote");
        // Only the first value is read; the huge, negative, fractional and zero ones read as 0,
        // and the report then shows the 2 MiB default the upload uses.
        QTest::newRow("cinco milhões") << 5e6 << qint64(5000000) << "5.000.000";
        QTest::newRow("1e300") << 1e300 << qint64(0) << "2.097.152";
        QTest::newRow("negativo") << -1e300 << qint64(0) << "2.097.152";
        QTest::newRow("fração") << 2.5 << qint64(0) << "2.097.152";
        QTest::newRow("zero") << 0.0 << qint64(0) << "2.097.152";
    }
    void afdBytesMaximo()
    {
        QFETCH(double, valor);
        QFETCH(qint64, lido);
        QFETCH(QString, lote);
        QJsonObject p = SimuladorNuvem::PingPadrao(7, kTodos, true);
        p.insert("afd_bytes_maximo", valor);
        novaNuvem(p);
        TREPNuvemPing r;
        QString erro;
        QVERIFY2(TREPNuvemAPI::Ping(kToken, url(), r, erro), qPrintable(erro));
        QCOMPARE(r.AfdBytesMaximo, lido);
        QVERIFY(TREPNuvemAPI::TestarToken(kToken, url(), erro));
        QVERIFY2(erro.contains(" | Lote máximo: " + lote + " bytes\r\n"), qPrintable(erro));
    }

    // A refused reply names the clock once in the summary.
    void erroDaNuvemNomeiaORelogioUmaVez()
    {
        SimuladorNuvem::Resposta falha;
        falha.status = 500;
        falha.corpo = "{\"message\":\"ERR500\"}";
        // Every punch-page request is answered 500.
        m_nuvem->Forcar("/api/rep/marcacoes", falha);
        PromptRecorder prompts;
        prompts.padrao = true;
        QVERIFY(!TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        // A single "REP <description>: " prefix before the cloud's text.
        QVERIFY2(prompts.ultimo().endsWith("Ocorrências:\r\nREP RELOGIO NUVEM: Erro retornado pela Nuvem (HTTP 500): ERR500"),
                 qPrintable(prompts.ultimo()));
    }

    // A reason is stored with its letters a to z in capitals, accents as they came, and a
    // reason written with other capitals is the same reason.
    void motivoEmMaiusculas()
    {
        // Two adjustments whose reasons differ in case and surrounding blanks.
        for (int id : {40, 41})
            m_nuvem->AdicionarAjuste({{"id", id}, {"tipo", "inclusao"},
                                      {"motivo", id == 40 ? "Já desconsiderada" : " JÁ DESCONSIDERADA "},
                                      {"data", "2026-12-02"}, {"hora", QStringLiteral("08:%1").arg(id)},
                                      {"funcionario_id", 501}});
        QHash<int, int> mapa{{501, m_ana}};
        int qtd = 0, final = 0;
        QString erro;
        QStringList oc;
        QVERIFY(TREPNuvemAPI::SincronizarAjustesREP(1, "R", kToken, url(), 0, mapa, qtd, final, oc, erro, 0, m_banco.db()));
        QCOMPARE(qtd, 2);
        // One reason row: only a to z are raised when storing, so the accented letter stays as it
        // came, while the second reason, compared upper-cased in full, matches it.
        QCOMPARE(linhas("SELECT motivo FROM repmotivo"), QStringList{"Já DESCONSIDERADA"});
    }

    // The identifier the cloud gave the punch (ANA's CPF, not her registered PIS), in the punch
    // table's form; a cloud value that does not fit the column is listed.
    void pisDaMarcacao()
    {
        m_nuvem->AdicionarMarcacao(batida(1, "2026-12-01T08:00", "52998224725"));
        QJsonObject x = batida(2, "2026-12-01T09:00", "", "DESCONHECIDO");
        // A PIS of 16 characters, where the column holds 12.
        x.insert("pis", "1234567890123456");
        m_nuvem->AdicionarMarcacao(x);
        int qtd = 0, final = 0;
        QString erro;
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QCOMPARE(qtd, 2);
        // The first punch gets its CPF in the PIS column's form; the second is stored without one.
        QCOMPARE(linhas("SELECT nsr_nuvem, COALESCE(pis, '-') FROM repafdregistro3 ORDER BY nsr_nuvem"),
                 QStringList({"1|052998224725", "2|-"}));
        QCOMPARE(ocorrencias, QStringList({"REP R: marcação NSR 2 gravada sem PIS: \"1234567890123456\" não cabe nos 12 "
                                           "caracteres do campo."}));
    }

    // Not dismissed first (NULL counts as not dismissed); a name names only its one bearer.
    void localizarFuncionario()
    {
        // A third row with this CPF whose demitido is NULL.
        const int nulo = m_banco.scalar("INSERT INTO repfuncionario (nome, cpf, demitido) VALUES ('ANA VELHA', "
                                        "'52998224725', NULL) RETURNING codrepfuncionario").toInt();
        // Both rows carrying the first employee's name are now dismissed.
        m_banco.exec("UPDATE repfuncionario SET demitido = true WHERE nome = 'ANA LIMA'");
        // By CPF alone, given formatted: the only candidate not dismissed is returned.
        QCOMPARE(TREPNuvemAPI::LocalizarFuncionario(m_banco.db(), "529.982.247-25", "", "", ""), nulo);
        // By name alone, trimmed and ignoring case.
        QCOMPARE(TREPNuvemAPI::LocalizarFuncionario(m_banco.db(), "", "", "", " bia costa "), m_bia);
        // Two rows bear this name, so it identifies nobody; part of a name matches nothing.
        QCOMPARE(TREPNuvemAPI::LocalizarFuncionario(m_banco.db(), "", "", "", "ANA LIMA"), 0);
        QCOMPARE(TREPNuvemAPI::LocalizarFuncionario(m_banco.db(), "", "", "", "BIA"), 0);
    }

    // A database without the cloud columns: the roads stop with the list, the timer's upload
    // logs it and calls nobody.
    void migracoesPendentes()
    {
        // Dropping a cloud column makes the database look unmigrated.
        m_banco.exec("ALTER TABLE repmotivoponto DROP COLUMN enviado_nuvem_em");
        PromptRecorder prompts;
        QVERIFY(!TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        int enviados = -1, erros = -1;
        // The automatic upload must neither prompt nor call the cloud, and counts no sent and no
        // failed clock.
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        // Restored before the checks, so later tests find the column even if one fails.
        m_banco.exec("ALTER TABLE repmotivoponto ADD COLUMN enviado_nuvem_em timestamp");
        // The only prompt is the import's list of missing migrations; the automatic run added
        // none.
        QCOMPARE(prompts.textos(), QStringList({"Este banco ainda não recebeu as migrations da integração com a Nuvem:\r\n\r\n"
                                                "  - 0059 (marcação de ajuste já enviado)\r\n\r\nAplique-as (pasta "
                                                "C:\\Desenvolvimento\\Migration) e repita a operação."}));
        QCOMPARE(enviados + erros, 0);
        QCOMPARE(m_nuvem->Requisicoes().size(), 0);
    }

    // 429 on the second page: its text, and the cursor over the first page all the same.
    void limiteRequisicoes()
    {
        // Three punches; with 2 as the ninth argument below, the expectations show the first page
        // bringing two of them.
        for (int n = 1; n <= 3; ++n)
            m_nuvem->AdicionarMarcacao(batida(n, "2026-12-01T08:0" + QString::number(n), "52998224725"));
        SimuladorNuvem::Resposta normal;
        normal.normal = true;
        SimuladorNuvem::Resposta limite;
        limite.status = 429;
        // Retry-After with blanks around it; the message shows 30 seconds.
        limite.cabecalhos = {{"Retry-After", " 30 "}};
        m_nuvem->Enfileirar("/api/rep/marcacoes", normal);
        m_nuvem->Enfileirar("/api/rep/marcacoes", limite);
        int qtd = 0, final = 0;
        QString erro;
        // The second page is refused with 429.
        QVERIFY(!TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 2, nullptr, m_banco.db()));
        QCOMPARE(erro, QStringLiteral("Limite de requisições atingido (HTTP 429) para o REP R. Aguarde 30 segundo(s) antes de "
                                      "sincronizar de novo."));
        // The first page's two punches stay stored, and the saved cursor is 2.
        QCOMPARE(qtd, 2);
        QCOMPARE(final, 2);
        QCOMPARE(scalar("SELECT ultimonsr_nuvem FROM rep WHERE codrep = 1").toInt(), 2);
        // Non-JSON bodies: none at all, and JSON that is not an object.
        SimuladorNuvem::Resposta lixo;
        // A body that is not JSON, and below one that is JSON but not an object, each end the run
        // with its own message.
        lixo.corpo = "<html>";
        m_nuvem->Enfileirar("/api/rep/marcacoes", lixo);
        QVERIFY(!TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 2, qtd, final, erro, 2, nullptr, m_banco.db()));
        QCOMPARE(erro, QStringLiteral("Resposta da API da Nuvem não é um JSON válido."));
        lixo.corpo = "[1]";
        m_nuvem->Enfileirar("/api/rep/marcacoes", lixo);
        QVERIFY(!TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 2, qtd, final, erro, 2, nullptr, m_banco.db()));
        QCOMPARE(erro, QStringLiteral("Formato de resposta JSON inesperado (envelope não é objeto)."));
        // An item that is not an object is listed, not the end of the run.
        lixo.corpo = "{\"total\":2,\"limite\":200,\"proximo_cursor\":null,\"marcacoes\":[7,{\"nsr\":3,\"ocorrido_em_local\":\"2026-12-01T08:03\",\"cpf\":\"52998224725\"}]}";
        // The item 7 is listed and skipped; the object beside it is stored.
        m_nuvem->Enfileirar("/api/rep/marcacoes", lixo);
        QStringList ocorrencias;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 2, qtd, final, erro, 0, &ocorrencias, m_banco.db()));
        QCOMPARE(qtd, 1);
        QCOMPARE(ocorrencias, QStringList({"REP R: item da Nuvem que não é um objeto JSON, ignorado: [7]"}));
    }

    // Two clocks, one with a revoked token; none at all offers the clock register.
    void doisRelogios()
    {
        // A second clock with the revoked token, pointed at the simulator.
        m_banco.exec(QStringLiteral("INSERT INTO rep (codrep, descricao, ativo, marca, token, url_api) VALUES "
                                    "(2, 'RELOGIO VELHO', true, 'CONTROLID', '%1', '%2')")
                         .arg(kTokenRuim, url()));
        m_nuvem->AdicionarMarcacao(batida(1, "2026-12-01T08:00", "52998224725"));
        PromptRecorder prompts;
        prompts.padrao = true;
        // The run returns true with one of two clocks failed by 401.
        QVERIFY(TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        QVERIFY2(prompts.ultimo().startsWith("Sincronização Nuvem API Concluída!\r\nRelógios Processados: 1 de 2\r\nRelógios "
                                             "com Erro: 1\r\nMarcações Importadas: 1\r\n\r\nOcorrências:\r\nREP RELOGIO VELHO: Falha de autenticação "
                                             "(HTTP 401)"),
                 qPrintable(prompts.ultimo()));

        // No clock has a token at all.
        m_banco.exec("UPDATE rep SET token = NULL");
        prompts.limpar();
        // The recorder answers no, so the clock register is not opened and the call returns false.
        prompts.padrao = false;
        QVERIFY(!TREPNuvemAPI::ImportarMarcacoesNuvem(0, m_banco.db()));
        QCOMPARE(prompts.textos(), QStringList({"Nenhum Relógio de Ponto (REP) possui o Token da Nuvem API configurado.\r\n"
                                                "Deseja abrir o Cadastro de REP para vincular o Token agora?"}));
    }

    // Receipts of new punches of known employees from the cut-off on, through the SMTP sink.
    void comprovantes()
    {
        SimuladorSmtp::Opcoes o;
        // The SMTP simulator in plain-text mode, matching SSL off below.
        o.modo = SimuladorSmtp::Modo::Texto;
        SimuladorSmtp smtp(o);
        QVERIFY(smtp.Iniciar());
        // Cut-off at 10:00 on the punches' day; the second punch falls exactly on it.
        m_banco.exec(QStringLiteral("UPDATE repconfiguracao SET email_enviar_automatico = true, email_smtp_servidor = "
                                    "'127.0.0.1', email_smtp_porta = %1, email_smtp_usar_ssl_tls = false, "
                                    "email_smtp_usuario = '', email_smtp_remetente = 'rh@padaria.test', "
                                    "envio_comprovante_a_partir_data_hora = '2024-06-01 10:00'")
                         .arg(smtp.Porta()));
        m_nuvem->AdicionarMarcacao(batida(1, "2024-06-01T09:59", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(2, "2024-06-01T10:00", "52998224725"));
        m_nuvem->AdicionarMarcacao(batida(3, "2024-06-01T10:05", "000.000.001-91", "NINGUEM"));
        int qtd = 0, final = 0;
        QString erro;
        QVERIFY(TREPNuvemAPI::SincronizarREP(1, "R", kToken, url(), 0, qtd, final, erro, 0, nullptr, m_banco.db()));
        // Automatic e-mail goes off right after the sync.
        m_banco.exec("UPDATE repconfiguracao SET email_enviar_automatico = false");
        QCOMPARE(qtd, 3);
        // One receipt: 09:59 is before the cut-off, 10:00 counts, and the third person is not a
        // registered employee.
        QCOMPARE(smtp.Mensagens().size(), 1);
        // Only the punch whose receipt went out is marked.
        QCOMPARE(linhas("SELECT nsr_nuvem, COALESCE(enviado_email, false) FROM repafdregistro3 ORDER BY nsr_nuvem"),
                 QStringList({"1|false", "2|true", "3|false"}));
    }

    // 11 applied, 12 pending (no local employee), 13 a disregard applied, 14 without
    // equivalent, 15 an invalid time; then 12 once its employee exists.
    void importarAjustes()
    {
        // A punch of the cloud's punch route: a disregard without a collector names it by the
        // cloud's number.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr_nuvem, datamarcacao, horamarcacao, tipo, tipomobile) VALUES "
                     "(1, 40, '2026-12-01', '12:00', 'B', 'API')");
        // A reason with accents in mixed case already exists; adjustments 11 and 12 must reuse it.
        m_banco.exec("INSERT INTO repmotivo (motivo) VALUES ('Esquecimento de marcação')");
        // Cloud employees 501 and 502; only 501 has a local match by CPF.
        m_nuvem->AdicionarFuncionario({{"id", 501}, {"cpf", "529.982.247-25"}, {"nome", "ANA LIMA"}});
        m_nuvem->AdicionarFuncionario({{"id", 502}, {"cpf", "390.533.447-05"}, {"nome", "CAIO NOVO"}});
        auto ajuste = [&](int id, const QString &tipo, const QString &motivo, const QString &hora, int func, int nsr) {
            m_nuvem->AdicionarAjuste({{"id", id}, {"tipo", tipo}, {"motivo", motivo}, {"data", "2026-12-01"}, {"hora", hora},
                                      {"funcionario_id", func}, {"evento_nsr", nsr}, {"evento_coletor_serie", ""}});
        };
        // 11: inclusion with blanks around the reason; 12: type and reason in other capitals,
        // employee unmatched; 13: disregard of cloud punch 40 with a blank reason; 14: an
        // observation; 15: an hour without two digits.
        ajuste(11, "inclusao", "  Esquecimento de marcação ", "08:00", 501, 0);
        ajuste(12, "INCLUSAO", "esquecimento DE MARCAÇÃO", "08:05", 502, 0);
        ajuste(13, "desconsideracao", "   ", "", 0, 40);
        ajuste(14, "observacao", "nota", "09:00", 501, 0);
        ajuste(15, "inclusao", "x", "8:15", 501, 0);
        PromptRecorder prompts;
        prompts.padrao = true;
        // Applied 11 and 13; 12 waits for its employee, 14 and 15 are listed.
        QVERIFY(TREPNuvemAPI::ImportarAjustesNuvem(0, m_banco.db()));
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Importação de ajustes da Nuvem concluída.\r\nRelógios processados: 1\r\nAjustes aplicados: 2"
                                "\r\n\r\nOcorrências:\r\n"
                                "REP RELOGIO NUVEM: 1 funcionário(s) da Nuvem não têm correspondente no cadastro local. Ajuste "
                                "de inclusão para eles fica pendente.\r\n"
                                "Ajuste 12 do REP RELOGIO NUVEM: o funcionário 502 da Nuvem não foi encontrado no cadastro "
                                "local (2026-12-01 08:05). Cadastre-o e importe de novo — até lá os ajustes seguintes ficam "
                                "esperando.\r\n"
                                "Ajuste 14 do REP RELOGIO NUVEM: tipo \"observacao\" (2026-12-01 09:00) não tem equivalente no "
                                "Gerenciamento de Ponto — registrado aqui e não aplicado.\r\n"
                                "Ajuste 15 do REP RELOGIO NUVEM: inclusão com data \"2026-12-01\" ou hora \"8:15\" inválida — "
                                "não aplicada."));
        // The cursor stops at 11, before the pending 12, so the next import asks again from there.
        QCOMPARE(scalar("SELECT ultimoidajuste_nuvem FROM rep WHERE codrep = 1").toInt(), 11);
        // 11 created an inclusion punch 'I'; 13 marked the stored punch 40 'D' with the fallback
        // reason for a blank one.
        QCOMPARE(linhas("SELECT r3.horamarcacao, r3.tipo, r3.tipomobile, COALESCE(r3.nsr, r3.nsr_nuvem, 0), m.motivo, mp.tipo, "
                        "mp.idajuste_nuvem FROM repmotivoponto mp JOIN repafdregistro3 r3 ON r3.codrepafdregistro3 = "
                        "mp.codrepgerenciamentodeponto JOIN repmotivo m ON m.codrepmotivo = mp.codrepmotivo ORDER BY "
                        "mp.idajuste_nuvem"),
                 QStringList({"08:00|I|API|0|Esquecimento de marcação|I|11", "12:00|D|API|40|AJUSTE IMPORTADO DA NUVEM|D|13"}));
        // Compared upper-cased in full: the user's "Esquecimento de marcação" serves both.
        QCOMPARE(scalar("SELECT count(*) FROM repmotivo").toInt(), 2);

        // The missing employee now exists.
        m_banco.exec("INSERT INTO repfuncionario (nome, cpf, pis) VALUES ('CAIO NOVO', '39053344705', '11122233344')");
        prompts.limpar();
        QVERIFY(TREPNuvemAPI::ImportarAjustesNuvem(0, m_banco.db()));
        QVERIFY2(prompts.ultimo().contains("Ajustes aplicados: 1"), qPrintable(prompts.ultimo()));
        // The second import asks after 11.
        QCOMPARE(m_nuvem->Requisicoes().last().Consulta("apos_id"), QStringLiteral("11"));
        // Everything through 15 is settled now, and 13 was not applied twice.
        QCOMPARE(scalar("SELECT ultimoidajuste_nuvem FROM rep WHERE codrep = 1").toInt(), 15);
        // Inclusion punches carry the employee's registered PIS, digits zero-padded to 12; the
        // disregarded punch has none.
        QCOMPARE(linhas("SELECT mp.idajuste_nuvem, r3.horamarcacao, r3.pis, m.motivo FROM repmotivoponto mp JOIN "
                        "repafdregistro3 r3 ON r3.codrepafdregistro3 = mp.codrepgerenciamentodeponto JOIN repmotivo m ON "
                        "m.codrepmotivo = mp.codrepmotivo ORDER BY mp.idajuste_nuvem"),
                 QStringList({"11|08:00|012345678901|Esquecimento de marcação", "12|08:05|011122233344|Esquecimento de marcação",
                              "13|12:00|-|AJUSTE IMPORTADO DA NUVEM"}));
        // Still two reasons: the user's one and the fallback.
        QCOMPARE(scalar("SELECT count(*) FROM repmotivo").toInt(), 2);
    }

    // A failure in the middle of an adjustment leaves neither its punch nor its reason.
    void ajusteAtomico()
    {
        m_nuvem->AdicionarFuncionario({{"id", 501}, {"cpf", "52998224725"}});
        m_nuvem->AdicionarAjuste({{"id", 20}, {"tipo", "inclusao"}, {"motivo", "NOVO MOTIVO"}, {"data", "2026-12-01"},
                                  {"hora", "08:00"}, {"funcionario_id", 501}});
        // A trigger that raises on every insert into repmotivoponto.
        m_banco.exec("CREATE OR REPLACE FUNCTION prx_t_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "RAISE EXCEPTION 'falha simulada'; END $$");
        m_banco.exec("CREATE TRIGGER prx_t_falha BEFORE INSERT ON repmotivoponto FOR EACH ROW EXECUTE FUNCTION prx_t_falha()");
        QHash<int, int> mapa{{501, m_ana}};
        int qtd = 0, final = 0;
        QString erro;
        QStringList oc;
        bool levantou = false;
        try {
            TREPNuvemAPI::SincronizarAjustesREP(1, "R", kToken, url(), 0, mapa, qtd, final, oc, erro, 0, m_banco.db());
        } catch (const ErroPrx &e) {
            // The exception carries the database's message.
            levantou = QString::fromUtf8(e.what()).contains("falha simulada");
        }
        // Dropped before the checks so later tests can insert.
        m_banco.exec("DROP TRIGGER prx_t_falha ON repmotivoponto");
        QVERIFY(levantou);
        // No punch, no reason, cursor still 0: the adjustment's writes were undone together.
        QCOMPARE(scalar("SELECT count(*) FROM repafdregistro3").toInt(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM repmotivo").toInt(), 0);
        QCOMPARE(scalar("SELECT ultimoidajuste_nuvem FROM rep WHERE codrep = 1").toInt(), 0);
    }

    // Each kind's body, what is listed and not sent, a second run, and a lost mark healed.
    void enviarAjustes()
    {
        // The serial with blanks; the collector serial sent is trimmed.
        m_banco.exec("UPDATE rep SET numerofabricacao = ' COL-9 '");
        m_nuvem->AdicionarFuncionario({{"id", 501}, {"cpf", "52998224725"}});
        // Two cloud employees with the same CPF, formatted and bare; the inclusion below goes to
        // 499.
        m_nuvem->AdicionarFuncionario({{"id", 499}, {"cpf", "529.982.247-25"}});
        // Today's date keeps the punches inside the 60-day window; one is dated 61 days back.
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        // Inserts a punch of the given employee; a cloud-route punch keeps its number in
        // nsr_nuvem, others in nsr. The multi-argument arg fills %2 to %5 in order after the first
        // arg filled %1.
        auto punch = [&](int func, const QVariant &nsr, const QString &tipomobile, const QString &data) {
            return m_banco
                .scalar(QStringLiteral("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, %5, datamarcacao, "
                                       "horamarcacao, tipomobile) VALUES (1, %1, %2, '%3', '08:00', %4) RETURNING "
                                       "codrepafdregistro3")
                            .arg(func)
                            .arg(nsr.isNull() ? QStringLiteral("NULL") : nsr.toString(), data,
                                 tipomobile.isEmpty() ? QStringLiteral("NULL") : "'" + tipomobile + "'",
                                 // a punch of the cloud's route is known by the cloud's number
                                 tipomobile == u"API" ? QStringLiteral("nsr_nuvem") : QStringLiteral("nsr")))
                .toInt();
        };
        const int motivo = m_banco.scalar("INSERT INTO repmotivo (motivo) VALUES ('Esquecimento') RETURNING codrepmotivo").toInt();
        // Links a punch to the reason with the given type; extra, when given, is stored as the
        // cloud adjustment id, marking one that came from the cloud.
        auto link = [&](int marcacao, const QString &tipo, const QString &extra = QString()) {
            return m_banco
                .scalar(QStringLiteral("INSERT INTO repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo%4) VALUES "
                                       "(%1, %2, '%3'%5) RETURNING codrepmotivoponto")
                            .arg(motivo)
                            .arg(marcacao)
                            .arg(tipo, extra.isEmpty() ? QString() : QStringLiteral(", idajuste_nuvem"),
                                 extra.isEmpty() ? QString() : ", " + extra))
                .toInt();
        };
        // To be sent: an inclusion, a disregard of clock punch 44, and a disregard of cloud punch
        // 45.
        const int inclusao = link(punch(m_ana, QVariant(), "", hoje), "I");
        const int coletor = link(punch(m_ana, 44, "", hoje), "D");
        const int daNuvem = link(punch(m_ana, 45, "API", hoje), "D");
        // Listed and not sent: a disregard of a punch without NSR, and one for an employee unknown
        // to the cloud.
        const int semNsr = link(punch(m_ana, QVariant(), "", hoje), "D");
        const int semPar = link(punch(m_bia, 46, "", hoje), "D");
        // Not counted: one from the cloud, one older than 60 days, and a link to a punch that does
        // not exist.
        link(punch(m_ana, 47, "", hoje), "D", "777");                                       // came from the cloud
        link(punch(m_ana, 48, "", QDate::currentDate().addDays(-61).toString(Qt::ISODate)), "D"); // too old
        m_banco.exec("INSERT INTO repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) VALUES (1, 999999, 'D')");

        PromptRecorder prompts;
        prompts.padrao = true;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        cFuncoesModuloREP_Comunicacao::EnviarAjustesNuvem();
        // The question counts five: the three sent and the two listed.
        QCOMPARE(prompts.textos().value(0), QStringLiteral("Serão enviados 5 ajuste(s) lançados aqui para a Nuvem (marcações dos "
                                                           "últimos 60 dias).\r\n\r\nEles entram PENDENTES lá e alguém precisa "
                                                           "aprovar cada um. Confirma?"));
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Envio de ajustes para a Nuvem concluído.\r\nAjustes enviados: 3\r\n\r\nEles entram PENDENTES lá "
                                "e, nesse estado, não alteram o espelho da Nuvem até alguém aprovar.\r\n\r\nOcorrências:\r\n"
                                "Ajuste %1: é uma desconsideração sobre marcação sem NSR, que não tem como ser apontada na "
                                "Nuvem — não enviado.\r\nAjuste %2: o funcionário %3 não tem correspondente na Nuvem — não "
                                "enviado.")
                     .arg(semNsr)
                     .arg(semPar)
                     .arg(m_bia));
        const QList<QJsonObject> recebidos = m_nuvem->AjustesRecebidos();
        QCOMPARE(recebidos.size(), 3);
        // QJsonObject keeps keys sorted, so the compact text is stable; the reference is "DESK-"
        // followed by the local link code, and 9001 appears in the recorded object beside the body
        // fields.
        QCOMPARE(QJsonDocument(recebidos[0]).toJson(QJsonDocument::Compact),
                 QStringLiteral("{\"data\":\"%1\",\"funcionario_id\":499,\"hora\":\"08:00\",\"id\":9001,\"motivo\":\"Esquecimento\",\"referencia_externa\":\"DESK-%2\",\"tipo\":\"inclusao\"}")
                     .arg(hoje)
                     .arg(inclusao)
                     .toUtf8());
        // The clock-punch disregard names the collector by its trimmed serial and the clock NSR.
        QCOMPARE(recebidos[1].value("coletor_serie").toString(), QStringLiteral("COL-9"));
        QCOMPARE(recebidos[1].value("nsr_origem").toInt(), 44);
        QCOMPARE(recebidos[2].value("nsr").toInt(), 45);
        // The cloud-punch disregard names the cloud number and no collector.
        QVERIFY(!recebidos[2].contains("coletor_serie"));
        // Sent adjustments are marked with a time and the cloud id.
        QCOMPARE(linhas("SELECT codrepmotivoponto, idajuste_nuvem_enviado FROM repmotivoponto WHERE enviado_nuvem_em IS NOT "
                        "NULL ORDER BY 1"),
                 QStringList({QStringLiteral("%1|9001").arg(inclusao), QStringLiteral("%1|9002").arg(coletor),
                              QStringLiteral("%1|9003").arg(daNuvem)}));

        // The mark of one was lost after its request: it is resent, answered 200, marked.
        m_banco.exec(QStringLiteral("UPDATE repmotivoponto SET enviado_nuvem_em = NULL, idajuste_nuvem_enviado = NULL WHERE "
                                    "codrepmotivoponto = %1")
                         .arg(coletor));
        // The two listed ones are removed, leaving only the unmarked one pending.
        m_banco.exec(QStringLiteral("DELETE FROM repmotivoponto WHERE codrepmotivoponto IN (%1, %2)").arg(semNsr).arg(semPar));
        prompts.limpar();
        cFuncoesModuloREP_Comunicacao::EnviarAjustesNuvem();
        QVERIFY2(prompts.ultimo().contains("Ajustes enviados: 1"), qPrintable(prompts.ultimo()));
        // Resent with the same reference: answered 200, not duplicated, and marked again with the
        // same id.
        QCOMPARE(m_nuvem->AjustesRecebidos().size(), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT idajuste_nuvem_enviado FROM repmotivoponto WHERE codrepmotivoponto = %1").arg(coletor))
                     .toInt(),
                 9002);
        prompts.limpar();
        m_nuvem->LimparRequisicoes();
        cFuncoesModuloREP_Comunicacao::EnviarAjustesNuvem();
        // With everything marked, nothing is asked and no POST is made.
        QCOMPARE(prompts.ultimo(), QStringLiteral("Não há ajuste local pendente de envio para a Nuvem nos últimos 60 dias."));
        QVERIFY(!m_nuvem->Caminhos().contains("POST /api/rep/ajustes"));
    }

    // One punch unmatched in the cloud and missing here counts in both totals; two clock rows
    // with one serial; a walk failing on its second page adds none of its counts.
    void conferirColetor()
    {
        // An inactive clock with the same serial; local punches of both clocks count for that
        // serial.
        m_banco.exec(QStringLiteral("INSERT INTO rep (codrep, descricao, ativo, marca, numerofabricacao) VALUES "
                                    "(2, 'ANTIGO', false, 'CONTROLID', 'SERIE-A')"));
        // Local NSR 1 on clock 1 and NSR 2 on the inactive clock 2.
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao) VALUES "
                     "(1, 1, '2026-12-01', '08:00'), (2, 2, '2026-12-01', '12:00')");
        auto m = [&](int nsr, const QString &estado) {
            m_nuvem->AdicionarMarcacaoColetor("SERIE-A", {{"nsr_origem", nsr}, {"estado", estado}, {"nome", "ANA"},
                                                          {"ocorrido_em_local", "2026-12-01T08:00"}});
        };
        // 1 matched; 2 and 3 without a link in the cloud, the state compared ignoring case; 3 is
        // also missing here.
        m(1, "casada");
        m(2, "SEM_VINCULO");
        m(3, "sem_vinculo");
        PromptRecorder prompts;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        cFuncoesModuloREP_Comunicacao::ConferirColetorNuvem();
        // Only the active clock is checked; punch 3 counts in both totals and is detailed twice.
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Conferência do coletor na Nuvem concluída.\r\nRelógios conferidos: 1\r\nBatidas que a Nuvem "
                                "tem: 3\r\nSó na Nuvem (faltam aqui): 1\r\nSem vínculo lá (documento não casou): 2\r\n\r\n"
                                "Detalhes:\r\n"
                                "Coletor SERIE-A NSR 2 (2026-12-01T08:00): a Nuvem recebeu a batida mas não sabe de quem é — o "
                                "documento não casou com nenhum funcionário lá.\r\n"
                                "Coletor SERIE-A NSR 3 (2026-12-01T08:00): a Nuvem recebeu a batida mas não sabe de quem é — o "
                                "documento não casou com nenhum funcionário lá.\r\n"
                                "Coletor SERIE-A NSR 3 (2026-12-01T08:00 ANA): existe na Nuvem e NÃO existe aqui. Recolha o AFD "
                                "do relógio outra vez."));
        QJsonObject p = SimuladorNuvem::PingPadrao(7, kTodos, true);
        p.insert("limite_pagina_padrao", 2);
        // Re-registering the token sets a page size of 2 for the second walk.
        m_nuvem->AdicionarToken(kToken, p);
        SimuladorNuvem::Resposta normal;
        normal.normal = true;
        SimuladorNuvem::Resposta falha;
        falha.status = 500;
        m_nuvem->Enfileirar("/api/rep/marcacoes-coletor", normal);
        // The walk's second page fails.
        m_nuvem->Enfileirar("/api/rep/marcacoes-coletor", falha);
        prompts.limpar();
        cFuncoesModuloREP_Comunicacao::ConferirColetorNuvem();
        // Totals stay 0 although the first page's detail is listed: a failed walk adds none of its
        // counts.
        QVERIFY2(prompts.ultimo().startsWith("Conferência do coletor na Nuvem concluída.\r\nRelógios conferidos: 0\r\nBatidas "
                                             "que a Nuvem tem: 0\r\nSó na Nuvem (faltam aqui): 0\r\nSem vínculo lá (documento "
                                             "não casou): 0\r\n\r\nDetalhes:\r\nColetor SERIE-A NSR 2"),
                 qPrintable(prompts.ultimo()));
        QVERIFY(prompts.ultimo().endsWith("REP RELOGIO NUVEM: Erro retornado pela Nuvem (HTTP 500): Internal Server Error"));
    }

    // "AFD do Coletor para a Nuvem": from the NSR after the cloud's, 202 listed and counted, the
    // approval question, an RWTech clock, and the automatic run kept out meanwhile.
    void enviarAFDColetor()
    {
        SimuladorControlID relogio;
        QVERIFY(relogio.Iniciar());
        relogio.DefinirLogin("admin", "s3nha");
        // A one-line AFD, served by both AFD routes of the simulated clock.
        const QString afd = "000000000" + QString("1").repeated(10) + "\r\n";
        relogio.DefinirAFD(afd);
        relogio.DefinirAFD671(afd);
        // Clock 1 points at the simulated clock; clock 2 is another brand and clock 3 has a blank
        // serial, both listed below and not sent.
        m_banco.exec(QStringLiteral("UPDATE rep SET enderecoip = '127.0.0.1', porta = '%1', usuario = 'admin', senha = 's3nha', "
                                    "numerofabricacao = 'SERIE-A'")
                         .arg(relogio.Porta()));
        m_banco.exec(QStringLiteral("INSERT INTO rep (codrep, descricao, ativo, marca, portaria, token, url_api, "
                                    "numerofabricacao, enderecoip, porta) VALUES (2, 'RWTECH', true, 'RWTECH', '1510', '%1', "
                                    "'%2', 'SERIE-RW', '127.0.0.1', '1'), (3, 'SEM SERIE', true, 'CONTROLID', '671', '%1', "
                                    "'%2', '  ', '127.0.0.1', '1')")
                         .arg(kToken, url()));
        // The cloud's last NSR for this serial is 1500, so the clock is asked from 1501.
        m_nuvem->DefinirColetor("SERIE-A", 1500, true);
        // The initial_nsr of the last AFD request the clock received, or -1 if there was none.
        auto nsrPedido = [&] {
            qint64 n = -1;
            for (const auto &r : relogio.Requisicoes())
                if (r.rota == "get_afd")
                    n = QJsonDocument::fromJson(r.corpo).object().value("initial_nsr").toInteger();
            return n;
        };
        PromptRecorder prompts;
        prompts.padrao = true;
        // Every clock ticked in the selection window.
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        // Ticks every row of the selection dataset held by the module's data module.
        auto marcarTodos = [] {
            DataSet *q = cFuncoesModuloREP_Comunicacao::CriarDM()->QListaREP;
            for (q->first(); !q->eof(); q->next()) {
                q->edit();
                q->setValue("marcador", true);
                q->post();
            }
        };
        // Runs when the selection window opens modally, and confirms it.
        NaJanelaModal<TFSelecionaREP>([&](TFSelecionaREP *j) {
            QVERIFY(j);
            marcarTodos();
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvem();
        QCOMPARE(nsrPedido(), 1501);
        QVERIFY(m_nuvem->AFDsRecebidos("SERIE-A").value(0).startsWith("000000000"));
        QCOMPARE(prompts.ultimo(),
                 QStringLiteral("Envio de AFD para a Nuvem concluído.\r\nRelógios enviados: 1\r\n\r\nOcorrências:\r\n"
                                "REP RWTECH: o envio de AFD para a Nuvem só está implementado para relógios Control iD.\r\n"
                                "REP SEM SERIE: sem Número de Fabricação (a série do coletor) no cadastro."));

        // A collector the cloud never saw, not approved: the question; no skips it, yes sends
        // and lists the 202. Meanwhile the automatic upload does nothing.
        m_banco.exec("UPDATE rep SET ativo = false WHERE codrep <> 1");
        // The collector is now unknown to the cloud and not approved.
        m_nuvem->DefinirColetor("SERIE-A", 0, false);
        relogio.LimparRequisicoes();
        prompts.limpar();
        // Yes to the first question and no to the second, the approval question, so nothing is
        // collected.
        prompts.respostas = {true, false};
        NaJanelaModal<TFSelecionaREP>([&](TFSelecionaREP *j) { j->BtnConfirmar->click(); });
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvem();
        QVERIFY2(prompts.ultimo().endsWith("REP RELOGIO NUVEM: coletor de série SERIE-A não aprovado na Nuvem — coleta não "
                                           "realizada."),
                 qPrintable(prompts.ultimo()));
        // No AFD request reached the clock.
        QCOMPARE(nsrPedido(), -1);

        int automaticos = -1, erros = -1, pedidosNoMeio = -1;
        // While the approval question is open the automatic upload runs; it must do nothing and
        // make no request while the manual run is in progress. Then the answer is yes.
        DefinirRespondedorAlerta([&](const QString &texto, TTipoAlerta, const QString &, const QString &) -> std::optional<bool> {
            if (texto.startsWith("O coletor de série")) {
                const int antes = m_nuvem->Requisicoes().size();
                cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(automaticos, erros);
                pedidosNoMeio = m_nuvem->Requisicoes().size() - antes;
            }
            prompts.alertas.append({texto, TASimNao});
            return true;
        });
        NaJanelaModal<TFSelecionaREP>([&](TFSelecionaREP *j) { j->BtnConfirmar->click(); });
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvem();
        // A recorder created after the manual run, to catch prompts of the automatic run below.
        PromptRecorder depois;
        QCOMPARE(automaticos, 0);
        QCOMPARE(erros, 0);
        QCOMPARE(pedidosNoMeio, 0);
        // Approved by the answer, the collector is read from NSR 1, its last being 0.
        QCOMPARE(nsrPedido(), 1);
        QVERIFY2(prompts.ultimo().startsWith("Envio de AFD para a Nuvem concluído.\r\nRelógios enviados: 1\r\n\r\nOcorrências:\r\n"
                                             "REP RELOGIO NUVEM: AFD recebido e GUARDADO pela Nuvem (HTTP 202)"),
                 qPrintable(prompts.ultimo()));

        // The timer's run on its own: approved collector, sent without a word.
        m_nuvem->DefinirColetor("SERIE-A", 7, true);
        // Approved with last NSR 7.
        relogio.LimparRequisicoes();
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(automaticos, erros);
        // One clock sent, from NSR 8, without any prompt.
        QCOMPARE(automaticos, 1);
        QCOMPARE(erros, 0);
        QCOMPARE(nsrPedido(), 8);
        QCOMPARE(depois.alertas.size(), 0);
    }

    // The automatic upload of a clock's AFD from the cloud's last NSR: a clock with an AFD is
    // read by it only, so a failed AFD request sends nothing built from its access log (whose ids
    // name other punches) and the next tick sends the AFD from the same NSR; a clock without an
    // AFD route (iDFace) is sent what its access log builds.
    void enviarAFDNumeracao_data()
    {
        // A clock with an AFD route whose first AFD request fails, and a clock without that route.
        QTest::addColumn<bool>("idface");
        QTest::newRow("relógio com AFD, pedido recusado uma vez") << false;
        QTest::newRow("iDFace, sem rota de AFD") << true;
    }
    void enviarAFDNumeracao()
    {
        QFETCH(bool, idface);
        SimuladorControlID::Opcoes opcoes;
        if (idface)
            opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID relogio(opcoes);
        QVERIFY(relogio.Iniciar());
        relogio.DefinirLogin("admin", "s3nha");
        // The clock's AFD holds NSR 1501 at 08:00; its access log holds id 1501 at 12:00 UTC for
        // user 7, whose CPF is the first employee's.
        const QByteArray afd = afd671({{1501, "08:00", "052998224725"}});
        relogio.DefinirAFD671(QString::fromLatin1(afd));
        relogio.AdicionarCpf(7, QStringLiteral("529.982.247-25"));
        const qint64 meioDia = QDateTime(QDate(2024, 3, 15), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
        relogio.AdicionarRegistroAcesso({1501, meioDia, 7});
        if (!idface)
            relogio.FalharUmaVez(QStringLiteral("get_afd"), 500, "{\"error\":\"memoria cheia\"}");
        m_banco.exec(QStringLiteral("UPDATE rep SET enderecoip = '127.0.0.1', porta = '%1', usuario = 'admin', "
                                    "senha = 's3nha'")
                         .arg(relogio.Porta()));
        m_nuvem->DefinirColetor("SERIE-A", 1500, true);
        int enviados = -1, erros = -1;
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        // Without an AFD route the upload is built from the access log: the punch carries the
        // log's 12:00, not the AFD's 08:00.
        if (idface) {
            QCOMPARE(enviados, 1);
            QCOMPARE(m_nuvem->AFDsRecebidos("SERIE-A").size(), 1);
            QVERIFY(m_nuvem->AFDsRecebidos("SERIE-A")[0].contains("000001501" "3" "2024-03-15T12:00:00"));
            return;
        }
        // The failed request counts as an error, and nothing built from the log is sent.
        QCOMPARE(enviados, 0);
        QCOMPARE(erros, 1);
        QVERIFY(m_nuvem->AFDsRecebidos("SERIE-A").isEmpty());
        // The next tick reads the AFD from the same NSR and sends it unchanged.
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        QCOMPARE(enviados, 1);
        QCOMPARE(m_nuvem->AFDsRecebidos("SERIE-A"), QList<QByteArray>{afd});
    }

    // The cloud refuses one AFD upload: nothing counts as sent, the log says why, and the next
    // tick asks the cloud's last NSR again and sends the same punches, once; a tick after that
    // sends nothing new.
    void enviarAFDRecusadoUmaVez_data()
    {
        // Two refusals, with a JSON body and with none; the log must name the status either way.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("HTTP 500") << 500 << QByteArray("{\"erro\":\"falha interna\"}");
        QTest::newRow("HTTP 503 sem corpo") << 503 << QByteArray();
    }
    void enviarAFDRecusadoUmaVez()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        SimuladorControlID relogio;
        QVERIFY(relogio.Iniciar());
        relogio.DefinirLogin("admin", "s3nha");
        const QByteArray afd = afd671({{1501, "08:00", "052998224725"}, {1502, "12:00", "052998224725"}});
        relogio.DefinirAFD671(QString::fromLatin1(afd));
        m_banco.exec(QStringLiteral("UPDATE rep SET enderecoip = '127.0.0.1', porta = '%1', usuario = 'admin', "
                                    "senha = 's3nha'")
                         .arg(relogio.Porta()));
        m_nuvem->DefinirColetor("SERIE-A", 1500, true);
        SimuladorNuvem::Resposta recusa;
        recusa.status = status;
        recusa.corpo = corpo;
        // The next AFD upload is refused once with the row's status and body.
        m_nuvem->Enfileirar("POST /api/rep/afd", recusa);
        const auto nsrsPedidos = [&] {
            QList<qint64> l;
            for (const auto &r : relogio.Requisicoes())
                if (r.rota == "get_afd")
                    l << QJsonDocument::fromJson(r.corpo).object().value("initial_nsr").toInteger();
            return l;
        };
        // The log's size before the tick; only text written after it is checked.
        const qint64 logAntes = QFileInfo(ArquivoLogErro()).size();
        int enviados = -1, erros = -1;
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        QCOMPARE(enviados, 0);
        QCOMPARE(erros, 1);
        QVERIFY(m_nuvem->AFDsRecebidos("SERIE-A").isEmpty());
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(qMax<qint64>(logAntes, 0));
        const QString novo = QString::fromUtf8(log.readAll());
        // The new log text names the clock and the status.
        QVERIFY2(novo.contains(QStringLiteral("REP RELOGIO NUVEM: ")) && novo.contains(QString::number(status)),
                 qPrintable(novo));

        // The cloud still holds 1500, so the clock is asked from 1501 again and the two punches
        // are sent once.
        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        QCOMPARE(enviados, 1);
        QCOMPARE(erros, 0);
        QCOMPARE(m_nuvem->AFDsRecebidos("SERIE-A"), QList<QByteArray>{afd});
        QCOMPARE(nsrsPedidos(), QList<qint64>({1501, 1501}));

        cFuncoesModuloREP_Comunicacao::EnviarAFDNuvemAutomatico(enviados, erros);
        // After that upload the cloud's last NSR is 1502, so the next request starts at 1503.
        QCOMPARE(nsrsPedidos(), QList<qint64>({1501, 1501, 1503}));
        const QList<QByteArray> recebidos = m_nuvem->AFDsRecebidos("SERIE-A");
        // No later upload repeats 1501 or 1502.
        for (qsizetype i = 1; i < recebidos.size(); ++i)
            QVERIFY(!recebidos[i].contains("000001501") && !recebidos[i].contains("000001502"));
    }
};

// The full application form of main, as some tests open the clock selection window.
QTEST_MAIN(TstNuvem)
#include "tst_nuvem.moc"
