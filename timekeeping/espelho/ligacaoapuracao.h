#pragma once

namespace espelho {

// Puts the printed time sheet and the end-of-run reports behind the time-sheet run's hooks:
// each employee's sheet is laid out where the run computed him and added, in the run's order,
// to one document per run, shown when the run ends (or to the PDF of SaidaPdfEspelho()).
void LigarApuracao();

} // namespace espelho
