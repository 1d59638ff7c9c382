/*
 * Builds and runs the modal dialog that edits the single emitente row. The constructor lays out
 * labelled line edits on a grid, keyed by column name, plus two lookup combos (city and tax
 * regime) with search buttons. Carregar fills them from LerEmitente and must run before exec.
 * Confirmar checks the required fields in creation order, collects trimmed texts and lookup codes,
 * saves them through GravarDadosEmitente and refreshes the connection module's cached row. An
 * event filter turns Enter into moving to the next field and, on focus loss, masks phones and
 * validates documents; m_fechando switches that exit check off while the dialog closes.
 */
#include "shell/cadastros/uemitente.h"

#include "core/alerta.h"
#include "core/documentos.h"
#include "core/errorlog.h"
#include "core/funcoesuteis.h"
#include "shell/cadastros/dadosemitente.h"
#include "shell/dmconexao.h"
#include "shell/funcoesuteis.h"
#include "shell/principal/acoes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {
// Rethrows the captured exception only to read its what() text; anything not derived from
// std::exception gets a fixed message. The handlers' catch (...) blocks pass
// std::current_exception() here.
QString textoExcecao(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

// Columns whose text is rewritten with MascaraTelefone when their edit loses focus. The list is
// built once, on the first call.
const QStringList &camposTelefone()
{
    static const QStringList c{QStringLiteral("telefone"), QStringLiteral("fax"), QStringLiteral("celular")};
    return c;
}
} // namespace

