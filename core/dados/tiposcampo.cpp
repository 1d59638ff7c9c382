/*
 * Translates field kinds to and from other type descriptions: class-name strings, PostgreSQL type
 * OIDs and names, and Qt meta types. Two predicates group the kinds into text and numeric. Every
 * function is a pure lookup with no shared state, and anything unrecognised gives
 * FieldKind::Unknown.
 */
#include "core/dados/tiposcampo.h"

#include <array>
#include <utility>

namespace {
// One entry for each kind except Unknown (twelve of the thirteen), each kind once, so both lookups
// below can stop at the first match.
const std::array<std::pair<FieldKind, const char *>, 12> kNomes = {{
    {FieldKind::String, "TStringField"},
    {FieldKind::Memo, "TMemoField"},
    {FieldKind::SmallInt, "TSmallintField"},
    {FieldKind::Integer, "TIntegerField"},
    {FieldKind::LargeInt, "TLargeintField"},
    {FieldKind::Float, "TFloatField"},
    {FieldKind::Currency, "TCurrencyField"},
    {FieldKind::Date, "TDateField"},
    {FieldKind::DateTime, "TDateTimeField"},
    {FieldKind::Time, "TTimeField"},
    {FieldKind::Boolean, "TBooleanField"},
    {FieldKind::Blob, "TBlobField"},
}};
}

// Unknown is not in the table and gives "TField". That name maps back to Unknown, so every kind
// survives a trip through name and back.
QString fieldClassName(FieldKind kind)
{
    for (const auto &p : kNomes)
        if (p.first == kind)
            return QString::fromLatin1(p.second);
    return QStringLiteral("TField");
}

// Matched without regard to case ("tstringfield" gives String). The Wide names are accepted on the
// way in only; fieldClassName never writes them.
FieldKind fieldKindFromClassName(const QString &className)
{
    for (const auto &p : kNomes)
        if (className.compare(QLatin1String(p.second), Qt::CaseInsensitive) == 0)
            return p.first;
    if (className.compare(QLatin1String("TWideStringField"), Qt::CaseInsensitive) == 0)
        return FieldKind::String;
    if (className.compare(QLatin1String("TWideMemoField"), Qt::CaseInsensitive) == 0)
        return FieldKind::Memo;
    return FieldKind::Unknown;
}

// Any OID not listed in the switch gives Unknown.
FieldKind fieldKindFromPgOid(int oid)
{
    switch (oid) {
    case 16: return FieldKind::Boolean;               // bool
    case 17: return FieldKind::Blob;                  // bytea
    case 18: case 19: case 1042: case 1043: return FieldKind::String; // char, name, bpchar, varchar
    case 20: return FieldKind::LargeInt;              // int8
    case 21: return FieldKind::SmallInt;              // int2
    case 23: case 26: return FieldKind::Integer;      // int4, oid
    case 25: return FieldKind::Memo;                  // text
    case 700: case 701: case 1700: return FieldKind::Float; // float4, float8, numeric
    case 790: return FieldKind::Currency;             // money
    case 1082: return FieldKind::Date;
    case 1083: case 1266: return FieldKind::Time;
    case 1114: case 1184: return FieldKind::DateTime;
    default: return FieldKind::Unknown;
    }
}

FieldKind fieldKindFromPgTypeName(const QString &typeName)
{
    // Trimmed and lowercased, with prefix tests so that length and precision suffixes still match:
    // "numeric(12,2)" gives Float, "character(10)" gives String.
    const QString t = typeName.trimmed().toLower();
    // "character" also covers "character varying". This group is tested before the others, so any
    // name starting with "char" becomes String.
    if (t.startsWith(QLatin1String("character varying")) || t.startsWith(QLatin1String("varchar"))
        || t.startsWith(QLatin1String("character")) || t.startsWith(QLatin1String("char"))
        || t == QLatin1String("name"))
        return FieldKind::String;
    if (t == QLatin1String("text"))
        return FieldKind::Memo;
    if (t == QLatin1String("smallint") || t == QLatin1String("int2"))
        return FieldKind::SmallInt;
    if (t == QLatin1String("integer") || t == QLatin1String("int4") || t == QLatin1String("int")
        || t == QLatin1String("serial") || t == QLatin1String("oid"))
        return FieldKind::Integer;
    if (t == QLatin1String("bigint") || t == QLatin1String("int8") || t == QLatin1String("bigserial"))
        return FieldKind::LargeInt;
    // The "float" prefix covers names such as "float8" as well as plain "float".
    if (t == QLatin1String("real") || t == QLatin1String("double precision")
        || t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))
        || t.startsWith(QLatin1String("float")))
        return FieldKind::Float;
    if (t == QLatin1String("money"))
        return FieldKind::Currency;
    if (t == QLatin1String("date"))
        return FieldKind::Date;
    // Must precede the "time" test: "timestamp without time zone" also starts with "time" and
    // would otherwise come out as Time.
    if (t.startsWith(QLatin1String("timestamp")))
        return FieldKind::DateTime;
    if (t.startsWith(QLatin1String("time")))
        return FieldKind::Time;
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return FieldKind::Boolean;
    if (t == QLatin1String("bytea"))
        return FieldKind::Blob;
    return FieldKind::Unknown;
}

FieldKind fieldKindFromMetaType(QMetaType type)
{
    // Unsigned types fall into the kind of the same width (UInt gives Integer). QString gives
    // String, never Memo, since a meta type carries no length.
    switch (type.id()) {
    case QMetaType::Bool: return FieldKind::Boolean;
    case QMetaType::Short: case QMetaType::UShort: return FieldKind::SmallInt;
    case QMetaType::Int: case QMetaType::UInt: return FieldKind::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: return FieldKind::LargeInt;
    case QMetaType::Double: case QMetaType::Float: return FieldKind::Float;
    case QMetaType::QDate: return FieldKind::Date;
    case QMetaType::QTime: return FieldKind::Time;
    case QMetaType::QDateTime: return FieldKind::DateTime;
    case QMetaType::QByteArray: return FieldKind::Blob;
    case QMetaType::QString: return FieldKind::String;
    default: return FieldKind::Unknown;
    }
}

bool isTextKind(FieldKind kind)
{
    // Only String and Memo; Blob is not counted as text.
    return kind == FieldKind::String || kind == FieldKind::Memo;
}

bool isNumericKind(FieldKind kind)
{
    // Currency counts as numeric; Boolean, the date and time kinds, and Blob do not.
    switch (kind) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt:
    case FieldKind::Float: case FieldKind::Currency:
        return true;
    default:
        return false;
    }
}
