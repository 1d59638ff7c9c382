/*
 * A modal dialog edits the single employer row of table emitente. It goes through a cached-update
 * data set, its DataSource and data-aware edits laid out on a grid. Carregar must run before exec:
 * it opens the set, puts it into append or edit state and fills the city and tax-regime lookups.
 * Confirm checks required fields. On an insert it first moves the typed values onto any row
 * registered meanwhile, then applies the updates and asks the connection module to reopen its own
 * copy. Exit handlers mask phone numbers and validate documents, and they stand aside once
 * m_fechando is set by cancel or done.
 */
#include "shell/cadastros/emitente.h"

#include "core/base/interacao.h"
#include "core/base/documentos.h"
#include "core/base/errorlog.h"
#include "core/base/funcoesuteis.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/cadastros/dadosemitente.h"
#include "shell/conexao.h"
#include "shell/framework/controles.h"
#include "core/dados/datasource.h"
#include "shell/framework/formhelpers.h"
#include "core/base/erros.h"
#include "core/ui/janelabase.h"
#include "core/ui/suporte.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed to GravarLogErro as both of its first two arguments.
const QString kModulo = QStringLiteral("Emitente");

} // namespace

TFEmitente::TFEmitente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FEmitente"));
    setWindowTitle(QStringLiteral("Emitente"));

    // The set reads with the connection module's query and writes back to emitente keyed by
    // codemitente. With cached updates, edits stay in memory until applyUpdates in
    // BtnConfirmarClick.
    TabEmitente = new DataSet(this);
    TabEmitente->setObjectName(QStringLiteral("TabEmitente"));
    TabEmitente->setSql(TDMConexao::SqlTabEmitente());
    TabEmitente->setUpdateTable(QStringLiteral("emitente"), {QStringLiteral("codemitente")});
    TabEmitente->setCachedUpdates(true);
    // The city is checked by its control; the regime only by the data set (its lookup is optional).
    FieldMeta cidade;
    cidade.name = QStringLiteral("codcidade");
    cidade.required = true;
    FieldMeta regime;
    regime.name = QStringLiteral("codregime");
    regime.required = true;
    TabEmitente->setFieldMeta({cidade, regime});
    DSEmitente = new DataSource(this, TabEmitente);
    DSEmitente->setObjectName(QStringLiteral("DSEmitente"));

    // Kept as a member because campo() places its widgets on it, so it must exist before the first
    // campo() call.
    m_grade = new QGridLayout;
    QGridLayout *grade = m_grade;
    grade->setHorizontalSpacing(6);

    // Tab order = creation order; it is also the order of the required-field check.
    campo(QStringLiteral("razaosocial"), QStringLiteral("Razão Social"), true, 0, 0, 4);
    // Each field takes two grid rows, label then edit, across eight columns. For example, Nome
    // Fantasia sits in rows 0 and 1, columns 4 to 7, beside Razão Social in columns 0 to 3.
    campo(QStringLiteral("nomefantasia"), QStringLiteral("Nome Fantasia"), true, 0, 4, 4);
    campo(QStringLiteral("logradouro"), QStringLiteral("Logradouro"), true, 2, 0, 4);
    campo(QStringLiteral("numero"), QStringLiteral("Número"), true, 2, 4, 2);
    campo(QStringLiteral("complemento"), QStringLiteral("Complemento"), false, 2, 6, 2);
    campo(QStringLiteral("bairro"), QStringLiteral("Bairro"), true, 4, 0, 3);
    campo(QStringLiteral("cep"), QStringLiteral("CEP"), true, 4, 3, 1);

    // Built by hand because the lookup combo and its search button share one cell. Its label still
    // goes into Titulos under the data column, as campo() does for plain edits.
    auto *lCidade = new QLabel(QStringLiteral("Cidade"), this);
    DBLCidade = new TDBLookupComboBoxC(this);
    DBLCidade->setObjectName(QStringLiteral("DBLCidade"));
    DBLCidade->setDataSource(DSEmitente);
    DBLCidade->setDataField(QStringLiteral("codcidade"));
    DBLCidade->set_02Titulo(lCidade);
    DBLCidade->set_01Obrigatorio(true);
    btnPesquisaCidade = new QToolButton(this);
    btnPesquisaCidade->setObjectName(QStringLiteral("btnPesquisaCidade"));
    btnPesquisaCidade->setText(QStringLiteral("..."));
    auto *hCidade = new QHBoxLayout;
    hCidade->addWidget(DBLCidade, 1);
    hCidade->addWidget(btnPesquisaCidade);
    grade->addWidget(lCidade, 4, 4, 1, 4);
    grade->addLayout(hCidade, 5, 4, 1, 4);
    Titulos.insert(QStringLiteral("codcidade"), lCidade);

    campo(QStringLiteral("telefone"), QStringLiteral("Telefone"), true, 6, 0, 2);
    campo(QStringLiteral("fax"), QStringLiteral("Fax"), false, 6, 2, 2);
    campo(QStringLiteral("celular"), QStringLiteral("Celular"), false, 6, 4, 2);
    campo(QStringLiteral("responsavel"), QStringLiteral("Responsável"), true, 6, 6, 2);
    campo(QStringLiteral("cnaeprimario"), QStringLiteral("CNAE Primário"), false, 8, 0, 2);
    campo(QStringLiteral("cnaesecundario"), QStringLiteral("CNAE Secundário"), false, 8, 2, 2);

    auto *lRegime = new QLabel(QStringLiteral("Regime Tributário"), this);
    QFont negrito = lRegime->font();
    negrito.setBold(true);
    lRegime->setFont(negrito);
    DBLRegimeTributario = new TDBLookupComboBoxC(this);
    DBLRegimeTributario->setObjectName(QStringLiteral("DBLRegimeTributario"));
    DBLRegimeTributario->setDataSource(DSEmitente);
    DBLRegimeTributario->setDataField(QStringLiteral("codregime"));
    DBLRegimeTributario->set_02Titulo(lRegime);
    btnPesquisaRegimeTributario = new QToolButton(this);
    btnPesquisaRegimeTributario->setObjectName(QStringLiteral("btnPesquisaRegimeTributario"));
    btnPesquisaRegimeTributario->setText(QStringLiteral("..."));
    auto *hRegime = new QHBoxLayout;
    hRegime->addWidget(DBLRegimeTributario, 1);
    hRegime->addWidget(btnPesquisaRegimeTributario);
    grade->addWidget(lRegime, 8, 4, 1, 4);
    grade->addLayout(hRegime, 9, 4, 1, 4);
    Titulos.insert(QStringLiteral("codregime"), lRegime);

    campo(QStringLiteral("cnpjcpf"), QStringLiteral("CNPJ / CPF"), true, 10, 0, 3);
    campo(QStringLiteral("inscricaoestadualrg"), QStringLiteral("Insc. Est. / RG"), false, 10, 3, 3);
    campo(QStringLiteral("inscricaomunicipal"), QStringLiteral("Inscrição Municipal"), false, 10, 6, 2);
    campo(QStringLiteral("email"), QStringLiteral("E-mail"), false, 12, 0, 4);
    campo(QStringLiteral("site"), QStringLiteral("Site"), false, 12, 4, 4);
    campo(QStringLiteral("cpfresponsavel"), QStringLiteral("CPF Responsável"), false, 14, 0, 3);
    campo(QStringLiteral("cei"), QStringLiteral("CEI"), false, 14, 3, 2);
    // Campos.value yields a null pointer for an unknown key, so these names must match columns
    // already passed to campo().
    Campos.value(QStringLiteral("cpfresponsavel"))->_03SomenteNumeros = true;
    Campos.value(QStringLiteral("cei"))->_03SomenteNumeros = true;

    // The same handlers serve several columns; each finds its column from the edit's dataField.
    for (const char *c : {"telefone", "fax", "celular"})
        Campos.value(QString::fromLatin1(c))->_OnExit = [this](QWidget *w) { aoSairTelefone(w); };
    for (const char *c : {"cnpjcpf", "cpfresponsavel"})
        Campos.value(QString::fromLatin1(c))->_OnExit = [this](QWidget *w) { aoSairDocumento(w); };

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnSuporte = new QPushButton(QStringLiteral("S&uporte"), this);
    BtnSuporte->setObjectName(QStringLiteral("BtnSuporte"));
    // Keeps Enter in a field from pressing a button; EnterTabC1 below turns Enter into a focus
    // move instead.
    for (QPushButton *b : {BtnConfirmar, BtnCancelar, BtnSuporte})
        b->setAutoDefault(false);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BtnConfirmar);
    rodape->addWidget(BtnCancelar);
    rodape->addWidget(BtnSuporte);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addStretch(1);
    v->addLayout(rodape);
    resize(760, 440);

    EnterTabC1 = new TEnterTabC(this);
    EnterTabC1->setEnterAsTab(true);

    connect(BtnConfirmar, &QPushButton::clicked, this, &TFEmitente::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFEmitente::BtnCancelarClick);
    connect(BtnSuporte, &QPushButton::clicked, this, &TFEmitente::BtnSuporteClick);
    connect(btnPesquisaCidade, &QToolButton::clicked, this, &TFEmitente::btnPesquisaCidadeClick);
    connect(btnPesquisaRegimeTributario, &QToolButton::clicked, this, &TFEmitente::btnPesquisaRegimeTributarioClick);
}

