#pragma once
#include <QString>

// The error log: one block per error appended to "<data folder>/<executable>.log".
// Never raises: when the file cannot be written the block goes to standard error.
void GravarLogErro(const QString &Modulo, const QString &Tabela, const QString &Funcao,
                   const QString &Erro, bool MostrarMensagem = false, bool capturarTela = false);
void GravarLogErroFuncao(const QString &Funcao, const QString &Erro, bool capturarTela = false);
void GravarLogErroMostrar(const QString &Funcao, const QString &Erro, bool MostrarMensagem,
                          bool capturarTela = false);

// Moves a log of 20 MiB or more aside to FileName + ".1" (replacing an older one).
void RotacionarLog(const QString &FileName);

// Full path of the error log file.
QString ArquivoLogErro();

// The fixed Brazilian date-time text used in the log ("dd/MM/yyyy HH:mm:ss").
QString TextoDataHoraLog(const class QDateTime &momento);
