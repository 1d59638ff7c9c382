/*
 * Dialog that asks for print-time filter values. MontarFiltros adds a label and a TEditFiltroC per
 * defined filter inside a scroll area, Condicoes collects the conditions that apply, and Confirmar
 * checks every edit before closing with Confirmou true. The caller reads Confirmou and Condicoes
 * after the dialog closes.
 */
#include "shell/relatorios/filtrorelatorio.h"

#include "core/base/interacao.h"
#include "core/ui/suporte.h"
#include "shell/relatorios/editfiltroc.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

TFFiltroRelatorio::TFFiltroRelatorio(QWidget *parent)
    : TJanelaBase(QStringLiteral("FFiltroRelatorio"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FFiltroRelatorio"), QStringLiteral("Filtro Relatório"), QSize(230, 440));
    CentralizarAoMostrar = true;
    UsarEnterComoTab();
    QVBoxLayout *pilha = PilhaSemMargem(this);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // No horizontal scrolling: the content is 224 pixels wide, sized to fit the viewport.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Conteudo = new QWidget;
    ScrollBox1->setWidget(Conteudo);
    pilha->addWidget(ScrollBox1, 1);
    Panel1 = EmpilharPainel(pilha, QStringLiteral("Panel1"), 56);
    Comandos->CriarBotoes(Panel1, 4, 57, 49, {
        {&BtnConfirmar, "BtnConfirmar", QStringLiteral("Confirmar"), QStringLiteral("F9"), 8, [this] { BtnConfirmarClick(); }, Qt::Key_F9},
        {&BtnCancelar, "BtnCancelar", QStringLiteral("Cancelar"), QStringLiteral("F10"), 65, [this] { BtnCancelarClick(); }, Qt::Key_F10},
        {&BtnSuporte, "BtnSuporte", QStringLiteral("Suporte"), QStringLiteral("F7"), 122, [] { AbrirSuporte(); }, Qt::Key_F7},
    });
}

void TFFiltroRelatorio::MontarFiltros(const QList<TFiltroDefinido> &filtros)
{
    // Each filter takes 40 pixels: the label at y and the edit at y+16, 21 pixels high.
    int y = 4;
    for (const TFiltroDefinido &f : filtros) {
        auto *rotulo = new QLabel(f.caption + QStringLiteral(" (") + f.filtro + QLatin1Char(')'), Conteudo);
        rotulo->setGeometry(4, y, 220, 13);
        auto *e = new TEditFiltroC(Conteudo);
        // Names count from the edits already present: EditFiltro1, EditFiltro2 and so on.
        e->setObjectName(QStringLiteral("EditFiltro%1").arg(Edits.size() + 1));
        e->setGeometry(4, y + 16, 220, 21);
        e->Campo = f.campo;
        e->Filtro = f.filtro;
        // Date filters get a date edit too: shown without one, they filtered nothing.
        e->setTipoValor(f.tipocampo == QLatin1String("TIntegerField") ? TInteiro
                        : f.tipocampo == QLatin1String("TFloatField") ? TFloat
                        : f.tipocampo == QLatin1String("TDateField")  ? TData
                                                                      : TNenhum);
        if (e->TipoValor() == TData)
            e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        // A default value set by setText bypasses keyPressEvent, so it may not fit the kind;
        // Confirmar still checks it.
        e->setText(f.valorpadrao);
        rotulo->setBuddy(e);
        Edits << e;
        y += 40;
    }
    // The window is 85 pixels taller than the content. For example, 3 filters give y = 4 + 120 =
    // 124 and a window height of 209.
    Conteudo->resize(224, y);
    // From y + 85 of 650 up (15 filters give y = 604, so 689), the height is kept and the window
    // only widens to 255 so the scroll bar fits.
    if (y + 85 >= 650)
        resize(255, height()); // room for the scroll bar
    else
        resize(width(), y + 85);
}

QList<TCondicaoFiltro> TFFiltroRelatorio::Condicoes() const
{
    QList<TCondicaoFiltro> r;
    // Edits that give no condition, whether empty, with an unknown comparison or invalid, are
    // skipped without a word, so invalid text must be caught in BtnConfirmarClick.
    for (const TEditFiltroC *e : Edits)
        if (const auto c = e->Condicao())
            r << *c;
    return r;
}

void TFFiltroRelatorio::FormShow()
{
    // Reset on every show, so closing by any route other than Confirmar leaves Confirmou false.
    Confirmou = false;
    if (!Edits.isEmpty())
        Edits.first()->setFocus();
}

void TFFiltroRelatorio::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    for (TEditFiltroC *e : Edits) {
        bool valido = true;
        // Only the validity flag is used here. The first invalid edit shows its message, is
        // scrolled into view and takes focus, and the dialog stays open.
        e->Condicao(&valido);
        if (!valido) {
            MostrarAlerta(e->MensagemInvalido(), TAPressioneESC);
            ScrollBox1->ensureWidgetVisible(e);
            e->setFocus();
            return;
        }
    }
    Confirmou = true;
    Fechar();
}

void TFFiltroRelatorio::BtnCancelarClick()
{
    Confirmou = false;
    Fechar();
}
