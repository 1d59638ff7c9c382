// A report over the program's data set: the rows a grid shows, in its order, with its texts.
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/relatorio/relatorio.h"
#include "testdb.h"

#include <QtTest>

using namespace rel;

class TstDataSet : public QObject
{
    Q_OBJECT

private slots:
    void linhasDoDataSet();
};

// Prepares a report straight from a DataSet that has an index, a filter, field display formats and
// a current record. Its rows must follow the data set's view, and preparing must not move the data
// set's cursor.
void TstDataSet::linhasDoDataSet()
{
    PRX_REQUIRE_DB();
    TestDatabase banco;
    QVERIFY(banco.ok());
    // Diego's salary of 999.99 is the one the filter at ds.setFilter drops, and his admission date
    // is null.
    banco.exec(QStringLiteral("create table funcionario (codigo serial primary key, nome varchar(60), "
                              "salario numeric(12,2), ativo boolean, admissao date)"));
    banco.exec(QStringLiteral("insert into funcionario (nome, salario, ativo, admissao) values "
                              "('Carlos', 2500.5, true, '2020-02-01'), ('Beatriz', 1234.5, false, '2019-07-15'), "
                              "('Ana', 3100, true, '2021-11-30'), ('Diego', 999.99, true, null)"));
    banco.exec(QStringLiteral("create table emitente (razaosocial varchar(80))"));
    banco.exec(QStringLiteral("insert into emitente values ('Comércio Exemplo Ltda'), ('Outra')"));

    DataSet ds(nullptr, banco.db());
    ds.setSql(QStringLiteral("select codigo, nome, salario, ativo, admissao from funcionario"));
    // With this meta, salario prints as "3.100,00", and ativo prints "Ativo" for true and
    // "Demitido" for false.
    ds.setFieldMeta({{.name = QStringLiteral("salario"), .displayFormat = QStringLiteral("#,##0.00")},
                     {.name = QStringLiteral("ativo"), .booleanDisplay = QStringLiteral("Ativo;Demitido")}});
    ds.open();
    // Ordering by nome is why the expected lines run Ana, Beatriz, Carlos rather than in insertion
    // order.
    ds.setIndexFieldNames(QStringLiteral("nome"));
    ds.setFilter([](const RecordView &r) { return r.value(QStringLiteral("salario")).toDouble() >= 1000; });
    // The cursor is set to record 2 before preparing. The check near the end proves that Preparar
    // leaves it there.
    ds.moveTo(2);

    DataSet emitente(nullptr, banco.db());
    emitente.setSql(QStringLiteral("select razaosocial from emitente order by razaosocial"));
    emitente.open();

    DataSource fonte(nullptr, &ds);
    Relatorio r;
    r.DefinirDados(*fonte.model());
    // A second named source is read through [Emitente.razaosocial]. It is ordered by razaosocial,
    // so its first row is "Comércio Exemplo Ltda".
    r.AdicionarFonte(QStringLiteral("Emitente"), emitente);
    r.bandaTitulo.altura = 20;
    r.bandaTitulo.Texto(0, 0, 400, 20, QStringLiteral("[Emitente.razaosocial]")).nome = QStringLiteral("empresa");
    r.dados.altura = 20;
    r.dados.Texto(0, 0, 500, 20, QStringLiteral("[nome];[salario];[ativo];[admissao]")).nome = QStringLiteral("linha");
    r.sumario.altura = 20;
    Caixa &total = r.sumario.Texto(0, 0, 300, 20, QStringLiteral("[SUM(salario)]"));
    total.nome = QStringLiteral("total");
    total.formato = QStringLiteral("%2.2m");
    const Documento d = r.Preparar();

    QStringList linhas;
    for (const ItemPagina *i : d.itens(0, QStringLiteral("linha")))
        linhas.append(i->texto);
    // Filtered (Diego out) and in the data set's order, with the field's own text forms.
    QCOMPARE(linhas, QStringList({"Ana;3.100,00;Ativo;30/11/2021", "Beatriz;1.234,50;Demitido;15/07/2019",
                              "Carlos;2.500,50;Ativo;01/02/2020"}));
    // The sum covers only the rows the filter passes: 3100 + 1234.5 + 2500.5 = 6835, printed as
    // "R$ 6.835,00".
    QCOMPARE(d.item(0, QStringLiteral("total"))->texto, QStringLiteral("R$ 6.835,00"));
    QCOMPARE(d.item(0, QStringLiteral("empresa"))->texto, QStringLiteral("Comércio Exemplo Ltda"));
    // The grid's current row did not move.
    QCOMPARE(ds.recNo(), 2);

    // A side source shows its current row.
    emitente.moveTo(2);
    // After moveTo(2), the side source shows its second row, "Outra", so the record numbers count
    // from 1 here.
    QCOMPARE(r.Preparar().item(0, QStringLiteral("empresa"))->texto, QStringLiteral("Outra"));
}

QTEST_MAIN(TstDataSet)
#include "tst_dataset.moc"
