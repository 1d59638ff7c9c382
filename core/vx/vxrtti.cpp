/*
 * Turns a property map (m_mapa) and a dialect flag (m_pg) into SQL fragments and bound parameters,
 * and converts entities to and from result rows, record buffers and spreadsheet rows. Each
 * fragment looks up the requested names with FindProperty and silently skips names the map lacks
 * or the dialect excludes. Values go through ValorDaPropriedade, which applies the NULL markers
 * and, for statements, the size and decimal limits before AdicionarParametroVx binds them. Reading
 * rows resolves the column indices once per result, fills each entity through the property
 * setters, and removes a half-filled item from the list when a setter raises.
 */
#include "core/vx/vxrtti.h"

#include "core/base/erros.h"
#include "core/vx/fragmentos.h"
#include "core/vx/rtti.h"
#include "core/vx/tipos.h"
#include "core/vx/vxexcelreader.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <functional>
#include <optional>
#include <typeinfo>

namespace vx {

namespace {

// Elements ", "-separated, one blank at the end ("a, b "); an empty list is one blank.
QString Lista(const QStringList &itens)
{
    return itens.join(QLatin1String(", ")) + QLatin1Char(' ');
}

// True for the three date and time types, which share the empty-date check in ValorDaPropriedade.
template<class V>
inline constexpr bool EhData = std::is_same_v<V, QDate> || std::is_same_v<V, QTime> || std::is_same_v<V, QDateTime>;

// Drops the milliseconds, so 10:15:30.250 becomes 10:15:30.
QTime SemMs(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// A property's value on its way to the database, with the marker rules applied: NULL (an
// invalid Valor) for what the markers, an empty nullable or an empty date make NULL.
struct ValorSql
{
    // Tipo defaults to text, so a branch that sets no type (QVariant values, arrays) binds as a
    // text value or a text NULL.
    QMetaType Tipo = QMetaType::fromType<QString>();
    QVariant Valor;
};

// Cortar and Fixar apply FormatField (text size, decimals) as statements do; the record
// writer leaves them to the column.
ValorSql ValorDaPropriedade(const PropriedadeVx &p, const TvxEntidade &e, bool pg, bool ajustar)
{
    // An enumeration binds its ordinal as qint64 and is never NULL.
    ValorSql r;
    if (p.Tipo() == TipoVx::Enumeracao) {
        r.Tipo = QMetaType::fromType<qint64>();
        r.Valor = QVariant::fromValue<qint64>(p.Acessor().Ordinal(e));
        return r;
    }
    p.Visitar(e, [&](const auto &campo) {
        using V0 = std::decay_t<decltype(campo)>;
        auto plano = [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, qint32> || std::is_same_v<V, qint64>) {
                r.Tipo = QMetaType::fromType<V>();
                // A zero in a property that IsFK reports as a foreign key for this dialect becomes
                // NULL, so a foreign key of 0 is written as NULL rather than 0.
                if (!(v == 0 && p.IsFK(pg)))
                    r.Valor = QVariant::fromValue<V>(v);
            } else if constexpr (std::is_same_v<V, bool>) {
                r.Tipo = QMetaType::fromType<bool>();
                // false becomes NULL only for properties marked IsBooleanFalseNull; true always
                // binds.
                if (v || !p.IsBooleanFalseNull())
                    r.Valor = v;
            } else if constexpr (EhData<V>) {
                r.Tipo = QMetaType::fromType<V>();
                // An empty date leaves Valor invalid, so it binds as NULL typed with its own date
                // type.
                if (DataVazia(v))
                    return;
                if constexpr (std::is_same_v<V, QDateTime>) {
                    QDateTime d = v;
                    d.setTime(SemMs(d.time()));
                    r.Valor = d;
                } else if constexpr (std::is_same_v<V, QTime>) {
                    r.Valor = SemMs(v);
                } else {
                    r.Valor = v;
                }
            } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, Currency>) {
                r.Tipo = QMetaType::fromType<double>();
                double d = 0;
                if constexpr (std::is_same_v<V, double>)
                    d = v;
                else
                    d = v.ToDouble();
                if (d == 0 && p.IsDoubleZeroNull())
                    return;
                const int P = p.PrecisaoCampo();
                // Rounds through text to P decimals: with P = 2, 3.14159 becomes 3.14. Precisions
                // outside 1 to 15, and record writes (ajustar false), keep the value unchanged.
                if (ajustar && P >= 1 && P <= 15)
                    d = QString::number(d, 'f', P).toDouble();
                r.Valor = d;
            } else if constexpr (std::is_same_v<V, QString>) {
                const int n = p.TamanhoMaximoCampo();
                const QString t = ajustar && n > 0 ? TruncarTexto(v, n) : v;
                // The text is truncated before the empty test, so under IsVazioNull only a text
                // that was already empty becomes NULL.
                if (!(t.isEmpty() && p.IsVazioNull()))
                    r.Valor = t;
            } else if constexpr (std::is_same_v<V, QVariant>) {
                // Any variant that is not null binds as its text form.
                if (!EhNulo(v))
                    r.Valor = VarParaTexto(v);
            } else if constexpr (std::is_same_v<V, TBlob>) {
                r.Tipo = QMetaType::fromType<QByteArray>();
                // An empty blob binds as NULL.
                if (!v.ToBytes().isEmpty())
                    r.Valor = v.ToBytes();
            }
            // arrays have no column form: NULL
        };
        if constexpr (EhNullableVx<V0>) {
            // an empty nullable is NULL; one holding a value follows the value's rules
            using T = typename V0::Tipo;
            // With no value held, only the type is set, taken from the nullable's inner type.
            if (campo.FHasValue)
                plano(campo.FValue);
            else
                r.Tipo = QMetaType::fromType<T>();
            // Currency binds as double whether or not the nullable holds a value, which matches
            // the type plano sets for a held Currency.
            if constexpr (std::is_same_v<T, Currency>)
                r.Tipo = QMetaType::fromType<double>();
        } else {
            plano(campo);
        }
    });
    return r;
}

// Raw order items are code constants, never data: nothing that could end or comment out the
// clause gets in.
void ExigirOrdemSegura(const QString &nome)
{
    // Any of these characters or sequences anywhere in the name raises; no other check is made.
    static const char *const proibidos[] = {"'", "\"", "`", ";", "--", "/*", "*/", "#", "\\"};
    for (const char *p : proibidos)
        if (nome.contains(QLatin1String(p)))
            Falhar(QStringLiteral("Ordenação inválida: \"%1\" não pode conter aspas, \";\" nem comentários.").arg(nome));
}

// The columns of a result by name, found as QSqlRecord::indexOf finds them (case ignored, the
// first of equal names), with one pass over the record instead of one per property.
class ColunasDoResultado
{
public:
    explicit ColunasDoResultado(const QSqlRecord &registro) : m_registro(registro)
    {
        const int n = registro.count();
        m_indices.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString chave = registro.fieldName(i).toCaseFolded();
            // Only the first column of each case-folded name is stored, which matches what
            // QSqlRecord::indexOf returns for duplicate names.
            if (!m_indices.contains(chave))
                m_indices.insert(chave, i);
        }
    }
    int IndexOf(const QString &nome) const
    {
        // a "table.column" name also matches by table: the record knows the tables
        if (nome.contains(QLatin1Char('.')))
            return m_registro.indexOf(nome);
        return m_indices.value(nome.toCaseFolded(), -1);
    }

private:
    // Held by reference, so the record passed in must outlive this object.
    const QSqlRecord &m_registro;
    QHash<QString, int> m_indices;
};

} // namespace

