/*
 * Keeps one module-wide pointer to the last TDMConexao constructed, which only that instance's
 * destructor clears. It also reads the main connection by name without opening it, so
 * DefaultConnection works even when no module exists.
 */
#include "shell/dmconexao.h"

namespace {
TDMConexao *g_instancia = nullptr;
}

TDMConexao::TDMConexao(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMConexao"));
    g_instancia = this;
}

TDMConexao::~TDMConexao()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDMConexao *TDMConexao::instancia()
{
    return g_instancia;
}

QSqlDatabase TDMConexao::DBPostgres() const
{
    return QSqlDatabase::database(QString::fromLatin1(NomeConexao), false);
}

QSqlDatabase DefaultConnection()
{
    return QSqlDatabase::database(QString::fromLatin1(TDMConexao::NomeConexao), false);
}

int CodigoUsuarioLogado()
{
    return g_instancia ? g_instancia->CodFuncionarioLogado : 0;
}
