/*
 * Makes the backup of the company database. It finds pg_dump, runs it into a private BACKUP folder
 * and compresses the dump into a .Bkp file. It then records the backup time, offers a further copy
 * and registers the backup. The container is a zlib stream holding a file count and then, for each
 * file, its name length, name, size, content and a zero byte. Every failure shows the user a
 * message, and pg_dump's error text or the exception text also goes to the error log. The progress
 * display is closed before any message is shown.
 */
#include "shell/backup.h"

#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/conexao.h"
#include "core/dados/registroemitente.h"
#include "core/ui/arquivos.h"
#include "shell/conexao.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <zlib.h>

namespace {

const QString kModulo = QStringLiteral("CopiaSeguranca");

const QString kMsgFaltaFerramenta =
    QStringLiteral("Problemas com Aquivos Necessários para o Backup, Entre em contato URGENTE com o Suporte!");
const QString kMsgPasta = QStringLiteral("Erro! Não foi possível criar a pasta BACKUP, Entre em contato com o Suporte!");
const QString kMsgComprimir = QStringLiteral("Erro! ao comprimir o backup ,Entre em contato com o Suporte!");
const QString kMsgFalhou =
    QStringLiteral("Ocorreu um erro ao efetuar a Cópia de Segurança, Entre em contato com o Suporte!");
const QString kMsgHora =
    QStringLiteral("Erro! Gravar hora do Backup na Configuração, Entre em contato com o Suporte!");
const QString kMsgOutroLocal =
    QStringLiteral("Erro! Problemas ao salvar o Backup em outro lugar, Entre em contato com o Suporte!");

// Dumps and archives of this size or smaller are treated as failed backups.
constexpr qint64 kTamanhoMinimo = 1000;
constexpr qint64 kBloco = 1024 * 1024;

// Compresses into a zlib stream written to a file.
class Deflate
{
public:
    explicit Deflate(QSaveFile &saida)
        : m_saida(saida)
    {
        // Maximum compression. An init failure goes through Falhar.
        if (deflateInit(&m_z, Z_BEST_COMPRESSION) != Z_OK)
            Falhar(QStringLiteral("Não foi possível iniciar a compressão."));
    }
    ~Deflate() { deflateEnd(&m_z); }

    // Feeds n bytes to zlib. With fim, it also flushes until zlib reports the end of the stream.
    void escrever(const char *dados, qint64 n, bool fim = false)
    {
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados));
        m_z.avail_in = uInt(n);
        const int modo = fim ? Z_FINISH : Z_NO_FLUSH;
        int r = Z_OK;
        // Each round fills up to 64 KiB of output and writes it. The loop repeats while the buffer
        // came back full, because zlib may still hold output.
        do {
            m_z.next_out = reinterpret_cast<Bytef *>(m_buffer);
            m_z.avail_out = sizeof m_buffer;
            r = deflate(&m_z, modo);
            if (r == Z_STREAM_ERROR)
                Falhar(QStringLiteral("Falha na compressão."));
            const qint64 produzido = qint64(sizeof m_buffer) - m_z.avail_out;
            if (produzido > 0 && m_saida.write(m_buffer, produzido) != produzido)
                Falhar(m_saida.errorString());
        } while (m_z.avail_out == 0 || (fim && r != Z_STREAM_END));
    }
    void escrever(const QByteArray &b) { escrever(b.constData(), b.size()); }
    // Writes v as 4 little-endian bytes. Example: 0x01020304 is written as 04 03 02 01.
    void inteiro(quint32 v)
    {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        escrever(b, 4);
    }
    // Finishes the stream with no further input. Without it the trailing compressed bytes and the
    // zlib checksum are never written.
    void terminar() { escrever(nullptr, 0, true); }

private:
    QSaveFile &m_saida;
    z_stream m_z{};
    char m_buffer[64 * 1024];
};

