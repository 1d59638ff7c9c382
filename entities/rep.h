#pragma once
#include "core/vx/mapa.h"

// One time clock (table rep). The cloud columns added later are not mapped.
class TRep : public vx::TvxEntidade
{
    VX_ENTIDADE(TRep)
public:
    qint32 Codrep = 0;
    QString Descricao;
    QString Modelo;
    QString Enderecoip;
    QString Usuario;
    QString Senha; // secret: the clock's login password
    qint32 Ultimonsr = 0;
    bool Ativo = false;
    QString Numerofabricacao;
    QString Porta;
    QString Chave; // secret: the clock's communication key
    QString Cpfresponsavel;
    QString Marca;
    qint32 Codempresa = 0;
    qint32 Basensr = 0;
    QString Portaria;
};
