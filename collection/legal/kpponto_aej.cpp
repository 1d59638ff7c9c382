/*
 * Builds the AEJ file. Each record type turns itself into one fixed-width line from a table of
 * fields, and the date-times take their offset from the owner's zone setting, its offset table or
 * the system. The lines of each list gather in TLinhasAEJ: they stay in memory until 8 MiB are
 * waiting, then move to a temporary file, and they are copied to the destination in the order they
 * were added, through copy_file_range when both ends are files. TPonto_AEJ owns the lists, the
 * trailer that counts them and the signature; Gravar writes them in file order, and LimpaRegistros
 * starts a new model with the owner's temporary folder.
 */
#include "collection/legal/kpponto_aej.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/kpponto.h"
#include "core/base/encoding.h"

#include <QDir>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <unistd.h>

#include <cerrno>

#include <initializer_list>

namespace KpPonto_AEJ {

namespace {

// ComoEsta appends the value unchanged, so its width is not enforced and the value must already
// have it. Zeros fills with '0' on the left and Brancos with spaces on the right, both through the
// record's own fill methods.
enum class Regra { ComoEsta, Zeros, Brancos };

// One field of an AEJ line: width, how it is filled and where its value comes from (the
// zone is the owner's, read when the line is built). Each record's layout is one table
// below; the columns follow from the widths.
template <class R>
struct Campo
{
    int tamanho;
    Regra regra;
    // This is a plain function pointer; the capture-free lambdas made by CAMPO convert to it.
    QString (*valor)(const R &, const TZonaAEJ &zona);
};

template <class R>
void MontarLinha(QString &linha, const R &registro, const TZonaAEJ &zona, std::initializer_list<Campo<R>> campos)
{
    for (const Campo<R> &c : campos) {
        const QString v = c.valor(registro, zona);
        switch (c.regra) {
        case Regra::ComoEsta:
            linha += v;
            break;
        case Regra::Zeros:
            registro.AcrescentarLFill(linha, v, c.tamanho, u'0');
            break;
        case Regra::Brancos:
            registro.AcrescentarRFill(linha, v, c.tamanho, u' ');
            break;
        }
    }
    // Each record gives one line, ending in CR LF.
    linha += QLatin1String("\r\n");
}

// A local time inside a summer-time gap makes the QDateTime invalid while its date and time
// are still the ones given: only a value with no date counts as the zero date.
QDateTime DataHoraOuZero(const QDateTime &d)
{
    return d.date().isValid() ? d : DataHoraZero();
}

// Two digits of n (0 to 99) at d.
void DoisDigitos(char16_t *d, int n)
{
    // For example, n = 7 writes "07" and n = 42 writes "42".
    d[0] = char16_t(u'0' + n / 10);
    d[1] = char16_t(u'0' + n % 10);
}

// "yyyy-mm-dd" of a date of the years 0 to 9999 at d (10 characters); false for any other.
bool DataEm(char16_t *d, const QDate &x)
{
    const int ano = x.year();
    if (ano < 0 || ano > 9999)
        return false;
    // The century goes first, then the year within it: 2024 is written as 20 and 24, so 5 March
    // 2024 becomes "2024-03-05" with no QString formatting.
    DoisDigitos(d, ano / 100);
    DoisDigitos(d + 2, ano % 100);
    d[4] = u'-';
    DoisDigitos(d + 5, x.month());
    d[7] = u'-';
    DoisDigitos(d + 8, x.day());
    return true;
}

QString Data(const QDateTime &d)
{
    const QDate x = DataHoraOuZero(d).date();
    char16_t texto[10];
    // Dates outside the years 0 to 9999 take the slower formatting below, whose text need not be
    // 10 characters long.
    if (DataEm(texto, x))
        return QString(reinterpret_cast<const QChar *>(texto), 10);
    return QStringLiteral("%1-%2-%3")
        .arg(x.year(), 4, 10, QChar(u'0'))
        .arg(x.month(), 2, 10, QChar(u'0'))
        .arg(x.day(), 2, 10, QChar(u'0'));
}

TZonaAEJ ZonaDoDono(const TKpPonto *owner)
{
    // A null owner leaves the zone default-built. The local pointer comes from the owner's
    // shared_ptr and stays valid only while that setting holds the same table.
    return owner ? TZonaAEJ{owner->FusoHorario(), owner->DeslocamentoLocal().get()} : TZonaAEJ{};
}

QString Offset(int segundos)
{
    // Seconds become a sign, hours and minutes with no colon: -10800 gives m = 180 and "-0300",
    // 19800 gives "+0530", and 0 gives "+0000". Seconds short of a whole minute are dropped.
    const QChar sinal = segundos < 0 ? u'-' : u'+';
    const int m = std::abs(segundos) / 60;
    return QStringLiteral("%1%2%3").arg(sinal).arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
}

// The machine's offset at an instant: one answer, whatever was asked before and on any thread.
int DeslocamentoNoInstante(qint64 segundosUtc)
{
    // Converting a UTC instant needs no guess about which hour is meant, so the answer depends on
    // the instant alone.
    return QDateTime::fromSecsSinceEpoch(segundosUtc, Qt::UTC).toLocalTime().offsetFromUtc();
}

// The machine's offset at a local date and time, worked out from instants: the system's own
// reading of a local time guesses the hour that came twice from what it was last asked, so it
// differed from thread to thread. That hour takes its first occurrence; a time the summer-time
// change skipped takes the offset in force before it.
int DeslocamentoDoSistema(const QDate &data, const QTime &hora)
{
    // The local fields are read as if they were UTC; subtracting a true offset then gives the
    // instant they name. antes and depois, the offsets a day on either side, are the two
    // candidates. For example, with a change from -0300 to -0200 at local midnight, 00:30 is tried
    // as 03:30 UTC with antes (where the offset is -0200) and as 02:30 UTC with depois (where it
    // is -0300). Neither checks out, so the skipped time takes -0300.
    const qint64 comoUtc = QDateTime(data, hora, Qt::UTC).toSecsSinceEpoch();
    const int antes = DeslocamentoNoInstante(comoUtc - 86400);
    const int depois = DeslocamentoNoInstante(comoUtc + 86400);
    // Trying antes first makes a time in the repeated hour of a fall-back change take its first
    // occurrence, which had the earlier offset.
    if (DeslocamentoNoInstante(comoUtc - antes) == antes)
        return antes;
    if (DeslocamentoNoInstante(comoUtc - depois) == depois)
        return depois;
    return antes;
}

// Spans longer than this (about ten years) get no table: no file covers them.
constexpr qint64 kDiasDaTabela = 3700;

} // namespace

TDeslocamentoLocal::TDeslocamentoLocal(const QDate &de, const QDate &ate)
    : m_de(de)
{
    // A missing, reversed or too long span leaves the table empty, so every lookup falls back to
    // asking the system.
    if (!de.isValid() || !ate.isValid() || ate < de || de.daysTo(ate) >= kDiasDaTabela)
        return;
    // Days are counted inclusively: 1 to 3 January gives n = 3.
    const qsizetype n = qsizetype(de.daysTo(ate)) + 1;
    // The noons of the day before the span to the day after it.
    QVector<int> meioDia(n + 2);
    for (qsizetype i = 0; i < n + 2; ++i)
        meioDia[i] = DeslocamentoDoSistema(de.addDays(i - 1), QTime(12, 0));
    m_zonas.resize(n);
    // A day is kept only when the noons of yesterday, today and tomorrow agree, so a day next to a
    // change stays empty and is worked out per time. For de = 1 January, entry 1 (2 January)
    // compares the noons of the 1st, 2nd and 3rd.
    for (qsizetype i = 0; i < n; ++i)
        if (meioDia[i] == meioDia[i + 1] && meioDia[i + 1] == meioDia[i + 2])
            m_zonas[i] = Offset(meioDia[i + 1]);
}

QString TDeslocamentoLocal::Zona(const QDate &data, const QTime &hora) const
{
    // Dates before de, dates past the table and days left empty fall through to the system; a
    // missing time is taken as midnight.
    const qint64 i = m_de.isValid() && data.isValid() ? m_de.daysTo(data) : -1;
    if (i >= 0 && i < m_zonas.size() && !m_zonas[qsizetype(i)].isEmpty())
        return m_zonas[qsizetype(i)];
    return Offset(DeslocamentoDoSistema(data, hora.isValid() ? hora : QTime(0, 0)));
}

QDateTime DataHoraAEJ(const QDate &data, const QTime &hora)
{
    // The value is marked UTC so its fields stay exactly as given: no local-time gap can make it
    // invalid or move its hour.
    return QDateTime(data, hora, Qt::UTC);
}

QDateTime DataHoraZeroAEJ()
{
    return DataHoraAEJ(QDate(1899, 12, 30));
}

QString NormalizarFusoHorario(const QString &fuso)
{
    // The pattern takes a sign, one or two hour digits and, optionally, two minute digits with or
    // without a colon; the text is trimmed before matching.
    static const QRegularExpression re(QStringLiteral("^([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    const QString t = TrimTXT(fuso);
    const QRegularExpressionMatch m = re.match(t);
    // 99 marks a failed match, so the single test below refuses both a bad form and hours over 14.
    const int horas = m.hasMatch() ? m.captured(2).toInt() : 99;
    const int minutos = m.hasMatch() && m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (!m.hasMatch() || horas > 14 || minutos > 59)
        throw EKpErro(QStringLiteral("Fuso horário inválido: \"%1\". Informe o deslocamento como -03:00 ou -0300.")
                          .arg(fuso));
    // The result always has a sign, two hour digits and two minute digits with no colon: "-3"
    // gives "-0300" and "+05:30" gives "+0530".
    return QStringLiteral("%1%2%3").arg(m.captured(1)).arg(horas, 2, 10, QChar(u'0')).arg(minutos, 2, 10, QChar(u'0'));
}

QString TextoDataHoraAEJ(const QDateTime &valor, const QString &fusoHorario, const TDeslocamentoLocal *local)
{
    const QDateTime v = DataHoraOuZero(valor);
    // A missing time becomes midnight. For the zone, an explicit FusoHorario wins, then the
    // owner's table, then the system for this date and time.
    const QTime hora = v.time().isValid() ? v.time() : QTime(0, 0);
    // The stored time is the clock's local time: with no zone, say which offset that was,
    // never "Z".
    const QString zona = !TrimTXT(fusoHorario).isEmpty() ? NormalizarFusoHorario(fusoHorario)
                         : local                          ? local->Zona(v.date(), hora)
                                                          : Offset(DeslocamentoDoSistema(v.date(), hora));
    char16_t inicio[19];
    QString texto;
    // On the fast path, "yyyy-mm-ddThh:mm" is followed by seconds that are always 00, then the
    // zone: "2024-03-05T08:07:00-0300" is 19 + 5 = 24 characters.
    if (DataEm(inicio, v.date())) {
        inicio[10] = u'T';
        DoisDigitos(inicio + 11, hora.hour());
        inicio[13] = u':';
        DoisDigitos(inicio + 14, hora.minute());
        inicio[16] = u':';
        inicio[17] = inicio[18] = u'0';
        texto.reserve(19 + zona.size());
        texto.append(reinterpret_cast<const QChar *>(inicio), 19);
        texto += zona;
    } else {
        texto = QStringLiteral("%1T%2:%3:00%4")
                    .arg(Data(v))
                    .arg(hora.hour(), 2, 10, QChar(u'0'))
                    .arg(hora.minute(), 2, 10, QChar(u'0'))
                    .arg(zona);
    }
    // A text of any other length goes through LFill with '0' to the field's 24 characters, on a
    // TKpTXTClass with default settings rather than any model's.
    if (texto.size() == 24)
        return texto;
    TKpTXTClass semAjuste;
    return semAjuste.LFill(texto, 24, false, u'0');
}

// The lambda captures nothing, so it converts to the Campo function pointer; Q_UNUSED keeps fields
// that ignore r or zona free of warnings.
#define CAMPO(R, expr) [](const R &r, const TZonaAEJ &zona) -> QString { Q_UNUSED(r) Q_UNUSED(zona) return expr; }

void TCabecalho::AcrescentarStr(QString &linhas) const
{
    using R = TCabecalho;
    // The header and type 05 take the owner's zone because they hold date-times with an offset;
    // the other records pass an empty zone. When every value has its stated width, the header's
    // fields come to 240 characters before CR LF.
    MontarLinha<R>(linhas, *this, ZonaDoDono(m_owner),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpIdtEmpregador))},
                              {14, Regra::Zeros, CAMPO(R, r.idtEmpregador)},
                              {14, Regra::Zeros, CAMPO(R, r.caepf)},
                              {12, Regra::Zeros, CAMPO(R, r.cno)},
                              {150, Regra::Brancos, CAMPO(R, r.razaoOuNome)},
                              {10, Regra::Zeros, CAMPO(R, Data(r.dataInicialAej))},
                              {10, Regra::Zeros, CAMPO(R, Data(r.dataFinalAej))},
                              {24, Regra::ComoEsta, CAMPO(R, TextoDataHoraAEJ(r.dataHoraGerAej, zona.fuso, zona.local))},
                              {3, Regra::ComoEsta, CAMPO(R, r.versaoAej())},
                          });
}

