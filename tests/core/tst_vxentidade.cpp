/*
 * Checks how TvxEntidade subclasses turn into JSON and back, and how single properties take values
 * from SQL fields and spreadsheet cells. Each entity lists its members once, in a static MapaVx
 * built by ConstrutorMapa. ToJSON, Parse, ParseGzip, SaveToFile, LoadFromFile and
 * CopiarPropriedades all walk that map, so the order of members in the map is the order they have
 * in the JSON. Most cases use TTiposTeste and TFuncionarioTeste, declared in vxentidades.h, plus
 * three small entities declared here. initTestCase points PRONTIVEX_HOME at a temporary folder
 * before any case runs, so saved files land there and a later case can count them.
 */
#include "core/base/datafolder.h"
#include "core/vx/jsonbr.h"
#include "core/vx/rtti.h"
#include "core/vx/zlibframework.h"
#include "vxentidades.h"

#include <QDir>
#include <QSqlField>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

namespace {

// A clock row of the simplest kind: a key and a text.
class TRepTeste : public TvxEntidade
{
    VX_ENTIDADE(TRepTeste)
public:
    qint32 Codrep = 0;
    QString Descricao;
};

// One static map is built on first use and shared by every TRepTeste. Codrep is the key column,
// flagged PKPg. The JSON keys are the column names given to Campo, written in this order, so
// ToJSON gives "codrep" before "descricao" rather than the member names.
const MapaVx &TRepTeste::Mapeamento()
{
    static const MapaVx mapa = ConstrutorMapa<TRepTeste>(Tabela("rep", "", "r"))
                                   .Propriedade("Codrep", &TRepTeste::Codrep, Campo("codrep", "", "r"), PKPg)
                                   .Propriedade("Descricao", &TRepTeste::Descricao, Campo("descricao", "", "r"));
    return mapa;
}

class TVaziaTeste : public TvxEntidade
{
    VX_ENTIDADE(TVaziaTeste)
};

// A map with no properties: ToJSON gives "{}", and only ClassName appears when the class name is
// asked for.
const MapaVx &TVaziaTeste::Mapeamento()
{
    static const MapaVx mapa = ConstrutorMapa<TVaziaTeste>();
    return mapa;
}

// A page of entities: its list travels as an array of objects.
class TPaginaTeste : public TvxEntidade
{
    VX_ENTIDADE(TPaginaTeste)
public:
    TObjectList<TRepTeste> Items;
    qint32 Limit = 0;
    bool HasNextPage = false;
};

// Campo is given no table here, so the page writes "items", "limit" and "has_next_page". The list
// is written as an array of TRepTeste objects, and when read back its rows are appended to the
// list.
const MapaVx &TPaginaTeste::Mapeamento()
{
    using T = TPaginaTeste;
    static const MapaVx mapa = ConstrutorMapa<T>()
                                   .Propriedade("Items", &T::Items, Campo("items"))
                                   .Propriedade("Limit", &T::Limit, Campo("limit"))
                                   .Propriedade("HasNextPage", &T::HasNextPage, Campo("has_next_page"));
    return mapa;
}

// Runs f and returns the message of the ErroPrx it throws, or an empty text when it throws none.
// Other exception types are not caught, so they still end the case.
QString ErroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroPrx &e) {
        return e.mensagem();
    }
    return QString();
}

// Builds a one-column SQL field named "c" of the given meta type, holding valor. An invalid
// QVariant gives a NULL field of that type, which is how the cases below feed NULL columns.
QSqlField CampoSql(QMetaType::Type tipo, const QVariant &valor)
{
    QSqlField f(QStringLiteral("c"), QMetaType(tipo));
    f.setValue(valor);
    return f;
}

// Looks a TTiposTeste property up by name in the shared map. The result is dereferenced at once,
// so the name must be one the map holds.
const PropriedadeVx &Prop(const char *nome)
{
    return *TTiposTeste::Mapeamento().Propriedade(QString::fromLatin1(nome));
}

} // namespace

