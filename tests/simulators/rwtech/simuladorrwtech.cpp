/*
 * Emulates an RWTech time clock on 127.0.0.1. Every byte on the wire is AES-ECB under FChave, with
 * plaintext padded with 0xFF to 16-byte blocks. One server thread (laco) accepts and serves a
 * single connection at a time. atender decrypts blocks into Entrada::pendente, lerFrame cuts
 * 23-byte frames from it, and each command code goes to a handler that replies and may run a
 * data-packet/acknowledgement exchange. All state that tests set or read (key, punches, users,
 * employer record, settings, Falhas, histories, counters) sits under FMutex.
 */
#include "rwtech/simuladorrwtech.h"

#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// First and last byte of every 23-byte frame; frameValido rejects a frame without both.
constexpr quint8 kInicio = 0x0A;
constexpr quint8 kFim = 0x40;
// Command codes, carried in byte 5 of a frame; atender dispatches on them.
constexpr quint8 kLeMarcacao = 0xF0;
constexpr quint8 kLePapel = 0xB0;
constexpr quint8 kLePoucoPapel = 0xB2;
constexpr quint8 kLePapelEnroscado = 0xFE;
constexpr quint8 kLeVerao = 0x94;
constexpr quint8 kGravaDataHora = 0x91;
constexpr quint8 kGravaVerao = 0x93;
constexpr quint8 kGravaPapel = 0xAF;
constexpr quint8 kGravaPoucoPapel = 0xB1;
constexpr quint8 kLeEmpregador = 0xAB;
constexpr quint8 kGravaEmpregador = 0xBC;
constexpr quint8 kLeUsuario = 0xBD;
constexpr quint8 kGravaUsuario = 0xBE;
constexpr quint8 kLeDigital = 0xAD;
constexpr quint8 kGravaDigital = 0xBF;

// Values of byte 20. Requests use it as a flag, and replies put their status in the same byte, so
// kSucesso and the error numbers below share it with kContinuar.
constexpr quint8 kPedido = 0x00;
constexpr quint8 kGravar = 0x57;     // "W"
constexpr quint8 kExcluir = 0x78;    // "x"
constexpr quint8 kDigital = 0x06;
constexpr quint8 kContinuar = 0x45;  // "E"
constexpr quint8 kSucesso = 0x54;    // "T"
constexpr quint8 kErroBCC = 1;
constexpr quint8 kHoraInvalida = 2;
constexpr quint8 kNaoSuportado = 4;
constexpr quint8 kErroNaoEspecificado = 5;
constexpr quint8 kPisNaoEncontrado = 8;
constexpr quint8 kCodigoRecusado = 18;
constexpr quint8 kEspacoInsuficiente = 19;
constexpr quint8 kFrameComErro = 96;
// A punch record is 19 bytes: event 4, NSR 4, PIS 5, day, month, year 2, hour, minute.
constexpr int kFrame = 23;
constexpr int kRegistro = 19;
constexpr int kRegistroEmpregador = 268;
constexpr int kRegistroUsuarioLido = 105;
constexpr int kRegistroUsuarioGravado = 97;
// A template sent out is 809 bytes (presence byte, 2 zero bytes, 800 template bytes, zero
// padding); one received is 803 (3-byte prefix plus 800).
constexpr int kDadosDigital = 809;
constexpr int kBlocoDigital = 803;
constexpr int kMaiorBloco = 4096; // an "E" header announcing more is not followed by data

