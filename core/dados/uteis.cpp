/*
 * Holds small user queries and a process-wide pointer to one TDMUteis object. The pointer names
 * the most recently constructed object and is cleared only when that same object is destroyed.
 * Both queries run on DefaultConnection. A failure is logged and returns an empty result.
 */
#include "core/dados/uteis.h"

#include "core/base/errorlog.h"
#include "core/dados/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {
TDMUteis *g_instancia = nullptr;
}

TDMUteis::TDMUteis(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMUteis"));
    // The last object constructed replaces any earlier one as the instance.
    g_instancia = this;
}

TDMUteis::~TDMUteis()
{
    // Destroying an older object leaves a newer registered instance in place.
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
    if (!q.exec()) {
        GravarLogErro(QStringLiteral("Funcoes"), QStringLiteral("funcionario"), QStringLiteral("QListaUsuario"),
                      q.lastError().text());
        // A failed query returns encontrado false, the same as a wrong code or password; only the
        // log tells the two apart.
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

QList<TDMUteis::TUsuarioLista> TDMUteis::QListaUsuariosAdm(int Modo)
{
    QList<TUsuarioLista> lista;
    QString sql = QStringLiteral("select f.codfuncionario, f.nome from funcionario f");
    QStringList onde;
    if (ValorConfiguracao(QStringLiteral("naoexibir_usuario_inativo")).toBool())
        onde << QStringLiteral("coalesce(f.inativo, false) = false");
    // Any Modo other than 0 lists every user. With the setting on and Modo 0, the query ends
    // "where coalesce(f.inactive...) = false and f.administrador = true order by f.nome".
    if (Modo == 0)
        onde << QStringLiteral("f.administrador = true");
    if (!onde.isEmpty())
        sql += QStringLiteral(" where ") + onde.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by f.nome");
    QSqlQuery q(DefaultConnection());
    if (!q.exec(sql)) {
        GravarLogErro(QStringLiteral("Funcoes"), QStringLiteral("funcionario"), QStringLiteral("QListaUsuariosAdm"),
                      q.lastError().text());
        return lista;
    }
    while (q.next())
        lista << TUsuarioLista{q.value(0).toInt(), q.value(1).toString()};
    return lista;
}
