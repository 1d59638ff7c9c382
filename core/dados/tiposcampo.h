#pragma once
#include <QMetaType>
#include <QString>

// The kinds of data-set fields. Some tables store the field class names of the original
// program ("TStringField", ...): fieldClassName() is the one mapping to those names.
enum class FieldKind {
    String,
    Memo,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency,
    Date,
    DateTime,
    Time,
    Boolean,
    Blob,
    Unknown
};

QString fieldClassName(FieldKind kind);
FieldKind fieldKindFromClassName(const QString &className);

// From a PostgreSQL type: its OID (what QSqlField::typeID() gives for QPSQL) or its name as
// format_type() writes it ("character varying(60)", "integer", ...).
FieldKind fieldKindFromPgOid(int oid);
FieldKind fieldKindFromPgTypeName(const QString &typeName);
// Fallback when the driver gives no type id.
FieldKind fieldKindFromMetaType(QMetaType type);

bool isTextKind(FieldKind kind);    // String, Memo
bool isNumericKind(FieldKind kind); // integers, Float, Currency
