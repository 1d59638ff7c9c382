// The communication module's cloud routines: punches and adjustments from the cloud, the
// collectors' AFD and the local adjustments to it, and the collector check.
#include "collection/comunicacao.h"
#include "collection/nuvem/repnuvemapi.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "shell/acoes/acoes.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace cFuncoesModuloREP_Comunicacao {

namespace {

// Module name stamped on every error-log entry written by Executar and by the automatic send's
// log.
const QString kModulo = QStringLiteral("REP_Comunicacao");
// Count of manual routines in progress. Each TComunicacaoEmAndamento adds one for its lifetime, so
// overlapping guards keep it above zero until the last one ends.
int g_emAndamento = 0;
// True only while EnviarAFDNuvemAutomatico is walking its clocks. It is set after that routine has
// checked ComunicacaoEmAndamento and is cleared by its scope guard on every exit.
bool g_automaticoEmAndamento = false;

// Window for pending adjustments. Only adjustments whose punch date is on or after today minus 60
// days are picked. If today is the 100th day of the year, punches from the 40th day on qualify.
// The same number is shown in the messages.
constexpr int kDiasAjustes = 60;

// What the cloud said before a collector's AFD may go: the ping and the collector's state.
struct TPreparoAFD
{
    // Starts as Pronto. The steps run in order (ping, permissions, collector query), and the first
    // one that fails sets its state and ends the preparation, so a later state means the earlier
    // steps passed.
    enum Resultado { Pronto, FalhaPing, SemEscrita, FalhaConsulta } resultado = Pronto;
    TREPNuvemPing ping;
    // Last NSR the cloud holds for this collector. The download starts one after it, so 0 means
    // from NSR 1.
    int ultimoNSR = 0;
    // Whether the cloud has approved the collector. The manual send asks the user when it is
    // false; the automatic send postpones the clock.
    bool aprovado = false;
    QString erro;
};

// Pings with the token, requires write permission and the "afd" endpoint, then asks for the
// collector's last NSR and approval. antesDaConsulta runs only once the ping and permissions have
// passed, so the manual send can change its progress text just before the query. erro holds the
// failing call's text on FalhaPing and FalhaConsulta.
TPreparoAFD PrepararAFD(const QString &token, const QString &url, const QString &serie,
                        const std::function<void()> &antesDaConsulta = {})
{
    TPreparoAFD p;
    if (!TREPNuvemAPI::Ping(token, url, p.ping, p.erro)) {
        p.resultado = TPreparoAFD::FalhaPing;
        return p;
    }
    // Either a missing write permission or a missing "afd" endpoint gives SemEscrita, and the
    // collector is then not queried at all.
    if (!p.ping.EscritaLiberada || !p.ping.TemEndpoint(QStringLiteral("afd"))) {
        p.resultado = TPreparoAFD::SemEscrita;
        return p;
    }
    if (antesDaConsulta)
        antesDaConsulta();
    bool conhecido = false;
    QString formato, ultimoAfdEm;
    // A failed query sets FalhaConsulta. Callers check resultado first, so ultimoNSR and aprovado
    // are not read in that case.
    if (!TREPNuvemAPI::ConsultarUltimoNSRColetor(token, url, serie, p.ultimoNSR, conhecido, p.aprovado, formato,
                                                 ultimoAfdEm, p.erro))
        p.resultado = TPreparoAFD::FalhaConsulta;
    return p;
}

// The clock list standing on the row of codrep (the device set-up reads it).
bool PosicionarLista(DataSet *q, int codrep)
{
    for (q->first(); !q->eof(); q->next())
        if (q->value(QStringLiteral("codrep")).toInt() == codrep)
            return true;
    return false;
}

// A menu routine: failures are logged and shown after the routine's own words.
void Executar(const QString &tabela, const QString &rotina, const QString &prefixo, const std::function<void()> &fn)
{
    try {
        TComunicacaoEmAndamento andamento;
        fn();
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
        GravarLogErro(kModulo, tabela, rotina, erro);
        MostrarAlerta(prefixo + erro);
    }
}

} // namespace

