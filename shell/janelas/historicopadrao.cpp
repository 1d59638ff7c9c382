#include "shell/janelas/historicopadrao.h"

#include "core/base/interacao.h"
#include "shell/conexao.h"
#include "shell/framework/dbgridc.h"
#include "core/base/erros.h"
#include "core/dados/metadados.h"
#include "core/ui/adm.h"
#include "core/ui/interfacegrafica.h"
#include "shell/janelas/visualizahistoricoregistro.h"
#include "shell/janelas/pesquisafiltro.h"
#include "shell/janelas/previsualizacaoteclas.h"
#include "shell/janelas/radiogroup.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ModuloErro = QStringLiteral("FHistoricoPadrao");
}

void ExigirHistorico(const QSqlDatabase &db, const QString &Tabela, const QString &CampoCodigo,
                     const QString &CampoNome)
{
    ExigirColuna(db, Tabela, CampoCodigo);
    ExigirColuna(db, Tabela, CampoNome);
}

QString SqlHistoricoRegistro(const QString &Tabela, const QString &CampoCodigo, const QString &CampoNome,
                             int Tamanho)
{
    const QString t = IdentificadorSql(Tabela);
    const QString k = QStringLiteral("reg.") + IdentificadorSql(CampoCodigo);
    const QString n = QStringLiteral("reg.") + IdentificadorSql(CampoNome);
    // A record whose name is empty still exists: the key decides "Excluído".
    return QStringLiteral(
               "SELECT hr.codhistoricoregistro, hr.codfuncionario, "
               "cast(to_char(hr.datahora,'DD/MM/YYYY HH24:MI:SS') as varchar(20)) as datahora, "
               "fh.nome as fhnome, hr.modulo, hr.tabelabanco, hr.codregistro, hr.sequenciaregistro, "
               "hr.informacoes, cast((case when %1 is null then 'Excluído' else cast(%2 as varchar) end) "
               "as varchar(%3)) as %4, hr.tipoalteracao "
               "FROM historicoregistro hr inner join funcionario fh on fh.codfuncionario=hr.codfuncionario "
               "left join %5 reg on %1=hr.codregistro "
               "where hr.datahora >=:d1 and hr.datahora <=:d2 and hr.modulo =:modulo "
               "and case when :tipofuncionario = 'Todos' then true when :tipofuncionario = 'Logado' "
               "then hr.codfuncionario =:codfuncionario END "
               "and case when :tiporegistro = 'Todos' then TRUE when :tiporegistro = 'Selecionado' "
               "then hr.codregistro =:codigo END "
               "order by hr.datahora, hr.codhistoricoregistro")
        .arg(k, n, QString::number(qMax(Tamanho, 8)), IdentificadorSql(CampoNome), t);
}

QList<FieldMeta> CamposHistoricoRegistro(const QString &CampoNome, const QString &RotuloNome, int Tamanho)
{
    auto oculto = [](const char *nome) {
        FieldMeta m;
        m.name = QString::fromLatin1(nome);
        m.visible = false;
        return m;
    };
    auto visivel = [](const QString &nome, const QString &rotulo, int largura) {
        FieldMeta m;
        m.name = nome;
        m.label = rotulo;
        m.width = largura;
        return m;
    };
    return {oculto("codhistoricoregistro"),
            oculto("codfuncionario"),
            visivel(QStringLiteral("datahora"), QStringLiteral("Data / Hora"), 18),
            visivel(QStringLiteral("fhnome"), QStringLiteral("Funcionário"), 20),
            oculto("modulo"),
            oculto("tabelabanco"),
            visivel(QStringLiteral("codregistro"), QStringLiteral("Código"), 6),
            oculto("sequenciaregistro"),
            oculto("informacoes"),
            visivel(CampoNome.toLower(), RotuloNome, qMin(qMax(Tamanho, 8), 40)),
            visivel(QStringLiteral("tipoalteracao"), QStringLiteral("Operação"), 9)};
}

