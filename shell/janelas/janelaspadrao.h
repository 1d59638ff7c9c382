#pragma once
#include "shell/framework/cadastro.h"

// The standard windows of a register, made from its description, for the windows it names:
// the list (F1 new ... F6 history), the register window (its fields made and laid out by
// TFabricaCampos; Confirmar saves, Cancelar cancels, navigation saves a pending edit first),
// the search and the history window. Captions and object names come from the description.
// A child register (CampoPai) gets its list embedded in the parent's register window and the
// small confirm-or-cancel window, captioned with its title, for its record.
TJanelasCadastro JanelasPadrao(const TDescricaoCadastro &d);

class TFListaPadrao;
// A list window tied to the module: caption, the list's data source and the routines of its
// buttons (a register's own list window derived from TFListaPadrao uses it too).
void LigarListaPadrao(TFListaPadrao *j, TModuloCadastro &m);
