#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// A Control iD device on 127.0.0.1, over HTTP or HTTPS, answering the ".fcgi" routes with
// JSON. Two personalities:
//  - a time clock (REP): login, session check, logout, the AFD (whole, from an NSR, from a
//    date, in the Portaria 671 layout with mode=671), the user routes (load, count, add,
//    update, remove; users keyed by PIS, or by CPF with mode=671), date and time, employer,
//    daylight saving, paper roll and user photos; it reads generic objects but writes none;
//  - an iDFace access device: the user, AFD, employer, daylight-saving and paper routes answer
//    404; users live as generic objects ("users", "c_users", "cards", "user_roles") that it
//    loads, creates, modifies and destroys, with their keys and unique values enforced; its
//    clock is set_system_time and system_information; photos as above.
// Tests set what it holds, force error replies or silence on a route, and read back every
// request it received and what it keeps.
class SimuladorControlID {
public:
    enum class Personalidade { RelogioPonto, IdFace };

    struct Opcoes {
        bool https = false;
        // 0: any TLS version; e.g. TLS1_1_VERSION to play an old clock
        int tlsMaximo = 0;
        Personalidade personalidade = Personalidade::RelogioPonto;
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

    // Objects of the generic interface, added as they are (no check).
    void AdicionarObjeto(const QString &tabela, const QJsonObject &linha);
    QList<QJsonObject> Objetos(const QString &tabela) const;
    void AdicionarRegistroAcesso(const RegistroAcesso &r);
    void AdicionarCpf(qint64 userId, const QJsonValue &cpf);

    // Users of the time clock's user routes: "code", "name", "pis", "cpf", "registration",
    // "rfid", "bars", "password", "admin", "templates" (array of texts), in code order.
    void AdicionarUsuario(const QJsonObject &usuario);
    QList<QJsonObject> Usuarios() const;

    // The device's wall-clock time; it stands still where it was set (now, until set).
    void DefinirDataHora(const QDateTime &momento);
    QDateTime DataHora() const;
    // "company" as load_company answers it: "name", "address", "cpf", "cpf_cnpj", "cei".
    QJsonObject Empresa() const;
    // Members of "company" set as another program would have left them.
    void DefinirEmpresa(const QJsonObject &empresa);
    // As set_system_daylight_saving_time received it.
    QJsonObject HorarioVerao() const;
    void DefinirHorarioVerao(const QJsonObject &periodo);
    qint64 Papel() const;
    void DefinirFoto(qint64 userId, const QByteArray &foto);
    QByteArray Foto(qint64 userId) const;

    // Route answered with this status and body, whatever it is asked (status 200 with a body
    // plays an error reply such as {"error":"..."}). An empty rota forces every route.
    void ForcarResposta(const QString &rota, int status, const QByteArray &corpo,
                        const QByteArray &tipoConteudo = "application/json");
    // The next request to rota (for the generic objects, the next one naming the table objeto)
    // is answered with this status and body; the ones after it as usual. Several queue up.
    void FalharUmaVez(const QString &rota, int status, const QByteArray &corpo, const QString &objeto = {});
    // Route that never answers until the simulator stops, from its aPartirDe-th request on
    // (1-based; the earlier ones are answered as usual).
    void Silenciar(const QString &rota, int aPartirDe = 1);
    // Route whose normal reply goes out one byte at a time, one every intervaloMs, and never
    // ends: blanks follow it until the client hangs up or the simulator stops (a clock on a
    // failing link, or a peer holding the caller); 0 stops it.
    void Gotejar(const QString &rota, int intervaloMs);
    // A silenced or trickled answer went on to the safety cap (see limitepar.h): its client
    // waited the clock out instead of giving up.
    bool LimiteSegurancaAtingido() const;
    // A firmware fault: load_users takes its offset modulo the number of users, so paging on
    // past the last user starts over at the first (pages 1, 2, 1, 2...).
    void PaginarEmCirculo(bool sim);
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
