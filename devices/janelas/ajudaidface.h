#pragma once
#include "core/ui/janelabase.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The setup guide of Control iD iDFace clocks reached over OpenVPN: four tabs of instructions,
// copies of a tab and of example configuration files, and the profile generator.
class TFAjudaIDFace : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFAjudaIDFace(QWidget *parent = nullptr);

    // Shows the guide modally over dono and frees it. The clock's model and brand are not
    // needed: the guide is the same for every iDFace.
    static void ExibirAjuda(const QString &Modelo = QString(), const QString &Marca = QString(),
                            QWidget *dono = nullptr);

    // The example server.conf and client_idface.ovpn put on the clipboard (no key material).
    static QString TextoModelos();

    QLabel *lblTitulo = nullptr;
    QTabWidget *PageControlAjuda = nullptr;
    QWidget *TabREP = nullptr;
    QWidget *TabOpenVPNServer = nullptr;
    QWidget *TabOpenVPNIDFace = nullptr;
    QWidget *TabPushAutomatico = nullptr;
    QPlainTextEdit *MemoREP = nullptr;
    QPlainTextEdit *MemoOpenVPNServer = nullptr;
    QPlainTextEdit *MemoOpenVPNIDFace = nullptr;
    QPlainTextEdit *MemoPushAutomatico = nullptr;
    QPushButton *btnCopiarAba = nullptr;
    QPushButton *btnCopiarTemplates = nullptr;
    QPushButton *btnCriarOVPN = nullptr;
    QPushButton *btnFechar = nullptr;

    void MontarTextosGuia();
    void btnCopiarAbaClick();
    void btnCopiarTemplatesClick();
};
