/*
 * Fills the shell's hooks at start-up: a factory that builds the main window, the opener of the
 * employer window and the routines each action name runs, then lets each module register its own.
 * The lambdas only capture work: every window is built or looked up when its action runs, not
 * here.
 */
#include "app/registrarshell.h"

#include "collection/arquivos/janela/afdt.h"
#include "collection/comprovantes/janelas/cadastrorep_configuracao.h"
#include "collection/comunicacao.h"
#include "devices/janelas/ajudaidface.h"
#include "devices/janelas/rep_biometria.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/emitente.h"
#include "shell/copiaseguranca.h"
#include "shell/acoes/acoes.h"
#include "shell/funcoesuteis.h"
#include "shell/janelaprincipal.h"
#include "shell/principal/principal.h"
#include "shell/sugestao.h"
#include "shell/usuario/registrarusuario.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/espelho/janela/espelhonovo.h"
#include "timekeeping/relatorios/janelas/lancadores.h"

void RegistrarRotinasShell()
{
    DefinirFabricaJanelaPrincipal([]() -> QWidget * {
        auto *janela = new TFPrincipal;
        // The window frees itself when closed, so whoever calls the factory never deletes it.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        return janela;
    });
    // JanelaPrincipal() is read each time the window opens, so it gets whatever main window exists
    // then.
    DefinirAberturaEmitente([] { AbrirJanelaEmitente(JanelaPrincipal()); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::AbrirEmitente, [](QWidget *) { AbrirEmitente(); });
    // The widget the action passes in becomes the owner of the backup routine.
    Acoes::Registrar<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca, [](QWidget *dono) { ExecutarCopiaSeguranca(dono); });
    RegistrarFaleConosco();
    RegistrarCadastros();
    RegistrarRotinasUsuario();
    RegistrarCadastrosPonto();
    RegistrarRelatoriosPonto();
    RegistrarEspelho();
    RegistrarBiometria();
    cFuncoesModuloREP_Comunicacao::Registrar();
    RegistrarComprovantes();
    RegistrarGeradorArquivos();
    Acoes::Registrar<Acoes::ExibirAjudaIDFace>(Acoes::ExibirAjudaIDFaceNome, [](const QString &Modelo, const QString &Marca) {
        TFAjudaIDFace::ExibirAjuda(Modelo, Marca, JanelaPrincipal());
    });
}
