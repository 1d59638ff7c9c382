// The page model: texts, positions, page breaks and numbers, sums, groups, rules and growth.
#include "core/base/erros.h"
#include "core/relatorio/expressao.h"
#include "core/relatorio/relatorio.h"

#include <QBuffer>
#include <QtTest>

#include <thread>
#include <vector>

using namespace rel;

namespace {

// Builds a Field with only its name and kind set. Every other attribute keeps its default.
Field campo(const char *nome, FieldKind tipo)
{
    Field f;
    f.name = QString::fromLatin1(nome);
    f.kind = tipo;
    return f;
}

// n rows: grupo (A, B, ... in blocks of tamanhoGrupo), nome, valor (1..n).
std::shared_ptr<FonteLinhas> linhas(int n, int tamanhoGrupo = 1000)
{
    QVector<QVariantList> l;
    for (int i = 0; i < n; ++i)
        l.append({QString(QChar(u'A' + i / tamanhoGrupo)), QStringLiteral("Linha %1").arg(i + 1), double(i + 1)});
    // The fields are given here as plain names with no kinds, unlike the typed Field lists built
    // with campo.
    return std::make_shared<FonteLinhas>(QStringList{QStringLiteral("grupo"), QStringLiteral("nome"), QStringLiteral("valor")}, l);
}

// Title 50, page header 30, rows 20, page footer 20 with the page numbers.
Relatorio lista(int n, int tamanhoGrupo = 1000)
{
    Relatorio r;
    r.nome = QStringLiteral("Lista");
    r.DefinirDados(linhas(n, tamanhoGrupo));
    r.bandaTitulo.altura = 50;
    r.bandaTitulo.Texto(0, 0, 300, 20, QStringLiteral("Relatório de Teste")).nome = QStringLiteral("titulo");
    r.cabecalhoPagina.altura = 30;
    r.cabecalhoPagina.Texto(0, 0, 100, 20, QStringLiteral("Nome")).nome = QStringLiteral("cab");
    r.dados.altura = 20;
    r.dados.Texto(0, 0, 200, 20, QStringLiteral("[nome]")).nome = QStringLiteral("nome");
    // [LINE#] prints the running row number, which the page checks use to see where each page
    // starts and ends.
    r.dados.Texto(300, 0, 100, 20, QStringLiteral("[LINE#]")).nome = QStringLiteral("linha");
    r.rodapePagina.altura = 20;
    r.rodapePagina.Texto(0, 0, 200, 20, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]")).nome = QStringLiteral("pagina");
    return r;
}

// Gathers the text of every item with the given name across all pages, page by page, in the order
// itens returns them.
QStringList textosDe(const Documento &d, const QString &nome)
{
    QStringList r;
    for (int p = 0; p < d.paginas(); ++p)
        for (const ItemPagina *i : d.itens(p, nome))
            r.append(i->texto);
    return r;
}

// Prepares a one-row report with a = 6, b = 4, nome, a null vazio and the text "12,5", plus two
// variables. It returns the text printed by box "c" on page 0, or "<sem item>" if that box printed
// nothing. The expected values in expressoes_data are computed from these numbers.
QString resolver(const QString &texto, const QString &formato = QString(), bool ignorarErros = false)
{
    Relatorio r;
    QList<Field> campos = {campo("a", FieldKind::Integer), campo("b", FieldKind::Integer), campo("nome", FieldKind::String),
                           campo("vazio", FieldKind::Float), campo("texto", FieldKind::String)};
    r.DefinirDados(std::make_shared<FonteLinhas>(
        campos, QVector<QVariantList>{{6, 4, QStringLiteral("Ana"), QVariant(), QStringLiteral("12,5")}}));
    r.DefinirVariavel(QStringLiteral("INICIAL"), QStringLiteral("01/03/2024"));
    // The variable is defined in lower case but read as [FINAL] in the "variáveis" row. That row
    // expects "31/03/2024", so names are matched regardless of case, and a QDate prints as
    // dd/MM/yyyy.
    r.DefinirVariavel(QStringLiteral("final"), QDate(2024, 3, 31));
    r.dados.altura = 20;
    Caixa &c = r.dados.Texto(0, 0, 600, 20, texto);
    c.nome = QStringLiteral("c");
    c.formato = formato;
    // With ignorarErros set, an expression that would throw prints an empty text instead.
    // expressoesInvalidas checks both ways.
    c.ignorarErros = ignorarErros;
    const Documento d = r.Preparar();
    const ItemPagina *i = d.item(0, QStringLiteral("c"));
    return i ? i->texto : QStringLiteral("<sem item>");
}

} // namespace

// Each private slot is a QtTest case. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TstModelo : public QObject
{
    Q_OBJECT

private slots:
    void formatos_data();
    void formatos();
    void textoDoCampo();
    void expressoes_data();
    void expressoes();
    void expressoesInvalidas_data();
    void expressoesInvalidas();
    void paginasENumeracao();
    void numeracaoEntrePreparacoes();
    void textoLongo();
    void palavraNaCaixa_data();
    void palavraNaCaixa();
    void somasEGrupos();
    void somaPorPagina();
    void grupoEmNovaPagina();
    void grupoMantidoJunto();
    void cabecalhoDeGrupo();
    void cabecalhoRepetidoComLinha();
    void visibilidade();
    void regrasPorLinha();
    void crescimentoPorQuebraDeLinha();
    void reduzirAntesDeCrescer_data();
    void reduzirAntesDeCrescer();
    void regraAtravesDoTexto();
    void zebraEFundo();
    void tags();
    void figuras();
    void objetoInexistente();
};

void TstModelo::formatos_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    // Fixed-point formats use a comma for decimals. "n" adds dots between thousands, and "m" also
    // adds the "R$ " prefix.
    QTest::newRow("f") << QVariant(1234.5) << "%2.2f" << "1234,50";
    QTest::newRow("f arredonda") << QVariant(2.675) << "%2.1f" << "2,7";
    QTest::newRow("n") << QVariant(1234567.891) << "%2.2n" << "1.234.567,89";
    QTest::newRow("m") << QVariant(1234.56) << "%2.2m" << "R$ 1.234,56";
    QTest::newRow("m 4") << QVariant(1234.5) << "%2.4m" << "R$ 1.234,5000";
    QTest::newRow("m negativo") << QVariant(-12.5) << "%2.2m" << "R$ -12,50";
    // A value that rounds to zero is printed without a minus sign.
    QTest::newRow("zero sem sinal") << QVariant(-0.001) << "%2.2f" << "0,00";
    // Numeric text in the local form "1.234,5" is read as a number before formatting. Text that
    // does not parse, such as "08:30", passes through unchanged.
    QTest::newRow("texto numérico") << QVariant(QStringLiteral("1.234,5")) << "%2.2m" << "R$ 1.234,50";
    QTest::newRow("texto não numérico") << QVariant(QStringLiteral("08:30")) << "%2.2f" << "08:30";
    QTest::newRow("nulo") << QVariant() << "%2.2m" << "";
    QTest::newRow("d") << QVariant(41.6) << "%d" << "42";
    QTest::newRow("d com zeros") << QVariant(7) << "%.3d" << "007";
    // 1e19 exceeds the signed 64-bit maximum of about 9.22e18, yet every digit must be printed,
    // with the sign for negatives. 9.2e18 sits just under that limit.
    QTest::newRow("d além de 64 bits") << QVariant(1e19) << "%d" << "10000000000000000000";
    QTest::newRow("d negativo além de 64 bits") << QVariant(-1e19) << "%d" << "-10000000000000000000";
    QTest::newRow("d no limite") << QVariant(9.2e18) << "%d" << "9200000000000000000";
    // Text after the format specifier is kept. The width in "%6.2f" pads on the left to six
    // characters.
    QTest::newRow("com texto") << QVariant(8.5) << "%2.2f h" << "8,50 h";
    QTest::newRow("largura") << QVariant(1.0) << "%6.2f" << "  1,00";
    // With no format, reals print in shortest form (2.5 gives "2,5", 6.0 gives "6"), and true
    // prints as "Sim".
    QTest::newRow("sem formato real") << QVariant(2.5) << "" << "2,5";
    QTest::newRow("sem formato inteiro") << QVariant(6.0) << "" << "6";
    QTest::newRow("sem formato lógico") << QVariant(true) << "" << "Sim";
    QTest::newRow("data") << QVariant(QDate(2024, 3, 5)) << "" << "05/03/2024";
    // Date formats follow Qt's pattern letters with Portuguese month names. A text that parses as
    // a date is formatted like a date.
    QTest::newRow("data por extenso") << QVariant(QDate(2024, 3, 5)) << "dd 'de' MMMM 'de' yyyy" << "05 de março de 2024";
    QTest::newRow("texto de data") << QVariant(QStringLiteral("05/03/2024")) << "MM/yyyy" << "03/2024";
    QTest::newRow("hora") << QVariant(QTime(7, 5)) << "HH:mm" << "07:05";
}

