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

// The report module: its data module and the launchers of the report windows (the main
// window's "Relatórios" menu). Made on first use, kept for the whole run.
class TREP_Relatorio
{
public:
    // Creates the report data module once, on the program's connection.
    void CriarDM();
    TDMREP_Relatorios *DM() const { return m_dm.get(); }
    // While it reads "FRelFaltaExtra" the time-sheet driver reports to that window.
    QString NomeFormularioChamador;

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

private:
    std::unique_ptr<TDMREP_Relatorios> m_dm;
};

TREP_Relatorio &REP_Relatorio();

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

// Registers the launchers of the report menu in the action registry.
void RegistrarRelatoriosPonto();
