#pragma once
#include "timekeeping/cadastros/rep.h"
#include "timekeeping/cadastros/rep_banco_de_horas.h"
#include "timekeeping/cadastros/rep_escalonamento.h"
#include "timekeeping/cadastros/rep_falta_justificada.h"
#include "timekeeping/cadastros/rep_ferias.h"
#include "timekeeping/cadastros/rep_horario.h"
#include "timekeeping/cadastros/rep_justificativa.h"
#include "timekeeping/cadastros/rep_motivo.h"
#include "timekeeping/cadastros/rep_parametro.h"
#include "timekeeping/cadastros/vinculo_rep_funcionario.h"

// The windows of the time-keeping registers: the standard ones, and the register windows the
// schedule and the clock lay out by hand.
TJanelasCadastro JanelasHorario();
TJanelasCadastro JanelasParametro();
TJanelasCadastro JanelasREP();
TJanelasCadastro JanelasFaltaJustificada();
TJanelasCadastro JanelasFerias();
TJanelasCadastro JanelasBancoDeHoras();
TJanelasCadastro JanelasEscalonamento();

// The program's modules (main connection), made on first use and kept for the whole run
// like the data modules they hold.
TREP_Horario &REP_Horario();
TREP_Parametro &REP_Parametro();
TModuloREP &ModuloREP();
TModuloCadastro &ModuloJustificativa();
TModuloMotivo &ModuloMotivo();
TModuloVinculoREPFuncionario &ModuloVinculoREPFuncionario();
TModuloFaltaJustificada &REP_Falta_Justificada();
TModuloFerias &REP_Ferias();
TModuloBancoDeHoras &REP_Banco_de_Horas();

// Registers the routines of the time-keeping registers in the action registry (the main
// window's "Horários", "Parâmetros", "REP", "Motivo", "Justificativa", "Faltas Justificadas", "Férias", "Banco de Horas" and "Escala de Revezamento", and the lookups).
void RegistrarCadastrosPonto();