void TstModelo::formatos()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    // Formatar is called directly, without any report.
    QCOMPARE(Formatar(valor, formato), esperado);
}

void TstModelo::textoDoCampo()
{
    // Without a format a field shows its display text: money, Booleans, dates.
    Field preco = campo("preco", FieldKind::Currency);
    Field ativo = campo("ativo", FieldKind::Boolean);
    // booleanDisplay holds the text for true, then the text for false, separated by ';'. false
    // therefore shows "Demitido".
    ativo.booleanDisplay = QStringLiteral("Ativo;Demitido");
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(
        QList<Field>{preco, ativo, campo("admissao", FieldKind::Date)},
        QVector<QVariantList>{{1234.5, false, QDate(2024, 3, 5)}}));
    r.dados.altura = 20;
    r.dados.Texto(0, 0, 500, 20, QStringLiteral("[preco] | [ativo] | [admissao]")).nome = QStringLiteral("c");
    QCOMPARE(r.Preparar().item(0, QStringLiteral("c"))->texto, QStringLiteral("R$ 1.234,50 | Demitido | 05/03/2024"));
}

void TstModelo::expressoes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("soma") << "[a + b]" << "" << "10";
    // Multiplication binds before subtraction: 6 − 4 × 2 = −2, while (6 − 4) × 2 = 4. 6 / 4 prints
    // as "1,5".
    QTest::newRow("precedência") << "[a - b * 2]" << "" << "-2";
    QTest::newRow("parênteses") << "[(a - b) * 2]" << "" << "4";
    QTest::newRow("divisão") << "[a / b]" << "" << "1,5";
    // The Unicode operators ×, ÷ and − act like *, / and -: 6 × 4 ÷ 3 − 1 = 7.
    QTest::newRow("sinais × ÷ −") << "[a × b ÷ 3 − 1]" << "" << "7";
    // b − 4 is zero, so every row from here to the one in text blanks the whole result. This holds
    // under a format, under multiplication, addition or negation, and when joined to text.
    QTest::newRow("divisão por zero") << "[a / (b - 4)]" << "%2.2m" << "";
    QTest::newRow("divisão por zero vezes") << "[(a / (b - 4)) * 100]" << "%2.2f" << "";
    QTest::newRow("divisão por zero mais") << "[a / (b - 4) + 5]" << "" << "";
    QTest::newRow("divisão por zero negada") << "[-(a / (b - 4)) - 1]" << "" << "";
    QTest::newRow("divisão por zero em texto") << "['x' + a / (b - 4)]" << "" << "";
    QTest::newRow("unário") << "[-a + 1]" << "" << "-5";
    // The format is applied to each bracket on its own: 6 gives "6,00" and 4 / 8 gives "0,50",
    // while the literal " e " is kept.
    QTest::newRow("formato em cada expressão") << "[a] e [b / 8]" << "%2.2f" << "6,00 e 0,50";
    QTest::newRow("texto e campo") << "Nome: [nome]" << "" << "Nome: Ana";
    QTest::newRow("concatenação") << "['Sr(a). ' + nome]" << "" << "Sr(a). Ana";
    // The text "12,5" is read as 12.5, so the result is 25. The null field vazio counts as 0.
    QTest::newRow("texto numérico") << "[texto * 2]" << "" << "25";
    QTest::newRow("nulo conta zero") << "[vazio + 1]" << "" << "1";
    QTest::newRow("variáveis") << "Período: [INICIAL] até [FINAL]" << "" << "Período: 01/03/2024 até 31/03/2024";
    // A doubled bracket prints one literal bracket and opens no expression. Inside quotes, a
    // bracket is plain text and a doubled quote is one quote.
    QTest::newRow("colchete literal") << "[[a]] = [a]" << "" << "[a] = 6";
    // 6 × 1.5 = 9.0, which prints as "9" with no decimals, like any whole real with no format.
    QTest::newRow("número literal") << "[a * 1.5]" << "" << "9";
    QTest::newRow("aspas dobradas") << "['d''água']" << "" << "d'água";
    QTest::newRow("colchete em texto") << "['[x]']" << "" << "[x]";
    QTest::newRow("linha") << "[LINE#]" << "" << "1";
}

void TstModelo::expressoes()
{
    QFETCH(QString, texto);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    QCOMPARE(resolver(texto, formato), esperado);
}

// Each row pairs an invalid text with a fragment the ErroPrx message must contain. An unknown
// dotted source name, an operator with no operand, an unclosed bracket or quote, an unknown
// function, and PAGE# used in arithmetic are all refused.
void TstModelo::expressoesInvalidas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("nome desconhecido") << "[desconhecido]" << "\"desconhecido\" não é campo nem variável";
    QTest::newRow("fonte desconhecida") << "[Emitente.cnpj]" << "\"Emitente.cnpj\" não é campo";
    QTest::newRow("operador sem operando") << "[a +]" << "Expressão inválida";
    QTest::newRow("colchete aberto") << "Total [a" << "Falta \"]\"";
    QTest::newRow("aspas abertas") << "['abc]" << "Falta \"]\"";
    QTest::newRow("função desconhecida") << "[MAX(a)]" << "Função desconhecida";
    QTest::newRow("página em conta") << "[PAGE# + 1]" << "sozinhos entre colchetes";
}

// Each invalid text must throw ErroPrx with the expected fragment. The same text with ignorarErros
// must print an empty string.
void TstModelo::expressoesInvalidas()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    try {
        resolver(texto);
        QFAIL("a expressão deveria ser recusada");
    } catch (const ErroPrx &e) {
        QVERIFY2(e.mensagem().contains(mensagem), qPrintable(e.mensagem()));
    }
    // A formula a user typed prints an empty cell instead.
    QCOMPARE(resolver(texto, QString(), true), QString());
}

