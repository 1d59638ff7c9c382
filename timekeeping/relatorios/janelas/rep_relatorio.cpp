/*
 * Runs the report windows of the timekeeping menu and holds the hook that shows prepared reports.
 * Each launcher of TREP_Relatorio goes through Chamar, which hands a factory to
 * ChamarJanelaRelatorio. That function creates the shared data module if needed and shows the
 * window modally. It then deletes the window and, unless told not to, calls LiberaMemoria; any
 * exception is logged. RegistrarRelatoriosPonto binds action names to these launchers on the
 * REP_Relatorio() instance. VisualizarRelatorio sends a document to the hook set by
 * DefinirVisualizadorRelatorios, or to rel::Visualizar when none is set.
 */
#include "timekeeping/relatorios/janelas/rep_relatorio.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/processos.h"
#include "core/relatorio/janela/visualizacao.h"
#include "shell/framework/acoes.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/relbancohora.h"
#include "timekeeping/relatorios/janelas/relcadfuncionario.h"
#include "timekeeping/relatorios/janelas/relescaladehorario.h"
#include "timekeeping/relatorios/janelas/relfaltasextras.h"
#include "timekeeping/relatorios/janelas/relfaltasjustificadas.h"
#include "timekeeping/relatorios/janelas/relfaltaspordepartamento.h"
#include "timekeeping/relatorios/janelas/relfaltaspordia.h"
#include "timekeeping/relatorios/janelas/relfaltasporperiodo.h"
#include "timekeeping/relatorios/janelas/relferias.h"
#include "timekeeping/relatorios/janelas/relhorariofuncionario.h"
#include "timekeeping/relatorios/janelas/relpontopordepartamento.h"
#include "timekeeping/relatorios/janelas/relpontopordia.h"
#include "timekeeping/relatorios/janelas/relpontosmanuais.h"

#include <QDialog>
#include <QPointer>

namespace {

// The hook is a function-local static, so it exists on first use; while it is empty,
// VisualizarRelatorio falls back to rel::Visualizar.
TVisualizador &Visualizador()
{
    static TVisualizador v;
    return v;
}

// Each window class keeps its open instance in Instancia while its launcher runs.
template <class J>
void Chamar(const QString &nome, QWidget *dono, bool liberar = true)
{
    ChamarJanelaRelatorio(
        nome, dono,
        [](QWidget *p) -> QDialog * {
            // An open window is reused. Instancia is a QPointer, so once ChamarJanelaRelatorio
            // deletes the window it reads null again, and the next launch builds a new one.
            if (!J::Instancia)
                J::Instancia = new J(p);
            return J::Instancia;
        },
        liberar);
}

} // namespace

void TREP_Relatorio::CriarDM()
{
    // Later calls keep the existing module, so every launcher shares one.
    if (!m_dm)
        m_dm = std::make_unique<TDMREP_Relatorios>();
}

TREP_Relatorio &REP_Relatorio()
{
    static TREP_Relatorio modulo;
    return modulo;
}

void ChamarJanelaRelatorio(const QString &nome, QWidget *dono, const std::function<QDialog *(QWidget *)> &fabrica,
                           bool liberarMemoria)
{
    // If CriarDM or the factory throws, the cleanup guard below does not exist yet, and the
    // exception goes straight to the log with the launcher's name.
    try {
        REP_Relatorio().CriarDM();
        QPointer<QDialog> janela = fabrica(dono);
        // The guard's destructor runs when the try block is left, whether normally or by an
        // exception from exec, and before the catch. If the window was already destroyed, the
        // QPointer yields null and the delete does nothing.
        struct Liberar {
            QPointer<QDialog> &j;
            bool memoria;
            ~Liberar()
            {
                delete j.data();
                if (memoria)
                    LiberaMemoria();
            }
        } liberar{janela, liberarMemoria};
        janela->exec();
    } catch (...) {
        // Logged and shown: a report that does not open says why.
        GravarLogErro(nome, QStringLiteral("REP_RELATORIO"), QStringLiteral("ChamaCadastro"), TextoExcecaoAtual(),
                      true);
    }
}

void DefinirVisualizadorRelatorios(TVisualizador visualizador)
{
    // Assigning an empty function brings back the default preview.
    Visualizador() = std::move(visualizador);
}

void VisualizarRelatorio(const rel::Documento &documento, QWidget *dono)
{
    // An empty std::function tests false, so the default viewer is used.
    if (Visualizador())
        Visualizador()(documento, dono);
    else
        rel::Visualizar(documento, dono);
}

