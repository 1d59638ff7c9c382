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

class BancoProgramaTeste;
class TFListaPadrao;

// The cities Lavras, Ijaci and Perdões (MG), codes 1 to 3, and maisCidades (more value rows)
// in a city register emptied of everything else, with the per-user layouts and the employer
// that refer to it.
void PrepararCidadesTeste(const BancoProgramaTeste &banco, const QString &maisCidades = {});

// The module's list window shown under the program's names for the city list.
std::unique_ptr<TFListaPadrao> AbrirListaCidadeTeste(TModuloCadastro &cidades);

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
