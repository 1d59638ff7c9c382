#pragma once
#include <QString>

namespace vx {

enum TCOType { tcoCrescente, tcoDecrescente };

// One sort key. AdicionaAlias writes the column with its table alias; Raw writes Nome as it
// stands (a code constant: quotes, ";" and comments are refused when the order is built).
class TCampoOrder
{
public:
    TCampoOrder(const QString &aNome, TCOType aTipo) : Nome(aNome.toLower()), Tipo(aTipo) {}
    QString Nome;
    TCOType Tipo;
    bool AdicionaAlias = true;
    bool Raw = false;
};

inline TCampoOrder CriarCampoOrder(const QString &aNome, TCOType aTipo, bool AdicionaAlias)
{
    TCampoOrder o(aNome, aTipo);
    o.AdicionaAlias = AdicionaAlias;
    return o;
}

} // namespace vx
