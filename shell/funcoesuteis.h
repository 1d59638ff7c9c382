#pragma once
#include <functional>

// Opens the employer window so that the company data can be edited.
void AbrirEmitente();
// Replaces what AbrirEmitente opens (the employer register installs itself here; tests
// record the call). An empty function restores the placeholder.
void DefinirAberturaEmitente(std::function<void()> abrir);
