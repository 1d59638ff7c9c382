/*
 * Launches the time-keeping report windows and sends their prepared reports to a viewer. Each
 * Chama* function gives its window class to Chamar, which hands ChamarJanelaRelatorio a factory
 * that reuses the class's Instancia or builds a new window. ChamarJanelaRelatorio opens the
 * reports data module first, shows the window modally, then deletes it and trims memory if asked,
 * and logs any exception. VisualizarRelatorio uses a replaceable viewer kept in a function-local
 * static, or rel::Visualizar when none is set. RegistrarRelatoriosPonto puts the launchers and the
 * day-record rebuild into the action registry under their Acoes names.
 */
#include "timekeeping/relatorios/janelas/lancadores.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/processos.h"
#include "core/relatorio/janela/visualizacao.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/gerardadosfuncionario.h"
#include "timekeeping/relatorios/janelas/relbancohora.h"
#include "timekeeping/relatorios/janelas/relcadfuncionario.h"
#include "timekeeping/relatorios/janelas/relescaladehorario.h"
#include "timekeeping/relatorios/janelas/relextratodehoras.h"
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

TVisualizador &Visualizador()
{
    // Built on first call and shared by DefinirVisualizadorRelatorios and VisualizarRelatorio; it
    // starts empty, so until a viewer is set the reports go to rel::Visualizar.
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
            // In the window classes shown, Instancia is a QPointer, so the delete at the end of a
            // launch nulls it and the next launch builds a fresh window.
            if (!J::Instancia)
                J::Instancia = new J(p);
            return J::Instancia;
        },
        liberar);
}

} // namespace

TDMREP_Relatorios &DMRelatorios()
{
    // CriarDM runs on every call; the result is checked afterwards, and a missing data module is
    // reported through Falhar with the message below.
    TREP_Relatorio &r = TREP_Relatorio::Instancia();
    r.CriarDM();
    if (!r.DM())
        Falhar(QStringLiteral("Não foi possível abrir os dados dos relatórios."));
    return *r.DM();
}

void ChamarJanelaRelatorio(const QString &nome, QWidget *dono, const std::function<QDialog *(QWidget *)> &fabrica,
                           bool liberarMemoria)
{
    try {
        // Opened before the factory runs, so a window constructor that reads DM() finds it; if
        // this throws, no window is built and the catch logs it.
        DMRelatorios();
        // A QPointer, so if the window is deleted while exec runs, the guard sees null and
        // deleting null does nothing.
        QPointer<QDialog> janela = fabrica(dono);
        // The guard is declared after the pointer it holds, and its destructor runs when exec
        // returns and also when it throws, so the window is deleted, and LiberaMemoria called when
        // asked, before the catch logs anything.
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
        // Blocks until the window closes; the window is not kept afterwards, because the guard
        // deletes it on leaving this block.
        janela->exec();
    } catch (...) {
        // Logged and shown: a report that does not open says why.
        GravarLogErro(nome, QStringLiteral("REP_RELATORIO"), QStringLiteral("ChamaCadastro"), TextoExcecaoAtual(),
                      true);
    }
}

void DefinirVisualizadorRelatorios(TVisualizador visualizador)
{
    // Moving in an empty function brings the default preview back.
    Visualizador() = std::move(visualizador);
}

void VisualizarRelatorio(const rel::Documento &documento, QWidget *dono)
{
    // The std::function tests false while empty, which selects rel::Visualizar.
    if (Visualizador())
        Visualizador()(documento, dono);
    else
        rel::Visualizar(documento, dono);
}

