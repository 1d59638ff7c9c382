// The workbook writer as a program: a malformed line ends in a reason and leaves no file
// behind (never an abort), and every text reaches the workbook's XML as XML can hold it and as
// a spreadsheet program reads it back.
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Resultado {
    int codigo = -1;
    bool normal = false;
    QString erro;
};

// memoria: the writer's address space, in bytes (0: as it comes).
Resultado Escrever(const QString &arquivo, const QByteArray &entrada, rlim_t memoria = 0)
{
    QProcess p;
    if (memoria > 0)
        p.setChildProcessModifier([memoria] {
            const rlimit limite{memoria, memoria};
            setrlimit(RLIMIT_AS, &limite);
        });
    p.start(QStringLiteral(PRX_ESCRITOR_XLSX), {arquivo});
    if (!p.waitForStarted())
        return {};
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), p.exitStatus() == QProcess::NormalExit, QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

QByteArray Parte(const QString &arquivo, const QString &nome)
{
    QuaZipFile f(arquivo, nome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The texts of the <t> elements, or an error when the XML is not well formed.
QStringList Textos(const QByteArray &xml, QString &erro)
{
    QStringList r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t"))
            r << x.readElementText();
    }
    if (x.hasError())
        erro = x.errorString();
    return r;
}

} // namespace

