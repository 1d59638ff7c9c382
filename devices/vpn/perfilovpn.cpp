#include "devices/vpn/perfilovpn.h"

#include "core/base/datafolder.h"
#include "core/base/encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <functional>

namespace {

const QString kQuebra = QStringLiteral("\r\n");

QString inicioPEM(const QString &rotulo)
{
    return QStringLiteral("-----BEGIN %1-----").arg(rotulo);
}

QString fimPEM(const QString &rotulo)
{
    return QStringLiteral("-----END %1-----").arg(rotulo);
}

// Blanks and control characters at both ends.
QString aparar(const QString &texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto.at(i).unicode() <= 0x20)
        ++i;
    while (f > i && texto.at(f - 1).unicode() <= 0x20)
        --f;
    return texto.mid(i, f - i);
}

QString decodificar(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    return DeUtf8OuWindows1252(bytes);
}

// A host name or address as OpenVPN's "remote" takes it: nothing that could end the line,
// start another directive or need an encoding.
bool hostValido(const QString &host)
{
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'.' || u == u'-' || u == u'_' || u == u':';
        if (!ok)
            return false;
    }
    return true;
}

bool portaValida(const QString &porta)
{
    if (porta.isEmpty())
        return false;
    for (const QChar c : porta)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    const qlonglong v = porta.toLongLong(&ok);
    return ok && v > 0 && v <= 65535;
}

// Reads a required file and cuts it down to its block; a missing, blank or broken file
// stops the generation with its own message.
QString blocoObrigatorio(const QString &caminho, TCampoPerfilOVPN campo, const QString &mensagem,
                         const std::function<QString(const QString &)> &cortar)
{
    QString texto;
    QString bloco;
    if (LerArquivo(caminho, texto))
        bloco = cortar(texto);
    if (bloco.isEmpty())
        throw EPerfilOVPN(campo, mensagem);
    return bloco;
}

QString cortarCertificado(const QString &texto)
{
    const QString rotulo = QStringLiteral("CERTIFICATE");
    QString bloco;
    ExtrairBloco(texto, inicioPEM(rotulo), fimPEM(rotulo), bloco);
    return bloco;
}

QString cortarChave(const QString &texto)
{
    QString bloco;
    ExtrairBloco(texto, inicioPEM(QStringLiteral("PRIVATE KEY")), fimPEM(QStringLiteral("PRIVATE KEY")), bloco);
    const QString rsa = QStringLiteral("RSA PRIVATE KEY");
    if (bloco.contains(inicioPEM(rsa))) {
        QString chaveRsa;
        ExtrairBloco(bloco, inicioPEM(rsa), fimPEM(rsa), chaveRsa);
        bloco = chaveRsa;
    }
    return bloco;
}

}

QStringList ProtocolosOVPN()
{
    return {QStringLiteral("udp"), QStringLiteral("tcp")};
}

QStringList CifrasOVPN()
{
    return {QStringLiteral("AES-256-GCM"), QStringLiteral("AES-128-GCM"), QStringLiteral("AES-256-CBC"),
            QStringLiteral("AES-128-CBC"), QStringLiteral("BF-CBC")};
}

QString AvisoCifraOVPN(const QString &cifra)
{
    if (cifra != QLatin1String("BF-CBC"))
        return QString();
    return QStringLiteral("A criptografia BF-CBC é antiga e insegura, e as versões atuais do OpenVPN não a aceitam.\n"
                          "Use AES-256-GCM, a menos que o servidor OpenVPN da matriz só aceite BF-CBC.");
}

bool LerArquivo(const QString &caminho, QString &texto)
{
    texto.clear();
    if (caminho.trimmed().isEmpty() || !QFileInfo(caminho).isFile())
        return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    QString lido = decodificar(bytes);
    lido.replace(kQuebra, QStringLiteral("\n"));
    lido.replace(u'\r', u'\n');
    lido.replace(u'\n', kQuebra);
    texto = aparar(lido);
    return !texto.isEmpty();
}

