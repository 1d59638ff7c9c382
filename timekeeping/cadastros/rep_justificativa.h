#pragma once
#include "shell/framework/cadastro.h"

// The justification register (repjustificativas): why an absence is excused.
const TDescricaoCadastro &DescricaoJustificativa();
