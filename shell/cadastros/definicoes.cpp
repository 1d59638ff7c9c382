/*
 * Defines six simple registers as TDefinicaoCadastro values, each built once by a lambda that
 * initializes a function-local static. excluido writes the SQL for a history column, showing
 * "Excluído" when t's key column is null. campo fills a field's column, title, type and size.
 * descricaoSimples derives the whole code-plus-descricao shape shared by Cargo and Departamento
 * from a few names, leaving only the lookup to its callers. DefinicoesCadastrosSimples lists the
 * six statics' addresses in a fixed order.
 */
#include "shell/cadastros/definicoes.h"

namespace {
// The two-argument arg fills %1 with chave and %2 with valor; the int arg then fills %3. Example:
// excluido("t.descricao", "codrepcargo", 60) gives "case when t.codrepcargo is null then
// cast('Excluído' as varchar(60)) else cast(t.descricao as varchar(60)) end". The expression names
// alias t, so the enclosing query must provide it.
QString excluido(const QString &valor, const QString &chave, int largura)
{
    return QStringLiteral("case when t.%1 is null then cast('Excluído' as varchar(%3)) else cast(%2 as varchar(%3)) end")
        .arg(chave, valor)
        .arg(largura);
}

// Only column, title, type and size are set; every other member keeps its default, so callers set
// the flags on the returned copy.
TCampoCadastro campo(const QString &coluna, const QString &titulo, TCampoCadastro::Tipo tipo, int tamanho)
{
    TCampoCadastro c;
    c.Coluna = coluna;
    c.Titulo = titulo;
    c.TipoCampo = tipo;
    c.Tamanho = tamanho;
    return c;
}
} // namespace

