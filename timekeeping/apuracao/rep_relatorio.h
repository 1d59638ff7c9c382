#pragma once
#include "core/base/progresso.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/apuracao/dadosperiodo.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/engine/tipos.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

// The employees a run may choose from, as the calling window's pick list holds them. Empty
// lists: every employee, by name.
using TEscolhaFuncionarios = Acoes::EscolhaEspelho;

// Everything a run is asked for.
struct TPedidoEspelho
{
    QDate dtpInicial, dtpFinal;
    QDate inicialbh, finalbh;
    bool saldobh = false;
    bool IgnorarDadosSalvos = false;
    QString tipo;
    bool SomenteSaldo = false;
    TEscolhaFuncionarios escolha;
    // Where the progress text goes ("Data: ... - name"); the caller repaints its label.
    TProgresso progresso;
    // "Extrato" runs of hourly workers: the totals columns the user left unticked.
    QStringList colunasOcultasExtrato;
};

// What the time-sheet preparation (printing) gets for one employee.
struct TContextoEspelho
{
    DataSet *QApuracao = nullptr; // the employee's rows of the period, open
    int codrepfuncionario = 0;
    QDate dtpInicial, dtpFinal;
    QString saldoAnterior; // empty for an hourly worker
    bool horista = false;
    QString valor1; // httotal as raised by the period close ("00:00" when it did not run) − load
    const TPedidoEspelho *pedido = nullptr;
};

// The printed sheets of one run (and, for "Relatorio", showing them at its end). Made on the
// run's thread before its first sheet and dropped there when the run ends, whatever happened
// (a run that failed or was stopped shows nothing).
class TImpressaoEspelhos
{
public:
    // Adds one employee's sheet to the run's report: on the run's thread, in the employees' order.
    using TEntrega = std::function<void()>;
    // Lays out one employee's sheet over c.QApuracao and returns its TEntrega (empty: none).
    using TPreparar = std::function<TEntrega(const TContextoEspelho &c)>;

    virtual ~TImpressaoEspelhos() = default;
    // What prepares the sheets of the thread that calls it (a worker of the run on a connection
    // of its own, or the run's thread): made there before its first sheet, used and dropped only
    // there, after its last. Called from several threads at once.
    virtual TPreparar NaThread() = 0;
    // A "Relatorio" run handed on every employee: the report is shown (or written).
    virtual void Concluir() {}
};

// A run's printing that prepares every sheet with preparar, on whatever thread, and does
// nothing more at the end.
std::unique_ptr<TImpressaoEspelhos> ImpressaoEspelhosSimples(TImpressaoEspelhos::TPreparar preparar);

// What the report steps at the end of a run get.
struct TContextoFimApuracao
{
    const TPedidoEspelho *pedido = nullptr;
    QVector<int> processados; // the employees of the run, in order
};

// What a workstation is told when another one's run holds the company's run lock.
extern const QString kMensagemApuracaoEmAndamento;

// The time-sheet driver: for a period and a set of employees it computes every day through
// the engine, writes one reprelapuracaoponto row per employee and day with the period totals
// on the last one, and hands the rows to the consumer named by the kind of run. Each
// employee's period is read in one statement and written in one transaction, through
// statements prepared once per run.
class TREP_Relatorio
{
public:
    explicit TREP_Relatorio(const QSqlDatabase &db = QSqlDatabase());
    ~TREP_Relatorio();

    static TREP_Relatorio &Instancia();

    // Creates the data module when it does not exist; errors are logged, not raised.
    void CriarDM();
    TDMREP_Relatorios *DM() const { return m_dm.get(); }

    // The run. False when it did not complete (the message was shown).
    bool GerarEspelho(const TPedidoEspelho &pedido);

    // The employee's rows of [d1, d2] into DM()->QApuracao.
    void AbrirApuracao(int codrepfuncionario, const QDate &d1, const QDate &d2);
    // The rows of several employees, in one statement; MostrarApuracao shows one employee's.
    void AbrirApuracao(const QVector<int> &funcionarios, const QDate &d1, const QDate &d2);
    void MostrarApuracao(int codrepfuncionario);

