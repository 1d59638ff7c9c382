/*
 * Maps a time clock onto the single table rep under alias r, with no join clauses and no MySQL
 * column names. Mapeamento builds the map once and hands every caller the same const reference.
 */
#include "entities/rep.h"

// Each Campo names only its PostgreSQL column, unqualified because rep is the only table read.
// PKPg marks Codrep as the key. FormatField gives each text column a width, such as 15 for
// Enderecoip. Secreto flags Senha and Chave.
const vx::MapaVx &TRep::Mapeamento()
{
    using namespace vx;
    using T = TRep;
    // Columns unqualified: the table stands alone.
    static const MapaVx mapa = ConstrutorMapa<T>(Tabela("rep", "", "r"))
                                   .NomeQualificado(QStringLiteral("DTO.Rep.TRep"))
                                   .Propriedade("Codrep", &T::Codrep, Campo("codrep"), PKPg)
                                   .Propriedade("Descricao", &T::Descricao, Campo("descricao"), FormatField(60, 0))
                                   .Propriedade("Modelo", &T::Modelo, Campo("modelo"), FormatField(60, 0))
                                   .Propriedade("Enderecoip", &T::Enderecoip, Campo("enderecoip"), FormatField(15, 0))
                                   .Propriedade("Usuario", &T::Usuario, Campo("usuario"), FormatField(20, 0))
                                   .Propriedade("Senha", &T::Senha, Campo("senha"), FormatField(20, 0), Secreto)
                                   .Propriedade("Ultimonsr", &T::Ultimonsr, Campo("ultimonsr"))
                                   .Propriedade("Ativo", &T::Ativo, Campo("ativo"))
                                   .Propriedade("Numerofabricacao", &T::Numerofabricacao, Campo("numerofabricacao"),
                                                FormatField(17, 0))
                                   .Propriedade("Porta", &T::Porta, Campo("porta"), FormatField(10, 0))
                                   .Propriedade("Chave", &T::Chave, Campo("chave"), FormatField(100, 0), Secreto)
                                   .Propriedade("Cpfresponsavel", &T::Cpfresponsavel, Campo("cpfresponsavel"),
                                                FormatField(20, 0))
                                   .Propriedade("Marca", &T::Marca, Campo("marca"), FormatField(50, 0))
                                   .Propriedade("Codempresa", &T::Codempresa, Campo("codempresa"))
                                   .Propriedade("Basensr", &T::Basensr, Campo("basensr"))
                                   .Propriedade("Portaria", &T::Portaria, Campo("portaria"), FormatField(10, 0));
    // The shared static map is returned by reference; nothing here touches a connection.
    return mapa;
}
