/*
 * Builds the controls of a register window from its field descriptions and lays them out on a
 * panel. Criar makes one field's caption, bound control and placed element; CriarLista makes a
 * lookup fed by a given list; Montar arranges fields into tabs, group boxes and grid rows;
 * MontarGrade arranges them as a table under shared column headings. Lookups and their search
 * buttons carry the field's Fonte and Habilitado as dynamic properties. CarregarListas reads those
 * properties afterwards to fill the lists from the action registry and to enable the buttons, so
 * it runs after the controls exist.
 */
#include "shell/framework/fabricacampos.h"

#include "core/base/erros.h"
#include "core/dados/datasource.h"
#include "core/ui/imagens.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/bindings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSet>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Module name that guarded receives for the click handlers below.
const QString kModulo = QStringLiteral("TFabricaCampos");
// Properties of the lookups and search buttons made here, read when their lists are loaded.
const char *const kFonte = "prxFonteLookup";
const char *const kHabilitado = "prxHabilitado";

void negritoSublinhado(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setUnderline(true);
    w->setFont(f);
}

// Wraps a box layout in a bare widget owned by pai, with no margins and 2 px spacing, so that a
// control and its buttons fill one grid cell as one element.
QWidget *semMargens(QWidget *pai, QBoxLayout *layout)
{
    auto *w = new QWidget(pai);
    w->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return w;
}

// Enabled only when the field is Habilitado and the registry holds a PesquisaLookup routine named
// Fonte + ".Pesquisa", e.g. Fonte "cFuncoesModuloCidade" needs "cFuncoesModuloCidade.Pesquisa".
void habilitarPesquisa(QToolButton *b)
{
    const QString fonte = b->property(kFonte).toString();
    b->setEnabled(b->property(kHabilitado).toBool()
                  && bool(Acoes::Obter<Acoes::PesquisaLookup>(fonte + QStringLiteral(".Pesquisa"))));
}

// The lookup and its "...": the button opens the search of the register the lookup lists.
QWidget *criarLookup(const TCampoCadastro &c, DataSource *fonte, QWidget *pai, TControleCampo &r)
{
    auto *linha = semMargens(pai, new QHBoxLayout);
    auto *combo = new TDBLookupComboBoxC(linha);
    combo->setObjectName(QStringLiteral("edt") + c.Coluna);
    combo->setDataSource(fonte);
    combo->setDataField(c.Coluna);
    combo->_04VerificaDuplicado = c.VerificaDuplicado;
    combo->setProperty(kFonte, c.Fonte);
    combo->setProperty(kHabilitado, c.Habilitado);
    auto *botao = new QToolButton(linha);
    botao->setObjectName(QStringLiteral("btnPesquisa") + c.Coluna);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Pesquisar"));
    botao->setProperty(kFonte, c.Fonte);
    botao->setProperty(kHabilitado, c.Habilitado);
    // The combo is held through QPointer, so a click after it is gone does nothing. The routine is
    // looked up at each click rather than captured, and the button is the context, so the
    // connection ends with it.
    QObject::connect(botao, &QToolButton::clicked, botao, [combo = QPointer<TDBLookupComboBoxC>(combo), f = c.Fonte] {
        guarded(kModulo, f, QStringLiteral("PesquisaClick"), [&] {
            auto pesquisa = Acoes::Obter<Acoes::PesquisaLookup>(f + QStringLiteral(".Pesquisa"));
            if (pesquisa && combo)
                pesquisa(combo);
        });
    });
    // State at creation; CarregarListas applies the same test again to every button that carries a
    // Fonte.
    habilitarPesquisa(botao);
    linha->layout()->addWidget(combo);
    linha->layout()->addWidget(botao);
    // Stretch index 0 is the combo: it takes the spare width while the button keeps its own size.
    static_cast<QHBoxLayout *>(linha->layout())->setStretch(0, 1);
    r.Controle = combo;
    r.BotaoPesquisa = botao;
    return linha;
}

