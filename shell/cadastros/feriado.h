#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The holiday rule: a date is a holiday when a row of repferiado has its day and month and
// either no year (empty, or not greater than zero) or the date's year. Column data plays no part.
struct TConsultaFeriado
{
    int Quantidade = 0;  // matching rows
    QString Descricao;   // description of the first matching row by code
    bool Feriado() const { return Quantidade > 0; }
};

// One row against one date (an empty day or month never matches).
bool RegraFeriado(const QVariant &dia, const QVariant &mes, const QVariant &ano, const QDate &data);

// One parameterised selection on the database. Raises on a query error.
TConsultaFeriado ConsultarFeriado(const QSqlDatabase &db, const QDate &data);

// The whole table read once, for callers that ask about many dates (a time sheet over a
// period): the same answers as ConsultarFeriado without a query per date.
class TFeriados
{
public:
    // Raises on a query error.
    void Carregar(const QSqlDatabase &db);
    TConsultaFeriado Consultar(const QDate &data) const;

private:
    struct Linha
    {
        QVariant dia, mes, ano;
        QString descricao;
    };
    QList<Linha> m_linhas; // ordered by code
};
