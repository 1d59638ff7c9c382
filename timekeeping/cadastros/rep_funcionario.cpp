#include "timekeeping/cadastros/rep_funcionario.h"

#include "core/base/erros.h"
#include "core/dados/consultahistorico.h"
#include "shell/framework/controles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("Funcionário");
const QString kTabela = QStringLiteral("repfuncionario");
const QString kMarcado = QStringLiteral("marcado");

// The list's columns; dates as "DD/MM/YYYY" text.
const QString kColunasLista = QStringLiteral(
    "rf.codrepfuncionario, rf.matricula, rf.pis, rf.nome, rf.ctps, rf.cpf, rf.rg, rf.codrepcargo, "
    "rf.codrepdepartamento, rf.codrephorario, rf.codrepparametros, "
    "to_char(rf.dataadmissao, 'DD/MM/YYYY') as dataadmissao, to_char(rf.datademissao, 'DD/MM/YYYY') as datademissao, "
    "to_char(rf.datanascimento, 'DD/MM/YYYY') as datanascimento, rf.sexo, rf.telefone1, rf.email, rf.horista, "
    "rf.demitido, rc.descricao");

QList<TCampoCadastro> campos()
{
    return {
        {.Coluna = "codrepfuncionario", .Titulo = "Código", .Tipo = tcInteiro, .VerificaDuplicado = true,
         .Habilitado = false},
        {.Coluna = "matricula", .Titulo = "Matrícula", .VerificaDuplicado = true, .MesmaLinha = true},
        {.Coluna = "nome", .Titulo = "Nome", .Obrigatorio = true, .MesmaLinha = true},
        {.Coluna = "pis", .Titulo = "PIS/CPF", .SomenteNumeros = true},
        {.Coluna = "cpf", .Titulo = "CPF", .Obrigatorio = true, .MesmaLinha = true},
        {.Coluna = "rg", .Titulo = "RG", .MesmaLinha = true},
        {.Coluna = "ctps", .Titulo = "CTPS", .MesmaLinha = true},
        {.Coluna = "codrepcargo", .Titulo = "Cargo", .Tipo = tcLookup, .Obrigatorio = true,
         .Fonte = "cFuncoesModuloREP_Cargo"},
        {.Coluna = "codrepdepartamento", .Titulo = "Departamento", .Tipo = tcLookup, .Obrigatorio = true,
         .Fonte = "cFuncoesModuloREP_Departamento", .MesmaLinha = true},
        {.Coluna = "codrephorario", .Titulo = "Horário", .Tipo = tcLookup, .Obrigatorio = true,
         .Fonte = "TREP_Horario"},
        {.Coluna = "codrepparametros", .Titulo = "Parâmetro", .Tipo = tcLookup, .Obrigatorio = true,
         .Fonte = "TREP_Parametro", .MesmaLinha = true},
        {.Coluna = "codrephorariomovel", .Titulo = "Horário Movel", .Tipo = tcInteiro, .SomenteNumeros = true},
        {.Coluna = "codrepidentificacao", .Titulo = "Identificação", .Tipo = tcLookup,
         .Fonte = "cFuncoesModuloREP_Identificacao", .MesmaLinha = true},
        {.Coluna = "dataadmissao", .Titulo = "Data Admissão", .Tipo = tcData},
        {.Coluna = "datademissao", .Titulo = "Data Demissão", .Tipo = tcData, .MesmaLinha = true},
        {.Coluna = "datanascimento", .Titulo = "Data Nascimento", .Tipo = tcData, .MesmaLinha = true},
        {.Coluna = "sexo", .Titulo = "Sexo", .Tipo = tcCombo, .Itens = {"", "Masculino", "Feminino"},
         .MesmaLinha = true},
        {.Coluna = "logradouro", .Titulo = "Logradouro"},
        {.Coluna = "bairro", .Titulo = "Bairro", .MesmaLinha = true},
        {.Coluna = "cep", .Titulo = "CEP", .SomenteNumeros = true, .MesmaLinha = true},
        {.Coluna = "codcidade", .Titulo = "Cidade", .Tipo = tcLookup, .Obrigatorio = true,
         .Fonte = "cFuncoesModuloCidade"},
        {.Coluna = "telefone1", .Titulo = "Telefone 1"},
        {.Coluna = "telefone2", .Titulo = "Telefone 2", .MesmaLinha = true},
        {.Coluna = "telefone3", .Titulo = "Telefone 3", .MesmaLinha = true},
        {.Coluna = "email", .Titulo = "E-mail", .Dica = "Endereço para onde são enviados os comprovantes de ponto"},
        {.Coluna = "barras", .Titulo = "Barras", .SomenteNumeros = true},
        {.Coluna = "rfid", .Titulo = "RFID", .SomenteNumeros = true, .MesmaLinha = true},
        {.Coluna = "senha", .Titulo = "Senha Ponto Nuvem", .Tipo = tcSecreto, .Tamanho = 6, .MesmaLinha = true},
        {.Coluna = "administrador", .Titulo = "Administrador", .Tipo = tcCheck},
        {.Coluna = "horista", .Titulo = "Horista", .Tipo = tcCheck, .MesmaLinha = true},
        {.Coluna = "observacao", .Titulo = "Observações", .Tipo = tcMemo},
        {.Coluna = "foto", .Titulo = " Foto Funcionário ", .Tipo = tcImagem},
    };
}

} // namespace

