/*
 * Loads a register's user sort orders into a lookup combo and applies the chosen one to a list
 * grid. CarregarOrdenacao reopens the orders query for the module, restores the last order used
 * and applies it once. MontarOrdenacao reads the order's columns and keeps those the grid's data
 * set still has. It then either gives the sort text to the grid's paging object, which reopens the
 * list from page 1, or sorts the data set in memory.
 */
#include "shell/usuario/ordenacaolista.h"

#include "core/dados/camposordenacao.h"
#include "core/dados/dataset.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include <QLabel> // before paginacao.h, whose inline setters need the whole class
#include "shell/framework/paginacao.h"

namespace Usuario {

void CarregarOrdenacao(const QString &Modulo, DataSet *Query, TDBLookupComboBoxC *Combo, int &CodigoUltimaOrdenacao,
                       TDBGridC *Grade)
{
    if (!Query || !Combo)
        return;
    Query->close();
    Query->setParam(QStringLiteral("modulo"), Modulo);
    Query->open();
    // A code below 1, or one no longer in the query, resets the code to 0 and empties the combo.
    if (CodigoUltimaOrdenacao < 1 || !Query->locate(QStringLiteral("codordenacao"), CodigoUltimaOrdenacao)) {
        CodigoUltimaOrdenacao = 0;
        Combo->Limpar();
        return;
    }
    const bool inicio = Query->value(QStringLiteral("posicionainiciolista")).toBool();
    // Choosing it by code runs the combo's change, which applies it too: once is enough.
    const auto aoMudar = std::exchange(Combo->_OnChange, nullptr);
    Combo->setKeyValue(CodigoUltimaOrdenacao);
    Combo->_OnChange = aoMudar;
    MontarOrdenacao(inicio, Combo, Grade, CodigoUltimaOrdenacao);
}

void MontarOrdenacao(bool PosicionaInicio, TDBLookupComboBoxC *Combo, TDBGridC *Grade, int &CodigoUltimaOrdenacao)
{
    if (!Combo || !Grade)
        return;
    const int codigo = Combo->keyValue().toInt();
    // With no order chosen in the combo, the grid is left untouched.
    if (codigo <= 0)
        return;
    Grade->LimparTitulos();
    DataSet *ds = Grade->dataSet();
    const QList<TCampoOrdenacao> campos = LerCamposOrdenacao(codigo, ds ? ds->database() : DefaultConnection());
    if (campos.isEmpty() || !ds)
        return;
    QList<TCampoOrdenacao> validos;
    for (const TCampoOrdenacao &c : campos)
        if (ds->findField(c.campo))
            validos << c;
    if (validos.isEmpty())
        return;
    CodigoUltimaOrdenacao = codigo;
    if (IPaginacaoGrade *p = Grade->_Paginacao) {
        // A paged list holds one page: the order goes to the statement, which pages it.
        p->setTextoCampoOrdenado(QString());
        p->setCampoOrdenacao(TextoOrdenacao(validos));
        p->setPaginaAtual(1);
        p->AbrirLista();
        // Only a TPaginacao can jump to the last page, so the final ds->last() lands on the real
        // last row rather than the end of page 1.
        if (auto *pg = dynamic_cast<TPaginacao *>(p); pg && !PosicionaInicio)
            pg->Ir_Ultima();
    } else {
        ds->setIndexFieldNames(TextoOrdenacao(validos));
    }
    if (PosicionaInicio)
        ds->first();
    else
        ds->last();
}

} // namespace Usuario
