/*
 * Builds and drives the punch management list window: one employee's day records for a period,
 * shown in the module's grid with punch colours, together with the actions that correct them.
 * btnExibirClick rebuilds the period and shows it through the module's OrganizarPontos and
 * SomarFaltasExtras. The corrections (insert, disregard, excuse, holidays, absence) go through
 * m_correcoes and end in recarregar, which reloads the grid and returns to the day that was
 * current. The window installs the Progresso and MostrarTotais callbacks on the module it is given
 * and clears them on destruction. RegistrarGerenciamentoPonto registers the action that opens the
 * window.
 */
#include "timekeeping/ponto/janela/listarep_gerenciamento_ponto.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/faltajustificada.h"
#include "timekeeping/ponto/janela/cadastrarponto.h"
#include "timekeeping/ponto/janela/delegatecorponto.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/ponto/espelhoresumido.h"
#include "timekeeping/ponto/janela/desconsiderarduplicado.h"
#include "timekeeping/ponto/janela/escolherfuncionario.h"
#include "timekeeping/ponto/janela/inserirmultiplosdias.h"
#include "timekeeping/ponto/janela/pontosdesconsiderados.h"
#include "timekeeping/ponto/janela/pontosdispositivo.h"
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Table name passed to guarded when errors are reported.
const QString kTabela = QStringLiteral("repgerenciamentodeponto");

// Grid columns: date and weekday, the ten displayed punches, then the totals and day data.
// btnExibirClick shows or hides the dsr column for each employee.
QList<TColumn> colunas()
{
    QList<TColumn> c{{"data", "Data", 80}, {"dia", "Dia", 40}};
    for (int i = 1; i <= 10; ++i)
        c.append({QStringLiteral("exibirponto%1").arg(i), QStringLiteral("Ponto %1").arg(i), 56});
    c << TColumn{"faltas", "Faltas", 56} << TColumn{"extras", "Extras", 56} << TColumn{"abonar", "Abonar", 50}
      << TColumn{"ferias", "Férias", 50} << TColumn{"justificativaabono", "Justificativa", 180}
      << TColumn{"codrepgerenciamentodeponto", "Código", 60} << TColumn{"datahorainsercao", "Data Inserção", 90}
      << TColumn{"horasnoturnas", "Horas Noturnas", 90} << TColumn{"horasnormais", "Horas Normais", 90}
      << TColumn{"normal", "Normal", 56} << TColumn{"dsr", "DSR", 56};
    return c;
}

// Draws one legend entry: a 12-pixel square of the colour at x, with the caption 16 pixels to its
// right, placed by hand rather than by a layout; returns the caption label.
QLabel *quadrado(QWidget *pai, const QColor &cor, const QString &texto, int x)
{
    auto *q = new QLabel(pai);
    q->setGeometry(x, 22, 12, 12);
    q->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #555;").arg(cor.name()));
    auto *l = new QLabel(texto, pai);
    l->setGeometry(x + 16, 19, 110, 18);
    return l;
}

// A bold, read-only, unfocusable box 70 pixels wide that shows one period total in its colour.
QLineEdit *total(QWidget *pai, const char *nome, const QColor &cor)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, cor);
    e->setPalette(p);
    e->setFixedWidth(70);
    return e;
}

} // namespace

