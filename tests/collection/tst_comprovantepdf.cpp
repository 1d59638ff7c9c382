// The punch receipt without database: the file byte for byte against a reference made with
// fixed inputs and clock, its structure (length, cross-reference offsets) read back on its
// own, qpdf and pdftotext on it; the authenticity code; names and page texts; a folder that
// cannot be written.
#include "collection/comprovantes/comprovantepdf.h"
#include "collection/comprovantes/emailcomprovante.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The order is legal name, CNPJ, address, city/UF, postal code; the accents test how the page
// strips them.
TDadosEmpregador Empregador()
{
    return {QStringLiteral("PADARIA PÃO QUENTE LTDA"), QStringLiteral("12.345.678/0001-95"),
            QStringLiteral("Rua das Flores 120 Centro"), QStringLiteral("Cuiabá/MT"), QStringLiteral("78000-000")};
}

// The accents, apostrophe and parentheses exercise the file-name rules and PDF text escaping. The
// fields are name, CPF, registration number, PIS and e-mail.
TDadosTrabalhador Trabalhador()
{
    return {QStringLiteral("JOÃO D'ÁVILA (FILHO)"), QStringLiteral("123.456.789-09"), QStringLiteral("0042"),
            QStringLiteral("12345678901"), QStringLiteral("joao@padaria.test")};
}

TDadosMarcacao Marcacao()
{
    TDadosMarcacao m;
    m.NSR = 1234;
    m.DataMarcacao = QDate(2025, 1, 15);
    m.HoraMarcacao = QStringLiteral("08:30");
    m.Tipo = QStringLiteral("B");
    m.FusoHorario = QStringLiteral("-03:00");
    m.NumeroINPI = QStringLiteral("BR512022000000-0");
    m.CertificadoInfo = QStringLiteral("Certificado Digital PFX A1 ICP-Brasil");
    return m;
}

// A fixed issue time keeps the generated file identical from run to run, so it can be compared
// byte for byte.
const QDateTime kEmissao(QDate(2025, 1, 15), QTime(8, 31, 5));
// The authenticity code expected for Empregador(), Trabalhador() and Marcacao() together.
const QString kHash = QStringLiteral("91AF7B31F469CFF0C3FCCCF24C32A903DE05EE84ADC57F580782ACA6F830CAED");

// Waits up to 30 seconds. A crash reports code -1, and stdout and stderr come back together so a
// failure message can show both.
QString Rodar(const QString &programa, const QStringList &args, int *codigo)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

