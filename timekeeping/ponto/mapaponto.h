#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// A punch's position as the phone or the cloud stored it (texts, a decimal comma possible),
// and the static-map picture of it, fetched only when a deployment names the map service.

struct TPosicaoPonto {
    QString Latitude;  // decimal point, as stored otherwise
    QString Longitude;
};

// The position when both texts are plain decimal numbers within ±90 and ±180; nothing else
// goes into a request or an address.
std::optional<TPosicaoPonto> PosicaoPonto(const QString &lat, const QString &lon);

// Where the map is asked for: the preview of the device punch window, the map window as it
// opens, and its "Atualizar" with the chosen style and zoom.
enum class TUsoMapa { Previa, Janela, Atualizar };

// The service's style of a "Estilo" item ("Streets", "Outdoors", "Satellite", "Satellite 2").
QString EstiloMapa(const QString &estilo);

// Path and query of the static-map request; empty when the position is not valid. estilo and
// zoom are read for TUsoMapa::Atualizar only.
QString RequisicaoMapaEstatico(const QString &lat, const QString &lon, const QString &token,
                               TUsoMapa uso = TUsoMapa::Previa, const QString &estilo = {},
                               const QString &zoom = QStringLiteral("16"));

// "geo:lat,lon" for the desktop's own map application; empty when the position is not valid.
QUrl EnderecoGeo(const QString &lat, const QString &lon);

// "Latitude: -23.5505   Longitude: -46.6333", or "Posição não informada" when not valid.
QString TextoPosicao(const QString &lat, const QString &lon);

// Whether padroes.ini names the map service's host and token.
bool MapaConfigurado();

// The picture of the request from the configured service; empty when the service is not
// configured, the position is not valid or the request fails or takes longer than tempoMs.
// The address, which carries the token, is never logged.
QByteArray BaixarMapaEstatico(const QString &lat, const QString &lon, TUsoMapa uso = TUsoMapa::Previa,
                              const QString &estilo = {}, const QString &zoom = QStringLiteral("16"),
                              int tempoMs = 10000);