    // Schedule and parameter set in force on a date (the default when no period names one).
    int HorarioVigente(int codrepfuncionario, int padrao, const QDate &data);
    int ParametroVigente(int codrepfuncionario, int padrao, const QDate &data);

    // The hour-bank balance before a period (the bank report's too).
    QString SaldoAnteriorBH(bool UtilizaBH, const QDate &Inicial, const QDate &Final, int codfuncionario,
                            const QDate &dtpInicial);

    // The printed sheet of each employee (for "Relatorio" also showing them at the end): the
    // run's printing, made on the run's thread before its first sheet. Unset: no sheet.
    std::function<std::unique_ptr<TImpressaoEspelhos>(const TPedidoEspelho &pedido, const QSqlDatabase &db)>
        ImprimirEspelhos;
    // The reports at the end of a run, after the sheets. Unset: nothing happens.
    std::function<void(const TContextoFimApuracao &)> MostrarRelatorios;
    // The extra connections on which a run computes (and lays out the sheets of) its groups of
    // employees side by side, at most: fewer when more would leave the server too little room
    // (AbrirConexoesAdicionais); 0: everything on the run's own connection, as it does inside a
    // caller's transaction.
    // Six, as the AEJ's writing: the workers spend much of their time waiting for the server.
    static constexpr int kConexoesApuracao = 6;
    int ConexoesLadoALado = kConexoesApuracao;
    // The payroll hand-over of "ExpMod1", per employee: falta, atraso, noturno, dsr, extra,
    // extraferiado, codrep, matricula. Raising skips to the next employee with a message.
    std::function<void(const QString &falta, const QString &atraso, const QString &noturno, const QString &dsr,
                       const QString &extra, const QString &extraferiado, int codrep, int matricula)>
        GerarExpMod1;
    // Rebuilds the hourly worker's day records of the period before they are read.
    std::function<void(const QDate &d1, const QDate &d2, int codrepfuncionario)> OrganizarPontos;

    // Messages of the last run that did not stop it (a rotation day without a schedule...).
    QStringList Avisos;

    // The employees a run of this kind processes, in list order.
    QVector<int> EscolherFuncionarios(const QString &tipo, const TEscolhaFuncionarios &escolha);

private:
    struct Impl;
    struct Comandos;
    struct Periodo;
    struct Grupo;
    class Posto;
    // The steps of a group of employees: read their periods, compute each one's days, write
    // their rows and totals.
    QVector<TDadosPeriodo> LerPeriodos(const QVector<const TFuncionarioApuracao *> &grupo,
                                       const TPedidoEspelho &pedido);
    Periodo CalcularDias(const TFuncionarioApuracao &f, TDadosPeriodo &dados, const TPedidoEspelho &pedido);
    void GravarPeriodos(const QVector<Periodo> &periodos, const TPedidoEspelho &pedido);
    // A group of salaried employees on this object's connection: read, computed, written and,
    // for "Relatorio", each written one's sheet prepared with preparar (when given). calculado
    // is told after each employee's days, with the walk's last progress text.
    Grupo ApurarGrupo(const QVector<const TFuncionarioApuracao *> &grupo, const TPedidoEspelho &pedido,
                      const TImpressaoEspelhos::TPreparar *preparar,
                      const std::function<void(qsizetype indice, const QString &texto)> &calculado);
    // Hourly workers: their rows of the period rebuilt from the day records; the period's
    // night hours ("hh:mm"), the one figure of theirs the payroll export carries.
    QString GerarEspelhoHorista(const TPedidoEspelho &pedido, const TFuncionarioApuracao &f,
                                const TCadastrosApuracao &cadastros, TLeitorPeriodo &leitor);

    QSqlDatabase m_db;
    std::unique_ptr<TDMREP_Relatorios> m_dm;
    std::unique_ptr<Impl> d;
    QSqlDatabase db() const;
};

// The run's day-error message.
QString MensagemErroDia(const QDate &data, const QString &erro);
