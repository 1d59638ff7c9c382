/*
 * Tests the byte and text conversion routines of rotinasbytes, plus model-name parsing, employer
 * formatting and the user and time-mark lists. A table maps each routine name to a lambda that
 * splits "|"-separated arguments, calls the routine and turns the result into text, with byte
 * arrays shown as spaced uppercase hex, so one data-driven test covers every routine. Appending
 * routines run through anexar, which starts from a one-byte prefix and raises a logic error if a
 * failing routine changed the array. EConvertError and ERangeError become the words "conversao"
 * and "intervalo", so expected failures sit in the same table as results.
 */
#include "devices/model/excecoes.h"
#include "devices/model/rotinasbytes.h"
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/textosrwtech.h"

#include <QtTest>

#include <functional>
#include <map>

namespace {

// Turns the hexadecimal test input into bytes.
QByteArray hex(const QString &texto)
{
    return QByteArray::fromHex(texto.toLatin1());
}

// Shows bytes as spaced uppercase hex, e.g. "0A FF".
QString mostrar(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

// Routines that append start from one byte already in the array, to show they append.
const QByteArray kPrefixo("\xEE", 1);

using Rotina = std::function<QString(const QStringList &)>;

// Runs an appending routine on a copy of kPrefixo, so the result shows both the prefix and what
// was appended.
QString anexar(const std::function<void(QByteArray &)> &f)
{
    QByteArray b = kPrefixo;
    try {
        f(b);
    } catch (const EDispositivo &) {
        // A failing routine must leave the array as it was.
        if (b != kPrefixo)
            throw std::logic_error("a rotina que falhou deixou bytes no array");
        // Rethrows so that rotinas() still maps the error to "conversao" or "intervalo".
        throw;
    }
    return mostrar(b);
}

// Built once, on the first call; each entry turns string arguments into the routine's parameter
// types.
const std::map<QString, Rotina> &rotinas()
{
    static const std::map<QString, Rotina> r = {
        {"FormatarByte2", [](const QStringList &a) { return FormatarByte2(static_cast<quint8>(a[0].toUInt())); }},
        {"RemoverSeparadores", [](const QStringList &a) { return RemoverSeparadores(a[0]); }},
        {"RemoverZerosEsquerda", [](const QStringList &a) { return RemoverZerosEsquerda(a[0]); }},
        {"TextoParaBytesFixo", [](const QStringList &a) { QByteArray b = "lixo"; TextoParaBytesFixo(a[0], a[1].toInt(), b); return mostrar(b); }},
        {"BCDParaTexto", [](const QStringList &a) { return BCDParaTexto(hex(a[0])); }},
        {"Bytes3ParaTexto", [](const QStringList &a) { return Bytes3ParaTexto(hex(a[0])); }},
        {"Bytes5ParaTexto", [](const QStringList &a) { return Bytes5ParaTexto(hex(a[0])); }},
        {"Bytes6ParaTexto", [](const QStringList &a) { return Bytes6ParaTexto(hex(a[0])); }},
        {"BytesParaTexto", [](const QStringList &a) { return BytesParaTexto(hex(a[0])); }},
        {"TextoNoRelogio", [](const QStringList &a) { return TextoNoRelogio(a[0], a[1].toInt()); }},
        {"BytesParaHex", [](const QStringList &a) { return BytesParaHex(hex(a[0])); }},
        {"BytesParaInteiro", [](const QStringList &a) { return QString::number(BytesParaInteiro(hex(a[0]))); }},
        {"WordParaBytes", [](const QStringList &a) { QByteArray b = "lixo"; WordParaBytes(static_cast<quint16>(a[0].toUInt()), b); return mostrar(b); }},
        {"AdicionarValores", [](const QStringList &a) {
             // Each argument gives one byte, and only its low byte is kept: "1|256|511" gives 01
             // 00 FF.
             QList<int> v;
             for (const QString &s : a)
                 v.append(s.toInt());
             return anexar([&](QByteArray &b) { AdicionarValores(v, b); });
         }},
        {"HoraParaBytes", [](const QStringList &a) { return anexar([&](QByteArray &b) { HoraParaBytes(QTime::fromString(a[0], "HH:mm:ss.zzz"), b); }); }},
        {"DataParaBytes", [](const QStringList &a) { return anexar([&](QByteArray &b) { DataParaBytes(QDate::fromString(a[0], "dd/MM/yyyy"), b); }); }},
        {"HexParaByte", [](const QStringList &a) { return QString::number(HexParaByte(a[0])); }},
        {"HexParaData", [](const QStringList &a) { return HexParaData(a[0]).toString("dd/MM/yyyy"); }},
        {"HexParaBytes", [](const QStringList &a) { return anexar([&](QByteArray &b) { HexParaBytes(a[0], b); }); }},
        {"InteiroParaBytes", [](const QStringList &a) { return anexar([&](QByteArray &b) { InteiroParaBytes(a[0].toInt(), a[1].toLongLong(), b); }); }},
        {"TextoParaBytesASCII", [](const QStringList &a) { QByteArray b = "lixo"; TextoParaBytesASCII(a[0], a[1].toInt(), b); return mostrar(b); }},
        {"TextoParaBytes6", [](const QStringList &a) { return anexar([&](QByteArray &b) { TextoParaBytes6(a[0], b); }); }},
        {"TextoParaBytes5", [](const QStringList &a) { return anexar([&](QByteArray &b) { TextoParaBytes5(a[0], b); }); }},
        {"TextoParaBCD", [](const QStringList &a) { return anexar([&](QByteArray &b) { TextoParaBCD(a[0], b, a.value(1).toInt()); }); }},
        {"InteiroParaBCD", [](const QStringList &a) { return anexar([&](QByteArray &b) { InteiroParaBCD(a[0].toLongLong(), b); }); }},
        {"CopiarBytes", [](const QStringList &a) { QByteArray b = "lixo"; CopiarBytes(hex(a[0]), a[1].toInt(), a[2].toInt(), b); return mostrar(b); }},
        {"CalcularBCC", [](const QStringList &a) { return QString::number(CalcularBCC(hex(a[0]))); }},
        {"CalcularChecksum", [](const QStringList &a) { return QString::number(CalcularChecksum(hex(a[0]))); }},
        {"ApenasDigitos", [](const QStringList &a) { return ApenasDigitos(a[0]); }},
        {"CompletarEsquerda", [](const QStringList &a) { return CompletarEsquerda(a[0], a[1].toInt(), QLatin1Char('*')); }},
        {"ZerosEsquerda", [](const QStringList &a) { return ZerosEsquerda(a[0], a[1].toInt()); }},
    };
    return r;
}

}

// Runs routine table rows, model-name parsing and checks on the employer, user and mark lists.
class TstRwtechBytes : public QObject
{
    Q_OBJECT

private slots:
    void rotinas_data();
    void rotinas();
    void modelos_data();
    void modelos();
    void empregador();
    void usuarioNovo();
    void cadastrado();
    void indiceForaDaLista();
};

// Arguments are separated by "|"; byte arrays are written in hexadecimal. Results "conversao"
// and "intervalo" are the errors, raised with the array left as it was.
void TstRwtechBytes::rotinas_data()
{
    QTest::addColumn<QString>("rotina");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    // Adds a row; the routine name goes in as a QString so it can be looked up in the map.
    auto linha = [](const char *nome, const char *rotina, const QString &entrada, const QString &esperado) {
        QTest::newRow(nome) << QString::fromLatin1(rotina) << entrada << esperado;
    };
    // Pads to two digits only; 255 keeps all three.
    linha("byte2 0", "FormatarByte2", "0", "00");
    linha("byte2 5", "FormatarByte2", "5", "05");
    linha("byte2 255", "FormatarByte2", "255", "255");
    linha("separadores", "RemoverSeparadores", "00.987.654/0001-88", "00987654000188");
    linha("zeros so zero", "RemoverZerosEsquerda", "0", "0");
    linha("zeros 000450", "RemoverZerosEsquerda", "000450", "450");
    linha("zeros vazio", "RemoverZerosEsquerda", "", "");
    // Routines that start from "lixo" show none of it in the result: they replace the array rather
    // than append. The field is filled out with zero bytes.
    linha("fixo curto", "TextoParaBytesFixo", "AB|4", "41 42 00 00");
    linha("fixo latin1", "TextoParaBytesFixo", QString::fromUtf8("Aç|2"), "41 E7");
    // BCD keeps leading zeros.
    linha("bcd zeros a esquerda", "BCDParaTexto", "0789", "0789");
    // Big-endian: 01 00 00 is 65536.
    linha("bytes3", "Bytes3ParaTexto", "010000", "65536");
    // Fewer than three bytes is a range error.
    linha("bytes3 curto", "Bytes3ParaTexto", "0102", "intervalo");
    linha("bytes5 maximo", "Bytes5ParaTexto", "FFFFFFFFFF", "1099511627775");
    linha("bytes5 zero", "Bytes5ParaTexto", "0000000000", "0");
    // 01 00 00 00 00 00 is 2^40; the seventh byte is ignored.
    linha("bytes6 ignora sobra", "Bytes6ParaTexto", "010000000000FF", "1099511627776");
    // Reading stops at the first zero byte.
    linha("texto ate zero", "BytesParaTexto", "41420043", "AB");
    linha("texto sem zero", "BytesParaTexto", "41E7", QString::fromUtf8("Aç"));
    linha("hex minusculo", "BytesParaHex", "0AFF", "0aff");
    // 0x1234 is 4660.
    linha("inteiro 2 bytes", "BytesParaInteiro", "1234", "4660");
    // Three bytes give 0 even though they hold 1.
    linha("inteiro 3 bytes", "BytesParaInteiro", "000001", "0");
    // Four bytes are read as signed, so FFFFFFFF is -1.
    linha("inteiro 4 bytes negativo", "BytesParaInteiro", "FFFFFFFF", "-1");
    linha("word", "WordParaBytes", "4660", "12 34");
    linha("valores", "AdicionarValores", "1|256|511", "EE 01 00 FF");
    // A zero byte, then seconds, minutes, hours; the milliseconds are dropped.
    linha("hora", "HoraParaBytes", "07:04:09.500", "EE 00 09 04 07");
    // Four bytes per date, the same layout HexParaData reads back below.
    linha("data", "DataParaBytes", "25/12/2019", "EE 00 19 C7 E3");
    // Only the low byte of 0x1FF is kept, giving 255.
    linha("hex byte baixo", "HexParaByte", "1FF", "255");
    linha("hex byte invalido", "HexParaByte", "G1", "conversao");
    linha("hex byte vazio", "HexParaByte", "", "conversao");
    linha("hex data", "HexParaData", "0019C7E3", "25/12/2019");
    // Day 0x20 is 32, so the date is refused.
    linha("hex data dia 32", "HexParaData", "0020C7E3", "conversao");
    linha("hex data curta", "HexParaData", "0019C7E", "conversao");
    // An odd trailing digit is dropped: "ABC" appends only AB, and "A" appends nothing.
    linha("hex bytes impar", "HexParaBytes", "ABC", "EE AB");
    linha("hex bytes um digito", "HexParaBytes", "A", "EE");
    linha("hex bytes invalido", "HexParaBytes", "0aZZ", "conversao");
    // Big-endian in the given width.
    linha("inteiro 1 em 4", "InteiroParaBytes", "4|1", "EE 00 00 00 01");
    linha("inteiro 0 em 2", "InteiroParaBytes", "2|0", "EE 00 00");
    // 2^48 - 1 is the largest value six bytes hold.
    linha("inteiro maximo 6", "InteiroParaBytes", "6|281474976710655", "EE FF FF FF FF FF FF");
    // 65536 needs three bytes.
    linha("inteiro nao cabe", "InteiroParaBytes", "2|65536", "intervalo");
    linha("inteiro negativo", "InteiroParaBytes", "3|-1", "intervalo");
    linha("ascii completa", "TextoParaBytesASCII", "AB|4", "41 42 00 00");
    // Unlike the fixed routine, a longer text is not cut to the width.
    linha("ascii nao corta", "TextoParaBytesASCII", "ABCDE|4", "41 42 43 44 45");
    // A character outside ASCII becomes "?" (3F).
    linha("ascii fora", "TextoParaBytesASCII", QString::fromUtf8("Aé|2"), "41 3F");
    linha("bytes6 cpf", "TextoParaBytes6", "11111111111", "EE 00 02 96 46 19 C7");
    // Separators are not accepted; the text must be digits only.
    linha("bytes6 invalido", "TextoParaBytes6", "111.111", "conversao");
    linha("bytes5 vazio", "TextoParaBytes5", "", "EE 00 00 00 00 00");
    linha("bytes5 invalido", "TextoParaBytes5", "12a", "conversao");
    // Eleven digits get a zero in front to make six whole bytes.
    linha("bcd texto", "TextoParaBCD", "12031415926", "EE 01 20 31 41 59 26");
    linha("bcd pis fixo", "TextoParaBCD", "12345678901|6", "EE 01 23 45 67 89 01");
    // A short number is padded with zero bytes up to the fixed width.
    linha("bcd pis curto fixo", "TextoParaBCD", "123|6", "EE 00 00 00 00 01 23");
    // Thirteen digits need seven bytes, more than the six given.
    linha("bcd nao cabe", "TextoParaBCD", "1234567890123|6", "intervalo");
    linha("bcd invalido", "TextoParaBCD", "-5", "conversao");
    // At least three bytes are written: 7 becomes 00 00 07.
    linha("bcd 98765", "InteiroParaBCD", "98765", "EE 09 87 65");
    linha("bcd 4590", "InteiroParaBCD", "4590", "EE 00 45 90");
    linha("bcd 7", "InteiroParaBCD", "7", "EE 00 00 07");
    linha("bcd 0", "InteiroParaBCD", "0", "EE 00 00 00");
    // The numbers are the first and last index, both included: 1..2 gives 02 03, 2..1 gives
    // nothing, and index 4 is past the end.
    linha("copiar vazio", "CopiarBytes", "01020304|2|1", "");
    linha("copiar meio", "CopiarBytes", "01020304|1|2", "02 03");
    linha("copiar fora", "CopiarBytes", "01020304|2|4", "intervalo");
    linha("bcc vazio", "CalcularBCC", "", "0");
    linha("bcc", "CalcularBCC", "0A0B", "1");
    linha("checksum", "CalcularChecksum", "0A0B40", "65");
    linha("apenas digitos", "ApenasDigitos", "123.456.789-01", "12345678901");
    // Pads on the left with '*' up to the width, and keeps only the first characters of a longer
    // text.
    linha("completar", "CompletarEsquerda", "12|4", "**12");
    linha("completar corta", "CompletarEsquerda", "12345|3", "123");
    // Surrounding whitespace is dropped before padding to 12 digits.
    linha("zeros esquerda", "ZerosEsquerda", " 123\t|12", "000000000123");
    // what a receive stores of a name: each byte its own character, 0x80 and 0x81 too; half a
    // character (a lone surrogate) reaches the clock, and comes back, as "?"
    linha("nome com 80 e 81", "BytesParaTexto", "4180814200", QStringLiteral("A\u0080\u0081B"));
    linha("nome com surrogate sozinho", "TextoNoRelogio", QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B|52"),
          "A?B");
}

void TstRwtechBytes::rotinas()
{
    QFETCH(QString, rotina);
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    // The :: prefix selects the free function, not this slot of the same name.
    const auto it = ::rotinas().find(rotina);
    QVERIFY2(it != ::rotinas().end(), qPrintable(rotina));
    QString obtido;
    try {
        obtido = it->second(entrada.split(QLatin1Char('|')));
    } catch (const EConvertError &) {
        obtido = QStringLiteral("conversao");
    } catch (const ERangeError &) {
        obtido = QStringLiteral("intervalo");
    } catch (const std::logic_error &e) {
        QFAIL(e.what());
    }
    QCOMPARE(obtido, esperado);
}

// The match is exact: capitals and a trailing space matter, and anything unknown gives 0.
void TstRwtechBytes::modelos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modelo");
    QTest::newRow("marca BioProx-BS") << "POINTLine 1510 BioProx-BS" << 11;
    QTest::newRow("nome BioProx_BS") << "TcMRW_BioProx_BS" << 11;
    QTest::newRow("nome RWTech") << "TcMRWTech" << 2;
    QTest::newRow("nome Nenhum") << "TcMNenhum" << 0;
    QTest::newRow("marca BIOProx") << "POINTLine 1510 BIOProx" << 6;
    QTest::newRow("marca Card") << "POINTLine 1510 Card" << 5;
    QTest::newRow("marca BioProx-C") << "POINTLine 1510 BioProx-C" << 14;
    QTest::newRow("BioProx com capitais erradas") << "POINTLine 1510 BioProx" << 0;
    QTest::newRow("espaco no fim") << "POINTLine 1510 Card " << 0;
    QTest::newRow("desconhecido") << "Henry" << 0;
}