void TREP_Relatorio::ChamaEscalaHorario(QWidget *d) { Chamar<TFRelescaladehorario>(QStringLiteral("ChamaEscalaHorario"), d); }
void TREP_Relatorio::chamaFaltaDepartamento(QWidget *d) { Chamar<TFRelFaltasPorDepartamento>(QStringLiteral("chamaFaltaDepartamento"), d); }
void TREP_Relatorio::ChamaFaltasJustificadas(QWidget *d) { Chamar<TFRelFaltasJustificadas>(QStringLiteral("ChamaFaltasJustificadas"), d); }
void TREP_Relatorio::ChamaFaltasPeriodo(QWidget *d) { Chamar<TFRelFaltasporPeriodo>(QStringLiteral("ChamaFaltasPeriodo"), d); }
void TREP_Relatorio::ChamaFerias(QWidget *d) { Chamar<TFRelFerias>(QStringLiteral("ChamaFerias"), d); }
void TREP_Relatorio::ChamaHorarioFuncionario(QWidget *d) { Chamar<TFRelHorarioFuncionario>(QStringLiteral("ChamaHorarioFuncionario"), d); }
void TREP_Relatorio::ChamaPontosManuais(QWidget *d) { Chamar<TFRelPontosManuais>(QStringLiteral("ChamaPontosManuais"), d); }
void TREP_Relatorio::ChamaRelCadFuncionario(QWidget *d) { Chamar<TFRelCadFuncionario>(QStringLiteral("ChamaRelCadFuncionario"), d); }
void TREP_Relatorio::ChamaPontosDia(QWidget *d) { Chamar<TFRelPontoPorDia>(QStringLiteral("ChamaPontosDia"), d); }
void TREP_Relatorio::ChamaBancodeHoras(QWidget *d) { Chamar<TFRelBancoHoras>(QStringLiteral("ChamaBancodeHoras"), d); }
void TREP_Relatorio::ChamaFaltaExtra(QWidget *d) { Chamar<TFRelFaltaExtra>(QStringLiteral("ChamaFaltaExtra"), d); }
// Frees its window without trimming the memory.
void TREP_Relatorio::chamafaltasDia(QWidget *d) { Chamar<TFRelFaltasporDia>(QStringLiteral("chamafaltasDia"), d, false); }
void TREP_Relatorio::ChamaPontoPorDepartamento(QWidget *d) { Chamar<TFRelDepartamento>(QStringLiteral("ChamaPontoPorDepartamento"), d); }

void RegistrarRelatoriosPonto()
{
    using R = void (TREP_Relatorio::*)(QWidget *);
    // Each pair maps an action name to a member launcher; chamafaltasDia is the one that skips the
    // memory trim.
    const QList<QPair<QString, R>> lancadores = {
        {Acoes::ChamaEscalaHorario, &TREP_Relatorio::ChamaEscalaHorario},
        {Acoes::ChamaFaltaDepartamento, &TREP_Relatorio::chamaFaltaDepartamento},
        {Acoes::ChamaFaltasJustificadas, &TREP_Relatorio::ChamaFaltasJustificadas},
        {Acoes::ChamaFaltasPeriodo, &TREP_Relatorio::ChamaFaltasPeriodo},
        {Acoes::ChamaFerias, &TREP_Relatorio::ChamaFerias},
        {Acoes::ChamaHorarioFuncionario, &TREP_Relatorio::ChamaHorarioFuncionario},
        {Acoes::ChamaPontosManuais, &TREP_Relatorio::ChamaPontosManuais},
        {Acoes::RelCadFuncionario, &TREP_Relatorio::ChamaRelCadFuncionario},
        {Acoes::ChamaPontosDia, &TREP_Relatorio::ChamaPontosDia},
        {Acoes::ChamaBancodeHoras, &TREP_Relatorio::ChamaBancodeHoras},
        {Acoes::ChamaFaltaExtra, &TREP_Relatorio::ChamaFaltaExtra},
        {Acoes::ChamaFaltasDia, &TREP_Relatorio::chamafaltasDia},
        {Acoes::ChamaPontoPorDepartamento, &TREP_Relatorio::ChamaPontoPorDepartamento},
    };
    for (const auto &l : lancadores) {
        const R r = l.second;
        // The member pointer is captured by value because the loop variable does not outlive the
        // iteration; the instance is looked up when the action runs.
        Acoes::Registrar<Acoes::Rotina>(l.first, [r](QWidget *dono) { (REP_Relatorio().*r)(dono); });
    }
}