const TDescricaoCadastro &DescricaoFuncionario()
{
    static const TDescricaoCadastro d{
        .Nomes = {"TREP_Funcionario", "TDMREP_Funcionario", "QListaREP_Funcionario", "DSListaREP_Funcionario",
                  "TabREP_Funcionario", "QPesquisaREP_Funcionario", "QListaLoockupREP_Funcionario",
                  "DSListaLoockupREP_Funcionario", "QHistoricoRegistroREP_Funcionario",
                  "TabConfiguracaoREP_Funcionario", "TFListaREP_Funcionario", "TFCadastroREP_Funcionario",
                  "TFPesquisaREP_Funcionario", "TFHistoricoREP_Funcionario"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepfuncionario", .Titulo = "Funcionário",
        .Acoes = {"ChamaLista", "Lista", "Pesquisa"},
        .SqlLista = "select " + kColunasLista
                    + " from repfuncionario rf left join repcargo rc on rc.codrepcargo = rf.codrepcargo "
                      "WHERE RF.DEMITIDO = FALSE",
        .SqlRegistro = "select rf.* from repfuncionario rf where rf.codrepfuncionario = :codrepfuncionario",
        // Employees without a position are not found here; dismissed ones are.
        .SqlPesquisa = "select " + kColunasLista
                       + " from repfuncionario rf inner join repcargo rc on rc.codrepcargo = rf.codrepcargo",
        .SqlLookup = "select rf.codrepfuncionario, rf.nome, rf.pis, rf.codrephorario, rf.codrepparametros, "
                     "rf.horista, rf.matricula, rf.codrepdepartamento, rf.dataadmissao, rf.codrepidentificacao, "
                     "rf.codrepcargo, rf.email from repfuncionario rf where rf.demitido = false "
                     "order by rf.nome, rf.codrepfuncionario",
        .CampoLookup = "nome",
        .SqlHistorico = SqlHistoricoRegistro("repfuncionario", "codrepfuncionario", "nome", 80),
        .CampoHistorico = "nome", .TamanhoHistorico = 80,
        .Colunas = {{"codrepfuncionario", "Código"},
                    {"matricula", "Matrícula"},
                    {"pis", "PIS"},
                    {"nome", "Nome"},
                    {.name = "ctps", .label = "CTPS", .visible = false},
                    {"cpf", "CPF"},
                    {.name = "rg", .label = "RG", .visible = false},
                    {.name = "codrepcargo", .label = "Cód. Cargo", .visible = false},
                    {.name = "codrepdepartamento", .label = "Cód. Departamento", .visible = false},
                    {.name = "codrephorario", .label = "Cód. Horário", .visible = false},
                    {.name = "codrepparametros", .label = "Cód. Parâmetro", .visible = false},
                    {.name = "codrepidentificacao", .label = "Cód. Identificação", .visible = false},
                    {"dataadmissao", "Data Admissão"},
                    {.name = "datademissao", .label = "Data Demissão", .visible = false},
                    {.name = "datanascimento", .label = "Data Nascimento", .visible = false},
                    {.name = "sexo", .label = "Sexo", .visible = false},
                    {"telefone1", "Telefone"},
                    {.name = "email", .label = "E-mail", .visible = false},
                    {.name = "horista", .label = "Horista", .visible = false},
                    {.name = "demitido", .label = "Demitido", .visible = false},
                    {"descricao", "Cargo"},
                    {"marcado", "Marcado"}},
        .Campos = campos(),
    };
    return d;
}

// ---------------------------------------------------------------- data module

TDMREP_Funcionario::TDMREP_Funcionario(TDMCadastro &base, const QSqlDatabase &db)
    : m_db(db)
{
    setObjectName(QStringLiteral("DMREP_Funcionario"));
    QListaREP_Funcionario = base.QLista;
    DSListaREP_Funcionario = base.DSLista;
    TabREP_Funcionario = base.Tab;
    QPesquisaREP_Funcionario = base.QPesquisa;
    QHistoricoRegistroREP_Funcionario = base.QHistoricoRegistro;

    QListaLoockupREP_Funcionario = base.QListaLoockup;
    QListaLoockupREP_Funcionario->addCalculatedField(kMarcado, FieldKind::Boolean, QStringLiteral("Marcado"));
    QListaLoockupREP_Funcionario->setUpdateTable(QString(), {QStringLiteral("codrepfuncionario")});
    DSListaLoockupREP_Funcionario = base.DSListaLoockup;

    const TDescricaoCadastro &d = DescricaoFuncionario();
    QLista_FuncionarioDemitido = new DataSet(this, db);
    QLista_FuncionarioDemitido->setObjectName(QStringLiteral("QLista_FuncionarioDemitido"));
    QLista_FuncionarioDemitido->setSql(
        "select " + kColunasLista
        + " from repfuncionario rf left join repcargo rc on rc.codrepcargo = rf.codrepcargo "
          "WHERE RF.DEMITIDO = True");
    QLista_FuncionarioDemitido->setFieldMeta(d.Colunas);
    QLista_FuncionarioDemitido->setUpdateTable(QString(), {d.CampoCodigo});
    QLista_FuncionarioDemitido->setDefaultOrder(d.CampoCodigo);
    DSLista_FuncionarioDemitido = new DataSource(this, QLista_FuncionarioDemitido);
    DSLista_FuncionarioDemitido->setObjectName(QStringLiteral("DSLista_FuncionarioDemitido"));
}

void TDMREP_Funcionario::AbrirListaLoockup()
{
    DataSet *l = QListaLoockupREP_Funcionario;
    if (l->isActive())
        l->refresh();
    else
        l->open();
}

void TDMREP_Funcionario::FiltrarListaLoockup(const TFiltroListaFuncionario &filtro)
{
    m_filtro = filtro;
    DataSet *l = QListaLoockupREP_Funcionario;
    const TFiltroListaFuncionario f = filtro;
    if (!f.SomenteMarcados && f.CodFuncionario <= 0 && f.CodCargo <= 0 && f.CodDepartamento <= 0
        && f.CodIdentificacao <= 0) {
        l->clearFilter();
        return;
    }
    l->setFilter([f](const RecordView &r) {
        auto igual = [&](const char *coluna, int codigo) {
            return codigo <= 0 || r.value(QString::fromLatin1(coluna)).toInt() == codigo;
        };
        return (!f.SomenteMarcados || r.value(kMarcado).toBool()) && igual("codrepfuncionario", f.CodFuncionario)
               && igual("codrepcargo", f.CodCargo) && igual("codrepdepartamento", f.CodDepartamento)
               && igual("codrepidentificacao", f.CodIdentificacao);
    });
}

QList<int> TDMREP_Funcionario::FuncionariosMarcados() const
{
    DataSet *l = QListaLoockupREP_Funcionario;
    QList<int> codigos;
    if (!l->isActive())
        return codigos;
    // Every row counts, also those the filter hides; the filter is put back unchanged.
    const bool filtrada = l->isFiltered();
    DataSetBulk lote(*l);
    if (filtrada)
        l->clearFilter();
    const int marcado = l->fieldIndex(kMarcado);
    const int codigo = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcado).toBool())
            codigos << l->valueAt(i, codigo).toInt();
    if (filtrada)
        const_cast<TDMREP_Funcionario *>(this)->FiltrarListaLoockup(m_filtro);
    return codigos;
}

