#pragma once
#include "core/vx/mapa.h"

#include <QDateTime>
#include <QVariantMap>
#include <memory>

namespace vx {

// The page fields of a synchronisation read, apart from its rows.
class TAtualizacaoBase : public TvxEntidade
{
public:
    QDateTime DataInicio; // rows changed after this moment; after page 1 the newest change
    QDateTime MaxDate;    // newest updated_at of the table (page 1 only)
    qint32 Pagina = 0;    // from 1
    qint32 Empresa_id = 0;
    qint32 QtdPagina = 0;    // page 1 only
    qint32 QtdRegistros = 0; // page 1 only
};

// One synchronisation page: the rows changed since DataInicio, 300 at a time, travelling as
// JSON or gzip text.
template<class T>
class TAtualizacaoApp : public TAtualizacaoBase
{
public:
    static constexpr const char *NomeClasseVx = "TAtualizacaoApp";
    static const MapaVx &Mapeamento()
    {
        using A = TAtualizacaoApp<T>;
        static const MapaVx mapa = ConstrutorMapa<A>()
                                       .Propriedade("DataInicio", &A::DataInicio, Campo(QStringLiteral("DataInicio")))
                                       .Propriedade("MaxDate", &A::MaxDate, Campo(QStringLiteral("MaxDate")))
                                       .Propriedade("Pagina", &A::Pagina, Campo(QStringLiteral("Pagina")))
                                       .Propriedade("Empresa_id", &A::Empresa_id, Campo(QStringLiteral("Empresa_id")))
                                       .Propriedade("Dados", &A::Dados, Campo(QStringLiteral("Dados")))
                                       .Propriedade("QtdPagina", &A::QtdPagina, Campo(QStringLiteral("QtdPagina")))
                                       .Propriedade("QtdRegistros", &A::QtdRegistros, Campo(QStringLiteral("QtdRegistros")));
        return mapa;
    }
    const MapaVx &Mapa() const override { return Mapeamento(); }

    TObjectList<T> Dados;

    // A new page from the request parameter "atualizacao" (the page as JSON text), for the
    // company given. A request without it is refused.
    static std::unique_ptr<TAtualizacaoApp> Parse(const QVariantMap &Params, qint32 _Empresa_id)
    {
        const auto it = Params.constFind(QStringLiteral("atualizacao"));
        if (it == Params.constEnd())
            Falhar(QStringLiteral("A requisição não trouxe o parâmetro \"atualizacao\"."));
        auto pagina = std::make_unique<TAtualizacaoApp>();
        pagina->Parse(it->toString());
        pagina->Empresa_id = _Empresa_id;
        return pagina;
    }
    using TvxEntidade::Parse;
};

} // namespace vx
