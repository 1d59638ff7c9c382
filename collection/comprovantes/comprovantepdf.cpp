/*
 * Produces the punch receipt: an authenticity hash of the punch, a file name in the receipts
 * folder, and a one-page PDF built as raw bytes. GerarComprovantePDF computes the hash, derives
 * the path, asks MontarPDF for the bytes and writes them through QSaveFile, turning any exception
 * into false. MontarPDF lays the page out as a content stream of text and rectangle operators. It
 * measures user texts with the Helvetica width table, so long ones wrap and push later frames
 * down. It then wraps the stream in six numbered objects with a table of their byte offsets.
 */
#include "collection/comprovantes/comprovantepdf.h"

#include "core/base/datafolder.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

const QString TREPComprovantePDF::ProgramaEmissor =
    QStringLiteral("ProntivexREP - Sistema de Registro Eletronico de Ponto");

namespace {

const QString kPastaRecibos = QStringLiteral("RECIBO_FUNCIONARIO");

QByteArray Linha(const QString &texto)
{
    // Every text of the page went through RemoverAcentos: Latin-1 is plain ASCII here.
    return texto.toLatin1() + "\r\n";
}

// Helvetica's widths of the characters 32 to 126 (standard encoding), in thousandths of the
// font size: what a viewer uses for the page's F1.
constexpr short kLarguraHelvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,  556,
    556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778,
    722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278,
    278, 278, 469, 556, 222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

// The texts of a frame start at x 55 and end 10 points before its right edge (550).
constexpr double kLarguraLinha = 485;

// Sums the table widths and scales them by the size, counting any character outside 32 to 126 as a
// blank; a sum of 1000 units at size 9 gives 9 points.
double LarguraHelvetica(QStringView texto, double tamanho)
{
    int soma = 0;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        soma += u >= 32 && u <= 126 ? kLarguraHelvetica[u - 32] : kLarguraHelvetica[0];
    }
    return soma * tamanho / 1000.0;
}

// A user's text as the page prints it: accents removed, and a tab, CR, LF or other control
// character as a blank (raw, it would break the page's line of text).
QString TextoPagina(const QString &texto)
{
    // After RemoverAcentos every character is below 0x80, so only ASCII control characters are
    // left to replace.
    QString t = TREPComprovantePDF::RemoverAcentos(texto);
    for (QChar &c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return t;
}

// Escapes the three characters that would end or alter a PDF literal string: "a(b)" becomes
// "a\(b\)".
QString Escapar(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (QChar c : texto) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// A page text broken into lines of at most kLarguraLinha at the size given: at blanks, a word
// longer than a line cut where it reaches the edge. A text that fits stays one line as it is.
QStringList Quebrar(const QString &texto, double tamanho)
{
    // A text that fits is returned untouched. Only wrapped texts lose repeated blanks, since the
    // split skips empty parts.
    if (LarguraHelvetica(texto, tamanho) <= kLarguraLinha)
        return {texto};
    QStringList linhas;
    QString linha;
    const auto cabe = [&](const QString &t) { return LarguraHelvetica(t, tamanho) <= kLarguraLinha; };
    for (const QString &palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString junta = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
        // Words are added to the current line while the joined text still fits; otherwise the
        // current line is emitted and the word starts a new one.
        if (cabe(junta)) {
            linha = junta;
            continue;
        }
        if (!linha.isEmpty())
            linhas << linha;
        linha = palavra;
        // A word wider than a line is cut greedily, with n growing while one more character fits.
        // n starts at 1, so even one character wider than the line goes out alone and the loop
        // always moves on.
        while (!cabe(linha)) {
            qsizetype n = 1;
            while (n < linha.size() && cabe(linha.left(n + 1)))
                ++n;
            linhas << linha.left(n);
            linha = linha.mid(n);
        }
    }
    // The list is never empty: a too-wide text made only of blanks gives one empty line.
    if (!linha.isEmpty() || linhas.isEmpty())
        linhas << linha;
    return linhas;
}

} // namespace

// ASCII passes through. Each listed accented letter maps to the letter at the same index of para,
// so "ção" becomes "cao". Any other non-ASCII character becomes a blank, so the result is always
// ASCII.
QString TREPComprovantePDF::RemoverAcentos(const QString &Texto)
{
    static const QString de = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
    static const QString para = QStringLiteral("aaaaaeeeeiiiiooooouuuucnAAAAAEEEEIIIIOOOOOUUUUCN");
    QString r;
    r.reserve(Texto.size());
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto.at(i);
        if (c.unicode() < 0x80) {
            r += c;
            continue;
        }
        const qsizetype p = de.indexOf(c);
        r += p >= 0 ? para.at(p) : QLatin1Char(' ');
        // A character outside the first plane is one character: one blank.
        if (c.isHighSurrogate() && i + 1 < Texto.size() && Texto.at(i + 1).isLowSurrogate())
            ++i;
    }
    return r;
}

