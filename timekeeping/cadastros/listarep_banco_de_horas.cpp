/*
 * Lists hours-bank movements, colouring each row by its "operacao" sign. The shared filter row is
 * extended with three read-only edits for the sums. FormShow opens QLista for the current month
 * with employee 0. btnFiltrarClick asks the module's SaldoPeriodo for the chosen employee's sums
 * over the period and shows them; it does not reopen QLista. The New, change and delete handlers
 * are wrapped so each one also recomputes the sums.
 */
#include "timekeeping/cadastros/listarep_banco_de_horas.h"

#include "core/base/erros.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/rep_banco_de_horas.h"
#include "timekeeping/cadastros/filtrofuncionarioperiodo.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kVerde(0, 128, 0);
const QColor kVermelho(Qt::red);
} // namespace

TFListaREP_Banco_de_Horas::TFListaREP_Banco_de_Horas(TModuloBancoDeHoras &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
{
    modulo.CriarDM();
    LigarListaPadrao(this, modulo);
    DGLista->setColumns({TColumn{"codrepbancodehoras", "Código", 70}, TColumn{"data", "Data", 100},
                         TColumn{"dia", "Dia", 50}, TColumn{"saldohora", "Saldo de Horas", 100},
                         TColumn{"operacao", "Operação", 70}, TColumn{"motivo", "Motivo", 320}});
    // Credits in green, everything else in red, over the grid's own drawing.
    DGLista->_OnDrawColumnCell = [this](QPainter *p, const QRect &r, int linha, const TColumn &c) {
        DataSet *l = DGLista->dataSet();
        // recNo is 1-based, so with recNo 3 the current row is row 2, and that row is left to the
        // grid's own painting.
        if (!l || linha < 0 || linha >= l->recordCount() || linha == l->recNo() - 1)
            return; // the current row keeps the selection's colours
        // Only an exact "+" counts as a credit; any other value, empty included, is drawn red.
        const bool credito = l->valueAt(linha, l->fieldIndex(QStringLiteral("operacao"))).toString() == QLatin1String("+");
        p->save();
        // The fill repaints the grid's stripes, with CorListra on even rows and white on odd rows,
        // because the cell is drawn over completely.
        p->fillRect(r, linha % 2 == 0 ? TDBGridC::CorListra : QColor(Qt::white));
        p->setPen(credito ? kVerde : kVermelho);
        // Only the code column is right-aligned.
        const bool numero = c.FieldName == QLatin1String("codrepbancodehoras");
        p->drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft),
                    l->displayTextAt(linha, l->fieldIndex(c.FieldName)));
        p->restore();
    };

    const TFiltroFuncionarioPeriodo filtro = CriarFiltroFuncionarioPeriodo(this, 220, [this] { btnFiltrarClick(); });
    DBLookupComboBox1 = filtro.Funcionario;
    dtpInicial = filtro.Inicial;
    dtpFinal = filtro.Final;
    btnFiltrar = filtro.Filtrar;
    // The label and edit pairs are appended in call order after Filtrar, so they appear as Total,
    // Positivo, Negativo.
    const auto somenteLeitura = [&](const QString &titulo, const char *nome) {
        filtro.Linha->addWidget(new QLabel(titulo, filtro.Painel));
        auto *e = new QLineEdit(filtro.Painel);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFixedWidth(70);
        filtro.Linha->addWidget(e);
        return e;
    };
    edtTotalHoras = somenteLeitura(QStringLiteral("Total de Horas"), "edtTotalHoras");
    edtPositivo = somenteLeitura(QStringLiteral("Positivo"), "edtPositivo");
    edtNegativo = somenteLeitura(QStringLiteral("Negativo"), "edtNegativo");
    filtro.Linha->addStretch(1);
    // The filter row is appended to the end of PainelLista's layout. If that layout is not a
    // QBoxLayout, the panel is never placed.
    if (auto *l = qobject_cast<QBoxLayout *>(PainelLista->layout()))
        l->addWidget(filtro.Painel);
    // A new employee recomputes the sums only when both dates parse.
    DBLookupComboBox1->_OnChange = [this](QWidget *) {
        if (LerEditData(dtpInicial).isValid() && LerEditData(dtpFinal).isValid())
            btnFiltrarClick();
    };
    // New, change and delete show the sums again.
    const auto refiltrar = [this](std::function<void(DataSource *)> rotina) {
        return [this, rotina](DataSource *ds) {
            rotina(ds);
            btnFiltrarClick();
        };
    };
    AoNovo = refiltrar(AoNovo);
    AoAlterar = refiltrar(AoAlterar);
    AoExcluir = refiltrar(AoExcluir);
}

void TFListaREP_Banco_de_Horas::FormShow()
{
    TFListaPadrao::FormShow();
    REP_Funcionario().Lista(DBLookupComboBox1);
    const QDate hoje = QDate::currentDate();
    EscreverEditData(dtpInicial, QDate(hoje.year(), hoje.month(), 1));
    // The month's last day comes from daysInMonth, which gives 29 for February in a leap year.
    EscreverEditData(dtpFinal, QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    m_modulo.CriarDM();
    DataSet *l = m_modulo.DM()->QLista;
    // The query is closed first so the new parameters take effect when it reopens.
    l->close();
    l->setParam(QStringLiteral("codrepfuncionario"), 0);
    l->setParam(QStringLiteral("data1"), QDate(hoje.year(), hoje.month(), 1));
    l->setParam(QStringLiteral("data2"), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    l->open();
}

void TFListaREP_Banco_de_Horas::btnFiltrarClick()
{
    const int func = DBLookupComboBox1->keyValue().toInt();
    // With no employee chosen, the sums keep their old values and no alert is shown.
    if (func <= 0)
        return;
    mostrarSaldo(m_modulo.SaldoPeriodo(func, LerEditData(dtpInicial), LerEditData(dtpFinal)));
    PreencheStatusBar();
}

void TFListaREP_Banco_de_Horas::BtnSairClick()
{
    TFListaPadrao::BtnSairClick();
    // The list query is closed after the base close handling.
    m_modulo.DM()->QLista->close();
}

void TFListaREP_Banco_de_Horas::mostrarSaldo(const TSaldoBancoHoras &s)
{
    edtTotalHoras->setText(s.total);
    edtPositivo->setText(s.positivo);
    edtNegativo->setText(s.negativo);
    // The total's colour follows its sign: empty gets the default colour, "-03:15" is red and
    // "12:00" is green.
    edtTotalHoras->setStyleSheet(s.total.isEmpty() ? QString()
                                 : s.total.startsWith(QLatin1Char('-')) ? QStringLiteral("color: red;")
                                                                        : QStringLiteral("color: green;"));
}