// The picture and the buttons that load it from a file or clear it.
QWidget *criarImagem(const TCampoCadastro &c, DataSource *fonte, QWidget *pai, TControleCampo &r)
{
    auto *linha = semMargens(pai, new QHBoxLayout);
    auto *imagem = new QLabel(linha);
    imagem->setObjectName(QStringLiteral("img") + c.Coluna);
    imagem->setFrameShape(QFrame::Box);
    // Fixed 100×120 frame with scaled contents: any picture is stretched to fill it.
    imagem->setFixedSize(100, 120);
    imagem->setScaledContents(true);
    auto *binding = new PictureBinding(imagem, fonte, c.Coluna);
    auto *botoes = semMargens(linha, new QVBoxLayout);
    auto *procurar = new QPushButton(QStringLiteral("Procurar"), botoes);
    procurar->setObjectName(QStringLiteral("btnProcurar") + c.Coluna);
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), botoes);
    limpar->setObjectName(QStringLiteral("btnLimpar") + c.Coluna);
    for (QPushButton *b : {procurar, limpar}) {
        // Not auto-default, so in a dialog neither button becomes the one that Enter presses.
        b->setAutoDefault(false);
        b->setEnabled(c.Habilitado);
        botoes->layout()->addWidget(b);
    }
    static_cast<QVBoxLayout *>(botoes->layout())->addStretch(1);
    const QString coluna = c.Coluna;
    // The binding is the context, so these connections end with it. When LocalizaImagem returns
    // false, nothing is loaded and the picture stays as it was.
    QObject::connect(procurar, &QPushButton::clicked, binding, [binding, coluna] {
        guarded(kModulo, coluna, QStringLiteral("ProcurarClick"), [&] {
            QByteArray dados;
            if (LocalizaImagem(dados))
                binding->carregar(dados);
        });
    });
    QObject::connect(limpar, &QPushButton::clicked, binding, [binding, coluna] {
        // Clearing goes through the same carregar as a chosen file, with an empty byte array.
        guarded(kModulo, coluna, QStringLiteral("LimparClick"), [&] { binding->carregar(QByteArray()); });
    });
    // Picture pinned to the top, then the button column, then a stretch that keeps both at the
    // left of the row.
    static_cast<QHBoxLayout *>(linha->layout())->addWidget(imagem, 0, Qt::AlignTop);
    linha->layout()->addWidget(botoes);
    static_cast<QHBoxLayout *>(linha->layout())->addStretch(1);
    r.Controle = imagem;
    return linha;
}

// The radio buttons of a field in a frame captioned with its title, one per item.
QWidget *criarRadio(const TCampoCadastro &c, DataSource *fonte, QWidget *pai)
{
    // The group box carries the caption, so Criar gives this field no separate label and returns
    // the box as both Controle and Elemento.
    auto *grupo = new QGroupBox(c.Titulo, pai);
    grupo->setObjectName(QStringLiteral("rg") + c.Coluna);
    auto *layout = new QVBoxLayout(grupo);
    QList<QAbstractButton *> botoes;
    for (int i = 0; i < c.Itens.size(); ++i) {
        auto *b = new QRadioButton(c.Itens.at(i), grupo);
        b->setObjectName(QStringLiteral("rb") + c.Coluna + QString::number(i));
        layout->addWidget(b);
        botoes << b;
    }
    // The stored values are Valores, or the item texts themselves when Valores is empty.
    auto *binding = new RadioBinding(grupo, botoes, c.Valores.isEmpty() ? c.Itens : c.Valores, fonte, c.Coluna);
    if (!c.Habilitado) {
        // Replacing onState keeps every button disabled whenever the binding calls it; the direct
        // call disables them at once.
        binding->link()->onState = [botoes] {
            for (QAbstractButton *b : botoes)
                b->setEnabled(false);
        };
        binding->link()->onState();
    }
    if (c.TituloNegrito)
        negritoSublinhado(grupo);
    grupo->setToolTip(c.Dica);
    return grupo;
}

