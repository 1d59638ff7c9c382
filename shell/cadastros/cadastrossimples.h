#pragma once
#include "shell/framework/cadastro.h"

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
