#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a text file line by line without holding it whole: an AFD of a long-running clock may
// have millions of lines. CR LF, LF and CR each end a line. A byte-order mark (UTF-8, UTF-16)
// selects the encoding; without one a line that is valid UTF-8 is read as such and any other
// as Windows-1252 (the clocks' own encoding).
class TLeitorLinhas
{
public:
    // Raises ErroPrx when the file cannot be opened.
    explicit TLeitorLinhas(const QString &arquivo);
    TLeitorLinhas(const TLeitorLinhas &) = delete;
    TLeitorLinhas &operator=(const TLeitorLinhas &) = delete;

    // The next line into `linha` (without its line end); false at the end of the file.
    // Raises ErroPrx on a read error.
    bool Proxima(QString &linha);
    // Number (from 1) of the line Proxima returned last.
    qint64 NumeroLinha() const { return m_numero; }

private:
    enum class Codificacao { Automatica, Utf8, Utf16 };
    bool encher();
    bool proximaBytes(QString &linha);
    bool proximaTexto(QString &linha);

    QString m_arquivo;
    QFile m_f;
    Codificacao m_cod = Codificacao::Automatica;
    QStringDecoder m_decoder;
    QByteArray m_bytes;
    QString m_texto;
    qsizetype m_pos = 0;
    bool m_fimArquivo = false;
    qint64 m_numero = 0;
};
