#include "devices/controlid/relogiopontoc.h"

#include "core/base/datafolder.h"
#include "core/base/encoding.h"
#include "core/base/padroes.h"
#include "core/rede/httpcliente.h"
#include "devices/controlid/relogiopontocinterno.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>

namespace ControlIdInterno {

QString erroDaResposta(const QByteArray &corpo)
{
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    return doc.isObject() ? TCJson::ValorTexto(doc.object().value(QStringLiteral("error"))) : QString();
}

bool recusado(const std::exception &e)
{
    if (const auto *h = dynamic_cast<const EErroHttp *>(&e))
        return !h->Transporte();
    return dynamic_cast<const ERecusaRelogio *>(&e) != nullptr;
}

QString motivoCurto(const std::exception &e)
{
    if (const auto *h = dynamic_cast<const EErroHttp *>(&e)) {
        const QString erro = erroDaResposta(h->Resposta().Corpo);
        return erro.isEmpty() ? h->Resposta().Descricao() : erro;
    }
    if (const auto *r = dynamic_cast<const ERecusaRelogio *>(&e))
        return r->Erro;
    return QString::fromUtf8(e.what());
}

qint64 mudancas(const QString &resposta)
{
    bool ok = false;
    const QJsonObject o = TCJson::Objeto(resposta, &ok);
    qint64 n = -1;
    if (!ok || !TCJson::Inteiro(o.value(QStringLiteral("changes")), QStringLiteral("changes"), n))
        return -1;
    return n;
}

void relancarMaisUtil(const TRelogioPontoC &r, const std::exception_ptr &primeiro, const std::exception &segundo)
{
    if (!recusado(segundo))
        throw;
    const auto *h = dynamic_cast<const EErroHttp *>(&segundo);
    if (primeiro && h && h->Resposta().Status == 404) {
        try {
            std::rethrow_exception(primeiro);
        } catch (const std::exception &p) {
            throw ERelogioPontoC(r.MotivoFalha(p));
        }
    }
    throw ERelogioPontoC(r.MotivoFalha(segundo));
}

}

using namespace ControlIdInterno;

namespace {

QString removerPrimeiro(QString s, const QString &trecho)
{
    const int i = s.indexOf(trecho, 0, Qt::CaseInsensitive);
    if (i >= 0)
        s.remove(i, trecho.size());
    return s;
}

// The character set a reply's content type declares, in lower case; empty when none.
QByteArray charsetDeclarado(const TRespostaHttp &r)
{
    QByteArray charset;
    for (const QByteArray &parte : r.Cabecalho("Content-Type").split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().toLower();
    }
    if (charset.size() >= 2 && (charset.startsWith('"') || charset.startsWith('\'')))
        charset = charset.mid(1, charset.size() - 2).trimmed();
    return charset;
}

// A reply body as text: by the character set its content type declares, else UTF-8 when
// the bytes are valid UTF-8, else Windows-1252. The Latin labels read as Windows-1252, as
// browsers do, so every byte comes back unchanged when the text is written in that code page.
// The AFD is read so: a file of the clock keeps its bytes.
QString textoDaResposta(const TRespostaHttp &r)
{
    const QByteArray charset = charsetDeclarado(r);
    if (charset.isEmpty())
        return DeUtf8OuWindows1252(r.Corpo);
    static const QList<QByteArray> latinos = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1",
                                              "cp819", "ibm819", "csisolatin1", "iso-ir-100",
                                              "windows-1252", "cp1252", "x-cp1252", "us-ascii", "ascii"};
    if (latinos.contains(charset))
        return DeWindows1252(r.Corpo);
    QStringDecoder decodificador(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decodificador.isValid())
        return DeUtf8OuWindows1252(r.Corpo);
    QByteArray corpo = r.Corpo;
    if (qstrcmp(decodificador.name(), "UTF-8") == 0 && corpo.startsWith("\xEF\xBB\xBF"))
        corpo = corpo.mid(3);
    const QString texto = decodificador(corpo);
    // bytes that are no text in the declared set: keep them rather than lose them
    return decodificador.hasError() ? DeUtf8OuWindows1252(r.Corpo) : texto;
}

