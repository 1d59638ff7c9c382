#pragma once
#include "core/vx/atributos.h"
#include "core/vx/blob.h"
#include "core/vx/entidade.h"
#include "core/vx/nullable.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

class QSqlField;

// An entity's mapping table: its class attributes and, per property in declaration order,
// a member pointer, the property's name, its attributes and markers. The kind of each
// property comes from its C++ type, so a member of a kind the framework cannot convert does
// not compile. Declared once per entity:
//
//   const vx::MapaVx &TRepMotivoPonto::Mapeamento()
//   {
//       using namespace vx;
//       static const MapaVx mapa = ConstrutorMapa<TRepMotivoPonto>(Tabela("repmotivoponto", "", "rmp"))
//           .Propriedade("Codrepmotivoponto", &TRepMotivoPonto::Codrepmotivoponto,
//                        Campo("codrepmotivoponto", "", "rmp"), PKPg)
//           .Propriedade("Descricao", &TRepMotivoPonto::Descricao, Campo("descricao", "", "rmp"));
//       return mapa;
//   }
namespace vx {

class MapaVx;

// A list of entities that owns them; a property of this kind is written to JSON as an array
// of objects and filled back by appending new items.
class ListaVx
{
public:
    virtual ~ListaVx() = default;
    virtual int Count() const = 0;
    virtual TvxEntidade *Item(int i) const = 0;
    virtual TvxEntidade *NovoItem() = 0; // appends a new item in its initial state
    virtual void RemoverUltimo() = 0;
    virtual void Clear() = 0;
    virtual const MapaVx &MapaItem() const = 0;
};

template<class T>
class TObjectList : public ListaVx
{
public:
    TObjectList() = default;
    TObjectList(TObjectList &&) noexcept = default;
    TObjectList &operator=(TObjectList &&) noexcept = default;

