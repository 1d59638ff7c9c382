#pragma once
#include "core/dados/datasource.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;

// Ties one control to one field of a DataSource: it tells the control when to show the
// field again (row moved, value or state changed) and when to write what the user typed
// (before post). Every data-aware control owns one.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);

    void setDataSource(DataSource *ds);
    DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }

    DataSet *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }
    const Field *field() const; // null while there is no such field
    bool active() const;        // open data set with the field
    bool editing() const;
    bool readOnly() const;      // field or data set cannot be changed
    // Puts a browsing data set in edit state when the source allows it. True when editing.
    bool edit();
    QVariant value() const;
    QString editText() const;
    void setValue(const QVariant &v); // raises like DataSet::setValue
    void setText(const QString &text);

    // Set by the control.
    std::function<void()> onRead;   // show the field's value
    std::function<void()> onFlush;  // write pending input into the field
    std::function<void()> onState;  // editing state or read-only changed

private:
    void conectar();
    void ler();
    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_escrevendo = false;
};

// Binding of a plain check box to a Boolean field.
class CheckBinding : public QObject
{
    Q_OBJECT
public:
    CheckBinding(QCheckBox *box, DataSource *ds, const QString &field);
    FieldLink *link() const { return m_link; }

private:
    QCheckBox *m_box;
    FieldLink *m_link;
};

// Binding of radio buttons to one field: button i stands for valores[i]; a click writes it.
// A value no button stands for leaves them all unchecked.
class RadioBinding : public QObject
{
    Q_OBJECT
public:
    RadioBinding(QWidget *grupo, const QList<QAbstractButton *> &botoes, const QStringList &valores, DataSource *ds,
                 const QString &field);
    FieldLink *link() const { return m_link; }

private:
    QList<QAbstractButton *> m_botoes;
    QStringList m_valores;
    FieldLink *m_link;
};

// Binding of a label showing the picture held in a blob field.
class PictureBinding : public QObject
{
    Q_OBJECT
public:
    PictureBinding(QLabel *label, DataSource *ds, const QString &field);
    FieldLink *link() const { return m_link; }
    // Loads a picture into the field (edit state as a user action would).
    void carregar(const QByteArray &dados);

private:
    QLabel *m_label;
    FieldLink *m_link;
};
