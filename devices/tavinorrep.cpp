/*
 * Every public operation hands Executar its command, its no-driver result and one lambda per
 * driver. Executar clears what the drivers kept from the previous operation, then fires
 * OnEnviaComando. It runs the lambda that Modelo selects and fires OnFinalizaComando on both the
 * normal and the failing path. The getters at the end read those same driver fields, chosen by the
 * same Modelo ranges. The lambdas capture by reference, so a driver writes straight into the
 * caller's output arguments.
 */
#include "devices/tavinorrep.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"

template <class R, class Tcp, class Dll>
R TTavinorREP::Executar(TComando Comando, R SemDriver, Tcp tcp, Dll dll)
{
    // For a model outside both ranges nothing runs, so for example LerQuantidadePapel returns 0.0
    // for TcMNenhum.
    R resultado = SemDriver;
    // What a driver left of an earlier operation never passes for this one's.
    REPRwTech.UltimaFalha.clear();
    REPRwTech.UsuariosAceitos.clear();
    // Only the TCP driver keeps DigitaisLidas, so there is no matching clear for the vendor
    // driver.
    REPRwTech.DigitaisLidas.clear();
    RepRWTechDLL.UltimaFalha.clear();
    RepRWTechDLL.UsuariosAceitos.clear();
    try {
        // OnEnviaComando sits inside the try, so if it throws, OnFinalizaComando still runs before
        // the exception goes on.
        if (OnEnviaComando)
            OnEnviaComando(Comando);
        if (Modelo == TcMRWTech)
            resultado = tcp();
        else if (Modelo >= TcMRW_Card && Modelo <= TcMRW_BioProx_C)
            resultado = dll();
    } catch (...) {
        FinalizarAposFalha(Comando);
        // A bare rethrow keeps the driver's exception with its original type.
        throw;
    }
    // This call is outside the try, so a throw from the handler here reaches the caller directly
    // and the handler is not called a second time.
    if (OnFinalizaComando)
        OnFinalizaComando(Comando);
    return resultado;
}

// The driver's error is the one the caller must see; a handler that fails on top of it is
// only logged.
void TTavinorREP::FinalizarAposFalha(TComando Comando)
{
    if (!OnFinalizaComando)
        return;
    try {
        OnFinalizaComando(Comando);
    } catch (...) {
        GravarLogErro(QStringLiteral("TavinorREP"), QString(), QStringLiteral("OnFinalizaComando"),
                      TextoExcecaoAtual());
    }
}

double TTavinorREP::LerQuantidadePapel()
{
    return Executar(
        TLerQtdPapel, 0.0, [&] { return REPRwTech.LerQtdPaPel(IP); }, [&] { return RepRWTechDLL.LerQtdPaPel(IP); });
}

double TTavinorREP::LerQuantidadePoucoPapel()
{
    return Executar(
        TLerQtdPoucoPapel, 0.0, [&] { return REPRwTech.LerQtdPoucoPapel(IP); },
        [&] { return RepRWTechDLL.LerQtdPoucoPapel(IP); });
}

void TTavinorREP::LerHorariodeVerao(QDate &DataInicial, QDate &DataFinal)
{
    // The true result only fits Executar's R and is discarded. The dates change only when a driver
    // writes them.
    Executar(
        TLerHorariodeVerao, true,
        [&] {
            REPRwTech.LerHorariodeVerao(IP, DataInicial, DataFinal);
            return true;
        },
        [&] {
            RepRWTechDLL.LerHorariodeVerao(IP, DataInicial, DataFinal);
            return true;
        });
}

bool TTavinorREP::LerPapelEnroscado()
{
    return Executar(
        TLerPapelEnroscado, false, [&] { return REPRwTech.LerPapelEnroscado(IP); },
        [&] { return RepRWTechDLL.LerPapelEnroscado(IP); });
}

bool TTavinorREP::LerEmpregador()
{
    return Executar(
        TLerEmpregador, false, [&] { return REPRwTech.LerEmpregador(IP, Empregador); },
        [&] { return RepRWTechDLL.LerEmpregador(IP, Empregador); });
}

bool TTavinorREP::LerFuncionarios(TUsuarios &vFuncionario, const TListaPIS &ListaPis)
{
    return Executar(
        TLerFuncionarios, false, [&] { return REPRwTech.LerFuncionario(IP, vFuncionario, ListaPis); },
        [&] { return RepRWTechDLL.LerFuncionario(IP, vFuncionario, ListaPis); });
}

