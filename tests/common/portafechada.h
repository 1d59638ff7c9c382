#pragma once
// A loopback port that refuses every connection while this lives.
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Bound and never listening: a connection to it is refused, and no server or client socket of
// the machine is given the port meanwhile (a port merely closed again may be, on a busy one).
class PortaFechada
{
public:
    PortaFechada()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            m_porta = ntohs(a.sin_port);
    }
    ~PortaFechada() { ::close(m_fd); }
    PortaFechada(const PortaFechada &) = delete;
    PortaFechada &operator=(const PortaFechada &) = delete;

    // 0 when no port could be held.
    quint16 porta() const { return m_porta; }

private:
    int m_fd = -1;
    quint16 m_porta = 0;
};
