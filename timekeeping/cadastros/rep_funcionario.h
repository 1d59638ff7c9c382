#pragma once
#include "shell/framework/cadastro.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <optional>

class QCheckBox;
class QLineEdit;

// The employee register (repfuncionario).
const TDescricaoCadastro &DescricaoFuncionario();

// What the employee pick list shows. Zero codes and false leave that condition out; the
// conditions add up.
struct TFiltroListaFuncionario
{
    bool SomenteMarcados = false; // "marked only"
    int CodFuncionario = 0;       // one employee
    int CodCargo = 0;
    int CodDepartamento = 0;
    int CodIdentificacao = 0;     // the grouping
};

// The employee data module: the register's queries under their own names, the pick list with
// its local mark, the dismissed employees and the dismissal and readmission statements.
class TDMREP_Funcionario : public QObject
{
    Q_OBJECT
public:
    TDMREP_Funcionario(TDMCadastro &base, const QSqlDatabase &db);

    DataSet *QListaREP_Funcionario = nullptr;
    DataSource *DSListaREP_Funcionario = nullptr;
    DataSet *TabREP_Funcionario = nullptr;
    DataSet *QPesquisaREP_Funcionario = nullptr;
    DataSet *QHistoricoRegistroREP_Funcionario = nullptr;

    // The pick list: employees not dismissed, by name, with the local Boolean "marcado"
    // (false on every row each time the list is opened or refreshed; a grid's marker column
    // edits it).
    DataSet *QListaLoockupREP_Funcionario = nullptr;
    DataSource *DSListaLoockupREP_Funcionario = nullptr;

    DataSet *QLista_FuncionarioDemitido = nullptr;
    DataSource *DSLista_FuncionarioDemitido = nullptr;

    // Opens the pick list, or refreshes it (which clears every mark).
    void AbrirListaLoockup();
    // Shows only the rows the filter lets through; the marks of hidden rows are kept.
    void FiltrarListaLoockup(const TFiltroListaFuncionario &filtro);
    TFiltroListaFuncionario FiltroListaLoockup() const { return m_filtro; }
    // The codes of the marked employees, in the list's order, hidden rows included: what a
    // window hands to the computation.
    QList<int> FuncionariosMarcados() const;

    // "update repfuncionario set demitido = true/false where codrepfuncionario = :cod".
    void QDemitir(int cod);
    void QReadmitir(int cod);

private:
    void definirDemitido(int cod, bool demitido);

    QSqlDatabase m_db;
    TFiltroListaFuncionario m_filtro;
};

// The employee module (TREP_Funcionario): the pattern's routines, the pick-list routines that
// the windows choosing employees call, the save with its validity periods and clock links.
class TREP_Funcionario : public TModuloCadastro
{
public:
    explicit TREP_Funcionario(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // The employee data module, made by CriarDM (null before).
    TDMREP_Funcionario *DMREP_Funcionario() const { return m_dmFuncionario.get(); }

    // Lista (of the pattern) fills a lookup from the pick list, opened or refreshed (which
    // clears the marks), shown "nome", key "codrepfuncionario"; disabled when its field is
    // read-only.
    // Moves the pick list to the first employee whose name begins with the edit's text, any
    // case; no match leaves it where it is.
    void LocateFuncionario(QLineEdit *edit);
    // Sets "marcado" of every row the pick list shows to the box's state.
    void SelecionarTodosCheckbox(QCheckBox *check);
    void SelecionarTodos(bool marcado);

    // The text with every character outside "0" to "9" removed.
    static QString ApenasNumeros(const QString &Texto);

    // The save ("Confirmar" closing, the navigation buttons not): the PIS check, required
    // fields and duplicates; for a changed schedule or parameter set the start of the new
    // validity ("Vigência do Novo Horário"; cancelled, nothing is saved); then the
    // record, its validity periods and, for a new employee, a link to every active clock, in
    // one transaction. codfuncionario: the code the window shows, used when the record's
    // reads 0.
    void Gravar(bool FecharCadastro) override;
    void Gravar(bool FecharCadastro, int codfuncionario);

    // The PIS of the record being edited: its digits written back; fewer than 11 digits says
    // "Informe 11 digitos no campo PIS" and answers false. A wrong check digit only warns
    // (unless repconfiguracao.naotestarpiscadastro), since the field may hold a CPF.
    bool VerificarPIS();

    // The validity periods written by the save. Dates count by their day; an invalid date
    // stands for today. Nothing happens for an employee or schedule code below 1; a
    // parameter set below 1 is stored empty.
    void GravarVigenciaInicial(int ACodFuncionario, int ACodHorario, int ACodParametros, const QDate &ADataAdmissao);
    // Every day before ANovaDataInicio keeps the old pair, every day from it on the new one:
    // an employee without periods gets the old one (from the admission date, else ten years
    // back) closed the day before; periods open or ending on or after the start are closed
    // the day before it; then the new period opens at the start.
    void AtualizarVigencia(int ACodFuncionario, int AHorarioAntigo, int AParametroAntigo, int ANovoHorario,
                           int ANovoParametro, const QDate &ADataAdmissao, const QDate &ANovaDataInicio);

    // Links a new employee to every active clock, the user number on the clock = its code.
    void VincularRelogiosAtivos(int ACodFuncionario);

    // Asks the start of a new schedule's validity (today proposed) until a date is given;
    // nothing when the question is cancelled.
    static std::optional<QDate> PerguntarInicioVigencia();

protected:
    void AoCriarDM(TDMCadastro &dm) override;

private:
    std::unique_ptr<TDMREP_Funcionario> m_dmFuncionario;
};

// The schedule and the parameter set in force for an employee on a day: of the periods that
// contain the day, the one that starts last; the employee's own columns when none does or its
// value is empty.
int HorarioVigente(int CodFuncionario, const QDate &Data, const QSqlDatabase &db = DefaultConnection());
int ParametroVigente(int CodFuncionario, const QDate &Data, const QSqlDatabase &db = DefaultConnection());
// The same rule for every day of a period, in one query (0 for an unknown employee).
struct TVigenciaDia
{
    QDate Data;
    int CodHorario = 0;
    int CodParametros = 0;
};
QList<TVigenciaDia> VigenciasNoPeriodo(int CodFuncionario, const QDate &Inicio, const QDate &Fim,
                                       const QSqlDatabase &db = DefaultConnection());

// The program's employee module (main connection), made on first use and kept for the run.
TREP_Funcionario &REP_Funcionario();
