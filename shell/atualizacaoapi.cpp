/*
 * Checks the update server for a newer version of the running program and, when there is one,
 * makes the maker's updater present and current in the program's folder, then starts it.
 * TDMAtualizacaoAPI runs each check on its own thread. The check builds a TAtualizadorExecutavel,
 * which asks the server for versions, downloads an updater archive, checks its SHA-256 and unpacks
 * it. It then starts the updater. Progress and the final result go back to the user-interface
 * thread as queued signals. One flag is shared across all checks of a run, so the download forced
 * for an old updater happens at most once.
 */
#include "shell/atualizacaoapi.h"

#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "core/base/padroes.h"
#include "core/rede/httpcliente.h"
#include "shell/arquivoinfo.h"
#include "shell/programa.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

// Module name under which each error of a check is written to the error log.
const QString kModulo = QStringLiteral("AtualizacaoAPI");

QString produtoAtualizador()
{
    return QString::fromLatin1(ProdutoAtualizador);
}

// SHA-256 of the file's contents as lowercase hex, or empty when the file cannot be opened.
QString digesto(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

// Accepts exactly 64 characters, each a digit or a lowercase a–f. Uppercase hex fails here, so
// callers lowercase the digest first.
bool digestoValido(const QString &s)
{
    if (s.size() != 64)
        return false;
    for (QChar c : s)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    return true;
}

// Where a zip entry lands inside pasta; empty when it is absolute, climbs out or names a drive.
QString destinoEntrada(const QString &pasta, QString nome)
{
    // Backslashes become slashes first, so the checks below also catch Windows-style names such as
    // "..\x" or "C:\x".
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A second character of ':' rejects drive names such as "C:x". An embedded NUL is refused as
    // well.
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || (nome.size() > 1 && nome.at(1) == QLatin1Char(':'))
        || nome.contains(QChar(0)))
        return QString();
    for (const QString &parte : nome.split(QLatin1Char('/')))
        if (parte == QLatin1String(".."))
            return QString();
    // Example: pasta "/d" and entry "sub/a" give "/d/sub/a". An entry "." or "./" cleans to "/d"
    // itself, which lacks the "/d/" prefix and is refused.
    const QString base = QDir::cleanPath(pasta);
    const QString destino = QDir::cleanPath(base + QLatin1Char('/') + nome);
    if (!destino.startsWith(base + QLatin1Char('/')))
        return QString();
    return destino;
}

} // namespace

// Server and CA path are trimmed, but user and password are kept exactly as written. The folder is
// the data folder, and the executable is the running program's own path.
TConfiguracaoAtualizacao LerConfiguracaoAtualizacao()
{
    TConfiguracaoAtualizacao c;
    c.Servidor = Padrao(QStringLiteral("atualizacao/servidor")).trimmed();
    c.Usuario = Padrao(QStringLiteral("atualizacao/usuario"));
    c.Senha = Padrao(QStringLiteral("atualizacao/senha"));
    c.ArquivoCA = Padrao(QStringLiteral("atualizacao/ca")).trimmed();
    c.Pasta = PastaDados();
    c.Executavel = QCoreApplication::applicationFilePath();
    return c;
}

// The download goes to the program's folder and uses the same timeouts and CA file as the version
// query. The lambda captures this, so it is valid only while this object lives.
TAtualizadorExecutavel::TAtualizadorExecutavel(const TConfiguracaoAtualizacao &c, std::atomic<bool> &downloadForcado)
    : m_c(c)
    , m_forcado(downloadForcado)
{
    CDownload1.Pasta = m_c.Pasta;
    CDownload1.ConfigurarHttp = [this](TOpcoesHttp &o) {
        o.TempoConexaoMs = m_c.TempoConexaoMs;
        o.TempoLeituraMs = m_c.TempoLeituraMs;
        o.ArquivoCA = m_c.ArquivoCA;
    };
}

