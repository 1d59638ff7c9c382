/*
 * Runs the employee register and the schedule-validity periods tied to it. Its data module adds a
 * mark column and a filter to the lookup list, from which FuncionariosMarcados collects the marked
 * employees, and keeps a second list of dismissed employees. A save checks the PIS and the form
 * and compares the stored schedule and parameter set with the edited ones. When either changed, it
 * asks from which date the new one applies. The hooks handed to GravaCadastro then write the
 * validity periods and link a new employee to the active clocks and to earlier punches.
 * HorarioVigente, ParametroVigente and VigenciasNoPeriodo read those periods back, falling back on
 * the employee's own columns.
 */
#include "timekeeping/cadastros/rep_funcionario.h"

#include "core/dados/marcarlista.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/consultasql.h"
#include "shell/framework/controles.h"
#include "shell/framework/formhelpers.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/ponto/vinculopontos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("Funcionário");
const QString kTabela = QStringLiteral("repfuncionario");
// Name of the calculated boolean column of the lookup list that holds each employee's mark; used
// by the filter, the scan for marked codes and SelecionarTodos.
const QString kMarcado = QStringLiteral("marcado");

// Error text passed to every query on the save path.
const QString kErroGravar = QStringLiteral("Erro ao gravar em ") + kTabela;

QDate dia(const QDate &d)
{
    // An invalid date stands for today; used for a missing admission date and a missing start of
    // validity.
    return d.isValid() ? d : QDate::currentDate();
}

// Codes below 1 are stored empty.
QVariant codigoOuNulo(int codigo)
{
    // A QVariant with an Int meta type and no value is a null integer, so the column gets NULL: 0
    // or -2 give NULL, and 7 gives 7.
    return codigo < 1 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(codigo);
}

// The employee's own schedule and parameter set; nullopt for an unknown employee.
std::optional<std::pair<int, int>> proprios(int CodFuncionario, const QSqlDatabase &db)
{
    // Nulls in either column read as 0, so an employee without a schedule still yields a pair,
    // e.g. (0, 5).
    QSqlQuery f = ExecutarConsultaNomeada(db, QStringLiteral("SELECT coalesce(codrephorario, 0), coalesce(codrepparametros, 0) "
                                              "FROM repfuncionario WHERE codrepfuncionario = :codfunc"),
                           {{"codfunc", CodFuncionario}}, kErroGravar);
    if (!f.next())
        return std::nullopt;
    return std::make_pair(f.value(0).toInt(), f.value(1).toInt());
}

int vigente(TCampoVigencia campo, int CodFuncionario, const QDate &Data, const QSqlDatabase &db)
{
    const auto p = proprios(CodFuncionario, db);
    // The employee's own column is passed to VigenteEm as the default for that single day; an
    // unknown employee passes 0.
    const int padrao = !p ? 0 : campo == TCampoVigencia::Horario ? p->first : p->second;
    return VigenteEm(LerVigencias(db, CodFuncionario, Data, Data), Data, padrao, campo);
}

// The list's columns; dates as "DD/MM/YYYY" text.
const QString kColunasLista = QStringLiteral(
    "rf.codrepfuncionario, rf.matricula, rf.pis, rf.nome, rf.ctps, rf.cpf, rf.rg, rf.codrepcargo, "
    "rf.codrepdepartamento, rf.codrephorario, rf.codrepparametros, "
    "to_char(rf.dataadmissao, 'DD/MM/YYYY') as dataadmissao, to_char(rf.datademissao, 'DD/MM/YYYY') as datademissao, "
    "to_char(rf.datanascimento, 'DD/MM/YYYY') as datanascimento, rf.sexo, rf.telefone1, rf.email, rf.horista, "
    "rf.demitido, rc.descricao");

QList<TCampoCadastro> campos()
{
    // The code and the registration number are checked for duplicates; the code is shown but
    // cannot be edited.
    return {
        {.Coluna = "codrepfuncionario", .Titulo = "Código", .Tipo = tcInteiro, .VerificaDuplicado = true,
         .Habilitado = false},
        {.Coluna = "matricula", .Titulo = "Matrícula", .VerificaDuplicado = true, .MesmaLinha = true},
        {.Coluna = "nome", .Titulo = "Nome", .Obrigatorio = true, .MesmaLinha = true},
        {.Coluna = "pis", .Titulo = "PIS", .SomenteNumeros = true},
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
        {.Coluna = "foto", .Titulo = " Foto Funcionário ", .Tipo = tcImagem, .MesmaLinha = true},
    };
}

} // namespace

