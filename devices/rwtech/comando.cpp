/*
 * Builds, encrypts, sends and reads the command frames of the RWTech clocks and turns a reply's
 * status byte into a code and message. Each command runs inside one ExecutarCiclo, which checks
 * the key, connects, runs the exchange callback and then closes the connection. Every failure in
 * that cycle is rethrown as EComandoREP with ErroComando set. Inside the exchange, EnviarPacote
 * encrypts a whole frame with the owner's key. LerEtratarResposta reads a reply, skips leading
 * filler blocks, decrypts it and stores its status in ErroComando. LerDados and the confirmation
 * exchange check that status before going on.
 */
#include "devices/rwtech/comando.h"

#include "core/base/padroes.h"
#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/reprwtech.h"

namespace {

// The log shows frame headers only: a data block may carry passwords or templates.
constexpr int kCabecalhoCifrado = 32;
// Filler blocks skipped in front of one packet; past this the clock is taken as garbled.
constexpr int kMaxPreenchimento = 64;

bool ePreenchimento(const QByteArray &plano)
{
    for (char c : plano)
        if (static_cast<quint8>(c) != 0xFF)
            return false;
    // Only blocks of nothing but 0xFF count as filler; an empty plain text does not.
    return !plano.isEmpty();
}

int portaDe(const QString &texto)
{
    bool ok = false;
    // The text is trimmed and read in base 10; non-numeric text or a value outside 0 to 65535
    // raises EConvertError.
    const int porta = texto.trimmed().toInt(&ok, 10);
    if (!ok || porta < 0 || porta > 65535)
        throw EConvertError(QStringLiteral("'%1' não é uma porta válida").arg(texto));
    return porta;
}

}

TcFlagErroComando &TcFlagErroComando::SetErro(int Value)
{
    Erro = Value;
    Mensagem = MensagemDoErro(Value);
    return *this;
}

// Codes below 200 are the status byte the clock returns at offset 20. Codes 200, 201, 202 and 400
// are set by this file's own checks. Codes 69, 84 and 500 all read as success, and any unlisted
// code gives the unknown-error text.
QString TcFlagErroComando::MensagemDoErro(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("Erro de BCC!");
    case 2: return QStringLiteral("Hora inválida!");
    case 4: return QStringLiteral("Comando não suportado ou desconhecido!");
    case 5: return QStringLiteral("Erro não especificado!");
    case 8: return QStringLiteral("PIS não encontrado!");
    case 16: return QStringLiteral("Identificador inconsistente!");
    case 17: return QStringLiteral("Funcionário não cadastrado no relógio!");
    case 18: return QStringLiteral("Código recusado!");
    case 19: return QStringLiteral("Espaço insuficiente!");
    case 69: return QStringLiteral("Sucesso!");
    case 84: return QStringLiteral("Sucesso!");
    case 96: return QStringLiteral("Frame recebido com erro!");
    case 200: return QStringLiteral("Comunicação não estabelecida!");
    case 201: return QStringLiteral("Retorno Inconsistente!");
    case 202: return QStringLiteral("Ocorreu exceção durante a operação!");
    case 203: return QStringLiteral("Relógio não ajustado!");
    case 204: return QStringLiteral("Horário de verão não ajustado!");
    case 205: return QStringLiteral("Nenhum funcionário cadastrado!");
    case 206: return QStringLiteral("Nenhuma marcação de ponto recebida!");
    case 400: return QStringLiteral("Erro ao Finalizar Conexão!");
    case 500: return QStringLiteral("Sucesso!");
    default: return QStringLiteral("Erro desconhecido!");
    }
}

TCComando::TCComando(TREPRwTech *AOwner)
    : FOwner(AOwner)
{
    // The port is parsed at construction, so a bad port raises before any connection is tried.
    Port = portaDe(AOwner->Porta);
    TimeoutConexao = AOwner->TimeoutConexao;
    TimeoutLeitura = AOwner->TimeoutLeitura;
}

TCComando::TCComando(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner)
{
    Host = vIP;
}

