/*
 * Base of the small value dialogs: the constructor sets the window name, title, size and centring,
 * and a subclass lays out its own widgets and then calls CriarBotoes. That call appends a Suporte,
 * Cancelar and Confirmar row, with Confirmar accepting and Cancelar rejecting.
 */
#include "collection/dialogorep.h"

#include "core/ui/suporte.h"

#include <QBoxLayout>
#include <QPushButton>

TDialogoREP::TDialogoREP(const QString &nome, const QString &titulo, QWidget *parent)
    : TJanelaBase(QStringLiteral("REP_Comunicacao"), parent, BordaFerramenta)
{
    Apresentar(nome, titulo, QSize(300, 110));
    CentralizarAoMostrar = true;
}

void TDialogoREP::CriarBotoes(QBoxLayout *pilha)
{
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    BtnSuporte = CriarBotaoDialogo(this, QStringLiteral("BtnSuporte"), QStringLiteral("Suporte"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnSuporte);
    botoes->addStretch();
    botoes->addWidget(BtnCancelar);
    botoes->addWidget(BtnConfirmar);
    // Appended to the caller's layout, so the row lands below whatever was added before this call.
    pilha->addLayout(botoes);
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { accept(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(BtnSuporte, QStringLiteral("BtnSuporteClick"), [] { AbrirSuporte(); });
    // Tab and Enter walk the value, then "Confirmar".
    setTabOrder(BtnConfirmar, BtnCancelar);
    setTabOrder(BtnCancelar, BtnSuporte);
    // Enter then moves on like Tab instead of pressing a button.
    UsarEnterComoTab();
}
