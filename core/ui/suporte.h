#pragma once

// Starts the remote-support tool of the data folder, fetching it first when it is missing.
// A tool whose SHA-256 differs from the one in padroes.ini is never started.
void AbrirSuporte();
