/*
 * Reads every fingerprint template stored for a user's PIS. After the request frame, byte 9 of the
 * clock's reply gives how many packets follow. Each packet is read with LerDados, its two halves
 * are hex-encoded into one template, and it is acknowledged while the status stays "E". The
 * templates are gathered locally and reach the user only when the whole read ends with status 69.
 */
#include "devices/rwtech/ledigital.h"

#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/reprwtech.h"

namespace {

// The clock expects 10 as the total of every template acknowledgement, whatever it announced.
constexpr int kTotalConfirmacao = 10;

}

TcLeDigital::TcLeDigital(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner, vIP)
{
}

void TcLeDigital::Execute(TUsuario &vFuncionario)
{
    if (vFuncionario.pis.trimmed().isEmpty()) {
        ErroComando.SetErro(205);
        return;
    }
    const QByteArray bcd = rwtech::PISParaBCD(vFuncionario.pis);
    const QByteArray zero6(6, '\0');
    TTemplates lidos;
    ExecutarCiclo([&] {
        EnviarPacote(rwtech::Frame(Codigo, bcd, QByteArray(2, '\0'), zero6, rwtech::FlagPedido));
        const QByteArray resposta = LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        if (ErroComando.Erro != rwtech::StatusSucesso)
            return;
        // Zero packets skip the loop and still end with 69, adding nothing.
        const int pacotes = static_cast<quint8>(resposta.at(9));
        ErroComando.SetErro(rwtech::StatusContinua);
        for (int i = 1; i <= pacotes && ErroComando.Erro == rwtech::StatusContinua; ++i) {
            const QByteArray dados = LerDados(TamanhoDados, Codigo);
            if (ErroComando.Erro != rwtech::StatusSucesso && ErroComando.Erro != rwtech::StatusContinua)
                return;
            // A zero first byte marks an empty slot: there is no template, and the read ends
            // there.
            const bool presente = dados.at(0) != 0;
            if (presente) {
                // Data bytes 3 to 402 and 403 to 802 are the two halves, 1600 hex digits together.
                lidos.New().Digital = BytesParaHex(dados.mid(3, TamanhoMetade))
                                      + BytesParaHex(dados.mid(3 + TamanhoMetade, TamanhoMetade));
                // Templates are biometric data: the log says that one came, never what it holds.
                FOwner->Log.Adicionar(QStringLiteral("Template %1 recebido").arg(lidos.Count()));
            }
            // Only an "E" packet is acknowledged, using the low byte of i, so i = 300 goes out as
            // 44.
            if (ErroComando.Erro == rwtech::StatusContinua)
                EnviarPacote(rwtech::Frame(Codigo, rwtech::TotalIndice(kTotalConfirmacao, i & 0xFF),
                                           QByteArray(4, '\0'), zero6, rwtech::FlagContinuar));
            if (!presente)
                break;
        }
        // A last packet sent with "T" ends the read as well as one sent with "E".
        if (ErroComando.Erro == rwtech::StatusSucesso)
            ErroComando.SetErro(rwtech::StatusContinua);
    });
    if (ErroComando.Erro == rwtech::StatusContinua)
        for (const TTemplate &t : lidos)
            vFuncionario.templates.Add(t);
}