const TDescricaoCadastro &DescricaoFuncionario()
{
    // The list and the lookup read only rows with demitido false; the lookup is ordered by name
    // and then code, so equal names keep a fixed order. The "marcado" column has no SQL source:
    // the data module adds it as a calculated field.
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
    // These members point at the data sets of the base module passed in; this constructor does not
    // create them.
    QListaREP_Funcionario = base.QLista;
    DSListaREP_Funcionario = base.DSLista;
    TabREP_Funcionario = base.Tab;
    QPesquisaREP_Funcionario = base.QPesquisa;
    QHistoricoRegistroREP_Funcionario = base.QHistoricoRegistro;

    QListaLoockupREP_Funcionario = base.QListaLoockup;
    // The mark is a calculated field of the loaded rows, not a column of repfuncionario.
    QListaLoockupREP_Funcionario->addCalculatedField(kMarcado, FieldKind::Boolean, QStringLiteral("Marcado"));
    QListaLoockupREP_Funcionario->setUpdateTable(QString(), {QStringLiteral("codrepfuncionario")});
    DSListaLoockupREP_Funcionario = base.DSListaLoockup;

    const TDescricaoCadastro &d = DescricaoFuncionario();
    // A separate list of dismissed employees, created with this object as parent, with the same
    // columns and field metadata as the main list and ordered by code.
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
    // Opens the lookup the first time and refreshes it afterwards.
    DataSet *l = QListaLoockupREP_Funcionario;
    if (l->isActive())
        l->refresh();
    else
        l->open();
}

void TDMREP_Funcionario::FiltrarListaLoockup(const TFiltroListaFuncionario &filtro)
{
    // The filter is kept so FuncionariosMarcados can put it back after scanning every row.
    m_filtro = filtro;
    DataSet *l = QListaLoockupREP_Funcionario;
    const TFiltroListaFuncionario f = filtro;
    // With no criterion set the whole list is wanted, so the filter is cleared instead of set to a
    // predicate that passes every row.
    if (!f.SomenteMarcados && f.CodFuncionario <= 0 && f.CodCargo <= 0 && f.CodDepartamento <= 0
        && f.CodIdentificacao <= 0) {
        l->clearFilter();
        return;
    }
    // The predicate holds its own copy f, so later changes to m_filtro do not reach it. A code of
    // 0 or less matches any row; e.g. CodCargo 3 with CodDepartamento 0 keeps every row of
    // position 3 in any department, and SomenteMarcados also drops unmarked rows.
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
    // Reads by row index and field index across every record the unfiltered list holds.
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcado).toBool())
            codigos << l->valueAt(i, codigo).toInt();
    if (filtrada)
        const_cast<TDMREP_Funcionario *>(this)->FiltrarListaLoockup(m_filtro);
    return codigos;
}

void TDMREP_Funcionario::definirDemitido(int cod, bool demitido)
{
    // Writes only the demitido flag; the error message names the employee's code.
    ExecutarConsulta(m_db, QStringLiteral("update repfuncionario set demitido = ? where codrepfuncionario = ?"),
                     {demitido, cod}, QStringLiteral("Erro ao gravar a demissão do funcionário %1").arg(cod));
}

void TDMREP_Funcionario::QDemitir(int cod)
{
    // The employee leaves the main list and the lookup, which read only rows with demitido false,
    // and appears in QLista_FuncionarioDemitido.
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
    // Each new base data module gets its own wrapper; assigning the unique_ptr releases the
    // previous one.
    m_dmFuncionario = std::make_unique<TDMREP_Funcionario>(dm, database());
}

void TREP_Funcionario::LocateFuncionario(QLineEdit *edit)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("LocateFuncionario"), [&] {
        DataSet *l = m_dmFuncionario->QListaLoockupREP_Funcionario;
        if (!l->isActive())
            l->open();
        // An empty text only opens the lookup; otherwise the cursor moves to the first name
        // beginning with the text, ignoring case, e.g. "ana" finds "Ana Paula".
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
        DefinirEmTodas(*l, kMarcado, marcado);
        // A "marked only" view follows the new marks.
        if (m_dmFuncionario->FiltroListaLoockup().SomenteMarcados)
            m_dmFuncionario->FiltrarListaLoockup(m_dmFuncionario->FiltroListaLoockup());
    });
}

QString TREP_Funcionario::ApenasNumeros(const QString &Texto)
{
    return Digitos(Texto);
}

void TREP_Funcionario::Gravar(bool FecharCadastro)
{
    // The one-argument save passes 0, so an edited row without a code has no fallback code.
    Gravar(FecharCadastro, 0);
}

