/*
 * Each public method builds one command object, runs it, logs its message and, through concluir,
 * turns its status into a bool and UltimaFalha. The loop methods run one command per user or
 * template, keep per-item outcomes in UsuariosAceitos or DigitaisLidas, and stop once the clock
 * stops answering. Every method clears UltimaFalha first, so it only describes the latest call.
 * Timeouts are read from the settings at construction.
 */
#include "devices/rwtech/reprwtech.h"

#include "core/base/padroes.h"
#include "devices/rwtech/enviadatahora.h"
#include "devices/rwtech/enviadigital.h"
#include "devices/rwtech/enviafuncionario.h"
#include "devices/rwtech/ledigital.h"
#include "devices/rwtech/leempregador.h"
#include "devices/rwtech/lefuncionario.h"
#include "devices/rwtech/lemarcacao.h"
#include "devices/rwtech/leqtdpapel.h"

#include <QLocale>

namespace {

int tempoPadrao(const QString &chave)
{
    bool ok = false;
    const int ms = Padrao(chave).toInt(&ok);
    // A missing, non-numeric, zero or negative setting gives 10000; "2500" gives 2500.
    return ok && ms > 0 ? ms : 10000;
}

bool sucesso(const TcFlagErroComando &status)
{
    return status.Erro == rwtech::StatusSucesso;
}

// A completed template read or write ends with "E".
bool sucessoItem(const TcFlagErroComando &status)
{
    // The continue status also counts as done for items.
    return status.Erro == rwtech::StatusSucesso || status.Erro == rwtech::StatusContinua;
}

// The result of a single command, its failure kept for the caller.
bool concluir(QString &falha, const TcFlagErroComando &status, bool ok)
{
    // Success empties the failure text; otherwise the status message is kept.
    falha = ok ? QString() : status.Mensagem;
    return ok;
}

// One item of a loop: its failure kept when it is the first. True when it succeeded.
bool item(QString &falha, const QString &quem, const TcFlagErroComando &status)
{
    const bool ok = sucessoItem(status);
    // Only the first failing item is kept, as "who: message".
    if (!ok && falha.isEmpty())
        falha = QStringLiteral("%1: %2").arg(quem, status.Mensagem);
    return ok;
}

bool semResposta(const TcFlagErroComando &status)
{
    return status.Erro == rwtech::StatusSemResposta;
}

}

TREPRwTech::TREPRwTech()
    : TimeoutConexao(tempoPadrao(QStringLiteral("rwtech/timeoutconexao")))
    , TimeoutLeitura(tempoPadrao(QStringLiteral("rwtech/timeoutleitura")))
{
}

