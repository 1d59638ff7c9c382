#pragma once
#include "core/vx/atualizacaoapp.h"
#include "core/vx/jsonbr.h"
#include "core/vx/pageresult.h"
#include "core/vx/rtti.h"
#include "core/vx/vxexcelreader.h"
#include "core/vx/vxquery.h"
#include "core/vx/vxsql.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <functional>
#include <memory>

// The generic data access of the entity framework: one DAO per entity type reads, counts,
// pages, writes, deletes, upserts and synchronises the rows of its table through a chained
// interface:
//
//   auto lista = TvxDAO<TRepBancoDeHoras>::New(DefaultConnection(), true)
//                    ->AddWhere("codrepfuncionario", cod, twIgual)
//                    .Order(CriarCampoOrder("data", tcoCrescente, true))
//                    .Find(0)
//                    .ItensCopia();
//
// Conditions, order and parameters accumulate until a find (or a write that says so) uses and
// clears them. Every value travels as a bound parameter.
namespace vx {

// Called after every Find with "DAO <type>: <n> reg | monta SQL <ms> ms, banco <ms> ms, monta
// DTO <ms> ms" when set; nothing sets it by default.
std::function<void(const QString &)> &LogTempoDAO();

// The untyped core of TvxDAO<T>: T reaches it only as its mapping and its row list.
class DaoVx
{
public:
    DaoVx(const MapaVx &mapa, std::unique_ptr<ListaVx> lista, const QSqlDatabase &aConnection, bool CriaConMy);
    ~DaoVx();

    bool IsPg() const { return !m_mysql; }
    QSqlDatabase Conn() const { return m_query->Conn(); }
    ListaVx &Lista() { return *m_lista; }
    const SqlVx &Sql() const { return m_sql; }
    const RttiVx &Rtti() const { return m_sql.Rtti(); }

    // ---- Reading ----
    void AddWhere(const QList<TCampoValor> &aCampos);
    void AddWhereOr(const QList<TCampoValor> &aCampos);
    void AddEmpresaID(qint32 aValue);
    void AddWhereUpdateAt(const QString &aValue);
    void Campos(const QStringList &aCampos);
    void CamposAgrupado(const QList<TCampoAgrupado> &aCampos);
    void Order(const QList<TCampoOrder> &aCampos);
    void Find(int Limit);
    void FindOffset(int Limit, int Offset);
    int Count();
    // Normalises Limit and Offset, counts, and fills the list with the page's rows unless the
    // total is 0; the total is returned.
    int FindPage(int &Limit, int &Offset);
    QSqlField FindField(const QString &aField);

    // ---- Writing ----
    void Insert(bool IgnoreAutoInc, const QList<TvxEntidade *> &Lista, qint32 Empresa_Id);
    void InsertOrUpdate(TvxEntidade &aValue, qint32 Empresa_Id);
    void InsertSemPkERetorno(const TvxEntidade &Item);
    void Update(const TvxEntidade &aValue);
    void Update(const QStringList &aCampos, const TvxEntidade &aValue);
    void Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves);
    void Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id);
    void Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id);
    // Reads page att.Pagina into novaLista and calls entregar to hand it to att.
    void FindUpdate(TAtualizacaoBase &att, ListaVx &novaLista, const std::function<void()> &entregar);
    QString UltimoUpdateData(qint32 Empresa_Id);
    QString UltimoUpdateCl(const QString &CnpjEmitente);
    void ExecuteQuery(const QString &aQuery);

    // The statement a find would run now (for tests and logs).
    QString MontarWhereOrder() const;
    const TvxParams &Params() const { return m_params; }

    // Statements with more parameters than this run on a query of their own.
    static constexpr int MaxParametrosPool = 200;
    // Values one insert statement takes at most; larger lists are split in one transaction.
    static constexpr int MaxValoresInsert = 59999;

private:
    void GarantirSelect();
    void AdicionarWhere(const QString &texto);
    void Limpar();
    void ExecutarComParametros(const QString &sql, const TvxParams &params);
    void InsertOrUpdatePg(TvxEntidade &aValue);
    void InsertOrUpdateMy(TvxEntidade &aValue, qint32 EmpresaID);
    void GerarPKPg(TvxEntidade &aValue);
    void GravarRegistro(const QSqlRecord &registro, const QSqlRecord *original);
    void ContarAtualizacao(TAtualizacaoBase &att);
    void MaiorAtualizacao(TAtualizacaoBase &att);
    void CondicoesAtualizacao(const TAtualizacaoBase &att, bool comData);
    QString UltimoUpdateCom(const std::function<void()> &condicao);

    std::unique_ptr<TvxQuery> m_query;
    bool m_mysql;
    SqlVx m_sql;
    std::unique_ptr<ListaVx> m_lista;
    QString m_where;
    QString m_order;
    TvxParams m_params;
};