void TRegistro02::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro02;
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Zeros, CAMPO(R, r.idRepAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpRep))},
                              {17, Regra::Zeros, CAMPO(R, r.nrRep)},
                          });
}

void TRegistro03::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro03;
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Zeros, CAMPO(R, r.idtVinculoAej)},
                              {11, Regra::Zeros, CAMPO(R, r.cpf)},
                              {150, Regra::Brancos, CAMPO(R, r.nomeEmp)},
                          });
}

void TRegistro04::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro04;
    // durJornada is written as a number padded with spaces to 12. The first interval is
    // zero-filled, but the second is filled with spaces, so an empty second interval stays blank.
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {30, Regra::Brancos, CAMPO(R, r.codHorContratual)},
                              {12, Regra::Brancos, CAMPO(R, QString::number(r.durJornada))},
                              {4, Regra::Zeros, CAMPO(R, r.hrEntrada01)},
                              {4, Regra::Zeros, CAMPO(R, r.hrSaida01)},
                              {4, Regra::Brancos, CAMPO(R, r.hrEntrada02)},
                              {4, Regra::Brancos, CAMPO(R, r.hrSaida02)},
                          });
}

void TRegistro05::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro05;
    // seqEntSaida is zero-filled to three digits, so 1 becomes "001"; dataHoraMarc takes the
    // owner's zone as in the header.
    MontarLinha<R>(linhas, *this, ZonaDoDono(m_owner),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {24, Regra::ComoEsta, CAMPO(R, TextoDataHoraAEJ(r.dataHoraMarc, zona.fuso, zona.local))},
                              {9, Regra::Brancos, CAMPO(R, r.idRepAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpMarc))},
                              {3, Regra::Zeros, CAMPO(R, QString::number(r.seqEntSaida))},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.fonteMarc))},
                              {30, Regra::Brancos, CAMPO(R, r.codHorContratual)},
                              {150, Regra::Brancos, CAMPO(R, r.motivo)},
                          });
}

