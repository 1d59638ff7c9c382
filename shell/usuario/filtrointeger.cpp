/*
 * Whole-number filter dialog: the shared numeric dialog taking only digits, with a reader that
 * turns the text into an integer or nothing.
 */
#include "shell/usuario/filtrointeger.h"

#include "core/dados/filtrosql.h"

TFFiltroInteger::TFFiltroInteger(QWidget *parent)
    : TFFiltroNumero(parent, QStringLiteral("FFiltroInteger"), DigitosFiltro,
                     [](const QString &texto) -> std::optional<QVariant> {
                         const auto valor = InteiroDoTexto(texto);
                         return valor ? std::optional<QVariant>(QVariant::fromValue(*valor)) : std::nullopt;
                     })
{
}