void TstRwtechBytes::modelos()
{
    QFETCH(QString, texto);
    QFETCH(int, modelo);
    QCOMPARE(static_cast<int>(StrToModeloREP(texto)), modelo);
}

// Formatado removes separators and leading zeros, while zero keeps every digit; an all-zero CPF
// becomes "0".
void TstRwtechBytes::empregador()
{
    TEmpregador e;
    QVERIFY(e.CNPJCPFFormatado().isEmpty() && e.CNPJCPFFormatadozero().isEmpty());
    e.CNPJCPF = "00.987.654/0001-88";
    QCOMPARE(e.CNPJCPFFormatado(), QStringLiteral("987654000188"));
    QCOMPARE(e.CNPJCPFFormatadozero(), QStringLiteral("00987654000188"));
    e.CPF = "000.000.000-00";
    QCOMPARE(e.CPFFormatado(), QStringLiteral("0"));
    QCOMPARE(e.CPFFormatadozero(), QStringLiteral("00000000000"));
}

// New adds a user to the list and returns a reference to it, with these defaults.
void TstRwtechBytes::usuarioNovo()
{
    TUsuarios lista;
    TUsuario &u = lista.New();
    QCOMPARE(u.pis, QStringLiteral("0"));
    QCOMPARE(u.code, 0);
    QCOMPARE(u.rfid, 0);
    QVERIFY(!u.admin);
    QCOMPARE(u.templates.Count(), 0);
    QCOMPARE(lista.Count(), 1);
}

