#pragma once
#include "collection/legal/kpponto.h"
#include "entities/repfuncionario.h"
#include "entities/repgerenciamentodeponto.h"
#include "entities/rephorario.h"
#include "entities/rep.h"
#include "timekeeping/ponto/diaponto.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

// The AEJ of a period from the entity layer: employer, each employee's link, marks, contract
// schedules, absences, rest days, compensations and hour-bank movements, and the program's
// identification. The marks come from the stored day records (their entry/exit sequence), the
// absences and excused minutes from the stored time-sheet rows of the period, the bank
// movements from those that count; computing them is the caller's task (TREP_AFDT::GerarAEJ
// rebuilds the records and runs the time sheet first). It writes the file through its own
// legal-file component.
//
// The employees are taken in groups, each read in one statement per table, its records made
// and turned into lines, side by side on connections of their own; the file takes each group's
// lines in the list's order, so that it is the one a walk of the employees one by one makes.
class TmREP_AEJ
{
public:
    TmREP_AEJ();
    // Reads through db; a worker's generator uses its connection alone, on its thread.
    explicit TmREP_AEJ(const QSqlDatabase &db);
    ~TmREP_AEJ();

    // Builds and saves the AEJ of the period for the employees given (none: every employee not
    // dismissed before the period). Raises on failure; no file is written then.
    void Gerar(const QDate &dtInicial, const QDate &dtFinal, const QVector<int> &ListaFuncionarios);

    // Asks where to save (empty: NomeArquivo in the data folder's AEJ folder).
    std::function<QString(const QDate &dtInicial, const QDate &dtFinal)> EscolherArquivo;
    // The file's name: AEJ_ddmmyyyy_ddmmyyyy.txt.
    static QString NomeArquivo(const QDate &dtInicial, const QDate &dtFinal);
    QString ArquivoGerado() const { return m_arquivo; }

    // Employees read and made into lines together: few statements, and each worker holds a
    // group's records and lines (about 13 MB for 50 employees' month).
    static constexpr int kFuncionariosPorGrupo = 50;
    int FuncionariosPorGrupo = kFuncionariosPorGrupo;
    // The extra connections on which groups are made side by side, at most: fewer when more
    // would leave the server too little room; 0: everything on this generator's connection, as
    // inside a caller's transaction. The work is mostly the workers' own (turning rows into
    // records and lines), the server's little: six keep an eight-core machine busy.
    static constexpr int kConexoesAEJ = 6;
    int ConexoesLadoALado = kConexoesAEJ;

    TKpPonto KpPonto;
    TPonto_AEJ &AEJ;

    void GerarCabecalho(const QDate &dtInicial, const QDate &dtFinal);
    void GerarFuncionario(const TRepFuncionario &Funcionario, const QDate &dtInicial, const QDate &dtFinal);
    QString GerarVinculo(const TRepFuncionario &Funcionario);
    QString GerarREP(const QString &CodRep);
    QString GerarHorarioContratual(const TRepHorario &Horario, const QString &Dia);
    void GerarAusenciaOuCompensacao(const QString &Vinculo, TtipoAusenOuComp Tipo, const QDate &Data,
                                    const QString &Minutos, const QString &TipoMovBH);
    void GerarIdentificacaoPrograma();
    // Whether this generator made (or, for a file, took from a group) the record 02, 03 or 04
    // of that identifier.
    bool ExisteREP(const QString &idRepAej) const;
    bool ExisteVinculo(const QString &idtVinculoAej) const;
    bool ExisteHorarioContratual(const QString &codHorContratual) const;

private:
    // What the time sheet and the bank give a day of an employee.
    struct TDiaApurado
    {
        int falta = 0;   // the day's absence left on the sheet
        int abonado = 0; // the minutes the sheet excused on the day
    };
    struct TMovimentoBanco
    {
        QDate data;
        int minutos = 0;
        QString tipoMovBH;
    };
    // What a group of employees gives the file: its records 02, 03 and 04 in the order it
    // made them (the file keeps the first of each identifier), where its lines 05 and 07 are.
    struct TGrupo;
    class Posto;

    // A group's employees, day records and reasons, one statement each.
    void LerGrupo(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal);
    // The time-sheet days, the bank movements that count and the validity periods of the
    // employees, one statement each.
    void LerApuracao(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal);
    // A statement of the generator run with valores: prepared on its connection the first time,
    // run again after.
    QSqlQuery &Consultar(const QString &sql, const QVariantList &valores, const QString &contexto);
    // The reason of a punch of one type letter (empty: none).
    QString Motivo(int codponto, const QString &tipo) const;
    // The group's records, made on this generator's connection and thread; the model is left
    // empty for the next group.
    TGrupo GerarGrupo(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal);
    // A group's records into the file, in the list's order.
    void Juntar(TGrupo &grupo);

    QSqlDatabase m_db;
    std::map<QString, QSqlQuery> m_consultas;
    QString m_arquivo;
    QHash<int, QMap<QDate, TDiaApurado>> m_apurados;
    QHash<int, QVector<TMovimentoBanco>> m_banco;
    QHash<int, QVector<TVigencia>> m_vigencias;
    // The group's employees and day records (by employee, in date order) and the reasons of its
    // punches (by punch and type letter).
    std::unique_ptr<vx::TObjectList<TRepFuncionario>> m_funcionarios;
    QHash<int, const TRepFuncionario *> m_porCodigo;
    std::unique_ptr<vx::TObjectList<TRepGerenciamentoDePonto>> m_registros;
    QHash<int, QVector<const TRepGerenciamentoDePonto *>> m_dias;
    QHash<QPair<int, QString>, QString> m_motivos;
    std::map<int, std::unique_ptr<TRepHorario>> m_horarios; // each schedule read once
    std::map<int, std::unique_ptr<TRep>> m_reps;            // each clock read once
    std::shared_ptr<KpPonto_AEJ::TArquivoLinhasAEJ> m_linhas; // the groups' lines 05 and 07
    QSet<QString> m_existeREP, m_existeVinculo, m_existeHorario;
};
