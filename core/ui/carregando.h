#pragma once
#include "core/base/interacao.h"

#include "core/ui/janelabase.h"

class QLabel;
class QProgressBar;
class QTimer;

// The progress window behind Carregando and TextoCarregando (installed by
// PrepararInterfaceGrafica).
void JanelaCarregandoAcao(TAcaoCarregando Acao);
void JanelaCarregandoTexto(const QString &Texto);

// The open loading window, or null (for tests and for callers that parent dialogs to it).
class TFCarregando *JanelaCarregando();

class TFCarregando : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFCarregando(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    void FormShow() override;

protected:
    void hideEvent(QHideEvent *e) override;
};
