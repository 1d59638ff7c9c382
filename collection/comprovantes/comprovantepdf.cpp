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

QString Digitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QByteArray Linha(const QString &texto)
{
    // Every text of the page went through RemoverAcentos: Latin-1 is plain ASCII here.
    return texto.toLatin1() + "\r\n";
}

} // namespace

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
    const QString t = RemoverAcentos(Texto);
    QString r;
    r.reserve(t.size() + 8);
    for (QChar c : t) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString TREPComprovantePDF::GerarHashMarcacao(const TDadosEmpregador &AEmpregador,
                                              const TDadosTrabalhador &ATrabalhador, const TDadosMarcacao &AMarcacao)
{
    const QString texto = QStringList{QString::number(AMarcacao.NSR),
                                      AMarcacao.DataMarcacao.toString(QStringLiteral("yyyy-MM-dd")),
                                      AMarcacao.HoraMarcacao,
                                      AMarcacao.FusoHorario,
                                      SanitizarNomeArquivo(ATrabalhador.CPF),
                                      SanitizarNomeArquivo(AEmpregador.CNPJCPF),
                                      AMarcacao.NumeroINPI,
                                      ProgramaEmissor}
                              .join(QLatin1Char('|'));
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

QString TREPComprovantePDF::ObterDiretorioRecibos()
{
    const QString pasta = CriarPastaPrivada(kPastaRecibos);
    if (pasta.isEmpty())
        Falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(CaminhoDados(kPastaRecibos)));
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

QString TREPComprovantePDF::GerarNomeArquivo(const QString &ANomeColaborador, const QDate &AData,
                                             const QString &AHora, qint32 ACodMarcacao)
{
    QString hora = AHora.trimmed().replace(QLatin1Char(':'), QLatin1Char('-'));
    if (hora.size() == 5)
        hora += QStringLiteral("-00");
    QString nome = SanitizarNomeArquivo(ANomeColaborador) + QLatin1Char('_')
                   + AData.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_') + hora;
    if (ACodMarcacao > 0)
        nome += QLatin1Char('_') + QString::number(ACodMarcacao);
    // The time comes from the database: it never names a folder.
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    return ObterDiretorioRecibos() + nome + QStringLiteral(".PDF");
}

QByteArray TREPComprovantePDF::MontarPDF(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                         const TDadosMarcacao &AMarcacao, const QString &AHash,
                                         const QDateTime &AEmissao)
{
    const auto E = [](const QString &t) { return EscaparTextoPDF(t); };
    const QString fuso = AMarcacao.FusoHorario.trimmed().isEmpty() ? QStringLiteral("-03:00") : AMarcacao.FusoHorario;
    const QString emissao = AEmissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString assinatura =
        AMarcacao.CertificadoInfo.trimmed().isEmpty()
            ? QStringLiteral("BT /F1 8 Tf 0.3 0.3 0.3 rg 55 385 Td (Assinatura Digital: Assinado digitalmente pelo sistema "
                             "REP-P / Certificado ICP-Brasil) Tj ET")
            : QStringLiteral("BT /F1 8 Tf 0.1 0.4 0.1 rg 55 385 Td (Assinatura Digital: ") + E(AMarcacao.CertificadoInfo)
                  + QStringLiteral(") Tj ET");

    const QStringList linhas = {
        QStringLiteral("0.5 0.5 0.5 RG 1.5 w"),
        QStringLiteral("35 340 525 465 re S"),
        QStringLiteral("0.15 0.30 0.55 rg"),
        QStringLiteral("36 755 523 49 re f"),
        QStringLiteral("BT /F2 14 Tf 1 1 1 rg 60 780 Td (COMPROVANTE DE REGISTRO DE PONTO DO TRABALHADOR) Tj ET"),
        QStringLiteral("BT /F1 9 Tf 1 1 1 rg 180 763 Td (Portaria MTP n 671/2021 - Registrador Eletronico de Ponto REP-P) Tj ET"),
        QStringLiteral("0.92 0.94 0.98 rg 45 675 505 65 re f"),
        QStringLiteral("0.7 0.75 0.85 RG 0.8 w 45 675 505 65 re S"),
        QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 723 Td (DADOS DO EMPREGADOR) Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 707 Td (Razao Social: ") + E(AEmpregador.RazaoSocial) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 693 Td (CNPJ/CPF: ") + E(FormatarCNPJCPF(AEmpregador.CNPJCPF))
            + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 679 Td (Local da Prestacao: ")
            + E(AEmpregador.Endereco + QStringLiteral(" - ") + AEmpregador.CidadeUF + QStringLiteral(" CEP: ") + AEmpregador.CEP)
            + QStringLiteral(") Tj ET"),
        QStringLiteral("0.92 0.94 0.98 rg 45 600 505 65 re f"),
        QStringLiteral("0.7 0.75 0.85 RG 0.8 w 45 600 505 65 re S"),
        QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 648 Td (DADOS DO TRABALHADOR) Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 632 Td (Nome: ") + E(ATrabalhador.Nome) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 618 Td (CPF: ") + E(FormatarCPF(ATrabalhador.CPF)) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F1 9 Tf 0 0 0 rg 55 604 Td (Matricula: ") + E(ATrabalhador.Matricula) + QStringLiteral("    PIS: ")
            + E(ATrabalhador.PIS) + QStringLiteral(") Tj ET"),
        QStringLiteral("0.97 0.98 1.00 rg 45 490 505 98 re f"),
        QStringLiteral("0.15 0.30 0.55 RG 1.2 w 45 490 505 98 re S"),
        QStringLiteral("BT /F2 11 Tf 0.15 0.30 0.55 rg 55 570 Td (DETALHES DA MARCACAO DE PONTO) Tj ET"),
        QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 548 Td (Data da Marcacao: ) Tj /F1 10 Tf (")
            + AMarcacao.DataMarcacao.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(") Tj ET"),
        // The time and the zone come from the database: escaped like any text, which leaves a
        // proper "hh:mm" as it is and keeps an odd value from breaking the page.
        QStringLiteral("BT /F2 10 Tf 0 0 0 rg 280 548 Td (Horario: ) Tj /F2 13 Tf 0.1 0.5 0.1 rg (") + E(AMarcacao.HoraMarcacao)
            + QStringLiteral(") Tj /F1 9 Tf 0 0 0 rg ( ") + E(fuso) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 528 Td (NSR (Numero Sequencial de Registro): ) Tj /F2 10 Tf 0.15 0.30 0.55 rg (")
            + QString::number(AMarcacao.NSR) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F2 10 Tf 0 0 0 rg 55 508 Td (Tipo de Registro: ) Tj /F1 9 Tf (Marcacao de Ponto Eletronico via "
                       "Programa - REP-P) Tj ET"),
        QStringLiteral("0.92 0.94 0.98 rg 45 375 505 105 re f"),
        QStringLiteral("0.7 0.75 0.85 RG 0.8 w 45 375 505 105 re S"),
        QStringLiteral("BT /F2 10 Tf 0.15 0.30 0.55 rg 55 463 Td (DADOS DE AUTENTICIDADE E INVIOLABILIDADE) Tj ET"),
        QStringLiteral("BT /F1 8.5 Tf 0 0 0 rg 55 448 Td (Software Emissor: ") + E(ProgramaEmissor) + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F1 8.5 Tf 0 0 0 rg 55 434 Td (Numero do Registro do Software no INPI: ") + E(AMarcacao.NumeroINPI)
            + QStringLiteral(") Tj ET"),
        QStringLiteral("BT /F2 8.5 Tf 0 0 0 rg 55 418 Td (Codigo Hash da Marcacao (SHA-256):) Tj ET"),
        QStringLiteral("BT /F1 7.5 Tf 0.2 0.2 0.2 rg 55 405 Td (") + AHash + QStringLiteral(") Tj ET"),
        assinatura,
        QStringLiteral("BT /F1 8 Tf 0.4 0.4 0.4 rg 50 350 Td (Documento emitido eletronicamente em conformidade com o Art. 80 "
                       "da Portaria MTP n 671/2021. Emissao: ")
            + emissao + QStringLiteral(") Tj ET"),
    };
    QByteArray conteudo;
    for (const QString &l : linhas)
        conteudo += Linha(l);

    QByteArray pdf;
    QList<qsizetype> deslocamentos;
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
    objeto(4, "<< /Length " + QByteArray::number(conteudo.size()) + " >>\r\nstream\r\n" + conteudo + "\r\nendstream\r\n");
    objeto(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\r\n");
    objeto(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>\r\n");
    const qsizetype xref = pdf.size();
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
    return GerarComprovantePDF(AEmpregador, ATrabalhador, AMarcacao, QDateTime::currentDateTime(), ACaminhoPDFGerado,
                               AHashGerado);
}

bool TREPComprovantePDF::GerarComprovantePDF(const TDadosEmpregador &AEmpregador,
                                             const TDadosTrabalhador &ATrabalhador, const TDadosMarcacao &AMarcacao,
                                             const QDateTime &AEmissao, QString &ACaminhoPDFGerado,
                                             QString &AHashGerado)
{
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
        if (!AbrirGravacaoPrivada(arquivo) || arquivo.write(pdf) != pdf.size() || !arquivo.commit())
            return false;
        return QFileInfo::exists(ACaminhoPDFGerado);
    } catch (...) {
        return false;
    }
}
