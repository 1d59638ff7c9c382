/*
 * Formats values into the fixed-width pieces that text files are built from, and buffers and
 * writes the finished lines. Free helpers do the text work: rounding to decimal digits, Brazilian
 * numeric masks, date masks and a small printf-style formatter. Every TKpTXTClass text fill starts
 * from Ajustado, then cuts or pads to a width and puts the delimiter before the piece. Add
 * collects lines in m_conteudo. Once LinhasBuffer lines are held, WriteBuffer appends them to the
 * file as CR LF lines and clears the list. With no buffer size, the lines stay until SaveToFile.
 */
#include "collection/legal/kptxtclass.h"

#include "core/base/datafolder.h"
#include "collection/legal/arquivotexto.h"
#include "core/base/encoding.h"

#include <QFile>

#include <cmath>

// Scans inward from both ends past every code below 33. When nothing is cut, the input itself is
// returned instead of a new string. "\t ab \n" gives "ab", and an all-blank string gives an empty
// one.
QString TrimTXT(const QString &s)
{
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && s.at(ini).unicode() < 33)
        ++ini;
    while (fim > ini && s.at(fim - 1).unicode() < 33)
        --fim;
    if (ini == 0 && fim == s.size())
        return s;
    return s.mid(ini, fim - ini);
}

namespace {

// Rounds half away from zero to `decimais` places and returns the digits of the integer
// part and of the fraction; `negativo` only when a non-zero digit remains.
struct Digitos
{
    bool negativo = false;
    QString inteiro;
    QString fracao;
};

Digitos Arredondar(double valor, int decimais)
{
    Digitos d;
    // Negative place counts are treated as zero.
    if (decimais < 0)
        decimais = 0;
    // NaN and infinities come out as zero with the requested places, never negative.
    if (!std::isfinite(valor)) {
        d.inteiro = QStringLiteral("0");
        d.fracao = QString(decimais, u'0');
        return d;
    }
    // Printing with two extra places first keeps values such as 1.005 (stored as
    // 1.00499999...) from rounding down where a person expects 1,01.
    QString texto = QString::number(std::fabs(valor), 'f', decimais + 2);
    const qsizetype ponto = texto.indexOf(u'.');
    QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    QString todos = inteiro + fracao.left(decimais);
    // Only the first dropped digit decides; it is one of the two extra places printed above.
    const bool sobe = fracao.size() > decimais && fracao.at(decimais) >= u'5';
    if (sobe) {
        // Propagates the carry leftward: each '9' becomes '0' until some digit can be raised.
        qsizetype i = todos.size() - 1;
        while (i >= 0) {
            if (todos[i] == u'9') {
                todos[i] = u'0';
                --i;
            } else {
                todos[i] = QChar(todos[i].unicode() + 1);
                break;
            }
        }
        // Every digit was '9', so the number gains a leading digit: "99" becomes "100".
        if (i < 0)
            todos.prepend(u'1');
    }
    d.inteiro = todos.left(todos.size() - decimais);
    d.fracao = todos.right(decimais);
    if (d.inteiro.isEmpty())
        d.inteiro = QStringLiteral("0");
    bool zero = true;
    for (QChar c : todos)
        if (c != u'0') {
            zero = false;
            break;
        }
    // A value such as -0.001 at 2 places rounds to all zeros and loses its minus sign, giving
    // "0,00" rather than "-0,00".
    d.negativo = valor < 0 && !zero;
    return d;
}

// Puts the separator before each digit that has a multiple of three digits to its right: "1234567"
// becomes "1.234.567".
QString Agrupar(const QString &inteiro, QChar separador)
{
    QString out;
    const qsizetype n = inteiro.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separador);
        out.append(inteiro.at(i));
    }
    return out;
}

// Numeric variant types convert directly; Bool gives 1 or 0. Text is trimmed and parsed with a dot
// separator. If that fails and there is no dot, commas become dots, so "12,5" gives 12.5.
// "1.234,5" fails both parses and returns false, as does empty text.
bool TextoNumerico(const QVariant &v, double &saida)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        saida = v.toDouble();
        return true;
    default:
        break;
    }
    QString s = TrimTXT(v.toString());
    if (s.isEmpty())
        return false;
    bool ok = false;
    saida = s.toDouble(&ok);
    if (!ok && !s.contains(u'.')) {
        s.replace(u',', u'.');
        saida = s.toDouble(&ok);
    }
    return ok;
}

