#pragma once
#include <functional>

// Asks a user to pick their name and type their password before a protected action.
// Modo 0 lists administrators only, Modo 1 every user. True when the password was right and
// the user is active.
bool SolicitarAutorizacao(int Modo);

// Starts the remote-support tool of the data folder, fetching it first when it is missing.
// A tool whose SHA-256 differs from the one in padroes.ini is never started.
void AbrirSuporte();

// Opens the employer window so that the company data can be edited.
void AbrirEmitente();
// Replaces what AbrirEmitente opens (the employer register installs itself here; tests
// record the call). An empty function restores the placeholder.
void DefinirAberturaEmitente(std::function<void()> abrir);
