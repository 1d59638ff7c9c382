#pragma once
#include <QString>

// Ends every running process (other than this one) whose executable file name or full path
// equals NomeExe, compared in upper case. True when the last termination succeeded.
bool EncerrarProcesso(const QString &NomeExe);

// Gives freed heap memory back to the system after large windows close.
void LiberaMemoria();
