#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The formula of a user report's calculated column, as the user typed it: numbers (decimal
// comma or point), the captions of the report's number columns in double quotes, + − × ÷ (also
// - * /) and parentheses, nothing else. It is read here and handed to the report layer as an
// expression over the fields, which evaluates it per row and sums it (a division by zero
// prints nothing there). A formula with anything else, or naming a caption the report does
// not have, gives no expression: the cell and its total print empty.
class TFormulaRelatorio
{
public:
    // camposPorCaption: each number column's caption (compared without case) and its field.
    TFormulaRelatorio(const QString &formula, const QHash<QString, QString> &camposPorCaption);
    ~TFormulaRelatorio();
    TFormulaRelatorio(TFormulaRelatorio &&) noexcept;
    TFormulaRelatorio &operator=(TFormulaRelatorio &&) noexcept;

    bool Valida() const { return bool(m_raiz); }
    // The fields it reads.
    QStringList Campos() const { return m_campos; }
    // The report expression over the fields ("(valor * qtd)"); empty when not valid.
    QString Expressao() const;

    struct No;

private:
    std::unique_ptr<No> m_raiz;
    QStringList m_campos;
};
