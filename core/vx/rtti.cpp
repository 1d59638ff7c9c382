/*
 * Implements the process-wide helpers of the entity framework and the reading and writing of
 * entity property values. A mutex-guarded hash behind a function-local static holds SQL fragments
 * by key, and each number format is built once, on first use. The property methods read a value
 * out as a QVariant, test it for emptiness, or store a database column or a QVariant into it,
 * choosing a branch at compile time from the stored type. Column reads enter through
 * SetValueFromField or SetValueFromParPropCampo, which pick the nullable or the plain path.
 * SetValueFromValor handles four common column kinds directly and otherwise goes through a
 * QSqlField.
 */
#include "core/vx/rtti.h"

#include "core/vx/jsonutils.h"
#include "core/vx/mapa.h"
#include "core/vx/zlibframework.h"

#include <QHash>
#include <QMutex>
#include <QSqlField>
#include <QVarLengthArray>
#include <climits>

namespace vx {

// ---- Cache ----

namespace {

// The lock guards every access to itens. Both members live for the whole process inside
// CacheMeta's static.
struct Cache
{
    QMutex trava;
    QHash<QString, QString> itens;
};

Cache &CacheMeta()
{
    // A function-local static is built on the first call, and the language makes that construction
    // thread-safe, whatever order other static initialisers run in.
    static Cache c;
    return c;
}

} // namespace

bool TCacheMetaRTTI::Obter(const QString &AChave, QString &AValor)
{
    // Cleared first, so a miss never leaves the caller's earlier text in AValor.
    AValor.clear();
    Cache &c = CacheMeta();
    // Held until the function returns, so it covers both the lookup and the copy out.
    QMutexLocker trava(&c.trava);
    const auto it = c.itens.constFind(AChave);
    if (it == c.itens.constEnd())
        return false;
    AValor = *it;
    return true;
}

void TCacheMetaRTTI::Guardar(const QString &AChave, const QString &AValor)
{
    Cache &c = CacheMeta();
    QMutexLocker trava(&c.trava);
    // QHash::insert replaces the text already stored under the same key, so the last store wins.
    c.itens.insert(AChave, AValor);
}

// ---- Formats and text helpers ----

const QLocale &FormatoDecimalPonto()
{
    // Built once by a lambda that is called on the spot. The C locale gives "." as the decimal
    // separator, and OmitGroupSeparator keeps 1234.5 from printing with a thousands mark.
    static const QLocale l = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        return c;
    }();
    return l;
}

const QLocale &FormatoDecimalVirgula()
{
    static const QLocale l = [] {
        // Brazilian Portuguese uses "," for decimals, so 1234.5 prints as 1234,5 with no grouping.
        QLocale c(QLocale::Portuguese, QLocale::Brazil);
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        return c;
    }();
    return l;
}

QString EscapeSqlText(const QString &texto)
{
    QString r = texto;
    // The order matters: quotes are blanked before backslashes are doubled. Example: a'b\c becomes
    // a b\\c.
    r.replace(QLatin1Char('\''), QLatin1Char(' '));
    r.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return r;
}

QString TruncarTexto(const QString &texto, int n)
{
    // A negative n is clamped to 0 and gives an empty text. An n past the end gives the whole
    // text.
    return texto.left(qMax(n, 0));
}

int LastPosText(const QString &sub, const QString &texto)
{
    // An empty needle reports no occurrence rather than matching at every position.
    if (sub.isEmpty())
        return 0;
    // Compared in place, character by character in lower case: lowering a copy of a long
    // statement on every read cost more than reading the rows.
    const auto baixa = [](char16_t c) -> char16_t {
        // ASCII fast path: only A–Z shift by 32. Every other UTF-16 unit goes through
        // QChar::toLower one unit at a time.
        if (c < 128)
            return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        return QChar::toLower(c);
    };
    const qsizetype m = sub.size();
    // The needle is lowered once, and up to 32 units stay on the stack.
    QVarLengthArray<char16_t, 32> agulha(m);
    for (qsizetype k = 0; k < m; ++k)
        agulha[k] = baixa(sub.at(k).unicode());
    const char16_t *t = reinterpret_cast<const char16_t *>(texto.constData());
    // The scan starts at the last index where a full match can begin and walks left, so the first
    // hit is the last occurrence. When sub is longer than texto the start is negative and the loop
    // never runs. Example: sub "ab" in "xABab" starts at i=3, matches, and returns 4.
    for (qsizetype i = texto.size() - m; i >= 0; --i) {
        qsizetype k = 0;
        while (k < m && baixa(t[i + k]) == agulha[k])
            ++k;
        if (k == m)
            return static_cast<int>(i + 1);
    }
    return 0;
}

