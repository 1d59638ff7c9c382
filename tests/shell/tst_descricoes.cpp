#include "common/testdb.h"
#include "shell/atualizacao.h"
#include "shell/cadastros/definicoes.h"
#include "shell/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The queries of the simple registers on the real schema, and what their lookups offer.
class TstDefinicoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QList<QStringList> linhas(const QString &sql)
    {
        QSqlQuery q(m_db->db());
        if (!q.exec(sql)) {
            qWarning() << sql << q.lastError().text();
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
    bool exec(const QString &sql)
    {
        QSqlQuery q(m_db->db());
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        return q.isActive();
    }

private Q_SLOTS:
    void init()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        TDMAtualizacao atualizacao;
        QVERIFY(atualizacao.AtualizarBanco(m_db->db()));
    }
    void cleanup() { m_db.reset(); }

    // Every query of every register runs, and lists the columns its windows name.
    void consultas()
    {
        for (const TDefinicaoCadastro *d : DefinicoesCadastrosSimples()) {
            for (const QString &sql : {d->SqlLista, d->SqlPesquisa, d->SqlLookup}) {
                QSqlQuery q(m_db->db());
                QVERIFY2(q.exec(sql), qPrintable(d->Modulo + QStringLiteral(": ") + q.lastError().text()));
            }
            QSqlQuery lista(m_db->db());
            QVERIFY(lista.exec(d->SqlLista));
            for (const TColunaLista &c : d->ColunasLista)
                QVERIFY2(lista.record().indexOf(c.Coluna) >= 0, qPrintable(d->Modulo + " " + c.Coluna));
            QSqlQuery tab(m_db->db());
            QVERIFY(tab.prepare(d->SqlTab));
            tab.bindValue(QStringLiteral(":") + d->CampoCodigo, 0);
            QVERIFY2(tab.exec(), qPrintable(d->Modulo + ": " + tab.lastError().text()));
            for (const TCampoCadastro &c : d->Campos)
                QVERIFY2(tab.record().indexOf(c.Coluna) >= 0, qPrintable(d->Modulo + " " + c.Coluna));
            // The history column: the value while the row exists, "Excluído" afterwards.
            QSqlQuery h(m_db->db());
            QVERIFY2(h.exec(QStringLiteral("select %1 as %2 from (select -1 as codregistro) hr left join %3 t on t.%4 = "
                                           "hr.codregistro")
                                .arg(d->ExpressaoHistorico, d->ColunaHistorico, d->Tabela, d->CampoCodigo)),
                     qPrintable(d->Modulo + ": " + h.lastError().text()));
            QVERIFY(h.next());
            QCOMPARE(h.value(0).toString(), QStringLiteral("Excluído"));
        }
    }

    // Positions: the empty choice only once the table has a row, listed once at the top.
    void lookupCargo()
    {
        QVERIFY(linhas(DefinicaoCargo().SqlLookup).isEmpty());
        QVERIFY(exec("insert into repcargo (descricao) values ('VENDEDOR'), ('ANALISTA')"));
        const auto l = linhas(DefinicaoCargo().SqlLookup);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l.at(0), (QStringList{"0", ""}));
        QCOMPARE(l.at(1).at(1), QStringLiteral("ANALISTA"));
        QCOMPARE(l.at(2).at(1), QStringLiteral("VENDEDOR"));
    }

    // Departments: no empty choice, every mark false.
    void lookupDepartamento()
    {
        QVERIFY(linhas(DefinicaoDepartamento().SqlLookup).isEmpty());
        QVERIFY(exec("insert into repdepartamento (descricao) values ('RH'), ('COMPRAS')"));
        const auto l = linhas(DefinicaoDepartamento().SqlLookup);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l.at(0).at(1), QStringLiteral("COMPRAS"));
        QCOMPARE(l.at(0).at(2), QStringLiteral("false"));
    }

    // Identifications: the empty choice with code 0 even on an empty table.
    void lookupIdentificacao()
    {
        QCOMPARE(linhas(DefinicaoIdentificacao().SqlLookup), (QList<QStringList>{{"0", ""}}));
        QVERIFY(exec("insert into repidentificacao (descricao) values ('TURNO B'), ('TURNO A')"));
        const auto l = linhas(DefinicaoIdentificacao().SqlLookup);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l.at(1).at(1), QStringLiteral("TURNO A"));
    }

    // Cities: name, " - " and state, by name then state.
    void lookupCidade()
    {
        QVERIFY(exec("delete from cidade"));
        QVERIFY(exec("insert into cidade (nomecidade, uf, codigomunicipio) values ('LAVRAS', 'MG', 3138203), "
                     "('BOM JESUS', 'RS', 4302402), ('BOM JESUS', 'PI', 2201903)"));
        const auto l = linhas(DefinicaoCidade().SqlLookup);
        QStringList textos;
        for (const auto &r : l)
            textos << r.at(1);
        QCOMPARE(textos, (QStringList{"BOM JESUS - PI", "BOM JESUS - RS", "LAVRAS - MG"}));
    }

    // The holidays shipped with a new database.
    void feriadosIniciais()
    {
        const auto l = linhas("select descricao, dia, mes, coalesce(ano, 0) from repferiado order by mes, dia");
        QCOMPARE(l.size(), 10);
        QCOMPARE(l.first(), (QStringList{"CONFRATERNIZAÇÃO UNIVERSAL", "1", "1", "0"}));
        QCOMPARE(l.last(), (QStringList{"NATAL", "25", "12", "0"}));
        QVERIFY(linhas("select 1 from repferiado where descricao = 'CORPUS CHRIST' and dia = 20 and mes = 6").size() == 1);
        // The holiday list shows the date as text.
        QCOMPARE(linhas("select data from (" + DefinicaoFeriado().SqlLista + ") x limit 1").first().first(), QString());
    }
};

QTEST_MAIN(TstDefinicoes)
#include "tst_definicoes.moc"