// A JSON reply body as text. JSON travels in UTF-8: without a declared character set, or with
// UTF-8 declared, bytes that are no UTF-8 become the replacement character where they stand,
// and only the value holding them is unreadable; the rest of the reply keeps its accents. A
// Latin set the clock declares is read as it says.
QString textoJsonDaResposta(const TRespostaHttp &r)
{
    const QByteArray charset = charsetDeclarado(r);
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8")
        return textoDaResposta(r);
    QByteArrayView corpo(r.Corpo);
    if (corpo.startsWith("\xEF\xBB\xBF"))
        corpo = corpo.sliced(3);
    return QString::fromUtf8(corpo);
}

// Largest NSR the nine digits of an AFD record hold.
constexpr qint64 kMaiorNSR = 999999999;

// An access log's id beyond those nine digits, however the clock wrote the number: digits past
// 53 or 64 bits, an exponent, a fraction, a text of digits. One rule for all of them.
bool alemDoNSR(const QJsonValue &id)
{
    static const QRegularExpression numero(QStringLiteral("^\\+?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QString texto = TCJson::ValorTexto(id).trimmed();
    if ((!id.isDouble() && !id.isString()) || !numero.match(texto).hasMatch())
        return false;
    // overflow gives infinity, which lies beyond too
    return std::strtod(texto.toLatin1().constData(), nullptr) > double(kMaiorNSR);
}

// A person's CPF as the 12 columns of a punch record hold it: its digits without the mask (".",
// "-", "/", blanks), zero-filled on the left; empty when it has none (blank or zero). Anything
// else (a letter or a symbol, more than 11 digits) raises ERangeError: its digits alone would be
// somebody else's CPF.
QString cpfDoAFD(const QString &cpf)
{
    QString digitos;
    bool legivel = true;
    for (const QChar c : cpf) {
        if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c.isSpace())
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            legivel = false;
        else if (!digitos.isEmpty() || c != QLatin1Char('0'))
            digitos += c;
    }
    if (!legivel || digitos.size() > 11)
        throw ERangeError(QStringLiteral("O campo \"cpf\" da resposta do relógio de ponto não traz um CPF: %1.").arg(cpf));
    return digitos.isEmpty() ? QString() : digitos.rightJustified(12, QLatin1Char('0'));
}

// The clock's CPF table could not be read: why, after what it means.
QString semCpfs(const QString &motivo)
{
    return QStringLiteral("Não foi possível ler os CPFs das pessoas cadastradas no relógio de ponto; sem eles não se "
                          "sabe de quem é cada registro de acesso, e nenhum foi lido.\r\n%1")
        .arg(motivo);
}

// A Unix second count read as the same wall-clock value (no time-zone conversion).
QDateTime momentoUnix(qint64 segundos)
{
    return QDateTime::fromSecsSinceEpoch(segundos, QTimeZone::utc());
}

}

QDate ConverteDataControlID(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    QDate d;
    if (partes.size() == 3) {
        bool okD = false, okM = false, okA = false;
        const int dia = partes[0].trimmed().toInt(&okD);
        const int mes = partes[1].trimmed().toInt(&okM);
        int ano = partes[2].trimmed().toInt(&okA);
        if (okA && partes[2].trimmed().size() <= 2)
            ano += ano < 50 ? 2000 : 1900;
        if (okD && okM && okA)
            d = QDate(ano, mes, dia);
    }
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida.").arg(texto));
    return d;
}

TRelogioPontoC::TRelogioPontoC(QObject *Owner)
    : QObject(Owner),
      FEmpregador(std::make_unique<TCEmpregador>()),
      FHorarioVerao(std::make_unique<TCHorarioVerao>()),
      FHttp(std::make_unique<THttpCliente>())
{
    FPermitirTLSAntigo = Padrao(QStringLiteral("controlid/permitir_tls_antigo"), QStringLiteral("0")).toInt() != 0;
    FFusoHorarioAFD = Padrao(QStringLiteral("controlid/fuso_afd_acessos"), QStringLiteral("-0300"));
}

