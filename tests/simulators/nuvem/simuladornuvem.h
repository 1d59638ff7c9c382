#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The maker's cloud API for time clocks on 127.0.0.1 over plain HTTP: the "/api/rep" routes
// (ping, punches, collector state, AFD upload, employees, adjustments in and out, collector
// punches) with their JSON members, cursor paging and statuses. Tokens carry their routes and
// the write permission; an unknown token gets 401, a route the token lacks 403. Every request
// is kept as it arrived (headers in the order sent). Tests script replies per route: a queue
// of replies served one per request (a "normal" entry lets one through), or one forced reply.
// Written from the API's documented behaviour only.
class SimuladorNuvem {
public:
    struct Requisicao {
        QString metodo;
        QString caminho;                             // "/api/rep/ping"
        QList<QPair<QString, QString>> consulta;     // query in order, decoded
        QList<QPair<QByteArray, QByteArray>> cabecalhos; // as sent, in order
        QByteArray corpo;
        QString Consulta(const QString &chave) const;
        QByteArray Cabecalho(const QByteArray &nome) const; // letter case ignored
    };

    struct Resposta {
        bool normal = false;  // queue only: this request gets the route's own answer
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "application/json";
        QList<QPair<QByteArray, QByteArray>> cabecalhos; // e.g. Retry-After, Location
        QByteArray razao;     // reason phrase; empty: the usual one
        // The body sent a byte at a time, this many milliseconds apart (0: at once), then
        // blanks without end, until the client hangs up or the simulator stops. Also for a
        // "normal" entry.
        int gotejarMs = 0;
    };

    SimuladorNuvem();
    ~SimuladorNuvem();
    SimuladorNuvem(const SimuladorNuvem &) = delete;
    SimuladorNuvem &operator=(const SimuladorNuvem &) = delete;

    // Listens on 127.0.0.1 (0: any free port). False when it cannot.
    bool Iniciar(quint16 porta = 0);
    void Parar();
    quint16 Porta() const;
    QString Endereco() const; // "http://127.0.0.1:<port>"

    // The ping reply of a token with every member the API documents, with the values given.
    static QJsonObject PingPadrao(int empresaId, const QStringList &endpoints, bool escritaLiberada);
    // A token and what its ping answers ("endpoints" and "escrita_liberada" also decide what
    // the token may call).
    void AdicionarToken(const QString &token, const QJsonObject &ping);

    // Punches of the company (members as the API sends them: nsr, ocorrido_em_local, cpf,
    // pis, matricula, nome, equipamento_nome).
    void AdicionarMarcacao(const QJsonObject &marcacao);
    // Employees (id, cpf, pis, matricula, nome).
    void AdicionarFuncionario(const QJsonObject &funcionario);
    // Adjustments made in the cloud (id, tipo, motivo, data, hora, funcionario_id, evento_nsr,
    // evento_coletor_serie).
    void AdicionarAjuste(const QJsonObject &ajuste);
    // A collector and what the cloud knows of it.
    void DefinirColetor(const QString &serie, qint64 ultimoNsr, bool aprovado, const QString &formato = QStringLiteral("671"),
                        const QString &ultimoAfdEm = QString());
    // Punches the cloud received from a collector (nsr_origem, estado, nome, ocorrido_em_local).
    void AdicionarMarcacaoColetor(const QString &serie, const QJsonObject &marcacao);

    // Replies for a route ("/api/rep/marcacoes", or "POST /api/rep/ajustes" for one method):
    // queued ones go first, one per request; a forced one answers every request after that.
    void Enfileirar(const QString &rota, const Resposta &r);
    void Forcar(const QString &rota, const Resposta &r);
    void LimparRoteiro();
    // A trickled answer went on to the safety cap (see limitepar.h): its client waited the
    // cloud out instead of giving up.
    bool LimiteSegurancaAtingido() const;

    // What was posted: AFD bodies per serial in order, adjustments created (with their id).
    QList<QByteArray> AFDsRecebidos(const QString &serie) const;
    QList<QJsonObject> AjustesRecebidos() const;

    QList<Requisicao> Requisicoes() const;
    QStringList Caminhos() const; // "GET /api/rep/ping", in order
    void LimparRequisicoes();
    // Called on the server's thread with each request once answered (the program prints them).
    void AoReceber(std::function<void(const Requisicao &, int status)> f);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
