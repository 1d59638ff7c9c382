// The iDFace OpenVPN profile: the text against a golden file built from fixture PEM files,
// the refused inputs, the blocks cut out of certificate and key files, and the written file.
#include "devices/vpn/perfilovpn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString &nome)
{
    return QStringLiteral(PRX_FIXTURES_DIR "/devices/ovpn/") + nome;
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não abriu>");
}

void gravar(const QString &caminho, const QByteArray &dados)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

TEntradaPerfilOVPN entradaPadrao()
{
    TEntradaPerfilOVPN e;
    e.Host = QStringLiteral("  matriz.exemplo.com.br ");
    e.Porta = QStringLiteral("1194");
    e.Protocolo = QStringLiteral("udp");
    e.Cifra = QStringLiteral("AES-256-GCM");
    e.ArquivoCA = fixture(QStringLiteral("ca.crt"));
    e.ArquivoCert = fixture(QStringLiteral("idface01.crt"));
    e.ArquivoKey = fixture(QStringLiteral("idface01.key"));
    e.ArquivoTLS = fixture(QStringLiteral("ta.key"));
    e.Destino = QStringLiteral("/tmp/client_idface.ovpn");
    return e;
}

const QDateTime kMomento(QDate(2025, 3, 14), QTime(8, 5, 9));

// The block between <tag> and </tag> of a profile.
QString secao(const QString &perfil, const QString &tag)
{
    const QString ini = u'<' + tag + QStringLiteral(">\r\n");
    const qsizetype i = perfil.indexOf(ini);
    const qsizetype f = perfil.indexOf(QStringLiteral("\r\n</") + tag + u'>');
    return i < 0 || f < 0 ? QStringLiteral("<sem seção>") : perfil.mid(i + ini.size(), f - i - ini.size());
}

QFileDevice::Permissions soDono()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

}

class TstPerfilOVPN : public QObject {
    Q_OBJECT
private slots:
    void perfilDourado();
    void semTLS();
    void entradasRecusadas_data();
    void entradasRecusadas();
    void portaComoDigitada();
    void blocosDasChaves_data();
    void blocosDasChaves();
    void extrairBloco_data();
    void extrairBloco();
    void lerArquivo();
    void gravarSoParaODono();
    void gravarFalha();
    void detectar();
    void detectarSoLegiveis();
    void cifras();
};

void TstPerfilOVPN::perfilDourado()
{
    const QString perfil = MontarPerfilOVPN(entradaPadrao(), kMomento);
    const QByteArray esperado = conteudo(fixture(QStringLiteral("esperado.ovpn")));
    QCOMPARE(perfil.toLatin1(), esperado);
}

void TstPerfilOVPN::semTLS()
{
    for (const QString &tls : {QStringLiteral("/nao/existe/ta.key"), QString()}) {
        TEntradaPerfilOVPN e = entradaPadrao();
        e.ArquivoTLS = tls;
        const QString perfil = MontarPerfilOVPN(e, kMomento);
        QVERIFY(!perfil.contains(QLatin1String("tls-auth")));
        QVERIFY(!perfil.contains(QLatin1String("key-direction")));
        QVERIFY(perfil.endsWith(QLatin1String("-----END PRIVATE KEY-----\r\n</key>\r\n")));
    }
}

