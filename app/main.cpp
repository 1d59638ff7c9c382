#include "core/base/errorlog.h"
#include "core/base/processos.h"
#include "core/ui/interfacegrafica.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "core/dados/uteis.h"
#include "shell/login.h"
#include "shell/janelaprincipal.h"
#include "app/registrarshell.h"

#include <QApplication>
#include <QWidget>

// The program's version resource, read by the update check (the major version is the one the
// main window's caption shows).
__attribute__((section(".prx_versao"), used)) static const char versaoPrograma[] =
    "CompanyName=Tavinor\n"
    "FileDescription=ProntivexREP\n"
    "InternalName=ProntivexREP\n"
    "OriginalFilename=prontivexrep\n"
    "ProductName=ProntivexREP\n"
    "FileVersion=70.0.0.0\n"
    "ProductVersion=70.0.0.0\n";

int main(int argc, char *argv[])
{
    AjustarAlocador();
    PrepararLocaleSistema();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ProntivexREP"));
    QApplication::setQuitOnLastWindowClosed(false);
    PrepararInterfaceGrafica();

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
    // Once more after the login: normally nothing is pending any more. A user who gives up
    // waiting for another workstation's upgrade here, or an upgrade that fails, ends the program.
    if (!VerificarAtualizacao(false, true)) {
        delete FLogin;
        delete DMListaBancos;
        delete DMConexao;
        return 0;
    }
    delete FLogin;

    QWidget *FPrincipal = CriarJanelaPrincipal();
    QObject::connect(FPrincipal, &QObject::destroyed, &app, &QApplication::quit);
    FPrincipal->show();
    return app.exec();
}
