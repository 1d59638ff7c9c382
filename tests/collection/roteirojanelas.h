#pragma once
#include "collection/selecionarep.h"
#include "core/dados/dataset.h"
#include "shell/framework/dbgridc.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Drives the modal windows a routine opens one after another: each new modal window is
// handed to the next step in order; a window the step leaves open is closed, so no test
// hangs in a modal loop. The steps not reached stay in passos.
class RoteiroJanelas
{
public:
    RoteiroJanelas()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || m == m_ultimo || passos.isEmpty())
                return;
            m_ultimo = m;
            auto passo = passos.takeFirst();
            passo(m);
            if (m_ultimo && m_ultimo->isVisible())
                m_ultimo->close();
        });
        m_timer.start(1);
    }

    template <class T>
    RoteiroJanelas &depois(std::function<void(T *)> fn)
    {
        passos.append([fn](QWidget *w) { fn(qobject_cast<T *>(w)); });
        return *this;
    }

    QList<std::function<void(QWidget *)>> passos;

private:
    QTimer m_timer;
    QPointer<QWidget> m_ultimo;
};

// The clock selection window ticks exactly the clocks of these codes and confirms.
inline std::function<void(TFSelecionaREP *)> MarcarRelogios(QList<int> codigos)
{
    return [codigos](TFSelecionaREP *j) {
        QVERIFY(j);
        DataSet *ds = j->DBGridC1->dataSet();
        for (int i = 1; i <= ds->recordCount(); ++i) {
            ds->moveTo(i);
            if (ds->value("marcador").toBool() != codigos.contains(ds->value("codrep").toInt()))
                j->AlternarMarcador();
        }
        j->BtnConfirmar->click();
    };
}
