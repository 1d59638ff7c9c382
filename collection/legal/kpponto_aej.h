#pragma once
#include "collection/legal/kpponto_conversao.h"
#include "collection/legal/kptxtclass.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

#include <memory>

class QIODevice;
class TKpPonto;

// AEJ of Portaria 671: records 01 to 08, the 99 counts and the signature line, each line of
// fixed columns with no separator. Records fill their own fields (no delimiter, no trimming).
namespace KpPonto_AEJ {

// A date and time of the file: the clock's local wall time, whose zone the line writes from its
// owner. Kept without the machine's zone, which Qt would look up (in the system's zone files)
// for every one made; 30 December 1899 is the zero of the date fields.
QDateTime DataHoraAEJ(const QDate &data, const QTime &hora = QTime(0, 0));
QDateTime DataHoraZeroAEJ();

// Zone text of the date-times: "-03:00", "-3" and "-0300" all give "-0300". Raises EKpErro
// for a text that is no offset.
QString NormalizarFusoHorario(const QString &fuso);

// The machine's offsets at the local times of a span of dates, as TextoDataHoraAEJ writes them
// with no zone, worked out once per day instead of once per date-time (each question costs the
// system a look at its zone files, and a file has a date-time per mark): a day whose noon has
// the offset of the noons on either side keeps it all day. A day next to a change of summer
// time, and a date outside the span, is worked out time by time, as with no table.
class TDeslocamentoLocal
{
public:
    TDeslocamentoLocal(const QDate &de, const QDate &ate);
    // The offset text ("-0300") of a local date and time; hora invalid: midnight.
    QString Zona(const QDate &data, const QTime &hora) const;

private:
    QDate m_de;
    QVector<QString> m_zonas; // from m_de on; empty: worked out time by time
};

// "yyyy-mm-ddThh:mm:00" followed by the zone ("-0300"); with no zone, the offset the machine
// had at that local time (from local when given, its dates' offsets worked out before). Always
// 24 characters.
QString TextoDataHoraAEJ(const QDateTime &valor, const QString &fusoHorario, const TDeslocamentoLocal *local = nullptr);

// Where a line's date-times take their zone: the owner's FusoHorario and its table of the
// machine's offsets.
struct TZonaAEJ
{
    QString fuso;
    const TDeslocamentoLocal *local = nullptr;
};

class TCabecalho : public TKpTXTClass
{
public:
    explicit TCabecalho(const TKpPonto *AOwner = nullptr) : m_owner(AOwner) {}
    QString tipoReg() const { return QStringLiteral("01"); }
    QString versaoAej() const { return QStringLiteral("001"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    TtpIdtEmpregador tpIdtEmpregador = empCNPJ;
    QString idtEmpregador;
    QString caepf;
    QString cno;
    QString razaoOuNome;
    QDateTime dataInicialAej = DataHoraZeroAEJ();
    QDateTime dataFinalAej = DataHoraZeroAEJ();
    QDateTime dataHoraGerAej = DataHoraZeroAEJ();

private:
    const TKpPonto *m_owner;
};

class TRegistro02 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("02"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString idRepAej;
    TtpRep tpRep = tpRepC;
    QString nrRep;
};

class TRegistro03 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("03"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString idtVinculoAej;
    QString cpf;
    QString nomeEmp;
};

class TRegistro04 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("04"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString codHorContratual;
    int durJornada = 0; // minutes
    QString hrEntrada01;
    QString hrSaida01;
    QString hrEntrada02;
    QString hrSaida02;
};

class TRegistro05 : public TKpTXTClass
{
public:
    explicit TRegistro05(const TKpPonto *AOwner = nullptr) : m_owner(AOwner) {}
    QString tipoReg() const { return QStringLiteral("05"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString idtVinculoAej;
    QDateTime dataHoraMarc = DataHoraZeroAEJ();
    QString idRepAej;
    TtpMarc tpMarc = marcEntrada;
    int seqEntSaida = 0;
    TfonteMarc fonteMarc = fontOriginal;
    QString codHorContratual;
    QString motivo;

private:
    const TKpPonto *m_owner;
};

class TRegistro06 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("06"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString idtVinculoAej;
    QString matEsocial;
};

class TRegistro07 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("07"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString idtVinculoAej;
    TtipoAusenOuComp tipoAusenOuComp = acDSR;
    QDateTime data = DataHoraZeroAEJ();
    QString qtMinutos;
    QString tipoMovBH;
};

class TRegistro08 : public TKpTXTClass
{
public:
    QString tipoReg() const { return QStringLiteral("08"); }
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

    QString nomeProg;
    QString versaoProg;
    TtpIdtDesenv tpIdtDesenv = devCNPJ;
    QString idtDesenv;
    QString razaoNomeDesenv;
    QString emailDesenv;
};

// A temporary file of lines already made (Windows-1252): owner-only, removed when the last
// list that names a piece of it goes. Written by one thread at a time.
class TArquivoLinhasAEJ
{
public:
    // Made in pasta (the folder of the file it is for, whose disk takes the lines; empty: the
    // system's temporary folder). Raises EKpErro when the file cannot be made.
    explicit TArquivoLinhasAEJ(const QString &pasta = QString());
    ~TArquivoLinhasAEJ();
    TArquivoLinhasAEJ(const TArquivoLinhasAEJ &) = delete;
    TArquivoLinhasAEJ &operator=(const TArquivoLinhasAEJ &) = delete;
    // Appends the lines and returns where they start. Raises EKpErro on a failed write.
    qint64 Acrescentar(const QByteArray &linhas);
    // Copies tamanho bytes from inicio to the end of destino: inside the system when destino
    // is a file too (where the system cannot, through memory), through memory otherwise. Raises
    // EKpErro with the cause (a full disk) when the copy fails.
    void Copiar(qint64 inicio, qint64 tamanho, QIODevice &destino) const;

private:
    struct TArquivo;
    std::unique_ptr<TArquivo> m_arquivo;
};

// Lines of a list already made, in the order they came: held in memory while they are few and
// beyond that in a temporary file, or pieces of another's file (a worker's). A file of any size
// is never held whole.
class TLinhasAEJ
{
public:
    // pasta: where the temporary file goes (see TArquivoLinhasAEJ).
    explicit TLinhasAEJ(const QString &pasta = QString());
    ~TLinhasAEJ();
    TLinhasAEJ(const TLinhasAEJ &) = delete;
    TLinhasAEJ &operator=(const TLinhasAEJ &) = delete;
    // Raises EKpErro when the temporary file cannot be written.
    void Acrescentar(const QByteArray &linhas, int quantas);
    void Acrescentar(std::shared_ptr<const TArquivoLinhasAEJ> arquivo, qint64 inicio, qint64 tamanho, int quantas);
    int Quantas() const { return m_quantas; }
    // Writes them all to destino, in the order they came.
    void Gravar(QIODevice &destino) const;
    // Writes a text's lines to destino in Windows-1252.
    static void GravarTexto(QIODevice &destino, const QString &texto);

private:
    // A piece: lines in memory (no file) or a range of a file.
    struct TTrecho
    {
        std::shared_ptr<const TArquivoLinhasAEJ> arquivo;
        qint64 inicio = 0, tamanho = 0;
        QByteArray linhas;
    };
    QVector<TTrecho> m_trechos;
    std::shared_ptr<TArquivoLinhasAEJ> m_proprio; // where the pieces in memory go beyond the limit
    QString m_pasta;
    qsizetype m_emMemoria = 0;
    int m_quantas = 0;
};

// Owning list of AEJ records, and the lines of records made elsewhere (AcrescentarLinhas),
// which come first in the file. GetStr joins the lines of the records it holds, in order.
template <class T>
class TListaAEJ : public TListaRegistros<T>
{
public:
    // pasta: where the lines taken wait beyond what memory holds (see TArquivoLinhasAEJ).
    explicit TListaAEJ(const QString &pasta = QString()) : m_linhas(pasta) {}
    QString GetStr() const
    {
        QString out;
        for (int i = 0; i < this->Count(); ++i)
            this->Items(i)->AcrescentarStr(out);
        return out;
    }
    void AcrescentarLinhas(const QByteArray &linhas, int quantas) { m_linhas.Acrescentar(linhas, quantas); }
    void AcrescentarLinhas(std::shared_ptr<const TArquivoLinhasAEJ> arquivo, qint64 inicio, qint64 tamanho, int quantas)
    {
        m_linhas.Acrescentar(std::move(arquivo), inicio, tamanho, quantas);
    }
    // Records of the list in the file: the lines taken and the records held.
    int Total() const { return m_linhas.Quantas() + this->Count(); }
    void Gravar(QIODevice &destino) const;

private:
    TLinhasAEJ m_linhas;
};

template <class T>
void TListaAEJ<T>::Gravar(QIODevice &destino) const
{
    m_linhas.Gravar(destino);
    if (!this->isEmpty())
        TLinhasAEJ::GravarTexto(destino, GetStr());
}

// A list whose records read the zone from the owner.
template <class T>
class TListaAEJComDono : public TListaAEJ<T>
{
public:
    explicit TListaAEJComDono(const TKpPonto *AOwner, const QString &pasta = QString())
        : TListaAEJ<T>(pasta), m_owner(AOwner)
    {
    }
    T *New() { return TListaAEJ<T>::New(m_owner); }

private:
    const TKpPonto *m_owner;
};

using TCabecalhoList = TListaAEJComDono<TCabecalho>;
using TRegistro02List = TListaAEJ<TRegistro02>;
using TRegistro03List = TListaAEJ<TRegistro03>;
using TRegistro04List = TListaAEJ<TRegistro04>;
using TRegistro05List = TListaAEJComDono<TRegistro05>;
using TRegistro06List = TListaAEJ<TRegistro06>;
using TRegistro07List = TListaAEJ<TRegistro07>;
using TRegistro08List = TListaAEJ<TRegistro08>;

class TTrailer : public TKpTXTClass
{
public:
    TTrailer(const TCabecalhoList *oReg01, const TRegistro02List *oReg02, const TRegistro03List *oReg03,
             const TRegistro04List *oReg04, const TRegistro05List *oReg05, const TRegistro06List *oReg06,
             const TRegistro07List *oReg07, const TRegistro08List *oReg08)
        : m_reg01(oReg01), m_reg02(oReg02), m_reg03(oReg03), m_reg04(oReg04), m_reg05(oReg05),
          m_reg06(oReg06), m_reg07(oReg07), m_reg08(oReg08)
    {
    }
    QString tipoReg() const { return QStringLiteral("99"); }
    // Counts the lists as they are when the line is built.
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;

private:
    const TCabecalhoList *m_reg01;
    const TRegistro02List *m_reg02;
    const TRegistro03List *m_reg03;
    const TRegistro04List *m_reg04;
    const TRegistro05List *m_reg05;
    const TRegistro06List *m_reg06;
    const TRegistro07List *m_reg07;
    const TRegistro08List *m_reg08;
};

class TAssinaturaDigital : public TKpTXTClass
{
public:
    QString GetStr() const;
    void AcrescentarStr(QString &linhas) const;
    QString assinDigital = QStringLiteral("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S");
};

} // namespace KpPonto_AEJ

class TPonto_AEJ : public TKpTXTClass
{
public:
    explicit TPonto_AEJ(const TKpPonto *AOwner = nullptr);

    KpPonto_AEJ::TCabecalhoList &Cabecalho() { return *m_cabecalho; }
    KpPonto_AEJ::TRegistro02List &Registro02() { return *m_registro02; }
    KpPonto_AEJ::TRegistro03List &Registro03() { return *m_registro03; }
    KpPonto_AEJ::TRegistro04List &Registro04() { return *m_registro04; }
    KpPonto_AEJ::TRegistro05List &Registro05() { return *m_registro05; }
    KpPonto_AEJ::TRegistro06List &Registro06() { return *m_registro06; }
    KpPonto_AEJ::TRegistro07List &Registro07() { return *m_registro07; }
    KpPonto_AEJ::TRegistro08List &Registro08() { return *m_registro08; }
    KpPonto_AEJ::TTrailer &Trailer() { return *m_trailer; }
    KpPonto_AEJ::TAssinaturaDigital &AssinaturaDigital() { return *m_assinatura; }

    void LimpaRegistros();
    // The whole file to destino: records 01 to 08 grouped by type in the order added, 99,
    // signature.
    void Gravar(QIODevice &destino) const;
    // Writes the file and empties the model; on failure the model keeps its records.
    void SaveToFile(const QString &sFileName);

private:
    std::unique_ptr<KpPonto_AEJ::TCabecalhoList> m_cabecalho;
    std::unique_ptr<KpPonto_AEJ::TRegistro02List> m_registro02;
    std::unique_ptr<KpPonto_AEJ::TRegistro03List> m_registro03;
    std::unique_ptr<KpPonto_AEJ::TRegistro04List> m_registro04;
    std::unique_ptr<KpPonto_AEJ::TRegistro05List> m_registro05;
    std::unique_ptr<KpPonto_AEJ::TRegistro06List> m_registro06;
    std::unique_ptr<KpPonto_AEJ::TRegistro07List> m_registro07;
    std::unique_ptr<KpPonto_AEJ::TRegistro08List> m_registro08;
    std::unique_ptr<KpPonto_AEJ::TTrailer> m_trailer;
    std::unique_ptr<KpPonto_AEJ::TAssinaturaDigital> m_assinatura;
    const TKpPonto *m_owner;
};
