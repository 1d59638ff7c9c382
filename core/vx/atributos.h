#pragma once
#include <QString>
#include <initializer_list>

// The mapping vocabulary an entity's table is declared with: data only; the name rules,
// SQL fragments and JSON mapping give them their effect. Names per dialect: Pg for
// PostgreSQL, My for MySQL.
namespace vx {

// Class: table on PostgreSQL, table on MySQL, alias written after the table.
struct Tabela
{
    QString NamePg, NameMy, Alias;
    explicit Tabela(const QString &aNamePg, const QString &aNameMY = {}, const QString &aAlias = {})
        : NamePg(aNamePg), NameMy(aNameMY), Alias(aAlias)
    {
    }
};

// Class: the whole join clause of a dialect's SELECTs, written with the table aliases.
struct RelacionamentoPg
{
    QString Join;
    explicit RelacionamentoPg(const QString &aJoin) : Join(aJoin) {}
};
struct RelacionamentoMy
{
    QString Join;
    explicit RelacionamentoMy(const QString &aJoin) : Join(aJoin) {}
};

// Property: column per dialect, alias of the table holding it per dialect, explicit JSON
// key. A MySQL table alias left empty takes the PostgreSQL one.
struct Campo
{
    QString NamePg, NameMy, AliasPg, AliasMy, JsonName;
    explicit Campo(const QString &aNamePg, const QString &aNameMY = {}, const QString &aAliasPg = {},
                   const QString &aAliasMy = {}, const QString &aJsonName = {})
        : NamePg(aNamePg), NameMy(aNameMY), AliasPg(aAliasPg),
          AliasMy(!aAliasPg.isEmpty() && aAliasMy.isEmpty() ? aAliasPg : aAliasMy), JsonName(aJsonName)
    {
    }
};

// Property: the name its column takes in a SELECT ("... as cargo"), in result rows and JSON.
struct AliasCampo
{
    QString Alias;
    explicit AliasCampo(const QString &aAlias) : Alias(aAlias) {}
};

// Property: size and format of the values. MaxSize cuts texts written into SQL, Precision
// gives the decimals of numbers; both count only together with Campo.
struct FormatField
{
    int MaxSize = 0;
    int MinSize = 0;
    int Precision = 0;
    QString Mask;

    FormatField(int aSize, int aPrecision) : MaxSize(aSize), Precision(aPrecision) {}
    explicit FormatField(const QString &aMask) : Mask(aMask) {}
    // First element the minimum, last the maximum (one element gives both). A named
    // constructor, so that FormatField{10, 2} cannot be read as a range.
    static FormatField Range(std::initializer_list<int> aRange);

    // "0" × (MaxSize − Precision), ".", "0" × Precision; a negative count gives nothing.
    QString GetNumericMask() const;

private:
    FormatField() = default;
};

// Markers: only their presence counts. VazioNull, DoubleZeroNull, BooleanFalseNull and
// FotoBytea hold for both dialects, the others for their own.
enum Marcador : unsigned {
    VazioNull = 1u << 0,        // an empty text is written as NULL
    DoubleZeroNull = 1u << 1,   // a floating 0 is written as NULL
    BooleanFalseNull = 1u << 2, // False is written as NULL
    CampoJoinPg = 1u << 3,      // from a joined table: selected, never written or a key
    CampoJoinMy = 1u << 4,
    PKPg = 1u << 5,             // key column
    PKMy = 1u << 6,
    FKPg = 1u << 7,             // foreign key: an integer 0 is written as NULL
    FKMy = 1u << 8,
    IgnorePg = 1u << 9,         // not mapped in that dialect at all
    IgnoreMy = 1u << 10,
    AutoIncPG = 1u << 11,       // left out of INSERT when auto-increment columns are skipped
    AutoIncMy = 1u << 12,
    FotoBytea = 1u << 13,       // picture bytes, read into the text property as Base64
    PfxPg = 1u << 14,           // certificate bytes, read into the text property byte for byte
    PfxMy = 1u << 15,
    Secreto = 1u << 16,         // a password or key: read and written, never put into JSON
};

} // namespace vx