// A control character inside a value (a reason typed on two lines, a tab) would split or
// shift the record: it is written as a blank, so every record stays one line of its width.
void TrocarControles(QString &s)
{
    const qsizetype n = s.size();
    const QChar *dados = s.constData();
    qsizetype i = 0;
    // The first loop only reads, so a string without control characters is never written to and is
    // not detached; writing starts only at the first control character.
    while (i < n && dados[i].unicode() >= 32)
        ++i;
    for (; i < n; ++i)
        if (s.at(i).unicode() < 32)
            s[i] = u' ';
}

// An accent typed as a separate combining mark ("c" + U+0327) would take two places and come
// out as "c?" in Windows-1252: composed first, it is the one character "ç".
void ComporAcentos(QString &s)
{
    for (QChar c : std::as_const(s)) {
        // U+0300 is the start of the combining-marks block. Text below it never needs composing,
        // so normalization runs only when such a code appears.
        if (c.unicode() >= 0x300) {
            s = s.normalized(QString::NormalizationForm_C);
            return;
        }
    }
}

bool VarianteVazia(const QVariant &v)
{
    // Invalid and null variants both count as empty; VDFill and VLFill then write only the
    // delimiter.
    return !v.isValid() || v.isNull();
}

} // namespace

// For example, -2.345 with 2 places gives "-2,35", and 7 with 0 places gives "7" with no comma.
QString TextoDecimal(double valor, int decimais)
{
    const Digitos d = Arredondar(valor, decimais);
    QString out = d.negativo ? QStringLiteral("-") : QString();
    out += d.inteiro;
    if (decimais >= 1)
        out += u',' + d.fracao;
    return out;
}

// The mask's '.' marks the decimal places and ',' asks for grouping; the output uses the Brazilian
// separators instead. With "R$ #,##0.00", 1234.5 gives "R$ 1.234,50". A mask with no digit place
// is returned unchanged.
QString FormatarMascaraNumero(double valor, const QString &mascara)
{
    // Literal text before the first and after the last digit place is kept as it stands.
    qsizetype primeiro = -1, ultimo = -1;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    }
    if (primeiro < 0)
        return mascara;
    const QString prefixo = mascara.left(primeiro);
    const QString sufixo = mascara.mid(ultimo + 1);
    const QString corpo = mascara.mid(primeiro, ultimo - primeiro + 1);
    const qsizetype ponto = corpo.indexOf(u'.');
    const QString parteInt = ponto < 0 ? corpo : corpo.left(ponto);
    const QString parteDec = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    const bool agrupa = parteInt.contains(u',');
    // '0' places are kept even when empty, '#' places only when needed. With "000", 7 gives "007".
    // With "#.##", 0.5 gives ",5": the lone integer zero is dropped and the trailing fraction zero
    // is chopped.
    const int minInt = int(parteInt.count(u'0'));
    const int minDec = int(parteDec.count(u'0'));
    const int maxDec = minDec + int(parteDec.count(u'#'));

    // Fixed-point amount with four places first, as money values are kept.
    const double quatro = std::round(valor * 10000.0) / 10000.0;
    const Digitos d = Arredondar(quatro, maxDec);
    QString inteiro = d.inteiro;
    if (inteiro == u"0" && minInt == 0)
        inteiro.clear();
    while (inteiro.size() < minInt)
        inteiro.prepend(u'0');
    QString fracao = d.fracao;
    // Trailing zeros are cut back down to the count of '0' places in the fraction.
    while (fracao.size() > minDec && fracao.endsWith(u'0'))
        fracao.chop(1);
    if (agrupa)
        inteiro = Agrupar(inteiro, u'.');
    QString out = prefixo;
    // The minus sign goes after the prefix and before the digits.
    if (d.negativo)
        out += u'-';
    out += inteiro;
    if (!fracao.isEmpty())
        out += u',' + fracao;
    return out + sufixo;
}