// Computes the expected layout from the band heights. The top margin is Mm(10), the title 50 on
// page 1 only, the page header 30 on every page, rows 20 each, and the footer 20 above the bottom
// margin. It then checks the page count, the rows per page, the positions and the page numbers.
void TstModelo::paginasENumeracao()
{
    const int n = 100;
    Relatorio r = lista(n);
    r.sumario.altura = 20;
    r.sumario.Texto(0, 0, 200, 20, QStringLiteral("Fim")).nome = QStringLiteral("fim");
    const Documento d = r.Preparar();

    const double topo = Mm(10);
    // limite is the lowest point a row may reach: the page height minus the bottom margin minus
    // the 20 of the footer.
    const double limite = r.TamanhoPagina().height() - Mm(10) - 20; // above the page footer
    const int naPrimeira = int((limite - (topo + 50 + 30)) / 20);
    const int nasOutras = int((limite - (topo + 30)) / 20);
    // Adding nasOutras − 1 before dividing rounds up. If naPrimeira were 47 and nasOutras 49, n =
    // 100 would give 1 + (53 + 48) / 49 = 3 pages.
    const int paginas = 1 + (n - naPrimeira + nasOutras - 1) / nasOutras;
    QCOMPARE(d.paginas(), paginas);
    QCOMPARE(d.itens(0, QStringLiteral("nome")).size(), naPrimeira);
    QCOMPARE(d.itens(1, QStringLiteral("nome")).size(), nasOutras);

    // The title only on the first page; the page header on every page, then the rows.
    QCOMPARE(textosDe(d, QStringLiteral("titulo")).size(), 1);
    QCOMPARE(textosDe(d, QStringLiteral("cab")).size(), paginas);
    // The first row on page 1 starts below the margin, the title and the page header. On page 2
    // there is no title, so rows start at topo + 30.
    QCOMPARE(d.item(0, QStringLiteral("nome"))->ret.topLeft(), QPointF(Mm(10), topo + 50 + 30));
    QCOMPARE(d.item(1, QStringLiteral("nome"))->ret.topLeft(), QPointF(Mm(10), topo + 30));
    QCOMPARE(d.item(1, QStringLiteral("nome"))->texto, QStringLiteral("Linha %1").arg(naPrimeira + 1));
    // LINE# keeps counting across pages, so the last row on page 2 is number naPrimeira +
    // nasOutras.
    QCOMPARE(d.itens(1, QStringLiteral("linha")).last()->texto, QString::number(naPrimeira + nasOutras));

    // Every page says which of how many it is; the footer sits on the bottom margin.
    QStringList esperado;
    for (int p = 1; p <= paginas; ++p)
        esperado.append(QStringLiteral("Página %1 de %2").arg(p).arg(paginas));
    QCOMPARE(textosDe(d, QStringLiteral("pagina")), esperado);
    // The footer's bottom edge lies exactly on the bottom margin.
    QCOMPARE(d.item(0, QStringLiteral("pagina"))->ret.bottom(), r.TamanhoPagina().height() - Mm(10));
    QCOMPARE(d.pagina(0).numero, 1);
    QCOMPARE(d.pagina(paginas - 1).numero, paginas);

    // The summary follows the last row on the last page.
    const ItemPagina *fim = d.item(paginas - 1, QStringLiteral("fim"));
    QVERIFY(fim);
    // The summary starts exactly where the last row ends, with no gap.
    QCOMPARE(fim->ret.top(), d.itens(paginas - 1, QStringLiteral("nome")).last()->ret.bottom());

    // No rows: one page with title, header and footer.
    const Documento vazio = lista(0).Preparar();
    QCOMPARE(vazio.paginas(), 1);
    QCOMPARE(textosDe(vazio, QStringLiteral("pagina")), QStringList{QStringLiteral("Página 1 de 1")});
    QVERIFY(vazio.itens(0, QStringLiteral("nome")).isEmpty());
}

