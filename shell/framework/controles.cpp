/*
 * Implements the program's data-aware edit, date, time, combo, lookup and memo controls on top of
 * FieldLink. The constructors install FieldLink callbacks: onRead shows the field, onState sets
 * read-only state, and onFlush writes pending text. A user change first puts the record in edit
 * state through iniciarEdicao and sets FModificado. The text reaches the field later, when
 * gravarPendente runs through gravarModificado on a real focus exit or a flush. TOpcoesC, shared
 * by all the controls, highlights the title label while focused and numbers the controls as they
 * are created, so ControlesDoFormulario can return them sorted. The lookup combo shows a list
 * source's model directly and keeps its current item in step with m_keyValue.
 */
#include "shell/framework/controles.h"

#include "core/base/erros.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/formatacao.h"
#include "core/ui/interfacegrafica.h"
#include "core/ui/teclascampo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <atomic>

namespace {

// Process-wide creation counter. It is atomic so that every TOpcoesC constructor gets a distinct,
// increasing number; the first control created gets 1.
std::atomic<quint64> g_ordem{0};

// Module name passed to every guarded call in this file, together with the field name and the
// event name.
const QString kModulo = QStringLiteral("ControlesC");

// Focus moves into a drop-down list or to another window (a message, say) are neither
// entering nor leaving: no event, and pending text waits for the next real exit or post.
bool mudancaReal(const QFocusEvent *e)
{
    // Any other reason, such as a mouse click, Tab, Backtab or a shortcut, counts as a real entry
    // or exit.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// Key filter of _03SomenteNumeros: only character keys are filtered (backspace passes).
bool teclaRecusada(const QKeyEvent *e, const QString &permitidos)
{
    const QString t = e->text();
    // Keys that carry no text (arrows, function keys) are never refused. Neither are combinations
    // with Ctrl, Alt or Meta.
    if (t.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char('\b') || !c.isPrint())
        return false;
    // Only ASCII digits and the characters in permitidos pass. With ",." the keys '5' and ',' pass
    // and 'a' is refused. A non-ASCII digit is also refused, although isDigit alone would accept
    // it.
    return !(c.isDigit() && c.unicode() < 128) && !permitidos.contains(c);
}

QString nomeCampo(const TOpcoesC *c)
{
    // The bound field name, used as the context of error reports.
    return c->dataField();
}

// Puts the record in edit state for a change the user made. `lendo` is held while the
// edit runs, so the re-read it causes does not undo what was typed. False when refused.
bool iniciarEdicao(FieldLink *link, bool &lendo)
{
    lendo = true;
    bool ok = false;
    try {
        ok = link->edit();
    } catch (...) {
        // The flag is cleared before rethrowing, so a failed edit does not leave later re-reads
        // ignored for good.
        lendo = false;
        throw;
    }
    lendo = false;
    return ok;
}

} // namespace

// ---------------------------------------------------------------- options

TOpcoesC::TOpcoesC(QObject *dono)
    : FLink(new FieldLink(dono))
    , FOrdem(++g_ordem)
{
}

TOpcoesC::~TOpcoesC() = default;

void TOpcoesC::set_01Obrigatorio(bool valor)
{
    FObrigatorio = valor;
    // FTitulo is a QPointer, so a deleted label is skipped. With no label set, only the flag
    // changes: set_02Titulo just stores the label and does not style it.
    if (FTitulo) {
        QFont f = FTitulo->font();
        f.setBold(valor);
        f.setUnderline(valor);
        FTitulo->setFont(f);
    }
}

void TOpcoesC::entrar(QWidget *w)
{
    if (FTitulo) {
        const QFont atual = FTitulo->font();
        // The label's resting style is saved so that sair can restore it. While focused, the title
        // is bold and not underlined, even for a required field whose resting style is bold and
        // underlined.
        oldStyleBold = atual.bold();
        oldStyleUnderline = atual.underline();
        // Records that a style was saved; sair restores nothing until an entry with a label has
        // happened.
        FTemEstiloAntigo = true;
        QFont f = atual;
        f.setBold(true);
        f.setUnderline(false);
        FTitulo->setFont(f);
    }
    // _OnEnter runs after the title is highlighted.
    if (_OnEnter)
        _OnEnter(w);
}

void TOpcoesC::sair(QWidget *w)
{
    // Puts back the font saved by the last entrar, so a required field gets its bold underline
    // again once the focus leaves.
    if (FTitulo && FTemEstiloAntigo) {
        QFont f = FTitulo->font();
        f.setBold(oldStyleBold);
        f.setUnderline(oldStyleUnderline);
        FTitulo->setFont(f);
    }
    if (_OnExit)
        _OnExit(w);
}

void TOpcoesC::focoEntrou(QWidget *w, const QFocusEvent *e)
{
    // entrar runs inside guarded under the event name "DoEnter", with the field name as context.
    if (mudancaReal(e))
        guarded(kModulo, nomeCampo(this), QStringLiteral("DoEnter"), [&] { entrar(w); });
}

void TOpcoesC::focoSaiu(QWidget *w, const QFocusEvent *e)
{
    if (mudancaReal(e)) {
        // The pending text goes into the field before sair runs, so _OnExit already sees the
        // written value.
        guarded(kModulo, nomeCampo(this), QStringLiteral("UpdateRecord"), [&] { gravarPendente(); });
        guarded(kModulo, nomeCampo(this), QStringLiteral("DoExit"), [&] { sair(w); });
    }
}

void TOpcoesC::gravarModificado(const std::function<void()> &escrever)
{
    // Nothing is written unless the user changed the text and the record is still in edit state.
    // When the record is not editing, FModificado is left as it is.
    if (!FModificado || !FLink->editing())
        return;
    // The flag is cleared first so the change is written once. If escrever throws (an invalid
    // date, say), the flag is set again and the text stays pending for the next exit or flush.
    FModificado = false;
    try {
        escrever();
    } catch (...) {
        FModificado = true;
        throw;
    }
}

QList<TOpcoesC *> ControlesDoFormulario(QWidget *form)
{
    QList<TOpcoesC *> lista;
    if (!form)
        return lista;
    // findChildren searches recursively, so controls inside panels and tabs are found. The
    // dynamic_cast keeps only the widgets that also derive from TOpcoesC.
    const auto filhos = form->findChildren<QWidget *>();
    for (QWidget *w : filhos)
        if (auto *c = dynamic_cast<TOpcoesC *>(w))
            lista.append(c);
    // Sorted by creation number, not by child order. For example, controls numbered 5, 2 and 9
    // come back as 2, 5, 9.
    std::sort(lista.begin(), lista.end(), [](TOpcoesC *a, TOpcoesC *b) { return a->ordemCriacao() < b->ordemCriacao(); });
    return lista;
}

// ---------------------------------------------------------------- line-edit controls

namespace {

// What TDBEditC and TDBDateEditC share: show the field, enter edit state on typing.
template <typename Controle>
void ligarEdicao(Controle *c, FieldLink *link, bool &modificado, bool &entrandoEdicao)
{
    // While entrandoEdicao is set, the read caused by link->edit() is ignored, so the text the
    // user just typed is not replaced by the stored value.
    link->onRead = [c, link, &modificado, &entrandoEdicao] {
        if (entrandoEdicao)
            return;
        // A real read drops any pending change before showing the field's text.
        modificado = false;
        c->setText(link->editText());
    };
    link->onState = [c, link] {
        // The control is read-only only when it is bound and the link reports read-only; an
        // unbound control stays editable.
        c->setReadOnly(link->dataSource() && link->readOnly());
        const Field *f = link->field();
        // Only TDBEditC and its subclass limit the length. A String field of size 10 allows 10
        // characters; other kinds, or size 0, get QLineEdit's default of 32767.
        if constexpr (std::is_same_v<Controle, TDBEditC>)
            c->setMaxLength(f && f->kind == FieldKind::String && f->size > 0 ? f->size : 32767);
    };
    // The call goes through the virtual gravarPendente, so a TDBHoraEditC flush uses its own
    // conversion.
    link->onFlush = [c] { c->gravarPendente(); };
    // textEdited fires only for user edits, not for setText, so the re-reads here are not counted
    // as changes.
    QObject::connect(c, &QLineEdit::textEdited, c, [c, link, &modificado, &entrandoEdicao](const QString &) {
        guarded(kModulo, link->fieldName(), QStringLiteral("Change"), [&] {
            if (!link->dataSource())
                return; // not bound: a plain edit
            if (!link->editing()) {
                // The text and cursor are saved in case starting the edit changes what the control
                // shows. They are put back afterwards, so the keystroke is kept.
                const QString digitado = c->text();
                const int cursor = c->cursorPosition();
                if (!iniciarEdicao(link, entrandoEdicao)) {
                    // The edit was refused: the field's own text is shown again, the keystroke is
                    // dropped, and nothing is marked modified.
                    c->setText(link->editText());
                    return;
                }
                c->setText(digitado);
                c->setCursorPosition(cursor);
            }
            // Marked modified on every user edit. The value is written later by gravarPendente.
            modificado = true;
        });
    });
}

} // namespace

TDBEditC::TDBEditC(QWidget *parent)
    : TControleC<QLineEdit>(parent)
{
    // The callbacks hold references to these two members, which live as long as the control that
    // owns the link.
    ligarEdicao(this, FLink, FModificado, m_entrandoEdicao);
}

void TDBEditC::gravarPendente()
{
    // The whole visible text becomes the field's text.
    gravarModificado([this] { FLink->setText(text()); });
}

void TDBEditC::keyPressEvent(QKeyEvent *e)
{
    // Besides digits, this control lets comma and period through.
    if (_03SomenteNumeros && teclaRecusada(e, QStringLiteral(",."))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

TDBDateEditC::TDBDateEditC(QWidget *parent)
    : TControleC<QLineEdit>(parent)
{
    // The mask's layout matches the dd/MM/yyyy pattern that AbrirCalendario and gravarPendente use
    // to parse and write the text.
    DefinirMascara(this, QStringLiteral("99/99/9999;_"));
    ligarEdicao(this, FLink, FModificado, m_entrandoEdicao);
    // The calendar button: a chosen day goes in as if typed, so the record enters edit state.
    QAction *calendario = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    calendario->setObjectName(QStringLiteral("acCalendario"));
    calendario->setToolTip(QStringLiteral("Calendário"));
    // Opening the calendar runs inside guarded under the event name "Calendario".
    connect(calendario, &QAction::triggered, this, [this] {
        guarded(kModulo, nomeCampo(this), QStringLiteral("Calendario"), [&] { AbrirCalendario(); });
    });
}

void TDBDateEditC::AbrirCalendario()
{
    // A read-only field opens no calendar, so a day cannot be written into it this way.
    if (isReadOnly())
        return;
    // The calendar has no parent. It is a top-level Qt::Popup window, and WA_DeleteOnClose frees
    // it when closed.
    auto *popup = new QCalendarWidget;
    popup->setObjectName(QStringLiteral("calendarioPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setGridVisible(true);
    PrepararCalendario(popup);
    const QDate atual = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    // An empty or half-typed text does not parse, so the calendar starts on the current day
    // instead.
    popup->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    connect(popup, &QCalendarWidget::clicked, this, [this, popup](QDate d) {
        // Setting focus first makes the later exit from the field a real one, and that exit writes
        // the chosen day.
        setFocus();
        setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        // setText does not emit textEdited, so it is emitted by hand. The handler from ligarEdicao
        // then starts edit state and marks the change, as if the day had been typed.
        Q_EMIT textEdited(text());
        popup->close();
    });
    // activated (Enter or a double-click) is forwarded to clicked, so a choice made from the
    // keyboard takes the same path.
    connect(popup, &QCalendarWidget::activated, popup, &QCalendarWidget::clicked);
    // The popup is placed right under the field's bottom-left corner, in global coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

QString TDBDateEditC::textoControle() const
{
    QString t = text();
    // Removing the separators and spaces shows whether any digit was typed. The full text is
    // returned only in that case; otherwise the result is an empty string.
    t.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    return t.isEmpty() ? QString() : text();
}

void TDBDateEditC::gravarPendente()
{
    gravarModificado([this] {
        const QString t = textoControle();
        // An empty date writes a null value, which clears the field.
        if (t.isEmpty()) {
            FLink->setValue(QVariant());
            return;
        }
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        // A text that does not form a real day fails to parse. Falhar then raises, and
        // gravarModificado keeps the text pending.
        if (!d.isValid())
            Falhar(QStringLiteral("'%1' não é uma data válida.").arg(t));
        FLink->setValue(d);
    });
}

void TDBDateEditC::keyPressEvent(QKeyEvent *e)
{
    // Unlike TDBEditC, only the comma passes here besides digits.
    if (_03SomenteNumeros && teclaRecusada(e, QStringLiteral(","))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- time edit

TDBHoraEditC::TDBHoraEditC(QWidget *parent)
    : TDBEditC(parent)
{
    // TDBEditC itself sets no mask; this control adds an hour and minute mask on top of it.
    DefinirMascara(this, QStringLiteral("99:99;_"));
}

QString TDBHoraEditC::TextoHora(const QString &mostrado)
{
    // Padding to five characters lets short input still split. An empty text becomes "_____", so
    // both parts are empty and the result is "  :  ".
    const QString texto = mostrado.leftJustified(5, QLatin1Char('_'));
    auto parte = [](QString p) {
        p.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
        return p.rightJustified(2, QLatin1Char(' '));
    };
    // The hour is taken from positions 0–1 and the minutes from 3–4; whatever sits at position 2
    // is not used.
    return parte(texto.mid(0, 2)) + QLatin1Char(':') + parte(texto.mid(3, 2));
}

QString TDBHoraEditC::textoControle() const
{
    const QString t = TextoHora(displayText());
    // With no digit typed, TextoHora gives "  :  ", which trims to ":". The check then sees an
    // empty string.
    return t.trimmed() == QLatin1String(":") ? QString() : t;
}

void TDBHoraEditC::gravarPendente()
{
    // displayText keeps the mask's blank characters in place, so the hour and minutes always sit
    // at fixed positions.
    gravarModificado([this] { FLink->setText(TextoHora(displayText())); });
}

// ---------------------------------------------------------------- combo box

TDBComboBoxC::TDBComboBoxC(QWidget *parent)
    : TControleC<QComboBox>(parent)
{
    setEditable(true);
    FLink->onRead = [this] {
        // m_lendo keeps the editTextChanged signals fired by these calls from being taken as user
        // changes.
        m_lendo = true;
        const QString t = FLink->editText();
        // With Valores set, the field text is looked up among the stored values, whose index is
        // the item's index; otherwise among the item texts. For example, with Valores {"A","I"}
        // and field text "I", item 1 is selected.
        const int i = Valores.isEmpty() ? findText(t) : Valores.indexOf(t);
        if (i >= 0)
            setCurrentIndex(i);
        else if (isEditable())
            setEditText(t);
        else
            setCurrentIndex(-1);
        // An editable combo then shows the field's text itself in its line edit. With Valores,
        // that is the stored value rather than the item's text.
        if (isEditable())
            setEditText(t);
        m_lendo = false;
        FModificado = false;
    };
    FLink->onState = [this] {
        // lineEdit() exists only while the combo is editable.
        if (lineEdit())
            lineEdit()->setReadOnly(FLink->dataSource() && FLink->readOnly());
    };
    FLink->onFlush = [this] { gravarPendente(); };
    // textActivated comes from a user choice in the list. The change is marked and written at
    // once, without waiting for the focus to leave.
    connect(this, &QComboBox::textActivated, this, [this](const QString &) {
        guarded(kModulo, nomeCampo(this), QStringLiteral("Change"), [&] {
            alteradoPeloUsuario();
            gravarPendente();
        });
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) {
        // Typed text counts only while not reading and while the line edit has focus, so
        // setEditText calls made by the code are ignored.
        if (!m_lendo && lineEdit() && lineEdit()->hasFocus())
            guarded(kModulo, nomeCampo(this), QStringLiteral("Change"), [&] { alteradoPeloUsuario(); });
    });
}

void TDBComboBoxC::alteradoPeloUsuario()
{
    if (!FLink->dataSource())
        return;
    if (!FLink->editing()) {
        const QString t = currentText();
        // The edit was refused: the field is read back, which undoes the user's choice.
        if (!iniciarEdicao(FLink, m_lendo)) {
            FLink->onRead();
            return;
        }
        // The user's text is put back under m_lendo, in case starting the edit re-read the field,
        // so restoring it is not seen as another change.
        m_lendo = true;
        if (isEditable())
            setEditText(t);
        m_lendo = false;
    }
    FModificado = true;
}

void TDBComboBoxC::gravarPendente()
{
    gravarModificado([this] {
        const int i = currentIndex();
        // Without Valores the visible text is written, which an editable combo may hold as free
        // text. With Valores, the item's stored value is written; no item, or an index past the
        // list, writes an empty text.
        if (Valores.isEmpty())
            FLink->setText(currentText());
        else
            FLink->setText(i >= 0 && i < Valores.size() ? Valores.at(i) : QString());
    });
}

// ---------------------------------------------------------------- lookup combo

namespace {

// The list of a lookup opens below the box, as a drop-down list does, never over it with the
// current item under the pointer: the click that opens it chooses nothing.
class TEstiloListaAbaixo : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *w, QStyleHintReturn *r) const override
    {
        // A hint of 0 makes the list drop below the box instead of centring the current item over
        // it.
        if (dica == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(dica, opcao, w, r);
    }
};

QStyle *estiloListaAbaixo()
{
    // One style is shared by every lookup combo. The QPointer means that once the style is
    // deleted, the next call builds a new one.
    static QPointer<QStyle> estilo;
    if (!estilo) {
        // Over the program's own style, made once and freed with the application.
        estilo = new TEstiloListaAbaixo(QStyleFactory::create(QApplication::style()->name()));
        estilo->setParent(qApp);
    }
    return estilo;
}

} // namespace

TDBLookupComboBoxC::TDBLookupComboBoxC(QWidget *parent)
    : TControleC<QComboBox>(parent)
{
    setEditable(false);
    // Each lookup uses the shared proxy style, so its list opens below the box.
    setStyle(estiloListaAbaixo());
    // Its width does not follow the names it lists (a long one would widen the window past
    // the screen); the open list is as wide as they need.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box is sized for 12 characters, whatever the items hold.
    setMinimumContentsLength(12);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("pm") + objectName());
    Limpar1 = PopupMenu1->addAction(QStringLiteral("Limpar"));
    Limpar1->setObjectName(QStringLiteral("mi") + objectName());
    // Limpar runs inside guarded, so a refused edit raised by Falhar is handled there.
    connect(Limpar1, &QAction::triggered, this, [this] {
        guarded(kModulo, nomeCampo(this), QStringLiteral("Limpar"), [&] { Limpar(); });
    });
    // A read shows the field's value as the key through setKeyValue, which may also call
    // _OnChange.
    FLink->onRead = [this] { setKeyValue(FLink->value()); };
    connect(this, &QComboBox::activated, this, [this](int indice) {
        guarded(kModulo, nomeCampo(this), QStringLiteral("KeyValueChanged"), [&] {
            const QVariant chave = chaveDaLinha(indice);
            // When bound to a field, the record must enter edit state first. If that is refused,
            // the item of the old key is shown again.
            if (FLink->dataSource() && FLink->field()) {
                if (!FLink->edit()) {
                    mostrarChave();
                    return;
                }
                FLink->setValue(chave);
            }
            // The key is shown and reported even when the combo is not bound, so it also works as
            // a plain picker.
            setKeyValue(chave);
        });
    });
}

void TDBLookupComboBoxC::setListSource(DataSource *ds)
{
    // Connections to the old list model are dropped, so its signals no longer reach this combo.
    if (m_modeloLista)
        disconnect(m_modeloLista, nullptr, this, nullptr);
    m_listSource = ds;
    m_modeloLista = ds ? ds->model() : nullptr;
    // With no list source, an empty QStandardItemModel owned by the combo is set, so the old
    // source's rows are not kept.
    setModel(m_modeloLista ? static_cast<QAbstractItemModel *>(m_modeloLista) : new QStandardItemModel(this));
    if (m_modeloLista) {
        // The combo picks an item of its own on some of these; the key decides what it shows.
        auto conferir = [this](int primeira, int ultima) {
            guarded(kModulo, nomeCampo(this), QStringLiteral("ListLink"), [&] { conferirChave(primeira, ultima); });
        };
        connect(m_modeloLista, &QAbstractItemModel::modelReset, this, [this] {
            guarded(kModulo, nomeCampo(this), QStringLiteral("ListLink"), [&] {
                atualizarColuna();
                mostrarChave();
            });
        });
        connect(m_modeloLista, &QAbstractItemModel::rowsInserted, this,
                [conferir](const QModelIndex &, int a, int b) { conferir(a, b); });
        connect(m_modeloLista, &QAbstractItemModel::dataChanged, this,
                [conferir](const QModelIndex &a, const QModelIndex &b) { conferir(a.row(), b.row()); });
        // Removals and moves pass the range (0, -1). conferirChave then scans no rows and only
        // rechecks the current item.
        connect(m_modeloLista, &QAbstractItemModel::rowsRemoved, this, [conferir] { conferir(0, -1); });
        connect(m_modeloLista, &QAbstractItemModel::rowsMoved, this, [conferir] { conferir(0, -1); });
    }
    // The column and the key's item are updated at once for the new list.
    atualizarColuna();
    mostrarChave();
}

void TDBLookupComboBoxC::setListField(const QString &campo)
{
    m_listField = campo;
    atualizarColuna();
    mostrarChave();
}

void TDBLookupComboBoxC::setKeyField(const QString &campo)
{
    m_keyField = campo;
    mostrarChave();
}

DataSet *TDBLookupComboBoxC::listaAtiva() const
{
    DataSet *ds = m_listSource ? m_listSource->dataSet() : nullptr;
    // Null when there is no source, no data set, or the data set is closed. chaveDaLinha and
    // mostrarChave then find no key.
    return ds && ds->isActive() ? ds : nullptr;
}

void TDBLookupComboBoxC::atualizarColuna()
{
    const DataSet *ds = m_listSource ? m_listSource->dataSet() : nullptr;
    // Only the first name of a ';'-separated list field is used: "Nome;Codigo" shows the Nome
    // column.
    const int coluna = ds ? ds->fieldIndex(m_listField.section(QLatin1Char(';'), 0, 0)) : -1;
    if (coluna >= 0 && coluna != modelColumn()) {
        // Signals are blocked so the column change does not emit index changes that handlers would
        // take as the user's.
        const QSignalBlocker b(this);
        setModelColumn(coluna);
    }
}

bool TDBLookupComboBoxC::linhaTemChave(int linha) const
{
    const QVariant d = chaveDaLinha(linha);
    // A null row key or a null m_keyValue never matches. A CompararValores result of 0 counts as
    // equal.
    return !d.isNull() && !m_keyValue.isNull() && CompararValores(d, m_keyValue, false) == 0;
}

// After rows primeira..ultima of the list came or changed (or others went): a row-by-row
// change costs one row here, not a search of the whole list.
void TDBLookupComboBoxC::conferirChave(int primeira, int ultima)
{
    const int atual = currentIndex();
    // Nothing to do when the current item still holds the key, or when no item is shown and there
    // is no key.
    if (atual >= 0 ? linhaTemChave(atual) : m_keyValue.isNull())
        return;
    if (atual < 0) {
        // No item is shown, so only the changed rows are searched. For example, inserting rows
        // 40..42 checks three rows.
        for (int r = std::max(primeira, 0); r <= ultima && r < count(); ++r) {
            if (linhaTemChave(r)) {
                const QSignalBlocker b(this);
                setCurrentIndex(r);
                return;
            }
        }
        return;
    }
    // The shown item no longer holds the key (it was edited or moved), so mostrarChave searches
    // the whole list.
    mostrarChave();
}

QVariant TDBLookupComboBoxC::chaveDaLinha(int linha) const
{
    const DataSet *ds = listaAtiva();
    const int iChave = ds ? ds->fieldIndex(m_keyField) : -1;
    // The row is checked against count(), the combo's own rows. An unknown key field or a closed
    // list gives null.
    return iChave < 0 || linha < 0 || linha >= count() ? QVariant() : ds->valueAt(linha, iChave);
}

void TDBLookupComboBoxC::mostrarChave()
{
    int achado = -1;
    const DataSet *ds = listaAtiva();
    const int iChave = ds ? ds->fieldIndex(m_keyField) : -1;
    // The search runs only with a key, an open list holding the key field, and a list field that
    // exists. Otherwise achado stays -1 and no item is shown.
    if (!m_keyValue.isNull() && iChave >= 0 && ds->fieldIndex(m_listField.section(QLatin1Char(';'), 0, 0)) >= 0) {
        // Only rows present both in the combo and in the data set are compared.
        const int n = std::min(count(), ds->recordCount());
        for (int r = 0; r < n; ++r) {
            const QVariant d = ds->valueAt(r, iChave);
            // When keys repeat, the first matching row wins.
            if (!d.isNull() && CompararValores(d, m_keyValue, false) == 0) {
                achado = r;
                break;
            }
        }
    }
    // The index changes only when it differs, and with signals blocked, so the activated handlers
    // do not run for it.
    if (currentIndex() == achado)
        return;
    const QSignalBlocker b(this);
    setCurrentIndex(achado);
}

void TDBLookupComboBoxC::setKeyValue(const QVariant &valor)
{
    const QVariant antigo = m_keyValue;
    m_keyValue = valor;
    mostrarChave();
    // When the key is shown and the list's data set is open and not editing, the data set's cursor
    // moves to the key's record.
    if (currentIndex() >= 0 && m_listSource && m_listSource->dataSet() && m_listSource->dataSet()->isActive()
        && !m_listSource->dataSet()->isEditing())
        m_listSource->dataSet()->locate(m_keyField, valor);
    // The key counts as changed when its null state differs or the values compare unequal. From
    // null to 5 calls _OnChange; from 5 to 5 does not.
    const bool mudou = antigo.isNull() != valor.isNull() || CompararValores(antigo, valor, false) != 0;
    if (mudou && _OnChange)
        _OnChange(this);
}

void TDBLookupComboBoxC::Limpar()
{
    if (FLink->dataSource() && FLink->dataSet()) {
        // A bound record that cannot enter edit state makes Falhar raise, naming the data set.
        if (!FLink->edit())
            Falhar(QStringLiteral("%1 não está em modo de edição ou inserção.").arg(FLink->dataSet()->objectName()));
        FLink->setValue(QVariant());
    }
    // The shown key becomes 0, which matches no item unless some row's key compares equal to 0.
    setKeyValue(0);
}

void TDBLookupComboBoxC::keyPressEvent(QKeyEvent *e)
{
    // Qt's own search looks in the model's first column, the key, not in the list field shown.
    const QString t = e->text();
    // A "letter" here is any printable, non-space character typed without Ctrl, Alt or Meta.
    const bool letra = !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace()
                       && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (letra && escolherDigitado(t)) {
        e->accept();
        return;
    }
    // Arrows, Space, F4 and the rest keep the combo's own handling.
    TControleC<QComboBox>::keyPressEvent(e);
}

bool TDBLookupComboBoxC::escolherDigitado(const QString &texto)
{
    // Keys join the prefix only within keyboardInputInterval of the previous key; a longer pause
    // starts a new prefix.
    if (!m_ultimaTecla.isValid() || m_ultimaTecla.elapsed() > QApplication::keyboardInputInterval())
        m_digitado.clear();
    m_ultimaTecla.start();
    m_digitado += texto;
    const int n = count();
    // With an empty list the key is taken and nothing changes.
    if (n == 0)
        return true;
    const bool repetida = m_digitado.count(m_digitado.at(0)) == m_digitado.size();
    // When every key is the same letter, only that letter is searched. "aaa" searches "a", so each
    // press steps to the next item starting with a, while "ab" searches "ab".
    const QString procurado = repetida ? m_digitado.left(1) : m_digitado;
    // A new search or the same letter again starts after the current item; a longer prefix
    // may stay on it.
    const int atual = currentIndex();
    const int inicio = atual < 0 ? 0 : (repetida ? atual + 1 : atual);
    for (int k = 0; k < n; ++k) {
        // The search wraps round: with 5 items and inicio 4, rows 4, 0, 1, 2, 3 are tried.
        const int r = (inicio + k) % n;
        if (itemText(r).startsWith(procurado, Qt::CaseInsensitive)) {
            if (r != atual) {
                setCurrentIndex(r);
                // activated is emitted by hand so the pick goes through the same handler as a
                // choice from the list and is written to the field.
                Q_EMIT activated(r);
            }
            return true;
        }
    }
    // A key with no match is still taken, so the combo's own search never runs.
    return true;
}

void TDBLookupComboBoxC::showPopup()
{
    // The names whole, within the screen.
    const QScreen *tela = screen();
    // The width is the widest text of the shown column, plus the frame on both sides and the
    // scroll bar.
    const int largura = view()->sizeHintForColumn(modelColumn()) + 2 * view()->frameWidth()
                        + view()->verticalScrollBar()->sizeHint().width();
    // The width is capped at the screen's available width; with no screen known, it is not capped.
    view()->setMinimumWidth(std::min(largura, tela ? tela->availableGeometry().width() : largura));
    QComboBox::showPopup();
}

void TDBLookupComboBoxC::contextMenuEvent(QContextMenuEvent *e)
{
    // The control's own menu, holding "Limpar", is shown in place of any default one.
    PopupMenu1->exec(e->globalPos());
    e->accept();
}

// ---------------------------------------------------------------- memo

TDBMemoC::TDBMemoC(QWidget *parent)
    : TControleC<QPlainTextEdit>(parent)
{
    TabMudaFoco(this);
    FLink->onRead = [this] {
        // textChanged also fires for setPlainText, so m_lendo marks the change as a read and not
        // the user's.
        m_lendo = true;
        setPlainText(FLink->editText());
        m_lendo = false;
        FModificado = false;
    };
    FLink->onState = [this] { setReadOnly(FLink->dataSource() && FLink->readOnly()); };
    FLink->onFlush = [this] { gravarPendente(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made while reading, or while unbound, are not tracked.
        if (m_lendo || !FLink->dataSource())
            return;
        guarded(kModulo, nomeCampo(this), QStringLiteral("Change"), [&] {
            if (!FLink->editing()) {
                const QString t = toPlainText();
                // The edit was refused: the field's text is read back, which drops the user's
                // change.
                if (!iniciarEdicao(FLink, m_lendo)) {
                    FLink->onRead();
                    return;
                }
                m_lendo = true;
                // The user's text is restored under m_lendo, and the cursor is placed at its end.
                setPlainText(t);
                moveCursor(QTextCursor::End);
                m_lendo = false;
            }
            FModificado = true;
        });
    });
}

void TDBMemoC::gravarPendente()
{
    // The whole plain text becomes the field's text.
    gravarModificado([this] { FLink->setText(toPlainText()); });
}
