/*
 * Writes one fingerprint template under a user's PIS. Execute builds both headers and the 804-byte
 * data block before connecting, so a bad template or PIS is refused first. Inside one
 * ExecutarCiclo it sends the request header split across two blocks and waits for an answer. It
 * then sends the second header with the data block and waits again. EnviaBlocoVazio places header
 * bytes that do not fill a block among 0xFF filler.
 */
#include "devices/rwtech/enviadigital.h"

#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"

TcEnviaDigital::TcEnviaDigital(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner, vIP)
{
}

bool TcEnviaDigital::TemplateValido(const QString &Digital)
{
    // The template must be exactly 1600 digits in either case, which HexParaBytes turns into the
    // 800 template bytes.
    if (Digital.size() != DigitosTemplate)
        return false;
    for (QChar c : Digital)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

QByteArray TcEnviaDigital::CriaPacoteDados(quint8 CheckSumCabecalho, const QString &Digital)
{
    if (!TemplateValido(Digital))
        throw EDadoRecusado(QStringLiteral("A digital não tem %1 dígitos hexadecimais.").arg(DigitosTemplate));
    QByteArray r;
    AdicionarValores({0x01, 0x20, 0x03}, r);
    HexParaBytes(Digital, r);
    AdicionarByte(r, CalcularChecksum(r) ^ CheckSumCabecalho ^ rwtech::Fim);
    return r;
}

void TcEnviaDigital::EnviaBlocoVazio(const QByteArray &vBytes, bool incluirBytesNoInicio)
{
    // Filler brings vBytes up to one 16-byte block. The request header's last 7 bytes get 9 filler
    // bytes and then a whole filler block. The second header's first 2 bytes sit after 14 filler
    // bytes.
    const QByteArray preenchimento(rwtech::TamanhoBloco - vBytes.size(), char(0xFF));
    if (incluirBytesNoInicio)
        EnviarPacote(vBytes + preenchimento + QByteArray(rwtech::TamanhoBloco, char(0xFF)));
    else
        EnviarPacote(preenchimento + vBytes);
}

void TcEnviaDigital::Execute(const QString &vPIS, const QString &vDigital)
{
    if (vPIS.trimmed().isEmpty() || vDigital.isEmpty()) {
        ErroComando.SetErro(205);
        return;
    }
    const QByteArray zero4(4, '\0');
    const QByteArray cabecalho1 =
        rwtech::Frame(Codigo, rwtech::TotalIndice(0, 1), zero4, rwtech::PISParaBCD(vPIS), rwtech::FlagGravarDigital);
    QByteArray tamanho;
    InteiroParaBytes(4, TamanhoBloco, tamanho);
    const QByteArray cabecalho2 =
        rwtech::Frame(Codigo, rwtech::TotalIndice(1, 1), tamanho, QByteArray(6, '\0'), rwtech::FlagContinuar);
    // Byte 21 of the second header is its BCC, which is folded into the data block's checksum.
    const QByteArray bloco = CriaPacoteDados(static_cast<quint8>(cabecalho2.at(21)), vDigital);
    const auto aceito = [this] {
        return ErroComando.Erro == rwtech::StatusSucesso || ErroComando.Erro == rwtech::StatusContinua;
    };
    ExecutarCiclo([&] {
        EnviarPacote(cabecalho1.left(rwtech::TamanhoBloco));
        EnviaBlocoVazio(cabecalho1.mid(rwtech::TamanhoBloco), true);
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        if (!aceito())
            return;
        EnviaBlocoVazio(cabecalho2.left(2), false);
        EnviarPacote(cabecalho2.mid(2) + bloco);
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        // Either status counts as accepted, and a fully accepted exchange is reported as 69.
        if (aceito())
            ErroComando.SetErro(rwtech::StatusContinua);
    });
}
