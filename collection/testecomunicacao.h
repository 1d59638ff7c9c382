#pragma once
#include "core/ui/janelabase.h"

#include <functional>

class TRelogioPontoC;

// The developer's device test window: one button per operation of the Control iD component,
// on the settings of the clock configured last, with fixed test values.
class TFTesteComunicacao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFTesteComunicacao(TRelogioPontoC &Relogio, QWidget *parent = nullptr);

private:
    void botao(const QString &caption, bool altera, std::function<QString()> operacao);
    TRelogioPontoC &m_r;
    int m_botoes = 0;
};