const PropriedadeVx *RttiVx::PropEmpresaID() const
{
    const PropriedadeVx *p = m_mapa.FindProperty(QStringLiteral("empresa_id"));
    // nullptr both when the map has no such property and when the property is ignored in this
    // dialect.
    return p && !p->IsIgnore(m_pg) ? p : nullptr;
}

// ---- Fragments ----

QString RttiVx::FieldsSelect() const
{
    return vx::FieldsSelect(m_mapa, m_pg);
}

QString RttiVx::FieldsSelect(const QList<TCampoAgrupado> &aCampos) const
{
    QStringList itens;
    for (const TCampoAgrupado &c : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
        if (!p || !p->UsaNoSelect(m_pg))
            continue;
        // The aggregate wraps the table column with its alias: TCATSum on column c gives "sum(c)
        // as " followed by the property's result-set name.
        QString E = p->NomeCampoTabela(m_pg, true);
        switch (c.Tipo) {
        case TCATMin: E = QLatin1String("min(") + E + QLatin1Char(')'); break;
        case TCATMax: E = QLatin1String("max(") + E + QLatin1Char(')'); break;
        case TCATSum: E = QLatin1String("sum(") + E + QLatin1Char(')'); break;
        case TCATNenhum: break;
        }
        itens << E + QLatin1String(" as ") + p->NomeCampoDataSet(m_pg);
    }
    // Items are joined by ", " with one blank at the end. Names not found or not selectable are
    // skipped, so a request with nothing usable gives a single blank.
    return Lista(itens);
}

