#pragma once
#include "timekeeping/cadastros/rep_funcionario.h"

// The windows of the employee register.
TJanelasCadastro JanelasFuncionario();
