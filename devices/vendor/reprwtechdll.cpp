/*
 * Driver for the models served by the vendor library. Anonymous helpers build the parameter block
 * for each kind of exchange and turn the library's fixed records into users and punches. Record
 * operations check the address length, then call the Chamar wrappers with PrimeiraChamada set on
 * the opening call and cleared on later ones. Once the opening call succeeds, they end the
 * exchange with ChamarFecharComunicacao. Paper and daylight-saving reads instead send a two-letter
 * command through ExecutarConfigura. Operations the library does not offer return false without
 * calling it.
 */
#include "devices/vendor/reprwtechdll.h"

#include "devices/model/rotinasbytes.h"
#include "devices/vendor/rwtechdllfuncoes.h"

#include <QLocale>

namespace {

// These kinds only decide which fields parametros fills.
enum class Troca { Empregador, EnvioUsuario, LeituraUsuario, Marcacoes };

constexpr int kTamanhoEndereco = 15;

// The library keeps the address in a 15-character field; a longer one would reach it cut,
// pointing at another host, so it is refused.
void verificarEndereco(const QString &vIP)
{
    if (vIP.size() > kTamanhoEndereco)
        throw EDispositivo(QStringLiteral("O endereço do relógio \"%1\" tem mais de %2 caracteres e não pode ser "
                                          "usado com a biblioteca do fabricante.")
                               .arg(vIP)
                               .arg(kTamanhoEndereco));
}

quint16 portaTCP(const QString &porta)
{
    bool ok = false;
    // An empty, negative or non-numeric text fails toUInt, and "70000" passes it but exceeds
    // 65535, so all of these raise.
    const uint valor = porta.toUInt(&ok);
    if (!ok || valor > 65535)
        throw EConvertError(QStringLiteral("'%1' não é uma porta TCP válida").arg(porta));
    return quint16(valor);
}

TParametrosDLL parametros(Troca troca, const QString &vIP, const QString &porta, TModeloREP modelo)
{
    TParametrosDLL p{};
    // Only a send announces one record out of one. Reads start with zero counts, which the library
    // fills.
    if (troca == Troca::EnvioUsuario) {
        p.RegistrosTotal = 1;
        p.RegistroAtual = 1;
    }
    // Marks the opening call of an exchange; callers set it to 0 for the calls that follow.
    p.PrimeiraChamada = 1;
    p.Situacao = 0;
    p.PortaTCP = portaTCP(porta);
    p.ByteFixo = 2;
    // A model outside the library's range gives code 0.
    p.CodigoModelo = ModeloDLL(modelo, 0);
    DefinirTextoDLL(p.EnderecoIP, vIP);
    // Punch exchanges leave TextoFixo empty.
    if (troca != Troca::Marcacoes)
        DefinirTextoDLL(p.TextoFixo, QStringLiteral("N"));
    p.VelocidadeDLL = 9600;
    return p;
}

bool nenhumRegistro(const TParametrosDLL &p)
{
    // All three being zero after the opening call means the clock returned no record.
    return p.Situacao == 0 && p.RegistrosTotal == 0 && p.RegistroAtual == 0;
}

qint32 inteiroOuZero(const QString &texto)
{
    bool ok = false;
    const qint32 v = texto.toInt(&ok);
    return ok ? v : 0;
}

void LerRegistroUsuario(const TRegistroDLL &r, TUsuarios &lista)
{
    TUsuario &u = lista.New();
    u.name = LerTextoDLL(r.Texto8);
    u.pis = LerTextoDLL(r.Texto2);
    // A card or code that is not numeric becomes 0.
    u.rfid = inteiroOuZero(LerTextoDLL(r.Texto10));
    u.code = inteiroOuZero(LerTextoDLL(r.Texto1));
    // Any value other than "0", an empty one included, marks the user as admin.
    u.admin = LerTextoDLL(r.Texto12) != QLatin1String("0");
    QString senha;
    // Only digits are kept, so "a0-12" gives "012" before RemoverZerosEsquerda.
    for (const QChar c : LerTextoDLL(r.Texto11))
        if (c >= u'0' && c <= u'9')
            senha += c;
    u.password = RemoverZerosEsquerda(senha);
}

// Blanks and control characters at both ends.
QString aparar(const QString &texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto.at(i).unicode() <= 0x20)
        ++i;
    while (f > i && texto.at(f - 1).unicode() <= 0x20)
        --f;
    return texto.mid(i, f - i);
}