void ExtrairBloco(const QString &texto, const QString &inicio, const QString &fim, QString &bloco)
{
    bloco = aparar(texto);
    const qsizetype i = bloco.indexOf(inicio);
    if (i < 0 || !bloco.contains(fim))
        return;
    // The end line is sought after the begin line, so a stray end line before it cannot
    // empty the block.
    const qsizetype f = bloco.indexOf(fim, i);
    if (f < 0) {
        bloco.clear();
        return;
    }
    bloco = bloco.mid(i, f + fim.size() - i);
}

QString MontarPerfilOVPN(const TEntradaPerfilOVPN &entrada, const QDateTime &momento)
{
    const QString host = entrada.Host.trimmed();
    const QString porta = entrada.Porta.trimmed();
    const QString protocolo = entrada.Protocolo.trimmed().toLower();
    const QString cifra = entrada.Cifra.trimmed();
    const QString destino = entrada.Destino.trimmed();

    if (host.isEmpty())
        throw EPerfilOVPN(TCampoPerfilOVPN::Host, QStringLiteral("Informe o Endereço IP Público ou DDNS da Matriz!"));
    if (!hostValido(host))
        throw EPerfilOVPN(TCampoPerfilOVPN::Host,
                          QStringLiteral("O Endereço IP Público ou DDNS da Matriz só pode ter letras sem acento, "
                                         "números, ponto, hífen, sublinhado e dois-pontos!"));
    if (!portaValida(porta))
        throw EPerfilOVPN(TCampoPerfilOVPN::Porta, QStringLiteral("Informe uma Porta OpenVPN válida (ex: 1194)!"));
    if (!ProtocolosOVPN().contains(protocolo))
        throw EPerfilOVPN(TCampoPerfilOVPN::Protocolo, QStringLiteral("Escolha o Protocolo: udp ou tcp!"));
    if (!CifrasOVPN().contains(cifra))
        throw EPerfilOVPN(TCampoPerfilOVPN::Cifra, QStringLiteral("Escolha uma Criptografia da lista!"));
    if (destino.isEmpty())
        throw EPerfilOVPN(TCampoPerfilOVPN::Destino,
                          QStringLiteral("Informe o caminho de destino para salvar o arquivo .ovpn!"));

    const QString ca = blocoObrigatorio(
        entrada.ArquivoCA.trimmed(), TCampoPerfilOVPN::CA,
        QStringLiteral("Arquivo do Certificado CA (ca.crt) não encontrado ou inválido!\n"
                       "Selecione o arquivo ca.crt da Autoridade Certificadora."),
        cortarCertificado);
    const QString cert = blocoObrigatorio(
        entrada.ArquivoCert.trimmed(), TCampoPerfilOVPN::Certificado,
        QStringLiteral("Arquivo do Certificado do Cliente (*.crt) não encontrado ou inválido!\n"
                       "Selecione o arquivo de certificado do iDFace gerado pelo Easy-RSA."),
        cortarCertificado);
    const QString chave = blocoObrigatorio(
        entrada.ArquivoKey.trimmed(), TCampoPerfilOVPN::Chave,
        QStringLiteral("Arquivo da Chave Privada do Cliente (*.key) não encontrado ou inválido!\n"
                       "Selecione o arquivo de chave privada do iDFace gerado pelo Easy-RSA."),
        cortarChave);
    QString tls;
    if (LerArquivo(entrada.ArquivoTLS.trimmed(), tls)) {
        const QString rotulo = QStringLiteral("OpenVPN Static key V1");
        QString bloco;
        ExtrairBloco(tls, inicioPEM(rotulo), fimPEM(rotulo), bloco);
        tls = bloco;
    }

    const QString linha = QStringLiteral("# ") + QString(78, u'=');
    QStringList l;
    l << linha << QStringLiteral("# Perfil de Conexao OpenVPN para REP Control iD iDFace Ponto FP")
      << QStringLiteral("# Gerado pelo Prontivex REP em ") + momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
      << QStringLiteral("# Servidor Matriz: %1:%2 (%3)").arg(host, porta, protocolo.toUpper()) << linha
      << QStringLiteral("client") << QStringLiteral("dev tun") << QStringLiteral("proto ") + protocolo
      << QStringLiteral("remote %1 %2").arg(host, porta) << QStringLiteral("resolv-retry infinite")
      << QStringLiteral("nobind") << QStringLiteral("persist-key") << QStringLiteral("persist-tun")
      << QStringLiteral("remote-cert-tls server") << QStringLiteral("cipher ") + cifra << QStringLiteral("verb 3")
      << QString() << QStringLiteral("<ca>") << ca << QStringLiteral("</ca>") << QString() << QStringLiteral("<cert>")
      << cert << QStringLiteral("</cert>") << QString() << QStringLiteral("<key>") << chave << QStringLiteral("</key>");
    if (!tls.isEmpty())
        l << QString() << QStringLiteral("<tls-auth>") << tls << QStringLiteral("</tls-auth>")
          << QStringLiteral("key-direction 1");
    return l.join(kQuebra) + kQuebra;
}

