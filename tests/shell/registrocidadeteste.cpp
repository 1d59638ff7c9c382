/*
 * Helpers for tests that drive the city register. They build its description with the list sorted
 * by code, a module with the standard windows built from that description, a seeded city table,
 * and the module's list window shown under the program's names.
 */
#include "registrocidadeteste.h"

#include "bancoprogramateste.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/janelas/listapadrao.h"

TDescricaoCadastro DescricaoCidadeTeste()
{
    TDescricaoCadastro d = DescricaoCidade();
    // A fixed order by code lets tests rely on row positions.
    d.SqlLista += QStringLiteral(" order by cid.codcidade");
    return d;
}

std::unique_ptr<TModuloCadastro> NovoModuloCidadeTeste()
{
    const TDescricaoCadastro d = DescricaoCidadeTeste();
    return std::make_unique<TModuloCadastro>(d, JanelasPadrao(d));
}

void PrepararCidadesTeste(const BancoProgramaTeste &banco, const QString &maisCidades)
{
    // The layouts and the employer are deleted before the cities because they refer to them.
    banco.exec("delete from configuracaoformulariolistas");
    banco.exec("delete from configuracaoformulario");
    banco.exec("delete from emitente");
    banco.exec("delete from cidade");
    // Cities 1 to 3 always exist. maisCidades, when given, is appended as further value rows of
    // the same insert, so it must list the same four columns.
    banco.exec("insert into cidade (codcidade, nomecidade, uf, codigomunicipio) values (1, 'Lavras', 'MG', 3138203), "
               "(2, 'Ijaci', 'MG', 3130309), (3, 'Perdões', 'MG', 3149309)"
               + (maisCidades.isEmpty() ? QString() : QStringLiteral(", ") + maisCidades));
}

std::unique_ptr<TFListaPadrao> AbrirListaCidadeTeste(TModuloCadastro &cidades)
{
    // The module's data module is created before the list window is requested from it.
    cidades.CriarDM();
    std::unique_ptr<TFListaPadrao> w(qobject_cast<TFListaPadrao *>(cidades.Janelas().CriarLista(cidades)));
    // The list is given the object name and module name the program uses for the city list.
    w->setObjectName("TFListaCidade");
    w->Modulo = "Cidade";
    w->show();
    return w;
}
