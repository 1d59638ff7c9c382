/*
 * Provides the form for a time clock's record. Its fields are built from the module's description
 * and bound to the module's table, with saving and cancelling handed to the module. Below them,
 * "Testar Token" checks the typed token and API address, and "Ajuda" opens the guide for the typed
 * model and brand. Each button is enabled only when the module says its routine is available.
 */
#include "timekeeping/cadastros/cadastrorep.h"

#include "core/ui/janelabase.h"
#include "timekeeping/cadastros/rep.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFCadastroREP::TFCadastroREP(TModuloREP &modulo, QWidget *parent)
    : TFCadastroPadrao(parent)
    , m_modulo(modulo)
{
    const TDescricaoCadastro &d = modulo.Descricao();
    setWindowTitle(d.TituloCadastro());
    DSTabela->setDataSet(modulo.DM()->Tab);
    // Saving and cancelling go straight to the module. The flag tells it whether to close after
    // saving.
    AoGravar = [&modulo](bool fechar) { modulo.Gravar(fechar); };
    AoCancelar = [&modulo] { modulo.Cancelar(); };

    auto *campos = new QWidget(PainelSuperior);
    Campos = TFabricaCampos::Montar(d.Campos, DSTabela, campos);
    BtnTestarToken = CriarBotaoDialogo(PainelSuperior, QStringLiteral("BtnTestarToken"), QStringLiteral("Testar Token"));
    BtnAjuda = CriarBotaoDialogo(PainelSuperior, QStringLiteral("BtnAjuda"), QStringLiteral("Ajuda"));
    auto *botoes = new QHBoxLayout;
    // In line with the fields above them.
    const QMargins margens = campos->layout()->contentsMargins();
    botoes->setContentsMargins(margens.left(), 0, margens.right(), 0);
    botoes->addWidget(BtnTestarToken);
    botoes->addStretch(1);
    botoes->addWidget(BtnAjuda);
    auto *raiz = new QVBoxLayout(PainelSuperior);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(campos, 1);
    raiz->addLayout(botoes);

    Comandos->Ligar(BtnTestarToken, QStringLiteral("BtnTestarTokenClick"), [this] {
        // LimparControleAtivo runs first, then the test uses the text on screen, so values not yet
        // saved are the ones tested. On failure, focus returns to the token field.
        LimparControleAtivo(this);
        if (!m_modulo.TestarToken(digitado(QStringLiteral("token")), digitado(QStringLiteral("url_api"))))
            if (QWidget *w = Campos.value(QStringLiteral("token")).Controle)
                w->setFocus(Qt::OtherFocusReason);
    });
    Comandos->Ligar(BtnAjuda, QStringLiteral("BtnAjudaClick"), [this] {
        LimparControleAtivo(this);
        m_modulo.AbrirAjuda(digitado(QStringLiteral("modelo")), digitado(QStringLiteral("marca")));
    });
    // Grows to at least 560×420 and never shrinks below the layout's own size hint.
    resize(sizeHint().expandedTo(QSize(560, 420)));
}

QString TFCadastroREP::digitado(const QString &coluna) const
{
    // A column with no control, or a control that is neither a line edit nor a combo box, gives an
    // empty string.
    QWidget *w = Campos.value(coluna).Controle;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QString();
}

void TFCadastroREP::FormShow()
{
    TFCadastroPadrao::FormShow();
    // Nothing enabled does nothing: the routines come with the cloud client and the guide.
    BtnTestarToken->setEnabled(TModuloREP::TesteTokenDisponivel());
    BtnTestarToken->setToolTip(BtnTestarToken->isEnabled() ? QString()
                                                            : QStringLiteral("Teste da API Nuvem ainda não disponível"));
    BtnAjuda->setEnabled(TModuloREP::AjudaDisponivel());
    BtnAjuda->setToolTip(BtnAjuda->isEnabled() ? QString()
                                               : QStringLiteral("Guia de configuração do iDFace ainda não disponível"));
}
