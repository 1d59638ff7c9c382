#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Conditions that users add to a statement (the search window's column filters, a user
// report's filters): a column of the statement, a comparison and a typed value. The value is
// always a bound parameter and the column must be one the statement returns, so nothing a
// user types becomes SQL text.

enum class TOperadorFiltro {
    Nenhum,
    Igual,
    Diferente,
    Maior,
    Menor,
    MaiorIgual,
    MenorIgual,
    Contem,
    NaoContem,
    Verdadeiro, // a Boolean column is true
    Falso,
};

// "Igual", "Diferente", "Maior", "Menor", "Maior ou Igual", "Menor ou Igual", "Contém",
// "Não Contém" (exact texts); Nenhum for any other text.
TOperadorFiltro OperadorFiltro(const QString &texto);
QString TextoOperadorFiltro(TOperadorFiltro operador);

struct TCondicaoFiltro {
    QString coluna;
    TOperadorFiltro operador = TOperadorFiltro::Nenhum;
    QVariant valor;        // qlonglong, double, QDate or QString; none for Verdadeiro and Falso
    bool semCaixa = false; // Igual and Diferente compare texts through upper()
};

// The name every filtered statement gives the statement it wraps.
inline constexpr const char *AliasFiltro = "filtro";

// The condition on the wrapped statement, its value as the parameter :parametro ("Contém"
// binds "%" + value + "%"). Raises with a Portuguese message when the column is not one of
// colunas (the statement's own columns, compared without case) or the comparison has no value.
QString CondicaoSql(const TCondicaoFiltro &condicao, const QStringList &colunas, const QString &parametro);

// The value bound for the condition (the pattern of "Contém" and "Não Contém").
QVariant ValorParametro(const TCondicaoFiltro &condicao);

// The statement wrapped as a subquery and filtered by Where (empty, or " where ..."): its
// own where clause, order and parameters stay as they were.
QString SqlFiltrado(const QString &SqlOriginal, const QString &Where);

// Typed values from what a user typed; none when the text is not such a value (an empty text
// is not one either). Blanks around the text are ignored.
// A whole number: digits with an optional minus sign ("1 or 1=1" is not one).
std::optional<qlonglong> InteiroDoTexto(const QString &texto);
// A decimal number: digits with one decimal comma or point ("10,5", "10.5").
std::optional<double> DecimalDoTexto(const QString &texto);
// A date dd/MM/yyyy.
std::optional<QDate> DataDoTexto(const QString &texto);