// Appends the low n bytes of v, most significant first; e.g. v = 0x0102, n = 4 appends 00 00 01
// 02.
void be(QByteArray &b, quint64 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray be(quint64 v, int n)
{
    QByteArray b;
    be(b, v, n);
    return b;
}

// Reads n bytes from ini as one big-endian unsigned number; n is at most 8 here.
quint64 lerBe(const QByteArray &b, int ini, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<quint8>(b.at(ini + i));
    return v;
}

// XOR of the first n bytes; a frame's check byte 21 is this over bytes 0 to 20.
quint8 xorDe(const QByteArray &b, int n)
{
    quint8 x = 0;
    for (int i = 0; i < n; ++i)
        x ^= static_cast<quint8>(b.at(i));
    return x;
}

// Layout: start, 4 zero bytes, code (5), 4-byte parameter (6-9), 4-byte size (10-13), 6 zero bytes
// for CPF/PIS (14-19), flag (20), XOR (21), end. param4 and tam4 must be 4 bytes each for the
// frame to be 23.
QByteArray frame(quint8 codigo, const QByteArray &param4, const QByteArray &tam4, quint8 flag)
{
    QByteArray f;
    f.append(static_cast<char>(kInicio));
    f.append(QByteArray(4, '\0'));
    f.append(static_cast<char>(codigo));
    f.append(param4);
    f.append(tam4);
    f.append(QByteArray(6, '\0'));
    f.append(static_cast<char>(flag));
    f.append(static_cast<char>(xorDe(f, f.size())));
    f.append(static_cast<char>(kFim));
    return f;
}

// A data packet the clock sends: its header and the data (a user record fills 128 bytes,
// a template packet 832: no checksum byte follows).
QByteArray pacoteDados(quint8 codigo, int total, int indice, const QByteArray &dados, quint8 status)
{
    // The parameter is total and index in 2 bytes each, e.g. user packet 3 of 5 carries 00 05 00
    // 03; the size field is the data length.
    QByteArray p = frame(codigo, be(static_cast<quint64>(total), 2) + be(static_cast<quint64>(indice), 2),
                         be(static_cast<quint64>(dados.size()), 4), status);
    p.append(dados);
    return p;
}

// The data's last byte must equal the XOR of the data bytes before it, the header's check byte 21
// and kFim.
bool checksumConfere(const QByteArray &cabecalho, const QByteArray &dados)
{
    // Empty data has no room for the checksum byte.
    if (dados.isEmpty())
        return false;
    const int n = dados.size() - 1;
    return (xorDe(dados, n) ^ static_cast<quint8>(cabecalho.at(21)) ^ kFim) == static_cast<quint8>(dados.at(n));
}

// Exactly 23 bytes, both delimiters in place, and byte 21 matching the XOR of bytes 0 to 20.
bool frameValido(const QByteArray &f)
{
    return f.size() == kFrame && static_cast<quint8>(f.at(0)) == kInicio && static_cast<quint8>(f.at(22)) == kFim
           && xorDe(f, 21) == static_cast<quint8>(f.at(21));
}

// Two digits per byte, high nibble first: 12 34 gives "1234".
QString bcdParaTexto(const QByteArray &b)
{
    QString r;
    for (char c : b)
        r += QString::number(static_cast<quint8>(c) >> 4) + QString::number(static_cast<quint8>(c) & 0x0F);
    return r;
}

// Left-pads with zeros to 2 * bytes digits and keeps the rightmost ones: "123" in 2 bytes becomes
// "0123", i.e. 01 23. Longer input loses its leading digits.
QByteArray textoParaBcd(const QString &digitos, int bytes)
{
    const QString t = digitos.rightJustified(2 * bytes, QLatin1Char('0')).right(2 * bytes);
    QByteArray r;
    for (int i = 0; i < t.size(); i += 2)
        r.append(static_cast<char>((t.at(i).digitValue() << 4) | t.at(i + 1).digitValue()));
    return r;
}

// Text before the first NUL, or the whole array when there is none.
QString textoAteZero(const QByteArray &b)
{
    const int z = b.indexOf('\0');
    return QString::fromLatin1(z < 0 ? b : b.left(z));
}

// Latin-1 text cut or NUL-padded to exactly n bytes.
QByteArray campo(const QString &texto, int n)
{
    QByteArray b = texto.toLatin1().left(n);
    b.append(QByteArray(n - b.size(), '\0'));
    return b;
}

// The clock's date code: 00, day, month * 16 + the year's high 4 bits, the year's low byte.
QDate dataDoCodigo(const QByteArray &b, int ini)
{
    // Bytes 1, 2 (high nibble) and 2-3 (low 12 bits) give day, month and year: 15/03/2024 is 00 0F
    // 37 E8.
    const quint64 v = lerBe(b, ini, 4);
    return QDate(static_cast<int>(v & 0xFFF), static_cast<int>((v >> 12) & 0xF), static_cast<int>((v >> 16) & 0xFF));
}

QByteArray codigoDaData(const QDate &d)
{
    // An invalid date becomes four zero bytes, which dataDoCodigo reads back as an invalid date.
    if (!d.isValid())
        return QByteArray(4, '\0');
    return be((quint64(d.day()) << 16) | (quint64(d.month()) << 12) | quint64(d.year()), 4);
}

}

// The employer record starts as 268 zero bytes, and a fixed 16-byte key is set, so the simulator
// answers without any setup.
SimuladorRWTech::SimuladorRWTech()
    : FEmpregador(kRegistroEmpregador, '\0')
{
    definirChave(QStringLiteral("000102030405060708090a0b0c0d0e0f"));
}

SimuladorRWTech::~SimuladorRWTech()
{
    parar();
}

void SimuladorRWTech::definirChave(const QString &chaveHex)
{
    // The size is checked before the lock, so a rejected key leaves the current one in force.
    const QByteArray chave = QByteArray::fromHex(chaveHex.toLatin1());
    if (chave.size() != 16 && chave.size() != 24 && chave.size() != 32)
        throw std::invalid_argument("chave do simulador: 16, 24 ou 32 bytes em hexadecimal");
    std::lock_guard lock(FMutex);
    FChave = chave;
}

quint16 SimuladorRWTech::iniciar(quint16 porta)
{
    // A running server is stopped first, so calling iniciar twice rebinds.
    parar();
    FEscuta = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FEscuta < 0)
        throw std::runtime_error("socket");
    int um = 1;
    ::setsockopt(FEscuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    end.sin_port = htons(porta);
    socklen_t tam = sizeof end;
    // getsockname reads back the port the kernel chose when porta is 0, and that port is returned.
    if (::bind(FEscuta, reinterpret_cast<sockaddr *>(&end), sizeof end) != 0 || ::listen(FEscuta, 8) != 0
        || ::getsockname(FEscuta, reinterpret_cast<sockaddr *>(&end), &tam) != 0) {
        ::close(FEscuta);
        FEscuta = -1;
        throw std::runtime_error("não foi possível escutar em 127.0.0.1:" + std::to_string(porta));
    }
    FPorta = ntohs(end.sin_port);
    // Must be reset before the thread starts, or laco would exit at once after an earlier parar.
    FParar = false;
    FThread = std::thread([this] { laco(); });
    return FPorta;
}

// laco and receber poll every 10 and 50 ms and check FParar, so join returns within about that;
// the listening socket is closed only after the thread is gone. Without a prior iniciar, only the
// flag changes.
void SimuladorRWTech::parar()
{
    FParar = true;
    if (FThread.joinable())
        FThread.join();
    if (FEscuta >= 0)
        ::close(FEscuta);
    FEscuta = -1;
}

