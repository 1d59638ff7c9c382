/*
 * Builds the "Fale Conosco" window and sends what it gathers by e-mail through settings read from
 * the defaults. LerConfiguracaoFaleConosco fills TConfiguracaoFaleConosco, and
 * RegistrarFaleConosco hooks AbrirSugestao only when Completa holds. AbrirSugestao runs one modal
 * TFSugestao on the stack. FormShow fills company and CNPJ from the issuer record, and
 * BitBtn1Click checks the fields, joins Assunto and Corpo, sends them and then offers another
 * message.
 */
#include "shell/sugestao.h"

#include "core/dados/registroemitente.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/dados/conexao.h"
#include "core/rede/email.h"
#include "core/ui/teclascampo.h"
#include "shell/conexao.h"
#include "shell/janelas/ganchosjanelas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>

namespace {

// Points at the window while AbrirSugestao's exec runs; QPointer turns null when that stack window
// is destroyed, so the guard lifts by itself.
QPointer<TFSugestao> g_sugestao;

// The buddy ties the label to its field, so focus moves to the field through the label.
QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *campo)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(campo);
    return l;
}

} // namespace

bool TConfiguracaoFaleConosco::Completa() const
{
    // Trimmed, so a value of only blanks counts as missing; port, password and copies are not
    // checked.
    return !Servidor.trimmed().isEmpty() && !Caixa.trimmed().isEmpty() && !Destinatario.trimmed().isEmpty();
}

TConfiguracaoFaleConosco LerConfiguracaoFaleConosco()
{
    TConfiguracaoFaleConosco c;
    c.Servidor = Padrao(QStringLiteral("faleconosco/servidor"));
    // The port falls back to "587" when the key is absent; the other keys have no default.
    c.Porta = Padrao(QStringLiteral("faleconosco/porta"), QStringLiteral("587"));
    c.Caixa = Padrao(QStringLiteral("faleconosco/caixa"));
    c.Senha = Padrao(QStringLiteral("faleconosco/senha"));
    c.Destinatario = Padrao(QStringLiteral("faleconosco/destinatario"));
    // Keys copia1 to copia3 go to Copias[0] to Copias[2].
    for (int i = 0; i < 3; ++i)
        c.Copias[i] = Padrao(QStringLiteral("faleconosco/copia%1").arg(i + 1));
    return c;
}