// A blank first item, then 28 two-letter codes in alphabetical order with "EX" among them.
const QStringList &UnidadesFederativas()
{
    static const QStringList uf{QString(), "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX", "GO",
                                "MA",      "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                "RO",      "RR", "RS", "SC", "SE", "SP", "TO"};
    return uf;
}

const TDefinicaoCadastro &DefinicaoCidade()
{
    // The lambda runs only on the first call; every later call returns the same object, so the
    // addresses handed out stay valid for the whole run.
    static const TDefinicaoCadastro d = [] {
        TDefinicaoCadastro d;
        d.Modulo = QStringLiteral("Cidade");
        d.Tabela = QStringLiteral("cidade");
        d.CampoCodigo = QStringLiteral("codcidade");
        d.Alias = QStringLiteral("cid");
        const QString colunas = QStringLiteral(
            "select cid.codcidade, cid.nomecidade, cid.uf, cid.codigomunicipio, cid.exterior, cid.regiao from cidade cid");
        d.SqlLista = colunas;
        d.SqlTab = colunas + QStringLiteral(" where cid.codcidade = :codcidade");
        d.SqlPesquisa = colunas;
        d.SqlLookup = QStringLiteral("select cid.codcidade, cast(cid.nomecidade || ' - ' || cid.uf as varchar(43)) as "
                                     "nomecidade from cidade cid order by cid.nomecidade,cid.uf");
        d.ColunaLookup = QStringLiteral("nomecidade");
        d.ColunasLista = {{"codcidade", "Código"},         {"nomecidade", "Cidade"},     {"uf", "UF"},
                          {"codigomunicipio", "Código IBGE"}, {"exterior", "Exterior"}, {"regiao", "Região"}};
        d.ColunaHistorico = QStringLiteral("codcidade");
        // The history shows the code itself as text of at most 8 characters, or "Excluído" once
        // t.codcidade is null.
        d.ExpressaoHistorico = excluido(QStringLiteral("t.codcidade"), QStringLiteral("codcidade"), 8);
        d.CaptionLista = QStringLiteral("Lista Cidade");
        d.CaptionCadastro = QStringLiteral("Cadastro Cidade");
        d.CaptionPesquisa = QStringLiteral("Pesquisa Cidade");
        d.CaptionHistorico = QStringLiteral("Histórico Cidade");
        // The code is editable here: a new city gets the next sequence value, which may be typed over.
        TCampoCadastro cod = campo("codcidade", "Código", TCampoCadastro::Inteiro, 0);
        // The chained assignment sets all four flags to true.
        cod.Obrigatorio = cod.SomenteNumeros = cod.VerificaDuplicado = cod.TituloNegrito = true;
        // Text fields carry a size (41 for the name, 2 for UF, 50 for the region); the integer and
        // boolean fields pass 0.
        TCampoCadastro nome = campo("nomecidade", "Cidade", TCampoCadastro::Texto, 41);
        nome.Obrigatorio = nome.VerificaDuplicado = nome.TituloNegrito = true;
        TCampoCadastro uf = campo("uf", "UF", TCampoCadastro::Combo, 2);
        uf.Obrigatorio = uf.TituloNegrito = true;
        uf.Itens = UnidadesFederativas();
        TCampoCadastro ibge = campo("codigomunicipio", "Código IBGE", TCampoCadastro::Inteiro, 0);
        ibge.Obrigatorio = ibge.SomenteNumeros = ibge.VerificaDuplicado = ibge.TituloNegrito = true;
        TCampoCadastro ext = campo("exterior", "Exterior", TCampoCadastro::Booleano, 0);
        TCampoCadastro regiao = campo("regiao", "Região", TCampoCadastro::Combo, 50);
        regiao.Itens = {QString(), "Norte", "Nordeste", "Centro-Oeste", "Sul", "Sudeste"};
        // The order of Campos is the order of the fields. The exterior field sets no flags, so it
        // is neither required nor checked for duplicates.
        d.Campos = {cod, nome, uf, ibge, ext, regiao};
        return d;
    }();
    return d;
}

const TDefinicaoCadastro &DefinicaoRegimeTributario()
{
    static const TDefinicaoCadastro d = [] {
        TDefinicaoCadastro d;
        d.Modulo = QStringLiteral("Regime_Tributário");
        d.Tabela = QStringLiteral("regimetributario");
        d.CampoCodigo = QStringLiteral("codregime");
        d.Alias = QStringLiteral("r");
        const QString colunas = QStringLiteral("select r.codregime, r.nomeregime, r.aliquota from regimetributario r");
        d.SqlLista = colunas;
        d.SqlTab = colunas + QStringLiteral(" where r.codregime = :codregime");
        d.SqlPesquisa = colunas;
        d.SqlLookup = QStringLiteral("select r.codregime, r.nomeregime from regimetributario r order by r.nomeregime");
        d.ColunaLookup = QStringLiteral("nomeregime");
        d.ColunasLista = {{"codregime", "Código"}, {"nomeregime", "Regime Tributário"}, {"aliquota", "Alíquota"}};
        d.ColunaHistorico = QStringLiteral("codregime");
        // As for Cidade, the history column is the code itself as text of at most 8 characters.
        d.ExpressaoHistorico = excluido(QStringLiteral("t.codregime"), QStringLiteral("codregime"), 8);
        d.CaptionCadastro = QStringLiteral("Cadastro Regime_Tributário");
        d.CaptionPesquisa = QStringLiteral("Pesquisa Regime_Tributário");
        TCampoCadastro cod = campo("codregime", "Código", TCampoCadastro::Inteiro, 0);
        cod.Obrigatorio = cod.SomenteNumeros = cod.VerificaDuplicado = cod.TituloNegrito = true;
        TCampoCadastro nome = campo("nomeregime", "Regime Tributário", TCampoCadastro::Texto, 41);
        nome.Obrigatorio = nome.VerificaDuplicado = nome.TituloNegrito = true;
        TCampoCadastro aliq = campo("aliquota", "Alíquota", TCampoCadastro::Real, 0);
        aliq.SomenteNumeros = true;
        d.Campos = {cod, nome, aliq};
        // With no list, history or deletion, CaptionLista and CaptionHistorico are left unset.
        // Only the code and the name are required, and alíquota is a real number limited to
        // digits.
        d.TemLista = d.TemHistorico = d.TemExclusao = false;
        return d;
    }();
    return d;
}

namespace {
// Example: alias "rc", code "codrepcargo", table "repcargo" give "select rc.codrepcargo,
// rc.descricao from repcargo rc". The list, the search and the record query share these columns,
// and the history shows descricao keyed on the code with width 60. SqlLookup is left empty for the
// caller to set.
TDefinicaoCadastro descricaoSimples(const QString &modulo, const QString &tabela, const QString &codigo,
                                    const QString &alias, const QString &nome, bool codigoDuplicado)
{
    TDefinicaoCadastro d;
    d.Modulo = modulo;
    d.Tabela = tabela;
    d.CampoCodigo = codigo;
    d.Alias = alias;
    const QString colunas = QStringLiteral("select %1.%2, %1.descricao from %3 %1").arg(alias, codigo, tabela);
    d.SqlLista = colunas;
    // %2 appears twice, so the column and the parameter share the code's name, e.g. " where
    // rc.codrepcargo = :codrepcargo".
    d.SqlTab = colunas + QStringLiteral(" where %1.%2 = :%2").arg(alias, codigo);
    d.SqlPesquisa = colunas;
    d.ColunaLookup = QStringLiteral("descricao");
    d.ColunasLista = {{codigo, QStringLiteral("Código")}, {QStringLiteral("descricao"), nome}};
    d.ColunaHistorico = QStringLiteral("descricao");
    d.ExpressaoHistorico = excluido(QStringLiteral("t.descricao"), codigo, 60);
    d.CaptionLista = QStringLiteral("Lista ") + nome;
    d.CaptionCadastro = QStringLiteral("Cadastro ") + nome;
    d.CaptionPesquisa = QStringLiteral("Pesquisa ") + nome;
    d.CaptionHistorico = QStringLiteral("Histórico ") + nome;
    TCampoCadastro cod = campo(codigo, QStringLiteral("Código"), TCampoCadastro::Inteiro, 0);
    cod.Obrigatorio = cod.SomenteNumeros = true;
    cod.VerificaDuplicado = codigoDuplicado;
    // The code is required and digit-only but disabled, so the user never types it;
    // codigoDuplicado decides alone whether it is checked for duplicates.
    cod.Habilitado = false;
    TCampoCadastro desc = campo(QStringLiteral("descricao"), nome, TCampoCadastro::Texto, 60);
    desc.Obrigatorio = desc.VerificaDuplicado = true;
    d.Campos = {cod, desc};
    return d;
}
} // namespace

const TDefinicaoCadastro &DefinicaoCargo()
{
    static const TDefinicaoCadastro d = [] {
        // Passing true makes Cargo's code checked for duplicates. The lookup is set afterwards
        // because descricaoSimples leaves it empty.
        TDefinicaoCadastro d = descricaoSimples(QStringLiteral("Cargo"), QStringLiteral("repcargo"),
                                                QStringLiteral("codrepcargo"), QStringLiteral("rc"),
                                                QStringLiteral("Cargo"), true);
        // The empty choice reads repcargo, so it exists only while the table has a row.
        d.SqlLookup = QStringLiteral("select rc.codrepcargo, rc.descricao from repcargo rc union select 0 as "
                                     "codrepcargo, '' as descricao From repcargo order by descricao");
        return d;
    }();
    return d;
}

const TDefinicaoCadastro &DefinicaoDepartamento()
{
    static const TDefinicaoCadastro d = [] {
        // Passing false leaves Departamento's code unchecked for duplicates, so only descricao is.
        TDefinicaoCadastro d = descricaoSimples(QStringLiteral("Departamento"), QStringLiteral("repdepartamento"),
                                                QStringLiteral("codrepdepartamento"), QStringLiteral("rd"),
                                                QStringLiteral("Departamento"), false);
        // Each lookup row carries a constant false column named marcador. There is no empty
        // choice, and rows are ordered by descricao.
        d.SqlLookup = QStringLiteral("select rd.codrepdepartamento, rd.descricao, cast( false as boolean ) as marcador "
                                     "from repdepartamento rd order by descricao");
        return d;
    }();
    return d;
}

const TDefinicaoCadastro &DefinicaoFeriado()
{
    static const TDefinicaoCadastro d = [] {
        TDefinicaoCadastro d;
        d.Modulo = QStringLiteral("REP_Feriado");
        d.Tabela = QStringLiteral("repferiado");
        d.CampoCodigo = QStringLiteral("codrepferiado");
        d.Alias = QStringLiteral("rf");
        // The list turns data into ten-character day/month/year text; the record query below reads
        // data in its own type.
        d.SqlLista = QStringLiteral("select rf.codrepferiado, rf.descricao, cast(to_char(rf.data, 'DD/MM/YYYY') as "
                                    "varchar(10)) as data, rf.dia, rf.mes, rf.ano from repferiado rf");
        d.SqlTab = QStringLiteral("select rf.codrepferiado, rf.descricao, rf.data, rf.dia, rf.mes, rf.ano from "
                                  "repferiado rf where rf.codrepferiado = :codrepferiado");
        d.SqlPesquisa = QStringLiteral("select rf.codrepferiado, rf.descricao, cast(to_char(rf.data, 'DD/MM/YYYY') as "
                                       "varchar(10)) as data from repferiado rf");
        d.SqlLookup = QStringLiteral("select rf.codrepferiado, rf.descricao from repferiado rf");
        d.ColunaLookup = QStringLiteral("descricao");
        d.ColunasLista = {{"codrepferiado", "Código"}, {"descricao", "Descrição"}, {"data", "Data"},
                          {"dia", "Dia"},              {"mes", "Mês"},            {"ano", "Ano"}};
        d.ColunaHistorico = QStringLiteral("descricao");
        // The history shows descricao up to 60 characters, keyed on codrepferiado.
        d.ExpressaoHistorico = excluido(QStringLiteral("t.descricao"), QStringLiteral("codrepferiado"), 60);
        d.CaptionLista = QStringLiteral("Lista Feriado");
        d.CaptionCadastro = QStringLiteral("Cadastro Feriado");
        d.CaptionPesquisa = QStringLiteral("Pesquisa Feriado");
        d.CaptionHistorico = QStringLiteral("Histórico Feriado");
        TCampoCadastro cod = campo("codrepferiado", "Código", TCampoCadastro::Inteiro, 0);
        cod.Obrigatorio = cod.SomenteNumeros = cod.VerificaDuplicado = cod.TituloNegrito = true;
        // The code is checked for duplicates and shown in bold but cannot be edited.
        cod.Habilitado = false;
        TCampoCadastro desc = campo("descricao", "Descrição", TCampoCadastro::Texto, 60);
        desc.Obrigatorio = desc.TituloNegrito = true;
        // data appears in the list columns but has no field, so only dia, mes and ano are edited
        // besides the code and the description.
        d.Campos = {cod, desc, campo("dia", "Dia", TCampoCadastro::Inteiro, 0),
                    campo("mes", "Mês", TCampoCadastro::Inteiro, 0), campo("ano", "Ano", TCampoCadastro::Inteiro, 0)};
        return d;
    }();
    return d;
}

const TDefinicaoCadastro &DefinicaoIdentificacao()
{
    static const TDefinicaoCadastro d = [] {
        TDefinicaoCadastro d;
        d.Modulo = QStringLiteral("REP Identificação");
        d.Tabela = QStringLiteral("repidentificacao");
        d.CampoCodigo = QStringLiteral("codrepidentificacao");
        d.Alias = QStringLiteral("ri");
        const QString colunas = QStringLiteral(
            "select ri.codrepidentificacao, ri.descricao, ri.observacao from repidentificacao ri");
        d.SqlLista = colunas;
        d.SqlTab = colunas + QStringLiteral(" where ri.codrepidentificacao = :codrepidentificacao");
        d.SqlPesquisa = colunas;
        // The constant row reads no table: the empty choice exists even on an empty table.
        d.SqlLookup = QStringLiteral("select ri.codrepidentificacao, ri.descricao from repidentificacao ri union "
                                     "select 0 as codrepidentificacao, cast('' as varchar(50)) as descricao "
                                     "order by descricao");
        d.ColunaLookup = QStringLiteral("descricao");
        d.ColunasLista = {{"codrepidentificacao", "Cód."}, {"descricao", "Descrição"}, {"observacao", "Observação"}};
        d.ColunaHistorico = QStringLiteral("codrepidentificacao");
        d.ExpressaoHistorico = excluido(QStringLiteral("t.codrepidentificacao"), QStringLiteral("codrepidentificacao"), 8);
        d.CaptionCadastro = QStringLiteral("Cadastro REP Identificação");
        d.CaptionPesquisa = QStringLiteral("Pesquisa REP Identificação");
        TCampoCadastro desc = campo("descricao", "Descrição", TCampoCadastro::Texto, 50);
        desc.Obrigatorio = desc.TituloNegrito = true;
        // No code field is defined, so the editor shows only descricao (size 50, required) and the
        // memo observacao (size 300).
        d.Campos = {desc, campo("observacao", "Observação", TCampoCadastro::Memo, 300)};
        d.TemLista = d.TemHistorico = d.TemExclusao = false;
        d.BotoesNavegacao = false;
        // With TemLista false and BotoesNavegacao off, RecarregaListaAoGravar is the only
        // register-level flag turned on here.
        d.RecarregaListaAoGravar = true;
        return d;
    }();
    return d;
}

QList<const TDefinicaoCadastro *> DefinicoesCadastrosSimples()
{
    // The order is fixed: Cidade, Regime Tributário, Cargo, Departamento, Feriado, REP
    // Identificação. Each address points to a static built on first use.
    return {&DefinicaoCidade(), &DefinicaoRegimeTributario(), &DefinicaoCargo(), &DefinicaoDepartamento(),
            &DefinicaoFeriado(), &DefinicaoIdentificacao()};
}
