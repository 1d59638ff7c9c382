#pragma once
#include <QString>

namespace vx {

// The aggregate of a column in a grouped select; TCATNenhum is a grouping column.
enum TCAType { TCATNenhum, TCATMin, TCATMax, TCATSum };

class TCampoAgrupado
{
public:
    TCampoAgrupado(const QString &aNome, TCAType aTipo) : Nome(aNome.toLower()), Tipo(aTipo) {}
    QString Nome;
    TCAType Tipo;
};

} // namespace vx
