#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

#include "devices/model/excecoes.h"

class QTcpSocket;

// The clock closed the connection before the bytes asked for arrived: its reply was cut.
class EConexaoFechada : public EDispositivo
{
public:
    EConexaoFechada();
};

// Blocking TCP transport of one RWTech command, on the caller's thread.
class TcTCP
{
public:
    TcTCP();
    virtual ~TcTCP();
    TcTCP(const TcTCP &) = delete;
    TcTCP &operator=(const TcTCP &) = delete;

    QString Host;
    int Port = 0;
    int TimeoutConexao = 10000;
    int TimeoutLeitura = 10000;

    // Raises when the clock cannot be reached within TimeoutConexao.
    void Conectar();
    bool Conectado() const;

    // Connects when needed and writes the whole array; the range only guards the call.
    void EnviaBytes(const QByteArray &Bytes, int vIni, int Qde);
    void EnviaBytes(const QByteArray &Bytes);

    // Reads exactly Qde bytes into vBytes from vIni on, waiting at most TimeoutLeitura for
    // all of them. Returns the number received (fewer when the time ran out), -1 when
    // nothing arrived. Bytes beyond Qde stay buffered for the next read. A connection
    // closed by the peer before Qde bytes arrived raises EConexaoFechada.
    int RecebeBytes(QByteArray &vBytes, int vIni, int Qde);

    void FinalizaConexao();

private:
    std::unique_ptr<QTcpSocket> FSocket;
};
