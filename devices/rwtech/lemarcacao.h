#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/comando.h"

#include <QSet>

// Downloads the punches a clock recorded from a given NSR onward: a reply that announces
// the count, then data packets of up to ten 19-byte records, each acknowledged.
class TcLeMarcacao : public TCComando
{
public:
    static constexpr int Codigo = 0xF0;
    static constexpr int TamanhoRegistro = 19;
    static constexpr int RegistrosPorPacote = 10;
    // Packets of status "T" are skipped and read again; past this many extra reads the
    // clock is taken as inconsistent.
    static constexpr int LeiturasExtras = 4;

    TcLeMarcacao(TREPRwTech *AOwner, const QString &vIP);

    TListaMarcacoes ListaMarcacoes;
    int TotalPacotes = 0;
    QSet<int> SetNsr;
    int TMarcacoes = 0;

    void Execute(int vNSR);

    // The first Quantidade records of Dados (a data packet without its header) become
    // punches; a repeated NSR stops with status 500, NSR 0 or below is not taken.
    void TrataResp(const QByteArray &Dados, int Quantidade);

private:
    void baixar(int vNSR);
};
