/*
 * Builds the report-filter form: a required column lookup above a tab widget whose tabs are
 * hidden, with one page per kind of column (number, text, date). Each page has its own comparison
 * combo, bound to the filtro field, and its own default-value input. The column's tipocampo picks
 * the page, both on show for an existing record and whenever the lookup changes, and ValorPadrao
 * returns what is typed on the page shown. Confirmar demands a comparison and refuses a default
 * value that does not parse as the page's kind before handing over to the base class.
 */
#include "shell/relatorios/cadastrofiltro.h"

#include "core/base/interacao.h"
#include "core/dados/filtrosql.h"
#include "shell/framework/controles.h"
#include "shell/framework/fabricacampos.h"
#include "shell/relatorios/editfiltroc.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Creates one page, adds it to abas and returns it; combo is created here and written through the
// reference, while entrada simply receives the editor passed in.
QWidget *pagina(QTabWidget *abas, const QString &nome, const QString &titulo, const QStringList &filtros,
                DataSource *fonte, TDBComboBoxC *&combo, QWidget *&entrada, QWidget *editor)
{
    auto *p = new QWidget;
    p->setObjectName(nome);
    auto *g = new QGridLayout(p);
    auto *lbFiltro = new QLabel(QStringLiteral("Filtro"), p);
    combo = new TDBComboBoxC(p);
    // Named after the page minus its first three letters: "TabDate" gives "cbFiltroDate".
    combo->setObjectName(QStringLiteral("cbFiltro") + nome.mid(3));
    // Not editable, so only the listed comparisons can be chosen.
    combo->setEditable(false);
    combo->addItems(filtros);
    // The combos of all three pages bind to the same filtro field of the same data source.
    combo->setDataSource(fonte);
    combo->setDataField(QStringLiteral("filtro"));
    combo->set_02Titulo(lbFiltro);
    lbFiltro->setBuddy(combo);
    auto *lbValor = new QLabel(QStringLiteral("Valor Padrão"), p);
    // The editors are created without a parent by the caller and are handed to their page here.
    editor->setParent(p);
    entrada = editor;
    lbValor->setBuddy(editor);
    g->addWidget(lbFiltro, 0, 0);
    g->addWidget(combo, 1, 0);
    g->addWidget(lbValor, 0, 1);
    g->addWidget(editor, 1, 1);
    g->setRowStretch(2, 1);
    abas->addTab(p, titulo);
    return p;
}

} // namespace

TFCadastroFiltro::TFCadastroFiltro(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroFiltro"), QStringLiteral("Cadastro Filtro"), QSize(380, 200));
    auto *g = new QGridLayout(PainelSuperior);
    const TControleCampo coluna = TFabricaCampos::CriarLista({.Coluna = "campo", .Titulo = "Campo", .Obrigatorio = true},
                                                             DSTabela, PainelSuperior);
    QLabel *titulo = coluna.Titulo;
    DBLookupComboBoxC1 = static_cast<TDBLookupComboBoxC *>(coluna.Controle);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBLookupComboBoxC1->_OnChange = [this](QWidget *) {
        Comandos->Executar(QStringLiteral("DBLookupComboBoxC1Change"), [this] { DBLookupComboBoxC1Change(); });
    };
    g->addWidget(titulo, 0, 0);
    g->addWidget(DBLookupComboBoxC1, 1, 0);

    PageControl1 = new QTabWidget(PainelSuperior);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide(); // the column's kind chooses the page
    g->addWidget(PageControl1, 2, 0);
    g->setRowStretch(2, 1);

    edtInteiro = new TEditFiltroC;
    edtInteiro->setObjectName(QStringLiteral("edtInteiro"));
    // Starts out as a whole number; mostrarPagina switches it to decimal for float columns.
    edtInteiro->setTipoValor(TInteiro);
    edtString = new QLineEdit;
    edtString->setObjectName(QStringLiteral("edtString"));
    edtDate = new TEditFiltroC;
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setTipoValor(TData);
    edtDate->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    QWidget *entrada = nullptr;
    TabInteiroFloat = pagina(PageControl1, QStringLiteral("TabInteiroFloat"), QStringLiteral("Número"),
                             {QStringLiteral("Maior ou Igual"), QStringLiteral("Menor ou Igual"), QStringLiteral("Maior"),
                              QStringLiteral("Menor"), QStringLiteral("Igual"), QStringLiteral("Diferente")},
                             DSTabela, cbFiltroInteiroFloat, entrada, edtInteiro);
    TabString = pagina(PageControl1, QStringLiteral("TabString"), QStringLiteral("Texto"),
                       {QStringLiteral("Igual"), QStringLiteral("Diferente"), QStringLiteral("Contém"),
                        QStringLiteral("Não Contém")},
                       DSTabela, cbFiltroString, entrada, edtString);
    TabDate = pagina(PageControl1, QStringLiteral("TabDate"), QStringLiteral("Data"),
                     {QStringLiteral("Igual"), QStringLiteral("Menor ou Igual"), QStringLiteral("Menor"),
                      QStringLiteral("Maior"), QStringLiteral("Maior ou Igual")},
                     DSTabela, cbFiltroDate, entrada, edtDate);
}