// The string given to Chamar is only the name written to the error log when the launch fails.
void ChamaEscalaHorario(QWidget *d) { Chamar<TFRelescaladehorario>(QStringLiteral("ChamaEscalaHorario"), d); }
void chamaFaltaDepartamento(QWidget *d) { Chamar<TFRelFaltasPorDepartamento>(QStringLiteral("chamaFaltaDepartamento"), d); }
void ChamaFaltasJustificadas(QWidget *d) { Chamar<TFRelFaltasJustificadas>(QStringLiteral("ChamaFaltasJustificadas"), d); }
void ChamaFaltasPeriodo(QWidget *d) { Chamar<TFRelFaltasporPeriodo>(QStringLiteral("ChamaFaltasPeriodo"), d); }
void ChamaFerias(QWidget *d) { Chamar<TFRelFerias>(QStringLiteral("ChamaFerias"), d); }
void ChamaHorarioFuncionario(QWidget *d) { Chamar<TFRelHorarioFuncionario>(QStringLiteral("ChamaHorarioFuncionario"), d); }
void ChamaPontosManuais(QWidget *d) { Chamar<TFRelPontosManuais>(QStringLiteral("ChamaPontosManuais"), d); }
void ChamaRelCadFuncionario(QWidget *d) { Chamar<TFRelCadFuncionario>(QStringLiteral("ChamaRelCadFuncionario"), d); }
void ChamaPontosDia(QWidget *d) { Chamar<TFRelPontoPorDia>(QStringLiteral("ChamaPontosDia"), d); }
void ChamaBancodeHoras(QWidget *d) { Chamar<TFRelBancoHoras>(QStringLiteral("ChamaBancodeHoras"), d); }
void ChamaFaltaExtra(QWidget *d) { Chamar<TFRelFaltaExtra>(QStringLiteral("ChamaFaltaExtra"), d); }
// Frees its window without trimming the memory.
void chamafaltasDia(QWidget *d) { Chamar<TFRelFaltasporDia>(QStringLiteral("chamafaltasDia"), d, false); }
void ChamaPontoPorDepartamento(QWidget *d) { Chamar<TFRelDepartamento>(QStringLiteral("ChamaPontoPorDepartamento"), d); }
void ChamaExtratoHoras(QWidget *d) { Chamar<TFRelExtratodeHoras>(QStringLiteral("ChamaExtratoHoras"), d); }
void ChamaDadosFuncionario(QWidget *d)
{
    // The log name here is written all in lower case, unlike the function's own name.
    Chamar<TFGerarDadosFuncionario>(QStringLiteral("chamadadosfuncionario"), d);
}

void RegistrarRelatoriosPonto()
{
    using R = void (*)(QWidget *);
    // Pairs each action name with its launcher as a plain function pointer, the form Acoes::Rotina
    // is registered with below.
    const QList<QPair<QString, R>> lancadores = {
        {Acoes::ChamaEscalaHorario, &ChamaEscalaHorario},
        {Acoes::ChamaFaltaDepartamento, &chamaFaltaDepartamento},
        {Acoes::ChamaFaltasJustificadas, &ChamaFaltasJustificadas},
        {Acoes::ChamaFaltasPeriodo, &ChamaFaltasPeriodo},
        {Acoes::ChamaFerias, &ChamaFerias},
        {Acoes::ChamaHorarioFuncionario, &ChamaHorarioFuncionario},
        {Acoes::ChamaPontosManuais, &ChamaPontosManuais},
        {Acoes::RelCadFuncionario, &ChamaRelCadFuncionario},
        {Acoes::ChamaPontosDia, &ChamaPontosDia},
        {Acoes::ChamaBancodeHoras, &ChamaBancodeHoras},
        {Acoes::ChamaFaltaExtra, &ChamaFaltaExtra},
        {Acoes::ChamaFaltasDia, &chamafaltasDia},
        {Acoes::ChamaPontoPorDepartamento, &ChamaPontoPorDepartamento},
        {Acoes::ChamaExtratoHoras, &ChamaExtratoHoras},
        {Acoes::ChamaDadosFuncionario, &ChamaDadosFuncionario},
    };
    // One registration per pair, in the order of the list.
    for (const auto &l : lancadores)
        Acoes::Registrar<Acoes::Rotina>(l.first, l.second);
    // "Pontos por Dia" and "Rel. Departamento" rebuild the day records before they read them.
    Acoes::Registrar<Acoes::OrganizarPontosFuncionarios>(
        Acoes::OrganizarPontosFuncionariosNome,
        [](const QDate &d1, const QDate &d2, const QList<int> &codigos, const QString &quem, bool recalcular) {
            // Each call fetches the manager and creates its data module before running the
            // rebuild, passing every argument through unchanged.
            TREP_Gerenciamento_Ponto &g = REP_Gerenciamento_Ponto();
            g.CriarDM();
            g.OrganizarPontosFuncionarios(d1, d2, codigos, quem, recalcular);
        });
}
