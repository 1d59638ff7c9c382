#pragma once

// Installs the shell's own windows behind the start-up's factories (main window, employer
// window) and registers the shell's routines for the main window's menus and buttons.
// Called once by main, before the login window opens.
void RegistrarRotinasShell();
