/*
 * Builds "Relatório Cadastro de Funcionário", a plain TJanelaBase window, not one of the
 * TFRelatorioPonto windows. FormShow fills the employee lookup from DM().qListaFuncionario, and
 * the code edit and lookup are kept in step both ways: choosing in the lookup writes the code,
 * leaving the code edit selects the lookup item. "Confirmar" opens the register data for the
 * chosen situation and employee and previews it; "Aniversários" previews the birthdays of the
 * current month when "Mês Desejado" is empty, otherwise of the month typed. Every preview goes
 * through VisualizarRelatorio, so a viewer set with DefinirVisualizadorRelatorios receives it.
 */
#include "timekeeping/relatorios/janelas/relcadfuncionario.h"

#include "core/base/interacao.h"
#include "core/dados/dataset.h"
#include "core/ui/entertabc.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/janelas/lancadores.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFRelCadFuncionario::TFRelCadFuncionario(QWidget *parent)
    : TJanelaBase(QStringLiteral("FRelCadFuncionario"), parent, BordaFerramenta)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FRelCadFuncionario"));
    setWindowTitle(QStringLiteral("Relatório Cadastro de Funcionário"));
    auto *v = new QVBoxLayout(this);
    auto *filtrar = new QGroupBox(QStringLiteral("Filtrar"), this);
    filtrar->setObjectName(QStringLiteral("RadioGroup1"));
    auto *lf = new QHBoxLayout(filtrar);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), filtrar);
    rbAtivos = new QRadioButton(QStringLiteral("Ativos"), filtrar);
    rbDemitidos = new QRadioButton(QStringLiteral("Demitidos"), filtrar);
    rbTodos->setChecked(true);
    lf->addWidget(rbTodos);
    lf->addWidget(rbAtivos);
    lf->addWidget(rbDemitidos);
    v->addWidget(filtrar);
    auto *g = new QGridLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Accepts only digits within 0 to 999999999, so toInt below never sees letters.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    g->addWidget(new QLabel(QStringLiteral("Cód. Funcionário"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 1);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(DBLookupComboBox1, 1, 1);
    v->addLayout(g);
    auto *aniv = new QGroupBox(QStringLiteral("Aniversários"), this);
    auto *la = new QHBoxLayout(aniv);
    la->addWidget(new QLabel(QStringLiteral("Mês Desejado"), aniv));
    Edit2 = new QLineEdit(aniv);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Ex.: 09"));
    Edit2->setPlaceholderText(QStringLiteral("Ex.: 09"));
    // Two characters at most; whether they form a month from 01 to 12 is left to LerMes.
    Edit2->setMaxLength(2);
    Edit2->setMaximumWidth(60);
    la->addWidget(Edit2);
    PngBitBtn1 = CriarBotaoDialogo(aniv, QStringLiteral("PngBitBtn1"), QStringLiteral("Aniversários"));
    la->addWidget(PngBitBtn1);
    la->addStretch();
    v->addWidget(aniv);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    barra->addWidget(BtnConfirmar);
    barra->addWidget(BtnCancelar);
    v->addLayout(barra);
    // Each button is bound to a named command, and the F9 and F10 keys below press the same
    // buttons.
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(PngBitBtn1, QStringLiteral("PngBitBtn1Click"), [this] { PngBitBtn1Click(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    UsarEnterComoTab();
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        const int cod = DBLookupComboBox1->currentData().toInt();
        // An item whose code is 0 or less clears the code edit instead of writing "0".
        Edit1->setText(cod > 0 ? QString::number(cod) : QString());
    });
    AoMudarFoco([this](QWidget *antes, QWidget *depois) {
        // Edit1Exit runs only when focus goes from the code edit to another widget of this window
        // other than "Cancelar", so cancelling or switching to another window raises no code
        // alert.
        if (antes == Edit1 && depois && isAncestorOf(depois) && depois != BtnCancelar)
            Comandos->Executar(QStringLiteral("Edit1Exit"), [this] { Edit1Exit(); });
    });
    resize(430, 230);
}

TDMREP_Relatorios &TFRelCadFuncionario::DM() const
{
    return DMRelatorios();
}

void TFRelCadFuncionario::FormShow()
{
    DataSet *l = DM().qListaFuncionario;
    // Refreshed when already open, so showing the window again picks up register changes.
    if (l->isActive())
        l->refresh();
    else
        l->open();
    // Cleared before refilling, so showing the window again does not repeat the employees.
    DBLookupComboBox1->clear();
    const int c = l->fieldIndex(QStringLiteral("codrepfuncionario")), n = l->fieldIndex(QStringLiteral("nome"));
    for (int i = 0; i < l->recordCount(); ++i)
        DBLookupComboBox1->addItem(l->displayTextAt(i, n), l->valueAt(i, c).toInt());
    // Selects the first employee; on an empty list the combo stays without a current item.
    DBLookupComboBox1->setCurrentIndex(0);
}

void TFRelCadFuncionario::Edit1Exit()
{
    // Empty text gives 0, so an empty edit is refused too; a code such as 12 that is not in the
    // lookup gives -1 and the same alert.
    const int i = DBLookupComboBox1->findData(Edit1->text().toInt());
    if (i < 0 || Edit1->text().toInt() <= 0) {
        MostrarAlerta(QStringLiteral("Digite um código válido!"), TAPressioneESC);
        Edit1->selectAll();
        return;
    }
    DBLookupComboBox1->setCurrentIndex(i);
}

void TFRelCadFuncionario::BtnConfirmarClick()
{
    const TSituacaoFuncionario s = rbAtivos->isChecked()      ? TSituacaoFuncionario::Ativos
                                   : rbDemitidos->isChecked() ? TSituacaoFuncionario::Demitidos
                                                              : TSituacaoFuncionario::Todos;
    // With no current item the code passed is 0; since FormShow selects the first entry, a
    // non-empty list always has one.
    const int cod = DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
    // A false result means the query found nothing, so no preview is prepared.
    if (!AbrirDadosCliente(DM(), s, cod)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    VisualizarRelatorio(modelos::frxCadCliente(DM()).Preparar(), this);
}

void TFRelCadFuncionario::PngBitBtn1Click()
{
    // Empty month: the birthdays of the current month, with the variable MES set to that month's
    // name.
    if (Edit2->text().trimmed().isEmpty()) {
        AbrirAniversariantes(DM());
        rel::Relatorio r = modelos::frxANIVERSARIANTES(DM());
        r.DefinirVariavel(QStringLiteral("MES"), NomeMes(QDate::currentDate().month()));
        VisualizarRelatorio(r.Preparar(), this);
        return;
    }
    // LerMes gives 0 for text that is not a month from 01 to 12, which is refused here with focus
    // back on the edit.
    const int mes = LerMes(Edit2->text());
    if (mes == 0) {
        MostrarAlerta(QStringLiteral("Informe um mês de 01 a 12!"), TAPressioneESC);
        Edit2->setFocus();
        return;
    }
    // Opens the birthdays of the month typed; an empty result stops before the report is prepared.
    if (!AbrirFiltraAniversariante(DM(), mes)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxFiltraAniversariante(DM());
    r.DefinirVariavel(QStringLiteral("MES"), NomeMes(mes));
    VisualizarRelatorio(r.Preparar(), this);
}
