#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtGlobal>

// Keys of the advisory locks through which workstations take turns on one company database.
// The values are what workstations of every version lock on: never change one.
enum class ChaveTrava : qint64 {
    ConfiguracaoRep = 671131,     // the clock settings row
    GravacaoMarcacoes = 671510,   // the punch writers of one clock (second key: the clock's code)
    RecalculoPonto = 20190,       // the day-record rebuild of one employee (second key: the employee's code)
    Apuracao = 0x50525845'41505552LL, // the time-sheet run, one per database
    NuvemLegada = 671135,         // the import of the legacy cloud's punches, one row at a time
    AtualizacaoBanco = 671100,    // the schema upgrade, one workstation at a time
    PreparacaoBanco = 671101,     // the first set-up of a company database, taken on the server's "postgres"
    ConexoesAdicionais = 20191,   // extra connections counted and opened, one workstation at a time
    ConexoesServidor = 20192,     // the same, one workstation of the whole server at a time, taken on its "postgres"
    FilaConexoesServidor = 20193, // shared by the workstations waiting for that turn, each on its own connection
};

// Waits for the lock until the transaction in force ends (pg_advisory_xact_lock(bigint)).
void TravarTransacao(const QSqlDatabase &db, ChaveTrava chave);
// The two-key form (pg_advisory_xact_lock(int, int)): the class and a row's code.
void TravarTransacao(const QSqlDatabase &db, ChaveTrava chave, int codigo);

// The two-key form prepared once, for a routine that takes it many times on one connection.
class TravaPreparada
{
public:
    TravaPreparada(const QSqlDatabase &db, ChaveTrava chave);
    // Waits for the locks of every code until the transaction in force ends, in one statement, taken in ascending order of the codes: two
    // workstations locking overlapping lists never wait on each other in a circle.
    void Travar(QList<int> codigos);

private:
    QSqlQuery m_q;
    int m_chave;
};

// Tries the session lock (pg_try_advisory_lock(bigint)), or waits for it (pg_advisory_lock), or
// waits for its shared form (pg_advisory_lock_shared), and holds it while it lives.
class TravaSessao
{
public:
    enum Modo { Tentar, Esperar, Compartilhada };
    TravaSessao(const QSqlDatabase &db, ChaveTrava chave, Modo modo = Tentar);
    // Tries the lock again and again for at most esperaMs (pg_try_advisory_lock, so that a
    // wait leaves no error in the server's log): obtida() tells.
    TravaSessao(const QSqlDatabase &db, ChaveTrava chave, int esperaMs);
    ~TravaSessao();
    TravaSessao(const TravaSessao &) = delete;
    TravaSessao &operator=(const TravaSessao &) = delete;

    bool obtida() const { return m_obtida; }

private:
    QSqlDatabase m_db;
    ChaveTrava m_chave;
    bool m_obtida = false;
    bool m_compartilhada = false;
};