QString BlobFieldToBase64(const QSqlField &field)
{
    try {
        // Only a valid, non-NULL column whose metatype is QByteArray is encoded. Any other column
        // type gives an empty text.
        if (!field.isValid() || field.metaType().id() != QMetaType::QByteArray || field.isNull())
            return {};
        const QByteArray bytes = field.value().toByteArray();
        // Base64 output is plain ASCII, so reading it as Latin-1 is exact.
        return bytes.isEmpty() ? QString() : QString::fromLatin1(bytes.toBase64());
    } catch (...) {
        return {};
    }
}

QString CompactarTexto(const QString &texto)
{
    // gzip at the maximum level over the text. Any exception from the builder chain reaches the
    // caller.
    return NewZLibBase64()->Compress()->GZip()->Level(TZLibCompressionLevelType::Max)->Text(texto)->ToString();
}

QString DescompactarTexto(const QString &texto)
{
    try {
        return NewZLibBase64()->Decompress()->GZip()->Limite(LimiteTextoDescompactado)->Text(texto)->ToString();
    } catch (const ErroLimiteDescompactado &) {
        throw;
    } catch (...) {
        return texto;
    }
}

// ---- Values of properties ----

namespace {

[[noreturn]] void FalharSetValue(const PropriedadeVx &p, const QString &mensagem)
{
    // Marked noreturn, so callers need no value after it. The message carries the property's name
    // ahead of the original error.
    Falhar(QStringLiteral("Erro no SetValue() da propriedade [%1]\r\n%2").arg(p.Nome(), mensagem));
}

bool CampoInteiro(const QSqlField &f)
{
    // Every integral metatype counts, including the char kinds and the unsigned ones.
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool CampoData(const QSqlField &f)
{
    const int t = f.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime;
}

bool CampoFlutuante(const QSqlField &f)
{
    const int t = f.metaType().id();
    // Date columns count as floating here as well. CampoFlutuante is therefore true for every date
    // column, and such columns convert through a day count.
    return t == QMetaType::Double || t == QMetaType::Float || t == qMetaTypeId<Currency>() || CampoData(f);
}

// A NULL column reads as an empty text.
QString TextoCampo(const QSqlField &f)
{
    return f.isNull() ? QString() : VarParaTexto(f.value());
}

// The value of a date column, or a date text read by its fixed forms.
QDateTime DataHoraCampo(const QSqlField &f)
{
    if (CampoData(f))
        return VarParaDataHora(f.value());
    return JsonTextToDateTime(TextoCampo(f));
}

template<class V>
void GravarData(V &destino, const QDateTime &d)
{
    // A QTime target gets an invalid QTime, not midnight, when DataVazia(d) holds. A QDate target
    // takes the date part as it is.
    if constexpr (std::is_same_v<V, QDate>)
        destino = d.date();
    else if constexpr (std::is_same_v<V, QTime>)
        destino = DataVazia(d) ? QTime() : d.time();
    else
        destino = d;
}

template<class V>
inline constexpr bool EhTipoData = std::is_same_v<V, QDate> || std::is_same_v<V, QTime> || std::is_same_v<V, QDateTime>;

} // namespace

QVariant PropriedadeVx::GetNullableValueRaw(const TvxEntidade &e) const
{
    QVariant r;
    // An enumeration comes back as its ordinal in a qint64, never as the enum type.
    if (m_tipo == TipoVx::Enumeracao)
        return QVariant::fromValue<qint64>(m_acessor->Ordinal(e));
    Visitar(e, [&](const auto &v) {
        using V = std::decay_t<decltype(v)>;
        // Raw form: an empty Nullable gives an untyped invalid QVariant. GetNullableValue instead
        // keeps T's type in its null variant.
        if constexpr (EhNullableVx<V>)
            r = v.FHasValue ? QVariant::fromValue(v.FValue) : QVariant();
        else if constexpr (std::is_same_v<V, QVariant>)
            r = v;
        else
            r = QVariant::fromValue(v);
    });
    return r;
}

QVariant PropriedadeVx::GetNullableValue(const TvxEntidade &e) const
{
    QVariant r;
    if (m_tipo == TipoVx::Enumeracao)
        return QVariant::fromValue<qint64>(m_acessor->Ordinal(e));
    Visitar(e, [&](const auto &v) {
        using V = std::decay_t<decltype(v)>;
        // ToVariant keeps T's type, so a caller can still tell an empty qint32 from an empty
        // QString.
        if constexpr (EhNullableVx<V>)
            r = v.ToVariant();
        else if constexpr (std::is_same_v<V, QVariant>)
            r = v;
        else
            r = QVariant::fromValue(v);
    });
    return r;
}

bool PropriedadeVx::IsNullOrEmpty(const TvxEntidade &e) const
{
    bool vazio = false;
    Visitar(e, [&](const auto &v) {
        using V = std::decay_t<decltype(v)>;
        // Empty means "", a zero number, a zero Currency, an empty date or a null variant. A bool,
        // or any other kind, is never empty, so false still counts as a value.
        auto valorVazio = [](const auto &x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, QString>)
                return x.isEmpty();
            else if constexpr (std::is_same_v<X, qint32> || std::is_same_v<X, qint64> || std::is_same_v<X, double>)
                return x == 0;
            else if constexpr (std::is_same_v<X, Currency>)
                return x.Bruto == 0;
            else if constexpr (EhTipoData<X>)
                return DataVazia(x);
            else if constexpr (std::is_same_v<X, QVariant>)
                return EhNulo(x);
            else
                return false;
        };
        if constexpr (EhNullableVx<V>)
            vazio = !v.FHasValue || valorVazio(v.FValue);
        else
            vazio = valorVazio(v);
    });
    return vazio;
}

