#pragma once
#include "shell/framework/cadastro.h"

class QCheckBox;
class QLineEdit;

// A pick list on a module's lookup list (QListaLoockup, opened on first use), as the
// department reports show it:
// moves to the first row whose coluna begins with the edit's text, any case;
void LocateListaLookup(TModuloCadastro &modulo, const QString &coluna, QLineEdit *edit);
// removes the list's filter and sets every row's "marcador" to the box's state.
void SelecionarTodosCheckbox(TModuloCadastro &modulo, QCheckBox *check);
