#pragma once
#include "shell/framework/cadastro.h"
#include "timekeeping/ponto/diaponto.h"

#include <QHash>
#include <functional>

// The day-record register (repgerenciamentodeponto).
const TDescricaoCadastro &DescricaoGerenciamentoPonto();

// Period totals of the punch grid.
struct TTotaisPonto
{
    QString totalfalta = QStringLiteral("00:00");
    QString totalextra = QStringLiteral("00:00");
    QString totalnormal;
    QString totaldsr;
    QString total; // overtime minus absence
};

// The employee columns the day records read (repfuncionario).
struct TFuncionarioPonto
{
    int codrepfuncionario = 0;
    QString nome;
    QString pis;
    int codrephorario = 0;
    int codrepparametros = 0;
    QDate dataadmissao;
};

// The punch management: the register routines of day records, the rebuild of a period and
// the punch loader the time sheet shares. Its data module holds the named queries of the
// punch windows.
class TREP_Gerenciamento_Ponto : public TModuloCadastro
{
public:
    explicit TREP_Gerenciamento_Ponto(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // A query of the data module by its name ("QPontosCadastrados", "QFaltaJustificada", ...);
    // the grid is DM()->QLista (QListaREP_Gerenciamento_Ponto). Null before CriarDM.
    DataSet *Consulta(const QString &nome) const;
    DataSet *QListaREP_Gerenciamento_Ponto() const;

    // Rebuilds the period when needed (the question goes through MostrarAlerta), then opens
    // the grid on it. False when the arguments are missing or the rebuild failed (logged).
    bool OrganizarPontos(const QDate &datainicial, const QDate &datafinal, int codfuncionario,
                         const QString &quemchamou, bool RecalcularPonto);
    // Deletes and rebuilds the employee's day records of the period in one transaction under
    // a lock of the employee. Nothing changes when the first day has no schedule (message) or
    // anything fails (raised). False when no schedule was found.
    bool RecalcularPontos(int codfuncionario, const QDate &d1, const QDate &d2);

    // The schedule or parameter set in force on a date (default: the employee's own).
    int HorarioVigente(int codfuncionario, int horarioPadrao, const QDate &data);
    int ParametroVigente(int codfuncionario, int parametroPadrao, const QDate &data);

    // The day's schedule (in force, or the rotation's) made current, and the day context.
    void CarregarHorarioDia(int codfuncionario, int horarioPadrao, const QDate &data);
    // The day context of the last day loaded.
    QString CargaHorariaDia;
    QString CargaHorariaFeriado;
    bool TrabalhaNoDia = false;
    // Lines about schedules without a boundary or first entry, collected by one rebuild.
    QString MensagemHorario;
    // The schedule made current by CarregarHorarioDia; null before.
    const THorario *HorarioDia() const { return m_horarioDia ? &*m_horarioDia : nullptr; }

    // Sets Query's parameters to the employee's punches of the work day data (horafechamento:
    // the day's boundary); the caller opens it. Query's SQL is SqlPontosCadastrados().
    void CarregarPontos(const QDate &data, const QString &horafechamento, DataSet *Query, int codfuncionario);
    static QString SqlPontosCadastrados();
    // The employee's punches (repafdregistro3) from de to ate, one per minute, in time order.
    QVector<TPontoMarcado> PontosDoPeriodo(const TFuncionarioPonto &f, const QDate &de, const QDate &ate,
                                           bool semDesconsiderados);

    TFuncionarioPonto Funcionario(int codfuncionario);

    // Rebuilds the days around the grid's current row, the period totals, and reopens the grid.
    void AtualizaRegistro(const QDate &dtpInicial, const QDate &dtpFinal, int codfuncionario);
    // Opens the grid with no rows.
    void Inicializar();


    // Recomputes the grid's current row (day data) from the times it holds and applies it.
    void AtualizarFaltasExtras(const QDate &data, int codfunc, int codhorario);
    // Sums the period, stores the totals on the record of its last day and returns them
    // (std::nullopt when the settings do not manage absence and overtime).
    std::optional<TTotaisPonto> SomarFaltasExtras(const QDate &data1, const QDate &data2, int cod);

    // The punch window's progress while a period is rebuilt (day, days, text); day -1: done.
    std::function<void(int, int, const QString &)> Progresso;
    // The punch window's total boxes (EdtFaltas, EdtExtras, EdtTotal).
    std::function<void(const TTotaisPonto &)> MostrarTotais;

    TConfiguracaoPonto Configuracao();
    TParametrosPonto Parametros(int codrepparametros);

protected:
    void AoCriarDM(TDMCadastro &dm) override;

private:
    const THorario *horario(int codrephorario);
    QVector<TVigencia> vigencias(int codfuncionario, const QDate &de, const QDate &ate);
    void abrirGrade(const QDate &d1, const QDate &d2, int codfuncionario);
    void adicionarMensagem(const QString &linha);

    QHash<QString, DataSet *> m_consultas;
    QHash<int, std::optional<THorario>> m_horarios; // per rebuild
    std::optional<THorario> m_horarioDia;
    bool m_escalaDiaTrabalho = false; // the day loaded has a rotation row that is no day off
};

// The program's punch management (main connection), made on first use.
TREP_Gerenciamento_Ponto &REP_Gerenciamento_Ponto();