void PropriedadeVx::SetValueFromField(bool pg, const QSqlField &field, TvxEntidade &e) const
{
    // The property's m_nullable flag decides the path, not the column. pg matters only on the
    // plain path, through IsPfx.
    if (m_nullable)
        SetNullableFromField(field, e);
    else
        SetPlainValueFromField(field, IsPfx(pg), IsFotoBytea(), e);
}

void PropriedadeVx::SetValueFromParPropCampo(const QSqlField &field, bool Pfx, bool FotoByteaFlag, bool Nullable,
                                             TvxEntidade &e) const
{
    // Same routing as SetValueFromField, except that the caller supplies all three flags instead
    // of the property.
    if (Nullable)
        SetNullableFromField(field, e);
    else
        SetPlainValueFromField(field, Pfx, FotoByteaFlag, e);
}

void PropriedadeVx::SetValueFromValor(const QVariant &valor, bool nulo, QSqlField &campo, bool Pfx,
                                      bool FotoByteaFlag, bool Nullable, TvxEntidade &e) const
{
    // What SetPlainValueFromField makes of these, without the field.
    if (!Nullable && !m_nullable && !Pfx && !FotoByteaFlag) {
        const int coluna = campo.metaType().id();
        if (m_tipo == TipoVx::Texto && coluna == QMetaType::QString) {
            Ref<QString>(e) = nulo ? QString() : valor.toString();
            return;
        }
        if (m_tipo == TipoVx::Inteiro && coluna == QMetaType::Int) {
            // A NULL integer or date leaves the stored value untouched, while a NULL text becomes
            // "" and a NULL bool becomes false. This matches the plain reader.
            if (!nulo)
                Ref<qint32>(e) = VarParaInt32(valor);
            return;
        }
        if (m_tipo == TipoVx::Booleano && coluna == QMetaType::Bool) {
            Ref<bool>(e) = !nulo && valor.toBool();
            return;
        }
        if (m_tipo == TipoVx::Data && coluna == QMetaType::QDate) {
            if (!nulo)
                Ref<QDate>(e) = valor.toDate();
            return;
        }
    }
    // The caller's field is overwritten with the value, or cleared to NULL, and then read as a
    // column. The field must therefore already carry the column's type.
    if (nulo)
        campo.clear();
    else
        campo.setValue(valor);
    SetValueFromParPropCampo(campo, Pfx, FotoByteaFlag, Nullable, e);
}