TCComandoCPF::TCComandoCPF(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComando(AOwner, vIP)
    , CPF(CPFComando(vCPF))
{
    try {
        // The CPF is packed once into the bytes that go with every frame. Any device error while
        // packing is reported as a refused CPF, quoting the text as given.
        TextoParaBytes6(CPF, FCpfBytes);
    } catch (const EDispositivo &) {
        throw EDadoRecusado(QStringLiteral("CPF do responsável pelo relógio inválido: '%1'").arg(vCPF));
    }
}

// With a 4-byte parameter, a 4-byte size and a 6-byte CPF or PIS, the command lands at byte 5 and
// the flag at byte 20. The BCC over bytes 0 to 20 lands at byte 21 and the end byte at 22. These
// are the offsets ValidarComando, TratarResposta and ValidarBCC read.
QByteArray TCComando::criarPacoteCabecalho(int Start, int CodigoComando, const QByteArray &Parametro,
                                           const QByteArray &Tamanho, const QByteArray &CpfPis,
                                           quint8 Flag, int End)
{
    QByteArray frame;
    frame.reserve(rwtech::TamanhoFrame);
    AdicionarByte(frame, static_cast<quint8>(Start));
    AdicionarBytes(frame, QByteArray(4, '\0'));
    AdicionarByte(frame, static_cast<quint8>(CodigoComando));
    AdicionarBytes(frame, Parametro);
    AdicionarBytes(frame, Tamanho);
    AdicionarBytes(frame, CpfPis);
    AdicionarByte(frame, Flag);
    AdicionarByte(frame, CalcularBCC(frame));
    AdicionarByte(frame, static_cast<quint8>(End));
    return frame;
}

void TCComando::EnviaBuffer(const QByteArray &Buffer, const QString &Hash)
{
    // Only the plain header and the first 32 encrypted bytes are logged, never the data block.
    FOwner->Log.Adicionar(QStringLiteral("Pacote descriptografado enviado pro REP"),
                          Buffer.left(rwtech::TamanhoFrame));
    const QByteArray cifrado = CriptografarPacote(Buffer, Hash);
    FOwner->Log.Adicionar(QStringLiteral("Pacote criptografado enviado pro REP"),
                          cifrado.left(kCabecalhoCifrado));
    EnviaBytes(cifrado);
}

QByteArray TCComando::LerResposta(int QtdBytesBuffer, const QString &Hash)
{
    // -1 marks that nothing was read; if the reply ends up empty, TratarResposta turns it into
    // 200.
    FQdeLida = -1;
    // The first block alone: it may be filler, and then the packet starts with the next one.
    const int primeiro = qMin(QtdBytesBuffer, rwtech::TamanhoBloco);
    QByteArray recebido(primeiro, '\0');
    QByteArray primeiroPlano;
    int n = RecebeBytes(recebido, 0, primeiro);
    int ignorados = 0;
    // Each full block is decrypted to test for filler, and up to 64 filler blocks are dropped,
    // each replaced by a fresh read into the same buffer. The first block that is not filler stays
    // decrypted in primeiroPlano.
    while (n == rwtech::TamanhoBloco) {
        primeiroPlano = DescriptografarPacote(recebido, Hash);
        if (ignorados >= kMaxPreenchimento || !ePreenchimento(primeiroPlano))
            break;
        ++ignorados;
        primeiroPlano.clear();
        n = RecebeBytes(recebido, 0, primeiro);
    }
    if (ignorados > 0)
        FOwner->Log.Adicionar(QStringLiteral("Blocos de preenchimento ignorados: %1").arg(ignorados));
    // Nothing read, or the connection ending after filler, leaves FQdeLida at -1.
    if (n <= 0)
        return QByteArray();
    recebido.truncate(n);
    // The rest is read only when the first block arrived whole; e.g. 48 expected means 16 bytes
    // now and 32 more here.
    if (n == primeiro && QtdBytesBuffer > primeiro) {
        QByteArray resto(QtdBytesBuffer - primeiro, '\0');
        const int m = RecebeBytes(resto, 0, resto.size());
        if (m > 0)
            recebido.append(resto.left(m));
    }
    // The count is taken before the partial block is cut. If nothing decryptable is left,
    // LerEtratarResposta uses this count; e.g. 10 bytes read give an empty reply with a count of
    // 10, so the status is 201 and not 200.
    FQdeLida = recebido.size();
    // A partial last block cannot be decrypted; the reply check sees the shorter length.
    recebido.truncate(recebido.size() - recebido.size() % rwtech::TamanhoBloco);
    if (recebido.isEmpty())
        return QByteArray();
    FOwner->Log.Adicionar(QStringLiteral("Pacote criptografado retornado pelo REP"),
                          recebido.left(kCabecalhoCifrado));
    // The first block was already decrypted in the filler loop, so only the bytes after it are
    // decrypted here.
    const QByteArray plano = primeiroPlano + DescriptografarPacote(recebido.mid(primeiroPlano.size()), Hash);
    FOwner->Log.Adicionar(QStringLiteral("Pacote descriptografado retornado pelo REP"),
                          plano.left(rwtech::TamanhoFrame));
    return plano;
}

bool TCComando::ValidarBCC(const QByteArray &Pacote)
{
    // 22 bytes are the fewest that hold bytes 0 to 20 and the BCC at byte 21.
    if (Pacote.size() < 22)
        return false;
    return CalcularBCC(Pacote.left(21)) == static_cast<quint8>(Pacote.at(21));
}

bool TCComando::ValidarComando(const QByteArray &Pacote, int CodigoComandoEsperado)
{
    return Pacote.size() > 5 && static_cast<quint8>(Pacote.at(5)) == CodigoComandoEsperado;
}

TcFlagErroComando TCComando::TratarResposta(int CodigoComandoEsperado, const QByteArray &RetornoReal,
                                            int QdeRecebida, int QdeEsperada)
{
    TcFlagErroComando status;
    // Checks run in order: size, BCC, command byte, and then the clock's own status byte at offset
    // 20 becomes the result.
    if (QdeRecebida == QdeEsperada && RetornoReal.size() >= rwtech::TamanhoFrame) {
        if (!ValidarBCC(RetornoReal))
            status.SetErro(1);
        else if (!ValidarComando(RetornoReal, CodigoComandoEsperado))
            status.SetErro(201);
        else
            status.SetErro(static_cast<quint8>(RetornoReal.at(20)));
    } else if (QdeRecebida == -1) {
        status.SetErro(200);
    } else {
        status.SetErro(201);
    }
    return status;
}

QString TCComando::CPFComando(const QString &vCPF)
{
    QString cpf = vCPF;
    cpf.remove(QLatin1Char('.'));
    cpf.remove(QLatin1Char('-'));
    if (cpf.isEmpty())
        cpf = Padrao(QStringLiteral("rwtech/cpfresponsavel"));
    return cpf;
}

QByteArray TCComando::LerEtratarResposta(int QtdBytesEsperada, int CodigoComando)
{
    const QByteArray resposta = LerResposta(QtdBytesEsperada, FOwner->Chave);
    // An empty reply has no size of its own, so the raw count recorded by LerResposta is compared.
    const int recebida = resposta.isEmpty() ? FQdeLida : resposta.size();
    ErroComando = TratarResposta(CodigoComando, resposta, recebida, QtdBytesEsperada);
    return resposta;
}

void TCComando::EnviarPacote(const QByteArray &buffer)
{
    EnviaBuffer(buffer, FOwner->Chave);
}

QByteArray TCComando::LerDados(int n, int CodigoComando)
{
    // The reply is read as header plus n data bytes, rounded up to whole blocks. The data starts
    // right after the header, and fill bytes past n are dropped.
    const QByteArray pacote = LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame + n), CodigoComando);
    // Any status but success or continue gives an empty array, with the reason left in
    // ErroComando.
    if (ErroComando.Erro != rwtech::StatusSucesso && ErroComando.Erro != rwtech::StatusContinua)
        return QByteArray();
    return pacote.mid(rwtech::TamanhoFrame, n);
}

