#include "timekeeping/ponto/calculardiaponto.h"

void CalcularDiaPonto(const TDiaPonto &dia, const TParametrosPonto &, const TConfiguracaoPonto &,
                      TRegistroPonto &reg, TModoCalculo modo)
{
    if (modo != TModoCalculo::CalcularDia)
        return;
    for (int i = 0; i < dia.pontos.size() && i < 10; ++i) {
        reg.ponto[i] = dia.pontos[i].horamarcacao;
        reg.codponto[i] = dia.pontos[i].codrepafdregistro3;
        reg.tipo[i] = dia.pontos[i].tipo;
    }
    reg.trabalha = dia.TrabalhaNoDia;
}
