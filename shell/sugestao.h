#pragma once
#include "core/ui/janelabase.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Where the suggestions go, from padroes.ini [faleconosco]: the maker's mailbox (sender and
// login), its password, its SMTP server and port, the recipient and three copies.
struct TConfiguracaoFaleConosco
{
    QString Servidor;
    QString Porta;
    QString Caixa;
    QString Senha;
    QString Destinatario;
    QString Copias[3];
    // Server, mailbox and recipient known: the window can send.
    bool Completa() const;
};
TConfiguracaoFaleConosco LerConfiguracaoFaleConosco();

// "Fale Conosco ": a suggestion or a complaint written to the maker and sent by e-mail with
// the company's name and CNPJ in the subject.
class TFSugestao : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFSugestao(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit2 = nullptr; // Empresa
    QLineEdit *Edit3 = nullptr; // CNPJ
    QLineEdit *Edit1 = nullptr; // Nome
    QComboBox *ComboBox1 = nullptr; // Tipo Mensagem
    QLineEdit *Edit5 = nullptr; // Celular / Tel Fixo / WhatsApp
    QPlainTextEdit *MSugestao = nullptr;
    QPushButton *BitBtn1 = nullptr; // Enviar

    void FormShow() override;
    void BitBtn1Click();

    // Subject and body of the message as the window builds them.
    QString Assunto() const;
    QString Corpo(const QString &versao) const;
};

// Opens the window modally (one at a time) and frees it.
void AbrirSugestao();

// Hooks the window behind the list windows' "Contato" button when the mail settings are
// complete (otherwise the button stays disabled).
void RegistrarFaleConosco();
