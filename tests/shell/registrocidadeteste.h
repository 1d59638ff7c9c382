#pragma once
#include "shell/framework/cadastro.h"

#include <QApplication>
#include <QTimer>
#include <functional>

class TDBEditC;

// The city register as a sample of the window framework: its description completed with the
// standard windows, and a layout of a few fields.
DescricaoCadastro DescricaoCidadeTeste();

// Runs fn on the next modal window of type T once it is shown (zero-delay timer), so a test
// can drive a window that a routine opens with exec().
template <typename T>
void NaJanelaModal(std::function<void(T *)> fn)
{
    QTimer::singleShot(0, qApp, [fn] {
        auto *j = qobject_cast<T *>(QApplication::activeModalWidget());
        fn(j);
    });
}
