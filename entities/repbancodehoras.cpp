/*
 * Maps one hour-bank movement onto table repbancodehoras (alias rbh) and derives a minute count
 * and a type code from its text. Both methods read only the loaded Saldohora and Operacao.
 */
#include "entities/repbancodehoras.h"

#include "core/base/funcoesuteis.h"

// Built once as a static. Every column is qualified by rbh, there is no join, and the MySQL names
// are left empty.
const vx::MapaVx &TRepBancoDeHoras::Mapeamento()
{
    using namespace vx;
    using T = TRepBancoDeHoras;
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("repbancodehoras", "", "rbh"))
            .NomeQualificado(QStringLiteral("DTO.RepBancoDeHoras.TRepBancoDeHoras"))
            .Propriedade("Codrepbancodehoras", &T::Codrepbancodehoras, Campo("codrepbancodehoras", "", "rbh"), PKPg)
            .Propriedade("Codrepfuncionario", &T::Codrepfuncionario, Campo("codrepfuncionario", "", "rbh"))
            .Propriedade("Data", &T::Data, Campo("data", "", "rbh"))
            .Propriedade("Dia", &T::Dia, Campo("dia", "", "rbh"), FormatField(3, 0))
            .Propriedade("Saldohora", &T::Saldohora, Campo("saldohora", "", "rbh"), FormatField(6, 0))
            .Propriedade("Operacao", &T::Operacao, Campo("operacao", "", "rbh"), FormatField(1, 0))
            .Propriedade("Motivo", &T::Motivo, Campo("motivo", "", "rbh"), FormatField(100, 0))
            .Propriedade("Justificado", &T::Justificado, Campo("justificado", "", "rbh"))
            .Propriedade("Geradoautomaticamente", &T::Geradoautomaticamente, Campo("geradoautomaticamente", "", "rbh"))
            .Propriedade("Acertofolhapagamento", &T::Acertofolhapagamento, Campo("acertofolhapagamento", "", "rbh"))
            .Propriedade("Codrepfaltajustificada", &T::Codrepfaltajustificada,
                         Campo("codrepfaltajustificada", "", "rbh"))
            .Propriedade("Calcularcomoht", &T::Calcularcomoht, Campo("calcularcomoht", "", "rbh"))
            .Propriedade("Naoexibircalculobh", &T::Naoexibircalculobh, Campo("naoexibircalculobh", "", "rbh"));
    return mapa;
}

// The direction lives in Operacao, so any minus in Saldohora is dropped before conversion.
// "-02:30" and "02:30" give the same value.
int TRepBancoDeHoras::MinutosMovimentados() const
{
    // The removal works on a copy, so Saldohora itself keeps its sign.
    return HoraParaMinutos(QString(Saldohora).remove(QLatin1Char('-')));
}

// The match is exact, with no trimming, so " +" or an empty Operacao returns an empty string.
QString TRepBancoDeHoras::tipoMovBH() const
{
    if (Operacao == QLatin1String("+"))
        return QStringLiteral("1");
    if (Operacao == QLatin1String("-"))
        return QStringLiteral("2");
    return {};
}