// Creates a label and a data-aware edit bound to the given column of DSEmitente. It records both
// under that column in Campos and Titulos, puts the label at row linha and the edit at linha + 1
// spanning largura columns, and returns the edit.
TDBEditC *TFEmitente::campo(const QString &coluna, const QString &titulo, bool obrigatorio, int linha, int coluna0,
                            int largura)
{
    auto *l = new QLabel(titulo, this);
    auto *e = new TDBEditC(this);
    e->setObjectName(QStringLiteral("DBEdit_") + coluna);
    e->setDataSource(DSEmitente);
    e->setDataField(coluna);
    e->set_02Titulo(l);
    e->set_01Obrigatorio(obrigatorio);
    l->setBuddy(e);
    Campos.insert(coluna, e);
    Titulos.insert(coluna, l);
    m_grade->addWidget(l, linha, coluna0, 1, largura);
    m_grade->addWidget(e, linha + 1, coluna0, 1, largura);
    return e;
}

// True only while the record was appended by Carregar on an empty table and not yet saved.
bool TFEmitente::Inserindo() const
{
    return TabEmitente->state() == DataSetState::Insert;
}

void TFEmitente::Carregar()
{
    // Closing first makes a second call reread the row instead of keeping the old result.
    if (TabEmitente->isActive())
        TabEmitente->close();
    TabEmitente->open();
    // Always in edit state: on a database without an employer that is the new record.
    if (TabEmitente->isEmpty())
        TabEmitente->append();
    else
        TabEmitente->edit();
    // Fills the two lookup lists after the row is loaded, from the city and regime modules.
    ModuloCidade().Lista(DBLCidade);
    ModuloRegimeTributario().Lista(DBLRegimeTributario);
}

