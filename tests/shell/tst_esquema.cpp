// The whole script list applied to an empty database must leave every table, column, key,
// reference, index and database object the program relies on (tests/fixtures/shell/
// schema-inventario.txt), plus the seed rows and the behaviour of the functions and triggers.
#include "common/testdb.h"
#include "core/base/documentos.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One row of information_schema.columns for the public schema, kept in m_colunas under
// "tabela.coluna". existe separates a real entry from the default-constructed Coluna that
// QHash::value returns for an absent key.
struct Coluna
{
    QString tipo;     // information_schema data_type
    int tamanho = 0;  // character_maximum_length
    bool notNull = false;
    // Empty when the column has no default, because the query coalesces a NULL column_default to
    // ''.
    QString padrao;   // column_default without its casts
    bool existe = false;
};

// The fixture, one list per kind of line.
struct Inventario
{
    // One column line of the fixture: "tabela.coluna:tipo", then an optional "!" for NOT NULL,
    // then an optional "=default". temPadrao separates "=" followed by nothing, where an empty
    // default is expected, from a line with no "=" at all, where any default is accepted.
    struct Col
    {
        QString tabela, coluna, tipo, padrao;
        bool notNull = false, temPadrao = false;
    };
    QList<Col> colunas;
    // Every other line is split at its first space into kind and rest. Repeated kinds keep all
    // their lines, and values(kind) returns them all.
    QMultiHash<QString, QString> itens; // kind -> rest of the line

    // Skips blank and '#' lines. Returns false with a message if the file cannot be opened or if a
    // line is neither a column line nor "kind rest". Lines read before such a failure stay in the
    // lists.
    bool carregar(QString *erro)
    {
        QFile f(QStringLiteral(PRX_FIXTURES_DIR "/shell/schema-inventario.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            *erro = f.errorString();
            return false;
        }
        static const QRegularExpression reCol(
            QStringLiteral("^([a-z0-9_]+)\\.([a-z0-9_]+):([a-z ]+(?:\\(\\d+\\))?)(!)?(?:=(.*))?$"));
        for (const QString &bruta : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString linha = bruta.trimmed();
            if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
                continue;
            const QRegularExpressionMatch m = reCol.match(linha);
            if (m.hasMatch()) {
                colunas.append({m.captured(1), m.captured(2), m.captured(3), m.captured(5), !m.captured(4).isEmpty(),
                                m.capturedStart(5) >= 0});
                continue;
            }
            const qsizetype espaco = linha.indexOf(QLatin1Char(' '));
            // A line that is not a column line must hold a space, or it has no kind.
            if (espaco <= 0) {
                *erro = QStringLiteral("linha não reconhecida: ") + linha;
                return false;
            }
            itens.insert(linha.left(espaco), linha.mid(espaco + 1).trimmed());
        }
        return true;
    }
};

// Only a cast at the very end is removed, so each pass strips one. "0::integer::bigint" loses
// "::bigint" on the first pass and "::integer" on the second, because ':' is not in the class. A
// cast in the middle of an expression stays. The optional "[]" also catches array casts such as
// "::text[]".
QString semConversoes(QString padrao)
{
    // 'x'::character varying, 0::double precision ...
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\[\\])?$"));
    while (padrao.contains(cast))
        padrao.remove(cast);
    return padrao.trimmed();
}