std::optional<QDate> TREP_Funcionario::PerguntarInicioVigencia()
{
    // The prompt starts with today's date and repeats after every unreadable date, e.g. an
    // impossible 31 February; only a cancel leaves the loop, returning nullopt.
    QString valor = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (;;) {
        if (!ObterValorCampo(QStringLiteral("Vigência do Novo Horário"),
                             QStringLiteral("O horário ou perfil de parâmetros deste colaborador foi alterado.\n"
                                            "Informe a data de início da vigência do novo horário (DD/MM/AAAA):\n"
                                            "(Espelhos anteriores a esta data manterão o horário antigo)"),
                             valor, 10))
            return std::nullopt;
        // The input is trimmed first, so spaces around the date are accepted.
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
        MostrarAlerta(QStringLiteral("Data de início inválida!"), TAPressioneESC);
    }
}

bool TREP_Funcionario::VerificarPIS()
{
    CriarDM();
    DataSet *t = DM()->Tab;
    // With no open table or no row there is nothing to check, and the save may go on.
    if (!t->isActive() || t->isEmpty())
        return true;
    const QString digitos = ApenasNumeros(t->value(QStringLiteral("pis")).toString());
    // The digits-only value is written back only while editing, so the saved PIS holds digits
    // only.
    if (t->isEditing() && digitos != t->value(QStringLiteral("pis")).toString())
        t->setValue(QStringLiteral("pis"), digitos);
    // Fewer than 11 digits stops the save; an empty PIS passes, since the field is not required.
    if (!digitos.isEmpty() && digitos.size() < 11) {
        MostrarAlerta(QStringLiteral("Informe 11 digitos no campo PIS"), TAPressioneESC);
        return false;
    }
    if (digitos.isEmpty())
        return true;
    // A flag read from repconfiguracao skips the check-digit test.
    QSqlQuery q = ExecutarConsulta(t->database(), QStringLiteral("select naotestarpiscadastro from repconfiguracao limit 1"));
    if (q.next() && q.value(0).toBool())
        return true;
    // A leading zero weighs nothing in the check: the 11 digits are checked as they are.
    if (!PISValido(digitos))
        MostrarAlerta(QStringLiteral("Pis Incorreto, Verifique e Informe Novamente!"), TAPressioneESC);
    // A failed check-digit test only warns: the method still returns true and the save goes on.
    return true;
}

