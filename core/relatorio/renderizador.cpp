#include "core/relatorio/renderizador.h"

#include "core/base/erros.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rel {

namespace {

// The painter's font as last set on a page: most boxes of a page share a few fonts, and
// setting one resolves it against the device again.
struct FonteAtual {
    const Fonte *fonte = nullptr;
    int estilo = -1;

    void definir(QPainter &p, const Fonte &f, int e)
    {
        if (fonte && estilo == e && fonte->familia == f.familia && fonte->tamanho == f.tamanho
            && fonte->negrito == f.negrito && fonte->italico == f.italico && fonte->sublinhado == f.sublinhado)
            return;
        p.setFont(FonteQt(f, quint8(e)));
        fonte = &f;
        estilo = e;
    }
};

void desenharTexto(QPainter &p, const ItemPagina &it, double e, FonteAtual &atual)
{
    if (it.linhas.isEmpty())
        return;
    if (it.recortar) {
        p.save();
        // Sideways only: descenders of the last line may reach a little below the box.
        p.setClipRect(QRectF(it.ret.left() * e, (it.ret.top() - 2) * e, it.ret.width() * e, (it.ret.height() + 4) * e));
    }
    p.setPen(it.fonte.cor);
    for (const LinhaTexto &l : it.linhas) {
        const double base = (it.ret.top() + l.topo + l.base) * e;
        for (const TrechoPosicionado &t : l.trechos) {
            atual.definir(p, it.fonte, t.estilo);
            p.drawText(QPointF((it.ret.left() + t.x) * e, base), t.texto);
        }
    }
    if (it.recortar) {
        p.restore(); // the font before save() is back
        atual = FonteAtual();
    }
}

void desenharBordas(QPainter &p, const ItemPagina &it, double e)
{
    if (!it.bordas)
        return;
    QPen caneta(it.corBorda, it.espessuraBorda * e);
    caneta.setCapStyle(Qt::SquareCap);
    p.setPen(caneta);
    const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
    if (it.bordas & BordaTopo)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.bordas & BordaBase)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (it.bordas & BordaEsquerda)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.bordas & BordaDireita)
        p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void DesenharPagina(QPainter &p, const Pagina &pagina)
{
    // Report units to the device's pixels; fonts are sized in points against the device.
    const double e = p.device()->logicalDpiX() / UnidadesPorPolegada;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    FonteAtual fonte;
    for (const ItemPagina &it : pagina.itens) {
        const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
        switch (it.tipo) {
        case ItemPagina::Fundo:
            p.fillRect(r, it.fundo);
            break;
        case ItemPagina::Linha: {
            QPen caneta(it.corBorda, it.espessuraBorda * e);
            caneta.setCapStyle(Qt::FlatCap);
            p.setPen(caneta);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ItemPagina::Figura: {
            if (it.fundo.isValid())
                p.fillRect(r, it.fundo);
            if (!it.figura.isNull()) {
                QSizeF s = it.figura.size();
                s.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF alvo(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                  s.width(), s.height());
                p.drawImage(alvo, it.figura);
            }
            desenharBordas(p, it, e);
            break;
        }
        case ItemPagina::Texto:
            if (it.fundo.isValid())
                p.fillRect(r, it.fundo);
            desenharTexto(p, it, e, fonte);
            desenharBordas(p, it, e);
            break;
        }
    }
    p.restore();
}

QPageLayout LayoutPagina(const Pagina &pagina)
{
    return QPageLayout(QPageSize(pagina.papelMm, QPageSize::Millimeter),
                       pagina.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

struct GravadorPdf::Estado {
    QSaveFile saida;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter pintor;
    explicit Estado(const QString &arquivo) : saida(arquivo) {}
};

GravadorPdf::GravadorPdf(const QString &arquivo, const QString &titulo) : m(std::make_unique<Estado>(arquivo)), m_arquivo(arquivo)
{
    if (!m->saida.open(QIODevice::WriteOnly))
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(arquivo, m->saida.errorString()));
    m->pdf = std::make_unique<QPdfWriter>(&m->saida);
    m->pdf->setResolution(1200);
    m->pdf->setCreator(QStringLiteral("ProntivexREP"));
    m->pdf->setTitle(titulo);
}

GravadorPdf::~GravadorPdf()
{
    if (m && m->pintor.isActive())
        m->pintor.end();
    // Not concluded: the temporary file goes, an earlier file stays.
}

void GravadorPdf::Acrescentar(const Pagina &pagina)
{
    if (!m)
        Falhar(QStringLiteral("O arquivo PDF \"%1\" já foi concluído.").arg(m_arquivo));
    m->pdf->setPageLayout(LayoutPagina(pagina));
    if (m_paginas == 0) {
        if (!m->pintor.begin(m->pdf.get()))
            Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".").arg(m_arquivo));
    } else {
        m->pdf->newPage();
    }
    DesenharPagina(m->pintor, pagina);
    ++m_paginas;
}

void GravadorPdf::Concluir()
{
    if (!m)
        return;
    if (m_paginas == 0)
        Falhar(QStringLiteral("O relatório não tem páginas para gravar."));
    m->pintor.end();
    m->pdf.reset();
    if (!m->saida.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(m_arquivo, m->saida.errorString()));
    m.reset();
}

void GravarPdf(const Documento &doc, const QString &arquivo)
{
    if (doc.vazio())
        Falhar(QStringLiteral("O relatório não tem páginas para gravar."));
    GravadorPdf pdf(arquivo, doc.titulo);
    for (const Pagina &p : doc.todas())
        pdf.Acrescentar(p);
    pdf.Concluir();
}

QImage ImagemPagina(const Pagina &pagina, double dpi)
{
    const double e = dpi / UnidadesPorPolegada;
    QImage img(qRound(pagina.tamanho.width() * e), qRound(pagina.tamanho.height() * e), QImage::Format_RGB32);
    const int pontosPorMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    DesenharPagina(p, pagina);
    p.end();
    return img;
}

} // namespace rel
