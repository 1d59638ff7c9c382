// The .xlsx reader and the import of worksheet rows into entities: workbooks written by
// libxlsxwriter, one written part by part (inline strings, a custom date format, sheets out
// of file order), and broken or hostile files that must end in a message.
#include "core/base/planilhaxlsx.h"
#include "core/vx/vxdao.h"
#include "core/vx/vxexcelreader.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace vx;

namespace {

// An employee row for the import: plain members of each kind the reader fills, plus two nullables
// so that an empty cell shows up as no value.
class TFuncionarioPlanilha : public TvxEntidade
{
    VX_ENTIDADE(TFuncionarioPlanilha)
public:
    qint32 Codigo = 0;
    QString Nome;
    QDate Admissao;
    double Salario = 0;
    bool Ativo = false;
    QTime Entrada;
    QString Turno;
    Nullable<qint32> Setor;
    Nullable<QString> Observacao;
};

const MapaVx &TFuncionarioPlanilha::Mapeamento()
{
    using T = TFuncionarioPlanilha;
    // Setor's column is codsetor, but AliasCampo names it "setor", which is the key MapaPadrao
    // uses. Every other import key is a column name given here.
    static const MapaVx mapa = ConstrutorMapa<T>(Tabela("repfuncionario", "", "rf"))
                                   .Propriedade("Codigo", &T::Codigo, Campo("codrepfuncionario", "", "rf"), PKPg)
                                   .Propriedade("Nome", &T::Nome, Campo("nome", "", "rf"))
                                   .Propriedade("Admissao", &T::Admissao, Campo("dataadmissao", "", "rf"))
                                   .Propriedade("Salario", &T::Salario, Campo("salario", "", "rf"))
                                   .Propriedade("Ativo", &T::Ativo, Campo("ativo", "", "rf"))
                                   .Propriedade("Entrada", &T::Entrada, Campo("entrada", "", "rf"))
                                   .Propriedade("Turno", &T::Turno, Campo("turno", "", "rf"))
                                   .Propriedade("Setor", &T::Setor, Campo("codsetor", "", "rf"), AliasCampo("setor"))
                                   .Propriedade("Observacao", &T::Observacao, Campo("observacao", "", "rf"));
    return mapa;
}

// Gives "(nenhum erro)" when nothing is thrown, so a case that expects a message fails with a
// readable difference.
QString ErroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroPrx &e) {
        return e.mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

// A zip archive of the parts given, written part by part.
void EscreverZip(const QString &arquivo, const QList<QPair<QString, QByteArray>> &partes)
{
    // Each part becomes its own entry in the order given. A failed open, a short write or a
    // non-zero zip error fails the case.
    QuaZip zip(arquivo);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const auto &[nome, dados] : partes) {
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)));
        QCOMPARE(f.write(dados), dados.size());
        f.close();
    }
    zip.close();
    QCOMPARE(zip.getZipError(), 0);
}

// The parts of the hand-made workbook (a chart sheet, then the sheet "Dados" stored as
// sheet2.xml, then sheet1.xml), with its first worksheet or its shared strings replaced when
// given.
QList<QPair<QString, QByteArray>> Pacote(const QByteArray &planilha = {}, const QByteArray &textos = {})
{
    // Every file under this folder, hidden ones included, becomes a part named by its path
    // relative to raiz.
    const QString raiz = QStringLiteral(PRX_FIXTURES_DIR "/core/planilha_manual/");
    QList<QPair<QString, QByteArray>> p;
    QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString nome = arquivo.mid(raiz.size());
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("fixture %s", qPrintable(arquivo));
        QByteArray dados = f.readAll();
        // isNull rather than isEmpty is checked, so a default-constructed argument keeps the
        // fixture's own part.
        if (nome == QLatin1String("xl/worksheets/sheet2.xml") && !planilha.isNull())
            dados = planilha;
        if (nome == QLatin1String("xl/sharedStrings.xml") && !textos.isNull())
            dados = textos;
        p.append({nome, dados});
    }
    return p;
}

