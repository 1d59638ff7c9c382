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

constexpr quint8 kInicio = 0x0A;
constexpr quint8 kFim = 0x40;
constexpr quint8 kLeMarcacao = 0xF0;
constexpr quint8 kPedido = 0x00;
constexpr quint8 kContinuar = 0x45; // "E"
constexpr quint8 kSucesso = 0x54;   // "T"
constexpr quint8 kErroBCC = 1;
constexpr quint8 kNaoSuportado = 4;
constexpr quint8 kFrameComErro = 96;
constexpr int kFrame = 23;
constexpr int kRegistro = 19;

void be(QByteArray &b, quint64 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

quint64 lerBe(const QByteArray &b, int ini, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<quint8>(b.at(ini + i));
    return v;
}

quint8 xorDe(const QByteArray &b, int n)
{
    quint8 x = 0;
    for (int i = 0; i < n; ++i)
        x ^= static_cast<quint8>(b.at(i));
    return x;
}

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

}

SimuladorRWTech::SimuladorRWTech()
{
    definirChave(QStringLiteral("000102030405060708090a0b0c0d0e0f"));
}

SimuladorRWTech::~SimuladorRWTech()
{
    parar();
}

void SimuladorRWTech::definirChave(const QString &chaveHex)
{
    const QByteArray chave = QByteArray::fromHex(chaveHex.toLatin1());
    if (chave.size() != 16 && chave.size() != 24 && chave.size() != 32)
        throw std::invalid_argument("chave do simulador: 16, 24 ou 32 bytes em hexadecimal");
    std::lock_guard lock(FMutex);
    FChave = chave;
}

quint16 SimuladorRWTech::iniciar(quint16 porta)
{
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
    if (::bind(FEscuta, reinterpret_cast<sockaddr *>(&end), sizeof end) != 0 || ::listen(FEscuta, 8) != 0
        || ::getsockname(FEscuta, reinterpret_cast<sockaddr *>(&end), &tam) != 0) {
        ::close(FEscuta);
        FEscuta = -1;
        throw std::runtime_error("não foi possível escutar em 127.0.0.1:" + std::to_string(porta));
    }
    FPorta = ntohs(end.sin_port);
    FParar = false;
    FThread = std::thread([this] { laco(); });
    return FPorta;
}

void SimuladorRWTech::parar()
{
    FParar = true;
    if (FThread.joinable())
        FThread.join();
    if (FEscuta >= 0)
        ::close(FEscuta);
    FEscuta = -1;
}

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
}

QList<QByteArray> SimuladorRWTech::pedidos() const
{
    std::lock_guard lock(FMutex);
    return FPedidos;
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
    FConfirmacoes.clear();
    FTamanhos.clear();
    FConexoes = 0;
    FEncerradas = 0;
}

bool SimuladorRWTech::aguardarOcioso(int ms)
{
    std::unique_lock lock(FMutex);
    return FOcioso.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FEncerradas == FConexoes; });
}

void SimuladorRWTech::laco()
{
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
    while (entrada.size() % 16 != 0)
        entrada.append(char(0xFF));
    const EVP_CIPHER *c = chave.size() == 16 ? EVP_aes_128_ecb()
                        : chave.size() == 24 ? EVP_aes_192_ecb()
                                             : EVP_aes_256_ecb();
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray saida(entrada.size() + 16, '\0');
    int n = 0;
    int f = 0;
    EVP_CipherInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char *>(chave.constData()), nullptr,
                      cifrarSim ? 1 : 0);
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
        FTamanhos.append(dados.size());
        dividir = FFalhas.dividirEscritas;
    }
    return enviarCifrado(fd, dados, dividir);
}

