#pragma once
#include "core/base/leituraini.h"

#include <QString>

// The connection settings of arquivo.ini in the data folder. The program only reads the file;
// a missing file or key gives the default.
struct TArquivoIni {
    QString host;         // [bd] host
    QString nome;         // [bd] nome: the database preselected in the company list
    QString usuario;      // [bd] usuario: automatic login
    QString senha;        // [bd] senha: automatic login
    QString login;        // [dadosbanco] login
    QString senhaBanco;   // [dadosbanco] senha
    int porta = 5432;     // [dadosbanco] porta; a text that is not an integer gives 5432
};

TArquivoIni LerArquivoIni();
TArquivoIni LerArquivoIni(const QString &caminho);
