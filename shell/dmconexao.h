#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>

// The connection data module: the one PostgreSQL connection "DBPostgres" on which the data
// modules and the entity framework run, and the user logged in for the whole run.
class TDMConexao : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *NomeConexao = "DBPostgres";

    explicit TDMConexao(QObject *parent = nullptr);
    ~TDMConexao() override;

    // The module created at start-up (null before, or in tests that do not create one).
    static TDMConexao *instancia();

    QSqlDatabase DBPostgres() const;

    // QFuncionarioLogado: the logged-in user (codfuncionario keys history, layouts, backups).
    int CodFuncionarioLogado = 0;
    QString NomeFuncionarioLogado;
};

// The application's main connection (DBPostgres), also when no module exists (tests open a
// connection under the same name).
QSqlDatabase DefaultConnection();

// Code of the logged-in user, 0 when nobody is logged in.
int CodigoUsuarioLogado();
