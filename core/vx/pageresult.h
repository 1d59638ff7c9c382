#pragma once
#include "core/vx/mapa.h"

#include <utility>

namespace vx {

// One page of a paged read: the items and where they stand in the whole result.
template<class T>
class TPageResult : public TvxEntidade
{
public:
    static constexpr const char *NomeClasseVx = "TPageResult";
    static const MapaVx &Mapeamento()
    {
        using P = TPageResult<T>;
        static const MapaVx mapa = ConstrutorMapa<P>()
                                       .Propriedade("Items", &P::Items, Campo(QStringLiteral("items")))
                                       .Propriedade("Limit", &P::Limit, Campo(QStringLiteral("limit")))
                                       .Propriedade("Offset", &P::Offset, Campo(QStringLiteral("offset")))
                                       .Propriedade("TotalItems", &P::TotalItems, Campo(QStringLiteral("total_items")))
                                       .Propriedade("HasNextPage", &P::HasNextPage, Campo(QStringLiteral("has_next_page")));
        return mapa;
    }
    const MapaVx &Mapa() const override { return Mapeamento(); }

    TObjectList<T> Items;
    qint32 Limit = 0;
    qint32 Offset = 0;
    qint32 TotalItems = 0;
    bool HasNextPage = false;

    // The page takes the list; its former items are freed.
    void SetItems(TObjectList<T> &&itens)
    {
        if (&itens != &Items)
            Items = std::move(itens);
    }
};

} // namespace vx
