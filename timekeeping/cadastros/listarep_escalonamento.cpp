/*
 * Lists each day of one employee's schedule, with days off drawn in green. A click on "Cód.
 * Horário" edits that day through the module. The shared filter row is renamed "Exibir", gains F2,
 * and also gets "Parâmetro" and a colour legend. New and change are hidden, and the search only
 * runs over a filled list. FormShow loads the employees, sets the current month and filters a
 * range that matches nothing. btnParametroClick passes the shown employee and period to the module
 * through its fields, runs ChamaParametro, takes the values back and shows the list again.
 */
#include "timekeeping/cadastros/listarep_escalonamento.h"

#include "core/base/interacao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/filtrofuncionarioperiodo.h"
#include "timekeeping/cadastros/rep_escalonamento.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {
const QColor kVerde(0, 128, 0);
} // namespace

TFListaREP_Escalonamento::TFListaREP_Escalonamento(TModuloEscalonamento &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
{
    modulo.CriarDM();
    LigarListaPadrao(this, modulo);
    DGLista->setColumns({TColumn{"nome", "Funcionário", 260}, TColumn{"data", "Data", 90},
                         TColumn{"diasemana", "Dia da Semana", 100}, TColumn{"codrephorario", "Cód. Horário", 90},
                         TColumn{"folga", "Folga", 60}, TColumn{"trabalharferiado", "Trabalha Feriado", 110}});
    // Days off in green, the others in black.
    DGLista->_OnDrawColumnCell = [this](QPainter *p, const QRect &r, int linha, const TColumn &c) {
        DataSet *l = DGLista->dataSet();
        if (!l || linha < 0 || linha >= l->recordCount() || linha == l->recNo() - 1)
            return; // the current row keeps the selection's colours
        // The colour comes from the hidden "folgadia" field, not from the "folga" column that is
        // displayed.
        const bool folga = l->valueAt(linha, l->fieldIndex(QStringLiteral("folgadia"))).toBool();
        p->save();
        p->fillRect(r, linha % 2 == 0 ? TDBGridC::CorListra : QColor(Qt::white));
        p->setPen(folga ? kVerde : QColor(Qt::black));
        const bool numero = c.FieldName == QLatin1String("codrephorario");
        p->drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft),
                    l->displayTextAt(linha, l->fieldIndex(c.FieldName)));
        p->restore();
    };
    // A click on "Cód. Horário" edits that day; a double click does nothing.
    connect(DGLista, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // visibleColumn maps the view's column to its TColumn; a click outside the mapped columns
        // gives null and is ignored.
        const TColumn *c = DGLista->visibleColumn(i.column());
        if (c && c->FieldName == QLatin1String("codrephorario"))
            m_modulo.Alterar(DGLista->dataSource());
    });

    const TFiltroFuncionarioPeriodo filtro = CriarFiltroFuncionarioPeriodo(this, 260, [this] { btnExibirClick(); });
    DBLookupComboBox1 = filtro.Funcionario;
    dtpInicial = filtro.Inicial;
    dtpFinal = filtro.Final;
    // The button was wired to F9 and btnExibirClick by CriarFiltroFuncionarioPeriodo; that binding
    // stays, and F2 is added as well.
    btnExibir = filtro.Filtrar;
    btnExibir->setObjectName(QStringLiteral("btnExibir"));
    btnExibir->setText(QStringLiteral("Exibir"));
    btnExibir->setToolTip(QStringLiteral("F2"));
    Comandos->Tecla(QKeyCombination(Qt::Key_F2), btnExibir);
    btnParametro = CriarBotaoDialogo(filtro.Painel, QStringLiteral("btnParametro"), QStringLiteral("Parâmetro"));
    filtro.Linha->addWidget(btnParametro);
    Comandos->Ligar(btnParametro, QStringLiteral("btnParametroClick"), [this] { btnParametroClick(); });
    auto *legenda = new QLabel(QStringLiteral("Legenda de Cores:  <b>Trabalhado</b>  "
                                              "<b><font color=\"#008000\">Folga</font></b>"),
                               filtro.Painel);
    legenda->setObjectName(QStringLiteral("lblLegenda"));
    filtro.Linha->addWidget(legenda);
    filtro.Linha->addStretch(1);
    if (auto *l = qobject_cast<QBoxLayout *>(PainelLista->layout()))
        l->insertWidget(0, filtro.Painel);

    // New and change are hidden, and the New handler is dropped; a day is edited only through the
    // "Cód. Horário" click.
    BtnNovo->setVisible(false);
    BtnAlterar->setVisible(false);
    AoNovo = nullptr;
    AoPesquisa = [this](DataSource *ds) {
        DataSet *l = ds ? ds->dataSet() : nullptr;
        // Search runs only over an active, non-empty list; anything else shows the alert.
        if (!l || !l->isActive() || l->isEmpty())
            MostrarAlerta(QStringLiteral("Faça um Filtro para fazer uma pesquisa!"), TAPressioneESC);
        else
            m_modulo.Pesquisa(ds);
    };
}

void TFListaREP_Escalonamento::FormShow()
{
    REP_Funcionario().Lista(DBLookupComboBox1);
    const QDate hoje = QDate::currentDate();
    const QDate d1(hoje.year(), hoje.month(), 1), d2(hoje.year(), hoje.month(), hoje.daysInMonth());
    EscreverEditData(dtpInicial, d1);
    EscreverEditData(dtpFinal, d2);
    // The range ends the day before it starts, so no day can match.
    m_modulo.Filtrar(0, d1, d1.addDays(-1)); // an empty list until "Exibir"
    // The base FormShow runs only after the module has been given its empty filter.
    TFListaPadrao::FormShow();
}

void TFListaREP_Escalonamento::IniciaLista()
{
    // With an employee chosen, the list is reloaded by running Exibir again, so the reload keeps
    // that employee's period.
    if (DBLookupComboBox1->keyValue().toInt() > 0)
        btnExibirClick();
    else
        TFListaPadrao::IniciaLista();
}

void TFListaREP_Escalonamento::btnExibirClick()
{
    m_modulo.Exibir(DBLookupComboBox1->keyValue().toInt(), LerEditData(dtpInicial), LerEditData(dtpFinal));
    PreencheStatusBar();
}

void TFListaREP_Escalonamento::btnParametroClick()
{
    // The employee and period are handed over through the module's fields and read back after
    // ChamaParametro returns.
    m_modulo.FuncionarioExibido = DBLookupComboBox1->keyValue().toInt();
    m_modulo.DataInicialExibida = LerEditData(dtpInicial);
    m_modulo.DataFinalExibida = LerEditData(dtpFinal);
    m_modulo.ChamaParametro(DGLista->dataSource());
    // The generator's employee and period, then "Exibir".
    if (m_modulo.FuncionarioExibido > 0)
        DBLookupComboBox1->setKeyValue(m_modulo.FuncionarioExibido);
    // The dates are written back even when the employee is 0 and the lookup is left unchanged.
    EscreverEditData(dtpInicial, m_modulo.DataInicialExibida);
    EscreverEditData(dtpFinal, m_modulo.DataFinalExibida);
    btnExibirClick();
}
