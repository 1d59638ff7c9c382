#pragma once
#include "core/base/erros.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Base error of the legal-file layer: carries only a Portuguese message.
class EKpErro : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
    QString Mensagem() const { return mensagem(); }
};

// Errors raised by the fixed-width writer itself (no file name, non-numeric value).
class EKpTXTClassErro : public EKpErro
{
public:
    using EKpErro::EKpErro;
};

using TErrorEvent = std::function<void(const QString &MsnError)>;

// Trims blanks and every control character (code below 33) from both ends.
QString TrimTXT(const QString &s);

// Digit text of a number with a comma as decimal separator and no grouping, rounded
// half away from zero: 12.5 with 2 places is "12,50", 12.4 with 0 places is "12".
QString TextoDecimal(double valor, int decimais);

// Numeric mask ("#,##0.00", "000", ...) with the Brazilian separators.
QString FormatarMascaraNumero(double valor, const QString &mascara);

// Date-time pattern (d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, zzz, "/" and ":").
QString FormatarMascaraDataHora(const QDateTime &valor, const QString &mascara);

// The zero date-time (30 December 1899, midnight).
QDateTime DataHoraZero();

// Small printf-style formatter: %s %d %u %x %f %e %g %%, with optional "-", width and precision.
QString FormatarMensagem(const QString &msg, const QVariantList &args);

// One fixed-width piece of a line per call, plus an optional line buffer with file operations.
// The text fills write a control character inside a value as a blank: a piece never breaks
// its line.
class TKpTXTClass
{
public:
    TKpTXTClass() = default;
    virtual ~TKpTXTClass() = default;
    TKpTXTClass(const TKpTXTClass &) = delete;
    TKpTXTClass &operator=(const TKpTXTClass &) = delete;

    int LinhasBuffer() const { return m_linhasBuffer; }
    void setLinhasBuffer(int valor) { m_linhasBuffer = valor < 0 ? 0 : valor; }
    QString NomeArquivo() const { return m_nomeArquivo; }
    void setNomeArquivo(const QString &valor) { m_nomeArquivo = valor; }
    TErrorEvent OnError() const { return m_onError; }
    void setOnError(const TErrorEvent &valor) { m_onError = valor; }
    QString Delimitador() const { return m_delimitador; }
    void setDelimitador(const QString &valor) { m_delimitador = valor; }
    bool TrimString() const { return m_trimString; }
    void setTrimString(bool valor) { m_trimString = valor; }
    QString CurMascara() const { return m_curMascara; }
    void setCurMascara(const QString &valor) { m_curMascara = valor; }
    bool ReplaceDelimitador() const { return m_replaceDelimitador; }
    void setReplaceDelimitador(bool valor) { m_replaceDelimitador = valor; }
    QStringList &Conteudo() { return m_conteudo; }
    const QStringList &Conteudo() const { return m_conteudo; }

    QString LFill(const QString &Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    QString LFill(const char *Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const
    {
        return LFill(QString::fromUtf8(Value), Size, Nulo, Caracter);
    }
    QString LFill(qint64 Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    QString LFill(int Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const
    {
        return LFill(qint64(Value), Size, Nulo, Caracter);
    }
    QString LFill(double Value, int Size, int Decimal, bool Nulo = false, QChar Caracter = u'0',
                  const QString &Mascara = QString()) const;
    QString LFill(const QDateTime &Value, const QString &Mask, bool Nulo = false) const;
    QString RFill(const QString &Value, int Size = 0, QChar Caracter = u' ') const;
    // LFill (not empty-as-null) and RFill appended to out: a line built field by field.
    void AcrescentarLFill(QString &out, const QString &Value, int Size = 0, QChar Caracter = u'0') const;
    void AcrescentarRFill(QString &out, const QString &Value, int Size = 0, QChar Caracter = u' ') const;
    QString DFill(double Value, int Decimal = 2, bool Nulo = false) const;
    QString VDFill(const QVariant &Value, int Decimal = 2) const;
    QString VLFill(const QVariant &Value, int Size = 0, int Decimal = 2, QChar Caracter = u'0',
                   const QString &Mascara = QString()) const;

    int Add(const QString &AString, bool AddDelimiter = false);
    void WriteBuffer();
    void SaveToFile() { WriteBuffer(); }
    void LoadFromFile();
    void Reset();
    void Check(bool Condicao, const QString &Msg) const;
    void Check(bool Condicao, const QString &Msg, const QVariantList &Fmt) const;

private:
    QString Trim(const QString &s) const { return m_trimString ? TrimTXT(s) : s; }
    // The value as a fill writes it: delimiter removed (semDelimitador), trimmed, control
    // characters as blanks, accents composed. Value itself when none of that changes it.
    QString Ajustado(const QString &Value, bool semDelimitador) const;

    int m_linhasBuffer = 0;
    QString m_nomeArquivo;
    TErrorEvent m_onError;
    QString m_delimitador;
    bool m_trimString = false;
    QString m_curMascara;
    bool m_replaceDelimitador = false;
    QStringList m_conteudo;
};

// Owning list of records: New() appends an empty record and returns it. Records are made in
// blocks of about 64 KB and stay where they were made: a file of tens of thousands of records
// is a few dozen allocations, freed as a few dozen.
template <class T>
class TListaRegistros
{
public:
    TListaRegistros() = default;
    TListaRegistros(const TListaRegistros &) = delete;
    TListaRegistros &operator=(const TListaRegistros &) = delete;
    ~TListaRegistros()
    {
        for (auto it = m_itens.rbegin(); it != m_itens.rend(); ++it)
            (*it)->~T();
    }

    template <class... Args>
    T *New(Args &&...args)
    {
        const size_t n = m_itens.size();
        if (n == m_blocos.size() * kPorBloco)
            m_blocos.push_back(std::make_unique_for_overwrite<TBloco>());
        m_itens.push_back(nullptr);
        void *lugar = m_blocos.back()->bytes + (n % kPorBloco) * sizeof(T);
        try {
            m_itens.back() = new (lugar) T(std::forward<Args>(args)...);
        } catch (...) {
            m_itens.pop_back();
            throw;
        }
        return m_itens.back();
    }
    int Count() const { return int(m_itens.size()); }
    bool isEmpty() const { return m_itens.empty(); }
    T *Items(int i) const { return m_itens.at(size_t(i)); }
    T *operator[](int i) const { return Items(i); }
    // Replaces the record at i with the given one's contents; the given one is freed.
    void setItems(int i, std::unique_ptr<T> registro) { *m_itens.at(size_t(i)) = std::move(*registro); }
    void reserve(int n) { m_itens.reserve(size_t(n)); }

private:
    static constexpr size_t kPorBloco = sizeof(T) >= 65536 ? 1 : 65536 / sizeof(T);
    struct TBloco
    {
        alignas(T) std::byte bytes[sizeof(T) * kPorBloco];
    };

    std::vector<std::unique_ptr<TBloco>> m_blocos;
    std::vector<T *> m_itens;
};