class TstComprovantePdf : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The receipts folder is created under this temporary home.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    }

    // The receipt of fixed inputs is the reference file, byte for byte; its /Length and its
    // cross-reference table agree with the bytes; qpdf finds nothing wrong; the text reads.
    void arquivoDeReferencia()
    {
        QString caminho, hash;
        QVERIFY(TREPComprovantePDF::GerarComprovantePDF(Empregador(), Trabalhador(), Marcacao(), kEmissao, caminho, hash));
        QCOMPARE(hash, kHash);
        // The file name is the name in capitals without accents, with runs of other characters
        // joined into one underscore, then the date and the time with ":00" seconds added.
        QCOMPARE(caminho, QDir(m_home.path()).filePath(QStringLiteral("RECIBO_FUNCIONARIO/JOAO_D_AVILA_FILHO_15-01-2025_08-30-00.PDF")));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        // The receipt must not be readable by the group or by others.
        QCOMPARE(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        QFile ref(QStringLiteral(PRX_FIXTURES_DIR "/collection/comprovante.pdf"));
        QVERIFY(ref.open(QIODevice::ReadOnly));
        // On a mismatch, the output is saved in the build folder so it can be compared with the
        // reference.
        if (pdf != ref.readAll()) {
            QFile obtido(QStringLiteral(PRX_BINARY_DIR "/tests/collection/comprovante-obtido.pdf"));
            if (obtido.open(QIODevice::WriteOnly))
                obtido.write(pdf);
            QFAIL("O comprovante difere da referência (gravado em comprovante-obtido.pdf).");
        }

        // Structure, read back from the bytes.
        QVERIFY(pdf.startsWith("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n"));
        QVERIFY(pdf.endsWith("%%EOF\r\n"));
        // 8 is the length of "stream\r\n", so conteudo runs from the first content byte to just
        // before "\r\nendstream".
        const qsizetype inicio = pdf.indexOf("stream\r\n") + 8;
        const qsizetype fim = pdf.indexOf("\r\nendstream");
        const QByteArray conteudo = pdf.mid(inicio, fim - inicio);
        QCOMPARE(conteudo.count("\r\n"), 34);
        QVERIFY(conteudo.endsWith("\r\n"));
        // The declared /Length must equal the content's real byte count.
        const QRegularExpressionMatch tamanho = QRegularExpression(QStringLiteral("/Length (\\d+) ")).match(QString::fromLatin1(pdf));
        QCOMPARE(tamanho.captured(1).toLongLong(), conteudo.size());
        // 11 skips "startxref\r\n"; the offset is the number up to the next carriage return.
        const qsizetype xref = QByteArray(pdf.mid(pdf.lastIndexOf("startxref\r\n") + 11)).split('\r').first().toLongLong();
        // A table for objects 0 to 6, where object 0 is the usual free entry.
        QVERIFY(pdf.mid(xref).startsWith("xref\r\n0 7\r\n0000000000 65535 f\r\n"));
        for (int n = 1; n <= 6; ++n) {
            // Entries are 20 bytes long and start after the 11 bytes of "xref\r\n0 7\r\n". Entry n
            // therefore begins at xref + 11 + 20·n, and its first 10 digits must point at "n 0
            // obj".
            const QByteArray entrada = pdf.mid(xref + 11 + 20 * n, 20);
            QVERIFY2(entrada.endsWith(" 00000 n\r\n"), entrada.constData());
            QVERIFY(pdf.mid(entrada.left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj\r\n"));
        }
        // From byte 20 onward, past the header, every byte must be ASCII.
        for (char c : pdf.mid(20))
            QVERIFY(uchar(c) < 0x80);

        int codigo = 0;
        const QString qpdf = Rodar(QStringLiteral("qpdf"), {QStringLiteral("--check"), caminho}, &codigo);
        QVERIFY2(codigo == 0 && !qpdf.contains(QStringLiteral("WARNING")), qPrintable(qpdf));
        // "-" sends the text to stdout; -layout keeps each label on the same line as its value.
        const QString texto = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")}, &codigo);
        QCOMPARE(codigo, 0);
        // The page holds text without accents. The name is checked in two parts, one on each side
        // of its apostrophe.
        for (const char *esperado :
             {"COMPROVANTE DE REGISTRO DE PONTO DO TRABALHADOR", "Razao Social: PADARIA PAO QUENTE LTDA",
              "CNPJ/CPF: 12.345.678/0001-95", "Local da Prestacao: Rua das Flores 120 Centro - Cuiaba/MT CEP: 78000-000",
              "Nome: JOAO D", "AVILA (FILHO)", "CPF: 123.456.789-09", "Matricula: 0042", "PIS: 12345678901",
              "Data da Marcacao: 15/01/2025", "08:30", "-03:00", "NSR (Numero Sequencial de Registro): 1234",
              "Software Emissor: ProntivexREP - Sistema de Registro Eletronico de Ponto",
              "Numero do Registro do Software no INPI: BR512022000000-0",
              "91AF7B31F469CFF0C3FCCCF24C32A903DE05EE84ADC57F580782ACA6F830CAED",
              "Assinatura Digital: Certificado Digital PFX A1 ICP-Brasil", "Emissao: 15/01/2025 08:31:05"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }

    // The authenticity text takes the documents in their file-name form and the zone as
    // given (no default).
    void hash_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("fuso");
        QTest::addColumn<int>("nsr");
        QTest::addColumn<QString>("esperado");
        // Each row changes a single input from the known case, and each change gives a different
        // code. This shows that the CPF as formatted, an empty CPF, an empty zone, and a zero NSR
        // with an empty CNPJ all affect the code.
        QTest::newRow("conhecido") << "123.456.789-09" << "12.345.678/0001-95" << "-03:00" << 1234 << kHash;
        QTest::newRow("cpf só dígitos") << "12345678909" << "12.345.678/0001-95" << "-03:00" << 1234
                                        << "E6D8FBF56A49293397918D134049E426D3743742BE7052ED48303AF622A9B4A0";
        QTest::newRow("cpf vazio") << "" << "12.345.678/0001-95" << "-03:00" << 1234
                                   << "B6A7680FB55FE40C4646FFF96BB516D334DC57F13C31022D37405F2D5D52925B";
        QTest::newRow("fuso vazio") << "123.456.789-09" << "12.345.678/0001-95" << "" << 1234
                                    << "429908A215090EEF97164C54CB7279153B649F76B69CA7DD65BF80B1E2962EC5";
        QTest::newRow("sem NSR e sem CNPJ") << "123.456.789-09" << "" << "-03:00" << 0
                                            << "1DF8A43E5D027D157DFC715B14A7BA715027C62BE297C937391EF192AD348157";
    }
    void hash()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, cnpj);
        QFETCH(QString, fuso);
        QFETCH(int, nsr);
        QFETCH(QString, esperado);
        // The fields come from the fixed data, with only the row's four values replaced.
        TDadosEmpregador e = Empregador();
        e.CNPJCPF = cnpj;
        TDadosTrabalhador t = Trabalhador();
        t.CPF = cpf;
        TDadosMarcacao m = Marcacao();
        m.FusoHorario = fuso;
        m.NSR = nsr;
        QCOMPARE(TREPComprovantePDF::GerarHashMarcacao(e, t, m), esperado);
    }

    // File names and page texts of awkward names.
    void nomes_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("hora");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("pagina");
        // The file name loses the accents and punctuation; on the page, parentheses are escaped
        // with a backslash.
        QTest::newRow("acentos e parênteses") << "JOÃO D'ÁVILA (FILHO)" << "08:30" << 0
                                              << "JOAO_D_AVILA_FILHO_15-01-2025_08-30-00.PDF" << "JOAO D'AVILA \\(FILHO\\)";
        // On the page the euro sign becomes a space; in the file name it merges with its
        // neighbours into one underscore.
        QTest::newRow("euro") << "Zé€Maria" << "08:30" << 0 << "ZE_MARIA_15-01-2025_08-30-00.PDF" << "Ze Maria";
        // A name with no letters gives "COLABORADOR" in the file name, while the page text stays
        // as given.
        QTest::newRow("sem letras") << " --- " << "08:30" << 0 << "COLABORADOR_15-01-2025_08-30-00.PDF" << " --- ";
        QTest::newRow("com segundos") << "ana" << "08:30:15" << 0 << "ANA_15-01-2025_08-30-15.PDF" << "ana";
        // The hour is trimmed, and the backslash is doubled on the page.
        QTest::newRow("barra invertida") << "a\\b" << " 08:30 " << 0 << "A_B_15-01-2025_08-30-00.PDF" << "a\\\\b";
        // A non-zero key is added as a suffix, which keeps receipts from the same minute apart.
        QTest::newRow("com a chave") << "Ana" << "08:30" << 12345 << "ANA_15-01-2025_08-30-00_12345.PDF" << "Ana";
        // On the page the tab and the CR and LF become one space each, hence two spaces before
        // SILVA; the file name merges them into one underscore.
        QTest::newRow("tabulação e quebras") << "ANA\tMARIA\r\nSILVA" << "08:30" << 0
                                             << "ANA_MARIA_SILVA_15-01-2025_08-30-00.PDF" << "ANA MARIA  SILVA";
    }
    void nomes()
    {
        QFETCH(QString, nome);
        QFETCH(QString, hora);
        QFETCH(int, codigo);
        QFETCH(QString, arquivo);
        QFETCH(QString, pagina);
        const QString caminho = TREPComprovantePDF::GerarNomeArquivo(nome, QDate(2025, 1, 15), hora, codigo);
        // The path is simply the folder followed by the name, so the folder is returned with a
        // trailing separator.
        QCOMPARE(caminho, TREPComprovantePDF::ObterDiretorioRecibos() + arquivo);
        QCOMPARE(TREPComprovantePDF::EscaparTextoPDF(nome), pagina);
    }

    void documentos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("cnpjcpf");
        QTest::addColumn<QString>("cpf");
        // 14 digits are formatted as a CNPJ by the combined formatter, while the CPF formatter
        // leaves them unchanged.
        QTest::newRow("cnpj") << "12345678000195" << "12.345.678/0001-95" << "12345678000195";
        QTest::newRow("cpf") << "123.456.789-09" << "123.456.789-09" << "123.456.789-09";
        // 11 digits get the CPF mask from both formatters; values of any other length come back as
        // given.
        QTest::newRow("cpf só dígitos") << "12345678909" << "123.456.789-09" << "123.456.789-09";
        QTest::newRow("curto, como está") << "12.345" << "12.345" << "12.345";
    }
    void documentos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, cnpjcpf);
        QFETCH(QString, cpf);
        QCOMPARE(TREPComprovantePDF::FormatarCNPJCPF(valor), cnpjcpf);
        QCOMPARE(TREPComprovantePDF::FormatarCPF(valor), cpf);
    }

    // The page's fixed defaults: the zone, the grey signature line, document numbers that are
    // neither CPF nor CNPJ.
    void padroesDaPagina()
    {
        TDadosMarcacao m = Marcacao();
        // A blank zone prints as "-03:00" on the page, while the authenticity code still uses the
        // zone as given.
        m.FusoHorario = QStringLiteral("  ");
        // Blank certificate text is replaced by a fixed signature line drawn in grey (0.3).
        m.CertificadoInfo = QStringLiteral(" ");
        TDadosEmpregador e = Empregador();
        e.CNPJCPF = QStringLiteral("123");
        const QByteArray pdf = TREPComprovantePDF::MontarPDF(e, Trabalhador(), m, kHash, kEmissao);
        QVERIFY(pdf.contains("(08:30) Tj /F1 9 Tf 0 0 0 rg ( -03:00) Tj ET\r\n"));
        QVERIFY(pdf.contains("BT /F1 8 Tf 0.3 0.3 0.3 rg 55 385 Td (Assinatura Digital: Assinado digitalmente pelo sistema "
                             "REP-P / Certificado ICP-Brasil) Tj ET\r\n"));
        QVERIFY(pdf.contains("(CNPJ/CPF: 123) Tj ET"));
    }

    // The longest texts the registers accept: every text stays inside its frame on the A4
    // page, whole, without covering another; the frames grow and the page keeps its order.
    void textosLongos()
    {
        // Wide letters, so that each text takes all the room its column allows.
        const auto longo = [](int n, const QString &palavras) { return palavras.repeated(n / palavras.size() + 1).left(n).trimmed(); };
        // Wide capitals and long words, so lines break as late as possible. longo trims its
        // result, so it can be shorter than n: longo(10, nine W's and a space) gives nine W's.
        const QString nomes = QStringLiteral("WAGNER MOURÃO GUSMÃO QUEIROZ DOMINGOS WOLMER MAGALHÃES MOTTA ");
        // The address is two 41-character runs around a ten-W word.
        const QString endereco = longo(41, nomes) + QStringLiteral(" WWWWWWWWWW ") + longo(41, nomes);
        const TDadosEmpregador e{longo(60, QStringLiteral("WWWWWWWWW ")), QStringLiteral("12.345.678/0001-95"), endereco,
                                 longo(41, nomes) + QStringLiteral("/MG"), QStringLiteral("78000-000")};
        // Name of 80 characters, registration number of 25 W's, and a 12-digit PIS, one digit
        // longer than the usual one.
        const TDadosTrabalhador t{longo(80, nomes), QStringLiteral("123.456.789-09"), QString(25, u'W'), QStringLiteral("012345678901"),
                                  QString()};
        TDadosMarcacao m = Marcacao();
        m.NumeroINPI = QString(50, u'W');
        m.CertificadoInfo = QStringLiteral("Certificado Serial: ") + QStringLiteral("0123456789ABCDEF").repeated(7).left(100);
        QString caminho, hash;
        QVERIFY(TREPComprovantePDF::GerarComprovantePDF(e, t, m, kEmissao, caminho, hash));
        // The receipt stays in the build folder to be looked at.
        const QString copia = QStringLiteral(PRX_BINARY_DIR "/tests/collection/comprovante-textos-longos.pdf");
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(copia);
        QFile::copy(caminho, copia);
        // The code covers neither the names nor the address.
        QCOMPARE(hash, TREPComprovantePDF::GerarHashMarcacao(Empregador(), Trabalhador(), m));
        int codigo = 0;
        const QString qpdf = Rodar(QStringLiteral("qpdf"), {QStringLiteral("--check"), caminho}, &codigo);
        QVERIFY2(codigo == 0 && !qpdf.contains(QStringLiteral("WARNING")), qPrintable(qpdf));

        // The frames as the page draws them (fills), in page points from the bottom.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pdf = QString::fromLatin1(f.readAll());
        QList<QRectF> quadros;
        // Filled rectangles ("x y w h re f") are the frames.
        const QRegularExpression re(QStringLiteral("(\\d+) (\\d+) (\\d+) (\\d+) re f\r\n"));
        for (auto i = re.globalMatch(pdf); i.hasNext();) {
            const auto c = i.next();
            quadros << QRectF(c.captured(1).toDouble(), c.captured(2).toDouble(), c.captured(3).toDouble(), c.captured(4).toDouble());
        }
        QCOMPARE(quadros.size(), 5); // the title band and the four blocks
        // In these y-up coordinates, top() is a frame's lower edge and top() + height() its upper
        // edge, so each frame must end below the frame before it.
        for (int i = 1; i < quadros.size(); ++i)
            QVERIFY2(quadros.at(i).top() + quadros.at(i).height() < quadros.at(i - 1).top(), "os quadros se sobrepõem");
        // The stroked rectangle at x 35 with width 525 is the page border.
        const QRegularExpressionMatch borda = QRegularExpression(QStringLiteral("\r\n35 (\\d+) 525 (\\d+) re S\r\n")).match(pdf);
        QVERIFY(borda.hasMatch());
        const QRectF pagina(35, borda.captured(1).toDouble(), 525, borda.captured(2).toDouble());
        QVERIFY(pagina.top() > 0);

        // Each word as a reader places it (pdftotext's top-down y turned to the page's).
        const QString html = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), caminho, QStringLiteral("-")}, &codigo);
        QCOMPARE(codigo, 0);
        struct Palavra { QRectF r; QString t; };
        QList<Palavra> palavras;
        const QRegularExpression rw(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (auto i = rw.globalMatch(html); i.hasNext();) {
            const auto c = i.next();
            const double x0 = c.captured(1).toDouble(), y0 = c.captured(2).toDouble(), x1 = c.captured(3).toDouble(),
                         y1 = c.captured(4).toDouble();
            // 842 is the A4 height in points; yMax measured from the top becomes the word's lower
            // edge measured from the bottom.
            palavras.append({QRectF(x0, 842 - y1, x1 - x0, y1 - y0), c.captured(5)});
        }
        // Guards against a regex that matches nothing, which would make the loop below pass
        // without checking anything.
        QVERIFY(palavras.size() > 100);
        QStringList texto;
        for (qsizetype i = 0; i < palavras.size(); ++i) {
            const Palavra &p = palavras.at(i);
            texto << p.t;
            QVERIFY2(pagina.contains(p.r), qPrintable(p.t));
            // The footer stands below the frames; every other word inside one of them.
            const bool rodape = p.r.bottom() < quadros.last().top();
            QVERIFY2(rodape || std::any_of(quadros.cbegin(), quadros.cend(), [&](const QRectF &q) { return q.contains(p.r); }),
                     qPrintable(p.t));
            // Every pair of words is compared once, so no two words may overlap.
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!palavras.at(j).r.intersects(p.r), qPrintable(palavras.at(j).t + QStringLiteral(" / ") + p.t));
        }
        // Whole: compared without blanks, as a word longer than a line is cut where it reaches the edge.
        const auto junto = [](const QString &s) { return TREPComprovantePDF::RemoverAcentos(s).remove(u' '); };
        const QString lido = texto.join(QString());
        for (const QString &esperado :
             {QStringLiteral("Razao Social: ") + junto(e.RazaoSocial),
              QStringLiteral("Local da Prestacao: ") + junto(endereco) + QStringLiteral(" - ") + junto(e.CidadeUF)
                  + QStringLiteral(" CEP: 78000-000"),
              QStringLiteral("Nome: ") + junto(t.Nome), QStringLiteral("Matricula: ") + t.Matricula + QStringLiteral(" PIS: 012345678901"),
              QStringLiteral("INPI: ") + m.NumeroINPI, QStringLiteral("Assinatura Digital: ") + m.CertificadoInfo,
              QStringLiteral("Emissao: 15/01/2025 08:31:05")})
            QVERIFY2(lido.contains(junto(esperado)), qPrintable(esperado));
    }

    // Two punches of one minute: each receipt keeps its own file.
    void mesmoMinuto()
    {
        // Same punch and minute, told apart only by the row key.
        TDadosMarcacao a = Marcacao(), b = Marcacao();
        a.CodRepAfdRegistro3 = 10;
        b.CodRepAfdRegistro3 = 11;
        QString ca, cb, ha, hb;
        // This overload takes no issue time.
        QVERIFY(TREPComprovantePDF::GerarComprovantePDF(Empregador(), Trabalhador(), a, ca, ha));
        QVERIFY(TREPComprovantePDF::GerarComprovantePDF(Empregador(), Trabalhador(), b, cb, hb));
        QVERIFY(ca != cb);
        QVERIFY(QFile::exists(ca) && QFile::exists(cb));
    }

    // A data folder where the receipts folder cannot be made: false, nothing thrown.
    void pastaInacessivel()
    {
        QTemporaryDir outra;
        // A plain file with the folder's name prevents the receipts folder from being created.
        QFile bloqueio(QDir(outra.path()).filePath(QStringLiteral("RECIBO_FUNCIONARIO")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        qputenv("PRONTIVEX_HOME", outra.path().toLocal8Bit());
        QString caminho, hash;
        const bool ok = TREPComprovantePDF::GerarComprovantePDF(Empregador(), Trabalhador(), Marcacao(), caminho, hash);
        // The home is restored before the checks, so a failure does not affect the later tests.
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        QVERIFY(!ok);
        // The authenticity code is still produced even though the file could not be written.
        QCOMPARE(hash, kHash);
    }

    // Tags in any case, the CPF as stored, the built-in body for a blank template.
    void tags()
    {
        TDadosMarcacao m = Marcacao();
        m.NSR = 0;
        // Tags match in any case, an unknown tag is left as it is, and NSR 0 prints as "0".
        const QString corpo = TREPEmailComprovante::SubstituirTags(
            QStringLiteral("{nome}|{Cpf}|{DATA}|{hora}|{Nsr}|{empresa}|{OUTRA}"), Trabalhador(), Empregador(), m);
        QCOMPARE(corpo, QStringLiteral("JOÃO D'ÁVILA (FILHO)|123.456.789-09|15/01/2025|08:30|0|PADARIA PÃO QUENTE LTDA|{OUTRA}"));
        // A template that is only whitespace and line breaks is treated as blank and replaced by
        // the built-in 10-line body.
        const QString padrao = TREPEmailComprovante::SubstituirTags(QStringLiteral(" \r\n "), Trabalhador(), Empregador(), Marcacao());
        QCOMPARE(padrao.split(QStringLiteral("\r\n")).size(), 10);
        QVERIFY(padrao.startsWith(QStringLiteral("Olá JOÃO D'ÁVILA (FILHO),\r\n\r\n")));
        QVERIFY(padrao.contains(QStringLiteral("referente à marcação efetuada em 15/01/2025 às 08:30.\r\n")));
        QVERIFY(padrao.contains(QStringLiteral("NSR: 1234\r\nEmpresa: PADARIA PÃO QUENTE LTDA\r\n")));
        QVERIFY(padrao.endsWith(QStringLiteral("Departamento Pessoal / RH")));
    }
};

// Nothing here creates widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstComprovantePdf)
#include "tst_comprovantepdf.moc"
