#pragma once
#include "devices/rwtech/logmanager.h"

#include <QString>

// Settings the RWTech commands take from their owner: port, key and responsible person,
// set from the clock's register before each use, and the packet log.
class TREPRwTech
{
public:
    TREPRwTech();

    QString Porta; // decimal text
    QString Chave; // AES key as hexadecimal text
    QString CPF;   // responsible person; empty: the built-in one
    TLogManager Log;
    int TimeoutConexao; // ms
    int TimeoutLeitura; // ms, for each packet read whole
};