// Raises the shared counter. Pairs one-to-one with the destructor, so scopes can nest.
TComunicacaoEmAndamento::TComunicacaoEmAndamento()
{
    ++g_emAndamento;
}

TComunicacaoEmAndamento::~TComunicacaoEmAndamento()
{
    --g_emAndamento;
}

// True while any manual routine is inside Executar, or while the automatic send runs. The
// automatic send uses it to skip a tick.
bool ComunicacaoEmAndamento()
{
    return g_emAndamento > 0 || g_automaticoEmAndamento;
}

// Runs the cloud punch import under Executar, so failures are logged against repafdregistro3 and
// shown with the receive prefix.
void ReceberMarcacoesNuvemAPI()
{
    Executar(QStringLiteral("repafdregistro3"), QStringLiteral("ReceberMarcacoesNuvemAPI"),
             QStringLiteral("Erro ao receber marcações via Nuvem API: "),
             [] { TREPNuvemAPI::ImportarMarcacoesNuvem(0, CriarDM()->Banco()); });
}

// Same pattern as the punch import, for adjustments, logged against repmotivoponto.
void ReceberAjustesNuvemAPI()
{
    Executar(QStringLiteral("repmotivoponto"), QStringLiteral("ReceberAjustesNuvemAPI"),
             QStringLiteral("Erro ao receber ajustes via Nuvem API: "),
             [] { TREPNuvemAPI::ImportarAjustesNuvem(0, CriarDM()->Banco()); });
}

