#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a text file line by line without holding it whole: an AFD of a long-running clock may
// have millions of lines. CR LF, LF and CR each end a line. A byte-order mark (UTF-8, UTF-16)
// selects the encoding; without one a line that is valid UTF-8 is read as such and any other
// as Windows-1252 (the clocks' own encoding).
// The longest record of either AFD layout has a few hundred columns: a longer line is no
// record (a file picked by mistake may have no line break at all).
constexpr qsizetype kLimiteLinhaAFD = 1024;

class TLeitorLinhas
{
public:
    // Raises ErroPrx when the file cannot be opened. With a limit (in bytes, or UTF-16 units
    // for a UTF-16 file), a longer line is not kept whole: see LinhaLonga.
    explicit TLeitorLinhas(const QString &arquivo, qsizetype limite = 0);
    TLeitorLinhas(const TLeitorLinhas &) = delete;
    TLeitorLinhas &operator=(const TLeitorLinhas &) = delete;

    // The next line into `linha` (without its line end); false at the end of the file.
    // Raises ErroPrx on a read error.
    bool Proxima(QString &linha);
    // Number (from 1) of the line Proxima returned last.
    qint64 NumeroLinha() const { return m_numero; }
    // The line Proxima returned last was longer than the limit: `linha` holds its start only,
    // and the rest was passed over as it was read.
    bool LinhaLonga() const { return m_longa; }

private:
    enum class Codificacao { Automatica, Utf8, Utf16 };
    bool encher();
    bool proximaBytes(QString &linha);
    bool proximaTexto(QString &linha);
    QString decodificar(QByteArrayView bytes) const;

    QString m_arquivo;
    QFile m_f;
    qsizetype m_limite = 0;
    Codificacao m_cod = Codificacao::Automatica;
    QStringDecoder m_decoder;
    QByteArray m_bytes;
    QString m_texto;
    qsizetype m_pos = 0;   // start of the line being read
    qsizetype m_busca = 0; // where the search for its end goes on after a refill
    bool m_fimArquivo = false;
    bool m_longa = false;
    QByteArray m_inicioBytes; // the kept start of an over-long line
    QString m_inicioTexto;
    qint64 m_numero = 0;
};
