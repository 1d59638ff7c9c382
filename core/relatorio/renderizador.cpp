#include "core/relatorio/renderizador.h"

#include "core/base/erros.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>

#include <cmath>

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

// Where a text too wide for its box is cut: sideways only, descenders of the last line may
// reach a little below the box.
QRectF recorte(const ItemPagina &it, double e)
{
    return QRectF(it.ret.left() * e, (it.ret.top() - 2) * e, it.ret.width() * e, (it.ret.height() + 4) * e);
}

void desenharTexto(QPainter &p, const ItemPagina &it, double e, FonteAtual &atual)
{
    if (it.linhas.isEmpty())
        return;
    if (it.recortar) {
        p.save();
        p.setClipRect(recorte(it, e));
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

// A piece of text shaped once for a font and a resolution: its glyphs placed from the start of
// its baseline. A run's sheets draw the same few texts (times, dates, totals, captions)
// thousands of times, and shaping each of them again was much of the time of writing a page.
struct ChaveForma {
    QString texto;
    QString familia;
    double tamanho;
    int estilo;
    int dpi;
    bool operator==(const ChaveForma &) const = default;
};

size_t qHash(const ChaveForma &k, size_t semente = 0)
{
    return qHashMulti(semente, k.texto, k.familia, k.tamanho, k.estilo, k.dpi);
}

const QList<QGlyphRun> &forma(const Fonte &f, quint8 estilo, const QString &texto, QPaintDevice *dispositivo)
{
    // Per thread, as Qt's fonts are; never destroyed: the fonts it holds must not be let go
    // after the font system has gone at exit.
    thread_local auto *const formas = new QHash<ChaveForma, QList<QGlyphRun>>;
    QHash<ChaveForma, QList<QGlyphRun>> &cache = *formas;
    const int todos = estilo | (f.negrito ? EstiloNegrito : 0) | (f.italico ? EstiloItalico : 0)
                      | (f.sublinhado ? EstiloSublinhado : 0);
    ChaveForma k{texto, f.familia, f.tamanho, todos, dispositivo->logicalDpiY()};
    auto it = cache.constFind(k);
    if (it != cache.constEnd())
        return *it;
    // Names and notes rarely repeat: emptied now and then, the cache stays small enough to be
    // quick, and the common texts are back after a page.
    if (cache.size() > 4000)
        cache.clear();
    QTextLayout layout(texto, FonteQt(f, estilo), dispositivo);
    layout.beginLayout();
    const QTextLine linha = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = linha.glyphRuns();
    const QPointF base(0, linha.ascent());
    for (QGlyphRun &g : runs) {
        QList<QPointF> posicoes = g.positions();
        for (QPointF &q : posicoes)
            q -= base;
        g.setPositions(posicoes);
    }
    return *cache.insert(std::move(k), std::move(runs));
}

// What a PDF page draws, gathered: the glyphs by font and colour, the lines by pen. The PDF
// engine writes a text object, a state save and a colour for every text drawn and a path for
// every line, and a page of a time sheet holds some 450 texts and 400 rules in a few fonts and
// pens. Drawn (lines, then glyphs over them) before anything that paints over an area (a
// background, a picture, a clip), so that what lies on top stays on top. Elsewhere (preview,
// screen) each thing is drawn at once.
class Lotes
{
public:
    explicit Lotes(bool adiar) : m_adiar(adiar) {}

    void linha(QPainter &p, const QLineF &l, const QColor &cor, double largura, Qt::PenCapStyle ponta)
    {
        if (!m_adiar) {
            p.setPen(caneta(cor, largura, ponta));
            p.drawLine(l);
            return;
        }
        // On whole pixels, as the glyphs.
        const QLineF inteira(std::round(l.x1()), std::round(l.y1()), std::round(l.x2()), std::round(l.y2()));
        for (LoteLinhas &x : m_linhas)
            if (x.cor == cor && x.largura == largura && x.ponta == ponta) {
                x.linhas.append(inteira);
                return;
            }
        m_linhas.push_back({cor, largura, ponta, {inteira}});
    }

    void glifos(const QGlyphRun &g, QPointF origem, const QColor &cor)
    {
        const QRawFont fonte = g.rawFont();
        LoteGlifos *l = nullptr;
        for (LoteGlifos &x : m_glifos)
            if (x.cor == cor && x.fonte == fonte) {
                l = &x;
                break;
            }
        if (!l) {
            l = &m_glifos.emplace_back();
            l->fonte = fonte;
            l->cor = cor;
        }
        l->indices.append(g.glyphIndexes());
        // On whole pixels of the device (1/1200 inch on a PDF): the engine writes each glyph's
        // place as a number, shorter whole, and a page's stream is mostly those numbers.
        for (const QPointF &q : g.positions())
            l->posicoes.append(QPointF(std::round(q.x() + origem.x()), std::round(q.y() + origem.y())));
    }

    void desenhar(QPainter &p)
    {
        for (const LoteLinhas &l : m_linhas) {
            p.setPen(caneta(l.cor, l.largura, l.ponta));
            p.drawLines(l.linhas);
        }
        m_linhas.clear();
        for (const LoteGlifos &l : m_glifos) {
            QGlyphRun g;
            g.setRawFont(l.fonte);
            g.setGlyphIndexes(l.indices);
            g.setPositions(l.posicoes);
            p.setPen(l.cor);
            p.drawGlyphRun(QPointF(0, 0), g);
        }
        m_glifos.clear();
    }

private:
    static QPen caneta(const QColor &cor, double largura, Qt::PenCapStyle ponta)
    {
        QPen c(cor, largura);
        c.setCapStyle(ponta);
        return c;
    }

    struct LoteLinhas {
        QColor cor;
        double largura;
        Qt::PenCapStyle ponta;
        QVector<QLineF> linhas;
    };
    struct LoteGlifos {
        QRawFont fonte;
        QColor cor;
        QList<quint32> indices;
        QList<QPointF> posicoes;
    };
    bool m_adiar;
    std::vector<LoteLinhas> m_linhas;
    std::vector<LoteGlifos> m_glifos;
};

// The same text on a PDF: shaped once, its glyphs gathered for the page. Underlined pieces
// and clipped boxes are drawn at once (a line under gathered glyphs would run across them all).
void desenharTextoPdf(QPainter &p, const ItemPagina &it, double e, Lotes &lotes)
{
    if (it.linhas.isEmpty())
        return;
    if (it.recortar) {
        lotes.desenhar(p);
        p.save();
        p.setClipRect(recorte(it, e));
    }
    for (const LinhaTexto &l : it.linhas) {
        const double base = (it.ret.top() + l.topo + l.base) * e;
        for (const TrechoPosicionado &t : l.trechos) {
            const QPointF origem((it.ret.left() + t.x) * e, base);
            for (const QGlyphRun &g : forma(it.fonte, t.estilo, t.texto, p.device())) {
                if (it.recortar || g.underline()) {
                    p.setPen(it.fonte.cor);
                    p.drawGlyphRun(origem, g);
                } else {
                    lotes.glifos(g, origem, it.fonte.cor);
                }
            }
        }
    }
    if (it.recortar)
        p.restore();
}

void desenharBordas(QPainter &p, const ItemPagina &it, double e, Lotes &lotes)
{
    if (!it.bordas)
        return;
    const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
    const double largura = it.espessuraBorda * e;
    if (it.bordas & BordaTopo)
        lotes.linha(p, QLineF(r.topLeft(), r.topRight()), it.corBorda, largura, Qt::SquareCap);
    if (it.bordas & BordaBase)
        lotes.linha(p, QLineF(r.bottomLeft(), r.bottomRight()), it.corBorda, largura, Qt::SquareCap);
    if (it.bordas & BordaEsquerda)
        lotes.linha(p, QLineF(r.topLeft(), r.bottomLeft()), it.corBorda, largura, Qt::SquareCap);
    if (it.bordas & BordaDireita)
        lotes.linha(p, QLineF(r.topRight(), r.bottomRight()), it.corBorda, largura, Qt::SquareCap);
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
    // The preview and the screen keep whole texts (a recorded page replays them as text).
    const bool pdf = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
    Lotes lotes(pdf);
    for (const ItemPagina &it : pagina.itens) {
        const QRectF r(it.ret.left() * e, it.ret.top() * e, it.ret.width() * e, it.ret.height() * e);
        switch (it.tipo) {
        case ItemPagina::Fundo:
            lotes.desenhar(p);
            p.fillRect(r, it.fundo);
            break;
        case ItemPagina::Linha:
            lotes.linha(p, QLineF(r.topLeft(), r.bottomRight()), it.corBorda, it.espessuraBorda * e, Qt::FlatCap);
            break;
        case ItemPagina::Figura: {
            lotes.desenhar(p);
            if (it.fundo.isValid())
                p.fillRect(r, it.fundo);
            if (!it.figura.isNull()) {
                QSizeF s = it.figura.size();
                s.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF alvo(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                  s.width(), s.height());
                p.drawImage(alvo, it.figura);
            }
            desenharBordas(p, it, e, lotes);
            break;
        }
        case ItemPagina::Texto:
            if (it.fundo.isValid()) {
                lotes.desenhar(p);
                p.fillRect(r, it.fundo);
            }
            if (pdf)
                desenharTextoPdf(p, it, e, lotes);
            else
                desenharTexto(p, it, e, fonte);
            desenharBordas(p, it, e, lotes);
            break;
        }
    }
    lotes.desenhar(p);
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
