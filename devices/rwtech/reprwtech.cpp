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
    return ok && ms > 0 ? ms : 10000;
}

bool sucesso(const TcFlagErroComando &status)
{
    return status.Erro == rwtech::StatusSucesso;
}

// A completed template read or write ends with "E".
bool sucessoItem(const TcFlagErroComando &status)
{
    return status.Erro == rwtech::StatusSucesso || status.Erro == rwtech::StatusContinua;
}

}

TREPRwTech::TREPRwTech()
    : TimeoutConexao(tempoPadrao(QStringLiteral("rwtech/timeoutconexao")))
    , TimeoutLeitura(tempoPadrao(QStringLiteral("rwtech/timeoutleitura")))
{
}

bool TREPRwTech::EnviarDataHora(const QString &vIP)
{
    TcEnviaDataHora cmd(this, vIP, CPF);
    cmd.Execute();
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::EnviarHorarioVerao(const QString &vIP, const QDate &vDInicio, const QDate &vDFim)
{
    TcEnviaHorarioVerao cmd(this, vIP, CPF);
    cmd.Execute(vDInicio, vDFim);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::EnviarQTDPapel(const QString &vIP, int QTDPapel)
{
    TcEnviaQTDPapel cmd(this, vIP, CPF);
    cmd.Execute(QTDPapel);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::EnviarQTDPoucoPapel(const QString &vIP, int QTDPoucoPapel)
{
    TcEnviaQTDPoucoPapel cmd(this, vIP, CPF);
    cmd.Execute(QTDPoucoPapel);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::EnviarEmpregador(const QString &vIP, const TEmpregador &vEmpregador)
{
    TcEnviaEmpregador cmd(this, vIP, CPF);
    cmd.Execute(vEmpregador);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::LerEmpregador(const QString &vIP, TEmpregador &vEmpregador)
{
    TcLeEmpregador cmd(this, vIP, CPF);
    cmd.Execute(vEmpregador);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::ExcluirFuncionario(const QString &vIP, const QString &vPis)
{
    TcEnviaFuncionario cmd(this, vIP, CPF);
    cmd.Excluir(vPis, true);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    return sucesso(cmd.ErroComando);
}

bool TREPRwTech::EnviarFuncionario(const QString &vIP, const TUsuarios &vFuncionario)
{
    if (vFuncionario.isEmpty())
        return false;
    // All or nothing for what the clock cannot hold: no user is sent when one is refused.
    for (const TUsuario &u : vFuncionario)
        TcEnviaFuncionario::ValidarUsuario(u);
    bool todos = true;
    for (const TUsuario &u : vFuncionario) {
        TcEnviaFuncionario cmd(this, vIP, CPF);
        try {
            cmd.Enviar(u);
        } catch (...) {
            cmd.FinalizaConexao();
            throw;
        }
        cmd.FinalizaConexao();
        Log.Adicionar(QStringLiteral("%1: %2").arg(TcEnviaFuncionario::DescricaoUsuario(u), cmd.ErroComando.Mensagem));
        todos = todos && sucessoItem(cmd.ErroComando);
    }
    return todos;
}

bool TREPRwTech::EnviarDigital(const QString &vIP, const TUsuarios &vFuncionario)
{
    int templates = 0;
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
            Log.Adicionar(QStringLiteral("%1, digital %2: %3")
                              .arg(TcEnviaFuncionario::DescricaoUsuario(u))
                              .arg(i + 1)
                              .arg(cmd.ErroComando.Mensagem));
            todos = todos && sucessoItem(cmd.ErroComando);
        }
    }
    return todos;
}

bool TREPRwTech::LerDigital(const QString &vIP, TUsuarios &vFuncionarios)
{
    if (vFuncionarios.isEmpty())
        return false;
    for (const TUsuario &u : vFuncionarios)
        if (!u.pis.trimmed().isEmpty())
            TcEnviaFuncionario::ValidarPIS(u);
    bool todos = true;
    for (TUsuario &u : vFuncionarios) {
        TcLeDigital cmd(this, vIP);
        cmd.Execute(u);
        Log.Adicionar(QStringLiteral("%1: %2").arg(TcEnviaFuncionario::DescricaoUsuario(u), cmd.ErroComando.Mensagem));
        todos = todos && sucessoItem(cmd.ErroComando);
    }
    return todos;
}

bool TREPRwTech::LerFuncionario(const QString &vIP, TUsuarios &vFuncionarios, const TListaPIS &ListaPis)
{
    TcLeFuncionario cmd(this, vIP);
    cmd.ListaPIS = ListaPis;
    cmd.Execute();
    for (const TPIS &p : cmd.ListaPisNaoEncontrados)
        Log.Adicionar(QStringLiteral("PIS %1: %2").arg(p.NumeroPIS, TcFlagErroComando::MensagemDoErro(8)));
    Log.Adicionar(cmd.ErroComando.Mensagem);
    if (!sucesso(cmd.ErroComando) || cmd.ListaFuncionariosLidos.isEmpty())
        return false;
    for (const TUsuario &u : cmd.ListaFuncionariosLidos)
        vFuncionarios.Add(u);
    return true;
}

bool TREPRwTech::LerMarcacoes(const QString &vIP, int NSR, TListaMarcacoes &vMarcacoes, int &tMarcacoes)
{
    TcLeMarcacao cmd(this, vIP);
    cmd.Execute(NSR);
    Log.Adicionar(cmd.ErroComando.Mensagem);
    for (const TMarcacao &m : cmd.ListaMarcacoes)
        vMarcacoes.Add(m);
    tMarcacoes = cmd.TMarcacoes;
    return sucesso(cmd.ErroComando);
}

void TREPRwTech::LerHorariodeVerao(const QString &vIP, QDate &DataInicial, QDate &DataFinal)
{
    TcLeHorarioVerao cmd(this, vIP, CPF);
    cmd.Execute();
    const QLocale local;
    Log.Adicionar(QStringLiteral("Início do Horário de Verão: ") + local.toString(cmd.Inicio, QLocale::ShortFormat));
    Log.Adicionar(QStringLiteral("Fim do Horário de Verão: ") + local.toString(cmd.Fim, QLocale::ShortFormat));
    DataInicial = cmd.Inicio;
    DataFinal = cmd.Fim;
}

bool TREPRwTech::LerPapelEnroscado(const QString &vIP)
{
    TcLePapelEnroscado cmd(this, vIP);
    cmd.Execute();
    Log.Adicionar(cmd.PapelEnroscado ? QStringLiteral("Papel ESTÁ enroscado!") : QStringLiteral("Papel NÃO ESTÁ enroscado!"));
    return cmd.PapelEnroscado;
}

double TREPRwTech::LerQtdPaPel(const QString &vIP)
{
    TcLeQtdPapel cmd(this, vIP);
    cmd.Execute();
    Log.Adicionar(QStringLiteral("Quantidade de papel :") + QLocale().toString(cmd.QTDMetros));
    return cmd.QTDMetros;
}

double TREPRwTech::LerQtdPoucoPapel(const QString &vIP)
{
    TcLeQtdPoucoPapel cmd(this, vIP);
    cmd.Execute();
    Log.Adicionar(QStringLiteral("Quantidade Pouco Papel :") + QLocale().toString(cmd.QTDMetros));
    return cmd.QTDMetros;
}
