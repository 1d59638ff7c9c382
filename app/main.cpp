#include "core/errorlog.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ProntivexREP"));
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("ProntivexREP"));
    janela.setCentralWidget(new QLabel(QStringLiteral("ProntivexREP"), &janela));
    janela.resize(800, 600);
    janela.show();
    return app.exec();
}
