#pragma once
#include <QString>
#include <QStringView>

#include <algorithm>
#include <new>

// A record field's text kept inside the record when it is short, as every field of the ACJEF
// details is (a PIS has 12 digits): a file of tens of thousands of records then allocates and
// frees no text per field. A longer value is kept whole in a QString, so nothing a caller puts
// in is lost before the writer cuts it.
class TTextoCurto
{
public:
    static constexpr qsizetype kCapacidade = 12;

    TTextoCurto() noexcept {}
    TTextoCurto(QStringView v) { Atribuir(v); }
    TTextoCurto(const QString &v) { Atribuir(v); }
    TTextoCurto(const char *v) { AtribuirUtf8(v); }
    TTextoCurto(const TTextoCurto &o) { Atribuir(o.Vista()); }
    ~TTextoCurto() { LiberarLongo(); }

    TTextoCurto &operator=(const TTextoCurto &o)
    {
        if (this != &o)
            Atribuir(o.Vista());
        return *this;
    }
    TTextoCurto &operator=(QStringView v)
    {
        Atribuir(v);
        return *this;
    }
    TTextoCurto &operator=(const QString &v)
    {
        Atribuir(v);
        return *this;
    }
    TTextoCurto &operator=(const char *v)
    {
        AtribuirUtf8(v);
        return *this;
    }

    QStringView Vista() const noexcept
    {
        return m_tamanho < 0 ? QStringView(m_longo) : QStringView(m_curto, m_tamanho);
    }
    QString toString() const { return m_tamanho < 0 ? m_longo : Vista().toString(); }
    operator QString() const { return toString(); }
    qsizetype size() const noexcept { return Vista().size(); }
    bool isEmpty() const noexcept { return size() == 0; }

    friend bool operator==(const TTextoCurto &a, const TTextoCurto &b) noexcept { return a.Vista() == b.Vista(); }
    friend bool operator==(const TTextoCurto &a, const QString &b) noexcept { return a.Vista() == QStringView(b); }
    friend bool operator==(const TTextoCurto &a, QStringView b) noexcept { return a.Vista() == b; }
    friend bool operator==(const TTextoCurto &a, const char *b) { return a.Vista() == QString::fromUtf8(b); }

private:
    void LiberarLongo() noexcept
    {
        if (m_tamanho < 0) {
            m_longo.~QString();
            m_tamanho = 0;
        }
    }

    void Atribuir(QStringView v)
    {
        if (v.size() > kCapacidade) {
            QString longo = v.toString(); // v may be this field's own text
            LiberarLongo();
            new (&m_longo) QString(std::move(longo));
            m_tamanho = -1;
            return;
        }
        // An empty view may have no data at all: copy_n copies nothing then, where memcpy
        // would be handed a null pointer.
        char16_t copia[kCapacidade];
        std::copy_n(v.utf16(), v.size(), copia);
        LiberarLongo();
        std::copy_n(copia, v.size(), m_curto);
        m_tamanho = qint8(v.size());
    }

    void AtribuirUtf8(const char *v)
    {
        // Plain ASCII, as the callers' literals are, is widened in place; anything else is
        // decoded as QString decodes it.
        char16_t curto[kCapacidade];
        qsizetype n = 0;
        for (; v && v[n] != '\0'; ++n) {
            if (n == kCapacidade || static_cast<unsigned char>(v[n]) >= 0x80) {
                Atribuir(QString::fromUtf8(v));
                return;
            }
            curto[n] = char16_t(static_cast<unsigned char>(v[n]));
        }
        Atribuir(QStringView(curto, n));
    }

    union {
        char16_t m_curto[kCapacidade];
        QString m_longo;
    };
    qint8 m_tamanho = 0; // -1: the text is in m_longo
};

inline QStringView VistaTexto(const QString &s) noexcept
{
    return s;
}

inline QStringView VistaTexto(const TTextoCurto &s) noexcept
{
    return s.Vista();
}
