#pragma once
#include "collection/dialogorep.h"

class QLineEdit;

// "Quantidade de Papel": the paper quantity sent to the clocks, digits only, "0" when shown.
class TFSelecionaQtdPapel : public TDialogoREP
{
    Q_OBJECT
public:
    explicit TFSelecionaQtdPapel(QWidget *parent = nullptr);

    QLineEdit *edtQTDPapel = nullptr;

    void FormShow() override;
};
