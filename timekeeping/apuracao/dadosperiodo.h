#pragma once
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

// What a run reads once: every schedule, parameter set and holiday (small tables).
struct TCadastrosApuracao
{
    QHash<int, THorario> horarios;
    QHash<int, TParametros> parametros;
    QHash<int, bool> utilizardatainicialbh;
    QHash<int, bool> naoexibirdesconsiderados;
    QVector<TFeriadoCadastro> feriados;

    void Carregar(const QSqlDatabase &db);
    const THorario *Horario(int codigo) const;
    const TParametros *Parametros(int codigo) const;
};

// A rephorario row as the engine reads it.
THorario LerHorario(const QSqlRecord &linha);

struct TFuncionarioApuracao
{
    int codrepfuncionario = 0;
    QString nome, matricula, pis, ctps, cargo, departamento;
    QDate dataadmissao;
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
};

struct TEscalaDia
{
    int codrephorario = 0;
    bool folga = false;
    bool trabalharferiado = false;
};


// One employee's period, read in a few set-based queries.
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

    int Vigente(const QDate &data, int padrao, bool horario) const;
    // The punches that belong to the day under the schedule's day boundary; nullopt with a
    // warning when the schedule lacks the boundary.
    QStringList PontosDoDia(const QDate &data, const THorario &horario, bool semDesconsiderados,
                            QString *aviso) const;
};

// The prepared reads of one run, reused for every employee.
class TLeitorPeriodo
{
public:
    explicit TLeitorPeriodo(const QSqlDatabase &db);
    std::optional<TFuncionarioApuracao> Funcionario(int codigo);
    TDadosPeriodo Ler(const TFuncionarioApuracao &f, const QDate &inicio, const QDate &fim);

private:
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> qFuncionario, qVigencia, qPontos, qJustificativa, qFerias, qEscala, qBanco, qDiaFalta,
        qGravadas;
};

// The PIS as the punches are matched by: digits only, leading zeros dropped.
QString PisDigitos(const QString &pis);
