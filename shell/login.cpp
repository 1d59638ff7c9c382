#include "shell/login.h"

#include "core/base/errorlog.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "core/ui/suporte.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>

#include <exception>

TFLogin::TFLogin(TDMListaBancos &listaBancos, TDMConexao &conexao, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_login(listaBancos, conexao)
    , m_lista(listaBancos)
{
    setObjectName(QStringLiteral("FLogin"));
    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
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
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    PngBitBtn1 = new QPushButton(QStringLiteral("Suporte"), this);
    PngBitBtn1->setObjectName(QStringLiteral("PngBitBtn1"));
    for (QPushButton *b : {BtnConfirmar, BtnCancelar, PngBitBtn1}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    grade->addLayout(botoes, 3, 0, 1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(false);

    connect(BtnConfirmar, &QPushButton::clicked, this, &TFLogin::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(PngBitBtn1, &QPushButton::clicked, this, [] {
        try {
            AbrirSuporte();
        } catch (...) {
            GravarLogErro(QStringLiteral("Login"), QString(), QStringLiteral("Suporte"), QStringLiteral("Erro desconhecido"));
        }
    });
    connect(Timer1, &QTimer::timeout, this, &TFLogin::timer1Timer);

    // Enter moves to the next field; on a focused button it clicks it.
    for (QWidget *w : {static_cast<QWidget *>(DBLookupComboBox1), static_cast<QWidget *>(EdtUsuario),
                       static_cast<QWidget *>(EdtSenha), static_cast<QWidget *>(BtnConfirmar),
                       static_cast<QWidget *>(BtnCancelar), static_cast<QWidget *>(PngBitBtn1)})
        w->installEventFilter(this);
}

QString TFLogin::BancoEscolhido() const
{
    const int i = DBLookupComboBox1->currentIndex();
    return i < 0 ? QString() : m_lista.Banco(i);
}

void TFLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    if (!m_mostrado) {
        m_mostrado = true;
        // After the window is on screen, so that the list is built behind a visible window.
        QTimer::singleShot(0, this, &TFLogin::aoMostrar);
    }
}

void TFLogin::aoMostrar()
{
    try {
        if (!m_login.ListarBancos()) {
            reject();
            return;
        }
        DBLookupComboBox1->setCurrentIndex(m_login.LinhaPreSelecionada());
        usuarioini = m_login.usuarioini;
        senhaini = m_login.senhaini;
        if (!usuarioini.isEmpty() && !senhaini.isEmpty())
            Timer1->start();
        EdtUsuario->setFocus();
    } catch (const std::exception &ex) {
        GravarLogErro(QStringLiteral("Login"), QString(), QStringLiteral("FormShow"), QString::fromLocal8Bit(ex.what()), true);
        reject();
    } catch (...) {
        GravarLogErro(QStringLiteral("Login"), QString(), QStringLiteral("FormShow"), QStringLiteral("Erro desconhecido"), true);
        reject();
    }
}

void TFLogin::timer1Timer()
{
    Timer1->stop();
    EdtUsuario->setText(usuarioini);
    EdtSenha->setText(senhaini);
    BtnConfirmar->click();
}

void TFLogin::BtnConfirmarClick()
{
    Timer1->stop();
    try {
        const TAcessoLogin::TResultado r = m_login.Confirmar(BancoEscolhido(), EdtUsuario->text(), EdtSenha->text());
        if (r == TAcessoLogin::LoginOk) {
            hide();
            accept();
            return;
        }
        EdtUsuario->clear();
        EdtSenha->clear();
        EdtUsuario->setFocus();
    } catch (const std::exception &ex) {
        GravarLogErro(QStringLiteral("Login"), QString(), QStringLiteral("BtnConfirmarClick"),
                      QString::fromLocal8Bit(ex.what()), true);
    } catch (...) {
        GravarLogErro(QStringLiteral("Login"), QString(), QStringLiteral("BtnConfirmarClick"),
                      QStringLiteral("Erro desconhecido"), true);
    }
}

bool TFLogin::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (auto *botao = qobject_cast<QPushButton *>(obj))
                botao->click();
            else if (obj == EdtSenha)
                BtnConfirmar->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}