DataSet *CriarQueryHistoricoRegistro(QObject *pai, const QSqlDatabase &db, const QString &Tabela,
                                     const QString &CampoCodigo, const QString &CampoNome,
                                     const QString &RotuloNome, int Tamanho)
{
    auto *q = new DataSet(pai, db);
    q->setObjectName(QStringLiteral("QHistoricoRegistro"));
    ExigirHistorico(db, Tabela, CampoCodigo, CampoNome);
    q->setSql(SqlHistoricoRegistro(Tabela, CampoCodigo, CampoNome, Tamanho));
    q->setFieldMeta(CamposHistoricoRegistro(CampoNome, RotuloNome, Tamanho));
    q->setReadOnly(true);
    return q;
}

TFHistoricoPadrao::TFHistoricoPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FHistoricoPadrao"));
    setWindowTitle(QStringLiteral("FHistoricoPadrao"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(597, 448);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    TabRegistros = new QWidget;
    TabRegistros->setObjectName(QStringLiteral("TabRegistros"));
    PageControl1->addTab(TabRegistros, QStringLiteral("Registros"));
    auto *lReg = new QVBoxLayout(TabRegistros);
    lReg->setContentsMargins(0, 0, 0, 0);
    lReg->setSpacing(0);
    DGLista = new TDBGridC(TabRegistros);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->_01OrdenaPorTitulo = true;
    DGLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lReg->addWidget(DGLista, 1);

    auto *rodape = new QWidget(TabRegistros);
    rodape->setFixedHeight(58);
    auto *lRod = new QHBoxLayout(rodape);
    lRod->setContentsMargins(2, 0, 2, 2);
    gbPesquisa = new QGroupBox(QStringLiteral(" Pesquisa "), rodape);
    auto *lPesq = new QHBoxLayout(gbPesquisa);
    edtFiltro = new QLineEdit(gbPesquisa);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    lPesq->addWidget(edtFiltro);
    gbPeriodo = new QGroupBox(QStringLiteral(" Filtro Período "), rodape);
    auto *lPer = new QHBoxLayout(gbPeriodo);
    dtInicial = new QDateEdit(gbPeriodo);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(gbPeriodo);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    for (QDateEdit *d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        PrepararCalendario(d);
    }
    btnFiltroData = new QToolButton(gbPeriodo);
    btnFiltroData->setObjectName(QStringLiteral("btnFiltroData"));
    btnFiltroData->setText(QStringLiteral("..."));
    lPer->addWidget(new QLabel(QStringLiteral("De:"), gbPeriodo));
    lPer->addWidget(dtInicial);
    lPer->addWidget(new QLabel(QStringLiteral("Até:"), gbPeriodo));
    lPer->addWidget(dtFinal);
    lPer->addWidget(btnFiltroData);
    rgUsuario = new TRadioGroup(QStringLiteral(" Filtro Usuário "), {QStringLiteral("Logado"), QStringLiteral("Todos")}, rodape);
    rgUsuario->setObjectName(QStringLiteral("rgUsuario"));
    rgFiltroRegistro = new TRadioGroup(QStringLiteral("Filtro Registro "), {QStringLiteral("Selecionado"), QStringLiteral("Todos")}, rodape);
    rgFiltroRegistro->setObjectName(QStringLiteral("rgFiltroRegistro"));
    lRod->addWidget(gbPesquisa, 1);
    lRod->addWidget(gbPeriodo);
    lRod->addWidget(rgUsuario);
    lRod->addWidget(rgFiltroRegistro);
    lReg->addWidget(rodape);

    dsHistoricoRegistro = new DataSource(this);
    dsHistoricoRegistro->setObjectName(QStringLiteral("dsHistoricoRegistro"));
    DGLista->setDataSource(dsHistoricoRegistro);

    Autorizar = [] { return SolicitarAutorizacao(0); };

    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this] { executar(QStringLiteral("DGListaDblClick"), [this] { DGListaDblClick(); }); });
    connect(edtFiltro, &QLineEdit::textChanged, this,
            [this] { executar(QStringLiteral("edtFiltroChange"), [this] { edtFiltroChange(); }); });
    connect(btnFiltroData, &QToolButton::clicked, this,
            [this] { executar(QStringLiteral("btnFiltroDataClick"), [this] { btnFiltroDataClick(); }); });
    rgUsuario->OnClick = [this] { executar(QStringLiteral("rgUsuarioClick"), [this] { rgUsuarioClick(); }); };
    rgFiltroRegistro->OnClick = [this] {
        executar(QStringLiteral("rgFiltroRegistroClick"), [this] { rgFiltroRegistroClick(); });
    };
    m_teclas = new PreVisualizacaoTeclas(this, ModuloErro, [this](QKeyEvent *k) { return FormKeyDown(k); });
}

