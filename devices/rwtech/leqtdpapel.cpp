/*
 * Three reads built on LerComConfirmacao, which is handed a code, a 6-byte parameter and a
 * TrataResp that parses the reply frame into a status. TcLeQtdPoucoPapel reuses all of
 * TcLeQtdPapel and differs only in the code it passes to the protected constructor.
 */
#include "devices/rwtech/leqtdpapel.h"

#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"

namespace {

TcFlagErroComando statusDe(int codigo)
{
    TcFlagErroComando s;
    s.SetErro(codigo);
    return s;
}

}

TcLeQtdPapel::TcLeQtdPapel(TREPRwTech *AOwner, const QString &vIP)
    : TcLeQtdPapel(AOwner, vIP, Codigo)
{
}

TcLeQtdPapel::TcLeQtdPapel(TREPRwTech *AOwner, const QString &vIP, int codigo)
    : TCComando(AOwner, vIP)
    , FCodigo(codigo)
{
}

void TcLeQtdPapel::Execute()
{
    // The -1 marks the amount as unread until a reply parses; QTDMetros keeps 0.
    QTDMilimetros = -1;
    LerComConfirmacao(FCodigo, QByteArray(6, '\0'), [this](const QByteArray &r) { return TrataResp(r); });
}

TcFlagErroComando TcLeQtdPapel::TrataResp(const QByteArray &Dados)
{
    if (Dados.size() < rwtech::TamanhoFrame)
        return statusDe(201);
    QTDMilimetros = BytesParaInteiro(Dados.mid(6, 4));
    // For example, 12500 mm gives 12.5 m.
    QTDMetros = QTDMilimetros / 1000.0;
    return statusDe(rwtech::StatusSucesso);
}

TcLeQtdPoucoPapel::TcLeQtdPoucoPapel(TREPRwTech *AOwner, const QString &vIP)
    : TcLeQtdPapel(AOwner, vIP, Codigo)
{
}

TcLePapelEnroscado::TcLePapelEnroscado(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner, vIP)
{
}

void TcLePapelEnroscado::Execute()
{
    LerComConfirmacao(Codigo, QByteArray(6, '\0'), [this](const QByteArray &r) { return TrataResp(r); });
}

TcFlagErroComando TcLePapelEnroscado::TrataResp(const QByteArray &Dados)
{
    if (Dados.size() < rwtech::TamanhoFrame)
        return statusDe(201);
    // Any value above zero counts as jammed.
    PapelEnroscado = BytesParaInteiro(Dados.mid(6, 4)) > 0;
    return statusDe(rwtech::StatusSucesso);
}

TcLeHorarioVerao::TcLeHorarioVerao(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

void TcLeHorarioVerao::Execute()
{
    // This read sends the responsible person's CPF bytes as its parameter instead of zeros.
    LerComConfirmacao(Codigo, FCpfBytes, [this](const QByteArray &r) { return TrataResp(r); });
}

TcFlagErroComando TcLeHorarioVerao::TrataResp(const QByteArray &Dados)
{
    if (Dados.size() < rwtech::TamanhoFrame)
        return statusDe(201);
    try {
        const QDate inicio = HexParaData(BytesParaHex(Dados.mid(6, 4)));
        const QDate fim = HexParaData(BytesParaHex(Dados.mid(10, 4)));
        // Both dates are parsed before either is stored, so a bad end date leaves Inicio and Fim
        // unchanged.
        Inicio = inicio;
        Fim = fim;
    } catch (const EDispositivo &) {
        return statusDe(201);
    }
    return statusDe(rwtech::StatusSucesso);
}
