#pragma once
#include "core/dados/dataset.h"
#include "core/relatorio/documento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDMREP_Relatorios;

// What the report windows ask of the report data module, without a window: each routine sets
// the parameters, the choice and the order its report depends on (leftovers of an earlier run
// change nothing) and answers whether there is a row to print. The choice of employees is the
// ticked codes in pick-list order; an empty choice means everyone.

// Keeps the rows whose field (codrepfuncionario, codrepdepartamento) is one of the codes;
// lets every row through for an empty list.
DataSet::FilterFn FiltroCodigos(const QList<int> &codigos,
                                const QString &campo = QStringLiteral("codrepfuncionario"));

// The "Pontos" column of the punch reports: the punches joined by a blank up to the first
// empty one, those whose kind (tipos, slot by slot) is "D" left out; "FUNCIONÁRIO NÃO POSSUI
// PONTOS" when none is left.
QString TextoPontos(const QStringList &pontos, const QStringList &tipos = {});

// The day before the first day of the month of data (the default start of the bank window).
QDate VesperaDoMes(const QDate &data);
// The previous calendar month of hoje: the reports' default period.
QDate InicioMesAnterior(const QDate &hoje = QDate::currentDate());
QDate FimMesAnterior(const QDate &hoje = QDate::currentDate());

bool AbrirEscalaRevezamento(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos);
bool AbrirFaltasJustificadas(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos);
// Reduced: one row per vacation that overlaps the period; otherwise one row per day in it.
bool AbrirFerias(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos, bool reduzido);
bool AbrirHorarioFuncionario(TDMREP_Relatorios &dm, const QList<int> &codigos);
bool AbrirPontosManuais(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos);
// The chosen employees' day records of one day, by name (an employee without one shows once).
bool AbrirPontoPorDia(TDMREP_Relatorios &dm, const QDate &dia, const QList<int> &codigos);
// The same for a period, by date then name.
bool AbrirPontoPorPeriodo(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos);
// Day records of the employees of the chosen departments, by department, name and date.
bool AbrirPontoPorDepartamento(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2,
                               const QList<int> &departamentos);

// Absences that overlap the period, of the ticked justifications (none ticked: all) and, when
// above 0, of that department, employee and group.
struct TFiltroFaltasDepartamento {
    QDate inicial, final;
    QStringList justificativas;
    int departamento = 0, funcionario = 0, identificacao = 0;
};
bool AbrirFaltasPorDepartamento(TDMREP_Relatorios &dm, const TFiltroFaltasDepartamento &filtro);

// Days of absence from the last computed time sheet and the days marked absent.
bool AbrirFaltasPorDia(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos);

enum class TSituacaoFuncionario { Todos, Ativos, Demitidos };
// The employee register; funcionario > 0 keeps that employee only.
bool AbrirDadosCliente(TDMREP_Relatorios &dm, TSituacaoFuncionario situacao, int funcionario);
// Birthdays of the current month (not dismissed) or of the month 1..12 (everyone).
bool AbrirAniversariantes(TDMREP_Relatorios &dm);
bool AbrirFiltraAniversariante(TDMREP_Relatorios &dm, int mes);
// "01".."12" (blanks ignored) as the month number; 0 for anything else.
int LerMes(const QString &texto);
QString NomeMes(int mes); // "Janeiro" .. "Dezembro"

// ---- Hour-bank statement ----

struct TOpcoesExtratoBH {
    QDate inicial, final;  // the period
    QString de, ate;       // "Calcular de" and "Calcular até" as typed (dd/MM/yyyy or empty mask)
    bool zerado = true;    // "Iniciar Com Banco de Horas Zerado"
    // The prior balance of one employee (when not zerado).
    std::function<QString(int codfuncionario)> saldoAnterior;
};

struct TSaldoExtratoBH {
    bool temLinhas = false;
    QString soma, anterior, total;
};

// SOMA, ANTERIOR and TOTAL of one employee.
TSaldoExtratoBH SaldoExtratoBH(TDMREP_Relatorios &dm, const TOpcoesExtratoBH &opcoes, int codfuncionario);

// The statement of every chosen employee that has rows, one after the other in the choice's
// order; an empty document when nobody is chosen or nobody has rows. Its line "Anterior" names
// the period the prior balance covers (TREP_Relatorio::SaldoAnteriorBH): "de a ate" when the
// employee's parameter set counts the bank from its initial date, "até ate" otherwise, and is
// left out when the bank starts at zero.
rel::Documento ExtratoBancoHoras(TDMREP_Relatorios &dm, const TOpcoesExtratoBH &opcoes, const QList<int> &codigos);

// The hour-bank start of a parameter set (the first one when codrepparametros <= 0, or of
// the employee's own set through ParametroDoFuncionario).
struct TPadraoBH {
    bool utilizardatainicialbh = false;
    QDate datainicial; // bh_datbancoinicialpadrao; invalid when empty
};
TPadraoBH LerPadraoBH(const QSqlDatabase &db, int codrepparametros);
int ParametroDoFuncionario(const QSqlDatabase &db, int codfuncionario);

// The employees not dismissed of the departments (of every department when none), by name.
QList<int> FuncionariosDosDepartamentos(const QSqlDatabase &db, const QList<int> &departamentos);
