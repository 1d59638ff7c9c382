#pragma once
#include "core/ui/janelabase.h"

class QLabel;
class QProgressBar;

// The small window shown while the schema upgrade runs.
class TFStatusAtualizacao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFStatusAtualizacao(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *LbStatus = nullptr;

    // The last window created by VerificarAtualizacao while it is open (tests read it).
    static TFStatusAtualizacao *Aberta();
};