void TDMREP_Funcionario::definirDemitido(int cod, bool demitido)
{
    QSqlQuery q(m_db);
    q.prepare(demitido ? QStringLiteral("update repfuncionario set demitido = true where codrepfuncionario = :cod")
                       : QStringLiteral("update repfuncionario set demitido = False where codrepfuncionario = :cod"));
    q.bindValue(QStringLiteral(":cod"), cod);
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao gravar a demissão do funcionário %1: %2").arg(cod).arg(q.lastError().text()));
}

void TDMREP_Funcionario::QDemitir(int cod)
{
    definirDemitido(cod, true);
}

void TDMREP_Funcionario::QReadmitir(int cod)
{
    definirDemitido(cod, false);
}

// ---------------------------------------------------------------- module

TREP_Funcionario::TREP_Funcionario(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoFuncionario(), std::move(janelas), db)
{
}

void TREP_Funcionario::AoCriarDM(TDMCadastro &dm)
{
    m_dmFuncionario = std::make_unique<TDMREP_Funcionario>(dm, database());
}

void TREP_Funcionario::LocateFuncionario(QLineEdit *edit)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("LocateFuncionario"), [&] {
        DataSet *l = m_dmFuncionario->QListaLoockupREP_Funcionario;
        if (!l->isActive())
            l->open();
        if (edit->text().isEmpty())
            return;
        l->locate(QStringLiteral("nome"), edit->text(), LocateCaseInsensitive | LocatePartialKey);
    });
}

void TREP_Funcionario::SelecionarTodosCheckbox(QCheckBox *check)
{
    SelecionarTodos(check->isChecked());
}

void TREP_Funcionario::SelecionarTodos(bool marcado)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("SelecionarTodosCheckbox"), [&] {
        DataSet *l = m_dmFuncionario->QListaLoockupREP_Funcionario;
        if (!l->isActive())
            l->open();
        {
            // One pass: the grids and lookups on the list hear of it once, at the end.
            DataSetBulk lote(*l);
            if (l->isEditing())
                l->post();
            const int n = l->recordCount();
            for (int linha = 1; linha <= n; ++linha) {
                l->moveTo(linha);
                l->edit();
                l->setValue(kMarcado, marcado);
                l->post();
            }
            l->first();
        }
        // A "marked only" view follows the new marks.
        if (m_dmFuncionario->FiltroListaLoockup().SomenteMarcados)
            m_dmFuncionario->FiltrarListaLoockup(m_dmFuncionario->FiltroListaLoockup());
    });
}

QString TREP_Funcionario::ApenasNumeros(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (const QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}
