// Importing an AFD of each layout (the number of punches is the first argument, 100,000 by
// default) into an empty punch table, then the same file again (every punch already stored),
// each beside a raw COPY of the same rows into the punch table itself (same indexes, defaults
// and foreign keys; emptied again before the import); and a tenth of the file before it, for
// how the time grows with the lines. Goals: the import within 2x the COPY, the re-import within
// 1x, ten times the lines within 11x the time.
// On a shared machine one run of a few seconds varies by a third, so each pair of sizes is
// measured several times (the second argument, 5 by default) and the medians are compared.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one. psql must be on the PATH.
#include "bench/comum.h"
#include "collection/importacaoafd.h"
#include "common/testdb.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kFuncionarios = 2000;

QString Pis(int f)
{
    return QStringLiteral("1%1").arg(f, 10, 10, QChar(u'0'));
}

// The file and the CSV of the rows the import should store.
void Gerar(const QString &layout, const QString &afd, const QString &csv, int codrep, int marcacoes)
{
    QFile a(afd), c(csv);
    a.open(QIODevice::WriteOnly);
    c.open(QIODevice::WriteOnly);
    QByteArray ba, bc;
    const QDate inicio(2024, 1, 1);
    for (int i = 1; i <= marcacoes; ++i) {
        const int f = 1 + (i % kFuncionarios);
        const QDate d = inicio.addDays(i / 400);
        const QString hora = QStringLiteral("%1%2").arg(6 + (i % 14), 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'));
        const QString nsr = QString::number(i).rightJustified(9, u'0');
        if (layout == u"1510")
            ba += (nsr + u'3' + d.toString(QStringLiteral("ddMMyyyy")) + hora + u'0' + Pis(f) + QStringLiteral("\r\n")).toLatin1();
        else
            ba += (nsr + u'3' + d.toString(Qt::ISODate) + u'T' + hora.left(2) + u':' + hora.mid(2) + QStringLiteral(":00-0300")
                   + u'0' + Pis(f) + QStringLiteral("ABCD\r\n"))
                      .toLatin1();
        bc += QStringLiteral("%1,%2,%3,%4,%5:%6,%7\n")
                  .arg(codrep)
                  .arg(f)
                  .arg(i)
                  .arg(d.toString(Qt::ISODate), hora.left(2), hora.mid(2), Pis(f))
                  .toLatin1();
        if (ba.size() > (1 << 20)) {
            a.write(ba);
            c.write(bc);
            ba.clear();
            bc.clear();
        }
    }
    a.write(ba);
    c.write(bc);
}

double Copiar(const TestDatabase &banco, const QString &csv)
{
    return SegundosPsql(TestDatabase::host(), TestDatabase::porta(), TestDatabase::usuario(), banco.nome(),
                        QStringLiteral("\\copy repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                                       "FROM '%1' WITH (FORMAT csv)")
                            .arg(csv));
}

double CpuDoProcesso()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// Wall time of the import; cpu: the part this program spent (reading, cutting, batching).
double Importar(const QSqlDatabase &db, int codrep, const QString &afd, const QString &portaria, int &gravadas,
                double &cpu)
{
    QElapsedTimer t;
    t.start();
    const double inicio = CpuDoProcesso();
    TImportadorAFD imp(db);
    const TResultadoImportacaoAFD r = imp.Importar(codrep, afd, portaria);
    gravadas = r.Registros[3];
    cpu = CpuDoProcesso() - inicio;
    return t.nsecsElapsed() / 1e9;
}

struct TMedida
{
    double copia = 0, primeira = 0, segunda = 0, cpu1 = 0, cpu2 = 0;
    int gravadas = 0, regravadas = 0;
};

TMedida Medir(const TestDatabase &banco, const QTemporaryDir &pasta, int codrep, const QString &layout, int marcacoes)
{
    const QSqlDatabase db = banco.db();
    const QString afd = pasta.filePath(QStringLiteral("afd_%1_%2.txt").arg(layout).arg(marcacoes));
    const QString csv = pasta.filePath(QStringLiteral("linhas_%1_%2.csv").arg(layout).arg(marcacoes));
    if (!QFile::exists(afd))
        Gerar(layout, afd, csv, codrep, marcacoes);
    ExecutarComando(db, QStringLiteral("TRUNCATE repafdregistro3"));
    TMedida m;
    m.copia = Copiar(banco, csv);
    // Emptied again, with the server's upkeep done now rather than during the import.
    ExecutarComando(db, QStringLiteral("TRUNCATE repafdregistro3"));
    ExecutarComando(db, QStringLiteral("VACUUM ANALYZE repafdregistro3"));
    m.primeira = Importar(db, codrep, afd, layout, m.gravadas, m.cpu1);
    m.segunda = Importar(db, codrep, afd, layout, m.regravadas, m.cpu2);
    std::printf("AFD %-4s  %d marcações (%.1f MB)\n", qPrintable(layout), marcacoes, QFile(afd).size() / 1048576.0);
    std::printf("  importação:   %7.3f s  %9.0f marcações/s  %d gravadas  %.2fx o COPY (meta 2x)  CPU do programa %.2f s\n",
                m.primeira, marcacoes / m.primeira, m.gravadas, m.primeira / m.copia, m.cpu1);
    std::printf("  reimportação: %7.3f s  %9.0f marcações/s  %d gravadas  %.2fx o COPY (meta 1x)  CPU do programa %.2f s\n",
                m.segunda, marcacoes / m.segunda, m.regravadas, m.segunda / m.copia, m.cpu2);
    std::printf("  COPY bruto:   %7.3f s  %9.0f linhas/s\n", m.copia, marcacoes / m.copia);
    std::fflush(stdout);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::disponivel()) {
        std::printf("bench_afd: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
    const int marcacoes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int vezes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    if (marcacoes < 10 || vezes < 1) {
        std::fprintf(stderr, "uso: bench_afd [marcações, 100000 se omitido] [vezes, 5 se omitido]\n");
        return 2;
    }
    try {
        TestDatabase banco;
        const QSqlDatabase db = banco.db();
        TDMAtualizacao atualizacao;
        if (!atualizacao.AtualizarBanco(db))
            return 1;
        ExecutarComando(db, QStringLiteral("INSERT INTO rep (codrep, descricao, portaria) VALUES (1, 'R1510', '1510'), (2, 'R671', '671')"));
        ExecutarComando(db, QStringLiteral("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) "
                                "SELECT g, 'F' || g, '1' || lpad(g::text, 10, '0'), '' FROM generate_series(1, %1) g")
                     .arg(kFuncionarios));
        ExecutarComando(db, QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                                "SELECT 1, g, g FROM generate_series(1, %1) g")
                     .arg(kFuncionarios));

        QTemporaryDir pasta;
        for (const auto &[codrep, layout] : {std::pair{1, QStringLiteral("1510")}, std::pair{2, QStringLiteral("671")}}) {
            QList<double> imp10, imp, rei, cop10, cop;
            for (int v = 0; v < vezes; ++v) {
                const TMedida decimo = Medir(banco, pasta, codrep, layout, marcacoes / 10);
                const TMedida todo = Medir(banco, pasta, codrep, layout, marcacoes);
                imp10 << decimo.primeira;
                cop10 << decimo.copia;
                imp << todo.primeira;
                rei << todo.segunda;
                cop << todo.copia;
            }
            std::printf("AFD %s, medianas de %d vezes: importação de %d em %.2fx o COPY (meta 2x), reimportação em "
                        "%.2fx (meta 1x);\n  %d linhas em %.2fx o tempo de %d (meta 11x); o COPY das mesmas linhas em "
                        "%.2fx\n\n",
                        qPrintable(layout), vezes, marcacoes, Mediana(imp) / Mediana(cop), Mediana(rei) / Mediana(cop),
                        marcacoes, Mediana(imp) / Mediana(imp10), marcacoes / 10, Mediana(cop) / Mediana(cop10));
            std::fflush(stdout);
        }
    } catch (const ErroPrx &e) {
        std::fprintf(stderr, "bench_afd: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória máxima do processo: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
