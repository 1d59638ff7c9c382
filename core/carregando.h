#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

enum TAcaoCarregando { TCInicio, TCFim };

// The progress window every long operation shows; TextoCarregando changes its line
// and lets pending events run so that it repaints.
void Carregando(TAcaoCarregando Acao);
void TextoCarregando(const QString &Texto);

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