void TRegistro06::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro06;
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {30, Regra::Brancos, CAMPO(R, r.matEsocial)},
                          });
}

void TRegistro07::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro07;
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tipoAusenOuComp))},
                              {10, Regra::Zeros, CAMPO(R, Data(r.data))},
                              {12, Regra::Brancos, CAMPO(R, r.qtMinutos)},
                              {9, Regra::Brancos, CAMPO(R, r.tipoMovBH)},
                          });
}

void TRegistro08::AcrescentarStr(QString &linhas) const
{
    using R = TRegistro08;
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {150, Regra::Brancos, CAMPO(R, r.nomeProg)},
                              {8, Regra::Brancos, CAMPO(R, r.versaoProg)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpIdtDesenv))},
                              {14, Regra::Zeros, CAMPO(R, r.idtDesenv)},
                              {150, Regra::Brancos, CAMPO(R, r.razaoNomeDesenv)},
                              {50, Regra::Brancos, CAMPO(R, r.emailDesenv)},
                          });
}

void TTrailer::AcrescentarStr(QString &linhas) const
{
    using R = TTrailer;
    // Each count is the Total() of a list the trailer was given in LimpaRegistros, read when the
    // line is built, so it reflects the lists at the time of writing.
    MontarLinha<R>(linhas, *this, {},
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg01->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg02->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg03->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg04->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg05->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg06->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg07->Total()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg08->Total()))},
                          });
}