TFListaREP_Gerenciamento_Ponto::TFListaREP_Gerenciamento_Ponto(TREP_Gerenciamento_Ponto &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
    , m_correcoes(modulo)
{
    setObjectName(QStringLiteral("FListaREP_Gerenciamento_Ponto"));
    setWindowTitle(QStringLiteral("Lista Gerenciamento de Ponto"));
    Modulo = modulo.Modulo();
    // Both data modules must exist before their lists and data sources are used below.
    modulo.CriarDM();
    REP_Funcionario().CriarDM();
    BtnNovo->hide();
    BtnAlterar->hide();
    BtnApagar->hide();
    // The buttons left take the place of the three hidden ones.
    const int deslocamento = BtnPesquisa->x() - BtnNovo->x();
    for (QToolButton *b : {BtnPesquisa, BtnHistorico, BtnRelatorio, BtnSuporte, BtnContato, BtnSair})
        b->move(b->x() - deslocamento, b->y());
    // The standard Pesquisa and Histórico buttons act through the module on the grid's data
    // source.
    AoPesquisa = [&modulo](DataSource *ds) { modulo.Pesquisa(ds); };
    AoHistorico = [&modulo](DataSource *ds) { modulo.ChamaHistorico(ds); };

    // The employee, the period and the day actions above the grid.
    auto *topo = new QWidget(PainelLista);
    topo->setObjectName(QStringLiteral("PainelFuncionario"));
    auto *h = new QHBoxLayout(topo);
    h->setContentsMargins(6, 4, 6, 4);
    // Adds an arrow tool button to the top row and stores it in the member passed by reference.
    const auto seta = [&](QToolButton *&b, const char *nome, Qt::ArrowType a, const QString &dica) {
        b = new QToolButton(topo);
        b->setObjectName(QString::fromLatin1(nome));
        b->setArrowType(a);
        b->setToolTip(dica);
        h->addWidget(b);
    };
    seta(PngBitBtn1, "PngBitBtn1", Qt::LeftArrow, QStringLiteral("Funcionário Anterior"));
    seta(PngBitBtn2, "PngBitBtn2", Qt::RightArrow, QStringLiteral("Próximo Funcionário"));
    h->addWidget(new QLabel(QStringLiteral("Funcionário"), topo));
    DBLookupComboBox1 = new TDBLookupComboBoxC(topo);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(300);
    h->addWidget(DBLookupComboBox1);
    btnPesquisaXXX = new QToolButton(topo);
    btnPesquisaXXX->setObjectName(QStringLiteral("btnPesquisaXXX"));
    btnPesquisaXXX->setText(QStringLiteral("..."));
    h->addWidget(btnPesquisaXXX);
    lbFiltroIdentificacao = new QLabel(QStringLiteral("Filtro Identificação"), topo);
    DBLCFiltroIdentificacao = new TDBLookupComboBoxC(topo);
    DBLCFiltroIdentificacao->setObjectName(QStringLiteral("DBLCFiltroIdentificacao"));
    DBLCFiltroIdentificacao->setMinimumWidth(150);
    h->addWidget(lbFiltroIdentificacao);
    h->addWidget(DBLCFiltroIdentificacao);
    // Hidden until FormShow finds the identification filter turned on in the configuration.
    lbFiltroIdentificacao->hide();
    DBLCFiltroIdentificacao->hide();
    h->addWidget(new QLabel(QStringLiteral("Data Inicial"), topo));
    dtpInicial = CriarEditData(topo, "dtpInicial");
    h->addWidget(dtpInicial);
    h->addWidget(new QLabel(QStringLiteral("Data Final"), topo));
    dtpFinal = CriarEditData(topo, "dtpFinal");
    h->addWidget(dtpFinal);
    btnExibir = CriarBotaoDialogo(topo, QStringLiteral("btnExibir"), QStringLiteral("Exibir"), QString());
    btnAbonar = CriarBotaoDialogo(topo, QStringLiteral("btnAbonar"), QStringLiteral("Abonar"), QString());
    PngBitBtn3 = CriarBotaoDialogo(topo, QStringLiteral("PngBitBtn3"), QStringLiteral("Dispositivo"), QString());
    h->addWidget(btnExibir);
    h->addWidget(btnAbonar);
    h->addWidget(PngBitBtn3);
    h->addStretch(1);
    // The top row and the progress rows are placed only if the list panel has a box layout;
    // otherwise they are created but never laid out.
    auto *lista = qobject_cast<QBoxLayout *>(PainelLista->layout());
    if (lista)
        lista->insertWidget(0, topo);

    // The two progress rows under the grid.
    const auto progresso = [&](QLabel *&rotulo, QProgressBar *&barra, const char *nr, const char *nb) {
        rotulo = new QLabel(PainelLista);
        rotulo->setObjectName(QString::fromLatin1(nr));
        barra = new QProgressBar(PainelLista);
        barra->setObjectName(QString::fromLatin1(nb));
        barra->setFixedHeight(8);
        barra->setTextVisible(false);
        rotulo->hide();
        barra->hide();
        if (lista) {
            lista->addWidget(rotulo);
            lista->addWidget(barra);
        }
    };
    // lbPGFuncionarios and pgBarPontos serve the summary print; the recalculation pair serves the
    // module's Progresso callback.
    progresso(lbPGFuncionarios, pgBarPontos, "lbPGFuncionarios", "pgBarPontos");
    progresso(lbPGRecalcularPontos, pgRecalculaPontos, "lbPGRecalcularPontos", "pgRecalculaPontos");

    // Footer: the colour legend and the period totals.
    gbLegenda = new QGroupBox(QStringLiteral("Legenda de Cores"), PainelRodape);
    gbLegenda->setObjectName(QStringLiteral("gbLegenda"));
    // Fixed geometry inside the footer panel, with the legend squares placed 104 pixels apart.
    gbLegenda->setGeometry(496, 1, 370, 49);
    quadrado(gbLegenda, Qt::black, QStringLiteral("Batidos"), 8);
    quadrado(gbLegenda, QColor(0, 128, 0), QStringLiteral("Inseridos"), 112);
    quadrado(gbLegenda, Qt::red, QStringLiteral("Desconsiderados"), 216);
    auto *totais = new QWidget(PainelRodape);
    totais->setObjectName(QStringLiteral("PainelTotais"));
    totais->setGeometry(874, 4, 420, 44);
    auto *ht = new QHBoxLayout(totais);
    ht->setContentsMargins(0, 0, 0, 0);
    lbFaltas = new QLabel(QStringLiteral("Faltas"), totais);
    EdtFaltas = total(totais, "EdtFaltas", QColor(230, 115, 0));
    lbExtras = new QLabel(QStringLiteral("Extras"), totais);
    EdtExtras = total(totais, "EdtExtras", QColor(33, 165, 158));
    lbTotal = new QLabel(QStringLiteral("Total"), totais);
    EdtTotal = total(totais, "EdtTotal", QColor(0, 0, 128));
    for (QWidget *w : {static_cast<QWidget *>(lbFaltas), static_cast<QWidget *>(EdtFaltas), static_cast<QWidget *>(lbExtras),
                       static_cast<QWidget *>(EdtExtras), static_cast<QWidget *>(lbTotal), static_cast<QWidget *>(EdtTotal)}) {
        ht->addWidget(w);
        // The totals start hidden; FormShow shows them only when the configuration manages extras
        // and absences.
        w->hide();
    }
    ht->addStretch(1);

    // The grid: day records, cells selected one by one, coloured by the kind of punch.
    DGLista->setDataSource(modulo.DM()->DSLista);
    DGLista->setColumns(colunas());
    // Single-cell selection, so the selected column tells which punch or flag a correction or
    // click targets.
    DGLista->setSelectionBehavior(QAbstractItemView::SelectItems);
    DGLista->setSelectionMode(QAbstractItemView::SingleSelection);
    DGLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGLista->setItemDelegate(new TDelegateCorPonto(DGLista));
    connect(DGLista, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Clicks run through guarded under the name DGListaCellClick for error reporting.
        guarded(Comandos->ModuloErro, kTabela, QStringLiteral("DGListaCellClick"), [&] { celulaClicada(i); });
    });

    // Adds a popup menu entry: with a handler it is wired through Comandos under its name plus
    // "Click"; without one it stays disabled.
    const auto item = [&](QAction *&a, const char *nome, const QString &texto, std::function<void()> fn) {
        a = PopupLayout->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        if (fn)
            Comandos->Ligar(a, QString::fromLatin1(nome) + QStringLiteral("Click"), std::move(fn));
        else
            a->setEnabled(false); // its window is not built yet
    };
    PopupLayout->addSeparator();
    item(Desconsiderar1, "Desconsiderar1", QStringLiteral("Desconsiderar"), [this] { Desconsiderar1Click(); });
    item(InserirMultiplosDias1, "InserirMultiplosDias1", QStringLiteral("Inserir Múltiplos Dias"),
         [this] { InserirMultiplosDias1Click(); });
    item(ExibirDesconsiderados1, "ExibirDesconsiderados1", QStringLiteral("Exibir Desconsiderados"),
         [this] { ExibirDesconsiderados1Click(); });
    item(DesconsiderarDuplicados1, "DesconsiderarDuplicados1", QStringLiteral("Desconsiderar Duplicados"),
         [this] { DesconsiderarDuplicados1Click(); });
    item(MarcarComoFalta1, "MarcarComoFalta1", QStringLiteral("Marcar como Falta"), [this] { MarcarComoFalta1Click(); });
    item(ImprimirEspelhoResumido1, "ImprimirEspelhoResumido1", QStringLiteral("Imprimir Espelho Resumido"),
         [this] { ImprimirEspelhoResumido1Click(); });

    Comandos->Ligar(btnExibir, QStringLiteral("btnExibirClick"), [this] { btnExibirClick(); });
    Comandos->Ligar(btnAbonar, QStringLiteral("btnAbonarClick"), [this] { btnAbonarClick(); });
    Comandos->Ligar(PngBitBtn3, QStringLiteral("PngBitBtn3Click"), [this] { PngBitBtn3Click(); });
    // The arrow buttons and the standard previous/next buttons all end in AnteriorProximo.
    Comandos->Ligar(PngBitBtn1, QStringLiteral("PngBitBtn1Click"), [this] { AnteriorProximo(false); });
    Comandos->Ligar(PngBitBtn2, QStringLiteral("PngBitBtn2Click"), [this] { AnteriorProximo(true); });
    // After the search dialog sets the employee box, that employee is displayed if the dates
    // allow.
    Comandos->Ligar(btnPesquisaXXX, QStringLiteral("btnPesquisaXXXClick"), [this] {
        REP_Funcionario().Pesquisa(DBLookupComboBox1);
        ExibirAutomatico();
    });
    // Choosing another employee displays his days at once, except while confirmado is set during a
    // summary print.
    DBLookupComboBox1->_OnChange = [this](QWidget *) {
        guarded(Comandos->ModuloErro, kTabela, QStringLiteral("DBLookupComboBox1Click"), [this] { ExibirAutomatico(); });
    };
    DBLCFiltroIdentificacao->_OnChange = [this](QWidget *) {
        guarded(Comandos->ModuloErro, kTabela, QStringLiteral("DBLCFiltroIdentificacaoClick"),
                [this] { DBLCFiltroIdentificacaoClick(); });
    };

    // The rebuild's progress and the period totals.
    modulo.Progresso = [this](const TPassoProgresso &p) {
        // A negative Feito marks the end of the rebuild and hides both progress widgets; otherwise
        // the label and the bar follow Texto, Feito and Total.
        const bool fim = p.Feito < 0;
        lbPGRecalcularPontos->setVisible(!fim);
        pgRecalculaPontos->setVisible(!fim);
        if (!fim) {
            lbPGRecalcularPontos->setText(p.Texto);
            pgRecalculaPontos->setMaximum(int(p.Total));
            pgRecalculaPontos->setValue(int(p.Feito));
        }
    };
    // Fills the three total boxes with the strings the module passes.
    modulo.MostrarTotais = [this](const TTotaisPonto &t) {
        EdtFaltas->setText(t.totalfalta);
        EdtExtras->setText(t.totalextra);
        EdtTotal->setText(t.total);
    };
}

