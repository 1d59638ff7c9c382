#pragma once
#include "core/base/progresso.h"
#include "devices/model/tavinorrepschema.h"
#include "timekeeping/ponto/vinculopontos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Storing one clock's AFD file (Portaria 1510 or 671 layout) in the record tables
// repafdregistro1 to repafdregistro5.
//
// The whole file is one transaction: a failure or a killed program leaves the tables as they
// were, and a re-run stores exactly the records still missing. Records already stored for the
// clock (same table, same NSR) are passed over; a punch whose NSR the clock's punches already
// hold for another day, time or person (two known employees, the stored punch not of the person
// of the file's: CondicaoMesmaPessoa) is stored as well and listed as a conflict. Punches
// are stored also when their employee is not found (with no employee) and listed, and linked
// by a later import once the employee is registered (VincularMarcacoesSemFuncionario). A line
// whose NSR, date or time cannot be read, the file's last line when it is shorter than its
// record (it may be cut: the complete file stores it), any other short line whose PIS or CPF
// is not whole, a line holding a control character and one longer than any record are not
// stored and are listed with their line number and reason. The clock's ultimonsr only grows,
// to the highest NSR of the records read that are stored (new or already there). A file numbered
// otherwise than the punches stored for the clock (its AFD's NSRs, its access log's ids) is
// refused whole. When no numbering is kept for the clock, or the records stored before it was
// kept are of a numbering not known (rep.nsr_numeracao_incerta), a 671 file that does not hold
// those records under their numbers is checked against them by person, day and time instead: its
// punches already among them, under whatever number, are passed over. Where no numbering is kept,
// such a file gives the clock its numbering and its own last NSR, so it must go on from the
// records stored, or it is refused whole: one holding other records under their numbers must
// hold the last punch of them; one holding nothing under their numbers must be an AFD that begins
// right after the highest NSR stored and holds none of their punches under another number (a
// clock read by pen drive).

// A punch stored without an employee.
struct TNaoEncontrado
{
    int Codrep = 0;
    QString Identificacao; // the PIS field (1510) or the CPF field (671)
    QString NSR;
    QString Hora; // "hh:mm"
};

// A line that was not stored.
struct TLinhaRejeitada
{
    qint64 Linha = 0;
    QString NSR;
    QString Motivo;
};

// A punch stored under the NSR of another punch of the clock stored before (another day, time
// or employee): both are kept.
struct TConflitoNSR
{
    qint64 Linha = 0;
    QString NSR;
    QString Marcacao; // the punch of the file: "dd/mm/yyyy hh:mm, <PIS or CPF>"
    QString Gravada;  // the one stored before: "dd/mm/yyyy hh:mm, <employee's name>"
};

struct TResultadoImportacaoAFD
{
    QString Portaria; // "1510" or "671": the layout the file was read in
    int Registros[6] = {0, 0, 0, 0, 0, 0}; // stored per record type (1..5)
    int MarcacoesExistentes = 0;           // punches of the file already stored
    int MarcacoesVinculadas = 0;           // punches stored earlier without employee, linked now
    int MaiorNSR = 0;                      // highest NSR stored by this import, 0 when none
    QList<TNaoEncontrado> NaoEncontrados;
    QList<TLinhaRejeitada> Rejeitadas;
    QList<TConflitoNSR> Conflitos;

    // Something for the user to see: punches without employee, lines refused, NSR conflicts.
    bool TemOcorrencias() const { return !NaoEncontrados.isEmpty() || !Rejeitadas.isEmpty() || !Conflitos.isEmpty(); }
};

// The layout ("1510", "671") a data line of an AFD is written in, from its own columns;
// empty when it reads as neither.
QString LayoutDaLinhaAFD(const QString &Linha);

// The highest NSR of the records stored from a clock (punches taken from it, employer, time
// adjustments, employee changes); 0 when none.
int MaiorNSRGravado(const QSqlDatabase &db, int Codrep);
// Whether a Portaria 671 AFD of the clock (its own, or one built from its access log) numbers the
// records stored for it as they are stored. Every record of the file numbered up to Nsr (the
// highest stored) under which the clock holds something must be the stored one: a punch of the
// same day, time and person (CondicaoMesmaPessoa; a punch stored without anyone is only the
// file's one that names nobody), an employee change of the same day and time, another record
// where neither a punch nor an employee change is stored. Difere: one is not; Confere: none is,
// and the file holds the record under Nsr; SemRegistro: none is, and the file does not hold it,
// so it cannot show its numbering. Menor and Maior, when given, receive the lowest and the highest
// NSR of the file's records (0 when it has none).
enum class TConferenciaNSR { SemRegistro, Confere, Difere };
TConferenciaNSR ConferirRegistroGravado(const QSqlDatabase &db, int Codrep, int Nsr, const QString &Arquivo,
                                        int *Menor = nullptr, int *Maior = nullptr);
// Keeps the numbering ("AFD", "ACESSOS") the clock's stored records were found to be in, when
// none is kept yet.
void DefinirNumeracaoGravada(const QSqlDatabase &db, int Codrep, const QString &Numeracao);

// Serialises the writers of one clock's punches (imports and collections) until the end of
// the transaction in force on db.
void BloquearGravacaoMarcacoes(const QSqlDatabase &db, int Codrep);

class TImportadorAFD
{
public:
    explicit TImportadorAFD(const QSqlDatabase &db);

    // Rows sent to the server per statement.
    int TamanhoLote = 20000;
    // Called after each batch of punches is sent (the number of batches so far); a test raises
    // from here to stop an import half-way.
    std::function<void(int)> AposLote;
    // Progress text for long files.
    TProgresso Progresso;
    // The numbering the file's NSRs are in ("AFD": the clock's AFD, "ACESSOS": its access logs),
    // kept with the clock's last NSR when a punch is stored; empty (a file the user picked): the
    // file's own, "ACESSOS" for one the program built from a clock's access log, else "AFD".
    // Lists (GravarLista) leave it as it is.
    QString OrigemNSR;

    // Raises ErroPrx (nothing stored) for an unknown portaria, an unreadable file, a file in
    // the other layout or a database error.
    TResultadoImportacaoAFD Importar(int Codrep, const QString &Arquivo, const QString &Portaria);

    // Stores the punch records read from an RWTech-family clock (same rules: one transaction,
    // duplicates passed over, employees linked to the clock by PIS, unknown ones stored without
    // employee, unreadable date or time listed and not stored, ultimonsr only grows).
    TResultadoImportacaoAFD GravarLista(int Codrep, const TListaMarcacoes &Lista);

private:
    QSqlDatabase m_db;
};
