#pragma once
#include "devices/model/excecoes.h"
#include "devices/rwtech/tcptransporte.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TREPRwTech;

// Status of an RWTech command: the code and its Portuguese text.
class TcFlagErroComando
{
public:
    TcFlagErroComando() { SetErro(84); }

    int Erro = 84;
    QString Mensagem;

    TcFlagErroComando &SetErro(int Value);
    static QString MensagemDoErro(int codigo);
};

// Raised when the connection, the exchange or the closing fails; the text is the status text.
class EComandoREP : public EDispositivo
{
public:
    EComandoREP(const TcFlagErroComando &status, const QString &detalhe = QString())
        : EDispositivo(status.Mensagem)
        , Erro(status.Erro)
        , Detalhe(detalhe)
    {
    }
    int Erro;
    QString Detalhe; // what went wrong underneath, for the error log
};

namespace rwtech {
constexpr quint8 Inicio = 0x0A;
constexpr quint8 Fim = 0x40;
constexpr int TamanhoFrame = 23;
constexpr quint8 FlagPedido = 0x00;
constexpr quint8 FlagGravar = 0x57;
constexpr quint8 FlagExcluir = 0x78;
constexpr quint8 FlagContinuar = 0x45;
constexpr quint8 FlagGravarDigital = 0x06;
constexpr int StatusSucesso = 84;      // "T"
constexpr int StatusContinua = 69;     // "E"
}

// Base of the RWTech commands: one TCP connection for one operation, 23-byte frames,
// encrypted packets and the reply checks.
class TCComando : public TcTCP
{
public:
    explicit TCComando(TREPRwTech *AOwner);

    TcFlagErroComando ErroComando;

    static QByteArray criarPacoteCabecalho(int Start, int CodigoComando, const QByteArray &Parametro,
                                           const QByteArray &Tamanho, const QByteArray &CpfPis,
                                           quint8 Flag, int End);
    void EnviaBuffer(const QByteArray &Buffer, const QString &Hash);
    // Reads one packet of QtdBytesBuffer encrypted bytes and returns it decrypted
    // (empty when nothing arrived; only whole blocks are decrypted).
    QByteArray LerResposta(int QtdBytesBuffer, const QString &Hash);
    // The reply checks, in order: length, BCC, command code, then the reply's status byte.
    static TcFlagErroComando TratarResposta(int CodigoComandoEsperado, const QByteArray &RetornoReal,
                                            int QdeRecebida, int QdeEsperada);
    static bool ValidarBCC(const QByteArray &Pacote);
    static bool ValidarComando(const QByteArray &Pacote, int CodigoComandoEsperado);

    // The responsible person's CPF as a command sends it: digits without "." and "-",
    // the built-in one when empty.
    static QString CPFComando(const QString &vCPF);

protected:
    // Reads a packet, checks it against the command's code and keeps the status.
    QByteArray LerEtratarResposta(int QtdBytesEsperada, int CodigoComando);
    // Connect, run the exchange, close; failures become the statuses 200, 202 and 400
    // and an EComandoREP with their text.
    void ExecutarCiclo(const std::function<void()> &troca);

    TREPRwTech *FOwner;
    // Bytes the last LerResposta received, -1 when none: a few bytes that make no whole
    // block are an answer of the wrong length, not a silent clock.
    int FQdeLida = -1;
};
