/*
 * Writes a history row through the writer set with DefinirEscritorHistorico when one is set.
 * Otherwise it uses GravarHistoricoRegistro, and storing an empty writer brings that default back.
 */
#include "shell/framework/historico.h"

#include "shell/janelas/historicoregistro.h"

namespace {
EscritorHistorico g_escritor;
}

void DefinirEscritorHistorico(EscritorHistorico escritor)
{
    g_escritor = std::move(escritor);
}

void GravarHistorico(DataSet &TabCadastro, const QString &Modulo, const QString &TabelaBanco, int Tipo,
                     int Sequencia, int Codigo)
{
    if (g_escritor) {
        g_escritor(TabCadastro, Modulo, TabelaBanco, Tipo, Sequencia, Codigo);
        return;
    }
    GravarHistoricoRegistro(TabCadastro, Modulo, TabelaBanco, Tipo, Sequencia, Codigo);
}
