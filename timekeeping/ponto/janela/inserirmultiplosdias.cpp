/*
 * Collects hours to insert for many employees over many days and hands them to
 * InserirMultiplosDias in one call. FormShow builds one checkable row per date from inicial to
 * final, so the caller must set both dates before showing the window. The type box chooses between
 * the four shared hour boxes (Normal) and the per-day hour columns of the day grid (Completo).
 * BtnInserirClick gathers the ticked days with their hours and checks the selections, the hours,
 * the clock and the reason. It then reports the hours the insert refused, closes on success, or
 * reports that nothing was inserted.
 */
#include "timekeeping/ponto/janela/inserirmultiplosdias.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/ui/teclascampo.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/correcoesponto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

namespace {
// Captions of the four shared hour boxes, in the order of edtHoras.
const QStringList kHoras{QStringLiteral("Entrada 1"), QStringLiteral("Saída 1"), QStringLiteral("Entrada 2"),
                         QStringLiteral("Saída 2")};
// A text holding only whitespace, or only the mask's colon once trimmed, counts as no hour, so an
// untouched HH:mm box is treated as empty.
bool vazia(const QString &t) { return t.trimmed().isEmpty() || t.trimmed() == QStringLiteral(":"); }
} // namespace

TFInserirMultiplosDias::TFInserirMultiplosDias(QWidget *parent)
    : TJanelaBase(QStringLiteral("Inserir Múltiplos Dias"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FInserirMultiplosDias"), QStringLiteral("Inserir Múltiplos Dias"), QSize(760, 640));
    REP_Funcionario().CriarDM();
    auto *g = new QGridLayout(this);
    const auto cabecalho = [&](const QString &t, int linha) {
        auto *l = new QLabel(t, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g->addWidget(l, linha, 0, 1, 4);
    };
    cabecalho(QStringLiteral("Selecione os Funcionários"), 0);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar"));
    g->addWidget(edtPesquisa, 1, 0, 1, 4);
    DGFuncionarios = CriarGradeFuncionarios(this, REP_Funcionario().DMREP_Funcionario()->DSListaLoockupREP_Funcionario,
                                            QStringLiteral("Nome"), 420);
    g->addWidget(DGFuncionarios, 2, 0, 1, 4);
    cabecalho(QStringLiteral("Selecione os Dias"), 3);
    DGDias = new QTableWidget(this);
    DGDias->setObjectName(QStringLiteral("DGDias"));
    DGDias->setColumnCount(5);
    DGDias->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Entrada 1"), QStringLiteral("Saida 1"),
                                       QStringLiteral("Entrada 2"), QStringLiteral("Saida 2")});
    DGDias->verticalHeader()->hide();
    g->addWidget(DGDias, 4, 0, 1, 4);
    cabecalho(QStringLiteral("Informe os Horários"), 5);
    auto *horas = new QWidget(this);
    auto *hh = new QHBoxLayout(horas);
    hh->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(kHoras[i], horas);
        // Entries are labelled green and exits red, alternating with the index.
        l->setStyleSheet(i % 2 == 0 ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
        edtHoras[i] = new QLineEdit(horas);
        edtHoras[i]->setObjectName(QStringLiteral("edtHora%1").arg(i + 1));
        DefinirMascara(edtHoras[i], QStringLiteral("90:00;_"));
        edtHoras[i]->setFixedWidth(60);
        hh->addWidget(l);
        hh->addWidget(edtHoras[i]);
        QLineEdit *e = edtHoras[i];
        // Checks each box as editing ends: a non-empty text that is not a valid HH:mm time, such
        // as "25:10", is reported and focus goes back to the box. Nothing is blocked here;
        // BtnInserirClick checks every hour again through HorasInvalidas.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!vazia(e->text()) && !QTime::fromString(e->text().trimmed(), QStringLiteral("HH:mm")).isValid()) {
                MostrarAlerta(QStringLiteral("não é uma hora válida!"), TAPressioneESC);
                e->setFocus();
            }
        });
    }
    hh->addStretch(1);
    g->addWidget(horas, 6, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("REP"), this), 7, 0);
    DBLCRep = new TDBLookupComboBoxC(this);
    DBLCRep->setObjectName(QStringLiteral("DBLCRep"));
    g->addWidget(DBLCRep, 7, 1);
    g->addWidget(new QLabel(QStringLiteral("Motivo"), this), 7, 2);
    DBLCMotivo = new TDBLookupComboBoxC(this);
    DBLCMotivo->setObjectName(QStringLiteral("DBLCMotivo"));
    g->addWidget(DBLCMotivo, 7, 3);
    pgBar = new QProgressBar(this);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->hide();
    g->addWidget(pgBar, 8, 0, 1, 4);
    auto *rodape = new QHBoxLayout;
    BtnInserir = CriarBotaoDialogo(this, QStringLiteral("BtnInserir"), QStringLiteral("Inserir"), QString());
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QString());
    BtnSuporte = CriarBotaoDialogo(this, QStringLiteral("BtnSuporte"), QStringLiteral("Suporte"), QString());
    BtnSuporte->setEnabled(false);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Index 0 is Normal and index 1 Completo; completo() relies on this order.
    cbTipo->addItems({QStringLiteral("Normal"), QStringLiteral("Completo")});
    rodape->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    rodape->addWidget(cbTipo);
    rodape->addStretch(1);
    rodape->addWidget(BtnInserir);
    rodape->addWidget(BtnCancelar);
    rodape->addWidget(BtnSuporte);
    g->addLayout(rodape, 9, 0, 1, 4);
    g->setRowStretch(2, 1);
    g->setRowStretch(4, 1);

    Comandos->Ligar(BtnInserir, QStringLiteral("BtnInserirClick"), [this] { BtnInserirClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    DGFuncionarios->ConfirmarCom(BtnInserir);
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { TipoChange(); });
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { REP_Funcionario().LocateFuncionario(edtPesquisa); });
}

