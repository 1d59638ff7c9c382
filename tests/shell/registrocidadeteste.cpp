#include "registrocidadeteste.h"

#include "shell/cadastros/cadastrossimples.h"
#include "shell/janelas/janelaspadrao.h"

TDescricaoCadastro DescricaoCidadeTeste()
{
    TDescricaoCadastro d = DescricaoCidade();
    d.SqlLista += QStringLiteral(" order by cid.codcidade");
    return d;
}

std::unique_ptr<TModuloCadastro> NovoModuloCidadeTeste()
{
    const TDescricaoCadastro d = DescricaoCidadeTeste();
    return std::make_unique<TModuloCadastro>(d, JanelasPadrao(d));
}
