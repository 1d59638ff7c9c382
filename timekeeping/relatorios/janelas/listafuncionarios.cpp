#include "timekeeping/relatorios/janelas/listafuncionarios.h"

#include "core/dados/dataset.h"

namespace {
const QString kMarcado = QStringLiteral("marcado");
}

DataSet *ListaFuncionarios()
{
    // Lives as long as the program's connection.
    static DataSet *lista = [] {
        auto *l = new DataSet();
        l->setObjectName(QStringLiteral("QListaLoockupREP_Funcionario"));
        l->setSql(QStringLiteral("select f.codrepfuncionario, f.nome, f.codrepparametros, f.codrepidentificacao, "
                                 "f.codrepdepartamento, f.horista from repfuncionario f order by f.nome"));
        l->addCalculatedField(kMarcado);
        l->setUpdateTable(QStringLiteral("repfuncionario"), {QStringLiteral("codrepfuncionario")});
        return l;
    }();
    return lista;
}

void AbrirListaFuncionarios()
{
    DataSet *l = ListaFuncionarios();
    if (l->isActive())
        l->refresh();
    else
        l->open();
    l->setIndexFieldNames(QStringLiteral("nome"));
    if (!l->isEmpty())
        l->edit();
}

void LocalizarFuncionario(const QString &texto)
{
    DataSet *l = ListaFuncionarios();
    if (l->isActive())
        l->locate(QStringLiteral("nome"), texto, LocateCaseInsensitive | LocatePartialKey);
}

void MarcarTodosFuncionarios(bool marcado)
{
    DataSet *l = ListaFuncionarios();
    if (!l->isActive())
        l->open();
    l->clearFilter();
    DataSetBulk lote(*l);
    for (int linha = 1; linha <= l->recordCount(); ++linha) {
        l->moveTo(linha);
        l->edit();
        l->setValue(kMarcado, marcado);
        l->post();
    }
    l->first();
}

QList<int> FuncionariosMarcados()
{
    QList<int> codigos;
    DataSet *l = ListaFuncionarios();
    if (!l->isActive())
        return codigos;
    if (l->isEditing())
        l->post();
    const int cod = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    const int marcado = l->fieldIndex(kMarcado);
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->valueAt(i, marcado).toBool())
            codigos << l->valueAt(i, cod).toInt();
    return codigos;
}