// Runs only on an insert, just before applyUpdates. If emitente is still empty it returns and the
// append is saved as a new row. Otherwise it copies the columns from ColunasEditadasEmitente,
// drops the insert, reopens the set on the existing row and writes those values into it. Columns
// not in that list are lost.
void TFEmitente::inserirSobreExistente()
{
    QSqlQuery q(TabEmitente->database());
    // On a query error Falhar is called with the driver's message.
    if (!q.exec(QStringLiteral("select codemitente from emitente order by codemitente limit 1")))
        Falhar(q.lastError().text());
    if (!q.next())
        return;
    // Registered meanwhile (another workstation): what was typed goes into that row, so the
    // database never holds a second employer.
    QHash<QString, QVariant> valores;
    for (const QString &c : ColunasEditadasEmitente())
        valores.insert(c, TabEmitente->value(c));
    TabEmitente->cancel();
    TabEmitente->close();
    TabEmitente->open();
    TabEmitente->edit();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        TabEmitente->setValue(it.key(), it.value());
}

void TFEmitente::BtnConfirmarClick()
{
    try {
        LimparControleAtivo(this);
        if (!VerificaCamposObrigatorios(this))
            return;
        // A set not in edit state has nothing cached to apply, and only the refresh below runs.
        if (TabEmitente->isEditing()) {
            if (Inserindo())
                inserirSobreExistente();
            TabEmitente->applyUpdates();
        }
        // The joined columns (city, state, crt) follow the new keys; so do the program's readers.
        TabEmitente->refresh();
        if (TDMConexao *dm = TDMConexao::instancia())
            dm->AbrirTabEmitente();
    } catch (...) {
        GravarLogErro(kModulo, kModulo, QStringLiteral("GravarEmitente"), TextoExcecaoAtual(), true,
                      false);
        return;
    }
    MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    accept();
}

