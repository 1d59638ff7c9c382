// Untrusted JSON (clock and cloud replies, files) through the parser, the writer and the
// entity mapper: nothing may crash, and what the writer writes must read back the same.
#include "core/vx/jsonbr.h"
#include "core/vx/rtti.h"
#include "vxentidades.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), static_cast<qsizetype>(tamanho));

    vx::TJsonData d;
    if (d.FromJson(texto)) {
        const QString json = d.ToJson();
        vx::TJsonData de_novo;
        if (!de_novo.FromJson(json) || de_novo.ToJson() != json)
            std::abort();
    }

    TTiposTeste entidade;
    try {
        entidade.Parse(texto);
    } catch (const ErroPrx &) {
    }
    TTiposTeste copia;
    copia.Parse(entidade.ToJSON());
    if (copia.ToJSON() != entidade.ToJSON())
        std::abort();

    try {
        const auto lista = vx::TJsonBr::JsonToObjectList<TItemTeste>(texto);
        if (lista)
            vx::TJsonBr::ObjectListToJsonString(*lista);
    } catch (const ErroPrx &) {
    }

    try {
        entidade.ParseGzip(texto);
        TTiposTeste deGzip;
        deGzip.ParseGzip(entidade.ToGzip());
    } catch (const ErroPrx &) {
    }
    return 0;
}
