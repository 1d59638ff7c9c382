#pragma once
#include "core/base/interacao.h"

#include "core/ui/janelabase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// The window behind ObterValorCampo (installed by PrepararInterfaceGrafica).
bool ObterValorCampoJanela(const QString &Caption, const QString &Titulo, QString &Valor, int TamanhoMaximo,
                           int TamanhoMinimo, TCOperacaoCampo Operacao);

// Hides the on-screen keyboard panel "pnTeclado" and shrinks the form by its size.
void EsconderPaineis(QWidget *Form, bool PelaLargura);

class TFObterCampo : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFObterCampo(QWidget *parent = nullptr);

    TCOperacaoCampo Operacao = tcString;
    int TamanhoMinimo = 0;
    int TamanhoMaximo = 0;
    double ValorInicial = 0;

    QLabel *lbTitulo = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QFrame *pnTeclado = nullptr;

    void accept() override;
    void FormShow() override;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
};
