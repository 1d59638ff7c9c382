/*
 * Both operations first make sure the module's data module exists and its QListaLoockup dataset is
 * open. They then locate in it or mark its rows, each inside guarded, which names the module, its
 * table and the routine.
 */
#include "shell/framework/listalookup.h"

#include "core/base/erros.h"
#include "core/dados/marcarlista.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

DataSet &ListaLookupAberta(TModuloCadastro &modulo)
{
    // CriarDM comes before DM() so the data module exists before its lookup list is read.
    modulo.CriarDM();
    DataSet *l = modulo.DM()->QListaLoockup;
    if (!l->isActive())
        l->open();
    return *l;
}

} // namespace

void LocateListaLookup(TModuloCadastro &modulo, const QString &coluna, QLineEdit *edit)
{
    guarded(modulo.Modulo(), modulo.Tabela(), QStringLiteral("LocateListaLookup"), [&] {
        ListaLookupAberta(modulo).locate(coluna, edit->text(), LocateCaseInsensitive | LocatePartialKey);
    });
}

void SelecionarTodosCheckbox(TModuloCadastro &modulo, QCheckBox *check)
{
    guarded(modulo.Modulo(), modulo.Tabela(), QStringLiteral("SelecionarTodosCheckbox"), [&] {
        DataSet &l = ListaLookupAberta(modulo);
        // The filter is removed before the marking, so no filter limits which rows DefinirEmTodas
        // goes through.
        l.clearFilter();
        DefinirEmTodas(l, QStringLiteral("marcador"), check->isChecked());
    });
}