// The SpreadsheetML main namespace, declared on the root of every worksheet and shared-strings
// part built below.
const QByteArray kEspacoPlanilha = "http:" "//schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps row XML in a minimal worksheet with only sheetData.
QByteArray Planilha(const QByteArray &linhas)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kEspacoPlanilha + "\"><sheetData>" + linhas
           + "</sheetData></worksheet>";
}

// Wraps <si> items in a minimal shared-strings table. A t="s" cell holds the item's index counted
// from 0.
QByteArray Textos(const QByteArray &itens)
{
    return "<?xml version=\"1.0\"?><sst xmlns=\"" + kEspacoPlanilha + "\">" + itens + "</sst>";
}

// A workbook written by the program's writer from its cell lines.
void EscreverXlsx(const QString &arquivo, const QStringList &linhas)
{
    // Removed first, so each case writes a new workbook instead of finding one left by an earlier
    // row.
    QFile::remove(arquivo);
    GravarXlsx(arquivo, linhas);
}

// Keys are entity column names or aliases, and values are the headers to read them from. Header
// matching ignores case and outer blanks. "turno" reads the same Entrada column as "entrada".
// "naoexiste" and the absent "Apelido" header are passed over without error, as
// loadsRowsIntoEntities shows.
QMap<QString, QString> MapaPadrao()
{
    return {{"codrepfuncionario", "Código"}, {"NOME", "nome"},          {"dataadmissao", "Admissão"},
            {"salario", "Salário"},          {"ativo", "Ativo"},        {"entrada", "Entrada"},
            {"setor", "Setor"},              {"observacao", "Obs"},     {"turno", "Entrada"},
            {"naoexiste", "Nome"},           {"nome_social", "Apelido"}};
}

std::unique_ptr<TObjectList<TFuncionarioPlanilha>> Carregar(const QString &arquivo, const QMap<QString, QString> &mapa)
{
    // The import needs no database: the DAO only lends its mapping.
    return TvxDAO<TFuncionarioPlanilha>::New(QSqlDatabase(), false)->LoadFromExcel(arquivo, mapa);
}

} // namespace

