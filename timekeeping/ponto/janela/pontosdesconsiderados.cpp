/*
 * Sets up a read-only tool window that shows disregarded punches: a DataSet holding the
 * SqlPontosDesconsiderados query feeds a three-column grid through a DataSource. The constructor
 * builds and binds the query but never opens it, so the grid stays empty until the caller sets the
 * parameters and opens it.
 */
#include "timekeeping/ponto/janela/pontosdesconsiderados.h"

#include "core/dados/conexao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/ponto/correcoesponto.h"

#include <QVBoxLayout>

TFPontosDesconsiderados::TFPontosDesconsiderados(QWidget *parent)
    : TJanelaBase(QStringLiteral("Pontos Desconsiderados"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FPontosDesconsiderados"), QStringLiteral("Pontos Desconsiderados"), QSize(520, 420));
    QDesconsiderados = new DataSet(this, DefaultConnection());
    QDesconsiderados->setObjectName(QStringLiteral("QDesconsiderados"));
    QDesconsiderados->setSql(SqlPontosDesconsiderados());
    // Both the dataset and the grid refuse edits, so the list is view only.
    QDesconsiderados->setReadOnly(true);
    auto *l = new QVBoxLayout(this);
    DGLista = new TDBGridC(this);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->setColumns({TColumn{QStringLiteral("datamarcacao"), QStringLiteral("Data"), 90},
                         TColumn{QStringLiteral("horamarcacao"), QStringLiteral("Hora"), 60},
                         TColumn{QStringLiteral("motivo"), QStringLiteral("Motivo"), 320}});
    DGLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGLista->setDataSource(new DataSource(this, QDesconsiderados));
    l->addWidget(DGLista);
}
