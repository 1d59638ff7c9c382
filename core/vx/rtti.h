#pragma once
#include <QLocale>
#include <QString>

class QSqlField;

// Process-wide helpers of the entity framework: the fragment cache, the two number formats
// of SQL and display, the text helpers of SQL building and the gzip text form.
namespace vx {

// SQL fragments by key ("<type>|True|FieldsSelect"), computed once per entity and dialect
// and kept for the process. Safe from any thread; two threads that miss a key both compute
// the same text and the last store stays.
class TCacheMetaRTTI
{
public:
    // AValor is emptied; true and the stored text when the key is present.
    static bool Obter(const QString &AChave, QString &AValor);
    // Adds the pair or replaces the stored text.
    static void Guardar(const QString &AChave, const QString &AValor);
};

// Numbers written into SQL ("." decimal separator) and for display ("," separator); no
// grouping in either.
const QLocale &FormatoDecimalPonto();
const QLocale &FormatoDecimalVirgula();

// Every "'" becomes a blank, then every "\" is doubled.
QString EscapeSqlText(const QString &texto);
// The first n characters.
QString TruncarTexto(const QString &texto, int n);
// 1-based position of the last occurrence of sub (occurrences may overlap), case ignored;
// 0 when none.
int LastPosText(const QString &sub, const QString &texto);
// Base64 (no line breaks) of a blob field's bytes; empty for no field, a field that holds no
// bytes, NULL or zero bytes.
QString BlobFieldToBase64(const QSqlField &field);

// The gzip text form: the text's UTF-8 bytes as one gzip member at level 9, in Base64 without
// line breaks. Failures raise EZLibException.
QString CompactarTexto(const QString &texto);
// Most bytes a gzip text inflates to: entity texts (a page of a register at most) stay far
// below it, while a few kilobytes of Base64 could otherwise inflate to gigabytes.
constexpr qint64 LimiteTextoDescompactado = 64LL * 1024 * 1024;
// The way back; a text that is not such a form (not Base64, not gzip, not UTF-8) comes back
// unchanged. One that inflates past LimiteTextoDescompactado raises ErroLimiteDescompactado.
QString DescompactarTexto(const QString &texto);

} // namespace vx
