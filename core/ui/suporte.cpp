/*
 * Fetches and starts the support tool named in the defaults. The name, download address and
 * expected SHA-256 come from Padrao. A missing file is downloaded and written only when its hash
 * matches. The file on disk is hashed again before it is made executable and started detached in
 * the data folder. Each failure ends with a message to the user, and download failures also go to
 * the error log.
 */
#include "core/ui/suporte.h"

#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/base/processos.h"
#include "core/rede/httpcliente.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

// Hex digest of the file's content, read as a stream; empty when the file cannot be opened, which
// never equals a non-empty expected value.
QString digestoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

void AbrirSuporte()
{
    const QString nome = Padrao(QStringLiteral("suporte/arquivo"), QStringLiteral("vxDesk.exe"));
    const QString url = Padrao(QStringLiteral("suporte/url"));
    // Lower-cased so it compares with toHex, which writes lowercase.
    const QString esperado = Padrao(QStringLiteral("suporte/sha256")).trimmed().toLower();
    // Only a plain file name: the tool lives in the data folder and nowhere else.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome == QLatin1String("..")) {
        MostrarAlerta(QStringLiteral("Ferramenta de suporte não configurada."), TAPressioneESC);
        return;
    }
    const QString caminho = CaminhoDados(nome);
    // What the user reads: the tool's name, never a Windows file name such as "vxDesk.exe".
    const QString nomeExibido = Padrao(QStringLiteral("suporte/nome"), QFileInfo(nome).completeBaseName()).trimmed();
    const QString entreParenteses = nomeExibido.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nomeExibido);

    EncerrarProcesso(nome);

    if (!QFile::exists(caminho) && !url.isEmpty()) {
        THttpCliente http;
        http.Opcoes().SeguirRedirecionamentos = true;
        http.Opcoes().AgenteUsuario = "Mozilla/5.0 (compatible; Test)";
        http.Opcoes().TempoConexaoMs = 20000;
        const TRespostaHttp resposta = http.Get(url);
        const QByteArray dados = resposta.Corpo;
        const QString erro = resposta.Descricao();
        if (resposta.Sucesso()) {
            const QString obtido = QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
            // A file that is not the expected one is not even kept.
            if (!esperado.isEmpty() && obtido == esperado) {
                // QSaveFile writes to a temporary file and replaces the target only on commit, so
                // a failed write leaves no partial tool.
                QSaveFile f(caminho);
                if (f.open(QIODevice::WriteOnly)) {
                    f.write(dados);
                    f.commit();
                }
            } else {
                GravarLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("AbrirSuporte"),
                              QStringLiteral("Ferramenta de suporte baixada com SHA-256 inesperado: %1").arg(obtido));
            }
        } else {
            GravarLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("AbrirSuporte"),
                          QStringLiteral("Falha ao baixar a ferramenta de suporte: %1").arg(erro));
        }
    }

    if (!QFile::exists(caminho)) {
        MostrarAlerta(QStringLiteral("Não foi possível obter a ferramenta de suporte%1.").arg(entreParenteses), TAPressioneESC);
        return;
    }
    // Checked on disk whether or not the file was just downloaded, so a file already present is
    // held to the same hash.
    if (esperado.isEmpty() || digestoArquivo(caminho) != esperado) {
        MostrarAlerta(QStringLiteral("A ferramenta de suporte%1 não confere com a versão esperada e não foi executada.")
                          .arg(entreParenteses),
                      TAPressioneESC);
        return;
    }
    // Adds execute permission for owner and user.
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // Started detached with the data folder as working directory, so it outlives the program.
    if (!QProcess::startDetached(caminho, {}, PastaDados()))
        MostrarAlerta(QStringLiteral("Não foi possível iniciar a ferramenta de suporte%1.").arg(entreParenteses), TAPressioneESC);
}
