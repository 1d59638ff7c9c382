#pragma once
#include "core/dados/tiposcampo.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

// Columns of the tables, read once per connection and table from the catalogue. Names that
// reach SQL text (update tables, keys, the duplicate test, sequences) are checked here.
struct ColunaTabela {
    QString nome;
    QString tipo;   // as format_type() writes it
    QString padrao; // default expression, empty when none
    FieldKind kind = FieldKind::Unknown;
    bool naoNulo = false;
};

struct InfoTabela {
    QString nome;
    QList<ColunaTabela> colunas;
    const ColunaTabela *coluna(const QString &nome) const; // case-insensitive; null when absent
};

// The table's description, or null when the table does not exist. Cached. PostgreSQL reads
// its catalogue; MySQL (QMYSQL, QMARIADB) its information_schema.
std::shared_ptr<const InfoTabela> MetadadosTabela(const QSqlDatabase &db, const QString &tabela);

// Raises a Portuguese error unless the table exists (and, when given, has the column).
void ExigirTabela(const QSqlDatabase &db, const QString &tabela);
void ExigirColuna(const QSqlDatabase &db, const QString &tabela, const QString &coluna);

// An identifier already checked against the catalogue, quoted for SQL text: "name" for
// PostgreSQL, `name` on a MySQL connection.
QString IdentificadorSql(const QString &nome);
QString IdentificadorSql(const QSqlDatabase &db, const QString &nome);

// True for a MySQL connection (drivers QMYSQL and QMARIADB).
bool BancoMySql(const QSqlDatabase &db);

// Forgets what was read (after a schema change).
void LimparCacheMetadados();
