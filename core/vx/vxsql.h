#pragma once
#include "core/vx/vxrtti.h"

#include <memory>

// Whole statements of an entity, assembled from the fragments of RttiVx for its dialect.
// Every value is a parameter appended to AParams; page numbers and the page size are
// written as digits.
namespace vx {

class SqlVx
{
public:
    SqlVx(const MapaVx &mapa, bool Pg) : m_rtti(mapa, Pg) {}
    const RttiVx &Rtti() const { return m_rtti; }
    bool IsPg() const { return m_rtti.IsPg(); }

    // Rows a synchronisation page holds.
    static constexpr int TamanhoPagina = 300;

    QString Select() const;
    QString Select(const QStringList &aCampos) const;
    QString SelectItem(const TvxEntidade &aValue, TvxParams &AParams) const;
    QString SelectAgrupado(const QList<TCampoAgrupado> &aCampos) const;
    QString SelectPaginado(int Pagina) const;
    QString Count() const;
    QString MaxUpdate() const;
    QString UltimoUpdate() const;
    QString InsertItem(bool IgnoreAutoInc, const TvxEntidade &Item, TvxParams &AParams) const;
    QString InsertList(bool IgnoreAutoInc, const QList<const TvxEntidade *> &Lista, TvxParams &AParams) const;
    QString MontaTable(const TvxEntidade &aValue, TvxParams &AParams) const;
    QString MontaVerificaExiste(const TvxEntidade &aValue, TvxParams &AParams) const;
    QString Update(const TvxEntidade &aValue, TvxParams &AParams) const;
    QString Update(const TvxEntidade &aValue, const QStringList &aCampos, TvxParams &AParams) const;
    QString Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves, TvxParams &AParams) const;
    // By one integer column; a name that no property has raises (it is never written into SQL).
    QString Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id, TvxParams &AParams) const;
    QString Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id, TvxParams &AParams) const;
    QString Order(const QList<TCampoOrder> &aCampos) const { return m_rtti.FieldsOrder(aCampos); }

private:
    QString Joins() const;
    QString SufixoEmpresa(qint32 Empresa_Id, TvxParams &AParams) const;

    RttiVx m_rtti;
};

template<class T>
class TvxSQL : public SqlVx
{
public:
    explicit TvxSQL(bool Pg) : SqlVx(T::Mapeamento(), Pg) {}
    static std::unique_ptr<TvxSQL> New(bool Pg) { return std::make_unique<TvxSQL>(Pg); }
};

} // namespace vx
