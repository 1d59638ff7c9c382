/*
 * Dialog that records the same justified absence for every employee marked in a searchable grid.
 * The grid is bound to the employee module's lookup list, and that module also handles search,
 * select-all and the list of marked employees. FormShow opens that list and fills the
 * justification choices. Confirm checks the dates, the justification and, when banking hours is
 * ticked, the day to discount. It then builds one TFaltaJustificada and passes it with the marked
 * employees to GravarMultiplas. Both buttons clear the lookup list's filter before closing,
 * because that list belongs to the employee module rather than to this dialog.
 */
#include "timekeeping/cadastros/multfaltasjustificadas.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_falta_justificada.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFMultFaltasJustificadas::TFMultFaltasJustificadas(TModuloFaltaJustificada &modulo, QWidget *parent)
    : TJanelaBase(QStringLiteral("Múltiplas Faltas Justificadas"), parent, Qt::Tool)
    , m_modulo(modulo)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FMultFaltasJustificadas"), QStringLiteral("Múltiplas Faltas Justificadas"), QSize(640, 560));
    // The employee module's data objects must exist here because the grid below binds to its
    // lookup data source when it is created.
    REP_Funcionario().CriarDM();
    auto *g = new QGridLayout(this);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar"));
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), this);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    DGListaFuncionario = CriarGradeFuncionarios(this, REP_Funcionario().DMREP_Funcionario()->DSListaLoockupREP_Funcionario,
                                                QStringLiteral("Funcionário"), 380);
    g->addWidget(edtPesquisa, 0, 0, 1, 3);
    g->addWidget(chkSelecionarTodos, 0, 3);
    g->addWidget(DGListaFuncionario, 1, 0, 1, 4);

    const auto rotulo = [&](const QString &t, int l, int c) { g->addWidget(new QLabel(t, this), l, c); };
    DBLCJustificativa = new TDBLookupComboBoxC(this);
    DBLCJustificativa->setObjectName(QStringLiteral("DBLCJustificativa"));
    rotulo(QStringLiteral("Justificativa"), 2, 0);
    g->addWidget(DBLCJustificativa, 2, 1, 1, 3);
    edtDuracao = new QLineEdit(this);
    edtDuracao->setObjectName(QStringLiteral("edtDuracao"));
    // Duration takes whole days from 0 to 9999. An empty field reads as 0 when converted.
    edtDuracao->setValidator(new QIntValidator(0, 9999, edtDuracao));
    rotulo(QStringLiteral("Duração (Dias)"), 3, 0);
    g->addWidget(edtDuracao, 3, 1);
    dtpInicial = CriarEditData(this, "dtpInicial");
    dtpFinal = CriarEditData(this, "dtpFinal");
    rotulo(QStringLiteral("Período Inicial"), 4, 0);
    g->addWidget(dtpInicial, 4, 1);
    rotulo(QStringLiteral("Período Final"), 4, 2);
    g->addWidget(dtpFinal, 4, 3);
    const auto hora = [&](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        DefinirMascara(e, QStringLiteral("00:00;_"));
        return e;
    };
    edtHoraAbonar = hora("edtHoraAbonar");
    edtHoraNoturnaAbonar = hora("edtHoraNoturnaAbonar");
    rotulo(QStringLiteral("Hora a Abonar"), 5, 0);
    g->addWidget(edtHoraAbonar, 5, 1);
    rotulo(QStringLiteral("Hora Noturna a Abonar"), 5, 2);
    g->addWidget(edtHoraNoturnaAbonar, 5, 3);
    chkMarcarComoTrabalhada = new QCheckBox(QStringLiteral("Marcar como Trabalhada"), this);
    chkAbonarDiaTodo = new QCheckBox(QStringLiteral("Abonar dia todo"), this);
    chkDescontarBancoDeHoras = new QCheckBox(QStringLiteral("Descontar do Banco de Horas"), this);
    chkMarcarComoTrabalhada->setObjectName(QStringLiteral("chkMarcarComoTrabalhada"));
    chkAbonarDiaTodo->setObjectName(QStringLiteral("chkAbonarDiaTodo"));
    chkDescontarBancoDeHoras->setObjectName(QStringLiteral("chkDescontarBancoDeHoras"));
    g->addWidget(chkMarcarComoTrabalhada, 6, 0, 1, 2);
    g->addWidget(chkAbonarDiaTodo, 6, 2, 1, 2);
    g->addWidget(chkDescontarBancoDeHoras, 7, 0, 1, 2);
    dtpDiaDescontarBH = CriarEditData(this, "dtpDiaDescontarBH");
    // The discount day stays hidden until "Descontar do Banco de Horas" is ticked. The toggled
    // connection below shows and hides it.
    dtpDiaDescontarBH->hide();
    g->addWidget(dtpDiaDescontarBH, 7, 2);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    g->addWidget(BtnConfirmar, 8, 2);
    g->addWidget(BtnCancelar, 8, 3);
    g->setRowStretch(1, 1);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    DGListaFuncionario->ConfirmarCom(BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    UsarEnterComoTab();
    // The checkbox itself is handed to the employee module, which applies it to the lookup list.
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this] { REP_Funcionario().SelecionarTodosCheckbox(chkSelecionarTodos); });
    connect(chkDescontarBancoDeHoras, &QCheckBox::toggled, dtpDiaDescontarBH, &QWidget::setVisible);
    // Each edit of the search text is passed to the employee module to move through the list.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { REP_Funcionario().LocateFuncionario(edtPesquisa); });
    // When the start date is left with a duration set, the end becomes start plus duration minus
    // one, so the start day counts: 3 days from the 10th ends on the 12th. A duration of 0 or an
    // invalid start leaves the end date as it is.
    connect(dtpInicial, &QLineEdit::editingFinished, this, [this] {
        const int dias = edtDuracao->text().toInt();
        const QDate inicio = LerEditData(dtpInicial);
        if (dias > 0 && inicio.isValid())
            EscreverEditData(dtpFinal, inicio.addDays(dias - 1));
    });
}

