/*
 * Returns the main window from the factory installed with DefinirFabricaJanelaPrincipal. Otherwise
 * it builds a placeholder main window whose title carries the company's razaosocial and whose
 * centre shows the logged-in user and company.
 */
#include "shell/janelaprincipal.h"

#include "shell/conexao.h"

#include <QLabel>
#include <QMainWindow>

namespace {
std::function<QWidget *()> g_fabrica;

QWidget *principalProvisoria()
{
    auto *janela = new QMainWindow();
    janela->setObjectName(QStringLiteral("FPrincipal"));
    // The window deletes itself when closed, so the caller does not free it.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    const TDMConexao *dm = TDMConexao::instancia();
    QString empresa;
    QString usuario;
    if (dm) {
        // Both values stay empty when there is no connection instance, and the company also stays
        // empty without an emitente row.
        empresa = dm->TabEmitente.isEmpty() ? QString() : dm->TabEmitente.value(QStringLiteral("razaosocial")).toString();
        usuario = dm->NomeFuncionarioLogado;
    }
    // With no company the title is just the program name.
    janela->setWindowTitle(empresa.isEmpty() ? QStringLiteral("ProntivexREP")
                                             : QStringLiteral("ProntivexREP - %1").arg(empresa));
    auto *texto = new QLabel(QStringLiteral("Usuário: %1\nEmpresa: %2").arg(usuario, empresa), janela);
    texto->setAlignment(Qt::AlignCenter);
    janela->setCentralWidget(texto);
    janela->resize(900, 600);
    return janela;
}
}

QWidget *CriarJanelaPrincipal()
{
    return g_fabrica ? g_fabrica() : principalProvisoria();
}

void DefinirFabricaJanelaPrincipal(std::function<QWidget *()> fabrica)
{
    g_fabrica = std::move(fabrica);
}
