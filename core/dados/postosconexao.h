#pragma once
#include "core/base/execucaoladoalado.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>

// What a worker of a side-by-side run makes over its own connection (open), on its thread.
using TFazerPostoConexao = std::function<std::unique_ptr<TExecucaoLadoALado::TPosto>(const QSqlDatabase &conexao)>;

// Starts workers of the run, each on a connection of its own made with db's settings: as many as
// AbrirConexoesAdicionais leaves room for, up to desejadas. Each worker opens its connection on
// its thread and makes its means over it with fazer; the connection goes after them. One that
// cannot open its connection is told through the run's PostoRecusado. Returns how many
// started; raises when the server's room cannot be counted.
int AbrirPostosConexao(TExecucaoLadoALado &execucao, const QSqlDatabase &db, int desejadas, const TFazerPostoConexao &fazer);
