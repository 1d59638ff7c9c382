/*
 * Base of the column filter dialogs, plus a key filter for line edits. The constructor builds an
 * upper panel with the operator label and combo, and a lower panel with Confirmar, Cancelar and
 * Suporte on F9, F10 and F7. Subclasses add their value control and call DefinirOperadores and
 * DefinirValor. Confirmar empties Retorno and LinhaFiltro, then asks the subclass's MontarRetorno,
 * which usually calls Definir, and closes only when it returns true. Cancelar empties both and
 * closes, so the caller reads an empty Retorno as no filter.
 */
#include "shell/usuario/filtropadrao.h"

#include "core/ui/botaojanela.h"
#include "core/ui/entertabc.h"
#include "core/ui/suporte.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parented to the edit it watches, so it is destroyed along with that edit.
class TFiltroTeclas : public QObject
{
public:
    TFiltroTeclas(QLineEdit *edit, const QString &aceitos)
        : QObject(edit)
        , m_aceitos(aceitos)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Shortcuts with Ctrl, Alt or Meta pass untouched, so copy and paste keep working.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Keys whose text is empty or a control character (below 32) pass. Any other character
        // outside m_aceitos swallows the whole key press: with aceitos "0123456789,", typing '5'
        // passes and typing 'a' is eaten.
        for (const QChar c : k->text())
            if (c.unicode() >= 32 && !m_aceitos.contains(c))
                return true;
        return false;
    }

private:
    QString m_aceitos;
};

} // namespace

void SomenteTeclas(QLineEdit *edit, const QString &aceitos)
{
    edit->installEventFilter(new TFiltroTeclas(edit, aceitos));
}

TFFiltroPadrao::TFFiltroPadrao(QWidget *parent)
    : TJanelaBase(QStringLiteral("FFiltroPadrao"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FFiltroPadrao"), QStringLiteral("FFiltroPadrao"), QSize(365, 103));
    CentralizarAoMostrar = true;
    UsarEnterComoTab();
    QVBoxLayout *pilha = PilhaSemMargem(this);
    PainelSuperior = EmpilharPainel(pilha, QStringLiteral("PainelSuperior"));
    PainelInferior = EmpilharPainel(pilha, QStringLiteral("PainelInferior"), 56);
    for (QFrame *p : {PainelSuperior, PainelInferior})
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; }").arg(p->objectName()));
    PainelSuperior->setToolTip(QStringLiteral("Painel Superior"));
    PainelInferior->setToolTip(QStringLiteral("Painel Inferior"));
    lbOperador = new QLabel(QStringLiteral("Operador "), PainelSuperior);
    lbOperador->setObjectName(QStringLiteral("lbOperador"));
    lbOperador->move(8, 4);
    cbOperador = new QComboBox(PainelSuperior);
    cbOperador->setObjectName(QStringLiteral("cbOperador"));
    cbOperador->setGeometry(8, 20, 130, 22);
    cbOperador->addItems({QStringLiteral("Igual"), QStringLiteral("Contém"), QStringLiteral("Menor ou Igual"),
                          QStringLiteral("Menor"), QStringLiteral("Maior"), QStringLiteral("Maior ou Igual")});
    // This default list applies only until a subclass calls DefinirOperadores, which replaces it
    // and leaves none selected; the Boolean filter hides the combo instead.
    cbOperador->setCurrentText(QStringLiteral("Contém"));
    lbOperador->setBuddy(cbOperador);

    Comandos->CriarBotoes(PainelInferior, 4, 57, 49, {
        {&BtnConfirmar, "BtnConfirmar", QStringLiteral("Confirmar"), QStringLiteral("F9"), 8, [this] { BtnConfirmarClick(); }, Qt::Key_F9},
        {&BtnCancelar, "BtnCancelar", QStringLiteral("Cancelar"), QStringLiteral("F10"), 65, [this] { BtnCancelarClick(); }, Qt::Key_F10},
        {&BtnSuporte, "BtnSuporte", QStringLiteral("Suporte"), QStringLiteral("F7"), 122, [this] { BtnSuporteClick(); }, Qt::Key_F7},
    });
}

TFFiltroPadrao::~TFFiltroPadrao() = default;

void TFFiltroPadrao::DefinirValor(QWidget *valor)
{
    // Made after the buttons: Tab and Enter go operator, value, then the buttons.
    setTabOrder(cbOperador, valor);
    setTabOrder(valor, BtnConfirmar);
}

void TFFiltroPadrao::DefinirOperadores(const QStringList &operadores)
{
    cbOperador->clear();
    cbOperador->addItems(operadores);
    // Index -1 leaves the combo blank, so Operador yields Nenhum until the user picks one, and
    // Definir then builds no condition.
    cbOperador->setCurrentIndex(-1);
}

TOperadorFiltro TFFiltroPadrao::Operador() const
{
    return OperadorFiltro(cbOperador->currentText());
}

void TFFiltroPadrao::Definir(const QVariant &valor, const QString &texto, bool semCaixa)
{
    const TOperadorFiltro op = Operador();
    if (op == TOperadorFiltro::Nenhum)
        return; // no operator chosen: no condition, and nothing said in the memo
    Retorno = TCondicaoFiltro{Coluna, op, valor, semCaixa};
    // For Caption "Valor", operator "Maior" and texto "10,5", the memo line is "Valor Maior 10,5".
    LinhaFiltro = Caption + QLatin1Char(' ') + cbOperador->currentText() + QLatin1Char(' ') + texto;
}

void TFFiltroPadrao::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    // Both are emptied first, so a result from an earlier confirmation can never survive a
    // MontarRetorno that builds nothing.
    Retorno.reset();
    LinhaFiltro.clear();
    // A false result leaves the dialog open so the user can correct the value.
    if (MontarRetorno())
        Fechar();
}

void TFFiltroPadrao::BtnCancelarClick()
{
    LimparControleAtivo(this);
    // An empty Retorno on cancel is what the caller takes to mean no filter.
    Retorno.reset();
    LinhaFiltro.clear();
    Fechar();
}

void TFFiltroPadrao::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}