// Produces the 19-byte record in the layout above; e.g. NSR 7 puts 00 00 00 07 in bytes 4 to 7.
QByteArray SimuladorRWTech::registro(qint32 nsr, quint64 pis, const QDateTime &quando, quint32 evento)
{
    QByteArray r;
    be(r, evento, 4);
    be(r, static_cast<quint32>(nsr), 4);
    be(r, pis, 5);
    r.append(static_cast<char>(quando.date().day()));
    r.append(static_cast<char>(quando.date().month()));
    be(r, static_cast<quint64>(quando.date().year()), 2);
    r.append(static_cast<char>(quando.time().hour()));
    r.append(static_cast<char>(quando.time().minute()));
    return r;
}

void SimuladorRWTech::definirRegistros(const QList<QByteArray> &registros)
{
    std::lock_guard lock(FMutex);
    // baixarMarcacoes skips from the front while NSR is below the requested start, so the list is
    // expected in ascending NSR.
    FRegistros = registros;
}

void SimuladorRWTech::adicionarMarcacao(qint32 nsr, quint64 pis, const QDateTime &quando, quint32 evento)
{
    std::lock_guard lock(FMutex);
    FRegistros.append(registro(nsr, pis, quando, evento));
}

void SimuladorRWTech::definirFalhas(const Falhas &falhas)
{
    std::lock_guard lock(FMutex);
    FFalhas = falhas;
    // The template counter restarts so digitaisAteCalar counts from the new failure set.
    FDigitaisEnviadas = 0;
}

void SimuladorRWTech::definirUsuarios(const QList<Usuario> &usuarios)
{
    std::lock_guard lock(FMutex);
    FUsuarios = usuarios;
}

QList<SimuladorRWTech::Usuario> SimuladorRWTech::usuarios() const
{
    std::lock_guard lock(FMutex);
    return FUsuarios;
}

void SimuladorRWTech::definirEmpregador(const QByteArray &registro)
{
    std::lock_guard lock(FMutex);
    // Cut or zero-padded to exactly 268 bytes.
    FEmpregador = registro.left(kRegistroEmpregador);
    FEmpregador.append(QByteArray(kRegistroEmpregador - FEmpregador.size(), '\0'));
}

QByteArray SimuladorRWTech::empregador() const
{
    std::lock_guard lock(FMutex);
    return FEmpregador;
}

void SimuladorRWTech::definirAjustes(const Ajustes &ajustes)
{
    std::lock_guard lock(FMutex);
    FAjustes = ajustes;
}

SimuladorRWTech::Ajustes SimuladorRWTech::ajustes() const
{
    std::lock_guard lock(FMutex);
    return FAjustes;
}

QList<QByteArray> SimuladorRWTech::pedidos() const
{
    std::lock_guard lock(FMutex);
    return FPedidos;
}

QList<QByteArray> SimuladorRWTech::dadosRecebidos() const
{
    std::lock_guard lock(FMutex);
    return FDados;
}

QByteArray SimuladorRWTech::fluxoRecebido() const
{
    std::lock_guard lock(FMutex);
    return FFluxo;
}

QList<QByteArray> SimuladorRWTech::confirmacoes() const
{
    std::lock_guard lock(FMutex);
    return FConfirmacoes;
}

QList<int> SimuladorRWTech::tamanhosEnviados() const
{
    std::lock_guard lock(FMutex);
    return FTamanhos;
}

int SimuladorRWTech::conexoes() const
{
    std::lock_guard lock(FMutex);
    return FConexoes;
}

void SimuladorRWTech::limparHistorico()
{
    std::lock_guard lock(FMutex);
    FPedidos.clear();
    FDados.clear();
    FFluxo.clear();
    FConfirmacoes.clear();
    FTamanhos.clear();
    // Both counters are cleared together, so aguardarOcioso's equality still holds.
    FConexoes = 0;
    FEncerradas = 0;
}

bool SimuladorRWTech::aguardarOcioso(int ms)
{
    std::unique_lock lock(FMutex);
    // True once every accepted connection has closed; the predicate is checked first, so an idle
    // simulator returns at once. With one connection at a time, the two counters differ by at most
    // 1.
    return FOcioso.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FEncerradas == FConexoes; });
}

void SimuladorRWTech::laco()
{
    // The 10 ms poll lets FParar end the loop. A connection is served to its end before the next
    // accept, and the counters bracket it so aguardarOcioso can see it finish.
    while (!FParar) {
        pollfd p{FEscuta, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        const int fd = ::accept(FEscuta, nullptr, nullptr);
        if (fd < 0)
            continue;
        {
            std::lock_guard lock(FMutex);
            ++FConexoes;
        }
        atender(fd);
        ::close(fd);
        {
            std::lock_guard lock(FMutex);
            ++FEncerradas;
        }
        FOcioso.notify_all();
    }
}

bool SimuladorRWTech::receber(int fd, int n, QByteArray &saida)
{
    // Fills exactly n bytes, or returns false on stop, poll error, peer close (recv 0) or recv
    // error.
    saida.resize(n);
    int lidos = 0;
    while (lidos < n) {
        if (FParar)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 50);
        if (r < 0)
            return false;
        if (r == 0)
            continue;
        const ssize_t k = ::recv(fd, saida.data() + lidos, n - lidos, 0);
        if (k <= 0)
            return false;
        lidos += static_cast<int>(k);
    }
    return true;
}

