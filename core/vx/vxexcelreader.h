#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The first worksheet of an Excel workbook (.xlsx) as a grid of cell values: row 1 is the
// header, rows 2 to the last row holding a value are data. Workbooks come from users, so
// every part read is capped in size and anything malformed raises an ErroPrx with a message
// for the user; a legacy .xls (or a workbook protected by a password) is refused by name.
//
//   TvxExcelReader leitor(arquivo);
//   for (leitor.First(); !leitor.Eof(); leitor.Next())
//       if (const TvxExcelField *c = leitor.FieldByName("Nome"))
//           nomes << c->AsString();
namespace vx {

// One cell's value as the reader found it: a text, a number (double), a Boolean, a date-time
// (cells whose number format is a date or time format), Null for an empty cell, or the
// text of a formula error ("#N/A").
class TvxExcelField
{
public:
    TvxExcelField() = default;
    TvxExcelField(const QVariant &valor, bool erro) : m_valor(valor), m_erro(erro) {}

    QVariant Value() const { return m_valor; }
    bool IsNull() const { return !m_valor.isValid() || m_valor.isNull(); }
    // A formula error: Value() is its text.
    bool IsError() const { return m_erro; }
    // Empty when IsNull; numbers with a decimal comma, dates "dd/MM/yyyy" (with
    // " HH:mm:ss" when they have a time), a time alone "HH:mm:ss", Booleans "True"/"False".
    QString AsString() const;
    // AsString as a whole number; 0 when it is not one.
    qint32 AsInteger() const;
    // AsString as a number (decimal comma or point); 0 when it is not one.
    double AsFloat() const;
    // AsString in lower case is "true", "yes" or "1".
    bool AsBoolean() const;
    // The value when the cell is a date; an empty date-time otherwise.
    QDateTime AsDateTime() const;

private:
    QVariant m_valor;
    bool m_erro = false;
};

class TvxExcelReader
{
public:
    // Uncompressed bytes read from one workbook at most, and cells held at most.
    static constexpr qint64 LimiteDescompactado = 100LL * 1024 * 1024;
    static constexpr qint64 LimiteCelulas = 2000000;

    // Reads the workbook whole; the current row is 2.
    explicit TvxExcelReader(const QString &AFileName);
    ~TvxExcelReader();
    TvxExcelReader(const TvxExcelReader &) = delete;
    TvxExcelReader &operator=(const TvxExcelReader &) = delete;

    void First() { m_linhaAtual = 2; }
    void Next() { ++m_linhaAtual; }
    bool Eof() const { return m_linhaAtual > m_linhas; }

    // The cell of the current row under the header AName (trimmed, case ignored; the first
    // column of that header when two have it); nullptr when no header has it. The object
    // is the reader's and lives until the next call.
    const TvxExcelField *FieldByName(const QString &AName);
    bool FieldExists(const QString &AName) const;

    // The used range: the last row and column that hold a value (1-based; 0 when none).
    int RowCount() const { return m_linhas; }
    int ColCount() const { return m_colunas; }
    int CurrentRow() const { return m_linhaAtual; }
    // The header texts of columns 1 to ColCount, trimmed and upper-cased (empty ones too).
    const QStringList &Header() const { return m_cabecalho; }
    QString SheetName() const { return m_nomePlanilha; }
    // Any cell of the sheet (row and column 1-based).
    TvxExcelField Cell(int row, int col) const;

    // "B3" for row 3, column 2.
    static QString EnderecoCelula(int row, int col);

private:
    struct Celula
    {
        QVariant valor;
        bool erro = false;
    };
    static quint64 Chave(int row, int col) { return (quint64(quint32(row)) << 16) | quint32(col); }
    friend class LeitorXlsx;

    QString m_nomePlanilha;
    QHash<quint64, Celula> m_celulas;
    int m_linhas = 0;
    int m_colunas = 0;
    int m_linhaAtual = 2;
    QStringList m_cabecalho;
    std::unique_ptr<TvxExcelField> m_ultimoCampo;
};

} // namespace vx
