#pragma once
#include "shell/usuario/filtronumero.h"

// Filter of a decimal column: digits and one decimal comma.
class TFFiltroDouble : public TFFiltroNumero
{
    Q_OBJECT
public:
    explicit TFFiltroDouble(QWidget *parent = nullptr);
};
