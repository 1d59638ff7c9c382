#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// An RWTech clock on 127.0.0.1: 23-byte frames with XOR BCC, every buffer AES-ECB encrypted
// with 0xFF filler, the punch download (command 0xF0) with its acknowledgements. It holds a
// scriptable list of 19-byte punch records and can misbehave on request.
class SimuladorRWTech
{
public:
    struct Falhas {
        bool dividirEscritas = false;   // every buffer goes out in small TCP segments
        bool silencio = false;          // reads the request and never answers
        int fecharAntesDoPacote = 0;    // closes the connection instead of data packet k (1-based)
        int bccErradoNoPacote = -1;     // 0: the reply frame, k: data packet k
        quint8 statusResposta = 0x54;   // status byte of the reply frame
        int pacotesInsistentes = 0;     // after the reply, this many "T" packets without waiting
        int respostaCurta = 0;          // > 0: only this many encrypted bytes of the reply, then silence
        quint32 contagemAnunciada = 0;  // > 0: the reply announces this many punches, whatever it holds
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

    // What happened on the wire.
    QList<QByteArray> pedidos() const;      // decrypted frames received (requests and acks)
    QList<QByteArray> confirmacoes() const; // bytes 6..9 of every acknowledgement
    QList<int> tamanhosEnviados() const;    // encrypted size of every buffer sent
    int conexoes() const;
    void limparHistorico();
    // Waits until every accepted connection has been served to its end; false on time-out.
    bool aguardarOcioso(int ms);

private:
    void laco();
    void atender(int fd);
    bool receber(int fd, int n, QByteArray &saida);
    bool enviar(int fd, const QByteArray &plano);
    bool enviarCifrado(int fd, const QByteArray &dados, bool dividir);
    QByteArray cifrar(const QByteArray &plano, bool cifrar) const;
    void baixarMarcacoes(int fd, const QByteArray &pedido);

    mutable std::mutex FMutex;
    QByteArray FChave;
    QList<QByteArray> FRegistros;
    Falhas FFalhas;
    QList<QByteArray> FPedidos;
    QList<QByteArray> FConfirmacoes;
    QList<int> FTamanhos;
    int FConexoes = 0;
    int FEncerradas = 0;
    std::condition_variable FOcioso;

    int FEscuta = -1;
    quint16 FPorta = 0;
    std::atomic<bool> FParar{false};
    std::thread FThread;
};