TFListaREP_Gerenciamento_Ponto::~TFListaREP_Gerenciamento_Ponto()
{
    // The module is passed in by reference and not owned; its callbacks capture this window, so
    // they are cleared before the widgets are destroyed.
    m_modulo.Progresso = {};
    m_modulo.MostrarTotais = {};
}

int TFListaREP_Gerenciamento_Ponto::Funcionario() const
{
    // No text in the box means no employee: the result is 0 even if a key is still set.
    return DBLookupComboBox1->currentText().isEmpty() ? 0 : DBLookupComboBox1->keyValue().toInt();
}

QDate TFListaREP_Gerenciamento_Ponto::Inicial() const { return LerEditData(dtpInicial); }
QDate TFListaREP_Gerenciamento_Ponto::Final() const { return LerEditData(dtpFinal); }

// Copies the current grid row into a TDiaGrade: the day's key and date and, for each of the ten
// slots, the time, the punch key, the trimmed kind and the repeat flag. With the grid closed or
// empty it returns an untouched TDiaGrade.
TDiaGrade TFListaREP_Gerenciamento_Ponto::DiaAtual() const
{
    TDiaGrade d;
    const DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    if (!g || !g->isActive() || g->isEmpty())
        return d;
    d.codrepgerenciamentodeponto = g->value(QStringLiteral("codrepgerenciamentodeponto")).toInt();
    d.data = g->value(QStringLiteral("data")).toDate();
    for (int i = 0; i < 10; ++i) {
        d.ponto[i] = g->value(QStringLiteral("ponto%1").arg(i + 1)).toString();
        d.codponto[i] = g->value(QStringLiteral("codponto%1").arg(i + 1)).toInt();
        d.tipo[i] = g->value(QStringLiteral("tipo%1").arg(i + 1)).toString().trimmed();
        d.repetido[i] = g->value(QStringLiteral("repetido%1").arg(i + 1)).toBool();
    }
    return d;
}

