/*
 * Drives the punches-by-day window, which has two tabs: "Diário" for one date and "Semanal" for a
 * range. Confirmar picks the branch by the current tab. Each branch first has the organizing
 * action bring the day records of the ticked employees up to date for its dates, then opens the
 * punches and prints them with its own template and date variables.
 */
#include "timekeeping/relatorios/janelas/relpontopordia.h"

#include "core/base/interacao.h"
#include "shell/acoes/acoes.h"
#include "timekeeping/relatorios/janelas/listafuncionarios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"
#include "timekeeping/relatorios/relatoriosponto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFRelPontoPorDia::TFRelPontoPorDia(QWidget *parent)
    : TFRelatorioPonto(QStringLiteral("FRelPontoPorDia"), QStringLiteral("Rel. Ponto Por Dia"), parent)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Each tab its own search, "Selecionar Todos" and grid over the same pick list.
    auto *diario = new QWidget(PageControl1);
    auto *ld = new QVBoxLayout(diario);
    auto *dia = new QHBoxLayout;
    dia->addWidget(new QLabel(QStringLiteral("Dia"), diario));
    dtpInicial = CriarEditData(diario, "dtpInicial");
    dia->addWidget(dtpInicial);
    dia->addStretch();
    ld->addLayout(dia);
    ld->addWidget(CriarFuncionarios(diario));
    PageControl1->addTab(diario, QStringLiteral("Diário"));

    auto *semanal = new QWidget(PageControl1);
    auto *ls = new QVBoxLayout(semanal);
    auto *periodo = new QHBoxLayout;
    DateEdit1 = CriarEditData(semanal, "DateEdit1");
    DateEdit2 = CriarEditData(semanal, "DateEdit2");
    periodo->addWidget(DateEdit1);
    periodo->addWidget(new QLabel(QStringLiteral("Até"), semanal));
    periodo->addWidget(DateEdit2);
    periodo->addStretch();
    ls->addLayout(periodo);
    ls->addWidget(CriarFuncionarios(semanal));
    PageControl1->addTab(semanal, QStringLiteral("Semanal"));
    Corpo()->addWidget(PageControl1);
    lblstatus = new QLabel(this);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    Corpo()->addWidget(lblstatus);
    CriarBotoes(true);
    resize(480, 520);
}

void TFRelPontoPorDia::FormShow()
{
    // The dates start empty here.
    PrepararFuncionarios(false);
    // The button is locked without the action, but each Confirmar branch also checks for it and
    // returns quietly.
    if (!Acoes::Obter<Acoes::OrganizarPontosFuncionarios>(Acoes::OrganizarPontosFuncionariosNome)) {
        BtnConfirmar->setEnabled(false);
        lblstatus->setText(QStringLiteral("A organização dos pontos não está disponível nesta versão."));
    }
}

void TFRelPontoPorDia::Confirmar()
{
    // Tab 0 is "Diário"; any other index, here only "Semanal" at 1, runs the range branch.
    if (PageControl1->currentIndex() == 0)
        ConfirmarDiario();
    else
        ConfirmarSemanal();
}

void TFRelPontoPorDia::ConfirmarDiario()
{
    const auto organizar = Acoes::Obter<Acoes::OrganizarPontosFuncionarios>(Acoes::OrganizarPontosFuncionariosNome);
    QDate dia;
    if (!organizar || !LerData(dtpInicial, dia))
        return;
    // Read once, so the same employees are organized and reported.
    const QList<int> codigos = FuncionariosMarcados();
    // The chosen day is both start and end, a one-day range. This branch passes "Relatorio" where
    // the weekly one passes an empty string.
    organizar(dia, dia, codigos, QStringLiteral("Relatorio"), true);
    if (!AbrirPontoPorDia(DM(), dia, codigos)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxrprPontoPorDia(DM());
    // The daily template takes a single "DIA" variable; the weekly one takes "Data1" and "Data2".
    r.DefinirVariavel(QStringLiteral("DIA"), dtpInicial->text());
    Mostrar(r);
}

void TFRelPontoPorDia::ConfirmarSemanal()
{
    const auto organizar = Acoes::Obter<Acoes::OrganizarPontosFuncionarios>(Acoes::OrganizarPontosFuncionariosNome);
    QDate d1, d2;
    // LerIntervalo reads both edits; a failure there stops before anything is organized.
    if (!organizar || !LerIntervalo(DateEdit1, DateEdit2, d1, d2))
        return;
    const QList<int> codigos = FuncionariosMarcados();
    organizar(d1, d2, codigos, QString(), true);
    if (!AbrirPontoPorPeriodo(DM(), d1, d2, codigos)) {
        MostrarAlerta(QStringLiteral("Nenhum Registro Encontrado!"), TAPressioneESC);
        return;
    }
    rel::Relatorio r = modelos::frxPontoPorPeriodo(DM());
    r.DefinirVariavel(QStringLiteral("Data1"), DateEdit1->text());
    r.DefinirVariavel(QStringLiteral("Data2"), DateEdit2->text());
    Mostrar(r);
}