    int Count() const override { return static_cast<int>(m_itens.size()); }
    TvxEntidade *Item(int i) const override { return m_itens.at(static_cast<size_t>(i)).get(); }
    T *At(int i) const { return m_itens.at(static_cast<size_t>(i)).get(); }
    T *NovoItem() override
    {
        m_itens.push_back(std::make_unique<T>());
        return m_itens.back().get();
    }
    T *Add(std::unique_ptr<T> item)
    {
        m_itens.push_back(std::move(item));
        return m_itens.back().get();
    }
    void RemoverUltimo() override
    {
        if (!m_itens.empty())
            m_itens.pop_back();
    }
    void Clear() override { m_itens.clear(); }
    const MapaVx &MapaItem() const override { return T::Mapeamento(); }
    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

private:
    std::vector<std::unique_ptr<T>> m_itens;
};

// The kinds the framework converts. A Nullable property has its inner kind and the flag.
enum class TipoVx {
    Inteiro,     // qint32
    Inteiro64,   // qint64
    Texto,       // QString
    Booleano,    // bool
    Enumeracao,  // any other enum: by ordinal
    Double,      // double
    Currency,    // Currency
    Data,        // QDate
    Hora,        // QTime
    DataHora,    // QDateTime
    Variante,    // QVariant
    Blob,        // TBlob
    ArrayTexto,  // QStringList
    ArrayInteiro,   // QList<qint32>
    ArrayInteiro64, // QList<qint64>
    ArrayDouble,    // QList<double>
    ArrayCurrency,  // QList<Currency>
    Objeto,      // a TvxEntidade member
    Lista,       // a TObjectList<...> member
};

template<class M>
inline constexpr bool EhNullableVx = false;
template<class T>
inline constexpr bool EhNullableVx<Nullable<T>> = true;

template<class>
inline constexpr bool SemRegraVx = false;

template<class M>
constexpr TipoVx TipoVxDe()
{
    if constexpr (EhNullableVx<M>)
        return TipoVxDe<typename M::Tipo>();
    else if constexpr (std::is_same_v<M, qint32>)
        return TipoVx::Inteiro;
    else if constexpr (std::is_same_v<M, qint64>)
        return TipoVx::Inteiro64;
    else if constexpr (std::is_same_v<M, QString>)
        return TipoVx::Texto;
    else if constexpr (std::is_same_v<M, bool>)
        return TipoVx::Booleano;
    else if constexpr (std::is_enum_v<M>)
        return TipoVx::Enumeracao;
    else if constexpr (std::is_same_v<M, double>)
        return TipoVx::Double;
    else if constexpr (std::is_same_v<M, vx::Currency>)
        return TipoVx::Currency;
    else if constexpr (std::is_same_v<M, QDate>)
        return TipoVx::Data;
    else if constexpr (std::is_same_v<M, QTime>)
        return TipoVx::Hora;
    else if constexpr (std::is_same_v<M, QDateTime>)
        return TipoVx::DataHora;
    else if constexpr (std::is_same_v<M, QVariant>)
        return TipoVx::Variante;
    else if constexpr (std::is_same_v<M, TBlob>)
        return TipoVx::Blob;
    else if constexpr (std::is_same_v<M, QStringList>)
        return TipoVx::ArrayTexto;
    else if constexpr (std::is_same_v<M, QList<qint32>>)
        return TipoVx::ArrayInteiro;
    else if constexpr (std::is_same_v<M, QList<qint64>>)
        return TipoVx::ArrayInteiro64;
    else if constexpr (std::is_same_v<M, QList<double>>)
        return TipoVx::ArrayDouble;
    else if constexpr (std::is_same_v<M, QList<vx::Currency>>)
        return TipoVx::ArrayCurrency;
    else if constexpr (std::is_base_of_v<TvxEntidade, M>)
        return TipoVx::Objeto;
    else if constexpr (std::is_base_of_v<ListaVx, M>)
        return TipoVx::Lista;
    else
        static_assert(SemRegraVx<M>, "tipo de propriedade sem regra de conversão no mapeamento");
}

// Reaches one member of an entity; made by ConstrutorMapa for its member pointer.
class AcessorVx
{
public:
    virtual ~AcessorVx() = default;
    virtual void *Endereco(TvxEntidade &e) const = 0;
    virtual qint64 Ordinal(const TvxEntidade &) const { return 0; }
    virtual void DefinirOrdinal(TvxEntidade &, qint64) const {}
    virtual TvxEntidade *Objeto(TvxEntidade &) const { return nullptr; }
    virtual ListaVx *Lista(TvxEntidade &) const { return nullptr; }
    // Copies the value between two entities of the class; objects and lists are not copied.
    virtual void Copiar(const TvxEntidade &de, TvxEntidade &para) const = 0;
};

template<class T, class C, class M>
class AcessorMembro final : public AcessorVx
{
public:
    explicit AcessorMembro(M C::*membro) : m_membro(membro) {}
    void *Endereco(TvxEntidade &e) const override { return &(static_cast<T &>(e).*m_membro); }
    qint64 Ordinal(const TvxEntidade &e) const override
    {
        if constexpr (std::is_enum_v<M>)
            return static_cast<qint64>(static_cast<const T &>(e).*m_membro);
        else
            return 0;
    }
    void DefinirOrdinal(TvxEntidade &e, qint64 v) const override
    {
        if constexpr (std::is_enum_v<M>)
            static_cast<T &>(e).*m_membro = static_cast<M>(v);
    }
    TvxEntidade *Objeto(TvxEntidade &e) const override
    {
        if constexpr (std::is_base_of_v<TvxEntidade, M>)
            return &(static_cast<T &>(e).*m_membro);
        else
            return nullptr;
    }
    ListaVx *Lista(TvxEntidade &e) const override
    {
        if constexpr (std::is_base_of_v<ListaVx, M>)
            return &(static_cast<T &>(e).*m_membro);
        else
            return nullptr;
    }
    void Copiar(const TvxEntidade &de, TvxEntidade &para) const override
    {
        if constexpr (!std::is_base_of_v<TvxEntidade, M> && !std::is_base_of_v<ListaVx, M>)
            static_cast<T &>(para).*m_membro = static_cast<const T &>(de).*m_membro;
    }

private:
    M C::*m_membro;
};

// One property of the table with the rules that derive its names and roles.
class PropriedadeVx
{
public:
    QString Nome() const { return m_nome; }
    TipoVx Tipo() const { return m_tipo; } // the inner kind for a Nullable
    const AcessorVx &Acessor() const { return *m_acessor; }

