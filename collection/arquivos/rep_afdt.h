#pragma once
#include "core/base/progresso.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

// The legal time-keeping files and the payroll export of a period, written straight from the
// company database: the AFD of the raw punches, the AFDT, the ACJEF, the AEJ and the Prosoft
// export. Each file goes to its folder in the data folder; dates in names and records are
// always ddmmyyyy and times hhmm, whatever the machine's locale. Failures are raised with a
// Portuguese message; a file is written whole or not at all.
class TREP_AFDT
{
public:
    explicit TREP_AFDT(const QSqlDatabase &db = QSqlDatabase());

    static TREP_AFDT &Instancia();

    void GerarAFD(const QDate &inicial, const QDate &final);
    void GerarAFDT(const QDate &inicial, const QDate &final);
    void GerarACJEF(const QDate &inicial, const QDate &final);
    // The AEJ: the period's day records rebuilt and the time sheet run first (progresso gets the
    // rebuild's, employee by employee).
    void GerarAEJ(const QDate &inicial, const QDate &final, const TProgresso &progresso = {});
    // The Prosoft export; progresso gets "Data: dd/mm/aaaa - name" for each day computed.
    void ExpMod1(const QDate &inicial, const QDate &final, const TProgresso &progresso = {});

    // The ACJEF of the time-sheet rows already stored for these employees (GerarACJEF runs the
    // time sheet first, then this).
    void GravarACJEF(const QDate &inicial, const QDate &final, const QVector<int> &funcionarios);

    // The export's steps: the employees' company codes read, one employee's six lines kept (the
    // time-sheet run calls it; raises, naming the employee, when a code does not fit), the file.
    void IniciarExpMod1();
    void GerarExpMod1(const QString &falta, const QString &atraso, const QString &noturno, const QString &dsr,
                      const QString &extra, const QString &extraferiado, int codrep, qint64 matricula);
    void GravarExpMod1(const QDate &inicial, const QDate &final);

    // Where the AEJ goes: asked of the user by the window (empty: the data folder's AEJ folder).
    std::function<QString(const QDate &inicial, const QDate &final)> EscolherArquivoAEJ;

    // The full name of the last file written (empty when the last generation wrote none).
    QString UltimoArquivo() const { return m_ultimoArquivo; }

    // The file a generation of the period writes: its folder in the data folder and its name
    // (the AEJ's where it is proposed; the AFDT and the export carry the day they are made).
    enum class TTipoArquivo { AFDT, ACJEF, AEJ, AFD, ExpProsoft };
    static QString PastaArquivo(TTipoArquivo tipo);
    static QString NomeArquivo(TTipoArquivo tipo, const QDate &inicial, const QDate &final);

private:
    QSqlDatabase db() const;
    struct TFuncionarioExp
    {
        QString nome, codempresa;
    };
    QSqlDatabase m_db;
    QString m_ultimoArquivo;
    QStringList m_linhasExp;
    QHash<int, TFuncionarioExp> m_exp;
    bool m_expIniciada = false;
};

// ---- The rules of the files, plain code ----

namespace ArquivosLegais {

// ddmmyyyy.
QString TextoData(const QDate &data);
// The digits of a time or hour text ("08:30" -> "0830"), zero-filled to 4 when shorter.
QString TextoHora(const QString &hora);
// Document, identifier type ("1" CNPJ of 14 characters, "2" otherwise), CEI and name of the
// employer row.
struct TEmpregador
{
    QString tipo, documento, cei, razaosocial;
};
TEmpregador LerEmpregador(const QSqlDatabase &db);

// Employees of the ACJEF, the AEJ and the export: not dismissed, or dismissed on or after the
// period's first day, by name.
QVector<int> FuncionariosDoPeriodo(const QSqlDatabase &db, const QDate &inicial);

// Whether a file may name every employee of codigos (IdentificadorFuncionario): when any has
// neither a PIS nor a CPF, false, with one message listing each of them by code and name, and
// the file is not to be written (two such employees would be one person to the auditor).
bool FuncionariosIdentificados(const QSqlDatabase &db, const QVector<int> &codigos, const QString &arquivo);

// A punch as the AFD and the AFDT read it. pis: the identifier it was stored with (the raw AFD
// writes it); identificador: its person's (the AFDT writes it): its employee's
// (IdentificadorFuncionario), else its own. diatrabalho: the work day whose day record holds
// the punch (a night shift's exit after midnight belongs to the day before); null when no day
// record holds it. anterior: dated before the period, read only for the journey the period
// goes on with (its marks count, its line is not written).
struct TMarcacao
{
    qint64 nsr = 0;
    QDate data;
    QString hora, pis, tipo;
    int codrepfuncionario = 0;
    QString numerofabricacao, motivo;
    QDate diatrabalho;
    bool anterior = false;
    QString identificador;
    bool repetida = false; // its day record reads it as the punch before read twice
};
} // namespace ArquivosLegais
// A period's punches are many: the list grows by moving its memory, not each punch.
Q_DECLARE_TYPEINFO(ArquivosLegais::TMarcacao, Q_RELOCATABLE_TYPE);
namespace ArquivosLegais {

// The person a punch is counted for: its identificador; an employee without PIS or CPF by his
// code; a punch of no employee by the identifier it was stored with. Everyone registered
// without a PIS is a person of his own.
QString PessoaDaMarcacao(const TMarcacao &m);

// Mark type ("E", "S", "D"), pair number and source ("O", "I", "P") of a treated punch.
struct TMarcaAFDT
{
    QChar marca;
    int par = 0;
    QChar fonte;
};

// Each punch of a list ordered by person (PessoaDaMarcacao), date and time: each person and work
// day (the punch's own date when no day record holds it) has its own pair count; a disregarded
// punch takes no part in the entry/exit alternation. Earlier punches of a journey that goes on
// into the period (anterior) stand before it in the list and count like the others. A punch of
// the same person, date and time as the last one that counted (the same minute punched twice,
// which the day record counts once), or one its day record reads as the punch before read twice
// (repetida), repeats its mark and pair and counts no further.
QVector<TMarcaAFDT> ClassificarAFDT(const QVector<TMarcacao> &marcacoes);
QChar FonteAFDT(const QString &tipo, int codrepfuncionario);

// One line of the payroll export (24 characters). Raises when the company code does not fit
// in 4 digits or the registration in 5 (a number is never cut), or the registration is negative.
QString LinhaExpMod1(const QString &codempresa, qint64 matricula, const QString &evento, const QString &valor);

} // namespace ArquivosLegais
