/*
 * Builds and runs the window that edits the single employer row. The constructor creates
 * TabEmitente and its DataSource, then lays out one captioned control per entry of camposEmitente
 * on a grid through TFabricaCampos. It then finds the two lookups and their search buttons by the
 * object names the factory gave them, and renames them. Carregar must run before exec: it opens
 * the row in edit or append state and fills the lookup lists. Confirming checks the required
 * fields, saves through cached updates and reloads the connection module's copy of the row.
 */
#include "shell/emitente.h"

#include "core/base/interacao.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/dados/datasource.h"
#include "core/ui/janelabase.h"
#include "core/ui/suporte.h"
#include "shell/dadosemitente.h"
#include "shell/conexao.h"
#include "shell/framework/fabricacampos.h"
#include "shell/framework/formhelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("Emitente");

// The window's fields in tab order (also the order of the required-field check), each with
// its place on the grid: caption row, first column and columns spanned.
struct TCampoEmitente
{
    TCampoCadastro Campo;
    int Linha, Coluna, Largura;
};

const QList<TCampoEmitente> &camposEmitente()
{
    // The list is built once as a function-local static. Each caption sits on row Linha and its
    // control on Linha + 1, so entries step rows by two. The widest span ends at column 8 (4 + 4,
    // 6 + 2), so the grid uses columns 0 to 7.
    static const QList<TCampoEmitente> c{
        {{.Coluna = "razaosocial", .Titulo = "Razão Social", .Obrigatorio = true}, 0, 0, 4},
        {{.Coluna = "nomefantasia", .Titulo = "Nome Fantasia", .Obrigatorio = true}, 0, 4, 4},
        {{.Coluna = "logradouro", .Titulo = "Logradouro", .Obrigatorio = true}, 2, 0, 4},
        {{.Coluna = "numero", .Titulo = "Número", .Obrigatorio = true}, 2, 4, 2},
        {{.Coluna = "complemento", .Titulo = "Complemento"}, 2, 6, 2},
        {{.Coluna = "bairro", .Titulo = "Bairro", .Obrigatorio = true}, 4, 0, 3},
        {{.Coluna = "cep", .Titulo = "CEP", .Obrigatorio = true}, 4, 3, 1},
        {{.Coluna = "codcidade", .Titulo = "Cidade", .Tipo = tcLookup, .Obrigatorio = true,
          .Fonte = "cFuncoesModuloCidade"}, 4, 4, 4},
        {{.Coluna = "telefone", .Titulo = "Telefone", .Obrigatorio = true}, 6, 0, 2},
        {{.Coluna = "fax", .Titulo = "Fax"}, 6, 2, 2},
        {{.Coluna = "celular", .Titulo = "Celular"}, 6, 4, 2},
        {{.Coluna = "responsavel", .Titulo = "Responsável", .Obrigatorio = true}, 6, 6, 2},
        {{.Coluna = "cnaeprimario", .Titulo = "CNAE Primário"}, 8, 0, 2},
        {{.Coluna = "cnaesecundario", .Titulo = "CNAE Secundário"}, 8, 2, 2},
        {{.Coluna = "codregime", .Titulo = "Regime Tributário", .Tipo = tcLookup,
          .Fonte = "cFuncoesModuloRegime_Tributario"}, 8, 4, 4},
        {{.Coluna = "cnpjcpf", .Titulo = "CNPJ / CPF", .Obrigatorio = true}, 10, 0, 3},
        {{.Coluna = "inscricaoestadualrg", .Titulo = "Insc. Est. / RG"}, 10, 3, 3},
        {{.Coluna = "inscricaomunicipal", .Titulo = "Inscrição Municipal"}, 10, 6, 2},
        {{.Coluna = "email", .Titulo = "E-mail"}, 12, 0, 4},
        {{.Coluna = "site", .Titulo = "Site"}, 12, 4, 4},
        {{.Coluna = "cpfresponsavel", .Titulo = "CPF Responsável", .SomenteNumeros = true}, 14, 0, 3},
        {{.Coluna = "cei", .Titulo = "CEI", .SomenteNumeros = true}, 14, 3, 2}};
    return c;
}

} // namespace

