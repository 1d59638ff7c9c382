// The vendor library's records byte by byte, its model numbers, and a library that is not
// there (a failed load is final for the process, so the loaded cases live in other tests).
#include "bibliotecasimulada.h"
#include "devices/vendor/reprwtechdll.h"
#include "devices/vendor/rwtechdllfuncoes.h"

#include <QtTest>

namespace {

// Copies the record's raw object bytes, padding included, so each comparison checks the exact
// layout handed to the library and not just the field values.
template <class T>
QByteArray bytesDe(const T &registro)
{
    return QByteArray(reinterpret_cast<const char *>(&registro), sizeof registro);
}

// Turns hex text into raw bytes; adjacent string literals join before the call, so "0201" "0403"
// arrive as one string.
QByteArray hex(const char *texto)
{
    return QByteArray::fromHex(texto);
}

}

class TstVendorBinding : public QObject {
    Q_OBJECT
private slots:
    void parametros();
    void registro();
    void marcacao();
    void textoMaiorQueOCampo();
    void modeloDLL_data();
    void modeloDLL();
    void bibliotecaAusente();
};

// Integers are expected little-endian (0x0102 as 02 01, PortaTCP 3000 = 0x0BB8 as b8 0b, 9600 =
// 0x2580 as 80 25 00 00). Texts are a length byte followed by the characters. The {}
// value-initialization keeps every other byte of the 288 at zero.
void TstVendorBinding::parametros()
{
    TParametrosDLL p{};
    p.RegistrosTotal = 0x0102;
    p.RegistroAtual = 0x0304;
    p.PrimeiraChamada = 1;
    p.Situacao = 7;
    p.PortaTCP = 3000;
    p.ByteFixo = 2;
    p.CodigoModelo = 10;
    DefinirTextoDLL(p.EnderecoIP, QStringLiteral("192.168.0.10"));
    DefinirTextoDLL(p.TextoFixo, QStringLiteral("N"));
    p.VelocidadeDLL = 9600;

    QByteArray esperado(288, '\0');
    esperado.replace(0, 10, hex("0201" "0403" "01" "07" "b80b" "02" "0a"));
    // Length 12, then the twelve characters; bytes 23 to 25 must stay zero.
    esperado.replace(10, 13, "\x0c" "192.168.0.10");
    esperado.replace(26, 2, "\x01N");
    // VelocidadeDLL fills the last four of the 288 bytes.
    esperado.replace(284, 4, hex("80250000"));
    QCOMPARE(bytesDe(p).toHex(' '), esperado.toHex(' '));
}

// Texto0 sits at 0, Texto3 at 768 and Texto13 at 3328, each a multiple of 256 (768 = 3 × 256, 3328
// = 13 × 256). So each text field spans 256 bytes of the 3584, a length byte and 255 characters.
void TstVendorBinding::registro()
{
    TRegistroDLL r{};
    DefinirTextoDLL(r.Texto0, QStringLiteral("W"));
    DefinirTextoDLL(r.Texto3, QStringLiteral("Ação"));
    DefinirTextoDLL(r.Texto13, QStringLiteral("fim"));

    QByteArray esperado(3584, '\0');
    esperado.replace(0, 2, "\x01W");
    esperado.replace(768, 5, hex("0441e7e36f")); // Windows-1252: ç E7, ã E3
    esperado.replace(3328, 4, "\x03" "fim");
    QCOMPARE(bytesDe(r).toHex(' '), esperado.toHex(' '));
    // Reading decodes the single-byte encoding back, so the accented letters survive the round
    // trip.
    QCOMPARE(LerTextoDLL(r.Texto3), QStringLiteral("Ação"));
}

// 280 bytes with entries 28 bytes apart means ten entries. Within an entry, NSR takes 0 to 3, PIS
// starts at 8, Dia and Mes take 21 and 22, and byte 23 stays zero. Ano (2024 = 0x07E8 as e8 07),
// Hora and Minuto fill 24 to 27.
void TstVendorBinding::marcacao()
{
    TBlocoMarcacoesDLL bloco{};
    QCOMPARE(sizeof bloco, size_t(280));
    TMarcacaoDLL &m = bloco[1];
    m.NSR = 0x01020304;
    DefinirTextoDLL(m.PIS, QStringLiteral("012345678901"));
    m.Dia = 5;
    m.Mes = 3;
    m.Ano = 2024;
    m.Hora = 7;
    m.Minuto = 9;

    QByteArray esperado(28, '\0');
    esperado.replace(0, 4, hex("04030201"));
    esperado.replace(8, 13, "\x0c" "012345678901");
    esperado.replace(21, 2, hex("0503"));
    esperado.replace(24, 4, hex("e8070709"));
    QCOMPARE(bytesDe(bloco).mid(28, 28).toHex(' '), esperado.toHex(' '));
    // Entry 0 was never written, so writes through bloco[1] must land only in the second entry.
    QCOMPARE(bytesDe(bloco).left(28), QByteArray(28, '\0'));
}

