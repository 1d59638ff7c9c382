/*
 * Loads the first worksheet of an .xlsx workbook into an in-memory grid of cells and serves them
 * as typed fields. The constructor hands itself to LeitorXlsx, which checks the file's leading
 * bytes and opens the zip. It then follows the relationship parts from the package root to the
 * workbook, and from there to the first worksheet, the shared strings and the styles, and parses
 * the worksheet cells into m_celulas. Shared strings and styles must be read before the worksheet,
 * because cells refer to them by index. Every inflated byte is charged to one budget and every
 * stored cell to a cell limit, and any malformed part ends the load through Falhar. Row 1 then
 * becomes the header that FieldByName searches.
 */
#include "core/vx/vxexcelreader.h"

#include "core/base/erros.h"
#include "core/vx/tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <climits>
#include <cmath>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace vx {

// ---- Cell values ----

QString TvxExcelField::AsString() const
{
    // A null field reads as the empty string, and the numeric and boolean conversions below all
    // start from this text.
    if (IsNull())
        return {};
    // Date-times are formatted here rather than by VarParaTexto, so that a pure time can print
    // without its date.
    if (m_valor.typeId() == QMetaType::QDateTime) {
        const QDateTime d = m_valor.toDateTime();
        // A time alone is a date-time on the spreadsheets' day zero.
        if (d.date() == QDate(1899, 12, 30))
            return TextoHora(d.time());
        return TextoDataHora(d);
    }
    return VarParaTexto(m_valor);
}

qint32 TvxExcelField::AsInteger() const
{
    qint64 v = 0;
    // Parses the trimmed text as a 64-bit integer, then rejects anything outside the 32-bit range:
    // "3000000000" parses but exceeds INT_MAX, so the result is 0, the same as for unparsable
    // text.
    if (!LerInteiro(AsString().trimmed(), v) || v < INT_MIN || v > INT_MAX)
        return 0;
    return static_cast<qint32>(v);
}

double TvxExcelField::AsFloat() const
{
    double v = 0;
    // Unlike AsInteger, the text is not trimmed here; text that LerNumero rejects gives 0.
    return LerNumero(AsString(), v) ? v : 0;
}

bool TvxExcelField::AsBoolean() const
{
    // Matches "true", "yes" and "1" regardless of case; every other text, including the empty text
    // of a null field, is false.
    const QString t = AsString().toLower();
    return t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1");
}

QDateTime TvxExcelField::AsDateTime() const
{
    // Only values stored as date-times convert. A plain number gives an invalid QDateTime, so
    // dates depend on the cell's style having been recognised at load time.
    return m_valor.typeId() == QMetaType::QDateTime ? m_valor.toDateTime() : QDateTime();
}

// ---- Reading the workbook ----