void PropriedadeVx::SetPlainValueFromField(const QSqlField &field, bool Pfx, bool FotoByteaFlag,
                                           TvxEntidade &e) const
{
    // Nullable properties are filled only by SetNullableFromField. On such a property this call
    // does nothing.
    if (m_nullable)
        return;
    if (m_tipo == TipoVx::Enumeracao) {
        // Enumerations read as two states: a blank, "0" or "false" in any case sets ordinal 0, and
        // any other text sets 1. Example: "2" gives 1.
        const QString t = TextoCampo(field).trimmed();
        const bool falso = t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
        m_acessor->DefinirOrdinal(e, falso ? 0 : 1);
        return;
    }
    Visitar(e, [&](auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, QString>) {
            // FotoByteaFlag wins over Pfx when both are set.
            if (FotoByteaFlag)
                v = BlobFieldToBase64(field);
            else if (Pfx)
                // one character per byte, as the certificate file holds them
                v = field.isNull() ? QString() : QString::fromLatin1(field.value().toByteArray());
            else
                v = TextoCampo(field);
        } else if constexpr (std::is_same_v<V, qint32> || std::is_same_v<V, qint64>) {
            // A NULL column leaves the integer as it was.
            if (field.isNull())
                return;
            if (CampoInteiro(field)) {
                if constexpr (std::is_same_v<V, qint32>)
                    v = VarParaInt32(field.value());
                else
                    v = VarParaInt64(field.value());
                return;
            }
            // A text column is parsed as a whole decimal integer after trimming. A leading sign is
            // allowed, but inner spaces and a decimal point are not.
            const QString t = TextoCampo(field).trimmed();
            if (t.isEmpty())
                return;
            qint64 i = 0;
            // Unparsable text, or a value outside qint32 for a qint32 property, stores 0 rather
            // than failing. Examples: "12.5" gives 0, and "3000000000" into a qint32 gives 0.
            if (!LerInteiro(t, i) || (std::is_same_v<V, qint32> && (i < INT_MIN || i > INT_MAX)))
                i = 0;
            v = static_cast<V>(i);
        } else if constexpr (std::is_same_v<V, bool>) {
            const QString t = TextoCampo(field).trimmed();
            // Same two-state rule as for enumerations, so a NULL column stores false, and "no" or
            // "2" store true.
            v = !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
        } else if constexpr (EhTipoData<V>) {
            if (field.isNull())
                return;
            if constexpr (std::is_same_v<V, QDate>) {
                // a date column into a date: no trip through local time (each one asks the
                // system for the time zone)
                if (field.metaType().id() == QMetaType::QDate) {
                    v = field.value().toDate();
                    return;
                }
            }
            // A blank text column leaves the date untouched. A numeric column is taken by
            // VarParaDataHora as a day count from 30/12/1899.
            if (!CampoData(field) && !CampoFlutuante(field) && !CampoInteiro(field)
                && TextoCampo(field).trimmed().isEmpty())
                return;
            QDateTime d;
            if (CampoData(field) || CampoFlutuante(field) || CampoInteiro(field))
                d = VarParaDataHora(field.value());
            else {
                d = JsonTextToDateTime(TextoCampo(field).trimmed());
                // A non-blank text that yields an empty date raises EInvalidCast instead of
                // storing that empty date.
                if (DataVazia(d))
                    throw EInvalidCast();
            }
            GravarData(v, d);
        } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, Currency>) {
            if (field.isNull())
                return;
            // A blank text column leaves the number untouched. Other text is handed on as text, so
            // LerNumero's rules apply, and text it cannot read raises EInvalidCast.
            if (!CampoFlutuante(field) && !CampoInteiro(field) && TextoCampo(field).trimmed().isEmpty())
                return;
            const QVariant valor = CampoFlutuante(field) || CampoInteiro(field) ? field.value()
                                                                                  : QVariant(TextoCampo(field));
            if constexpr (std::is_same_v<V, double>)
                v = VarParaDouble(valor);
            else
                v = VarParaCurrency(valor);
        } else if constexpr (std::is_same_v<V, QVariant>) {
            // Any column reaches a QVariant property as its text, so the column's type is lost and
            // NULL becomes an empty text.
            v = QVariant(TextoCampo(field));
        }
        // arrays, blobs, objects and lists are not read from a column
    });
}