TAtualizadorExecutavel::~TAtualizadorExecutavel() = default;

std::unique_ptr<TPrograma> TAtualizadorExecutavel::ConsultarVersao(const QString &Projeto)
{
    // An empty project or an unset server gives null without any network traffic.
    if (Projeto.isEmpty() || !m_c.Ativa())
        return nullptr;
    QString base = m_c.Servidor;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url = QUrl(base).resolved(QUrl(QStringLiteral("getversao")));
    QUrlQuery q;
    // The project name is percent-encoded before it goes into the query.
    q.addQueryItem(QStringLiteral("projeto"), QString::fromLatin1(QUrl::toPercentEncoding(Projeto)));
    url.setQuery(q);

    THttpCliente http;
    http.Opcoes().TempoConexaoMs = m_c.TempoConexaoMs;
    http.Opcoes().TempoLeituraMs = m_c.TempoLeituraMs;
    http.Opcoes().ArquivoCA = m_c.ArquivoCA;
    // HTTP Basic credentials: base64 of "user:password". They appear only in the header, never in
    // Erros.
    const QByteArray credencial = (m_c.Usuario + QLatin1Char(':') + m_c.Senha).toUtf8().toBase64();
    const TRespostaHttp r = http.Get(url.toString(QUrl::FullyEncoded), {{"Authorization", "Basic " + credencial}});
    if (r.Status != 200 || r.Corpo.trimmed().isEmpty()) {
        Erros << QStringLiteral("Consulta de versão de %1: %2").arg(Projeto, r.Descricao());
        return nullptr;
    }
    // The body is parsed as JSON first, so anything that is not an object is refused before
    // TPrograma::Parse. Exceptions from Parse are turned into entries in Erros.
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
        Erros << QStringLiteral("Consulta de versão de %1: resposta que não é um objeto JSON.").arg(Projeto);
        return nullptr;
    }
    auto p = std::make_unique<TPrograma>();
    try {
        p->Parse(QString::fromUtf8(r.Corpo));
    } catch (...) {
        Erros << QStringLiteral("Consulta de versão de %1: %2").arg(Projeto, TextoExcecaoAtual());
        return nullptr;
    }
    return p;
}

bool TAtualizadorExecutavel::SistemaPossuiAtualizacao()
{
    // The running program's internal name is the project asked of the server. Programa borrows p
    // only while p lives in this function.
    TArquivoInfo info(m_c.Executavel);
    const std::unique_ptr<TPrograma> p = ConsultarVersao(info.InternalName());
    info.Programa = p.get();
    return info.PossuiAtualizacao();
}

