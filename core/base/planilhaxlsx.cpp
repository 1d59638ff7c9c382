/*
 * Builds the line input of an external workbook writer and hands it to that program over its
 * standard input. TPlanilhaXlsx gathers column widths and text cells in sorted maps. Linhas turns
 * them into tab-separated lines with escaped text, and Salvar passes those lines to GravarXlsx.
 * GravarXlsx starts the writer with the target file as its only argument, waits for it, and raises
 * through Falhar when the writer cannot start, times out or exits with an error. The writer's path
 * is a process-wide setting that falls back to the executable's folder.
 */
#include "core/base/planilhaxlsx.h"

#include "core/base/erros.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

QString &EscritorDefinido()
{
    static QString caminho;
    return caminho;
}

// Tabs and line breaks inside a text would split the writer's line.
QString ComEscapes(QString t)
{
    // The backslash is doubled first, so the backslashes added for tabs and line breaks are not
    // doubled again: a real tab becomes \t, while a backslash followed by t becomes \\t.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return t;
}

} // namespace

QString CaminhoEscritorXlsx()
{
    if (!EscritorDefinido().isEmpty())
        return EscritorDefinido();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prontivexrep-xlsx"));
}

void DefinirEscritorXlsx(const QString &caminho)
{
    EscritorDefinido() = caminho;
}

void GravarXlsx(const QString &arquivo, const QStringList &linhas)
{
    const QString escritor = CaminhoEscritorXlsx();
    QProcess p;
    p.start(escritor, {arquivo}); // no shell: the name goes as it is
    if (!p.waitForStarted())
        Falhar(QStringLiteral("Não foi possível iniciar o gravador de planilhas %1: %2").arg(escritor, p.errorString()));
    // Every line, the last included, ends with a newline; closing the write channel then tells the
    // writer its input is over.
    p.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    // A few thousand rows take well under a second.
    if (!p.waitForFinished(120000)) {
        // The killed process is waited for again so it has ended before the error is raised.
        p.kill();
        p.waitForFinished();
        Falhar(QStringLiteral("O gravador de planilhas não terminou: %1 não foi salvo.").arg(arquivo));
    }
    // Standard error is read before the exit is checked, so the writer's own message becomes the
    // reason raised.
    const QString erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Falhar(erro.isEmpty() ? QStringLiteral("O gravador de planilhas falhou: %1 não foi salvo.").arg(arquivo) : erro);
}

void TPlanilhaXlsx::Largura(int coluna, double largura)
{
    m_larguras.insert(coluna, largura);
}

void TPlanilhaXlsx::Texto(int linha, int coluna, const QString &texto)
{
    m_textos.insert({linha, coluna}, texto);
}

QStringList TPlanilhaXlsx::Linhas() const
{
    QStringList l{QStringLiteral("sheet\t") + ComEscapes(m_aba)};
    // QMap iterates in key order, so widths come by column and cells by row and then column, since
    // QPair compares first then second.
    for (auto it = m_larguras.cbegin(); it != m_larguras.cend(); ++it)
        l << QStringLiteral("width\t%1\t%2").arg(it.key()).arg(it.value());
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        l << QStringLiteral("s\t%1\t%2\t").arg(it.key().first).arg(it.key().second) + ComEscapes(it.value());
    return l;
}