// Keeps runs of A-Z and 0-9 and joins them with a single "_": " José da Silva-Jr " becomes
// "JOSE_DA_SILVA_JR". Separators before the first kept character are dropped, and a text with
// nothing kept gives "COLABORADOR".
QString TREPComprovantePDF::SanitizarNomeArquivo(const QString &Texto)
{
    const QString t = RemoverAcentos(Texto.trimmed()).toUpper();
    QString r;
    bool separador = false;
    for (QChar c : t) {
        const bool valido = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (valido) {
            if (separador && !r.isEmpty())
                r += QLatin1Char('_');
            separador = false;
            r += c;
        } else {
            separador = true;
        }
    }
    return r.isEmpty() ? QStringLiteral("COLABORADOR") : r;
}

// 14 digits are formatted as a CNPJ and 11 as a CPF. Anything else comes back exactly as given,
// not reduced to digits.
QString TREPComprovantePDF::FormatarCNPJCPF(const QString &Texto)
{
    const QString d = Digitos(Texto);
    if (d.size() == 14)
        return ::FormatarCNPJ(d);
    if (d.size() == 11)
        return ::FormatarCPF(d);
    return Texto;
}

QString TREPComprovantePDF::FormatarCPF(const QString &Texto)
{
    const QString d = Digitos(Texto);
    return d.size() == 11 ? ::FormatarCPF(d) : Texto;
}

QString TREPComprovantePDF::EscaparTextoPDF(const QString &Texto)
{
    // For texts placed on the page without wrapping: the same cleaning as wrapped texts, then
    // escaping.
    return Escapar(TextoPagina(Texto));
}

