/*
 * Runs the login steps without the window: it reads arquivo.ini and lists the databases, switches
 * to the chosen database with its schema upgrade, then checks the user and password. ListarBancos
 * fills Ini, which LinhaPreSelecionada reads for the preselected row. Confirmar calls AtivarDB
 * first, and runs the after-login preparation only for a passed user with a database given.
 * m_desistiu carries from AtivarDB to Confirmar whether the upgrade was given up.
 */
#include "shell/acessologin.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "shell/funcoesuteis.h"

TAcessoLogin::TAcessoLogin(TDMListaBancos &listaBancos, TDMConexao &conexao)
    : m_lista(listaBancos)
    , m_conexao(conexao)
{
}

bool TAcessoLogin::ListarBancos()
{
    // The file is read again on every call, and the automatic-login pair is copied out of it.
    Ini = LerArquivoIni();
    usuarioini = Ini.usuario;
    senhaini = Ini.senha;
    if (m_lista.Listar(m_conexao, Ini))
        return true;
    // One message: what failed and what an administrator does, the server's words last.
    MostrarAlerta(QStringLiteral("Não foi possível Conectar ao Banco de Dados.\n\n") + m_lista.Falha(), TAPressioneESC);
    return false;
}

int TAcessoLogin::LinhaPreSelecionada() const
{
    return m_lista.LinhaDoBanco(Ini.nome);
}

bool TAcessoLogin::AtivarDB(const QString &banco)
{
    // Reset first, so an earlier attempt's give-up does not carry into this one. Only a failed
    // upgrade check sets it; a failed connection leaves it false.
    m_desistiu = false;
    try {
        if (!m_conexao.Conectar(banco))
            return false;
        if (!VerificarAtualizacao(false, true)) {
            m_desistiu = true;
            return false;
        }
        return true;
    } catch (...) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QString(), QStringLiteral("AtivarDB"), TextoExcecaoAtual(), true);
    }
    return false;
}

void TAcessoLogin::prepararAposLogin()
{
    try {
        m_conexao.AtivarRegrasReforma();
        m_conexao.AtualizarConfiguracao();
        if (m_conexao.CodEmitente() < 1)
            AbrirEmitente();
    } catch (...) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QString(), QStringLiteral("AtivarDB"), TextoExcecaoAtual(), true);
    }
}

TAcessoLogin::TResultado TAcessoLogin::Confirmar(const QString &banco, const QString &usuario, const QString &senha)
{
    // A schema another workstation is still upgrading, or one the upgrade could not finish, is
    // no schema to log in on.
    if (!banco.isEmpty() && !AtivarDB(banco) && m_desistiu)
        return AtualizacaoInterrompida;
    if (!m_conexao.AbrirFuncionarioLogado(usuario, senha)) {
        MostrarAlerta(QStringLiteral("Senha ou Usuário incorreto, por favor tente novamente."), TAPressioneESC);
        return SenhaIncorreta;
    }
    if (m_conexao.QFuncionarioLogado.value(QStringLiteral("inativo")).toBool()) {
        // The logged-in user is cleared before the alert, so an inactive user does not stay logged
        // in.
        m_conexao.LimparFuncionarioLogado();
        MostrarAlerta(QStringLiteral("Usuário Inativo!"), TAPressioneESC);
        return UsuarioInativo;
    }
    if (!banco.isEmpty())
        prepararAposLogin();
    // Only a login that passed every check reaches this call.
    m_lista.DesconectarLogin();
    return LoginOk;
}
