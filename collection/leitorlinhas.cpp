#include "collection/leitorlinhas.h"

#include "core/base/encoding.h"
#include "core/base/erros.h"

namespace {
constexpr qint64 kBloco = 1 << 20;
}

TLeitorLinhas::TLeitorLinhas(const QString &arquivo)
    : m_arquivo(arquivo)
    , m_f(arquivo)
{
    if (!m_f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, m_f.errorString()));
    const QByteArray inicio = m_f.peek(3);
    if (inicio.startsWith("\xEF\xBB\xBF")) {
        m_cod = Codificacao::Utf8;
        m_f.read(3);
    } else if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) {
        m_cod = Codificacao::Utf16;
        m_decoder = QStringDecoder(inicio.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        m_f.read(2);
    }
}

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
    const bool ok = m_cod == Codificacao::Utf16 ? proximaTexto(linha) : proximaBytes(linha);
    if (ok)
        ++m_numero;
    return ok;
}

bool TLeitorLinhas::proximaBytes(QString &linha)
{
    for (;;) {
        const char *d = m_bytes.constData();
        const qsizetype n = m_bytes.size();
        for (qsizetype i = m_pos; i < n; ++i) {
            if (d[i] != '\r' && d[i] != '\n')
                continue;
            // A CR at the end of the buffer may be the first half of a CR LF.
            if (d[i] == '\r' && i + 1 == n && !m_fimArquivo) {
                break;
            }
            const QByteArrayView bytes(d + m_pos, i - m_pos);
            linha = m_cod == Codificacao::Utf8 ? QString::fromUtf8(bytes) : DeUtf8OuWindows1252(bytes.toByteArray());
            m_pos = i + 1;
            if (d[i] == '\r' && m_pos < n && d[m_pos] == '\n')
                ++m_pos;
            return true;
        }
        if (!encher()) {
            if (m_pos >= m_bytes.size())
                return false;
            const QByteArrayView bytes(m_bytes.constData() + m_pos, m_bytes.size() - m_pos);
            const bool cr = bytes.endsWith('\r');
            const QByteArrayView sem = cr ? bytes.chopped(1) : bytes;
            linha = m_cod == Codificacao::Utf8 ? QString::fromUtf8(sem) : DeUtf8OuWindows1252(sem.toByteArray());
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
        for (qsizetype i = m_pos; i < n; ++i) {
            const char16_t c = d[i].unicode();
            if (c != u'\r' && c != u'\n')
                continue;
            if (c == u'\r' && i + 1 == n && !m_fimArquivo)
                break;
            linha = QString(d + m_pos, i - m_pos);
            m_pos = i + 1;
            if (c == u'\r' && m_pos < n && d[m_pos] == u'\n')
                ++m_pos;
            return true;
        }
        if (!encher()) {
            if (m_pos >= m_texto.size())
                return false;
            linha = m_texto.mid(m_pos);
            if (linha.endsWith(u'\r'))
                linha.chop(1);
            m_pos = m_texto.size();
            return true;
        }
    }
}
