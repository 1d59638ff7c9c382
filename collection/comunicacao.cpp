#include "collection/comunicacao.h"

#include "collection/comunicacaoajustes.h"
#include "collection/comunicacaofuncionarios.h"
#include "collection/datainicial.h"
#include "collection/enviarfuncionariosarquivo.h"
#include "collection/extratoafd.h"
#include "collection/repconfiguracao.h"
#include "collection/pisencontrados.h"
#include "collection/selecionarep.h"
#include "collection/testecomunicacao.h"
#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/dados/conexao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/dados/registroemitente.h"
#include "core/ui/arquivos.h"
#include "shell/acoes/acoes.h"

#include <QApplication>
#include <QDir>
#include <QSqlRecord>

namespace {

const QString kModulo = QStringLiteral("REP_Comunicacao");

std::unique_ptr<TDMREP_Comunicacao> g_dm;
TResultadoImportacaoAFD g_ultima;
std::function<void(const TResultadoImportacaoAFD &)> g_exibirNaoEncontrados;
std::function<QString(const QString &)> g_perguntaDataInicial;
QString g_dataInicial; // the last answer of the start-date dialog

void Logar(const QString &rotina, const QString &erro, bool mostrar = true)
{
    GravarLogErro(kModulo, QString(), rotina, erro, mostrar);
}

// The ten POINTLine models of the vendor library, in the order of their model values.
const QStringList &ModelosDLL()
{
    static const QStringList m = {
        QStringLiteral("POINTLine 1510 Card"),       QStringLiteral("POINTLine 1510 BIOProx"),
        QStringLiteral("POINTLine 1510 Duo Card"),   QStringLiteral("POINTLine 1510 Duo Card Bio"),
        QStringLiteral("POINTLine 1510 Prox-S"),     QStringLiteral("POINTLine 1510 BioProx-S"),
        QStringLiteral("POINTLine 1510 BioProx-BS"), QStringLiteral("POINTLine 1510 Bio-MBC"),
        QStringLiteral("POINTLine 1510 BioProx-BC"), QStringLiteral("POINTLine 1510 BioProx-C"),
    };
    return m;
}

} // namespace

QString TextoComando(TComando Comando)
{
    switch (Comando) {
    case TLerQtdPapel:
    case TLerQtdPoucoPapel:
        return QStringLiteral("Lendo Quantidade de Papel...");
    case TLerHorariodeVerao:
        return QStringLiteral("Lendo Horário de Verão...");
    case TLerPapelEnroscado:
        return QStringLiteral("Lendo Papel Enrolado...");
    case TLerEmpregador:
        return QStringLiteral("Lendo Empregador...");
    case TLerFuncionarios:
        return QStringLiteral("Lendo Funcionário...");
    case TLerDigital:
        return QStringLiteral("Lendo Digital...");
    case TLerMarcacoes:
        return QStringLiteral("Lendo Marcações...");
    case TEnviarDataHora:
        return QStringLiteral("Enviando Data e Hora...");
    case TEnviarHorarioVerao:
        return QStringLiteral("Enviando Horário de Verão...");
    case TEnviarQTDPapel:
    case TEnviarQTDPoucoPapel:
        return QStringLiteral("Enviando Quantidade de Papel...");
    case TEnviarEmpregador:
        return QStringLiteral("Enviando Empregador...");
    case TEnviarFuncionario:
    case TExcluirFuncionario:
        return QStringLiteral("Enviando Funcionário...");
    case TEnviarDigital:
        return QStringLiteral("Enviando Digital...");
    }
    return {};
}