namespace {

// Upper bounds checked by LerEndereco and LerPlanilha; row and column numbers are 1-based.
constexpr int kMaxLinhas = 1048576; // the grid of the file format
constexpr int kMaxColunas = 16384;

const QString kEspacoRel = QStringLiteral("/relationships"); // r:id of both OOXML flavours

// One entry of a .rels part: the relationship type URI, the target resolved to a path inside the
// zip, and whether the target lies outside the package, in which case alvo stays empty.
struct Relacao
{
    QString tipo;
    QString alvo;
    bool externa = false;
};

// Compares by case-insensitive suffix, so "/officeDocument" matches any type URI ending that way,
// whatever its prefix.
bool TipoTermina(const QString &tipo, QLatin1String fim)
{
    return tipo.endsWith(fim, Qt::CaseInsensitive);
}

// Built-in number formats that show a date or a time.
bool FormatoInternoData(int id)
{
    // Used only when the styles part declares no custom code for the id, because LerEstilos looks
    // custom codes up first.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format shows a date or a time when its first section has a date or time code
// outside quoted text, escapes and brackets. Elapsed-time formats ("[h]:mm") are durations
// and stay numbers.
bool FormatoPersonalizadoData(const QString &codigo)
{
    // Set once a bracket holds only one repeated letter among h, m and s, such as "[h]" or "[mm]";
    // after that, date letters no longer count. For "[h]:mm" it is set at "[h]", the "m" is then
    // ignored and the result is false, while "yyyy-mm-dd" returns true at its first "y".
    bool decorrido = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        // Stops at the first section separator, so later sections never make the format a date.
        if (c == QLatin1Char(';'))
            break;
        // Quoted text is skipped whole; an unclosed quote ends the scan with false unless a date
        // letter came before it.
        if (c == QLatin1Char('"')) {
            const int fim = codigo.indexOf(QLatin1Char('"'), i + 1);
            if (fim < 0)
                break;
            i = fim;
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is literal (or padding)
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int fim = codigo.indexOf(QLatin1Char(']'), i + 1);
            if (fim < 0)
                break;
            const QString dentro = codigo.mid(i + 1, fim - i - 1).toLower();
            // A bracket such as "[Red]" is skipped without effect: "red" is not one repeated
            // letter. Only contents made entirely of h, m or s mark an elapsed-time format.
            if (!dentro.isEmpty() && (dentro.count(dentro.at(0)) == dentro.size())
                && (dentro.at(0) == QLatin1Char('h') || dentro.at(0) == QLatin1Char('m') || dentro.at(0) == QLatin1Char('s')))
                decorrido = true;
            i = fim;
            continue;
        }
        // Letters are compared in lower case, so "D" and "Y" count as well; the scan returns at
        // the first one found.
        switch (c.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 's':
            if (!decorrido)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// "B12" -> row 12, column 2; false when it is no cell address of the grid.
bool LerEndereco(QStringView ref, int &linha, int &coluna)
{
    int i = 0;
    int col = 0;
    // Reads up to four letters so that a fourth one is seen and rejected. "AB12" gives column
    // 1*26+2 = 28 and row 12, and "XFD" gives (24*26+6)*26+4 = 16384, the last column allowed.
    while (i < ref.size() && i < 4) {
        const char16_t c = QChar::toUpper(ref[i].unicode());
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        ++i;
    }
    // No letters, more than three letters, or a column past 16384 make the address invalid; "XFE"
    // gives 16385 and is rejected.
    if (i == 0 || i > 3 || col > kMaxColunas)
        return false;
    qint64 lin = 0;
    int digitos = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        // Any non-digit after the letters fails, as does an eighth digit, which also keeps lin far
        // from overflow; "A0" and "A" fail the check below.
        if (c < u'0' || c > u'9' || ++digitos > 7)
            return false;
        lin = lin * 10 + (c - u'0');
    }
    if (digitos == 0 || lin < 1 || lin > kMaxLinhas)
        return false;
    // The outputs are written only on success, so a failed parse leaves the caller's values
    // untouched.
    linha = static_cast<int>(lin);
    coluna = col;
    return true;
}

// Only the file name, without its folders, goes into user messages.
QString Nome(const QString &arquivo)
{
    return QFileInfo(arquivo).fileName();
}

} // namespace

// Reads the parts of one workbook into its reader.
class LeitorXlsx
{
public:
    // m_zip is opened later by Ler, after VerificarArquivo has checked the file; destino must
    // outlive this reader, because cells are written straight into it.
    LeitorXlsx(const QString &arquivo, TvxExcelReader &destino) : m_arquivo(arquivo), m_zip(arquivo), m_r(destino) {}

    void Ler()
    {
        VerificarArquivo();
        if (!m_zip.open(QuaZip::mdUnzip))
            Falhar(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx).").arg(Nome(m_arquivo)));

        // Default workbook path, used when the package root has no relationships part or no
        // officeDocument relationship; otherwise the first internal officeDocument target wins.
        QString livro = QStringLiteral("xl/workbook.xml");
        if (Existe(QStringLiteral("_rels/.rels"))) {
            const auto raiz = LerRelacoes(QStringLiteral("_rels/.rels"), QString());
            for (const Relacao &r : raiz)
                if (!r.externa && TipoTermina(r.tipo, QLatin1String("/officeDocument"))) {
                    livro = r.alvo;
                    break;
                }
        }
        // An absent target counts as not an Excel file, and so does the empty path that Resolver
        // gives for a target escaping the package.
        if (!Existe(livro))
            Falhar(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx).").arg(Nome(m_arquivo)));

        // "xl/workbook.xml" gives folder "xl" and relationships part "xl/_rels/workbook.xml.rels";
        // a workbook at the root gives "_rels/workbook.xml.rels". Targets inside that part resolve
        // against the folder.
        const QString pastaLivro = livro.contains(QLatin1Char('/')) ? livro.left(livro.lastIndexOf(QLatin1Char('/'))) : QString();
        const QString relsLivro = (pastaLivro.isEmpty() ? QString() : pastaLivro + QLatin1Char('/'))
                                  + QStringLiteral("_rels/") + livro.mid(livro.lastIndexOf(QLatin1Char('/')) + 1)
                                  + QStringLiteral(".rels");
        // Without a workbook relationships part the map is empty, so LerLivro finds no worksheet
        // and fails.
        const QHash<QString, Relacao> rels = Existe(relsLivro) ? LerRelacoes(relsLivro, pastaLivro) : QHash<QString, Relacao>();

        QString planilha;
        LerLivro(livro, rels, planilha);

        // Shared strings and styles load before the worksheet, because cells index m_textos and
        // m_estiloData; without a styles part every numeric cell stays a number.
        for (const Relacao &r : rels) {
            if (r.externa)
                continue;
            if (TipoTermina(r.tipo, QLatin1String("/sharedStrings")) && Existe(r.alvo))
                LerTextos(r.alvo);
            else if (TipoTermina(r.tipo, QLatin1String("/styles")) && Existe(r.alvo))
                LerEstilos(r.alvo);
        }
        LerPlanilha(planilha);
    }

private:
    // Both overloads end in Falhar and never return, which lets callers use each check as a guard.
    [[noreturn]] void Danificada(const QString &detalhe) const
    {
        Falhar(QStringLiteral("A planilha %1 está danificada (%2).").arg(Nome(m_arquivo), detalhe));
    }

    [[noreturn]] void Danificada(const QString &parte, const QXmlStreamReader &x) const
    {
        // Adds the part name, the XML line and the parser's message to the error.
        Danificada(QStringLiteral("%1, linha %2: %3").arg(parte).arg(x.lineNumber()).arg(x.errorString()));
    }

    // Rejects the file by its first eight bytes before unzipping: a compound document gets its own
    // message, and anything else not starting with "PK" is not a workbook.
    void VerificarArquivo()
    {
        QFile f(m_arquivo);
        if (!f.exists())
            Falhar(QStringLiteral("Arquivo não encontrado: %1").arg(m_arquivo));
        if (!f.open(QIODevice::ReadOnly))
            Falhar(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(m_arquivo, f.errorString()));
        const QByteArray inicio = f.read(8);
        // Compound-document files: Excel 97-2003 workbooks, and .xlsx files saved with a password.
        if (inicio == QByteArray::fromHex("D0CF11E0A1B11AE1"))
            Falhar(QStringLiteral("O arquivo %1 está no formato antigo do Excel (.xls) ou protegido por senha, "
                                  "e não pode ser lido. Abra-o no Excel e salve-o como \"Pasta de Trabalho do Excel "
                                  "(*.xlsx)\", sem senha.")
                       .arg(Nome(m_arquivo)));
        if (!inicio.startsWith("PK"))
            Falhar(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx).").arg(Nome(m_arquivo)));
    }

    // When the part is found, this also positions m_zip on it; names match regardless of case, and
    // an empty path is never present.
    bool Existe(const QString &parte) { return !parte.isEmpty() && m_zip.setCurrentFile(parte, QuaZip::csInsensitive); }

    void Contar(qint64 bytes)
    {
        // m_lidos adds up every part of the workbook plus the shared-string text charged again per
        // cell, so the limit bounds the whole load rather than each part.
        m_lidos += bytes;
        if (m_lidos > TvxExcelReader::LimiteDescompactado)
            Falhar(QStringLiteral("A planilha %1 é grande demais para ser importada (mais de %2 MB descompactados).")
                       .arg(Nome(m_arquivo))
                       .arg(TvxExcelReader::LimiteDescompactado / (1024 * 1024)));
    }

    // The part's bytes, counted against the workbook's budget as they are inflated (the
    // sizes the archive declares are not trusted).
    QByteArray LerParte(const QString &parte)
    {
        if (!m_zip.setCurrentFile(parte, QuaZip::csInsensitive))
            Danificada(QStringLiteral("falta a parte %1").arg(parte));
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            Danificada(QStringLiteral("a parte %1 não pode ser descompactada").arg(parte));
        QByteArray dados;
        // Each 64 KiB chunk is counted before it is appended, so an oversized part stops as soon
        // as the budget is passed.
        char buf[65536];
        for (;;) {
            const qint64 n = f.read(buf, sizeof buf);
            if (n < 0)
                Danificada(QStringLiteral("a parte %1 não pode ser descompactada").arg(parte));
            if (n == 0)
                break;
            Contar(n);
            dados.append(buf, n);
        }
        f.close();
        // The error is checked after close, where the inflated data is compared with the archive's
        // checksum, so a part that inflates but does not match is still rejected.
        if (f.getZipError() != UNZ_OK)
            Danificada(QStringLiteral("a parte %1 não confere com a soma de verificação").arg(parte));
        return dados;
    }

    // Next start element, or false at the end of the document; raises on a malformed one.
    bool Proximo(QXmlStreamReader &x, const QString &parte) const
    {
        while (!x.atEnd()) {
            const auto t = x.readNext();
            // Any DTD or entity reference makes the part damaged, so entities declared by the
            // document are not expanded.
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                Danificada(QStringLiteral("%1 declara entidades").arg(parte));
            if (t == QXmlStreamReader::StartElement)
                return true;
        }
        // A normal end of the document returns false; a truncated or malformed one raises instead.
        if (x.hasError())
            Danificada(parte, x);
        return false;
    }

    // Text of the element the reader is on; raises on a malformed one.
    QString Texto(QXmlStreamReader &x, const QString &parte) const
    {
        // Collects the text of nested elements too, so child markup inside <v> or <t> is not an
        // error.
        const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
        if (x.hasError())
            Danificada(parte, x);
        return t;
    }

    // Targets starting with "/" are taken from the package root, others relative to the folder of
    // the part holding the relationships. With folder "xl", target "../x.xml" cleans to "x.xml",
    // but "../../x.xml" cleans to "../x.xml" and yields an empty path, which Existe treats as
    // absent.
    static QString Resolver(const QString &pasta, const QString &alvo)
    {
        QString p = alvo;
        if (p.startsWith(QLatin1Char('/')))
            p = p.mid(1);
        else if (!pasta.isEmpty())
            p = pasta + QLatin1Char('/') + p;
        p = QDir::cleanPath(p);
        return p.startsWith(QLatin1String("..")) ? QString() : p;
    }

    QHash<QString, Relacao> LerRelacoes(const QString &parte, const QString &pasta)
    {
        QHash<QString, Relacao> r;
        QXmlStreamReader x(LerParte(parte)); // whole: a cut document is an error
        while (Proximo(x, parte)) {
            // Only Relationship elements count; a repeated Id keeps the later entry, because
            // QHash::insert replaces.
            if (x.name() != QLatin1String("Relationship"))
                continue;
            const auto a = x.attributes();
            Relacao rel;
            rel.tipo = a.value(QLatin1String("Type")).toString();
            // External targets keep an empty alvo, and callers skip them by the externa flag.
            rel.externa = a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
            rel.alvo = rel.externa ? QString() : Resolver(pasta, a.value(QLatin1String("Target")).toString());
            r.insert(a.value(QLatin1String("Id")).toString(), rel);
        }
        return r;
    }

    // The first worksheet in workbook order (chart sheets are not worksheets).
    void LerLivro(const QString &parte, const QHash<QString, Relacao> &rels, QString &planilha)
    {
        QXmlStreamReader x(LerParte(parte)); // whole: a cut document is an error
        while (Proximo(x, parte)) {
            if (x.name() == QLatin1String("workbookPr")) {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                // date1904 shifts the serials of date-styled numbers in LerCelula; either "1" or
                // "true" turns it on.
                m_data1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.name() == QLatin1String("sheet") && planilha.isEmpty()) {
                QString id;
                // The relationship id attribute is matched by local name and namespace suffix, not
                // by prefix, because the prefix can vary.
                for (const auto &a : x.attributes())
                    if (a.name() == QLatin1String("id") && a.namespaceUri().endsWith(kEspacoRel))
                        id = a.value().toString();
                const auto it = rels.constFind(id);
                if (it != rels.constEnd() && !it->externa && TipoTermina(it->tipo, QLatin1String("/worksheet"))) {
                    planilha = it->alvo;
                    m_r.m_nomePlanilha = x.attributes().value(QLatin1String("name")).toString();
                }
            }
        }
        if (planilha.isEmpty())
            Falhar(QStringLiteral("A pasta de trabalho %1 não tem nenhuma planilha.").arg(Nome(m_arquivo)));
    }

    // A rich text's runs joined; phonetic runs left out.
    QString TextoRico(QXmlStreamReader &x, const QString &parte)
    {
        QString t;
        // Reads until the end tag whose name matches the starting element, so the same code serves
        // both <si> and <is>; the text of every <t> inside is joined with no separator.
        const QString fim = x.name().toString();
        while (!x.atEnd()) {
            const auto tok = x.readNext();
            if (tok == QXmlStreamReader::DTD || tok == QXmlStreamReader::EntityReference)
                Danificada(QStringLiteral("%1 declara entidades").arg(parte));
            if (tok == QXmlStreamReader::EndElement && x.name() == fim)
                return t;
            if (tok != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("rPh"))
                x.skipCurrentElement();
            else if (x.name() == QLatin1String("t"))
                t += Texto(x, parte);
        }
        if (x.hasError())
            Danificada(parte, x);
        return t;
    }

    void LerTextos(const QString &parte)
    {
        QXmlStreamReader x(LerParte(parte)); // whole: a cut document is an error
        // Strings are appended in document order, so the position of each <si>, counted from 0, is
        // the index that "s" cells use.
        while (Proximo(x, parte))
            if (x.name() == QLatin1String("si"))
                m_textos.append(TextoRico(x, parte));
    }

    void LerEstilos(const QString &parte)
    {
        QXmlStreamReader x(LerParte(parte)); // whole: a cut document is an error
        // Custom codes are kept by numFmtId, and the numFmtId of each <xf> under <cellXfs> in
        // order; a cell's s attribute indexes that order.
        QHash<int, QString> personalizados;
        QList<int> formatos;
        bool emCellXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                Danificada(QStringLiteral("%1 declara entidades").arg(parte));
            // The open/closed state of cellXfs is tracked so that <xf> elements from other lists
            // are not mixed in.
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs"))
                emCellXfs = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                personalizados.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                emCellXfs = true;
            else if (emCellXfs && x.name() == QLatin1String("xf"))
                formatos.append(a.value(QLatin1String("numFmtId")).toInt());
        }
        if (x.hasError())
            Danificada(parte, x);
        // A custom code for an id wins over the built-in table: an xf with numFmtId 14 and no
        // custom code is a date, while one with id 164 whose code is "0.00%" is not.
        m_estiloData.clear();
        for (int id : formatos) {
            const auto it = personalizados.constFind(id);
            m_estiloData.append(it != personalizados.constEnd() ? FormatoPersonalizadoData(*it) : FormatoInternoData(id));
        }
    }

    void Guardar(int linha, int coluna, const QVariant &valor, bool erro)
    {
        // The limit is checked before inserting. m_linhas and m_colunas grow to the largest row
        // and column stored, and the constructor reads the header up to that column.
        if (m_r.m_celulas.size() >= TvxExcelReader::LimiteCelulas)
            Falhar(QStringLiteral("A planilha %1 tem células demais para ser importada (mais de %2).")
                       .arg(Nome(m_arquivo))
                       .arg(TvxExcelReader::LimiteCelulas));
        m_r.m_celulas.insert(TvxExcelReader::Chave(linha, coluna), {valor, erro});
        m_r.m_linhas = std::max(m_r.m_linhas, linha);
        m_r.m_colunas = std::max(m_r.m_colunas, coluna);
    }

    // One <c> element, the reader on its start.
    void LerCelula(QXmlStreamReader &x, const QString &parte, int linha, int &coluna)
    {
        const auto a = x.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        // An r attribute sets both row and column from the address; without it, the cell takes the
        // column after the previous one. Cells with r "C4" and then none land at C4 and D4.
        if (!ref.isEmpty()) {
            int l = 0;
            if (!LerEndereco(ref, l, coluna))
                Danificada(QStringLiteral("endereço de célula inválido \"%1\"").arg(ref.left(20)));
            // linha is the caller's copy, so an address whose row differs from its <row> affects
            // only this cell.
            linha = l;
        } else if (++coluna > kMaxColunas) {
            Danificada(QStringLiteral("coluna além da última do Excel na linha %1").arg(linha));
        }
        const QString tipo = a.value(QLatin1String("t")).toString();
        // A missing or non-numeric s gives 0, the first cell format.
        const int estilo = a.value(QLatin1String("s")).toInt();
        // Built only when an error message needs it.
        const auto endereco = [&] { return TvxExcelReader::EnderecoCelula(linha, coluna); };

        QString v;
        QString inline_;
        bool temV = false;
        bool temInline = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                Danificada(QStringLiteral("%1 declara entidades").arg(parte));
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c"))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            // Only <v> and <is> are kept and formulas are skipped, so a formula cell stores its
            // cached value.
            if (x.name() == QLatin1String("v")) {
                v = Texto(x, parte);
                temV = true;
            } else if (x.name() == QLatin1String("is")) {
                inline_ = TextoRico(x, parte);
                temInline = true;
            } else {
                x.skipCurrentElement(); // formula, extensions
            }
        }
        if (x.hasError())
            Danificada(parte, x);

        // Inline strings prefer the <is> text and fall back to <v>; with neither, no cell is
        // stored.
        if (tipo == QLatin1String("inlineStr")) {
            if (temInline || temV)
                Guardar(linha, coluna, temInline ? inline_ : v, false);
            return;
        }
        if (!temV)
            return; // formatted but empty
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = v.trimmed().toInt(&ok);
            // The shared-string index must be a whole number inside m_textos; one out of range
            // raises rather than giving an empty cell.
            if (!ok || i < 0 || i >= m_textos.size())
                Danificada(QStringLiteral("a célula %1 aponta para um texto que não existe").arg(endereco()));
            // every cell's text is copied on its way out (the header's once per column):
            // a big text pointed at by many cells costs as if written in each of them
            Contar(m_textos.at(i).size());
            Guardar(linha, coluna, m_textos.at(i), false);
        } else if (tipo == QLatin1String("str")) {
            Guardar(linha, coluna, v, false);
        } else if (tipo == QLatin1String("b")) {
            const QString b = v.trimmed();
            // Booleans accept only "0" or "1" after trimming and are stored as bool.
            if (b != QLatin1String("0") && b != QLatin1String("1"))
                Danificada(QStringLiteral("a célula %1 tem um valor lógico inválido").arg(endereco()));
            Guardar(linha, coluna, b == QLatin1String("1"), false);
        } else if (tipo == QLatin1String("e")) {
            // The error's text is stored with erro set, so callers can tell it apart from a
            // string.
            Guardar(linha, coluna, v.trimmed(), true);
        } else if (tipo == QLatin1String("d")) {
            // Tries an ISO date-time first, then a plain ISO date at midnight. Rebuilding the
            // value from its date and time keeps the written clock time and drops any offset the
            // text carried.
            QDateTime d = QDateTime::fromString(v.trimmed(), Qt::ISODate);
            if (!d.isValid()) {
                const QDate dia = QDate::fromString(v.trimmed(), Qt::ISODate);
                if (!dia.isValid())
                    Danificada(QStringLiteral("a célula %1 tem uma data inválida").arg(endereco()));
                d = QDateTime(dia, QTime(0, 0));
            }
            Guardar(linha, coluna, QDateTime(d.date(), d.time()), false);
        } else if (tipo.isEmpty() || tipo == QLatin1String("n")) {
            if (v.trimmed().isEmpty())
                return;
            bool ok = false;
            // Parsed with the C locale, so "1.5" is read with a dot whatever the system locale is;
            // infinities and NaN are rejected.
            const double n = QLocale::c().toDouble(v.trimmed(), &ok);
            if (!ok || !std::isfinite(n))
                Danificada(QStringLiteral("a célula %1 tem um número inválido").arg(endereco()));
            // A number becomes a date only when its style index is in range and that format shows
            // a date; with date1904 the serial is shifted by 1462 before the range check and the
            // conversion.
            if (estilo >= 0 && estilo < m_estiloData.size() && m_estiloData.at(estilo)) {
                const double dias = m_data1904 ? n + 1462 : n;
                // Excel shows such a number as "####": it stays a number.
                if (dias >= 0 && dias < 2958466) {
                    // Serial 0 is built here as midnight of 1899-12-30 so that AsString shows it
                    // as a time; other serials go through DiasParaDataHora.
                    Guardar(linha, coluna, dias == 0 ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : DiasParaDataHora(dias),
                            false);
                    return;
                }
            }
            Guardar(linha, coluna, n, false);
        } else {
            // An unknown t attribute is an error, not a text cell.
            Danificada(QStringLiteral("a célula %1 tem um tipo desconhecido \"%2\"").arg(endereco(), tipo.left(20)));
        }
    }

    void LerPlanilha(const QString &parte)
    {
        QXmlStreamReader x(LerParte(parte)); // whole: a cut document is an error
        // linha and coluna carry over between elements, so rows and cells without r continue from
        // the previous ones.
        int linha = 0;
        int coluna = 0;
        bool emDados = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                Danificada(QStringLiteral("%1 declara entidades").arg(parte));
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("sheetData"))
                emDados = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("sheetData")) {
                emDados = true;
            } else if (emDados && x.name() == QLatin1String("row")) {
                const QString r = x.attributes().value(QLatin1String("r")).toString();
                // A row without r follows the previous row, so <row r="5"> followed by an
                // unnumbered row gives row 6; an unparsable r becomes 0 and fails the range check.
                if (r.isEmpty()) {
                    ++linha;
                } else {
                    bool ok = false;
                    linha = r.trimmed().toInt(&ok);
                    if (!ok)
                        linha = 0;
                }
                if (linha < 1 || linha > kMaxLinhas)
                    Danificada(QStringLiteral("número de linha inválido \"%1\"").arg(r.left(20)));
                // Each row restarts column counting, so its first unaddressed cell is column 1.
                coluna = 0;
            } else if (emDados && x.name() == QLatin1String("c")) {
                // A cell that comes before any <row> is placed on row 1.
                if (linha < 1)
                    linha = 1;
                int l = linha;
                LerCelula(x, parte, l, coluna);
            }
        }
        if (x.hasError())
            Danificada(parte, x);
    }

    QString m_arquivo;
    QuaZip m_zip;
    TvxExcelReader &m_r;
    // Bytes charged so far against LimiteDescompactado.
    qint64 m_lidos = 0;
    // Set from workbookPr by LerLivro and read by LerCelula.
    bool m_data1904 = false;
    // Shared strings in order; must be filled before LerPlanilha runs.
    QStringList m_textos;
    // One flag per cellXfs entry, telling whether its number format shows a date.
    QList<bool> m_estiloData;
};