void TREP_Funcionario::Gravar(bool FecharCadastro, int codfuncionario)
{
    CriarDM();
    QWidget *form = FCadastro;
    DataSet *tab = DM()->Tab;
    bool prosseguir = false;
    bool mudou = false;
    int horarioAntigo = 0, parametroAntigo = 0;
    // For an insertion, admissao keeps the form's value, which may be empty; GravarVigenciaInicial
    // then uses today through dia().
    QDate admissao, inicio = QDate::currentDate();
    guarded(Modulo(), Tabela(), QStringLiteral("Gravar"), [&] {
        if (!form)
            Falhar(QStringLiteral("A janela de cadastro não está aberta."));
        if (!VerificarPIS())
            return;
        // Order: PIS, required fields, the module's own confirmations, the duplicate check, then
        // its own checks; the first refusal returns with prosseguir false and nothing written.
        if (!VerificaCamposObrigatorios(form) || !ConfirmacoesProprias()
            || !VerificaRegistroExistente(Tabela(), CampoCodigo(), QString(), form) || !VerificacoesProprias())
            return;
        admissao = tab->value(QStringLiteral("dataadmissao")).toDate();
        // Only an edit compares with the stored row: schedule, parameter set and admission date
        // are read back from the database, not from the form.
        if (tab->state() == DataSetState::Edit) {
            int cod = tab->value(CampoCodigo()).toInt();
            // A row without a code falls back on the code passed by the caller.
            if (cod == 0)
                cod = codfuncionario;
            QSqlQuery q = ExecutarConsultaNomeada(tab->database(),
                                   QStringLiteral("SELECT codrephorario, codrepparametros, dataadmissao FROM "
                                                  "repfuncionario WHERE codrepfuncionario = :cod"),
                                   {{"cod", cod}}, kErroGravar);
            if (q.next()) {
                horarioAntigo = q.value(0).toInt();
                parametroAntigo = q.value(1).toInt();
                admissao = q.value(2).toDate();
                // A change to either one counts; e.g. schedule 2 kept and parameter set changed
                // from 1 to 3 asks for a start date. An employee not found in the table leaves
                // mudou false.
                mudou = tab->value(QStringLiteral("codrephorario")).toInt() != horarioAntigo
                        || tab->value(QStringLiteral("codrepparametros")).toInt() != parametroAntigo;
            }
            // The stored admission date replaces the form's and is made valid here, so
            // AtualizarVigencia never takes its 3650-day fallback on this path.
            if (!admissao.isValid())
                admissao = QDate::currentDate();
            if (mudou) {
                // Cancelled: back to the register, nothing written.
                const std::optional<QDate> escolhido = PerguntarInicioVigencia();
                if (!escolhido)
                    return;
                inicio = *escolhido;
            }
        }
        prosseguir = true;
    });
    if (!prosseguir)
        return;
    // Null when the form is not a TJanelaRegistro; GravaCadastro then gets no calling list.
    auto *jr = dynamic_cast<TJanelaRegistro *>(form);
    TGanchosGravacao ganchos;
    ganchos.AntesDeAplicar = [&](bool) {
        // The periods are written below: the table's trigger stands aside for this transaction.
        ExecutarConsultaNomeada(tab->database(), QStringLiteral("select set_config('prontivex.vigencia_pelo_cadastro', 'on', true)"), {}, kErroGravar);
    };
    // insercao selects the path: a new employee gets the first validity period from the admission
    // date and a link to each active clock, and an edited one gets new periods only when schedule
    // or parameters changed. The lambdas capture the locals of Gravar by reference.
    ganchos.DepoisDeAplicar = [&](bool insercao) {
        // The code is read from the row at this point; 0 or less falls back on codfuncionario.
        int cod = tab->value(CampoCodigo()).toInt();
        if (cod <= 0)
            cod = codfuncionario;
        const int horario = tab->value(QStringLiteral("codrephorario")).toInt();
        const int parametros = tab->value(QStringLiteral("codrepparametros")).toInt();
        if (insercao) {
            GravarVigenciaInicial(cod, horario, parametros, admissao);
            VincularRelogiosAtivos(cod);
        } else if (mudou) {
            AtualizarVigencia(cod, horarioAntigo, parametroAntigo, horario, parametros, admissao, inicio);
        }
        // Punches imported before the employee (or his PIS/CPF) was registered.
        VincularMarcacoesDoFuncionario(tab->database(), cod);
        // Clears the setting again inside the same transaction, so later statements of the
        // transaction do not see it turned on.
        ExecutarConsultaNomeada(tab->database(), QStringLiteral("select set_config('prontivex.vigencia_pelo_cadastro', '', true)"), {}, kErroGravar);
    };
    GravaCadastro(jr ? jr->ListaChamada : nullptr, Modulo(), Tabela(), tab, CampoCodigo(), form, FecharCadastro,
                  ganchos);
}

void TREP_Funcionario::GravarVigenciaInicial(int ACodFuncionario, int ACodHorario, int ACodParametros,
                                             const QDate &ADataAdmissao)
{
    // No period is written without an employee or a schedule; a missing parameter set is stored as
    // NULL and a missing admission date as today, and the period has no end (datafim NULL).
    if (ACodFuncionario < 1 || ACodHorario < 1)
        return;
    ExecutarConsultaNomeada(database(),
             QStringLiteral("INSERT INTO repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                            "codrepparametros, datainicio, datafim, created_at, updated_at) VALUES (:codfunc, "
                            ":codhorario, :codparam, :datainicio, NULL, NOW(), NOW())"),
             {{"codfunc", ACodFuncionario},
              {"codhorario", ACodHorario},
              {"codparam", codigoOuNulo(ACodParametros)},
              {"datainicio", dia(ADataAdmissao)}}, kErroGravar);
}