QString TREPComprovantePDF::GerarHashMarcacao(const TDadosEmpregador &AEmpregador,
                                              const TDadosTrabalhador &ATrabalhador, const TDadosMarcacao &AMarcacao)
{
    // The CPF and CNPJ go through SanitizarNomeArquivo, so "123.456.789-09" enters as
    // "123_456_789_09" and an empty one as "COLABORADOR". Changing how any field is written would
    // give a different code for the same punch.
    const QString texto = QStringList{QString::number(AMarcacao.NSR),
                                      AMarcacao.DataMarcacao.toString(QStringLiteral("yyyy-MM-dd")),
                                      AMarcacao.HoraMarcacao,
                                      AMarcacao.FusoHorario,
                                      SanitizarNomeArquivo(ATrabalhador.CPF),
                                      SanitizarNomeArquivo(AEmpregador.CNPJCPF),
                                      AMarcacao.NumeroINPI,
                                      ProgramaEmissor}
                              .join(QLatin1Char('|'));
    // The 32-byte digest as upper-case hex: 64 characters.
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

QString TREPComprovantePDF::ObterDiretorioRecibos()
{
    // An empty result means the folder could not be made; Falhar raises with the intended path.
    const QString pasta = CriarPastaPrivada(kPastaRecibos);
    if (pasta.isEmpty())
        Falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(CaminhoDados(kPastaRecibos)));
    // GerarNomeArquivo appends the name directly, so the slash must be there.
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

QString TREPComprovantePDF::GerarNomeArquivo(const QString &ANomeColaborador, const QDate &AData,
                                             const QString &AHora, qint32 ACodMarcacao)
{
    // "08:15" becomes "08-15" and then "08-15-00", and "08:15:30" becomes "08-15-30"; any other
    // length is kept as it comes.
    QString hora = AHora.trimmed().replace(QLatin1Char(':'), QLatin1Char('-'));
    if (hora.size() == 5)
        hora += QStringLiteral("-00");
    QString nome = SanitizarNomeArquivo(ANomeColaborador) + QLatin1Char('_')
                   + AData.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_') + hora;
    if (ACodMarcacao > 0)
        nome += QLatin1Char('_') + QString::number(ACodMarcacao);
    // The time comes from the database: it never names a folder.
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    // ObterDiretorioRecibos may raise here; GerarComprovantePDF turns that into false.
    return ObterDiretorioRecibos() + nome + QStringLiteral(".PDF");
}

QByteArray TREPComprovantePDF::MontarPDF(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                         const TDadosMarcacao &AMarcacao, const QString &AHash,
                                         const QDateTime &AEmissao)
{
    const auto E = [](const QString &t) { return EscaparTextoPDF(t); };
    // The "-03:00" default applies only to the page; the hash uses FusoHorario as stored.
    const QString fuso = AMarcacao.FusoHorario.trimmed().isEmpty() ? QStringLiteral("-03:00") : AMarcacao.FusoHorario;
    const QString emissao = AEmissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const auto N = [](int n) { return QString::number(n); };

    // The frames are laid out from the top: a text that needs more lines than one makes its
    // frame taller by a line each, and moves what follows down (desce: points moved so far).
    // A text that fits keeps the page as it always was.
    int desce = 0;
    QStringList corpo;
    // Places each wrapped line entrelinha points below the previous one, all shifted up by desce.
    // It returns the extra height: 0 for one line, and 22 for three lines at 11.
    const auto texto = [&](const QString &estilo, double tamanho, int x, int y, int entrelinha, const QString &t) {
        int n = 0;
        for (const QString &l : Quebrar(TextoPagina(t), tamanho))
            corpo << QStringLiteral("BT %1 %2 %3 Td (%4) Tj ET").arg(estilo, N(x), N(y - desce - entrelinha * n++), Escapar(l));
        return entrelinha * (n - 1);
    };
    // Lines that never wrap; only desce moves them, so inside a frame the caller subtracts that
    // frame's own extra from y.
    const auto fixo = [&](const QString &antes, int y, const QString &depois) {
        corpo << antes + N(y - desce) + depois;
    };
    // A frame's fill and border, from its top down to the bottom of its texts.
    const auto quadro = [&](qsizetype onde, const QString &fundo, const QString &borda, int topo, int altura, int extra) {
        const QString re = QStringLiteral("45 %1 505 %2 re").arg(N(topo - altura - desce - extra), N(altura + extra));
        corpo.insert(onde, QStringLiteral("%1 %2 f").arg(fundo, re));
        corpo.insert(onde + 1, QStringLiteral("%1 %2 S").arg(borda, re));
    };
    const QString preto9 = QStringLiteral("/F1 9 Tf 0 0 0 rg");

    // DADOS DO EMPREGADOR
    qsizetype inicio = corpo.size();
    int extra = 0;
    fixo(QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 "), 723, QStringLiteral(" Td (DADOS DO EMPREGADOR) Tj ET"));
    // Each text starts below the extra lines of the texts above it in the same frame.
    extra += texto(preto9, 9, 55, 707 - extra, 11, QStringLiteral("Razao Social: ") + AEmpregador.RazaoSocial);
    extra += texto(preto9, 9, 55, 693 - extra, 11, QStringLiteral("CNPJ/CPF: ") + FormatarCNPJCPF(AEmpregador.CNPJCPF));
    extra += texto(preto9, 9, 55, 679 - extra, 11,
                   QStringLiteral("Local da Prestacao: ") + AEmpregador.Endereco + QStringLiteral(" - ") + AEmpregador.CidadeUF
                       + QStringLiteral(" CEP: ") + AEmpregador.CEP);
    quadro(inicio, QStringLiteral("0.92 0.94 0.98 rg"), QStringLiteral("0.7 0.75 0.85 RG 0.8 w"), 740, 65, extra);
    // The frame's growth is added only after its rectangle is drawn, so every later frame and line
    // moves down by it.
    desce += extra;

    // DADOS DO TRABALHADOR
    inicio = corpo.size();
    extra = 0;
    fixo(QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 "), 648, QStringLiteral(" Td (DADOS DO TRABALHADOR) Tj ET"));
    extra += texto(preto9, 9, 55, 632 - extra, 11, QStringLiteral("Nome: ") + ATrabalhador.Nome);
    extra += texto(preto9, 9, 55, 618 - extra, 11, QStringLiteral("CPF: ") + FormatarCPF(ATrabalhador.CPF));
    extra += texto(preto9, 9, 55, 604 - extra, 11,
                   QStringLiteral("Matricula: ") + ATrabalhador.Matricula + QStringLiteral("    PIS: ") + ATrabalhador.PIS);
    quadro(inicio, QStringLiteral("0.92 0.94 0.98 rg"), QStringLiteral("0.7 0.75 0.85 RG 0.8 w"), 665, 65, extra);
    desce += extra;

    // DETALHES DA MARCACAO DE PONTO: fixed texts, a date, a time and a number.
    quadro(corpo.size(), QStringLiteral("0.97 0.98 1.00 rg"), QStringLiteral("0.15 0.30 0.55 RG 1.2 w"), 588, 98, 0);
    fixo(QStringLiteral("BT /F2 11 Tf 0.15 0.30 0.55 rg 55 "), 570, QStringLiteral(" Td (DETALHES DA MARCACAO DE PONTO) Tj ET"));
    fixo(QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 "), 548,
         QStringLiteral(" Td (Data da Marcacao: ) Tj /F1 10 Tf (") + AMarcacao.DataMarcacao.toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral(") Tj ET"));
    // The time and the zone come from the database: escaped like any text, which leaves a
    // proper "hh:mm" as it is and keeps an odd value from breaking the page.
    fixo(QStringLiteral("BT /F2 10 Tf 0 0 0 rg 280 "), 548,
         QStringLiteral(" Td (Horario: ) Tj /F2 13 Tf 0.1 0.5 0.1 rg (") + E(AMarcacao.HoraMarcacao)
             + QStringLiteral(") Tj /F1 9 Tf 0 0 0 rg ( ") + E(fuso) + QStringLiteral(") Tj ET"));
    fixo(QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 "), 528,
         QStringLiteral(" Td (NSR (Numero Sequencial de Registro): ) Tj /F2 10 Tf 0.15 0.30 0.55 rg (") + N(AMarcacao.NSR)
             + QStringLiteral(") Tj ET"));
    fixo(QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 "), 508,
         QStringLiteral(" Td (Tipo de Registro: ) Tj /F1 9 Tf (Marcacao de Ponto Eletronico via Programa - REP-P) Tj ET"));

    // DADOS DE AUTENTICIDADE E INVIOLABILIDADE
    inicio = corpo.size();
    extra = 0;
    fixo(QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 "), 463, QStringLiteral(" Td (DADOS DE AUTENTICIDADE E INVIOLABILIDADE) Tj ET"));
    fixo(QStringLiteral("BT /F1 8.5 Tf 0 0 0 rg 55 "), 448,
         QStringLiteral(" Td (Software Emissor: ") + E(ProgramaEmissor) + QStringLiteral(") Tj ET"));
    extra += texto(QStringLiteral("/F1 8.5 Tf 0 0 0 rg"), 8.5, 55, 434, 10,
                   QStringLiteral("Numero do Registro do Software no INPI: ") + AMarcacao.NumeroINPI);
    // The hash title and value follow the extra lines of the INPI text above them.
    fixo(QStringLiteral("BT /F2 8.5 Tf 0 0 0 rg 55 "), 418 - extra, QStringLiteral(" Td (Codigo Hash da Marcacao (SHA-256):) Tj ET"));
    fixo(QStringLiteral("BT /F1 7.5 Tf 0.2 0.2 0.2 rg 55 "), 405 - extra, QStringLiteral(" Td (") + AHash + QStringLiteral(") Tj ET"));
    // With no certificate text, a fixed sentence is printed. Otherwise the given text wraps and
    // may grow the frame.
    if (AMarcacao.CertificadoInfo.trimmed().isEmpty())
        fixo(QStringLiteral("BT /F1 8 Tf 0.3 0.3 0.3 rg 55 "), 385 - extra,
             QStringLiteral(" Td (Assinatura Digital: Assinado digitalmente pelo sistema REP-P / Certificado ICP-Brasil) Tj ET"));
    else
        extra += texto(QStringLiteral("/F1 8 Tf 0.1 0.4 0.1 rg"), 8, 55, 385 - extra, 10,
                       QStringLiteral("Assinatura Digital: ") + AMarcacao.CertificadoInfo);
    quadro(inicio, QStringLiteral("0.92 0.94 0.98 rg"), QStringLiteral("0.7 0.75 0.85 RG 0.8 w"), 480, 105, extra);
    desce += extra;

    fixo(QStringLiteral("BT /F1 8 Tf 0.4 0.4 0.4 rg 50 "), 350,
         QStringLiteral(" Td (Documento emitido eletronicamente em conformidade com o Art. 80 da Portaria MTP n 671/2021. "
                        "Emissao: ")
             + emissao + QStringLiteral(") Tj ET"));

    // The page's outer frame and the title band above the frames.
    const QStringList linhas = QStringList{
        QStringLiteral("0.5 0.5 0.5 RG 1.5 w"),
        QStringLiteral("35 %1 525 %2 re S").arg(N(340 - desce), N(465 + desce)),
        QStringLiteral("0.15 0.30 0.55 rg"),
        QStringLiteral("36 755 523 49 re f"),
        QStringLiteral("BT /F2 14 Tf 1 1 1 rg 60 780 Td (COMPROVANTE DE REGISTRO DE PONTO DO TRABALHADOR) Tj ET"),
        QStringLiteral("BT /F1 9 Tf 1 1 1 rg 180 763 Td (Portaria MTP n 671/2021 - Registrador Eletronico de Ponto REP-P) Tj ET"),
    } + corpo;
    QByteArray conteudo;
    for (const QString &l : linhas)
        conteudo += Linha(l);

    QByteArray pdf;
    QList<qsizetype> deslocamentos;
    // Records each object's byte offset before appending it; the cross-reference table lists these
    // in object order, 1 to 6.
    const auto objeto = [&](int n, const QByteArray &corpo) {
        deslocamentos << pdf.size();
        pdf += QByteArray::number(n) + " 0 obj\r\n" + corpo + "endobj\r\n";
    };
    pdf += "%PDF-1.4\r\n";
    pdf += "%\xE2\xE3\xCF\xD3\r\n";
    objeto(1, "<< /Type /Catalog /Pages 2 0 R >>\r\n");
    objeto(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\r\n");
    objeto(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
              "/F2 6 0 R >> >> >>\r\n");
    // Length counts only the content bytes; the CR LF before endstream lies outside it.
    objeto(4, "<< /Length " + QByteArray::number(conteudo.size()) + " >>\r\nstream\r\n" + conteudo + "\r\nendstream\r\n");
    objeto(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\r\n");
    objeto(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>\r\n");
    // startxref at the end must give this offset of the "xref" keyword.
    const qsizetype xref = pdf.size();
    // Seven entries: the free object 0 and the six objects written above.
    pdf += "xref\r\n0 7\r\n";
    pdf += "0000000000 65535 f\r\n";
    for (qsizetype d : std::as_const(deslocamentos))
        pdf += QStringLiteral("%1 00000 n\r\n").arg(d, 10, 10, QLatin1Char('0')).toLatin1();
    pdf += "trailer\r\n<< /Size 7 /Root 1 0 R >>\r\nstartxref\r\n" + QByteArray::number(xref) + "\r\n%%EOF\r\n";
    return pdf;
}

bool TREPComprovantePDF::GerarComprovantePDF(const TDadosEmpregador &AEmpregador,
                                             const TDadosTrabalhador &ATrabalhador, const TDadosMarcacao &AMarcacao,
                                             QString &ACaminhoPDFGerado, QString &AHashGerado)
{
    // Only the footer's emission time depends on this moment; the hash does not.
    return GerarComprovantePDF(AEmpregador, ATrabalhador, AMarcacao, QDateTime::currentDateTime(), ACaminhoPDFGerado,
                               AHashGerado);
}

bool TREPComprovantePDF::GerarComprovantePDF(const TDadosEmpregador &AEmpregador,
                                             const TDadosTrabalhador &ATrabalhador, const TDadosMarcacao &AMarcacao,
                                             const QDateTime &AEmissao, QString &ACaminhoPDFGerado,
                                             QString &AHashGerado)
{
    // Cleared first, so after a failure each output holds either nothing or what was computed
    // before the failing step.
    ACaminhoPDFGerado.clear();
    AHashGerado.clear();
    try {
        AHashGerado = GerarHashMarcacao(AEmpregador, ATrabalhador, AMarcacao);
        ACaminhoPDFGerado = GerarNomeArquivo(ATrabalhador.Nome, AMarcacao.DataMarcacao, AMarcacao.HoraMarcacao,
                                             AMarcacao.CodRepAfdRegistro3);
        const QByteArray pdf = MontarPDF(AEmpregador, ATrabalhador, AMarcacao, AHashGerado, AEmissao);
        // Written aside and put in place whole: a reader never sees half a receipt, and a
        // failed write leaves the previous one.
        QSaveFile arquivo(ACaminhoPDFGerado);
        // If any step fails, the uncommitted QSaveFile is discarded and an earlier file of that
        // name stays.
        if (!AbrirGravacaoPrivada(arquivo) || arquivo.write(pdf) != pdf.size() || !arquivo.commit())
            return false;
        return QFileInfo::exists(ACaminhoPDFGerado);
    } catch (...) {
        return false;
    }
}