class TstVxEntidade : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any case saves, so CaminhoDados and SaveToFile resolve into the temporary
        // folder and saveAndLoadInTheDataFolder can count what lands there.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
    }

    void writesMembersWithoutBlanksInDeclarationOrder()
    {
        TRepTeste r;
        r.Codrep = 7;
        // Members come out in map order with no blanks, and the empty Descricao is written as ""
        // rather than left out.
        QCOMPARE(r.ToJSON(), QStringLiteral("{\"codrep\":7,\"descricao\":\"\"}"));
        // The true flag puts ClassName first, ahead of the mapped members.
        QCOMPARE(TJsonBr::ObjectToJsonString(&r, true), QStringLiteral("{\"ClassName\":\"TRepTeste\",\"codrep\":7,\"descricao\":\"\"}"));
        TVaziaTeste v;
        QCOMPARE(v.ToJSON(), QStringLiteral("{}"));
        QCOMPARE(TJsonBr::ObjectToJsonString(&v, true), QStringLiteral("{\"ClassName\":\"TVaziaTeste\"}"));
        // A null object writes as the JSON literal null, not as an empty object.
        QCOMPARE(TJsonBr::ObjectToJsonString(nullptr), QStringLiteral("null"));
    }

    void everyKindWritten()
    {
        TTiposTeste t;
        // Defaults: invalid dates and times write null, an empty Foto writes "", nullables without
        // a value write null, lists write [] and the Item sub-entity writes its full object.
        QCOMPARE(t.ToJSON(),
                 QStringLiteral("{\"Inteiro\":0,\"Inteiro64\":0,\"Texto\":\"\",\"Booleano\":false,\"Real\":0,\"Valor\":0,"
                                "\"Data\":null,\"Hora\":null,\"DataHora\":null,\"Cor\":0,\"Variante\":null,\"Foto\":\"\","
                                "\"NInteiro\":null,\"NInteiro64\":null,\"NTexto\":null,\"NBooleano\":null,\"NReal\":null,"
                                "\"NValor\":null,\"NData\":null,\"NHora\":null,\"NDataHora\":null,\"Textos\":[],"
                                "\"Inteiros\":[],\"Reais\":[],\"Item\":{\"codrep\":0,\"descricao\":\"\"},\"Itens\":[]}"));
        t.Inteiro = -5;
        // This is 2^53 + 1, which a double cannot hold, so the expected "9007199254740993" shows
        // that 64-bit integers are written as integers.
        t.Inteiro64 = 9007199254740993LL;
        t.Texto = QStringLiteral("linha\r\n\"x\"");
        t.Booleano = true;
        t.Real = 2.5;
        t.Valor = Currency::FromDouble(1234.5678);
        t.Data = QDate(2024, 3, 5);
        t.Hora = QTime(14, 7);
        t.DataHora = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        t.Cor = TCorTeste::Azul;
        t.Variante = QStringLiteral("v");
        t.Foto.SetBytes(QByteArray(60, 'a'));
        t.NInteiro = 0;
        t.NTexto = QString();
        t.NBooleano = false;
        t.NData = QDate();      // holds the empty date: NULL like no value
        // Midnight on a nullable date-time: the expected text below has the date alone,
        // "2024-03-05".
        t.NDataHora = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        t.Textos = {QStringLiteral("a"), QStringLiteral("b")};
        t.Inteiros = {1, 2};
        t.Reais = {0.5};
        t.Item.Codrep = 3;
        t.Itens.NovoItem()->Codrep = 1;
        t.Itens.NovoItem()->Codrep = 2;
        // Hora is written with the fixed date 1899-12-30 in front and Valor keeps four decimals.
        // Cor writes its number, so Azul is 2. List elements are separated by ", ", while object
        // members have no blank between them.
        QCOMPARE(t.ToJSON(),
                 QStringLiteral("{\"Inteiro\":-5,\"Inteiro64\":9007199254740993,\"Texto\":\"linha\\r\\n\\\"x\\\"\","
                                "\"Booleano\":true,\"Real\":2.5,\"Valor\":1234.5678,\"Data\":\"2024-03-05\","
                                "\"Hora\":\"1899-12-30 14:07:00\",\"DataHora\":\"2024-03-05 14:07:00\",\"Cor\":2,"
                                "\"Variante\":\"v\",\"Foto\":\"")
                     + t.Foto.ToBytesString().replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"))
                     + QStringLiteral("\",\"NInteiro\":0,\"NInteiro64\":null,\"NTexto\":\"\",\"NBooleano\":false,"
                                      "\"NReal\":null,\"NValor\":null,\"NData\":null,\"NHora\":null,"
                                      "\"NDataHora\":\"2024-03-05\",\"Textos\":[\"a\", \"b\"],\"Inteiros\":[1, 2],"
                                      "\"Reais\":[0.5],\"Item\":{\"codrep\":3,\"descricao\":\"\"},"
                                      "\"Itens\":[{\"codrep\":1,\"descricao\":\"\"}, {\"codrep\":2,\"descricao\":\"\"}]}"));
    }

    void everyKindComesBack()
    {
        TTiposTeste t;
        t.Inteiro = -5;
        t.Inteiro64 = 9007199254740993LL;
        t.Texto = QStringLiteral("ação \"x\"\t");
        t.Booleano = true;
        t.Real = 1.0 / 3;
        t.Valor = Currency::FromDouble(-12.3456);
        t.Data = QDate(2024, 3, 5);
        t.Hora = QTime(0, 0);
        t.DataHora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        t.Cor = TCorTeste::Verde;
        t.Foto.SetBytes(QByteArray(100, '\x7F'));
        t.NInteiro = 0;
        t.NInteiro64 = -1;
        t.NTexto = QString();
        t.NBooleano = false;
        t.NReal = 0.25;
        t.NValor = Currency::FromDouble(3);
        t.NData = QDate(2024, 12, 31);
        t.NHora = QTime(23, 59, 59);
        t.Textos = {QStringLiteral("a,b"), QStringLiteral("c")};
        t.Inteiros = {1, -2};
        t.Reais = {0.5, 2};
        t.Item.Descricao = QStringLiteral("sub");
        t.Itens.NovoItem()->Codrep = 11;

        TTiposTeste u;
        // u is filled only from the compressed text of t, so every check below is a full
        // ToGzip/ParseGzip round trip.
        u.ParseGzip(t.ToGzip());
        QCOMPARE(u.Inteiro, -5);
        QCOMPARE(u.Inteiro64, 9007199254740993LL);
        QCOMPARE(u.Texto, t.Texto);
        QCOMPARE(u.Booleano, true);
        QCOMPARE(u.Real, 0.333333333333333); // fifteen significant digits
        QCOMPARE(u.Valor, t.Valor);
        QCOMPARE(u.Data, t.Data);
        // Midnight must come back as a valid time of 00:00, not as the empty time.
        QCOMPARE(u.Hora, QTime(0, 0));
        QCOMPARE(u.DataHora, t.DataHora);
        QCOMPARE(u.Cor, TCorTeste::Verde);
        QCOMPARE(u.Foto.ToBytes(), t.Foto.ToBytes());
        // Nullables are compared with ==, which covers both whether a value is present and what it
        // is.
        QVERIFY(u.NInteiro == t.NInteiro);
        QVERIFY(u.NInteiro64 == t.NInteiro64);
        QVERIFY(u.NTexto == t.NTexto);
        QVERIFY(u.NBooleano == t.NBooleano);
        QVERIFY(u.NReal == t.NReal);
        QVERIFY(u.NValor == t.NValor);
        QVERIFY(u.NData == t.NData);
        QVERIFY(u.NHora == t.NHora);
        // NDataHora was never set on t, so it stays without a value after the trip.
        QVERIFY(!u.NDataHora.HasValue());
        QCOMPARE(u.Textos, t.Textos);
        QCOMPARE(u.Inteiros, t.Inteiros);
        QCOMPARE(u.Reais, t.Reais);
        QCOMPARE(u.Item.Descricao, QStringLiteral("sub"));
        QCOMPARE(u.Itens.Count(), 1);
        QCOMPARE(u.Itens.At(0)->Codrep, 11);
        // The two texts match because Real is written at fifteen digits on both sides.
        QCOMPARE(u.ToJSON(), t.ToJSON());
    }

    void readingRules()
    {
        TTiposTeste t;
        t.Inteiro = 9;
        t.Texto = QStringLiteral("antes");
        // Keys are matched ignoring case, and the ClassName member is skipped.
        t.Parse(QStringLiteral("{\"inteiro\":null, \"TEXTO\":12.5, \"booleano\":\"false\", \"Real\":null, \"Data\":null,"
                               " \"NInteiro\":\"12\", \"Cor\":null, \"ClassName\":\"X\"}"));
        QCOMPARE(t.Inteiro, 9); // Null leaves an integer as it was
        // A number read into a text uses a comma decimal separator, so 12.5 becomes "12,5".
        QCOMPARE(t.Texto, QStringLiteral("12,5"));
        QCOMPARE(t.Booleano, false);
        // Null sets a double to 0 and a date to the empty date, unlike the integer above.
        QCOMPARE(t.Real, 0.0);
        QVERIFY(!t.Data.isValid());
        // A quoted number fills a nullable integer.
        QVERIFY(t.NInteiro == Nullable<qint32>(12));
        t.Parse(QStringLiteral("{\"Booleano\":true}"));
        // 0 is taken as false for a plain Boolean, while the nullable Boolean refuses it, as one
        // of the failure rows shows.
        t.Parse(QStringLiteral("{\"Booleano\":0}"));
        QCOMPARE(t.Booleano, false);
        t.Parse(QStringLiteral("{\"Booleano\":true, \"NData\":\"xyz\", \"NTexto\":null, \"Variante\":[1]}"));
        QVERIFY(t.Booleano);
        QVERIFY(t.NData.HasValue()); // a text that is no date still gives a value: the empty date
        QVERIFY(!t.NData.Value().isValid());
        QVERIFY(!t.NTexto.HasValue());
        // A JSON array stored in the variant keeps its text form, "[1]".
        QCOMPARE(t.Variante.toString(), QStringLiteral("[1]"));
    }

    void readingFailuresNameTheProperty_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("propriedade");
        // Each row is a one-member object whose value cannot go into its property. 4294967296 is
        // 2^32, one past what 32 bits hold unsigned.
        QTest::newRow("null into Boolean") << "{\"Booleano\":null}" << "Booleano";
        QTest::newRow("number into nullable text") << "{\"NTexto\":1}" << "NTexto";
        QTest::newRow("0 into nullable Boolean") << "{\"NBooleano\":0}" << "NBooleano";
        QTest::newRow("text into integer") << "{\"Inteiro\":\"abc\"}" << "Inteiro";
        QTest::newRow("beyond 32 bits") << "{\"Inteiro\":4294967296}" << "Inteiro";
        QTest::newRow("object into integer") << "{\"Inteiro\":{}}" << "Inteiro";
        QTest::newRow("null into object") << "{\"Item\":null}" << "Item";
        QTest::newRow("number into list") << "{\"Itens\":5}" << "Itens";
        QTest::newRow("list element not an object") << "{\"Itens\":[1]}" << "Itens";
    }
    void readingFailuresNameTheProperty()
    {
        QFETCH(QString, json);
        QFETCH(QString, propriedade);
        TTiposTeste t;
        t.Texto = QStringLiteral("antes");
        // json.mid(1) drops the row's opening brace, so the parsed text is {"Texto":"aplicado",
        // ...}, with Texto read first and the failing member second.
        const QString erro = ErroDe([&] { t.Parse(QStringLiteral("{\"Texto\":\"aplicado\",") + json.mid(1)); });
        // The message starts with the property name in brackets and a CR LF, followed by the
        // detail.
        QVERIFY2(erro.startsWith(QStringLiteral("Erro no SetValue() da propriedade [") + propriedade + QStringLiteral("]\r\n")),
                 qPrintable(erro));
        QCOMPARE(t.Texto, QStringLiteral("aplicado")); // members before the failure stay applied
        // The failed list member leaves Itens empty, so no partial row from "[1]" is kept.
        QCOMPARE(t.Itens.Count(), 0);
    }

    void membersAppliedInOrderIgnoringCase()
    {
        TFuncionarioTeste f;
        f.DataAdmissao = QDate(2020, 1, 1);
        f.Parse(QStringLiteral("{\"codrepfuncionario\":5, \"CODREPFUNCIONARIO\":6, \"CARGO\":\"Gerente\","
                               " \"DtAdmissao\":\"2024-01-01\", \"descricao\":\"x\", \"observacao\":\"o\"}"));
        // When a key is repeated in different case, the later one wins: 6, not 5.
        QCOMPARE(f.Codrepfuncionario, 6);
        QCOMPARE(f.Cargo, QStringLiteral("Gerente"));
        QCOMPARE(f.DataAdmissao.Value(), QDate(2020, 1, 1)); // written under JsonName, not read back from it
        QCOMPARE(f.Observacao, QStringLiteral("o"));
        // Writing uses the JsonName "DtAdmissao" and still holds the value set before the parse.
        QVERIFY(f.ToJSON().contains(QStringLiteral("\"DtAdmissao\":\"2020-01-01\"")));
    }

    void notAnObjectChangesNothing_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("empty") << "";
        QTest::newRow("empty object") << "{}";
        QTest::newRow("array into a plain entity") << "[{\"codrep\":1}]";
        QTest::newRow("null") << "null";
        QTest::newRow("broken") << "{\"codrep\":1";
        QTest::newRow("number") << "12";
    }
    void notAnObjectChangesNothing()
    {
        QFETCH(QString, texto);
        TRepTeste r;
        r.Codrep = 3;
        // ParseGzip is given plain text here, and neither call may change Codrep.
        r.Parse(texto);
        r.ParseGzip(texto);
        QCOMPARE(r.Codrep, 3);
        // JsonToObject reports success only for "null" and "{}", which parse but set nothing.
        // Every other row gives false.
        QCOMPARE(TJsonBrObject::JsonToObject(&r, texto), texto == QLatin1String("null") || texto == QLatin1String("{}"));
        // Valid compressed data that holds only blanks also leaves the entity as it was.
        r.ParseGzip(CompactarTexto(QStringLiteral("   ")));
        QCOMPARE(r.Codrep, 3);
    }

    // A few kilobytes of Base64 that would inflate past the ceiling: refused with a message,
    // the entity untouched.
    void gzipPastTheCeilingIsRefused()
    {
        TRepTeste r;
        r.Codrep = 3;
        // One byte more blanks than LimiteTextoDescompactado. Blanks compress so well that the
        // Base64 stays under 1 MB, as the next line checks.
        const QByteArray brancos(LimiteTextoDescompactado + 1, ' ');
        const QString bomba = QString::fromLatin1(DeflateBytes(brancos, 1, 31).toBase64());
        QVERIFY(bomba.size() < 1024 * 1024);
        QString msg;
        try {
            r.ParseGzip(bomba);
        } catch (const ErroPrx &e) {
            msg = e.mensagem();
        }
        // The refusal happens before any member is set, so Codrep stays 3.
        QCOMPARE(msg, QStringLiteral("Os dados compactados passam de 64 MB ao serem descompactados."));
        QCOMPARE(r.Codrep, 3);
    }

    void pagesAndLists()
    {
        TPaginaTeste p;
        p.Limit = 2;
        p.Items.NovoItem()->Codrep = 1;
        p.Items.NovoItem()->Codrep = 2;
        const QString json = p.ToJSON();
        QCOMPARE(json, QStringLiteral("{\"items\":[{\"codrep\":1,\"descricao\":\"\"}, {\"codrep\":2,\"descricao\":\"\"}],"
                                      "\"limit\":2,\"has_next_page\":false}"));
        TPaginaTeste q;
        // q already holds one row, and parsing appends rows 1 and 2 after it, which the next two
        // checks count.
        q.Items.NovoItem()->Codrep = 9;
        q.Parse(json);
        QCOMPARE(q.Items.Count(), 3); // appended to what was there
        QCOMPARE(q.Items.At(2)->Codrep, 2);
        QCOMPARE(q.Limit, 2);

        QCOMPARE(TJsonBr::ObjectListToJsonString(TObjectList<TRepTeste>()), QStringLiteral("[]"));
        // The second element uses an unquoted key, which the reader accepts.
        const auto lista = TJsonBr::JsonToObjectList<TRepTeste>(QStringLiteral("[{\"codrep\":4}, {codrep:5}]"));
        QVERIFY(lista);
        QCOMPARE(lista->Count(), 2);
        QCOMPARE(lista->At(1)->Codrep, 5);
        QCOMPARE(TJsonBr::ObjectListToJsonString(*lista), QStringLiteral("[{\"codrep\":4,\"descricao\":\"\"}, {\"codrep\":5,\"descricao\":\"\"}]"));
        // An object where an array is expected, or a nested array, gives no list. An array element
        // that is a number throws EJsonBrException instead.
        QVERIFY(!TJsonBr::JsonToObjectList<TRepTeste>(QStringLiteral("{\"codrep\":4}")));
        QVERIFY(!TJsonBr::JsonToObjectList<TRepTeste>(QStringLiteral("[[1]]")));
        QVERIFY_THROWS_EXCEPTION(EJsonBrException, TJsonBr::JsonToObjectList<TRepTeste>(QStringLiteral("[1]")));

        QStringList textos{QStringLiteral("velho")};
        // Reading into a QStringList replaces "velho". A number becomes its text and an object
        // becomes its compact JSON text.
        QVERIFY(TJsonBrObject::JsonToObject(&textos, QStringLiteral("[\"a\", 1, {\"b\":2}]")));
        QCOMPARE(textos, (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("{\"b\":2}")}));
        // Writing the list back quotes every element, so the object's own quotes are escaped.
        QCOMPARE(TJsonBrObject::ObjectToJson(textos), QStringLiteral("[\"a\", \"1\", \"{\\\"b\\\":2}\"]"));
    }

    void saveAndLoadInTheDataFolder()
    {
        TRepTeste r;
        r.Codrep = 12;
        r.Descricao = QStringLiteral("Relógio €");
        const QDateTime momento(QDate(2026, 3, 3), QTime(14, 5, 30));
        // The name is the prefix, then day_month_year-hour_minute of momento, then .json:
        // 2026-03-03 14:05:30 gives config_03_03_2026-14_05.json.
        const QString nome = r.SaveToFile(QStringLiteral("config"), momento);
        QCOMPARE(nome, QStringLiteral("config_03_03_2026-14_05.json"));
        QFile f(CaminhoDados(nome));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the JSON as UTF-8 with one CR LF after it.
        QCOMPARE(f.readAll(), (r.ToJSON() + QStringLiteral("\r\n")).toUtf8());
        // No read or write bit for group or others may be set on the saved file.
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        f.close();
        r.Codrep = 13;
        QCOMPARE(r.SaveToFile(QStringLiteral("config"), momento.addSecs(20)), nome); // same minute: replaced
        TRepTeste lido;
        lido.LoadFromFile(nome);
        QCOMPARE(lido.Codrep, 13);
        QCOMPARE(lido.Descricao, r.Descricao);

        // Without a moment the current time is used, so only the file's presence is checked.
        const QString agora = r.SaveToFile(QStringLiteral("agora"));
        QVERIFY(QFile::exists(CaminhoDados(agora)));

        // Names with a parent step, a backslash or a leading slash are each refused with a
        // message.
        for (const QString &ruim : {QStringLiteral("../fora"), QStringLiteral("a\\b"), QStringLiteral("/tmp/x")})
            QVERIFY(ErroDe([&] { r.SaveToFile(ruim, momento); }).startsWith(QStringLiteral("O nome do arquivo não pode conter")));
        // Only the config file and the agora file exist, so the same-minute save and the refused
        // names added nothing. Qt runs slots in declaration order, so loadsOlderEncodings has not
        // yet written its files here.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    }

    void loadsOlderEncodings()
    {
        const QString cp1252 = m_dir.filePath(QStringLiteral("antigo.json"));
        QFile f(cp1252);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No byte-order mark and a byte that is not valid UTF-8. The expected Descricao shows the
        // loader falls back to a single-byte encoding.
        f.write("{\"codrep\":1,\"descricao\":\"Rel\xF3gio\"}\r\n");
        f.close();
        TRepTeste r;
        // LoadFromFile takes an absolute path here, where earlier it took a bare name from the
        // data folder.
        r.LoadFromFile(cp1252);
        QCOMPARE(r.Descricao, QStringLiteral("Relógio"));

        const QString utf16 = m_dir.filePath(QStringLiteral("utf16.json"));
        QFile g(utf16);
        QVERIFY(g.open(QIODevice::WriteOnly));
        const QString texto = QStringLiteral("{\"descricao\":\"ação\"}");
        // A little-endian UTF-16 byte-order mark, followed by the text's UTF-16 code units written
        // raw.
        g.write("\xFF\xFE");
        g.write(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
        g.close();
        r.LoadFromFile(utf16);
        QCOMPARE(r.Descricao, QStringLiteral("ação"));
        QFile h(m_dir.filePath(QStringLiteral("bom.json")));
        QVERIFY(h.open(QIODevice::WriteOnly));
        // UTF-8 with its byte-order mark, which must not end up in the parsed text.
        h.write("\xEF\xBB\xBF{\"descricao\":\"ç\"}");
        h.close();
        r.LoadFromFile(h.fileName());
        QCOMPARE(r.Descricao, QStringLiteral("ç"));
        // A file that is not there raises a message rather than silently leaving the entity as it
        // was.
        QVERIFY(ErroDe([&] { r.LoadFromFile(QStringLiteral("nao-existe.json")); }).startsWith(QStringLiteral("Não foi possível abrir")));
    }

    void copyLeavesObjectsAndLists()
    {
        TTiposTeste a;
        a.Inteiro = 4;
        a.NTexto = QStringLiteral("x");
        a.Item.Codrep = 8;
        a.Itens.NovoItem();
        TTiposTeste b;
        b.Itens.NovoItem();
        b.Itens.NovoItem();
        // CopiarPropriedades copies plain and nullable values from a to b but leaves b's
        // sub-entity and list alone: Item.Codrep stays 0 and Itens keeps its two rows.
        TTiposTeste::Mapeamento().CopiarPropriedades(a, b);
        QCOMPARE(b.Inteiro, 4);
        QVERIFY(b.NTexto == a.NTexto);
        QCOMPARE(b.Item.Codrep, 0);
        QCOMPARE(b.Itens.Count(), 2);
        // Criar builds a fresh instance of the mapped class, returned through a smart pointer.
        const auto nova = TTiposTeste::Mapeamento().Criar();
        QVERIFY(dynamic_cast<TTiposTeste *>(nova.get()));
    }

    // ---- Values from result columns and spreadsheet cells ----

    void emptiness()
    {
        TTiposTeste t;
        // A false Boolean counts as a value, while a zero integer, an unset nullable and an
        // invalid date-time all count as null or empty.
        QVERIFY(!Prop("Booleano").IsNullOrEmpty(t));
        QVERIFY(Prop("Inteiro").IsNullOrEmpty(t));
        QVERIFY(Prop("NInteiro").IsNullOrEmpty(t));
        // IsNullableVazio holds only for a nullable without a value; a plain integer at zero is
        // not one.
        QVERIFY(Prop("NInteiro").IsNullableVazio(t));
        QVERIFY(!Prop("Inteiro").IsNullableVazio(t));
        QVERIFY(Prop("DataHora").IsNullOrEmpty(t));
        t.NInteiro = 3;
        QVERIFY(!Prop("NInteiro").IsNullOrEmpty(t));
        QCOMPARE(Prop("NInteiro").GetNullableValueRaw(t), QVariant(3));
        // An unset nullable double gives a null variant.
        QVERIFY(EhNulo(Prop("NReal").GetNullableValue(t)));
        // IsDate is true for nullable dates and date-times, and IsDateTime only for the latter.
        // The plain Data member reports false.
        QVERIFY(Prop("NData").IsDate() && !Prop("NData").IsDateTime());
        QVERIFY(Prop("NDataHora").IsDate() && Prop("NDataHora").IsDateTime());
        QVERIFY(!Prop("Data").IsDate());
    }

    void plainValuesFromColumns()
    {
        TTiposTeste t;
        t.Inteiro = 5;
        // A blank text leaves the integer as it was. Text that is no number sets it to 0, and a
        // NULL field leaves it alone.
        Prop("Inteiro").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral("   ")), false, false, t);
        QCOMPARE(t.Inteiro, 5);
        Prop("Inteiro").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral("abc")), false, false, t);
        QCOMPARE(t.Inteiro, 0);
        Prop("Inteiro").SetPlainValueFromField(CampoSql(QMetaType::Int, 42), false, false, t);
        QCOMPARE(t.Inteiro, 42);
        Prop("Inteiro").SetPlainValueFromField(CampoSql(QMetaType::Int, QVariant()), false, false, t);
        QCOMPARE(t.Inteiro, 42);
        // Only some words count as false: "FALSE" does, while "N" gives true.
        Prop("Booleano").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral("FALSE")), false, false, t);
        QCOMPARE(t.Booleano, false);
        Prop("Booleano").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral("N")), false, false, t);
        QCOMPARE(t.Booleano, true);
        Prop("Booleano").SetPlainValueFromField(CampoSql(QMetaType::Bool, false), false, false, t);
        QCOMPARE(t.Booleano, false);
        // A date-time column fills a date with its date part.
        Prop("Data").SetPlainValueFromField(CampoSql(QMetaType::QDateTime, QDateTime(QDate(2024, 5, 6), QTime(7, 8))), false, false, t);
        QCOMPARE(t.Data, QDate(2024, 5, 6));
        Prop("Real").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral("12.5")), false, false, t);
        QCOMPARE(t.Real, 12.5);
        Prop("Real").SetPlainValueFromField(CampoSql(QMetaType::QString, QStringLiteral(" ")), false, false, t);
        QCOMPARE(t.Real, 12.5);
        // A double read into a text uses the comma decimal separator.
        Prop("Texto").SetPlainValueFromField(CampoSql(QMetaType::Double, 2.5), false, false, t);
        QCOMPARE(t.Texto, QStringLiteral("2,5"));

        // picture and certificate columns
        Prop("Texto").SetPlainValueFromField(CampoSql(QMetaType::QByteArray, QByteArray("\x01\xFF")), false, true, t);
        // With the third flag set, the bytes 01 FF are stored as their Base64 text.
        QCOMPARE(t.Texto, QStringLiteral("Af8="));
        // With the second flag set, each byte becomes one character of the same code, so 0xFF
        // stays U+00FF.
        Prop("Texto").SetPlainValueFromField(CampoSql(QMetaType::QByteArray, QByteArray("\x01\xFF", 2)), true, false, t);
        QCOMPARE(t.Texto, QString(QChar(1)) + QChar(0xFF));

        TFuncionarioTeste f;
        const PropriedadeVx &pfx = *TFuncionarioTeste::Mapeamento().Propriedade(QStringLiteral("CertificadoPfx"));
        // The certificate column keeps its raw bytes: two bytes give two characters, the second
        // with code 0x82.
        pfx.SetValueFromField(true, CampoSql(QMetaType::QByteArray, QByteArray("\x30\x82", 2)), f);
        QCOMPARE(f.CertificadoPfx.size(), 2);
        QCOMPARE(f.CertificadoPfx.at(1).unicode(), 0x82);
    }

    // A row's value set straight from the query gives what it gives through its column's
    // field: of the column's own type or another, NULL or not, over a value already there.
    void valoresDaConsultaComoDoCampo_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariant>("valor"); // invalid: NULL
        const QVariant nulo;
        QTest::newRow("texto") << "Texto" << int(QMetaType::QString) << QVariant(QStringLiteral(" a b "));
        QTest::newRow("texto vazio") << "Texto" << int(QMetaType::QString) << QVariant(QString(""));
        QTest::newRow("texto nulo") << "Texto" << int(QMetaType::QString) << nulo;
        QTest::newRow("texto de número") << "Texto" << int(QMetaType::Int) << QVariant(7);
        QTest::newRow("texto de data") << "Texto" << int(QMetaType::QDate) << QVariant(QDate(2025, 3, 1));
        QTest::newRow("inteiro") << "Inteiro" << int(QMetaType::Int) << QVariant(-42);
        QTest::newRow("inteiro nulo") << "Inteiro" << int(QMetaType::Int) << nulo;
        QTest::newRow("inteiro de texto") << "Inteiro" << int(QMetaType::QString) << QVariant(QStringLiteral(" 12 "));
        QTest::newRow("inteiro de 64 bits") << "Inteiro" << int(QMetaType::LongLong) << QVariant(qint64(99));
        QTest::newRow("lógico") << "Booleano" << int(QMetaType::Bool) << QVariant(true);
        QTest::newRow("lógico falso") << "Booleano" << int(QMetaType::Bool) << QVariant(false);
        QTest::newRow("lógico nulo") << "Booleano" << int(QMetaType::Bool) << nulo;
        QTest::newRow("lógico de texto") << "Booleano" << int(QMetaType::QString) << QVariant(QStringLiteral("0"));
        QTest::newRow("data") << "Data" << int(QMetaType::QDate) << QVariant(QDate(2025, 3, 1));
        QTest::newRow("data nula") << "Data" << int(QMetaType::QDate) << nulo;
        QTest::newRow("data de data e hora") << "Data" << int(QMetaType::QDateTime)
                                             << QVariant(QDateTime(QDate(2025, 3, 1), QTime(23, 0)));
        QTest::newRow("real") << "Real" << int(QMetaType::Double) << QVariant(2.5);
        QTest::newRow("anulável") << "NInteiro" << int(QMetaType::Int) << QVariant(3);
        QTest::newRow("anulável nulo") << "NTexto" << int(QMetaType::QString) << nulo;
    }
    void valoresDaConsultaComoDoCampo()
    {
        QFETCH(QString, propriedade);
        QFETCH(int, tipo);
        QFETCH(QVariant, valor);
        const PropriedadeVx &p = Prop(propriedade.toLatin1().constData());
        const bool nulo = !valor.isValid();
        TTiposTeste pelaConsulta, peloCampo;
        // Both copies start from the same non-default values, so rows where the input is NULL or
        // blank compare the values left in place.
        for (TTiposTeste *t : {&pelaConsulta, &peloCampo}) {
            t->Texto = QStringLiteral("antes");
            t->Inteiro = 5;
            t->Booleano = true;
            t->Data = QDate(2000, 1, 1);
        }
        QSqlField campo = CampoSql(QMetaType::Type(tipo), QVariant());
        // The query path gets the value on its own, plus a NULL field of the column's type. The
        // field path gets the value inside the field.
        p.SetValueFromValor(nulo ? QVariant() : valor, nulo, campo, false, false, p.IsNullable(), pelaConsulta);
        p.SetValueFromParPropCampo(CampoSql(QMetaType::Type(tipo), nulo ? QVariant() : valor), false, false,
                                   p.IsNullable(), peloCampo);
        QCOMPARE(p.GetNullableValue(pelaConsulta), p.GetNullableValue(peloCampo));
        // The null state is compared apart, because a null variant and a default value could
        // otherwise pass as equal.
        QCOMPARE(p.GetNullableValue(pelaConsulta).isNull(), p.GetNullableValue(peloCampo).isNull());
    }

    void nullableValuesFromColumns()
    {
        TTiposTeste t;
        // The text "12" fills a nullable integer, and the NULL field that follows clears it.
        Prop("NInteiro").SetValueFromField(true, CampoSql(QMetaType::QString, QStringLiteral("12")), t);
        QVERIFY(t.NInteiro == Nullable<qint32>(12));
        Prop("NInteiro").SetValueFromField(true, CampoSql(QMetaType::Int, QVariant()), t);
        QVERIFY(!t.NInteiro.HasValue());
        // Integer 1 into a nullable Boolean throws EInvalidCast with its bare message, with no
        // property name in front.
        QVERIFY(ErroDe([&] { Prop("NBooleano").SetValueFromField(true, CampoSql(QMetaType::Int, 1), t); })
                    == EInvalidCast().mensagem());
        // Text in day/month/year order is read as a date, so 15/01/2024 gives 15 January 2024.
        Prop("NData").SetValueFromField(true, CampoSql(QMetaType::QString, QStringLiteral("15/01/2024")), t);
        QVERIFY(t.NData == Nullable<QDate>(QDate(2024, 1, 15)));
        Prop("NDataHora").SetValueFromField(true, CampoSql(QMetaType::QDateTime, QDateTime(QDate(2024, 1, 15), QTime(8, 0))), t);
        QCOMPARE(t.NDataHora.Value().time(), QTime(8, 0));
    }

    void valuesFromSpreadsheetCells()
    {
        TTiposTeste t;
        // 3.0 from a cell fits an integer, and an empty text then leaves it as it was.
        Prop("Inteiro").SetValueFromVariant(QVariant(3.0), t);
        QCOMPARE(t.Inteiro, 3);
        Prop("Inteiro").SetValueFromVariant(QVariant(QString()), t);
        QCOMPARE(t.Inteiro, 3);
        Prop("DataHora").SetValueFromVariant(QVariant(QStringLiteral("2024-01-15 10:30:00")), t);
        QCOMPARE(t.DataHora.time(), QTime(10, 30));
        // An invalid variant sets a double to 0, unlike the empty text given to the integer.
        Prop("Real").SetValueFromVariant(QVariant(), t);
        QCOMPARE(t.Real, 0.0);
        Prop("NTexto").SetValueFromVariant(QVariant(QStringLiteral("x")), t);
        QVERIFY(t.NTexto == Nullable<QString>(QStringLiteral("x")));
        // Text given to the picture member is read as Base64 into bytes.
        Prop("Foto").SetValueFromVariant(QVariant(QStringLiteral("YWJj")), t);
        QCOMPARE(t.Foto.ToBytes(), QByteArray("abc"));
        // A word that is no Boolean fails with the property name, a CR LF and the cast message.
        QCOMPARE(ErroDe([&] { Prop("Booleano").SetValueFromVariant(QVariant(QStringLiteral("talvez")), t); }),
                 QStringLiteral("Erro no SetValue() da propriedade [Booleano]\r\nConversão de tipo inválida"));
    }

    void certificateBytesNeverReachAnErrorText()
    {
        TFuncionarioTeste f;
        const QString segredo = QStringLiteral("segredo-do-certificado");
        const QString erro = ErroDe([&] {
            // Both members carry the same text, and Codrepfuncionario cannot read it as a number.
            f.Parse(QStringLiteral("{\"certificadopfx\":\"%1\", \"codrepfuncionario\":\"%1\"}").arg(segredo));
        });
        QVERIFY(erro.startsWith(QStringLiteral("Erro no SetValue() da propriedade [Codrepfuncionario]")));
        // The failing member's own value is that same text, so this shows the message carries no
        // member value at all.
        QVERIFY(!erro.contains(segredo));
    }
};

QTEST_GUILESS_MAIN(TstVxEntidade)
#include "tst_vxentidade.moc"