    // ---- Attributes and markers ----
    bool HasCampo() const { return m_campo.has_value(); }
    bool HasAliasCampo() const { return m_alias.has_value(); }
    bool HasFormatField() const { return m_formato.has_value(); }
    const Campo *GetCampo() const { return m_campo ? &*m_campo : nullptr; }
    const AliasCampo *GetAliasCampo() const { return m_alias ? &*m_alias : nullptr; }
    const FormatField *GetFormatField() const { return m_formato ? &*m_formato : nullptr; }
    bool Tem(Marcador m) const { return (m_marcadores & m) != 0; }
    bool IsPKPg() const { return Tem(PKPg); }
    bool IsPKMy() const { return Tem(PKMy); }
    bool IsFKPg() const { return Tem(FKPg); }
    bool IsFKMy() const { return Tem(FKMy); }
    bool IsIgnorePg() const { return Tem(IgnorePg); }
    bool IsIgnoreMy() const { return Tem(IgnoreMy); }
    bool IsCampoJoinPg() const { return Tem(CampoJoinPg); }
    bool IsCampoJoinMy() const { return Tem(CampoJoinMy); }
    bool IsAutoIncPG() const { return Tem(AutoIncPG); }
    bool IsAutoIncMy() const { return Tem(AutoIncMy); }
    bool IsVazioNull() const { return Tem(VazioNull); }
    bool IsDoubleZeroNull() const { return Tem(DoubleZeroNull); }
    bool IsBooleanFalseNull() const { return Tem(BooleanFalseNull); }
    bool IsFotoBytea() const { return Tem(FotoBytea); }
    bool IsPfxPg() const { return Tem(PfxPg); }
    bool IsPfxMy() const { return Tem(PfxMy); }
    bool IsSecreto() const { return Tem(Secreto); }

    // ---- Roles in a dialect (pg true: PostgreSQL) ----
    bool IsIgnore(bool pg) const { return Tem(pg ? IgnorePg : IgnoreMy); }
    bool IsFK(bool pg) const { return Tem(pg ? FKPg : FKMy); }
    bool IsCampoJoin(bool pg) const { return Tem(pg ? CampoJoinPg : CampoJoinMy); }
    bool IsAutoInc(bool pg) const { return Tem(pg ? AutoIncPG : AutoIncMy); }
    bool IsPfx(bool pg) const { return Tem(pg ? PfxPg : PfxMy); }
    bool IsChave(bool pg) const { return Tem(pg ? PKPg : PKMy) && !IsIgnore(pg) && !IsCampoJoin(pg); }
    bool UsaNoSelect(bool pg) const { return !IsIgnore(pg); }
    bool UsaNoUpdate(bool pg) const { return !Tem(pg ? PKPg : PKMy) && !IsIgnore(pg) && !IsCampoJoin(pg); }
    bool UsaNoInsert(bool IgnoreAutoInc, bool pg) const
    {
        return !IsIgnore(pg) && !IsCampoJoin(pg) && !(IgnoreAutoInc && IsAutoInc(pg));
    }
    int PrecisaoCampo() const { return m_campo && m_formato ? m_formato->Precision : 0; }
    int TamanhoMaximoCampo() const { return m_campo && m_formato ? m_formato->MaxSize : 0; }