QString RttiVx::FieldsSelect(const QStringList &aCampos) const
{
    QStringList itens;
    for (const QString &nome : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(nome);
        if (p && p->UsaNoSelect(m_pg))
            itens << p->CampoSelect(m_pg);
    }
    return Lista(itens);
}

QString RttiVx::TableName(bool SetAlias) const
{
    return vx::TableName(m_mapa, m_pg, SetAlias);
}

QString RttiVx::JoinTables() const
{
    return vx::JoinTables(m_mapa, m_pg);
}

QString RttiVx::AddWhere(const QList<TCampoValor> &aCampos, TTipoAddWhere aTipo, TvxParams &AParams) const
{
    QStringList itens;
    for (const TCampoValor &c : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
        if (p && !p->IsIgnore(m_pg))
            itens << c.GetWhere(m_pg, *p, true, AParams);
    }
    // Items are joined by " and " or " or " and always wrapped in parentheses; with no matching
    // fields the result is "()".
    return QLatin1Char('(') + itens.join(aTipo == tAddAnd ? QLatin1String(" and ") : QLatin1String(" or ")) + QLatin1Char(')');
}

QString RttiVx::WhereUpdate(const QList<TCampoValor> &aCampos, TvxParams &AParams) const
{
    QStringList itens;
    for (const TCampoValor &c : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
        if (p && !p->IsIgnore(m_pg))
            itens << c.GetWhere(m_pg, *p, false, AParams);
    }
    // Conditions are joined by " and ", with no parentheses and one blank at the end.
    return itens.join(QLatin1String(" and ")) + QLatin1Char(' ');
}

QString RttiVx::WhereChave(const TvxEntidade &aEntity, bool AliasTable, TvxParams &AParams) const
{
    QStringList itens;
    // Every key property of the dialect, in map order, is compared to a new parameter that holds
    // the entity's value.
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.IsChave(m_pg))
            itens << p.NomeCampoTabela(m_pg, AliasTable) + QLatin1String(" = ") + MontarParametro(p, aEntity, AParams);
    return itens.join(QLatin1String(" and ")) + QLatin1Char(' ');
}

QString RttiVx::FieldsOrder(const QList<TCampoOrder> &aCampos) const
{
    QStringList itens;
    for (const TCampoOrder &c : aCampos) {
        QString coluna;
        if (c.Raw) {
            // Raw items are checked and then used exactly as written, with no property lookup and
            // no alias.
            ExigirOrdemSegura(c.Nome);
            coluna = c.Nome;
        } else {
            const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
            if (!p || !p->UsaNoSelect(m_pg))
                continue;
            coluna = p->NomeCampoTabela(m_pg, c.AdicionaAlias);
        }
        itens << coluna + (c.Tipo == tcoCrescente ? QLatin1String(" asc") : QLatin1String(" desc"));
    }
    // Unlike the other fragments, an order with no items gives an empty string rather than a
    // single blank.
    return itens.isEmpty() ? QString() : Lista(itens);
}

QString RttiVx::GroupFields(const QList<TCampoAgrupado> &aCampos) const
{
    QStringList itens;
    for (const TCampoAgrupado &c : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
        // Only fields with TCATNenhum are listed, the same ones FieldsSelect leaves without an
        // aggregate.
        if (p && p->UsaNoSelect(m_pg) && c.Tipo == TCATNenhum)
            itens << p->NomeCampoTabela(m_pg, true);
    }
    return Lista(itens);
}

