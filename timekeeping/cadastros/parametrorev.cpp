/*
 * Dialog that collects a cycle of work days and days off, a period, an employee and a schedule,
 * then hands them to the module's Gerar. FormShow fills the schedule and employee lists and
 * pre-fills the employee and dates the module is currently showing. Choosing a schedule shows that
 * schedule's periods for the weekday of the start date. Confirm requires the employee, the
 * schedule and both day counts as integers, and closes only when Gerar reports success.
 */
#include "timekeeping/cadastros/parametrorev.h"

#include "core/base/interacao.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFParametroRev::TFParametroRev(TModuloEscalonamento &modulo, QWidget *parent)
    : TJanelaBase(QStringLiteral("Escalonamento"), parent, Qt::Tool)
    , m_modulo(modulo)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FParametroRev"), QStringLiteral("Parâmetro"), QSize(480, 360));
    auto *g = new QGridLayout(this);
    // Narrow fields for the two day counts. Their text is parsed only in BtnConfirmarClick.
    const auto numero = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFixedWidth(60);
        return e;
    };
    g->addWidget(new QLabel(QStringLiteral("Dias a Trabalhar"), this), 0, 0);
    edtDiasTrabalhar = numero("edtDiasTrabalhar");
    g->addWidget(edtDiasTrabalhar, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Dias de Folga"), this), 1, 0);
    edtDiasFolga = numero("edtDiasFolga");
    g->addWidget(edtDiasFolga, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 2, 0);
    dtpInicial = CriarEditData(this, "dtpInicial");
    g->addWidget(dtpInicial, 2, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 3, 0);
    dtpFinal = CriarEditData(this, "dtpFinal");
    g->addWidget(dtpFinal, 3, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 4, 0);
    DBLCFuncionario = new TDBLookupComboBoxC(this);
    DBLCFuncionario->setObjectName(QStringLiteral("DBLCFuncionario"));
    g->addWidget(DBLCFuncionario, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Horário"), this), 5, 0);
    DBLCHorario = new TDBLookupComboBoxC(this);
    DBLCHorario->setObjectName(QStringLiteral("DBLCHorario"));
    g->addWidget(DBLCHorario, 5, 1);
    Periodos = CriarGrupoPeriodos(this);
    g->addWidget(Periodos.Grupo, 6, 0, 1, 2);
    chkPularDomingo = new QCheckBox(QStringLiteral("Pular Domingo"), this);
    chkPularDomingo->setObjectName(QStringLiteral("chkPularDomingo"));
    g->addWidget(chkPularDomingo, 7, 0, 1, 2);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    g->addLayout(botoes, 8, 0, 1, 2);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    // Cancel closes the dialog without calling the module.
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    UsarEnterComoTab();
    // The periods of the schedule on the first day's weekday.
    DBLCHorario->_OnChange = [this](QWidget *) {
        const QDate d = LerEditData(dtpInicial);
        Periodos.Mostrar(PeriodosHorarioEscala(m_modulo.database(), DBLCHorario->keyValue().toInt(),
                                               d.isValid() ? d : QDate(2024, 1, 1)));
    };
}

void TFParametroRev::FormShow()
{
    // Both modules' data objects are created before their lists fill the combo boxes.
    REP_Horario().CriarDM();
    REP_Funcionario().CriarDM();
    REP_Horario().Lista(DBLCHorario);
    REP_Funcionario().Lista(DBLCFuncionario);
    // A shown employee of 0 or less leaves the combo as it is. The two dates are written either
    // way.
    if (m_modulo.FuncionarioExibido > 0)
        DBLCFuncionario->setKeyValue(m_modulo.FuncionarioExibido);
    EscreverEditData(dtpInicial, m_modulo.DataInicialExibida);
    EscreverEditData(dtpFinal, m_modulo.DataFinalExibida);
}

void TFParametroRev::BtnConfirmarClick()
{
    const int func = DBLCFuncionario->keyValue().toInt(), horario = DBLCHorario->keyValue().toInt();
    const QString w = edtDiasTrabalhar->text().trimmed(), f = edtDiasFolga->text().trimmed();
    // Blank fields are caught before parsing, so they get the general message rather than the
    // integer one.
    if (func <= 0 || horario <= 0 || w.isEmpty() || f.isEmpty()) {
        MostrarAlerta(QStringLiteral("Informe Todos os Dados!"), TAPressioneESC);
        return;
    }
    bool okW = false, okF = false;
    // toInt sets the flag false for text such as "5a" or "2.5". A signed value such as "-3" parses
    // and is passed on.
    const int dw = w.toInt(&okW), df = f.toInt(&okF);
    if (!okW || !okF) {
        MostrarAlerta(QStringLiteral("Informe um número inteiro em Dias a Trabalhar e Dias de Folga!"), TAPressioneESC);
        return;
    }
    // The dates go to Gerar as read. The dialog stays open when Gerar returns false.
    if (m_modulo.Gerar(func, horario, LerEditData(dtpInicial), LerEditData(dtpFinal), dw, df,
                       chkPularDomingo->isChecked()))
        accept();
}
