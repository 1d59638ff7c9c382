#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// An RWTech clock on 127.0.0.1: 23-byte frames with XOR BCC, every buffer AES-ECB encrypted
// with 0xFF filler. It reads what it receives as one decrypted stream (0xFF filler between
// frames is skipped; an "E" header with a size is followed by that many data bytes and a
// checksum) and answers the punch download (0xF0), the settings (0xB0, 0xB2, 0xFE, 0x94,
// 0x91, 0x93, 0xAF, 0xB1), the employer (0xAB, 0xBC), users (0xBD, 0xBE) and fingerprint
// templates (0xAD, 0xBF). It can misbehave on request.
class SimuladorRWTech
{
public:
    struct Falhas {
        bool dividirEscritas = false;   // every buffer goes out in small TCP segments
        bool silencio = false;          // reads the request and never answers
        int fecharAntesDoPacote = 0;    // closes the connection instead of data packet k (1-based)
        int bccErradoNoPacote = -1;     // 0: the reply frame, k: data packet k
        quint8 statusResposta = 0x54;   // status byte of the punch download's reply frame
        int pacotesInsistentes = 0;     // after the reply, this many "T" packets without waiting
        int respostaCurta = 0;          // > 0: only this many encrypted bytes of the reply, then silence
        quint32 contagemAnunciada = 0;  // > 0: the reply announces this many punches, whatever it holds
        int preenchimentoAposPacote = -1; // punch download: after data packet k (0: after the reply) ...
        int blocosPreenchimento = 0;      // ... this many whole blocks that decrypt to 0xFF
        QMap<int, int> statusDoComando; // command code -> status of its first reply (nothing else follows)
        QString pisRecusado;            // a user write of this PIS (12 digits) is answered 18
        quint8 statusPacoteUsuario = 0x45; // status byte of the user data packets
        int capacidadeUsuarios = -1;    // >= 0: a new user beyond this many is answered 19 (no space)
        int cortarPacoteUsuario = 0;    // > 0: listing every user, data packet k goes out half, then the connection closes
        int digitaisAteCalar = -1;      // >= 0: after this many template packets, no answer to anything
        QList<int> comandosCalados;     // command codes whose requests it reads and never answers
    };

    struct Usuario {
        QString nome;
        QString pis;      // 12 digits
        qint32 rfid = 0;
        qint32 codigo = 0;
        bool admin = false;
        QString senha;    // 6 digits, as the record holds them
        QString cpf;      // responsible person of the last write, in digits
        QList<QByteArray> digitais; // 800 bytes each; an empty one is sent as "no template"
    };

    struct Ajustes {
        QDateTime relogio;        // last date and time set
        QDate inicioVerao;
        QDate fimVerao;
        quint32 papelMm = 0;
        quint32 poucoPapelMm = 0;
        bool papelEnroscado = false;
    };

    SimuladorRWTech();
    ~SimuladorRWTech();
    SimuladorRWTech(const SimuladorRWTech &) = delete;
    SimuladorRWTech &operator=(const SimuladorRWTech &) = delete;

    // 16, 24 or 32 key bytes given as hexadecimal text.
    void definirChave(const QString &chaveHex);
    // Listens on 127.0.0.1 (port 0: any free one) and returns the port; raises on failure.
    quint16 iniciar(quint16 porta = 0);
    void parar();
    quint16 porta() const { return FPorta; }

    // The clock's punch memory, in recording order.
    static QByteArray registro(qint32 nsr, quint64 pis, const QDateTime &quando, quint32 evento = 0);
    void definirRegistros(const QList<QByteArray> &registros);
    void adicionarMarcacao(qint32 nsr, quint64 pis, const QDateTime &quando, quint32 evento = 0);
    void definirFalhas(const Falhas &falhas);

    void definirUsuarios(const QList<Usuario> &usuarios);
    QList<Usuario> usuarios() const;
    // The 268-byte employer record, as last written (all zeros at first).
    void definirEmpregador(const QByteArray &registro);
    QByteArray empregador() const;
    void definirAjustes(const Ajustes &ajustes);
    Ajustes ajustes() const;

    // What happened on the wire.
    QList<QByteArray> pedidos() const;      // decrypted frames received (requests and acks)
    QList<QByteArray> dadosRecebidos() const; // data after "E" headers, checksum byte included
    QByteArray fluxoRecebido() const;       // every decrypted byte received, filler included
    QList<QByteArray> confirmacoes() const; // bytes 6..9 of every acknowledgement
    QList<int> tamanhosEnviados() const;    // encrypted size of every buffer sent
    int conexoes() const;
    void limparHistorico();
    // Waits until every accepted connection has been served to its end; false on time-out.
    bool aguardarOcioso(int ms);

private:
    struct Entrada {
        int fd;
        QByteArray pendente; // decrypted, not yet taken
    };

    void laco();
    void atender(int fd);
    bool receber(int fd, int n, QByteArray &saida);
    bool lerBloco(Entrada &e);
    bool lerFrame(Entrada &e, QByteArray &frame, QByteArray &dados);
    bool aguardarConfirmacao(Entrada &e, quint8 codigo, const QByteArray &parametro);
    bool enviar(int fd, const QByteArray &plano);
    bool enviarCifrado(int fd, const QByteArray &dados, bool dividir);
    bool responder(int fd, quint8 codigo, quint8 status, const QByteArray &param = QByteArray(4, '\0'),
                   const QByteArray &tam = QByteArray(4, '\0'));
    QByteArray cifrar(const QByteArray &plano, bool cifrar) const;

    void baixarMarcacoes(Entrada &e, const QByteArray &pedido);
    void lerAjuste(Entrada &e, quint8 codigo);
    void gravarAjuste(Entrada &e, const QByteArray &pedido);
    void lerEmpregador(Entrada &e);
    void gravarEmpregador(Entrada &e, const QByteArray &pedido);
    void lerUsuarios(Entrada &e, const QByteArray &pedido);
    void gravarUsuario(Entrada &e, const QByteArray &pedido);
    void lerDigitais(Entrada &e, const QByteArray &pedido);
    void gravarDigital(Entrada &e, const QByteArray &pedido);

    mutable std::mutex FMutex;
    QByteArray FChave;
    QList<QByteArray> FRegistros;
    Falhas FFalhas;
    QList<Usuario> FUsuarios;
    QByteArray FEmpregador;
    Ajustes FAjustes;
    QList<QByteArray> FPedidos;
    QList<QByteArray> FDados;
    QByteArray FFluxo;
    QList<QByteArray> FConfirmacoes;
    QList<int> FTamanhos;
    int FConexoes = 0;
    int FEncerradas = 0;
    int FDigitaisEnviadas = 0; // template packets sent since the failures were set
    std::condition_variable FOcioso;

    int FEscuta = -1;
    quint16 FPorta = 0;
    std::atomic<bool> FParar{false};
    std::thread FThread;
};
