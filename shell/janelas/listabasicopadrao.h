#pragma once
#include "core/dados/datasource.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QToolButton;
class QKeyEvent;
class TDBGridC;
class PreVisualizacaoTeclas;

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

    // Puts the list in a panel of the register window (filling it) and shows it.
    void Embutir(QWidget *painel);

    virtual void FormShow();
    virtual void FormClose();
    virtual void IniciaLista();
    virtual bool FormKeyDown(QKeyEvent *Key);
    virtual void BtnNovoClick();
    virtual void BtnAlterarClick();
    virtual void BtnApagarClick();
    virtual void DGListaDblClick();

protected:
    void showEvent(QShowEvent *e) override;

    void executar(const QString &rotina, const std::function<void()> &fn);

private:
    PreVisualizacaoTeclas *m_teclas = nullptr;
    bool m_mostrado = false;
};
