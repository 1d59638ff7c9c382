#pragma once
#include "core/ui/entertabc.h" // the forms that use these controls walk them with Enter
#include "shell/framework/bindings.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QAction;

// Numbered options shared by the program's own data-aware controls, read by the form
// routines (required fields, duplicate values) and by the title-label highlighting.
class TOpcoesC
{
public:
    virtual ~TOpcoesC();

    // _01Obrigatorio: the field must be filled before saving; styles the title label.
    bool _01Obrigatorio() const { return FObrigatorio; }
    void set_01Obrigatorio(bool valor);
    // _02Titulo: the label naming the field (messages, highlighted on focus).
    QLabel *_02Titulo() const { return FTitulo; }
    void set_02Titulo(QLabel *titulo) { FTitulo = titulo; }

    bool _03SomenteNumeros = false;      // key filter (edit and date edit)
    bool _04VerificaDuplicado = false;   // duplicate test on saving (edit and lookup)
    QString _05FormulaEntrada;           // stored only
    QString _06FormulaSaida;             // stored only
    std::function<void(QWidget *)> _OnEnter;
    std::function<void(QWidget *)> _OnExit;

    void setDataSource(DataSource *ds) { FLink->setDataSource(ds); }
    DataSource *dataSource() const { return FLink->dataSource(); }
    void setDataField(const QString &campo) { FLink->setFieldName(campo); }
    QString dataField() const { return FLink->fieldName(); }
    FieldLink *link() const { return FLink; }

    // The text the required-field check looks at (the displayed text for a lookup).
    virtual QString textoControle() const = 0;
    virtual QWidget *controle() = 0;
    // Writes what the user typed into the field now (also done before every post).
    virtual void gravarPendente() {}

    // Order in which the controls were created: the order the form routines visit them.
    quint64 ordemCriacao() const { return FOrdem; }

protected:
    explicit TOpcoesC(QObject *dono);
    void entrar(QWidget *w);
    void sair(QWidget *w);
    // The focus events of every control: a real entry highlights the title and calls
    // _OnEnter; a real exit writes the pending text, then restores the title and calls _OnExit.
    void focoEntrou(QWidget *w, const QFocusEvent *e);
    void focoSaiu(QWidget *w, const QFocusEvent *e);
    // Writes the user's change once (gravarPendente); a refused value stays pending.
    void gravarModificado(const std::function<void()> &escrever);

    FieldLink *FLink;
    QPointer<QLabel> FTitulo;
    bool FObrigatorio = false;
    bool FModificado = false; // typed text not yet in the field

private:
    quint64 FOrdem;
    bool FTemEstiloAntigo = false;
    bool oldStyleBold = false;
    bool oldStyleUnderline = false;
};

// The controls of a form (any depth) in their order of creation.
QList<TOpcoesC *> ControlesDoFormulario(QWidget *form);

// What each data-aware control adds to its Qt widget: the numbered options and the title
// label's highlighting as the focus comes and goes.
template <class Base>
class TControleC : public Base, public TOpcoesC
{
public:
    explicit TControleC(QWidget *parent)
        : Base(parent)
        , TOpcoesC(this)
    {
    }
    QWidget *controle() override { return this; }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        Base::focusInEvent(e);
        focoEntrou(this, e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        Base::focusOutEvent(e);
        focoSaiu(this, e);
    }
};

class TDBEditC : public TControleC<QLineEdit>
{
    Q_OBJECT
public:
    explicit TDBEditC(QWidget *parent = nullptr);
    QString textoControle() const override { return text(); }
    void gravarPendente() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_entrandoEdicao = false;
};

class TDBDateEditC : public TControleC<QLineEdit>
{
    Q_OBJECT
public:
    explicit TDBDateEditC(QWidget *parent = nullptr);
    QString textoControle() const override;
    // Opens the month calendar under the field; a click writes that day into the field.
    void AbrirCalendario();
    void gravarPendente() override; // an invalid date raises (the design's ErrorRaise)

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_entrandoEdicao = false;
};

// A time of day "hh:mm" typed over the mask "99:99".
class TDBHoraEditC : public TDBEditC
{
    Q_OBJECT
public:
    explicit TDBHoraEditC(QWidget *parent = nullptr);
    // Empty while no digit is typed (the required-field check reads it).
    QString textoControle() const override;
    void gravarPendente() override;

    // What the field gets for the text the mask shows ("8_:3_" gives " 8: 3").
    static QString TextoHora(const QString &mostrado);
};

class TDBComboBoxC : public TControleC<QComboBox>
{
    Q_OBJECT
public:
    explicit TDBComboBoxC(QWidget *parent = nullptr);
    QString textoControle() const override { return currentText(); }
    void gravarPendente() override;

    // What each item stores in the field, in item order; empty: the item's own text.
    QStringList Valores;

private:
    void alteradoPeloUsuario();
    bool m_lendo = false;
};

// The items are the rows of the list source's model (DataSource::model()), shown in the list
// field's column: no copy of the rows, and a change of one row changes one item.
class TDBLookupComboBoxC : public TControleC<QComboBox>
{
    Q_OBJECT
public:
    explicit TDBLookupComboBoxC(QWidget *parent = nullptr);

    void setListSource(DataSource *ds);
    DataSource *listSource() const { return m_listSource; }
    void setListField(const QString &campo);
    QString listField() const { return m_listField; }
    void setKeyField(const QString &campo);
    QString keyField() const { return m_keyField; }

    QVariant keyValue() const { return m_keyValue; }
    void setKeyValue(const QVariant &valor); // calls _OnChange when the key changes

    // "Limpar": key 0 (shows nothing) and the bound field emptied.
    void Limpar();

    std::function<void(QWidget *)> _OnChange;

    QMenu *PopupMenu1 = nullptr;
    QAction *Limpar1 = nullptr;

    QString textoControle() const override { return currentIndex() < 0 ? QString() : currentText(); }

    // The list opens below the box (the click that opens it chooses nothing), as wide as its
    // names.
    void showPopup() override;

protected:
    void contextMenuEvent(QContextMenuEvent *e) override;
    // A letter typed picks the first item that starts with what was typed (case aside), as a
    // combo box does: keys typed in quick succession add up, the same letter again steps to
    // the next item with it. The pick is the user's, as one from the list.
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool escolherDigitado(const QString &texto);
    QString m_digitado;
    QElapsedTimer m_ultimaTecla;
    DataSet *listaAtiva() const; // the list's data set when open
    void atualizarColuna();      // shows the list field's column of the model
    void mostrarChave();         // the item of the key, or none
    void conferirChave(int primeira, int ultima);
    QVariant chaveDaLinha(int linha) const;
    bool linhaTemChave(int linha) const;
    QPointer<DataSource> m_listSource;
    QPointer<QAbstractItemModel> m_modeloLista; // the list source's model, shared with its grids
    QString m_listField;
    QString m_keyField;
    QVariant m_keyValue;
};

class TDBMemoC : public TControleC<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit TDBMemoC(QWidget *parent = nullptr);
    QString textoControle() const override { return toPlainText(); }
    void gravarPendente() override;

private:
    bool m_lendo = false;
};