// Every file of the folder whose product name is the updater's own, in name order. Renamed-aside
// copies keep that product name, so they count too.
QStringList TAtualizadorExecutavel::atualizadores() const
{
    QStringList r;
    const QDir pasta(m_c.Pasta);
    for (const QFileInfo &f : pasta.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (TArquivoInfo(f.absoluteFilePath()).ProductName() == produtoAtualizador())
            r << f.absoluteFilePath();
    return r;
}

void TAtualizadorExecutavel::iniciar(const QString &arquivo)
{
    // The archive's entries arrive owner-only and without the execute bit.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The Iniciar hook, when set, replaces the detached start. Iniciado records the file only when
    // the start succeeded.
    const bool ok = Iniciar ? Iniciar(arquivo) : QProcess::startDetached(arquivo, {}, m_c.Pasta);
    if (ok)
        Iniciado = arquivo;
    else
        Erros << QStringLiteral("Não foi possível iniciar o atualizador %1.").arg(arquivo);
}

// Decides between fetching and starting. A fetch installs the archive and calls this method again,
// and m_baixou, set before the download, stops that call from fetching a second time.
void TAtualizadorExecutavel::ExecutarAtualizador()
{
    const QStringList lista = atualizadores();
    // No updater or several of them. Before any fetch this check downloads one; after a fetch it
    // starts the file named exactly like the product, or else the first in name order.
    if (lista.size() != 1) {
        if (!m_baixou) {
            BaixarAtualizador(nullptr);
            return;
        }
        // Fetched already in this check: start the one that was unpacked, never fetch again.
        for (const QString &a : lista)
            if (QFileInfo(a).completeBaseName().compare(produtoAtualizador(), Qt::CaseInsensitive) == 0) {
                iniciar(a);
                return;
            }
        if (!lista.isEmpty())
            iniciar(lista.first());
        return;
    }
    TArquivoInfo info(lista.first());
    const int v = info.Versao();
    const std::unique_ptr<TPrograma> p = ConsultarVersao(produtoAtualizador());
    info.Programa = p.get();
    // Example: an installed version 12 with nothing newer published still counts as needing a
    // fetch, but only while the shared flag is unset.
    const bool precisa = info.PossuiAtualizacao() || (v < 13 && !m_forcado);
    if (precisa && !m_baixou) {
        // The flag is set before the download and is shared by every check of the run, so the
        // forced download for a version below 13 happens only once.
        m_forcado = true;
        // When the server gave no usable address or digest, BaixarAtualizador returns false and
        // the installed updater is started below.
        if (BaixarAtualizador(p && !p->Url.trimmed().isEmpty() ? p.get() : nullptr))
            return;
    }
    iniciar(lista.first());
}

bool TAtualizadorExecutavel::enderecoPermitido(const QString &url, QString *motivo) const
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QUrl servidor(m_c.Servidor);
    if (!u.isValid() || u.scheme().toLower() != QLatin1String("https")) {
        *motivo = QStringLiteral("o endereço não é HTTPS");
        return false;
    }
    if (u.host().compare(servidor.host(), Qt::CaseInsensitive) != 0 || u.host().isEmpty()) {
        *motivo = QStringLiteral("o endereço não é do servidor de atualização");
        return false;
    }
    if (!u.userInfo().isEmpty()) {
        *motivo = QStringLiteral("o endereço traz usuário");
        return false;
    }
    return true;
}

bool TAtualizadorExecutavel::BaixarAtualizador(const TPrograma *P)
{
    std::unique_ptr<TPrograma> consultado;
    // With no description or no address, the server is asked for the updater's entry itself. If
    // that fails, nothing is fetched.
    if (!P || P->Url.trimmed().isEmpty()) {
        consultado = ConsultarVersao(produtoAtualizador());
        if (!consultado)
            return false;
        P = consultado.get();
    }
    const QString url = P->Url.trimmed();
    if (url.isEmpty())
        return false;
    QString motivo;
    const QString sha = P->Sha256.trimmed().toLower();
    if (!enderecoPermitido(url, &motivo)) {
        Erros << QStringLiteral("Atualizador não baixado de %1: %2.").arg(url, motivo);
        return false;
    }
    if (!digestoValido(sha)) {
        Erros << QStringLiteral("Atualizador não baixado de %1: o servidor não informou o SHA-256.").arg(url);
        return false;
    }
    // Set before the download, so a failed or finished fetch is never retried in the same check.
    m_baixou = true;
    const QString arquivo = CDownload1.Baixar(url);
    if (arquivo.isEmpty()) {
        Erros << QStringLiteral("Falha ao baixar o atualizador de %1: %2").arg(url, CDownload1.Erro);
        // True even on a failed download, so ExecutarAtualizador does not start the old updater
        // after a fetch was attempted.
        return true;
    }
    InstalarAtualizador(arquivo, sha);
    return true;
}