// Manual AFD send. It checks migrations, lets the user tick clocks, confirms, then for each ticked
// clock prepares with the cloud, downloads the AFD from the NSR after the cloud's last one and
// posts it. Each clock's problem becomes an occurrence instead of stopping the others.
void EnviarAFDNuvem()
{
    Executar(QStringLiteral("rep"), QStringLiteral("EnviarAFDNuvem"),
             QStringLiteral("Erro ao enviar o AFD para a Nuvem: "), [] {
    TDMREP_Comunicacao *dm = CriarDM();
    const QSqlDatabase db = dm->Banco();
    // Stops quietly when AlertarMigracoesPendentes returns false.
    if (!TREPNuvemAPI::AlertarMigracoesPendentes(db))
        return;
    // The ticked clocks are read back below from the marcador column of QListaREP.
    if (!SelecionaREP())
        return;
    if (!MostrarAlerta(QStringLiteral("Deseja enviar o AFD dos REP selecionados para a Nuvem do Prontivex?"), TASimNao))
        return;
    DataSet *q = dm->QListaREP;
    struct Marcado {
        int codrep;
        QString descricao, marca, portaria, porta;
    };
    // The ticked rows are copied first, because the loop later moves the same cursor with
    // PosicionarLista; walking q directly would be disturbed by that.
    QList<Marcado> marcados;
    for (q->first(); !q->eof(); q->next())
        if (q->value(QStringLiteral("marcador")).toBool())
            marcados.append({q->value(QStringLiteral("codrep")).toInt(), q->value(QStringLiteral("descricao")).toString(),
                             q->value(QStringLiteral("marca")).toString(), q->value(QStringLiteral("portaria")).toString(),
                             q->value(QStringLiteral("porta")).toString()});
    // One progress window stays open for the whole loop and is closed before the summary alert.
    TCarregandoAberto progresso;
    QStringList ocorrencias;
    int enviados = 0;
    for (const Marcado &m : std::as_const(marcados)) {
        // Every occurrence is prefixed with the clock's description, so the final list names the
        // clock.
        auto ocorrencia = [&](const QString &texto) { ocorrencias << QStringLiteral("REP %1: %2").arg(m.descricao, texto); };
        QSqlQuery c = ExecutarConsulta(db,
                                       QStringLiteral("SELECT COALESCE(token, '') AS token, COALESCE(url_api, '') AS "
                                                      "url_api, COALESCE(numerofabricacao, '') AS numerofabricacao "
                                                      "FROM rep WHERE codrep = ?"),
                                       {m.codrep});
        // A row that is no longer found leaves the token empty and is reported as missing a token.
        const bool achado = c.next();
        const QString token = achado ? c.value(0).toString().trimmed() : QString();
        const QString url = achado ? c.value(1).toString().trimmed() : QString();
        const QString serie = achado ? c.value(2).toString().trimmed() : QString();
        if (token.isEmpty()) {
            ocorrencia(QStringLiteral("sem Token da Nuvem no cadastro."));
            continue;
        }
        if (serie.isEmpty()) {
            ocorrencia(QStringLiteral("sem Número de Fabricação (a série do coletor) no cadastro."));
            continue;
        }
        TextoCarregando(QStringLiteral("Conferindo o token do REP \"%1\"...").arg(m.descricao));
        // The callback only updates the progress text between the ping and the NSR query.
        const TPreparoAFD p = PrepararAFD(token, url, serie, [&] {
            TextoCarregando(QStringLiteral("Perguntando à Nuvem até onde ela já recebeu do REP \"%1\"...").arg(m.descricao));
        });
        if (p.resultado == TPreparoAFD::FalhaPing || p.resultado == TPreparoAFD::FalhaConsulta) {
            ocorrencia(p.erro);
            continue;
        }
        if (p.resultado == TPreparoAFD::SemEscrita) {
            ocorrencia(QStringLiteral("a Nuvem não liberou o envio de AFD para esta empresa (escrita liberada: %1; endpoints "
                                      "do token: %2). Marque \"aceitar o AFD do coletor\" e o endpoint \"afd\" em "
                                      "/ponto/configuração no Prontivex Online, e gere o token de novo.")
                           .arg(p.ping.EscritaLiberada ? QStringLiteral("sim") : QStringLiteral("não"), p.ping.Endpoints));
            continue;
        }
        // An unapproved collector is only downloaded when the user answers yes. Answering no
        // records an occurrence and moves on to the next clock.
        if (!p.aprovado
            && !MostrarAlerta(QStringLiteral("O coletor de série %1 ainda NÃO está aprovado na Nuvem.\r\n\r\nO envio vai "
                                             "responder 202 e o lote vai ficar guardado esperando um administrador aprovar "
                                             "lá — e reenviar depois não destrava.\r\n\r\nBaixar o AFD do relógio \"%2\" "
                                             "assim mesmo?")
                                  .arg(serie, m.descricao),
                              TASimNao)) {
            ocorrencia(QStringLiteral("coletor de série %1 não aprovado na Nuvem — coleta não realizada.").arg(serie));
            continue;
        }
        // The list cursor must stand on this clock's row before ConfigurarRelogio. A clock no
        // longer in the list goes to Falhar instead of becoming an occurrence.
        if (!PosicionarLista(q, m.codrep))
            Falhar(QStringLiteral("O REP %1 não está mais ativo.").arg(m.descricao));
        // ConfigurarRelogio returns the driver chosen for the row. Only "CONTROLID" proceeds; any
        // other driver becomes an occurrence.
        if (ConfigurarRelogio(m.marca, m.portaria, m.porta) != u"CONTROLID") {
            ocorrencia(QStringLiteral("o envio de AFD para a Nuvem só está implementado para relógios Control iD."));
            continue;
        }
        // Example: if the cloud last received NSR 1500, the download starts at 1501; if the cloud
        // knows nothing (0), it starts at 1.
        const int inicial = p.ultimoNSR + 1;
        TextoCarregando(QStringLiteral("Baixando o AFD do REP \"%1\" a partir do NSR %2...").arg(m.descricao).arg(inicial));
        // The cloud counts the clock's AFD: its access log, whose ids name other punches, only for a
        // clock without an AFD route.
        const QString arquivo = dm->RelogioPontoC1.BaixaAFD(QString(), inicial, TCLeituraAFD::AFDOuAcessosSemAFD);
        TextoCarregando(QStringLiteral("Enviando o AFD do REP \"%1\" para a Nuvem...").arg(m.descricao));
        int status = 0;
        QString mensagem;
        // A true return counts as sent, even with status 202. The 202 message is still recorded so
        // the user learns the batch is being held. A false return is recorded and not counted.
        if (TREPNuvemAPI::EnviarAFD(token, url, serie, arquivo, p.ping.AfdBytesMaximo, status, mensagem)) {
            ++enviados;
            if (status == 202)
                ocorrencia(mensagem);
        } else {
            ocorrencia(mensagem);
        }
    }
    progresso.Fechar();
    MostrarAlerta(TextoComOcorrencias(
        QStringLiteral("Envio de AFD para a Nuvem concluído.\r\nRelógios enviados: %1").arg(enviados), ocorrencias));
    });
}

