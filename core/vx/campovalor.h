#pragma once
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// Conditions (and assignments) on one column, described as values rather than SQL text, and
// the named parameters they are bound through. The generic DAO matches each item to the
// entity property of its name and renders it for the dialect (pg true: PostgreSQL).
namespace vx {

class PropriedadeVx;

// The kind of value an item holds.
enum TCVType {
    TCVTInteger,
    TCVTFloat,
    TCVTDate,
    TCVTDateTime,
    TCVTTime,
    TCVTBoolean,
    TCVTString,
    TCVTArrayString,
    TCVTArrayInteger,
    TCVTNull
};

// The comparison.
enum TCVWhere {
    twIgual,
    twDiferente,
    twMenor,
    twMaior,
    twMenorIgual,
    twMaiorIgual,
    twLikeSemAcento,
    twLikeAll,
    twLikeAllSemAcento,
    twLikeAllOnlyNumber,
    twLikeEndOnlyNumber,
    twLikeEnd,
    twIn,
    twNotIn,
    twNull,
    twNotNull,
    twIgualSemZeros
};

// How the conditions of one list are joined.
enum TTipoAddWhere { tAddAnd, tAddOr };

// One named parameter of a statement, written ":p_N" in its text. A Valor without value
// (an invalid variant) is bound as NULL of type Tipo.
struct TvxParam
{
    QString Nome;
    QMetaType Tipo;
    QVariant Valor;

    QVariant ValorLigado() const { return Valor.isValid() ? Valor : QVariant(Tipo); }
};
using TvxParams = QList<TvxParam>;

// A condition on, or a value for, the column of the property named Nome (lower case: an
// AliasCampo alias or a PostgreSQL column). Only the value member that fits Tipo counts.
class TCampoValor
{
public:
    TCampoValor(const QString &aNome, TCVType aTipo, TCVWhere aTipoWhere);

    QString Nome;
    TCVType Tipo;
    TCVWhere TipoWhere;
    QString AsString;
    qint32 AsInteger = 0;
    QDate AsDate;
    QTime AsTime;
    QDateTime AsDateTime;
    bool AsBoolean = false;
    double AsFloat = 0;
    QStringList AsArrayString;
    QList<qint32> AsArrayInteger;

    // The condition, its values appended to AParams as parameters. AliasTable writes the
    // column with its table alias.
    QString GetWhere(bool IsPG, const PropriedadeVx &prpRtti, bool AliasTable, TvxParams &AParams) const;
    // "column = :p_N" for an UPDATE's SET list.
    QString GetSetValues(bool IsPG, const PropriedadeVx &prpRtti, bool AliasTable, TvxParams &AParams) const;

private:
    QMetaType TipoParametro() const;
    QVariant ValorParametro(bool IsPG, const PropriedadeVx &prp) const;
    QString AdicionarParametro(bool IsPG, const PropriedadeVx &prp, const QString &padrao, TvxParams &AParams) const;
    QString ValorTexto(bool IsPG, const PropriedadeVx &prp) const;
};

TCampoValor CriarCampoValorString(const QString &aCampo, const QString &aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorInteger(const QString &aCampo, qint32 aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorFloat(const QString &aCampo, double aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorDate(const QString &aCampo, const QDate &aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorDateTime(const QString &aCampo, const QDateTime &aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorBoolean(const QString &aCampo, bool aValue, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorArrayInteger(const QString &aCampo, const QList<qint32> &aValues, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorArrayString(const QString &aCampo, const QStringList &aValues, TCVWhere aTipoWhere);
TCampoValor CriarCampoValorIsNull(const QString &aCampo);
TCampoValor CriarCampoValorIsNotNull(const QString &aCampo);

// Adds a parameter to the list and returns its placeholder (":p_N", N the list's count).
QString AdicionarParametroVx(TvxParams &AParams, QMetaType tipo, const QVariant &valor);

} // namespace vx
