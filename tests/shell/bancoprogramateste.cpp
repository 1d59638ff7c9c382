/*
 * Helpers that set up the database side of the shell tests. preparar creates a fresh TestDatabase,
 * brings it to the program's schema with TDMAtualizacao, inserts the given employee rows, and only
 * then opens the main connection and a TDMConexao with employee 1 logged in. exec and scalar
 * forward to the test database.
 */
#include "bancoprogramateste.h"

#include "core/dados/conexao.h"
#include "shell/atualizacao.h"

#include <QSqlError>
#include <QtTest>

bool AbrirConexaoPrincipal(const TestDatabase &banco)
{
    QSqlDatabase principal = NovaConexaoPostgres(TDMConexao::NomeConexao);
    principal.setHostName(TestDatabase::host());
    principal.setPort(TestDatabase::porta());
    principal.setUserName(TestDatabase::usuario());
    principal.setDatabaseName(banco.nome());
    return principal.open();
}

void BancoProgramaTeste::preparar(const QString &funcionarios)
{
    // Without a test cluster, m_banco stays null and ativo() is false. exec, scalar and db
    // dereference it, so they must not be called then.
    if (!TestDatabase::disponivel())
        return;
    m_banco = std::make_unique<TestDatabase>();
    QVERIFY(m_banco->ok());
    TDMAtualizacao dm;
    QVERIFY(dm.AtualizarBanco(db()));
    exec("insert into funcionario (codfuncionario, nome, usuario, senha, administrador, inativo) values "
         + funcionarios);
    QVERIFY(AbrirConexaoPrincipal(*m_banco));
    m_conexao = std::make_unique<TDMConexao>();
    m_conexao->CodFuncionarioLogado = 1;
    m_conexao->NomeFuncionarioLogado = "ANA";
}

void BancoProgramaTeste::exec(const QString &sql) const
{
    m_banco->exec(sql);
}

QVariant BancoProgramaTeste::scalar(const QString &sql) const
{
    return m_banco->scalar(sql);
}
