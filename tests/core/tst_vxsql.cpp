/*
 * Checks the SQL text and bound parameters built from the TFuncionarioTeste mapping. It covers
 * whole statements from SqlVx, single conditions from TCampoValor, and condition lists from
 * RttiVx. It also covers the value rules that bind NULL for zero, false or empty values, refusal
 * of unsafe ORDER BY text and of bad delete columns, display text, writing an entity into a
 * QSqlRecord, object copying, and the query a TvxDAO assembles from chained calls. Builders append
 * to a TvxParams list and number placeholders p_N from its current size, so numbering continues
 * across calls until the list is cleared. The two select constants prefix many expected strings.
 */
#include "core/vx/vxdao.h"
#include "vxentidades.h"

#include <QSqlField>
#include <QtTest>

using namespace vx;

namespace {

// Fragments that end in a space are joined with another space, hence the double spaces and the
// trailing ones; every comparison is exact.
const QString selectPg = QStringLiteral(
    "SELECT rf.codrepfuncionario, rf.nome, rc.descricao as cargo, rf.codrepcargo, rf.dataadmissao, rf.salario, rf.ativo, "
    "observacao, rf.certificadopfx  FROM repfuncionario rf  left join repcargo rc on rc.codrepcargo = rf.codrepcargo and "
    "rc.tipo = 'a'  ");
const QString selectMy = QStringLiteral(
    "SELECT rf.id, rf.nome, rc.descricao as cargo, rf.codrepcargo, rf.data_admissao, rf.salario, rf.ativo, observacao, "
    "rf.empresa_id  FROM funcionarios rf  left join cargos rc on rc.id = rf.codrepcargo  ");

// Sets only the key and the name; every other field keeps its default, so the NULL rules for a
// zero FK, a missing date, a false Boolean and a zero salary are all reached.
TFuncionarioTeste Funcionario(qint32 codigo)
{
    TFuncionarioTeste f;
    f.Codrepfuncionario = codigo;
    f.Nome = QStringLiteral("Ana");
    return f;
}

// Dereferences the lookup directly, so callers must pass a name that the mapping holds.
const PropriedadeVx &Prop(const char *nome)
{
    return *TFuncionarioTeste::Mapeamento().Propriedade(QString::fromLatin1(nome));
}

} // namespace

class TstVxSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Statements are built here and compared in statements(). linha records each one with the
    // parameter count gathered so far and then clears p, so every row starts numbering at p_0.
    void statements_data()
    {
        QTest::addColumn<QString>("gerado");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("parametros");
        const SqlVx pg(TFuncionarioTeste::Mapeamento(), true);
        const SqlVx my(TFuncionarioTeste::Mapeamento(), false);
        const TFuncionarioTeste f = Funcionario(7);
        TvxParams p;
        auto linha = [&](const char *nome, const QString &gerado, const QString &esperado) {
            QTest::newRow(nome) << gerado << esperado << int(p.size());
            p.clear();
        };
        linha("select pg", pg.Select(), selectPg);
        linha("select my", my.Select(), selectMy);
        // Names resolve as FindProperty does, so Nome matches by property name, cargo matches by
        // alias, and the unknown nada is dropped without error.
        linha("select columns", pg.Select({QStringLiteral("Nome"), QStringLiteral("cargo"), QStringLiteral("nada")}),
              QStringLiteral("SELECT rf.nome, rc.descricao as cargo  FROM repfuncionario rf  left join repcargo rc on "
                             "rc.codrepcargo = rf.codrepcargo and rc.tipo = 'a'  "));
        // The WHERE compares the dialect's key column with the entity's key, bound as p_0.
        linha("select item pg", pg.SelectItem(f, p), selectPg + QStringLiteral(" WHERE rf.codrepfuncionario = :p_0 "));
        linha("select item my", my.SelectItem(f, p), selectMy + QStringLiteral(" WHERE rf.id = :p_0 "));
        // Names match in any case. TCATNenhum keeps the column plain and adds it to GROUP BY,
        // while the other kinds wrap it in sum or max; every item is aliased with its result-set
        // name.
        linha("grouped", pg.SelectAgrupado({TCampoAgrupado(QStringLiteral("CodRepCargo"), TCATNenhum),
                                            TCampoAgrupado(QStringLiteral("salario"), TCATSum),
                                            TCampoAgrupado(QStringLiteral("dataadmissao"), TCATMax)}),
              QStringLiteral("SELECT rf.codrepcargo as codrepcargo, sum(rf.salario) as salario, max(rf.dataadmissao) as "
                             "dataadmissao  FROM repfuncionario rf  left join repcargo rc on rc.codrepcargo = "
                             "rf.codrepcargo and rc.tipo = 'a'   GROUP BY rf.codrepcargo "));
        // Pages hold 300 rows ordered by the key. PostgreSQL keeps the offset as an expression of
        // the page number, while MySQL computes it: (3 - 1) * 300 = 600.
        linha("page pg", pg.SelectPaginado(3),
              QLatin1Char(' ') + selectPg + QStringLiteral(" ORDER BY rf.codrepfuncionario    LIMIT 300 OFFSET( 3 - 1) * 300   "));
        linha("page my", my.SelectPaginado(3), QLatin1Char(' ') + selectMy + QStringLiteral(" ORDER BY rf.id    LIMIT 300 OFFSET 600   "));
        // Count and the two update-time queries read from the aliased table name; MaxUpdate and
        // UltimoUpdate differ only in the result alias and the case of FROM.
        linha("count", pg.Count(), QStringLiteral(" SELECT count(*) as qtd from repfuncionario rf"));
        linha("max update", my.MaxUpdate(), QStringLiteral(" SELECT max(updated_at) as max from funcionarios rf"));
        linha("last update", pg.UltimoUpdate(), QStringLiteral(" SELECT max(updated_at) as updated_at FROM repfuncionario rf"));
        // The placeholders match the insert columns: 8 on PostgreSQL, and 7 on MySQL, where the
        // auto-increment id is skipped. MySQL also appends its upsert clause, with id taken
        // through LAST_INSERT_ID.
        linha("insert pg", pg.InsertItem(true, f, p),
              QStringLiteral("INSERT INTO repfuncionario (codrepfuncionario, nome, codrepcargo, dataadmissao, salario, ativo, "
                             "observacao, certificadopfx )  VALUES (:p_0, :p_1, :p_2, :p_3, :p_4, :p_5, :p_6, :p_7 )"));
        linha("insert my", my.InsertItem(true, f, p),
              QStringLiteral("INSERT INTO funcionarios (nome, codrepcargo, data_admissao, salario, ativo, observacao, "
                             "empresa_id )  VALUES (:p_0, :p_1, :p_2, :p_3, :p_4, :p_5, :p_6 )  ON DUPLICATE KEY UPDATE  "
                             "id = LAST_INSERT_ID(id), nome = VALUES(nome), codrepcargo = VALUES(codrepcargo), data_admissao "
                             "= VALUES(data_admissao), salario = VALUES(salario), ativo = VALUES(ativo), observacao = "
                             "VALUES(observacao), empresa_id = VALUES(empresa_id) "));
        const TFuncionarioTeste g = Funcionario(8);
        // With false the id is inserted too, so each entity takes 8 placeholders, numbered
        // straight on from p_0 to p_15 across the rows, and the upsert takes id from VALUES.
        linha("insert list", my.InsertList(false, {&f, &g}, p),
              QStringLiteral("INSERT INTO funcionarios (id, nome, codrepcargo, data_admissao, salario, ativo, observacao, "
                             "empresa_id )  VALUES (:p_0, :p_1, :p_2, :p_3, :p_4, :p_5, :p_6, :p_7 ), (:p_8, :p_9, :p_10, "
                             ":p_11, :p_12, :p_13, :p_14, :p_15 )   ON DUPLICATE KEY UPDATE  id = VALUES(id), nome = "
                             "VALUES(nome), codrepcargo = VALUES(codrepcargo), data_admissao = VALUES(data_admissao), "
                             "salario = VALUES(salario), ativo = VALUES(ativo), observacao = VALUES(observacao), empresa_id "
                             "= VALUES(empresa_id) "));
        // Reading the row back uses the bare table and column names; the existence check selects
        // only the key through the alias.
        linha("read row pg", pg.MontaTable(f, p),
              QStringLiteral("SELECT codrepfuncionario, nome, codrepcargo, dataadmissao, salario, ativo, observacao, "
                             "certificadopfx  from repfuncionario WHERE codrepfuncionario = :p_0 "));
        linha("exists my", my.MontaVerificaExiste(f, p), QStringLiteral("SELECT rf.id  from funcionarios rf WHERE rf.id = :p_0 "));
        // SET lists every insertable column except the key, in mapping order, and the key is bound
        // last, as p_7.
        linha("update pg", pg.Update(f, p),
              QStringLiteral("UPDATE repfuncionario SET nome = :p_0, codrepcargo = :p_1, dataadmissao = :p_2, salario = "
                             ":p_3, ativo = :p_4, observacao = :p_5, certificadopfx = :p_6  WHERE codrepfuncionario = :p_7 "));
        linha("update my", my.Update(f, p),
              QStringLiteral("UPDATE funcionarios SET nome = :p_0, codrepcargo = :p_1, data_admissao = :p_2, salario = "
                             ":p_3, ativo = :p_4, observacao = :p_5, empresa_id = :p_6  WHERE id = :p_7 "));
        // a key or an unmapped name is never in the SET list
        linha("update named", pg.Update(f, {QStringLiteral("salario"), QStringLiteral("codrepfuncionario"), QStringLiteral("x"), QStringLiteral("nome")}, p),
              QStringLiteral("UPDATE repfuncionario SET salario = :p_0, nome = :p_1  WHERE codrepfuncionario = :p_2 "));
        // Updating from value lists uses bare column names in both SET and WHERE.
        linha("update items", pg.Update({CriarCampoValorString(QStringLiteral("nome"), QStringLiteral("x"), twIgual)},
                                        {CriarCampoValorInteger(QStringLiteral("codrepfuncionario"), 7, twIgual)}, p),
              QStringLiteral("UPDATE repfuncionario SET nome = :p_0  WHERE codrepfuncionario = :p_1 "));
        // The third argument is a company id. On PostgreSQL, where empresa_id is not mapped, it
        // adds nothing; on MySQL a nonzero id adds an empresa_id condition, and 0 leaves it out.
        linha("delete pg", pg.Delete(QStringLiteral("CodRepCargo"), 5, 2, p),
              QStringLiteral("DELETE FROM repfuncionario WHERE codrepcargo = :p_0"));
        linha("delete my", my.Delete(QStringLiteral("codrepcargo"), 5, 2, p),
              QStringLiteral("DELETE FROM funcionarios WHERE codrepcargo = :p_0 and empresa_id = :p_1"));
        linha("delete my no company", my.Delete(QStringLiteral("codrepcargo"), 5, 0, p),
              QStringLiteral("DELETE FROM funcionarios WHERE codrepcargo = :p_0"));
        linha("delete items", my.Delete({CriarCampoValorString(QStringLiteral("nome"), QStringLiteral("a"), twIgual)}, 2, p),
              QStringLiteral("DELETE FROM funcionarios WHERE nome = :p_0  and empresa_id = :p_1"));
        // The entry from CriarCampoOrder comes out unqualified as given, cargo resolves to the
        // joined column, and empresa_id, unmapped on PostgreSQL, is dropped.
        linha("order", pg.Order({CriarCampoOrder(QStringLiteral("nome"), tcoDecrescente, false), TCampoOrder(QStringLiteral("cargo"), tcoCrescente),
                                 TCampoOrder(QStringLiteral("empresa_id"), tcoCrescente)}),
              QStringLiteral("nome desc, rc.descricao asc "));
        // A Raw entry is used as written with the direction appended, even when the text already
        // ends in one.
        TCampoOrder cru(QStringLiteral("rf.nome desc"), tcoCrescente);
        cru.Raw = true;
        linha("order raw", pg.Order({cru}), QStringLiteral("rf.nome desc asc "));
        // When no entry resolves, the result is empty rather than a lone space.
        linha("order none", pg.Order({TCampoOrder(QStringLiteral("nada"), tcoCrescente)}), QString());
    }
    void statements()
    {
        QFETCH(QString, gerado);
        QFETCH(QString, esperado);
        QCOMPARE(gerado, esperado);
    }

    void keyParametersCarryTheEntityValues()
    {
        const SqlVx pg(TFuncionarioTeste::Mapeamento(), true);
        TFuncionarioTeste f = Funcionario(7);
        f.Codrepcargo = 0;
        f.Ativo = false;
        // These values trigger the rules checked below: an FK of 0, a false Boolean, three
        // decimals on a two-decimal column, and a name longer than its 60-character format.
        f.Salario = 2.456;
        f.Nome = QString(70, QLatin1Char('x'));
        TvxParams p;
        pg.Update(f, p);
        QCOMPARE(p.size(), 8);
        QCOMPARE(p[0].Valor, QVariant(QString(60, QLatin1Char('x')))); // cut to FormatField
        QVERIFY(!p[1].Valor.isValid());                              // FK 0
        // A NULL parameter keeps its column's type.
        QCOMPARE(p[1].Tipo, QMetaType::fromType<qint32>());
        QVERIFY(!p[2].Valor.isValid()); // no date
        QCOMPARE(p[3].Valor.toDouble(), 2.46); // two decimals
        QVERIFY(!p[4].Valor.isValid());        // BooleanFalseNull
        QCOMPARE(p[7].Nome, QStringLiteral("p_7"));
        QCOMPARE(p[7].Valor.toInt(), 7);
    }

    // Each row gives a where type, the expected condition on Nome in one dialect, and the bound
    // value, or an invalid QVariant when nothing is bound. Pattern types add % on the side or
    // sides the type names, and PostgreSQL uses ilike where MySQL uses like.
    void conditions_data()
    {
        QTest::addColumn<bool>("pg");
        QTest::addColumn<int>("tipoWhere");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("valor");
        // MySQL compares digits only by removing dots, hyphens, slashes, spaces and parentheses
        // with nested replace calls, while PostgreSQL removes every non-digit with regexp_replace.
        const QString semNumeroMy = QStringLiteral(
            "replace(replace(replace(replace(replace(replace(rf.nome, '.', ''), '-', ''), '/', ''), ' ', ''), '(', ''), ')', '') like :p_0");
        QTest::newRow("= pg") << true << int(twIgual) << "rf.nome = :p_0" << QVariant("ana");
        QTest::newRow("<> my") << false << int(twDiferente) << "rf.nome <> :p_0" << QVariant("ana");
        QTest::newRow("< pg") << true << int(twMenor) << "rf.nome < :p_0" << QVariant("ana");
        QTest::newRow("> pg") << true << int(twMaior) << "rf.nome > :p_0" << QVariant("ana");
        QTest::newRow("<= pg") << true << int(twMenorIgual) << "rf.nome <= :p_0" << QVariant("ana");
        QTest::newRow(">= pg") << true << int(twMaiorIgual) << "rf.nome >= :p_0" << QVariant("ana");
        // Accent-insensitive forms call remove_acento on both sides only on PostgreSQL; MySQL
        // falls back to a plain like.
        QTest::newRow("accents pg") << true << int(twLikeSemAcento)
                                    << " remove_acento(rf.nome) ilike remove_acento(:p_0) " << QVariant("ana");
        QTest::newRow("accents my") << false << int(twLikeSemAcento) << "rf.nome like :p_0" << QVariant("ana");
        QTest::newRow("contains pg") << true << int(twLikeAll) << "rf.nome ilike :p_0" << QVariant("%ana%");
        QTest::newRow("contains my") << false << int(twLikeAll) << "rf.nome like :p_0" << QVariant("%ana%");
        QTest::newRow("contains accents pg") << true << int(twLikeAllSemAcento)
                                             << " remove_acento(rf.nome) ilike remove_acento(:p_0)" << QVariant("%ana%");
        QTest::newRow("contains accents my") << false << int(twLikeAllSemAcento) << "rf.nome like :p_0" << QVariant("%ana%");
        QTest::newRow("digits pg") << true << int(twLikeAllOnlyNumber)
                                   << "regexp_replace(rf.nome, '[^0-9]*', '','g') ilike :p_0" << QVariant("%ana%");
        QTest::newRow("digits my") << false << int(twLikeAllOnlyNumber) << semNumeroMy << QVariant("%ana%");
        QTest::newRow("digits start pg") << true << int(twLikeEndOnlyNumber)
                                         << "regexp_replace(rf.nome, '[^0-9]*', '','g') ilike :p_0" << QVariant("ana%");
        QTest::newRow("digits start my") << false << int(twLikeEndOnlyNumber) << semNumeroMy << QVariant("ana%");
        QTest::newRow("starts pg") << true << int(twLikeEnd) << "rf.nome ilike :p_0" << QVariant("ana%");
        QTest::newRow("starts my") << false << int(twLikeEnd) << "rf.nome like :p_0" << QVariant("ana%");
        // IN and NOT IN with a value that is not an array bind nothing and become a constant false
        // or true condition.
        QTest::newRow("in, not an array") << true << int(twIn) << "1=0" << QVariant();
        QTest::newRow("not in, not an array") << false << int(twNotIn) << "1=1" << QVariant();
        QTest::newRow("null") << true << int(twNull) << "rf.nome is null" << QVariant();
        QTest::newRow("not null") << false << int(twNotNull) << "rf.nome is not null" << QVariant();
        // Leading zeros are trimmed from both the column and the parameter before comparing.
        QTest::newRow("without zeros") << true << int(twIgualSemZeros)
                                       << " trim(leading '0' from rf.nome) = trim(leading '0' from :p_0) " << QVariant("ana");
    }
    void conditions()
    {
        QFETCH(bool, pg);
        QFETCH(int, tipoWhere);
        QFETCH(QString, texto);
        QFETCH(QVariant, valor);
        TvxParams p;
        const TCampoValor c = CriarCampoValorString(QStringLiteral("Nome"), QStringLiteral("ana"), TCVWhere(tipoWhere));
        QCOMPARE(c.GetWhere(pg, Prop("Nome"), true, p), texto);
        QCOMPARE(p.size(), valor.isValid() ? 1 : 0);
        if (valor.isValid()) {
            QCOMPARE(p[0].Valor, valor);
            // The value was given as a string, so every bound parameter is typed as QString,
            // including the patterns.
            QCOMPARE(p[0].Tipo, QMetaType::fromType<QString>());
        }
    }

    // Conditions are wrapped in one pair of parentheses and joined by and or or. A name that
    // resolves to no property is skipped without using a number, and an IN list binds one
    // parameter per element, so these five items give six parameters.
    void parametersAreNumberedAcrossConditions()
    {
        TvxParams p;
        const QList<TCampoValor> itens{CriarCampoValorInteger(QStringLiteral("codrepcargo"), 3, twIgual),
                                       CriarCampoValorString(QStringLiteral("nome"), QStringLiteral("a"), twIgual),
                                       CriarCampoValorBoolean(QStringLiteral("ativo"), true, twIgual),
                                       CriarCampoValorString(QStringLiteral("nada"), QStringLiteral("b"), twIgual),
                                       CriarCampoValorArrayInteger(QStringLiteral("codrepfuncionario"), {4, 5, 6}, twIn)};
        const RttiVx r(TFuncionarioTeste::Mapeamento(), true);
        QCOMPARE(r.AddWhere(itens, tAddAnd, p),
                 QStringLiteral("(rf.codrepcargo = :p_0 and rf.nome = :p_1 and rf.ativo = :p_2 and "
                                "rf.codrepfuncionario in (:p_3, :p_4, :p_5))"));
        QCOMPARE(p.size(), 6);
        QCOMPARE(p[5].Valor.toInt(), 6);
        QCOMPARE(p[5].Tipo, QMetaType::fromType<qint32>());
        // The same list keeps counting, so this call starts at p_6.
        QCOMPARE(r.AddWhere({itens[1], itens[2]}, tAddOr, p), QStringLiteral("(rf.nome = :p_6 or rf.ativo = :p_7)"));
        // an ignored or unknown column gives nothing usable
        QCOMPARE(r.AddWhere({CriarCampoValorInteger(QStringLiteral("empresa_id"), 1, twIgual)}, tAddAnd, p), QStringLiteral("()"));
        // WhereUpdate uses bare column names joined by and, with a trailing space, and continues
        // at p_8 because the empty condition above bound nothing.
        QCOMPARE(r.WhereUpdate({itens[0], itens[1]}, p), QStringLiteral("codrepcargo = :p_8 and nome = :p_9 "));
    }

    void valueRulesOfConditions()
    {
        TvxParams p;
        // a pattern makes a text of any value
        CriarCampoValorInteger(QStringLiteral("codrepcargo"), 12, twLikeAll).GetWhere(true, Prop("Codrepcargo"), true, p);
        QCOMPARE(p.last().Valor, QVariant(QStringLiteral("%12%")));
        QCOMPARE(p.last().Tipo, QMetaType::fromType<QString>());
        // NULL for a zero FK, a False with BooleanFalseNull, an empty text with VazioNull, a zero
        // float with DoubleZeroNull, an empty date
        CriarCampoValorInteger(QStringLiteral("codrepcargo"), 0, twIgual).GetWhere(true, Prop("Codrepcargo"), true, p);
        QVERIFY(!p.last().Valor.isValid());
        CriarCampoValorInteger(QStringLiteral("codrepcargo"), 0, twIgual).GetWhere(false, Prop("Codrepcargo"), true, p);
        QCOMPARE(p.last().Valor.toInt(), 0); // FKPg only
        CriarCampoValorBoolean(QStringLiteral("ativo"), false, twIgual).GetWhere(true, Prop("Ativo"), true, p);
        QVERIFY(!p.last().Valor.isValid());
        CriarCampoValorString(QStringLiteral("nome"), QString(), twIgual).GetWhere(true, Prop("Nome"), true, p);
        QVERIFY(!p.last().Valor.isValid());
        CriarCampoValorString(QStringLiteral("nome"), QString(), twLikeAll).GetWhere(true, Prop("Nome"), true, p);
        QVERIFY(!p.last().Valor.isValid()); // no pattern around NULL
        CriarCampoValorFloat(QStringLiteral("salario"), 0, twIgual).GetWhere(true, Prop("Salario"), true, p);
        QVERIFY(!p.last().Valor.isValid());
        // Salario has two decimals, so 2.456 is bound rounded to 2.46.
        CriarCampoValorFloat(QStringLiteral("salario"), 2.456, twIgual).GetWhere(true, Prop("Salario"), true, p);
        QCOMPARE(p.last().Valor.toDouble(), 2.46);
        CriarCampoValorDate(QStringLiteral("dataadmissao"), QDate(), twIgual).GetWhere(true, Prop("DataAdmissao"), true, p);
        QVERIFY(!p.last().Valor.isValid());
        // Even as NULL, the empty date keeps its date type.
        QCOMPARE(p.last().Tipo, QMetaType::fromType<QDate>());
        TCampoValor hora(QStringLiteral("dataadmissao"), TCVTTime, twIgual);
        hora.AsTime = QTime(0, 0);
        hora.GetWhere(true, Prop("DataAdmissao"), true, p);
        QCOMPARE(p.last().Valor, QVariant(QTime(0, 0))); // midnight is a time, not "no time"
        // Milliseconds are dropped, not rounded, so 14:07:09.500 binds as 14:07:09 rather than
        // 14:07:10.
        CriarCampoValorDateTime(QStringLiteral("dataadmissao"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500)), twIgual)
            .GetWhere(true, Prop("DataAdmissao"), true, p);
        QCOMPARE(p.last().Valor.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // The placeholder number is the list size at the time of the call, so the next one is p_n.
        const qsizetype n = p.size();
        QCOMPARE(CriarCampoValorString(QStringLiteral("nome"), QStringLiteral("x"), twIgual).GetSetValues(true, Prop("Nome"), true, p),
                 QStringLiteral("rf.nome = :p_%1").arg(n));
        // The constructor lower-cases the column name.
        QCOMPARE(TCampoValor(QStringLiteral("CodRep"), TCVTNull, twNull).Nome, QStringLiteral("codrep"));
    }

    // Raw ORDER BY text holding a semicolon, a line or block comment marker, or either kind of
    // quote must be refused with ErroPrx.
    void unsafeFormsAreRefused_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::newRow("semicolon") << "nome; drop table rep";
        QTest::newRow("line comment") << "nome -- x";
        QTest::newRow("block comment") << "nome /* x */";
        QTest::newRow("quote") << "'a'";
        QTest::newRow("double quote") << "\"nome\"";
    }
    void unsafeFormsAreRefused()
    {
        QFETCH(QString, ordem);
        TCampoOrder o(ordem, tcoCrescente);
        o.Raw = true;
        const SqlVx pg(TFuncionarioTeste::Mapeamento(), true);
        QVERIFY_THROWS_EXCEPTION(ErroPrx, pg.Order({o}));
    }

    void deleteByUnknownFieldRaises()
    {
        const SqlVx pg(TFuncionarioTeste::Mapeamento(), true);
        TvxParams p;
        // The field must name a single mapped column, so text holding an expression raises. The
        // failed calls leave p empty, as the check after them shows.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, pg.Delete(QStringLiteral("codrepcargo = 1 or 1"), 5, 0, p));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, pg.Delete(QStringLiteral("empresa_id"), 5, 0, p)); // ignored on PostgreSQL
        QVERIFY(p.isEmpty());
    }

    // Values render as text: an FK of 0 as null, dates as dd/MM/yyyy, and Salario with its two
    // decimals and a comma. A false Boolean renders as Não, text is escaped as EscapeSqlText does
    // (quote to space, backslash doubled), and an unknown name gives an empty string.
    void displayText_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("integer") << "codrepfuncionario" << "7";
        QTest::newRow("zero FK") << "codrepcargo" << "null";
        QTest::newRow("date") << "dataadmissao" << "05/03/2024";
        QTest::newRow("precision") << "salario" << "1234,50";
        QTest::newRow("Boolean") << "ativo" << "Não";
        QTest::newRow("text") << "nome" << "O Brien \\\\";
        QTest::newRow("unknown") << "nada" << "";
    }
    void displayText()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        TFuncionarioTeste f = Funcionario(7);
        f.DataAdmissao = QDate(2024, 3, 5);
        f.Salario = 1234.5;
        f.Nome = QStringLiteral("O'Brien \\");
        QCOMPARE(TvxRTTI<TFuncionarioTeste>::New(true)->GetValueFromName(f, nome), esperado);
    }

    void entityIntoRecord()
    {
        QSqlRecord r;
        for (const char *c : {"codrepfuncionario", "nome", "codrepcargo", "dataadmissao", "salario", "ativo", "observacao"})
            r.append(QSqlField(QString::fromLatin1(c), QMetaType::fromType<QString>()));
        for (int i = 0; i < r.count(); ++i)
            r.setGenerated(i, false);
        TFuncionarioTeste f = Funcionario(7);
        f.Nome.clear();
        // Values go into the record as they are, unescaped, unlike the display text.
        f.Observacao = QStringLiteral("a'b\\c");
        // With true the key column is left untouched, while the others are written with the NULL
        // rules applied.
        TvxRTTI<TFuncionarioTeste>::New(true)->EntityToDataSet(r, f, true);
        QVERIFY(!r.isGenerated(QStringLiteral("codrepfuncionario"))); // key left alone
        QVERIFY(r.isGenerated(QStringLiteral("nome")));
        QVERIFY(r.isNull(QStringLiteral("nome")));        // VazioNull
        QVERIFY(r.isNull(QStringLiteral("codrepcargo"))); // FK 0
        QVERIFY(r.isNull(QStringLiteral("dataadmissao")));
        QVERIFY(r.isNull(QStringLiteral("salario")));     // DoubleZeroNull
        QVERIFY(r.isNull(QStringLiteral("ativo")));       // BooleanFalseNull
        QCOMPARE(r.value(QStringLiteral("observacao")).toString(), QStringLiteral("a'b\\c"));
        // With false the key is written as well.
        TvxRTTI<TFuncionarioTeste>::New(true)->EntityToDataSet(r, f, false);
        QCOMPARE(r.value(QStringLiteral("codrepfuncionario")).toInt(), 7);
    }

    // CopyObject copies plain values, nullables and enums but leaves the target's item list alone,
    // so b keeps its two items instead of taking a's one.
    void copyKeepsValuesNotLists()
    {
        TTiposTeste a;
        a.NInteiro = 5;
        a.Texto = QStringLiteral("x");
        a.Cor = TCorTeste::Azul;
        a.Itens.NovoItem()->Codrep = 1;
        TTiposTeste b;
        b.Itens.NovoItem();
        b.Itens.NovoItem();
        RttiVx::CopyObject(a, b);
        QCOMPARE(b.NInteiro.Value(), 5);
        QCOMPARE(b.Texto, QStringLiteral("x"));
        QCOMPARE(b.Cor, TCorTeste::Azul);
        QCOMPARE(b.Itens.Count(), 2);
    }

    // Each AddWhere becomes its own parenthesised group joined by and. Order called twice keeps
    // only the last column, so only salario appears in the order by clause.
    void findStatementPlacesConditionsAndOrder()
    {
        auto dao = TvxDAO<TFuncionarioTeste>::New(QSqlDatabase(), false);
        const auto &nucleo = static_cast<TvxDAO<TFuncionarioTeste> &>(*dao).Nucleo();
        dao->AddWhere("nome", "ana", twLikeAll).AddWhere("codrepcargo", 2, twIgual).Order(QStringLiteral("nome")).Order(QStringLiteral("salario"));
        QCOMPARE(nucleo.MontarWhereOrder(),
                 selectPg + QStringLiteral(" where (rf.nome ilike :p_0) and (rf.codrepcargo = :p_1) order by rf.salario asc "));
        // LikeAll wraps ana as %ana% before binding it.
        QCOMPARE(nucleo.Params().at(0).Valor, QVariant(QStringLiteral("%ana%")));
        // a text value is a text, never a Boolean
        QCOMPARE(nucleo.Params().at(0).Tipo, QMetaType::fromType<QString>());

        auto agrupado = TvxDAO<TFuncionarioTeste>::New(QSqlDatabase(), false);
        // AddWhereOr puts its items in one group joined by or, nested inside the outer
        // parentheses, and grouping adds GROUP BY after the where clause.
        agrupado->CamposAgrupado({TCampoAgrupado(QStringLiteral("codrepcargo"), TCATNenhum), TCampoAgrupado(QStringLiteral("salario"), TCATSum)})
            .AddWhereOr({CriarCampoValorBoolean(QStringLiteral("ativo"), true, twIgual), CriarCampoValorIsNull(QStringLiteral("nome"))});
        const QString sql = static_cast<TvxDAO<TFuncionarioTeste> &>(*agrupado).Nucleo().MontarWhereOrder();
        // Only the tail is checked, because the select list now comes from the grouped columns.
        QVERIFY2(sql.endsWith(QStringLiteral("  where ((rf.ativo = :p_0 or rf.nome is null))  GROUP BY rf.codrepcargo ")), qPrintable(sql));
    }
};

// Runs the slots in declaration order without a GUI application.
QTEST_GUILESS_MAIN(TstVxSql)
#include "tst_vxsql.moc"
