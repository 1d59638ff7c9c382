#pragma once
#include "core/dados/camposordenacao.h"
#include "core/dados/conexao.h"
#include "core/dados/filtrosql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class DataSet;

// User report definitions (relatorio and its children relatoriocampo, relatoriofiltro and
// relatorioordenacao, which have no foreign keys: the routines here delete them with the
// report) and the statement a report prints.

struct TColunaRelatorio {
    QString campo; // empty for a calculated column
    QString caption;
    double largura = 0;
    bool totalizar = false;
    QString tipocampo; // field class name, or "Calculado"
    QString alinhamento;
    QString formula;
    QString formato;
    bool calculada() const { return tipocampo == QLatin1String("Calculado"); }
};

struct TFiltroDefinido {
    QString filtro; // the comparison as stored ("Maior ou Igual")
    QString campo;
    QString caption;
    QString valorpadrao;
    QString tipocampo;
};

struct TDefinicaoRelatorio {
    int codigo = 0;
    QString nome;
    QString modulo;
    QString orientacao; // "Retrato" or "Paisagem"
    int numero = 0;     // above 0: one of the maker's reports
    int tamanhoFonte = 10;
    bool zebrado = true;
    QList<TColunaRelatorio> colunas; // the visible ones, by posicao
    QList<TFiltroDefinido> filtros;
    QList<TCampoOrdenacao> ordenacao;
};

// The report with its visible columns, filters and sort entries; none when it does not exist.
std::optional<TDefinicaoRelatorio> LerDefinicaoRelatorio(int codrelatorio, const QSqlDatabase &db = DefaultConnection());

// A column of the grid a report's columns are loaded from.
struct TColunaOrigem {
    QString campo;
    QString caption;
    bool visivel = true;
    double largura = 0;
    QString tipocampo;
    bool moeda = false; // a decimal field shown as money
};

// The report's columns replaced by the grid's, in grid order (posicao from 0), in one
// transaction; calculated columns go too.
void CarregarCamposRelatorio(int codrelatorio, const QList<TColunaOrigem> &colunas,
                             const QSqlDatabase &db = DefaultConnection());

// Deletes the report's columns, filters and sort entries (those chosen), in one transaction
// (joining the caller's, when one is open).
void ExcluirFilhosRelatorio(int codrelatorio, bool campos, bool filtros, bool ordenacoes,
                            const QSqlDatabase &db = DefaultConnection());

// Every column of the report printed (or none); the columns not printed deleted.
void MarcarCamposRelatorio(int codrelatorio, bool visivel, const QSqlDatabase &db = DefaultConnection());
void ExcluirCamposNaoMarcados(int codrelatorio, const QSqlDatabase &db = DefaultConnection());

// The highest posicao among the report's columns plus one, 0 for a report without columns.
int ProximaPosicaoCampo(int codrelatorio, const QSqlDatabase &db = DefaultConnection());
// The same for its sort entries.
int ProximaPosicaoOrdenacao(int codrelatorio, const QSqlDatabase &db = DefaultConnection());

// The statement a report prints: the list's statement (with its own where clause and
// parameter values, taken from Lista) wrapped and filtered by condicoes, opened into Query,
// whose in-memory order becomes that of ordenacao (entries naming a column the statement lacks
// are left out). Raises when a condition names a column the statement does not return.
// SqlLista, when given, stands for Lista's statement (a paged list's whole statement, whose
// page Lista holds).
void PrepararConsultaRelatorio(DataSet *Query, const DataSet &Lista, const QList<TCondicaoFiltro> &condicoes,
                               const QList<TCampoOrdenacao> &ordenacao, const QString &SqlLista = QString());
