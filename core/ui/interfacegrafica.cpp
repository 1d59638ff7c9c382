#include "core/ui/interfacegrafica.h"

#include "core/base/interacao.h"
#include "core/ui/alerta.h"
#include "core/ui/carregando.h"
#include "core/ui/obtercampo.h"

void PrepararInterfaceGrafica()
{
    DefinirJanelaAlerta(MostrarJanelaAlerta);
    DefinirJanelaValorCampo(ObterValorCampoJanela);
    DefinirJanelaCarregando({JanelaCarregandoAcao, JanelaCarregandoTexto});
    DefinirCapturaTela(CapturarTelaInteira);
}