void TAtualizadorExecutavel::InstalarAtualizador(const QString &ArquivoZip, const QString &Sha256)
{
    // A digest mismatch deletes the archive and starts nothing.
    if (!ArquivoZip.isEmpty()) {
        const QString obtido = digesto(ArquivoZip);
        if (obtido.isEmpty() || obtido != Sha256.trimmed().toLower()) {
            Erros << QStringLiteral("Atualizador baixado com SHA-256 %1, esperado %2: descartado.").arg(obtido, Sha256);
            QFile::remove(ArquivoZip);
            return;
        }
    }
    // The installed updater is renamed aside, which frees its name for the archive's copy. It is
    // moved back if unpacking fails and deleted once unpacking succeeds.
    const QString antigo = LocalizarAtualizador(produtoAtualizador());
    if (!ArquivoZip.isEmpty()) {
        if (!DescompactarAtualizacao(ArquivoZip)) {
            if (!antigo.isEmpty())
                RestaurarAtualizadorAntigo(antigo);
            // an archive that cannot be installed is of no further use
            QFile::remove(ArquivoZip);
            return;
        }
        if (!antigo.isEmpty())
            QFile::remove(antigo);
    }
    // Runs the start logic again. m_baixou is already set, so this call only starts and never
    // fetches.
    ExecutarAtualizador();
}

QStringList TAtualizadorExecutavel::ExecutaveisDoFabricante(bool SemRepetir) const
{
    QStringList r;
    QStringList produtos;
    const QDir pasta(m_c.Pasta);
    for (const QFileInfo &f : pasta.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const TArquivoInfo info(f.absoluteFilePath());
        // Files without version information are skipped, since product and company come from it.
        if (!info.TemVersao())
            continue;
        const QString produto = info.ProductName().toUpper();
        // Kept when the company name contains the maker's mark or the product has the maker's
        // prefix, both compared in uppercase.
        if (!info.CompanyName().toUpper().contains(QLatin1String("TAVINOR")) && !produto.startsWith(QLatin1String("PRONTIVEX")))
            continue;
        // With SemRepetir, the first file in name order wins for each product name.
        if (SemRepetir && produtos.contains(produto))
            continue;
        produtos << produto;
        r << f.absoluteFilePath();
    }
    return r;
}

QString TAtualizadorExecutavel::LocalizarAtualizador(const QString &NomeProduto)
{
    QString escolhido;
    for (const QString &a : ExecutaveisDoFabricante(false)) {
        if (TArquivoInfo(a).ProductName() != NomeProduto)
            continue;
        // A file named exactly like the product (case-insensitively) is chosen at once. Otherwise
        // the first match in name order is kept.
        if (QFileInfo(a).completeBaseName().compare(NomeProduto, Qt::CaseInsensitive) == 0) {
            escolhido = a;
            break;
        }
        if (escolhido.isEmpty())
            escolhido = a;
    }
    return escolhido.isEmpty() ? QString() : RenomearAtualizadorAntigo(escolhido);
}

QString TAtualizadorExecutavel::RenomearAtualizadorAntigo(const QString &Arquivo)
{
    if (Arquivo.trimmed().isEmpty() || !QFileInfo::exists(Arquivo))
        return QString();
    const TArquivoInfo info(Arquivo);
    if (!info.TemVersao())
        return QString();
    // Example: "/d/X" with product "P" and major version 5 becomes "/d/X_P_5", then "/d/X_P_5_1"
    // if that name is taken, and so on up to "_999". If all are taken, nothing moves.
    const QString base = Arquivo + QLatin1Char('_') + info.ProductName() + QLatin1Char('_') + QString::number(info.Versao());
    QString candidato = base;
    for (int i = 1; QFileInfo::exists(candidato) && i <= 999; ++i)
        candidato = base + QLatin1Char('_') + QString::number(i);
    if (QFileInfo::exists(candidato) || !QFile::rename(Arquivo, candidato))
        return QString();
    return candidato;
}