// The chained interface; every chaining operation returns the same DAO.
template<class T>
class ivxDAO
{
public:
    virtual ~ivxDAO() = default;

    virtual bool IsPg() const = 0;
    virtual QSqlDatabase Conn() const = 0;
    // A copy of the first row's entity (a new empty one when there is none); the caller's.
    virtual std::unique_ptr<T> First() = 0;
    virtual QString FirstGzip() = 0;
    virtual QString FirstJson() = 0;
    // The rows of the last find, owned by the DAO.
    virtual TObjectList<T> &Itens() = 0;
    // Copies of them, owned by the caller.
    virtual std::unique_ptr<TObjectList<T>> ItensCopia() = 0;
    virtual QString ItensGzip() = 0;
    virtual QString ItensJson() = 0;
    virtual ivxDAO &AddEmpresaID(qint32 aValue) = 0;
    virtual ivxDAO &AddWhere(const TCampoValor &aCampos) = 0;
    virtual ivxDAO &AddWhere(const QList<TCampoValor> &aCampos) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, const QString &aValue, TCVWhere aTipoWhere) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, qint32 aValue, TCVWhere aTipoWhere) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, double aValue, TCVWhere aTipoWhere) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, const QDate &aValue, TCVWhere aTipoWhere) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, const QDateTime &aValue, TCVWhere aTipoWhere) = 0;
    virtual ivxDAO &AddWhere(const QString &aCampo, bool aValue, TCVWhere aTipoWhere) = 0;
    // A text literal is a text, not a Boolean.
    ivxDAO &AddWhere(const QString &aCampo, const char *aValue, TCVWhere aTipoWhere)
    {
        return AddWhere(aCampo, QString::fromUtf8(aValue), aTipoWhere);
    }
    virtual ivxDAO &AddWhereIn(const QString &aCampo, const QStringList &aValues) = 0;
    virtual ivxDAO &AddWhereIn(const QString &aCampo, const QList<qint32> &aValues) = 0;
    virtual ivxDAO &AddWhereNotIn(const QString &aCampo, const QStringList &aValues) = 0;
    virtual ivxDAO &AddWhereNotIn(const QString &aCampo, const QList<qint32> &aValues) = 0;
    virtual ivxDAO &AddWhereOr(const QList<TCampoValor> &aCampos) = 0;
    virtual ivxDAO &AddWhereIsNull(const QString &aCampo) = 0;
    virtual ivxDAO &AddWhereIsNotNull(const QString &aCampo) = 0;
    virtual ivxDAO &Find(int Limit) = 0;
    virtual ivxDAO &FindOffset(int Limit, int Offset) = 0;
    virtual std::unique_ptr<TPageResult<T>> FindPage(int Limit, int Offset) = 0;
    virtual int Count() = 0;
    // Upsert of one entity, which is then refreshed from its row (key, generated and joined
    // columns).
    virtual void InsertOrUpdate(T &aValue, qint32 Empresa_Id) = 0;
    virtual ivxDAO &AddWhereUpdateAt(const QString &aValue) = 0;
    virtual QString UltimoUpdate(qint32 Empresa_Id) = 0;
    virtual QString UltimoUpdateData(qint32 Empresa_Id) = 0;
    virtual QString UltimoUpdateCl(const QString &CnpjEmitente) = 0;
    virtual ivxDAO &Insert(bool IgnoreAutoInc, TObjectList<T> &Lista, qint32 Empresa_Id) = 0;
    virtual ivxDAO &InsertSemPkERetorno(const T &Item) = 0;
    virtual ivxDAO &Campos(const QStringList &aCampos) = 0;
    virtual ivxDAO &CamposAgrupado(const QList<TCampoAgrupado> &aCampos) = 0;
    virtual ivxDAO &Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id) = 0;
    virtual ivxDAO &Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id) = 0;
    virtual ivxDAO &FindUpdate(TAtualizacaoApp<T> &att) = 0;
    virtual ivxDAO &Update(const T &aValue) = 0;
    virtual ivxDAO &Update(const QStringList &aCampos, const T &aValue) = 0;
    virtual ivxDAO &Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves) = 0;
    virtual ivxDAO &Order(const QList<TCampoOrder> &aCampos) = 0;
    virtual ivxDAO &Order(const TCampoOrder &aCampos) = 0;
    virtual ivxDAO &Order(const QString &aCampo) = 0;
    virtual QSqlField FindField(const QString &aField) = 0;
    virtual void ExecuteQuery(const QString &aQuery) = 0;
    // One new entity per data row of the workbook's first worksheet (row 1 is the header).
    // aMapFields maps a column name of T (as a condition names it) to a header text (trimmed,
    // case ignored). Reads only. A workbook that cannot be read or a cell that does not
    // convert raises, and no list is returned.
    virtual std::unique_ptr<TObjectList<T>> LoadFromExcel(const QString &aFileName,
                                                          const QMap<QString, QString> &aMapFields) = 0;
};

