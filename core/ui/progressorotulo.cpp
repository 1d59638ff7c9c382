/*
 * The callback holds the label by guarded pointer, and all its copies share one clock.
 */
#include "core/ui/progressorotulo.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <memory>

TProgresso ProgressoNoRotulo(QLabel *rotulo)
{
    auto relogio = std::make_shared<QElapsedTimer>();
    return [s = QPointer<QLabel>(rotulo), relogio](const TPassoProgresso &passo) {
        if (!s)
            return;
        s->setText(passo.Texto);
        // The first step repaints at once, since the clock has not started yet.
        if (!relogio->isValid() || relogio->elapsed() >= 100) {
            s->repaint();
            relogio->restart();
        }
    };
}
