/*
 * Runs each simple register's description against a schema freshly brought up to date: its list,
 * search, lookup, record and history queries, its window captions, and the rows its lookups
 * return. init builds a new TestDatabase for every test, runs the schema scripts through
 * TDMAtualizacao and inserts employee 1, because the history row written in consultas refers to
 * that employee. cleanup releases the database, so no test sees another's rows. The linhas helper
 * turns any query into rows of strings. That lets the lookup tests compare results as plain lists.
 */
#include "common/testdb.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The queries of the simple registers on the real schema, and what their lookups offer.
class TstDescricoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // Runs sql on the test connection and returns every row as its column values converted to
    // text, in the order the query yields them. A failing command is logged with qWarning and
    // comes back as the single row {"<erro>"}. The comparison then fails on that marker instead of
    // the exception ending the test function.
    QList<QStringList> linhas(const QString &sql)
    {
        QSqlQuery q;
        try {
            q = ExecutarComando(m_db->db(), sql);
        } catch (const ErroPrx &e) {
            qWarning() << sql << e.mensagem();
            return {{QStringLiteral("<erro>")}};
        }
        QList<QStringList> r;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i).toString();
            r << l;
        }
        return r;
    }

private Q_SLOTS:
    void init()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        // The schema scripts run on each fresh database, so every test starts from the shipped
        // tables and rows, the holidays included.
        TDMAtualizacao atualizacao;
        QVERIFY(atualizacao.AtualizarBanco(m_db->db()));
        // Employee 1 is the codfuncionario of the history row that consultas inserts for each
        // register.
        m_db->exec("insert into funcionario (codfuncionario, nome, usuario, senha) values (1, 'ANA', 'ana', 'a1')");
    }
    // init makes a new TestDatabase each time, so releasing it here means no test reuses
    // another's.
    void cleanup() { m_db.reset(); }

    // Every query of every register runs, and lists the columns its windows name.
    void consultas()
    {
        // For every register description, all three queries must execute. The list query must
        // expose each column its windows show, the record query each edited column, and the
        // history query must report a deleted record.
        for (const TDescricaoCadastro *d : DescricoesCadastrosSimples()) {
            // ExecutarComando throws ErroPrx on failure, as linhas shows, so merely running each
            // query is the check; the results are not inspected.
            for (const QString &sql : {d->SqlLista, d->SqlPesquisa, d->SqlLookup})
                ExecutarComando(m_db->db(), sql, d->Modulo);
            QSqlQuery lista = ExecutarComando(m_db->db(), d->SqlLista, d->Modulo);
            for (const FieldMeta &c : d->Colunas)
                QVERIFY2(lista.record().indexOf(c.name) >= 0, qPrintable(d->Modulo + " " + c.name));
            // Code 0 is bound to the parameter named by CampoCodigo; only the column set of the
            // result is checked, so no matching row is needed.
            QSqlQuery tab = ExecutarConsultaNomeada(m_db->db(), d->SqlRegistro, {{d->CampoCodigo, 0}}, d->Modulo);
            for (const TCampoCadastro &c : d->Campos)
                QVERIFY2(tab.record().indexOf(c.Coluna) >= 0, qPrintable(d->Modulo + " " + c.Coluna));
            // The history: its name column holds the record's name, or "Excluído" once it is gone.
            m_db->exec("delete from historicoregistro");
            // The table is emptied first, so h.next() below can only see this one row, of type
            // Exclusão for the register's module and table.
            m_db->exec(QStringLiteral("insert into historicoregistro (codfuncionario, datahora, modulo, tabelabanco, "
                                        "codregistro, sequenciaregistro, informacoes, tipoalteracao) values "
                                        "(1, now(), '%1', '%2', -1, 0, '', 'Exclusão')")
                             .arg(d->Modulo, d->Tabela));
            QSqlQuery h = ExecutarConsultaNomeada(m_db->db(), d->SqlHistorico,
                                                  {{"d1", QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
                                                   {"d2", QDateTime(QDate(2100, 1, 1), QTime(0, 0))},
                                                   {"modulo", d->Modulo},
                                                   {"tipofuncionario", "Todos"},
                                                   {"codfuncionario", 0},
                                                   {"tiporegistro", "Todos"},
                                                   {"codigo", 0}},
                                                  d->Modulo);
            QVERIFY2(h.next(), qPrintable(d->Modulo));
            QCOMPARE(h.value(d->CampoHistorico).toString(), QStringLiteral("Excluído"));
        }
    }

    // Window captions name the register as a user reads it; the module key (error log,
    // history, layouts) keeps its own spelling.
    void titulos_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QStringList>("titulos"); // list, register, search, history
        QTest::newRow("cidade") << "cidade" << "Cidade"
                                << QStringList{"Lista Cidade", "Cadastro Cidade", "Pesquisa Cidade", "Histórico Cidade"};
        // An empty expected caption marks a window the register does not have; the regime has only
        // its register and search windows.
        QTest::newRow("regime") << "regimetributario" << "Regime_Tributário"
                                << QStringList{"", "Cadastro Regime Tributário", "Pesquisa Regime Tributário", ""};
        QTest::newRow("cargo") << "repcargo" << "Cargo"
                               << QStringList{"Lista Cargo", "Cadastro Cargo", "Pesquisa Cargo", "Histórico Cargo"};
        QTest::newRow("departamento") << "repdepartamento" << "Departamento"
                                      << QStringList{"Lista Departamento", "Cadastro Departamento",
                                                     "Pesquisa Departamento", "Histórico Departamento"};
        // Module key and caption differ here: REP_Feriado is the key, while captions read just
        // Feriado.
        QTest::newRow("feriado") << "repferiado" << "REP_Feriado"
                                 << QStringList{"Lista Feriado", "Cadastro Feriado", "Pesquisa Feriado", "Histórico Feriado"};
        QTest::newRow("identificacao") << "repidentificacao" << "REP Identificação"
                                       << QStringList{"", "Cadastro REP Identificação", "Pesquisa REP Identificação", ""};
    }
    void titulos()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, modulo);
        QFETCH(QStringList, titulos);
        // Scans every description and keeps the last whose Tabela matches; QVERIFY fails the data
        // row when none does.
        const TDescricaoCadastro *d = nullptr;
        for (const TDescricaoCadastro *c : DescricoesCadastrosSimples())
            if (c->Tabela == tabela)
                d = c;
        QVERIFY(d);
        QCOMPARE(d->Modulo, modulo);
        const TNomesCadastro &n = d->Nomes;
        // A window the register lacks has an empty name in Nomes, which maps to an empty string so
        // the expected list can hold a blank in its place.
        QCOMPARE((QStringList{n.FLista.isEmpty() ? QString() : d->TituloLista(),
                              n.FCadastro.isEmpty() ? QString() : d->TituloCadastro(),
                              n.FPesquisa.isEmpty() ? QString() : d->TituloPesquisa(),
                              n.FHistorico.isEmpty() ? QString() : d->TituloHistorico()}),
                 titulos);
    }

    // Positions: the empty choice only once the table has a row, listed once at the top.
    void lookupCargo()
    {
        // An empty repcargo gives an empty lookup: the blank choice only appears alongside real
        // rows.
        QVERIFY(linhas(DescricaoCargo().SqlLookup).isEmpty());
        m_db->exec("insert into repcargo (descricao) values ('VENDEDOR'), ('ANALISTA')");
        const auto l = linhas(DescricaoCargo().SqlLookup);
        QCOMPARE(l.size(), 3);
        // The blank choice has code 0 and an empty text, then descriptions follow alphabetically,
        // ANALISTA before VENDEDOR even though it was inserted second.
        QCOMPARE(l.at(0), (QStringList{"0", ""}));
        QCOMPARE(l.at(1).at(1), QStringLiteral("ANALISTA"));
        QCOMPARE(l.at(2).at(1), QStringLiteral("VENDEDOR"));
    }

    // Departments: no empty choice, every mark false.
    void lookupDepartamento()
    {
        QVERIFY(linhas(DescricaoDepartamento().SqlLookup).isEmpty());
        m_db->exec("insert into repdepartamento (descricao) values ('RH'), ('COMPRAS')");
        const auto l = linhas(DescricaoDepartamento().SqlLookup);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l.at(0).at(1), QStringLiteral("COMPRAS"));
        // COMPRAS precedes RH alphabetically; the third column's boolean reads "false" through
        // toString.
        QCOMPARE(l.at(0).at(2), QStringLiteral("false"));
    }

    // Identifications: the empty choice with code 0 even on an empty table.
    void lookupIdentificacao()
    {
        // Unlike positions, the blank choice with code 0 is offered even though no row exists.
        QCOMPARE(linhas(DescricaoIdentificacao().SqlLookup), (QList<QStringList>{{"0", ""}}));
        m_db->exec("insert into repidentificacao (descricao) values ('TURNO B'), ('TURNO A')");
        const auto l = linhas(DescricaoIdentificacao().SqlLookup);
        QCOMPARE(l.size(), 3);
        // Row 0 is the blank choice; TURNO A at row 1 shows the sort by description, against the
        // insert order.
        QCOMPARE(l.at(1).at(1), QStringLiteral("TURNO A"));
    }

    // Cities: name, " - " and state, by name then state.
    void lookupCidade()
    {
        // Removes the cities shipped with the schema, so only the three below are listed.
        m_db->exec("delete from cidade");
        m_db->exec("insert into cidade (nomecidade, uf, codigomunicipio) values ('LAVRAS', 'MG', 3138203), "
                     "('BOM JESUS', 'RS', 4302402), ('BOM JESUS', 'PI', 2201903)");
        const auto l = linhas(DescricaoCidade().SqlLookup);
        QStringList textos;
        for (const auto &r : l)
            textos << r.at(1);
        // Both BOM JESUS rows share the name and are ordered by state, PI before RS, with LAVRAS
        // after them.
        QCOMPARE(textos, (QStringList{"BOM JESUS - PI", "BOM JESUS - RS", "LAVRAS - MG"}));
    }

    // The holidays shipped with a new database.
    void feriadosIniciais()
    {
        // Ordering by mes then dia puts 1 January first and 25 December last; coalesce turns a
        // null year into "0".
        const auto l = linhas("select descricao, dia, mes, coalesce(ano, 0) from repferiado order by mes, dia");
        QCOMPARE(l.size(), 10);
        QCOMPARE(l.first(), (QStringList{"CONFRATERNIZAÇÃO UNIVERSAL", "1", "1", "0"}));
        QCOMPARE(l.last(), (QStringList{"NATAL", "25", "12", "0"}));
        QVERIFY(linhas("select 1 from repferiado where descricao = 'CORPUS CHRIST' and dia = 20 and mes = 6").size() == 1);
        // The holiday list shows the date as text.
        QCOMPARE(linhas("select data from (" + DescricaoFeriado().SqlLista + ") x limit 1").first().first(), QString());
    }
};

QTEST_MAIN(TstDescricoes)
#include "tst_descricoes.moc"
