#pragma once
#include "core/ui/janelabase.h"

class DataSet;
class DataSource;
class QPushButton;
class TDBGridC;

// The pick lists' tick: flips the Boolean Campo of the current row (edit, negate, post); an
// empty or closed list is left alone.
void AlternarMarcadorLinha(DataSet *ds, const QString &Campo);
// Confirming a pick list: a pending edit is posted and, when no row is ticked, the current
// row is ticked; the current row stays where it was.
void GarantirUmMarcado(DataSet *ds, const QString &Campo);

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