// m_fechando is set first so the exit handler of the focused field does nothing while the window
// is closing. reject runs even when cancelling raised.
void TFEmitente::BtnCancelarClick()
{
    try {
        m_fechando = true;
        LimparControleAtivo(this);
        if (TabEmitente->isActive())
            TabEmitente->cancel();
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
    } catch (...) {
        GravarLogErro(kModulo, kModulo, QStringLiteral("FecharEmitente"), TextoExcecaoAtual(), true,
                      false);
    }
    reject();
}

void TFEmitente::BtnSuporteClick()
{
    try {
        LimparControleAtivo(this);
        AbrirSuporte();
    } catch (...) {
        GravarLogErro(kModulo, kModulo, QStringLiteral("BtnSuporteClick"), TextoExcecaoAtual(), true,
                      false);
    }
}

// guarded is given the module, the register and the method name. The search fills DBLCidade.
void TFEmitente::btnPesquisaCidadeClick()
{
    guarded(kModulo, QStringLiteral("cidade"), QStringLiteral("btnPesquisaCidadeClick"),
            [&] { ModuloCidade().Pesquisa(DBLCidade); });
}

void TFEmitente::btnPesquisaRegimeTributarioClick()
{
    guarded(kModulo, QStringLiteral("regimetributario"), QStringLiteral("btnPesquisaRegimeTributarioClick"),
            [&] { ModuloRegimeTributario().Pesquisa(DBLRegimeTributario); });
}

// Acts only in edit state. It reformats the column's text with MascaraTelefone and writes it back
// only when the text changed, so leaving a field untouched does not alter the record.
void TFEmitente::aoSairTelefone(QWidget *w)
{
    auto *e = dynamic_cast<TDBEditC *>(w);
    if (m_fechando || !e || !TabEmitente->isEditing())
        return;
    const QString campo = e->dataField();
    const QString atual = TabEmitente->value(campo).toString();
    QString valor = atual;
    MascaraTelefone(valor, true);
    if (valor != atual)
        TabEmitente->setValue(campo, valor);
}

// Unlike the phone handler, this one needs only an active set and passes the edit state to
// ValidaDocumentoCampo. The column is updated only when validation succeeds and the text changed.
void TFEmitente::aoSairDocumento(QWidget *w)
{
    auto *e = dynamic_cast<TDBEditC *>(w);
    if (m_fechando || !e || !TabEmitente->isActive())
        return;
    const QString campo = e->dataField();
    const QString atual = TabEmitente->value(campo).toString();
    // The optional "CPF Responsável" is checked only when filled.
    if (campo == QLatin1String("cpfresponsavel") && atual.trimmed().isEmpty())
        return;
    QString valor = atual;
    if (ValidaDocumentoCampo(valor, TabEmitente->isEditing()) && valor != atual)
        TabEmitente->setValue(campo, valor);
}

void TFEmitente::done(int r)
{
    // No exit check of the field that loses the focus while the window closes.
    m_fechando = true;
    QDialog::done(r);
}

// Centred on the desktop: Qt would centre it over its owner, the main window's strip at the top.
void TFEmitente::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    CentralizarNaTela(this);
}

// A stack-owned modal window; the order Carregar then exec is required because the form opens its
// data only in Carregar.
void AbrirJanelaEmitente(QWidget *dono)
{
    TFEmitente janela(dono);
    janela.Carregar();
    janela.exec();
}
