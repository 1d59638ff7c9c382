#pragma once

namespace espelho {

// Puts the printed time sheet and the end-of-run reports behind the time-sheet run's hooks:
// each employee's sheet is added to one document per run, shown when the run ends.
void LigarApuracao();

} // namespace espelho
