// Marking every row of a 50,000-row pick list that a grid and a lookup show: row by row, each
// change a notice to both, and as one bulk edit that notifies once.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one.
#include "common/testdb.h"
#include "core/dados/datasource.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLinhas = 50000;

struct Lista {
    DataSet ds;
    DataSource fonte;
    TDBGridC grade;
    TDBLookupComboBoxC lookup;

    explicit Lista(const QSqlDatabase &db)
        : ds(nullptr, db)
    {
        ds.setSql(QStringLiteral("select g as codfuncionario, 'Funcionário ' || g as nome "
                                 "from generate_series(1, %1) g").arg(kLinhas));
        ds.addCalculatedField(QStringLiteral("marcado"));
        fonte.setDataSet(&ds);
        ds.open();
        grade.setDataSource(&fonte);
        grade.resize(800, 600);
        grade.show();
        lookup.setListSource(&fonte);
        lookup.setListField(QStringLiteral("nome"));
        lookup.setKeyField(QStringLiteral("codfuncionario"));
        lookup.setKeyValue(kLinhas / 2);
    }

    void marcar(bool marcado)
    {
        for (int linha = 1; linha <= ds.recordCount(); ++linha) {
            ds.moveTo(linha);
            ds.edit();
            ds.setValue(QStringLiteral("marcado"), marcado);
            ds.post();
        }
        ds.first();
    }
};

std::unique_ptr<TestDatabase> g_banco;
std::unique_ptr<Lista> g_lista;

void BM_MarcarTodos(benchmark::State &state)
{
    const bool emLote = state.range(0) != 0;
    bool marcado = true;
    for (auto _ : state) {
        if (emLote) {
            DataSetBulk lote(g_lista->ds);
            g_lista->marcar(marcado);
        } else {
            g_lista->marcar(marcado);
        }
        marcado = !marcado;
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_MarcarTodos)->ArgName("lote")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!TestDatabase::disponivel()) {
        std::printf("bench_dataset: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
    g_banco = std::make_unique<TestDatabase>();
    if (!g_banco->ok())
        return 1;
    g_lista = std::make_unique<Lista>(g_banco->db());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_lista.reset();
    g_banco.reset();
    return 0;
}