template<class T>
class TvxDAO final : public ivxDAO<T>
{
public:
    using I = ivxDAO<T>;

    TvxDAO(const QSqlDatabase &aConnection, bool CriaConMy)
        : m_dao(T::Mapeamento(), std::make_unique<TObjectList<T>>(), aConnection, CriaConMy)
    {
    }
    static std::shared_ptr<ivxDAO<T>> New(const QSqlDatabase &aConnection, bool CriaConMy)
    {
        return std::make_shared<TvxDAO>(aConnection, CriaConMy);
    }

    bool IsPg() const override { return m_dao.IsPg(); }
    QSqlDatabase Conn() const override { return m_dao.Conn(); }
    const DaoVx &Nucleo() const { return m_dao; }

    std::unique_ptr<T> First() override
    {
        auto r = std::make_unique<T>();
        if (Itens().Count() > 0)
            RttiVx::CopyObject(*Itens().At(0), *r);
        return r;
    }
    QString FirstJson() override { return First()->ToJSON(); }
    QString FirstGzip() override { return CompactarTexto(FirstJson()); }
    TObjectList<T> &Itens() override { return static_cast<TObjectList<T> &>(m_dao.Lista()); }
    std::unique_ptr<TObjectList<T>> ItensCopia() override
    {
        auto r = std::make_unique<TObjectList<T>>();
        for (const auto &e : Itens())
            RttiVx::CopyObject(*e, *r->NovoItem());
        return r;
    }
    QString ItensJson() override { return TJsonBr::ObjectListToJsonString(Itens()); }
    QString ItensGzip() override { return CompactarTexto(ItensJson()); }