void TAssinaturaDigital::AcrescentarStr(QString &linhas) const
{
    using R = TAssinaturaDigital;
    // The signature is a single field, filled with spaces to 100 characters.
    MontarLinha<R>(linhas, *this, {}, {{100, Regra::Brancos, CAMPO(R, r.assinDigital)}});
}

#undef CAMPO

// Each record's GetStr builds its line in a new string through AcrescentarStr.
#define GETSTR(R)                                                                                                      \
    QString R::GetStr() const                                                                                          \
    {                                                                                                                  \
        QString linha;                                                                                                 \
        AcrescentarStr(linha);                                                                                         \
        return linha;                                                                                                  \
    }
GETSTR(TCabecalho)
GETSTR(TRegistro02)
GETSTR(TRegistro03)
GETSTR(TRegistro04)
GETSTR(TRegistro05)
GETSTR(TRegistro06)
GETSTR(TRegistro07)
GETSTR(TRegistro08)
GETSTR(TTrailer)
GETSTR(TAssinaturaDigital)
#undef GETSTR

// Lines beyond this wait in a temporary file.
constexpr qsizetype kLinhasEmMemoria = 8 * 1024 * 1024;

// QTemporaryFile sits behind the header; it removes its file when destroyed, so the file lasts as
// long as the last shared_ptr to its TArquivoLinhasAEJ.
struct TArquivoLinhasAEJ::TArquivo
{
    QTemporaryFile f;
};

