/*
 * Checks how a mapped entity's properties become per-dialect SQL text, where the boolean argument
 * is true for PostgreSQL and false for MySQL. The tests cover Campo aliases and FormatField sizes,
 * the select, result-set and JSON names derived per property, and lookup by name. They also cover
 * the role flags per dialect and the select, insert, key, join and upsert fragments assembled from
 * the whole mapping. A local marker entity combines key, join, ignore and auto-increment flags to
 * probe the role rules, while TFuncionarioTeste supplies the main mapping. Fragment builders keep
 * their results in TCacheMetaRTTI, so the cache test depends on which fragments earlier slots have
 * already rendered.
 */
#include "core/vx/fragmentos.h"
#include "core/vx/mapa.h"
#include "core/vx/rtti.h"
#include "vxentidades.h"

#include <QtTest>

using namespace vx;

namespace {

// Markers combined the ways the role rules must see through.
class TMarcadoresTeste : public TvxEntidade
{
    VX_ENTIDADE(TMarcadoresTeste)
public:
    qint32 ChaveIgnorada = 0;
    qint32 ChaveJoin = 0;
    qint32 AutoPg = 0;
    qint32 AutoMy = 0;
};

// Builds the mapping once as a function-local static, so every call returns the same MapaVx and
// its NomeQualificado stays a stable cache key. ChaveIgnorada is a PostgreSQL key that is also
// ignored there, and ChaveJoin is a PostgreSQL key that is also a join column. AutoPg and AutoMy
// are each auto-increment in only one dialect. Tabela has no alias here, so table names come out
// bare.
const MapaVx &TMarcadoresTeste::Mapeamento()
{
    using T = TMarcadoresTeste;
    static const MapaVx mapa = ConstrutorMapa<T>(Tabela("marcadores"))
                                   .Propriedade("ChaveIgnorada", &T::ChaveIgnorada, Campo("a", "a"), PKPg | IgnorePg)
                                   .Propriedade("ChaveJoin", &T::ChaveJoin, Campo("b", "b"), PKPg | CampoJoinPg)
                                   .Propriedade("AutoPg", &T::AutoPg, Campo("c", "c"), AutoIncPG)
                                   .Propriedade("AutoMy", &T::AutoMy, Campo("d", "d"), AutoIncMy);
    return mapa;
}

// Looks a property up by its exact name and stops the whole run through qFatal when it is missing,
// so a mistyped name fails at once instead of dereferencing null.
const PropriedadeVx &Prop(const MapaVx &m, const char *nome)
{
    const PropriedadeVx *p = m.Propriedade(QString::fromLatin1(nome));
    if (!p)
        qFatal("propriedade %s ausente", nome);
    return *p;
}

} // namespace

