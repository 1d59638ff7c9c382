#pragma once
#include "core/ui/janelabase.h"

class DataSource;
class QPushButton;
class TDBGridC;

// "Seleciona REP": the active clocks with a tick each; Confirmar never leaves a non-empty list
// with nothing ticked.
class TFSelecionaREP : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFSelecionaREP(DataSource *DSListaREP, QWidget *parent = nullptr);

    TDBGridC *DBGridC1 = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSuporte = nullptr;

    void AlternarMarcador();
    void BtnConfirmarClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    DataSource *m_ds;
};
