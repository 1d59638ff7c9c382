/*
 * Decimal filter dialog: the shared numeric dialog with the comma added to the accepted keys, and
 * a reader that turns the text into a decimal value or nothing.
 */
#include "shell/usuario/filtrodouble.h"

#include "core/dados/filtrosql.h"

TFFiltroDouble::TFFiltroDouble(QWidget *parent)
    : TFFiltroNumero(parent, QStringLiteral("FFiltroDouble"), DigitosFiltro + QLatin1Char(','),
                     [](const QString &texto) -> std::optional<QVariant> {
                         const auto valor = DecimalDoTexto(texto);
                         return valor ? std::optional<QVariant>(QVariant::fromValue(*valor)) : std::nullopt;
                     })
{
}
