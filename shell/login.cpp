/*
 * Builds the login dialog over the shared company list and leaves each decision to TAcessoLogin:
 * the box shows the list's empresa column, and the chosen row is turned back into its database
 * through the same list. The first show schedules the list to be built once the window is up, and
 * a list that cannot be built rejects the dialog. When the ini user and password are both present,
 * a three-second timer fills them in and presses Confirmar. Each confirm stops that timer first,
 * so only one automatic attempt can happen.
 */
#include "shell/login.h"

#include "shell/atualizacaoapi.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "core/ui/entertabc.h"
#include "core/ui/suporte.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

// Tool window with only a title hint under CustomizeWindowHint, so it has no close or minimise
// buttons; leaving goes through Cancelar or the result of a login.
TFLogin::TFLogin(TDMListaBancos &listaBancos, TDMConexao &conexao, QWidget *parent)
    : TJanelaBase(QStringLiteral("Login"), parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_login(listaBancos, conexao)
    , m_lista(listaBancos)
{
    setObjectName(QStringLiteral("FLogin"));
    CentralizarAoMostrar = true;
    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The box shares the list's model rather than a copy, so row i of the box is row i of the
    // list; BancoEscolhido relies on that to map the index to a database.
    DBLookupComboBox1->setModel(listaBancos.QListaEmpresas);
    DBLookupComboBox1->setModelColumn(TDMListaBancos::ColEmpresa);
    DBLookupComboBox1->setMinimumWidth(320);
    grade->addWidget(DBLookupComboBox1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Usuário"), this), 1, 0);
    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    grade->addWidget(EdtUsuario, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0);
    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    grade->addWidget(EdtSenha, 2, 1);

    auto *botoes = new QHBoxLayout();
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("&Confirmar"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("C&ancelar"));
    PngBitBtn1 = CriarBotaoDialogo(this, QStringLiteral("PngBitBtn1"), QStringLiteral("Suporte"));
    for (QPushButton *b : {BtnConfirmar, BtnCancelar, PngBitBtn1})
        botoes->addWidget(b);
    grade->addLayout(botoes, 3, 0, 1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Repeating, but timer1Timer stops it at its first timeout, so the automatic login fires once,
    // 3000 ms after ListarBancos starts it.
    Timer1->setInterval(3000);
    Timer1->setSingleShot(false);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(PngBitBtn1, QStringLiteral("Suporte"), [] { AbrirSuporte(); });
    connect(Timer1, &QTimer::timeout, this, &TFLogin::timer1Timer);
    // Company, user, password: one Enter from the password logs in.
    UsarEnterComoTab()->BotaoConfirmar = BtnConfirmar;
}

QString TFLogin::BancoEscolhido() const
{
    const int i = DBLookupComboBox1->currentIndex();
    // currentIndex is -1 when the box is empty or nothing is chosen; that case gives an empty name
    // instead of asking the list for row -1.
    return i < 0 ? QString() : m_lista.Banco(i);
}

void TFLogin::FormShow()
{
    // FormShow may run on every show; the flag limits the update check and the list building to
    // the first one.
    if (!m_mostrado) {
        m_mostrado = true;
        // In the background: the login never waits for the update server.
        VerificarAtualizacaoExecutavel();
        // After the window is on screen, so that the list is built behind a visible window.
        QTimer::singleShot(0, this, &TFLogin::ListarBancos);
    }
}

void TFLogin::ListarBancos()
{
    bool listada = false;
    // listada is set inside the command; a command reported as failed or a list not built both
    // reject the dialog, so no login goes on without a list.
    const bool ok = Comandos->Executar(QStringLiteral("FormShow"), [&] {
        listada = m_login.ListarBancos(); // says itself why not
        if (!listada)
            return;
        DBLookupComboBox1->setCurrentIndex(m_login.LinhaPreSelecionada());
        usuarioini = m_login.usuarioini;
        senhaini = m_login.senhaini;
        // Automatic login only when both values came from the ini; with either missing the user
        // types them.
        if (!usuarioini.isEmpty() && !senhaini.isEmpty())
            Timer1->start();
        EdtUsuario->setFocus();
    });
    if (!ok || !listada)
        reject();
}

void TFLogin::timer1Timer()
{
    Timer1->stop();
    EdtUsuario->setText(usuarioini);
    EdtSenha->setText(senhaini);
    // click() goes the same way as a press by the user, so the Comandos binding runs
    // BtnConfirmarClick.
    BtnConfirmar->click();
}

void TFLogin::BtnConfirmarClick()
{
    // A manual press within the three seconds cancels the pending automatic attempt, so the login
    // is not confirmed twice.
    Timer1->stop();
    const TAcessoLogin::TResultado r = m_login.Confirmar(BancoEscolhido(), EdtUsuario->text(), EdtSenha->text());
    if (r == TAcessoLogin::LoginOk) {
        hide();
        accept();
        return;
    }
    // Given up while another workstation upgrades, or the upgrade failed: the same login may be
    // confirmed again.
    if (r == TAcessoLogin::AtualizacaoInterrompida) {
        BtnConfirmar->setFocus();
        return;
    }
    // Any other result empties both fields and puts the cursor on the user, so the next attempt
    // starts from blank fields.
    EdtUsuario->clear();
    EdtSenha->clear();
    EdtUsuario->setFocus();
}
