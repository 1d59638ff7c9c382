/*
 * Lists duplicated punches for a date range and disregards them in one step. btnFiltrarClick
 * reopens QPontoDuplicado with the range as parameters d1 and d2. BtnConfirmarClick collects the
 * codrepafdregistro3 of every listed row and passes the keys, with the chosen reason, to
 * DesconsiderarDuplicados. It then closes the list, so pressing Confirmar again only warns that
 * nothing is listed. FormShow fills the reason list each time the window appears.
 */
#include "timekeeping/ponto/janela/desconsiderarduplicado.h"

#include "core/base/interacao.h"
#include "core/dados/conexao.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/ponto/correcoesponto.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFDesconsiderarDuplicado::TFDesconsiderarDuplicado(QWidget *parent)
    : TJanelaBase(QStringLiteral("Desconsiderar Duplicado"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FDesconsiderarDuplicado"), QStringLiteral("Desconsiderar Duplicado"), QSize(640, 480));
    QPontoDuplicado = new DataSet(this, DefaultConnection());
    QPontoDuplicado->setObjectName(QStringLiteral("QPontoDuplicado"));
    // The SQL comes from SqlPontosDuplicados; its d1 and d2 parameters are bound only when
    // filtering, so the set stays closed until the first filter.
    QPontoDuplicado->setSql(SqlPontosDuplicados());
    m_fonte = new DataSource(this, QPontoDuplicado);
    auto *g = new QGridLayout(this);
    DGLista = new TDBGridC(this);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->setColumns({TColumn{QStringLiteral("datamarcacao"), QStringLiteral("Data"), 90},
                         TColumn{QStringLiteral("horamarcacao"), QStringLiteral("Hora"), 60},
                         TColumn{QStringLiteral("nome"), QStringLiteral("Funcionário"), 380}});
    // Read-only list: the grid only shows the rows that will be disregarded.
    DGLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGLista->setDataSource(m_fonte);
    g->addWidget(DGLista, 0, 0, 1, 8);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 1, 0);
    dtpInicial = CriarEditData(this, "dtpInicial");
    g->addWidget(dtpInicial, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 1, 2);
    dtpFinal = CriarEditData(this, "dtpFinal");
    g->addWidget(dtpFinal, 1, 3);
    btnFiltrar = CriarBotaoDialogo(this, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), QString());
    g->addWidget(btnFiltrar, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Motivo"), this), 2, 0);
    DBLCMotivo = new TDBLookupComboBoxC(this);
    DBLCMotivo->setObjectName(QStringLiteral("DBLCMotivo"));
    g->addWidget(DBLCMotivo, 2, 1, 1, 4);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("&Confirmar"), QString());
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QString());
    g->addWidget(BtnConfirmar, 2, 6);
    g->addWidget(BtnSair, 2, 7);
    g->setRowStretch(0, 1);
    Comandos->Ligar(btnFiltrar, QStringLiteral("btnFiltrarClick"), [this] { btnFiltrarClick(); });
    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    // Sair closes with accept; nothing is written on leaving.
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { accept(); });
}

void TFDesconsiderarDuplicado::FormShow()
{
    ModuloMotivo().Lista(DBLCMotivo);
}

void TFDesconsiderarDuplicado::btnFiltrarClick()
{
    const QDate d1 = LerEditData(dtpInicial), d2 = LerEditData(dtpFinal);
    // Either date invalid stops here before the query is touched, so a list from a previous filter
    // stays on screen.
    if (!d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe Um Intervalo de Data Válido!"), TAPressioneESC);
        return;
    }
    // Closed before the parameters change, then reopened so the query runs for the new range.
    QPontoDuplicado->close();
    QPontoDuplicado->setParam(QStringLiteral("d1"), d1);
    QPontoDuplicado->setParam(QStringLiteral("d2"), d2);
    QPontoDuplicado->open();
    if (QPontoDuplicado->isEmpty())
        MostrarAlerta(QStringLiteral("Nenhum Ponto Duplicado no Intervalo Informado!"), TAPressioneESC);
}

void TFDesconsiderarDuplicado::BtnConfirmarClick()
{
    // A closed set (never filtered, or closed by a previous confirmation) or an empty one leaves
    // nothing to disregard.
    if (!QPontoDuplicado->isActive() || QPontoDuplicado->isEmpty()) {
        MostrarAlerta(QStringLiteral("Nenhum Ponto Duplicado Listado!"), TAPressioneESC);
        return;
    }
    const int motivo = DBLCMotivo->keyValue().toInt();
    // A reason key that is missing or not a positive number counts as no reason chosen.
    if (motivo <= 0) {
        MostrarAlerta(QStringLiteral("Informe Um Motivo!"), TAPressioneESC);
        return;
    }
    QList<int> chaves;
    const int campo = QPontoDuplicado->fieldIndex(QStringLiteral("codrepafdregistro3"));
    // One key per listed row: three rows give three codrepafdregistro3 values, all sent with the
    // same reason.
    for (int r = 0; r < QPontoDuplicado->recordCount(); ++r)
        chaves << QPontoDuplicado->valueAt(r, campo).toInt();
    DesconsiderarDuplicados(QPontoDuplicado->database(), chaves, motivo);
    // Closing empties the grid; the user must filter again to see what remains.
    QPontoDuplicado->close();
    MostrarAlerta(QStringLiteral("Pontos Desconsiderados!"), TAPressioneESC);
}