QByteArray SimuladorRWTech::cifrar(const QByteArray &plano, bool cifrarSim) const
{
    QByteArray chave;
    {
        std::lock_guard lock(FMutex);
        chave = FChave;
    }
    QByteArray entrada = plano;
    // Outgoing plaintext is padded with 0xFF to whole blocks (a 23-byte frame becomes 32);
    // ciphertext read back is already 16 bytes.
    while (entrada.size() % 16 != 0)
        entrada.append(char(0xFF));
    // The cipher follows the key length that definirChave allows: 16, 24 or 32 bytes.
    const EVP_CIPHER *c = chave.size() == 16 ? EVP_aes_128_ecb()
                        : chave.size() == 24 ? EVP_aes_192_ecb()
                                             : EVP_aes_256_ecb();
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray saida(entrada.size() + 16, '\0');
    int n = 0;
    int f = 0;
    EVP_CipherInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char *>(chave.constData()), nullptr,
                      cifrarSim ? 1 : 0);
    // Padding off, so output length equals input length and blocks decrypt one at a time.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(saida.data()), &n,
                     reinterpret_cast<const unsigned char *>(entrada.constData()), entrada.size());
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(saida.data()) + n, &f);
    EVP_CIPHER_CTX_free(ctx);
    saida.truncate(n + f);
    return saida;
}

bool SimuladorRWTech::enviar(int fd, const QByteArray &plano)
{
    const QByteArray dados = cifrar(plano, true);
    bool dividir;
    {
        std::lock_guard lock(FMutex);
        // The size goes into FTamanhos before sending, so it is recorded even when the send fails.
        FTamanhos.append(dados.size());
        dividir = FFalhas.dividirEscritas;
    }
    return enviarCifrado(fd, dados, dividir);
}

bool SimuladorRWTech::enviarCifrado(int fd, const QByteArray &dados, bool dividir)
{
    // With dividir, the ciphertext goes out in 7-byte pieces 1 ms apart (32 bytes: 7, 7, 7, 7, 4),
    // so the client must reassemble blocks across reads.
    const int pedaco = dividir ? 7 : dados.size();
    for (int ini = 0; ini < dados.size(); ini += pedaco) {
        const int n = qMin(pedaco, static_cast<int>(dados.size() - ini));
        int enviados = 0;
        while (enviados < n) {
            // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
            const ssize_t k = ::send(fd, dados.constData() + ini + enviados, n - enviados, MSG_NOSIGNAL);
            if (k <= 0)
                return false;
            enviados += static_cast<int>(k);
        }
        if (dividir)
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // separate TCP segments
    }
    return true;
}

bool SimuladorRWTech::responder(int fd, quint8 codigo, quint8 status, const QByteArray &param, const QByteArray &tam)
{
    return enviar(fd, frame(codigo, param, tam, status));
}

// Every block is decrypted on its own (ECB) as it arrives.
bool SimuladorRWTech::lerBloco(Entrada &e)
{
    QByteArray cifrado;
    // Reads one 16-byte block, decrypts it alone, and adds the plaintext to this connection's
    // pending buffer and to FFluxo.
    if (!receber(e.fd, 16, cifrado))
        return false;
    const QByteArray plano = cifrar(cifrado, false);
    e.pendente.append(plano);
    std::lock_guard lock(FMutex);
    FFluxo.append(plano);
    return true;
}

// The next frame: 0xFF filler in front of it is skipped. An "E" header that announces a
// size brings that many data bytes and a checksum byte with it.
bool SimuladorRWTech::lerFrame(Entrada &e, QByteArray &f, QByteArray &dados)
{
    for (;;) {
        int i = 0;
        // Leading 0xFF is filler (block padding). When the buffer holds only filler, more blocks
        // are read until a real byte appears.
        while (i < e.pendente.size() && static_cast<quint8>(e.pendente.at(i)) == 0xFF)
            ++i;
        e.pendente.remove(0, i);
        if (!e.pendente.isEmpty())
            break;
        if (!lerBloco(e))
            return false;
    }
    // A frame can span two or more blocks.
    while (e.pendente.size() < kFrame)
        if (!lerBloco(e))
            return false;
    f = e.pendente.left(kFrame);
    e.pendente.remove(0, kFrame);
    dados.clear();
    const quint64 tamanho = lerBe(f, 10, 4);
    // Data follows only a valid "E" frame whose size is 1 to 4096. Data plus its checksum byte is
    // read, e.g. 268 + 1 = 269 bytes for the employer record.
    const bool comDados = frameValido(f) && static_cast<quint8>(f.at(20)) == kContinuar && tamanho > 0
                          && tamanho <= kMaiorBloco;
    if (comDados) {
        const int n = static_cast<int>(tamanho) + 1;
        while (e.pendente.size() < n)
            if (!lerBloco(e))
                return false;
        dados = e.pendente.left(n);
        e.pendente.remove(0, n);
    }
    // Every frame goes to FPedidos; an "E" frame that brought no data is an acknowledgement, and
    // its parameter bytes 6 to 9 go to FConfirmacoes.
    std::lock_guard lock(FMutex);
    FPedidos.append(f);
    if (comDados)
        FDados.append(dados);
    else if (frameValido(f) && static_cast<quint8>(f.at(20)) == kContinuar)
        FConfirmacoes.append(f.mid(6, 4));
    return true;
}

// The acknowledgement of a data packet: "E" with the given parameter, no size, no CPF/PIS.
// Anything else is answered 96 (or 1 for a broken frame) and ends the exchange.
bool SimuladorRWTech::aguardarConfirmacao(Entrada &e, quint8 codigo, const QByteArray &parametro)
{
    QByteArray ack;
    QByteArray dados;
    if (!lerFrame(e, ack, dados))
        return false;
    // A broken ack frame is answered with a BCC error under the expected code.
    if (!frameValido(ack)) {
        responder(e.fd, codigo, kErroBCC);
        return false;
    }
    if (static_cast<quint8>(ack.at(5)) != codigo || static_cast<quint8>(ack.at(20)) != kContinuar
        || ack.mid(6, 4) != parametro || lerBe(ack, 10, 4) != 0 || lerBe(ack, 14, 6) != 0) {
        responder(e.fd, codigo, kFrameComErro);
        return false;
    }
    return true;
}

