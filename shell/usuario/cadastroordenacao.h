#pragma once
#include "shell/janelas/cadastropadrao.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class TDBEditC;
class TDBGridC;

// The register window of a user sort order: code, name and "Posicionar no Início da Lista"
// over Panel1, which holds the order's columns. Saving keeps the window open; the columns can
// be changed once the order is saved.
class TFCadastroOrdenacao : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroOrdenacao(QWidget *parent = nullptr);
    ~TFCadastroOrdenacao() override;

    TDBEditC *DBEditC1 = nullptr;
    TDBEditC *DBEditC2 = nullptr;
    QCheckBox *chkPosicionaInicio = nullptr;
    QFrame *Panel1 = nullptr;
    QPointer<TDBGridC> DGListaOrigem;

    void FormShow() override;
    void FormClose() override;
    void DSTabelaStateChange() override;
};