    // ---- Derived names (lower case unless said otherwise) ----
    // The property name without Campo, else Campo's column of the dialect (empty stays empty).
    QString NomeCampoPg() const;
    QString NomeCampoMy() const;
    QString NomeCampo(bool pg) const { return pg ? NomeCampoPg() : NomeCampoMy(); }
    // Campo's table alias of the dialect; empty without Campo.
    QString AliasTabela(bool pg) const;
    // AliasCampo's alias, only with Campo too; else empty.
    QString AliasDoCampo() const;
    // [table alias "."] column [" as " alias]
    QString CampoSelect(bool pg) const;
    // column, prefixed by its table alias and "." only when AliasTable and there is one.
    QString NomeCampoTabela(bool pg, bool AliasTable) const;
    // The column name in result rows: the alias, else the dialect's column.
    QString NomeCampoDataSet(bool pg) const;
    // The JSON key, case kept where it comes from the property name or JsonName.
    QString NomeJson() const;
    // The member prefix as written: the key as a JSON string and ":".
    const QString &PrefixoJson() const { return m_prefixoJson; }
    // What FindProperty compares (ignoring case): the alias, else the PostgreSQL column,
    // else the property name.
    const QString &NomeBusca() const { return m_nomeBusca; }

    // ---- Type classification ----
    bool IsNullable() const { return m_nullable; }
    bool IsBlob() const { return m_tipo == TipoVx::Blob; }
    // Of nullable properties only, as the stored forms name them: a date-time counts as
    // date too.
    bool IsDate() const { return m_nullable && (m_tipo == TipoVx::Data || m_tipo == TipoVx::DataHora); }
    bool IsDateTime() const { return m_nullable && m_tipo == TipoVx::DataHora; }
    bool IsTime() const { return m_nullable && m_tipo == TipoVx::Hora; }
    bool EhData() const { return m_tipo == TipoVx::Data || m_tipo == TipoVx::Hora || m_tipo == TipoVx::DataHora; }

    // ---- Values (rtti.cpp) ----
    // Null for a nullable holding nothing, else the value (a nullable's inner value).
    QVariant GetNullableValueRaw(const TvxEntidade &e) const;
    // The nullable's ToVariant (Null when empty); the plain value for other properties.
    QVariant GetNullableValue(const TvxEntidade &e) const;
    // Null, an empty text, a zero number or an empty date. Booleans are never empty.
    bool IsNullOrEmpty(const TvxEntidade &e) const;
    bool IsNullableVazio(const TvxEntidade &e) const { return IsNullable() && IsNullOrEmpty(e); }

    // From a result column: nullables through SetNullableFromField, the rest through
    // SetPlainValueFromField with the dialect's certificate marker and FotoBytea.
    void SetValueFromField(bool pg, const QSqlField &field, TvxEntidade &e) const;
    void SetValueFromParPropCampo(const QSqlField &field, bool Pfx, bool FotoByteaFlag, bool Nullable,
                                  TvxEntidade &e) const;
    // The same from a result column's value (nulo: NULL in the column; campo: the column's
    // field, which holds the value only where it must go through it): plain texts, whole
    // numbers, Booleans and dates of their own column types are set straight from the value,
    // without a field's copy and conversion for each column of each row.
    void SetValueFromValor(const QVariant &valor, bool nulo, QSqlField &campo, bool Pfx, bool FotoByteaFlag,
                           bool Nullable, TvxEntidade &e) const;
    void SetPlainValueFromField(const QSqlField &field, bool Pfx, bool FotoByteaFlag, TvxEntidade &e) const;
    void SetNullableFromField(const QSqlField &field, TvxEntidade &e) const;
    // Null gives no value; dates come from text (a text that is no date still gives a value:
    // the empty date).
    void SetNullableFromVariant(TvxEntidade &e, const QVariant &v) const;
    // A spreadsheet cell's value; failures become "Erro no SetValue() da propriedade [...]".
    void SetValueFromVariant(const QVariant &v, TvxEntidade &e) const;

    // ---- Typed access ----
    // V must be the member's own type.
    template<class V>
    V &Ref(TvxEntidade &e) const
    {
        if (TipoVxDe<V>() != m_tipo || EhNullableVx<V> != m_nullable)
            Falhar(QStringLiteral("A propriedade %1 não é do tipo pedido").arg(m_nome));
        return *static_cast<V *>(m_acessor->Endereco(e));
    }
    template<class V>
    const V &Ref(const TvxEntidade &e) const
    {
        return Ref<V>(const_cast<TvxEntidade &>(e));
    }