void TstModelo::numeracaoEntrePreparacoes()
{
    // Two employees one after the other in one preview: numbered on, or each on its own.
    const Relatorio r = lista(60);
    // lista(60) takes 2 pages. Preparing again into the same Documento with Continuar extends the
    // numbering, and the earlier pages change from "de 2" to "de 4".
    Documento continua;
    r.Preparar(continua, Numeracao::Reiniciar);
    QCOMPARE(continua.paginas(), 2);
    r.Preparar(continua, Numeracao::Continuar);
    QCOMPARE(textosDe(continua, QStringLiteral("pagina")),
             QStringList({"Página 1 de 4", "Página 2 de 4", "Página 3 de 4", "Página 4 de 4"}));
    // The title is printed at the start of each preparation.
    QCOMPARE(textosDe(continua, QStringLiteral("titulo")).size(), 2);
    QVERIFY(continua.item(2, QStringLiteral("titulo")));

    Documento separado;
    r.Preparar(separado, Numeracao::Reiniciar);
    r.Preparar(separado, Numeracao::Reiniciar);
    QCOMPARE(textosDe(separado, QStringLiteral("pagina")),
             QStringList({"Página 1 de 2", "Página 2 de 2", "Página 1 de 2", "Página 2 de 2"}));

    // Read between preparations, the numbers follow what was added since.
    Documento lido;
    r.Preparar(lido, Numeracao::Reiniciar);
    QCOMPARE(textosDe(lido, QStringLiteral("pagina")), QStringList({"Página 1 de 2", "Página 2 de 2"}));
    r.Preparar(lido, Numeracao::Continuar);
    r.Preparar(lido, Numeracao::Reiniciar);
    const QStringList tudo = {"Página 1 de 4", "Página 2 de 4", "Página 3 de 4", "Página 4 de 4",
                              "Página 1 de 2", "Página 2 de 2"};
    QCOMPARE(textosDe(lido, QStringLiteral("pagina")), tudo);

    // Handed on page by page: a page goes once its numbers are final, and only then.
    Documento descarregado;
    QStringList saida;
    // The callback receives a page only once its numbers can no longer change. After Reiniciar
    // then Continuar, nothing is handed on, because a further Continuar could still raise the
    // total. The next Reiniciar closes the first four pages, hands them on and keeps only the new
    // 2. Concluir hands on the rest, leaving 0 pages and 6 handed on.
    descarregado.DescarregarEm([&saida](const Pagina &p) {
        for (const ItemPagina &i : p.itens)
            if (i.nome == QLatin1String("pagina"))
                saida << i.texto;
    });
    r.Preparar(descarregado, Numeracao::Reiniciar);
    r.Preparar(descarregado, Numeracao::Continuar);
    QVERIFY(saida.isEmpty());
    QCOMPARE(descarregado.paginas(), 4);
    r.Preparar(descarregado, Numeracao::Reiniciar);
    QCOMPARE(saida, tudo.mid(0, 4));
    QCOMPARE(descarregado.paginas(), 2);
    descarregado.Concluir();
    QCOMPARE(saida, tudo);
    QCOMPARE(descarregado.paginas(), 0);
    QCOMPARE(descarregado.paginasDescarregadas(), 6);

    // Laid out apart (on other threads, each numbered on its own) and gathered in order: the
    // same pages as one document; a preparation that continues goes on with the last numbering.
    std::vector<Documento> apartados(4);
    {
        // Each thread builds its own lista and fills only its own element of apartados, so the
        // threads share no report. The sizes are 20, 50 and 80 rows.
        std::vector<std::thread> threads;
        for (int k = 0; k < 3; ++k)
            threads.emplace_back([&apartados, k] { lista(20 + 30 * k).Preparar(apartados[std::size_t(k)], Numeracao::Reiniciar); });
        for (std::thread &t : threads)
            t.join();
    }
    // apartados[3] gets two separately numbered preparations of lista(10). umSo repeats the same
    // sequence in one document, including the extra lista(10) after its loop.
    lista(10).Preparar(apartados[3], Numeracao::Reiniciar);
    lista(10).Preparar(apartados[3], Numeracao::Reiniciar);
    Documento juntos, umSo;
    for (int k = 0; k < 4; ++k) {
        // Acrescentar appends the pages of each separate document in order. juntos must then match
        // umSo page by page.
        juntos.Acrescentar(apartados[std::size_t(k)]);
        lista(k < 3 ? 20 + 30 * k : 10).Preparar(umSo, Numeracao::Reiniciar);
    }
    lista(10).Preparar(umSo, Numeracao::Reiniciar);
    // Continuar carries on the last preparation's numbering, which is lista(10) with one page,
    // plus r's 2 pages. That is why the last three pages read "de 3".
    r.Preparar(juntos, Numeracao::Continuar);
    r.Preparar(umSo, Numeracao::Continuar);
    QCOMPARE(juntos.paginas(), umSo.paginas());
    for (int p = 0; p < umSo.paginas(); ++p)
        QCOMPARE(juntos.textos(p), umSo.textos(p));
    QCOMPARE(textosDe(juntos, QStringLiteral("pagina")).mid(juntos.paginas() - 3),
             QStringList({"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}));
}

// Checks that a box without wrapping, at height 16, is cut (recortar), and that a wrapping box of
// height 20 loses lines (linhasPerdidas). TextosQueNaoCabem reports both, "linha" first. The
// report name also resolves [NOME] into d.titulo.
void TstModelo::textoLongo()
{
    // A text longer than its box: cut (and reported) unless the box may shrink its font.
    const QString nome = QStringLiteral("MARIA APARECIDA CONCEIÇÃO DOS SANTOS GUIMARÃES WANDERLEY MOREIRA BRAGANÇA");
    Relatorio r;
    r.nome = QStringLiteral("Folha de [NOME]");
    r.DefinirVariavel(QStringLiteral("NOME"), nome);
    r.bandaTitulo.altura = 60;
    Caixa &linha = r.bandaTitulo.Texto(0, 0, 320, 16, QStringLiteral("Nome: [NOME]"));
    linha.nome = QStringLiteral("linha");
    linha.quebraLinha = false;
    Caixa &duas = r.bandaTitulo.Texto(0, 20, 320, 20, QStringLiteral("Nome: [NOME]"));
    duas.nome = QStringLiteral("duas");
    Documento d = r.Preparar();
    QCOMPARE(d.titulo, QStringLiteral("Folha de ") + nome);
    const ItemPagina *cortada = d.item(0, QStringLiteral("linha"));
    const ItemPagina *perdida = d.item(0, QStringLiteral("duas"));
    QVERIFY(cortada->recortar);
    QVERIFY(perdida->linhasPerdidas > 0);
    QCOMPARE(TextosQueNaoCabem(d).size(), 2);
    QVERIFY(TextosQueNaoCabem(d).first().contains(QStringLiteral("linha")));

    // The Caixa references still point at the report's boxes, so setting reduzirAte changes the
    // next Preparar. The font may now shrink down to 4 and 5 points, and nothing is reported.
    linha.reduzirAte = 4;
    duas.reduzirAte = 5;
    d = r.Preparar();
    QCOMPARE(TextosQueNaoCabem(d), QStringList());
    const ItemPagina *umaLinha = d.item(0, QStringLiteral("linha"));
    QCOMPARE(umaLinha->linhas.size(), 1);
    QVERIFY(umaLinha->fonte.tamanho < 9 && umaLinha->fonte.tamanho >= 4);
    const ItemPagina *quebrada = d.item(0, QStringLiteral("duas"));
    // The two-line box breaks at a blank. It keeps a larger font than the one-line box, which must
    // fit everything on a single line.
    QCOMPARE(quebrada->linhas.size(), 2); // wraps at a blank, in a font still larger than one line needs
    QVERIFY(quebrada->fonte.tamanho > umaLinha->fonte.tamanho);
    // A short text keeps its size.
    r.DefinirVariavel(QStringLiteral("NOME"), QStringLiteral("ANA"));
    // A text that fits is not shrunk and keeps the default size of 9.
    QCOMPARE(r.Preparar().item(0, QStringLiteral("linha"))->fonte.tamanho, 9.0);
}

// A box of one word (most cells of a time sheet): on one line when it fits, broken into lines
// or cut at the box when it does not, nothing when empty.
void TstModelo::palavraNaCaixa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("quebra");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("recortar");
    QTest::addColumn<double>("fonte");   // the size printed (the box's is 9)
    QTest::addColumn<bool>("partida");   // a word cut over two lines, and so reported
    const QString longa = QStringLiteral("ANTICONSTITUCIONALISSIMAMENTE");
    QTest::newRow("cabe") << QStringLiteral("08:00") << true << 1 << false << 9.0 << false;
    QTest::newRow("cabe sem quebra") << QStringLiteral("08:00") << false << 1 << false << 9.0 << false;
    QTest::newRow("vazia") << QString() << true << 0 << false << 9.0 << false;
    // Wider than the box even at 7 points: smaller, then cut.
    QTest::newRow("larga, quebrada") << longa << true << 3 << false << 7.0 << true;
    QTest::newRow("larga, cortada") << longa << false << 1 << true << 9.0 << false;
    QTest::newRow("duas que cabem") << QStringLiteral("08:00 12:00") << true << 1 << false << 9.0 << false;
    // Two words that do not fit on one line wrap at the blank between them and keep size 9.
    QTest::newRow("duas, quebradas") << QStringLiteral("Atestado médico") << true << 2 << false << 9.0 << false;
    // A word that fits at 7 points is printed whole, smaller, never "COMPENSATÓR" / "IA".
    QTest::newRow("palavra que cabe menor") << QStringLiteral("COMPENSATÓRIA") << true << 1 << false << 7.0 << false;
    QTest::newRow("entre palavras, menor") << QStringLiteral("FOLGA COMPENSATÓRIA") << true << 2 << false << 7.0 << false;
}

// Places one 90-wide, right-aligned box at x 10 in the title band. It then checks the line count,
// the cut flag, the printed font size and the broken-word flag. TextosQueNaoCabem must report
// exactly one entry when the text was cut or a word broken.
void TstModelo::palavraNaCaixa()
{
    QFETCH(QString, texto);
    QFETCH(bool, quebra);
    QFETCH(int, linhas);
    QFETCH(bool, recortar);
    QFETCH(double, fonte);
    QFETCH(bool, partida);
    Relatorio r;
    r.DefinirVariavel(QStringLiteral("T"), texto);
    r.bandaTitulo.altura = 60;
    Caixa &c = r.bandaTitulo.Texto(10, 0, 90, 60, QStringLiteral("[T]"));
    c.nome = QStringLiteral("c");
    c.quebraLinha = quebra;
    c.alinhamento = Alinhamento::Direita;
    const Documento d = r.Preparar();
    const ItemPagina *it = d.item(0, QStringLiteral("c"));
    QVERIFY(it);
    QCOMPARE(it->linhas.size(), linhas);
    QCOMPARE(it->recortar, recortar);
    QCOMPARE(it->fonte.tamanho, fonte);
    QCOMPARE(it->palavraPartida, partida);
    const QStringList cortados = TextosQueNaoCabem(d);
    QCOMPARE(cortados.size(), recortar || partida ? 1 : 0);
    if (partida)
        QVERIFY2(cortados.first().contains(QStringLiteral("(palavra partida)")), qPrintable(cortados.first()));
    // Unless a word was broken, each line's last piece must be followed by a blank in the text or
    // end it, so no line ends in the middle of a word.
    if (linhas > 0 && !partida)
        for (const LinhaTexto &l : it->linhas) // every line ends at a blank or at the text's end
            QVERIFY(texto.contains(l.trechos.last().texto + u' ') || texto.endsWith(l.trechos.last().texto));
    QString lido;
    double topo = -1;
    for (const LinhaTexto &l : it->linhas) {
        // Lines must go strictly down the box, and their pieces, joined, must give back the text
        // apart from spaces.
        QVERIFY(l.topo > topo);
        topo = l.topo;
        QVERIFY(l.base > 0);
        for (const TrechoPosicionado &t : l.trechos)
            lido += t.texto;
        // Inside the box's margins, unless cut.
        if (!recortar)
            QVERIFY(l.trechos.first().x >= MargemTextoX - 0.01 && l.trechos.first().x + l.largura <= 90 - MargemTextoX + 0.01);
    }
    QCOMPARE(lido.remove(QLatin1Char(' ')), QString(texto).remove(QLatin1Char(' ')));
    // A right-aligned single line must end exactly at the right margin.
    if (linhas == 1 && !recortar)
        QCOMPARE(it->linhas.first().trechos.first().x + it->linhas.first().largura, 90 - MargemTextoX); // right-aligned
}

// With groups of 3, the sums are 2 × (1 + 2 + 3) = 12, 2 × (4 + 5 + 6) = 30 and 2 × 7 = 14. The
// summary gives 28 over 7 rows. The group key is given in brackets here, while other cases give
// the bare field name. A group footer's [nome] shows the group's last row.
void TstModelo::somasEGrupos()
{
    // Groups A (rows 1-3), B (4-6), C (7): sums and counts per group and for the report.
    Relatorio r = lista(7, 3);
    Grupo &g = r.AdicionarGrupo(QStringLiteral("[grupo]"));
    g.cabecalho.altura = 20;
    g.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
    g.rodape.altura = 20;
    g.rodape.Texto(0, 0, 100, 20, QStringLiteral("[COUNT()] linhas")).nome = QStringLiteral("contagem");
    Caixa &s = g.rodape.Texto(100, 0, 200, 20, QStringLiteral("[SUM(valor * 2)]"));
    s.nome = QStringLiteral("somagrupo");
    s.formato = QStringLiteral("%2.2m");
    g.rodape.Texto(300, 0, 200, 20, QStringLiteral("último: [nome]")).nome = QStringLiteral("ultimo");
    r.sumario.altura = 20;
    r.sumario.Texto(0, 0, 300, 20, QStringLiteral("[SUM(valor)] em [COUNT()]")).nome = QStringLiteral("total");
    Caixa &pos = r.dados.Texto(400, 0, 100, 20, QString());
    pos.nome = QStringLiteral("posicao");
    // The aoImprimir callback writes the box text from the Contexto: group number, row within the
    // group, and row in the report. These give "1.1/1" through "3.1/7".
    pos.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        e.texto = QStringLiteral("%1.%2/%3").arg(c.NumeroDoGrupo()).arg(c.LinhaNoGrupo()).arg(c.Linha());
    };
    const Documento d = r.Preparar();
    QCOMPARE(d.paginas(), 1);
    QCOMPARE(textosDe(d, QStringLiteral("cabgrupo")), QStringList({"Grupo A", "Grupo B", "Grupo C"}));
    QCOMPARE(textosDe(d, QStringLiteral("contagem")), QStringList({"3 linhas", "3 linhas", "1 linhas"}));
    QCOMPARE(textosDe(d, QStringLiteral("somagrupo")), QStringList({"R$ 12,00", "R$ 30,00", "R$ 14,00"}));
    QCOMPARE(textosDe(d, QStringLiteral("ultimo")), QStringList({"último: Linha 3", "último: Linha 6", "último: Linha 7"}));
    QCOMPARE(textosDe(d, QStringLiteral("total")), QStringList{QStringLiteral("28 em 7")});
    QCOMPARE(textosDe(d, QStringLiteral("posicao")), QStringList({"1.1/1", "1.2/2", "1.3/3", "2.1/4", "2.2/5", "2.3/6", "3.1/7"}));
    // Group header, its rows, its footer, in that order down the page.
    const QStringList ordem = d.textos(0);
    QVERIFY(ordem.indexOf(QStringLiteral("Grupo B")) > ordem.indexOf(QStringLiteral("último: Linha 3")));
    QVERIFY(ordem.indexOf(QStringLiteral("Linha 4")) > ordem.indexOf(QStringLiteral("Grupo B")));
}

// A COUNT and SUM in the page footer cover only that page's rows. For each page, they are checked
// against the rows the page shows.
void TstModelo::somaPorPagina()
{
    Relatorio r = lista(120);
    Caixa &s = r.rodapePagina.Texto(300, 0, 200, 20, QStringLiteral("[COUNT()]|[SUM(valor)]"));
    s.nome = QStringLiteral("somapagina");
    const Documento d = r.Preparar();
    QVERIFY(d.paginas() >= 3);
    int linhas = 0;
    double total = 0;
    for (int p = 0; p < d.paginas(); ++p) {
        const QStringList partes = d.item(p, QStringLiteral("somapagina"))->texto.split(QLatin1Char('|'));
        const auto nomes = d.itens(p, QStringLiteral("nome"));
        QCOMPARE(partes.at(0).toInt(), nomes.size());
        // The rows of this page are the numbers first..last.
        const int primeira = nomes.first()->texto.mid(6).toInt();
        const int ultima = nomes.last()->texto.mid(6).toInt();
        // The sum of the consecutive values first..last is (first + last) × count / 2. For rows
        // 48..96 that is 144 × 49 / 2 = 3528. The grand total is 120 × 121 / 2 = 7260.
        QCOMPARE(partes.at(1).toDouble(), (primeira + ultima) * (ultima - primeira + 1) / 2.0);
        linhas += nomes.size();
        total += partes.at(1).toDouble();
    }
    QCOMPARE(linhas, 120);
    QCOMPARE(total, 120 * 121 / 2.0);
}

// With novaPagina, each group starts a page, so A (70 rows, 2 pages), B (2 pages) and C (1 page)
// make 5. reiniciarNumeracao numbers pages within each group. Page index 1 continues A without a
// group header, since repetirCabecalho is off.
void TstModelo::grupoEmNovaPagina()
{
    // Group A has 70 rows (two pages), B 70, C 10: one employee per page and numbered per group.
    Relatorio r = lista(150, 70);
    Grupo &g = r.AdicionarGrupo(QStringLiteral("grupo"));
    g.cabecalho.altura = 20;
    g.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
    g.novaPagina = true;
    g.reiniciarNumeracao = true;
    const Documento d = r.Preparar();
    QCOMPARE(d.paginas(), 5);
    QCOMPARE(d.item(2, QStringLiteral("cabgrupo"))->texto, QStringLiteral("Grupo B"));
    QCOMPARE(d.item(4, QStringLiteral("cabgrupo"))->texto, QStringLiteral("Grupo C"));
    QVERIFY(!d.item(1, QStringLiteral("cabgrupo")));
    QCOMPARE(textosDe(d, QStringLiteral("pagina")),
             QStringList({"Página 1 de 2", "Página 2 de 2", "Página 1 de 2", "Página 2 de 2", "Página 1 de 1"}));

    // Without numbering per group the pages count on; the first group stays on the first page.
    g.reiniciarNumeracao = false;
    // Without per-group numbering, pages count 1 to 5. The first group does not push an empty
    // first page.
    const Documento seguido = r.Preparar();
    QCOMPARE(seguido.paginas(), 5);
    QVERIFY(seguido.item(0, QStringLiteral("cabgrupo")));
    QCOMPARE(textosDe(seguido, QStringLiteral("pagina")).last(), QStringLiteral("Página 5 de 5"));
}

// Without manterJunto, group B starts under A and is split, so page 1 has two group headers. With
// it, all of B, its 10 rows and its footer move to page 2.
void TstModelo::grupoMantidoJunto()
{
    // 40 rows of A fill most of the first page; B (10 rows) does not fit below them.
    Relatorio r = lista(50, 40);
    Grupo &g = r.AdicionarGrupo(QStringLiteral("grupo"));
    g.cabecalho.altura = 20;
    g.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
    g.rodape.altura = 20;
    g.rodape.Texto(0, 0, 200, 20, QStringLiteral("fim [grupo]")).nome = QStringLiteral("fimgrupo");

    const Documento solto = r.Preparar();
    QCOMPARE(solto.paginas(), 2);
    QCOMPARE(solto.itens(0, QStringLiteral("cabgrupo")).size(), 2); // B starts below A and is split

    g.manterJunto = true;
    const Documento junto = r.Preparar();
    QCOMPARE(junto.paginas(), 2);
    QCOMPARE(junto.itens(0, QStringLiteral("cabgrupo")).size(), 1);
    QCOMPARE(junto.item(1, QStringLiteral("cabgrupo"))->texto, QStringLiteral("Grupo B"));
    QCOMPARE(junto.itens(1, QStringLiteral("nome")).size(), 10);
    QCOMPARE(junto.item(1, QStringLiteral("fimgrupo"))->texto, QStringLiteral("fim B"));
}

// A group header that fits at the foot of a page when its first row does not is moved. It goes to
// the next page, just under the page header at Mm(10) + 30, since there is no title there.
void TstModelo::cabecalhoDeGrupo()
{
    // 45 rows of A leave room for B's header at the foot of page 1 but not for its first row.
    Relatorio r = lista(50, 45);
    Grupo &g = r.AdicionarGrupo(QStringLiteral("grupo"));
    g.cabecalho.altura = 20;
    g.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
    const Documento d = r.Preparar();
    QCOMPARE(d.itens(0, QStringLiteral("nome")).size(), 45);
    QCOMPARE(d.itens(0, QStringLiteral("cabgrupo")).size(), 1);
    QCOMPARE(d.item(1, QStringLiteral("cabgrupo"))->texto, QStringLiteral("Grupo B"));
    QCOMPARE(d.item(1, QStringLiteral("cabgrupo"))->ret.top(), Mm(10) + 30);

    // A group that goes on over the page can show its header again there.
    Relatorio longo = lista(100, 70);
    Grupo &gl = longo.AdicionarGrupo(QStringLiteral("grupo"));
    gl.cabecalho.altura = 20;
    gl.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
    gl.repetirCabecalho = true;
    const Documento dl = longo.Preparar();
    QCOMPARE(dl.paginas(), 3);
    QCOMPARE(textosDe(dl, QStringLiteral("cabgrupo")), QStringList({"Grupo A", "Grupo A", "Grupo B", "Grupo B"}));
    QCOMPARE(dl.item(1, QStringLiteral("cabgrupo"))->ret.top(), Mm(10) + 30);
    QCOMPARE(dl.item(1, QStringLiteral("nome"))->ret.top(), Mm(10) + 50);
}

void TstModelo::cabecalhoRepetidoComLinha()
{
    // Rows 20, group header and footer 20: a page holds the title, its header and 46 rows.
    const auto montar = [](int n, int tamanhoGrupo) {
        Relatorio r = lista(n, tamanhoGrupo);
        Grupo &g = r.AdicionarGrupo(QStringLiteral("grupo"));
        g.repetirCabecalho = true;
        g.cabecalho.altura = 20;
        g.cabecalho.Texto(0, 0, 200, 20, QStringLiteral("Grupo [grupo]")).nome = QStringLiteral("cabgrupo");
        g.rodape.altura = 20;
        g.rodape.Texto(0, 0, 200, 20, QStringLiteral("Fim de [grupo]")).nome = QStringLiteral("rodgrupo");
        return r.Preparar();
    };
    // The footer does not fit after the 46th row: that row goes over with it, so the header
    // repeated on page 2 has a row under it.
    const Documento d = montar(46, 46);
    QCOMPARE(d.paginas(), 2);
    QCOMPARE(d.itens(0, QStringLiteral("nome")).size(), 45);
    QCOMPARE(d.itens(1, QStringLiteral("nome")).size(), 1);
    QCOMPARE(d.item(1, QStringLiteral("cabgrupo"))->texto, QStringLiteral("Grupo A"));
    QVERIFY(d.item(1, QStringLiteral("nome"))->ret.top() < d.item(1, QStringLiteral("rodgrupo"))->ret.top());
    // A group of one row whose header and row fit at the foot of page 1 but not its footer:
    // header, row and footer all go to page 2.
    const Documento um = montar(44, 43);
    QCOMPARE(um.paginas(), 2);
    QCOMPARE(textosDe(um, QStringLiteral("cabgrupo")), QStringList({"Grupo A", "Grupo B"}));
    QCOMPARE(um.itens(1, QStringLiteral("nome")).size(), 1);
    QCOMPARE(um.item(1, QStringLiteral("rodgrupo"))->texto, QStringLiteral("Fim de B"));
    // Every page with the group's header has a row of the group.
    for (const Documento *doc : {&d, &um})
        for (int p = 0; p < doc->paginas(); ++p)
            QVERIFY(doc->itens(p, QStringLiteral("cabgrupo")).isEmpty() || !doc->itens(p, QStringLiteral("nome")).isEmpty());
}

// Objeto matches names regardless of case, since "FRXDBAPURACAOHT" finds "frxdbApuracaoht". Filha
// adds a named child band of height 30 under the summary, and BandaNomeada finds it by that name.
// Hiding it shifts the signatures up by its 30.
void TstModelo::visibilidade()
{
    // Rules set before preparing, by object name: hidden boxes and bands, a line moved.
    Relatorio r = lista(3);
    r.dados.Texto(400, 0, 100, 20, QStringLiteral("[valor]")).nome = QStringLiteral("frxdbApuracaoht");
    r.dados.Linha(10, 0, 10, 20).nome = QStringLiteral("line39");
    Banda &bh = r.sumario.Filha(30, QStringLiteral("bancohoras"));
    bh.Texto(0, 0, 200, 30, QStringLiteral("Banco de horas")).nome = QStringLiteral("bh");
    Banda &ass = r.sumario.Filha(30, QStringLiteral("assinaturas"));
    ass.Texto(0, 0, 200, 30, QStringLiteral("Assinatura")).nome = QStringLiteral("ass");

    const Documento todos = r.Preparar();
    QCOMPARE(todos.itens(0, QStringLiteral("frxdbApuracaoht")).size(), 3);
    const double semBanco = todos.item(0, QStringLiteral("ass"))->ret.top();
    QCOMPARE(semBanco, todos.item(0, QStringLiteral("bh"))->ret.bottom());

    r.Objeto(QStringLiteral("FRXDBAPURACAOHT")).visivel = false;
    r.Objeto(QStringLiteral("line39")).x = 584;
    r.BandaNomeada(QStringLiteral("bancohoras")).visivel = false;
    const Documento d = r.Preparar();
    QVERIFY(d.itens(0, QStringLiteral("frxdbApuracaoht")).isEmpty());
    // The line's x becomes 584 inside the band, so the printed item's left is the margin Mm(10)
    // plus 584.
    QCOMPARE(d.item(0, QStringLiteral("line39"))->ret.left(), Mm(10) + 584);
    QVERIFY(!d.item(0, QStringLiteral("bh")));
    // A hidden child band leaves no gap: the signatures move up.
    QCOMPARE(d.item(0, QStringLiteral("ass"))->ret.top(), semBanco - 30);

    r.dados.visivel = false;
    const Documento semLinhas = r.Preparar();
    QVERIFY(semLinhas.itens(0, QStringLiteral("nome")).isEmpty());
}

// One row per day. The band rule hides the day whose ch is "00:00", so LINE# numbers only printed
// rows (1, 2, 3). The summary counts only those rows: 8 + 0 + 8.5 = 16.5 hours over 3 days. The
// box rule replaces an empty ponto1 with a red "F A L T A" when the ManterFE variable is true.
void TstModelo::regrasPorLinha()
{
    QList<Field> campos = {campo("data", FieldKind::Date), campo("ch", FieldKind::String), campo("ponto1", FieldKind::String),
                           campo("horas", FieldKind::Float)};
    QVector<QVariantList> dias = {
        {QDate(2024, 3, 1), QStringLiteral("08:00"), QStringLiteral("08:02"), 8.0},
        {QDate(2024, 3, 2), QStringLiteral("00:00"), QString(), 0.0}, // a day off: not printed
        {QDate(2024, 3, 3), QStringLiteral("08:00"), QString(), 0.0}, // an absence
        {QDate(2024, 3, 4), QStringLiteral("08:00"), QStringLiteral("07:58"), 8.5},
    };
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(campos, dias));
    r.DefinirVariavel(QStringLiteral("ManterFE"), true);
    r.dados.altura = 20;
    r.dados.corZebra = QColor(0xD8, 0xD8, 0xD8);
    r.dados.Texto(0, 0, 100, 20, QStringLiteral("[LINE#]")).nome = QStringLiteral("linha");
    Caixa &pontos = r.dados.Texto(100, 0, 200, 20, QStringLiteral("[ponto1]"));
    pontos.nome = QStringLiteral("pontos");
    pontos.aoImprimir = [](const Contexto &c, EstadoCaixa &e) {
        if (c.Texto(QStringLiteral("ponto1")).isEmpty() && c.Variavel(QStringLiteral("ManterFE")).toBool()) {
            e.texto = QStringLiteral("F A L T A");
            e.corTexto = Qt::red;
        }
    };
    r.dados.aoImprimir = [](const Contexto &c, EstadoBanda &e) {
        e.visivel = c.Valor(QStringLiteral("ch")).toString() != QLatin1String("00:00");
    };
    r.sumario.altura = 20;
    r.sumario.Texto(0, 0, 200, 20, QStringLiteral("[SUM(horas)] h em [COUNT()] dias")).nome = QStringLiteral("total");

    const Documento d = r.Preparar();
    QCOMPARE(textosDe(d, QStringLiteral("linha")), QStringList({"1", "2", "3"}));
    QCOMPARE(textosDe(d, QStringLiteral("pontos")), QStringList({"08:02", "F A L T A", "07:58"}));
    QCOMPARE(d.itens(0, QStringLiteral("pontos")).at(1)->fonte.cor, QColor(Qt::red));
    QCOMPARE(d.itens(0, QStringLiteral("pontos")).at(0)->fonte.cor, QColor(Qt::black));
    QCOMPARE(d.item(0, QStringLiteral("total"))->texto, QStringLiteral("16,5 h em 3 dias"));
    // The rows follow each other without the gap of the hidden day.
    const auto l = d.itens(0, QStringLiteral("linha"));
    QCOMPARE(l.at(1)->ret.top(), l.at(0)->ret.bottom());

    // A rule that reads a field the rows do not have stops the preparation with its name.
    r.dados.aoImprimir = [](const Contexto &c, EstadoBanda &) { c.Valor(QStringLiteral("naoexiste")); };
    try {
        r.Preparar();
        QFAIL("deveria recusar o campo");
    } catch (const ErroPrx &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("naoexiste")), qPrintable(e.mensagem()));
    }
}

