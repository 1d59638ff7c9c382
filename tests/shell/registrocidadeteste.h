#pragma once
#include "shell/framework/cadastro.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

// The city register as a sample of the window framework: its description with the list in
// code order, and a module with the standard windows on it.
TDescricaoCadastro DescricaoCidadeTeste();
std::unique_ptr<TModuloCadastro> NovoModuloCidadeTeste();

// Runs fn on the next modal window of type T once it is shown (zero-delay timer), so a test
// can drive a window that a routine opens with exec(). The window is closed afterwards when
// fn left it open (a failed check), so no test hangs in its modal loop.
template <typename T>
void NaJanelaModal(std::function<void(T *)> fn)
{
    QTimer::singleShot(0, qApp, [fn] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        fn(qobject_cast<T *>(modal.data()));
        if (modal && modal->isVisible())
            modal->close();
    });
}