// Unattended variant of the AFD send. It reports through the two counters and the error log
// instead of dialogs, and it never asks about approval.
void EnviarAFDNuvemAutomatico(int &Enviados, int &Erros)
{
    Enviados = 0;
    // Both counters are zeroed before the early returns, so a skipped tick reports 0 and 0.
    Erros = 0;
    // A tick that finds any communication running waits for the next one: it must never
    // reconfigure a clock a manual run is using.
    if (ComunicacaoEmAndamento())
        return;
    // The flag is raised only after the check above. The Limpar destructor clears it on every
    // return path, including an exception escaping the loop.
    g_automaticoEmAndamento = true;
    struct Limpar {
        ~Limpar() { g_automaticoEmAndamento = false; }
    } limpar;
    auto log = [](const QString &texto) {
        GravarLogErro(kModulo, QStringLiteral("rep"), QStringLiteral("EnviarAFDNuvemAutomatico"), texto, false, false);
    };
    TDMREP_Comunicacao *dm = CriarDM();
    const QSqlDatabase db = dm->Banco();
    const QString pendentes = TREPNuvemAPI::MigracoesNuvemPendentes(db);
    if (!pendentes.isEmpty()) {
        // Line breaks in the pending list are turned into spaces so the log entry stays on one
        // line.
        log(QStringLiteral("Envio automático do AFD desligado: faltam migrations neste banco: ")
            + QString(pendentes).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return;
    }
    // Only active clocks whose token and series are non-empty after trimming, in codrep order. The
    // manual send instead reports these cases as occurrences.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT codrep, descricao, marca, portaria, porta, COALESCE(token, '') AS "
                                                      "token, COALESCE(url_api, '') AS url_api, COALESCE(numerofabricacao, "
                                                      "'') AS numerofabricacao FROM rep WHERE ativo = TRUE AND token IS NOT "
                                                      "NULL AND TRIM(token) <> '' AND numerofabricacao IS NOT NULL AND "
                                                      "TRIM(numerofabricacao) <> '' ORDER BY codrep"));
    struct Relogio {
        int codrep;
        QString descricao, marca, portaria, porta, token, url, serie;
    };
    // The rows are copied before the loop, so the query is finished before any clock is contacted.
    QList<Relogio> relogios;
    while (q.next())
        relogios.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString().trimmed(), q.value(6).toString().trimmed(),
                         q.value(7).toString().trimmed()});
    for (const Relogio &r : std::as_const(relogios)) {
        // Each clock has its own try. An exception on one adds to Erros and is logged, and the
        // loop continues with the next clock.
        try {
            const TPreparoAFD p = PrepararAFD(r.token, r.url, r.serie);
            if (p.resultado == TPreparoAFD::FalhaPing || p.resultado == TPreparoAFD::FalhaConsulta) {
                ++Erros;
                log(QStringLiteral("REP %1: %2").arg(r.descricao, p.erro));
                continue;
            }
            if (p.resultado == TPreparoAFD::SemEscrita) {
                ++Erros;
                log(QStringLiteral("REP %1: a Nuvem não liberou o envio de AFD (endpoints do token: %2).")
                        .arg(r.descricao, p.ping.Endpoints));
                continue;
            }
            // An unapproved collector is logged but moves neither counter; it is tried again on a
            // later tick.
            if (!p.aprovado) {
                log(QStringLiteral("REP %1: coletor de série %2 ainda não aprovado na Nuvem — coleta adiada. Um administrador "
                                   "precisa aprová-lo lá.")
                        .arg(r.descricao, r.serie));
                continue;
            }
            // The clock list is reopened before each clock so that PosicionarLista searches rows
            // as they are now; the manual routine reuses the list SelecionaREP left.
            dm->AbrirListaREP();
            if (!PosicionarLista(dm->QListaREP, r.codrep))
                Falhar(QStringLiteral("O REP não está mais ativo."));
            // A clock that is not Control iD is skipped silently, with no counter and no log.
            if (ConfigurarRelogio(r.marca, r.portaria, r.porta) != u"CONTROLID")
                continue;
            const QString arquivo =
                dm->RelogioPontoC1.BaixaAFD(QString(), p.ultimoNSR + 1, TCLeituraAFD::AFDOuAcessosSemAFD);
            int status = 0;
            QString mensagem;
            if (TREPNuvemAPI::EnviarAFD(r.token, r.url, r.serie, arquivo, p.ping.AfdBytesMaximo, status, mensagem)) {
                ++Enviados;
                // As in the manual send, a 202 counts as sent and its message is logged.
                if (status == 202)
                    log(QStringLiteral("REP %1: %2").arg(r.descricao, mensagem));
            } else {
                ++Erros;
                log(QStringLiteral("REP %1: %2").arg(r.descricao, mensagem));
            }
        } catch (...) {
            ++Erros;
            log(QStringLiteral("REP %1: %2").arg(r.descricao, TextoExcecaoAtual()));
        }
    }
}

