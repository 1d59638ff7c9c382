#pragma once
// The reports the time-sheet driver shows at the end of a run over the stored time-sheet
// rows: absences, overtime and bank balance (frxrprFaltaExtra), the bank balance alone
// (frxrprSomenteSaldoBancoDeHoras), and the absences of the period, in full
// (frxFaltasPorPeriodo) or simple (frxFaltasPorPeriodoSimples). Each reads the rows of the
// period of the employees the run processed; an empty list of employees reads none.
#include "core/relatorio/documento.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

namespace espelho {

// What the absence/overtime window and the parameter set say of the report.
struct OpcoesFaltaExtra {
    bool chkVazio = false;  // "Iniciar Com Banco de Horas Zerado": bank dates printed empty
    QDate edtDe, edtAte;    // "Calcular de" / "Calcular até"
    bool CheckBox1 = false; // "Exibir Faltas e Extras Com Banco de Horas"
    bool espelho_exibirapenashorastotais = false;
};

rel::Documento PrepararFaltaExtra(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                  const QList<int> &funcionarios, const OpcoesFaltaExtra &opcoes);
rel::Documento PrepararSomenteSaldo(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                    const QList<int> &funcionarios, const OpcoesFaltaExtra &opcoes);
rel::Documento PrepararFaltasPeriodo(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                     const QList<int> &funcionarios);
rel::Documento PrepararFaltasPeriodoSimples(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                            const QList<int> &funcionarios);

// Whether the report shows total hours in place of normal hours: the employees' own parameter
// sets say so, as each one's time sheet does (all of them; a mixed choice prints normal hours).
bool ApenasHorasTotais(const QSqlDatabase &db, const QList<int> &funcionarios);

// Prepare and show (ExibirRelatorio). An empty result shows "Nenhum Registro Encontrado!"
// instead; the simple absences "Não existem Registros a Serem Exibidos!".
void MostrarFaltaExtra(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                       const OpcoesFaltaExtra &opcoes);
void MostrarSomenteSaldo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios,
                         const OpcoesFaltaExtra &opcoes);
void MostrarFaltasPeriodo(const QSqlDatabase &db, const QDate &d1, const QDate &d2, const QList<int> &funcionarios);
void MostrarFaltasPeriodoSimples(const QSqlDatabase &db, const QDate &d1, const QDate &d2,
                                 const QList<int> &funcionarios);

} // namespace espelho
