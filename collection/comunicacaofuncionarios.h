#pragma once
#include "core/base/erros.h"
#include "devices/controlid/relogiopontobase.h"
#include "devices/model/tavinorrepschema.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The communication module's employee exchange with the clocks: the picked employees linked
// to and sent to each ticked clock, and each clock's users merged into the employee register.
namespace cFuncoesModuloREP_Comunicacao {

void EnviarFuncionarios();
// The employee pick window: true and the picked codes (list order) when confirmed with at
// least one employee.
bool SelecionaFuncionario(QList<int> &Codigos);

// For the current clock row: links the picked employees not linked yet (user code = their
// code, empty password) and fills the list with the picked linked employees, their
// templates (Control iD: imported ones, empty modelo; RWTech: those enrolled as "RWTECH"),
// and Funcionarios (when given) with the employee of each user, in list order.
// An employee the clock cannot hold (a card number beyond its field; on Control iD no CPF on
// a Portaria 671 clock, no PIS on another, a registration beyond 64 bits; on the RWTech TCP
// driver a PIS, code or password its record cannot take) is left out and named in Recusados
// with the reason.
void MontarUsuariosControlID(const QList<int> &Codigos, TCUsuarios &Lista, QStringList *Recusados = nullptr,
                             QList<int> *Funcionarios = nullptr);
void MontarUsuariosRWTech(const QList<int> &Codigos, TUsuarios &Lista, QStringList *Recusados = nullptr,
                          QList<int> *Funcionarios = nullptr);

// Each ticked clock's users merged into the register. A user that cannot be merged is named
// with the reason and left out, the others are stored; a clock that cannot be read is named
// with the step that failed; either way the run ends "Sincronização não concluída".
void ReceberFuncionarios();
// Merge one user of the current clock row into the employee register, in one transaction.
void ImportarFuncionariosControlID(const TCUsuario *Usuario);
void ImportarFuncionariosRWTech(const TUsuario *Usuario);

// A clock user as the merge reads it, whatever the brand.
struct TUsuarioRecebido {
    bool ControlID = false;
    QString name;
    QString pis;
    QString CPF; // Control iD only
    qint64 code = 0;
    qint64 rfid = 0;
    bool admin = false;
    QString bars;
    QString password;
    QString Matricula;
    QStringList templates;
    QByteArray foto; // Control iD only, empty when none
    // What the clock's reply held that the reader could not keep (Control iD): the user
    // cannot be merged as read.
    QStringList ValoresIlegiveis;
};

// The documents the match uses: PIS and CPF as digits (a 12-digit one loses its leading 0,
// one of zeros only is none), each marked when it was derived from the other document.
struct TIdentificadores {
    QString PIS;
    QString CPF;
    bool PISDerivado = false;
    bool CPFDerivado = false;
    QString Nome;
    bool ControlID = false; // else RWTech, which holds names without accents, cut to its field
};
TIdentificadores Identificadores(const TUsuarioRecebido &u);

// The employee a user is taken for: by CPF, by PIS, by its code in the clock while the user is
// the employee linked under it (MesmaPessoa: no PIS or CPF of the two differs, and where they
// share none the names are the same), then (without documents) by name compared
// case-insensitively in full; active first, then the lowest code. 0: none. A user whose document
// names an employee holding another document of the same kind (the PIS of one employee and the
// CPF of another) may be either: ErroPrx naming them. Without documents the user is only taken
// for him: ImportarUsuario writes nothing of such a user over him.
int LocalizarFuncionario(const QSqlDatabase &db, int Codrep, const TIdentificadores &id, qint64 CodigoNoRelogio);

// A clock user without a PIS or CPF (none, or zeros) that LocalizarFuncionario took for an
// employee by his code in the clock or his name, or one under the code of another employee's
// link: he identifies nobody, so nothing of him is written over the employee, nor is he
// registered beside him. The text names him ("sob o código 5 do relógio está OUTRA PESSOA, sem
// PIS ou CPF: nada foi alterado").
class ENaoIdentificado : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
};

// The merge of one user for the clock Codrep; returns the employee's code. The link to the
// clock records the user's code and password there (as the clock holds it, none empty), so
// that a send puts back what was received. A user with a
// value the register cannot hold (a text longer than its column or with a NUL character, a
// code beyond the link's column, a value the reader could not keep) is refused whole before
// anything is written: ErroPrx naming each field. A user without documents found by code or
// name whose values the employee and his link do not hold already, or under the code of another
// employee's link, changes nothing: ENaoIdentificado.
int ImportarUsuario(const QSqlDatabase &db, int Codrep, const TUsuarioRecebido &u);

void RegistrarFuncionarios();

} // namespace cFuncoesModuloREP_Comunicacao