bool TTavinorREP::LerDigital(TUsuarios &vFuncionarios)
{
    return Executar(
        TLerDigital, false, [&] { return REPRwTech.LerDigital(IP, vFuncionarios); },
        [&] { return RepRWTechDLL.LerDigital(IP, vFuncionarios); });
}

bool TTavinorREP::LerMarcacoes(qint32 NSR, TListaMarcacoes &vMarcacoes, int &tMarcacoes)
{
    return Executar(
        TLerMarcacoes, false, [&] { return REPRwTech.LerMarcacoes(IP, NSR, vMarcacoes, tMarcacoes); },
        [&] { return RepRWTechDLL.LerMarcacoes(IP, NSR, vMarcacoes); });
}

bool TTavinorREP::EnviarDataHora()
{
    return Executar(
        TEnviarDataHora, false, [&] { return REPRwTech.EnviarDataHora(IP); },
        [&] { return RepRWTechDLL.EnviarDataHora(IP); });
}

bool TTavinorREP::EnviarHorarioVerao(const QDate &vDInicio, const QDate &vDFim)
{
    return Executar(
        TEnviarHorarioVerao, false, [&] { return REPRwTech.EnviarHorarioVerao(IP, vDInicio, vDFim); },
        [&] { return RepRWTechDLL.EnviarHorarioVerao(IP, vDInicio, vDFim); });
}

bool TTavinorREP::EnviarQTDPapel(int QTDPapel)
{
    return Executar(
        TEnviarQTDPapel, false, [&] { return REPRwTech.EnviarQTDPapel(IP, QTDPapel); },
        [&] { return RepRWTechDLL.EnviarQTDPapel(IP, QTDPapel); });
}

bool TTavinorREP::EnviarQTDPoucoPapel(int QTDPoucoPapel)
{
    return Executar(
        TEnviarQTDPoucoPapel, false, [&] { return REPRwTech.EnviarQTDPoucoPapel(IP, QTDPoucoPapel); },
        [&] { return RepRWTechDLL.EnviarQTDPoucoPapel(IP, QTDPoucoPapel); });
}

bool TTavinorREP::EnviarEmpregador()
{
    return Executar(
        TEnviarEmpregador, false, [&] { return REPRwTech.EnviarEmpregador(IP, Empregador); },
        [&] { return RepRWTechDLL.EnviarEmpregador(IP, Empregador); });
}

bool TTavinorREP::EnviarFuncionario(const TUsuarios &vFuncionario)
{
    return Executar(
        TEnviarFuncionario, false, [&] { return REPRwTech.EnviarFuncionario(IP, vFuncionario); },
        [&] { return RepRWTechDLL.EnviarFuncionario(IP, vFuncionario); });
}

bool TTavinorREP::EnviarDigital(const TUsuarios &vFuncionario)
{
    return Executar(
        TEnviarDigital, false, [&] { return REPRwTech.EnviarDigital(IP, vFuncionario); },
        [&] { return RepRWTechDLL.EnviarDigital(IP, vFuncionario); });
}

bool TTavinorREP::ExcluirFuncionario(const QString &vPis)
{
    return Executar(
        TExcluirFuncionario, false, [&] { return REPRwTech.ExcluirFuncionario(IP, vPis); },
        [&] { return RepRWTechDLL.ExcluirFuncionario(IP, vPis); });
}

QString TTavinorREP::UltimaFalha() const
{
    // The same ranges as Executar are used, so the text comes from the driver this model runs.
    if (Modelo == TcMRWTech)
        return REPRwTech.UltimaFalha;
    if (Modelo >= TcMRW_Card && Modelo <= TcMRW_BioProx_C)
        return RepRWTechDLL.UltimaFalha;
    return {};
}

QList<bool> TTavinorREP::DigitaisLidas() const
{
    // Only the TCP driver keeps this list, so every other model gets an empty one.
    return Modelo == TcMRWTech ? REPRwTech.DigitaisLidas : QList<bool>();
}

QList<bool> TTavinorREP::UsuariosAceitos() const
{
    if (Modelo == TcMRWTech)
        return REPRwTech.UsuariosAceitos;
    if (Modelo >= TcMRW_Card && Modelo <= TcMRW_BioProx_C)
        return RepRWTechDLL.UsuariosAceitos;
    return {};
}
