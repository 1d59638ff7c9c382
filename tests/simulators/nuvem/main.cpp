// The cloud API for trying the program by hand: prints each request it answers. Ctrl+C stops it.
#include "simuladornuvem.h"
#include "../paradasimulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QJsonObject>
#include <QTextStream>


namespace {

// Lines of fields separated by ";"; blank lines and lines starting with "#" are passed over.
QList<QStringList> lerLinhas(const QString &caminho)
{
    // An empty path (option not given) or a file that fails to open yields no lines, so that
    // option is silently skipped; readLine keeps the newline, which trimmed drops along with outer
    // blanks, while the fields themselves are not trimmed.
    QList<QStringList> r;
    if (caminho.isEmpty())
        return r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            r << l.split(u';');
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    // The server runs on its own thread and no Qt event loop is started, so main only waits in
    // parada.Aguardar before stopping the simulator.
    const TParadaSimulador parada;

    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulador da API da Nuvem (rotas /api/rep) em 127.0.0.1."));
    p.addHelpOption();
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta TCP (padrão 8090)."), QStringLiteral("porta"), QStringLiteral("8090")});
    p.addOption({QStringLiteral("token"), QStringLiteral("Token aceito (48 caracteres)."), QStringLiteral("token"),
                 QStringLiteral("TOKENDETESTE0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")});
    p.addOption({QStringLiteral("endpoints"), QStringLiteral("Rotas liberadas ao token, separadas por vírgula (padrão: todas)."),
                 QStringLiteral("lista"),
                 QStringLiteral("marcacoes,afd,ajustes,funcionarios,marcacoes-coletor,ajustes-enviar")});
    p.addOption({QStringLiteral("sem-escrita"), QStringLiteral("A empresa não libera escrita (envio de AFD e de ajustes).")});
    p.addOption({QStringLiteral("marcacoes"), QStringLiteral("Batidas: nsr;aaaa-mm-ddThh:mm;cpf;pis;matricula;nome;equipamento por linha."),
                 QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("gerar"), QStringLiteral("Gera N batidas (NSR seguidos a partir de --primeiro-nsr) de --cpf e --nome, quatro por dia até hoje."),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("primeiro-nsr"), QStringLiteral("NSR da primeira batida gerada (padrão 1)."),
                 QStringLiteral("nsr"), QStringLiteral("1")});
    p.addOption({QStringLiteral("cpf"), QStringLiteral("CPF das batidas geradas."), QStringLiteral("cpf"), QStringLiteral("12345678909")});
    p.addOption({QStringLiteral("nome"), QStringLiteral("Nome das batidas geradas."), QStringLiteral("nome"), QStringLiteral("FUNCIONARIO TESTE")});
    p.addOption({QStringLiteral("funcionarios"), QStringLiteral("Funcionários da Nuvem: id;cpf;pis;matricula;nome por linha."),
                 QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("ajustes"), QStringLiteral("Ajustes da Nuvem: id;tipo;motivo;aaaa-mm-dd;hh:mm;funcionario_id;evento_nsr;serie por linha."),
                 QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("coletor"), QStringLiteral("Série de coletor aprovado (repetível; SERIE:NSR dá o último NSR)."),
                 QStringLiteral("serie")});
    p.addOption({QStringLiteral("coletor-pendente"), QStringLiteral("Série de coletor ainda não aprovado (repetível)."),
                 QStringLiteral("serie")});
    p.process(app);

    SimuladorNuvem sim;
    const QString token = p.value(QStringLiteral("token"));
    // Company 1 gets the given token; the endpoint list is split at commas without trimming, which
    // is harmless because temEndpoint trims each entry when checking, and writing stays allowed
    // unless --sem-escrita is set.
    sim.AdicionarToken(token, SimuladorNuvem::PingPadrao(1, p.value(QStringLiteral("endpoints")).split(u','),
                                                         !p.isSet(QStringLiteral("sem-escrita"))));
    // A short line leaves its missing fields as empty strings through QStringList::value, and an
    // unreadable nsr becomes 0.
    for (const QStringList &c : lerLinhas(p.value(QStringLiteral("marcacoes"))))
        sim.AdicionarMarcacao({{QStringLiteral("nsr"), c.value(0).toLongLong()},
                               {QStringLiteral("ocorrido_em_local"), c.value(1)},
                               {QStringLiteral("cpf"), c.value(2)},
                               {QStringLiteral("pis"), c.value(3)},
                               {QStringLiteral("matricula"), c.value(4)},
                               {QStringLiteral("nome"), c.value(5)},
                               {QStringLiteral("equipamento_nome"), c.value(6)}});
    // Without --gerar the empty value reads as 0 and no punches are generated; --primeiro-nsr
    // defaults to 1.
    const int gerar = p.value(QStringLiteral("gerar")).toInt();
    const int primeiro = p.value(QStringLiteral("primeiro-nsr")).toInt();
    const QStringList horas{QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"), QStringLiteral("17:00")};
    for (int i = 0; i < gerar; ++i) {
        // Each group of four punches counted back from the last lands one day earlier, and the
        // hour cycles with i%4: with gerar=8, i=0..3 give (7..4)/4=1, so yesterday at 08:00,
        // 12:00, 13:00, 17:00, and i=4..7 give today at the same hours.
        const QDate dia = QDate::currentDate().addDays(-((gerar - 1 - i) / 4));
        // Generated punches carry consecutive NSRs primeiro+i and have no pis or matricula
        // members.
        sim.AdicionarMarcacao({{QStringLiteral("nsr"), primeiro + i},
                               {QStringLiteral("ocorrido_em_local"), dia.toString(Qt::ISODate) + u'T' + horas[i % 4] + QStringLiteral(":00")},
                               {QStringLiteral("cpf"), p.value(QStringLiteral("cpf"))},
                               {QStringLiteral("nome"), p.value(QStringLiteral("nome"))},
                               {QStringLiteral("equipamento_nome"), QStringLiteral("APP PRONTIVEX")}});
    }
    for (const QStringList &c : lerLinhas(p.value(QStringLiteral("funcionarios"))))
        sim.AdicionarFuncionario({{QStringLiteral("id"), c.value(0).toLongLong()},
                                  {QStringLiteral("cpf"), c.value(1)},
                                  {QStringLiteral("pis"), c.value(2)},
                                  {QStringLiteral("matricula"), c.value(3)},
                                  {QStringLiteral("nome"), c.value(4)}});
    for (const QStringList &c : lerLinhas(p.value(QStringLiteral("ajustes"))))
        sim.AdicionarAjuste({{QStringLiteral("id"), c.value(0).toLongLong()},
                             {QStringLiteral("tipo"), c.value(1)},
                             {QStringLiteral("motivo"), c.value(2)},
                             {QStringLiteral("data"), c.value(3)},
                             {QStringLiteral("hora"), c.value(4)},
                             {QStringLiteral("funcionario_id"), c.value(5).toLongLong()},
                             {QStringLiteral("evento_nsr"), c.value(6).toLongLong()},
                             {QStringLiteral("evento_coletor_serie"), c.value(7)}});
    // "SERIE:NSR" splits at the first colon; without a colon the second section is empty and the
    // last NSR reads as 0; the collector is stored as approved.
    for (const QString &s : p.values(QStringLiteral("coletor")))
        sim.DefinirColetor(s.section(u':', 0, 0), s.section(u':', 1, 1).toLongLong(), true);
    // A pending series is taken whole, so a colon stays part of it and no NSR is read.
    for (const QString &s : p.values(QStringLiteral("coletor-pendente")))
        sim.DefinirColetor(s, 0, false);

    QTextStream out(stdout);
    // Runs on the server thread once an answer has been written in full; a trickled answer returns
    // before reaching the callback, so such requests print nothing; the query is rebuilt from the
    // decoded pairs, not as it was sent.
    sim.AoReceber([](const SimuladorNuvem::Requisicao &r, int status) {
        // The lambda captures nothing, so it opens its own stream on stdout and flushes it so each
        // line appears at once.
        QTextStream o(stdout);
        QStringList q;
        for (const auto &c : r.consulta)
            q << c.first + u'=' + c.second;
        o << r.metodo << ' ' << r.caminho << (q.isEmpty() ? QString() : u'?' + q.join(u'&')) << " -> " << status;
        if (!r.corpo.isEmpty())
            o << " (" << r.corpo.size() << " bytes)";
        o << "\n";
        o.flush();
    });
    // A --porta that is not a number reads as 0, so the system picks a free port, which Endereco
    // then reports.
    if (!sim.Iniciar(quint16(p.value(QStringLiteral("porta")).toUInt()))) {
        QTextStream(stderr) << "Não foi possível escutar na porta " << p.value(QStringLiteral("porta")) << "\n";
        return 1;
    }
    out << "Nuvem simulada em " << sim.Endereco() << " (token " << token << "). Ctrl+C encerra.\n";
    out.flush();
    // Parar wakes the server thread through its pipe and joins it before main returns.
    parada.Aguardar();
    sim.Parar();
    return 0;
}
