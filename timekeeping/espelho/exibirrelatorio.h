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

// Where a time-sheet run's sheets go page by page in place of the preview (a PDF being
// written for a whole company): each page as soon as its numbers are final, none held. Unset:
// the run keeps its document and shows it at the end.
using SaidaPaginas = std::function<void(const rel::Pagina &pagina)>;
void DefinirSaidaPaginas(SaidaPaginas saida);
const SaidaPaginas &SaidaPaginasEspelho();

} // namespace espelho
