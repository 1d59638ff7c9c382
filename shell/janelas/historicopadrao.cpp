/*
 * Builds a history grid above a footer holding a text search, a date period, a user filter and a
 * record filter, and reloads the grid's query when the period or either filter changes. FormShow
 * sets the period to the current month and both filters to their first item, then calls
 * FiltrarHistoricoRegistro. That method closes the query, passes the period, Modulo,
 * CodigoSelecionado and both filters as parameters, and reopens it. The text search goes to
 * PesquisaFiltrarLista, and each reload clears it first. A double click opens the row's
 * "informacoes" text in a modal window.
 */
#include "shell/janelas/historicopadrao.h"

#include "core/base/interacao.h"
#include "core/dados/conexao.h"
#include "core/ui/adm.h"
#include "core/ui/interfacegrafica.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/pesquisafiltro.h"
#include "shell/janelas/radiogroup.h"
#include "shell/janelas/visualizahistoricoregistro.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFHistoricoPadrao::TFHistoricoPadrao(QWidget *parent)
    : TJanelaGrade(QStringLiteral("FHistoricoPadrao"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FHistoricoPadrao"), QStringLiteral("FHistoricoPadrao"), QSize(597, 448));
    ModuloFormShow = QStringLiteral("TFHistoricoPadrao");
    CentralizarAoMostrar = true;

    QVBoxLayout *layout = PilhaSemMargem(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    TabRegistros = new QWidget;
    TabRegistros->setObjectName(QStringLiteral("TabRegistros"));
    PageControl1->addTab(TabRegistros, QStringLiteral("Registros"));
    QVBoxLayout *lReg = PilhaSemMargem(TabRegistros);
    // The grid fills the Registros tab, and a double click runs DGListaDblClick under the routine
    // name "DGListaDblClick".
    MontarGrade(EmpilharPainel(lReg, QStringLiteral("PainelGrade")), QStringLiteral("DGListaDblClick"));
    // No key or click starts editing a cell.
    DGLista->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QFrame *rodape = EmpilharPainel(lReg, QStringLiteral("PainelRodape"), 58);
    auto *lRod = new QHBoxLayout(rodape);
    lRod->setContentsMargins(2, 0, 2, 2);
    gbPesquisa = new QGroupBox(QStringLiteral(" Pesquisa "), rodape);
    auto *lPesq = new QHBoxLayout(gbPesquisa);
    edtFiltro = new QLineEdit(gbPesquisa);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    lPesq->addWidget(edtFiltro);
    gbPeriodo = new QGroupBox(QStringLiteral(" Filtro Período "), rodape);
    auto *lPer = new QHBoxLayout(gbPeriodo);
    dtInicial = new QDateEdit(gbPeriodo);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(gbPeriodo);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    // Both dates use the day/month/year format and open a calendar when dropped down.
    for (QDateEdit *d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        PrepararCalendario(d);
    }
    btnFiltroData = new QToolButton(gbPeriodo);
    btnFiltroData->setObjectName(QStringLiteral("btnFiltroData"));
    btnFiltroData->setText(QStringLiteral("..."));
    lPer->addWidget(new QLabel(QStringLiteral("De:"), gbPeriodo));
    lPer->addWidget(dtInicial);
    lPer->addWidget(new QLabel(QStringLiteral("Até:"), gbPeriodo));
    lPer->addWidget(dtFinal);
    lPer->addWidget(btnFiltroData);
    rgUsuario = new TRadioGroup(QStringLiteral(" Filtro Usuário "), {QStringLiteral("Logado"), QStringLiteral("Todos")}, rodape);
    rgUsuario->setObjectName(QStringLiteral("rgUsuario"));
    rgFiltroRegistro = new TRadioGroup(QStringLiteral("Filtro Registro "), {QStringLiteral("Selecionado"), QStringLiteral("Todos")}, rodape);
    rgFiltroRegistro->setObjectName(QStringLiteral("rgFiltroRegistro"));
    // Stretch 1 gives all extra footer width to the search box; the other groups keep their size.
    lRod->addWidget(gbPesquisa, 1);
    lRod->addWidget(gbPeriodo);
    lRod->addWidget(rgUsuario);
    lRod->addWidget(rgFiltroRegistro);

    // The source starts with no dataset, and the window's creator attaches the query. Until it
    // does, FiltrarHistoricoRegistro and VisualizaHistorico return without doing anything.
    dsHistoricoRegistro = new DataSource(this);
    dsHistoricoRegistro->setObjectName(QStringLiteral("dsHistoricoRegistro"));
    DGLista->setDataSource(dsHistoricoRegistro);

    Autorizar = [] { return SolicitarAutorizacao(0); };

    // Every change to the text, typed or programmatic, runs edtFiltroChange through Comandos.
    connect(edtFiltro, &QLineEdit::textChanged, this,
            [this] { Comandos->Executar(QStringLiteral("edtFiltroChange"), [this] { edtFiltroChange(); }); });
    Comandos->Ligar(btnFiltroData, QStringLiteral("btnFiltroDataClick"), [this] { btnFiltroDataClick(); });
    rgUsuario->OnClick = [this] { Comandos->Executar(QStringLiteral("rgUsuarioClick"), [this] { rgUsuarioClick(); }); };
    rgFiltroRegistro->OnClick = [this] {
        Comandos->Executar(QStringLiteral("rgFiltroRegistroClick"), [this] { rgFiltroRegistroClick(); });
    };
    // Esc closes this window.
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), QStringLiteral("FormKeyDown"), [this] { close(); });
}

TFHistoricoPadrao::~TFHistoricoPadrao() = default;

