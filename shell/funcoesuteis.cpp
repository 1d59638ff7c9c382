#include "shell/funcoesuteis.h"

#include "core/alerta.h"
#include "core/datafolder.h"
#include "core/errorlog.h"
#include "core/padroes.h"
#include "core/processos.h"
#include "core/httpcliente.h"
#include "shell/dmconexao.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

std::function<void()> g_abrirEmitente;

// Until the employer register is part of the program: says what is missing and lets the
// user go on.
void emitenteProvisorio()
{
    QDialog janela;
    janela.setObjectName(QStringLiteral("FEmitente"));
    janela.setWindowTitle(QStringLiteral("Emitente"));
    auto *layout = new QVBoxLayout(&janela);
    const TDMConexao *dm = TDMConexao::instancia();
    const QString razao = dm && !dm->TabEmitente.isEmpty()
                              ? dm->TabEmitente.value(QStringLiteral("razaosocial")).toString()
                              : QStringLiteral("Nenhum emitente cadastrado.");
    layout->addWidget(new QLabel(QStringLiteral("Cadastro do Emitente\n\n%1").arg(razao), &janela));
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), &janela);
    QObject::connect(fechar, &QPushButton::clicked, &janela, &QDialog::accept);
    layout->addWidget(fechar);
    janela.resize(420, 160);
    janela.exec();
}

QString digestoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

}

void DefinirAberturaEmitente(std::function<void()> abrir)
{
    g_abrirEmitente = std::move(abrir);
}

void AbrirEmitente()
{
    try {
        if (g_abrirEmitente)
            g_abrirEmitente();
        else
            emitenteProvisorio();
    } catch (...) {
        GravarLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("AbrirEmitente"),
                      QStringLiteral("Erro ao abrir o cadastro do emitente."), true);
    }
    LiberaMemoria();
}

void AbrirSuporte()
{
    const QString nome = Padrao(QStringLiteral("suporte/arquivo"), QStringLiteral("vxDesk.exe"));
    const QString url = Padrao(QStringLiteral("suporte/url"));
    const QString esperado = Padrao(QStringLiteral("suporte/sha256")).trimmed().toLower();
    // Only a plain file name: the tool lives in the data folder and nowhere else.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome == QLatin1String("..")) {
        MostrarAlerta(QStringLiteral("Ferramenta de suporte não configurada."), TAPressioneESC);
        return;
    }
    const QString caminho = CaminhoDados(nome);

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
        MostrarAlerta(QStringLiteral("Não foi possível obter a ferramenta de suporte (%1).").arg(nome), TAPressioneESC);
        return;
    }
    if (esperado.isEmpty() || digestoArquivo(caminho) != esperado) {
        MostrarAlerta(QStringLiteral("A ferramenta de suporte (%1) não confere com a versão esperada e não foi executada.")
                          .arg(nome),
                      TAPressioneESC);
        return;
    }
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (!QProcess::startDetached(caminho, {}, PastaDados()))
        MostrarAlerta(QStringLiteral("Não foi possível iniciar a ferramenta de suporte (%1).").arg(nome), TAPressioneESC);
}
