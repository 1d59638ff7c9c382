#include "core/relatorio/renderizador.h"

#include "core/base/erros.h"
#include "core/relatorio/dathread.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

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
    // Per thread, as Qt's fonts are.
    QHash<ChaveForma, QList<QGlyphRun>> &cache = DaThread<QHash<ChaveForma, QList<QGlyphRun>>>();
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

struct GravadorPdfEmPartes::Estado {
    QString arquivo, titulo;
    bool emPartes = false;
    std::unique_ptr<GravadorPdf> unico; // without parts
    QTemporaryDir pasta;
    std::unique_ptr<QSaveFile> saida;
    std::mutex m;
    int abertas = 0;
    QVector<int> paginasDaParte; // of the parts that ended
    QStringList erros;
    QVector<Trecho> ordem; // without pages: where each part's pages go

    QString caminho(int parte) const { return pasta.filePath(QStringLiteral("parte%1.pdf").arg(parte)); }
};

struct GravadorPdfEmPartes::Parte::Estado {
    std::shared_ptr<GravadorPdfEmPartes::Estado> dono;
    int indice = -1;
    std::unique_ptr<GravadorPdf> pdf;
};

GravadorPdfEmPartes::Parte::Parte(std::unique_ptr<Estado> estado) : m(std::move(estado)) {}

GravadorPdfEmPartes::Parte::~Parte()
{
    GravadorPdfEmPartes::Estado &dono = *m->dono;
    int paginas = 0;
    QString erro;
    if (m->pdf && m->pdf->paginas() > 0) {
        paginas = m->pdf->paginas();
        try {
            m->pdf->Concluir();
        } catch (...) {
            erro = TextoExcecaoAtual();
        }
    }
    m->pdf.reset();
    const std::lock_guard l(dono.m);
    --dono.abertas;
    if (m->indice >= 0)
        dono.paginasDaParte[m->indice] = paginas;
    if (!erro.isEmpty())
        dono.erros << erro;
}

GravadorPdfEmPartes::Trecho GravadorPdfEmPartes::Parte::Gravar(const QVector<Pagina> &paginas)
{
    Trecho t;
    t.quantas = int(paginas.size());
    if (!m->pdf) {
        t.paginas = paginas;
        return t;
    }
    t.parte = m->indice;
    t.de = m->pdf->paginas() + 1;
    for (const Pagina &p : paginas)
        m->pdf->Acrescentar(p);
    return t;
}

bool GravadorPdfEmPartes::PartesPodemSerJuntadas()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}

GravadorPdfEmPartes::GravadorPdfEmPartes(const QString &arquivo, const QString &titulo, bool emPartes)
    : m(std::make_shared<Estado>())
{
    m->arquivo = arquivo;
    m->titulo = titulo;
    m->emPartes = emPartes && m->pasta.isValid();
    if (!m->emPartes) {
        m->unico = std::make_unique<GravadorPdf>(arquivo, titulo);
        return;
    }
    // Opened now, so that a file that cannot be written is told before the work.
    m->saida = std::make_unique<QSaveFile>(arquivo);
    if (!m->saida->open(QIODevice::WriteOnly))
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(arquivo, m->saida->errorString()));
}

GravadorPdfEmPartes::~GravadorPdfEmPartes() = default;

std::unique_ptr<GravadorPdfEmPartes::Parte> GravadorPdfEmPartes::NovaParte()
{
    auto e = std::make_unique<Parte::Estado>();
    e->dono = m;
    {
        const std::lock_guard l(m->m);
        ++m->abertas;
        if (m->emPartes) {
            e->indice = int(m->paginasDaParte.size());
            m->paginasDaParte.append(0);
        }
    }
    std::unique_ptr<Parte> parte(new Parte(std::move(e)));
    if (m->emPartes)
        parte->m->pdf = std::make_unique<GravadorPdf>(m->caminho(parte->m->indice), m->titulo);
    return parte;
}

void GravadorPdfEmPartes::Acrescentar(const Trecho &t)
{
    if (!m->emPartes) {
        for (const Pagina &p : t.paginas)
            m->unico->Acrescentar(p);
    } else if (t.quantas > 0) {
        // Pages that follow each other in one part go as one range.
        if (!m->ordem.isEmpty() && m->ordem.last().parte == t.parte && m->ordem.last().de + m->ordem.last().quantas == t.de)
            m->ordem.last().quantas += t.quantas;
        else
            m->ordem.append({t.parte, t.de, t.quantas, {}});
    }
    m_paginas += t.quantas;
}

