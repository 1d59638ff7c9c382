// An SMTP server for trying the program by hand: prints each message it receives.
// Stops on Ctrl+C.
#include "simuladorsmtp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Servidor SMTP de teste em 127.0.0.1."));
    p.addHelpOption();
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP (padrão 2525)."), QStringLiteral("porta"), QStringLiteral("2525")});
    p.addOption({QStringLiteral("modo"), QStringLiteral("texto, starttls (padrão) ou tls."), QStringLiteral("modo"), QStringLiteral("starttls")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Login aceito (vazio: sem autenticação)."), QStringLiteral("usuario")});
    p.addOption({QStringLiteral("senha"), QStringLiteral("Senha aceita."), QStringLiteral("senha")});
    p.addOption({QStringLiteral("certificado"), QStringLiteral("Grava o certificado servido (PEM) neste arquivo."), QStringLiteral("arquivo")});
    p.process(app);

    SimuladorSmtp::Opcoes op;
    const QString modo = p.value(QStringLiteral("modo"));
    // Comparison is case-sensitive, and any other value, "TLS" included, selects StartTLS.
    op.modo = modo == QLatin1String("texto") ? SimuladorSmtp::Modo::Texto
              : modo == QLatin1String("tls") ? SimuladorSmtp::Modo::TLSImplicito
                                             : SimuladorSmtp::Modo::StartTLS;
    op.usuario = p.value(QStringLiteral("usuario"));
    op.senha = p.value(QStringLiteral("senha"));
    SimuladorSmtp sim(op);
    QTextStream out(stdout);
    // A non-numeric --porta gives toUInt() == 0, which makes the server pick a free port. The port
    // actually bound is printed below.
    if (!sim.Iniciar(quint16(p.value(QStringLiteral("porta")).toUInt()))) {
        QTextStream(stderr) << "Não foi possível escutar na porta " << p.value(QStringLiteral("porta")) << "\n";
        return 1;
    }
    // The certificate exists only after Iniciar succeeded. If the file cannot be opened, it is
    // silently not written.
    if (p.isSet(QStringLiteral("certificado"))) {
        QFile f(p.value(QStringLiteral("certificado")));
        if (f.open(QIODevice::WriteOnly))
            f.write(sim.CertificadoPem());
    }
    out << "SMTP em 127.0.0.1:" << sim.Porta() << " (" << modo << ")\n";
    out.flush();
    // Counts messages already printed. Mensagens() returns the whole list each time, so only the
    // new tail is shown: with 3 printed and 5 stored, indices 3 and 4 are printed.
    int vistas = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        const auto msgs = sim.Mensagens();
        for (; vistas < msgs.size(); ++vistas) {
            const MensagemMime m = LerMensagemMime(msgs.at(vistas).dados);
            out << "---- de " << msgs.at(vistas).remetente << " para " << msgs.at(vistas).destinatarios.join(QStringLiteral(", "))
                << "\nAssunto: " << m.cabecalhos.value(QStringLiteral("subject")) << "\n" << m.texto << "\n";
            for (const auto &a : m.anexos)
                out << "Anexo: " << a.nome << " (" << a.dados.size() << " bytes)\n";
            out.flush();
        }
    });
    // Polls every 500 ms from the main event loop while the server runs in its own thread.
    t.start(500);
    return app.exec();
}
