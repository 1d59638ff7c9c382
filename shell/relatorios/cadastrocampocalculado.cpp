/*
 * Lays out the calculated-field form on the standard cadastro base: a required, duplicate-checked
 * caption edit, a formula memo, and an unbound list of the report's fields with a "+" button. The
 * button's click appends the chosen field's caption, in double quotes, to the end of the formula,
 * going through the memo so that the text reaches the dataset the way typed text does.
 */
#include "shell/relatorios/cadastrocampocalculado.h"

#include "core/ui/entertabc.h"
#include "shell/framework/controles.h"
#include "shell/framework/fabricacampos.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

TFCadastroCampoCalculado::TFCadastroCampoCalculado(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroCampoCalculado"), QStringLiteral("Cadastro Campo"), QSize(420, 300));
    EnterTabC1->setEnterAsTab(false);
    auto *g = new QGridLayout(PainelSuperior);
    const TControleCampo campo = TFabricaCampos::Criar(
        {.Coluna = "caption", .Titulo = "Campo", .Obrigatorio = true, .VerificaDuplicado = true}, DSTabela, PainelSuperior);
    edtCampo = qobject_cast<TDBEditC *>(campo.Controle);
    const TControleCampo formula = TFabricaCampos::Criar({.Coluna = "formula", .Titulo = "Fórmula", .Tipo = tcMemo},
                                                         DSTabela, PainelSuperior);
    mFormula = qobject_cast<TDBMemoC *>(formula.Controle);
    // The report's fields to pick from: a lookup over their list, bound to no field.
    const TControleCampo lista = TFabricaCampos::CriarLista({.Titulo = "Lista de Campos"}, nullptr, PainelSuperior,
                                                            nullptr, QStringLiteral("codrelatoriocampo"));
    QLabel *lbLista = lista.Titulo;
    // CriarLista's control must be a TDBLookupComboBoxC here: static_cast checks nothing, whereas
    // the qobject_casts above would give null for another type.
    DBLookupComboBoxC1 = static_cast<TDBLookupComboBoxC *>(lista.Controle);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    BtnAdicionarCampo = new QToolButton(PainelSuperior);
    BtnAdicionarCampo->setObjectName(QStringLiteral("BtnAdicionarCampo"));
    BtnAdicionarCampo->setText(QStringLiteral("+"));
    BtnAdicionarCampo->setToolTip(QStringLiteral("Adicionar o campo à fórmula"));
    g->addWidget(campo.Titulo, 0, 0, 1, 2);
    g->addWidget(edtCampo, 1, 0, 1, 2);
    g->addWidget(lbLista, 2, 0, 1, 2);
    g->addWidget(DBLookupComboBoxC1, 3, 0);
    g->addWidget(BtnAdicionarCampo, 3, 1);
    g->addWidget(formula.Titulo, 4, 0, 1, 2);
    g->addWidget(mFormula, 5, 0, 1, 2);
    // Row 5, the memo, takes all extra height and column 0 the extra width, so the "+" button
    // keeps its own size.
    g->setRowStretch(5, 1);
    g->setColumnStretch(0, 1);
    Comandos->Ligar(BtnAdicionarCampo, QStringLiteral("BtnAdicionarCampoClick"), [this] { BtnAdicionarCampoClick(); });
}

void TFCadastroCampoCalculado::BtnAdicionarCampoClick()
{
    // Empty when nothing is chosen in the list; the formula is then left as it is.
    const QString caption = DBLookupComboBoxC1->textoControle();
    if (caption.isEmpty())
        return;
    // Written through the memo, as typing would: the field takes it when the memo is left.
    mFormula->setFocus();
    // The caption is always appended at the end, wherever the user left the cursor.
    mFormula->moveCursor(QTextCursor::End);
    // Spaces on both sides keep the caption apart from its neighbours: the caption Horas added to
    // the formula Total gives: Total "Horas" (with a trailing space).
    mFormula->insertPlainText(QStringLiteral(" \"") + caption + QStringLiteral("\" "));
    mFormula->gravarPendente();
}
