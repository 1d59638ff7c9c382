#include "core/ui/interfacegrafica.h"

#include "core/base/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

// A 24-bit BMP of the whole virtual screen; false when there is nothing to capture.
bool CapturarTelaInteira(const QString &FileName)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    QScreen *tela = QGuiApplication::primaryScreen();
    if (!tela)
        return false;
    const QRect area = tela->virtualGeometry();
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    QImage imagem(area.size(), QImage::Format_RGB888);
    imagem.fill(Qt::black);
    // One grab per screen, placed where it sits on the virtual desktop.
    for (QScreen *s : QGuiApplication::screens()) {
        const QPixmap parte = s->grabWindow(0);
        if (parte.isNull())
            continue;
        const QPoint origem = s->geometry().topLeft() - area.topLeft();
        const QImage img = parte.toImage().convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < img.height() && origem.y() + y < imagem.height(); ++y) {
            const int largura = qMin(img.width(), imagem.width() - origem.x());
            if (largura <= 0 || origem.y() + y < 0 || origem.x() < 0)
                continue;
            memcpy(imagem.scanLine(origem.y() + y) + origem.x() * 3, img.constScanLine(y), size_t(largura) * 3);
        }
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    // The whole screen may show anything: the picture is for its owner only.
    QFile arquivo(FileName);
    if (!AbrirArquivoPrivado(arquivo, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (!imagem.save(&arquivo, "BMP")) {
        arquivo.remove();
        return false;
    }
    return true;
}

