#pragma once
#include "core/dados/datasource.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QToolButton;
class TComandosJanela;
class TDBGridC;

// A small list of child records inside a panel of a register window: new, change, delete.
class TFListaBasicoPadrao : public QWidget
{
    Q_OBJECT
public:
    explicit TFListaBasicoPadrao(QWidget *parent = nullptr);
    ~TFListaBasicoPadrao() override;

    QFrame *PainelBotoes = nullptr;
    QToolButton *BtnNovo = nullptr;
    QToolButton *BtnAlterar = nullptr;
    QToolButton *BtnApagar = nullptr;
    QFrame *PainelLista = nullptr;
    TDBGridC *DGLista = nullptr;

    int CodigoPai = 0;
    // The list query's parameter that receives CodigoPai.
    QString CampoPai;
    QPointer<DataSource> DSPai;
    int CodigoUltimaOrdenacao = 0;

    // The child register's routines (grid's data source, CodigoPai), set by its module.
    std::function<void(DataSource *, int CodigoPai)> AoNovo;
    std::function<void(DataSource *, int CodigoPai)> AoAlterar;
    std::function<void(DataSource *, int CodigoPai)> AoExcluir;

    // Its buttons, double click and keys (F1 to F3, F5 reloads), guarded.
    TComandosJanela *Comandos = nullptr;

    // Puts the list in a panel of the register window (filling it) and shows it.
    void Embutir(QWidget *painel);

    virtual void FormShow();
    virtual void FormClose();
    virtual void IniciaLista();
    virtual void BtnNovoClick();
    virtual void BtnAlterarClick();
    virtual void BtnApagarClick();
    virtual void DGListaDblClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void chamar(const std::function<void(DataSource *, int)> &rotina);
    bool m_mostrado = false;
};
