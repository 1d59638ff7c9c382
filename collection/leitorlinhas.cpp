/*
 * Reads a file in 1 MiB blocks and hands out one line per Proxima call. The constructor opens the
 * file, picks the encoding from a byte-order mark and skips the mark. encher appends the next
 * block and drops the lines already handed out, shifting m_pos and m_busca so they still point at
 * the same characters. proximaBytes works on raw bytes and proximaTexto on decoded UTF-16 text,
 * and both follow the same scan: search from m_busca, keep only the start of an over-long line,
 * and at end of file return any unterminated rest as a last line. Bytes are decoded one line at a
 * time, so each line of an unmarked file is read as UTF-8 or Windows-1252 on its own.
 */
#include "collection/leitorlinhas.h"

#include "core/base/encoding.h"
#include "core/base/erros.h"

namespace {
// Size of each read: 1 << 20 = 1,048,576 bytes. A line longer than one block just keeps the scan
// going over several refills.
constexpr qint64 kBloco = 1 << 20;
}

TLeitorLinhas::TLeitorLinhas(const QString &arquivo, qsizetype limite)
    : m_arquivo(arquivo)
    , m_f(arquivo)
    , m_limite(limite)
{
    if (!m_f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, m_f.errorString()));
    // peek consumes nothing, so a file without a mark is still read from its first byte.
    const QByteArray inicio = m_f.peek(3);
    if (inicio.startsWith("\xEF\xBB\xBF")) {
        m_cod = Codificacao::Utf8;
        m_f.read(3);
    } else if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) {
        m_cod = Codificacao::Utf16;
        // FF FE means little-endian and FE FF big-endian. The decoder carries its state from one
        // block to the next, so a character split across two reads is joined.
        m_decoder = QStringDecoder(inicio.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        m_f.read(2);
    }
}

// Once a read comes back empty, m_fimArquivo stays set and every later call answers false without
// touching the file.
bool TLeitorLinhas::encher()
{
    if (m_fimArquivo)
        return false;
    const QByteArray bloco = m_f.read(kBloco);
    if (m_f.error() != QFileDevice::NoError)
        Falhar(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(m_arquivo, m_f.errorString()));
    if (bloco.isEmpty()) {
        m_fimArquivo = true;
        return false;
    }
    // What was already searched stays searched: only the new block is scanned.
    m_busca -= m_pos;
    // Only the units before m_pos are removed, so m_busca, lowered by the same amount just above,
    // still marks the first unsearched unit. For example, m_pos 900 and m_busca 1000 become 0 and
    // 100.
    if (m_cod == Codificacao::Utf16) {
        m_texto.remove(0, m_pos);
        m_texto += m_decoder.decode(bloco);
    } else {
        m_bytes.remove(0, m_pos);
        m_bytes += bloco;
    }
    m_pos = 0;
    return true;
}

bool TLeitorLinhas::Proxima(QString &linha)
{
    // Each call clears the long-line flag and resumes the search where the previous line ended.
    m_longa = false;
    m_busca = m_pos;
    const bool ok = m_cod == Codificacao::Utf16 ? proximaTexto(linha) : proximaBytes(linha);
    if (ok)
        ++m_numero;
    return ok;
}

QString TLeitorLinhas::decodificar(QByteArrayView bytes) const
{
    return m_cod == Codificacao::Utf8 ? QString::fromUtf8(bytes) : DeUtf8OuWindows1252(bytes.toByteArray());
}

bool TLeitorLinhas::proximaBytes(QString &linha)
{
    for (;;) {
        const char *d = m_bytes.constData();
        const qsizetype n = m_bytes.size();
        qsizetype i = m_busca;
        for (; i < n; ++i) {
            if (d[i] != '\r' && d[i] != '\n')
                continue;
            // A CR at the end of the buffer may be the first half of a CR LF.
            if (d[i] == '\r' && i + 1 == n && !m_fimArquivo)
                break;
            // Here the line's end was found in the buffer already past the limit, so its start was
            // never kept by the refill path below. For example, with limit 1024, a 1500-byte line
            // inside one block keeps its first 1024 bytes.
            if (!m_longa && m_limite > 0 && i - m_pos > m_limite) {
                m_longa = true;
                m_inicioBytes = QByteArray(d + m_pos, m_limite);
            }
            linha = decodificar(m_longa ? QByteArrayView(m_inicioBytes) : QByteArrayView(d + m_pos, i - m_pos));
            m_pos = i + 1;
            // A CR followed by LF is one line end. A CR at the very end of the buffer was held
            // back above until the refill shows what follows it.
            if (d[i] == '\r' && m_pos < n && d[m_pos] == '\n')
                ++m_pos;
            return true;
        }
        m_busca = i;
        // No line end in the buffer yet. If the open line already passes the limit, its start is
        // kept once and m_pos jumps to m_busca, so the next encher drops the searched middle and
        // memory stays near one block plus the kept start.
        if (m_limite > 0 && m_busca - m_pos > m_limite) {
            // Too long for any record: its start is kept, the rest dropped as it comes.
            if (!m_longa)
                m_inicioBytes = QByteArray(d + m_pos, m_limite);
            m_longa = true;
            m_pos = m_busca;
        }
        if (!encher()) {
            // At end of file with nothing left, and no long line still owed, the file is done.
            // Otherwise the rest without a line end is the last line, minus a trailing CR that was
            // held back.
            if (m_pos >= m_bytes.size() && !m_longa)
                return false;
            QByteArrayView resto(m_bytes.constData() + m_pos, m_bytes.size() - m_pos);
            if (resto.endsWith('\r'))
                resto.chop(1);
            if (!m_longa && m_limite > 0 && resto.size() > m_limite) {
                m_longa = true;
                m_inicioBytes = resto.first(m_limite).toByteArray();
            }
            linha = decodificar(m_longa ? QByteArrayView(m_inicioBytes) : resto);
            // Moving m_pos to the end makes the next call find nothing and return false.
            m_pos = m_bytes.size();
            return true;
        }
    }
}

bool TLeitorLinhas::proximaTexto(QString &linha)
{
    for (;;) {
        const QChar *d = m_texto.constData();
        const qsizetype n = m_texto.size();
        qsizetype i = m_busca;
        for (; i < n; ++i) {
            const char16_t c = d[i].unicode();
            if (c != u'\r' && c != u'\n')
                continue;
            if (c == u'\r' && i + 1 == n && !m_fimArquivo)
                break;
            if (!m_longa && m_limite > 0 && i - m_pos > m_limite) {
                m_longa = true;
                m_inicioTexto = QString(d + m_pos, m_limite);
            }
            linha = m_longa ? m_inicioTexto : QString(d + m_pos, i - m_pos);
            m_pos = i + 1;
            if (c == u'\r' && m_pos < n && d[m_pos] == u'\n')
                ++m_pos;
            return true;
        }
        m_busca = i;
        if (m_limite > 0 && m_busca - m_pos > m_limite) {
            if (!m_longa)
                m_inicioTexto = QString(d + m_pos, m_limite);
            m_longa = true;
            m_pos = m_busca;
        }
        if (!encher()) {
            if (m_pos >= m_texto.size() && !m_longa)
                return false;
            linha = m_longa ? m_inicioTexto : m_texto.mid(m_pos);
            // The CR is chopped only from a line kept whole, because a kept start already stops
            // before it.
            if (!m_longa && linha.endsWith(u'\r'))
                linha.chop(1);
            if (!m_longa && m_limite > 0 && linha.size() > m_limite) {
                m_longa = true;
                linha.truncate(m_limite);
            }
            m_pos = m_texto.size();
            return true;
        }
    }
}