bool TFInserirMultiplosDias::completo() const
{
    return cbTipo->currentIndex() == 1;
}

void TFInserirMultiplosDias::FormShow()
{
    ModuloREP().Lista(DBLCRep);
    ModuloMotivo().Lista(DBLCMotivo);
    // Opens the employee pick list that DGFuncionarios shows.
    REP_Funcionario().DMREP_Funcionario()->AbrirListaLoockup();
    DGDias->setRowCount(0);
    // One row per date with both ends included: 01/03 to 03/03 gives three rows. An invalid
    // inicial, or one after final, gives an empty grid.
    for (QDate d = inicial; d.isValid() && d <= final; d = d.addDays(1)) {
        const int r = DGDias->rowCount();
        DGDias->insertRow(r);
        auto *dia = new QTableWidgetItem(d.toString(QStringLiteral("dd/MM/yyyy")));
        dia->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        dia->setCheckState(Qt::Unchecked);
        // The date itself is kept under UserRole, so BtnInserirClick never has to parse the
        // dd/MM/yyyy text back.
        dia->setData(Qt::UserRole, d);
        DGDias->setItem(r, 0, dia);
        // Empty editable cells for Entrada 1, Saída 1, Entrada 2 and Saída 2, read only in
        // Completo mode.
        for (int c = 1; c <= 4; ++c)
            DGDias->setItem(r, c, new QTableWidgetItem);
    }
    // Applies the current type to the freshly built columns.
    TipoChange();
}

void TFInserirMultiplosDias::TipoChange()
{
    // Completo shows the per-day hour columns and disables the shared boxes; Normal does the
    // opposite.
    for (int c = 1; c <= 4; ++c)
        DGDias->setColumnHidden(c, !completo());
    for (QLineEdit *e : edtHoras)
        e->setEnabled(!completo());
}