// Puts three boxes in one band: obs grows to fit wrapped text, moldura stretches to the band's
// base, and fixo keeps its height. The long second row must wrap into at least four lines, each
// within 120 − 2 × MargemTextoX, without being cut.
void TstModelo::crescimentoPorQuebraDeLinha()
{
    QVector<QVariantList> l = {{QStringLiteral("Curto")},
                               {QStringLiteral("Um texto bastante comprido que não cabe em uma linha só desta caixa "
                                               "estreita e precisa quebrar em várias linhas")},
                               {QStringLiteral("Fim")}};
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(QStringList{QStringLiteral("obs")}, l));
    r.dados.altura = 17;
    Caixa &obs = r.dados.Texto(0, 0, 120, 17, QStringLiteral("[obs]"));
    obs.nome = QStringLiteral("obs");
    obs.ajuste = AjusteAltura::Crescer;
    Caixa &moldura = r.dados.Texto(0, 0, 300, 17, QString());
    moldura.nome = QStringLiteral("moldura");
    moldura.bordas = BordaTodas;
    moldura.ajuste = AjusteAltura::AteBaseDaBanda;
    r.dados.Texto(130, 0, 60, 17, QStringLiteral("[obs]")).nome = QStringLiteral("fixo");
    const Documento d = r.Preparar();

    const auto caixas = d.itens(0, QStringLiteral("obs"));
    QCOMPARE(caixas.size(), 3);
    QCOMPARE(caixas.at(0)->linhas.size(), 1);
    const int n = caixas.at(1)->linhas.size();
    QVERIFY2(n >= 4, qPrintable(QString::number(n)));
    // Every line fits the box; the text is all there, only the breaks are new.
    for (const LinhaTexto &linha : caixas.at(1)->linhas)
        QVERIFY(linha.largura <= 120 - 2 * MargemTextoX);
    QVERIFY(!caixas.at(1)->recortar);
    QStringList juntas;
    for (const LinhaTexto &linha : caixas.at(1)->linhas)
        juntas.append(linha.trechos.first().texto);
    QCOMPARE(juntas.join(QLatin1Char(' ')), l.at(1).at(0).toString());

    // The grown height must equal AlturaNecessaria for n lines in the box's font. The frame
    // matches that height, the next row starts that far below, and the first row stays at 17.
    const double altura = AlturaNecessaria(n, obs.fonte);
    QCOMPARE(caixas.at(1)->ret.height(), altura);
    QVERIFY(altura > 17);
    // The band grew: the frame follows, the next row starts below, the fixed box keeps its height.
    QCOMPARE(d.itens(0, QStringLiteral("moldura")).at(1)->ret.height(), altura);
    QCOMPARE(caixas.at(2)->ret.top(), caixas.at(1)->ret.top() + altura);
    QCOMPARE(caixas.at(0)->ret.height(), 17.0);
    const ItemPagina *fixo = d.itens(0, QStringLiteral("fixo")).at(1);
    QCOMPARE(fixo->ret.height(), 17.0);
    QCOMPARE(fixo->linhas.size(), 1); // what does not fit a fixed box is cut
}

