#pragma once
#include "core/dados/filtrosql.h"

#include <QLineEdit>
#include <optional>

// The kind of value a filter edit takes.
enum TTipoValor {
    TNenhum,  // text
    TInteiro, // whole number
    TFloat,   // decimal number
    TData,    // date dd/MM/yyyy
};

// The edit of one print-time filter: it knows its column, its comparison and its kind of value
// and gives the condition, with the value typed (never SQL text).
class TEditFiltroC : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEditFiltroC(QWidget *parent = nullptr);

    TTipoValor TipoValor() const { return FTipoValor; }
    void setTipoValor(TTipoValor tipo) { FTipoValor = tipo; }
    QString Campo;  // the column of the printed statement
    QString Filtro; // the comparison as stored ("Maior ou Igual")

    // The condition; none when none applies (an empty number or date, an unknown comparison).
    // A text that is not of the kind (a pasted "1 or 1=1" in a number) gives none and
    // *valido false.
    std::optional<TCondicaoFiltro> Condicao(bool *valido = nullptr) const;
    // What to tell the user when the text is not of the kind.
    QString MensagemInvalido() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TTipoValor FTipoValor = TNenhum;
};
