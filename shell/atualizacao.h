#pragma once
#include <QObject>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One schema script: its file name in resources/schema/lista.txt and its text.
struct TScriptBanco
{
    QString Nome;
    QString Sql;
};

// The ordered list of schema scripts compiled into the program (index 0 first).
QList<TScriptBanco> TotasAtualizacoes();

// The schema upgrade: runs, in list order, every script whose name the database has not
// recorded (table scriptaplicado), each in one transaction with the record of its name
// (ExecutarScriptSql: any refusal leaves the script unapplied and stops the upgrade; a script
// that controls the transaction itself is refused before anything runs). A script this role may
// not apply (it does not own the tables) is waited for until the owner's has applied it, as
// another workstation's upgrade is. configuracao.versaobanco keeps the index of the last
// script of the longest run of applied scripts from the start of the list (-1: none), which is
// what older versions sharing the database read. Runs on a second connection ("ConnectLocal")
// with the settings of the main one.
class TDMAtualizacao : public QObject
{
    Q_OBJECT
public:
    explicit TDMAtualizacao(QObject *parent = nullptr);
    ~TDMAtualizacao() override;

    // The scripts to apply; TotasAtualizacoes() unless replaced.
    QList<TScriptBanco> ListaAtualizacoes;
    // The scripts, in list order, that versions from before the names were kept counted
    // (configuracao.versaobanco alone): the scripts a database that kept only the count has are
    // the first versaobanco + 1 of these. ListaAtualizacoes must begin with them, so a new script
    // goes at the end; the upgrade refuses a list that does not.
    QStringList ScriptsContados;
    // Called while another workstation upgrades the database, before each short wait for it
    // (the first call: the other one was found upgrading). False gives up: AtualizarBanco
    // returns false with nothing run and Desistiu() is true. Unset: waits until the other ends.
    std::function<bool()> AguardarOutraEstacao;
    // Called while a script waits for the role that owns the database (Dono()) because this
    // connection's role may not apply it, before each short wait (the first call: it was just
    // refused, and nothing of it stayed). False gives up as above. Unset: the upgrade fails at
    // once, Falha() saying who must apply it.
    std::function<bool()> AguardarDono;
    // The role that must apply the script refused for want of rights (empty when none was).
    QString Dono() const { return m_dono; }

    // Progress: Inicio before the first pending script (with the number of scripts),
    // Etapa before each one (index, last index), Fim after the last.
    std::function<void(int total)> Inicio;
    std::function<void(int indice, int ultimo)> Etapa;
    std::function<void()> Fim;

    // Connects ConnectLocal with the settings of origem and reads the stored version and the
    // scripts applied. False when it cannot connect; raises when the version cannot be read or
    // is no place in the list.
    bool AbrirBancoLocal(const QSqlDatabase &origem);
    int VersaoBanco() const { return m_versao; }
    const QSet<QString> &ScriptsAplicados() const { return m_aplicados; }

    // Applies the pending scripts up to index ate (all when negative). Never raises; a script
    // refused or any other error ends the routine (logged, Falha() says why) and the scripts
    // already recorded stay. True when the routine ran to its end: the database has every
    // script up to ate.
    bool AtualizarBanco(const QSqlDatabase &origem, int ate = -1);
    // The last AtualizarBanco stopped because AguardarOutraEstacao gave up.
    bool Desistiu() const { return m_desistiu; }
    // Why the last AtualizarBanco failed, for the user (the server's own words for a refused
    // script); empty when it did not fail.
    QString Falha() const { return m_falha; }

    QString NomeConexaoLocal() const { return m_conexao; }

private:
    // Applies the scripts aAplicar under the lock. Raises on a refusal; the index of the script
    // refused because this role may not change the schema (nothing of it stayed) when one was.
    std::optional<int> aplicar(const QSqlDatabase &db, const QList<int> &aAplicar);
    QString motivoRecusa(const TScriptBanco &script) const;
    static QString donoDoEsquema(const QSqlDatabase &db);
    void lerEstado(const QSqlDatabase &db);
    void registrarInferidos();
    void gravarAplicado(int indice);
    int versaoAplicada() const;

    QString m_conexao;
    int m_versao = -1;
    int m_codConfiguracao = 0;
    QSet<QString> m_aplicados;
    bool m_temRegistro = false; // the database keeps the names
    bool m_desistiu = false;
    QString m_falha;
    QString m_dono;
};

// The start-up routine: brings the schema of the main connection up to date with the
// progress window; while another workstation upgrades the database the window says so and
// offers to give up. False when the login must not go on: the user gave up, or the database
// could not be brought up to this program's schema (the message says so and why: the program
// does not open on a database that lacks what it needs). The executable check belongs to the
// update service and is not run here.
bool VerificarAtualizacao(bool verificarExecutavel = false, bool atualizarBanco = true);
// What a station whose role (usuario) may not change the schema is told: the owner (dono)
// applies the update once, and nothing was changed.
QString TextoAtualizacaoPeloDono(const QString &dono, const QString &usuario);
// The message of a login refused on a database the upgrade could not bring up to date.
QString TextoBancoDesatualizado(const QString &motivo);
