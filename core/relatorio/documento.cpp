#include "core/relatorio/documento.h"

#include "core/relatorio/expressao.h"

#include <QHash>

#include <algorithm>

namespace rel {

void DisporTexto(ItemPagina &item, const QVector<Trecho> &trechos)
{
    item.texto = TextoSimples(trechos);
    item.linhas = QuebrarTexto(trechos, item.fonte, item.ret.width() - 2 * MargemTextoX, item.quebraLinha);
    item.recortar = PosicionarLinhas(item.linhas, item.fonte, item.ret.width(), item.ret.height(),
                                     item.alinhamento, item.alinhamentoVertical);
}

QStringList Documento::textos(int pagina) const
{
    QVector<const ItemPagina *> lista;
    for (const ItemPagina &i : m_paginas.at(pagina).itens)
        if (i.tipo == ItemPagina::Texto && !i.texto.isEmpty())
            lista.append(&i);
    std::stable_sort(lista.begin(), lista.end(), [](const ItemPagina *a, const ItemPagina *b) {
        const double ya = qRound(a->ret.top() * 10) / 10.0;
        const double yb = qRound(b->ret.top() * 10) / 10.0;
        return ya != yb ? ya < yb : a->ret.left() < b->ret.left();
    });
    QStringList r;
    for (const ItemPagina *i : lista)
        r.append(i->texto);
    return r;
}

QVector<const ItemPagina *> Documento::itens(int pagina, const QString &nome) const
{
    QVector<const ItemPagina *> r;
    for (const ItemPagina &i : m_paginas.at(pagina).itens)
        if (i.nome.compare(nome, Qt::CaseInsensitive) == 0)
            r.append(&i);
    return r;
}

const ItemPagina *Documento::item(int pagina, const QString &nome) const
{
    for (const ItemPagina &i : m_paginas.at(pagina).itens)
        if (i.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

Pagina &Documento::novaPagina(bool novaSequencia)
{
    Pagina p;
    if (novaSequencia || m_paginas.isEmpty()) {
        p.sequencia = ++m_sequencias;
        p.numero = 1;
    } else {
        p.sequencia = m_paginas.last().sequencia;
        p.numero = m_paginas.last().numero + 1;
    }
    m_paginas.append(p);
    return m_paginas.last();
}

void Documento::reiniciarNumeracao()
{
    if (m_paginas.isEmpty() || m_paginas.last().numero == 1)
        return;
    m_paginas.last().sequencia = ++m_sequencias;
    m_paginas.last().numero = 1;
}

void Documento::resolverNumeracao()
{
    QHash<int, int> totais;
    for (const Pagina &p : std::as_const(m_paginas))
        totais[p.sequencia] += 1;
    for (Pagina &p : m_paginas) {
        const QString numero = QString::number(p.numero);
        const QString total = QString::number(totais.value(p.sequencia));
        for (ItemPagina &i : p.itens) {
            if (i.trechosNumeracao.isEmpty())
                continue;
            QVector<Trecho> trechos = i.trechosNumeracao;
            for (Trecho &t : trechos) {
                t.texto.replace(QChar(MarcaPagina), numero);
                t.texto.replace(QChar(MarcaTotalPaginas), total);
            }
            DisporTexto(i, trechos);
        }
    }
}

} // namespace rel
