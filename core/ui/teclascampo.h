#pragma once
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// What the keys and the mouse do in the fields of every window, set once where a field is
// made.

// A multi-line text field gives the focus on with Tab (back with Shift+Tab), as every other
// field does, so the controls after it stay in reach of the keyboard; Ctrl+Tab types a tab
// character in it.
void TabMudaFoco(QPlainTextEdit *campo);

// An input mask (QLineEdit::setInputMask) whose typing starts at the mask's first position
// while the field holds nothing yet, wherever the click that focused it fell (a click also
// puts the cursor there); a character typed after the last position of a field partly filled
// goes to its first blank. Otherwise the mask's own rules.
void DefinirMascara(QLineEdit *campo, const QString &mascara);