TArquivoLinhasAEJ::TArquivoLinhasAEJ(const QString &pasta)
    : m_arquivo(std::make_unique<TArquivo>())
{
    QTemporaryFile &f = m_arquivo->f;
    // Hidden beside the file: the lines take the disk the file takes, not the temporary folder
    // (often a memory file system, whose size no figure of the process shows).
    f.setFileTemplate(pasta.isEmpty() ? QDir::tempPath() + QStringLiteral("/prontivex_aej_XXXXXX")
                                      : QDir(pasta).filePath(QStringLiteral(".prontivex_aej_XXXXXX")));
    // The file is opened once here and kept open; a failure to create it is raised as EKpErro.
    if (!f.open())
        throw EKpErro(QStringLiteral("Não foi possível criar um arquivo temporário para o AEJ: %1").arg(f.errorString()));
}

TArquivoLinhasAEJ::~TArquivoLinhasAEJ() = default;

qint64 TArquivoLinhasAEJ::Acrescentar(const QByteArray &linhas)
{
    QTemporaryFile &f = m_arquivo->f;
    // Lines always go at the end: the returned offset is where this block starts, and together
    // with its size it names the block later.
    const qint64 inicio = f.size();
    // Flushed at once: the lines are copied from the file by the system.
    if (!f.seek(inicio) || f.write(linhas) != linhas.size() || !f.flush())
        throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo temporário do AEJ: %1").arg(f.errorString()));
    return inicio;
}

