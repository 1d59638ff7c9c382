/*
 * Keeps the installed preview and the PDF output path in function-local statics, each built on
 * first use; ExibirRelatorio calls the preview only when one has been installed.
 */
#include "timekeeping/espelho/exibirrelatorio.h"

namespace espelho {

namespace {
ExibicaoRelatorio &Exibicao()
{
    static ExibicaoRelatorio e;
    return e;
}
QString &Saida()
{
    static QString s;
    return s;
}
} // namespace

void DefinirSaidaPdf(const QString &arquivo)
{
    Saida() = arquivo;
}

const QString &SaidaPdfEspelho()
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
