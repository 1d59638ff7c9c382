/*
 * Writes or deletes one user record on the clock. Enviar and Excluir build the header and the
 * record before gravar opens the exchange, so a record the clock cannot hold is refused before
 * connecting. The record's last byte folds in the header's BCC. gravar sends the request frame and
 * stops unless the clock answers "T"; it then sends header and record together, and the status of
 * the second answer is the outcome. Excluir can leave the connection open for further calls, while
 * Enviar always closes it.
 */
#include "devices/rwtech/enviafuncionario.h"

#include "core/base/funcoesuteis.h"
#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/textosrwtech.h"

TcEnviaFuncionario::TcEnviaFuncionario(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

QString TcEnviaFuncionario::DescricaoUsuario(const TUsuario &vFuncionario)
{
    // A blank name falls back to the PIS alone, so refusals still say which user they mean.
    if (vFuncionario.name.trimmed().isEmpty())
        return QStringLiteral("PIS %1").arg(vFuncionario.pis);
    return QStringLiteral("%1 (PIS %2)").arg(vFuncionario.name.trimmed(), vFuncionario.pis);
}

void TcEnviaFuncionario::ValidarPIS(const TUsuario &vFuncionario)
{
    try {
        // This call is made only for the exception it may raise; the BCD bytes are discarded.
        rwtech::PISParaBCD(vFuncionario.pis);
    } catch (const EDadoRecusado &) {
        throw EDadoRecusado(QStringLiteral("O PIS do funcionário %1 não é válido para o relógio.")
                                .arg(DescricaoUsuario(vFuncionario)));
    }
}

void TcEnviaFuncionario::ValidarUsuario(const TUsuario &vFuncionario)
{
    ValidarPIS(vFuncionario);
    const QString quem = DescricaoUsuario(vFuncionario);
    if (vFuncionario.code < 0 || vFuncionario.code > MaiorCodigo)
        throw EDadoRecusado(QStringLiteral("O código %1 do funcionário %2 não cabe no relógio (de 0 a %3).")
                                .arg(vFuncionario.code)
                                .arg(quem)
                                .arg(MaiorCodigo));
    const QString &senha = vFuncionario.password;
    if (!senha.isEmpty() && (senha.size() > 6 || !SoDigitos(senha)))
        throw EDadoRecusado(
            QStringLiteral("A senha do funcionário %1 deve ter de 1 a 6 dígitos numéricos.").arg(quem));
}

QByteArray TcEnviaFuncionario::cabecalhoDados() const
{
    QByteArray tamanho;
    InteiroParaBytes(4, TamanhoRegistro, tamanho);
    return rwtech::Frame(Codigo, rwtech::TotalIndice(1, 1), tamanho, FCpfBytes, rwtech::FlagContinuar);
}

QByteArray TcEnviaFuncionario::CriaPacoteDadosEnviar(quint8 CheckSumCabecalho, const TUsuario &vFuncionario) const
{
    ValidarUsuario(vFuncionario);
    // The layout is 97 bytes before the checksum: name 52, PIS 6, zeros 4, RFID text 20, code 3,
    // admin flag 1, password 3, zeros 2, CPF 6.
    QByteArray r = TextoCampoASCII(vFuncionario.name, TamanhoNome);
    r.append(rwtech::PISParaBCD(vFuncionario.pis));
    r.append(QByteArray(4, '\0'));
    QByteArray rfid;
    TextoParaBytesFixo(QString::number(vFuncionario.rfid), 20, rfid);
    r.append(rfid);
    InteiroParaBytes(3, vFuncionario.code, r);
    AdicionarByte(r, 0); // the clock's administrators are not set from here
    // An empty password is written as three zero bytes; otherwise its digits go in as BCD in three
    // bytes.
    if (vFuncionario.password.isEmpty())
        r.append(QByteArray(3, '\0'));
    else
        TextoParaBCD(vFuncionario.password, r, 3);
    r.append(QByteArray(2, '\0'));
    r.append(FCpfBytes);
    AdicionarByte(r, CalcularChecksum(r) ^ CheckSumCabecalho ^ rwtech::Fim);
    return r;
}

QByteArray TcEnviaFuncionario::CriaPacoteDadosExcluir(quint8 CheckSumCabecalho, const QString &PIS) const
{
    QByteArray r;
    // The delete record uses the same 97-byte layout as the written one, but only the PIS comes
    // from the caller. The other text fields hold fixed placeholders.
    TextoParaBytesASCII(QStringLiteral("nome"), TamanhoNome, r);
    r.append(rwtech::PISParaBCD(PIS));
    r.append(QByteArray(4, '\0'));
    const auto zeroTexto = [&r](int n) {
        QByteArray campo;
        TextoParaBytesFixo(QStringLiteral("0"), n, campo);
        r.append(campo);
    };
    zeroTexto(20);
    zeroTexto(3);
    zeroTexto(1);
    zeroTexto(3);
    r.append(QByteArray(2, '\0'));
    r.append(FCpfBytes);
    AdicionarByte(r, CalcularChecksum(r) ^ CheckSumCabecalho ^ rwtech::Fim);
    return r;
}

void TcEnviaFuncionario::Enviar(const TUsuario &vFuncionario)
{
    const QByteArray cabecalho = cabecalhoDados();
    gravar(rwtech::FlagGravar, cabecalho + CriaPacoteDadosEnviar(static_cast<quint8>(cabecalho.at(21)), vFuncionario),
           true);
}

void TcEnviaFuncionario::Excluir(const QString &vPIS, bool FinalizarConexao)
{
    const QByteArray cabecalho = cabecalhoDados();
    gravar(rwtech::FlagExcluir, cabecalho + CriaPacoteDadosExcluir(static_cast<quint8>(cabecalho.at(21)), vPIS),
           FinalizarConexao);
}

void TcEnviaFuncionario::gravar(quint8 flag, const QByteArray &registro, bool finalizar)
{
    // The request frame carries no size and asks with flag W to write or x to delete.
    const QByteArray pedido = rwtech::Frame(Codigo, rwtech::TotalIndice(0, 1), QByteArray(4, '\0'), FCpfBytes, flag);
    ExecutarCiclo(
        [&] {
            EnviarPacote(pedido);
            LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
            // Any answer other than "T" to the request means the record is not sent, and the
            // request's status stays as the outcome.
            if (ErroComando.Erro != rwtech::StatusSucesso)
                return;
            EnviarPacote(registro);
            LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
        },
        finalizar);
}
