/*
 * Describes once how an employer record maps onto two database layouts, and derives two text views
 * from its loaded fields. Mapeamento builds one static map: the employer table under alias e, with
 * PostgreSQL and MySQL join clauses, then one property per member. Each Campo gives the PostgreSQL
 * column, the MySQL column, and the alias of the table holding each. IgnorePg or IgnoreMy keeps a
 * property out of one layout, and CampoJoinPg or CampoJoinMy marks a column read from a joined
 * table. CnpjCpf_OnlyNumber and UF_Extenso read only members already loaded and open no
 * connection.
 */
#include "entities/emitentedfe.h"

#include "core/base/documentos.h"

#include <utility>

// The map is a function-local static, so it is built on the first call and C++ builds it once even
// when first calls race. On PostgreSQL, contador is joined with no condition (on true), so its row
// pairs with the employer. With no accountant row, the left join still returns the employer with
// the Contador_ fields empty.
const vx::MapaVx &TEmitenteDFe::Mapeamento()
{
    using namespace vx;
    using T = TEmitenteDFe;
    // City and tax regime are left joins: with inner joins a missing row would give an empty
    // employer, and the legal files a header without CNPJ and name, with no error.
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("emitente", "empresas", "e"),
                          RelacionamentoPg(" left join cidade c on c.codcidade=e.codcidade   left join vcrtemitente cr on "
                                           "cr.codemitente = e.codemitente  left join contador cont on true "),
                          RelacionamentoMy(" left join config_notas c on c.empresa_id = e.id left join tributacaos t on "
                                           "t.empresa_id = e.id"))
            .NomeQualificado(QStringLiteral("DTO.EmitenteDFe.TEmitenteDFe"))
            // Named on PostgreSQL too (never selected there), so that its JSON key is not empty.
            .Propriedade("Empresa_id", &T::Empresa_id, Campo("empresa_id", "id", "", "e"), IgnorePg | PKMy)
            .Propriedade("Razaosocial", &T::Razaosocial, Campo("razaosocial", "nome", "e", "e"))
            .Propriedade("Nomefantasia", &T::Nomefantasia, Campo("nomefantasia", "nome_fantasia", "e", "e"))
            .Propriedade("Cep", &T::Cep, Campo("cep", "cep", "e", "c"), CampoJoinMy)
            .Propriedade("Logradouro", &T::Logradouro, Campo("logradouro", "logradouro", "e", "c"), CampoJoinMy)
            .Propriedade("Numero", &T::Numero, Campo("numero", "numero", "e", "c"), CampoJoinMy)
            .Propriedade("Complemento", &T::Complemento, Campo("complemento", "complemento", "e", "c"), CampoJoinMy)
            .Propriedade("Bairro", &T::Bairro, Campo("bairro", "bairro", "e", "c"), CampoJoinMy)
            .Propriedade("Telefone", &T::Telefone, Campo("telefone", "telefone", "e", "e"), CampoJoinMy)
            .Propriedade("Cnpjcpf", &T::Cnpjcpf, Campo("cnpjcpf", "cnpj", "e", "e"))
            .Propriedade("Inscricaoestadualrg", &T::Inscricaoestadualrg, Campo("inscricaoestadualrg", "ie", "e", "c"),
                         CampoJoinMy)
            .Propriedade("Inscricaomunicipal", &T::Inscricaomunicipal,
                         Campo("inscricaomunicipal", "inscricao_municipal", "e", "c"), CampoJoinMy)
            .Propriedade("Cnaeprimario", &T::Cnaeprimario, Campo("cnaeprimario", "", "e"), IgnoreMy)
            .Propriedade("Nomecidade", &T::Nomecidade, Campo("nomecidade", "municipio", "c", "c"))
            .Propriedade("Uf", &T::Uf, Campo("uf", "UF", "c", "c"))
            .Propriedade("Codigomunicipio", &T::Codigomunicipio, Campo("codigomunicipio", "codMun", "c", "c"))
            .Propriedade("Crt", &T::Crt, Campo("crt"), IgnoreMy)
            .Propriedade("Contador_BaixarXml", &T::Contador_BaixarXml, Campo("baixarxml", "", "cont"),
                         AliasCampo("contador_baixarxml"), IgnoreMy | CampoJoinPg)
            .Propriedade("Contador_Cnpj", &T::Contador_Cnpj, Campo("cnpj", "", "cont"), AliasCampo("contador_cnpj"),
                         IgnoreMy | CampoJoinPg)
            .Propriedade("Contador_Cpf", &T::Contador_Cpf, Campo("cpf", "", "cont"), AliasCampo("contador_cpf"),
                         IgnoreMy | CampoJoinPg)
            .Propriedade("CodUltimoModelo", &T::CodUltimoModelo, Campo("codultimomodelo", "", "e"), IgnoreMy | FKPg)
            .Propriedade("Regime", &T::Regime, Campo("regime", "regime", "", "t"), IgnorePg)
            .Propriedade("Email", &T::Email, Campo("email", "email", "e", "e"));
    // Every caller gets a reference to the same const map, which lives until the program ends.
    return mapa;
}

// The stored Cnpjcpf is not changed; only the returned copy is cleaned.
QString TEmitenteDFe::CnpjCpf_OnlyNumber() const
{
    // LimpaDocumento does the cleaning, so the rule for which characters survive is its own.
    return LimpaDocumento(Cnpjcpf);
}

// Unlike the fields above, this reads nothing from the database and depends only on Uf.
QString TEmitenteDFe::UF_Extenso() const
{
    // There are 27 pairs of code and name, searched in order. The names hold accented letters and
    // are converted from UTF-8 when returned.
    static const std::pair<const char *, const char *> estados[] = {
        {"AC", "Acre"},           {"AL", "Alagoas"},           {"AM", "Amazonas"},
        {"AP", "Amapá"},          {"BA", "Bahia"},             {"CE", "Ceará"},
        {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"},  {"GO", "Goiás"},
        {"MA", "Maranhão"},       {"MG", "Minas Gerais"},      {"MS", "Mato Grosso do Sul"},
        {"MT", "Mato Grosso"},    {"PA", "Pará"},              {"PB", "Paraíba"},
        {"PE", "Pernambuco"},     {"PI", "Piauí"},             {"PR", "Paraná"},
        {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RO", "Rondônia"},
        {"RR", "Roraima"},        {"RS", "Rio Grande do Sul"}, {"SC", "Santa Catarina"},
        {"SE", "Sergipe"},        {"SP", "São Paulo"},         {"TO", "Tocantins"},
    };
    // Upper-casing lets "sp" and "Sp" match "SP". Spaces are not trimmed, so " SP" matches
    // nothing.
    const QString codigo = Uf.toUpper();
    // Linear scan, with the first equal code winning; a match returns at once.
    for (const auto &[sigla, nome] : estados)
        if (codigo == QLatin1String(sigla))
            return QString::fromUtf8(nome);
    // An empty Uf or a code absent from the table, such as "XX", gives an empty QString rather
    // than an error.
    return {};
}
