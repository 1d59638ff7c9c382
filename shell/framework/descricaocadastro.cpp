/*
 * Derives a register's field metadata and captions from its two lists: Colunas, the data sets'
 * column captions, and Campos, the window's fields. Column names are matched without regard to
 * case. CamposRegistro starts from a copy of Colunas and adds or marks entries from Campos, while
 * Rotulo looks in Colunas first and then in Campos.
 */
#include "shell/framework/descricaocadastro.h"

#include <algorithm>

QList<FieldMeta> TDescricaoCadastro::CamposRegistro() const
{
    QList<FieldMeta> campos = Colunas;
    for (const TCampoCadastro &c : Campos) {
        auto it = std::find_if(campos.begin(), campos.end(), [&](const FieldMeta &m) {
            return m.name.compare(c.Coluna, Qt::CaseInsensitive) == 0;
        });
        // A field with no entry in Colunas gets one at the end, captioned with its Titulo; later
        // fields of the same column then find and amend it.
        if (it == campos.end()) {
            FieldMeta m;
            m.name = c.Coluna;
            m.label = c.Titulo;
            it = campos.insert(campos.end(), m);
        }
        if (c.Tipo == tcSecreto)
            it->secret = true;
        // Money is edited and shown with its two decimals.
        if (c.Tipo == tcMoeda && it->displayFormat.isEmpty())
            it->displayFormat = QStringLiteral("#,##0.00");
    }
    return campos;
}

QString TDescricaoCadastro::Rotulo(const QString &coluna) const
{
    for (const FieldMeta &m : Colunas)
        if (m.name.compare(coluna, Qt::CaseInsensitive) == 0 && !m.label.isEmpty())
            return m.label;
    for (const TCampoCadastro &c : Campos)
        if (c.Coluna.compare(coluna, Qt::CaseInsensitive) == 0 && !c.Titulo.isEmpty())
            return c.Titulo;
    return coluna;
}