bool TAtualizadorExecutavel::RestaurarAtualizadorAntigo(const QString &Nome)
{
    if (Nome.trimmed().isEmpty())
        return false;
    // Name + "_" + product + "_" + version, maybe followed by "_n".
    const TArquivoInfo info(Nome);
    // The version info is read from the renamed file itself, so the mark matches what
    // RenomearAtualizadorAntigo appended.
    const QString marca = QLatin1Char('_') + info.ProductName() + QLatin1Char('_') + QString::number(info.Versao());
    const int p = Nome.lastIndexOf(marca);
    if (!info.TemVersao() || p <= 0)
        return false;
    const QString resto = Nome.mid(p + marca.size());
    if (!resto.isEmpty()) {
        bool ok = false;
        // Example: "/d/X_P_5_2" leaves the rest "_2", an integer, so the file goes back to "/d/X".
        // A rest such as "_b" is refused.
        if (!resto.startsWith(QLatin1Char('_')) || (resto.mid(1).toInt(&ok), !ok))
            return false;
    }
    const QString original = Nome.left(p);
    // Never overwrites a file that already holds the original name.
    if (QFileInfo::exists(original))
        return false;
    return QFile::rename(Nome, original);
}

bool TAtualizadorExecutavel::DescompactarAtualizacao(const QString &ArquivoZip)
{
    QuaZip zip(ArquivoZip);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip)) {
        Erros << QStringLiteral("O arquivo %1 não é um zip válido.").arg(QFileInfo(ArquivoZip).fileName());
        return false;
    }
    // Every entry is checked before anything is written.
    struct Entrada {
        QString nome;
        QString destino;
        bool pasta;
    };
    // Each entry's name, its resolved destination, and whether it is a folder entry (a trailing
    // slash or backslash).
    QList<Entrada> entradas;
    for (bool mais = zip.goToFirstFile(); mais; mais = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            Erros << QStringLiteral("O arquivo %1 está corrompido.").arg(QFileInfo(ArquivoZip).fileName());
            return false;
        }
        const QString destino = destinoEntrada(m_c.Pasta, info.name);
        if (destino.isEmpty() || info.isSymbolicLink()) {
            Erros << QStringLiteral("O arquivo %1 traz a entrada recusada \"%2\".").arg(QFileInfo(ArquivoZip).fileName(), info.name);
            return false;
        }
        entradas.append({info.name, destino, info.name.endsWith(QLatin1Char('/')) || info.name.endsWith(QLatin1Char('\\'))});
    }
    // A zip with no entries, or one whose entry listing ended in an error, is refused.
    if (zip.getZipError() != UNZ_OK || entradas.isEmpty()) {
        Erros << QStringLiteral("O arquivo %1 não é um zip válido.").arg(QFileInfo(ArquivoZip).fileName());
        return false;
    }
    for (const Entrada &e : std::as_const(entradas)) {
        if (e.pasta) {
            QDir().mkpath(e.destino);
            continue;
        }
        QDir().mkpath(QFileInfo(e.destino).path());
        if (!zip.setCurrentFile(e.nome)) {
            Erros << QStringLiteral("Entrada %1 não encontrada.").arg(e.nome);
            return false;
        }
        QuaZipFile entrada(&zip);
        // QSaveFile replaces the destination only on commit, so a failed extraction never leaves a
        // half-written file under the final name.
        QSaveFile saida(e.destino);
        if (!entrada.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly)) {
            Erros << QStringLiteral("Não foi possível extrair %1.").arg(e.nome);
            return false;
        }
        QByteArray bloco;
        while (!(bloco = entrada.read(1 << 20)).isEmpty())
            saida.write(bloco);
        entrada.close();
        if (entrada.getZipError() != UNZ_OK || !saida.commit()) {
            Erros << QStringLiteral("Não foi possível extrair %1.").arg(e.nome);
            return false;
        }
        // Entries are extracted owner-only without the execute bit; iniciar adds the execute bit
        // only to the updater it starts.
        QFile::setPermissions(e.destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    zip.close();
    // The archive is deleted only after every entry has been extracted.
    QFile::remove(ArquivoZip);
    return true;
}

