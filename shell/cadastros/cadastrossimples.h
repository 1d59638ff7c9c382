#pragma once
#include "shell/cadastros/definicoes.h"
#include "shell/framework/cadastro.h"

class QCheckBox;
class QLineEdit;

// A simple register's description for the window framework: its queries, field labels and
// the standard list, register, search and history windows with the register's own fields.
DescricaoCadastro DescricaoDe(const TDefinicaoCadastro &def);

// The register modules of the program (created on first use, on the main connection).
TModuloCadastro &ModuloCidade();
TModuloCadastro &ModuloRegimeTributario();
TModuloCadastro &ModuloCargo();
TModuloCadastro &ModuloDepartamento();
TModuloCadastro &ModuloFeriado();
TModuloCadastro &ModuloIdentificacao();

// Department pick list of the department reports (on the module's lookup list):
// moves to the first department whose description begins with the edit's text, any case;
void LocateDepartamento(TModuloCadastro &modulo, QLineEdit *edit);
// removes the list's filter and sets every row's "marcador" to the box's state.
void SelecionarTodosCheckbox(TModuloCadastro &modulo, QCheckBox *check);

// A register's search used as a lookup search: the chosen code, or 0.
int PesquisarCodigo(TModuloCadastro &modulo);

// Registers the registers' routines for the main window and the employer window.
void RegistrarCadastrosSimples();
