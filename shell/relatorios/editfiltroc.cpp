/*
 * Line edit for one print-time filter value. keyPressEvent drops typed characters outside the set
 * allowed by the value kind, and Condicao turns the text into a typed TCondicaoFiltro for the
 * edit's column and comparison. MensagemInvalido gives the message to show when that conversion
 * fails.
 */
#include "shell/relatorios/editfiltroc.h"

#include <QKeyEvent>

TEditFiltroC::TEditFiltroC(QWidget *parent)
    : QLineEdit(parent)
{
}

void TEditFiltroC::keyPressEvent(QKeyEvent *e)
{
    QString aceitos;
    switch (FTipoValor) {
    case TInteiro: aceitos = QStringLiteral("0123456789"); break;
    case TFloat: aceitos = QStringLiteral("0123456789,"); break;
    case TData: aceitos = QStringLiteral("0123456789/"); break;
    case TNenhum: break;
    }
    // Shortcuts with Ctrl, Alt or Meta pass untouched, and so do control characters below 32 such
    // as backspace. Pasted text is therefore not filtered here and is checked by Condicao instead.
    // For TInteiro, typing "12a" keeps "12".
    if (!aceitos.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (const QChar c : e->text())
            if (c.unicode() >= 32 && !aceitos.contains(c))
                return; // dropped
    }
    QLineEdit::keyPressEvent(e);
}

std::optional<TCondicaoFiltro> TEditFiltroC::Condicao(bool *valido) const
{
    if (valido)
        *valido = true;
    const TOperadorFiltro op = OperadorFiltro(Filtro);
    // An unknown comparison gives no condition but leaves *valido true.
    if (op == TOperadorFiltro::Nenhum)
        return std::nullopt;
    const QString t = text();
    QVariant valor;
    switch (FTipoValor) {
    case TNenhum:
        // An empty text still compares: "Igual" with nothing keeps the rows whose text is empty.
        return TCondicaoFiltro{Campo, op, t, false};
    case TInteiro:
        if (t.isEmpty())
            return std::nullopt;
        if (const auto v = InteiroDoTexto(t))
            valor = *v;
        break;
    case TFloat:
        if (t.isEmpty())
            return std::nullopt;
        if (const auto v = DecimalDoTexto(t))
            valor = *v;
        break;
    case TData:
        if (t.isEmpty())
            return std::nullopt;
        if (const auto v = DataDoTexto(t))
            valor = *v;
        break;
    }
    // A non-empty text the parser rejects leaves valor invalid, so the edit gives no condition and
    // reports *valido false.
    if (!valor.isValid()) {
        if (valido)
            *valido = false;
        return std::nullopt;
    }
    return TCondicaoFiltro{Campo, op, valor, false};
}

QString TEditFiltroC::MensagemInvalido() const
{
    return FTipoValor == TData ? QStringLiteral("Informe uma Data Válida!") : QStringLiteral("Informe um Número Válido!");
}
