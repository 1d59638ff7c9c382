/*
 * Builds the SQL fragments for one entity mapping in one dialect, where pg true means PostgreSQL
 * and false means MySQL. Each public function hands Cacheado a name and a lambda. The lambda runs
 * only when TCacheMetaRTTI has no entry for the key, and its text is then stored there. List
 * fragments go through Lista, which joins whatever a per-property callback returns for each
 * property of MapaVx::Propriedades, in that order.
 */
#include "core/vx/fragmentos.h"

#include "core/vx/mapa.h"
#include "core/vx/rtti.h"

#include <functional>
#include <optional>

namespace vx {

namespace {

QString Bool(bool b)
{
    // Used only to spell flags inside cache keys, so that keys that differ by one flag stay
    // distinct.
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString Cacheado(const MapaVx &mapa, bool pg, const QString &fragmento, const std::function<QString()> &calcular)
{
    // For an entity whose NomeQualificado is N, FieldsInsert with pg true and IgnoreAutoInc false
    // looks up "N|True|FieldsInsertFalse". Every flag that changes the text must be part of the
    // key, or two calls would share one entry.
    const QString chave = mapa.NomeQualificado() + QLatin1Char('|') + Bool(pg) + QLatin1Char('|') + fragmento;
    QString valor;
    // On a hit calcular never runs, so a changed mapping is not seen while its cached text stays.
    if (TCacheMetaRTTI::Obter(chave, valor))
        return valor;
    valor = calcular();
    TCacheMetaRTTI::Guardar(chave, valor);
    return valor;
}

// An element per property the function gives one for.
QString Lista(const MapaVx &mapa, const std::function<std::optional<QString>(const PropriedadeVx &)> &item)
{
    QString r;
    for (const PropriedadeVx &p : mapa.Propriedades()) {
        if (const std::optional<QString> t = item(p))
            r += *t + QLatin1String(", ");
    }
    // Drops the last ", ". Items a and b give "a, b, ", then "a, b", then "a, b ". With no items,
    // chop does nothing on the empty string and the result is one blank.
    r.chop(2);
    return r + QLatin1Char(' ');
}

} // namespace

QString FieldsSelect(const MapaVx &mapa, bool pg)
{
    return Cacheado(mapa, pg, QStringLiteral("FieldsSelect"), [&] {
        return Lista(mapa, [&](const PropriedadeVx &p) -> std::optional<QString> {
            if (!p.UsaNoSelect(pg))
                return std::nullopt;
            return p.CampoSelect(pg);
        });
    });
}

QString TableName(const MapaVx &mapa, bool pg, bool SetAlias)
{
    // SetAlias joins the fragment name because it changes the text; pg is already in the key.
    return Cacheado(mapa, pg, QStringLiteral("TableName") + Bool(SetAlias), [&] {
        const Tabela *t = mapa.GetTabela();
        // A mapping without Tabela yields an empty string, and that empty string is cached like
        // any other result.
        if (!t)
            return QString();
        QString r = (pg ? t->NamePg : t->NameMy).toLower();
        if (SetAlias && !t->Alias.isEmpty())
            r += QLatin1Char(' ') + t->Alias.toLower();
        return r;
    });
}

QString JoinTables(const MapaVx &mapa, bool pg)
{
    return Cacheado(mapa, pg, QStringLiteral("JoinTables"), [&] {
        if (pg)
            return mapa.GetRelacionamentoPg() ? mapa.GetRelacionamentoPg()->Join.toLower() : QString();
        return mapa.GetRelacionamentoMy() ? mapa.GetRelacionamentoMy()->Join.toLower() : QString();
    });
}

QString FieldsInsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc)
{
    return Cacheado(mapa, pg, QStringLiteral("FieldsInsert") + Bool(IgnoreAutoInc), [&] {
        return Lista(mapa, [&](const PropriedadeVx &p) -> std::optional<QString> {
            if (!p.UsaNoInsert(IgnoreAutoInc, pg))
                return std::nullopt;
            return p.NomeCampoTabela(pg, false);
        });
    });
}

// The cache holds only text, so the count is stored as its decimal string and read back with
// toInt.
int QtdCamposInsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc)
{
    return Cacheado(mapa, pg, QStringLiteral("QtdCamposInsert") + Bool(IgnoreAutoInc), [&] {
        int n = 0;
        for (const PropriedadeVx &p : mapa.Propriedades())
            if (p.UsaNoInsert(IgnoreAutoInc, pg))
                ++n;
        return QString::number(n);
    }).toInt();
}

QString FieldsChave(const MapaVx &mapa, bool pg)
{
    return Cacheado(mapa, pg, QStringLiteral("FieldsChave"), [&] {
        return Lista(mapa, [&](const PropriedadeVx &p) -> std::optional<QString> {
            if (!p.IsChave(pg))
                return std::nullopt;
            return p.NomeCampoTabela(pg, true);
        });
    });
}

QString FieldsUpsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc)
{
    // PostgreSQL returns before the cache is consulted, so no entry is made for pg true.
    if (pg)
        return {};
    return Cacheado(mapa, pg, QStringLiteral("FieldsUpsert") + Bool(IgnoreAutoInc), [&] {
        return Lista(mapa, [&](const PropriedadeVx &p) -> std::optional<QString> {
            const QString m = p.NomeCampoMy();
            // A column that is inserted takes its new value. Only otherwise does an AutoIncMy
            // column get LAST_INSERT_ID. Both tests use the MySQL side of the mapping.
            if (p.UsaNoInsert(IgnoreAutoInc, false))
                return m + QLatin1String(" = VALUES(") + m + QLatin1Char(')');
            if (p.IsAutoIncMy())
                return m + QLatin1String(" = LAST_INSERT_ID(") + m + QLatin1Char(')');
            return std::nullopt;
        });
    });
}

QString OrderByPKs(const MapaVx &mapa, bool pg)
{
    // Gives the same text as FieldsChave but under its own cache key.
    return Cacheado(mapa, pg, QStringLiteral("OrderByPKs"), [&] {
        return Lista(mapa, [&](const PropriedadeVx &p) -> std::optional<QString> {
            if (!p.IsChave(pg))
                return std::nullopt;
            return p.NomeCampoTabela(pg, true);
        });
    });
}

} // namespace vx