void TFListaREP_Gerenciamento_Ponto::FormShow()
{
    // The base show runs first; the configuration then decides the optional widgets.
    TFListaPadrao::FormShow();
    const TConfiguracaoPonto c = m_modulo.Configuracao();
    REP_Funcionario().Lista(DBLookupComboBox1);
    m_modulo.Inicializar();
    if (c.exibirfiltroidentificacao) {
        // The identification list is created on the first showing only; later showings just reopen
        // it. Its union adds a first row with key 0, which DBLCFiltroIdentificacaoClick passes on
        // as CodIdentificacao 0.
        if (!m_identificacao) {
            m_identificacao = new DataSet(this, m_modulo.database());
            m_identificacao->setSql(QStringLiteral("select 0 as codrepidentificacao, '' as descricao union "
                                                   "select codrepidentificacao, descricao from repidentificacao order by 2"));
            m_dsIdentificacao = new DataSource(this, m_identificacao);
        }
        m_identificacao->close();
        m_identificacao->open();
        DBLCFiltroIdentificacao->setListSource(m_dsIdentificacao);
        DBLCFiltroIdentificacao->setListField(QStringLiteral("descricao"));
        DBLCFiltroIdentificacao->setKeyField(QStringLiteral("codrepidentificacao"));
        lbFiltroIdentificacao->show();
        DBLCFiltroIdentificacao->show();
    }
    // The default period is derived from today's date and mesatualcomopadrao.
    const TPeriodo p = PeriodoPadrao(QDate::currentDate(), c.mesatualcomopadrao);
    EscreverEditData(dtpInicial, p.inicial);
    EscreverEditData(dtpFinal, p.final);
    for (QWidget *w : {static_cast<QWidget *>(lbFaltas), static_cast<QWidget *>(EdtFaltas), static_cast<QWidget *>(lbExtras),
                       static_cast<QWidget *>(EdtExtras), static_cast<QWidget *>(lbTotal), static_cast<QWidget *>(EdtTotal)})
        w->setVisible(c.gerenciarextrasefaltas);
    MarcarComoFalta1->setVisible(!c.naoexibirbotaomarcarcomofalta);
}

