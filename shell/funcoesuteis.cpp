/*
 * Opens the employer window through the function installed with DefinirAberturaEmitente. When none
 * is set, it opens a modal placeholder dialog showing the registered company's razaosocial. The
 * call runs inside guarded under the routine name AbrirEmitente, and LiberaMemoria is called after
 * guarded returns.
 */
#include "shell/funcoesuteis.h"

#include "core/base/interacao.h"
#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/base/processos.h"
#include "shell/conexao.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::function<void()> g_abrirEmitente;

// Until the employer register is part of the program: says what is missing and lets the
// user go on.
void emitenteProvisorio()
{
    QDialog janela;
    janela.setObjectName(QStringLiteral("FEmitente"));
    janela.setWindowTitle(QStringLiteral("Emitente"));
    auto *layout = new QVBoxLayout(&janela);
    const TDMConexao *dm = TDMConexao::instancia();
    // Without a connection instance or an emitente row, the dialog says that no emitente is
    // registered.
    const QString razao = dm && !dm->TabEmitente.isEmpty()
                              ? dm->TabEmitente.value(QStringLiteral("razaosocial")).toString()
                              : QStringLiteral("Nenhum emitente cadastrado.");
    layout->addWidget(new QLabel(QStringLiteral("Cadastro do Emitente\n\n%1").arg(razao), &janela));
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), &janela);
    QObject::connect(fechar, &QPushButton::clicked, &janela, &QDialog::accept);
    layout->addWidget(fechar);
    janela.resize(420, 160);
    // Runs modally. The dialog lives on the stack, so it and its child widgets are gone when this
    // returns.
    janela.exec();
}

}

void DefinirAberturaEmitente(std::function<void()> abrir)
{
    g_abrirEmitente = std::move(abrir);
}

void AbrirEmitente()
{
    guarded(QStringLiteral("Funcoes"), QString(), QStringLiteral("AbrirEmitente"), [] {
        if (g_abrirEmitente)
            g_abrirEmitente();
        else
            emitenteProvisorio();
    });
    LiberaMemoria();
}