// Does a column of the database hold what the fixture asks for? Wider text is fine.
QString tipoCompativel(const QString &esperado, const Coluna &c)
{
    // Catalog names differ from the fixture's for sized text, and the real length only needs to
    // reach the expected one. With varchar(40) expected, character varying 60 passes, while 30
    // fails and yields "character varying(30)" for the message.
    static const QRegularExpression comTamanho(QStringLiteral("^(varchar|char)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = comTamanho.match(esperado);
    if (m.hasMatch()) {
        const QString tipo = m.captured(1) == QLatin1String("varchar") ? QStringLiteral("character varying")
                                                                       : QStringLiteral("character");
        if (c.tipo != tipo || c.tamanho < m.captured(2).toInt())
            return QStringLiteral("%1(%2)").arg(c.tipo).arg(c.tamanho);
        return QString();
    }
    // information_schema reports serial columns as integer and spells out the timestamp types. Any
    // other expected type must equal data_type exactly. The result is empty on a match, otherwise
    // the real type.
    static const QHash<QString, QString> nomes{
        {QStringLiteral("serial"), QStringLiteral("integer")},
        {QStringLiteral("timestamp"), QStringLiteral("timestamp without time zone")},
        {QStringLiteral("timestamptz"), QStringLiteral("timestamp with time zone")},
    };
    return c.tipo == nomes.value(esperado, esperado) ? QString() : c.tipo;
}

}

// QtTest runs the private slots in declaration order: initTestCase once before the rest and
// cleanupTestCase once after. Each *_data slot feeds rows to the slot of the same name.
class TstEsquema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void colunas();
    void chavesPrimariasESequencias();
    void referencias();
    void indicesENomes();
    void funcoesGatilhosVisoes();
    void linhasIniciais_data();
    void linhasIniciais();
    void removeAcento();
    void crtDoEmitente_data();
    void crtDoEmitente();
    void cidadeAtualizadaEm();
    void diaDoTrabalhadorSoSemAlteracao();
    void pisDasMarcacoesNumaForma();
    void pisArmazenadoComoOPrograma();
    void pisComBrancosUnicode();

private:
    // Position of a script in the resource list, or -1 if absent or the list is unreadable.
    // Callers pass it, minus one, to AtualizarBanco.
    static int indiceScript(const QString &nome);
    static QVariantList pisAposAtualizacao(const QString &script, const QVariantList &antes);
    QStringList consultar(const QString &sql);
    bool mesmoValor(const QString &a, const QString &b);

    // Its path goes into PRONTIVEX_HOME for the whole run, and the directory is removed with the
    // test object.
    QTemporaryDir m_home;
    // The fully upgraded database shared by the slots. Slots that write to it wrap the writes in
    // begin/rollback, so later slots still see the seed state.
    std::unique_ptr<TestDatabase> m_tdb;
    Inventario m_inv;
    // Filled once in initTestCase, right after the upgrade.
    QHash<QString, Coluna> m_colunas; // "tabela.coluna"
};

// Two default expressions (the catalog's and the fixture's, both ours) give the same value in
// one statement (now() is the same for both).
bool TstEsquema::mesmoValor(const QString &a, const QString &b)
{
    // Both texts are spliced into the SQL unquoted, so each must be a valid expression. A failing
    // statement, such as one with an empty expression, gives false. "is not distinct from" also
    // counts two NULLs as equal.
    QSqlQuery q(m_tdb->db());
    return q.exec(QStringLiteral("select (%1)::text is not distinct from (%2)::text").arg(a, b)) && q.next()
           && q.value(0).toBool();
}

QStringList TstEsquema::consultar(const QString &sql)
{
    // Each row becomes its values joined by '|', and a NULL becomes an empty field. On an SQL
    // error it warns and returns an empty list, so the caller's comparison fails instead of the
    // test aborting.
    QStringList linhas;
    QSqlQuery q(m_tdb->db());
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return linhas;
    }
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString();
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

void TstEsquema::initTestCase()
{
    // Set before the database or the upgrade runs, so everything they do sees the temporary home.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    QString erro;
    QVERIFY2(m_inv.carregar(&erro), qPrintable(erro));
    // Lower bound only, to catch a fixture that parsed into almost nothing.
    QVERIFY(m_inv.colunas.size() > 700);
    PRX_REQUIRE_DB();
    m_tdb = std::make_unique<TestDatabase>();
    QVERIFY(m_tdb->ok());
    TDMAtualizacao dm;
    // The whole list applied to an empty database must leave the version at the last script's
    // index, that is list size minus one.
    QVERIFY(dm.AtualizarBanco(m_tdb->db()));
    QCOMPARE(dm.VersaoBanco(), int(dm.ListaAtualizacoes.size()) - 1);

    QSqlQuery q(m_tdb->db());
    // Columns are read once. Every later check of types, nullability and defaults compares against
    // this snapshot.
    QVERIFY(q.exec(QStringLiteral(
        "select table_name, column_name, data_type, coalesce(character_maximum_length, 0), is_nullable,"
        " coalesce(column_default, '') from information_schema.columns where table_schema = 'public'")));
    while (q.next()) {
        Coluna c;
        c.tipo = q.value(2).toString();
        c.tamanho = q.value(3).toInt();
        // is_nullable holds the text "YES" or "NO".
        c.notNull = q.value(4).toString() == QLatin1String("NO");
        c.padrao = semConversoes(q.value(5).toString());
        c.existe = true;
        m_colunas.insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString(), c);
    }
}

void TstEsquema::cleanupTestCase()
{
    m_tdb.reset();
}

