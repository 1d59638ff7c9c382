/*
 * Checks the parts of the RWTech protocol that need no clock: AES block and packet encryption with
 * 0xFF padding, key parsing, building and checking the 23-byte frames, status codes and their
 * texts, the hex log line and the CPF sent with commands. Each case calls the functions directly.
 * initTestCase only points the home environment variable at an empty temporary folder and reloads
 * the defaults, so Padrao reads them from that fresh folder.
 */
#include "core/base/padroes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/comando.h"
#include "devices/rwtech/logmanager.h"
#include "devices/rwtech/reprwtech.h"

#include <QtTest>

namespace {

QByteArray hex(const char *texto)
{
    return QByteArray::fromHex(texto);
}

// A well-formed 23-byte reply: code, status byte and BCC.
QByteArray resposta(quint8 codigo, quint8 status)
{
    QByteArray f(23, '\0');
    f[0] = 0x0A;
    f[5] = static_cast<char>(codigo);
    f[20] = static_cast<char>(status);
    // The BCC is the XOR of bytes 0 to 20, code and status included. Byte 21 holds it and 0x40
    // closes the frame.
    quint8 bcc = 0;
    for (int i = 0; i < 21; ++i)
        bcc ^= static_cast<quint8>(f.at(i));
    f[21] = static_cast<char>(bcc);
    f[22] = 0x40;
    return f;
}

}

class TstRwtechProtocolo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aesConhecido_data();
    void aesConhecido();
    void preenchimento_data();
    void preenchimento();
    void chaves_data();
    void chaves();
    void frameDePedido();
    void conferenciaDaResposta_data();
    void conferenciaDaResposta();
    void textosDeStatus();
    void linhaDoLog();
    void cpfDoComando();

private:
    // Temporary home folder, removed when the test object is destroyed.
    QTemporaryDir m_home;
};

void TstRwtechProtocolo::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Must come before RecarregarPadroes so the defaults are loaded from the temporary folder.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    RecarregarPadroes();
}

// FIPS-197, appendix C.
void TstRwtechProtocolo::aesConhecido_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QByteArray>("cifrado");
    QTest::newRow("AES-128") << "000102030405060708090a0b0c0d0e0f" << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192") << "000102030405060708090a0b0c0d0e0f1011121314151617"
                             << hex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256") << "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
                             << hex("8ea2b7ca516745bfeafc49904b496089");
}

// Both layers are checked: the packet functions take the hex key text, and the block functions
// take the bytes from ChaveParaBytes. All three key sizes go through the same calls.
void TstRwtechProtocolo::aesConhecido()
{
    QFETCH(QString, chave);
    QFETCH(QByteArray, cifrado);
    const QByteArray plano = hex("00112233445566778899aabbccddeeff");
    QCOMPARE(CriptografarPacote(plano, chave), cifrado);
    QCOMPARE(DescriptografarPacote(cifrado, chave), plano);
    QCOMPARE(CriptografarBloco(plano, ChaveParaBytes(chave)), cifrado);
    QCOMPARE(DescriptografarBloco(cifrado, ChaveParaBytes(chave)), plano);
}

void TstRwtechProtocolo::preenchimento_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("cifrado");
    // TamanhoCriptografado rounds up to whole 16-byte blocks: 0 stays 0, 16 stays 16, 23 becomes
    // 32, 292 becomes 304 and 213 becomes 224.
    QTest::newRow("vazio") << 0 << 0;
    QTest::newRow("frame") << 23 << 32;
    QTest::newRow("bloco exato") << 16 << 16;
    QTest::newRow("frame com bloco de 268 e checksum") << 292 << 304;
    QTest::newRow("pacote de 10 marcacoes") << 213 << 224;
}

void TstRwtechProtocolo::preenchimento()
{
    QFETCH(int, tamanho);
    QFETCH(int, cifrado);
    const QString chave = QStringLiteral("2b7e151628aed2a6abf7158809cf4f3c");
    QByteArray dados(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i)
        dados[i] = static_cast<char>(i * 7);
    QCOMPARE(TamanhoCriptografado(tamanho), cifrado);
    const QByteArray c = CriptografarPacote(dados, chave);
    QCOMPARE(c.size(), cifrado);
    // The filler of the last block is 0xFF, and each block stands alone (ECB).
    const QByteArray p = DescriptografarPacote(c, chave);
    QCOMPARE(p.left(tamanho), dados);
    // Everything past the data decrypts to 0xFF: 9 bytes for 23, 12 for 292, none for 16.
    QCOMPARE(p.mid(tamanho), QByteArray(cifrado - tamanho, char(0xFF)));
    // Decrypting the second block alone gives the same slice as decrypting the whole, which only
    // holds when blocks do not chain.
    if (cifrado >= 32)
        QCOMPARE(DescriptografarPacote(c.mid(16, 16), chave), p.mid(16, 16));
}

