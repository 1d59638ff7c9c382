// The paged list on a real table: counters and page buttons, navigation, the choosers, the
// token search by field kind (checked against the same question asked in plain SQL), the
// title sort across pages, and a page clamped after the list shrank.
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/dados/consultapaginada.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/paginacao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

// A list statement with a WHERE, an ORDER BY and a parameter of its own.
const QString kLista = QStringLiteral(
    "select l.cod, l.nome, l.qtd, l.valor, l.dia, l.momento, l.hora, l.ativo, l.foto from lista l "
    "where l.cod <= :limite order by l.nome desc");

// The paged list with every control it drives.
struct ListaTeste {
    // The list's dataset on the test database, with no parent.
    DataSet ds;
    TPaginacao p;
    QLabel registros, pagina;
    QComboBox campo, operador, limite;
    QLineEdit edt;
    // The five page-number buttons, in display order.
    std::array<QPushButton, 5> botoes;
    // Feeds the statement's :limite. Since cod runs from 1 to 200, it caps how many rows exist,
    // and the default lets every row through.
    int limiteLinhas = 1000000;

    explicit ListaTeste(const QSqlDatabase &db) : ds(nullptr, db)
    {
        ds.setObjectName(QStringLiteral("QListaTeste"));
        ds.setSql(kLista);
        // foto is hidden and the calculated marcado is local. The chooser test checks that neither
        // is offered for search.
        ds.setFieldMeta({{"cod", "Código"}, {"nome", "Nome"}, {"qtd", "Quantidade"}, {"valor", "Valor"}, {"dia", "Dia"},
                         {"momento", "Momento"}, {"hora", "Hora"}, {"ativo", "Ativo"},
                         {.name = "foto", .label = "Foto", .visible = false}});
        ds.addCalculatedField(QStringLiteral("marcado"), FieldKind::Boolean, QStringLiteral("Marcado"));
        p.setQuery(&ds);
        p.setLbRegistros(&registros);
        p.setLbPagina(&pagina);
        p.setCbCampoPesquisa(&campo);
        p.setCbOperadorPesquisa(&operador);
        p.setEdtPesquisa(&edt);
        p.setBotoesPagina({&botoes[0], &botoes[1], &botoes[2], &botoes[3], &botoes[4]});
        // Called by the paging each time it runs the page or the count, so both see the same
        // :limite.
        p.PreencherParametros = [this] { ds.setParam(QStringLiteral("limite"), limiteLinhas); };
    }
    QStringList textosBotoes() const
    {
        QStringList t;
        for (const QPushButton &b : botoes)
            t << b.text();
        return t;
    }
    // Reads cod from each loaded row by index, without moving the current record.
    QList<int> codigos()
    {
        QList<int> c;
        for (int r = 0; r < ds.recordCount(); ++r)
            c << ds.valueAt(r, ds.fieldIndex(QStringLiteral("cod"))).toInt();
        return c;
    }
    void escolherCampo(const QString &texto)
    {
        campo.setCurrentIndex(campo.findText(texto));
        // CampoEscolhido is called directly after the index change so the chooser logic runs at
        // once.
        p.CampoEscolhido();
    }
    void escolherOperador(const QString &texto)
    {
        operador.setCurrentIndex(operador.findText(texto));
        p.OperadorEscolhido();
    }
};

} // namespace

class TstPaginacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<PromptRecorder> m_prompts;

    QSqlDatabase db() { return m_db->db(); }
    // Asks the same question in plain SQL, in cod order, for comparison with what the paged search
    // loaded.
    QList<int> codigosOnde(const QString &predicado)
    {
        QList<int> c;
        QSqlQuery q = ExecutarComando(db(), QStringLiteral("select cod from lista where ") + predicado
                                                + QStringLiteral(" order by cod"));
        while (q.next())
            c << q.value(0).toInt();
        return c;
    }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        // One recorder serves the whole suite. It is cleared in init, and cleanup fails any test
        // that raised an alert, printing the recorded texts.
        m_prompts = std::make_unique<PromptRecorder>();
    }

    void init()
    {
        PRX_REQUIRE_DB();
        m_prompts->limpar();
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS lista"));
        m_db->exec(QStringLiteral("CREATE TABLE lista (cod serial primary key, nome varchar(40), qtd integer, "
                            "valor numeric(10,2), dia date, momento timestamp, hora time, ativo boolean, foto bytea)"));
        // There are 200 rows. Every tenth g is named "Ana g" and row 77 is O'Brien, with a quote;
        // the rest are "Nome g". qtd is g % 50, so each value appears four times. valor steps by
        // 0.5 from 0 to 9.5, dia and momento cycle over 60 days, and every third row is ativo.
        m_db->exec(QStringLiteral(
            "INSERT INTO lista (nome, qtd, valor, dia, momento, hora, ativo) "
            "SELECT CASE WHEN g % 10 = 0 THEN 'Ana ' || g WHEN g = 77 THEN 'O''Brien' ELSE 'Nome ' || g END, "
            "g % 50, (g % 20) / 2.0, date '2024-01-01' + (g % 60), "
            "timestamp '2024-01-01 00:00' + (g % 60) * interval '1 day' + (g % 24) * interval '1 hour', "
            "time '06:00' + (g % 12) * interval '1 hour', g % 3 = 0 FROM generate_series(1, 200) g"));
    }

    void cleanup()
    {
        QVERIFY2(m_prompts->alertas.isEmpty(), qPrintable(m_prompts->textos().join(QStringLiteral(" | "))));
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("tokens");
        // Blanks, stars and tabs separate tokens. A pair of bars keeps the text between them
        // whole, and an unclosed bar takes the rest.
        QTest::newRow("blanks") << "  ana   7 " << QStringList{"ana", "7"};
        QTest::newRow("star and tab") << "ana*maria\tsilva" << QStringList{"ana", "maria", "silva"};
        QTest::newRow("bars keep blanks") << "|São Paulo| SP" << QStringList{"São Paulo", "SP"};
        QTest::newRow("bar left open") << "|a b" << QStringList{"a b"};
        QTest::newRow("empty") << "   " << QStringList{};
    }

    void tokens()
    {
        QFETCH(QString, texto);
        QTEST(TokensPesquisa(texto), "tokens");
    }

    // The list statement has a parameter of its own: the count gets it as the page does.
    void countersAndButtons_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("limite"); // CbLimit's text; empty: no CbLimit
        QTest::addColumn<int>("padrao");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("registros");
        QTest::addColumn<QString>("paginaTexto");
        QTest::addColumn<QStringList>("botoes");
        QTest::addColumn<int>("negrito"); // index of the bold button, -1 for none
        QTest::addColumn<int>("linhas");
        const QStringList b1a5{"1", "2", "3", "4", "5"};
        // 53 rows at 25 per page make 3 pages, and page 3 holds rows 51 to 53. Buttons are
        // right-aligned with blanks, and the current page's button (index 4) is bold.
        QTest::newRow("53 rows, last page") << 53 << "" << 25 << 3 << "Mostrando de 51 até 53 de 53 registros"
                                            << "Página 3 de 3" << QStringList{"", "", "1", "2", "3"} << 4 << 3;
        // A window of five numbers centred on the current page: 3 to 7 around 5, with the bold
        // button at index 2.
        QTest::newRow("page 5 of 8") << 200 << "" << 25 << 5 << "Mostrando de 101 até 125 de 200 registros"
                                     << "Página 5 de 8" << QStringList{"3", "4", "5", "6", "7"} << 2 << 25;
        // The window cannot pass the last page, so at 7 of 8 it shows 4 to 8, with 7 at index 3.
        QTest::newRow("page 7 of 8") << 200 << "" << 25 << 7 << "Mostrando de 151 até 175 de 200 registros"
                                     << "Página 7 de 8" << QStringList{"4", "5", "6", "7", "8"} << 3 << 25;
        QTest::newRow("page 1 of 8") << 200 << "" << 25 << 1 << "Mostrando de 1 até 25 de 200 registros"
                                     << "Página 1 de 8" << b1a5 << 0 << 25;
        QTest::newRow("page 4 of 8") << 200 << "" << 25 << 4 << "Mostrando de 76 até 100 de 200 registros"
                                     << "Página 4 de 8" << QStringList{"2", "3", "4", "5", "6"} << 2 << 25;
        // Page 0 is raised to 1, and a page past the end is lowered to the last page.
        QTest::newRow("page 0 becomes 1") << 200 << "" << 25 << 0 << "Mostrando de 1 até 25 de 200 registros"
                                          << "Página 1 de 8" << b1a5 << 0 << 25;
        QTest::newRow("page past the end is clamped") << 53 << "" << 25 << 9 << "Mostrando de 51 até 53 de 53 registros"
                                                      << "Página 3 de 3" << QStringList{"", "", "1", "2", "3"} << 4 << 3;
        QTest::newRow("fewer rows than a page") << 10 << "" << 25 << 1 << "Mostrando de 1 até 10 de 10 registros"
                                                << "Página 1 de 1" << QStringList{"", "", "", "", "1"} << 4 << 10;
        // With no rows, the counters read 0, every button is blank and disabled, and none is bold.
        QTest::newRow("no rows") << 0 << "" << 25 << 1 << "Mostrando de 0 até 0 de 0 registros" << "Página 0 de 0"
                                 << QStringList{"", "", "", "", ""} << -1 << 0;
        // The limit combo's 50 overrides the default of 25: 200 rows make 4 pages, and page 2
        // holds rows 51 to 100.
        QTest::newRow("50 per page") << 200 << "50" << 25 << 2 << "Mostrando de 51 até 100 de 200 registros"
                                     << "Página 2 de 4" << QStringList{"", "1", "2", "3", "4"} << 2 << 50;
        // A non-numeric limit with a default of 0 still pages by 25. A limit of "0" falls back to
        // the default of 40, making 5 pages.
        QTest::newRow("limit not a number") << 200 << "muitos" << 0 << 2 << "Mostrando de 26 até 50 de 200 registros"
                                            << "Página 2 de 8" << b1a5 << 1 << 25;
        QTest::newRow("limit zero") << 200 << "0" << 40 << 1 << "Mostrando de 1 até 40 de 200 registros"
                                    << "Página 1 de 5" << b1a5 << 0 << 40;
    }

    void countersAndButtons()
    {
        QFETCH(int, total);
        QFETCH(QString, limite);
        QFETCH(int, padrao);
        QFETCH(int, pagina);
        QFETCH(QStringList, botoes);
        QFETCH(int, negrito);
        QFETCH(int, linhas);
        ListaTeste l(db());
        l.limiteLinhas = total;
        l.p.ItensPorPaginaDefault = padrao;
        if (!limite.isEmpty()) {
            l.limite.setEditable(true);
            l.limite.setEditText(limite);
            // The limit combo is attached only for rows that give one.
            l.p.setCbLimit(&l.limite);
        }
        // The page is set before opening, and AbrirLista clamps it to the range that exists.
        l.p.setPaginaAtual(pagina);
        l.p.AbrirLista();
        QTEST(l.registros.text(), "registros");
        QTEST(l.pagina.text(), "paginaTexto");
        QCOMPARE(l.textosBotoes(), botoes);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(l.botoes[i].isEnabled(), !botoes.at(i).isEmpty());
            QCOMPARE(l.botoes[i].font().bold(), i == negrito);
        }
        QCOMPARE(l.ds.recordCount(), linhas);
        // In code order, the first visible column: the page's first row is its first number.
        if (linhas > 0)
            QCOMPARE(l.codigos().first(), l.p.RegistroInicial());
    }

    void navigation()
    {
        ListaTeste l(db());
        l.p.AbrirLista();
        // On page 1 the buttons read 1 to 5, so the last one goes to page 5, which starts at cod
        // 101.
        l.botoes[4].click();
        QCOMPARE(l.p.PaginaAtual(), 5);
        QCOMPARE(l.codigos().first(), 101);
        l.p.Ir_Proxima();
        QCOMPARE(l.p.PaginaAtual(), 6);
        l.p.Ir_Ultima();
        QCOMPARE(l.pagina.text(), QStringLiteral("Página 8 de 8"));
        // Next on the last page stays at 8.
        l.p.Ir_Proxima();
        QCOMPARE(l.p.PaginaAtual(), 8);
        l.p.Ir_Anterior();
        QCOMPARE(l.p.PaginaAtual(), 7);
        // On page 7 the buttons read 4 to 8.
        l.botoes[0].click(); // "4"
        QCOMPARE(l.p.PaginaAtual(), 4);
        l.p.Ir_Primeira();
        // Previous on page 1 stays at 1.
        l.p.Ir_Anterior();
        QCOMPARE(l.p.PaginaAtual(), 1);
        QCOMPARE(l.registros.text(), QStringLiteral("Mostrando de 1 até 25 de 200 registros"));

        // Choosing the rows per page goes back to page 1.
        l.limite.addItems({QStringLiteral("25"), QStringLiteral("100")});
        // activated is emitted by hand because setCurrentIndex does not emit it. Picking 100 per
        // page from the last page returns to page 1 of 2.
        l.p.setCbLimit(&l.limite);
        l.p.Ir_Ultima();
        l.limite.setCurrentIndex(1);
        emit l.limite.activated(1);
        QCOMPARE(l.pagina.text(), QStringLiteral("Página 1 de 2"));
        QCOMPARE(l.ds.recordCount(), 100);
    }

    // Rows deleted elsewhere, or a search applied on a later page: the page becomes the last
    // one there is.
    void pageClampedToWhatIsLeft()
    {
        ListaTeste l(db());
        // Opened on page 8 of 200 rows. After the delete, 60 rows remain in 3 pages, so the page
        // drops to 3 and shows rows 51 to 60.
        l.p.setPaginaAtual(8);
        l.p.AbrirLista();
        m_db->exec(QStringLiteral("DELETE FROM lista WHERE cod > 60"));
        l.p.AbrirLista();
        QCOMPARE(l.registros.text(), QStringLiteral("Mostrando de 51 até 60 de 60 registros"));
        QCOMPARE(l.pagina.text(), QStringLiteral("Página 3 de 3"));
        QCOMPARE(l.ds.recordCount(), 10);

        // The names Ana 10 to Ana 60 are the 6 matches left among cods 1 to 60.
        l.p.TextoPesquisar = QStringLiteral("Ana");
        l.p.AbrirLista();
        QCOMPARE(l.registros.text(), QStringLiteral("Mostrando de 1 até 6 de 6 registros"));
        l.edt.setText(QStringLiteral("ninguém"));
        // A search with no match leaves every counter at 0 and every button blank.
        l.p.AdicionaPesquisa();
        QCOMPARE(l.registros.text(), QStringLiteral("Mostrando de 0 até 0 de 0 registros"));
        QCOMPARE(l.textosBotoes(), (QStringList{"", "", "", "", ""}));
        l.edt.clear();
        // An empty search shows all 60 rows again, so the earlier "Ana" text no longer applies
        // either.
        l.p.AdicionaPesquisa();
        QCOMPARE(l.p.TotalRegistros(), 60);
    }

    void choosersOfferOperatorsByKind_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("operadores");
        const QStringList seis{"Igual", "Maior", "Maior ou Igual", "Menor", "Menor ou Igual", "Entre"};
        QTest::newRow("text") << "Nome" << QStringList{"Contém", "Igual"};
        QTest::newRow("integer") << "Quantidade" << seis;
        QTest::newRow("numeric") << "Valor" << seis;
        QTest::newRow("date") << "Dia" << seis;
        QTest::newRow("timestamp") << "Momento" << seis;
        QTest::newRow("time") << "Hora" << seis;
        QTest::newRow("Boolean") << "Ativo" << QStringList{};
        QTest::newRow("all") << "Todos" << QStringList{};
    }

    void choosersOfferOperatorsByKind()
    {
        QFETCH(QString, campo);
        QFETCH(QStringList, operadores);
        ListaTeste l(db());
        l.p.AbrirLista();
        // "Todos" and the visible columns of the statement; no hidden or local column.
        QStringList itens;
        for (int i = 0; i < l.campo.count(); ++i)
            itens << l.campo.itemText(i);
        // The hidden foto and the calculated marcado are not offered.
        QCOMPARE(itens, (QStringList{"Todos", "Código", "Nome", "Quantidade", "Valor", "Dia", "Momento", "Hora", "Ativo"}));
        l.edt.setText(QStringLiteral("x"));
        l.escolherCampo(campo);
        // Choosing a field clears whatever was typed.
        QVERIFY(l.edt.text().isEmpty());
        QStringList ofertas;
        for (int i = 0; i < l.operador.count(); ++i)
            ofertas << l.operador.itemText(i);
        QCOMPARE(ofertas, operadores);
        QCOMPARE(l.operador.isEnabled(), !operadores.isEmpty());
        if (operadores.contains(QStringLiteral("Entre"))) {
            l.escolherOperador(QStringLiteral("Entre"));
            // Entre shows a From/To hint built from the field's label. Any other operator puts
            // back a hint of two blanks.
            QCOMPARE(l.edt.placeholderText(), QStringLiteral("De: %1 Até: %1").arg(campo));
            l.escolherOperador(QStringLiteral("Igual"));
            QCOMPARE(l.edt.placeholderText(), QStringLiteral("  "));
        }
    }

    // Each search against the same question in SQL; every row of the answer, on one page.
    void searchByFieldKind_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("predicado");
        QTest::newRow("a name and a number over all")
            << "Todos" << "" << "ana 7"
            << "nome ilike '%ana%' and (nome ilike '%7%' or cod = 7 or qtd = 7 or valor = 7)";
        // Entre uses the first two tokens as bounds and ignores the rest.
        QTest::newRow("Entre on a number, third token ignored")
            << "Quantidade" << "Entre" << "10 20 30" << "qtd >= 10 and qtd <= 20";
        QTest::newRow("decimal comma") << "Valor" << "Igual" << "2,5" << "valor = 2.5";
        // A token that is not a number on a numeric field adds no condition, so every row matches.
        QTest::newRow("letters on a number") << "Quantidade" << "Igual" << "abc" << "true";
        QTest::newRow("Maior") << "Quantidade" << "Maior" << "45" << "qtd > 45";
        QTest::newRow("Menor ou Igual") << "Valor" << "Menor ou Igual" << "1" << "valor <= 1";
        // Dates are typed day/month/year. The two-digit year in the Entre row below is read as
        // 2024.
        QTest::newRow("date from") << "Dia" << "Maior ou Igual" << "15/02/2024" << "dia >= date '2024-02-15'";
        QTest::newRow("Entre on dates") << "Dia" << "Entre" << "10/01/2024 20/01/24"
                                        << "dia between date '2024-01-10' and date '2024-01-20'";
        // A plain date against a timestamp compares only the date part.
        QTest::newRow("a day against a moment") << "Momento" << "Igual" << "15/01/2024"
                                                << "momento::date = date '2024-01-15'";
        // The bars keep the date and time together as one token.
        QTest::newRow("a moment") << "Momento" << "Menor" << "|02/01/2024 10:00|"
                                  << "momento < timestamp '2024-01-02 10:00'";
        QTest::newRow("time") << "Hora" << "Menor" << "09:00" << "hora < time '09:00'";
        // A time on a date column adds no condition.
        QTest::newRow("a time on a date column") << "Dia" << "Igual" << "09:00" << "true";
        // "nao" and "NÃO" mean false and "Sim" means true. The lower-case accented "não" is not
        // recognised and filters nothing.
        QTest::newRow("no without accent") << "Ativo" << "" << "nao" << "ativo is false";
        QTest::newRow("no in lower case with accent") << "Ativo" << "" << "não" << "true";
        QTest::newRow("NÃO") << "Ativo" << "" << "NÃO" << "ativo is false";
        QTest::newRow("Sim") << "Ativo" << "" << "Sim" << "ativo is true";
        // Contém matches case-insensitively, and only O'Brien contains the text. The quote travels
        // as part of the value.
        QTest::newRow("a quote is a value") << "Nome" << "Contém" << "o'brien" << "nome = 'O''Brien'";
        // The whole barred text is one value, so it matches no row.
        QTest::newRow("an injection is a value") << "Nome" << "Igual" << "|x' or '1'='1|" << "false";
        QTest::newRow("text Igual") << "Nome" << "Igual" << "|Nome 5|" << "nome = 'Nome 5'";
        QTest::newRow("a date over all")
            << "Todos" << "" << "15/01/2024"
            << "nome ilike '%15/01/2024%' or dia = date '2024-01-15' or momento::date = date '2024-01-15'";
        QTest::newRow("a time over all") << "Todos" << "" << "08:00" << "hora = time '08:00'";
        QTest::newRow("Boolean word over all") << "Todos" << "" << "sim" << "ativo or nome ilike '%sim%'";
    }

    void searchByFieldKind()
    {
        QFETCH(QString, campo);
        QFETCH(QString, operador);
        QFETCH(QString, texto);
        QFETCH(QString, predicado);
        ListaTeste l(db());
        // 1000 rows per page puts the whole answer on one page. Sorting by cod matches the order
        // of codigosOnde.
        l.p.ItensPorPaginaDefault = 1000;
        l.p.setCampoOrdenacao(QStringLiteral("cod"));
        l.p.AbrirLista();
        l.escolherCampo(campo);
        if (!operador.isEmpty())
            l.escolherOperador(operador);
        l.edt.setText(texto);
        l.p.AdicionaPesquisa();
        const QList<int> esperado = codigosOnde(predicado);
        QCOMPARE(l.codigos(), esperado);
        QCOMPARE(l.p.TotalRegistros(), esperado.size());
        // An empty expected list is accepted only for the predicate false, so a row cannot pass
        // because both sides found nothing.
        QVERIFY(!esperado.isEmpty() || predicado == QLatin1String("false"));
    }

    void filterIsBoundNotWritten()
    {
        const QList<ColunaPesquisa> colunas{{"nome", "Nome", FieldKind::String}, {"qtd", "Qtd", FieldKind::Integer}};
        // Blanks split the text into six tokens. Each is bound as a contains parameter and "7"
        // also as a number, giving 7 parameters. The checks below show none of the typed text
        // reaches the condition itself.
        const FiltroPaginado f = TConsultaPaginada::MontarFiltro(QStringLiteral("x'; drop table lista; -- 7"),
                                                                 QStringLiteral("Todos"), QString(), colunas, nullptr);
        QVERIFY(!f.condicao.contains(QLatin1Char('\'')));
        QVERIFY(!f.condicao.contains(QStringLiteral("drop")));
        QCOMPARE(f.parametros.size(), 7); // six tokens as texts, 7 as a number too
        // The first token is wrapped in % for a contains match.
        QCOMPARE(f.parametros.first().second, QVariant(QStringLiteral("%x';%")));
    }

    void orderIsValidated_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("sql");
        // The table alias is stripped and the direction kept. The unknown name is dropped, and the
        // key is added last, ascending, to break ties. Names are quoted under q1.
        QTest::newRow("alias, direction, unknown name dropped, key last")
            << "l.valor DESC, nada" << "q1.\"valor\" DESC, q1.\"cod\" ASC";
        // The text TextoOrdenacao produces is accepted as input.
        QTest::newRow("sort order text") << " nome DESC , cod" << "q1.\"nome\" DESC, q1.\"cod\" ASC";
        QTest::newRow("case of the name") << "NOME asc" << "q1.\"nome\" ASC, q1.\"cod\" ASC";
        // Anything that is not a known name with an optional ASC or DESC makes the whole result
        // empty.
        QTest::newRow("anything else is refused") << "nome; drop table lista" << "";
        QTest::newRow("an expression is refused") << "length(nome) desc" << "";
        QTest::newRow("a direction that is none") << "nome sideways" << "";
    }

    void orderIsValidated()
    {
        QFETCH(QString, ordem);
        QTEST(TConsultaPaginada::OrdemValidada(ordem, {"cod", "nome", "valor"}, QStringLiteral("cod"), nullptr), "sql");
    }

    void titleSortOrdersTheWholeList()
    {
        ListaTeste l(db());
        // The grid reads the dataset through a DataSource. _Paginacao routes its title sorts to
        // the paged statement.
        DataSource fonte(nullptr, &l.ds);
        TDBGridC grade;
        grade.setDataSource(&fonte);
        grade._Paginacao = &l.p;
        l.p.setPaginaAtual(3);
        l.p.AbrirLista();
        int coluna = 0;
        // Finds the visible column index of nome.
        while (grade.visibleColumn(coluna)->FieldName != QLatin1String("nome"))
            ++coluna;
        // The first click sorts ascending across the whole list and returns to page 1, whose first
        // name is Ana 10. A second click turns it descending, and O'Brien comes first.
        grade.OrdenarColuna(coluna);
        QCOMPARE(l.p.CampoOrdenacao(), QStringLiteral("nome ASC"));
        QCOMPARE(l.p.PaginaAtual(), 1);
        QCOMPARE(l.ds.value(QStringLiteral("nome")).toString(), QStringLiteral("Ana 10"));
        grade.OrdenarColuna(coluna);
        QCOMPARE(l.p.CampoOrdenacao(), QStringLiteral("nome DESC"));
        QCOMPARE(l.ds.value(QStringLiteral("nome")).toString(), QStringLiteral("O'Brien"));
        QVERIFY(l.p.TextoCampoOrdenado().startsWith(QStringLiteral("Nome")));

        // Equal values keep their rows on their page: the key breaks the tie.
        l.p.setCampoOrdenacao(QStringLiteral("qtd"));
        QList<int> vistos;
        for (int pagina = 1; pagina <= 8; ++pagina) {
            l.p.setPaginaAtual(pagina);
            l.p.AbrirLista();
            vistos << l.codigos();
        }
        std::sort(vistos.begin(), vistos.end());
        QCOMPARE(vistos, codigosOnde(QStringLiteral("true")));

        // A default order with a table alias and a direction; a name the list lacks is dropped.
        l.p.OrdenacaoPadrao = QStringLiteral("l.valor DESC");
        l.p.setPaginaAtual(1);
        l.p.AbrirLista();
        QCOMPARE(l.p.TextoCampoOrdenado(), QStringLiteral("Valor"));
        QCOMPARE(l.ds.value(QStringLiteral("valor")).toDouble(), 9.5);
        QVERIFY(l.p.OrdenacaoPadrao.isEmpty());
    }
};

QTEST_MAIN(TstPaginacao)
#include "tst_paginacao.moc"
