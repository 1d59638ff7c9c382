#include "core/relatorio/documento.h"

#include "core/relatorio/expressao.h"

#include <QHash>

#include <algorithm>

namespace rel {

void DisporTexto(ItemPagina &item, const QVector<Trecho> &trechos)
{
    item.texto = TextoSimples(trechos);
    item.linhas = QuebrarTexto(trechos, item.fonte, item.ret.width() - 2 * MargemTextoX, item.quebraLinha,
                               &item.palavraPartida);
    const int linhas = item.linhas.size();
    item.recortar = PosicionarLinhas(item.linhas, item.fonte, item.ret.width(), item.ret.height(),
                                     item.alinhamento, item.alinhamentoVertical);
    item.linhasPerdidas = linhas - item.linhas.size();
}

namespace {

// A horizontal rule drawn on a page (a line, or the top or bottom edge of a framed box), and
// the place of the item that draws it in the page's drawing order.
struct Regra {
    double x1, x2, y;
    int ordem;
};

QVector<Regra> RegrasHorizontais(const Pagina &pagina)
{
    QVector<Regra> r;
    for (int k = 0; k < pagina.itens.size(); ++k) {
        const ItemPagina &i = pagina.itens.at(k);
        const QRectF ret = i.ret.normalized();
        if (i.tipo == ItemPagina::Linha && qAbs(i.ret.height()) < 0.01)
            r.append({ret.left(), ret.right(), ret.top(), k});
        else if (i.tipo == ItemPagina::Texto) {
            if (i.bordas & BordaTopo)
                r.append({ret.left(), ret.right(), ret.top(), k});
            if (i.bordas & BordaBase)
                r.append({ret.left(), ret.right(), ret.bottom(), k});
        }
    }
    return r;
}

// Whether a rule strikes a line of the text: it runs between the top of the capitals and the
// baseline, across the part of the line where letters are (one that only touches descenders
// does not count). A rule the box's own background covers (drawn before the box) does not
// show.
bool Riscada(const ItemPagina &i, int ordem, const QVector<Regra> &regras)
{
    for (const LinhaTexto &l : i.linhas) {
        if (l.trechos.isEmpty() || l.largura <= 0)
            continue;
        const double topo = i.ret.top() + l.topo;
        const double de = topo + 0.25 * l.base, ate = topo + l.base;
        double x1 = i.ret.left() + l.trechos.first().x;
        double x2 = x1 + l.largura;
        if (i.recortar) {
            x1 = qMax(x1, i.ret.left());
            x2 = qMin(x2, i.ret.right());
        }
        for (const Regra &r : regras) {
            if (r.y <= de || r.y >= ate || r.x1 >= x2 - 0.5 || r.x2 <= x1 + 0.5)
                continue;
            if (i.fundo.isValid() && i.fundo.alpha() == 255 && ordem > r.ordem)
                continue;
            return true;
        }
    }
    return false;
}

} // namespace

QStringList TextosQueNaoCabem(const Documento &documento)
{
    QStringList r;
    for (int p = 0; p < documento.paginas(); ++p) {
        const Pagina &pagina = documento.pagina(p);
        const QVector<Regra> regras = RegrasHorizontais(pagina);
        for (int k = 0; k < pagina.itens.size(); ++k) {
            const ItemPagina &i = pagina.itens.at(k);
            if (i.tipo != ItemPagina::Texto)
                continue;
            QString motivo;
            if (i.recortar)
                motivo = QStringLiteral(" (largo)");
            else if (i.linhasPerdidas > 0)
                motivo = QStringLiteral(" (linhas perdidas)");
            else if (Riscada(i, k, regras))
                motivo = QStringLiteral(" (riscado)");
            else if (i.palavraPartida)
                motivo = QStringLiteral(" (palavra partida)");
            if (!motivo.isEmpty())
                r << QStringLiteral("página %1, %2%3: %4")
                         .arg(p + 1)
                         .arg(i.nome.isEmpty() ? QStringLiteral("(sem nome)") : i.nome, motivo, i.texto);
        }
    }
    return r;
}

const Pagina &Documento::pagina(int indice) const
{
    resolverNumeracao();
    return m_paginas.at(indice);
}

const QVector<Pagina> &Documento::todas() const
{
    resolverNumeracao();
    return m_paginas;
}

void Documento::limpar()
{
    m_paginas.clear();
    m_totais.clear();
    m_resolvidas = 0;
    m_pendente = false;
    m_sequencias = 0;
    m_descarregadas = 0;
}

QStringList Documento::textos(int pagina) const
{
    resolverNumeracao();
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
    resolverNumeracao();
    QVector<const ItemPagina *> r;
    for (const ItemPagina &i : m_paginas.at(pagina).itens)
        if (i.nome.compare(nome, Qt::CaseInsensitive) == 0)
            r.append(&i);
    return r;
}

const ItemPagina *Documento::item(int pagina, const QString &nome) const
{
    resolverNumeracao();
    for (const ItemPagina &i : m_paginas.at(pagina).itens)
        if (i.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

Pagina &Documento::novaPagina(bool novaSequencia)
{
    Pagina p;
    const bool primeira = m_paginas.isEmpty() && m_sequencias == 0;
    if (novaSequencia || primeira) {
        p.sequencia = ++m_sequencias;
        p.numero = 1;
    } else if (m_paginas.isEmpty()) {
        // Every page before went on already: the numbering they began goes on.
        p.sequencia = m_sequencias;
        p.numero = m_totais.value(m_sequencias) + 1;
    } else {
        p.sequencia = m_paginas.last().sequencia;
        p.numero = m_paginas.last().numero + 1;
    }
    m_totais[p.sequencia] += 1;
    m_pendente = true;
    // Pages of one report hold about as many items as the one before: one allocation each.
    if (!m_paginas.isEmpty())
        m_itensPorPagina = m_paginas.last().itens.size();
    p.itens.reserve(m_itensPorPagina);
    m_paginas.append(std::move(p));
    return m_paginas.last();
}

void Documento::reiniciarNumeracao()
{
    if (m_paginas.isEmpty() || m_paginas.last().numero == 1)
        return;
    m_totais[m_paginas.last().sequencia] -= 1;
    m_paginas.last().sequencia = ++m_sequencias;
    m_paginas.last().numero = 1;
    m_totais[m_paginas.last().sequencia] += 1;
    m_pendente = true;
}

void Documento::resolverNumeracao() const
{
    if (!m_pendente)
        return;
    // Only the pages laid out since the last time, and the earlier pages of a numbering they
    // went on with (its total grew).
    int inicio = qMin(m_resolvidas, int(m_paginas.size()));
    if (inicio < m_paginas.size()) {
        const int sequencia = m_paginas.at(inicio).sequencia;
        while (inicio > 0 && m_paginas.at(inicio - 1).sequencia == sequencia)
            --inicio;
    }
    for (int k = inicio; k < m_paginas.size(); ++k) {
        Pagina &p = m_paginas[k];
        const QString numero = QString::number(p.numero);
        const QString total = QString::number(m_totais.value(p.sequencia));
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
    m_resolvidas = m_paginas.size();
    m_pendente = false;
}

void Documento::Acrescentar(const Documento &outro)
{
    if (outro.vazio())
        return;
    if (titulo.isEmpty())
        titulo = outro.titulo;
    resolverNumeracao();
    QHash<int, int> sequencias; // the other's numbering -> this one's
    for (Pagina p : outro.todas()) {
        auto s = sequencias.constFind(p.sequencia);
        if (s == sequencias.cend())
            s = sequencias.insert(p.sequencia, ++m_sequencias);
        p.sequencia = *s;
        m_totais[p.sequencia] += 1;
        m_paginas.append(std::move(p));
    }
    // Their numbers came filled in: none waits.
    m_resolvidas = m_paginas.size();
    preparacaoConcluida();
}

void Documento::DescarregarEm(std::function<void(const Pagina &)> destino)
{
    m_destino = std::move(destino);
}

void Documento::descarregar(int ate)
{
    if (ate <= 0)
        return;
    resolverNumeracao();
    for (int k = 0; k < ate; ++k)
        m_destino(m_paginas.at(k));
    m_paginas.erase(m_paginas.begin(), m_paginas.begin() + ate);
    m_descarregadas += ate;
    m_resolvidas = qMax(0, m_resolvidas - ate);
}

void Documento::preparacaoConcluida()
{
    m_pendente = true;
    if (!m_destino || m_paginas.isEmpty())
        return;
    // The pages before the last numbering are final: a preparation can only go on with the last.
    const int ultima = m_paginas.last().sequencia;
    int ate = 0;
    while (ate < m_paginas.size() && m_paginas.at(ate).sequencia != ultima)
        ++ate;
    descarregar(ate);
}

void Documento::Concluir()
{
    if (m_destino)
        descarregar(m_paginas.size());
}

} // namespace rel
