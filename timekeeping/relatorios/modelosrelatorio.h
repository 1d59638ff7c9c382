#pragma once
#include "core/relatorio/relatorio.h"

class TDMREP_Relatorios;

// The templates of the time-keeping reports, each over its query of the report data module as
// it stands (filtered and ordered), with the employer of the data module in the header. The
// caller sets the variables a template names (INICIAL, FINAL, ...) and prepares it.
namespace modelos {

rel::Relatorio frxEscaladeRevezamento(TDMREP_Relatorios &dm);   // INICIAL, FINAL
rel::Relatorio frxFaltasJustificadas(TDMREP_Relatorios &dm);    // INICIAL, FINAL
rel::Relatorio frxFerias(TDMREP_Relatorios &dm);                // INICIAL, FINAL
rel::Relatorio frxFeriasSimplificada(TDMREP_Relatorios &dm);    // INICIAL, FINAL
rel::Relatorio frxrprtRelHorario(TDMREP_Relatorios &dm);
rel::Relatorio frxrprPontoPorDia(TDMREP_Relatorios &dm);        // DIA
rel::Relatorio frxPontoPorPeriodo(TDMREP_Relatorios &dm);       // Data1, Data2
rel::Relatorio frxrprPontoManual(TDMREP_Relatorios &dm);        // INICIAL, FINAL
rel::Relatorio frxrprRelBancoHoras(TDMREP_Relatorios &dm);      // SOMA, ANTERIOR, TOTAL, INICIAL, INICIALA, FINAL, FINALA
rel::Relatorio frxrprPontoPorDepartamento(TDMREP_Relatorios &dm); // INICIAL, FINAL
rel::Relatorio frxFaltasPorDepartamento(TDMREP_Relatorios &dm); // INICIAL, FINAL
rel::Relatorio frxFaltasPorPeriodoNovo(TDMREP_Relatorios &dm);  // INICIAL, FINAL
rel::Relatorio frxCadCliente(TDMREP_Relatorios &dm);
rel::Relatorio frxANIVERSARIANTES(TDMREP_Relatorios &dm);       // MES (month name)
rel::Relatorio frxFiltraAniversariante(TDMREP_Relatorios &dm);  // MES

} // namespace modelos
