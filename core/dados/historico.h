#pragma once
#include "core/dados/dataset.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Kinds of record-history rows.
enum TTipoHistorico { thInsercao = 0, thAlteracao = 1, thExclusao = 2 };

// Writes the history row of TabCadastro's current row. Called inside the transaction of the
// change it describes, so the row and the change land together or not at all. Raises.
void GravarHistorico(DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco, int Tipo,
                     int Sequencia, int Codigo);

// Replaces the writer (tests; an empty function puts the standard writer back).
using EscritorHistorico = std::function<void(DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco,
                                             int Tipo, int Sequencia, int Codigo)>;
void DefinirEscritorHistorico(EscritorHistorico escritor);

// The record history: one row of historicoregistro per insertion, change or deletion made
// through a register, with a readable text of the field values (FormaTexto::Historico).

// "Inserção", "Alteração", "Exclusão"; empty for any other kind.
QString TextoTipoHistorico(int Tipo);

// The text of the history row for the data set's current record, or nothing when no row is
// due (an unknown kind, or a change in which no field changed).
std::optional<QString> MontarTextoHistorico(const DataSet &TabCadastro, const QString &Modulo,
                                            const QString &TabelaBanco, int Tipo, int Sequencia,
                                            int Codigo, const QString &NomeFuncionario,
                                            const QDateTime &Momento);

// The standard writer behind GravarHistorico: the history row of TabCadastro's current
// record on its connection, with the logged-in user and the current time. Inside a
// transaction of that connection the row lands with the change or not at all. Raises on
// failure. True when a row was written.
bool GravarHistoricoRegistro(const DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco,
                     int Tipo, int Sequencia, int Codigo);