TRelogioPontoC::~TRelogioPontoC() = default;

void TRelogioPontoC::setIP(const QString &v)
{
    QString s = v.trimmed();
    s = removerPrimeiro(s, QStringLiteral("http://"));
    s = removerPrimeiro(s, QStringLiteral("https://"));
    FIP = s.trimmed();
}

void TRelogioPontoC::setEmpregador(TCEmpregador *v)
{
    if (v != FEmpregador.get())
        FEmpregador.reset(v);
}

void TRelogioPontoC::setHorarioVerao(TCHorarioVerao *v)
{
    if (v != FHorarioVerao.get())
        FHorarioVerao.reset(v);
}

QString TRelogioPontoC::MontaURLBase() const
{
    const QString p = FPorta.trimmed();
    QString s = FProtocolo.trimmed();
    if (s.isEmpty()) {
        if (FP671)
            s = p == QLatin1String("443") ? QStringLiteral("https://") : QStringLiteral("http://");
        else
            s = p == QLatin1String("80") ? QStringLiteral("http://") : QStringLiteral("https://");
    }
    if (!s.endsWith(QLatin1String("://")))
        s += QLatin1String("://");
    QString base = s + FIP;
    if (!p.isEmpty() && p != QLatin1String("80") && p != QLatin1String("443"))
        base += QLatin1Char(':') + p;
    return base;
}

QString TRelogioPontoC::ValorJSON(const QString &json, const QString &caminho)
{
    bool ok = false;
    QJsonObject atual = TCJson::Objeto(json, &ok);
    if (!ok)
        throw ERelogioPontoC(QStringLiteral("Resposta inválida do relógio de ponto (não é um objeto JSON)."));
    const QStringList nomes = caminho.split(QStringLiteral("->"));
    for (int i = 0; i < nomes.size(); ++i) {
        const QJsonValue v = atual.value(nomes[i]);
        if (v.isObject() && i + 1 < nomes.size()) {
            atual = v.toObject();
            continue;
        }
        return TCJson::ValorTexto(v);
    }
    return {};
}

QString TRelogioPontoC::Rota(const QString &rota) const
{
    return QLatin1Char('/') + rota + QStringLiteral(".fcgi?session=") + FSessao;
}

void TRelogioPontoC::configurarHttp(const QString &caminho)
{
    // The AFD, the user pages and lists sent, the generic objects (access logs among them)
    // and the photos grow with the data: only a least speed bounds them. Every other call is
    // short and has an overall ceiling too.
    static const QStringList volumosas = {QStringLiteral("/get_afd.fcgi"), QStringLiteral("/load_users.fcgi"),
                                          QStringLiteral("/add_users.fcgi"), QStringLiteral("/update_users.fcgi"),
                                          QStringLiteral("/load_objects.fcgi"), QStringLiteral("/user_set_image.fcgi"),
                                          QStringLiteral("/user_get_image.fcgi")};
    const bool volumosa = std::any_of(volumosas.cbegin(), volumosas.cend(),
                                      [&](const QString &r) { return caminho.startsWith(r); });
    TOpcoesHttp &op = FHttp->Opcoes();
    op.TempoConexaoMs = FTempoConexao;
    op.TempoLeituraMs = FTempoLeitura;
    op.VelocidadeMinima = FVelocidadeMinima;
    op.JanelaVelocidadeMs = FJanelaVelocidade;
    op.TempoTotalMs = volumosa ? 0 : FTempoTotal;
    op.VerificarCertificado = false;   // clocks carry self-signed certificates
    op.PermitirTLSAntigo = FPermitirTLSAntigo;
    op.TipoConteudo = "application/json; charset=utf-8";
}