void TstRwtechProtocolo::chaves_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("bytes"); // 0: refused
    QTest::newRow("32 digitos") << "000102030405060708090a0b0c0d0e0f" << 16;
    // With 33 digits only the first 32 are used, yet 40 digits are refused.
    QTest::newRow("33o digito ignorado") << "000102030405060708090a0b0c0d0e0f7" << 16;
    QTest::newRow("48 digitos") << QString(48, QLatin1Char('A')) << 24;
    QTest::newRow("64 digitos") << QString(64, QLatin1Char('f')) << 32;
    QTest::newRow("30 digitos") << QString(30, QLatin1Char('1')) << 0;
    QTest::newRow("40 digitos") << QString(40, QLatin1Char('1')) << 0;
    QTest::newRow("vazia") << QString() << 0;
    QTest::newRow("nao hexadecimal") << "000102030405060708090a0b0c0d0eZZ" << 0;
}

void TstRwtechProtocolo::chaves()
{
    QFETCH(QString, chave);
    QFETCH(int, bytes);
    if (bytes > 0) {
        QCOMPARE(ChaveParaBytes(chave).size(), bytes);
        QCOMPARE(CriptografarPacote(QByteArray(23, 'x'), chave).size(), 32);
        return;
    }
    // A refused key makes ChaveValida false and makes CriptografarPacote throw EChaveInvalida
    // rather than encrypt.
    QVERIFY(!ChaveValida(chave));
    try {
        CriptografarPacote(QByteArray(23, 'x'), chave);
        QFAIL("a chave deveria ser recusada");
    } catch (const EChaveInvalida &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("Chave criptográfica inválida"));
    }
}

void TstRwtechProtocolo::frameDePedido()
{
    // Punch download from NSR 1234: 0A, 4 zeros, F0, NSR, count 10, no CPF, request, BCC, 40.
    const QByteArray frame = TCComando::criarPacoteCabecalho(0x0A, 0xF0, hex("000004D2"), hex("0000000A"),
                                                             QByteArray(6, '\0'), 0x00, 0x40);
    // Comparing the whole frame pins the BCC (0x26 here) to byte 21 and the 0x40 end marker after
    // it.
    QCOMPARE(frame, hex("0A00000000F0000004D20000000A000000000000002640"));
    QVERIFY(TCComando::ValidarBCC(frame));
    QVERIFY(TCComando::ValidarComando(frame, 0xF0));
    // ValidarComando accepts only the command byte it is given, so a 0xBD check fails on this 0xF0
    // frame.
    QVERIFY(!TCComando::ValidarComando(frame, 0xBD));
}

void TstRwtechProtocolo::conferenciaDaResposta_data()
{
    QTest::addColumn<QByteArray>("retorno");
    QTest::addColumn<int>("recebida");
    QTest::addColumn<int>("esperada");
    QTest::addColumn<int>("status");

    QByteArray bccErrado = resposta(0xF0, 0x54);
    // Flipping the low bit of byte 21 breaks the BCC and nothing else.
    bccErrado[21] = static_cast<char>(bccErrado.at(21) ^ 1);
    QByteArray bccErradoCodigoErrado = resposta(0xBD, 0x54);
    bccErradoCodigoErrado[21] = static_cast<char>(bccErradoCodigoErrado.at(21) ^ 1);

    // 84 ('T') and 69 ('E') both read as success. Other statuses come back unchanged as Erro, even
    // 0x99, which has no text of its own.
    QTest::newRow("sucesso T") << resposta(0xF0, 0x54) << 32 << 32 << 84;
    QTest::newRow("continua E") << resposta(0xF0, 0x45) << 32 << 32 << 69;
    QTest::newRow("erro do relogio") << resposta(0xF0, 4) << 32 << 32 << 4;
    QTest::newRow("BCC errado com T") << bccErrado << 32 << 32 << 1;
    // The BCC is checked before the command code, so a frame wrong in both reports 1, not 201.
    QTest::newRow("BCC vem antes do codigo") << bccErradoCodigoErrado << 32 << 32 << 1;
    QTest::newRow("outro comando") << resposta(0xBD, 0x54) << 32 << 32 << 201;
    // recebida -1 means nothing was read, giving 200. A length other than esperada gives 201.
    QTest::newRow("nada recebido") << QByteArray() << -1 << 32 << 200;
    QTest::newRow("tamanho errado") << resposta(0xF0, 0x54) << 16 << 32 << 201;
    QTest::newRow("status desconhecido") << resposta(0xF0, 0x99) << 32 << 32 << 0x99;
}

