#include "timekeeping/espelho/exibirrelatorio.h"

namespace espelho {

namespace {
ExibicaoRelatorio &Exibicao()
{
    static ExibicaoRelatorio e;
    return e;
}
SaidaPaginas &Saida()
{
    static SaidaPaginas s;
    return s;
}
} // namespace

void DefinirSaidaPaginas(SaidaPaginas saida)
{
    Saida() = std::move(saida);
}

const SaidaPaginas &SaidaPaginasEspelho()
{
    return Saida();
}

void DefinirExibicaoRelatorio(ExibicaoRelatorio exibicao)
{
    Exibicao() = std::move(exibicao);
}

void ExibirRelatorio(const rel::Documento &documento)
{
    if (Exibicao())
        Exibicao()(documento);
}

} // namespace espelho