class TstEscritorXlsx : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // A line that does not read, or that the workbook cannot hold, stops the workbook: exit
    // status 1 with the reason in Portuguese on one line (none of the library's own English
    // messages), the earlier file as it was, no temporary file left.
    void linhasMalFormadas_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("data curta") << QByteArray("d\t0\t0\t1\tdata") << "Data ou hora inválida";
        QTest::newRow("data sem dia") << QByteArray("d\t0\t0\t2024-03\tdata") << "Data ou hora inválida";
        QTest::newRow("mês 13") << QByteArray("d\t0\t0\t2024-13-01\tdata") << "Data ou hora inválida";
        QTest::newRow("hora 25") << QByteArray("d\t0\t0\t25:00\thora") << "Data ou hora inválida";
        QTest::newRow("sem data") << QByteArray("d\t0\t0") << "Linha incompleta";
        QTest::newRow("linha não numérica") << QByteArray("s\tum\t0\ttexto") << "Linha ou coluna inválida";
        QTest::newRow("coluna negativa") << QByteArray("n\t0\t-1\t5") << "Linha ou coluna inválida";
        QTest::newRow("número") << QByteArray("n\t0\t0\t12abc") << "Número inválido";
        QTest::newRow("lógico") << QByteArray("b\t0\t0\tsim") << "Valor lógico inválido";
        QTest::newRow("largura") << QByteArray("width\t0\tlarga") << "Coluna ou largura inválida";
        QTest::newRow("largura nan") << QByteArray("width\t0\tnan") << "Coluna ou largura inválida";
        QTest::newRow("nan") << QByteArray("n\t0\t0\tnan") << "Número inválido";
        QTest::newRow("inf") << QByteArray("n\t0\t0\tinf") << "Número inválido";
        QTest::newRow("-infinity") << QByteArray("n\t0\t0\t-infinity") << "Número inválido";
        QTest::newRow("além do double") << QByteArray("n\t0\t0\t1e999") << "Número inválido";
        QTest::newRow("fórmula nan") << QByteArray("fn\t0\t0\t=1/0\tNAN") << "Número inválido";
        QTest::newRow("31 de fevereiro") << QByteArray("d\t0\t0\t2024-02-31\tdata") << "Data ou hora inválida";
        QTest::newRow("29/02 fora de ano bissexto") << QByteArray("d\t0\t0\t2023-02-29\tdata") << "Data ou hora inválida";
        QTest::newRow("29/02/1900") << QByteArray("d\t0\t0\t1900-02-29\tdata") << "Data ou hora inválida";
        QTest::newRow("31 de abril") << QByteArray("d\t0\t0\t2024-04-31 08:00\tdata") << "Data ou hora inválida";
        QTest::newRow("ano 0000") << QByteArray("d\t0\t0\t0000-01-01\tdata") << "Data ou hora inválida";
        QTest::newRow("antes de 1900") << QByteArray("d\t0\t0\t1899-12-31\tdata") << "Data ou hora inválida";
        QTest::newRow("controle na aba") << QByteArray("sheet\tDa\x01" "dos") << "Caractere de controle no nome de planilha \"Da\\x01dos\"";
        QTest::newRow("tab na aba") << QByteArray("sheet\tDa\\tdos") << "Caractere de controle no nome de planilha \"Da\\tdos\"";
        QTest::newRow("controle na fórmula") << QByteArray("fs\t1\t0\t=\"a\x1F\"\ta") << "Caractere de controle na fórmula";
        QTest::newRow("quebra na fórmula") << QByteArray("fn\t1\t0\t=1+\\n2\t3") << "Caractere de controle na fórmula";
        // What the library itself refuses.
        QTest::newRow("aba vazia") << QByteArray("sheet\t\tx") << "Nome de planilha vazio";
        QTest::newRow("aba longa") << QByteArray("sheet\t") + QByteArray(32, 'A') << "Nome de planilha com mais de 31 caracteres";
        QTest::newRow("aba com colchete") << QByteArray("sheet\tDados[1]") << "Nome de planilha com um dos caracteres";
        QTest::newRow("aba com apóstrofo") << QByteArray("sheet\t'Dados'") << "Nome de planilha que começa ou termina com apóstrofo";
        QTest::newRow("aba repetida") << QByteArray("sheet\tDados\nsheet\tDADOS") << "Nome de planilha repetido: DADOS";
        QTest::newRow("texto longo") << QByteArray("s\t1\t0\t") + QByteArray(32768, 'a')
                                     << "Não foi possível escrever a célula (texto com mais de 32.767 caracteres)";
    }
    void linhasMalFormadas()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, motivo);
        const QString pasta = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(pasta));
        const QString arquivo = pasta + QStringLiteral("/planilha.xlsx");
        {
            QFile anterior(arquivo);
            QVERIFY(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        const Resultado r = Escrever(arquivo, "format\tdata\tdd/mm/yyyy\nformat\thora\thh:mm\ns\t0\t0\tantes\n" + linha + "\n");
        QVERIFY2(r.normal, "o gravador abortou");
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro));
        QVERIFY2(!r.erro.contains(u'\n') && !r.erro.contains(QLatin1String("WARNING")) && !r.erro.contains(QLatin1String("ERROR")),
                 qPrintable(r.erro));
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("planilha.xlsx")});
        QFile depois(arquivo);
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QCOMPARE(depois.readAll(), QByteArray("anterior"));
    }

    // A line longer than the memory the writer has ends the workbook with a reason, like a
    // malformed line: the input does not just end there with what came before saved.
    void linhaAlemDaMemoria()
    {
        std::signal(SIGPIPE, SIG_IGN); // the writer stops reading in the middle of the line
        const QString pasta = m_dir.filePath(QStringLiteral("memoria"));
        QVERIFY(QDir().mkpath(pasta));
        const QString arquivo = pasta + QStringLiteral("/planilha.xlsx");
        const QByteArray entrada = "s\t0\t0\tantes\ns\t1\t0\t" + QByteArray(100 << 20, 'x') + "\ns\t2\t0\tdepois\n";
        const Resultado r = Escrever(arquivo, entrada, rlim_t(160) << 20);
        QVERIFY2(r.normal, "o gravador abortou");
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo ")), qPrintable(r.erro));
        QVERIFY2(r.erro.contains(QStringLiteral("Não foi possível ler a entrada")), qPrintable(r.erro));
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList());
    }

    // A refusal quotes the start of the offending line, cut, however long the line.
    void motivoCitaPedaco_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("motivo");
        const QByteArray longo(10 << 20, 'A');
        QTest::newRow("aba longa") << "sheet\t" + longo << "Nome de planilha com mais de 31 caracteres: AAAA";
        QTest::newRow("controle na aba") << "sheet\t\x01" + longo << "Caractere de controle no nome de planilha \"\\x01AAAA";
        QTest::newRow("linha desconhecida") << "x\t0\t0\t" + longo << "Linha desconhecida: x\\t0\\t0\\tAAAA";
        QTest::newRow("número") << "n\t0\t0\t" + longo << "Número inválido: n\\t0\\t0\\tAAAA";
        QTest::newRow("fórmula") << "fn\t0\t0\t=\x01" + longo + "\t1" << "Caractere de controle na fórmula \"=\\x01AAAA";
    }
    void motivoCitaPedaco()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, motivo);
        const QString arquivo = m_dir.filePath(QStringLiteral("citacao.xlsx"));
        const Resultado r = Escrever(arquivo, linha + "\n");
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro.left(300)));
        QVERIFY2(r.erro.size() < 300 && r.erro.contains(QStringLiteral("AAA...")), qPrintable(r.erro.left(300)));
        QVERIFY(!QFile::exists(arquivo));
    }

    // A day on the calendar goes in as the workbook's day number (29/02 of a leap year, the first
    // and the last day it holds), a time alone as the fraction of a day.
    void datas()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("datas.xlsx"));
        const Resultado r = Escrever(arquivo, "format\tdata\tdd/mm/yyyy\nd\t0\t0\t2024-02-29\tdata\nd\t1\t0\t1900-01-01\tdata\n"
                                              "d\t2\t0\t9999-12-31\tdata\nd\t3\t0\t2000-02-29 12:00\tdata\nd\t4\t0\t18:00\tdata\n");
        QVERIFY2(r.normal && r.codigo == 0, qPrintable(r.erro));
        QXmlStreamReader x(Parte(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")));
        QStringList valores;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v"))
                valores << x.readElementText();
        }
        QCOMPARE(valores, QStringList({"45351", "1", "2958465", "36585.5", "0.75"}));
    }

    // Texts as a spreadsheet program reads them back: characters XML cannot hold are dropped
    // (U+FFFE, U+FFFF) or replaced (bytes that are not UTF-8), a control character and a
    // literal "_xHHHH_" go in the format's escape; the parts stay well formed.
    void textos_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("gravado"); // as the XML holds it, escapes included
        QTest::newRow("comum") << QByteArray("Ação Nº 1 <&>") << QStringLiteral("Ação Nº 1 <&>");
        QTest::newRow("não caracteres") << QByteArray("A\xEF\xBF\xBE" "B\xEF\xBF\xBF" "C") << QStringLiteral("ABC");
        QTest::newRow("utf-8 inválido") << QByteArray("A\xFF" "B\xC3") << QStringLiteral("A\uFFFDB\uFFFD");
        QTest::newRow("controle") << QByteArray("A\x01" "B") << QStringLiteral("A_x0001_B");
        QTest::newRow("escape literal") << QByteArray("_x0041_ e _x00e9_") << QStringLiteral("_x005F_x0041_ e _x005F_x00e9_");
        QTest::newRow("não é escape") << QByteArray("_x004_ _xZZZZ_ x_") << QStringLiteral("_x004_ _xZZZZ_ x_");
    }
    void textos()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, gravado);
        const QString arquivo = m_dir.filePath(QStringLiteral("textos.xlsx"));
        QFile::remove(arquivo);
        const Resultado r = Escrever(arquivo, "sheet\tDados\ns\t0\t0\t" + texto + "\nfs\t1\t0\t=A1\t" + texto + "\n");
        QVERIFY2(r.normal && r.codigo == 0, qPrintable(r.erro));
        QString erro;
        const QStringList t = Textos(Parte(arquivo, QStringLiteral("xl/sharedStrings.xml")), erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(t, QStringList{gravado});
        // The formula's cached text too.
        QXmlStreamReader x(Parte(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")));
        QString valor;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v"))
                valor = x.readElementText();
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        QCOMPARE(valor, gravado);
    }
};

QTEST_MAIN(TstEscritorXlsx)
#include "tst_escritorxlsx.moc"
