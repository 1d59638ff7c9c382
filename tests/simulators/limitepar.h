#pragma once
#include <atomic>
#include <chrono>

// A peer that holds or trickles an answer, to show a client giving up by its own time-out, never
// ends that answer on its own within a test: it goes on until the client hangs up or the test
// stops the peer. Only past this safety cap, far beyond any time-out under test, does it end the
// answer anyway and say so, so that a client that waits the peer out fails its test with a
// message instead of hanging it. No test reads the time it took.
class TLimitePar
{
public:
    static constexpr std::chrono::seconds kSeguranca{60};

    // The moment an answer held from now on is ended anyway.
    static std::chrono::steady_clock::time_point Prazo() { return std::chrono::steady_clock::now() + kSeguranca; }
    // True once prazo has come, which is remembered.
    bool Passou(std::chrono::steady_clock::time_point prazo)
    {
        if (std::chrono::steady_clock::now() >= prazo)
            m_atingido = true;
        return m_atingido;
    }
    void Marcar() { m_atingido = true; }
    bool Atingido() const { return m_atingido; }

private:
    std::atomic<bool> m_atingido{false};
};

// A test's words when its peer reached the cap.
inline constexpr const char *kClienteEsperouPar =
    "the client waited the peer out to its safety cap instead of giving up by its own time-out";