TDBEditC *criarEdit(const TCampoCadastro &c, QWidget *pai)
{
    // tcHora gets the time edit; every other line kind shares TDBEditC and differs only in the
    // settings below.
    TDBEditC *e = c.Tipo == tcHora ? new TDBHoraEditC(pai) : new TDBEditC(pai);
    if (c.Tamanho > 0) {
        // The edit takes the column's width whenever its field changes; a width given here wins.
        e->setMaxLength(c.Tamanho);
        // The previous onState is captured and runs first, then the given length is set again. For
        // example, Tamanho 10 on a 60-character column keeps maxLength at 10 after each field
        // change.
        e->link()->onState = [e, padrao = e->link()->onState, tamanho = c.Tamanho] {
            if (padrao)
                padrao();
            e->setMaxLength(tamanho);
        };
    }
    if (c.Tipo == tcInteiro || c.Tipo == tcDecimal || c.Tipo == tcMoeda)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Five characters need no more room than this.
    if (c.Tipo == tcHora)
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 12);
    if (c.Tipo == tcSecreto)
        e->setEchoMode(QLineEdit::Password);
    e->_03SomenteNumeros = c.SomenteNumeros;
    e->_04VerificaDuplicado = c.VerificaDuplicado;
    return e;
}

} // namespace

// ---------------------------------------------------------------- factory

TControleCampo TFabricaCampos::Criar(const TCampoCadastro &c, DataSource *Fonte, QWidget *Pai)
{
    // Check boxes and radio groups caption themselves and return early with a null Titulo; every
    // other kind gets a label and an editor below.
    TControleCampo r;
    if (c.Tipo == tcCheck) {
        auto *box = new QCheckBox(c.Titulo, Pai);
        box->setObjectName(QStringLiteral("chk") + c.Coluna);
        auto *binding = new CheckBinding(box, Fonte, c.Coluna);
        if (c.TituloNegrito)
            negritoSublinhado(box);
        if (!c.Habilitado) {
            // The binding enables the box whenever its field can be changed.
            binding->link()->onState = [box] { box->setEnabled(false); };
            // Disabled at once as well, not only when the binding next calls onState.
            box->setEnabled(false);
        }
        box->setToolTip(c.Dica);
        // Controle is the bound control, Elemento what the layout places. They differ only for
        // lookups and pictures, whose Elemento is a row that also holds their buttons.
        r.Controle = r.Elemento = box;
        return r;
    }
    if (c.Tipo == tcRadio) {
        r.Controle = r.Elemento = criarRadio(c, Fonte, Pai);
        return r;
    }

    r.Titulo = new QLabel(c.Titulo, Pai);
    r.Titulo->setObjectName(QStringLiteral("lb") + c.Coluna);
    {
        // The caption turns bold while its field has the focus: room for that from the start.
        QFont negrito = r.Titulo->font();
        negrito.setBold(true);
        // Plus 2 px: a caption 80 px wide in bold gets a minimum width of 82, so the layout does
        // not shift when it turns bold.
        r.Titulo->setMinimumWidth(QFontMetrics(negrito).horizontalAdvance(c.Titulo) + 2);
    }
    // opcoes holds the control's TOpcoesC side, so that binding and caption linking are done once
    // below for every kind that has one. A picture leaves it null and binds through its
    // PictureBinding.
    TOpcoesC *opcoes = nullptr;
    switch (c.Tipo) {
    case tcLookup:
        r.Elemento = criarLookup(c, Fonte, Pai, r);
        // The cast holds because criarLookup has just set r.Controle to the combo.
        opcoes = static_cast<TDBLookupComboBoxC *>(r.Controle);
        break;
    case tcImagem:
        r.Elemento = criarImagem(c, Fonte, Pai, r);
        break;
    case tcData: {
        auto *d = new TDBDateEditC(Pai);
        d->_03SomenteNumeros = c.SomenteNumeros;
        r.Controle = r.Elemento = d;
        opcoes = d;
        break;
    }
    case tcCombo: {
        auto *cb = new TDBComboBoxC(Pai);
        // Editable only with ComboLivre; otherwise only the fixed items can be chosen.
        cb->setEditable(c.ComboLivre);
        cb->addItems(c.Itens);
        // Its fixed items give its width already before it is shown (the columns side by side
        // are balanced on it).
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cb->Valores = c.Valores;
        r.Controle = r.Elemento = cb;
        opcoes = cb;
        break;
    }
    case tcMemo: {
        auto *m = new TDBMemoC(Pai);
        r.Controle = r.Elemento = m;
        opcoes = m;
        break;
    }
    default: {
        TDBEditC *e = criarEdit(c, Pai);
        r.Controle = r.Elemento = e;
        opcoes = e;
        break;
    }
    }
    // Names set by the helpers stay ("edt" for lookups, "img" for pictures); the rest get "edt" +
    // column, e.g. "edtNome".
    if (r.Controle->objectName().isEmpty())
        r.Controle->setObjectName(QStringLiteral("edt") + c.Coluna);
    // Binds the control to Fonte's column and links its caption. The required flag comes last
    // because it styles the caption just linked.
    if (opcoes) {
        opcoes->setDataSource(Fonte);
        opcoes->setDataField(c.Coluna);
        opcoes->set_02Titulo(r.Titulo);
        opcoes->set_01Obrigatorio(c.Obrigatorio);
    }
    // After the required flag, which styles (or unstyles) the caption itself.
    if (c.TituloNegrito)
        negritoSublinhado(r.Titulo);
    // The buddy lets the label's mnemonic move focus to the control.
    r.Titulo->setBuddy(r.Controle);
    // Habilitado is applied here to the control only; a lookup's search button follows it through
    // its kHabilitado property.
    r.Controle->setEnabled(c.Habilitado);
    r.Controle->setToolTip(c.Dica);
    return r;
}

