#pragma once
#include "core/ui/janelabase.h"

class QToolButton;

// Asks the orientation of a grid's print: "Retrato" (0, also when closed otherwise) or
// "Paisagem" (1).
class TFSelecionaOrientacao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFSelecionaOrientacao(QWidget *parent = nullptr);

    QToolButton *BtnRetrato = nullptr;
    QToolButton *BtnPaisagem = nullptr;
    int orientacao = 0;

    void FormShow() override;
};
