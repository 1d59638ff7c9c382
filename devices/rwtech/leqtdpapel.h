#pragma once
#include "devices/rwtech/comando.h"

#include <QDate>

// Settings the clock answers in its reply frame: paper amounts, paper jam and the
// daylight-saving period. Each reply that parses is acknowledged.

class TcLeQtdPapel : public TCComando
{
public:
    static constexpr int Codigo = 0xB0;

    TcLeQtdPapel(TREPRwTech *AOwner, const QString &vIP);

    int QTDMilimetros = -1; // -1 until a reply was read
    double QTDMetros = 0;

    void Execute();
    TcFlagErroComando TrataResp(const QByteArray &Dados);

protected:
    TcLeQtdPapel(TREPRwTech *AOwner, const QString &vIP, int codigo);

private:
    int FCodigo;
};

// The level at which the clock warns that paper is running out.
class TcLeQtdPoucoPapel : public TcLeQtdPapel
{
public:
    static constexpr int Codigo = 0xB2;

    TcLeQtdPoucoPapel(TREPRwTech *AOwner, const QString &vIP);
};

class TcLePapelEnroscado : public TCComando
{
public:
    static constexpr int Codigo = 0xFE;

    TcLePapelEnroscado(TREPRwTech *AOwner, const QString &vIP);

    bool PapelEnroscado = false;

    void Execute();
    TcFlagErroComando TrataResp(const QByteArray &Dados);
};

class TcLeHorarioVerao : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0x94;

    TcLeHorarioVerao(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    QDate Inicio; // null until a reply was read
    QDate Fim;

    void Execute();
    // A date code that is no date gives status 201.
    TcFlagErroComando TrataResp(const QByteArray &Dados);
};
