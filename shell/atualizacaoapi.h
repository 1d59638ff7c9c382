#pragma once
#include "shell/download.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class TPrograma;

// The executable update check: when the update server publishes a newer version of the
// program, the maker's updater ("ProntivexAtualizacao") is made present and current in the
// program's folder (downloaded and unpacked when not) and started; the updater replaces the
// program. Off until padroes.ini names the server. It never asks or tells the user anything:
// what goes wrong goes to the error log.

// [atualizacao] of padroes.ini, plus where the program and its folder are.
struct TConfiguracaoAtualizacao
{
    QString Servidor;   // the server's base address; empty: no check at all
    QString Usuario;    // basic authentication of "getversao"
    QString Senha;
    QString ArquivoCA;  // certificates to trust (PEM); empty: the system's
    QString Pasta;      // the program's folder: the data folder
    QString Executavel; // the running program
    int TempoConexaoMs = 5000;
    int TempoLeituraMs = 15000;
    bool Ativa() const { return !Servidor.trimmed().isEmpty(); }
};
TConfiguracaoAtualizacao LerConfiguracaoAtualizacao();

inline constexpr const char *ProdutoAtualizador = "ProntivexAtualizacao";

// The routines of one check, run one after the other on the calling thread (the check has a
// thread of its own). An updater archive is installed only when it came over HTTPS from the
// update server's own host and has the SHA-256 the server gave for it, and only when none of
// its entries is absolute, climbs out with "..", or is a link.
class TAtualizadorExecutavel
{
public:
    // downloadForcado: the run's mark of the one download forced for an updater older than 13.
    TAtualizadorExecutavel(const TConfiguracaoAtualizacao &c, std::atomic<bool> &downloadForcado);
    ~TAtualizadorExecutavel();

    // What the server publishes for a project; nothing on any error.
    std::unique_ptr<TPrograma> ConsultarVersao(const QString &Projeto);
    // The running program's major version is below the published one.
    bool SistemaPossuiAtualizacao();
    // Makes the updater current (fetching it when needed) and starts it.
    void ExecutarAtualizador();
    // Fetches and installs the updater that P describes (asked of the server when P is null or
    // has no address). True when an archive was fetched.
    bool BaixarAtualizador(const TPrograma *P);
    // Installs an archive whose SHA-256 must be Sha256, then starts the updater.
    void InstalarAtualizador(const QString &ArquivoZip, const QString &Sha256);

    // The maker's executables of the folder (company "TAVINOR" or product "PRONTIVEX...");
    // with SemRepetir one per product name.
    QStringList ExecutaveisDoFabricante(bool SemRepetir) const;
    // The installed updater of that product, renamed aside; its new name, empty when none.
    QString LocalizarAtualizador(const QString &NomeProduto);
    // Moves Arquivo to Arquivo + "_" + product + "_" + major version (then "_1" .. "_999").
    // The new name, empty when it was not moved.
    QString RenomearAtualizadorAntigo(const QString &Arquivo);
    // Moves a file renamed aside back to its name (unless a file of that name exists).
    bool RestaurarAtualizadorAntigo(const QString &Nome);
    // Unpacks the archive into the program's folder and deletes it. False (nothing written)
    // when it is no valid zip or an entry would land outside the folder.
    bool DescompactarAtualizacao(const QString &ArquivoZip);

    TCDownload CDownload1;
    // What went wrong, for the error log (never holds the password).
    QStringList Erros;
    // The updater started by this check (empty: none).
    QString Iniciado;
    // Starts the updater; a detached process in the program's folder unless replaced.
    std::function<bool(const QString &arquivo)> Iniciar;

private:
    QStringList atualizadores() const;
    void iniciar(const QString &arquivo);
    bool enderecoPermitido(const QString &url, QString *motivo) const;

    TConfiguracaoAtualizacao m_c;
    std::atomic<bool> &m_forcado;
    bool m_baixou = false;
};

// The data module of the check (one per run): runs a check on its thread and reports its end
// and the download's progress on the user-interface thread.
class TDMAtualizacaoAPI : public QObject
{
    Q_OBJECT
public:
    explicit TDMAtualizacaoAPI(const TConfiguracaoAtualizacao &c, QObject *parent = nullptr);
    ~TDMAtualizacaoAPI() override;

    // The run's module, created on first use from padroes.ini.
    static TDMAtualizacaoAPI *Instancia();

    // Starts a check unless one is running or the check is off. True when one started.
    bool Verificar();
    // Waits for the running check (tests, and the end of the program).
    bool Aguardar(int ms = -1);
    bool Executando() const;

    std::function<bool(const QString &arquivo)> Iniciar; // passed to each check

signals:
    void DownloadIniciado(const QString &NomeArquivo, qint64 TamanhoTotal);
    // The bytes received, the size announced and the file's name (TCDownload::OnRecebeDados).
    void DadosRecebidos(const TPassoProgresso &Passo);
    // The check ended; iniciado is the updater started (empty: none).
    void Concluido(const QString &iniciado);

private:
    TConfiguracaoAtualizacao m_c;
    std::atomic<bool> m_forcado{false};
    std::unique_ptr<QThread> m_thread;
    QMutex m_mutexDownload;
    TCDownload *m_download = nullptr;
};

// Login step 1: starts the check in the background.
void VerificarAtualizacaoExecutavel();
