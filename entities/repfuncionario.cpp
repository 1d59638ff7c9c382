/*
 * Maps an employee onto table repfuncionario (alias rf) for PostgreSQL and adds the names of the
 * employee's position and department from two joined tables. Mapeamento builds the map once as a
 * static and returns the same const reference to every caller. Each Campo names the PostgreSQL
 * column and its table alias; the MySQL names stay empty and no MySQL join is given. PKPg marks
 * the key and FKPg the codes pointing to other tables. Secreto flags Senha.
 */
#include "entities/repfuncionario.h"

// Cargo and Departamento both read a column called descricao, one from repcargo (rc) and one from
// repdepartamento (rd). AliasCampo renames them to cargo and departamento, so the two same-named
// columns do not collide in one result. CampoJoinPg marks them as coming from the joins rather
// than from rf. The joins match on rf.codrepcargo and rf.codrepdepartamento. A code with no
// matching row therefore gives an empty name, not a missing employee. Widths given by FormatField,
// such as 80 for Nome, apply to text columns only.
const vx::MapaVx &TRepFuncionario::Mapeamento()
{
    using namespace vx;
    using T = TRepFuncionario;
    // Left joins: with inner joins an employee without position or department would be
    // silently missing from the legal files.
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("repfuncionario", "", "rf"),
                          RelacionamentoPg(" left join repcargo rc on rc.codrepcargo = rf.codrepcargo  left join "
                                           "repdepartamento rd on rd.codrepdepartamento = rf.codrepdepartamento "))
            .NomeQualificado(QStringLiteral("DTO.RepFuncionario.TRepFuncionario"))
            .Propriedade("Codrepfuncionario", &T::Codrepfuncionario, Campo("codrepfuncionario", "", "rf"), PKPg)
            .Propriedade("Matricula", &T::Matricula, Campo("matricula", "", "rf"), FormatField(25, 0))
            .Propriedade("Pis", &T::Pis, Campo("pis", "", "rf"), FormatField(12, 0))
            .Propriedade("Nome", &T::Nome, Campo("nome", "", "rf"), FormatField(80, 0))
            .Propriedade("Ctps", &T::Ctps, Campo("ctps", "", "rf"), FormatField(25, 0))
            .Propriedade("Cpf", &T::Cpf, Campo("cpf", "", "rf"), FormatField(15, 0))
            .Propriedade("Rg", &T::Rg, Campo("rg", "", "rf"), FormatField(15, 0))
            .Propriedade("Codrepcargo", &T::Codrepcargo, Campo("codrepcargo", "", "rf"), FKPg)
            .Propriedade("Codrepdepartamento", &T::Codrepdepartamento, Campo("codrepdepartamento", "", "rf"), FKPg)
            .Propriedade("Codrephorario", &T::Codrephorario, Campo("codrephorario", "", "rf"), FKPg)
            .Propriedade("Codrephorariomovel", &T::Codrephorariomovel, Campo("codrephorariomovel", "", "rf"), FKPg)
            .Propriedade("Codrepparametros", &T::Codrepparametros, Campo("codrepparametros", "", "rf"), FKPg)
            .Propriedade("Dataadmissao", &T::Dataadmissao, Campo("dataadmissao", "", "rf"))
            .Propriedade("Datademissao", &T::Datademissao, Campo("datademissao", "", "rf"))
            .Propriedade("Datanascimento", &T::Datanascimento, Campo("datanascimento", "", "rf"))
            .Propriedade("Sexo", &T::Sexo, Campo("sexo", "", "rf"), FormatField(10, 0))
            .Propriedade("Logradouro", &T::Logradouro, Campo("logradouro", "", "rf"), FormatField(100, 0))
            .Propriedade("Bairro", &T::Bairro, Campo("bairro", "", "rf"), FormatField(60, 0))
            .Propriedade("Codcidade", &T::Codcidade, Campo("codcidade", "", "rf"))
            .Propriedade("Cep", &T::Cep, Campo("cep", "", "rf"), FormatField(11, 0))
            .Propriedade("Telefone1", &T::Telefone1, Campo("telefone1", "", "rf"), FormatField(14, 0))
            .Propriedade("Telefone2", &T::Telefone2, Campo("telefone2", "", "rf"), FormatField(14, 0))
            .Propriedade("Telefone3", &T::Telefone3, Campo("telefone3", "", "rf"), FormatField(14, 0))
            .Propriedade("Observacao", &T::Observacao, Campo("observacao", "", "rf"), FormatField(0, 0))
            .Propriedade("Administrador", &T::Administrador, Campo("administrador", "", "rf"))
            .Propriedade("Barras", &T::Barras, Campo("barras", "", "rf"), FormatField(20, 0))
            .Propriedade("Senha", &T::Senha, Campo("senha", "", "rf"), FormatField(6, 0), Secreto)
            .Propriedade("Rfid", &T::Rfid, Campo("rfid", "", "rf"), FormatField(10, 0))
            .Propriedade("Horista", &T::Horista, Campo("horista", "", "rf"))
            .Propriedade("Demitido", &T::Demitido, Campo("demitido", "", "rf"))
            .Propriedade("Imeidispositivo", &T::Imeidispositivo, Campo("imeidispositivo", "", "rf"), FormatField(20, 0))
            .Propriedade("Codrepidentificacao", &T::Codrepidentificacao, Campo("codrepidentificacao", "", "rf"), FKPg)
            .Propriedade("Cargo", &T::Cargo, Campo("descricao", "", "rc"), AliasCampo("cargo"), CampoJoinPg)
            .Propriedade("Departamento", &T::Departamento, Campo("descricao", "", "rd"), AliasCampo("departamento"),
                         CampoJoinPg);
    // The one map is shared by every caller and lives until the program ends.
    return mapa;
}
