#include "core/ui/progressorotulo.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <memory>

std::function<void(const QString &)> ProgressoNoRotulo(QLabel *rotulo)
{
    auto relogio = std::make_shared<QElapsedTimer>();
    return [s = QPointer<QLabel>(rotulo), relogio](const QString &texto) {
        if (!s)
            return;
        s->setText(texto);
        if (!relogio->isValid() || relogio->elapsed() >= 100) {
            s->repaint();
            relogio->restart();
        }
    };
}