TRespostaHttp TRelogioPontoC::Enviar(const QString &caminho, const QByteArray &corpo, const QByteArray &tipoConteudo)
{
    configurarHttp(caminho);
    TRespostaHttp r = FHttp->Post(MontaURLBase() + caminho, corpo, tipoConteudo);
    ExigirSucesso(r);
    return r;
}

QString TRelogioPontoC::Requisitar(const QString &caminho, const QByteArray &corpo)
{
    lResponse = textoJsonDaResposta(Enviar(caminho, corpo));
    return lResponse;
}

QString TRelogioPontoC::RequisitarEscrita(const QString &caminho, const QByteArray &corpo)
{
    Requisitar(caminho, corpo);
    bool ok = false;
    const QJsonObject o = TCJson::Objeto(lResponse, &ok);
    if (ok) {
        const QString erro = TCJson::ValorTexto(o.value(QStringLiteral("error")));
        if (!erro.isEmpty())
            throw ERecusaRelogio(erro);
    }
    return lResponse;
}

QString TRelogioPontoC::modo671() const
{
    return FP671 ? QStringLiteral("&mode=671") : QString();
}

QString TRelogioPontoC::enderecoMensagem() const
{
    QString e = FIP.trimmed();
    if (!FPorta.trimmed().isEmpty())
        e += QLatin1Char(':') + FPorta.trimmed();
    return e;
}

QString TRelogioPontoC::MensagemErroComunicacao(const std::exception &e) const
{
    const auto *h = dynamic_cast<const EErroHttp *>(&e);
    if (!h)
        return QString::fromUtf8(e.what());
    const TRespostaHttp &r = h->Resposta();
    const QString endereco = enderecoMensagem();
    TFalhaHttp falha = r.Falha;
    // Not a byte came back: the clock fell silent, it was not sending slowly.
    if (falha == TFalhaHttp::LentoDemais && r.Corpo.isEmpty() && r.Cabecalhos.isEmpty())
        falha = TFalhaHttp::TempoEsgotado;
    switch (falha) {
    case TFalhaHttp::Nenhuma:
        if (r.Status == 400)
            return QStringLiteral("Falha de autenticação com o relógio de ponto (HTTP 400 - Usuário ou Senha incorretos).\r\n"
                                  "Verifique se o Usuário e Senha cadastrados no ProntivexREP conferem com o equipamento "
                                  "(ex: %1 / %2 ou senha do aparelho).")
                .arg(Padrao(QStringLiteral("controlid/login_fabrica_2")), Padrao(QStringLiteral("controlid/login_fabrica_1")));
        return QStringLiteral("Erro HTTP retornado pelo relógio de ponto (%1). Endereço: %2").arg(r.Descricao(), endereco);
    case TFalhaHttp::TempoEsgotado:
        return QStringLiteral("Tempo limite de conexão esgotado ao comunicar com o relógio de ponto no endereço %1.\r\n"
                              "Verifique se o equipamento está ligado, com o cabo de rede conectado e se o endereço IP "
                              "cadastrado confere com o visor do relógio.").arg(endereco);
    case TFalhaHttp::LentoDemais:
        return QStringLiteral("O relógio de ponto no endereço %1 está enviando os dados devagar demais (%2); a "
                              "comunicação foi encerrada.\r\nVerifique a rede entre o computador e o equipamento e "
                              "tente novamente.").arg(endereco, r.MensagemFalha);
    case TFalhaHttp::TempoTotalEsgotado:
        return QStringLiteral("O relógio de ponto no endereço %1 não concluiu a resposta a tempo (%2); a comunicação "
                              "foi encerrada.\r\nVerifique a rede entre o computador e o equipamento e tente "
                              "novamente.").arg(endereco, r.MensagemFalha);
    case TFalhaHttp::ConexaoRecusada:
        return QStringLiteral("Conexão recusada pelo relógio de ponto no endereço %1.\r\n"
                              "Verifique se a porta de comunicação cadastrada está correta e se o serviço web do "
                              "equipamento está ativo.").arg(endereco);
    case TFalhaHttp::FalhaTLS:
        return QStringLiteral("Falha na conexão segura (TLS) com o relógio de ponto (%1). Endereço: %2\r\n"
                              "Verifique o protocolo e a porta cadastrados; equipamentos antigos podem exigir "
                              "a liberação de versões anteriores ao TLS 1.2.").arg(r.MensagemFalha, endereco);
    default:
        return QStringLiteral("Falha de comunicação de rede com o relógio de ponto (%1). Endereço: %2")
            .arg(r.MensagemFalha, endereco);
    }
}

