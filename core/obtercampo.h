#pragma once
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

enum TCOperacaoCampo { tcString, tcDouble, tcInteger, tcSenha };

// Asks for one value. True and Valor = the typed text trimmed on OK; false and Valor
// emptied on cancel. A password (tcSenha) is never logged nor shown.
bool ObterValorCampo(const QString &Caption, const QString &Titulo, QString &Valor,
                     int TamanhoMaximo = 0, int TamanhoMinimo = 0, TCOperacaoCampo Operacao = tcString);

// Test seam: while installed, ObterValorCampo asks it; std::nullopt answers "cancel".
using RespondedorValorCampo = std::function<std::optional<QString>(
    const QString &caption, const QString &titulo, TCOperacaoCampo operacao)>;
void DefinirRespondedorValorCampo(RespondedorValorCampo respondedor);

// Hides the on-screen keyboard panel "pnTeclado" and shrinks the form by its size.
void EsconderPaineis(QWidget *Form, bool PelaLargura);

class TFObterCampo : public QDialog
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

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
};