// A growing box with reduzirAte: a text a little too long takes a smaller font in the box's
// own height; a longer one wraps at that size and the row grows; a short one is untouched.
void TstModelo::reduzirAntesDeCrescer_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("tamanho");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("cresce");
    QTest::newRow("curto") << "ANA LIMA" << 9.0 << 1 << false;
    QTest::newRow("um pouco longo") << "MARIA APARECIDA CONCEIÇÃO DOS" << 8.0 << 1 << false;
    QTest::newRow("longo") << "MARIA APARECIDA CONCEIÇÃO DOS SANTOS GUIMARÃES WANDERLEY MOREIRA BRAGANÇA" << 7.0 << 3 << true;
}

// The box is 190 wide, 16 high, with reduzirAte 7 and growth allowed. The "um pouco longo" row is
// checked by range, strictly between 7 and 9, instead of by its tabled 8.0. Nothing may be
// reported as not fitting.
void TstModelo::reduzirAntesDeCrescer()
{
    QFETCH(QString, texto);
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(QStringList{QStringLiteral("nome")}, QVector<QVariantList>{{texto}}));
    r.dados.altura = 16;
    Caixa &c = r.dados.Texto(0, 0, 190, 16, QStringLiteral("[nome]"));
    c.nome = QStringLiteral("nome");
    c.reduzirAte = 7;
    c.ajuste = AjusteAltura::Crescer;
    const Documento d = r.Preparar();
    const ItemPagina *i = d.item(0, QStringLiteral("nome"));
    QVERIFY(i);
    QVERIFY2(i->fonte.tamanho <= 9.0, qPrintable(QString::number(i->fonte.tamanho)));
    if (QTest::currentDataTag() == QByteArray("um pouco longo"))
        QVERIFY(i->fonte.tamanho < 9.0 && i->fonte.tamanho > 7.0);
    else
        QTEST(i->fonte.tamanho, "tamanho");
    QTEST(int(i->linhas.size()), "linhas");
    QTEST(i->ret.height() > 16, "cresce");
    QCOMPARE(TextosQueNaoCabem(d), QStringList());
}