QString TRelogioPontoC::MotivoFalha(const std::exception &e) const
{
    const auto *h = dynamic_cast<const EErroHttp *>(&e);
    if (!h)
        return QString::fromUtf8(e.what());
    if (h->Transporte())
        return MensagemErroComunicacao(e);
    // the clock answered: a 400 here is the data refused, not the login
    QString motivo = h->Resposta().Descricao();
    const QString erro = erroDaResposta(h->Resposta().Corpo);
    if (!erro.isEmpty())
        motivo += QStringLiteral(" - ") + erro;
    return QStringLiteral("Erro HTTP retornado pelo relógio de ponto (%1). Endereço: %2").arg(motivo, enderecoMensagem());
}

void TRelogioPontoC::Login()
{
    lResponse.clear();
    const QByteArray corpo = "{\"login\":" + TCJson::Texto(FUsuario) + ",\"password\":" + TCJson::Texto(FSenha) + "}";
    configurarHttp(QStringLiteral("/login.fcgi"));
    const TRespostaHttp r = FHttp->Post(MontaURLBase() + QStringLiteral("/login.fcgi"), corpo);
    if (r.Transportou() && r.Status == 400)
        throw ERelogioPontoC(
            QStringLiteral("Falha de autenticação com o REP (HTTP 400 - Usuário ou Senha incorretos). Verifique se a "
                           "senha cadastrada no ProntivexREP confere com a do equipamento (ex: %1 ou %2).")
                .arg(Padrao(QStringLiteral("controlid/login_fabrica_1")), Padrao(QStringLiteral("controlid/login_fabrica_2"))));
    // A refusal in the clock's own words, as any other request's.
    if (!r.Sucesso())
        throw ERelogioPontoC(MotivoFalha(EErroHttp(r)));
    lResponse = DeUtf8OuWindows1252(r.Corpo);
    FSessao = ValorJSON(lResponse, QStringLiteral("session"));
    if (FSessao.isEmpty()) {
        const QString erro = ValorJSON(lResponse, QStringLiteral("error"));
        if (erro.isEmpty())
            throw ERelogioPontoC(QStringLiteral("Falha na autenticação com o REP. Verifique Usuário e Senha cadastrados."));
        throw ERelogioPontoC(QStringLiteral("Erro ao conectar ao REP: ") + erro);
    }
}

bool TRelogioPontoC::SessaoValida()
{
    if (FSessao.isEmpty())
        return false;
    Requisitar(Rota(QStringLiteral("session_is_valid")), {});
    const QString v = ValorJSON(lResponse, QStringLiteral("session_is_valid"));
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(QStringLiteral("'%1' não é um valor booleano válido.").arg(v));
}

void TRelogioPontoC::Logout()
{
    if (FSessao.isEmpty())
        return;
    Requisitar(Rota(QStringLiteral("logout")), {});
    FSessao.clear();
}

void TRelogioPontoC::Prologo()
{
    if (FSessao.isEmpty())
        Login();
    if (SessaoValida())
        return;
    // the clock dropped the session (restart, time-out): one fresh login before giving up
    FSessao.clear();
    Login();
    if (!SessaoValida())
        throw ERelogioPontoC(QStringLiteral("Não Conectado ao REP."));
}

