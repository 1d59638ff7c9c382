#pragma once
// Inside the report layer: what a thread keeps of its fonts.
#include <QCoreApplication>
#include <QThread>

namespace rel {

// One thread's own T, made at its first use: Qt's fonts belong to the thread that made them,
// so caches of measured and shaped texts are kept per thread. A worker thread's goes with the
// thread; the main thread's is left at the program's end, when the font system may be gone.
template <class T>
T &DaThread()
{
    struct Dono
    {
        T *objeto = new T;
        ~Dono()
        {
            const QCoreApplication *app = QCoreApplication::instance();
            if (app && app->thread() != QThread::currentThread())
                delete objeto;
        }
    };
    thread_local Dono dono;
    return *dono.objeto;
}

} // namespace rel
