#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The database backup: pg_dump of the company database in its custom format into the data
// folder's "BACKUP" folder, a ".Bkp" compressed copy beside it, an optional copy elsewhere and
// one row of copiadeseguranca per backup.

// The parts of a backup's name, all from one moment: Empresa (the employer's name with every
// blank, and every character that would make a path or an invalid file name, as "_"), Data
// ("_dd-MM-yyyy_") and Hora ("hh-mm-ss"). The dump is Base() + ".sql", its copy Base() + ".Bkp".
struct TNomeCopia
{
    QString Empresa;
    QString Data;
    QString Hora;
    QString Base() const { return Empresa + Data + Hora; }
};
TNomeCopia NomeCopiaSeguranca(const QString &razaoSocial, const QDateTime &momento);

// The ".Bkp" layout: one zlib stream (best compression) of, little-endian 32-bit integers:
// the count of files; per file N = the length of its name (without folder) in characters,
// the first N bytes of the name in UTF-16LE, the size, the file's bytes and one byte 0.
// Raises ErroPrx when a file cannot be read, the destination cannot be written, or a file
// has 4 GiB or more (its size would not fit the layout). Nothing is left at Destino then.
inline constexpr qint64 TamanhoMaximoArquivoBkp = 0xFFFFFFFFLL;
void CompactarArquivosBackup(const QString &Destino, const QStringList &Arquivos);

// 64-bit size of a file, 0 when it is missing.
qint64 TamanhoArquivo(const QString &Arquivo);

// The IPv4 address of a host name; an address, a socket folder (a path) or a name that does
// not resolve is returned unchanged.
QString ResolverIPServidor(const QString &Servidor);

// The dump tool: "POSTGRESQL/pg_dump" in the data folder when present, else the newest
// pg_dump of the installed PostgreSQL clients, else pg_dump on the PATH. Empty when none.
QString LocalizarPgDump();

struct TParametrosDump
{
    QString Programa; // pg_dump
    QString Host;     // empty: the client's default
    int Porta = 5432;
    QString Usuario;
    QString Senha;    // passed in the process environment only
    QString Banco;
    QString Arquivo;
};
// pg_dump's arguments: no shell, every value in its own argument, the database name as a
// quoted connection parameter so that no name can be read as an option or a connection
// string. Never holds the password.
QStringList ArgumentosDump(const TParametrosDump &p);
// Runs pg_dump and waits for it, repainting the windows meanwhile (user input is held back).
// Its exit code, or -1 when it could not be started or crashed; saidaErro gets the end of
// what it wrote to standard error.
int ExecutarDump(const TParametrosDump &p, QString *saidaErro = nullptr);

struct TOpcoesCopia
{
    // The progress window ("Cópia de segurança em andamento"): shown before the dump, closed
    // before the result is told.
    std::function<void()> MostrarAndamento;
    std::function<void()> FecharAndamento;
    // The dump tool; empty: LocalizarPgDump().
    QString PgDump;
    // The moment that names the files; invalid: now.
    QDateTime Momento;
};

// The whole backup of the database of db, with its messages and questions. True when the
// backup was made and recorded. Every failure is told to the user; raises only for an error
// in reading the employer.
bool EfetuarCopiaSeguranca(const QSqlDatabase &db, const TOpcoesCopia &opcoes = {});

// The folder of the backups (inside the data folder).
QString PastaBackup();
