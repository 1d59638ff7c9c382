/*
 * Downloads punches from a starting NSR onward. baixar sends the request, reads the announced
 * count, then reads data packets sized from the records still expected, parses each with TrataResp
 * and acknowledges it. TrataResp and baixar share TotalPacotes, SetNsr and the status. A repeated
 * NSR makes TrataResp set TotalPacotes to -1 and status 500, which ends the loop. The
 * acknowledgement then marks that packet as the last one, and the download ends as a success with
 * what was taken.
 */
#include "devices/rwtech/lemarcacao.h"

#include "core/base/errorlog.h"
#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/reprwtech.h"
#include "devices/rwtech/textosrwtech.h"

namespace {

QString doisDigitos(int v)
{
    // For example, 7 becomes "07".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}

TcLeMarcacao::TcLeMarcacao(TREPRwTech *AOwner, const QString &vIP)
    : TCComando(AOwner)
{
    Host = vIP;
}

void TcLeMarcacao::Execute(int vNSR)
{
    ExecutarCiclo([this, vNSR] { baixar(vNSR); });
}

void TcLeMarcacao::baixar(int vNSR)
{
    // Each run starts from empty state, so nothing from an earlier run of this object is mixed in.
    ListaMarcacoes.Clear();
    SetNsr.clear();
    TotalPacotes = 0;
    TMarcacoes = 0;

    QByteArray parametro;
    // A negative NSR is sent as 0. Ten records per packet are requested.
    InteiroParaBytes(4, qMax(vNSR, 0), parametro);
    QByteArray tamanho;
    InteiroParaBytes(4, RegistrosPorPacote, tamanho);
    EnviaBuffer(criarPacoteCabecalho(rwtech::Inicio, Codigo, parametro, tamanho, QByteArray(6, '\0'),
                                     rwtech::FlagPedido, rwtech::Fim),
                FOwner->Chave);

    const QByteArray resposta = LerEtratarResposta(TamanhoCriptografado(rwtech::TamanhoFrame), Codigo);
    // A reply shorter than 10 bytes leaves the count at 0, so the download returns with no
    // punches.
    if (resposta.size() >= 10)
        TMarcacoes = BytesParaInteiro(resposta.mid(6, 4));
    if (ErroComando.Erro != rwtech::StatusSucesso || TMarcacoes <= 0)
        return;
    // The continue status lets the loop condition pass on its first test.
    ErroComando.SetErro(rwtech::StatusContinua);

    // 64-bit: a count near the 32-bit limit must not overflow the bound on reads.
    const qint64 pacotesEsperados = (qint64(TMarcacoes) + RegistrosPorPacote - 1) / RegistrosPorPacote;
    // For example, 23 punches give 3 expected packets and allow at most 7 reads.
    const qint64 limiteLeituras = pacotesEsperados + LeiturasExtras;
    qint64 leituras = 0;
    int restantes = TMarcacoes;
    // Starting at -1 against TotalPacotes 0 lets the first test pass before any header was read.
    int indiceAtual = -1;
    while (TotalPacotes > indiceAtual && restantes > 0
           && (ErroComando.Erro == rwtech::StatusSucesso || ErroComando.Erro == rwtech::StatusContinua)) {
        if (leituras >= limiteLeituras) {
            ErroComando.SetErro(201);
            break;
        }
        // Records are counted, never guessed from the filler: a punch at 08:00 ends in 0x00.
        const int registros = qMin(restantes, static_cast<int>(RegistrosPorPacote));
        const QByteArray pacote = LerEtratarResposta(
            TamanhoCriptografado(rwtech::TamanhoFrame + TamanhoRegistro * registros), Codigo);
        ++leituras;
        // Such a packet is neither parsed nor acknowledged, but it counts toward the read limit. A
        // success status keeps the loop reading; any other status ends it.
        if (ErroComando.Erro != rwtech::StatusContinua)
            continue;

        TotalPacotes = BytesParaInteiro(pacote.mid(6, 2));
        // The loop stops once the packet index reaches the announced packet total.
        indiceAtual = BytesParaInteiro(pacote.mid(8, 2));
        TrataResp(pacote.mid(rwtech::TamanhoFrame), registros);
        // The count drops by the records expected, not by those kept, so skipped records still
        // bring the loop to its end.
        restantes -= registros;

        QByteArray confirmacao = pacote.mid(6, 4);
        // Status 500 copies the total into the index bytes, so total 5 with index 2 is
        // acknowledged as 5,5: the last packet.
        if (ErroComando.Erro == 500) {
            confirmacao[2] = confirmacao.at(0);
            confirmacao[3] = confirmacao.at(1);
        }
        EnviaBuffer(criarPacoteCabecalho(rwtech::Inicio, Codigo, confirmacao, QByteArray(4, '\0'),
                                         QByteArray(6, '\0'), rwtech::FlagContinuar, rwtech::Fim),
                    FOwner->Chave);
    }
    // 201 from the read limit and any error the clock reported are kept.
    if (ErroComando.Erro == rwtech::StatusContinua || ErroComando.Erro == 500)
        ErroComando.SetErro(rwtech::StatusSucesso);
}

void TcLeMarcacao::TrataResp(const QByteArray &Dados, int Quantidade)
{
    ErroComando.SetErro(rwtech::StatusSucesso);
    try {
        // Never more records than whole ones in Dados: 50 bytes with Quantidade 3 give 2 records.
        const int n = qMin(Quantidade, static_cast<int>(Dados.size() / TamanhoRegistro));
        for (int i = 0; i < n; ++i) {
            const QByteArray r = Dados.mid(i * TamanhoRegistro, TamanhoRegistro);
            TMarcacao m;
            m.NumEvento = BytesParaInteiro(r.mid(0, 4));
            m.NSR = BytesParaInteiro(r.mid(4, 4));
            // The PIS is padded to 12 digits with leading zeros.
            m.PIS = ZerosEsquerda(Bytes5ParaTexto(r.mid(8, 5)), 12);
            const int dia = static_cast<quint8>(r.at(13));
            const int mes = static_cast<quint8>(r.at(14));
            const int ano = BytesParaInteiro(r.mid(15, 2));
            const int hora = static_cast<quint8>(r.at(17));
            const int minuto = static_cast<quint8>(r.at(18));
            m.Data = doisDigitos(dia) + QLatin1Char('/') + doisDigitos(mes) + QLatin1Char('/')
                     + QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'));
            m.Hora = doisDigitos(hora) + QLatin1Char(':') + doisDigitos(minuto) + QStringLiteral(":00");
            // A punch with NSR 0 or below is dropped before the duplicate check and never enters
            // SetNsr.
            if (m.NSR <= 0)
                continue;
            if (SetNsr.contains(m.NSR)) {
                TotalPacotes = -1;
                ErroComando.SetErro(500);
                return;
            }
            // The NSR is recorded before the date check, so a punch with an invalid date still
            // counts when looking for repeats.
            SetNsr.insert(m.NSR);
            // Stored, such a punch would land on no day or on a made-up one.
            if (!QDate(ano, mes, dia).isValid() || !QTime::isValid(hora, minuto, 0)) {
                const QString aviso = QStringLiteral("Marcação NSR %1 ignorada: data ou hora inválida (%2 %3)")
                                          .arg(m.NSR)
                                          .arg(m.Data, m.Hora.left(5));
                FOwner->Log.Adicionar(aviso);
                GravarLogErro(QStringLiteral("TREPRwTech"), QString(), QStringLiteral("LerMarcacoes"), aviso);
                continue;
            }
            ListaMarcacoes.Add(m);
        }
    } catch (const std::exception &) {
        // A library exception while parsing becomes status 201 and is raised as EDispositivo.
        ErroComando.SetErro(201);
        throw EDispositivo(ErroComando.Mensagem);
    }
}