QString RttiVx::FieldsInsert(bool IgnoreAutoInc) const
{
    return vx::FieldsInsert(m_mapa, m_pg, IgnoreAutoInc);
}

int RttiVx::QtdCamposInsert(bool IgnoreAutoInc) const
{
    return vx::QtdCamposInsert(m_mapa, m_pg, IgnoreAutoInc);
}

QString RttiVx::FieldsChave() const
{
    return vx::FieldsChave(m_mapa, m_pg);
}

QString RttiVx::FieldsUpsert(bool IgnoreAutoInc) const
{
    return vx::FieldsUpsert(m_mapa, m_pg, IgnoreAutoInc);
}

QString RttiVx::FieldsUpdate(const TvxEntidade &aValue, TvxParams &AParams) const
{
    QStringList itens;
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.UsaNoUpdate(m_pg))
            itens << p.NomeCampoTabela(m_pg, false) + QLatin1String(" = ") + MontarParametro(p, aValue, AParams);
    return Lista(itens);
}

QString RttiVx::FieldsUpdate(const TvxEntidade &aValue, const QStringList &aCampos, TvxParams &AParams) const
{
    QStringList itens;
    for (const QString &nome : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(nome);
        if (p && p->UsaNoUpdate(m_pg))
            itens << p->NomeCampoTabela(m_pg, false) + QLatin1String(" = ") + MontarParametro(*p, aValue, AParams);
    }
    return Lista(itens);
}

QString RttiVx::FieldsUpdate(const QList<TCampoValor> &aCampos, TvxParams &AParams) const
{
    QStringList itens;
    for (const TCampoValor &c : aCampos) {
        const PropriedadeVx *p = m_mapa.FindProperty(c.Nome);
        // Assignments use the values the caller supplies in aCampos, not values read from an
        // entity.
        if (p && !p->IsIgnore(m_pg))
            itens << c.GetSetValues(m_pg, *p, false, AParams);
    }
    return Lista(itens);
}

QString RttiVx::ValuesInsert(bool IgnoreAutoInc, const TvxEntidade &Item, TvxParams &AParams) const
{
    // Passes a one-item list to the list form, which returns that single group without a blank at
    // the end.
    return ValuesInsert(IgnoreAutoInc, QList<const TvxEntidade *>{&Item}, AParams);
}

QString RttiVx::ValuesInsert(bool IgnoreAutoInc, const QList<const TvxEntidade *> &Lista, TvxParams &AParams) const
{
    // the insertable properties are found once for the whole list
    std::vector<const PropriedadeVx *> props;
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.UsaNoInsert(IgnoreAutoInc, m_pg))
            props.push_back(&p);
    QStringList grupos;
    grupos.reserve(Lista.size());
    for (const TvxEntidade *e : Lista) {
        QStringList valores;
        // Parameters are added entity by entity and property by property, so their order in
        // AParams follows the VALUES text.
        for (const PropriedadeVx *p : props)
            valores << MontarParametro(*p, *e, AParams);
        grupos << QLatin1Char('(') + vx::Lista(valores) + QLatin1Char(')');
    }
    // The parameter Lista hides the helper, so the helper is called as vx::Lista. One entity gives
    // "(a, b )", two give "(a, b ), (c, d ) ", and an empty list gives a single blank.
    return Lista.size() == 1 ? grupos.constFirst() : vx::Lista(grupos);
}

QString RttiVx::OrderByPKs() const
{
    return vx::OrderByPKs(m_mapa, m_pg);
}

QString RttiVx::GetNomeCampo(const QString &aCampo) const
{
    const PropriedadeVx *p = m_mapa.FindProperty(aCampo);
    // A name the map lacks is returned lower-cased.
    return p ? p->NomeCampoTabela(m_pg, false) : aCampo.toLower();
}

// ---- Values ----

QString RttiVx::MontarParametro(const PropriedadeVx &prop, const TvxEntidade &aEntity, TvxParams &AParams) const
{
    // Statements always apply the size and decimal limits (ajustar true).
    const ValorSql v = ValorDaPropriedade(prop, aEntity, m_pg, true);
    return AdicionarParametroVx(AParams, v.Tipo, v.Valor);
}