// Every mismatch is gathered before the single verify, so one run reports all differences.
void TstEsquema::colunas()
{
    QStringList faltas;
    for (const Inventario::Col &e : std::as_const(m_inv.colunas)) {
        const QString nome = e.tabela + QLatin1Char('.') + e.coluna;
        const Coluna c = m_colunas.value(nome);
        if (!c.existe) {
            faltas << nome + QStringLiteral(": não existe");
            continue;
        }
        const QString tipo = tipoCompativel(e.tipo, c);
        if (!tipo.isEmpty())
            faltas << QStringLiteral("%1: %2 em vez de %3").arg(nome, tipo, e.tipo);
        if (e.notNull && !c.notNull)
            faltas << nome + QStringLiteral(": aceita NULL");
        // Only fixture lines with "=" check the default. Plain text equality is tried first, and
        // only then is the server asked whether the two expressions give the same value.
        if (e.temPadrao && c.padrao != e.padrao && !mesmoValor(c.padrao, e.padrao))
            faltas << QStringLiteral("%1: padrão [%2] em vez de [%3]").arg(nome, c.padrao, e.padrao);
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
}

void TstEsquema::chavesPrimariasESequencias()
{
    // One entry per column of each primary key, so a composite key yields several "tabela.coluna"
    // items.
    const QSet<QString> pks = [&] {
        const QStringList l = consultar(QStringLiteral(
            "select k.table_name || '.' || k.column_name from information_schema.table_constraints c"
            " join information_schema.key_column_usage k on k.constraint_name = c.constraint_name"
            " and k.table_schema = c.table_schema where c.constraint_type = 'PRIMARY KEY' and c.table_schema = 'public'"));
        return QSet<QString>(l.begin(), l.end());
    }();
    QStringList faltas;
    for (const QString &pk : m_inv.itens.values(QStringLiteral("pk")))
        if (!pks.contains(pk))
            faltas << pk + QStringLiteral(": sem chave primária");
    // Keys written "serial" use the default sequence name (the register routines and the
    // entity framework compute it).
    QSqlQuery q(m_tdb->db());
    // pg_get_serial_sequence gives the sequence owned by the column, or NULL, which reads back as
    // an empty string. The query is prepared once and rebound for each serial column.
    q.prepare(QStringLiteral("select pg_get_serial_sequence(:t, :c)"));
    for (const Inventario::Col &e : std::as_const(m_inv.colunas)) {
        if (e.tipo != QLatin1String("serial"))
            continue;
        q.bindValue(QStringLiteral(":t"), e.tabela);
        q.bindValue(QStringLiteral(":c"), e.coluna);
        const QString esperada = QStringLiteral("public.%1_%2_seq").arg(e.tabela, e.coluna);
        const QString obtida = q.exec() && q.next() ? q.value(0).toString() : QString();
        // A name longer than PostgreSQL's 63 characters is shortened by the server itself.
        const bool longo = esperada.size() > int(qstrlen("public.")) + 63;
        if (longo ? obtida.isEmpty() : obtida != esperada)
            faltas << QStringLiteral("%1.%2: sequência [%3] em vez de [%4]").arg(e.tabela, e.coluna, obtida, esperada);
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
}

void TstEsquema::referencias()
{
    // table.column -> "target|delete rule" of every single-column foreign key.
    QHash<QString, QString> fks;
    // Only conkey[1] is joined, so a multi-column key shows up under its first column. confdeltype
    // is the catalog's delete-rule code: 'a' no action, 'c' cascade, 'n' set null. If a column has
    // two foreign keys, the later row overwrites the earlier.
    for (const QString &l : consultar(QStringLiteral(
             "select c.conrelid::regclass::text || '.' || a.attname, c.confrelid::regclass::text, c.confdeltype"
             " from pg_constraint c join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1]"
             " where c.contype = 'f' and c.connamespace = 'public'::regnamespace"))) {
        const QStringList p = l.split(QLatin1Char('|'));
        fks.insert(p[0], p[1] + QLatin1Char('|') + p[2]);
    }
    // A fixture fk line is "origem>destino" with an optional rule word. No word maps through
    // QString() to "a", while an unknown word maps to an empty code and so always fails.
    // "pedido.codcliente>cliente cascade" expects "cliente|c".
    const QHash<QString, QString> regras{{QString(), QStringLiteral("a")},
                                         {QStringLiteral("cascade"), QStringLiteral("c")},
                                         {QStringLiteral("setnull"), QStringLiteral("n")}};
    QStringList faltas;
    for (const QString &item : m_inv.itens.values(QStringLiteral("fk"))) {
        const QStringList partes = item.split(QLatin1Char(' '));
        const QString origem = partes[0].section(QLatin1Char('>'), 0, 0);
        const QString esperado = partes[0].section(QLatin1Char('>'), 1) + QLatin1Char('|')
                                 + regras.value(partes.value(1));
        if (fks.value(origem) != esperado)
            faltas << QStringLiteral("%1: referência [%2] em vez de [%3]").arg(origem, fks.value(origem), esperado);
    }
    // semfk lines name columns that must not be the first column of any foreign key.
    for (const QString &origem : m_inv.itens.values(QStringLiteral("semfk")))
        if (fks.contains(origem))
            faltas << QStringLiteral("%1: tem referência a %2 e não deveria").arg(origem, fks.value(origem));
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
}

void TstEsquema::indicesENomes()
{
    // Only the first key column of each index (indkey[0]) is taken. An "indice" line is therefore
    // satisfied by any index that leads with that column, primary and unique ones included.
    // Expression indexes have no attribute at position 0 and add nothing.
    const QStringList primeiras = consultar(QStringLiteral(
        "select t.relname || '.' || a.attname from pg_index i join pg_class t on t.oid = i.indrelid"
        " join pg_attribute a on a.attrelid = t.oid and a.attnum = i.indkey[0]"
        " where t.relnamespace = 'public'::regnamespace"));
    const QSet<QString> indexadas(primeiras.begin(), primeiras.end());
    // Constraint and index names go into one set, so a "nome" line passes when either kind of
    // object carries the name.
    const QStringList nomes = consultar(QStringLiteral(
        "select conname from pg_constraint where connamespace = 'public'::regnamespace"
        " union select relname from pg_class where relkind = 'i' and relnamespace = 'public'::regnamespace"));
    const QSet<QString> existentes(nomes.begin(), nomes.end());
    QStringList faltas;
    for (const QString &c : m_inv.itens.values(QStringLiteral("indice")))
        if (!indexadas.contains(c))
            faltas << c + QStringLiteral(": sem índice");
    for (const QString &n : m_inv.itens.values(QStringLiteral("nome")))
        if (!existentes.contains(n))
            faltas << n + QStringLiteral(": não existe");
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
}

void TstEsquema::funcoesGatilhosVisoes()
{
    const QStringList f = consultar(QStringLiteral(
        "select proname from pg_proc where pronamespace = 'public'::regnamespace"));
    // Entries take the form "tabela.gatilho>funcao". tgisinternal excludes the triggers the server
    // creates for foreign keys.
    const QStringList g = consultar(QStringLiteral(
        "select tgrelid::regclass::text || '.' || tgname || '>' || tgfoid::regproc::text from pg_trigger where not tgisinternal"));
    const QStringList v = consultar(QStringLiteral("select viewname from pg_views where schemaname = 'public'"));
    QStringList faltas;
    for (const QString &n : m_inv.itens.values(QStringLiteral("funcao")))
        if (!f.contains(n))
            faltas << QStringLiteral("função %1 não existe").arg(n);
    for (const QString &n : m_inv.itens.values(QStringLiteral("gatilho")))
        if (!g.contains(n))
            faltas << QStringLiteral("gatilho %1 não existe").arg(n);
    for (const QString &n : m_inv.itens.values(QStringLiteral("visao")))
        if (!v.contains(n))
            faltas << QStringLiteral("visão %1 não existe").arg(n);
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    // Searches use it inside indexes and filters: it must be immutable.
    QCOMPARE(consultar(QStringLiteral("select provolatile from pg_proc where proname = 'remove_acento'")),
             QStringList{QStringLiteral("i")});
}

// Each row is a query that returns one row of text and the exact text expected. Several values are
// concatenated in SQL, so consultar yields one field.
void TstEsquema::linhasIniciais_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("configuracao") << "select count(*) || '|' || bool_and(not naoexibir_usuario_inativo) from configuracao"
                                  << "1|true";
    QTest::newRow("configuracao2") << "select count(*) || '|' || bool_and(not ativourtautomatico and not ativaregrasreforma)"
                                      " from configuracao2"
                                   << "1|true";
    QTest::newRow("dadospaf") << "select count(*) from dadospaf" << "1";
    QTest::newRow("repconfiguracao") << "select count(*) || '|' || bool_and(naoabonardiatodomarcarcomotrabalhado)"
                                        " || '|' || min(email_smtp_porta) from repconfiguracao"
                                     << "1|true|587";
    QTest::newRow("regime MEI") << "select nomeregime from regimetributario where codregime = 4" << "MEI";
    QTest::newRow("cidade para o emitente") << "select count(*) > 0 from cidade" << "true";
    // The first digit of codigomunicipio selects the region: 1 Norte up to 5 Centro-Oeste, so a
    // code starting with 3 must be Sudeste. A first digit outside 1..5 gives NULL, which is
    // distinct from any region and so is counted. Cities without a code are not checked.
    QTest::newRow("regiao pelo codigo IBGE")
        << "select count(*) from cidade where codigomunicipio is not null and regiao is distinct from"
           " (array['Norte','Nordeste','Sudeste','Sul','Centro-Oeste'])[substr(codigomunicipio::text, 1, 1)::int]"
        << "0";
    // Only the yearly rows with no year (or year ≤ 0) and no full date are listed, ordered by
    // month and then day. Descriptions must match the seed letter for letter, accents included.
    QTest::newRow("feriados")
        << "select string_agg(descricao || ' ' || dia || '/' || mes, ', ' order by mes, dia) from repferiado"
           " where coalesce(ano, 0) <= 0 and data is null"
        << "CONFRATERNIZAÇÃO UNIVERSAL 1/1, PAIXÃO DE CRISTO 25/3, TIRADENTES 21/4, DIA DO TRABALHADOR 1/5, "
           "CORPUS CHRIST 20/6, INDEPENDÊNCIA DA REPÚBLICA 7/9, NOSSA SENHORA AP. 12/10, FINADOS 2/11, "
           "PROCLAMAÇÃO DA REPÚBLICA 15/11, NATAL 25/12";
    // Counts the whole table, so any extra seeded holiday also fails.
    QTest::newRow("so os dez feriados") << "select count(*) from repferiado" << "10";
}

void TstEsquema::linhasIniciais()
{
    QFETCH(QString, sql);
    QFETCH(QString, esperado);
    QCOMPARE(consultar(sql), QStringList{esperado});
}

void TstEsquema::removeAcento()
{
    // Every accented letter must become its bare letter in the same case. The tail " ºª-Ok" checks
    // that ordinal signs, the hyphen and plain letters pass through unchanged.
    const QString de = QStringLiteral("áàãâäÁÀÃÂÄéèêëÉÈÊËíìîïÍÌÎÏóòõôöÓÒÕÔÖúùûüÚÙÛÜñÑçÇÿýÝ");
    QSqlQuery q(m_tdb->db());
    q.prepare(QStringLiteral("select remove_acento(:t)"));
    q.bindValue(QStringLiteral(":t"), de + QStringLiteral(" ºª-Ok"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUnNcCyyY ºª-Ok"));
}

// Expected CRT from the rows: Simples alone gives 1, with excess 2, with MEI 4, with both 3, and
// Regime Normal gives 3 whatever the flags.
void TstEsquema::crtDoEmitente_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<bool>("excesso");
    QTest::addColumn<bool>("mei");
    QTest::addColumn<int>("crt");
    QTest::newRow("simples") << "Simples Nacional" << false << false << 1;
    QTest::newRow("simples com excesso") << "Simples Nacional" << true << false << 2;
    QTest::newRow("simples MEI") << "Simples Nacional" << false << true << 4;
    QTest::newRow("simples com os dois") << "Simples Nacional" << true << true << 3;
    QTest::newRow("regime normal") << "Regime Normal" << false << false << 3;
    QTest::newRow("normal marcado MEI") << "Regime Normal" << false << true << 3;
}

void TstEsquema::crtDoEmitente()
{
    QFETCH(QString, regime);
    QFETCH(bool, excesso);
    QFETCH(bool, mei);
    QSqlQuery q(m_tdb->db());
    // The emitente row lives only inside this transaction. crt is read before the rollback, and
    // the comparison comes after it.
    QVERIFY(q.exec(QStringLiteral("begin")));
    q.prepare(QStringLiteral(
        "insert into emitente (razaosocial, codcidade, codregime, excessofaturamento, mei)"
        " select 'EMPRESA', min(codcidade), (select codregime from regimetributario where nomeregime = :r), :e, :m"
        " from cidade returning codemitente"));
    q.bindValue(QStringLiteral(":r"), regime);
    q.bindValue(QStringLiteral(":e"), excesso);
    q.bindValue(QStringLiteral(":m"), mei);
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    const int cod = q.value(0).toInt();
    QSqlQuery v(m_tdb->db());
    v.prepare(QStringLiteral("select crt from vcrtemitente where codemitente = :c"));
    v.bindValue(QStringLiteral(":c"), cod);
    QVERIFY(v.exec() && v.next());
    const int crt = v.value(0).toInt();
    QVERIFY(q.exec(QStringLiteral("rollback")));
    QTEST(crt, "crt");
}

void TstEsquema::cidadeAtualizadaEm()
{
    QSqlQuery q(m_tdb->db());
    QVERIFY(q.exec(QStringLiteral("begin")));
    // With the trigger off, every row gets a known old stamp. The no-op update after it is turned
    // back on must then fire it on every row.
    QVERIFY(q.exec(QStringLiteral("alter table cidade disable trigger tg_atualizar_timestamp_cidade")));
    QVERIFY(q.exec(QStringLiteral("update cidade set updated_at = '2000-01-01', created_at = '2000-01-01'")));
    QVERIFY(q.exec(QStringLiteral("alter table cidade enable trigger tg_atualizar_timestamp_cidade")));
    QVERIFY(q.exec(QStringLiteral("update cidade set nomecidade = nomecidade")));
    // now() is the start of the transaction: the stamp is it, cut to the second.
    QVERIFY(q.exec(QStringLiteral("select bool_and(updated_at = date_trunc('second', now())::timestamp"
                                  " and created_at = '2000-01-01') from cidade"))
            && q.next());
    const bool atualizado = q.value(0).toBool();
    // The rollback comes before the assertion, so a failed check does not leave the cities
    // changed.
    QVERIFY(q.exec(QStringLiteral("rollback")));
    QVERIFY(atualizado);
}

// The seed put "DIA DO TRABALHADOR" on 5 May. The mending script moves the row only while it is
// exactly as seeded; rows a user changed, in any column, keep their day.
int TstEsquema::indiceScript(const QString &nome)
{
    // Blank and '#' lines are skipped, so the index counts only script names, in list order.
    QFile lista(QStringLiteral(":/schema/lista.txt"));
    if (!lista.open(QIODevice::ReadOnly))
        return -1;
    QStringList nomes;
    for (const QString &l : QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QLatin1Char('#')))
            nomes << l.trimmed();
    return int(nomes.indexOf(nome));
}

void TstEsquema::diaDoTrabalhadorSoSemAlteracao()
{
    // The index must be above zero, or there is no earlier step to stop at.
    const int indice = indiceScript(QStringLiteral("0016_dia_do_trabalhador.sql"));
    QVERIFY(indice > 0);

    // A separate fresh database, so the shared one stays fully upgraded.
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    {
        TDMAtualizacao dm;
        // Upgrading to indice - 1 leaves the named script pending, as the seed stood before it.
        QVERIFY(dm.AtualizarBanco(tdb.db(), indice - 1));
    }
    // linha labels the case. descricao, dia, ano and data are inserted in month 5, and diaDepois
    // is the day expected after the full upgrade. An invalid QVariant is bound as NULL.
    struct Caso
    {
        const char *linha, *descricao;
        int dia;
        QVariant ano, data;
        int diaDepois;
    };
    // Each row differs from the seed in one way (year, year 0, date, description, letter case or
    // day), so none may move. Only the seeded row should go to day 1.
    const QList<Caso> casos{
        {"outro ano", "DIA DO TRABALHADOR", 5, 2025, {}, 5},
        {"ano zero digitado", "DIA DO TRABALHADOR", 5, 0, {}, 5},
        {"com data", "DIA DO TRABALHADOR", 5, {}, QDate(2024, 5, 5), 5},
        {"outra descricao", "DIA DO TRABALHO", 5, {}, {}, 5},
        {"minusculas", "dia do trabalhador", 5, {}, {}, 5},
        {"ja corrigido", "DIA DO TRABALHADOR", 1, {}, {}, 1},
        {"outro dia", "DIA DO TRABALHADOR", 6, {}, {}, 6},
    };
    QSqlQuery q(tdb.db());
    // The seeded row is found before the lookalikes are inserted, so this single match is the seed
    // itself.
    QVERIFY(q.exec(QStringLiteral("select codrepferiado from repferiado where descricao = 'DIA DO TRABALHADOR'")));
    QVERIFY(q.next());
    const int semeado = q.value(0).toInt();
    QHash<int, const Caso *> codigos;
    q.prepare(QStringLiteral("insert into repferiado (descricao, dia, mes, ano, data) values (:d, :dia, 5, :ano, :data)"
                             " returning codrepferiado"));
    for (const Caso &c : casos) {
        q.bindValue(QStringLiteral(":d"), QString::fromUtf8(c.descricao));
        q.bindValue(QStringLiteral(":dia"), c.dia);
        // A typed null QVariant binds SQL NULL of that type.
        q.bindValue(QStringLiteral(":ano"), c.ano.isValid() ? c.ano : QVariant(QMetaType::fromType<int>()));
        q.bindValue(QStringLiteral(":data"), c.data.isValid() ? c.data : QVariant(QMetaType::fromType<QDate>()));
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
        // Pointers into casos stay valid, since the list is const and outlives the loop.
        codigos.insert(q.value(0).toInt(), &c);
    }
    {
        TDMAtualizacao dm;
        QVERIFY(dm.AtualizarBanco(tdb.db()));
    }

    QStringList erradas;
    // Month-5 rows that are neither the seed nor a case are ignored. vistas must reach the seven
    // cases plus the seed, so a deleted row fails the count.
    QVERIFY(q.exec(QStringLiteral("select codrepferiado, dia, mes, ano, data from repferiado where mes = 5")));
    int vistas = 0;
    while (q.next()) {
        const int cod = q.value(0).toInt();
        const int dia = q.value(1).toInt();
        if (cod == semeado) {
            ++vistas;
            // The seed must also keep ano and data NULL.
            if (dia != 1 || !q.value(3).isNull() || !q.value(4).isNull())
                erradas << QStringLiteral("semeado: dia %1").arg(dia);
        } else if (const Caso *c = codigos.value(cod)) {
            ++vistas;
            if (dia != c->diaDepois)
                erradas << QStringLiteral("%1: dia %2 em vez de %3").arg(QString::fromUtf8(c->linha)).arg(dia).arg(c->diaDepois);
        }
    }
    QCOMPARE(vistas, int(casos.size()) + 1);
    QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(QLatin1Char('\n'))));
}

