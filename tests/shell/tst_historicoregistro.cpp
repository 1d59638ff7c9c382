/*
 * Covers the record history: the text MontarTextoHistorico builds for inserts, changes and
 * deletions; GravarHistoricoRegistro writing that text inside a Transacao; and the
 * TFHistoricoPadrao window that lists, filters and shows history rows. initTestCase points the
 * program home at a temporary directory, prepares the test database with two employees and creates
 * the amostra table. init runs before each test and resets both tables to a single amostra row
 * with code 1. The window tests insert historicoregistro rows by hand and drive the window's
 * controls. PromptRecorder and NaJanelaModal stand in for the message boxes and modal dialogs the
 * window opens.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"
#include "bancoprogramateste.h"
#include "registrocidadeteste.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "core/ui/adm.h"
#include "core/dados/dataset.h"
#include "shell/framework/dbgridc.h"
#include "core/dados/metadados.h"
#include "core/dados/transacao.h"
#include "shell/janelas/historicopadrao.h"
#include "shell/janelas/visualizahistoricoregistro.h"
#include "core/dados/historico.h"
#include "shell/janelas/radiogroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Header that opens every expected text: employee ANA, the time in Momento, module Amostra, table
// amostra, record 1, sequence 0. Tests on record 2 replace the code line. Every line ends in CRLF.
const QString Cab = QStringLiteral("Nome Funcionario.......: ANA\r\n"
                                   "Data / Hora Alteração..: 05/03/2025 14:07:09\r\n"
                                   "Modulo.................: Amostra\r\n"
                                   "Tabela Banco...........: amostra\r\n"
                                   "Codigo.................: 1\r\n"
                                   "sequência..............: 0\r\n"
                                   "\r\n");
const QString Tracos = QStringLiteral("-----------------------------\r\n");
// Fixed time passed to MontarTextoHistorico, so the header's date-time line is predictable.
const QDateTime Momento(QDate(2025, 3, 5), QTime(14, 7, 9));

// One field's block in insert and delete texts: label line, value line, then the dash line.
QString Bloco(const QString &rotulo, const QString &valor)
{
    return QStringLiteral("Campo..: ") + rotulo + QStringLiteral("\r\n.......: ") + valor + QStringLiteral("\r\n") + Tracos;
}

// One changed field's block in alteration texts, giving the old value and then the new one.
QString Mudanca(const QString &rotulo, const QString &antes, const QString &depois)
{
    return QStringLiteral("Campo......: ") + rotulo + QStringLiteral("\r\n-Anterior..: ") + antes
        + QStringLiteral("\r\n-Novo......: ") + depois + QStringLiteral("\r\n") + Tracos;
}
} // namespace

class TstHistoricoRegistro : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Test database; ANA (password a1) is the only employee the authorization dialog lists as an
    // administrator.
    BancoProgramaTeste m_banco;

    QSqlDatabase db() { return m_banco.db(); }
    void exec(const QString &sql) { m_banco.exec(sql); }
    QVariant scalar(const QString &sql) { return m_banco.scalar(sql); }
    // Opens one amostra row by code, updatable through codamostra; code 0 matches no row, which is
    // how textoInsercao gets an empty set to append to. The select's column order fixes the order
    // of the blocks. The labels become the block titles, and only chave is marked secret.
    std::unique_ptr<DataSet> amostra(int cod)
    {
        auto ds = std::make_unique<DataSet>(nullptr, db());
        ds->setSql("select codamostra, nome, ativo, nascimento, registro, valor, obs, foto, chave from amostra "
                   "where codamostra = :codamostra");
        ds->setUpdateTable("amostra", {"codamostra"});
        auto m = [](const char *n, const char *l, bool secreto = false) {
            FieldMeta f;
            f.name = QString::fromLatin1(n);
            f.label = QString::fromUtf8(l);
            f.secret = secreto;
            return f;
        };
        ds->setFieldMeta({m("codamostra", "Código"), m("nome", "Nome"), m("ativo", "Ativo"), m("nascimento", "Nascimento"),
                          m("registro", "Registro"), m("valor", "Valor"), m("obs", "Obs"), m("foto", "Foto"),
                          m("chave", "Chave", true)});
        ds->setParam("codamostra", cod);
        ds->open();
        return ds;
    }
    // Sorted, so comparisons do not depend on the order the window's query returns rows in.
    QList<int> codigosHistorico(DataSet *q)
    {
        QList<int> l;
        for (int r = 0; r < q->recordCount(); ++r)
            l << q->valueAt(r, q->fieldIndex("codhistoricoregistro")).toInt();
        std::sort(l.begin(), l.end());
        return l;
    }

private slots:
    void initTestCase();
    void init();
    void textoInsercao();
    void textoAlteracao_data();
    void textoAlteracao();
    void textoExclusao();
    void textoAlteracaoVariosCampos();
    void gravarNaTransacao();
    void filtros_data();
    void filtros();
    void filtroTextoEVisualizacao();
    void operacaoSemRolar_data();
    void operacaoSemRolar();
    void todosPedeAutorizacao_data();
    void todosPedeAutorizacao();
    void filtroRegistroAvisa();
};

// A throwaway PRONTIVEX_HOME keeps the run from touching a real program home. If the database is
// not available, the table is not created and each test is skipped through PRX_REQUIRE_DB.
void TstHistoricoRegistro::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false), (2, 'BRUNO', 'bruno', 'b1', false, false)");
    if (!m_banco.ativo() || QTest::currentTestFailed())
        return;
    exec("create table amostra (codamostra serial primary key, nome varchar(40), ativo boolean default true, "
         "nascimento date, registro timestamp, valor numeric(12,2), obs text, foto bytea, chave varchar(40))");
}

// setval(..., 1, false) makes the next serial value 1, so the row inserted here is always code 1.
// Its name has a doubled quote and an accent, and its date is a leap day, to test how those are
// written.
void TstHistoricoRegistro::init()
{
    if (!m_banco.ativo())
        return;
    exec("delete from historicoregistro");
    exec("delete from amostra");
    exec("select setval('amostra_codamostra_seq', 1, false)");
    exec("insert into amostra (nome, ativo, nascimento, registro, valor, obs, foto, chave) values "
         "('Ana D''Ávila', true, '2024-02-29', '2025-03-05 08:09:10', 1234.5, 'linha', 'xy', 'k3y')");
}

// Expected insert text: fields never set (Registro, Obs) give empty values, foto gets no block at
// all, and chave is masked.
void TstHistoricoRegistro::textoInsercao()
{
    PRX_REQUIRE_DB();
    auto tab = amostra(0);
    tab->append();
    tab->setValue("nome", "Bia");
    tab->setValue("nascimento", QDate(2000, 1, 2));
    tab->setValue("valor", 0.5);
    tab->setValue("chave", "segredo");
    const QString esperado = QString(Cab).replace("Codigo.................: 1", "Codigo.................: 2")
        + "********** Registro Inserido **********\r\n" + Bloco("Código", "2") + Bloco("Nome", "Bia")
        + Bloco("Ativo", "True") + Bloco("Nascimento", "02/01/2000") + Bloco("Registro", "") + Bloco("Valor", "0,5")
        + Bloco("Obs", "") + Bloco("Chave", "********");
    // value_or("nada") turns a missing text into a visible mismatch instead of an empty optional.
    QCOMPARE(MontarTextoHistorico(*tab, "Amostra", "amostra", thInsercao, 0, 2, "ANA", Momento).value_or("nada"), esperado);
    // A kind other than insert, change or delete gives no text.
    QVERIFY(!MontarTextoHistorico(*tab, "Amostra", "amostra", 7, 0, 2, "ANA", Momento));
}

// An empty blocks column means nothing should be logged: a change only to the blob, or setting a
// field to the value it already has.
void TstHistoricoRegistro::textoAlteracao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("blocos"); // empty: no row is due
    QTest::newRow("text") << "nome" << QVariant("Ana Maria") << Mudanca("Nome", "Ana D'Ávila", "Ana Maria");
    QTest::newRow("boolean") << "ativo" << QVariant(false) << Mudanca("Ativo", "True", "False");
    QTest::newRow("date") << "nascimento" << QVariant(QDate(2024, 3, 1)) << Mudanca("Nascimento", "29/02/2024", "01/03/2024");
    QTest::newRow("date-time") << "registro" << QVariant(QDateTime(QDate(2025, 12, 31), QTime(23, 5, 0)))
                               << Mudanca("Registro", "05/03/2025 08:09:10", "31/12/2025 23:05:00");
    // The history writes 1234.5 as "1234,5", without the grid's currency form or fixed two
    // decimals.
    QTest::newRow("decimal comma") << "valor" << QVariant(0.25) << Mudanca("Valor", "1234,5", "0,25");
    QTest::newRow("memo to null") << "obs" << QVariant() << Mudanca("Obs", "linha", "");
    // A changed secret writes asterisks on both sides, so neither value is shown.
    QTest::newRow("secret") << "chave" << QVariant("outra") << Mudanca("Chave", "********", "********");
    QTest::newRow("blob only") << "foto" << QVariant(QByteArray("zz")) << QString();
    QTest::newRow("same value") << "nome" << QVariant("Ana D'Ávila") << QString();
}

void TstHistoricoRegistro::textoAlteracao()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QString, blocos);
    auto tab = amostra(1);
    tab->edit();
    tab->setValue(campo, valor);
    const auto texto = MontarTextoHistorico(*tab, "Amostra", "amostra", thAlteracao, 0, 1, "ANA", Momento);
    if (blocos.isEmpty()) {
        QVERIFY(!texto);
        // When there is nothing to log, GravarHistoricoRegistro returns false and inserts no row.
        QVERIFY(!GravarHistoricoRegistro(*tab, "Amostra", "amostra", thAlteracao, 0, 1));
        QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), 0);
    } else {
        QCOMPARE(texto.value_or("nada"), Cab + "---------- Informações Alteradas ----------\r\n\r\n" + blocos);
    }
}

// A deletion lists the row's current values under an upper-case heading.
void TstHistoricoRegistro::textoExclusao()
{
    PRX_REQUIRE_DB();
    auto tab = amostra(1);
    const QString esperado = Cab + "********** REGISTRO EXCLUÍDO **********\r\n" + Bloco("Código", "1")
        + Bloco("Nome", "Ana D'Ávila") + Bloco("Ativo", "True") + Bloco("Nascimento", "29/02/2024")
        + Bloco("Registro", "05/03/2025 08:09:10") + Bloco("Valor", "1234,5") + Bloco("Obs", "linha")
        + Bloco("Chave", "********");
    QCOMPARE(MontarTextoHistorico(*tab, "Amostra", "amostra", thExclusao, 0, 1, "ANA", Momento).value_or("nada"), esperado);
}

// Fields empty before the edit, set in another order than the query's: the blocks follow the
// query's order, an empty old value is written as nothing, and untouched fields are left out.
void TstHistoricoRegistro::textoAlteracaoVariosCampos()
{
    PRX_REQUIRE_DB();
    // Record 2 starts with nulls and empty strings. An empty old value writes as nothing, valor
    // 0.0 writes as "0", and nome, left untouched, gets no block.
    exec("insert into amostra (nome, ativo, nascimento, registro, valor, obs, foto, chave) values "
         "('Caio', null, null, null, null, '', null, '')");
    auto tab = amostra(2);
    QCOMPARE(tab->recordCount(), 1);
    tab->edit();
    tab->setValue("obs", "l1\r\nl2");
    tab->setValue("valor", 0.0);
    tab->setValue("foto", QByteArray("zz"));
    tab->setValue("ativo", false);
    tab->setValue("nascimento", QDate(1999, 12, 31));
    tab->setValue("chave", "nova");
    const QString esperado = QString(Cab).replace("Codigo.................: 1", "Codigo.................: 2")
        + "---------- Informações Alteradas ----------\r\n\r\n" + Mudanca("Ativo", "", "False")
        + Mudanca("Nascimento", "", "31/12/1999") + Mudanca("Valor", "", "0") + Mudanca("Obs", "", "l1\r\nl2")
        + Mudanca("Chave", "", "********");
    QCOMPARE(MontarTextoHistorico(*tab, "Amostra", "amostra", thAlteracao, 0, 2, "ANA", Momento).value_or("nada"),
             esperado);
}

// The row names the logged-in user and lands with the change or not at all.
void TstHistoricoRegistro::gravarNaTransacao()
{
    PRX_REQUIRE_DB();
    auto tab = amostra(1);
    tab->edit();
    tab->setValue("nome", "Outra");
    {
        // Leaving the scope without confirmar rolls back, so the history insert must not survive.
        Transacao t(db());
        QVERIFY(GravarHistoricoRegistro(*tab, "Amostra", "amostra", thAlteracao, 0, 1));
        // no confirmar: rolled back
    }
    QCOMPARE(scalar("select count(*) from historicoregistro").toInt(), 0);
    {
        Transacao t(db());
        // Sequence 3 goes to sequenciaregistro and record 1 to codregistro. The history row and
        // the update commit together.
        QVERIFY(GravarHistoricoRegistro(*tab, "Amostra", "amostra", thAlteracao, 3, 1));
        tab->applyUpdates();
        t.confirmar();
    }
    // to_char gives the stored datahora in the header's format, so the header is checked against
    // the time actually written rather than Momento.
    QSqlQuery q = ExecutarComando(db(), "select codfuncionario, modulo, tabelabanco, codregistro, sequenciaregistro, "
                                        "tipoalteracao, informacoes, to_char(datahora, 'DD/MM/YYYY HH24:MI:SS') "
                                        "from historicoregistro");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), "Amostra");
    QCOMPARE(q.value(2).toString(), "amostra");
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 3);
    QCOMPARE(q.value(5).toString(), "Alteração");
    const QString texto = q.value(6).toString();
    QVERIFY(texto.startsWith("Nome Funcionario.......: ANA\r\nData / Hora Alteração..: " + q.value(7).toString() + "\r\n"));
    QVERIFY(texto.endsWith(Mudanca("Nome", "Ana D'Ávila", "Outra")));
    QVERIFY(!q.next());
    QCOMPARE(scalar("select nome from amostra where codamostra = 1").toString(), "Outra");
}

// usuario 0 means the logged user and 1 every user; registro 0 means the selected record (code 1)
// and 1 every record of the module. Rows 4 and 5 fall outside March and row 6 belongs to another
// module, so none of them ever appear. Row 2 at 23:59:59.5 shows that the end date covers its
// whole last day.
void TstHistoricoRegistro::filtros_data()
{
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<int>("registro");
    QTest::addColumn<QList<int>>("esperado");
    const QDate d1(2025, 3, 1), d31(2025, 3, 31);
    // Only row 1 has user 1, record 1 and a time in range; it sits exactly at midnight of the
    // start date.
    QTest::newRow("logged user, selected record, midnight included") << d1 << d31 << 0 << 0 << QList<int>{1};
    QTest::newRow("logged user, every record, last instant included") << d1 << d31 << 0 << 1 << QList<int>{1, 2};
    QTest::newRow("every user, selected record") << d1 << d31 << 1 << 0 << QList<int>{1, 3};
    QTest::newRow("every user, every record") << d1 << d31 << 1 << 1 << QList<int>{1, 2, 3, 7};
    QTest::newRow("period from the 2nd") << QDate(2025, 3, 2) << d31 << 1 << 1 << QList<int>{2, 3, 7};
    QTest::newRow("one day") << QDate(2025, 3, 15) << QDate(2025, 3, 15) << 1 << 1 << QList<int>{3};
}

void TstHistoricoRegistro::filtros()
{
    PRX_REQUIRE_DB();
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(int, usuario);
    QFETCH(int, registro);
    QFETCH(QList<int>, esperado);
    // City 2 is not inserted, so history row 2 points to a record that no longer exists.
    exec("delete from cidade");
    exec("insert into cidade (codcidade, nomecidade, uf) values (1, 'Lavras', 'MG'), (3, 'Ijaci', 'MG')");
    exec("insert into historicoregistro (codhistoricoregistro, codfuncionario, datahora, modulo, tabelabanco, codregistro, "
         "sequenciaregistro, informacoes, tipoalteracao) values "
         "(1, 1, '2025-03-01 00:00:00', 'Cidade', 'cidade', 1, 0, 'um', 'Inserção'),"
         "(2, 1, '2025-03-31 23:59:59.5', 'Cidade', 'cidade', 2, 0, 'dois', 'Exclusão'),"
         "(3, 2, '2025-03-15 10:00:00', 'Cidade', 'cidade', 1, 0, 'tres', 'Alteração'),"
         "(4, 1, '2025-02-28 23:59:59', 'Cidade', 'cidade', 1, 0, 'quatro', 'Alteração'),"
         "(5, 1, '2025-04-01 00:00:00', 'Cidade', 'cidade', 1, 0, 'cinco', 'Alteração'),"
         "(6, 1, '2025-03-10 12:00:00', 'Cargo', 'repcargo', 1, 0, 'seis', 'Alteração'),"
         "(7, 2, '2025-03-20 08:00:00', 'Cidade', 'cidade', 3, 0, 'sete', 'Inserção')");

    auto m = NovoModuloCidadeTeste();
    TModuloCadastro &modulo = *m;
    // CriarHistorico hands back a plain QDialog; the cast must give the standard history window
    // for the controls below.
    std::unique_ptr<QDialog> janela(modulo.Janelas().CriarHistorico(modulo));
    auto *h = qobject_cast<TFHistoricoPadrao *>(janela.get());
    QVERIFY(h);
    h->Modulo = "Cidade";
    h->CodigoSelecionado = 1;
    h->show();
    // Defaults: period from the first to the last day of the current month (adding one day to the
    // end date gives day 1), logged user, selected record.
    QCOMPARE(h->dtInicial->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    QCOMPARE(h->dtFinal->date().addDays(1).day(), 1);
    QCOMPARE(h->rgUsuario->ItemIndex(), 0);
    QCOMPARE(h->rgFiltroRegistro->ItemIndex(), 0);
    h->dtInicial->setDate(de);
    h->dtFinal->setDate(ate);
    h->rgUsuario->setItemIndex(usuario);
    h->rgFiltroRegistro->setItemIndex(registro);
    // Reruns the query with the values now in the controls.
    h->FiltrarHistoricoRegistro();
    DataSet *q = h->dsHistoricoRegistro->dataSet();
    QCOMPARE(codigosHistorico(q), esperado);
    exec("delete from historicoregistro");
}

void TstHistoricoRegistro::filtroTextoEVisualizacao()
{
    PRX_REQUIRE_DB();
    exec("delete from cidade");
    exec("insert into cidade (codcidade, nomecidade, uf) values (1, 'Lavras', 'MG')");
    // Rows dated today fall inside the default period. The E'' string stores real CRLF pairs in
    // informacoes.
    const QString hoje = QDate::currentDate().toString("yyyy-MM-dd");
    exec("insert into historicoregistro (codhistoricoregistro, codfuncionario, datahora, modulo, tabelabanco, codregistro, "
         "sequenciaregistro, informacoes, tipoalteracao) values "
         "(1, 1, '" + hoje + " 14:07:09', 'Cidade', 'cidade', 1, 0, E'linha 1\\r\\nlinha 2\\r\\n', 'Inserção'),"
         "(2, 2, '" + hoje + " 15:00:00', 'Cidade', 'cidade', 2, 0, 'x', 'Exclusão')");
    auto m = NovoModuloCidadeTeste();
    TModuloCadastro &modulo = *m;
    std::unique_ptr<QDialog> janela(modulo.Janelas().CriarHistorico(modulo));
    auto *h = qobject_cast<TFHistoricoPadrao *>(janela.get());
    h->Modulo = "Cidade";
    h->CodigoSelecionado = 1;
    h->show();
    h->rgUsuario->setItemIndex(1);
    h->rgFiltroRegistro->setItemIndex(1);
    h->FiltrarHistoricoRegistro();
    DataSet *q = h->dsHistoricoRegistro->dataSet();
    QCOMPARE(q->recordCount(), 2);

    // What the grid shows: labels, hidden columns, the date-time text and "Excluído".
    QStringList titulos;
    for (int i = 0; i < h->DGLista->visibleColumnCount(); ++i)
        titulos << h->DGLista->visibleColumn(i)->Caption;
    // Five visible columns, two of them titled "Código"; the informacoes text is not among them.
    QCOMPARE(titulos, QStringList({"Data / Hora", "Funcionário", "Código", "Código", "Operação"}));
    q->locate("codhistoricoregistro", 1);
    QCOMPARE(q->text("datahora"), QDate::currentDate().toString("dd/MM/yyyy") + " 14:07:09");
    QCOMPARE(q->text("codcidade"), "1");
    q->locate("codhistoricoregistro", 2);
    // Row 2's record has no city row, so its code column shows "Excluído" instead of a number.
    QCOMPARE(q->text("codcidade"), "Excluído");

    // Lower-case "excluído" matches the shown "Excluído", so the text filter ignores case and
    // searches the shown texts.
    h->edtFiltro->setText("excluído");
    QCOMPARE(codigosHistorico(q), QList<int>{2});
    h->edtFiltro->setText("linha"); // the text column is hidden: not searched
    QCOMPARE(q->recordCount(), 0);
    // Matches row 2 through its employee name, as shown in the grid.
    h->edtFiltro->setText("bruno");
    QCOMPARE(codigosHistorico(q), QList<int>{2});
    h->FiltrarHistoricoRegistro(); // empties the text filter
    QVERIFY(h->edtFiltro->text().isEmpty());
    QCOMPARE(q->recordCount(), 2);

    q->locate("codhistoricoregistro", 1);
    QString mostrado;
    // Set up before the double click that opens the viewer; it reads the memo and closes it with
    // Escape.
    NaJanelaModal<TFVisualizaHistoricoRegistro>([&](TFVisualizaHistoricoRegistro *v) {
        QVERIFY(v);
        mostrado = v->dbmHistorico->toPlainText();
        QTest::keyClick(v, Qt::Key_Escape);
    });
    h->DGListaDblClick();
    // The CRLFs stored in informacoes come out as plain newlines in the viewer's text.
    QCOMPARE(mostrado, "linha 1\nlinha 2\n");
    exec("delete from historicoregistro");
}

// Each row gives the table, key column and name column, plus a width for the name; the holiday
// case uses a 60-wide description.
void TstHistoricoRegistro::operacaoSemRolar_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tamanho");
    QTest::newRow("city, named by its code") << "cidade" << "codcidade" << "codcidade" << 8;
    QTest::newRow("holiday, named by a long description") << "repferiado" << "codrepferiado" << "descricao" << 60;
}

// Every column, "Operação" the last, is in sight when the window opens.
void TstHistoricoRegistro::operacaoSemRolar()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(QString, nome);
    QFETCH(int, tamanho);
    exec("insert into historicoregistro (codfuncionario, datahora, modulo, tabelabanco, codregistro, sequenciaregistro, "
         "informacoes, tipoalteracao) values (1, now(), 'Amostra', 'amostra', 1, 0, 'x', 'Alteração')");
    TFHistoricoPadrao h;
    h.dsHistoricoRegistro->setDataSet(CriarQueryHistoricoRegistro(&h, db(), tabela, chave, nome, "Nome", tamanho));
    h.Modulo = "Amostra";
    h.CodigoSelecionado = 1;
    h.show();
    QCOMPARE(h.dsHistoricoRegistro->dataSet()->recordCount(), 1);
    TDBGridC *g = h.DGLista;
    const int ultima = g->visibleColumnCount() - 1;
    QCOMPARE(g->visibleColumn(ultima)->Caption, "Operação");
    // QTRY waits for the layout to settle. On failure the message shows the last column's
    // position, its width and the viewport width.
    QTRY_VERIFY2(g->columnViewportPosition(ultima) + g->columnWidth(ultima) <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(g->columnViewportPosition(ultima)).arg(g->columnWidth(ultima))
                                .arg(g->viewport()->width())));
    exec("delete from historicoregistro");
}

// Cancelling keeps the logged-user filter with no message. A wrong password shows "Senha
// Incorreta!" and also keeps it. Only an administrator with the right password moves the filter to
// every user.
void TstHistoricoRegistro::todosPedeAutorizacao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("cancelled") << "" << "" << false << 0 << QStringList{};
    QTest::newRow("wrong password") << "ANA" << "errada" << true << 0 << QStringList{"Senha Incorreta!"};
    QTest::newRow("administrator") << "ANA" << "a1" << true << 1 << QStringList{};
}

void TstHistoricoRegistro::todosPedeAutorizacao()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(bool, confirmar);
    QFETCH(int, item);
    QFETCH(QStringList, mensagens);
    // One row per employee for record 1, so the list has 1 row for the logged user and 2 for every
    // user.
    exec("insert into historicoregistro (codfuncionario, datahora, modulo, codregistro, tipoalteracao) values "
         "(1, now(), 'Cidade', 1, 'Inserção'), (2, now(), 'Cidade', 1, 'Alteração')");
    PromptRecorder prompts;
    auto m = NovoModuloCidadeTeste();
    TModuloCadastro &modulo = *m;
    std::unique_ptr<QDialog> janela(modulo.Janelas().CriarHistorico(modulo));
    auto *h = qobject_cast<TFHistoricoPadrao *>(janela.get());
    h->Modulo = "Cidade";
    h->CodigoSelecionado = 1;
    h->show();
    QStringList listados;
    // Handles the authorization dialog opened by choosing every user. It records the names
    // offered, picks the employee, types the password and presses BitBtn1 to confirm or BitBtn2 to
    // cancel.
    NaJanelaModal<TFADM>([&](TFADM *adm) {
        QVERIFY(adm);
        for (int i = 0; i < adm->DBLookupComboBox1->count(); ++i)
            listados << adm->DBLookupComboBox1->itemText(i);
        if (!nome.isEmpty())
            adm->DBLookupComboBox1->setCurrentIndex(adm->DBLookupComboBox1->findText(nome));
        adm->edtSenha->setText(senha);
        (confirmar ? adm->BitBtn1 : adm->BitBtn2)->click();
    });
    // Clicking "every user" is what opens the authorization dialog handled above.
    h->rgUsuario->botao(1)->click();
    QCOMPARE(listados, QStringList{"ANA"}); // administrators only
    QCOMPARE(h->rgUsuario->ItemIndex(), item);
    QCOMPARE(prompts.textos(), mensagens);
    QCOMPARE(h->dsHistoricoRegistro->dataSet()->recordCount(), item == 1 ? 2 : 1);
    exec("delete from historicoregistro");
}

// Each change of the record filter shows a notice. Returning to the first option sets the query
// parameter tiporegistro back to "Selecionado", and Escape closes the window.
void TstHistoricoRegistro::filtroRegistroAvisa()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    auto m = NovoModuloCidadeTeste();
    TModuloCadastro &modulo = *m;
    std::unique_ptr<QDialog> janela(modulo.Janelas().CriarHistorico(modulo));
    auto *h = qobject_cast<TFHistoricoPadrao *>(janela.get());
    h->Modulo = "Cidade";
    h->show();
    h->rgFiltroRegistro->botao(1)->click();
    h->rgFiltroRegistro->botao(0)->click();
    QCOMPARE(prompts.textos(), QStringList({"Será Exibido o Histórico de todos os Itens deste Módulo!",
                                            "Será Exibido o Histórico do Item Selecionado na Lista Principal!"}));
    QCOMPARE(h->dsHistoricoRegistro->dataSet()->param("tiporegistro").toString(), "Selecionado");
    QTest::keyClick(h, Qt::Key_Escape);
    QVERIFY(!h->isVisible());
}

// Needs a full GUI application, since these tests show windows and send key clicks.
QTEST_MAIN(TstHistoricoRegistro)
#include "tst_historicoregistro.moc"