QString RttiVx::FormatarValorExibicao(const PropriedadeVx &prop, const TvxEntidade &aEntity) const
{
    const ValorSql v = ValorDaPropriedade(prop, aEntity, m_pg, true);
    const QLocale &num = FormatoDecimalVirgula();
    // A nullable with no value shows "null" before any type rule is applied.
    if (prop.IsNullable() && EhNulo(prop.GetNullableValueRaw(aEntity)))
        return QStringLiteral("null");
    if (prop.Tipo() == TipoVx::Texto || prop.Tipo() == TipoVx::Variante) {
        QString t;
        prop.Visitar(aEntity, [&](const auto &campo) {
            using V = std::decay_t<decltype(campo)>;
            if constexpr (std::is_same_v<V, QString>)
                t = campo;
            else if constexpr (std::is_same_v<V, Nullable<QString>>)
                t = campo.FValue;
            else if constexpr (std::is_same_v<V, QVariant>)
                t = VarParaTexto(campo);
        });
        // the text as the statements of old wrote it: apostrophes blank, backslashes doubled
        const int n = prop.TamanhoMaximoCampo();
        t = EscapeSqlText(t);
        // Truncation runs after escaping, so doubled backslashes count toward the size.
        return n > 0 ? TruncarTexto(t, n) : t;
    }
    // A NULL produced by the marker rules shows "Não" for Booleans, since a false value may have
    // been turned into NULL.
    if (!v.Valor.isValid())
        return prop.Tipo() == TipoVx::Booleano ? QStringLiteral("Não") : QStringLiteral("null");
    switch (prop.Tipo()) {
    case TipoVx::Booleano: return v.Valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TipoVx::Data: return v.Valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoVx::Hora: return v.Valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TipoVx::DataHora: return v.Valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TipoVx::Double:
    case TipoVx::Currency: {
        const int P = prop.PrecisaoCampo();
        const double d = v.Valor.toDouble();
        // With a precision, P decimals are fixed in the decimal-comma locale (P = 2 turns 1.5 into
        // "1,50"); without one, up to 16 significant digits are shown.
        return P > 0 ? num.toString(d, 'f', P) : num.toString(d, 'g', 16);
    }
    // Blobs are shown as Base64.
    case TipoVx::Blob: return QString::fromLatin1(v.Valor.toByteArray().toBase64());
    default: return v.Valor.toString();
    }
}

QString RttiVx::GetValueFromName(const TvxEntidade &aEntity, const QString &aNome) const
{
    const PropriedadeVx *p = m_mapa.FindProperty(aNome);
    return p ? FormatarValorExibicao(*p, aEntity) : QString();
}

// ---- Rows and entities ----

void RttiVx::DataSetToEntityList(QSqlQuery &aDataSet, ListaVx &aList) const
{
    aList.Clear();
    // Captured once per column: the result index, an empty field carrying the column's name and
    // type, and the flags the setter needs for every row.
    struct Par
    {
        const PropriedadeVx *Prop;
        int Indice;
        QSqlField Campo;
        bool Nullable, FotoBytea, Pfx;
    };
    // the columns are looked up once per result, not once per row
    std::vector<Par> pares;
    pares.reserve(64);
    const QSqlRecord registro = aDataSet.record();
    const ColunasDoResultado colunas(registro);
    for (const PropriedadeVx &p : m_mapa.Propriedades()) {
        const QString nome = p.NomeCampoDataSet(m_pg);
        // A property with no result-set name or no matching column is left unset on every entity.
        const int i = nome.isEmpty() ? -1 : colunas.IndexOf(nome);
        if (i < 0)
            continue;
        pares.push_back({&p, i, QSqlField(registro.fieldName(i), registro.field(i).metaType()), p.IsNullable(),
                         p.IsFotoBytea(), p.IsPfx(m_pg)});
    }
    // With no rows, the list stays empty.
    if (!aDataSet.first())
        return;
    do {
        TvxEntidade *e = aList.NovoItem();
        try {
            for (Par &par : pares) {
                // A NULL column reaches the setter as an invalid QVariant, with nulo set.
                const bool nulo = aDataSet.isNull(par.Indice);
                par.Prop->SetValueFromValor(nulo ? QVariant() : aDataSet.value(par.Indice), nulo, par.Campo, par.Pfx,
                                            par.FotoBytea, par.Nullable, *e);
            }
        } catch (...) {
            // The half-filled entity is removed before the exception continues; entities from
            // earlier rows stay in the list.
            aList.RemoverUltimo();
            throw;
        }
    } while (aDataSet.next());
}

