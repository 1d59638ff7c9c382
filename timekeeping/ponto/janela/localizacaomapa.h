#pragma once
#include "core/ui/janelabase.h"

#include <QPixmap>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Localização no Mapa": a punch's position on a larger map of a chosen style and zoom when a
// map service is configured; otherwise the position as text, opened in the desktop's map
// application.
class TFLocalizacaoMapa : public TJanelaBase
{
    Q_OBJECT
public:
    TFLocalizacaoMapa(const QString &lat, const QString &lon, QWidget *parent = nullptr);

    QComboBox *cbEstilo = nullptr;
    QSpinBox *edtZoom = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QLabel *lbMapa = nullptr;
    QPushButton *btnAbrirMapa = nullptr;

    // The map as the window opens.
    void Carregar();
    void btnAtualizarClick();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void mostrar(const QByteArray &imagem);
    // The map scaled to the room it has.
    void ajustarMapa();
    QString m_lat, m_lon;
    QPixmap m_mapa;
};