    I &AddEmpresaID(qint32 aValue) override { m_dao.AddEmpresaID(aValue); return *this; }
    I &AddWhere(const TCampoValor &aCampos) override { m_dao.AddWhere({aCampos}); return *this; }
    I &AddWhere(const QList<TCampoValor> &aCampos) override { m_dao.AddWhere(aCampos); return *this; }
    I &AddWhere(const QString &aCampo, const QString &aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorString(aCampo, aValue, w));
    }
    I &AddWhere(const QString &aCampo, qint32 aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorInteger(aCampo, aValue, w));
    }
    I &AddWhere(const QString &aCampo, double aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorFloat(aCampo, aValue, w));
    }
    I &AddWhere(const QString &aCampo, const QDate &aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorDate(aCampo, aValue, w));
    }
    I &AddWhere(const QString &aCampo, const QDateTime &aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorDateTime(aCampo, aValue, w));
    }
    I &AddWhere(const QString &aCampo, bool aValue, TCVWhere w) override
    {
        return AddWhere(CriarCampoValorBoolean(aCampo, aValue, w));
    }
    using I::AddWhere;
    I &AddWhereIn(const QString &aCampo, const QStringList &v) override
    {
        return AddWhere(CriarCampoValorArrayString(aCampo, v, twIn));
    }
    I &AddWhereIn(const QString &aCampo, const QList<qint32> &v) override
    {
        return AddWhere(CriarCampoValorArrayInteger(aCampo, v, twIn));
    }
    I &AddWhereNotIn(const QString &aCampo, const QStringList &v) override
    {
        return AddWhere(CriarCampoValorArrayString(aCampo, v, twNotIn));
    }
    I &AddWhereNotIn(const QString &aCampo, const QList<qint32> &v) override
    {
        return AddWhere(CriarCampoValorArrayInteger(aCampo, v, twNotIn));
    }
    I &AddWhereOr(const QList<TCampoValor> &aCampos) override { m_dao.AddWhereOr(aCampos); return *this; }
    I &AddWhereIsNull(const QString &aCampo) override { return AddWhere(CriarCampoValorIsNull(aCampo)); }
    I &AddWhereIsNotNull(const QString &aCampo) override { return AddWhere(CriarCampoValorIsNotNull(aCampo)); }
    I &Find(int Limit) override { m_dao.Find(Limit); return *this; }
    I &FindOffset(int Limit, int Offset) override { m_dao.FindOffset(Limit, Offset); return *this; }
    std::unique_ptr<TPageResult<T>> FindPage(int Limit, int Offset) override
    {
        const int total = m_dao.FindPage(Limit, Offset);
        auto pagina = std::make_unique<TPageResult<T>>();
        pagina->Limit = Limit;
        pagina->Offset = Offset;
        pagina->TotalItems = total;
        if (total > 0) {
            pagina->SetItems(std::move(*ItensCopia()));
            pagina->HasNextPage = Offset + pagina->Items.Count() < total;
        }
        return pagina;
    }
    int Count() override { return m_dao.Count(); }
    void InsertOrUpdate(T &aValue, qint32 Empresa_Id) override { m_dao.InsertOrUpdate(aValue, Empresa_Id); }
    I &AddWhereUpdateAt(const QString &aValue) override { m_dao.AddWhereUpdateAt(aValue); return *this; }
    QString UltimoUpdate(qint32 Empresa_Id) override { return CompactarTexto(m_dao.UltimoUpdateData(Empresa_Id)); }
    QString UltimoUpdateData(qint32 Empresa_Id) override { return m_dao.UltimoUpdateData(Empresa_Id); }
    QString UltimoUpdateCl(const QString &Cnpj) override { return CompactarTexto(m_dao.UltimoUpdateCl(Cnpj)); }
    I &Insert(bool IgnoreAutoInc, TObjectList<T> &Lista, qint32 Empresa_Id) override
    {
        QList<TvxEntidade *> itens;
        itens.reserve(Lista.Count());
        for (const auto &e : Lista)
            itens << e.get();
        m_dao.Insert(IgnoreAutoInc, itens, Empresa_Id);
        return *this;
    }
    I &InsertSemPkERetorno(const T &Item) override { m_dao.InsertSemPkERetorno(Item); return *this; }
    I &Campos(const QStringList &aCampos) override { m_dao.Campos(aCampos); return *this; }
    I &CamposAgrupado(const QList<TCampoAgrupado> &aCampos) override { m_dao.CamposAgrupado(aCampos); return *this; }
    I &Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id) override
    {
        m_dao.Delete(aField, aValue, Empresa_Id);
        return *this;
    }
    I &Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id) override
    {
        m_dao.Delete(aCampos, Empresa_Id);
        return *this;
    }
    I &FindUpdate(TAtualizacaoApp<T> &att) override
    {
        TObjectList<T> nova;
        m_dao.FindUpdate(att, nova, [&] { att.Dados = std::move(nova); });
        return *this;
    }
    I &Update(const T &aValue) override { m_dao.Update(aValue); return *this; }
    I &Update(const QStringList &aCampos, const T &aValue) override { m_dao.Update(aCampos, aValue); return *this; }
    I &Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves) override
    {
        m_dao.Update(aCampos, aChaves);
        return *this;
    }
    I &Order(const QList<TCampoOrder> &aCampos) override { m_dao.Order(aCampos); return *this; }
    I &Order(const TCampoOrder &aCampos) override { m_dao.Order({aCampos}); return *this; }
    I &Order(const QString &aCampo) override { return Order(CriarCampoOrder(aCampo, tcoCrescente, true)); }
    QSqlField FindField(const QString &aField) override { return m_dao.FindField(aField); }
    void ExecuteQuery(const QString &aQuery) override { m_dao.ExecuteQuery(aQuery); }
    std::unique_ptr<TObjectList<T>> LoadFromExcel(const QString &aFileName,
                                                  const QMap<QString, QString> &aMapFields) override
    {
        auto lista = std::make_unique<TObjectList<T>>();
        TvxExcelReader leitor(aFileName);
        m_dao.Rtti().ExcelToEntityList(leitor, aMapFields, *lista);
        return lista;
    }

private:
    DaoVx m_dao;
};

} // namespace vx