void RttiVx::DataSetToEntity(const QSqlRecord &aRecord, TvxEntidade &aEntity) const
{
    for (const PropriedadeVx &p : m_mapa.Propriedades()) {
        const QString nome = p.NomeCampoDataSet(m_pg);
        // Looked up one at a time with QSqlRecord::indexOf, since only one record is handled here.
        const int i = nome.isEmpty() ? -1 : aRecord.indexOf(nome);
        if (i >= 0)
            p.SetValueFromField(m_pg, aRecord.field(i), aEntity);
    }
}

void RttiVx::EntityToDataSet(QSqlRecord &aRecord, const TvxEntidade &aEntity, bool IgnorePKPg) const
{
    for (const PropriedadeVx &p : m_mapa.Propriedades()) {
        const QString nome = p.NomeCampoDataSet(m_pg);
        const int i = nome.isEmpty() ? -1 : aRecord.indexOf(nome);
        // Read-only fields, and the PostgreSQL key when asked, are left as they are in the record.
        if (i < 0 || aRecord.field(i).isReadOnly() || (IgnorePKPg && p.IsPKPg()))
            continue;
        // markers and empty dates give NULL as in statements; sizes and decimals are the column's
        const ValorSql v = ValorDaPropriedade(p, aEntity, m_pg, false);
        if (v.Valor.isValid())
            aRecord.setValue(i, v.Valor);
        else
            aRecord.setNull(i);
        // Every field written here, NULL included, is flagged as generated.
        aRecord.setGenerated(i, true);
    }
}

void RttiVx::CopyObject(const TvxEntidade &Source, TvxEntidade &Dest)
{
    const MapaVx &de = Source.Mapa();
    // When typeid reports the same type for both objects, the map copies all properties in one
    // call; otherwise properties are matched by name.
    if (typeid(Source) == typeid(Dest)) {
        de.CopiarPropriedades(Source, Dest);
        return;
    }
    const MapaVx &para = Dest.Mapa();
    for (const PropriedadeVx &p : de.Propriedades()) {
        const PropriedadeVx *q = para.Propriedade(p.Nome());
        // A property is copied only when the destination has one with the same name, type and
        // nullability; the others are left untouched.
        if (!q || q->Tipo() != p.Tipo() || q->IsNullable() != p.IsNullable())
            continue;
        if (p.Tipo() == TipoVx::Enumeracao) {
            q->Acessor().DefinirOrdinal(Dest, p.Acessor().Ordinal(Source));
            continue;
        }
        p.Visitar(Source, [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            // The source field is assigned to the destination field of the same value type.
            q->Ref<V>(Dest) = v;
        });
    }
}

void RttiVx::SetEmpresaID(int EmpresaID, TvxEntidade &aEntity) const
{
    const PropriedadeVx *p = m_mapa.FindProperty(QStringLiteral("empresa_id"));
    // Unlike PropEmpresaID, the property is set even when it is ignored in this dialect.
    if (p)
        p->SetValueFromVariant(EmpresaID, aEntity);
}

const PropriedadeVx *RttiVx::ChavePgInteira() const
{
    // Returns the first key property that is not nullable and has a 32- or 64-bit integer type;
    // nullptr when there is none.
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.IsPKPg() && !p.IsNullable() && (p.Tipo() == TipoVx::Inteiro || p.Tipo() == TipoVx::Inteiro64))
            return &p;
    return nullptr;
}

void RttiVx::SetPKPg(TvxEntidade &aEntity, qint64 AId) const
{
    // Does nothing when the entity has no such key.
    if (const PropriedadeVx *p = ChavePgInteira())
        p->SetValueFromVariant(AId, aEntity);
}

bool RttiVx::PKPgParaGerar(const TvxEntidade &aEntity, QString &aTabela, QString &aColuna) const
{
    aTabela.clear();
    aColuna.clear();
    if (!m_pg)
        return false;
    const PropriedadeVx *p = ChavePgInteira();
    // Only a key still at 0 asks for a generated value; any other value or dialect returns false
    // with both outputs empty.
    if (!p || VarParaInt64(p->GetNullableValueRaw(aEntity)) != 0)
        return false;
    aTabela = TableName(false);
    aColuna = p->NomeCampoPg();
    return true;
}