void TFInserirMultiplosDias::BtnInserirClick()
{
    // Reset first, so a refused or failed attempt leaves the count at zero.
    Inseridos = 0;
    const QList<int> funcionarios = REP_Funcionario().DMREP_Funcionario()->FuncionariosMarcados();
    QList<THorasDia> dias;
    for (int r = 0; r < DGDias->rowCount(); ++r) {
        // Unticked days are skipped entirely.
        if (DGDias->item(r, 0)->checkState() != Qt::Checked)
            continue;
        THorasDia d{DGDias->item(r, 0)->data(Qt::UserRole).toDate(), {}};
        // "Completo" reads the day's Entrada 1, Entrada 2, Saída 1, Saída 2, in that order.
        for (int c : completo() ? QList<int>{1, 3, 2, 4} : QList<int>{}) {
            const QString h = DGDias->item(r, c)->text();
            // Empty cells are dropped: a day with only Entrada 1 and Saída 1 filled yields two
            // hours, and a ticked day may end up with none.
            if (!vazia(h))
                d.horas << h.trimmed();
        }
        // Normal: every ticked day gets the same non-empty boxes, in box order.
        if (!completo())
            for (QLineEdit *e : edtHoras)
                if (!vazia(e->text()))
                    d.horas << e->text().trimmed();
        dias << d;
    }
    const QString semFuncionario = QStringLiteral("Selecione Pelo Menos um Funcionrio!");
    const QString semDia = QStringLiteral("Selecione Pelo Menos um Dia!");
    // Completo reports a missing day before a missing employee; Normal checks in the reverse
    // order.
    const QString faltaSelecao = completo() ? (dias.isEmpty() ? semDia : funcionarios.isEmpty() ? semFuncionario : QString())
                                            : (funcionarios.isEmpty() ? semFuncionario : dias.isEmpty() ? semDia : QString());
    if (!faltaSelecao.isEmpty()) {
        MostrarAlerta(faltaSelecao, TAPressioneESC);
        MostrarAlerta(QStringLiteral("Nenhuma Hora Inserida!"), TAPressioneESC);
        return;
    }
    // Every hour, the clock and the reason are checked before anything is written.
    const QStringList invalidas = HorasInvalidas(dias);
    // Only the first invalid hour is named in the alert.
    if (!invalidas.isEmpty()) {
        MostrarAlerta(invalidas.first() + QStringLiteral(" não é uma hora válida!"), TAPressioneESC);
        return;
    }
    // The clock and the reason must each have a positive key.
    if (DBLCRep->keyValue().toInt() <= 0) {
        MostrarAlerta(QStringLiteral("Informe Um REP!"), TAPressioneESC);
        return;
    }
    if (DBLCMotivo->keyValue().toInt() <= 0) {
        MostrarAlerta(QStringLiteral("Informe Um Motivo!"), TAPressioneESC);
        return;
    }
    // A range of 0..0 turns the bar into a busy indicator, because the insert reports no progress.
    pgBar->setRange(0, 0);
    pgBar->show();
    QStringList recusas;
    // On an exception the bar is hidden and the error is rethrown to the caller.
    try {
        Inseridos = InserirMultiplosDias(REP_Funcionario().database(), funcionarios, dias, DBLCRep->keyValue().toInt(),
                                         DBLCMotivo->keyValue().toInt(), &recusas);
    } catch (...) {
        pgBar->hide();
        throw;
    }
    pgBar->hide();
    if (!recusas.isEmpty()) {
        // Nothing written: the days to tick, or the hours to change, are named.
        constexpr int kLinhas = 15;
        // At most 15 refusals are listed: with 20, the text ends with "... e mais 5.".
        QString texto = QStringLiteral("Nenhuma Hora Inserida! Estas horas não ficariam no dia em que foram informadas:\n")
                        + recusas.mid(0, kLinhas).join(u'\n');
        if (recusas.size() > kLinhas)
            texto += QStringLiteral("\n... e mais %1.").arg(recusas.size() - kLinhas);
        MostrarAlerta(texto, TAPressioneESC);
        return;
    }
    // Zero inserted without refusals keeps the window open for another try; only a positive count
    // closes it with accept.
    if (Inseridos > 0) {
        MostrarAlerta(QStringLiteral("Registros Inseridos!"), TAPressioneESC);
        accept();
    } else {
        MostrarAlerta(QStringLiteral("Nenhuma Hora Inserida!"), TAPressioneESC);
    }
}
