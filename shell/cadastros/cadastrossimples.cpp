/*
 * Describes six simple registers (Cidade, Regime Tributário, Cargo, Departamento, Feriado and REP
 * Identificação), each as a function-local static TDescricaoCadastro built on the first call to
 * its function. The program then turns them into modules. DescricoesCadastrosSimples hands out the
 * addresses of those statics. ModuloCadastro caches one module per address, built from the
 * standard windows, and swaps in the paged list for Cidade. RegistrarCadastros walks the list and
 * registers every module's actions. Because the cache key is an address, a description must be
 * passed as the very reference its function returns, never as a copy.
 */
#include "shell/cadastros/cadastrossimples.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "shell/cadastros/listacidade.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/janelaspadrao.h"

#include <QHash>

// Item 0 is an empty string, so the combo starts with a blank choice. It is followed by 28
// two-letter codes in alphabetical order, with "EX" among them, 29 items in all.
const QStringList &UnidadesFederativas()
{
    static const QStringList uf{QString(), "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX", "GO",
                                "MA",      "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                "RO",      "RR", "RS", "SC", "SE", "SP", "TO"};
    return uf;
}

const TDescricaoCadastro &DescricaoCidade()
{
    // One column list feeds the list, the search and, with a key filter, the single-record query,
    // so all three return the same six columns in the same order.
    static const QString colunas = QStringLiteral(
        "select cid.codcidade, cid.nomecidade, cid.uf, cid.codigomunicipio, cid.exterior, cid.regiao from cidade cid");
    // Nomes holds fourteen names in fixed positions, and every description in this file keeps that
    // order. The record query's parameter is named after CampoCodigo (:codcidade). The lookup
    // joins name and UF into one text cast to at most 43 characters, e.g. a city X in SP shows as
    // "X - SP", and orders by name and then UF. The history width 8 is given twice, to
    // SqlHistoricoRegistro and as TamanhoHistorico.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloCidade", "TDMCidade", "QListaCidade", "DSListaCidade", "TabCidade", "QPesquisaCidade",
                  "QListaLoockupCidade", "DSListaLoockupCidade", "QHistoricoRegistroCidade", "TabConfiguracaoCidade",
                  "TFListaCidade", "TFCadastroCidade", "TFPesquisaCidade", "TFHistoricoCidade"},
        .Modulo = "Cidade", .Tabela = "cidade", .CampoCodigo = "codcidade", .Titulo = "Cidade",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where cid.codcidade = :codcidade",
        .SqlPesquisa = colunas,
        .SqlLookup = "select cid.codcidade, cast(cid.nomecidade || ' - ' || cid.uf as varchar(43)) as nomecidade "
                     "from cidade cid order by cid.nomecidade,cid.uf",
        .CampoLookup = "nomecidade",
        .SqlHistorico = SqlHistoricoRegistro("cidade", "codcidade", "codcidade", 8),
        .CampoHistorico = "codcidade", .TamanhoHistorico = 8,
        .Colunas = {{"codcidade", "Código"}, {"nomecidade", "Cidade"}, {"uf", "UF"},
                    {"codigomunicipio", "Código IBGE"}, {"exterior", "Exterior"}, {"regiao", "Região"}},
        // The code is editable here: a new city gets the next sequence value, which may be typed over.
        .Campos = {{.Coluna = "codcidade", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .VerificaDuplicado = true, .TituloNegrito = true},
                   {.Coluna = "nomecidade", .Titulo = "Cidade", .Obrigatorio = true, .VerificaDuplicado = true,
                    .TituloNegrito = true},
                   {.Coluna = "uf", .Titulo = "UF", .Tipo = tcCombo, .Obrigatorio = true, .TituloNegrito = true,
                    .Itens = UnidadesFederativas()},
                   {.Coluna = "codigomunicipio", .Titulo = "Código IBGE", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .VerificaDuplicado = true, .TituloNegrito = true},
                   {.Coluna = "exterior", .Titulo = "Exterior", .Tipo = tcCheck, .TituloNegrito = true},
                   {.Coluna = "regiao", .Titulo = "Região", .Tipo = tcCombo, .TituloNegrito = true,
                    .Itens = {"", "Norte", "Nordeste", "Centro-Oeste", "Sul", "Sudeste"}}},
    };
    return d;
}