void RttiVx::SetPKPgNaEntidade(const QSqlRecord &aRecord, TvxEntidade &aEntity) const
{
    if (!m_pg)
        return;
    for (const PropriedadeVx &p : m_mapa.Propriedades()) {
        // A key column named empresa_id is skipped and never read back here.
        if (!p.IsPKPg() || p.NomeCampoPg() == QLatin1String("empresa_id"))
            continue;
        const int i = aRecord.indexOf(p.NomeCampoDataSet(true));
        // A NULL or absent column leaves the entity's value as it was.
        if (i >= 0 && !aRecord.isNull(i))
            p.SetValueFromField(true, aRecord.field(i), aEntity);
    }
}

qint64 RttiVx::GetAutoIncMy(const TvxEntidade &aEntity) const
{
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.IsAutoIncMy()) {
            const QVariant v = p.GetNullableValueRaw(aEntity);
            return EhNulo(v) ? 0 : VarParaInt64(v);
        }
    return 0;
}

void RttiVx::SetAutoIncMY(qint64 idItem, TvxEntidade &aEntity) const
{
    // Every auto-increment property receives the id.
    for (const PropriedadeVx &p : m_mapa.Propriedades())
        if (p.IsAutoIncMy())
            p.SetValueFromVariant(idItem, aEntity);
}

// ---- Spreadsheet rows ----

void RttiVx::ExcelToEntityList(TvxExcelReader &aReader, const QMap<QString, QString> &aMapFields, ListaVx &aList) const
{
    aList.Clear();
    // Covers rows 2 to the last used row; First resets the reader to the first data row before the
    // loop.
    for (aReader.First(); !aReader.Eof(); aReader.Next()) {
        TvxEntidade *e = aList.NovoItem();
        try {
            // As with result rows, a row that raises is removed, and the entities from earlier
            // rows stay in the list.
            ExcelToEntity(aReader, aMapFields, *e);
        } catch (...) {
            aList.RemoverUltimo();
            throw;
        }
    }
}

void RttiVx::ExcelToEntity(TvxExcelReader &aReader, const QMap<QString, QString> &aMapFields, TvxEntidade &aEntity) const
{
    // Keys are property names and values are header texts; a property unknown to the map, or a
    // header missing from the sheet, is skipped.
    for (auto it = aMapFields.cbegin(); it != aMapFields.cend(); ++it) {
        const PropriedadeVx *p = m_mapa.FindProperty(it.key());
        if (!p)
            continue;
        const TvxExcelField *campo = aReader.FieldByName(it.value());
        if (!campo)
            continue;
        const auto onde = [&] {
            // Header() holds trimmed, upper-cased texts and indexOf returns the first match, which
            // is the same column FieldByName read; adding 1 makes it 1-based, so header "Nome" in
            // column 2 on row 5 gives "B5".
            const int coluna = static_cast<int>(aReader.Header().indexOf(it.value().trimmed().toUpper())) + 1;
            return QStringLiteral("Célula %1 da planilha (coluna \"%2\").")
                .arg(TvxExcelReader::EnderecoCelula(aReader.CurrentRow(), coluna), it.value().trimmed());
        };
        // A cell holding a formula error raises with the error's text instead of being stored.
        if (campo->IsError())
            Falhar(QStringLiteral("Erro no SetValue() da propriedade [%1]\r\nA célula contém o erro %2.\r\n%3")
                       .arg(p->Nome(), campo->AsString(), onde()));
        QVariant valor = campo->Value();
        // A date cell read into a text: the text the cell shows (a time alone without its day).
        if (p->Tipo() == TipoVx::Texto && valor.typeId() == QMetaType::QDateTime)
            valor = campo->AsString();
        try {
            p->SetValueFromVariant(valor, aEntity);
        } catch (const ErroPrx &e) {
            // Only ErroPrx is raised again, with the cell's location appended; other exceptions
            // pass through unchanged.
            Falhar(e.mensagem() + QStringLiteral("\r\n") + onde());
        }
    }
}

} // namespace vx