// The PIS texts of punches stored while the database stood just before the named script, as the
// whole upgrade leaves them; empty when a step failed (the reason is warned).
QVariantList TstEsquema::pisAposAtualizacao(const QString &script, const QVariantList &antes)
{
    const int indice = indiceScript(script);
    TestDatabase tdb;
    // Any failure returns an empty list, which callers catch by comparing sizes.
    if (indice <= 0 || !tdb.ok() || !TDMAtualizacao().AtualizarBanco(tdb.db(), indice - 1)) {
        qWarning("%s: banco antes do script não preparado", qPrintable(script));
        return {};
    }
    QSqlQuery q(tdb.db());
    // Only pis varies, with the same date and time for every punch. codigos keeps the order of
    // antes, so depois[i] answers antes[i].
    q.prepare(QStringLiteral("insert into repafdregistro3 (pis, datamarcacao, horamarcacao) values (:p, '2024-03-04', '08:00') "
                             "returning codrepafdregistro3"));
    QList<int> codigos;
    for (const QVariant &p : antes) {
        q.bindValue(QStringLiteral(":p"), p);
        if (!q.exec() || !q.next()) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return {};
        }
        codigos << q.value(0).toInt();
    }
    // The second run applies the remaining scripts, the named one included, to the stored rows.
    if (!TDMAtualizacao().AtualizarBanco(tdb.db()))
        return {};
    QVariantList depois;
    q.prepare(QStringLiteral("select pis from repafdregistro3 where codrepafdregistro3 = :c"));
    for (int c : std::as_const(codigos)) {
        q.bindValue(QStringLiteral(":c"), c);
        if (!q.exec() || !q.next())
            return {};
        depois << q.value(0);
    }
    return depois;
}

