#pragma once
#include "core/dados/definicaorelatorio.h"
#include "core/ui/janelabase.h"

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class TEditFiltroC;

// The print-time filters of a user report: one edit per filter (its default value filled in);
// Confirmar gives their conditions, Cancelar abandons the print.
class TFFiltroRelatorio : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFFiltroRelatorio(QWidget *parent = nullptr);

    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Conteudo = nullptr;
    QFrame *Panel1 = nullptr;
    QToolButton *BtnConfirmar = nullptr;
    QToolButton *BtnCancelar = nullptr;
    QToolButton *BtnSuporte = nullptr;
    QList<TEditFiltroC *> Edits;
    bool Confirmou = false;

    // A label and an edit per filter, the window sized to them.
    void MontarFiltros(const QList<TFiltroDefinido> &filtros);
    // The conditions of the edits (those that give one).
    QList<TCondicaoFiltro> Condicoes() const;

    void FormShow() override;
    virtual void BtnConfirmarClick();
    virtual void BtnCancelarClick();
};
