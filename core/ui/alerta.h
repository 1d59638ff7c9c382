#pragma once
#include "core/base/interacao.h"

#include "core/ui/janelabase.h"

#include <QString>

class QLabel;
class QPushButton;
class QFrame;
class QWidget;

// The message window behind MostrarAlerta (installed by PrepararInterfaceGrafica).
bool MostrarJanelaAlerta(const QString &Texto, TTipoAlerta Tipo, const QString &CaptionConfirmar,
                         const QString &CaptionCancelar);

class TFAlerta : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFAlerta(QWidget *parent = nullptr);

    bool Resposta = false;
    TTipoAlerta TipoAlerta = TAPressioneESC;

    QFrame *Panel2 = nullptr;
    QLabel *texto = nullptr;
    QWidget *GridPanel1 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QLabel *Label2 = nullptr;

    // Client size for a text, as the window sizes itself before showing.
    void AjustarTamanhoAlerta(const QString &mensagem);
    // Closes the window the program's way (Alt+F4 and the window manager cannot).
    void Fechar();

    void FormShow() override;

protected:
    // Only Fechar closes it: neither the window manager nor a close() from elsewhere.
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void reject() override;
};