// The date fills treat this value like an invalid date: as empty when Nulo is set.
QDateTime DataHoraZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Letters are read case-insensitively, and repete counts the run of the same letter. A run of one
// prints unpadded; a longer run prints two digits, except "yyy" or more, which prints four, and
// "zzz" or more, which prints three. "m" is minutes only when the token before it was an hour run.
// Separators such as ':' do not reset that, so "hh:mm" gives minutes while "dd/mm" gives the
// month.
QString FormatarMascaraDataHora(const QDateTime &valor, const QString &mascara)
{
    const QDate d = valor.date();
    const QTime t = valor.time();
    QString out;
    bool depoisDeHora = false; // "m" right after an hour token means minutes
    const qsizetype n = mascara.size();
    qsizetype i = 0;
    auto repete = [&](QChar c) {
        qsizetype k = i;
        while (k < n && mascara.at(k).toLower() == c)
            ++k;
        return int(k - i);
    };
    while (i < n) {
        const QChar c = mascara.at(i);
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            // A quote with no closing partner copies the rest of the mask literally.
            const qsizetype fim = mascara.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim;
            out += mascara.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        const int k = repete(lc);
        auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
        if (lc == u'y') {
            out += k <= 2 ? dois(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
            depoisDeHora = false;
        } else if (lc == u'd') {
            out += k == 1 ? QString::number(d.day()) : dois(d.day());
            depoisDeHora = false;
        } else if (lc == u'm') {
            const int v = depoisDeHora ? t.minute() : d.month();
            out += k == 1 ? QString::number(v) : dois(v);
            depoisDeHora = false;
        } else if (lc == u'h') {
            out += k == 1 ? QString::number(t.hour()) : dois(t.hour());
            depoisDeHora = true;
        } else if (lc == u'n') {
            out += k == 1 ? QString::number(t.minute()) : dois(t.minute());
            depoisDeHora = false;
        } else if (lc == u's') {
            out += k == 1 ? QString::number(t.second()) : dois(t.second());
            depoisDeHora = false;
        } else if (lc == u'z') {
            out += k >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QChar(u'0')) : QString::number(t.msec());
        } else {
            // Any other character is copied as its whole run, so the index moves past the run in
            // one step.
            out += QString(k, c);
        }
        i += k;
    }
    return out;
}

