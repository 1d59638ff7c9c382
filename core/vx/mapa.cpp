/*
 * Derives the SQL and JSON names of mapped properties and looks properties up in an entity's
 * mapping. ConstrutorMapa calls Concluir once a property's attributes are applied, caching its
 * JSON prefix and search name. IndexarNomes runs when the builder converts to MapaVx and hashes
 * those search names, so FindProperty avoids a linear scan.
 */
#include "core/vx/mapa.h"

#include "core/vx/jsondata.h"

namespace vx {

QString PropriedadeVx::NomeCampoPg() const
{
    return (m_campo ? m_campo->NamePg : m_nome).toLower();
}

QString PropriedadeVx::NomeCampoMy() const
{
    return (m_campo ? m_campo->NameMy : m_nome).toLower();
}

QString PropriedadeVx::AliasTabela(bool pg) const
{
    if (!m_campo)
        return {};
    return (pg ? m_campo->AliasPg : m_campo->AliasMy).toLower();
}

QString PropriedadeVx::AliasDoCampo() const
{
    // An alias counts only when Campo is present too.
    return m_campo && m_alias ? m_alias->Alias.toLower() : QString();
}

QString PropriedadeVx::NomeCampoTabela(bool pg, bool AliasTable) const
{
    const QString coluna = NomeCampo(pg);
    const QString tabela = AliasTable ? AliasTabela(pg) : QString();
    // Table alias "rmp" and column "descricao" give "rmp.descricao"; without an alias, the column
    // alone.
    return tabela.isEmpty() ? coluna : tabela + QLatin1Char('.') + coluna;
}

QString PropriedadeVx::CampoSelect(bool pg) const
{
    QString r = NomeCampoTabela(pg, true);
    const QString alias = AliasDoCampo();
    if (!alias.isEmpty())
        r += QLatin1String(" as ") + alias;
    return r.toLower();
}

QString PropriedadeVx::NomeCampoDataSet(bool pg) const
{
    const QString alias = AliasDoCampo();
    return alias.isEmpty() ? NomeCampo(pg) : alias;
}

QString PropriedadeVx::NomeJson() const
{
    // Without Campo the property name keeps its case.
    if (!m_campo)
        return m_nome;
    const QString json = m_campo->JsonName.trimmed();
    if (!json.isEmpty())
        return json;
    const QString alias = AliasDoCampo();
    return alias.isEmpty() ? NomeCampoPg() : alias;
}

void PropriedadeVx::Concluir()
{
    // The key is escaped here once, so writing a member needs no escaping.
    m_prefixoJson = StringToJson(NomeJson()) + QLatin1Char(':');
    m_nomeBusca = AliasDoCampo();
    if (m_nomeBusca.isEmpty())
        m_nomeBusca = NomeCampoPg();
    // Reached only when there is no alias and Campo's PostgreSQL column is empty.
    if (m_nomeBusca.isEmpty())
        m_nomeBusca = m_nome;
}

void MapaVx::IndexarNomes()
{
    m_porNomeBusca.clear();
    for (int i = 0; i < static_cast<int>(m_propriedades.size()); ++i) {
        const QString chave = m_propriedades[static_cast<size_t>(i)].NomeBusca().toCaseFolded();
        // Only the first property of a folded name is kept, matching the scan's first match.
        if (!m_porNomeBusca.contains(chave))
            m_porNomeBusca.insert(chave, i);
    }
}

const PropriedadeVx *MapaVx::FindProperty(const QString &nome) const
{
    // the statement builders look names up for every condition and column: by hash, not by scan
    if (!m_porNomeBusca.isEmpty()) {
        const auto it = m_porNomeBusca.constFind(nome.toCaseFolded());
        return it == m_porNomeBusca.cend() ? nullptr : &m_propriedades[static_cast<size_t>(*it)];
    }
    for (const PropriedadeVx &p : m_propriedades)
        if (p.NomeBusca().compare(nome, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const PropriedadeVx *MapaVx::Propriedade(const QString &nomePropriedade) const
{
    for (const PropriedadeVx &p : m_propriedades)
        if (p.Nome() == nomePropriedade)
            return &p;
    return nullptr;
}

void MapaVx::CopiarPropriedades(const TvxEntidade &origem, TvxEntidade &destino) const
{
    // The accessor skips object and list members.
    for (const PropriedadeVx &p : m_propriedades)
        p.Acessor().Copiar(origem, destino);
}

} // namespace vx
