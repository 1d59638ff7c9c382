// A loopback RWTech clock to try the program by hand:
//   prx_simulador_rwtech [--porta 3000] [--chave HEX] [--marcacoes 25] [--arquivo marcacoes.txt]
// The file holds one punch per line: NSR;PIS;dd/MM/yyyy;HH:mm
#include "core/base/padroes.h"
#include "rwtech/simuladorrwtech.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <unistd.h>
#include <cstdio>

namespace {
// Set by the SIGINT and SIGTERM handlers and read by the wait loop in main.
volatile std::sig_atomic_t g_sair = 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Relógio RWTech simulado em 127.0.0.1"));
    p.addHelpOption();
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP."), QStringLiteral("porta"), QStringLiteral("3000")});
    p.addOption({QStringLiteral("chave"), QStringLiteral("Chave AES em hexadecimal (32, 48 ou 64 dígitos)."),
                 QStringLiteral("chave"), Padrao(QStringLiteral("rwtech/chavesimulador"))});
    p.addOption({QStringLiteral("marcacoes"), QStringLiteral("Quantidade de marcações geradas."),
                 QStringLiteral("n"), QStringLiteral("25")});
    p.addOption({QStringLiteral("arquivo"), QStringLiteral("Marcações: uma por linha, NSR;PIS;dd/MM/yyyy;HH:mm."),
                 QStringLiteral("arquivo")});
    // process() handles --help and bad options itself, exiting before any setup.
    p.process(app);

    SimuladorRWTech sim;
    try {
        // definirChave throws unless the hex decodes to 16, 24 or 32 bytes; that ends the program
        // with status 2, like a bad punch file.
        sim.definirChave(p.value(QStringLiteral("chave")));
    } catch (const std::exception &) {
        std::fprintf(stderr, "Chave criptográfica inválida\n");
        return 2;
    }

    QList<QByteArray> registros;
    if (p.isSet(QStringLiteral("arquivo"))) {
        QFile f(p.value(QStringLiteral("arquivo")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "Não foi possível abrir %s\n", qPrintable(f.fileName()));
            return 2;
        }
        QTextStream in(&f);
        int linha = 0;
        while (!in.atEnd()) {
            ++linha;
            const QString texto = in.readLine().trimmed();
            if (texto.isEmpty())
                continue;
            // c.value returns empty text for a missing field, so a short line reaches the check
            // below instead of failing here.
            const QStringList c = texto.split(QLatin1Char(';'));
            const QDateTime quando = QDateTime::fromString(c.value(2) + QLatin1Char(' ') + c.value(3),
                                                           QStringLiteral("dd/MM/yyyy HH:mm"));
            bool okNsr = false;
            bool okPis = false;
            const int nsr = c.value(0).toInt(&okNsr);
            const quint64 pis = c.value(1).toULongLong(&okPis);
            // Too few fields, a non-numeric NSR or PIS, or a bad date ends the program; linha
            // counts from 1, blank lines included.
            if (c.size() < 4 || !okNsr || !okPis || !quando.isValid()) {
                std::fprintf(stderr, "Linha %d inválida: %s\n", linha, qPrintable(texto));
                return 2;
            }
            registros.append(SimuladorRWTech::registro(nsr, pis, quando));
        }
    } else {
        // Without a file, n punches start yesterday at 08:00, 7 minutes apart, with NSR from 1 and
        // PIS cycling over five values: i = 6 gives NSR 7, PIS 12345678901, 08:42.
        const int n = p.value(QStringLiteral("marcacoes")).toInt();
        QDateTime quando(QDate::currentDate().addDays(-1), QTime(8, 0));
        for (int i = 0; i < n; ++i)
            registros.append(SimuladorRWTech::registro(i + 1, 12345678900ULL + i % 5, quando.addSecs(60LL * 7 * i)));
    }
    sim.definirRegistros(registros);

    try {
        // iniciar returns the port actually bound, which is printed, and throws when it cannot
        // listen, which ends with status 1.
        const quint16 porta = sim.iniciar(static_cast<quint16>(p.value(QStringLiteral("porta")).toUInt()));
        std::printf("Relógio RWTech simulado em 127.0.0.1:%u com %lld marcações, chave %s. Ctrl+C encerra.\n",
                    porta, static_cast<long long>(registros.size()), qPrintable(p.value(QStringLiteral("chave"))));
        // Flushed so the line shows at once even when stdout is a pipe.
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::signal(SIGINT, [](int) { g_sair = 1; });
    std::signal(SIGTERM, [](int) { g_sair = 1; });
    // pause returns after each caught signal, and the flag decides whether to stop; parar then
    // joins the server thread.
    while (!g_sair)
        ::pause();
    sim.parar();
    return 0;
}
