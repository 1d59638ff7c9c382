#pragma once
#include "shell/framework/cadastro.h"
#include "core/dados/datasource.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QFrame;
class QToolButton;
class QKeyEvent;
class TEnterTabC;
class PreVisualizacaoTeclas;

// The small confirm-or-cancel register window of child records and settings.
class TFCadastroBasicoPadrao : public QDialog, public TJanelaRegistro
{
    Q_OBJECT
public:
    explicit TFCadastroBasicoPadrao(QWidget *parent = nullptr);
    ~TFCadastroBasicoPadrao() override;

    QWidget *PainelSuperior = nullptr;
    QFrame *PainelInferior = nullptr;
    QToolButton *BtnConfirmar = nullptr;
    QToolButton *BtnCancelar = nullptr;
    QToolButton *BtnSuporte = nullptr;
    TEnterTabC *EnterTabC1 = nullptr;
    DataSource *DSTabela = nullptr;

    int CodigoPai = 0;
    QString CampoPai;

    // The child register's table and key (for the duplicate test) and its save and cancel,
    // set by the module that opens the window. Confirmar runs the required-field and
    // duplicate checks and then AoGravar(ListaChamada); Cancelar runs AoCancelar, which
    // cancels the edit and closes the window.
    QString Tabela;
    QString CampoCodigo;
    std::function<void(DataSource *ListaChamada)> AoGravar;
    std::function<void()> AoCancelar;

    virtual void BtnSuporteClick();
    virtual void BtnConfirmarClick();
    virtual void BtnCancelarClick();
    virtual void FormShow();
    virtual bool FormKeyDown(QKeyEvent *Key);

    void Fechar();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    PreVisualizacaoTeclas *m_teclas = nullptr;
};
