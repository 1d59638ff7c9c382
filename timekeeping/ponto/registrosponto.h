#pragma once
#include "core/base/execucaoladoalado.h"
#include "core/base/progresso.h"
#include "core/dados/dataset.h"
#include "timekeeping/ponto/diaponto.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

class TLoteColunas;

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
    TContrato contrato; // the days of the contract: a day outside it counts nothing
};

// Which punches are an employee's in the punch queries (alias r): those linked to his code,
// whatever identifier their clock wrote (a 671 clock writes the CPF), and those stored with his
// PIS in the punch table's form (PISArmazenado) when he has one. Each half is a plain index
// condition. DefinirDonoPontos sets its parameters :pis and :coddono; PisDono is the :pis value
// of a registered PIS (null for none: a PIS of zeros names nobody).
extern const QString kCondicaoDonoPontos;
void DefinirDonoPontos(DataSet &q, const QString &pis, int codfuncionario);
QVariant PisDono(const QString &pis);

// Dates in order, consecutive ones as one run: "06/03/2024 a 07/03/2024, 09/03/2024".
QString TrechosDeDatas(const QVector<QDate> &datas);

// What the rebuild and the time-sheet run say of an employee's punches on dates without any
// schedule in force (in order; consecutive dates as one run): "Funcionário(a) ANA sem horário em
// vigor em 06/03/2024 a 07/03/2024, 09/03/2024: ...".
QString MensagemSemHorario(const QString &nome, const QVector<QDate> &datas);
// What the time-sheet run says of the dates no validity period holds, which it computes under
// the employee's registered schedule (named): "Funcionário(a) ANA sem vigência de horário em
// 08/03/2024 a 09/03/2024: esses dias foram calculados pelo horário do cadastro, "NOITE".".
QString MensagemForaDasVigencias(const QString &nome, const QVector<QDate> &datas, const QString &horario);

// The day records of the punch grid (repgerenciamentodeponto) without a window: the rebuild
// of an employee's period, the work-day punch loader the time sheet shares, the day's schedule
// context and the period totals. The punch management module adds the grid and its register.
class TRegistrosPonto
{
public:
    explicit TRegistrosPonto(const QSqlDatabase &db = QSqlDatabase());
    virtual ~TRegistrosPonto();

    // Deletes and rebuilds the day records of the period of a group of employees, in one
    // transaction: the employees' locks first (every writer of an employee's day records takes
    // his), then one read for the group, each employee's days computed, one delete and insert.
    // A date without any schedule in force keeps its punches in a record that computes nothing
    // (MensagemSemHorario names such dates); an employee without a schedule on any day of the
    // period is also named ("Funcionário(a) <nome> Sem Horário Vinculado!"). When anything fails
    // nothing of the group changes and the error is raised. The messages come after the write, in
    // the group's order. Returns the employees rebuilt.
    QVector<int> RecalcularGrupo(const QVector<int> &codigos, const QDate &d1, const QDate &d2);
    // The group of one employee: false when he was not rebuilt.
    bool RecalcularPontos(int codfuncionario, const QDate &d1, const QDate &d2);