void GravarPerfilOVPN(const QString &destino, const QString &texto)
{
    const QString naoGravou = QStringLiteral("Não foi possível gravar o arquivo .ovpn no caminho especificado.");
    auto falhar = [&](const QString &motivo) {
        throw EPerfilOVPN(TCampoPerfilOVPN::Destino, motivo.isEmpty() ? naoGravou : naoGravou + u'\n' + motivo);
    };
    const QString caminho = destino.trimmed();
    if (caminho.isEmpty())
        falhar(QString());
    const QString pasta = QFileInfo(caminho).path();
    if (!pasta.isEmpty() && !QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
        falhar(QStringLiteral("A pasta %1 não pôde ser criada.").arg(pasta));

    // A profile is ASCII; anything else becomes '?'.
    QByteArray ascii = texto.toLatin1();
    for (char &c : ascii)
        if (static_cast<unsigned char>(c) > 0x7F)
            c = '?';

    QSaveFile f(caminho);
    // Owner-only before the private key is written, so it is never readable by others.
    if (!AbrirGravacaoPrivada(f))
        falhar(f.errorString());
    if (f.write(ascii) != ascii.size() || !f.commit()) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        falhar(motivo);
    }
    if (!QFileInfo(caminho).isFile())
        falhar(QString());
}

QStringList PastasOpenVPN()
{
    return {QStringLiteral("/etc/openvpn/server"), QStringLiteral("/etc/openvpn/easy-rsa/pki"),
            QStringLiteral("/etc/openvpn"), QDir::homePath() + QStringLiteral("/easy-rsa/pki")};
}

void DetectarCertificadosOVPN(TEntradaPerfilOVPN &entrada, const QStringList &pastas)
{
    auto preencher = [](QString &campo, const QString &pasta, const QStringList &nomes) {
        if (!campo.trimmed().isEmpty())
            return;
        for (const QString &nome : nomes) {
            const QString caminho = pasta + nome;
            // The server's copies under /etc/openvpn are often root's alone: a file the user
            // cannot read would be taken and then left out of the profile.
            const QFileInfo info(caminho);
            if (info.isFile() && info.isReadable()) {
                campo = caminho;
                return;
            }
        }
    };
    for (QString pasta : pastas) {
        if (!QFileInfo(pasta).isDir())
            continue;
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        preencher(entrada.ArquivoCA, pasta, {QStringLiteral("ca.crt")});
        preencher(entrada.ArquivoTLS, pasta, {QStringLiteral("ta.key")});
        preencher(entrada.ArquivoCert, pasta,
                  {QStringLiteral("idface01.crt"), QStringLiteral("client.crt"), QStringLiteral("issued/idface01.crt"),
                   QStringLiteral("issued/client.crt")});
        preencher(entrada.ArquivoKey, pasta,
                  {QStringLiteral("idface01.key"), QStringLiteral("client.key"), QStringLiteral("private/idface01.key"),
                   QStringLiteral("private/client.key")});
    }
}

QString DestinoPadraoOVPN()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    return QDir(pasta).filePath(QStringLiteral("client_idface.ovpn"));
}