QString pis12(const QString &pis)
{
    // "123" becomes "000000000123", and a 13-character PIS keeps its first 12.
    return pis.size() >= 12 ? pis.left(12) : pis.rightJustified(12, QLatin1Char('0'));
}

void LerBlocoMarcacoes(const TBlocoMarcacoesDLL &bloco, TListaMarcacoes &lista)
{
    for (const TMarcacaoDLL &slot : bloco) {
        // NSR 0 marks an unused slot; LerMarcacoes zeroes every slot after each block, so a
        // shorter next block does not repeat earlier punches.
        if (slot.NSR == 0)
            continue;
        TMarcacao &m = lista.New();
        m.NSR = qint32(slot.NSR);
        m.PIS = pis12(aparar(LerTextoDLL(slot.PIS)));
        m.Data = FormatarByte2(slot.Dia) + u'/' + FormatarByte2(slot.Mes) + u'/' + QString::number(slot.Ano);
        m.Hora = FormatarByte2(slot.Hora) + u':' + FormatarByte2(slot.Minuto);
    }
}

}

QString TREPRwTechDLL::ExecutarLeitura(const QString &vIP, const QString &comando)
{
    verificarEndereco(vIP);
    // Ten texts and eight integers, in the order ExecutarConfigura passes them to configura; the
    // command comes first and the address second.
    return ExecutarConfigura({comando, vIP, QString(), Porta, QStringLiteral("U,") + u'0', QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01")},
                             {2, 1, 1, 0, 0, 1, 1, 9600});
}

double TREPRwTechDLL::LerQuantidade(const QString &vIP, const QString &comando)
{
    UltimaFalha.clear();
    const QString resposta = ExecutarLeitura(vIP, comando);
    // ExecutarConfigura has already dropped two leading characters, so a reply of two or fewer
    // characters counts as no value.
    if (resposta.size() <= 2) {
        UltimaFalha = QStringLiteral("sem resposta do relógio.");
        return 0;
    }
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Under the Brazilian locale "1.500" would otherwise read as 1500; with RejectGroupSeparator
    // it raises instead.
    brasil.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double valor = brasil.toDouble(resposta.trimmed(), &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(resposta));
    // "1500" gives 1.5 and "2,5" gives 0.0025.
    return valor / 1000;
}

double TREPRwTechDLL::LerQtdPaPel(const QString &vIP)
{
    return LerQuantidade(vIP, QStringLiteral("LP"));
}

double TREPRwTechDLL::LerQtdPoucoPapel(const QString &vIP)
{
    return LerQuantidade(vIP, QStringLiteral("LO"));
}

void TREPRwTechDLL::LerHorariodeVerao(const QString &vIP, QDate &DataInicial, QDate &DataFinal)
{
    const QString resposta = ExecutarLeitura(vIP, QStringLiteral("LH"));
    if (resposta.size() <= 2)
        return;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // The initial date sits at positions 0 to 9 and the final date at 17 to 26; the characters
    // between them are skipped.
    DataInicial = QDate::fromString(resposta.mid(0, 10), formato);
    DataFinal = QDate::fromString(resposta.mid(17, 10), formato);
}

bool TREPRwTechDLL::LerPapelEnroscado(const QString &)
{
    return false;
}

bool TREPRwTechDLL::LerEmpregador(const QString &vIP, TEmpregador &vEmpregador)
{
    verificarEndereco(vIP);
    TParametrosDLL p = parametros(Troca::Empregador, vIP, Porta, Modelo);
    TRegistroDLL r{};
    if (!ChamarLeEmpregadorTCP(r, p))
        return false;
    // The follow-up call brings the record; its return value is ignored and Situacao decides
    // whether the fields are taken.
    p.PrimeiraChamada = 0;
    ChamarLeEmpregadorTCP(r, p);

    bool lido = false;
    if (p.Situacao == 0) {
        vEmpregador.Nome = LerTextoDLL(r.Texto5);
        vEmpregador.Endereco = LerTextoDLL(r.Texto6);
        const QString documento = LerTextoDLL(r.Texto3);
        // Eleven characters go to CPF and fourteen to CNPJCPF; any other length leaves both
        // unchanged.
        if (documento.size() == 11)
            vEmpregador.CPF = documento;
        else if (documento.size() == 14)
            vEmpregador.CNPJCPF = documento;
        vEmpregador.CEI = LerTextoDLL(r.Texto4);
        lido = true;
    }
    ChamarFecharComunicacao();
    return lido;
}

bool TREPRwTechDLL::LerFuncionarioPIS(const QString &vIP, const QString &pis, TUsuarios &lista)
{
    TParametrosDLL p = parametros(Troca::LeituraUsuario, vIP, Porta, Modelo);
    TRegistroDLL r{};
    DefinirTextoDLL(r.Texto2, pis);
    if (!ChamarLeTrabalhadorTCP(r, p))
        return false;
    if (nenhumRegistro(p)) {
        ChamarFecharComunicacao();
        return false;
    }
    LerRegistroUsuario(r, lista);
    ChamarFecharComunicacao();
    return true;
}

bool TREPRwTechDLL::LerTodosFuncionarios(const QString &vIP, TUsuarios &vFuncionarios)
{
    // Users are gathered locally, so if a library call raises partway through, vFuncionarios is
    // left untouched.
    TUsuarios lista;
    TParametrosDLL p = parametros(Troca::LeituraUsuario, vIP, Porta, Modelo);
    TRegistroDLL r{};
    DefinirTextoDLL(r.Texto2, QStringLiteral("0"));
    if (!ChamarLeTrabalhadorTCP(r, p))
        return false;
    if (nenhumRegistro(p)) {
        ChamarFecharComunicacao();
        return false;
    }
    LerRegistroUsuario(r, lista);
    p.PrimeiraChamada = 0;
    while (ChamarLeTrabalhadorTCP(r, p)) {
        // The test runs before the record is taken, so the call that reports RegistroAtual
        // reaching RegistrosTotal adds no user.
        if (p.RegistrosTotal == 0 || p.RegistroAtual >= p.RegistrosTotal)
            break;
        // Records with a nonzero Situacao are skipped, but reading goes on.
        if (p.Situacao == 0)
            LerRegistroUsuario(r, lista);
    }
    ChamarFecharComunicacao();
    for (const TUsuario &u : lista)
        vFuncionarios.Add(u);
    return true;
}

bool TREPRwTechDLL::LerFuncionario(const QString &vIP, TUsuarios &vFuncionarios, const TListaPIS &ListaPis)
{
    verificarEndereco(vIP);
    if (ListaPis.isEmpty())
        return LerTodosFuncionarios(vIP, vFuncionarios);
    TUsuarios lidos;
    for (const TPIS &pis : ListaPis)
        LerFuncionarioPIS(vIP, pis.NumeroPIS, lidos);
    if (lidos.isEmpty())
        return false;
    for (const TUsuario &u : lidos)
        vFuncionarios.Add(u);
    return true;
}

bool TREPRwTechDLL::LerDigital(const QString &, TUsuarios &)
{
    return false;
}

bool TREPRwTechDLL::LerMarcacoes(const QString &vIP, qint32 NSR, TListaMarcacoes &vMarcacoes)
{
    verificarEndereco(vIP);
    TParametrosDLL p = parametros(Troca::Marcacoes, vIP, Porta, Modelo);
    TBlocoMarcacoesDLL bloco{};
    bool condicao = false;
    // The loop asks for blocks while the library returns true; a nonzero Situacao stops it and is
    // reported as false.
    while (ChamarRecebeMarcacoesTCP(bloco, kSlotsMarcacaoDLL - 1, p, NSR)) {
        p.PrimeiraChamada = 0;
        if (p.Situacao != 0) {
            condicao = true;
            break;
        }
        LerBlocoMarcacoes(bloco, vMarcacoes);
        for (TMarcacaoDLL &slot : bloco)
            slot.NSR = 0;
    }
    // Also after a condition: the library's exchange must not stay open.
    ChamarFecharComunicacao();
    return !condicao;
}

bool TREPRwTechDLL::EnviarDataHora(const QString &)
{
    return false;
}

bool TREPRwTechDLL::EnviarHorarioVerao(const QString &, const QDate &, const QDate &)
{
    return false;
}

bool TREPRwTechDLL::EnviarQTDPapel(const QString &, int)
{
    return false;
}

bool TREPRwTechDLL::EnviarQTDPoucoPapel(const QString &, int)
{
    return false;
}

bool TREPRwTechDLL::EnviarEmpregador(const QString &, const TEmpregador &)
{
    return false;
}

bool TREPRwTechDLL::EnviarFuncionario(const QString &vIP, const TUsuarios &vFuncionario)
{
    UltimaFalha.clear();
    UsuariosAceitos.clear();
    if (vFuncionario.isEmpty())
        return false;
    verificarEndereco(vIP);
    QStringList recusados;
    for (const TUsuario &u : vFuncionario) {
        // Each user is an exchange of its own, starting from clean parameters.
        TParametrosDLL p = parametros(Troca::EnvioUsuario, vIP, Porta, Modelo);
        TRegistroDLL r{};
        DefinirTextoDLL(r.Texto0, QStringLiteral("W"));
        // Matricula is sent when it is filled; otherwise the numeric code goes in its place.
        DefinirTextoDLL(r.Texto1, u.Matricula.isEmpty() ? QString::number(u.code) : u.Matricula);
        DefinirTextoDLL(r.Texto2, pis12(u.pis));
        DefinirTextoDLL(r.Texto8, u.name);
        DefinirTextoDLL(r.Texto9, QStringLiteral("0"));
        DefinirTextoDLL(r.Texto10, QString::number(u.rfid));
        DefinirTextoDLL(r.Texto11, u.password);
        DefinirTextoDLL(r.Texto12, u.admin ? QStringLiteral("1") : QStringLiteral("0"));
        // Each refusal adds both a false entry and a message line, so UsuariosAceitos stays one
        // entry per user, in input order.
        const auto recusado = [&] {
            UsuariosAceitos << false;
            recusados << QStringLiteral("%1 (PIS %2): recusado.").arg(u.name.trimmed(), u.pis);
        };
        // A refused opening call skips the follow-up call and the close for this user.
        if (!ChamarEnviaTrabalhadorTCP(r, p)) {
            recusado();
            continue;
        }
        p.PrimeiraChamada = 0;
        ChamarEnviaTrabalhadorTCP(r, p);
        if (p.Situacao != 0)
            recusado();
        else
            UsuariosAceitos << true;
        ChamarFecharComunicacao();
    }
    // Refusal lines are joined with CRLF, and when every user was accepted the text is empty.
    UltimaFalha = recusados.join(QStringLiteral("\r\n"));
    return recusados.isEmpty();
}

bool TREPRwTechDLL::EnviarDigital(const QString &, const TUsuarios &)
{
    return false;
}

bool TREPRwTechDLL::ExcluirFuncionario(const QString &, const QString &)
{
    return false;
}