// Punches stored before the one PIS form (typed in with the registered 11 digits, a masked or
// blank-padded text) take it from the upgrade; the schema's function gives for any text what the
// program writes.
void TstEsquema::pisDasMarcacoesNumaForma()
{
    // Pairs of stored text and the text expected after the upgrade. Eleven digits gain a leading
    // zero. " 1206789014 " loses its blanks and has ten digits, so it gets two zeros.
    // "1206789014-1" loses the hyphen. "0" becomes twelve zeros. Empty text, a text with a letter
    // and NULL stay as they were.
    const QList<std::pair<QVariant, QVariant>> casos{
        {QStringLiteral("12067890141"), QStringLiteral("012067890141")},
        {QStringLiteral("012067890141"), QStringLiteral("012067890141")},
        {QStringLiteral(" 1206789014 "), QStringLiteral("001206789014")},
        {QStringLiteral("1206789014-1"), QStringLiteral("012067890141")},
        {QStringLiteral("0"), QStringLiteral("000000000000")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("12067A90141"), QStringLiteral("12067A90141")},
        {QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())},
    };
    QVariantList antes;
    for (const auto &c : casos)
        antes << c.first;
    const QVariantList depois = pisAposAtualizacao(QStringLiteral("0023_pis_das_marcacoes.sql"), antes);
    QCOMPARE(depois.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        // Checked separately because a NULL and an empty string both give "" from toString.
        QCOMPARE(depois.at(i).isNull(), casos.at(i).second.isNull());
        QCOMPARE(depois.at(i).toString(), casos.at(i).second.toString());
    }

    // On the shared database, the SQL function must give what the C++ PISArmazenado gives for each
    // non-null case plus a masked, a 13-digit, a punctuation-only and a phone-like text.
    QSqlQuery q(m_tdb->db());
    QStringList textos;
    for (const auto &c : casos)
        if (!c.first.isNull())
            textos << c.first.toString();
    textos << QStringLiteral("\t120.67890.14-1\n") << QStringLiteral("1206789014123") << QStringLiteral(" .-/ ")
           << QStringLiteral("(12) 0678-9014");
    q.prepare(QStringLiteral("select pis_armazenado(:t)"));
    for (const QString &t : std::as_const(textos)) {
        q.bindValue(QStringLiteral(":t"), t);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), PISArmazenado(t));
    }
}