// A lookup whose list comes from the given DataSource with the named key and display columns. It
// has no search button and no kFonte property, so CarregarListas passes it by.
TControleCampo TFabricaCampos::CriarLista(const TCampoCadastro &Campo, DataSource *Fonte, QWidget *Pai,
                                          DataSource *Lista, const QString &Chave, const QString &Texto)
{
    const TCampoCadastro &c = Campo;
    TControleCampo r;
    r.Titulo = new QLabel(c.Titulo, Pai);
    r.Titulo->setObjectName(QStringLiteral("lb") + c.Coluna);
    auto *combo = new TDBLookupComboBoxC(Pai);
    combo->setObjectName(QStringLiteral("edt") + c.Coluna);
    combo->setDataSource(Fonte);
    combo->setDataField(c.Coluna);
    combo->setKeyField(Chave);
    combo->setListField(Texto);
    if (Lista)
        combo->setListSource(Lista);
    combo->set_02Titulo(r.Titulo);
    combo->set_01Obrigatorio(c.Obrigatorio);
    combo->_04VerificaDuplicado = c.VerificaDuplicado;
    if (c.TituloNegrito)
        negritoSublinhado(r.Titulo);
    r.Titulo->setBuddy(combo);
    combo->setEnabled(c.Habilitado);
    combo->setToolTip(c.Dica);
    r.Controle = r.Elemento = combo;
    return r;
}