void TstPerfilOVPN::entradasRecusadas_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("mendar");
    QTest::addColumn<QString>("mensagem");
    const int host = int(TCampoPerfilOVPN::Host), porta = int(TCampoPerfilOVPN::Porta);
    const QString msgHost = QStringLiteral("Informe o Endereço IP Público ou DDNS da Matriz!");
    const QString msgHostInvalido = QStringLiteral("O Endereço IP Público ou DDNS da Matriz só pode ter letras sem "
                                                   "acento, números, ponto, hífen, sublinhado e dois-pontos!");
    const QString msgPorta = QStringLiteral("Informe uma Porta OpenVPN válida (ex: 1194)!");
    const QString msgCA = QStringLiteral("Arquivo do Certificado CA (ca.crt) não encontrado ou inválido!\n"
                                         "Selecione o arquivo ca.crt da Autoridade Certificadora.");
    const QString msgCert = QStringLiteral("Arquivo do Certificado do Cliente (*.crt) não encontrado ou inválido!\n"
                                           "Selecione o arquivo de certificado do iDFace gerado pelo Easy-RSA.");
    const QString msgKey = QStringLiteral("Arquivo da Chave Privada do Cliente (*.key) não encontrado ou inválido!\n"
                                          "Selecione o arquivo de chave privada do iDFace gerado pelo Easy-RSA.");
    QTest::newRow("host vazio") << "Host" << "   " << host << msgHost;
    QTest::newRow("host acentuado") << "Host" << "matriz.padaria-são-joão.com.br" << host << msgHostInvalido;
    QTest::newRow("host com espaço") << "Host" << "matriz exemplo" << host << msgHostInvalido;
    QTest::newRow("host com outra diretiva") << "Host" << "x\nscript-security 2" << host << msgHostInvalido;
    QTest::newRow("porta vazia") << "Porta" << "" << porta << msgPorta;
    QTest::newRow("porta zero") << "Porta" << "0" << porta << msgPorta;
    QTest::newRow("porta negativa") << "Porta" << "-1194" << porta << msgPorta;
    QTest::newRow("porta em texto") << "Porta" << "abc" << porta << msgPorta;
    QTest::newRow("porta acima de 65535") << "Porta" << "70000" << porta << msgPorta;
    QTest::newRow("protocolo") << "Protocolo" << "icmp" << int(TCampoPerfilOVPN::Protocolo)
                               << "Escolha o Protocolo: udp ou tcp!";
    QTest::newRow("cifra") << "Cifra" << "DES" << int(TCampoPerfilOVPN::Cifra) << "Escolha uma Criptografia da lista!";
    QTest::newRow("destino vazio") << "Destino" << " " << int(TCampoPerfilOVPN::Destino)
                                   << "Informe o caminho de destino para salvar o arquivo .ovpn!";
    QTest::newRow("CA ausente") << "CA" << "/nao/existe/ca.crt" << int(TCampoPerfilOVPN::CA) << msgCA;
    QTest::newRow("CA em branco") << "CA" << "branco" << int(TCampoPerfilOVPN::CA) << msgCA;
    QTest::newRow("CA sem fim depois do início") << "CA" << "quebrado" << int(TCampoPerfilOVPN::CA) << msgCA;
    QTest::newRow("certificado ausente") << "Cert" << "" << int(TCampoPerfilOVPN::Certificado) << msgCert;
    QTest::newRow("chave é uma pasta") << "Key" << PRX_FIXTURES_DIR << int(TCampoPerfilOVPN::Chave) << msgKey;
}

void TstPerfilOVPN::entradasRecusadas()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(int, mendar);
    QFETCH(QString, mensagem);

    QTemporaryDir dir;
    const QString branco = dir.filePath(QStringLiteral("branco.crt"));
    gravar(branco, " \r\n\t\n");
    const QString quebrado = dir.filePath(QStringLiteral("quebrado.crt"));
    gravar(quebrado, "-----END CERTIFICATE-----\n-----BEGIN CERTIFICATE-----\nMIIB\n");
    if (valor == QLatin1String("branco"))
        valor = branco;
    else if (valor == QLatin1String("quebrado"))
        valor = quebrado;

    TEntradaPerfilOVPN e = entradaPadrao();
    QString *alvo = campo == QLatin1String("Host")          ? &e.Host
                    : campo == QLatin1String("Porta")       ? &e.Porta
                    : campo == QLatin1String("Protocolo")   ? &e.Protocolo
                    : campo == QLatin1String("Cifra")       ? &e.Cifra
                    : campo == QLatin1String("Destino")     ? &e.Destino
                    : campo == QLatin1String("CA")          ? &e.ArquivoCA
                    : campo == QLatin1String("Cert")        ? &e.ArquivoCert
                                                            : &e.ArquivoKey;
    *alvo = valor;
    try {
        MontarPerfilOVPN(e, kMomento);
        QFAIL("sem exceção");
    } catch (const EPerfilOVPN &erro) {
        QCOMPARE(int(erro.Campo), mendar);
        QCOMPARE(erro.Mensagem(), mensagem);
    }
}

void TstPerfilOVPN::portaComoDigitada()
{
    TEntradaPerfilOVPN e = entradaPadrao();
    e.Porta = QStringLiteral(" 01194 ");
    e.Protocolo = QStringLiteral("tcp");
    e.Cifra = QStringLiteral("BF-CBC");
    const QString perfil = MontarPerfilOVPN(e, kMomento);
    QVERIFY(perfil.contains(QLatin1String("\r\n# Servidor Matriz: matriz.exemplo.com.br:01194 (TCP)\r\n")));
    QVERIFY(perfil.contains(QLatin1String("\r\nproto tcp\r\nremote matriz.exemplo.com.br 01194\r\n")));
    QVERIFY(perfil.contains(QLatin1String("\r\ncipher BF-CBC\r\n")));
}

