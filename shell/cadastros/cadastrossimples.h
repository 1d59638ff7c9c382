#pragma once
#include "shell/framework/cadastro.h"

class QCheckBox;
class QLineEdit;

// The simple registers: each is its description.
const TDescricaoCadastro &DescricaoCidade();
const TDescricaoCadastro &DescricaoRegimeTributario();
const TDescricaoCadastro &DescricaoCargo();
const TDescricaoCadastro &DescricaoDepartamento();
const TDescricaoCadastro &DescricaoFeriado();
const TDescricaoCadastro &DescricaoIdentificacao();
QList<const TDescricaoCadastro *> DescricoesCadastrosSimples();

// The federative units offered for a city ("EX" for a place abroad), after an empty item.
const QStringList &UnidadesFederativas();

// The program's module of a description: the standard windows, the main connection, made on
// first use and kept for the whole run, like the data module it holds.
TModuloCadastro &ModuloCadastro(const TDescricaoCadastro &d);

// Registers the routines of every simple register in the action registry.
void RegistrarCadastros();

// Department pick list of the department reports (on the lookup list of the department
// module, ModuloCadastro(DescricaoDepartamento())):
// moves to the first department whose description begins with the edit's text, any case;
void LocateDepartamento(TModuloCadastro &modulo, QLineEdit *edit);
// removes the list's filter and sets every row's "marcador" to the box's state.
void SelecionarTodosCheckbox(TModuloCadastro &modulo, QCheckBox *check);
