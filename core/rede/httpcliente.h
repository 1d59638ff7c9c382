#pragma once
#include "core/base/progresso.h"
#include "core/base/erros.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// The one HTTP(S) client of the program (libcurl underneath). Every request answers a
// TRespostaHttp: a transport failure and an HTTP status outside 2xx are told apart by type,
// so callers choose their own message without parsing texts.

using TCabecalhosHttp = QList<QPair<QByteArray, QByteArray>>;

enum class TFalhaHttp {
    Nenhuma,
    TempoEsgotado,        // connect or read time-out
    ConexaoRecusada,      // nobody listens on the port
    EnderecoNaoEncontrado,// host name not resolved
    FalhaTLS,             // TLS handshake or certificate failure
    FalhaRede,            // any other network failure (reset, empty reply, ...)
    ArquivoLocal,         // the download file could not be written
    EnderecoInvalido,     // the address itself is unusable
    Cancelado,            // the caller's progress routine stopped the transfer
    LentoDemais,          // bytes kept moving, but slower than the least speed allowed
    TempoTotalEsgotado,   // the call ran past its overall ceiling
    RespostaGrandeDemais  // the reply body went past CorpoMaximo
};

struct TRespostaHttp {
    TFalhaHttp Falha = TFalhaHttp::Nenhuma;
    QString MensagemFalha;     // transport text; never holds the request address
    int Status = 0;            // HTTP status, 0 when nothing came back
    QByteArray LinhaStatus;    // e.g. "HTTP/1.1 404 Not Found"
    TCabecalhosHttp Cabecalhos;
    QByteArray Corpo;          // reply body (for a download: only when not saved to the file)

    bool Transportou() const { return Falha == TFalhaHttp::Nenhuma; }
    bool Sucesso() const { return Transportou() && Status >= 200 && Status < 300; }
    // Value of the first header with that name (letter case ignored); empty when absent.
    QByteArray Cabecalho(const QByteArray &nome) const;
    // Short text of what went wrong: the transport text, or the status line.
    QString Descricao() const;
};

// Raised by callers that turn a failed TRespostaHttp into an exception (ExigirSucesso).
class EErroHttp : public ErroPrx {
public:
    explicit EErroHttp(TRespostaHttp resposta);
    const TRespostaHttp &Resposta() const { return FResposta; }
    bool Transporte() const { return !FResposta.Transportou(); }
    QString Mensagem() const { return mensagem(); }

private:
    TRespostaHttp FResposta;
};

// Returns the reply when it succeeded; raises EErroHttp otherwise.
const TRespostaHttp &ExigirSucesso(const TRespostaHttp &resposta);

struct TOpcoesHttp {
    int TempoConexaoMs = 5000;    // connect (TCP and TLS handshake)
    int TempoLeituraMs = 30000;   // longest wait with no byte moving once connected
    // A peer that sends a byte now and then never trips the read time-out: once connected,
    // fewer than VelocidadeMinima bytes a second (sent and received together) over a whole
    // window of JanelaVelocidadeMs ends the call (TFalhaHttp::LentoDemais). 0: no check.
    qint64 VelocidadeMinima = 1024;
    int JanelaVelocidadeMs = 30000;
    // Ceiling for the whole call, connecting included (TFalhaHttp::TempoTotalEsgotado); for
    // calls whose size does not grow with the data. 0: none.
    int TempoTotalMs = 0;
    // Largest reply body kept in memory, in bytes (TFalhaHttp::RespostaGrandeDemais past it);
    // a peer that keeps streaming stops there. 0: none. Downloads into a file are not bound.
    qint64 CorpoMaximo = 0;
    // Time clocks carry self-signed certificates: their callers turn verification off.
    bool VerificarCertificado = true;
    // TLS 1.2 is the floor; old peers may be allowed down to TLS 1.0.
    bool PermitirTLSAntigo = false;
    QByteArray TipoConteudo = "application/json; charset=utf-8";
    TCabecalhosHttp Cabecalhos;   // sent with every request
    // Downloads from web servers may move; clocks and APIs never redirect.
    bool SeguirRedirecionamentos = false;
    QByteArray AgenteUsuario;     // empty: libcurl sends none
    // Certificates to trust (a PEM file); empty: the system's.
    QString ArquivoCA;
    // Called while a transfer runs with the bytes received and the size announced (0 when
    // unknown); false stops the transfer (TFalhaHttp::Cancelado).
    TProgresso Progresso;
};

class THttpCliente {
public:
    THttpCliente();
    ~THttpCliente();
    THttpCliente(const THttpCliente &) = delete;
    THttpCliente &operator=(const THttpCliente &) = delete;

    TOpcoesHttp &Opcoes() { return FOpcoes; }
    const TOpcoesHttp &Opcoes() const { return FOpcoes; }

    TRespostaHttp Get(const QString &url, const TCabecalhosHttp &cabecalhos = {});
    // tipoConteudo empty: the client's default content type.
    TRespostaHttp Post(const QString &url, const QByteArray &corpo,
                       const QByteArray &tipoConteudo = {}, const TCabecalhosHttp &cabecalhos = {});
    TRespostaHttp Enviar(const QByteArray &metodo, const QString &url, const QByteArray &corpo,
                         const QByteArray &tipoConteudo = {}, const TCabecalhosHttp &cabecalhos = {});
    // GET into a file. The file appears whole and only on a 2xx reply; otherwise nothing is
    // left behind and the reply body (an error page) stays in Corpo.
    TRespostaHttp BaixarArquivo(const QString &url, const QString &caminho,
                                const TCabecalhosHttp &cabecalhos = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    TOpcoesHttp FOpcoes;
};
