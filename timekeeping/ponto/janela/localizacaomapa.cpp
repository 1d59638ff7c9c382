/*
 * Shows one latitude and longitude pair in a tool window with a style and zoom bar, a map picture
 * and a button that opens the position in the system's map application. When a map service is
 * configured, Carregar and the refresh button download a static map and pass the bytes to mostrar.
 * Otherwise, or when the bytes are not a readable image, mostrar shows the position as text. The
 * downloaded pixmap is kept in m_mapa, so each resize scales it again from that kept image.
 */
#include "timekeeping/ponto/janela/localizacaomapa.h"

#include "shell/framework/controles.h"
#include "timekeeping/ponto/mapaponto.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

TFLocalizacaoMapa::TFLocalizacaoMapa(const QString &lat, const QString &lon, QWidget *parent)
    : TJanelaBase(QStringLiteral("Localização no Mapa"), parent, Qt::Tool), m_lat(lat), m_lon(lon)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FLocalizacaoMapa"), QStringLiteral("Localização no Mapa"), QSize(540, 660));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Estilo"), this));
    cbEstilo = new QComboBox(this);
    cbEstilo->setObjectName(QStringLiteral("cbEstilo"));
    cbEstilo->addItems({QStringLiteral("Streets"), QStringLiteral("Outdoors"), QStringLiteral("Satellite"),
                        QStringLiteral("Satellite 2")});
    // Index 3 is "Satellite 2", the style selected when the window opens.
    cbEstilo->setCurrentIndex(3);
    topo->addWidget(cbEstilo);
    topo->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    edtZoom = new QSpinBox(this);
    edtZoom->setObjectName(QStringLiteral("edtZoom"));
    edtZoom->setRange(8, 18);
    edtZoom->setValue(16);
    topo->addWidget(edtZoom);
    btnAtualizar = CriarBotaoDialogo(this, QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), QString());
    topo->addWidget(btnAtualizar);
    topo->addStretch(1);
    v->addLayout(topo);
    lbMapa = new QLabel(this);
    lbMapa->setObjectName(QStringLiteral("lbMapa"));
    lbMapa->setAlignment(Qt::AlignCenter);
    // The map takes the room the window gives it, scaled, so the window fits a small screen.
    lbMapa->setMinimumSize(300, 360);
    lbMapa->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lbMapa->setFrameShape(QFrame::StyledPanel);
    v->addWidget(lbMapa, 1);
    btnAbrirMapa = CriarBotaoDialogo(this, QStringLiteral("btnAbrirMapa"), QStringLiteral("Abrir no Aplicativo de Mapas"),
                                     QString());
    v->addWidget(btnAbrirMapa, 0, Qt::AlignLeft);

    // Style and zoom only mean something when a map service draws the map.
    const bool servico = MapaConfigurado();
    for (QWidget *w : {static_cast<QWidget *>(cbEstilo), static_cast<QWidget *>(edtZoom),
                       static_cast<QWidget *>(btnAtualizar)})
        w->setEnabled(servico);
    // The button is enabled only when EnderecoGeo builds a non-empty address from the pair.
    btnAbrirMapa->setEnabled(!EnderecoGeo(lat, lon).isEmpty());
    Comandos->Ligar(btnAtualizar, QStringLiteral("btnAtualizarClick"), [this] { btnAtualizarClick(); });
    Comandos->Ligar(btnAbrirMapa, QStringLiteral("btnAbrirMapaClick"),
                    [this] { QDesktopServices::openUrl(EnderecoGeo(m_lat, m_lon)); });
    // The window starts with the position text until Carregar or the refresh button fetches an
    // image.
    mostrar({});
}

void TFLocalizacaoMapa::mostrar(const QByteArray &imagem)
{
    QPixmap p;
    // An empty reply, or bytes that fail to load as an image, falls through to the text display.
    if (!imagem.isEmpty() && p.loadFromData(imagem)) {
        m_mapa = p;
        ajustarMapa();
        return;
    }
    // Clearing m_mapa stops a later resize from bringing back an earlier map.
    m_mapa = QPixmap();
    lbMapa->setPixmap({});
    lbMapa->setText(TextoPosicao(m_lat, m_lon));
}

void TFLocalizacaoMapa::ajustarMapa()
{
    if (!m_mapa.isNull())
        lbMapa->setPixmap(m_mapa.scaled(lbMapa->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFLocalizacaoMapa::resizeEvent(QResizeEvent *e)
{
    TJanelaBase::resizeEvent(e);
    ajustarMapa();
}

void TFLocalizacaoMapa::Carregar()
{
    // Without a service nothing is downloaded and the text stays.
    if (!MapaConfigurado())
        return mostrar({});
    // The download blocks, so a wait cursor shows until it returns.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray imagem = BaixarMapaEstatico(m_lat, m_lon, TUsoMapa::Janela);
    QGuiApplication::restoreOverrideCursor();
    mostrar(imagem);
}

void TFLocalizacaoMapa::btnAtualizarClick()
{
    if (!MapaConfigurado())
        return mostrar({});
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Unlike Carregar, this passes the chosen style name and the zoom as text, with
    // TUsoMapa::Atualizar.
    const QByteArray imagem =
        BaixarMapaEstatico(m_lat, m_lon, TUsoMapa::Atualizar, cbEstilo->currentText(), QString::number(edtZoom->value()));
    QGuiApplication::restoreOverrideCursor();
    mostrar(imagem);
}
