/*
 * Holds the registry behind Acoes: one process-wide hash of type-erased values, written by Guardar
 * and read by Buscar. The header's typed Registrar and Obter wrap these functions.
 */
#include "shell/acoes/acoes.h"

#include <QDebug>
#include <QHash>

namespace Acoes {

namespace {
QHash<QString, std::any> &tabela()
{
    // A function-local static is built on first use, so registrations made from any startup code
    // find it already constructed.
    static QHash<QString, std::any> t;
    return t;
}
} // namespace

namespace detalhe {
void Guardar(const QString &nome, std::any valor)
{
    tabela().insert(nome, std::move(valor));
}

const std::any *Buscar(const QString &nome)
{
    auto it = tabela().constFind(nome);
    // An entry holding an empty any counts as absent, so Registrada reports false for it while
    // Nomes still lists its name.
    if (it == tabela().constEnd() || !it->has_value())
        return nullptr;
    return &it.value();
}

void AvisarTipoDiferente(const QString &nome)
{
    qWarning("Rotina \"%s\" registrada com outro tipo: ignorada.", qPrintable(nome));
}
} // namespace detalhe

void Remover(const QString &nome)
{
    tabela().remove(nome);
}

bool Registrada(const QString &nome)
{
    return detalhe::Buscar(nome) != nullptr;
}

QStringList Nomes()
{
    QStringList l = tabela().keys();
    l.sort();
    return l;
}

} // namespace Acoes
