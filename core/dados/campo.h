#pragma once
#include "core/dados/tiposcampo.h"

#include <QString>

// One field (column) of a DataSet.
struct Field {
    QString name;
    QString displayLabel;
    int displayWidth = 0;    // in characters, 0 = from the size
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    FieldKind kind = FieldKind::String;
    int size = 0;            // characters of a string field
    QString booleanDisplay = QStringLiteral("Sim;Não");
    QString displayFormat;   // "0.00" style: decimals of a number field
    QString origin;          // source column ("cid.nomecidade"), the name when unknown
    bool calculated = false; // local value, never read from nor written to the database
    bool secret = false;     // masked where values are written out (history)
    bool updatable = false;  // a column of the update table (set when opened)

    QString className() const { return fieldClassName(kind); }
    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

// What a register description says of a field; applied when the data set opens.
struct FieldMeta {
    QString name;
    QString label;
    int width = 0;
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    QString displayFormat;
    bool secret = false;
    QString booleanDisplay; // empty: keep "Sim;Não"
};
