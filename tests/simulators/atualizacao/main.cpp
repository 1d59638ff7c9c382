// The maker's update server for trying the program by hand. Stops on Ctrl+C.
#include "simuladoratualizacao.h"
#include "../paradasimulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>


// Runs the update server until stopped. It parses the options, starts the simulator on the chosen
// port, publishes ProntivexREP and, when a zip is given, the updater, then blocks.
int main(int argc, char **argv)
{
    const TParadaSimulador parada;

    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Servidor de atualização de teste em 127.0.0.1 (HTTPS)."));
    p.addHelpOption();
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP (padrão 8084)."), QStringLiteral("porta"), QStringLiteral("8084")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário aceito (padrão tavinor)."), QStringLiteral("usuario"), QStringLiteral("tavinor")});
    p.addOption({QStringLiteral("senha"), QStringLiteral("Senha aceita."), QStringLiteral("senha"), QStringLiteral("segredo")});
    p.addOption({QStringLiteral("versao"), QStringLiteral("Versão publicada do ProntivexREP (padrão 70)."), QStringLiteral("versao"), QStringLiteral("70")});
    p.addOption({QStringLiteral("atualizador"), QStringLiteral("Arquivo zip do atualizador publicado."), QStringLiteral("zip")});
    p.addOption({QStringLiteral("versao-atualizador"), QStringLiteral("Versão publicada do atualizador (padrão 14)."), QStringLiteral("versao"), QStringLiteral("14")});
    p.addOption({QStringLiteral("certificado"), QStringLiteral("Grava o certificado servido (PEM) neste arquivo."), QStringLiteral("arquivo")});
    // Handles --help and bad options itself, exiting before any server starts.
    p.process(app);

    // Only user and password are set, so the server keeps the HTTPS default of Opcoes.
    SimuladorAtualizacao::Opcoes op;
    op.usuario = p.value(QStringLiteral("usuario"));
    op.senha = p.value(QStringLiteral("senha"));
    SimuladorAtualizacao sim(op);
    // A port text that is not a number becomes 0, which binds any free port.
    if (!sim.Iniciar(quint16(p.value(QStringLiteral("porta")).toUInt()))) {
        QTextStream(stderr) << "Não foi possível escutar na porta " << p.value(QStringLiteral("porta")) << "\n";
        return 1;
    }
    // Answered by getversao?projeto=ProntivexREP, with codprogramas 1 and the version taken from
    // --versao.
    sim.Publicar(QStringLiteral("ProntivexREP"),
                 {{QStringLiteral("codprogramas"), 1}, {QStringLiteral("nomeprograma"), QStringLiteral("ProntivexREP")},
                  {QStringLiteral("versao"), p.value(QStringLiteral("versao")).toInt()},
                  {QStringLiteral("projeto"), QStringLiteral("ProntivexREP")}});
    // The updater is published only after Iniciar, because its url is built from Endereco, whose
    // port stays 0 until the server is bound.
    if (p.isSet(QStringLiteral("atualizador"))) {
        QFile f(p.value(QStringLiteral("atualizador")));
        if (!f.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "Não foi possível ler " << f.fileName() << "\n";
            return 1;
        }
        const QByteArray zip = f.readAll();
        const QString nome = QFileInfo(f.fileName()).fileName();
        sim.DefinirArquivo(nome, zip);
        sim.Publicar(QStringLiteral("ProntivexAtualizacao"),
                     {{QStringLiteral("codprogramas"), 2}, {QStringLiteral("nomeprograma"), QStringLiteral("ProntivexAtualizacao")},
                      {QStringLiteral("versao"), p.value(QStringLiteral("versao-atualizador")).toInt()},
                      {QStringLiteral("url"), sim.Endereco() + QStringLiteral("arquivos/") + nome},
                      {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())}});
    }
    if (p.isSet(QStringLiteral("certificado"))) {
        QFile c(p.value(QStringLiteral("certificado")));
        // A certificate file that cannot be opened is skipped without a message.
        if (c.open(QIODevice::WriteOnly))
            c.write(sim.CertificadoPem());
    }
    QTextStream(stdout) << "Servidor de atualização em " << sim.Endereco() << "\n";
    // Blocks until Ctrl+C; Parar then stops the server and joins its thread.
    parada.Aguardar();
    sim.Parar();
    return 0;
}
