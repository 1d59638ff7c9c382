#pragma once
#include "shell/arquivoini.h"

#include <QString>

class TDMConexao;
class TDMListaBancos;

// What the login window does, without the window: the company list, the activation of the
// chosen database (schema upgrade) and the user check.
class TAcessoLogin
{
public:
    TAcessoLogin(TDMListaBancos &listaBancos, TDMConexao &conexao);

    // AtualizacaoInterrompida: the database was not brought up to date (the user gave up
    // waiting for another workstation's upgrade, or the upgrade failed and said why).
    enum TResultado { LoginOk, SenhaIncorreta, UsuarioInativo, AtualizacaoInterrompida };

    TArquivoIni Ini;
    // The automatic-login pair of arquivo.ini ([bd] usuario and senha).
    QString usuarioini;
    QString senhaini;
    bool LoginAutomatico() const { return !usuarioini.isEmpty() && !senhaini.isEmpty(); }

    // Reads arquivo.ini and builds the company list. On failure the two messages have been
    // shown and the program must end.
    bool ListarBancos();
    // Row of the company preselected by [bd] nome, -1 when it is not listed.
    int LinhaPreSelecionada() const;

    // Switches DBPostgres to banco and brings its schema up to date. Errors are logged and shown.
    // False also when the schema was not brought up to date (given up or failed).
    bool AtivarDB(const QString &banco);

    // The confirm button: activates banco (when given), then compares user and password.
    // Only a user who passed it gets the tax-reform switch, the settings and, on a database
    // without employer, the employer window.
    TResultado Confirmar(const QString &banco, const QString &usuario, const QString &senha);

private:
    void prepararAposLogin();

    TDMListaBancos &m_lista;
    TDMConexao &m_conexao;
    bool m_desistiu = false;
};
