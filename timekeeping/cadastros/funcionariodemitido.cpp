/*
 * Shows the dismissed employees in a grid bound to the data module's DSLista_FuncionarioDemitido,
 * with a right-click "Readmitir" entry and four footer buttons that move through
 * QLista_FuncionarioDemitido. FormShow opens that query, or refreshes it when it is already open.
 * Readmit1Click asks for confirmation, calls QReadmitir with the current row's code and then
 * refreshes the query. The grid, the buttons and the menu action all work on the same dataset the
 * data module owns.
 */
#include "timekeeping/cadastros/funcionariodemitido.h"

#include "core/base/interacao.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TFFuncionarioDemitido::TFFuncionarioDemitido(TDMREP_Funcionario &dm, QWidget *parent)
    : TJanelaBase(QStringLiteral("Funcionário"), parent, BordaFerramenta)
    , m_dm(dm)
{
    Apresentar(QStringLiteral("FFuncionarioDemitido"), QStringLiteral("Funcionários Demitidos"), QSize(760, 460));
    CentralizarAoMostrar = true;
    QVBoxLayout *pilha = PilhaSemMargem(this);
    QFrame *painelLista = EmpilharPainel(pilha, QStringLiteral("PainelLista"));
    QFrame *rodape = EmpilharPainel(pilha, QStringLiteral("PainelRodape"), 52);

    DGLista = new TDBGridC(painelLista);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    auto *l = new QVBoxLayout(painelLista);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(DGLista);
    DGLista->setDataSource(dm.DSLista_FuncionarioDemitido);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Readmitir1 = PopupMenu->addAction(QStringLiteral("Readmitir"));
    Readmitir1->setObjectName(QStringLiteral("Readmitir1"));
    Comandos->Ligar(Readmitir1, QStringLiteral("Readmitir1Click"), [this] { Readmitir1Click(); });
    DGLista->setContextMenuPolicy(Qt::CustomContextMenu);
    // For item views, customContextMenuRequested reports the point in viewport coordinates, so it
    // is mapped from the viewport, not from the grid widget.
    connect(DGLista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DGLista->viewport()->mapToGlobal(p)); });

    DataSet *q = dm.QLista_FuncionarioDemitido;
    // Each button's lambda captures q, so the buttons move the same query the grid shows.
    Comandos->CriarBotoes(rodape, 2, 57, 49,
                          {{&BtnPrimeiro, "BtnPrimeiro", QStringLiteral("Primeiro"), QString(), 8, [q] { q->first(); }},
                           {&BtnAnterior, "BtnAnterior", QStringLiteral("Anterior"), QString(), 65, [q] { q->prior(); }},
                           {&BtnProximo, "BtnProximo", QStringLiteral("Próximo"), QString(), 122, [q] { q->next(); }},
                           {&BtnUltimo, "BtnUltimo", QStringLiteral("Último"), QString(), 179, [q] { q->last(); }}});
}

void TFFuncionarioDemitido::FormShow()
{
    DataSet *q = m_dm.QLista_FuncionarioDemitido;
    // On the first show the query is opened; on later shows it is refreshed, so readmissions or
    // dismissals made in the meantime appear.
    if (q->isActive())
        q->refresh();
    else
        q->open();
}

void TFFuncionarioDemitido::Readmitir1Click()
{
    DataSet *q = m_dm.QLista_FuncionarioDemitido;
    // On a closed or empty list the action does nothing and shows no prompt.
    if (!q->isActive() || q->isEmpty())
        return;
    if (!MostrarAlerta(QStringLiteral("Deseja Readmitir o Funcionário?"), TASimNao))
        return;
    // The code is read from the current row before the refresh, which can move the cursor.
    m_dm.QReadmitir(q->value(QStringLiteral("codrepfuncionario")).toInt());
    q->refresh();
}