TFHistoricoPadrao::~TFHistoricoPadrao() = default;

void TFHistoricoPadrao::executar(const QString &rotina, const std::function<void()> &fn, const QString &mod)
{
    guarded(mod.isEmpty() ? ModuloErro : mod, QString(), rotina, fn);
}

void TFHistoricoPadrao::FiltrarHistoricoRegistro()
{
    executar(QStringLiteral("FiltrarHistoricoRegistro"), [this] {
        edtFiltro->clear();
        DataSet *q = dsHistoricoRegistro->dataSet();
        if (!q)
            return;
        q->close();
        // Dates as values: the whole first day from 00:00:00, the last day to its last instant.
        q->setParam(QStringLiteral("d1"), QDateTime(dtInicial->date(), QTime(0, 0, 0)));
        q->setParam(QStringLiteral("d2"), QDateTime(dtFinal->date(), QTime(23, 59, 59, 999)));
        q->setParam(QStringLiteral("modulo"), Modulo);
        q->setParam(QStringLiteral("codigo"), CodigoSelecionado);
        if (rgUsuario->ItemIndex() == 1) {
            q->setParam(QStringLiteral("tipofuncionario"), QStringLiteral("Todos"));
            q->setParam(QStringLiteral("codfuncionario"), 0);
        } else {
            q->setParam(QStringLiteral("tipofuncionario"), QStringLiteral("Logado"));
            q->setParam(QStringLiteral("codfuncionario"), CodigoUsuarioLogado());
        }
        q->setParam(QStringLiteral("tiporegistro"),
                    rgFiltroRegistro->ItemIndex() == 1 ? QStringLiteral("Todos") : QStringLiteral("Selecionado"));
        q->open();
    });
}

void TFHistoricoPadrao::FormShow()
{
    const QDate hoje = QDate::currentDate();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    dtInicial->setDate(inicio);
    dtFinal->setDate(inicio.addMonths(1).addDays(-1));
    rgUsuario->setItemIndex(0);
    rgFiltroRegistro->setItemIndex(0);
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::btnFiltroDataClick()
{
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgTipoRegistroClick()
{
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgUsuarioClick()
{
    if (rgUsuario->ItemIndex() == 1 && !(Autorizar && Autorizar()))
        rgUsuario->setItemIndex(0);
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::rgFiltroRegistroClick()
{
    if (rgFiltroRegistro->ItemIndex() == 0)
        MostrarAlerta(QStringLiteral("Será Exibido o Histórico do Item Selecionado na Lista Principal!"), TAPressioneESC);
    else
        MostrarAlerta(QStringLiteral("Será Exibido o Histórico de todos os Itens deste Módulo!"), TAPressioneESC);
    FiltrarHistoricoRegistro();
}

void TFHistoricoPadrao::edtFiltroChange()
{
    PesquisaFiltrarLista(DGLista, dsHistoricoRegistro, edtFiltro->text(), PesquisaAvancada);
}

void TFHistoricoPadrao::DGListaDblClick()
{
    VisualizaHistorico();
}

void TFHistoricoPadrao::VisualizaHistorico()
{
    DataSet *q = dsHistoricoRegistro->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    TFVisualizaHistoricoRegistro janela(this);
    janela.Vincular(dsHistoricoRegistro, QStringLiteral("informacoes"));
    janela.exec();
}

bool TFHistoricoPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape && !(Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        close();
        return true;
    }
    return false;
}

void TFHistoricoPadrao::FormClose()
{
}

void TFHistoricoPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        executar(QStringLiteral("FormShow"), [this] { FormShow(); }, QStringLiteral("TFHistoricoPadrao"));
}

void TFHistoricoPadrao::closeEvent(QCloseEvent *e)
{
    executar(QStringLiteral("FormClose"), [this] { FormClose(); });
    QDialog::closeEvent(e);
}
