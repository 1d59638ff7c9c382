#pragma once
// A small HTTP server on loopback for the tests of downloads.
#include "simulators/limitepar.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

// A one-route HTTP server on loopback, in its own thread (the download blocks the test's).
// Status 0 from responder starts an answer that never ends: it goes on until the client hangs
// up, which esperarDesistencias waits for, or the server stops.
class ServidorHttp
{
public:
    std::function<std::pair<int, QByteArray>(const QByteArray &caminho)> responder;

    int iniciar()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0
            || ::pipe2(m_parar, O_CLOEXEC) != 0)
            return 0;
        socklen_t n = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n);
        m_thread = std::thread([this] { laco(); });
        return ntohs(a.sin_port);
    }

    // Also on leaving a test that failed before it stopped the server.
    ~ServidorHttp() { parar(); }

    void parar()
    {
        if (!m_thread.joinable())
            return;
        [[maybe_unused]] const ssize_t w = ::write(m_parar[1], "x", 1);
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
        ::close(m_parar[0]);
        ::close(m_parar[1]);
    }

    // Waits until the client has hung up on n answers that never end; false when one went on
    // to the safety cap first (see limitepar.h).
    bool esperarDesistencias(int n)
    {
        std::unique_lock lock(m_mutex);
        m_mudou.wait_until(lock, TLimitePar::Prazo(), [&] { return m_desistencias >= n || m_limite.Atingido(); });
        return m_desistencias >= n && !m_limite.Atingido();
    }

private:
    void laco()
    {
        for (;;) {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray pedido;
            char buf[4096];
            while (!pedido.contains("\r\n\r\n")) {
                const ssize_t r = ::read(c, buf, sizeof buf);
                if (r <= 0)
                    break;
                pedido.append(buf, r);
            }
            const QByteArray caminho = pedido.split(' ').value(1);
            const auto [status, corpo] = responder(caminho);
            if (status == 0) {
                semFim(c);
            } else {
                const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                                            + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
                ::write(c, resposta.constData(), resposta.size());
            }
            ::close(c);
        }
    }

    // The status line, then the body a hundred bytes every 10 ms without end (well above any
    // least speed, so that no limit of the client's own but its ceiling ends the call), until
    // the client hangs up (counted), the server stops or the safety cap (marked).
    void semFim(int c)
    {
        const QByteArray cabecalho = "HTTP/1.1 200 X\r\nContent-Length: 1000000000\r\n\r\n";
        const QByteArray bloco(100, 'x');
        ::send(c, cabecalho.constData(), size_t(cabecalho.size()), MSG_NOSIGNAL);
        const auto prazo = TLimitePar::Prazo();
        bool desistiu = false;
        while (!desistiu && !m_limite.Passou(prazo)) {
            pollfd p[2] = {{c, POLLIN | POLLRDHUP, 0}, {m_parar[0], POLLIN, 0}};
            const int n = ::poll(p, 2, 10);
            if (n > 0 && p[1].revents)
                return;
            char resto[512];
            if (n > 0)
                desistiu = ::recv(c, resto, sizeof resto, 0) <= 0;
            else if (n == 0)
                desistiu = ::send(c, bloco.constData(), size_t(bloco.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0
                           && errno != EAGAIN && errno != EWOULDBLOCK;
        }
        {
            std::lock_guard lock(m_mutex);
            m_desistencias += desistiu;
        }
        m_mudou.notify_all();
    }

    int m_fd = -1;
    int m_parar[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    int m_desistencias = 0;
    TLimitePar m_limite;
};