void PropriedadeVx::SetNullableFromField(const QSqlField &field, TvxEntidade &e) const
{
    if (!m_nullable)
        return;
    // A NULL column becomes an invalid variant, which the EhNulo test below turns into Clear().
    const QVariant valor = field.isNull() ? QVariant() : field.value();
    Visitar(e, [&](auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (EhNullableVx<V>) {
            using T = typename V::Tipo;
            if (EhNulo(valor)) {
                v.Clear();
                return;
            }
            if constexpr (std::is_same_v<T, qint32>)
                v = VarParaInt32(valor);
            else if constexpr (std::is_same_v<T, qint64>)
                v = VarParaInt64(valor);
            else if constexpr (std::is_same_v<T, QString>)
                v = TextoCampo(field);
            else if constexpr (std::is_same_v<T, Currency>)
                v = VarParaCurrency(valor);
            else if constexpr (std::is_same_v<T, double>)
                v = VarParaDouble(valor);
            else if constexpr (std::is_same_v<T, bool>)
                v = V::Create(valor);
            else {
                // Dates go through DataHoraCampo, so text columns are parsed by their fixed forms,
                // and GravarData keeps only the part T needs.
                T t{};
                GravarData(t, DataHoraCampo(field));
                v = t;
            }
        }
    });
}

void PropriedadeVx::SetNullableFromVariant(TvxEntidade &e, const QVariant &valor) const
{
    if (!m_nullable)
        return;
    Visitar(e, [&](auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (EhNullableVx<V>) {
            using T = typename V::Tipo;
            // A null variant empties the Nullable and also resets FValue to T's default.
            if (EhNulo(valor)) {
                v.Clear();
                return;
            }
            if constexpr (std::is_same_v<T, qint32>)
                v = VarParaInt32(valor);
            else if constexpr (std::is_same_v<T, qint64>)
                v = VarParaInt64(valor);
            else if constexpr (std::is_same_v<T, Currency>)
                v = VarParaCurrency(valor);
            else if constexpr (std::is_same_v<T, double>)
                v = VarParaDouble(valor);
            else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool>)
                v = V::Create(valor);
            else {
                // a text that is no date still gives a value: the empty date
                T t{};
                GravarData(t, JsonTextToDateTime(VarParaTexto(valor)));
                v = t;
            }
        }
    });
}

void PropriedadeVx::SetValueFromVariant(const QVariant &valor, TvxEntidade &e) const
{
    // Errors derived from std::exception are raised again through FalharSetValue with the
    // property's name. Other exception types pass through unchanged.
    try {
        if (m_tipo == TipoVx::Enumeracao) {
            // Enumerations accept anything VarParaInt64 accepts, for example "2", or 2.5, which
            // becomes 2 because halves go to the even neighbour.
            m_acessor->DefinirOrdinal(e, VarParaInt64(valor));
            return;
        }
        if (m_nullable) {
            SetNullableFromVariant(e, valor);
            return;
        }
        Visitar(e, [&](auto &v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, qint32> || std::is_same_v<V, qint64>) {
                // An empty or null value leaves integers unchanged, whereas dates, doubles and
                // Currency are reset to their default below.
                if (VarParaTexto(valor).isEmpty())
                    return;
                if constexpr (std::is_same_v<V, qint32>)
                    v = VarParaInt32(valor);
                else
                    v = VarParaInt64(valor);
            } else if constexpr (std::is_same_v<V, QString>) {
                v = VarParaTexto(valor);
            } else if constexpr (std::is_same_v<V, bool>) {
                // VarParaBool raises on a null variant and on text that is neither true, false nor
                // a number; FalharSetValue then reports it.
                v = VarParaBool(valor);
            } else if constexpr (EhTipoData<V> || std::is_same_v<V, double> || std::is_same_v<V, Currency>) {
                const QString texto = VarParaTexto(valor);
                if (texto.isEmpty()) {
                    v = V{};
                    return;
                }
                // Dates are always rebuilt from text, so even a date variant first goes through
                // VarParaTexto's dd/MM/yyyy form.
                if constexpr (EhTipoData<V>)
                    GravarData(v, JsonTextToDateTime(texto));
                else if constexpr (std::is_same_v<V, double>)
                    v = VarParaDouble(valor);
                else
                    v = VarParaCurrency(valor);
            } else if constexpr (std::is_same_v<V, QVariant>) {
                v = valor;
            } else if constexpr (std::is_same_v<V, TBlob>) {
                // Blobs are filled from the value's text form.
                v.ToStringBytes(VarParaTexto(valor));
            }
        });
    } catch (const std::exception &ex) {
        FalharSetValue(*this, QString::fromUtf8(ex.what()));
    }
}

} // namespace vx