// pg_dump's connection parameter value: in apostrophes, with \ and ' escaped.
QString valorConexao(const QString &v)
{
    // Example: O'Neil becomes 'O\'Neil', so names with quotes or spaces survive in pg_dump's
    // connection string.
    QString r = v;
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

bool copiarPara(const QString &origem, const QString &destino)
{
    QFile in(origem);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // On any early return commit is never called, so the destination keeps its previous contents.
    QSaveFile out(destino);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bloco;
    while (!(bloco = in.read(kBloco)).isEmpty())
        if (out.write(bloco) != bloco.size())
            return false;
    if (in.error() != QFileDevice::NoError || !out.commit())
        return false;
    // the whole company's data: for its owner only, wherever it goes
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Offers to save a further copy of the dump. False when that failed (the message was shown).
bool salvarEmOutroLocal(const QString &dump, const TNomeCopia &nome)
{
    // Declining is not a failure and returns true.
    if (!MostrarAlerta(QStringLiteral("Deseja salvar essa cópia em outro local?"), TASimNao))
        return true;
    try {
        const QString proposto = nome.Base() + QStringLiteral(".sql");
        const QString filtro = QStringLiteral("Cópia de Segurança (*.sql)");
        std::optional<QString> escolhido = EscolherArquivo(TDialogoArquivo::Salvar, filtro, proposto, QDir::homePath());
        // Up to three more attempts when nothing was chosen, or when the bare proposed name came
        // back without a folder. After that the copy is skipped and true is returned.
        for (int i = 1; i <= 3 && (!escolhido || escolhido->trimmed().isEmpty() || *escolhido == proposto); ++i) {
            MostrarAlerta(QStringLiteral("Selecione local válido para salvar a cópia. Tentativa %1 De 3").arg(i),
                          TAPressioneESC);
            escolhido = EscolherArquivo(TDialogoArquivo::Salvar, filtro, proposto, QDir::homePath());
        }
        if (!escolhido || escolhido->trimmed().isEmpty() || *escolhido == proposto)
            return true;
        // The dump itself chosen as the destination: it is already there.
        if (QFileInfo(*escolhido).canonicalFilePath() != QFileInfo(dump).canonicalFilePath()
            && !copiarPara(dump, *escolhido))
            Falhar(QStringLiteral("Não foi possível copiar para %1").arg(*escolhido));
        MostrarAlerta(QStringLiteral("Processo finalizado. Verifique se sua cópia foi realizada corretamente."),
                      TAPressioneESC);
        return true;
    } catch (...) {
        GravarLogErro(kModulo, QString(), QStringLiteral("SalvarOutroLocal"), TextoExcecaoAtual());
        MostrarAlerta(kMsgOutroLocal, TAPressioneESC);
        return false;
    }
}

} // namespace

TNomeCopia NomeCopiaSeguranca(const QString &razaoSocial, const QDateTime &momento)
{
    TNomeCopia n;
    n.Empresa = razaoSocial;
    // Spaces, control characters and characters not allowed in file names become '_'. For example,
    // "Loja A/B" becomes "Loja_A_B".
    for (QChar &c : n.Empresa) {
        static const QString invalidos = QStringLiteral("/\\:*?\"<>|");
        if (c == QLatin1Char(' ') || c.unicode() < 0x20 || c.unicode() == 0x7F || invalidos.contains(c))
            c = QLatin1Char('_');
    }
    // A name made of dots alone would be the folder itself or its parent.
    if (!n.Empresa.isEmpty() && n.Empresa.count(QLatin1Char('.')) == n.Empresa.size())
        n.Empresa.fill(QLatin1Char('_'));
    // Date as "_dd-MM-yyyy_" and time as "HH-mm-ss": dashes only, with no characters that are
    // invalid in file names.
    n.Data = QLatin1Char('_') + momento.date().toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_');
    n.Hora = momento.time().toString(QStringLiteral("HH-mm-ss"));
    return n;
}

QString PastaBackup()
{
    return CaminhoDados(QStringLiteral("BACKUP"));
}

void CompactarArquivosBackup(const QString &Destino, const QStringList &Arquivos)
{
    // Sizes are checked before anything is written. Each size is stored in 32 bits, so files at
    // TamanhoMaximoArquivoBkp or larger do not fit.
    for (const QString &a : Arquivos)
        if (QFileInfo(a).size() > TamanhoMaximoArquivoBkp)
            Falhar(QStringLiteral("O arquivo %1 tem 4 GiB ou mais e não cabe na cópia compactada.").arg(QFileInfo(a).fileName()));
    QSaveFile saida(Destino);
    if (!saida.open(QIODevice::WriteOnly))
        Falhar(QStringLiteral("Não foi possível gravar %1: %2").arg(Destino, saida.errorString()));
    Deflate z(saida);
    // Header: the number of files, as 4 bytes.
    z.inteiro(quint32(Arquivos.size()));
    QByteArray bloco;
    for (const QString &a : Arquivos) {
        QFile in(a);
        if (!in.open(QIODevice::ReadOnly))
            Falhar(QStringLiteral("Não foi possível ler %1: %2").arg(a, in.errorString()));
        const QString nome = QFileInfo(a).fileName();
        const int n = int(nome.size());
        QByteArray utf16(reinterpret_cast<const char *>(nome.utf16()), n * 2);
        // Swapping each byte pair on big-endian hosts puts the name bytes in little-endian order
        // whatever the host.
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            for (int i = 0; i + 1 < utf16.size(); i += 2)
                std::swap(utf16[i], utf16[i + 1]);
        z.inteiro(quint32(n));
        z.escrever(utf16.left(n));
        const qint64 tamanho = in.size();
        z.inteiro(quint32(tamanho));
        qint64 lidos = 0;
        while (!(bloco = in.read(kBloco)).isEmpty()) {
            z.escrever(bloco);
            lidos += bloco.size();
        }
        // A read error, or a byte count different from the size recorded beforehand (a file that
        // changed while it was read), fails the archive.
        if (in.error() != QFileDevice::NoError || lidos != tamanho)
            Falhar(QStringLiteral("Falha ao ler %1").arg(a));
        z.escrever(QByteArray(1, '\0'));
    }
    z.terminar();
    if (!saida.commit())
        Falhar(QStringLiteral("Não foi possível gravar %1: %2").arg(Destino, saida.errorString()));
    // The archive holds the whole database, so it is made readable by its owner only.
    QFile::setPermissions(Destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// 0 for a missing path or a folder, so a size check treats both as failed.
qint64 TamanhoArquivo(const QString &Arquivo)
{
    const QFileInfo i(Arquivo);
    return i.isFile() ? i.size() : 0;
}

QString ResolverIPServidor(const QString &Servidor)
{
    const QString s = Servidor.trimmed();
    // in6_addr is large enough to receive either an IPv4 or an IPv6 parse result.
    in6_addr endereco{};
    const QByteArray b = s.toUtf8();
    // Empty names, socket folders (starting with '/') and literal IPv4 or IPv6 addresses are
    // returned as they are.
    if (s.isEmpty() || s.startsWith(QLatin1Char('/')) || inet_pton(AF_INET, b.constData(), &endereco) == 1
        || inet_pton(AF_INET6, b.constData(), &endereco) == 1)
        return s;
    addrinfo dica{};
    dica.ai_family = AF_INET;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *r = nullptr;
    // A host name becomes the first IPv4 address getaddrinfo returns. If resolving fails, the name
    // is returned unchanged.
    if (getaddrinfo(b.constData(), nullptr, &dica, &r) != 0 || !r)
        return s;
    char texto[INET_ADDRSTRLEN] = {};
    const auto *a = reinterpret_cast<const sockaddr_in *>(r->ai_addr);
    const bool ok = inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto) != nullptr;
    freeaddrinfo(r);
    return ok ? QString::fromLatin1(texto) : s;
}

// Search order: the copy in the data folder, then the newest installed server version, then PATH.
QString LocalizarPgDump()
{
    const QFileInfo proprio(CaminhoDados(QStringLiteral("POSTGRESQL/pg_dump")));
    if (proprio.isFile() && proprio.isExecutable())
        return proprio.absoluteFilePath();
    // The newest client dumps every server version up to its own.
    QString melhor;
    QVersionNumber versao;
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &v : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo f(base.filePath(v + QStringLiteral("/bin/pg_dump")));
        const QVersionNumber n = QVersionNumber::fromString(v);
        // Versions are compared as numbers, not as text. "16" beats "9.6" even though "9.6" sorts
        // later as a string.
        if (f.isFile() && f.isExecutable() && !n.isNull() && n > versao) {
            versao = n;
            melhor = f.absoluteFilePath();
        }
    }
    if (!melhor.isEmpty())
        return melhor;
    return QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
}

QStringList ArgumentosDump(const TParametrosDump &p)
{
    QStringList a;
    if (!p.Host.isEmpty())
        a << QStringLiteral("--host=") + p.Host;
    a << QStringLiteral("--port=") + QString::number(p.Porta);
    if (!p.Usuario.isEmpty())
        a << QStringLiteral("--username=") + p.Usuario;
    // --no-password stops pg_dump from prompting (its stdin is null as well). The password arrives
    // only through PGPASSWORD, and --format=c writes the custom archive format.
    a << QStringLiteral("--no-password") << QStringLiteral("--format=c") << QStringLiteral("--verbose")
      << QStringLiteral("--file=") + p.Arquivo << QStringLiteral("--dbname=dbname=") + valorConexao(p.Banco);
    return a;
}

int ExecutarDump(const TParametrosDump &p, QString *saidaErro)
{
    QProcess proc;
    proc.setProgram(p.Programa);
    proc.setArguments(ArgumentosDump(p));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited PGPASSWORD is removed, so only the connection's own password can be used.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!p.Senha.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), p.Senha);
    proc.setProcessEnvironment(env);
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.setStandardOutputFile(QProcess::nullDevice());
    QByteArray erro;
    // Keeps only the last 8192 bytes of stderr, where pg_dump's final error appears.
    auto guardarErro = [&] {
        erro += proc.readAllStandardError();
        if (erro.size() > 8192)
            erro = erro.right(8192);
    };
    proc.start();
    if (!proc.waitForStarted(30000)) {
        if (saidaErro)
            *saidaErro = proc.errorString();
        return -1;
    }
    // Polls every 50 ms and processes events between polls, excluding user input, so the progress
    // display keeps painting during a long dump.
    while (!proc.waitForFinished(50)) {
        guardarErro();
        if (proc.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    guardarErro();
    if (saidaErro)
        *saidaErro = QString::fromLocal8Bit(erro).trimmed();
    // -1 when pg_dump failed to start within 30 s or crashed; otherwise its exit code, where 0
    // means success.
    if (proc.exitStatus() != QProcess::NormalExit)
        return -1;
    return proc.exitCode();
}

bool EfetuarCopiaSeguranca(const QSqlDatabase &db, const TOpcoesCopia &op)
{
    const QSqlRecord emitente = LerEmitente(db);
    const QString razao = emitente.isEmpty() ? QString() : emitente.value(QStringLiteral("razaosocial")).toString();

    // An explicit path in the options takes precedence over searching.
    const QString pgDump = op.PgDump.isEmpty() ? LocalizarPgDump() : op.PgDump;
    if (pgDump.isEmpty() || !QFileInfo(pgDump).isExecutable()) {
        MostrarAlerta(kMsgFaltaFerramenta, TAPressioneESC);
        return false;
    }

    // The flag makes closing idempotent. The scope guard closes the progress display on every
    // return, and explicit calls close it before a message is shown.
    bool andamentoAberto = false;
    auto fecharAndamento = [&] {
        if (andamentoAberto && op.FecharAndamento)
            op.FecharAndamento();
        andamentoAberto = false;
    };
    auto garantia = qScopeGuard(fecharAndamento);
    if (op.MostrarAndamento) {
        op.MostrarAndamento();
        andamentoAberto = true;
    }
    // Painted once before the dump, which begins at once.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // All of the company's data goes here, so the folder is made private.
    const QString pasta = CriarPastaPrivada(QStringLiteral("BACKUP"));
    if (pasta.isEmpty()) {
        fecharAndamento();
        MostrarAlerta(kMsgPasta, TAPressioneESC);
        return false;
    }

    const TNomeCopia nome = NomeCopiaSeguranca(razao, op.Momento.isValid() ? op.Momento : QDateTime::currentDateTime());
    const QString dump = pasta + QLatin1Char('/') + nome.Base() + QStringLiteral(".sql");
    const QString bkp = pasta + QLatin1Char('/') + nome.Base() + QStringLiteral(".Bkp");

    TParametrosDump p;
    p.Programa = pgDump;
    p.Host = ResolverIPServidor(db.hostName());
    // A port of 0 or less means the default PostgreSQL port, 5432.
    p.Porta = db.port() > 0 ? db.port() : 5432;
    p.Usuario = db.userName();
    p.Senha = db.password();
    p.Banco = db.databaseName();
    p.Arquivo = dump;
    QString saidaErro;
    const int codigo = ExecutarDump(p, &saidaErro);
    // The dump is restricted to its owner as soon as it exists, even if it is about to be deleted.
    if (QFile::exists(dump))
        QFile::setPermissions(dump, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (codigo != 0) {
        // What pg_dump left is no backup: it goes, and its words go to the log for support.
        QFile::remove(dump);
        fecharAndamento();
        GravarLogErro(kModulo, QStringLiteral("copiadeseguranca"), QStringLiteral("EfetuarCopiaSeguranca"),
                      QStringLiteral("pg_dump terminou com o código %1: %2").arg(codigo).arg(saidaErro));
        MostrarAlerta(kMsgFalhou, TAPressioneESC);
        return false;
    }
    const qint64 tamanhoDump = TamanhoArquivo(dump);
    // An exit code of 0 with a dump of 1000 bytes or less still counts as failure.
    if (tamanhoDump <= kTamanhoMinimo) {
        fecharAndamento();
        MostrarAlerta(kMsgFalhou, TAPressioneESC);
        return false;
    }

    try {
        CompactarArquivosBackup(bkp, {dump});
    } catch (...) {
        fecharAndamento();
        GravarLogErro(kModulo, QStringLiteral("copiadeseguranca"), QStringLiteral("CompactarArquivosBackup"),
                      TextoExcecaoAtual());
        MostrarAlerta(kMsgComprimir, TAPressioneESC);
        return false;
    }
    fecharAndamento();

    // The archive goes through the same minimum-size test as the dump.
    if (TamanhoArquivo(bkp) <= kTamanhoMinimo) {
        MostrarAlerta(kMsgFalhou, TAPressioneESC);
        return false;
    }
    MostrarAlerta(QStringLiteral("Cópia Concluída com Sucesso em ") + pasta + QLatin1Char('/'), TAPressioneESC);

    // The backup time is recorded only after the success message, using the same time string that
    // is in the file name.
    try {
        TDMConexao::GravarHoraBackup(db, nome.Hora);
    } catch (...) {
        GravarLogErro(kModulo, QStringLiteral("configuracao"), QStringLiteral("horabackup"), TextoExcecaoAtual());
        MostrarAlerta(kMsgHora, TAPressioneESC);
        return false;
    }

    if (!salvarEmOutroLocal(dump, nome))
        return false;

    // The backup is registered only after every earlier step, including the optional extra copy,
    // has succeeded.
    TDMConexao::RegistrarCopiaSeguranca(db, CodigoUsuarioLogado());
    return true;
}