void TREP_Funcionario::AtualizarVigencia(int ACodFuncionario, int AHorarioAntigo, int AParametroAntigo,
                                         int ANovoHorario, int ANovoParametro, const QDate &ADataAdmissao,
                                         const QDate &ANovaDataInicio)
{
    // Nothing changes without an employee or a new schedule.
    if (ACodFuncionario <= 0 || ANovoHorario <= 0)
        return;
    const QSqlDatabase db = database();
    const QDate inicio = dia(ANovaDataInicio);
    // The old period ends the day before the new one starts; e.g. a start on the 10th of a month
    // gives an end on the 9th.
    const QDate fim = inicio.addDays(-1);
    QSqlQuery n = ExecutarConsultaNomeada(db, QStringLiteral("SELECT COUNT(*) FROM repfuncionariohorariovigencia WHERE "
                                              "codrepfuncionario = :codfunc"),
                           {{"codfunc", ACodFuncionario}}, kErroGravar);
    // An employee with no period yet first gets one for the old schedule, from admission (or 3650
    // days before the new start) to that end, so days before the change keep the old schedule;
    // with an old schedule of 0 none is written.
    const int periodos = n.next() ? n.value(0).toInt() : 0;
    if (periodos == 0) {
        if (AHorarioAntigo > 0)
            ExecutarConsultaNomeada(db,
                     QStringLiteral("INSERT INTO repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                                    "codrepparametros, datainicio, datafim, created_at, updated_at) VALUES (:codfunc, "
                                    ":codhorario, :codparam, :datainicio, :datafim, NOW(), NOW())"),
                     {{"codfunc", ACodFuncionario},
                      {"codhorario", AHorarioAntigo},
                      {"codparam", codigoOuNulo(AParametroAntigo)},
                      {"datainicio", ADataAdmissao.isValid() ? ADataAdmissao : inicio.addDays(-3650)},
                      {"datafim", fim}}, kErroGravar);
    } else {
        // With periods present, each one still open or ending on or after the new start is cut to
        // end the day before; e.g. with a start on the 10th, a period open since January and one
        // ending on the 20th both end on the 9th.
        ExecutarConsultaNomeada(db,
                 QStringLiteral("UPDATE repfuncionariohorariovigencia SET datafim = :datafim, updated_at = NOW() "
                                "WHERE codrepfuncionario = :codfunc   AND (datafim IS NULL OR datafim >= :novadata)"),
                 {{"datafim", fim}, {"codfunc", ACodFuncionario}, {"novadata", inicio}}, kErroGravar);
    }
    // The new schedule and parameter set then open a period from the chosen start with no end.
    ExecutarConsultaNomeada(db,
             QStringLiteral("INSERT INTO repfuncionariohorariovigencia (codrepfuncionario, codrephorario, "
                            "codrepparametros, datainicio, datafim, created_at, updated_at) VALUES (:codfunc, "
                            ":codhorario, :codparam, :datainicio, NULL, NOW(), NOW())"),
             {{"codfunc", ACodFuncionario},
              {"codhorario", ANovoHorario},
              {"codparam", codigoOuNulo(ANovoParametro)},
              {"datainicio", inicio}}, kErroGravar);
}

void TREP_Funcionario::VincularRelogiosAtivos(int ACodFuncionario)
{
    if (ACodFuncionario < 1)
        return;
    // One link row per active clock, each using the employee's code as the employee's number on
    // that clock; with no active clock nothing is inserted.
    ExecutarConsultaNomeada(database(),
             QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                            "SELECT r.codrep, :codfunc, :codigonorep FROM rep r WHERE r.ativo = True ORDER BY r.codrep"),
             {{"codfunc", ACodFuncionario}, {"codigonorep", ACodFuncionario}}, kErroGravar);
}

int HorarioVigente(int CodFuncionario, const QDate &Data, const QSqlDatabase &db)
{
    // Schedule in force on Data, from the period rows for that day, with the employee's own
    // schedule as default; 0 for an unknown employee.
    return vigente(TCampoVigencia::Horario, CodFuncionario, Data, db);
}

int ParametroVigente(int CodFuncionario, const QDate &Data, const QSqlDatabase &db)
{
    // Same lookup as HorarioVigente, for the parameter set.
    return vigente(TCampoVigencia::Parametros, CodFuncionario, Data, db);
}

QList<TVigenciaDia> VigenciasNoPeriodo(int CodFuncionario, const QDate &Inicio, const QDate &Fim, const QSqlDatabase &db)
{
    QList<TVigenciaDia> dias;
    // Invalid dates, a reversed range or an unknown employee give an empty list.
    if (!Inicio.isValid() || !Fim.isValid() || Fim < Inicio)
        return dias;
    const auto p = proprios(CodFuncionario, db);
    if (!p)
        return dias;
    // The periods are read once for the whole range and then resolved day by day: the 1st to the
    // 3rd of a month gives three entries, each with its schedule and parameter set.
    const QVector<TVigencia> vigencias = LerVigencias(db, CodFuncionario, Inicio, Fim);
    for (QDate d = Inicio; d <= Fim; d = d.addDays(1))
        dias.append({d, VigenteEm(vigencias, d, p->first, TCampoVigencia::Horario),
                     VigenteEm(vigencias, d, p->second, TCampoVigencia::Parametros)});
    return dias;
}