// Returns true, after a warning, when no employee is chosen; every caller stops on true.
bool TFListaREP_Gerenciamento_Ponto::semFuncionario()
{
    if (!DBLookupComboBox1->currentText().isEmpty())
        return false;
    MostrarAlerta(QStringLiteral("Informe o Funcionário!"), TAPressioneESC);
    return true;
}

void TFListaREP_Gerenciamento_Ponto::btnExibirClick()
{
    if (semFuncionario())
        return;
    const int func = Funcionario();
    // A name in the box without a positive key stops without a message.
    if (func <= 0)
        return;
    // The totals are of the rows shown: the last ones' go with them, until these are summed.
    for (QLineEdit *e : {EdtFaltas, EdtExtras, EdtTotal})
        e->clear();
    // If OrganizarPontos reports failure nothing more happens, and the totals stay cleared.
    if (!m_modulo.OrganizarPontos(Inicial(), Final(), func, QString(), true))
        return;
    m_modulo.SomarFaltasExtras(Inicial(), Final(), func);
    const TFuncionarioPonto f = m_modulo.Funcionario(func);
    // The DSR column's visibility follows the parameter set in force for this employee on the last
    // day of the period.
    const bool dsr = m_modulo.Parametros(m_modulo.ParametroVigente(func, f.codrepparametros, Final())).espelho_mostrardsrdescontar;
    for (TColumn &c : DGLista->Columns())
        if (c.FieldName == QStringLiteral("dsr"))
            c.Visible = dsr;
    // Tells the grid that its column list changed, so the new dsr visibility takes effect.
    DGLista->colunasAlteradas();
    PreencheStatusBar();
}

void TFListaREP_Gerenciamento_Ponto::ExibirAutomatico()
{
    // Both dates must be after 30/12/1899, and an invalid date never is; while a summary print
    // runs (confirmado) nothing is displayed automatically.
    static const QDate minima(1899, 12, 30);
    if (!confirmado && Inicial() > minima && Final() > minima)
        btnExibirClick();
}

void TFListaREP_Gerenciamento_Ponto::AnteriorProximo(bool proximo)
{
    // The standard list's own move runs first; the employee box then follows the pick list.
    if (proximo)
        TFListaPadrao::BtnProximoClick();
    else
        TFListaPadrao::BtnAnteriorClick();
    DataSet *l = REP_Funcionario().DMREP_Funcionario()->QListaLoockupREP_Funcionario;
    if (!l->isActive() || l->isEmpty())
        return;
    // The move starts from the shown employee's row in the pick list, or from the list's current
    // row when no employee is shown.
    if (Funcionario() > 0)
        l->locate(QStringLiteral("codrepfuncionario"), Funcionario());
    if (proximo)
        l->next();
    else
        l->prior();
    // Another employee displays himself (the box's change); the same one, at either end of
    // the list, is displayed again here: once either way.
    const QVariant antes = DBLookupComboBox1->keyValue();
    DBLookupComboBox1->setKeyValue(l->value(QStringLiteral("codrepfuncionario")));
    if (DBLookupComboBox1->keyValue() == antes)
        ExibirAutomatico();
}

void TFListaREP_Gerenciamento_Ponto::BtnAnteriorClick()
{
    AnteriorProximo(false);
}

void TFListaREP_Gerenciamento_Ponto::BtnProximoClick()
{
    AnteriorProximo(true);
}

void TFListaREP_Gerenciamento_Ponto::DBLCFiltroIdentificacaoClick()
{
    TFiltroListaFuncionario filtro;
    // Negative keys become 0 before the pick list is filtered.
    filtro.CodIdentificacao = std::max(0, DBLCFiltroIdentificacao->keyValue().toInt());
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup(filtro);
}

