#pragma once
// A small HTTP server on loopback for the tests of downloads.
#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

// A one-route HTTP server on loopback, in its own thread (the download blocks the test's).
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
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0)
            return 0;
        socklen_t n = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n);
        m_thread = std::thread([this] { laco(); });
        return ntohs(a.sin_port);
    }

    void parar()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_thread.joinable())
            m_thread.join();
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
            const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                                        + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
            ::write(c, resposta.constData(), resposta.size());
            ::close(c);
        }
    }

    int m_fd = -1;
    std::thread m_thread;
};
