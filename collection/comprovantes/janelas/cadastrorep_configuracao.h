#pragma once
// "REP Configuração": the one row of repconfiguracao, in three pages: the behaviour flags, the
// digital certificate (its summary read from the stored PFX) and the SMTP and message settings
// of the punch receipts, with a test send.
#include "shell/janelas/cadastrobasicopadrao.h"

#include <QHash>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDBEditC;

class TFCadastroRep_Configuracao : public TFCadastroBasicoPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroRep_Configuracao(QWidget *parent = nullptr);

    QTabWidget *PageControlConfig = nullptr;
    QWidget *TabConfigGeral = nullptr;
    QWidget *TabConfigCertificado = nullptr;
    QWidget *TabConfigEmail = nullptr;
    // The data-aware controls by column name.
    QHash<QString, QWidget *> Campos;
    QToolButton *sbcertificadonumerodeserie = nullptr;
    QToolButton *BtnSelecionaPFX = nullptr;
    QLabel *lbDadosPFX = nullptr;
    QPushButton *BtnTestarEmail = nullptr;

    void FormShow() override;
    void BtnConfirmarClick() override;
    void BtnCancelarClick() override;
    void TabConfigCertificadoShow();
    void sbcertificadonumerodeserieClick();
    void BtnSelecionaPFXClick();
    void BtnTestarEmailClick();

    // A store certificate chosen by its serial number: the PFX and its password are cleared.
    void DefinirCertificadoSerial(const QString &Serial);
    // The summary shown in lbDadosPFX for the row being edited.
    void AtualizarResumoCertificado();
};

// cFuncoesModuloRep_Configuracao: the window's routines. ChamaConf shows the window modally
// and frees it; Gravar saves the row (history and all) and closes it; Cancelar writes nothing,
// drops what was typed and closes it.
namespace cFuncoesModuloRep_Configuracao {
void ChamaConf(QWidget *dono = nullptr);
void Gravar(bool FecharCadastro);
void Cancelar();
} // namespace cFuncoesModuloRep_Configuracao

// Registers ChamaConf, the sending window and the receipt queue behind the main window.
void RegistrarComprovantes();