// Qt runs these private slots in declaration order, and each *_data function supplies the rows for
// the slot of the same name.
class TstVxMapa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the PostgreSQL and MySQL aliases passed to Campo and what each should hold
    // afterwards. An empty MySQL alias copies the PostgreSQL one, so "only Pg" gives rf for both,
    // but an empty PostgreSQL alias stays empty.
    void campoTakesPostgresAliasForMySqlOnlyWhenEmpty_data()
    {
        QTest::addColumn<QString>("aliasPg");
        QTest::addColumn<QString>("aliasMy");
        QTest::addColumn<QString>("esperadoPg");
        QTest::addColumn<QString>("esperadoMy");
        QTest::newRow("only Pg") << "rf" << "" << "rf" << "rf";
        QTest::newRow("both") << "a" << "b" << "a" << "b";
        QTest::newRow("only My") << "" << "b" << "" << "b";
    }
    void campoTakesPostgresAliasForMySqlOnlyWhenEmpty()
    {
        QFETCH(QString, aliasPg);
        QFETCH(QString, aliasMy);
        QFETCH(QString, esperadoPg);
        QFETCH(QString, esperadoMy);
        // The second argument is left empty; only the two aliases vary between rows.
        const Campo c(QStringLiteral("x"), QString(), aliasPg, aliasMy);
        QCOMPARE(c.AliasPg, esperadoPg);
        QCOMPARE(c.AliasMy, esperadoMy);
    }

    void formatField()
    {
        // Range keeps the smallest and largest entries of its list, so {2, 5, 9} gives bounds 2
        // and 9, and a single value gives equal bounds.
        const FormatField r = FormatField::Range({3});
        QCOMPARE(r.MinSize, 3);
        QCOMPARE(r.MaxSize, 3);
        const FormatField faixa = FormatField::Range({2, 5, 9});
        QCOMPARE(faixa.MinSize, 2);
        QCOMPARE(faixa.MaxSize, 9);
        // The mask has size minus precision zeros before the point and precision zeros after it.
        // (10, 2) gives eight and two, (5, 0) gives five and a bare point, and (2, 4) gives none
        // before the point because 2 - 4 is below zero.
        QCOMPARE(FormatField(10, 2).GetNumericMask(), QStringLiteral("00000000.00"));
        QCOMPARE(FormatField(5, 0).GetNumericMask(), QStringLiteral("00000."));
        QCOMPARE(FormatField(2, 4).GetNumericMask(), QStringLiteral(".0000"));
        // A text argument sets only the mask; the sizes stay at zero.
        const FormatField mascara(QStringLiteral("99/99"));
        QCOMPARE(mascara.Mask, QStringLiteral("99/99"));
        QCOMPARE(mascara.MaxSize, 0);

        // size and precision count only together with Campo
        const MapaVx &m = TFuncionarioTeste::Mapeamento();
        QCOMPARE(Prop(m, "Nome").TamanhoMaximoCampo(), 60);
        QCOMPARE(Prop(m, "Salario").PrecisaoCampo(), 2);
        // Observacao is mapped without a Campo, so it reports 0 whatever format it carries.
        QCOMPARE(Prop(m, "Observacao").TamanhoMaximoCampo(), 0);
    }

    // Select expressions qualify the column with the table alias, or use the Campo's "column as
    // alias" form for a joined column. Result-set names drop the qualifier, or use the alias when
    // there is one, and are lower case in both dialects.
    void derivedNamesPerProperty_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QString>("selectPg");
        QTest::addColumn<QString>("selectMy");
        QTest::addColumn<QString>("resultadoPg");
        QTest::addColumn<QString>("resultadoMy");
        QTest::addColumn<QString>("json");
        QTest::newRow("key") << "Codrepfuncionario" << "rf.codrepfuncionario" << "rf.id" << "codrepfuncionario"
                             << "id" << "codrepfuncionario";
        QTest::newRow("mixed case column") << "Nome" << "rf.nome" << "rf.nome" << "nome" << "nome" << "nome";
        QTest::newRow("joined with alias") << "Cargo" << "rc.descricao as cargo" << "rc.descricao as cargo" << "cargo"
                                           << "cargo" << "cargo";
        // An explicit JsonName keeps its own case, while the select and result names stay lower
        // case and differ per dialect.
        QTest::newRow("JsonName keeps its case") << "DataAdmissao" << "rf.dataadmissao" << "rf.data_admissao"
                                                 << "dataadmissao" << "data_admissao" << "DtAdmissao";
        // Without a Campo the lower-cased property name is used unqualified in both dialects, and
        // the JSON name keeps the property's case.
        QTest::newRow("no Campo") << "Observacao" << "observacao" << "observacao" << "observacao" << "observacao"
                                  << "Observacao";
        // An empty MySQL column still gets the alias prefix, giving "rf." with nothing after it,
        // and its result-set name is empty.
        QTest::newRow("empty MySQL column") << "CertificadoPfx" << "rf.certificadopfx" << "rf." << "certificadopfx"
                                            << "" << "certificadopfx";
    }
    void derivedNamesPerProperty()
    {
        QFETCH(QString, propriedade);
        QFETCH(QString, selectPg);
        QFETCH(QString, selectMy);
        QFETCH(QString, resultadoPg);
        QFETCH(QString, resultadoMy);
        QFETCH(QString, json);
        const PropriedadeVx *p = TFuncionarioTeste::Mapeamento().Propriedade(propriedade);
        QVERIFY(p);
        QCOMPARE(p->CampoSelect(true), selectPg);
        QCOMPARE(p->CampoSelect(false), selectMy);
        QCOMPARE(p->NomeCampoDataSet(true), resultadoPg);
        QCOMPARE(p->NomeCampoDataSet(false), resultadoMy);
        QCOMPARE(p->NomeJson(), json);
        // The JSON prefix is the quoted name followed by a colon, for example "nome": for Nome.
        QCOMPARE(p->PrefixoJson(), QLatin1Char('"') + json + QStringLiteral("\":"));
    }

    // Lookup ignores case and tries the alias first, then the PostgreSQL column, then the property
    // name. The MySQL column, the JSON name and a joined column hidden behind an alias are never
    // matched.
    void findPropertyByAliasElseColumnElseName_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("propriedade");
        QTest::newRow("alias, any case") << "CARGO" << "Cargo";
        QTest::newRow("column under an alias is not found") << "descricao" << "";
        QTest::newRow("PostgreSQL column") << "DATAADMISSAO" << "DataAdmissao";
        QTest::newRow("MySQL column is not looked at") << "data_admissao" << "";
        QTest::newRow("JsonName is not looked at") << "DtAdmissao" << "";
        QTest::newRow("property name without Campo") << "observacao" << "Observacao";
        QTest::newRow("property name under a Campo") << "CodRepFuncionario" << "Codrepfuncionario";
        QTest::newRow("nothing") << "inexistente" << "";
    }
    void findPropertyByAliasElseColumnElseName()
    {
        QFETCH(QString, nome);
        QFETCH(QString, propriedade);
        const PropriedadeVx *p = TFuncionarioTeste::Mapeamento().FindProperty(nome);
        // A missing property compares as an empty name, which is what the not-found rows hold.
        QCOMPARE(p ? p->Nome() : QString(), propriedade);
    }

    // The joined Cargo column is selected but never inserted or updated, and the key is never
    // updated. Codrepcargo is a foreign key only on PostgreSQL, and EmpresaId is selected only on
    // MySQL.
    void rolesPerDialect()
    {
        const MapaVx &f = TFuncionarioTeste::Mapeamento();
        const PropriedadeVx &cargo = Prop(f, "Cargo");
        QVERIFY(cargo.UsaNoSelect(true));
        QVERIFY(!cargo.UsaNoInsert(false, true));
        QVERIFY(!cargo.UsaNoUpdate(true));
        QVERIFY(!Prop(f, "Codrepfuncionario").UsaNoUpdate(true));
        QVERIFY(Prop(f, "Codrepcargo").IsFK(true));
        QVERIFY(!Prop(f, "Codrepcargo").IsFK(false));
        QVERIFY(Prop(f, "CertificadoPfx").IsPfx(true));
        QVERIFY(!Prop(f, "EmpresaId").UsaNoSelect(true));
        QVERIFY(Prop(f, "EmpresaId").UsaNoSelect(false));

        const MapaVx &m = TMarcadoresTeste::Mapeamento();
        // A PostgreSQL key that is also marked ignored, or also marked as a join column, does not
        // count as a key.
        QVERIFY(!Prop(m, "ChaveIgnorada").IsChave(true));
        QVERIFY(!Prop(m, "ChaveJoin").IsChave(true));
        // UsaNoInsert takes the flag for leaving out auto-increment columns first and the dialect
        // second, the reverse of FieldsInsert. AutoPg is left out only with that flag on
        // PostgreSQL, and AutoMy is kept on PostgreSQL but left out on MySQL.
        QVERIFY(!Prop(m, "AutoPg").UsaNoInsert(true, true));
        QVERIFY(Prop(m, "AutoPg").UsaNoInsert(false, true));
        QVERIFY(Prop(m, "AutoMy").UsaNoInsert(true, true));
        QVERIFY(!Prop(m, "AutoMy").UsaNoInsert(true, false));
    }

    void fragmentsPostgres()
    {
        const MapaVx &m = TFuncionarioTeste::Mapeamento();
        // Items are joined with a comma and a space, and each fragment ends in a space. The select
        // list follows mapping order, keeps Observacao unqualified and the join in "as" form, and
        // has no EmpresaId on PostgreSQL.
        QCOMPARE(FieldsSelect(m, true),
                 QStringLiteral("rf.codrepfuncionario, rf.nome, rc.descricao as cargo, rf.codrepcargo, rf.dataadmissao, "
                                "rf.salario, rf.ativo, observacao, rf.certificadopfx "));
        QCOMPARE(TableName(m, true, true), QStringLiteral("repfuncionario rf"));
        QCOMPARE(TableName(m, true, false), QStringLiteral("repfuncionario"));
        QCOMPARE(JoinTables(m, true), QStringLiteral(" left join repcargo rc on rc.codrepcargo = rf.codrepcargo and rc.tipo = 'a' "));
        // The joined Cargo column is not insertable, so 8 of the 9 selected columns remain; the
        // PostgreSQL key is not auto-increment, so it stays even with the skip flag set.
        QCOMPARE(FieldsInsert(m, true, true),
                 QStringLiteral("codrepfuncionario, nome, codrepcargo, dataadmissao, salario, ativo, observacao, certificadopfx "));
        QCOMPARE(QtdCamposInsert(m, true, true), 8);
        QCOMPARE(FieldsChave(m, true), QStringLiteral("rf.codrepfuncionario "));
        QCOMPARE(OrderByPKs(m, true), QStringLiteral("rf.codrepfuncionario "));
        // PostgreSQL gets no upsert clause at all, not even a space.
        QCOMPARE(FieldsUpsert(m, true, true), QString());
    }

    void fragmentsMySql()
    {
        const MapaVx &m = TFuncionarioTeste::Mapeamento();
        QCOMPARE(FieldsSelect(m, false),
                 QStringLiteral("rf.id, rf.nome, rc.descricao as cargo, rf.codrepcargo, rf.data_admissao, rf.salario, "
                                "rf.ativo, observacao, rf.empresa_id "));
        QCOMPARE(TableName(m, false, true), QStringLiteral("funcionarios rf"));
        QCOMPARE(JoinTables(m, false), QStringLiteral(" left join cargos rc on rc.id = rf.codrepcargo "));
        // With the skip flag set, the auto-increment id is left out of the insert list and the
        // count, giving 7 columns instead of 8.
        QCOMPARE(FieldsInsert(m, false, true),
                 QStringLiteral("nome, codrepcargo, data_admissao, salario, ativo, observacao, empresa_id "));
        QCOMPARE(FieldsInsert(m, false, false),
                 QStringLiteral("id, nome, codrepcargo, data_admissao, salario, ativo, observacao, empresa_id "));
        QCOMPARE(QtdCamposInsert(m, false, true), 7);
        QCOMPARE(QtdCamposInsert(m, false, false), 8);
        QCOMPARE(FieldsChave(m, false), QStringLiteral("rf.id "));
        // Each inserted column is assigned from VALUES(). When auto-increment columns are skipped,
        // the id is instead set through LAST_INSERT_ID(id), and without the skip flag it comes
        // from VALUES(id).
        QCOMPARE(FieldsUpsert(m, false, true),
                 QStringLiteral("id = LAST_INSERT_ID(id), nome = VALUES(nome), codrepcargo = VALUES(codrepcargo), "
                                "data_admissao = VALUES(data_admissao), salario = VALUES(salario), ativo = VALUES(ativo), "
                                "observacao = VALUES(observacao), empresa_id = VALUES(empresa_id) "));
        QVERIFY(FieldsUpsert(m, false, false).startsWith(QStringLiteral("id = VALUES(id), nome = VALUES(nome)")));
    }

    // The first check expects no cached PostgreSQL select for the marker entity, so no earlier
    // slot may have called FieldsSelect on it. Cache keys join NomeQualificado, the dialect as
    // True or False, and the fragment name with bars.
    void fragmentsComeFromTheCacheOncePerDialect()
    {
        const MapaVx &m = TMarcadoresTeste::Mapeamento();
        const QString chavePg = m.NomeQualificado() + QStringLiteral("|True|FieldsSelect");
        const QString chaveMy = m.NomeQualificado() + QStringLiteral("|False|FieldsSelect");
        QString valor;
        QVERIFY(!TCacheMetaRTTI::Obter(chavePg, valor));
        // On PostgreSQL the ignored key a is left out, so only b, c and d are listed.
        QCOMPARE(FieldsSelect(m, true), QStringLiteral("b, c, d "));
        QVERIFY(TCacheMetaRTTI::Obter(chavePg, valor));
        QCOMPARE(valor, QStringLiteral("b, c, d "));
        // A miss also empties the output argument, which still held "b, c, d " before this call.
        QVERIFY(!TCacheMetaRTTI::Obter(chaveMy, valor));
        QVERIFY(valor.isEmpty());
        // a stored fragment is served without visiting the properties again
        TCacheMetaRTTI::Guardar(chavePg, QStringLiteral("x "));
        QCOMPARE(FieldsSelect(m, true), QStringLiteral("x "));
        // Each dialect has its own entry, so overwriting the PostgreSQL one leaves MySQL rendering
        // fresh, and MySQL lists a as well.
        QCOMPARE(FieldsSelect(m, false), QStringLiteral("a, b, c, d "));
        // With no alias in Tabela, the aliased form is just the table name.
        QCOMPARE(TableName(m, true, true), QStringLiteral("marcadores"));
        // No column counts as a key here, so the key list is only its trailing space.
        QCOMPARE(FieldsChave(m, true), QStringLiteral(" "));
        // With no join, the result is empty rather than a single space.
        QCOMPARE(JoinTables(m, true), QString());
    }

    void sqlTextHelpers()
    {
        // Single quotes become spaces and each backslash is doubled.
        QCOMPARE(EscapeSqlText(QStringLiteral("O'Brien\\x")), QStringLiteral("O Brien\\\\x"));
        // Keeps the first n characters.
        QCOMPARE(TruncarTexto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
        const QString sql = QStringLiteral("select a from t order by a union select b from u ORDER BY b");
        // LastPosText ignores case and returns the 1-based start of the last match, so it equals
        // the 0-based lastIndexOf plus one, and here it finds the later upper-case ORDER BY.
        QCOMPARE(LastPosText(QStringLiteral(" order by "), sql), int(sql.lastIndexOf(QStringLiteral(" ORDER BY ")) + 1));
        // Overlapping matches count: in "aaa" the last "aa" starts at 1-based position 2.
        QCOMPARE(LastPosText(QStringLiteral("aa"), QStringLiteral("aaa")), 2);
        // A return of 0 means no match.
        QCOMPARE(LastPosText(QStringLiteral(" group by "), sql), 0);
        // mixed case, accented letters matched in any case, positions in the text as it stands
        const QString acentos = QStringLiteral("select 'AÇÃO' as a from t Order By a");
        QCOMPARE(LastPosText(QStringLiteral(" order by "), acentos), int(acentos.indexOf(QStringLiteral(" Order By ")) + 1));
        // "ção" matches "ÇÃO" in the literal. Ç is the tenth character of "select 'AÇÃO'", so the
        // 1-based result is 10.
        QCOMPARE(LastPosText(QStringLiteral("ção"), acentos), 10);
        // A needle longer than the text gives 0.
        QCOMPARE(LastPosText(QStringLiteral("longer than the text"), QStringLiteral("short")), 0);
    }
};

// Runs the slots without a GUI application, in declaration order, which the cache test relies on.
QTEST_GUILESS_MAIN(TstVxMapa)
#include "tst_vxmapa.moc"
