/*
 * Provides the "Escala de Horário" dialog, which edits one day of a schedule rotation for one
 * employee. CriarGrupoPeriodos builds the read-only "Período" group, whose six fields Mostrar
 * fills from a list of times. On show the dialog fills both lookups, selects the day's employee
 * and schedule, and shows that schedule's periods for the day's date. Changing the schedule
 * refreshes the periods. The two checkboxes keep "day off" and "work holiday" apart. Confirmar
 * saves a copy of the day through the module and closes only when the save succeeds.
 */
#include "timekeeping/cadastros/cadastroescalonamento.h"

#include "shell/framework/controles.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void TGrupoPeriodos::Mostrar(const QStringList &horas)
{
    // Index i matches the fields' order. A shorter list blanks the fields past its end, and extra
    // entries are ignored.
    for (int i = 0; i < Horas.size(); ++i)
        Horas[i]->setText(horas.value(i));
}

TGrupoPeriodos CriarGrupoPeriodos(QWidget *pai)
{
    TGrupoPeriodos g;
    auto *grupo = new QGroupBox(QStringLiteral("Período"), pai);
    grupo->setObjectName(QStringLiteral("gbPeriodo"));
    auto *l = new QGridLayout(grupo);
    // Fields are appended row by row (Ent1, Sai1, Ent2, Sai2, Ent3, Sai3), which is the order
    // Mostrar writes in. They are named edtEnt1, edtSai1, and so on.
    for (int p = 0; p < 3; ++p) {
        l->addWidget(new QLabel(QStringLiteral("%1º Período").arg(p + 1), grupo), p, 0);
        for (int k = 0; k < 2; ++k) {
            auto *e = new QLineEdit(grupo);
            e->setObjectName(QStringLiteral("edt%1%2").arg(k == 0 ? "Ent" : "Sai").arg(p + 1));
            e->setReadOnly(true);
            e->setFixedWidth(60);
            l->addWidget(e, p, 1 + k);
            g.Horas.append(e);
        }
    }
    g.Grupo = grupo;
    return g;
}

TFCadastroEscalonamento::TFCadastroEscalonamento(TModuloEscalonamento &modulo, const TDiaEscalaJanela &dia,
                                                 QWidget *parent)
    : TJanelaBase(QStringLiteral("Escalonamento"), parent, Qt::Tool)
    , m_modulo(modulo)
    , m_dia(dia)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FCadastroEscalonamento"), QStringLiteral("Escala de Horário"), QSize(460, 330));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    edtData = new QLineEdit(dia.Data.toString(QStringLiteral("dd/MM/yyyy")), this);
    edtData->setObjectName(QStringLiteral("edtData"));
    // The date is fixed by the day being edited and is only shown.
    edtData->setEnabled(false);
    edtData->setFixedWidth(100);
    g->addWidget(edtData, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Horário"), this), 1, 0);
    DBLCHorario = new TDBLookupComboBoxC(this);
    DBLCHorario->setObjectName(QStringLiteral("DBLCHorario"));
    g->addWidget(DBLCHorario, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 2, 0);
    DBLCFuncionario = new TDBLookupComboBoxC(this);
    DBLCFuncionario->setObjectName(QStringLiteral("DBLCFuncionario"));
    // The employee is fixed by the day, so the lookup only shows it.
    DBLCFuncionario->setEnabled(false);
    g->addWidget(DBLCFuncionario, 2, 1);
    Periodos = CriarGrupoPeriodos(this);
    g->addWidget(Periodos.Grupo, 3, 0, 1, 2);
    chkFolga = new QCheckBox(QStringLiteral("Marcar dia Como Folga"), this);
    chkFolga->setObjectName(QStringLiteral("chkFolga"));
    chkTrabalharFeriado = new QCheckBox(QStringLiteral("Trabalhar Feriado"), this);
    chkTrabalharFeriado->setObjectName(QStringLiteral("chkTrabalharFeriado"));
    g->addWidget(chkFolga, 4, 0, 1, 2);
    g->addWidget(chkTrabalharFeriado, 5, 0, 1, 2);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    botoes->addWidget(BtnSair);
    g->addLayout(botoes, 6, 0, 1, 2);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    // Cancelar and Sair both just close the dialog without saving.
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { reject(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F8), BtnSair);
    connect(chkFolga, &QCheckBox::clicked, this, [this] { chkFolgaClick(); });
    connect(chkTrabalharFeriado, &QCheckBox::clicked, this, [this] { chkTrabalharFeriadoClick(); });
    // Shows the periods of the newly chosen schedule as they apply on this day's date.
    DBLCHorario->_OnChange = [this](QWidget *) {
        Periodos.Mostrar(PeriodosHorarioEscala(m_modulo.database(), DBLCHorario->keyValue().toInt(), m_dia.Data));
    };
}

void TFCadastroEscalonamento::FormShow()
{
    // The lists are reloaded at every show, before the keys are set, so the keys can match their
    // rows.
    REP_Horario().Lista(DBLCHorario);
    REP_Funcionario().Lista(DBLCFuncionario);
    DBLCFuncionario->setEnabled(false);
    DBLCFuncionario->setKeyValue(m_dia.CodFuncionario);
    // A day with no schedule selects key 0.
    DBLCHorario->setKeyValue(m_dia.CodHorario > 0 ? QVariant(m_dia.CodHorario) : QVariant(0));
    // The periods come from the day's stored schedule, not from the lookup, so they show even if
    // the lookup does not fire _OnChange here.
    Periodos.Mostrar(PeriodosHorarioEscala(m_modulo.database(), m_dia.CodHorario, m_dia.Data));
    chkFolga->setChecked(m_dia.Folga);
    chkTrabalharFeriado->setChecked(m_dia.TrabalharFeriado);
    // Same rules as the click handlers. A day that is neither off nor a holiday leaves all
    // controls enabled.
    if (m_dia.Folga) {
        DBLCHorario->setEnabled(false);
        chkTrabalharFeriado->setEnabled(false);
    } else if (m_dia.TrabalharFeriado) {
        chkFolga->setEnabled(false);
        DBLCHorario->setEnabled(true);
    }
}

void TFCadastroEscalonamento::chkFolgaClick()
{
    const bool folga = chkFolga->isChecked();
    DBLCHorario->setEnabled(!folga);
    // Ticking "day off" clears "work holiday". Unticking re-enables both.
    if (folga)
        chkTrabalharFeriado->setChecked(false);
    chkTrabalharFeriado->setEnabled(!folga);
}

void TFCadastroEscalonamento::chkTrabalharFeriadoClick()
{
    const bool feriado = chkTrabalharFeriado->isChecked();
    // Unticking only re-enables "day off". The schedule lookup keeps whatever state it had.
    if (feriado) {
        chkFolga->setChecked(false);
        DBLCHorario->setEnabled(true);
    }
    chkFolga->setEnabled(!feriado);
}

void TFCadastroEscalonamento::BtnConfirmarClick()
{
    // The dialog's day stays as it was, so a failed save leaves the dialog open and unchanged.
    TDiaEscalaJanela d = m_dia;
    // No selection gives key 0.
    d.CodHorario = DBLCHorario->keyValue().toInt();
    d.Folga = chkFolga->isChecked();
    d.TrabalharFeriado = chkTrabalharFeriado->isChecked();
    if (m_modulo.GravarDia(d))
        accept();
}