    // Calls f with a reference to the member as its own type, for every kind but
    // Enumeracao, Objeto and Lista (f is not called for those).
    template<class F>
    void Visitar(TvxEntidade &e, F &&f) const;
    template<class F>
    void Visitar(const TvxEntidade &e, F &&f) const
    {
        Visitar(const_cast<TvxEntidade &>(e), [&](auto &v) { f(std::as_const(v)); });
    }

private:
    template<class T>
    friend class ConstrutorMapa;
    friend class MapaVx;

    void Aplicar(const Campo &c) { m_campo = c; }
    void Aplicar(const AliasCampo &a) { m_alias = a; }
    void Aplicar(const FormatField &f) { m_formato = f; }
    void Aplicar(Marcador m) { m_marcadores |= m; }
    void Aplicar(unsigned m) { m_marcadores |= m; } // markers joined with |
    void Concluir();

    QString m_nome;
    TipoVx m_tipo = TipoVx::Inteiro;
    bool m_nullable = false;
    std::optional<Campo> m_campo;
    std::optional<AliasCampo> m_alias;
    std::optional<FormatField> m_formato;
    unsigned m_marcadores = 0;
    std::shared_ptr<const AcessorVx> m_acessor;
    QString m_prefixoJson;
    QString m_nomeBusca;
};

// The class side of the table.
class MapaVx
{
public:
    // The name written as "ClassName" in JSON.
    QString NomeClasse() const { return m_nomeClasse; }
    // Unique per entity type: the first part of the fragment cache keys.
    QString NomeQualificado() const { return m_nomeQualificado; }

    bool HasTabela() const { return m_tabela.has_value(); }
    const Tabela *GetTabela() const { return m_tabela ? &*m_tabela : nullptr; }
    bool HasRelacionamentoPg() const { return m_joinPg.has_value(); }
    const RelacionamentoPg *GetRelacionamentoPg() const { return m_joinPg ? &*m_joinPg : nullptr; }
    bool HasRelacionamentoMy() const { return m_joinMy.has_value(); }
    const RelacionamentoMy *GetRelacionamentoMy() const { return m_joinMy ? &*m_joinMy : nullptr; }

    // Declaration order.
    const std::vector<PropriedadeVx> &Propriedades() const { return m_propriedades; }
    // The first property whose alias, else PostgreSQL column, else property name equals the
    // name ignoring case; nullptr when none.
    const PropriedadeVx *FindProperty(const QString &nome) const;
    // By the property's own name (case kept); nullptr when none.
    const PropriedadeVx *Propriedade(const QString &nomePropriedade) const;

    // A new entity of the class in its initial state.
    std::unique_ptr<TvxEntidade> Criar() const
    {
        if (!m_criar)
            Falhar(QStringLiteral("A entidade %1 não tem construtor sem argumentos").arg(m_nomeClasse));
        return m_criar();
    }
    // Copies every property but objects and lists; both must be of this class.
    void CopiarPropriedades(const TvxEntidade &origem, TvxEntidade &destino) const;

private:
    template<class T>
    friend class ConstrutorMapa;

    QString m_nomeClasse;
    QString m_nomeQualificado;
    std::optional<Tabela> m_tabela;
    std::optional<RelacionamentoPg> m_joinPg;
    std::optional<RelacionamentoMy> m_joinMy;
    std::vector<PropriedadeVx> m_propriedades;
    std::unique_ptr<TvxEntidade> (*m_criar)() = nullptr;
    // FindProperty's names case-folded -> position of the first property with it; filled when
    // the mapping is complete (empty: FindProperty scans).
    QHash<QString, int> m_porNomeBusca;

    void IndexarNomes();
};

template<class T>
class ConstrutorMapa
{
public:
    template<class... A>
    explicit ConstrutorMapa(const A &...atributos)
    {
        static_assert(std::is_base_of_v<TvxEntidade, T>, "uma entidade deriva de TvxEntidade");
        if constexpr (requires { T::NomeClasseVx; })
            m_mapa.m_nomeClasse = QString::fromLatin1(T::NomeClasseVx);
        else
            m_mapa.m_nomeClasse = QString::fromLatin1(typeid(T).name());
        m_mapa.m_nomeQualificado = QString::fromLatin1(typeid(T).name());
        if constexpr (std::is_default_constructible_v<T>)
            m_mapa.m_criar = [] { return std::unique_ptr<TvxEntidade>(new T()); };
        (Classe(atributos), ...);
    }