TFEmitente::TFEmitente(QWidget *parent)
    : TJanelaBase(kModulo, parent)
{
    Apresentar(QStringLiteral("TFEmitente"), QStringLiteral("Emitente"), QSize(760, 440));
    // Qt would centre it over its owner, the main window's strip at the top.
    CentralizarAoMostrar = true;

    // The data set and source are created before the loop because every control made below binds
    // to DSEmitente as it is created.
    TabEmitente = CriarTabEmitente(this);
    DSEmitente = new DataSource(this, TabEmitente);
    DSEmitente->setObjectName(QStringLiteral("DSEmitente"));

    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    for (const TCampoEmitente &c : camposEmitente()) {
        // Elemento goes on the grid under its caption. Controle enters Campos only when it casts
        // to TDBEditC; the two lookups are fetched by name below instead.
        const TControleCampo r = TFabricaCampos::Criar(c.Campo, DSEmitente, this);
        grade->addWidget(r.Titulo, c.Linha, c.Coluna, 1, c.Largura);
        grade->addWidget(r.Elemento, c.Linha + 1, c.Coluna, 1, c.Largura);
        Titulos.insert(c.Campo.Coluna, r.Titulo);
        if (auto *e = qobject_cast<TDBEditC *>(r.Controle))
            Campos.insert(c.Campo.Coluna, e);
    }
    // These lookups rely on the factory naming each control "edt" plus its column and each search
    // button "btnPesquisa" plus its column. Each rename on the next line assumes the object was
    // found.
    DBLCidade = findChild<TDBLookupComboBoxC *>(QStringLiteral("edtcodcidade"));
    DBLCidade->setObjectName(QStringLiteral("DBLCidade"));
    btnPesquisaCidade = findChild<QToolButton *>(QStringLiteral("btnPesquisacodcidade"));
    btnPesquisaCidade->setObjectName(QStringLiteral("btnPesquisaCidade"));
    DBLRegimeTributario = findChild<TDBLookupComboBoxC *>(QStringLiteral("edtcodregime"));
    DBLRegimeTributario->setObjectName(QStringLiteral("DBLRegimeTributario"));
    btnPesquisaRegimeTributario = findChild<QToolButton *>(QStringLiteral("btnPesquisacodregime"));
    btnPesquisaRegimeTributario->setObjectName(QStringLiteral("btnPesquisaRegimeTributario"));
    // The regime's caption is bold though the lookup is not required (the data set checks it).
    QLabel *lRegime = Titulos.value(QStringLiteral("codregime"));
    QFont negrito = lRegime->font();
    negrito.setBold(true);
    lRegime->setFont(negrito);

    // Campos.value assumes that these five columns produced TDBEditC controls. The phone fields
    // get the phone mask on exit, and CNPJ/CPF and CPF Responsável get the document check.
    for (const char *c : {"telefone", "fax", "celular"})
        Campos.value(QString::fromLatin1(c))->_OnExit = [this](QWidget *w) { aoSairTelefone(w); };
    for (const char *c : {"cnpjcpf", "cpfresponsavel"})
        Campos.value(QString::fromLatin1(c))->_OnExit = [this](QWidget *w) { aoSairDocumento(w); };

    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("&Confirmar"));
    BtnCancelar = CriarBotaoDialogo(this, QStringLiteral("BtnCancelar"), QStringLiteral("C&ancelar"));
    BtnSuporte = CriarBotaoDialogo(this, QStringLiteral("BtnSuporte"), QStringLiteral("S&uporte"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BtnConfirmar);
    rodape->addWidget(BtnCancelar);
    rodape->addWidget(BtnSuporte);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addStretch(1);
    v->addLayout(rodape);

    UsarEnterComoTab();

    connect(BtnConfirmar, &QPushButton::clicked, this, &TFEmitente::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFEmitente::BtnCancelarClick);
    connect(BtnSuporte, &QPushButton::clicked, this, &TFEmitente::BtnSuporteClick);
}

bool TFEmitente::Inserindo() const
{
    return TabEmitente->state() == DataSetState::Insert;
}

void TFEmitente::Carregar()
{
    // The data set is closed first so that a second Carregar rereads the row from the database
    // instead of keeping the open one.
    if (TabEmitente->isActive())
        TabEmitente->close();
    TabEmitente->open();
    // Always in edit state: on a database without an employer that is the new record.
    if (TabEmitente->isEmpty())
        TabEmitente->append();
    else
        TabEmitente->edit();
    TFabricaCampos::CarregarListas(this);
}