class TestVxExcel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Caminho(const QString &nome) const { return m_dir.filePath(nome); }

    // Header in row 1 with blanks, mixed case, a duplicate and an empty column; two data rows.
    QString EscreverPadrao()
    {
        const QString arquivo = Caminho(QStringLiteral("funcionarios.xlsx"));
        // Tab-separated commands for GravarXlsx. sheet starts a sheet, and format and formatindex
        // name number formats. s, n, d, b, fn and fs write a text, number, date, Boolean or
        // formula cell at a zero-based row and column, so "s\t0\t0" is A1. Column 8 has data but
        // no header, column 7 repeats Nome, and the second sheet must be ignored.
        EscreverXlsx(arquivo, {
            "sheet\tFuncionários",
            "format\tdata\tdd/mm/yyyy", "format\thora\thh:mm", "formatindex\tinterno\t14",
            "format\tmoeda\t\"R$\" #,##0.00",
            "s\t0\t0\t  código ", "s\t0\t1\tNOME", "s\t0\t2\tAdmissão", "s\t0\t3\tSalário", "s\t0\t4\tAtivo",
            "s\t0\t5\tEntrada", "s\t0\t6\tSetor", "s\t0\t7\tNome", "s\t0\t9\tObs",
            "n\t1\t0\t7", "s\t1\t1\tAna Souza", "d\t1\t2\t2024-01-15\tdata", "n\t1\t3\t2500.5\tmoeda",
            "b\t1\t4\t1", "d\t1\t5\t08:30\thora", "n\t1\t6\t3", "s\t1\t7\tduplicada", "s\t1\t8\tsem cabeçalho",
            "fn\t2\t0\t=A2+1\t8", "fs\t2\t1\t=\"Bruno \"&\"Lima\"\tBruno Lima", "d\t2\t2\t2023-12-01\tinterno",
            "s\t2\t3\t1234,56", "s\t2\t4\tFALSE", "s\t2\t8\tYes", "s\t2\t9\t  com espaços  ",
            "sheet\tOutra", "s\t0\t0\tNão é esta",
        });
        return arquivo;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any case writes a workbook through GravarXlsx.
        DefinirEscritorXlsx(QStringLiteral(PRX_ESCRITOR_XLSX));
    }

    void readsTheFirstSheetWithItsHeaderRules()
    {
        TvxExcelReader r(EscreverPadrao());
        // Only the first sheet is read. RowCount counts the header row, and ColCount reaches
        // column J, the last one written.
        QCOMPARE(r.SheetName(), QStringLiteral("Funcionários"));
        QCOMPARE(r.RowCount(), 3);
        QCOMPARE(r.ColCount(), 10);
        // Headers are trimmed and upper-cased. The column without a header gives "", and the
        // duplicate NOME keeps its place.
        QCOMPARE(r.Header(), (QStringList{"CÓDIGO", "NOME", "ADMISSÃO", "SALÁRIO", "ATIVO", "ENTRADA", "SETOR", "NOME",
                                          "", "OBS"}));
        QVERIFY(r.FieldExists(QStringLiteral(" Código  ")));
        QVERIFY(!r.FieldExists(QStringLiteral("Cargo")));
        QCOMPARE(r.FieldByName(QStringLiteral("cargo")), nullptr);

        // The cursor starts on row 2, the first data row, with rows counted from 1 as in the
        // sheet.
        QCOMPARE(r.CurrentRow(), 2);
        QCOMPARE(r.FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("Ana Souza")); // the first of two
        const TvxExcelField *c = r.FieldByName(QStringLiteral("Código"));
        // Numbers come back as double even when they look integral.
        QCOMPARE(c->Value().typeId(), int(QMetaType::Double));
        QCOMPARE(c->AsInteger(), 7);
        c = r.FieldByName(QStringLiteral("admissão"));
        QCOMPARE(c->AsDateTime(), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
        QCOMPARE(c->AsString(), QStringLiteral("15/01/2024"));
        c = r.FieldByName(QStringLiteral("SALÁRIO")); // a money format is no date
        QCOMPARE(c->Value(), QVariant(2500.5));
        QCOMPARE(c->AsString(), QStringLiteral("2500,5"));
        QVERIFY(!c->AsDateTime().isValid());
        c = r.FieldByName(QStringLiteral("Ativo"));
        QCOMPARE(c->Value(), QVariant(true));
        QVERIFY(c->AsBoolean());
        c = r.FieldByName(QStringLiteral("entrada"));
        QCOMPARE(c->AsDateTime().time(), QTime(8, 30));
        // A time-formatted cell reads as a date-time and prints with seconds.
        QCOMPARE(c->AsString(), QStringLiteral("08:30:00"));
        QVERIFY(r.FieldByName(QStringLiteral("Obs"))->IsNull());
        // An empty name finds the column that has no header.
        QCOMPARE(r.FieldByName(QString())->AsString(), QStringLiteral("sem cabeçalho"));

        r.Next();
        QVERIFY(!r.Eof());
        QCOMPARE(r.FieldByName(QStringLiteral("código"))->AsInteger(), 8);
        QCOMPARE(r.FieldByName(QStringLiteral("nome"))->Value(), QVariant(QStringLiteral("Bruno Lima")));
        QCOMPARE(r.FieldByName(QStringLiteral("admissão"))->AsDateTime().date(), QDate(2023, 12, 1));
        // The text "1234,56" is read as a number with a comma decimal.
        QCOMPARE(r.FieldByName(QStringLiteral("salário"))->AsFloat(), 1234.56);
        QVERIFY(!r.FieldByName(QStringLiteral("ativo"))->AsBoolean());
        QVERIFY(r.FieldByName(QString())->AsBoolean()); // "Yes"
        QVERIFY(r.FieldByName(QStringLiteral("entrada"))->IsNull());
        r.Next();
        // Next past the last data row sets Eof, and First goes back to row 2.
        QVERIFY(r.Eof());
        r.First();
        QCOMPARE(r.CurrentRow(), 2);
    }

    void fieldTexts_data()
    {
        // A number with a fraction gives integer 0, and " 42 " is trimmed for numbers but is no
        // Boolean. Among words only "Yes" and "TRUE" count as true; "sim" does not.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inteiro");
        QTest::addColumn<double>("real");
        QTest::addColumn<bool>("logico");
        QTest::newRow("empty") << QVariant() << "" << 0 << 0.0 << false;
        QTest::newRow("Yes") << QVariant(QStringLiteral("Yes")) << "Yes" << 0 << 0.0 << true;
        QTest::newRow("sim") << QVariant(QStringLiteral("sim")) << "sim" << 0 << 0.0 << false;
        QTest::newRow("TRUE text") << QVariant(QStringLiteral("TRUE")) << "TRUE" << 0 << 0.0 << true;
        QTest::newRow("one") << QVariant(1.0) << "1" << 1 << 1.0 << true;
        QTest::newRow("decimal") << QVariant(12.5) << "12,5" << 0 << 12.5 << false;
        QTest::newRow("padded integer text") << QVariant(QStringLiteral(" 42 ")) << " 42 " << 42 << 42.0 << false;
        QTest::newRow("false") << QVariant(false) << "False" << 0 << 0.0 << false;
    }

    void fieldTexts()
    {
        QFETCH(QVariant, valor);
        const TvxExcelField f(valor, false);
        QTEST(f.AsString(), "texto");
        QTEST(f.AsInteger(), "inteiro");
        QTEST(f.AsFloat(), "real");
        QTEST(f.AsBoolean(), "logico");
    }

    void loadsRowsIntoEntities()
    {
        // Rows become entities in sheet order, and the header row is not one of them.
        const auto lista = Carregar(EscreverPadrao(), MapaPadrao());
        QCOMPARE(lista->Count(), 2);
        const TFuncionarioPlanilha *a = lista->At(0);
        QCOMPARE(a->Codigo, 7);
        QCOMPARE(a->Nome, QStringLiteral("Ana Souza"));
        QCOMPARE(a->Admissao, QDate(2024, 1, 15));
        QCOMPARE(a->Salario, 2500.5);
        QVERIFY(a->Ativo);
        QCOMPARE(a->Entrada, QTime(8, 30));
        QCOMPARE(a->Turno, QStringLiteral("08:30:00")); // a time cell read into a text
        QVERIFY(a->Setor == Nullable<qint32>(3));
        // The empty Obs cell leaves the nullable text without a value.
        QVERIFY(!a->Observacao.HasValue());

        const TFuncionarioPlanilha *b = lista->At(1);
        QCOMPARE(b->Codigo, 8);
        QCOMPARE(b->Nome, QStringLiteral("Bruno Lima"));
        QCOMPARE(b->Admissao, QDate(2023, 12, 1));
        QCOMPARE(b->Salario, 1234.56);
        QVERIFY(!b->Ativo);
        // Empty cells leave the time invalid and Setor without a value, while the Obs text keeps
        // its outer blanks.
        QVERIFY(!b->Entrada.isValid());
        QVERIFY(!b->Setor.HasValue());
        QVERIFY(b->Observacao == Nullable<QString>(QStringLiteral("  com espaços  ")));
    }

    void aHeaderRowAloneGivesAnEmptyList()
    {
        const QString arquivo = Caminho(QStringLiteral("so_cabecalho.xlsx"));
        EscreverXlsx(arquivo, {"s\t0\t0\tNome", "s\t0\t1\tCódigo"});
        // A header with no data rows gives an empty list, not a null one.
        QCOMPARE(Carregar(arquivo, MapaPadrao())->Count(), 0);

        const QString vazia = Caminho(QStringLiteral("vazia.xlsx"));
        EscreverXlsx(vazia, {"sheet\tPlan1"});
        // A sheet with no cells at all has no header and starts at Eof.
        TvxExcelReader r(vazia);
        QCOMPARE(r.RowCount(), 0);
        QVERIFY(r.Header().isEmpty());
        QVERIFY(r.Eof());
    }

    // Inline strings with rich and phonetic runs, cells without addresses, a custom date
    // format with a locale and a literal, a duration format, a formula error, and the first
    // sheet of the workbook stored as sheet2.xml after a chart sheet.
    void handMadeWorkbook()
    {
        const QString arquivo = Caminho(QStringLiteral("manual.xlsx"));
        EscreverZip(arquivo, Pacote());
        TvxExcelReader r(arquivo);
        QCOMPARE(r.SheetName(), QStringLiteral("Dados"));
        QCOMPARE(r.Header(), (QStringList{"NOME", "ADMISSÃO", "SALÁRIO", "OBS", "SETOR"}));
        // Four rows: the header, two data rows and the empty third row.
        QCOMPARE(r.RowCount(), 4);
        QCOMPARE(r.FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("Carla & Cia"));
        QCOMPARE(r.FieldByName(QStringLiteral("admissão"))->AsDateTime(), QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
        QCOMPARE(r.FieldByName(QStringLiteral("salário"))->Value(), QVariant(1.5)); // a duration stays a number
        QCOMPARE(r.FieldByName(QStringLiteral("setor"))->Value(), QVariant(12.0)); // a quoted "d" is no date code
        const TvxExcelField *erro = r.FieldByName(QStringLiteral("obs"));
        QVERIFY(erro->IsError());
        QCOMPARE(erro->AsString(), QStringLiteral("#DIV/0!"));
        r.Next();
        QVERIFY(r.FieldByName(QStringLiteral("nome"))->IsNull()); // row 3 is empty
        r.Next();
        QCOMPARE(r.FieldByName(QStringLiteral("admissão"))->AsDateTime(), QDateTime(QDate(2024, 1, 16), QTime(18, 0)));

        // The formula error ends the import with a message naming the cell.
        const QString msg = ErroDe([&] { Carregar(arquivo, {{"observacao", "Obs"}}); });
        // The message holds the property name, then the error text and the cell address.
        QVERIFY2(msg.startsWith(QStringLiteral("Erro no SetValue() da propriedade [Observacao]\r\n")), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("#DIV/0!")) && msg.contains(QStringLiteral("Célula D2")), qPrintable(msg));
        // With only these two columns the error cell is never read. The empty row 3 still becomes
        // an entity, so three come back, and the last is row 4 with its date part kept.
        const auto lista = Carregar(arquivo, {{"nome", "NOME"}, {"dataadmissao", "admissão"}});
        QCOMPARE(lista->Count(), 3);
        QCOMPARE(lista->At(2)->Admissao, QDate(2024, 1, 16));
    }

    void conversionErrorsNameTheCell_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("propriedade");
        QTest::newRow("letters into an integer") << "codrepfuncionario" << "sete" << "Codigo";
        QTest::newRow("a word into a Boolean") << "ativo" << "talvez" << "Ativo";
        QTest::newRow("letters into a nullable integer") << "setor" << "x1" << "Setor";
        // 99999999999 does not fit in 32 bits.
        QTest::newRow("out of range") << "codrepfuncionario" << "99999999999" << "Codigo";
    }

    void conversionErrorsNameTheCell()
    {
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, propriedade);
        const QString arquivo = Caminho(QStringLiteral("erro.xlsx"));
        // Zero-based, so "s\t2\t2" writes C3. Row 2 holds a valid 1, which puts the failure on the
        // second data row. Column B is left empty.
        EscreverXlsx(arquivo, {"s\t0\t0\tNome", "s\t0\t2\tValor", "s\t1\t0\tAna", "s\t1\t2\t1", "s\t2\t0\tBruno",
                               "s\t2\t2\t" + valor});
        const QString msg = ErroDe([&] { Carregar(arquivo, {{"nome", "Nome"}, {chave, "Valor"}}); });
        QVERIFY2(msg.startsWith(QStringLiteral("Erro no SetValue() da propriedade [%1]\r\n").arg(propriedade)),
                 qPrintable(msg));
        // The message ends by naming the cell and its header in quotes.
        QVERIFY2(msg.endsWith(QStringLiteral("Célula C3 da planilha (coluna \"Valor\").")), qPrintable(msg));
    }

    void unreadableFilesEndInAMessage_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("legacy xls") << "antiga.xls" << "formato antigo do Excel (.xls) ou protegido por senha";
        QTest::newRow("text file") << "texto.xlsx" << "não é uma planilha do Excel (.xlsx)";
        QTest::newRow("missing") << "nada.xlsx" << "Arquivo não encontrado";
        QTest::newRow("zip without workbook") << "zip.xlsx" << "não é uma planilha do Excel (.xlsx)";
        QTest::newRow("truncated sheet") << "truncada.xlsx" << "está danificada (xl/worksheets/sheet2.xml, linha";
        QTest::newRow("bad address") << "endereco.xlsx" << "endereço de célula inválido \"AAAA1\"";
        QTest::newRow("row past the grid") << "linha.xlsx" << "número de linha inválido \"1048577\"";
        QTest::newRow("shared string missing") << "textos.xlsx" << "a célula B1 aponta para um texto que não existe";
        QTest::newRow("entities") << "entidades.xlsx" << "declara entidades";
        QTest::newRow("bad number") << "numero.xlsx" << "a célula A1 tem um número inválido";
        QTest::newRow("corrupt part") << "crc.xlsx" << "está danificada";
        QTest::newRow("zip bomb") << "bomba.xlsx" << "grande demais para ser importada (mais de 100 MB descompactados)";
        QTest::newRow("one big text in many cells") << "texto-repetido.xlsx"
                                                   << "grande demais para ser importada (mais de 100 MB descompactados)";
    }

    void unreadableFilesEndInAMessage()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        const QString arquivo = Caminho(nome);
        // Removed so that the "missing" row has no file and the other rows never build on an old
        // one.
        QFile::remove(arquivo);
        const QByteArray textos = Textos("<si><t>a</t></si>");
        if (nome == QLatin1String("antiga.xls")) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Eight signature bytes and 504 zeros make a 512-byte file that is not a zip and must
            // be reported as the old format.
            f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
        } else if (nome == QLatin1String("texto.xlsx")) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome;Codigo\nAna;1\n");
        } else if (nome == QLatin1String("zip.xlsx")) {
            EscreverZip(arquivo, {{"leiame.txt", "nada"}});
        } else if (nome == QLatin1String("truncada.xlsx")) {
            // The last 30 bytes of the worksheet are cut away, so its XML ends mid-element. The
            // message names the part and the line.
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").chopped(30)));
        } else if (nome == QLatin1String("endereco.xlsx")) {
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1\"><c r=\"AAAA1\"><v>1</v></c></row>")));
        } else if (nome == QLatin1String("linha.xlsx")) {
            // Row 1048577 is one past the sheet's last row. The cell has no address, so its row
            // comes from the row element.
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1048577\"><c><v>1</v></c></row>")));
        } else if (nome == QLatin1String("textos.xlsx")) {
            // A1 points to item 0, which exists, and B1 points to item 1, past the one-item table.
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"),
                                        textos));
        } else if (nome == QLatin1String("entidades.xlsx")) {
            // The "billion laughs": entities that expand to gigabytes.
            QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">";
            // Entity a is 10 characters and each of b to j repeats the one before ten times, so
            // &j; would expand to 10^10 characters. The reader must refuse the DTD instead of
            // expanding it.
            for (char c = 'b'; c <= 'j'; ++c)
                dtd += QByteArray("<!ENTITY ") + c + " \"" + (QByteArray("&") + char(c - 1) + ";").repeated(10) + "\">";
            dtd += "]><sst xmlns=\"" + kEspacoPlanilha + "\"><si><t>&j;</t></si></sst>";
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"), dtd));
        } else if (nome == QLatin1String("numero.xlsx")) {
            // 1e9999 overflows a double.
            EscreverZip(arquivo, Pacote(Planilha("<row r=\"1\"><c r=\"A1\"><v>1e9999</v></c></row>")));
        } else if (nome == QLatin1String("crc.xlsx")) {
            const QString bom = Caminho(QStringLiteral("bom.xlsx"));
            EscreverZip(bom, Pacote(Planilha("<row r=\"1\"><c r=\"A1\"><v>123456789</v></c></row>")));
            QFile f(bom);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray b = f.readAll();
            // A byte inside the first worksheet's compressed data changed (after its local header).
            const int i = b.indexOf("xl/worksheets/sheet2.xml");
            QVERIFY(i >= 30);
            const int extra = uchar(b[i - 2]) | uchar(b[i - 1]) << 8;
            const int dados = i + 24 + extra;
            b[dados + 5] = char(b[dados + 5] ^ 0x5a);
            QFile g(arquivo);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(b);
        } else if (nome == QLatin1String("texto-repetido.xlsx")) {
            // 128 header cells pointing at one 1 MiB text: a few kilobytes on disk
            QByteArray linha = "<row r=\"1\">";
            for (int c = 1; c <= 128; ++c)
                linha += "<c r=\"" + TvxExcelReader::EnderecoCelula(1, c).toLatin1() + "\" t=\"s\"><v>0</v></c>";
            linha += "</row>";
            EscreverZip(arquivo, Pacote(Planilha(linha), Textos("<si><t>" + QByteArray(1 << 20, 'a') + "</t></si>")));
            QVERIFY(QFileInfo(arquivo).size() < 64 * 1024);
        } else if (nome == QLatin1String("bomba.xlsx")) {
            // Over a hundred megabytes of blanks that deflate to a few hundred kilobytes.
            QuaZip zip(arquivo);
            QVERIFY(zip.open(QuaZip::mdCreate));
            for (const auto &[parte, dados] : Pacote()) {
                // Every part except the worksheet goes in as it is, and the worksheet is then
                // written below in pieces.
                if (parte == QLatin1String("xl/worksheets/sheet2.xml"))
                    continue;
                QuaZipFile f(&zip);
                QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(parte)));
                f.write(dados);
                f.close();
            }
            QuaZipFile f(&zip);
            QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet2.xml"))));
            const QByteArray brancos(1 << 20, ' ');
            // 101 MiB of blanks, about 106 MB, ahead of an empty worksheet: past the ceiling while
            // the file stays under 1 MiB.
            for (int i = 0; i < 101; ++i)
                f.write(brancos);
            f.write(Planilha(QByteArray()));
            f.close();
            zip.close();
            QVERIFY(QFileInfo(arquivo).size() < 1 << 20);
        }
        // Opening alone must fail, so the message comes from the reader's constructor.
        const QString msg = ErroDe([&] { TvxExcelReader r(arquivo); });
        QVERIFY2(msg.contains(esperado), qPrintable(msg));
        // The import raises the same and gives no list.
        QCOMPARE(ErroDe([&] { Carregar(arquivo, MapaPadrao()); }), msg);
    }

    // Every cut of a sheet either reads or ends in a message.
    void truncatedSheetsNeverCrash()
    {
        // Two rows using a shared string, an inline rich string, a number and a Boolean, so that
        // cuts fall inside each kind of cell.
        const QByteArray planilha = Planilha(
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>x</t></r></is></c></row>"
            "<row r=\"2\"><c r=\"A2\"><v>1.5</v></c><c r=\"B2\" t=\"b\"><v>1</v></c></row>");
        const QByteArray textos = Textos("<si><t>a</t></si>");
        const QString arquivo = Caminho(QStringLiteral("corte.xlsx"));
        // Cuts the part every 7 bytes, from nothing up to the whole of it. Each cut must either
        // load with at most the two rows or end in a "danificada" message; any other exception
        // ends the case.
        for (int n = 0; n <= planilha.size(); n += 7) {
            QFile::remove(arquivo);
            EscreverZip(arquivo, Pacote(planilha.left(n), textos));
            try {
                TvxExcelReader r(arquivo);
                QVERIFY(r.RowCount() <= 2);
            } catch (const ErroPrx &e) {
                QVERIFY2(e.mensagem().contains(QStringLiteral("danificada")), qPrintable(e.mensagem()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestVxExcel)
#include "tst_vxexcel.moc"