void TFHistoricoPadrao::FiltrarHistoricoRegistro()
{
    Comandos->Executar(QStringLiteral("FiltrarHistoricoRegistro"), [this] {
        // If the box held text, clearing it emits textChanged, so edtFiltroChange runs with empty
        // text before the query is reloaded.
        edtFiltro->clear();
        DataSet *q = dsHistoricoRegistro->dataSet();
        if (!q)
            return;
        // The query is closed first so that reopening it uses the new parameters.
        q->close();
        // Dates as values: the whole first day from 00:00:00, the last day to its last instant.
        q->setParam(QStringLiteral("d1"), QDateTime(dtInicial->date(), QTime(0, 0, 0)));
        q->setParam(QStringLiteral("d2"), QDateTime(dtFinal->date(), QTime(23, 59, 59, 999)));
        q->setParam(QStringLiteral("modulo"), Modulo);
        q->setParam(QStringLiteral("codigo"), CodigoSelecionado);
        if (rgUsuario->ItemIndex() == 1) {
            q->setParam(QStringLiteral("tipofuncionario"), QStringLiteral("Todos"));
            q->setParam(QStringLiteral("codfuncionario"), 0);
        } else {
            q->setParam(QStringLiteral("tipofuncionario"), QStringLiteral("Logado"));
            q->setParam(QStringLiteral("codfuncionario"), CodigoUsuarioLogado());
        }
        q->setParam(QStringLiteral("tiporegistro"),
                    rgFiltroRegistro->ItemIndex() == 1 ? QStringLiteral("Todos") : QStringLiteral("Selecionado"));
        q->open();
    });
}

void TFHistoricoPadrao::FormShow()
{
    const QDate hoje = QDate::currentDate();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    dtInicial->setDate(inicio);
    // The first of next month minus one day is the last day of this month; QDate handles month
    // lengths and leap years, so a 30-day month ends on the 30th.
    dtFinal->setDate(inicio.addMonths(1).addDays(-1));
    rgUsuario->setItemIndex(0);
    rgFiltroRegistro->setItemIndex(0);
    // The query loads before the window is visible, so the grid is filled when it appears.
    FiltrarHistoricoRegistro();
    // Once the window is laid out, when the grid's widths are known.
    QTimer::singleShot(0, this, [this] { Comandos->Executar(QStringLiteral("FormShow"), [this] { ajustarColunas(); }); });
}

void TFHistoricoPadrao::ajustarColunas()
{
    QHeaderView *titulos = DGLista->horizontalHeader();
    // How much wider the grid needs to be: the total width of the title sections plus the row
    // header, both frame edges and a vertical scroll bar, minus the grid's width. Example:
    // 700+20+2+17-580 gives 159.
    int falta = titulos->length() + DGLista->verticalHeader()->width() + 2 * DGLista->frameWidth()
                + DGLista->verticalScrollBar()->sizeHint().width() - DGLista->width();
    if (falta <= 0)
        return;
    if (const QScreen *tela = screen()) {
        // Growth is capped by the free screen width, that is the available width minus the
        // window's frame width; negative room clamps to 0. With 100 pixels free, cresce is 100 and
        // falta drops from 159 to 59.
        const int cresce = qBound(0, falta, tela->availableGeometry().width() - frameGeometry().width());
        if (cresce > 0) {
            resize(width() + cresce, height());
            // Growing to the right moves the window off centre, so it is centred again.
            CentralizarNaTela(this);
            falta -= cresce;
        }
    }
    // A screen too narrow: the widest column (the record's name) gives the rest up.
    int larga = -1;
    // Picks the widest visible column, and on a tie keeps the first one. It stays -1 when no
    // column is visible.
    for (int v = 0; v < DGLista->visibleColumnCount(); ++v)
        if (larga < 0 || DGLista->columnWidth(v) > DGLista->columnWidth(larga))
            larga = v;
    if (falta > 0 && larga >= 0)
        DGLista->setColumnWidth(larga, qMax(titulos->sectionSizeHint(larga), DGLista->columnWidth(larga) - falta));
}

void TFHistoricoPadrao::btnFiltroDataClick()
{
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgTipoRegistroClick()
{
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgUsuarioClick()
{
    if (rgUsuario->ItemIndex() == 1 && !(Autorizar && Autorizar()))
        rgUsuario->setItemIndex(0);
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgFiltroRegistroClick()
{
    // The alert tells which rows follow: index 0 shows the selected item's history, any other
    // index the whole module's.
    if (rgFiltroRegistro->ItemIndex() == 0)
        MostrarAlerta(QStringLiteral("Será Exibido o Histórico do Item Selecionado na Lista Principal!"), TAPressioneESC);
    else
        MostrarAlerta(QStringLiteral("Será Exibido o Histórico de todos os Itens deste Módulo!"), TAPressioneESC);
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::edtFiltroChange()
{
    PesquisaFiltrarLista(DGLista, dsHistoricoRegistro, edtFiltro->text(), PesquisaAvancada);
}

void TFHistoricoPadrao::DGListaDblClick()
{
    VisualizaHistorico();
}

void TFHistoricoPadrao::VisualizaHistorico()
{
    DataSet *q = dsHistoricoRegistro->dataSet();
    // With no dataset, a closed query or no rows, no window opens.
    if (!q || !q->isActive() || q->isEmpty())
        return;
    // The modal window lives on the stack and is destroyed when exec returns. It is bound to the
    // current row's "informacoes" field.
    TFVisualizaHistoricoRegistro janela(this);
    janela.Vincular(dsHistoricoRegistro, QStringLiteral("informacoes"));
    janela.exec();
}
