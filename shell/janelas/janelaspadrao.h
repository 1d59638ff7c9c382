#pragma once
#include "shell/framework/cadastro.h"

#include <functional>

class TFCadastroPadrao;

// Places a register's controls on its register window (bound to modulo.DM()->Tab).
using LayoutCadastro = std::function<void(TFCadastroPadrao &janela, TModuloCadastro &modulo)>;

// Fills what a register description leaves empty with the standard windows wired to its
// module: the list (F1 new ... F6 history), the register window (layout places the fields;
// Confirmar saves, Cancelar cancels, navigation saves a pending edit first), the search and
// the history window; and the history query, naming each record by its column
// CampoNomeHistorico (the key when empty) in a text of up to TamanhoNomeHistorico characters.
void CompletarDescricao(DescricaoCadastro &d, LayoutCadastro layout, const QString &CampoNomeHistorico = QString(),
                        int TamanhoNomeHistorico = 60);