void TCComando::LerComConfirmacao(int codigo, const QByteArray &cpfPis,
                                  const std::function<TcFlagErroComando(const QByteArray &)> &tratar)
{
    const QByteArray zero4(4, '\0');
    // The request carries zero parameter and size. The confirmation sends total 1, index 1, a
    // zeroed CPF/PIS and the continue flag, and it goes out only after tratar accepts the reply.
    const QByteArray pedido = rwtech::Frame(codigo, zero4, zero4, cpfPis, rwtech::FlagPedido);
    const QByteArray confirmacao =
        rwtech::Frame(codigo, rwtech::TotalIndice(1, 1), zero4, QByteArray(6, '\0'), rwtech::FlagContinuar);
    ExecutarCiclo([&] {
        EnviarPacote(pedido);
        const QByteArray resposta = LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), codigo);
        if (ErroComando.Erro != rwtech::StatusSucesso)
            return;
        ErroComando = tratar(resposta);
        if (ErroComando.Erro == rwtech::StatusSucesso)
            EnviarPacote(confirmacao);
    });
}

void TCComandoCPF::EnviarAjuste(int codigo, const QByteArray &parametro, const QByteArray &tamanho)
{
    const QByteArray pedido = rwtech::Frame(codigo, parametro, tamanho, FCpfBytes, rwtech::FlagPedido);
    ExecutarCiclo([&] {
        EnviarPacote(pedido);
        LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), codigo);
    });
}

