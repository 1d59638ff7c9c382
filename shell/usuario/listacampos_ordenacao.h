#pragma once
#include "shell/janelas/listabasicopadrao.h"

#include <QPointer>

class TDBGridC;

// The columns of a sort order, embedded in the order's register window: new, change, delete,
// and the buttons that move the current column up and down.
class TFListaCampos_Ordenacao : public TFListaBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFListaCampos_Ordenacao(QWidget *parent = nullptr);

    QFrame *PainelDireito = nullptr;
    QToolButton *BtnSubir = nullptr;
    QToolButton *BtnDescer = nullptr;
    QPointer<TDBGridC> DGListaOrigem;

    // The module's moves, with the grid's data source.
    std::function<void(DataSource *)> AoSubir;
    std::function<void(DataSource *)> AoDescer;

    void FormShow() override;
    virtual void BtnSubirClick();
    virtual void BtnDescerClick();
};
