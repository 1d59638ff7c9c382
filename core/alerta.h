#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QFrame;
class QWidget;

enum TTipoAlerta { TAConfirmaCancela, TASimNao, TAPressioneESC, TANaoSim, TAPersonalizado };

// Every message, warning and question of the program goes through here.
// True exactly when the user pressed the confirming button.
bool MostrarAlerta(const QString &Texto, TTipoAlerta Tipo = TAPressioneESC,
                   const QString &CaptionConfirmar = QString(), const QString &CaptionCancelar = QString());

// Test seam: while a responder is installed, MostrarAlerta asks it instead of opening the
// window. Returning std::nullopt lets the real window open (for tests of the window itself).
using RespondedorAlerta =
    std::function<std::optional<bool>(const QString &texto, TTipoAlerta tipo,
                                      const QString &captionConfirmar, const QString &captionCancelar)>;
void DefinirRespondedorAlerta(RespondedorAlerta respondedor);

class TFAlerta : public QDialog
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

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void reject() override;

private:
    bool m_fechando = false;
};
