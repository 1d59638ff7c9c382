#pragma once
#include "core/base/relogio.h"
#include "core/dados/consultasql.h"
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/tipos.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

struct TFuncionarioApuracao
{
    int codrepfuncionario = 0;
    QString nome, matricula, pis, ctps, cargo, departamento;
    QDate dataadmissao;
    TContrato contrato; // the days of the contract: the sheet's days outside it count nothing
    int codrephorario = 0;
    int codrepparametros = 0;
    bool horista = false;
};

// A punch of repafdregistro3, in minutes from the period's first day.
struct TPontoLido
{
    int instante = 0;
    QString hora;
    bool desconsiderado = false;
};

struct TLinhaGravada
{
    int codigo = 0;
    QDate data;
    QString ht, hn, fa, ex, ch, bh, faltaexibir, extraexibir, horasabonadas, ajustebancodehoras;
    QDate datacalculo; // the day the row was computed (invalid: not known)

    // A run that keeps stored rows takes this one as it stands: it was computed once its day, and
    // the day after it, into which a night or 24-hour shift runs, had ended. One computed before
    // (when it may have lacked nothing yet) is computed again.
    bool Reutilizavel() const { return datacalculo.isValid() && DiaEncerrado(data.addDays(1), datacalculo); }
};

struct TEscalaDia
{
    int codrephorario = 0;
    bool folga = false;
    bool trabalharferiado = false;
};


// Which earlier balances a period read brings (an invalid date: none).
struct TSaldosAnteriores
{
    QDate bancoDe, bancoAte; // the bank rows from bancoDe (invalid: from the first) up to bancoAte
    QDate extraAntes;        // the accumulated-overtime rows before this date
};

// One employee's period, read in one statement.
struct TDadosPeriodo
{
    TFuncionarioApuracao funcionario;
    QDate inicio, fim;
    QVector<TVigencia> vigencias; // latest start first
    QVector<TPontoLido> pontos;  // ordered by instant
    QMap<QDate, TJustificativa> justificativas;
    QSet<QDate> ferias;
    QMap<QDate, TEscalaDia> escalas;
    bool possuiEscalonamento = false;
    QMap<QDate, QVector<TLinhaBancoHoras>> banco;
    QSet<QDate> diasFalta;
    QMap<QDate, TLinhaGravada> gravadas; // first stored row of each day, six days before the period on
    std::optional<QString> saldoGuardado; // the final balance stored for the day before the period
    QVector<TLinhaBancoHoras> bancoAnterior, extraAnterior; // as TSaldosAnteriores asked

    int Vigente(const QDate &data, int padrao, bool horario) const;
    // The employee has validity periods and none gives the date a schedule (none holds it, a gap
    // between them, or the one in force names none): the day is under his registered schedule.
    bool PeloCadastro(const QDate &data) const;
    // The schedule a day is computed under: a working rotation day's own, else the one in force
    // on the date. escalaSemHorario, when given, tells of a working rotation day whose schedule
    // is not registered (the one in force is taken then).
    const THorario *HorarioDoDia(const QDate &data, const TCadastrosApuracao &cad, bool *escalaSemHorario = nullptr) const;
    // The punches that count on a day: those of the minutes it holds, as the day records take
    // them, disregarded ones and those the day reads twice left out (whatever the grid shows).
    // dias, when given, gets each punch's date as days from data.
    QStringList PontosDoDia(const TFaixaDia &dia, const QDate &data = QDate(), QVector<int> *dias = nullptr) const;
    // The moments of the punches that pair, as the day rule takes them (TJanelasPeriodo).
    QVector<qint64> Marcas() const;
};

// The prepared read of one run, reused for every employee.
class TLeitorPeriodo
{
public:
    explicit TLeitorPeriodo(const QSqlDatabase &db);
    // The employees of a run in one query, by code.
    QHash<int, TFuncionarioApuracao> Funcionarios(const QVector<int> &codigos);
    std::optional<TFuncionarioApuracao> Funcionario(int codigo);
    TDadosPeriodo Ler(const TFuncionarioApuracao &f, const QDate &inicio, const QDate &fim,
                      const TSaldosAnteriores &saldos = {});
    // The periods of several employees in one statement, in the order asked.
    struct TPedidoLeitura
    {
        const TFuncionarioApuracao *funcionario = nullptr;
        TSaldosAnteriores saldos;
    };
    QVector<TDadosPeriodo> LerVarios(const QVector<TPedidoLeitura> &pedidos, const QDate &inicio, const QDate &fim);

private:
    static void Preencher(TDadosPeriodo &d, const QSqlQuery &q);

    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> qPeriodo;
    TLoteColunas m_pedidos; // the employees of one read, as column arrays
};

// A bank row counts only with an operation ("  :  " and the like are a blank time field).
bool OperacaoBancoValida(const QString &operacao);

// The SQL condition that the repbancodehoras row of alias b only informs (SoInforma).
// bancoEmTodosOsDias: an SQL boolean known for the row's employee, true when every date keeps a
// bank, false when none does, null when it depends on the date (the day's parameter set is then
// looked up row by row); empty: looked up row by row.
QString SqlSoInforma(const QString &b, const QString &bancoEmTodosOsDias = QString());
// The SQL condition that the date of the repbancodehoras row of alias b keeps no bank, with
// bancoEmTodosOsDias as above.
QString SqlSemBancoNoDia(const QString &b, const QString &bancoEmTodosOsDias = QString());
// Whether every date of employee cod (an SQL expression) falls under a parameter set that keeps
// a bank: true when his own set and every set his validity periods name keep one, false when
// none does, null when it depends on the date. What SqlSoInforma takes, worked out once per
// employee rather than once per row.
QString SqlBancoEmTodosOsDias(const QString &cod);
