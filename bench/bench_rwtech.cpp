// Downloads 100,000 punches from the loopback RWTech clock and prints punches per second.
#include "devices/rwtech/lemarcacao.h"
#include "devices/rwtech/reprwtech.h"
#include "rwtech/simuladorrwtech.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kMarcacoes = 100000;
    const QString chave = QStringLiteral("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

    // All records are built before the timer starts, so their generation is outside the measured
    // time.
    QList<QByteArray> registros;
    registros.reserve(kMarcacoes);
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    // Record i gets NSR i + 1, one of 500 ids cycling from 10000000000 (i = 501 gives
    // 10000000001), and a time one minute after the previous record's.
    for (int i = 0; i < kMarcacoes; ++i)
        registros.append(SimuladorRWTech::registro(i + 1, 10000000000ULL + i % 500, base.addSecs(60LL * i), i));

    SimuladorRWTech sim;
    sim.definirChave(chave);
    sim.definirRegistros(registros);
    TREPRwTech rep;
    // The port iniciar returns is where the clock connects, and both sides are given the same key.
    rep.Porta = QString::number(sim.iniciar());
    rep.Chave = chave;

    QElapsedTimer relogio;
    relogio.start();
    TcLeMarcacao cmd(&rep, QStringLiteral("127.0.0.1"));
    try {
        cmd.Execute(1);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    const double segundos = relogio.nsecsElapsed() / 1e9;
    const int n = cmd.ListaMarcacoes.Count();
    // A short count, or any status other than 84, ends with exit code 1, so the rate is printed
    // only for a complete download.
    if (n != kMarcacoes || cmd.ErroComando.Erro != 84) {
        std::fprintf(stderr, "recebidas %d de %d marcações (status %d)\n", n, kMarcacoes, cmd.ErroComando.Erro);
        return 1;
    }
    std::printf("rwtech: %d marcações em %.3f s = %.0f marcações/s\n", n, segundos, n / segundos);
    return 0;
}
