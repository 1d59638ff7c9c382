#pragma once
#include "core/dados/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

// Whether the time-sheet row of alias (reprelapuracaoponto) is a day of absence, as every absence
// document counts one: a day with load, nothing that explains it (holiday, vacation, not yet
// admitted, justified absence: feriasferiado) and no punch in its first four slots. A shift
// begun is no absence, whatever it still lacks; the caller keeps out the days not yet ended
// (UltimoDiaEncerrado), as the sheet does.
QString SqlDiaDeFalta(const QString &alias);

// The report data module: the prepared queries of the time-keeping reports. Values are
// always bound; the employee and department choices are applied to the rows read (see
// relatoriosponto.h), never pasted into the SQL.
class TDMREP_Relatorios : public QObject
{
    Q_OBJECT
public:
    explicit TDMREP_Relatorios(QObject *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    explicit TDMREP_Relatorios(const QSqlDatabase &db) : TDMREP_Relatorios(nullptr, db) {}
    ~TDMREP_Relatorios() override;

    // The time-sheet run's rows of one employee and a date range, each joined with the times of
    // the schedule in force on its date.
    std::unique_ptr<DataSet> QApuracao;

    DataSet *QEscaladeRevezamento = nullptr;
    DataSet *QFaltasJustificadas = nullptr;
    DataSet *QRelFerias = nullptr;
    DataSet *QFeriasSimplificada = nullptr;
    DataSet *QRelHorario = nullptr;
    DataSet *QPontoPorDia = nullptr;
    DataSet *qPontoPorPeriodo = nullptr;
    DataSet *QRelPontoManual = nullptr;
    DataSet *QSaldoBancoHoras = nullptr;
    DataSet *QPontoPorDepartamento = nullptr;
    DataSet *qFaltasPorDepartamento = nullptr;
    DataSet *qFaltasPorPeriodoNovo = nullptr;
    DataSet *qDadosCliente = nullptr;
    DataSet *qListaFuncionario = nullptr;
    DataSet *qAniversariantes = nullptr;
    DataSet *qFiltraMes = nullptr;
    DataSet *qFiltraAniversariante = nullptr;
    // Lookup lists of the windows: every group, department or employee plus a blank row 0.
    DataSet *qListaIdentificacao = nullptr;
    DataSet *qListaDepartamento = nullptr;
    DataSet *qListaFuncionariosRel = nullptr;
    DataSet *qListaJustificativas = nullptr;
    // The employer of the report headers (razaosocial, nomefantasia, cnpjcpf, inscricaoestadualrg).
    DataSet *frxdbEmitente = nullptr;

    // The hourly-worker sheet passes this on as the recalculation argument.
    bool NaoRecalcularPontos = false;
    // Set by the window that started the run ("FRelFaltaExtra").
    QString NomeFormularioChamador;

    // repconfiguracao, reread at every run.
    void AbrirConfiguracoes();
    bool imprimiroitopontosespelho = false;
    bool utilizarespelhosemanal = false;
    bool naoexibirdescricaofaltanoespelho = false;
    bool utilizarcalculodebhcomoht = false;

    // Reopens the employer row (it may have been edited since the last report).
    void AbrirEmitente();

    QSqlDatabase db() const { return m_db; }

private:
    DataSet *consulta(const char *nome, const QString &sql);
    QSqlDatabase m_db;
};
