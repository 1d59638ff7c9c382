#pragma once
#include "core/vx/mapa.h"

// An employee (table repfuncionario) with the names of the position and department; both
// are left joins, so an employee without them comes back with Cargo/Departamento empty.
class TRepFuncionario : public vx::TvxEntidade
{
    VX_ENTIDADE(TRepFuncionario)
public:
    qint32 Codrepfuncionario = 0;
    QString Matricula;
    QString Pis;
    QString Nome;
    QString Ctps;
    QString Cpf;
    QString Rg;
    qint32 Codrepcargo = 0;
    qint32 Codrepdepartamento = 0;
    qint32 Codrephorario = 0;
    qint32 Codrephorariomovel = 0;
    qint32 Codrepparametros = 0;
    QDate Dataadmissao;
    QDate Datademissao;
    QDate Datanascimento;
    QString Sexo;
    QString Logradouro;
    QString Bairro;
    qint32 Codcidade = 0;
    QString Cep;
    QString Telefone1;
    QString Telefone2;
    QString Telefone3;
    QString Observacao;
    bool Administrador = false;
    QString Barras;
    QString Senha; // secret: the employee's password on the clock
    QString Rfid;
    bool Horista = false;
    bool Demitido = false;
    QString Imeidispositivo;
    qint32 Codrepidentificacao = 0;
    QString Cargo;
    QString Departamento;
};