void TFMultFaltasJustificadas::FormShow()
{
    REP_Funcionario().DMREP_Funcionario()->AbrirListaLoockup();
    ModuloJustificativa().Lista(DBLCJustificativa);
}

void TFMultFaltasJustificadas::tirarFiltro()
{
    // An empty filter removes any filter still applied to the employee module's lookup list.
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
}

void TFMultFaltasJustificadas::BtnConfirmarClick()
{
    TFaltaJustificada f;
    f.periodoinicial = LerEditData(dtpInicial);
    f.periodofinal = LerEditData(dtpFinal);
    // Checks run in order: both dates, then the justification, then the discount day. The first
    // failure shows an alert and returns without saving.
    if (!f.periodoinicial.isValid() || !f.periodofinal.isValid()) {
        MostrarAlerta(QStringLiteral("Informe uma Data Válida!"), TAPressioneESC);
        return;
    }
    f.codrepjustificativas = DBLCJustificativa->keyValue().toInt();
    if (f.codrepjustificativas <= 0) {
        MostrarAlerta(QStringLiteral("Informe uma Justificativa!"), TAPressioneESC);
        return;
    }
    f.descontarbancodehoras = chkDescontarBancoDeHoras->isChecked();
    f.diadescontarbh = LerEditData(dtpDiaDescontarBH);
    // The discount day is required only when banking hours is ticked. Otherwise it is stored as
    // read, which may be an invalid date.
    if (f.descontarbancodehoras && !f.diadescontarbh.isValid()) {
        MostrarAlerta(QStringLiteral("Informe o Dia a Descontar do Banco de Horas!"), TAPressioneESC);
        return;
    }
    f.duracao = edtDuracao->text().toInt();
    // With an input mask, QLineEdit::text keeps the separator but drops unfilled blanks, so only a
    // complete HH:MM has five characters. Any partial entry is replaced by the blank "  :  "
    // value.
    f.horaabonar = edtHoraAbonar->text().size() == 5 ? edtHoraAbonar->text() : QStringLiteral("  :  ");
    f.horanoturnaabonar = edtHoraNoturnaAbonar->text().size() == 5 ? edtHoraNoturnaAbonar->text() : QStringLiteral("  :  ");
    f.marcarcomotrabalhada = chkMarcarComoTrabalhada->isChecked();
    f.abonardiatodo = chkAbonarDiaTodo->isChecked();
    // If the save fails, the dialog stays open with the filter intact so the user can correct the
    // entry and confirm again.
    if (!m_modulo.GravarMultiplas(REP_Funcionario().DMREP_Funcionario()->FuncionariosMarcados(), f))
        return;
    tirarFiltro();
    accept();
}

void TFMultFaltasJustificadas::BtnCancelarClick()
{
    // Cancel also clears the filter, so the employee list is left unfiltered whichever button
    // closes the dialog.
    tirarFiltro();
    reject();
}