TFEmitente::TFEmitente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FEmitente"));
    setWindowTitle(QStringLiteral("Emitente"));
    // Kept as a member because campo() adds to this grid, so it must exist before the first campo
    // call.
    m_grade = new QGridLayout;
    QGridLayout *grade = m_grade;
    grade->setHorizontalSpacing(6);

    // Tab order = creation order; it is also the order of the required-field check.
    campo(QStringLiteral("razaosocial"), QStringLiteral("Razão Social"), 60, true, 0, 0, 4);
    // campo arguments are column, title, max length, required, grid row, grid column and span.
    // Each field takes two grid rows, the label on the given row and the edit on the next, which
    // is why the rows go 0, 2, 4, …
    campo(QStringLiteral("nomefantasia"), QStringLiteral("Nome Fantasia"), 41, true, 0, 4, 4);
    campo(QStringLiteral("logradouro"), QStringLiteral("Logradouro"), 41, true, 2, 0, 4);
    campo(QStringLiteral("numero"), QStringLiteral("Número"), 10, true, 2, 4, 2);
    campo(QStringLiteral("complemento"), QStringLiteral("Complemento"), 10, false, 2, 6, 2);
    campo(QStringLiteral("bairro"), QStringLiteral("Bairro"), 41, true, 4, 0, 3);
    campo(QStringLiteral("cep"), QStringLiteral("CEP"), 9, true, 4, 3, 1);

    // The city lookup is a combo plus a search button, not a line edit, so it is built by hand. It
    // is registered in Titulos and as required with its label text, so the required check treats
    // it like the edits. Being added after "cep" puts it at that point in both the tab order and
    // the check order.
    auto *lCidade = new QLabel(QStringLiteral("Cidade"), this);
    QFont negrito = lCidade->font();
    negrito.setBold(true);
    lCidade->setFont(negrito);
    DBLCidade = new QComboBox(this);
    DBLCidade->setObjectName(QStringLiteral("DBLCidade"));
    btnPesquisaCidade = new QToolButton(this);
    btnPesquisaCidade->setObjectName(QStringLiteral("btnPesquisaCidade"));
    btnPesquisaCidade->setText(QStringLiteral("..."));
    auto *hCidade = new QHBoxLayout;
    hCidade->addWidget(DBLCidade, 1);
    hCidade->addWidget(btnPesquisaCidade);
    grade->addWidget(lCidade, 4, 4, 1, 4);
    grade->addLayout(hCidade, 5, 4, 1, 4);
    Titulos.insert(QStringLiteral("codcidade"), lCidade);
    m_obrigatorios << DBLCidade;
    m_tituloObrigatorio.insert(DBLCidade, lCidade->text());

    campo(QStringLiteral("telefone"), QStringLiteral("Telefone"), 14, true, 6, 0, 2);
    campo(QStringLiteral("fax"), QStringLiteral("Fax"), 14, false, 6, 2, 2);
    campo(QStringLiteral("celular"), QStringLiteral("Celular"), 15, false, 6, 4, 2);
    campo(QStringLiteral("responsavel"), QStringLiteral("Responsável"), 41, true, 6, 6, 2);
    campo(QStringLiteral("cnaeprimario"), QStringLiteral("CNAE Primário"), 20, false, 8, 0, 2);
    campo(QStringLiteral("cnaesecundario"), QStringLiteral("CNAE Secundário"), 20, false, 8, 2, 2);

    // Shown bold like a required field but not added to m_obrigatorios; an empty regime is caught
    // separately in BtnConfirmarClick.
    auto *lRegime = new QLabel(QStringLiteral("Regime Tributário"), this);
    lRegime->setFont(negrito);
    DBLRegimeTributario = new QComboBox(this);
    DBLRegimeTributario->setObjectName(QStringLiteral("DBLRegimeTributario"));
    btnPesquisaRegimeTributario = new QToolButton(this);
    btnPesquisaRegimeTributario->setObjectName(QStringLiteral("btnPesquisaRegimeTributario"));
    btnPesquisaRegimeTributario->setText(QStringLiteral("..."));
    auto *hRegime = new QHBoxLayout;
    hRegime->addWidget(DBLRegimeTributario, 1);
    hRegime->addWidget(btnPesquisaRegimeTributario);
    grade->addWidget(lRegime, 8, 4, 1, 4);
    grade->addLayout(hRegime, 9, 4, 1, 4);
    Titulos.insert(QStringLiteral("codregime"), lRegime);

    campo(QStringLiteral("cnpjcpf"), QStringLiteral("CNPJ / CPF"), 18, true, 10, 0, 3);
    campo(QStringLiteral("inscricaoestadualrg"), QStringLiteral("Insc. Est. / RG"), 20, false, 10, 3, 3);
    campo(QStringLiteral("inscricaomunicipal"), QStringLiteral("Inscrição Municipal"), 10, false, 10, 6, 2);
    campo(QStringLiteral("email"), QStringLiteral("E-mail"), 100, false, 12, 0, 4);
    campo(QStringLiteral("site"), QStringLiteral("Site"), 100, false, 12, 4, 4);
    campo(QStringLiteral("cpfresponsavel"), QStringLiteral("CPF Responsável"), 18, false, 14, 0, 3);
    campo(QStringLiteral("cei"), QStringLiteral("CEI"), 12, false, 14, 3, 2);
    // Digits only.
    for (const char *c : {"cpfresponsavel", "cei"})
        Campos.value(QString::fromLatin1(c))
            ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnSuporte = new QPushButton(QStringLiteral("S&uporte"), this);
    BtnSuporte->setObjectName(QStringLiteral("BtnSuporte"));
    // With no auto-default button, Enter in a field does not press Confirmar; the event filter
    // turns it into moving to the next field instead.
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

    // The combos get the filter only for Enter navigation. The focus-out check applies to
    // QLineEdit alone; the edits get the filter in campo.
    for (QWidget *w : {static_cast<QWidget *>(DBLCidade), static_cast<QWidget *>(DBLRegimeTributario)})
        w->installEventFilter(this);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFEmitente::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFEmitente::BtnCancelarClick);
    connect(BtnSuporte, &QPushButton::clicked, this, &TFEmitente::BtnSuporteClick);
    connect(btnPesquisaCidade, &QToolButton::clicked, this, &TFEmitente::btnPesquisaCidadeClick);
    connect(btnPesquisaRegimeTributario, &QToolButton::clicked, this, &TFEmitente::btnPesquisaRegimeTributarioClick);
}

// Creates the bold-if-required label and its edit, sets the edit's object name to "DBEdit_" plus
// the column, and makes the edit the label's buddy. It records both widgets under the column name,
// and appends a required edit to m_obrigatorios in call order, with its title for the alert.
QLineEdit *TFEmitente::campo(const QString &coluna, const QString &titulo, int tamanho, bool obrigatorio, int linha,
                             int coluna0, int largura)
{
    auto *l = new QLabel(titulo, this);
    if (obrigatorio) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto *e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + coluna);
    e->setMaxLength(tamanho);
    e->installEventFilter(this);
    l->setBuddy(e);
    Campos.insert(coluna, e);
    Titulos.insert(coluna, l);
    if (obrigatorio) {
        m_obrigatorios << e;
        m_tituloObrigatorio.insert(e, titulo);
    }
    m_grade->addWidget(l, linha, coluna0, 1, largura);
    m_grade->addWidget(e, linha + 1, coluna0, 1, largura);
    return e;
}