void TstPerfilOVPN::blocosDasChaves_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("linhas");
    // Line counts: the PEM blocks of the fixtures.
    QTest::newRow("chave RSA com atributos antes") << "rsa.key" << "key" << "-----BEGIN RSA PRIVATE KEY-----"
                                                   << "-----END RSA PRIVATE KEY-----" << 15;
    QTest::newRow("chave EC inteira") << "ec.key" << "key" << "-----BEGIN EC PRIVATE KEY-----"
                                      << "-----END EC PRIVATE KEY-----" << 5;
    QTest::newRow("só o primeiro certificado da CA") << "ca_duplo.crt" << "ca" << "-----BEGIN CERTIFICATE-----"
                                                     << "-----END CERTIFICATE-----" << 0;
}

void TstPerfilOVPN::blocosDasChaves()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, secao);
    QFETCH(QString, primeira);
    QFETCH(QString, ultima);
    QFETCH(int, linhas);
    TEntradaPerfilOVPN e = entradaPadrao();
    (secao == QLatin1String("key") ? e.ArquivoKey : e.ArquivoCA) = fixture(arquivo);
    const QString bloco = ::secao(MontarPerfilOVPN(e, kMomento), secao);
    const QStringList l = bloco.split(QStringLiteral("\r\n"));
    QCOMPARE(l.first(), primeira);
    QCOMPARE(l.last(), ultima);
    if (linhas)
        QCOMPARE(l.size(), linhas);
    else // the whole of ca.crt, which is the first certificate of ca_duplo.crt
        QCOMPARE(bloco.toLatin1() + "\r\n",
                 conteudo(fixture(QStringLiteral("ca.crt"))).replace("\n", "\r\n"));
}

void TstPerfilOVPN::extrairBloco_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("bloco");
    QTest::newRow("texto em volta") << "lixo\r\n[I]\r\nabc\r\n[F]\r\nmais" << "[I]\r\nabc\r\n[F]";
    QTest::newRow("sem marcas") << "\t abc \r\n" << "abc";
    QTest::newRow("só o início") << " [I]\r\nabc" << "[I]\r\nabc";
    QTest::newRow("fim só antes do início") << "[F]\r\n[I]\r\nabc" << "";
    QTest::newRow("fim solto antes de um bloco") << "[F]\r\n[I]\r\nabc\r\n[F]" << "[I]\r\nabc\r\n[F]";
    QTest::newRow("o primeiro de dois") << "[I]a[F][I]b[F]" << "[I]a[F]";
}

void TstPerfilOVPN::extrairBloco()
{
    QFETCH(QString, texto);
    QFETCH(QString, bloco);
    QString b = QStringLiteral("velho");
    ExtrairBloco(texto, QStringLiteral("[I]"), QStringLiteral("[F]"), b);
    QCOMPARE(b, bloco);
}

void TstPerfilOVPN::lerArquivo()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.crt"));
    gravar(a, "\xEF\xBB\xBF\n  linha 1\nlinha 2\r\rlinha 3\r\n\n\t");
    QString t;
    QVERIFY(LerArquivo(a, t));
    QCOMPARE(t, QStringLiteral("linha 1\r\nlinha 2\r\n\r\nlinha 3"));

    const QString utf16 = dir.filePath(QStringLiteral("b.crt"));
    gravar(utf16, QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(u"ab\ncd"), 10));
    QVERIFY(LerArquivo(utf16, t));
    QCOMPARE(t, QStringLiteral("ab\r\ncd"));

    QVERIFY(!LerArquivo(dir.filePath(QStringLiteral("nada.crt")), t));
    QCOMPARE(t, QString());
}

