/*
 * Turns TCampoValor conditions and assignments into SQL fragments whose values travel as named
 * parameters. GetWhere and GetSetValues take the column from the property and the operator from
 * TipoWhere, then call AdicionarParametro. AdicionarParametro gets the bound value from
 * ValorParametro, where empty values become NULL by the property's rules and precision and length
 * are applied, and may wrap that value in a like pattern. Placeholders are numbered from the size
 * of the shared TvxParams list, so every fragment of one statement must append to the same list.
 */
#include "core/vx/campovalor.h"

#include "core/vx/mapa.h"
#include "core/vx/rtti.h"

namespace vx {

namespace {

// Fixed to P decimals and read back, so that what is compared is what a column of that
// precision holds.
double FixarDecimais(double v, int P)
{
    // With P 2, 1.23456 becomes the text "1.23" and is read back as 1.23.
    return QString::number(v, 'f', P).toDouble();
}

const QString &SemNumeroMy()
{
    // %1 receives the column. The chain strips '.', '-', '/', space and both parentheses from it,
    // and the caller appends the placeholder after "like ".
    static const QString s = QStringLiteral(
        "replace(replace(replace(replace(replace(replace(%1, '.', ''), '-', ''), '/', ''), ' ', ''), '(', ''), ')', '') like ");
    return s;
}

} // namespace

QString AdicionarParametroVx(TvxParams &AParams, QMetaType tipo, const QVariant &valor)
{
    TvxParam p;
    // The name is taken before appending, so a list's first parameter is p_0 and the next p_1.
    // Names stay unique as long as nothing is removed.
    p.Nome = QStringLiteral("p_") + QString::number(AParams.size());
    p.Tipo = tipo;
    p.Valor = valor;
    AParams.append(p);
    return QLatin1Char(':') + p.Nome;
}

TCampoValor::TCampoValor(const QString &aNome, TCVType aTipo, TCVWhere aTipoWhere)
    : Nome(aNome.toLower()), Tipo(aTipo), TipoWhere(aTipoWhere)
{
}

QMetaType TCampoValor::TipoParametro() const
{
    // The type matters most for NULL: ValorLigado binds an invalid Valor as a null of this type.
    // String arrays and TCVTNull fall back to QString.
    switch (Tipo) {
    case TCVTInteger:
    case TCVTArrayInteger: return QMetaType::fromType<qint32>();
    case TCVTFloat: return QMetaType::fromType<double>();
    case TCVTDate: return QMetaType::fromType<QDate>();
    case TCVTDateTime: return QMetaType::fromType<QDateTime>();
    case TCVTTime: return QMetaType::fromType<QTime>();
    case TCVTBoolean: return QMetaType::fromType<bool>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant TCampoValor::ValorParametro(bool IsPG, const PropriedadeVx &prp) const
{
    switch (Tipo) {
    case TCVTInteger:
        // A zero is sent as NULL when the property reports IsFK for this dialect.
        if (AsInteger == 0 && prp.IsFK(IsPG))
            return {};
        return QVariant::fromValue<qint32>(AsInteger);
    case TCVTFloat: {
        if (AsFloat == 0 && prp.IsDoubleZeroNull())
            return {};
        const int P = prp.PrecisaoCampo();
        // The value is rounded only for a precision of 1 to 15; any other precision sends the
        // double unchanged.
        return P >= 1 && P <= 15 ? FixarDecimais(AsFloat, P) : AsFloat;
    }
    case TCVTDate:
        if (DataVazia(AsDate))
            return {};
        return AsDate;
    case TCVTDateTime: {
        if (DataVazia(AsDateTime))
            return {};
        QDateTime d = AsDateTime;
        // Only whole seconds are kept: 10:15:30.789 is sent as 10:15:30, and the date is
        // unchanged.
        d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
        return d;
    }
    case TCVTTime:
        if (DataVazia(AsTime))
            return {};
        return QTime(AsTime.hour(), AsTime.minute(), AsTime.second());
    case TCVTBoolean:
        if (!AsBoolean && prp.IsBooleanFalseNull())
            return {};
        return AsBoolean;
    case TCVTString: {
        if (AsString.isEmpty() && prp.IsVazioNull())
            return {};
        const int n = prp.TamanhoMaximoCampo();
        // Text longer than the column's positive maximum is cut to that length before binding.
        return n > 0 ? TruncarTexto(AsString, n) : AsString;
    }
    default:
        // Arrays and TCVTNull have no single value and bind as NULL; GetWhere binds array items
        // itself.
        return {};
    }
}

// The value as text, for the like patterns: no quotes, "." as decimal separator.
QString TCampoValor::ValorTexto(bool IsPG, const PropriedadeVx &prp) const
{
    const QVariant v = ValorParametro(IsPG, prp);
    // A value that ValorParametro turns into NULL reads as the word null.
    if (!v.isValid())
        return QStringLiteral("null");
    switch (Tipo) {
    case TCVTInteger: return QString::number(AsInteger);
    case TCVTFloat: {
        const int P = prp.PrecisaoCampo();
        // With precision 3, 1.5 reads "1.500". Without a precision the value gets up to 16
        // significant digits, with a dot as the separator.
        return P > 0 ? QString::number(AsFloat, 'f', P) : FormatoDecimalPonto().toString(AsFloat, 'g', 16);
    }
    case TCVTDate: return AsDate.toString(QStringLiteral("yyyy-MM-dd"));
    case TCVTDateTime: return AsDateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TCVTTime: return AsTime.toString(QStringLiteral("HH:mm:ss"));
    case TCVTBoolean:
        if (IsPG)
            return AsBoolean ? QStringLiteral("true") : QStringLiteral("false");
        return AsBoolean ? QStringLiteral("1") : QStringLiteral("0");
    default: return v.toString();
    }
}

// Placeholder of one parameter; a padrao other than "%s" turns a value into a text pattern
// (contains, starts with).
QString TCampoValor::AdicionarParametro(bool IsPG, const PropriedadeVx &prp, const QString &padrao,
                                        TvxParams &AParams) const
{
    QMetaType tipo = TipoParametro();
    QVariant valor = ValorParametro(IsPG, prp);
    // A NULL value gets no pattern and keeps its own type, so it binds as a typed NULL.
    if (padrao != QLatin1String("%s") && valor.isValid()) {
        const QString texto = Tipo == TCVTString ? valor.toString() : ValorTexto(IsPG, prp);
        // "%%%s%%" contains, "%s%%" starts with
        const QString antes = padrao.startsWith(QLatin1String("%%")) ? QStringLiteral("%") : QString();
        const QString depois = padrao.endsWith(QLatin1String("%%")) ? QStringLiteral("%") : QString();
        // For AsString "ana", "%%%s%%" gives "%ana%" and "%s%%" gives "ana%". The type becomes
        // QString because the bound value is now text.
        valor = antes + texto + depois;
        tipo = QMetaType::fromType<QString>();
    }
    return AdicionarParametroVx(AParams, tipo, valor);
}

QString TCampoValor::GetWhere(bool IsPG, const PropriedadeVx &prpRtti, bool AliasTable, TvxParams &AParams) const
{
    const QString C = prpRtti.NomeCampoTabela(IsPG, AliasTable);
    auto P = [&](const char *padrao) { return AdicionarParametro(IsPG, prpRtti, QString::fromLatin1(padrao), AParams); };
    switch (TipoWhere) {
    case twIgual: return C + QLatin1String(" = ") + P("%s");
    case twDiferente: return C + QLatin1String(" <> ") + P("%s");
    case twMenor: return C + QLatin1String(" < ") + P("%s");
    case twMaior: return C + QLatin1String(" > ") + P("%s");
    case twMenorIgual: return C + QLatin1String(" <= ") + P("%s");
    case twMaiorIgual: return C + QLatin1String(" >= ") + P("%s");
    case twLikeSemAcento:
        // remove_acento is applied in the database to both the column and the parameter, and ilike
        // makes the comparison case-insensitive. The value is used as given, with no % added.
        if (IsPG)
            return QLatin1String(" remove_acento(") + C + QLatin1String(") ilike remove_acento(") + P("%s") + QLatin1String(") ");
        return C + QLatin1String(" like ") + P("%s");
    case twLikeAll:
        return C + (IsPG ? QLatin1String(" ilike ") : QLatin1String(" like ")) + P("%%%s%%");
    case twLikeAllSemAcento:
        if (IsPG)
            return QLatin1String(" remove_acento(") + C + QLatin1String(") ilike remove_acento(") + P("%%%s%%") + QLatin1String(")");
        return C + QLatin1String(" like ") + P("%%%s%%");
    case twLikeAllOnlyNumber:
    case twLikeEndOnlyNumber: {
        const char *padrao = TipoWhere == twLikeAllOnlyNumber ? "%%%s%%" : "%s%%";
        // On PostgreSQL every non-digit is removed from the column, while the other branch strips
        // only the characters SemNumeroMy lists. The parameter itself is never stripped.
        if (IsPG)
            return QLatin1String("regexp_replace(") + C + QLatin1String(", '[^0-9]*', '','g') ilike ") + P(padrao);
        return SemNumeroMy().arg(C) + P(padrao);
    }
    case twLikeEnd:
        return C + (IsPG ? QLatin1String(" ilike ") : QLatin1String(" like ")) + P("%s%%");
    case twIn:
    case twNotIn: {
        QStringList marcadores;
        if (Tipo == TCVTArrayInteger) {
            for (qint32 i : AsArrayInteger)
                marcadores << AdicionarParametroVx(AParams, QMetaType::fromType<qint32>(), QVariant::fromValue<qint32>(i));
        } else {
            for (const QString &s : AsArrayString)
                marcadores << AdicionarParametroVx(AParams, QMetaType::fromType<QString>(), s);
        }
        // An empty list would produce "in ()". Instead twIn yields a condition that is never true
        // and twNotIn one that is always true.
        if (marcadores.isEmpty())
            return TipoWhere == twIn ? QStringLiteral("1=0") : QStringLiteral("1=1");
        return C + (TipoWhere == twIn ? QLatin1String(" in (") : QLatin1String(" not in (")) + marcadores.join(QLatin1String(", "))
               + QLatin1Char(')');
    }
    case twNull: return C + QLatin1String(" is null");
    case twNotNull: return C + QLatin1String(" is not null");
    case twIgualSemZeros:
        // Leading zeros are trimmed on both sides, so '00123' matches '123'.
        return QLatin1String(" trim(leading '0' from ") + C + QLatin1String(") = trim(leading '0' from ") + P("%s")
               + QLatin1String(") ");
    }
    return {};
}

QString TCampoValor::GetSetValues(bool IsPG, const PropriedadeVx &prpRtti, bool AliasTable, TvxParams &AParams) const
{
    // The pattern is always "%s", so no like wrapping happens. ValorParametro's NULL rules still
    // apply, so an empty value can set the column to NULL.
    return prpRtti.NomeCampoTabela(IsPG, AliasTable) + QLatin1String(" = ")
           + AdicionarParametro(IsPG, prpRtti, QStringLiteral("%s"), AParams);
}

TCampoValor CriarCampoValorString(const QString &aCampo, const QString &aValue, TCVWhere aTipoWhere)
{
    // Each factory sets only the member its type reads; the others keep their defaults.
    TCampoValor c(aCampo, TCVTString, aTipoWhere);
    c.AsString = aValue;
    return c;
}

TCampoValor CriarCampoValorInteger(const QString &aCampo, qint32 aValue, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTInteger, aTipoWhere);
    c.AsInteger = aValue;
    return c;
}

TCampoValor CriarCampoValorFloat(const QString &aCampo, double aValue, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTFloat, aTipoWhere);
    c.AsFloat = aValue;
    return c;
}

TCampoValor CriarCampoValorDate(const QString &aCampo, const QDate &aValue, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTDate, aTipoWhere);
    c.AsDate = aValue;
    return c;
}

TCampoValor CriarCampoValorDateTime(const QString &aCampo, const QDateTime &aValue, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTDateTime, aTipoWhere);
    c.AsDateTime = aValue;
    return c;
}

TCampoValor CriarCampoValorBoolean(const QString &aCampo, bool aValue, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTBoolean, aTipoWhere);
    c.AsBoolean = aValue;
    return c;
}

TCampoValor CriarCampoValorArrayInteger(const QString &aCampo, const QList<qint32> &aValues, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTArrayInteger, aTipoWhere);
    c.AsArrayInteger = aValues;
    return c;
}

TCampoValor CriarCampoValorArrayString(const QString &aCampo, const QStringList &aValues, TCVWhere aTipoWhere)
{
    TCampoValor c(aCampo, TCVTArrayString, aTipoWhere);
    c.AsArrayString = aValues;
    return c;
}

TCampoValor CriarCampoValorIsNull(const QString &aCampo)
{
    // TCVTNull carries no value, and twNull and twNotNull add no parameter.
    return TCampoValor(aCampo, TCVTNull, twNull);
}

TCampoValor CriarCampoValorIsNotNull(const QString &aCampo)
{
    return TCampoValor(aCampo, TCVTNull, twNotNull);
}

} // namespace vx
