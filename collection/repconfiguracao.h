#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The settings row of the time-clock side (repconfiguracao): read from the first row, with
// the table's defaults when there is none; written only by Gravar (the settings window).
class TRepConfiguracao
{
public:
    // Every column with its default: the one place the defaults stand.
    static const QHash<QString, QVariant> &Padroes();
    // Passwords of the row: readable by the senders, never logged nor shown.
    static const QStringList &ColunasSecretas();

    // The first row (by key), or the defaults. Raises ErroPrx on a database error.
    static TRepConfiguracao Ler(const QSqlDatabase &db);

    QVariant Valor(const QString &coluna) const;
    bool Flag(const QString &coluna) const { return Valor(coluna).toBool(); }
    void DefinirValor(const QString &coluna, const QVariant &valor); // raises for an unknown column
    int Codigo() const { return m_codigo; }

    // Writes the row: updates the first one, or inserts it when the table is empty. Two
    // workstations saving at once never make two rows. Raises ErroPrx on failure.
    void Gravar(const QSqlDatabase &db);

    // The settings for a log line: the secrets as "***".
    QString Resumo() const;

private:
    int m_codigo = 0;
    QHash<QString, QVariant> m_valores;
};
