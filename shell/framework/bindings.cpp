/*
 * Links widgets to one field of a DataSource's data set. FieldLink subscribes to the source's
 * signals and calls two hooks: onState to enable the widget and onRead to show the value. It
 * offers edit, value and setValue for writing back, and forwards the source's updateRecord to an
 * onFlush hook. CheckBinding, RadioBinding and PictureBinding each own a FieldLink, fill its hooks
 * for their widget, and write the user's choice through it after edit has switched the data set
 * into edit state when autoEdit allows.
 */
#include "shell/framework/bindings.h"

#include "core/base/erros.h"
#include "core/dados/formatacao.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{
}

void FieldLink::setDataSource(DataSource *ds)
{
    // Setting the same source again does nothing, so its signals are never connected twice. A new
    // source first drops every connection from the old source to this link.
    if (m_source == ds)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = ds;
    conectar();
    ler();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    ler();
}

void FieldLink::conectar()
{
    if (!m_source)
        return;
    // Every reread runs through guarded, so an exception thrown by a hook is handled there instead
    // of escaping from a Qt signal.
    auto lerGuardado = [this] { guarded(QStringLiteral("FieldLink"), m_fieldName, QStringLiteral("Ler"), [this] { ler(); }); };
    connect(m_source, &DataSource::dataSetChanged, this, lerGuardado);
    connect(m_source, &DataSource::currentChanged, this, lerGuardado);
    connect(m_source, &DataSource::rowsReset, this, lerGuardado);
    connect(m_source, &DataSource::stateChanged, this, [this, lerGuardado] {
        // A post or cancel ends the edit: show the value the data set now holds.
        lerGuardado();
    });
    // m_escrevendo skips the echo of this link's own setValue. Changes to other fields are ignored
    // by an index range check and a case-insensitive name comparison.
    connect(m_source, &DataSource::fieldChanged, this, [this, lerGuardado](int i) {
        if (m_escrevendo)
            return;
        const DataSet *ds = dataSet();
        if (ds && i >= 0 && i < ds->fieldCount() && ds->field(i).name.compare(m_fieldName, Qt::CaseInsensitive) == 0)
            lerGuardado();
    });
    // updateRecord runs inside post(). A refused text must not unwind Qt's signal machinery
    // (the other controls would not write theirs): it is handed to the data set, whose post()
    // raises it once every control had its turn. The control keeps the text pending.
    connect(m_source, &DataSource::updateRecord, this, [this] {
        if (!onFlush)
            return;
        // onFlush writes the control's pending text. An exception of any type is caught, and its
        // text is handed to the data set; when there is no data set, the refusal goes nowhere.
        try {
            onFlush();
        } catch (...) {
            if (DataSet *ds = dataSet())
                ds->refuseValue(TextoExcecaoAtual());
        }
    });
}

void FieldLink::ler()
{
    if (onState)
        onState();
    if (onRead)
        onRead();
}

const Field *FieldLink::field() const
{
    const DataSet *ds = dataSet();
    // The field is looked up by name on each call, and the result is null when there is no data
    // set or no such field.
    return ds ? ds->findField(m_fieldName) : nullptr;
}

bool FieldLink::active() const
{
    const DataSet *ds = dataSet();
    return ds && ds->isActive() && field();
}

bool FieldLink::editing() const
{
    return active() && dataSet()->isEditing();
}

bool FieldLink::readOnly() const
{
    const Field *f = field();
    // The field is read-only when there is no field, the field is read-only, the set is closed or
    // read-only, or the set is not editing and the source will not auto-edit. Example: while
    // browsing with autoEdit on, the answer is false, so the widget stays enabled and edit()
    // switches the set on the first click.
    return !f || f->readOnly || !dataSet()->isActive() || dataSet()->isReadOnly()
        || (!dataSet()->isEditing() && !(m_source && m_source->autoEdit()));
}

bool FieldLink::edit()
{
    if (!active())
        return false;
    if (dataSet()->isEditing())
        return true;
    // An empty set is never put into edit state, because there is no row to change. The caller
    // then undoes the user's click through onRead.
    if (!m_source->autoEdit() || dataSet()->isReadOnly() || dataSet()->isEmpty())
        return false;
    dataSet()->edit();
    // The state is read again after edit() because the data set may still have stayed out of edit
    // state.
    return dataSet()->isEditing();
}

QVariant FieldLink::value() const
{
    return active() ? dataSet()->value(m_fieldName) : QVariant();
}

QString FieldLink::editText() const
{
    return active() ? dataSet()->editText(m_fieldName) : QString();
}