// 300 characters are cut to 255, the most one length byte can count.
void TstVendorBinding::textoMaiorQueOCampo()
{
    TRegistroDLL r{};
    DefinirTextoDLL(r.Texto8, QString(300, u'x'));
    QCOMPARE(int(r.Texto8.Tamanho), 255);
    QCOMPARE(LerTextoDLL(r.Texto8), QString(255, u'x'));

    // A length byte the field cannot hold reads no further than the field.
    TMarcacaoDLL m{};
    // The PIS field holds 12 characters, so a length of 200 still reads only those 12.
    m.PIS.Tamanho = 200;
    std::memset(m.PIS.Caracteres, '1', sizeof m.PIS.Caracteres);
    QCOMPARE(LerTextoDLL(m.PIS), QStringLiteral("111111111111"));
}

// The 99 passed to ModeloDLL comes back for models without a number of their own, as with
// TcMRWTech and TcMNenhum here.
void TstVendorBinding::modeloDLL_data()
{
    QTest::addColumn<int>("modelo");
    QTest::addColumn<int>("numero");
    QTest::newRow("Card") << int(TcMRW_Card) << 1;
    QTest::newRow("BIOProx") << int(TcMRW_BIOProx) << 2;
    QTest::newRow("Bio-MBC") << int(TcMRW_Bio_MBC) << 8;
    QTest::newRow("BioProx-C") << int(TcMRW_BioProx_C) << 10;
    QTest::newRow("RWTech TCP") << int(TcMRWTech) << 99;
    QTest::newRow("nenhum") << int(TcMNenhum) << 99;
}

void TstVendorBinding::modeloDLL()
{
    QFETCH(int, modelo);
    QFETCH(int, numero);
    QCOMPARE(int(ModeloDLL(TModeloREP(modelo), 99)), numero);
}

// No load is tried until the driver needs the library: state 0 before the first call, 2 after the
// failed load. The employer object keeps its name.
void TstVendorBinding::bibliotecaAusente()
{
    BibliotecaSimulada stub("PRX_AUTHOTELCOM");
    const QString caminho = stub.pasta() + QStringLiteral("/lib/libauthotelcom.so");
    stub.apontar(QStringLiteral("authotelcom"), caminho);
    QCOMPARE(int(EstadoDLL()), 0);

    TREPRwTechDLL driver;
    driver.Porta = QStringLiteral("3000");
    driver.Modelo = TcMRW_BioProx_C;
    TEmpregador empregador;
    empregador.Nome = QStringLiteral("Mantido");
    const QString esperado =
        QStringLiteral("Nao foi possivel carregar a libauthotelcom.so: arquivo %1 não encontrado").arg(caminho);
    try {
        driver.LerEmpregador(QStringLiteral("192.168.0.10"), empregador);
        QFAIL("sem exceção");
    } catch (const ERWTechIndisponivel &e) {
        QCOMPARE(e.Mensagem(), esperado);
    }
    QCOMPARE(int(EstadoDLL()), 2);
    QCOMPARE(empregador.Nome, QStringLiteral("Mantido"));

    // The library appearing afterwards changes nothing for this run: no second attempt.
    QVERIFY(QDir().mkpath(stub.pasta() + QStringLiteral("/lib")));
    // A real library now sits at the expected path. The second call must still throw the first
    // message and reach nothing.
    QVERIFY(QFile::copy(QStringLiteral(PRX_STUB_AUTHOTELCOM), caminho));
    TListaMarcacoes marcacoes;
    try {
        driver.LerMarcacoes(QStringLiteral("192.168.0.10"), 1, marcacoes);
        QFAIL("sem exceção");
    } catch (const ERWTechIndisponivel &e) {
        QCOMPARE(e.Mensagem(), esperado);
    }
    QCOMPARE(MensagemErroDLL(), esperado);
    QVERIFY(stub.chamadas().isEmpty());
    QCOMPARE(marcacoes.Count(), 0);

    // The operations the library does not offer never reach it.
    QVERIFY(!driver.EnviarDataHora(QStringLiteral("192.168.0.10")));
}

QTEST_GUILESS_MAIN(TstVendorBinding)
#include "tst_vendor_binding.moc"
