#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// A Control iD time clock on 127.0.0.1, over HTTP or HTTPS, answering the ".fcgi" routes
// with JSON: login, session check, logout, the AFD (whole, from an NSR, from a date, in the
// Portaria 671 layout with mode=671) and the generic object reads of access-control models.
// Tests set what it holds, force error replies or silence on a route, and read back every
// request it received.
class SimuladorControlID {
public:
    struct Opcoes {
        bool https = false;
        // 0: any TLS version; e.g. TLS1_1_VERSION to play an old clock
        int tlsMaximo = 0;
    };

    struct Requisicao {
        QString metodo;
        QString rota;                    // "login", "get_afd", ... (path without "/" and ".fcgi")
        QMap<QString, QString> consulta; // query parameters
        QByteArray corpo;
        QString tipoConteudo;            // Content-Type header as sent
    };

    struct RegistroAcesso {
        qint64 id = 0;
        qint64 time = 0;    // Unix seconds as the clock's wall-clock time
        qint64 userId = 0;
        int event = 7;      // access granted
    };

    SimuladorControlID();
    explicit SimuladorControlID(const Opcoes &opcoes);
    ~SimuladorControlID();
    SimuladorControlID(const SimuladorControlID &) = delete;
    SimuladorControlID &operator=(const SimuladorControlID &) = delete;

    // Listens on 127.0.0.1 (port 0: any free port). False when it cannot.
    bool Iniciar(quint16 porta = 0);
    void Parar();
    quint16 Porta() const;
    bool Https() const;
    // "http://127.0.0.1:<port>" or "https://..."
    QString Endereco() const;

    // Accepted login; anything else is answered with HTTP 400 and an "error" member.
    void DefinirLogin(const QString &usuario, const QString &senha);
    // Every session handed out so far stops being valid.
    void InvalidarSessoes();
    QStringList SessoesValidas() const;

    // AFD texts served by get_afd: the first without mode=671, the second with it (the
    // first also with it when no second is set).
    void DefinirAFD(const QString &texto);
    void DefinirAFD671(const QString &texto);

    // Objects of the generic interface (load_objects).
    void AdicionarRegistroAcesso(const RegistroAcesso &r);
    void AdicionarCpf(qint64 userId, const QJsonValue &cpf);

    // Route answered with this status and body, whatever it is asked (status 200 with a body
    // plays an error reply such as {"error":"..."}). An empty rota forces every route.
    void ForcarResposta(const QString &rota, int status, const QByteArray &corpo);
    // Route that never answers until the simulator stops.
    void Silenciar(const QString &rota);
    // Back to normal answers on every route.
    void LimparForcados();

    QList<Requisicao> Requisicoes() const;
    // Just the routes, in the order received.
    QStringList Rotas() const;
    void LimparRequisicoes();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
