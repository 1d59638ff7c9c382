#pragma once
#include "shell/usuario/filtronumero.h"

// Filter of a whole-number column: digits only.
class TFFiltroInteger : public TFFiltroNumero
{
    Q_OBJECT
public:
    explicit TFFiltroInteger(QWidget *parent = nullptr);
};