// Re-sums the totals and rebuilds the grid for the same employee and period, passing "Janela" and
// false where btnExibirClick passes an empty text and true, then goes back to the date that was
// current.
void TFListaREP_Gerenciamento_Ponto::recarregar()
{
    const int func = Funcionario();
    DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    // The current date is read before the rebuild, since the rebuild may move or reopen the grid.
    const QVariant data = g && g->isActive() && !g->isEmpty() ? g->value(QStringLiteral("data")) : QVariant();
    m_modulo.SomarFaltasExtras(Inicial(), Final(), func);
    m_modulo.OrganizarPontos(Inicial(), Final(), func, QStringLiteral("Janela"), false);
    if (data.isValid())
        g->locate(QStringLiteral("data"), data);
}

void TFListaREP_Gerenciamento_Ponto::celulaClicada(const QModelIndex &indice)
{
    if (semFuncionario())
        return;
    // visibleColumn maps the view's column to its TColumn; a click on any column other than abonar
    // or ferias does nothing.
    const TColumn *c = DGLista->visibleColumn(indice.column());
    if (!c)
        return;
    if (c->FieldName == QStringLiteral("abonar"))
        btnAbonarClick();
    else if (c->FieldName == QStringLiteral("ferias"))
        FeriasClick();
}

void TFListaREP_Gerenciamento_Ponto::DGListaDblClick()
{
    // The base double-click runs first; the insert window opens only when an employee is chosen.
    TFListaPadrao::DGListaDblClick();
    if (semFuncionario())
        return;
    corrigir(QStringLiteral("I"));
}

void TFListaREP_Gerenciamento_Ponto::InserirPonto()
{
    DGListaDblClick();
}

void TFListaREP_Gerenciamento_Ponto::Desconsiderar1Click()
{
    corrigir(QStringLiteral("D"));
}

void TFListaREP_Gerenciamento_Ponto::corrigir(const QString &operacao)
{
    const TDiaGrade dia = DiaAtual();
    // Needs a current day record and an employee; otherwise nothing opens.
    if (dia.codrepgerenciamentodeponto <= 0 || Funcionario() <= 0)
        return;
    DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    // Days on holiday are locked when naopermitirgerenciardiaferias is set.
    if (m_modulo.Configuracao().naopermitirgerenciardiaferias && g->value(QStringLiteral("ferias")).toBool()) {
        MostrarAlerta(QStringLiteral("Funcionário em Férias, não é Possível Alterar!"), TAPressioneESC);
        return;
    }
    // With no column selected, Coluna is left empty.
    const TColumn *coluna = DGLista->SelectedColumn();
    try {
        TFCadastrarPonto janela(m_correcoes, this);
        janela.operacao = operacao;
        janela.CodFuncionario = Funcionario();
        janela.NomeFuncionario = DBLookupComboBox1->currentText();
        janela.Dia = dia;
        janela.Coluna = coluna ? coluna->FieldName : QString();
        janela.exec();
    } catch (...) {
        recarregar();
        throw;
    }
    recarregar();
}

bool TFListaREP_Gerenciamento_Ponto::totaisPorParametro(const QDate &data)
{
    // The parameter set in force that day says whether an excuse recomputes the day's totals.
    const int func = Funcionario();
    // The parameter set is the one in force on that date for the employee's codrepparametros.
    const int par = m_modulo.ParametroVigente(func, m_modulo.Funcionario(func).codrepparametros, data);
    QSqlQuery q = ExecutarConsulta(m_modulo.database(),
                                   QStringLiteral("select coalesce(gerais_pontostotalfaltasextras, false) from repparametros "
                                                  "where codrepparametros = ?"),
                                   {par});
    // No row, or a null flag turned into false by coalesce, gives false.
    return q.next() && q.value(0).toBool();
}

