/*
 * Blocking TCP transport over one QTcpSocket that is created on the first Conectar and reused
 * while it stays connected. EnviaBytes connects when needed, writes, and waits until the socket's
 * write buffer drains. RecebeBytes never connects; it reads from whatever connection the send left
 * open, and one deadline covers all of its waits. FinalizaConexao and the destructor both end with
 * abort, so the next Conectar opens a fresh connection.
 */
#include "devices/rwtech/tcptransporte.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

EConexaoFechada::EConexaoFechada()
    : EDispositivo(QStringLiteral("O relógio fechou a conexão antes de terminar a resposta."))
{
}

TcTCP::TcTCP() = default;

TcTCP::~TcTCP()
{
    if (FSocket)
        FSocket->abort();
}

void TcTCP::Conectar()
{
    if (!FSocket)
        FSocket = std::make_unique<QTcpSocket>();
    if (FSocket->state() == QAbstractSocket::ConnectedState)
        return;
    // A socket left connecting or closing is reset first, so connectToHost always starts from the
    // unconnected state.
    FSocket->abort();
    FSocket->connectToHost(Host, static_cast<quint16>(Port));
    if (!FSocket->waitForConnected(TimeoutConexao)) {
        // The reason is read before abort resets the socket.
        const QString motivo = FSocket->errorString();
        FSocket->abort();
        throw EDispositivo(QStringLiteral("Não foi possível conectar a %1:%2 (%3)").arg(Host).arg(Port).arg(motivo));
    }
}

bool TcTCP::Conectado() const
{
    return FSocket && FSocket->state() == QAbstractSocket::ConnectedState;
}

void TcTCP::EnviaBytes(const QByteArray &Bytes, int vIni, int Qde)
{
    if (Qde < 1)
        throw ERangeError(QStringLiteral("Quantidade não permitida"));
    // With a 10-byte array, vIni 4 and Qde 6 pass, while Qde 7 is refused because 4 + 7 > 10.
    if (vIni < 0 || Bytes.size() < vIni + Qde)
        throw ERangeError(QStringLiteral("Fora das margens: ini(%1), qde(%2)").arg(vIni).arg(Qde));
    if (!Conectado())
        Conectar();
    if (FSocket->write(Bytes) != Bytes.size())
        throw EDispositivo(QStringLiteral("Falha ao enviar ao relógio: %1").arg(FSocket->errorString()));
    // A single deadline is shared by every partial flush, so the whole send waits at most
    // TimeoutLeitura in total.
    const QDeadlineTimer prazo(TimeoutLeitura);
    while (FSocket->bytesToWrite() > 0) {
        if (!FSocket->waitForBytesWritten(static_cast<int>(qMax<qint64>(prazo.remainingTime(), 0))))
            throw EDispositivo(QStringLiteral("Falha ao enviar ao relógio: %1").arg(FSocket->errorString()));
    }
}

void TcTCP::EnviaBytes(const QByteArray &Bytes)
{
    EnviaBytes(Bytes, 0, Bytes.size());
}

int TcTCP::RecebeBytes(QByteArray &vBytes, int vIni, int Qde)
{
    if (Qde < 1)
        throw ERangeError(QStringLiteral("Quantidade não permitida"));
    if (vIni < 0 || vBytes.size() < vIni + Qde)
        throw ERangeError(QStringLiteral("Fora das Margens: ini(%1), qde(%2)").arg(vIni).arg(Qde));
    if (!FSocket)
        throw EDispositivo(QStringLiteral("Timeout ocorrido!"));

    const QDeadlineTimer prazo(TimeoutLeitura);
    int recebidos = 0;
    while (recebidos < Qde) {
        if (FSocket->bytesAvailable() > 0) {
            // At most the missing count is read, so any later bytes stay in the socket for the
            // next call.
            const qint64 n = FSocket->read(vBytes.data() + vIni + recebidos, Qde - recebidos);
            if (n < 0)
                throw EDispositivo(QStringLiteral("Timeout ocorrido!"));
            recebidos += static_cast<int>(n);
            continue;
        }
        // This is checked only once the buffer is empty, so bytes that arrived before the close
        // are still delivered.
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            throw EConexaoFechada();
        if (prazo.hasExpired())
            break;
        if (!FSocket->waitForReadyRead(static_cast<int>(qMax<qint64>(prazo.remainingTime(), 0)))) {
            // Closed by the clock, or the time ran out: the loop tells one from the other.
            if (FSocket->bytesAvailable() == 0 && FSocket->state() != QAbstractSocket::ConnectedState)
                throw EConexaoFechada();
            if (prazo.hasExpired() && FSocket->bytesAvailable() == 0)
                break;
        }
    }
    // For Qde 8, five bytes before the deadline give 5, and none give -1.
    return recebidos == 0 ? -1 : recebidos;
}

void TcTCP::FinalizaConexao()
{
    if (!FSocket)
        return;
    if (FSocket->state() == QAbstractSocket::ConnectedState && FSocket->bytesToWrite() > 0)
        FSocket->waitForBytesWritten(TimeoutLeitura);
    FSocket->abort();
}
