#include "core/errorlog.h"
#include "shell/atualizacaobanco.h"
#include "shell/dmconexao.h"
#include "shell/dmlistabancos.h"
#include "shell/dmuteis.h"
#include "shell/flogin.h"
#include "shell/janelaprincipal.h"
#include "shell/principal/registrarshell.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ProntivexREP"));
    QApplication::setQuitOnLastWindowClosed(false);

    auto *DMListaBancos = new TDMListaBancos(&app);
    auto *DMConexao = new TDMConexao(&app);
    new TDMUteis(&app);
    RegistrarRotinasShell();

    auto *FLogin = new TFLogin(*DMListaBancos, *DMConexao);
    FLogin->setWindowTitle(QApplication::applicationName());
    if (FLogin->exec() != QDialog::Accepted) {
        delete FLogin;
        delete DMListaBancos;
        delete DMConexao;
        return 0;
    }
    // Once more after the login: normally nothing is pending any more.
    VerificarAtualizacao(false, true);
    delete FLogin;

    QWidget *FPrincipal = CriarJanelaPrincipal();
    QObject::connect(FPrincipal, &QObject::destroyed, &app, &QApplication::quit);
    FPrincipal->show();
    return app.exec();
}