void SimuladorRWTech::atender(int fd)
{
    // The pending plaintext lives across frames of one connection, so bytes left over after a
    // frame start the next.
    Entrada e{fd, {}};
    QByteArray pedido;
    QByteArray dados;
    while (lerFrame(e, pedido, dados)) {
        // Failures are copied again for each frame, so a test changing them mid-connection affects
        // the next request.
        Falhas falhas;
        bool calado;
        {
            std::lock_guard lock(FMutex);
            falhas = FFalhas;
            // Silenced once digitaisAteCalar templates have gone out; a negative value disables
            // this.
            calado = falhas.digitaisAteCalar >= 0 && FDigitaisEnviadas >= falhas.digitaisAteCalar;
        }
        const quint8 codigo = static_cast<quint8>(pedido.at(5));
        // A silenced request gets no reply and the connection stays open, so the client has to
        // time out.
        if (falhas.silencio || calado || falhas.comandosCalados.contains(codigo))
            continue;
        // The code answered is read from the frame even though it failed its check.
        if (!frameValido(pedido)) {
            responder(fd, codigo, kErroBCC);
            continue;
        }
        const quint8 flag = static_cast<quint8>(pedido.at(20));
        if (flag == kContinuar)
            continue; // a stray acknowledgement or data block
        // A forced status answers in place of the command's handler.
        if (falhas.statusDoComando.contains(codigo)) {
            responder(fd, codigo, static_cast<quint8>(falhas.statusDoComando.value(codigo)));
            continue;
        }
        switch (codigo) {
        case kLeMarcacao:
            baixarMarcacoes(e, pedido);
            break;
        case kLePapel:
        case kLePoucoPapel:
        case kLePapelEnroscado:
        case kLeVerao:
            lerAjuste(e, codigo);
            break;
        case kGravaDataHora:
        case kGravaVerao:
        case kGravaPapel:
        case kGravaPoucoPapel:
            gravarAjuste(e, pedido);
            break;
        case kLeEmpregador:
            lerEmpregador(e);
            break;
        case kGravaEmpregador:
            gravarEmpregador(e, pedido);
            break;
        case kLeUsuario:
            lerUsuarios(e, pedido);
            break;
        case kGravaUsuario:
            gravarUsuario(e, pedido);
            break;
        case kLeDigital:
            lerDigitais(e, pedido);
            break;
        case kGravaDigital:
            gravarDigital(e, pedido);
            break;
        default:
            responder(fd, codigo, kNaoSuportado);
        }
    }
}

void SimuladorRWTech::baixarMarcacoes(Entrada &e, const QByteArray &pedido)
{
    const int fd = e.fd;
    // The starting NSR is parameter bytes 6 to 9, read as a signed 32-bit value.
    const qint64 inicio = static_cast<qint32>(lerBe(pedido, 6, 4));
    QList<QByteArray> selecionados;
    Falhas falhas;
    {
        std::lock_guard lock(FMutex);
        falhas = FFalhas;
        int i = 0;
        while (i < FRegistros.size() && static_cast<qint32>(lerBe(FRegistros.at(i), 4, 4)) < inicio)
            ++i;
        selecionados = FRegistros.mid(i);
    }
    // Whole blocks of 0xFF after a packet, as some clocks pad their replies.
    const auto comPreenchimento = [&falhas](QByteArray pacote, int k) {
        // Only packet k = preenchimentoAposPacote (0 is the header reply) gets padding: 0xFF up to
        // a block boundary, then blocosPreenchimento whole blocks of 0xFF.
        if (falhas.preenchimentoAposPacote != k || falhas.blocosPreenchimento <= 0)
            return pacote;
        while (pacote.size() % 16 != 0)
            pacote.append(char(0xFF));
        pacote.append(QByteArray(16 * falhas.blocosPreenchimento, char(0xFF)));
        return pacote;
    };
    const int n = selecionados.size();
    QByteArray quantidade;
    // contagemAnunciada above 0 announces that count instead of the real one.
    be(quantidade, falhas.contagemAnunciada > 0 ? falhas.contagemAnunciada : static_cast<quint64>(n), 4);
    QByteArray resposta = frame(kLeMarcacao, quantidade, QByteArray(4, '\0'), falhas.statusResposta);
    // XOR with 0x5A makes the header's check byte no longer match.
    if (falhas.bccErradoNoPacote == 0)
        resposta[21] = static_cast<char>(resposta.at(21) ^ 0x5A);
    // respostaCurta sends only the first bytes of the encrypted header and returns without
    // closing, so the client waits for the rest.
    if (falhas.respostaCurta > 0) {
        const QByteArray cifrado = cifrar(resposta, true).left(falhas.respostaCurta);
        {
            std::lock_guard lock(FMutex);
            FTamanhos.append(cifrado.size());
        }
        enviarCifrado(fd, cifrado, false);
        return;
    }
    // Stops after the header when the send failed, there is nothing to send, or the status is not
    // success.
    if (!enviar(fd, comPreenchimento(resposta, 0)) || n == 0 || falhas.statusResposta != kSucesso)
        return;

    // Ten records per packet: 25 records make 3 packets of 10, 10 and 5.
    const int total = (n + 9) / 10;
    // pacotesInsistentes resends the first packet (flag "T", size 0, first 10 records) that many
    // times without reading any acknowledgement, then shuts the socket.
    if (falhas.pacotesInsistentes > 0) {
        QByteArray param;
        be(param, static_cast<quint64>(total), 2);
        be(param, 1, 2);
        QByteArray pacote = frame(kLeMarcacao, param, QByteArray(4, '\0'), kSucesso);
        for (int i = 0; i < qMin(n, 10); ++i)
            pacote.append(selecionados.at(i));
        for (int k = 0; k < falhas.pacotesInsistentes && !FParar; ++k)
            if (!enviar(fd, pacote))
                break;
        ::shutdown(fd, SHUT_RDWR);
        return;
    }

    for (int k = 1; k <= total; ++k) {
        // fecharAntesDoPacote = k shuts the socket in place of sending packet k.
        if (falhas.fecharAntesDoPacote == k) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
        const int primeiro = (k - 1) * 10;
        const int qtd = qMin(10, n - primeiro);
        QByteArray param;
        be(param, static_cast<quint64>(total), 2);
        be(param, static_cast<quint64>(k), 2);
        QByteArray tam;
        // The size field is 19 bytes per record, e.g. 5 * 19 = 95 for the last packet of 25.
        be(tam, static_cast<quint64>(qtd * kRegistro), 4);
        QByteArray pacote = frame(kLeMarcacao, param, tam, kContinuar);
        if (falhas.bccErradoNoPacote == k)
            pacote[21] = static_cast<char>(pacote.at(21) ^ 0x5A);
        for (int i = 0; i < qtd; ++i)
            pacote.append(selecionados.at(primeiro + i));
        if (!enviar(fd, comPreenchimento(pacote, k)))
            return;

        QByteArray ack;
        QByteArray dados;
        if (!lerFrame(e, ack, dados))
            return;
        if (!frameValido(ack)) {
            responder(fd, kLeMarcacao, kErroBCC);
            return;
        }
        // An ack with another code or flag ends the download without a reply.
        if (static_cast<quint8>(ack.at(5)) != kLeMarcacao || static_cast<quint8>(ack.at(20)) != kContinuar)
            return;
        // An acknowledgement names this packet (total, index) or, to end early, the last one
        // (total, total); its size and CPF/PIS fields are zero.
        const int totalAck = static_cast<int>(lerBe(ack, 6, 2));
        const int indiceAck = static_cast<int>(lerBe(ack, 8, 2));
        if (totalAck != total || (indiceAck != k && indiceAck != total) || lerBe(ack, 10, 4) != 0
            || lerBe(ack, 14, 6) != 0) {
            responder(fd, kLeMarcacao, kFrameComErro);
            return;
        }
        // Naming the last packet ends the download, whether or not all packets were sent.
        if (indiceAck >= total)
            return;
    }
}