// Rebuilds the combo with a blank first item whose data is 0, then one item per (code, text) pair.
// The item whose data equals atual is selected only when atual > 0 and present. For example, atual
// 7 not in the list selects index 0, data 0, which the required check treats as empty.
void TFEmitente::carregarLista(QComboBox *combo, const QList<QPair<int, QString>> &itens, int atual)
{
    combo->clear();
    combo->addItem(QString(), 0);
    for (const auto &i : itens)
        combo->addItem(i.second, i.first);
    const int idx = combo->findData(atual);
    combo->setCurrentIndex(atual > 0 && idx >= 0 ? idx : 0);
}

// With no emitente row the record is empty: m_codemitente becomes 0 (Inserindo() is true), every
// edit is cleared and both lookups select the blank item. Each search button is enabled only when
// its search action is registered.
void TFEmitente::Carregar()
{
    const QSqlDatabase db = DefaultConnection();
    const QSqlRecord r = LerEmitente(db);
    m_codemitente = r.isEmpty() ? 0 : r.value(QStringLiteral("codemitente")).toInt();
    for (auto it = Campos.cbegin(); it != Campos.cend(); ++it)
        it.value()->setText(r.isEmpty() ? QString() : r.value(it.key()).toString().trimmed());
    const int cidade = r.isEmpty() ? 0 : r.value(QStringLiteral("codcidade")).toInt();
    const int regime = r.isEmpty() ? 0 : r.value(QStringLiteral("codregime")).toInt();
    carregarLista(DBLCidade, ListaLoockupCidade(db), cidade);
    carregarLista(DBLRegimeTributario, ListaLoockupRegimeTributario(db), regime);
    btnPesquisaCidade->setEnabled(bool(Acoes::Obter<Acoes::PesquisaLookup>(Acoes::CidadePesquisa)));
    btnPesquisaRegimeTributario->setEnabled(
        bool(Acoes::Obter<Acoes::PesquisaLookup>(Acoes::RegimeTributarioPesquisa)));
}

// The first empty field in creation order gets an alert and the focus, and the check stops there.
// An edit counts as empty when it holds only whitespace; a combo counts as empty when its selected
// data is 0 or less, as for the blank item.
bool TFEmitente::camposObrigatoriosOk()
{
    for (QWidget *w : m_obrigatorios) {
        bool vazio = false;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            vazio = e->text().trimmed().isEmpty();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            vazio = c->currentData().toInt() <= 0;
        if (vazio) {
            MostrarAlerta(m_tituloObrigatorio.value(w) + QStringLiteral(" Não Informado"), TAPressioneESC);
            w->setFocus();
            return false;
        }
    }
    return true;
}

// A thrown error, including the empty-regime check below, goes to GravarLogErro, and the method
// returns before the success alert with the dialog still open. Clearing the focus first fires
// FocusOut, so the last field is masked or validated before its text is read.
void TFEmitente::BtnConfirmarClick()
{
    try {
        // The pending edit is finished first (its exit check runs).
        if (QWidget *f = focusWidget())
            f->clearFocus();
        if (!camposObrigatoriosOk())
            return;
        if (DBLRegimeTributario->currentData().toInt() <= 0)
            throw std::runtime_error("O campo 'codregime' deve ter um valor");
        QHash<QString, QVariant> valores;
        for (auto it = Campos.cbegin(); it != Campos.cend(); ++it)
            valores.insert(it.key(), it.value()->text().trimmed());
        valores.insert(QStringLiteral("codcidade"), DBLCidade->currentData().toInt());
        valores.insert(QStringLiteral("codregime"), DBLRegimeTributario->currentData().toInt());
        // GravarDadosEmitente returns the row's code, which replaces 0 after the first insert.
        // AbrirTabEmitente then reloads the module's cached row, so TDMConexao::CodEmitente sees
        // the saved data.
        m_codemitente = GravarDadosEmitente(DefaultConnection(), m_codemitente, valores);
        if (TDMConexao *dm = TDMConexao::instancia())
            dm->AbrirTabEmitente();
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("Emitente"), QStringLiteral("GravarEmitente"),
                      textoExcecao(std::current_exception()), true, false);
        return;
    }
    MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    m_fechando = true;
    accept();
}

