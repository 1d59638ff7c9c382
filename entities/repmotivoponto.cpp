/*
 * Maps the punch reason to table repmotivoponto, inner-joined to repmotivo so that each row also
 * carries the reason's text from rm.motivo.
 */
#include "entities/repmotivoponto.h"

const vx::MapaVx &TRepMotivoPonto::Mapeamento()
{
    using namespace vx;
    using T = TRepMotivoPonto;
    // Built once, on the first call. Every column names its alias because the join puts two tables
    // in the query, and a row with no matching repmotivo row is left out by the inner join.
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("repmotivoponto", "", "rmp"),
                          RelacionamentoPg(" inner join repmotivo rm on rm.codrepmotivo = rmp.codrepmotivo "))
            .NomeQualificado(QStringLiteral("DTO.RepMotivoPonto.TRepMotivoPonto"))
            .Propriedade("Codrepmotivoponto", &T::Codrepmotivoponto, Campo("codrepmotivoponto", "", "rmp"), PKPg)
            .Propriedade("Codrepmotivo", &T::Codrepmotivo, Campo("codrepmotivo", "", "rmp"))
            .Propriedade("Codrepgerenciamentodeponto", &T::Codrepgerenciamentodeponto,
                         Campo("codrepgerenciamentodeponto", "", "rmp"))
            .Propriedade("Tipo", &T::Tipo, Campo("tipo", "", "rmp"), FormatField(1, 0))
            .Propriedade("Motivo", &T::Motivo, Campo("motivo", "", "rm"));
    return mapa;
}