void TstRwtechProtocolo::conferenciaDaResposta()
{
    QFETCH(QByteArray, retorno);
    QFETCH(int, recebida);
    QFETCH(int, esperada);
    QFETCH(int, status);
    const TcFlagErroComando r = TCComando::TratarResposta(0xF0, retorno, recebida, esperada);
    QCOMPARE(r.Erro, status);
    // Mensagem always follows from Erro through MensagemDoErro.
    QCOMPARE(r.Mensagem, TcFlagErroComando::MensagemDoErro(status));
}

void TstRwtechProtocolo::textosDeStatus()
{
    const QList<QPair<int, const char *>> tabela = {
        {1, "Erro de BCC!"}, {2, "Hora inválida!"}, {4, "Comando não suportado ou desconhecido!"},
        {5, "Erro não especificado!"}, {8, "PIS não encontrado!"}, {16, "Identificador inconsistente!"},
        {17, "Funcionário não cadastrado no relógio!"}, {18, "Código recusado!"}, {19, "Espaço insuficiente!"},
        {69, "Sucesso!"}, {84, "Sucesso!"}, {96, "Frame recebido com erro!"},
        {200, "Comunicação não estabelecida!"}, {201, "Retorno Inconsistente!"},
        {202, "Ocorreu exceção durante a operação!"}, {203, "Relógio não ajustado!"},
        {204, "Horário de verão não ajustado!"}, {205, "Nenhum funcionário cadastrado!"},
        {206, "Nenhuma marcação de ponto recebida!"}, {400, "Erro ao Finalizar Conexão!"}, {500, "Sucesso!"},
        {3, "Erro desconhecido!"}, {0x99, "Erro desconhecido!"}};
    // 3 and 0x99 have no entry and fall back to the unknown-error text; 69, 84 and 500 all map to
    // "Sucesso!".
    for (const auto &[codigo, texto] : tabela)
        QCOMPARE(TcFlagErroComando::MensagemDoErro(codigo), QString::fromUtf8(texto));
    TcFlagErroComando novo;
    // A new flag starts at 84, so a command that never sets an error reads as success. SetErro
    // returns the flag carrying the matching text.
    QCOMPARE(novo.Erro, 84);
    QCOMPARE(novo.SetErro(17).Mensagem, QStringLiteral("Funcionário não cadastrado no relógio!"));
}

void TstRwtechProtocolo::linhaDoLog()
{
    TLogManager log;
    log.Adicionar(QStringLiteral("sem destino"), hex("0A")); // no sink: nothing happens
    QStringList linhas;
    log.MemoLog = [&](const QString &l) { linhas << l; };
    log.Adicionar(QStringLiteral("Pacote"), hex("0A00FF"));
    log.Adicionar(QStringLiteral("texto"));
    // A line with bytes is the label, a colon and the bytes as upper-case hex separated by spaces;
    // a line without bytes is just the text.
    QCOMPARE(linhas, QStringList({"Pacote: 0A 00 FF", "texto"}));
}

void TstRwtechProtocolo::cpfDoComando()
{
    // An empty CPF falls back to the rwtech/cpfresponsavel default; punctuation is stripped,
    // leaving the 11 digits.
    QCOMPARE(TCComando::CPFComando(QString()), QStringLiteral("11111111111"));
    QCOMPARE(TCComando::CPFComando(QStringLiteral("123.456.789-01")), QStringLiteral("12345678901"));
    QCOMPARE(Padrao(QStringLiteral("rwtech/cpfresponsavel")), QStringLiteral("11111111111"));
}

QTEST_GUILESS_MAIN(TstRwtechProtocolo)
#include "tst_rwtech_protocolo.moc"