void FieldLink::setValue(const QVariant &v)
{
    if (!active())
        Falhar(QStringLiteral("Campo %1 não disponível.").arg(m_fieldName));
    // m_escrevendo brackets the write so the fieldChanged signal it triggers does not reread into
    // the widget. The flag is reset on both paths, and any exception is rethrown.
    m_escrevendo = true;
    try {
        dataSet()->setValue(m_fieldName, v);
    } catch (...) {
        m_escrevendo = false;
        throw;
    }
    m_escrevendo = false;
}

void FieldLink::setText(const QString &text)
{
    const Field *f = field();
    if (!f)
        Falhar(QStringLiteral("Campo %1 não disponível.").arg(m_fieldName));
    // The text is converted by the field's type through ValorDoTexto before being stored.
    setValue(ValorDoTexto(*f, text));
}

// ---------------------------------------------------------------- check box

CheckBinding::CheckBinding(QCheckBox *box, DataSource *ds, const QString &field)
    : QObject(box)
    , m_box(box)
    , m_link(new FieldLink(this))
{
    m_link->onRead = [this] {
        // The box's signals are blocked while the stored value is shown.
        const QSignalBlocker b(m_box);
        m_box->setChecked(m_link->value().toBool());
    };
    m_link->onState = [this] { m_box->setEnabled(m_link->active() && !m_link->readOnly()); };
    connect(m_box, &QCheckBox::clicked, this, [this](bool marcado) {
        guarded(QStringLiteral("CheckBinding"), m_link->fieldName(), QStringLiteral("Click"), [&] {
            // When the set cannot enter edit state, onRead puts the box back to the stored value,
            // which undoes the click.
            if (!m_link->edit()) {
                m_link->onRead();
                return;
            }
            m_link->setValue(marcado);
        });
    });
    m_link->setDataSource(ds);
    m_link->setFieldName(field);
}

// ---------------------------------------------------------------- radio buttons

RadioBinding::RadioBinding(QWidget *grupo, const QList<QAbstractButton *> &botoes, const QStringList &valores,
                           DataSource *ds, const QString &field)
    : QObject(grupo)
    , m_botoes(botoes)
    , m_valores(valores)
    , m_link(new FieldLink(this))
{
    m_link->onRead = [this] {
        // Buttons are selected by editText. A text not found in m_valores gives -1 and clears
        // every button. Example: with valores {"S","N"} and "N" stored, only button 1 is checked.
        const int escolhido = m_valores.indexOf(m_link->editText());
        for (int i = 0; i < m_botoes.size(); ++i) {
            const QSignalBlocker b(m_botoes.at(i));
            // An exclusive group would keep one button checked: set them one by one.
            m_botoes.at(i)->setAutoExclusive(false);
            m_botoes.at(i)->setChecked(i == escolhido);
            m_botoes.at(i)->setAutoExclusive(true);
        }
    };
    m_link->onState = [this] {
        const bool habilitado = m_link->active() && !m_link->readOnly();
        for (QAbstractButton *b : std::as_const(m_botoes))
            b->setEnabled(habilitado);
    };
    // Only indexes present in both lists get a click handler, so surplus buttons are shown but do
    // nothing when clicked.
    for (int i = 0; i < m_botoes.size() && i < m_valores.size(); ++i) {
        connect(m_botoes.at(i), &QAbstractButton::clicked, this, [this, i] {
            guarded(QStringLiteral("RadioBinding"), m_link->fieldName(), QStringLiteral("Click"), [&] {
                if (!m_link->edit()) {
                    m_link->onRead();
                    return;
                }
                // setText passes the chosen text through ValorDoTexto, so it is stored in the
                // field's own type.
                m_link->setText(m_valores.at(i));
            });
        });
    }
    m_link->setDataSource(ds);
    m_link->setFieldName(field);
}

// ---------------------------------------------------------------- picture

PictureBinding::PictureBinding(QLabel *label, DataSource *ds, const QString &field)
    : QObject(label)
    , m_label(label)
    , m_link(new FieldLink(this))
{
    m_link->onRead = [this] {
        QPixmap p;
        const QByteArray dados = m_link->value().toByteArray();
        // Empty bytes, or bytes that fail to decode, leave p null, which clears the label.
        if (!dados.isEmpty())
            p.loadFromData(dados);
        m_label->setPixmap(p);
    };
    m_link->setDataSource(ds);
    m_link->setFieldName(field);
}

void PictureBinding::carregar(const QByteArray &dados)
{
    if (!m_link->edit())
        Falhar(QStringLiteral("O registro não pode ser alterado."));
    // An empty array is stored as a null value rather than as empty bytes, so clearing the picture
    // writes NULL.
    m_link->setValue(dados.isEmpty() ? QVariant() : QVariant(dados));
}
