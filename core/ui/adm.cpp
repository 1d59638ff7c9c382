/*
 * Builds a password dialog and uses it to approve a protected action. SolicitarAutorizacao sets
 * the mode, fills the user list and runs the dialog modally. It then checks the chosen user code
 * and typed password with TDMUteis::QListaUsuario. A wrong password or an inactive user shows an
 * alert and yields false, as does cancelling or any exception, which is also logged.
 */
#include "core/ui/adm.h"

#include "core/base/interacao.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/ui/obtercampo.h"
#include "core/dados/uteis.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFADM::TFADM(QWidget *parent)
    : TJanelaBase(QStringLiteral("Funcoes"), parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Centering is only requested here; TJanelaBase carries it out when the window is shown.
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FADM"));
    setWindowTitle(QStringLiteral("Autorização"));
    auto *grade = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Administrador"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    grade->addWidget(Label1, 0, 0, 1, 2);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    grade->addWidget(DBLookupComboBox1, 1, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0, 1, 2);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    grade->addWidget(edtSenha, 3, 0, 1, 2);
    BitBtn1 = CriarBotaoDialogo(this, QStringLiteral("BitBtn1"), QStringLiteral("Confirmar"));
    BitBtn2 = CriarBotaoDialogo(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancelar"));
    grade->addWidget(BitBtn1, 4, 0);
    grade->addWidget(BitBtn2, 4, 1);
    pnTeclado = new QFrame(this);
    pnTeclado->setObjectName(QStringLiteral("pnTeclado"));
    // The zero width keeps this frame, which spans every row in column 2, from widening the
    // dialog.
    pnTeclado->setFixedWidth(0);
    grade->addWidget(pnTeclado, 0, 2, 5, 1);
    setStyleSheet(QStringLiteral("TFADM { border: 2px solid #66A0D8; }"));
    // Confirmar accepts and Cancelar rejects, so exec() in SolicitarAutorizacao reports which
    // button ended the dialog.
    Comandos->Ligar(BitBtn1, QStringLiteral("BitBtn1Click"), [this] { accept(); });
    Comandos->Ligar(BitBtn2, QStringLiteral("BitBtn2Click"), [this] { reject(); });
    UsarEnterComoTab();
}

void TFADM::DefinirModo(int Modo)
{
    m_modo = Modo;
    // Only mode 0 gets the administrator title; any other value shows the user title.
    Label1->setText(Modo == 0 ? QStringLiteral("Administrador") : QStringLiteral("Usuário"));
}

void TFADM::PrepararSenha()
{
    // Clearing first matters because PrepararSenha can run more than once on the same window, from
    // SolicitarAutorizacao and from FormShow, and the list must not pile up duplicates.
    DBLookupComboBox1->clear();
    for (const TDMUteis::TUsuarioLista &u : TDMUteis::QListaUsuariosAdm(m_modo))
        DBLookupComboBox1->addItem(u.nome, u.codfuncionario);
    edtSenha->clear();
    // No user is preselected, so CodigoEscolhido returns 0 until the user picks one.
    DBLookupComboBox1->setCurrentIndex(-1);
    DBLookupComboBox1->setFocus();
}

int TFADM::CodigoEscolhido() const
{
    const int i = DBLookupComboBox1->currentIndex();
    // If nothing is picked, the index is -1 and the result is 0; otherwise it is the stored code
    // converted with toInt().
    return i < 0 ? 0 : DBLookupComboBox1->itemData(i).toInt();
}

void TFADM::FormShow()
{
    EsconderPaineis(this, true);
    PrepararSenha();
}

bool SolicitarAutorizacao(int Modo)
{
    try {
        TFADM janela;
        janela.DefinirModo(Modo);
        // The list is loaded after DefinirModo, so it reflects the requested mode.
        janela.PrepararSenha();
        if (janela.exec() != QDialog::Accepted)
            return false;
        // The code and password are only checked after Confirmar; a code of 0 is passed on
        // unchanged.
        const TDMUteis::TUsuario u = TDMUteis::QListaUsuario(janela.CodigoEscolhido(), janela.edtSenha->text());
        if (!u.encontrado) {
            MostrarAlerta(QStringLiteral("Senha Incorreta!"), TAPressioneESC);
            return false;
        }
        if (u.inativo) {
            MostrarAlerta(QStringLiteral("Usuário Inativo!"), TAPressioneESC);
            return false;
        }
        return true;
    } catch (...) {
        GravarLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("SolicitarAutorizacao"), TextoExcecaoAtual(),
                      true);
        return false;
    }
}