TDMREP_Comunicacao::TDMREP_Comunicacao(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    QListaREP = new DataSet(this, db);
    QListaREP->setSql(QStringLiteral(
        "select codrep, descricao, enderecoip, usuario, senha, ultimonsr, modelo, chave, porta, cpfresponsavel, "
        "marca, basensr, portaria, ultimonsr_origem from rep where ativo is true order by descricao"));
    // The ticks are the user's choice for one run: posted locally, never written.
    QListaREP->setCachedUpdates(true);
    QListaREP->addCalculatedField(QStringLiteral("marcador"), FieldKind::Boolean, QStringLiteral(" "));
    QListaREP->setFieldMeta({
        {QStringLiteral("marcador"), QStringLiteral(" "), 4},
        {QStringLiteral("codrep"), QString(), 0, false},
        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 45},
        {QStringLiteral("enderecoip"), QString(), 0, false},
        {QStringLiteral("usuario"), QString(), 0, false},
        {QStringLiteral("senha"), QString(), 0, false, false, false, QString(), true},
        {QStringLiteral("ultimonsr"), QString(), 0, false},
        {QStringLiteral("modelo"), QString(), 0, false},
        {QStringLiteral("chave"), QString(), 0, false, false, false, QString(), true},
        {QStringLiteral("porta"), QString(), 0, false},
        {QStringLiteral("cpfresponsavel"), QString(), 0, false},
        {QStringLiteral("marca"), QStringLiteral("Marca"), 20},
        {QStringLiteral("basensr"), QStringLiteral("Base NSR"), 8},
        {QStringLiteral("portaria"), QStringLiteral("Portaria"), 8},
        {QStringLiteral("ultimonsr_origem"), QString(), 0, false},
    });
    DSListaREP = new DataSource(this, QListaREP);

    // Design-time values, overwritten by the first set-up.
    RelogioPontoC1.setIP(QStringLiteral("192.168.1.200"));
    RelogioPontoC1.setUsuario(QStringLiteral("admin"));
    RelogioPontoC1.setSenha(Padrao(QStringLiteral("controlid/login_fabrica_2")));
    RelogioPontoC1.setP671(false);
    // The company name goes to the clock with each employer exchange; a failed read stops here.
    const QSqlRecord emitente = LerEmitente(db);
    if (!emitente.isEmpty())
        RelogioPontoC1.setRazaoSocial(emitente.value(QStringLiteral("razaosocial")).toString().trimmed());

    TavinorREP1.OnEnviaComando = [this](TComando c) { TavinorREP1EnviaComando(c); };
    TavinorREP1.OnFinalizaComando = [this](TComando c) { TavinorREP1FinalizaComando(c); };
}

TDMREP_Comunicacao::~TDMREP_Comunicacao() = default;

void TDMREP_Comunicacao::AbrirListaREP()
{
    QListaREP->close();
    QListaREP->open();
    if (QListaREP->recordCount() == 1) {
        QListaREP->first();
        QListaREP->edit();
        QListaREP->setValue(QStringLiteral("marcador"), true);
        QListaREP->post();
    }
    QListaREP->first();
}

void TDMREP_Comunicacao::TavinorREP1EnviaComando(TComando Comando)
{
    Carregando(TCInicio);
    TextoCarregando(TextoComando(Comando));
}

void TDMREP_Comunicacao::TavinorREP1FinalizaComando(TComando)
{
    Carregando(TCFim);
}