// The schema's pis_armazenado() and the program's PISArmazenado are one rule, over every
// character of the basic plane around a PIS, inside it and alone (the Unicode blanks among them;
// and "v", which the server's E'\v' is), and the texts where they once parted. Compared by the
// server: a text read back loses a leading U+FEFF.
void TstEsquema::pisArmazenadoComoOPrograma()
{
    // Fixed texts first. Then, for each BMP code point except surrogates, three texts: wrapping an
    // 11-digit number, splitting ten digits from the last, and alone. That is 3 × (65535 − 2048) =
    // 190461 generated texts plus 9.
    QStringList textos{QStringLiteral("v12345678901v"), QStringLiteral("\v12345678901\v"),
                       QStringLiteral("12345678902\u00a0"), QStringLiteral("\u3000 120.67890.14-1\u2029"),
                       QStringLiteral("\u00a0\u3000"), QStringLiteral("1206789014\u00a01"), QStringLiteral("\u200b12345678902"),
                       QStringLiteral("\ufeff12345678902\ufeff"), QStringLiteral(" \t\n\r\f\u0085")};
    // A char32_t counter lets c reach 0xffff and still end the loop, where a 16-bit counter would
    // wrap back to 0.
    for (char32_t c = 1; c <= 0xffff; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString x{QChar(char16_t(c))};
        textos << x + QStringLiteral("12345678902") + x << QStringLiteral("1206789014") + x + u'1' << x;
    }
    QStringList programa;
    for (const QString &t : std::as_const(textos))
        programa << PISArmazenado(t);
    QSqlQuery q(m_tdb->db());
    // One statement compares everything. The two arrays are unnested side by side with a 1-based
    // ordinality n, and only rows where the server's result differs from the program's come back.
    q.prepare(QStringLiteral("select n, pis_armazenado(t) from unnest(cast(:t as text[]), cast(:p as text[])) "
                             "with ordinality x(t, p, n) where pis_armazenado(t) is distinct from p order by n"));
    q.bindValue(QStringLiteral(":t"), ArrayTextos(textos));
    q.bindValue(QStringLiteral(":p"), ArrayTextos(programa));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QStringList diferentes;
    while (q.next()) {
        // n is 1-based. The message shows the first code unit in four hex digits, such as U+00a0.
        const int i = q.value(0).toInt() - 1;
        diferentes << QStringLiteral("U+%1...: \"%2\" / \"%3\"")
                          .arg(textos.at(i).front().unicode(), 4, 16, QLatin1Char('0'))
                          .arg(q.value(1).toString(), programa.at(i));
    }
    // Reports the number of differences over the total but lists only the first 20.
    QVERIFY2(diferentes.isEmpty(), qPrintable(QStringLiteral("%1 de %2: ").arg(diferentes.size()).arg(textos.size())
                                              + diferentes.mid(0, 20).join(QStringLiteral("; "))));
}