namespace {
// QPointer becomes null when the module is destroyed, so Instancia would then create a new one.
QPointer<TDMAtualizacaoAPI> g_instancia;
}

TDMAtualizacaoAPI::TDMAtualizacaoAPI(const TConfiguracaoAtualizacao &c, QObject *parent)
    : QObject(parent)
    , m_c(c)
{
    setObjectName(QStringLiteral("DMAtualizacaoAPI"));
}

// The download is stopped first and the thread is waited for next, so the worker never outlives
// this object. The mutex matters because the worker sets and clears m_download itself.
TDMAtualizacaoAPI::~TDMAtualizacaoAPI()
{
    {
        QMutexLocker l(&m_mutexDownload);
        if (m_download)
            m_download->Stop();
    }
    if (m_thread)
        m_thread->wait();
}

// The application object is the parent, so the module is destroyed with it.
TDMAtualizacaoAPI *TDMAtualizacaoAPI::Instancia()
{
    if (!g_instancia)
        g_instancia = new TDMAtualizacaoAPI(LerConfiguracaoAtualizacao(), QCoreApplication::instance());
    return g_instancia;
}

bool TDMAtualizacaoAPI::Executando() const
{
    return m_thread && m_thread->isRunning();
}

bool TDMAtualizacaoAPI::Aguardar(int ms)
{
    if (!m_thread)
        return true;
    const bool ok = ms < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(ms));
    // Queued signals posted by the finished check are delivered here, so Concluido has been
    // emitted by the time this returns true.
    if (ok)
        QCoreApplication::sendPostedEvents(this);
    return ok;
}

bool TDMAtualizacaoAPI::Verificar()
{
    if (!m_c.Ativa() || Executando())
        return false;
    // A finished thread is waited for before reset replaces it, because destroying a QThread that
    // has not finished is not allowed.
    if (m_thread)
        m_thread->wait();
    m_thread.reset(QThread::create([this] {
        // The checker lives on the worker's stack. Only the shared flag and the callbacks reach
        // back into this module.
        TAtualizadorExecutavel a(m_c, m_forcado);
        a.Iniciar = Iniciar;
        // Progress is re-emitted on this object's thread through queued calls, never from the
        // worker directly.
        a.CDownload1.OnIniciaDownload = [this](const QString &nome, qint64 total) {
            QMetaObject::invokeMethod(this, [this, nome, total] { emit DownloadIniciado(nome, total); }, Qt::QueuedConnection);
        };
        a.CDownload1.OnRecebeDados = [this](const TPassoProgresso &passo) {
            QMetaObject::invokeMethod(this, [this, passo] { emit DadosRecebidos(passo); }, Qt::QueuedConnection);
        };
        {
            // m_download points at the stack object only between these two locked blocks, while it
            // exists.
            QMutexLocker l(&m_mutexDownload);
            m_download = &a.CDownload1;
        }
        try {
            if (a.SistemaPossuiAtualizacao())
                a.ExecutarAtualizador();
        } catch (...) {
            a.Erros << TextoExcecaoAtual();
        }
        {
            QMutexLocker l(&m_mutexDownload);
            m_download = nullptr;
        }
        // Copied out before the checker is destroyed, since the queued lambda runs later on the
        // other thread.
        const QStringList erros = a.Erros;
        const QString iniciado = a.Iniciado;
        // The error log and the signal belong to the user-interface thread.
        QMetaObject::invokeMethod(
            this,
            [this, erros, iniciado] {
                for (const QString &e : erros)
                    GravarLogErro(kModulo, QString(), QStringLiteral("VerificarAtualizacao"), e);
                emit Concluido(iniciado);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
    return true;
}

// Fire-and-forget: the result arrives only through the Concluido signal.
void VerificarAtualizacaoExecutavel()
{
    TDMAtualizacaoAPI::Instancia()->Verificar();
}