// Cadastrado looks up by PIS; igual reports whether the first user found matches in every field
// except templates.
void TstRwtechBytes::cadastrado()
{
    TUsuarios lista;
    bool igual = false;
    TUsuario procurado;
    procurado.pis = "12345678901";
    procurado.name = "ANA";
    // Not found on an empty list, and igual is still set to true.
    QVERIFY(!lista.Cadastrado(procurado, igual));
    QVERIFY(igual);

    TUsuario primeiro = procurado;
    primeiro.templates.New().Digital = "ABCD"; // templates never count as a difference
    lista.Add(primeiro);
    TUsuario segundo = procurado;
    segundo.name = "OUTRA";
    lista.Add(segundo);
    // The second user, with another name, is not looked at.
    QVERIFY(lista.Cadastrado(procurado, igual));
    QVERIFY(igual);

    // Only the first user of a PIS is compared; any field makes it differ.
    procurado.admin = true;
    QVERIFY(lista.Cadastrado(procurado, igual));
    QVERIFY(!igual);
    procurado.admin = false;
    procurado.Matricula = "7";
    QVERIFY(lista.Cadastrado(procurado, igual));
    QVERIFY(!igual);

    // A PIS one digit short matches no one.
    procurado.pis = "1234567890";
    QVERIFY(!lista.Cadastrado(procurado, igual));
    QVERIFY(igual);
}

// Objects checks the index at both ends and throws ERangeError.
void TstRwtechBytes::indiceForaDaLista()
{
    TListaMarcacoes lista;
    lista.New().NSR = 7;
    QCOMPARE(lista.Objects(0).NSR, 7);
    QVERIFY_THROWS_EXCEPTION(ERangeError, lista.Objects(1));
    QVERIFY_THROWS_EXCEPTION(ERangeError, lista.Objects(-1));
}

QTEST_GUILESS_MAIN(TstRwtechBytes)
#include "tst_rwtech_bytes.moc"