const TDescricaoCadastro &DescricaoRegimeTributario()
{
    // The single-record query is the shared column list plus a filter on :codregime, so the editor
    // reads exactly the columns the list shows.
    static const QString colunas = QStringLiteral("select r.codregime, r.nomeregime, r.aliquota from regimetributario r");
    // Unlike Cidade, the eleventh and fourteenth names are empty and Acoes omits "ChamaLista"; REP
    // Identificação has the same shape. Modulo keeps the underscore while Titulo and the captions
    // use a blank. Alíquota is the only field here that is neither required nor checked for
    // duplicates, and the only decimal one.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloRegime_Tributario", "TDMRegime_Tributario", "QListaRegime_Tributario",
                  "DSListaRegime_Tributario", "TabRegime_Tributario", "QPesquisaRegime_Tributario",
                  "QListaLoockupRegime_Tributario", "DSListaLoockupRegime_Tributario",
                  "QHistoricoRegistroRegime_Tributario", "TabConfiguracaoRegime_Tributario", "",
                  "TFCadastroRegime_Tributario", "TFPesquisaRegime_Tributario", ""},
        // Modulo keeps its underscore (error log, history, layouts); the captions do not.
        .Modulo = "Regime_Tributário", .Tabela = "regimetributario", .CampoCodigo = "codregime",
        .Titulo = "Regime Tributário",
        .Acoes = {"Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where r.codregime = :codregime",
        .SqlPesquisa = colunas,
        .SqlLookup = "select r.codregime, r.nomeregime from regimetributario r order by r.nomeregime",
        .CampoLookup = "nomeregime",
        .SqlHistorico = SqlHistoricoRegistro("regimetributario", "codregime", "codregime", 8),
        .CampoHistorico = "codregime", .TamanhoHistorico = 8,
        .Colunas = {{"codregime", "Código"}, {"nomeregime", "Regime Tributário"}, {"aliquota", "Alíquota"}},
        .Campos = {{.Coluna = "codregime", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .VerificaDuplicado = true, .TituloNegrito = true},
                   {.Coluna = "nomeregime", .Titulo = "Regime Tributário", .Obrigatorio = true,
                    .VerificaDuplicado = true, .TituloNegrito = true},
                   {.Coluna = "aliquota", .Titulo = "Alíquota", .Tipo = tcDecimal, .SomenteNumeros = true}},
    };
    return d;
}

const TDescricaoCadastro &DescricaoCargo()
{
    // Only two columns (code and descricao) are read, for the list, the search and the single
    // record alike.
    static const QString colunas = QStringLiteral("select rc.codrepcargo, rc.descricao from repcargo rc");
    // The lookup's union also removes duplicate rows. With three rows in repcargo, the second
    // select yields three identical (0, '') rows that collapse into one. With no rows, it yields
    // none. The code field is disabled (Habilitado false) yet still required and checked for
    // duplicates. Unlike the other registers, Cargo's history is keyed on descricao with width 60
    // and sets no TamanhoHistorico. ListaHabilitaControle is turned off only for Cargo and REP
    // Identificação.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Cargo", "TDMREP_Cargo", "QListaREP_Cargo", "DSListaREP_Cargo", "TabREP_Cargo",
                  "QPesquisaREP_Cargo", "QListaLoockupREP_Cargo", "DSListaLoockupREP_Cargo",
                  "QHistoricoRegistroREP_Cargo", "TabConfiguracaoREP_Cargo", "TFListaREP_Cargo",
                  "TFCadastroREP_Cargo", "TFPesquisaREP_Cargo", "TFHistoricoREP_Cargo"},
        .Modulo = "Cargo", .Tabela = "repcargo", .CampoCodigo = "codrepcargo", .Titulo = "Cargo",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where rc.codrepcargo = :codrepcargo",
        .SqlPesquisa = colunas,
        // The empty choice reads repcargo, so it exists only while the table has a row.
        .SqlLookup = "select rc.codrepcargo, rc.descricao from repcargo rc union select 0 as codrepcargo, "
                     "'' as descricao From repcargo order by descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repcargo", "codrepcargo", "descricao", 60),
        .CampoHistorico = "descricao",
        .Colunas = {{"codrepcargo", "Código"}, {"descricao", "Cargo"}},
        .Campos = {{.Coluna = "codrepcargo", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .VerificaDuplicado = true, .Habilitado = false},
                   {.Coluna = "descricao", .Titulo = "Cargo", .Obrigatorio = true, .VerificaDuplicado = true}},
        .ListaHabilitaControle = false,
    };
    return d;
}

