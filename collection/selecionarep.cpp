/*
 * Builds the clock pick window and the tick helpers shared with the other pick lists. Caixa paints
 * the ticked and unticked box images that the grid draws in the "marcador" column. Space on the
 * grid or a double-click flips the current row through AlternarMarcadorLinha. Confirmar runs
 * GarantirUmMarcado and then accepts, while Cancelar rejects and leaves the ticks as they are.
 */
#include "collection/selecionarep.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/ui/suporte.h"
#include "shell/framework/dbgridc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPixmap Caixa(bool marcada)
{
    // The 14x14 image starts transparent. The frame is offset by half a pixel so its one-pixel pen
    // falls on pixel centres.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.5, 0.5, 13, 13));
    if (marcada) {
        g.setPen(QPen(QColor(0, 120, 0), 2));
        g.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(6, 10), QPointF(11, 3)}));
    }
    return p;
}

} // namespace

TFSelecionaREP::TFSelecionaREP(DataSource *DSListaREP, QWidget *parent)
    : TJanelaBase(QStringLiteral("REP_Comunicacao"), parent, BordaFerramenta)
    , m_ds(DSListaREP)
{
    Apresentar(QStringLiteral("FSelecionaREP"), QStringLiteral("Seleciona REP"), QSize(520, 320));
    CentralizarAoMostrar = true;
    auto *pilha = new QVBoxLayout(this);
    DBGridC1 = new TDBGridC(this);
    DBGridC1->setObjectName(QStringLiteral("DBGridC1"));
    // With these settings the grid draws the Boolean "marcador" field using the two images instead
    // of its text.
    DBGridC1->_10UsaCampoMarcador = true;
    DBGridC1->_11CampoMarcador = QStringLiteral("marcador");
    DBGridC1->_12ImgTrue = Caixa(true);
    DBGridC1->_13ImgFalse = Caixa(false);
    DBGridC1->setColumns({{QStringLiteral("marcador"), QStringLiteral(" "), 26},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição"), 215},
                          {QStringLiteral("marca"), QStringLiteral("Marca"), 110},
                          {QStringLiteral("portaria"), QStringLiteral("Portaria"), 60},
                          {QStringLiteral("basensr"), QStringLiteral("Base NSR"), 60}});
    DBGridC1->setDataSource(DSListaREP);
    DBGridC1->installEventFilter(this);
    // The filter is installed on both the grid and its viewport. Only the grid's space key press
    // is handled, and viewport events pass to the base filter.
    DBGridC1->viewport()->installEventFilter(this);
    pilha->addWidget(DBGridC1, 1);

    auto *botoes = new QHBoxLayout;
    BtnSuporte = CriarBotaoDialogo(this, QStringLiteral("BtnSuporte"), QStringLiteral("Suporte"), QStringLiteral("F7"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"));
    BtnConfirmar =
        CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    botoes->addWidget(BtnSuporte);
    botoes->addStretch(1);
    botoes->addWidget(BtnCancelar);
    botoes->addWidget(BtnConfirmar);
    pilha->addLayout(botoes);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] { reject(); });
    Comandos->Ligar(BtnSuporte, QStringLiteral("BtnSuporteClick"), [] { AbrirSuporte(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnCancelar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F7), BtnSuporte);
    DBGridC1->ConfirmarCom(BtnConfirmar);
    connect(DBGridC1, &QAbstractItemView::doubleClicked, this,
            [this] { guarded(QStringLiteral("REP_Comunicacao"), QString(), QStringLiteral("DBGridC1DblClick"), [this] { AlternarMarcador(); }); });
    DBGridC1->setFocus();
}

void AlternarMarcadorLinha(DataSet *ds, const QString &Campo)
{
    // A null, closed or empty dataset returns with no change.
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    // A row already in edit is not re-entered, so its pending changes are kept and posted together
    // with the flip.
    if (!ds->isEditing())
        ds->edit();
    // A null value reads as false, so the first flip of an unset row ticks it.
    ds->setValue(Campo, !ds->value(Campo).toBool());
    ds->post();
}

void GarantirUmMarcado(DataSet *ds, const QString &Campo)
{
    if (!ds || !ds->isActive())
        return;
    if (ds->isEditing())
        ds->post();
    // The scan reads rows by index and stops at the first ticked one. Example: three rows, none
    // ticked, current row 2; row 2 gets ticked and the current row stays 2.
    const int atual = ds->recNo();
    bool algum = false;
    for (int i = 0; i < ds->recordCount() && !algum; ++i)
        algum = ds->valueAt(i, ds->fieldIndex(Campo)).toBool();
    if (!algum && !ds->isEmpty()) {
        // The cursor returns to the remembered row before the flip, so the highlighted row is the
        // one that gets ticked.
        ds->moveTo(atual);
        AlternarMarcadorLinha(ds, Campo);
    }
    ds->moveTo(atual);
}

void TFSelecionaREP::AlternarMarcador()
{
    AlternarMarcadorLinha(m_ds->dataSet(), QStringLiteral("marcador"));
}

bool TFSelecionaREP::eventFilter(QObject *o, QEvent *e)
{
    // Returning true keeps the space from reaching the grid after the tick is flipped.
    if (o == DBGridC1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        guarded(QStringLiteral("REP_Comunicacao"), QString(), QStringLiteral("DBGridC1KeyPress"), [this] { AlternarMarcador(); });
        return true;
    }
    return TJanelaBase::eventFilter(o, e);
}

void TFSelecionaREP::BtnConfirmarClick()
{
    GarantirUmMarcado(m_ds->dataSet(), QStringLiteral("marcador"));
    accept();
}
