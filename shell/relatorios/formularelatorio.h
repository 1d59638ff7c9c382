#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The formula of a user report's calculated column, as the user typed it: numbers (decimal
// comma or point), the captions of the report's number columns in double quotes, + − × ÷ (also
// - * /) and parentheses, nothing else. A formula with anything else, or naming a caption the
// report does not have, gives no value; so does a division by zero or a column without a number
// on the row.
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
    // Its value for one row, given each field's value.
    std::optional<double> Avaliar(const std::function<QVariant(const QString &campo)> &valor) const;

    struct No;

private:
    std::unique_ptr<No> m_raiz;
    QStringList m_campos;
};