QString TRelogioPontoC::BaixaAFD(const QString &DataInicial, int UltimoNSR, TCLeituraAFD Leitura)
{
    FAcessosRecusados.clear();
    FOrigemAFD = TCOrigemAFD::Nenhuma;
    Prologo();
    QByteArray corpo;
    if (!DataInicial.isEmpty()) {
        const QDate d = ConverteDataControlID(DataInicial);
        corpo = "{\"initial_date\":{\"day\":" + QByteArray::number(d.day()) + ",\"month\":"
                + QByteArray::number(d.month()) + ",\"year\":" + QByteArray::number(d.year()) + "}}";
    } else if (UltimoNSR > 0) {
        corpo = "{\"initial_nsr\":" + QByteArray::number(UltimoNSR) + "}";
    }

    // Why the clock did not give its AFD, in its own words.
    const auto motivo = [this](const std::exception_ptr &falha) -> QString {
        try {
            std::rethrow_exception(falha);
        } catch (const std::exception &e) {
            return MotivoFalha(e);
        }
    };
    std::exception_ptr falha;
    bool semRotaAFD = false;
    if (!FP671 || Leitura != TCLeituraAFD::Acessos) {
        try {
            lResponse = textoDaResposta(Enviar(Rota(QStringLiteral("get_afd")) + modo671(), corpo));
            const QString texto = lResponse;
            // an empty reply or a JSON object is the clock refusing, never an AFD
            const QString limpo = texto.trimmed();
            if (limpo.isEmpty())
                throw ERelogioPontoC(QStringLiteral("O relógio de ponto não retornou o AFD."));
            if (limpo.startsWith(QLatin1Char('{'))) {
                bool ok = false;
                const QJsonObject o = TCJson::Objeto(limpo, &ok);
                if (ok) {
                    const QString erro = TCJson::ValorTexto(o.value(QStringLiteral("error")));
                    throw ERelogioPontoC(erro.isEmpty() ? QStringLiteral("O relógio de ponto não retornou o AFD.") : erro);
                }
            }
            const QString caminho = SalvaArquivoAFD(texto);
            FOrigemAFD = TCOrigemAFD::AFD;
            return caminho;
        } catch (const EErroHttp &e) {
            if (e.Transporte())
                throw ERelogioPontoC(MensagemErroComunicacao(e));
            falha = std::current_exception();
            semRotaAFD = e.Resposta().Status == 404;
        } catch (const std::exception &) {
            falha = std::current_exception();
        }
        if (!FP671)
            std::rethrow_exception(falha);
        // The access log is another numbering: read only where the caller allows it, so that a
        // clock read by its AFD is never read from one of its NSRs through its access log.
        if (Leitura == TCLeituraAFD::AFD || (Leitura == TCLeituraAFD::AFDOuAcessosSemAFD && !semRotaAFD))
            throw ERelogioPontoC(motivo(falha));
    }
    QString caminho;
    try {
        caminho = GeraAFDAcessos(DataInicial, UltimoNSR);
    } catch (const EErroHttp &e) {
        if (e.Transporte())
            throw ERelogioPontoC(MensagemErroComunicacao(e));
        // a clock without the access-log route: why the AFD failed says more
        relancarMaisUtil(*this, falha, e);
    }
    if (caminho.isEmpty())
        throw ERelogioPontoC(falha ? motivo(falha) : QStringLiteral("O relógio de ponto não retornou os registros de acesso."));
    FOrigemAFD = TCOrigemAFD::Acessos;
    return caminho;
}