void TArquivoLinhasAEJ::Copiar(qint64 inicio, qint64 tamanho, QIODevice &destino) const
{
    QTemporaryFile &f = m_arquivo->f;
    const auto falhou = [&](const QString &motivo) {
        return EKpErro(QStringLiteral("Não foi possível ler o arquivo temporário do AEJ: %1").arg(motivo));
    };
    // File to file inside the system, without the bytes coming up to the program: the lines of
    // a large company's file are hundreds of megabytes.
    if (auto *arquivo = qobject_cast<QFileDevice *>(&destino); arquivo && arquivo->handle() >= 0 && arquivo->flush()) {
        // The kernel advances de on the source, while nullptr makes it write at, and move, the
        // destination's own file position.
        loff_t de = inicio;
        qint64 copiados = 0;
        while (copiados < tamanho) {
            const ssize_t n = ::copy_file_range(f.handle(), &de, arquivo->handle(), nullptr, size_t(tamanho - copiados), 0);
            // n == 0, meaning no bytes were left in the source, ends the loop just as an
            // unsupported call does.
            if (n > 0) {
                copiados += n;
                continue;
            }
            // What the system cannot copy so (these files, file systems or kernel) goes on
            // through memory; any other failure (a full disk) is the copy's own.
            const int erro = n < 0 ? errno : 0;
            if (n < 0 && erro != EXDEV && erro != EINVAL && erro != EOPNOTSUPP && erro != ENOSYS && erro != EBADF
                && erro != EISDIR && erro != ETXTBSY)
                throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                  .arg(arquivo->fileName(), MotivoFalhaSistema(erro)));
            break;
        }
        // The device's own position follows the system's.
        if (copiados > 0 && !arquivo->seek(arquivo->pos() + copiados))
            throw EKpErro(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(arquivo->errorString()));
        // The seek above moves Qt's recorded position past the bytes the kernel wrote through the
        // descriptor. These two lines leave only the uncopied rest for the memory path.
        inicio += copiados;
        tamanho -= copiados;
    }
    // What the system did not copy (another kind of device or file system) goes through memory.
    if (tamanho > 0 && !f.seek(inicio))
        throw falhou(f.errorString());
    // The memory path resumes at the first byte not copied; with nothing copied, it covers the
    // whole range in blocks of up to 1 MiB.
    while (tamanho > 0) {
        const QByteArray bloco = f.read(std::min<qint64>(tamanho, 1024 * 1024));
        // An empty read means the temporary file ends before the recorded range does.
        if (bloco.isEmpty())
            throw falhou(f.errorString());
        EscreverTudo(destino, bloco);
        tamanho -= bloco.size();
    }
}

// The folder is kept for the temporary file, which is made only when the lines first reach the
// memory limit.
TLinhasAEJ::TLinhasAEJ(const QString &pasta) : m_pasta(pasta) {}
TLinhasAEJ::~TLinhasAEJ() = default;

void TLinhasAEJ::Acrescentar(const QByteArray &linhas, int quantas)
{
    m_quantas += quantas;
    // A new chunk is started after a file range so the lines keep the order in which they came.
    if (m_trechos.isEmpty() || m_trechos.last().arquivo)
        m_trechos.append(TTrecho());
    m_trechos.last().linhas += linhas;
    m_emMemoria += linhas.size();
    // While less than 8 MiB is waiting, the bytes stay in memory.
    if (m_emMemoria < kLinhasEmMemoria)
        return;
    if (!m_proprio)
        m_proprio = std::make_shared<TArquivoLinhasAEJ>(m_pasta);
    // Every chunk still in memory moves to this list's own file in list order and becomes a range
    // of it; ranges of other files stay as they are. For example, [memory A][other file's
    // range][memory B] becomes [own range A][other range][own range B].
    for (TTrecho &t : m_trechos)
        if (!t.arquivo) {
            t.inicio = m_proprio->Acrescentar(t.linhas);
            t.tamanho = t.linhas.size();
            t.arquivo = m_proprio;
            t.linhas = QByteArray();
        }
    // The count starts again from zero, since nothing is waiting in memory now.
    m_emMemoria = 0;
}

