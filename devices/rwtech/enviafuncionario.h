#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/comando.h"

// Writes or deletes one user of the clock: a request ("W" or "x"), the clock's consent,
// then the 97-byte user record under an "E" header.
class TcEnviaFuncionario : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0xBE;
    static constexpr int TamanhoRegistro = 97;
    static constexpr int TamanhoNome = 52;
    static constexpr qint32 MaiorCodigo = 0xFFFFFF; // three bytes

    TcEnviaFuncionario(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    void Enviar(const TUsuario &vFuncionario);
    void Excluir(const QString &vPIS, bool FinalizarConexao = true);

    // The record and its checksum byte; CheckSumCabecalho is the BCC of the header in front.
    QByteArray CriaPacoteDadosEnviar(quint8 CheckSumCabecalho, const TUsuario &vFuncionario) const;
    QByteArray CriaPacoteDadosExcluir(quint8 CheckSumCabecalho, const QString &PIS) const;

    // Raises EDadoRecusado, naming the user, for what the record cannot hold: a PIS that is
    // no number of up to 12 digits, a code outside 0..16777215, a password that is not 1 to
    // 6 digits (an empty one is no password). The name is cut to 52 characters instead.
    static void ValidarUsuario(const TUsuario &vFuncionario);
    static void ValidarPIS(const TUsuario &vFuncionario);
    static QString DescricaoUsuario(const TUsuario &vFuncionario);

private:
    void gravar(quint8 flag, const QByteArray &registro, bool finalizar);
    QByteArray cabecalhoDados() const;
};