void TstPerfilOVPN::gravarSoParaODono()
{
    QTemporaryDir dir;
    const QString texto = MontarPerfilOVPN(entradaPadrao(), kMomento);

    // A folder that does not exist yet is created.
    const QString novo = dir.filePath(QStringLiteral("a/b/client_idface.ovpn"));
    GravarPerfilOVPN(novo, texto);
    QCOMPARE(conteudo(novo), conteudo(fixture(QStringLiteral("esperado.ovpn"))));
    QCOMPARE(QFile::permissions(novo), soDono());

    // An existing file open to others is replaced and narrowed.
    const QString existente = dir.filePath(QStringLiteral("existente.ovpn"));
    gravar(existente, "antigo e mais comprido que nada");
    QFile::setPermissions(existente, soDono() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    GravarPerfilOVPN(existente, QStringLiteral("client\r\nremote ç\r\n"));
    QCOMPARE(conteudo(existente), QByteArray("client\r\nremote ?\r\n"));
    QCOMPARE(QFile::permissions(existente), soDono());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"existente.ovpn"}));
}

void TstPerfilOVPN::gravarFalha()
{
    QTemporaryDir dir;
    try {
        GravarPerfilOVPN(dir.path(), QStringLiteral("client\r\n"));
        QFAIL("sem exceção");
    } catch (const EPerfilOVPN &e) {
        QCOMPARE(e.Campo, TCampoPerfilOVPN::Destino);
        QVERIFY(e.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo .ovpn no caminho especificado.")));
    }
}

void TstPerfilOVPN::detectar()
{
    QTemporaryDir dir;
    const QString p1 = dir.filePath(QStringLiteral("servidor")), p2 = dir.filePath(QStringLiteral("pki"));
    gravar(p1 + QStringLiteral("/ca.crt"), "ca");
    gravar(p2 + QStringLiteral("/ca.crt"), "ca");
    gravar(p2 + QStringLiteral("/ta.key"), "ta");
    gravar(p2 + QStringLiteral("/client.crt"), "c");
    gravar(p2 + QStringLiteral("/issued/idface01.crt"), "c");
    gravar(p2 + QStringLiteral("/private/client.key"), "k");
    gravar(p2 + QStringLiteral("/private/idface01.key"), "k");

    TEntradaPerfilOVPN e;
    e.ArquivoKey = QStringLiteral("/escolhida/pelo/usuario.key");
    DetectarCertificadosOVPN(e, {dir.filePath(QStringLiteral("nao-existe")), p1, p2});
    QCOMPARE(e.ArquivoCA, p1 + QStringLiteral("/ca.crt"));
    QCOMPARE(e.ArquivoTLS, p2 + QStringLiteral("/ta.key"));
    QCOMPARE(e.ArquivoCert, p2 + QStringLiteral("/client.crt"));
    QCOMPARE(e.ArquivoKey, QStringLiteral("/escolhida/pelo/usuario.key"));

    e.ArquivoKey.clear();
    DetectarCertificadosOVPN(e, {p2});
    QCOMPARE(e.ArquivoKey, p2 + QStringLiteral("/private/idface01.key"));
    QVERIFY(DestinoPadraoOVPN().endsWith(QLatin1String("/client_idface.ovpn")));
}

// A copy only root can read (the server's folder) is passed over for the user's own.
void TstPerfilOVPN::detectarSoLegiveis()
{
    QTemporaryDir dir;
    const QString servidor = dir.filePath(QStringLiteral("server")), pki = dir.filePath(QStringLiteral("pki"));
    gravar(servidor + QStringLiteral("/ta.key"), "ta");
    gravar(servidor + QStringLiteral("/ca.crt"), "ca");
    gravar(pki + QStringLiteral("/ta.key"), "ta");
    QVERIFY(QFile::setPermissions(servidor + QStringLiteral("/ta.key"), QFileDevice::WriteOwner));
    if (QFileInfo(servidor + QStringLiteral("/ta.key")).isReadable())
        QSKIP("every file is readable here (run as root)");
    TEntradaPerfilOVPN e;
    DetectarCertificadosOVPN(e, {servidor, pki});
    QCOMPARE(e.ArquivoTLS, pki + QStringLiteral("/ta.key"));
    QCOMPARE(e.ArquivoCA, servidor + QStringLiteral("/ca.crt"));
}

void TstPerfilOVPN::cifras()
{
    QCOMPARE(CifrasOVPN().first(), QStringLiteral("AES-256-GCM"));
    QVERIFY(CifrasOVPN().contains(QStringLiteral("BF-CBC")));
    for (const QString &c : CifrasOVPN())
        QCOMPARE(AvisoCifraOVPN(c).isEmpty(), c != QLatin1String("BF-CBC"));
}

QTEST_GUILESS_MAIN(TstPerfilOVPN)
#include "tst_perfilovpn.moc"
