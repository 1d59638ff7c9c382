#pragma once
#include "common/testdb.h"
#include "shell/conexao.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

// Opens the program's main connection (TDMConexao::NomeConexao) on the test database.
bool AbrirConexaoPrincipal(const TestDatabase &banco);

// Where the register, window and history tests start: a fresh test database with the
// program's schema, opened as the main connection, funcionario 1 "ANA" logged in.
class BancoProgramaTeste
{
public:
    // From initTestCase, once PRONTIVEX_HOME is set; does nothing without a test cluster.
    // funcionarios: rows of (codfuncionario, nome, usuario, senha, administrador, inativo).
    void preparar(const QString &funcionarios);
    bool ativo() const { return m_banco != nullptr; }

    QSqlDatabase db() const { return m_banco->db(); }
    const TestDatabase &banco() const { return *m_banco; }
    // Runs a statement; a failure fails the test with the statement and the error.
    void exec(const QString &sql) const;
    // The first column of the first row, invalid when there is none or the query failed.
    QVariant scalar(const QString &sql) const;

private:
    std::unique_ptr<TestDatabase> m_banco;
    std::unique_ptr<TDMConexao> m_conexao;
};