// Toggles the day's excuse. For an excused day the absences registered that day are offered for
// alteration or deletion; the excuse then stays if an absence still covers the day, and otherwise
// is removed along with the old justifications. For a day not excused the absence register opens
// for that day, and the day is excused only if an absence covers it afterwards. When the parameter
// asks for it, the totals are recomputed, and the grid is reloaded at the end.
void TFListaREP_Gerenciamento_Ponto::btnAbonarClick()
{
    if (semFuncionario())
        return;
    DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    const int func = Funcionario();
    if (!g->isActive() || g->isEmpty() || func <= 0)
        return;
    const QDate dia = g->value(QStringLiteral("data")).toDate();
    const QSqlDatabase db = m_modulo.database();
    TModuloFaltaJustificada &faltas = REP_Falta_Justificada();
    if (g->value(QStringLiteral("abonar")).toBool()) {
        DataSet *q = m_modulo.Consulta(QStringLiteral("QFaltaJustificada"));
        q->close();
        q->setParam(QStringLiteral("codrepfuncionario"), func);
        q->setParam(QStringLiteral("data"), dia);
        q->open();
        // The justifications the grid may show for the day, before the absences go.
        QStringList retiradas;
        for (q->first(); !q->eof(); q->next())
            retiradas << q->value(QStringLiteral("justificativa")).toString();
        // Rewound after the loop, so the alter or delete acts on the first absence and not past
        // the last one.
        q->first();
        if (!q->isEmpty()) {
            DataSource ds(nullptr, q);
            // The first button alters the absence and the other deletes it.
            if (MostrarAlerta(QStringLiteral("Já Existe uma Falta Justificada Cadastrada, o que deseja Fazer?"),
                              TAPersonalizado, QStringLiteral("Alterar"), QStringLiteral("Deletar")))
                faltas.Alterar(&ds);
            else
                faltas.Excluir(&ds);
        }
        // The excuse goes only when no absence covers the day any more; one that stays may have
        // had its justification changed.
        if (FaltaCobreDia(db, func, dia)) {
            m_correcoes.DefinirAbono(func, dia, true);
        } else {
            m_correcoes.DefinirAbono(func, dia, false, retiradas);
            if (totaisPorParametro(dia)) {
                // Reloads, then updates that day's absences and extras by the employee's
                // timetable; the final reload below shows the result.
                recarregar();
                m_modulo.AtualizarFaltasExtras(dia, func, m_modulo.Funcionario(func).codrephorario);
            }
        }
    } else {
        // Opens the absence register for that single day, with the grid's data source.
        faltas.Novo(m_modulo.DM()->DSLista, func, dia, dia);
        // Excused only when an absence covers the day once the register closed.
        if (FaltaCobreDia(db, func, dia)) {
            m_correcoes.DefinirAbono(func, dia, true);
            if (totaisPorParametro(dia)) {
                recarregar();
                m_modulo.AtualizarFaltasExtras(dia, func, m_modulo.Funcionario(func).codrephorario);
            }
        }
    }
    recarregar();
}

void TFListaREP_Gerenciamento_Ponto::FeriasClick()
{
    DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    const int func = Funcionario();
    if (!g->isActive() || g->isEmpty() || func <= 0)
        return;
    const QDate dia = g->value(QStringLiteral("data")).toDate();
    const QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
    // Asks before creating or deleting the day's holiday; answering No only reloads the grid.
    if (!g->value(QStringLiteral("ferias")).toBool()) {
        if (MostrarAlerta(QStringLiteral("Deseja Criar Férias para o dia ") + texto + QStringLiteral(" ?"), TASimNao))
            m_correcoes.DefinirFerias(func, dia, true);
    } else if (MostrarAlerta(QStringLiteral("Deseja Deletar as Férias para o dia ") + texto + QStringLiteral(" ?"), TASimNao)) {
        m_correcoes.DefinirFerias(func, dia, false);
    }
    recarregar();
}

void TFListaREP_Gerenciamento_Ponto::MarcarComoFalta1Click()
{
    DataSet *g = m_modulo.QListaREP_Gerenciamento_Ponto();
    if (!g->isActive() || g->isEmpty() || Funcionario() <= 0)
        return;
    // Marks the current day as an absence without asking first.
    m_correcoes.MarcarComoFalta(Funcionario(), g->value(QStringLiteral("data")).toDate());
    recarregar();
}

// The inner block destroys the window before the redisplay; on an exception the grid is
// redisplayed and the error rethrown.
void TFListaREP_Gerenciamento_Ponto::InserirMultiplosDias1Click()
{
    {
        TFInserirMultiplosDias janela(this);
        janela.inicial = Inicial();
        janela.final = Final();
        try {
            janela.exec();
        } catch (...) {
            if (Funcionario() > 0)
                btnExibirClick();
            throw;
        }
    }
    // Redisplays only with an employee chosen, since btnExibirClick would warn otherwise.
    if (Funcionario() > 0)
        btnExibirClick();
}

void TFListaREP_Gerenciamento_Ponto::ExibirDesconsiderados1Click()
{
    TFPontosDesconsiderados janela(this);
    const int func = Funcionario();
    DataSet *q = janela.QDesconsiderados;
    // The list is bound to the chosen employee's pis and key, or to an empty pis and 0 when none
    // is chosen, and to the window's period.
    DefinirDonoPontos(*q, func > 0 ? m_modulo.Funcionario(func).pis : QString(), func);
    q->setParam(QStringLiteral("d1"), Inicial());
    q->setParam(QStringLiteral("d2"), Final());
    q->open();
    janela.exec();
}