TFSugestao::TFSugestao(QWidget *parent)
    : TJanelaBase(QStringLiteral("Sugestao"), parent, BordaFerramenta)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FSugestao"), QStringLiteral("Fale Conosco "), QSize(543, 364));
    setFixedSize(543, 364);
    auto *g = new QGridLayout(this);
    g->setContentsMargins(12, 10, 12, 10);
    g->setVerticalSpacing(4);

    Label1 = new QLabel(QStringLiteral("Envie-nos uma mensagem para que a sua experiência ao usar o software Prontivex "
                                       "seja aprimorada, desde já agradecemos a sua colaboração."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    g->addWidget(Label1, 0, 0, 1, 2);

    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    // Company and CNPJ are only shown, filled by FormShow; with click focus, Tab passes over them.
    for (QLineEdit *e : {Edit2, Edit3}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    Edit1 = edit("Edit1");
    Edit1->setMaxLength(24);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Sugestão"), QStringLiteral("Reclamação")});
    // No type is chosen at first; BitBtn1Click refuses to send while the index stays -1.
    ComboBox1->setCurrentIndex(-1);
    Edit5 = edit("Edit5");
    MSugestao = new QPlainTextEdit(this);
    MSugestao->setObjectName(QStringLiteral("MSugestao"));
    TabMudaFoco(MSugestao);

    g->addWidget(rotulo(this, QStringLiteral("Empresa:"), Edit2), 1, 0);
    g->addWidget(rotulo(this, QStringLiteral("CNPJ:"), Edit3), 1, 1);
    g->addWidget(Edit2, 2, 0);
    g->addWidget(Edit3, 2, 1);
    g->addWidget(rotulo(this, QStringLiteral("Nome:"), Edit1), 3, 0);
    g->addWidget(rotulo(this, QStringLiteral("Tipo Mensagem:"), ComboBox1), 3, 1);
    g->addWidget(Edit1, 4, 0);
    g->addWidget(ComboBox1, 4, 1);
    g->addWidget(rotulo(this, QStringLiteral("Celular / Tel Fixo / WhatsApp"), Edit5), 5, 0, 1, 2);
    g->addWidget(Edit5, 6, 0);
    g->addWidget(rotulo(this, QStringLiteral("Mensagem:"), MSugestao), 7, 0, 1, 2);
    g->addWidget(MSugestao, 8, 0, 1, 2);
    // Only the message row takes extra height, and the left column gets three parts of extra width
    // to the right's two.
    g->setRowStretch(8, 1);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);

    BitBtn1 = CriarBotaoDialogo(this, QStringLiteral("BitBtn1"), QStringLiteral("Enviar"));
    BitBtn1->setMinimumWidth(110);
    g->addWidget(BitBtn1, 9, 1, Qt::AlignRight);
    Comandos->Ligar(BitBtn1, QStringLiteral("BitBtn1Click"), [this] { BitBtn1Click(); });
    // The chain runs Nome, Tipo Mensagem, phone, message, Enviar.
    setTabOrder(Edit1, ComboBox1);
    setTabOrder(ComboBox1, Edit5);
    setTabOrder(Edit5, MSugestao);
    setTabOrder(MSugestao, BitBtn1);
}

void TFSugestao::FormShow()
{
    // Read again at each show. Only Nome and the message are cleared; the type and phone keep what
    // they held.
    const QSqlRecord emitente = LerEmitente(DefaultConnection());
    Edit2->setText(emitente.value(QStringLiteral("razaosocial")).toString());
    Edit3->setText(emitente.value(QStringLiteral("cnpjcpf")).toString());
    Edit1->clear();
    MSugestao->clear();
    Edit1->setFocus();
}

QString TFSugestao::Assunto() const
{
    // With type "Reclamação", company "Loja", CNPJ "1" and name "Ana": "MSG: Reclamação Loja CNPJ:
    // 1 NOME: Ana".
    return QStringLiteral("MSG: ") + ComboBox1->currentText() + QLatin1Char(' ') + Edit2->text()
           + QStringLiteral(" CNPJ: ") + Edit3->text() + QStringLiteral(" NOME: ") + Edit1->text();
}

QString TFSugestao::Corpo(const QString &versao) const
{
    // Lines end in CR LF. The version string comes last and is empty when no TDMConexao instance
    // exists.
    return MSugestao->toPlainText() + QStringLiteral("\r\nTelefone / WhatsApp: ") + Edit5->text()
           + QStringLiteral("\r\nVersão Prontivex: ") + QStringLiteral(" Versão PDV: ") + versao;
}

void TFSugestao::BitBtn1Click()
{
    // Blanks alone do not fill a field; the phone is optional.
    if (Edit1->text().trimmed().isEmpty() || MSugestao->toPlainText().trimmed().isEmpty()
        || ComboBox1->currentIndex() < 0) {
        MostrarAlerta(QStringLiteral("Favor preencher o campo Nome, Tipo Mensagem e o campo Sugestão para efetuar o envio!"),
                      TAPressioneESC);
        return;
    }
    TDMConexao *dm = TDMConexao::instancia();
    const QString versao = dm ? dm->VersaoDadosPAF() : QString();
    // Settings are read at each send, so a change to them applies without reopening the window.
    const TConfiguracaoFaleConosco c = LerConfiguracaoFaleConosco();
    // On a failed send the window stays open with everything typed kept.
    if (!EnviarEmail(c.Destinatario, c.Copias[0], c.Copias[1], c.Copias[2], Assunto(), QString(), QString(),
                     Corpo(versao), c.Servidor, c.Porta, c.Caixa, c.Senha, false))
        return;
    MostrarAlerta(QStringLiteral("Mensagem enviada com sucesso!"), TAPressioneESC);
    // Another message keeps name, type and phone, and clears only the text.
    if (MostrarAlerta(QStringLiteral("Você deseja enviar outra mensagem?"), TASimNao)) {
        MSugestao->clear();
        MSugestao->setFocus();
    } else {
        Fechar();
    }
}

void AbrirSugestao()
{
    if (g_sugestao)
        return;
    // The window lives on this stack and is freed when exec returns.
    TFSugestao janela;
    g_sugestao = &janela;
    janela.exec();
}

void RegistrarFaleConosco()
{
    // Decided when called: settings completed later take effect only when this runs again.
    GanchosJanelas().AbrirFaleConosco = LerConfiguracaoFaleConosco().Completa() ? std::function<void()>(AbrirSugestao)
                                                                                 : std::function<void()>();
}
