/*
 * Reads and writes the clock's employer record. Both commands send a request frame with the CPF
 * and stop unless the clock answers "T". The reader then takes the record with LerDados and parses
 * it with TrataResp. The writer sends an "E" header with the record built by CriaRegistro. The
 * record is a type byte, the CNPJ or CPF in 6 bytes, the CEI in 5, then name, address and the CPF.
 */
#include "devices/rwtech/leempregador.h"

#include "core/base/funcoesuteis.h"
#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/textosrwtech.h"

namespace {

// This is the record's first byte, telling which document the next six bytes hold.
constexpr quint8 kTipoCNPJ = 1;
constexpr quint8 kTipoCPF = 2;

}

TcLeEmpregador::TcLeEmpregador(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

void TcLeEmpregador::Execute(TEmpregador &vEmpregador)
{
    const QByteArray zero4(4, '\0');
    const QByteArray pedido = rwtech::Frame(Codigo, zero4, zero4, FCpfBytes, rwtech::FlagPedido);
    ExecutarCiclo([&] {
        EnviarPacote(pedido);
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        if (ErroComando.Erro != rwtech::StatusSucesso)
            return;
        const QByteArray registro = LerDados(TamanhoRegistro, Codigo);
        if (ErroComando.Erro != rwtech::StatusSucesso && ErroComando.Erro != rwtech::StatusContinua)
            return;
        // The record is parsed into a copy, so the caller's employer changes only when parsing
        // succeeds.
        TEmpregador lido;
        ErroComando = TrataResp(registro, lido);
        if (ErroComando.Erro == rwtech::StatusSucesso)
            vEmpregador = lido;
    });
}

TcFlagErroComando TcLeEmpregador::TrataResp(const QByteArray &Dados, TEmpregador &vEmpregador)
{
    TcFlagErroComando status;
    // The trailing CPF of the record is not used.
    if (Dados.size() < TamanhoRegistro - 6)
        return status.SetErro(201);
    const QString numero = Bytes6ParaTexto(Dados.mid(1, 6));
    // Any type byte other than 1 is read as a CPF.
    if (static_cast<quint8>(Dados.at(0)) == kTipoCNPJ) {
        vEmpregador.CNPJCPF = numero;
        vEmpregador.CPF.clear();
    } else {
        vEmpregador.CPF = numero;
        vEmpregador.CNPJCPF.clear();
    }
    // The CEI is in bytes 7 to 11, the name starts at byte 12 and the address at byte 162.
    vEmpregador.CEI = Bytes5ParaTexto(Dados.mid(7, 5));
    vEmpregador.Nome = BytesParaTexto(Dados.mid(12, TcEnviaEmpregador::TamanhoNome));
    vEmpregador.Endereco = BytesParaTexto(Dados.mid(162, TcEnviaEmpregador::TamanhoEndereco));
    return status.SetErro(rwtech::StatusSucesso);
}

TcEnviaEmpregador::TcEnviaEmpregador(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

QByteArray TcEnviaEmpregador::CriaRegistro(const TEmpregador &vEmpregador) const
{
    // An employer registered by CPF has it in CNPJCPF: 11 digits are a CPF, never a CNPJ
    // with zeros in front.
    const QString cnpjcpf = vEmpregador.CNPJCPFFormatadozero().trimmed();
    // A filled CPF field wins over CNPJCPF, both for the type byte and for the document sent.
    const bool porCPF = !vEmpregador.CPF.isEmpty() || (cnpjcpf.size() == 11 && SoDigitos(cnpjcpf));
    const QString documento = !vEmpregador.CPF.isEmpty() ? vEmpregador.CPFFormatadozero() : cnpjcpf;
    QByteArray registro;
    AdicionarByte(registro, porCPF ? kTipoCPF : kTipoCNPJ);
    try {
        TextoParaBytes6(documento, registro);
    } catch (const EDispositivo &) {
        // An empty document gets its own message; otherwise the text names CPF or CNPJ and the
        // refused value.
        throw EDadoRecusado(documento.isEmpty()
                                ? QStringLiteral("O empregador não tem CNPJ nem CPF.")
                                : QStringLiteral("%1 do empregador inválido: '%2'")
                                      .arg(porCPF ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), documento));
    }
    // The CEI goes through RemoverSeparadores and trimming before conversion, while the message
    // quotes the original CEI.
    const QString cei = RemoverSeparadores(vEmpregador.CEI).trimmed();
    try {
        TextoParaBytes5(cei, registro);
    } catch (const EDispositivo &) {
        throw EDadoRecusado(QStringLiteral("CEI do empregador inválido: '%1'").arg(vEmpregador.CEI));
    }
    registro.append(TextoCampoASCII(vEmpregador.Nome, TamanhoNome));
    registro.append(TextoCampoASCII(vEmpregador.Endereco, TamanhoEndereco));
    registro.append(FCpfBytes);
    return registro;
}

void TcEnviaEmpregador::Execute(const TEmpregador &vEmpregador)
{
    const QByteArray zero4(4, '\0');
    const QByteArray pedido =
        rwtech::Frame(Codigo, rwtech::TotalIndice(0, 1), zero4, FCpfBytes, rwtech::FlagGravar);
    QByteArray tamanho;
    InteiroParaBytes(4, TamanhoRegistro, tamanho);
    const QByteArray cabecalho =
        rwtech::Frame(Codigo, rwtech::TotalIndice(1, 1), tamanho, FCpfBytes, rwtech::FlagContinuar);
    // The data is built before ExecutarCiclo, so a refused document or CEI raises before
    // connecting. ComDados adds the checksum that ties the data to this header.
    const QByteArray dados = rwtech::ComDados(cabecalho, CriaRegistro(vEmpregador));
    ExecutarCiclo([&] {
        EnviarPacote(pedido);
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        if (ErroComando.Erro != rwtech::StatusSucesso)
            return;
        EnviarPacote(dados);
        // The outcome is the clock's answer to the record.
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
    });
}