bool TREPRwTech::EnviarDataHora(const QString &vIP)
{
    UltimaFalha.clear();
    TcEnviaDataHora cmd(this, vIP, CPF);
    cmd.Execute();
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::EnviarHorarioVerao(const QString &vIP, const QDate &vDInicio, const QDate &vDFim)
{
    UltimaFalha.clear();
    TcEnviaHorarioVerao cmd(this, vIP, CPF);
    cmd.Execute(vDInicio, vDFim);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::EnviarQTDPapel(const QString &vIP, int QTDPapel)
{
    UltimaFalha.clear();
    TcEnviaQTDPapel cmd(this, vIP, CPF);
    cmd.Execute(QTDPapel);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::EnviarQTDPoucoPapel(const QString &vIP, int QTDPoucoPapel)
{
    UltimaFalha.clear();
    TcEnviaQTDPoucoPapel cmd(this, vIP, CPF);
    cmd.Execute(QTDPoucoPapel);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::EnviarEmpregador(const QString &vIP, const TEmpregador &vEmpregador)
{
    UltimaFalha.clear();
    TcEnviaEmpregador cmd(this, vIP, CPF);
    cmd.Execute(vEmpregador);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::LerEmpregador(const QString &vIP, TEmpregador &vEmpregador)
{
    UltimaFalha.clear();
    TcLeEmpregador cmd(this, vIP, CPF);
    cmd.Execute(vEmpregador);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::ExcluirFuncionario(const QString &vIP, const QString &vPis)
{
    UltimaFalha.clear();
    TcEnviaFuncionario cmd(this, vIP, CPF);
    // The flag passed here is forwarded as is.
    cmd.Excluir(vPis, true);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

bool TREPRwTech::EnviarFuncionario(const QString &vIP, const TUsuarios &vFuncionario)
{
    UltimaFalha.clear();
    UsuariosAceitos.clear();
    // An empty list returns false and leaves UltimaFalha empty.
    if (vFuncionario.isEmpty())
        return false;
    // All or nothing for what the clock cannot hold: no user is sent when one is refused.
    for (const TUsuario &u : vFuncionario)
        TcEnviaFuncionario::ValidarUsuario(u);
    // After a user gets no answer, the remaining users are marked refused without a connection
    // being tried.
    bool calado = false;
    QStringList recusados;
    for (const TUsuario &u : vFuncionario) {
        const QString quem = TcEnviaFuncionario::DescricaoUsuario(u);
        if (calado) {
            UsuariosAceitos << false;
            recusados << QStringLiteral("%1: não enviado, o relógio deixou de responder.").arg(quem);
            continue;
        }
        TcEnviaFuncionario cmd(this, vIP, CPF);
        try {
            cmd.Enviar(u);
        } catch (...) {
            // The connection is closed and the refusals gathered so far are kept before
            // rethrowing. UsuariosAceitos then lacks this user and the later ones.
            cmd.FinalizaConexao();
            UltimaFalha = recusados.join(QStringLiteral("\r\n"));
            throw;
        }
        cmd.FinalizaConexao();
        Log.Adicionar(QStringLiteral("%1: %2").arg(quem, cmd.ErroComando.Mensagem));
        const bool aceito = sucessoItem(cmd.ErroComando);
        if (!aceito)
            recusados << QStringLiteral("%1: %2").arg(quem, cmd.ErroComando.Mensagem);
        UsuariosAceitos << aceito;
        // Once true, it stays true, because later iterations skip the command.
        calado = semResposta(cmd.ErroComando);
    }
    UltimaFalha = recusados.join(QStringLiteral("\r\n"));
    return recusados.isEmpty();
}

bool TREPRwTech::EnviarDigital(const QString &vIP, const TUsuarios &vFuncionario)
{
    UltimaFalha.clear();
    int templates = 0;
    // The first pass validates PIS and templates and counts them, so a bad value raises before
    // anything is sent.
    for (const TUsuario &u : vFuncionario) {
        if (u.templates.isEmpty())
            continue;
        TcEnviaFuncionario::ValidarPIS(u);
        for (int i = 0; i < u.templates.Count(); ++i) {
            if (!TcEnviaDigital::TemplateValido(u.templates.Objects(i).Digital))
                throw EDadoRecusado(QStringLiteral("A digital %1 do funcionário %2 não tem %3 dígitos hexadecimais.")
                                        .arg(i + 1)
                                        .arg(TcEnviaFuncionario::DescricaoUsuario(u))
                                        .arg(TcEnviaDigital::DigitosTemplate));
            ++templates;
        }
    }
    if (templates == 0)
        return false;
    bool todos = true;
    for (const TUsuario &u : vFuncionario) {
        for (int i = 0; i < u.templates.Count(); ++i) {
            TcEnviaDigital cmd(this, vIP);
            cmd.Execute(u.pis, u.templates.Objects(i).Digital);
            const QString quem =
                QStringLiteral("%1, digital %2").arg(TcEnviaFuncionario::DescricaoUsuario(u)).arg(i + 1);
            Log.Adicionar(QStringLiteral("%1: %2").arg(quem, cmd.ErroComando.Mensagem));
            // item runs before the && so that it is always called; a failure earlier in the loop
            // can never skip it.
            todos = item(UltimaFalha, quem, cmd.ErroComando) && todos;
            if (semResposta(cmd.ErroComando))
                return false;
        }
    }
    return todos;
}

bool TREPRwTech::LerDigital(const QString &vIP, TUsuarios &vFuncionarios)
{
    UltimaFalha.clear();
    DigitaisLidas.clear();
    if (vFuncionarios.isEmpty())
        return false;
    for (const TUsuario &u : vFuncionarios)
        if (!u.pis.trimmed().isEmpty())
            TcEnviaFuncionario::ValidarPIS(u);
    bool todos = true;
    for (TUsuario &u : vFuncionarios) {
        TcLeDigital cmd(this, vIP);
        cmd.Execute(u);
        const QString quem = TcEnviaFuncionario::DescricaoUsuario(u);
        Log.Adicionar(QStringLiteral("%1: %2").arg(quem, cmd.ErroComando.Mensagem));
        const bool lida = item(UltimaFalha, quem, cmd.ErroComando);
        DigitaisLidas << lida;
        todos = lida && todos;
        if (semResposta(cmd.ErroComando))
            return false;
    }
    return todos;
}

bool TREPRwTech::LerFuncionario(const QString &vIP, TUsuarios &vFuncionarios, const TListaPIS &ListaPis)
{
    UltimaFalha.clear();
    TcLeFuncionario cmd(this, vIP);
    cmd.ListaPIS = ListaPis;
    cmd.Execute();
    for (const TPIS &p : cmd.ListaPisNaoEncontrados)
        Log.Adicionar(QStringLiteral("PIS %1: %2").arg(p.NumeroPIS, TcFlagErroComando::MensagemDoErro(8)));
    Log.Adicionar(cmd.ErroComando.Mensagem);
    // A clock with no users returns false while UltimaFalha stays empty.
    if (!concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando)) || cmd.ListaFuncionariosLidos.isEmpty())
        return false;
    for (const TUsuario &u : cmd.ListaFuncionariosLidos)
        vFuncionarios.Add(u);
    return true;
}

bool TREPRwTech::LerMarcacoes(const QString &vIP, int NSR, TListaMarcacoes &vMarcacoes, int &tMarcacoes)
{
    UltimaFalha.clear();
    TcLeMarcacao cmd(this, vIP);
    cmd.Execute(NSR);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    // Punches taken before an error are still appended.
    for (const TMarcacao &m : cmd.ListaMarcacoes)
        vMarcacoes.Add(m);
    // This is the announced count, even when fewer punches were kept.
    tMarcacoes = cmd.TMarcacoes;
    return concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
}

void TREPRwTech::LerHorariodeVerao(const QString &vIP, QDate &DataInicial, QDate &DataFinal)
{
    UltimaFalha.clear();
    TcLeHorarioVerao cmd(this, vIP, CPF);
    cmd.Execute();
    // The status only fills UltimaFalha; the dates stay null when nothing was read.
    concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
    const QLocale local;
    Log.Adicionar(QStringLiteral("Início do Horário de Verão: ") + local.toString(cmd.Inicio, QLocale::ShortFormat));
    Log.Adicionar(QStringLiteral("Fim do Horário de Verão: ") + local.toString(cmd.Fim, QLocale::ShortFormat));
    DataInicial = cmd.Inicio;
    DataFinal = cmd.Fim;
}

bool TREPRwTech::LerPapelEnroscado(const QString &vIP)
{
    UltimaFalha.clear();
    TcLePapelEnroscado cmd(this, vIP);
    cmd.Execute();
    concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
    // A failed read leaves PapelEnroscado false and logs "not jammed"; only UltimaFalha tells the
    // two cases apart.
    Log.Adicionar(cmd.PapelEnroscado ? QStringLiteral("Papel ESTÁ enroscado!") : QStringLiteral("Papel NÃO ESTÁ enroscado!"));
    return cmd.PapelEnroscado;
}

double TREPRwTech::LerQtdPaPel(const QString &vIP)
{
    UltimaFalha.clear();
    TcLeQtdPapel cmd(this, vIP);
    cmd.Execute();
    concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
    Log.Adicionar(QStringLiteral("Quantidade de papel :") + QLocale().toString(cmd.QTDMetros));
    // QTDMetros stays 0 when the reply was not read.
    return cmd.QTDMetros;
}

double TREPRwTech::LerQtdPoucoPapel(const QString &vIP)
{
    UltimaFalha.clear();
    TcLeQtdPoucoPapel cmd(this, vIP);
    cmd.Execute();
    concluir(UltimaFalha, cmd.ErroComando, sucesso(cmd.ErroComando));
    Log.Adicionar(QStringLiteral("Quantidade Pouco Papel :") + QLocale().toString(cmd.QTDMetros));
    return cmd.QTDMetros;
}