void TCComando::ExecutarCiclo(const std::function<void()> &troca, bool finalizar)
{
    // Starting at success means a cycle whose exchange sets no status ends as success.
    ErroComando.SetErro(rwtech::StatusSucesso);
    // A bad key would only surface as an exception in the middle of the exchange.
    if (!ChaveValida(FOwner->Chave)) {
        ErroComando.SetErro(202);
        throw EChaveInvalida();
    }
    try {
        // A connect failure is 200, a failure during the exchange is 202 and a failure on closing
        // is 400. After an exchange failure the connection is closed before rethrowing.
        Conectar();
    } catch (const std::exception &e) {
        ErroComando.SetErro(200);
        throw EComandoREP(ErroComando, QString::fromStdString(e.what()));
    }
    try {
        troca();
    } catch (const EConexaoFechada &e) {
        // a reply cut short is told as such, with the clock it came from
        ErroComando.SetErro(202);
        FinalizaConexao();
        throw EComandoREP(ErroComando, e.Mensagem(),
                          QStringLiteral("A resposta do relógio %1:%2 veio cortada: o relógio fechou a conexão antes de "
                                         "enviá-la inteira.")
                              .arg(Host)
                              .arg(Port));
    } catch (const std::exception &e) {
        ErroComando.SetErro(202);
        FinalizaConexao();
        throw EComandoREP(ErroComando, QString::fromStdString(e.what()));
    }
    // With finalizar false, the connection stays open after a successful exchange.
    if (!finalizar)
        return;
    try {
        FinalizaConexao();
    } catch (const std::exception &e) {
        ErroComando.SetErro(400);
        throw EComandoREP(ErroComando, QString::fromStdString(e.what()));
    }
}

namespace rwtech {

QByteArray Frame(int codigo, const QByteArray &parametro, const QByteArray &tamanho, const QByteArray &cpfPis,
                 quint8 flag)
{
    return TCComando::criarPacoteCabecalho(Inicio, codigo, parametro, tamanho, cpfPis, flag, Fim);
}

QByteArray TotalIndice(int total, int indice)
{
    QByteArray r;
    // Both values are cut to 16 bits and written big-endian, total first; e.g. total 1 and index 1
    // give 00 01 00 01.
    InteiroParaBytes(2, total & 0xFFFF, r);
    InteiroParaBytes(2, indice & 0xFFFF, r);
    return r;
}

QByteArray ComDados(const QByteArray &cabecalho, const QByteArray &dados)
{
    QByteArray r = cabecalho;
    r.append(dados);
    // The trailing byte XORs the data checksum with the header's BCC at byte 21 and the end byte.
    AdicionarByte(r, CalcularChecksum(dados) ^ static_cast<quint8>(cabecalho.at(21)) ^ Fim);
    return r;
}

QByteArray PISParaBCD(const QString &pis)
{
    QByteArray r;
    try {
        // Texts over 12 characters skip conversion, and any conversion error clears the result, so
        // only exactly 6 BCD bytes get past the size check.
        if (pis.size() <= 12)
            TextoParaBCD(pis, r, 6);
    } catch (const EDispositivo &) {
        r.clear();
    }
    if (r.size() != 6)
        throw EDadoRecusado(QStringLiteral("PIS inválido para o relógio: '%1' (de 1 a 12 dígitos)").arg(pis));
    return r;
}

}