// Settings answered in the reply frame; the client acknowledges it (read as a stray "E").
void SimuladorRWTech::lerAjuste(Entrada &e, quint8 codigo)
{
    Ajustes a;
    {
        std::lock_guard lock(FMutex);
        a = FAjustes;
    }
    switch (codigo) {
    case kLePapel:
        responder(e.fd, codigo, kSucesso, be(a.papelMm, 4));
        break;
    case kLePoucoPapel:
        responder(e.fd, codigo, kSucesso, be(a.poucoPapelMm, 4));
        break;
    case kLePapelEnroscado:
        responder(e.fd, codigo, kSucesso, be(a.papelEnroscado ? 1 : 0, 4));
        break;
    default:
        // The remaining code is the summer-time read: start date in the parameter, end date in the
        // size field.
        responder(e.fd, codigo, kSucesso, codigoDaData(a.inicioVerao), codigoDaData(a.fimVerao));
    }
}

void SimuladorRWTech::gravarAjuste(Entrada &e, const QByteArray &pedido)
{
    const quint8 codigo = static_cast<quint8>(pedido.at(5));
    // The request is parsed and stored under the lock, which is released before replying.
    std::unique_lock lock(FMutex);
    quint8 status = kSucesso;
    switch (codigo) {
    case kGravaDataHora: {
        // Parametro: date code; Tamanho: 00, seconds, minutes, hours.
        const QDate d = dataDoCodigo(pedido, 6);
        // QTime takes hours, minutes and seconds from bytes 13, 12 and 11; e.g. 14:30:05 arrives
        // as 00 05 1E 0E.
        const QTime t(static_cast<quint8>(pedido.at(13)), static_cast<quint8>(pedido.at(12)),
                      static_cast<quint8>(pedido.at(11)));
        if (!d.isValid() || !t.isValid() || pedido.at(10) != 0)
            status = kHoraInvalida;
        else
            FAjustes.relogio = QDateTime(d, t);
        break;
    }
    case kGravaVerao: {
        const QDate ini = dataDoCodigo(pedido, 6);
        const QDate fim = dataDoCodigo(pedido, 10);
        // An end before the start, or an invalid date, is rejected.
        if (!ini.isValid() || !fim.isValid() || fim < ini) {
            status = kErroNaoEspecificado;
        } else {
            FAjustes.inicioVerao = ini;
            FAjustes.fimVerao = fim;
        }
        break;
    }
    case kGravaPapel:
        // Only the four write codes reach here, so the default branch is kGravaPoucoPapel.
        FAjustes.papelMm = static_cast<quint32>(lerBe(pedido, 6, 4));
        break;
    default:
        FAjustes.poucoPapelMm = static_cast<quint32>(lerBe(pedido, 6, 4));
    }
    lock.unlock();
    responder(e.fd, codigo, status);
}