// Each conversion takes the next argument in order. A missing argument is an empty QVariant, which
// prints "" for %s and 0 for %d. An unknown letter is copied without taking an argument. With
// "%-5s|%3d|%.3d|%.2f" and ("ab", 7, -4, 1.5), the result is "ab   |  7|-004|1,50".
QString FormatarMensagem(const QString &msg, const QVariantList &args)
{
    QString out;
    int arg = 0;
    const qsizetype n = msg.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = msg.at(i);
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        if (msg.at(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool esquerda = false;
        if (j < n && msg.at(j) == u'-') {
            esquerda = true;
            ++j;
        }
        int largura = 0;
        while (j < n && msg.at(j).isDigit())
            largura = largura * 10 + msg.at(j++).digitValue();
        int precisao = -1;
        if (j < n && msg.at(j) == u'.') {
            precisao = 0;
            ++j;
            while (j < n && msg.at(j).isDigit())
                precisao = precisao * 10 + msg.at(j++).digitValue();
        }
        // The message ended inside a specification, so its remaining text is copied as written.
        if (j >= n) {
            out += msg.mid(i);
            break;
        }
        const QChar tipo = msg.at(j).toLower();
        const QVariant v = arg < args.size() ? args.at(arg) : QVariant();
        QString s;
        switch (tipo.unicode()) {
        case u's':
            s = v.toString();
            if (precisao >= 0)
                s = s.left(precisao);
            break;
        case u'd':
        case u'u':
            s = QString::number(v.toLongLong());
            if (precisao > 0) {
                const bool neg = s.startsWith(u'-');
                QString dig = neg ? s.mid(1) : s;
                dig = dig.rightJustified(precisao, u'0');
                s = neg ? u'-' + dig : dig;
            }
            break;
        case u'x':
            s = QString::number(v.toLongLong(), 16).toUpper();
            if (precisao > 0)
                s = s.rightJustified(precisao, u'0');
            break;
        case u'f':
        case u'n':
        case u'm':
            // %f, %n and %m all print with a decimal comma through TextoDecimal, at 2 places
            // unless a precision is given.
            s = TextoDecimal(v.toDouble(), precisao < 0 ? 2 : precisao);
            break;
        case u'e':
        case u'g':
            s = QString::number(v.toDouble(), char(tipo.unicode()), precisao < 0 ? 6 : precisao);
            break;
        default:
            out += msg.mid(i, j - i + 1);
            i = j;
            continue;
        }
        ++arg;
        out += esquerda ? s.leftJustified(largura, u' ') : s.rightJustified(largura, u' ');
        i = j;
    }
    return out;
}

QString TKpTXTClass::Ajustado(const QString &Value, bool semDelimitador) const
{
    // Most values need nothing: one look at their characters, and no copy.
    const bool remover = semDelimitador && m_replaceDelimitador && !m_delimitador.isEmpty();
    const qsizetype n = Value.size();
    const QChar *c = Value.constData();
    // The fast path applies only when nothing is removed, no edge needs trimming and every code
    // lies in [32, U+0300). In that case Value is returned without a copy.
    bool igual = !remover && (!m_trimString || n == 0 || (c[0].unicode() >= 33 && c[n - 1].unicode() >= 33));
    for (qsizetype i = 0; igual && i < n; ++i)
        igual = c[i].unicode() >= 32 && c[i].unicode() < 0x300;
    if (igual)
        return Value;
    QString texto = Value;
    if (remover)
        texto.remove(m_delimitador);
    // Trimming comes before TrocarControles, so control characters at the edges are dropped, while
    // those inside become blanks.
    texto = Trim(texto);
    TrocarControles(texto);
    ComporAcentos(texto);
    return texto;
}

QString TKpTXTClass::LFill(const QString &Value, int Size, bool Nulo, QChar Caracter) const
{
    // An empty value with Nulo writes the delimiter alone, with no padding.
    if (Nulo && Value.isEmpty())
        return m_delimitador;
    QString out;
    AcrescentarLFill(out, Value, Size, Caracter);
    return out;
}

// Size 0 means no width. A longer value keeps its leftmost Size characters, and a shorter one is
// padded on the left with Caracter: "123" at size 5 gives "00123", and "1234567" gives "12345".
void TKpTXTClass::AcrescentarLFill(QString &out, const QString &Value, int Size, QChar Caracter) const
{
    const QString texto = Ajustado(Value, true);
    out += m_delimitador;
    if (Size > 0 && texto.size() > Size) {
        out += QStringView(texto).left(Size);
        return;
    }
    if (Size > texto.size())
        out.resize(out.size() + Size - texto.size(), Caracter);
    out += texto;
}

QString TKpTXTClass::LFill(qint64 Value, int Size, bool Nulo, QChar Caracter) const
{
    // Nulo with zero gives the delimiter alone; otherwise 42 at size 6 gives "000042".
    if (Nulo && Value == 0)
        return m_delimitador;
    return LFill(QString::number(Value), Size, false, Caracter);
}

QString TKpTXTClass::LFill(double Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                           const QString &Mascara) const
{
    const QString mascara = Mascara.isEmpty() ? m_curMascara : Mascara;
    if (Nulo && Value == 0)
        return m_delimitador;
    // A masked value is written as the mask produces it, with no width or padding; "#" counts as
    // no mask.
    if (!mascara.isEmpty() && mascara != u"#")
        return m_delimitador + FormatarMascaraNumero(Value, mascara);
    // The decimal comma is dropped, so 12.5 with Decimal 2 and Size 8 gives "1250" and then
    // "00001250". With Nulo, a value that rounds to zero, such as 0.001, becomes 0 and writes the
    // delimiter alone.
    QString digitos = TextoDecimal(Value, Decimal);
    if (Decimal > 0)
        digitos.remove(u',');
    if (Nulo)
        return LFill(digitos.toLongLong(), Size, true, Caracter);
    return LFill(digitos, Size, false, Caracter);
}

QString TKpTXTClass::LFill(const QDateTime &Value, const QString &Mask, bool Nulo) const
{
    const bool zero = !Value.isValid() || Value == DataHoraZero();
    if (Nulo && zero)
        return m_delimitador;
    // An invalid date without Nulo is printed as the zero date. The mask alone sets the piece's
    // length.
    return m_delimitador + FormatarMascaraDataHora(Value.isValid() ? Value : DataHoraZero(), Mask);
}

QString TKpTXTClass::RFill(const QString &Value, int Size, QChar Caracter) const
{
    QString out;
    AcrescentarRFill(out, Value, Size, Caracter);
    return out;
}

void TKpTXTClass::AcrescentarRFill(QString &out, const QString &Value, int Size, QChar Caracter) const
{
    // Unlike LFill, this keeps any delimiter inside the value.
    const QString texto = Ajustado(Value, false);
    out += m_delimitador;
    const qsizetype inicio = out.size();
    if (Size > 0 && texto.size() > Size) {
        out += QStringView(texto).left(Size);
    } else {
        out += texto;
        if (Size > texto.size())
            out.resize(out.size() + Size - texto.size(), Caracter);
    }
    // Placeholder mode: every blank after the delimiter turns into '?', including blanks inside
    // the value itself.
    if (Caracter == u'?')
        for (qsizetype i = inicio; i < out.size(); ++i)
            if (out.at(i) == u' ')
                out[i] = u'?';
}

QString TKpTXTClass::DFill(double Value, int Decimal, bool Nulo) const
{
    if (Nulo && Value == 0)
        return m_delimitador;
    return m_delimitador + TextoDecimal(Value, Decimal);
}

// A present value of zero is still written; only an empty variant gives the delimiter alone. Text
// that is not a number throws EKpTXTClassErro.
QString TKpTXTClass::VDFill(const QVariant &Value, int Decimal) const
{
    if (VarianteVazia(Value))
        return m_delimitador;
    double v = 0;
    if (!TextoNumerico(Value, v))
        throw EKpTXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    return DFill(v, Decimal, false);
}

QString TKpTXTClass::VLFill(const QVariant &Value, int Size, int Decimal, QChar Caracter,
                            const QString &Mascara) const
{
    if (VarianteVazia(Value))
        return m_delimitador;
    double v = 0;
    if (!TextoNumerico(Value, v))
        throw EKpTXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    return LFill(v, Size, Decimal, false, Caracter, Mascara);
}

// An empty line after trimming is not stored, and -1 is returned. The returned index points into
// the list before any flush; once WriteBuffer clears the list it no longer names a held line.
int TKpTXTClass::Add(const QString &AString, bool AddDelimiter)
{
    QString linha = Trim(AString);
    if (linha.isEmpty())
        return -1;
    if (AddDelimiter)
        linha += m_delimitador;
    m_conteudo.append(linha);
    const int indice = int(m_conteudo.size()) - 1;
    if (m_linhasBuffer > 0 && m_conteudo.size() >= m_linhasBuffer)
        WriteBuffer();
    return indice;
}

void TKpTXTClass::WriteBuffer()
{
    if (m_nomeArquivo.isEmpty())
        throw EKpTXTClassErro(QStringLiteral("\"NomeArquivo\" não especificado"));
    QByteArray bytes;
    for (const QString &linha : std::as_const(m_conteudo)) {
        bytes += ParaWindows1252(linha);
        bytes += "\r\n";
    }
    QFile f(m_nomeArquivo);
    if (!AbrirArquivoPrivado(f, QIODevice::WriteOnly | QIODevice::Append))
        throw EKpTXTClassErro(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(m_nomeArquivo, f.errorString()));
    // The size before writing is recorded so that a failed write or flush can cut the file back to
    // it. The block stays in m_conteudo in that case.
    const qint64 tamanhoAntes = f.size();
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString motivo = f.errorString();
        // Leave no part of this block behind: the file ends where it ended before.
        f.resize(tamanhoAntes);
        throw EKpTXTClassErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_nomeArquivo, motivo));
    }
    f.close();
    // With no buffer size the lines are kept, so calling this again appends them to the file a
    // second time.
    if (m_linhasBuffer > 0)
        m_conteudo.clear();
}

void TKpTXTClass::LoadFromFile()
{
    if (m_nomeArquivo.isEmpty())
        throw EKpTXTClassErro(QStringLiteral("\"Nome do Arquivo\" não especificado"));
    // Replaces every held line with the file's lines.
    m_conteudo = LerLinhasArquivo(m_nomeArquivo);
}

void TKpTXTClass::Reset()
{
    m_conteudo.clear();
    // The file is removed as well as the lines, so the next WriteBuffer starts a new file instead
    // of appending.
    if (!m_nomeArquivo.isEmpty() && QFile::exists(m_nomeArquivo))
        QFile::remove(m_nomeArquivo);
}

void TKpTXTClass::Check(bool Condicao, const QString &Msg) const
{
    // With no handler set, a failed check does nothing.
    if (!Condicao && m_onError)
        m_onError(Msg);
}

void TKpTXTClass::Check(bool Condicao, const QString &Msg, const QVariantList &Fmt) const
{
    // The message is formatted only when the check fails.
    if (!Condicao && m_onError)
        m_onError(FormatarMensagem(Msg, Fmt));
}
