/*
 * Builds the validity-period window: a filter box and the Alterar and Excluir buttons on top, the
 * grid in the middle and first, previous, next and last buttons below, all working through one
 * TVigenciaHorario on the default connection. The grid shows its DSVigencia and the navigation
 * buttons move its QVigencia. Showing the window opens the data and closing it closes it again;
 * AbrirVigenciaHorario runs the window modally.
 */
#include "timekeeping/cadastros/repfuncionariohorariovigencia.h"

#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/vigenciahorario.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFRepFuncionarioHorarioVigencia::TFRepFuncionarioHorarioVigencia(QWidget *parent)
    : TJanelaBase(QStringLiteral("Vigência de Horário"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FRepFuncionarioHorarioVigencia"), QStringLiteral("Vigências de Horário e Parâmetros"),
               QSize(1200, 560));
    CentralizarAoMostrar = true;
    Vigencia = new TVigenciaHorario(DefaultConnection(), this);

    QVBoxLayout *pilha = PilhaSemMargem(this);
    QFrame *topo = EmpilharPainel(pilha, QStringLiteral("PainelTopo"), 61);
    QFrame *meio = EmpilharPainel(pilha, QStringLiteral("PainelGrade"));
    QFrame *rodape = EmpilharPainel(pilha, QStringLiteral("PainelRodape"), 52);

    lblFiltro = new QLabel(QStringLiteral("Filtrar Funcionário:"), topo);
    lblFiltro->setGeometry(8, 8, 200, 16);
    edtFiltro = new QLineEdit(topo);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setGeometry(8, 26, 320, 24);
    lblFiltro->setBuddy(edtFiltro);
    // Each button also answers its key, F2 or F3, and calls the matching TVigenciaHorario routine.
    Comandos->CriarBotoes(topo, 2, 57, 57,
                          {{&BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"), QStringLiteral("F2"), 340,
                            [this] { Vigencia->Alterar(); }, Qt::Key_F2},
                           {&BtnApagar, "BtnApagar", QStringLiteral("Excluir"), QStringLiteral("F3"), 397,
                            [this] { Vigencia->Excluir(); }, Qt::Key_F3}});

    DBGrid1 = new TDBGridC(meio);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *l = new QVBoxLayout(meio);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(DBGrid1);
    DBGrid1->setDataSource(Vigencia->DSVigencia);
    // The grid cannot be edited in place; changes to a period go through Alterar.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    DataSet *q = Vigencia->QVigencia;
    // These lambdas capture the data set pointer rather than the window and move its current row
    // directly.
    Comandos->CriarBotoes(rodape, 2, 57, 49,
                          {{&BtnPrimeiro, "BtnPrimeiro", QStringLiteral("Primeiro"), QString(), 8, [q] { q->first(); }},
                           {&BtnAnterior, "BtnAnterior", QStringLiteral("Anterior"), QString(), 65, [q] { q->prior(); }},
                           {&BtnProximo, "BtnProximo", QStringLiteral("Próximo"), QString(), 122, [q] { q->next(); }},
                           {&BtnUltimo, "BtnUltimo", QStringLiteral("Último"), QString(), 179, [q] { q->last(); }}});

    // Each change of the text refilters the list, run through Comandos->Executar under the step
    // name edtFiltroChange.
    connect(edtFiltro, &QLineEdit::textChanged, this, [this](const QString &texto) {
        Comandos->Executar(QStringLiteral("edtFiltroChange"), [&] { Vigencia->Filtrar(texto); });
    });
}

TFRepFuncionarioHorarioVigencia::~TFRepFuncionarioHorarioVigencia() = default;

void TFRepFuncionarioHorarioVigencia::FormShow()
{
    // The data is opened on every show and closed in FormClose, so reopening the window reloads
    // it; focus goes to the filter so typing filters at once.
    Vigencia->Abrir();
    edtFiltro->setFocus();
}

void TFRepFuncionarioHorarioVigencia::FormClose()
{
    Vigencia->Fechar();
}

void AbrirVigenciaHorario(QWidget *dono)
{
    // A stack object: exec blocks until the window closes, and the window is destroyed when the
    // function returns.
    TFRepFuncionarioHorarioVigencia janela(dono);
    janela.exec();
}
