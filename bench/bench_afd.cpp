// Importing a 100,000-punch AFD of each layout into an empty database, then the same file
// again (every punch already stored), against a raw COPY of the same rows into a copy of the
// punch table with the same indexes.
//
// It needs a PostgreSQL database: run it under the cluster ./test.sh starts, or point
// PRX_TEST_PGHOST, PRX_TEST_PGPORT and PRX_TEST_PGUSER at one. psql must be on the PATH.
#include "collection/importacaoafd.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kMarcacoes = 100000;
constexpr int kFuncionarios = 2000;

QString Pis(int f)
{
    return QStringLiteral("1%1").arg(f, 10, 10, QChar(u'0'));
}

// The file and the CSV of the rows the import should store.
void Gerar(const QString &layout, const QString &afd, const QString &csv, int codrep)
{
    QFile a(afd), c(csv);
    a.open(QIODevice::WriteOnly);
    c.open(QIODevice::WriteOnly);
    QByteArray ba, bc;
    const QDate inicio(2024, 1, 1);
    for (int i = 1; i <= kMarcacoes; ++i) {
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
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-h"), TestDatabase::host(), QStringLiteral("-p"), QString::number(TestDatabase::porta()),
             QStringLiteral("-U"), TestDatabase::usuario(), QStringLiteral("-d"), banco.nome(), QStringLiteral("-q"),
             QStringLiteral("-c"),
             QStringLiteral("\\copy bench_copia (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                            "FROM '%1' WITH (FORMAT csv)")
                 .arg(csv)});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "psql falhou\n");
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

double Importar(const QSqlDatabase &db, int codrep, const QString &afd, const QString &portaria, int &gravadas)
{
    QElapsedTimer t;
    t.start();
    TImportadorAFD imp(db);
    const TResultadoImportacaoAFD r = imp.Importar(codrep, afd, portaria);
    gravadas = r.Registros[3];
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!TestDatabase::disponivel()) {
        std::printf("bench_afd: %s\n", qPrintable(TestDatabase::motivoIndisponivel()));
        return 0;
    }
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
    ExecutarComando(db, QStringLiteral("CREATE TABLE bench_copia (LIKE repafdregistro3 INCLUDING ALL)"));

    QTemporaryDir pasta;
    for (const auto &[codrep, layout] : {std::pair{1, QStringLiteral("1510")}, std::pair{2, QStringLiteral("671")}}) {
        const QString afd = pasta.filePath(QStringLiteral("afd_%1.txt").arg(layout));
        const QString csv = pasta.filePath(QStringLiteral("linhas_%1.csv").arg(layout));
        Gerar(layout, afd, csv, codrep);
        ExecutarComando(db, QStringLiteral("TRUNCATE bench_copia"));
        const double copia = Copiar(banco, csv);
        int gravadas = 0, regravadas = 0;
        const double primeira = Importar(db, codrep, afd, layout, gravadas);
        const double segunda = Importar(db, codrep, afd, layout, regravadas);
        std::printf("AFD %-4s  %d marcações (%.1f MB)\n", qPrintable(layout), kMarcacoes,
                    QFile(afd).size() / 1048576.0);
        std::printf("  importação:   %7.3f s  %9.0f marcações/s  %d gravadas  %.2fx o COPY\n", primeira,
                    kMarcacoes / primeira, gravadas, primeira / copia);
        std::printf("  reimportação: %7.3f s  %9.0f marcações/s  %d gravadas  %.2fx o COPY\n", segunda,
                    kMarcacoes / segunda, regravadas, segunda / copia);
        std::printf("  COPY bruto:   %7.3f s  %9.0f linhas/s\n", copia, kMarcacoes / copia);
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memória máxima do processo: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
