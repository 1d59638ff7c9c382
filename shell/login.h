#pragma once
#include "shell/acessologin.h"

#include "core/ui/janelabase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TDMConexao;
class TDMListaBancos;

// The login window: company list, user, password; automatic login three seconds after it is
// shown when arquivo.ini holds both user and password. Enter walks company, user and
// password, and from the password it logs in.
class TFLogin : public TJanelaBase
{
    Q_OBJECT
public:
    TFLogin(TDMListaBancos &listaBancos, TDMConexao &conexao, QWidget *parent = nullptr);

    QLineEdit *EdtUsuario = nullptr;
    QLineEdit *EdtSenha = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *PngBitBtn1 = nullptr;
    QTimer *Timer1 = nullptr;

    QString usuarioini;
    QString senhaini;

    TAcessoLogin &Logica() { return m_login; }

    // The database of the company shown in the box (empty when none).
    QString BancoEscolhido() const;

    void BtnConfirmarClick();
    void FormShow() override;

private:
    // Builds the company list once the window is on screen.
    void ListarBancos();
    void timer1Timer();

    TAcessoLogin m_login;
    TDMListaBancos &m_lista;
    bool m_mostrado = false;
};
