#pragma once
// A small HTTP server on loopback for the tests of downloads.
#include "simulators/limitepar.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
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
// Status 0 from responder holds the answer: nothing is sent until the client hangs up, which
// esperarDesistencias waits for, or the server stops.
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

    void parar()
    {
        [[maybe_unused]] const ssize_t w = ::write(m_parar[1], "x", 1);
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_parar[0]);
        ::close(m_parar[1]);
    }

    // Waits until the client has hung up on n held answers while they were held; false when
    // an answer was held to the safety cap first (see limitepar.h).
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
                segurar(c);
            } else {
                const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                                            + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
                ::write(c, resposta.constData(), resposta.size());
            }
            ::close(c);
        }
    }

    // Until the client hangs up (counted), the server stops or the safety cap (marked).
    void segurar(int c)
    {
        const auto prazo = TLimitePar::Prazo();
        bool desistiu = false;
        while (!desistiu) {
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
            pollfd p[2] = {{c, POLLIN | POLLRDHUP, 0}, {m_parar[0], POLLIN, 0}};
            const int n = resta.count() > 0 ? ::poll(p, 2, int(resta.count())) : 0;
            if (n == 0) {
                m_limite.Marcar();
                break;
            }
            if (n > 0 && p[1].revents)
                return;
            char resto[512];
            desistiu = n > 0 && ::recv(c, resto, sizeof resto, 0) <= 0;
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
