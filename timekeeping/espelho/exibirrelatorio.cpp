#include "timekeeping/espelho/exibirrelatorio.h"

namespace espelho {

namespace {
ExibicaoRelatorio &Exibicao()
{
    static ExibicaoRelatorio e;
    return e;
}
} // namespace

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
