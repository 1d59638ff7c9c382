#pragma once
#include "core/dados/datasource.h"

#include <QObject>
#include <QSqlDatabase>

// The user report definitions' queries besides the report's own (those are the register's,
// TDMCadastro): the columns, calculated columns, filters and sort entries of one report, the
// lists their windows choose from, and the statement a report prints.
class TDMRelatorio : public QObject
{
    Q_OBJECT
public:
    explicit TDMRelatorio(const QSqlDatabase &db, QObject *parent = nullptr);

    // The columns of :codrelatorio by posicao; a change is written at once.
    DataSet *TabCampo = nullptr;
    DataSource *DSCampo = nullptr;
    // One calculated column by :codrelatoriocampo and :codrelatorio.
    DataSet *TabCampoCalculado = nullptr;
    // The visible whole-number and decimal columns of :codrelatorio, by caption (formulas).
    DataSet *QListaCampoCalcular = nullptr;
    DataSource *DSListaCampoCalcular = nullptr;
    // The filters of :codrelatorio and one of them.
    DataSet *QListaFiltro = nullptr;
    DataSource *DSListaFiltro = nullptr;
    DataSet *TabFiltro = nullptr;
    // The columns of :codrelatorio a filter may use (not Boolean, not calculated), by caption.
    DataSet *QListaCamposFiltro = nullptr;
    DataSource *DSListaCamposFiltro = nullptr;
    // The sort entries of :codrelatorio by posicao and one of them.
    DataSet *QListaOrdenacao = nullptr;
    DataSource *DSListaOrdenacao = nullptr;
    DataSet *TabOrdenacaoRelatorio = nullptr;
    // The visible columns of :codrelatorio a sort entry may use, by caption.
    DataSet *QListaCamposOrdenacao = nullptr;
    DataSource *DSListaCamposOrdenacao = nullptr;
    // The statement a report prints, filled at print time.
    DataSet *QImprimeRelatorio = nullptr;
    DataSource *DSImprimeRelatorio = nullptr;

    // Opens (or reopens) a query of one report with its code.
    static void Abrir(DataSet *q, int codrelatorio);
};
