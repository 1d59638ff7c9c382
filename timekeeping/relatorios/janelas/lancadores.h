#pragma once
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TDMREP_Relatorios;
namespace rel {
class Documento;
}

// The launchers of the report windows (the main window's "Relatórios" menu). The windows share
// the time-sheet run's data module (TREP_Relatorio::Instancia().DM()).
TDMREP_Relatorios &DMRelatorios(); // created on first use

void ChamaEscalaHorario(QWidget *dono = nullptr);
void chamaFaltaDepartamento(QWidget *dono = nullptr);
void ChamaFaltasJustificadas(QWidget *dono = nullptr);
void ChamaFaltasPeriodo(QWidget *dono = nullptr);
void ChamaFerias(QWidget *dono = nullptr);
void ChamaHorarioFuncionario(QWidget *dono = nullptr);
void ChamaPontosManuais(QWidget *dono = nullptr);
void ChamaRelCadFuncionario(QWidget *dono = nullptr);
void ChamaPontosDia(QWidget *dono = nullptr);
void ChamaBancodeHoras(QWidget *dono = nullptr);
void ChamaFaltaExtra(QWidget *dono = nullptr);
void chamafaltasDia(QWidget *dono = nullptr);
void ChamaPontoPorDepartamento(QWidget *dono = nullptr);
void ChamaExtratoHoras(QWidget *dono = nullptr);
void ChamaDadosFuncionario(QWidget *dono = nullptr);

// The launcher's steps around a window made by fabrica: the data module, a fresh window shown
// modally, freed (also when showing raises) and the memory trimmed; an error is written to
// the error log under (nome, "REP_RELATORIO", "ChamaCadastro") and shown. For the report
// windows built elsewhere (the time sheet, the hour extract, the employee data export):
//   Acoes::Registrar<Acoes::Rotina>(Acoes::ChamaEspelho, [](QWidget *d) {
//       ChamarJanelaRelatorio("ChamaEspelho", d, [](QWidget *p) { return new TFEspelhoNovo(p); }); });
void ChamarJanelaRelatorio(const QString &nome, QWidget *dono, const std::function<QDialog *(QWidget *)> &fabrica,
                           bool liberarMemoria = true);

// Where the report windows show a prepared report (the preview; tests look at the pages).
using TVisualizador = std::function<void(const rel::Documento &, QWidget *)>;
void DefinirVisualizadorRelatorios(TVisualizador visualizador); // empty: the preview again
void VisualizarRelatorio(const rel::Documento &documento, QWidget *dono);

// Registers the launchers of the report menu and the day-record rebuild in the action registry.
void RegistrarRelatoriosPonto();