const TDescricaoCadastro &DescricaoDepartamento()
{
    // The column list is the same two-column shape as Cargo's, with the alias rd.
    static const QString colunas = QStringLiteral("select rd.codrepdepartamento, rd.descricao from repdepartamento rd");
    // Unlike Cargo, the disabled code field is not checked for duplicates; only descricao is. The
    // lookup adds a constant false column named marcador to every row, has no empty choice, and
    // orders by descricao.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Departamento", "TDMREP_Departamento", "QListaREP_Departamento",
                  "DSListaREP_Departamento", "TabREP_Departamento", "QPesquisaREP_Departamento",
                  "QListaLoockupREP_Departamento", "DSListaLoockupREP_Departamento",
                  "QHistoricoRegistroREP_Departamento", "TabConfiguracaoREP_Departamento", "TFListaREP_Departamento",
                  "TFCadastroREP_Departamento", "TFPesquisaREP_Departamento", "TFHistoricoREP_Departamento"},
        .Modulo = "Departamento", .Tabela = "repdepartamento", .CampoCodigo = "codrepdepartamento",
        .Titulo = "Departamento",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where rd.codrepdepartamento = :codrepdepartamento",
        .SqlPesquisa = colunas,
        .SqlLookup = "select rd.codrepdepartamento, rd.descricao, cast( false as boolean ) as marcador "
                     "from repdepartamento rd order by descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repdepartamento", "codrepdepartamento", "descricao", 60),
        .CampoHistorico = "descricao",
        .Colunas = {{"codrepdepartamento", "Código"}, {"descricao", "Departamento"}},
        .Campos = {{.Coluna = "codrepdepartamento", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .Habilitado = false},
                   {.Coluna = "descricao", .Titulo = "Departamento", .Obrigatorio = true, .VerificaDuplicado = true}},
    };
    return d;
}

const TDescricaoCadastro &DescricaoFeriado()
{
    // Feriado offers only the "ChamaLista" action. The list and the search turn data into the
    // ten-character text day/month/year through to_char and a varchar(10) cast, while the
    // single-record query reads data in its own type. data is a list column but not an editable
    // field; the fields are the disabled code, the required description and the three integers
    // dia, mes and ano. Modulo is "REP_Feriado" although Titulo is "Feriado".
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Feriado", "TDMREP_Feriado", "QListaREP_Feriado", "DSListaREP_Feriado",
                  "TabREP_Feriado", "QPesquisaREP_Feriado", "QListaLoockupREP_Feriado", "DSListaLoockupREP_Feriado",
                  "QHistoricoRegistroREP_Feriado", "TabConfiguracaoREP_Feriado", "TFListaREP_Feriado",
                  "TFCadastroREP_Feriado", "TFPesquisaREP_Feriado", "TFHistoricoREP_Feriado"},
        .Modulo = "REP_Feriado", .Tabela = "repferiado", .CampoCodigo = "codrepferiado", .Titulo = "Feriado",
        .Acoes = {"ChamaLista"},
        .SqlLista = "select rf.codrepferiado, rf.descricao, cast(to_char(rf.data, 'DD/MM/YYYY') as varchar(10)) as "
                    "data, rf.dia, rf.mes, rf.ano from repferiado rf",
        .SqlRegistro = "select rf.codrepferiado, rf.descricao, rf.data, rf.dia, rf.mes, rf.ano from repferiado rf "
                       "where rf.codrepferiado = :codrepferiado",
        .SqlPesquisa = "select rf.codrepferiado, rf.descricao, cast(to_char(rf.data, 'DD/MM/YYYY') as varchar(10)) "
                       "as data from repferiado rf",
        .SqlLookup = "select rf.codrepferiado, rf.descricao from repferiado rf",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repferiado", "codrepferiado", "descricao", 60),
        .CampoHistorico = "descricao",
        .Colunas = {{"codrepferiado", "Código"}, {"descricao", "Descrição"}, {"data", "Data"},
                    {"dia", "Dia"}, {"mes", "Mês"}, {"ano", "Ano"}},
        .Campos = {{.Coluna = "codrepferiado", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .VerificaDuplicado = true, .Habilitado = false, .TituloNegrito = true},
                   {.Coluna = "descricao", .Titulo = "Descrição", .Obrigatorio = true, .TituloNegrito = true},
                   {.Coluna = "dia", .Titulo = "Dia", .Tipo = tcInteiro},
                   {.Coluna = "mes", .Titulo = "Mês", .Tipo = tcInteiro},
                   {.Coluna = "ano", .Titulo = "Ano", .Tipo = tcInteiro}},
    };
    return d;
}

