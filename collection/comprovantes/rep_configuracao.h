#pragma once
#include "core/dados/datasource.h"

#include <QObject>
#include <QSqlDatabase>

// The settings data module of the settings window: TabRep_Configuracao holds the first row of
// repconfiguracao (cached updates, the table's defaults when a row is appended). The passwords
// and the PFX bytes are secret fields: the record history shows them masked.
class TDMRep_Configuracao : public QObject
{
    Q_OBJECT
public:
    explicit TDMRep_Configuracao(const QSqlDatabase &db, QObject *parent = nullptr);

    DataSet *TabRep_Configuracao = nullptr;
    DataSource *DSRep_Configuracao = nullptr;
};

// cFuncoesModuloRep_Configuracao: the data module, made once on the program's connection
// (CriarDM), and the row opened afresh (AbrirConfiguracao), which drops whatever was typed and
// not saved. Both raise on a database error.
namespace cFuncoesModuloRep_Configuracao {
void CriarDM(const QSqlDatabase &db = DefaultConnection());
TDMRep_Configuracao *DMRep_Configuracao();
void AbrirConfiguracao();
// Frees the data module (tests that change database).
void LiberarDM();
} // namespace cFuncoesModuloRep_Configuracao
