#pragma once
#include "core/dados/dataset.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The history query of a register (QHistoricoRegistro<Entidade>): the rows of
// historicoregistro of its Modulo, with the user's name and, in column CampoNome, the
// record's CampoNome as text of up to Tamanho characters (or "Excluído" when the record no
// longer exists). Parameters :d1, :d2 (timestamps), :modulo, :tipofuncionario
// ("Logado"/"Todos"), :codfuncionario, :tiporegistro ("Selecionado"/"Todos"), :codigo.
// Tabela, CampoCodigo and CampoNome come from a register description; ExigirHistorico checks
// them against the catalogue before they reach the text.
QString SqlHistoricoRegistro(const QString &Tabela, const QString &CampoCodigo, const QString &CampoNome,
                             int Tamanho);
void ExigirHistorico(const QSqlDatabase &db, const QString &Tabela, const QString &CampoCodigo,
                     const QString &CampoNome);

// Labels and widths of its columns (the name column gets RotuloNome); the row's bookkeeping
// columns are hidden.
QList<FieldMeta> CamposHistoricoRegistro(const QString &CampoNome, const QString &RotuloNome, int Tamanho);

// A read-only data set with that query and those labels, the names checked first.
DataSet *CriarQueryHistoricoRegistro(QObject *pai, const QSqlDatabase &db, const QString &Tabela,
                                     const QString &CampoCodigo, const QString &CampoNome,
                                     const QString &RotuloNome, int Tamanho);