void TFListaREP_Gerenciamento_Ponto::DesconsiderarDuplicados1Click()
{
    TFDesconsiderarDuplicado janela(this);
    // Prefills and filters only when both dates are valid; otherwise the window opens with an
    // empty list.
    if (Inicial().isValid() && Final().isValid()) {
        EscreverEditData(janela.dtpInicial, Inicial());
        EscreverEditData(janela.dtpFinal, Final());
        janela.btnFiltrarClick();
    }
    janela.exec();
}

void TFListaREP_Gerenciamento_Ponto::ImprimirEspelhoResumido1Click()
{
    const QDate d1 = Inicial(), d2 = Final();
    if (!d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe um intervalo de Data Válido!"), TAPressioneESC);
        return;
    }
    if (d1 > d2) {
        MostrarAlerta(QStringLiteral("A Data Inicial não pode ser maior que a Data Final!"), TAPressioneESC);
        return;
    }
    {
        // The pick window writes confirmado through a reference and is scoped so it is destroyed
        // before printing starts.
        TFEscolherFuncionario escolha(confirmado, this);
        escolha.exec();
    }
    // Cancelled or closed without Confirmar: nothing is printed.
    if (!confirmado)
        return;
    TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario();
    // However the print ends: the bar hidden, the pick list unfiltered (the ticks stay), and
    // choosing an employee displays its days again.
    struct Fim {
        TFListaREP_Gerenciamento_Ponto *janela;
        TDMREP_Funcionario *dm;
        // Runs on scope exit whether or not the print succeeds; resetting confirmado turns
        // ExibirAutomatico back on after the print has switched employees.
        ~Fim()
        {
            janela->pgBarPontos->hide();
            janela->lbPGFuncionarios->hide();
            dm->FiltrarListaLoockup({});
            janela->confirmado = false;
        }
    } fim{this, dm};

    TImpressaoEspelhoResumido pedido;
    pedido.funcionarios = dm->FuncionariosMarcados();
    pedido.inicial = d1;
    pedido.final = d2;
    lbPGFuncionarios->clear();
    lbPGFuncionarios->show();
    // One step per ticked employee: five ticked give a maximum of 5, starting at 1.
    pgBarPontos->setMaximum(int(pedido.funcionarios.size()));
    pgBarPontos->setValue(1);
    pgBarPontos->show();
    // Repaints only: the window takes no input while it prints.
    const auto pintar = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    pedido.progresso = [this, pintar](const TPassoProgresso &p) {
        pgBarPontos->setValue(int(p.Feito));
        lbPGFuncionarios->setText(p.Texto);
        pintar();
    };
    // For each employee the print first shows his days in this window: the box is set, which does
    // not display anything while confirmado is set, and then btnExibirClick displays them.
    pedido.exibir = [this, pintar](int cod) {
        DBLookupComboBox1->setKeyValue(cod);
        pintar();
        btnExibirClick();
    };
    // The question before a rebuild once for the whole print, not once per employee.
    const TREP_Gerenciamento_Ponto::UmaPergunta umaPergunta(m_modulo);
    const rel::Documento documento = ImprimirEspelhoResumido(m_modulo.database(), pedido);
    espelho::ExibirRelatorio(documento);
}

void TFListaREP_Gerenciamento_Ponto::BtnHistoricoClick()
{
    // The history needs a chosen employee.
    if (semFuncionario())
        return;
    TFListaPadrao::BtnHistoricoClick();
}

// Registers the routine that opens the window: the module's data module is created first, the
// window runs modally, and any exception is handled by guarded under "Gerenciamento de Ponto".
void RegistrarGerenciamentoPonto()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::GerenciamentoPontoChamaLista, [](QWidget *dono) {
        guarded(QStringLiteral("Gerenciamento de Ponto"), kTabela, QStringLiteral("ChamaLista"), [&] {
            TREP_Gerenciamento_Ponto &m = REP_Gerenciamento_Ponto();
            m.CriarDM();
            TFListaREP_Gerenciamento_Ponto janela(m, dono);
            janela.exec();
        });
    });
}

// Opens the device punch window set to the current employee and, when both dates are valid, to the
// period, already filtered.
void TFListaREP_Gerenciamento_Ponto::PngBitBtn3Click()
{
    TFPontosDispositivo janela(this);
    REP_Funcionario().Lista(janela.DBLCFuncionario);
    if (Funcionario() > 0)
        janela.DBLCFuncionario->setKeyValue(Funcionario());
    if (Inicial().isValid() && Final().isValid()) {
        EscreverEditData(janela.dtpInicial, Inicial());
        EscreverEditData(janela.dtpFinal, Final());
        janela.btnFiltrarClick();
    }
    janela.exec();
}
