#pragma once
#include "core/base/interacao.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window behind Carregando and TextoCarregando (installed by
// PrepararInterfaceGrafica).
void JanelaCarregandoAcao(TAcaoCarregando Acao);
void JanelaCarregandoTexto(const QString &Texto);

// The open loading window, or null (for tests and for callers that parent dialogs to it).
class TFCarregando *JanelaCarregando();

class TFCarregando : public QDialog
{
    Q_OBJECT
public:
    explicit TFCarregando(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};
