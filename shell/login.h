#pragma once
#include "shell/acessologin.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TDMConexao;
class TDMListaBancos;

// The login window: company list, user, password; automatic login three seconds after it is
// shown when arquivo.ini holds both user and password.
class TFLogin : public QDialog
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

public slots:
    void BtnConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void aoMostrar();
    void timer1Timer();

    TAcessoLogin m_login;
    TDMListaBancos &m_lista;
    bool m_mostrado = false;
};