QString TRelogioPontoC::SalvaArquivoAFD(const QString &LinesArquivo)
{
    const QDateTime agora = Agora();
    QString nome = QStringLiteral("AFD_ProntivexREP_") + QString(FRazaoSocial).replace(QLatin1Char(' '), QLatin1Char('_'))
                   + QLatin1Char('_') + agora.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('_')
                   + agora.toString(QStringLiteral("HH:mm:ss"));
    for (const QChar c : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('.')})
        nome.replace(c, QLatin1Char('-'));

    const QString pasta = CriarPastaPrivada(QStringLiteral("AFD"));
    if (pasta.isEmpty())
        throw ERelogioPontoC(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
    // two downloads in the same second keep both files
    QString caminho = QDir(pasta).filePath(nome + QStringLiteral(".txt"));
    for (int n = 2; QFile::exists(caminho); ++n)
        caminho = QDir(pasta).filePath(nome + QStringLiteral("_%1.txt").arg(n));

    QSaveFile arquivo(caminho);
    if (!AbrirGravacaoPrivada(arquivo))
        throw ERelogioPontoC(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    arquivo.write(ParaWindows1252(LinesArquivo));
    if (!arquivo.commit())
        throw ERelogioPontoC(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    return caminho;
}

QString TRelogioPontoC::GeraAFDAcessos(const QString &DataInicial, int UltimoNSR)
{
    Prologo();

    // The CPF of each person; a person whose CPF cannot be read has the reason instead, and
    // his punches are refused with it rather than written without him or as someone else.
    // Without the table no punch can be told whose: none is built.
    try {
        Requisitar(Rota(QStringLiteral("load_objects")), "{\"object\":\"c_users\"}");
    } catch (const EErroHttp &e) {
        // not reached, or no such route (a clock without access logs): the caller tells why
        if (e.Transporte() || e.Resposta().Status == 404)
            throw;
        throw ERelogioPontoC(semCpfs(MotivoFalha(e)));
    }
    bool ok = false;
    const QJsonObject tabela = TCJson::Objeto(lResponse, &ok);
    if (!ok || !tabela.value(QStringLiteral("c_users")).isArray()) {
        const QString erro = ok ? TCJson::ValorTexto(tabela.value(QStringLiteral("error"))) : QString();
        throw ERelogioPontoC(semCpfs(erro.isEmpty() ? QStringLiteral("A resposta não traz a lista \"c_users\".") : erro));
    }
    QMap<qint64, QString> cpfs, cpfsIlegiveis;
    for (const QJsonValue &v : tabela.value(QStringLiteral("c_users")).toArray()) {
        const QJsonObject o = v.toObject();
        qint64 usuario = 0;
        try {
            TCJson::Inteiro(o.value(QStringLiteral("user_id")), QStringLiteral("user_id"), usuario);
        } catch (const ERangeError &) {
            continue; // no log names such a person
        }
        if (usuario <= 0)
            continue;
        QString cpf;
        try {
            cpf = cpfDoAFD(TCJson::Documento(o.value(QStringLiteral("cpf")), QStringLiteral("cpf")));
        } catch (const ERangeError &e) {
            cpfs.remove(usuario);
            cpfsIlegiveis.insert(usuario, e.Mensagem());
            continue;
        }
        if (cpf.isEmpty())
            continue;
        cpfs.insert(usuario, cpf);
        cpfsIlegiveis.remove(usuario);
    }

    // The day asked for wins, as on the AFD route: a log refused once can be fetched again.
    QByteArray filtro = "{\"object\":\"access_logs\"}";
    if (!DataInicial.isEmpty()) {
        try {
            const QDate d = ConverteDataControlID(DataInicial);
            const qint64 segundos = QDateTime(d, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
            filtro = "{\"object\":\"access_logs\",\"where\":{\"access_logs\":{\"time\":{\">=\":"
                     + QByteArray::number(segundos) + "}}}}";
        } catch (const EConvertError &) {
            // an unreadable date asks for every log
        }
    } else if (UltimoNSR >= 1) {
        filtro = "{\"object\":\"access_logs\",\"where\":{\"access_logs\":{\"id\":{\">=\":"
                 + QByteArray::number(UltimoNSR) + "}}}}";
    }
    Requisitar(Rota(QStringLiteral("load_objects")), filtro);
    const QJsonObject raiz = TCJson::Objeto(lResponse, &ok);
    if (!ok || !raiz.value(QStringLiteral("access_logs")).isArray())
        return {};

    // The header of the Portaria 671 AFD, so that the file is read in the layout of its
    // punch records: employer by CNPJ (unknown here: zeros), no CNO/CAEPF, the name, the
    // clock's number, the first and last dates, the moment it was made, the layout version
    // and the maker (unknown: zeros), no check code.
    const QDateTime agora = Agora();
    const QString data = agora.toString(QStringLiteral("yyyy-MM-dd"));
    const QString empresa = FRazaoSocial.isEmpty() ? QStringLiteral("EMPRESA") : FRazaoSocial;
    QStringList linhas;
    linhas << QStringLiteral("000000000") + QStringLiteral("1") + QStringLiteral("1") + QString(14, QLatin1Char('0'))
                  + QString(14, QLatin1Char('0')) + empresa.left(150).leftJustified(150, QLatin1Char(' '))
                  + kNumeroREPAcessos + data + data
                  + agora.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + FFusoHorarioAFD
                  + QStringLiteral("003") + QStringLiteral("1") + QString(14, QLatin1Char('0'))
                  + QStringLiteral("IDFACE").leftJustified(30, QLatin1Char(' ')) + QStringLiteral("0000");
    const QJsonArray logs = raiz.value(QStringLiteral("access_logs")).toArray();
    QHash<qint64, qsizetype> posicoes; // id -> position of the log written under it
    for (qsizetype i = 0; i < logs.size(); ++i) {
        // this log only is left out, named; the others are written
        const auto recusar = [&](const QString &id, const QString &motivo, bool alemDoNSR = false) {
            FAcessosRecusados.append({i + 1, id, motivo, alemDoNSR});
        };
        if (!logs.at(i).isObject()) {
            recusar({}, QStringLiteral("O registro de acesso não é um objeto JSON: %1.").arg(TCJson::ValorTexto(logs.at(i))));
            continue;
        }
        const QJsonObject o = logs.at(i).toObject();
        const QString idTexto = TCJson::ValorTexto(o.value(QStringLiteral("id")));
        // an unidentified face (no person) is no punch, whatever else the log holds
        const QJsonValue pessoa = o.value(QStringLiteral("user_id"));
        if (pessoa.isUndefined() || pessoa.isNull())
            continue;
        qint64 usuario = 0, id = 0, tempo = 0;
        try {
            usuario = TCJson::InteiroExigido(pessoa, QStringLiteral("user_id"), 0, std::numeric_limits<qint64>::max());
            if (usuario == 0)
                continue;
            if (alemDoNSR(o.value(QStringLiteral("id")))) {
                recusar(idTexto,
                        QStringLiteral("O campo \"id\" (%1) passa de %2, o maior NSR que um registro do AFD comporta.")
                            .arg(idTexto)
                            .arg(kMaiorNSR),
                        true);
                continue;
            }
            id = TCJson::InteiroExigido(o.value(QStringLiteral("id")), QStringLiteral("id"), 1, kMaiorNSR);
            // a moment past the year 9999 has no place in the record's date-time
            tempo = TCJson::InteiroExigido(o.value(QStringLiteral("time")), QStringLiteral("time"), 1, kMaiorMomento);
        } catch (const ERangeError &e) {
            recusar(idTexto, e.Mensagem());
            continue;
        }
        // one number, one punch: a log under a number already written is named, not written
        if (const auto primeiro = posicoes.constFind(id); primeiro != posicoes.cend()) {
            recusar(idTexto, QStringLiteral("O relógio repetiu o número %1 na sua lista de registros de acesso (já usado "
                                            "pelo registro de acesso %2): só o primeiro foi gravado.")
                                 .arg(idTexto)
                                 .arg(*primeiro));
            continue;
        }
        if (cpfsIlegiveis.contains(usuario)) {
            recusar(idTexto, cpfsIlegiveis.value(usuario));
            continue;
        }
        posicoes.insert(id, i + 1);
        linhas << QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0')) + QLatin1Char('3')
                      + momentoUnix(tempo).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + FFusoHorarioAFD
                      + cpfs.value(usuario, QString(12, QLatin1Char('0'))) + QStringLiteral("0000");
    }
    linhas << QStringLiteral("999999999");
    return SalvaArquivoAFD(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
