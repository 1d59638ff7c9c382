/*
 * Drives the absences-by-department window: two dates, three lookups (group, department, employee)
 * and a checkable list of justification reasons. FormShow sets the dates to the previous month and
 * refills every lookup and the reasons from DM's lists. The focus-exit and activation handlers
 * lock the employee lookup while a department is chosen, and lock the department lookup while an
 * employee is chosen. Confirmar gathers the dates, the ticked reason texts and the three lookup
 * codes into a TFiltroFaltasDepartamento, then opens the data and prints it.
 */
#include "timekeeping/relatorios/janelas/relfaltaspordepartamento.h"

#include "core/base/interacao.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/relfaltasporperiodo.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Returns the chosen item's code, or 0 when nothing is chosen. A combo whose selection was cleared
// by Zerar also gives 0 here.
int Chave(const QComboBox *c)
{
    return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
}
// Moves the combo to the item whose code is 0. If no item has code 0, findData gives -1, the
// selection is cleared, and Chave then reads 0 either way.
void Zerar(QComboBox *c)
{
    const int i = c->findData(0);
    c->setCurrentIndex(i);
}
} // namespace

TFRelFaltasPorDepartamento::TFRelFaltasPorDepartamento(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelFaltasPorDepartamento"), QStringLiteral("Relatório Faltas Por Departamento"),
                       parent)
{
    auto *g = new QGridLayout;
    DateEdit1 = CriarEditData(this, "DateEdit1");
    DateEdit2 = CriarEditData(this, "DateEdit2");
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    g->addWidget(DateEdit1, 1, 0, Qt::AlignLeft);
    g->addWidget(DateEdit2, 1, 1, Qt::AlignLeft);
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    lcbIdentificacao = combo("lcbIdentificacao");
    lcbDepartamento = combo("lcbDepartamento");
    lcbListaFuncionario = combo("lcbListaFuncionario");
    g->addWidget(new QLabel(QStringLiteral("Identificação"), this), 2, 0);
    g->addWidget(lcbIdentificacao, 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Departamento"), this), 4, 0);
    g->addWidget(lcbDepartamento, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 6, 0);
    g->addWidget(lcbListaFuncionario, 7, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    Corpo()->addLayout(g);
    auto *j = new QGroupBox(QStringLiteral("Justificativas"), this);
    auto *lj = new QVBoxLayout(j);
    CheckBox1 = new QCheckBox(QStringLiteral("Marcar Todos"), j);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    cbJustificativas = new QListWidget(j);
    cbJustificativas->setObjectName(QStringLiteral("cbJustificativas"));
    lj->addWidget(CheckBox1);
    lj->addWidget(cbJustificativas);
    Corpo()->addWidget(j);
    CriarBotoes(false, true);
    // Sets every reason to the box's new state. Ticking items by hand leaves the box as it is.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < cbJustificativas->count(); ++i)
            cbJustificativas->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    // The lookups' exit: when the focus leaves them (or a choice is made from the list).
    AoMudarFoco([this](QWidget *antes, QWidget *) {
        // Leaving the identification lookup runs the same check as the department one, and that
        // check reads only the department's code.
        if (antes == lcbDepartamento || antes == lcbIdentificacao)
            Comandos->Executar(QStringLiteral("lcbDepartamentoExit"), [this] { lcbDepartamentoExit(); });
        else if (antes == lcbListaFuncionario)
            Comandos->Executar(QStringLiteral("lcbListaFuncionarioExit"), [this] { lcbListaFuncionarioExit(); });
    });
    // Picking from a list runs the check at once, without waiting for the focus to leave.
    connect(lcbDepartamento, &QComboBox::activated, this, [this] { lcbDepartamentoExit(); });
    connect(lcbIdentificacao, &QComboBox::activated, this, [this] { lcbDepartamentoExit(); });
    connect(lcbListaFuncionario, &QComboBox::activated, this, [this] { lcbListaFuncionarioExit(); });
    resize(440, 520);
}

// Example: department code 5 chosen → employee lookup reset to code 0 and locked. Department back
// to code 0 or empty → employee lookup unlocked.
void TFRelFaltasPorDepartamento::lcbDepartamentoExit()
{
    if (Chave(lcbDepartamento) > 0) {
        Zerar(lcbListaFuncionario);
        lcbListaFuncionario->setEnabled(false);
    } else {
        lcbListaFuncionario->setEnabled(true);
    }
}

void TFRelFaltasPorDepartamento::lcbListaFuncionarioExit()
{
    if (Chave(lcbListaFuncionario) > 0) {
        Zerar(lcbDepartamento);
        lcbDepartamento->setEnabled(false);
    } else {
        lcbDepartamento->setEnabled(true);
    }
}

// Doesn't call the base FormShow. The dates are overwritten with the previous month on every show,
// and each combo is cleared and refilled, so earlier choices are lost.
void TFRelFaltasPorDepartamento::FormShow()
{
    EscreverEditData(DateEdit1, InicioMesAnterior());
    EscreverEditData(DateEdit2, FimMesAnterior());
    TDMREP_Relatorios &dm = DM();
    PreencherCombo(lcbListaFuncionario, dm.qListaFuncionariosRel, QStringLiteral("codrepfuncionario"),
                   QStringLiteral("nome"));
    PreencherCombo(lcbDepartamento, dm.qListaDepartamento, QStringLiteral("codrepdepartamento"),
                   QStringLiteral("descricao"));
    PreencherCombo(lcbIdentificacao, dm.qListaIdentificacao, QStringLiteral("codrepidentificacao"),
                   QStringLiteral("descricao"));
    DataSet *j = dm.qListaJustificativas;
    // A parentless combo on the stack, used only to read the reasons through PreencherCombo. It is
    // destroyed when FormShow returns.
    QComboBox oculto;
    PreencherCombo(&oculto, j, QStringLiteral("codrepjustificativas"), QStringLiteral("descricao"));
    cbJustificativas->clear();
    // Only the reason texts are copied and the codes stay in the hidden combo, so Confirmar
    // gathers reasons by text. Every reason starts unticked.
    for (int i = 0; i < oculto.count(); ++i) {
        auto *item = new QListWidgetItem(oculto.itemText(i), cbJustificativas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFRelFaltasPorDepartamento::Confirmar()
{
    TFiltroFaltasDepartamento f;
    const QString aviso = QStringLiteral("Insira uma Data Válida");
    if (!LerData(DateEdit1, f.inicial, aviso))
        return;
    // A bad final date puts the focus back on the first date.
    if (!LerData(DateEdit2, f.final, aviso)) {
        DateEdit1->setFocus();
        return;
    }
    for (int i = 0; i < cbJustificativas->count(); ++i)
        if (cbJustificativas->item(i)->checkState() == Qt::Checked)
            f.justificativas << cbJustificativas->item(i)->text();
    // Each lookup gives 0 when nothing is chosen (see Chave).
    f.departamento = Chave(lcbDepartamento);
    f.funcionario = Chave(lcbListaFuncionario);
    f.identificacao = Chave(lcbIdentificacao);
    if (!AbrirFaltasPorDepartamento(DM(), f)) {
        MostrarAlerta(QStringLiteral("Não existe registros a serem exibidos"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxFaltasPorDepartamento(DM());
    r.DefinirVariavel(QStringLiteral("INICIAL"), DateEdit1->text());
    r.DefinirVariavel(QStringLiteral("FINAL"), DateEdit2->text());
    Mostrar(r);
}
