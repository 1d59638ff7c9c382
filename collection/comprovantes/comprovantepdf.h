#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// The worker's receipt of one punch: a one-page PDF 1.4 written byte by byte (no PDF
// library), its authenticity code (SHA-256 of a fixed text built from the punch) and its file
// in the data folder's "RECIBO_FUNCIONARIO". Nothing here reports through exceptions: the
// receipt answers true or false and the caller says why.

struct TDadosEmpregador
{
    QString RazaoSocial;
    QString CNPJCPF;
    QString Endereco;
    QString CidadeUF;
    QString CEP;
};

struct TDadosTrabalhador
{
    QString Nome;
    QString CPF;
    QString Matricula;
    QString PIS;
    QString Email; // carried for the caller
};

struct TDadosMarcacao
{
    qint32 CodRepAfdRegistro3 = 0; // the punch row's key; a positive one goes into the file name
    qint32 NSR = 0;
    QDate DataMarcacao;
    QString HoraMarcacao;
    QString Tipo; // carried for the caller
    QString FusoHorario;
    QString NumeroINPI;
    QString CertificadoInfo;
};

class TREPComprovantePDF
{
public:
    TREPComprovantePDF() = delete;

    // The issuing software as line 29 prints it; also the last field of the authenticity text,
    // so it never changes (codes already issued must keep their value).
    static const QString ProgramaEmissor;

    // The receipts folder with a trailing "/", created (owner-only) when missing. Raises
    // ErroPrx when it cannot be created.
    static QString ObterDiretorioRecibos();

    // Folder + NAME_dd-mm-yyyy_hh-mm-ss[_key].PDF. The punch key is added when positive, so two
    // punches of one minute never share (and overwrite) one file.
    static QString GerarNomeArquivo(const QString &ANomeColaborador, const QDate &AData, const QString &AHora,
                                    qint32 ACodMarcacao = 0);

    // Writes the receipt, replacing a file of the same name; true when the file exists
    // afterwards. ACaminhoPDFGerado and AHashGerado keep what was set before a failure.
    static bool GerarComprovantePDF(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                    const TDadosMarcacao &AMarcacao, QString &ACaminhoPDFGerado,
                                    QString &AHashGerado);
    // The same with the emission moment given (the footer's "Emissao:").
    static bool GerarComprovantePDF(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                    const TDadosMarcacao &AMarcacao, const QDateTime &AEmissao,
                                    QString &ACaminhoPDFGerado, QString &AHashGerado);

    // 64 upper-case hexadecimal digits: SHA-256 of
    // "NSR|yyyy-mm-dd|hora|fuso|CPF as file name|CNPJ/CPF as file name|INPI|program" in UTF-8.
    static QString GerarHashMarcacao(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                     const TDadosMarcacao &AMarcacao);

    // The whole file as written.
    static QByteArray MontarPDF(const TDadosEmpregador &AEmpregador, const TDadosTrabalhador &ATrabalhador,
                                const TDadosMarcacao &AMarcacao, const QString &AHash, const QDateTime &AEmissao);

    // Text helpers of the page and the file name.
    static QString RemoverAcentos(const QString &Texto);
    static QString SanitizarNomeArquivo(const QString &Texto);
    static QString FormatarCNPJCPF(const QString &Texto);
    static QString FormatarCPF(const QString &Texto);
    static QString EscaparTextoPDF(const QString &Texto);
};