TvxExcelReader::TvxExcelReader(const QString &AFileName)
{
    // The whole workbook is read and checked here, so any failure leaves the constructor through
    // Falhar.
    LeitorXlsx(AFileName, *this).Ler();
    // Header names are trimmed and upper-cased once per column up to m_colunas, empty for blank
    // header cells; FieldByName and FieldExists normalise names the same way, so lookups ignore
    // case and outer spaces.
    for (int c = 1; c <= m_colunas; ++c)
        m_cabecalho << Cell(1, c).AsString().trimmed().toUpper();
    First();
}

TvxExcelReader::~TvxExcelReader() = default;

TvxExcelField TvxExcelReader::Cell(int row, int col) const
{
    // Missing cells come back as a default-constructed field.
    const auto it = m_celulas.constFind(Chave(row, col));
    return it == m_celulas.constEnd() ? TvxExcelField() : TvxExcelField(it->valor, it->erro);
}

const TvxExcelField *TvxExcelReader::FieldByName(const QString &AName)
{
    // The previous field is released first, so a pointer from an earlier call must not be used
    // after this one, even when the name is not found.
    m_ultimoCampo.reset();
    // When header names repeat, the leftmost column wins.
    const int i = m_cabecalho.indexOf(AName.trimmed().toUpper());
    if (i < 0)
        return nullptr;
    // Reads from m_linhaAtual, the reader's current row.
    m_ultimoCampo = std::make_unique<TvxExcelField>(Cell(m_linhaAtual, i + 1));
    return m_ultimoCampo.get();
}

bool TvxExcelReader::FieldExists(const QString &AName) const
{
    return m_cabecalho.contains(AName.trimmed().toUpper());
}

QString TvxExcelReader::EnderecoCelula(int row, int col)
{
    QString letras;
    // Reverses LerEndereco's letters: column 28 gives (27 % 26) = 1, which is "B", then c = 27 /
    // 26 = 1 gives "A", so row 5 becomes "AB5"; a column of 0 or less yields no letters.
    for (int c = col; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(row);
}

} // namespace vx
