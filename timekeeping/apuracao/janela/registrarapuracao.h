#pragma once
#include "timekeeping/apuracao/rep_relatorio.h"

class TDMREP_Funcionario;

// The choice a window's pick list holds: every row by name, the rows its filter shows (when
// it has one) and the ticked codes. Opens the list when it is closed.
TEscolhaFuncionarios EscolhaDaListaFuncionarios(TDMREP_Funcionario &dm);

// Registers the run in the action registry (GerarEspelho and GerarRelatorio names): a caller
// that names nobody chooses from the program's pick list, and hourly workers' day records are
// rebuilt through the punch management first.
void RegistrarApuracao();
