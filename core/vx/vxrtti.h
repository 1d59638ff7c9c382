#pragma once
#include "core/vx/campoagrupado.h"
#include "core/vx/campoorder.h"
#include "core/vx/campovalor.h"
#include "core/vx/mapa.h"

#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>

class QSqlQuery;

// What the generic DAO derives from an entity's mapping for one dialect (pg true:
// PostgreSQL): the fragments of its statements, its values as parameters, and the moves of
// values between result rows and entities. Lists are ", "-separated and end in one blank
// ("a, b "), as the statements are assembled from them; names are lower case. Values reach
// SQL only as parameters (":p_N"); the one text form of a value is the display text of
// GetValueFromName.
namespace vx {

class TvxExcelReader;

class RttiVx
{
public:
    RttiVx(const MapaVx &mapa, bool pg) : m_mapa(mapa), m_pg(pg) {}

    bool IsPg() const { return m_pg; }
    const MapaVx &Mapa() const { return m_mapa; }
    // The entity's class name.
    QString NomeDoTipo() const { return m_mapa.NomeClasse(); }
    // The property of column "empresa_id" that the dialect maps; nullptr when none.
    const PropriedadeVx *PropEmpresaID() const;
    bool TemEmpresaID() const { return PropEmpresaID() != nullptr; }

    // ---- Fragments ----
    // Every selected column (cached).
    QString FieldsSelect() const;
    // Aggregates: "min(c) as n", "max(...)", "sum(...)", or "c as n" for a grouping column.
    QString FieldsSelect(const QList<TCampoAgrupado> &aCampos) const;
    // The named columns, in the order of the names.
    QString FieldsSelect(const QStringList &aCampos) const;
    QString TableName(bool SetAlias) const;
    QString JoinTables() const;
    // "(c1 and c2)" or "(c1 or c2)"; "()" when no item names a mapped column.
    QString AddWhere(const QList<TCampoValor> &aCampos, TTipoAddWhere aTipo, TvxParams &AParams) const;
    // Conditions without table alias joined by " and ".
    QString WhereUpdate(const QList<TCampoValor> &aCampos, TvxParams &AParams) const;
    // key column = value of the entity, joined by " and ".
    QString WhereChave(const TvxEntidade &aEntity, bool AliasTable, TvxParams &AParams) const;
    // The ORDER BY list; empty when no item is usable. A Raw item with a quote, ";" or a
    // comment raises.
    QString FieldsOrder(const QList<TCampoOrder> &aCampos) const;
    QString GroupFields(const QList<TCampoAgrupado> &aCampos) const;
    QString FieldsInsert(bool IgnoreAutoInc) const;
    int QtdCamposInsert(bool IgnoreAutoInc) const;
    QString FieldsChave() const;
    QString FieldsUpsert(bool IgnoreAutoInc) const;
    // column = value of every updatable column (or of the named ones).
    QString FieldsUpdate(const TvxEntidade &aValue, TvxParams &AParams) const;
    QString FieldsUpdate(const TvxEntidade &aValue, const QStringList &aCampos, TvxParams &AParams) const;
    QString FieldsUpdate(const QList<TCampoValor> &aCampos, TvxParams &AParams) const;
    // "(v1, v2 )" of one entity; of a list, the groups ", "-separated.
    QString ValuesInsert(bool IgnoreAutoInc, const TvxEntidade &Item, TvxParams &AParams) const;
    QString ValuesInsert(bool IgnoreAutoInc, const QList<const TvxEntidade *> &Lista, TvxParams &AParams) const;
    QString OrderByPKs() const;
    // The column of the property of that name, without table alias; the name in lower case
    // when no property has it.
    QString GetNomeCampo(const QString &aCampo) const;

    // ---- Values ----
    // The property's value as a parameter: its placeholder, the parameter appended.
    QString MontarParametro(const PropriedadeVx &prop, const TvxEntidade &aEntity, TvxParams &AParams) const;
    // The display text: no quotes, dates "dd/MM/yyyy", "Sim"/"Não", decimal comma, "null" for
    // what would be NULL.
    QString FormatarValorExibicao(const PropriedadeVx &prop, const TvxEntidade &aEntity) const;
    QString GetValueFromName(const TvxEntidade &aEntity, const QString &aNome) const;

    // ---- Rows and entities ----
    // One new entity per row, appended after the list is emptied. A value that does not
    // convert raises; the entities already read stay.
    void DataSetToEntityList(QSqlQuery &aDataSet, ListaVx &aList) const;
    void DataSetToEntity(const QSqlRecord &aRecord, TvxEntidade &aEntity) const;
    // Writes the entity into the record's fields of its columns and marks each written field
    // generated (the others are left as they were); IgnorePKPg leaves the key fields alone.
    void EntityToDataSet(QSqlRecord &aRecord, const TvxEntidade &aEntity, bool IgnorePKPg) const;
    // Copies every value (not objects or lists); between classes, the properties of the same
    // name and kind.
    static void CopyObject(const TvxEntidade &Source, TvxEntidade &Dest);
    void SetEmpresaID(int EmpresaID, TvxEntidade &aEntity) const;
    void SetPKPg(TvxEntidade &aEntity, qint64 AId) const;
    bool PKPgParaGerar(const TvxEntidade &aEntity, QString &aTabela, QString &aColuna) const;
    void SetPKPgNaEntidade(const QSqlRecord &aRecord, TvxEntidade &aEntity) const;
    qint64 GetAutoIncMy(const TvxEntidade &aEntity) const;
    void SetAutoIncMY(qint64 idItem, TvxEntidade &aEntity) const;

    // ---- Spreadsheet rows ----
    // aMapFields: a column name of the entity (matched as FindProperty matches) -> the header
    // text of a sheet column. One new entity per data row, from the reader's first data row
    // to its end, after the list is emptied; a key that names no property or a header the
    // sheet lacks is skipped. A cell that does not convert (or holds a formula error) raises
    // "Erro no SetValue() da propriedade [...]" naming the cell; the entity being filled is
    // dropped and the ones before it stay.
    void ExcelToEntityList(TvxExcelReader &aReader, const QMap<QString, QString> &aMapFields, ListaVx &aList) const;
    // The current row of the reader into the entity.
    void ExcelToEntity(TvxExcelReader &aReader, const QMap<QString, QString> &aMapFields, TvxEntidade &aEntity) const;

private:
    const PropriedadeVx *ChavePgInteira() const;

    const MapaVx &m_mapa;
    bool m_pg;
};

template<class T>
class TvxRTTI : public RttiVx
{
public:
    explicit TvxRTTI(bool Pg) : RttiVx(T::Mapeamento(), Pg) {}
    static std::unique_ptr<TvxRTTI> New(bool Pg) { return std::make_unique<TvxRTTI>(Pg); }
};

} // namespace vx
