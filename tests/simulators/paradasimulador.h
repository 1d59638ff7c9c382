#pragma once
#include <csignal>
#include <pthread.h>

// How a simulator run by hand waits for Ctrl+C or SIGTERM. Made first thing in main: the
// signals are blocked before the server's threads start, so only Aguardar receives them.
class TParadaSimulador
{
public:
    TParadaSimulador()
    {
        // a shell's background job starts with SIGINT ignored; take it back
        std::signal(SIGINT, SIG_DFL);
        sigemptyset(&m_sinais);
        sigaddset(&m_sinais, SIGINT);
        sigaddset(&m_sinais, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_sinais, nullptr);
    }

    void Aguardar() const
    {
        int sinal = 0;
        sigwait(&m_sinais, &sinal);
    }

private:
    sigset_t m_sinais;
};
