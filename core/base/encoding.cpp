/*
 * Converts between QString and Windows-1252 bytes, and decides whether a byte array is UTF-8 or
 * Windows-1252. Both directions share one 32-entry table for the bytes 0x80 to 0x9F, where
 * Windows-1252 departs from Latin-1. Every other byte maps to the same code point.
 */
#include "core/base/encoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined positions.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}

QByteArray ParaWindows1252(const QString &texto)
{
    // One byte per character, written in place: legal files run to millions of characters,
    // nearly all ASCII, which goes across a block at a time.
    QByteArray out(texto.size(), Qt::Uninitialized);
    char *d = out.data();
    const char16_t *s = reinterpret_cast<const char16_t *>(texto.utf16());
    // The output length equals the number of UTF-16 units, so a character outside the Basic
    // Multilingual Plane, which takes two units, becomes two '?'.
    const qsizetype n = texto.size();
    constexpr qsizetype kBloco = 16;
    qsizetype i = 0;
    while (i < n) {
        if (n - i >= kBloco) {
            // OR-ing the 16 units shows in one test whether any of them is 0x80 or above.
            char16_t todos = 0;
            for (qsizetype k = 0; k < kBloco; ++k)
                todos |= s[i + k];
            if (todos < 0x80) {
                for (qsizetype k = 0; k < kBloco; ++k)
                    d[i + k] = char(s[i + k]);
                i += kBloco;
                continue;
            }
        }
        // A block holding any non-ASCII unit, and the last fewer than 16 units, are converted one
        // at a time.
        const qsizetype fim = std::min(n, i + kBloco);
        for (; i < fim; ++i) {
            const char16_t u = s[i];
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
                d[i] = char(u);
                continue;
            }
            char b = '?';
            for (int k = 0; k < 32; ++k) {
                // the five undefined bytes come back from DeWindows1252 as U+0081.. and go home
                if (kFaixa80[k] == 0 ? u == 0x80 + k : kFaixa80[k] == u) {
                    b = char(0x80 + k);
                    break;
                }
            }
            d[i] = b;
        }
    }
    return out;
}

QString DeWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && kFaixa80[b - 0x80] != 0)
            out.append(QChar(kFaixa80[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

QString DeUtf8OuWindows1252(const QByteArray &bytes)
{
    // A BOM means UTF-8 outright, and the BOM is left out of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool ascii = true;
    for (char ch : bytes) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Pure ASCII reads the same in both encodings. An empty array also ends here, as an empty
    // string.
    if (ascii)
        return QString::fromLatin1(bytes);
    // Stateless, so the decoder keeps nothing between calls. Any malformed sequence sets hasError
    // and sends the whole text to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return DeWindows1252(bytes);
}