    // The employees read and written together by RecalcularFuncionarios.
    static constexpr int kFuncionariosPorGrupo = 50;
    // The extra connections on which RecalcularFuncionarios rebuilds its groups side by side, at
    // most: fewer when more would leave the server too little room for other stations' logins
    // (AbrirConexoesAdicionais).
    static constexpr int kConexoesRecalculo = 4;
    // What RecalcularFuncionarios could not rebuild: one employee refused for his own rows (the
    // reason is the server's message), or a whole group given up for a cause none of its rows
    // explains (another station changing the same records, a cancel, the connection lost: the
    // reason in the program's words, told once for the group). The codes and names in the list's
    // order (a name is empty when it could not be read); registro is the whole text for the
    // error log.
    struct TFalhaRecalculo
    {
        QVector<int> codigos;
        QStringList nomes;
        QString motivo, registro;
        bool grupo = false;
        // The names as the user reads them ("Código N" for one that could not be read).
        QStringList Nomes() const;
        // The line shown: "NOME - motivo" for an employee; for a group "Os pontos de N
        // funcionários não foram recalculados porque <motivo>; recalcule-os novamente: " and
        // each name once.
        QString Texto() const;
        // The block of the error log: the names, then registro.
        QString TextoRegistro() const;
    };
    using TAvisoFalha = std::function<void(const TFalhaRecalculo &)>;
    // Rebuilds the period of many employees, kFuncionariosPorGrupo at a time, each group as
    // RecalcularGrupo does. Outside a caller's transaction several groups run side by side, each
    // on a connection of its own made with this one's settings (kConexoesRecalculo); one that
    // cannot be opened is logged, and one lost on the way is logged and its groups go on the
    // others (or on this connection, when none is left). The messages, the failures and
    // Progresso (employees done of all, employee by employee) come on the calling thread in the
    // list's order; Progresso answering false stops the run before its next groups (the groups
    // under way end written). A group whose transaction the server ended as a deadlock's victim
    // is run again, three attempts in all; one that fails for its rows is rebuilt employee by
    // employee, so that only the employee that fails is left out, handed to falha (none, or
    // inside a caller's transaction: raised). After a third deadlock, a serialization failure,
    // a lock not available, a cancel or a lost connection, the group is handed to falha once.
    void RecalcularFuncionarios(const QVector<int> &codigos, const QDate &d1, const QDate &d2,
                                const TAvisoFalha &falha = {});
    // The employees of codigos that have a day record on every day of the period. A period
    // with a day missing is rebuilt as one without records: the grid, the reports and the
    // hourly sheet read every day of it.
    QSet<int> FuncionariosComPeriodoCompleto(const QVector<int> &codigos, const QDate &d1, const QDate &d2);
    // The minutes the employee's "Descontar do Banco de Horas" absences debit on the day
    // (TFaltaJustificadaPonto::debitoBanco).
    int DebitoDaFalta(int codfuncionario, const QDate &data);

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

    // Sets Query's parameters to the employee's punches of the work day data, the minutes the day
    // holds (FaixaPontos: the same as in the day records); the caller opens it. Query's SQL is
    // SqlPontosCadastrados(). horafechamento, the day's boundary as the caller read it, is not
    // needed: the day rule reads every boundary from the schedules of the dates around.
    void CarregarPontos(const QDate &data, const QString &horafechamento, DataSet *Query, int codfuncionario);
    static QString SqlPontosCadastrados();

    TFuncionarioPonto Funcionario(int codfuncionario);

    // An employee's dates and punches as the day rule takes them (TJanelasPeriodo).
    struct TDatasFuncionario
    {
        QString nome;
        TLeitorDatasJanela datas;
        QVector<qint64> marcas;
    };
    // Of each employee found: the dates de - 4 .. ate + 2 and the punches de - 4 .. ate + 3, read
    // by the rebuild's own read (kFuncionariosPorGrupo employees a statement), so that the days
    // come out as the day records have them.
    QHash<int, TDatasFuncionario> DatasFuncionarios(const QVector<int> &codigos, const QDate &de, const QDate &ate);
    // The minutes the employee's day holds, as the day records divide them (without its
    // schedules: horarios is empty).
    TFaixaDia FaixaPontos(int codfuncionario, const QDate &data);
    // Where a time typed into the employee's day is stored (PosicionarPontoDigitado).
    TPontoDigitado PontoDigitado(int codfuncionario, const QDate &data, int minuto);

    // Sums the period, stores the totals on the record of its last day and returns them
    // (std::nullopt when the settings do not manage absence and overtime).
    std::optional<TTotaisPonto> SomarFaltasExtras(const QDate &data1, const QDate &data2, int cod);

    // The punch window's progress while a period is rebuilt (day, days, text; in
    // RecalcularFuncionarios employee, employees, text); -1: done.
    TProgresso Progresso;
    // The punch window's total boxes (EdtFaltas, EdtExtras, EdtTotal).
    std::function<void(const TTotaisPonto &)> MostrarTotais;

    TConfiguracaoPonto Configuracao();
    TParametrosPonto Parametros(int codrepparametros);