// m_fechando is set before the focus is cleared, so the field being left is not masked or
// validated on cancel. reject() runs even when the alert throws.
void TFEmitente::BtnCancelarClick()
{
    try {
        m_fechando = true;
        if (QWidget *f = focusWidget())
            f->clearFocus();
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("Emitente"), QStringLiteral("FecharEmitente"),
                      textoExcecao(std::current_exception()), true, false);
    }
    reject();
}

void TFEmitente::BtnSuporteClick()
{
    try {
        if (QWidget *f = focusWidget())
            f->clearFocus();
        AbrirSuporte();
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("Emitente"), QStringLiteral("BtnSuporteClick"),
                      textoExcecao(std::current_exception()), true, false);
    }
}

// Does nothing when no city search action is registered. A positive code reloads the whole lookup
// list, not just the selection, before selecting the code, so the code can be selected even if it
// was not in the list loaded earlier. A result of 0 or less keeps the current choice.
void TFEmitente::btnPesquisaCidadeClick()
{
    try {
        auto pesquisa = Acoes::Obter<Acoes::PesquisaLookup>(Acoes::CidadePesquisa);
        if (!pesquisa)
            return;
        const int codigo = pesquisa(this);
        if (codigo > 0)
            carregarLista(DBLCidade, ListaLoockupCidade(DefaultConnection()), codigo);
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("cidade"), QStringLiteral("btnPesquisaCidadeClick"),
                      textoExcecao(std::current_exception()), true, false);
    }
}

// Same flow as the city search, for the tax regime lookup and its own action.
void TFEmitente::btnPesquisaRegimeTributarioClick()
{
    try {
        auto pesquisa = Acoes::Obter<Acoes::PesquisaLookup>(Acoes::RegimeTributarioPesquisa);
        if (!pesquisa)
            return;
        const int codigo = pesquisa(this);
        if (codigo > 0)
            carregarLista(DBLRegimeTributario, ListaLoockupRegimeTributario(DefaultConnection()), codigo);
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("regimetributario"),
                      QStringLiteral("btnPesquisaRegimeTributarioClick"), textoExcecao(std::current_exception()), true,
                      false);
    }
}

// Finds the column by reverse lookup of the edit in Campos. "cnpjcpf" is always checked, even when
// blank, and the text is written back only when ValidaDocumentoCampo returns true.
void TFEmitente::aoSairDoCampo(QLineEdit *e)
{
    const QString coluna = Campos.key(e);
    if (camposTelefone().contains(coluna)) {
        e->setText(MascaraTelefone(e->text()));
    } else if (coluna == QLatin1String("cnpjcpf") || coluna == QLatin1String("cpfresponsavel")) {
        // The optional "CPF Responsável" is checked only when filled.
        if (coluna == QLatin1String("cpfresponsavel") && e->text().trimmed().isEmpty())
            return;
        QString valor = e->text();
        if (ValidaDocumentoCampo(valor, true))
            e->setText(valor);
    }
}

// Enter and Return are consumed and only move the focus. FocusOut runs the exit check unless the
// dialog is closing. Errors are logged, and every event, FocusOut included, still goes on to
// QDialog::eventFilter.
bool TFEmitente::eventFilter(QObject *obj, QEvent *e)
{
    try {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !m_fechando) {
            if (auto *edit = qobject_cast<QLineEdit *>(obj))
                aoSairDoCampo(edit);
        }
    } catch (...) {
        GravarLogErro(QStringLiteral("Emitente"), QStringLiteral("Emitente"), QStringLiteral("OnExit"),
                      textoExcecao(std::current_exception()), true, false);
    }
    return QDialog::eventFilter(obj, e);
}

// Accept, reject and Esc all end here, so the flag is set on every close path.
void TFEmitente::done(int r)
{
    // No exit check of the field that loses the focus while the window closes.
    m_fechando = true;
    QDialog::done(r);
}

// Runs on the stack: Carregar fills the fields before the modal loop starts.
void AbrirJanelaEmitente(QWidget *dono)
{
    TFEmitente janela(dono);
    janela.Carregar();
    janela.exec();
}
