/*
 * Builds the "Relatório Banco de Horas" window and the hour-bank group it shares with other
 * windows. FormShow reads the parameter set of the list's current employee into m_padrao and runs
 * GroupBox2Exit, which applies that set's bank start; GroupBox2Exit runs again whenever focus
 * leaves the "Período" group, so changing the period moves "Calcular até". Confirmar reads the
 * period, then the bank bounds unless "Zerado" is ticked, and builds the statement of the ticked
 * employees with prior balances from the time-sheet run.
 */
#include "timekeeping/relatorios/janelas/relbancohora.h"

#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TGrupoBancoHoras CriarGrupoBancoHoras(QWidget *pai)
{
    TGrupoBancoHoras g;
    g.grupo = new QGroupBox(QStringLiteral("Banco de Horas"), pai);
    g.grupo->setObjectName(QStringLiteral("GroupBox3"));
    auto *l = new QGridLayout(g.grupo);
    g.edtDe = CriarEditData(g.grupo, "edtDe");
    g.edtAte = CriarEditData(g.grupo, "edtAte");
    g.lblAte = new QLabel(QStringLiteral("Calcular até"), g.grupo);
    g.chkVazio = new QCheckBox(QStringLiteral("Iniciar Com Banco de Horas Zerado"), g.grupo);
    g.chkVazio->setObjectName(QStringLiteral("chkVazio"));
    l->addWidget(new QLabel(QStringLiteral("Calcular de"), g.grupo), 0, 0);
    l->addWidget(g.lblAte, 0, 1);
    l->addWidget(g.edtDe, 1, 0);
    l->addWidget(g.edtAte, 1, 1);
    l->addWidget(g.chkVazio, 2, 0, 1, 2);
    return g;
}

void AplicarPadraoBH(const TPadraoBH &p, const QDate &inicial, TGrupoBancoHoras &g)
{
    if (!p.utilizardatainicialbh || !p.datainicial.isValid())
        return;
    EscreverEditData(g.edtDe, p.datainicial);
    // "Calcular até" is the day before the period: a period starting on the 1st of a month gives
    // the last day of the month before; an unreadable start writes an invalid date.
    EscreverEditData(g.edtAte, inicial.isValid() ? inicial.addDays(-1) : QDate());
}

TFRelBancoHoras::TFRelBancoHoras(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelBancoHoras"), QStringLiteral("Relatório Banco de Horas"), parent)
{
    GroupBox2 = CriarPeriodo();
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    bh = CriarGrupoBancoHoras(this);
    // Starts ticked; GroupBox2Exit clears it only when the parameter set starts the bank at a
    // date.
    bh.chkVazio->setChecked(true);
    auto *topo = new QHBoxLayout;
    topo->addWidget(GroupBox2);
    topo->addWidget(bh.grupo);
    Corpo()->addLayout(topo);
    Corpo()->addWidget(CriarFuncionarios());
    CriarBotoes(true);
    AoMudarFoco([this](QWidget *antes, QWidget *depois) {
        // Fires only when focus moves from inside the group to outside it, so moving between the
        // two period dates does not apply the bank start.
        if (antes && GroupBox2->isAncestorOf(antes) && !(depois && GroupBox2->isAncestorOf(depois)))
            Comandos->Executar(QStringLiteral("GroupBox2Exit"), [this] { GroupBox2Exit(); });
    });
    resize(560, 500);
}

void TFRelBancoHoras::GroupBox2Exit()
{
    if (m_padrao.utilizardatainicialbh) {
        // Only a set that starts the bank at a date enables the group and clears "Zerado";
        // otherwise both are left as they are.
        bh.grupo->setEnabled(true);
        bh.chkVazio->setChecked(false);
    }
    AplicarPadraoBH(m_padrao, LerEditData(dtpInicial), bh);
}

void TFRelBancoHoras::FormShow()
{
    TFRelatorioPonto::FormShow();
    // The parameter set of the first employee of the list.
    DataSet *l = ListaFuncionarios();
    // An empty list, or a parameter code of 0 or less, leaves m_padrao default-constructed instead
    // of reading the database.
    const int parametro = l->isEmpty() ? 0 : l->value(QStringLiteral("codrepparametros")).toInt();
    m_padrao = parametro > 0 ? LerPadraoBH(DM().db(), parametro) : TPadraoBH();
    GroupBox2Exit();
}

void TFRelBancoHoras::Confirmar()
{
    TOpcoesExtratoBH o;
    if (!LerPeriodo(o.inicial, o.final))
        return;
    o.zerado = bh.chkVazio->isChecked();
    QDate de, ate;
    // The bank bounds are required only without "Zerado"; LerData shows the message and moves
    // focus to the refused edit.
    if (!o.zerado && (!LerData(bh.edtDe, de) || !LerData(bh.edtAte, ate)))
        return;
    // A bank edit that does not hold a valid date passes an empty string, not its mask text.
    o.de = LerEditData(bh.edtDe).isValid() ? bh.edtDe->text() : QString();
    o.ate = LerEditData(bh.edtAte).isValid() ? bh.edtAte->text() : QString();
    // The time-sheet run's prior balance: the employee's parameter set decides the start.
    o.saldoAnterior = [de, ate](int cod) { return TREP_Relatorio::Instancia().SaldoAnteriorBH(false, de, ate, cod, QDate()); };
    const rel::Documento d = ExtratoBancoHoras(DM(), o, FuncionariosMarcados());
    // An empty document means no employee had movements, so nothing is previewed.
    if (d.vazio()) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    Mostrar(d);
}
