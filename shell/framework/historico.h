#pragma once
#include "shell/framework/dataset.h"

#include <functional>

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
