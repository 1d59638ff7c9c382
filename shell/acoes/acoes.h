#pragma once
#include "core/base/progresso.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <any>
#include <functional>
#include <optional>
#include <type_traits>

class DataSource;
class QWidget;
class TDBLookupComboBoxC;

// The routines the main window reaches in the other subsystems. Each subsystem registers its
// routines here by name when the program starts (a registration function called from main);
// a menu entry or button whose routine is not registered is shown disabled. The main window
// knows only the names, so no shell code includes a window of a later subsystem.
namespace Acoes {

// Menu and button routines: called with the main window as owner (routines that open a window
// of their own may parent it there; the others ignore it).
using Rotina = std::function<void(QWidget *dono)>;

// Typed routines used by the timers and the date-range dialog.
// TREPEmailComprovante.ProcessarFilaPendentes(out QtdEnviados, out QtdErros) -> Boolean.
using ProcessarFilaPendentes = std::function<bool(int &QtdEnviados, int &QtdErros)>;
// cFuncoesModuloREP_Comunicacao.EnviarAFDNuvemAutomatico(out enviados, out erros).
// Every network call it makes must carry a time-out: it runs from a timer on the UI thread.
using EnviarAFDNuvemAutomatico = std::function<void(int &Enviados, int &Erros)>;
// cFuncoesModuloREP_Comunicacao.GerarAFDPeriodo(DataInicial, DataFinal).
using GerarAFDPeriodo = std::function<void(const QDate &DataInicial, const QDate &DataFinal)>;
// TREPNuvemAPI.TestarToken(token, base address of the cloud API, out report) -> Boolean: pings
// the cloud with the token; may raise on transport errors.
using TestarTokenNuvem = std::function<bool(const QString &Token, const QString &UrlApi, QString &Relatorio)>;
// TFAjudaIDFace.ExibirAjuda(the clock's model, its brand): the iDFace set-up guide, modal.
using ExibirAjudaIDFace = std::function<void(const QString &Modelo, const QString &Marca)>;
// A register's lookup routines (registered by its description as "<unit>.Lista" and
// "<unit>.Pesquisa"): fill the combo with the register's lookup list; open the register's
// search and write the chosen code into the combo's field.
using ListaLookup = std::function<void(TDBLookupComboBoxC *LCLista)>;
using PesquisaLookup = std::function<void(TDBLookupComboBoxC *LCLista)>;
// TREP_Gerenciamento_Ponto.OrganizarPontos(datainicial, datafinal, codfuncionario, quemchamou,
// RecalcularPonto) for each employee of codigos, in its order, the periods to rebuild rebuilt by
// groups: the employees' day records of the period are current when it returns.
using OrganizarPontosFuncionarios =
    std::function<void(const QDate &datainicial, const QDate &datafinal, const QList<int> &codigos,
                       const QString &quemchamou, bool RecalcularPonto)>;
// A child list embedded in a tab of its parent's register window: ChamaLista(the tab page,
// the parent's code, the parent window's data source) shows it, LiberaLista (a Rotina)
// frees it.
using ChamaListaFilho = std::function<void(QWidget *Painel, int CodigoPai, DataSource *DSPai)>;
// The time-sheet run (TREP_Relatorio.GerarEspelho): the calling window's pick list (the whole
// list in its order, the list under its filter when it has one, the ticked codes, the punch
// grid's employee or 0) and where the progress text goes. False: the run did not complete
// (its message was shown).
struct EscolhaEspelho {
    QVector<int> lista;
    std::optional<QVector<int>> listaFiltrada;
    QVector<int> marcados;
    int funcionarioGrade = 0;
};
using GerarEspelho = std::function<bool(const QDate &dtpInicial, const QDate &dtpFinal, const QDate &inicialbh,
                                        const QDate &finalbh, bool saldobh, bool IgnorarDadosSalvos,
                                        const QString &tipo, bool SomenteSaldo, const EscolhaEspelho &escolha,
                                        const TProgresso &progresso)>;

// Registry names. Registered under these names and with the types above.
// Shell (registers, employer, backup).
inline const QString CidadeChamaLista = QStringLiteral("cFuncoesModuloCidade.ChamaLista");
inline const QString AbrirEmitente = QStringLiteral("AbrirEmitente");
inline const QString CargoChamaLista = QStringLiteral("cFuncoesModuloREP_Cargo.ChamaLista");
inline const QString DepartamentoChamaLista = QStringLiteral("cFuncoesModuloREP_Departamento.ChamaLista");
inline const QString FeriadoChamaLista = QStringLiteral("cFuncoesModuloREP_Feriado.ChamaLista");
inline const QString EfetuarCopiaSeguranca = QStringLiteral("EfetuarCopiaSeguranca");

// Time-keeping registers.
inline const QString FuncionarioChamaLista = QStringLiteral("TREP_Funcionario.ChamaLista");
inline const QString HorarioChamaLista = QStringLiteral("TREP_Horario.ChamaLista");
inline const QString ParametroChamaLista = QStringLiteral("TREP_Parametro.ChamaLista");
inline const QString RepChamaLista = QStringLiteral("cFuncoesModuloREP.ChamaLista");
// The clock register window on a new record (a Rotina).
inline const QString RepChamaCadastro = QStringLiteral("cFuncoesModuloREP.ChamaCadastro");
inline const QString MotivoChamaLista = QStringLiteral("cFuncoesModuloREP_Motivo.ChamaLista");
inline const QString JustificativaChamaLista = QStringLiteral("cFuncoesModuloREP_Justificativa.ChamaLista");
inline const QString FaltaJustificadaChamaLista = QStringLiteral("cFuncoesModuloREP_Falta_Justificada.ChamaLista");
inline const QString FeriasChamaLista = QStringLiteral("cFuncoesModuloREP_Ferias.ChamaLista");
inline const QString BancoDeHorasChamaLista = QStringLiteral("cFuncoesModuloREP_Banco_de_Horas.ChamaLista");
inline const QString EscalonamentoChamaLista = QStringLiteral("cFuncoesModuloREP_Escalonamento.ChamaLista");
inline const QString GerenciamentoPontoChamaLista = QStringLiteral("TREP_Gerenciamento_Ponto.ChamaLista");
inline const QString HorarioVigencia = QStringLiteral("TFRepFuncionarioHorarioVigencia");
inline const QString RelCadFuncionario = QStringLiteral("TFRelCadFuncionario");

// Time-keeping reports.
inline const QString ChamaEspelho = QStringLiteral("TREP_Relatorio.ChamaEspelho");
inline const QString ChamaEscalaHorario = QStringLiteral("TREP_Relatorio.ChamaEscalaHorario");
inline const QString ChamaExtratoHoras = QStringLiteral("TREP_Relatorio.ChamaExtratoHoras");
inline const QString ChamaFaltaDepartamento = QStringLiteral("TREP_Relatorio.chamaFaltaDepartamento");
inline const QString ChamaFaltasJustificadas = QStringLiteral("TREP_Relatorio.ChamaFaltasJustificadas");
inline const QString ChamaFaltasPeriodo = QStringLiteral("TREP_Relatorio.ChamaFaltasPeriodo");
inline const QString ChamaFerias = QStringLiteral("TREP_Relatorio.ChamaFerias");
inline const QString ChamaHorarioFuncionario = QStringLiteral("TREP_Relatorio.ChamaHorarioFuncionario");
inline const QString ChamaPontosManuais = QStringLiteral("TREP_Relatorio.ChamaPontosManuais");
inline const QString ChamaPontosDia = QStringLiteral("TREP_Relatorio.ChamaPontosDia");
inline const QString ChamaBancodeHoras = QStringLiteral("TREP_Relatorio.ChamaBancodeHoras");
inline const QString ChamaFaltaExtra = QStringLiteral("TREP_Relatorio.ChamaFaltaExtra");
inline const QString ChamaFaltasDia = QStringLiteral("TREP_Relatorio.chamafaltasDia");
inline const QString ChamaPontoPorDepartamento = QStringLiteral("TREP_Relatorio.ChamaPontoPorDepartamento");
inline const QString ChamaDadosFuncionario = QStringLiteral("TREP_Relatorio.chamadadosfuncionario");
// The time-sheet run, typed GerarEspelho; both names reach the same run.
inline const QString GerarEspelhoNome = QStringLiteral("TREP_Relatorio.GerarEspelho");
inline const QString GerarRelatorioNome = QStringLiteral("TREP_Relatorio.GerarRelatorio");
inline const QString OrganizarPontosFuncionariosNome =
    QStringLiteral("TREP_Gerenciamento_Ponto.OrganizarPontosFuncionarios");

// Clock drivers.
// The employee's fingerprints in the "Biometria" tab of the employee window.
inline const QString BiometriaChamaLista = QStringLiteral("cFuncoesModuloREP_Biometria.ChamaLista");
inline const QString BiometriaLiberaLista = QStringLiteral("cFuncoesModuloREP_Biometria.LiberaLista");
inline const QString ExibirAjudaIDFaceNome = QStringLiteral("TFAjudaIDFace.ExibirAjuda");

// Punch collection, cloud, receipts and legal files.
inline const QString AjustarHorario = QStringLiteral("cFuncoesModuloREP_Comunicacao.AjustarHorario");
inline const QString EnviarEmpregador = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarEmpregador");
inline const QString EnviarFuncionarios = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarFuncionarios");
inline const QString EnviarHorarioVerao = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarHorarioVerao");
inline const QString EnviarQTDPapel = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarQTDPapel");
inline const QString ReceberMarcacoes = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberMarcacoes");
inline const QString ReceberMarcacoesArquivo = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberMarcacoesArquivo");
inline const QString ReceberEmpregador = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberEmpregador");
inline const QString ReceberFuncionarios = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberFuncionarios");
inline const QString ReceberHorarioVerao = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberHorarioVerao");
inline const QString ReceberQTDBobina = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberQTDBobina");
inline const QString ReceberMarcacoesNuvemAPI = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberMarcacoesNuvemAPI");
inline const QString ReceberAjustesNuvemAPI = QStringLiteral("cFuncoesModuloREP_Comunicacao.ReceberAjustesNuvemAPI");
inline const QString ConferirColetorNuvem = QStringLiteral("cFuncoesModuloREP_Comunicacao.ConferirColetorNuvem");
inline const QString EnviarAjustesNuvem = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarAjustesNuvem");
inline const QString EnviarAFDNuvem = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarAFDNuvem");
inline const QString EnviarAFDNuvemAutomaticoNome = QStringLiteral("cFuncoesModuloREP_Comunicacao.EnviarAFDNuvemAutomatico");
inline const QString GerarAFDPeriodoNome = QStringLiteral("cFuncoesModuloREP_Comunicacao.GerarAFDPeriodo");
inline const QString AbrirTesteComunicacao = QStringLiteral("cFuncoesModuloREP_Comunicacao.AbrirTesteComunicacao");
inline const QString ProcessarFilaPendentesNome = QStringLiteral("TREPEmailComprovante.ProcessarFilaPendentes");
inline const QString ChamaConf = QStringLiteral("cFuncoesModuloRep_Configuracao.ChamaConf");
inline const QString ExcluirApuracoesDuplicadas = QStringLiteral("cFuncoesModuloRep_Configuracao.ExcluirApuracoesDuplicadas");
inline const QString EnviarDadosNuvem = QStringLiteral("cFuncoesModuloRep_Configuracao.EnviarDadosNuvem");
// The legacy cloud import (ReceberMarcacoesNuvem): "Nuvem APP" and the device-punch window's "Nuvem" button.
inline const QString ReceberPontosNuvem = QStringLiteral("cFuncoesModuloRep_Configuracao.ReceberPontosNuvem");
inline const QString TestarTokenNuvemNome = QStringLiteral("TREPNuvemAPI.TestarToken");
inline const QString AFDT = QStringLiteral("TFAFDT");
inline const QString EnviarFuncionariosArquivo = QStringLiteral("TFEnviarFuncionariosArquivo");
inline const QString EnvioComprovanteColaborador = QStringLiteral("TFEnvioComprovanteColaborador");

namespace detalhe {
template <class>
inline constexpr bool ehFuncao = false;
template <class R, class... A>
inline constexpr bool ehFuncao<std::function<R(A...)>> = true;

void Guardar(const QString &nome, std::any valor);
const std::any *Buscar(const QString &nome);
void AvisarTipoDiferente(const QString &nome);
} // namespace detalhe

// Registers a routine under a name (replacing an earlier one). F is the routine's type above,
// named at the call (Registrar<Acoes::Rotina>(nome, ...)) and never deduced from the argument:
// a lambda stored under its own type would be found by no lookup.
template <class F>
    requires detalhe::ehFuncao<F>
void Registrar(const QString &nome, std::type_identity_t<F> rotina);
void Remover(const QString &nome);
bool Registrada(const QString &nome);
QStringList Nomes();

// The routine registered under nome with type F, or an empty function (a routine registered
// under another type is reported on the console and not found).
template <class F>
    requires detalhe::ehFuncao<F>
F Obter(const QString &nome);

template <class F>
    requires detalhe::ehFuncao<F>
void Registrar(const QString &nome, std::type_identity_t<F> rotina)
{
    detalhe::Guardar(nome, std::any(std::move(rotina)));
}

template <class F>
    requires detalhe::ehFuncao<F>
F Obter(const QString &nome)
{
    const std::any *v = detalhe::Buscar(nome);
    if (!v)
        return F();
    if (const F *f = std::any_cast<F>(v))
        return *f;
    detalhe::AvisarTipoDiferente(nome);
    return F();
}

} // namespace Acoes
