/*
 * Describes the "rep" table to the generic record framework through a static description. That
 * description holds the list, record, search, lookup and history queries, the grid columns and the
 * form fields. The list, search and lookup queries leave out the credential columns, which only
 * the single-record query reads. TModuloREP fills a default port and cloud API URL into new
 * records before the form opens. Testing the cloud token and opening the configuration guide use
 * actions looked up by name at each call, so either may be missing. Each one has a matching check
 * that reports whether it is available.
 */
#include "timekeeping/cadastros/rep.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/dados/consultahistorico.h"
#include "shell/acoes/acoes.h"

namespace {

// Module and table names passed to every guarded call as context for error handling.
const QString kModulo = QStringLiteral("REP");
const QString kTabela = QStringLiteral("rep");

// The list and the search show no secret: the clock's password, key and cloud token are read
// only with the record itself.
const QString kColunasLista = QStringLiteral(
    "r.codrep, r.descricao, r.modelo, r.enderecoip, r.ultimonsr, r.ativo, r.numerofabricacao, r.cpfresponsavel, "
    "r.porta, r.marca, r.codempresa, r.basensr, r.portaria, r.url_api");

} // namespace

const QStringList &MarcasREP()
{
    // Built once on first use. The "marca" field puts an empty entry in front of these so no brand
    // can be chosen.
    static const QStringList m{"CONTROLID",
                               "RWTECH",
                               "POINTLine 1510 Card",
                               "POINTLine 1510 BIOProx",
                               "POINTLine 1510 Duo Card",
                               "POINTLine 1510 Duo Card Bio",
                               "POINTLine 1510 Prox-S",
                               "POINTLine 1510 BioProx-S",
                               "POINTLine 1510 BioProx-BS",
                               "POINTLine 1510 Bio-MBC",
                               "POINTLine 1510 BioProx-BC",
                               "POINTLine 1510 BioProx-C"};
    return m;
}

QString UrlApiNuvemPadrao()
{
    // Read from the stored default under nuvem/url_api and used to prefill the URL of new records.
    return Padrao(QStringLiteral("nuvem/url_api"));
}

const TDescricaoCadastro &DescricaoREP()
{
    // Built once on first call and returned by reference. The lookup query also returns basensr
    // and is ordered by description. The grid hides codempresa and basensr. The four credential
    // fields use tcSecreto, and token sits with url_api in the " Nuvem " group.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP", "TDMREP", "QListaREP", "DSListaREP", "TabREP", "QPesquisaREP",
                  "QListaLoockupREP", "DSListaLoockupREP", "QHistoricoRegistroREP", "TabConfiguracaoREP", "TFListaREP",
                  "TFCadastroREP", "TFPesquisaREP", "TFHistoricoREP"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrep", .Titulo = "REP",
        .Acoes = {"ChamaLista", "ChamaCadastro", "Lista", "Pesquisa"},
        .SqlLista = "select " + kColunasLista + " from rep r",
        .SqlRegistro = "select " + kColunasLista + ", r.chave, r.token, r.usuario, r.senha from rep r "
                       "where r.codrep = :codrep",
        .SqlPesquisa = "select r.codrep, r.descricao, r.modelo, r.enderecoip, r.ultimonsr, r.ativo from rep r",
        .SqlLookup = "select r.codrep, r.descricao, r.basensr from rep r order by r.descricao",
        .CampoLookup = "descricao",
        .SqlHistorico = SqlHistoricoRegistro("rep", "codrep", "descricao", 60),
        .CampoHistorico = "descricao",
        .Colunas = {{"codrep", "Código"},
                    {"descricao", "Descrição"},
                    {"modelo", "Modelo"},
                    {"enderecoip", "IP"},
                    {"ultimonsr", "Último NSR"},
                    {"ativo", "Ativo"},
                    {"numerofabricacao", "Número de Fabricação"},
                    {"cpfresponsavel", "CPF do Responsável"},
                    {"porta", "Porta"},
                    {"marca", "Marca"},
                    {.name = "codempresa", .label = "Cód. Empresa", .visible = false},
                    {.name = "basensr", .label = "Base NSR", .visible = false},
                    {"portaria", "Portaria"},
                    {"url_api", "URL API Nuvem"}},
        .Campos = {{.Coluna = "codrep", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "descricao", .Titulo = "Descrição", .Obrigatorio = true, .MesmaLinha = true},
                   {.Coluna = "marca", .Titulo = "Marca", .Tipo = tcCombo, .Itens = QStringList{QString()} + MarcasREP()},
                   {.Coluna = "modelo", .Titulo = "Modelo", .MesmaLinha = true},
                   {.Coluna = "portaria", .Titulo = "Portaria", .Tipo = tcCombo, .Itens = {"1510", "671"}},
                   {.Coluna = "numerofabricacao", .Titulo = "Número de Fabricação", .MesmaLinha = true},
                   {.Coluna = "enderecoip", .Titulo = "IP"},
                   {.Coluna = "porta", .Titulo = "Porta", .Tipo = tcCombo, .Itens = {"80", "443", "1001"},
                    .ComboLivre = true, .MesmaLinha = true},
                   {.Coluna = "usuario", .Titulo = "Usuário"},
                   {.Coluna = "senha", .Titulo = "Senha", .Tipo = tcSecreto, .MesmaLinha = true},
                   {.Coluna = "chave", .Titulo = "Chave Criptográfica", .Tipo = tcSecreto},
                   {.Coluna = "cpfresponsavel", .Titulo = "CPF Responsável", .MesmaLinha = true},
                   {.Coluna = "codempresa", .Titulo = "Cód. Empresa", .Tipo = tcInteiro, .SomenteNumeros = true},
                   {.Coluna = "ativo", .Titulo = "Ativo", .Tipo = tcCheck, .MesmaLinha = true},
                   {.Coluna = "ultimonsr", .Titulo = "Último NSR", .Tipo = tcInteiro, .SomenteNumeros = true},
                   {.Coluna = "basensr", .Titulo = "Base NSR", .Tipo = tcInteiro, .SomenteNumeros = true,
                    .MesmaLinha = true},
                   {.Coluna = "token", .Titulo = "Token API Nuvem", .Tipo = tcSecreto, .Grupo = " Nuvem "},
                   {.Coluna = "url_api", .Titulo = "URL API Nuvem", .Grupo = " Nuvem "}},
    };
    return d;
}

