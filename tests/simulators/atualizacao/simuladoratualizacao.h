#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

// The maker's update server on 127.0.0.1, over HTTP or HTTPS: "getversao?projeto=X" answers
// the JSON object of the program published under X (basic authentication with one user and
// password; 401 without it, 404 for an unknown project), and "/arquivos/<name>" serves files.
// Tests publish programs and files, force a reply, and read back what was asked.
class SimuladorAtualizacao {
public:
    struct Opcoes {
        bool https = true;
        QString usuario = QStringLiteral("tavinor");
        QString senha = QStringLiteral("segredo");
    };

    struct Requisicao {
        QString metodo;
        QString caminho;
        QString projeto;      // query parameter of getversao
        bool autenticado = false;
    };

    explicit SimuladorAtualizacao(const Opcoes &opcoes);
    ~SimuladorAtualizacao();
    SimuladorAtualizacao(const SimuladorAtualizacao &) = delete;
    SimuladorAtualizacao &operator=(const SimuladorAtualizacao &) = delete;

    bool Iniciar(quint16 porta = 0);
    void Parar();
    quint16 Porta() const;
    // "https://127.0.0.1:<port>/" (or http)
    QString Endereco() const;
    QByteArray CertificadoPem() const;

    // The object getversao answers for projeto ("codprogramas", "versao", "url", "sha256", ...).
    void Publicar(const QString &projeto, const QJsonObject &programa);
    // getversao answers this status and raw body for every project.
    void ForcarResposta(int status, const QByteArray &corpo);
    // A file served at "/arquivos/<nome>"; its address is Endereco() + "arquivos/" + nome.
    void DefinirArquivo(const QString &nome, const QByteArray &dados);

    QList<Requisicao> Requisicoes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
