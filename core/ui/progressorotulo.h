#pragma once
#include "core/base/progresso.h"

class QLabel;

// The status line of a long run. Every step sets the label to its text; the label is redrawn at
// once at most ten times a second, so a run of thousands of steps does not spend its time
// drawing. The label may go away while the run goes on.
TProgresso ProgressoNoRotulo(QLabel *rotulo);
