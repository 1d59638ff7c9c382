#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The anchor a heading gets: lower case, blanks as hyphens, punctuation dropped.
QString ancora(const QString &titulo)
{
    // Letters, digits, '-' and '_' are kept in lower case, each space becomes a hyphen, and
    // everything else is dropped. For example "Como rodar os testes!" gives
    // "como-rodar-os-testes". Accented letters are kept, and two spaces give two hyphens.
    QString r;
    for (const QChar c : titulo.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            r += c;
        else if (c == u' ')
            r += u'-';
    }
    return r;
}

QSet<QString> ancoras(const QString &texto)
{
    QSet<QString> r;
    // Any line made of one or more '#' followed by a space and text counts as a heading.
    static const QRegularExpression titulo(QStringLiteral("^#+ (.+)$"), QRegularExpression::MultilineOption);
    for (auto it = titulo.globalMatch(texto); it.hasNext();)
        r << ancora(it.next().captured(1));
    return r;
}

} // namespace

// The README is the newcomer's page: it opens with the two commands and stays short, what
// belongs in docs/ is there, and every link between them leads somewhere.
class TstDocumentacao : public QObject
{
    Q_OBJECT
    const QDir m_raiz{QStringLiteral(PRX_SOURCE_DIR)};

private slots:
    void leiame()
    {
        const QString texto = ler(m_raiz.filePath(QStringLiteral("README.md")));
        QVERIFY(!texto.isEmpty());
        // "## " is also found inside "### ". When no heading exists at all, indexOf gives -1,
        // left(-1) returns the whole text, and both commands may then appear anywhere.
        const qsizetype comandos = texto.indexOf(QStringLiteral("## "));
        QVERIFY(texto.left(comandos).contains(QStringLiteral("`./run.sh`")));
        QVERIFY(texto.left(comandos).contains(QStringLiteral("`./test.sh`")));
        QVERIFY2(texto.toUtf8().size() < 25000, qPrintable(QString::number(texto.toUtf8().size())));
    }

    void ligacoes()
    {
        QStringList arquivos{m_raiz.filePath(QStringLiteral("README.md"))};
        for (const QFileInfo &f : QDir(m_raiz.filePath(QStringLiteral("docs"))).entryInfoList({"*.md"}, QDir::Files))
            arquivos << f.filePath();
        // Captures the target of "[text](target)" up to the first ')' or whitespace, so "(b
        // "title")" yields "b". Links containing "://" and mailto: links are skipped.
        static const QRegularExpression ligacao(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
        QStringList quebradas;
        for (const QString &arquivo : std::as_const(arquivos)) {
            const QString texto = ler(arquivo);
            const QDir pasta = QFileInfo(arquivo).dir();
            for (auto it = ligacao.globalMatch(texto); it.hasNext();) {
                const QString alvo = it.next().captured(1);
                if (alvo.contains(QStringLiteral("://")) || alvo.startsWith(QStringLiteral("mailto:")))
                    continue;
                // The split is at the first '#'. An empty path, as in "(#setup)", means a heading
                // in the same file. Relative paths resolve against the folder of the file that
                // holds the link.
                const QString caminho = alvo.section(u'#', 0, 0), trecho = alvo.section(u'#', 1);
                const QString destino = caminho.isEmpty() ? arquivo : QDir::cleanPath(pasta.filePath(caminho));
                if (!QFileInfo::exists(destino))
                    quebradas << QFileInfo(arquivo).fileName() + QStringLiteral(": ") + alvo;
                else if (!trecho.isEmpty() && destino.endsWith(QStringLiteral(".md"))
                         && !ancoras(ler(destino)).contains(trecho))
                    quebradas << QFileInfo(arquivo).fileName() + QStringLiteral(": ") + alvo;
            }
        }
        QVERIFY2(quebradas.isEmpty(), qPrintable(quebradas.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstDocumentacao)
#include "tst_documentacao.moc"