    ConstrutorMapa &NomeClasse(const QString &nome)
    {
        m_mapa.m_nomeClasse = nome;
        return *this;
    }
    // The name the fragment cache keys begin with ("DTO.Rep.TRep"); the compiler's type name
    // unless given.
    ConstrutorMapa &NomeQualificado(const QString &nome)
    {
        m_mapa.m_nomeQualificado = nome;
        return *this;
    }

    template<class M, class C, class... A>
    ConstrutorMapa &Propriedade(const char *nome, M C::*membro, const A &...atributos)
    {
        static_assert(std::is_base_of_v<C, T>, "o membro não pertence à entidade");
        PropriedadeVx p;
        p.m_nome = QString::fromLatin1(nome);
        p.m_tipo = TipoVxDe<M>();
        p.m_nullable = EhNullableVx<M>;
        p.m_acessor = std::make_shared<AcessorMembro<T, C, M>>(membro);
        (p.Aplicar(atributos), ...);
        p.Concluir();
        m_mapa.m_propriedades.push_back(std::move(p));
        return *this;
    }

    operator MapaVx() const
    {
        MapaVx m = m_mapa;
        m.IndexarNomes();
        return m;
    }

private:
    void Classe(const Tabela &t) { m_mapa.m_tabela = t; }
    void Classe(const RelacionamentoPg &r) { m_mapa.m_joinPg = r; }
    void Classe(const RelacionamentoMy &r) { m_mapa.m_joinMy = r; }

    MapaVx m_mapa;
};

template<class F>
void PropriedadeVx::Visitar(TvxEntidade &e, F &&f) const
{
    void *p = m_acessor->Endereco(e);
    auto chamar = [&](auto *tipo) {
        using V = std::remove_pointer_t<decltype(tipo)>;
        if (m_nullable) {
            if constexpr (EhTipoNullable<V>)
                f(*static_cast<Nullable<V> *>(p));
        } else {
            f(*static_cast<V *>(p));
        }
    };
    switch (m_tipo) {
    case TipoVx::Inteiro: chamar(static_cast<qint32 *>(nullptr)); break;
    case TipoVx::Inteiro64: chamar(static_cast<qint64 *>(nullptr)); break;
    case TipoVx::Texto: chamar(static_cast<QString *>(nullptr)); break;
    case TipoVx::Booleano: chamar(static_cast<bool *>(nullptr)); break;
    case TipoVx::Double: chamar(static_cast<double *>(nullptr)); break;
    case TipoVx::Currency: chamar(static_cast<vx::Currency *>(nullptr)); break;
    case TipoVx::Data: chamar(static_cast<QDate *>(nullptr)); break;
    case TipoVx::Hora: chamar(static_cast<QTime *>(nullptr)); break;
    case TipoVx::DataHora: chamar(static_cast<QDateTime *>(nullptr)); break;
    case TipoVx::Variante: f(*static_cast<QVariant *>(p)); break;
    case TipoVx::Blob: f(*static_cast<TBlob *>(p)); break;
    case TipoVx::ArrayTexto: f(*static_cast<QStringList *>(p)); break;
    case TipoVx::ArrayInteiro: f(*static_cast<QList<qint32> *>(p)); break;
    case TipoVx::ArrayInteiro64: f(*static_cast<QList<qint64> *>(p)); break;
    case TipoVx::ArrayDouble: f(*static_cast<QList<double> *>(p)); break;
    case TipoVx::ArrayCurrency: f(*static_cast<QList<vx::Currency> *>(p)); break;
    case TipoVx::Enumeracao:
    case TipoVx::Objeto:
    case TipoVx::Lista:
        break;
    }
}

} // namespace vx
