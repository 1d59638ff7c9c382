#pragma once
#include "core/vx/mapa.h"

// The employer: table emitente with its city, tax-regime view and accountant on PostgreSQL,
// table empresas with its invoice settings and taxation on MySQL.
class TEmitenteDFe : public vx::TvxEntidade
{
    VX_ENTIDADE(TEmitenteDFe)
public:
    qint32 Empresa_id = 0;
    QString Razaosocial;
    QString Nomefantasia;
    QString Cep;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Telefone;
    QString Cnpjcpf;
    QString Inscricaoestadualrg;
    QString Inscricaomunicipal;
    QString Cnaeprimario;
    QString Nomecidade;
    QString Uf;
    qint32 Codigomunicipio = 0;
    qint32 Crt = 0;
    QString Contador_BaixarXml;
    QString Contador_Cnpj;
    QString Contador_Cpf;
    qint32 CodUltimoModelo = 0;
    QString Regime;
    QString Email;

    // The CNPJ or CPF as its letters and digits only, upper case.
    QString CnpjCpf_OnlyNumber() const;
    // The state's full name for Uf (any case); empty for an unknown code.
    QString UF_Extenso() const;
};