void TLinhasAEJ::Acrescentar(std::shared_ptr<const TArquivoLinhasAEJ> arquivo, qint64 inicio, qint64 tamanho,
                             int quantas)
{
    // The line count grows even for an empty range, but only a non-empty range is kept as a chunk.
    m_quantas += quantas;
    if (tamanho > 0)
        m_trechos.append(TTrecho{std::move(arquivo), inicio, tamanho, QByteArray()});
}

void TLinhasAEJ::Gravar(QIODevice &destino) const
{
    // Chunks go out in the order they were added, each from memory or from its file.
    for (const TTrecho &t : m_trechos) {
        if (t.arquivo)
            t.arquivo->Copiar(t.inicio, t.tamanho, destino);
        else
            EscreverTudo(destino, t.linhas);
    }
}

void TLinhasAEJ::GravarTexto(QIODevice &destino, const QString &texto)
{
    // The text is converted to Windows-1252 before it is written.
    EscreverTudo(destino, ParaWindows1252(texto));
}

} // namespace KpPonto_AEJ

using namespace KpPonto_AEJ;

TPonto_AEJ::TPonto_AEJ(const TKpPonto *AOwner)
    : m_owner(AOwner)
{
    // The lists are created empty here, so the model is usable at once; the owner's temporary
    // folder must already be set, because LimpaRegistros reads it.
    LimpaRegistros();
}

void TPonto_AEJ::LimpaRegistros()
{
    // The trailer points at the lists: it is rebuilt first so it never outlives them.
    m_trailer.reset();
    // The temporary folder is read at each clear, so a change to it takes effect from the next
    // clear.
    const QString pasta = m_owner ? m_owner->PastaTemporaria() : QString();
    // Only the header and type 05 lists get the owner, which they need for the zone of their
    // date-times.
    m_cabecalho = std::make_unique<TCabecalhoList>(m_owner, pasta);
    m_registro02 = std::make_unique<TRegistro02List>(pasta);
    m_registro03 = std::make_unique<TRegistro03List>(pasta);
    m_registro04 = std::make_unique<TRegistro04List>(pasta);
    m_registro05 = std::make_unique<TRegistro05List>(m_owner, pasta);
    m_registro06 = std::make_unique<TRegistro06List>(pasta);
    m_registro07 = std::make_unique<TRegistro07List>(pasta);
    m_registro08 = std::make_unique<TRegistro08List>(pasta);
    // The trailer holds raw pointers to the eight lists, so it is built after them and was reset
    // before them above.
    m_trailer = std::make_unique<TTrailer>(m_cabecalho.get(), m_registro02.get(), m_registro03.get(),
                                           m_registro04.get(), m_registro05.get(), m_registro06.get(),
                                           m_registro07.get(), m_registro08.get());
    m_assinatura = std::make_unique<TAssinaturaDigital>();
}

void TPonto_AEJ::Gravar(QIODevice &destino) const
{
    // File order is the header, types 02 to 08, and last the trailer with the signature, whose
    // text is built now so its counts match the lines written.
    m_cabecalho->Gravar(destino);
    m_registro02->Gravar(destino);
    m_registro03->Gravar(destino);
    m_registro04->Gravar(destino);
    m_registro05->Gravar(destino);
    m_registro06->Gravar(destino);
    m_registro07->Gravar(destino);
    m_registro08->Gravar(destino);
    TLinhasAEJ::GravarTexto(destino, m_trailer->GetStr() + m_assinatura->GetStr());
}

void TPonto_AEJ::SaveToFile(const QString &sFileName)
{
    if (sFileName.isEmpty())
        throw EKpErro(QStringLiteral("Nome do arquivo não informado!"));
    // The records are cleared only after the whole file is written; on a failure, the exception
    // leaves them in place.
    GravarArquivoCompleto(sFileName, [this](QIODevice &destino) { Gravar(destino); });
    LimpaRegistros();
}