// The rule sits at y 15, the band's first height. Once the note wraps and the row grows, the rule
// crosses the second line, and the check reports "obs (riscado)".
void TstModelo::regraAtravesDoTexto()
{
    // A row that grows for a long note, with a rule under the row: fixed at the row's first
    // height it runs through the note's second line, and the check says so; moved with the
    // row's base it stays under the text.
    QVector<QVariantList> l = {{QStringLiteral("Outras marcações: 22:00 23:30 e um texto longo que passa da linha")},
                               {QStringLiteral("Curta")}};
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(QStringList{QStringLiteral("obs")}, l));
    r.dados.altura = 15;
    Caixa &obs = r.dados.Texto(0, 0, 160, 15, QStringLiteral("[obs]"));
    obs.nome = QStringLiteral("obs");
    obs.fonte.tamanho = 7;
    obs.ajuste = AjusteAltura::Crescer;
    Caixa &base = r.dados.Linha(0, 15, 300, 15, 0.3);
    base.nome = QStringLiteral("base");
    Documento d = r.Preparar();
    QVERIFY(d.itens(0, QStringLiteral("obs")).at(0)->linhas.size() >= 2);
    const QStringList riscados = TextosQueNaoCabem(d);
    QCOMPARE(riscados.size(), 1);
    QVERIFY2(riscados.first().contains(QStringLiteral("obs (riscado)")), qPrintable(riscados.first()));

    // With NaBaseDaBanda, the rule moves to each row's actual base. It touches the note's bottom
    // with zero height, and sits at 15 below the top on the row that did not grow.
    base.ajuste = AjusteAltura::NaBaseDaBanda;
    d = r.Preparar();
    QCOMPARE(TextosQueNaoCabem(d), QStringList());
    const auto regras = d.itens(0, QStringLiteral("base"));
    const auto caixas = d.itens(0, QStringLiteral("obs"));
    QCOMPARE(regras.at(0)->ret.top(), caixas.at(0)->ret.bottom());
    QCOMPARE(regras.at(0)->ret.height(), 0.0);
    QCOMPARE(regras.at(1)->ret.top(), caixas.at(1)->ret.top() + 15); // a row that did not grow

    // A frame's edge counts as a rule; under an opaque background drawn over it, it does not show.
    Relatorio q;
    q.bandaTitulo.altura = 60;
    Caixa &quadro = q.bandaTitulo.Texto(0, 0, 300, 20, QString());
    quadro.bordas = BordaBase;
    Caixa &texto = q.bandaTitulo.Texto(0, 12, 300, 16, QStringLiteral("Nome: ANA"));
    texto.nome = QStringLiteral("texto");
    QVERIFY(TextosQueNaoCabem(q.Preparar()).value(0).contains(QStringLiteral("texto (riscado)")));
    texto.fundo = Qt::white;
    QCOMPARE(TextosQueNaoCabem(q.Preparar()), QStringList());
}