// Walks Campos in order and opens a new grid whenever the tab or the group differs from the
// previous field's. Tab pages are made on first use; fields without an Aba go into the panel's own
// layout, in order with the tab widget.
QHash<QString, TControleCampo> TFabricaCampos::Montar(const QList<TCampoCadastro> &Campos, DataSource *Fonte,
                                                      QWidget *Painel)
{
    QHash<QString, TControleCampo> feitos;
    auto *raiz = new QVBoxLayout(Painel);
    QTabWidget *abas = nullptr;
    struct Pagina
    {
        QVBoxLayout *layout = nullptr;
        QWidget *dono = nullptr;
        QHBoxLayout *fila = nullptr; // the group boxes of the current row, side by side
    };
    QHash<QString, Pagina> paginas;
    Pagina semAba{raiz, Painel};
    QGridLayout *grade = nullptr;
    QList<QGridLayout *> grades;
    QWidget *donoGrade = nullptr;
    QString abaAtual, grupoAtual;
    int linha = -1, coluna = 0;
    QSet<QWidget *> altos; // memos and pictures

    for (const TCampoCadastro &c : Campos) {
        // Also true for the first field, which has no grid yet, so a grid is always open before
        // Criar.
        const bool novaPagina = !grade || c.Aba != abaAtual;
        // A tab seen before reuses its page, so the fields of one tab need not be consecutive; a
        // returning tab still opens a new grid below its earlier ones.
        if (novaPagina && !c.Aba.isEmpty() && !paginas.contains(c.Aba)) {
            if (!abas) {
                abas = new QTabWidget(Painel);
                abas->setObjectName(QStringLiteral("PageControl1"));
                raiz->addWidget(abas, 1);
            }
            auto *w = new QWidget;
            // Pages are named Tab1, Tab2, … in order of creation.
            w->setObjectName(QStringLiteral("Tab") + QString::number(abas->count() + 1));
            abas->addTab(w, c.Aba);
            paginas.insert(c.Aba, Pagina{new QVBoxLayout(w), w});
        }
        if (novaPagina || c.Grupo != grupoAtual) {
            // paginas[c.Aba] already exists here, since a non-empty Aba got its page above.
            Pagina &p = c.Aba.isEmpty() ? semAba : paginas[c.Aba];
            grade = new QGridLayout;
            grades << grade;
            if (c.Grupo.isEmpty()) {
                donoGrade = p.dono;
                p.layout->addLayout(grade);
                // An ungrouped grid ends the row of group boxes, so a later group with MesmaLinha
                // starts a new row.
                p.fila = nullptr;
            } else {
                auto *g = new QGroupBox(c.Grupo, p.dono);
                g->setLayout(grade);
                donoGrade = g;
                // A group whose first field says MesmaLinha goes right of the group before it.
                if (!c.MesmaLinha || !p.fila) {
                    p.fila = new QHBoxLayout;
                    p.layout->addLayout(p.fila);
                }
                p.fila->addWidget(g);
            }
            abaAtual = c.Aba;
            grupoAtual = c.Grupo;
            // Starts at -1 so the next field opens row 0; a MesmaLinha on a grid's first field
            // therefore still takes a row of its own.
            linha = -1;
        }
        const TControleCampo r = Criar(c, Fonte, donoGrade);
        // Each field takes two grid columns, caption then element. Fields A, B (MesmaLinha), C
        // give A at row 0 columns 0–1, B at row 0 columns 2–3, and C at row 1 columns 0–1.
        if (c.MesmaLinha && linha >= 0) {
            coluna += 2;
        } else {
            ++linha;
            coluna = 0;
        }
        // A tall control (memo, picture) has its caption at its top.
        if (r.Titulo)
            grade->addWidget(r.Titulo, linha, coluna,
                             c.Tipo == tcMemo || c.Tipo == tcImagem ? Qt::AlignTop : Qt::Alignment());
        grade->addWidget(r.Elemento, linha, coluna + 1);
        // Element columns stretch, while caption columns keep their own width.
        grade->setColumnStretch(coluna + 1, 1);
        if (c.Tipo == tcMemo || c.Tipo == tcImagem)
            altos.insert(r.Elemento);
        feitos.insert(c.Coluna, r);
    }
    // Fields side by side get columns of one width: otherwise a window sized to its contents
    // leaves a long combo's column wide and the edits beside it narrow. A memo or a picture
    // sets no width for the line fields (its own is wider than any of them needs).
    for (QGridLayout *g : std::as_const(grades)) {
        // With fewer than 4 columns, no field stands beside another and there is nothing to
        // balance.
        if (g->columnCount() < 4)
            continue;
        int largura = 0;
        // Odd columns hold the elements. The widest sizeHint among them becomes every element
        // column's minimum: hints of 120, 200 and 90 give all of them 200.
        for (int col = 1; col < g->columnCount(); col += 2)
            for (int lin = 0; lin < g->rowCount(); ++lin)
                if (QLayoutItem *it = g->itemAtPosition(lin, col); it && it->widget() && !altos.contains(it->widget()))
                    largura = std::max(largura, it->widget()->sizeHint().width());
        for (int col = 1; col < g->columnCount(); col += 2)
            g->setColumnMinimumWidth(col, largura);
    }
    // A closing stretch on each page, and on the panel when there are no tabs, keeps the fields at
    // the top; with tabs, the tab widget's stretch of 1 takes the spare height.
    for (const Pagina &p : std::as_const(paginas))
        p.layout->addStretch(1);
    if (!abas)
        raiz->addStretch(1);
    // Keyed by column name: a column given twice keeps only its last controls.
    return feitos;
}

