#pragma once
#include "core/dados/campo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataSet;
class QSqlDriver;

// The SQL of a paged list: any list statement wrapped as a derived table ("q1"), counted,
// filtered by a token search and cut into pages. Column names come from the statement's own
// result and are quoted; every search token is a bound parameter; the count runs with the
// same parameters as the page.
//
//   select count(*) as totalregistros from ( <list> ) as q1 where <search>
//   select * from ( <list> ) as q1 where <search> order by <order>
//      limit :itenspagina offset (:pagina - 1) * :itenspagina

// How the search treats a column.
enum class TipoPesquisa { Texto, Numero, Data, Booleano, Outro };
TipoPesquisa TipoPesquisaDe(FieldKind kind);

// The operators offered for a kind: "Contém", "Igual" for text; "Igual", "Maior", "Maior ou
// Igual", "Menor", "Menor ou Igual", "Entre" for numbers and dates; none otherwise.
QStringList OperadoresPesquisa(TipoPesquisa tipo);

// A label without the grid's sort marks " ↓" and " ↑".
QString SemMarcasOrdenacao(const QString &rotulo);

// The search text split into tokens: blanks, control characters and "*" separate them; a
// part between "|" is one token whatever it holds.
QStringList TokensPesquisa(const QString &texto);

// A column of the list that the search may look at.
struct ColunaPesquisa {
    QString nome;   // in the statement's result
    QString rotulo; // what the field chooser shows
    FieldKind kind = FieldKind::String;
};

struct FiltroPaginado {
    QString condicao; // empty: no filter
    QList<QPair<QString, QVariant>> parametros;
};

class TConsultaPaginada
{
public:
    static constexpr const char *Todos = "Todos";

    // The search: for each token a condition on every column labelled campo (every column
    // for "Todos"), by the column's kind and the operator. Tokens that fit no column add
    // nothing.
    static FiltroPaginado MontarFiltro(const QString &texto, const QString &campo, const QString &operador,
                                       const QList<ColunaPesquisa> &colunas, const QSqlDriver *driver);

    // The ORDER BY list of "name [ASC|DESC], ..." (a table alias before a name is dropped),
    // keeping only names of the result; desempate is added last when it is a column not yet
    // there, so rows keep their page. Empty when nothing is usable.
    static QString OrdemValidada(const QString &ordem, const QStringList &colunas, const QString &desempate,
                                 const QSqlDriver *driver);

    static QString SqlContagem(const QString &sql, const FiltroPaginado &filtro);
    static QString SqlPagina(const QString &sql, const FiltroPaginado &filtro, const QString &ordem);
    // The statement's columns without rows.
    static QString SqlColunas(const QString &sql);

    // Runs sqlContagem on pagina's connection with pagina's values for every parameter it
    // names.
    static int Contar(const DataSet &pagina, const QString &sqlContagem);
};