TModuloREP::TModuloREP(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoREP(), std::move(janelas), db)
{
}

// Defaults apply only while the table is in Insert state, so editing an existing record keeps its
// stored values. A whitespace-only porta or url_api counts as empty: a new record with a blank
// port gets 80. The base class then opens the form.
void TModuloREP::ChamaCadastro(DataSource *ListaChamada)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ChamaCadastro"), [&] {
        DataSet *t = DM()->Tab;
        if (t->state() != DataSetState::Insert)
            return;
        if (t->value(QStringLiteral("porta")).toString().trimmed().isEmpty())
            t->setValue(QStringLiteral("porta"), QStringLiteral("80"));
        if (t->value(QStringLiteral("url_api")).toString().trimmed().isEmpty())
            t->setValue(QStringLiteral("url_api"), UrlApiNuvemPadrao());
    });
    TModuloCadastro::ChamaCadastro(ListaChamada);
}

// True only when the cloud token test action is registered under its name at the moment of the
// call.
bool TModuloREP::TesteTokenDisponivel()
{
    return bool(Acoes::Obter<Acoes::TestarTokenNuvem>(Acoes::TestarTokenNuvemNome));
}

bool TModuloREP::AjudaDisponivel()
{
    // True only when the guide action is registered under its name at the moment of the call.
    return bool(Acoes::Obter<Acoes::ExibirAjudaIDFace>(Acoes::ExibirAjudaIDFaceNome));
}

// Returns false only when no token can be found. Every later outcome, such as a declined warning,
// a failed test or an exception, is reported by an alert rather than by the result.
bool TModuloREP::TestarToken(const QString &TokenDigitado, const QString &UrlDigitada)
{
    CriarDM();
    bool informado = true;
    guarded(kModulo, kTabela, QStringLiteral("TestarToken"), [&] {
        const DataSet *t = DM()->Tab;
        auto valor = [&](const QString &digitado, const QString &coluna) {
            const QString v = digitado.trimmed();
            // Typed text wins once trimmed. A blank entry falls back to the stored column while
            // the table is open: typed "  " with stored "abc" gives "abc", and typed " x " gives
            // "x".
            return v.isEmpty() && t->isActive() ? t->value(coluna).toString().trimmed() : v;
        };
        const QString token = valor(TokenDigitado, QStringLiteral("token"));
        const QString url = valor(UrlDigitada, QStringLiteral("url_api"));
        if (token.isEmpty()) {
            MostrarAlerta(QStringLiteral("Por favor, informe o Token da API Nuvem antes de testar!"), TAPressioneESC);
            informado = false;
            return;
        }
        const auto testar = Acoes::Obter<Acoes::TestarTokenNuvem>(Acoes::TestarTokenNuvemNome);
        if (!testar)
            Falhar(QStringLiteral("O teste do Token da API Nuvem ainda não está disponível."));
        if (!url.isEmpty() && !url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
            && !MostrarAlerta(QStringLiteral("O endereço da API Nuvem não usa https: o Token seria enviado sem "
                                             "proteção.\nDeseja testar mesmo assim?"),
                              TASimNao))
            return;
        // The loading indicator is closed on both paths: in the catch before the error alert, and
        // after a normal return.
        Carregando(TCInicio);
        TextoCarregando(QStringLiteral("Testando conexão com a Nuvem..."));
        QString relatorio;
        bool ok = false;
        // catch (...) turns any exception from the action into an alert carrying
        // TextoExcecaoAtual's text.
        try {
            ok = testar(token, url, relatorio);
        } catch (...) {
            const QString erro = TextoExcecaoAtual();
            Carregando(TCFim);
            MostrarAlerta(QStringLiteral("Erro ao testar conexão com a Nuvem: ") + erro, TAPressioneESC);
            return;
        }
        Carregando(TCFim);
        // A successful test shows the report unchanged. A failed one shows it after "Atenção: ".
        MostrarAlerta(ok ? relatorio : QStringLiteral("Atenção: ") + relatorio, TAPressioneESC);
    });
    return informado;
}

void TModuloREP::AbrirAjuda(const QString &Modelo, const QString &Marca)
{
    // The guide action is looked up at call time. Without it, Falhar reports that the guide is
    // unavailable. Otherwise the model and brand are passed through unchanged.
    guarded(kModulo, kTabela, QStringLiteral("AbrirAjuda"), [&] {
        const auto ajuda = Acoes::Obter<Acoes::ExibirAjudaIDFace>(Acoes::ExibirAjudaIDFaceNome);
        if (!ajuda)
            Falhar(QStringLiteral("O guia de configuração do iDFace ainda não está disponível."));
        ajuda(Modelo, Marca);
    });
}