// Lays fields out as a table: Colunas are headings on row 0, Linhas optional captions in column 0,
// and Campos[i][j] sits at row i+1 under heading j. Where a heading exists, it replaces the cell's
// own caption and is shared by every cell in that column.
QHash<QString, TControleCampo> TFabricaCampos::MontarGrade(const TGradeCampos &Grade, DataSource *Fonte,
                                                           QWidget *Painel)
{
    QHash<QString, TControleCampo> feitos;
    auto *grade = new QGridLayout(Painel);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(2);
    // Row captions take column 0 only when Linhas has entries; otherwise the fields start at
    // column 0.
    const int primeira = Grade.Linhas.isEmpty() ? 0 : 1;
    QList<QLabel *> cabecalhos;
    for (int c = 0; c < Grade.Colunas.size(); ++c) {
        auto *l = new QLabel(Grade.Colunas.at(c), Painel);
        l->setObjectName(QStringLiteral("lbColuna") + QString::number(c + 1));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grade->addWidget(l, 0, primeira + c);
        cabecalhos << l;
    }
    for (int linha = 0; linha < Grade.Campos.size(); ++linha) {
        if (linha < Grade.Linhas.size()) {
            auto *l = new QLabel(Grade.Linhas.at(linha), Painel);
            l->setObjectName(QStringLiteral("lbLinha") + QString::number(linha + 1));
            grade->addWidget(l, linha + 1, 0);
        }
        const QList<TCampoCadastro> &campos = Grade.Campos.at(linha);
        for (int c = 0; c < campos.size(); ++c) {
            const TCampoCadastro &campo = campos.at(c);
            // An empty Coluna leaves its cell blank, so the later fields of the row stay under
            // their own headings.
            if (campo.Coluna.isEmpty())
                continue;
            TControleCampo r = Criar(campo, Fonte, Painel);
            if (r.Titulo && c < cabecalhos.size()) {
                // Criar's label is deleted and the heading becomes the caption. Cells beyond the
                // headings keep Criar's label.
                delete r.Titulo;
                r.Titulo = cabecalhos.at(c);
                if (auto *o = dynamic_cast<TOpcoesC *>(r.Controle)) {
                    o->set_02Titulo(r.Titulo);
                    // The heading is shared: its plain style stays, a required cell does not restyle it.
                    if (campo.Obrigatorio) {
                        QFont f = r.Titulo->font();
                        f.setBold(false);
                        f.setUnderline(false);
                        r.Titulo->setFont(f);
                    }
                }
            }
            // Check boxes keep their natural width at the left of the cell instead of filling it.
            grade->addWidget(r.Elemento, linha + 1, primeira + c, campo.Tipo == tcCheck ? Qt::AlignLeft : Qt::Alignment());
            feitos.insert(campo.Coluna, r);
        }
    }
    // Stretch in the first column and row past the table keeps the cells packed at the top left.
    grade->setColumnStretch(grade->columnCount(), 1);
    grade->setRowStretch(grade->rowCount(), 1);
    return feitos;
}

// Fills each lookup that Criar made from its Fonte + ".Lista" routine, disabling afterwards those
// whose field is not Habilitado so that the disable has the last word. It then re-tests every
// search button that carries a Fonte. A null form does nothing.
void TFabricaCampos::CarregarListas(QWidget *Form)
{
    if (!Form)
        return;
    for (TDBLookupComboBoxC *c : Form->findChildren<TDBLookupComboBoxC *>()) {
        const QString fonte = c->property(kFonte).toString();
        if (fonte.isEmpty())
            continue;
        if (auto lista = Acoes::Obter<Acoes::ListaLookup>(fonte + QStringLiteral(".Lista")))
            lista(c);
        if (!c->property(kHabilitado).toBool())
            c->setEnabled(false);
    }
    for (QToolButton *b : Form->findChildren<QToolButton *>())
        if (!b->property(kFonte).toString().isEmpty())
            habilitarPesquisa(b);
}
