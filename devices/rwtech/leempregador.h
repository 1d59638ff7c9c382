#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/comando.h"

// The employer record of a clock (268 bytes): document type and number, CEI, name,
// address and the responsible person's CPF.

class TcLeEmpregador : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0xAB;
    static constexpr int TamanhoRegistro = 268;

    TcLeEmpregador(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    // Fills vEmpregador only when the whole record was read.
    void Execute(TEmpregador &vEmpregador);
    // The record (the data packet without its header) into vEmpregador; 201 when it does not parse.
    TcFlagErroComando TrataResp(const QByteArray &Dados, TEmpregador &vEmpregador);
};

class TcEnviaEmpregador : public TCComandoCPF
{
public:
    static constexpr int Codigo = 0xBC;
    static constexpr int TamanhoRegistro = 268;
    static constexpr int TamanhoNome = 150;
    static constexpr int TamanhoEndereco = 100;

    TcEnviaEmpregador(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF);

    // Identified by CPF (type 2) when it is set or when CNPJCPF holds 11 digits (an employer
    // registered by CPF), otherwise by CNPJ (type 1); the name and the address are cut to
    // their fields. A document or CEI that is no number is refused before connecting.
    void Execute(const TEmpregador &vEmpregador);
    QByteArray CriaRegistro(const TEmpregador &vEmpregador) const;
};
