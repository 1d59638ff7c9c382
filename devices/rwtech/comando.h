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
    // mensagem: what the user is told, when the status text says less.
    EComandoREP(const TcFlagErroComando &status, const QString &detalhe = QString(), const QString &mensagem = QString())
        : EDispositivo(mensagem.isEmpty() ? status.Mensagem : mensagem)
        , Erro(status.Erro)
        , Detalhe(detalhe)
    {
    }
    int Erro;
    QString Detalhe; // what went wrong underneath, for the error log
};

// A value the clock cannot hold (a code, password, PIS, template or document): refused
// before anything is sent, never cut short or sent corrupt.
class EDadoRecusado : public EDispositivo
{
public:
    using EDispositivo::EDispositivo;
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
constexpr int StatusSemResposta = 200; // nothing received
constexpr int TamanhoBloco = 16;

// A 23-byte frame with Start 0x0A and End 0x40.
QByteArray Frame(int codigo, const QByteArray &parametro, const QByteArray &tamanho, const QByteArray &cpfPis,
                 quint8 flag);
// Two 16-bit big-endian numbers: the total, then the index (multi-packet exchanges).
QByteArray TotalIndice(int total, int indice);
// The header, the data and the checksum byte: XOR of the data, the header's BCC and 0x40.
QByteArray ComDados(const QByteArray &cabecalho, const QByteArray &dados);
// A PIS as 6 bytes of packed BCD (shorter numbers padded with zero bytes in front);
// anything but 1 to 12 digits is refused.
QByteArray PISParaBCD(const QString &pis);
}

// Base of the RWTech commands: one TCP connection for one operation, 23-byte frames,
// encrypted packets and the reply checks.
class TCComando : public TcTCP
{
public:
    explicit TCComando(TREPRwTech *AOwner);
    TCComando(TREPRwTech *AOwner, const QString &vIP);

    TcFlagErroComando ErroComando;

    static QByteArray criarPacoteCabecalho(int Start, int CodigoComando, const QByteArray &Parametro,
                                           const QByteArray &Tamanho, const QByteArray &CpfPis,
                                           quint8 Flag, int End);
    void EnviaBuffer(const QByteArray &Buffer, const QString &Hash);
    // Reads one packet of QtdBytesBuffer encrypted bytes and returns it decrypted
    // (empty when nothing arrived; only whole blocks are decrypted). Whole blocks of 0xFF
    // filler in front of the packet, which some clocks send between packets, are skipped.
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
    // Encrypts and sends one buffer with the owner's key.
    void EnviarPacote(const QByteArray &buffer);
    // The read-and-check step for a data packet of n data bytes after its 23-byte header;
    // "E" and "T" both carry data. Returns the data without the header (empty on failure).
    QByteArray LerDados(int n, int CodigoComando);
    // The reads that answer in the reply frame itself: request, reply, tratar parses it and
    // gives the status; with success the clock gets the acknowledgement (one packet of one).
    void LerComConfirmacao(int codigo, const QByteArray &cpfPis,
                           const std::function<TcFlagErroComando(const QByteArray &)> &tratar);
    // Connect (unless connected), run the exchange, close (unless told not to); failures
    // become the statuses 200, 202 and 400 and an EComandoREP with their text.
    void ExecutarCiclo(const std::function<void()> &troca, bool finalizar = true);

    TREPRwTech *FOwner;
    // Bytes the last LerResposta received, -1 when none: a few bytes that make no whole
    // block are an answer of the wrong length, not a silent clock.
    int FQdeLida = -1;
};

// Commands that name the person responsible for the clock in their frames or records.
class TCComandoCPF : public TCComando
{
public:
    // An empty vCPF is the built-in one; one that is not a number is refused here, before
    // any connection is made.
    TCComandoCPF(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    QString CPF;

protected:
    // One frame with the CPF; the reply's status is the outcome.
    void EnviarAjuste(int codigo, const QByteArray &parametro, const QByteArray &tamanho);

    QByteArray FCpfBytes; // the CPF as a 48-bit big-endian number
};
