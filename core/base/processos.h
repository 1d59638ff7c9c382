#pragma once
#include <QString>

// Ends every running process (other than this one) whose executable file name or full path
// equals NomeExe, compared in upper case. True when the last termination succeeded.
bool EncerrarProcesso(const QString &NomeExe);

// Gives freed heap memory back to the system after large windows close.
void LiberaMemoria();

// The allocator kept from handing large freed blocks back to the system at once: long work
// frees and takes them again over and over (the PDF writer two 10 MB buffers per page, the
// time-sheet run a few hundred kB per employee), and each return and new take costs system
// calls and page faults. Up to 8 MB stay free at the top of each of its arenas: threads that
// work side by side (the time-sheet run's workers) each keep one, and more kept free in each
// would add up; LiberaMemoria gives them back.
void AjustarAlocador();
