/*
 * Builds whole SQL statements for one mapped entity by joining the fragments that its RttiVx
 * returns for the chosen dialect. Methods that take TvxParams append every value to it as a
 * parameter, and the text receives only the placeholder. Where two fragments both append
 * parameters, the first is computed into a local before the expression is assembled. The operands
 * of a chained + have no fixed evaluation order, so this keeps the parameters in the order their
 * placeholders appear.
 */
#include "core/vx/vxsql.h"

#include "core/base/erros.h"

namespace vx {

// A blank join list gives an empty string; otherwise the list is padded with a blank on each side
// so it does not fuse with the table name or the clause that follows.
QString SqlVx::Joins() const
{
    const QString J = m_rtti.JoinTables();
    return J.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + J + QLatin1Char(' ');
}

QString SqlVx::Select() const
{
    return QLatin1String("SELECT ") + m_rtti.FieldsSelect() + QLatin1String(" FROM ") + m_rtti.TableName(true) + Joins();
}

QString SqlVx::Select(const QStringList &aCampos) const
{
    return QLatin1String("SELECT ") + m_rtti.FieldsSelect(aCampos) + QLatin1String(" FROM ") + m_rtti.TableName(true)
           + Joins();
}

QString SqlVx::SelectItem(const TvxEntidade &aValue, TvxParams &AParams) const
{
    // With no key condition the WHERE clause is left out, so the statement selects every row.
    const QString W = m_rtti.WhereChave(aValue, true, AParams);
    return Select() + (W.trimmed().isEmpty() ? QString() : QLatin1String(" WHERE ") + W);
}

QString SqlVx::SelectAgrupado(const QList<TCampoAgrupado> &aCampos) const
{
    // GROUP BY is added only when some grouping column yields a fragment.
    const QString G = m_rtti.GroupFields(aCampos);
    return QLatin1String("SELECT ") + m_rtti.FieldsSelect(aCampos) + QLatin1String(" FROM ") + m_rtti.TableName(true)
           + Joins() + (G.trimmed().isEmpty() ? QString() : QLatin1String(" GROUP BY ") + G);
}

// Ordering by the key columns keeps pages stable between calls. Pages start at 1. With Pagina 3
// and a page size of 300, PostgreSQL gets "LIMIT 300 OFFSET( 3 - 1) * 300" and the server computes
// 600. The other dialect gets "LIMIT 300 OFFSET 600", computed in qint64 so a large page number
// does not overflow int.
QString SqlVx::SelectPaginado(int Pagina) const
{
    QString s = QLatin1String(" SELECT ") + m_rtti.FieldsSelect() + QLatin1String(" FROM ") + m_rtti.TableName(true) + Joins()
                + QLatin1String(" ORDER BY ") + m_rtti.OrderByPKs();
    const QString tam = QString::number(TamanhoPagina);
    if (IsPg())
        s += QLatin1String("   LIMIT ") + tam + QLatin1String(" OFFSET( ") + QString::number(Pagina) + QLatin1String(" - 1) * ")
             + tam + QLatin1String("   ");
    else
        s += QLatin1String("   LIMIT ") + tam + QLatin1String(" OFFSET ")
             + QString::number(static_cast<qint64>(Pagina) * TamanhoPagina - TamanhoPagina) + QLatin1String("   ");
    return s;
}

QString SqlVx::Count() const
{
    return QLatin1String(" SELECT count(*) as qtd from ") + m_rtti.TableName(true);
}

QString SqlVx::MaxUpdate() const
{
    return QLatin1String(" SELECT max(updated_at) as max from ") + m_rtti.TableName(true);
}

QString SqlVx::UltimoUpdate() const
{
    return QLatin1String(" SELECT max(updated_at) as updated_at FROM ") + m_rtti.TableName(true);
}

// One entity goes through the list path, so single and batch inserts build the same text.
QString SqlVx::InsertItem(bool IgnoreAutoInc, const TvxEntidade &Item, TvxParams &AParams) const
{
    return InsertList(IgnoreAutoInc, QList<const TvxEntidade *>{&Item}, AParams);
}

QString SqlVx::InsertList(bool IgnoreAutoInc, const QList<const TvxEntidade *> &Lista, TvxParams &AParams) const
{
    QString s = QLatin1String("INSERT INTO ") + m_rtti.TableName(false) + QLatin1String(" (") + m_rtti.FieldsInsert(IgnoreAutoInc)
                + QLatin1String(") ") + QLatin1String(" VALUES ") + m_rtti.ValuesInsert(IgnoreAutoInc, Lista, AParams);
    // The upsert clause is appended only when FieldsUpsert returns a non-empty list.
    const QString U = m_rtti.FieldsUpsert(IgnoreAutoInc);
    if (!U.isEmpty())
        s += QLatin1String("  ON DUPLICATE KEY UPDATE  ") + U;
    return s;
}

QString SqlVx::MontaTable(const TvxEntidade &aValue, TvxParams &AParams) const
{
    // The table has no alias here, so the key condition is also built without one.
    return QLatin1String("SELECT ") + m_rtti.FieldsInsert(false) + QLatin1String(" from ") + m_rtti.TableName(false)
           + QLatin1String(" WHERE ") + m_rtti.WhereChave(aValue, false, AParams);
}

QString SqlVx::MontaVerificaExiste(const TvxEntidade &aValue, TvxParams &AParams) const
{
    return QLatin1String("SELECT ") + m_rtti.FieldsChave() + QLatin1String(" from ") + m_rtti.TableName(true)
           + QLatin1String(" WHERE ") + m_rtti.WhereChave(aValue, true, AParams);
}

QString SqlVx::Update(const TvxEntidade &aValue, TvxParams &AParams) const
{
    // The SET values are appended before the key values, matching their order in the text.
    const QString F = m_rtti.FieldsUpdate(aValue, AParams);
    return QLatin1String("UPDATE ") + m_rtti.TableName(false) + QLatin1String(" SET ") + F + QLatin1String(" WHERE ")
           + m_rtti.WhereChave(aValue, false, AParams);
}

QString SqlVx::Update(const TvxEntidade &aValue, const QStringList &aCampos, TvxParams &AParams) const
{
    const QString F = m_rtti.FieldsUpdate(aValue, aCampos, AParams);
    return QLatin1String("UPDATE ") + m_rtti.TableName(false) + QLatin1String(" SET ") + F + QLatin1String(" WHERE ")
           + m_rtti.WhereChave(aValue, false, AParams);
}

QString SqlVx::Update(const QList<TCampoValor> &aCampos, const QList<TCampoValor> &aChaves, TvxParams &AParams) const
{
    const QString F = m_rtti.FieldsUpdate(aCampos, AParams);
    return QLatin1String("UPDATE ") + m_rtti.TableName(false) + QLatin1String(" SET ") + F + QLatin1String(" WHERE ")
           + m_rtti.WhereUpdate(aChaves, AParams);
}

// The company filter applies only outside PostgreSQL and only for a positive id. An Empresa_Id of
// 0 adds nothing.
QString SqlVx::SufixoEmpresa(qint32 Empresa_Id, TvxParams &AParams) const
{
    if (IsPg() || Empresa_Id <= 0)
        return {};
    return QLatin1String(" and empresa_id = ")
           + AdicionarParametroVx(AParams, QMetaType::fromType<qint32>(), QVariant::fromValue<qint32>(Empresa_Id));
}

QString SqlVx::Delete(const QString &aField, qint32 aValue, qint32 Empresa_Id, TvxParams &AParams) const
{
    const PropriedadeVx *p = m_rtti.Mapa().FindProperty(aField);
    // The field must name a mapped, non-ignored property with a column in this dialect. The column
    // text then comes from the mapping, never from aField.
    if (!p || p->IsIgnore(IsPg()) || p->NomeCampo(IsPg()).isEmpty())
        Falhar(QStringLiteral("Exclusão recusada: a entidade %1 não tem o campo \"%2\".").arg(m_rtti.NomeDoTipo(), aField));
    QString s = QLatin1String("DELETE FROM ") + m_rtti.TableName(false) + QLatin1String(" WHERE ") + p->NomeCampoTabela(IsPg(), false)
                + QLatin1String(" = ")
                + AdicionarParametroVx(AParams, QMetaType::fromType<qint32>(), QVariant::fromValue<qint32>(aValue));
    // The suffix is added after s is built, so its parameter follows the value's parameter.
    return s + SufixoEmpresa(Empresa_Id, AParams);
}

QString SqlVx::Delete(const QList<TCampoValor> &aCampos, qint32 Empresa_Id, TvxParams &AParams) const
{
    const QString W = m_rtti.WhereUpdate(aCampos, AParams);
    return QLatin1String("DELETE FROM ") + m_rtti.TableName(false) + QLatin1String(" WHERE ") + W
           + SufixoEmpresa(Empresa_Id, AParams);
}

} // namespace vx
