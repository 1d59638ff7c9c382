#pragma once
// How logic shows a prepared report: the window library installs the preview behind it
// (tests install their own), so the time-sheet steps need no window.
#include "core/relatorio/documento.h"

#include <functional>

namespace espelho {

using ExibicaoRelatorio = std::function<void(const rel::Documento &documento)>;
void DefinirExibicaoRelatorio(ExibicaoRelatorio exibicao);

// Shows the document; without a preview installed, nothing is shown.
void ExibirRelatorio(const rel::Documento &documento);

} // namespace espelho