// Sends local adjustments of the last kDiasAjustes days to the cloud as pending requests. The
// credentials come from the first active clock, by codrep, that has a token.
void EnviarAjustesNuvem()
{
    Executar(QStringLiteral("repmotivoponto"), QStringLiteral("EnviarAjustesNuvem"),
             QStringLiteral("Erro ao enviar ajustes para a Nuvem: "), [] {
    TDMREP_Comunicacao *dm = CriarDM();
    const QSqlDatabase db = dm->Banco();
    if (!TREPNuvemAPI::AlertarMigracoesPendentes(db))
        return;
    QSqlQuery r = ExecutarConsulta(db, QStringLiteral("SELECT descricao, COALESCE(token, '') AS token, COALESCE(url_api, "
                                                      "'') AS url_api FROM rep WHERE ativo = TRUE AND token IS NOT NULL "
                                                      "AND TRIM(token) <> '' ORDER BY codrep LIMIT 1"));
    if (!r.next()) {
        MostrarAlerta(QStringLiteral("Nenhum REP ativo tem o Token da Nuvem configurado."));
        return;
    }
    const QString token = r.value(1).toString().trimmed(), url = r.value(2).toString().trimmed();
    TREPNuvemPing ping;
    QString erro;
    if (!TREPNuvemAPI::Ping(token, url, ping, erro)) {
        MostrarAlerta(QStringLiteral("Não foi possível falar com a Nuvem: ") + erro);
        return;
    }
    // Requires both write permission and the "ajustes-enviar" endpoint on the token.
    if (!ping.EscritaLiberada || !ping.TemEndpoint(QStringLiteral("ajustes-enviar"))) {
        MostrarAlerta(QStringLiteral("Esta empresa ainda não libera o envio de ajustes para a Nuvem.\r\nEndpoints do token: ")
                      + ping.Endpoints + QStringLiteral("\r\n")
                      + QStringLiteral("É preciso que a credencial tenha \"ajustes-enviar\" marcado e a escrita liberada."));
        return;
    }
    TCarregandoAberto progresso(QStringLiteral("Carregando o de-para de funcionários..."));
    QHash<int, int> dePara;
    int naoResolvidos = 0;
    // Fills dePara with one entry per matched cloud employee, keyed by cloud id and holding the
    // local employee code, as the reversal below reads it.
    if (!TREPNuvemAPI::CarregarDeParaFuncionarios(token, url, &dePara, naoResolvidos, erro, ping.LimitePaginaPadrao, db)) {
        progresso.Fechar();
        MostrarAlerta(QStringLiteral("Falha ao carregar o de-para de funcionários: ") + erro);
        return;
    }
    // Local employee -> cloud id; when two cloud employees match one local employee the
    // lowest cloud id stands.
    QHash<int, int> reverso;
    // Example: dePara {7→3, 4→3} gives reverso {3→4}, because the lower cloud id wins whatever the
    // order of iteration.
    for (auto it = dePara.cbegin(); it != dePara.cend(); ++it)
        if (!reverso.contains(it.value()) || it.key() < reverso.value(it.value()))
            reverso.insert(it.value(), it.key());
    // Picks adjustments never sent (no cloud id and no send time), joined to their punch. The NSR
    // falls back to nsr_nuvem and then to 0, and a missing employee becomes 0. Rows are ordered by
    // adjustment code.
    QSqlQuery p = ExecutarConsulta(
        db,
        QStringLiteral("SELECT mp.codrepmotivoponto, COALESCE(mp.tipo, ''), COALESCE(m.motivo, ''), "
                       "COALESCE(r3.codrepfuncionario, 0), COALESCE(r3.nsr, r3.nsr_nuvem, 0), r3.datamarcacao, "
                       "COALESCE(r3.horamarcacao, ''), COALESCE(r3.tipomobile, ''), COALESCE(r.numerofabricacao, '') "
                       "FROM repmotivoponto mp "
                       "INNER JOIN repafdregistro3 r3 ON r3.codrepafdregistro3 = mp.codrepgerenciamentodeponto "
                       "LEFT JOIN repmotivo m ON m.codrepmotivo = mp.codrepmotivo "
                       "LEFT JOIN rep r ON r.codrep = r3.codrep "
                       "WHERE mp.idajuste_nuvem IS NULL AND mp.enviado_nuvem_em IS NULL AND r3.datamarcacao >= ? "
                       "ORDER BY mp.codrepmotivoponto"),
        {QDate::currentDate().addDays(-kDiasAjustes)});
    struct Pendente {
        int cod;
        QString tipo, motivo;
        int funcionario, nsr;
        QDate data;
        QString hora, tipomobile, serie;
    };
    // All pending rows are read before any send, because the loop updates repmotivoponto as it
    // goes.
    QList<Pendente> pendentes;
    while (p.next())
        pendentes.append({p.value(0).toInt(), p.value(1).toString(), p.value(2).toString(), p.value(3).toInt(),
                          p.value(4).toInt(), p.value(5).toDate(), p.value(6).toString(), p.value(7).toString(),
                          p.value(8).toString()});
    progresso.Fechar();
    if (pendentes.isEmpty()) {
        MostrarAlerta(
            QStringLiteral("Não há ajuste local pendente de envio para a Nuvem nos últimos %1 dias.").arg(kDiasAjustes));
        return;
    }
    if (!MostrarAlerta(QStringLiteral("Serão enviados %1 ajuste(s) lançados aqui para a Nuvem (marcações dos últimos %2 "
                                      "dias).\r\n\r\nEles entram PENDENTES lá e alguém precisa aprovar cada um. Confirma?")
                           .arg(pendentes.size())
                           .arg(kDiasAjustes),
                       TASimNao))
        return;
    TCarregandoAberto envio;
    QStringList ocorrencias;
    int enviados = 0;
    for (const Pendente &a : std::as_const(pendentes)) {
        // Only "I" (trimmed, any case) means an inclusion; any other value, empty included, is
        // sent as a desconsideração.
        const QString tipo = a.tipo.trimmed().compare(QStringLiteral("I"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("inclusao")
                                 : QStringLiteral("desconsideracao");
        // A punch from the cloud's punch route carries the cloud's NSR, not a collector's.
        const QString serie = a.tipomobile.trimmed().compare(QStringLiteral("API"), Qt::CaseInsensitive) == 0
                                  ? QString()
                                  : a.serie.trimmed();
        // A desconsideração must point at an existing punch by NSR, so one with NSR 0 is not sent.
        // An inclusion may go with NSR 0.
        if (tipo == u"desconsideracao" && a.nsr <= 0) {
            ocorrencias << QStringLiteral("Ajuste %1: é uma desconsideração sobre marcação sem NSR, que não tem como ser "
                                          "apontada na Nuvem — não enviado.")
                               .arg(a.cod);
            continue;
        }
        TextoCarregando(QStringLiteral("Enviando ajuste %1 para a Nuvem...").arg(a.cod));
        // Employee 0 (punch without an employee) and employees the cloud did not match are both
        // refused here.
        if (!reverso.contains(a.funcionario)) {
            ocorrencias << QStringLiteral("Ajuste %1: o funcionário %2 não tem correspondente na Nuvem — não enviado.")
                               .arg(a.cod)
                               .arg(a.funcionario);
            continue;
        }
        int id = 0, status = 0;
        QString mensagem;
        if (TREPNuvemAPI::EnviarAjusteNuvem(token, url, tipo, reverso.value(a.funcionario),
                                            a.data.toString(QStringLiteral("yyyy-MM-dd")), a.hora.trimmed(), a.motivo,
                                            QStringLiteral("DESK-%1").arg(a.cod), a.nsr, serie, id, status, mensagem)) {
            ++enviados;
            // Stamping the send time and the returned id excludes the row from the next run's
            // query. A failed send leaves it pending so the next run retries it.
            ExecutarConsulta(db,
                             QStringLiteral("UPDATE repmotivoponto SET enviado_nuvem_em = ?, idajuste_nuvem_enviado = ? "
                                            "WHERE codrepmotivoponto = ?"),
                             {QDateTime::currentDateTime(), id, a.cod});
        } else {
            ocorrencias << QStringLiteral("Ajuste %1: %2").arg(a.cod).arg(mensagem);
        }
    }
    envio.Fechar();
    MostrarAlerta(TextoComOcorrencias(QStringLiteral("Envio de ajustes para a Nuvem concluído.\r\nAjustes enviados: %1\r\n\r\n"
                                                     "Eles entram PENDENTES lá e, nesse estado, não alteram o espelho da "
                                                     "Nuvem até alguém aprovar.")
                                          .arg(enviados),
                                      ocorrencias));
    });
}

// Compares each active clock's collector with the cloud's punches. It needs a token, a series and
// the "marcacoes-coletor" endpoint, and it sums the counts of the clocks that succeed.
void ConferirColetorNuvem()
{
    Executar(QStringLiteral("rep"), QStringLiteral("ConferirColetorNuvem"),
             QStringLiteral("Erro ao conferir o coletor na Nuvem: "), [] {
    TDMREP_Comunicacao *dm = CriarDM();
    const QSqlDatabase db = dm->Banco();
    if (!TREPNuvemAPI::AlertarMigracoesPendentes(db))
        return;
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT codrep, descricao, COALESCE(token, '') AS token, "
                                                      "COALESCE(url_api, '') AS url_api, COALESCE(numerofabricacao, '') "
                                                      "AS numerofabricacao FROM rep WHERE ativo = TRUE AND token IS NOT "
                                                      "NULL AND TRIM(token) <> '' AND numerofabricacao IS NOT NULL AND "
                                                      "TRIM(numerofabricacao) <> '' ORDER BY codrep"));
    struct Relogio {
        QString descricao, token, url, serie;
    };
    QList<Relogio> relogios;
    while (q.next())
        relogios.append({q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                         q.value(4).toString().trimmed()});
    if (relogios.isEmpty()) {
        MostrarAlerta(QStringLiteral("Nenhum REP ativo tem Token da Nuvem e Número de Fabricação preenchidos."));
        return;
    }
    TCarregandoAberto progresso;
    QStringList detalhes;
    int conferidos = 0, nuvem = 0, soNuvem = 0, semVinculo = 0;
    for (const Relogio &r : std::as_const(relogios)) {
        TextoCarregando(QStringLiteral("Conferindo o coletor do REP \"%1\" na Nuvem...").arg(r.descricao));
        TREPNuvemPing ping;
        QString erro;
        if (!TREPNuvemAPI::Ping(r.token, r.url, ping, erro)) {
            detalhes << QStringLiteral("REP %1: %2").arg(r.descricao, erro);
        } else if (ping.TemEndpoint(QStringLiteral("marcacoes-coletor"))) {
            // Per-clock counts are added to the totals only when the call succeeds. detalhes goes
            // into the call, which may add its own lines.
            int n = 0, s = 0, v = 0;
            if (TREPNuvemAPI::ConferirMarcacoesColetor(r.token, r.url, r.serie, n, s, v, detalhes, erro,
                                                       ping.LimitePaginaPadrao, db)) {
                ++conferidos;
                nuvem += n;
                soNuvem += s;
                semVinculo += v;
            } else {
                detalhes << QStringLiteral("REP %1: %2").arg(r.descricao, erro);
            }
        } else {
            detalhes << QStringLiteral("REP %1: o token não tem o endpoint \"marcacoes-coletor\" marcado (liberados: %2).")
                            .arg(r.descricao, ping.Endpoints);
        }
    }
    progresso.Fechar();
    // The summary shows the totals over the clocks conferred, followed by the collected details
    // under their heading.
    MostrarAlerta(TextoComOcorrencias(QStringLiteral("Conferência do coletor na Nuvem concluída.\r\nRelógios conferidos: "
                                                     "%1\r\nBatidas que a Nuvem tem: %2\r\nSó na Nuvem (faltam aqui): "
                                                     "%3\r\nSem vínculo lá (documento não casou): %4")
                                          .arg(conferidos)
                                          .arg(nuvem)
                                          .arg(soNuvem)
                                          .arg(semVinculo),
                                      detalhes, QStringLiteral("Detalhes:")));
    });
}

// Binds each routine to its action id. The automatic send and the token test are registered with
// their own signatures, separate from the plain menu routines.
void RegistrarNuvem()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberMarcacoesNuvemAPI, [](QWidget *) { ReceberMarcacoesNuvemAPI(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberAjustesNuvemAPI, [](QWidget *) { ReceberAjustesNuvemAPI(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarAFDNuvem, [](QWidget *) { EnviarAFDNuvem(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarAjustesNuvem, [](QWidget *) { EnviarAjustesNuvem(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ConferirColetorNuvem, [](QWidget *) { ConferirColetorNuvem(); });
    Acoes::Registrar<Acoes::EnviarAFDNuvemAutomatico>(Acoes::EnviarAFDNuvemAutomaticoNome,
                                                      [](int &e, int &f) { EnviarAFDNuvemAutomatico(e, f); });
    Acoes::Registrar<Acoes::TestarTokenNuvem>(Acoes::TestarTokenNuvemNome,
                                              [](const QString &t, const QString &u, QString &relatorio) {
                                                  return TREPNuvemAPI::TestarToken(t, u, relatorio);
                                              });
}

} // namespace cFuncoesModuloREP_Comunicacao
