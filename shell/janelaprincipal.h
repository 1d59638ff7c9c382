#pragma once
#include <functional>

class QWidget;

// Creates the main window after the login. The main-window module installs its own factory;
// until then a small window shows who is logged in where.
QWidget *CriarJanelaPrincipal();
void DefinirFabricaJanelaPrincipal(std::function<QWidget *()> fabrica);
