#pragma once
#include "core/ui/janelabase.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks a user to pick their name and type their password before a protected action.
// Modo 0 lists administrators only, Modo 1 every user. True when the password was right and
// the user is active.
bool SolicitarAutorizacao(int Modo);

// The authorization window: a user picks their name and types their password.
class TFADM : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFADM(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QFrame *pnTeclado = nullptr;

    // Modo 0: administrators only; 1: every user.
    void DefinirModo(int Modo);
    // Reloads QListaUsuariosAdm (inactive users left out when the settings say so), empties the
    // password and selects no user.
    void PrepararSenha();
    // Code of the chosen user, 0 when none is chosen.
    int CodigoEscolhido() const;

    void FormShow() override;

private:
    int m_modo = 0;
};