// corZebra paints every other row starting with the first, so 4 rows give backgrounds on rows 1
// and 3. Each background is a Fundo item named after the band, as wide as LarguraUtil and as tall
// as the row, starting at the left margin.
void TstModelo::zebraEFundo()
{
    Relatorio r = lista(4);
    r.dados.nome = QStringLiteral("linhas");
    r.dados.corZebra = QColor(0xD8, 0xD8, 0xD8);
    const Documento d = r.Preparar();
    const auto fundos = d.itens(0, QStringLiteral("linhas"));
    QCOMPARE(fundos.size(), 2); // rows 1 and 3
    QCOMPARE(fundos.at(0)->tipo, ItemPagina::Fundo);
    QCOMPARE(fundos.at(0)->fundo, QColor(0xD8, 0xD8, 0xD8));
    const auto nomes = d.itens(0, QStringLiteral("nome"));
    QCOMPARE(fundos.at(0)->ret, QRectF(Mm(10), nomes.at(0)->ret.top(), r.LarguraUtil(), 20));
    QCOMPARE(fundos.at(1)->ret.top(), nomes.at(2)->ret.top());
}

// Tags written in the box text style it, in either case (<b>, <I>). Tags that come from the data
// value stay as literal text. The line is split into three pieces, bold, plain and italic, each
// further right than the one before.
void TstModelo::tags()
{
    // Tags of the text style it; tags inside the data are printed as they are.
    QVector<QVariantList> l = {{QStringLiteral("<i>Ana</i>")}};
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(QStringList{QStringLiteral("nome")}, l));
    r.dados.altura = 20;
    r.dados.Texto(0, 0, 400, 20, QStringLiteral("<b>Funcionário:</b> [nome] <I>fim</I>")).nome = QStringLiteral("c");
    const Documento d = r.Preparar();
    const ItemPagina *i = d.item(0, QStringLiteral("c"));
    QVERIFY(i);
    QCOMPARE(i->texto, QStringLiteral("Funcionário: <i>Ana</i> fim"));
    const auto &t = i->linhas.at(0).trechos;
    QCOMPARE(t.size(), 3);
    QCOMPARE(t.at(0).texto, QStringLiteral("Funcionário:"));
    QCOMPARE(t.at(0).estilo, quint8(EstiloNegrito));
    QCOMPARE(t.at(1).texto, QStringLiteral(" <i>Ana</i> "));
    QCOMPARE(t.at(1).estilo, quint8(0));
    QCOMPARE(t.at(2).estilo, quint8(EstiloItalico));
    QVERIFY(t.at(1).x > t.at(0).x && t.at(2).x > t.at(1).x);
}

// PNG bytes from a Blob field are decoded to a 30×40 image, drawn into a 60×40 box. The box sits
// at margin + 10 and at margin + 20 + 5, below the 20-high title band. Bad bytes and a null value
// still give a Figura item, with a null image. The title band logo is drawn from the QImage passed
// in.
void TstModelo::figuras()
{
    // A picture from a field (the bytes a picture column holds) or given; bad bytes draw nothing.
    QImage foto(30, 40, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "PNG");
    QVector<QVariantList> l = {{png}, {QByteArray("não é figura")}, {QVariant()}};
    Relatorio r;
    r.DefinirDados(std::make_shared<FonteLinhas>(QList<Field>{campo("foto", FieldKind::Blob)}, l));
    r.dados.altura = 50;
    Caixa &f = r.dados.Figura(10, 5, 60, 40);
    f.campoFigura = QStringLiteral("foto");
    f.nome = QStringLiteral("foto");
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    r.bandaTitulo.altura = 20;
    r.bandaTitulo.Figura(0, 0, 20, 20, logo).nome = QStringLiteral("logo");
    const Documento d = r.Preparar();
    const auto fotos = d.itens(0, QStringLiteral("foto"));
    QCOMPARE(fotos.size(), 3);
    QCOMPARE(fotos.at(0)->tipo, ItemPagina::Figura);
    QCOMPARE(fotos.at(0)->figura.size(), QSize(30, 40));
    QCOMPARE(fotos.at(0)->ret, QRectF(Mm(10) + 10, Mm(10) + 20 + 5, 60, 40));
    QVERIFY(fotos.at(1)->figura.isNull());
    QVERIFY(fotos.at(2)->figura.isNull());
    QCOMPARE(d.item(0, QStringLiteral("logo"))->figura.pixelColor(0, 0), QColor(Qt::red));
}

// Looking up an unknown object or band name throws ErroPrx instead of returning something empty.
void TstModelo::objetoInexistente()
{
    Relatorio r = lista(1);
    QVERIFY_THROWS_EXCEPTION(ErroPrx, r.Objeto(QStringLiteral("lbltotal")));
    QVERIFY_THROWS_EXCEPTION(ErroPrx, r.BandaNomeada(QStringLiteral("semnome")));
}

QTEST_MAIN(TstModelo)
#include "tst_modelo.moc"
