#pragma once
#include <QString>
#include <functional>

class QLabel;

// The status line of a long run. Every call sets the text; the label is redrawn at once at most
// ten times a second, so a run of thousands of steps does not spend its time drawing. The label
// may go away while the run goes on.
std::function<void(const QString &)> ProgressoNoRotulo(QLabel *rotulo);
