/*
 * Holds the steps that the PostgreSQL and MariaDB test databases share, each taking the driver's
 * own opener as an Abridor. ExecutarAdmin runs one statement on a throwaway connection. Criar uses
 * such a runner to drop and recreate a database, then opens the test's named connection on it.
 * FecharConexoes undoes those connections, and must run before the database is dropped.
 */
#include "bancoteste.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace bancoteste {

QString NomeNovo()
{
    // The counter is shared by every call in the process, so two databases made in one run differ
    // in the last field even when program and pid match.
    static QAtomicInt contador;
    // Example: a program named "tst_Ponto-2" with pid 4100 gets "t_tstponto2_4100_0" and then
    // "..._1". The name is lowercased, stripped to [a-z0-9] and cut to 30 characters, so it can go
    // unquoted into the statements built from it.
    return QStringLiteral("t_%1_%2_%3")
        .arg(QCoreApplication::applicationName().toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9]"))).left(30))
        .arg(QCoreApplication::applicationPid())
        .arg(contador.fetchAndAddRelaxed(1));
}

bool ExecutarAdmin(const Abridor &abrir, const QString &prefixo, const QString &banco, const QString &sql,
                   QString *erro)
{
    // A random suffix keeps concurrent admin calls from reusing each other's connection names.
    const QString nome = prefixo + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QString e;
        QSqlDatabase db = abrir(nome, banco, &e);
        if (db.isOpen()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                e = q.lastError().text();
        }
        if (erro)
            *erro = e;
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

bool Criar(const std::function<bool(const QString &sql, QString *erro)> &admin, const Abridor &abrir,
           const QString &nome, const QString &criar, const QString &conexao)
{
    QString erro;
    // The drop's own result is ignored; only the create below decides success.
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nome), nullptr);
    if (!admin(criar.arg(nome), &erro)) {
        qWarning("CREATE DATABASE %s: %s", qPrintable(nome), qPrintable(erro));
        return false;
    }
    const QSqlDatabase db = abrir(conexao, nome, &erro);
    if (!db.isOpen()) {
        qWarning("open %s: %s", qPrintable(nome), qPrintable(erro));
        return false;
    }
    return true;
}

void FecharConexoes(const QString &nome, const QString &driver)
{
    const QStringList conexoes = QSqlDatabase::connectionNames();
    for (const QString &c : conexoes) {
        bool nossa = false;
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            nossa = db.databaseName() == nome && (driver.isEmpty() || db.driverName() == driver);
            if (nossa)
                db.close();
        }
        if (nossa)
            QSqlDatabase::removeDatabase(c);
    }
}

} // namespace bancoteste
