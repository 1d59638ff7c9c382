#pragma once
#include "collection/legal/kpponto.h"
#include "entities/repfuncionario.h"
#include "entities/rephorario.h"
#include "timekeeping/ponto/diaponto.h"

#include <QDate>
#include <QHash>
#include <QMap>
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
class TmREP_AEJ
{
public:
    TmREP_AEJ();

    // Builds and saves the AEJ of the period for the employees given (none: every employee not
    // dismissed before the period). Raises on failure; no file is written then.
    void Gerar(const QDate &dtInicial, const QDate &dtFinal, const QVector<int> &ListaFuncionarios);

    // Asks where to save (empty: NomeArquivo in the data folder's AEJ folder).
    std::function<QString(const QDate &dtInicial, const QDate &dtFinal)> EscolherArquivo;
    // The file's name: AEJ_ddmmyyyy_ddmmyyyy.txt.
    static QString NomeArquivo(const QDate &dtInicial, const QDate &dtFinal);
    QString ArquivoGerado() const { return m_arquivo; }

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
    // The time-sheet days, the bank movements that count and the validity periods of the
    // employees, one statement each.
    void LerApuracao(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal);

    QString m_arquivo;
    QHash<int, QMap<QDate, TDiaApurado>> m_apurados;
    QHash<int, QVector<TMovimentoBanco>> m_banco;
    QHash<int, QVector<TVigencia>> m_vigencias;
    std::map<int, std::unique_ptr<TRepHorario>> m_horarios; // each schedule read once per file
};
