/*
 * Builds the two semicolon-separated PRV files that describe the employees and the employer,
 * writes them into a folder, and starts the external CKREP loader on that folder.
 * LinhaFuncionarioPRV turns each employee into one line and LinhaEmpresaPRV turns the employer row
 * into one line. Gravar encodes the lines as Windows-1252 with CR LF ends and commits each file
 * whole. ComandoCKREP only assembles the program, arguments and working folder. IniciarCKREP
 * checks the settings and the program before it launches, so callers write the files first and
 * then start the loader.
 */
#include "collection/arquivosfuncionarios.h"

#include "core/base/datafolder.h"
#include "core/base/documentos.h"
#include "core/base/encoding.h"
#include "core/base/erros.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

// Cut to n, then filled to n on the side named.
QString Esquerda(const QString &t, int n, QChar c = u' ')
{
    // Cutting before padding keeps the field exactly n wide: with n 4, "ABCDEF" gives "ABCD" and
    // "AB" gives "AB  ".
    return t.left(n).leftJustified(n, c);
}

QString Direita(const QString &t, int n, QChar c = u'0')
{
    // A value longer than n keeps its first n characters, not its last: "12345" with n 3 gives
    // "123".
    return t.left(n).rightJustified(n, c);
}

QString Campo(const QSqlRecord &r, const char *nome)
{
    // A column the record lacks gives an invalid value and so an empty string, which turns the
    // field into padding only.
    return r.value(QString::fromLatin1(nome)).toString();
}

void Gravar(const QString &caminho, const QStringList &linhas)
{
    QSaveFile f(caminho);
    QByteArray bytes;
    // Every line ends with CR LF, the last one included.
    for (const QString &l : linhas)
        bytes += ParaWindows1252(l) + "\r\n";
    // If opening, writing or committing fails, Falhar raises with the native path and the file's
    // error text. An uncommitted QSaveFile leaves the file already on disk as it was.
    if (!AbrirGravacaoPrivada(f) || f.write(bytes) != bytes.size() || !f.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                   .arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

} // namespace

QString LinhaFuncionarioPRV(const TFuncionarioArquivo &f, bool Biometria)
{
    return QStringList{Direita(f.matricula, 16), Direita(f.pis, 12), Esquerda(f.nome, 52),
                       Biometria ? QStringLiteral("SIM") : QStringLiteral("NAO")}
        .join(u';');
}

QString LinhaEmpresaPRV(const QSqlRecord &Emitente)
{
    // The parts are joined even when some are empty, so the separators always appear; the whole
    // address is cut to 100 afterwards.
    const QString endereco = Campo(Emitente, "logradouro") + QStringLiteral(", ") + Campo(Emitente, "numero")
                             + QStringLiteral(" - ") + Campo(Emitente, "bairro") + QStringLiteral(" - ")
                             + Campo(Emitente, "nomecidade") + QStringLiteral(" - ") + Campo(Emitente, "uf");
    // cnpjcpf is reduced to its digits before padding, so "12.345.678/0001-90" becomes its 14
    // digits; cei is padded as stored.
    return QStringList{QStringLiteral("1"), Direita(Digitos(Campo(Emitente, "cnpjcpf")), 14),
                       Direita(Campo(Emitente, "cei"), 12), Esquerda(Campo(Emitente, "razaosocial"), 150),
                       Esquerda(endereco, 100)}
        .join(u';');
}

QString PastaArquivosFuncionarios()
{
    return CriarPastaPrivada(QStringLiteral("REP/ArquivosFuncionarios"));
}

void GravarArquivosFuncionarios(const QString &Pasta, const QList<TFuncionarioArquivo> &Funcionarios, bool Biometria,
                                const QSqlRecord &Emitente)
{
    QStringList linhas;
    for (const TFuncionarioArquivo &f : Funcionarios)
        linhas << LinhaFuncionarioPRV(f, Biometria);
    // Funcionarios.PRV is written first, and a failure there raises before Empresa.PRV is touched.
    // An empty list still writes an empty Funcionarios.PRV.
    Gravar(QDir(Pasta).filePath(QStringLiteral("Funcionarios.PRV")), linhas);
    Gravar(QDir(Pasta).filePath(QStringLiteral("Empresa.PRV")), {LinhaEmpresaPRV(Emitente)});
}

TCarregadorCKREP ComandoCKREP(const QString &CaminhoCKREP, const QString &NumeroREP, const QString &Pasta)
{
    TCarregadorCKREP c;
    c.PastaTrabalho = CaminhoCKREP;
    c.Programa = QDir(CaminhoCKREP).filePath(QStringLiteral("ckrep"));
    // Pasta is passed as its own argument with native separators, so blanks in it need no quoting;
    // the number is glued to the switch, e.g. "/nr7".
    c.Argumentos = {QStringLiteral("/a"), QStringLiteral("/nr") + NumeroREP, QDir::toNativeSeparators(Pasta)};
    return c;
}

bool IniciarCKREP(const QString &CaminhoCKREP, const QString &NumeroREP, const QString &Pasta, QString &Motivo)
{
    // Settings made only of blanks count as missing.
    if (CaminhoCKREP.trimmed().isEmpty() || NumeroREP.trimmed().isEmpty()) {
        Motivo = QStringLiteral("o caminho do CKREP e o número do REP não estão configurados");
        return false;
    }
    const TCarregadorCKREP c = ComandoCKREP(CaminhoCKREP, NumeroREP, Pasta);
    const QFileInfo programa(c.Programa);
    if (!programa.isFile() || !programa.isExecutable()) {
        Motivo = QStringLiteral("o programa \"%1\" não foi encontrado").arg(QDir::toNativeSeparators(c.Programa));
        return false;
    }
    // The call returns once the program has started and does not wait for it, so true says nothing
    // about how the load went.
    if (!QProcess::startDetached(c.Programa, c.Argumentos, c.PastaTrabalho)) {
        Motivo = QStringLiteral("o programa \"%1\" não pôde ser iniciado").arg(QDir::toNativeSeparators(c.Programa));
        return false;
    }
    return true;
}
