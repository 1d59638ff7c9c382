#pragma once
#include "core/dados/conexao.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One column of a user sort order (ordenacaocampo) or of a user report's order.
struct TCampoOrdenacao {
    QString campo;
    QString caption;
    bool decrescente = false;
    int posicao = 0;
};

// QCamposOrdenacao: the columns of the user sort order codordenacao, in place order.
QList<TCampoOrdenacao> LerCamposOrdenacao(int codordenacao, const QSqlDatabase &db = DefaultConnection());

// The in-memory order of those columns, each " " + campo, " DESC" when descending, " ," between
// them: nome descending then codigo gives " nome DESC , codigo".
QString TextoOrdenacao(const QList<TCampoOrdenacao> &campos);

// The highest posicao of the rows of Tabela whose CampoPai is CodigoPai; none when it has none.
// The names are checked against the catalogue.
std::optional<int> MaiorPosicao(const QString &Tabela, const QString &CampoPai, int CodigoPai,
                                const QSqlDatabase &db = DefaultConnection());

// Moves row Codigo (at Posicao under CodigoPai) one place up (Passo -1) or down (+1): the row at
// the place it goes to takes its place, both in one transaction. Rows are not renumbered, so a
// gap left by a deletion stays. The names are checked against the catalogue.
void MoverPosicao(const QString &Tabela, const QString &CampoCodigo, const QString &CampoPai, int Codigo,
                  int CodigoPai, int Posicao, int Passo, const QSqlDatabase &db = DefaultConnection());
