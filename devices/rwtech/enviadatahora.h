#pragma once
#include "devices/rwtech/comando.h"

#include <QDate>
#include <QDateTime>

// Settings sent in one frame with the responsible person's CPF; the clock's reply status
// is the outcome.

class TcEnviaDataHora : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0x91;

    TcEnviaDataHora(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    // The date and the time come from one reading of the computer's clock, so that a
    // call at midnight cannot send one day's date with the next day's time.
    void Execute(const QDateTime &momento = QDateTime::currentDateTime());
};

class TcEnviaHorarioVerao : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0x93;

    TcEnviaHorarioVerao(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    void Execute(const QDate &vDataInicio, const QDate &vDataFim);
};

// Amount of paper, in whole metres (millimetres on the wire).
class TcEnviaQTDPapel : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0xAF;

    TcEnviaQTDPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    void Execute(int QtdPapel);

protected:
    TcEnviaQTDPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF, int codigo);

private:
    int FCodigo;
};

class TcEnviaQTDPoucoPapel : public TcEnviaQTDPapel
{
public:
    static constexpr int Codigo = 0xB1;

    TcEnviaQTDPoucoPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);
};