void GravadorPdfEmPartes::Concluir()
{
    {
        const std::lock_guard l(m->m);
        if (m->abertas > 0)
            Falhar(QStringLiteral("O arquivo PDF \"%1\" ainda tem partes sendo gravadas.").arg(m->arquivo));
        if (!m->erros.isEmpty())
            Falhar(m->erros.first());
    }
    if (!m->emPartes) {
        m->unico->Concluir();
        return;
    }
    if (m_paginas == 0)
        Falhar(QStringLiteral("O relatório não tem páginas para gravar."));
    QSaveFile &saida = *m->saida;
    const Trecho &primeiro = m->ordem.first();
    if (m->ordem.size() == 1 && primeiro.de == 1 && m->paginasDaParte.at(primeiro.parte) == primeiro.quantas) {
        // One part in order: it is the file.
        QFile parte(m->caminho(primeiro.parte));
        if (!parte.open(QIODevice::ReadOnly))
            Falhar(QStringLiteral("Não foi possível ler a parte do arquivo PDF \"%1\": %2").arg(m->arquivo, parte.errorString()));
        while (!parte.atEnd())
            saida.write(parte.read(1 << 20));
    } else {
        // qpdf keeps the first part's document (title, producer) and takes the pages in order;
        // their streams go as they are.
        QFile lista(m->pasta.filePath(QStringLiteral("paginas.txt")));
        if (!lista.open(QIODevice::WriteOnly))
            Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(m->arquivo, lista.errorString()));
        QStringList args{QStringLiteral("--stream-data=preserve"), m->caminho(primeiro.parte), QStringLiteral("--pages")};
        for (const Trecho &t : std::as_const(m->ordem))
            args << m->caminho(t.parte) << QStringLiteral("%1-%2").arg(t.de).arg(t.de + t.quantas - 1);
        args << QStringLiteral("--") << QStringLiteral("-");
        lista.write(args.join(QLatin1Char('\n')).toUtf8() + '\n');
        lista.close();
        QProcess qpdf;
        qpdf.start(QStandardPaths::findExecutable(QStringLiteral("qpdf")), {QLatin1Char('@') + lista.fileName()});
        if (!qpdf.waitForStarted(-1))
            Falhar(QStringLiteral("Não foi possível juntar as partes do arquivo PDF \"%1\": %2").arg(m->arquivo, qpdf.errorString()));
        for (;;) {
            if (qpdf.bytesAvailable() == 0 && !qpdf.waitForReadyRead(-1) && qpdf.state() == QProcess::NotRunning)
                break;
            saida.write(qpdf.readAllStandardOutput());
        }
        qpdf.waitForFinished(-1);
        saida.write(qpdf.readAllStandardOutput());
        // 3: written, with warnings.
        if (qpdf.exitStatus() != QProcess::NormalExit || (qpdf.exitCode() != 0 && qpdf.exitCode() != 3))
            Falhar(QStringLiteral("Não foi possível juntar as partes do arquivo PDF \"%1\": %2")
                       .arg(m->arquivo, QString::fromLocal8Bit(qpdf.readAllStandardError()).trimmed()));
    }
    if (!saida.commit())
        Falhar(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2").arg(m->arquivo, saida.errorString()));
    m->saida.reset();
}

namespace {
// Fewer pages are not worth a writer of their own.
constexpr int kPaginasPorEscritor = 64;
constexpr int kEscritoresPdf = 4;
} // namespace

void GravarPdf(const Documento &doc, const QString &arquivo)
{
    if (doc.vazio())
        Falhar(QStringLiteral("O relatório não tem páginas para gravar."));
    const QVector<Pagina> &todas = doc.todas();
    const int n = int(todas.size());
    const int escritores = std::min({kEscritoresPdf, std::max(1, QThread::idealThreadCount()), n / kPaginasPorEscritor});
    if (escritores < 2 || !GravadorPdfEmPartes::PartesPodemSerJuntadas()) {
        GravadorPdf pdf(arquivo, doc.titulo);
        for (const Pagina &p : todas)
            pdf.Acrescentar(p);
        pdf.Concluir();
        return;
    }
    // Consecutive pages for each writer, joined in order.
    GravadorPdfEmPartes pdf(arquivo, doc.titulo);
    QVector<GravadorPdfEmPartes::Trecho> trechos(escritores);
    std::vector<std::exception_ptr> erros(static_cast<std::size_t>(escritores));
    {
        std::vector<std::thread> threads;
        for (int k = 0; k < escritores; ++k)
            threads.emplace_back([&, k] {
                try {
                    const int de = n * k / escritores, ate = n * (k + 1) / escritores;
                    const auto parte = pdf.NovaParte();
                    trechos[k] = parte->Gravar(todas.mid(de, ate - de));
                } catch (...) {
                    erros[std::size_t(k)] = std::current_exception();
                }
            });
        for (std::thread &t : threads)
            t.join();
    }
    for (const std::exception_ptr &e : erros)
        if (e)
            std::rethrow_exception(e);
    for (const GravadorPdfEmPartes::Trecho &t : std::as_const(trechos))
        pdf.Acrescentar(t);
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
