#include "shell/framework/historico.h"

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
    // The standard writer of table historicoregistro comes with the record-history windows.
}