bool SimuladorRWTech::enviarCifrado(int fd, const QByteArray &dados, bool dividir)
{
    const int pedaco = dividir ? 7 : dados.size();
    for (int ini = 0; ini < dados.size(); ini += pedaco) {
        const int n = qMin(pedaco, static_cast<int>(dados.size() - ini));
        int enviados = 0;
        while (enviados < n) {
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

void SimuladorRWTech::atender(int fd)
{
    QByteArray cifrado;
    while (receber(fd, 32, cifrado)) {
        const QByteArray pedido = cifrar(cifrado, false).left(kFrame);
        bool silencio;
        {
            std::lock_guard lock(FMutex);
            FPedidos.append(pedido);
            silencio = FFalhas.silencio;
        }
        if (silencio)
            continue;
        const quint8 codigo = static_cast<quint8>(pedido.at(5));
        const bool valido = static_cast<quint8>(pedido.at(0)) == kInicio && static_cast<quint8>(pedido.at(22)) == kFim
                            && xorDe(pedido, 21) == static_cast<quint8>(pedido.at(21));
        if (!valido) {
            enviar(fd, frame(codigo, QByteArray(4, '\0'), QByteArray(4, '\0'), kErroBCC));
            continue;
        }
        if (codigo == kLeMarcacao && static_cast<quint8>(pedido.at(20)) == kPedido) {
            baixarMarcacoes(fd, pedido);
            continue;
        }
        if (codigo == kLeMarcacao)
            continue; // a stray acknowledgement
        enviar(fd, frame(codigo, QByteArray(4, '\0'), QByteArray(4, '\0'), kNaoSuportado));
    }
}

void SimuladorRWTech::baixarMarcacoes(int fd, const QByteArray &pedido)
{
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
    const int n = selecionados.size();
    QByteArray quantidade;
    be(quantidade, falhas.contagemAnunciada > 0 ? falhas.contagemAnunciada : static_cast<quint64>(n), 4);
    QByteArray resposta = frame(kLeMarcacao, quantidade, QByteArray(4, '\0'), falhas.statusResposta);
    if (falhas.bccErradoNoPacote == 0)
        resposta[21] = static_cast<char>(resposta.at(21) ^ 0x5A);
    if (falhas.respostaCurta > 0) {
        const QByteArray cifrado = cifrar(resposta, true).left(falhas.respostaCurta);
        {
            std::lock_guard lock(FMutex);
            FTamanhos.append(cifrado.size());
        }
        enviarCifrado(fd, cifrado, false);
        return;
    }
    if (!enviar(fd, resposta) || n == 0 || falhas.statusResposta != kSucesso)
        return;

    const int total = (n + 9) / 10;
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
        be(tam, static_cast<quint64>(qtd * kRegistro), 4);
        QByteArray pacote = frame(kLeMarcacao, param, tam, kContinuar);
        if (falhas.bccErradoNoPacote == k)
            pacote[21] = static_cast<char>(pacote.at(21) ^ 0x5A);
        for (int i = 0; i < qtd; ++i)
            pacote.append(selecionados.at(primeiro + i));
        if (!enviar(fd, pacote))
            return;

        QByteArray cifrado;
        if (!receber(fd, 32, cifrado))
            return;
        const QByteArray ack = cifrar(cifrado, false).left(kFrame);
        const bool frameValido = static_cast<quint8>(ack.at(0)) == kInicio && static_cast<quint8>(ack.at(22)) == kFim
                                 && xorDe(ack, 21) == static_cast<quint8>(ack.at(21));
        const bool confirmacao = frameValido && static_cast<quint8>(ack.at(5)) == kLeMarcacao
                                 && static_cast<quint8>(ack.at(20)) == kContinuar;
        {
            std::lock_guard lock(FMutex);
            FPedidos.append(ack);
            if (confirmacao)
                FConfirmacoes.append(ack.mid(6, 4));
        }
        if (!frameValido) {
            enviar(fd, frame(kLeMarcacao, QByteArray(4, '\0'), QByteArray(4, '\0'), kErroBCC));
            return;
        }
        if (!confirmacao)
            return;
        // An acknowledgement names this packet (total, index) or, to end early, the last one
        // (total, total); its size and CPF/PIS fields are zero.
        const int totalAck = static_cast<int>(lerBe(ack, 6, 2));
        const int indiceAck = static_cast<int>(lerBe(ack, 8, 2));
        if (totalAck != total || (indiceAck != k && indiceAck != total) || lerBe(ack, 10, 4) != 0
            || lerBe(ack, 14, 6) != 0) {
            enviar(fd, frame(kLeMarcacao, QByteArray(4, '\0'), QByteArray(4, '\0'), kFrameComErro));
            return;
        }
        if (indiceAck >= total)
            return;
    }
}
