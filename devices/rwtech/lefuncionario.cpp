/*
 * Reads users from the clock, either by looking up each PIS in ListaPIS or, when that list is
 * empty, by walking every record the clock announces. Each 105-byte record becomes a TUsuario that
 * is appended to ListaFuncionariosLidos. Both paths send a request frame, read the reply frame,
 * then read each data packet and acknowledge it with a continue frame. Funcionariolido is the slot
 * TrataResp fills and the readers copy from, so TrataResp must run before each Add.
 */
#include "devices/rwtech/lefuncionario.h"

#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/reprwtech.h"

namespace {

constexpr int kPisNaoEncontrado = 8;

}

TcLeFuncionario::TcLeFuncionario(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner, vIP)
{
}

bool TcLeFuncionario::statusDeDados() const
{
    // LerDados leaves one of these two statuses on a good data packet; any other status ends the
    // read with that status.
    return ErroComando.Erro == rwtech::StatusSucesso || ErroComando.Erro == rwtech::StatusContinua;
}

void TcLeFuncionario::Execute()
{
    QList<QByteArray> bcds;
    for (const TPIS &p : ListaPIS)
        bcds.append(rwtech::PISParaBCD(p.NumeroPIS));
    ExecutarCiclo([&] {
        if (ListaPIS.isEmpty()) {
            LeTodosFuncionarios();
            return;
        }
        for (int i = 0; i < ListaPIS.Count(); ++i) {
            LeFuncionarioPorPIS(ListaPIS.Objects(i).NumeroPIS, bcds.at(i));
            // A missing PIS is already in ListaPisNaoEncontrados and does not stop the lookups.
            if (ErroComando.Erro == kPisNaoEncontrado)
                continue;
            if (ErroComando.Erro != rwtech::StatusSucesso)
                return;
        }
        // Without this, a last PIS that was not found would leave status 8 as the outcome of the
        // whole read.
        ErroComando.SetErro(rwtech::StatusSucesso);
    });
}

void TcLeFuncionario::LeFuncionarioPorPIS(const QString &PIS, const QByteArray &bcd)
{
    EnviarPacote(rwtech::Frame(Codigo, bcd, QByteArray(2, '\0'), QByteArray(6, '\0'), rwtech::FlagPedido));
    LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
    if (ErroComando.Erro == kPisNaoEncontrado) {
        ListaPisNaoEncontrados.New().NumeroPIS = PIS;
        return;
    }
    if (ErroComando.Erro != rwtech::StatusSucesso)
        return;
    const QByteArray registro = LerDados(TamanhoRegistro, Codigo);
    if (!statusDeDados())
        return;
    TrataResp(registro);
    // A lookup yields a single record, so the acknowledgement names packet 1 of 1.
    EnviarPacote(rwtech::Frame(Codigo, rwtech::TotalIndice(1, 1), QByteArray(4, '\0'), QByteArray(6, '\0'),
                         rwtech::FlagContinuar));
    ListaFuncionariosLidos.Add(Funcionariolido);
}

void TcLeFuncionario::LeTodosFuncionarios()
{
    const QByteArray zero4(4, '\0');
    EnviarPacote(rwtech::Frame(Codigo, zero4, zero4, QByteArray(6, '\0'), rwtech::FlagPedido));
    const QByteArray resposta = LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
    if (ErroComando.Erro != rwtech::StatusSucesso)
        return;
    // The cast to quint32 keeps a count with the high bit set from turning negative. A count of 3
    // reads three records, acknowledged as (3,1), (3,2) and (3,3).
    const qint64 total = static_cast<quint32>(BytesParaInteiro(resposta.mid(6, 4)));
    for (qint64 i = 1; i <= total; ++i) {
        const QByteArray registro = LerDados(TamanhoRegistro, Codigo);
        if (!statusDeDados())
            return;
        TrataResp(registro);
        ListaFuncionariosLidos.Add(Funcionariolido);
        EnviarPacote(rwtech::Frame(Codigo, rwtech::TotalIndice(static_cast<int>(total), static_cast<int>(i)), zero4,
                             QByteArray(6, '\0'), rwtech::FlagContinuar));
    }
}

void TcLeFuncionario::TrataResp(const QByteArray &Dados)
{
    // The status is reset first so that a good parse leaves success whatever came before.
    ErroComando.SetErro(rwtech::StatusSucesso);
    if (Dados.size() < TamanhoRegistro) {
        ErroComando.SetErro(201);
        throw EDispositivo(ErroComando.Mensagem);
    }
    TUsuario u;
    // Layout: name at 0..51, BCD PIS at 52..57, RFID text at 62..81, 3-byte code at 82..84, admin
    // flag at 85, BCD password at 86..88. Bytes 58..61 and 89..104 are not read.
    u.name = BytesParaTexto(Dados.mid(0, 52));
    u.pis = BCDParaTexto(Dados.mid(52, 6));
    bool ok = false;
    const int rfid = BytesParaTexto(Dados.mid(62, 20)).toInt(&ok);
    // RFID text that is not a number gives 0.
    u.rfid = ok ? rfid : 0;
    u.code = Bytes3ParaTexto(Dados.mid(82, 3)).toInt();
    u.admin = static_cast<quint8>(Dados.at(85)) == 1;
    u.password = BCDParaTexto(Dados.mid(86, 3));
    // The user is copied only after every field has parsed.
    Funcionariolido = u;
}
