#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Which employee a punch of a clock belongs to, from the identifier the clock wrote (the PIS
// in a Portaria 1510 file; the CPF, else the PIS, in a 671 file): one rule for the punches an
// import stores and for those stored earlier without an employee, linked when the import runs
// again or when the employee is saved.

// The layout a clock's portaria selects: "1510" (also for an empty text), "671" (any text
// containing 671), or empty for anything else.
QString LayoutDaPortaria(const QString &Portaria);

// Drops those of the named temporary tables that exist, without a notice for the others.
void RemoverTabelasTemporarias(const QSqlDatabase &db, const QStringList &Tabelas);

// Temporary tables, until the end of the transaction: prx_afd_func (every employee once, keyed
// by codrepfuncionario, with the PIS and CPF digits as compared: pisd, cpfd; ativo; vinculado to
// the clock) and
// prx_afd_ident3 (ident primary key, codrepfuncionario): the
// employee a punch of the clock with that identifier belongs to. 1510: employees linked to the
// clock, by PIS; 671: any employee by CPF, else by PIS. An active employee comes before a
// dismissed one, then the lowest code.
void CriarMapaIdentificadores(const QSqlDatabase &db, int Codrep, const QString &Layout);

// Which stored punches are one person's: one rule for every check of a clock's punches against
// the stored ones. A person is known by her PIS or CPF: the documents of every employee holding
// it are hers (his other document), and so is every employee holding one of them (the same
// person dismissed and registered again under a new code). A PIS or CPF of zeros names nobody.
// Temporary table, until the end of the transaction, made once from prx_afd_func (which must
// exist): prx_afd_pessoa (ident primary key: a document as compared; pis: those documents in the
// forms a punch stores them; funcionarios: those employees).
void GarantirMapaPessoas(const QSqlDatabase &db);
// Joins the person of the identifier (as compared; NULL: nobody) as Alias, for the condition below.
QString JuncaoPessoa(const QString &Identificador, const QString &Alias);
// SQL condition: the stored punch Marcacao (its pis and codrepfuncionario) is of the person of
// Identificador, joined as Alias by JuncaoPessoa.
QString CondicaoMesmaPessoa(const QString &Identificador, const QString &Alias, const QString &Marcacao);
// A subquery of the stored punches (every clock's) of that person on the day Dia, for a lateral
// join: read through the (pis, datamarcacao) and (codrepfuncionario, datamarcacao) indexes, never
// the one on the time of day, which holds everybody's punches of that minute.
QString MarcacoesDaPessoaNoDia(const QString &Identificador, const QString &Alias, const QString &Dia);

// Links the clock's stored punches without employee whose identifier now names one, by the map
// above (which must exist). A punch keeps the identifier it was stored with; a 671 punch links
// the employee to the clock as a new 671 punch links him. With Pis given, only punches whose
// stored identifier is one of them are visited. The number of punches linked.
int VincularMarcacoesSemFuncionario(const QSqlDatabase &db, int Codrep, const QString &Layout,
                                    const QStringList &Pis = {});

// After an employee is saved (inside the save's transaction): the punches of every clock
// stored without employee that carry his PIS or CPF are linked by the same rule. The number of
// punches linked.
int VincularMarcacoesDoFuncionario(const QSqlDatabase &db, int CodFuncionario);