void SimuladorRWTech::lerEmpregador(Entrada &e)
{
    const QByteArray registro = empregador();
    // Header reply, then one data packet numbered 1 of 1; no acknowledgement is read.
    if (responder(e.fd, kLeEmpregador, kSucesso))
        enviar(e.fd, pacoteDados(kLeEmpregador, 1, 1, registro, kContinuar));
}

// "W", the clock's consent, then the record under an "E" header.
void SimuladorRWTech::gravarEmpregador(Entrada &e, const QByteArray &pedido)
{
    // Only a "W" request is accepted for writing.
    if (static_cast<quint8>(pedido.at(20)) != kGravar) {
        responder(e.fd, kGravaEmpregador, kNaoSuportado);
        return;
    }
    if (!responder(e.fd, kGravaEmpregador, kSucesso))
        return;
    QByteArray cabecalho;
    QByteArray dados;
    if (!lerFrame(e, cabecalho, dados))
        return;
    // The data must be exactly 268 bytes plus checksum, under a header with this code.
    if (dados.size() != kRegistroEmpregador + 1 || static_cast<quint8>(cabecalho.at(5)) != kGravaEmpregador
        || !checksumConfere(cabecalho, dados)) {
        responder(e.fd, kGravaEmpregador, kFrameComErro);
        return;
    }
    // Stored without its checksum byte.
    definirEmpregador(dados.left(kRegistroEmpregador));
    responder(e.fd, kGravaEmpregador, kSucesso);
}

namespace {

QByteArray registroUsuario(const SimuladorRWTech::Usuario &u)
{
    // Name 52, PIS BCD 6 (bytes 52-57), 4 zero bytes, RFID as decimal text 20 (62-81), code in 3
    // bytes (82-84), admin byte (85), password BCD 3 (86-88), then zeros up to 105.
    QByteArray r = campo(u.nome, 52);
    r.append(textoParaBcd(u.pis, 6));
    r.append(QByteArray(4, '\0'));
    r.append(campo(QString::number(u.rfid), 20));
    r.append(be(static_cast<quint32>(u.codigo) & 0xFFFFFF, 3));
    r.append(static_cast<char>(u.admin ? 1 : 0));
    r.append(textoParaBcd(u.senha, 3));
    r.append(QByteArray(kRegistroUsuarioLido - r.size(), '\0'));
    return r;
}

}

void SimuladorRWTech::lerUsuarios(Entrada &e, const QByteArray &pedido)
{
    QList<Usuario> usuarios;
    quint8 statusPacote;
    int cortar;
    {
        std::lock_guard lock(FMutex);
        usuarios = FUsuarios;
        statusPacote = FFalhas.statusPacoteUsuario;
        cortar = FFalhas.cortarPacoteUsuario;
    }
    // Bytes 6 to 13 all zero list every user; anything else is a lookup by PIS.
    if (lerBe(pedido, 6, 8) == 0) {
        const int n = usuarios.size();
        // The header reply's parameter carries the user count; with no users, only the header is
        // sent.
        if (!responder(e.fd, kLeUsuario, kSucesso, be(static_cast<quint64>(n), 4)))
            return;
        for (int i = 1; i <= n; ++i) {
            // cortarPacoteUsuario = i sends half of packet i's ciphertext and shuts the socket.
            if (i == cortar) {
                const QByteArray cifrado = cifrar(pacoteDados(kLeUsuario, n, i, registroUsuario(usuarios.at(i - 1)),
                                                              statusPacote), true);
                enviarCifrado(e.fd, cifrado.left(cifrado.size() / 2), false);
                ::shutdown(e.fd, SHUT_RDWR);
                return;
            }
            if (!enviar(e.fd, pacoteDados(kLeUsuario, n, i, registroUsuario(usuarios.at(i - 1)), statusPacote)))
                return;
            // Each packet waits for an ack naming (n, i) before the next one.
            if (!aguardarConfirmacao(e, kLeUsuario, be(static_cast<quint64>(n), 2) + be(static_cast<quint64>(i), 2)))
                return;
        }
        return;
    }
    // By PIS: bytes 6 to 11 in packed BCD, 12 and 13 zero.
    const QString pis = bcdParaTexto(pedido.mid(6, 6));
    for (const Usuario &u : usuarios) {
        // Nonzero bytes 12 and 13 fail the match for every user, which ends in "PIS not found".
        if (u.pis != pis || lerBe(pedido, 12, 2) != 0)
            continue;
        if (responder(e.fd, kLeUsuario, kSucesso, be(1, 4))
            && enviar(e.fd, pacoteDados(kLeUsuario, 1, 1, registroUsuario(u), statusPacote)))
            aguardarConfirmacao(e, kLeUsuario, be(1, 2) + be(1, 2));
        return;
    }
    responder(e.fd, kLeUsuario, kPisNaoEncontrado);
}