// Punches stored before the rule took in the Unicode blanks take the one form from the upgrade;
// a text that is no PIS stays as it was, its letters v included.
void TstEsquema::pisComBrancosUnicode()
{
    // A trailing no-break space, a leading ideographic space and a trailing vertical tab are
    // dropped and the digits padded to twelve. Twelve digits stay as they are. A letter v, or a
    // blank between digits, leaves the text untouched.
    const QList<std::pair<QString, QString>> casos{
        {QStringLiteral("12345678902\u00a0"), QStringLiteral("012345678902")},
        {QStringLiteral("\u300012345678903"), QStringLiteral("012345678903")},
        {QStringLiteral("1234567890\v"), QStringLiteral("001234567890")},
        {QStringLiteral("012345678901"), QStringLiteral("012345678901")},
        {QStringLiteral("v1234567890"), QStringLiteral("v1234567890")},
        {QStringLiteral("1234\u00a05678901"), QStringLiteral("1234\u00a05678901")},
    };
    QVariantList antes;
    for (const auto &c : casos)
        antes << c.first;
    const QVariantList depois = pisAposAtualizacao(QStringLiteral("0026_pis_armazenado_brancos.sql"), antes);
    QCOMPARE(depois.size(), casos.size());
    // Compared as text only, since no case here is NULL.
    for (int i = 0; i < casos.size(); ++i)
        QCOMPARE(depois.at(i).toString(), casos.at(i).second);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstEsquema)
#include "tst_esquema.moc"
