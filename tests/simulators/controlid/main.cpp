// A Control iD clock for trying the program by hand. Stops on Ctrl+C.
#include "simuladorcontrolid.h"
#include "../paradasimulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>


// An unreadable file yields empty text, so a wrong --afd path serves an empty AFD instead of
// stopping the program.
static QString lerTexto(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Configures the simulator fully from the options before Iniciar, then serves until Ctrl+C.
int main(int argc, char **argv)
{
    const TParadaSimulador parada;

    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulador de relógio de ponto Control iD em 127.0.0.1."));
    p.addHelpOption();
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP (padrão 8080)."), QStringLiteral("porta"), QStringLiteral("8080")});
    p.addOption({QStringLiteral("https"), QStringLiteral("Atende em HTTPS com um certificado autoassinado.")});
    p.addOption({QStringLiteral("idface"), QStringLiteral("Simula um iDFace (usuários como objetos genéricos) em vez de um relógio de ponto.")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Login aceito (padrão admin)."), QStringLiteral("usuario"), QStringLiteral("admin")});
    p.addOption({QStringLiteral("senha"), QStringLiteral("Senha aceita (padrão admin)."), QStringLiteral("senha"), QStringLiteral("admin")});
    p.addOption({QStringLiteral("afd"), QStringLiteral("Arquivo AFD servido por get_afd."), QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("afd671"), QStringLiteral("Arquivo AFD servido por get_afd com mode=671."), QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("objetos"),
                 QStringLiteral("Objetos genéricos iniciais, em JSON: {\"tabela\": [linhas]} (por exemplo access_logs e c_users)."),
                 QStringLiteral("arquivo")});
    p.process(app);

    SimuladorControlID::Opcoes op;
    // Plain HTTP unless --https is given; in that case the certificate is generated at start.
    op.https = p.isSet(QStringLiteral("https"));
    if (p.isSet(QStringLiteral("idface")))
        op.personalidade = SimuladorControlID::Personalidade::IdFace;
    SimuladorControlID sim(op);
    // Always set, with admin/admin when the options are absent.
    sim.DefinirLogin(p.value(QStringLiteral("usuario")), p.value(QStringLiteral("senha")));
    if (p.isSet(QStringLiteral("afd")))
        sim.DefinirAFD(lerTexto(p.value(QStringLiteral("afd"))));
    // Kept apart from --afd; without it, get_afd with mode=671 gets the --afd text.
    if (p.isSet(QStringLiteral("afd671")))
        sim.DefinirAFD671(lerTexto(p.value(QStringLiteral("afd671"))));
    if (p.isSet(QStringLiteral("objetos"))) {
        // Expects {"table": [rows]}; each row is added as given, with no schema check.
        const QJsonDocument doc = QJsonDocument::fromJson(lerTexto(p.value(QStringLiteral("objetos"))).toUtf8());
        if (!doc.isObject()) {
            QTextStream(stderr) << "Arquivo de objetos inválido: " << p.value(QStringLiteral("objetos")) << "\n";
            return 1;
        }
        const QJsonObject tabelas = doc.object();
        for (auto t = tabelas.begin(); t != tabelas.end(); ++t)
            for (const QJsonValue &linha : t.value().toArray())
                sim.AdicionarObjeto(t.key(), linha.toObject());
    }

    QTextStream out(stdout);
    // A port that is not a number becomes 0, which binds any free port; the printed address shows
    // which one.
    if (!sim.Iniciar(quint16(p.value(QStringLiteral("porta")).toUInt()))) {
        QTextStream(stderr) << "Não foi possível escutar na porta " << p.value(QStringLiteral("porta")) << "\n";
        return 1;
    }
    out << (p.isSet(QStringLiteral("idface")) ? "iDFace simulado em " : "Relógio Control iD simulado em ") << sim.Endereco() << " (usuário "
        << p.value(QStringLiteral("usuario")) << "). Ctrl+C encerra.\n";
    // Flushed at once so the line appears before the program blocks.
    out.flush();
    parada.Aguardar();
    // Stopping wakes any held replies before the server thread is joined.
    sim.Parar();
    return 0;
}
