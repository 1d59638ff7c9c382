/*
 * FormatField's range constructor and numeric mask.
 */
#include "core/vx/atributos.h"

namespace vx {

FormatField FormatField::Range(std::initializer_list<int> aRange)
{
    FormatField f;
    if (aRange.size() > 0) {
        f.MinSize = *aRange.begin();
        // An empty list leaves both sizes at 0.
        f.MaxSize = *(aRange.end() - 1);
    }
    return f;
}

QString FormatField::GetNumericMask() const
{
    // MaxSize 10 and Precision 2 give "00000000.00".
    const int inteiros = MaxSize - Precision;
    QString r(qMax(inteiros, 0), QLatin1Char('0'));
    r += QLatin1Char('.');
    r += QString(qMax(Precision, 0), QLatin1Char('0'));
    return r;
}

} // namespace vx