void TFCadastroFiltro::mostrarPagina(const QString &tipocampo)
{
    // Any other kind, the empty one included, falls to the text page: a "TStringField" column or a
    // new record with no kind both show TabString.
    if (tipocampo == QLatin1String("TIntegerField") || tipocampo == QLatin1String("TFloatField")) {
        PageControl1->setCurrentWidget(TabInteiroFloat);
        // Both numeric kinds share one page; only the edit's value type changes, and
        // BtnConfirmarClick reads that type back to choose its check.
        edtInteiro->setTipoValor(tipocampo == QLatin1String("TFloatField") ? TFloat : TInteiro);
    } else if (tipocampo == QLatin1String("TDateField")) {
        PageControl1->setCurrentWidget(TabDate);
    } else {
        PageControl1->setCurrentWidget(TabString);
    }
}

QString TFCadastroFiltro::ValorPadrao() const
{
    QWidget *p = PageControl1->currentWidget();
    if (p == TabInteiroFloat)
        return edtInteiro->text();
    if (p == TabDate)
        return edtDate->text();
    return edtString->text();
}

void TFCadastroFiltro::FormShow()
{
    TFCadastroBasicoPadrao::FormShow();
    const DataSet *ds = DSTabela->dataSet();
    // A new record has no column yet, so the text page is shown and no stored value is loaded.
    if (!ds || ds->state() == DataSetState::Insert) {
        mostrarPagina(QString());
        return;
    }
    // The stored kind picks the page first, so the stored default value goes into the input of
    // that page.
    const QString tipo = ds->value(QStringLiteral("tipocampo")).toString();
    mostrarPagina(tipo);
    const QString valor = ds->value(QStringLiteral("valorpadrao")).toString();
    if (PageControl1->currentWidget() == TabInteiroFloat)
        edtInteiro->setText(valor);
    else if (PageControl1->currentWidget() == TabDate)
        edtDate->setText(valor);
    else
        edtString->setText(valor);
}

void TFCadastroFiltro::DBLookupComboBoxC1Change()
{
    // The kind is read from the lookup's list data set, at the row whose campo matches the chosen
    // key; with no list, an inactive list or no match, the page and the inputs stay as they were.
    DataSource *lista = DBLookupComboBoxC1->listSource();
    DataSet *ds = lista ? lista->dataSet() : nullptr;
    if (!ds || !ds->isActive() || !ds->locate(QStringLiteral("campo"), DBLookupComboBoxC1->keyValue()))
        return;
    mostrarPagina(ds->value(QStringLiteral("tipocampo")).toString());
    // Clearing drops a default typed for the previous column, which may not fit the new kind.
    if (PageControl1->currentWidget() == TabInteiroFloat)
        edtInteiro->clear();
    else if (PageControl1->currentWidget() == TabDate)
        edtDate->clear();
    else
        edtString->clear();
}

void TFCadastroFiltro::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    QWidget *p = PageControl1->currentWidget();
    // Only the combo of the page shown is checked for a comparison.
    const TDBComboBoxC *combo = p == TabInteiroFloat ? cbFiltroInteiroFloat : p == TabDate ? cbFiltroDate : cbFiltroString;
    if (combo->currentText().isEmpty()) {
        MostrarAlerta(QStringLiteral("Selecione o Filtro Para Continuar!"), TAPressioneESC);
        return;
    }
    // A default value that is not of the column's kind would be refused at every print.
    const QString valor = ValorPadrao();
    // An empty default value is accepted and skips both checks.
    if (!valor.isEmpty()) {
        // The check follows the type mostrarPagina set: DecimalDoTexto for a float column,
        // InteiroDoTexto for an integer one, so the same text can pass on one and fail on the
        // other.
        if (p == TabInteiroFloat
            && !(edtInteiro->TipoValor() == TFloat ? DecimalDoTexto(valor).has_value() : InteiroDoTexto(valor).has_value())) {
            MostrarAlerta(QStringLiteral("Informe um Número Válido!"), TAPressioneESC);
            edtInteiro->setFocus();
            return;
        }
        // Values on the text page are never checked.
        if (p == TabDate && !DataDoTexto(valor)) {
            MostrarAlerta(QStringLiteral("Informe uma Data Válida!"), TAPressioneESC);
            edtDate->setFocus();
            return;
        }
    }
    // Reached only after every check above has passed.
    TFCadastroBasicoPadrao::BtnConfirmarClick();
}