const TDescricaoCadastro &DescricaoIdentificacao()
{
    // The column list adds observacao to the code and descricao, and the editor reads the same
    // three columns filtered by :codrepidentificacao.
    static const QString colunas =
        QStringLiteral("select ri.codrepidentificacao, ri.descricao, ri.observacao from repidentificacao ri");
    // Campos has no code field, so the editor shows only descricao and the memo observacao. The
    // empty lookup choice is cast to varchar(50) and joins the table's rows through a union, which
    // keeps one copy if the table already holds a (0, '') row. Navigation buttons are off. History
    // is keyed on the code with width 8, as for Cidade and Regime Tributário.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Identificacao", "TDMREP_Identificacao", "QListaREP_Identificacao",
                  "DSListaREP_Identificacao", "TabREP_Identificacao", "QPesquisaREP_Identificacao",
                  "QListaLoockupREP_Identificacao", "DSListaLoockupREP_Identificacao",
                  "QHistoricoRegistroREP_Identificacao", "TabConfiguracaoREP_Identificacao", "",
                  "TFCadastroREP_Identificacao", "TFPesquisaREP_Identificacao", ""},
        .Modulo = "REP Identificação", .Tabela = "repidentificacao", .CampoCodigo = "codrepidentificacao",
        .Titulo = "REP Identificação",
        .Acoes = {"Lista", "Pesquisa"},
        .SqlLista = colunas,
        .SqlRegistro = colunas + " where ri.codrepidentificacao = :codrepidentificacao",
        .SqlPesquisa = colunas,
        // The constant row reads no table: the empty choice exists even on an empty table.
        .SqlLookup = "select ri.codrepidentificacao, ri.descricao from repidentificacao ri union select 0 as "
                     "codrepidentificacao, cast('' as varchar(50)) as descricao order by descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("repidentificacao", "codrepidentificacao", "codrepidentificacao", 8),
        .CampoHistorico = "codrepidentificacao", .TamanhoHistorico = 8,
        .Colunas = {{"codrepidentificacao", "Cód."}, {"descricao", "Descrição"}, {"observacao", "Observação"}},
        .Campos = {{.Coluna = "descricao", .Titulo = "Descrição", .Obrigatorio = true, .TituloNegrito = true},
                   {.Coluna = "observacao", .Titulo = "Observação", .Tipo = tcMemo}},
        .BotoesNavegacao = false,
        .ListaHabilitaControle = false,
    };
    return d;
}

// The order is fixed: Cidade, Regime Tributário, Cargo, Departamento, Feriado, REP Identificação.
// Each pointer is the address of a function-local static, valid for the rest of the run, and
// calling this builds any description not yet built.
QList<const TDescricaoCadastro *> DescricoesCadastrosSimples()
{
    return {&DescricaoCidade(),        &DescricaoRegimeTributario(), &DescricaoCargo(),
            &DescricaoDepartamento(), &DescricaoFeriado(),          &DescricaoIdentificacao()};
}

TModuloCadastro &ModuloCadastro(const TDescricaoCadastro &d)
{
    // Never freed: the data modules they hold live as long as the program's connection.
    static QHash<const TDescricaoCadastro *, TModuloCadastro *> modulos;
    // operator[] inserts a null pointer for an address not seen before; m refers to that slot, so
    // assigning it stores the new module in the cache. Later calls with the same description find
    // it non-null and return the same module.
    TModuloCadastro *&m = modulos[&d];
    if (!m) {
        TJanelasCadastro janelas = JanelasPadrao(d);
        // The test compares addresses, so only the static returned by DescricaoCidade gets the
        // paged list window; every other description keeps the standard one from JanelasPadrao.
        if (&d == &DescricaoCidade())
            janelas.CriarLista = CriarListaCidade; // paged: thousands of municipalities
        m = new TModuloCadastro(d, janelas);
    }
    return *m;
}

void RegistrarCadastros()
{
    // The first call creates every module, in the order of DescricoesCadastrosSimples, and hands
    // each to RegistrarAcoes.
    for (const TDescricaoCadastro *d : DescricoesCadastrosSimples())
        RegistrarAcoes(ModuloCadastro(*d));
}
