#include "app/registrarshell.h"

#include "devices/janelas/ajudaidface.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/cadastros/emitente.h"
#include "shell/framework/acoes.h"
#include "shell/funcoesuteis.h"
#include "shell/janelaprincipal.h"
#include "shell/principal/principal.h"

void RegistrarRotinasShell()
{
    DefinirFabricaJanelaPrincipal([]() -> QWidget * {
        auto *janela = new TFPrincipal;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        return janela;
    });
    DefinirAberturaEmitente([] { AbrirJanelaEmitente(JanelaPrincipal()); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::AbrirEmitente, [](QWidget *) { AbrirEmitente(); });
    RegistrarCadastros();
    Acoes::Registrar<Acoes::Rotina>(Acoes::AjudaIDFace,
                                    [](QWidget *dono) { TFAjudaIDFace::ExibirAjuda(QString(), QString(), dono); });
}