    // The company connection (the program's main one when none was given).
    QSqlDatabase Banco() const;

protected:
    bool m_escalaDiaTrabalho = false; // the day loaded has a rotation row that is no day off
    bool m_escalaTrabalharFeriado = false; // and that row works holidays

private:
    const THorario *horario(int codrephorario);
    QVector<TVigencia> vigencias(int codfuncionario, const QDate &de, const QDate &ate);
    void adicionarMensagem(const QString &linha);
    // The employee's rotation row of a date (the first by code).
    struct TEscalaDoDia
    {
        int codrephorario = 0; // 0: names none
        bool folga = false;
        bool trabalharferiado = false;
    };
    std::optional<TEscalaDoDia> escalaDoDia(int codfuncionario, const QDate &data);
    // The rebuild's read, lock and write.
    struct TComandosRecalculo;
    // What the rebuild of one group leaves to its caller: the employees rebuilt, the messages
    // to show, each employee that failed with his error, and whether the connection was lost.
    struct TResultadoGrupo;
    // What the read of one group gave.
    struct TLeituraGrupo;
    // Where a group's rebuild says how far it is: the employee (his place in the group, from 0)
    // and the days of his period done.
    using TAvanco = std::function<void(qsizetype funcionario, int dias)>;

    // The rebuild of a group in its steps, inside the group's transaction and under the
    // employees' locks: everything the period needs read in one statement, each employee's
    // days computed into the batch (false: no such employee), the group's rows deleted and
    // inserted in one statement.
    TLeituraGrupo lerGrupo(TComandosRecalculo &c, const QVector<int> &codigos, const QDate &d1, const QDate &d2);
    bool calcularFuncionario(const TLeituraGrupo &g, qsizetype k, const QDate &d1, const QDate &d2,
                             TLoteColunas &lote, QStringList &avisos, const TAvanco &avanco);
    void gravarGrupo(TComandosRecalculo &c, const QVector<int> &reconstruidos, const QDate &d1, const QDate &d2,
                     const TLoteColunas &lote);
    // The group's transaction: locks, read, compute, write.
    TResultadoGrupo reconstruirUmaVez(TComandosRecalculo &c, const QVector<int> &codigos, const QDate &d1,
                                      const QDate &d2, const TAvanco &avanco);
    // RecalcularGrupo without its messages, the transaction run again where that can mend it.
    TResultadoGrupo reconstruirGrupo(const QVector<int> &codigos, const QDate &d1, const QDate &d2,
                                     const TAvanco &avanco);
    // The group, or when it fails for its rows each of its employees on his own.
    TResultadoGrupo reconstruirOuCadaUm(const QVector<int> &grupo, const QDate &d1, const QDate &d2,
                                        const TAvanco &avanco);
    // A group of RecalcularFuncionarios on a rebuilder of an extra connection.
    using TTarefaConexao = std::function<TExecucaoLadoALado::TEntrega(TRegistrosPonto &, qsizetype,
                                                                      const TExecucaoLadoALado::TAndamento &)>;
    // The employees' names in the order of codigos (empty where one cannot be read).
    QStringList nomesFuncionarios(const QVector<int> &codigos);
    // Up to desejadas extra connections for execucao, as many as the server has room for.
    void abrirConexoes(TExecucaoLadoALado &execucao, int desejadas, const TTarefaConexao &tarefa);

    QSqlDatabase m_db;
    std::unique_ptr<TComandosRecalculo> m_comandos;
    QString m_conexaoComandos;
    // Rows the rebuild read before, by their version: the read sends a row only when it changed.
    QHash<QString, THorario> m_cacheHorarios;
    QHash<QString, TParametrosPonto> m_cacheParametros;
    QHash<QString, TConfiguracaoPonto> m_cacheConfiguracao;
    QHash<int, std::optional<THorario>> m_horarios; // per rebuild
    std::optional<THorario> m_horarioDia;
};

// The failures of a rebuild gathered for one message: each logged as it comes under the caller's
// module, table and routine (not shown), their lines shown by the caller together.
class TFalhasRecalculo
{
public:
    TFalhasRecalculo(const QString &modulo, const QString &tabela, const QString &rotina);
    // What RecalcularFuncionarios hands to it.
    TRegistrosPonto::TAvisoFalha Aviso();
    bool Vazia() const { return m_linhas.isEmpty(); }
    // The lines, a blank line between two.
    QString Texto() const;

private:
    QString m_modulo, m_tabela, m_rotina;
    QStringList m_linhas;
};
