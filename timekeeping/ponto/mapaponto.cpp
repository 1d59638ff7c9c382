/*
 * Checks a punch's stored latitude and longitude texts and turns them into a static-map request
 * path, a "geo:" address or a display line, and downloads the map picture. Each public function
 * first passes both texts through PosicaoPonto, so an invalid position gives an empty request, an
 * empty address or the "not informed" text. BaixarMapaEstatico reads host, token and CA file
 * through Padrao, builds the path with RequisicaoMapaEstatico, and returns the body only when the
 * response succeeds.
 */
#include "timekeeping/ponto/mapaponto.h"

#include "core/base/padroes.h"
#include "core/rede/httpcliente.h"

#include <QRegularExpression>

namespace {
std::optional<QString> coordenada(const QString &texto, double limite)
{
    // One to three integer digits with an optional fraction, after the comma becomes a point:
    // "-23,5505" passes as "-23.5505", while "1e2" or "12.5abc" are refused.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]+)?$"));
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The pattern alone lets "123" through for a latitude; the range check refuses it, since 123 >
    // 90.
    if (!ok || v < -limite || v > limite)
        return std::nullopt;
    // The normalized text is returned, not the double, so the stored digits reach the request
    // unchanged.
    return t;
}
} // namespace

std::optional<TPosicaoPonto> PosicaoPonto(const QString &lat, const QString &lon)
{
    const auto la = coordenada(lat, 90), lo = coordenada(lon, 180);
    if (!la || !lo)
        return std::nullopt;
    return TPosicaoPonto{*la, *lo};
}

QString EstiloMapa(const QString &estilo)
{
    if (estilo == QStringLiteral("Streets"))
        return QStringLiteral("streets-v11");
    if (estilo == QStringLiteral("Outdoors"))
        return QStringLiteral("outdoors-v11");
    if (estilo == QStringLiteral("Satellite"))
        return QStringLiteral("satellite-v9");
    return QStringLiteral("satellite-streets-v11");
}

QString RequisicaoMapaEstatico(const QString &lat, const QString &lon, const QString &token, TUsoMapa uso,
                               const QString &estilo, const QString &zoom)
{
    const auto p = PosicaoPonto(lat, lon);
    if (!p)
        return {};
    QString est = QStringLiteral("satellite-streets-v11"), z = QStringLiteral("16"), tamanho = QStringLiteral("500x600");
    if (uso == TUsoMapa::Previa)
        tamanho = QStringLiteral("440x205");
    if (uso == TUsoMapa::Atualizar) {
        est = EstiloMapa(estilo);
        const int n = zoom.toInt();
        // A zoom outside 8..18 or not a number (toInt gives 0) falls back to 16: "20" and "abc"
        // both give 16.
        z = QString::number(n >= 8 && n <= 18 ? n : 16);
    }
    // The static-map path takes longitude before latitude, while EnderecoGeo below uses latitude
    // first.
    const QString centro = p->Longitude + QLatin1Char(',') + p->Latitude;
    // The token is percent-encoded so that characters such as "&" or "+" cannot split the query.
    return QStringLiteral("/styles/v1/mapbox/") + est + QStringLiteral("/static/pin-m(") + centro + QStringLiteral(")/")
           + centro + QLatin1Char(',') + z + QLatin1Char('/') + tamanho + QStringLiteral("?access_token=")
           + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

QUrl EnderecoGeo(const QString &lat, const QString &lon)
{
    const auto p = PosicaoPonto(lat, lon);
    if (!p)
        return {};
    return QUrl(QStringLiteral("geo:") + p->Latitude + QLatin1Char(',') + p->Longitude);
}

QString TextoPosicao(const QString &lat, const QString &lon)
{
    const auto p = PosicaoPonto(lat, lon);
    if (!p)
        return QStringLiteral("Posição não informada");
    return QStringLiteral("Latitude: ") + p->Latitude + QStringLiteral("   Longitude: ") + p->Longitude;
}

bool MapaConfigurado()
{
    return !Padrao(QStringLiteral("mapa/host")).trimmed().isEmpty()
           && !Padrao(QStringLiteral("mapa/token")).trimmed().isEmpty();
}

QByteArray BaixarMapaEstatico(const QString &lat, const QString &lon, TUsoMapa uso, const QString &estilo,
                              const QString &zoom, int tempoMs)
{
    if (!MapaConfigurado())
        return {};
    const QString caminho =
        RequisicaoMapaEstatico(lat, lon, Padrao(QStringLiteral("mapa/token")).trimmed(), uso, estilo, zoom);
    if (caminho.isEmpty())
        return {};
    QString host = Padrao(QStringLiteral("mapa/host")).trimmed();
    // The path starts with "/", so trailing slashes are removed from the host to avoid a double
    // slash.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    THttpCliente http;
    // The same limit applies to connecting, reading and the whole request.
    http.Opcoes().TempoConexaoMs = tempoMs;
    http.Opcoes().TempoLeituraMs = tempoMs;
    http.Opcoes().TempoTotalMs = tempoMs;
    http.Opcoes().ArquivoCA = Padrao(QStringLiteral("mapa/ca")).trimmed();
    const TRespostaHttp r = http.Get(host + caminho);
    return r.Sucesso() ? r.Corpo : QByteArray();
}