void SimuladorRWTech::gravarUsuario(Entrada &e, const QByteArray &pedido)
{
    const quint8 flag = static_cast<quint8>(pedido.at(20));
    // "W" writes and "x" deletes; both run the same record exchange first.
    if (flag != kGravar && flag != kExcluir) {
        responder(e.fd, kGravaUsuario, kNaoSuportado);
        return;
    }
    if (!responder(e.fd, kGravaUsuario, kSucesso))
        return;
    QByteArray cabecalho;
    QByteArray dados;
    if (!lerFrame(e, cabecalho, dados))
        return;
    // A written record is 97 bytes plus checksum.
    if (dados.size() != kRegistroUsuarioGravado + 1 || static_cast<quint8>(cabecalho.at(5)) != kGravaUsuario
        || !checksumConfere(cabecalho, dados)) {
        responder(e.fd, kGravaUsuario, kFrameComErro);
        return;
    }
    Usuario u;
    // Offsets match registroUsuario, plus a CPF in bytes 91 to 96 that the read record does not
    // carry.
    u.nome = textoAteZero(dados.left(52));
    u.pis = bcdParaTexto(dados.mid(52, 6));
    u.rfid = textoAteZero(dados.mid(62, 20)).toInt();
    u.codigo = static_cast<qint32>(lerBe(dados, 82, 3));
    u.senha = bcdParaTexto(dados.mid(86, 3));
    u.cpf = QString::number(lerBe(dados, 91, 6));

    std::unique_lock lock(FMutex);
    int i = 0;
    // Users are matched by PIS, so i equal to the list size means a new user.
    while (i < FUsuarios.size() && FUsuarios.at(i).pis != u.pis)
        ++i;
    quint8 status = kSucesso;
    // Checked in order: deletion, refused PIS, capacity (for new users only; negative disables
    // it), then update or append.
    if (flag == kExcluir) {
        if (i < FUsuarios.size())
            FUsuarios.removeAt(i);
        else
            status = kPisNaoEncontrado;
    } else if (u.pis == FFalhas.pisRecusado) {
        status = kCodigoRecusado;
    } else if (i == FUsuarios.size() && FFalhas.capacidadeUsuarios >= 0
               && FUsuarios.size() >= FFalhas.capacidadeUsuarios) {
        status = kEspacoInsuficiente;
    } else if (i < FUsuarios.size()) {
        // Admin and templates are not parsed from the written record, so an update keeps the
        // stored ones.
        u.admin = FUsuarios.at(i).admin;
        u.digitais = FUsuarios.at(i).digitais;
        FUsuarios[i] = u;
    } else {
        FUsuarios.append(u);
    }
    lock.unlock();
    responder(e.fd, kGravaUsuario, status);
}

void SimuladorRWTech::lerDigitais(Entrada &e, const QByteArray &pedido)
{
    // The PIS is in parameter bytes 6 to 11.
    const QString pis = bcdParaTexto(pedido.mid(6, 6));
    QList<QByteArray> digitais;
    bool achou = false;
    {
        std::lock_guard lock(FMutex);
        for (const Usuario &u : FUsuarios)
            if (u.pis == pis) {
                digitais = u.digitais;
                achou = true;
                break;
            }
    }
    if (!achou) {
        responder(e.fd, kLeDigital, kPisNaoEncontrado);
        return;
    }
    // At most 255 templates are announced.
    const int n = qMin(static_cast<int>(digitais.size()), 255);
    if (!responder(e.fd, kLeDigital, kSucesso, be(static_cast<quint64>(n), 4)))
        return;
    for (int k = 1; k <= n; ++k) {
        {
            std::lock_guard lock(FMutex);
            // The count spans connections until definirFalhas resets it; at the limit, the
            // exchange stops with no reply.
            if (FFalhas.digitaisAteCalar >= 0 && FDigitaisEnviadas >= FFalhas.digitaisAteCalar)
                return; // stops answering here
            ++FDigitaisEnviadas;
        }
        const QByteArray &t = digitais.at(k - 1);
        QByteArray dados;
        // Presence byte (0 for an empty template), 2 zero bytes, up to 800 template bytes, zeros
        // up to 809.
        dados.append(static_cast<char>(t.isEmpty() ? 0 : 1));
        dados.append(QByteArray(2, '\0'));
        dados.append(t.left(800));
        dados.append(QByteArray(kDadosDigital - dados.size(), '\0'));
        // An empty template is still sent, and after its ack the listing ends even if more follow.
        if (!enviar(e.fd, pacoteDados(kLeDigital, n, k, dados, kContinuar)))
            return;
        // Acknowledged with 10 as the total and the index in the last byte.
        if (!aguardarConfirmacao(e, kLeDigital, be(10, 2) + be(static_cast<quint64>(k), 2)) || t.isEmpty())
            return;
    }
}

// The template arrives in two phases: a header with the PIS in the CPF/PIS field (flag 06),
// the clock's consent, then the template block under an "E" header.
void SimuladorRWTech::gravarDigital(Entrada &e, const QByteArray &pedido)
{
    if (static_cast<quint8>(pedido.at(20)) != kDigital) {
        responder(e.fd, kGravaDigital, kNaoSuportado);
        return;
    }
    // The PIS comes from the frame's CPF/PIS field, bytes 14 to 19.
    const QString pis = bcdParaTexto(pedido.mid(14, 6));
    bool achou = false;
    {
        std::lock_guard lock(FMutex);
        // Writing needs an existing user with that PIS.
        for (const Usuario &u : FUsuarios)
            achou = achou || u.pis == pis;
    }
    if (!achou) {
        responder(e.fd, kGravaDigital, kPisNaoEncontrado);
        return;
    }
    if (!responder(e.fd, kGravaDigital, kSucesso))
        return;
    QByteArray cabecalho;
    QByteArray dados;
    if (!lerFrame(e, cabecalho, dados))
        return;
    // The block must be 803 bytes plus checksum and start with the three fixed bytes given.
    if (dados.size() != kBlocoDigital + 1 || static_cast<quint8>(cabecalho.at(5)) != kGravaDigital
        || !dados.startsWith(QByteArray::fromHex("012003")) || !checksumConfere(cabecalho, dados)) {
        responder(e.fd, kGravaDigital, kFrameComErro);
        return;
    }
    {
        std::lock_guard lock(FMutex);
        // The 800 bytes after the prefix are added to each user with this PIS.
        for (Usuario &u : FUsuarios)
            if (u.pis == pis)
                u.digitais.append(dados.mid(3, 800));
    }
    responder(e.fd, kGravaDigital, kSucesso);
}
