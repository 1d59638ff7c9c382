#pragma once
// How logic shows a prepared report: the window library installs the preview behind it
// (tests install their own), so the time-sheet steps need no window.
#include "core/relatorio/documento.h"

#include <QString>

#include <functional>

namespace espelho {

using ExibicaoRelatorio = std::function<void(const rel::Documento &documento)>;
void DefinirExibicaoRelatorio(ExibicaoRelatorio exibicao);

// Shows the document; without a preview installed, nothing is shown.
void ExibirRelatorio(const rel::Documento &documento);

// Where a time-sheet run's sheets go in place of the preview: a PDF file (a whole company's
// month), each sheet drawn by the worker of the run that laid it out and the parts joined in
// order at the end; no page is held. Empty: the run keeps its document and shows it at the end.
void DefinirSaidaPdf(const QString &arquivo);
const QString &SaidaPdfEspelho();

} // namespace espelho