void TFEmitente::inserirSobreExistente()
{
    // A query error here throws into BtnConfirmarClick's guarded block, which stops the save. A
    // code of 0 means the insert goes ahead as typed.
    if (CodigoEmitenteCadastrado(TabEmitente->database()) == 0)
        return;
    // Registered meanwhile (another workstation): what was typed goes into that row, so the
    // database never holds a second employer.
    QHash<QString, QVariant> valores;
    // Values are collected per data field of every control on the form. The key codemitente is not
    // one of those fields, so it comes from the reopened existing row.
    for (TOpcoesC *c : ControlesDoFormulario(this))
        valores.insert(c->dataField(), TabEmitente->value(c->dataField()));
    // cancel drops the pending append before the reopen, so the following applyUpdates writes an
    // update of the existing row rather than an insert.
    TabEmitente->cancel();
    TabEmitente->close();
    TabEmitente->open();
    TabEmitente->edit();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        TabEmitente->setValue(it.key(), it.value());
}

void TFEmitente::BtnConfirmarClick()
{
    bool gravado = false;
    // gravado becomes true only at the end of the block. A failed required-field check or any
    // exception handled by guarded therefore leaves the window open with no success alert.
    guarded(kModulo, kModulo, QStringLiteral("GravarEmitente"), [&] {
        LimparControleAtivo(this);
        if (!VerificaCamposObrigatorios(this))
            return;
        // Without an edit state nothing is applied, but the refresh and the module reload below
        // still run.
        if (TabEmitente->isEditing()) {
            if (Inserindo())
                inserirSobreExistente();
            TabEmitente->applyUpdates();
        }
        // The joined columns (city, state, crt) follow the new keys; so do the program's readers.
        TabEmitente->refresh();
        // Reloading TDMConexao's TabEmitente makes readers of that record see the saved keys. This
        // step is skipped when no module exists, as in tests.
        if (TDMConexao *dm = TDMConexao::instancia())
            dm->AbrirTabEmitente();
        gravado = true;
    });
    if (!gravado)
        return;
    MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    accept();
}

void TFEmitente::BtnCancelarClick()
{
    guarded(kModulo, kModulo, QStringLiteral("FecharEmitente"), [&] {
        // m_fechando is set before anything else, so exit handlers fired by focus changes during
        // the cancel do nothing. reject sits outside guarded, so the window closes even if the
        // block throws.
        m_fechando = true;
        LimparControleAtivo(this);
        if (TabEmitente->isActive())
            TabEmitente->cancel();
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
    });
    reject();
}

void TFEmitente::BtnSuporteClick()
{
    guarded(kModulo, kModulo, QStringLiteral("BtnSuporteClick"), [&] {
        LimparControleAtivo(this);
        AbrirSuporte();
    });
}

void TFEmitente::aoSairTelefone(QWidget *w)
{
    auto *e = dynamic_cast<TDBEditC *>(w);
    // Phones are reformatted only while editing. MascaraTelefone changes valor in place, and
    // setValue runs only when the mask actually changed the text.
    if (m_fechando || !e || !TabEmitente->isEditing())
        return;
    const QString campo = e->dataField();
    const QString atual = TabEmitente->value(campo).toString();
    QString valor = atual;
    MascaraTelefone(valor, true);
    if (valor != atual)
        TabEmitente->setValue(campo, valor);
}

void TFEmitente::aoSairDocumento(QWidget *w)
{
    auto *e = dynamic_cast<TDBEditC *>(w);
    // Unlike the phone handler, this one runs whenever the data set is active.
    // ValidaDocumentoCampo is told whether the set is editing, and the result is written back only
    // when it returns true and the text changed.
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

// Every close path, whether Confirm, Cancel or Escape, passes through here. Setting m_fechando
// before the base class closes the window keeps the exit handlers of the control losing focus from
// running.
void TFEmitente::done(int r)
{
    // No exit check of the field that loses the focus while the window closes.
    m_fechando = true;
    TJanelaBase::done(r);
}

void AbrirJanelaEmitente(QWidget *dono)
{
    // The window lives on the stack. Carregar runs before exec, so a query error it throws leaves
    // this function before the window is shown.
    TFEmitente janela(dono);
    janela.Carregar();
    janela.exec();
}
