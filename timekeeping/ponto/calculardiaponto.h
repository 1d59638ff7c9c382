#pragma once
#include "timekeeping/ponto/diaponto.h"

// The punch grid computes a day by its own rules, apart from the time sheet's engine.
enum class TModoCalculo {
    CalcularDia,          // a new day record: slots filled from the day's punches
    AtualizarFaltasExtras // a grid row recomputed from the times it holds
};

// Fills reg (slots, absence, overtime, normal time, weekly rest, flags, day text) from the day.
void CalcularDiaPonto(const TDiaPonto &dia, const TParametrosPonto &par, const TConfiguracaoPonto &config,
                      TRegistroPonto &reg, TModoCalculo modo);
