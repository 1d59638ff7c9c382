/*
 * Runs the window that lists one employee's mobile-app punches for a period. The filter loads them
 * into m_pontos and copies each one into a table row. The current row, through Atual, drives the
 * side panel with the photo, the phone identifiers, the reason and the map. Changing the reason in
 * its lookup writes it to the database and refilters, keeping the row position. The flag
 * m_carregando separates lookup changes made by the code from the user's, so only the user's are
 * saved.
 */
#include "timekeeping/ponto/janela/pontosdispositivo.h"

#include "core/base/interacao.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "timekeeping/cadastros/cadastrosponto.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/ponto/janela/localizacaomapa.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"
#include "timekeeping/ponto/mapaponto.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

// Decoding is strict: any invalid Base64 character gives a null image, and so does empty input.
// Bytes that no image reader recognises also give a null image from QImage::fromData.
QImage FotoPonto(const QString &img64)
{
    const auto bytes = QByteArray::fromBase64Encoding(img64.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.isEmpty())
        return {};
    return QImage::fromData(bytes.decoded);
}

TFPontosDispositivo::TFPontosDispositivo(QWidget *parent)
    : TJanelaBase(QStringLiteral("Pontos por Dispositivo"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FPontosDispositivo"), QStringLiteral("Pontos por Dispositivo"), QSize(1020, 640));
    // Row 0 holds the filter bar, rows 1–2 of column 0 the table, row 1 of column 1 the side panel
    // and row 3 the buttons. Column 0 and row 2 stretch, so the table takes the extra room.
    auto *g = new QGridLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Funcionário"), this));
    DBLCFuncionario = new TDBLookupComboBoxC(this);
    DBLCFuncionario->setObjectName(QStringLiteral("DBLCFuncionario"));
    DBLCFuncionario->setMinimumWidth(300);
    topo->addWidget(DBLCFuncionario);
    btnPesquisa = new QToolButton(this);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("..."));
    topo->addWidget(btnPesquisa);
    topo->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    dtpInicial = CriarEditData(this, "dtpInicial");
    topo->addWidget(dtpInicial);
    topo->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    dtpFinal = CriarEditData(this, "dtpFinal");
    topo->addWidget(dtpFinal);
    btnFiltrar = CriarBotaoDialogo(this, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), QString());
    topo->addWidget(btnFiltrar);
    topo->addStretch(1);
    g->addLayout(topo, 0, 0, 1, 2);

    DGPontos = new QTableWidget(this);
    DGPontos->setObjectName(QStringLiteral("DGPontos"));
    DGPontos->setColumnCount(7);
    DGPontos->setHorizontalHeaderLabels({QStringLiteral("Cód."), QStringLiteral("Data"), QStringLiteral("Hora"),
                                         QStringLiteral("Tipo"), QStringLiteral("Latitude"), QStringLiteral("Longitude"),
                                         QStringLiteral("Nome")});
    DGPontos->verticalHeader()->hide();
    DGPontos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DGPontos->setSelectionMode(QAbstractItemView::SingleSelection);
    DGPontos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGPontos->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(DGPontos, 1, 0, 2, 1);

    auto *lado = new QGridLayout;
    imgFoto = new QLabel(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(220, 220);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setFrameShape(QFrame::StyledPanel);
    lado->addWidget(imgFoto, 0, 0, 1, 2, Qt::AlignHCenter);
    // Puts a caption and a read-only line edit on one row of the side panel and stores the edit in
    // the pointer passed by reference.
    const auto campo = [&](QLineEdit *&e, const char *nome, const QString &rotulo, int linha) {
        lado->addWidget(new QLabel(rotulo, this), linha, 0);
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        lado->addWidget(e, linha, 1);
    };
    campo(edtImeiFuncionario, "edtImeiFuncionario", QStringLiteral("IMEI do Funcionário"), 1);
    campo(edtImeiDispositivo, "edtImeiDispositivo", QStringLiteral("IMEI do Dispositivo"), 2);
    lado->addWidget(new QLabel(QStringLiteral("Motivo"), this), 3, 0);
    DBLCMotivo = new TDBLookupComboBoxC(this);
    DBLCMotivo->setObjectName(QStringLiteral("DBLCMotivo"));
    lado->addWidget(DBLCMotivo, 3, 1);
    lbMapa = new QLabel(this);
    lbMapa->setObjectName(QStringLiteral("lbMapa"));
    lbMapa->setFixedSize(440, 205);
    lbMapa->setAlignment(Qt::AlignCenter);
    lbMapa->setFrameShape(QFrame::StyledPanel);
    lado->addWidget(lbMapa, 4, 0, 1, 2);
    btnAbrirMapa = CriarBotaoDialogo(this, QStringLiteral("btnAbrirMapa"), QStringLiteral("Abrir no Aplicativo de Mapas"),
                                     QString());
    lado->addWidget(btnAbrirMapa, 5, 0, 1, 2, Qt::AlignLeft);
    // The empty stretching row 6 keeps the panel's fields packed at the top.
    lado->setRowStretch(6, 1);
    g->addLayout(lado, 1, 1);

    auto *rodape = new QHBoxLayout;
    btnExibirMapa = CriarBotaoDialogo(this, QStringLiteral("btnExibirMapa"), QStringLiteral("Exibir no Mapa"), QString());
    btnNuvem = CriarBotaoDialogo(this, QStringLiteral("btnNuvem"), QStringLiteral("Nuvem"), QString());
    btnSair = CriarBotaoDialogo(this, QStringLiteral("btnSair"), QStringLiteral("Sair"), QString());
    rodape->addWidget(btnExibirMapa);
    rodape->addWidget(btnNuvem);
    rodape->addStretch(1);
    rodape->addWidget(btnSair);
    g->addLayout(rodape, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(2, 1);

    // The cloud button is enabled only when the receive-from-cloud routine is registered. Its
    // click handler also checks for the routine before calling it.
    btnNuvem->setEnabled(Acoes::Registrada(Acoes::ReceberPontosNuvem));
    Comandos->Ligar(btnFiltrar, QStringLiteral("btnFiltrarClick"), [this] { btnFiltrarClick(); });
    Comandos->Ligar(btnPesquisa, QStringLiteral("btnPesquisaClick"), [this] { REP_Funcionario().Pesquisa(DBLCFuncionario); });
    Comandos->Ligar(btnExibirMapa, QStringLiteral("btnExibirMapaClick"), [this] { btnExibirMapaClick(); });
    // Opens the current punch's geo address in the desktop's default handler; does nothing when no
    // row is current.
    Comandos->Ligar(btnAbrirMapa, QStringLiteral("btnAbrirMapaClick"), [this] {
        if (const TPontoDispositivo *p = Atual())
            QDesktopServices::openUrl(EnderecoGeo(p->Latitude, p->Longitude));
    });
    Comandos->Ligar(btnNuvem, QStringLiteral("btnNuvemClick"), [this] {
        if (const auto nuvem = Acoes::Obter<Acoes::Rotina>(Acoes::ReceberPontosNuvem))
            nuvem(this);
    });
    Comandos->Ligar(btnSair, QStringLiteral("btnSairClick"), [this] { reject(); });
    // Row changes run LinhaAlterada through Comandos->Executar under a name, as reason changes do
    // below. The fill in btnFiltrarClick blocks this signal and calls LinhaAlterada once itself.
    connect(DGPontos, &QTableWidget::currentCellChanged, this, [this] {
        Comandos->Executar(QStringLiteral("DGPontosChange"), [this] { LinhaAlterada(); });
    });
    DBLCMotivo->_OnChange = [this](QWidget *) {
        Comandos->Executar(QStringLiteral("DBLCMotivoClick"), [this] { MotivoAlterado(); });
    };
    // Runs on the still-empty table, so the panel starts blank and the map buttons start disabled.
    LinhaAlterada();
}

void TFPontosDispositivo::FormShow()
{
    // While the flag is set, filling the reason lookup and setting its key cannot reach
    // MotivoAlterado and write a reason back.
    m_carregando = true;
    ModuloMotivo().Lista(DBLCMotivo);
    // The employee list is filled only the first time; later shows keep the lookup and its choice.
    if (!DBLCFuncionario->listSource())
        REP_Funcionario().Lista(DBLCFuncionario);
    // A list filtered before the window showed gets its reason now the lookup is filled.
    if (const TPontoDispositivo *p = Atual(); p && p->Motivo > 0)
        DBLCMotivo->setKeyValue(p->Motivo);
    m_carregando = false;
}

const TPontoDispositivo *TFPontosDispositivo::Atual() const
{
    // currentRow is -1 when no row is current; the bound check also covers a table out of step
    // with m_pontos.
    const int r = DGPontos->currentRow();
    return r >= 0 && r < m_pontos.size() ? &m_pontos[r] : nullptr;
}

void TFPontosDispositivo::btnFiltrarClick()
{
    // An empty text counts as no employee even if the lookup still holds an old key, so the alert
    // shows.
    const int func = DBLCFuncionario->currentText().isEmpty() ? 0 : DBLCFuncionario->keyValue().toInt();
    if (func <= 0) {
        MostrarAlerta(QStringLiteral("Informe um Funcionário!"), TAPressioneESC);
        return;
    }
    const QDate d1 = LerEditData(dtpInicial), d2 = LerEditData(dtpFinal);
    if (!d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe uma Data Válida!"), TAPressioneESC);
        return;
    }
    // Keeps the row before refiltering, with -1 counting as 0, and restores it after the reload
    // clamped to the new size. Row 7 with 5 punches returned lands on row 4.
    const int linha = qMax(0, DGPontos->currentRow());
    // m_pontos is replaced before the table is filled, so Atual, which indexes it by row, reads
    // the new list.
    m_pontos = ListaPontosDispositivo(REP_Funcionario().database(), func, d1, d2);
    {
        // Blocks currentCellChanged during the fill. Otherwise, clearing the rows and setting the
        // current cell would each run LinhaAlterada, which may download a map, against a
        // half-filled table.
        const QSignalBlocker b(DGPontos);
        // Setting the count to zero first drops every old item before the new rows are made.
        DGPontos->setRowCount(0);
        DGPontos->setRowCount(int(m_pontos.size()));
        for (int r = 0; r < m_pontos.size(); ++r) {
            const TPontoDispositivo &p = m_pontos[r];
            // The values follow the header order: code, date as dd/MM/yyyy, time, type, latitude,
            // longitude and name.
            const QStringList t{QString::number(p.Codigo), p.Data.toString(QStringLiteral("dd/MM/yyyy")), p.Hora, p.Tipo,
                                p.Latitude, p.Longitude, p.Nome};
            for (int c = 0; c < t.size(); ++c)
                DGPontos->setItem(r, c, new QTableWidgetItem(t[c]));
        }
        DGPontos->resizeColumnsToContents();
        if (!m_pontos.isEmpty())
            DGPontos->setCurrentCell(qMin(linha, int(m_pontos.size()) - 1), 0);
    }
    // Called by hand because the signal was blocked; with no punches it blanks the panel.
    LinhaAlterada();
    if (m_pontos.isEmpty())
        MostrarAlerta(QStringLiteral("Nenhum Registro Retornado!"), TAPressioneESC);
}

void TFPontosDispositivo::LinhaAlterada()
{
    const TPontoDispositivo *p = Atual();
    // A punch without a valid photo clears the picture; a valid one is scaled to fit the label and
    // keeps its proportions.
    const QImage foto = p ? FotoPonto(p->Img64) : QImage();
    imgFoto->setPixmap(foto.isNull() ? QPixmap()
                                     : QPixmap::fromImage(foto.scaled(imgFoto->size(), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation)));
    edtImeiFuncionario->setText(p ? p->ImeiFuncionario : QString());
    edtImeiDispositivo->setText(p ? p->ImeiDispositivo : QString());
    const QSqlDatabase db = REP_Funcionario().database();
    // Each tooltip shows what FuncionarioIMEI returns for that identifier from the employee
    // database.
    edtImeiFuncionario->setToolTip(p ? FuncionarioIMEI(db, p->ImeiFuncionario) : QString());
    edtImeiDispositivo->setToolTip(p ? FuncionarioIMEI(db, p->ImeiDispositivo) : QString());
    // The key is set under m_carregando, so showing a row's reason is not taken as the user
    // changing it.
    if (p && p->Motivo > 0) {
        m_carregando = true;
        DBLCMotivo->setKeyValue(p->Motivo);
        m_carregando = false;
    }
    btnExibirMapa->setEnabled(p != nullptr);
    // The map application button needs a geo address; when EnderecoGeo is empty for these
    // coordinates, the button stays off.
    btnAbrirMapa->setEnabled(p && !EnderecoGeo(p->Latitude, p->Longitude).isEmpty());
    // The position text shows first. A map picture, if one arrives, replaces it, because setting a
    // pixmap clears the label's text.
    lbMapa->setPixmap({});
    lbMapa->setText(p ? TextoPosicao(p->Latitude, p->Longitude) : QString());
    if (p && MapaConfigurado()) {
        // The preview downloads synchronously on every row change, so the wait cursor covers the
        // blocking call until restoreOverrideCursor. If the download is empty or is not an image,
        // the position text stays.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const QByteArray imagem = BaixarMapaEstatico(p->Latitude, p->Longitude, TUsoMapa::Previa, {}, QStringLiteral("16"),
                                                     5000);
        QGuiApplication::restoreOverrideCursor();
        QPixmap mapa;
        if (!imagem.isEmpty() && mapa.loadFromData(imagem))
            lbMapa->setPixmap(mapa);
    }
}

void TFPontosDispositivo::MotivoAlterado()
{
    // Ignores changes made by FormShow and LinhaAlterada.
    if (m_carregando)
        return;
    const TPontoDispositivo *p = Atual();
    const int motivo = DBLCMotivo->keyValue().toInt();
    // Nothing is written without a saved punch (code above 0) and a chosen reason, or when the
    // reason is unchanged.
    if (!p || p->Codigo <= 0 || motivo <= 0 || motivo == p->Motivo)
        return;
    AlterarMotivo(REP_Funcionario().database(), p->Codigo, motivo);
    // Refilters so the row shows the stored reason; btnFiltrarClick keeps the current row index.
    btnFiltrarClick();
}

void TFPontosDispositivo::btnExibirMapaClick()
{
    const TPontoDispositivo *p = Atual();
    if (!p)
        return;
    // The map dialog lives on the stack and is modal. Carregar runs before exec, so the dialog
    // opens with its map; it is destroyed when exec returns.
    TFLocalizacaoMapa mapa(p->Latitude, p->Longitude, this);
    mapa.Carregar();
    mapa.exec();
}