namespace cFuncoesModuloREP_Comunicacao {

TDMREP_Comunicacao *CriarDM()
{
    if (!g_dm)
        g_dm = std::make_unique<TDMREP_Comunicacao>(DefaultConnection());
    if (!g_dm->QListaREP->isActive())
        g_dm->AbrirListaREP();
    return g_dm.get();
}

void LiberarDM()
{
    g_dm.reset();
}

void DefinirDM(std::unique_ptr<TDMREP_Comunicacao> dm)
{
    g_dm = std::move(dm);
}

bool SelecionaREP()
{
    bool ok = false;
    guarded(kModulo, QString(), QStringLiteral("SelecionaREP"), [&] {
        TDMREP_Comunicacao *dm = CriarDM();
        dm->AbrirListaREP();
        TFSelecionaREP janela(dm->DSListaREP);
        ok = janela.exec() == QDialog::Accepted;
    });
    return ok;
}

void ConfiguraComponenteP671(const QString &IP, const QString &Usuario, const QString &Senha, const QString &Porta,
                             bool P671)
{
    TRelogioPontoC &c = CriarDM()->RelogioPontoC1;
    // Nothing of the previous clock may survive a failed set-up.
    c.setIP(QString());
    c.setSessao(QString());
    if (IP.trimmed().isEmpty())
        Falhar(QStringLiteral("REP sem endereço IP cadastrado: informe-o no cadastro do REP."));
    c.setIP(IP);
    c.setPorta(Porta);
    c.setUsuario(Usuario);
    c.setSenha(Senha);
    c.setP671(P671);
}

void ConfiguraComponenteControlID(const QString &IP, const QString &Usuario, const QString &Senha,
                                  const QString &Porta)
{
    ConfiguraComponenteP671(IP, Usuario, Senha, Porta, false);
}

void ConfiguraComponente(const QString &IP, const QString &Porta, const QString &Chave, const QString &CPF)
{
    TTavinorREP &t = CriarDM()->TavinorREP1;
    t.Modelo = TcMNenhum;
    t.IP.clear();
    if (IP.trimmed().isEmpty())
        Falhar(QStringLiteral("REP sem endereço IP cadastrado: informe-o no cadastro do REP."));
    t.IP = IP.trimmed();
    t.REPRwTech.Chave = Chave;
    t.REPRwTech.Porta = Porta;
    t.REPRwTech.CPF = CPF;
    t.Modelo = TcMRWTech;
}

void ConfiguraComponenteDLL(const QString &Marca, const QString &IP, const QString &Porta)
{
    TTavinorREP &t = CriarDM()->TavinorREP1;
    t.Modelo = TcMNenhum;
    t.IP.clear();
    if (IP.trimmed().isEmpty())
        Falhar(QStringLiteral("REP sem endereço IP cadastrado: informe-o no cadastro do REP."));
    if (!ModelosDLL().contains(Marca))
        Falhar(QStringLiteral("Modelo de REP desconhecido: \"%1\".").arg(Marca));
    t.IP = IP.trimmed();
    t.Modelo = StrToModeloREP(Marca);
    t.RepRWTechDLL.Modelo = t.Modelo;
    t.RepRWTechDLL.Porta = Porta;
}

QString ConfigurarRelogio(const QString &Marca, const QString &Portaria, const QString &Porta)
{
    TDMREP_Comunicacao *dm = CriarDM();
    DataSet *q = dm->QListaREP;
    const QString porta = Porta.isEmpty() ? q->value(QStringLiteral("porta")).toString() : Porta;
    const QString ip = q->value(QStringLiteral("enderecoip")).toString();
    if (Marca == u"CONTROLID") {
        ConfiguraComponenteP671(ip, q->value(QStringLiteral("usuario")).toString(),
                                q->value(QStringLiteral("senha")).toString(), porta, Portaria == u"671");
        // Every set-up gives the clock the computer's time; a clock that refuses it is still
        // configured and the next operation reports its own failure.
        try {
            dm->RelogioPontoC1.AjustaDataHora(QDateTime::currentDateTime());
        } catch (...) {
        }
        return QStringLiteral("CONTROLID");
    }
    if (Marca == u"RWTECH") {
        ConfiguraComponente(ip, q->value(QStringLiteral("porta")).toString(), q->value(QStringLiteral("chave")).toString(),
                            q->value(QStringLiteral("cpfresponsavel")).toString());
        return QStringLiteral("RWTECH");
    }
    if (ModelosDLL().contains(Marca)) {
        ConfiguraComponenteDLL(Marca, ip, q->value(QStringLiteral("porta")).toString());
        return QStringLiteral("RWTECH");
    }
    return {};
}

bool ImportarArquivoAFD(int Codrep, const QString &Arquivo, const QString &Portaria,
                        const QList<TLinhaRejeitada> &ForaDoArquivo, const QString &Origem, const QString &Relogio)
{
    g_ultima = TResultadoImportacaoAFD();
    bool ok = false;
    try {
        TImportadorAFD importador(CriarDM()->Banco());
        importador.Progresso = [](const TPassoProgresso &p) { TextoCarregando(p.Texto); };
        importador.OrigemNSR = Origem;
        g_ultima = importador.Importar(Codrep, Arquivo, Portaria);
        ok = true;
    } catch (...) {
        Logar(QStringLiteral("GravaArquivoAFD"),
              Relogio.isEmpty() ? TextoExcecaoAtual() : QStringLiteral("REP %1: %2").arg(Relogio, TextoExcecaoAtual()));
        return false;
    }
    g_ultima.Rejeitadas = ForaDoArquivo + g_ultima.Rejeitadas;
    if (g_ultima.TemOcorrencias()) {
        if (g_exibirNaoEncontrados)
            g_exibirNaoEncontrados(g_ultima);
        else
            TFPisEncontrados::Exibir(g_ultima);
    }
    return ok;
}

const TResultadoImportacaoAFD &UltimaImportacao()
{
    return g_ultima;
}

void DefinirExibicaoNaoEncontrados(std::function<void(const TResultadoImportacaoAFD &)> exibir)
{
    g_exibirNaoEncontrados = std::move(exibir);
}

int NSRInicialControlID(int UltimoNSR)
{
    return UltimoNSR <= 0 ? 0 : UltimoNSR + 1;
}

int NSRInicialRWTech(int UltimoNSR, int BaseNSR, bool Zerar)
{
    if (UltimoNSR <= 0 || Zerar)
        return 0;
    const int nsr = BaseNSR < 1 ? UltimoNSR : UltimoNSR - BaseNSR;
    return nsr < 0 ? 0 : nsr;
}

bool GravaArquivoAFD(int Codrep, const TListaMarcacoes &Lista, const QString &, int)
{
    g_ultima = TResultadoImportacaoAFD();
    try {
        TImportadorAFD importador(CriarDM()->Banco());
        g_ultima = importador.GravarLista(Codrep, Lista);
    } catch (...) {
        Logar(QStringLiteral("GravaArquivoAFD"), TextoExcecaoAtual());
        return false;
    }
    for (const TLinhaRejeitada &r : std::as_const(g_ultima.Rejeitadas))
        GravarLogErro(kModulo, QStringLiteral("repafdregistro3"), QStringLiteral("GravaArquivoAFD"),
                      QStringLiteral("Marcação NSR %1 do REP %2 não gravada: %3.").arg(r.NSR).arg(Codrep).arg(r.Motivo));
    if (g_ultima.TemOcorrencias()) {
        if (g_exibirNaoEncontrados)
            g_exibirNaoEncontrados(g_ultima);
        else
            TFPisEncontrados::Exibir(g_ultima);
    }
    return true;
}

QString PerguntarDataInicial()
{
    g_dataInicial = g_perguntaDataInicial ? g_perguntaDataInicial(g_dataInicial)
                                          : TFDataInicial::Perguntar(g_dataInicial);
    return g_dataInicial;
}

void DefinirPerguntaDataInicial(std::function<QString(const QString &)> pergunta)
{
    g_perguntaDataInicial = std::move(pergunta);
    g_dataInicial.clear();
}

namespace {

// Which route of a Control iD clock a collection reads: the one whose numbering its punches are
// stored in (Origem: "AFD", "ACESSOS", empty when not known), also from a last NSR set to 0 by
// hand, since the punches keep their numbers. With nothing stored, the AFD, and the access logs
// only when the clock has no AFD route: a clock that refuses its AFD once would otherwise be
// numbered by its access log for good.
TCLeituraAFD LeituraControlID(const QString &Origem)
{
    if (Origem == u"AFD")
        return TCLeituraAFD::AFD;
    if (Origem == u"ACESSOS")
        return TCLeituraAFD::Acessos;
    return TCLeituraAFD::AFDOuAcessosSemAFD;
}

// The name under which a numbering is kept with the clock's last NSR.
QString OrigemNSR(TCOrigemAFD Origem)
{
    switch (Origem) {
    case TCOrigemAFD::AFD:
        return QStringLiteral("AFD");
    case TCOrigemAFD::Acessos:
        return QStringLiteral("ACESSOS");
    case TCOrigemAFD::Nenhuma:
        break;
    }
    return {};
}

// How far below the highest NSR stored the look-up of the numbering reads: the records stored
// under those numbers must be the clock's too. One record alone may agree by chance (a person who
// pressed twice in one minute under two numbers).
constexpr int kRegistrosConferidos = 10;

// The numbering a Portaria 671 clock's stored records are in, when none is kept (an older
// version collected it, through its AFD or, after any refusal of it, through its access log):
// the records stored under the last numbers up to the highest are looked for under those numbers
// in the clock's AFD, then in its access log. A clock that answers its AFD with 404 (it has no
// AFD route, or failed so once) is looked up in its access log only, and kept by it only when the
// record is there. Empty when nothing of the clock with an NSR is stored; raises when the
// numbering is not found, since read by the wrong one the punches stored would be stored again or
// never.
QString NumeracaoDasGravadas(TDMREP_Comunicacao *dm, int codrep)
{
    const QSqlDatabase db = dm->Banco();
    const int nsr = MaiorNSRGravado(db, codrep);
    if (nsr <= 0)
        return {};
    const int inicio = qMax(1, nsr - kRegistrosConferidos + 1);
    TRelogioPontoC &relogio = dm->RelogioPontoC1;
    const QString afd = relogio.BaixaAFD({}, inicio, TCLeituraAFD::AFDOuAcessosSemAFD);
    const bool semAFD = relogio.OrigemAFD() == TCOrigemAFD::Acessos;
    if (!semAFD && ConferirRegistroGravado(db, codrep, nsr, afd) == TConferenciaNSR::Confere)
        return QStringLiteral("AFD");
    const QString acessos = semAFD ? afd : relogio.BaixaAFD({}, inicio, TCLeituraAFD::Acessos);
    if (ConferirRegistroGravado(db, codrep, nsr, acessos) == TConferenciaNSR::Confere)
        return QStringLiteral("ACESSOS");
    if (semAFD)
        Falhar(QStringLiteral("o relógio respondeu que não tem o AFD (HTTP 404), e o registro gravado deste REP com o NSR "
                              "%1 não está com esse número nos seus registros de acesso: sem ver o AFD, não se sabe por "
                              "qual das duas numerações as marcações foram gravadas, e lidas pela outra elas seriam "
                              "gravadas de novo ou nunca. Nada foi recebido deste REP; receba as marcações de novo.")
                   .arg(nsr));
    // Stored records of both numberings (an older version read the AFD, then the access log) are
    // told apart by person, day and time: the import of the whole AFD does so.
    Falhar(QStringLiteral("o registro gravado deste REP com o NSR %1 não está com esse número nem no AFD do relógio nem "
                          "nos seus registros de acesso, e por isso não se sabe por qual das duas numerações as marcações "
                          "foram gravadas: lidas pela outra, elas seriam gravadas de novo. Nada foi recebido deste REP. "
                          "Importe o AFD inteiro do relógio Via Arquivo: as marcações dele já gravadas, com qualquer "
                          "número, não são gravadas de novo, e o REP passa a ser lido por ele.")
               .arg(nsr));
}

// One clock of "Via Relógio": its punches from the NSR after the last one stored. Linha
// receives what the closing message says of the clock, when something was stored.
void coletarRelogio(TDMREP_Comunicacao *dm, DataSet *q, const QString &familia, const QString &data, int ultimo,
                    bool zerar, bool &carregando, int &falhas, QString &linha)
{
    const int codrep = q->value(QStringLiteral("codrep")).toInt();
    const QString portaria = q->value(QStringLiteral("portaria")).toString();
    const QString descricao = q->value(QStringLiteral("descricao")).toString();
    const auto contar = [&] {
        linha = QStringLiteral("%1: %2 marcação(ões) nova(s)").arg(descricao).arg(g_ultima.Registros[3]);
        if (g_ultima.MarcacoesExistentes > 0)
            linha += QStringLiteral(", %1 já gravada(s)").arg(g_ultima.MarcacoesExistentes);
    };
    if (familia == u"CONTROLID") {
        const int nsr = NSRInicialControlID(ultimo);
        Carregando(TCInicio);
        carregando = true;
        TextoCarregando(QStringLiteral("Lendo Marcações..."));
        TRelogioPontoC &relogio = dm->RelogioPontoC1;
        // One numbering per clock: the one its stored punches count in, found before reading on
        // when no numbering is kept.
        QString numeracao = q->value(QStringLiteral("ultimonsr_origem")).toString();
        if (numeracao.isEmpty() && relogio.P671()) {
            numeracao = NumeracaoDasGravadas(dm, codrep);
            if (!numeracao.isEmpty())
                DefinirNumeracaoGravada(dm->Banco(), codrep, numeracao);
        }
        const QString arquivo = relogio.BaixaAFD(data, nsr, LeituraControlID(numeracao));
        // Access logs no punch record can hold are named beside the file's refused lines
        // (they have no line); the others are stored.
        QList<TLinhaRejeitada> foraDoArquivo;
        int alemDoNSR = 0;
        for (const TCAcessoRecusado &a : relogio.AcessosRecusados()) {
            const QString motivo = QStringLiteral("registro de acesso %1 do relógio não incluído no AFD: %2")
                                       .arg(a.Posicao)
                                       .arg(a.Motivo);
            foraDoArquivo.append({0, a.Id, motivo});
            GravarLogErro(kModulo, QStringLiteral("repafdregistro3"), QStringLiteral("ReceberMarcacoes"),
                          QStringLiteral("REP %1: %2").arg(descricao, motivo));
            if (a.AlemDoNSR)
                ++alemDoNSR;
        }
        TextoCarregando(QStringLiteral("Gravando Marcações..."));
        const bool ok = ImportarArquivoAFD(codrep, arquivo, portaria, foraDoArquivo, OrigemNSR(relogio.OrigemAFD()), descricao);
        Carregando(TCFim);
        carregando = false;
        if (ok)
            contar();
        else
            ++falhas;
        // Not one log but every one to come: said once, and the clock is not collected whole.
        if (alemDoNSR > 0) {
            Logar(QStringLiteral("ReceberMarcacoes"),
                  QStringLiteral("REP %1: os números dos registros de acesso do relógio passaram de 999999999, o maior "
                                 "NSR que o AFD comporta; %2 registro(s) de acesso com número maior não foram gravados "
                                 "(veja a lista), nem o serão os próximos.")
                      .arg(descricao)
                      .arg(alemDoNSR));
            if (ok)
                ++falhas;
        }
    } else if (familia == u"RWTECH") {
        const int nsr = NSRInicialRWTech(ultimo, q->value(QStringLiteral("basensr")).toInt(), zerar);
        TListaMarcacoes lista;
        int total = 0;
        const bool lidas = dm->TavinorREP1.LerMarcacoes(nsr, lista, total);
        // What arrived before a clock error is stored all the same: the next run starts after
        // it. The clock still counts as failed.
        const bool gravar = lidas || !lista.isEmpty();
        const bool gravadas = !gravar || GravaArquivoAFD(codrep, lista, portaria, total);
        if (gravar && gravadas)
            contar();
        if (!lidas) {
            QString texto = QStringLiteral("REP %1: a leitura das marcações falhou").arg(descricao);
            const QString falha = dm->TavinorREP1.UltimaFalha();
            if (!falha.isEmpty())
                texto += QStringLiteral(": ") + falha;
            if (gravadas && !lista.isEmpty())
                texto += QStringLiteral("\r\nAs %1 marcação(ões) lidas antes da falha foram gravadas.").arg(lista.Count());
            Logar(QStringLiteral("ReceberMarcacoes"), texto);
        }
        if (!lidas || !gravadas)
            ++falhas;
    }
}

} // namespace

void ReceberMarcacoes()
{
    bool carregando = false;
    try {
        TComunicacaoEmAndamento andamento;
        TDMREP_Comunicacao *dm = CriarDM();
        const bool zerar = TRepConfiguracao::Ler(dm->Banco()).Flag(QStringLiteral("zerarnsraorecebermarcacoes"));
        if (!SelecionaREP())
            return;
        DataSet *q = dm->QListaREP;
        q->first();
        if (!MostrarAlerta(QStringLiteral("Deseja Receber as Marcações dos REP Selecionados?"), TASimNao))
            return;
        int falhas = 0;
        QStringList linhas;
        for (q->first(); !q->eof(); q->next()) {
            if (!q->value(QStringLiteral("marcador")).toBool())
                continue;
            const QString portaria = q->value(QStringLiteral("portaria")).toString();
            const int ultimo = q->value(QStringLiteral("ultimonsr")).toInt();
            QString familia;
            try {
                familia = ConfigurarRelogio(q->value(QStringLiteral("marca")).toString(), portaria,
                                            q->value(QStringLiteral("porta")).toString());
            } catch (...) {
                // This clock is skipped: it never runs on the previous clock's settings.
                Logar(QStringLiteral("ConfigurarRelogio"),
                      QStringLiteral("REP %1: %2").arg(q->value(QStringLiteral("descricao")).toString(), TextoExcecaoAtual()));
                ++falhas;
                continue;
            }
            QString data;
            if (familia == u"CONTROLID") {
                data = PerguntarDataInicial();
                if (data == u"nao")
                    return;
            }
            // A clock that cannot be reached or fails mid-way is reported and counted; the
            // clocks after it are still collected.
            try {
                QString linha;
                coletarRelogio(dm, q, familia, data, ultimo, zerar, carregando, falhas, linha);
                if (!linha.isEmpty())
                    linhas << linha;
            } catch (...) {
                if (carregando)
                    Carregando(TCFim);
                carregando = false;
                Logar(QStringLiteral("ReceberMarcacoes"),
                      QStringLiteral("REP %1: %2").arg(q->value(QStringLiteral("descricao")).toString(), TextoExcecaoAtual()));
                ++falhas;
            }
        }
        // How many punches each clock gave, after the verdict.
        const QString porRelogio = linhas.isEmpty() ? QString() : QStringLiteral("\r\n") + linhas.join(QStringLiteral("\r\n"));
        if (falhas == 0)
            MostrarAlerta(QStringLiteral("Sincronização Concluída") + porRelogio, TAPressioneESC);
        else
            MostrarAlerta(QStringLiteral("Sincronização não concluída: as marcações de %1 REP não foram gravadas. "
                                         "Veja as mensagens anteriores.")
                                  .arg(falhas)
                              + porRelogio,
                          TAPressioneESC);
    } catch (...) {
        if (carregando)
            Carregando(TCFim);
        Logar(QStringLiteral("ReceberMarcacoes"), TextoExcecaoAtual());
    }
}

void ReceberMarcacoesArquivo()
{
    bool carregando = false;
    try {
        TComunicacaoEmAndamento andamento;
        TDMREP_Comunicacao *dm = CriarDM();
        if (!SelecionaREP())
            return;
        DataSet *q = dm->QListaREP;
        q->first();
        if (!MostrarAlerta(QStringLiteral("Deseja Receber as Marcações dos REP Selecionados?"), TASimNao))
            return;
        Carregando(TCInicio);
        carregando = true;
        TextoCarregando(QStringLiteral("Recebendo Marcações..."));
        int falhas = 0;
        for (q->first(); !q->eof(); q->next()) {
            if (!q->value(QStringLiteral("marcador")).toBool())
                continue;
            MostrarAlerta(QStringLiteral("Localize o Arquivo Gerado no REP - %1!").arg(q->value(QStringLiteral("descricao")).toString()),
                          TAPressioneESC);
            QString arquivo;
            AbrirArquivo(QStringLiteral("Arquivos Texto|*.txt"), arquivo);
            if (arquivo.isEmpty())
                continue;
            TextoCarregando(QStringLiteral("Recebendo Marcações..."));
            if (!ImportarArquivoAFD(q->value(QStringLiteral("codrep")).toInt(), arquivo,
                                    q->value(QStringLiteral("portaria")).toString()))
                ++falhas;
        }
        Carregando(TCFim);
        carregando = false;
        if (falhas == 0)
            MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
        else
            MostrarAlerta(QStringLiteral("Sincronização não concluída: %1 arquivo(s) não foram importados. "
                                         "Veja as mensagens anteriores.")
                              .arg(falhas),
                          TAPressioneESC);
    } catch (...) {
        if (carregando)
            Carregando(TCFim);
        Logar(QStringLiteral("ReceberMarcacoesArquivo"), TextoExcecaoAtual());
    }
}

void GerarAFDPeriodo(const QDate &DataInicial, const QDate &DataFinal)
{
    bool carregando = false;
    try {
        TDMREP_Comunicacao *dm = CriarDM();
        Carregando(TCInicio);
        carregando = true;
        TextoCarregando(QStringLiteral("Carregando..."));
        MostrarAlerta(QStringLiteral("Localize o Arquivo Gerado no REP - %1!")
                          .arg(dm->QListaREP->isEmpty() ? QString() : dm->QListaREP->value(QStringLiteral("descricao")).toString()),
                      TAPressioneESC);
        QString origem;
        AbrirArquivo(QStringLiteral("Arquivos Texto|*.txt"), origem);
        if (origem.isEmpty()) {
            Carregando(TCFim);
            return;
        }
        const QString pasta = CriarPastaPrivada(QStringLiteral("AFD"));
        if (pasta.isEmpty())
            Falhar(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(CaminhoDados(QStringLiteral("AFD"))));
        const QString destino =
            QDir(pasta).filePath(NomeExtratoAFD(DataInicial, DataFinal, QDate::currentDate()));
        GerarExtratoAFD(origem, DataInicial, DataFinal, destino);
        Carregando(TCFim);
        carregando = false;
        MostrarAlerta(QStringLiteral("Arquivo Gerado em: %1").arg(QDir::toNativeSeparators(destino)), TAPressioneESC);
    } catch (...) {
        if (carregando)
            Carregando(TCFim);
        Logar(QStringLiteral("GerarAFDPeriodo"), TextoExcecaoAtual());
    }
}

void AbrirTesteComunicacao()
{
    guarded(kModulo, QString(), QStringLiteral("AbrirTesteComunicacao"), [] {
        TFTesteComunicacao janela(CriarDM()->RelogioPontoC1, QApplication::activeWindow());
        janela.exec();
    });
}

void Registrar()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::AbrirTesteComunicacao, [](QWidget *) { AbrirTesteComunicacao(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberMarcacoes, [](QWidget *) { ReceberMarcacoes(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberMarcacoesArquivo, [](QWidget *) { ReceberMarcacoesArquivo(); });
    Acoes::Registrar<Acoes::GerarAFDPeriodo>(Acoes::GerarAFDPeriodoNome,
                                             [](const QDate &a, const QDate &b) { GerarAFDPeriodo(a, b); });
    RegistrarNuvem();
    RegistrarAjustes();
    RegistrarFuncionarios();
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarFuncionariosArquivo,
                                    [](QWidget *dono) { TFEnviarFuncionariosArquivo::Abrir(dono); });
}

} // namespace cFuncoesModuloREP_Comunicacao
