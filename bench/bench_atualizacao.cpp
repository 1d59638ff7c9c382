// The schema upgrade of a new company database: every script of the list applied to an empty
// database, as the first login of a company does, and the upgrade of a database that has them all
// (what every later login pays). Medians over rounds (5, or the first argument), each upgrade on a
// database of its own.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one.
#include "bench/comum.h"
#include "common/testdb.h"
#include "shell/atualizacao.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 5;
    if (!TestDatabase::disponivel()) {
        std::fprintf(stderr, "%s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 1;
    }
    QList<double> vazio, completo;
    int scripts = 0;
    for (int r = 0; r < rodadas; ++r) {
        TestDatabase banco;
        if (!banco.ok())
            return 1;
        bool ok = false;
        {
            TDMAtualizacao atualizacao;
            scripts = int(atualizacao.ListaAtualizacoes.size());
            vazio << Segundos([&] { ok = atualizacao.AtualizarBanco(banco.db()); });
        }
        if (!ok)
            return 1;
        {
            TDMAtualizacao atualizacao;
            completo << Segundos([&] { ok = atualizacao.AtualizarBanco(banco.db()); });
        }
        if (!ok)
            return 1;
    }
    std::printf("scripts: %d\n", scripts);
    std::printf("banco vazio: mediana %.3f s (de %.3f a %.3f s em %d rodadas)\n", Mediana(vazio),
                *std::min_element(vazio.begin(), vazio.end()), *std::max_element(vazio.begin(), vazio.end()), rodadas);
    std::printf("nada pendente: mediana %.1f ms\n", Mediana(completo) * 1000);
    return 0;
}
