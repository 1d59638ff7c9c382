/*
 * Holds the utility module's instance pointer, which is set by the constructor and cleared only by
 * the instance that set it. It also looks up a user by code and exact password on the main
 * connection.
 */
#include "shell/dmuteis.h"

#include "core/errorlog.h"
#include "shell/dmconexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
TDMUteis *g_instancia = nullptr;
}

TDMUteis::TDMUteis(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMUteis"));
    g_instancia = this;
}

TDMUteis::~TDMUteis()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDMUteis *TDMUteis::instancia()
{
    return g_instancia;
}

TDMUteis::TUsuario TDMUteis::QListaUsuario(int codfuncionario, const QString &senha)
{
    TUsuario u;
    QSqlQuery q(DefaultConnection());
    q.prepare(QStringLiteral("select codfuncionario, administrador, inativo from funcionario"
                             " where codfuncionario = :codfuncionario and senha = :senha"));
    q.bindValue(QStringLiteral(":codfuncionario"), codfuncionario);
    q.bindValue(QStringLiteral(":senha"), senha);
    // A failed query is logged and returns a TUsuario with encontrado false. That is the same
    // result as a wrong code or password, so callers cannot tell the two cases apart.
    if (!q.exec()) {
        GravarLogErro(QStringLiteral("Funcoes"), QStringLiteral("funcionario"), QStringLiteral("QListaUsuario"),
                      q.lastError().text());
        return u;
    }
    if (q.next()) {
        u.encontrado = true;
        u.codfuncionario = q.value(0).toInt();
        u.administrador = q.value(1).toBool();
        u.inativo = q.value(2).toBool();
    }
    return u;
}
