#pragma once
#include <QString>

// The SQL fragments that depend only on the entity and the dialect (pg true: PostgreSQL),
// computed on first use and then served from TCacheMetaRTTI. Lists are ", "-separated and end
// in one blank ("a, b "); an empty list is a single blank. Names are lower case.
namespace vx {

class MapaVx;

// The select item of every property the dialect does not ignore.
QString FieldsSelect(const MapaVx &mapa, bool pg);
// The dialect's table, with SetAlias followed by a blank and the alias when there is one;
// empty without Tabela.
QString TableName(const MapaVx &mapa, bool pg, bool SetAlias);
// The dialect's join clause; empty without one.
QString JoinTables(const MapaVx &mapa, bool pg);
// The column (without table alias) of every property inserted in the dialect.
QString FieldsInsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc);
int QtdCamposInsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc);
// The key columns, with their table alias.
QString FieldsChave(const MapaVx &mapa, bool pg);
// MySQL's ON DUPLICATE KEY UPDATE list: col = VALUES(col) for inserted columns, and
// col = LAST_INSERT_ID(col) for an AutoIncMy column left out; empty on PostgreSQL.
QString FieldsUpsert(const MapaVx &mapa, bool pg, bool IgnoreAutoInc);
// The key columns with their table alias, for ordering by key.
QString OrderByPKs(const MapaVx &mapa, bool pg);

} // namespace vx
